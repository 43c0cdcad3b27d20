#pragma once
// Demo rows for the voucher line grids and the voucher-type signs: voucher
// types of the three systems whose entry-or-exit mark (ES) and VAT-book sign
// (Signo) are set and unset (a production order, a registered production,
// a return with lots and serials, stock exits and transfers, supplier
// vouchers), printed-lines limits per type and letter (one of them 0), and a
// production order of branch 0093 whose production is registered by "spnl"
// stock rows, beside one whose production is not.

#include "lote_sqlite.h"

namespace teska::demo {

// The branch of the production orders.
inline constexpr const char *kSucursalLineas = "0093";

// Writes the rows on the open connection, after the rest of the demo data.
void datosLineas(sqlite3 *db, Avisos &avisos);

} // namespace teska::demo
