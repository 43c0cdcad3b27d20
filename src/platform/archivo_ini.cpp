/*
 * Finds a settings file, parses it into sections and keys, and answers single lookups from a cache
 * kept per resolved path. LeeIni drives the rest: it resolves the name, parses again only when the
 * file's stamp has changed, and then searches with the same trimming and lower-casing that
 * Interpreta applied.
 */
#include "platform/archivo_ini.h"

#include "platform/sistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

QString DLL_ArchivoIni::RutaArchivo(const QString &archivo)
{
    if (!QFileInfo(archivo).isRelative()) return archivo;
    const QString config = DLL_Sistema::CarpetaConfiguracion();
    for (const QString &carpeta : {config, DLL_Sistema::CarpetaPrograma()}) {
        const QDir d(carpeta);
        // The suite writes the name in any case.
        for (const QString &n : d.entryList(QDir::Files))
            if (n.compare(archivo, Qt::CaseInsensitive) == 0) return d.filePath(n);
    }
    // The path returned here may not exist; LeeIni checks for that and gives the default.
    return QDir(config).filePath(archivo);
}

QHash<QString, QHash<QString, QString>> DLL_ArchivoIni::Interpreta(const QByteArray &contenido)
{
    // UTF-8 when it is valid, else the suite's Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(contenido);
    if (utf8.hasError()) {
        QStringDecoder latin(QStringConverter::Latin1);
        texto = latin.decode(contenido);
    }
    if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
    QHash<QString, QHash<QString, QString>> r;
    QString seccion;
    for (QString linea : texto.split(u'\n')) {
        linea = linea.trimmed();
        if (linea.isEmpty() || linea.startsWith(u';') || linea.startsWith(u'#')) continue;
        if (linea.startsWith(u'[')) {
            const qsizetype fin = linea.lastIndexOf(u']');
            // Cutting at the last bracket keeps any inner one in the name; without a closing
            // bracket the rest of the line is the name.
            seccion = (fin > 0 ? linea.mid(1, fin - 1) : linea.mid(1)).trimmed().toLower();
            r[seccion];
            continue;
        }
        const qsizetype igual = linea.indexOf(u'=');
        if (igual <= 0) continue;
        const QString clave = linea.left(igual).trimmed().toLower();
        QString valor = linea.mid(igual + 1).trimmed();
        if (valor.size() >= 2 && valor.startsWith(u'"') && valor.endsWith(u'"')) valor = valor.mid(1, valor.size() - 2);
        // The first value of a repeated key wins. Keys before any heading go under the empty
        // section name.
        if (!r[seccion].contains(clave)) r[seccion].insert(clave, valor);
    }
    return r;
}

QString DLL_ArchivoIni::LeeIni(const QString &archivo, const QString &seccion, const QString &clave,
                               const QString &defecto)
{
    const QString ruta = RutaArchivo(archivo);
    const QFileInfo info(ruta);
    if (!info.isFile()) return defecto;
    Leido &l = cache_[ruta];
    // Time and size are folded into one stamp. A new entry holds -1, so its first read parses the
    // file, and a failed open leaves the old stamp for another try.
    const qint64 modificado = info.lastModified().toMSecsSinceEpoch() ^ info.size();
    if (l.modificado != modificado) {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly)) return defecto;
        l.secciones = Interpreta(f.readAll());
        l.modificado = modificado;
    }
    const auto s = l.secciones.constFind(seccion.trimmed().toLower());
    if (s == l.secciones.constEnd()) return defecto;
    const auto v = s->constFind(clave.trimmed().toLower());
    return v == s->constEnd() ? defecto : v.value();
}
