#pragma once
// Demo rows for the customer-browser pages: annulled vouchers (sales
// invoices, tickets and receipts, a purchase invoice) and
// customer events of the work-order task types and of supplier accounts.

#include "lote_sqlite.h"

namespace teska::demo {

// The branch of these vouchers: no other voucher of the demo uses it.
inline constexpr const char *kSucursalClientes = "0091";

// Writes the rows on the open connection, after the rest of the demo data.
void datosClientes(sqlite3 *db, Avisos &avisos);

} // namespace teska::demo
