#pragma once
// Demo rows for voucher numbering: numbering blocks of the types the rest of
// the demo does not number (cost of sales entries, trips, fiscal-printer
// tickets with a used-up and an expiring block, freely numbered payments),
// a numbering alias, the entries of the cost-of-sales type (its block lags
// behind them) with their reservation rows, cost-centre entries above the
// ledger's numbers, the level sizes of accounts and families, the company's
// IVA condition, and a user with a forced branch and letter.

#include "lote_sqlite.h"

namespace teska::demo {

// Writes the rows on the open connection, after the rest of the demo data.
void datosNumeracion(sqlite3 *db, Avisos &avisos);

} // namespace teska::demo
