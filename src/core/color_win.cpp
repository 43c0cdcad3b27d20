/*
 * Turns packed colour values into QColor: a system index is looked up in the application's current
 * palette, so the result follows a palette change, and other values are split into channels.
 */
#include "core/color_win.h"

#include <QGuiApplication>
#include <QPalette>

namespace ColorWin {

QColor AColor(qint64 valor)
{
    // 0x8000000F has the high bit set and bits 8 to 30 clear, so index 0x0F gives the button
    // colour.
    if (EsColorSistema(valor)) {
        const QPalette p = QGuiApplication::palette();
        switch (int(valor & 0xFF)) {
        case 0x01: return p.color(QPalette::Shadow);            // desktop
        case 0x05: return p.color(QPalette::Base);              // window background
        case 0x06: return p.color(QPalette::Dark);              // window frame
        case 0x07: return p.color(QPalette::WindowText);        // menu text
        case 0x08: return p.color(QPalette::Text);              // window text
        case 0x0D: return p.color(QPalette::Highlight);
        case 0x0E: return p.color(QPalette::HighlightedText);
        case 0x0F: return p.color(QPalette::Button);            // button face
        case 0x10: return p.color(QPalette::Mid);               // button shadow
        case 0x11: return p.color(QPalette::PlaceholderText);   // grey text
        case 0x12: return p.color(QPalette::ButtonText);
        case 0x14: return p.color(QPalette::Light);             // button highlight
        case 0x15: return p.color(QPalette::Shadow);            // 3D dark shadow
        case 0x17: return p.color(QPalette::ToolTipText);
        case 0x18: return p.color(QPalette::ToolTipBase);
        // An index without a case of its own, such as 0x00, gets the window colour.
        default: return p.color(QPalette::Window);
        }
    }
    // 33023 is 255 + 256 x 128, so it gives red 255, green 128, blue 0.
    return QColor(Rojo(valor), Verde(valor), Azul(valor));
}

} // namespace ColorWin
