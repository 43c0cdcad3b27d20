#pragma once
// Accounting entries of vouchers: whether a voucher already has ledger rows
// (and which entry they form), the register type (sub-journal) of a voucher
// type, and the next free entry number of an operating month, fiscal period
// and register.

#include <QString>
#include <QVariant>

#include <functional>

class DLL_BaseDatos;

// True when MV_ASIENTOS holds rows of the voucher (branch, number and letter
// in their stored widths), only those of `Cuenta` when it is given; Asiento
// then receives the first row's entry as "03 - 000045" (operating month,
// " - ", entry number). Always false, without reading, for type "OC".
// `SinBloqueo` reads without locks. Failures reach the caller.
bool ExisteAsientoComprobante(DLL_BaseDatos &base, const QString &TC, const QString &Sucursal, const QString &Numero,
                              const QString &Letra, QString &Asiento, const QString &Cuenta = {},
                              bool SinBloqueo = true);

// The sub-journal code of the voucher type (MA_SUBDIARIOSCOMPROBANTES), when
// MA_SUBDIARIOS has it; four blanks otherwise. Errors are put to the operator
// under "ObtieneTipoRegCont$"; leaving that way gives "".
QString ObtieneTipoRegCont(DLL_BaseDatos &base, const QString &TC);

// The next entry number of the month, period and register type (blank: the
// default register, whose rows have an empty type or the code-255 form "ÿRS"):
// one above the ledger's highest, or above the cost-centre table's highest
// when that table already uses the candidate. 0 when the routine was left
// after an error (put to the operator under "ProximoNroAsiento").
long ProximoNroAsiento(DLL_BaseDatos &base, const QVariant &MesOperativo, const QVariant &Periodo,
                       const QString &TipoReg = {});

// Takes the next entry number and records the entry with it in one
// transaction that writes: `Graba` writes the entry's rows with the number
// it is given and returns true to keep them. Two workstations taking a
// number of the same month, period and register go one after the other, so
// each gets its own. Returns the number, or 0 when nothing was recorded
// (an error, already put to the operator, or `Graba` refused).
long TomaNroAsiento(DLL_BaseDatos &base, const QVariant &MesOperativo, const QVariant &Periodo, const QString &TipoReg,
                    const std::function<bool(long Numero)> &Graba);

// The next entry number read inside a write transaction that the caller
// opened (and commits or rolls back), the reads taking update locks, for a
// caller that writes its entry in that same transaction. 0 when the routine
// was left after an error (put to the operator under "ProximoNroAsiento").
long TomaNroAsientoEnEscritura(DLL_BaseDatos &base, const QVariant &MesOperativo, const QVariant &Periodo,
                               const QString &TipoReg);
