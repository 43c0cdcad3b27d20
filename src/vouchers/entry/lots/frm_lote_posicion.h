#pragma once
// The position and lot dialog: the window of ModeloPosicionLote.

#include "vouchers/entry/lots/dialogo_lotes.h"
#include "vouchers/entry/lots/modelo_posicion_lote.h"

#include <functional>

struct ConModeloPosicionLote {
    ModeloPosicionLote modelo;
};

class FrmLoteyPosicion : private ConModeloPosicionLote, public DialogoLotes {
public:
    explicit FrmLoteyPosicion(QWidget *parent = nullptr);

    ModeloPosicionLote &m() { return modelo; }
    void CargaDatos();
    void CmdAceptar_Click() { Aceptar(); }
    // "Proponer Automaticamente", as the toolbar runs it.
    void Proponer();

    static std::function<void(FrmLoteyPosicion &)> &presentador();
};
