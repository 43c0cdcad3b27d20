#pragma once
// The report-key engine: a report key of the main window becomes the
// planilla state, one statement with its bound values and a page title; a
// run then writes the planilla page (or hands the statement to the Excel
// export, which is the caller's).
//
// Keys are compared as whole texts ignoring case; a key the engine does not
// know gives the voucher list of V_MV_CPTE filtered by the parameter panel.

#include "reportkeys/condicion_planilla.h"
#include "reportkeys/escritor_planilla.h"
#include "reportkeys/estado_planilla.h"

#include <QDateTime>
#include <QString>

class DLL_BaseDatos;

// What the engine reads from the main window besides the WHERE builder's panel.
struct ParametrosInforme {
    PanelParametros panel;
    QString nodo;               // the caption of the selected tree node
    QString moneda;             // the currency combo's text
    QString franquicia;         // the point-of-sale combo's text ("Todas" or ending in the code)
    QString tiposComprobante;   // the voucher-type field
    QString sucursal, numero, letra;
    QDateTime ahora;            // "now" for the franchise keys; invalid: the server's date
};

// The engine's choices for one run.
struct PlanPlanilla {
    SentenciaPlanilla sentencia;
    QString titulo;
    bool esFranquicia = false;
    bool esPivote = false;           // a PR_CROSSTAB call
    bool blanqueaCuenta = false;     // the account field is left out of the WHERE builder
    int fechas = 0;                  // 1 shown, -1 hidden, 0 untouched
    QString preparatoria;            // a statement to run first ("exec sp_StockFranquicia")
    // The filters the page applies: the panel's (the account left out where
    // the key blanks it), or, for a drill key run from a page's link, that
    // page's own.
    FiltrosPagina filtros;
};

// The 31 keys the engine knows, in the order they are tried.
const QStringList &ClavesPlanilla();
bool EsClavePlanilla(const QString &cual);

// The amount column of a current-account key for the currency index
// (`MonedaPlanilla`, "1" the first currency).
QString ColumnaImporte(const QString &cual, const QString &monedaPlanilla);

// Fills the planilla state for the key and builds its statement and title.
// The article, tax-book and period keys are in claves_articulos.h.
PlanPlanilla ArmaPlanilla(const QString &cual, const ParametrosInforme &p, EstadoPlanilla &estado);

// A whole run: the plan, its preparatory statement, a new page file
// (estado.ArchTemp, in estado.DirTemp or the temporary folder) and the page,
// whose filters are kept for the drills of its links and named in its
// heading (" Cliente: Todos" or the account).
// While the Excel command runs (estado.ExportarExcel) the statement goes to
// entorno.exportaExcel instead, and no page file is made.
// Returns the page writer's result; `plan` receives the plan when given.
ResultadoPlanilla IniciaPlanilla(DLL_BaseDatos &base, const QString &cual, const ParametrosInforme &p,
                                 EstadoPlanilla &estado, const EntornoPlanilla &entorno, PlanPlanilla *plan = nullptr);
