#include "ui/toolbars/barra_base.h"

#include "platform/sistema.h"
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

namespace {

// The caption size and alignment of the designed caption label.
constexpr double kTamCaptionDisenado = 8;
constexpr bool kCaptionDisenadoCentrado = true;
// The badge label's font.
const char *const kFuenteBadge = "MS Sans Serif";
constexpr double kTamFuenteBadge = 8.25;
constexpr int kIconoPxDefecto = 42;

} // namespace

BarraBase::BarraBase(Perfil perfil, QWidget *parent) : QWidget(parent), mPerfil(perfil)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(sizeHint());
    Inicializa();
    InitProperties();
}

BarraBase::~BarraBase() = default;

QSize BarraBase::sizeHint() const
{
    // The main window's side bar is 1020 twips wide; the report strip 975 tall.
    if (mPerfil == Perfil::Reporte) return {Twips::TwipsAPixeles(6000), Twips::TwipsAPixeles(975)};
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
    mImpresoraCheckable = !reporte;
    mImpresoraChecked = false;
    mCompartirCheckable = false;
    mCompartirChecked = false;
    mMensajesVisible = false;
    mMensajeEnabled = false;
    if (reporte) LoadDefaultItemsReportes();
    else LoadDefaultItems();
}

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
    if (k >= 0) mPartes[i].imagenCaja = k;
}

// ---------------------------------------------------------------- store

int BarraBase::BuscarIndiceTag(const QString &tag) const
{
    const QString t = tag.trimmed().toUpper();
    if (t.isEmpty()) return -1;
    for (int i = 0; i < mItemCount; ++i)
        if (mItems[i].tagMayus == t) return i;
    return -1;
}

bool BarraBase::Usable(int i) const
{
    return i >= 0 && i < mItemCount && mItems[i].visible && mItems[i].enabled;
}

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
    const QString recordado = i <= mLoadedUpper ? mPartes[i].tagTexto.trimmed() : QString();
    Item &it = mItems[i];
    it.tag = QLatin1StringView(fijo.tag);
    it.tagMayus = it.tag;
    it.caption = recordado.isEmpty() ? QString::fromLatin1(fijo.caption) : recordado;
    it.toolTip = QLatin1StringView(fijo.toolTip);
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

bool BarraBase::AgregaItem(const QString &tag, const QString &caption, const QString &toolTip, bool checkable)
{
    const QString t = tag.trimmed();
    if (t.isEmpty()) return false;
    int i = BuscarIndiceTag(t);
    const bool nuevo = i < 0;
    if (nuevo) {
        if (mPerfil == Perfil::Reporte && mItemCount >= Barra::kItemsEstandar) return false;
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
    if (!Usable(i)) return;
    mActive = i;
    ReubicarItems();
}

void BarraBase::KeyAnalisis(int keyCode)
{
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
    static const VistaItem vacia;
    return i >= 0 && i < static_cast<int>(mPartes.size()) ? mPartes[i].vista : vacia;
}

// ---------------------------------------------------------------- mouse

void BarraBase::ProcesarClickItem(int i)
{
    if (!mEnabledBarra || i < 0 || i >= mItemCount || !mItems[i].visible || !mItems[i].enabled) return;
    const QString tag = mItems[i].tagMayus;
    if (EsCheckablePorIndice(i)) {
        const bool nuevo = !EstaCheckedPorIndice(i);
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
    if (evento->button() == Qt::LeftButton) mPresionado = ItemEn(evento->position().toPoint());
    QWidget::mousePressEvent(evento);
}

void BarraBase::mouseReleaseEvent(QMouseEvent *evento)
{
    if (evento->button() == Qt::LeftButton) {
        const int i = ItemEn(evento->position().toPoint());
        const int presionado = mPresionado;
        mPresionado = -1;
        if (i >= 0 && i == presionado) ProcesarClickItem(i);
    }
}

void BarraBase::mouseMoveEvent(QMouseEvent *evento)
{
    const int i = ItemEn(evento->position().toPoint());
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
    mHover = -1;
    mActive = -1;
    ReubicarItems();
}

bool BarraBase::event(QEvent *evento)
{
    if (evento->type() == QEvent::ToolTip) {
        auto *ayuda = static_cast<QHelpEvent *>(evento);
        const int i = ItemEn(ayuda->pos());
        if (i >= 0 && !mPartes[i].vista.toolTip.isEmpty())
            QToolTip::showText(ayuda->globalPos(), mPartes[i].vista.toolTip, this);
        else QToolTip::hideText();
        return true;
    }
    return QWidget::event(evento);
}

// ---------------------------------------------------------------- layout hold

void BarraBase::SuspenderReubicacion() { ++mSuspendCount; }

void BarraBase::ReanudarReubicacion()
{
    if (mSuspendCount > 0) --mSuspendCount;
    if (mSuspendCount == 0 && mLayoutPending) {
        mLayoutPending = false;
        ReubicarItems();
    }
}

// ---------------------------------------------------------------- layout

Barra::EntradaColores BarraBase::Colores() const
{
    Barra::EntradaColores c;
    c.perfil = mPerfil;
    c.estilo = mEstilo;
    c.soloTitulo = mSoloTitulo && mPerfil == Perfil::Estandar;
    c.normalBackColor = mNormalBackColor;
    c.activeBackColor = mActiveBackColor;
    return c;
}

QFont BarraBase::FuenteCaption(const VistaItem &v) const
{
    QFont f(mFuente);
    f.setPointSizeF(v.tamFuente > 0 ? v.tamFuente : kTamCaptionDisenado);
    f.setBold(false);
    f.setItalic(false);
    return f;
}

double BarraBase::AnchoTexto(const QFont &f, const QString &texto) const
{
    return QFontMetricsF(f).horizontalAdvance(texto) * Twips::kPorPixel;
}

double BarraBase::AltoTexto(const QFont &f) const { return QFontMetricsF(f).height() * Twips::kPorPixel; }

QString BarraBase::CaptionAjustado(int i, double ancho) const
{
    const QFont f = FuenteCaption(mPartes[i].vista);
    return Barra::ConEspaciosFijos(Barra::AjustarTituloAncho(
        mItems[i].caption, ancho, [&](const QString &t) { return AnchoTexto(f, t); }));
}

bool BarraBase::ItemUsaIcono(int i) const
{
    if (i < 0 || i >= mItemCount) return false;
    return mItems[i].hasIcon || Barra::IndiceIconoBase(mItems[i].tag, mPerfil) >= 0;
}

bool BarraBase::ImagenEnCaja(int i) const
{
    // An item with its own icon file shows it in the box, its caption below.
    // An item of the standard set without a file shows its base icon the same
    // way, so that the caption does not cover the picture.
    if (mItems[i].hasIcon) return true;
    return ItemUsaIcono(i) && i <= mLoadedUpper && mPartes[i].imagenCaja >= 0;
}

void BarraBase::OcultaPartes(int i)
{
    VistaItem &v = mPartes[i].vista;
    v.cajaVisible = v.iconoVisible = v.captionVisible = v.badgeVisible = false;
    v.casilla = v.punto = false;
}

void BarraBase::ReubicarItems()
{
    if (mSuspendCount >= 1) {
        mLayoutPending = true;
        return;
    }
    const Barra::EntradaColores colores = Colores();
    mFondoControl = Barra::ColorFondoControl(colores);
    mColorRelleno = Barra::ColorFondoClaro(colores);

    Barra::EntradaDisposicion e;
    e.perfil = mPerfil;
    e.interior = QSizeF(width() * Twips::kPorPixel, height() * Twips::kPorPixel);
    e.soloTitulo = colores.soloTitulo;
    e.autoOrientacion = mAutoOrientacion;
    e.horizontal = mHorizontal;
    e.showCaptions = mShowCaptions;
    e.itemHeight = mItemHeight;
    e.itemGap = mItemGap;
    e.topOffset = mTopOffset;
    e.groupGap = mGroupGap;
    e.groupBreakAfterTag = mGroupBreakTag;
    e.caja0 = mCaja0;
    e.loadedUpper = mLoadedUpper;
    e.items.reserve(mItemCount);
    for (int i = 0; i < mItemCount; ++i) e.items.push_back({mItems[i].visible, mItems[i].tag});
    e.anchoBotonTitulo = [this](int i) {
        PintarItem(i);
        return MedirAnchoTitulo(i);
    };
    e.anchoCaption = [this](int i) {
        if (!mShowCaptions) return 0.0;
        PintarItem(i);
        return AnchoTexto(FuenteCaption(mPartes[i].vista), mItems[i].caption.trimmed());
    };
    mDisposicion = Barra::CalculaDisposicion(e);
    mCaja0 = mDisposicion.caja0;

    for (int i = 0; i <= mLoadedUpper; ++i) {
        const std::optional<QRectF> &r = i < static_cast<int>(mDisposicion.cajas.size()) ? mDisposicion.cajas[i]
                                                                                         : std::nullopt;
        if (!r) {
            OcultaPartes(i);
            continue;
        }
        if (mDisposicion.soloTitulo) {
            mPartes[i].vista.caption = *r;
            UbicarTituloItem(i);
        } else {
            mPartes[i].vista.caja = *r;
            PintarItem(i);
            UbicarPartesItem(i);
        }
    }
    update();
}

void BarraBase::RepintarItem(int i)
{
    if (i < 0 || i >= mItemCount || !mItems[i].visible || i > mLoadedUpper) return;
    PintarItem(i);
    UbicarPartesItem(i);
    update();
}

void BarraBase::PintarItem(int i)
{
    if (i < 0 || i >= mItemCount || i > mLoadedUpper) return;
    const Item &it = mItems[i];
    const bool soloTitulo = mSoloTitulo && mPerfil == Perfil::Estandar;
    Barra::EstadoItem e;
    e.activo = i == mActive;
    e.hover = i == mHover;
    e.usable = it.enabled && mEnabledBarra;
    e.checkable = EsCheckablePorIndice(i);
    e.usaIcono = !soloTitulo && ItemUsaIcono(i);
    e.badge = it.badge;
    e.atencion = it.attention;
    e.colorAtencion = it.attentionColor;
    if (mBaseFontSize <= 0) mBaseFontSize = kTamCaptionDisenado;
    const Barra::AspectoItem a = Barra::CalculaAspecto(Colores(), e, mBaseFontSize, mBaseCentrado);

    VistaItem &v = mPartes[i].vista;
    v.fondo = a.fondo;
    v.colorTexto = a.colorTexto;
    v.tamFuente = a.tamFuente;
    v.centrado = a.centrado;
    v.borde = mPerfil == Perfil::Estandar ? a.borde : false;
    v.toolTip = it.toolTip;
    v.textoBadge = a.textoBadge;
    v.fondoBadge = a.fondoBadge;
    v.colorBadge = a.colorBadge;
    v.habilitado = e.usable;
    v.cajaVisible = it.visible && !soloTitulo;
    v.iconoVisible = it.visible && it.hasIcon && !soloTitulo;
    if (soloTitulo) v.badgeVisible = false;
}

void BarraBase::UbicarPartesItem(int i)
{
    if (i < 0 || i >= mItemCount || i > mLoadedUpper) return;
    if (mSoloTitulo && mPerfil == Perfil::Estandar) {
        UbicarTituloItem(i);
        return;
    }
    Item &it = mItems[i];
    VistaItem &v = mPartes[i].vista;
    const QFont f = FuenteCaption(v);
    const Barra::PartesItem p = Barra::UbicaPartes(mPerfil, v.caja, ImagenEnCaja(i), mShowCaptions, AltoTexto(f));
    v.caption = p.caption;
    v.ajusteLinea = p.ajusteLinea;
    v.texto = CaptionAjustado(i, p.anchoTexto);
    v.captionVisible = p.captionVisible && it.visible;
    v.badge = p.badge;
    v.badgeVisible = it.badge > 0 && it.visible;
    // The box shows its picture unless the item's own icon covers it.
    v.imagen = it.hasIcon ? -1 : mPartes[i].imagenCaja;
    if (it.hasIcon) {
        QString archivo = ArchivoIconoEstado(i);
        if (archivo.isEmpty()) archivo = it.iconFile;
        v.archivoIcono = archivo;
        it.drawnIconFile = archivo;
        it.drawnIconState = (it.enabled && mEnabledBarra) ? ((i == mHover || i == mActive) ? 1 : 0) : 2;
    } else {
        v.archivoIcono.clear();
    }
    v.casilla = EsCheckablePorIndice(i);
    v.casillaMarcada = v.casilla && EstaCheckedPorIndice(i);
    v.punto = mPerfil == Perfil::Estandar && it.attention && it.badge == 0;
    v.colorPunto = it.attentionColor;
}

void BarraBase::UbicarTituloItem(int i)
{
    if (i < 0 || i >= mItemCount || i > mLoadedUpper) return;
    VistaItem &v = mPartes[i].vista;
    v.ajusteLinea = false;
    v.texto = CaptionAjustado(i, v.caption.width() - 30);
    v.captionVisible = mItems[i].visible;
    v.cajaVisible = v.iconoVisible = v.badgeVisible = false;
    v.casilla = v.punto = false;
    v.imagen = -1;
}

double BarraBase::MedirAnchoTitulo(int i) const
{
    const QFont f = FuenteCaption(mPartes[i].vista);
    return std::max(AnchoTexto(f, mItems[i].caption) + 420, 780.0);
}

// ---------------------------------------------------------------- painting

QImage BarraBase::ImagenArchivo(const QString &archivo) const
{
    // Every drawing reads the file again: a file removed meanwhile draws nothing.
    // Decoded files are kept while the file stays the same.
    struct Guardada {
        QDateTime modificado;
        qint64 tamano = -1;
        QImage imagen;
    };
    static QHash<QString, Guardada> guardadas;
    const QFileInfo info(archivo);
    if (!info.isFile()) return {};
    Guardada &g = guardadas[archivo];
    if (g.tamano != info.size() || g.modificado != info.lastModified()) {
        QImageReader lector(archivo);
        lector.setDecideFormatFromContent(true);
        g.imagen = lector.read();
        g.tamano = info.size();
        g.modificado = info.lastModified();
    }
    return g.imagen;
}

void BarraBase::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), AQColor(mFondoControl));
    if (mDisposicion.relleno) p.fillRect(Twips::APixeles(*mDisposicion.relleno), AQColor(mColorRelleno));

    for (int i = 0; i < static_cast<int>(mPartes.size()); ++i) {
        const VistaItem &v = mPartes[i].vista;
        const QRect caja = Twips::APixeles(v.caja);
        if (v.cajaVisible) {
            p.fillRect(caja, AQColor(v.fondo));
            if (v.imagen >= 0) {
                const int lado = std::min({mIconPx > 0 ? mIconPx : kIconoPxDefecto, caja.width(), caja.height()});
                if (lado > 0) {
                    const qreal dpr = devicePixelRatioF();
                    QImage img = IconosBase::Icono(v.imagen, qRound(lado * dpr));
                    img.setDevicePixelRatio(dpr);
                    p.drawImage(QPoint(caja.x() + (caja.width() - lado) / 2, caja.y() + (caja.height() - lado) / 2), img);
                }
            }
            if (v.borde) {
                p.setPen(QColor(0, 0, 0));
                p.setBrush(Qt::NoBrush);
                p.drawRect(caja.adjusted(0, 0, -1, -1));
            }
        }
        if (v.iconoVisible) {
            p.fillRect(caja, AQColor(v.fondo));
            const QImage img = ImagenArchivo(v.archivoIcono);
            if (!img.isNull()) {
                const QRect destino = Barra::AjustaIcono(img.size(), QSize(mIconPx, mIconPx), caja.size());
                p.save();
                p.setClipRect(caja);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.drawImage(destino.translated(caja.topLeft()), img);
                p.restore();
            }
        }
        if ((v.cajaVisible || v.iconoVisible) && (v.casilla || v.punto)) {
            p.save();
            p.setClipRect(caja);
            p.setRenderHint(QPainter::Antialiasing);
            const double l = v.caja.left(), t = v.caja.top();
            auto punto = [&](double x, double y) { return Twips::APixeles(QPointF(l + x, t + y)); };
            if (v.casilla) {
                // A 230-twip square 14 twips from the right and top edges.
                const double x0 = std::max(0.0, v.caja.width() - 244);
                p.fillRect(QRectF(punto(x0 - 4, 10), punto(x0 + 234, 248)), AQColor(v.fondo));
                p.setPen(QPen(QColor(238, 238, 238), 1));
                p.setBrush(Qt::NoBrush);
                p.drawRect(QRectF(punto(x0, 14), punto(x0 + 230, 244)));
                auto linea = [&](ColorVB c, double x1, double y1, double x2, double y2) {
                    p.setPen(QPen(AQColor(c), 1.2, Qt::SolidLine, Qt::RoundCap));
                    p.drawLine(punto(x0 + x1, 14 + y1), punto(x0 + x2, 14 + y2));
                };
                if (v.casillaMarcada) {
                    const ColorVB sombra = ColoresBarra::AjustarColor(v.fondo, -55);
                    linea(sombra, 45, 127, 85, 167);
                    linea(sombra, 85, 167, 179, 61);
                    const ColorVB blanco = RGB(255, 255, 255);
                    linea(blanco, 44, 126, 84, 166);
                    linea(blanco, 84, 166, 178, 60);
                    linea(blanco, 46, 128, 86, 168);
                    linea(blanco, 86, 168, 180, 62);
                } else {
                    const ColorVB tenue = ColoresBarra::AjustarColor(v.fondo, 34);
                    linea(tenue, 44, 126, 84, 166);
                    linea(tenue, 84, 166, 178, 60);
                }
            }
            if (v.punto) {
                const double cx = std::max(v.caja.width() - 98, 70.0), cy = 98;
                const double r = Twips::APixeles(70);
                const QColor sombra = AQColor(ColoresBarra::AjustarColor(v.fondo, -45));
                p.setPen(sombra);
                p.setBrush(sombra);
                p.drawEllipse(punto(cx + 10, cy + 10), r, r);
                p.setPen(AQColor(v.colorPunto));
                p.setBrush(AQColor(v.colorPunto));
                p.drawEllipse(punto(cx, cy), r, r);
            }
            p.restore();
        }
        if (v.captionVisible) {
            const QRect r = Twips::APixeles(v.caption);
            p.fillRect(r, AQColor(v.fondo));
            p.setFont(FuenteCaption(v));
            p.setPen(AQColor(v.colorTexto));
            int banderas = (v.centrado ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
            if (v.ajusteLinea) banderas |= Qt::TextWordWrap;
            p.save();
            p.setClipRect(r);
            p.drawText(r, banderas, v.texto);
            p.restore();
        }
        if (v.badgeVisible) {
            const QRect r = Twips::APixeles(v.badge);
            p.fillRect(r, AQColor(v.fondoBadge));
            QFont f{QString::fromLatin1(kFuenteBadge)};
            f.setPointSizeF(kTamFuenteBadge);
            // "99+" keeps inside the badge.
            while (f.pointSizeF() > 5 && QFontMetricsF(f).horizontalAdvance(v.textoBadge) > r.width())
                f.setPointSizeF(f.pointSizeF() - 0.5);
            p.setFont(f);
            p.setPen(AQColor(v.colorBadge));
            p.drawText(r, Qt::AlignCenter, v.textoBadge);
        }
    }
}

// ---------------------------------------------------------------- styles, fonts and icons

int BarraBase::EstiloContexto() const
{
    return ColoresBarra::NormalizaEstilo(ModUtilNetBar::ObtenerEstilo(mContextUserName, mContextDbName));
}

void BarraBase::ApplyColorStyle(int nStyle)
{
    const int n = ColoresBarra::NormalizaEstilo(nStyle);
    mEstilo = n;
    const ColoresBarra::Paleta paleta = ColoresBarra::PaletaEstilo(n);
    mNormalBackColor = paleta.normal;
    mActiveBackColor = paleta.activo;
    mActiveBarColor = paleta.barra;
    mFondoControl = Barra::ColorFondoControl(Colores());
    ReubicarItems();
}

void BarraBase::AplicarEstiloVSCode(bool mostrarTitulos, int)
{
    mEstiloVSCode = true;
    mHorizontal = false;
    mShowCaptions = mostrarTitulos;
    mIconPx = kIconoPxDefecto;
    mIconSize = Twips::PixelesATwips(kIconoPxDefecto);
    if (mShowCaptions) mItemHeight = mPerfil == Perfil::Reporte ? 840 : 520;
    else mItemHeight = 600;
    mItemGap = 0;
    mNormalBackColor = ColoresBarra::kVSCodeNormal;
    mActiveBackColor = ColoresBarra::kVSCodeActivo;
    mActiveBarColor = ColoresBarra::kVSCodeBarra;
    ReubicarItems();
}

void BarraBase::AplicarFuenteIni()
{
    const ModUtilNetBar::Entorno e = ModUtilNetBar::Entorno::DelProceso();
    const QString seccion = ModUtilNetBar::UsuarioEstilo(e).toUpper() + u'_'
                            + ModUtilNetBar::BaseDatosEstilo(e).toUpper() + QStringLiteral("Font");
    const QString nombre = ModUtilNetBar::LeerIni(QLatin1StringView(ModUtilNetBar::kArchivoIni), seccion,
                                                  QStringLiteral("Font"), QStringLiteral("Segoe UI"))
                               .trimmed();
    mFuente = nombre.isEmpty() ? QStringLiteral("Segoe UI") : nombre;
}

void BarraBase::FijaArchivosIcono(int i, const QString &carpeta)
{
    if (i < 0 || i >= mItemCount) return;
    Item &it = mItems[i];
    const QString tag = it.tagMayus;
    it.iconFile = IconosArchivo::ArchivoIconoPNG(carpeta, tag);
    it.iconOverFile = IconosArchivo::ArchivoIconoVariante(carpeta, tag, QStringLiteral("over"));
    it.iconDisFile = IconosArchivo::ArchivoIconoVariante(carpeta, tag, QStringLiteral("dis"));
    CargarIconosPNG(i);
}

void BarraBase::CargarIconosPNG(int i)
{
    if (i < 0 || i >= mItemCount) return;
    Item &it = mItems[i];
    const QString archivo = it.iconFile.trimmed();
    if (archivo.isEmpty() || !QFileInfo(archivo).isFile()) {
        it.hasIcon = false;
        UsarIconoBase(i);
        return;
    }
    // The file is taken now and decoded when drawn.
    it.hasIcon = true;
    if (i <= mLoadedUpper) mPartes[i].imagenCaja = -1;
}

void BarraBase::UsarIconoBase(int i)
{
    if (i < 0 || i > mUpper || i > mLoadedUpper) return;
    if (!mBaseIconsCaptured) CapturarIconosBase();
    int b = i < mItemCount ? Barra::IndiceIconoBase(mItems[i].tag, mPerfil) : -1;
    if (b < 0) b = i;
    // Above 18 there is no base icon: the box keeps the picture it had.
    if (b < IconosBase::kCantidad) mPartes[i].imagenCaja = b;
}

QString BarraBase::ArchivoIconoEstado(int i) const
{
    if (i < 0 || i >= mItemCount) return {};
    const Item &it = mItems[i];
    const bool encendido = it.enabled && mEnabledBarra;
    if (!it.iconDisFile.isEmpty() && !encendido) return it.iconDisFile;
    if (!it.iconOverFile.isEmpty() && encendido && (i == mHover || i == mActive)) return it.iconOverFile;
    return it.iconFile;
}

void BarraBase::LoadIconsFromFolder(const QString &carpeta)
{
    mImageFolder = IconosArchivo::ConBarraFinal(carpeta);
    RefreshIcons();
}

void BarraBase::RefreshIcons()
{
    const QString carpeta = IconosArchivo::CarpetaImagenes(mImageFolder);
    for (int i = 0; i < mItemCount; ++i) FijaArchivosIcono(i, carpeta);
    ReubicarItems();
}

void BarraBase::ActualizarBotones()
{
    if (mPerfil == Perfil::Reporte) {
        // The creation sequence again: parts reset, caption font, relayout.
        AsegurarControles(mUpper);
        CapturarIconosBase();
        AplicarFuenteIni();
        ReubicarItems();
        return;
    }
    AplicarFuenteIni();
    RefreshIcons();
    ReubicarItems();
}

// ---------------------------------------------------------------- properties

void BarraBase::SetImpresoraCheckable(bool v)
{
    mImpresoraCheckable = v;
    if (!v) mImpresoraChecked = false;
    ReubicarItems();
    Notifica(QStringLiteral("ImpresoraCheckable"));
}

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
    mGroupGap = v < 0 ? 0 : v;
    ReubicarItems();
    Notifica(QStringLiteral("GroupGap"));
}

void BarraBase::SetGroupBreakAfterTag(const QString &v)
{
    mGroupBreakTag = v.trimmed().toUpper();
    ReubicarItems();
    Notifica(QStringLiteral("GroupBreakAfterTag"));
}

void BarraBase::SetGroupBreakTag(const QString &v)
{
    mGroupBreakTag = v.trimmed().toUpper();
    ReubicarItems();
    Notifica(QStringLiteral("GroupBreakTag"));
}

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
    if (!v) mHover = -1;
    ReubicarItems();
    Notifica(QStringLiteral("Enabled"));
}

void BarraBase::SetItemHeight(float v)
{
    mItemHeight = v < 480 ? 480 : v;
    ReubicarItems();
    Notifica(QStringLiteral("ItemHeight"));
}

void BarraBase::SetItemGap(float v)
{
    if (mPerfil == Perfil::Reporte) mItemGap = 120;
    else mItemGap = v < -300 ? -300 : v;
    ReubicarItems();
    Notifica(QStringLiteral("ItemGap"));
}

void BarraBase::SetButtonGap(float v)
{
    mItemGap = v < -300 ? -300 : v;
    ReubicarItems();
    Notifica(QStringLiteral("ButtonGap"));
}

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

void BarraBase::SetIconSize(float v)
{
    if (mPerfil == Perfil::Reporte) {
        mIconPx = kIconoPxDefecto;
        mIconSize = Twips::PixelesATwips(kIconoPxDefecto);
    } else {
        if (v <= 0) return;
        mIconSize = v;
        const int px = Twips::TwipsAPixeles(v);
        mIconPx = px <= 0 ? kIconoPxDefecto : px;
    }
    ReubicarItems();
    Notifica(QStringLiteral("IconSize"));
}

void BarraBase::SetIconPx(int v)
{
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
    RefreshIcons();
    Notifica(QStringLiteral("ImageFolder"));
}

void BarraBase::SetDebugMode(bool v)
{
    mDebugMode = v;
    Notifica(QStringLiteral("DebugMode"));
}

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

void BarraBase::SetTheme(int)
{
    ApplyColorStyle(EstiloContexto());
    Notifica(QStringLiteral("Theme"));
}

void BarraBase::SetNormalBackColor(ColorVB v)
{
    mNormalBackColor = v;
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
    if (mItemCount > 0) return;
    if (mPerfil == Perfil::Reporte) LoadDefaultItemsReportes();
    else LoadDefaultItems();
}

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
    const char *raiz, *tag;
};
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

QString TagDeRaiz(const QString &raiz)
{
    for (const Familia &f : kFamilia)
        if (raiz.compare(QLatin1StringView(f.raiz), Qt::CaseInsensitive) == 0) return QLatin1StringView(f.tag);
    return {};
}

enum class Tipo { Booleano, Single, Entero, Largo, Texto };

struct DefPropiedad {
    const char *nombre;
    Tipo tipo;
    int perfiles;   // 1 standard, 2 report, 3 both
};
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

QVariant BarraBase::Propiedad(const QString &nombre)
{
    bool enabled = false;
    if (const Familia *f = BuscaFamilia(nombre, &enabled)) {
        const QString tag = QLatin1StringView(f->tag);
        return enabled ? LeerEnabledPorTag(tag) : LeerVisiblePorTag(tag);
    }
    const DefPropiedad *p = BuscaPropiedad(nombre, mPerfil);
    if (!p) return {};
    const QString n = QLatin1StringView(p->nombre);
    if (n == u"ImpresoraCheckable") return mImpresoraCheckable;
    if (n == u"ImpresoraChecked") return mImpresoraChecked;
    if (n == u"CompartirCheckable") return mCompartirCheckable;
    if (n == u"CompartirChecked") return mCompartirChecked;
    if (n == u"GroupGap") return mGroupGap;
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

bool BarraBase::FijaPropiedad(const QString &nombre, const QVariant &valor)
{
    bool enabled = false;
    if (const Familia *f = BuscaFamilia(nombre, &enabled)) {
        const QString tag = QLatin1StringView(f->tag);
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
    switch (p->tipo) {
    case Tipo::Booleano: b = ConvierteValor::ABooleano(valor, &ok); break;
    case Tipo::Single: d = ConvierteValor::ANumero(valor, &ok); break;
    case Tipo::Entero: l = ConvierteValor::AEntero16(valor, &ok); break;
    case Tipo::Largo: l = ConvierteValor::AEntero32(valor, &ok); break;
    case Tipo::Texto: t = ConvierteValor::ATexto(valor, &ok); break;
    }
    if (!ok) return false;
    const float s = static_cast<float>(d);
    const QString n = QLatin1StringView(p->nombre);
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
    explicit Lector(const BolsaPropiedades &b) : bolsa_(b) {}
    bool fallo() const { return !error_.isEmpty(); }
    const QString &error() const { return error_; }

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
        if (error_.isEmpty())
            error_ = QStringLiteral("El valor guardado de %1 no es del tipo esperado").arg(QLatin1StringView(nombre));
        return defecto;
    }
    const BolsaPropiedades &bolsa_;
    QString error_;
};

} // namespace

void BarraBase::LeerEstadosItems(const BolsaPropiedades &bolsa, QString *error)
{
    AsegurarItemsEstandar();
    Lector l(bolsa);
    for (const QString &raiz : RaicesGuardadas(mPerfil)) {
        const QString tag = TagDeRaiz(raiz);
        const bool en = l.BooleanoDe(raiz + QStringLiteral("Enabled"), ItemEnabled(tag));
        if (l.fallo()) break;
        SetItemEnabled(tag, en);
        const bool vi = l.BooleanoDe(raiz + QStringLiteral("Visible"), ItemVisible(tag));
        if (l.fallo()) break;
        SetItemVisible(tag, vi);
    }
    if (l.fallo() && error) *error = l.error();
}

void BarraBase::GuardarEstadosItems(BolsaPropiedades &bolsa) const
{
    for (QString raiz : RaicesGuardadas(mPerfil)) {
        const QString tag = TagDeRaiz(raiz);
        if (mPerfil == Perfil::Estandar && tag == u"CONSULTAR") raiz = QStringLiteral("consultar");
        bolsa.EscribeValor(raiz + QStringLiteral("Enabled"), ItemEnabled(tag));
        bolsa.EscribeValor(raiz + QStringLiteral("Visible"), ItemVisible(tag));
    }
}

bool BarraBase::ReadProperties(const BolsaPropiedades &bolsa, QString *error)
{
    const bool reporte = mPerfil == Perfil::Reporte;
    SuspenderReubicacion();
    Lector l(bolsa);
    QString fallo;
    // Whatever stops the restore, the relayout hold is released.
    auto termina = [&]() {
        if (l.fallo()) fallo = l.error();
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
        float b = l.Single("ButtonGap", 32767);
        if (b == 32767) b = l.Single("SeparacionBotones", 32767);
        float gap = b != 32767 ? b : (g == 30 ? 0 : g);
        if (gap < -300) gap = -300;
        mItemGap = gap;
    }
    const float t = l.Single("TopBotones", 10);
    mTopOffset = l.Single("TopOffset", t);
    mGroupGap = l.Single("GroupGap", 0);
    const QString s = l.Texto("GroupBreakTag", QString());
    mGroupBreakTag = l.Texto("GroupBreakAfterTag", s).trimmed().toUpper();
    if (l.fallo()) return termina();

    // Icon size: TamanoIcono wins over IconPx, which wins over IconSize.
    mIconSize = l.Single("IconSize", 480);
    const int p = l.Entero("IconPx", Twips::TwipsAPixeles(mIconSize));
    int px = l.Entero("TamanoIcono", p);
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
    if (sistema.isEmpty()) sistema = programa;
    mImageFolder = ModUtilNetBar::AgregaBarraFinal(sistema) + QStringLiteral("img_menu/");

    mContextUserName = l.Texto("ContextUserName", QString());
    mContextDbName = l.Texto("ContextDbName", QString());
    mDebugMode = l.Booleano("DebugMode", false);
    mEstiloVSCode = l.Booleano("EstiloVSCode", false);
    mImpresoraCheckable = reporte ? false : l.Booleano("ImpresoraCheckable", true);
    mImpresoraChecked = l.Booleano("ImpresoraChecked", false);
    mCompartirCheckable = l.Booleano("CompartirCheckable", false);
    mCompartirChecked = l.Booleano("CompartirChecked", false);
    if (l.fallo()) return termina();

    if (mEstiloVSCode) AplicarEstiloVSCode(mShowCaptions, mIconPx);
    LeerEstadosItems(bolsa, &fallo);
    return termina();
}

void BarraBase::WriteProperties(BolsaPropiedades &b) const
{
    const bool reporte = mPerfil == Perfil::Reporte;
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
    single("ItemGap", mItemGap, reporte ? 30 : 0);
    if (!reporte) {
        single("ButtonGap", mItemGap, 0);
        single("SeparacionBotones", mItemGap, 0);
    }
    single("TopOffset", mTopOffset, 10);
    single("TopBotones", mTopOffset, 10);
    single("GroupGap", mGroupGap, 0);
    texto("GroupBreakAfterTag", mGroupBreakTag);
    texto("GroupBreakTag", mGroupBreakTag);
    single("IconSize", mIconSize, 480);
    entero("IconPx", mIconPx, 32);
    entero("TamanoIcono", mIconPx, 32);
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
    GuardarEstadosItems(b);
}
