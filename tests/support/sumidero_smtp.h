#pragma once
// An SMTP sink for the tests (sumidero_smtp.py over aiosmtpd), started on
// 127.0.0.1 on a free port and stopped with the object; and a self-signed
// certificate for it, made with openssl in a folder of the test's.
//
//   CertificadoPrueba cert(carpeta.path());
//   SumideroSmtp s(SumideroSmtp::Modo::StartTls, "usuario@prueba", "clave", &cert);
//   ASSERT_TRUE(s.arrancado()) << s.error();
//   ... send to 127.0.0.1:s.puerto() ...
//   QList<QJsonObject> m = s.mensajes();

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A key and a certificate for "localhost" and 127.0.0.1, valid for a day.
struct CertificadoPrueba {
    explicit CertificadoPrueba(const QString &carpeta);
    bool ok = false;
    QString certificado, clavePrivada;   // PEM files
    QString error;
};

class SumideroSmtp {
public:
    enum class Modo { Plano, StartTls, Tls };
    // With a user, the sink asks for authentication and accepts only that
    // user and password.
    explicit SumideroSmtp(Modo modo, const QString &usuario = {}, const QString &clave = {},
                          const CertificadoPrueba *certificado = nullptr);
    ~SumideroSmtp();

    bool arrancado() const { return puerto_ != 0; }
    quint16 puerto() const { return puerto_; }
    QString error() const { return error_; }
    // The messages accepted so far, in order: mail_from, rcpt_tos, login,
    // tls, from, reply_to, to, subject, texto, html, adjuntos [{nombre, tipo,
    // datos (base64)}], crudo.
    QList<QJsonObject> mensajes() const;

private:
    QTemporaryDir carpeta_;
    QProcess proceso_;
    quint16 puerto_ = 0;
    QString error_;
};

// The Python that has aiosmtpd (the system's).
QString PythonSistema();

// Starts a test server script with the system's Python and waits until it
// prints "PUERTO <n>": the port, or 0 with the reason in `error`.
quint16 ArrancaServidorPrueba(QProcess &proceso, const QStringList &args, const QProcessEnvironment &entorno,
                              QString &error);
// Closes its standard input (which ends it) and waits; kills it when it lingers.
void DetieneServidorPrueba(QProcess &proceso);
