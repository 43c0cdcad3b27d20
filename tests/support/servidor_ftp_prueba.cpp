#include "support/servidor_ftp_prueba.h"

#include "support/sumidero_smtp.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTcpServer>

#include <algorithm>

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
    entorno.insert(QStringLiteral("SERVIDOR_FTP_CLAVE"), clave);
    proceso_.setProcessEnvironment(entorno);
    proceso_.setProcessChannelMode(QProcess::SeparateChannels);
    proceso_.start(PythonSistema(), args);
    if (!proceso_.waitForStarted(30000)) {
        error_ = proceso_.errorString();
        return;
    }
    QByteArray salida;
    QDeadlineTimer plazo(60000);
    while (!plazo.hasExpired()) {
        if (proceso_.canReadLine() || proceso_.waitForReadyRead(int(std::max<qint64>(plazo.remainingTime(), 1)))) {
            while (proceso_.canReadLine()) {
                const QByteArray linea = proceso_.readLine().trimmed();
                if (linea.startsWith("PUERTO ")) {
                    puerto_ = quint16(linea.mid(7).toUInt());
                    return;
                }
                salida += linea + '\n';
            }
        } else if (proceso_.state() != QProcess::Running) {
            break;
        }
    }
    error_ = QStringLiteral("El servidor FTP no arranco: ") + QString::fromLocal8Bit(salida) +
             QString::fromLocal8Bit(proceso_.readAllStandardError());
}

ServidorFtpPrueba::~ServidorFtpPrueba()
{
    if (proceso_.state() == QProcess::NotRunning) return;
    proceso_.closeWriteChannel();
    if (!proceso_.waitForFinished(10000)) {
        proceso_.kill();
        proceso_.waitForFinished(5000);
    }
}

QByteArray ServidorFtpPrueba::contenido(const QString &ruta) const
{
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
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 p = s.serverPort();
    s.close();
    return p;
}
