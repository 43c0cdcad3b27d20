/*
 * Runs the parameter window of the sales and purchase reports: it gathers fields and ticks, checks
 * them and starts the run. The constructor builds the controls; Cargar, which loads once, sets the
 * side, restores saved values and applies the rules of the chosen kind. Data leaves the widgets
 * through Valores as one FormularioVC, is worked on by the run or a field check, and returns
 * through PonValores. The session's gParametroAdicional, V or C, decides the side, the saved
 * values and the templates. Cerrar saves the values, removes the workstation's auxiliary rows and
 * hides the window.
 */
#include "reports/statements/rp_ventas_compras.h"

#include "core/acceso_usuario.h"
#include "core/configuracion.h"
#include "core/empresa.h"
#include "core/errores.h"
#include "core/formato.h"
#include "core/instancia.h"
#include "core/mas_usadas.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"
#include "reports/statements/auxiliar_ctacte.h"
#include "reports/statements/campo_valida_vc.h"
#include "reports/statements/dialogos_ventas_compras.h"
#include "reports/statements/reglas_ventas_compras.h"
#include "ui/framework/cartel_display.h"
#include "ui/framework/estado_formulario.h"
#include "ui/framework/estilo_formulario.h"
#include "ui/framework/pide_fecha.h"
#include "ui/framework/plantillas_formulario.h"
#include "ui/search/consulta.h"
#include "ui/search/def_qconsulta.h"
#include "ui/toolbars/tbarrep.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

bool IgualRpVentasCompras(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The boxes as the runs test them: 1 ticked, 2 grey.
int Valor(const QCheckBox *c) { return ValorCasilla(c); }
void PonValor(QCheckBox *c, int v) { PonValorCasilla(c, v); }

} // namespace

Rp_VentasCompras::Rp_VentasCompras(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Rp_VentasCompras"));
    setWindowTitle(QStringLiteral("Reporte De Ventas / Compras"));
    setProperty("BorderStyle", 1);
    // Dialogs are shown and the program is ended through these two functions, so either can be
    // replaced without touching the handlers. terminaPrograma may also be empty, and is then
    // skipped.
    muestraModal = [](QDialog &d) { return d.exec(); };
    terminaPrograma = [] { QCoreApplication::exit(0); };
    creaControles();
    // Registration comes last, once the controls exist, and the destructor withdraws it first, so
    // the form is complete for as long as it is registered.
    RegistraVentasCompras(this);
}

Rp_VentasCompras::~Rp_VentasCompras()
{
    DesregistraVentasCompras(this);
    // The chooser saves its boxes as it is destroyed, so it goes here, while the form is still
    // whole, rather than later with the members.
    resumido_.reset();
}

// ---- controls ------------------------------------------------------------------

void Rp_VentasCompras::creaControles()
{
    auto nombre = [](QWidget *w, const QString &n) {
        w->setObjectName(n);
        return w;
    };
    auto chk = [&](const QString &texto, const QString &n) {
        auto *c = new QCheckBox(texto, this);
        nombre(c, n);
        return c;
    };

    // Toolbars.
    TBarRep1 = new TBarRep(this);
    nombre(TBarRep1, QStringLiteral("TBarRep1"));
    TBarRep1->LoadDefaultItemsReportes();
    TBarRep1->SetImpresoraCheckable(false);
    connect(TBarRep1, &TBarRep::click, this, &Rp_VentasCompras::TBarRep1_click);

    auto *plantilla = new QFrame(this);
    nombre(plantilla, QStringLiteral("FrmPlantilla"));
    CboPlantilla = new QComboBox(plantilla);
    nombre(CboPlantilla, Plantillas::kSelector);
    CboPlantilla->setEditable(true);
    CboPlantilla->setEditText(Plantillas::kGeneral);
    TbarPlantilla = new QToolButton(plantilla);
    nombre(TbarPlantilla, QStringLiteral("TbarPlantilla"));
    TbarPlantilla->setText(QStringLiteral("  Aplicar Plantilla   "));
    TbarPlantilla->setToolTip(QStringLiteral("Selector de Plantillas"));
    TbarPlantilla->setPopupMode(QToolButton::MenuButtonPopup);
    auto *menu = new QMenu(TbarPlantilla);
    // The key is kept as the action's object name and passed to the handler, apart from the
    // visible text, which may carry a trailing blank as in "Eliminar ".
    for (const auto &[clave, texto] : {std::pair{"Aplicar", "Aplicar"}, {"Grabar", "Grabar"}, {"Eliminar", "Eliminar "}}) {
        QAction *a = menu->addAction(QString::fromLatin1(texto));
        const QString k = QString::fromLatin1(clave);
        a->setObjectName(k);
        connect(a, &QAction::triggered, this, [this, k] { TbarPlantilla_ButtonMenuClick(k); });
    }
    TbarPlantilla->setMenu(menu);
    connect(TbarPlantilla, &QToolButton::clicked, this, &Rp_VentasCompras::TbarPlantilla_ButtonClick);
    auto *capaPlantilla = new QVBoxLayout(plantilla);
    capaPlantilla->setContentsMargins(0, 0, 0, 0);
    capaPlantilla->addWidget(TbarPlantilla);
    capaPlantilla->addWidget(CboPlantilla);

    FrmCargar = new QFrame(this);
    nombre(FrmCargar, QStringLiteral("FrmCargar"));
    CmdCargar = new QPushButton(QStringLiteral("EJECUTAR CONSULTA"), FrmCargar);
    nombre(CmdCargar, QStringLiteral("CmdCargar"));
    QFont negrita = CmdCargar->font();
    negrita.setBold(true);
    CmdCargar->setFont(negrita);
    (new QVBoxLayout(FrmCargar))->addWidget(CmdCargar);
    FrmCargar->hide();
    connect(CmdCargar, &QPushButton::clicked, this, &Rp_VentasCompras::CmdCargar_Click);

    // Parameter fields.
    for (int i = 0; i < CampoVC::Cantidad; ++i) {
        const DefinicionCampoVC &d = DefinicionCampo(i);
        // The fields are created under the window and move into their group when a layout there
        // takes them. The numbered object name lets ArregloDe collect them into txtfields
        // afterwards, so nothing may use txtfields before this loop has ended.
        auto *t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("txtfields_%1").arg(i));
        t->setProperty("dataField", QString::fromLatin1(d.dataField));
        t->setProperty("tag", QString::fromLatin1(d.tag));
        FijaLongitudMaxima(t, d.longitudMaxima);
        t->installEventFilter(this);
    }
    txtfields = ArregloDe(this, QStringLiteral("txtfields"));
    PonTextoControl(txtfields.value(CampoVC::Rango), QStringLiteral("0.01"));
    txtfields.value(CampoVC::SucursalCuenta)->setToolTip(QStringLiteral("Sucursal Cuenta"));
    gTexto().Conecta(txtfields, [this](QWidget *w) { return validaCampo(w); });

    auto *ejercicio = new QGroupBox(this);
    nombre(ejercicio, QStringLiteral("frmEjercicio"));
    auto *capaEjercicio = new QHBoxLayout(ejercicio);
    capaEjercicio->addWidget(nombre(new QLabel(QStringLiteral("Ejercicio"), ejercicio), QStringLiteral("lblTitulo_5")));
    capaEjercicio->addWidget(txtfields.value(CampoVC::Periodo));
    lblDescPeriodo = new QLabel(QStringLiteral("...."), ejercicio);
    nombre(lblDescPeriodo, QStringLiteral("lblDescPeriodo"));
    lblDescPeriodo->setTextFormat(Qt::PlainText);
    capaEjercicio->addWidget(lblDescPeriodo, 1);

    auto *rangos = new QGroupBox(this);
    nombre(rangos, QStringLiteral("frmfecha_0"));
    auto *rejilla = new QGridLayout(rangos);
    struct Fila { const char *etiqueta; int desde, hasta, indiceDesde, indiceHasta; };
    // desde and hasta are places in txtfields. The last two numbers only name the labels and need
    // not follow the same order: the Zona row has fields 11 and 12 with labels lblTitulo_12 and
    // lblTitulo_11.
    const Fila filas[] = {{"Fecha", 1, 2, 0, 1},    {"Cuenta ", 3, 4, 2, 3},   {"Vendedor", 5, 6, 4, 6},
                          {"Cond Vta.", 7, 8, 7, 8}, {"Pcia.", 9, 10, 10, 9}, {"Zona", 11, 12, 12, 11}};
    int r = 0;
    for (const Fila &f : filas) {
        auto *l = new QLabel(QString::fromLatin1(f.etiqueta), rangos);
        nombre(l, QStringLiteral("lblTitulo_%1").arg(f.indiceDesde));
        auto *h = new QLabel(QStringLiteral("Hasta"), rangos);
        nombre(h, QStringLiteral("lblTitulo_%1").arg(f.indiceHasta));
        if (f.desde == CampoVC::VendedorDesde) {
            // aplicaLado finds the two labels by this property when it hides the vendor range on
            // purchases.
            l->setProperty("dataField", QStringLiteral("vendedor_desde"));
            h->setProperty("dataField", QStringLiteral("vendedor_hasta"));
        }
        rejilla->addWidget(l, r, 0);
        rejilla->addWidget(txtfields.value(f.desde), r, 1);
        rejilla->addWidget(h, r, 2);
        rejilla->addWidget(txtfields.value(f.hasta), r, 3);
        if (f.desde == CampoVC::CuentaDesde) rejilla->addWidget(txtfields.value(CampoVC::SucursalCuenta), r, 4);
        ++r;
    }

    auto *opciones = new QGroupBox(this);
    nombre(opciones, QStringLiteral("Frame1"));
    auto *capaOpciones = new QGridLayout(opciones);
    ChkTipo0 = chk(QStringLiteral("Incluir Remitos Sin Facturar"), QStringLiteral("ChkTipo_0"));
    ChkTipo0->setFont(negrita);
    ChkDetalle = chk(QStringLiteral("Ver Detalle del Comprobante"), QStringLiteral("ChkDetalle"));
    ChkImputacion = chk(QStringLiteral("Ver Aplicacion Pagos"), QStringLiteral("ChkImputacion"));
    ChkSaldoCero = chk(QStringLiteral("Ignorar los saldos en un rango de:"), QStringLiteral("ChkSaldoCero"));
    ChkNoMostrarAnuladas = chk(QStringLiteral("No mostrar comprobantes con Importe cero (Anulados, Etc.)"),
                               QStringLiteral("ChkNoMostrarAnuladas"));
    ChkResumenPie = chk(QStringLiteral("Incluir Resumen al pie de Página"), QStringLiteral("ChkResumenPie"));
    chkIncluirNCPE = chk(QStringLiteral("Incluir Notas de Crédito Pendientes"), QStringLiteral("chkIncluirNCPE"));
    chkExcluirNCPEConc = chk(QStringLiteral("Excluir NCPE Conciliadas"), QStringLiteral("chkExcluirNCPEConc"));
    ChkImputacion->hide();
    connect(chkIncluirNCPE, &QCheckBox::clicked, this, &Rp_VentasCompras::chkIncluirNCPE_Click);
    int fila = 0;
    for (QCheckBox *c : {ChkTipo0, ChkDetalle, ChkImputacion}) capaOpciones->addWidget(c, fila++, 0, 1, 2);
    capaOpciones->addWidget(ChkSaldoCero, fila, 0);
    capaOpciones->addWidget(txtfields.value(CampoVC::Rango), fila++, 1);
    for (QCheckBox *c : {ChkNoMostrarAnuladas, ChkResumenPie, chkIncluirNCPE, chkExcluirNCPEConc})
        capaOpciones->addWidget(c, fila++, 0, 1, 2);
    auto *lados = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        OptVC[i] = new QRadioButton(i == 0 ? QStringLiteral("Ventas") : QStringLiteral("Compras"), opciones);
        nombre(OptVC[i], QStringLiteral("OptVC_%1").arg(i));
        OptVC[i]->setFont(negrita);
        lados->addWidget(OptVC[i]);
    }
    // This choice holds when the session's letter is neither V nor C; otherwise aplicaLado checks
    // the button of the side in use.
    OptVC[1]->setChecked(true);
    CmbMoneda = new QComboBox(opciones);
    nombre(CmbMoneda, QStringLiteral("CmbMoneda"));
    CmbMoneda->hide();
    lados->addWidget(CmbMoneda);
    capaOpciones->addLayout(lados, fila, 0, 1, 2);

    Frame3 = new QGroupBox(QStringLiteral("Tipo de Reporte"), this);
    nombre(Frame3, QStringLiteral("Frame3"));
    auto *capaTipo = new QVBoxLayout(Frame3);
    QFont cursiva(QStringLiteral("Times New Roman"));
    cursiva.setItalic(true);
    OptTipo.resize(kOpcionesVC);
    for (int k = 0; k < kOpcionesVC; ++k) {
        auto *o = new QRadioButton(CaptionOpcion(k, false), Frame3);
        nombre(o, QStringLiteral("OptTipo_%1").arg(k));
        o->setProperty("tag", QString::fromLatin1(OpcionReporte(k).tag));
        o->setFont(cursiva);
        o->setChecked(k == 0);   // as designed, before the rules listen
        OptTipo[k] = o;
        // toggled comes from the button that goes off as well as from the one that goes on; acting
        // on the latter alone applies the rules once per change. The connection is made after
        // setChecked because OptTipo_Click reads check boxes, such as chkVendedor, that are
        // created further down.
        connect(o, &QRadioButton::toggled, this, [this, k](bool on) {
            if (on) OptTipo_Click(k);
        });
    }
    cmdCFG_detalledeuda = new QPushButton(QStringLiteral("Configurar"), Frame3);
    nombre(cmdCFG_detalledeuda, QStringLiteral("cmdCFG_detalledeuda"));
    cmdCFG_detalledeuda->setToolTip(QStringLiteral("Le permite configurar los parametros de dias de vencimiento"));
    cmdCFG_detalledeuda->hide();
    connect(cmdCFG_detalledeuda, &QPushButton::clicked, this, &Rp_VentasCompras::cmdCFG_detalledeuda_Click);
    // The display order comes from OrdenOpciones, while OptTipo keeps the kind as its index, so
    // moving a button on screen changes no rule.
    for (int k : OrdenOpciones()) {
        if (k == 13) {
            auto *h = new QHBoxLayout;
            h->addWidget(OptTipo[k]);
            h->addWidget(cmdCFG_detalledeuda);
            capaTipo->addLayout(h);
        } else {
            capaTipo->addWidget(OptTipo[k]);
        }
        if (k == 3) {
            auto *linea = new QFrame(Frame3);
            linea->setObjectName(QStringLiteral("Line1_0"));
            linea->setFrameShape(QFrame::HLine);
            capaTipo->addWidget(linea);
        }
    }
    OptTipo[3]->hide();
    chkVendedor = chk(QStringLiteral("Corte por Vendedor"), QStringLiteral("chkVendedor"));
    ChkCC = chk(QStringLiteral("Por Centro de Costo"), QStringLiteral("ChkCC"));
    ChkCorte = chk(QStringLiteral("Corte por Cuenta"), QStringLiteral("ChkCorte"));
    ChkOrden = chk(QStringLiteral("Orden Alfabetico"), QStringLiteral("ChkOrden"));
    for (QCheckBox *c : {chkVendedor, ChkCC, ChkCorte, ChkOrden}) {
        // chk makes each box a child of the window; under Frame3 they are disabled together with
        // it while a toolbar action is going on.
        c->setParent(Frame3);
        capaTipo->addWidget(c);
    }

    frmUNeg = new QGroupBox(QStringLiteral(" Unidades de Negocio "), this);
    nombre(frmUNeg, QStringLiteral("frmUNeg"));
    LstUneg = new QListWidget(frmUNeg);
    nombre(LstUneg, QStringLiteral("LstUneg"));
    LstUneg->setSelectionMode(QAbstractItemView::MultiSelection);
    cmdTodo = new QPushButton(QStringLiteral("&Seleccionar"), frmUNeg);
    nombre(cmdTodo, QStringLiteral("cmdTodo"));
    cmdNada = new QPushButton(QStringLiteral("Deseleccionar"), frmUNeg);
    nombre(cmdNada, QStringLiteral("cmdNada"));
    connect(cmdTodo, &QPushButton::clicked, this, [this] { MarcarUnidades(true); });
    connect(cmdNada, &QPushButton::clicked, this, [this] { MarcarUnidades(false); });
    auto *capaUneg = new QVBoxLayout(frmUNeg);
    capaUneg->addWidget(LstUneg);
    auto *botonesUneg = new QHBoxLayout;
    botonesUneg->addWidget(cmdTodo);
    botonesUneg->addWidget(cmdNada);
    capaUneg->addLayout(botonesUneg);

    sbStatusBar = new QStatusBar(this);
    nombre(sbStatusBar, QStringLiteral("sbStatusBar"));
    CreaPanelesSesion(sbStatusBar);

    auto *arriba = new QHBoxLayout;
    arriba->addWidget(TBarRep1);
    arriba->addWidget(plantilla);
    arriba->addWidget(FrmCargar);
    arriba->addStretch(1);
    auto *izquierda = new QVBoxLayout;
    izquierda->addWidget(ejercicio);
    izquierda->addWidget(rangos);
    izquierda->addWidget(opciones);
    izquierda->addStretch(1);
    auto *centro = new QHBoxLayout;
    centro->addLayout(izquierda, 3);
    centro->addWidget(Frame3, 2);
    centro->addWidget(frmUNeg, 2);
    auto *capa = new QVBoxLayout(this);
    capa->addLayout(arriba);
    capa->addLayout(centro, 1);
    capa->addWidget(sbStatusBar);
}

// ---- loading -------------------------------------------------------------------

QString Rp_VentasCompras::sufijo() const
{
    // Saved values are kept apart by database and side: Datos with C gives DatosC. The letter is
    // read at each call, so it must already be set when Cargar restores the values.
    return Contexto().gBase().BaseDeDatos + Contexto().sesion.gParametroAdicional;
}

QString Rp_VentasCompras::ClavePlantilla() const
{
    // Any letter but C, blank included, uses the sales templates.
    return IgualRpVentasCompras(Contexto().sesion.gParametroAdicional.trimmed(), QStringLiteral("C")) ? QStringLiteral("rp_compras")
                                                                                       : QStringLiteral("rp_ventas");
}

void Rp_VentasCompras::Cargar()
{
    // Aceptar and the toolbar both call this before a run, so later calls must do nothing; a
    // second load would list the units twice and overwrite what the user typed.
    if (cargado_) return;
    ContextoAplicacion &ctx = Contexto();
    // One running copy of the program at a time: the other one must be closed first.
    if (OtraInstanciaEnCurso()) {
        Cajas().Muestra(QStringLiteral("Ya se encuentra abierta una instancia de este proceso.\r\nCierrela y vuelva a intentarlo"),
                        EstiloCaja::Informacion, QStringLiteral("Aviso al Usuario"));
        // cargado_ is still false here, so nothing of the form has been loaded when the program is
        // told to end.
        if (terminaPrograma) terminaPrograma();
        return;
    }
    cargado_ = true;
    DLL_BaseDatos &base = ctx.gBase();
    // The order of the steps counts. The side letter is set before aplicaLado and sufijo read it,
    // the units are listed before the rules count them, and the saved values are restored before
    // the rules run, so that these act on the restored kind and adjust the restored ticks. The
    // Periodo field is written after the restore and so replaces a saved one.
    const bool completo = EjecutaPasos(
        QStringLiteral("Form Load"),
        {
            [&] {
                // In this mode the form works for sales whatever letter the session held, and
                // shows the button that runs the query and moves on to the page.
                if (!esPara_) return;
                FrmCargar->show();
                ctx.sesion.gParametroAdicional = QStringLiteral("V");
            },
            [&] { MuestraDatosSesion(sbStatusBar, QString()); },
            [&] { AsignaIconoFormulario(this); },
            [&] { TBarRep1->SetItemEnabled(QStringLiteral("CONSULTAR"), false); },
            [&] { gTexto().ClsInicializa(this); },
            [&] {
                txtfields.value(CampoVC::FechaDesde)->setProperty("text", QString());
                txtfields.value(CampoVC::FechaHasta)->setProperty("text", QString());
            },
            [&] {
                const bool monedas = IgualRpVentasCompras(Cfg(QStringLiteral("UsaMultilesMonedas")), QStringLiteral("SI"));
                CmbMoneda->setVisible(monedas);
                CmbMoneda->clear();
                // With the setting off the list stays hidden and empty, and TA_MONEDAS is not
                // read.
                if (!monedas) return;
                Recordset rs;
                if (!base.AbreRecordset(QStringLiteral("SELECT * FROM TA_MONEDAS  with(nolock) ORDER BY CODIGO"), rs))
                    LanzaErrorBase(base);
                for (; !rs.Eof(); rs.MoveNext())
                    CmbMoneda->addItem(DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("Descripcion"))).toString().trimmed().toUpper());
                if (CmbMoneda->count() > 0) CmbMoneda->setCurrentIndex(0);
            },
            [&] { enEjecucion_ = false; },
            [&] { aplicaLado(); },
            [&] {
                DLL_Print &impresion = ctx.gImpresion();
                impresion.Opcion2 = true;
                impresion.Opcion1 = true;
                impresion.Opcion3 = true;
                impresion.Opcion4 = true;
                for (int k : {125, 122, 126, 124}) CrystalReport1.Opciones[k] = true;
            },
            [&] {
                QString v = base.ObtieneValorCampo(QStringLiteral("TA_Usuarios"), ctx.sesion.gUsuarioSistema,
                                                   QStringLiteral("V_ConsultaHistorica"), QStringLiteral("Nombre"), 8)
                                .toString();
                permiteHistorica_ = TextoABooleano(v, true);
            },
            [&] {
                if (permiteHistorica_) return;
                // Without leave to consult history both dates are locked and set to the newest
                // entry's date. MAX returns one row even for an empty table, with a null in it,
                // and then the fields go blank; today's date remains only if the recordset has no
                // row at all.
                QWidget *d = txtfields.value(CampoVC::FechaDesde), *h = txtfields.value(CampoVC::FechaHasta);
                d->setEnabled(false);
                h->setEnabled(false);
                Recordset rs;
                if (!base.AbreRecordset(QStringLiteral("Select MAX(FECHA) AS FECHA FROM MV_ASIENTOS  with(nolock) "), rs))
                    LanzaErrorBase(base);
                QString fecha = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
                if (!rs.vacio()) {
                    const QVariant v = rs.valor(0);
                    fecha = v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
                }
                PonTextoControl(d, fecha);
                PonTextoControl(h, fecha);
            },
            [&] { ControlVersion(); },
            [&] { ChkCC->hide(); },
            [&] {
                // The task's entry in the access log. The session's own row
                // stays the one the program's end closes; this one closes with it.
                const qint64 sesion = ctx.sesion.gIdControlAcceso;
                RegistraIngresoTarea();
                // With session row 40 and a task logged as 41, 41 joins gIdsTareas and 40 is put
                // back. When there was no session row (0), the task's number stays in place.
                if (sesion != 0 && ctx.sesion.gIdControlAcceso != sesion) {
                    ctx.sesion.gIdsTareas << ctx.sesion.gIdControlAcceso;
                    ctx.sesion.gIdControlAcceso = sesion;
                }
            },
            [&] { cargarUnidadesNegocio(); },
            [&] { RecuperaUltimosValoresDB(this, sufijo()); },
            [&] { PonTextoControl(txtfields.value(CampoVC::Periodo), UltimoPeriodoEjercicio()); },
            [&] { ListaPlantillasFormulario(ClavePlantilla().toUpper(), this); },
            [&] {
                // The rules of the report kind the form shows.
                for (int k = 0; k < kOpcionesVC; ++k)
                    if (OptTipo[k]->isChecked()) OptTipo_Click(k);
            },
        });
    if (!completo) AplicarEstiloFormulario(this);
}

void Rp_VentasCompras::aplicaLado()
{
    const QString letra = Contexto().sesion.gParametroAdicional.trimmed();
    const bool ventas = IgualRpVentasCompras(letra, QStringLiteral("V")), compras = IgualRpVentasCompras(letra, QStringLiteral("C"));
    if (!ventas && !compras) {
        // With no side given, the accounts are looked up in MA_CUENTAS and the rest stays as
        // designed, both side buttons included.
        for (QWidget *w : {static_cast<QWidget *>(txtfields.value(CampoVC::CuentaDesde)), txtfields.value(CampoVC::CuentaHasta)})
            w->setProperty("tag", QStringLiteral("MA_CUENTAS"));
        return;
    }
    modoCompras_ = compras;
    OptVC[compras ? 1 : 0]->setChecked(true);
    // The other side's button is hidden, so the user cannot change sides in this window.
    OptVC[compras ? 0 : 1]->hide();
    setWindowTitle(compras ? QStringLiteral("Reportes de Compras") : QStringLiteral("Reportes de Ventas"));
    for (int k : {6, 7, 10, 11, 8, 9}) OptTipo[k]->setText(CaptionOpcion(k, compras));
    OptTipo[12]->setVisible(!compras);
    OptTipo[13]->setVisible(!compras);
    OptTipo[14]->setVisible(!compras);
    OptTipo[15]->setVisible(compras);
    chkVendedor->setVisible(!compras);
    chkIncluirNCPE->setVisible(compras);
    chkExcluirNCPEConc->setVisible(compras);
    if (compras) {
        for (QLabel *l : findChildren<QLabel *>())
            if (IgualRpVentasCompras(l->property("dataField").toString(), QStringLiteral("vendedor_desde")) ||
                IgualRpVentasCompras(l->property("dataField").toString(), QStringLiteral("vendedor_hasta")))
                l->hide();
        txtfields.value(CampoVC::VendedorDesde)->hide();
        txtfields.value(CampoVC::VendedorHasta)->hide();
    }
    const QString tag = compras ? QStringLiteral("vt_PROVEEDORES") : QStringLiteral("vt_clientes");
    txtfields.value(CampoVC::CuentaDesde)->setProperty("tag", tag);
    txtfields.value(CampoVC::CuentaHasta)->setProperty("tag", tag);
    if (compras) {
        for (int k : {5, 3}) {
            OptTipo[k]->setEnabled(false);
            // Qt does not let the checked button of an exclusive group be unchecked, so
            // exclusivity is lifted just long enough to do it. If one of these two was the chosen
            // kind, no kind is left chosen.
            OptTipo[k]->setAutoExclusive(false);
            OptTipo[k]->setChecked(false);
            OptTipo[k]->setAutoExclusive(true);
            OptTipo[k]->hide();
        }
        ChkImputacion->setChecked(false);
        ChkImputacion->setEnabled(false);
    }
}

void Rp_VentasCompras::ControlVersion()
{
    DLL_BaseDatos &base = Contexto().gBase();
    // A missing view shows as an empty column list. The operator is only told; loading goes on.
    if (base.ColumnasTabla(QStringLiteral("CO_CPTES_SALDOS")).isEmpty())
        Cajas().Muestra(QStringLiteral("Atención, su version de la Base de Datos es Distinta a la Version del Proceso, debe "
                                       "Ejecutar el Velnor, opcion Vistas, para Crear la Vista CO_CPTES_SALDOS"),
                        EstiloCaja::Aceptar, Contexto().sesion.gNombrePrograma);
}

void Rp_VentasCompras::cargarUnidadesNegocio()
{
    DLL_BaseDatos &base = Contexto().gBase();
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO with(nolock) ORDER BY CODIGO"), rs))
        LanzaErrorBase(base);
    // Code and description form one text, and Valores passes on that whole text for a selected
    // unit. Rows are added without clearing the list, which relies on Cargar loading only once.
    for (; !rs.Eof(); rs.MoveNext())
        LstUneg->addItem(DLL_Utilidades::FormateaCodigo(rs.valor(QStringLiteral("codigo")).toString(), 4) +
                         QStringLiteral("  - ") +
                         DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("Descripcion"))).toString());
}

// ---- the values ----------------------------------------------------------------

FormularioVC Rp_VentasCompras::Valores() const
{
    FormularioVC f;
    for (int i = 0; i < CampoVC::Cantidad; ++i) f.campo(i) = TextoControl(txtfields.value(i));
    // -1 stands when no button is checked, as can happen after aplicaLado unchecks the chosen one.
    f.opcion = -1;
    for (int k = 0; k < kOpcionesVC; ++k)
        if (OptTipo[k]->isChecked()) f.opcion = k;
    f.optVentas = OptVC[0]->isChecked();
    f.ChkTipo0 = Valor(ChkTipo0);
    f.ChkDetalle = Valor(ChkDetalle);
    f.ChkImputacion = Valor(ChkImputacion);
    f.ChkSaldoCero = Valor(ChkSaldoCero);
    f.ChkNoMostrarAnuladas = Valor(ChkNoMostrarAnuladas);
    f.ChkResumenPie = Valor(ChkResumenPie);
    // The enabled state goes along with the tick because, outside kind 12, the rules can disable
    // this box and leave its tick in place.
    f.ChkResumenPieHabilitado = ChkResumenPie->isEnabled();
    f.chkIncluirNCPE = Valor(chkIncluirNCPE);
    f.chkExcluirNCPEConc = Valor(chkExcluirNCPEConc);
    f.chkVendedor = Valor(chkVendedor);
    f.ChkCC = Valor(ChkCC);
    f.ChkCorte = Valor(ChkCorte);
    f.ChkOrden = Valor(ChkOrden);
    for (int i = 0; i < LstUneg->count(); ++i)
        if (LstUneg->item(i)->isSelected()) f.unidades << LstUneg->item(i)->text();
    f.lblDescPeriodo = lblDescPeriodo->text();
    f.EsPara = esPara_;
    f.ModoCompras = modoCompras_;
    f.EnEjecucion = enEjecucion_;
    return f;
}

void Rp_VentasCompras::PonValores(const FormularioVC &f)
{
    // Only texts that differ are written, which spares the unchanged fields a change signal and
    // the loss of their selection. Ticks and report kind are not brought back: what returns is the
    // fields, the period's description and the running flag.
    for (int i = 0; i < CampoVC::Cantidad; ++i)
        if (TextoControl(txtfields.value(i)) != f.campo(i)) PonTextoControl(txtfields.value(i), f.campo(i));
    lblDescPeriodo->setText(f.lblDescPeriodo);
    enEjecucion_ = f.EnEjecucion;
}

// ---- report kinds and the small handlers ----------------------------------------

void Rp_VentasCompras::OptTipo_Click(int k)
{
    // isHidden is asked instead of isVisible because Cargar can come here before the window is
    // shown, when isVisible is false for every child.
    auto lee = [](const QCheckBox *c) { return EstadoControlVC{c->isEnabled(), !c->isHidden(), Valor(c)}; };
    ControlesTipoVC c;
    c.chkVendedor = lee(chkVendedor);
    c.ChkCC = lee(ChkCC);
    c.ChkOrden = lee(ChkOrden);
    c.ChkCorte = lee(ChkCorte);
    c.ChkDetalle = lee(ChkDetalle);
    c.ChkImputacion = lee(ChkImputacion);
    c.ChkTipo0 = lee(ChkTipo0);
    c.ChkSaldoCero = lee(ChkSaldoCero);
    c.ChkNoMostrarAnuladas = lee(ChkNoMostrarAnuladas);
    c.ChkResumenPie = lee(ChkResumenPie);
    c.chkIncluirNCPE = lee(chkIncluirNCPE);
    c.chkExcluirNCPEConc = lee(chkExcluirNCPEConc);
    // The rules work on the states read above, so each box is read before any is changed. The unit
    // count matters to kinds 6 and 7: with one unit or none, the unit frame stays disabled.
    AplicaReglasTipo(k, modoCompras_, MasUsadas().gUsaCCosto, LstUneg->count(), c);
    const auto pon = [](QCheckBox *w, const EstadoControlVC &e) {
        w->setEnabled(e.habilitado);
        PonValor(w, e.valor);
    };
    pon(chkVendedor, c.chkVendedor);
    pon(ChkCC, c.ChkCC);
    // Of the check boxes only this one has its visibility written here; the rest keep what
    // aplicaLado and the design gave them.
    ChkCC->setVisible(c.ChkCC.visible);
    pon(ChkOrden, c.ChkOrden);
    pon(ChkCorte, c.ChkCorte);
    pon(ChkDetalle, c.ChkDetalle);
    pon(ChkImputacion, c.ChkImputacion);
    pon(ChkTipo0, c.ChkTipo0);
    pon(ChkSaldoCero, c.ChkSaldoCero);
    pon(ChkNoMostrarAnuladas, c.ChkNoMostrarAnuladas);
    pon(ChkResumenPie, c.ChkResumenPie);
    pon(chkIncluirNCPE, c.chkIncluirNCPE);
    pon(chkExcluirNCPEConc, c.chkExcluirNCPEConc);
    frmUNeg->setEnabled(c.frmUNegHabilitado);
    cmdCFG_detalledeuda->setVisible(c.cmdCFGVisible);
    // A hidden range field keeps its text, and Valores reads it like the others.
    for (int i : {CampoVC::CpraVtaDesde, CampoVC::CpraVtaHasta, CampoVC::PciaDesde, CampoVC::PciaHasta, CampoVC::ZonaDesde,
                  CampoVC::ZonaHasta})
        txtfields.value(i)->setVisible(c.rangosVisibles);
}

void Rp_VentasCompras::chkIncluirNCPE_Click()
{
    // The check state is copied rather than a yes or no, so grey passes on as grey. Being tied to
    // clicked, this answers the user and not ticks set by code.
    chkExcluirNCPEConc->setCheckState(chkIncluirNCPE->checkState());
    chkExcluirNCPEConc->setEnabled(chkIncluirNCPE->checkState() != Qt::Unchecked);
}

void Rp_VentasCompras::MarcarUnidades(bool marcar)
{
    const int actual = LstUneg->currentRow();
    for (int i = 0; i < LstUneg->count(); ++i) LstUneg->item(i)->setSelected(marcar);
    // NoUpdate puts the current row back without touching the selection just made; with no current
    // row (-1) there is nothing to put back.
    if (actual >= 0) LstUneg->setCurrentRow(actual, QItemSelectionModel::NoUpdate);
}

// ---- the run -------------------------------------------------------------------

FrmResumidoPorVtaCpra &Rp_VentasCompras::ResumidoPorVtaCpra()
{
    // The chooser is created on first use and owned by resumido_; after a reset the next call
    // builds a new one, which restores the saved boxes again.
    if (!resumido_) resumido_ = std::make_unique<FrmResumidoPorVtaCpra>(this);
    return *resumido_;
}

QString Rp_VentasCompras::eligeResumenes(bool esPara)
{
    FrmResumidoPorVtaCpra &r = ResumidoPorVtaCpra();
    // With esPara no dialog is shown: Aceptar is carried out directly on the boxes as restored,
    // which gives the sections last saved for the user.
    if (esPara) r.CmdAceptar_Click();
    else muestraModal(r);
    // The text is copied out before reset destroys the dialog that holds it.
    const QString resumenes = r.Resumenes;
    resumido_.reset();   // the boxes are saved as it goes
    return resumenes;
}

void Rp_VentasCompras::corre(bool desdeBarra, int destino)
{
    // f is a local that the run changes in place. The repaint callback below holds a reference to
    // it, so the callbacks in e must not be kept beyond the call to AceptarVentasCompras.
    FormularioVC f = Valores();
    EntornoCorridaVC e;
    e.control = &CrystalReport1;
    e.carpetaReportes = Contexto().gImpresion().pPathSistema;
    e.archivoPagina = archivoPagina ? archivoPagina() : QString();
    e.desdeBarra = desdeBarra;
    e.destino = destino;
    e.cartel = &gDisplay();
    e.resumenes = [this](bool esPara) { return eligeResumenes(esPara); };
    // Shows the period's description while the run is still working; repaint draws at once,
    // without waiting for the event loop.
    e.repinta = [this, &f] {
        lblDescPeriodo->setText(f.lblDescPeriodo);
        lblDescPeriodo->repaint();
    };
    e.habilitaMarco = [this] { Frame3->setEnabled(true); };
    ultima_ = AceptarVentasCompras(f, e);
    PonValores(f);
}

void Rp_VentasCompras::Aceptar()
{
    // Loading here lets a caller run a report on a form that has not been loaded yet; the output
    // goes to the screen.
    Cargar();
    corre(false, ControlReporte::DestinoPantalla);
}

bool Rp_VentasCompras::CampoValida(int index)
{
    // The check itself is the free CampoValida, called with :: because the method of the same name
    // hides it. Whatever it leaves in f goes back to the widgets whether or not it refuses the
    // value; on refusal the focus returns to the field.
    FormularioVC f = Valores();
    ::CampoValida(index, f, [this, &f] {
        lblDescPeriodo->setText(f.lblDescPeriodo);
        lblDescPeriodo->repaint();
    });
    PonValores(f);
    if (f.Cancelado)
        if (QWidget *w = txtfields.value(index)) w->setFocus();
    return !f.Cancelado;
}

bool Rp_VentasCompras::validaCampo(QWidget *campo)
{
    const int i = int(txtfields.indexOf(campo));
    if (i < 0) return true;
    if (!CampoValida(i)) return false;
    // Enter in a from-field that keeps the key copies it into its to-field.
    const QString dataField = campo->property("dataField").toString();
    // The to-field is taken as the next place in txtfields, as with 3 and 4 for the account, so
    // the pairs must stay adjacent. A value that failed the check is not copied, since the return
    // above comes first.
    if (dataField.contains(QStringLiteral("_desde"), Qt::CaseInsensitive) && LongitudMaxima(campo) != 0)
        if (auto *hasta = qobject_cast<QLineEdit *>(txtfields.value(i + 1))) {
            hasta->setText(TextoControl(campo));
            hasta->selectAll();
        }
    return true;
}

void Rp_VentasCompras::CmdCargar_Click()
{
    // The run comes first because it receives the same page file that is opened afterwards.
    // Without a navigation or page function the form just hides.
    Aceptar();
    hide();
    if (navegarA && archivoPagina) navegarA(archivoPagina());
}

void Rp_VentasCompras::cmdCFG_detalledeuda_Click()
{
    frmRP_VTA_CFG_dias dias(this);
    muestraModal(dias);
}

void Rp_VentasCompras::TBarRep1_click(const QString &tag)
{
    // A click that arrives while another is being handled, for instance during a dialog opened by
    // the run, is dropped. The flag and Frame3 are put back at the end, whichever branch was
    // taken.
    if (ocupado_) return;
    ocupado_ = true;
    Frame3->setEnabled(false);
    const QString t = tag.toUpper();
    if (t == u"PANTALLA" || t == u"IMPRESORA") {
        DLL_Print &impresion = Contexto().gImpresion();
        impresion.Destino = t == u"PANTALLA" ? DLL_Print::DestinoPantalla : DLL_Print::DestinoImpresora;
        TBarRep1->SetEnabled(false);
        // Valores passes this flag to the run, and PonValores takes back whatever the run leaves
        // in it.
        enEjecucion_ = true;
        Cargar();
        corre(true, t == u"PANTALLA" ? ControlReporte::DestinoPantalla : ControlReporte::DestinoImpresora);
        TBarRep1->SetEnabled(true);
    } else if (t == u"CONSULTAR") {
        ConsultarCampo();
    } else if (t == u"CERRAR") {
        // With esPara_ the window only hides, so the auxiliary rows stay; Cerrar would save the
        // values and remove those rows.
        if (esPara_) hide();
        else Cerrar();
    }
    Frame3->setEnabled(true);
    ocupado_ = false;
}

void Rp_VentasCompras::TbarPlantilla_ButtonClick() { BotonPlantilla(ClavePlantilla(), this); }

void Rp_VentasCompras::TbarPlantilla_ButtonMenuClick(const QString &clave)
{
    MenuPlantilla(clave, ClavePlantilla(), this);
}

// ---- lookups ----------------------------------------------------------------------

void Rp_VentasCompras::ConsultarCampo()
{
    // indiceActual_ is the field that last had the focus, noted by eventFilter, since a click on
    // the toolbar may have taken the focus away. value gives null for an index outside the list.
    QWidget *campo = txtfields.value(indiceActual_);
    if (!campo) return;
    const QString tag = campo->property("tag").toString().trimmed();
    if (tag.isEmpty()) return;
    DLL_Consulta &consulta = gConsulta();
    const auto lista = [&](const QString &columna, const QString &origen, bool recorta) {
        // The column to return is set before the query is shown. An empty answer leaves the field
        // as it was.
        consulta.CampoDevuelto = columna;
        consulta.MuestraConsulta(origen, nullptr);
        QString v = consulta.ValorDevuelto;
        if (recorta) v = v.trimmed();
        if (!v.isEmpty()) PonTextoControl(campo, v);
    };
    EjecutaIgnorandoErrores({[&] {
        if (IgualRpVentasCompras(tag, QStringLiteral("VT_CLIENTES"))) {
            lista(QStringLiteral("CODIGO"), QStringLiteral("VT_CLIENTES"), false);
        } else if (IgualRpVentasCompras(tag, QStringLiteral("MA_CUENTASSUC"))) {
            QString origen = QStringLiteral("SELECT RAZON_SOCIAL, CONTACTO, CODIGO, SUCURSAL  FROM MA_CUENTASSUC ");
            const QString cuenta = TextoControl(txtfields.value(CampoVC::CuentaHasta));
            // The account goes into the SQL as a literal, so its quotes are doubled: A'1 becomes
            // 'A''1'. With no account the branches of all accounts are listed.
            if (!cuenta.isEmpty()) origen += QStringLiteral(" WHERE CODIGO = '") + QString(cuenta).replace(u'\'', QStringLiteral("''")) + u'\'';
            lista(QStringLiteral("SUCURSAL"), origen, false);
        } else if (IgualRpVentasCompras(tag, QStringLiteral("VT_PROVEEDORES"))) {
            lista(QStringLiteral("CODIGO"), QStringLiteral("VT_PROVEEDORES"), false);
        } else if (IgualRpVentasCompras(tag, QStringLiteral("FECHA"))) {
            QString fecha = TextoControl(campo);
            PideFecha(fecha, this);
            if (!fecha.isEmpty()) PonTextoControl(campo, fecha);
        } else if (IgualRpVentasCompras(tag, QStringLiteral("V_TA_VENDEDORES"))) {
            lista(QStringLiteral("IDVENDEDOR"), QStringLiteral("V_TA_VENDEDORES"), true);
        } else if (IgualRpVentasCompras(tag, QStringLiteral("V_ta_cpra_vta"))) {
            lista(QStringLiteral("IDCond_Cpra_Vta"),
                  QStringLiteral("select IDCond_Cpra_Vta, descripcion, CantidadDias, porcrecargo from V_ta_cpra_vta "
                                 "order by porcrecargo desc"),
                  false);
        } else if (IgualRpVentasCompras(tag, QStringLiteral("TA_ESTADOS"))) {
            lista(QStringLiteral("CODIGO"),
                  QStringLiteral("select CODIGO, descripcion from TA_ESTADOS WHERE CODIGO <>'CODI' order by CODIGO "), false);
        } else {
            // Tags without a branch of their own come here, such as the MA_CUENTAS that aplicaLado
            // sets: the tag serves as the table name, and the key that DefinirConsulta hands back
            // goes into the field.
            QString tabla = tag, descripcion, clave, extra;
            DefinirConsulta(tabla, descripcion, clave, extra, true, QString());
            PonTextoControl(campo, clave.trimmed());
        }
    }});
    // As if Enter had been pressed in the field.
    if (validaCampo(campo)) gTexto().ClsKeyDown(Qt::Key_Return);
}

// ---- keys, focus and closing ---------------------------------------------------------

void Rp_VentasCompras::keyPressEvent(QKeyEvent *evento)
{
    TBarRep1->KeyAnalisis(evento);
    QWidget::keyPressEvent(evento);
}

bool Rp_VentasCompras::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn) {
        auto *w = qobject_cast<QWidget *>(objeto);
        const int i = int(txtfields.indexOf(w));
        if (i >= 0) {
            indiceActual_ = i;
            // The item's state is read here before it is updated below. The selection covers the
            // trimmed length, so the blanks that pad the end of a value stay out of it.
            if (TBarRep1->ItemEnabled(QStringLiteral("CONSULTAR")))
                if (auto *t = qobject_cast<QLineEdit *>(w)) t->setSelection(0, int(t->text().trimmed().size()));
            // Only a field with a tag has something to look up; for the others ConsultarCampo
            // would return at once.
            TBarRep1->SetItemEnabled(QStringLiteral("CONSULTAR"), !w->property("tag").toString().trimmed().isEmpty());
        }
    }
    // The focus event is only observed; passing it on lets the field take the focus as usual.
    return QWidget::eventFilter(objeto, evento);
}

void Rp_VentasCompras::Cerrar()
{
    ContextoAplicacion &ctx = Contexto();
    // The values are saved while the widgets still hold them, then the workstation's rows are
    // removed, and the window hides last. Each action is a step of its own, so that trouble in one
    // need not keep the window open.
    EjecutaIgnorandoErrores({
        [&] { GuardaValoresFormulario(this, sufijo()); },
        [&] { BorraAuxiliarCtaCte(ctx.gBase(), ctx.sesion.gIdentidadPuesto.trimmed()); },
        [&] { hide(); },
    });
}

void Rp_VentasCompras::closeEvent(QCloseEvent *evento)
{
    // The window's close box hides the form; the session goes on.
    Cerrar();
    // Cerrar is asked to hide the window first; accepting the event lets Qt finish the close.
    evento->accept();
}
