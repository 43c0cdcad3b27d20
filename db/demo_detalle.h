#pragma once
// Demo rows for the detail pages of the viewers, all of branch 0092: two
// invoices of one customer (one with two accounting entries and their
// history) and an invoice in dollars with missing withholdings; a receipt
// that pays both invoices with a cheque, a card in instalments, cash,
// three withholdings and a discount; a payment order with withholdings and
// a purchase-side payment with discounts, each settling a purchase invoice;
// a purchase order received by two stock movements (reception reports, one
// of them annulled) that apply to it; a budget with a work order; an order
// note prepared short; the history of those vouchers and entries; and
// credit-note (NCPE) entries, some reconciled, one without a state.

#include "lote_sqlite.h"

namespace teska::demo {

// The branch of these vouchers: the generated ones never use it.
inline constexpr const char *kSucursalDetalle = "0092";

// Writes the rows on the open connection, after the rest of the demo data.
void datosDetalle(sqlite3 *db, Avisos &avisos);

} // namespace teska::demo
