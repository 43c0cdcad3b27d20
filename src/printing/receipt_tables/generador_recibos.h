#pragma once
// The receipt and payment-order print-table builder: this workstation's
// rows of AUX_MV_CPTE for one receipt ("CB", "CBFP", "CBCT") or payment
// order ("PG", "OPG", "PGFP"; the sending form also sends "IBR", "IVA" and
// "GAN" through it), and the formulas of its totals for the report.
//
// The report prints two columns side by side: the vouchers the document
// settles on the left, its means of payment on the right, row by row; then
// the other documents applied in the same operation (credit notes and other
// receipts of a receipt, the supplier's documents of a payment order), one
// row each in the means column; blank rows up to a page's lines; and the
// same rows again for each further copy printed on the page (Tipo "2",
// "3", ...).
//
// One build is one write transaction under the session's workstation
// identity: it clears this workstation's rows and writes them again. It
// runs under one error trap: a statement the database refuses is passed
// over and written to QXERR.LOG; any other failure goes to the error box
// under "GeneraAuxiliarRecibo_PagoCobranza" (Retry runs the step again,
// Ignore goes on, any other answer ends the build keeping what it wrote).

#include "printing/receipt_tables/armado_recibo.h"

#include <QString>
#include <QStringList>

// Type codes (letter case ignored).
bool EsTipoRecibo(const QString &tc);   // "CB", "CBFP", "CBCT"
bool EsTipoPago(const QString &tc);     // "PG", "OPG", "PGFP"

// The twelve formulas of a document's totals, in their order:
// Prm_ImporteCpte, Prm_ImporteAplicado (dot as decimal point, no thousands
// separator), Prm_ImporteSaldo, Prm_ImporteEnLetras (every word
// capitalised), Prm_ImporteMP, Prm_RetGanancias, Prm_RetIVA (IVA and the
// other retentions), Prm_RetIBrtos, Prm_RetSUSS, Prm_DescuentosOtorgados,
// Prm_Concepto, and "TOTAL" for a receipt ("CB..."), "Anticipo" otherwise
// (0 when the document pays no more than it applies): what it pays beyond
// what it applies. Amounts with two decimals and the workstation's
// separators.
QStringList FormulasRecibo(const QString &tc, const TotalesRecibo &t, const QString &concepto);

// Every word with its first letter in capitals and the rest in small letters.
QString CapitalizaPalabras(const QString &texto);

// Builds the document's rows on the connection and under the identity of
// `entorno` (identidadSesion) and appends its formulas to `formulas` at 1
// to 12 (the list is resized to each formula's place; element 0 is the
// caller's). `itemsPorPagina` -1: no blank rows; `copiasPorPagina` 1 or
// less: no copies. A document with neither applications nor entry lines
// leaves this workstation's rows deleted and no formula.
void GeneraAuxiliarRecibo_PagoCobranza(const EntornoImpresion &entorno, const QString &tc, const QString &sucursal,
                                       const QString &numero, const QString &letra, const QString &cuenta,
                                       QStringList &formulas, qint64 copiasPorPagina, qint64 itemsPorPagina);
// The same on the session's connection and identity.
void GeneraAuxiliarRecibo_PagoCobranza(const QString &tc, const QString &sucursal, const QString &numero,
                                       const QString &letra, const QString &cuenta, QStringList &formulas,
                                       qint64 copiasPorPagina, qint64 itemsPorPagina);

// A page of printed receipts as the settings give it: copies per page
// ("CobranzasCopiasPorPagina") and rows per page ("CobranzasItems"), read as
// whole numbers (a missing setting reads 0).
struct PaginaRecibos {
    qint64 copias = 0;
    qint64 items = 0;
};
PaginaRecibos PaginaRecibosConfigurada();

// The tables for a sheet of several copies: the document's 13-character id
// cut into branch, number and letter, a blank account for receipts and
// `cuenta` for the other types, the page from the settings, a formula list
// with its single element 0. Returns the formula list. (The automatic mail
// fills one copy without blank rows, as the voucher's print does: its form
// lays out one labelled copy per document.)
QStringList GeneraAuxiliarReciboEnvio(const EntornoImpresion &entorno, const QString &tc, const QString &idComprobante,
                                      const QString &cuenta);
