/*
 * A popup that searches a code table for a host's line edit, or shows a month calendar when the
 * field holds a date, and hands back the choice. MostrarBusquedaCodigo opens it:
 * BusquedaDisponible has to run first, since it applies the table map and opens the connection
 * that Busqueda reads through. A change in the box passes through TxtBusqueda_Change into
 * Busqueda, which fills the list or redraws the calendar. Keys, buttons and double clicks that
 * choose end in ObtieneCodigo, which sets codigo and emits CodigoSeleccionado. The box's tag
 * selects list or calendar layout, Buscar carries the pending text, and SaltarBusqueda holds back
 * one search.
 */
#include "ui/search/busqueda_codigo.h"

#include "core/errores.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/error_ejecucion.h"
#include "platform/utilidades.h"
#include "ui/framework/texto_campos.h"
#include "ui/search/alta_directa.h"
#include "ui/search/calendario_busqueda.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace {

// Sizes are the suite's twips, 15 to a pixel.
constexpr int px(int twips) { return twips / 15; }

// In twips: 3900 gives 260 pixels, 2295 gives 153 and 20 gives 1, the division dropping the
// remainder.
constexpr int kAnchoNormal = 3900;
constexpr int kAnchoFecha = 2295;
constexpr int kSubida = 20;

bool igual(const QString &a, const char *b) { return a.compare(QLatin1StringView(b), Qt::CaseInsensitive) == 0; }

// A widget counts as inside itself, and a null one is inside nothing; the focus test in the
// constructor relies on both.
bool dentroDe(const QWidget *w, const QWidget *contenedor)
{
    for (; w; w = w->parentWidget())
        if (w == contenedor) return true;
    return false;
}

// The code of a list row: its last 15 characters, trimmed.
QString codigoDeFila(const QString &fila) { return fila.right(15).trimmed(); }

// Settings for which sp_Cfg may answer with the auxiliary value when the main one is empty.
const char *const kMensajesAux[] = {"Mensaje_Respuesta", "Mensaje_Recibido", "Mensaje_Bienvenida",
                                    "Mensaje_FueraHorario", "Mensaje_ContactosIgnorados"};

// A list row drawn in two parts: the description on the left, cut where it
// would reach the code, and the code right-aligned in its own column.
class DelegadoFilaBusqueda : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Width in pixels of the widest code now listed. Busqueda sets it after filling the list, so
    // the rows share one column.
    int anchoCodigo = 0;

    void paint(QPainter *pintor, const QStyleOptionViewItem &opcion, const QModelIndex &indice) const override
    {
        QStyleOptionViewItem o = opcion;
        initStyleOption(&o, indice);
        const QString fila = o.text;
        // With the text blanked the style paints just the background and the selection, and both
        // parts are drawn by hand below. The item itself keeps the full row, which codigoDeFila
        // and DescripcionDeFila read.
        o.text.clear();
        const QWidget *w = o.widget;
        QStyle *estilo = w ? w->style() : QApplication::style();
        estilo->drawControl(QStyle::CE_ItemViewItem, &o, pintor, w);
        const ZonasFilaBusqueda z = ZonasDeFila(o.rect, anchoCodigo);
        pintor->save();
        pintor->setFont(o.font);
        pintor->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        const QFontMetrics m(o.font);
        pintor->drawText(z.descripcion, Qt::AlignLeft | Qt::AlignVCenter,
                         m.elidedText(DescripcionDeFila(fila), Qt::ElideRight, z.descripcion.width()));
        pintor->drawText(z.codigo, Qt::AlignRight | Qt::AlignVCenter, codigoDeFila(fila));
        pintor->restore();
    }
};

} // namespace

ZonasFilaBusqueda ZonasDeFila(const QRect &fila, int anchoCodigo, int margen)
{
    // A code column wider than the row is cut to the row less both margins, and the description
    // then gets no width. For a row 200 wide from 0, a margin of 4 and a code of 50, the code
    // covers 146 to 195 and the description 4 to 141, leaving a gap of 4.
    const int ancho = std::min(std::max(0, anchoCodigo), std::max(0, fila.width() - 2 * margen));
    ZonasFilaBusqueda z;
    z.codigo = QRect(fila.right() - margen - ancho + 1, fila.top(), ancho, fila.height());
    z.descripcion = QRect(fila.left() + margen, fila.top(), std::max(0, z.codigo.left() - margen - fila.left() - margen),
                          fila.height());
    return z;
}

BusquedaCodigo::BusquedaCodigo(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("BusquedaCodigo1"));
    setAutoFillBackground(true);
    setFrameShape(QFrame::Box);
    QPalette blanco = palette();
    blanco.setColor(QPalette::Window, Qt::white);
    blanco.setColor(QPalette::Base, Qt::white);
    blanco.setColor(QPalette::Text, Qt::black);
    setPalette(blanco);

    TxtBusqueda = new QLineEdit(this);
    TxtBusqueda->setObjectName(QStringLiteral("TxtBusqueda"));
    TxtBusqueda->setFrame(false);
    TxtBusqueda->setMaxLength(50);
    QFont f(QStringLiteral("Arial Rounded MT Bold"));
    f.setPointSizeF(8.25);
    TxtBusqueda->setFont(f);
    TxtBusqueda->setGeometry(0, 0, px(3045), px(285) + 4);
    // textChanged also fires when code sets the text, so each setText that really changes the box
    // starts a search, unless signals are blocked or SaltarBusqueda is set.
    connect(TxtBusqueda, &QLineEdit::textChanged, this, [this] { TxtBusqueda_Change(); });
    TxtBusqueda->installEventFilter(this);
    // In a date search a paste goes through the date mask, as the keys do.
    gTexto().FiltraPegado(TxtBusqueda, [this] { return esFecha(); });

    const auto boton = [this](const QString &nombre, const QString &texto, const QString &ayuda) {
        auto *b = new QToolButton(this);
        b->setObjectName(nombre);
        b->setText(texto);
        b->setToolTip(ayuda);
        b->setAutoRaise(true);
        // A click on a button must not take the focus out of the box or the list.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(px(285) + 4, px(285) + 4);
        return b;
    };
    IMGOK = boton(QStringLiteral("IMGOK"), QStringLiteral("\u2714"), QStringLiteral("Aceptar"));
    imgMas = boton(QStringLiteral("imgMas"), QStringLiteral("+"), QStringLiteral("Agregar un registro nuevo"));
    ImgX = boton(QStringLiteral("ImgX"), QStringLiteral("\u2716"), QStringLiteral("Cancelar"));
    connect(IMGOK, &QToolButton::clicked, this, [this] { IMGOK_Click(); });
    connect(imgMas, &QToolButton::clicked, this, [this] { imgMas_Click(); });
    connect(ImgX, &QToolButton::clicked, this, [this] { ImgX_Click(); });

    LstBusqueda = new QListWidget(this);
    LstBusqueda->setObjectName(QStringLiteral("LstBusqueda"));
    LstBusqueda->setTextElideMode(Qt::ElideNone);
    // Each row shows its code in view, however long its description.
    LstBusqueda->setItemDelegate(new DelegadoFilaBusqueda(LstBusqueda));
    LstBusqueda->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LstBusqueda->installEventFilter(this);
    // Both signals are needed: this one follows the arrow keys, while itemClicked also covers a
    // click on the row that is already current, which changes no row.
    connect(LstBusqueda, &QListWidget::currentRowChanged, this, [this] { LstBusqueda_Click(); });
    connect(LstBusqueda, &QListWidget::itemClicked, this, [this] { LstBusqueda_Click(); });
    connect(LstBusqueda, &QListWidget::itemDoubleClicked, this, [this] { ObtieneCodigo(false); });

    // The month calendar, hidden until a date field asks for it.
    Calendar = new QFrame(this);
    Calendar->setObjectName(QStringLiteral("Calendar"));
    Calendar->setAutoFillBackground(true);
    Calendar->setGeometry(0, px(240), px(2775), px(3255));
    CmbMes = new QComboBox(Calendar);
    CmbMes->setObjectName(QStringLiteral("CmbMes"));
    CmbMes->setEditable(true);
    CmbMes->setGeometry(px(120), px(240), px(1335), px(315) + 4);
    CmbAnio = new QComboBox(Calendar);
    CmbAnio->setObjectName(QStringLiteral("CmbAño"));
    CmbAnio->setEditable(true);
    CmbAnio->setGeometry(px(1680), px(240), px(975), px(315) + 4);
    // The month is picked by name and turned into its number. The activated signal comes from the
    // user's choice alone, so code that sets the combos has to build the grid itself.
    const auto alElegir = [this] { ArmarAlmanaque(QString::number(CalendarioBusqueda::Nromes(CmbMes->currentText().trimmed())), CmbAnio->currentText()); };
    connect(CmbMes, &QComboBox::activated, this, alElegir);
    connect(CmbAnio, &QComboBox::activated, this, alElegir);
    const QStringList encabezados = CalendarioBusqueda::Encabezados();
    for (int c = 0; c < 7; ++c) {
        auto *l = new QLabel(encabezados.at(c), Calendar);
        l->setObjectName(QStringLiteral("LblDesc_%1").arg(c));
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(px(120 + 360 * c), px(720), px(360), px(240));
        LblDesc << l;
    }
    grupoDias_ = new QButtonGroup(this);
    QFont negrita(QStringLiteral("Arial"));
    negrita.setPointSizeF(8.25);
    negrita.setBold(true);
    // Seven buttons to a row: button 9 falls in column 2 of row 1, at 56 and 88 pixels. The
    // button's index is also its id in the group and the argument of its click handler.
    for (int k = 0; k < CalendarioBusqueda::kBotones; ++k) {
        auto *b = new QToolButton(Calendar);
        b->setObjectName(QStringLiteral("OptDia_%1").arg(k));
        b->setCheckable(true);
        b->setFont(negrita);
        b->setText(QStringLiteral("."));
        b->setGeometry(px(120 + 360 * (k % 7)), px(960 + 360 * (k / 7)), px(360), px(360));
        b->installEventFilter(this);
        grupoDias_->addButton(b, k);
        connect(b, &QToolButton::clicked, this, [this, k] { OptDia_Click(k); });
        OptDia << b;
    }
    Calendar->hide();

    // The control's loss of focus: the focus going to another control of its
    // window (a message box or a dialog of its own is no loss).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antes, QWidget *ahora) {
        // A null new widget means the focus left the application's window, which does not count as
        // a loss. Moves between the control's own parts are ruled out by the last test.
        if (!isVisible() || !ahora || !dentroDe(antes, this) || dentroDe(ahora, this)) return;
        if (ahora->window() != window()) return;
        emit PerdioFoco();
    });
    resize(px(3930), px(3780));
}

BusquedaCodigo::~BusquedaCodigo() = default;

// Depends on the tag that BusquedaDisponible puts on the box, so before that call the answer
// belongs to the previous search.
bool BusquedaCodigo::esFecha() const { return igual(TxtBusqueda->property("tag").toString(), "FECHA"); }

// Asks whether the calendar was hidden explicitly, not whether it is on screen: BusquedaDisponible
// loads it while the control itself may still be hidden, and isVisible would say no then.
bool BusquedaCodigo::CalendarioVisible() const { return !Calendar->isHidden(); }

// ---- the connection and the settings ------------------------------------------

int BusquedaCodigo::TratamientoErrores(const ErrorEjecucion &CodErr, std::optional<int> Botones, const QString &Rutina)
{
    // Number 0 stands for no error and shows nothing; otherwise the operator's answer goes back to
    // whoever runs the steps.
    if (CodErr.Numero == 0) return 0;
    QString titulo = CodErr.Origen;
    if (!Rutina.isEmpty()) titulo += QStringLiteral(" - ") + Rutina;
    titulo += QStringLiteral(" Aviso al operador!!! ");
    return Cajas().Muestra(MensajeError(CodErr), Botones.value_or(EstiloCaja::ErrorEstandar), titulo);
}

// Opens a connection of the search's own with the settings of the main one, then reads the two
// switches that turn searches off. A blank connection string leaves the control marked as not
// connected, and each later call through BusquedaDisponible tries again.
void BusquedaCodigo::AbrirConexion()
{
    if (gConnString.trimmed().isEmpty()) {
        conexionAbierta_ = false;
        return;
    }
    DLL_BaseDatos &principal = basePrincipal ? *basePrincipal : Contexto().gBase();
    EjecutaPasos([this](const ErrorEjecucion &e) { return TratamientoErrores(e); },
                 {
                     [&] {
                         auto cnn = std::make_unique<DLL_BaseDatos>();
                         cnn->Proveedor = principal.ObtieneProveedor();
                         cnn->Servidor = principal.Servidor;
                         cnn->BaseDeDatos = principal.BaseDeDatos;
                         cnn->Usuario = principal.Usuario;
                         cnn->Password = principal.Password;
                         bool blanco = false;
                         cnn->OpenServerADODB(blanco, 3, QString(), false, false);
                         if (!cnn->Conectado())
                             throw ErrorEjecucion(NumeroError::ErrorBaseDatos,
                                                  QStringLiteral("No se pudo abrir la conexion de la busqueda: ") +
                                                      cnn->ultimoErrorConexion(),
                                                  QStringLiteral("BusquedaCodigo"));
                         // Stored only after the connection is up, so a failed attempt does not
                         // replace cnn_. It has to be in place before the later steps, because
                         // sp_Cfg reads through it.
                         cnn_ = std::move(cnn);
                         conexionAbierta_ = true;
                     },
                     [&] { RegistraProcedimientosBusqueda(); },
                     [&] {
                         DeshabilitarBCArticulos =
                             igual(sp_Cfg(QStringLiteral("DeshabilitaBusquedaCodigoArt")).trimmed(), "SI");
                     },
                     [&] {
                         DeshabilitarBCTodos = igual(sp_Cfg(QStringLiteral("DeshabilitaBusquedaCodigo")).trimmed(), "SI");
                     },
                 });
}

// Three outcomes look alike to a careless caller: an empty string for no connection or a failed
// read, a single blank for a setting without a row, and otherwise the value. Callers here trim
// before comparing.
QString BusquedaCodigo::sp_Cfg(const QString &Campo, QString *ValorAux)
{
    if (ValorAux) ValorAux->clear();
    if (!cnn_) return {};
    // No events are let through here: the settings are read as the search
    // opens under a key, and the keys typed meanwhile would reach the field
    // before the search took the focus, and be lost.
    Recordset rs;
    QString valor, aux;
    const bool completo = EjecutaPasos(
        [this](const ErrorEjecucion &e) { return TratamientoErrores(e, std::nullopt, QStringLiteral("sp_Cfg")); },
        {
            [&] {
                if (!cnn_->EjecutaProcedimiento(QStringLiteral("sp1_getCfg"), {Campo}, &rs))
                    throw ErrorEjecucion(NumeroError::ErrorBaseDatos, cnn_->Errors().descripciones(),
                                         QStringLiteral("BusquedaCodigo"));
            },
            [&] {
                if (rs.vacio()) {
                    // The blank keeps a missing setting apart from an empty one, so the fallback
                    // to the auxiliary value below is not taken for it.
                    valor = QStringLiteral(" ");
                    return;
                }
                valor = DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("Valor"))).toString();
                aux = DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("ValorAux"))).toString();
            },
        },
        AlReintentar::Sale);
    if (!completo) return {};
    // Handed over only after a full read; on failure the caller's string stays cleared, as it was
    // on entry.
    if (ValorAux) *ValorAux = aux;
    for (const char *clave : kMensajesAux)
        if (igual(Campo, clave) && valor.isEmpty() && !aux.isEmpty()) return aux;
    return valor;
}

// The table map may call this before BusquedaDisponible has opened the connection, so it opens one
// on demand. A failed query, an unknown user, a missing column and a null seller all give an empty
// string.
QString BusquedaCodigo::vendedorDeUsuario(const QString &usuario)
{
    if (!conexionAbierta_) AbrirConexion();
    if (!cnn_) return {};
    Recordset rs;
    if (!cnn_->AbreRecordset(QStringLiteral("SELECT * FROM ta_USUARIOS where LTRIM(RTRIM(NOMBRE)) = ?"), rs,
                             Cursor::SoloAdelante, Bloqueo::SoloLectura, {usuario}) ||
        rs.vacio() || rs.indiceCampo(QStringLiteral("IdVendedor")) < 0)
        return {};
    const QVariant v = rs.valor(QStringLiteral("IdVendedor"));
    return v.isNull() ? QString() : v.toString();
}

// ---- the table map and the search ------------------------------------------------

bool BusquedaCodigo::BusquedaDisponible(const QString &TB)
{
    // Set before anything else, since esFecha and the layout depend on it even when the search is
    // then refused.
    TxtBusqueda->setProperty("tag", TB);
    if (DeshabilitarBCTodos) return false;
    // Hidden first so that a calendar left by an earlier date field does not linger; it comes back
    // only if the map asks for it.
    Calendar->hide();
    EntornoMapaBusqueda e;
    e.DeshabilitarBCArticulos = DeshabilitarBCArticulos;
    e.Cuenta = Cuenta;
    e.Usuario = DLL_Utilidades::ValorNoNulo(Usuario).toString();
    e.vendedorDeUsuario = [this](const QString &u) { return vendedorDeUsuario(u); };
    const ResultadoMapaBusqueda r = AplicaMapaBusqueda(TB, busqueda, e);
    if (r.calendario) CargarCalendario();
    if (r.terminoAntes) return false;
    if (!conexionAbierta_) AbrirConexion();
    // Runs after the connection is opened, because the user's right is read through it. It also
    // sets AnchoCodigo, which imgMas_Click later passes on as the width of the new code.
    imgMas->setVisible(AltaDisponible());
    // Undoes the limit of 10 that CargarCalendario puts on the box for dates.
    if (!CalendarioVisible()) TxtBusqueda->setMaxLength(50);
    if (!Tabla.isEmpty() && !Buscar.isEmpty()) TxtBusqueda->setText(Buscar.trimmed());
    return r.disponible;
}

void BusquedaCodigo::Busqueda()
{
    if (CalendarioVisible()) {
        // An empty box keeps the text already pending in Buscar, so the calendar opens on the host
        // field's date.
        if (!TxtBusqueda->text().trimmed().isEmpty()) TextoIngresado = Buscar = TxtBusqueda->text();
        else TextoIngresado = Buscar;
        CargarCalendario();
        TxtBusqueda->setFocus();
        return;
    }
    // A one-time flag: it is cleared as it is used, and the next change of text searches again.
    if (SaltarBusqueda) {
        SaltarBusqueda = false;
        return;
    }
    LstBusqueda->clear();
    TextoIngresado = TxtBusqueda->text();
    if (igual(Tabla, "FECHA")) return;
    const SentenciaBusqueda s = ArmaSentenciaBusqueda(busqueda, Buscar, idLista);
    if (!s.sql.isEmpty() && cnn_) {
        Recordset rs;
        if (cnn_->AbreRecordset(s.sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, s.valores)) {
            // The description first, then the code; the model table's one
            // column is both.
            const int c = rs.FieldCount() > 1 ? 1 : 0;
            if (!rs.Eof()) LstBusqueda->show();
            const QFontMetrics m(LstBusqueda->font());
            int anchoCodigo = 0;
            for (; !rs.Eof(); rs.MoveNext()) {
                const QString fila = FilaBusqueda(DLL_Utilidades::ValorNoNulo(rs.valor(0)).toString(),
                                                  DLL_Utilidades::ValorNoNulo(rs.valor(c)).toString());
                // Measured with the same trimmed code the delegate paints; the greatest width is
                // handed over after the loop.
                anchoCodigo = std::max(anchoCodigo, m.horizontalAdvance(codigoDeFila(fila)));
                LstBusqueda->addItem(fila);
            }
            if (auto *d = dynamic_cast<DelegadoFilaBusqueda *>(LstBusqueda->itemDelegate())) d->anchoCodigo = anchoCodigo;
        }
    }
    // The pending text is used up, so a later BusquedaDisponible does not put it back in the box.
    // The calendar branch returns earlier and keeps it.
    Buscar.clear();
}

void BusquedaCodigo::AbiertaPara(QLineEdit *campo)
{
    // The filter moves with the field, so only the field being searched for can close the box. A
    // null field just detaches the old one.
    if (campo_ != campo) {
        if (campo_) campo_->removeEventFilter(this);
        campo_ = campo;
        if (campo_) campo_->installEventFilter(this);
    }
    // In a date search CargarCalendario has already filled the box, and its text must stay.
    if (CalendarioVisible() || !campo) return;
    // What an earlier field left in the box goes: the box shows this
    // field's text, and the search that follows lists for it.
    const QSignalBlocker sinBusqueda(TxtBusqueda);
    // Signals are blocked here, so this change lists nothing; the caller has to run Busqueda
    // afterwards.
    TxtBusqueda->setText(campo->text().trimmed());
    LstBusqueda->clear();
}

// The single way out of the search, also for a cancel, which hands back an empty code. A typed
// text comes from the box, a date from the box too, and otherwise the code is cut from the current
// list row. For an unfilled date mask, trimming leaves "/  /": two slashes against four characters
// less two blanks, so it is cleared, while 05/03/2024 has eight digits more and stays.
void BusquedaCodigo::ObtieneCodigo(bool DesdeTxt)
{
    if (DesdeTxt) {
        codigo = TxtBusqueda->text().trimmed();
    } else if (CalendarioVisible()) {
        codigo = TxtBusqueda->text().trimmed();
        Calendar->hide();
    } else {
        const QListWidgetItem *fila = LstBusqueda->currentItem();
        codigo = fila ? codigoDeFila(fila->text()) : QString();
    }
    // A date box left with nothing typed in its mask hands back no date.
    if (esFecha() && codigo.count(u'/') == codigo.size() - codigo.count(u' ')) codigo.clear();
    // Comes last, because receivers read codigo, and a calendar that was open is already hidden.
    emit CodigoSeleccionado();
}

// ---- direct insert -------------------------------------------------------------------

bool BusquedaCodigo::AltaDisponible()
{
    // Without a connection no right can be read, so the table list alone decides. The width is set
    // in both branches.
    if (!cnn_) {
        AnchoCodigo = 4;
        const TablaAlta *t = TablaAltaDirecta(Tabla);
        if (t) AnchoCodigo = t->ancho;
        return t != nullptr;
    }
    // The leading colons reach the free function, which this method's own name would hide.
    return ::AltaDisponible(*cnn_, Tabla, Usuario, AnchoCodigo);
}

void BusquedaCodigo::imgMas_Click()
{
    if (TxtBusqueda->text().trimmed().isEmpty() || Tabla.trimmed().isEmpty()) return;
    const QString titulo = Contexto().sesion.gNombrePrograma;
    if (!cnn_) {
        Cajas().Muestra(MensajeErrorAlta(Tabla, QString(), QStringLiteral("La busqueda no tiene conexion con la base de datos.")),
                        EstiloCaja::Aceptar, titulo);
        return;
    }
    PedidoAlta p;
    p.tabla = Tabla;
    p.campoCodigo = busqueda.CampoCodigo;
    p.campoDesc = busqueda.CampoDesc;
    p.texto = TxtBusqueda->text();
    p.cuenta = Cuenta;
    // The width found when the search opened, 25 for maintenance records and 4 for the other
    // listed tables.
    p.ancho = AnchoCodigo;
    const ResultadoAlta r = AltaDirecta(*cnn_, p);
    switch (r.estado) {
    case ResultadoAlta::Estado::Nada: return;
    case ResultadoAlta::Estado::Duplicado:
    // The box keeps its text, so the operator can correct it or pick the existing entry.
    case ResultadoAlta::Estado::Error: Cajas().Muestra(r.mensaje, EstiloCaja::Aceptar, titulo); return;
    case ResultadoAlta::Estado::Hecho: break;
    }
    // The new code replaces the typed description, and ObtieneCodigo then returns it trimmed: "
    // 7" comes back as "7".
    TxtBusqueda->setText(r.codigo);
    ObtieneCodigo(true);
}

// ---- keyboard and mouse ------------------------------------------------------------

void BusquedaCodigo::TxtBusqueda_Change()
{
    // Buscar has to hold the new text before Busqueda runs, because the statement is built from it
    // and not from the box.
    Buscar = TxtBusqueda->text();
    CodigoNoConfirmado = Buscar;
    Busqueda();
}

void BusquedaCodigo::enterEnCaja()
{
    const QString texto = TxtBusqueda->text().trimmed();
    // The question is asked only when an insert is offered, nothing matched and the text has more
    // than four characters. "ABCD" is handed back as a code, while "ABCDE" is taken for a possible
    // new description.
    if (imgMas->isHidden() || LstBusqueda->count() > 0 || texto.size() <= 4) {
        ObtieneCodigo(true);
        return;
    }
    const int r = Cajas().Muestra(NombreTablaPlano(Tabla) + QStringLiteral("\r\nDesea dar de alta un registro nuevo?"),
                                  EstiloCaja::SiNo + EstiloCaja::Pregunta, QStringLiteral("Aviso al operador"));
    // Answering no hands back the typed text unchanged; answering yes leaves the closing to
    // imgMas_Click, which does not close after a refusal.
    if (r == Respuesta::Si) imgMas_Click();
    else ObtieneCodigo(true);
}

void BusquedaCodigo::LstBusqueda_Click()
{
    const QListWidgetItem *fila = LstBusqueda->currentItem();
    if (!fila) return;
    const QString descripcion = DescripcionDeFila(fila->text());
    // Showing the description must not search again; an unchanged text
    // searches nothing, so nothing is to be skipped then.
    if (descripcion == TxtBusqueda->text()) return;
    // Must be set before the text, since the change signal runs at once, inside setText. Without
    // it the list would be cleared under the row just chosen.
    SaltarBusqueda = true;
    TxtBusqueda->setText(descripcion);
}

void BusquedaCodigo::tabulador()
{
    const QListWidgetItem *fila = LstBusqueda->currentItem();
    // Tab wants a row that is selected as well as current, so a row that merely holds the list's
    // position does not replace what was typed. IMGOK_Click asks only for a current row.
    if (fila && fila->isSelected() && !fila->text().trimmed().isEmpty()) ObtieneCodigo(false);
    else enterEnCaja();
}

void BusquedaCodigo::IMGOK_Click()
{
    const QListWidgetItem *fila = LstBusqueda->currentItem();
    if (fila && !fila->text().trimmed().isEmpty()) ObtieneCodigo(false);
    else enterEnCaja();
}

void BusquedaCodigo::ImgX_Click()
{
    // The empty box makes ObtieneCodigo return an empty code, which is how the host learns of a
    // cancel.
    TxtBusqueda->clear();
    ObtieneCodigo(true);
}

// One filter serves the box, the list, the day buttons and the host's field, and the order of its
// blocks matters: the field is dealt with first and its events pass on, then Tab and Escape for
// every part of the control, and last the keys particular to each part. Returning true stops the
// event before the widget sees it.
bool BusquedaCodigo::eventFilter(QObject *objeto, QEvent *evento)
{
    const QEvent::Type t = evento->type();
    if (objeto == campo_ && objeto != nullptr) {
        // The box closes with its field.
        if (t == QEvent::Hide || (t == QEvent::EnabledChange && !campo_->isEnabled())) hide();
        return false;
    }
    // Tab chooses, as Enter does, instead of moving into the list.
    if (t == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(evento)->key();
        if ((k == Qt::Key_Tab || k == Qt::Key_Backtab) &&
            (objeto == TxtBusqueda || objeto == LstBusqueda || OptDia.contains(qobject_cast<QToolButton *>(objeto)))) {
            // From the list this takes the current row; from a day button, with the calendar open,
            // it takes the date in the box.
            if (objeto == TxtBusqueda) tabulador();
            else ObtieneCodigo(false);
            return true;
        }
    }
    // The control sees its keys before the window's shortcuts (Esc cancels
    // the search, not the window's run).
    if (t == QEvent::ShortcutOverride) {
        const int k = static_cast<QKeyEvent *>(evento)->key();
        if (k == Qt::Key_Escape || k == Qt::Key_Return || k == Qt::Key_Enter) {
            // Accepting the override makes Qt deliver the key as a normal press, which the code
            // below then handles.
            evento->accept();
            return true;
        }
        return false;
    }
    if (t == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Escape) {
        TxtBusqueda->clear();
        // Cleared by hand as well, since an already empty box sends no change signal that would do
        // it.
        Buscar.clear();
        ObtieneCodigo(true);
        return true;
    }
    if (objeto == TxtBusqueda) {
        if (t == QEvent::FocusIn) {
            const int n = int(TxtBusqueda->text().size());
            // In a date search the cursor returns to where it stood in the host's field, provided
            // the text is that long; otherwise it goes to the end, so typing continues the text.
            TxtBusqueda->setCursorPosition(CalendarioVisible() && SelStartInicial <= n ? SelStartInicial : n);
            return false;
        }
        if (t == QEvent::MouseButtonPress) {
            const int p = TxtBusqueda->cursorPosition();
            TxtBusqueda->deselect();
            TxtBusqueda->setCursorPosition(p);
            return false;
        }
        if (t != QEvent::KeyPress) return false;
        auto *k = static_cast<QKeyEvent *>(evento);
        if (k->key() == Qt::Key_Down && !CalendarioVisible()) {
            // Moving to the first row also shows its description in the box through
            // LstBusqueda_Click, without a new search.
            LstBusqueda->setFocus();
            if (LstBusqueda->count() > 0) LstBusqueda->setCurrentRow(0);
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            enterEnCaja();
            return true;
        }
        if (!esFecha()) return false;
        int codigoTecla = 0;
        // Printable keys and Backspace go through the date mask; arrows, Delete and the like are
        // left to the line edit.
        if (k->key() == Qt::Key_Backspace) codigoTecla = 8;
        else if (!k->text().isEmpty() && k->text().at(0).isPrint()) codigoTecla = k->text().at(0).unicode();
        else return false;
        gTexto().ClsDatosOk(TxtBusqueda, codigoTecla);
        // Zero after the call means that nothing is left to insert; the key is consumed either
        // way, so the line edit cannot add it a second time.
        if (codigoTecla == 0) return true;
        TxtBusqueda->insert(QString(QChar(codigoTecla)));
        return true;
    }
    if (objeto == LstBusqueda) {
        if (t == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(evento)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                ObtieneCodigo(false);
                return true;
            }
        }
        if (t == QEvent::KeyRelease && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Backspace) {
            const QString texto = TxtBusqueda->text();
            // Backspace in the list shortens the search text while the focus stays there: "ACEITE"
            // becomes "ACEIT", and the change runs a new search.
            if (!texto.trimmed().isEmpty()) TxtBusqueda->setText(texto.left(texto.trimmed().size() - 1));
            return true;
        }
        return false;
    }
    // An object that is no day button casts to null or is not found, and both give -1.
    const int dia = OptDia.indexOf(qobject_cast<QToolButton *>(objeto));
    if (dia >= 0) {
        if (t == QEvent::MouseButtonDblClick) {
            OptDia_DblClick(dia);
            return true;
        }
        if (t == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(evento)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                // With the calendar open this returns the date in the box, not the caption of the
                // focused button.
                ObtieneCodigo(false);
                return true;
            }
        }
    }
    return false;
}

// ---- layout ------------------------------------------------------------------------------

void BusquedaCodigo::resizeEvent(QResizeEvent *evento)
{
    QFrame::resizeEvent(evento);
    disponer();
}

void BusquedaCodigo::disponer()
{
    // The resize below triggers resizeEvent, which calls back into this method; the flag stops
    // that second pass.
    if (disponiendo_) return;
    disponiendo_ = true;
    if (esFecha()) {
        // A date search ignores the size the host asked for and shrinks or grows to fit the box
        // and the calendar.
        const QSize deseado(Calendar->width(), TxtBusqueda->height() + Calendar->height());
        if (size() != deseado) resize(deseado);
        LstBusqueda->hide();
    } else {
        Calendar->hide();
        LstBusqueda->show();
    }
    // Three buttons of 23 pixels and 6 to spare make 75, so a control 260 wide leaves 185 for the
    // box. The buttons are placed from the box's right edge, which is why its geometry is set
    // first.
    const int botones = ImgX->width() + imgMas->width() + IMGOK->width() + px(100);
    TxtBusqueda->setGeometry(0, 0, std::max(0, width() - botones), TxtBusqueda->height());
    IMGOK->move(TxtBusqueda->x() + TxtBusqueda->width() + 1, 0);
    imgMas->move(IMGOK->x() + IMGOK->width() + 1, 0);
    ImgX->move(imgMas->x() + imgMas->width() + 1, 0);
    const int arriba = TxtBusqueda->height() + 1;
    LstBusqueda->setGeometry(1, arriba, std::max(0, width() - 3), std::max(0, height() - arriba - 1));
    disponiendo_ = false;
}

// ---- the month calendar ------------------------------------------------------------

void BusquedaCodigo::CargarCalendario()
{
    using namespace CalendarioBusqueda;
    Calendar->show();
    Calendar->raise();
    LstBusqueda->hide();
    // Ten characters are exactly dd/MM/yyyy.
    TxtBusqueda->setMaxLength(10);
    // Can come back here through TxtBusqueda_Change and Busqueda. The recursion ends because
    // setting an unchanged text emits nothing.
    TxtBusqueda->setText(Buscar);
    const int n = int(TxtBusqueda->text().size());
    TxtBusqueda->setCursorPosition(SelStartInicial <= n ? SelStartInicial : n);
    // Lists with fewer than two months have not been filled yet, so this runs on the first opening
    // and starts at today. A valid date in Buscar overrides it below.
    if (CmbMes->count() < 2) {
        const QDate hoy = QDate::currentDate();
        CargarMesAnio();
        ArmarAlmanaque(QString::number(hoy.month()), QString::number(hoy.year()));
        Seleccionar(indiceDia(QString::number(hoy.day())));
        CmbMes->setCurrentText(NombreMes(hoy.month()));
        CmbAnio->setCurrentText(QString::number(hoy.year()));
    }
    // A text that is no full date leaves the grid on the month it was showing, so half-typed dates
    // do not disturb it.
    if (const std::optional<QDate> f = FechaDeBusqueda(Buscar)) {
        ArmarAlmanaque(QString::number(f->month()), QString::number(f->year()));
        TxtBusqueda->setText(f->toString(QStringLiteral("dd/MM/yyyy")));
        // Runs after ArmarAlmanaque, because the day is looked up among the captions the grid now
        // shows.
        Seleccionar(indiceDia(QString::number(f->day())));
        CmbMes->setCurrentText(NombreMes(f->month()));
        CmbAnio->setCurrentText(QString::number(f->year()));
    }
    TxtBusqueda->setFocus();
}

int BusquedaCodigo::indiceDia(const QString &caption) const
{
    QVector<CalendarioBusqueda::Celda> c;
    // Builds the cells from the buttons as they stand, with no colour filled in; only caption and
    // enabled state are carried over.
    for (const QToolButton *b : OptDia) c.append({b->text(), b->isEnabled(), QColor()});
    return CalendarioBusqueda::IndCaption(c, caption);
}

void BusquedaCodigo::CargarMesAnio()
{
    const QDate hoy = QDate::currentDate();
    CmbMes->clear();
    CmbMes->addItems(CalendarioBusqueda::NombresMeses());
    CmbMes->setCurrentText(CalendarioBusqueda::NombreMes(hoy.month()));
    CmbAnio->clear();
    CmbAnio->addItems(CalendarioBusqueda::Anios());
    CmbAnio->setCurrentText(QString::number(hoy.year()));
}

void BusquedaCodigo::ArmarAlmanaque(const QString &Mes, const QString &anio)
{
    const auto celdas = CalendarioBusqueda::ArmarAlmanaque(Mes, anio);
    if (!celdas) return;   // a month or year the lists do not offer: the grid stays
    CalendarioListo = false;
    // Qt does not let the checked button of an exclusive group be unchecked, so the group is
    // opened while the old choice is cleared and closed again afterwards.
    grupoDias_->setExclusive(false);
    for (int k = 0; k < OptDia.size(); ++k) {
        QToolButton *b = OptDia[k];
        const CalendarioBusqueda::Celda &c = celdas->at(k);
        b->setText(c.caption);
        b->setEnabled(c.habilitada);
        // The colour lives in the style sheet alone, and Seleccionar reads it back from there as
        // lowercase #rrggbb; another way of writing it would break that match.
        b->setStyleSheet(QStringLiteral("color: %1;").arg(c.color.name()));
        b->setChecked(false);
    }
    grupoDias_->setExclusive(true);
    CalendarioListo = true;
}

void BusquedaCodigo::Seleccionar(int DIA, bool Asignar)
{
    for (QToolButton *b : OptDia)
        if (b->text() == QStringLiteral(".")) b->setStyleSheet(QStringLiteral("color: #000000;"));
    // An index outside the grid, such as -1 for a day not found, gives null and selects nothing.
    QToolButton *b = OptDia.value(DIA);
    if (!b) return;
    if (Asignar) {
        const QString estilo = b->styleSheet();
        // Red and blue change places on the chosen day; a cell of another colour keeps its own.
        if (estilo.contains(QStringLiteral("#ff0000"))) b->setStyleSheet(QStringLiteral("color: #0000ff;"));
        else if (estilo.contains(QStringLiteral("#0000ff"))) b->setStyleSheet(QStringLiteral("color: #ff0000;"));
    }
    CalendarioListo = false;
    b->setChecked(true);
    CalendarioListo = true;
}

void BusquedaCodigo::OptDia_Click(int k)
{
    if (!CalendarioListo) return;
    QToolButton *b = OptDia.value(k);
    if (!b) return;
    const QString texto = CalendarioBusqueda::TextoDia(b->text().trimmed(), CmbMes->currentText().trimmed(),
                                                       CmbAnio->currentText().trimmed());
    if (texto.isEmpty()) return;   // the lists name no date
    // The text is set before the day is selected, because the change may rebuild the grid through
    // CargarCalendario and clear every checked button.
    TxtBusqueda->setText(texto);
    Seleccionar(k);
}

void BusquedaCodigo::OptDia_DblClick(int k)
{
    QToolButton *b = OptDia.value(k);
    if (!b) return;
    const QString texto = CalendarioBusqueda::TextoDia(b->text().trimmed(), CmbMes->currentText().trimmed(),
                                                       CmbAnio->currentText().trimmed());
    if (texto.isEmpty()) return;
    TxtBusqueda->setText(texto);
    // The calendar is open at this point, so the code handed back is the date just written in the
    // box.
    ObtieneCodigo(false);
}

// ---- the host protocol ---------------------------------------------------------------

bool TeclaDeBusqueda(int tecla, bool tecladoNumerico)
{
    if (tecla == Qt::Key_F5 || tecla == Qt::Key_Space || tecla == Qt::Key_Delete || tecla == Qt::Key_Backspace)
        return true;
    // Keypad digits carry the same key codes as the main row, so they pass here without the keypad
    // flag. F12 and the operators of the main keyboard do not open a search.
    if (tecla >= Qt::Key_0 && tecla <= Qt::Key_9) return true;
    if (tecla >= Qt::Key_A && tecla <= Qt::Key_Z) return true;
    if (tecla >= Qt::Key_F1 && tecla <= Qt::Key_F11) return true;
    // The numeric keypad's digits and operators.
    if (tecladoNumerico && (tecla == Qt::Key_Asterisk || tecla == Qt::Key_Plus || tecla == Qt::Key_Minus ||
                            tecla == Qt::Key_Period || tecla == Qt::Key_Comma || tecla == Qt::Key_Slash))
        return true;
    return false;
}

namespace {

// The keys of one field, seen before the field's other filters see them.
class SeguidorTeclasEscritas : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *, QEvent *evento) override
    {
        const QEvent::Type t = evento->type();
        if (t != QEvent::KeyPress && t != QEvent::KeyRelease) return false;
        const auto *k = static_cast<const QKeyEvent *>(evento);
        if (k->isAutoRepeat()) {
            // A held key's repeats do not count as a release, but the key stays in pulsadas_, so
            // its final release still does.
            soltada_ = -1;
            return false;
        }
        const bool atajo = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        // Taking the key out on a press too keeps it in the list once at most, even if an earlier
        // release went to another widget.
        const bool estaba = pulsadas_.removeAll(k->key()) > 0;
        if (t == QEvent::KeyPress) {
            if (!atajo) pulsadas_ << k->key();
        } else {
            // A release counts only if its press was seen here without Ctrl, Alt or Meta. Pressing
            // and releasing A sets it; Ctrl+A does not, and neither does a key pressed before the
            // focus arrived.
            soltada_ = estaba && !atajo ? k->key() : -1;
        }
        return false;
    }
    bool escrita(int tecla) const { return soltada_ == tecla; }

private:
    // Keys now down whose press reached this field as plain typing.
    QList<int> pulsadas_;
    int soltada_ = -1;   // the key of the last release, when it ended a typed key
};

} // namespace

void SigueTeclasEscritas(QWidget *campo)
{
    // Qt calls the filter installed last first, so this belongs after the field's other filters.
    // The follower is a child of the field and is destroyed with it.
    if (campo) campo->installEventFilter(new SeguidorTeclasEscritas(campo));
}

// Meant to be asked while the release is being handled: the follower has by then recorded that
// same event, and a later key would overwrite it.
bool TeclaEscritaSoltada(const QWidget *campo, const QKeyEvent &evento)
{
    if (!campo || evento.type() != QEvent::KeyRelease) return false;
    for (QObject *hijo : campo->children())
        if (auto *s = dynamic_cast<SeguidorTeclasEscritas *>(hijo)) return s->escrita(evento.key());
    // A field nobody follows: only the held modifiers tell.
    return !evento.isAutoRepeat() && !(evento.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

QSize TamanoBusqueda(const QSize &campo, const QString &tag)
{
    // A field wider than 260 pixels gives its own width; a narrower one gets 260, or 153 for a
    // date. The height is ten times the field's, so 21 gives 210.
    const int ancho = campo.width() > px(kAnchoNormal) ? campo.width()
                                                       : px(igual(tag, "FECHA") ? kAnchoFecha : kAnchoNormal);
    return {ancho, campo.height() * 10};
}

void MostrarBusquedaCodigo(BusquedaCodigo &control, QLineEdit *texto, int tecla, bool tecladoNumerico,
                           const QString &modo)
{
    Q_UNUSED(modo)   // every host places the control under its field
    if (!texto) return;
    const QString guardado = texto->property("tag").toString();
    // These two tags are tested trimmed, the ones below as they are; none of them opens the
    // search.
    if (igual(guardado.trimmed(), "TA_CODIGOSPOSTALES") || igual(guardado.trimmed(), "ZONA")) return;
    for (const char *solo : {"V_MA_PRECIOSCAB", "CLASEPR", "VT_MAPINFO_CALLES", "MAPINFO_LOCALIDADES",
                             "MAPINFO_LOCALIDADESCP", "AP_COMPROBANTES", "NROPRCOSTO", "REC", "OT_E", "MA_CUENTASSUC"})
        if (igual(guardado, solo)) return;
    QString tag = guardado;
    if (igual(tag, "Vt_TA_Cpte")) tag = QStringLiteral("V_TA_Cpte");
    texto->setProperty("tag", tag);
    // The renamed tag lasts only for this call, and the guard restores the field's own on every
    // return from here on.
    const auto restituye = qScopeGuard([&] { texto->setProperty("tag", guardado); });
    if (!TeclaDeBusqueda(tecla, tecladoNumerico)) return;
    if (!control.BusquedaDisponible(tag)) return;
    // With the box already open, a key other than F5 just searches again for the field's text and
    // leaves position and focus alone; F5 goes through the full opening.
    if (tecla != Qt::Key_F5 && control.isVisible()) {
        control.Buscar = texto->text();
        control.Busqueda();
        return;
    }
    // Over the field, 20 twips higher, in the control's parent.
    QWidget *padre = control.parentWidget();
    // Goes by way of screen coordinates, because the field may sit in another container than the
    // control.
    const QPoint lugar = padre ? padre->mapFromGlobal(texto->mapToGlobal(QPoint(0, 0))) : texto->pos();
    // Stored before the box gets the focus, as the focus handler places the cursor from it.
    control.SelStartInicial = texto->cursorPosition();
    control.move(lugar.x(), lugar.y() - std::max(1, px(kSubida)));
    control.CodigoAnt = texto->text();
    control.CodigoNoConfirmado = texto->text();
    control.resize(TamanoBusqueda(texto->size(), tag));
    control.AbiertaPara(texto);
    control.show();
    control.raise();
    control.TxtBusqueda->setFocus();
    // Set after AbiertaPara and just before the search, which uses it up.
    control.Buscar = texto->text();
    control.Busqueda();
    // Puts the field's text back as it was on opening; a date field is left alone.
    if (!igual(tag, "FECHA")) texto->setText(control.CodigoAnt);
}
