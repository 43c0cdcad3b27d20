// The command links: written and read back, and no stored text turning into
// another command.

#include "pages/enlaces.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Short names for the marks, so an expected link reads as a concatenation. Each one below starts
// with QString(I), which makes the whole sum a QString expression.
const QChar B(MarcaEnlace::Barra), Bl(MarcaEnlace::Blanco), I(MarcaEnlace::Inicio), S(MarcaEnlace::Separador);

TEST(LinkCampoValor, TextoComoLoEscribenLasPaginas)
{
    // The start mark comes once, then each field and each value is closed by a separator, the last
    // one too: three pairs give six separators.
    EXPECT_EQ(LinkCampoValor({{QStringLiteral("Anio"), QStringLiteral("2023")},
                              {QStringLiteral("Mes"), QStringLiteral("5")},
                              {QStringLiteral("Dia"), QStringLiteral("12")}}),
              QString(I) + "Anio" + S + "2023" + S + "Mes" + S + "5" + S + "Dia" + S + "12" + S);
    // A blank would end an unquoted HREF and a slash would open a new path segment, so both travel
    // as marks: "1/2" becomes 1, Barra, 2.
    EXPECT_EQ(LinkCampoValor({{QStringLiteral("nombre"), QStringLiteral("LA ESQUINA 1/2")}}),
              QString(I) + "nombre" + S + "LA" + Bl + "ESQUINA" + Bl + "1" + B + "2" + S);
    // An empty value still writes its separator, so two stand together and the pair keeps its
    // place.
    EXPECT_EQ(LinkCampoValor({{QStringLiteral("cuenta"), QString()}}), QString(I) + "cuenta" + S + S);
    // With no pairs there is no link at all, not a lone start mark.
    EXPECT_EQ(LinkCampoValor({}), QString());
}

// The pieces a page makes a row's link of, in a text it keeps, give
// LinkCampoValor's text.
TEST(LinkCampoValor, PorPiezasEnUnTextoQueSeReusa)
{
    // The rows cover plain text, characters that HTML or an address would read as syntax, an empty
    // value, text outside Latin-1, and a field name that needs escaping itself.
    const QList<ParCampoValor> filas[] = {
        {{QStringLiteral("tc"), QStringLiteral("FC")}, {QStringLiteral("comprobante"), QStringLiteral("000100000001A")}},
        {{QStringLiteral("tc"), QStringLiteral("NC B")}, {QStringLiteral("comprobante"), QStringLiteral("a/b&c=d'e~f")}},
        {{QStringLiteral("tc"), QString()}, {QStringLiteral("comprobante"), QStringLiteral("Güemes € 😀")}},
        {{QStringLiteral("Campo Raro/1"), QString(QChar(252)) + QChar(255) + QChar(0xD7)}},
    };
    QString r;
    for (const QList<ParCampoValor> &pares : filas) {
        // The text is shared by all the rows; unless emptied here, the previous row's link would
        // stay in front of the new one.
        r.resize(0);
        r += QChar(MarcaEnlace::Inicio);
        for (const ParCampoValor &p : pares) {
            AgregaTextoEnlace(r, p.campo);
            r += QChar(MarcaEnlace::Separador);
            const QByteArray latin1 = p.valor.toLatin1();
            // Converting to Latin-1 loses what it cannot hold, so the text is converted back and
            // compared. "Güemes € 😀" comes back different and takes the QStringView overload; the
            // other values take the Latin-1 one. Both must escape alike, since the result is
            // compared with the single text LinkCampoValor gives.
            if (QString::fromLatin1(latin1) == p.valor) AgregaTextoEnlace(r, QLatin1StringView(latin1));
            else AgregaTextoEnlace(r, QStringView(p.valor));
            r += QChar(MarcaEnlace::Separador);
        }
        EXPECT_EQ(r, LinkCampoValor(pares));
    }
}

TEST(LinkCampoValor, IdaYVuelta)
{
    // Some values already look encoded: "%41" left as it is would come back from an address as
    // "A".
    const QList<ParCampoValor> valores{
        {QStringLiteral("cuenta"), QStringLiteral("112010001")},
        {QStringLiteral("nombre"), QStringLiteral("Güemes & Cía. <S.A.> 50% \"oferta\"")},
        {QStringLiteral("Fecha"), QStringLiteral("01/02/2024 10:30:00")},
        {QStringLiteral("raro"), QString(QChar(252)) + QChar(253) + QChar(254) + QChar(255) + "~0041 %41 ?x #y \\z"},
        {QStringLiteral("otro"), QStringLiteral("€ 😀 _TCorigen_FC_CpteOrigen_000100000001A INSERTAR")},
    };
    const QString link = LinkCampoValor(valores);
    // One path segment, with the marker characters only where the link puts them.
    EXPECT_FALSE(link.contains(u'/'));
    EXPECT_FALSE(link.contains(u' '));
    EXPECT_EQ(link.count(I), 1);
    // Five pairs give ten separators. A character of a value passing for one would raise the count
    // and shift every pair read after it.
    EXPECT_EQ(link.count(S), 2 * valores.size());
    // In an address ? and # start the query and the fragment, % starts an escape, and browsers
    // take a backslash for a slash; quotes and angle brackets belong to the HTML around the link.
    for (const char *c : {"?", "#", "%", "\\", "\"", "<", ">"}) EXPECT_FALSE(link.contains(QLatin1StringView(c))) << c;

    const ComandoEnlace leido = LeeTextoEnlace(link);
    EXPECT_EQ(leido.tipo, ComandoEnlace::CampoValor);
    EXPECT_EQ(leido.pares, valores);
    // The field is written "nombre" and asked for as "NOMBRE": the lookup ignores case.
    EXPECT_EQ(ValorCampoEnlace(leido.pares, QStringLiteral("NOMBRE")), valores.at(1).valor);
    // An absent field compares equal to an empty text, so this result alone does not tell it from
    // a field stored empty.
    EXPECT_EQ(ValorCampoEnlace(leido.pares, QStringLiteral("ausente")), QString());
}

TEST(LeeEnlace, ComoLoInformaElNavegador)
{
    // The browser resolves the link against the page's folder and encodes
    // what an address cannot hold.
    const QString link = LinkCampoValor({{QStringLiteral("cuenta"), QStringLiteral("112010001")},
                                         {QStringLiteral("nombre"), QStringLiteral("DON JOSÉ / 2")}});
    const QUrl base = QUrl::fromLocalFile(QStringLiteral("/tmp/v_teska-root/C5320241479.htm"));
    // Resolving replaces the last segment of the base, the page's file name, with the link. The
    // percent-encoded bytes are plain ASCII, so fromLatin1 loses nothing.
    const QUrl url = base.resolved(QUrl(QString::fromLatin1(QUrl::toPercentEncoding(link))));
    const ComandoEnlace c = LeeEnlace(QUrl(url.toString(QUrl::FullyEncoded)));
    ASSERT_EQ(c.tipo, ComandoEnlace::CampoValor);
    EXPECT_EQ(c.pares.at(1).valor, QStringLiteral("DON JOSÉ / 2"));
    // The text kept in the command is the decoded segment, equal to the link as written, without
    // folder or percent escapes.
    EXPECT_EQ(c.texto, link);
}

TEST(LeeEnlace, MarcasYComandos)
{
    const QString dir = QStringLiteral("file:///tmp/v_teska-root/");
    // Fields a case leaves empty are checked as well: a command must not fill in data belonging to
    // another kind.
    struct Caso {
        QString texto;
        ComandoEnlace::Tipo tipo;
        QString tc, id, articulo;
    };
    // Marks are recognized in any case. The voucher type keeps its trailing blanks ("NC  "), while
    // the article code is trimmed at both ends. INSERTAR must be the whole text, so "NOINSERTAR"
    // asks for nothing, and a voucher type without its CpteOrigen half is no command either.
    const Caso casos[] = {
        {LinkComprobante(QStringLiteral("FC"), QStringLiteral("000100000123A")), ComandoEnlace::Comprobante,
         QStringLiteral("FC"), QStringLiteral("000100000123A"), {}},
        {QStringLiteral("_tcORIGEN_NC  _cpteorigen_000200000001B"), ComandoEnlace::Comprobante, QStringLiteral("NC  "),
         QStringLiteral("000200000001B"), {}},
        {LinkModificar(QStringLiteral("PR"), QStringLiteral("000100000007X")), ComandoEnlace::Modificar,
         QStringLiteral("PR"), QStringLiteral("000100000007X"), {}},
        {LinkArticulo(QStringLiteral("  ART 1/2  ")), ComandoEnlace::Articulo, {}, {}, QStringLiteral("ART 1/2")},
        {LinkInsertar(), ComandoEnlace::Insertar, {}, {}, {}},
        {QStringLiteral("insertar"), ComandoEnlace::Insertar, {}, {}, {}},
        {QStringLiteral("_Bloquear_@1_CpteOrigen_000100000005X"), ComandoEnlace::Bloquear, {},
         QStringLiteral("000100000005X"), {}},
        // Not ours, or not whole: nothing is asked for.
        {QStringLiteral("_TC_112010001,5,2024"), ComandoEnlace::Ninguno, {}, {}, {}},
        {QStringLiteral("_TCorigen_FC"), ComandoEnlace::Ninguno, {}, {}, {}},
        {QStringLiteral("NOINSERTAR"), ComandoEnlace::Ninguno, {}, {}, {}},
        {QStringLiteral("CRMORVA.htm"), ComandoEnlace::Ninguno, {}, {}, {}},
    };
    for (const Caso &c : casos) {
        const ComandoEnlace l = LeeEnlace(QUrl(dir + c.texto));
        EXPECT_EQ(l.tipo, c.tipo) << c.texto.toStdString();
        EXPECT_EQ(l.tc, c.tc) << c.texto.toStdString();
        EXPECT_EQ(l.idComprobante, c.id) << c.texto.toStdString();
        EXPECT_EQ(l.articulo, c.articulo) << c.texto.toStdString();
    }
    // The thirteen characters split as 4 + 8 + 1: 0001, 00000123 and A.
    const ComandoEnlace v = LeeTextoEnlace(LinkComprobante(QStringLiteral("FC"), QStringLiteral("000100000123A")));
    EXPECT_EQ(v.sucursal(), QStringLiteral("0001"));
    EXPECT_EQ(v.numero(), QStringLiteral("00000123"));
    EXPECT_EQ(v.letra(), QStringLiteral("A"));
    EXPECT_TRUE(LeeTextoEnlace(QStringLiteral("_Bloquear_@1_CpteOrigen_000100000005X")).finalizado);
    // A command name is not enough by itself: a web address ending in it gives Ninguno, and so
    // does a local one carrying a query.
    EXPECT_EQ(LeeEnlace(QUrl(QStringLiteral("https://example.com/INSERTAR"))).tipo, ComandoEnlace::Ninguno);
    EXPECT_EQ(LeeEnlace(QUrl(dir + QStringLiteral("INSERTAR?x=1"))).tipo, ComandoEnlace::Ninguno);
}

TEST(LeeEnlace, UnValorNoCambiaElComando)
{
    // Stored texts that look like commands stay values of their own link.
    const QStringList trampas{
        QStringLiteral("INSERTAR"),
        QStringLiteral("x/INSERTAR"),
        QStringLiteral("_TCorigen_FC_CpteOrigen_000100000001A"),
        QString(QChar(254)) + "cuenta" + QChar(255) + "1" + QChar(255),
        QStringLiteral("../../etc/passwd"),
    };
    for (const QString &t : trampas) {
        const ComandoEnlace campo = LeeTextoEnlace(LinkCampoValor({{QStringLiteral("nombre"), t}}));
        EXPECT_EQ(campo.tipo, ComandoEnlace::CampoValor) << t.toStdString();
        // One pair in, one pair out: the 255 characters inside a stored text must not split it
        // into further fields.
        ASSERT_EQ(campo.pares.size(), 1) << t.toStdString();
        EXPECT_EQ(campo.pares.at(0).valor, t);
        const ComandoEnlace art = LeeTextoEnlace(LinkArticulo(t));
        EXPECT_EQ(art.tipo, ComandoEnlace::Articulo) << t.toStdString();
        EXPECT_EQ(art.articulo, t.trimmed());
        const ComandoEnlace cpte = LeeTextoEnlace(LinkComprobante(t, QStringLiteral("000100000001A")));
        EXPECT_EQ(cpte.tipo, ComandoEnlace::Comprobante) << t.toStdString();
    }
}

// The pages write their links unquoted (<A HREF=link>). Read back from the
// page as a browser parses it, character references decoded, every link
// still asks for what was written, with the same values.
TEST(LeeEnlace, DesdeLaPaginaComoLaLeeElNavegador)
{
    // Stored texts holding character references. Written with a raw &, the first would be decoded
    // by the HTML parser into _Bloquear_@1_CpteOrigen_000100000005X, a different command; the
    // third would gain the characters 254 and 255.
    const QString trampas[] = {
        QStringLiteral("&#95;Bloquear&#95;@1&#95;CpteOrigen&#95;000100000005X"),
        QStringLiteral("A&amp;B &lt;b&gt; &quot;x&quot;"),
        QStringLiteral("x&#254;Cantidad&#255;1&#255;"),
        QStringLiteral("a=b 'c' `d`"),
        QStringLiteral("Güemes & Cía."),
    };
    // Qt's HTML import stands in for the browser: it parses the unquoted attribute and decodes its
    // references. The walk over blocks and fragments returns the first anchor's address, or an
    // empty text if the page has none.
    const auto leePagina = [](const QString &link) {
        QTextDocument pagina;
        pagina.setHtml(QStringLiteral("<HTML><BODY><A HREF=") + link + QStringLiteral(">ver</A></BODY></HTML>"));
        for (QTextBlock b = pagina.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isAnchor()) return it.fragment().charFormat().anchorHref();
        return QString();
    };
    for (const QString &t : trampas) {
        SCOPED_TRACE(t.toStdString());
        // The same text goes in twice, so a value cut short or split would also spoil the second
        // pair.
        const QString campo = LinkCampoValor({{QStringLiteral("nombre"), t}, {QStringLiteral("cuenta"), t}});
        // Any of these could end or alter an unquoted attribute value, or start a character
        // reference in it.
        for (QChar c : QStringLiteral("&'=\"<>` ")) EXPECT_FALSE(campo.contains(c)) << QString(c).toStdString();
        const ComandoEnlace l = LeeTextoEnlace(leePagina(campo));
        ASSERT_EQ(l.tipo, ComandoEnlace::CampoValor);
        EXPECT_EQ(l.pares, (QList<ParCampoValor>{{QStringLiteral("nombre"), t}, {QStringLiteral("cuenta"), t}}));

        const ComandoEnlace art = LeeTextoEnlace(leePagina(LinkArticulo(t)));
        EXPECT_EQ(art.tipo, ComandoEnlace::Articulo);
        EXPECT_EQ(art.articulo, t.trimmed());
        const ComandoEnlace cpte = LeeTextoEnlace(leePagina(LinkComprobante(t, QStringLiteral("000100000001A"))));
        EXPECT_EQ(cpte.tipo, ComandoEnlace::Comprobante);
        // The type comes back whole and the id stays apart from it, even when the type's own text
        // contains CpteOrigen and another id.
        EXPECT_EQ(cpte.tc, t);
        EXPECT_EQ(cpte.idComprobante, QStringLiteral("000100000001A"));
    }
}

} // namespace
