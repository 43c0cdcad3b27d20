#pragma once
// Demo rows for the ranking pages and the saved analysis layouts: a third
// level under two families (with its own consumption rows in the last
// months), a few consumption rows with neither family nor category, and two
// stored analysis layouts.

#include "lote_sqlite.h"

namespace teska::demo {

// Writes the rows on the open connection, after the rest of the demo data.
void datosArticulos(sqlite3 *db, Avisos &avisos);

} // namespace teska::demo
