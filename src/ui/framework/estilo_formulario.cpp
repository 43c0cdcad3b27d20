/*
 * Recolours a form and sets its fonts from a numbered style. AplicarEstiloFormulario reads the
 * user's settings, settles the style number, turns it into a Paleta and walks the form's
 * descendants, classing each with tipoDe before pasoFuente and pasoColor change it. Colours travel
 * as qint64 values and become QColor only when they enter a widget's palette. The chosen number
 * stays in gEstilo, shared by the whole process, and serves a later call whose stored style cannot
 * be read. Toolbars are handled in a second pass, which gives them a theme index instead of
 * colours.
 */
#include "ui/framework/estilo_formulario.h"

#include "core/color_win.h"
#include "core/formato.h"
#include "core/sesion.h"
#include "platform/sistema.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

#include <cfenv>
#include <cmath>
#include <limits>

using ColorWin::RGB;

namespace EstiloFormulario {

namespace {
int gEstilo = 0;   // the style number of the latest call

bool esFrmMdi(const QString &nombre) { return nombre.compare(u"FRMMDI", Qt::CaseInsensitive) == 0; }

// Round half to even, as the suite's conversions do.
double redondeaPar(double v)
{
    // nearbyint follows the current rounding mode, so the mode is set for this one call and then
    // put back for other floating-point code. 2.5 gives 2 and 3.5 gives 4.
    const int modo = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(modo);
    return r;
}
} // namespace

// The nine colours are positional: every list must keep the order of Paleta's members. A number
// outside 0 to 4 is accepted and gets the default colours.
Paleta PaletaEstilo(int estilo, const QString &nombreFormulario)
{
    switch (estilo) {
    case 0:
        return {RGB(239, 245, 250), RGB(214, 228, 240), RGB(255, 255, 255), RGB(34, 48, 62), RGB(78, 94, 110),
                RGB(216, 229, 242), RGB(28, 44, 60), RGB(210, 222, 234), RGB(184, 202, 218)};
    case 1:
        // Style 1 is the only one that looks at the form's name: FRMMDI, in any case, gets the
        // dark set and other forms the light grey one.
        if (esFrmMdi(nombreFormulario))
            return {RGB(38, 40, 42), RGB(52, 54, 58), RGB(47, 50, 54), RGB(238, 238, 238), RGB(190, 194, 198),
                    RGB(64, 67, 72), RGB(245, 245, 245), RGB(70, 74, 80), RGB(88, 92, 98)};
        return {RGB(205, 208, 211), RGB(184, 188, 192), RGB(242, 243, 244), RGB(0, 0, 0), RGB(20, 20, 20),
                RGB(218, 220, 222), RGB(0, 0, 0), RGB(198, 202, 206), RGB(170, 176, 182)};
    case 2:
        return {RGB(242, 241, 225), RGB(220, 218, 200), RGB(255, 255, 244), RGB(58, 56, 46), RGB(95, 92, 76),
                RGB(224, 221, 205), RGB(54, 52, 42), RGB(212, 208, 188), RGB(188, 184, 164)};
    case 3:
        return {RGB(238, 238, 244), RGB(222, 222, 232), RGB(255, 255, 255), RGB(48, 48, 62), RGB(86, 86, 104),
                RGB(220, 220, 232), RGB(42, 42, 56), RGB(210, 210, 222), RGB(188, 188, 206)};
    case 4:
        return {RGB(235, 236, 238), RGB(218, 220, 222), RGB(255, 255, 255), RGB(42, 44, 46), RGB(88, 90, 92),
                RGB(218, 221, 224), RGB(36, 38, 40), RGB(210, 212, 214), RGB(188, 192, 196)};
    default:
        return {RGB(244, 245, 247), RGB(232, 235, 239), RGB(255, 255, 255), RGB(38, 42, 46), RGB(86, 90, 96),
                RGB(224, 229, 234), RGB(34, 38, 42), RGB(214, 219, 224), RGB(190, 198, 206)};
    }
}

// The toolbar index is the style plus one. An unknown style such as 9 gives 2, the index of style
// 1, although PaletaEstilo has separate default colours for it.
int IndiceEstiloTema(int estilo)
{
    switch (estilo) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 4: return 5;
    default: return 2;
    }
}

// Moves each channel of `a` towards `b`: factor 0 gives `a`, 1 gives `b`. A channel going from 200
// to 100 by 0.55 becomes 200 - 55 = 145.
qint64 MezclaColores(qint64 a, qint64 b, float factor)
{
    auto canal = [&](int ca, int cb) {
        // Single precision, as the suite computes it.
        const float v = float(ca) + factor * float(cb - ca);
        return int(redondeaPar(double(v)));
    };
    return RGB(canal(ColorWin::Rojo(a), ColorWin::Rojo(b)), canal(ColorWin::Verde(a), ColorWin::Verde(b)),
               canal(ColorWin::Azul(a), ColorWin::Azul(b)));
}

// Answers whether the colour is dark, not how bright it is: true means white text reads better on
// it. RGB(46, 160, 67) weighs about 115, below 140, so it is dark; white weighs 255 and is not.
bool LuminanciaColor(qint64 color)
{
    const float l = 0.299f * float(ColorWin::Rojo(color)) + 0.587f * float(ColorWin::Verde(color)) +
                    0.114f * float(ColorWin::Azul(color));
    return l < 140.0f;
}

// Returns 1 for an accepting button, 2 for a cancelling one and 0 for neither. The flags win over
// the caption, `cancelar` first. Among captions the accepting words are tried first, so "Guardar y
// salir" gives 1. Words match anywhere in the text, so "Descargar" also gives 1 through "CARGAR".
int TipoBotonPorCaption(const QString &caption, bool cancelar, bool porDefecto)
{
    if (cancelar) return 2;
    if (porDefecto) return 1;
    const QString c = caption.toUpper();
    static const char *const aceptar[] = {"ACEPTAR", "CARGAR", "GUARDAR", "GRABAR", "CONFIRMAR", "CONECTAR"};
    static const char *const cancelarPalabras[] = {"CANCELAR", "BORRAR", "ELIMINAR", "SALIR", "CERRAR"};
    for (const char *p : aceptar)
        if (c.contains(QLatin1StringView(p), Qt::CaseInsensitive)) return 1;
    for (const char *p : cancelarPalabras)
        if (c.contains(QLatin1StringView(p), Qt::CaseInsensitive)) return 2;
    return 0;
}

std::optional<int> EstiloDesdeTexto(const QString &texto)
{
    const double v = redondeaPar(::ValorNumerico(texto));
    // Must come before the range test: a NaN fails both comparisons there and would reach the
    // conversion to int, which is undefined for it.
    if (!std::isfinite(v)) return std::nullopt;
    // Only numbers that fit a signed 16-bit integer count as a style; 40000 gives nullopt, and the
    // caller keeps the number it had.
    if (v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max()) return std::nullopt;
    return int(v);
}

Configuracion LeeConfiguracion()
{
    ContextoAplicacion &ctx = Contexto();
    // The settings belong to a pair of user and database, both in capitals. User "ana" on database
    // "ventas" reads its font under "ANA_VENTASFont", with nothing between the prefix and the
    // setting's name.
    const QString base = DLL_Sistema::NombreUsuario().toUpper() + u'_' + ctx.gBase().BaseDeDatos.toUpper();
    const QString ini = QStringLiteral("hb725lt.ini");
    Configuracion c;
    c.fuente = ctx.gIni().LeeIni(ini, base + QStringLiteral("Font"), QStringLiteral("Font"), QStringLiteral("Segoe UI")).trimmed();
    c.tamano = ::ValorNumerico(
        ctx.gIni().LeeIni(ini, base + QStringLiteral("FontSize"), QStringLiteral("FontSize"), QStringLiteral("9")).trimmed());
    // Kept as text so that EstiloDesdeTexto can tell an unreadable style from a valid one.
    c.textoEstilo = ctx.gIni().LeeIni(ini, base + QStringLiteral("Styles"), QStringLiteral("Styles"), QStringLiteral("4"));
    return c;
}

int EstiloActual() { return gEstilo; }

} // namespace EstiloFormulario

// ---- walking a form ---------------------------------------------------------

namespace {

using namespace EstiloFormulario;

// Otro marks widgets that pasoFuente and pasoColor leave untouched.
enum class Tipo { Otro, Etiqueta, Marco, Texto, Combo, Lista, Casilla, Opcion, Boton, Pestanas, VistaLista, Grilla };

// The casts accept derived classes, so a QTableWidget is a Grilla, a QTreeWidget a VistaLista and
// a QListWidget a Lista. None of the tested classes derives from another, so the order of the
// tests does not change the result.
Tipo tipoDe(const QWidget *w)
{
    if (qobject_cast<const QLabel *>(w)) return Tipo::Etiqueta;
    if (qobject_cast<const QGroupBox *>(w)) return Tipo::Marco;
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w) ||
        qobject_cast<const QPlainTextEdit *>(w))
        return Tipo::Texto;
    if (qobject_cast<const QComboBox *>(w)) return Tipo::Combo;
    if (qobject_cast<const QCheckBox *>(w)) return Tipo::Casilla;
    if (qobject_cast<const QRadioButton *>(w)) return Tipo::Opcion;
    if (qobject_cast<const QPushButton *>(w)) return Tipo::Boton;
    if (qobject_cast<const QTabWidget *>(w)) return Tipo::Pestanas;
    if (qobject_cast<const QTableView *>(w)) return Tipo::Grilla;
    if (qobject_cast<const QTreeView *>(w)) return Tipo::VistaLista;
    if (qobject_cast<const QListView *>(w)) return Tipo::Lista;
    return Tipo::Otro;
}

// A control's name without the "_<index>" of a control array.
QString nombreBase(const QWidget *w)
{
    // Only a final run of digits after an underscore goes: "LblTotal_3" becomes "LblTotal", while
    // "Lbl_a1" stays whole.
    static const QRegularExpression indice(QStringLiteral("_\\d+$"));
    QString n = w->objectName();
    n.remove(indice);
    return n;
}

// Widgets that are the inner parts of another control (the editor of a combo
// box, the viewport and scroll bars of a list, the tab bar) are not controls
// of the form.
bool esParteInterna(const QWidget *w, const QWidget *formulario)
{
    if (w->objectName().startsWith(u"qt_")) return true;
    // The climb stops below the form, so the form's own class or name does not make its children
    // inner parts.
    for (const QWidget *p = w->parentWidget(); p && p != formulario; p = p->parentWidget()) {
        // Qt names its inner widgets with "qt_". The stack of a tab widget and the viewport of a
        // scroll area are let through because the form's real controls sit beneath them; without
        // this, whole tab pages would go unstyled.
        if (p->objectName().startsWith(u"qt_") && !qobject_cast<const QStackedWidget *>(p) &&
            p->objectName() != u"qt_scrollarea_viewport")
            return true;
        if (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p) ||
            qobject_cast<const QLineEdit *>(p))
            return true;
        // Anything inside a list, table, tree or text editor is passed over, headers included. A
        // plain QScrollArea is exempt, since it merely holds other controls.
        if (qobject_cast<const QAbstractScrollArea *>(p) && !qobject_cast<const QScrollArea *>(p)) return true;
    }
    return false;
}

// Decides whether a control takes the tab's background or the form's. The search stops at a window
// and looks at no more than 15 ancestors; a tab widget further up counts as absent.
bool estaEnPestanas(const QWidget *w)
{
    const QWidget *c = w->parentWidget();
    for (int i = 0; i < 15 && c; ++i) {
        if (c->isWindow()) return false;
        if (qobject_cast<const QTabWidget *>(c)) return true;
        c = c->parentWidget();
    }
    return false;
}

void ponColor(QWidget *w, QPalette::ColorRole rol, qint64 color)
{
    QPalette p = w->palette();
    // Setting a role without a colour group covers the active, inactive and disabled groups, so a
    // disabled control gets the same colour.
    p.setColor(rol, ColorWin::AColor(color));
    w->setPalette(p);
}

void ponFondo(QWidget *w, qint64 color, bool opaco = true)
{
    ponColor(w, QPalette::Window, color);
    // A child widget normally lets its parent show through; the Window colour is filled in only
    // with this flag on.
    if (opaco) w->setAutoFillBackground(true);
}

bool esBlanco(const QColor &c) { return ColorWin::DesdeColor(c) == ColorWin::Blanco; }

// The border of a text box: single line, flat.
void bordePlano(QWidget *w)
{
    // QLineEdit is not a QFrame and has its own frame switch; the multi-line editors are QFrames
    // and take the second branch.
    if (auto *le = qobject_cast<QLineEdit *>(w)) le->setFrame(true);
    if (auto *fr = qobject_cast<QFrame *>(w)) {
        fr->setFrameShape(QFrame::Box);
        fr->setFrameShadow(QFrame::Plain);
        fr->setLineWidth(1);
    }
    w->setProperty("aparienciaPlana", true);
}

void pasoFuente(QWidget *w, Tipo tipo, const Configuracion &cfg)
{
    if (tipo == Tipo::Otro) return;
    QFont f = w->font();
    // Marlett draws window symbols in place of letters; another family would turn those symbols
    // into plain characters.
    if (f.family().compare(u"Marlett", Qt::CaseInsensitive) == 0) return;
    double puntos = f.pointSizeF();
    // A font set in pixels reports a negative point size, so it is converted at 96 dots per inch:
    // 16 pixels are 12 points and still restyled, 17 are 12.75 and left alone.
    if (puntos <= 0 && f.pixelSize() > 0) puntos = f.pixelSize() * 72.0 / 96.0;
    if (puntos > 12) return;
    // Family and size are independent: an empty family or a size of zero or less keeps that part
    // of the widget's font.
    if (!cfg.fuente.isEmpty()) f.setFamily(cfg.fuente);
    if (cfg.tamano > 0) f.setPointSizeF(cfg.tamano);
    w->setFont(f);
}

void estiloBoton(QPushButton *b, const Paleta &pal, bool plano)
{
    // Without the flat look only the caption's colour changes and the button's background stays.
    if (!plano) {
        ponColor(b, QPalette::ButtonText, pal.textoBoton);
        return;
    }
    // Three sources can mark a button: its "cancel" property, its default state and its role in a
    // QDialogButtonBox. With none of them, the caption decides.
    bool cancelar = b->property("cancel").toBool();
    bool porDefecto = b->isDefault();
    if (auto *caja = qobject_cast<QDialogButtonBox *>(b->parentWidget())) {
        const QDialogButtonBox::ButtonRole rol = caja->buttonRole(b);
        cancelar = cancelar || rol == QDialogButtonBox::RejectRole;
        porDefecto = porDefecto || rol == QDialogButtonBox::AcceptRole;
    }
    qint64 fondo = pal.boton;
    switch (TipoBotonPorCaption(b->text(), cancelar, porDefecto)) {
    // Accepting buttons lean to green and cancelling ones to red, 55 parts in 100, so the style's
    // own button colour still shows through.
    case 1: fondo = MezclaColores(pal.boton, RGB(46, 160, 67), 0.55f); break;
    case 2: fondo = MezclaColores(pal.boton, RGB(196, 57, 57), 0.55f); break;
    default: break;
    }
    QPalette p = b->palette();
    p.setColor(QPalette::Button, ColorWin::AColor(fondo));
    p.setColor(QPalette::Window, ColorWin::AColor(fondo));
    // The text follows the mixed background rather than the palette's button text, which keeps it
    // readable on either tint.
    p.setColor(QPalette::ButtonText, ColorWin::AColor(LuminanciaColor(fondo) ? ColorWin::Blanco : ColorWin::Negro));
    b->setPalette(p);
    b->setAutoFillBackground(true);
    b->setProperty("aparienciaPlana", true);
}

void pasoColor(QWidget *w, Tipo tipo, const Paleta &pal, bool plano)
{
    switch (tipo) {
    case Tipo::Etiqueta: {
        const QString n = nombreBase(w);
        // These labels keep the colours their form gave them; nombreBase makes this hold for array
        // members such as "LblTotal_2" too.
        if (n.compare(u"LblDescAux", Qt::CaseInsensitive) == 0 || n.compare(u"LblTotal", Qt::CaseInsensitive) == 0 ||
            n.compare(u"LblVuelto", Qt::CaseInsensitive) == 0)
            return;
        // White text means the label was made for a dark background. Other labels become
        // transparent with the style's text colour. A white one with a filled background gets
        // white or black by that background's darkness, and one without a fill gets a black
        // background so that its text can be seen.
        if (!esBlanco(w->palette().color(QPalette::WindowText))) {
            w->setAutoFillBackground(false);
            ponColor(w, QPalette::WindowText, pal.texto);
        } else if (w->autoFillBackground()) {
            const bool oscuro = LuminanciaColor(ColorWin::DesdeColor(w->palette().color(QPalette::Window)));
            ponColor(w, QPalette::WindowText, oscuro ? ColorWin::Blanco : ColorWin::Negro);
        } else {
            ponFondo(w, ColorWin::Negro);
            ponColor(w, QPalette::WindowText, ColorWin::Blanco);
        }
        return;
    }
    case Tipo::Marco:
        // Inside a tab widget the frame takes the colour that the Pestanas case gives the tabs, so
        // it blends with the page.
        ponFondo(w, estaEnPestanas(w) ? ColorWin::CaraBoton : pal.formulario);
        ponColor(w, QPalette::WindowText, pal.tituloMarco);
        return;
    case Tipo::Texto: {
        // A background set to white on purpose keeps both colours; the
        // platform's own default counts as not white, as a system colour does.
        const bool blanco = w->testAttribute(Qt::WA_SetPalette) && esBlanco(w->palette().color(QPalette::Base));
        if (!blanco) {
            ponColor(w, QPalette::Base, pal.entrada);
            ponColor(w, QPalette::Text, pal.texto);
        }
        if (plano) bordePlano(w);
        return;
    }
    case Tipo::Combo:
        ponColor(w, QPalette::Base, pal.entrada);
        ponColor(w, QPalette::Text, pal.texto);
        ponColor(w, QPalette::ButtonText, pal.texto);
        if (plano) w->setProperty("aparienciaPlana", true);
        return;
    case Tipo::Lista:
    case Tipo::VistaLista:
        ponColor(w, QPalette::Base, pal.entrada);
        ponColor(w, QPalette::Text, pal.texto);
        return;
    case Tipo::Casilla:
    case Tipo::Opcion:
        ponFondo(w, estaEnPestanas(w) ? ColorWin::CaraBoton : pal.formulario);
        ponColor(w, QPalette::WindowText, pal.texto);
        return;
    case Tipo::Boton:
        // The cast is sound because tipoDe returns Boton only for a QPushButton; the same holds
        // for QTableView under Grilla.
        estiloBoton(static_cast<QPushButton *>(w), pal, plano);
        return;
    case Tipo::Pestanas:
        ponFondo(w, ColorWin::CaraBoton);
        ponColor(w, QPalette::WindowText, pal.texto);
        return;
    case Tipo::Grilla: {
        auto *t = static_cast<QTableView *>(w);
        ponColor(t, QPalette::Base, pal.entrada);
        ponColor(t, QPalette::Text, pal.texto);
        // The headers are coloured from here because the walk over the form skips them as inner
        // parts of the grid.
        for (QHeaderView *h : {t->horizontalHeader(), t->verticalHeader()}) {
            QPalette p = h->palette();
            p.setColor(QPalette::Button, ColorWin::AColor(pal.grillaFija));
            p.setColor(QPalette::Window, ColorWin::AColor(pal.grillaFija));
            p.setColor(QPalette::ButtonText, ColorWin::AColor(pal.texto));
            p.setColor(QPalette::WindowText, ColorWin::AColor(pal.texto));
            h->setPalette(p);
        }
        const QColor lineas = ColorWin::AColor(pal.lineasGrilla);
        t->setProperty("colorLineasGrilla", lineas);
        t->setProperty("colorLineasFijas", ColorWin::AColor(pal.lineasFijas));
        // The grid line colour has no palette role, so it goes through a style sheet, which
        // replaces one set earlier on this grid.
        t->setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }").arg(lineas.name()));
        return;
    }
    case Tipo::Otro:
        return;
    }
}

// The toolbars take the theme through their "Theme" property and their
// "ApplyColorStyle" method, found by name as the suite's forms do.
void temaBarra(QWidget *w, int indice)
{
    const QMetaObject *mo = w->metaObject();
    bool esBarra = false;
    // Base classes are searched too, so a class derived from a toolbar counts, and a namespace is
    // cut off: "X::UtilNet" is compared as "UtilNet".
    for (const QMetaObject *m = mo; m && !esBarra; m = m->superClass()) {
        const QString nombre = QString::fromLatin1(m->className()).section(u':', -1);
        esBarra = nombre.compare(u"UtilNet", Qt::CaseInsensitive) == 0 ||
                  nombre.compare(u"UtilNetBar", Qt::CaseInsensitive) == 0;
    }
    if (!esBarra) return;
    w->setProperty("Theme", indice);
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        // Overloads with another number of parameters are skipped. The first one-parameter match
        // ends the search, and it is called only when it takes a short or an int, because the
        // argument's type must match the declared one.
        if (m.name() != "ApplyColorStyle" || m.parameterCount() != 1) continue;
        const int tipo = m.parameterType(0);
        if (tipo == QMetaType::Short) {
            const short v = short(indice);
            m.invoke(w, Qt::DirectConnection, Q_ARG(short, v));
        } else if (tipo == QMetaType::Int) {
            m.invoke(w, Qt::DirectConnection, Q_ARG(int, indice));
        }
        break;
    }
}

} // namespace

void AplicarEstiloFormulario(QWidget *formulario, bool &plano, int estilo)
{
    if (!formulario) return;
    const Configuracion cfg = LeeConfiguracion();
    // Later sources win: the number of the previous call, then the stored style, then `estilo`
    // when it is not negative. With "3" stored, -1 gives style 3 and 0 gives style 0.
    int numero = EstiloFormulario::EstiloActual();
    if (const std::optional<int> leido = EstiloDesdeTexto(cfg.textoEstilo)) numero = *leido;
    if (estilo >= 0) numero = estilo;
    // Stored before the splash call below, which runs pending events, so a handler that asks
    // EstiloActual already gets the new number.
    EstiloFormulario::gEstilo = numero;

    const int tema = IndiceEstiloTema(numero);
    const QString nombre = formulario->objectName();
    const Paleta pal = PaletaEstilo(numero, nombre);
    MuestraVersionSplash(QStringLiteral("Aplicando estilo liviano..."), true);

    ponFondo(formulario, pal.formulario);

    // Collected after those events have run, since a handler could create or delete children and
    // leave an earlier list with dangling pointers.
    const QList<QWidget *> controles = formulario->findChildren<QWidget *>();
    // FRMMDI takes only the background and, further down, the toolbar theme; its other controls
    // keep their fonts and colours.
    if (!esFrmMdi(nombre)) {
        // One program, known by its executable's base name, keeps its own fonts but still takes
        // the colours.
        const bool sinFuente = QFileInfo(QCoreApplication::applicationFilePath())
                                   .completeBaseName()
                                   .compare(u"v_norquel", Qt::CaseInsensitive) == 0;
        for (QWidget *w : controles) {
            if (esParteInterna(w, formulario)) continue;
            const Tipo tipo = tipoDe(w);
            if (!sinFuente) pasoFuente(w, tipo, cfg);
            pasoColor(w, tipo, pal, plano);
        }
    }
    for (QWidget *w : controles) temaBarra(w, tema);
}

void AsignaIconoFormulario(QWidget *formulario)
{
    if (!formulario) return;
    // The first resource that exists wins.
    for (const char *recurso : {":/ICONTOLVANE", ":/ICONTOLVANE.ico", ":/ICONTOLVANE.png"}) {
        if (QFile::exists(QLatin1StringView(recurso))) {
            formulario->setWindowIcon(QIcon(QLatin1StringView(recurso)));
            break;
        }
    }
    // The loose file is looked up in the working directory, and only when the form has no icon,
    // not even one inherited from the application.
    if (formulario->windowIcon().isNull() && QFile::exists(QStringLiteral("tolvane.ico")))
        formulario->setWindowIcon(QIcon(QStringLiteral("tolvane.ico")));
    // Here the class name is compared, whereas the styling tests the object name.
    if (!esFrmMdi(formulario->metaObject()->className())) QCoreApplication::processEvents();
}

void MuestraVersionSplash(const QString &leyenda, bool procesarEventos)
{
    QString texto = leyenda.trimmed();
    if (texto.isEmpty()) texto = QStringLiteral("...");
    // Windows are found by object name among the top-level widgets, so the call does nothing
    // visible when neither is open.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const QString n = w->objectName().toLower();
        if (n == u"frmsplash") {
            w->setWindowTitle(QStringLiteral("ORVA GESTION - ") + texto);
            if (auto *l = w->findChild<QLabel *>(QStringLiteral("lblVersion"))) {
                l->setText(texto);
                l->setVisible(true);
                // repaint draws at once, without waiting for the event loop, so the text shows
                // even while a long task blocks it.
                l->repaint();
            }
            w->repaint();
        } else if (n == u"frmmdi") {
            if (auto *l = w->findChild<QLabel *>(QStringLiteral("LblDescBotonera"))) {
                l->setText(texto);
                l->repaint();
            }
        }
    }
    // Running events can start other handlers, user input included, before this returns; callers
    // should hold no widget pointers that those could invalidate.
    if (procesarEventos) QCoreApplication::processEvents();
}
