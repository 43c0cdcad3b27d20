#pragma once
// The fiscal year of a date and the letter of a sales voucher.

#include <QDateTime>
#include <QString>

class DLL_BaseDatos;

// The period of the first fiscal year (MV_EJERCICIOS, in period order) whose
// first and last day, both included and compared as date and time, hold the
// date; -1 when none does. Errors are put to the operator under
// "Fecha_Ejercicio"; leaving that way gives the result as far as it was set
// (0 before any).
long Fecha_Ejercicio(DLL_BaseDatos &base, const QDateTime &Fecha);

// The letter of a sales voucher from the IVA conditions of the issuing
// company and of the receiver (numeric codes as text): "C" when the issuer
// is not 1, "A" for receiver 1, and for receiver 5 "A" from 1 July 2021 on
// (the server's date) and "B" before; "B" for every other receiver.
QString ObtieneLetraComprobante(const QString &CondicionIvaEmisor, const QString &CondicionIvaReceptor);
