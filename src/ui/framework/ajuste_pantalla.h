#pragma once
// Windows taller or wider than the screen they open on: the size they take
// so that the whole window, the window manager's frame included, stays in
// the screen's free area (their content scrolls inside), and the place that
// keeps it there.

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// The window's size for content of size `natural` in the free area `libre`
// of its screen, `marco` being what the window manager adds around it
// (title bar, borders): `natural` where it fits, else what the area leaves.
QSize TamanoEnPantalla(const QSize &natural, const QRect &libre, const QMargins &marco);

// The frame assumed while the window manager has not framed the window yet.
QMargins MarcoSupuesto();

// Sizes `ventana` (a top-level window) for `natural` on the screen it is on
// and moves it, when needed, so that it lies within that screen's free area.
void AjustaAPantalla(QWidget *ventana, const QSize &natural);
