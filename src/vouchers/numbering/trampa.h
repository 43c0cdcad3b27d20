#pragma once
// What the numbering routines share: their error trap, reading the fields
// of a block row, and numbers written with leading zeros.

#include "platform/basedatos.h"
#include "platform/currency.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace numeracion {

// Leaves a trapped routine: the operator did not answer Retry or Ignore.
struct Abandono {};

// The error trap of a routine: a failing step is put to the operator under
// the routine's name; Retry runs the step again, Ignore goes on with the
// next one, any other answer leaves the routine (Abandono is thrown, for the
// routine to catch at its top).
class Trampa {
public:
    explicit Trampa(QString rutina) : rutina_(std::move(rutina)) {}
    void paso(const std::function<void()> &f) const;
    // Opens a read; true when it opened (an ignored failure leaves `rs`
    // closed, which reads as empty).
    bool abre(DLL_BaseDatos &base, const QString &sql, Recordset &rs, const QVariantList &valores = {}) const;
    bool ejecuta(DLL_BaseDatos &base, const QString &sql, const QVariantList &valores = {}) const;

private:
    QString rutina_;
};

// The transaction that takes a number and records it: opened (a failure is
// put to the operator under the routine's name, Retry trying again) and
// committed (a failure is put to the operator and the transaction rolled
// back). False when it was not opened, or nothing was committed.
bool IniciaEscritura(DLL_BaseDatos &base, const QString &rutina);
bool ConfirmaEscritura(DLL_BaseDatos &base, const QString &rutina);
void DeshaceEscritura(DLL_BaseDatos &base);

// Opens a read or raises the data layer's error (routines without a trap of
// their own, whose failures reach the caller).
void AbreOLanza(DLL_BaseDatos &base, const QString &sql, Recordset &rs, const QVariantList &valores = {});

// True when the recordset has no current row (never opened, or empty).
bool SinFilas(const Recordset &rs);

// A column of the current row with Null read as "" (a column the row does
// not have raises the recordset's run-time error).
QString TextoCampo(const Recordset &rs, const QString &nombre);

// The number in a field or a text (the leading-number rule; Null and a text
// that is not a number read 0).
double NumeroDe(const QVariant &v);

// A number for a statement: whole numbers as integers.
QVariant ValorSQL(double valor);

// The number with at least `digitos` digits, zero-filled on the left (a
// longer number is written whole); a fraction is rounded half away from
// zero: the "0000" and "00000000" formats.
QString Ceros(double valor, int digitos);
QString Ceros(const Currency &valor, int digitos);
// The number as plain text: 600, 12.5.
QString TextoNumero(const Currency &valor);

// True when `valor` equals one of the codes, without regard to case and
// blanks around it.
bool EsUnoDe(const QString &valor, std::initializer_list<const char *> codigos);

} // namespace numeracion
