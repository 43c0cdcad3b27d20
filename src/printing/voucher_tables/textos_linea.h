#pragma once
// The values of a voucher's lines as its print rows hold them: fields as
// they read, amounts in the printed form, type codes compared as the tables
// compare them.

#include "platform/currency.h"

#include <QString>
#include <QVariant>

// A field's value as text: Null as "", numbers in the workstation's form
// (its decimal separator, no thousands separator, only the decimals they
// have), dates "dd/mm/yyyy", texts unchanged.
QString TextoLeido(const QVariant &valor);

// The number a field holds (an amount, a rate, a quantity): numbers as they
// are, a text read with "." or the workstation's separator, Null and a text
// that is no number 0.
Currency NumeroLeido(const QVariant &valor);

// The amount text of a print row: FmtMoneda with the configured decimals
// (gCantidadDecimales), no thousands separator and no width: 1500 with two
// decimals gives "1500,00" where the decimal separator is a comma.
QString TextoImporteLinea(const Currency &importe);
QString TextoImporteLinea(const QVariant &valor);

// A type code equal to a plain one, as the tables compare them: without
// regard to letter case or trailing blanks ("RM  " is "rm"; " RM" is not).
bool MismoCodigo(const QString &codigo, const char *otro);
