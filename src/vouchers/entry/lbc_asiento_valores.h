#pragma once
// What the accounting-entry class's operations share: opening a read in
// read mode or in scroll mode (raising the data layer's error), the text of
// a stored value, flags, dates and the numbers that go into statements.

#include "platform/basedatos.h"
#include "platform/utilidades.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace asiento {

// Read mode (forward-only, read-only) and scroll mode (every row, moving
// back and to the last one). A failure raises the data layer's error.
void AbreLectura(DLL_BaseDatos &base, const QString &sql, Recordset &rs, const QVariantList &valores = {});
void AbreDesplazable(DLL_BaseDatos &base, const QString &sql, Recordset &rs, const QVariantList &valores = {});

// A stored value as text: Null is "", a date "dd/mm/yyyy" (with the time
// when it is not midnight), an amount without trailing zeros.
QString TextoValor(const QVariant &v);

// A stored flag: true for a number other than 0 or the texts true,
// verdadero, si, -1; no value for Null.
std::optional<bool> Bandera(const QVariant &v);

// A stored date (a date column, or a text the server would read); invalid
// for Null or anything else.
QDateTime FechaDeValor(const QVariant &v);

// A date typed as "dd/mm/yyyy" (also "dd/mm/yy" and the ISO form); invalid
// when the text is none.
QDateTime FechaDeTexto(const QString &texto);
// The same, raising a type mismatch when the text is no date.
QDateTime FechaOLanza(const QString &texto);

// The number a text holds, whole or with decimals (either separator), for a
// statement; a text that is no number raises a type mismatch.
QVariant NumeroOLanza(const QString &texto);
// The same for a value (a number is taken as it is; Null raises the misuse
// of Null).
QVariant NumeroOLanza(const QVariant &valor);

// A number rounded half to even into the 16-bit range; outside it raises an
// overflow.
qint16 EnteroCorto(double valor);

// The titles of the class's message boxes: the program's name.
QString TituloAplicacion();

// Error numbers the class raises besides the platform's.
inline constexpr int kDesbordamiento = 6;   // overflow
inline constexpr int kUsoNulo = 94;         // invalid use of Null

} // namespace asiento
