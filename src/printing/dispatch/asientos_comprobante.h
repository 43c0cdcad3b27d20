#pragma once
// The accounting entries a voucher produced on a date, each printed through
// the accounting-entry print (ImprimeAsiento) to the preview window.

#include <QString>

// Finds every entry of the voucher (TC; IdComprobante: branch 1-4, number
// 5-12, letter 13) dated Fecha ("dd/mm/yyyy" or the ISO form) in the ledger
// and prints each once, in the standard form, with the cost-centre form
// when ConCentroCosto. Nothing is printed when none matches. A date that
// cannot be read, a failed read or a failed print raises a run-time error to
// the caller; the entries after a failing one are not printed.
void ObtieneAsientoComprobante(const QString &TC, const QString &IdComprobante, const QString &Fecha,
                               bool ConCentroCosto);
