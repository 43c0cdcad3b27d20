/*
 * Builds the sales analysis window, runs its start-up and closes it down. The constructor makes
 * the controls on one central surface and restores the tree width; Muestra places and shows the
 * window; Form_Load then fills the lists, and with a launch account also runs that account's
 * report. Start-up and account lookup are lists of small steps passed to a runner, sharing data
 * through captured locals and members, so their order matters. The parameter fields are the common
 * state: DatosCliente and the start-up steps find them by data field name. Closing saves the
 * window's place before anything is torn down.
 */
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

// Describes one edit box of the parameter panel. The index becomes part of the object name and is
// the number by which the panel code picks the field; the data field name is what Form_Load and
// DatosCliente search by. Changing either means changing those uses too.
struct CampoParametro {
    int indice;
    const char *dataField;
    const char *tag;
    int longitud;   // 0: none
};

// The parameter fields, by index.
const CampoParametro kCampos[] = {
    {0, "CODIGO", "VT_CLIENTES", 0},      {1, "suc_origen", "", 15},          {2, "numero_origen", "", 15},
    {3, "IDTecnico", "V_TA_TECNICOS", 4}, {4, "tc_origen", "vt_ta_cpte", 250}, {5, "letra_origen", "", 15},
    {6, "IdVendedor", "V_TA_VENDEDORES", 100}, {7, "IdArticulo", "v_ma_articulos", 25},
};

// The divider between the report tree and the browser: dragged sideways, it
// reports how far (in pixels) from where the drag began.
class DivisorArbolWidget : public QWidget {
public:
    // The widget does not resize anything itself. It calls the first function once when a drag
    // begins and the second with the whole offset on each move; both must be callable, as they are
    // invoked without a check.
    DivisorArbolWidget(QWidget *padre, std::function<void()> empieza, std::function<void(int)> mueve)
        : QWidget(padre), empieza_(std::move(empieza)), mueve_(std::move(mueve))
    {
        setCursor(Qt::SplitHCursor);
        setToolTip(QStringLiteral("Arrastre para cambiar el ancho del arbol"));
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton) return;
        // Screen coordinates are used because the divider itself moves during the drag, which
        // would shift local ones under the pointer. A press at x 300 followed by a move to 340
        // reports 40, and going back to 290 reports -10.
        inicio_ = e->globalPosition().toPoint().x();
        arrastrando_ = true;
        empieza_();
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        // The flag matters because moves also arrive while another button is held; without a left
        // press there is no starting point to measure from.
        if (arrastrando_) mueve_(e->globalPosition().toPoint().x() - inicio_);
    }
    void mouseReleaseEvent(QMouseEvent *) override { arrastrando_ = false; }

private:
    std::function<void()> empieza_;
    std::function<void(int)> mueve_;
    int inicio_ = 0;
    bool arrastrando_ = false;
};

} // namespace


FrmV_TESKA::FrmV_TESKA(std::unique_ptr<PanelNavegador> navegador, QWidget *parent)
    : QMainWindow(parent), navegador_(std::move(navegador))
{
    setObjectName(QStringLiteral("FrmV_TESKA"));
    setWindowTitle(QStringLiteral("Analisis de Ventas"));
    // Remembers who supplied the pane before the pointer is filled in. A pane handed in from
    // outside may already show the start page, so only one made here is sent to the blank page.
    // Either way the pane must exist before creaControles, which puts its widget on the surface.
    const bool panelWeb = !navegador_;
    if (panelWeb) navegador_ = CreaNavegadorWeb(this);
    creaControles();
    // The web pane's first page changes the kind of the window's native
    // surface, which makes the platform build that surface again and lose
    // the maximised state: it is loaded here, before the window is shown.
    if (panelWeb) navegador_->Navega(QUrl(QStringLiteral("about:blank")));
    // The tree as wide as the user left it by a drag; until then as wide
    // as its captions need (ArmarTreeCRM). The designed width that earlier
    // versions kept on closing is no choice of the user's.
    if (const double arbol = LeeGeometria().anchoArbol; arbol > 0 && arbol != Disposicion::AnchoArbol) {
        // A stored width below the minimum is raised to it. Marking it as chosen makes GuardaLugar
        // store it again on closing, even if the divider is not touched in this session.
        disposicion_.anchoArbol = std::max(arbol, Disposicion::ArbolMasAngosto);
        anchoArbolElegido_ = true;
    }

    statusBar()->setObjectName(QStringLiteral("sbStatusBar"));
    CreaPanelesSesion(statusBar());

    // The window sees these keys before the focused control.
    auto *f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(f9, &QShortcut::activated, this, &FrmV_TESKA::CmdAcepta_Click);
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &FrmV_TESKA::cmdCancelar_Click);
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, &FrmV_TESKA::F5_Pulsada);
    auto *buscar = new QShortcut(QKeySequence::Find, this);
    connect(buscar, &QShortcut::activated, this, &FrmV_TESKA::BuscarTexto);

    connect(navegador_.get(), &PanelNavegador::comando, this, &FrmV_TESKA::wbExplorer_BeforeNavigate2);
    connect(navegador_.get(), &PanelNavegador::aviso, this, &FrmV_TESKA::avisa);
}

FrmV_TESKA::~FrmV_TESKA()
{
    // The fields and the search box outlive the window's members while Qt
    // deletes them: nothing of theirs may call back into the window then.
    desconectaCampos();
    // The controls go first, while the members their handlers read are still
    // here; a field that loses the focus as it goes is no leaving of a field.
    cerrando_ = true;
    delete superficie_;   // the central surface, with every control on it
    // Deleting the surface also takes it off the window's list of children, so the QMainWindow
    // destructor that runs later does not delete it a second time.
    superficie_ = nullptr;
}

// Packs the arguments and passes them to the global function of the same name; without the leading
// "::" the call would look up this method instead. This method only reads Orden.
void FrmV_TESKA::Reporte(const QString &NombreRep, QStringList &Orden, const QString &Formula,
                         const std::optional<QString> &TituloParametro, const std::optional<QString> &TituloParametro1,
                         const std::optional<QString> &TituloParametro2, const std::optional<QString> &TituloParametro3,
                         const std::optional<QString> &TituloParametro4, const QString &SR1, const QString &SR2,
                         const QString &SR3)
{
    ArgumentosReporte a;
    a.NombreRep = NombreRep;
    a.Orden = Orden;
    a.Formula = Formula;
    // Absent titles keep their slot as empty optionals, so the third title stays third even when
    // the second is not given.
    a.Titulos = {TituloParametro, TituloParametro1, TituloParametro2, TituloParametro3, TituloParametro4};
    a.Subreportes = {SR1, SR2, SR3};
    CrystalReport1.Usuario = Contexto().sesion.gIdentidadPuesto;
    ::Reporte(CrystalReport1, Contexto().gBase(), DLL_Sistema::CarpetaPrograma(), a, RunnerReporte::VentanaPrincipal);
}

void FrmV_TESKA::ImprimeReporte()
{
    // The printer dialog object is made at the first print and kept, so later prints are given the
    // same one.
    if (!DlgImpresora) DlgImpresora = std::make_unique<DLL_DialogoImpresora>();
    ::ImprimeReporte(CrystalReport1, Contexto().gImpresion(), *DlgImpresora);
}

// ---- controls -------------------------------------------------------------

void FrmV_TESKA::creaControles()
{
    // Made first because every control below is its child, and the destructor counts on that to
    // remove them all with one delete.
    superficie_ = new QWidget(this);
    superficie_->setObjectName(QStringLiteral("Superficie"));
    // Without tracking, Qt sends mouse moves only while a button is down. The filter lets the
    // window see this surface's events as well as those of the parameter frame, the tree and the
    // parameter header.
    superficie_->setMouseTracking(true);
    superficie_->installEventFilter(this);
    setCentralWidget(superficie_);

    UtilNet1 = new UtilNet(superficie_);
    UtilNet1->setObjectName(QStringLiteral("UtilNet1"));
    UtilNet1->SetModoHorizontal(true);
    UtilNet1->SetItemHeight(600);
    UtilNet1->SetIconPx(42);
    connect(UtilNet1, &BarraBase::click, this, &FrmV_TESKA::UtilNet1_click);

    FrmParam = new QFrame(superficie_);
    FrmParam->setObjectName(QStringLiteral("FrmParam"));
    FrmParam->setFrameShape(QFrame::NoFrame);
    FrmParam->setMouseTracking(true);
    FrmParam->installEventFilter(this);
    creaPanelParametros();

    TreeView1 = new QTreeWidget(superficie_);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->viewport()->setMouseTracking(true);
    // Tracking and filter go on the viewport because that is the widget of an item view that
    // receives the mouse events.
    TreeView1->viewport()->installEventFilter(this);
    // A click, or Enter on a node.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *n) { TreeView1_NodeClick(n); });
    connect(TreeView1, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *n) { TreeView1_NodeClick(n); });

    ListView1 = new QTreeWidget(superficie_);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setColumnCount(0);

    QWidget *pane = navegador_->widget();
    // Qt hides a widget when it gets a new parent. Form_Load shows the pane again near the end of
    // its steps.
    pane->setParent(superficie_);
    pane->setObjectName(QStringLiteral("wbExplorer"));

    MSChart1 = new GraficoVentas(superficie_);
    MSChart1->hide();

    CmbConfig = new QComboBox(superficie_);
    CmbConfig->setObjectName(QStringLiteral("CmbConfig"));
    CmbConfig->setEditable(false);
    CmbConfig->hide();
    CmdConfig = new QPushButton(QStringLiteral("Configuracion"), superficie_);
    CmdConfig->setObjectName(QStringLiteral("CmdConfig"));
    CmdConfig->setToolTip(QStringLiteral("Configuracion"));
    CmdConfig->hide();
    connect(CmdConfig, &QPushButton::clicked, this, [this] { CmdConfig_Click(); });
    // Comes after CmbConfig because the frame keeps that pointer and fills the list with the
    // layout names.
    Configuracion = new FrmConfiguracion(CmbConfig, superficie_);

    PicParametros = new CajaImagen(superficie_);
    PicParametros->setObjectName(QStringLiteral("PicParametros"));
    PicParametros->setAutoFillBackground(true);
    QPalette gris = PicParametros->palette();
    gris.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    // The palette above is a copy, so the new colour takes effect only once it is set back.
    PicParametros->setPalette(gris);
    PicParametros->setMouseTracking(true);
    PicParametros->installEventFilter(this);
    auto *leyenda = new QLabel(QStringLiteral("PARAMETROS DE CONSULTA"), PicParametros);
    leyenda->setObjectName(QStringLiteral("LblParametros"));
    leyenda->setAlignment(Qt::AlignCenter);
    leyenda->setAttribute(Qt::WA_TranslucentBackground);
    // Mouse events over the caption pass through to the box beneath, where the window's event
    // filter sees them; otherwise the caption would leave a dead patch in the middle.
    leyenda->setAttribute(Qt::WA_TransparentForMouseEvents);
    leyenda->setGeometry(Twips::APixeles(QRectF(1440, 120, 4095, 255)));
    ubicaLeyendaPanel();
    Logo.setDrawingObject(PicParametros);

    // The width is noted once at the press, and each move adds the whole offset to that same
    // start. Moves of 10 and then 20 pixels give start + 10 and start + 20, not start + 30, and
    // rounding between pixels and twips does not build up. A press without a move does not count
    // as choosing a width.
    DivisorArbol = new DivisorArbolWidget(
        superficie_, [this] { anchoArbolArrastre_ = disposicion_.anchoArbol; },
        [this](int dx) {
            anchoArbolElegido_ = true;
            ArrastraDivisor(anchoArbolArrastre_ + twips(dx));
        });
    DivisorArbol->setObjectName(QStringLiteral("DivisorArbol"));

    CmdContraer = new QPushButton(disposicion_.captionContraer, superficie_);
    CmdContraer->setObjectName(QStringLiteral("CmdContraer"));
    CmdContraer->setToolTip(QStringLiteral("Ocultar o mostrar el arbol de informes"));
    // It fills the narrow gap between tree and browser.
    CmdContraer->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; }"));
    CmdContraer->hide();
    connect(CmdContraer, &QPushButton::clicked, this, &FrmV_TESKA::CmdContraer_Click);

    // Runs last, when every control it may have to place exists.
    aplicaDisposicion();
}

void FrmV_TESKA::creaPanelParametros()
{
    auto etiqueta = [this](const QString &texto, const QString &nombre) {
        auto *l = new QLabel(texto, FrmParam);
        l->setObjectName(nombre);
        l->setTextFormat(Qt::PlainText);   // some show names read from the database
        return l;
    };
    // One edit box per table row. The data field name and tag travel as dynamic properties, so
    // code holding just the widget can still read them.
    for (const CampoParametro &c : kCampos) {
        auto *t = new QLineEdit(FrmParam);
        t->setObjectName(QStringLiteral("txtfields_%1").arg(c.indice));
        t->setProperty("dataField", QString::fromLatin1(c.dataField));
        t->setProperty("tag", QString::fromLatin1(c.tag));
        FijaLongitudMaxima(t, c.longitud);
    }
    // Collected only after the loop, since the boxes must exist to be found by their common name
    // stem. The helper below depends on it and gives null for an index that is not there.
    txtfields = ArregloDe(this, QStringLiteral("txtfields"));
    auto campo = [this](int i) { return txtfields.value(i); };
    // Widths by what each field holds (account, type list, branch, number, letter).
    const std::pair<int, int> anchos[] = {{0, 1800}, {4, 1800}, {1, 900}, {2, 1500}, {5, 450}, {3, 900},
                                          {6, 1800}, {7, 2400}};
    for (const auto &[i, ancho] : anchos) campo(i)->setFixedWidth(px(ancho));

    lblRazonSocial = etiqueta(QStringLiteral(".."), QStringLiteral("lblRazonSocial"));
    lblRazonSocial->setMinimumWidth(px(3000));
    lblTecnico = etiqueta(QStringLiteral("..."), QStringLiteral("lblTecnico"));
    LblVendedor = etiqueta(QStringLiteral("Vendedor"), QStringLiteral("LblVendedor"));
    lblidart = etiqueta(QStringLiteral("Articulo"), QStringLiteral("lblidart"));
    Label12 = etiqueta(QStringLiteral("Franquicia"), QStringLiteral("Label12"));
    campo(7)->setToolTip(QStringLiteral("Codigo de Articulo"));
    etiqueta(QStringLiteral("Cuenta"), QStringLiteral("LblCuenta"));
    etiqueta(QStringLiteral("Tipo Cpte.:"), QStringLiteral("LblTipoCpte"));
    etiqueta(QStringLiteral("Nro:"), QStringLiteral("LblNumero"));
    etiqueta(QStringLiteral("Tecnico"), QStringLiteral("LblTecnicoCaption"));

    FhOcx1 = new FhOcx(FrmParam);
    ChkPintarClas = new QCheckBox(QStringLiteral("Pintar Segun Clasificacion"), FrmParam);
    ChkPintarClas->setObjectName(QStringLiteral("ChkPintarClas"));
    ChkDetalle = new QCheckBox(QStringLiteral("Con &Detalle de comprobante"), FrmParam);
    ChkDetalle->setObjectName(QStringLiteral("ChkDetalle"));
    CmbMoneda = new QComboBox(FrmParam);
    CmbMoneda->setObjectName(QStringLiteral("CmbMoneda"));
    CmbMoneda->setMinimumContentsLength(10);
    // With this policy the width comes from the minimum number of characters, not from the
    // entries, so a long name read from the database cannot widen the panel.
    CmbMoneda->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CmbUnegocio = new QComboBox(FrmParam);
    CmbUnegocio->setObjectName(QStringLiteral("CmbUnegocio"));
    CmbUnegocio->setMinimumContentsLength(20);
    CmbUnegocio->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbFranquicia = new QComboBox(FrmParam);
    cmbFranquicia->setObjectName(QStringLiteral("cmbFranquicia"));
    cmbFranquicia->setMinimumContentsLength(20);
    cmbFranquicia->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CmdCancelar = new QPushButton(QStringLiteral("Cancelar"), FrmParam);
    LblEstadoDet = new QLabel(FrmParam);
    LblEstadoDet->setObjectName(QStringLiteral("LblEstadoDet"));
    LblEstadoDet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    connect(CmdCancelar, &QPushButton::clicked, this, &FrmV_TESKA::cmdCancelar_Click);

    disponeParametros(false);

    // Before the first click: the currency, business-unit and franchise
    // lists and the article field are hidden.
    for (QWidget *w : {static_cast<QWidget *>(CmbMoneda), static_cast<QWidget *>(CmbUnegocio),
                       static_cast<QWidget *>(cmbFranquicia), static_cast<QWidget *>(Label12),
                       static_cast<QWidget *>(lblidart), campo(7)})
        w->hide();
    // The chain gives account, type, branch, number, letter. Each call places its second field
    // right after its first, so the calls must stay in this order.
    setTabOrder(campo(0), campo(4));
    setTabOrder(campo(4), campo(1));
    setTabOrder(campo(1), campo(2));
    setTabOrder(campo(2), campo(5));
    // Connected last, so that setting up the fields does not reach their handlers. The destructor
    // undoes this with desconectaCampos before the fields go.
    conectaCampos();
}

// ---- start-up -------------------------------------------------------------

void FrmV_TESKA::Form_Load()
{
    ContextoAplicacion &ctx = Contexto();
    DLL_BaseDatos &base = ctx.gBase();
    const auto campo = [this](const char *dataField) {
        return txtfields.value(gTexto().ClsID(QString::fromLatin1(dataField), txtfields));
    };
    // Set by the step that works out the start page's path and read by the three after it. When
    // the given pane already points at that file, they skip the style sheet, the blank page and
    // the writing, so the page is not loaded twice.
    bool inicioCargado = false;
    std::vector<Paso> pasos = {
        [&] {
            AplicarEstiloFormulario(this);
            AsignaIconoFormulario(this);
        },
        // The start page first: the browser's processes lay it out while
        // the window builds its tree and lists.
        [&] {
            DirTemp = DLL_Utilidades::CarpetaConBarra(DLL_Sistema::CarpetaTemporal());
            ArchTemp = ArchivoPaginaInicio();
            // The pane that started with the program has it loaded, or loading.
            inicioCargado = navegador_->urlActual() == QUrl::fromLocalFile(ArchTemp);
        },
        [&] {
            if (!inicioCargado) Paginas().writeStyleCSS(DirTemp);
        },
        [&] {
            if (!inicioCargado) navegador_->Navega(QUrl(QStringLiteral("about:blank")));
        },
        [&] {
            if (inicioCargado) return;
            // The page is written before the browser is sent to it, and the style sheet was
            // written two steps earlier, so both files are there when loading begins.
            Paginas().writeHTMLInicio(ArchTemp, QString());
            NavegarA(ArchTemp);
        },
        [&] {
            pClientes = true;
            // The launch account decides the rest of the start-up: later steps test this text, and
            // an empty one means a plain opening with no report.
            pQueCLiente = ctx.sesion.gParametroAdicional;
        },
        [&] { MuestraDatosSesion(statusBar(), QString()); },
        [&] { ArmarTreeCRM(); },
        [&] { InicializaLst(QStringLiteral("CPTES")); },
        [&] { Configuracion->CargarCombos(); },
        [&] { CargarBotones(); },
        [&] { OcultarBarrasAnteriores(); },
        [&] {
            CmbUnegocio->clear();
            CmbUnegocio->addItems(ItemsUnidadNegocio(base));
        },
        [&] {
            cmbFranquicia->clear();
            cmbFranquicia->addItems(ItemsFranquicia(base));
        },
        [&] {
            if (pQueCLiente.isEmpty()) return;
            // DatosCliente reads the code from the field, not from pQueCLiente, so the field has
            // to be filled first.
            PonTextoControl(campo("Codigo"), pQueCLiente);
            DatosCliente();
        },
        [&] { Logo.setCaption(Cfg(QStringLiteral("EMPRESA"), kGrupoDatos)); },
        [&] { Inicializa(); },
        [&] { navegador_->widget()->show(); },
        [&] {
            CmbMoneda->clear();
            const bool multiples = Cfg(QStringLiteral("UsaMultilesMonedas"), kGrupoDatos)
                                       .compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
            const QStringList monedas = ItemsMoneda(base, multiples);
            CmbMoneda->addItems(monedas);
            if (!monedas.isEmpty()) CmbMoneda->setCurrentIndex(0);
        },
        [&] {
            DatosUsuario();
            if (vendedorUsuario_.isEmpty()) return;
            QWidget *vendedor = campo("IDVENDEDOR");
            // A user tied to a salesperson gets that code filled in and the field disabled, so the
            // panel offers no way to type another. An empty code leaves the field free.
            PonTextoControl(vendedor, vendedorUsuario_);
            vendedor->setEnabled(false);
        },
        [&] {
            if (pQueCLiente.isEmpty()) SaleDeRutina();
            // The launch account: its detailed current account over the last
            // 90 days, up to the server's date.
            const QDate hoy = FechaServidor().date();
            // The date control takes its limits as text. For a server date of 1 April in a common
            // year, day 91, going back 90 days gives 01/01 of the same year.
            FhOcx1->Fh_Desde = hoy.addDays(-90).toString(QStringLiteral("dd/MM/yyyy"));
            FhOcx1->Fh_Hasta = hoy.toString(QStringLiteral("dd/MM/yyyy"));
            FhOcx1->CargarPeriodo(QString(), FhOcx1->Fh_Desde, FhOcx1->Fh_Hasta);
        },
        [&] {
            // The third node added is "CCDET".
            if (!SeleccionaNodoPorPosicion(2)) return;
            // Selecting a node from code does not emit itemClicked, so the handler is called by
            // hand. It must come before the run, which is the same one F9 starts.
            TreeView1_NodeClick(TreeView1->currentItem());
            CmdAcepta_Click();
        },
    };
    // While the window loads hidden, the browser's pending work runs
    // between the steps: the start page loads meanwhile, not after.
    if (!isVisible()) pasos = IntercalaNavegador(std::move(pasos));
    EjecutaPasos(QStringLiteral("Form_Load"), pasos);
    // Set before the signal goes out, so a slot that looks at the flag already finds the load
    // finished.
    cargaHecha_ = true;
    emit cargaHecha();
}

void FrmV_TESKA::CargarBotones()
{
    UtilNet1->LoadIconsFromFolder(DLL_Utilidades::CarpetaConBarra(DLL_Sistema::CarpetaPrograma()) +
                                  QStringLiteral("img_menu"));
    // Emptying the bar first means a second call replaces the buttons instead of adding them
    // again.
    UtilNet1->ClearItems();
    UtilNet1->SetConTitulo(true);
    UtilNet1->AddItem(QStringLiteral("Ejecutar"), QStringLiteral("Ejecutar"), QStringLiteral("Ejecutar Consulta"));
    UtilNet1->AddItem(QStringLiteral("Atras"), QStringLiteral("Atras"), QStringLiteral("Atras"));
    UtilNet1->AddItem(QStringLiteral("Adelante"), QStringLiteral("Adelante"), QStringLiteral("Adelante"));
    UtilNet1->AddItem(QStringLiteral("Excel"), QStringLiteral("Excel"), QStringLiteral("Exportar a Excel"));
    UtilNet1->AddItem(QStringLiteral("Buscar"), QStringLiteral("Buscar"), QStringLiteral("Buscar texto"));
    UtilNet1->AddItem(QStringLiteral("Pantalla"), QStringLiteral("Pantalla"), QStringLiteral("Ver por Pantalla"));
    UtilNet1->AddItem(QStringLiteral("Impresora"), QStringLiteral("Impresora"), QStringLiteral("Imprimir"));
    UtilNet1->AddItem(QStringLiteral("ConfigurarImpresora"), QStringLiteral("ConfigurarImpresora"),
                      QStringLiteral("Configurar Impresora"));
    UtilNet1->AddItem(QStringLiteral("Compartir"), QStringLiteral("Compartir"), QStringLiteral("Compartir"));
    UtilNet1->AddItem(QStringLiteral("Consultar"), QStringLiteral("Consultar"), QStringLiteral("Consultar"));
    UtilNet1->AddItem(QStringLiteral("CERRAR"), QStringLiteral("Cerrar"), QStringLiteral("Cerrar formulario"));
}

void FrmV_TESKA::OcultarBarrasAnteriores()
{
    // The older run picture, page toolbars and run button are not built:
    // the main toolbar and the F9 key take their place.
}

// Clears the result area by hiding the list, the browser and the chart. During start-up the next
// step shows the browser again, so that order must hold.
void FrmV_TESKA::Inicializa()
{
    ListView1->hide();
    navegador_->widget()->hide();
    MSChart1->hide();
}

void FrmV_TESKA::DatosUsuario()
{
    vendedorUsuario_ = VendedorDeUsuario(Contexto().sesion.gUsuarioSistema);
}

void FrmV_TESKA::DatosCliente()
{
    QString codigo;
    CuentaPanel cuenta;
    EjecutaPasos(QStringLiteral("DatosCliente()"), {
        [&] {
            codigo = TextoControl(txtfields.value(gTexto().ClsID(QStringLiteral("codigo"), txtfields)));
            // An empty field is no error: the name is cleared and the routine is left, so neither
            // the lookup nor the warning below runs for it. A plain return would end this step
            // alone and let the others go on.
            if (codigo.isEmpty()) {
                lblRazonSocial->clear();
                cuentaRazonSocial_.clear();
                SaleDeRutina();
            }
        },
        [&] { cuenta = LeeCuentaPanel(Contexto().gBase(), codigo); },
        [&] {
            // The account's side is set before the tree is asked to follow it, and this happens
            // whether or not the account was found.
            pClientes = cuenta.esCliente;
            ArbolDelLado();
            if (cuenta.encontrada) {
                pQueCLiente = codigo;
                lblRazonSocial->setText(cuenta.razonSocial);
                lblRazonSocial->setToolTip(cuenta.razonSocial);
                // Remembers which account the shown name belongs to, trimmed; it is cleared
                // wherever the name is, so the two stay in step.
                cuentaRazonSocial_ = codigo.trimmed();
                return;
            }
            lblRazonSocial->clear();
            cuentaRazonSocial_.clear();
            Cajas().Muestra(
                QStringLiteral("Atencion la cuenta informada no es valida, verifiquelo y vuelva a intentarlo!!!"),
                EstiloCaja::Critico, QStringLiteral("Aviso al operador!!!"));
        },
    });
}

// ---- close-down -----------------------------------------------------------

void FrmV_TESKA::FinalizarAplicacion()
{
    // The steps below pump events and close windows, so a second close request can arrive while
    // the first is still at work. The flag makes that inner call return at once.
    if (finalizando_) return;
    finalizando_ = true;
    EjecutaIgnorandoErrores({
        [&] {
            // The pane leaves its page first and the next step lets pending events run, so it can
            // let go of the file before the run's pages are deleted in the last step.
            navegador_->widget()->hide();
            navegador_->Navega(QUrl(QStringLiteral("about:blank")));
        },
        [] { QCoreApplication::processEvents(); },
        [] { CierraSesion(); },
        [&] {
            // The other open windows, from the last opened to the first.
            const QWidgetList ventanas = QApplication::topLevelWidgets();
            for (auto i = ventanas.size() - 1; i >= 0; --i) {
                QWidget *w = ventanas.at(i);
                // This window is left out because its own closing is what led here; hidden windows
                // are not asked either.
                if (w != this && w->isVisible() && w->isWindow()) w->close();
            }
        },
        // The run's pages, but those a window still open shows.
        [] { PaginasCorrida::Borra(); },
    });
}

void FrmV_TESKA::closeEvent(QCloseEvent *evento)
{
    // Must come first: GuardaLugar ignores a window that is no longer visible, and the close-down
    // pumps events that could change its state. The event is accepted whatever the steps did, so
    // closing cannot be refused here.
    GuardaLugar();
    FinalizarAplicacion();
    evento->accept();
}

void FrmV_TESKA::Muestra()
{
    QList<QRect> pantallas;
    const QList<QScreen *> todas = QGuiApplication::screens();
    for (const QScreen *p : todas) pantallas << p->availableGeometry();
    const PlanGeometria plan =
        PlanApertura(LeeGeometria(), pantallas, int(todas.indexOf(QGuiApplication::primaryScreen())));
    // Set before maximising, so that restoring the window later brings back this size. Without a
    // valid plan the placing is left to Qt.
    if (plan.normal.isValid()) setGeometry(plan.normal);
    if (plan.maximizar) showMaximized();
    else show();
    // Showing posts every control an update of itself, and their layouts a
    // request: handled here, before the window's first expose reaches the
    // event loop, the window is laid out and drawn once. Left to the loop,
    // they came right after its first paint and the whole window was drawn
    // a second time before the start page could be.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Sent after the layout requests, so that the controls are drawn at their final positions.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

void FrmV_TESKA::GuardaLugar()
{
    // A window never shown has no place of its own to keep.
    if (!isVisible() || lugarGuardado_) return;
    // Only the first save counts; a repeated close cannot overwrite the place with that of a
    // window already being torn down.
    lugarGuardado_ = true;
    GeometriaGuardada g;
    // This is the unmaximised rectangle even while the window is maximised, so the size to restore
    // is not lost.
    g.normal = normalGeometry();
    const QRect cliente = geometry(), marco = frameGeometry();
    // Adds the present frame's borders to the normal rectangle. If the client area starts at 108,
    // 131 and the frame at 100, 100, the borders are 8 and 31, and a normal rectangle at 200, 200
    // gets a frame starting at 192, 169.
    g.marco = g.normal.marginsAdded(QMargins(cliente.left() - marco.left(), cliente.top() - marco.top(),
                                             marco.right() - cliente.right(), marco.bottom() - cliente.bottom()));
    g.maximizada = isMaximized();
    // Zero stands for no choice by the user: the constructor accepts only widths above zero and
    // otherwise lets the captions decide.
    g.anchoArbol = anchoArbolElegido_ ? disposicion_.anchoArbol : 0;
    GuardaGeometria(g);
}
