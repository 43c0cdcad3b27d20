/*
 * Builds a small stock scene for articles tracked by lot, serial, size code and position, dated
 * two days before the newest stored voucher. Settings, articles, the bag equivalence and positions
 * are written first, then one opening voucher whose rows all pass through a single lambda. That
 * lambda reads each description back from MA_ARTICULOS, so the articles have to be in place before
 * the stock. Balances are not stored anywhere here; they come from adding up the rows.
 */
#include "demo_lotes.h"

#include "generador.h"

#include <string>

namespace teska::demo {

namespace {

// Pads with spaces on the right up to n characters and returns longer text uncut. "L1" with n = 25
// gets 23 spaces.
std::string ancho(const std::string &t, size_t n) { return t.size() >= n ? t : t + std::string(n - t.size(), ' '); }

// Unit codes as numbers; cod4 turns them into the text form stored in the tables.
constexpr int kUnidadDemoLotes = 1, kKg = 2, kBolsa = 4;

} // namespace

void datosLotes(sqlite3 *db, Avisos &avisos)
{
    const std::string dia = consultaTexto(db, "SELECT date(MAX(FECHA), '-2 day') FROM V_MV_CPTE");
    if (dia.empty()) return;
    const std::string fecha = dia + " 00:00:00";

    {
        Insercion cfg(db, "TA_CONFIGURACION", {"GRUPO", "CLAVE", "VALOR", "VALORAUX", "PoliticaNegocio"}, avisos);
        // The count comes back as text, hence the comparison with "0". An existing default
        // warehouse is kept, whatever its value.
        if (consultaTexto(db, "SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'DepositoDefault'") == "0")
            cfg.t("DATOS").t("DepositoDefault").t(cod4(1)).n().b(false).fin();
        cfg.t("DATOS").t("ART_FormatoSerieAsterisco").t("NO").n().b(false).fin();
    }
    {
        Insercion a(db, "MA_ARTICULOS",
                    {"IDARTICULO", "DESCRIPCION", "IDUNIDAD", "SUSPENDIDO", "UsaSerie", "UsaLote", "UsaTalle"}, avisos);
        // The four flags are, in order, suspended, serial, lot and size. Swapping two of them
        // still compiles but changes how the article is tracked.
        a.t(kArticuloLote).t("Vacuna Antiaftosa x 100 dosis").t(cod4(kUnidadDemoLotes)).b(false).b(false).b(true).b(false).fin();
        a.t(kArticuloSerie).t("Taladro Percutor 750W").t(cod4(kUnidadDemoLotes)).b(false).b(true).b(false).b(false).fin();
        a.t(kArticuloLoteSerie).t("Motor Electrico Trifasico").t(cod4(kUnidadDemoLotes)).b(false).b(true).b(true).b(false).fin();
        // The size article has the lot flag on as well, because its size codes are stored in
        // NroLote by the rows further down.
        a.t(kArticuloTalle).t("Remera De Algodon").t(cod4(kUnidadDemoLotes)).b(false).b(false).b(true).b(true).fin();
        a.t(kArticuloPosicion).t("Cemento Portland").t(cod4(kKg)).b(false).b(false).b(true).b(false).fin();
    }
    // A bag of cement weighs 50 kilograms.
    {
        Insercion eq(db, "S_TA_EQUIV", {"IdArticulo", "IDUNIDAD", "IDUNIDAD_EQUIV", "Coeficiente"}, avisos);
        // The coefficient counts kilograms per bag, so the 500 kg placed in P-1 below are 10 bags.
        eq.t(kArticuloPosicion).t(cod4(kKg)).t(cod4(kBolsa)).d(50).fin();
    }
    // Two positions of warehouse 1 whose storage order runs against their
    // codes (P-2 is filled before P-1); B-01 and C-01 are the demo's own.
    {
        Insercion p(db, "MA_POSICIONES", {"IDDEPOSITO", "IDPOSICION", "ORDENINGRESO"}, avisos);
        p.t(cod4(1)).t("P-1").i(60).fin();
        p.t(cod4(1)).t("P-2").i(50).fin();
    }
    {
        Insercion s(db, "V_PRASKO",
                    {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "SECUENCIA", "FECHA", "IdCaja", "IDDEPOSITO", "IdPosicion",
                     "IDARTICULO", "DESCRIPCION", "NroLote", "NroSerie", "IDUNIDAD", "CANTIDAD", "CantidadUD",
                     "IdUnidadBase", "EQUIV_UDBASE", "IdMotivoStock", "COSTO", "UNEGOCIO"},
                    avisos);
        // All rows share the voucher SI 000100000001X, so the sequence is what tells them apart.
        // It is raised before use: the first row is 101.
        int secuencia = 100;
        // Writes one stock row. A null position, lot or serial is stored as NULL, not as blanks; a
        // given one is padded to the fixed width of its column, 15 for positions and 25 for lots
        // and serials.
        auto fila = [&](int deposito, const char *posicion, const char *articulo, const char *lote, const char *serie,
                        int unidad, double cantidad) {
            const std::string descripcion =
                consultaTexto(db, std::string("SELECT DESCRIPCION FROM MA_ARTICULOS WHERE IDARTICULO = '") + articulo + "'");
            // Built as a std::string so that the text is compared, not the two pointers.
            const int base = std::string(articulo) == kArticuloPosicion ? kKg : kUnidadDemoLotes;
            s.t("SI").t("000100000001X").i(0).i(++secuencia).t(fecha).t(cod4(1)).t(cod4(deposito));
            if (posicion) s.t(ancho(posicion, 15));
            else s.n();
            s.t(articulo).t(descripcion);
            if (lote) s.t(ancho(lote, 25));
            else s.n();
            if (serie) s.t(ancho(serie, 25));
            else s.n();
            // The same quantity goes into CANTIDAD and CantidadUD with an equivalence of 1. This
            // holds because each call below passes the article's base unit; a call in bags would
            // need a converted quantity.
            s.t(cod4(unidad)).d(cantidad).d(cantidad).t(cod4(base)).d(1).t(cod4(2)).m(0).t(cod4(1)).fin();
        };
        // Lots: L1 10 and L2 5 in warehouse 1, L0 sold out, 2 without lot;
        // L3 7 in warehouse 2.
        fila(1, nullptr, kArticuloLote, "L1", nullptr, kUnidadDemoLotes, 10);
        fila(1, nullptr, kArticuloLote, "L2", nullptr, kUnidadDemoLotes, 5);
        fila(1, nullptr, kArticuloLote, "L0", nullptr, kUnidadDemoLotes, 3);
        // Cancels the 3 units of the row above. The lot keeps its two rows but adds up to 0, which
        // tests lists that should show only lots with a balance.
        fila(1, nullptr, kArticuloLote, "L0", nullptr, kUnidadDemoLotes, -3);
        fila(1, nullptr, kArticuloLote, nullptr, nullptr, kUnidadDemoLotes, 2);
        fila(2, nullptr, kArticuloLote, "L3", nullptr, kUnidadDemoLotes, 7);
        // Serials: three drills in warehouse 1, one in warehouse 2.
        for (const char *serie : {"S001", "S002", "S003"}) fila(1, nullptr, kArticuloSerie, nullptr, serie, kUnidadDemoLotes, 1);
        fila(2, nullptr, kArticuloSerie, nullptr, "S010", kUnidadDemoLotes, 1);
        // Lot and serial.
        fila(1, nullptr, kArticuloLoteSerie, "LM1", "M-01", kUnidadDemoLotes, 1);
        fila(1, nullptr, kArticuloLoteSerie, "LM1", "M-02", kUnidadDemoLotes, 1);
        fila(1, nullptr, kArticuloLoteSerie, "LM2", "M-03", kUnidadDemoLotes, 1);
        // Lot LM2 lies in both warehouses, with M-03 in the first and M-04 here, so its balance
        // depends on the warehouse asked for.
        fila(2, nullptr, kArticuloLoteSerie, "LM2", "M-04", kUnidadDemoLotes, 1);
        // Size-colour-sex codes.
        fila(1, nullptr, kArticuloTalle, "M-AZUL-F", nullptr, kUnidadDemoLotes, 4);
        fila(1, nullptr, kArticuloTalle, "L-ROJO-M", nullptr, kUnidadDemoLotes, 6);
        fila(2, nullptr, kArticuloTalle, "S-NEGRO-M", nullptr, kUnidadDemoLotes, 2);
        // Cement by position, in kilograms: two lots in warehouse 1 and
        // 100 kg outside any position; warehouse 2 only in position C-01.
        fila(1, "P-1", kArticuloPosicion, "LP1", nullptr, kKg, 500);
        // Lot LP1 is split over two positions, 500 kg in P-1 and 250 kg here. By storage order
        // these 250 kg come first, by position code they come last.
        fila(1, "P-2", kArticuloPosicion, "LP1", nullptr, kKg, 250);
        fila(1, "B-01", kArticuloPosicion, "LP2", nullptr, kKg, 1000);
        // Brings warehouse 1 to 1850 kg, or 37 bags, of which 1750 kg lie in positions. A sum by
        // position alone misses this row.
        fila(1, nullptr, kArticuloPosicion, nullptr, nullptr, kKg, 100);
        fila(2, "C-01", kArticuloPosicion, "LP2", nullptr, kKg, 200);
    }
}

} // namespace teska::demo
