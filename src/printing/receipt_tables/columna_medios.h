#pragma once
// The right column of a printed receipt or payment order: its means of
// payment, from its accounting-entry lines. Each row takes the next line
// that prints (cash, cheques and bank documents, cards, "DC" documents);
// retention and discount lines print nothing and add to their totals;
// any other line is passed over.
//
// A line is tried in this order, the first kind that holds taking it:
//   1 other retention ("RO"): SUSS when the setting "CTA_RET_OTRA_" and the
//     account reads "SU", else the other retentions (shown with IVA's);
//   2 IVA ("RI"), 3 Ingresos Brutos ("RB"), 4 Ganancias ("RG");
//   5 the discount account;
//   6 cash or retention account not marked as the counterpart;
//   7 cheque account (a bank's included, on a counterpart line as well),
//     or "DB" account not marked;
//   8 card account not marked; 9 "DC" account not marked.
// A line is the counterpart when it carries the account the caller gave as
// the document's (payment orders): the applied voucher's, or a cash or
// retention account. A line without an account is taken by no kind.

#include <QString>

class ArmadoRecibo;
class FilaComprobante;
class FilaRecibo;
enum class CasoApareo;

// The retention-account tests: the code itself when MA_CUENTAS has it with
// the test's means of payment ("RI", "RG", "RB", "RO"), else the empty
// text; an empty code answers "" without a query. A refused read raises.
QString EsCuentaRetencionIVA(ArmadoRecibo &a, const QString &codigo);
QString EsCuentaRetencionGanancias(ArmadoRecibo &a, const QString &codigo);
QString EsCuentaRetencionIIBB(ArmadoRecibo &a, const QString &codigo);
QString EsCuentaRetencionOtra(ArmadoRecibo &a, const QString &codigo);

// From the entry list's current line on: passes over the lines no kind
// takes, and stops on the line a kind takes (writing the row's means
// columns or adding to a retention or discount total) or at the end of the
// list. Also keeps the document's concept text (the first line's Detalle
// that is not blank) and empties the discount account for the rest of the
// build when it is the document's own account.
void ArmaColumnaMedios(ArmadoRecibo &a, FilaRecibo &fila);

// Whether a cash or "DC" amount prints negated: payment orders' "D" lines
// when the applied vouchers drive the pairing, receipts' "CB" and "CBFP"
// "H" lines in both cases; no other type.
bool NiegaImporteMedio(const QString &tc, const QString &debeHaber, CasoApareo caso);

// The rows of each kind, from one entry line. All but the retention kinds
// add the printed amount to the means total.
// Cash and "DC": COLUMNA4 the description; COLUMNA8 the amount with the
// sign rule; COLUMNA10 and COLUMNA12 the line's currency and rate; with
// the entry lines driving, COLUMNA13 the amount in the line's currency and,
// for a foreign one, COLUMNA6 "Cotiz: <rate> Cant: <amount>".
void ArmaFilaEfectivo(ArmadoRecibo &a, FilaRecibo &fila, const FilaComprobante &linea, const QString &descripcion);
// Cheques and bank documents: the description with "(Propio)" for the
// company's own cheque, the number in capitals (with the drawer's tax id
// from the observation in parentheses, "-" as "/", under the setting
// "IncluirCuitLibrador"), the bank's code and name, the due date, the
// amount as stored, currency "   1".
void ArmaFilaCheque(ArmadoRecibo &a, FilaRecibo &fila, const FilaComprobante &linea, const QString &descripcion);
// Cards: the description with "(Propio)", the coupon in capitals,
// "Socio: " and the member (null without one), " Nº Cuotas " and the
// instalments, the amount as stored, currency "   1".
void ArmaFilaTarjeta(ArmadoRecibo &a, FilaRecibo &fila, const FilaComprobante &linea, const QString &descripcion);
