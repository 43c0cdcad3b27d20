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

namespace {

constexpr int kRolClave = Qt::UserRole;

int px(double twips)
{
    return Twips::TwipsAPixeles(twips);
}

double twips(int pixeles)
{
    return Twips::PixelesATwips(pixeles);
}

// The pictures of the tree, by their keys in the window's image list.
QIcon iconoImagen(const QStyle *estilo, const QString &clave)
{
    const QString k = clave.toUpper();
    QStyle::StandardPixmap p = QStyle::SP_FileIcon;
    if (k == u"CRM") p = QStyle::SP_ComputerIcon;
    else if (k == u"IMG8") p = QStyle::SP_FileDialogDetailedView;
    else if (k == u"CPTES") p = QStyle::SP_DirIcon;
    else if (k == u"PRECIOS_VENTA") p = QStyle::SP_DriveHDIcon;
    else if (k == u"ARCH_REL") p = QStyle::SP_FileDialogContentsView;
    else if (k == u"GRAFICOS_VENTAS" || k == u"GRAFICOS_COBRANZAS") p = QStyle::SP_FileDialogInfoView;
    else if (k == u"EVENTOS") p = QStyle::SP_MessageBoxInformation;
    return estilo->standardIcon(p);
}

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
        inicio_ = e->globalPosition().toPoint().x();
        arrastrando_ = true;
        empieza_();
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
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
    superficie_ = nullptr;
}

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
    a.Titulos = {TituloParametro, TituloParametro1, TituloParametro2, TituloParametro3, TituloParametro4};
    a.Subreportes = {SR1, SR2, SR3};
    CrystalReport1.Usuario = Contexto().sesion.gIdentidadPuesto;
    ::Reporte(CrystalReport1, Contexto().gBase(), DLL_Sistema::CarpetaPrograma(), a, RunnerReporte::VentanaPrincipal);
}

void FrmV_TESKA::ImprimeReporte()
{
    if (!DlgImpresora) DlgImpresora = std::make_unique<DLL_DialogoImpresora>();
    ::ImprimeReporte(CrystalReport1, Contexto().gImpresion(), *DlgImpresora);
}

// ---- controls -------------------------------------------------------------

void FrmV_TESKA::creaControles()
{
    superficie_ = new QWidget(this);
    superficie_->setObjectName(QStringLiteral("Superficie"));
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
    Configuracion = new FrmConfiguracion(CmbConfig, superficie_);

    PicParametros = new CajaImagen(superficie_);
    PicParametros->setObjectName(QStringLiteral("PicParametros"));
    PicParametros->setAutoFillBackground(true);
    QPalette gris = PicParametros->palette();
    gris.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    PicParametros->setPalette(gris);
    PicParametros->setMouseTracking(true);
    PicParametros->installEventFilter(this);
    auto *leyenda = new QLabel(QStringLiteral("PARAMETROS DE CONSULTA"), PicParametros);
    leyenda->setObjectName(QStringLiteral("LblParametros"));
    leyenda->setAlignment(Qt::AlignCenter);
    leyenda->setAttribute(Qt::WA_TranslucentBackground);
    leyenda->setAttribute(Qt::WA_TransparentForMouseEvents);
    leyenda->setGeometry(Twips::APixeles(QRectF(1440, 120, 4095, 255)));
    ubicaLeyendaPanel();
    Logo.setDrawingObject(PicParametros);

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
    for (const CampoParametro &c : kCampos) {
        auto *t = new QLineEdit(FrmParam);
        t->setObjectName(QStringLiteral("txtfields_%1").arg(c.indice));
        t->setProperty("dataField", QString::fromLatin1(c.dataField));
        t->setProperty("tag", QString::fromLatin1(c.tag));
        FijaLongitudMaxima(t, c.longitud);
    }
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
    setTabOrder(campo(0), campo(4));
    setTabOrder(campo(4), campo(1));
    setTabOrder(campo(1), campo(2));
    setTabOrder(campo(2), campo(5));
    conectaCampos();
}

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

// ---- start-up -------------------------------------------------------------

void FrmV_TESKA::Form_Load()
{
    ContextoAplicacion &ctx = Contexto();
    DLL_BaseDatos &base = ctx.gBase();
    const auto campo = [this](const char *dataField) {
        return txtfields.value(gTexto().ClsID(QString::fromLatin1(dataField), txtfields));
    };
    bool inicioCargado = false;
    EjecutaPasos(QStringLiteral("Form_Load"), {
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
            Paginas().writeHTMLInicio(ArchTemp, QString());
            NavegarA(ArchTemp);
        },
        [&] {
            pClientes = true;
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
            PonTextoControl(vendedor, vendedorUsuario_);
            vendedor->setEnabled(false);
        },
        [&] {
            if (pQueCLiente.isEmpty()) SaleDeRutina();
            // The launch account: its detailed current account over the last
            // 90 days, up to the server's date.
            const QDate hoy = FechaServidor().date();
            FhOcx1->Fh_Desde = hoy.addDays(-90).toString(QStringLiteral("dd/MM/yyyy"));
            FhOcx1->Fh_Hasta = hoy.toString(QStringLiteral("dd/MM/yyyy"));
            FhOcx1->CargarPeriodo(QString(), FhOcx1->Fh_Desde, FhOcx1->Fh_Hasta);
        },
        [&] {
            // The third node added is "CCDET".
            if (!SeleccionaNodoPorPosicion(2)) return;
            TreeView1_NodeClick(TreeView1->currentItem());
            CmdAcepta_Click();
        },
    });
}

void FrmV_TESKA::CargarBotones()
{
    UtilNet1->LoadIconsFromFolder(DLL_Utilidades::CarpetaConBarra(DLL_Sistema::CarpetaPrograma()) +
                                  QStringLiteral("img_menu"));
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
            if (codigo.isEmpty()) {
                lblRazonSocial->clear();
                cuentaRazonSocial_.clear();
                SaleDeRutina();
            }
        },
        [&] { cuenta = LeeCuentaPanel(Contexto().gBase(), codigo); },
        [&] {
            pClientes = cuenta.esCliente;
            ArbolDelLado();
            if (cuenta.encontrada) {
                pQueCLiente = codigo;
                lblRazonSocial->setText(cuenta.razonSocial);
                lblRazonSocial->setToolTip(cuenta.razonSocial);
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
    if (finalizando_) return;
    finalizando_ = true;
    EjecutaIgnorandoErrores({
        [&] {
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
                if (w != this && w->isVisible() && w->isWindow()) w->close();
            }
        },
        // The run's pages, but those a window still open shows.
        [] { PaginasCorrida::Borra(); },
    });
}

void FrmV_TESKA::closeEvent(QCloseEvent *evento)
{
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
    if (plan.normal.isValid()) setGeometry(plan.normal);
    if (plan.maximizar) showMaximized();
    else show();
}

void FrmV_TESKA::GuardaLugar()
{
    // A window never shown has no place of its own to keep.
    if (!isVisible() || lugarGuardado_) return;
    lugarGuardado_ = true;
    GeometriaGuardada g;
    g.normal = normalGeometry();
    const QRect cliente = geometry(), marco = frameGeometry();
    g.marco = g.normal.marginsAdded(QMargins(cliente.left() - marco.left(), cliente.top() - marco.top(),
                                             marco.right() - cliente.right(), marco.bottom() - cliente.bottom()));
    g.maximizada = isMaximized();
    g.anchoArbol = anchoArbolElegido_ ? disposicion_.anchoArbol : 0;
    GuardaGeometria(g);
}

// ---- report tree, parameter panel, list columns ---------------------------

void FrmV_TESKA::ArmarTreeCRM()
{
    ArbolReportes arbol;
    const QString cuenta = TextoControl(txtfields.value(gTexto().ClsID(QStringLiteral("CODIGO"), txtfields)));
    ArmaArbolCRM(arbol, pClientes, cuenta, Contexto().gBase(),
                 [](const ErrorEjecucion &e) { return MuestraError(e, QStringLiteral("ArmarTreeCRM")); });
    TreeView1->clear();
    QHash<QString, QTreeWidgetItem *> items;
    // One icon per picture: the style reads and decodes its image files
    // again at every request, a cost the start showed.
    QHash<QString, QIcon> iconos;
    for (const NodoReporte &n : arbol.nodos()) {
        QTreeWidgetItem *padre = items.value(n.padre.toUpper());
        auto *item = padre ? new QTreeWidgetItem(padre) : new QTreeWidgetItem(TreeView1);
        item->setText(0, n.texto);
        item->setData(0, kRolClave, n.clave);
        auto icono = iconos.constFind(n.imagen);
        if (icono == iconos.cend()) icono = iconos.insert(n.imagen, iconoImagen(style(), n.imagen));
        item->setIcon(0, *icono);
        item->setToolTip(0, n.texto);   // the whole caption where the tree is narrower
        items.insert(n.clave.toUpper(), item);
    }
    for (const NodoReporte &n : arbol.nodos())
        if (n.expandido) items.value(n.clave.toUpper())->setExpanded(true);
    nodosEnOrden_.clear();
    for (const NodoReporte &n : arbol.nodos()) nodosEnOrden_.append(items.value(n.clave.toUpper()));
    ladoArbol_ = pClientes;
    if (!anchoArbolElegido_) anchoArbolSegunTextos();
}

// The tree as wide as its widest caption needs, expanded or not (its
// indentation, icon and text in the tree's font), but never less than
// designed nor so wide that the browser is left narrower than its least.
void FrmV_TESKA::anchoArbolSegunTextos()
{
    const QFontMetrics m(TreeView1->font());
    const int icono = TreeView1->iconSize().isValid() ? TreeView1->iconSize().width()
                                                     : TreeView1->style()->pixelMetric(QStyle::PM_SmallIconSize);
    const int margen = 2 * TreeView1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, TreeView1) + 12;
    int mayor = 0;
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        int nivel = TreeView1->rootIsDecorated() ? 1 : 0;
        for (const QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent()) ++nivel;
        mayor = std::max(mayor, nivel * TreeView1->indentation() + icono + m.horizontalAdvance((*it)->text(0)) + margen);
    }
    const int marco = 2 * TreeView1->frameWidth() + TreeView1->verticalScrollBar()->sizeHint().width();
    const QScreen *pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    const double interior = twips(pantalla ? pantalla->availableGeometry().width() : width());
    DisposicionVentana d = disposicion_;
    FijaAnchoArbol(d, std::max(Disposicion::AnchoArbol, twips(mayor + marco)), interior);
    disposicion_.anchoArbol = std::max(Disposicion::AnchoArbol, d.anchoArbol);
}

void FrmV_TESKA::ArbolDelLado()
{
    if (pClientes == ladoArbol_) return;
    // The account's side changed: the tree of that side, with the key that
    // was chosen when the other side has it too.
    const QString clave = ClaveSeleccionada();
    ArmarTreeCRM();
    if (!clave.isEmpty() && SeleccionaNodo(clave)) TreeView1_NodeClick(TreeView1->currentItem());
}

QString FrmV_TESKA::ClaveSeleccionada() const
{
    const QTreeWidgetItem *n = TreeView1->currentItem();
    return n ? n->data(0, kRolClave).toString() : QString();
}

bool FrmV_TESKA::SeleccionaNodo(const QString &clave)
{
    for (QTreeWidgetItem *n : nodosEnOrden_)
        if (n->data(0, kRolClave).toString().compare(clave, Qt::CaseInsensitive) == 0) {
            TreeView1->setCurrentItem(n);
            return true;
        }
    return false;
}

bool FrmV_TESKA::SeleccionaNodoPorPosicion(int posicion)
{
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
            incluyeProformas_ = v.incluyeProformas;
            planilla.ModoLinkArticulo = v.incluyeProformas;
        },
        [&] {
            cmbFranquicia->setVisible(v.franquicia);
            Label12->setVisible(v.franquicia);
        },
        [&] {
            if (v.franquiciaTodas) cmbFranquicia->setCurrentText(QStringLiteral("Todas"));
        },
    });
}

void FrmV_TESKA::InicializaLst(const QString &Tipo)
{
    const ConjuntoColumnas c = ColumnasParaClave(Tipo);
    std::vector<Paso> pasos;
    pasos.emplace_back([this] {
        ListView1->clear();
        ListView1->setColumnCount(0);
    });
    pasos.emplace_back([this] {
        ListView1->show();
        MSChart1->hide();
    });
    pasos.emplace_back([this, c] {
        ListView1->setColumnCount(int(c.columnas.size()));
        QTreeWidgetItem *cabecera = ListView1->headerItem();
        for (int i = 0; i < c.columnas.size(); ++i) {
            cabecera->setText(i, c.columnas.at(i).texto);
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

// ---- pages ----------------------------------------------------------------

clsConsCptesVtas &FrmV_TESKA::Paginas()
{
    if (!paginas_) paginas_ = std::make_unique<clsConsCptesVtas>();
    return *paginas_;
}

void FrmV_TESKA::NavegarA(const QString &strURL)
{
    EjecutaIgnorandoErrores({[&] {
        // A page written in sheets is shown in them: whole, it would not fit the pane.
        const QUrl url = UrlNavegarA(strURL);
        const QStringList hojas = url.isLocalFile() ? PaginasCorrida::Hojas(url.toLocalFile()) : QStringList();
        if (!hojas.isEmpty()) navegador_->NavegaHojas(url.toLocalFile(), hojas, true);
        else navegador_->Navega(url);
    }});
    // A page shown is seen: the pane comes back from behind the chart of an
    // earlier run (the chart's own start page loads while the chart shows).
    if (MSChart1->isHidden()) navegador_->widget()->show();
    PaginasCorrida::Muestra(navegador_->widget(), strURL);
}

EscritorPagina::OpcionesHojas FrmV_TESKA::opcionesHojas()
{
    EscritorPagina::OpcionesHojas o;
    o.filasPorHoja = FilasPorHojaPaginas();
    o.filasPrimeraHoja = FilasPrimeraHojaPaginas();
    o.aviso = [this](const EscritorPagina::Hojas &h) {
        if (h.archivos.isEmpty()) return;
        navegador_->NavegaHojas(h.pagina, h.archivos, h.completa);
        PaginasCorrida::Muestra(navegador_->widget(), h.pagina);
        // The browser loads through this thread, which the writer leaves only
        // now and then: the first sheet is put on screen before the writer
        // goes on with the rest (for a few seconds at most).
        if (h.archivos.size() == 1 && !h.completa && navegador_->cargando()) {
            QEventLoop espera;
            QTimer mira;
            connect(&mira, &QTimer::timeout, &espera, [&] {
                if (!navegador_->cargando()) espera.quit();
            });
            mira.start(10);
            QTimer::singleShot(3000, &espera, &QEventLoop::quit);
            espera.exec();
        }
    };
    return o;
}

void FrmV_TESKA::CrearTemp()
{
    DirTemp = DLL_Utilidades::CarpetaConBarra(DLL_Sistema::CarpetaTemporal());
    const QString nombre = NombrePaginaCRM(QTime::currentTime());
    const QString reservado = ReservaArchivoPagina(DirTemp, nombre);
    ArchTemp = reservado.isEmpty() ? DirTemp + nombre : reservado;
    PaginasCorrida::Registra(reservado);
    if (primeraPagina_.isEmpty()) primeraPagina_ = ArchTemp;
    else if (segundaPagina_.isEmpty()) segundaPagina_ = ArchTemp;
    writeStyleCSS(DirTemp);
    navegador_->Navega(QUrl(QStringLiteral("about:blank")));
    navegador_->widget()->show();
}

void FrmV_TESKA::CrearTempNew()
{
    PreparaPaginaPlanilla(planilla);
    navegador_->Navega(QUrl(QStringLiteral("about:blank")));
    navegador_->widget()->show();
}

void FrmV_TESKA::writeStyleCSS(const QString &strDirectorio)
{
    ::writeStyleCSS(planilla, Contexto().gBase(), strDirectorio);
}

void FrmV_TESKA::NavegarPrimeraPagina()
{
    if (!primeraPagina_.isEmpty()) NavegarA(primeraPagina_);
}

void FrmV_TESKA::NavegarSegundaPagina()
{
    if (!segundaPagina_.isEmpty()) NavegarA(segundaPagina_);
}

void FrmV_TESKA::wbExplorer_BeforeNavigate2(const QUrl &url)
{
    // Every followed link is a command: the pane has already refused to go
    // there. It is read from its own text only, never from the page's folder.
    const ComandoEnlace c = LeeEnlace(url);
    emit comandoPagina(c);
    if (ejecutando_) {
        // A page is being written: its links wait for it.
        statusBar()->showMessage(QStringLiteral("Espere a que termine el informe en curso."));
        return;
    }
    ejecutando_ = true;
    ManejadorEnlaces(Contexto().gBase(), planilla, modosTabla, *this).Maneja(c);
    ejecutando_ = false;
}

VentanaEnlaces::Panel FrmV_TESKA::PanelActual() const
{
    Panel p;
    p.desde = FhOcx1->Fh_Desde.trimmed();
    p.hasta = FhOcx1->Fh_Hasta.trimmed();
    p.cuenta = TextoControl(txtfields.value(gTexto().ClsID(QStringLiteral("CODIGO"), txtfields))).trimmed();
    p.claveNodo = ClaveSeleccionada();
    p.cuentaInicio = pQueCLiente;
    p.pagina = navegador_->urlActual().toLocalFile();
    return p;
}

void FrmV_TESKA::PonCuenta(const QString &cuenta)
{
    PonTextoControl(txtfields.value(gTexto().ClsID(QStringLiteral("CODIGO"), txtfields)), cuenta);
}

void FrmV_TESKA::CorrePlanilla(const QString &clave)
{
    ejecutaPlanilla(clave);
}

void FrmV_TESKA::MuestraTabla(const QString &titulo, const QString &sql, const QVariantList &valores)
{
    CrearTemp();
    writeHTML(Contexto().gBase(), ArchTemp, titulo, sql, valores, modosTabla, EventosEspaciados(), {},
              opcionesHojas());
    NavegarA(ArchTemp);
}

// ---- windows that page links open ------------------------------------------

void FrmV_TESKA::AbreDetalleComprobante(const QString &tc, const QString &sucursal, const QString &numero,
                                        const QString &letra, bool esVenta)
{
    MuestraDetalleComprobante(tc, sucursal, numero, letra, esVenta);
}

void FrmV_TESKA::AbreArticulosVendidos(const QString &cuentaDesde, const QString &cuentaHasta,
                                       const QString &fechaDesde, const QString &fechaHasta, const QString &articulo)
{
    FrmArticulos &v = FrmArticulos::Instancia();
    v.entorno.procesaEventos = EventosEspaciados();
    // A failure of the page is the page's own report; the window shows all the same.
    EjecutaIgnorandoErrores({[&] { v.Mostrar(cuentaDesde, cuentaHasta, fechaDesde, fechaHasta, articulo); }});
    v.show();
    v.raise();
}

void FrmV_TESKA::AbreNuevaNovedad(const QString &cuenta, const QString &tarea)
{
    MuestraNuevaNovedad(cuenta, tarea, this);
}

void FrmV_TESKA::ventanaNoDisponible(const QString &que)
{
    Cajas().Muestra(que + QStringLiteral(" todavia no esta disponible."), EstiloCaja::Informacion,
                    QStringLiteral("Aviso al operador"));
}

// ---- page commands --------------------------------------------------------

void FrmV_TESKA::UtilNet1_click(const QString &BTag)
{
    EjecutaAccion(AccionUtilNet(BTag));
}

void FrmV_TESKA::Toolbar1_ButtonClick(const QString &clave)
{
    EjecutaAccion(AccionToolbar1(clave));
}

void FrmV_TESKA::Toolbar2_ButtonClick(const QString &clave)
{
    EjecutaAccion(AccionToolbar2(clave));
}

void FrmV_TESKA::EjecutaAccion(AccionPagina accion)
{
    EjecutaIgnorandoErrores({[&] {
        switch (accion) {
        case AccionPagina::Ninguna: break;
        case AccionPagina::Ejecutar: CmdAcepta_Click(); break;
        case AccionPagina::Atras: navegador_->Atras(); break;
        case AccionPagina::Adelante: navegador_->Adelante(); break;
        case AccionPagina::Excel:
            ExportarExcel = true;
            CmdAcepta_Click();
            ExportarExcel = false;
            break;
        case AccionPagina::Buscar: BuscarTexto(); break;
        case AccionPagina::Pantalla: VistaPreliminar(); break;
        case AccionPagina::Impresora: ImprimirPagina(); break;
        case AccionPagina::ConfigurarImpresora: ConfigurarImpresora(); break;
        case AccionPagina::Compartir: CmdEnviarMail_Click(); break;
        case AccionPagina::Consultar: ConsultarCampo(); break;
        case AccionPagina::Cerrar:
            FinalizarAplicacion();
            close();
            break;
        }
    }});
    ExportarExcel = false;
}

void FrmV_TESKA::CmdAcepta_Click()
{
    // One run at a time: the page writer lets events run, and a second F9
    // arriving meanwhile is dropped.
    if (ejecutando_) return;
    ejecutando_ = true;
    const auto campo = [this](const char *dataField) {
        return txtfields.value(gTexto().ClsID(QString::fromLatin1(dataField), txtfields));
    };
    QString clave;
    EjecutaIgnorandoErrores({
        [&] { CancelarCarga = false; },
        [&] {
            // A search box open under a field closes: the run takes the fields as they are.
            if (BusquedaCodigo1 && BusquedaCodigo1->isVisible()) BusquedaCodigo1->hide();
        },
        [&] {
            // Shown with the run's first round of events: painting the window
            // (with its pane) costs about a tenth of a second on a machine
            // without a graphics card, which the first rows would wait for.
            LblEstadoDet->setText(QStringLiteral("Cargando Comprobantes... Espere por favor..."));
        },
        [&] { clave = ClaveSeleccionada(); },
        [&] {
            // An account typed and run without leaving its field: its name
            // replaces the one shown.
            if (TextoControl(campo("CODIGO")).trimmed() != cuentaRazonSocial_) DatosCliente();
        },
        [&] {
            QWidget *tipos = campo("tc_origen");
            if (ChkDetalle->isChecked() && TextoControl(campo("CODIGO")).isEmpty() &&
                (clave.compare(QStringLiteral("CPTES"), Qt::CaseInsensitive) == 0 ||
                 clave.compare(QStringLiteral("D"), Qt::CaseInsensitive) == 0) &&
                TextoControl(tipos).isEmpty())
                PonTextoControl(tipos, kTiposComprobantePorDefecto);
        },
        [&] {
            if (ejecutor) ejecutor(clave);
            else Ejecutar(clave);
        },
        [&] { LblEstadoDet->setText(QStringLiteral("Finalizado")); },
    });
    ejecutando_ = false;
}

void FrmV_TESKA::Ejecutar(QString &Cual)
{
    planilla.MonedaPlanilla = QString::number(CmbMoneda->currentIndex() + 1);
    // Dates typed and not yet confirmed count; a text that is not a date stops the run.
    if (!FhOcx1->TomaFechas()) return;
    const auto texto = [this](const char *dataField) {
        return TextoControl(txtfields.value(gTexto().ClsID(QString::fromLatin1(dataField), txtfields))).trimmed();
    };
    // The voucher listing, with the key as type filter: into a page file of
    // its own, so that the page shown before stays as it was.
    const auto listado = [&] {
        FiltrosListadoComprobantes f;
        f.Titulo = TituloConsulta();
        f.Fecha_Desde = FhOcx1->Fh_Desde.trimmed();
        f.Fecha_Hasta = FhOcx1->Fh_Hasta.trimmed();
        f.Cuenta_Desde = f.Cuenta_Hasta = texto("CODIGO");
        f.Tc_Origen = Cual;
        f.Suc_Origen = texto("suc_origen");
        f.Numero_Origen = texto("numero_origen");
        f.Letra_Origen = texto("letra_origen");
        f.ConDetalle = ChkDetalle->isChecked();
        f.Vendedor = texto("IdVendedor");
        EntornoListado entorno;
        entorno.procesaEventos = EventosEspaciados();
        entorno.cancelar = &CancelarCarga;
        CrearTemp();
        writeHTMLOrg(Contexto().gBase(), ArchTemp, f, entorno);
        NavegarA(ArchTemp);
    };
    const QString tipos = texto("tc_origen");
    // The chart of an earlier run does not stay over the page of another key.
    if (const RamaInforme rama = RamaDeClave(Cual);
        !tipos.isEmpty() || (rama != RamaInforme::GraficoVentas && rama != RamaInforme::GraficoCobranzas))
        MSChart1->hide();
    if (!tipos.isEmpty()) {
        Cual = tipos;
        listado();
        return;
    }
    switch (RamaDeClave(Cual, pClientes)) {
    case RamaInforme::Planilla: ejecutaPlanilla(Cual); break;
    case RamaInforme::ListadoCpte: listado(); break;
    case RamaInforme::Listado:
        // The listing of a voucher key is the page the mail command offers.
        listado();
        PaginaMail = ArchTemp;
        break;
    case RamaInforme::Resumen: {
        segundaPagina_.clear();
        primeraPagina_.clear();
        TreeView1->setEnabled(false);
        const QString cuenta = TextoControl(txtfields.value(gTexto().ClsID(QStringLiteral("CODIGO"), txtfields)));
        const CondicionPlanilla c = CondicionResumen(cuenta, FhOcx1->Fh_Desde, FhOcx1->Fh_Hasta);
        Titulo = QStringLiteral("Analisis de Ventas");
        TreeView1->setEnabled(true);
        MSChart1->hide();
        wbExplorer().widget()->show();
        if (const auto config = CargaConfig(CmbConfig->currentText(), FhOcx1->Fh_Desde, FhOcx1->Fh_Hasta, cuenta))
            AgrupamientoConfig = config->agrupamiento;
        CrearTemp();
        modosTabla.TotalizarColumnas = true;
        writeStyleCSS(DirTemp);
        RegistraProcedimientosInformes();
        writeHTML(Contexto().gBase(), ArchTemp, Titulo, SentenciaResumen(c), c.valores, modosTabla,
                  EventosEspaciados(), {}, opcionesHojas());
        NavegarA(ArchTemp);
        break;
    }
    case RamaInforme::Paginas:
        TreeView1->setEnabled(false);
        CargarComprobantes(Cual);
        TreeView1->setEnabled(true);
        MSChart1->hide();
        break;
    case RamaInforme::GraficoVentas:
    case RamaInforme::GraficoCobranzas:
        MSChart1->show();
        TreeView1->setEnabled(false);
        CargarComprobantes(Cual);
        TreeView1->setEnabled(true);
        if (RamaDeClave(Cual) == RamaInforme::GraficoVentas) {
            const CondicionPlanilla g =
                SentenciaGraficoVentas(FhOcx1->Fh_Desde, FhOcx1->Fh_Hasta, texto("CODIGO"));
            EjecutaPasos(QStringLiteral("CargarMsChart"), {[&] {
                MSChart1->CargarMsChart(Contexto().gBase(), g.texto, g.valores, QStringLiteral("Ventas"));
            }});
        }
        break;
    case RamaInforme::PuenteRanking: EnviarParametros(AgruparDeClave(Cual), QStringLiteral("RANKING")); break;
    case RamaInforme::FiltrosArticulos: puente().MasFiltrosArticulos(); break;
    case RamaInforme::PuenteVentas:
        EnviarParametros(Cual.mid(QStringLiteral("RESUMEN_").size()), QStringLiteral("VENTAS"));
        break;
    case RamaInforme::FiltrosResumen: puente().MasFiltrosResumen(); break;
    default: informeNoDisponible(Cual); break;
    }
}

void FrmV_TESKA::CamposVisibles(const QString &Cual)
{
    const bool visible = Cual.compare(QStringLiteral("CTACTE"), Qt::CaseInsensitive) != 0 &&
                         Cual.compare(QStringLiteral("CTACTEUN"), Qt::CaseInsensitive) != 0;
    FhOcx1->setVisible(visible);
}

void FrmV_TESKA::EnviarParametros(const QString &Agrupar, const QString &Tipo) { puente().EnviarParametros(Agrupar, Tipo); }

Rp_VentasCompras &FrmV_TESKA::FormVentasCompras() { return puente().VentasCompras(); }

PuenteFormularios &FrmV_TESKA::puente()
{
    if (!puente_) puente_ = std::make_unique<PuenteFormularios>(*this);
    return *puente_;
}

void FrmV_TESKA::ejecutaPlanilla(const QString &clave)
{
    const auto texto = [this](const char *dataField) {
        return TextoControl(txtfields.value(gTexto().ClsID(QString::fromLatin1(dataField), txtfields)));
    };
    ParametrosInforme p;
    p.panel.desde = FhOcx1->Fh_Desde;
    p.panel.hasta = FhOcx1->Fh_Hasta;
    QWidget *vendedor = txtfields.value(gTexto().ClsID(QStringLiteral("IdVendedor"), txtfields));
    p.panel.vendedores = TextoControl(vendedor);
    p.panel.vendedorVisible = vendedor && !vendedor->isHidden();
    p.panel.cuenta = texto("CODIGO");
    p.panel.unidadNegocio = CmbUnegocio->currentText();
    p.panel.articulo = texto("IdArticulo");
    const QTreeWidgetItem *n = TreeView1->currentItem();
    p.nodo = n ? n->text(0) : QString();
    p.moneda = CmbMoneda->currentText();
    p.franquicia = cmbFranquicia->currentText();
    p.tiposComprobante = texto("tc_origen");
    p.sucursal = texto("suc_origen");
    p.numero = texto("numero_origen");
    p.letra = texto("letra_origen");
    if (!EsClavePlanilla(clave) || ArmaPlanilla(clave, p, planilla).sentencia.sql.isEmpty()) {
        // Article, tax-book and period keys are produced elsewhere.
        informeNoDisponible(clave);
        return;
    }
    RegistraProcedimientosInformes();
    EntornoPlanilla entorno;
    entorno.unidadVisible = !CmbUnegocio->isHidden();
    entorno.unidadNegocio = CmbUnegocio->currentText();
    entorno.pintarClasificacion = ChkPintarClas->isChecked();
    entorno.tipoComprobanteVacio = p.tiposComprobante.trimmed().isEmpty();
    entorno.estado = [this](const QString &t) { statusBar()->showMessage(t); };
    entorno.procesaEventos = EventosEspaciados();
    entorno.hojas = opcionesHojas();
    entorno.exportaExcel = [this](const SentenciaPlanilla &sentencia, const QString &titulo) {
        ModExportarExcel(entornoDeExcel()).ExportarExcelPorRS(Contexto().gBase(), {sentencia.sql, sentencia.valores}, 0,
                                                              titulo, QString(), QString());
    };
    PlanPlanilla plan;
    const ResultadoPlanilla r = IniciaPlanilla(Contexto().gBase(), clave, p, planilla, entorno, &plan);
    if (r.excelNoDisponible) {
        // The page shown stays as it was.
        Cajas().Muestra(QStringLiteral("La exportacion a Excel todavia no esta disponible."), EstiloCaja::Informacion,
                        QStringLiteral("Aviso al operador"));
        return;
    }
    if (r.filasLeidas > 0 || r.completa || r.cancelada) NavegarA(ArchTemp);
    FhOcx1->show();
}

void FrmV_TESKA::informeNoDisponible(const QString &clave)
{
    const QTreeWidgetItem *n = TreeView1->currentItem();
    const QString nombre = n ? n->text(0).trimmed() : clave.trimmed();
    Cajas().Muestra(nombre.isEmpty() ? QStringLiteral("Elija un informe del arbol.")
                                     : QStringLiteral("El informe \"%1\" todavia no esta disponible.").arg(nombre),
                    EstiloCaja::Informacion, QStringLiteral("Aviso al operador"));
}

void FrmV_TESKA::ExportarListaExcel()
{
    ListaExportable lista;
    const QTreeWidgetItem *cabecera = ListView1->headerItem();
    QHeaderView *encabezado = ListView1->header();
    for (int c = 0; c < ListView1->columnCount(); ++c)
        lista.columnas.append({cabecera->text(c),
                               ListView1->isColumnHidden(c) ? 0.0 : Twips::PixelesATwips(ListView1->columnWidth(c)),
                               encabezado->visualIndex(c) + 1});
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = ListView1->topLevelItem(i);
        ElementoExportable e;
        e.marcado = it->checkState(0) == Qt::Checked;
        e.texto = it->text(0);
        for (int c = 1; c < ListView1->columnCount(); ++c) e.subelementos << it->text(c);
        lista.elementos.append(e);
    }
    ModExportarExcel(entornoDeExcel()).ExportarListViewAExcel(lista, -1, 0, -1, -1, -1);
}

EntornoExcel FrmV_TESKA::entornoDeExcel() const
{
    EntornoExcel e = entornoExcel;
    if (!e.cartel) e.cartel = &gDisplay();
    return e;
}

void FrmV_TESKA::CmdConfig_Click()
{
    if (CmdConfig->text().compare(QStringLiteral("Ver Config"), Qt::CaseInsensitive) == 0) {
        Configuracion->show();
        CmdConfig->setText(QStringLiteral("Ocultar Config"));
    } else if (CmdConfig->text().compare(QStringLiteral("Ocultar Config"), Qt::CaseInsensitive) == 0) {
        CmdConfig->setText(QStringLiteral("Ver Config"));
        Configuracion->hide();
    }
}

void FrmV_TESKA::cmdCancelar_Click()
{
    CancelarCarga = true;
}

void FrmV_TESKA::CmdEnviarMail_Click()
{
    const QString cuenta = TextoControl(txtfields.value(gTexto().ClsID(QStringLiteral("CODIGO"), txtfields)));
    const std::optional<EnvioPagina> envio = PreparaEnvioPagina(Contexto().gBase(), PaginaMail, ArchEstilo, cuenta);
    if (!envio) return;
    if (abreEnvio) abreEnvio(*envio);
    else FrmEnviar::Instancia().EnviarPaginaPrincipal(envio->ArchivoWeb, envio->De, envio->Para, envio->Mensaje,
                                                      envio->archAdjunto);
}

void FrmV_TESKA::BuscarTexto()
{
    EjecutaIgnorandoErrores({[&] {
        navegador_->widget()->setFocus();
        navegador_->BuscarTexto();
    }});
}

void FrmV_TESKA::VistaPreliminar()
{
    navegador_->VistaPreliminar();
}

void FrmV_TESKA::ImprimirPagina()
{
    navegador_->Imprimir();
}

void FrmV_TESKA::ConfigurarImpresora()
{
    navegador_->ConfigurarPagina();
}

void FrmV_TESKA::avisa(const QString &mensaje)
{
    MuestraDatosSesion(statusBar(), mensaje);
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
