// The rules of the sending form's other ways out, without windows or a
// database: the desktop mail program's texts and command, the document
// links, the budget anchor, the WhatsApp texts and link, the picture fit.

#include "sending/documento_web.h"
#include "sending/envio_outlook.h"
#include "sending/imagenes_envio.h"
#include "sending/whatsapp_envio.h"
#include "core/exportar.h"
#include "platform/error_ejecucion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The expected texts below are compared character by character, so a joined line must end in CR
// LF; a lone LF from the code under test fails the comparison.
const QString kCrLf = QStringLiteral("\r\n");

// Writes the bytes untouched, so a byte order mark in datos reaches the code that reads the sheet.
// The QFile closes when the function returns, which puts the whole content on disk before the
// caller uses the path. The file lasts as long as the temporary folder d.
QString escribe(const QTemporaryDir &d, const QString &nombre, const QByteArray &datos)
{
    const QString ruta = d.filePath(nombre);
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(datos);
    return ruta;
}

} // namespace

// ---- the desktop mail program ---------------------------------------------------------------

TEST(ViasOutlook, ComillasAsuntoYAdjuntos)
{
    // Inner quotes are doubled and one pair is put around the whole text, the form the command
    // line in the Comando test relies on.
    EXPECT_EQ(EntrecomillarTexto(QStringLiteral("Factura \"A\" 1")), QStringLiteral("\"Factura \"\"A\"\" 1\""));
    // Empty text still gives a pair of quotes, so an empty value keeps its place in a command
    // line.
    EXPECT_EQ(EntrecomillarTexto(QString()), QStringLiteral("\"\""));
    // The text is lowered except for its first character, and that includes words that came in
    // capitals.
    EXPECT_EQ(AsuntoOutlook(QStringLiteral("FACTURA DE MAYO")), QStringLiteral("Factura de mayo"));
    // A leading blank takes the capital and is trimmed away afterwards.
    EXPECT_EQ(AsuntoOutlook(QStringLiteral(" FACTURA")), QStringLiteral("factura"));
    struct Caso {
        const char *lista, *sale;
    };
    // One page or style sheet in the list empties the whole result, not just its own entry:
    // "/t/a.pdf;/t/p.HTM" gives "". The extension is compared without regard to case, and blanks
    // around a path are trimmed.
    for (const Caso &c : {Caso{"/t/a.pdf;/t/b.pdf", "/t/a.pdf;/t/b.pdf"}, Caso{" /t/a.pdf ", "/t/a.pdf"},
                          Caso{"/t/a.pdf;/t/p.HTM", ""}, Caso{"/t/p.html", ""}, Caso{"/t/a.pdf;/t/E.CSS", ""},
                          Caso{"", ""}})
        EXPECT_EQ(AdjuntosOutlook(QString::fromLatin1(c.lista)), QString::fromLatin1(c.sale)) << c.lista;
}

// The same values leave in two forms: a list of arguments, where each one stands raw, and a single
// line of text, where they need quoting. Both have to keep the same options in the same order.
TEST(ViasOutlook, Comando)
{
    const ComandoOutlook c = ArmaComandoOutlook(QStringLiteral("/p/enviar"), QStringLiteral("a@x.com;b@x.com"),
                                                QStringLiteral("Un \"dato\""), QStringLiteral("/t/l.log"),
                                                QStringLiteral("/t/c.html"), QStringLiteral("/t/a.pdf;/t/b.pdf"));
    EXPECT_EQ(c.programa, QStringLiteral("/p/enviar"));
    // No quoting here: the subject keeps its plain inner quotes, because each list element is
    // already a separate argument. Adding quotes would make them part of the subject.
    EXPECT_EQ(c.argumentos, (QStringList{"--to", "a@x.com;b@x.com", "--subject", "Un \"dato\"", "--log-file", "/t/l.log",
                                         "--html", "--body-file", "/t/c.html", "--attach", "/t/a.pdf;/t/b.pdf"}));
    // In the one-line form the values go through the doubling of quotes, so Un "dato" becomes "Un
    // ""dato""". The option names stay bare, and two blanks follow the program; the comparison is
    // exact, so they count.
    EXPECT_EQ(c.linea, QStringLiteral("\"/p/enviar\"  --to \"a@x.com;b@x.com\" --subject \"Un \"\"dato\"\"\" --log-file "
                                      "\"/t/l.log\" --html --body-file \"/t/c.html\" --attach \"/t/a.pdf;/t/b.pdf\""));
    // With no attachments the option itself has to go, in both forms. Left without a value,
    // --attach would end the command with nothing after it.
    const ComandoOutlook sin = ArmaComandoOutlook(QStringLiteral("/p/enviar"), QStringLiteral("a@x.com"), QString(),
                                                  QStringLiteral("/t/l.log"), QStringLiteral("/t/c.html"), QString());
    EXPECT_FALSE(sin.argumentos.contains(QStringLiteral("--attach")));
    EXPECT_FALSE(sin.linea.contains(QStringLiteral("--attach")));
}

// Class attributes are swapped for inline styles, so the cells keep their look without the sheet.
// The attribute name and the class match in any case, but a quoted class="TableRow" is left as it
// was.
TEST(ViasOutlook, EstilosEnLinea)
{
    // TableTitulo is the beginning of TableTituloPrincipal, and TableRow that of TableROWDetalle
    // once case is ignored. Replacing the short name first would leave "Principal" or "Detalle"
    // stuck to the style, so these cells guard the order or the limits of the match. The last cell
    // has &nbsp without its semicolon before a tag, a blank and a line break; each one gains it.
    const QString r = AplicarEstilosEnLinea(QStringLiteral(
        "<td CLASS=TableROWDetalle>a</td><td class=TableTituloPrincipal>b</td><td class=TableTitulo>c</td>"
        "<td class=\"TableRow\">d</td><td class=TableRow>e&nbsp<br>&nbsp x&nbsp\r\n</td>"));
    EXPECT_EQ(r, QStringLiteral(
                     "<td style=\"font-size:10px;font-family:Verdana;color:#000000;font-style:italic;\">a</td>"
                     "<td style=\"background:#FF3300;font-size:12px;font-family:Verdana;color:#FFFFFF;font-weight:bold;\">b</td>"
                     "<td style=\"background:#000066;font-size:11px;font-family:Verdana;color:#FFFFFF;font-weight:bold;\">c</td>"
                     "<td class=\"TableRow\">d</td>"
                     "<td style=\"background:#CCCCCC;font-size:10px;font-family:Verdana;color:#000000;\">e&nbsp;<br>&nbsp; "
                     "x&nbsp;\r\n</td>"));
}

TEST(ViasOutlook, HojaDeEstiloEnElCuerpo)
{
    QTemporaryDir d;
    // The sheet starts with a UTF-8 byte order mark. The expected bodies go straight from the
    // style tag to .x, so the mark has to be dropped on reading.
    const QString css = escribe(d, QStringLiteral("a.css"), "\xEF\xBB\xBF.x{color:red}");
    const QString otra = escribe(d, QStringLiteral("b.css"), ".y{}");
    const QString falta = d.filePath(QStringLiteral("falta.css"));
    // Mixes both separators, a comma with a blank and a semicolon, and puts the missing sheet
    // first. The search must pass over it, take a.css and stop there, which is why .y{} appears in
    // none of the results.
    const QString lista = falta + QStringLiteral(", ") + css + u';' + otra;
    const QString estilo = QStringLiteral("<style type=\"text/css\">");
    // Only the first existing sheet, by the body's shape.
    EXPECT_EQ(ArmarCuerpoHTML(QStringLiteral("<html><HEAD></HEAD><body>t</body></html>"), lista),
              QStringLiteral("<html><HEAD>") + estilo + kCrLf + QStringLiteral(".x{color:red}") + kCrLf +
                  QStringLiteral("</style>") + kCrLf + QStringLiteral("</head><body>t</body></html>"));
    // Without a head, one is built in front of the body. The opening body tag is matched in any
    // case and written back in lower case, while the closing tags keep their capitals.
    EXPECT_EQ(ArmarCuerpoHTML(QStringLiteral("<HTML><BODY>t</BODY></HTML>"), lista),
              QStringLiteral("<HTML><head>") + estilo + kCrLf + QStringLiteral(".x{color:red}") + kCrLf +
                  QStringLiteral("</style></head><body>t</BODY></HTML>"));
    // Plain text with neither head nor body gets the whole page around it, and here the sheet is
    // set in without the line breaks of the other two shapes.
    EXPECT_EQ(ArmarCuerpoHTML(QStringLiteral("t"), lista),
              QStringLiteral("<html><head>") + estilo + QStringLiteral(".x{color:red}</style></head><body>t</body></html>"));
    // When no sheet of the list exists the body comes back as it was, not even wrapped in a page.
    EXPECT_EQ(ArmarCuerpoHTML(QStringLiteral("t"), falta), QStringLiteral("t"));
    // A typed text becomes HTML, its CR as <BR>, and takes the sheet by its <body.
    EXPECT_EQ(CuerpoOutlook(QStringLiteral("Hola\r\nmundo"), css),
              QStringLiteral("<HTML><head>") + estilo + kCrLf + QStringLiteral(".x{color:red}") + kCrLf +
                  QStringLiteral("</style></head><body>Hola<BR>\nmundo</BODY></HTML>"));
}

// ---- documents as links -------------------------------------------------------------------------

TEST(ViasDocumentos, NombreCarpetaYLink)
{
    // Month, day, hour, minute and second are chosen so that the stamp shows its lack of padding:
    // 2024, 5, 31, 9, 4 and 5 join as 2024531945.
    const QDateTime servidor(QDate(2024, 5, 31), QTime(9, 4, 5));
    // The name, the extension and mantener go in and come out changed, so each case holds their
    // values before and after the call as well as the name of the copy.
    struct Caso {
        const char *origen, *nombre, *ext;
        bool mantener, contrato;
        const char *copia, *nombreSale, *extSale;
        bool mantenerSale;
    };
    // A copy whose name is not to be kept gets the time stamp, but the name handed back does not.
    // A contract turns mantener on, which spares it the stamp. Dots are removed wherever they
    // stand in the extension, so "p.d.f" gives "pdf". A page keeps its own file name and real
    // extension even when PDF was asked for; its given name, Informe, stays as the document's
    // name.
    const Caso casos[] = {
        {"/t/x.pdf", "", ".pdf", false, false, "DOCUMENTO_TMP_2024531945.pdf", "DOCUMENTO_TMP", "pdf", false},
        {"/t/x.pdf", "Contrato", "PDF", false, true, "Contrato.PDF", "Contrato", "PDF", true},
        {"/t/x.pdf", "FC1", "p.d.f", true, false, "FC1.pdf", "FC1", "pdf", true},
        {"/t/page.html", "Informe", "PDF", false, false, "page.html", "Informe", "html", false},
        {"/t/Style_VedeROZO.css", "Style_VedeROZO", "css", true, false, "Style_VedeROZO.css", "Style_VedeROZO", "css", true},
    };
    for (const Caso &c : casos) {
        // Fresh copies for each case, because the call writes its results into these variables and
        // the checks after it read them.
        QString nombre = QString::fromLatin1(c.nombre), ext = QString::fromLatin1(c.ext);
        bool mantener = c.mantener;
        EXPECT_EQ(NombreCopiaDocumento(QString::fromLatin1(c.origen), nombre, ext, mantener, c.contrato, servidor),
                  QString::fromLatin1(c.copia));
        EXPECT_EQ(nombre, QString::fromLatin1(c.nombreSale)) << c.origen;
        EXPECT_EQ(ext, QString::fromLatin1(c.extSale)) << c.origen;
        EXPECT_EQ(mantener, c.mantenerSale) << c.origen;
    }
    const QDate mayo(2024, 5, 5);
    // An ordinary document is filed by year and two-digit month, so May 2024 gives 202405.
    // Contracts and budgets have fixed folders that do not depend on the date.
    EXPECT_EQ(CarpetaRemotaDocumento(QStringLiteral("123"), false, false, mayo), QStringLiteral("Clientes/123/202405/"));
    // With both flags set the contract's folder wins over the budget's.
    EXPECT_EQ(CarpetaRemotaDocumento(QStringLiteral("123"), true, true, mayo), QStringLiteral("Clientes/123/CONTRATOS/"));
    EXPECT_EQ(CarpetaRemotaDocumento(QStringLiteral("123"), false, true, mayo), QStringLiteral("Clientes/123/PRESUPUESTOS/"));
    // Trailing blanks of the code stay in an ordinary document's folder and
    // link (encoded), in neither of a budget's or a contract's.
    EXPECT_EQ(CarpetaRemotaDocumento(QStringLiteral("123 "), false, false, mayo), QStringLiteral("Clientes/123 /202405/"));
    // The customer code "123 " is trimmed here, unlike in the monthly folder above. Folder and
    // link must agree on this, or the link would point to a folder other than the one the file
    // went to.
    EXPECT_EQ(CarpetaRemotaDocumento(QStringLiteral("123 "), false, true, mayo), QStringLiteral("Clientes/123/PRESUPUESTOS/"));
    EXPECT_EQ(CarpetaRemotaDocumento(QStringLiteral("123 "), true, false, mayo), QStringLiteral("Clientes/123/CONTRATOS/"));
    EXPECT_EQ(LinkDocumento(QStringLiteral("docs.x"), QStringLiteral("123 "), false, false, mayo, QStringLiteral("a.pdf")),
              QStringLiteral("https://docs.x/Clientes/123%20/202405/a.pdf"));
    // Each byte of the UTF-8 form is escaped, so the dash gives three groups, %E2%80%93. Blanks
    // become %20 in a path, not the + that URLEncode writes.
    EXPECT_EQ(LinkDocumento(QStringLiteral("docs.x"), QStringLiteral("123"), true, false, mayo,
                            QStringLiteral("Güemes & Cía. Nº 5 – año.pdf")),
              QStringLiteral("https://docs.x/Clientes/123/CONTRATOS/G%C3%BCemes%20%26%20C%C3%ADa.%20N%C2%BA%205%20%E2%80%93%20a%C3%B1o.pdf"));
    EXPECT_EQ(LinkDocumento(QStringLiteral("docs.x"), QStringLiteral("123 "), false, true, mayo, QStringLiteral("a.pdf")),
              QStringLiteral("https://docs.x/Clientes/123/PRESUPUESTOS/a.pdf"));
    // The transfer's values are the settings themselves, whatever they hold.
    ServidorDocumentos s{QStringLiteral("archivos.x"), QStringLiteral("21"), QStringLiteral("u;ARCHIVO=y"),
                         QStringLiteral("c;=archivo"), {}, {}};
    // The user holds ";ARCHIVO=y" on purpose. Each value must arrive in its own field: were they
    // joined and split as a list of name=value pairs, this one would cut the user short and put a
    // second ARCHIVO against the fixed list name checked below.
    const DescriptorFtp d = DescriptorDocumento(s, QStringLiteral("Clientes/1/202405/"), QStringLiteral("/d/"));
    EXPECT_EQ(d.DOWNLOAD, QStringLiteral("NO"));
    EXPECT_EQ(d.PUERTO, QStringLiteral("21"));
    EXPECT_EQ(d.SERVER, QStringLiteral("archivos.x"));
    EXPECT_EQ(d.USUARIO, QStringLiteral("u;ARCHIVO=y"));
    EXPECT_EQ(d.PASSWORD, QStringLiteral("c;=archivo"));
    EXPECT_EQ(d.ARCHIVO, QStringLiteral("ComandosI.txt"));
    EXPECT_EQ(d.DIRWEB, QStringLiteral("Clientes/1/202405/"));
    EXPECT_EQ(d.DIRDESTINO, QStringLiteral("/d/"));
    EXPECT_TRUE(d.PROXY.isEmpty() && d.PROXYPASS.isEmpty());
    // While web is empty the links use the transfer's host. Once web is set it takes over, port
    // included.
    s.host = QStringLiteral("ftp.x");
    EXPECT_EQ(s.hostWeb(), QStringLiteral("ftp.x"));
    s.web = QStringLiteral("web.x:8443");
    EXPECT_EQ(s.hostWeb(), QStringLiteral("web.x:8443"));
}

TEST(ViasDocumentos, CodificacionColoresYMezcla)
{
    struct Caso {
        const char *entra, *sale;
    };
    // This is the form style of encoding: a blank becomes +, and the slash is escaped too, so it
    // does not suit a whole path. Other characters go out as their UTF-8 bytes, € as %E2%82%AC,
    // while - _ . and ! pass as they are.
    for (const Caso &c : {Caso{"a b&c", "a+b%26c"}, Caso{"ñandú 5%", "%C3%B1and%C3%BA+5%25"}, Caso{"x\ty", "x%09y"},
                          Caso{"A-_.!z", "A-_.!z"}, Caso{"/r/€ n°", "%2Fr%2F%E2%82%AC+n%C2%B0"}, Caso{"", ""}})
        EXPECT_EQ(URLEncode(QString::fromUtf8(c.entra)), QString::fromUtf8(c.sale)) << c.entra;
    // The form's colour text is the pages' one (ColorHTML of the core).
    for (const Caso &c : {Caso{"255", "#FF0000"}, Caso{"16711680", "#0000FF"}, Caso{"65280", "#00FF00"},
                          Caso{"4278190335", "#FF0000"}, Caso{"0", "#000000"}})
        EXPECT_EQ(ColorHTML(QString::fromLatin1(c.entra)), QString::fromLatin1(c.sale)) << c.entra;
    // The number carries red in its lowest byte, so 16711680, which is FF0000 in hexadecimal,
    // comes out as blue, #0000FF. A fourth byte is ignored: 4278190335 is FF0000FF and gives the
    // same red as 255. Text that is no number raises an error instead of passing for black.
    EXPECT_THROW(ColorHTML(QStringLiteral("rojo")), ErrorEjecucion);

    int n = 0;
    // Stands in for the random source with 1 to 9 in turn, starting again at 1 after the 9, so the
    // mixed text can be compared exactly.
    const auto digitos = [&n] { return n++ % 9 + 1; };
    // Three digits follow each character of the code except the third and the last: A123, B456, C,
    // D789, E123, F. Six characters and twelve digits make 18.
    EXPECT_EQ(MezclarId(QStringLiteral("ABCDEF"), digitos), QStringLiteral("A123B456CD789E123F"));
    // Random digits: the code's characters at positions 1, 5, 9, 10, 14 and 18.
    const QString m = MezclarId(QStringLiteral("112010"));
    // An assertion that stops the test, since the loop below reads 18 positions and a shorter text
    // would be read past its end.
    ASSERT_EQ(m.size(), 18);
    QString codigo;
    for (int i = 0; i < 18; ++i) {
        // The same positions counted from zero. The filler is never 0, although the code itself
        // may hold zeros, as 112010 does.
        if (i == 0 || i == 4 || i == 8 || i == 9 || i == 13 || i == 17) codigo += m.at(i);
        else EXPECT_TRUE(m.at(i) >= u'1' && m.at(i) <= u'9') << m.toStdString();
    }
    EXPECT_EQ(codigo, QStringLiteral("112010"));
    // An empty code gives an empty text, with no filler digits.
    EXPECT_EQ(MezclarId(QString()), QString());
}

TEST(ViasDocumentos, AnclaDelPresupuesto)
{
    const QString link = QStringLiteral("https://p.x/ac/budget_file?id=1&ib=106&idc=0");
    // The type and the switch are given in lower case to show that "pr" and "si" count the same as
    // "PR" and "SI".
    const QString ancla = AnclaPresupuesto(link, QStringLiteral("pr"), QStringLiteral("si"));
    EXPECT_EQ(ancla, QStringLiteral("<a href='") + link + QStringLiteral("'> 'LINK PARA VISUALIZAR Y FIRMAR NUESTRA "
                                                                         "PROPUESTA, AQUI' </a>."));
    // The caption belongs to budgets. Another type still gets the anchor around the link, but with
    // nothing between the inner quotes.
    EXPECT_EQ(AnclaPresupuesto(link, QStringLiteral("FC"), QStringLiteral("SI")),
              QStringLiteral("<a href='") + link + QStringLiteral("'> '' </a>."));
    // An anchor from an earlier link, in capitals and with its closing dot. It is cut out up to
    // and including that dot and a line break takes its place, then the new one goes at the end.
    // Choosing a link again therefore replaces the old one instead of piling up anchors.
    const QString viejo = QStringLiteral("Hola<A HREF='https://viejo'> 'x' </A>.chau");
    EXPECT_EQ(MensajeConLinkPresupuesto(viejo, QStringLiteral("pr"), QStringLiteral("si"), ancla),
              QStringLiteral("Hola") + kCrLf + QStringLiteral("chau") + kCrLf + ancla);
    // With no earlier anchor the message is kept whole and the new one goes on a line of its own.
    EXPECT_EQ(MensajeConLinkPresupuesto(QStringLiteral("Hola"), QStringLiteral("PR"), QStringLiteral("SI"), ancla),
              QStringLiteral("Hola") + kCrLf + ancla);
    // Not a budget, or links off: the message as it was.
    EXPECT_EQ(MensajeConLinkPresupuesto(viejo, QStringLiteral("FC"), QStringLiteral("SI"), ancla), viejo);
    EXPECT_EQ(MensajeConLinkPresupuesto(viejo, QStringLiteral("PR"), QStringLiteral("NO"), ancla), viejo);
    // A closing that comes before the opening is no anchor.
    const QString revuelto = QStringLiteral("' </a>. y <a href='x");
    EXPECT_EQ(MensajeConLinkPresupuesto(revuelto, QStringLiteral("PR"), QStringLiteral("SI"), ancla),
              revuelto + kCrLf + ancla);
}

TEST(ViasDocumentos, ArchivoDeLista)
{
    QTemporaryDir d;
    const QString ruta = d.filePath(QStringLiteral("ComandosI.txt"));
    // With false the line is added at the end, and the file is created if it is not there yet, so
    // this first call needs no preparation.
    crearArchivo(ruta, QStringLiteral("a.pdf"), false);
    crearArchivo(ruta, QStringLiteral("b.pdf"), false);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "a.pdf\r\nb.pdf\r\n");
    // The same QFile is opened again below, and an open one refuses a second open.
    f.close();
    // With true the file starts over: the two earlier names are gone and c.pdf is left alone.
    crearArchivo(ruta, QStringLiteral("c.pdf"), true);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "c.pdf\r\n");
    // There is no check on the result; an exception leaving the call would fail the test.
    crearArchivo(d.filePath(QStringLiteral("no/existe/x.txt")), QStringLiteral("x"), true);   // passed over
}

// ---- WhatsApp -------------------------------------------------------------------------------------------

TEST(ViasWhatsapp, Telefonos)
{
    // The "15" is found by what is left around it, as area codes have two, three or four digits.
    // 0351 155 123456 loses its 0 and has twelve digits, 351155123456; taking the 15 after 351
    // leaves the ten of 3515123456, and 549 goes in front. A number already starting with 549 does
    // not get it twice, and one too short to be complete keeps its digits.
    struct Caso {
        const char *entra, *sale;
    };
    // Every way an Argentine mobile is written gives 549, the area code and
    // the number (ten digits), without the trunk 0 and the "15".
    for (const Caso &c : {Caso{"11 5555-1234", "5491155551234"}, Caso{"+54 9 11 5555-1234", "5491155551234"},
                          Caso{"+54 11 5555-1234", "5491155551234"}, Caso{"011 15 5555-1234", "5491155551234"},
                          Caso{"(011) 15-5555-1234", "5491155551234"}, Caso{"0054 9 11 5555 1234", "5491155551234"},
                          Caso{"0351 155 123456", "5493515123456"}, Caso{"351/15-512-3456", "5493515123456"},
                          Caso{"+54 9 351 15 512 3456", "5493515123456"}, Caso{"02221 15 123456", "5492221123456"},
                          Caso{"0221.15.411.2233", "5492214112233"}, Caso{"351/555-7788", "5493515557788"},
                          Caso{"3515557788", "5493515557788"},
                          // Another country's number typed in international form stays as typed.
                          Caso{"+598 99 123 456", "59899123456"}, Caso{"0034 612 34 56 78", "34612345678"},
                          Caso{"549", "549"}, Caso{"'11'5", "549115"}})        EXPECT_EQ(TelefonoWhatsapp(QString::fromLatin1(c.entra)), QString::fromLatin1(c.sale)) << c.entra;
}

TEST(ViasWhatsapp, Enlace)
{
    // The phone passes through the same rules as in the Telefonos test, so it can be given as the
    // user wrote it. The text uses %20 for a blank, not +.
    EXPECT_EQ(EnlaceWhatsapp(QStringLiteral("11 5555-1234"), QStringLiteral("Hola mundo")),
              QStringLiteral("https://web.whatsapp.com/send?phone=5491155551234&text=Hola%20mundo"));
    // The whole text encoded: line breaks (CR LF or alone) as %0A, & # + % and accents escaped.
    EXPECT_EQ(TextoCodificadoWhatsapp(QStringLiteral("a\r\nb\nc & d #1 +2 50% ñ")),
              QStringLiteral("a%0Ab%0Ac%20%26%20d%20%231%20%2B2%2050%25%20%C3%B1"));
}

TEST(ViasWhatsapp, Texto)
{
    // Empty message, subject, no link.
    EXPECT_EQ(TextoWhatsapp(QString(), QStringLiteral("Factura"), QString()), kCrLf + QStringLiteral("Factura") + kCrLf);
    // Subject and link are trimmed. A message that is not empty is followed by a line holding a
    // single blank and then an empty line, a gap that the empty message above does not get.
    EXPECT_EQ(TextoWhatsapp(QStringLiteral("Hola"), QStringLiteral("  Factura "), QStringLiteral(" https://l/a.pdf ")),
              QStringLiteral("Hola") + kCrLf + QStringLiteral(" ") + kCrLf + kCrLf + QStringLiteral("Factura") + kCrLf + kCrLf +
                  QStringLiteral("Link del documento : https://l/a.pdf") + kCrLf);
    // A cash report's message is left out.
    EXPECT_EQ(TextoWhatsapp(QStringLiteral("Su saldo consolidado de caja es 5"), QStringLiteral("Caja"), QString()),
              kCrLf + QStringLiteral("Caja") + kCrLf);
    // The budget anchor loses its markup; its caption goes to a line of its own.
    EXPECT_EQ(TextoWhatsapp(QStringLiteral("Ver <a href='https://p/x'> 'LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, "
                                           "AQUI' </a>."),
                            QStringLiteral("Presupuesto"), QString()),
              QStringLiteral("Ver https://p/x") + kCrLf + QStringLiteral("LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, "
                                                                       "AQUI") +
                  kCrLf + QStringLiteral(" ") + kCrLf + kCrLf + QStringLiteral("Presupuesto") + kCrLf);
    // Adds the link's line after a line break and leaves none at the end, so whoever goes on
    // writing after it has to add one.
    EXPECT_EQ(AgregaLinkDocumento(QStringLiteral("t"), QStringLiteral("L")),
              QStringLiteral("t") + kCrLf + QStringLiteral("Link del documento : L"));
}

TEST(ViasWhatsapp, SubidasDeLosAdjuntos)
{
    const QDate hoy(2026, 3, 7);
    // A single attachment is named after its document, the type followed by the number: FC and
    // 0001000012345A.
    auto una = SubidasWhatsapp(QStringLiteral("/t/f.pdf"), QStringLiteral("FC"), QStringLiteral("0001000012345A"), hoy);
    // Stops the test if the list is empty, before its first element is read.
    ASSERT_EQ(una.size(), 1);
    EXPECT_EQ(una[0].nombre, QStringLiteral("FC0001000012345A"));
    EXPECT_EQ(una[0].extension, QStringLiteral("PDF"));
    // Without a type or a number the name falls back to the date, padded this time: 7 March 2026
    // gives 20260307.
    una = SubidasWhatsapp(QStringLiteral("/t/pagina.htm"), QString(), QString(), hoy);
    EXPECT_EQ(una[0].nombre, QStringLiteral("20260307"));
    EXPECT_EQ(una[0].extension, QStringLiteral("HTML"));
    EXPECT_EQ(SubidasWhatsapp(QStringLiteral("/t/factura.PDF"), QString(), QString(), hoy)[0].extension, QStringLiteral("PDF"));
    // A list of blanks holds no attachment, so there is nothing to upload.
    EXPECT_TRUE(SubidasWhatsapp(QStringLiteral("  "), QString(), QString(), hoy).isEmpty());
    // With several files the type and number no longer name them, as they would all share one
    // name. The date with the position in the list, counted from 0, keeps them apart.
    const auto varias = SubidasWhatsapp(QStringLiteral("/t/pagina.htm;/t/Style_VedeROZO.css"), QStringLiteral("FC"),
                                        QStringLiteral("1"), hoy);
    ASSERT_EQ(varias.size(), 2);
    EXPECT_EQ(varias[0].nombre, QStringLiteral("20260307_0"));
    EXPECT_EQ(varias[1].nombre, QStringLiteral("20260307_1"));
    EXPECT_EQ(varias[0].extension, QStringLiteral("HTML"));
    EXPECT_EQ(varias[1].extension, QStringLiteral("css"));
    // Each file keeps what it is, so that the phone opens it: its own
    // extension, "PDF" and "HTML" for a PDF and a page; none, as before.
    struct Caso {
        const char *ruta, *TC, *extension;
    };
    // A file without an extension is the one case where the type decides: PDF when there is one,
    // HTML when there is none. A real extension wins over the type and keeps its case, as JPG
    // does.
    for (const Caso &c : {Caso{"/t/planilla.xlsx", "", "xlsx"}, Caso{"/t/planilla.xlsx", "FC", "xlsx"},
                          Caso{"/t/foto.JPG", "", "JPG"}, Caso{"/t/pagina.htm", "FC", "HTML"},
                          Caso{"/t/CRM_1.html", "", "HTML"}, Caso{"/t/sin_extension", "", "HTML"},
                          Caso{"/t/sin_extension", "FC", "PDF"}, Caso{"/t/f.pdf", "", "PDF"}})
        EXPECT_EQ(SubidasWhatsapp(QString::fromLatin1(c.ruta), QString::fromLatin1(c.TC), QStringLiteral("1"), hoy)[0].extension,
                  QString::fromLatin1(c.extension))
            << c.ruta << " " << c.TC;
    EXPECT_EQ(SubidasWhatsapp(QStringLiteral("/t/a.docx;/t/b.pdf;/t/c"), QString(), QString(), hoy)[0].extension,
              QStringLiteral("docx"));
    // In a list of several, a file without an extension counts as a PDF even with no type, unlike
    // the single file above.
    EXPECT_EQ(SubidasWhatsapp(QStringLiteral("/t/a.docx;/t/b.pdf;/t/c"), QString(), QString(), hoy)[2].extension,
              QStringLiteral("PDF"));
    EXPECT_EQ(SubidasWhatsapp(QStringLiteral("/t/x.pdf;"), QString(), QString(), hoy).size(), 2);
    // Links from the last to the first; a style sheet's left out.
    EXPECT_EQ(LinksDeSubidas({QStringLiteral("https://l/a.htm"), QStringLiteral("https://l/b.css"), QStringLiteral("https://l/c.pdf")}),
              kCrLf + QStringLiteral("https://l/c.pdf") + kCrLf + QStringLiteral("https://l/a.htm") + kCrLf + kCrLf);
}

TEST(ViasWhatsapp, NombreDeArchivoDeUnaUrl)
{
    struct Caso {
        const char *entra;
        bool force;
        const char *sale;
    };
    // Each %xx is read as one Latin-1 character, its hexadecimal digits in either case. A blank
    // then becomes _ and a slash becomes a backslash. With force, + becomes _ as well. A decoded %
    // is not read again: 100%25+x gives 100%_x.
    for (const Caso &c : {Caso{"mi%20archivo%2Fcopia", false, "mi_archivo\\copia"}, Caso{"100%25+x", true, "100%_x"},
                          Caso{"a+b", false, "a+b"}, Caso{"%e1rbol%C1", false, "\xe1rbol\xc1"}})
        EXPECT_EQ(GetStringFile(QString::fromLatin1(c.entra), c.force), QString::fromLatin1(c.sale)) << c.entra;
    // Neither digits that are not hexadecimal nor an escape cut short at the end of the text are
    // passed through; both raise an error.
    EXPECT_THROW(GetStringFile(QStringLiteral("a%zz"), false), ErrorEjecucion);
    EXPECT_THROW(GetStringFile(QStringLiteral("a%4"), false), ErrorEjecucion);
    // Takes what follows the last slash and decodes it with + turned into _, as force does.
    // Without a slash there is no file name and the result is empty.
    EXPECT_EQ(NombreArchivoDeURL(QStringLiteral("https://d.x/Clientes/1/mi%20doc+1.pdf")), QStringLiteral("mi_doc_1.pdf"));
    EXPECT_EQ(NombreArchivoDeURL(QStringLiteral("sinbarra")), QString());
}

// ---- pictures ---------------------------------------------------------------------------------------------

TEST(ViasImagenes, AjustarTamano)
{
    struct Caso {
        float w, h, W, H;
        int sw, sh;
    };
    // The smaller of the two ratios rules, so the picture fits both ways: 3000 x 1000 is scaled by
    // 1100/3000 to 1100 x 366.67, rounded to 367. In 1200 x 100 the width alone is too large, yet
    // the height shrinks with it to 92. A picture that already fits is not enlarged.
    for (const Caso &c : {Caso{2200, 1900, 1100, 950, 1100, 950}, Caso{800, 600, 1100, 950, 800, 600},
                          Caso{3000, 1000, 1100, 950, 1100, 367}, Caso{1000, 3000, 1100, 950, 317, 950},
                          Caso{2000, 2000, 1100, 950, 950, 950}, Caso{1100, 950, 1100, 950, 1100, 950},
                          Caso{1200, 100, 1100, 950, 1100, 92}}) {
        float w = 0, h = 0;
        AjustarTamano(c.w, c.h, c.W, c.H, w, h);
        EXPECT_EQ(int(std::nearbyint(w)), c.sw) << c.w << "x" << c.h;
        EXPECT_EQ(int(std::nearbyint(h)), c.sh) << c.w << "x" << c.h;
        // The limit is checked on the unrounded sizes, with a small margin for the float
        // arithmetic.
        EXPECT_LE(w, c.W + 0.01f);
        EXPECT_LE(h, c.H + 0.01f);
    }
    // 600 x 400 pixels (9000 x 6000 twips) in the 11295 x 4095 twip preview.
    const QRectF r = RectEscalado(QSizeF(9000, 6000), QSizeF(11295, 4095));
    // The height limits the scale: 4095 / 6000 is 0.6825, and 9000 times that is 6142.5. The width
    // left over is shared between both sides, (11295 - 6142.5) / 2 = 2576.25, so the picture is
    // centred.
    EXPECT_NEAR(r.width(), 6142.5, 0.01);
    EXPECT_NEAR(r.height(), 4095, 0.01);
    EXPECT_NEAR(r.left(), 2576.25, 0.01);
    EXPECT_NEAR(r.top(), 0, 0.01);
    float lado = 200, otro = 100;
    // Takes 50 off the first side and scales the other by the same ratio: 200 becomes 150, three
    // quarters, so 100 becomes 75. Both are changed in place.
    ReducirProporcional(lado, otro, 50);
    EXPECT_FLOAT_EQ(lado, 150);
    EXPECT_FLOAT_EQ(otro, 75);
    // A side of zero has no ratio to scale by. The other side must come out as 0, not as the
    // result of dividing by zero.
    lado = 0;
    otro = 100;
    ReducirProporcional(lado, otro, 0);
    EXPECT_FLOAT_EQ(otro, 0);
}

TEST(ViasImagenes, Sellos)
{
    const QDateTime m(QDate(2026, 3, 7), QTime(9, 5, 3));
    // Year, month, hour, minute and second without padding, and no day: 2026, 3, 9, 5, 3. Hence
    // the shared stamp below, where 10:01:05 and 1:00:15 both read 1015.
    EXPECT_EQ(SelloImagenPegada(m), QStringLiteral("20263953"));
    // The stamp of a picture that was looked up does include the day, the 7 after the month, also
    // without padding.
    EXPECT_EQ(SelloImagenBuscada(m), QStringLiteral("202637953"));
    // Two pastes of a month that share a stamp.
    EXPECT_EQ(SelloImagenPegada(QDateTime(QDate(2026, 3, 1), QTime(10, 1, 5))),
              SelloImagenPegada(QDateTime(QDate(2026, 3, 20), QTime(1, 0, 15))));
}
