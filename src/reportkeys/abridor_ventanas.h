#pragma once
// AbridorVentanas: the windows of other parts that the links of the main
// window's pages open. The link handler (enlaces_planilla.h) calls these
// three operations and nothing else of those windows; the main window
// implements them (FrmV_TESKA, in frm_v_teska.cpp, section "windows that
// page links open").
//
// Until a window exists, its operation tells the operator that it is not
// available yet, and opens nothing. When a window lands, its issue replaces
// that one line of the main window's operation with the window's own call,
// for instance:
//
//     void FrmV_TESKA::AbreDetalleComprobante(const QString &tc, ...)
//     {
//         FrmConsCpteVtasDetalle::Instancia().MostrarYVer(tc, sucursal, numero, letra, esVenta);
//     }
//
// Nothing else changes: the link handler, its tests and the pages stay as
// they are. The arguments are the link's values as read (already checked
// where this file says so); each window binds them into its own statements.

#include <QString>

class AbridorVentanas {
public:
    virtual ~AbridorVentanas() = default;

    // The voucher detail viewer (FrmConsCpteVtasDetalle.Mostrar, then shown
    // modeless): the voucher of type `tc` with the voucher id cut into its
    // branch (4 characters), number (8) and letter (1); `esVenta` false
    // reads the purchase tables. A voucher link of any page comes here.
    virtual void AbreDetalleComprobante(const QString &tc, const QString &sucursal, const QString &numero,
                                        const QString &letra, bool esVenta) = 0;

    // The sold-articles window (FrmArticulos.Mostrar, then shown modeless):
    // the sales of article `articulo` to the accounts from `cuentaDesde` to
    // `cuentaHasta` between the two dates ("dd/mm/yyyy" or empty). The
    // "_Articulo_" links of the articles-consumed page come here, with the
    // panel's account as both bounds.
    virtual void AbreArticulosVendidos(const QString &cuentaDesde, const QString &cuentaHasta,
                                       const QString &fechaDesde, const QString &fechaHasta,
                                       const QString &articulo) = 0;

    // The customer-event form (FrmNovedades), modal, on a new event (id "0")
    // of account `cuenta` and task `tarea` (either may be empty); returns
    // when the form is closed. The agenda page's "INSERTAR" link comes here.
    virtual void AbreNuevaNovedad(const QString &cuenta, const QString &tarea) = 0;
};
