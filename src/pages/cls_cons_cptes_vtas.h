#pragma once
// The customer-page writer: the pages of one customer or supplier (vouchers,
// events, cheques, articles, debts), the start page of the main window and
// their style sheet Style.css. The main window keeps one, created on first
// use; the voucher viewer makes its own for the head and the sheet.
//
// Every page goes through the one page writer (escritor_pagina.h). A page
// writer reports its own failures under the routine name "Generar" (Retry
// runs the failing step again, Ignore goes on, any other answer leaves) and
// returns normally; the file then holds what was written.

#include "pages/marco_pagina.h"
#include "pages/paginas_clientes.h"

#include <QString>

#include <functional>

class clsConsCptesVtas {
public:
    // Not used by the writers; kept for callers that name a page here.
    QString nombreArchivo;
    // True: the customer side (sales tables); false: the supplier side.
    bool pClientes = false;
    // The database the pages read; none: the session's (gBase).
    DLL_BaseDatos *base = nullptr;
    // The event pump of the rows, how a failure is reported, the server's date.
    EntornoPagina entorno;

    // Writes Style.css into the folder (a trailing separator added when
    // missing), replacing it. Failures reach the caller.
    void writeStyleCSS(const QString &strDirectorioDocumentacion);

    // The start page into strNombreArchivo: the brand title, "Analisis de
    // Ventas" and, by Cual ("PE", "GV", "GC" exactly: imagenes/crm.jpg on the
    // right; anything else: imagenes/VOZAVOVIRA.jpg centred), a picture of the
    // program folder when that file exists.
    void writeHTMLInicio(const QString &strNombreArchivo, const QString &Cual);

    // The voucher list: the vouchers of the side that match the filters,
    // annulled ones highlighted, with their amount total, count and count of
    // annulled, and on request each voucher's lines.
    ResultadoPagina writeHTML(const QString &strNombreArchivo, const ParametrosListaComprobantes &p);
    // The agenda events that Where selects, with a link for a new event.
    ResultadoPagina writeHTML2(const QString &strNombreArchivo, const QString &Titulo, const QString &Subtitulo,
                               const CondicionNovedades &Where);
    // The cheques received from a customer (customer side) or delivered to a
    // supplier, newest first, with links to their vouchers.
    ResultadoPagina writeHTML3(const QString &strNombreArchivo, const QString &Titulo, const QString &Subtitulo,
                               const CondicionCheques &Where);
    // The articles the accounts in the range took (customer side) or bought
    // in the period, per article and account with the summed quantity; each
    // article links to its sale lines ("_Articulo_").
    ResultadoPagina writeHTML4(const QString &strNombreArchivo, const QString &Titulo, const QString &Subtitulo,
                               const QString &Fecha_Desde, const QString &Fecha_Hasta, const QString &Cuenta_Desde,
                               const QString &Cuenta_Hasta);
    // Debit and credit totals of the accounting entries per voucher type.
    ResultadoPagina writeHTML5(const QString &strNombreArchivo, const QString &Titulo, const QString &Subtitulo,
                               const QString &Fecha_Desde, const QString &Fecha_Hasta, const QString &Cuenta_Desde,
                               const QString &Cuenta_Hasta);
    // The debt detail of the customer accounts in the range (an empty bound
    // takes its default, rangoCuentasDeuda): every movement ("CCDET") or the
    // open balances ("CCRES"), grouped by account, with days overdue,
    // subtotals and a grand total.
    ResultadoPagina writeHTML6(const QString &strNombreArchivo, const QString &Titulo, const QString &Subtitulo,
                               const QString &Fecha_Desde, const QString &Fecha_Hasta, const QString &Cuenta_Desde,
                               const QString &Cuenta_Hasta, const QString &Tipo);
    std::function<RangoCuentas()> rangoCuentasDeuda = LeeRangoCuentasDeuda;

    // The head of this class's pages (Style.css).
    QString getCabeceraHTML(const QString &Titulo, bool blnWithFrames) const;

    // By the account code's length in the chart of accounts: the level's
    // colour, and the code lengths of the next and of the previous level.
    // Each call reads the level settings again.
    QString ObtenerColorNivel(const QString &Cuenta) const;
    int ObtenerProximaCuenta(const QString &Cuenta) const;
    int ObtenerAnteriorCuenta(const QString &Cuenta) const;

    // Where the level positions come from (the settings, unless a test
    // gives its own).
    std::function<PosicionesNiveles()> posicionesNiveles = LeePosicionesNivelesCuentas;

private:
    DLL_BaseDatos &baseDatos() const;
};

// The lines of the start page for a picture choice, with the head built on
// `hoy` and the program folder `carpetaPrograma`; `existe` tells whether a
// picture file is there.
QStringList LineasPaginaInicio(const QString &Cual, const QString &carpetaPrograma, const QDate &hoy,
                               const std::function<bool(const QString &)> &existe);
