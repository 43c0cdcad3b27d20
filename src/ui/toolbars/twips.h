#pragma once
// Toolbar units. Positions and sizes of the toolbars are kept in twips
// (1/1440 inch), as the suite's forms store them; the screen works in pixels
// at 96 dpi, that is 15 twips per pixel. Every conversion goes through here.

#include <QPointF>
#include <QRect>
#include <QRectF>

#include <cmath>

namespace Twips {

inline constexpr double kPorPixel = 15.0;

// Pixels to twips.
inline float PixelesATwips(int pixeles) { return static_cast<float>(pixeles * kPorPixel); }

// Twips to whole pixels, an exact half to the even neighbour.
inline int TwipsAPixeles(double twips) { return static_cast<int>(std::nearbyint(twips / kPorPixel)); }

// Twips to pixels without rounding (for drawing).
inline double APixeles(double twips) { return twips / kPorPixel; }

inline QPointF APixeles(const QPointF &p) { return {APixeles(p.x()), APixeles(p.y())}; }

// A rectangle in twips as whole pixels: both corners rounded, so that
// neighbouring rectangles meet without gaps.
inline QRect APixeles(const QRectF &r)
{
    const int x1 = TwipsAPixeles(r.left()), y1 = TwipsAPixeles(r.top());
    const int x2 = TwipsAPixeles(r.left() + r.width()), y2 = TwipsAPixeles(r.top() + r.height());
    return QRect(x1, y1, x2 - x1, y2 - y1);
}

} // namespace Twips
