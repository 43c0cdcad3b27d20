#pragma once
// The report runners: `Reporte` prepares the report-engine control (report
// file, selection formula, formula lines, sort fields, subreports) over the
// data layer's open connection and runs it; `OtrasFormulas` fills further
// formula slots; `ImprimeReporte` runs a prepared report to the screen or the
// printer that the report-output component holds, with the printer dialog
// when it asks for one. Failing steps are put to the operator (Abort, Retry,
// Ignore). No connection text is composed or read: the control takes the
// open connection.

#include "platform/salida_reporte_componente.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class DLL_BaseDatos;
class DLL_DialogoImpresora;

struct ArgumentosReporte {
    QString NombreRep;            // a report name, or a full path when it holds a folder separator
    QStringList Orden;            // sort fields, "+{T.F}"
    QString Formula;              // the selection formula
    // TituloParametro to TituloParametro4: formula slots 0 to 4; an omitted one leaves its slot as it is.
    std::array<std::optional<QString>, 5> Titulos;
    // SR1, SR2, SR3 (and SR4 of the report forms): a subreport name, or the
    // name, "|" and its own selection formula; blank: none.
    QStringList Subreportes;
    // The selection of the rows before the report's period, for a report
    // that opens each account with its balance; empty: none.
    QString FormulaAnterior;
};

// Which runner: the main window's, or the report forms' (which read the
// report folder of the report-output component and switch the engine's
// options 124 and 67 on before the run).
enum class RunnerReporte { VentanaPrincipal, FormularioReporte };

// The message of a failed step of Reporte.
QString MensajeErrorReporte(int numero, const QString &descripcion);
// The message of a failed step of ImprimeReporte.
QString MensajeErrorImpresion(int numero, const QString &descripcion);

// Runs one report. `carpeta` is the report folder: the program folder for
// the main window, the component's pPathSistema for the report forms (an
// empty one is told and nothing runs). Returns false when the run was left.
bool Reporte(ControlReporte &control, DLL_BaseDatos &base, const QString &carpeta, const ArgumentosReporte &argumentos,
             RunnerReporte runner);

// Formula slots from PosInicial on, one element each.
void OtrasFormulas(ControlReporte &control, const QStringList &Formulas, int PosInicial);

// Runs the prepared report to the component's destination: screen, printer
// (the dialog first when ElegirImpresora), nothing for the others; then
// brings the control back to a plain run.
void ImprimeReporte(ControlReporte &control, const DLL_Print &impresion, DLL_DialogoImpresora &dialogo);
