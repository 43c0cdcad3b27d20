// The toolbar base: its properties one by one (each setter and the
// per-item families), the property bag by name, and its saved state.

#include "ui/toolbars/barra_base.h"

#include "platform/sistema.h"
#include "ui/toolbars/barra_base_comun.h"
#include "ui/toolbars/iconos_archivo.h"
#include "ui/toolbars/iconos_base.h"
#include "ui/toolbars/mod_utilnetbar.h"
#include "ui/toolbars/twips.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QHelpEvent>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

using Barra::Perfil;
using namespace BarraBaseComun;

// ---------------------------------------------------------------- properties

void BarraBase::SetImpresoraCheckable(bool v)
{
    mImpresoraCheckable = v;
    // Giving up the check also clears the mark, so making the item checkable again later starts it
    // unmarked.
    if (!v) mImpresoraChecked = false;
    ReubicarItems();
    Notifica(QStringLiteral("ImpresoraCheckable"));
}

// Without the checkable flag the call changes nothing and notifies nobody, so that flag has to be
// set first.
void BarraBase::SetImpresoraChecked(bool v)
{
    if (!mImpresoraCheckable) return;
    mImpresoraChecked = v;
    ReubicarItems();
    Notifica(QStringLiteral("ImpresoraChecked"));
}

void BarraBase::SetCompartirCheckable(bool v)
{
    mCompartirCheckable = v;
    // Same rule as for the printer item: no mark outlives its checkable flag.
    if (!v) mCompartirChecked = false;
    ReubicarItems();
    Notifica(QStringLiteral("CompartirCheckable"));
}

void BarraBase::SetCompartirChecked(bool v)
{
    if (!mCompartirCheckable) return;
    mCompartirChecked = v;
    ReubicarItems();
    Notifica(QStringLiteral("CompartirChecked"));
}

void BarraBase::SetGroupGap(float v)
{
    // A negative gap becomes 0, so groups are not pulled together.
    mGroupGap = v < 0 ? 0 : v;
    ReubicarItems();
    Notifica(QStringLiteral("GroupGap"));
}

void BarraBase::SetGroupBreakAfterTag(const QString &v)
{
    // Kept trimmed and in capitals: " grabar " is stored as "GRABAR", the form the item tags of
    // this bar are written in.
    mGroupBreakTag = v.trimmed().toUpper();
    ReubicarItems();
    Notifica(QStringLiteral("GroupBreakAfterTag"));
}

// A second name for the same member. The notification carries the name that was set, here and in
// the other paired setters.
void BarraBase::SetGroupBreakTag(const QString &v)
{
    mGroupBreakTag = v.trimmed().toUpper();
    ReubicarItems();
    Notifica(QStringLiteral("GroupBreakTag"));
}

// The value is stored in either profile but takes effect in the standard one; by name, the
// property is not offered to a report bar.
void BarraBase::SetSoloTitulo(bool v)
{
    mSoloTitulo = v;
    ReubicarItems();
    Notifica(QStringLiteral("SoloTitulo"));
}

void BarraBase::SetShowCaptions(bool v)
{
    mShowCaptions = v;
    ReubicarItems();
    Notifica(QStringLiteral("ShowCaptions"));
}

// ShowCaptions, MostrarTitulo and ConTitulo all write mShowCaptions, so the last one set decides.
void BarraBase::SetMostrarTitulo(bool v)
{
    mShowCaptions = v;
    ReubicarItems();
    Notifica(QStringLiteral("MostrarTitulo"));
}

void BarraBase::SetConTitulo(bool v)
{
    mShowCaptions = v;
    ReubicarItems();
    Notifica(QStringLiteral("ConTitulo"));
}

void BarraBase::SetHorizontal(bool v)
{
    mHorizontal = v;
    // Choosing an orientation by hand ends the automatic one. To have both values set,
    // AutoOrientacion must come after Horizontal.
    mAutoOrientacion = false;
    ReubicarItems();
    Notifica(QStringLiteral("Horizontal"));
}

void BarraBase::SetModoHorizontal(bool v)
{
    mHorizontal = v;
    mAutoOrientacion = false;
    ReubicarItems();
    Notifica(QStringLiteral("ModoHorizontal"));
}

void BarraBase::SetAutoOrientacion(bool v)
{
    mAutoOrientacion = v;
    ReubicarItems();
    Notifica(QStringLiteral("AutoOrientacion"));
}

void BarraBase::SetEnabled(bool v)
{
    mEnabledBarra = v;
    // A disabled bar forgets the hovered item, so none shows up highlighted when the bar is
    // enabled again.
    if (!v) mHover = -1;
    ReubicarItems();
    Notifica(QStringLiteral("Enabled"));
}

void BarraBase::SetItemHeight(float v)
{
    // 480 twips is the floor: 300 is raised to it, 520 is kept.
    mItemHeight = v < 480 ? 480 : v;
    ReubicarItems();
    Notifica(QStringLiteral("ItemHeight"));
}

void BarraBase::SetItemGap(float v)
{
    // In the report profile the argument is ignored and the gap becomes 120. In the standard one a
    // negative gap lets items overlap, down to -300: a request for -500 is stored as -300.
    if (mPerfil == Perfil::Reporte) mItemGap = 120;
    else mItemGap = v < -300 ? -300 : v;
    ReubicarItems();
    Notifica(QStringLiteral("ItemGap"));
}

// Writes the same member as SetItemGap, but without the fixed report value. Access by name offers
// it to the standard profile alone.
void BarraBase::SetButtonGap(float v)
{
    mItemGap = v < -300 ? -300 : v;
    ReubicarItems();
    Notifica(QStringLiteral("ButtonGap"));
}

// Delegates, so one call notifies twice: ButtonGap first, then SeparacionBotones. SetTopBotones
// and SetTamanoIcono work the same way.
void BarraBase::SetSeparacionBotones(float v)
{
    SetButtonGap(v);
    Notifica(QStringLiteral("SeparacionBotones"));
}

void BarraBase::SetTopOffset(float v)
{
    mTopOffset = v;
    ReubicarItems();
    Notifica(QStringLiteral("TopOffset"));
}

void BarraBase::SetTopBotones(float v)
{
    SetTopOffset(v);
    Notifica(QStringLiteral("TopBotones"));
}

// Takes twips and derives the pixels, while SetIconPx goes the other way. In the standard profile
// a value of zero or less is ignored without a notification; a report bar stays at 42 pixels
// whatever is asked.
void BarraBase::SetIconSize(float v)
{
    if (mPerfil == Perfil::Reporte) {
        mIconPx = kIconoPxDefecto;
        mIconSize = Twips::PixelesATwips(kIconoPxDefecto);
    } else {
        if (v <= 0) return;
        mIconSize = v;
        const int px = Twips::TwipsAPixeles(v);
        // A size too small to make one pixel is drawn at the default 42.
        mIconPx = px <= 0 ? kIconoPxDefecto : px;
    }
    ReubicarItems();
    Notifica(QStringLiteral("IconSize"));
}

void BarraBase::SetIconPx(int v)
{
    // Unlike SetIconSize, a value of zero or less is not ignored: it selects the default 42. The
    // twips are then computed from the pixels so that the two agree.
    mIconPx = (mPerfil == Perfil::Reporte || v <= 0) ? kIconoPxDefecto : v;
    mIconSize = Twips::PixelesATwips(mIconPx);
    ReubicarItems();
    Notifica(QStringLiteral("IconPx"));
}

void BarraBase::SetTamanoIcono(int v)
{
    SetIconPx(v);
    Notifica(QStringLiteral("TamanoIcono"));
}

void BarraBase::SetImageFolder(const QString &v)
{
    mImageFolder = IconosArchivo::ConBarraFinal(v);
    // Looks up the files of all items in the new folder and lays the bar out again, so no further
    // relayout is needed here.
    RefreshIcons();
    Notifica(QStringLiteral("ImageFolder"));
}

void BarraBase::SetDebugMode(bool v)
{
    mDebugMode = v;
    Notifica(QStringLiteral("DebugMode"));
}

// The name is stored first because EstiloContexto reads it. Applying the style replaces colours
// set by hand before this call, so own colours belong after the context names.
void BarraBase::SetContextUserName(const QString &v)
{
    mContextUserName = v.trimmed();
    ApplyColorStyle(EstiloContexto());
    Notifica(QStringLiteral("ContextUserName"));
}

void BarraBase::SetContextDbName(const QString &v)
{
    mContextDbName = v.trimmed();
    ApplyColorStyle(EstiloContexto());
    Notifica(QStringLiteral("ContextDbName"));
}

// Turning it on overwrites orientation, heights, gap, icon size and colours. Turning it off clears
// the flag and leaves those values in place until something else sets them.
void BarraBase::SetEstiloVSCode(bool v)
{
    mEstiloVSCode = v;
    if (v) AplicarEstiloVSCode(mShowCaptions, mIconPx);
    ReubicarItems();
    Notifica(QStringLiteral("EstiloVSCode"));
}

void BarraBase::SetEstilo(int v)
{
    ApplyColorStyle(ColoresBarra::NormalizaEstilo(v));
    Notifica(QStringLiteral("Estilo"));
}

// The argument is not used: the style is looked up again for the context, whereas SetEstilo
// applies the number it is given. Reading Theme returns the same mEstilo as reading Estilo.
void BarraBase::SetTheme(int)
{
    ApplyColorStyle(EstiloContexto());
    Notifica(QStringLiteral("Theme"));
}

void BarraBase::SetNormalBackColor(ColorVB v)
{
    mNormalBackColor = v;
    // Computed here too because a relayout under a hold returns before reaching it.
    mFondoControl = Barra::ColorFondoControl(Colores());
    ReubicarItems();
    Notifica(QStringLiteral("NormalBackColor"));
}

void BarraBase::SetActiveBackColor(ColorVB v)
{
    mActiveBackColor = v;
    ReubicarItems();
    Notifica(QStringLiteral("ActiveBackColor"));
}

void BarraBase::SetActiveBarColor(ColorVB v)
{
    mActiveBarColor = v;
    ReubicarItems();
    Notifica(QStringLiteral("ActiveBarColor"));
}

// The message flags are stored and announced without a relayout, as the layout does not use them.
void BarraBase::SetMensajesVisible(bool v)
{
    mMensajesVisible = v;
    Notifica(QStringLiteral("MensajesVisible"));
}

void BarraBase::SetMensajeEnabled(bool v)
{
    mMensajeEnabled = v;
    Notifica(QStringLiteral("MensajeEnabled"));
}

// ---------------------------------------------------------------- per-item family

void BarraBase::AsegurarItemsEstandar()
{
    // Loads the standard set for an empty bar and leaves an existing list alone. The access by tag
    // calls it first, so that a property set before any item was loaded still finds its item.
    if (mItemCount > 0) return;
    if (mPerfil == Perfil::Reporte) LoadDefaultItemsReportes();
    else LoadDefaultItems();
}

// Reading can create the standard items, which is why this method and Propiedad are not const.
QVariant BarraBase::LeerEnabledPorTag(const QString &tag)
{
    AsegurarItemsEstandar();
    return ItemEnabled(tag);
}

QVariant BarraBase::LeerVisiblePorTag(const QString &tag)
{
    AsegurarItemsEstandar();
    return ItemVisible(tag);
}

// The value is converted before the item is touched: one that does not convert returns false, with
// the item unchanged and nothing notified.
bool BarraBase::FijarEnabledPorTag(const QString &tag, const QVariant &valor, const QString &propiedad)
{
    AsegurarItemsEstandar();
    bool ok = false;
    const bool b = ConvierteValor::ABooleano(valor, &ok);
    if (!ok) return false;
    SetItemEnabled(tag, b);
    Notifica(propiedad);
    return true;
}

bool BarraBase::FijarVisiblePorTag(const QString &tag, const QVariant &valor, const QString &propiedad)
{
    AsegurarItemsEstandar();
    bool ok = false;
    const bool b = ConvierteValor::ABooleano(valor, &ok);
    if (!ok) return false;
    SetItemVisible(tag, b);
    Notifica(propiedad);
    return true;
}

namespace {

// The per-item family: property stem and the tag it addresses.
struct Familia {
    // The stem forms the property names, as in "GrabarEnabled" and "GrabarVisible"; the tag finds
    // the item.
    const char *raiz, *tag;
};
// "Consulta" and "consultar" both lead to CONSULTAR, so either name changes the same item. The
// order of the rows is the order in which names are listed and states are saved and restored,
// which matters for these two.
constexpr Familia kFamilia[] = {
    {"Nuevo", "NUEVO"},         {"Borrar", "BORRAR"},       {"Reporte", "REPORTE"},
    {"Consulta", "CONSULTAR"},  {"consultar", "CONSULTAR"}, {"Planilla", "PLANILLA"},
    {"Cancelar", "CANCELAR"},   {"Grabar", "GRABAR"},       {"Cerrar", "CERRAR"},
    {"Cliente", "CLIENTE"},     {"Pedido", "PEDIDO"},       {"Remito", "REMITO"},
    {"Cajero", "CAJERO"},       {"Caja", "CAJA"},           {"UnidadNegocio", "UNIDADNEGOCIO"},
    {"Importar", "IMPORTAR"},   {"ProcesarIA", "PROCESARIA"}, {"Pantalla", "PANTALLA"},
    {"Impresora", "IMPRESORA"}, {"Compartir", "COMPARTIR"}, {"Ajustes", "AJUSTES"},
    {"Cambiar", "CAMBIAR"},     {"Change", "CHANGE"},       {"Caus", "CAUS"},
};

// The stems of the saved item states: the standard bar saves CONSULTAR once
// (read as "Consultar", written as "consultar"); the report bar under both
// "Consulta" and "consultar".
QStringList RaicesGuardadas(Perfil perfil)
{
    QStringList r;
    for (const Familia &f : kFamilia) {
        const QString raiz = QLatin1StringView(f.raiz);
        if (perfil == Perfil::Estandar && raiz == u"Consulta") continue;
        r << raiz;
    }
    return r;
}

// An unknown stem gives an empty tag; the stems passed here come from the same table.
QString TagDeRaiz(const QString &raiz)
{
    for (const Familia &f : kFamilia)
        if (raiz.compare(QLatin1StringView(f.raiz), Qt::CaseInsensitive) == 0) return QLatin1StringView(f.tag);
    return {};
}

// Each kind selects one conversion in FijaPropiedad. Colours need Largo, not Entero: white is
// 16777215, far beyond the 32767 a 16-bit integer can hold.
enum class Tipo { Booleano, Single, Entero, Largo, Texto };

struct DefPropiedad {
    const char *nombre;
    Tipo tipo;
    int perfiles;   // 1 standard, 2 report, 3 both
};
// A row makes a name known, with its kind and profiles, but holds no access to the value. A new
// property also needs its branch in Propiedad and in FijaPropiedad; without them reading returns
// an empty value and setting returns false.
constexpr DefPropiedad kPropiedades[] = {
    {"ImpresoraCheckable", Tipo::Booleano, 3}, {"ImpresoraChecked", Tipo::Booleano, 3},
    {"CompartirCheckable", Tipo::Booleano, 3}, {"CompartirChecked", Tipo::Booleano, 3},
    {"GroupGap", Tipo::Single, 3},             {"GroupBreakAfterTag", Tipo::Texto, 3},
    {"GroupBreakTag", Tipo::Texto, 3},         {"SoloTitulo", Tipo::Booleano, 1},
    {"ShowCaptions", Tipo::Booleano, 3},       {"MostrarTitulo", Tipo::Booleano, 3},
    {"ConTitulo", Tipo::Booleano, 3},          {"Horizontal", Tipo::Booleano, 3},
    {"ModoHorizontal", Tipo::Booleano, 3},     {"AutoOrientacion", Tipo::Booleano, 3},
    {"Enabled", Tipo::Booleano, 3},            {"ItemHeight", Tipo::Single, 3},
    {"ItemGap", Tipo::Single, 3},              {"TopOffset", Tipo::Single, 3},
    {"TopBotones", Tipo::Single, 3},           {"ButtonGap", Tipo::Single, 1},
    {"SeparacionBotones", Tipo::Single, 1},    {"IconSize", Tipo::Single, 3},
    {"IconPx", Tipo::Entero, 3},               {"TamanoIcono", Tipo::Entero, 3},
    {"ImageFolder", Tipo::Texto, 3},           {"DebugMode", Tipo::Booleano, 3},
    {"ContextUserName", Tipo::Texto, 3},       {"ContextDbName", Tipo::Texto, 3},
    {"EstiloVSCode", Tipo::Booleano, 3},       {"Estilo", Tipo::Entero, 3},
    {"Theme", Tipo::Entero, 3},                {"NormalBackColor", Tipo::Largo, 3},
    {"ActiveBackColor", Tipo::Largo, 3},       {"ActiveBarColor", Tipo::Largo, 3},
    {"MensajesVisible", Tipo::Booleano, 2},    {"MensajeEnabled", Tipo::Booleano, 2},
};

// For a report bar the bit is 2. ButtonGap has the mask 1, and 1 & 2 is 0, so that bar does not
// know the name; ItemGap with 3 passes for both. The pointer leads into the constant table and
// stays valid.
const DefPropiedad *BuscaPropiedad(const QString &nombre, Perfil perfil)
{
    const int bit = perfil == Perfil::Estandar ? 1 : 2;
    for (const DefPropiedad &p : kPropiedades)
        if ((p.perfiles & bit) && nombre.compare(QLatin1StringView(p.nombre), Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

// A per-item property name: its stem's row and whether it is "...Enabled".
const Familia *BuscaFamilia(const QString &nombre, bool *enabled)
{
    // The whole name is compared, so plain "Enabled" matches no item and remains the property of
    // the bar. The flag is written on a match alone, so callers set it beforehand.
    for (const Familia &f : kFamilia) {
        const QString raiz = QLatin1StringView(f.raiz);
        for (const char *sufijo : {"Enabled", "Visible"}) {
            if (nombre.compare(raiz + QLatin1StringView(sufijo), Qt::CaseInsensitive) == 0) {
                *enabled = sufijo[0] == 'E';
                return &f;
            }
        }
    }
    return nullptr;
}

} // namespace

// Item names first, in table order, then the properties of this profile. A report bar therefore
// lists both message properties but not SoloTitulo.
QStringList BarraBase::NombresPropiedades() const
{
    QStringList r;
    for (const Familia &f : kFamilia)
        r << QLatin1StringView(f.raiz) + QStringLiteral("Enabled") << QLatin1StringView(f.raiz) + QStringLiteral("Visible");
    const int bit = mPerfil == Perfil::Estandar ? 1 : 2;
    for (const DefPropiedad &p : kPropiedades)
        if (p.perfiles & bit) r << QLatin1StringView(p.nombre);
    return r;
}

// Item names are tried before those of the bar. A name that is unknown, or belongs to the other
// profile, gives an invalid QVariant.
QVariant BarraBase::Propiedad(const QString &nombre)
{
    bool enabled = false;
    if (const Familia *f = BuscaFamilia(nombre, &enabled)) {
        const QString tag = QLatin1StringView(f->tag);
        return enabled ? LeerEnabledPorTag(tag) : LeerVisiblePorTag(tag);
    }
    const DefPropiedad *p = BuscaPropiedad(nombre, mPerfil);
    if (!p) return {};
    // The table's spelling is used from here on, so exact comparison is enough even if the caller
    // wrote "itemheight".
    const QString n = QLatin1StringView(p->nombre);
    if (n == u"ImpresoraCheckable") return mImpresoraCheckable;
    if (n == u"ImpresoraChecked") return mImpresoraChecked;
    if (n == u"CompartirCheckable") return mCompartirCheckable;
    if (n == u"CompartirChecked") return mCompartirChecked;
    if (n == u"GroupGap") return mGroupGap;
    // Names that share a member are answered together, so they read alike whichever of them was
    // set.
    if (n == u"GroupBreakAfterTag" || n == u"GroupBreakTag") return mGroupBreakTag;
    if (n == u"SoloTitulo") return mSoloTitulo;
    if (n == u"ShowCaptions" || n == u"MostrarTitulo" || n == u"ConTitulo") return mShowCaptions;
    if (n == u"Horizontal" || n == u"ModoHorizontal") return mHorizontal;
    if (n == u"AutoOrientacion") return mAutoOrientacion;
    if (n == u"Enabled") return mEnabledBarra;
    if (n == u"ItemHeight") return mItemHeight;
    if (n == u"ItemGap" || n == u"ButtonGap" || n == u"SeparacionBotones") return mItemGap;
    if (n == u"TopOffset" || n == u"TopBotones") return mTopOffset;
    if (n == u"IconSize") return mIconSize;
    if (n == u"IconPx" || n == u"TamanoIcono") return mIconPx;
    if (n == u"ImageFolder") return mImageFolder;
    if (n == u"DebugMode") return mDebugMode;
    if (n == u"ContextUserName") return mContextUserName;
    if (n == u"ContextDbName") return mContextDbName;
    if (n == u"EstiloVSCode") return mEstiloVSCode;
    if (n == u"Estilo" || n == u"Theme") return mEstilo;
    if (n == u"NormalBackColor") return mNormalBackColor;
    if (n == u"ActiveBackColor") return mActiveBackColor;
    if (n == u"ActiveBarColor") return mActiveBarColor;
    if (n == u"MensajesVisible") return mMensajesVisible;
    if (n == u"MensajeEnabled") return mMensajeEnabled;
    return {};
}

// False means an unknown name or a value that does not convert, and the property is left as it
// was. True means the setter was called, which may still refuse: ImpresoraChecked has no effect
// while the item is not checkable.
bool BarraBase::FijaPropiedad(const QString &nombre, const QVariant &valor)
{
    bool enabled = false;
    if (const Familia *f = BuscaFamilia(nombre, &enabled)) {
        const QString tag = QLatin1StringView(f->tag);
        // The notification carries the table's spelling, not the caller's.
        const QString propio = QLatin1StringView(f->raiz) + (enabled ? QStringLiteral("Enabled") : QStringLiteral("Visible"));
        return enabled ? FijarEnabledPorTag(tag, valor, propio) : FijarVisiblePorTag(tag, valor, propio);
    }
    const DefPropiedad *p = BuscaPropiedad(nombre, mPerfil);
    if (!p) return false;
    bool ok = false;
    bool b = false;
    double d = 0;
    qint32 l = 0;
    QString t;
    // One of the four variables is filled, according to the kind; the branches below use the one
    // that belongs to their property.
    switch (p->tipo) {
    case Tipo::Booleano: b = ConvierteValor::ABooleano(valor, &ok); break;
    case Tipo::Single: d = ConvierteValor::ANumero(valor, &ok); break;
    case Tipo::Entero: l = ConvierteValor::AEntero16(valor, &ok); break;
    case Tipo::Largo: l = ConvierteValor::AEntero32(valor, &ok); break;
    case Tipo::Texto: t = ConvierteValor::ATexto(valor, &ok); break;
    }
    if (!ok) return false;
    // The setters for sizes take a float, while the conversion works in double.
    const float s = static_cast<float>(d);
    const QString n = QLatin1StringView(p->nombre);
    // Going through the setters keeps their limits, relayouts and notifications, so setting by
    // name acts like a direct call.
    if (n == u"ImpresoraCheckable") SetImpresoraCheckable(b);
    else if (n == u"ImpresoraChecked") SetImpresoraChecked(b);
    else if (n == u"CompartirCheckable") SetCompartirCheckable(b);
    else if (n == u"CompartirChecked") SetCompartirChecked(b);
    else if (n == u"GroupGap") SetGroupGap(s);
    else if (n == u"GroupBreakAfterTag") SetGroupBreakAfterTag(t);
    else if (n == u"GroupBreakTag") SetGroupBreakTag(t);
    else if (n == u"SoloTitulo") SetSoloTitulo(b);
    else if (n == u"ShowCaptions") SetShowCaptions(b);
    else if (n == u"MostrarTitulo") SetMostrarTitulo(b);
    else if (n == u"ConTitulo") SetConTitulo(b);
    else if (n == u"Horizontal") SetHorizontal(b);
    else if (n == u"ModoHorizontal") SetModoHorizontal(b);
    else if (n == u"AutoOrientacion") SetAutoOrientacion(b);
    else if (n == u"Enabled") SetEnabled(b);
    else if (n == u"ItemHeight") SetItemHeight(s);
    else if (n == u"ItemGap") SetItemGap(s);
    else if (n == u"TopOffset") SetTopOffset(s);
    else if (n == u"TopBotones") SetTopBotones(s);
    else if (n == u"ButtonGap") SetButtonGap(s);
    else if (n == u"SeparacionBotones") SetSeparacionBotones(s);
    else if (n == u"IconSize") SetIconSize(s);
    else if (n == u"IconPx") SetIconPx(l);
    else if (n == u"TamanoIcono") SetTamanoIcono(l);
    else if (n == u"ImageFolder") SetImageFolder(t);
    else if (n == u"DebugMode") SetDebugMode(b);
    else if (n == u"ContextUserName") SetContextUserName(t);
    else if (n == u"ContextDbName") SetContextDbName(t);
    else if (n == u"EstiloVSCode") SetEstiloVSCode(b);
    else if (n == u"Estilo") SetEstilo(l);
    else if (n == u"Theme") SetTheme(l);
    else if (n == u"NormalBackColor") SetNormalBackColor(l);
    else if (n == u"ActiveBackColor") SetActiveBackColor(l);
    else if (n == u"ActiveBarColor") SetActiveBarColor(l);
    else if (n == u"MensajesVisible") SetMensajesVisible(b);
    else if (n == u"MensajeEnabled") SetMensajeEnabled(b);
    else return false;
    return true;
}

// ---------------------------------------------------------------- saved state

namespace {

// Reads of the saved state: each value must convert to the kind asked for;
// the first that does not stops the restore.
class Lector {
public:
    // Keeps a reference, so the bag must outlive the reader.
    explicit Lector(const BolsaPropiedades &b) : bolsa_(b) {}
    // Once set, the failure stays, so ReadProperties can read a group of values and check once at
    // its end.
    bool fallo() const { return !error_.isEmpty(); }
    const QString &error() const { return error_; }

    // The default serves twice: it is handed to the bag with the name, and it is returned when the
    // value does not convert. The other readers follow the same pattern.
    bool Booleano(const char *nombre, bool defecto)
    {
        bool ok = false;
        const bool v = ConvierteValor::ABooleano(bolsa_.LeeValor(QLatin1StringView(nombre), defecto), &ok);
        return ok ? v : Falla(nombre, defecto);
    }
    float Single(const char *nombre, double defecto)
    {
        bool ok = false;
        const double v = ConvierteValor::ANumero(bolsa_.LeeValor(QLatin1StringView(nombre), defecto), &ok);
        return static_cast<float>(ok ? v : Falla(nombre, defecto));
    }
    int Entero(const char *nombre, int defecto)
    {
        bool ok = false;
        const int v = ConvierteValor::AEntero16(bolsa_.LeeValor(QLatin1StringView(nombre), defecto), &ok);
        return ok ? v : Falla(nombre, defecto);
    }
    QString Texto(const char *nombre, const QString &defecto)
    {
        bool ok = false;
        const QString v = ConvierteValor::ATexto(bolsa_.LeeValor(QLatin1StringView(nombre), defecto), &ok);
        return ok ? v : Falla(nombre, defecto);
    }
    // For names put together at run time, such as a stem with "Visible"; the others take literals.
    bool BooleanoDe(const QString &nombre, bool defecto)
    {
        bool ok = false;
        const bool v = ConvierteValor::ABooleano(bolsa_.LeeValor(nombre, defecto), &ok);
        if (!ok && error_.isEmpty()) error_ = QStringLiteral("El valor guardado de %1 no es del tipo esperado").arg(nombre);
        return ok ? v : defecto;
    }

private:
    template <typename T> T Falla(const char *nombre, T defecto)
    {
        // The first error is kept, so the message names the value that failed first and not a
        // later one.
        if (error_.isEmpty())
            error_ = QStringLiteral("El valor guardado de %1 no es del tipo esperado").arg(QLatin1StringView(nombre));
        return defecto;
    }
    const BolsaPropiedades &bolsa_;
    QString error_;
};

} // namespace

// The current state is the default of each read, so an item without a saved value keeps what it
// has. On a report bar CONSULTAR is read twice: "consultar" comes later and wins, with the result
// of "Consulta" as its default.
void BarraBase::LeerEstadosItems(const BolsaPropiedades &bolsa, QString *error)
{
    AsegurarItemsEstandar();
    Lector l(bolsa);
    for (const QString &raiz : RaicesGuardadas(mPerfil)) {
        const QString tag = TagDeRaiz(raiz);
        const bool en = l.BooleanoDe(raiz + QStringLiteral("Enabled"), ItemEnabled(tag));
        // Checked before each change, so a bad value is not applied; the states restored before it
        // stay in force.
        if (l.fallo()) break;
        SetItemEnabled(tag, en);
        const bool vi = l.BooleanoDe(raiz + QStringLiteral("Visible"), ItemVisible(tag));
        if (l.fallo()) break;
        SetItemVisible(tag, vi);
    }
    if (l.fallo() && error) *error = l.error();
}

// Being const, it does not load the standard items first, unlike the restore.
void BarraBase::GuardarEstadosItems(BolsaPropiedades &bolsa) const
{
    for (QString raiz : RaicesGuardadas(mPerfil)) {
        const QString tag = TagDeRaiz(raiz);
        if (mPerfil == Perfil::Estandar && tag == u"CONSULTAR") raiz = QStringLiteral("consultar");
        bolsa.EscribeValor(raiz + QStringLiteral("Enabled"), ItemEnabled(tag));
        bolsa.EscribeValor(raiz + QStringLiteral("Visible"), ItemVisible(tag));
    }
}

// Fills the members directly instead of through the setters, so the restore sends no notification
// for each value it reads. The hold keeps the steps between from being laid out. Each group ends
// with a check; on failure the groups already read keep their new values and the rest is not read.
bool BarraBase::ReadProperties(const BolsaPropiedades &bolsa, QString *error)
{
    const bool reporte = mPerfil == Perfil::Reporte;
    SuspenderReubicacion();
    Lector l(bolsa);
    QString fallo;
    // Whatever stops the restore, the relayout hold is released.
    auto termina = [&]() {
        if (l.fallo()) fallo = l.error();
        // Under the hold this records a request, and the release on the next line carries it out,
        // so the bar is laid out even if nothing else asked for it. The icons are loaded after a
        // successful restore alone.
        ReubicarItems();
        ReanudarReubicacion();
        if (!fallo.isEmpty()) {
            if (error) *error = fallo;
            return false;
        }
        RefreshIcons();
        return true;
    };

    // Flags; ConTitulo wins over MostrarTitulo, which wins over ShowCaptions,
    // and ModoHorizontal over Horizontal.
    mEnabledBarra = l.Booleano("Enabled", true);
    mShowCaptions = l.Booleano("ShowCaptions", true);
    if (!reporte) mSoloTitulo = l.Booleano("SoloTitulo", false);
    // Each read has the previous result as its default. With ShowCaptions stored as false and
    // ConTitulo as true the result is true; without the other two names the false remains.
    mShowCaptions = l.Booleano("MostrarTitulo", mShowCaptions);
    mShowCaptions = l.Booleano("ConTitulo", mShowCaptions);
    mHorizontal = l.Booleano("Horizontal", false);
    mHorizontal = l.Booleano("ModoHorizontal", mHorizontal);
    mAutoOrientacion = l.Booleano("AutoOrientacion", true);
    if (l.fallo()) return termina();

    mItemHeight = l.Single("ItemHeight", reporte ? 840 : 520);
    if (reporte) {
        mItemGap = l.Single("ItemGap", 30);
    } else {
        // ButtonGap wins over SeparacionBotones, which wins over ItemGap; an
        // ItemGap of 30 stored alone reads as 0.
        const float g = l.Single("ItemGap", 30);
        // 32767 stands for "not stored". With ItemGap and ButtonGap both at 30 the gap is 30,
        // because the special case for 30 applies when neither of the other names is present. A
        // stored -500 becomes -300.
        float b = l.Single("ButtonGap", 32767);
        if (b == 32767) b = l.Single("SeparacionBotones", 32767);
        float gap = b != 32767 ? b : (g == 30 ? 0 : g);
        if (gap < -300) gap = -300;
        mItemGap = gap;
    }
    // TopBotones is read first to serve as the default of TopOffset, which therefore wins; the two
    // names of the group break tag follow the same scheme.
    const float t = l.Single("TopBotones", 10);
    mTopOffset = l.Single("TopOffset", t);
    mGroupGap = l.Single("GroupGap", 0);
    const QString s = l.Texto("GroupBreakTag", QString());
    mGroupBreakTag = l.Texto("GroupBreakAfterTag", s).trimmed().toUpper();
    if (l.fallo()) return termina();

    // Icon size: TamanoIcono wins over IconPx, which wins over IconSize.
    mIconSize = l.Single("IconSize", 480);
    // The pixels default to the size in twips: with nothing stored, 480 twips at 15 to the pixel
    // give 32.
    const int p = l.Entero("IconPx", Twips::TwipsAPixeles(mIconSize));
    int px = l.Entero("TamanoIcono", p);
    // A stored zero or negative size becomes 42, and so does any size on a report bar. The twips
    // are then recomputed from the pixels, replacing the value just read.
    if (px <= 0 || reporte) px = kIconoPxDefecto;
    mIconPx = px;
    mIconSize = Twips::PixelesATwips(px);
    if (l.fallo()) return termina();

    // Style and colours follow the settings file, not the saved values.
    ApplyColorStyle(EstiloContexto());

    // The image folder follows the suite's system folder.
    const QString programa = DLL_Sistema::CarpetaPrograma();
    QString sistema = ModUtilNetBar::LeerIni(QLatin1StringView(ModUtilNetBar::kArchivoIni), QStringLiteral("OrvaGestion"),
                                             QStringLiteral("PathSistema"), reporte ? QString() : programa)
                          .trimmed();
    // A blank setting falls back to the program's folder. The report bar asks with an empty
    // default and so reaches the same folder by this line.
    if (sistema.isEmpty()) sistema = programa;
    mImageFolder = ModUtilNetBar::AgregaBarraFinal(sistema) + QStringLiteral("img_menu/");

    mContextUserName = l.Texto("ContextUserName", QString());
    mContextDbName = l.Texto("ContextDbName", QString());
    mDebugMode = l.Booleano("DebugMode", false);
    mEstiloVSCode = l.Booleano("EstiloVSCode", false);
    // The printer item of a report bar starts as not checkable, whatever was saved.
    mImpresoraCheckable = reporte ? false : l.Booleano("ImpresoraCheckable", true);
    mImpresoraChecked = l.Booleano("ImpresoraChecked", false);
    mCompartirCheckable = l.Booleano("CompartirCheckable", false);
    mCompartirChecked = l.Booleano("CompartirChecked", false);
    if (l.fallo()) return termina();

    // Comes after the sizes and the style because it overrides them: height, gap, icon size and
    // colours just restored give way to its own.
    if (mEstiloVSCode) AplicarEstiloVSCode(mShowCaptions, mIconPx);
    // An error goes into fallo, which termina hands on, so a bad item state fails the whole
    // restore like any other value.
    LeerEstadosItems(bolsa, &fallo);
    return termina();
}

// Names that share a member are all written with the same value, so the precedence among them in
// ReadProperties gives back that value whichever one it takes.
void BarraBase::WriteProperties(BolsaPropiedades &b) const
{
    const bool reporte = mPerfil == Perfil::Reporte;
    // The helpers wrap the name and the default for EscribeValor. The default is the third
    // argument, so it should change together with what ReadProperties assumes for a missing value.
    auto booleano = [&](const char *n, bool v, bool omision) { b.EscribeValor(QLatin1StringView(n), v, QVariant(omision)); };
    auto single = [&](const char *n, float v, double omision) { b.EscribeValor(QLatin1StringView(n), v, QVariant(omision)); };
    auto entero = [&](const char *n, int v, int omision) { b.EscribeValor(QLatin1StringView(n), v, QVariant(omision)); };
    auto texto = [&](const char *n, const QString &v) { b.EscribeValor(QLatin1StringView(n), v, QVariant(QString())); };

    booleano("Enabled", mEnabledBarra, true);
    booleano("ShowCaptions", mShowCaptions, true);
    if (!reporte) booleano("SoloTitulo", mSoloTitulo, false);
    booleano("MostrarTitulo", mShowCaptions, true);
    booleano("ConTitulo", mShowCaptions, true);
    booleano("Horizontal", mHorizontal, false);
    booleano("ModoHorizontal", mHorizontal, false);
    booleano("AutoOrientacion", mAutoOrientacion, true);
    single("ItemHeight", mItemHeight, reporte ? 840 : 520);
    // For the standard bar the default is 0, which is also what ReadProperties arrives at with no
    // gap stored, since its own 30 then reads as 0.
    single("ItemGap", mItemGap, reporte ? 30 : 0);
    if (!reporte) {
        // Needed for a gap of exactly 30: under ItemGap alone it would come back as 0, while
        // ButtonGap returns it unchanged.
        single("ButtonGap", mItemGap, 0);
        single("SeparacionBotones", mItemGap, 0);
    }
    single("TopOffset", mTopOffset, 10);
    single("TopBotones", mTopOffset, 10);
    single("GroupGap", mGroupGap, 0);
    texto("GroupBreakAfterTag", mGroupBreakTag);
    texto("GroupBreakTag", mGroupBreakTag);
    single("IconSize", mIconSize, 480);
    // 32 pixels match the default of 480 twips above at 15 twips to the pixel; changing one means
    // changing the other.
    entero("IconPx", mIconPx, 32);
    entero("TamanoIcono", mIconPx, 32);
    // ReadProperties does not read back the style, the three colours or the image folder: it takes
    // them from the settings.
    entero("Estilo", mEstilo, 2);
    entero("Theme", mEstilo, 2);
    b.EscribeValor(QStringLiteral("NormalBackColor"), mNormalBackColor, QVariant(RGB(52, 52, 52)));
    b.EscribeValor(QStringLiteral("ActiveBackColor"), mActiveBackColor, QVariant(RGB(64, 64, 64)));
    b.EscribeValor(QStringLiteral("ActiveBarColor"), mActiveBarColor, QVariant(RGB(255, 255, 255)));
    texto("ImageFolder", mImageFolder);
    texto("ContextUserName", mContextUserName);
    texto("ContextDbName", mContextDbName);
    booleano("DebugMode", mDebugMode, false);
    booleano("EstiloVSCode", mEstiloVSCode, false);
    booleano("ImpresoraCheckable", mImpresoraCheckable, true);
    booleano("ImpresoraChecked", mImpresoraChecked, false);
    booleano("CompartirCheckable", mCompartirCheckable, false);
    booleano("CompartirChecked", mCompartirChecked, false);
    // The item states use the same stems as LeerEstadosItems, so each one is found again under its
    // name.
    GuardarEstadosItems(b);
}
