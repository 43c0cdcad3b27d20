// Documents sent as links, end to end on the demo database: an FTP server
// (pyftpdlib) and an HTTPS server (python3, with a certificate the test
// makes) serving the same folder, both on this machine. The upload's copy,
// folder and link; a server that does not serve the copy; the mail's page as
// a link and its fallback; the form post; the budget link; the WhatsApp
// mode's uploads, text and send; pictures pasted and searched; the viewer.

#include "core/configuracion.h"
#include "core/consultas.h"
#include "platform/basedatos.h"
#include "sending/documento_web.h"
#include "sending/entorno_documentos.h"
#include "sending/entorno_envio.h"
#include "sending/frm_img_new.h"
#include "sending/imagenes_envio.h"
#include "sending/transferencia_ftp.h"
#include "support/servidor_ftp_prueba.h"
#include "support/servidor_https_prueba.h"
#include "support/sumidero_smtp.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFocusEvent>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTcpServer>
#include <QUrl>

using namespace documentos_prueba;

namespace {

// Adds nothing to EntornoDocumentos; it gives these tests their suite name. The tests read what
// the environment records: the message boxes in cajas.llamadas, the count of transfers in
// transferencias, the opened links in enlaces and the viewer calls in visores. These records grow
// during a test, so an expected size includes what earlier steps left, unless the test clears the
// list.
class DocumentosWeb : public EntornoDocumentos {};

} // namespace

TEST_F(DocumentosWeb, SubidaConSuLink)
{
    const QString pdf = pagina("%PDF-1.4 factura", QStringLiteral("factura.pdf"));
    FrmEnviar &f = form();
    // The name, the extension and mantener go in and come back changed: an empty name returns as
    // DOCUMENTO_TMP and ".pdf" loses its dot. That is why the second upload of this test sets all
    // three again.
    QString nombre, ext = QStringLiteral(".pdf");
    bool mantener = false;
    // The upload stamps the copy's name with the server's clock at some moment between these two
    // readings. A tick of the clock during the call would make a single expected name fail, so the
    // stamp of either reading is accepted.
    const QDateTime antes = FechaServidor();
    EXPECT_EQ(f.uploadAdjuntoWeb(pdf, nombre, ext, mantener, false, false), QString());
    const QDateTime despues = FechaServidor();
    EXPECT_EQ(nombre, QStringLiteral("DOCUMENTO_TMP"));
    EXPECT_EQ(ext, QStringLiteral("pdf"));
    // Named by the server's clock, in the month's folder, served over HTTPS.
    const QString copia = subido(anioMes(), QStringLiteral("DOCUMENTO_TMP_\\d+\\.pdf"));
    // The real name found here builds the expected link, the FTP path and the HTTPS request below,
    // so the test stops if there is none and prints the FTP commands that did arrive.
    ASSERT_FALSE(copia.isEmpty()) << ftp_->comandos().join(u'|').toStdString();
    EXPECT_TRUE(copia == QStringLiteral("DOCUMENTO_TMP_") + sello(antes) + QStringLiteral(".pdf") ||
                copia == QStringLiteral("DOCUMENTO_TMP_") + sello(despues) + QStringLiteral(".pdf"))
        << copia.toStdString();
    EXPECT_EQ(f.LinkAdjunto(), link(anioMes(), copia));
    EXPECT_EQ(ftp_->contenido(QStringLiteral("Clientes/") + kCodigo + u'/' + anioMes() + u'/' + copia), "%PDF-1.4 factura");
    // The HEAD request shows that the link was tried on the web server before it was given out. It
    // finds the copy because both servers share one folder.
    EXPECT_TRUE(web_->pedidos().contains(QStringLiteral("HEAD /Clientes/") + kCodigo + u'/' + anioMes() + u'/' + copia));
    // The copy is gone; the list file stays with the copy's name, in the user's folder.
    const QString local = CarpetaDocumentosWeb();
    EXPECT_TRUE(local.startsWith(dir.filePath(QStringLiteral("usuario"))));
    EXPECT_FALSE(QFileInfo::exists(local + copia));
    QFile lista(local + QStringLiteral("ComandosI.txt"));
    ASSERT_TRUE(lista.open(QIODevice::ReadOnly));
    // One line per list: the remote name closed with CR LF, compared as UTF-8 bytes.
    EXPECT_EQ(lista.readAll(), (copia + kCrLf).toUtf8());
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << mensajes().join(u'|').toStdString();

    // A budget keeps its folder; a contract its name.
    nombre = QStringLiteral("CONTRATO_1");
    ext = QStringLiteral("pdf");
    mantener = false;
    f.uploadAdjuntoWeb(pdf, nombre, ext, mantener, true, true);
    // mantener went in false and the call itself turns it on when both flags are true. The name
    // then arrives without a stamp, and CONTRATOS takes the place of the month's folder in the
    // path and in the link.
    EXPECT_TRUE(mantener);
    EXPECT_EQ(f.LinkAdjunto(), QStringLiteral("https://") + web_->host() + QStringLiteral("/Clientes/") + kCodigo +
                                   QStringLiteral("/CONTRATOS/CONTRATO_1.pdf"));
    EXPECT_TRUE(ftp_->existe(QStringLiteral("Clientes/") + kCodigo + QStringLiteral("/CONTRATOS/CONTRATO_1.pdf")));
}

// A page keeps its own name on the server, blanks and accents included: it
// arrives so, and its link (checked over HTTPS, and the one the customer
// clicks) carries that name percent-encoded.
TEST_F(DocumentosWeb, UnNombreConBlancosYAcentosTieneUnLinkQueAndaYLlega)
{
    const QString nombrePagina = QStringLiteral("Resumen Güemes & Cía. año.html");
    const QString ruta = pagina("<HTML><BODY>Resumen</BODY></HTML>", nombrePagina);
    FrmEnviar &f = form();
    // The name passed in, "resumen", appears neither in the link nor on the server: for this page
    // the file's own name is used.
    QString nombre = QStringLiteral("resumen"), ext = QStringLiteral("html");
    bool mantener = true;
    f.uploadAdjuntoWeb(ruta, nombre, ext, mantener, false, false);
    // The encoding works on UTF-8 bytes: a blank becomes %20, "ü" the two bytes %C3%BC, "&" %26,
    // "í" %C3%AD and "ñ" %C3%B1, while the full stops stay. The FTP side must hold the plain name,
    // or the decoded link would point to nothing.
    EXPECT_EQ(f.LinkAdjunto(), QStringLiteral("https://") + web_->host() + QStringLiteral("/Clientes/") + kCodigo + u'/' +
                                   anioMes() + QStringLiteral("/Resumen%20G%C3%BCemes%20%26%20C%C3%ADa.%20a%C3%B1o.html"));
    EXPECT_EQ(ftp_->contenido(QStringLiteral("Clientes/") + kCodigo + u'/' + anioMes() + u'/' + nombrePagina),
              "<HTML><BODY>Resumen</BODY></HTML>");
}

TEST_F(DocumentosWeb, ServidoDesdeOtroLadoYElCorreo)
{
    // The web host serves another folder: the copy is uploaded but not found.
    ServidorHttpsPrueba otro(*certificado_);
    ASSERT_TRUE(otro.arrancado()) << otro.error().toStdString();
    configura(QStringLiteral("DOC_WEB_SERVIDOR"), otro.host());
    FrmEnviar &f = form();
    const QString pdf = pagina("%PDF", QStringLiteral("f.pdf"));
    QString nombre = QStringLiteral("FC0001"), ext = QStringLiteral("PDF");
    bool mantener = true;
    f.uploadAdjuntoWeb(pdf, nombre, ext, mantener, false, false);
    // A failure comes back in the place of the link, as text that starts with "**". Code that puts
    // LinkAdjunto into a message has to tell the two apart first, which the mail below checks.
    EXPECT_EQ(f.LinkAdjunto(), QStringLiteral("** Error al subir el archivo FC0001.PDF"));
    EXPECT_TRUE(ftp_->existe(QStringLiteral("Clientes/") + kCodigo + u'/' + anioMes() + QStringLiteral("/FC0001.PDF")));
    // The local copy is removed after a failed check as well as after a good one.
    EXPECT_FALSE(QFileInfo::exists(CarpetaDocumentosWeb() + QStringLiteral("FC0001.PDF")));

    // A page mailed through an "Otro" account: the operator is told, and the
    // message goes as a typed one with its attachments (never the error's text).
    SumideroSmtp s(SumideroSmtp::Modo::Plano, QStringLiteral("admin@teska.com.ar"), QStringLiteral("envios-demo"));
    ASSERT_TRUE(s.arrancado()) << s.error().toStdString();
    // The port is the one the running sink took, so the account's settings are written after the
    // sink has started and before the page is prepared for sending.
    configura(QStringLiteral("eMail_OtroServer"), QStringLiteral("127.0.0.1"));
    configura(QStringLiteral("email_puerto"), QString::number(s.puerto()));
    const QString ruta = pagina("<HTML><BODY>Saldo</BODY></HTML>", QStringLiteral("pagina.htm"));
    const QString estilo = pagina("body {}", QStringLiteral("Style_VedeROZO.css"));
    // The last argument is the list of attachments joined with ";", the page first and its style
    // sheet second. This is where the two attachments counted below come from.
    f.EnviarPaginaPrincipal(ruta, QStringLiteral("admin@teska.com.ar"), QStringLiteral("cliente@correo.com.ar"),
                            LeePaginaUnida(ruta), ruta + u';' + estilo);
    f.PonTexto(QStringLiteral("Asunto"), QStringLiteral("Resumen"));
    f.cmdSend_Click();
    ASSERT_EQ(s.mensajes().size(), 1) << mensajes().join(u'|').toStdString();
    const QJsonObject c = s.mensajes()[0];
    EXPECT_FALSE(c[QStringLiteral("html")].toString().contains(QStringLiteral("Error al subir")));
    EXPECT_TRUE(c[QStringLiteral("html")].toString().contains(QStringLiteral("Saldo")));
    EXPECT_EQ(c[QStringLiteral("adjuntos")].toArray().size(), 2);
    // The failed upload before this one added no box, so the single box here belongs to the mailed
    // page. It names the copy, which begins with the day's date and not with "pagina".
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(cajas.llamadas[0].mensaje.startsWith(QStringLiteral("No se pudo publicar la pagina en el servidor de "
                                                                    "documentos (") +
                                                     QDate::currentDate().toString(QStringLiteral("yyyyMMdd_"))))
        << cajas.llamadas[0].mensaje.toStdString();

    // Served where it is uploaded: the mail carries the page's link.
    configura(QStringLiteral("DOC_WEB_SERVIDOR"), web_->host());
    f.EnviarPaginaPrincipal(ruta, QStringLiteral("admin@teska.com.ar"), QStringLiteral("cliente@correo.com.ar"),
                            LeePaginaUnida(ruta), ruta + u';' + estilo);
    f.PonTexto(QStringLiteral("Asunto"), QStringLiteral("Resumen"));
    f.cmdSend_Click();
    // The sink keeps the earlier message, so the second mail is at index 1.
    ASSERT_EQ(s.mensajes().size(), 2);
    const QString cuerpo = s.mensajes()[1][QStringLiteral("html")].toString();
    // With an empty name, link() gives the address as far as the folder. What follows this prefix
    // in the body is therefore the page's name on the server, and the FTP check below cuts it out
    // with mid().
    const QString prefijo = QStringLiteral("Adjunto link con la informacion: ") + link(anioMes(), QString());
    ASSERT_TRUE(cuerpo.startsWith(prefijo)) << cuerpo.toStdString();
    EXPECT_TRUE(cuerpo.endsWith(QStringLiteral(".htm")));
    // The body is a plain sentence with a link and has no tags, so the HTML part and the text part
    // of the mail are the same.
    EXPECT_EQ(s.mensajes()[1][QStringLiteral("texto")].toString(), cuerpo);
    EXPECT_TRUE(ftp_->existe(QStringLiteral("Clientes/") + kCodigo + u'/' + anioMes() + u'/' + cuerpo.mid(prefijo.size())));
    // The style sheet goes up beside the page under its own name, while the page itself is
    // renamed.
    EXPECT_TRUE(ftp_->existe(QStringLiteral("Clientes/") + kCodigo + u'/' + anioMes() + QStringLiteral("/Style_VedeROZO.css")));
}

TEST_F(DocumentosWeb, SinCodigoOSinServidor)
{
    FrmEnviar &f = form();
    const QString pdf = pagina("%PDF", QStringLiteral("f.pdf"));
    QString nombre, ext = QStringLiteral("pdf");
    bool mantener = false;
    configura(QStringLiteral("DOC_FTP_SERVIDOR"), QString());
    f.uploadAdjuntoWeb(pdf, nombre, ext, mantener, false, false);
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(cajas.llamadas[0].mensaje.startsWith(QStringLiteral("No esta configurado el servidor de documentos")));
    // A refusal for lack of settings leaves the link empty, unlike a failed upload, which leaves
    // the "**" text. Nothing was transferred and no copy stays in the local folder.
    EXPECT_EQ(f.LinkAdjunto(), QString());
    EXPECT_EQ(transferencias, 0);
    EXPECT_TRUE(QDir(CarpetaDocumentosWeb()).entryList(QDir::Files).isEmpty());

    // The server setting is still empty here, yet the box is now about the customer code: the code
    // is checked before the server.
    ASSERT_TRUE(GrabaCfgQx(QStringLiteral("FTP_CODIGOCTA"), QString()));
    f.uploadAdjuntoWeb(pdf, nombre, ext, mantener, false, false);
    ASSERT_EQ(cajas.llamadas.size(), 2);
    EXPECT_EQ(cajas.llamadas[1].mensaje,
              QStringLiteral("Debe configurar el codigo de cliente!\r\nComuniquese con Orva Net Plus."));
    // Silent: no box.
    f.pSilencioso = true;
    f.uploadAdjuntoWeb(pdf, nombre, ext, mantener, false, false);
    EXPECT_EQ(cajas.llamadas.size(), 2);
}

TEST_F(DocumentosWeb, SubidaPorFormulario)
{
    const QString archivo = pagina("datos del archivo", QStringLiteral("informe.txt"));
    const QString url = QStringLiteral("https://") + web_->host() + QStringLiteral("/subir");
    // The last argument is the certificate to trust. The test made its own, which the system does
    // not know, so the same call with an empty certificate fails further down.
    EXPECT_TRUE(SubirArchivoHTTPS(url, archivo, QStringLiteral("Clientes/1/anio 1"), certificado_->certificado));
    EXPECT_EQ(ftp_->contenido(QStringLiteral("Clientes/1/anio 1/informe.txt")), "datos del archivo");
    // The destination travels in the query with form encoding: "/" becomes %2F and a blank becomes
    // "+", not the %20 used in the links.
    EXPECT_EQ(web_->pedidos().last(), QStringLiteral("POST /subir?ruta_destino=Clientes%2F1%2Fanio+1"));
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    // Refused by the server, a missing file, a certificate not trusted.
    EXPECT_FALSE(SubirArchivoHTTPS(url, archivo, QStringLiteral("../fuera"), certificado_->certificado));
    EXPECT_FALSE(SubirArchivoHTTPS(url, dir.filePath(QStringLiteral("no.txt")), QString(), certificado_->certificado));
    EXPECT_FALSE(SubirArchivoHTTPS(url, archivo, QStringLiteral("x"), QString()));
    // Each of the three refusals returns false and shows one box, so the indexes follow the order
    // of the calls. The last text is compared by its beginning alone, since the rest comes from
    // the failed connection.
    ASSERT_EQ(cajas.llamadas.size(), 3);
    EXPECT_EQ(cajas.llamadas[0].mensaje, QStringLiteral("Error en la subida: 400 - Pedido incorrecto"));
    EXPECT_EQ(cajas.llamadas[1].mensaje, QStringLiteral("Error: El archivo especificado no existe: ") +
                                             dir.filePath(QStringLiteral("no.txt")));
    EXPECT_TRUE(cajas.llamadas[2].mensaje.startsWith(QStringLiteral("Se produjo un error: ")));
    EXPECT_FALSE(ExisteArchivoHTTPS(url + QStringLiteral("/nada.pdf"), certificado_->certificado));
}

TEST_F(DocumentosWeb, FormularioConNombresYDestinosDeAfuera)
{
    // The server reads the form strictly (one part, the field "archivo"): a
    // quote or a line break of the file name stays inside the name, the name
    // and the destination arrive in UTF-8, and the data as it was.
    const QString url = QStringLiteral("https://") + web_->host() + QStringLiteral("/subir");
    // The content imitates the end of a form part: line breaks, dashes like a boundary and a
    // header of its own. The upload has to choose a boundary that does not occur in the data and
    // send the bytes untouched, or the server would cut the file here.
    const QByteArray datos("%PDF\r\n--\r\n-----------------------------0\r\nContent-Disposition: form-data; name=\"x\"\r\n\r\nfin");
    // nombre is the local file's name and llega the name expected on the server; destino is the
    // folder asked for and carpeta the one where the file must appear. They are UTF-8 literals, so
    // each use decodes them with fromUtf8.
    struct Caso {
        const char *nombre, *llega, *destino, *carpeta;
    };
    // In the file name a quote becomes %22 and a line break %0D%0A, because either would end the
    // quoted name in the part's header; accents, "&" and "=" stay. In the last case the "&" of the
    // destination must be encoded in the query: sent raw, it would start a second ruta_destino
    // with the value "..", where one folder called "a&ruta_destino=.." is expected.
    for (const Caso &c : {Caso{"cita \"a\".pdf", "cita %22a%22.pdf", "Clientes/1", "Clientes/1"},
                          Caso{"x\"; name=\"ruta_destino.pdf", "x%22; name=%22ruta_destino.pdf", "Clientes/1", "Clientes/1"},
                          Caso{"dos\r\nContent-Type: texto\r\n\r\nlineas.pdf",
                               "dos%0D%0AContent-Type: texto%0D%0A%0D%0Alineas.pdf", "Clientes/1", "Clientes/1"},
                          Caso{"año nº 5 €.pdf", "año nº 5 €.pdf", "Clientes/1/Año 2024 n° 5 €", "Clientes/1/Año 2024 n° 5 €"},
                          Caso{"a&b=c.pdf", "a&b=c.pdf", "Clientes/1/a&ruta_destino=..", "Clientes/1/a&ruta_destino=.."}}) {
        // The file is created on disk under the literal name, quotes and line breaks included, so
        // the file system has to accept such names.
        const QString archivo = pagina(datos, QString::fromUtf8(c.nombre));
        EXPECT_TRUE(SubirArchivoHTTPS(url, archivo, QString::fromUtf8(c.destino), certificado_->certificado)) << c.nombre;
        EXPECT_EQ(ftp_->contenido(QString::fromUtf8(c.carpeta) + u'/' + QString::fromUtf8(c.llega)), datos) << c.nombre;
    }
    EXPECT_TRUE(cajas.llamadas.isEmpty());
}

TEST_F(DocumentosWeb, LinkDelPresupuestoAlDejarElDestinatario)
{
    configura(QStringLiteral("GeneralinkPrespuesto"), QStringLiteral("si"));
    configura(QStringLiteral("LINK_PRESUPUESTO_SERVIDOR"), QStringLiteral("presupuestos.teska.com.ar"));
    // The address comes from the demo data, the first contact that has a mobile number. Its
    // identifier is then looked up by that address, as the link has to end with it.
    const QString email = valor(QStringLiteral("SELECT email FROM MA_CONTACTOS WHERE CELULAR <> '' ORDER BY IdContacto LIMIT 1")).toString();
    const int id = valor(QStringLiteral("SELECT IdContacto FROM MA_CONTACTOS WHERE email = ?"), {email}).toInt();
    ASSERT_GT(id, 0);
    FrmEnviar &f = form();
    // The document type is in lower case and still counts as a budget.
    f.TC = QStringLiteral("pr");
    f.Cuenta = QStringLiteral("112010001");
    f.Carga();
    // The message already holds a link. The expected result drops that old anchor, keeps
    // "Estimado:" and "Saludos" on lines of their own and puts the new anchor at the end, so
    // leaving the field again does not pile up links.
    f.PonTexto(QStringLiteral("Mensaje"), QStringLiteral("Estimado:<a href='https://viejo'> 'x' </a>.Saludos"));
    f.PonTexto(QStringLiteral("Para"), email);
    // The event goes straight to the field, so the handler for leaving it runs without a real
    // change of focus between windows.
    QFocusEvent sale(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(f.Campo(QStringLiteral("Para")), &sale);
    const QString m = f.Texto(QStringLiteral("Mensaje"));
    // The 27 characters after "id=" change from run to run and are matched by their shape; the
    // rest is literal. %1 is filled with the contact's identifier, which ties the link to the
    // person typed in "Para".
    const QRegularExpression ancla(QStringLiteral(
        "^Estimado:\r\nSaludos\r\n<a href='https://presupuestos\\.teska\\.com\\.ar/ac/budget_file\\?id=(\\d|\\w){27}&ib=106&idc=%1'> "
        "'LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUI' </a>\\.$").arg(id));
    EXPECT_TRUE(ancla.match(m).hasMatch()) << m.toStdString();
    // Not a budget: the message stays.
    f.TC = QStringLiteral("FC");
    QCoreApplication::sendEvent(f.Campo(QStringLiteral("Para")), &sale);
    EXPECT_EQ(f.Texto(QStringLiteral("Mensaje")), m);
}

TEST_F(DocumentosWeb, WhatsappConUnAdjunto)
{
    const QString pdf = pagina("%PDF", QStringLiteral("factura.pdf"));
    FrmEnviar &f = form();
    f.TC = QStringLiteral("FC");
    // The type and this number form the remote name: FC, then 0001000012345A, a stamp and the
    // extension in capitals.
    f.idcomprobante = QStringLiteral("0001000012345A");
    f.Cuenta = QStringLiteral("112010001");
    f.MostrarModeless();
    f.PonTexto(QStringLiteral("Asunto"), QStringLiteral("Factura"));
    f.PonTexto(QStringLiteral("Mensaje"), QStringLiteral("Hola"));
    f.txtAttach->setText(pdf);
    f.UtilNet1_click(QStringLiteral("WHATSAPP"));
    const QString copia = subido(anioMes(), QStringLiteral("FC0001000012345A_\\d+\\.PDF"));
    ASSERT_FALSE(copia.isEmpty());
    // The layout is exact: the message, a line with one blank, an empty line, the subject, an
    // empty line and the link. The encoded text checked after F2 follows from it, so a change here
    // must be made there too.
    EXPECT_EQ(textoWhatsapp(), QStringLiteral("Hola") + kCrLf + QStringLiteral(" ") + kCrLf + kCrLf +
                                   QStringLiteral("Factura") + kCrLf + kCrLf + QStringLiteral("Link del documento : ") +
                                   link(anioMes(), copia) + kCrLf);
    // isVisibleTo asks whether the panel would show inside the form, so the check does not depend
    // on the window being on the screen.
    EXPECT_FALSE(f.frmEspera->isVisibleTo(&f));
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << mensajes().join(u'|').toStdString();

    // F2 checks the number first, then opens the send link and logs the row.
    const int filas = filasLog();
    tecla(f.txtMensajeWhatsapp, Qt::Key_F2);
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas[0].mensaje, QStringLiteral("Debe informar el número de contacto"));
    EXPECT_TRUE(enlaces.isEmpty());
    // The blank and the dash are dropped: the log keeps 1155551234, while the link gets
    // 5491155551234, with 549 put in front.
    f.txtParaWhatsapp->setText(QStringLiteral("11 5555-1234"));
    tecla(f.txtMensajeWhatsapp, Qt::Key_F2);
    ASSERT_EQ(enlaces.size(), 1);
    // toEncoded gives the address as the browser receives it. Each CR LF of the message has become
    // a single %0A, so "Hola", the line with a blank and the empty line read Hola%0A%20%0A%0A.
    const QString enlace = QString::fromLatin1(enlaces[0].toEncoded());
    EXPECT_TRUE(enlace.startsWith(QStringLiteral("https://web.whatsapp.com/send?phone=5491155551234&text=Hola%0A%20%0A%0AFactura%0A%0ALink%20del%20documento%20%3A%20https%3A%2F%2F")))
        << enlace.toStdString();
    EXPECT_EQ(filasLog(), filas + 1);
    Recordset rs;
    // The count has just shown one new row, so the row with the highest ID is the one this send
    // wrote.
    ASSERT_TRUE(ctx.gBase().AbreRecordset(QStringLiteral("SELECT * FROM V_MA_EMAILMOV ORDER BY ID DESC LIMIT 1"), rs));
    EXPECT_EQ(rs.valor(QStringLiteral("Para")).toString(), QStringLiteral("1155551234"));
    EXPECT_EQ(rs.valor(QStringLiteral("Asunto")).toString(), QStringLiteral("Enviado Via Whatsapp"));
    EXPECT_EQ(rs.valor(QStringLiteral("CuentaEmail")).toString(), QStringLiteral("Whatsapp"));
    EXPECT_EQ(rs.valor(QStringLiteral("status")).toString(), QStringLiteral("OK"));
    EXPECT_EQ(rs.valor(QStringLiteral("TC")).toString().trimmed(), QStringLiteral("FC"));
    // A send that worked sets pSalir but leaves the form in WhatsApp mode, with its text still
    // there to be copied.
    EXPECT_TRUE(f.pSalir);
    EXPECT_TRUE(f.ModoWhatsapp());

    // "Copiar mensaje": the text on the clipboard and "COPIADO" for a moment.
    f.CmdCopiar_Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), f.txtMensajeWhatsapp->toPlainText());
    EXPECT_TRUE(f.lblAviso->isVisibleTo(&f));
}

TEST_F(DocumentosWeb, WhatsappConDosAdjuntos)
{
    const QString htm = pagina("<HTML></HTML>", QStringLiteral("pagina.htm"));
    const QString css = pagina("body {}", QStringLiteral("Style_VedeROZO.css"));
    FrmEnviar &f = form();
    f.MostrarModeless();
    f.PonTexto(QStringLiteral("Asunto"), QStringLiteral("Resumen"));
    f.PonTexto(QStringLiteral("Mensaje"), QString());
    // Two files in one list, joined with ";". Both are uploaded, which makes two transfers, but
    // the message carries one link.
    f.archAdjunto = htm + u';' + css;
    f.UtilNet1_click(QStringLiteral("WHATSAPP"));
    EXPECT_EQ(transferencias, 2);
    // The page's link alone, between line breaks (a style sheet's is left out);
    // the page goes under the date and its number, as a page (a phone opens it by its extension).
    const QString copia = subido(anioMes(), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                                                QStringLiteral("_0_\\d+\\.HTML"));
    // This test gives no document type or number, so the name starts with the date instead. The
    // extension changes too, from .htm to .HTML.
    ASSERT_FALSE(copia.isEmpty());
    EXPECT_TRUE(ftp_->existe(QStringLiteral("Clientes/") + kCodigo + u'/' + anioMes() + QStringLiteral("/Style_VedeROZO.css")));
    EXPECT_EQ(textoWhatsapp(), kCrLf + QStringLiteral("Resumen") + kCrLf + kCrLf + QStringLiteral("Link del documento : ") +
                                   kCrLf + link(anioMes(), copia) + kCrLf + kCrLf + kCrLf)
        << textoWhatsapp().toStdString();

    // The server no longer serves them: no link goes, the operator is told.
    configura(QStringLiteral("DOC_WEB_SERVIDOR"), QStringLiteral("127.0.0.1:") + QString::number(PuertoCerrado()));
    // The text is built on entering the WhatsApp mode. Going back to EMAIL and entering again
    // makes the form upload once more and write the text anew.
    f.UtilNet1_click(QStringLiteral("EMAIL"));
    f.UtilNet1_click(QStringLiteral("WHATSAPP"));
    // With no link to give, its "Link del documento" label is left out too and just the subject
    // remains.
    EXPECT_EQ(textoWhatsapp(), kCrLf + QStringLiteral("Resumen") + kCrLf);
    // One box covers the whole list of files, and its text starts with the path of the first.
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(cajas.llamadas[0].mensaje.startsWith(QStringLiteral("No se pudo subir al servidor de documentos:\n") + htm));
}

TEST_F(DocumentosWeb, ImagenPegadaYBuscada)
{
    FrmEnviar &f = form();
    f.MostrarModeless();
    f.UtilNet1_click(QStringLiteral("WHATSAPP"));
    // The text before any picture. Links are added at the end of what is there, so the later
    // checks compare against this.
    const QString antes = textoWhatsapp();

    // Nothing on the clipboard.
    QGuiApplication::clipboard()->clear();
    f.cmdPegar_Click();
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas[0].mensaje, QStringLiteral("Imagen no válida"));

    // Exactly twice the largest thumbnail on both sides: 2200 / 2 = 1100 and 1900 / 2 = 950. The
    // expected size therefore touches both limits and needs no rounding.
    QImage imagen(2200, 1900, QImage::Format_RGB32);
    imagen.fill(QColor(30, 120, 200));
    QGuiApplication::clipboard()->setImage(imagen);
    // The picture is named by the clock during the click, so the stamp is read before it and again
    // in the check, and either is accepted.
    const QString sello = SelloImagenPegada(FechaServidor());
    f.cmdPegar_Click();
    const QString base = CarpetaBaseImagenes() + QStringLiteral("IMAGENES/");
    EXPECT_TRUE(base.startsWith(dir.filePath(QStringLiteral("usuario"))));
    const QString miniatura = f.Texto(QStringLiteral("RutaImagen"));
    EXPECT_TRUE(miniatura.startsWith(base + QStringLiteral("thumbs5/")));
    // One name ties the files together: the thumbnail is thumbs5/name.bmp, the full picture
    // name.jpg, and the TMP_ file used on the way must be gone. The thumbnail's copy, not the full
    // picture, is what gets uploaded.
    const QString nombre = QFileInfo(miniatura).completeBaseName();
    EXPECT_TRUE(nombre == sello || nombre == SelloImagenPegada(FechaServidor())) << nombre.toStdString();
    QImageReader lector(miniatura);
    EXPECT_EQ(lector.format(), QByteArray("bmp"));
    EXPECT_EQ(lector.size(), QSize(1100, 950));
    EXPECT_TRUE(QFileInfo::exists(base + nombre + QStringLiteral(".jpg")));
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("TMP_") + nombre + QStringLiteral(".jpg")));
    const QString copia = subido(anioMes(), QStringLiteral("DOCUMENTO_IMAGEN_\\d+\\.bmp"));
    ASSERT_FALSE(copia.isEmpty());
    EXPECT_EQ(textoWhatsapp(), antes + kCrLf + QStringLiteral("Link del documento : ") + link(anioMes(), copia));
    EXPECT_FALSE(f.PicLogo->imagen().isNull());
    // The one box is still the one for the empty clipboard; pasting a good picture adds none.
    EXPECT_EQ(cajas.llamadas.size(), 1) << mensajes().join(u'|').toStdString();

    // "Abrir" hands the thumbnail to the viewer; with no picture it does nothing.
    f.cmdAbrirImg_Click();
    EXPECT_EQ(visores, QStringList{miniatura});

    // A searched picture that the platform cannot read (a metafile): no thumbnail, no link.
    const QString wmf = pagina("\xD7\xCD\xC6\x9A no es una imagen", QStringLiteral("logo.wmf"));
    // imagenElegida answers in place of the dialog that picks a file; left without a value, it
    // acts as a cancelled dialog.
    imagenElegida = wmf;
    const QString conImagen = textoWhatsapp();
    f.CmdBuscar_Click();
    // One failure shows two boxes: a notice to the operator when the thumbnail cannot be made,
    // then the error about the upload. With the earlier one that makes three.
    ASSERT_EQ(cajas.llamadas.size(), 3) << mensajes().join(u'|').toStdString();
    EXPECT_EQ(cajas.llamadas[1].titulo, QStringLiteral("Aviso al operador!!!"));
    EXPECT_EQ(cajas.llamadas[2].mensaje, QStringLiteral("Error al subir la imagen. Intente nuevamente."));
    EXPECT_EQ(textoWhatsapp(), conImagen);

    // A searched picture: its stamp has the day; previewed from the chosen file.
    const QString png = dir.filePath(QStringLiteral("foto.png"));
    // The pixels are left unset because just the size matters. At 300 x 200 the picture is below
    // the limits, and the thumbnail keeps that size: small pictures are not enlarged.
    QImage(300, 200, QImage::Format_RGB32).save(png);
    imagenElegida = png;
    f.CmdBuscar_Click();
    EXPECT_EQ(cajas.llamadas.size(), 3) << mensajes().join(u'|').toStdString();
    EXPECT_EQ(f.PicLogo->toolTip(), png);
    QImageReader otra(f.Texto(QStringLiteral("RutaImagen")));
    EXPECT_EQ(otra.size(), QSize(300, 200));
    // The failed metafile added nothing, so the new link follows directly after the text saved
    // before it.
    EXPECT_TRUE(textoWhatsapp().startsWith(conImagen + kCrLf + QStringLiteral("Link del documento : https://")));

    // Cancelled: nothing.
    imagenElegida.reset();
    f.CmdBuscar_Click();
    EXPECT_EQ(cajas.llamadas.size(), 3);
}

TEST_F(DocumentosWeb, Visor)
{
    QDir().mkpath(CarpetaBaseImagenes() + QStringLiteral("IMAGENES/thumbs5"));
    QImage(600, 400, QImage::Format_RGB32).save(CarpetaBaseImagenes() + QStringLiteral("IMAGENES/thumbs5/a.bmp"), "BMP");
    FrmImgNew v;
    // The path is relative to the pictures' base folder and written with backslashes. The viewer
    // has to find the file saved above with "/" separators, while the title shows the text as it
    // was given.
    v.pImagen = QStringLiteral("IMAGENES\\thumbs5\\a.bmp");
    v.resize(300, 400);
    v.show();
    // Showing and resizing are handled through events; without this pass the picture's place could
    // still be that of the old size.
    QCoreApplication::processEvents();
    EXPECT_EQ(v.windowTitle(), QStringLiteral("IMAGENES\\thumbs5\\a.bmp"));
    EXPECT_EQ(v.Picture1->size(), v.size());
    // The picture keeps its proportions and is centred. 600 x 400 in a 300 x 400 window is scaled
    // by 0.5, the smaller of 300/600 and 400/400, giving 300 x 200 with (400 - 200) / 2 = 100
    // above it.
    EXPECT_EQ(v.Picture1->Lugar(), QRectF(0, 100, 300, 200));
    v.resize(900, 300);
    QCoreApplication::processEvents();
    // Now the height decides: the smaller of 900/600 and 300/400 is 0.75, giving 450 x 300 with
    // (900 - 450) / 2 = 225 at the left.
    EXPECT_EQ(v.Picture1->Lugar(), QRectF(225, 0, 450, 300));
    EXPECT_TRUE(cajas.llamadas.isEmpty());

    FrmImgNew falta;
    falta.pImagen = QStringLiteral("IMAGENES/no.bmp");
    falta.show();
    // The file is looked for when the viewer is shown. A missing one gives a single box, and the
    // window opens all the same.
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(cajas.llamadas[0].titulo.contains(QStringLiteral("Load")));
    EXPECT_TRUE(falta.isVisible());
}

TEST_F(DocumentosWeb, NadaMasMientrasSube)
{
    const QString pdf = pagina("%PDF", QStringLiteral("factura.pdf"));
    FrmEnviar &f = form();
    f.MostrarModeless();
    f.PonTexto(QStringLiteral("Asunto"), QStringLiteral("Factura"));
    f.txtAttach->setText(pdf);
    QImage imagen(20, 20, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(imagen);
    // While the upload runs, the keys, the toolbar, the picture buttons and closing do nothing.
    alTransferir = [&] {
        // This runs in the middle of the transfer, where a user's clicks could also come in.
        // Number and clipboard are valid, so each action would leave a trace if it were let
        // through: F2 an opened link, EMAIL another mode, the paste a second transfer and closing
        // an unloaded form. The checks after the click look for those traces.
        EXPECT_TRUE(f.Subiendo());
        f.txtParaWhatsapp->setText(QStringLiteral("11 5555-1234"));
        tecla(f.txtMensajeWhatsapp, Qt::Key_F2);
        f.UtilNet1_click(QStringLiteral("ENVIAR"));
        f.UtilNet1_click(QStringLiteral("EMAIL"));
        f.cmdPegar_Click();
        f.close();
    };
    f.UtilNet1_click(QStringLiteral("WHATSAPP"));
    EXPECT_FALSE(f.Subiendo());
    EXPECT_EQ(transferencias, 1);
    EXPECT_TRUE(enlaces.isEmpty());
    EXPECT_TRUE(f.ModoWhatsapp());
    EXPECT_TRUE(f.Cargado());
    EXPECT_TRUE(textoWhatsapp().contains(QStringLiteral("Link del documento : https://")));
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << mensajes().join(u'|').toStdString();
}

// A thumbnail that cannot be written (its place taken by something that
// cannot be replaced) is reported as not made: no stale picture is
// uploaded, the operator is told.
TEST_F(DocumentosWeb, UnaMiniaturaQueNoSeGuardaSeInformaComoNoGuardada)
{
    const QString base = CarpetaBaseImagenes() + kCarpetaImagenes;
    const QString png = dir.filePath(QStringLiteral("foto.png"));
    QImage(400, 300, QImage::Format_RGB32).save(png);
    // A folder takes the thumbnail's exact name, and a file cannot be written over a folder.
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("thumbs5/fijo.bmp")));
    QString copia;
    EXPECT_FALSE(CrearMiniatura(kCarpetaImagenes, png, QStringLiteral("fijo"), 0, copia, 1100, 950));
    EXPECT_TRUE(QFileInfo(base + QStringLiteral("thumbs5/fijo.bmp")).isDir());

    FrmEnviar &f = form();
    f.MostrarModeless();
    f.UtilNet1_click(QStringLiteral("WHATSAPP"));
    const QString antes = textoWhatsapp();
    // Clears what the direct call may have reported, so that the box counted next comes from
    // GeneraThumb.
    cajas.llamadas.clear();
    QString ruta = png;
    // Called directly to fix the name at "fijo" and meet the blocked place; the buttons take the
    // name from the clock. The path is passed by reference and must still be the original picture
    // after the failure.
    f.GeneraThumb(ruta, QStringLiteral("fijo"));
    ASSERT_EQ(cajas.llamadas.size(), 1) << mensajes().join(u'|').toStdString();
    EXPECT_EQ(cajas.llamadas[0].mensaje, QStringLiteral("Error al subir la imagen. Intente nuevamente."));
    EXPECT_EQ(transferencias, 0);
    EXPECT_EQ(f.LinkAdjunto(), QString());
    EXPECT_EQ(ruta, png);
    EXPECT_EQ(textoWhatsapp(), antes);

    // Written where it can be: made, and uploaded.
    EXPECT_TRUE(CrearMiniatura(kCarpetaImagenes, png, QStringLiteral("otro"), 0, copia, 1100, 950));
    // 400 x 300 fits within 1100 x 950, so the size does not change.
    EXPECT_EQ(QImageReader(base + QStringLiteral("thumbs5/otro.bmp")).size(), QSize(400, 300));
}

// The document server's settings holding "archivo", ";" or "=" in the host,
// the user or the password: the file is uploaded and linked all the same,
// for a document, a WhatsApp attachment and a picture.
TEST_F(DocumentosWeb, AjustesConCualquierCaracterSubenElArchivo)
{
    struct Caso {
        const char *nombre;
        QString host, usuario, clave;
    };
    // The values look like pieces of a "KEY=value;" list. If the settings were joined into such a
    // text and split again, a ";" would cut a password short or "ARCHIVO=" would replace the file
    // to send. Names that end in .localhost mean this same machine.
    const Caso casos[] = {
        {"host", QStringLiteral("archivos.localhost"), kUsuarioFtp, kClaveFtp},
        {"usuario", QStringLiteral("127.0.0.1"), QStringLiteral("archivo;DIRWEB=/x;u"), kClaveFtp},
        {"clave", QStringLiteral("127.0.0.1"), kUsuarioFtp, QStringLiteral("p;ARCHIVO=otro.txt;=PASSWORD=;")},
        {"todos", QStringLiteral("archivos.localhost"), QStringLiteral("SERVER=archivo"), QStringLiteral(";;archivo==")},
    };
    const QString pdf = pagina("%PDF-1.4 con ajustes", QStringLiteral("ajustes.pdf"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case has its own FTP server, which accepts just this user and password: a value
        // that arrives altered fails at the login. The HTTPS server serves that server's folder,
        // so the link can be checked as usual.
        ServidorFtpPrueba ftp(c.usuario, c.clave);
        ASSERT_TRUE(ftp.arrancado()) << ftp.error().toStdString();
        ServidorHttpsPrueba web(*certificado_, ftp.carpeta());
        ASSERT_TRUE(web.arrancado()) << web.error().toStdString();
        configura(QStringLiteral("DOC_FTP_SERVIDOR"), c.host);
        configura(QStringLiteral("DOC_FTP_PUERTO"), QString::number(ftp.puerto()));
        configura(QStringLiteral("DOC_FTP_USUARIO"), c.usuario);
        configura(QStringLiteral("DOC_FTP_PASSWORD"), c.clave);
        configura(QStringLiteral("DOC_WEB_SERVIDOR"), web.host());
        // Throws away the form of the case before, so that this one starts with a new form and the
        // settings just written. The same call at the end drops the form while this case's servers
        // are still running.
        FrmEnviar::Descarta();
        cajas.llamadas.clear();
        FrmEnviar &f = form();
        QString nombre = QStringLiteral("AJUSTES"), ext = QStringLiteral("pdf");
        bool mantener = true;
        f.uploadAdjuntoWeb(pdf, nombre, ext, mantener, false, false);
        const QString remoto = QStringLiteral("Clientes/") + kCodigo + u'/' + anioMes() + QStringLiteral("/AJUSTES.pdf");
        EXPECT_EQ(f.LinkAdjunto(), QStringLiteral("https://") + web.host() + u'/' + remoto) << f.MotivoSubida().toStdString();
        EXPECT_EQ(ftp.contenido(remoto), "%PDF-1.4 con ajustes");
        EXPECT_TRUE(f.MotivoSubida().isEmpty());

        // WhatsApp: the attachment's link in the message.
        f.MostrarModeless();
        f.TC = QStringLiteral("FC");
        f.idcomprobante = QStringLiteral("000100000077A");
        f.txtAttach->setText(pdf);
        f.UtilNet1_click(QStringLiteral("WHATSAPP"));
        EXPECT_TRUE(textoWhatsapp().contains(QStringLiteral("Link del documento : https://") + web.host()))
            << textoWhatsapp().toStdString();
        // A picture: its thumbnail uploaded and linked.
        QImage imagen(120, 80, QImage::Format_RGB32);
        imagen.fill(Qt::darkGreen);
        QGuiApplication::clipboard()->setImage(imagen);
        // The attachment's link is already in the text, so the picture is judged by one link more
        // and not by finding a link at all.
        const qsizetype links = textoWhatsapp().count(QStringLiteral("Link del documento"));
        f.cmdPegar_Click();
        EXPECT_EQ(textoWhatsapp().count(QStringLiteral("Link del documento")), links + 1) << textoWhatsapp().toStdString();
        EXPECT_TRUE(cajas.llamadas.isEmpty()) << mensajes().join(u'|').toStdString();
        FrmEnviar::Descarta();
    }
}

// A document server that takes the connection and never answers: the
// upload ends within its limits, says why, and looks for nothing on the web
// server; a page mailed through it goes with its attachments and the reason.
TEST_F(DocumentosWeb, UnServidorQueNoContestaFallaConSuMotivo)
{
    // listen() without a port takes a free one. The connection is accepted but no greeting ever
    // comes, so it is the wait for an answer that runs out and not the connection.
    QTcpServer mudo;
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost));
    configura(QStringLiteral("DOC_FTP_SERVIDOR"), QStringLiteral("127.0.0.1"));
    configura(QStringLiteral("DOC_FTP_PUERTO"), QString::number(mudo.serverPort()));
    // The test's own limits (the program's are a few seconds each).
    opcionesTransferencia.limites.conexionMs = 1000;
    opcionesTransferencia.limites.respuestaMs = 1000;
    FrmEnviar &f = form();
    const QString pdf = pagina("%PDF", QStringLiteral("f.pdf"));
    QString nombre = QStringLiteral("MUDO"), ext = QStringLiteral("pdf");
    bool mantener = true;
    // The count of HTTPS requests before the upload. It must stay the same: after a failed
    // transfer there is no copy to ask for.
    const int pedidos = int(web_->pedidos().size());
    f.uploadAdjuntoWeb(pdf, nombre, ext, mantener, false, false);
    EXPECT_EQ(f.LinkAdjunto(), QStringLiteral("** Error al subir el archivo MUDO.pdf"));
    // The link's text names the file alone; the cause is kept apart in MotivoSubida, and the box
    // shown for the mailed page below repeats it.
    EXPECT_TRUE(f.MotivoSubida().contains(QStringLiteral("El servidor no respondio a tiempo"))) << f.MotivoSubida().toStdString();
    EXPECT_EQ(web_->pedidos().size(), pedidos);
    EXPECT_FALSE(QFileInfo::exists(CarpetaDocumentosWeb() + QStringLiteral("MUDO.pdf")));

    SumideroSmtp s(SumideroSmtp::Modo::Plano, QStringLiteral("admin@teska.com.ar"), QStringLiteral("envios-demo"));
    ASSERT_TRUE(s.arrancado()) << s.error().toStdString();
    configura(QStringLiteral("eMail_OtroServer"), QStringLiteral("127.0.0.1"));
    configura(QStringLiteral("email_puerto"), QString::number(s.puerto()));
    const QString ruta = pagina("<HTML><BODY>Saldo</BODY></HTML>", QStringLiteral("pagina.htm"));
    const QString estilo = pagina("body {}", QStringLiteral("Style_VedeROZO.css"));
    f.EnviarPaginaPrincipal(ruta, QStringLiteral("admin@teska.com.ar"), QStringLiteral("cliente@correo.com.ar"),
                            LeePaginaUnida(ruta), ruta + u';' + estilo);
    f.PonTexto(QStringLiteral("Asunto"), QStringLiteral("Resumen"));
    f.cmdSend_Click();
    ASSERT_EQ(s.mensajes().size(), 1) << mensajes().join(u'|').toStdString();
    EXPECT_EQ(s.mensajes()[0][QStringLiteral("html")].toString(), LeePaginaUnida(ruta));
    EXPECT_EQ(s.mensajes()[0][QStringLiteral("adjuntos")].toArray().size(), 2);
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(cajas.llamadas[0].mensaje.contains(QStringLiteral("no respondio a tiempo"))) << cajas.llamadas[0].mensaje.toStdString();
}

// Without a document server (the demo's settings): a page mailed through an
// account that publishes pages goes with its attachments, and nothing waits.
TEST_F(DocumentosWeb, SinServidorDeDocumentosLaPaginaVaAdjunta)
{
    configura(QStringLiteral("DOC_FTP_SERVIDOR"), QString());
    SumideroSmtp s(SumideroSmtp::Modo::Plano, QStringLiteral("admin@teska.com.ar"), QStringLiteral("envios-demo"));
    ASSERT_TRUE(s.arrancado()) << s.error().toStdString();
    configura(QStringLiteral("eMail_OtroServer"), QStringLiteral("127.0.0.1"));
    configura(QStringLiteral("email_puerto"), QString::number(s.puerto()));
    FrmEnviar &f = form();
    const QString ruta = pagina("<HTML><BODY>Saldo</BODY></HTML>", QStringLiteral("pagina.htm"));
    const QString estilo = pagina("body {}", QStringLiteral("Style_VedeROZO.css"));
    f.EnviarPaginaPrincipal(ruta, QStringLiteral("admin@teska.com.ar"), QStringLiteral("cliente@correo.com.ar"),
                            LeePaginaUnida(ruta), ruta + u';' + estilo);
    // Confirms that the account is of the kind that publishes pages as links. With another kind
    // the page would go attached anyway and the test would prove nothing.
    EXPECT_EQ(f.cuentaCorreo().Servidor, QStringLiteral("Otro"));
    f.PonTexto(QStringLiteral("Asunto"), QStringLiteral("Resumen"));
    f.cmdSend_Click();
    ASSERT_EQ(s.mensajes().size(), 1) << mensajes().join(u'|').toStdString();
    EXPECT_EQ(s.mensajes()[0][QStringLiteral("html")].toString(), LeePaginaUnida(ruta));
    // The text part is the page without its tags: from <HTML><BODY>Saldo</BODY></HTML> just
    // "Saldo" is left.
    EXPECT_EQ(s.mensajes()[0][QStringLiteral("texto")].toString(), QStringLiteral("Saldo"));
    EXPECT_EQ(transferencias, 0);
    // A server that is not configured is a normal case and shows no box, unlike one that is
    // configured and fails, where the operator is told.
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << mensajes().join(u'|').toStdString();
}

// No browser took the WhatsApp message: the operator is told, and no send is logged.
TEST_F(DocumentosWeb, WhatsappSinNavegadorNoSeRegistra)
{
    FrmEnviar &f = form();
    f.MostrarModeless();
    f.UtilNet1_click(QStringLiteral("WHATSAPP"));
    f.txtParaWhatsapp->setText(QStringLiteral("11 5555-1234"));
    f.txtMensajeWhatsapp->setPlainText(QStringLiteral("Hola"));
    // Replaces the function that opens links. It notes the address and answers false, which the
    // form takes as no browser having opened.
    FrmEnviar::abreEnlace() = [this](const QUrl &u) {
        enlaces << u;
        return false;
    };
    const int filas = filasLog();
    // Cleared first, so the check below shows that F2 did not set it. A send that opens the
    // browser does set it and adds a row to the log; here neither may happen, although the link
    // was tried once.
    f.pSalir = false;
    tecla(f.txtMensajeWhatsapp, Qt::Key_F2);
    EXPECT_EQ(enlaces.size(), 1);
    EXPECT_EQ(filasLog(), filas);
    EXPECT_FALSE(f.pSalir);
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(cajas.llamadas[0].mensaje.startsWith(QStringLiteral("No se pudo abrir el navegador con WhatsApp Web")));
}
