#pragma once
// What revisa_correo.py (a receiving server's and a mail client's reading,
// over Python's mail parser) finds wrong with a message the SMTP sink
// received ("crudo"): one line per fault, none when it is sound.

#include "support/sumidero_smtp.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#ifndef REVISA_CORREO
#error "REVISA_CORREO must name revisa_correo.py"
#endif

inline QStringList DefectosCorreo(const QString &crudo)
{
    QProcess p;
    p.start(PythonSistema(), {QStringLiteral(REVISA_CORREO)});
    if (!p.waitForStarted(30000)) return {QStringLiteral("el revisor no arranco: ") + p.errorString()};
    p.write(crudo.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {QStringLiteral("el revisor fallo: ") + QString::fromUtf8(p.readAllStandardError())};
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}
