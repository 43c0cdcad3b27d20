#pragma once
// Demo rows for the sales ranking report: the warehouse groups of the
// rentability analysis, the names of the article price classes, the value
// columns offered to choose, and the sales statistics (daily and monthly)
// filled from the demo's sales vouchers as the rebuild procedures fill them.

#include "lote_sqlite.h"

namespace teska::demo {

// Writes the rows on the open connection, after the rest of the demo data.
void datosRanking(sqlite3 *db, Avisos &avisos);

} // namespace teska::demo
