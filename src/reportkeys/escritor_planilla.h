#pragma once
// The planilla page: the grouped HTML page of a report key, with its group
// headings, group totals, current-balance rows and final total, written row
// by row through the one page writer as the statement's rows are read.
//
// Two layouts: the column layout for ordinary results, and the sum layout
// for the pivots whose value columns are named "SUM_<value>" (PR_CROSSTAB).

#include "core/errores.h"
#include "reportkeys/estado_planilla.h"

#include <QString>
#include <QVariantList>
#include <functional>

class DLL_BaseDatos;

// A statement with its bound values.
struct SentenciaPlanilla {
    QString sql;
    QVariantList valores;
};

// What the writer reads from the main window, and how it talks back.
struct EntornoPlanilla {
    bool cuentaVacia = true;             // the page covers every account: " Cliente: Todos"
    QString cuenta;                      // else the account it is restricted to: " Cliente: " and it
    bool unidadVisible = false;          // the business-unit combo
    QString unidadNegocio;
    bool pintarClasificacion = false;    // "Pintar Segun Clasificacion"
    bool tipoComprobanteVacio = true;    // the voucher-type field
    QString archivoLog;                  // V_TESKA_SQL.log; empty: in the user's data folder
    std::function<void(const QString &)> estado;   // the status bar
    std::function<void()> procesaEventos;          // lets the cancel button be pressed
    ReportaError reporta;                          // empty: MuestraError under "Generar"
    // The Excel export of a run while the Excel command runs (the statement
    // and the title); empty: there is none yet.
    std::function<void(const SentenciaPlanilla &, const QString &titulo)> exportaExcel;
};

struct ResultadoPlanilla {
    bool completa = false;   // written to the end (not cancelled, not left after an error)
    bool cancelada = false;
    int filasLeidas = 0;
    bool excelNoDisponible = false;   // the Excel command ran and no export is there to take it
};

// The log line of a statement: date and time, " | ", the statement, and the
// bound values after it between brackets.
QString LineaLogPlanilla(const QDateTime &momento, const SentenciaPlanilla &s);

// Writes the page `archivo` for the statement. `titulo` may get
// " Cliente: Todos" appended. Reads the break, total and link lists of
// `estado`; clears `estado.CancelarProceso` at the end.
ResultadoPlanilla writeHTMLNew(DLL_BaseDatos &base, EstadoPlanilla &estado, const QString &archivo, QString &titulo,
                               const SentenciaPlanilla &sentencia, bool esFranquicia, const EntornoPlanilla &entorno);
