#pragma once
// Reads back what the tests write: the cells of a spreadsheet's first sheet
// (a zip of XML parts) and the text of a PDF (through pdftotext).

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// The members of a zip file by name; empty when it cannot be read.
QHash<QString, QByteArray> LeeZip(const QString &archivo);

// The first sheet's cells as text, row by row (empty cells as ""): shared
// and inline strings as written, numbers as stored ("1234.5"), dates as serial numbers.
QVector<QStringList> CeldasXlsx(const QString &archivo);

// How the first sheet's cells look, by reference ("B3"): the number format's
// code ("General", "#,##0.00", "@", "dd/mm/yyyy"), the fill colour
// ("FFC0C0C0"; empty: none), bold, and the formula ("SUM(B3:B9)"; empty:
// none). Cells without a style are left out.
struct AspectoCelda {
    QString formato, relleno, formula;
    bool negrita = false;
};
QHash<QString, AspectoCelda> AspectoXlsx(const QString &archivo);

// The text of a PDF, page breaks as form feeds; empty when it cannot be read.
QString TextoPdf(const QString &archivo);
