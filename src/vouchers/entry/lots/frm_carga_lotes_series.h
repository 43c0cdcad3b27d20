#pragma once
// The serial and lot dialog: the window of ModeloSerieLote. A request
// (pide_lotes.h) makes a fresh one, sets the model's inputs, calls
// CargaDatos, and shows it modally or accepts it without showing it.

#include "vouchers/entry/lots/dialogo_lotes.h"
#include "vouchers/entry/lots/modelo_serie_lote.h"

#include <functional>

struct ConModeloSerieLote {
    ModeloSerieLote modelo;
};

class FrmCargaLotesySeries : private ConModeloSerieLote, public DialogoLotes {
public:
    explicit FrmCargaLotesySeries(QWidget *parent = nullptr);

    ModeloSerieLote &m() { return modelo; }
    // Builds the grid and lays the window out; false when the model refused.
    bool CargaDatos();
    // Acceptance as the button runs it; without the window shown as well.
    void CmdAceptar_Click() { Aceptar(); }

    // How a request shows the dialog: modally by default; tests and the
    // workbench put their own.
    static std::function<void(FrmCargaLotesySeries &)> &presentador();
};
