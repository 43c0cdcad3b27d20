#pragma once
// Reads back the RTF documents the reports write, with a real RTF reader
// (unrtf, run in a folder of its own, where it leaves the pictures it
// finds), and compares texts whose lines are laid out differently.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct LecturaRtf {
    bool ok = false;          // unrtf ran and read the file
    QString texto;            // the text it found (its HTML rendering's text)
    QList<QByteArray> imagenes;   // the pictures it took out, in order (PNG files)
    QString error;
};
LecturaRtf LeeRtf(const QString &archivo);

// The words of a text, sorted: the same words in whatever order the lines
// or the cells of a line come.
QStringList PalabrasOrdenadas(const QString &texto);

// The words one text has more than the other ("-word" in the first only,
// "+word" in the second only), for a failure's message; empty when both
// have the same words.
QString DiferenciaPalabras(const QString &a, const QString &b);
