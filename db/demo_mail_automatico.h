#pragma once
// Demo rows for the automatic e-mail of vouchers: the sending rules
// (invoices without confirmation, receipts with it, budgets, payment orders
// with an empty confirmation), the attachment format left blank (a PDF),
// the customers' WhatsApp numbers, the contacts of a supplier with their
// mail switches, the withholdings of a payment that make its certificates
// and the report files of payment orders and certificates.

#include "lote_sqlite.h"

namespace teska::demo {

// Writes the rows on the open connection, after the sending form's and the
// receipts' print data.
void datosMailAutomatico(sqlite3 *db, Avisos &avisos);

} // namespace teska::demo
