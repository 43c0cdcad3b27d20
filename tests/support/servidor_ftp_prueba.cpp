/*
 * Starts the Python FTP server as a child process and lets a test look at its effects through the
 * file system. The constructor lays out the served folder and the command log side by side in one
 * temporary folder, then ArrancaServidorPrueba gives the port, or 0 on failure. The other methods
 * read or write those files directly, without going through FTP.
 */
#include "support/servidor_ftp_prueba.h"

#include "support/sumidero_smtp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTcpServer>

#ifndef SERVIDOR_FTP
#error "SERVIDOR_FTP must name servidor_ftp.py"
#endif

ServidorFtpPrueba::ServidorFtpPrueba(const QString &usuario, const QString &clave)
    : ServidorFtpPrueba(usuario, clave, Opciones{})
{
}

ServidorFtpPrueba::ServidorFtpPrueba(const QString &usuario, const QString &clave, const Opciones &opciones)
{
    raiz_ = dir_.filePath(QStringLiteral("raiz"));
    registro_ = dir_.filePath(QStringLiteral("comandos.log"));
    QDir().mkpath(raiz_);
    QStringList args{QStringLiteral(SERVIDOR_FTP), QStringLiteral("--carpeta"), raiz_, QStringLiteral("--usuario"),
                     usuario, QStringLiteral("--registro"), registro_};
    for (const QString &r : opciones.rechazos) args << QStringLiteral("--rechazar") << r;
    if (opciones.sinMlsd) args << QStringLiteral("--sin-mlsd");
    if (opciones.certificado)
        args << QStringLiteral("--certificado") << opciones.certificado->certificado << QStringLiteral("--clave-privada")
             << opciones.certificado->clavePrivada;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // The password travels in the environment, so it does not appear among the process arguments.
    entorno.insert(QStringLiteral("SERVIDOR_FTP_CLAVE"), clave);
    puerto_ = ArrancaServidorPrueba(proceso_, args, entorno, error_);
    if (!puerto_) error_.prepend(QStringLiteral("El servidor FTP no arranco: "));
}

// Stops the server before the members are destroyed, since `dir_` removes the folder being served.
ServidorFtpPrueba::~ServidorFtpPrueba() { DetieneServidorPrueba(proceso_); }

QByteArray ServidorFtpPrueba::contenido(const QString &ruta) const
{
    // `ruta` must be relative: QDir::filePath returns an absolute path unchanged, outside `raiz_`.
    QFile f(QDir(raiz_).filePath(ruta));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool ServidorFtpPrueba::existe(const QString &ruta) const { return QFileInfo::exists(QDir(raiz_).filePath(ruta)); }

void ServidorFtpPrueba::escribe(const QString &ruta, const QByteArray &datos) const
{
    const QString destino = QDir(raiz_).filePath(ruta);
    QDir().mkpath(QFileInfo(destino).absolutePath());
    QFile f(destino);
    if (f.open(QIODevice::WriteOnly)) f.write(datos);
}

QStringList ServidorFtpPrueba::comandos() const
{
    QFile f(registro_);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

quint16 PuertoCerrado()
{
    QTcpServer s;
    // Port 0 lets the system choose a free one. Nothing reserves it after the close, so it is best
    // used at once.
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 p = s.serverPort();
    s.close();
    return p;
}
