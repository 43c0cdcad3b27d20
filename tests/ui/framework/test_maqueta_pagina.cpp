// Our own layout of a page for printing, over small pages the test writes:
// the style sheet's classes drawn, a long text cut into lines across pages
// without losing or repeating one, character references read, which pages
// go to the browser instead, and a page that cannot be read.

#include "support/lector_xlsx.h"
#include "ui/framework/maqueta_pagina.h"
#include "ui/framework/vista_previa_pagina.h"

#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The text is on disk when the caller gets the path, because the file is closed as the function
// returns. The check is an EXPECT since gtest's ASSERT cannot be used in a function that returns a
// value.
QString EscribeArchivoMaqueta(const QTemporaryDir &dir, const QString &nombre, const QByteArray &texto)
{
    QFile f(dir.filePath(nombre));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
    return f.fileName();
}

// The measured layout and the printed PDF both use this sheet, so their page counts can be
// compared.
QPageLayout HojaA4Maqueta()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

// The page printed whole to a PDF file, as its text (pages apart by form feeds).
QString ImpresoMaqueta(const QTemporaryDir &dir, const QString &pagina)
{
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(dir.filePath(QStringLiteral("maqueta.pdf")));
    impresora.setPageLayout(HojaA4Maqueta());
    const QString error = ImprimePagina(pagina, impresora, 0, 0);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // Compatibility normalization turns joined letters and non-breaking spaces from the PDF back
    // into plain ones, so the tests can search for ordinary text.
    return TextoPdf(impresora.outputFileName()).normalized(QString::NormalizationForm_KC);
}

} // namespace

TEST(MaquetaPagina, ClasesDeLaHojaDeEstiloYReferencias)
{
    QTemporaryDir dir;
    // The style sheet goes in the same folder as the page, because the page links to it by bare
    // file name.
    EscribeArchivoMaqueta(dir, QStringLiteral("estilo.css"),
                          ".Caja { background: #000066; font-size: 12; color: #FFFFFF;}\r\n"
                          ".Fila{ background: #E6E6E6; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}\r\n");
    const QString pagina = EscribeArchivoMaqueta(
        dir, QStringLiteral("pagina.htm"),
        "<HTML><HEAD><TITLE>No se imprime</TITLE><LINK REL =\"stylesheet\" TYPE=\"text/css\" HREF=\"estilo.css\"></HEAD><BODY>\r\n"
        "<TABLE WIDTH=100%><TR CLASS=Caja><TD ALIGN=center>Cabecera</TD></TR></TABLE>&nbsp\r\n"
        "<TABLE><TR><TD CLASS=Fila><A HREF=x><B>Se&ntilde;or&#237;a &amp; Cia</TD><TD CLASS=Fila>Dos</TD></TR></TABLE></BODY></HTML>");
    MaquetaPagina m(pagina, HojaA4Maqueta());
    // Wait for the layout to finish before asking for pages, errors or a drawing.
    m.Espera();
    ASSERT_TRUE(m.contada());
    EXPECT_TRUE(m.error().isEmpty());
    ASSERT_EQ(m.paginas(), 1);
    EXPECT_FALSE(m.aproximada());
    // The class's background across the page's width, white text on it.
    QImage hoja(595, 842, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is painted white before colours are counted. At 595
    // by 842 it is an A4 sheet with one pixel per point.
    hoja.fill(Qt::white);
    QPainter p(&hoja);
    // Pages are numbered from 1, and Dibuja returns false for a number past the last one.
    ASSERT_TRUE(m.Dibuja(p, 1, QRectF(0, 0, 595, 842)));
    EXPECT_FALSE(m.Dibuja(p, 2, QRectF(0, 0, 595, 842))) << "there is no second page";
    p.end();
    int azules = 0, blancos = 0, grises = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < hoja.width(); ++x) {
            const QRgb c = hoja.pixel(x, y);
            if (c == qRgb(0, 0, 0x66)) ++azules;
            if (c == qRgb(0xE6, 0xE6, 0xE6)) ++grises;
            if (c == qRgb(255, 255, 255) && x > 100 && x < 500 && y > 30 && y < 45) ++blancos;
        }
    // The sheet less two 10 mm margins is about 538 pixels wide, so more than 4000 blue ones means
    // a band several rows high across nearly all of it, not just the area behind the word.
    EXPECT_GT(azules, 500 * 8) << "the heading row's class colour, the page wide";
    EXPECT_GT(grises, 200) << "the cells' class colour";
    const QString texto = ImpresoMaqueta(dir, pagina);
    EXPECT_TRUE(texto.contains(QStringLiteral("Cabecera")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Señoría & Cia"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Dos")));
    EXPECT_FALSE(texto.contains(QStringLiteral("No se imprime"))) << "the head is not printed";
}

TEST(MaquetaPagina, TextoLargoEnLineasYPaginasSinPerderNinguna)
{
    QTemporaryDir dir;
    QByteArray html = "<HTML><BODY>";
    // The 150 lines and 120 table rows are numbered so that one lost, repeated or out of place at
    // a page break can be named.
    for (int i = 1; i <= 150; ++i) html += "Renglon " + QByteArray::number(i) + " de un texto largo<BR>\r\n";
    html += "<TABLE>";
    for (int i = 1; i <= 120; ++i) html += "<TR><TD>Fila " + QByteArray::number(i) + "</TD><TD ALIGN=right>" + QByteArray::number(i * 10) + "</TD></TR>\r\n";
    html += "</TABLE>Fin de la pagina</BODY></HTML>";
    const QString pagina = EscribeArchivoMaqueta(dir, QStringLiteral("larga.htm"), html);
    MaquetaPagina m(pagina, HojaA4Maqueta());
    m.Espera();
    ASSERT_GE(m.paginas(), 3);
    const QString texto = ImpresoMaqueta(dir, pagina);
    const QStringList hojas = texto.split(u'\f', Qt::SkipEmptyParts);
    // What is printed must break into as many pages as the layout announced, or page numbers
    // chosen from that count would point at other text.
    EXPECT_EQ(hojas.size(), m.paginas());
    // Every line and every row once, in order, whatever page it fell on.
    qsizetype desde = 0;
    // Line breaks and form feeds become single spaces, so a line is found the same way wherever
    // the page was cut.
    const QString plano = texto.simplified();
    for (int i = 1; i <= 150; ++i) {
        const QString buscado = QStringLiteral("Renglon %1 de un texto largo").arg(i);
        // The search starts at the previous match, so a line out of order is not found. The added
        // space makes sure the last word is complete.
        const qsizetype en = plano.indexOf(buscado + u' ', desde);
        ASSERT_GE(en, 0) << buscado.toStdString();
        EXPECT_EQ(plano.indexOf(buscado + u' ', en + 1), -1) << buscado.toStdString();
        desde = en;
    }
    for (int i = 1; i <= 120; ++i) {
        // Both cells of a row have to come out side by side, as in "Fila 7 70", although the
        // second is aligned to the right.
        const QString buscado = QStringLiteral("Fila %1 %2").arg(i).arg(i * 10);
        const qsizetype en = plano.indexOf(buscado + u' ', desde);
        ASSERT_GE(en, 0) << buscado.toStdString();
        desde = en;
    }
    EXPECT_TRUE(hojas.last().contains(QStringLiteral("Fin de la pagina")));
}

TEST(MaquetaPagina, QuePaginasVanAlNavegadorYUnaQueNoSeLee)
{
    QTemporaryDir dir;
    struct Caso {
        const char *nombre;
        QByteArray html;
        bool maqueta;
    };
    // Enough padding to take a page past the size limit for the browser on its own, whatever
    // markup precedes it.
    const QByteArray relleno(kBytesNavegador, ' ');
    // True means our own layout prints the page. A table inside a cell or a ROWSPAN sends a short
    // page to the browser, while tables one after another do not; past the size limit even the
    // nested one stays with us.
    const Caso casos[] = {
        {"tabla.htm", "<TABLE><TR><TD>uno</TD><TD>dos</TD></TR></TABLE>", true},
        {"anidada.htm", "<TABLE><TR><TD>uno<TABLE><TR><TD>dos</TD></TR></TABLE></TD></TR></TABLE>", false},
        {"filas.htm", "<TABLE><TR><TD ROWSPAN=2>uno</TD><TD>dos</TD></TR><TR><TD>tres</TD></TR></TABLE>", false},
        {"seguidas.htm", "<TABLE><TR><TD>uno</TD></TR></TABLE><TABLE><TR><TD>dos</TD></TR></TABLE>", true},
        // Long, whatever it holds: the browser would not hold it.
        {"anidada_larga.htm", "<TABLE><TR><TD>uno<TABLE><TR><TD>dos</TD></TR></TABLE></TD></TR></TABLE>" + relleno, true},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ImprimeConMaqueta(EscribeArchivoMaqueta(dir, QString::fromLatin1(c.nombre), c.html)), c.maqueta) << c.nombre;
    EXPECT_FALSE(ImprimeConMaqueta(dir.filePath(QStringLiteral("no_hay.htm"))));
    // A long page with a table inside a cell: all its text, laid out roughly.
    const QString anidada = dir.filePath(QStringLiteral("anidada_larga.htm"));
    // Uses the file the loop above wrote for its last case. The layout marks itself as approximate
    // here, yet the text of both the outer and the inner cell must be printed.
    MaquetaPagina m(anidada, HojaA4Maqueta());
    m.Espera();
    EXPECT_TRUE(m.aproximada());
    const QString texto = ImpresoMaqueta(dir, anidada).simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("uno")) && texto.contains(QStringLiteral("dos"))) << texto.toStdString();

    // A file that cannot be read: no pages, and the reason.
    MaquetaPagina falta(dir.filePath(QStringLiteral("no_hay.htm")), HojaA4Maqueta());
    falta.Espera();
    // contada() says that the count has ended, not that it went well: an unreadable file also ends
    // it, with 0 pages and an error text. Callers need to look at error() too.
    EXPECT_TRUE(falta.contada());
    EXPECT_EQ(falta.paginas(), 0);
    EXPECT_FALSE(falta.error().isEmpty());
    QImage hoja(100, 100, QImage::Format_RGB32);
    QPainter p(&hoja);
    // With no pages, even page 1 is refused, so a caller can rely on the return value instead of
    // checking the count first.
    EXPECT_FALSE(falta.Dibuja(p, 1, QRectF(0, 0, 100, 100)));
}
