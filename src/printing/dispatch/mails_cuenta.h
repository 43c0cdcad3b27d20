#pragma once
// The mail recipients of an account for a voucher e-mailed to it: its
// contacts (MA_CONTACTOS) that want that kind of document, or else the
// account's own address (MA_CUENTASADIC.mail).

#include <QString>

class DLL_BaseDatos;

// Which contact switch a voucher type asks for.
enum class GrupoMail {
    PagosCobranzas,   // "PG", "OPG", "PGFP", "CB", "CBFP", "CBCT": MAILPGCB
    OrdenTrabajo,     // "OT": MAILOT
    OrdenCompra,      // "OC": MAILOC
    Otro,             // any other type: every contact read
};
// Letter case and trailing blanks aside.
GrupoMail GrupoMailDe(const QString &TC);

// The addresses joined by ";" (none after the last one), in the order the
// contacts are read, duplicates kept. Only contacts of the account with an
// address and "mailPGCB" on are read; of those, a type's group keeps the
// ones with its switch on. With none, the account's address as stored
// (a final ";" removed); empty when that is empty too. A failed read is
// raised to the caller (ErrorEjecucion).
QString ObtieneMailsCuenta(DLL_BaseDatos &base, const QString &TC, const QString &Cuenta);
// The same on the session's database.
QString ObtieneMailsCuenta(const QString &TC, const QString &Cuenta);
