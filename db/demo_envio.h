#pragma once
// Demo rows for the sending form: the mail settings of the company (an
// account of type "Otro" aimed at an SMTP server on this machine, port 2525,
// the hosts of the Hotmail and Gmail account types), the users' default
// bodies (one holding a link, which the form does not take), contacts
// without a mobile (the WhatsApp lookup gives their phone) and with an
// apostrophe in the name, and received mails of the send log.

#include "lote_sqlite.h"

#include <string>

namespace teska::demo {

// Writes the rows on the open connection, after the rest of the demo data.
void datosEnvio(sqlite3 *db, Avisos &avisos);

// Contacts of demo accounts: each with the next contact number and its link
// to the account. Texts are literals (they outlive the rows).
class ContactosDemo {
public:
    ContactosDemo(sqlite3 *db, Avisos &avisos);
    // The contact's mail switches: payments and receipts, work orders, purchase orders.
    void agrega(const std::string &cuenta, const char *nombre, const char *telefono, const char *cargo,
                const char *celular, const char *email, bool pagos, bool ordenesTrabajo, bool ordenesCompra);

private:
    int64_t id_;
    Insercion contactos_, vinculos_;
};

} // namespace teska::demo
