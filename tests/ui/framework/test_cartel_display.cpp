// The wait banner: lines, cancel requests, animation frames and closing.

#include "core/sesion.h"
#include "ui/framework/cartel_display.h"
#include "ui/framework/servicios_ventanas.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// The index isn't checked, so i must name an existing label; these tests use 0 to 2.
QString linea(Dll_Display &d, int i) { return d.ventana()->LblCtrol[i]->text(); }

TEST(CartelDisplay, LineasYCierre)
{
    Dll_Display d;
    d.CartelInicio(QStringLiteral("Conectando Base de Datos"), 0);
    Lbf_CtrlDisplay *v = d.ventana();
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Conectando Base de Datos"));
    EXPECT_FALSE(v->CmdDisplayCancelar->isVisibleTo(v));
    EXPECT_TRUE(v->Timer1.isActive());
    EXPECT_EQ(v->Timer1.interval(), 100);
    EXPECT_NEAR(v->windowOpacity(), 200.0 / 255.0, 0.01);
    EXPECT_EQ(v->CmdDisplayCancelar->text(), QStringLiteral("&Cancelar"));

    // The flag starts out true so that the check below proves CartelMostrar writes it, rather than
    // leaving the caller's value in place.
    bool cancelado = true;
    d.CartelMostrar(cancelado, QStringLiteral("Iniciando Aplicacion"), QStringLiteral("V_TESKA"),
                    QStringLiteral("Espere por favor"));
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(linea(d, 0), QStringLiteral("Iniciando Aplicacion"));
    // Only the first line given: the others keep their text; a null value empties its line.
    d.CartelMostrar(cancelado, 42);
    EXPECT_EQ(linea(d, 0), QStringLiteral("42"));
    EXPECT_EQ(linea(d, 1), QStringLiteral("V_TESKA"));
    // std::nullopt skips the first line, while a null QVariant is a given value and clears the
    // second. The third argument is left out, which also keeps its line.
    d.CartelMostrar(cancelado, std::nullopt, QVariant());
    EXPECT_TRUE(linea(d, 1).isEmpty());
    EXPECT_EQ(linea(d, 2), QStringLiteral("Espere por favor"));

    // v must not be used from here on, because closing the banner ends the window it points to.
    d.CartelCerrar();
    EXPECT_FALSE(d.hayVentana());
    d.CartelCerrar();   // nothing open: nothing happens
    EXPECT_FALSE(d.hayVentana());
    // A new banner starts with empty lines.
    d.CartelInicio(QStringLiteral("Otra"), 1);
    EXPECT_TRUE(linea(d, 0).isEmpty());
    EXPECT_TRUE(d.ventana()->CmdDisplayCancelar->isVisibleTo(d.ventana()));
    d.CartelCerrar();
}

TEST(CartelDisplay, CancelarSeInformaEnLaLlamadaSiguiente)
{
    Dll_Display d;
    d.CartelInicio(QStringLiteral("Exportando a Excel"), 1);
    bool cancelado = false;
    // A press waiting in the queue while the caller works is delivered by the
    // first progress call, and reported by the second.
    QMetaObject::invokeMethod(d.ventana()->CmdDisplayCancelar, "click", Qt::QueuedConnection);
    d.CartelMostrar(cancelado, QStringLiteral("1 de 10"));
    EXPECT_FALSE(cancelado);
    d.CartelMostrar(cancelado, QStringLiteral("2 de 10"));
    EXPECT_TRUE(cancelado);
    EXPECT_EQ(d.ventana()->CmdDisplayCancelar->text(), QStringLiteral("Abortado"));
    // Re-titling keeps the request; a new banner forgets it.
    d.CartelInicio(QStringLiteral("Exportando a Excel"), 1);
    // With no line given, the call serves only to poll the cancel flag.
    d.CartelMostrar(cancelado);
    EXPECT_TRUE(cancelado);
    // Closing is what drops the request: the CartelInicio above, on a banner still open, left it
    // standing.
    d.CartelCerrar();
    d.CartelInicio(QStringLiteral("Exportando a Excel"), 1);
    d.CartelMostrar(cancelado);
    EXPECT_FALSE(cancelado);
    d.CartelCerrar();
}

TEST(CartelDisplay, CuadrosDeLaAnimacion)
{
    Dll_Display d;
    // Asking for the window is enough to get one, already on frame 1, without CartelInicio.
    Lbf_CtrlDisplay *v = d.ventana();
    EXPECT_EQ(v->cuadroMostrado(), 1);
    const auto imagen = [v] { return v->Image1->pixmap().toImage(); };
    ASSERT_FALSE(imagen().isNull());
    QList<QImage> vuelta;
    for (int i = 1; i <= 12; ++i) {
        // The first tic shows frame 1 again, not frame 2, so after i tics the frame is i and the
        // thirteenth wraps round to 1.
        v->tic();
        EXPECT_EQ(v->cuadroMostrado(), i);
        vuelta << imagen();
        ASSERT_FALSE(vuelta.last().isNull()) << i;
        // vuelta already holds this frame at i - 1, so the one before is at i - 2; frame 1 has
        // none.
        if (i > 1) {
            EXPECT_NE(vuelta.last(), vuelta.at(i - 2)) << "frame " << i << " is not the one before";
        }
    }
    v->tic();
    EXPECT_EQ(v->cuadroMostrado(), 1);
    // Each frame shows the same picture on every lap.
    for (int i = 1; i <= 12; ++i) {
        // The lap starts with frame 1 already on show, so each picture is compared before the tic
        // that moves on.
        EXPECT_EQ(imagen(), vuelta.at(i - 1)) << i;
        v->tic();
    }
    d.setSiempre_Visible(true);
    EXPECT_TRUE(v->windowFlags() & Qt::WindowStaysOnTopHint);
    d.setSiempre_Visible(false);
    EXPECT_FALSE(v->windowFlags() & Qt::WindowStaysOnTopHint);
    d.CartelCerrar();
}

TEST(CartelDisplay, InstanciaCompartidaSeLiberaConElContexto)
{
    ContextoAplicacion ctx;
    FijaContexto(&ctx);
    Dll_Display *primera = &gDisplay();
    EXPECT_EQ(primera, &gDisplay());
    // Libera returns the names of what it freed. primera may dangle afterwards, so it isn't used
    // again; the next gDisplay() call has to provide a working instance.
    const QStringList liberados = ctx.Libera();
    EXPECT_TRUE(liberados.contains(QStringLiteral("gDisplay")));
    gDisplay().CartelInicio(QStringLiteral("de nuevo"), 0);
    EXPECT_TRUE(gDisplay().hayVentana());
    gDisplay().CartelCerrar();
    ctx.Libera();
    // The global pointer is cleared before ctx, a local, goes out of scope.
    FijaContexto(nullptr);
}

TEST(CartelDisplay, ServiciosDelArranque)
{
    ContextoAplicacion ctx;
    FijaContexto(&ctx);
    const ServiciosArranque s = ServiciosDeVentanas();
    // The startup services must hand out the same shared banner that gDisplay() returns, not a
    // second one.
    EXPECT_EQ(s.cartel, &gDisplay());
    EXPECT_NE(s.dialogo, nullptr);
    ctx.Libera();
    FijaContexto(nullptr);
}

} // namespace
