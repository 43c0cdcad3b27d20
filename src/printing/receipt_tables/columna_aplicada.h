#pragma once
// The left column of a printed receipt or payment order: the vouchers it
// settles (its origin vouchers), one per row, with their date, text, total,
// the amount this document applies to them and the balance still to settle.

class ArmadoRecibo;
class FilaRecibo;
class ListaRecibo;

// The document's application rows (MV_APLICACION printed with it), one per
// origin voucher and account with the applied amounts added up, ordered by
// origin type and origin voucher. A refused statement raises.
ListaRecibo AbreListaAplicaciones(ArmadoRecibo &a);

// Writes COLUMNA2 (type, "-", branch, number, letter as stored; null when
// one of them is), COLUMNA1 and COLUMNA9 (date and total of the origin
// voucher), COLUMNA11 (its balance in VE_SALDOAPLICACION, "0" without a row)
// and COLUMNA3 (the applied amount) from the applied list's current row.
// Applied-driven builds take the date and total from the purchase or sales
// table by the type's system, then from the first entry line; entry-driven
// ones from the sales table, then from the entry's header amount and its
// sub-journal date. Lookups carry the document's account when it has one.
// Each step runs under the build's trap.
void ArmaColumnaAplicada(ArmadoRecibo &a, FilaRecibo &fila);
