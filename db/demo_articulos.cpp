/*
 * Adds twelve rows to the consumption ranking and stores two analysis layouts in the settings. The
 * months are counted back from the latest one the ranking already holds, so other ranking rows
 * must be there first; if no month is found, the layouts are not written either. Quantities and
 * amounts come from loop counters and a fixed table.
 */
#include "demo_articulos.h"

#include <string>

namespace teska::demo {

namespace {

struct Nivel3 {
    const char *id, *nombre;          // the family of three levels
    const char *id1, *nivel1, *nivel2;
    const char *rubro, *nombreRubro;
    const char *articulo, *descripcion;
};

const Nivel3 kNivel3[] = {
    {"010101", "Gaseosas", "01", "ALMACEN", "Bebidas", "0001", "Bebidas", "GAS-COLA-225", "Gaseosa cola 2,25 l"},
    {"010102", "Aguas", "01", "ALMACEN", "Bebidas", "0001", "Bebidas", "AGUA-MIN-150", "Agua mineral 1,5 l"},
    {"030201", "Cables", "03", "FERRETERIA", "Electricidad", "0005", "Electricidad", "CABLE-2.5-100",
     "Cable unipolar 2,5 mm rollo 100 m"},
};

} // namespace

void datosArticulos(sqlite3 *db, Avisos &avisos)
{
    // Cutting the date to the first of the month keeps the step back by months exact: one month
    // before the 31st could overflow into the wrong month.
    const std::string ultimo = consultaTexto(db, "SELECT date(MAX(fecha), 'start of month') FROM PL_RANKINGCONSUMO");
    if (ultimo.empty()) return;
    // Three months of rows, a fixed step between them: the same every build.
    Insercion q(db, "PL_RANKINGCONSUMO",
                {"fecha", "IdFamilia", "Familia", "Familia_Nivel", "idrubro", "rubro", "IdArticulo", "DESCRIPCION",
                 "Consumo", "ValorCosto", "ValorVenta", "id1", "id2", "id3", "id4", "id5", "id6", "nivel1", "nivel2",
                 "nivel3", "nivel4", "nivel5", "nivel6"},
                avisos);
    for (int mes = 0; mes < 3; ++mes) {
        const std::string fecha =
            consultaTexto(db, "SELECT date('" + ultimo + "', '-" + std::to_string(mes) + " month')") + " 00:00:00";
        int k = 0;
        for (const Nivel3 &n : kNivel3) {
            ++k;
            const double cantidad = 12 + 7 * k + 5 * mes;
            // k starts at 1, so the first article in the newest month has 19 units, a cost of 19 *
            // 2400 = 45600 and a sale value of 61560.
            const int64_t costo = int64_t(cantidad) * (1500 + 900 * k);   // cents
            const int64_t venta = costo * 135 / 100;
            // The second-level id is the first four digits of the family id: 010101 and 010102
            // both give 0101.
            const std::string id2 = std::string(n.id).substr(0, 4);
            // Consumption, cost and sale value are stored negative. The calls must match the
            // column list of q one for one, Nulls included.
            q.t(fecha).t(n.id).t(n.nombre).t(n.nivel1).t(n.rubro).t(n.nombreRubro).t(n.articulo).t(n.descripcion)
                .d(-cantidad).m(-costo).m(-venta).t(n.id1).t(id2).t(n.id).n().n().n().t(n.nivel1).t(n.nivel2)
                .t(n.nombre).n().n().n().fin();
        }
        // Articles sold without a family or a category.
        const double cantidad = 3 + mes;
        q.t(fecha).n().n().n().n().n().t("VARIOS").t("Articulos varios sin clasificar").d(-cantidad)
            .m(-int64_t(cantidad) * 2000).m(-int64_t(cantidad) * 2600).n().n().n().n().n().n().n().n().n().n().n().n()
            .fin();
    }

    // Two saved analysis layouts (the keys in capitals, as the settings keep them).
    Insercion c(db, "TA_CONFIGURACION", {"GRUPO", "CLAVE", "VALOR", "VALORAUX", "PoliticaNegocio"}, avisos);
    const struct { const char *nombre, *campos, *filtro, *grafico, *fila, *totalizar; } layouts[] = {
        {"VENTAS POR VENDEDOR", "TC|IDCOMPROBANTE|FECHA|CABNOMBRE|NOMBRE_VENDEDOR|IMPORTE|", "tc <> 'NC'",
         "Barras 2D", "Vendedor", "Mes/Año"},
        {"VENTAS POR PROVINCIA", "TC|IDCOMPROBANTE|FECHA|PROVINCIA|LOCALIDAD|IMPORTE|", nullptr, "Step 2D",
         "Provincia", "Localidad"},
    };
    for (const auto &l : layouts) {
        const std::string n = l.nombre;
        // Only this row keeps its data in VALORAUX; the ones below use VALOR and leave VALORAUX
        // Null.
        c.t("DATOS").t("CRMCFG_" + n).t("AUX").t(l.campos).b(false).fin();
        // A layout without a filter gets no CRMWHERE_ row at all, so the second one has four rows,
        // not five.
        if (l.filtro) c.t("DATOS").t("CRMWHERE_" + n).t(l.filtro).n().b(false).fin();
        c.t("DATOS").t("CRMGRAFICO_" + n).t(l.grafico).n().b(false).fin();
        c.t("DATOS").t("CRMFILA_" + n).t(l.fila).n().b(false).fin();
        c.t("DATOS").t("CRMTOTALIZAR_" + n).t(l.totalizar).n().b(false).fin();
    }
}

} // namespace teska::demo
