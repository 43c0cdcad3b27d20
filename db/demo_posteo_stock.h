#pragma once
// Demo rows for the stock posting of a voucher: a delivery note with a
// lot-tracked line (two lots), a serial-tracked line and a plain one; a
// delivery note of an article made of inputs and of one made here, and
// another of the first; a
// transfer between two warehouses; production orders whose produced lines
// are the articles made of inputs, one of them with its production already
// registered ("spnl" rows); a purchase order and the purchase invoice of its
// goods; articles made of components (per unit with a component in another
// unit, drawn from lots, and a free-text component), one of origin
// "PRODUCCION"; the default stock motive; and a user without a business
// unit (password "sinunegocio").

#include "lote_sqlite.h"

namespace teska::demo {

// The branch of the posting vouchers.
inline constexpr const char *kSucursalPosteo = "0014";

// Writes the rows on the open connection, after the rest of the demo data.
void datosPosteoStock(sqlite3 *db, Avisos &avisos);

} // namespace teska::demo
