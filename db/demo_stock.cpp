#include "demo_stock.h"

#include "generador.h"
#include "plan_cuentas.h"

#include <string>

namespace teska::demo {

namespace {

// The reference units: a new cubic-metre unit, the box as bundle, the
// kilogram the demo already names.
constexpr int kUnidadM3 = 7, kUnidadCaja = 4, kUnidadKg = 2, kUnidadLitro = 3, kUnidadUnidad = 1;

// A second inventory account and the account of goods received before
// their invoice.
constexpr const char *kMercaderiasConsignacion = "114010002";
constexpr const char *kMercaderiasAFacturar = "213010002";

// A lot as the stock rows store it: digits right-aligned in 25 characters
// (the automatic series begins with a blank), any other lot left-aligned.
std::string lote(const std::string &l)
{
    const bool digitos = !l.empty() && l.find_first_not_of("0123456789") == std::string::npos;
    if (l.size() >= 25) return l;
    return digitos ? std::string(25 - l.size(), ' ') + l : l + std::string(25 - l.size(), ' ');
}

} // namespace

void datosStock(sqlite3 *db, Avisos &avisos)
{
    const std::string dia = consultaTexto(db, "SELECT date(MAX(FECHA), '-2 day') FROM V_MV_CPTE");
    if (dia.empty()) return;
    const std::string fecha = dia + " 00:00:00";

    // Settings: the stock entries on, the reference units and the motives
    // that the movement kinds take.
    {
        Insercion cfg(db, "TA_CONFIGURACION", {"GRUPO", "CLAVE", "VALOR", "VALORAUX", "PoliticaNegocio"}, avisos);
        const std::pair<const char *, std::string> valores[] = {
            {"AsientosXStock", "SI"},
            {"UNIDADDEMEDIDA_M3", cod4(kUnidadM3)},
            {"UNIDADDEMEDIDA_BL", cod4(kUnidadCaja)},
            {"MotivoStockRemito", cod4(5)},
            {"MotivoStockComodato", cod4(6)},
            {"MotivoStockTransferencias", cod4(7)},
            {"MotivoStockRecepcionOC", cod4(8)},
        };
        for (const auto &[clave, valor] : valores) cfg.t("DATOS").t(clave).t(valor).n().b(false).fin();
    }
    {
        Insercion u(db, "V_TA_UNIDAD", {"IDUNIDAD", "DESCRIPCION"}, avisos);
        u.t(cod4(kUnidadM3)).t("Metro Cubico").fin();
    }
    {
        Insercion c(db, "MA_CUENTAS", {"CODIGO", "CodigoOpcional", "DESCRIPCION", "TIPOVISTA", "Dada_De_Baja",
                                       "MEDIODEPAGO", "TITULO", "CAJAYBANCO", "BLOQUEO", "BIENES", "Ajuste"},
                    avisos);
        c.t(kMercaderiasConsignacion).n().t("Mercaderias en Consignacion").t("").b(false).t("").b(false).b(false)
            .b(false).b(false).b(false).fin();
        c.t(kMercaderiasAFacturar).n().t("Mercaderias Recibidas a Facturar").t("").b(false).t("").b(false).b(false)
            .b(false).b(false).b(false).fin();
    }

    // Stock motives of the movement kinds; the last one has no account.
    {
        Insercion m(db, "V_TA_MOTIVOSTOCK", {"IDMOTIVOSTOCK", "DESCRIPCION", "CUENTACONTABLE"}, avisos);
        m.t(cod4(5)).t("Salidas por Remito").t(cta::kCostoVentas).fin();
        m.t(cod4(6)).t("Entregas en Comodato").t(kMercaderiasConsignacion).fin();
        m.t(cod4(7)).t("Transferencias entre Depositos").t(cta::kMercaderias).fin();
        m.t(cod4(8)).t("Recepcion de Compras").t(kMercaderiasAFacturar).fin();
        m.t(cod4(9)).t("Muestras sin Cargo").t("").fin();
    }
    // Technical service sells no goods: no cost-of-goods account.
    ejecuta(db, "UPDATE V_TA_INPUT_VENTAS SET COSTO_MERCADERIA = '' WHERE IdMotivoVta = '" + cod4(3) + "'");

    // Inventory accounts: goods on the merchandise account, one article on
    // the consignment account, one on none.
    ejecuta(db, std::string("UPDATE MA_ARTICULOS SET cuentacontableC = '") + cta::kMercaderias
                    + "' WHERE IDARTICULO LIKE 'A%'");
    ejecuta(db, std::string("UPDATE MA_ARTICULOS SET cuentacontableC = '") + kMercaderiasConsignacion
                    + "' WHERE IDARTICULO = 'A00002'");
    ejecuta(db, "UPDATE MA_ARTICULOS SET cuentacontableC = NULL WHERE IDARTICULO = 'A00006'");

    // Unit equivalences: water to kilograms (direct), soda from cubic
    // metres (reverse), oil from litres to kilograms through its own unit,
    // juice to litres with a coefficient of 0.
    {
        Insercion eq(db, "S_TA_EQUIV", {"IdArticulo", "IDUNIDAD", "IDUNIDAD_EQUIV", "Coeficiente"}, avisos);
        eq.t("A00001").t(cod4(kUnidadUnidad)).t(cod4(kUnidadKg)).d(2).fin();
        eq.t("A00002").t(cod4(kUnidadM3)).t(cod4(kUnidadUnidad)).d(444.444444).fin();
        eq.t("A00006").t(cod4(kUnidadLitro)).t(cod4(kUnidadUnidad)).d(0.666667).fin();
        eq.t("A00006").t(cod4(kUnidadKg)).t(cod4(kUnidadUnidad)).d(0.6).fin();
        eq.t("A00003").t(cod4(kUnidadUnidad)).t(cod4(kUnidadLitro)).d(0).fin();
    }
    // A floor cleaner made of bleach and detergent, in percentages.
    {
        Insercion in(db, "V_MA_INSUMOS", {"IDARTICULO", "IdArticuloInsumo", "IdUnidadInsumo", "Cantidad"}, avisos);
        in.t("A00021").t("A00018").t(cod4(kUnidadUnidad)).d(30).fin();
        in.t("A00021").t("A00019").t(cod4(kUnidadUnidad)).d(70).fin();
    }

    // Voucher types of the stock rows: the initial stock, and the inputs
    // voucher, whose block proposes number 5 while stock already holds 5 and 7.
    {
        Insercion t(db, "V_TA_CPTE",
                    {"CODIGO", "TALONARIO", "DESCRIPCION", "SISTEMA", "LETRAS", "UNEGOCIO", "Modificanumeracion",
                     "EXTERNO", "ES", "Signo", "DebeHaber", "FechaHora_Modificacion", "X_SUC_DEFAULT", "X_ULTIMO_NRO",
                     "X_NRO_DESDE", "X_NRO_HASTA"},
                    avisos);
        t.t("SI").i(1).t("Stock Inicial").t("STOCK").t("X").t("").b(false).b(false).t("E").n().n().t(fecha).i(1).i(2)
            .i(1).i(99999999).fin();
        t.t(kTipoStockUsado).i(1).t("Egreso de Insumos").t("STOCK").t("X").t("").b(false).b(false).t("S").n().n()
            .t(fecha).i(1).i(5).i(1).i(99999999).fin();
    }
    {
        Insercion s(db, "MA_SUBDIARIOSCOMPROBANTES", {"TC", "SUBDIARIO"}, avisos);
        for (const char *tc : {"RM", "RMC", "TR", "VS", "IR", "SI", kTipoStockUsado}) s.t(tc).t("DG").fin();
    }

    {
        Insercion s(db, "V_PRASKO",
                    {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "SECUENCIA", "FECHA", "IdCaja", "IDDEPOSITO",
                     "IDARTICULO", "DESCRIPCION", "NroLote", "IDUNIDAD", "CANTIDAD", "CantidadUD", "IdUnidadBase",
                     "EQUIV_UDBASE", "IdMotivoStock", "COSTO", "UNEGOCIO"},
                    avisos);
        int secuencia = 0;
        auto fila = [&](const char *tc, const std::string &id, const char *deposito, const std::string &articulo,
                        const std::string &nroLote, int unidad, double cantidad, double equivalencia) {
            const std::string descripcion =
                consultaTexto(db, "SELECT DESCRIPCION FROM MA_ARTICULOS WHERE IDARTICULO = '" + articulo + "'");
            const std::string base = consultaTexto(db, "SELECT IDUNIDAD FROM MA_ARTICULOS WHERE IDARTICULO = '"
                                                           + articulo + "'");
            s.t(tc).t(id).i(0).i(++secuencia).t(fecha).t(cod4(1)).t(deposito).t(articulo).t(descripcion);
            if (nroLote.empty()) s.n();
            else s.t(lote(nroLote));
            s.t(cod4(unidad)).d(cantidad).d(cantidad * equivalencia).t(base).d(equivalencia).t(cod4(2)).m(0)
                .t(cod4(1)).fin();
        };
        const std::string inicial = "000100000001X";
        // Water in units and in boxes of 12, in two warehouses.
        fila("SI", inicial, "   1", "A00001", "", kUnidadUnidad, 120, 1);
        fila("SI", inicial, "   1", "A00001", "", kUnidadCaja, 5, 12);
        fila("SI", inicial, "   2", "A00001", "", kUnidadUnidad, 48, 1);
        fila("SI", inicial, "   2", "A00001", "", kUnidadCaja, 2, 12);
        // Beer, a component of the wine, in three lots of warehouse 1.
        fila("SI", inicial, "   1", "A00005", "LC-0001", kUnidadUnidad, 5, 1);
        fila("SI", inicial, "   1", "A00005", "LC-0002", kUnidadUnidad, 3, 1);
        fila("SI", inicial, "   1", "A00005", "LC-0003", kUnidadUnidad, 10, 1);
        // Automatic lots of cheese, and coffee under a full-width lot.
        for (int k = 39; k <= 41; ++k)
            fila("SI", inicial, "   1", "A00011", std::to_string(100000000 + k), kUnidadKg, k - 35, 1);
        fila("SI", inicial, "   1", "A00016", "9999999999999999999999999", kUnidadUnidad, 1, 1);
        // The inputs of two wines discharged under inputs vouchers 5 and 7.
        secuencia = 0;
        fila(kTipoStockUsado, "000100000005X", "   1", "A00005", "", kUnidadUnidad, -2, 1);
        secuencia = 0;
        fila(kTipoStockUsado, "000100000007X", "   1", "A00005", "", kUnidadUnidad, -4, 1);
    }
}

} // namespace teska::demo
