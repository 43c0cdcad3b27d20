/*
 * Drives the event form: it builds the controls, loads or blanks an entry, checks fields, runs the
 * stopwatch and saves the event with its optional memo, maintenance data and follow-up. Form_Load
 * must run before the form is shown, since it fills the lists and fields and starts the timer.
 * Fields are reached by data field name through Campo, Texto and PonTexto. Checks report through
 * huboError_, which decides whether Enter moves on. Guardar gathers a GrabacionNovedad, hands it
 * to GrabaNovedad, and on success readies the form for another entry.
 */
#include "events/frm_novedades.h"

#include "core/arranque.h"
#include "core/caja_texto.h"
#include "core/errores.h"
#include "core/sentencias.h"
#include "core/sesion.h"
#include "events/carga_novedad.h"
#include "events/grabacion_novedad.h"
#include "events/reglas_novedad.h"
#include "events/validacion_novedad.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"
#include "ui/framework/estilo_formulario.h"
#include "ui/framework/pide_fecha.h"
#include "ui/framework/servicios_ventanas.h"
#include "ui/search/consulta.h"
#include "ui/toolbars/twips.h"
#include "ui/toolbars/utilnet.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The fields: data field, Tag, length limit, enabled as designed.
struct DefinicionCampo {
    const char *dataField;
    const char *tag;
    // Passed to FijaLongitudMaxima for line edits; the 0 of Detalle is not applied, because that
    // row becomes a QPlainTextEdit.
    int longitud;
    bool habilitado;
};
// A row's position is its index in txtfields. creaControles places fields by number and
// PreparaMantenimiento switches ranges such as 10 to 17, so a row inserted in the middle would
// shift those uses; HsActuales is 10 and FhProximoMantenimientoEsp 18.
const DefinicionCampo kCampos[] = {
    {"Fecha", "fecha", 10, true},
    {"Cuenta", "Cuentas", 15, true},
    {"IdTarea", "Tareas", 4, true},
    {"Detalle", "", 0, true},
    {"Hora", "", 10, true},
    {"CodigoEstado", "V_TA_STATUS", 4, true},
    {"Numero", "", 15, false},
    {"FechaNueva", "fecha", 10, true},
    {"ConceptoNuevo", "", 150, true},
    {"HoraNueva", "FMTHORA", 5, true},
    {"HsActuales", "", 15, false},
    {"HsMantenimiento", "", 15, false},
    {"HsSemanales", "", 15, false},
    {"FhProximoMantenimiento", "FECHA", 10, true},
    {"FhUltimoMantenimiento", "FECHA", 10, true},
    {"CodigoMant", "Mantenimiento", 25, true},
    {"HsMantenimientoEsp", "", 15, true},
    {"FhUltimoMantenimientoEsp", "FECHA", 10, true},
    {"FhProximoMantenimientoEsp", "FECHA", 10, true},
};
// Index of the Detalle row above, the one field built as a multi-line box; it must follow that row
// if the table changes.
constexpr int kDetalle = 3;

const QString kTituloAtencion = QStringLiteral("Atención");

// The date the calendar picked last in this run; the next pick starts there.
QString &fechaElegida()
{
    static QString fecha;
    return fecha;
}

// Ignores case and trims a but not b, so the literal must have no outer spaces: " fecha " matches
// u"FECHA".
bool es(const QString &a, const char16_t *b) { return a.trimmed().compare(QStringView(b), Qt::CaseInsensitive) == 0; }

QLabel *encabezado(const QString &texto, QWidget *padre)
{
    auto *l = new QLabel(texto, padre);
    l->setStyleSheet(QStringLiteral("QLabel { background: #1f4e9c; color: white; font-weight: bold; }"));
    return l;
}

QLabel *descripcion(const QString &nombre, QWidget *padre)
{
    auto *l = new QLabel(kSinDescripcion, padre);
    l->setObjectName(nombre);
    l->setFrameShape(QFrame::Box);
    l->setStyleSheet(QStringLiteral("QLabel { background: white; }"));
    return l;
}

int px(double twips) { return Twips::TwipsAPixeles(twips); }

// The detail as the suite's text boxes keep it: each line break a carriage
// return and a line feed (the edit box gives bare line feeds), so that the
// suite's other screens show the lines as typed.
QString conSaltosDeLinea(QString t)
{
    // Existing pairs are first reduced to single line feeds so that they are not doubled:
    // "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc". Replacing line feeds alone would turn
    // the first break into "\r\r\n".
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
}

// A toolbar of the form: its buttons by key, caption and tooltip.
struct BotonBarra {
    const char *clave, *caption, *ayuda;
};
// The keys given here come back through BarraBase::click, so they must match the names the click
// handlers compare.
UtilNet *barra(const QString &nombre, bool horizontal, std::initializer_list<BotonBarra> botones, QWidget *padre)
{
    auto *b = new UtilNet(padre);
    b->setObjectName(nombre);
    b->SetModoHorizontal(horizontal);
    b->ClearItems();
    for (const BotonBarra &x : botones)
        b->AddItem(QString::fromLatin1(x.clave), QString::fromLatin1(x.caption), QString::fromLatin1(x.ayuda));
    if (horizontal) b->setFixedHeight(px(600));
    else b->setFixedWidth(px(1020));
    return b;
}

} // namespace

// ---- construction -----------------------------------------------------------

FrmNovedades::FrmNovedades(QWidget *parent) : QDialog(parent), crono_([this] { return ahora().time(); })
{
    // The stopwatch was given a function that calls ahora() at each reading, so a Reloj set after
    // construction also governs its times.
    setObjectName(QStringLiteral("FrmNovedades"));
    setWindowTitle(kCaptionNovedades);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // The controls must exist first: conectaTeclas looks fields up by data field and installs
    // filters on the children present at that moment.
    creaControles();
    conectaTeclas();
}

FrmNovedades::~FrmNovedades() = default;

QDateTime FrmNovedades::ahora() const { return Reloj ? Reloj() : QDateTime::currentDateTime(); }

// Makes the fields first, in table order, and places them later by index, so index and position
// differ: Hora is field 4 but stands beside Fecha, field 0.
void FrmNovedades::creaControles()
{
    txtfields.resize(int(std::size(kCampos)), nullptr);
    for (int i = 0; i < int(std::size(kCampos)); ++i) {
        const DefinicionCampo &d = kCampos[i];
        QWidget *w;
        if (i == kDetalle) {
            detalle_ = new QPlainTextEdit(this);
            // Long lines wrap at the box's edge; the vertical bar scrolls.
            detalle_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            detalle_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            w = detalle_;
        } else {
            auto *le = new QLineEdit(this);
            FijaLongitudMaxima(le, d.longitud);
            w = le;
        }
        w->setObjectName(QStringLiteral("txtfields_%1").arg(i));
        w->setProperty("dataField", QString::fromLatin1(d.dataField));
        w->setProperty("tag", QString::fromLatin1(d.tag));
        w->setEnabled(d.habilitado);
        txtfields[i] = w;
    }
    auto *capa = new QHBoxLayout(this);
    capa->setContentsMargins(4, 4, 4, 4);

    // Left: general data, detail (with the maintenance section), follow-up.
    auto *izquierda = new QVBoxLayout;
    capa->addLayout(izquierda, 1);
    izquierda->addWidget(encabezado(QStringLiteral("  Datos Generales"), this));
    auto *datos = new QGridLayout;
    izquierda->addLayout(datos);
    LblCuenta = descripcion(QStringLiteral("LblCuenta"), this);
    lblTarea = descripcion(QStringLiteral("lblTarea"), this);
    datos->addWidget(new QLabel(QStringLiteral("Fecha:"), this), 0, 0);
    datos->addWidget(txtfields[0], 0, 1);
    datos->addWidget(new QLabel(QStringLiteral("Hora:"), this), 0, 2);
    datos->addWidget(txtfields[4], 0, 3);
    datos->addWidget(new QLabel(QStringLiteral("Numero:"), this), 0, 4);
    datos->addWidget(txtfields[6], 0, 5);
    datos->addWidget(new QLabel(QStringLiteral("Cuenta:"), this), 1, 0);
    datos->addWidget(txtfields[1], 1, 1);
    datos->addWidget(LblCuenta, 1, 2, 1, 4);
    datos->addWidget(new QLabel(QStringLiteral("Novedad:"), this), 2, 0);
    datos->addWidget(txtfields[2], 2, 1);
    datos->addWidget(lblTarea, 2, 2, 1, 4);
    lblGrabada = new QLabel(this);
    lblGrabada->setObjectName(QStringLiteral("lblGrabada"));
    datos->addWidget(lblGrabada, 3, 0, 1, 6);

    izquierda->addWidget(encabezado(QStringLiteral("  Detalle"), this));
    detalle_->setFixedHeight(px(2640));
    izquierda->addWidget(detalle_);
    FraMantenimiento = new QWidget(this);
    FraMantenimiento->setObjectName(QStringLiteral("FraMantenimiento"));
    auto *mant = new QGridLayout(FraMantenimiento);
    mant->setContentsMargins(0, 0, 0, 0);
    CmdCalcularVisita = new QPushButton(QStringLiteral("Calcular Vst"), FraMantenimiento);
    CmdCalcularVisita->setObjectName(QStringLiteral("CmdCalcularVisita"));
    CmdCalcularVisita->setToolTip(QStringLiteral("Calcula la Fecha estimada para el proximo mantenimiento"));
    CmdCalcularVisita->setAutoDefault(false);
    mant->addWidget(new QLabel(QStringLiteral("Mantenimiento de equipo"), FraMantenimiento), 0, 0);
    mant->addWidget(new QLabel(QStringLiteral("Ultima Visita"), FraMantenimiento), 0, 1);
    mant->addWidget(new QLabel(QStringLiteral("Hs.Actuales"), FraMantenimiento), 0, 2);
    mant->addWidget(new QLabel(QStringLiteral("Hs.Mant"), FraMantenimiento), 0, 3);
    mant->addWidget(new QLabel(QStringLiteral("Hs. Sem"), FraMantenimiento), 0, 4);
    mant->addWidget(CmdCalcularVisita, 0, 5);
    // These fields were created as children of the form; adding them to this layout makes
    // FraMantenimiento their parent, so they are shown and hidden along with it.
    mant->addWidget(txtfields[15], 1, 0);
    mant->addWidget(txtfields[14], 1, 1);
    mant->addWidget(txtfields[10], 1, 2);
    mant->addWidget(txtfields[11], 1, 3);
    mant->addWidget(txtfields[12], 1, 4);
    mant->addWidget(txtfields[13], 1, 5);
    txtfields[10]->setToolTip(QStringLiteral("Hs.Actuales"));
    txtfields[11]->setToolTip(QStringLiteral("Hs. para Mantenimiento"));
    txtfields[12]->setToolTip(QStringLiteral("Hs. Semanales"));
    txtfields[16]->setToolTip(QStringLiteral("Hs. para Mantenimiento"));
    auto *banda = new QLabel(QStringLiteral("Tipo de Mantenimiento completo"), FraMantenimiento);
    banda->setStyleSheet(QStringLiteral("QLabel { background: #ffffc0; }"));
    mant->addWidget(banda, 2, 0);
    mant->addWidget(txtfields[17], 2, 1);
    mant->addWidget(txtfields[16], 2, 3);
    mant->addWidget(txtfields[18], 2, 5);
    izquierda->addWidget(FraMantenimiento);

    auto *agenda = new QGridLayout;
    izquierda->addLayout(agenda);
    agenda->addWidget(new QLabel(QStringLiteral("Agendar:"), this), 0, 0);
    txtfields[8]->setStyleSheet(QStringLiteral("QLineEdit { background: #ffffc0; }"));
    agenda->addWidget(txtfields[8], 0, 1);
    agenda->addWidget(new QLabel(QStringLiteral("Fecha y hora:"), this), 0, 2);
    agenda->addWidget(txtfields[7], 0, 3);
    agenda->addWidget(txtfields[9], 0, 4);
    auto *nota = new QLabel(QStringLiteral(" Completando el Campo Agendar, Fecha y hora, se agrega en su agenda y genera "
                                           "una nueva entrada en novedades"),
                            this);
    nota->setWordWrap(true);
    agenda->addWidget(nota, 1, 0, 1, 5);
    izquierda->addStretch();

    // Middle: priority, status, assignee, attachments, stopwatch.
    auto *medio = new QVBoxLayout;
    capa->addLayout(medio);
    medio->addWidget(encabezado(QStringLiteral("  Prioridad"), this));
    optPri1 = new QRadioButton(QStringLiteral("Alta"), this);
    optPri2 = new QRadioButton(QStringLiteral("Intermedia"), this);
    optPri3 = new QRadioButton(QStringLiteral("Baja"), this);
    optPri4 = new QRadioButton(QStringLiteral("Finalizado"), this);
    auto *grupo = new QButtonGroup(this);
    auto *prioridades = new QHBoxLayout;
    int n = 0;
    for (QRadioButton *o : {optPri1, optPri2, optPri3, optPri4}) {
        o->setObjectName(QStringLiteral("optPri%1").arg(++n));
        grupo->addButton(o);
        prioridades->addWidget(o);
    }
    // The fourth option stays in the group but out of the operator's reach: CargarNovedad checks
    // it for a stored priority outside 1 to 3, and picking a visible option unchecks it.
    optPri4->setVisible(false);
    optPri2->setChecked(true);
    medio->addLayout(prioridades);
    medio->addWidget(encabezado(QStringLiteral(" ESTADO"), this));
    auto *estado = new QHBoxLayout;
    lblEstado = descripcion(QStringLiteral("lblEstado"), this);
    estado->addWidget(txtfields[5]);
    estado->addWidget(lblEstado, 1);
    medio->addLayout(estado);
    MSFlexGrid1 = new QTableWidget(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setColumnCount(1);
    MSFlexGrid1->horizontalHeader()->setVisible(false);
    MSFlexGrid1->horizontalHeader()->setStretchLastSection(true);
    MSFlexGrid1->verticalHeader()->setVisible(false);
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1->setFixedHeight(px(1800));
    medio->addWidget(MSFlexGrid1);
    medio->addWidget(encabezado(QStringLiteral("  Asignado a:"), this));
    cboUsuarios = new QComboBox(this);
    cboUsuarios->setObjectName(QStringLiteral("cboUsuarios"));
    cboUsuarios->setEditable(false);
    medio->addWidget(cboUsuarios);
    medio->addWidget(encabezado(QStringLiteral("  Adjuntos"), this));
    TbarAdj = barra(QStringLiteral("TbarAdj"), true,
                    {{"Adjuntar", "Adjuntar", "Adjuntar"}, {"VerAdjunto", "Ver", "Ver Datos Adjuntos"}}, this);
    medio->addWidget(TbarAdj);
    medio->addWidget(encabezado(QStringLiteral("  Timer"), this));
    TbarTimer = barra(QStringLiteral("TbarTimer"), true,
                      {{"Play", "Play", "Iniciar"}, {"Stop", "Stop", "Terminar"}, {"Pausa", "Pausa", "Pausa"}}, this);
    medio->addWidget(TbarTimer);
    auto *tiempos = new QGridLayout;
    lblInicio = new QLabel(Cronometro::kCero, this);
    lblFin = new QLabel(Cronometro::kCero, this);
    lblTimer = new QLabel(Cronometro::kCero, this);
    lblInicio->setObjectName(QStringLiteral("lblInicio"));
    lblFin->setObjectName(QStringLiteral("lblFin"));
    lblTimer->setObjectName(QStringLiteral("lblTimer"));
    lblTimer->setAlignment(Qt::AlignCenter);
    lblTimer->setStyleSheet(QStringLiteral("QLabel { background: #404040; color: #00ff00; font-weight: bold; }"));
    tiempos->addWidget(new QLabel(QStringLiteral("Inicio:"), this), 0, 0);
    tiempos->addWidget(lblInicio, 0, 1);
    tiempos->addWidget(new QLabel(QStringLiteral("Finalización:"), this), 1, 0);
    tiempos->addWidget(lblFin, 1, 1);
    tiempos->addWidget(lblTimer, 2, 0, 1, 2);
    medio->addLayout(tiempos);
    medio->addStretch();

    // Right: the form toolbar.
    TBar = barra(QStringLiteral("TBar"), false,
                 {{"Consultar", "Consultar", "[F5] Consultar"}, {"Guardar", "Guardar", "[F2] Guardar"},
                  {"Salir", "Salir", "[Esc] Salir"}},
                 this);
    capa->addWidget(TBar);

    Timer1 = new QTimer(this);
    // Cronometro::Tick counts a tick as one second, so another interval would make the elapsed
    // time run fast or slow. Form_Load starts the timer.
    Timer1->setInterval(1000);

    connect(TBar, &BarraBase::click, this, &FrmNovedades::TBar_ButtonClick);
    connect(TbarTimer, &BarraBase::click, this, &FrmNovedades::TbarTimer_ButtonClick);
    // The events keep no attachments: the buttons say so instead of doing
    // nothing.
    connect(TbarAdj, &BarraBase::click, this, [] {
        Cajas().Muestra(QStringLiteral("Las novedades no llevan archivos adjuntos: se graban sin adjunto."),
                        EstiloCaja::Informacion + EstiloCaja::Aceptar, QStringLiteral("Aviso al operador"));
    });
    connect(Timer1, &QTimer::timeout, this, &FrmNovedades::Timer1_Timer);
    connect(MSFlexGrid1, &QTableWidget::cellClicked, this, [this] { MSFlexGrid1_Click(); });
    connect(CmdCalcularVisita, &QPushButton::clicked, this, &FrmNovedades::CmdCalcularVisita_Click);

    setFixedSize(px(10560), px(6015));
    muestraCronometro();
}

// Runs on each text change of Cuenta, IdTarea and CodigoEstado, including those made by PonTexto.
// It uses the same check as ValidarCampo but applies just the label and, for an account, the
// window title; a refusal, a corrected text or client alerts are left for Enter.
void FrmNovedades::nombreSigueCodigo(QWidget *campo)
{
    // Only the name beside the code, without a message: the check of Enter
    // says what is wrong.
    const QString dataField = campo->property("dataField").toString();
    EntornoValidacion entorno;
    entorno.cuenta = Texto(QStringLiteral("Cuenta"));
    ResultadoCampo r;
    if (!EjecutaIgnorandoErrores({[&] { r = ValidaCampoNovedad(dataField, TextoControl(campo), entorno); }})) return;
    QLabel *etiqueta = es(dataField, u"Cuenta") ? LblCuenta : es(dataField, u"IdTarea") ? lblTarea : lblEstado;
    // A code without a description gets the placeholder, so the previous code's name does not stay
    // beside the new one.
    etiqueta->setText(r.etiqueta.value_or(kSinDescripcion));
    if (es(dataField, u"Cuenta") && r.caption) setWindowTitle(*r.caption);
}

void FrmNovedades::conectaTeclas()
{
    // The names beside the account, task and status follow their codes
    // as they change, typed or set.
    for (const char16_t *dataField : {u"Cuenta", u"IdTarea", u"CodigoEstado"}) {
        auto *campo = qobject_cast<QLineEdit *>(Campo(QString::fromUtf16(dataField)));
        if (campo) connect(campo, &QLineEdit::textChanged, this, [this, campo] { nombreSigueCodigo(campo); });
    }
    // Enter checks the field and moves on; the typing rules of the Tags.
    // The detail takes any text, line breaks included.
    ArregloControles conTeclas = txtfields;
    // The slot is emptied rather than removed, so the other fields keep their index in the copy.
    conTeclas[kDetalle] = nullptr;
    // The result tells the key handler whether Enter may leave the field. ValidarCampo clears
    // huboError_ at its start, so the value read here belongs to this check.
    gTexto().Conecta(conTeclas, [this](QWidget *w) {
        ValidarCampo(w);
        return !huboError_;
    });
    // The form sees every key before its controls: installed after the
    // fields' own handlers, so it runs first, and a key it takes goes no
    // further.
    installEventFilter(this);
    // Covers the children that exist now; a widget added later would get its keys before the form
    // sees them.
    for (QWidget *w : findChildren<QWidget *>()) w->installEventFilter(this);
}

// ---- start-up and reset -------------------------------------------------------

void FrmNovedades::Form_Load()
{
    // Without a connection the form tries to open one before it reads any list. If that ends in
    // FinPrograma, the application is told to quit with its code and the rest of the loading is
    // skipped, the timer included.
    if (!Contexto().gBase().Conectado()) {
        ServiciosArranque servicios = ServiciosDeVentanas();
        QString oracle;
        try {
            VerificaConexion(servicios, false, QString(), oracle, 3);
        } catch (const FinPrograma &fin) {
            QCoreApplication::exit(fin.codigo());
            return;
        }
    }
    // The order matters: Limpiar selects entry 0 of the user list, so the list must be filled
    // before it, and CargarNovedad must follow Limpiar or its values would be wiped. The stored
    // assignee is also looked up in that list.
    CargarUsuarios();
    Limpiar();
    CargarEstados();
    // "0" stands for a new entry. Another value is tried as a stored ID; a blank or non-numeric
    // one, or one without a row, leaves the form as Limpiar set it.
    if (id.trimmed().compare(QStringLiteral("0"), Qt::CaseInsensitive) != 0) CargarNovedad();
    // Follows the load because CargarNovedad may have set CodigoMant, which decides whether the
    // maintenance section is shown.
    PreparaMantenimiento();
    AplicarEstiloFormulario(this);
    // Measured once the maintenance section has been shown or hidden, since a layout's size hints
    // leave out hidden widgets.
    ajustaTamano();
    Timer1->start();
}

void FrmNovedades::ajustaTamano()
{
    // Each short field shows a whole date or code in the form's font, and
    // the form grows past its designed size where its sections need more
    // room than that, so that no section lies on another.
    for (QWidget *w : std::as_const(txtfields))
        if (auto *le = qobject_cast<QLineEdit *>(w))
            le->setMinimumWidth(le->fontMetrics().horizontalAdvance(QString(qMin(LongitudMaxima(le), 10), u'0')) + 12);
    // expandedTo takes the larger value in each dimension: a design size of 704 by 401 against
    // hints of 760 by 380 would give 760 by 401.
    setFixedSize(QSize(px(10560), px(6015)).expandedTo(QSize(sizeHint().width(), minimumSizeHint().height())));
}

// Brings the form back to a blank entry, at start-up and after a save. The members id and
// CodigoMant are not reset here: Guardar sets id itself and relies on CodigoMant surviving to
// prepare the next entry of the same equipment.
void FrmNovedades::Limpiar()
{
    EjecutaIgnorandoErrores({
        [&] { gTexto().ClsInicializa(this); },
        [&] {
            crono_.Reinicia();
            muestraCronometro();
        },
        [&] {
            setWindowTitle(kCaptionNovedades);
            // Entry 0 is the blank one that CargarUsuarios adds first: nobody assigned, hence no
            // memo.
            cboUsuarios->setCurrentIndex(0);
            LblCuenta->setText(kSinDescripcion);
            lblTarea->setText(kSinDescripcion);
            lblEstado->setText(kSinDescripcion);
        },
        [&] {
            const QDateTime t = ahora();
            PonTexto(QStringLiteral("Fecha"), t.toString(QStringLiteral("dd/MM/yyyy")));
            PonTexto(QStringLiteral("Hora"), t.toString(QStringLiteral("HH:mm:ss")));
        },
        [&] { Campo(QStringLiteral("Fecha"))->setFocus(); },
        [&] { PonTexto(QStringLiteral("Numero"), UltimoEvento()); },
        [&] {
            if (ObligatorioMantenimiento) Campo(QStringLiteral("FhUltimoMantenimiento"))->setEnabled(true);
        },
    });
}

QString FrmNovedades::UltimoEvento()
{
    // The leading :: picks the free function; the bare name would find this member, which takes no
    // argument.
    return QString::number(::UltimoEvento(Contexto().sesion.gUNegocio));
}

// The blank entry goes in before the names are read, so index 0 exists even when there are no
// names. An assignee is known by the text of the entry: armaGrabacion stores it in para and
// CargarNovedad searches for it.
void FrmNovedades::CargarUsuarios()
{
    QStringList usuarios;
    EjecutaPasos(QString(), {
        [&] {
            cboUsuarios->clear();
            cboUsuarios->addItem(QString());
        },
        [&] { usuarios = UsuariosAsignables(); },
        [&] { cboUsuarios->addItems(usuarios); },
    });
}

void FrmNovedades::CargarEstados()
{
    QVector<EstadoNovedad> estados;
    EjecutaIgnorandoErrores({
        [&] {
            MSFlexGrid1->clearContents();
            MSFlexGrid1->setRowCount(0);
        },
        [&] { estados = EstadosNovedad(); },
        [&] {
            QFont negrita = MSFlexGrid1->font();
            negrita.setBold(true);
            // The rows must exist before setItem, which ignores an item for a row the table does
            // not have. The table takes ownership of the items.
            MSFlexGrid1->setRowCount(int(estados.size()));
            for (int i = 0; i < estados.size(); ++i) {
                // MSFlexGrid1_Click splits this text back into code and description with
                // PartesFilaEstado, so the two functions must agree on its form.
                auto *celda = new QTableWidgetItem(TextoFilaEstado(estados[i]));
                celda->setBackground(estados[i].color);
                celda->setForeground(Qt::black);
                celda->setFont(negrita);
                MSFlexGrid1->setItem(i, 0, celda);
            }
        },
    });
}

// Writes eight fields and leaves out the record's account, which PreparaMantenimiento adds by
// itself and CargarNovedad does not.
void FrmNovedades::muestraMantenimiento(const RegistroMantenimiento &r)
{
    PonTexto(QStringLiteral("HsActuales"), r.hsActuales);
    PonTexto(QStringLiteral("HsMantenimiento"), r.hsMantenimiento);
    PonTexto(QStringLiteral("HsSemanales"), r.hsSemanales);
    PonTexto(QStringLiteral("FhProximoMantenimiento"), r.fhProximo);
    PonTexto(QStringLiteral("FhUltimoMantenimiento"), r.fhUltimo);
    PonTexto(QStringLiteral("HsMantenimientoEsp"), r.hsMantenimientoEsp);
    PonTexto(QStringLiteral("FhProximoMantenimientoEsp"), r.fhProximoEsp);
    PonTexto(QStringLiteral("FhUltimoMantenimientoEsp"), r.fhUltimoEsp);
}

// Shows the maintenance section when it is required or a code is known, and shortens the detail
// box to make room for it; otherwise it restores the taller box and hides the section. Form_Load
// runs it after the load, and Guardar after a save under the same condition.
void FrmNovedades::PreparaMantenimiento()
{
    if (ObligatorioMantenimiento || !CodigoMant.trimmed().isEmpty()) {
        detalle_->setFixedHeight(px(1800));
        FraMantenimiento->setVisible(true);
        // Opens fields 10 to 17 for typing; field 18, FhProximoMantenimientoEsp, starts enabled in
        // kCampos and needs no change.
        for (int i = 10; i <= 17; ++i) txtfields[i]->setEnabled(true);
        auto texto = [](const QVariant &v) { return DLL_Utilidades::ValorNoNulo(v).toString(); };
        // The members go in first as a fallback, with what was set before or by the last save; the
        // record read below replaces them when there is one.
        PonTexto(QStringLiteral("HsActuales"), texto(HsActuales));
        PonTexto(QStringLiteral("HsMantenimiento"), texto(HsMantenimiento));
        PonTexto(QStringLiteral("HsSemanales"), texto(HsSemanales));
        PonTexto(QStringLiteral("FhProximoMantenimiento"), texto(FhProximoMantenimiento));
        PonTexto(QStringLiteral("FhUltimoMantenimiento"), texto(FhUltimoMantenimiento));
        PonTexto(QStringLiteral("CodigoMant"), CodigoMant);
        std::optional<RegistroMantenimiento> r;
        EjecutaPasos(QString(), {[&] { r = LeeMantenimiento(CodigoMant); }});
        if (r) {
            muestraMantenimiento(*r);
            PonTexto(QStringLiteral("Cuenta"), r->cuenta);
        }
    } else {
        detalle_->setFixedHeight(px(2640));
        FraMantenimiento->setVisible(false);
        for (int i = 10; i <= 14; ++i) txtfields[i]->setEnabled(false);
    }
}

// ---- fields -------------------------------------------------------------------

QWidget *FrmNovedades::Campo(const QString &dataField) const
{
    // value() gives a null pointer when the index is outside the list, so a caller that uses the
    // control directly needs a name that is in kCampos.
    return txtfields.value(gTexto().ClsID(dataField, txtfields));
}

QString FrmNovedades::Texto(const QString &dataField) const { return TextoControl(Campo(dataField)); }

void FrmNovedades::PonTexto(const QString &dataField, const QString &texto) { PonTextoControl(Campo(dataField), texto); }

// Marks the refusal, shows the message, then puts the focus back on the field; the focus comes
// last because the message box takes it while open. Callers still have to return by themselves.
void FrmNovedades::rechaza(QWidget *campo, const QString &mensaje)
{
    huboError_ = true;
    EjecutaIgnorandoErrores({
        [&] { Cajas().Muestra(mensaje, EstiloCaja::Critico + EstiloCaja::Aceptar, kTituloAtencion); },
        [&] { campo->setFocus(); },
    });
}

// Checks one field with ValidaCampoNovedad and applies the parts of the answer that are present:
// description, corrected text, title, maintenance code and alerts. The outcome stays in
// huboError_, false at the start and true after a refusal or a failed check, for the Enter handler
// and TeclaEnter to read.
void FrmNovedades::ValidarCampo(QWidget *campo)
{
    huboError_ = false;
    if (!campo) return;
    const QString dataField = campo->property("dataField").toString();
    EntornoValidacion entorno;
    entorno.cuenta = Texto(QStringLiteral("Cuenta"));
    entorno.codigoMant = Texto(QStringLiteral("CodigoMant"));
    entorno.obligatorioMantenimiento = ObligatorioMantenimiento;
    ResultadoCampo r;
    if (!EjecutaPasos(QStringLiteral("ValidarCampo"),
                      {[&] { r = ValidaCampoNovedad(dataField, TextoControl(campo), entorno); }})) {
        // The check itself failed: the field is not taken.
        huboError_ = true;
        return;
    }
    if (r.etiqueta) {
        QLabel *etiqueta = es(dataField, u"Cuenta")    ? LblCuenta
                           : es(dataField, u"IdTarea") ? lblTarea
                                                       : lblEstado;
        etiqueta->setText(*r.etiqueta);
    }
    // Applied even when the field is then refused, as acepta is tested last; that also gives
    // rechaza the final word on the focus.
    if (r.texto) PonTextoControl(campo, *r.texto);
    if (r.caption) setWindowTitle(*r.caption);
    if (r.codigoMant) PonTexto(QStringLiteral("CodigoMant"), *r.codigoMant);
    if (r.alertasDe) MostrarAlertasCliente(*r.alertasDe);
    if (!r.acepta) rechaza(campo, r.mensaje);
}

// Does in code what Enter does by hand: checks, then lets ClsKeyDown act on Return if the field
// was accepted. Consultar uses it after a lookup, CargarNovedad after filling a coded field.
void FrmNovedades::TeclaEnter(QWidget *campo)
{
    ValidarCampo(campo);
    if (!huboError_) gTexto().ClsKeyDown(Qt::Key_Return);
}

void FrmNovedades::MostrarAlertasCliente(const QString &cuenta)
{
    QString alertas;
    if (!EjecutaPasos(QStringLiteral("MostrarAlertasCliente"), {[&] { alertas = AlertasCliente(cuenta); }})) return;
    if (!alertas.trimmed().isEmpty())
        Cajas().Muestra(alertas, EstiloCaja::Informacion + EstiloCaja::Aceptar, QStringLiteral("Aviso"));
}

// Opens the lookup that fits the tag of the field focused last. eventFilter sets campoActual_ for
// entries of txtfields alone, so a click on the toolbar does not lose the field. Without a field
// or a tag it returns and checks nothing.
void FrmNovedades::Consultar()
{
    QWidget *campo = campoActual_;
    if (!campo) return;
    const QString tag = campo->property("tag").toString().trimmed();
    if (tag.isEmpty()) return;
    EjecutaPasos(QStringLiteral("Consultar"), {[&] {
        DLL_Consulta &consulta = gConsulta();
        if (es(tag, u"FECHA")) {
            // PideFecha works on the shared string, so the pick starts from the last date chosen
            // in this run and not from the text in the field.
            PideFecha(fechaElegida(), this);
            PonTextoControl(campo, fechaElegida());
        } else if (es(tag, u"Cuentas")) {
            consulta.CampoDevuelto = QStringLiteral("CODIGO");
            consulta.MuestraConsulta(QStringLiteral("MA_CUENTAS"), nullptr, {}, {},
                                     QStringLiteral(" TIPOVISTA ='CL' OR TIPOVISTA = 'PR'"), {}, 0, {});
            PonTextoControl(campo, consulta.ValorDevuelto);
        } else if (es(tag, u"Tareas")) {
            consulta.CampoDevuelto = QStringLiteral("IDTAREA");
            consulta.MuestraConsulta(QStringLiteral("V_TA_TAREAS"), nullptr, {}, {},
                                     QStringLiteral(" CHARINDEX('N',HABILITARPARA) > 0"), {}, 0, {});
            PonTextoControl(campo, consulta.ValorDevuelto.trimmed());
        } else if (es(tag, u"mantenimiento")) {
            const QString cuenta = Texto(QStringLiteral("Cuenta")).trimmed();
            QString sql = QStringLiteral("select descripcion,  codigo, matricula, serie, modelo from  v_ma_mantenimientos");
            // With an account typed in, the list narrows to its equipment; the account travels as
            // the parameter for the ? and not inside the SQL text.
            if (!cuenta.isEmpty()) {
                sql += QStringLiteral(" where cuenta = ?");
                consulta.Parametros = {cuenta};
            }
            sql += QStringLiteral(" order by descripcion");
            consulta.CampoDevuelto = QStringLiteral("Codigo");
            consulta.MuestraConsulta(sql, nullptr, {}, {}, {}, {}, 0, {});
            PonTextoControl(campo, consulta.ValorDevuelto.trimmed());
        }
    }});
    // Every lookup ends as if the operator had pressed Enter in the field.
    TeclaEnter(campo);
}

// ---- toolbar, keys and focus ----------------------------------------------------

void FrmNovedades::TBar_ButtonClick(const QString &clave)
{
    if (es(clave, u"Consultar")) Consultar();
    else if (es(clave, u"Guardar")) Guardar();
    else if (es(clave, u"Salir")) close();
}

// Takes F2, F5 and Esc for the whole form, so they go no further. F2 calls Guardar directly and
// therefore saves even while the stopwatch counts and the Guardar button is disabled. What is not
// taken here goes on to the control.
bool FrmNovedades::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        switch (tecla) {
        case Qt::Key_F2: Guardar(); return true;
        case Qt::Key_F5: Consultar(); return true;
        case Qt::Key_Escape: close(); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter on the status grid picks the current row as a click does; elsewhere the key
            // goes on to the handlers that check the field and move.
            if (objeto == MSFlexGrid1) {
                MSFlexGrid1_Click();
                return true;
            }
            break;
        default: break;
        }
    } else if (evento->type() == QEvent::FocusIn) {
        auto *w = qobject_cast<QWidget *>(objeto);
        if (w && txtfields.contains(w)) {
            EjecutaIgnorandoErrores({
                [&] { campoActual_ = w; },
                [&] { TBar->SetItemEnabled(QStringLiteral("Consultar"), !w->property("tag").toString().isEmpty()); },
                [&] {
                    if (auto *le = qobject_cast<QLineEdit *>(w)) le->selectAll();
                    else if (w == detalle_) detalle_->selectAll();
                },
            });
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void FrmNovedades::closeEvent(QCloseEvent *evento)
{
    // Ticks would otherwise go on for a closed form that still exists; Form_Load starts the timer
    // again.
    Timer1->stop();
    QDialog::closeEvent(evento);
}

FrmNovedades::Presentador &FrmNovedades::presentador()
{
    // One function shared by the forms of this run, empty until it is assigned. When set,
    // MuestraModal calls it with the form in place of exec().
    static Presentador p;
    return p;
}

void FrmNovedades::MuestraModal()
{
    // Where no window can be shown nobody could close it: it is not shown.
    if (presentador()) presentador()(*this);
    else if (HayPantalla()) exec();
}

// ---- status grid, priority, stopwatch, maintenance ---------------------------------

void FrmNovedades::MSFlexGrid1_Click()
{
    EjecutaIgnorandoErrores({[&] {
        const QTableWidgetItem *celda = MSFlexGrid1->item(MSFlexGrid1->currentRow(), 0);
        // With no current row, currentRow() is -1 and item() gives null, so nothing changes.
        if (!celda) return;
        const auto [codigo, descripcionEstado] = PartesFilaEstado(celda->text());
        // A change of the code fires nombreSigueCodigo, which sets lblEstado from its check; the
        // next line then puts the row's own description there.
        PonTexto(QStringLiteral("CodigoEstado"), codigo);
        lblEstado->setText(descripcionEstado);
    }});
}

int FrmNovedades::opcionPrioridad() const
{
    if (optPri1->isChecked()) return 1;
    if (optPri2->isChecked()) return 2;
    if (optPri3->isChecked()) return 3;
    return 4;
}

// Copies the stopwatch's texts to the labels and its flags to the buttons. Cronometro knows
// nothing of the form, so this must be called after each change made outside a tick.
void FrmNovedades::muestraCronometro()
{
    lblInicio->setText(crono_.Inicio);
    lblFin->setText(crono_.Fin);
    lblTimer->setText(crono_.Transcurrido);
    TbarTimer->SetItemEnabled(QStringLiteral("Play"), crono_.PlayHabilitado());
    TbarTimer->SetItemEnabled(QStringLiteral("Stop"), crono_.StopHabilitado());
    TbarTimer->SetItemEnabled(QStringLiteral("Pausa"), crono_.PausaHabilitado());
    TBar->SetItemEnabled(QStringLiteral("Guardar"), crono_.GuardarHabilitado());
}

void FrmNovedades::TbarTimer_ButtonClick(const QString &clave)
{
    if (es(clave, u"Play")) crono_.Play();
    else if (es(clave, u"Pausa")) crono_.Pausa();
    else if (es(clave, u"Stop")) crono_.Stop();
    else return;
    muestraCronometro();
}

// A tick changes neither the start and end texts nor the flags, so refreshing the elapsed label is
// enough. During a pause the text alternates between blank and the kept time, which makes the
// label blink.
void FrmNovedades::Timer1_Timer()
{
    crono_.Tick();
    lblTimer->setText(crono_.Transcurrido);
}

void FrmNovedades::CmdCalcularVisita_Click()
{
    const QString semanales = Texto(QStringLiteral("HsSemanales"));
    // Works out the regular visit and the complete maintenance separately, both with the same
    // weekly hours. A regular date that cannot be worked out brings a message; the second is
    // passed over in silence, and its field keeps its text.
    EjecutaPasos(QString(), {
        [&] {
            const std::optional<QString> proxima = ProximaVisita(Texto(QStringLiteral("FhUltimoMantenimiento")),
                                                                 Texto(QStringLiteral("HsMantenimiento")), semanales);
            if (proxima) PonTexto(QStringLiteral("FhProximoMantenimiento"), *proxima);
            else
                Cajas().Muestra(QStringLiteral("debe informar la fecha de la ultima visita, o fecha inicial"),
                                EstiloCaja::Informacion + EstiloCaja::Aceptar, QStringLiteral("Atencion"));
        },
        [&] {
            const std::optional<QString> proxima = ProximaVisita(Texto(QStringLiteral("FhUltimoMantenimientoEsp")),
                                                                 Texto(QStringLiteral("HsMantenimientoEsp")), semanales);
            if (proxima) PonTexto(QStringLiteral("FhProximoMantenimientoEsp"), *proxima);
        },
    });
}

// ---- loading a stored event ---------------------------------------------------

void FrmNovedades::CargarNovedad()
{
    // Each statement's error goes to the reporter; a value the list does not
    // hold (380) is passed over.
    const ReportaError reporta = [](const ErrorEjecucion &e) {
        return e.Numero == 380 ? Respuesta::Ignorar : MuestraError(e, EstiloCaja::ErrorEstandar);
    };
    std::optional<NovedadGuardada> n;
    // A failed read and an ID without a row both stop here, with the fields still as Limpiar left
    // them.
    if (!EjecutaPasos(reporta, {[&] { n = LeeNovedad(id); }}) || !n) return;
    // Makes a step to be run later, so the values are captured by copy. With valida true the step
    // also runs TeclaEnter, as if the value had been typed. CUENTA comes before the other checked
    // fields because the checks take the account from its field.
    auto campo = [&](const char *dataField, const QString &texto, bool valida) {
        return [this, dataField, texto, valida] {
            QWidget *w = Campo(QString::fromLatin1(dataField));
            PonTextoControl(w, texto);
            if (valida) TeclaEnter(w);
        };
    };
    EjecutaPasos(reporta, {
        campo("FECHA", n->fecha, false),
        campo("HORA", n->hora, false),
        campo("CUENTA", n->cuenta, true),
        campo("IDTAREA", n->idTarea, true),
        campo("NUMERO", n->numero, false),
        campo("CODIGOESTADO", n->codigoEstado, true),
        campo("DETALLE", n->detalle, false),
        [&] {
            // The stored texts are shown without starting anything: EnMarcha stays false, so Play
            // and Guardar remain usable. Play would begin a new count from zero and replace them.
            crono_.Inicio = n->inicio;
            crono_.Fin = n->fin;
            crono_.Transcurrido = n->tiempo;
            muestraCronometro();
        },
        campo("CODIGOMANT", n->codigoMant, false),
        [&] { CodigoMant = n->codigoMant; },
        [&] {
            // A stored name that is not in the list changes nothing, so the blank entry chosen by
            // Limpiar stays selected.
            for (int i = 0; i < cboUsuarios->count(); ++i)
                if (cboUsuarios->itemText(i).compare(n->para, Qt::CaseInsensitive) == 0) {
                    cboUsuarios->setCurrentIndex(i);
                    return;
                }
        },
        [&] {
            switch (OpcionDePrioridad(n->prioridad)) {
            case 1: optPri1->setChecked(true); break;
            case 2: optPri2->setChecked(true); break;
            case 3: optPri3->setChecked(true); break;
            default: optPri4->setChecked(true); break;
            }
        },
        [&] {
            if (CodigoMant.trimmed().isEmpty()) return;
            const std::optional<RegistroMantenimiento> r = LeeMantenimiento(CodigoMant);
            if (r) muestraMantenimiento(*r);
        },
    });
}

// ---- saving -----------------------------------------------------------------------

bool FrmNovedades::leeMantenimiento(MantenimientoNovedad &m)
{
    m.codigo = CodigoMant.trimmed();
    const auto horas = [&](const char *dataField, std::optional<Currency> &destino) {
        const ValorMantenimiento v = HorasDeTexto(Texto(QString::fromLatin1(dataField)));
        destino = v.numero;
        return v.valido;
    };
    const auto fecha = [&](const char *dataField, std::optional<QDate> &destino) {
        const QString t = Texto(QString::fromLatin1(dataField));
        destino = FechaDeTexto(t);
        // A blank date is accepted and leaves destino empty; text that FechaDeTexto cannot read is
        // an error.
        return t.trimmed().isEmpty() || destino.has_value();
    };
    // Building the array runs all eight readings, and the loop then reports the first bad one in
    // this order. After a false result m may be partly filled, and Guardar drops it.
    const struct {
        const char *dataField;
        bool ok;
    } lecturas[] = {
        {"HsActuales", horas("HsActuales", m.hsActuales)},
        {"HsSemanales", horas("HsSemanales", m.hsSemanales)},
        {"HsMantenimiento", horas("HsMantenimiento", m.hsMantenimiento)},
        {"HsMantenimientoEsp", horas("HsMantenimientoEsp", m.hsMantenimientoEsp)},
        {"FhUltimoMantenimiento", fecha("FhUltimoMantenimiento", m.fhUltimo)},
        {"FhProximoMantenimiento", fecha("FhProximoMantenimiento", m.fhProximo)},
        {"FhProximoMantenimientoEsp", fecha("FhProximoMantenimientoEsp", m.fhProximoEsp)},
        {"FhUltimoMantenimientoEsp", fecha("FhUltimoMantenimientoEsp", m.fhUltimoEsp)},
    };
    for (const auto &l : lecturas) {
        if (l.ok) continue;
        rechaza(Campo(QString::fromLatin1(l.dataField)),
                QStringLiteral("El valor ingresado en el mantenimiento no es valido: ") +
                    Texto(QString::fromLatin1(l.dataField)).trimmed());
        return false;
    }
    return true;
}

// Fills one event from the form for two uses, the event itself and its follow-up, which differ in
// momento and detalle. The user comes from the session, the rest from fields, stopwatch and
// options. It returns false when the status type cannot be read, and Guardar then stops.
bool FrmNovedades::armaGrabacion(GrabacionNovedad &g, const QDateTime &momento, const QString &detalle)
{
    const EstadoSesion &s = Contexto().sesion;
    const PrioridadNovedad prioridad = PrioridadDeOpcion(opcionPrioridad());
    QString tipoEstado;
    if (!EjecutaPasos(QStringLiteral("Guardar"),
                      {[&] { tipoEstado = TipoEstado(Texto(QStringLiteral("CodigoEstado"))); }}))
        return false;
    Novedad &n = g.novedad;
    n.fechaHora = momento;
    n.usuario = s.gUsuarioSistema;
    n.idTarea = Texto(QStringLiteral("IdTarea"));
    n.cuenta = Texto(QStringLiteral("Cuenta"));
    n.detalle = detalle;
    n.inicio = crono_.Inicio;
    n.fin = crono_.Fin;
    // While a pause has the display blank, TiempoGrabado() gives the time kept aside, where
    // Transcurrido would be empty.
    n.tiempo = crono_.TiempoGrabado();
    n.prioridad = PrioridadGrabada(prioridad, tipoEstado);
    n.para = cboUsuarios->currentText();
    n.codigoEstado = Texto(QStringLiteral("CodigoEstado"));
    n.unegocio = s.gUNegocio;
    n.codigoMant = CodigoMant;
    if (!cboUsuarios->currentText().trimmed().isEmpty())
        g.memo = MemoNovedad{s.gUsuarioSistema, cboUsuarios->currentText(), AsuntoMemo(prioridad.nombre),
                             TextoMemo(conSaltosDeLinea(Texto(QStringLiteral("Detalle"))))};
    return true;
}

// Saves in three stages: it checks the form, gathers everything into g, then writes it with one
// call to GrabaNovedad. Nothing is written in the first two, so a return there leaves the
// operator's values in place.
void FrmNovedades::Guardar()
{
    if (ObligatorioMantenimiento) {
        const QString codigo = Texto(QStringLiteral("CodigoMant")).trimmed();
        if (codigo.isEmpty()) {
            Cajas().Muestra(QStringLiteral("Debe informar el Codigo de Mantenimiento"), EstiloCaja::Aceptar,
                            Contexto().sesion.gNombrePrograma);
            huboError_ = true;
            return;
        }
        // The typed code replaces the member, which leeMantenimiento, armaGrabacion and the
        // reminder in Agendar read later.
        CodigoMant = codigo;
    }
    if (Texto(QStringLiteral("Detalle")).trimmed().isEmpty()) {
        Cajas().Muestra(QStringLiteral("Debe completar el Detalle."), EstiloCaja::Informacion + EstiloCaja::Aceptar,
                        QStringLiteral("Aviso al Usuario"));
        return;
    }
    // What the database could not read stops the save before anything is
    // written, with every value left as typed.
    const std::optional<QDateTime> momento = MomentoNovedad(Texto(QStringLiteral("Fecha")), Texto(QStringLiteral("Hora")));
    if (!momento) {
        rechaza(Campo(QStringLiteral("Fecha")), QStringLiteral("La fecha u hora de la novedad no es valida."));
        return;
    }
    // A follow-up needs both a concept and a date, the same condition as in Agendar; with either
    // one blank a bad HoraNueva is not looked at.
    if (!Texto(QStringLiteral("ConceptoNuevo")).trimmed().isEmpty() &&
        !Texto(QStringLiteral("FechaNueva")).trimmed().isEmpty() &&
        !MomentoNovedad(Texto(QStringLiteral("FechaNueva")), Texto(QStringLiteral("HoraNueva")))) {
        rechaza(Campo(QStringLiteral("FechaNueva")), QStringLiteral("La fecha u hora a agendar no es valida."));
        return;
    }
    GrabacionNovedad g;
    if (!CodigoMant.trimmed().isEmpty()) {
        MantenimientoNovedad m;
        if (!leeMantenimiento(m)) return;
        g.mantenimiento = m;
    }
    // The || stops at the first failure: Agendar runs once the main event has been built, and adds
    // the follow-up to the same g.
    if (!armaGrabacion(g, *momento, conSaltosDeLinea(Texto(QStringLiteral("Detalle")))) || !Agendar(g)) return;
    bool existe = false;
    if (!EjecutaPasos(QStringLiteral("Guardar"), {[&] {
            bool numero = false;
            const qlonglong fila = id.trimmed().toLongLong(&numero);
            Recordset rs;
            // The stored row is looked up again, so that a reviewed event is saved under its own
            // ID. An id of "0", one that is not a number or one no longer in the table leaves g.id
            // unset, as for a new event.
            existe = numero && fila > 0 &&
                     Contexto().gBase().ExisteRegistro(QStringLiteral("MV_AGENDANOVEDADES"), id.trimmed(),
                                                       QStringLiteral("ID"), rs);
            if (existe) g.id = fila;
        }}))
        return;
    if (existe) {
        bool ok = false;
        // A reviewed event keeps the number shown on the form; for a new one novedad.numero is
        // left alone, and the number used comes back in r.numero.
        const int numero = Texto(QStringLiteral("Numero")).trimmed().toInt(&ok);
        if (ok) g.novedad.numero = numero;
    }

    const ResultadoGrabacion r = GrabaNovedad(Contexto().gBase(), g);
    if (!r.grabada) {
        int nativo = 0;
        ConcluyeLote(true, r.lote, huboError_, nativo, false, false, nullptr, true);
        // huboError_ is also an argument of ConcluyeLote, so it is set after the call to mark the
        // save as failed. The form is not cleared, so the operator can correct and retry.
        huboError_ = true;
        return;
    }
    huboError_ = false;
    // Must come before Limpiar, which empties the fields these values are read from.
    // PreparaMantenimiento falls back on five of them when it gets no record.
    if (g.mantenimiento) {
        HsActuales = Texto(QStringLiteral("HsActuales"));
        HsSemanales = Texto(QStringLiteral("HsSemanales"));
        HsMantenimiento = Texto(QStringLiteral("HsMantenimiento"));
        HsMantenimientoEsp = Texto(QStringLiteral("HsMantenimientoEsp"));
        FhUltimoMantenimiento = Texto(QStringLiteral("FhUltimoMantenimiento"));
        FhProximoMantenimiento = Texto(QStringLiteral("FhProximoMantenimiento"));
        FhProximoMantenimientoEsp = Texto(QStringLiteral("FhProximoMantenimientoEsp"));
        FhUltimoMantenimientoEsp = Texto(QStringLiteral("FhUltimoMantenimientoEsp"));
    }
    numeroGrabado_ = r.numero;
    numeroAgendado_ = r.numeroSeguimiento;
    // Without this the next save would find the same row again and overwrite it.
    id = QStringLiteral("0");
    Limpiar();
    // The next event of the same equipment starts from the record as saved,
    // never from emptied fields that its save would write back.
    if (ObligatorioMantenimiento || !CodigoMant.trimmed().isEmpty()) PreparaMantenimiento();
    lblGrabada->setText(numeroAgendado_ > 0 ? QStringLiteral("Se grabo la novedad Nº %1 y la agendada Nº %2.")
                                                  .arg(numeroGrabado_)
                                                  .arg(numeroAgendado_)
                                            : QStringLiteral("Se grabo la novedad Nº %1.").arg(numeroGrabado_));
}

bool FrmNovedades::Agendar(GrabacionNovedad &g)
{
    const QString concepto = Texto(QStringLiteral("ConceptoNuevo"));
    // Nothing to schedule is a success: Guardar must go on without a follow-up.
    if (concepto.trimmed().isEmpty() || Texto(QStringLiteral("FechaNueva")).trimmed().isEmpty()) return true;
    const std::optional<QDateTime> momento =
        MomentoNovedad(Texto(QStringLiteral("FechaNueva")), Texto(QStringLiteral("HoraNueva")));
    if (!momento) return false;   // checked before
    GrabacionNovedad seguimiento;
    // armaGrabacion fills a whole GrabacionNovedad, so a temporary one keeps g's own event intact;
    // its event and memo are then copied into the follow-up.
    if (!armaGrabacion(seguimiento, *momento, concepto)) return false;
    SeguimientoNovedad s;
    s.novedad = seguimiento.novedad;
    s.memo = seguimiento.memo;
    s.recordatorio = RecordatorioNovedad{Contexto().gBase().Usuario, concepto, concepto, *momento, CodigoMant,
                                         Texto(QStringLiteral("Cuenta")).trimmed()};
    g.seguimiento = s;
    return true;
}

// ---- the main window's new-event link -------------------------------------------

void MuestraNuevaNovedad(const QString &cuenta, const QString &tarea, QWidget *padre)
{
    FrmNovedades formulario(padre);
    formulario.id = QStringLiteral("0");
    formulario.Form_Load();
    // Account and task go in after Form_Load, whose Limpiar would empty them. Setting them brings
    // up their names through nombreSigueCodigo, but not the account's alerts, which wait for
    // ValidarCampo.
    formulario.PonTexto(QStringLiteral("Cuenta"), cuenta);
    formulario.PonTexto(QStringLiteral("IdTarea"), tarea);
    formulario.MuestraModal();
}
