#include "ui/toolbars/iconos_archivo.h"

#include "platform/sistema.h"
#include "ui/toolbars/mod_utilnetbar.h"

#include <QCoreApplication>
#include <QDir>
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
    const QDir d(c);
    return d.exists() && !d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty();
}

QString CarpetaModulo()
{
    if (!QCoreApplication::instance()) return {};
    const QString d = QCoreApplication::applicationDirPath();
    return d.isEmpty() ? QString() : ModUtilNetBar::AgregaBarraFinal(d);
}

QString CarpetaImagenes(const QString &imageFolder, const QString &carpetaModulo, const QString &carpetaPrograma)
{
    const QString pedida = ConBarraFinal(imageFolder);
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
    if (QFileInfo(exacto).isFile()) return exacto;
    const QDir d(carpeta.isEmpty() ? QStringLiteral(".") : carpeta);
    if (!d.exists()) return {};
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

} // namespace IconosArchivo
