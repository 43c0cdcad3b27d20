#pragma once
// The database procedures that the report keys call and that have no body in
// the suite's files, written here for the embedded engine:
//
// PR_CROSSTAB(source, pivot column, row columns, value column, aggregate,
//             condition [, extra [, value, value, ...]])
//   One row per distinct value of the row columns (a comma list), one value
//   column per distinct value of the pivot column (named by the aggregate, "_"
//   and that value, as "SUM_2024/01", in
//   ascending order), then the row columns: so for two row columns the last
//   two columns are the row key and the row name. The condition is the row
//   condition without the word WHERE, possibly blank; its "?" take the values
//   given after the sixth argument, or after the seventh when one more
//   argument than "?" follows the sixth (the seventh is then empty). Names must be plain identifiers and the aggregate one of SUM,
//   COUNT, MIN, MAX, AVG: anything else fails.
//
// sp_StockFranquicia()
//   Refills TMP_STOCK_FRANQUICIA with the stock of each article at each
//   franchise point of sale (the point's warehouse), from V_PRASKO.

// Registers both with the data layer. The program and the tests call it once
// before running reports; calling it again is harmless.
void RegistraProcedimientosInformes();
