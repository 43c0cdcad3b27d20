// The main window's layout: the parameter fields across the top or in the
// open side panel, the panes' places as the window's size changes, the
// collapsible tree, the side panel's slide and the window's mouse effects.

#include "mainwindow/frm_v_teska.h"

#include "ui/vista_previa/corredor_reportes.h"
#include "ui/vista_previa/impresion_reporte.h"

#include "core/acceso_usuario.h"
#include "core/configuracion.h"
#include "core/consultas.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "events/frm_novedades.h"
#include "sending/frm_enviar.h"
#include "mainwindow/arbol_reportes.h"
#include "mainwindow/arranque_ventana.h"
#include "mainwindow/columnas_lista.h"
#include "mainwindow/despacho_informes.h"
#include "mainwindow/eventos_espaciados.h"
#include "mainwindow/frm_configuracion.h"
#include "mainwindow/frm_v_teska_twips.h"
#include "mainwindow/geometria_ventana.h"
#include "mainwindow/grafico_ventas.h"
#include "mainwindow/listas_principal.h"
#include "mainwindow/panel_parametros.h"
#include "mainwindow/puente_formularios.h"
#include "pages/archivo_pagina.h"
#include "pages/export/exportar_excel.h"
#include "pages/frm_articulos.h"
#include "pages/listado_comprobantes.h"
#include "pages/marco_pagina.h"
#include "reportkeys/motor_planilla.h"
#include "reportkeys/pagina_planilla.h"
#include "reportkeys/procedimientos_informes.h"
#include "ui/framework/cartel_display.h"
#include "ui/framework/estilo_formulario.h"
#include "ui/framework/fh_ocx.h"
#include "ui/search/busqueda_codigo.h"
#include "ui/toolbars/twips.h"
#include "ui/toolbars/utilnet.h"
#include "vouchers/viewer/frm_visor_detalle.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using VentanaPrincipalTwips::px;
using VentanaPrincipalTwips::twips;

// The parameter fields in one of their two arrangements: in three rows
// across the top of the window, or, while the side panel is open, one under
// another in the panel. The widgets stay where they are (their focus, their
// text); only the layout that places them is made again.
void FrmV_TESKA::disponeParametros(bool enPanel)
{
    if (FrmParam->layout() && enPanel == parametrosEnPanel_) return;
    parametrosEnPanel_ = enPanel;
    // In the panel the fields stand on the frame's own plain ground, one
    // under another with no room kept for those the report hides; across
    // the top each keeps its place.
    FrmParam->setAutoFillBackground(enPanel);
    for (QWidget *w : FrmParam->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(!enPanel);
        w->setSizePolicy(p);
    }
    delete FrmParam->layout();
    auto campo = [this](int i) { return txtfields.value(i); };
    auto hijo = [this](const char *nombre) { return FrmParam->findChild<QWidget *>(QLatin1StringView(nombre)); };
    if (enPanel) {
        auto *columna = new QGridLayout(FrmParam);
        columna->setContentsMargins(4, 2, 4, 2);
        columna->setHorizontalSpacing(4);
        columna->setVerticalSpacing(3);
        int fila = 0;
        const auto par = [&](QWidget *etiqueta, std::initializer_list<QWidget *> campos) {
            if (etiqueta) columna->addWidget(etiqueta, fila, 0);
            auto *h = new QHBoxLayout;
            h->setSpacing(2);
            for (QWidget *w : campos) h->addWidget(w);
            h->addStretch(1);
            columna->addLayout(h, fila, etiqueta ? 1 : 0, 1, etiqueta ? 1 : 2);
            ++fila;
        };
        par(hijo("LblCuenta"), {campo(0)});
        par(nullptr, {lblRazonSocial});
        par(hijo("LblTipoCpte"), {campo(4)});
        par(hijo("LblNumero"), {campo(1), campo(2), campo(5)});
        par(nullptr, {FhOcx1});
        par(nullptr, {ChkPintarClas});
        par(nullptr, {CmbMoneda});
        par(nullptr, {CmbUnegocio});
        par(Label12, {cmbFranquicia});
        par(hijo("LblTecnicoCaption"), {campo(3), lblTecnico});
        par(LblVendedor, {campo(6)});
        par(lblidart, {campo(7)});
        par(nullptr, {ChkDetalle});
        par(nullptr, {CmdCancelar, LblEstadoDet});
        columna->setColumnStretch(1, 1);
        columna->setRowStretch(fila, 1);   // the fields packed at the top
        return;
    }
    // Three rows: the account and voucher; the range and lists; the people,
    // the article and the run's status. Every control keeps its place when
    // another report shows or hides its neighbours, so no row moves.
    auto *filas = new QVBoxLayout(FrmParam);
    filas->setContentsMargins(4, 2, 4, 2);
    filas->setSpacing(2);
    auto *f1 = new QHBoxLayout;
    f1->addWidget(hijo("LblCuenta"));
    f1->addWidget(campo(0));
    f1->addWidget(lblRazonSocial, 1);
    f1->addWidget(hijo("LblTipoCpte"));
    f1->addWidget(campo(4));
    f1->addWidget(hijo("LblNumero"));
    f1->addWidget(campo(1));
    f1->addWidget(campo(2));
    f1->addWidget(campo(5));
    f1->addWidget(CmdCancelar);
    auto *f2 = new QHBoxLayout;
    f2->addWidget(FhOcx1);
    f2->addWidget(ChkPintarClas);
    f2->addWidget(CmbMoneda);
    f2->addWidget(CmbUnegocio);
    f2->addWidget(Label12);
    f2->addWidget(cmbFranquicia);
    f2->addStretch(1);
    auto *f3 = new QHBoxLayout;
    f3->addWidget(hijo("LblTecnicoCaption"));
    f3->addWidget(campo(3));
    f3->addWidget(lblTecnico);
    f3->addWidget(LblVendedor);
    f3->addWidget(campo(6));
    f3->addWidget(lblidart);
    f3->addWidget(campo(7));
    f3->addWidget(ChkDetalle);
    f3->addWidget(LblEstadoDet, 1);
    filas->addLayout(f1);
    filas->addLayout(f2);
    filas->addLayout(f3);
    filas->addStretch(1);   // the rows packed at the top, however tall the frame
}

// Where the parameter frame lies: across the top, or in the side panel while
// it is open (or opening, or closing), right of the strip with the company's
// name and under the panel's caption, above the panel.
void FrmV_TESKA::ubicaParametros()
{
    const bool enPanel = disposicion_.anchoPanel > Disposicion::PanelCerrado;
    disponeParametros(enPanel);
    if (!enPanel) {
        const int ox = px(Disposicion::PanelCerrado);
        const QRectF &r = disposicion_.frmParam;
        FrmParam->setGeometry(ox + px(r.left()), px(r.top()), std::max(0, px(r.width())), std::max(0, px(r.height())));
        return;
    }
    const QRect panel = PicParametros->geometry();
    const int izquierda = px(Disposicion::PanelCerrado) + 2;
    const int arriba = Twips::APixeles(QRectF(1440, 120, 4095, 255)).bottom() + 8;
    FrmParam->setGeometry(panel.left() + izquierda, panel.top() + arriba, std::max(0, panel.width() - izquierda - 2),
                          std::max(0, panel.height() - arriba - 2));
    FrmParam->raise();
}

// The open panel's width: as designed, or wider when the fields one under
// another need more room in this platform's fonts.
double FrmV_TESKA::anchoPanelAbierto()
{
    const bool antes = parametrosEnPanel_;
    disponeParametros(true);
    const int necesario = FrmParam->layout()->minimumSize().width() + px(Disposicion::PanelCerrado) + 4;
    disponeParametros(antes);
    return std::max(Disposicion::PanelAbierto, twips(necesario));
}

void FrmV_TESKA::aplicaDisposicion()
{
    const DisposicionVentana &d = disposicion_;
    // The panes sit to the right of the closed side panel, which runs down
    // the left edge under the toolbar; the open panel lies over them.
    const int ox = px(Disposicion::PanelCerrado);
    const auto pon = [ox](QWidget *w, const QRectF &r) {
        w->setGeometry(ox + px(r.left()), px(r.top()), std::max(0, px(r.width())), std::max(0, px(r.height())));
    };
    UtilNet1->setGeometry(0, 0, std::max(0, px(d.utilNet.width())), px(d.utilNet.height()));
    pon(TreeView1, d.arbol);
    pon(ListView1, d.lista);
    pon(navegador_->widget(), d.navegador);
    pon(MSChart1, d.grafico);
    const int arriba = px(d.utilNet.height());
    PicParametros->setGeometry(0, arriba, px(d.anchoPanel), std::max(0, superficie_->height() - arriba));
    const QRectF divisor = LugarDivisor(d);
    DivisorArbol->setVisible(!divisor.isEmpty());
    if (!divisor.isEmpty()) pon(DivisorArbol, divisor);
    pon(CmdContraer, d.botonContraer);
    CmdContraer->setText(d.captionContraer);
    PicParametros->raise();
    DivisorArbol->raise();
    CmdContraer->raise();
    ubicaParametros();
}

// ---- layout and side panel ------------------------------------------------

void FrmV_TESKA::midePantalla(double &anchoVentana, double &anchoInterior, double &altoInterior)
{
    // The client area holds the status bar, docked at the bottom.
    const int barra = statusBar()->isVisible() ? statusBar()->height() : 0;
    disposicion_.altoBarraEstado = twips(barra);
    anchoVentana = twips(frameGeometry().width());
    anchoInterior = twips(width());
    altoInterior = twips(superficie_->height() + barra);
}

void FrmV_TESKA::ubicaLeyendaPanel()
{
    // The panel's caption whole in the panel once it is open: as wide as its
    // text in this platform's font, right of the strip with the company's
    // name, and moved left where the open panel is narrower than designed.
    auto *leyenda = PicParametros ? PicParametros->findChild<QLabel *>(QStringLiteral("LblParametros")) : nullptr;
    if (!leyenda) return;
    const QRect diseno = Twips::APixeles(QRectF(1440, 120, 4095, 255));
    const int ancho = std::max(diseno.width(), leyenda->sizeHint().width());
    const int abierto = px(Disposicion::PanelAbierto);
    const int izquierda = std::max(px(Disposicion::PanelCerrado) + 4, std::min(diseno.left(), abierto - ancho - 4));
    leyenda->setGeometry(izquierda, diseno.top(), ancho, std::max(diseno.height(), leyenda->sizeHint().height()));
}

void FrmV_TESKA::Redimensionar()
{
    double anchoVentana, anchoInterior, altoInterior;
    midePantalla(anchoVentana, anchoInterior, altoInterior);
    ::Redimensionar(disposicion_, anchoVentana, anchoInterior, altoInterior);
    aplicaDisposicion();
}

void FrmV_TESKA::Form_Resize()
{
    double anchoVentana, anchoInterior, altoInterior;
    midePantalla(anchoVentana, anchoInterior, altoInterior);
    AlCambiarTamano(disposicion_, anchoVentana, anchoInterior, altoInterior);
    aplicaDisposicion();
    ubicaLeyendaPanel();
    Logo.Draw();
}

void FrmV_TESKA::resizeEvent(QResizeEvent *evento)
{
    QMainWindow::resizeEvent(evento);
    Form_Resize();
}

void FrmV_TESKA::Form_Activate()
{
    Logo.Draw();
}

void FrmV_TESKA::changeEvent(QEvent *evento)
{
    QMainWindow::changeEvent(evento);
    if (evento->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void FrmV_TESKA::ArrastraDivisor(double anchoArbol)
{
    double anchoVentana, anchoInterior, altoInterior;
    midePantalla(anchoVentana, anchoInterior, altoInterior);
    FijaAnchoArbol(disposicion_, anchoArbol, anchoInterior);
    Form_Resize();
}

void FrmV_TESKA::CmdContraer_Click()
{
    ContraerArbol(disposicion_);
    aplicaDisposicion();
    CmdContraer->show();
}

void FrmV_TESKA::ponAnchoPanel(double ancho)
{
    disposicion_.anchoPanel = ancho;
    const int arriba = px(disposicion_.utilNet.height());
    PicParametros->setGeometry(0, arriba, px(ancho), std::max(0, superficie_->height() - arriba));
    ubicaParametros();
    Logo.Draw();
}

void FrmV_TESKA::PonerEnEstadoCero()
{
    panelMoviendose_ = true;
    while (disposicion_.anchoPanel > Disposicion::PanelCerrado) {
        ponAnchoPanel(SiguienteAnchoCierre(disposicion_.anchoPanel));
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    panelMoviendose_ = false;
    estadoPanel_ = 0;
}

void FrmV_TESKA::PonerEnEstadoUno()
{
    panelMoviendose_ = true;
    const double abierto = anchoPanelAbierto();
    while (disposicion_.anchoPanel < abierto) {
        ponAnchoPanel(SiguienteAnchoApertura(disposicion_.anchoPanel, abierto));
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    panelMoviendose_ = false;
    estadoPanel_ = 1;
}

void FrmV_TESKA::PicParametros_MouseDown()
{
    if (panelMoviendose_) return;
    if (estadoPanel_ == 1) PonerEnEstadoCero();
    else PonerEnEstadoUno();
}

void FrmV_TESKA::Form_MouseMove()
{
    // A panel already closing is left to end its slide.
    if (estadoPanel_ == 1 && !panelMoviendose_) PonerEnEstadoCero();
    CmdContraer->hide();
}

bool FrmV_TESKA::eventFilter(QObject *objeto, QEvent *evento)
{
    const QEvent::Type t = evento->type();
    if (!CmdContraer || cerrando_) return QMainWindow::eventFilter(objeto, evento);   // being built or destroyed
    if (objeto == superficie_ && t == QEvent::MouseMove) {
        Form_MouseMove();
        return false;
    }
    if (objeto == PicParametros) {
        if (t == QEvent::MouseButtonPress) {
            PicParametros_MouseDown();
            return true;
        }
        if (t == QEvent::MouseMove) {
            CmdContraer->show();
            return true;
        }
        if (t == QEvent::Resize) Logo.Draw();
    }
    if (TreeView1 && objeto == TreeView1->viewport() && t == QEvent::MouseMove) CmdContraer->show();
    if (objeto == FrmParam && t == QEvent::MouseMove) {
        CmdContraer->hide();
        return true;
    }
    return QMainWindow::eventFilter(objeto, evento);
}
