#pragma once
// Demo rows for the stock module and the stock accounting entries: unit
// equivalences of a few articles (direct, reverse, through the article's
// unit for kilograms, and one with a coefficient of 0), the reference units
// M3, BL and KG, unit balances of an article in two warehouses, an initial
// stock with lots of a component and a series of automatic lots (blank-led)
// beside a full-width lot, a stock voucher type "PE" whose proposed id is
// already used in stock, an article whose components are percentages, stock
// motives with their accounts (one without), a sales motive without a
// cost-of-goods account, articles on two inventory accounts and one on
// none, the register types of the stock vouchers, and the settings that
// turn the stock entries on and name the configured motives.

#include "lote_sqlite.h"

namespace teska::demo {

// The stock voucher type whose numbering block proposes an id used in stock.
inline constexpr const char *kTipoStockUsado = "PE";

// Writes the rows on the open connection, after the rest of the demo data.
void datosStock(sqlite3 *db, Avisos &avisos);

} // namespace teska::demo
