// The mail transport over libcurl against a real SMTP sink on this machine:
// how the session is secured, the login, the certificate check, refused
// recipients, the progress of a message.

#include "platform/correo_smtp.h"
#include "support/sumidero_smtp.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The sink and the client both take these values, so a login fails only where a test passes
// another password.
const QString kUsuario = QStringLiteral("envios@prueba.com.ar");
const QString kClave = QStringLiteral("Clave de prueba 1");

// Describes a sink that is already running, since the port is read from it. No certificate file is
// set here; the tests that trust one add it to the returned copy.
ServidorSmtp servidor(const SumideroSmtp &s, SeguridadSmtp seguridad, const QString &clave = kClave)
{
    ServidorSmtp r;
    r.host = QStringLiteral("127.0.0.1");
    r.puerto = s.puerto();
    r.seguridad = seguridad;
    r.usuario = kUsuario;
    r.clave = clave;
    r.limites.conexionMs = 20000;
    r.limites.respuestaMs = 20000;
    r.limites.totalMs = 60000;
    return r;
}

// The second line of the body starts with a point, which SMTP doubles on the way and the receiver
// takes off again. The tests compare the text that arrives with this one, so a point lost or added
// would show.
const QByteArray kMensaje = "From: <envios@prueba.com.ar>\r\nTo: <cliente@prueba.com.ar>\r\nSubject: Prueba\r\n\r\n"
                            "Linea uno\r\n.linea que empieza con punto\r\n";

TEST(CorreoSmtp, SeguridadPorPuertoYServidor)
{
    struct Caso {
        const char *host;
        int puerto;
        SeguridadSmtp seguridad;
    } casos[] = {
        {"smtp.prueba.com.ar", 465, SeguridadSmtp::TlsImplicito},
        {"127.0.0.1", 465, SeguridadSmtp::TlsImplicito},
        {"smtp.prueba.com.ar", 587, SeguridadSmtp::StartTlsObligatorio},
        {"smtp.prueba.com.ar", 25, SeguridadSmtp::StartTlsObligatorio},
        {"smtp.prueba.com.ar", 0, SeguridadSmtp::StartTlsObligatorio},
        {"10.0.0.5", 2525, SeguridadSmtp::StartTlsObligatorio},
        {"localhost", 2525, SeguridadSmtp::StartTlsSiSeOfrece},
        {"127.0.0.1", 25, SeguridadSmtp::StartTlsSiSeOfrece},
        {"::1", 25, SeguridadSmtp::StartTlsSiSeOfrece},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(SeguridadSmtpDe(QString::fromLatin1(c.host), c.puerto), c.seguridad) << c.host << ":" << c.puerto;
}

TEST(CorreoSmtp, Direccion)
{
    ServidorSmtp s;
    s.host = QStringLiteral("smtp.prueba.com.ar");
    s.puerto = 587;
    EXPECT_EQ(UrlSmtp(s), QStringLiteral("smtp://smtp.prueba.com.ar:587"));
    s.seguridad = SeguridadSmtp::TlsImplicito;
    // Port 0 means none was set, so the address leaves it out and libcurl uses the usual one for
    // the scheme.
    s.puerto = 0;
    EXPECT_EQ(UrlSmtp(s), QStringLiteral("smtps://smtp.prueba.com.ar"));
    // The brackets keep the colons of the IPv6 address from being read as the start of the port.
    s.host = QStringLiteral("::1");
    s.puerto = 465;
    EXPECT_EQ(UrlSmtp(s), QStringLiteral("smtps://[::1]:465"));
}

TEST(CorreoSmtp, OtroEquipoNuncaEnClaro)
{
    // A server that is not this machine never gets a plain session, even
    // when asked for one: the STARTTLS a local server would not need is
    // required, so a server that does not offer it gets nothing.
    SumideroSmtp s(SumideroSmtp::Modo::Plano, kUsuario, kClave);
    ASSERT_TRUE(s.arrancado()) << s.error().toStdString();
    ServidorSmtp x = servidor(s, SeguridadSmtp::StartTlsObligatorio);
    const ResultadoCurl r = PruebaSmtp(x);
    EXPECT_FALSE(r.ok);
    // libcurl gives this code when the encryption it was told to require cannot be had. It stops
    // before the login, so the password does not go out in the clear.
    EXPECT_EQ(r.codigo, int(CURLE_USE_SSL_FAILED));
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("El servidor no ofrece una conexion cifrada (STARTTLS)")))
        << r.error.toStdString();
    // The error text must not carry the password, whatever the reason for the failure.
    EXPECT_FALSE(r.error.contains(kClave));
    EXPECT_TRUE(s.mensajes().isEmpty());
}

TEST(CorreoSmtp, ClaveEnClaroSoloAEsteEquipo)
{
    SumideroSmtp s(SumideroSmtp::Modo::Plano, kUsuario, kClave);
    ASSERT_TRUE(s.arrancado()) << s.error().toStdString();
    // The sink in this mode offers no STARTTLS, so the session goes on in plain text and the login
    // is accepted.
    EXPECT_TRUE(PruebaSmtp(servidor(s, SeguridadSmtp::StartTlsSiSeOfrece)).ok);
    // The same session with a wrong password. It has to be told apart from a connection failure,
    // and the password that was tried must not appear in the text.
    const ResultadoCurl mala = PruebaSmtp(servidor(s, SeguridadSmtp::StartTlsSiSeOfrece, QStringLiteral("otra")));
    EXPECT_FALSE(mala.ok);
    EXPECT_EQ(mala.codigo, int(CURLE_LOGIN_DENIED)) << mala.error.toStdString();
    EXPECT_FALSE(mala.error.contains(QStringLiteral("otra")));

    QList<QPair<qint64, qint64>> avance;
    // The second recipient has blanks around it. The sink records it without them, so they are
    // trimmed before the address is sent.
    const ResultadoCurl r = EnviaSmtp(servidor(s, SeguridadSmtp::StartTlsSiSeOfrece), kUsuario,
                                      {QStringLiteral("cliente@prueba.com.ar"), QStringLiteral(" otro@prueba.com.ar ")},
                                      kMensaje, [&](qint64 hecho, qint64 total) {
                                          // Keeps each step of the progress to be checked below.
                                          // The returned true lets the sending go on.
                                          avance.append({hecho, total});
                                          return true;
                                      });
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.respuesta, 250);
    const QList<QJsonObject> m = s.mensajes();
    // Only the sending counts: the two sessions of PruebaSmtp before it reached the same sink and
    // left no message there.
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0][QStringLiteral("mail_from")].toString(), kUsuario);
    EXPECT_EQ(m[0][QStringLiteral("rcpt_tos")].toArray().toVariantList(),
              (QVariantList{QStringLiteral("cliente@prueba.com.ar"), QStringLiteral("otro@prueba.com.ar")}));
    EXPECT_EQ(m[0][QStringLiteral("login")].toString(), kUsuario);
    EXPECT_FALSE(m[0][QStringLiteral("tls")].toBool());
    // A line that starts with a point arrives as it was written.
    EXPECT_EQ(m[0][QStringLiteral("crudo")].toString().toLatin1(), kMensaje);
    // Checked first because last() on an empty list is not allowed. The final pair has the size of
    // the message as it was given, without the point added on the way.
    ASSERT_FALSE(avance.isEmpty());
    EXPECT_EQ(avance.last(), (QPair<qint64, qint64>{kMensaje.size(), kMensaje.size()}));
}

TEST(CorreoSmtp, StartTlsConCertificadoVerificado)
{
    // The folder is declared first so that it is destroyed last, after the certificate created in
    // it and the sink that uses that certificate.
    QTemporaryDir carpeta;
    CertificadoPrueba cert(carpeta.path());
    ASSERT_TRUE(cert.ok) << cert.error.toStdString();
    // The sink gets a pointer to the certificate, which therefore has to outlive it.
    SumideroSmtp s(SumideroSmtp::Modo::StartTls, kUsuario, kClave, &cert);
    ASSERT_TRUE(s.arrancado()) << s.error().toStdString();

    // Its certificate is nobody's the system trusts: refused.
    ServidorSmtp x = servidor(s, SeguridadSmtp::StartTlsObligatorio);
    const ResultadoCurl sinConfianza = PruebaSmtp(x);
    EXPECT_FALSE(sinConfianza.ok);
    // The failure must be the certificate check itself, so the exact code is compared. Any other
    // problem in the session would also leave ok false.
    EXPECT_EQ(sinConfianza.codigo, int(CURLE_PEER_FAILED_VERIFICATION)) << sinConfianza.error.toStdString();
    EXPECT_TRUE(sinConfianza.error.startsWith(QStringLiteral("No se pudo verificar el certificado del servidor")));
    EXPECT_TRUE(s.mensajes().isEmpty());

    // Trusted through the settings' file, it is checked and accepted, also
    // when the session would have been plain if not offered.
    x.certificados = cert.certificado;
    EXPECT_TRUE(PruebaSmtp(x).ok);
    x.seguridad = SeguridadSmtp::StartTlsSiSeOfrece;
    const ResultadoCurl r = EnviaSmtp(x, kUsuario, {QStringLiteral("cliente@prueba.com.ar")}, kMensaje);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QList<QJsonObject> m = s.mensajes();
    ASSERT_EQ(m.size(), 1);
    // Encryption was optional in this session, yet the server offered it and it was used.
    EXPECT_TRUE(m[0][QStringLiteral("tls")].toBool());
    EXPECT_EQ(m[0][QStringLiteral("login")].toString(), kUsuario);

    // A certificate for another name fails the host check.
    x.host = QStringLiteral("127.0.0.2");
    EXPECT_FALSE(PruebaSmtp(x).ok);
}

TEST(CorreoSmtp, TlsDesdeElPrimerByte)
{
    QTemporaryDir carpeta;
    CertificadoPrueba cert(carpeta.path());
    ASSERT_TRUE(cert.ok) << cert.error.toStdString();
    SumideroSmtp s(SumideroSmtp::Modo::Tls, kUsuario, kClave, &cert);
    ASSERT_TRUE(s.arrancado()) << s.error().toStdString();
    ServidorSmtp x = servidor(s, SeguridadSmtp::TlsImplicito);
    // No certificate file is set yet, so the handshake fails. The sink has to outlast that broken
    // connection to serve the next one.
    EXPECT_FALSE(PruebaSmtp(x).ok);
    x.certificados = cert.certificado;
    // The session is encrypted from the connection itself, with no STARTTLS command, and the mode
    // has to be the same on both sides.
    const ResultadoCurl r = EnviaSmtp(x, kUsuario, {QStringLiteral("cliente@prueba.com.ar")}, kMensaje);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QList<QJsonObject> m = s.mensajes();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m[0][QStringLiteral("tls")].toBool());
}

TEST(CorreoSmtp, DestinatarioRechazadoNoEnviaNada)
{
    SumideroSmtp s(SumideroSmtp::Modo::Plano, kUsuario, kClave);
    ASSERT_TRUE(s.arrancado()) << s.error().toStdString();
    const ServidorSmtp x = servidor(s, SeguridadSmtp::StartTlsSiSeOfrece);
    // The first recipient is good and the second is refused. The sending fails as a whole, so the
    // good one gets nothing either, and the caller can correct the list and send again without
    // duplicates.
    const ResultadoCurl r =
        EnviaSmtp(x, kUsuario, {QStringLiteral("cliente@prueba.com.ar"), QStringLiteral("rechazado@prueba.com.ar")}, kMensaje);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.respuesta, 550);
    // A different refusal, with its own reply: the number comes from the server and is not a fixed
    // one for any failure.
    const ResultadoCurl d = EnviaSmtp(x, kUsuario, {QStringLiteral("rechazar.mensaje@prueba.com.ar")}, kMensaje);
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.respuesta, 554);
    // Checked after both attempts, so neither of them left a message in the sink.
    EXPECT_TRUE(s.mensajes().isEmpty());
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("El servidor rechazo el pedido (respuesta 550)"))) << r.error.toStdString();
    // An address cannot carry a command of its own: what is left of it is
    // one address, which the server refuses.
    const ResultadoCurl i = EnviaSmtp(x, QStringLiteral("a@b.c>\r\nRCPT TO:<x@y.z"), {QStringLiteral("cliente@prueba.com.ar")},
                                      kMensaje);
    EXPECT_FALSE(i.ok);
    EXPECT_EQ(i.respuesta, 501);
    EXPECT_TRUE(s.mensajes().isEmpty());
}

TEST(CorreoSmtp, SinServidor)
{
    // A port nobody listens on: told, within the connection's limit.
    ServidorSmtp x;
    x.host = QStringLiteral("127.0.0.1");
    {
        // This sink is started only to get a free port. It is destroyed at the end of the block,
        // before the connection is tried, and x keeps the number of a port that has just been
        // closed.
        SumideroSmtp s(SumideroSmtp::Modo::Plano);
        ASSERT_TRUE(s.arrancado());
        x.puerto = s.puerto();
    }
    x.seguridad = SeguridadSmtp::StartTlsSiSeOfrece;
    const ResultadoCurl r = PruebaSmtp(x);
    EXPECT_FALSE(r.ok);
    // A port with no listener is refused at once and must not be taken for a timeout, which has a
    // code of its own.
    EXPECT_EQ(r.codigo, int(CURLE_COULDNT_CONNECT));
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("No se pudo conectar con el servidor"))) << r.error.toStdString();
}

} // namespace
