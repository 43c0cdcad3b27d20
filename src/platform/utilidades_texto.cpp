// Path helpers of the utilities component used by the sending form.

#include "platform/utilidades.h"

#include <algorithm>

void DLL_Utilidades::DescomponeRuta(const QString &ruta, QString &carpeta, QString &archivo, QString &extension)
{
    const qsizetype barra = std::max(ruta.lastIndexOf(u'/'), ruta.lastIndexOf(u'\\'));
    carpeta = barra < 0 ? QString() : ruta.left(barra + 1);
    archivo = ruta.mid(barra + 1);
    const qsizetype punto = archivo.lastIndexOf(u'.');
    extension = punto < 0 ? QString() : archivo.mid(punto + 1);
}
