#include "pages/archivo_pagina.h"

#include "platform/utilidades.h"

#include <QFile>
#include <QFileInfo>

QString ReservaArchivoPagina(const QString &carpeta, const QString &nombre)
{
    const QString base = DLL_Utilidades::CarpetaConBarra(carpeta);
    const qsizetype punto = nombre.lastIndexOf(u'.');
    const QString raiz = punto < 0 ? nombre : nombre.left(punto);
    const QString extension = punto < 0 ? QString() : nombre.mid(punto);
    for (int n = 1; n < 100000; ++n) {
        const QString ruta = base + (n == 1 ? nombre : raiz + u'_' + QString::number(n) + extension);
        QFile f(ruta);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return ruta;
        if (!f.exists()) return {};   // the folder cannot be written
    }
    return {};
}
