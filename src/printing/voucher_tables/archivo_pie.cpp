/*
 * Writes a small HTML page with the configured company name in bold to the temporary folder and
 * hands its path back. The content is built in memory, written to a temporary file beside the
 * final page, flushed and closed, and then renamed over it, so a reader finds either the old page
 * or the complete new one. The flag creado links the steps: without a temporary file nothing is
 * replaced.
 */
#include "printing/voucher_tables/archivo_pie.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"

#include <QFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const QString kRutina = QStringLiteral("GeneraArchivoPie");

// The platform's "path/file access error".
constexpr int kErrorAccesoArchivo = 75;

// The page is written in Latin-1, which has no place for characters above 0xFF, so these become
// numeric references: the euro sign turns into "&#8364;". Working character by character keeps the
// "&" of a fresh entity from being escaped again.
QString EscapaNombre(const QString &texto)
{
    QString r;
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case u'&': r += QStringLiteral("&amp;"); break;
        case u'<': r += QStringLiteral("&lt;"); break;
        case u'>': r += QStringLiteral("&gt;"); break;
        default:
            if (c.unicode() > 0xFF) r += QStringLiteral("&#%1;").arg(int(c.unicode()));
            else r += c;
        }
    }
    return r;
}

[[noreturn]] void FallaArchivo(const QFile &archivo, const QString &que)
{
    // Reads the file's own error text, so it must be called before another operation on the file
    // changes it.
    throw ErrorEjecucion(kErrorAccesoArchivo,
                         QStringLiteral("No se pudo %1 el archivo %2: %3").arg(que, archivo.fileName(), archivo.errorString()),
                         QStringLiteral("V_TESKA"));
}

} // namespace

QString CarpetaArchivoPie()
{
    // The closing separator matters because callers append the file name directly.
    return DLL_Utilidades::CarpetaConBarra(DLL_Sistema::CarpetaTemporal());
}

QByteArray ContenidoArchivoPie(const QString &empresa)
{
    const QString lineas[] = {
        QStringLiteral("<HTML>"),
        QStringLiteral("<HEAD>"),
        QStringLiteral("</HEAD>"),
        QStringLiteral("<BODY>"),
        QStringLiteral("<BR>"),
        QStringLiteral("<B>") + EscapaNombre(empresa) + QStringLiteral("</B><BR>"),
        QStringLiteral("<BR>"),
        QStringLiteral("<BR>"),
        QStringLiteral("</BODY>"),
        QStringLiteral("</HTML>"),
    };
    QByteArray r;
    // Each line, the last included, ends in CR LF whatever the platform.
    for (const QString &l : lineas) r += l.toLatin1() + "\r\n";
    return r;
}

void GeneraArchivoPie(QString &ruta)
{
    // Copied to ruta only in the last step, after the page is in place.
    QString camino;
    // Written whole under a name of its own beside the page, then put in the
    // page's place: a link or anything else found under the page's name is
    // replaced, never written through.
    QTemporaryFile archivo;
    // Until the rename succeeds, the temporary file is deleted with this object, so a failure
    // leaves no stray file behind.
    archivo.setAutoRemove(true);
    bool creado = false;
    EjecutaPasos(kRutina, {
        [&] { camino = CarpetaArchivoPie() + QStringLiteral("PiePag.htm"); },
        [&] {
            // Same folder as the page, since a rename cannot cross file systems; Qt replaces the
            // X's with a unique part.
            archivo.setFileTemplate(CarpetaArchivoPie() + QStringLiteral("PiePag-XXXXXX.htm"));
            creado = archivo.open();
            if (!creado) FallaArchivo(archivo, QStringLiteral("crear"));
        },
        [&] {
            const QByteArray contenido = ContenidoArchivoPie(Cfg(QStringLiteral("NOMBRE")));
            // A short write counts as a failure too, so a truncated page never gets as far as the
            // rename.
            if (!archivo.isOpen() || archivo.write(contenido) != contenido.size())
                FallaArchivo(archivo, QStringLiteral("escribir"));
        },
        [&] {
            if (!creado) return;
            // Buffered bytes may fail only now, and close() returns no result, so the outcome is
            // taken from flush() first.
            const bool bien = archivo.flush();
            archivo.close();
            if (!bien) FallaArchivo(archivo, QStringLiteral("cerrar"));
        },
        [&] {
            if (!creado) return;
            // The C function is used because QFile::rename refuses a target that already exists.
            if (::rename(QFile::encodeName(archivo.fileName()).constData(), QFile::encodeName(camino).constData()) != 0)
                throw ErrorEjecucion(kErrorAccesoArchivo,
                                     QStringLiteral("No se pudo reemplazar el archivo %1: %2")
                                         .arg(camino, QString::fromLocal8Bit(std::strerror(errno))),
                                     QStringLiteral("V_TESKA"));
            // The temporary name is gone after the rename, so there is nothing left for the object
            // to delete.
            archivo.setAutoRemove(false);
            creado = false;
        },
        [&] { ruta = camino; },
    });
}
