#pragma once
// How an invoice was paid: the receipt that settled it, its entry lines
// summed by means of payment (cash, card, cheque and the others), for the
// payment footer of a printed invoice.

#include "platform/currency.h"

#include <QString>

// The receipt is "CBFP" for an "FP" invoice and "CBCT" for any other type;
// the first one applied to the invoice (MV_APLICACION, by the invoice's
// branch, number and letter) is summed. Its entry lines whose account has a
// means of payment ("EF" cash, "TJ" card, "CH" cheque, any other the rest)
// add when they are debits and subtract otherwise; each description is the
// account's description shared by the group's lines, or "EFECTIVO",
// "TARJETA", "CHEQUE", "OTROS" when the last line's differs from the first
// one's. Zero amounts and empty descriptions when no receipt settled it.
// A failed read raises a run-time error to the caller.
void ResumenMediosDePago(const QString &TC, const QString &IdComprobante, Currency &ImporteEfectivo,
                         Currency &ImporteTarjeta, QString &DescEfectivo, QString &DescTarjeta, QString &DescOtros,
                         Currency &ImporteOtros, QString &DescCheque, Currency &ImporteCheque);
