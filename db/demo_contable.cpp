/*
 * Completes the accounting side of a demo database: fiscal years and operative dates, summary
 * entries, manual journal entries, and extra accounts and fixed assets. Everything is placed
 * relative to what is already stored: the first and last fiscal year, the date of the last sales
 * voucher and the highest entry number and asset code. Those fiscal years are read before any are
 * added, since the new ones would move the first. The manual entries are described as plain
 * structures and then written one row per line.
 */
#include "demo_contable.h"

#include "calendario.h"
#include "generador.h"
#include "plan_cuentas.h"

#include <string>
#include <vector>

namespace teska::demo {

namespace {

// Day first, as in 31/12/2024, for the operative dates in the settings; the table dates use the
// year-first form of fechaIso.
std::string diaMesAnio(int d, int m, int a) { return ceros(d, 2) + "/" + ceros(m, 2) + "/" + std::to_string(a); }

// The amount has no sign of its own: the side tells debit from credit, and a memo line carries 0.
struct LineaManual {
    const char *cuenta;
    const char *lado;   // "D", "H", or "" for a memo line
    int64_t centavos;
    const char *detalle;
};

// The debit lines must add up to the credit lines, as nothing below checks it. The flag marks an
// adjustment and also decides whether the year of the adjustment is stored.
struct AsientoManual {
    const char *concepto;
    bool ajuste;
    std::vector<LineaManual> lineas;
};

} // namespace

void datosContable(sqlite3 *db, Avisos &avisos)
{
    // A first year of 0 is taken as no fiscal years, and then nothing at all is written.
    const int primero = int(consultaEntero(db, "SELECT MIN(PERIODO) FROM MV_EJERCICIOS"));
    const int actual = int(consultaEntero(db, "SELECT MAX(PERIODO) FROM MV_EJERCICIOS"));
    const std::string ultimoDia = consultaTexto(db, "SELECT substr(MAX(FECHA), 1, 10) FROM V_MV_CPTE");
    if (primero == 0 || ultimoDia.empty()) return;

    // Fiscal years: the one before the current is closed; two earlier ones,
    // the older cancelled (its second closing flag set) and the next left
    // open although the one before it is not closed.
    ejecuta(db, "UPDATE MV_EJERCICIOS SET Cerrado = 1 WHERE PERIODO = " + std::to_string(actual - 1));
    {
        Insercion q(db, "MV_EJERCICIOS",
                    {"PERIODO", "DESCRIPCION", "Fecha DESDE", "Fecha Hasta", "Cerrado", "Cancelacion", "Cierre"}, avisos);
        // With 2023 as the first stored year these are 2021, cancelled, and 2022, open.
        for (int a : {primero - 2, primero - 1}) {
            // Sets Cancelacion and Cierre together, while Cerrado stays false for both years, so
            // that column alone does not show that the older one is finished.
            const bool cancelado = a == primero - 2;
            q.i(a).t("Ejercicio " + std::to_string(a)).t(fechaIso(diasDesdeCivil(a, 1, 1)))
                .t(fechaIso(diasDesdeCivil(a, 12, 31))).b(false).b(cancelado).b(cancelado).fin();
        }
    }

    // Operative dates: the current fiscal year.
    {
        Insercion c(db, "TA_CONFIGURACION", {"GRUPO", "CLAVE", "VALOR", "VALORAUX", "PoliticaNegocio"}, avisos);
        c.t("DATOS").t("FECHAOPERDESDE").t(diaMesAnio(1, 1, actual)).n().b(false).fin();
        c.t("DATOS").t("FECHAOPERHASTA").t(diaMesAnio(31, 12, actual)).n().b(false).fin();
    }

    // Summary entries of the sales sub-journal: the first half of January
    // reversed, February standing.
    {
        Insercion q(db, "MV_CONTROL_AS_RES", {"SUBDIARIO", "PERIODO", "ID", "FECHA_DESDE", "FECHA_HASTA", "ANULADO"},
                    avisos);
        // The numbers run within each sub-journal: VE has 1 and 2, and CO starts again at 1.
        q.t("VE").i(actual).i(1).t(fechaIso(diasDesdeCivil(actual, 1, 1))).t(fechaIso(diasDesdeCivil(actual, 1, 15)))
            .b(true).fin();
        // The day before 1 March gives the end of February, 28 or 29, without a leap year test.
        q.t("VE").i(actual).i(2).t(fechaIso(diasDesdeCivil(actual, 2, 1)))
            .t(fechaIso(diasDesdeCivil(actual, 3, 1) - 1)).b(false).fin();
        q.t("CO").i(actual).i(1).t(fechaIso(diasDesdeCivil(actual, 1, 1))).t(fechaIso(diasDesdeCivil(actual, 1, 31)))
            .b(false).fin();
    }

    // Manual entries of the general journal, on the 10th of the month before
    // the last voucher's, numbered after that month's entries of the register.
    {
        // Going back from the first of the month avoids days that the earlier month lacks. A last
        // voucher on 2024-12-31 gives 2024-12-01, then 2024-11-01, and so the 10th of November.
        // From January it reaches December of the year before, so period and month are both taken
        // from the result.
        const int64_t ultimo = diasDesdeCivil(std::stoi(ultimoDia.substr(0, 4)), std::stoi(ultimoDia.substr(5, 2)), 1);
        const FechaCivil f = civilDesdeDias(sumaMeses(ultimo, -1));
        const int64_t dia = diasDesdeCivil(f.anio, f.mes, 10);
        const std::string fecha = fechaIso(dia), grabado = fechaIso(dia, 18 * 3600);
        int64_t numero = consultaEntero(db, "SELECT MAX([NUMERO ASIENTO]) FROM MV_ASIENTOS WHERE PERIODO = "
                                                + std::to_string(f.anio) + " AND Mes_Operativo = "
                                                + std::to_string(f.mes) + " AND Tipo_Reg = 'DG'");
        // Each entry balances: in the first, 120000 + 350000 + 98700 is the 568700 paid in cash,
        // the tax being 21% of the other two. The last ends in a memo line on an account it
        // already uses, so an account can occur twice in one entry.
        const std::vector<AsientoManual> asientos = {
            {"Gastos de oficina del mes", false,
             {{cta::kGastosGenerales, "D", 120000, "Libreria y limpieza"},
              {"521010005", "D", 350000, "Alquiler de oficina"},
              {cta::kIvaCredito, "D", 98700, "IVA credito fiscal"},
              {cta::kCajaPesos, "H", 568700, "Pago en efectivo"}}},
            {"Cobro de servicios de asesoramiento", false,
             {{cta::kBancoNacion, "D", 121000, "Deposito recibido"},
              {cta::kVentasServicios, "H", 100000, "Servicios de asesoramiento"},
              {cta::kIvaDebito, "H", 21000, "IVA debito fiscal"}}},
            {"Ajuste por inflacion de bienes de uso", true,
             {{"121010001", "D", 50000, "Ajuste Rodados"},
              {"121010002", "D", 30000, "Ajuste Muebles y Utiles"},
              {"312010001", "H", 60000, "Resultado por exposicion"},
              {"521010003", "H", 20000, "Diferencia de cambio"}}},
            {"Reclasificacion de anticipos", false,
             {{"113010005", "D", 45000, "Anticipo a proveedor"},
              {cta::kBancoGalicia, "H", 45000, "Transferencia"},
              {"113010005", "", 0, "Nota: ver legajo del proveedor"}}},
        };
        Insercion q(db, "MV_ASIENTOS",
                    {"TC", "SUCURSAL", "NUMERO", "LETRA", "SECUENCIA", "CUENTA", "FECHA", "FECHASUBDIARIO", "DETALLE",
                     "IMPORTE", "DEBE-HABER", "MONEDA", "COTIZACION", "Tipo_Reg", "Mes_Operativo", "NUMERO ASIENTO",
                     "PERIODO", "UNEGOCIO", "ESRESUMEN", "ES_SALDO_APERTURA", "EsCierre", "EsAjuste", "Ajuste_Hasta",
                     "CABCUENTA", "CABNOMBRE", "CABIMPORTE", "conciliado", "Estado", "FechaHora_Grabacion",
                     "USUARIO_LOGEADO"},
                    avisos);
        // Raised before use, so the vouchers go from 00000901 to 00000904, apart from the entry
        // numbers.
        int voucher = 900;
        for (const AsientoManual &a : asientos) {
            ++numero;
            ++voucher;
            int64_t total = 0;
            // The total has to be known before the first row is written, because every row repeats
            // it in CABIMPORTE. Debits alone are added, as the credits match them.
            for (const LineaManual &l : a.lineas)
                if (std::string(l.lado) == "D") total += l.centavos;
            int secuencia = 0;
            for (const LineaManual &l : a.lineas) {
                q.t("AS").t("0001").t(ceros(voucher, 8)).t("X").i(++secuencia).t(l.cuenta).t(fecha).t(fecha)
                    .t(l.detalle).m(l.centavos).t(l.lado).t(cod4(1)).d(1).t("DG").i(f.mes).i(numero).i(f.anio)
                    .t(cod4(1)).b(false).b(false).b(false).b(a.ajuste);
                // Null on an entry that is not an adjustment; skipping the column would shift the
                // values after it.
                if (a.ajuste) q.i(f.anio);
                else q.n();
                q.t("").t(a.concepto).m(total).b(false).i(0).t(grabado).t("ADMIN").fin();
            }
        }
    }

    // Accounts: one blocked and one deleted, with additional data like the
    // bank's.
    {
        Insercion q(db, "MA_CUENTAS", {"CODIGO", "CodigoOpcional", "DESCRIPCION", "TIPOVISTA", "Dada_De_Baja",
                                       "MEDIODEPAGO", "TITULO", "CAJAYBANCO", "BLOQUEO", "BIENES", "Ajuste"},
                    avisos);
        // The blocked account has BLOQUEO set, while the next one has only Dada_De_Baja set.
        q.t("521010007").n().t("Gastos de Representacion").t("").b(false).t("").b(false).b(false).b(true).b(false)
            .b(false).fin();
        q.t("521010008").n().t("Publicidad y Propaganda").t("").b(true).t("").b(false).b(false).b(false).b(false)
            .b(false).fin();
        Insercion ad(db, "MA_CUENTASADIC", {"CODIGO", "Mail", "contacto", "TELEFONO"}, avisos);
        ad.t("521010007").t("representacion@teska.com.ar").t("Gerencia Comercial").t("011 4902-5501").fin();
        ad.t("521010008").t("agencia@creativos.com.ar").t("Agencia Creativos").t("011 4776-1200").fin();
        // The bank's account may already have its additional data, so it is added only when there
        // is none, to avoid a second row.
        if (consultaEntero(db, std::string("SELECT COUNT(*) FROM MA_CUENTASADIC WHERE CODIGO = '") + cta::kBancoNacion
                                   + "'") == 0)
            ad.t(cta::kBancoNacion).t("empresas@bna.com.ar").t("Oficial de cuenta").t("011 4347-6000").fin();
    }

    // Fixed assets: one whose events reach 7, one without events.
    {
        // Starts at 1 in an empty table. Read once before inserting: with 12 as the highest code,
        // the two assets become 13 and 14.
        const int64_t siguiente = consultaEntero(db, "SELECT IFNULL(MAX(CODIGO), 0) + 1 FROM MA_BIENES");
        Insercion b(db, "MA_BIENES", {"CODIGO", "DESCRIPCION"}, avisos);
        Insercion nv(db, "MA_BIENES_NOVEDADES", {"CODIGO", "ID"}, avisos);
        b.i(siguiente).t("Autoelevador Toyota 2.5 t").fin();
        // Only the first asset gets events, numbered 1 to 7 without gaps.
        for (int id = 1; id <= 7; ++id)
            nv.i(siguiente).i(id).fin();
        b.i(siguiente + 1).t("Grupo Electrogeno 30 kVA").fin();
    }
}

} // namespace teska::demo
