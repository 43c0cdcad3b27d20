// The timed message box and the tip window.

#include "core/sesion.h"
#include "ui/framework/mensaje_temporal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Drives the shared message box and the shared tip window through real event loops. A call that
// shows the box blocks until the box closes, so what happens meanwhile is observed from timers set
// up beforehand, which fire inside that blocking call. Both windows come from accessor functions
// that create them again once they are gone, and each check of a closing is followed through to
// that point where it matters.
TEST(MensajeTemporal, IconoPorEstilo)
{
    // The style is compared whole, not bit by bit: 17 is 16 plus 1, yet it gives 4 like any
    // unlisted value, not the 0 of 16.
    const std::pair<int, int> casos[] = {{16, 0}, {64, 1}, {32, 2}, {48, 3}, {20, 4}, {0, 4}, {17, 4}};
    for (const auto &[estilo, icono] : casos) EXPECT_EQ(IconoEstiloMensaje(estilo), icono) << estilo;
}

TEST(MensajeTemporal, SeCierraSolaTrasLaEspera)
{
    bool visto = false;
    // Must be queued before the blocking call below; 200 ms falls well within its wait of one
    // second.
    QTimer::singleShot(200, [&] {
        FrmMsgBox &caja = FrmMsgBoxCompartido();
        visto = caja.isVisible();
        EXPECT_EQ(caja.windowTitle(), QStringLiteral("AVISO AL OPERADOR"));
        EXPECT_EQ(caja.LblMensaje->text(), QStringLiteral("Falta el archivo"));
        for (int i = 0; i < 5; ++i) EXPECT_EQ(caja.Image1[i]->isVisibleTo(&caja), i == 0) << i;
    });
    QElapsedTimer reloj;
    reloj.start();
    MostrarMensajeTemporal(QStringLiteral("Falta el archivo"), 16, QStringLiteral("AVISO AL OPERADOR"), 1);
    EXPECT_TRUE(visto);
    // The lower bound sits a little under the one second asked for, to allow for timer tolerance;
    // the upper one leaves room for a slow machine.
    EXPECT_GE(reloj.elapsed(), 900);
    EXPECT_LT(reloj.elapsed(), 5000);
}

TEST(MensajeTemporal, SinEsperaAguardaAceptar)
{
    FrmMsgBox &caja = FrmMsgBoxCompartido();
    caja.mensaje = QStringLiteral("Mensaje Enviado correctamente");
    caja.Titulo = QStringLiteral("Aviso del mail");
    caja.Espera = 0;
    bool seguiaAbierta = false;
    // Once the box is up and waiting for the operator (no fixed time).
    QTimer mira;
    mira.setInterval(10);
    QObject::connect(&mira, &QTimer::timeout, [&] {
        // Polling goes on until exec() has made the box the active modal window; only then can the
        // click end exec().
        if (QApplication::activeModalWidget() != &caja) return;
        mira.stop();
        // Shown with no wait: nothing counts down to close it.
        seguiaAbierta = caja.isVisible() && !caja.esperando();
        EXPECT_TRUE(caja.Image1[4]->isVisibleTo(&caja)) << "shown directly: the design icon";
        caja.CmdAceptar->click();
    });
    mira.start();
    caja.exec();
    EXPECT_TRUE(seguiaAbierta);
    EXPECT_TRUE(caja.descargada());
    // The unloaded box is created afresh at its next use.
    FrmMsgBox &nueva = FrmMsgBoxCompartido();
    EXPECT_EQ(nueva.Espera, 0);
    EXPECT_TRUE(nueva.mensaje.isEmpty());
    DescargaFrmMsgBox();
}

TEST(MensajeTemporal, ToolTipSeCierraSolo)
{
    frmToolTip *tip = ToolTipCompartido();
    EXPECT_EQ(tip->Timer1.interval(), 5000);
    EXPECT_TRUE(tip->Timer1.isActive());
    EXPECT_EQ(tip->lblTip->palette().color(QPalette::Window), QColor(255, 255, 192));
    tip->Muestra(QStringLiteral("Un consejo"), QPoint(10, 10));
    EXPECT_TRUE(tip->isVisible());
    tip->Timer1.start(20);   // the same self-close, sooner
    QElapsedTimer reloj;
    reloj.start();
    while (HayToolTip() && reloj.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // processEvents() called outside a running event loop does not carry out deferred
        // deletions, so they are delivered by hand; otherwise the loop could run to its limit.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_FALSE(HayToolTip());
    EXPECT_NE(ToolTipCompartido(), nullptr);
    ToolTipCompartido()->close();
}

} // namespace
