#pragma once
// The main window's layout, in twips (1/1440 inch) as its design keeps it:
// the places of its panes, how they follow the window's size, the tree pane
// that collapses and the side panel that slides open and closed. Plain
// arithmetic; the window applies the result to its widgets.

#include <QRectF>
#include <QString>

namespace Disposicion {
inline constexpr double AnchoArbol = 3240;          // the tree's width until it is dragged
inline constexpr double ArbolMasAngosto = 1440;      // the narrowest a drag leaves the tree
inline constexpr double NavegadorMasAngosto = 3000;  // the narrowest a drag leaves the browser
inline constexpr double SeparacionNavegador = 180;   // tree to browser: the divider and the collapse button
inline constexpr double SeparacionLista = 480;       // tree to list view
inline constexpr double SeparacionGrafico = 50;      // tree to chart
inline constexpr double MargenParametros = 240;
inline constexpr double MargenArbol = 720;           // under the tree
inline constexpr double ListaMasCorta = 360;         // list view against the tree
inline constexpr double MargenLista = 760;
inline constexpr double NavegadorMasAncho = 300;     // browser against the list view
inline constexpr double PanelCerrado = 255;
inline constexpr double PanelAbierto = 4900;
inline constexpr double PasoCierre = 4;
inline constexpr double PasoApertura = 1;
inline constexpr double TwipsPorPixel = 15;
}

// The places and sizes of the window's panes (left, top, width, height).
struct DisposicionVentana {
    QRectF utilNet{0, 0, 5895, 855};
    QRectF frmParam{0, 840, 17055, 1695};
    QRectF arbol{0, 2520, 3735, 4935};
    QRectF lista{3720, 2400, 2055, 4695};
    QRectF navegador{6000, 2400, 1965, 3735};
    // The chart as tall as the list view, from just under the collapse
    // button: from lower down its foot (the period labels) would fall under
    // the status bar.
    QRectF grafico{8040, 3015, 5895, 4695};
    // The collapse button stands in the gap between tree and browser; with
    // the tree collapsed, on the closed side panel's strip left of the panes.
    QRectF botonContraer{3240, 2520, 180, 495};
    QString captionContraer = QStringLiteral("<");
    double anchoArbol = Disposicion::AnchoArbol;   // the tree's width when shown
    double altoBarraEstado = 255;
    double anchoPanel = Disposicion::PanelCerrado;
};

// Lays the panes out for the window's outer width and inner (client) size.
// Each rule stands by itself: one that would give a negative size is passed
// over and the others still apply.
void Redimensionar(DisposicionVentana &d, double anchoVentana, double anchoInterior, double altoInterior);

// The resize of the window: the layout, the chart beside the tree and the
// toolbar across the window.
void AlCambiarTamano(DisposicionVentana &d, double anchoVentana, double anchoInterior, double altoInterior);

// The tree's width dragged to `ancho`: kept between the narrowest tree and
// the narrowest browser the inner width allows. The next layout applies it.
void FijaAnchoArbol(DisposicionVentana &d, double ancho, double anchoInterior);

// The divider between tree and browser (the gap, along the tree); empty while
// the tree is collapsed.
QRectF LugarDivisor(const DisposicionVentana &d);

// The collapse button: "<" gives the tree's room to the browser, ">" gives it
// back; any other caption changes nothing. The caption flips.
void ContraerArbol(DisposicionVentana &d);

// The side panel's next width while it slides closed or open. A step moves
// at least one pixel, and the slide stops at the closed or the open width
// (the designed one, or `abierto` when the panel's contents need more).
double SiguienteAnchoCierre(double ancho);
double SiguienteAnchoApertura(double ancho, double abierto = Disposicion::PanelAbierto);
