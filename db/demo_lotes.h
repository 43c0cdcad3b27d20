#pragma once
// Demo rows for lots, serials and positions: an article kept by lot, one by
// serial, one by lot and serial and one by size-colour-sex codes, each with
// stock in warehouses 1 and 2 (a lot whose balance is 0 and rows without
// lot among them); and an article kept by position and lot, measured in
// kilograms with a bag equivalence, whose balances lie in positions of a
// storage order against their codes and two lots, warehouse 1 also holding stock outside
// any position and warehouse 2 none. The default warehouse is 1.

#include "lote_sqlite.h"

namespace teska::demo {

inline constexpr const char *kArticuloLote = "LS-LOTE";
inline constexpr const char *kArticuloSerie = "LS-SERIE";
inline constexpr const char *kArticuloLoteSerie = "LS-LOTSER";
inline constexpr const char *kArticuloTalle = "LS-TALLE";
inline constexpr const char *kArticuloPosicion = "LS-POSIC";

// Writes the rows on the open connection, after the stock module's rows.
void datosLotes(sqlite3 *db, Avisos &avisos);

} // namespace teska::demo
