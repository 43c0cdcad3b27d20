#pragma once
// The rules of the toolbars that need no window: tags and base icons, shortcut
// keys, store growth, caption fitting, badge texts, item colours, icon fitting
// and the placement of items for a given control size. Positions and sizes are
// in twips (see twips.h); colours are ColorVB values.

#include "ui/toolbars/colores_barra.h"

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace Barra {

// The standard toolbar (UtilNet) or the report toolbar (TBarRep).
enum class Perfil { Estandar, Reporte };

// One item of a fixed item set.
struct ItemFijo {
    const char *tag, *caption, *toolTip;
};
// The nineteen standard items in position order; their positions are the
// indexes of the base icons.
inline constexpr int kItemsEstandar = 19;
const ItemFijo &ItemEstandar(int posicion);
// The five items of the report set of each toolbar, with their base icons.
struct ItemReporte {
    ItemFijo item;
    int iconoBase;
};
const std::vector<ItemReporte> &ItemsReporte(Perfil perfil);

// True for the seven items shown by the standard set.
bool EsItemBasico(const QString &tag);
// The base icon of a tag (0 to 18), or -1. The report toolbar also knows CONSULTA.
int IndiceIconoBase(const QString &tag, Perfil perfil = Perfil::Estandar);

// Shortcut keys, by the suite's key codes: Esc 27, F2 113, F3 114, F4 115,
// F5 116, F6 117, F10 121.
inline constexpr int kTeclaEsc = 27, kTeclaF2 = 113, kTeclaF3 = 114, kTeclaF4 = 115, kTeclaF5 = 116,
                     kTeclaF6 = 117, kTeclaF10 = 121, kTeclaEnter = 13;
// The suite's key code of a Qt key (0 for keys without one).
int CodigoTecla(int teclaQt);
// The tag a key raises, given which items are usable (present, visible and
// enabled); Esc falls back from CANCELAR to CERRAR. Empty: none.
QString ResuelveTecla(int codigo, const std::function<bool(const QString &)> &usable);

// Growth of the item store: the upper bound that makes position `pedido`
// usable when the store's bound is `cota` (0 or less: not sized yet). The
// bound starts at 18 and grows as 2 × bound + 1; nullopt when that passes the
// 16-bit limit (the store then holds at most 19,456 items).
std::optional<int> SiguienteCota(int cota, int pedido);

// "99+" above 99, the digits from 1 to 99, empty at 0 or below.
QString TextoBadge(int cantidad);

// A caption for a width: blanks trimmed, line breaks as blanks; shortened to
// its first characters and "..." when wider than `ancho`.
QString AjustarTituloAncho(const QString &texto, double ancho, const std::function<double(const QString &)> &medir);
// Blanks as no-break spaces (a caption never breaks between words).
QString ConEspaciosFijos(QString texto);

// Where a picture of `imagen` pixels goes on a surface of `superficie` pixels
// when fitted into `destino` pixels: scaled down (never up) keeping its shape,
// centred, the half pixel dropped.
QRect AjustaIcono(QSize imagen, QSize destino, QSize superficie);

// ---- Colours of one item

struct EntradaColores {
    Perfil perfil = Perfil::Estandar;
    int estilo = 2;                 // style number in effect
    bool soloTitulo = false;
    ColorVB normalBackColor = 0, activeBackColor = 0;
};
// The backgrounds the items use: normal and active.
ColorVB ColorFondoNormal(const EntradaColores &c);
ColorVB ColorFondoActivo(const EntradaColores &c);
// The control's own background and the colour of the area beyond the strip.
ColorVB ColorFondoControl(const EntradaColores &c);
ColorVB ColorFondoClaro(const EntradaColores &c);

struct EstadoItem {
    bool activo = false, hover = false, usable = true, checkable = false, usaIcono = false;
    int badge = 0;
    bool atencion = false;
    ColorVB colorAtencion = RGB(220, 64, 64);
};
struct AspectoItem {
    ColorVB fondo = 0;              // box, icon surface and caption
    ColorVB colorTexto = 0;         // caption
    double tamFuente = 0;           // caption, points
    bool centrado = true;           // caption centred (else the designed alignment)
    bool borde = false;             // single-line border on the box
    QString textoBadge;
    ColorVB fondoBadge = RGB(0, 120, 215), colorBadge = RGB(255, 255, 255);
};
// How one item looks in its state; `tamBase` is the designed caption size.
AspectoItem CalculaAspecto(const EntradaColores &c, const EstadoItem &e, double tamBase, bool centradoBase);

// ---- Placement

struct EntradaItem {
    bool visible = false;
    QString tag;
};
struct EntradaDisposicion {
    Perfil perfil = Perfil::Estandar;
    QSizeF interior;                  // the control's inner size
    bool soloTitulo = false, autoOrientacion = true, horizontal = false, showCaptions = true;
    double itemHeight = 520, itemGap = 0, topOffset = 10, groupGap = 0;
    QString groupBreakAfterTag;
    QSizeF caja0{840, 720};           // the current size of item 0's box
    int loadedUpper = 18;             // the highest position with parts
    std::vector<EntradaItem> items;   // the items in use, by position
    // Title-only mode: the width of item i's caption button.
    std::function<double(int)> anchoBotonTitulo;
    // Icon layouts side by side: the width item i's caption needs; the item's
    // box grows to hold it (never narrower than item 0's box).
    std::function<double(int)> anchoCaption;
};
struct Disposicion {
    bool horizontal = false, soloTitulo = false;
    std::optional<QRectF> relleno;    // the area beyond the item strip
    // By position 0 to loadedUpper: the item's box (icon layouts) or its
    // caption button (title-only layout); nullopt when hidden.
    std::vector<std::optional<QRectF>> cajas;
    QSizeF caja0;                     // item 0's box after the layout
};
Disposicion CalculaDisposicion(const EntradaDisposicion &e);

// Vertical layout: the step after each box.
double PasoVertical(const EntradaDisposicion &e, int visibles, double altoItem);

// Where an item's caption and badge go relative to its box.
struct PartesItem {
    QRectF caption;
    bool captionVisible = false;
    bool ajusteLinea = false;      // word wrapping
    double anchoTexto = 0;         // the width the caption text is fitted to
    QRectF badge;
};
// `imagenEnCaja`: the box shows a picture, so the caption goes under it.
PartesItem UbicaPartes(Perfil perfil, const QRectF &caja, bool imagenEnCaja, bool showCaptions, double altoAg);

} // namespace Barra
