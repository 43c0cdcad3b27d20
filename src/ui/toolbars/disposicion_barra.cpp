/*
 * Computes what a toolbar shows and where, without drawing anything: the item tables, the key
 * bindings, the colours and the rectangles. CalculaDisposicion turns the item list and the bar's
 * size into one box per visible item, and UbicaPartes then places the caption and the badge
 * relative to such a box. CalculaAspecto derives an item's look from its state and the bar's
 * colours. Text widths and item usability come from callbacks passed in by the caller, and the
 * functions keep no state between calls beyond constant tables.
 */
#include "ui/toolbars/disposicion_barra.h"

#include <QHash>
#include <Qt>

#include <algorithm>
#include <cmath>

namespace Barra {
namespace {

// The room left on each side of a caption within its item's width.
constexpr double kHolguraCaption = 10;

// The row order matters: a row's position doubles as its icon index. IndiceIconoBase derives its
// indices from it, and the numbers in ItemsReporte and the aliases there (3, 7, 11, 12, 14 to 17)
// are written out by hand, so inserting or moving a row means updating them.
const ItemFijo kEstandar[kItemsEstandar] = {
    {"NUEVO", "Nuevo", "Crear nuevo"},
    {"BORRAR", "Borrar", "Borrar actual"},
    {"REPORTE", "Reporte", "Abrir reportes / impresiones"},
    {"CONSULTAR", "Consultar", "Consultar"},
    {"PLANILLA", "Planilla", "Abrir planilla"},
    {"CANCELAR", "Cancelar", "Cancelar edicion en curso"},
    {"GRABAR", "Grabar", "Grabar cambios"},
    {"CERRAR", "Cerrar", "Cerrar formulario"},
    {"CLIENTE", "Cliente", "Seleccionar cliente"},
    {"PEDIDO", "Pedido", "Facturar desde pedido"},
    {"REMITO", "Remito", "Facturar desde remito"},
    {"CAJERO", "Caja", "Opciones de caja"},
    {"UNIDADNEGOCIO", "Unidad de Negocio", "Unidad de negocio"},
    {"IMPORTAR", "Importar", "Importar datos"},
    {"PROCESARIA", "Procesar con I.A.", "Procesar con inteligencia artificial"},
    {"PANTALLA", "Pantalla", "Enviar a pantalla"},
    {"IMPRESORA", "Impresora", "Imprimir"},
    {"COMPARTIR", "Compartir", "Compartir"},
    {"AJUSTES", "Ajustes", "Ajustes"},
};

// Tabs and line breaks at the ends survive, unlike with QString::trimmed.
QString SinBlancos(const QString &t)
{
    // The suite's trimming takes blanks only.
    qsizetype a = 0, b = t.size();
    while (a < b && t[a] == u' ') ++a;
    while (b > a && t[b - 1] == u' ') --b;
    return t.mid(a, b - a);
}

} // namespace

// `posicion` indexes the table directly and must lie between 0 and kItemsEstandar - 1.
const ItemFijo &ItemEstandar(int posicion) { return kEstandar[posicion]; }

// Each number is the row of the same tag in kEstandar. The two lists differ only in the wording of
// COMPARTIR. They are static, so the returned reference stays valid after the call.
const std::vector<ItemReporte> &ItemsReporte(Perfil perfil)
{
    static const std::vector<ItemReporte> estandar = {
        {{"PANTALLA", "Pantalla", "Enviar a pantalla"}, 15},
        {{"IMPRESORA", "Impresora", "Imprimir"}, 16},
        {{"CONSULTAR", "Consultar", "Consultar"}, 3},
        {{"COMPARTIR", "Compartir", "Compartir"}, 17},
        {{"CERRAR", "Cerrar", "Cerrar formulario"}, 7},
    };
    static const std::vector<ItemReporte> reporte = {
        {{"PANTALLA", "Pantalla", "Enviar a pantalla"}, 15},
        {{"IMPRESORA", "Impresora", "Imprimir"}, 16},
        {{"CONSULTAR", "Consultar", "Consultar"}, 3},
        {{"COMPARTIR", "Mensaje", "Mensaje"}, 17},
        {{"CERRAR", "Cerrar", "Cerrar formulario"}, 7},
    };
    return perfil == Perfil::Reporte ? reporte : estandar;
}

bool EsItemBasico(const QString &tag)
{
    static const QStringList basicos = {QStringLiteral("NUEVO"),    QStringLiteral("BORRAR"),
                                        QStringLiteral("REPORTE"),  QStringLiteral("CONSULTAR"),
                                        QStringLiteral("CANCELAR"), QStringLiteral("GRABAR"),
                                        QStringLiteral("CERRAR")};
    return basicos.contains(tag.trimmed().toUpper());
}

int IndiceIconoBase(const QString &tag, Perfil perfil)
{
    // Built once, on the first call. Keys are in upper case because the lookup trims and
    // upper-cases the tag; the aliases lead to the row they stand for, as "CAJA" to 11, the row of
    // CAJERO. An unknown tag gives -1.
    static const QHash<QString, int> indices = [] {
        QHash<QString, int> h;
        for (int k = 0; k < kItemsEstandar; ++k) h.insert(QLatin1StringView(kEstandar[k].tag), k);
        h.insert(QStringLiteral("CAJA"), 11);
        for (const char *a : {"UNIDAD DE NEGOCIO", "CAMBIAR", "CHANGE"}) h.insert(QLatin1StringView(a), 12);
        for (const char *a : {"PROCESAR IA", "PROCESAR CON IA", "PROCESAR CON I.A."}) h.insert(QLatin1StringView(a), 14);
        return h;
    }();
    const QString t = tag.trimmed().toUpper();
    if (perfil == Perfil::Reporte && t == u"CONSULTA") return 3;
    return indices.value(t, -1);
}

int CodigoTecla(int teclaQt)
{
    if (teclaQt == Qt::Key_Escape) return kTeclaEsc;
    if (teclaQt == Qt::Key_Return || teclaQt == Qt::Key_Enter) return kTeclaEnter;
    // Function keys map to a consecutive run starting at 112, so F10 gives 112 + 9 = 121. Keys
    // without a rule end as 0.
    if (teclaQt >= Qt::Key_F1 && teclaQt <= Qt::Key_F24) return 112 + (teclaQt - Qt::Key_F1);
    if (teclaQt == Qt::Key_Tab) return 9;
    if (teclaQt == Qt::Key_Backspace) return 8;
    if (teclaQt == Qt::Key_Delete) return 46;
    if (teclaQt == Qt::Key_Space) return 32;
    // Qt numbers letters and digits by their upper-case ASCII codes, so they pass through
    // unchanged.
    if ((teclaQt >= Qt::Key_A && teclaQt <= Qt::Key_Z) || (teclaQt >= Qt::Key_0 && teclaQt <= Qt::Key_9)) return teclaQt;
    return 0;
}

QString ResuelveTecla(int codigo, const std::function<bool(const QString &)> &usable)
{
    QString tag;
    switch (codigo) {
    case kTeclaEsc: tag = QStringLiteral("CANCELAR"); break;
    case kTeclaF2: tag = QStringLiteral("GRABAR"); break;
    case kTeclaF3: tag = QStringLiteral("NUEVO"); break;
    case kTeclaF4: tag = QStringLiteral("REPORTE"); break;
    case kTeclaF5: tag = QStringLiteral("CONSULTAR"); break;
    case kTeclaF6: tag = QStringLiteral("PLANILLA"); break;
    case kTeclaF10: tag = QStringLiteral("BORRAR"); break;
    default: return {};
    }
    if (usable(tag)) return tag;
    // Escape cancels first and closes only when CANCELAR is not usable. The other keys have no
    // second choice and give an empty tag.
    if (tag == u"CANCELAR" && usable(QStringLiteral("CERRAR"))) return QStringLiteral("CERRAR");
    return {};
}

// Finds the upper bound that an array needs to hold index `pedido`. It never shrinks: a negative
// or already covered index returns `cota` as it is, and an empty array starts at 18 or more.
std::optional<int> SiguienteCota(int cota, int pedido)
{
    if (pedido < 0) return cota;
    if (cota <= 0) return std::max(pedido, 18);
    if (pedido <= cota) return cota;
    int b = cota;
    while (b < pedido) {
        // Growing by 2b + 1 doubles the element count, as a bound of b means b + 1 elements. From
        // 18 with index 40 the bounds run 37, then 75. Past 32767 the request fails, so from 18
        // the highest bound reached is 19455.
        b = 2 * b + 1;
        if (b > 32767) return std::nullopt;
    }
    return b;
}

QString TextoBadge(int cantidad)
{
    if (cantidad > 99) return QStringLiteral("99+");
    if (cantidad > 0) return QString::number(cantidad);
    return {};
}

QString AjustarTituloAncho(const QString &texto, double ancho, const std::function<double(const QString &)> &medir)
{
    QString limpio = SinBlancos(texto);
    limpio.replace(u'\r', u' ').replace(u'\n', u' ');
    if (limpio.isEmpty()) return {};
    if (medir(limpio) <= ancho) return limpio;
    // Tries the longest prefix first, so the first one that fits is the longest possible. The dots
    // are measured together with the text. When no prefix fits, the bare dots are returned even if
    // they are wider than `ancho`.
    for (qsizetype n = limpio.size(); n >= 1; --n) {
        const QString candidato = limpio.left(n) + QStringLiteral("...");
        if (medir(candidato) <= ancho) return candidato;
    }
    return QStringLiteral("...");
}

// Non-breaking spaces keep a caption from being split at its blanks.
QString ConEspaciosFijos(QString texto) { return texto.replace(u' ', QChar(0xA0)); }

// Shrinks the image to fit the target, keeping its proportions, and centres it on the surface; a
// smaller image is not enlarged. A 64x32 image with a 16x16 target on a 24x24 surface becomes 16x8
// at (4, 8).
QRect AjustaIcono(QSize imagen, QSize destino, QSize superficie)
{
    int dw = imagen.width(), dh = imagen.height();
    const int bw = superficie.width(), bh = superficie.height();
    // A target side below 1 means the whole surface side.
    const int tw = destino.width() < 1 ? bw : destino.width();
    const int th = destino.height() < 1 ? bh : destino.height();
    if (dw <= 0 || dh <= 0) return {};
    if (dw > tw || dh > th) {
        double t = static_cast<double>(tw) / dw;
        if (dh * t > th) t = static_cast<double>(th) / dh;
        // A very thin image keeps at least one pixel on its short side.
        dw = std::max(1, static_cast<int>(std::nearbyint(dw * t)));
        dh = std::max(1, static_cast<int>(std::nearbyint(dh * t)));
    }
    const int x = std::max(0, (bw - dw) / 2), y = std::max(0, (bh - dh) / 2);
    return QRect(x, y, dw, dh);
}

// ---- Colours

ColorVB ColorFondoNormal(const EntradaColores &c)
{
    // CalculaAspecto gives usable items near-white text, which a light background would make hard
    // to read, so the style's own colour replaces it.
    if (c.perfil == Perfil::Estandar && c.soloTitulo && ColoresBarra::EsColorClaro(c.normalBackColor))
        return ColoresBarra::ColorNormalEstilo(c.estilo);
    return c.normalBackColor;
}

ColorVB ColorFondoActivo(const EntradaColores &c)
{
    // Outside the title-only look the active colour is the normal one, so there an active or
    // hovered item shows no change of background, except that style 5 darkens the active one.
    if (c.perfil == Perfil::Reporte || !c.soloTitulo) return c.normalBackColor;
    if (ColoresBarra::EsColorClaro(c.normalBackColor) || ColoresBarra::EsColorClaro(c.activeBackColor))
        return ColoresBarra::ColorActivoEstilo(c.estilo);
    return c.activeBackColor;
}

ColorVB ColorFondoControl(const EntradaColores &c) { return ColorFondoNormal(c); }

ColorVB ColorFondoClaro(const EntradaColores &c) { return ColoresBarra::AjustarColor(ColorFondoNormal(c), 28); }

AspectoItem CalculaAspecto(const EntradaColores &c, const EstadoItem &e, double tamBase, bool centradoBase)
{
    using ColoresBarra::AjustarColor;
    AspectoItem a;
    const ColorVB N = ColorFondoNormal(c), A = ColorFondoActivo(c);
    // Checkable items take neither the active nor the hover look.
    const bool activo = e.activo && !e.checkable, hover = e.hover && !e.checkable;
    const bool estilo5 = ColoresBarra::NormalizaEstilo(c.estilo) == 5;
    // The order sets the priority: not usable wins over active, and active over hover.
    if (!e.usable) a.fondo = AjustarColor(N, -6);
    else if (activo) a.fondo = estilo5 ? AjustarColor(N, -20) : A;
    else if (hover) a.fondo = estilo5 ? N : A;
    else a.fondo = N;

    if (!e.usable) a.colorTexto = c.soloTitulo && c.perfil == Perfil::Estandar ? RGB(155, 155, 155) : RGB(138, 138, 138);
    else a.colorTexto = activo ? RGB(250, 250, 250) : RGB(255, 255, 255);

    // The title-only look ignores icons, so its items get the larger, centred, bordered text.
    const bool usaIcono = e.usaIcono && !(c.soloTitulo && c.perfil == Perfil::Estandar);
    if (c.perfil == Perfil::Reporte) {
        a.tamFuente = 9;
        a.centrado = true;
        a.borde = false;
    } else if (usaIcono) {
        a.tamFuente = tamBase;
        a.centrado = centradoBase;
        a.borde = false;
    } else {
        a.tamFuente = tamBase + 2;
        a.centrado = true;
        a.borde = true;
    }
    a.textoBadge = TextoBadge(e.badge);
    a.fondoBadge = c.perfil == Perfil::Estandar && e.atencion ? e.colorAtencion : RGB(0, 120, 215);
    a.colorBadge = e.usable ? RGB(255, 255, 255) : RGB(120, 120, 120);
    return a;
}

// ---- Placement

double PasoVertical(const EntradaDisposicion &e, int visibles, double altoItem)
{
    double extra = 20;
    if (visibles > 1) {
        // Shares the height left after margins, boxes and captions among the gaps. With 5 items of
        // 480, no top offset and a height of 4580, 40 remain for 4 gaps, so the slack drops to 10.
        // When nothing remains it is 0 and the items may run past the bottom.
        const double reparto = (e.interior.height() - 60 - (e.topOffset + 80) - visibles * altoItem - visibles * 400.0)
                               / (visibles - 1);
        if (reparto < 20) extra = reparto;
        if (extra < 0) extra = 0;
    }
    if (e.perfil == Perfil::Reporte) return 400 + extra;
    return e.showCaptions ? 400 + extra + e.itemGap : e.itemGap;
}

Disposicion CalculaDisposicion(const EntradaDisposicion &e)
{
    Disposicion d;
    d.caja0 = e.caja0;
    const int n = static_cast<int>(e.items.size());
    // There is a slot for each loaded item even beyond the list; slots of hidden or unlisted items
    // stay nullopt.
    const int ultimo = std::max(e.loadedUpper, n - 1);
    d.cajas.assign(ultimo + 1, std::nullopt);
    const double W = e.interior.width(), H = e.interior.height();
    // The bound check comes first and also protects the later reads of e.items[i], since the loops
    // skip what is not visible.
    auto visible = [&](int i) { return i < n && e.items[i].visible; };

    if (e.soloTitulo && e.perfil == Perfil::Estandar) {
        d.soloTitulo = true;
        const double gap = std::max(e.itemGap + 90, 15.0);
        double fila = e.itemHeight / 2;
        if (fila <= 0) fila = 300;
        fila = std::clamp(fila, 255.0, 420.0);
        const double util = std::max(W - 90, 690.0);
        double x = 90, y = 45;
        for (int i = 0; i <= ultimo; ++i) {
            if (!visible(i)) continue;
            double w = e.anchoBotonTitulo ? e.anchoBotonTitulo(i) : 780;
            // A button is capped so that it always fits in a fresh row: 90 + w is at most `util`.
            if (w > util - 90) w = util - 90;
            // Wraps only when the row already holds a button; `x` is still 90 in an empty one.
            if (x > 90 && x + w > util) {
                x = 90;
                y += fila + 30;
            }
            d.cajas[i] = QRectF(x, y, w, fila);
            x += w + gap;
        }
        return d;
    }

    const double w = e.caja0.width() > 0 ? e.caja0.width() : 540;
    double h;
    if (e.perfil == Perfil::Estandar && e.itemHeight > 0) h = e.itemHeight;
    else h = e.caja0.height() > 0 ? e.caja0.height() : 480;
    d.horizontal = e.autoOrientacion ? W >= H : e.horizontal;
    // The bar uses at most 975 of height, or 1020 of width when vertical; `relleno` is the strip
    // beyond that.
    if (d.horizontal && H > 975) d.relleno = QRectF(0, 975, W, H - 975);
    if (!d.horizontal && W > 1020) d.relleno = QRectF(1020, 0, W - 1020, H);

    int visibles = 0;
    for (int i = 0; i < n; ++i) visibles += e.items[i].visible ? 1 : 0;
    const double paso = PasoVertical(e, visibles, h);
    const double separacion = e.perfil == Perfil::Estandar ? e.itemGap : 0;
    const QString corte = e.groupBreakAfterTag.trimmed().toUpper();
    double x = 120, y = e.topOffset + 80;
    const double top = e.topOffset - 60;
    for (int i = 0; i <= ultimo; ++i) {
        if (!visible(i)) continue;
        // Side by side, an item is as wide as its caption (kept clear of the box's edges).
        const double wi = d.horizontal && e.anchoCaption ? std::max(w, e.anchoCaption(i) + 2 * kHolguraCaption) : w;
        d.cajas[i] = d.horizontal ? QRectF(x, top, wi, h) : QRectF(120, y, w, h);
        // Uses the base width and not the caption-widened one. If item 0 is hidden, the size
        // passed in remains.
        if (i == 0) d.caja0 = QSizeF(w, h);
        if (d.horizontal) x += wi + 120 + separacion;
        else y += h + paso;
        // The extra gap follows the break item only if that item is visible, since hidden ones
        // were skipped above.
        if (e.groupGap > 0 && !corte.isEmpty() && e.items[i].tag.toUpper() == corte) {
            if (d.horizontal) x += e.groupGap;
            else y += e.groupGap;
        }
    }
    return d;
}

PartesItem UbicaPartes(Perfil perfil, const QRectF &caja, bool imagenEnCaja, bool showCaptions, double altoAg)
{
    PartesItem p;
    const double l = caja.left(), t = caja.top(), w = caja.width(), h = caja.height();
    // Captions are at least 400 high: a text height of 300 gives 400, one of 380 gives 425.
    const double altoCaption = std::max(altoAg + 45, 400.0);
    p.anchoTexto = w - 2 * kHolguraCaption;
    if (perfil == Perfil::Reporte) {
        p.caption = QRectF(l, t + h - 12, w, altoCaption);
        p.captionVisible = showCaptions;
    } else if (!imagenEnCaja) {
        p.caption = caja;
        p.captionVisible = true;
        p.ajusteLinea = true;
    } else {
        p.caption = QRectF(l, t + h + 10, w, altoCaption);
        p.captionVisible = showCaptions;
    }
    // Puts the badge in the top right corner, 75 in from both edges.
    p.badge = QRectF(l + w - 240 - 75, t + 75, 240, 225);
    return p;
}

} // namespace Barra
