/*
 * Finds the user's and machine's names and the folders the program works with, and creates or
 * names files in them. The program, data and settings folders each look first at an environment
 * variable and fall back to a computed place. The user name goes into the temporary folder's name,
 * and unique temporary files are created inside that folder. The only state kept between calls is
 * the replacement temporary folder.
 */
#include "platform/sistema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

QString DLL_Sistema::NombreEquipo()
{
    QString n = QHostInfo::localHostName();
    const int punto = n.indexOf(u'.');
    // "pc1.red.local" becomes "pc1"; with no dot (-1) or a leading one (0) the name stays whole,
    // so it is never cut to nothing.
    if (punto > 0) n.truncate(punto);
    return n;
}

QString DLL_Sistema::NombreUsuario()
{
    // The effective user is asked for, the same id CarpetaTemporal compares with the folder's
    // owner.
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString DLL_Sistema::CarpetaTemporal()
{
    // A folder of our own inside the system's temporary folder, readable by
    // us alone. A folder of that name that is not ours (another user made it
    // first, or it is a link) is never used: a fresh private one is made.
    static QString propia;
    // Set only once the usual folder was refused. It is checked again on each call because
    // temporary folders can be cleaned up while the program runs.
    if (!propia.isEmpty() && QFileInfo(propia).isDir()) return propia;
    const QString base = QDir::tempPath() + QStringLiteral("/v_teska-") + NombreUsuario();
    const QByteArray ruta = QFile::encodeName(base);
    ::mkdir(ruta.constData(), 0700);
    // The result of mkdir is ignored, since the folder normally exists already. lstat decides
    // instead, and as it does not follow links, a link fails S_ISDIR.
    struct stat st {};
    if (::lstat(ruta.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid()) {
        // 077 covers group and others: 0755 leaves 055, so the mode is tightened to 0700.
        if ((st.st_mode & 077) != 0) ::chmod(ruta.constData(), 0700);
        return base;
    }
    // mkdtemp writes the final name over the six X, hence a modifiable array.
    QByteArray plantilla = QFile::encodeName(QDir::tempPath() + QStringLiteral("/v_teska-XXXXXX"));
    if (::mkdtemp(plantilla.data())) propia = QFile::decodeName(plantilla);
    return propia.isEmpty() ? QDir::tempPath() : propia;
}

QString DLL_Sistema::CarpetaPrograma()
{
    const QString env = qEnvironmentVariable("V_TESKA_HOME");
    if (!env.isEmpty()) return QDir(env).absolutePath();
    // applicationDirPath needs the application object; before it exists the current folder serves.
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString DLL_Sistema::CarpetaDatos()
{
    const QString env = qEnvironmentVariable("V_TESKA_DATOS");
    if (!env.isEmpty()) return QDir(env).absolutePath();
    return CarpetaPrograma() + QStringLiteral("/datos");
}

namespace {

// "V_TESKA" inside the folder, created owner-only when missing.
QString carpetaPropia(const QString &carpeta)
{
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("V_TESKA"));
    // Only a folder created here gets its mode set; an existing one keeps what it has.
    if (!QFileInfo(ruta).isDir() && QDir().mkpath(ruta)) ::chmod(QFile::encodeName(ruta).constData(), 0700);
    return ruta;
}

} // namespace

QString DLL_Sistema::CarpetaDatosUsuario()
{
    return carpetaPropia(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString DLL_Sistema::CarpetaConfiguracion()
{
    const QString env = qEnvironmentVariable("V_TESKA_INI_DIR");
    if (!env.isEmpty()) {
        if (!QFileInfo(env).isDir() && QDir().mkpath(env)) ::chmod(QFile::encodeName(env).constData(), 0700);
        return QDir(env).absolutePath();
    }
    return carpetaPropia(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

bool DLL_Sistema::EscribeArchivoPrivado(const QString &ruta, const QByteArray &contenido, QString *error)
{
    auto falla = [&](const QString &motivo) {
        if (error) *error = motivo;
        return false;
    };
    // The temporary file sits beside the destination because rename replaces atomically only
    // within one file system. A failure up to the rename leaves the old file untouched.
    const QFileInfo destino(ruta);
    // The new file is the user's alone from its creation on: made owner-only
    // by the temporary-file engine, then held to that before any byte is written.
    QTemporaryFile nuevo(destino.absolutePath() + QStringLiteral("/.") + destino.fileName() + QStringLiteral(".XXXXXX"));
    if (!nuevo.open()) return falla(nuevo.errorString());
    if (::fchmod(nuevo.handle(), 0600) != 0) return falla(QString::fromLocal8Bit(std::strerror(errno)));
    // flush empties Qt's buffer and fsync then reaches the disk; both precede the rename, so a
    // crash cannot leave the name on half-written content.
    if (nuevo.write(contenido) != contenido.size() || !nuevo.flush() || ::fsync(nuevo.handle()) != 0)
        return falla(nuevo.errorString());
    if (::rename(QFile::encodeName(nuevo.fileName()).constData(), QFile::encodeName(destino.absoluteFilePath()).constData()) != 0)
        return falla(QString::fromLocal8Bit(std::strerror(errno)));
    nuevo.setAutoRemove(false);   // it now is the file
    return true;
}

bool DLL_Sistema::EjecutaArchivo(const QString &archivo)
{
    // True means xdg-open was started, not that the document opened.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {archivo});
}

QString DLL_Sistema::ArchivoTemporalUnico(const QString &prefijo, const QString &sufijo)
{
    QTemporaryFile f(CarpetaTemporal() + u'/' + prefijo + QStringLiteral("XXXXXX") + sufijo);
    // The empty file stays on disk to hold its name, so the caller has to delete it. Failure gives
    // an empty string.
    f.setAutoRemove(false);
    if (!f.open()) return {};
    return f.fileName();
}

QString DLL_Sistema::CarpetaDocumentos()
{
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documentos.isEmpty() && (QDir(documentos).exists() || QDir().mkpath(documentos))) return documentos;
    return QDir::homePath();
}

QString DLL_Sistema::ArchivoNuevoEnCarpeta(const QString &carpeta, const QString &nombre, const QDateTime &momento,
                                           const QString &extension, const QString &porDefecto)
{
    QString n = nombre;
    // Slashes become underscores too, so the name cannot lead out of the folder: "a/b" gives
    // "a_b".
    n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_ .\\-]")), QStringLiteral("_"));
    n = n.trimmed();
    if (n.isEmpty() || n.startsWith(u'.')) n.prepend(porDefecto);
    const QString base = n + u' ' + momento.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    const QDir d(carpeta);
    QString archivo = d.filePath(base + extension);
    // If "X.pdf" is taken, "X (2).pdf" is tried, then "X (3).pdf". The extension brings its own
    // dot, and the file is not created here.
    for (int i = 2; QFileInfo::exists(archivo); ++i) archivo = d.filePath(base + QStringLiteral(" (%1)").arg(i) + extension);
    return archivo;
}
