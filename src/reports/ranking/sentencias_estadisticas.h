#pragma once
// The statements that rebuild the ranking report's sales statistics on the
// embedded engine: the daily rows from the sales vouchers, and the monthly
// rows from the daily ones. The demo builder fills the statistics with them
// too. Plain SQL text, for the data layer and for the raw engine alike.

namespace SentenciasEstadisticas {

inline constexpr const char *kBorraVentas = "DELETE FROM QX_ESTADISTICAS_VENTAS";
inline constexpr const char *kLlenaVentas = "INSERT INTO QX_ESTADISTICAS_VENTAS SELECT * FROM VT_ESTADISTICAS_VENTAS_ORIGEN";
inline constexpr const char *kBorraVentasMes = "DELETE FROM QX_ESTADISTICAS_VENTAS_MES";
inline constexpr const char *kLlenaVentasMes =
    "INSERT INTO QX_ESTADISTICAS_VENTAS_MES SELECT * FROM VT_ESTADISTICAS_VENTAS_MES_ORIGEN";

} // namespace SentenciasEstadisticas
