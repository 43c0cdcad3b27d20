/*
 * Starts the Python HTTPS server as a child process through the helpers shared with the other test
 * servers, and reads back its request log. The log stays in the object's temporary folder even
 * when the caller supplies the folder to serve.
 */
#include "support/servidor_https_prueba.h"

#include "support/sumidero_smtp.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#ifndef SERVIDOR_HTTPS
#error "SERVIDOR_HTTPS must name servidor_https.py"
#endif

ServidorHttpsPrueba::ServidorHttpsPrueba(const CertificadoPrueba &certificado, const QString &carpeta)
{
    // A folder given by the caller is created if missing and outlives the object; its own one goes
    // with `dir_`.
    raiz_ = carpeta.isEmpty() ? dir_.filePath(QStringLiteral("raiz")) : carpeta;
    registro_ = dir_.filePath(QStringLiteral("pedidos.log"));
    QDir().mkpath(raiz_);
    const QStringList args{QStringLiteral(SERVIDOR_HTTPS), QStringLiteral("--carpeta"), raiz_,
                           QStringLiteral("--certificado"), certificado.certificado, QStringLiteral("--clave-privada"),
                           certificado.clavePrivada, QStringLiteral("--registro"), registro_};
    puerto_ = ArrancaServidorPrueba(proceso_, args, QProcessEnvironment::systemEnvironment(), error_);
    if (!puerto_) error_.prepend(QStringLiteral("El servidor HTTPS no arranco: "));
}

ServidorHttpsPrueba::~ServidorHttpsPrueba() { DetieneServidorPrueba(proceso_); }

QString ServidorHttpsPrueba::host() const { return QStringLiteral("127.0.0.1:") + QString::number(puerto_); }

QStringList ServidorHttpsPrueba::pedidos() const
{
    QFile f(registro_);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}
