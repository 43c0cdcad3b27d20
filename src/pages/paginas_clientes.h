#pragma once
// The customer-browser pages that clsConsCptesVtas writes (the voucher
// list, the agenda events, the cheques, the totals by voucher type and the
// debt detail) and the main window's voucher summary by account and month:
// their statements and what the writers share.
//
// Every statement is built from structured values: each filter value is
// bound (a "?" in the text, the value in `parametros`), never pasted into
// the text, and a bound enters only when it is given, so that no
// combination of filters leaves a condition unbalanced.

#include "core/consultas.h"   // SentenciaSQL
#include "core/errores.h"

#include <QDate>
#include <QString>

#include <functional>

class EscritorPagina;
class DLL_BaseDatos;
class Recordset;

// What a page writer needs besides its arguments.
struct EntornoPagina {
    std::function<void()> procesaEventos;   // once per row
    ReportaError reporta;                   // empty: the error box under "Generar"
    std::function<QDate()> hoy;             // the server's date (days overdue); empty: FechaServidor()
};

struct ResultadoPagina {
    int filas = 0;           // rows of the main query written
    bool completo = false;   // the page was written to its end
};

// The arguments of the voucher list (and of the voucher summary, which
// reads only the dates, the accounts and the name). A text counts as empty
// only when it equals the empty text.
struct ParametrosListaComprobantes {
    QString Titulo;
    QString Subtitulo;                    // not shown
    QString Fecha_Desde, Fecha_Hasta;     // "dd/mm/yyyy"
    QString Cuenta_Desde, Cuenta_Hasta;
    QString NombreLike;                   // exact, or a pattern with "*" or "%"
    QString Tc_Origen;                    // a type; "CB" = CB and CBFP; "CPTES" = every type; "OC" = orders
    QString Suc_Origen, Numero_Origen, Letra_Origen;
    QString Estados;                      // not read
    QString Usuario;                      // exact, or a pattern with "*" or "%"
    bool ConDetalle = false;              // not read
    bool ConDetalleCpte = false;          // each voucher followed by its lines or its entry rows
};

// The cheques of one account (or of all) between two days.
struct CondicionCheques {
    QString cuenta;        // "": every account
    QDate desde, hasta;    // invalid: no bound
};

// The customer events of one task (or of all) between two days.
struct CondicionNovedades {
    QString tarea;         // the task in its stored four-character form; "": every task
    QDate desde, hasta;    // from 00:00:00 of the first day to 23:59:59 of the last; invalid: no bound
    QString cuenta;        // "": every account
};

// ---- statements ------------------------------------------------------------

// A date of the panel ("dd/mm/yyyy", read day first) as the engine compares
// it; a text that is no date is bound as it stands.
QVariant FechaLigada(const QString &texto);

// A WHERE condition grown piece by piece: " WHERE " before the first piece,
// " AND " before the others, its values bound in order.
void AgregaCondicion(SentenciaSQL &s, const QString &texto, const QVariantList &valores = {});
// The date and account bounds that several pages share, in their order (an
// empty bound sets none); `prefijo` qualifies the columns.
void AgregaRangos(SentenciaSQL &s, const QString &prefijo, const QString &Fecha_Desde, const QString &Fecha_Hasta,
                  const QString &Cuenta_Desde, const QString &Cuenta_Hasta);

// The voucher table of a list: the sales table on the customer side; on
// the supplier side the purchase table, except for the payment types "PG"
// and "OPG" (exact), which are read from the sales table on both sides.
QString TablaListaComprobantes(const QString &Tc_Origen, bool clientes);
SentenciaSQL SentenciaListaComprobantes(const ParametrosListaComprobantes &p, bool clientes);
// The lines of one voucher: its entry rows for "PG", "OPG", "CB" and
// "CBCT", its item lines otherwise.
SentenciaSQL SentenciaDetalleComprobante(const QString &tabla, const QString &tc, const QString &idComprobante);

SentenciaSQL SentenciaNovedades(const CondicionNovedades &c);
SentenciaSQL SentenciaCheques(const CondicionCheques &c, bool clientes);
SentenciaSQL SentenciaTotalesPorTipo(const QString &Fecha_Desde, const QString &Fecha_Hasta,
                                     const QString &Cuenta_Desde, const QString &Cuenta_Hasta);
// "CCRES": the open balances; "CCDET" (or any other key): every movement.
// Both ordered by account, date, type and voucher.
SentenciaSQL SentenciaDeuda(const QString &Fecha_Desde, const QString &Fecha_Hasta, const QString &Cuenta_Desde,
                            const QString &Cuenta_Hasta, const QString &Tipo);
SentenciaSQL SentenciaResumenCuentas(const ParametrosListaComprobantes &p);

// ---- what the writers share --------------------------------------------------

// The default account range of the debt detail: the settings
// DEUDA_CUENTA_DESDE and DEUDA_CUENTA_HASTA (group "DATOS"), "112010001" and
// "112019999" when they are blank.
struct RangoCuentas {
    QString desde, hasta;
};
RangoCuentas LeeRangoCuentasDeuda();

// A date the engine gives as text, as a date (other values as they come).
QVariant ValorFecha(const QVariant &valor);

// Runs the steps of a page. A failing step is reported once (under
// "Generar") and ends the page: what was written stays, and the page is
// closed as incomplete (the open table closed, a line saying so, the body
// ended). Returns true when every step ran.
bool EjecutaPagina(EscritorPagina &w, const EntornoPagina &entorno, const std::vector<Paso> &pasos);

// Opens the statement's rows, read forward only; a failure raises the data
// component's error.
void AbreSentencia(DLL_BaseDatos &base, Recordset &rs, const SentenciaSQL &s);

// The title band: one line with the title in a table of its own.
void EscribeTituloPagina(EscritorPagina &w, const QString &Titulo);

// One line per row of `rs` (the pending events let run first): "<TR>", the
// cells that `celdas` writes, "</TR>"; then "</TABLE>" when there were rows.
// `filas` counts the rows written.
void FilasDeTabla(EscritorPagina &w, Recordset &rs, const EntornoPagina &entorno, int &filas,
                  const std::function<void()> &celdas);

// The main window's voucher summary by account and month (VT_planilla_ventas),
// with the main window's head; a "Detalles" link on every row.
ResultadoPagina EscribeResumenHTML(DLL_BaseDatos &base, const QString &strNombreArchivo,
                                   const ParametrosListaComprobantes &p, const EntornoPagina &entorno);
