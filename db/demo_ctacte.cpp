/*
 * Builds a small set of invoices, credit notes, receipts and payments for two customers and one
 * supplier, each as ledger lines whose debits equal their credits. datosCtaCte fills CpteDemo
 * values with days counted from hasta, passes them to Escritor::escribe, which numbers and writes
 * them, and then to aplica, which records what a payment settles. Escritor reads the last entry
 * numbers from the ledger once, at construction, and counts on from there, so a single instance
 * serves all the vouchers. Settings and work-table rows are written last.
 */
#include "demo_ctacte.h"

#include "azar.h"
#include "calendario.h"
#include "generador.h"
#include "plan_cuentas.h"

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace teska::demo {

namespace {

// The demo's own vouchers of this file go on a branch no other voucher uses.
constexpr const char *kSucursal = "0009";
// Four characters, the digit padded with spaces on the left; a bare "1" would be a different text
// to the database.
constexpr const char *kUnidad = "   1";

// Figures for the VAT book, hung on the customer's or supplier's line of an invoice and not on its
// sales or VAT lines. In the values used here neto + iva = total, as in 10000000 + 2100000 =
// 12100000.
struct LibroIva {
    const char *lado;                 // "Ventas" / "COMPRAS"
    int64_t neto, iva, total;         // cents
    // Each flag chooses between Null and a stored 0 for its column, two cases a report may have to
    // tell apart.
    bool ivaRecNulo, iva3Nulo;        // VAT figures the book left empty
};

// One ledger row. The amount is positive and the side is carried by debe alone; the members with
// defaults come last so that the short brace lists below can leave them out.
struct LineaDemo {
    std::string cuenta;
    bool debe;
    int64_t importe;                  // cents
    std::string detalle;
    std::optional<int64_t> vencimiento;   // day; none: Null
    std::string vendedor;             // empty: Null
    std::optional<LibroIva> libro;
    bool chequePropio = false;
    std::string nroBancario, banco;
};

// A voucher with its lines. The header account, name and amount are repeated on each ledger row,
// and registro selects the number sequence the entry is counted in. cabImporte has to equal both
// the debit and the credit total of lineas; nothing here checks it.
struct CpteDemo {
    std::string tc, numero, letra, registro;
    int64_t dia;
    std::string cabCuenta, cabNombre;
    int64_t cabImporte;
    std::vector<LineaDemo> lineas;
};

// Holds the inserters and the entry counters. Values are chained by position, so the column lists
// in the constructor and the chains in escribe and aplica must change together.
class Escritor {
public:
    Escritor(sqlite3 *db, int64_t hasta, Avisos &avisos)
        : db_(db),
          asi_(db, "MV_ASIENTOS",
               {"TC", "SUCURSAL", "NUMERO", "LETRA", "SECUENCIA", "CUENTA", "FECHA", "FECHASUBDIARIO", "VENCIMIENTO",
                "DETALLE", "IMPORTE", "DEBE-HABER", "MONEDA", "COTIZACION", "NroComprobanteBancario", "IdBanco",
                "ChPropio", "Tipo_Reg", "Mes_Operativo", "NUMERO ASIENTO", "PERIODO", "UNEGOCIO", "IdVendedor",
                "ESRESUMEN", "ES_SALDO_APERTURA", "EsCierre", "CABCUENTA", "CABNOMBRE", "CABIMPORTE", "conciliado",
                "LIVA_TIPO", "LIVA_ImpNetoGrav", "LIVA_ImpIVA", "LIVA_ImpIVAREC", "LIVA_ImpIVA2", "LIVA_ImpIVA3",
                "LIVA_ImpIVA4", "LIVA_TOTAL", "FechaHora_Grabacion", "USUARIO_LOGEADO"},
               avisos),
          apl_(db, "MV_APLICACION",
               {"TC", "SUCURSAL", "NUMERO", "LETRA", "IDCOMPROBANTE", "TCO_ORIGEN", "SUCURSAL_ORIGEN", "NUMERO_ORIGEN",
                "LETRA_ORIGEN", "IDCOMPROBANTE_ORIGEN", "IMPORTE", "CUENTA"},
               avisos),
          cco_(db, "MV_ASIENTOSCCOSTO", {"MES_OPERATIVO", "TIPO_REG", "PERIODO", "NUMERO ASIENTO"}, avisos)
    {
        // The last entry number of each period, month and register from the
        // first day of the month of the earliest voucher written here on.
        const FechaCivil f = civilDesdeDias(hasta - 90);
        // The cut goes back to the first of the month because numbers run per month: for 25 April
        // 2026, 90 days back is 25 January and the cut is 1 January. Cutting at the 25th could
        // miss a higher number dated earlier in January and hand it out again. The 90 days must
        // reach past the oldest voucher below, at h - 70.
        const std::string desde = fechaIso(diasDesdeCivil(f.anio, f.mes, 1));
        sqlite3_stmt *st = nullptr;
        const std::string sql = "SELECT PERIODO, Mes_Operativo, Tipo_Reg, MAX([NUMERO ASIENTO]) FROM MV_ASIENTOS "
                                "WHERE FECHA >= '" + desde + "' GROUP BY 1, 2, 3";
        // On failure SQLite leaves the statement null, so there is nothing to finalize before
        // throwing.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw ErrorDemo(std::string(sqlite3_errmsg(db)) + " [" + sql + "]");
        while (sqlite3_step(st) == SQLITE_ROW) {
            // The text belongs to SQLite and lasts only until the next step, so the map key copies
            // it into a string; a Null register is filed under an empty one.
            const unsigned char *reg = sqlite3_column_text(st, 2);
            ultimos_[{sqlite3_column_int(st, 0), sqlite3_column_int(st, 1), reg ? reinterpret_cast<const char *>(reg) : ""}] =
                sqlite3_column_int(st, 3);
        }
        sqlite3_finalize(st);
    }

    // Writes one row per line, all under a single new entry number. The number depends on the
    // order of the calls, since each call advances the counter of its year, month and register.
    void escribe(const CpteDemo &c)
    {
        const FechaCivil f = civilDesdeDias(c.dia);
        // A key not yet in the map starts at 0, so the first entry of a month gets 1; after a
        // loaded maximum of 41 the next is 42.
        const int numero = ++ultimos_[{f.anio, f.mes, c.registro}];
        // Entries of the payments register also get a row in the cost-centre table, tied to the
        // entry by the same month, register, year and number.
        if (c.registro == "PG")
            cco_.i(f.mes).t(c.registro).i(f.anio).i(numero).fin();
        const std::string fecha = fechaIso(c.dia);
        int secuencia = 0;
        for (const LineaDemo &l : c.lineas) {
            asi_.t(c.tc).t(kSucursal).t(c.numero).t(c.letra).i(++secuencia).t(l.cuenta).t(fecha).t(fecha);
            // Cash lines and the party's line of a receipt or payment have no due day and store
            // Null, not the voucher's date.
            if (l.vencimiento) asi_.t(fechaIso(*l.vencimiento));
            else asi_.n();
            asi_.t(l.detalle).m(l.importe).t(l.debe ? "D" : "H").t(cod4(1)).d(1).tn(l.nroBancario).tn(l.banco)
                .b(l.chequePropio).t(c.registro).i(f.mes).i(numero).i(f.anio).t(kUnidad).tn(l.vendedor)
                .b(false).b(false).b(false).t(c.cabCuenta).t(c.cabNombre).m(c.cabImporte).b(false);
            // Both branches must supply exactly eight values, one for each LIVA_ column; one more
            // or less would shift the time and user that follow.
            if (l.libro) {
                const LibroIva &b = *l.libro;
                asi_.t(b.lado).m(b.neto).m(b.iva);
                if (b.ivaRecNulo) asi_.n(); else asi_.m(0);
                asi_.m(0);
                if (b.iva3Nulo) asi_.n(); else asi_.m(0);
                asi_.m(0).m(b.total);
            } else {
                asi_.n().n().n().n().n().n().n().n();
            }
            asi_.t(fechaIso(c.dia, 10 * 3600)).t("ADMIN").fin();
        }
    }

    // Links a payment to the voucher it settles. The ids are branch, number and letter joined, as
    // in "000900000001X", and importe may be less than the origin's total. It does not write the
    // vouchers themselves; escribe does that.
    void aplica(const CpteDemo &recibo, const CpteDemo &origen, int64_t importe, const std::string &cuenta)
    {
        apl_.t(recibo.tc).t(kSucursal).t(recibo.numero).t(recibo.letra)
            .t(std::string(kSucursal) + recibo.numero + recibo.letra).t(origen.tc).t(kSucursal).t(origen.numero)
            .t(origen.letra).t(std::string(kSucursal) + origen.numero + origen.letra).m(importe).t(cuenta).fin();
    }

private:
    sqlite3 *db_;
    Insercion asi_, apl_, cco_;
    // Last number used, by year, month and register. It is not read again after construction, so
    // entries added to the same months by other code meanwhile would go unnoticed.
    std::map<std::tuple<int, int, std::string>, int> ultimos_;
};

std::string nombreDe(sqlite3 *db, const std::string &cuenta)
{
    return consultaTexto(db, "SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '" + cuenta + "'");
}

} // namespace

// Every date is an offset from hasta, so the delays and pending due days stay the same whichever
// day the demo ends on.
void datosCtaCte(sqlite3 *db, int64_t hasta, Avisos &avisos)
{
    // With a fixed seed the draws repeat from run to run: first the receipt's cheque, then the
    // supplier's, then the balance in the work table. A draw added in between changes the later
    // ones.
    Azar azar(20260425);
    const int64_t h = hasta;

    // Two customers after the first one, and the first supplier.
    const std::string a = consultaTexto(db, "SELECT CODIGO FROM MA_CUENTAS WHERE TIPOVISTA = 'CL' ORDER BY CODIGO LIMIT 1 OFFSET 1");
    const std::string b = consultaTexto(db, "SELECT CODIGO FROM MA_CUENTAS WHERE TIPOVISTA = 'CL' ORDER BY CODIGO LIMIT 1 OFFSET 2");
    const std::string p = consultaTexto(db, "SELECT CODIGO FROM MA_CUENTAS WHERE TIPOVISTA = 'PR' ORDER BY CODIGO LIMIT 1");
    // Needs at least three customers and one supplier. Otherwise it leaves before the first
    // insert, so the settings and work-table rows are not written either.
    if (a.empty() || b.empty() || p.empty())
        return;
    const std::string vendedorA = consultaTexto(db, "SELECT IdVendedor FROM MA_CUENTASADIC WHERE CODIGO = '" + a + "'");
    const std::string vendedorB = consultaTexto(db, "SELECT IdVendedor FROM MA_CUENTASADIC WHERE CODIGO = '" + b + "'");
    const std::string na = nombreDe(db, a), nb = nombreDe(db, b), np = nombreDe(db, p);
    // The base of 20000000 keeps the number at eight digits without leading zeros.
    auto cheque = [&azar] { return ceros(int64_t(20000000 + azar.menorQue(9999999)), 8); };

    Escritor w(db, hasta, avisos);

    // Customer A: two invoices paid late by one receipt, part cash and part a
    // cheque that falls due ten days after the demo's last day. Their delays
    // are 30 and 21 days, the receipt's 26 (25.5 to the even neighbour).
    CpteDemo fc1{"FC", "00000001", "A", "VE", h - 70, a, na, 12100000, {}};
    fc1.lineas = {{a, true, 12100000, "Factura A 0009-00000001", h - 40, vendedorA,
                   LibroIva{"Ventas", 10000000, 2100000, 12100000, false, true}},
                  {cta::kVentas, false, 10000000, "Factura A 0009-00000001", h - 70, ""},
                  {cta::kIvaDebito, false, 2100000, "IVA Factura A 0009-00000001", h - 70, ""}};
    // Its ledger line names no vendor: the book takes the account's.
    CpteDemo fc2{"FC", "00000002", "A", "VE", h - 60, a, na, 6050000, {}};
    fc2.lineas = {{a, true, 6050000, "Factura A 0009-00000002", h - 31, "",
                   LibroIva{"Ventas", 5000000, 1050000, 6050000, true, false}},
                  {cta::kVentas, false, 5000000, "Factura A 0009-00000002", h - 60, ""},
                  {cta::kIvaDebito, false, 1050000, "IVA Factura A 0009-00000002", h - 60, ""}};
    // 18150000 is exactly 12100000 + 6050000, so the two applications below use up the whole
    // receipt.
    CpteDemo cb1{"CB", "00000001", "X", "CB", h - 20, a, na, 18150000, {}};
    {
        // The stated delays fit a mean payment day of h - 10: the receipt's three lines at -20,
        // -20 and +10, counting its own date where no due day is given. From the due days h - 40
        // and h - 31 that makes 30 and 21.
        LineaDemo chq{cta::kValoresADepositar, true, 10000000, "", h + 10, ""};
        chq.nroBancario = cheque();
        chq.banco = cod4(11);
        // The text quotes the cheque number, so it is set after the number has been drawn; a
        // second call to cheque() would give another one.
        chq.detalle = "Cheque " + chq.nroBancario;
        cb1.lineas = {{a, false, 18150000, "Recibo X 0009-00000001", std::nullopt, vendedorA},
                      {cta::kCajaPesos, true, 8150000, "Efectivo", std::nullopt, ""},
                      chq};
    }
    for (const CpteDemo *c : {&fc1, &fc2, &cb1}) w.escribe(*c);
    w.aplica(cb1, fc1, 12100000, a);
    w.aplica(cb1, fc2, 6050000, a);

    // Customer B: a payment on account (no voucher cancelled) and pro-forma
    // vouchers: an invoice, a credit note and a receipt paying part of it
    // before it fell due.
    CpteDemo cb2{"CB", "00000002", "X", "CB", h - 5, b, nb, 500000, {}};
    // No aplica call follows for this receipt, which leaves its 500000 on account.
    cb2.lineas = {{b, false, 500000, "Recibo X 0009-00000002 a cuenta", std::nullopt, vendedorB},
                  {cta::kCajaPesos, true, 500000, "Efectivo", std::nullopt, ""}};
    CpteDemo fp{"FP", "00000001", "X", "VE", h - 15, b, nb, 3000000, {}};
    // The pro-forma vouchers carry no VAT line and no book figures, so their eight LIVA_ columns
    // are Null.
    fp.lineas = {{b, true, 3000000, "Factura Proforma 0009-00000001", h + 15, vendedorB},
                 {cta::kVentas, false, 3000000, "Factura Proforma 0009-00000001", h - 15, ""}};
    CpteDemo ncfp{"NCFP", "00000001", "X", "VE", h - 10, b, nb, 500000, {}};
    ncfp.lineas = {{b, false, 500000, "Nota de Credito Proforma 0009-00000001", h - 10, vendedorB},
                   {cta::kVentas, true, 500000, "Nota de Credito Proforma 0009-00000001", h - 10, ""}};
    CpteDemo cbfp{"CBFP", "00000001", "X", "CB", h - 3, b, nb, 2000000, {}};
    cbfp.lineas = {{b, false, 2000000, "Recibo Proforma 0009-00000001", std::nullopt, vendedorB},
                   {cta::kCajaPesos, true, 2000000, "Efectivo", std::nullopt, ""}};
    for (const CpteDemo *c : {&cb2, &fp, &ncfp, &cbfp}) w.escribe(*c);
    // Covers 2000000 of the 3000000 invoiced, 18 days before the due day (h - 3 against h + 15).
    // The credit note of 500000 is not applied to anything.
    w.aplica(cbfp, fp, 2000000, b);

    // Supplier P: an invoice paid late with an own deferred cheque still to
    // fall due (delay 25), and pro-forma purchases paid in cash.
    CpteDemo fcc{"FCC", "00000001", "A", "CO", h - 45, p, np, 2420000, {}};
    // The purchase mirrors a sale: goods and VAT are debited, the supplier is credited, and the
    // book figures sit on the supplier's line.
    fcc.lineas = {{cta::kMercaderias, true, 2000000, "Factura A 0009-00000001", h - 45, ""},
                  {cta::kIvaCredito, true, 420000, "IVA Factura A 0009-00000001", h - 45, ""},
                  {p, false, 2420000, "Factura A 0009-00000001", h - 15, "",
                   LibroIva{"COMPRAS", 2000000, 420000, 2420000, false, false}}};
    CpteDemo opg{"OPG", "00000001", "X", "PG", h - 5, p, np, 2420000, {}};
    {
        // The payment's two lines fall on h - 5 and h + 25, a mean of h + 10; against the
        // invoice's due day h - 15 that gives the 25 days.
        LineaDemo chq{cta::kChequesDiferidos, false, 2420000, "", h + 25, ""};
        chq.chequePropio = true;
        chq.nroBancario = cheque();
        chq.banco = cod4(7);
        chq.detalle = "Cheque propio " + chq.nroBancario;
        opg.lineas = {{p, true, 2420000, "Orden de Pago X 0009-00000001", std::nullopt, ""}, chq};
    }
    CpteDemo fpc{"FPC", "00000001", "X", "CO", h - 12, p, np, 800000, {}};
    fpc.lineas = {{cta::kMercaderias, true, 800000, "Factura Proforma 0009-00000001", h - 12, ""},
                  {p, false, 800000, "Factura Proforma 0009-00000001", h - 12, ""}};
    CpteDemo nccp{"NCCP", "00000001", "X", "CO", h - 8, p, np, 100000, {}};
    nccp.lineas = {{p, true, 100000, "Nota de Credito Proforma 0009-00000001", h - 8, ""},
                   {cta::kMercaderias, false, 100000, "Nota de Credito Proforma 0009-00000001", h - 8, ""}};
    CpteDemo pgfp{"PGFP", "00000001", "X", "PG", h - 2, p, np, 800000, {}};
    pgfp.lineas = {{p, true, 800000, "Pago Proforma 0009-00000001", std::nullopt, ""},
                   {cta::kCajaPesos, false, 800000, "Efectivo", std::nullopt, ""}};
    // opg and pgfp use the register PG, so these two also produce cost-centre rows.
    for (const CpteDemo *c : {&fcc, &opg, &fpc, &nccp, &pgfp}) w.escribe(*c);
    w.aplica(opg, fcc, 2420000, p);
    w.aplica(pgfp, fpc, 800000, p);

    // Settings the statement reports read: the heading codes of the customers'
    // and the suppliers' accounts, at the level that heads them in the chart
    // (levels 1-1-1-2-4: "11201" is completed to "112019999" as the upper
    // end of a range, and so covers every customer's account).
    {
        Insercion cfg(db, "TA_CONFIGURACION", {"GRUPO", "CLAVE", "VALOR", "VALORAUX", "PoliticaNegocio"}, avisos);
        const std::pair<const char *, const char *> valores[] = {
            {"TITULOCLIENTES", "11201"}, {"TITULOPROVEEDORES", "21101"}};
        // The test looks at CLAVE alone, whatever the group, and a value already configured is
        // left as it is.
        for (const auto &[clave, valor] : valores)
            if (consultaEntero(db, std::string("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = '") + clave + "'") == 0)
                cfg.t("DATOS").t(clave).t(valor).n().b(false).fin();
    }

    // Rows other workstations left in the statement work tables, and one
    // row of a run still in progress elsewhere that has no owner yet.
    {
        Insercion tmp(db, "AUX_TMP", {"USUARIO", "Cuenta"}, avisos);
        tmp.t("OTRAPC|JUAN").t(a).fin();
        tmp.t("OTRAPC|JUAN").t(b).fin();
        tmp.t("CAJA2|MARIA").t(p).fin();
        Insercion may(db, "AUX_MAYORES",
                      {"USUARIO", "CUENTA", "FECHA", "TC", "SUCURSAL", "NUMERO", "LETRA", "IMPORTE-DEBE",
                       "IMPORTE-HABER", "SALDO_PARCIAL", "SALDO_ACTUAL", "DETALLE"},
                      avisos);
        // Repeats the date, number and amount of fc1, and the next row those of cb1, as literals;
        // a change to those vouchers has to be made here too.
        may.t("OTRAPC|JUAN").t(a).t(fechaIso(h - 70)).t("FC").t(kSucursal).t("00000001").t("A").m(12100000).m(0)
            .m(12100000).m(0).t("Factura A 0009-00000001").fin();
        may.t("OTRAPC|JUAN").t(a).t(fechaIso(h - 20)).t("CB").t(kSucursal).t("00000001").t("X").m(0).m(18150000)
            .m(-18150000).m(0).t("Recibo X 0009-00000001").fin();
        // A row with just an owner, an account and a closing balance: eight Nulls run from FECHA
        // to SALDO_PARCIAL. The balance is a whole number of pesos, made negative and turned into
        // cents.
        may.t("CAJA2|MARIA").t(p).n().n().n().n().n().n().n().n().m(-int64_t(azar.entre(1000, 90000)) * 100).n().fin();
        // USUARIO is Null here: this is the row without an owner. Its closing balance is still
        // Null too.
        may.n().t(b).t(fechaIso(h - 5)).t("CB").t(kSucursal).t("00000002").t("X").m(0).m(500000).m(-500000).n()
            .t("Recibo X 0009-00000002 a cuenta").fin();
    }
}

} // namespace teska::demo
