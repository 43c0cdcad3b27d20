#pragma once
// Demo rows for the accounting-entry checks: fiscal years in every state
// (cancelled, open after a cancelled one, closed and cancelled, closed, the
// open current year), the operative dates, summary-entry controls of the
// sales sub-journal (one reversed, one not), manual entries of the general
// journal with more debit than credit lines, more credit than debit, as
// many of each (an adjustment entry) and a memo line marked neither debit
// nor credit, blocked and deleted accounts with additional data, and fixed
// assets with many events and with none.

#include "lote_sqlite.h"

namespace teska::demo {

// Writes the rows on the open connection, after the rest of the demo data.
void datosContable(sqlite3 *db, Avisos &avisos);

} // namespace teska::demo
