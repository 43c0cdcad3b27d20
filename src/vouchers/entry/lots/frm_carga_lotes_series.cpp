/*
 * Ties the shared lot window to a model that holds the grid, title and label. Buttons and editing
 * hooks act on that model, and CargaDatos loads it and then copies its texts into the window.
 */
#include "vouchers/entry/lots/frm_carga_lotes_series.h"

FrmCargaLotesySeries::FrmCargaLotesySeries(QWidget *parent)
    : DialogoLotes(modelo.grilla, QStringLiteral("F2 &Aceptar"), parent)
{
    setWindowTitle(modelo.Caption);
    agregaBoton(QStringLiteral("Llenar las demas celdas con el valor de las seleccionadas"),
                [this] { modelo.LlenarAbajo(); });
    agregaBoton(QStringLiteral("Blanquear las Celdas a partir de la celda seleccionada"),
                [this] { modelo.BlanquearAbajo(); });
    Ganchos g = GanchosDe(modelo);
    setGanchos(std::move(g));
}

bool FrmCargaLotesySeries::CargaDatos()
{
    modelo.grilla.setUnidadesPorTwip(vista()->pixelesPorTwip());
    const bool ok = modelo.CargaDatos();
    setWindowTitle(modelo.Caption);
    setEtiqueta(modelo.Etiqueta);
    refresca();
    return ok;
}

std::function<void(FrmCargaLotesySeries &)> &FrmCargaLotesySeries::presentador()
{
    // One function object serves all the windows; it is empty until a caller assigns it through
    // the returned reference.
    static std::function<void(FrmCargaLotesySeries &)> p;
    return p;
}
