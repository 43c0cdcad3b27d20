#include "demo_ranking.h"

#include "reports/ranking/sentencias_estadisticas.h"

namespace teska::demo {

namespace {

struct Ajuste {
    const char *clave, *valor;
};

// Warehouse groups (codes separated by commas, as the operators type them),
// the price classes' names (class 3 left unnamed: the combos show PRECIO3),
// and the value columns open to choice.
const Ajuste kAjustes[] = {
    {"STOCK_GRUPO1_DEPOSITOS", "1"},
    {"STOCK_GRUPO2_DEPOSITOS", "2,9"},
    {"STOCK_GRUPO3_DEPOSITOS", "3"},
    {"STOCK_GRUPO4_DEPOSITOS", ""},
    {"NOM_PCLASE1", "Contado"},
    {"NOM_PCLASE2", "Cuenta Corriente"},
    {"NOM_PCLASE4", "Mayorista"},
    {"NOM_PCLASE5", "Distribuidor"},
    {"NOM_PCLASE6", "Oferta"},
    {"NOM_PCLASE7", "Costo Reposicion"},
    {"NOM_PCLASE8", "Exportacion"},
    {"RkgVtas_SelectCols", "SI"},
};

} // namespace

void datosRanking(sqlite3 *db, Avisos &avisos)
{
    {
        Insercion q(db, "TA_CONFIGURACION", {"GRUPO", "CLAVE", "VALOR", "VALORAUX", "PoliticaNegocio"}, avisos);
        for (const Ajuste &a : kAjustes)
            q.t("DATOS").t(a.clave).t(a.valor).n().b(false).fin();
    }
    using namespace SentenciasEstadisticas;
    for (const char *sql : {kBorraVentas, kLlenaVentas, kBorraVentasMes, kLlenaVentasMes})
        ejecuta(db, sql);
}

} // namespace teska::demo
