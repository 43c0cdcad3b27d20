// The toolbar base: its creation, its items and their state by tag, and the
// mouse and keys over it.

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

BarraBase::BarraBase(Perfil perfil, QWidget *parent) : QWidget(parent), mPerfil(perfil)
{
    // Without tracking, move events would come only while a button is held, and the hover mark
    // would not follow the mouse.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // Qt no longer erases the background before painting, so `paintEvent` has to cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(sizeHint());
    // The store must exist before `InitProperties`, which writes the default items into it.
    Inicializa();
    InitProperties();
}

BarraBase::~BarraBase() = default;

QSize BarraBase::sizeHint() const
{
    // The main window's side bar is 1020 twips wide; the report strip 975 tall.
    if (mPerfil == Perfil::Reporte) return {Twips::TwipsAPixeles(6000), Twips::TwipsAPixeles(975)};
    // At 15 twips to the pixel (96 dpi) this is 68 by 600 pixels, and the report strip 400 by 65.
    return {Twips::TwipsAPixeles(1020), Twips::TwipsAPixeles(9000)};
}

// ---------------------------------------------------------------- creation

void BarraBase::Inicializa()
{
    if (mPerfil == Perfil::Reporte) {
        // A fixed store of nineteen positions.
        mItems.assign(Barra::kItemsEstandar, Item{});
        mUpper = Barra::kItemsEstandar - 1;
        AsegurarControles(mUpper);
    } else {
        AsegurarCapacidad(18);
    }
    CapturarIconosBase();
    AplicarFuenteIni();
    ReubicarItems();
}

// Can run again on a bar in use: it puts the properties back to their defaults and replaces the
// items, but does not assign the context user and database names.
void BarraBase::InitProperties()
{
    if (mPerfil == Perfil::Estandar) AsegurarCapacidad(18);
    const bool reporte = mPerfil == Perfil::Reporte;
    mItemHeight = reporte ? 840 : 520;
    mTopOffset = 10;
    mItemGap = reporte ? 120 : 0;
    mGroupGap = 0;
    mGroupBreakTag.clear();
    mIconPx = kIconoPxDefecto;
    mIconSize = Twips::PixelesATwips(kIconoPxDefecto);
    mShowCaptions = true;
    mSoloTitulo = false;
    mHorizontal = false;
    mAutoOrientacion = true;
    mActive = -1;
    mHover = -1;
    mEstilo = ColoresBarra::NormalizaEstilo(EstiloContexto());
    ApplyColorStyle(mEstilo);
    mImageFolder.clear();
    mDebugMode = false;
    mEstiloVSCode = false;
    mEnabledBarra = true;
    // These flags belong to the bar, not to an item slot, so `ClearItems` leaves them alone and
    // they apply again when the tag returns.
    mImpresoraCheckable = !reporte;
    mImpresoraChecked = false;
    mCompartirCheckable = false;
    mCompartirChecked = false;
    mMensajesVisible = false;
    mMensajeEnabled = false;
    if (reporte) LoadDefaultItemsReportes();
    else LoadDefaultItems();
}

// `upper` is the highest index needed, not a count: callers adding an item pass `mItemCount`, the
// index it will take. On false the store is unchanged. The report store does not grow, so there
// the result only tells whether the index fits.
bool BarraBase::AsegurarCapacidad(int upper)
{
    if (mPerfil == Perfil::Reporte) return upper <= mUpper;
    if (upper < 0) return true;
    if (mUpper <= 0) {
        const int cota = *Barra::SiguienteCota(0, upper);
        mItems.assign(cota + 1, Item{});
        mUpper = cota;
        AsegurarControles(cota);
        return true;
    }
    if (upper <= mUpper) return true;
    const std::optional<int> cota = Barra::SiguienteCota(mUpper, upper);
    if (!cota) return false;   // past the 16-bit store: nothing changes
    mItems.resize(*cota + 1);  // the new slots come cleared
    mUpper = *cota;
    AsegurarControles(*cota);
    return true;
}

// The positions only grow. Past the bound check every view is cleared, old ones included, so the
// caller has to lay the bar out afterwards, as `AgregaItem` and `LoadDefaultItems` do.
void BarraBase::AsegurarControles(int upper)
{
    if (upper < 0) upper = 18;
    if (upper < mLoadedUpper) return;
    const int antes = static_cast<int>(mPartes.size());
    mPartes.resize(upper + 1);
    // The designed item boxes 0 to 18 carry the base icons of the standard items.
    for (int k = antes; k <= upper; ++k) mPartes[k].imagenCaja = k < IconosBase::kCantidad ? k : -1;
    for (Parte &p : mPartes) p.vista = VistaItem{};
    if (mBaseFontSize <= 0) mBaseFontSize = kTamCaptionDisenado;
    mBaseCentrado = kCaptionDisenadoCentrado;
    mLoadedUpper = upper;
}

void BarraBase::LimpiarItem(int i)
{
    if (i >= 0 && i < static_cast<int>(mItems.size())) mItems[i] = Item{};
}

void BarraBase::CapturarIconosBase()
{
    // The base icons are drawn on demand (iconos_base.h); nothing to copy.
    mBaseIconsCaptured = true;
}

void BarraBase::AsignarIconoBase(int i, const QString &tag)
{
    if (i < 0 || i > mUpper || i > mLoadedUpper) return;
    if (!mBaseIconsCaptured) CapturarIconosBase();
    const int k = Barra::IndiceIconoBase(tag, mPerfil);
    // A tag without a base icon leaves the position with the image it already had.
    if (k >= 0) mPartes[i].imagenCaja = k;
}

// ---------------------------------------------------------------- store

int BarraBase::BuscarIndiceTag(const QString &tag) const
{
    // The search ignores outer spaces and letter case (" impresora " finds IMPRESORA) and stops at
    // `mItemCount`, so spare slots are not matched.
    const QString t = tag.trimmed().toUpper();
    if (t.isEmpty()) return -1;
    for (int i = 0; i < mItemCount; ++i)
        if (mItems[i].tagMayus == t) return i;
    return -1;
}

// Accepts the -1 of a failed search, so callers can pass the result of `BuscarIndiceTag`
// unchecked.
bool BarraBase::Usable(int i) const
{
    return i >= 0 && i < mItemCount && mItems[i].visible && mItems[i].enabled;
}

// IMPRESORA and COMPARTIR are governed by bar-wide flags in both profiles; other tags use their
// own slot, and only on the standard bar. `EstaCheckedPorIndice` and `FijarCheckedPorIndice` split
// the cases the same way, and the three must stay in step.
bool BarraBase::EsCheckablePorIndice(int i) const
{
    if (i < 0 || i >= mItemCount) return false;
    const QString t = mItems[i].tagMayus;
    if (t == u"IMPRESORA") return mImpresoraCheckable;
    if (t == u"COMPARTIR") return mCompartirCheckable;
    return mPerfil == Perfil::Estandar && mItems[i].checkable;
}

bool BarraBase::EstaCheckedPorIndice(int i) const
{
    if (i < 0 || i >= mItemCount) return false;
    const QString t = mItems[i].tagMayus;
    if (t == u"IMPRESORA") return mImpresoraChecked;
    if (t == u"COMPARTIR") return mCompartirChecked;
    return mPerfil == Perfil::Estandar && mItems[i].checked;
}

void BarraBase::FijarCheckedPorIndice(int i, bool checked)
{
    if (i < 0 || i >= mItemCount) return;
    const QString t = mItems[i].tagMayus;
    if (t == u"IMPRESORA") mImpresoraChecked = checked;
    else if (t == u"COMPARTIR") mCompartirChecked = checked;
    else if (mPerfil == Perfil::Estandar) mItems[i].checked = checked;
}

void BarraBase::AgregarItemEstandar(const Barra::ItemFijo &fijo)
{
    if (!AsegurarCapacidad(mItemCount)) return;
    const int i = mItemCount++;
    // `tagTexto` outlives `ClearItems`, so a reload prefers the caption remembered for this
    // position; the table's caption serves when there is none.
    const QString recordado = i <= mLoadedUpper ? mPartes[i].tagTexto.trimmed() : QString();
    Item &it = mItems[i];
    it.tag = QLatin1StringView(fijo.tag);
    // Copied without conversion, so the table's tags must already be in capitals or
    // `BuscarIndiceTag` would not find them.
    it.tagMayus = it.tag;
    it.caption = recordado.isEmpty() ? QString::fromLatin1(fijo.caption) : recordado;
    it.toolTip = QLatin1StringView(fijo.toolTip);
    // Items outside the basic set are loaded hidden and keep their slot until `SetItemVisible`
    // shows them.
    it.visible = Barra::EsItemBasico(it.tag);
    it.enabled = true;
    it.badge = 0;
    if (i <= mLoadedUpper) mPartes[i].tagTexto = QLatin1StringView(fijo.caption);
}

void BarraBase::LoadDefaultItems()
{
    if (mPerfil == Perfil::Reporte) {
        LoadDefaultItemsReportes();
        return;
    }
    ClearItems();
    for (int k = 0; k < Barra::kItemsEstandar; ++k) AgregarItemEstandar(Barra::ItemEstandar(k));
    mActive = -1;
    ReubicarItems();
}

// Unlike `LoadDefaultItems`, this writes by position: table row i goes to slot i, and slots beyond
// the table are just cleared.
void BarraBase::LoadDefaultItemsReportes()
{
    if (!mBaseIconsCaptured) CapturarIconosBase();
    const auto &reporte = Barra::ItemsReporte(mPerfil);
    for (int i = 0; i <= mUpper; ++i) {
        LimpiarItem(i);
        if (i >= static_cast<int>(reporte.size())) continue;
        const Barra::ItemReporte &r = reporte[i];
        Item &it = mItems[i];
        it.tag = QLatin1StringView(r.item.tag);
        it.tagMayus = it.tag;
        it.caption = QLatin1StringView(r.item.caption);
        it.toolTip = QLatin1StringView(r.item.toolTip);
        it.visible = true;
        it.enabled = true;
        it.badge = 0;
        if (i <= mLoadedUpper) {
            mPartes[i].imagenCaja = r.iconoBase;
            mPartes[i].tagTexto = it.caption;
        }
    }
    // The count is the table's length, so the table may not outgrow the store.
    mItemCount = static_cast<int>(reporte.size());
    mActive = -1;
    mHover = -1;
    ReubicarItems();
}

void BarraBase::ClearItems()
{
    for (int i = 0; i <= mUpper; ++i) LimpiarItem(i);
    mItemCount = 0;
    mActive = -1;
    mHover = -1;
    ReubicarItems();
}

// Adds an item or, when the tag exists, updates it in place: an existing item gets the new
// caption, tooltip and icon files, becomes visible, and keeps its enabled state, badge and
// attention mark. Returns false for a blank tag or a full store.
bool BarraBase::AgregaItem(const QString &tag, const QString &caption, const QString &toolTip, bool checkable)
{
    const QString t = tag.trimmed();
    if (t.isEmpty()) return false;
    int i = BuscarIndiceTag(t);
    const bool nuevo = i < 0;
    if (nuevo) {
        if (mPerfil == Perfil::Reporte && mItemCount >= Barra::kItemsEstandar) return false;
        // Growth comes before `it` is taken below, because resizing the vector can move the items
        // and leave the reference dangling.
        if (!AsegurarCapacidad(mItemCount)) return false;
        i = mItemCount++;
    }
    Item &it = mItems[i];
    it.tag = t;
    it.tagMayus = t.toUpper();
    AsignarIconoBase(i, t);
    it.caption = caption;
    it.toolTip = toolTip.trimmed().isEmpty() ? caption : toolTip;
    it.visible = true;
    if (nuevo) it.enabled = true;
    FijaArchivosIcono(i, IconosArchivo::CarpetaImagenes(mImageFolder));
    ReubicarItems();
    // Done after the tag is stored, as `SetItemCheckable` finds the item by tag. For IMPRESORA or
    // COMPARTIR it changes the bar-wide flag.
    if (mPerfil == Perfil::Estandar) SetItemCheckable(t, checkable);
    return true;
}

bool BarraBase::SetItemIcon(const QString &, const QString &) { return false; }

void BarraBase::SetItemBadge(const QString &tag, qint32 cantidad)
{
    const int i = BuscarIndiceTag(tag);
    if (i < 0) return;
    mItems[i].badge = std::max<qint32>(0, cantidad);
    RepintarItem(i);
}

void BarraBase::SetItemAttention(const QString &tag, bool atencion, ColorVB color)
{
    const int i = BuscarIndiceTag(tag);
    if (i < 0) return;
    mItems[i].attention = atencion;
    // -1 means no colour given: the item keeps the attention colour it had.
    if (color != -1) mItems[i].attentionColor = color;
    RepintarItem(i);
}

bool BarraBase::ItemAttention(const QString &tag) const
{
    const int i = BuscarIndiceTag(tag);
    return i >= 0 && mItems[i].attention;
}

void BarraBase::SetItemVisible(const QString &tag, bool visible)
{
    const int i = BuscarIndiceTag(tag);
    if (i < 0 || mItems[i].visible == visible) return;
    mItems[i].visible = visible;
    if (!visible && mActive == i) mActive = -1;
    // Hiding or showing an item can move its neighbours, hence a full layout; `SetItemEnabled`
    // repaints just its own item.
    ReubicarItems();
}

bool BarraBase::ItemVisible(const QString &tag) const
{
    const int i = BuscarIndiceTag(tag);
    return i >= 0 && mItems[i].visible;
}

void BarraBase::SetItemEnabled(const QString &tag, bool enabled)
{
    const int i = BuscarIndiceTag(tag);
    if (i < 0 || mItems[i].enabled == enabled) return;
    mItems[i].enabled = enabled;
    // A disabled item may not stay active or hovered; enabling it again does not bring those marks
    // back.
    if (!enabled) {
        if (mActive == i) mActive = -1;
        if (mHover == i) mHover = -1;
    }
    RepintarItem(i);
}

bool BarraBase::ItemEnabled(const QString &tag) const
{
    const int i = BuscarIndiceTag(tag);
    return i >= 0 && mItems[i].enabled;
}

void BarraBase::SetActive(const QString &tag)
{
    const int i = BuscarIndiceTag(tag);
    // An unknown, hidden or disabled tag leaves the current active item as it is.
    if (!Usable(i)) return;
    mActive = i;
    ReubicarItems();
}

void BarraBase::KeyAnalisis(int keyCode)
{
    // The resolver asks through the callback whether a candidate can be used, so Esc with CANCELAR
    // hidden can end in CERRAR. Only `click` follows: unlike a mouse click, a key changes neither
    // the active item nor a check state here.
    const QString tag = Barra::ResuelveTecla(keyCode, [this](const QString &t) { return Usable(BuscarIndiceTag(t)); });
    if (!tag.isEmpty()) emit click(tag);
}

void BarraBase::KeyAnalisis(const QKeyEvent *evento)
{
    if (evento) KeyAnalisis(Barra::CodigoTecla(evento->key()));
}

void BarraBase::LoadVSCodeSample()
{
    ClearItems();
    static const char *const kMuestra[][3] = {{"FILES", "Files", "Explorador"}, {"SEARCH", "Search", "Busqueda"},
                                              {"GIT", "Source", "Control de codigo"}, {"RUN", "Run", "Run y debug"},
                                              {"EXT", "Ext", "Extensiones"}, {"AI", "AI", "Asistente"}};
    for (const auto &m : kMuestra)
        AgregaItem(QLatin1StringView(m[0]), QLatin1StringView(m[1]), QLatin1StringView(m[2]), false);
}

void BarraBase::SetItemCheckable(const QString &tag, bool checkable)
{
    const int i = BuscarIndiceTag(tag);
    if (i < 0) return;
    const QString t = tag.trimmed().toUpper();
    if (t == u"IMPRESORA") {
        mImpresoraCheckable = checkable;
        // Turning the toggle off also unticks it, so making the item checkable again starts from
        // unchecked.
        if (!checkable) mImpresoraChecked = false;
    } else if (t == u"COMPARTIR") {
        mCompartirCheckable = checkable;
        if (!checkable) mCompartirChecked = false;
    } else if (mPerfil == Perfil::Estandar) {
        mItems[i].checkable = checkable;
        if (!checkable) mItems[i].checked = false;
    }
    RepintarItem(i);
}

bool BarraBase::ItemCheckable(const QString &tag) const { return EsCheckablePorIndice(BuscarIndiceTag(tag)); }

void BarraBase::SetItemChecked(const QString &tag, bool checked)
{
    const int i = BuscarIndiceTag(tag);
    if (!EsCheckablePorIndice(i)) return;
    FijarCheckedPorIndice(i, checked);
    RepintarItem(i);
}

bool BarraBase::ItemChecked(const QString &tag) const { return EstaCheckedPorIndice(BuscarIndiceTag(tag)); }

QString BarraBase::ItemTag(int i) const { return i >= 0 && i < mItemCount ? mItems[i].tag : QString(); }
QString BarraBase::ItemCaption(int i) const { return i >= 0 && i < mItemCount ? mItems[i].caption : QString(); }
QString BarraBase::ItemToolTip(int i) const { return i >= 0 && i < mItemCount ? mItems[i].toolTip : QString(); }

int BarraBase::ItemBadge(const QString &tag) const
{
    const int i = BuscarIndiceTag(tag);
    return i >= 0 ? mItems[i].badge : 0;
}

bool BarraBase::ItemHasIcon(int i) const { return i >= 0 && i < mItemCount && mItems[i].hasIcon; }

QString BarraBase::ItemIconFile(int i, int variante) const
{
    if (i < 0 || i >= mItemCount) return {};
    const Item &it = mItems[i];
    return variante == 1 ? it.iconOverFile : (variante == 2 ? it.iconDisFile : it.iconFile);
}

const VistaItem &BarraBase::Vista(int i) const
{
    // Static, so the reference returned for a bad position stays valid. References into `mPartes`
    // last only until the positions grow.
    static const VistaItem vacia;
    return i >= 0 && i < static_cast<int>(mPartes.size()) ? mPartes[i].vista : vacia;
}

// ---------------------------------------------------------------- mouse

void BarraBase::ProcesarClickItem(int i)
{
    if (!mEnabledBarra || i < 0 || i >= mItemCount || !mItems[i].visible || !mItems[i].enabled) return;
    // Copied so that `click` still carries the chosen tag if a `CheckClick` handler changes the
    // items.
    const QString tag = mItems[i].tagMayus;
    if (EsCheckablePorIndice(i)) {
        const bool nuevo = !EstaCheckedPorIndice(i);
        // The new state is stored before the signal, so a handler that reads it back gets the
        // value it was told.
        FijarCheckedPorIndice(i, nuevo);
        emit CheckClick(mItems[i].caption, nuevo);
    }
    const int anterior = mActive;
    mActive = i;
    if (anterior != i) RepintarItem(anterior);
    RepintarItem(i);
    try {
        emit click(tag);
    } catch (...) {
        // A failure of the host's handler goes no further.
    }
}

void BarraBase::FijarHover(int i)
{
    if (!mEnabledBarra || i < -1 || i >= mItemCount) i = -1;
    // Mouse moves within one item end here, without repainting.
    if (i == mHover) return;
    const int anterior = mHover;
    mHover = i;
    RepintarItem(anterior);
    RepintarItem(i);
}

int BarraBase::ItemEn(const QPoint &punto) const
{
    // The later positions lie on top.
    for (int i = static_cast<int>(mPartes.size()) - 1; i >= 0; --i) {
        // Hits are tested against the view, so they follow what was last laid out or painted; a
        // position whose parts are all hidden is not hit. The rectangles are in twips and are
        // converted before comparing with the pixel point.
        const VistaItem &v = mPartes[i].vista;
        if ((v.badgeVisible && Twips::APixeles(v.badge).contains(punto))
            || (v.captionVisible && Twips::APixeles(v.caption).contains(punto))
            || ((v.cajaVisible || v.iconoVisible) && Twips::APixeles(v.caja).contains(punto)))
            return i;
    }
    return -1;
}

QRect BarraBase::RectanguloItem(int i) const
{
    const VistaItem &v = Vista(i);
    if (mSoloTitulo && mPerfil == Perfil::Estandar) return v.captionVisible ? Twips::APixeles(v.caption) : QRect();
    return v.cajaVisible ? Twips::APixeles(v.caja) : QRect();
}

void BarraBase::mousePressEvent(QMouseEvent *evento)
{
    // Remembers where the press began, -1 for empty space. This class leaves double clicks to
    // `QWidget`, which passes them here, so a double click counts as two presses.
    if (evento->button() == Qt::LeftButton) mPresionado = ItemEn(evento->position().toPoint());
    QWidget::mousePressEvent(evento);
}

void BarraBase::mouseReleaseEvent(QMouseEvent *evento)
{
    if (evento->button() == Qt::LeftButton) {
        const int i = ItemEn(evento->position().toPoint());
        const int presionado = mPresionado;
        mPresionado = -1;
        // Press and release must fall on the same item: pressing on 3 and releasing on 4 chooses
        // neither.
        if (i >= 0 && i == presionado) ProcesarClickItem(i);
    }
}

void BarraBase::mouseMoveEvent(QMouseEvent *evento)
{
    const int i = ItemEn(evento->position().toPoint());
    // A disabled item counts as no item, so moving onto one clears the hover.
    FijarHover(Usable(i) ? i : -1);
}

void BarraBase::leaveEvent(QEvent *evento)
{
    FijarHover(-1);
    QWidget::leaveEvent(evento);
}

void BarraBase::resizeEvent(QResizeEvent *evento)
{
    QWidget::resizeEvent(evento);
    ReubicarItems();
}

void BarraBase::focusOutEvent(QFocusEvent *evento)
{
    QWidget::focusOutEvent(evento);
    // Switching windows or opening a menu does not count as leaving the bar.
    if (evento->reason() == Qt::ActiveWindowFocusReason || evento->reason() == Qt::PopupFocusReason) return;
    // Clicking into another field of the form ends up here, and the item chosen last is no longer
    // marked as active.
    mHover = -1;
    mActive = -1;
    ReubicarItems();
}

bool BarraBase::event(QEvent *evento)
{
    if (evento->type() == QEvent::ToolTip) {
        auto *ayuda = static_cast<QHelpEvent *>(evento);
        const int i = ItemEn(ayuda->pos());
        // An item without tooltip text hides the tip left by the previous one.
        if (i >= 0 && !mPartes[i].vista.toolTip.isEmpty())
            QToolTip::showText(ayuda->globalPos(), mPartes[i].vista.toolTip, this);
        else QToolTip::hideText();
        return true;
    }
    return QWidget::event(evento);
}
