/*
 * Tests, copies and names files through Qt. ExisteArchivo strips the quotes and leaves the test to
 * PuedeAbrirArchivo, which really opens the file; CopiaArchivo and ArchivoTemporal build on it, so
 * a file that cannot be read counts as missing for them. Failures come back as return values.
 */
#include "core/archivos.h"

#include "platform/sistema.h"
#include "platform/utilidades.h"

#include <QFile>
#include <QFileInfo>
#include <QTime>

bool PuedeAbrirArchivo(const QString &Ruta)
{
    if (Ruta.isEmpty() || QFileInfo(Ruta).isDir()) return false;
    QFile f(Ruta);
    if (!f.open(QIODevice::ReadOnly)) return false;
    f.close();
    return true;
}

bool ExisteArchivo(const QString &Ruta)
{
    QString r = Ruta;
    r.remove(u'"');
    return PuedeAbrirArchivo(r);
}

bool CopiaArchivo(const QString &Origen, const QString &Destino)
{
    if (!ExisteArchivo(Origen)) return false;
    QString origen = Origen, destino = Destino;
    origen.remove(u'"');
    destino.remove(u'"');
    // Emptying the destination first would lose the source.
    const QString a = QFileInfo(origen).canonicalFilePath(), b = QFileInfo(destino).canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist, so a new destination skips the
    // comparison.
    if (!b.isEmpty() && a == b) return true;

    QFile entrada(origen), salida(destino);
    if (!entrada.open(QIODevice::ReadOnly)) return false;
    if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    constexpr qint64 kTrozo = 32768;
    QByteArray trozo;
    while (!entrada.atEnd()) {
        trozo = entrada.read(kTrozo);
        // A failed read also returns an empty block; without this test the loop might never reach
        // the end of the file.
        if (trozo.isEmpty() && entrada.error() != QFileDevice::NoError) return false;
        if (salida.write(trozo) != trozo.size()) return false;
    }
    if (entrada.error() != QFileDevice::NoError) return false;
    // Flushing brings out write errors still held back by the buffer before success is reported.
    return salida.flush() && salida.error() == QFileDevice::NoError;
}

QString RutaAbsoluta(const QString &Ruta)
{
    if (Ruta.size() < 3) return {};
    const bool absoluta = Ruta.startsWith(u'/') || Ruta.startsWith(QStringLiteral("\\\\")) || Ruta.at(1) == u':';
    const QString programa = DLL_Utilidades::CarpetaConBarra(DLL_Sistema::CarpetaPrograma());
    // With the program folder "/opt/p/", "a.ini" gives "/opt/p/a.ini" and "datos" gives
    // "/opt/p/datos/". A first dot at position 0, as in ".cfg", counts as a folder.
    if (Ruta.indexOf(u'.') >= 1) return absoluta ? Ruta : programa + Ruta;
    QString carpeta = absoluta ? Ruta : programa + Ruta;
    if (!carpeta.endsWith(u'/') && !carpeta.endsWith(u'\\')) carpeta += u'/';
    return carpeta;
}

QString ArchivoTemporal(const QString &Nombre, QString &Extension)
{
    if (!Extension.startsWith(u'.')) Extension.prepend(u'.');
    QString nombre = Nombre;
    if (nombre.isEmpty()) nombre = QTime::currentTime().toString(QStringLiteral("HHmmss"));
    // The work file stays inside the temporary folder.
    nombre.replace(u'/', u'_').replace(u'\\', u'_');
    if (nombre == u"." || nombre == u"..") nombre = QStringLiteral("_");
    const QString ruta = DLL_Utilidades::CarpetaConBarra(DLL_Sistema::CarpetaTemporal()) + nombre + Extension;
    if (ExisteArchivo(ruta)) QFile::remove(ruta);
    return ruta;
}
