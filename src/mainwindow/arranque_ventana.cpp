#include "mainwindow/arranque_ventana.h"

#include "mainwindow/frm_v_teska.h"
#include "pages/cls_cons_cptes_vtas.h"
#include "pages/escritor_pagina.h"
#include "pages/marco_pagina.h"
#include "platform/error_ejecucion.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "ui/framework/navegador.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

QString ArchivoPaginaInicio()
{
    return DLL_Utilidades::CarpetaConBarra(DLL_Sistema::CarpetaTemporal()) + QStringLiteral("CRMORVA.htm");
}

QString EscribePaginaInicio()
{
    const QString archivo = ArchivoPaginaInicio();
    try {
        EscribeHojaEstilo(QFileInfo(archivo).path(), QStringLiteral("Style.css"), LineasEstiloClientes());
        EscritorPagina w;
        w.Abre(archivo);
        const QStringList lineas = LineasPaginaInicio(QString(), DLL_Sistema::CarpetaPrograma(), QDate::currentDate(),
                                                      [](const QString &f) { return QFileInfo::exists(f); });
        for (const QString &linea : lineas) w.Linea(Marcado(linea));
        w.Cierra();
    } catch (const ErrorEjecucion &) {
        return {};
    } catch (const std::exception &) {
        return {};
    }
    return archivo;
}

std::unique_ptr<PanelNavegador> NavegadorAnticipado()
{
    std::unique_ptr<PanelNavegador> navegador = CreaNavegadorWeb(nullptr);
    const QString inicio = EscribePaginaInicio();
    navegador->Navega(inicio.isEmpty() ? QUrl(QStringLiteral("about:blank")) : QUrl::fromLocalFile(inicio));
    // A page is laid out and drawn only while it is seen: in the pane of a
    // window still hidden, the browser would leave the start page undrawn
    // until the window showed. It is told it is seen from the first, so
    // that the pane has it drawn when the window shows (the pane's own
    // showing and hiding rule it from then on).
    if (auto *vista = navegador->widget()->findChild<QWebEngineView *>(QStringLiteral("VistaWeb")))
        vista->page()->setVisible(true);
    DejaAvanzarNavegador();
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
    const auto deLasNuestras = [&ventana] {
        const QUrl url = ventana.wbExplorer().urlActual();
        return !url.isEmpty() && url.scheme() != u"about";
    };
    QObject::connect(espera, &QTimer::timeout, &ventana, muestra);
    // Once loaded the window shows with the page of ours its pane holds or
    // is loading: the pane has it drawn, or draws it as soon as the browser
    // has it; waiting for the load to finish only held the complete window
    // back. Right after the load step, not within it (the browser works
    // between its steps).
    QObject::connect(&ventana, &FrmV_TESKA::cargaHecha, &ventana, [&ventana, deLasNuestras, muestra] {
        QTimer::singleShot(0, &ventana, [deLasNuestras, muestra] {
            if (deLasNuestras()) muestra();
        });
    });
    // A pane that held none of ours then (the start page could not be
    // written at the start): when it has loaded one.
    QObject::connect(&ventana.wbExplorer(), &PanelNavegador::cargaTerminada, &ventana, [&ventana, deLasNuestras, muestra] {
        if (ventana.CargaHecha() && deLasNuestras()) muestra();
    });
    espera->start(esperaMs);
}

void DejaAvanzarNavegador()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 3);
}

std::vector<std::function<void()>> IntercalaNavegador(std::vector<std::function<void()>> pasos)
{
    std::vector<std::function<void()>> r;
    r.reserve(2 * pasos.size());
    for (std::function<void()> &p : pasos) {
        r.push_back(std::move(p));
        r.emplace_back(DejaAvanzarNavegador);
    }
    return r;
}
