#pragma once
// Demo rows for the voucher viewer: vouchers of branch 0090 whose pages show
// every part of the voucher page — a work order with a vehicle, items, tasks
// and typed observations (with a line whose quantity, amount and hours are
// missing, and texts holding markup characters), an annulled delivery note,
// purchase invoices of the same number from two suppliers (each with its own
// lines, one with tasks and observations) and an annulled purchase credit
// note; and the company name the pages' title block shows.

#include "lote_sqlite.h"

namespace teska::demo {

// The branch of these vouchers: the generated ones never use it.
inline constexpr const char *kSucursalVisor = "0090";

// Writes the rows on the open connection, after the rest of the demo data.
void datosVisor(sqlite3 *db, Avisos &avisos);

} // namespace teska::demo
