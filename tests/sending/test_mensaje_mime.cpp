// The MIME writer: the headers (encoded where they must be, never more than
// one line per value), the parts and their boundaries, base64 bodies and
// attachments that decode to what was given, and a page's own charset.

#include "sending/mensaje_mime.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The parts of a multipart body between its boundaries.
QList<QByteArray> partes(const QByteArray &mensaje, const QByteArray &limite)
{
    // Gives the parts in message order, without their boundary lines. It works on a nested
    // multipart as well, since a part is bytes in the same layout as a message.
    QList<QByteArray> r;
    const QByteArray marca = "--" + limite;
    // An opening boundary is the marker followed at once by CR LF. The closing one has two more
    // dashes after the marker, so it never matches here and the loop ends after the last part.
    qsizetype i = mensaje.indexOf(marca + "\r\n");
    while (i >= 0) {
        const qsizetype inicio = i + marca.size() + 2;
        // The CR LF before a boundary belongs to the boundary and not to the part, so it is left
        // out of the slice.
        const qsizetype fin = mensaje.indexOf("\r\n" + marca, inicio);
        // A part with no boundary after it is not added, so a message cut short shows up as a
        // wrong count of parts.
        if (fin < 0) break;
        r << mensaje.mid(inicio, fin - inicio);
        // fin + 2 is the first dash of the boundary that ended this part. The same line can open
        // the next part, so the search must not start beyond it.
        i = mensaje.indexOf(marca + "\r\n", fin + 2);
    }
    return r;
}
// Reads the boundary from the text, so the tests need not know how it is made. It is empty when
// the header is not there in this exact form, folded before a quoted boundary, and so callers
// check it first.
QByteArray limite(const QByteArray &encabezados, const char *subtipo)
{
    const QRegularExpression re(QStringLiteral("multipart/%1;\r\n boundary=\"([^\"]+)\"").arg(QLatin1StringView(subtipo)));
    return re.match(QString::fromLatin1(encabezados)).captured(1).toLatin1();
}
// The body starts after the first blank line, four bytes past the CR LF CR LF. The argument must
// have its headers: a part from partes() does, and so does a whole message of a single part.
QByteArray cuerpo(const QByteArray &parte) { return parte.mid(parte.indexOf("\r\n\r\n") + 4); }
// fromBase64 skips characters outside its alphabet, so the line breaks of the body need not be
// taken out first.
QByteArray decodifica(const QByteArray &parte) { return QByteArray::fromBase64(cuerpo(parte)); }
// An encoded-word header value back to text.
QString palabras(const QByteArray &valor)
{
    QString r;
    // Only what is inside encoded words is kept: the folding between them is dropped, as RFC 2047
    // asks, and so is plain text. Each word is decoded from UTF-8 on its own, so a character split
    // over two words would come out damaged and the comparison would fail.
    const QRegularExpression re(QStringLiteral("=\\?UTF-8\\?B\\?([^?]*)\\?="));
    auto it = re.globalMatch(QString::fromLatin1(valor));
    while (it.hasNext()) r += QString::fromUtf8(QByteArray::fromBase64(it.next().captured(1).toLatin1()));
    return r;
}

// The base message that most tests copy and alter. Its values are chosen to exercise rules checked
// below, so changing one means changing the expected text too.
MensajeMime ejemplo()
{
    MensajeMime m;
    m.de = QStringLiteral("envios@teska.com.ar");
    m.responderA = QStringLiteral("ventas@teska.com.ar");
    // The empty recipient in the middle must leave no trace in the To header.
    m.para = {QStringLiteral("a@correo.com.ar"), QString(), QStringLiteral("b@correo.com.ar")};
    m.asunto = QStringLiteral("Factura de mayo");
    // One line ends with CR LF and the other with a lone LF, to see both leave as CR LF.
    m.texto = QStringLiteral("Línea uno\r\nLínea dos\n");
    m.html = QStringLiteral("<HTML><BODY>Linea uno<BR></BODY></HTML>");
    QByteArray binario;
    // 1000 bytes are three full rounds of 0 to 255 and 232 bytes more, so zeros, CR and LF are
    // among the data that must come back unchanged.
    for (int i = 0; i < 1000; ++i) binario.append(char(i % 256));
    m.adjuntos = {{QStringLiteral("resumen.pdf"), "application/pdf", binario},
                  {QStringLiteral("Liquidación año 2025.xlsx"), QByteArray(), "datos"}};
    // A fixed offset of three hours west, so the expected -0300 does not depend on the time zone
    // of the machine.
    m.fecha = QDateTime(QDate(2025, 6, 30), QTime(14, 5, 9), QTimeZone(-3 * 3600));
    m.semilla = "prueba";
    return m;
}

TEST(MensajeMime, EncabezadosYPartes)
{
    const MensajeMime m = ejemplo();
    const QByteArray t = EscribeMime(m);
    // The cut drops the CR LF of the last header, so a check that ends in CR LF can only match a
    // header with another one after it.
    const QByteArray encabezados = t.left(t.indexOf("\r\n\r\n"));
    // Date has to be the first header. The others are searched with a CR LF in front, which ties
    // the match to the start of a line.
    EXPECT_TRUE(encabezados.startsWith("Date: Mon, 30 Jun 2025 14:05:09 -0300\r\n")) << encabezados.constData();
    EXPECT_TRUE(encabezados.contains("\r\nFrom: envios@teska.com.ar\r\n"));
    EXPECT_TRUE(encabezados.contains("\r\nReply-To: ventas@teska.com.ar\r\n"));
    EXPECT_TRUE(encabezados.contains("\r\nTo: a@correo.com.ar,\r\n b@correo.com.ar\r\n"));
    EXPECT_TRUE(encabezados.contains("\r\nSubject: Factura de mayo\r\n"));
    EXPECT_TRUE(encabezados.contains("\r\nMIME-Version: 1.0\r\n"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\r\nMessage-ID: <[0-9a-f]+\\.[0-9]+@teska\\.com\\.ar>\r\n"))
                    .match(QString::fromLatin1(encabezados))
                    .hasMatch());
    // Every line ends with CR LF and none passes 76 characters.
    for (const QByteArray &linea : t.split('\n')) {
        // The message ends with CR LF, so the last piece of the split is empty and has no CR to
        // look for.
        EXPECT_TRUE(linea.isEmpty() || linea.endsWith('\r')) << linea.constData();
        // The split takes away the LF but leaves the CR, hence 77 for a line of 76 characters.
        EXPECT_LE(linea.size(), 77) << linea.constData() << "|";
    }

    const QByteArray mixto = limite(encabezados, "mixed");
    ASSERT_FALSE(mixto.isEmpty());
    const QList<QByteArray> p = partes(t, mixto);
    // The pair of bodies counts as one part, then come the two attachments. It is an ASSERT
    // because p is indexed below.
    ASSERT_EQ(p.size(), 3);
    EXPECT_TRUE(t.endsWith("--" + mixto + "--\r\n"));
    // The first part is a multipart with a boundary of its own, read from its own headers. The
    // plain text comes before the HTML, as readers take the last alternative they can show.
    const QByteArray alternativo = limite(p[0], "alternative");
    const QList<QByteArray> cuerpos = partes(p[0], alternativo);
    ASSERT_EQ(cuerpos.size(), 2);
    EXPECT_TRUE(cuerpos[0].startsWith("Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n"));
    // Text lines end with CR LF, whatever they came with.
    EXPECT_EQ(QString::fromUtf8(decodifica(cuerpos[0])), QStringLiteral("Línea uno\r\nLínea dos\r\n"));
    EXPECT_TRUE(cuerpos[1].startsWith("Content-Type: text/html; charset=UTF-8\r\n"));
    EXPECT_EQ(decodifica(cuerpos[1]), m.html.toUtf8());

    EXPECT_TRUE(p[1].startsWith("Content-Type: application/pdf;\r\n name=\"resumen.pdf\"\r\n"
                                "Content-Disposition: attachment;\r\n filename=\"resumen.pdf\"\r\n"));
    EXPECT_EQ(decodifica(p[1]), m.adjuntos[0].datos);
    // A name with accents and blanks: encoded, and as an RFC 2231 parameter.
    EXPECT_TRUE(p[2].startsWith("Content-Type: application/octet-stream;\r\n name=\"=?UTF-8?B?"));
    // The percent codes are the UTF-8 bytes of the name: ó is C3 B3, ñ is C3 B1 and a blank is 20.
    EXPECT_TRUE(p[2].contains(" filename*=UTF-8''Liquidaci%C3%B3n%20a%C3%B1o%202025.xlsx\r\n")) << p[2].constData();
    EXPECT_EQ(decodifica(p[2]), "datos");
}

TEST(MensajeMime, UnaSolaParte)
{
    MensajeMime m = ejemplo();
    m.adjuntos.clear();
    m.html.clear();
    QByteArray t = EscribeMime(m);
    EXPECT_FALSE(t.contains("multipart"));
    // With a single body the type is a header of the message itself, with no boundaries around it.
    EXPECT_TRUE(t.contains("\r\nContent-Type: text/plain; charset=UTF-8\r\n"));
    m.texto.clear();
    m.html = QStringLiteral("<HTML></HTML>");
    t = EscribeMime(m);
    EXPECT_FALSE(t.contains("multipart"));
    EXPECT_TRUE(t.contains("\r\nContent-Type: text/html; charset=UTF-8\r\n"));
    // The whole message can be given to decodifica here, because its first blank line is the one
    // before the only body.
    EXPECT_EQ(decodifica(t), "<HTML></HTML>");
    // No reply-to: no header.
    m.responderA.clear();
    EXPECT_FALSE(EscribeMime(m).contains("Reply-To"));
}

// The sender and the answers' addresses as typed ("Name <address>", lists)
// become headers a client reads back: the name quoted or in encoded words,
// the address between angle brackets, one address a line.
TEST(MensajeMime, DireccionesConNombre)
{
    struct Caso {
        QString escrito;
        QByteArray encabezado;
    };
    const Caso casos[] = {
        {QStringLiteral(" ventas@teska.com.ar "), "Reply-To: ventas@teska.com.ar"},
        {QStringLiteral("Ventas Teska <ventas@teska.com.ar>"), "Reply-To: \"Ventas Teska\" <ventas@teska.com.ar>"},
        {QStringLiteral("\"Perez, Juan\" <j@x.com.ar>; otro@x.com.ar"), "Reply-To: \"Perez, Juan\" <j@x.com.ar>,\r\n otro@x.com.ar"},
        {QStringLiteral("a@x.com.ar, b@x.com.ar;"), "Reply-To: a@x.com.ar,\r\n b@x.com.ar"},
        {QStringLiteral("Peña, Martín <p@x.com.ar>"), "Reply-To: =?UTF-8?B?UGXDsWEsIE1hcnTDrW4=?= <p@x.com.ar>"},
    };
    for (const Caso &c : casos) {
        MensajeMime m = ejemplo();
        m.responderA = c.escrito;
        const QByteArray t = EscribeMime(m);
        // The expected text is held between a line break and the To header, so an address too many
        // or a separator left over fails the check.
        EXPECT_TRUE(t.contains("\r\n" + c.encabezado + "\r\nTo: ")) << c.escrito.toStdString() << "\n" << t.left(400).constData();
    }
    MensajeMime m = ejemplo();
    m.de = QStringLiteral("Cobranzas Güemes <cobranzas@teska.com.ar>");
    const QByteArray t = EscribeMime(m);
    EXPECT_TRUE(t.contains("\r\nFrom: =?UTF-8?B?Q29icmFuemFzIEfDvGVtZXM=?= <cobranzas@teska.com.ar>\r\n")) << t.left(400).constData();
    // The domain of the id must come out of the angle brackets of the sender, without the closing
    // one and without the name.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\r\nMessage-ID: <[0-9a-f]+\\.[0-9]+@teska\\.com\\.ar>\r\n"))
                    .match(QString::fromLatin1(t))
                    .hasMatch());
}

TEST(MensajeMime, NingunValorAgregaEncabezados)
{
    MensajeMime m = ejemplo();
    // Each field carries a line break followed by text that would read as a header if it began a
    // line.
    m.asunto = QStringLiteral("Hola\r\nBcc: espia@otro.com");
    m.para = {QStringLiteral("a@correo.com.ar>\r\nBcc: <espia@otro.com")};
    m.responderA = QStringLiteral("x@y.com\nX-Otro: 1");
    m.adjuntos = {{QStringLiteral("a\"\r\nX-Mal: 1.txt"), "text/plain", "x"}};
    const QByteArray t = EscribeMime(m);
    // Every line of the message is looked at, so the headers of the attachment are covered as well
    // as those at the top.
    for (const QByteArray &linea : t.split('\n')) {
        EXPECT_FALSE(linea.startsWith("Bcc:")) << linea.constData();
        EXPECT_FALSE(linea.startsWith("X-")) << linea.constData();
    }
    // CR and LF become one blank each, hence the two blanks after Hola: the text stays in the
    // subject, on the same line.
    EXPECT_TRUE(t.contains("\r\nSubject: Hola  Bcc: espia@otro.com\r\n"));
}

TEST(MensajeMime, EncabezadosCodificados)
{
    EXPECT_EQ(ValorEncabezado(QStringLiteral("Factura 0001")), "Factura 0001");
    const QString largo = QStringLiteral("Liquidación de comisiones del mes de junio — sucursal Córdoba, año 2025 ñandú");
    const QByteArray v = ValorEncabezado(largo);
    // RFC 2047 allows 75 characters for an encoded word. trimmed() takes off the CR and the blank
    // that begins a folded line, which are not part of the word.
    for (const QByteArray &linea : v.split('\n')) EXPECT_LE(linea.trimmed().size(), 75) << linea.constData();
    EXPECT_EQ(palabras(v), largo);
    // A character is never cut between two words.
    const QString emojis = QString(30, QChar(0x00F1)) + QStringLiteral("\U0001F600\U0001F600\U0001F600");
    EXPECT_EQ(palabras(ValorEncabezado(emojis)), emojis);
    // 100 bytes make 136 characters of base64, so the first line is a full one: 76 and its CR.
    EXPECT_EQ(Base64EnLineas(QByteArray(100, 'x')).split('\n').first().size(), 77);
    EXPECT_EQ(TipoDeArchivo(QStringLiteral("x.pdf")), "application/pdf");
    EXPECT_EQ(TipoDeArchivo(QStringLiteral("x.desconocida")), "application/octet-stream");
    EXPECT_EQ(FechaCorreo(QDateTime(QDate(2024, 1, 7), QTime(9, 0, 0), QTimeZone(5 * 3600 + 1800))),
              "Sun, 07 Jan 2024 09:00:00 +0530");
}

TEST(MensajeMime, PaginaLatin1)
{
    // The program's pages declare ISO-8859-1: the part says the same and
    // carries those bytes; a page with other characters goes as UTF-8.
    MensajeMime m;
    m.de = QStringLiteral("a@b.com");
    m.html = QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-1\">Compañía");
    QByteArray t = EscribeMime(m);
    EXPECT_TRUE(t.contains("Content-Type: text/html; charset=ISO-8859-1"));
    EXPECT_EQ(decodifica(t), m.html.toLatin1());
    // The euro sign does not exist in ISO-8859-1, so this one character changes the charset of the
    // whole part, although the META tag stays as it was.
    m.html += QStringLiteral(" €");
    t = EscribeMime(m);
    EXPECT_TRUE(t.contains("Content-Type: text/html; charset=UTF-8"));
    EXPECT_EQ(decodifica(t), m.html.toUtf8());
}

// A header folded for the server's line limit: every line within 78
// characters, and unfolded (RFC 5322) or decoded (RFC 2047) it is the value.
TEST(MensajeMime, EncabezadosLargosPlegados)
{
    QString frase;
    while (frase.size() < 1200) frase += QStringLiteral("Saldo de la cuenta corriente  al cierre ");
    // The phrase has 40 characters, so 30 rounds give exactly 1200 and the value ends in a blank,
    // which has to survive the folding too.
    frase = frase.left(1200);
    struct Caso {
        const char *nombre;
        QString valor;
        bool codificado;
    };
    // The flag tells which form to expect. Plain ASCII is folded at its own blanks; a word too
    // long for a line has no place to fold, so it goes encoded although it has no accents.
    const Caso casos[] = {
        {"corto", QStringLiteral("Factura de mayo"), false},
        {"largo con blancos dobles", frase, false},
        {"una palabra larga", QString(1200, u'z'), true},
        {"blancos y una palabra larga", QStringLiteral("Ver ") + QString(200, u'w') + QStringLiteral(" fin"), true},
        {"con acentos", QString(300, u'ó'), true},
    };
    for (const Caso &c : casos) {
        const QByteArray h = EncabezadoPlegado("Subject", c.valor);
        ASSERT_TRUE(h.startsWith("Subject: ")) << c.nombre;
        // 78 characters and the CR that the split leaves.
        for (const QByteArray &linea : h.split('\n')) EXPECT_LE(linea.size(), 79) << c.nombre << " " << linea.constData();
        // The header comes without its final line break, which is left for whoever joins the
        // headers.
        EXPECT_FALSE(h.endsWith("\r\n")) << c.nombre;
        if (c.codificado) {
            EXPECT_EQ(palabras(h.mid(9)), c.valor) << c.nombre;
        } else {
            QByteArray desplegado = h;
            // Only the line breaks are removed. The blank that starts a folded line is one of the
            // value's own, so folding may neither add nor lose any.
            desplegado.replace("\r\n", "");
            EXPECT_EQ(QString::fromLatin1(desplegado.mid(9)), c.valor) << c.nombre;
        }
    }
    EXPECT_EQ(EncabezadoPlegado("Subject", QStringLiteral("Factura de mayo")), "Subject: Factura de mayo");
    // In a whole message too.
    MensajeMime m = ejemplo();
    m.asunto = frase;
    const QByteArray t = EscribeMime(m);
    for (const QByteArray &linea : t.split('\n')) EXPECT_LE(linea.size(), 79) << linea.constData();
}

// An attachment read from its file as the message goes: the same bytes as
// the message with its data in memory, whatever the pieces asked for; a file
// that shrank or stopped being a regular file stops the reading.
TEST(MensajeMime, AdjuntoLeidoDeSuArchivo)
{
    QTemporaryDir dir;
    QByteArray datos;
    // The second term shifts the pattern every thousand bytes, so a block repeated or out of place
    // does not look like the right one.
    for (int i = 0; i < 300000; ++i) datos.append(char((i * 7 + i / 1000) % 256));
    const QString ruta = dir.filePath(QStringLiteral("liquidacion.pdf"));
    {
        // The inner block closes the file, and so writes out its buffer, before a reader opens it.
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
    }
    MensajeMime enMemoria = ejemplo();
    enMemoria.adjuntos = {{QStringLiteral("liquidacion.pdf"), "application/pdf", datos}};
    MensajeMime deArchivo = enMemoria;
    deArchivo.adjuntos[0].datos.clear();
    deArchivo.adjuntos[0].ruta = ruta;
    // The size is given beforehand and not taken from the data, which is now empty. It stays at
    // 300000 in the cases below, where the file no longer has it.
    deArchivo.adjuntos[0].tamano = datos.size();
    // The messages differ only in their id (it carries the moment).
    const auto sinId = [](const QByteArray &t) {
        return QString::fromLatin1(t).remove(QRegularExpression(QStringLiteral("Message-ID: [^\\r]*\\r\\n"))).toLatin1();
    };
    // The boundaries stay in the comparison, so two messages with the same content and seed must
    // get the same ones.
    const QByteArray esperado = sinId(EscribeMime(enMemoria));
    // Pieces of 7 bytes cut through groups of four base64 characters and through line breaks. The
    // largest, 1048576 bytes, is more than the whole message, of some 410000.
    for (const qsizetype pieza : {qsizetype(7), qsizetype(4096), qsizetype(1 << 20)}) {
        LectorMime lector(deArchivo);
        QByteArray leido;
        QByteArray b(pieza, '\0');
        for (;;) {
            const qsizetype n = lector.lee(b.data(), pieza);
            ASSERT_GE(n, 0) << lector.error().toStdString();
            // Zero is the end of the message and a negative number is a failure, with its reason
            // in error().
            if (n == 0) break;
            leido.append(b.constData(), n);
        }
        EXPECT_EQ(leido.size(), lector.tamano()) << pieza;
        EXPECT_TRUE(sinId(leido) == esperado) << pieza;
    }
    EXPECT_EQ(LargoBase64EnLineas(0), 0);
    // 57 bytes fill one line: 76 characters and CR LF make 78. One byte more opens a line of four
    // characters, padding included, with its own CR LF, which gives 84.
    EXPECT_EQ(LargoBase64EnLineas(57), 78);
    EXPECT_EQ(LargoBase64EnLineas(58), 78 + 4 + 2);

    // The file shrank after it was taken.
    {
        QFile f(ruta);
        ASSERT_TRUE(f.resize(1000));
    }
    LectorMime corto(deArchivo);
    QByteArray b(1 << 16, '\0');
    qsizetype n = 0;
    // The failure may come after some good pieces, as the headers go before the attachment, so it
    // reads on until nothing more is given.
    while ((n = corto.lee(b.data(), b.size())) > 0) {}
    EXPECT_EQ(n, -1);
    EXPECT_TRUE(corto.error().contains(QStringLiteral("cambio mientras se enviaba"))) << corto.error().toStdString();
    // Replaced by a pipe: refused without opening it (the reading does not wait).
    QFile::remove(ruta);
    // Opening a pipe to read waits for somebody to write to it. Nobody does here, so a reader that
    // opened it would hang the test.
    ASSERT_EQ(::mkfifo(ruta.toLocal8Bit().constData(), 0600), 0);
    LectorMime tuberia(deArchivo);
    while ((n = tuberia.lee(b.data(), b.size())) > 0) {}
    EXPECT_EQ(n, -1);
    EXPECT_TRUE(tuberia.error().contains(QStringLiteral("ya no es un archivo"))) << tuberia.error().toStdString();
}

} // namespace
