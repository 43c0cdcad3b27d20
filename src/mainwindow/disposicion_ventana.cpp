/*
 * Works out the panes' rectangles by changing a DisposicionVentana in place; the record has to be
 * kept between calls, since it holds the caption, the chosen tree width and any size a rule passed
 * over. Redimensionar places the tree, then the list view, then the browser, using earlier
 * results, so its steps cannot be reordered freely.
 */
#include "mainwindow/disposicion_ventana.h"

#include <algorithm>

using namespace Disposicion;

namespace {

// A size is only taken when it is not negative (a negative size is refused
// and the pane keeps its previous one).
void ancho(QRectF &r, double v)
{
    if (v >= 0) r.setWidth(v);
}

void alto(QRectF &r, double v)
{
    if (v >= 0) r.setHeight(v);
}

// The tree's room given to the browser; the button goes left of the panes.
void pliega(DisposicionVentana &d)
{
    // The browser must take the tree's width before that is set to zero. It grows by that width
    // alone, without the gap.
    d.navegador.moveLeft(d.arbol.left());
    ancho(d.navegador, d.arbol.width() + d.navegador.width());
    d.arbol.setWidth(0);
    d.botonContraer.moveLeft(d.arbol.left() - d.botonContraer.width());
}

} // namespace

void Redimensionar(DisposicionVentana &d, double anchoVentana, double anchoInterior, double altoInterior)
{
    ancho(d.frmParam, anchoVentana - MargenParametros - d.anchoPanel);
    // The tree gets its full width even while collapsed, since the lines below measure from it.
    // With 15000 by 10000 inside and default sizes, the tree is 10000 - 1695 - 255 - 720 = 7330
    // high, the list view 15000 - 3240 - 760 - 255 = 10745 wide and the browser 11045.
    ancho(d.arbol, d.anchoArbol);
    alto(d.arbol, altoInterior - d.frmParam.height() - d.altoBarraEstado - MargenArbol);
    alto(d.lista, d.arbol.height() - ListaMasCorta);
    d.lista.moveLeft(d.arbol.left() + d.arbol.width() + SeparacionLista);
    ancho(d.lista, anchoInterior - d.arbol.width() - MargenLista - d.anchoPanel);
    d.navegador.moveLeft(d.arbol.left() + d.arbol.width() + SeparacionNavegador);
    ancho(d.navegador, d.lista.width() + NavegadorMasAncho);
    alto(d.navegador, d.arbol.height());
    alto(d.grafico, d.lista.height());
    ancho(d.grafico, d.lista.width());
    d.botonContraer.moveTop(d.arbol.top());
    if (d.captionContraer == u">") {
        // A collapsed tree stays collapsed, so that expanding it later gives
        // the browser back its width.
        pliega(d);
        return;
    }
    d.botonContraer.moveLeft(d.arbol.left() + d.arbol.width());
}

void AlCambiarTamano(DisposicionVentana &d, double anchoVentana, double anchoInterior, double altoInterior)
{
    Redimensionar(d, anchoVentana, anchoInterior, altoInterior);
    d.grafico.moveLeft(d.arbol.left() + d.arbol.width() + SeparacionGrafico);
    ancho(d.utilNet, anchoVentana);
}

void ContraerArbol(DisposicionVentana &d)
{
    if (d.captionContraer == u"<") {
        pliega(d);
        d.captionContraer = QStringLiteral(">");
    } else if (d.captionContraer == u">") {
        // Restored first, because the next two lines read it; anchoArbol kept the width while the
        // tree stood at 0.
        d.arbol.setWidth(d.anchoArbol);
        ancho(d.navegador, d.navegador.width() - d.arbol.width());
        d.navegador.moveLeft(d.arbol.left() + d.arbol.width() + SeparacionNavegador);
        d.botonContraer.moveLeft(d.arbol.width());
        d.captionContraer = QStringLiteral("<");
    }
}

void FijaAnchoArbol(DisposicionVentana &d, double ancho, double anchoInterior)
{
    const double mayor = anchoInterior - d.anchoPanel - MargenLista - NavegadorMasAngosto;
    // The lower limit is applied last and so wins in a very narrow window. With 10000 inside and
    // the panel closed, mayor is 5985: a drag to 7000 gives 5985, one to 500 gives 1440.
    d.anchoArbol = std::max(ArbolMasAngosto, std::min(ancho, mayor));
}

QRectF LugarDivisor(const DisposicionVentana &d)
{
    if (d.arbol.width() <= 0) return {};
    const double arriba = std::min(d.arbol.top(), d.navegador.top());
    return QRectF(d.arbol.left() + d.arbol.width(), arriba, SeparacionNavegador,
                  d.arbol.top() + d.arbol.height() - arriba);
}

double SiguienteAnchoCierre(double ancho)
{
    // The step comes to 15, so 4900 goes to 4885, and 260 stops at 255 instead of 245.
    return std::max(PanelCerrado, ancho - std::max(PasoCierre, TwipsPorPixel));
}

double SiguienteAnchoApertura(double ancho, double abierto)
{
    // Steps by 15 as well: 4890 ends at 4900, not 4905. An abierto below the current width is
    // reached in one step.
    return std::min(abierto, ancho + std::max(PasoApertura, TwipsPorPixel));
}
