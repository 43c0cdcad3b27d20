/*
 * Books a few unpaid type B sales invoices straight into the accounting entries table, each as a
 * balanced entry of three lines: the customer's debit for the total against credits for sales and
 * VAT. A small table of due days and totals drives the loop. Customer, name, seller and next entry
 * number are read from the database, so accounts must already be loaded and earlier entries
 * present.
 */
#include "demo_deuda.h"

#include "calendario.h"
#include "generador.h"
#include "plan_cuentas.h"

#include <string>
#include <vector>

namespace teska::demo {

namespace {

// A branch no other demo voucher uses.
constexpr const char *kSucursalDemoDeuda = "0010";

} // namespace

void datosDeuda(sqlite3 *db, int64_t hasta, Avisos &avisos)
{
    // Days between the invoice and its due date, and the due date's distance
    // from the demo's last day (negative: overdue).
    struct Deuda {
        int64_t vence;      // due day relative to `hasta`
        int64_t centavos;   // total with VAT
    };
    // Dates count back from `hasta`: the last row, due at -45, is issued 75 days before it, the
    // first, due at +5, 25 days before.
    const Deuda deudas[] = {{5, 2420000}, {-4, 1210000}, {-12, 3630000}, {-22, 605000}, {-45, 4840000}};
    // The chained calls in the loop fill these columns by position, so a column added or moved
    // here needs the same change there.
    Insercion asi(db, "MV_ASIENTOS",
                  {"TC", "SUCURSAL", "NUMERO", "LETRA", "SECUENCIA", "CUENTA", "FECHA", "FECHASUBDIARIO", "VENCIMIENTO",
                   "DETALLE", "IMPORTE", "DEBE-HABER", "MONEDA", "COTIZACION", "Tipo_Reg", "Mes_Operativo",
                   "NUMERO ASIENTO", "PERIODO", "UNEGOCIO", "IdVendedor", "ESRESUMEN", "ES_SALDO_APERTURA", "EsCierre",
                   "CABCUENTA", "CABNOMBRE", "CABIMPORTE", "conciliado", "LIVA_TIPO", "LIVA_ImpNetoGrav", "LIVA_ImpIVA",
                   "LIVA_TOTAL", "FechaHora_Grabacion", "USUARIO_LOGEADO"},
                  avisos);
    for (int i = 0; i < int(std::size(deudas)); ++i) {
        // Takes the fourth to eighth customers by code, one per invoice.
        const std::string cuenta = consultaTexto(
            db, "SELECT CODIGO FROM MA_CUENTAS WHERE TIPOVISTA = 'CL' ORDER BY CODIGO LIMIT 1 OFFSET " + std::to_string(3 + i));
        // With too few customers the remaining invoices are left out; those already written stay.
        if (cuenta.empty()) return;
        const std::string nombre = consultaTexto(db, "SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '" + cuenta + "'");
        const std::string vendedor = consultaTexto(db, "SELECT IdVendedor FROM MA_CUENTASADIC WHERE CODIGO = '" + cuenta + "'");
        const Deuda &d = deudas[i];
        const int64_t dia = hasta + d.vence - 30;   // thirty days to pay
        const FechaCivil f = civilDesdeDias(dia);
        // Numbering restarts per year, month and register, and is read again for each invoice
        // because two can fall in the same month.
        const int64_t asiento =
            consultaEntero(db, "SELECT IFNULL(MAX([NUMERO ASIENTO]), 0) + 1 FROM MV_ASIENTOS WHERE PERIODO = " +
                                   std::to_string(f.anio) + " AND Mes_Operativo = " + std::to_string(f.mes) +
                                   " AND Tipo_Reg = 'VE'");
        const std::string numero = ceros(i + 1, 8);
        const std::string detalle = "Factura B " + std::string(kSucursalDemoDeuda) + "-" + numero;
        // Integer division drops any fraction and VAT takes the rest, so both credits add up to
        // the debit: 2420000 gives 2000000 net and 420000 VAT.
        const int64_t neto = d.centavos * 100 / 121;
        const std::string fecha = fechaIso(dia);
        struct Linea {
            std::string cuenta;
            bool debe;
            int64_t importe;
            bool cliente;
        };
        const std::vector<Linea> lineas = {{cuenta, true, d.centavos, true},
                                           {cta::kVentas, false, neto, false},
                                           {cta::kIvaDebito, false, d.centavos - neto, false}};
        int secuencia = 0;
        for (const Linea &l : lineas) {
            asi.t("FC").t(kSucursalDemoDeuda).t(numero).t("B").i(++secuencia).t(l.cuenta).t(fecha).t(fecha);
            // Only the customer's line carries the due date; the others still fill the column,
            // with null, to keep later values in place.
            if (l.cliente) asi.t(fechaIso(hasta + d.vence));
            else asi.n();
            asi.t(detalle).m(l.importe).t(l.debe ? "D" : "H").t(cod4(1)).d(1).t("VE").i(f.mes).i(asiento).i(f.anio)
                .t(cod4(1)).tn(l.cliente ? vendedor : std::string()).b(false).b(false).b(false).t(cuenta).t(nombre)
                .m(d.centavos).b(false);
            // The VAT book amounts go once per invoice, on the customer's line; both branches must
            // fill four columns.
            if (l.cliente) asi.t("Ventas").m(neto).m(d.centavos - neto).m(d.centavos);
            else asi.n().n().n().n();
            asi.t(fechaIso(dia, 11 * 3600)).t("ADMIN").fin();
        }
    }
}

} // namespace teska::demo
