#include "mainwindow/arranque_ventana.h"

#include "mainwindow/frm_v_teska.h"
#include "ui/framework/navegador.h"

#include <QTimer>
#include <QUrl>

std::unique_ptr<PanelNavegador> NavegadorAnticipado()
{
    std::unique_ptr<PanelNavegador> navegador = CreaNavegadorWeb(nullptr);
    navegador->Navega(QUrl(QStringLiteral("about:blank")));
    return navegador;
}

void MuestraAlCargar(FrmV_TESKA &ventana, int esperaMs)
{
    if (ventana.isVisible()) return;
    auto *espera = new QTimer(&ventana);
    espera->setSingleShot(true);
    const auto muestra = [&ventana, espera] {
        espera->stop();
        if (!ventana.isVisible()) ventana.Muestra();
    };
    QObject::connect(espera, &QTimer::timeout, &ventana, muestra);
    QObject::connect(&ventana.wbExplorer(), &PanelNavegador::cargaTerminada, &ventana, [&ventana, muestra] {
        const QUrl url = ventana.wbExplorer().urlActual();
        if (url.isEmpty() || url.scheme() == u"about") return;
        muestra();
    });
    espera->start(esperaMs);
}
