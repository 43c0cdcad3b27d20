#include "sending/lectura_pagina.h"

#include <QFile>
#include <QStringDecoder>

QString LeePaginaUnida(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringDecoder latin1(QStringDecoder::Latin1);
    QString r;
    while (!f.atEnd()) {
        QByteArray linea = f.readLine();
        while (linea.endsWith('\n') || linea.endsWith('\r')) linea.chop(1);
        r += latin1.decode(linea);
    }
    return r;
}
