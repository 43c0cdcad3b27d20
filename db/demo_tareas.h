#pragma once
// Demo rows for the voucher picker and the work-order task screens, on
// branch 0094: work orders open, annulled, finished and both, with their
// registrations; a technician without a name; task-log rows; delivery
// notes and order notes pending (prepared and not), budgets inside and
// outside 30 days of validity, a purchase order with its receiving report,
// a pending purchase delivery note and delivery notes travelling with the
// transport ("TTE") already invoiced.

#include "lote_sqlite.h"

#include <cstdint>

namespace teska::demo {

inline constexpr const char *kSucursalTareas = "0094";

// `hasta`: the demo's last day (days since the civil epoch).
void datosTareas(sqlite3 *db, int64_t hasta, Avisos &avisos);

} // namespace teska::demo
