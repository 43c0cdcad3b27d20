#pragma once
// Demo rows for the printing helpers, on branch 0095: restaurant orders
// ("PE") with lines routed to the kitchen ("C"), the bar ("B") or both
// ("cb"), some already prepared or served, a weighed article and an article
// missing from the master, served by a waiter; the printing set-up of the
// order types (PE, PECO, PEBA) and others, for this workstation and for
// everybody; the kitchen-printer settings file "Comanderas.cfg" for the
// workstation that builds the demo, beside the database; invoices ("FC",
// "FP") settled by receipts ("CBCT", "CBFP") paid with several means, one
// invoice with two entries on its date and one left unpaid.

#include "lote_sqlite.h"

#include <string>

namespace teska::demo {

// The branch of these vouchers: the generated ones never use it.
inline constexpr const char *kSucursalComandera = "0095";

// Writes the rows on the open connection, after the rest of the demo data;
// `carpeta` is the database's folder, where "Comanderas.cfg" is written.
void datosComandera(sqlite3 *db, const std::string &carpeta, Avisos &avisos);

} // namespace teska::demo
