#pragma once
// A report as an RTF document, drawn from the same pages as its PDF.
//
// The pages (salida_reporte_paginas.h) are painted onto a device that
// records what they draw instead of putting ink on paper: each text with
// its place, font and colour, each picture, each filled box and each line.
// The document then holds, page by page, the texts in their lines (one
// paragraph of exact height per line, the texts at tab stops where the
// page has them, amounts right-aligned at their right edge), and the
// pictures (the tax authority's QR, a logo), the shaded boxes and the
// rules as drawing objects placed on the page where the PDF has them; a
// picture is a PNG (\pngblip). Whatever the layout draws, the RTF holds:
// a form and a plain list alike.

#include "platform/salida_reporte.h"

#include <QByteArray>
#include <QString>

class PaginasReporte;

// The RTF text of the pages.
QByteArray DocumentoRtf(const PaginasReporte &paginas);

// Writes the report as RTF. The file is replaced whole or not at all.
ResultadoSalida EscribeTablaRtf(const TablaReporte &tabla, const QString &archivo);
