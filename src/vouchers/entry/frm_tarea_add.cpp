/*
 * Builds a fixed-size window that enters one task for a work order, checks its fields and writes
 * it to the database. The fields sit in txtfields in the order of kCampos and are found by index
 * or by their dataField property, while the tag property selects the kind of check and of lookup.
 * CampoValida sends a snapshot of the form to ValidaCampoTarea and aplica puts the answer back,
 * with hayError_ carrying the verdict to the code that moves the focus or saves. Form_Load has to
 * succeed before use, because it sets the initial state in which only the first field accepts
 * input; a check that reports abreDetalle opens the rest.
 */
#include "vouchers/entry/frm_tarea_add.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "core/menu_exes.h"
#include "core/sentencias.h"
#include "core/sesion.h"
#include "platform/utilidades.h"
#include "ui/framework/estilo_formulario.h"
#include "ui/framework/pide_fecha.h"
#include "ui/search/busqueda_codigo.h"
#include "ui/search/consulta.h"
#include "ui/toolbars/disposicion_barra.h"
#include "ui/toolbars/twips.h"
#include "ui/toolbars/utilnet.h"
#include "vouchers/entry/cls_cmn_cptes.h"
#include "vouchers/entry/reglas_consulta_comprobantes.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The position in kCampos is the field's index across the form: DetalleOn, the frames and the
// constants below rely on it, so a reordering has to change them too. A maxLength of 0 means that
// creaControles sets no limit.
struct DefCampo {
    const char *dataField, *tag;
    int maxLength;
};
// The fields, in index order.
const DefCampo kCampos[] = {
    {"SUCURSAL", "comprobantes", 0}, {"NUMERO", "comprobantes", 0},   {"LETRA", "comprobantes", 1},
    {"IDCOMPLEMENTO", "comprobantes", 0}, {"FECHA", "fecha", 10},      {"CUENTA", "", 0},
    {"MATRICULA", "", 0},               {"IDTecnico", "v_ta_tecnicos", 0}, {"IdTarea", "v_ta_tareas", 0},
    {"Descripcion", "", 100},           {"TiempoEstimado", "", 5},     {"Observaciones", "", 0},
    {"FechaRealFin", "FECHA", 10},
};
// Must match the place of Observaciones in kCampos. This index is kept out of the focus-moving
// keys.
constexpr int kObservaciones = 11;
// Must match the place of TiempoEstimado in kCampos; the key-release branch of eventFilter
// reformats the text of this field alone.
constexpr int kTiempo = 10;

const QString kTitulo = QStringLiteral("Insertar Tareas");

// A null widget gives an empty text, so callers can treat "no field" and "field without a tag"
// alike.
QString tagDe(const QWidget *w) { return w ? w->property("tag").toString() : QString(); }
QString campoDe(const QWidget *w) { return w ? w->property("dataField").toString() : QString(); }

// Only the Base role changes, which is the background of text inputs; working on a copy of the
// palette keeps the other colours.
void colorFondo(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

} // namespace

// Only the controls are prepared here. The connection is tested and the recordset opened later, in
// Form_Load, which can report failure by its result.
FrmTareaAdd::FrmTareaAdd(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmTareaAdd"));
    setWindowTitle(kTitulo);
    // The listed hints replace the default ones: title and close button stay, minimise and
    // maximise are not requested. The size itself is held by setFixedSize in creaControles.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    creaControles();
}

// Destroying cmn_ needs the full definition of ClsCmnCptes, which this source file includes.
FrmTareaAdd::~FrmTareaAdd() = default;

// The order matters: the fields must exist before the frames place them, and the search control
// before the connections at the end use it.
void FrmTareaAdd::creaControles()
{
    // A twip is 1/1440 of an inch, so at 96 dpi there are 15 to a pixel and the window would
    // measure 904 by 383.
    setFixedSize(Twips::TwipsAPixeles(13560), Twips::TwipsAPixeles(5745));
    auto *capa = new QVBoxLayout(this);
    UtilNet1 = new UtilNet(this);
    UtilNet1->setObjectName(QStringLiteral("UtilNet1"));
    UtilNet1->SetHorizontal(true);
    UtilNet1->SetItemHeight(600);
    UtilNet1->ClearItems();
    for (const char *t : {"NUEVO", "BORRAR", "REPORTE", "CONSULTAR", "PLANILLA", "CANCELAR", "GRABAR", "CERRAR"}) {
        // Only the caption changes case, "NUEVO" showing as "Nuevo"; the tag stays in capitals,
        // the form UtilNet1_Click compares with.
        QString caption = QString::fromLatin1(t).toLower();
        caption[0] = caption[0].toUpper();
        UtilNet1->AddItem(QLatin1String(t), caption);
    }
    UtilNet1->SetItemVisible(QStringLiteral("PLANILLA"), false);
    capa->addWidget(UtilNet1);
    connect(UtilNet1, &BarraBase::click, this, &FrmTareaAdd::UtilNet1_Click);

    for (const DefCampo &d : kCampos) {
        QWidget *w = nullptr;
        // This is the one multi-line box, so a qobject_cast to QLineEdit gives null for it. Code
        // that runs over the whole list goes through TextoControl and PonTextoControl instead.
        if (QByteArray(d.dataField) == "Observaciones") {
            auto *pe = new QPlainTextEdit(this);
            pe->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            w = pe;
        } else {
            auto *le = new QLineEdit(this);
            if (d.maxLength > 0) le->setMaxLength(d.maxLength);
            w = le;
        }
        // The list has not grown yet, so its size is the index this field is about to take: the
        // first is txtfields_0 and the last txtfields_12.
        w->setObjectName(QStringLiteral("txtfields_%1").arg(txtfields.size()));
        w->setProperty("dataField", QString::fromLatin1(d.dataField));
        w->setProperty("tag", QString::fromLatin1(d.tag));
        w->setProperty("indice", int(txtfields.size()));
        txtfields << w;
    }
    // The cast holds because only index 11 is not a QLineEdit. Read-only stops typing, while code
    // can still set the description.
    static_cast<QLineEdit *>(txtfields[9])->setReadOnly(true);
    // aplica writes the technician's name into label 0 and the customer's into label 1.
    for (int i = 0; i < 2; ++i) {
        lbldesc[i] = new QLabel(QStringLiteral("..."), this);
        lbldesc[i]->setObjectName(QStringLiteral("lbldesc_%1").arg(i));
    }
    lbldesc[0]->setProperty("tag", QStringLiteral("nombre"));
    lbldesc[0]->setProperty("dataField", QStringLiteral("IDTecnico"));
    lbldesc[1]->setProperty("tag", QStringLiteral("descripcion"));
    lbldesc[1]->setProperty("dataField", QStringLiteral("cuenta"));

    auto *frame1 = new QFrame(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setFrameShape(QFrame::StyledPanel);
    auto *g1 = new QGridLayout(frame1);
    g1->addWidget(new QLabel(QStringLiteral("Orden de Trabajo Nº"), frame1), 0, 0);
    // The row has no parent until addLayout attaches it; its four fields then become children of
    // frame1, although they were created on the form. The pointers in txtfields stay valid.
    auto *numero = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) numero->addWidget(txtfields[i]);
    g1->addLayout(numero, 0, 1);
    g1->addWidget(new QLabel(QStringLiteral("Fecha:"), frame1), 0, 2);
    g1->addWidget(txtfields[4], 0, 3);
    g1->addWidget(new QLabel(QStringLiteral("Cliente:"), frame1), 1, 0);
    auto *cliente = new QHBoxLayout;
    cliente->addWidget(txtfields[5]);
    cliente->addWidget(lbldesc[1], 1);
    g1->addLayout(cliente, 1, 1);
    g1->addWidget(new QLabel(QStringLiteral("Matricula"), frame1), 1, 2);
    g1->addWidget(txtfields[6], 1, 3);
    g1->addWidget(new QLabel(QStringLiteral("Técnico:"), frame1), 2, 0);
    auto *tecnico = new QHBoxLayout;
    tecnico->addWidget(txtfields[7]);
    tecnico->addWidget(lbldesc[0], 1);
    g1->addLayout(tecnico, 2, 1);
    capa->addWidget(frame1);
    // It belongs to no layout, so showing or hiding it does not shift the frames.
    BusquedaCodigo1 = new BusquedaCodigo(this);
    BusquedaCodigo1->setObjectName(QStringLiteral("BusquedaCodigo1"));
    BusquedaCodigo1->hide();

    auto *frame2 = new QFrame(this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setFrameShape(QFrame::StyledPanel);
    auto *g2 = new QGridLayout(frame2);
    const auto tira = [frame2](const QString &t) {
        auto *l = new QLabel(t, frame2);
        // A QLabel paints no background of its own by default; without this the Window colour set
        // below would not show.
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xFF));
        l->setPalette(p);
        return l;
    };
    g2->addWidget(tira(QStringLiteral("Código")), 0, 0);
    g2->addWidget(tira(QStringLiteral("Descripción")), 0, 1);
    g2->addWidget(tira(QStringLiteral("Tiempo")), 0, 2);
    g2->addWidget(txtfields[8], 1, 0);
    g2->addWidget(txtfields[9], 1, 1);
    g2->addWidget(txtfields[10], 1, 2);
    g2->addWidget(tira(QStringLiteral("Observaciones")), 2, 0, 1, 3);
    g2->addWidget(txtfields[11], 3, 0, 1, 3);
    g2->setColumnStretch(1, 1);
    Chkfinalizada = new QCheckBox(QStringLiteral("&Tarea Finalizada"), frame2);
    auto *lblFin = new QLabel(QStringLiteral("Fecha de finalización:"), frame2);
    g2->addWidget(Chkfinalizada, 4, 0);
    g2->addWidget(lblFin, 4, 1);
    g2->addWidget(txtfields[12], 4, 2);
    // The three finishing controls are hidden but exist, and FechaRealFin remains in txtfields, so
    // it still takes part in Campos, Datosvalidos and the clearing loop.
    Chkfinalizada->hide();
    lblFin->hide();
    txtfields[12]->hide();
    // clicked comes from the operator's action and not from setChecked, so code can change the box
    // without touching the date. Unticking empties the date; ticking writes today only if the date
    // is blank, so one already there is kept.
    connect(Chkfinalizada, &QCheckBox::clicked, this, [this](bool marcada) {
        if (!marcada) PonTexto(QStringLiteral("FechaRealFin"), {});
        else if (Texto(QStringLiteral("FechaRealFin")).trimmed().isEmpty())
            PonTexto(QStringLiteral("FechaRealFin"), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    });
    capa->addWidget(frame2, 1);

    // The moving keys and typing rules of every field but the observations,
    // whose keys keep their meaning inside the box.
    ArregloControles conMovimiento;
    for (int i = 0; i < txtfields.size(); ++i)
        if (i != kObservaciones) conMovimiento << txtfields[i];
    // The result tells the key handler whether the field passed. CampoValida clears hayError_ on
    // entry, so the answer concerns this field and not an earlier failure.
    gTexto().Conecta(conMovimiento, [this](QWidget *w) {
        BusquedaCodigo1->CodigoAnt = TextoControl(w);
        CampoValida(w);
        return !hayError_;
    });
    // Installed last: the form sees every key first.
    for (QWidget *w : txtfields) w->installEventFilter(this);
    for (QWidget *w : txtfields) SigueTeclasEscritas(w);

    connect(BusquedaCodigo1, &BusquedaCodigo::CodigoSeleccionado, this, [this] {
        try {
            // The index recorded at the last FocusIn is used because the focus may be in the
            // search control by now. value() gives null when the index is out of range.
            QWidget *w = txtfields.value(indiceActivo_);
            if (!w) return;
            PonTextoControl(w, BusquedaCodigo1->codigo.trimmed());
            w->setFocus();
            // A picked code follows the same path as a typed one ended with Enter: it is checked,
            // and the focus moves on only if it passes.
            TxtFields_KeyDown(indiceActivo_, Qt::Key_Return);
            BusquedaCodigo1->hide();
        } catch (...) {
        }
    });
    connect(BusquedaCodigo1, &BusquedaCodigo::PerdioFoco, this, [this] { BusquedaCodigo1->hide(); });
}

// ---- start, states -------------------------------------------------------------

bool FrmTareaAdd::Form_Load()
{
    BusquedaCodigo1->hide();
    // The program's connection, opened at start-up; the form opens no other.
    if (!Contexto().gBase().Conectado()) {
        // Leaves before Inicializa, so after a false result no recordset is open and the field
        // states have not been set.
        Cajas().Muestra(QStringLiteral("No hay conexion con la base de datos."), EstiloCaja::Aceptar + EstiloCaja::Critico,
                        kTitulo);
        return false;
    }
    AsignaIconoFormulario(this);
    EjecutaPasos(QStringLiteral("Form_Load"), {[this] { Inicializa(); }});
    if (auto *le = qobject_cast<QLineEdit *>(txtfields[0])) le->selectAll();
    bool plano = true;
    AplicarEstiloFormulario(this, plano, -1);
    return true;
}

// Shared by the first load, by CANCELAR and by a successful save, so each of them ends in the same
// empty state. TablaActiva is set first because both the recordset and the text limits depend on
// it.
void FrmTareaAdd::Inicializa()
{
    registroCargado_ = false;
    borrando_ = false;
    TablaActiva = QStringLiteral("V_MV_DIARIOS");
    AbrirRecordset(TablaActiva);
    for (QWidget *w : txtfields) PonTextoControl(w, {});
    gTexto().ClsLimitaTextos(txtfields, TablaActiva, Contexto().gBase());
    // Has to follow the clearing loop, which would otherwise wipe today's date.
    PonTexto(QStringLiteral("FECHA"), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    lbldesc[0]->clear();
    lbldesc[1]->clear();
    DetalleOn(false);
}

void FrmTareaAdd::AbrirRecordset(const QString &tabla)
{
    EjecutaPasos(QStringLiteral("Abrir Recordset"), {[this, tabla] {
        DLL_BaseDatos &base = Contexto().gBase();
        // The same recordset object serves each Inicializa, so the previous cursor is released
        // before opening again.
        rsTablaActiva.Close();
        // The table is one of the code's (TablaActiva).
        if (!base.AbreRecordset(QStringLiteral("SELECT TOP 1 * FROM %1 order by id").arg(tabla), rsTablaActiva,
                                Cursor::Estatico, Bloqueo::SoloLectura))
            LanzaErrorBase(base);
    }});
}

// Despite the parameter's name, true opens the detail and false returns to the starting state.
// With true, indexes 4 and 7 to 12 are enabled and the order's own data is locked; with false only
// index 0 is enabled.
void FrmTareaAdd::DetalleOn(bool Off)
{
    detalle_ = Off;
    for (int i = 0; i < txtfields.size(); ++i) {
        // The order number (0 to 3), the customer (5) and the plate (6) identify the work order,
        // so they are locked while its task is being entered.
        const bool trabajo = i <= 3 || i == 5 || i == 6;
        txtfields[i]->setEnabled(Off ? !trabajo : i == 0);
    }
    // These four are switched off in both states; GRABAR follows the detail, and CERRAR stays
    // available.
    for (const char *t : {"NUEVO", "BORRAR", "CANCELAR", "REPORTE"}) UtilNet1->SetItemEnabled(QLatin1String(t), false);
    UtilNet1->SetItemEnabled(QStringLiteral("GRABAR"), Off);
    UtilNet1->SetItemEnabled(QStringLiteral("CERRAR"), true);
}

void FrmTareaAdd::InicializaDetalle()
{
    for (int i = 1; i < txtfields.size(); ++i) PonTextoControl(txtfields[i], {});
    lbldesc[0]->setText(QStringLiteral("..."));
    lbldesc[1]->setText(QStringLiteral("..."));
}

// ---- fields ------------------------------------------------------------------------

int FrmTareaAdd::indice(QWidget *w) const { return int(txtfields.indexOf(w)); }

// Case is ignored because the same field is named in different ways: Campos uses "IDTECNICO" where
// kCampos has "IDTecnico". An unknown name gives null.
QWidget *FrmTareaAdd::Campo(const QString &dataField) const
{
    for (QWidget *w : txtfields)
        if (campoDe(w).compare(dataField, Qt::CaseInsensitive) == 0) return w;
    return nullptr;
}

QString FrmTareaAdd::Texto(const QString &dataField) const { return TextoControl(Campo(dataField)); }

// A name that matches no field is ignored, so a result may carry keys that the form does not show.
void FrmTareaAdd::PonTexto(const QString &dataField, const QString &texto)
{
    if (QWidget *w = Campo(dataField)) PonTextoControl(w, texto);
}

// Takes a copy of the whole form with the names in capitals. Later changes to the form do not
// reach it, and changes to it reach the form only through aplica.
CamposTarea FrmTareaAdd::Campos() const
{
    CamposTarea c;
    for (QWidget *w : txtfields) c.insert(campoDe(w).toUpper(), TextoControl(w));
    return c;
}

// Puts one check's result on the form, with fields, labels and enabled states updated before the
// message, so the operator reads it over the new state. It only ever raises hayError_; clearing it
// is left to the callers. A message and an error are independent, so a notice can appear without
// failing the field.
void FrmTareaAdd::aplica(const ResultadoCampoTarea &r, QWidget *campo)
{
    for (auto it = r.cambios.cbegin(); it != r.cambios.cend(); ++it) PonTexto(it.key(), it.value());
    // The names are optional: an absent one leaves its label as it was, while a present but empty
    // one blanks it.
    if (r.nombreCliente) lbldesc[1]->setText(*r.nombreCliente);
    if (r.nombreTecnico) lbldesc[0]->setText(*r.nombreTecnico);
    if (r.abreDetalle) DetalleOn(true);
    if (r.error) hayError_ = true;
    if (!r.mensaje.isEmpty())
        Cajas().Muestra(r.mensaje, EstiloCaja::Aceptar + EstiloCaja::Informacion, kTituloAvisoTareas);
    if (r.seleccionaTecnico)
        if (auto *le = qobject_cast<QLineEdit *>(Campo(QStringLiteral("IDTecnico"))))
            le->setSelection(0, int(le->text().trimmed().size()));
    (void)campo;
}

// Checks one field against the rest of the form and leaves the verdict in hayError_. A null field
// counts as passed.
void FrmTareaAdd::CampoValida(QWidget *texto)
{
    hayError_ = false;
    if (!texto) return;
    try {
        // The whole form is passed, not just this field's text, and grabando_ tells the check
        // whether it runs as part of a save.
        const ResultadoCampoTarea r = ValidaCampoTarea(campoDe(texto), tagDe(texto), Campos(), grabando_,
                                                       FuenteTareasBase(Contexto().gBase()),
                                                       Cfg(QStringLiteral("SeparadorHora")));
        aplica(r, texto);
    } catch (const ErrorEjecucion &e) {
        // A failure inside the check fails the field.
        hayError_ = true;
        Cajas().Muestra(e.Descripcion, EstiloCaja::Aceptar + EstiloCaja::Informacion, kTituloAvisoTareas);
    }
}

// Without a technician code the label goes back to "..." and no check is made. Otherwise the
// voucher check is run under the name IDCOMPLEMENTO, whichever field has the focus.
void FrmTareaAdd::VerRelacion()
{
    const QString tecnico = Texto(QStringLiteral("IDTecnico")).trimmed();
    if (tecnico.isEmpty()) {
        lbldesc[0]->setText(QStringLiteral("..."));
        return;
    }
    ResultadoCampoTarea r = ValidaCampoTarea(QStringLiteral("IDCOMPLEMENTO"), QStringLiteral("comprobantes"), Campos(),
                                             grabando_, FuenteTareasBase(Contexto().gBase()));
    aplica(r, nullptr);
}

bool FrmTareaAdd::Datosvalidos()
{
    hayError_ = false;
    for (QWidget *w : txtfields) {
        CampoValida(w);
        // Stopping here is required, not just quicker: the next CampoValida would clear hayError_
        // and a later valid field would hide this failure. It also means that the operator gets
        // the first error in index order.
        if (hayError_) break;
    }
    return !hayError_;
}

// Also called by code with Key_Return to treat a chosen value as typed. Keys that ClsValidar
// rejects do nothing, and the focus moves only after the field has passed.
void FrmTareaAdd::TxtFields_KeyDown(int Index, int KeyCode, int)
{
    QWidget *w = txtfields.value(Index);
    if (!w) return;
    BusquedaCodigo1->CodigoAnt = TextoControl(w);
    if (!gTexto().ClsValidar(KeyCode)) return;
    CampoValida(w);
    if (hayError_) return;
    if (Index != kObservaciones) gTexto().ClsKeyDown(KeyCode);
}

// Watches the events of the fields in txtfields. It returns true only for a key handled by the
// form; other events go on, so the field still does its own work.
bool FrmTareaAdd::eventFilter(QObject *objeto, QEvent *evento)
{
    auto *w = qobject_cast<QWidget *>(objeto);
    const int i = indice(w);
    if (i < 0) return QWidget::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::FocusIn: {
        indiceActivo_ = i;
        // Read before the button is set for this field, so it still holds the state left by the
        // previous one. Swapping the two steps would change when the text gets selected.
        const bool seleccionar = UtilNet1->ItemEnabled(QStringLiteral("CONSULTAR"));
        // Kept after the focus leaves, so that CONSULTAR on the toolbar still knows which field it
        // serves.
        campoActivo_ = w;
        UtilNet1->SetItemEnabled(QStringLiteral("CONSULTAR"), !tagDe(w).trimmed().isEmpty());
        colorFondo(w, QColor(0, 255, 255));
        if (seleccionar)
            if (auto *le = qobject_cast<QLineEdit *>(w))
                QMetaObject::invokeMethod(le, [le] { le->setSelection(0, int(le->text().trimmed().size())); },
                                          Qt::QueuedConnection);
        break;
    }
    case QEvent::FocusOut:
        colorFondo(w, Qt::white);
        break;
    case QEvent::MouseButtonPress:
        campoActivo_ = w;
        break;
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(evento);
        if (teclaFormulario(k)) return true;
        // Observaciones was left out of Conecta, so its check is started here. The key is not
        // consumed and still acts inside the box.
        if (i == kObservaciones && gTexto().ClsValidar(k->key())) CampoValida(w);
        break;
    }
    case QEvent::KeyRelease: {
        auto *k = static_cast<QKeyEvent *>(evento);
        auto *le = qobject_cast<QLineEdit *>(w);
        if (!le) break;
        // Runs on release, when the typed character is already in the text. The rule gives a value
        // only when the text has to be replaced; in a five-character text such as 12:30 the
        // selection starts at the fourth character and covers 30, so typing on overwrites it.
        if (i == kTiempo)
            if (const std::optional<QString> t = ReglaTiempoTarea(le->text())) {
                le->setText(*t);
                le->setSelection(3, 3);
            }
        if (!TeclaEscritaSoltada(le, *k)) break;   // Ctrl+A and the like open no search
        // The connection and the typed text are handed over before the search is shown, since each
        // key release may start a new one.
        BusquedaCodigo1->gConnString = Contexto().gBase().CadenaConexion();
        BusquedaCodigo1->Buscar = le->text();
        MostrarBusquedaCodigo(*BusquedaCodigo1, le, k->key(), false, QStringLiteral("0"));
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

// The form's keys: while the code search is open only F5 passes (with the
// typed text put into the field first); the others go to the toolbar.
bool FrmTareaAdd::teclaFormulario(QKeyEvent *k)
{
    const int t = k->key();
    // Keys other than Escape and F1 to F12 are left alone and continue as ordinary typing.
    const bool funcion = t == Qt::Key_Escape || (t >= Qt::Key_F1 && t <= Qt::Key_F12);
    if (!funcion) return false;
    if (BusquedaCodigo1->isVisible()) {
        // While the search is open, Escape and the other function keys are not taken here, so they
        // go on to the control that has the focus.
        if (t != Qt::Key_F5) return false;
        if (QWidget *w = txtfields.value(indiceActivo_)) PonTextoControl(w, BusquedaCodigo1->TextoIngresado);
    }
    UtilNet1->KeyAnalisis(k);
    return true;
}

// Serves function keys pressed while the focus is outside the fields; those pressed in a field are
// consumed by eventFilter and do not arrive here a second time.
void FrmTareaAdd::keyPressEvent(QKeyEvent *evento)
{
    if (!teclaFormulario(evento)) QWidget::keyPressEvent(evento);
}

// ---- toolbar ------------------------------------------------------------------------

void FrmTareaAdd::UtilNet1_Click(const QString &tag)
{
    const QString t = tag.trimmed().toUpper();
    try {
        if (t == u"NUEVO") {
            // The fields are not cleared. Dropping registroCargado_ makes the next BORRAR address
            // all the tasks of the order instead of one row.
            registroCargado_ = false;
            borrando_ = false;
        } else if (t == u"BORRAR") {
            Borrar();
        } else if (t == u"GRABAR") {
            // Set before the checks because CampoValida passes it to the rules, and reset whether
            // or not the data was valid.
            grabando_ = true;
            if (Datosvalidos()) GrabarTareas();
            grabando_ = false;
        } else if (t == u"PLANILLA") {
            Planilla();
        } else if (t == u"CONSULTAR") {
            ConsultarCampoActivo();
        } else if (t == u"REPORTE") {
            Reporte();
        } else if (t == u"CERRAR") {
            Cierra();
        } else if (t == u"CANCELAR") {
            if (Cajas().Muestra(QStringLiteral("¿Realmente desea abandonar la carga de datos?"),
                                EstiloCaja::SiNo + EstiloCaja::Pregunta + 256, QStringLiteral("Aviso al Operador"))
                == Respuesta::Si) {
                Inicializa();
                if (auto *le = qobject_cast<QLineEdit *>(txtfields[2])) {
                    le->setFocus();
                    le->selectAll();
                }
                grabando_ = false;
            }
        }
    } catch (const ErrorEjecucion &e) {
        // An error thrown in the middle of a save skips the reset above; without this one, later
        // checks of single fields would run as if saving.
        grabando_ = false;
        MuestraError(e, QStringLiteral("UtilNet1_Click"));
    }
}

// Writes the form as one statement in a transaction. On failure the fields stay as typed, so the
// operator can correct them and try again; on success the form is emptied and hidden.
void FrmTareaAdd::GrabarTareas()
{
    DLL_BaseDatos &base = Contexto().gBase();
    const SentenciaSQL s = SentenciaGrabaTarea(Campos(), Contexto().sesion.gUsuarioSistema,
                                               Cfg(QStringLiteral("SeparadorHora")));
    // Errors left by earlier work are removed, so that Item(0) below belongs to this save.
    base.Errors().Clear();
    const bool ok = EjecutaTransaccion(base, QVector<SentenciaSQL>{s});
    if (!ok) {
        // The batch's own failure decides: the error is shown and the form
        // keeps its fields.
        const QString mensaje = base.Errors().Count() > 0 ? base.Errors().Item(0).Description
                                                          : QStringLiteral("No se pudo grabar la tarea.");
        int nativo = 0;
        ConcluyeLote(true, s.texto, hayError_, nativo, false, false, nullptr, false);
        // Set after ConcluyeLote, which receives the same flag as an argument, so the save ends
        // marked as failed whatever that call leaves in it.
        hayError_ = true;
        Cajas().Muestra(mensaje, EstiloCaja::Aceptar, QString());
        return;
    }
    hayError_ = false;
    // Emptied before hiding, so the next time the window is shown it starts clean. AlOcultar is
    // optional and runs last, when the form is already out of sight.
    Inicializa();
    hide();
    if (AlOcultar) AlOcultar();
}

// Deletes at one of two scopes: the loaded row by its id, or every task of the order named in the
// first four fields. The wider scope asks twice, and a negative answer to either question leaves
// the data untouched.
void FrmTareaAdd::Borrar()
{
    const auto pregunta = [](const QString &m, const QString &titulo) {
        return Cajas().Muestra(m, EstiloCaja::SiNo + EstiloCaja::Exclamacion + 256, titulo) == Respuesta::Si;
    };
    SentenciaSQL s;
    if (registroCargado_) {
        if (!pregunta(QStringLiteral("Confirma la baja de este registro?"), QStringLiteral("Atención!"))) return;
        // The id comes from the recordset and not from a field on the form; -1 is passed when
        // there is no row to read it from.
        s = SentenciaBorraFilaDiario(rsTablaActiva.estaAbierto() && !rsTablaActiva.vacio()
                                         ? rsTablaActiva.valor(QStringLiteral("id")).toLongLong()
                                         : -1);
    } else {
        if (!pregunta(QStringLiteral("Confirma la baja de la totalidad de los registros?"), QStringLiteral("Atención!")))
            return;
        if (!pregunta(QStringLiteral("¿Está seguro de eliminar todas las tareas asignadas a está orden de trabajo?"),
                      QStringLiteral("ATENCIÓN")))
            return;
        s = SentenciaBorraTareasOrden(ArmaClaveOrdenTrabajo(Texto(QStringLiteral("SUCURSAL")),
                                                            Texto(QStringLiteral("NUMERO")),
                                                            Texto(QStringLiteral("LETRA")),
                                                            Texto(QStringLiteral("IDCOMPLEMENTO"))));
    }
    borrando_ = true;
    DLL_BaseDatos &base = Contexto().gBase();
    base.Errors().Clear();
    hayError_ = !EjecutaTransaccion(base, QVector<SentenciaSQL>{s});
    if (hayError_) {
        // The texts are collected before Clear, which would leave nothing to show.
        const QString m = base.Errors().descripciones();
        base.Errors().Clear();
        Cajas().Muestra(m, EstiloCaja::Aceptar + EstiloCaja::Critico, kTitulo);
        borrando_ = false;
        return;
    }
    // After a deletion the other fields are kept and the task code is selected, ready to be typed
    // over.
    if (auto *le = qobject_cast<QLineEdit *>(Campo(QStringLiteral("IdTarea")))) {
        le->setFocus();
        le->selectAll();
    }
    borrando_ = false;
}

void FrmTareaAdd::AsignarDatos()
{
    EjecutaPasos(QStringLiteral("AsignarDatos"), {[this] {
        // From here on Borrar works on the single row and no longer on the whole order.
        registroCargado_ = true;
        if (!rsTablaActiva.estaAbierto() || rsTablaActiva.vacio()) return;
        gTexto().ClsAsignarDatos(txtfields, rsTablaActiva);
        // The row holds the order's key in one column while the form splits it over three fields,
        // so these are filled separately, after the general assignment.
        const PartesClave p = PartesClaveOrdenTrabajo(
            DLL_Utilidades::ValorNoNulo(rsTablaActiva.valor(QStringLiteral("idcomprobante"))).toString());
        PonTexto(QStringLiteral("SUCURSAL"), p.sucursal);
        PonTexto(QStringLiteral("NUMERO"), p.numero);
        PonTexto(QStringLiteral("LETRA"), p.letra);
        if (QWidget *w = Campo(QStringLiteral("IDTecnico"))) w->setFocus();
    }});
}

// The tag of the last active field decides the lookup: a date picker, the list of work orders, or
// a query on the view the tag names. A field without a tag has none.
void FrmTareaAdd::ConsultarCampoActivo()
{
    QWidget *activo = campoActivo_;
    const QString tag = tagDe(activo).trimmed();
    if (BusquedaCodigo1->isVisible()) {
        // What was typed in the search box is moved to the field before the box is hidden, so it
        // is not lost.
        if (activo) PonTextoControl(activo, BusquedaCodigo1->TextoIngresado);
        BusquedaCodigo1->hide();
    }
    if (tag.isEmpty() || !activo) return;
    if (tag.compare(QStringLiteral("FECHA"), Qt::CaseInsensitive) == 0) {
        QString fecha;
        PideFecha(fecha, this);
        PonTextoControl(activo, fecha);
        return;
    }
    if (tag.compare(QStringLiteral("COMPROBANTES"), Qt::CaseInsensitive) == 0) {
        // Created at the first lookup and kept for the following ones.
        if (!cmn_) cmn_ = std::make_unique<ClsCmnCptes>();
        QString respuesta, complemento, proveedor;
        cmn_->ConsultaComprobante(QStringLiteral("OT"), respuesta, *FiltroConsultaNombrado(QStringLiteral("abiertas")),
                                  complemento, proveedor);
        const PartesClave p = PartesClaveOrdenTrabajo(respuesta);
        PonTexto(QStringLiteral("SUCURSAL"), p.sucursal);
        PonTexto(QStringLiteral("NUMERO"), p.numero);
        PonTexto(QStringLiteral("LETRA"), p.letra);
        PonTexto(QStringLiteral("IDCOMPLEMENTO"), complemento);
        // Runs once the four parts are in place, because the check receives the whole form and
        // would otherwise see a mixture of the old order and the new one.
        CampoValida(Campo(QStringLiteral("LETRA")));
        // Comes after the check, since a disabled field does not take the focus and IDTecnico is
        // enabled only once the detail is open.
        if (QWidget *w = Campo(QStringLiteral("IDTecnico"))) w->setFocus();
        return;
    }
    QString columna;
    // The column whose value comes back depends on the view; a tag other than these two ends the
    // lookup with the field unchanged.
    if (tag.compare(QStringLiteral("V_TA_TECNICOS"), Qt::CaseInsensitive) == 0) columna = QStringLiteral("IDTECNICO");
    else if (tag.compare(QStringLiteral("V_TA_TAREAS"), Qt::CaseInsensitive) == 0) columna = QStringLiteral("IDTAREA");
    else return;
    DLL_Consulta &consulta = gConsulta();
    consulta.CampoDevuelto = columna;
    consulta.MuestraConsulta(tag.toUpper(), nullptr);
    const QString elegido = consulta.ValorDevuelto;
    PonTextoControl(activo, elegido);
    // A chosen value is then handled as if Enter had been pressed, so it gets checked and the
    // focus can move on.
    if (!elegido.isEmpty() && indice(activo) >= 0) TxtFields_KeyDown(indice(activo), Qt::Key_Return);
}

void FrmTareaAdd::Planilla()
{
    // A read-only view of the task log.
    DLL_BaseDatos &base = Contexto().gBase();
    // A recordset of its own, so walking through the rows does not move or close rsTablaActiva.
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(TablaActiva), rs)) LanzaErrorBase(base);
    QDialog vista(this);
    vista.setWindowTitle(kTitulo);
    auto *tabla = new QTableWidget(&vista);
    tabla->setObjectName(QStringLiteral("Planilla"));
    tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla->setColumnCount(rs.FieldCount());
    QStringList titulos;
    for (int c = 0; c < rs.FieldCount(); ++c) titulos << rs.nombreCampo(c);
    tabla->setHorizontalHeaderLabels(titulos);
    for (; !rs.Eof(); rs.MoveNext()) {
        const int f = tabla->rowCount();
        tabla->insertRow(f);
        for (int c = 0; c < rs.FieldCount(); ++c)
            tabla->setItem(f, c, new QTableWidgetItem(DLL_Utilidades::ValorNoNulo(rs.valor(c)).toString()));
    }
    auto *capa = new QVBoxLayout(&vista);
    capa->addWidget(tabla);
    vista.resize(900, 400);
    // exec would wait for someone to close the dialog, which cannot happen on the offscreen
    // platform. There show returns at once and the dialog is destroyed when the method ends.
    if (QGuiApplication::platformName() == u"offscreen") vista.show();
    else vista.exec();
}

void FrmTareaAdd::Reporte()
{
    // The daily-tasks program: its path is a setting; started through the
    // launcher, which hands it the session without the password.
    const QString programa = Cfg(QStringLiteral("ProgramaTareasDiarias")).trimmed();
    if (programa.isEmpty()) {
        Cajas().Muestra(QStringLiteral("Comuniquese con su proveedor de sistemas\rOpcion no Implementada!"),
                        EstiloCaja::Aceptar + EstiloCaja::Critico, QStringLiteral("Atencion"));
        return;
    }
    QString adicional;
    qint64 resultado = 0;
    MenuExes(QStringLiteral("shell:") + programa, adicional, resultado);
}

// Hides the window instead of destroying it, and notifies through AlOcultar as a successful save
// does. The recordset is closed, so Inicializa has to run before the form is used again.
void FrmTareaAdd::Cierra()
{
    QApplication::restoreOverrideCursor();
    rsTablaActiva.Close();
    hide();
    if (AlOcultar) AlOcultar();
}

// Reached when the window itself is closed, for example with its title-bar button; Cierra only
// hides it and does not pass through here, so both release the recordset.
void FrmTareaAdd::closeEvent(QCloseEvent *evento)
{
    rsTablaActiva.Close();
    QWidget::closeEvent(evento);
}
