/*
 * Runs the Python mail sink and holds the start and stop helpers that the FTP and HTTPS test
 * servers use too. A server is started with its arguments and environment, announces its port on
 * standard output, and ends when its standard input is closed. Messages come back as numbered JSON
 * files in the sink's temporary folder.
 */
#include "support/sumidero_smtp.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcessEnvironment>

#include <algorithm>

#ifndef SUMIDERO_SMTP
#error "SUMIDERO_SMTP must name sumidero_smtp.py"
#endif

QString PythonSistema()
{
    // The system's interpreter holds the Debian package python3-aiosmtpd;
    // another one first in PATH may not.
    for (const char *p : {"/usr/bin/python3", "/bin/python3"})
        if (QFileInfo(QString::fromLatin1(p)).isExecutable()) return QString::fromLatin1(p);
    return QStringLiteral("python3");
}

CertificadoPrueba::CertificadoPrueba(const QString &carpeta)
{
    certificado = QDir(carpeta).filePath(QStringLiteral("servidor.pem"));
    clavePrivada = QDir(carpeta).filePath(QStringLiteral("servidor.key"));
    QProcess p;
    // -nodes leaves the key unencrypted, so it can be loaded without a passphrase. The
    // subjectAltName entries cover both the name and the address, because TLS clients commonly
    // check those and not the CN.
    p.start(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
             QStringLiteral("-keyout"), clavePrivada, QStringLiteral("-out"), certificado, QStringLiteral("-days"),
             QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
             QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error = QStringLiteral("openssl: ") + QString::fromLocal8Bit(p.readAllStandardError()) + p.errorString();
        return;
    }
    ok = QFileInfo::exists(certificado) && QFileInfo::exists(clavePrivada);
}

SumideroSmtp::SumideroSmtp(Modo modo, const QString &usuario, const QString &clave, const CertificadoPrueba *certificado)
{
    QStringList args{QStringLiteral(SUMIDERO_SMTP), QStringLiteral("--carpeta"), carpeta_.path(), QStringLiteral("--modo"),
                     modo == Modo::Plano ? QStringLiteral("plano")
                     : modo == Modo::StartTls ? QStringLiteral("starttls")
                                              : QStringLiteral("tls")};
    if (certificado)
        args << QStringLiteral("--certificado") << certificado->certificado << QStringLiteral("--clave-privada")
             << certificado->clavePrivada;
    if (!usuario.isEmpty()) args << QStringLiteral("--usuario") << usuario;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("SUMIDERO_CLAVE"), clave);
    puerto_ = ArrancaServidorPrueba(proceso_, args, entorno, error_);
    if (!puerto_) error_.prepend(QStringLiteral("El sumidero SMTP no arranco: "));
}

SumideroSmtp::~SumideroSmtp() { DetieneServidorPrueba(proceso_); }

quint16 ArrancaServidorPrueba(QProcess &proceso, const QStringList &args, const QProcessEnvironment &entorno,
                              QString &error)
{
    proceso.setProcessEnvironment(entorno);
    // Errors are kept apart from standard output, where the port line is looked for.
    proceso.setProcessChannelMode(QProcess::SeparateChannels);
    proceso.start(PythonSistema(), args);
    if (!proceso.waitForStarted(30000)) {
        error = proceso.errorString();
        return 0;
    }
    // Until it says where it listens (or ends).
    QByteArray salida;
    QDeadlineTimer plazo(60000);
    while (!plazo.hasExpired()) {
        // Buffered lines are tried first, because waitForReadyRead waits for new data and would
        // not report what has already arrived.
        if (proceso.canReadLine() || proceso.waitForReadyRead(int(std::max<qint64>(plazo.remainingTime(), 1)))) {
            while (proceso.canReadLine()) {
                const QByteArray linea = proceso.readLine().trimmed();
                // "PUERTO 2525" gives 2525, the text after the seven-character prefix. Earlier
                // lines are kept for the error message.
                if (linea.startsWith("PUERTO ")) return quint16(linea.mid(7).toUInt());
                salida += linea + '\n';
            }
        } else if (proceso.state() != QProcess::Running) {
            break;
        }
    }
    // Reached when the process ends or the time runs out. In the second case it is still running,
    // and DetieneServidorPrueba must stop it.
    error = QString::fromLocal8Bit(salida) + QString::fromLocal8Bit(proceso.readAllStandardError());
    return 0;
}

void DetieneServidorPrueba(QProcess &proceso)
{
    if (proceso.state() == QProcess::NotRunning) return;
    // The server gets 10 seconds to end by itself; the wait after the kill lets QProcess see the
    // end before it is destroyed.
    proceso.closeWriteChannel();
    if (!proceso.waitForFinished(10000)) {
        proceso.kill();
        proceso.waitForFinished(5000);
    }
}

QList<QJsonObject> SumideroSmtp::mensajes() const
{
    QList<QJsonObject> r;
    // Files are numbered from 1 and the first one missing ends the list: with 1.json and 2.json
    // present, two messages are returned.
    for (int n = 1;; ++n) {
        QFile f(QDir(carpeta_.path()).filePath(QStringLiteral("%1.json").arg(n)));
        if (!f.open(QIODevice::ReadOnly)) break;
        r << QJsonDocument::fromJson(f.readAll()).object();
    }
    return r;
}
