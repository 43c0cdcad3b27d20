/*
 * Shows a voucher's task, article and other-concept lines in three tabbed grids with a totals grid
 * below, and offers totals, a printed-lines check and stock posting from the menus. The grids are
 * members held in memory; the views show them, and one text box per tab edits the current cell in
 * place. Keys and double clicks open that box, Enter or loss of focus writes it back, and
 * editando_ tells which tab is being edited, -1 for none. CargaComprobante fills the grids and
 * keeps the request that GrabarStock later proposes.
 */
#include "vouchers/entry/frm_lineas_comprobante.h"

#include "vouchers/entry/columnas_lineas.h"
#include "vouchers/entry/dlg_asiento_stock.h"
#include "vouchers/entry/dlg_grabar_stock.h"
#include "vouchers/entry/grilla_lineas_qt.h"
#include "vouchers/entry/modulo_stock.h"

#include "core/errores.h"

#include <QDate>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Panels of the status bar; the current line goes to panel 4.
const QStringList kPaneles = {QStringLiteral("Comprobante"), QStringLiteral("Lineas"), QStringLiteral("Campo"),
                              QStringLiteral("Detalle"), QStringLiteral("Stock")};
// Panels are counted from 1 while kPaneles starts at 0: panel 2 is kPaneles[1], "Lineas".
constexpr int kPanelLineas = 2, kPanelCampo = 3;

// Indexed by tab. The visible box and the in-memory editor of muestraDetalle share the name, so
// TextPropiedades is asked about the same editor in both cases.
const char *const kNombresEditores[] = {"TxtEdit", "TxtEdit2", "TxtEdit3"};

} // namespace

// A limit of 0 means no limit, whatever cabe says. With usadas 12, limite 10, cabe false, type FC
// and letter A, the text says that the 12 lines do not fit in the 10 printed lines of FC A.
QString MensajeLineasImpresas(const QString &TC, const QString &letra, bool cabe, int limite, int usadas)
{
    const QString comprobante = TC.trimmed() + u' ' + letra.trimmed();
    if (limite == 0) return QStringLiteral("El comprobante %1 no tiene limite de lineas impresas.").arg(comprobante);
    return (cabe ? QStringLiteral("Las %1 lineas del comprobante entran en las %2 lineas impresas de %3.")
                 : QStringLiteral("Las %1 lineas del comprobante no entran en las %2 lineas impresas de %3."))
        .arg(usadas)
        .arg(limite)
        .arg(comprobante);
}

FrmLineasComprobante::FrmLineasComprobante(const QString &TC, QWidget *parent) : QMainWindow(parent), tc_(TC)
{
    setWindowTitle(QStringLiteral("Lineas de comprobante - %1").arg(TC.trimmed()));
    resize(1100, 620);

    auto *central = new QWidget(this);
    auto *capa = new QVBoxLayout(central);
    pestanas_ = new QTabWidget(central);
    // Position i ties together grid, title, view, box and adapter; the handlers below receive that
    // same number as pestana.
    GrillaMemoria *grillas[3] = {&tareas_, &articulos_, &otros_};
    const QString titulos[3] = {QStringLiteral("Tareas"), QStringLiteral("Articulos"), QStringLiteral("Otros Conceptos")};
    for (int i = 0; i < 3; ++i) {
        vistas_[i] = new VistaGrilla(*grillas[i], pestanas_);
        vistas_[i]->setObjectName(QStringLiteral("grilla%1").arg(i + 1));
        vistas_[i]->installEventFilter(this);
        pestanas_->addTab(vistas_[i], titulos[i]);
        // As a child of the viewport, the box can take visualRect() coordinates unchanged in
        // EditaCelda.
        editores_[i] = new QLineEdit(vistas_[i]->viewport());
        editores_[i]->setObjectName(QLatin1StringView(kNombresEditores[i]));
        editores_[i]->hide();
        editores_[i]->installEventFilter(this);
        adaptadores_[i] = std::make_unique<EditorCeldaQt>(editores_[i]);
        connect(editores_[i], &QLineEdit::returnPressed, this, &FrmLineasComprobante::AceptaEdicion);
        connect(vistas_[i], &QAbstractItemView::doubleClicked, this, [this, i] { EditaCelda(i); });
        connect(vistas_[i], &VistaGrilla::celdaActual, this, [this, i] { muestraDetalle(i); });
    }
    capa->addWidget(pestanas_, 3);
    vistaTotales_ = new VistaGrilla(totales_, central);
    vistaTotales_->setObjectName(QStringLiteral("grilla4"));
    vistaTotales_->setSelectionMode(QAbstractItemView::NoSelection);
    vistaTotales_->setFocusPolicy(Qt::NoFocus);
    vistaTotales_->setSigueActual(false);
    capa->addWidget(vistaTotales_, 1);
    setCentralWidget(central);

    barra_ = std::make_unique<BarraEstadoQt>(statusBar(), kPaneles);
    barra_->setTextoPanel(1, QStringLiteral("Comprobante %1").arg(TC.trimmed()));

    QMenu *menuTotales = menuBar()->addMenu(QStringLiteral("Totales de control"));
    menuTotales->addAction(QStringLiteral("Totales"), this, [this] { Totales(false, false); });
    menuTotales->addAction(QStringLiteral("Totales por rubro"), this, [this] { Totales(true, false); });
    menuTotales->addAction(QStringLiteral("Totales por tipo"), this, [this] { Totales(false, true); });
    QMenu *menuLineas = menuBar()->addMenu(QStringLiteral("Lineas impresas"));
    for (const char *letra : {"A", "B", "C", "E", "M", "R", "X"}) {
        const QString l = QString::fromLatin1(letra);
        menuLineas->addAction(QStringLiteral("Letra %1").arg(l), this, [this, l] { LineasImpresas(l); });
    }
    QMenu *menuStock = menuBar()->addMenu(QStringLiteral("Stock"));
    menuStock->addAction(QStringLiteral("Unidades de la fila"), this, [this] { UnidadesDeLaFila(); });
    menuStock->addAction(QStringLiteral("Asiento de stock…"), this, [this] { AsientoDeStock(); });
    menuStock->addAction(QStringLiteral("Grabar stock…"), this, [this] { GrabarStock(); });

    // The layout measures with the window's font; widths are in pixels. The
    // grids span the window (they are laid out before it is shown).
    for (GrillaMemoria *g : {&tareas_, &articulos_, &otros_, &totales_}) {
        // Pixels per twip: at 96 dpi this is 96 / 1440, so 15 twips make one pixel.
        g->setUnidadesPorTwip(logicalDpiX() / 1440.0);
        g->setWidth(width() - 40);
    }
    // Comes after the adapters, the scale and the widths, which it works with, and before
    // aplicaFormato, which brings the resulting layout to the views. The window keeps ownership of
    // the adapters.
    cmn_.InicializaGrids(&tareas_, &articulos_, &otros_, adaptadores_[0].get(), adaptadores_[1].get(),
                         adaptadores_[2].get(), MedidaDe(this), TC, &totales_);
    for (VistaGrilla *v : {vistas_[0], vistas_[1], vistas_[2], vistaTotales_}) v->aplicaFormato();
}

// Members are destroyed before the QMainWindow base deletes its child widgets, so without this the
// views would outlive the grids they refer to.
FrmLineasComprobante::~FrmLineasComprobante()
{
    // The views go before the grids they show.
    delete centralWidget();
}

BarraEstado &FrmLineasComprobante::barra() { return *barra_; }
VistaGrilla *FrmLineasComprobante::vista(int pestana) const { return vistas_[pestana]; }
QLineEdit *FrmLineasComprobante::editor(int pestana) const { return editores_[pestana]; }

void FrmLineasComprobante::Totales(bool porRubro, bool porTipo)
{
    PestanasQt tabs(pestanas_);
    cmn_.TotalizadorControl(tareas_, articulos_, otros_, totales_, tabs, porRubro, porTipo);
}

void FrmLineasComprobante::LineasImpresas(const QString &letra)
{
    int limite = 0, usadas = 0;
    const bool cabe = cmn_.ValidaCantidadLineasCpte(tc_, letra, &tareas_, &articulos_, &otros_, &limite, &usadas);
    Cajas().Muestra(MensajeLineasImpresas(tc_, letra, cabe, limite, usadas),
                    cabe ? EstiloCaja::Informacion : EstiloCaja::Exclamacion, QStringLiteral("Lineas impresas"));
}

bool FrmLineasComprobante::UnidadesDeLaFila()
{
    const int f = articulos_.Row();
    if (!EsLineaUsada(articulos_, f)) {
        Cajas().Muestra(QStringLiteral("Elija una linea de articulo de la grilla de articulos."),
                        EstiloCaja::Exclamacion, QStringLiteral("Unidades de la fila"));
        return false;
    }
    EjecutaPasos(QStringLiteral("Unidades de la fila"), {[&] { RecalcularUnidadesFila(articulos_); }});
    barra_->setTextoPanel(4, QStringLiteral("Linea %1: M3 %2  Bl/Pq %3  KG %4")
                                 .arg(f)
                                 .arg(articulos_.TextMatrix(f, ColArticulo::CantidadM3),
                                      articulos_.TextMatrix(f, ColArticulo::CantidadBl),
                                      articulos_.TextMatrix(f, ColArticulo::CantidadKg)));
    return true;
}

// The dialog deletes itself on closing, so the returned pointer can be used only until then.
DlgAsientoStock *FrmLineasComprobante::AsientoDeStock()
{
    auto *dialogo = new DlgAsientoStock(cmn_, articulos_, tc_, this);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->show();
    return dialogo;
}

// TC is the type of the voucher being read, tc_ the type this window works with, and the kept
// request carries tc_. letra is optional: its value is passed in, and the resulting letter is
// copied out when a pointer was given. cargado_ is replaced near the end, so a load that throws
// keeps the earlier request.
void FrmLineasComprobante::CargaComprobante(const QString &TC, const QString &SucNroLetra,
                                            const QString &IdComplemento, bool compras, const QString &proveedor,
                                            bool convertir, QString *letra, bool modificacion)
{
    qint16 reparto = 0;
    QString letraDestino = letra ? *letra : QString();
    Recordset cabecera;
    cmn_.AsignarDatosComprobante(TC, SucNroLetra, compras ? QString() : IdComplemento, tareas_, articulos_, otros_, {},
                                 &cabecera, compras, proveedor, &reparto, convertir, {}, tc_, &letraDestino,
                                 modificacion, {});
    if (letra) *letra = letraDestino;
    PedidoPosteo p = PedidoDelComprobante(tc_.trimmed(), SucNroLetra, IdComplemento, cabecera);
    // The request then has to state currency 1 at a rate of 1, in place of what came with the
    // header, to agree with the converted amounts.
    if (convertir) {
        // The grid already holds its values in pesos.
        p.moneda = QStringLiteral("   1");
        p.cotizacion = Currency::desdeEntero(1);
    }
    // Read to its end: an open read would hold back another workstation's
    // posting.
    cabecera.Close();
    cargado_ = p;
    // The first four characters are split off: "000100001234A" is shown as 0001-00001234A.
    barra_->setTextoPanel(1, QStringLiteral("Comprobante %1 %2-%3").arg(TC.trimmed(), SucNroLetra.left(4),
                                                                          SucNroLetra.mid(4)));
}

// Before a voucher is loaded, the request has just the window's type and today's date as text, day
// first; its other fields keep their defaults.
PedidoPosteo FrmLineasComprobante::PedidoInicial() const
{
    if (cargado_) return *cargado_;
    PedidoPosteo p;
    p.TC = tc_.trimmed();
    p.fecha = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    return p;
}

DlgGrabarStock *FrmLineasComprobante::GrabarStock()
{
    // The dialog receives the posting as a callback instead of the grid. The posting detail is
    // dropped here; a caller who needs it can use PosteaStock.
    auto *dialogo = new DlgGrabarStock(
        tc_,
        [this](const PedidoPosteo &p, QString &texto) {
            DetallePosteo d;
            return PosteaStock(p, d, texto);
        },
        this);
    dialogo->setPedido(PedidoInicial());
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->show();
    return dialogo;
}

bool FrmLineasComprobante::PosteaStock(const PedidoPosteo &pedido, DetallePosteo &detalle, QString &texto)
{
    CancelaEdicion();
    // Disabled so that the operator cannot change the grid in this window while its rows are being
    // posted.
    setEnabled(false);
    // Stays false when the step ends before assigning it.
    bool ok = false;
    EjecutaPasos(QStringLiteral("Grabar stock"), {[&] { ok = PosteaPedido(cmn_, articulos_, pedido, detalle, texto); }});
    setEnabled(true);
    return ok;
}

// Without tecleado the box starts with the cell's text (Enter, F2, double click); with it, the
// typed character takes the place of that text. Nothing opens without a current cell or on a
// hidden column.
void FrmLineasComprobante::EditaCelda(int pestana, const QString *tecleado)
{
    VistaGrilla *v = vistas_[pestana];
    GrillaMemoria &g = v->grilla();
    const QModelIndex i = v->currentIndex();
    if (!i.isValid() || v->isColumnHidden(i.column())) return;
    cmn_.TextPropiedades(*adaptadores_[pestana], g.Col());
    QLineEdit *e = editores_[pestana];
    e->setText(tecleado ? *tecleado : g.TextMatrix(g.Row(), g.Col()));
    e->setGeometry(v->visualRect(i));
    e->show();
    e->setFocus();
    editando_ = pestana;
}

void FrmLineasComprobante::AceptaEdicion()
{
    if (editando_ < 0) return;
    const int pestana = editando_;
    // Cleared before the box is hidden: hiding takes the focus away, and the FocusOut would
    // otherwise lead back here through eventFilter and store the text a second time.
    editando_ = -1;
    GrillaMemoria &g = vistas_[pestana]->grilla();
    QLineEdit *e = editores_[pestana];
    e->hide();
    g.setTextMatrix(g.Row(), g.Col(), e->text());
    // Filling the last row adds an empty one for the next line: with 5 rows, using row 4 brings
    // the count to 6.
    if (g.Row() == g.Rows() - 1 && EsLineaUsada(g, g.Row())) g.setRows(g.Rows() + 1);
    vistas_[pestana]->setFocus();
    muestraDetalle(pestana);
}

void FrmLineasComprobante::CancelaEdicion()
{
    if (editando_ < 0) return;
    editores_[editando_]->hide();
    vistas_[editando_]->setFocus();
    editando_ = -1;
}

// Serves the three views and their boxes. A key handled here is consumed, so the view does not act
// on it as well, for instance with its keyboard search.
bool FrmLineasComprobante::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        for (int i = 0; i < 3; ++i) {
            if (objeto == editores_[i] && tecla->key() == Qt::Key_Escape) {
                CancelaEdicion();
                return true;
            }
            if (objeto != vistas_[i]) continue;
            if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter || tecla->key() == Qt::Key_F2) {
                EditaCelda(i);
                return true;
            }
            const QString texto = tecla->text();
            // Control combinations pass through, so shortcuts still work, and characters such as
            // Tab or Backspace fail isPrint(). The first character typed opens the box and becomes
            // its content.
            if (!texto.isEmpty() && texto.at(0).isPrint() && !(tecla->modifiers() & Qt::ControlModifier)) {
                EditaCelda(i, &texto);
                return true;
            }
        }
    } else if (evento->type() == QEvent::FocusOut && editando_ >= 0 && objeto == editores_[editando_]) {
        // The event is not consumed, because the box still needs its own handling of the lost
        // focus.
        AceptaEdicion();
    }
    return QMainWindow::eventFilter(objeto, evento);
}

void FrmLineasComprobante::muestraDetalle(int pestana)
{
    const QString nombreEditor = QString::fromLatin1(kNombresEditores[pestana]);
    EjecutaIgnorandoErrores({
        [&] {
            switch (pestana) {
            case PestanaLineas::Tareas: cmn_.MuestraDetalleTareas(tareas_, *barra_); break;
            case PestanaLineas::Articulos: cmn_.MuestraDetalleArticulos(articulos_, *barra_); break;
            default: cmn_.MuestraDetalleOtrosConceptos(otros_, *barra_); break;
            }
        },
        [&] {
            // An in-memory editor is asked for the column's field name, so the visible box is left
            // undisturbed. Without a field name, the header text in row 0 is shown.
            EditorMemoria campo(nombreEditor);
            const GrillaMemoria &g = vistas_[pestana]->grilla();
            cmn_.TextPropiedades(campo, g.Col());
            barra_->setTextoPanel(kPanelCampo, campo.DataField().isEmpty()
                                                   ? g.TextMatrix(0, g.Col())
                                                   : QStringLiteral("Campo: %1").arg(campo.DataField()));
        },
        [&] {
            // One count per grid: 2 tasks, 5 articles and no other concepts read "2 / 5 / 0
            // lineas".
            qint32 t = 0, a = 0, o = 0;
            cmn_.CuentaItems(&tareas_, &articulos_, &otros_, &t, &a, &o);
            barra_->setTextoPanel(kPanelLineas, QStringLiteral("%1 / %2 / %3 lineas").arg(t).arg(a).arg(o));
        },
    });
}
