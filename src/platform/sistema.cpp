#include "platform/sistema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

QString DLL_Sistema::NombreEquipo()
{
    QString n = QHostInfo::localHostName();
    const int punto = n.indexOf(u'.');
    if (punto > 0) n.truncate(punto);
    return n;
}

QString DLL_Sistema::NombreUsuario()
{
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
    if (!propia.isEmpty() && QFileInfo(propia).isDir()) return propia;
    const QString base = QDir::tempPath() + QStringLiteral("/v_teska-") + NombreUsuario();
    const QByteArray ruta = QFile::encodeName(base);
    ::mkdir(ruta.constData(), 0700);
    struct stat st {};
    if (::lstat(ruta.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid()) {
        if ((st.st_mode & 077) != 0) ::chmod(ruta.constData(), 0700);
        return base;
    }
    QByteArray plantilla = QFile::encodeName(QDir::tempPath() + QStringLiteral("/v_teska-XXXXXX"));
    if (::mkdtemp(plantilla.data())) propia = QFile::decodeName(plantilla);
    return propia.isEmpty() ? QDir::tempPath() : propia;
}

QString DLL_Sistema::CarpetaPrograma()
{
    const QString env = qEnvironmentVariable("V_TESKA_HOME");
    if (!env.isEmpty()) return QDir(env).absolutePath();
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString DLL_Sistema::CarpetaDatos()
{
    const QString env = qEnvironmentVariable("V_TESKA_DATOS");
    if (!env.isEmpty()) return QDir(env).absolutePath();
    return CarpetaPrograma() + QStringLiteral("/datos");
}

bool DLL_Sistema::EjecutaArchivo(const QString &archivo)
{
    return QProcess::startDetached(QStringLiteral("xdg-open"), {archivo});
}

QString DLL_Sistema::ArchivoTemporalUnico(const QString &prefijo, const QString &sufijo)
{
    QTemporaryFile f(CarpetaTemporal() + u'/' + prefijo + QStringLiteral("XXXXXX") + sufijo);
    f.setAutoRemove(false);
    if (!f.open()) return {};
    return f.fileName();
}
