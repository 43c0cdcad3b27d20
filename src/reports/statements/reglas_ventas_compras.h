#pragma once
// What choosing a report kind of the statements form does to its other
// controls: which check boxes are usable (and which lose their tick), which
// are shown, the business-unit frame, the due-day button and the six range
// fields of sale condition, province and zone.

// One control as the rules see it.
struct EstadoControlVC {
    bool habilitado = true;
    bool visible = true;
    int valor = 0;   // ticks: 0, 1, 2 (grey)
    bool operator==(const EstadoControlVC &) const = default;
};

struct ControlesTipoVC {
    EstadoControlVC chkVendedor, ChkCC, ChkOrden, ChkCorte, ChkDetalle, ChkImputacion, ChkTipo0, ChkSaldoCero,
        ChkNoMostrarAnuladas, ChkResumenPie, chkIncluirNCPE, chkExcluirNCPEConc;
    bool frmUNegHabilitado = false;
    bool cmdCFGVisible = false;       // the "Configurar" button of the debt reports
    bool rangosVisibles = true;       // CpraVta, Pcia and zona, from and to
    bool operator==(const ControlesTipoVC &) const = default;
};

// The rules for the report kind `k` chosen, on the side, with the cost-centre
// setting and the number of business units in the list.
void AplicaReglasTipo(int k, bool compras, bool usaCCosto, int unidades, ControlesTipoVC &c);

// "Incluir Notas de Crédito Pendientes" changed: the reconciled ones follow its tick.
void AplicaIncluirNCPE(ControlesTipoVC &c);
