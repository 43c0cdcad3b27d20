#pragma once
// Demo rows for loading a stored voucher into the line grids: an order of
// branch 9999 whose stored lines need repair, an order over the invoice's
// printed-lines limit, a partly delivered delivery note, an order with
// prepared quantities, a perishable purchase whose lot is only in its stock
// rows, an order in another currency, repeated measured-goods pieces, a work
// order with hours and concepts that start with an account, pro-forma,
// "EXENTO LEY" and another business unit's articles, applied charges of an
// account and a delivery note made from an order.

#include "lote_sqlite.h"

namespace teska::demo {

// The branch of the loading vouchers (the repaired order's is 9999).
inline constexpr const char *kSucursalCarga = "0047";

// Writes the rows on the open connection, after the rest of the demo data.
void datosCarga(sqlite3 *db, Avisos &avisos);

} // namespace teska::demo
