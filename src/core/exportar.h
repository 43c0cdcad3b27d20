#pragma once
// Report export and page helpers of the mail and export module: a report
// exported to a disk file, the classification style sheet of the generated
// pages, a plain text as a minimal HTML page, and a stored colour as an
// HTML colour.

#include "platform/salida_reporte.h"
#include "platform/salida_reporte_componente.h"

#include <QString>

#include <optional>

class DLL_BaseDatos;

// The report engine's export-format codes that the sending form passes.
namespace FormatoExportacion {
inline constexpr int Reporte = 7;          // the report layer's saved report (written by a print, read by the export)
inline constexpr int TextoEnriquecido = 15; // rich text (RTF)
inline constexpr int Html = 22;
inline constexpr int Planilla = 25;
inline constexpr int Pdf = 31;
}
// The output format of an export code (FormatoDeTipoArchivo); nullopt for a code that cannot be written.
std::optional<FormatoSalida> FormatoDeCodigo(int Formato);

// Exports the report file Reporte into Archivo in the format Formato, over
// the workstation's rows of the session database; a saved report (code 7 of
// a print) is written from the rows it keeps. A report that does not
// exist (no file and no definition of that name) is told to the operator and
// nothing else happens. Failures are not told: the result says whether the
// file was written.
bool ExportarReporte(const QString &Reporte, const QString &Archivo, int Formato);
// The same; a failure is put to the operator ("ExportarArchivo", Abort,
// Retry, Ignore): Retry runs the export again.
bool ExportarArchivo(const QString &Reporte, const QString &Archivo, int Formato);

// Writes Style_VedeROZO.css into Carpeta, with one row class per
// classification colour of ta_clasificaciones. When that file cannot be
// replaced, the same content goes to Style_VedeROZO_yyyymmdd_hhnnss.css.
// Returns the file written, empty when none was.
QString EscribirEstiloVedeRozo(const QString &Carpeta);
QString EscribirEstiloVedeRozo(DLL_BaseDatos &base, const QString &Carpeta);
// The row class of one classification, as the pages and the style sheet
// name it: "TableRowClasificacion" and the code's letters, digits and "_"
// (whatever else a stored code holds is left out, so that it can neither
// end the page's attribute nor the sheet's rule).
QString ClaseClasificacion(const QString &codigo);
// The rule of that class: ".TableRowClasificacion<code>{ background: <colour>; ...}".
QString ReglaClasificacion(const QString &codigo, const QString &colorHtml);
// The sheet's lines (without line ends) for the classification rows given
// as (code, colour text) pairs.
QStringList LineasEstiloVedeRozo(const QList<QPair<QString, QString>> &clasificaciones);

// Every CR becomes "<BR>" (line feeds stay); Texto receives that, and the
// result is "<HTML><BODY>" + Texto + "</BODY></HTML>".
QString TextoAHTML(QString &Texto);

// A colour number (red in the lowest byte) as "#RRGGBB"; only the last six
// hexadecimal digits count. Raises error 13 for a text that is not a number.
QString ColorHTML(const QString &Color);

// Seconds since Inicio (seconds since midnight), across midnight; under
// 0.01 gives 0. `ahora`, when given, stands for the current seconds since midnight.
float SegundosTranscurridos(float Inicio, std::optional<float> ahora = std::nullopt);
