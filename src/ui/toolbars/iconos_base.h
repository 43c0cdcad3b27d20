#pragma once
// The nineteen base icons of the toolbars, one per standard item in
// standard-set order (NUEVO, BORRAR, ... AJUSTES). They are drawn here, as
// light line pictures that read on every colour style, at any size.

#include <QColor>
#include <QImage>

class QPainter;

namespace IconosBase {

inline constexpr int kCantidad = 19;

// Base icon k (0 to 18) drawn `lado` pixels square on a transparent ground;
// a null image for any other k.
QImage Icono(int k, int lado);

// Base icon k drawn on `p` in a 32 × 32 grid (for pictures made of several).
void Dibuja(QPainter &p, int k);

// The colours of the pictures: their lines and their accent.
QColor ColorTrazo();
QColor ColorAcento();

} // namespace IconosBase
