#pragma once
// An FTP server for the tests (servidor_ftp.py over pyftpdlib), started on
// 127.0.0.1 on a free port, serving a temporary folder of its own to one
// user, and stopped with the object.
//
//   ServidorFtpPrueba s("prueba", "clave");
//   ASSERT_TRUE(s.arrancado()) << s.error();
//   ... connect to 127.0.0.1:s.puerto(), files under s.carpeta() ...

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

struct CertificadoPrueba;

class ServidorFtpPrueba {
public:
    struct Opciones {
        QStringList rechazos;     // "NOMBRE:N": the first N uploads of that name are refused
        bool sinMlsd = false;     // LIST only
        const CertificadoPrueba *certificado = nullptr;   // FTPS required
    };
    ServidorFtpPrueba(const QString &usuario, const QString &clave);
    ServidorFtpPrueba(const QString &usuario, const QString &clave, const Opciones &opciones);
    ~ServidorFtpPrueba();

    bool arrancado() const { return puerto_ != 0; }
    quint16 puerto() const { return puerto_; }
    QString error() const { return error_; }
    // The folder it serves.
    QString carpeta() const { return raiz_; }
    // A file of the served folder ("a/b.txt"), its bytes; empty when missing.
    QByteArray contenido(const QString &ruta) const;
    bool existe(const QString &ruta) const;
    // Writes a file into the served folder (its folders made).
    void escribe(const QString &ruta, const QByteArray &datos) const;
    // The commands received so far, in order ("STOR a.pdf", "MKD /Clientes").
    QStringList comandos() const;

private:
    QTemporaryDir dir_;
    QString raiz_, registro_;
    QProcess proceso_;
    quint16 puerto_ = 0;
    QString error_;
};

// A port of this machine on which nothing listens (taken and let go).
quint16 PuertoCerrado();
