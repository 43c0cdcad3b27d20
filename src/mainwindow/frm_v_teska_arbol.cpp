// The main window's report tree (its nodes, their keys and pictures, its
// width by its captions) and the voucher list's columns.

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

namespace {

// Both the tree's nodes and the header columns of ListView1 store their key under this role.
// Writers and readers must use the same one, or ClaveSeleccionada and SeleccionaNodo would find no
// keys.
constexpr int kRolClave = Qt::UserRole;

// The pictures of the tree, by their keys in the window's image list.
QStyle::StandardPixmap dibujoImagen(const QString &clave)
{
    // The key is folded to upper case first, so "Img8" matches the "IMG8" branch; the literals
    // below must therefore stay in upper case. An empty or unlisted key keeps the plain file icon.
    const QString k = clave.toUpper();
    QStyle::StandardPixmap p = QStyle::SP_FileIcon;
    if (k == u"CRM") p = QStyle::SP_ComputerIcon;
    else if (k == u"IMG8") p = QStyle::SP_FileDialogDetailedView;
    else if (k == u"CPTES") p = QStyle::SP_DirIcon;
    else if (k == u"PRECIOS_VENTA") p = QStyle::SP_DriveHDIcon;
    else if (k == u"ARCH_REL") p = QStyle::SP_FileDialogContentsView;
    else if (k == u"GRAFICOS_VENTAS" || k == u"GRAFICOS_COBRANZAS") p = QStyle::SP_FileDialogInfoView;
    else if (k == u"EVENTOS") p = QStyle::SP_MessageBoxInformation;
    return p;
}

} // namespace

// ---- report tree, parameter panel, list columns ---------------------------

void FrmV_TESKA::ArmarTreeCRM()
{
    ArbolReportes arbol;
    const QString cuenta = TextoControl(txtfields.value(gTexto().ClsID(QStringLiteral("CODIGO"), txtfields)));
    // The node model is filled before the widget is touched, from the side in pClientes and the
    // account code typed in the CODIGO field.
    ArmaArbolCRM(arbol, pClientes, cuenta, Contexto().gBase(),
                 [](const ErrorEjecucion &e) { return MuestraError(e, QStringLiteral("ArmarTreeCRM")); });
    // This deletes the items that nodosEnOrden_ still points to, so nothing may select a node
    // until that list is refilled below.
    TreeView1->clear();
    QHash<QString, QTreeWidgetItem *> items;
    // One icon per picture of the style, whatever the keys that share it:
    // the style reads and decodes its image files again at every request,
    // a cost the start showed.
    QHash<int, QIcon> iconos;
    for (const NodoReporte &n : arbol.nodos()) {
        // A parent has to come before its children in arbol.nodos(): a node whose parent key is
        // not yet in the map goes to the top level. Keys are compared in upper case on both sides.
        QTreeWidgetItem *padre = items.value(n.padre.toUpper());
        auto *item = padre ? new QTreeWidgetItem(padre) : new QTreeWidgetItem(TreeView1);
        item->setText(0, n.texto);
        item->setData(0, kRolClave, n.clave);
        const QStyle::StandardPixmap dibujo = dibujoImagen(n.imagen);
        auto icono = iconos.constFind(int(dibujo));
        // For example, GRAFICOS_VENTAS and GRAFICOS_COBRANZAS map to the same picture, so the
        // style is asked for it once and the second node reuses the cached icon.
        if (icono == iconos.cend()) icono = iconos.insert(int(dibujo), style()->standardIcon(dibujo));
        item->setIcon(0, *icono);
        item->setToolTip(0, n.texto);   // the whole caption where the tree is narrower
        items.insert(n.clave.toUpper(), item);
    }
    // Expanding waits for a second pass so that a node's children are already attached when it
    // opens.
    for (const NodoReporte &n : arbol.nodos())
        if (n.expandido) items.value(n.clave.toUpper())->setExpanded(true);
    nodosEnOrden_.clear();
    // This order can differ from the one on screen. With nodes added as A, B, then C under A, C
    // has position 2 here although it is drawn between A and B.
    for (const NodoReporte &n : arbol.nodos()) nodosEnOrden_.append(items.value(n.clave.toUpper()));
    // Remembering the side built is what lets ArbolDelLado skip a needless rebuild.
    ladoArbol_ = pClientes;
    if (!anchoArbolElegido_) anchoArbolSegunTextos();
}

// The tree as wide as its widest caption needs, expanded or not (its
// indentation, icon and text in the tree's font), but never less than
// designed nor so wide that the browser is left narrower than its least.
void FrmV_TESKA::anchoArbolSegunTextos()
{
    const QFontMetrics m(TreeView1->font());
    // A view whose icon size was never set reports an invalid one; the style's small icon size
    // stands in for it.
    const int icono = TreeView1->iconSize().isValid() ? TreeView1->iconSize().width()
                                                     : TreeView1->style()->pixelMetric(QStyle::PM_SmallIconSize);
    const int margen = 2 * TreeView1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, TreeView1) + 12;
    int mayor = 0;
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        // Counts the indentation steps before the caption: one for a decorated root, plus one per
        // ancestor. With a decorated root, indentation 20, icon 16, text 100 and margin 16, a
        // grandchild has level 3 and needs 60 + 16 + 100 + 16 = 192 pixels.
        int nivel = TreeView1->rootIsDecorated() ? 1 : 0;
        for (const QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent()) ++nivel;
        mayor = std::max(mayor, nivel * TreeView1->indentation() + icono + m.horizontalAdvance((*it)->text(0)) + margen);
    }
    // Room for the vertical scroll bar is reserved even while it is hidden, so its appearance does
    // not cut the widest caption.
    const int marco = 2 * TreeView1->frameWidth() + TreeView1->verticalScrollBar()->sizeHint().width();
    const QScreen *pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    // The limit is taken from the screen's usable width, so the result does not depend on how
    // large the window is at this moment; the window's width serves only when there is no screen.
    const double interior = twips(pantalla ? pantalla->availableGeometry().width() : width());
    // The calculation runs on a copy, and only the tree width is taken back from it.
    DisposicionVentana d = disposicion_;
    FijaAnchoArbol(d, std::max(Disposicion::AnchoArbol, twips(mayor + marco)), interior);
    // The designed width is applied again after the limit, so it wins if leaving room for the
    // browser gave a smaller value.
    disposicion_.anchoArbol = std::max(Disposicion::AnchoArbol, d.anchoArbol);
}

void FrmV_TESKA::ArbolDelLado()
{
    if (pClientes == ladoArbol_) return;
    // The account's side changed: the tree of that side, with the key that
    // was chosen when the other side has it too.
    const QString clave = ClaveSeleccionada();
    // The rebuild deletes the current item, which is why its key was copied beforehand. It also
    // updates ladoArbol_, so a repeated call returns at once.
    ArmarTreeCRM();
    // The click handler is called by hand to bring the parameter fields in line with the
    // reselected key. If the new side lacks that key, this step leaves the fields as they were.
    if (!clave.isEmpty() && SeleccionaNodo(clave)) TreeView1_NodeClick(TreeView1->currentItem());
}

QString FrmV_TESKA::ClaveSeleccionada() const
{
    const QTreeWidgetItem *n = TreeView1->currentItem();
    return n ? n->data(0, kRolClave).toString() : QString();
}

bool FrmV_TESKA::SeleccionaNodo(const QString &clave)
{
    // The first match in the order of adding wins; without a match the current selection is
    // untouched.
    for (QTreeWidgetItem *n : nodosEnOrden_)
        if (n->data(0, kRolClave).toString().compare(clave, Qt::CaseInsensitive) == 0) {
            TreeView1->setCurrentItem(n);
            return true;
        }
    return false;
}

bool FrmV_TESKA::SeleccionaNodoPorPosicion(int posicion)
{
    // Positions start at 0: with three nodes, 0 to 2 are accepted, while -1 and 3 return false and
    // keep the selection.
    if (posicion < 0 || posicion >= nodosEnOrden_.size()) return false;
    TreeView1->setCurrentItem(nodosEnOrden_.at(posicion));
    return true;
}

void FrmV_TESKA::TreeView1_NodeClick(QTreeWidgetItem *)
{
    // The selected node decides, not the node passed in.
    const VistaParametros v = VistaParaClave(ClaveSeleccionada());
    const auto campo = [this](const char *dataField) {
        return txtfields.value(gTexto().ClsID(QString::fromLatin1(dataField), txtfields));
    };
    // Visibility is set in both directions from the view's flags, so controls shown for the
    // previous node disappear when the new one does not use them. Labels and companion controls
    // share the flag of their field.
    EjecutaIgnorandoErrores({
        [&] {
            campo("IdArticulo")->setVisible(v.articulo);
            lblidart->setVisible(v.articulo);
        },
        [&] { FhOcx1->setVisible(v.fechas); },
        [&] { ChkPintarClas->setVisible(v.pintarClases); },
        [&] { CmbMoneda->setVisible(v.moneda); },
        [&] {
            campo("IdVendedor")->setVisible(v.vendedor);
            LblVendedor->setVisible(v.vendedor);
            ChkDetalle->setVisible(v.vendedor);
        },
        [&] {
            CmbUnegocio->setVisible(v.unidadNegocio);
            // The window's flag and the planilla's mode take the same value and must change
            // together.
            incluyeProformas_ = v.incluyeProformas;
            planilla.ModoLinkArticulo = v.incluyeProformas;
        },
        [&] {
            cmbFranquicia->setVisible(v.franquicia);
            Label12->setVisible(v.franquicia);
        },
        [&] {
            // Only a view that asks for it resets the choice; for other keys the franchise picked
            // earlier stays, even while hidden.
            if (v.franquiciaTodas) cmbFranquicia->setCurrentText(QStringLiteral("Todas"));
        },
    });
}

void FrmV_TESKA::InicializaLst(const QString &Tipo)
{
    const ConjuntoColumnas c = ColumnasParaClave(Tipo);
    std::vector<Paso> pasos;
    pasos.emplace_back([this] {
        // Dropping the columns as well as the rows removes the header texts and keys of the
        // previous report.
        ListView1->clear();
        ListView1->setColumnCount(0);
    });
    // The list is the default pane; a chart key reverses this in the last step, so that step has
    // to stay after this one.
    pasos.emplace_back([this] {
        ListView1->show();
        MSChart1->hide();
    });
    pasos.emplace_back([this, c] {
        ListView1->setColumnCount(int(c.columnas.size()));
        QTreeWidgetItem *cabecera = ListView1->headerItem();
        for (int i = 0; i < c.columnas.size(); ++i) {
            cabecera->setText(i, c.columnas.at(i).texto);
            // The column's key travels in the header item, apart from its visible caption.
            cabecera->setData(i, kRolClave, c.columnas.at(i).clave);
            ListView1->setColumnWidth(i, px(c.columnas.at(i).ancho));
        }
    });
    if (c.grafico)
        pasos.emplace_back([this] {
            ListView1->hide();
            MSChart1->show();
        });
    EjecutaPasos(QStringLiteral("InicializaLST"), pasos);
}
