/*
 * Stores analysis layouts as rows of the settings table and drives the frame that edits them. A
 * layout travels as one ConfiguracionAnalisis: saving fills it from the widgets and writes its
 * parts under several key prefixes, each followed by the trimmed name; loading goes from the name
 * back to the widgets. The free functions know nothing of the frame, and the frame's handlers keep
 * their working state in its widgets. Ticks in the full field list take effect when the selection
 * is rebuilt from them; what gets saved is the selection list.
 */
#include "mainwindow/frm_configuracion.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "platform/basedatos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Saving, loading and deleting build their keys from these same prefixes; changing one would put
// the layouts already stored out of reach.
const QString kCfg = QStringLiteral("CRMCfg_");
const QString kWhere = QStringLiteral("CRMWHERE_");
const QString kGrafico = QStringLiteral("CRMGRAFICO_");
const QString kFila = QStringLiteral("CRMFILA_");
const QString kTotalizar = QStringLiteral("CRMTOTALIZAR_");

// The field is trimmed and case is ignored, so " fecha " counts as FECHA. The handlers use this
// both to keep the fixed fields in place and to avoid listing them twice.
bool EsFijo(const QString &campo)
{
    for (const QString &f : kCamposFijos)
        if (campo.trimmed().compare(f, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The keys of the settings that start with `prefijo`, from the character
// after it, in key order.
QStringList NombresDe(DLL_BaseDatos &base, const QString &prefijo)
{
    Recordset rs;
    QStringList r;
    if (!base.AbreRecordset(QStringLiteral("Select CLAVE from ta_configuracion where clave like ? order by clave"), rs,
                            Cursor::SoloAdelante, Bloqueo::SoloLectura, {prefijo + u'%'}))
        LanzaErrorBase(base);
    for (; !rs.Eof(); rs.MoveNext()) {
        // With the prefix "CRMCfg_", seven characters long, the key "CRMCFG_VENTAS" gives the name
        // "VENTAS". Case is ignored in the check because the keys may be held in capitals.
        const QString clave = rs.valor(0).toString();
        // "_" is a wildcard of LIKE: the prefix is checked again.
        if (clave.startsWith(prefijo, Qt::CaseInsensitive)) r << clave.mid(prefijo.size());
    }
    return r;
}

} // namespace

// Two fields "TC" and " FECHA " become "TC|FECHA|". An empty selection becomes an empty text,
// which LeeConfiguracion takes for no layout at all.
QString TextoListaCampos(const QStringList &campos)
{
    QString r;
    for (const QString &c : campos) r += c.trimmed() + u'|';
    return r;
}

// Cuts one piece off the front per turn. "|TC||FECHA" loses its leading bar, gives "TC", skips the
// empty piece between the two bars, and takes "FECHA" as the last piece since no bar follows it.
// The cut always shortens the rest, so the loop ends.
QStringList LeeListaCampos(const QString &aux)
{
    QString resto = aux.startsWith(u'|') ? aux.mid(1) : aux;
    QStringList r;
    while (!resto.isEmpty() && resto != u"|") {
        const qsizetype barra = resto.indexOf(u'|');
        const QString pieza = barra < 0 ? resto : resto.left(barra);
        resto = barra < 0 ? QString() : resto.mid(barra + 1);
        if (!pieza.trimmed().isEmpty()) r << pieza;
    }
    return r;
}

bool GuardaConfiguracion(const QString &nombre, const ConfiguracionAnalisis &c)
{
    const QString n = nombre.trimmed();
    if (n.isEmpty()) return false;
    // Each later write stands before "&& ok", so it is carried out even after an earlier one
    // failed; the result is true only when all of them succeeded.
    bool ok = GrabaDfg(kCfg + n, QStringLiteral("AUX"), TextoListaCampos(c.campos));
    if (!c.filtro.trimmed().isEmpty()) ok = GrabaDfg(kWhere + n, c.filtro.trimmed()) && ok;
    ok = GrabaDfg(kGrafico + n, c.grafico) && ok;
    ok = GrabaDfg(kFila + n, c.fila) && ok;
    ok = GrabaDfg(kTotalizar + n, c.totalizar) && ok;
    return ok;
}

std::optional<ConfiguracionAnalisis> LeeConfiguracion(const QString &nombre)
{
    const QString n = nombre.trimmed();
    QString aux;
    Cfg(kCfg + n, &aux, kGrupoDatos);
    // The field list decides whether a layout exists, so it is read first and the other settings
    // are not looked up without it.
    if (aux.isEmpty() || aux == u"|") return std::nullopt;
    ConfiguracionAnalisis c;
    c.campos = LeeListaCampos(aux);
    c.grafico = Cfg(kGrafico + n, kGrupoDatos);
    c.fila = Cfg(kFila + n, kGrupoDatos);
    c.totalizar = Cfg(kTotalizar + n, kGrupoDatos);
    c.filtro = Cfg(kWhere + n, kGrupoDatos);
    return c;
}

bool BorraConfiguracion(DLL_BaseDatos &base, const QString &nombre, QString *error)
{
    const QString n = nombre.trimmed();
    bool ok = true;
    // Both deletes are tried even if the first fails. Only the first failure's text is kept, and
    // only when the caller's string came in empty, so pass a fresh one. The cached values are
    // dropped afterwards whatever the outcome.
    for (const QString &prefijo : {kCfg, kWhere})
        if (!base.EjecutaSQL(QStringLiteral("DELETE ta_configuracion WHERE CLAVE = ?"), {prefijo + n})) {
            ok = false;
            if (error && error->isEmpty() && base.Errors().Count() > 0) *error = base.Errors().Item(0).Description;
        }
    // The settings cache must not give the deleted rows back.
    for (const QString &prefijo : {kCfg, kWhere}) InvalidaCacheCfg(prefijo + n);
    return ok;
}

QStringList ConfiguracionesGuardadas(DLL_BaseDatos &base)
{
    return NombresDe(base, kCfg);
}

QStringList NombresConfiguracionCrm(DLL_BaseDatos &base)
{
    return NombresDe(base, QStringLiteral("CFGCREM_NOMBRE_"));
}

// ---- the frame ---------------------------------------------------------------

FrmConfiguracion::FrmConfiguracion(QComboBox *cmbConfig, QWidget *parent) : QFrame(parent), CmbConfig(cmbConfig)
{
    setObjectName(QStringLiteral("FrmConfiguracion"));
    setToolTip(QStringLiteral("Configuracion"));
    auto *g = new QGridLayout(this);
    const auto etiqueta = [&](const QString &t, int fila, int col) { g->addWidget(new QLabel(t, this), fila, col); };
    const auto boton = [&](const QString &nombre, const QString &t) {
        auto *b = new QPushButton(t, this);
        b->setObjectName(nombre);
        return b;
    };
    lstTodos = new QListWidget(this);
    lstTodos->setObjectName(QStringLiteral("lstTodos"));
    lstSeleccionado = new QListWidget(this);
    lstSeleccionado->setObjectName(QStringLiteral("lstSeleccionado"));
    cmdAgregar = boton(QStringLiteral("cmdAgregar"), QStringLiteral(">>"));
    cmdQuitar = boton(QStringLiteral("cmdQuitar"), QStringLiteral("<<"));
    cmdSubir = boton(QStringLiteral("cmdSubir"), QStringLiteral("▲"));
    cmdBajar = boton(QStringLiteral("cmdBajar"), QStringLiteral("▼"));
    CmdTodos = boton(QStringLiteral("CmdTodos"), QStringLiteral("Todos"));
    CmdNada = boton(QStringLiteral("CmdNada"), QStringLiteral("Ninguno"));
    const auto combo = [&](const QString &nombre) {
        auto *c = new QComboBox(this);
        c->setObjectName(nombre);
        // LeerCampos and Limpiar rely on these being editable: setCurrentText then puts in any
        // text, even one not in the list or an empty one, where a fixed list would ignore it.
        c->setEditable(true);
        return c;
    };
    CmbAgrupar = combo(QStringLiteral("CmbAgrupar"));
    CmbAgrupar2 = combo(QStringLiteral("CmbAgrupar2"));
    CmbTipoGrafico = combo(QStringLiteral("CmbTipoGrafico"));
    TxtFiltro = new QPlainTextEdit(this);
    TxtFiltro->setObjectName(QStringLiteral("TxtFiltro"));
    LstConfig = new QListWidget(this);
    LstConfig->setObjectName(QStringLiteral("LstConfig"));
    TxtConfig = new QLineEdit(this);
    TxtConfig->setObjectName(QStringLiteral("TxtConfig"));
    TxtConfig->setMaxLength(30);
    TxtConfig->setToolTip(QStringLiteral("Para guardar un borrador debe asignarle un nombre"));
    CmdGuardaBorrador = boton(QStringLiteral("CmdGuardaBorrador"), QStringLiteral("Guardar"));
    CmdVaciar = boton(QStringLiteral("CmdVaciar"), QStringLiteral("Borrar"));

    etiqueta(QStringLiteral("Todos los campos"), 0, 0);
    etiqueta(QStringLiteral("Campos Seleccionados"), 0, 2);
    // Both field lists span rows 1 to 6, the height of the six buttons stacked between them in
    // column 1.
    g->addWidget(lstTodos, 1, 0, 6, 1);
    g->addWidget(cmdAgregar, 1, 1);
    g->addWidget(cmdQuitar, 2, 1);
    g->addWidget(CmdTodos, 3, 1);
    g->addWidget(CmdNada, 4, 1);
    g->addWidget(cmdSubir, 5, 1);
    g->addWidget(cmdBajar, 6, 1);
    g->addWidget(lstSeleccionado, 1, 2, 6, 1);
    etiqueta(QStringLiteral("Agrupar por fila"), 7, 0);
    g->addWidget(CmbAgrupar, 7, 1, 1, 2);
    etiqueta(QStringLiteral("Totalizar por columna"), 8, 0);
    g->addWidget(CmbAgrupar2, 8, 1, 1, 2);
    etiqueta(QStringLiteral("Tipo de Grafico"), 9, 0);
    g->addWidget(CmbTipoGrafico, 9, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Condicion aplicada a la tabla seleccionada. WHERE"), this), 10, 0, 1, 3);
    g->addWidget(TxtFiltro, 11, 0, 1, 3);
    etiqueta(QStringLiteral("Configuraciones Guardadas"), 12, 0);
    g->addWidget(LstConfig, 13, 0, 1, 3);
    etiqueta(QStringLiteral("Nombre para la configuracion actual"), 14, 0);
    g->addWidget(TxtConfig, 14, 1, 1, 2);
    g->addWidget(CmdGuardaBorrador, 15, 1);
    g->addWidget(CmdVaciar, 15, 2);

    connect(cmdAgregar, &QPushButton::clicked, this, [this] { cmdAgregar_Click(); });
    connect(cmdQuitar, &QPushButton::clicked, this, [this] { cmdQuitar_Click(); });
    connect(cmdSubir, &QPushButton::clicked, this, [this] { cmdSubir_Click(); });
    connect(cmdBajar, &QPushButton::clicked, this, [this] { cmdBajar_Click(); });
    connect(CmdTodos, &QPushButton::clicked, this, [this] { CmdTodos_Click(); });
    connect(CmdNada, &QPushButton::clicked, this, [this] { cmdNada_Click(); });
    connect(CmdGuardaBorrador, &QPushButton::clicked, this, [this] { CmdGuardaBorrador_Click(); });
    connect(CmdVaciar, &QPushButton::clicked, this, [this] { CmdVaciar_Click(); });
    connect(LstConfig, &QListWidget::itemClicked, this, [this] { LstConfig_Click(); });
    // An explicit hide keeps the frame closed when its parent is shown; it appears only once
    // something shows it.
    hide();
}

DLL_BaseDatos &FrmConfiguracion::baseDatos() const
{
    return base ? *base : Contexto().gBase();
}

void FrmConfiguracion::CargarCombos()
{
    CmbTipoGrafico->clear();
    CmbTipoGrafico->addItems({QStringLiteral("Barras 2D"), QStringLiteral("Barras 3D"), QStringLiteral("Pasteles 2D"),
                              QStringLiteral("Step 3D"), QStringLiteral("Step 2D")});
    const QStringList grupos{QStringLiteral("Cliente"),           QStringLiteral("Vendedor"),
                             QStringLiteral("Motivo de Venta"),   QStringLiteral("Provincia"),
                             QStringLiteral("Categoria Cliente"), QStringLiteral("Localidad"),
                             QStringLiteral("Condicion de Venta"), QStringLiteral("Unidad de Negocio")};
    CmbAgrupar->clear();
    CmbAgrupar->addItems(grupos);
    CmbAgrupar2->clear();
    CmbAgrupar2->addItem(QStringLiteral("Mes/Año"));
    CmbAgrupar2->addItems(grupos);
    // The layout-name list belongs to the caller and may be null, so its use is guarded here and
    // in refrescaNombres.
    if (CmbConfig) {
        CmbConfig->clear();
        CmbConfig->addItems(NombresConfiguracionCrm(baseDatos()));
        CmbConfig->setCurrentIndex(-1);   // nothing selected
    }
}

// Rebuilds the selection from nothing: the fixed fields first, then the ticked ones in the order
// of the full list. An order made earlier with the up and down buttons is lost. Fixed fields are
// skipped in the loop, since they are usually ticked too and would appear twice.
void FrmConfiguracion::cmdAgregar_Click()
{
    lstSeleccionado->clear();
    lstSeleccionado->addItems(kCamposFijos);
    for (int i = 0; i < lstTodos->count(); ++i) {
        const QListWidgetItem *it = lstTodos->item(i);
        if (it->checkState() == Qt::Checked && !EsFijo(it->text())) lstSeleccionado->addItem(it->text());
    }
}

void FrmConfiguracion::cmdQuitar_Click()
{
    lstSeleccionado->clear();
    lstSeleccionado->addItems(kCamposFijos);
}

void FrmConfiguracion::CmdTodos_Click()
{
    for (int i = 0; i < lstTodos->count(); ++i) lstTodos->item(i)->setCheckState(Qt::Checked);
}

// Unticks everything but the fixed fields. LeerCampos also calls it, to start from a known state
// before ticking a stored layout's fields.
void FrmConfiguracion::cmdNada_Click()
{
    for (int i = 0; i < lstTodos->count(); ++i) {
        QListWidgetItem *it = lstTodos->item(i);
        it->setCheckState(EsFijo(it->text()) ? Qt::Checked : Qt::Unchecked);
    }
}

void FrmConfiguracion::cmdSubir_Click()
{
    const int p = lstSeleccionado->currentRow();
    // Rows 0 to 2 hold the fixed fields, so row 3 is the first movable one and must not climb over
    // them. With nothing selected the row is -1, which the first test catches before item(p) is
    // read.
    if (p <= 0 || p == 3 || EsFijo(lstSeleccionado->item(p)->text())) return;
    lstSeleccionado->insertItem(p - 1, lstSeleccionado->takeItem(p));
    lstSeleccionado->setCurrentRow(p - 1);
}

void FrmConfiguracion::cmdBajar_Click()
{
    const int p = lstSeleccionado->currentRow();
    if (p < 0 || p >= lstSeleccionado->count() - 1 || EsFijo(lstSeleccionado->item(p)->text())) return;
    // The row is taken out before it is put back. Moving row 3 down, the old row 4 slides up to 3,
    // and inserting at 4 lands just below it. The selection follows the field, so repeated clicks
    // keep moving the same one.
    lstSeleccionado->insertItem(p + 1, lstSeleccionado->takeItem(p));
    lstSeleccionado->setCurrentRow(p + 1);
}

void FrmConfiguracion::CmdGuardaBorrador_Click()
{
    ConfiguracionAnalisis c;
    for (int i = 0; i < lstSeleccionado->count(); ++i) c.campos << lstSeleccionado->item(i)->text();
    c.filtro = TxtFiltro->toPlainText();
    c.grafico = CmbTipoGrafico->currentText();
    c.fila = CmbAgrupar->currentText();
    c.totalizar = CmbAgrupar2->currentText();
    // A blank name writes nothing and shows no message, but the lists of names are still read
    // again below.
    if (!TxtConfig->text().trimmed().isEmpty() && !GuardaConfiguracion(TxtConfig->text(), c))
        Cajas().Muestra(QStringLiteral("No se pudo guardar la configuracion \"%1\".").arg(TxtConfig->text().trimmed()),
                        EstiloCaja::Exclamacion, QStringLiteral("Aviso al operador"));
    refrescaNombres();
}

void FrmConfiguracion::refrescaNombres()
{
    EjecutaPasos(QStringLiteral("CmdGuardaBorrador_Click"), {[&] {
        // The names are fetched before either list is cleared, so an error thrown by the query
        // leaves the shown names as they were.
        const QStringList nombres = ConfiguracionesGuardadas(baseDatos());
        LstConfig->clear();
        LstConfig->addItems(nombres);
        if (CmbConfig) {
            CmbConfig->clear();
            CmbConfig->addItems(nombres);
            // Filling an emptied combo box makes Qt select its first entry, so the selection is
            // taken away again.
            CmbConfig->setCurrentIndex(-1);
        }
    }});
}

void FrmConfiguracion::CmdVaciar_Click()
{
    QString error;
    if (!BorraConfiguracion(baseDatos(), TxtConfig->text(), &error))
        Cajas().Muestra(error, EstiloCaja::Aceptar, QStringLiteral("Aviso al operador"));
}

void FrmConfiguracion::LstConfig_Click()
{
    // The clicked name goes into the name box first because LeerCampos takes the name from there.
    // Saving or deleting afterwards therefore acts on the layout just picked.
    if (const QListWidgetItem *it = LstConfig->currentItem()) TxtConfig->setText(it->text());
    LeerCampos();
}

void FrmConfiguracion::LeerCampos()
{
    const std::optional<ConfiguracionAnalisis> c = LeeConfiguracion(TxtConfig->text());
    // An unknown name leaves the frame as it stands, with no message.
    if (!c) return;
    lstSeleccionado->clear();
    lstSeleccionado->addItems(c->campos);
    // Must come before the loop below, or fields ticked for the previous layout would stay ticked.
    // A stored field that the full list lacks ticks nothing, yet remains in the selection and is
    // saved again with it.
    cmdNada_Click();
    for (const QString &campo : c->campos)
        for (int i = 0; i < lstTodos->count(); ++i)
            if (lstTodos->item(i)->text().compare(campo, Qt::CaseInsensitive) == 0) {
                lstTodos->item(i)->setCheckState(Qt::Checked);
                break;
            }
    CmbTipoGrafico->setCurrentText(c->grafico);
    CmbAgrupar->setCurrentText(c->fila);
    CmbAgrupar2->setCurrentText(c->totalizar);
    TxtFiltro->setPlainText(c->filtro);
}

// Empties the composed layout and its name. The ticks in the full list and the list of saved
// layouts are left alone.
void FrmConfiguracion::Limpiar()
{
    CmbAgrupar->setCurrentText(QString());
    CmbAgrupar2->setCurrentText(QString());
    TxtConfig->clear();
    CmbTipoGrafico->setCurrentText(QString());
    TxtFiltro->clear();
    lstSeleccionado->clear();
}
