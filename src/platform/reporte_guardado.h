#pragma once
// The report layer's own saved report (the engine's "report file" export,
// file-type code 7): a read report, its title, header, columns, lines,
// totals and subreports, and a form's texts, totals and picture, kept in a
// file so that it can be written later in any format (PDF, HTML, RTF,
// spreadsheet) to the same pages, without reading the database again.
//
// The file is JSON text whose first member names the format, so that a
// saved report is told apart from a report definition of the same name.

#include "platform/salida_reporte.h"

#include <QString>

// The file-type code of a saved report.
inline constexpr int kTipoArchivoReporteGuardado = 7;

// Writes the table as a saved report. The file is replaced whole or not at all.
ResultadoSalida GuardaReporte(const TablaReporte &tabla, const QString &archivo);
// True when the file is a saved report (a readable file that begins as one).
bool EsReporteGuardado(const QString &archivo);
// Reads a saved report back; on failure `error` says why.
bool LeeReporteGuardado(const QString &archivo, TablaReporte &tabla, QString &error);

// Reads the request's rows and keeps them as a saved report at its output file.
ResultadoSalida GeneraReporteGuardado(DLL_BaseDatos &base, const SolicitudReporte &solicitud);
