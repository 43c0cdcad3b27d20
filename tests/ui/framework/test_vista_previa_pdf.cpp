// The browser's page preview window offscreen, over PDF files the test
// writes: pages shown one at a time, printing a range of pages, and the file
// gone with the window.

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

TEST(VistaPreviaPdf, PaginasImprimeUnRangoYBorra)
{
    ContextoPrueba p;
    QTemporaryDir dir;
    const QString todas = escribePdf(dir.filePath(QStringLiteral("todas.pdf")), 150);

    QPointer<VistaPreviaPdf> v = new VistaPreviaPdf(todas, QStringLiteral("Cta.Cte."));
    v->show();
    ASSERT_TRUE(v->valida());
    EXPECT_EQ(s(v->windowTitle()), "Vista previa - Cta.Cte.");
    EXPECT_EQ(v->cantidad(), 150);
    EXPECT_EQ(v->pagina(), 1);
    EXPECT_EQ(s(v->lblPagina->text()), "Página 1 de 150");
    EXPECT_TRUE(v->accionImprimir->isEnabled());
    EXPECT_GT(oscuros(v->imagen()), 50);
    v->accionSiguiente->trigger();
    EXPECT_EQ(v->pagina(), 2);
    const QImage segunda = v->imagen();
    v->accionUltima->trigger();
    EXPECT_EQ(v->pagina(), 150);
    EXPECT_FALSE(v->accionSiguiente->isEnabled());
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

    EXPECT_TRUE(p.cajas.llamadas.empty());

    // Closed: the window and its file go.
    v->accionCerrar->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(v.isNull());
    EXPECT_FALSE(QFileInfo::exists(todas));
}
