#pragma once
// The suite's colour values: red + 256 x green + 65536 x blue (&H00BBGGRR&),
// as the settings table and the forms keep them. A value of the form
// &H800000nn& names the system colour with index nn and is resolved against
// the application's palette when it is used. Every conversion goes through here.

#include <QColor>
#include <QtGlobal>

namespace ColorWin {

// The packed value of a colour given as red, green, blue.
constexpr qint64 RGB(int r, int g, int b)
{
    return qint64(r & 0xFF) + 256 * qint64(g & 0xFF) + 65536 * qint64(b & 0xFF);
}

inline constexpr qint64 Blanco = 0xFFFFFF;
inline constexpr qint64 Negro = 0;
// System colours (high bit set): the button face and the window text.
inline constexpr qint64 CaraBoton = 0x8000000F;
inline constexpr qint64 TextoVentana = 0x80000008;

constexpr bool EsColorSistema(qint64 v) { return (v & 0x80000000LL) != 0 && (v & 0x7FFFFF00LL) == 0; }

// Channels of a packed value, split as the suite does: the value modulo 256,
// then divided by 256 (truncated) modulo 256, then by 65536. A system colour
// is split as its bits stand.
constexpr int Rojo(qint64 v) { return int(v % 256); }
constexpr int Verde(qint64 v) { return int((v / 256) % 256); }
constexpr int Azul(qint64 v) { return int((v / 65536) % 256); }

// The colour a packed value stands for; system colours resolved now.
QColor AColor(qint64 valor);

// The packed value of a colour (alpha ignored).
inline qint64 DesdeColor(const QColor &c) { return RGB(c.red(), c.green(), c.blue()); }

} // namespace ColorWin
