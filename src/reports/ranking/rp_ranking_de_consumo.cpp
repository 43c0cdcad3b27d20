/*
 * Builds the sales ranking window, keeps its controls consistent with one another and hands their
 * state to the run rules. creaControles makes and connects the widgets, then carga fills the
 * lists, restores the last values and sets the starting option. Options, tabs and summary boxes
 * enable, clear or hide one another, so the order of calls inside those handlers matters. Aceptar
 * copies the controls into an EstadoRanking, lets CorreRanking work on that copy and writes back
 * the two dates and the chart box. The field lookups and the code search share IndiceCampoActual,
 * which says where a chosen value goes.
 */
#include "reports/ranking/rp_ranking_de_consumo.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"
#include "reports/ranking/armado_ranking.h"
#include "reports/ranking/corrida_ranking.h"
#include "ui/framework/ajuste_pantalla.h"
#include "ui/framework/estado_formulario.h"
#include "ui/framework/estilo_formulario.h"
#include "ui/framework/pide_fecha.h"
#include "ui/framework/plantillas_formulario.h"
#include "ui/search/busqueda_codigo.h"
#include "ui/search/consulta.h"
#include "ui/toolbars/tbarrep.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Ranking;

namespace {

// A check box's value as the suite's forms hold it: 0, 1 ticked, 2 grey.
int valor(const QCheckBox *c) { return ValorCasilla(c); }
void pon(QCheckBox *c, int v) { PonValorCasilla(c, v); }

QCheckBox *casilla(const QString &texto, const char *nombre, QWidget *padre)
{
    auto *c = new QCheckBox(texto, padre);
    c->setObjectName(QLatin1StringView(nombre));
    return c;
}

} // namespace

Rp_RankingDeConsumo::Rp_RankingDeConsumo(VentanaPrincipalRanking *principal, bool esPara, QWidget *parent)
    : QWidget(parent, Qt::Window), principal_(principal), esPara_(esPara)
{
    setObjectName(kFormulario);
    setWindowTitle(QStringLiteral("Ranking de Ventas"));
    // close() deletes the form, so no pointer to it may be used afterwards. hide(), used in the
    // main window's mode, keeps the object and its values alive.
    setAttribute(Qt::WA_DeleteOnClose);
    creaControles();
    carga();
}

// BusquedaCodigo1 is a child widget, so the base class destructor deletes it after txtfields and
// the other members are gone. A PerdioFoco raised at that moment would run a lambda that reads
// txtfields.
Rp_RankingDeConsumo::~Rp_RankingDeConsumo()
{
    // The search box goes after the form's members: its leaving calls nothing of the form's.
    if (BusquedaCodigo1) BusquedaCodigo1->disconnect(this);
}

// Makes the widgets and places them from top to bottom. The parameter fields are built first,
// because the tabs and the footer later take fields 20 to 23 into their own layouts. Signals whose
// handlers touch controls made further down are connected only after the initial values are set.
void Rp_RankingDeConsumo::creaControles()
{
    auto *ventana = new QVBoxLayout(this);
    TBarRep1 = new TBarRep(this);
    TBarRep1->setObjectName(QStringLiteral("TBarRep1"));
    // Its full height always: the bar has no smaller size to be squeezed to.
    TBarRep1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ventana->addWidget(TBarRep1);
    connect(TBarRep1, &TBarRep::click, this, &Rp_RankingDeConsumo::TBarRep1_Click);

    // Below the bar, the form's body scrolls where the screen is shorter
    // than the form: every control stays within reach.
    AreaCuerpo = new QScrollArea(this);
    AreaCuerpo->setObjectName(QStringLiteral("AreaCuerpo"));
    AreaCuerpo->setFrameShape(QFrame::NoFrame);
    AreaCuerpo->setWidgetResizable(true);
    AreaCuerpo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *cuerpo = new QWidget(AreaCuerpo);
    cuerpo->setObjectName(QStringLiteral("Cuerpo"));
    auto *raiz = new QVBoxLayout(cuerpo);
    raiz->setContentsMargins(0, 0, 0, 0);
    ventana->addWidget(AreaCuerpo, 1);

    // The filters.
    auto *filtros = new QGroupBox(QStringLiteral("Filtros"), this);
    filtros->setObjectName(QStringLiteral("FrmFiltros"));
    auto *gf = new QGridLayout(filtros);
    lblTitulos.resize(20);
    // Twenty captions are made hidden, and a field shows the one that its etiqueta names. Captions
    // 4, 5 and 13 belong to no field and so stay hidden.
    for (int i = 0; i < 20; ++i) {
        lblTitulos[i] = new QLabel(this);
        lblTitulos[i]->setObjectName(QStringLiteral("lblTitulos_%1").arg(i));
        lblTitulos[i]->hide();
    }
    for (const Campo &c : kCampos) {
        auto *t = new QLineEdit(this);
        // The number in the name is the field's index, not its position in kCampos. The TOP field
        // is entry 19 of the table but txtfields_22, and the code reaches it as txtfields[22].
        t->setObjectName(QStringLiteral("txtfields_%1").arg(c.indice));
        t->setProperty("dataField", QString::fromLatin1(c.dataField));
        t->setProperty("tag", QString::fromLatin1(c.tag));
        FijaLongitudMaxima(t, c.longitud);
        if (c.etiqueta >= 0) {
            QLabel *l = lblTitulos[c.etiqueta];
            l->setText(QString::fromUtf8(c.titulo));
            l->show();
            // Pairs "from" and "to" side by side, one row each. The vendor
            // has no "to" field, and the hidden sales-condition pair goes
            // last, so that the province and zone pairs keep their rows.
            const int lugar = c.indice <= 10 ? c.indice : (c.indice >= 13 ? c.indice - 1 : c.indice + 5);
            // Even places start a row and odd ones go to its right half. Field 9 has place 9: row
            // 4, caption in column 2, text in column 3. Field 13 moves to place 12, the start of
            // row 6, and the hidden field 11 to place 16, the start of row 8.
            const int fila = lugar / 2, columna = (lugar % 2) * 2;
            gf->addWidget(l, fila, columna);
            gf->addWidget(t, fila, columna + 1);
        }
        t->installEventFilter(this);
    }
    txtfields = ArregloDe(this, QStringLiteral("txtfields"));
    gTexto().Conecta(txtfields);
    for (QWidget *t : std::as_const(txtfields)) SigueTeclasEscritas(t);
    BusquedaCodigo1 = new BusquedaCodigo(this);
    BusquedaCodigo1->setObjectName(QStringLiteral("BusquedaCodigo1"));
    BusquedaCodigo1->hide();
    connect(BusquedaCodigo1, &BusquedaCodigo::CodigoSeleccionado, this,
            &Rp_RankingDeConsumo::BusquedaCodigo1_CodigoSeleccionado);
    // When the focus moves from a field into the search box, txtfields_LostFocus returns early, so
    // the field still has its focus colours and a family has no closing asterisk yet. That pending
    // work is done here once the box loses the focus.
    connect(BusquedaCodigo1, &BusquedaCodigo::PerdioFoco, this, [this] {
        BusquedaCodigo1->hide();
        // Its field is left too, unless the focus went back to it.
        const int indice = int(txtfields.indexOf(BusquedaCodigo1->Campo()));
        if (indice >= 0 && QApplication::focusWidget() != txtfields.at(indice)) txtfields_LostFocus(indice);
    });
    // The sales-condition pair is hidden but not removed: Estado still reads both texts. Captions
    // 15 and 14 are the ones kCampos gives to fields 11 and 12.
    for (int i : {11, 12}) {
        txtfields[i]->hide();
        lblTitulos[i == 11 ? 15 : 14]->hide();
    }
    const QString ayudaNivel = QStringLiteral(
        "Ingrese aqui el nivel de agrupamiento de familias. Esto depende de la configuracion de los digitos de cada nivel.");
    PonTextoControl(txtfields[20], QStringLiteral("3"));
    txtfields[20]->setToolTip(ayudaNivel);
    txtfields[20]->hide();
    lblNivelFamilia = new QLabel(QStringLiteral("Nivel de agrupamiento"), this);
    lblNivelFamilia->setObjectName(QStringLiteral("lblNivelFamilia"));
    lblNivelFamilia->hide();
    PonTextoControl(txtfields[23], QStringLiteral("3"));
    txtfields[23]->setToolTip(ayudaNivel);
    raiz->addWidget(filtros);

    // The tabs.
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    QWidget *solapas[3];
    for (int i = 0; i < 3; ++i) {
        solapas[i] = new QWidget(SSTab1);
        SSTab1->addTab(solapas[i], QString::fromUtf8(kSolapas[i]));
    }
    OptTipoRep.resize(kCantidadOpciones);
    auto *g0 = new QGridLayout(solapas[0]);
    int fila = 0;
    for (int i = 0; i < kCantidadOpciones; ++i) {
        const Opcion &o = kOpciones[i];
        QWidget *padre = solapas[o.solapa];
        // Radio buttons with the same parent exclude one another. The first tab's ten options
        // share one parent, while options 4 and 8 get a group box of their own, so each of these
        // stays ticked whatever is chosen on the first tab.
        if (o.solapa != 0) {
            auto *marco = new QGroupBox(padre);
            marco->setObjectName(QStringLiteral("FrmOpcion%1").arg(i));
            padre = marco;
        }
        auto *r = new QRadioButton(QString::fromUtf8(o.caption), padre);
        r->setObjectName(QStringLiteral("OptTipoRep_%1").arg(i));
        r->setProperty("tag", QString::fromUtf8(o.tag));
        if (*o.toolTip) r->setToolTip(QString::fromUtf8(o.toolTip));
        OptTipoRep[i] = r;
        if (o.solapa == 0) {
            g0->addWidget(r, fila, 0);
            if (i == kOpcionFamiliaNivel) g0->addWidget(txtfields[23], fila, 1);
            ++fila;
        } else {
            auto *l = new QVBoxLayout(padre);
            l->addWidget(r);
        }
    }
    // As designed: selected without their click.
    OptTipoRep[0]->setChecked(true);
    OptTipoRep[kOpcionRentabilidad]->setChecked(true);
    OptTipoRep[kOpcionRanking]->setChecked(true);
    // Connected after the three initial ticks because OptTipoRep_Click uses chkFamilias,
    // chkRMensual and chkDetalleMensual, which are created further down.
    for (int i = 0; i < kCantidadOpciones; ++i)
        connect(OptTipoRep[i], &QRadioButton::toggled, this, [this, i](bool marcado) {
            // toggled comes from the button that goes off as well as from the one that goes on.
            // Moving from one option to another must run the handler once, for the new option.
            if (marcado) OptTipoRep_Click(i);
        });
    LstCampos = new QListWidget(solapas[0]);
    LstCampos->setObjectName(QStringLiteral("LstCampos"));
    connect(LstCampos, &QListWidget::itemChanged, this, &Rp_RankingDeConsumo::LstCampos_ItemCheck);
    // fila is now 10, the number of options on the first tab, so the list spans all their rows.
    // The expression text goes in row 10 and the comparative box in row 11.
    g0->addWidget(LstCampos, 0, 2, fila, 1);
    txtotro = new QPlainTextEdit(solapas[0]);
    txtotro->setObjectName(QStringLiteral("txtotro"));
    txtotro->setReadOnly(true);
    txtotro->setMaximumHeight(60);
    g0->addWidget(txtotro, fila, 0, 1, 3);
    ChkComparativo = casilla(QStringLiteral("Comparativo con Mes y Año Anterior"), "ChkComparativo", solapas[0]);
    g0->addWidget(ChkComparativo, fila + 1, 0, 1, 3);

    (new QVBoxLayout(solapas[1]))->addWidget(OptTipoRep[kOpcionRentabilidad]->parentWidget());
    auto *g2 = new QVBoxLayout(solapas[2]);
    g2->addWidget(OptTipoRep[kOpcionRanking]->parentWidget());
    auto *top = new QHBoxLayout;
    // kCampos is read by position but txtfields by field index. Entry 19 and txtfields[22] are the
    // same field, since the indexes skip 17 to 19; the footer does likewise with entry 18 and
    // txtfields[21]. A new entry in the table before these would shift the captions.
    top->addWidget(new QLabel(QString::fromUtf8(kCampos[19].titulo), solapas[2]));
    top->addWidget(txtfields[22]);
    g2->addLayout(top);
    auto *porRanking = new QGroupBox(QStringLiteral(" Ranking por: "), solapas[2]);
    porRanking->setObjectName(QStringLiteral("FrmRankingPor"));
    auto *gr = new QHBoxLayout(porRanking);
    for (int i = 0; i < kCantidadCriterios; ++i) {
        auto *r = new QRadioButton(QString::fromUtf8(kCriterios[i].caption), porRanking);
        r->setObjectName(QStringLiteral("optTipoRanking_%1").arg(i));
        r->setProperty("tag", QString::fromLatin1(kCriterios[i].tag));
        optTipoRanking << r;
        gr->addWidget(r);
    }
    optTipoRanking[0]->setChecked(true);
    g2->addWidget(porRanking);
    raiz->addWidget(SSTab1);
    // Adding the first tab to an empty QTabWidget already emits currentChanged. Connecting this
    // late keeps SSTab1_Click from running before the check boxes it sets exist.
    connect(SSTab1, &QTabWidget::currentChanged, this, &Rp_RankingDeConsumo::SSTab1_Click);

    // Switches, charts, value columns, units, title, run and templates.
    auto *opciones = new QGridLayout;
    chkResumido = casilla(QStringLiteral("&Resumido"), "chkResumido", this);
    chkDescendente = casilla(QStringLiteral("&Orden Ascendente"), "chkDescendente", this);
    chkDescendente->setEnabled(false);
    ChkIncluyeGrafico = casilla(QStringLiteral("&Incluye Gráfico"), "ChkIncluyeGrafico", this);
    // The third state is needed for the value 2 that the form's state starts with and that Aceptar
    // may write back after a run. The box is hidden, so the user does not set it.
    ChkIncluyeGrafico->setTristate(true);
    ChkIncluyeGrafico->setCheckState(Qt::PartiallyChecked);
    ChkIncluyeGrafico->hide();
    ChkMonedaOrigen = casilla(QStringLiteral("&En Moneda origen"), "ChkMonedaOrigen", this);
    chkFamilias = casilla(QStringLiteral("Agrupar por Familia"), "chkFamilias", this);
    chkRMensual = casilla(QStringLiteral("&Resumen Diario"), "chkRMensual", this);
    chkDetalleMensual = casilla(QStringLiteral("&Resumen Mensual"), "chkDetalleMensual", this);
    FrmCantidad = new QWidget(this);
    FrmCantidad->setObjectName(QStringLiteral("FrmCantidad"));
    auto *gc = new QHBoxLayout(FrmCantidad);
    CHKMuestraCantidades = casilla(QStringLiteral("Cantidades"), "CHKMuestraCantidades", FrmCantidad);
    ChkMuestraImportes = casilla(QStringLiteral("Importes"), "ChkMuestraImportes", FrmCantidad);
    chkMuestraUtlPesos = casilla(QStringLiteral("Utilidad $"), "chkMuestraUtlPesos", FrmCantidad);
    chkMuestraUtlPorc = casilla(QStringLiteral("Utilidad %"), "chkMuestraUtlPorc", FrmCantidad);
    ChkUnidadNegocio = casilla(QStringLiteral("Agrupar por U.Negocio"), "ChkUnidadNegocio", FrmCantidad);
    for (QCheckBox *c : {CHKMuestraCantidades, ChkMuestraImportes, chkMuestraUtlPesos, chkMuestraUtlPorc, ChkUnidadNegocio})
        gc->addWidget(c);
    chkMuestraUtlPorc->hide();
    ChkUnidadNegocio->hide();
    FrmCantidad->hide();
    chkGTorta = casilla(QStringLiteral("Gráfico de Torta"), "chkGTorta", this);
    chkGBarras = casilla(QStringLiteral("Gráfico de Barras"), "chkGBarras", this);
    chkGLineas = casilla(QStringLiteral("Gráfico de Líneas"), "chkGLineas", this);
    int n = 0;
    // Nine boxes fill rows 0 to 2, three to a row: chkGBarras, with n = 7, lands in row 2, column
    // 1. Row 3 is left for FrmCantidad, so a tenth box here would collide with it.
    for (QCheckBox *c : {chkResumido, chkDescendente, ChkMonedaOrigen, chkFamilias, chkRMensual, chkDetalleMensual, chkGTorta,
                         chkGBarras, chkGLineas})
        opciones->addWidget(c, n / 3, n % 3), ++n;
    opciones->addWidget(FrmCantidad, 3, 0, 1, 3);
    raiz->addLayout(opciones);
    connect(chkRMensual, &QCheckBox::stateChanged, this, &Rp_RankingDeConsumo::chkRMensual_Click);
    connect(chkDetalleMensual, &QCheckBox::stateChanged, this, &Rp_RankingDeConsumo::chkDetalleMensual_Click);
    connect(chkDescendente, &QCheckBox::stateChanged, this, &Rp_RankingDeConsumo::chkDescendente_Click);

    auto *columnas = new QGridLayout;
    CboCol1 = new QComboBox(this);
    CboCol1->setObjectName(QStringLiteral("CboCol1"));
    cboCol2 = new QComboBox(this);
    cboCol2->setObjectName(QStringLiteral("cboCol2"));
    cboLista2 = new QComboBox(this);
    cboLista2->setObjectName(QStringLiteral("cboLista2"));
    cboLista2->setEnabled(false);
    // Only the mouse chooses the value columns.
    for (QComboBox *c : {CboCol1, cboCol2}) {
        c->installEventFilter(this);
        c->setFocusPolicy(Qt::NoFocus);
    }
    connect(cboCol2, &QComboBox::currentIndexChanged, this, &Rp_RankingDeConsumo::HabilitarListaPrecios);
    columnas->addWidget(new QLabel(QStringLiteral("Columna 1"), this), 0, 0);
    columnas->addWidget(CboCol1, 0, 1);
    columnas->addWidget(new QLabel(QStringLiteral("Columna 2"), this), 1, 0);
    columnas->addWidget(cboCol2, 1, 1);
    columnas->addWidget(new QLabel(QStringLiteral("Lista de Precios"), this), 2, 0);
    columnas->addWidget(cboLista2, 2, 1);
    LstUNeg = new QListWidget(this);
    LstUNeg->setObjectName(QStringLiteral("LstUNeg"));
    LstUNeg->setMaximumHeight(90);
    cmdTodo = new QPushButton(QStringLiteral("+ Marcar"), this);
    cmdTodo->setObjectName(QStringLiteral("cmdTodo"));
    cmdTodo->setToolTip(QStringLiteral("Seleccionar Todo"));
    cmdNada = new QPushButton(QStringLiteral("- Desmarcar"), this);
    cmdNada->setObjectName(QStringLiteral("cmdNada"));
    cmdNada->setToolTip(QStringLiteral("Deseleccionar Todo"));
    connect(cmdTodo, &QPushButton::clicked, this, [this] { MarcarUnidades(true); });
    connect(cmdNada, &QPushButton::clicked, this, [this] { MarcarUnidades(false); });
    // A ticked business unit is a selected one, as the saved state reads it.
    connect(LstUNeg, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        item->setSelected(item->checkState() == Qt::Checked);
    });
    // The counterpart of the handler above: ticks follow the selection and the selection follows
    // the ticks. The two do not chase each other, because a value that is already right is not set
    // again and raises no further signal.
    connect(LstUNeg, &QListWidget::itemSelectionChanged, this, [this] {
        for (int i = 0; i < LstUNeg->count(); ++i) {
            QListWidgetItem *item = LstUNeg->item(i);
            const Qt::CheckState marca = item->isSelected() ? Qt::Checked : Qt::Unchecked;
            if (item->checkState() != marca) item->setCheckState(marca);
        }
    });
    LstUNeg->setSelectionMode(QAbstractItemView::MultiSelection);
    columnas->addWidget(LstUNeg, 0, 2, 3, 1);
    auto *marcas = new QVBoxLayout;
    marcas->addWidget(cmdTodo);
    marcas->addWidget(cmdNada);
    columnas->addLayout(marcas, 0, 3, 3, 1);
    auto *nota = new QLabel(QStringLiteral("Para mayor velocidad y optimización de recursos, aplicacar por los menos 2 filtros."), this);
    nota->setWordWrap(true);
    columnas->addWidget(nota, 3, 0, 1, 4);
    raiz->addLayout(columnas);

    auto *pie = new QHBoxLayout;
    pie->addWidget(new QLabel(QString::fromUtf8(kCampos[18].titulo), this));
    pie->addWidget(txtfields[21], 1);
    pie->addWidget(lblNivelFamilia);
    pie->addWidget(txtfields[20]);
    raiz->addLayout(pie);

    auto *abajo = new QHBoxLayout;
    FrmPlantilla = new QWidget(this);
    FrmPlantilla->setObjectName(QStringLiteral("FrmPlantilla"));
    auto *fp = new QHBoxLayout(FrmPlantilla);
    CboPlantilla = new QComboBox(FrmPlantilla);
    CboPlantilla->setObjectName(Plantillas::kSelector);
    CboPlantilla->setEditable(true);
    CboPlantilla->setEditText(Plantillas::kGeneral);
    TbarPlantilla = new QToolButton(FrmPlantilla);
    TbarPlantilla->setObjectName(QStringLiteral("TbarPlantilla"));
    TbarPlantilla->setText(QStringLiteral("  Aplicar Plantilla   "));
    TbarPlantilla->setPopupMode(QToolButton::MenuButtonPopup);
    auto *menu = new QMenu(TbarPlantilla);
    // The caption is also the command passed to MenuPlantilla, so changing the text changes the
    // command. It is captured by value because the loop's reference is gone when the action fires.
    for (const QString &c : {QStringLiteral("Aplicar"), QStringLiteral("Grabar"), QStringLiteral("Eliminar")})
        menu->addAction(c, this, [this, c] { TbarPlantilla_ButtonMenuClick(c); });
    TbarPlantilla->setMenu(menu);
    connect(TbarPlantilla, &QToolButton::clicked, this, &Rp_RankingDeConsumo::TbarPlantilla_ButtonClick);
    fp->addWidget(CboPlantilla, 1);
    fp->addWidget(TbarPlantilla);
    abajo->addWidget(FrmPlantilla, 1);
    FrmCargar = new QWidget(this);
    FrmCargar->setObjectName(QStringLiteral("FrmCargar"));
    FrmCargar->hide();
    abajo->addWidget(FrmCargar);
    CmdCargar = new QPushButton(QStringLiteral("EJECUTAR CONSULTA"), this);
    CmdCargar->setObjectName(QStringLiteral("CmdCargar"));
    QFont negrita = CmdCargar->font();
    negrita.setBold(true);
    CmdCargar->setFont(negrita);
    CmdCargar->hide();
    connect(CmdCargar, &QPushButton::clicked, this, &Rp_RankingDeConsumo::CmdCargar_Click);
    abajo->addWidget(CmdCargar);
    raiz->addLayout(abajo);
    // The body goes into the scroll area once its layout is complete, and the scroll area then
    // owns it.
    AreaCuerpo->setWidget(cuerpo);
}

QSize Rp_RankingDeConsumo::TamanoNatural() const
{
    // The bar, the whole body and the margins between them, with room for
    // a scroll bar should the screen be narrower than the form.
    const QMargins m = layout()->contentsMargins();
    // The body's own hint is used, as a QScrollArea limits the size hint it reports and would give
    // too small a height for a long form.
    const QSize cuerpo = AreaCuerpo->widget()->sizeHint();
    // The wider of the two parts sets the width. With a body of 900, a scroll bar of 15 and a
    // toolbar of 700, the result is 915 plus the side margins.
    return {std::max(TBarRep1->sizeHint().width(), cuerpo.width() + AreaCuerpo->verticalScrollBar()->sizeHint().width()) +
                m.left() + m.right(),
            TBarRep1->sizeHint().height() + layout()->spacing() + cuerpo.height() + m.top() + m.bottom()};
}

void Rp_RankingDeConsumo::showEvent(QShowEvent *evento)
{
    // On its first showing the form fits its screen.
    if (!ajustada_) {
        // Set before the adjustment and never reset here, so a form that is hidden and shown again
        // keeps the size the user gave it.
        ajustada_ = true;
        AjustaAPantalla(this, TamanoNatural());
    }
    QWidget::showEvent(evento);
}

// ---- loading ------------------------------------------------------------------

void Rp_RankingDeConsumo::carga()
{
    bool plano = true;
    // The steps depend on their order. The lists are filled before the last values are restored,
    // so that restored values meet complete lists. The expression text is cleared and the title
    // set after the restore, which means the first tab's caption replaces any restored title.
    EjecutaPasos(QStringLiteral("Form_Load"),
                 {
                     [&] { setEsPara(esPara_); },
                     [&] { TBarRep1->SetItemEnabled(QStringLiteral("CONSULTAR"), false); },
                     [&] {
                         AplicarEstiloFormulario(this, plano);
                         AsignaIconoFormulario(this);
                         TablaRanking = kVista;
                     },
                     [&] {
                         // The comparison is exact: "SI" enables both value-column combos, while
                         // "si", "SI " or a blank setting leaves them disabled at their loaded
                         // choice.
                         SeleccionaColumnas = Cfg(QStringLiteral("RkgVtas_SelectCols")).compare(QStringLiteral("SI")) == 0;
                         CboCol1->setEnabled(SeleccionaColumnas);
                         cboCol2->setEnabled(SeleccionaColumnas);
                     },
                     [&] { CargarListasPrecios(); },
                     [&] { CargarUnidadesNegocio(); },
                     [&] { CargarCampos(); },
                     [&] {
                         LstCampos->setEnabled(false);
                         txtotro->setEnabled(false);
                     },
                     [&] { RecuperaUltimosValoresDB(this, QString()); },
                     [&] {
                         // The grouping list was disabled before the restore, so a restored
                         // "Otros..." option needs it enabled again.
                         if (OptTipoRep[kOpcionOtros]->isChecked()) {
                             LstCampos->setEnabled(true);
                             txtotro->setEnabled(true);
                         }
                     },
                     [&] { txtotro->clear(); },
                     [&] {
                         // With neither summary ticked, the province and zone filters start
                         // disabled, the same rule that the two summary boxes apply when they are
                         // clicked.
                         if (valor(chkRMensual) == 0 && valor(chkDetalleMensual) == 0) HabilitarFiltrosZona(0);
                     },
                     [&] { OptTipoRep_Click(0); },
                     [&] { campo(QStringLiteral("titulo"))->setText(SSTab1->tabText(0)); },
                     [&] { ListaPlantillasFormulario(kFormulario, this); },
                 });
}

void Rp_RankingDeConsumo::CargarListasPrecios()
{
    QStringList clases;
    // Each class is added in number order behind one fixed entry, so a combo's index is also its
    // price class: index 3 stands for PRECIO3 and index 0 for the cost or sale value. Sorting the
    // lists or inserting an entry would break that link.
    for (int n = 1; n <= kClasesPrecio; ++n)
        clases << NombreClasePrecio(n, Cfg(QStringLiteral("NOM_PCLASE%1").arg(n)));
    CboCol1->clear();
    CboCol1->addItem(QStringLiteral("Valor Costo"));
    CboCol1->addItems(clases);
    cboCol2->clear();
    cboCol2->addItem(QStringLiteral("Valor Venta"));
    cboCol2->addItems(clases);
    cboLista2->clear();
    cboLista2->addItem(QStringLiteral("LISTA BASE"));
    Recordset rs;
    // The base list is already in the combo, so a query that fails or returns no rows still leaves
    // one valid choice.
    if (Contexto().gBase().AbreRecordset(QStringLiteral("SELECT NOMBRE FROM V_MA_PRECIOSCAB WHERE TIPOLISTA='V' ORDER BY NOMBRE "), rs))
        for (; !rs.Eof(); rs.MoveNext()) cboLista2->addItem(DLL_Utilidades::ValorNoNulo(rs.valor(0)).toString());
    for (QComboBox *c : {CboCol1, cboCol2, cboLista2}) c->setCurrentIndex(0);
}

void Rp_RankingDeConsumo::CargarUnidadesNegocio()
{
    Recordset rs;
    EjecutaIgnorandoErrores({
        [&] {
            if (!Contexto().gBase().AbreRecordset(QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO ORDER BY CODIGO"), rs))
                LanzaErrorBase(Contexto().gBase());
        },
        [&] {
            // Without business units the rentability tab is hidden, and the loop below then adds
            // nothing.
            if (rs.vacio()) SSTab1->setTabVisible(kSolapaRentabilidad, false);
            for (; !rs.Eof(); rs.MoveNext()) {
                // Estado passes the whole text of a ticked entry to the run rules, which build the
                // business-unit clause and its title from it. The layout, with the code first and
                // the description after the dash, is therefore data and not just display.
                auto *item = new QListWidgetItem(DLL_Utilidades::FormateaCodigo(rs.valor(QStringLiteral("CODIGO")).toString(), 4) +
                                                     QStringLiteral("     -   ") +
                                                     DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("Descripcion"))).toString(),
                                                 LstUNeg);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            }
        },
        [&] { rs.Close(); },
        [&] { SSTab1->setCurrentIndex(kSolapaEstadistica); },
    });
}

void Rp_RankingDeConsumo::CargarCampos()
{
    // Creating the rows and setting their flags and ticks emits itemChanged. Unblocked, each row
    // would run LstCampos_ItemCheck and work on the group expression while the list is still
    // loading.
    const QSignalBlocker bloqueo(LstCampos);
    LstCampos->clear();
    for (int i = 0; i < kCantidadCamposAgrupables; ++i) {
        auto *item = new QListWidgetItem(CaptionAgrupable(i), LstCampos);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        CamposReporte[i] = QString::fromUtf8(kCamposAgrupables[i].expresion);
    }
}

// ---- controls -------------------------------------------------------------------

QLineEdit *Rp_RankingDeConsumo::campo(const QString &dataField) const
{
    // The name is matched in any case, so "nivelfamilia" finds NivelFamilia and "FECHA_HASTA"
    // finds FECHA_Hasta. An unknown name gives null, and the callers here use the result
    // unchecked, so they must pass names that are in kCampos.
    const std::optional<int> i = IndiceCampo(dataField);
    return i ? qobject_cast<QLineEdit *>(txtfields.value(*i)) : nullptr;
}

void Rp_RankingDeConsumo::setEsPara(bool esPara)
{
    esPara_ = esPara;
    // Offered whenever the main window shows the form for more filters.
    CmdCargar->setVisible(esPara);
    FrmCargar->setVisible(esPara);
}

void Rp_RankingDeConsumo::MarcaOpcion(int indice)
{
    // An index outside the list is ignored. OptTipoRep_Click follows through the toggled signal
    // only when the option was not ticked before.
    if (OptTipoRep.value(indice)) OptTipoRep[indice]->setChecked(true);
}

// Applies what an option allows for the family grouping and the two summaries. It is called by the
// option's signal and also directly by carga and SSTab1_Click, so the index passed need not be the
// option that is ticked on the first tab.
void Rp_RankingDeConsumo::OptTipoRep_Click(int indice)
{
    campo(QStringLiteral("nivelfamilia"))->hide();
    lblNivelFamilia->hide();
    const auto apaga = [](QCheckBox *c) {
        pon(c, 0);
        c->setEnabled(false);
    };
    // Option 0 rules out the family grouping and leaves both summaries as they are. Options 9 and
    // 11 do the reverse: they clear and disable the summaries but do not touch the family box.
    if (indice == 0) {
        apaga(chkFamilias);
    } else if (indice == kOpcionFamiliaNivel) {
        apaga(chkDetalleMensual);
        apaga(chkRMensual);
    } else if (indice == kOpcionOtros) {
        LstCampos->setEnabled(true);
        txtotro->setEnabled(true);
        apaga(chkDetalleMensual);
        apaga(chkRMensual);
    } else {
        for (QCheckBox *c : {chkDetalleMensual, chkRMensual, chkFamilias}) c->setEnabled(true);
    }
}

// The daily and monthly summaries exclude each other. The other box is cleared first, so the panel
// and the zone filters are set from the final state; should that clearing run the monthly handler,
// which turns the zone filters off, the call below turns them on again.
void Rp_RankingDeConsumo::chkRMensual_Click()
{
    if (valor(chkRMensual) != 0) pon(chkDetalleMensual, 0);
    const bool alguno = valor(chkRMensual) != 0 || valor(chkDetalleMensual) != 0;
    FrmCantidad->setEnabled(alguno);
    FrmCantidad->setVisible(alguno);
    HabilitarFiltrosZona(valor(chkRMensual));
    pon(chkResumido, 0);
    chkResumido->setEnabled(valor(chkRMensual) == 0);
    pon(chkFamilias, 0);
    chkFamilias->setEnabled(valor(chkRMensual) == 0);
}

// Mirrors the daily summary's handler with one difference in the groupings: chkFamilias is left
// alone, so a monthly summary can still be grouped by family, while the daily one clears and
// disables that box.
void Rp_RankingDeConsumo::chkDetalleMensual_Click()
{
    if (valor(chkDetalleMensual) != 0) pon(chkRMensual, 0);
    FrmCantidad->setVisible(valor(chkRMensual) != 0 || valor(chkDetalleMensual) != 0);
    HabilitarFiltrosZona(valor(chkDetalleMensual));
    pon(chkResumido, 0);
    chkResumido->setEnabled(valor(chkDetalleMensual) == 0);
}

void Rp_RankingDeConsumo::HabilitarFiltrosZona(int habilitar)
{
    for (const char *f : {"PCIA_DESDE", "PCIA_HASTA", "ZONA_DESDE", "ZONA_HASTA"})
        campo(QLatin1StringView(f))->setEnabled(habilitar != 0);
    // Captions 16 to 19 are those of fields 13 to 16, the province and zone pairs enabled above.
    for (int i = 16; i <= 19; ++i) lblTitulos[i]->setEnabled(habilitar != 0);
}

void Rp_RankingDeConsumo::chkDescendente_Click()
{
    // The member is what Estado passes to the run; the property only repeats it on the widget. The
    // suffix depends on the tab as well as on the tick.
    tagDescendente_ = TagDescendente(valor(chkDescendente) != 0, SSTab1->currentIndex());
    chkDescendente->setProperty("tag", tagDescendente_);
}

void Rp_RankingDeConsumo::LstCampos_ItemCheck(QListWidgetItem *item)
{
    QString texto = txtotro->toPlainText();
    // The text and GrupoOtros are changed together by reference, one holding the captions shown
    // and the other the expression for the report. The edited text has to be put back into the box
    // by hand, while GrupoOtros is already the form's member.
    MarcaCampoAgrupable(LstCampos->row(item), item->checkState() == Qt::Checked, texto, GrupoOtros);
    txtotro->setPlainText(texto);
}

// Index 0 is the plain sale value, which needs no price list; a price class, index 1 to 8, makes
// the list choice available.
void Rp_RankingDeConsumo::HabilitarListaPrecios() { cboLista2->setEnabled(cboCol2->currentIndex() != 0); }

void Rp_RankingDeConsumo::MarcarUnidades(bool marcar)
{
    EjecutaIgnorandoErrores({[&] {
        const int actual = LstUNeg->currentRow();
        for (int i = 0; i < LstUNeg->count(); ++i) LstUNeg->item(i)->setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
        // A plain setCurrentRow could also change the selection, and since ticks follow the
        // selection, it could alter a tick just set. NoUpdate restores the current row without
        // that effect.
        LstUNeg->setCurrentRow(actual, QItemSelectionModel::NoUpdate);
    }});
}

void Rp_RankingDeConsumo::TablaSegunSolapa() { TablaRanking = SSTab1->currentIndex() == kSolapaRentabilidad ? kVistaGrupos : kVista; }

void Rp_RankingDeConsumo::SSTab1_Click(int solapa)
{
    // This comes first because for the rentability and ranking options it enables the summaries
    // and the family box. The calls below then switch off what the new tab does not allow, so the
    // order must not be reversed.
    OptTipoRep_Click(solapa == kSolapaEstadistica ? 0 : (solapa == kSolapaRentabilidad ? kOpcionRentabilidad : kOpcionRanking));
    // Enabling and clearing are separate, so a box that stays usable keeps its tick. Entering the
    // ranking tab clears and disables chkResumido and enables chkDescendente; leaving it for
    // another tab clears and disables chkDescendente again.
    const auto fija = [](QCheckBox *c, bool habilitado, bool apaga) {
        c->setEnabled(habilitado);
        if (apaga) pon(c, 0);
    };
    ChkIncluyeGrafico->setEnabled(true);
    fija(chkResumido, solapa != kSolapaRanking, solapa == kSolapaRanking);
    fija(chkDescendente, solapa == kSolapaRanking, solapa != kSolapaRanking);
    fija(ChkMonedaOrigen, solapa != kSolapaRentabilidad, solapa == kSolapaRentabilidad);
    // The family-level option excludes the summaries, so coming back to the first tab must not
    // enable them while it is ticked.
    const bool resumenes = solapa == kSolapaEstadistica && !OptTipoRep[kOpcionFamiliaNivel]->isChecked();
    fija(chkRMensual, resumenes, solapa != kSolapaEstadistica);
    fija(chkDetalleMensual, resumenes, solapa != kSolapaEstadistica);
    fija(chkFamilias, solapa == kSolapaEstadistica, solapa != kSolapaEstadistica);
    // Each change of tab replaces the report title, including one the user typed.
    campo(QStringLiteral("titulo"))->setText(SSTab1->tabText(solapa));
}

// ---- fields and keys ------------------------------------------------------------

bool Rp_RankingDeConsumo::eventFilter(QObject *objeto, QEvent *evento)
{
    // Returning true swallows the event, so neither a key nor the wheel can change a value column.
    if (objeto == CboCol1 || objeto == cboCol2)
        return evento->type() == QEvent::KeyPress || evento->type() == QEvent::Wheel;
    auto *w = qobject_cast<QWidget *>(objeto);
    const std::optional<int> indice = w ? IndiceControl(w) : std::nullopt;
    // The index alone is not enough, as another control could carry the same number; the widget
    // must be the very one held at that position of txtfields.
    if (indice && txtfields.value(*indice) == w) {
        // The filter runs before the field handles the event. On a key press the text is therefore
        // still the old one, and CodigoAnt receives what the field held before the key took
        // effect.
        if (evento->type() == QEvent::FocusIn) txtfields_GotFocus(*indice);
        else if (evento->type() == QEvent::FocusOut) txtfields_LostFocus(*indice);
        else if (evento->type() == QEvent::KeyPress) BusquedaCodigo1->CodigoAnt = TextoControl(w);
        else if (evento->type() == QEvent::KeyRelease) {
            auto *k = static_cast<QKeyEvent *>(evento);
            // Ctrl+A, Ctrl+C... are no typing, whichever key is released
            // first: they open no search, and the selection stays.
            if (TeclaEscritaSoltada(w, *k)) txtfields_KeyUp(*indice, k->key(), k->modifiers() & Qt::KeypadModifier);
        }
        else if (evento->type() == QEvent::MouseButtonPress) {
            // A click sets the current field here, so the lookup on a right click serves the field
            // under the mouse. That click and the context menu event are both consumed, which
            // keeps the line edit's own menu from opening.
            IndiceCampoActual = *indice;
            if (static_cast<QMouseEvent *>(evento)->button() == Qt::RightButton) {
                ConsultarCampo();
                return true;
            }
        } else if (evento->type() == QEvent::ContextMenu) {
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void Rp_RankingDeConsumo::txtfields_GotFocus(int indice)
{
    IndiceCampoActual = indice;
    QWidget *w = txtfields[indice];
    // The lookup button is enabled just for fields with a source. The zone fields have a blank
    // tag, so entering one disables it.
    TBarRep1->SetItemEnabled(QStringLiteral("CONSULTAR"), !w->property("tag").toString().trimmed().isEmpty());
    QPalette p = w->palette();
    p.setColor(QPalette::Base, Contexto().sesion.gCFondo);
    p.setColor(QPalette::Text, Contexto().sesion.gCLetra);
    w->setPalette(p);
    if (auto *l = qobject_cast<QLineEdit *>(w)) l->selectAll();
}

void Rp_RankingDeConsumo::txtfields_LostFocus(int indice)
{
    QWidget *w = txtfields[indice];
    // Opening the code search is no leaving of the field.
    for (QWidget *f = QApplication::focusWidget(); f; f = f->parentWidget())
        if (f == BusquedaCodigo1) return;
    QPalette p = w->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    w->setPalette(p);
    // Leaving a family field turns "12" into "12*". A text that already ends in an asterisk is
    // kept, so leaving the field twice adds no second one, and a blank field stays blank and sets
    // no condition.
    const QString dataField = w->property("dataField").toString();
    auto *l = qobject_cast<QLineEdit *>(w);
    // A family is taken as the start of the codes.
    if (l && (dataField.compare(QStringLiteral("FLIA_DESDE"), Qt::CaseInsensitive) == 0 ||
              dataField.compare(QStringLiteral("FLIA_HASTA"), Qt::CaseInsensitive) == 0) &&
        !l->text().isEmpty() && !l->text().endsWith(u'*'))
        l->setText(l->text() + u'*');
}

void Rp_RankingDeConsumo::txtfields_KeyUp(int indice, int tecla, bool tecladoNumerico)
{
    auto *l = qobject_cast<QLineEdit *>(txtfields.value(indice));
    // F5 is the form's lookup; its release opens nothing more.
    if (!l || !l->isEnabled() || tecla == Qt::Key_F5) return;
    // The connection and the text to look for are set before the box is shown, as both belong to a
    // search box shared by all the fields.
    EjecutaIgnorandoErrores({[&] {
        BusquedaCodigo1->gConnString = Contexto().gBase().CadenaConexion();
        BusquedaCodigo1->Buscar = l->text();
        MostrarBusquedaCodigo(*BusquedaCodigo1, l, tecla, tecladoNumerico, QStringLiteral("0"));
    }});
}

void Rp_RankingDeConsumo::BusquedaCodigo1_CodigoSeleccionado()
{
    EjecutaIgnorandoErrores({[&] {
        QWidget *w = txtfields.value(IndiceCampoActual);
        if (w) {
            PonTextoControl(w, BusquedaCodigo1->codigo.trimmed());
            // The field gets the focus back before the box is hidden. If hiding raises PerdioFoco,
            // its handler then sees the focus in the field and does not treat it as left; the
            // simulated Enter afterwards moves on in the usual way.
            w->setFocus();
        }
        BusquedaCodigo1->hide();
        // As if Enter had been pressed in the field: the focus moves on.
        if (w) gTexto().ClsKeyDown(Qt::Key_Return);
    }});
}

void Rp_RankingDeConsumo::TomaTextoBusqueda()
{
    if (!BusquedaCodigo1->isVisible()) return;
    if (QWidget *w = txtfields.value(IndiceCampoActual)) PonTextoControl(w, BusquedaCodigo1->TextoIngresado);
    BusquedaCodigo1->hide();
}

void Rp_RankingDeConsumo::keyPressEvent(QKeyEvent *evento)
{
    // While the code search is open only F5 goes on (the lookup of what was typed).
    if (BusquedaCodigo1->isVisible() && evento->key() != Qt::Key_F5) return QWidget::keyPressEvent(evento);
    TBarRep1->KeyAnalisis(evento);
    QWidget::keyPressEvent(evento);
}

void Rp_RankingDeConsumo::ConsultarCampo()
{
    auto *l = qobject_cast<QLineEdit *>(txtfields.value(IndiceCampoActual));
    if (!l) return;
    // What was typed in an open search box has to reach the field first, because the lookups below
    // start from the field's text.
    TomaTextoBusqueda();
    const QString tag = l->property("tag").toString().trimmed();
    if (tag.isEmpty()) return;
    if (tag.compare(QStringLiteral("FECHA"), Qt::CaseInsensitive) == 0) {
        QString fecha = l->text();
        PideFecha(fecha, this);
        // An empty date returned by the dialog leaves the field as it was.
        if (!fecha.isEmpty()) l->setText(fecha);
        return;
    }
    struct Consulta { const char *tag, *devuelto, *origen; bool lista; bool recorta; };
    // Tags are compared in any case, so the field tag "ta_estados" finds "TA_ESTADOS" here. lista
    // lets several values be chosen, and recorta trims a single returned value; the last two
    // sources keep theirs as returned.
    static const Consulta consultas[] = {
        {"VT_CLIENTES", "CODIGO", "VT_CLIENTES", true, true},
        {"VT_PROVEEDORES", "CODIGO", "VT_PROVEEDORES", true, true},
        {"V_TA_VENDEDORES", "IDVENDEDOR", "V_TA_VENDEDORES", true, true},
        {"V_DESKORA", "IDARTICULO", "V_DESKORA", false, true},
        {"V_TA_RUBROS", "IDRUBRO", "V_TA_RUBROS", false, true},
        {"V_TA_FAMILIAS", "IDFAMILIA", "SELECT IDFAMILIA,DESCRIPCION FROM V_TA_FAMILIAS ORDER BY IDFAMILIA", false, true},
        {"V_ta_cpra_vta", "IDCond_Cpra_Vta",
         "select IDCond_Cpra_Vta, descripcion, CantidadDias, porcrecargo from V_ta_cpra_vta order by porcrecargo desc", false, false},
        {"TA_ESTADOS", "CODIGO", "select CODIGO, descripcion from TA_ESTADOS WHERE CODIGO <>'CODI' order by CODIGO ", false, false},
    };
    for (const Consulta &c : consultas) {
        if (tag.compare(QLatin1StringView(c.tag), Qt::CaseInsensitive) != 0) continue;
        EjecutaPasos(QStringLiteral("ConsultarCampo"), {[&] {
            DLL_Consulta &consulta = gConsulta();
            consulta.CampoDevuelto = QLatin1StringView(c.devuelto);
            // Accounts and vendors: one or several, joined by ", ".
            consulta.SeleccionMultiple = c.lista;
            consulta.MuestraConsulta(QLatin1StringView(c.origen), nullptr, {}, {}, {}, {}, 0,
                                     c.lista ? l->text() : QString());
            if (c.lista) {
                // This return leaves just the step, not the method. With nothing chosen, the field
                // keeps its text; otherwise the new list replaces it, so "A " and "B " become "A,
                // B".
                if (consulta.ValoresDevueltos.isEmpty()) return;
                QStringList valores;
                for (const QString &v : std::as_const(consulta.ValoresDevueltos)) valores << v.trimmed();
                l->setText(valores.join(QStringLiteral(", ")));
                return;
            }
            const QString v = c.recorta ? consulta.ValorDevuelto.trimmed() : consulta.ValorDevuelto;
            if (!v.trimmed().isEmpty()) l->setText(v);
        }});
        return;
    }
}

// ---- toolbar, run and templates ---------------------------------------------------

void Rp_RankingDeConsumo::TBarRep1_Click(const QString &tag)
{
    const QString t = tag.toUpper();
    if (t == u"PANTALLA" || t == u"IMPRESORA") {
        // The destination must be set before Aceptar, which hands this control to the run. In the
        // main window's mode the run replaces it with a page file.
        CrystalReport1.Destino = t == u"PANTALLA" ? ControlReporte::DestinoPantalla : ControlReporte::DestinoImpresora;
        Aceptar();
        // Driven by the main window, the run's page is shown there.
        if (esPara_ && principal_) principal_->NavegarA(principal_->ArchTemp());
    } else if (t == u"CERRAR") {
        // In the main window's mode the form is reused, and close() would delete it.
        if (esPara_) hide();
        else close();
    } else if (t == u"CONSULTAR") {
        ConsultarCampo();
    }
}

void Rp_RankingDeConsumo::CmdCargar_Click()
{
    // No destination is set here: the button is shown in the main window's mode, where the run
    // itself directs the report to the page file. The run has to finish before the main window
    // opens that file.
    Aceptar();
    hide();
    if (principal_) principal_->NavegarA(principal_->ArchTemp());
}

EstadoRanking Rp_RankingDeConsumo::Estado() const
{
    EstadoRanking e;
    // The loop covers all 24 positions, including 17 to 19 that have no field, so that e.campos
    // keeps the same indexes as kCampos gives.
    for (int i = 0; i < kElementosCampos; ++i) e.campos[i] = TextoControl(txtfields.value(i));
    e.solapa = SSTab1->currentIndex();
    for (int i = 0; i < kCantidadOpciones; ++i) e.opciones[size_t(i)] = OptTipoRep[i]->isChecked();
    for (int i = 0; i < optTipoRanking.size(); ++i)
        if (optTipoRanking[i]->isChecked()) {
            e.criterio = i;
            break;
        }
    e.fechaAgrupada = LstCampos->item(kFilaFecha) && LstCampos->item(kFilaFecha)->checkState() == Qt::Checked;
    e.grupoOtros = GrupoOtros;
    e.textoOtro = txtotro->toPlainText();
    e.tagDescendente = tagDescendente_;
    e.resumido = valor(chkResumido);
    e.monedaOrigen = valor(ChkMonedaOrigen);
    e.familias = valor(chkFamilias);
    e.resumenDiario = valor(chkRMensual);
    e.resumenMensual = valor(chkDetalleMensual);
    e.comparativo = valor(ChkComparativo);
    e.muestraCantidades = valor(CHKMuestraCantidades);
    e.muestraImportes = valor(ChkMuestraImportes);
    e.muestraUtlPesos = valor(chkMuestraUtlPesos);
    e.muestraUtlPorc = valor(chkMuestraUtlPorc);
    e.unidadNegocio = valor(ChkUnidadNegocio);
    e.torta = valor(chkGTorta);
    e.barras = valor(chkGBarras);
    e.lineas = valor(chkGLineas);
    e.incluyeGrafico = valor(ChkIncluyeGrafico);
    // isHidden tells whether the panel itself was hidden. isVisible would also be false whenever
    // the whole form is not on screen, and the state would then be wrong for a run on a hidden
    // form.
    e.panelCantidadVisible = !FrmCantidad->isHidden();
    e.col1 = CboCol1->currentIndex();
    e.col2 = cboCol2->currentIndex();
    e.lista2 = cboLista2->currentIndex();
    e.textoCol1 = CboCol1->currentText();
    e.textoCol2 = cboCol2->currentText();
    e.textoLista2 = cboLista2->currentText();
    for (int i = 0; i < LstUNeg->count(); ++i)
        if (LstUNeg->item(i)->checkState() == Qt::Checked) e.unidades << LstUNeg->item(i)->text();
    e.esPara = esPara_;
    return e;
}

void Rp_RankingDeConsumo::Aceptar()
{
    // The run changes this copy and not the widgets. What it leaves in the copy reaches the form
    // just through the three assignments at the end.
    EstadoRanking e = Estado();
    TablaSegunSolapa();
    EntornoCorrida entorno;
    entorno.control = &CrystalReport1;
    // The path is asked for during the run, not now. Without a main window the function stays
    // empty, and an exporting run gets an empty path.
    if (principal_) entorno.archivoPrincipal = [this] { return principal_->ArchTemp(); };
    CorreRanking(e, entorno);
    // What a run leaves on the form.
    campo(QStringLiteral("FECHA_DESDE"))->setText(e.campo(QStringLiteral("FECHA_DESDE")));
    campo(QStringLiteral("FECHA_HASTA"))->setText(e.campo(QStringLiteral("FECHA_HASTA")));
    pon(ChkIncluyeGrafico, e.incluyeGrafico);
}

QString Rp_RankingDeConsumo::RangosPeriodos(QString &Desde, QString &Hasta) const
{
    // TablaRanking is the plain view after loading and follows the tab when Aceptar runs, not at
    // the moment the tab changes.
    return Ranking::RangosPeriodos(Desde, Hasta, TablaRanking);
}

QString Rp_RankingDeConsumo::FiltroFlia() const
{
    return Ranking::FiltroFlia(campo(QStringLiteral("FLIA_DESDE"))->text(), campo(QStringLiteral("FLIA_HASTA"))->text());
}

void Rp_RankingDeConsumo::TbarPlantilla_ButtonClick()
{
    EjecutaIgnorandoErrores({[&] { BotonPlantilla(kFormulario, this); }});
}

void Rp_RankingDeConsumo::TbarPlantilla_ButtonMenuClick(const QString &comando)
{
    EjecutaIgnorandoErrores({[&] { MenuPlantilla(comando, kFormulario, this); }});
}

// ---- closing ------------------------------------------------------------------------

void Rp_RankingDeConsumo::Form_Unload()
{
    // The values are saved while the form is still as the user left it, and then it is hidden.
    EjecutaIgnorandoErrores({[&] { GuardaValoresFormulario(this, QString()); }, [&] { hide(); }});
}

void Rp_RankingDeConsumo::closeEvent(QCloseEvent *evento)
{
    // The form's own values are kept for the next time; the program goes on.
    if (!cerrando_) {
        // The flag makes a second close event skip the saving. In the main window's mode the
        // toolbar's close button hides the form without coming through here, so the values are not
        // saved at that point.
        cerrando_ = true;
        Form_Unload();
    }
    evento->accept();
}
