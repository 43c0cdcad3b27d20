#pragma once
// Demo rows for the line sections of the voucher print tables, on the
// vouchers of branch 0093 (demo_impresion): tasks of the work order and of
// a budget (rich-text and plain additional descriptions, a task without
// hours, a diary), article lines of letters A and B with prices with and
// without IVA, deliveries at the counter, lots with quantities and import
// dispatches, the proforma's IVA condition, an order note whose delivery
// note leaves inputs pending preparation, 'OC' observations (some with
// zero amounts), contacts of an account with their mail switches, and the
// services and observations of some purchase vouchers (purchase tables).

#include "lote_sqlite.h"

namespace teska::demo {

// Writes the rows on the open connection, after datosImpresion.
void datosImpresionLineas(sqlite3 *db, Avisos &avisos);

} // namespace teska::demo
