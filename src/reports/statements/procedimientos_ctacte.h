#pragma once
// The statement procedures that have no body in the suite's files, written
// here for the embedded engine. Each adds rows to AUX_MAYORES under the
// workstation identity it receives, for the vouchers and accounts that
// workstation's run already holds; amounts that would count twice in a
// report's totals go to figures of their own (Adicional2, Adicional3).
//
// QXInsertaRemitosSF('from date', 'to date', 'identity', side)
//   The delivery notes not yet invoiced (V_REMITOSPENDIENTES2, or
//   C_RemitosPendientes for side 1 = purchases) dated within the period
//   ("dd/mm/yyyy"; blank: no bound), of the accounts the identity's AUX_TMP
//   rows list: one row each, its amount as a debit for sales and as a credit
//   for purchases, signed in SALDO_PARCIAL as the ledger signs it. The three
//   texts may come with their single quotes, as the suite passes them.
//
// QXInsertaDetalleArticulos(identity, side)
//   The article lines of every voucher of the identity's rows: one row per
//   line with the voucher's key, the line's order in SECUENCIA, code and
//   description in DETALLE, quantity in Adicional2 and line total in
//   Adicional3.
//
// QXInsertaDetalleCobranzas(identity)
//   How each receipt or payment of the identity's rows was applied: one row
//   per application with the receipt's key, the voucher applied to in
//   AP_TCO, AP_SUCURSAL, AP_NUMERO and AP_LETRA, a text in DETALLE and the
//   amount applied in Adicional2.

// Registers the three with the data layer; calling it again is harmless.
void RegistraProcedimientosCtaCte();
