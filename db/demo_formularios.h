#pragma once
// Demo rows for the voucher forms: the report rows of the printing entry (a
// workstation's row over the general one, a general row whose empty columns
// repeat the copy before, five copies of a debit note over four forms, the
// payment orders' row "OPG-X"), a business unit with its own forms folder
// holding "RM-R", the electronic forms folder and an electronic invoice
// authorised before the QR code, the copies of electronic vouchers, the
// invoices' legend, two departments that print their own copy of order
// notes, an accounting voucher "RN" with its entry, and the observations and
// services of a purchase invoice and a production order.

#include "lote_sqlite.h"

namespace teska::demo {

// Writes the rows on the open connection, after the rest of the demo data.
void datosFormularios(sqlite3 *db, Avisos &avisos);

} // namespace teska::demo
