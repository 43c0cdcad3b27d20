/*
 * Fits a top-level window to its screen: it measures the frame's margins, cuts the client size to
 * what they leave of the free area, then moves the framed window inside.
 */
#include "ui/framework/ajuste_pantalla.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

QSize TamanoEnPantalla(const QSize &natural, const QRect &libre, const QMargins &marco)
{
    const int ancho = libre.width() - marco.left() - marco.right();
    const int alto = libre.height() - marco.top() - marco.bottom();
    // A natural height of 900 in a free height of 728 with margins of 32 and 4 gives 692; the
    // floor of 1 holds when the margins exceed the area.
    return {std::max(1, std::min(natural.width(), ancho)), std::max(1, std::min(natural.height(), alto))};
}

QMargins MarcoSupuesto() { return {4, 32, 4, 4}; }

void AjustaAPantalla(QWidget *ventana, const QSize &natural)
{
    if (!ventana) return;
    const QScreen *pantalla = ventana->screen();
    if (!pantalla) return;
    const QRect libre = pantalla->availableGeometry();
    const QRect conMarco = ventana->frameGeometry(), sinMarco = ventana->geometry();
    QMargins marco(sinMarco.left() - conMarco.left(), sinMarco.top() - conMarco.top(),
                   conMarco.right() - sinMarco.right(), conMarco.bottom() - sinMarco.bottom());
    if (marco.isNull()) marco = MarcoSupuesto();
    const QSize tamano = TamanoEnPantalla(natural, libre, marco);
    ventana->resize(tamano);
    // The whole frame inside the free area (a window's place is its frame's).
    const int anchoMarco = tamano.width() + marco.left() + marco.right();
    const int altoMarco = tamano.height() + marco.top() + marco.bottom();
    // The inner max keeps clamp's upper bound from falling below its lower one, which is undefined
    // behaviour; an oversized frame starts at the left edge.
    const int x = std::clamp(ventana->pos().x(), libre.left(), std::max(libre.left(), libre.left() + libre.width() - anchoMarco));
    const int y = std::clamp(ventana->pos().y(), libre.top(), std::max(libre.top(), libre.top() + libre.height() - altoMarco));
    ventana->move(x, y);
}
