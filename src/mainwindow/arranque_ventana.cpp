#include "mainwindow/arranque_ventana.h"

#include "mainwindow/frm_v_teska.h"
#include "pages/cls_cons_cptes_vtas.h"
#include "pages/escritor_pagina.h"
#include "pages/marco_pagina.h"
#include "platform/error_ejecucion.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "ui/framework/navegador.h"

#include <QDate>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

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
    QObject::connect(&ventana.wbExplorer(), &PanelNavegador::cargaTerminada, &ventana, [deLasNuestras, muestra] {
        if (deLasNuestras()) muestra();
    });
    // The start page may have loaded already, while the session opened:
    // the window is then shown once its load step is done.
    QTimer::singleShot(0, &ventana, [&ventana, deLasNuestras, muestra] {
        if (!ventana.wbExplorer().cargando() && deLasNuestras()) muestra();
    });
    espera->start(esperaMs);
}
