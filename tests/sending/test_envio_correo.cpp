// The send of the sending form against a real SMTP sink on this machine
// (aiosmtpd), on the demo database as ADMIN: what the server receives, the
// send log, the contact book, the settings the send stores, the boxes of
// every failure, and TLS with a certificate the test makes.

#include "platform/basedatos.h"
#include "sending/cuenta_correo.h"
#include "sending/entorno_envio.h"
#include "support/sumidero_smtp.h"

#include <QCheckBox>
#include <QDateTime>
#include <QJsonArray>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// The sink is built with this address as its login, and the tests also expect it as the envelope
// sender and the From header, so it has to match the email_usuario of the ADMIN row.
const QString kUsuario = QStringLiteral("admin@teska.com.ar");     // ADMIN's address (its row)
const QString kClave = QStringLiteral("envios-demo");              // the company's password (settings)
// Fallos builds both the text of the rejection box and the status of the log row from this one
// string, so a change of wording is made here once.
const QString kFallo = QStringLiteral("No se pudo enviar el correo, verifique la configuracion de la cuenta");

// Shared steps for the tests below: start a sink, aim the settings at it with apunta, fill the
// form with escribe, send, then compare what the sink, the recorded boxes and the database hold.
class EnvioCorreo : public EntornoEnvio {
protected:
    // The company's account aimed at the sink.
    void apunta(const SumideroSmtp &s)
    {
        // The port is read from the running sink, so the tests call this only after they have
        // asserted arrancado().
        configura(QStringLiteral("eMail_OtroServer"), QStringLiteral("127.0.0.1"));
        configura(QStringLiteral("email_puerto"), QString::number(s.puerto()));
    }
    // The form as an operator leaves it before F2.
    FrmEnviar &escribe(const QString &para, const QString &asunto, const QString &mensaje,
                       const QString &de = QStringLiteral("ventas@teska.com.ar"))
    {
        FrmEnviar &f = form();
        // With this flag false a rejected send raises no box, as the case "rechazo sin mostrar
        // antes" shows; the failure cases that expect one rely on it being true.
        f.MostrarAntes = true;
        f.MostrarModeless();
        // The default From differs from the login account on purpose: the tests can then tell the
        // typed address, which travels as reply_to, from the account that really sends.
        f.PonTexto(QStringLiteral("De"), de);
        f.PonTexto(QStringLiteral("Para"), para);
        f.PonTexto(QStringLiteral("Asunto"), asunto);
        f.PonTexto(QStringLiteral("Mensaje"), mensaje);
        return f;
    }
    QByteArray binario() const
    {
        QByteArray b;
        // 7 and 256 share no factor, so each run of 256 bytes holds every byte value once: i = 0
        // gives NUL, i = 38 gives 266 % 256 = 10 (LF) and i = 75 gives 13 (CR). An attachment
        // treated as text, or cut at a NUL, would therefore not compare equal.
        for (int i = 0; i < 3000; ++i) b.append(char(i * 7 % 256));
        return b;
    }
};

TEST_F(EnvioCorreo, MensajeEscritoConAdjunto)
{
    SumideroSmtp s(SumideroSmtp::Modo::Plano, kUsuario, kClave);
    ASSERT_TRUE(s.arrancado()) << s.error().toStdString();
    apunta(s);
    // The accent in the file name makes the name need encoding in the mail headers; it is compared
    // again after the sink has decoded it.
    const QString adjunto = pagina(binario(), QStringLiteral("Liquidación.bin"));
    // Counted before the send, so the later checks are on the difference and don't depend on how
    // many contacts the demo database holds.
    const int contactos = cuenta(QStringLiteral("MA_CONTACTOS"));

    FrmEnviar &f = escribe(QStringLiteral("nuevo.cliente@correo.com.ar"), QStringLiteral("FACTURA PENDIENTE DE PAGO"),
                           QStringLiteral("Adjuntamos la factura.\r\nAcción requerida: revisión"));
    f.txtAttach->setText(adjunto);
    // The apostrophe would end a quoted SQL literal early, so this name only reaches the contact
    // book whole if the insert handles it as data.
    f.TxtNombre->setText(QStringLiteral("Ana D'Angelo"));
    f.TxtTelefono->setText(QStringLiteral("11 4000-1234"));
    f.Cuenta = QStringLiteral("112010002");
    f.TC = QStringLiteral("FC");
    f.idcomprobante = QStringLiteral("000100000001A");
    // Two seconds of slack on each side allow for a stamp stored in whole seconds: a send at
    // 10:00:05.7 logged as 10:00:05 still falls after 10:00:03.7.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-2);
    // This send goes through the F2 key, while the other tests call cmdSend_Click directly. It has
    // finished when the call returns, as the checks that follow read its results at once.
    tecla(f.Campo(QStringLiteral("Mensaje")), Qt::Key_F2);

    EXPECT_TRUE(cajas.llamadas.isEmpty()) << mensajes().join(u'|').toStdString();
    const QList<QJsonObject> m = s.mensajes();
    // A fatal check, because the next line indexes the list and would read past its end if nothing
    // had arrived.
    ASSERT_EQ(m.size(), 1);
    const QJsonObject &c = m[0];
    // Login, envelope sender and From are all the account's address; the address typed in "De"
    // appears only as reply_to.
    EXPECT_EQ(c[QStringLiteral("login")].toString(), kUsuario);
    EXPECT_EQ(c[QStringLiteral("mail_from")].toString(), kUsuario);
    EXPECT_EQ(c[QStringLiteral("from")].toString(), kUsuario);
    EXPECT_EQ(c[QStringLiteral("reply_to")].toString(), QStringLiteral("ventas@teska.com.ar"));
    EXPECT_EQ(c[QStringLiteral("rcpt_tos")].toArray().toVariantList(), QVariantList{"nuevo.cliente@correo.com.ar"});
    // The subject typed in capitals reaches the server with only its first letter in upper case,
    // while the log row checked further down keeps it as typed.
    EXPECT_EQ(c[QStringLiteral("subject")].toString(), QStringLiteral("Factura pendiente de pago"));
    // The text keeps its accents; the HTML has the plain vowels.
    EXPECT_EQ(c[QStringLiteral("texto")].toString(), QStringLiteral("Adjuntamos la factura.\r\nAcción requerida: revisión"));
    // Each line break gains a <BR> and keeps its CR LF, so "factura.\r\nAcción" turns into
    // "factura.<BR>\r\nAccion".
    EXPECT_EQ(c[QStringLiteral("html")].toString(),
              QStringLiteral("<HTML><BODY>Adjuntamos la factura.<BR>\r\nAccion requerida: revision</BODY></HTML>"));
    const QJsonArray adjuntos = c[QStringLiteral("adjuntos")].toArray();
    ASSERT_EQ(adjuntos.size(), 1);
    EXPECT_EQ(adjuntos[0][QStringLiteral("nombre")].toString(), QStringLiteral("Liquidación.bin"));
    // The sink reports its messages as JSON, which can't hold raw bytes, so the attachment comes
    // back as base64 and is decoded before the comparison.
    EXPECT_EQ(QByteArray::fromBase64(adjuntos[0][QStringLiteral("datos")].toString().toLatin1()), binario());

    // Confirmed for two seconds; the form is left.
    EXPECT_EQ(confirmaciones, QStringList{QStringLiteral("Mensaje Enviado correctamente|Aviso del mail|2")});
    EXPECT_FALSE(f.Cargado());
    EXPECT_FALSE(f.isVisible());
    // 0 is the choice with "ENVIO AUTOMATICO" left unticked; ConfirmacionAutomaticaYEvento covers
    // the ticked box, which gives 1.
    EXPECT_EQ(Contexto().sesion.gEleccionEnvio, 0);

    // The log row, dated by the server.
    const QVariantMap r = ultimaFila();
    EXPECT_EQ(r.value(QStringLiteral("status")).toString(), QStringLiteral("OK"));
    EXPECT_EQ(r.value(QStringLiteral("De")).toString(), QStringLiteral("ventas@teska.com.ar"));
    EXPECT_EQ(r.value(QStringLiteral("Para")).toString(), QStringLiteral("nuevo.cliente@correo.com.ar"));
    EXPECT_EQ(r.value(QStringLiteral("Asunto")).toString(), QStringLiteral("FACTURA PENDIENTE DE PAGO"));
    EXPECT_EQ(r.value(QStringLiteral("mensaje")).toString(), QStringLiteral("Adjuntamos la factura.\r\nAcción requerida: revisión"));
    EXPECT_EQ(r.value(QStringLiteral("Adjunto")).toString(), adjunto);
    // The row keeps both addresses apart: CuentaEmail is the account that logged in, De is what
    // the operator typed.
    EXPECT_EQ(r.value(QStringLiteral("CuentaEmail")).toString(), kUsuario);
    EXPECT_EQ(r.value(QStringLiteral("Usuario")).toString(), QStringLiteral("ADMIN"));
    EXPECT_EQ(r.value(QStringLiteral("Cuenta")).toString(), QStringLiteral("112010002"));
    EXPECT_EQ(r.value(QStringLiteral("TC")).toString(), QStringLiteral("FC"));
    EXPECT_EQ(r.value(QStringLiteral("idcomprobante")).toString(), QStringLiteral("000100000001A"));
    EXPECT_EQ(r.value(QStringLiteral("Tipo")).toString(), QStringLiteral("E"));
    // An empty and a null column both pass here, since toString() of a null value compares equal
    // to QString().
    EXPECT_EQ(r.value(QStringLiteral("CodigoActivador")).toString(), QString());
    const QDateTime fecha = r.value(QStringLiteral("FechaHora")).toDateTime();
    EXPECT_TRUE(fecha >= antes && fecha <= QDateTime::currentDateTime().addSecs(2)) << fecha.toString().toStdString();

    // The unknown recipient became a contact, apostrophe and all.
    EXPECT_EQ(cuenta(QStringLiteral("MA_CONTACTOS")), contactos + 1);
    // In SQL, joining NULL with || makes the whole result NULL, so Cargo needs the ifnull; without
    // it an unset Cargo would hide the name and the phone as well.
    EXPECT_EQ(valor(QStringLiteral("SELECT Nombre_y_Apellido || '|' || CELULAR || '|' || ifnull(Cargo, '') FROM "
                                   "MA_CONTACTOS WHERE email = ?"),
                    {QStringLiteral("nuevo.cliente@correo.com.ar")})
                  .toString(),
              QStringLiteral("Ana D'Angelo|11 4000-1234|"));
    // The message is the user's default body from now on.
    EXPECT_EQ(CuerpoGuardado(QStringLiteral("ADMIN"), QStringLiteral("V_TESKA")),
              QStringLiteral("Adjuntamos la factura.\r\nAcción requerida: revisión"));

    // A second send to that address stores no contact; an empty message
    // keeps the stored body.
    FrmEnviar &g = escribe(QStringLiteral("nuevo.cliente@correo.com.ar"), QStringLiteral("Otra"), QString());
    g.PonTexto(QStringLiteral("Mensaje"), QString());
    g.cmdSend_Click();
    // The sink keeps every message it has accepted, so the count grows from send to send and the
    // newest message is the last one.
    EXPECT_EQ(s.mensajes().size(), 2);
    EXPECT_EQ(cuenta(QStringLiteral("MA_CONTACTOS")), contactos + 1);
    EXPECT_EQ(CuerpoGuardado(QStringLiteral("ADMIN"), QStringLiteral("V_TESKA")),
              QStringLiteral("Adjuntamos la factura.\r\nAcción requerida: revisión"));
}

TEST_F(EnvioCorreo, VariosDestinatariosYElRemitenteGuardado)
{
    SumideroSmtp s(SumideroSmtp::Modo::Plano, kUsuario, kClave);
    ASSERT_TRUE(s.arrancado()) << s.error().toStdString();
    apunta(s);
    // Emptied first because this test checks that a send fills it; the second send further down
    // then relies on the value stored by the first.
    configura(QStringLiteral("email_de"), QString());

    // Picked in the lookup: the addresses go, no confirmation box, no contact.
    FrmEnviar &f = escribe(QString(), QStringLiteral("Aviso"), QStringLiteral("Texto"));
    // This hook stands in for the operator's choice in the lookup and picks rows 0 and 1. It must
    // be set before the click, which runs the lookup.
    eleccionVarios = [](ModeloConsulta &, const QString &) { return QList<int>{0, 1}; };
    f.CmdConsultar_Click();
    // The addresses start at index 1 of the session's list, so the first entry is skipped before
    // comparing with the recipients.
    const QStringList elegidos = Contexto().sesion.gDestinatariosSeleccionados.mid(1);
    ASSERT_EQ(elegidos.size(), 2);
    const int contactos = cuenta(QStringLiteral("MA_CONTACTOS"));
    f.cmdSend_Click();
    ASSERT_EQ(s.mensajes().size(), 1);
    EXPECT_EQ(s.mensajes()[0][QStringLiteral("rcpt_tos")].toArray().toVariantList(), QVariantList(elegidos.begin(), elegidos.end()));
    EXPECT_TRUE(confirmaciones.isEmpty());
    EXPECT_EQ(cuenta(QStringLiteral("MA_CONTACTOS")), contactos);
    // With no "email_de", the From typed is kept as it.
    EXPECT_EQ(CfgCorreo(QStringLiteral("email_de")), QStringLiteral("ventas@teska.com.ar"));

    // Addresses separated by ";" (the last piece empty): each one, no box.
    FrmEnviar &g = escribe(QStringLiteral("uno@correo.com.ar;dos@correo.com.ar;"), QStringLiteral("Aviso"),
                           QStringLiteral("Texto"), QStringLiteral("sin arroba"));
    g.cmdSend_Click();
    ASSERT_EQ(s.mensajes().size(), 2);
    EXPECT_EQ(s.mensajes()[1][QStringLiteral("rcpt_tos")].toArray().toVariantList(),
              (QVariantList{"uno@correo.com.ar", "dos@correo.com.ar"}));
    // A From without "@": answers go to the stored "email_de".
    EXPECT_EQ(s.mensajes()[1][QStringLiteral("reply_to")].toString(), QStringLiteral("ventas@teska.com.ar"));
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << mensajes().join(u'|').toStdString();
}

TEST_F(EnvioCorreo, PaginaDeLaVentanaPrincipal)
{
    SumideroSmtp s(SumideroSmtp::Modo::Plano, kUsuario, kClave);
    ASSERT_TRUE(s.arrancado()) << s.error().toStdString();
    apunta(s);
    // An account of its own type (not "Otro"): the page goes itself, as HTML.
    configura(QStringLiteral("email_server"), QStringLiteral("Servidor propio"));
    // \xf1 and \xed are ñ and í in ISO-8859-1. The literal is split after \xed because "a" is also
    // a hex digit, and would otherwise be read as part of the escape.
    const QString ruta = pagina("<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-1\">"
                                "</HEAD>\r\n<BODY>Compa\xf1\xed" "a</BODY></HTML>\r\n");
    const QString estilo = pagina("body { color: black }", QStringLiteral("Style_VedeROZO.css"));
    FrmEnviar &f = form();
    // The last argument is the attachment list joined with ";": the page itself and its style
    // sheet, which come out as two attachments in that order. The subject is set afterwards, on
    // the form this call has filled.
    f.EnviarPaginaPrincipal(ruta, kUsuario, QStringLiteral("cliente@correo.com.ar"), LeePaginaUnida(ruta),
                            ruta + u';' + estilo);
    f.PonTexto(QStringLiteral("Asunto"), QStringLiteral("Resumen de cuenta"));
    EXPECT_EQ(f.cuentaCorreo().Servidor, QStringLiteral("Servidor propio"));
    f.cmdSend_Click();
    ASSERT_EQ(s.mensajes().size(), 1) << mensajes().join(u'|').toStdString();
    const QJsonObject c = s.mensajes()[0];
    // The page is the HTML part, as it stands; the text part is what it reads.
    const QString html = LeePaginaUnida(ruta);
    // Unlike a typed message, the page gets no <BR> and keeps its accents, so it must equal the
    // file's text exactly.
    EXPECT_EQ(c[QStringLiteral("html")].toString(), html);
    EXPECT_EQ(c[QStringLiteral("texto")].toString(), QStringLiteral("Compañía"));
    // The page's own META tag writes the charset in lower case and contains() is case sensitive,
    // so the match has to come from the header of the mail part.
    EXPECT_TRUE(c[QStringLiteral("crudo")].toString().contains(QStringLiteral("text/html; charset=ISO-8859-1")));
    const QJsonArray adjuntos = c[QStringLiteral("adjuntos")].toArray();
    ASSERT_EQ(adjuntos.size(), 2);
    EXPECT_EQ(adjuntos[0][QStringLiteral("nombre")].toString(), QStringLiteral("pagina.htm"));
    EXPECT_EQ(adjuntos[1][QStringLiteral("nombre")].toString(), QStringLiteral("Style_VedeROZO.css"));
    EXPECT_EQ(QByteArray::fromBase64(adjuntos[1][QStringLiteral("datos")].toString().toLatin1()), "body { color: black }");
}

TEST_F(EnvioCorreo, StartTlsConCertificadoPropio)
{
    // Declared before the certificate and the sink so that it is destroyed last: the folder is
    // deleted with this object, and the sink holds a pointer to the certificate.
    QTemporaryDir carpeta;
    CertificadoPrueba cert(carpeta.path());
    ASSERT_TRUE(cert.ok) << cert.error.toStdString();
    SumideroSmtp s(SumideroSmtp::Modo::StartTls, kUsuario, kClave, &cert);
    ASSERT_TRUE(s.arrancado()) << s.error().toStdString();
    apunta(s);

    // Not trusted: the send stops with the reason; no row, the form stays.
    const int filas = filasLog();
    FrmEnviar &f = escribe(QStringLiteral("cliente@correo.com.ar"), QStringLiteral("Seguro"), QStringLiteral("Texto"));
    f.cmdSend_Click();
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral(" No se enviar el correo. "));
    EXPECT_TRUE(cajas.llamadas[0].mensaje.startsWith(QStringLiteral("No se pudo verificar el certificado del servidor")))
        << cajas.llamadas[0].mensaje.toStdString();
    EXPECT_EQ(cajas.llamadas[0].estilo, EstiloCaja::Critico);
    EXPECT_TRUE(f.Cargado());
    EXPECT_EQ(filasLog(), filas);
    EXPECT_TRUE(s.mensajes().isEmpty());

    // The settings name the certificate: checked and accepted, over TLS.
    configura(QStringLiteral("eMail_Certificados"), cert.certificado);
    // The same form is sent again without being reloaded, so the certificate setting has to be
    // read at the moment of sending.
    f.cmdSend_Click();
    ASSERT_EQ(s.mensajes().size(), 1);
    EXPECT_TRUE(s.mensajes()[0][QStringLiteral("tls")].toBool());
    EXPECT_EQ(s.mensajes()[0][QStringLiteral("login")].toString(), kUsuario);
    EXPECT_EQ(ultimaFila().value(QStringLiteral("status")).toString(), QStringLiteral("OK"));
}

// A failure: what the operator sees, whether a row is logged, and whether the
// form is still there. `antes` changes the settings before the form loads,
// `despues` the form as the operator left it.
struct CasoFallo {
    // Passed to SCOPED_TRACE, so a failed check names the case it belongs to.
    const char *nombre;
    std::function<void()> antes;
    std::function<void(FrmEnviar &)> despues;
    QString titulo;         // empty: no box
    QString inicio;         // the box's text starts with it
    QString estado;         // the row's status; empty: no row
    bool abierto;
};

TEST_F(EnvioCorreo, Fallos)
{
    SumideroSmtp s(SumideroSmtp::Modo::Plano, kUsuario, kClave);
    ASSERT_TRUE(s.arrancado()) << s.error().toStdString();
    const auto nada = [] {};
    const auto sinCambio = [](FrmEnviar &) {};
    // The inner lambda copies only the pointer. That holds because the callers pass string
    // literals, which live as long as the program.
    const auto para = [](const char *d) {
        return [d](FrmEnviar &f) { f.PonTexto(QStringLiteral("Para"), QString::fromLatin1(d)); };
    };
    const auto clave = [] { configura(QStringLiteral("email_password"), QStringLiteral("otra")); };
    const QString rechazo = QStringLiteral("El envío del Email falló por las posibles razones:: \n") + kFallo;
    const QString fila = QStringLiteral("ERROR AL ENVIAR: ") + kFallo;
    // Only a rejection by the server leaves a log row, and it also closes the form. The other
    // failures log nothing and keep the form open for a correction, except the missing attachment,
    // which closes it without a row.
    const CasoFallo casos[] = {
        {"clave incorrecta", clave, sinCambio, QStringLiteral("Aviso al operador"),
         QStringLiteral("No se ha podido autenticar en el server SMTP con los parametros indicados\nVerifique los "
                        "puertos habituales son: 587 465 25 verifique tambien usuario y contraseña\ny vuelva a intentarlo"),
         QString(), true},
        {"destinatario rechazado", nada, para("rechazado@correo.com.ar"), QStringLiteral("V_TESKA"), rechazo, fila, false},
        {"mensaje rechazado", nada, para("rechazar.mensaje@correo.com.ar"), QStringLiteral("V_TESKA"), rechazo, fila,
         false},
        {"sin remitente", [] { configura(QStringLiteral("email_de"), QString()); },
         [](FrmEnviar &f) { f.PonTexto(QStringLiteral("De"), QString()); }, QStringLiteral("Aviso al operador"),
         QStringLiteral("Por favor escriba el Email De, y vuelva a intentar"), QString(), true},
        {"destinatario invalido", nada, para("sin arroba"), QStringLiteral("Aviso al operador"),
         QStringLiteral("No se ha podido agregar los destinatarios el correo con los parametros indicados"), QString(),
         true},
        {"adjunto inexistente", nada, [](FrmEnviar &f) { f.txtAttach->setText(QStringLiteral("/no/existe.pdf")); },
         QStringLiteral("Aviso al operador"), QStringLiteral("No se ha podido Adjuntar al correo"), QString(), false},
        {"asunto vacio", nada, [](FrmEnviar &f) { f.PonTexto(QStringLiteral("Asunto"), QString()); },
         QStringLiteral("Aviso al operador!"), QStringLiteral("Debe informar el asunto del mensaje"), QString(), true},
        {"sin cuenta",
         [] {
             // The account can come from the user's row or from the general setting, so both are
             // emptied to leave no address at all.
             Contexto().gBase().EjecutaSQL(
                 QStringLiteral("UPDATE TA_USUARIOS SET email_usuario = '' WHERE NOMBRE = 'ADMIN'"));
             configura(QStringLiteral("email_usuario"), QString());
         },
         sinCambio, QStringLiteral("Aviso al operador"), QStringLiteral("La cuenta de correo para enviar no esta configurada"),
         QString(), true},
        {"sin servidor", [] { configura(QStringLiteral("email_puerto"), QStringLiteral("1")); }, sinCambio,
         QStringLiteral("Error al enviar correo"), QStringLiteral(" No hay conexión a internet. Proceso cancelado."),
         QString(), true},
        {"servidor sin nombre", [] { configura(QStringLiteral("eMail_OtroServer"), QString()); }, sinCambio,
         QStringLiteral("Error al enviar correo"), QStringLiteral("Faltan Datos. Verifique su Configuracion"), QString(),
         true},
        {"rechazo sin mostrar antes", nada,
         [](FrmEnviar &f) {
             // Undoes what escribe set: the same rejection as "destinatario rechazado" now shows
             // no box but is still logged.
             f.MostrarAntes = false;
             f.PonTexto(QStringLiteral("Para"), QStringLiteral("rechazado@correo.com.ar"));
         },
         QString(), QString(), fila, false},
        {"silencioso", clave, [](FrmEnviar &f) { f.pSilencioso = true; }, QString(), QString(), QString(), true},
    };
    for (const CasoFallo &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Drops the form of the previous case, so flags such as pSilencioso don't carry over and
        // the new form loads with this case's settings.
        FrmEnviar::Descarta();
        // The cases change stored settings, so each starts by restoring them. Without this, the
        // password "otra" of the first case would make the following ones fail at login.
        configura(QStringLiteral("email_password"), kClave);
        configura(QStringLiteral("email_de"), QStringLiteral("info@teska.com.ar"));
        Contexto().gBase().EjecutaSQL(QStringLiteral("UPDATE TA_USUARIOS SET email_usuario = ? WHERE NOMBRE = 'ADMIN'"),
                                      {kUsuario});
        configura(QStringLiteral("email_usuario"), QStringLiteral("envios@teska.com.ar"));
        apunta(s);
        // Runs after the restored values and apunta, since it overrides them: "sin servidor"
        // replaces the sink's port with 1, and the reverse order would put the good port back.
        c.antes();
        cajas.llamadas.clear();
        confirmaciones.clear();
        FrmEnviar &f = escribe(QStringLiteral("cliente@correo.com.ar"), QStringLiteral("Aviso"), QStringLiteral("Texto"));
        // Applied once escribe has filled the form, so it can blank or replace a single field and
        // leave the others valid.
        c.despues(f);
        const int filas = filasLog();
        f.cmdSend_Click();
        if (c.titulo.isEmpty()) {
            EXPECT_TRUE(cajas.llamadas.isEmpty()) << mensajes().join(u'|').toStdString();
        } else {
            // A fatal check that protects the index below; when it fails, it ends the whole test
            // and the remaining cases don't run.
            ASSERT_EQ(cajas.llamadas.size(), 1) << mensajes().join(u'|').toStdString();
            EXPECT_EQ(cajas.llamadas[0].titulo, c.titulo);
            EXPECT_TRUE(cajas.llamadas[0].mensaje.startsWith(c.inicio)) << cajas.llamadas[0].mensaje.toStdString();
        }
        if (c.estado.isEmpty()) {
            EXPECT_EQ(filasLog(), filas);
        } else {
            EXPECT_EQ(filasLog(), filas + 1);
            EXPECT_EQ(ultimaFila().value(QStringLiteral("status")).toString(), c.estado);
            EXPECT_EQ(ultimaFila().value(QStringLiteral("CodigoActivador")).toString(), QString());
        }
        EXPECT_EQ(f.Cargado(), c.abierto);
        EXPECT_TRUE(confirmaciones.isEmpty());
        // The sending flag must be down again after every kind of failure, including those that
        // leave the form open.
        EXPECT_FALSE(f.Enviando());
    }
    // Checked once for all the cases: none of them may end with a message accepted by the sink.
    EXPECT_TRUE(s.mensajes().isEmpty());
}

TEST_F(EnvioCorreo, ConfirmacionAutomaticaYEvento)
{
    SumideroSmtp s(SumideroSmtp::Modo::Plano, kUsuario, kClave);
    ASSERT_TRUE(s.arrancado()) << s.error().toStdString();
    apunta(s);
    // "ENVIO AUTOMATICO" ticked: the choice is 1.
    FrmEnviar &f = escribe(QStringLiteral("cliente@correo.com.ar"), QStringLiteral("Aviso"), QStringLiteral("Texto"));
    f.ChkAutomatico->setChecked(true);
    f.cmdSend_Click();
    EXPECT_EQ(Contexto().sesion.gEleccionEnvio, 1);
    EXPECT_EQ(confirmaciones.size(), 1);
    // A send of an event: no confirmation.
    FrmEnviar &g = escribe(QStringLiteral("cliente@correo.com.ar"), QStringLiteral("Aviso"), QStringLiteral("Texto"));
    g.IdEvento = QStringLiteral("15");
    g.cmdSend_Click();
    EXPECT_EQ(s.mensajes().size(), 2);
    // The count includes the first send, so staying at 1 means that the event's send added no
    // confirmation.
    EXPECT_EQ(confirmaciones.size(), 1);
    EXPECT_FALSE(g.isVisible());
    // Silent: no confirmation either.
    g.IdEvento.clear();
    FrmEnviar &h = escribe(QStringLiteral("cliente@correo.com.ar"), QStringLiteral("Aviso"), QStringLiteral("Texto"));
    // The event id was cleared just before, so the missing confirmation of this third send is due
    // to the silent flag alone.
    h.pSilencioso = true;
    h.cmdSend_Click();
    EXPECT_EQ(s.mensajes().size(), 3);
    EXPECT_EQ(confirmaciones.size(), 1);
}

} // namespace
