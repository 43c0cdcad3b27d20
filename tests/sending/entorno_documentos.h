/*
 * Runs real uploads from the sending form against local servers, so a test can check both the
 * stored file and the link that leads to it. SetUp starts the servers, writes their addresses into
 * the settings and then swaps the form's static hooks for lambdas that record calls in the fixture
 * or answer from it. A test sets the answers, drives the form and reads the records, the server's
 * folder or the message text. TearDown puts the saved hooks back before the base class discards
 * the form.
 */
#pragma once
// The sending form on the demo database with a document server of its own:
// an FTP server (pyftpdlib) and an HTTPS server (python3, with a
// certificate the test makes) serving the same folder, both on this
// machine, set up as the installation's document server; the transfer runs
// without windows, and the browser, the picture dialog and the viewer are
// the test's.

#include "sending/documento_web.h"
#include "sending/entorno_envio.h"
#include "sending/transferencia_ftp.h"
#include "support/servidor_ftp_prueba.h"
#include "support/servidor_https_prueba.h"
#include "support/sumidero_smtp.h"

#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QUrl>

namespace documentos_prueba {

inline const QString kCrLf = QStringLiteral("\r\n");
// User and password both start the FTP server and go into the settings, so the login works only
// while the two uses share these constants.
inline const QString kUsuarioFtp = QStringLiteral("rizezaz");
inline const QString kClaveFtp = QStringLiteral("clave-de-prueba");
inline const QString kCodigo = QStringLiteral("112010001");   // the demo's FTP_CODIGOCTA

// The transfer without windows.
class PantallaMuda : public PantallaTransferencia {
public:
    void Textos(const QString &, const QString &, const QString &) override {}
    void Ubica(int) override {}
    void MuestraClienteFtp() override {}
    void DescargaClienteFtp() override {}
    // The pointer is to a member, so it is valid only as long as this object and the caller
    // doesn't own it.
    AvisosFtp *Avisos() override { return &avisos; }
    class : public AvisosFtp {
    public:
        void ProgresoNotificacion(qint64, qint64) override {}
        void TextoNotificacion(const QString &) override {}
        void ErrorExtendido(const QString &) override {}
    } avisos;
};

// Year and month with the month padded to two digits: March 2024 gives "202403". The date is read
// again at each call.
inline QString anioMes() { return QDate::currentDate().toString(QStringLiteral("yyyyMM")); }

class EntornoDocumentos : public EntornoEnvio {
protected:
    void SetUp() override
    {
        // The base comes first: the certificate is written in its folder and the settings below
        // need its database.
        EntornoEnvio::SetUp();
        certificado_ = std::make_unique<CertificadoPrueba>(dir.path());
        ASSERT_TRUE(certificado_->ok) << certificado_->error.toStdString();
        ftp_ = std::make_unique<ServidorFtpPrueba>(kUsuarioFtp, kClaveFtp);
        ASSERT_TRUE(ftp_->arrancado()) << ftp_->error().toStdString();
        // The HTTPS server serves the FTP server's own folder, so an uploaded file can be fetched
        // at once; the FTP server must therefore be running first.
        web_ = std::make_unique<ServidorHttpsPrueba>(*certificado_, ftp_->carpeta());
        ASSERT_TRUE(web_->arrancado()) << web_->error().toStdString();
        configura(QStringLiteral("DOC_FTP_SERVIDOR"), QStringLiteral("127.0.0.1"));
        // The port is asked of the running server, which is why the settings are written after the
        // servers start.
        configura(QStringLiteral("DOC_FTP_PUERTO"), QString::number(ftp_->puerto()));
        configura(QStringLiteral("DOC_FTP_USUARIO"), kUsuarioFtp);
        configura(QStringLiteral("DOC_FTP_PASSWORD"), kClaveFtp);
        configura(QStringLiteral("DOC_WEB_SERVIDOR"), web_->host());
        configura(QStringLiteral("DOC_WEB_CERTIFICADOS"), certificado_->certificado);
        // A null value deletes the setting instead of storing an empty one.
        configura(QStringLiteral("FTP_SERVIDOR2"), QString());
        // The hooks are static and outlive the fixture, so the current ones are copied here for
        // TearDown.
        entorno_ = FrmEnviar::entornoSubida();
        enlace_ = FrmEnviar::abreEnlace();
        elegir_ = FrmEnviar::elegirImagen();
        visor_ = FrmEnviar::abreVisor();
        FrmEnviar::entornoSubida() = [this](bool silencioso) {
            EntornoSubida e = EntornoSubidaConfigurado(silencioso);
            // Only the transfer step is replaced. It counts the call, lets the test act just
            // before the upload through alTransferir, then runs the real TransferirFTP with the
            // silent screen and the options as they stand at that moment.
            e.transferir = [this](const DescriptorFtp &valores, bool &falla, QString &carpetaLista, QString &motivo) {
                ++transferencias;
                if (alTransferir) alTransferir();
                TransferirFTP(valores, falla, carpetaLista, pantalla_, opcionesTransferencia, &motivo);
            };
            return e;
        };
        FrmEnviar::abreEnlace() = [this](const QUrl &u) {
            enlaces << u;
            return true;
        };
        FrmEnviar::elegirImagen() = [this](QWidget *) { return imagenElegida; };
        FrmEnviar::abreVisor() = [this](QWidget *, const QString &ruta) { visores << ruta; };
    }
    void TearDown() override
    {
        // The lambdas hold this fixture's address, so they must not stay installed after it is
        // gone.
        FrmEnviar::entornoSubida() = entorno_;
        FrmEnviar::abreEnlace() = enlace_;
        FrmEnviar::elegirImagen() = elegir_;
        FrmEnviar::abreVisor() = visor_;
        // The clipboard belongs to the application, so text left there would reach the next test.
        if (QGuiApplication::clipboard()) QGuiApplication::clipboard()->clear();
        EntornoEnvio::TearDown();
    }
    QString link(const QString &carpeta, const QString &copia) const
    {
        return QStringLiteral("https://") + web_->host() + QStringLiteral("/Clientes/") + kCodigo + u'/' + carpeta + u'/' +
               copia;
    }
    // The copy's name of a moment of the server's clock.
    static QString sello(const QDateTime &m)
    {
        const QDate d = m.date();
        const QTime t = m.time();
        QString r;
        // Numbers are joined without zero padding: 2024-03-05 09:07:02 gives "202435972".
        for (int v : {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()}) r += QString::number(v);
        return r;
    }
    // The name the upload gave, found in the server's folder.
    QString subido(const QString &carpeta, const QString &patron) const
    {
        const QStringList l = QDir(ftp_->carpeta() + QStringLiteral("/Clientes/") + kCodigo + u'/' + carpeta)
                                  .entryList(QDir::Files, QDir::Name);
        for (const QString &n : l)
            if (QRegularExpression(QRegularExpression::anchoredPattern(patron)).match(n).hasMatch()) return n;
        return {};
    }
    QString textoWhatsapp() const
    {
        QString t = FrmEnviar::Instancia().txtMensajeWhatsapp->toPlainText();
        // The edit box returns bare line feeds; they become CR LF so that expected texts can be
        // written with kCrLf.
        return t.replace(u'\n', kCrLf);
    }

    // Members are destroyed in reverse order, so the HTTPS server goes before the FTP server whose
    // folder it serves, and the certificate goes last.
    std::unique_ptr<CertificadoPrueba> certificado_;
    std::unique_ptr<ServidorFtpPrueba> ftp_;
    std::unique_ptr<ServidorHttpsPrueba> web_;
    int transferencias = 0;
    std::function<void()> alTransferir;
    OpcionesTransferenciaFtp opcionesTransferencia;
    QList<QUrl> enlaces;
    // While this is empty the picture dialog answers as if nothing was chosen.
    std::optional<QString> imagenElegida;
    QStringList visores;

private:
    PantallaMuda pantalla_;
    std::function<EntornoSubida(bool)> entorno_;
    std::function<bool(const QUrl &)> enlace_;
    std::function<std::optional<QString>(QWidget *)> elegir_;
    std::function<void(QWidget *, const QString &)> visor_;
};

} // namespace documentos_prueba
