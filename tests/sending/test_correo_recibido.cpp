// What the SMTP sink receives from the sending form, read as a receiving
// server and a mail client read it (revisa_correo.py, over Python's mail
// parser): a sound RFC 5322 / MIME message whatever Spanish characters its
// sender, subject, body and file names carry, and attachments that decode
// to the very bytes of their files.

#include "sending/entorno_envio.h"
#include "sending/reglas_envio.h"
#include "sending/revisa_correo.h"
#include "support/sumidero_smtp.h"

#include <QJsonArray>

namespace {

const QString kUsuarioRecibido = QStringLiteral("admin@teska.com.ar");
const QString kClaveRecibido = QStringLiteral("envios-demo");
// Used in names, subjects and bodies. The dash lies outside ISO-8859-1, so that charset could not
// carry this text whole.
const QString kGuemes = QStringLiteral("Güemes & Cía. Nº 5 – año");

// Strings are compared as std::string so that a failure prints readable text.
std::string aTextoRecibido(const QString &t) { return t.toStdString(); }

// Bytes of every value, as a PDF or a picture holds them.
QByteArray binarioRecibido(int n, int paso)
{
    // The heading holds a line with a lone dot, which ends a message in SMTP if sent as is. The
    // bytes after it step by paso modulo 256: with 7 they run 0, 7 ... 252, 3. An odd step passes
    // through all 256 values, so n must be at least 256 to cover them.
    QByteArray b = "%PDF-1.4\r\n.\r\n";
    for (int i = 0; i < n; ++i) b.append(char(i * paso % 256));
    return b;
}

class CorreoRecibido : public EntornoEnvio {};

TEST_F(CorreoRecibido, NombresYAsuntosConAcentosLleganSanos)
{
    SumideroSmtp s(SumideroSmtp::Modo::Plano, kUsuarioRecibido, kClaveRecibido);
    ASSERT_TRUE(s.arrancado()) << s.error().toStdString();
    configura(QStringLiteral("eMail_OtroServer"), QStringLiteral("127.0.0.1"));
    configura(QStringLiteral("email_puerto"), QString::number(s.puerto()));

    struct Archivo {
        QString nombre;
        QByteArray datos;
    };
    // The last two fields have defaults, and recibe copies para, so it must be declared after it.
    // Only the first case sets them, because its recipient's domain has accents and travels in its
    // xn-- form.
    struct Caso {
        const char *nombre;
        QString de, asunto, mensaje;
        QList<Archivo> archivos;
        QString respuesta;   // Reply-To as the client shows it
        QString para = QStringLiteral("cliente@correo.com.ar");
        QString recibe = para;   // the recipient as the server and the To header take it
    };
    // Well over 78 characters, so the name cannot fit on one header line and has to be read back
    // whole from several.
    const QString largo = QStringLiteral("Liquidación de comisiones de la sucursal Córdoba — señor Peña, "
                                         "período enero a diciembre del año 2026 (revisión Nº 3).xlsx");
    // Each case strains something different. The first has a body line with a lone dot; the second
    // a sender name with a comma, which must come back quoted, and two addresses whose semicolon
    // becomes a comma; the third an HTML body that declares its own charset.
    const Caso casos[] = {
        {"comprobante con su PDF",
         QStringLiteral("Güemes & Cía. <ventas@teska.com.ar>"),
         kGuemes,
         QStringLiteral("Señores ") + kGuemes + QStringLiteral(":\r\nAdjuntamos la factura.\r\n.\r\nSaludos"),
         {{kGuemes + QStringLiteral(".pdf"), binarioRecibido(5000, 7)}},
         QStringLiteral("\"Güemes & Cía.\" <ventas@teska.com.ar>"),
         QStringLiteral("compras@ñandú.com.ar"),
         QStringLiteral("compras@xn--and-6ma2c.com.ar")},
        {"varios adjuntos y un asunto largo",
         QStringLiteral("Peña, Martín <ventas@teska.com.ar>; cobranzas@teska.com.ar"),
         QStringLiteral("Resumen de cuenta corriente de ") + kGuemes + QStringLiteral(" al 31/12/2026, saldo $ 1.234,56"),
         QStringLiteral("Adjuntamos el resumen, la liquidación y el logo."),
         {{QStringLiteral("Lista de precios año 2026.pdf"), binarioRecibido(3000, 13)},
          {QStringLiteral("logo ñandú.png"), QByteArray("\x89PNG\r\n\x1a\n", 8) + binarioRecibido(2000, 3)},
          {largo, binarioRecibido(700, 11)}},
         QStringLiteral("\"Peña, Martín\" <ventas@teska.com.ar>, cobranzas@teska.com.ar")},
        {"pagina escrita como mensaje",
         QStringLiteral("ventas@teska.com.ar"),
         QStringLiteral("Recibo Nº 0001-00000042"),
         QStringLiteral("<html><head><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-1\"></head>"
                        "<body>Recibimos de Güemes &amp; Cía. la suma de $ 1.234,56</body></html>"),
         {},
         QStringLiteral("ventas@teska.com.ar")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        QStringList rutas;
        // The paths are joined with semicolons for the form's attachment box, so no file name in
        // the cases may contain one.
        for (const Archivo &a : c.archivos) rutas << pagina(a.datos, a.nombre);
        // The sink keeps the messages of earlier cases, so each case counts from here.
        const int antes = int(s.mensajes().size());
        FrmEnviar &f = form();
        f.MostrarAntes = true;
        f.MostrarModeless();
        f.PonTexto(QStringLiteral("De"), c.de);
        f.PonTexto(QStringLiteral("Para"), c.para);
        f.PonTexto(QStringLiteral("Asunto"), c.asunto);
        f.PonTexto(QStringLiteral("Mensaje"), c.mensaje);
        f.txtAttach->setText(rutas.join(u';'));
        f.cmdSend_Click();
        const QList<QJsonObject> m = s.mensajes();
        // Fatal, because without a new message last() would give the previous case's mail.
        ASSERT_EQ(m.size(), antes + 1) << aTextoRecibido(mensajes().join(u'|'));
        const QJsonObject &r = m.last();
        const QString crudo = r[QStringLiteral("crudo")].toString();
        EXPECT_EQ(aTextoRecibido(DefectosCorreo(crudo).join(u'\n')), "") << aTextoRecibido(crudo.left(3000));
        // Every line of it within 78 characters (but a long media type, which has no blank to fold at).
        for (const QString &linea : crudo.split(QStringLiteral("\r\n"))) {
            // "Content-Type: " is 14 characters long, so the search for a blank starts at the
            // value. A workbook's media type makes a line of 79 with nowhere to fold; a line whose
            // value has a blank gets no exemption.
            if (!linea.startsWith(QStringLiteral("Content-Type: ")) || linea.indexOf(u' ', 14) >= 0) {
                EXPECT_LE(linea.size(), 78) << aTextoRecibido(linea);
            }
        }
        // The sender is the account that logged in; what the user typed in "De" travels as
        // Reply-To.
        EXPECT_EQ(aTextoRecibido(r[QStringLiteral("from")].toString()), aTextoRecibido(kUsuarioRecibido));
        EXPECT_EQ(aTextoRecibido(r[QStringLiteral("to")].toString()), aTextoRecibido(c.recibe));
        // The envelope's recipient, apart from the To header checked above: both must carry the
        // encoded domain.
        EXPECT_EQ(r[QStringLiteral("rcpt_tos")].toArray().toVariantList(), QVariantList{c.recibe});
        EXPECT_EQ(aTextoRecibido(r[QStringLiteral("reply_to")].toString()), aTextoRecibido(c.respuesta));
        // The typed subject goes through MotivoDeAsunto before comparing, so the expected value
        // follows that function's changes.
        EXPECT_EQ(aTextoRecibido(r[QStringLiteral("subject")].toString()), aTextoRecibido(MotivoDeAsunto(c.asunto)));
        const QJsonArray adjuntos = r[QStringLiteral("adjuntos")].toArray();
        // Fatal, because the loop pairs attachments and files by position; it also requires them
        // in the order given.
        ASSERT_EQ(adjuntos.size(), c.archivos.size());
        for (qsizetype i = 0; i < c.archivos.size(); ++i) {
            EXPECT_EQ(aTextoRecibido(adjuntos[i][QStringLiteral("nombre")].toString()), aTextoRecibido(c.archivos[i].nombre));
            EXPECT_EQ(QByteArray::fromBase64(adjuntos[i][QStringLiteral("datos")].toString().toLatin1()),
                      c.archivos[i].datos)
                << aTextoRecibido(c.archivos[i].nombre);
        }
    }
}

} // namespace
