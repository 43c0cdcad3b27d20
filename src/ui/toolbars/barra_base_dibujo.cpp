// The toolbar base: its layout (the items' places for the orientation, the
// sizes and gaps), its painting, and its styles, fonts and icons.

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

// ---------------------------------------------------------------- layout hold

void BarraBase::SuspenderReubicacion() { ++mSuspendCount; }

// Holds nest. With two open, the first release lowers the count to 1 and nothing moves; the second
// reaches 0 and runs a single relayout, however many were asked for meanwhile. A release without a
// hold leaves the count at 0.
void BarraBase::ReanudarReubicacion()
{
    if (mSuspendCount > 0) --mSuspendCount;
    if (mSuspendCount == 0 && mLayoutPending) {
        // Cleared before the call, so that a relayout asked for under a later hold is recorded
        // afresh.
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
    // Title-only mode counts in the standard profile alone: a report bar with mSoloTitulo set is
    // still laid out with boxes.
    c.soloTitulo = mSoloTitulo && mPerfil == Perfil::Estandar;
    c.normalBackColor = mNormalBackColor;
    c.activeBackColor = mActiveBackColor;
    return c;
}

// The size comes from v.tamFuente, which PintarItem sets, so a caption must be painted before it
// is measured. While it is still 0 the designed 8 points apply. Bold and italic are forced off, so
// measuring and drawing agree on one face.
QFont BarraBase::FuenteCaption(const VistaItem &v) const
{
    QFont f(mFuente);
    f.setPointSizeF(v.tamFuente > 0 ? v.tamFuente : kTamCaptionDisenado);
    f.setBold(false);
    f.setItalic(false);
    return f;
}

// Qt measures in pixels and the layout works in twips, hence the factor; AltoTexto does the same
// for heights.
double BarraBase::AnchoTexto(const QFont &f, const QString &texto) const
{
    return QFontMetricsF(f).horizontalAdvance(texto) * Twips::kPorPixel;
}

double BarraBase::AltoTexto(const QFont &f) const { return QFontMetricsF(f).height() * Twips::kPorPixel; }

// The width is in twips, as is the measure handed to the fitting, which uses the same font
// paintEvent draws with. The index is not checked here: both callers do that first.
QString BarraBase::CaptionAjustado(int i, double ancho) const
{
    const QFont f = FuenteCaption(mPartes[i].vista);
    return Barra::ConEspaciosFijos(Barra::AjustarTituloAncho(
        mItems[i].caption, ancho, [&](const QString &t) { return AnchoTexto(f, t); }));
}

// Answers from the item's file or its tag, even when the box holds no picture yet; ImagenEnCaja is
// the stricter test.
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
    // A tag of the standard set is not enough: the part must be loaded and hold a picture. An item
    // that got its picture by position, its tag being outside the set, gives false here.
    return ItemUsaIcono(i) && i <= mLoadedUpper && mPartes[i].imagenCaja >= 0;
}

// Lowers the flags paintEvent looks at and leaves rectangles, text and pictures as they were.
// ReubicarItems uses it for parts that got no rectangle; a later layout raises the flags again.
void BarraBase::OcultaPartes(int i)
{
    VistaItem &v = mPartes[i].vista;
    v.cajaVisible = v.iconoVisible = v.captionVisible = v.badgeVisible = false;
    v.casilla = v.punto = false;
}

// The full relayout: colours first, then one rectangle per item from CalculaDisposicion, then the
// look and inner parts of each item, and last the request to redraw. Under a hold it does no more
// than record that it was asked for.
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
    // Hidden items are passed too, so that position i in the returned cajas still means item i.
    for (int i = 0; i < mItemCount; ++i) e.items.push_back({mItems[i].visible, mItems[i].tag});
    // PintarItem goes first because it sets the font size that the measure reads. Without it the
    // width could belong to the item's previous state, such as before it became active.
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
    // The first box goes in with the input and comes back with the result, so each layout starts
    // from what the last one left.
    mCaja0 = mDisposicion.caja0;

    // The loop runs over the loaded parts, not the items: a part beyond the end of cajas, left
    // from a longer list, is hidden too.
    for (int i = 0; i <= mLoadedUpper; ++i) {
        const std::optional<QRectF> &r = i < static_cast<int>(mDisposicion.cajas.size()) ? mDisposicion.cajas[i]
                                                                                         : std::nullopt;
        if (!r) {
            OcultaPartes(i);
            continue;
        }
        // In title-only mode the rectangle is the caption's own. Otherwise it is the box, and
        // PintarItem must run before UbicarPartesItem, which measures the caption with the size
        // just set.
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

// Refreshes one item inside the rectangle it already has. It suits changes of state such as hover;
// a change that moves other items needs ReubicarItems.
void BarraBase::RepintarItem(int i)
{
    if (i < 0 || i >= mItemCount || !mItems[i].visible || i > mLoadedUpper) return;
    PintarItem(i);
    UbicarPartesItem(i);
    update();
}

// Draws nothing itself: it turns the item's state into colours, font size and flags kept in its
// vista, from which paintEvent draws. It places no rectangles either; that is left to
// UbicarPartesItem.
void BarraBase::PintarItem(int i)
{
    if (i < 0 || i >= mItemCount || i > mLoadedUpper) return;
    const Item &it = mItems[i];
    const bool soloTitulo = mSoloTitulo && mPerfil == Perfil::Estandar;
    Barra::EstadoItem e;
    e.activo = i == mActive;
    e.hover = i == mHover;
    // Both switches must be on: an enabled item on a disabled bar is shown as disabled.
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
    // The badge is switched off here but on in UbicarPartesItem, which also gives it its
    // rectangle.
    if (soloTitulo) v.badgeVisible = false;
}

// Divides the box among caption, badge and picture. It expects v.caja from the layout and the font
// size from PintarItem. In title-only mode it passes the work on, as there is no box to divide.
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
        // The state drawn last: 2 when the item or the bar is disabled, 1 when hovered or active,
        // 0 otherwise. Disabled wins, so a hovered item on a disabled bar records 2.
        it.drawnIconState = (it.enabled && mEnabledBarra) ? ((i == mHover || i == mActive) ? 1 : 0) : 2;
    } else {
        v.archivoIcono.clear();
    }
    v.casilla = EsCheckablePorIndice(i);
    v.casillaMarcada = v.casilla && EstaCheckedPorIndice(i);
    // The dot gives way to the badge: attention with a badge of 3 shows the number, attention with
    // a badge of 0 shows the dot.
    v.punto = mPerfil == Perfil::Estandar && it.attention && it.badge == 0;
    v.colorPunto = it.attentionColor;
}

void BarraBase::UbicarTituloItem(int i)
{
    if (i < 0 || i >= mItemCount || i > mLoadedUpper) return;
    VistaItem &v = mPartes[i].vista;
    v.ajusteLinea = false;
    // Leaves 30 twips of the width unused. A caption measuring 900 twips asks for 1320 in
    // MedirAnchoTitulo; if granted, it has 1290 to fit in and is not short of room.
    v.texto = CaptionAjustado(i, v.caption.width() - 30);
    v.captionVisible = mItems[i].visible;
    v.cajaVisible = v.iconoVisible = v.badgeVisible = false;
    v.casilla = v.punto = false;
    v.imagen = -1;
}

// Text plus 420 twips of margin, but at least 780: a 300-twip caption would give 720 and is raised
// to 780, while a 900-twip one gives 1320.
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
    // Static, so the bars of the whole program share the decoded images, keyed by path.
    static QHash<QString, Guardada> guardadas;
    const QFileInfo info(archivo);
    if (!info.isFile()) return {};
    // A new entry starts with size -1, which no file has, so the first request for a path decodes
    // it.
    Guardada &g = guardadas[archivo];
    if (g.tamano != info.size() || g.modificado != info.lastModified()) {
        QImageReader lector(archivo);
        lector.setDecideFormatFromContent(true);
        // A failed read leaves a null image, and it is kept as well: the file is not tried again
        // until its size or date changes. paintEvent skips null images.
        g.imagen = lector.read();
        g.tamano = info.size();
        g.modificado = info.lastModified();
    }
    return g.imagen;
}

// Draws from what ReubicarItems and RepintarItem prepared and decides no state itself. The order
// is back to front: bar, filled area, then for each item its box, icon, marks, caption and badge,
// so the badge covers whatever lies under it.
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
                // The picture shrinks to the box: 42 pixels in a box 30 high are drawn at 30.
                const int lado = std::min({mIconPx > 0 ? mIconPx : kIconoPxDefecto, caja.width(), caja.height()});
                if (lado > 0) {
                    const qreal dpr = devicePixelRatioF();
                    // The icon is made in device pixels and then tagged with the ratio. At a ratio
                    // of 1.5 a side of 42 asks for 63 pixels, still covers 42 on the bar and stays
                    // sharp.
                    QImage img = IconosBase::Icono(v.imagen, qRound(lado * dpr));
                    img.setDevicePixelRatio(dpr);
                    p.drawImage(QPoint(caja.x() + (caja.width() - lado) / 2, caja.y() + (caja.height() - lado) / 2), img);
                }
            }
            if (v.borde) {
                p.setPen(QColor(0, 0, 0));
                p.setBrush(Qt::NoBrush);
                // A one-pixel outline falls one pixel beyond the rectangle's width and height, so
                // both are reduced to keep it inside the box.
                p.drawRect(caja.adjusted(0, 0, -1, -1));
            }
        }
        if (v.iconoVisible) {
            p.fillRect(caja, AQColor(v.fondo));
            const QImage img = ImagenArchivo(v.archivoIcono);
            if (!img.isNull()) {
                // The fitted rectangle is relative to the box and is moved to its corner when
                // drawn; the clip cuts off an icon larger than the box.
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
                // In a box 1000 twips wide x0 is 756 and the square ends at 986; in one narrower
                // than 244 it starts at the left edge. The fill reaches 4 twips past each side, so
                // that the picture does not touch the mark.
                p.fillRect(QRectF(punto(x0 - 4, 10), punto(x0 + 234, 248)), AQColor(v.fondo));
                p.setPen(QPen(QColor(238, 238, 238), 1));
                p.setBrush(Qt::NoBrush);
                p.drawRect(QRectF(punto(x0, 14), punto(x0 + 230, 244)));
                auto linea = [&](ColorVB c, double x1, double y1, double x2, double y2) {
                    p.setPen(QPen(AQColor(c), 1.2, Qt::SolidLine, Qt::RoundCap));
                    p.drawLine(punto(x0 + x1, 14 + y1), punto(x0 + x2, 14 + y2));
                };
                if (v.casillaMarcada) {
                    // The shadow goes first. The white tick is then drawn twice, 2 twips apart, to
                    // thicken it. An unmarked item gets a single faint tick, showing that it can
                    // be marked.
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
                // At least 70, the radius, so the dot does not cross the left edge: a box 150 wide
                // would give 52 and uses 70.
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
            // Starts at 8.25 points and drops by halves while the text is too wide. The last step
            // can go from 5.25 to 4.75, where it stops even if the text still does not fit.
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
    // The style depends on both context names, so their setters apply it again after a change.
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
    // Set here as well as in ReubicarItems, which returns before computing it while a hold is
    // open. It must follow the new mEstilo and colours, which Colores reads.
    mFondoControl = Barra::ColorFondoControl(Colores());
    ReubicarItems();
}

// The second argument is not used: icons become 42 pixels whatever is passed. The colours are
// replaced but mEstilo is kept, so a later ApplyColorStyle brings the palette back.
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
    // User "ana" and database "ventas" give the section "ANA_VENTASFont": the names are
    // upper-cased, the ending is not.
    const QString seccion = ModUtilNetBar::UsuarioEstilo(e).toUpper() + u'_'
                            + ModUtilNetBar::BaseDatosEstilo(e).toUpper() + QStringLiteral("Font");
    const QString nombre = ModUtilNetBar::LeerIni(QLatin1StringView(ModUtilNetBar::kArchivoIni), seccion,
                                                  QStringLiteral("Font"), QStringLiteral("Segoe UI"))
                               .trimmed();
    // The second fallback covers a key that is present but blank. The captions take the new font
    // at the next layout, which the caller must start.
    mFuente = nombre.isEmpty() ? QStringLiteral("Segoe UI") : nombre;
}

void BarraBase::FijaArchivosIcono(int i, const QString &carpeta)
{
    if (i < 0 || i >= mItemCount) return;
    Item &it = mItems[i];
    const QString tag = it.tagMayus;
    IconosArchivo::ArchivosIcono archivos = IconosArchivo::BuscaArchivosIcono(carpeta, tag);
    it.iconFile = std::move(archivos.normal);
    it.iconOverFile = std::move(archivos.over);
    it.iconDisFile = std::move(archivos.dis);
    CargarIconosPNG(i);
}

// The normal file alone decides: with just an over or a disabled file the item counts as having no
// icon and takes a base one.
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
    // The base picture is dropped because the item's own icon takes its place; UsarIconoBase puts
    // one back if the file is gone at the next load.
    if (i <= mLoadedUpper) mPartes[i].imagenCaja = -1;
}

void BarraBase::UsarIconoBase(int i)
{
    if (i < 0 || i > mUpper || i > mLoadedUpper) return;
    if (!mBaseIconsCaptured) CapturarIconosBase();
    // The tag chooses first, the position second: item 5 with a tag outside the standard set gets
    // picture 5.
    int b = i < mItemCount ? Barra::IndiceIconoBase(mItems[i].tag, mPerfil) : -1;
    if (b < 0) b = i;
    // Above 18 there is no base icon: the box keeps the picture it had.
    if (b < IconosBase::kCantidad) mPartes[i].imagenCaja = b;
}

// A disabled item takes its disabled file, or else the normal one; the over file needs an enabled
// item that is hovered or active.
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
    // One relayout after all the items, since gaining or losing an icon changes where the caption
    // goes.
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
    // The font comes before the icons because RefreshIcons ends in a relayout that measures the
    // captions.
    AplicarFuenteIni();
    RefreshIcons();
    ReubicarItems();
}
