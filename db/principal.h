#pragma once
// Demo rows for the main window: agenda events of the company itself (no
// customer account), so that the report tree, built before any account is
// chosen, lists the agenda task types.

#include "lote_sqlite.h"

namespace teska::demo {

// Writes the rows on the open connection, after the rest of the demo data.
void datosPrincipal(sqlite3 *db, Avisos &avisos);

} // namespace teska::demo
