#pragma once
// The statistics rebuild procedures of the ranking report, which have no body
// in the suite's files, written for the embedded engine:
//
// QX_RECONS_ESTADISTICAS_PASO1('V')
//   Refills the daily sales statistics (QX_ESTADISTICAS_VENTAS, read through
//   VT_RankingConsumo and VT_RankingConsumo_grupos) from the sales vouchers.
// QX_RECONS_ESTADISTICAS_MES_PASO1('V')
//   Refills the monthly statistics (QX_ESTADISTICAS_VENTAS_MES, read through
//   VT_RankingConsumoMes and VT_RankingConsumo_gruposMes) from the daily ones.
//
// Each runs as one transaction: a failure leaves the statistics as they were.
// Only the sales statistics ('V') exist; any other argument fails.

// Registers both with the data layer. Calling it again is harmless.
void RegistraProcedimientosRanking();
