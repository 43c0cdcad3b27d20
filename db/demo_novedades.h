#pragma once
// Demo rows for the customer-event form: a second active alert for an
// alerted customer (the form shows every active alert), a status whose
// name holds " - " (the status grid splits at the first one), a maintained
// machine without complete-service data, and the memos that the demo's
// assigned events sent to their assignees.

#include "lote_sqlite.h"

namespace teska::demo {

// Writes the rows on the open connection, after the rest of the demo data.
void datosNovedades(sqlite3 *db, Avisos &avisos);

} // namespace teska::demo
