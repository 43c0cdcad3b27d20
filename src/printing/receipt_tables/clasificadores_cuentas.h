#pragma once
// The accounts a receipt or payment order prints its means of payment by:
// the retention and discount accounts of either side (TA_CUENTASIVA), and
// the classifiers that look a ledger account up in MA_CUENTAS and tell its
// means of payment (MedioDePago, compared trimmed and without regard to
// letter case):
//
//   "EF" cash; "RI", "RG", "RB", "RO" IVA, Ganancias, Ingresos Brutos and
//   other retentions; "CH" cheques (on a bank account, TipoVista "BC", the
//   company's own); "TJ" cards; "DB" and "DC" bank documents.
//
// Each classifier answers yes or no and gives back the account's
// description (trimmed); the second group also gives back its code. They
// trap nothing: a failed look-up raises the data component's error to the
// caller. They read through the session's connection.

#include <QString>

// The retention accounts and the discount account of receipts (EsRecibo) or
// of payment orders, from the first row of TA_CUENTASIVA: the side's own
// columns (CB_ or PG_), the IVA, Ingresos Brutos and Ganancias ones falling
// back on CFI_RETPERC, CFI_RETIBTOS and CFI_RETIGAN when empty, the discount
// one on the setting "CuentaDesCuentosOtorgados" (receipts) or
// "CuentaDesCuentosObtenidos" (payment orders). Values of the table come
// trimmed; the setting as Cfg gives it (one blank when missing). With no
// row the retention accounts are empty and the discount account is the
// side's setting. Errors go to the error box under "CuentaIVADF": Retry
// runs the failing step again, Ignore goes on, any other answer leaves
// with the accounts set so far.
void CuentaIVADF(QString &CuentaIVA, QString &CuentaIIBB, QString &CuentaGanancias, QString &CuentaDescuento,
                 bool EsRecibo);

// First group: the account code wins. A code that is not empty (blanks
// count) is looked up by Codigo, trimmed; else a trimmed optional code is
// looked up by CodigoOpcional (EsCuentaEfectivoORetencion tries
// CodigoOpcional, then Codigo); with neither the answer is no. On a row the
// description is set whatever the answer; without one it is left as it was
// (EsCuentaEfectivoORetencion empties it first).
bool EsCuentaEfectivoORetencion(const QString &CodigoOpcional, QString &Descripcion, const QString &Cuenta);
bool EsCuentaChequeTerceros(const QString &CodigoOpcional, QString &Descripcion, const QString &Cuenta);
bool EsCuentaTarjeta(const QString &CodigoOpcional, QString &Descripcion, const QString &Cuenta);

// Second group: the optional code wins (by CodigoOpcional), else the trimmed
// account code (by Codigo); both empty answers no. On a row the description
// and the account code (the row's Codigo, trimmed) are set whatever the
// answer; without one both are left as they were. The third argument is not
// read.
bool EsCuentaBancoCheque(const QString &CodigoOpcional, QString &Cuenta, const QString &, QString &Descripcion);
bool EsCuentaMedioDB(const QString &CodigoOpcional, QString &Cuenta, const QString &, QString &Descripcion);
bool EsCuentaMedioDC(const QString &CodigoOpcional, QString &Cuenta, const QString &, QString &Descripcion);
