#pragma once
// Reads back what the tests write: the cells of a spreadsheet's first sheet
// (a zip of XML parts) and the text of a PDF (through pdftotext).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// The members of a zip file by name; empty when it cannot be read.
QHash<QString, QByteArray> LeeZip(const QString &archivo);

// The first sheet's cells as text, row by row (empty cells as ""): shared
// and inline strings as written, numbers as stored ("1234.5"), dates as serial numbers.
QVector<QStringList> CeldasXlsx(const QString &archivo);

// The text of a PDF, page breaks as form feeds; empty when it cannot be read.
QString TextoPdf(const QString &archivo);
