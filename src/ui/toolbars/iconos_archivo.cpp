/*
 * Settles on one picture folder and then looks up PNG files in it by item tag. CarpetaImagenes
 * returns the folder with its closing separator, and the lookups join that text directly to a file
 * name, so a folder passed to them without the separator gives wrong paths. Results are plain
 * paths, empty when there is no match. Nothing is remembered between calls, so each lookup reads
 * the disk again.
 */
#include "ui/toolbars/iconos_archivo.h"

#include "platform/sistema.h"
#include "ui/toolbars/mod_utilnetbar.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace IconosArchivo {

QString ConBarraFinal(const QString &carpeta)
{
    const QString c = carpeta.trimmed();
    if (c.isEmpty()) return {};
    return c.endsWith(u'/') || c.endsWith(u'\\') ? c : c + u'/';
}

bool ExisteCarpeta(const QString &carpeta)
{
    const QString c = ConBarraFinal(carpeta);
    if (c.isEmpty()) return false;
    // Its first entry is enough: the folder is not listed whole.
    QDirIterator entradas(c, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    return entradas.hasNext();
}

QString CarpetaModulo()
{
    // Qt needs a live application object to tell the program's folder. Before one exists the
    // result is empty.
    if (!QCoreApplication::instance()) return {};
    const QString d = QCoreApplication::applicationDirPath();
    return d.isEmpty() ? QString() : ModUtilNetBar::AgregaBarraFinal(d);
}

QString CarpetaImagenes(const QString &imageFolder, const QString &carpetaModulo, const QString &carpetaPrograma)
{
    const QString pedida = ConBarraFinal(imageFolder);
    // ExisteCarpeta wants at least one entry, so a folder that exists but is empty is passed over
    // like a missing one.
    if (ExisteCarpeta(pedida)) return pedida;
    static const char *const kSubcarpetas[] = {"img_menu", "imagenes/img_menu", "images/img_menu"};
    const QString M = carpetaModulo;
    for (const char *s : kSubcarpetas)
        if (ExisteCarpeta(M + QLatin1StringView(s))) return M + QLatin1StringView(s) + u'/';
    if (!M.isEmpty() && ExisteCarpeta(M)) return M;
    const QString P = ModUtilNetBar::AgregaBarraFinal(carpetaPrograma);
    for (const char *s : kSubcarpetas)
        if (ExisteCarpeta(P + QLatin1StringView(s))) return P + QLatin1StringView(s) + u'/';
    if (ExisteCarpeta(P)) return P;
    // This last choice is not checked on disk. If the folder is missing, the lookups simply return
    // empty paths.
    return P + QStringLiteral("img_menu/");
}

QString CarpetaImagenes(const QString &imageFolder)
{
    return CarpetaImagenes(imageFolder, CarpetaModulo(), DLL_Sistema::CarpetaPrograma());
}

QString BuscaArchivo(const QString &carpeta, const QString &nombre)
{
    if (nombre.isEmpty()) return {};
    const QString exacto = carpeta + nombre;
    // The spelling as given is tried first, which spares listing the folder and settles the choice
    // when two names differ only in case.
    if (QFileInfo(exacto).isFile()) return exacto;
    const QDir d(carpeta.isEmpty() ? QStringLiteral(".") : carpeta);
    if (!d.exists()) return {};
    // The path keeps the spelling found on disk: asking for "NUEVO.png" may return "nuevo.PNG"
    // with the folder in front.
    for (const QString &n : d.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (n.compare(nombre, Qt::CaseInsensitive) == 0) return carpeta + n;
    return {};
}

QString ArchivoIconoPNG(const QString &carpeta, const QString &tag)
{
    return BuscaArchivo(carpeta, tag + QStringLiteral(".png"));
}

QString ArchivoIconoVariante(const QString &carpeta, const QString &tag, const QString &variante)
{
    return BuscaArchivo(carpeta, tag + u'_' + variante.toLower() + QStringLiteral(".png"));
}

ArchivosIcono BuscaArchivosIcono(const QString &carpeta, const QString &tag)
{
    const QString nombres[3] = {tag + QStringLiteral(".png"), tag + QStringLiteral("_over.png"),
                                tag + QStringLiteral("_dis.png")};
    // The pointers lead to the fields of r, so both loops can fill the three results by index.
    QString *halladas[3];
    ArchivosIcono r;
    halladas[0] = &r.normal;
    halladas[1] = &r.over;
    halladas[2] = &r.dis;
    bool faltan = false;
    for (int i = 0; i < 3; ++i) {
        const QString exacto = carpeta + nombres[i];
        if (QFileInfo(exacto).isFile()) *halladas[i] = exacto;
        else faltan = true;
    }
    if (!faltan) return r;
    // The names missing as written, in any letter case: the folder listed once for the three.
    const QDir d(carpeta.isEmpty() ? QStringLiteral(".") : carpeta);
    if (!d.exists()) return r;
    const QStringList archivos = d.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (int i = 0; i < 3; ++i) {
        // A name already found as written is kept, and only the gaps are filled from the list.
        if (!halladas[i]->isEmpty()) continue;
        for (const QString &n : archivos) {
            if (n.compare(nombres[i], Qt::CaseInsensitive) != 0) continue;
            *halladas[i] = carpeta + n;
            break;
        }
    }
    return r;
}

} // namespace IconosArchivo
