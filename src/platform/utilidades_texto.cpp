// Text and path helpers of the utilities component used by the sending form.

#include "platform/utilidades.h"

#include <algorithm>

QString DLL_Utilidades::LimpiaTexto(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u == u'\t' || u == u'\r' || u == u'\n') {
            r += c;
            continue;
        }
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) continue;
        if (u == 0xFEFF || u == 0x200B || u == 0x200C || u == 0x200D || u == 0x2060) continue;
        r += c;
    }
    return r;
}

void DLL_Utilidades::DescomponeRuta(const QString &ruta, QString &carpeta, QString &archivo, QString &extension)
{
    const qsizetype barra = std::max(ruta.lastIndexOf(u'/'), ruta.lastIndexOf(u'\\'));
    carpeta = barra < 0 ? QString() : ruta.left(barra + 1);
    archivo = ruta.mid(barra + 1);
    const qsizetype punto = archivo.lastIndexOf(u'.');
    extension = punto < 0 ? QString() : archivo.mid(punto + 1);
}
