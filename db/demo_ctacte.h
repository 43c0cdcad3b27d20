#pragma once
// Demo rows for the statement reports: receipts and payment orders applied
// to invoices they paid late, cheques still to fall due, pro-forma vouchers,
// a VAT book line with missing VAT figures, the title accounts in the
// settings, and rows of other workstations in the statement work tables.

#include "lote_sqlite.h"

#include <cstdint>

namespace teska::demo {

// Writes the rows on the open connection, after the rest of the demo data.
// `hasta` is the demo's last voucher day (days since 1970-01-01).
void datosCtaCte(sqlite3 *db, int64_t hasta, Avisos &avisos);

} // namespace teska::demo
