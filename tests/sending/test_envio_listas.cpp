// What a send hands to the server, read back from an SMTP sink on this
// machine (aiosmtpd): a ";" list with one bad member sends nothing and names
// it; the log holds what the server received; attachments are regular files
// within the limit, read as the message goes; a long recipient list is never
// cut; a long subject is folded and delivered; a viewer's page goes as one
// document with its text; the contact boxes show their placeholders whole; a
// full database says so in words.

#include "platform/basedatos.h"
#include "sending/componente_correo.h"
#include "sending/cuenta_correo.h"
#include "sending/entorno_envio.h"
#include "sending/lectura_pagina.h"
#include "support/sumidero_smtp.h"

#include <QDir>
#include <QJsonArray>
#include <QLineEdit>
#include <QSqlQuery>
#include <QStyle>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

const QString kUsuarioListas = QStringLiteral("admin@teska.com.ar");   // ADMIN's address (its row)
const QString kClaveListas = QStringLiteral("envios-demo");            // the company's password (settings)

std::string aTexto(const QString &t) { return t.toStdString(); }

class EnvioListas : public EntornoEnvio {
protected:
    void SetUp() override
    {
        EntornoEnvio::SetUp();
        if (HasFatalFailure()) return;
        sumidero = std::make_unique<SumideroSmtp>(SumideroSmtp::Modo::Plano, kUsuarioListas, kClaveListas);
        ASSERT_TRUE(sumidero->arrancado()) << aTexto(sumidero->error());
        configura(QStringLiteral("eMail_OtroServer"), QStringLiteral("127.0.0.1"));
        configura(QStringLiteral("email_puerto"), QString::number(sumidero->puerto()));
    }
    // The form as an operator leaves it before F2.
    FrmEnviar &escribe(const QString &para, const QString &adjuntos = {}, const QString &mensaje = QStringLiteral("Texto"))
    {
        FrmEnviar &f = form();
        f.MostrarAntes = true;
        f.MostrarModeless();
        f.PonTexto(QStringLiteral("De"), QStringLiteral("ventas@teska.com.ar"));
        f.PonTexto(QStringLiteral("Para"), para);
        f.PonTexto(QStringLiteral("Asunto"), QStringLiteral("Aviso"));
        f.PonTexto(QStringLiteral("Mensaje"), mensaje);
        f.txtAttach->setText(adjuntos);
        return f;
    }
    // A file of the test's folder with `n` bytes that tell their positions apart.
    QString archivo(const QString &nombre, qint64 n)
    {
        QByteArray b(n, '\0');
        for (qint64 i = 0; i < n; ++i) b[i] = char((i * 31 + i / 256) % 251);
        return pagina(b, nombre);
    }
    static QByteArray datos(const QJsonObject &adjunto)
    {
        return QByteArray::fromBase64(adjunto.value(u"datos").toString().toLatin1());
    }
    static QByteArray contenido(const QString &ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<SumideroSmtp> sumidero;
};

} // namespace

// One bad member of a list: the operator is told which and why, nothing
// reaches the server, no row claims a send.
TEST_F(EnvioListas, UnMiembroMaloNoEnviaNadaYLoNombra)
{
    const QString a = archivo(QStringLiteral("a.pdf"), 500);
    const QString fifo = dir.filePath(QStringLiteral("tuberia"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString grande = dir.filePath(QStringLiteral("grande.bin"));
    {
        QFile g(grande);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        ASSERT_TRUE(g.resize(3 * 1024 * 1024 + 1));
    }
    const QString mitad = archivo(QStringLiteral("mitad.bin"), 600 * 1024);
    const QString otraMitad = archivo(QStringLiteral("otra_mitad.bin"), 600 * 1024);
    const QString bien = QStringLiteral("uno@correo.com.ar;tres@correo.com.ar");
    const QString destinatarios = QStringLiteral("No se ha podido agregar los destinatarios el correo");
    const QString adjuntar = QStringLiteral("No se ha podido Adjuntar al correo");
    struct Caso {
        const char *nombre;
        QString para, adjuntos, limiteMb;
        QString inicio, miembro;   // the box starts with the first and names the second
        bool abierto;              // the form stays for the operator to mend the list
    };
    const Caso casos[] = {
        {"destinatario malo", QStringLiteral("uno@correo.com.ar; mal dir ;tres@correo.com.ar"), a, {}, destinatarios,
         QStringLiteral("\"mal dir\""), true},
        {"destinatario sin dominio", QStringLiteral("uno@correo.com.ar;taller@"), a, {}, destinatarios,
         QStringLiteral("\"taller@\""), true},
        {"adjunto que falta", bien, a + QStringLiteral(";/no/existe.pdf"), {}, adjuntar,
         QStringLiteral("No se encuentra el archivo /no/existe.pdf"), false},
        {"una tuberia", bien, a + u';' + fifo, {}, adjuntar, fifo + QStringLiteral(" no es un archivo comun"), false},
        {"un dispositivo", bien, a + QStringLiteral(";/dev/zero"), {}, adjuntar,
         QStringLiteral("/dev/zero no es un archivo comun"), false},
        {"una carpeta", bien, a + u';' + dir.path(), {}, adjuntar, dir.path() + QStringLiteral(" no es un archivo comun"),
         false},
        {"un adjunto solo y demasiado grande", bien, grande, QStringLiteral("2"), adjuntar,
         QStringLiteral("El archivo %1 pesa 3 MB: los adjuntos pueden pesar hasta 2 MB (EMAIL_ADJUNTOS_MAXIMO_MB)")
             .arg(grande),
         false},
        {"entre todos demasiado", bien, mitad + u';' + otraMitad, QStringLiteral("1"), adjuntar,
         QStringLiteral("Con el archivo %1").arg(otraMitad), false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        FrmEnviar::Descarta();
        cajas.llamadas.clear();
        configura(kClaveLimiteAdjuntos, c.limiteMb);
        FrmEnviar &f = escribe(c.para, c.adjuntos);
        const int filas = filasLog();
        // A pipe or a device is refused without being opened: the call returns.
        f.cmdSend_Click();
        ASSERT_EQ(cajas.llamadas.size(), 1) << aTexto(mensajes().join(u'|'));
        EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral("Aviso al operador"));
        EXPECT_EQ(cajas.llamadas[0].estilo, EstiloCaja::Critico);
        EXPECT_TRUE(cajas.llamadas[0].mensaje.startsWith(c.inicio)) << aTexto(cajas.llamadas[0].mensaje);
        EXPECT_TRUE(cajas.llamadas[0].mensaje.contains(c.miembro)) << aTexto(cajas.llamadas[0].mensaje);
        EXPECT_EQ(filasLog(), filas);
        EXPECT_EQ(f.Cargado(), c.abierto);
        EXPECT_TRUE(confirmaciones.isEmpty());
        EXPECT_FALSE(f.Enviando());
    }
    EXPECT_TRUE(sumidero->mensajes().isEmpty());

    // Mended, the same list goes whole.
    FrmEnviar::Descarta();
    cajas.llamadas.clear();
    configura(kClaveLimiteAdjuntos, QString());
    escribe(bien, a + u';' + mitad).cmdSend_Click();
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << aTexto(mensajes().join(u'|'));
    ASSERT_EQ(sumidero->mensajes().size(), 1);
    EXPECT_EQ(sumidero->mensajes()[0][QStringLiteral("rcpt_tos")].toArray().toVariantList(),
              (QVariantList{"uno@correo.com.ar", "tres@correo.com.ar"}));
    EXPECT_EQ(sumidero->mensajes()[0][QStringLiteral("adjuntos")].toArray().size(), 2);
}

// The log row holds what the server was handed: the recipients and the files.
TEST_F(EnvioListas, ElRegistroGuardaLoQueRecibioElServidor)
{
    const QString a = archivo(QStringLiteral("a.pdf"), 700);
    const QString b = archivo(QStringLiteral("b.bin"), 64 * 1024 + 5);
    FrmEnviar &f = escribe(QStringLiteral(" uno@correo.com.ar ;dos@correo.com.ar;"), QStringLiteral(" ") + a + QStringLiteral(" ; ") + b + u';');
    f.cmdSend_Click();
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << aTexto(mensajes().join(u'|'));
    ASSERT_EQ(sumidero->mensajes().size(), 1);
    const QJsonObject m = sumidero->mensajes()[0];
    EXPECT_EQ(m[QStringLiteral("rcpt_tos")].toArray().toVariantList(), (QVariantList{"uno@correo.com.ar", "dos@correo.com.ar"}));
    EXPECT_EQ(m[QStringLiteral("to")].toString(), QStringLiteral("uno@correo.com.ar, dos@correo.com.ar"));
    const QJsonArray adjuntos = m[QStringLiteral("adjuntos")].toArray();
    ASSERT_EQ(adjuntos.size(), 2);
    EXPECT_EQ(datos(adjuntos[0].toObject()), contenido(a));
    EXPECT_EQ(datos(adjuntos[1].toObject()), contenido(b));
    const QVariantMap r = ultimaFila();
    EXPECT_EQ(r.value(QStringLiteral("status")).toString(), QStringLiteral("OK"));
    EXPECT_EQ(r.value(QStringLiteral("Para")).toString(), QStringLiteral("uno@correo.com.ar;dos@correo.com.ar"));
    EXPECT_EQ(r.value(QStringLiteral("Adjunto")).toString(), a + u';' + b);

    // Picked in the lookup: the row names the addresses, not "Seleccion Multiple".
    FrmEnviar &g = escribe(QString());
    // Three plain addresses of the book (the list the first send stored as
    // one contact would be refused, as any bad member is).
    eleccionVarios = [](ModeloConsulta &filas, const QString &campo) {
        QList<int> r;
        const int c = filas.columna(campo);
        for (int i = 0; i < filas.rowCount() && r.size() < 3; ++i)
            if (DireccionValida(filas.texto(i, c))) r << i;
        return r;
    };
    g.CmdConsultar_Click();
    ASSERT_EQ(g.Texto(QStringLiteral("Para")), kSeleccionMultiple);
    const QStringList elegidos = Contexto().sesion.gDestinatariosSeleccionados.mid(1);
    g.cmdSend_Click();
    ASSERT_EQ(sumidero->mensajes().size(), 2) << aTexto(mensajes().join(u'|')) << aTexto(elegidos.join(u'|'));
    EXPECT_EQ(ultimaFila().value(QStringLiteral("Para")).toString(), elegidos.join(u';'));
    EXPECT_EQ(ultimaFila().value(QStringLiteral("Adjunto")).toString(), QString());
}

// A large attachment is read and encoded as the message goes (never whole in
// memory) and arrives byte for byte.
TEST_F(EnvioListas, UnAdjuntoGrandeLlegaByteAByte)
{
    const QString grande = archivo(QStringLiteral("grande.bin"), 5 * 1024 * 1024 + 17);
    escribe(QStringLiteral("cliente@correo.com.ar"), grande).cmdSend_Click();
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << aTexto(mensajes().join(u'|'));
    ASSERT_EQ(sumidero->mensajes().size(), 1);
    const QJsonArray adjuntos = sumidero->mensajes()[0][QStringLiteral("adjuntos")].toArray();
    ASSERT_EQ(adjuntos.size(), 1);
    EXPECT_EQ(adjuntos[0].toObject().value(u"nombre").toString(), QStringLiteral("grande.bin"));
    EXPECT_TRUE(datos(adjuntos[0].toObject()) == contenido(grande));
}

// A 1,200-character subject: folded in lines the server takes, unfolded
// into the same text; with a word too long for a line, as encoded words.
TEST_F(EnvioListas, UnAsuntoLargoSePliegaYLlega)
{
    QString palabras;
    while (palabras.size() < 1200) palabras += QStringLiteral("Resumen de cuenta corriente ");
    palabras = palabras.left(1200).trimmed();
    const QString palabraLarga = QString(1200, u'x');
    const QString acentos = QString(400, u'ñ') + u' ' + QString(399, u'á') + u' ' + QString(399, u'e');
    int n = 0;
    for (const QString &asunto : {palabras, palabraLarga, acentos}) {
        ComponenteCorreo c;
        int puerto = sumidero->puerto();
        ASSERT_TRUE(c.Conectar(QStringLiteral("127.0.0.1"), kUsuarioListas, kClaveListas, puerto)) << aTexto(c.UltimoError());
        ASSERT_TRUE(c.Crear());
        c.Remitente = kUsuarioListas;
        ASSERT_TRUE(c.AgregarDestinatario(QStringLiteral("cliente@correo.com.ar")));
        c.Motivo = asunto;
        c.MensajeTexto = QStringLiteral("Texto");
        ASSERT_TRUE(c.Enviar()) << aTexto(c.UltimoError());
        ++n;
        ASSERT_EQ(sumidero->mensajes().size(), n);
        const QJsonObject m = sumidero->mensajes().last();
        EXPECT_EQ(m[QStringLiteral("subject")].toString(), asunto);
        const QString crudo = m[QStringLiteral("crudo")].toString();
        const QString encabezados = crudo.left(crudo.indexOf(QStringLiteral("\r\n\r\n")));
        for (const QString &linea : encabezados.split(QStringLiteral("\r\n"))) EXPECT_LE(linea.size(), 78) << aTexto(linea);
    }
}

// An opener's long list of recipients stays whole in the field; typing is
// held to 150 characters.
TEST_F(EnvioListas, ElDestinatarioNoCortaUnaListaLarga)
{
    QStringList siete;
    for (int i = 1; i <= 7; ++i) siete << QStringLiteral("administracion.sucursal%1@taller-del-cliente.com.ar").arg(i);
    const QString lista = siete.join(u';');
    ASSERT_GT(lista.size(), 300);
    FrmEnviar &f = escribe(lista);
    EXPECT_EQ(f.Texto(QStringLiteral("Para")), lista);
    auto *para = qobject_cast<QLineEdit *>(f.Campo(QStringLiteral("Para")));
    ASSERT_NE(para, nullptr);
    // It can be shortened, not lengthened.
    para->setFocus();
    para->end(false);
    tecla(para, Qt::Key_Backspace);
    EXPECT_EQ(para->text(), lista.chopped(1));
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(para, &x);
    EXPECT_EQ(para->text(), lista.chopped(1));
    // Typed from empty: 150 characters at most.
    para->clear();
    for (int i = 0; i < 160; ++i) QCoreApplication::sendEvent(para, &x);
    EXPECT_EQ(para->text(), QString(150, u'x'));

    // Sent whole, logged whole.
    f.PonTexto(QStringLiteral("Para"), lista);
    f.cmdSend_Click();
    ASSERT_EQ(sumidero->mensajes().size(), 1) << aTexto(mensajes().join(u'|'));
    const QVariantList recibidos = sumidero->mensajes()[0][QStringLiteral("rcpt_tos")].toArray().toVariantList();
    EXPECT_EQ(recibidos, QVariantList(siete.begin(), siete.end()));
    EXPECT_EQ(ultimaFila().value(QStringLiteral("Para")).toString(), lista);
}

// From a viewer: the box shows what the page reads; the mail carries the
// page as one document and that text; a message the operator rewrote goes
// as typed. Only what the user wrote becomes the default body.
TEST_F(EnvioListas, LaPaginaDeUnVisorVaComoUnDocumentoConSuTexto)
{
    const QString ruta = pagina("<HTML><HEAD><TITLE>Comprobante</TITLE></HEAD>\r\n<BODY><TABLE>\r\n"
                                "<TR><TD>Factura</TD><TD>0001-00000042</TD></TR>\r\n<TR><TD>Total</TD><TD>1.234,56</TD></TR>"
                                "\r\n</TABLE></BODY></HTML>\r\n");
    const QString cuerpo = CuerpoGuardado(QStringLiteral("ADMIN"), QStringLiteral("V_TESKA"));
    ASSERT_FALSE(cuerpo.isEmpty());
    FrmEnviar &f = form();
    f.EnviarMail_Especial(QString(), ruta);
    const QString texto = f.Texto(QStringLiteral("Mensaje"));
    EXPECT_FALSE(texto.contains(u'<')) << aTexto(texto);
    EXPECT_TRUE(texto.contains(QStringLiteral("0001-00000042")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1.234,56")));
    EXPECT_EQ(texto, TextoDePagina(LeePaginaUnida(ruta)));
    f.PonTexto(QStringLiteral("Para"), QStringLiteral("cliente@correo.com.ar"));
    f.PonTexto(QStringLiteral("Asunto"), QStringLiteral("Comprobante"));
    f.cmdSend_Click();
    ASSERT_EQ(sumidero->mensajes().size(), 1) << aTexto(mensajes().join(u'|'));
    QJsonObject m = sumidero->mensajes()[0];
    const QString html = m[QStringLiteral("html")].toString();
    EXPECT_EQ(html, LeePaginaUnida(ruta));
    EXPECT_EQ(html.count(QStringLiteral("<HTML"), Qt::CaseInsensitive), 1);
    EXPECT_EQ(m[QStringLiteral("texto")].toString(), texto);
    // A page is not the user's default body: the next message does not open with it.
    EXPECT_EQ(CuerpoGuardado(QStringLiteral("ADMIN"), QStringLiteral("V_TESKA")), cuerpo);

    // Rewritten by the operator: a typed message.
    f.EnviarMail_Especial(QString(), ruta);
    f.PonTexto(QStringLiteral("Para"), QStringLiteral("cliente@correo.com.ar"));
    f.PonTexto(QStringLiteral("Asunto"), QStringLiteral("Comprobante"));
    f.PonTexto(QStringLiteral("Mensaje"), QStringLiteral("Le adjunto el comprobante."));
    f.cmdSend_Click();
    ASSERT_EQ(sumidero->mensajes().size(), 2);
    m = sumidero->mensajes()[1];
    EXPECT_EQ(m[QStringLiteral("texto")].toString(), QStringLiteral("Le adjunto el comprobante."));
    EXPECT_EQ(m[QStringLiteral("html")].toString(), QStringLiteral("<HTML><BODY>Le adjunto el comprobante.</BODY></HTML>"));
    EXPECT_EQ(CuerpoGuardado(QStringLiteral("ADMIN"), QStringLiteral("V_TESKA")), QStringLiteral("Le adjunto el comprobante."));

    // From the main window (the page previewed, its HTML in the hidden box): not stored either.
    const QString estilo = pagina("body {}", QStringLiteral("Style_VedeROZO.css"));
    f.EnviarPaginaPrincipal(ruta, kUsuarioListas, QStringLiteral("cliente@correo.com.ar"), LeePaginaUnida(ruta),
                            ruta + u';' + estilo);
    f.PonTexto(QStringLiteral("Asunto"), QStringLiteral("Comprobante"));
    f.cmdSend_Click();
    ASSERT_EQ(sumidero->mensajes().size(), 3) << aTexto(mensajes().join(u'|'));
    EXPECT_EQ(CuerpoGuardado(QStringLiteral("ADMIN"), QStringLiteral("V_TESKA")), QStringLiteral("Le adjunto el comprobante."));
    f.Carga();
    EXPECT_EQ(f.Texto(QStringLiteral("Mensaje")), QStringLiteral("Le adjunto el comprobante."));
}

// The contact boxes are wide enough for their placeholders, in the form's
// font, and stay beside the recipient inside their frame.
TEST_F(EnvioListas, LasCajasDeContactoMuestranSuTextoEntero)
{
    FrmEnviar &f = form();
    f.Carga();
    QWidget *para = f.Campo(QStringLiteral("Para"));
    int izquierda = para->geometry().right();
    for (QLineEdit *c : {f.TxtNombre, f.TxtCargo, f.TxtTelefono}) {
        const int marco = c->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, c);
        const int texto = c->fontMetrics().horizontalAdvance(c->placeholderText());
        EXPECT_GE(c->width() - 2 * marco - 4, texto) << aTexto(c->placeholderText());
        EXPECT_GT(c->x(), izquierda) << aTexto(c->placeholderText());
        EXPECT_EQ(c->y(), para->y());
        izquierda = c->geometry().right();
    }
    EXPECT_LE(izquierda, f.fraDatos->width());
    EXPECT_GE(para->width(), 100);
}

// A log row that finds the database full: the box says so in words, with
// the number of that error (not the engine's code of another error).
TEST_F(EnvioListas, LaBaseLlenaLoDiceConSuNombre)
{
    FrmEnviar &f = escribe(QStringLiteral("cliente@correo.com.ar"), {}, QString(200000, u'a'));
    QSqlQuery q(ctx.gBase().conexion().db());
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA page_count")) && q.next());
    const int paginas = q.value(0).toInt();
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(paginas)));
    const int filas = filasLog();
    f.RegistrarEnvio(false, QString(), QString(), false);
    EXPECT_EQ(filasLog(), filas);
    ASSERT_EQ(cajas.llamadas.size(), 1);
    const QString m = cajas.llamadas[0].mensaje;
    EXPECT_TRUE(m.contains(QStringLiteral("No queda espacio para la base de datos"))) << aTexto(m);
    EXPECT_FALSE(m.contains(QStringLiteral("database or disk is full"))) << aTexto(m);
    EXPECT_FALSE(m.contains(QStringLiteral("13 :"))) << aTexto(m);
    EXPECT_FALSE(ctx.gBase().EjecutaSQL(QStringLiteral("INSERT INTO V_MA_EMAILMOV (mensaje) VALUES (?)"), {QString(200000, u'b')}));
    ASSERT_GT(ctx.gBase().Errors().Count(), 0);
    EXPECT_EQ(ctx.gBase().Errors().Item(0).NativeError, ErrorNativo::SinEspacio);
    ctx.gBase().Errors().Clear();
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA max_page_count = 1073741823")));
}
