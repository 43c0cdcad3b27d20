#pragma once
#include <string>
#include <vector>
// Account codes of the demo chart that the vouchers post to, and the
// columns of the entry lines they post.

namespace teska::demo::cta {

inline constexpr const char *kCajaPesos = "111010001";
inline constexpr const char *kCajaDolares = "111010002";
inline constexpr const char *kCajaEuros = "111010003";
inline constexpr const char *kValoresADepositar = "111020001";
inline constexpr const char *kBancoNacion = "111030001";
inline constexpr const char *kBancoGalicia = "111030002";
inline constexpr const char *kTarjetasCredito = "111040001";
inline constexpr const char *kTarjetasDebito = "111040002";
inline constexpr const char *kIvaCredito = "113010001";
inline constexpr const char *kRetIvaSufrida = "113010002";
inline constexpr const char *kRetGanSufrida = "113010003";
inline constexpr const char *kRetIbSufrida = "113010004";
inline constexpr const char *kMercaderias = "114010001";
inline constexpr const char *kChequesDiferidos = "211050001";
inline constexpr const char *kIvaDebito = "212010001";
inline constexpr const char *kRetGanADepositar = "212010002";
inline constexpr const char *kRetIvaADepositar = "212010003";
inline constexpr const char *kCapital = "311010001";
inline constexpr const char *kVentas = "411010001";
inline constexpr const char *kVentasServicios = "411010002";
inline constexpr const char *kCostoVentas = "511010001";
inline constexpr const char *kGastosGenerales = "521010001";
inline constexpr const char *kDescuentosOtorgados = "521010002";
inline constexpr const char *kDiferenciasCambio = "521010003";
inline constexpr const char *kAjusteStock = "521010006";

// Customers take 112010001 onwards, suppliers 211010001 onwards.
inline constexpr long kPrimerCliente = 112010001;
inline constexpr long kPrimerProveedor = 211010001;

} // namespace teska::demo::cta

namespace teska::demo {

// The columns of an entry line (MV_ASIENTOS) as the demo's own vouchers
// insert their entries.
inline std::vector<std::string> ColumnasLineaAsiento()
{
    return {"TC", "SUCURSAL", "NUMERO", "LETRA", "SECUENCIA", "CUENTA", "FECHA", "FECHASUBDIARIO", "DETALLE",
            "IMPORTE", "DEBE-HABER", "MONEDA", "COTIZACION", "Tipo_Reg", "Mes_Operativo", "NUMERO ASIENTO",
            "PERIODO", "UNEGOCIO", "ESRESUMEN", "ES_SALDO_APERTURA", "EsCierre", "CABCUENTA", "CABNOMBRE",
            "CABIMPORTE", "conciliado", "FechaHora_Grabacion", "USUARIO_LOGEADO"};
}

} // namespace teska::demo
