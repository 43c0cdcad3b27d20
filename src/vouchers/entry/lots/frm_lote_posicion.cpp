/*
 * Joins the position and lot model to its window. The toolbar buttons and the Enter hook act on
 * the model and its grid; loading gives the grid the screen scale, lets the model fill it, and
 * then repaints. The base can take the grid by reference because the model sits in an earlier base
 * class, built first.
 */
#include "vouchers/entry/lots/frm_lote_posicion.h"

#include <QLineEdit>
#include <QPushButton>

FrmLoteyPosicion::FrmLoteyPosicion(QWidget *parent)
    : DialogoLotes(modelo.grilla, QStringLiteral("&Aceptar"), parent)
{
    setWindowTitle(modelo.Caption);
    agregaBoton(QStringLiteral("Llenar las demas celdas con el valor de las seleccionadas"),
                [this] { modelo.LlenarAbajo(); });
    agregaBoton(QStringLiteral("Blanquear las Celdas a partir de la celda seleccionada"),
                [this] { modelo.CerosAbajo(); });
    agregaBoton(QStringLiteral("Proponer Automaticamente"), [this] { Proponer(); });
    Ganchos g = GanchosDe(modelo);
    g.enterEnUltimaFila = [this] {
        botonAceptar()->setFocus();
        return true;
    };
    setGanchos(std::move(g));
}

void FrmLoteyPosicion::CargaDatos()
{
    modelo.grilla.setUnidadesPorTwip(vista()->pixelesPorTwip());
    modelo.CargaDatos();
    setWindowTitle(modelo.Caption);
    setEtiqueta(modelo.Etiqueta);
    refresca();
}

void FrmLoteyPosicion::Proponer()
{
    // The pending text goes to its cell before every quantity is set to 0.
    if (editor()->isVisible()) {
        editor()->hide();
        modelo.grilla.setTextMatrix(modelo.grilla.Row(), modelo.grilla.Col(), editor()->text());
    }
    modelo.ProponerAutomaticamente();
}

std::function<void(FrmLoteyPosicion &)> &FrmLoteyPosicion::presentador()
{
    // Starts empty, and calling an empty std::function throws, so it must be set or tested first.
    static std::function<void(FrmLoteyPosicion &)> p;
    return p;
}
