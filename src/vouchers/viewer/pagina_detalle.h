#pragma once
// The frame every page of the detail viewers is written through: the voucher
// and purchase-request pages, the accounting-entry, receipt and
// stock-movement pages, and the list of unreconciled credit-note entries.
//
// A page is a list of sections run in order under the error protocol: a
// failure goes to the operator (MuestraError under "Generar"), Retry runs the
// failing section again, Ignore goes on with the next one, any other answer
// ends the page there. Every statement is opened with its values bound, and
// every value reaches the page escaped by the one page writer.
//
// The frame also holds the sections the pages share: the company and date
// block, the voucher type's title, the tables with their heading, the
// voucher links, the action history, the business unit and the entry link.

#include "core/errores.h"
#include "pages/marco_pagina.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DLL_BaseDatos;
class EscritorPagina;
class Recordset;

// A voucher as a page was asked for it: type, branch, number and letter,
// never reformatted.
struct ClaveComprobante {
    QString tc, sucursal, numero, letra;
    QString id() const { return sucursal + numero + letra; }
    // As the captions name it: type, a blank, branch and number, a blank, letter.
    QString designacion() const;
};

// How a page shows the applications of its voucher.
struct FormaAplicaciones {
    bool fecha = false;          // the applying voucher's date (after its id)
    bool recibo = false;         // the receipt that carries the application
    bool rmSinImporte = false;   // an applied delivery note shows " -- " for its amount
    std::optional<QString> cuenta;   // the older voucher page's account, carried by its links
};

// A page's header row, by column name (letter case ignored).
class FilaCabecera {
public:
    void carga(const Recordset &rs);
    bool vacia() const { return valores_.isEmpty(); }
    // The column's value; a column the query did not read raises error 3265.
    QVariant operator[](const QString &columna) const;
    // A value the page puts in place of a column.
    void pon(const QString &columna, const QVariant &valor) { valores_.insert(columna.toLower(), valor); }

private:
    QHash<QString, QVariant> valores_;
};

class PaginaDetalle {
public:
    explicit PaginaDetalle(DLL_BaseDatos &base);
    virtual ~PaginaDetalle();
    PaginaDetalle(const PaginaDetalle &) = delete;
    PaginaDetalle &operator=(const PaginaDetalle &) = delete;

    // Writes the page into `ruta`, replacing what it held. A failure goes to
    // `reporta` (empty: MuestraError under "Generar"). The file stays open
    // while the operator is asked. Returns false when an answer ended the page.
    bool Generar(const QString &ruta, const ReportaError &reporta = {});

    // The date the company block and the head's comment show (the workstation's).
    QDate hoy = QDate::currentDate();

    // A statement in the server's form, with its bound values.
    struct Sentencia {
        QString sql;
        QVariantList valores;
    };

protected:
    using Seccion = std::function<void()>;
    virtual std::vector<Seccion> secciones() = 0;

    DLL_BaseDatos &base() { return base_; }
    EscritorPagina &w() { return *w_; }
    // The statement's rows; a failure raises the data component's error.
    Recordset abre(const Sentencia &s);
    // The row being written by tabla().
    const Recordset &fila() const { return *filas_; }

    // A table: nothing at all without rows; else the heading line (the
    // caption `titulo`, escaped, and the header row `encabezado`), one line
    // per row (`celdas` writes a row's cells between "<TR VALIGN=TOP>" and
    // "</TR>") and "</TABLE>". `antes`, when given, runs on the first row
    // before the heading.
    void tabla(const Sentencia &s, const QString &titulo, const QString &encabezado,
               const std::function<void()> &celdas, const std::function<void()> &antes = {});
    // The items table of the purchase-request and stock-movement pages:
    // code, description, unit, quantity and amount, the last three from the
    // columns `unidad`, `cantidad` and `importe`.
    void tablaArticulos(const Sentencia &s, const QString &unidad, const QString &cantidad, const QString &importe,
                        const std::function<void()> &antes = {});
    // The heading line of such a table, alone.
    void encabezadoTabla(const QString &titulo, const QString &encabezado);
    // The heading line of a table that first closes the table before it:
    // the caption (a FONT of size `tamano`, its text written by `titulo`)
    // and the header row `encabezado`.
    void encabezadoTrasTabla(int tamano, const std::function<void()> &titulo, const QString &encabezado);

    // The first three sections of a voucher's page: the head of the family's
    // pages with `titulo`, the company block and the type title (read from
    // TA_COMPROBANTES). `alEmpezar` runs first, before anything is written.
    std::vector<Seccion> inicio(FamiliaCabecera familia, const QString &titulo, const ClaveComprobante &c,
                                bool cierraSinTipo, const std::function<void()> &alEmpezar);
    // A section that runs only while `condicion` holds.
    static Seccion si(const std::function<bool()> &condicion, const Seccion &s);
    // The description of a voucher type, as the pages' titles read it.
    static Sentencia SentenciaTipo(const QString &tc);

    // The first line: the head of the family's pages.
    void cabeceraHtml(FamiliaCabecera familia, const QString &titulo);
    // The company name and today's date.
    void bloqueEmpresa();
    // The voucher type's title, from the description `s` finds: "description
    // - branch number letter", or without one "type branch number letter". The
    // title's table stays open (the body is written into it), except for a
    // type without description when `cierraSinTipo`.
    void tituloTipo(const Sentencia &s, const QString &tc, const QString &sucursal, const QString &numero,
                    const QString &letra, bool cierraSinTipo);
    // A cell linking to a voucher: "<TD CLASS=TableRowdETALLE><A HREF=" link
    // ">" text "</TD>" (the anchor left open, as the pages write it).
    void celdaEnlace(const QString &link, const QString &texto);
    // The action history of `s` (TIPO_ACCION, FECHAHORA, USUARIO, PC,
    // SYSTEMUSER); nothing without rows. `bajaCorta`: "B" reads "BAJA/MODIF",
    // otherwise "BAJA/MODIFIC".
    void historial(const Sentencia &s, bool bajaCorta);
    // The statement of a voucher's action history: its type (stored form)
    // and id, and on the sales side its complement.
    static Sentencia SentenciaAcciones(const QString &tc, const QString &id,
                                       const std::optional<QVariant> &complemento = std::nullopt);
    // "Unidad de negocio: code - description".
    void unidadNegocio(const QVariant &codigo, const QVariant &descripcion);
    // The "[VER ASIENTO]" line with its entry link.
    void enlaceAsiento(const QString &link);

    // The vouchers the page's voucher applies an amount to, and those that
    // apply an amount to it, each row a link to its voucher; nothing without
    // rows. The statements read TCO_ORIGEN ... IDCOMPROBANTE_ORIGEN, and TC
    // ... IDCOMPROBANTE (with FECHA where `forma.fecha`), IMPORTE, and
    // TC_PRINT and IDCOMPROBANTE_PRINT where `forma.recibo`.
    void tablaAplicados(const Sentencia &s, const ClaveComprobante &c, const FormaAplicaciones &forma);
    void tablaAplicantes(const Sentencia &s, const ClaveComprobante &c, const FormaAplicaciones &forma);
    // The statements of both, by the voucher's key (the applying vouchers
    // without their dates), `conRecibo` adding the receipt's columns.
    static Sentencia SentenciaAplicadosPor(const ClaveComprobante &c, bool conRecibo);
    static Sentencia SentenciaAplicantesA(const ClaveComprobante &c, bool conRecibo);
    // The first line of each stock movement that comes from the voucher,
    // as links; nothing without rows.
    void informesRecepcion(const ClaveComprobante &c);
    static Sentencia SentenciaRecepcion(const ClaveComprobante &c);

private:
    DLL_BaseDatos &base_;
    std::unique_ptr<EscritorPagina> w_;
    Recordset *filas_ = nullptr;
};

// ---- values as the detail pages show them -------------------------------------

// The opening of a right-aligned data cell (amounts and quantities).
extern const QString kDerecha;

// A date column as the pages show dates (the embedded engine gives them as
// ISO text); other values as they are.
QVariant FechaPagina(const QVariant &v);
// A value's text without leading and trailing blanks.
QString TextoRecortado(const QVariant &v);
// The caption of an action code: "A" ALTA, "B" BAJA/MODIF (or BAJA/MODIFIC),
// "M" MODIFICACION (letter case ignored), any other code as stored.
QString TextoAccion(const QVariant &tipoAccion, bool bajaCorta = true);
// The four parts of a 13-character voucher id: branch (1 to 4), number (5 to
// 12), letter (13); a shorter text gives shorter or empty parts.
struct PartesId {
    QString sucursal, numero, letra;
};
PartesId PartesIdComprobante(const QString &id);
