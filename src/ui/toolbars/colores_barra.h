#pragma once
// Colours of the toolbars: 32-bit values laid out as 0x00BBGGRR (red in the
// low byte), RGB(r, g, b) = r + 256·g + 65536·b, as the suite stores them;
// and the five colour styles with their palettes.

#include <QColor>
#include <QtGlobal>

using ColorVB = qint32;

constexpr ColorVB RGB(int r, int g, int b) { return r + 256 * g + 65536 * b; }

inline QColor AQColor(ColorVB c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
inline ColorVB DeQColor(const QColor &c) { return RGB(c.red(), c.green(), c.blue()); }

namespace ColoresBarra {

// The palette of one colour style.
struct Paleta {
    ColorVB normal, activo, barra;
};

// A style number outside 1 to 5 counts as 2.
int NormalizaEstilo(int estilo);
// Normal background, active background and active bar colour of the style.
Paleta PaletaEstilo(int estilo);
// The normal and active background of the style (used by the title-only look).
ColorVB ColorNormalEstilo(int estilo);
ColorVB ColorActivoEstilo(int estilo);

int LimitarByte(int valor);
// Each of red, green and blue plus `cantidad`, clamped to 0..255.
ColorVB AjustarColor(ColorVB color, int cantidad);
// True when the perceived brightness (299·r + 587·g + 114·b) / 1000 is 205 or more.
bool EsColorClaro(ColorVB color);

// The dark look of the editor-like style.
inline constexpr ColorVB kVSCodeNormal = RGB(52, 52, 52);
inline constexpr ColorVB kVSCodeActivo = RGB(74, 74, 74);
inline constexpr ColorVB kVSCodeBarra = RGB(255, 255, 255);

} // namespace ColoresBarra
