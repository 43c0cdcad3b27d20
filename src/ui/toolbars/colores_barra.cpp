/*
 * Supplies the colours of each style number and does arithmetic on packed colours, taking red,
 * green and blue apart by shift and mask.
 */
#include "ui/toolbars/colores_barra.h"

namespace ColoresBarra {

int NormalizaEstilo(int estilo) { return estilo >= 1 && estilo <= 5 ? estilo : 2; }

Paleta PaletaEstilo(int estilo)
{
    switch (NormalizaEstilo(estilo)) {
    case 1: return {RGB(96, 138, 204), RGB(20, 78, 170), RGB(170, 205, 245)};
    case 3: return {RGB(160, 155, 135), RGB(130, 125, 105), RGB(70, 70, 70)};
    case 4: return {RGB(135, 133, 150), RGB(105, 103, 125), RGB(35, 75, 150)};
    case 5: return {RGB(122, 122, 122), RGB(88, 88, 88), RGB(212, 212, 212)};
    default: return {RGB(42, 42, 42), RGB(59, 59, 59), RGB(204, 204, 204)};
    }
}

ColorVB ColorNormalEstilo(int estilo) { return PaletaEstilo(estilo).normal; }
ColorVB ColorActivoEstilo(int estilo) { return PaletaEstilo(estilo).activo; }

int LimitarByte(int valor) { return valor < 0 ? 0 : (valor > 255 ? 255 : valor); }

ColorVB AjustarColor(ColorVB color, int cantidad)
{
    const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    // Each channel is clamped before packing, since a sum outside 0..255 would spill into its
    // neighbour: 250 + 28 gives 255.
    return RGB(LimitarByte(r + cantidad), LimitarByte(g + cantidad), LimitarByte(b + cantidad));
}

bool EsColorClaro(ColorVB color)
{
    const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    // The weights add up to 1000, so a grey of 205 gives exactly 205 and counts as light.
    return (299 * r + 587 * g + 114 * b) / 1000 >= 205;
}

} // namespace ColoresBarra
