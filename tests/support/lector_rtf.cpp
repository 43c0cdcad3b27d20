/*
 * Runs unrtf on a document, turns its HTML into plain text through QTextDocument and collects the
 * pictures left in the working folder. The word functions compare two texts as sorted lists, so
 * line layout does not count but repeated words do.
 */
#include "support/lector_rtf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>

LecturaRtf LeeRtf(const QString &archivo)
{
    LecturaRtf r;
    QTemporaryDir carpeta;
    QProcess p;
    p.setWorkingDirectory(carpeta.path());
    // The path must be absolute: the process runs in the temporary folder, where a relative one
    // would not resolve.
    p.start(QStringLiteral("unrtf"), {QStringLiteral("--html"), QFileInfo(archivo).absoluteFilePath()});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        r.error = QStringLiteral("unrtf: ") + p.errorString() + u' ' + QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    // The HTML's text: entities decoded, tags left out.
    QTextDocument d;
    d.setHtml(QString::fromUtf8(p.readAllStandardOutput()));
    // A picture stands in the text as the object character: it is no word.
    r.texto = d.toPlainText().remove(QChar(0xFFFC));
    for (const QString &n : QDir(carpeta.path()).entryList({QStringLiteral("pict*")}, QDir::Files, QDir::Name)) {
        QFile f(QDir(carpeta.path()).filePath(n));
        if (f.open(QIODevice::ReadOnly)) r.imagenes << f.readAll();
    }
    r.ok = true;
    return r;
}

QStringList PalabrasOrdenadas(const QString &texto)
{
    static const QRegularExpression blancos(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    QStringList r = texto.split(blancos, Qt::SkipEmptyParts);
    std::sort(r.begin(), r.end());
    return r;
}

// Merges two sorted lists: the smaller head word is missing from the other side, and equal heads
// cancel out. "a b b" against "b c" gives "-a -b +c".
QString DiferenciaPalabras(const QString &a, const QString &b)
{
    const QStringList x = PalabrasOrdenadas(a), y = PalabrasOrdenadas(b);
    QStringList r;
    qsizetype i = 0, j = 0;
    while (i < x.size() || j < y.size()) {
        if (j >= y.size() || (i < x.size() && x[i] < y[j])) r << u'-' + x[i++];
        else if (i >= x.size() || y[j] < x[i]) r << u'+' + y[j++];
        else ++i, ++j;
    }
    return r.join(u' ');
}
