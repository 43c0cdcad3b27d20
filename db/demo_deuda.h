#pragma once
// Demo rows for the customer debt reports: one unpaid invoice for each of
// five customers, due on either side of the debt report's due-day limits
// (7, 15 and 30 days): still to fall due, and 4, 12, 22 and 45 days overdue
// on the demo's last day.

#include "lote_sqlite.h"

#include <cstdint>

namespace teska::demo {

// Writes the rows on the open connection, after the rest of the demo data.
// `hasta` is the demo's last voucher day (days since 1970-01-01).
void datosDeuda(sqlite3 *db, int64_t hasta, Avisos &avisos);

} // namespace teska::demo
