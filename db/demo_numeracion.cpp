/*
 * Writes numbering blocks together with ledger, cost-centre and reservation rows that stand at
 * different numbers, so that a numbering routine has gaps to resolve. Dates count from the day of
 * the newest stored voucher, not from today's clock. One running entry number starts at the
 * register's highest for that month, goes through the cost-of-sales entries and carries on into
 * the cost-centre rows, so these steps must keep their order. Blocks are described per letter in a
 * table and then spread over a wide row with five columns for each letter.
 */
#include "demo_numeracion.h"

#include "azar.h"
#include "calendario.h"
#include "generador.h"
#include "plan_cuentas.h"

#include <string>
#include <vector>

namespace teska::demo {

namespace {

// Both the column list and the bound values are made by walking this array, so its order keeps
// names and values matched.
constexpr char kLetras[] = {'A', 'B', 'C', 'E', 'M', 'R', 'X'};

// Range of one letter in a block. A block is used up when ultimo has reached hasta, as with 500
// and 500 in the first TKFC block.
struct RangoDemoNumeracion {
    int sucursal;
    int64_t ultimo, desde, hasta;
    std::string vence;   // empty: no expiry
};

// One V_TA_CPTE row. rangos must hold at least one entry, because its first one is the fallback
// for letters that are not listed.
struct Bloque {
    const char *codigo;
    int talonario;
    const char *descripcion, *sistema, *letras, *unegocio;
    bool modifica;
    // Per letter in kLetras order; letters the block does not serve get the
    // first range too (they are never used).
    std::vector<std::pair<char, RangoDemoNumeracion>> rangos;
};

// Turns YYYY-MM-DD into a day number by fixed positions. std::stoi throws on text without digits,
// so callers must rule out an empty date first, as datosNumeracion does.
int64_t diaDe(const std::string &iso)
{
    return diasDesdeCivil(std::stoi(iso.substr(0, 4)), std::stoi(iso.substr(5, 2)), std::stoi(iso.substr(8, 2)));
}

} // namespace

void datosNumeracion(sqlite3 *db, Avisos &avisos)
{
    Azar azar(20260518);
    // Only the first ten characters are kept, which drops the time that diaDe does not read.
    const std::string ultimoDia = consultaTexto(db, "SELECT substr(MAX(FECHA), 1, 10) FROM V_MV_CPTE");
    if (ultimoDia.empty()) return;
    const int64_t hoy = diaDe(ultimoDia);
    const FechaCivil f = civilDesdeDias(hoy);

    // Cost-of-sales entries of the last month, register "DG", numbered after
    // that register's entries; their block lags two entries behind.
    const int entradasCmv = 6;
    int64_t nroAsiento = consultaEntero(db, "SELECT MAX([NUMERO ASIENTO]) FROM MV_ASIENTOS WHERE PERIODO = "
                                                + std::to_string(f.anio) + " AND Mes_Operativo = " + std::to_string(f.mes)
                                                + " AND Tipo_Reg = 'DG'");
    {
        Insercion s(db, "MA_SUBDIARIOSCOMPROBANTES", {"TC", "SUBDIARIO"}, avisos);
        // Ties the type to register DG, the same one used in the query above and in the entries
        // below.
        s.t("CMV").t("DG").fin();
        Insercion q(db, "MV_ASIENTOS",
                    {"TC", "SUCURSAL", "NUMERO", "LETRA", "SECUENCIA", "CUENTA", "FECHA", "FECHASUBDIARIO",
                     "VENCIMIENTO", "DETALLE", "IMPORTE", "DEBE-HABER", "MONEDA", "COTIZACION", "Tipo_Reg",
                     "Mes_Operativo", "NUMERO ASIENTO", "PERIODO", "UNEGOCIO", "ESRESUMEN", "ES_SALDO_APERTURA",
                     "EsCierre", "EsAjuste", "CABCUENTA", "CABNOMBRE", "CABIMPORTE", "conciliado", "Estado",
                     "FechaHora_Grabacion", "USUARIO_LOGEADO"},
                    avisos);
        Insercion r(db, "V_MV_CTROL_CPTE", {"TC", "SUCURSAL", "NUMERO", "LETRA"}, avisos);
        for (int k = 1; k <= entradasCmv; ++k) {
            // Three days apart and ending on the reference day: the first entry falls 15 days
            // before it, the sixth on it.
            const int64_t dia = hoy - (entradasCmv - k) * 3;
            // The recording time is 19:00 plus one minute per entry, so the entries keep their
            // order by time as well.
            const std::string fecha = fechaIso(dia), grabado = fechaIso(dia, 19 * 3600 + k * 60);
            const int64_t centavos = azar.entre(150000, 2500000);
            ++nroAsiento;
            const FechaCivil fd = civilDesdeDias(dia);
            const std::string detalle = "Costo de mercaderia vendida " + ceros(k, 2);
            // Two lines per entry with one number and one amount: a debit to cost of sales and a
            // credit to merchandise, so each entry balances.
            for (int sec = 1; sec <= 2; ++sec) {
                q.t("CMV").t("0001").t(ceros(k, 8)).t("X").i(sec).t(sec == 1 ? cta::kCostoVentas : cta::kMercaderias)
                    .t(fecha).t(fecha).t(fecha).t(detalle).m(centavos).t(sec == 1 ? "D" : "H").t(cod4(1)).d(1)
                    .t("DG").i(fd.mes).i(nroAsiento).i(fd.anio).t(cod4(1)).b(false).b(false).b(false).b(false)
                    .t(cta::kCostoVentas).t("Costo de ventas").m(centavos).b(false).i(0).t(grabado).t("ADMIN").fin();
            }
            // The last two entries get no reservation row. The type is written here with a
            // trailing blank, four characters, unlike the plain CMV of the ledger lines.
            if (k <= entradasCmv - 2) r.t("CMV ").t("0001").t(ceros(k, 8)).t("X").fin();
        }
        // Salaries booked by cost centre only: they take the register's next
        // numbers, so the next ledger entry moves past them.
        Insercion cc(db, "MV_ASIENTOSCCOSTO", {"MES_OPERATIVO", "TIPO_REG", "PERIODO", "NUMERO ASIENTO"}, avisos);
        // nroAsiento is now the last ledger number. If the register stood at 10, the entries took
        // 11 to 16 and these rows take 17 to 19, so the next free number is 20, not 17.
        for (int k = 1; k <= 3; ++k)
            cc.i(f.mes).t("DG").i(f.anio).i(nroAsiento + k).fin();
    }

    // Numbering blocks.
    const std::string venceLejos = fechaIso(hoy + 180), vencido = fechaIso(hoy - 30);
    // The three TKFC blocks belong together: the first is exhausted at 500, the second goes on
    // from 501 to 1000 and expires in 180 days, and the third, for branch 2 and without a business
    // unit, expired 30 days ago. PG has modifica set and a range of zeros, so it sets no limits.
    const std::vector<Bloque> bloques = {
        {"CMV", 1, "Costo de Mercaderia Vendida", "Contable", "X", "", false,
         {{'X', {1, entradasCmv - 1, 1, 99999999, ""}}}},
        {"VJ", 1, "Viaje", "STOCK", "X", "", false, {{'X', {1, 2, 1, 99999999, ""}}}},
        {"TKFC", 1, "Ticket Factura", "Ventas", "AB", "   1", false,
         {{'A', {1, 500, 1, 500, ""}}, {'B', {1, 500, 1, 500, ""}}}},
        {"TKFC", 2, "Ticket Factura", "Ventas", "AB", "   1", false,
         {{'A', {1, 501, 501, 1000, venceLejos}}, {'B', {1, 501, 501, 1000, venceLejos}}}},
        {"TKFC", 3, "Ticket Factura", "Ventas", "AB", "", false,
         {{'A', {2, 0, 1, 1000, vencido}}, {'B', {2, 0, 1, 1000, vencido}}}},
        {"PG", 1, "Pago a Cuenta", "Compras", "X", "", true, {{'X', {1, 0, 0, 0, ""}}}},
    };
    // Twelve fixed columns, then five for each of the seven letters, 47 in all. The row loop below
    // must bind just as many values in this order.
    std::vector<std::string> cols = {"CODIGO", "TALONARIO", "DESCRIPCION", "SISTEMA", "LETRAS", "UNEGOCIO",
                                     "Modificanumeracion", "EXTERNO", "ES", "Signo", "DebeHaber",
                                     "FechaHora_Modificacion"};
    // For A this adds A_SUC_DEFAULT, A_ULTIMO_NRO, A_NRO_DESDE, A_NRO_HASTA and VenceA.
    for (char l : kLetras) {
        const std::string L(1, l);
        cols.insert(cols.end(), {L + "_SUC_DEFAULT", L + "_ULTIMO_NRO", L + "_NRO_DESDE", L + "_NRO_HASTA", "Vence" + L});
    }
    {
        Insercion q(db, "V_TA_CPTE", cols, avisos);
        for (const Bloque &b : bloques) {
            q.t(b.codigo).i(b.talonario).t(b.descripcion).t(b.sistema).t(b.letras).t(b.unegocio).b(b.modifica)
                .b(false).t("").i(0).t("").t(fechaIso(hoy, 19 * 3600));
            for (char l : kLetras) {
                // Starts from the block's first range and replaces it if the letter has its own.
                // In TKFC, B finds its own range while C takes the one of A, so no letter is left
                // without values.
                const RangoDemoNumeracion *r = &b.rangos.front().second;
                for (const auto &p : b.rangos)
                    if (p.first == l) r = &p.second;
                q.i(r->sucursal).i(r->ultimo).i(r->desde).i(r->hasta).tn(r->vence);
            }
            q.fin();
        }
    }

    // Settings: an alias, the level sizes and the company's IVA condition.
    {
        Insercion c(db, "TA_CONFIGURACION", {"GRUPO", "CLAVE", "VALOR", "VALORAUX", "PoliticaNegocio"}, avisos);
        // The account sizes must add up to the length of the codes, here 1 + 1 + 1 + 2 + 4 = 9;
        // the subaccount size of 0 adds no digits.
        const std::pair<const char *, const char *> datos[] = {
            {"NUM_TKNC", "TK"},
            {"CONDIVA", "1"},
            // Accounts 1-1-1-01-0001: nine digits in five levels.
            {"DIGITOS_CAPITULO", "1"}, {"DIGITOS_SUBCAPITULO", "1"}, {"DIGITOS_RUBRO", "1"},
            {"DIGITOS_SUBRUBRO", "2"}, {"DIGITOS_CUENTA", "4"}, {"DIGITOS_SUBCUENTA", "0"},
            // Families of two characters per level.
            {"FLIA_NIVEL1", "2"}, {"FLIA_NIVEL2", "2"}, {"FLIA_NIVEL3", "2"},
            {"FLIA_NIVEL4", "2"}, {"FLIA_NIVEL5", "2"}, {"FLIA_NIVEL6", "2"},
        };
        for (const auto &d : datos)
            c.t("DATOS").t(d.first).t(d.second).n().b(false).fin();
    }

    // The second unit's operator issues from branch 0002, letter B.
    ejecuta(db, "UPDATE TA_USUARIOS SET sucot = '0002', letot = 'B' WHERE NOMBRE = 'OPERADOR'");
}

} // namespace teska::demo
