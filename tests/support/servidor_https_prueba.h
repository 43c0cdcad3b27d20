#pragma once
// An HTTPS server for the tests (servidor_https.py), started on 127.0.0.1
// on a free port with a certificate the test made, serving a folder (GET,
// HEAD) and taking form posts into it; stopped with the object.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

struct CertificadoPrueba;

class ServidorHttpsPrueba {
public:
    // `carpeta` empty: a folder of its own.
    ServidorHttpsPrueba(const CertificadoPrueba &certificado, const QString &carpeta = {});
    ~ServidorHttpsPrueba();

    bool arrancado() const { return puerto_ != 0; }
    quint16 puerto() const { return puerto_; }
    QString error() const { return error_; }
    QString carpeta() const { return raiz_; }
    // "127.0.0.1:<port>".
    QString host() const;
    // The requests received so far ("HEAD /Clientes/...").
    QStringList pedidos() const;

private:
    QTemporaryDir dir_;
    QString raiz_, registro_;
    QProcess proceso_;
    quint16 puerto_ = 0;
    QString error_;
};
