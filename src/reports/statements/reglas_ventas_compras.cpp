/*
 * Turns a report kind into the state of the form's controls, working on plain values without
 * widgets. AplicaReglasTipo sets the general rules first and then lets its switch open or close
 * more for certain kinds; the caller copies its boxes in and the result back.
 */
#include "reports/statements/reglas_ventas_compras.h"

#include <initializer_list>

namespace {

bool en(int k, std::initializer_list<int> lista)
{
    for (int x : lista)
        if (x == k) return true;
    return false;
}

// Enabled keeps the tick; disabled loses it.
void usable(EstadoControlVC &c, bool si)
{
    c.habilitado = si;
    if (!si) c.valor = 0;
}

} // namespace

void AplicaReglasTipo(int k, bool compras, bool usaCCosto, int unidades, ControlesTipoVC &c)
{
    const bool ventas = !compras;
    c.frmUNegHabilitado = false;
    // The tick is cleared for every kind before the switch may enable the box again, so with kind
    // 7 on sales it comes back usable but unticked.
    usable(c.chkVendedor, false);
    c.cmdCFGVisible = false;

    usable(c.chkIncluirNCPE, en(k, {0, 1, 4}));
    usable(c.chkExcluirNCPEConc, en(k, {0, 1, 4}));
    c.ChkResumenPie.habilitado = k == 0;
    c.ChkCC.visible = k == 2 && usaCCosto;
    usable(c.ChkDetalle, compras ? k == 0 : en(k, {0, 1, 7}));
    usable(c.ChkImputacion, ventas && en(k, {0, 1}));
    usable(c.ChkTipo0, ventas && en(k, {0, 5}));
    usable(c.ChkCorte, en(k, {0, 1, 4}));
    usable(c.ChkOrden, en(k, {0, 1, 2, 3, 4, 5}));
    // Only habilitado changes here; for kind 12 the tick is cleared further down through usable.
    c.ChkSaldoCero.habilitado = k != 12;
    c.ChkNoMostrarAnuladas.habilitado = k != 12;
    if (en(k, {6, 7, 8, 9, 10, 11, 12})) c.ChkNoMostrarAnuladas.valor = 0;

    switch (k) {
    case 6:
    case 7:
        c.frmUNegHabilitado = unidades > 1;
        if (k == 7 && ventas) c.chkVendedor.habilitado = true;
        break;
    case 10:
        if (ventas) {
            c.chkVendedor.habilitado = true;
            c.ChkDetalle.habilitado = true;
        }
        break;
    case 12:
        for (EstadoControlVC *x : {&c.ChkTipo0, &c.ChkDetalle, &c.ChkImputacion, &c.ChkSaldoCero,
                                   &c.ChkNoMostrarAnuladas, &c.ChkResumenPie})
            usable(*x, false);
        break;
    case 13:
    case 14:
        if (ventas) {
            c.cmdCFGVisible = true;
            c.chkVendedor.habilitado = true;
        }
        break;
    default: break;
    }
    c.rangosVisibles = en(k, {0, 2, 6, 7, 10, 11});
}

void AplicaIncluirNCPE(ControlesTipoVC &c)
{
    // Grey is copied as well: 2 gives 2 and leaves the second box enabled, while 0 clears and
    // disables it.
    c.chkExcluirNCPEConc.valor = c.chkIncluirNCPE.valor;
    c.chkExcluirNCPEConc.habilitado = c.chkIncluirNCPE.valor != 0;
}
