#pragma once
// Demo rows for the voucher print tables, on branch 0093: invoices, notes, a
// proforma, a delivery note and a work order with header and footer texts
// (one holding an apostrophe), electronic invoices authorised before and
// after 01/12/2024, a MiPyME credit invoice (FCE, code 201), an invoice in
// dollars with that day's exchange rates, a work order's task with diary
// entries and no task row; the settings that print the logo of invoices and
// the company logo "logo.jpg", drawn here into "imagenes" beside the
// database.

#include "lote_sqlite.h"

#include <string>

namespace teska::demo {

// The branch of these vouchers: the generated ones never use it.
inline constexpr const char *kSucursalImpresion = "0093";

// Writes the rows on the open connection, after the rest of the demo data;
// `carpeta` is the database's folder.
void datosImpresion(sqlite3 *db, const std::string &carpeta, Avisos &avisos);

} // namespace teska::demo
