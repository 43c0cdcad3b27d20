/*
 * Checks what two painted pieces show: a side strip with a colour gradient and a rising caption,
 * and the waiting window with its animated status. The gradient is tested first as a plain list of
 * bands, then as pixels grabbed from the box it is painted on. The waiting window is stepped by
 * calling its timer handler directly, and its behaviour depends on an object registered globally.
 * Tests that build widgets set the application context first and withdraw it after an inner block
 * has destroyed them.
 */
#include "core/color_win.h"
#include "core/sesion.h"
#include "ui/framework/espera_reportes.h"
#include "ui/framework/logo_lateral.h"

#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

TEST(LogoLateral, BandasDelDegradado)
{
    const QColor rojo(255, 0, 0), azul(0, 0, 255);
    // With 510 pixels each band is 2 high, counted from the bottom: band 0 ends at 510, band 254
    // at 2 and band 255 at 0, so the last one lies above the visible area and 255 have a lower
    // edge over 0.
    QVector<BandaLogo> b = BandasLogo(510, rojo, azul);
    EXPECT_EQ(b.size(), 256);
    EXPECT_EQ(std::count_if(b.begin(), b.end(), [](const BandaLogo &x) { return x.abajo > 0; }), 255);
    EXPECT_EQ(b.first(), (BandaLogo{508, 510, rojo}));
    EXPECT_EQ(b.last().abajo, 0);
    b = BandasLogo(100, rojo, azul);
    // Bands are never thinner than a pixel here: 100 of them cover the height, and one more ends
    // at 0.
    EXPECT_EQ(b.size(), 101);
    EXPECT_EQ(b[99], (BandaLogo{0, 1, b[99].color}));
    // With the last argument false there is no gradient: the bands all take the start colour.
    for (const BandaLogo &x : BandasLogo(100, rojo, azul, false)) EXPECT_EQ(x.color, rojo);
}

TEST(LogoLateral, PintaLaFranjaYElTitulo)
{
    ContextoAplicacion ctx;
    FijaContexto(&ctx);
    {
        CajaImagen caja;
        caja.resize(40, 255);
        caja.ColorTexto = Qt::white;
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSize(12);
        f.setBold(true);
        caja.setFont(f);

        cLogo logo;
        EXPECT_EQ(logo.StartColor(), 0);
        EXPECT_EQ(logo.EndColor(), ColorWin::CaraBoton);
        // Set before the box: stored, not painted.
        logo.setEndColor(ColorWin::RGB(0, 0, 255));
        logo.setStartColor(ColorWin::RGB(255, 0, 0));
        EXPECT_EQ(logo.pintadas(), 0);
        logo.setCaption(QStringLiteral("EMPRESA DE PRUEBA"));
        logo.setDrawingObject(&caja);
        logo.Draw();
        EXPECT_EQ(logo.pintadas(), 1);
        logo.setStartColor(ColorWin::RGB(255, 0, 0));   // the same value: no repaint
        EXPECT_EQ(logo.pintadas(), 1);

        const QImage img = caja.grab().toImage();
        const int x = 39;   // right of the caption
        // At 255 pixels high the two bottom rows are both pure start colour and the change begins
        // on the third. Red is therefore the row number plus 2, which leaves 2 at row 0: the end
        // colour is approached but not reached.
        EXPECT_EQ(QColor(img.pixel(x, 254)), QColor(255, 0, 0));
        EXPECT_EQ(QColor(img.pixel(x, 253)), QColor(255, 0, 0));
        EXPECT_EQ(QColor(img.pixel(x, 252)), QColor(254, 0, 1));
        EXPECT_EQ(QColor(img.pixel(x, 0)), QColor(2, 0, 253));

        // The caption runs up from 16 pixels above the bottom, along the left edge.
        int blancos = 0, bajoElInicio = 0;
        for (int y = 0; y < 255; ++y)
            for (int c = 0; c < 24; ++c)
                if (QColor(img.pixel(c, y)).lightness() > 200) {
                    ++blancos;
                    if (y > 255 - 16) ++bajoElInicio;
                }
        EXPECT_GT(blancos, 50);
        EXPECT_EQ(bajoElInicio, 0);

        logo.Draw2();
        // The top pixel, nearly blue after Draw(), now has the start colour.
        EXPECT_EQ(QColor(caja.grab().toImage().pixel(x, 0)), QColor(255, 0, 0));
    }
    FijaContexto(nullptr);
}

namespace {
// Lets a test choose the answer that VentasComprasEsPara() gets from the registered object.
struct FormularioFalso : OrigenEsPara {
    bool valor = false;
    bool EsPara() const override { return valor; }
};
} // namespace

TEST(EsperaReportes, AnimaYSeMuestraArriba)
{
    ContextoAplicacion ctx;
    FijaContexto(&ctx);
    {
        FrmEsperaRpts w;
        FSS_Status &s = *w.FSS_Status1;
        EXPECT_EQ(s.Opcion, 0);
        EXPECT_TRUE(s.Timer1.isActive());
        EXPECT_EQ(s.Timer1.interval(), 1000);
        w.show();
        EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(s.Opcion, 1);
        // Message and first frame before the first tick.
        EXPECT_EQ(s.lblMsn->text(), FrmEsperaRpts::kMensaje);
        // The argument is the option whose frames are asked about; its visible frame runs 0, 1, 2
        // and back to 0 with each tick.
        EXPECT_EQ(s.cuadroVisible(1), 0);

        // The frame is painted: green of the tick inside the picture.
        const QImage img = w.grab().toImage();
        const QRect cuadro = s.Img[0][0]->geometry().translated(s.pos());
        int verdes = 0;
        for (int y = cuadro.top(); y <= cuadro.bottom() && y < img.height(); ++y)
            for (int x = cuadro.left(); x <= cuadro.right() && x < img.width(); ++x) {
                const QColor c(img.pixel(x, y));
                if (c.green() > 140 && c.red() < 90 && c.blue() < 120) ++verdes;
            }
        EXPECT_GT(verdes, 20);

        // Called directly, so the test need not wait for the 1000 ms interval.
        s.Timer1_Timer();
        EXPECT_EQ(s.cuadroVisible(1), 1);
        s.Timer1_Timer();
        EXPECT_EQ(s.cuadroVisible(1), 2);
        s.Timer1_Timer();
        EXPECT_EQ(s.cuadroVisible(1), 0);

        // With gStop set a tick still refreshes the message, but the frame stays at 0 instead of
        // moving to 1.
        s.gStop = true;
        s.mensaje = QStringLiteral("otro");
        s.Timer1_Timer();
        EXPECT_EQ(s.lblMsn->text(), QStringLiteral("otro"));
        EXPECT_EQ(s.cuadroVisible(1), 0);

        QMouseEvent suelta(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                           Qt::NoModifier);
        // sendEvent() delivers at once, and the release alone minimizes the window; no press is
        // needed.
        QCoreApplication::sendEvent(w.lblMinimizar, &suelta);
        EXPECT_TRUE(w.windowState() & Qt::WindowMinimized);
    }
    FijaContexto(nullptr);
}

TEST(EsperaReportes, ParaLaVentanaPrincipalNoAnima)
{
    ContextoAplicacion ctx;
    FijaContexto(&ctx);
    FormularioFalso ventas;
    ventas.valor = true;
    // Registered before the window is built and shown. With the answer true the window does not
    // stay on top, and a tick leaves the option at 0, the message empty and no frame visible,
    // reported as -1.
    RegistraVentasCompras(&ventas);
    {
        FrmEsperaRpts w;
        w.show();
        EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
        w.FSS_Status1->Timer1_Timer();
        EXPECT_EQ(w.FSS_Status1->Opcion, 0);
        EXPECT_TRUE(w.FSS_Status1->lblMsn->text().isEmpty());
        EXPECT_EQ(w.FSS_Status1->cuadroVisible(1), -1);
    }
    // The object lives on this test's stack, so it is withdrawn before it goes out of scope. Its
    // value is still true, which means the false below comes from there being no registration.
    DesregistraVentasCompras(&ventas);
    EXPECT_FALSE(VentasComprasEsPara());
    FijaContexto(nullptr);
}
