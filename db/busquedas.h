#pragma once
// Demo rows for the lookups: articles found by barcode, box code, alternate
// barcodes, scale labels, supplier codes and batch prefixes, names holding
// LIKE wildcards, and the kilogram unit setting.

#include "lote_sqlite.h"

namespace teska::demo {

// Writes the rows on the open connection, after the rest of the demo data.
void datosBusquedas(sqlite3 *db, Avisos &avisos);

} // namespace teska::demo
