// The page preview window offscreen, over PDF files the test writes: pages
// shown one at a time, the first pages of a long page until the whole one
// comes, printing a range of pages, saving a copy, and the file gone with
// the window. The first part of a long page file.

#include "core/contexto_prueba.h"
#include "ui/framework/vista_previa_pdf.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

std::string s(const QString &q) { return q.toStdString(); }

// A PDF of `paginas` A4 pages, each saying its number.
QString escribePdf(const QString &ruta, int paginas)
{
    QPdfWriter w(ruta);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setResolution(72);
    QPainter p(&w);
    p.setFont(QFont(QStringLiteral("Sans"), 40));
    for (int n = 1; n <= paginas; ++n) {
        if (n > 1) w.newPage();
        p.drawText(QRect(50, 50, 400, 200), Qt::AlignLeft, QStringLiteral("Pagina %1").arg(n));
    }
    p.end();
    return ruta;
}

int oscuros(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2) n += qGray(img.pixel(x, y)) < 100;
    return n;
}

} // namespace

TEST(VistaPreviaPdf, PrimerasPaginasLuegoTodasImprimeYBorra)
{
    ContextoPrueba p;
    QTemporaryDir dir;
    const QString primeras = escribePdf(dir.filePath(QStringLiteral("primeras.pdf")), 3);
    const QString todas = escribePdf(dir.filePath(QStringLiteral("todas.pdf")), 150);

    QPointer<VistaPreviaPdf> v = new VistaPreviaPdf(primeras, QStringLiteral("Cta.Cte."), true);
    v->show();
    ASSERT_TRUE(v->valida());
    EXPECT_EQ(s(v->windowTitle()), "Vista previa - Cta.Cte.");
    // The first pages, their last one left out: it may be cut short.
    EXPECT_TRUE(v->provisional());
    EXPECT_EQ(v->cantidad(), 2);
    EXPECT_EQ(s(v->lblPagina->text()), "Página 1 de 2 o más (preparando las demás...)");
    EXPECT_FALSE(v->accionImprimir->isEnabled());
    EXPECT_GT(oscuros(v->imagen()), 50);
    v->accionSiguiente->trigger();
    EXPECT_EQ(v->pagina(), 2);
    EXPECT_FALSE(v->accionSiguiente->isEnabled());

    // A whole document that cannot be read: the first pages stay, the operator is told.
    const QString roto = dir.filePath(QStringLiteral("roto.pdf"));
    QFile(roto).open(QIODevice::WriteOnly);
    EXPECT_FALSE(v->CambiaDocumento(roto));
    EXPECT_TRUE(v->provisional());
    ASSERT_EQ(p.cajas.llamadas.size(), 1);
    EXPECT_EQ(s(p.cajas.llamadas[0].mensaje), "No se pudo preparar el resto de la vista previa");

    // The whole document, on the page shown; the first pages' file goes.
    ASSERT_TRUE(v->CambiaDocumento(todas));
    EXPECT_FALSE(QFileInfo::exists(primeras));
    EXPECT_FALSE(v->provisional());
    EXPECT_EQ(v->cantidad(), 150);
    EXPECT_EQ(v->pagina(), 2);
    EXPECT_EQ(s(v->lblPagina->text()), "Página 2 de 150");
    EXPECT_TRUE(v->accionImprimir->isEnabled());
    const QImage segunda = v->imagen();
    v->accionUltima->trigger();
    EXPECT_EQ(v->pagina(), 150);
    EXPECT_NE(v->imagen(), segunda);
    const int ancho = v->imagen().width();
    v->FijaZoom(200);
    EXPECT_NEAR(v->imagen().width(), 2 * ancho, 2);
    v->FijaZoom(100);

    // Printing: the range the dialog gives, a page at a time.
    const QString impreso = dir.filePath(QStringLiteral("impreso.pdf"));
    int paginasDialogo = 0;
    v->pideImpresora = [&](QPrinter &impresora, int paginas) {
        paginasDialogo = paginas;
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(impreso);
        impresora.setPrintRange(QPrinter::PageRange);
        impresora.setFromTo(148, 150);
        return true;
    };
    v->accionImprimir->trigger();
    EXPECT_EQ(paginasDialogo, 150);
    QPdfDocument leido;
    leido.load(impreso);
    EXPECT_EQ(leido.pageCount(), 3);
    leido.close();
    v->pideImpresora = [&](QPrinter &, int) { return false; };   // cancelled: nothing printed
    QFile::remove(impreso);
    v->accionImprimir->trigger();
    EXPECT_FALSE(QFileInfo::exists(impreso));

    EXPECT_EQ(p.cajas.llamadas.size(), 1);

    // Closed: the window and its file go.
    v->accionCerrar->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(v.isNull());
    EXPECT_FALSE(QFileInfo::exists(todas));
}

TEST(VistaPreviaPdf, PrimeraParteDeUnaPaginaLarga)
{
    QTemporaryDir dir;
    const auto escribe = [&](const QString &nombre, const QByteArray &texto) {
        QFile f(dir.filePath(nombre));
        f.open(QIODevice::WriteOnly);
        f.write(texto);
        return f.fileName();
    };
    QByteArray larga = "<HTML><BODY><TABLE>";
    for (int i = 0; i < 2000; ++i) larga += "<TR><TD>fila " + QByteArray::number(i) + "</TD></tr>\n";
    const QString pagina = escribe(QStringLiteral("larga.html"), larga);
    const QByteArray parte = PrimeraParteDePagina(pagina, 4096);
    EXPECT_GE(parte.size(), 4096);
    EXPECT_LT(parte.size(), 4096 + 40);
    EXPECT_TRUE(parte.endsWith("</tr>"));
    EXPECT_TRUE(larga.startsWith(parte));
    // Short pages, and pages without rows, are printed whole at once.
    EXPECT_TRUE(PrimeraParteDePagina(pagina, 20000).isEmpty());
    EXPECT_TRUE(PrimeraParteDePagina(escribe(QStringLiteral("sin.html"), QByteArray(100000, 'x')), 4096).isEmpty());
    EXPECT_TRUE(PrimeraParteDePagina(dir.filePath(QStringLiteral("no_hay.html")), 4096).isEmpty());
}
