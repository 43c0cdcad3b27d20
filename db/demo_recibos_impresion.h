#pragma once
// Demo rows for the receipt and payment-order print tables, on branch 0092
// (numbered on from the detail pages' vouchers, dated after them): receipts "CB"
// (one paired by its applied vouchers, one by its entry lines with cash,
// dollars at a rate, a third party's cheque, a card in instalments, a "DC"
// document, the three retentions suffered and a discount), "CBCT" with
// change given back, "CBFP" without entry lines (its retentions in the
// header), a payment order "OPG" paying more than it applies with a bank
// transfer ("DB"), an own cheque, other retentions (one SUSS, marked by
// "CTA_RET_OTRA_") and the supplier's credit note in the same operation,
// and a payment "PG" with a discount; the invoices they settle with their
// entries (a pro-forma invoice without one); the accounts and settings they print by ("CobranzasItems",
// "CobranzasCopiasPorPagina", "IncluirCuitLibrador").

#include "lote_sqlite.h"

namespace teska::demo {

// The customer and the supplier of these documents.
inline constexpr const char *kClienteRecibos = "112010013";
inline constexpr const char *kProveedorRecibos = "211010006";
// The bank account own cheques are drawn on and the SUSS retention account.
inline constexpr const char *kBancoCheques = "111030003";
inline constexpr const char *kRetSussADepositar = "212010005";

// Writes the rows on the open connection, after the rest of the demo data.
void datosRecibosImpresion(sqlite3 *db, Avisos &avisos);

} // namespace teska::demo
