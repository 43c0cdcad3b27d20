/*
 * Writes customer and supplier vouchers whose headers, accounting entries and applications agree
 * with one another. The entry function takes a reference day from the sales vouchers already
 * stored, adds accounts and settings, then drives a single writer object through the customer's
 * side and the supplier's side. For a voucher, the header goes first through venta or compra,
 * which settles its date and keeps it in a map; asiento then reads that date for the entry lines,
 * and aplica links the voucher to what it settles. Amounts are literals, so changing one means
 * changing the header, the entry lines and the applications together.
 */
#include "demo_recibos_impresion.h"

#include "plan_cuentas.h"

#include <map>
#include <string>
#include <vector>

namespace teska::demo {

namespace {

// A std::string rather than a pointer, so that number and letter can be appended to it directly.
// The date lookup in fecha compares it with the first four characters of a voucher's id.
const std::string kSucDemoRecibosImpresion = "0092";
// Codes of this kind are stored in four characters, filled with blanks on the left.
const char *const kUnidadDemoRecibosImpresion = "   1";

// Gives 4 + 8 + 1 = 13 characters, as in 009200000004A. The number must come with its eight
// digits, because fecha finds the letter at position 13.
std::string idDemoRecibosImpresion(const char *numero, char letra) { return kSucDemoRecibosImpresion + numero + letra; }

// One line of an accounting entry, with what the means of payment carry.
struct LineaDemoRecibosImpresion {
    // The text fields are plain pointers to literals; the struct keeps no copy, so whatever they
    // point to must outlive the call to asiento.
    const char *cuenta;
    // True writes the line as "D", false as "H". The amounts here are positive and the side is
    // told by this flag alone.
    bool debe;
    // In the voucher's own currency even when the line names another one, so that the lines of an
    // entry can be added up.
    int64_t importe;
    const char *detalle;
    // From here on the fields have defaults, so an ordinary line needs just its account, side,
    // amount and detail.
    const char *moneda = "   1";
    double cotizacion = 1;
    // A null pointer means the means of payment has no such datum, and the column receives NULL.
    const char *nroBancario = nullptr;
    const char *banco = nullptr;
    // Days from the voucher's date to the due date; 0 makes the line due on the voucher's date.
    int diasVence = 0;
    const char *observacion = nullptr;
    bool propio = false;
    const char *cupon = nullptr;
    const char *socio = nullptr;
    int cuotas = 0;
};

// A voucher header of either side.
struct CabeceraDemoRecibosImpresion {
    const char *tc;
    const char *numero;
    char letra;
    const char *cuenta;
    int64_t importe;
    // Counted back from the reference day, so a larger number is an earlier date. It is a request:
    // fecha may move the voucher later to keep numbers in date order.
    int diasAntes;
    const char *comentario = "";
    // Positional initialisers follow this order, with the discount last, whereas the sales header
    // table takes the discount before the retentions. venta does the reordering; compra writes
    // none of these five.
    int64_t retIva = 0, retGan = 0, retIbr = 0, retSuss = 0, descuento = 0;
};

// Holds one open insertion per table for the whole run and borrows the connection without closing
// it. Call venta or compra before asiento for the same voucher, since the entry takes its date
// from what they recorded.
class EscritorDemoRecibosImpresion {
public:
    // The column lists fix the order in which the methods below must supply values. Adding or
    // moving a column here requires the same change in the chained calls, which match by position.
    EscritorDemoRecibosImpresion(sqlite3 *db, Avisos &avisos, std::string dia)
        : db_(db), dia_(std::move(dia)),
          ventas_(db, "V_MV_CPTE",
                  {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "FECHA", "CUENTA", "NOMBRE", "COMENTARIOS", "UNEGOCIO",
                   "ANULADA", "IMPORTE", "MONEDA", "COTIZACION", "IMPDESCUENTO1", "RETIVA_IMPORTE", "RETGAN_IMPORTE",
                   "RETIBR_IMPORTE", "RETSUSS_IMPORTE", "USUARIO", "FechaHora_Grabacion", "DOMICILIO", "LOCALIDAD",
                   "CODIGOPOSTAL", "CondicionIva", "documentotipo", "DOCUMENTONUMERO"},
                  avisos),
          compras_(db, "C_MV_CPTE",
                   {"TC", "IDCOMPROBANTE", "CUENTA", "SUCURSAL", "NUMERO", "LETRA", "FECHA", "NOMBRE", "COMENTARIOS",
                    "UNEGOCIO", "ANULADA", "IMPORTE", "MONEDA", "COTIZACION", "USUARIO", "IMPORTE_S_IVA", "AlicIva",
                    "ImporteIva"},
                   avisos),
          asientos_(db, "MV_ASIENTOS",
                    {"TC", "SUCURSAL", "NUMERO", "LETRA", "SECUENCIA", "CUENTA", "FECHA", "FECHASUBDIARIO",
                     "VENCIMIENTO", "DETALLE", "IMPORTE", "DEBE-HABER", "MONEDA", "COTIZACION",
                     "NroComprobanteBancario", "IdBanco", "TJ_Cuotas", "TJ_NroCupon", "TJ_NroSocio",
                     "tj_observaciones", "ChPropio", "Tipo_Reg", "Mes_Operativo", "NUMERO ASIENTO", "PERIODO",
                     "UNEGOCIO", "ESRESUMEN", "ES_SALDO_APERTURA", "EsCierre", "CABCUENTA", "CABNOMBRE", "CABIMPORTE",
                     "conciliado", "FechaHora_Grabacion", "USUARIO_LOGEADO"},
                    avisos),
          aplicacion_(db, "MV_APLICACION",
                      {"TC", "SUCURSAL", "NUMERO", "LETRA", "IDCOMPROBANTE", "TCO_ORIGEN", "SUCURSAL_ORIGEN",
                       "NUMERO_ORIGEN", "LETRA_ORIGEN", "IDCOMPROBANTE_ORIGEN", "IMPORTE", "TC_PRINT",
                       "IDCOMPROBANTE_PRINT", "CUENTA"},
                      avisos),
          centros_(db, "MV_ASIENTOSCCOSTO", {"MES_OPERATIVO", "TIPO_REG", "PERIODO", "NUMERO ASIENTO"}, avisos)
    {
    }

    std::string dia(int desplazamiento) const { return mueve(dia_, desplazamiento); }
    std::string nombre(const std::string &cuenta) const
    {
        // Read from the table at each call, so the header and the entry carry the description the
        // account has at that moment.
        return consultaTexto(db_, "SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '" + cuenta + "'");
    }

    // Also used for payment orders, which is why the address block below has a supplier's branch.
    void venta(const CabeceraDemoRecibosImpresion &c)
    {
        // Settled before the row is begun, and recorded for asiento at the same time.
        const std::string f = fecha("V_MV_CPTE", c);
        ventas_.t(c.tc).t(idDemoRecibosImpresion(c.numero, c.letra)).i(0).t(f).t(c.cuenta).t(nombre(c.cuenta))
            .t(c.comentario).t(kUnidadDemoRecibosImpresion).b(false).m(c.importe).t("   1").d(1).m(c.descuento).m(c.retIva).m(c.retGan)
            .m(c.retIbr).m(c.retSuss).t("ADMIN").t(f.substr(0, 10) + " 10:30:00");
        // The account's address, VAT condition and tax id, as its vouchers carry them.
        const bool cliente = std::string(c.cuenta) == kClienteRecibos;
        // Completes the row begun above: these six values fill the last columns of the list, and
        // nothing else may be added to ventas_ in between.
        ventas_.t(cliente ? "San Martin 455" : "Av. Belgrano 2150").t(cliente ? "Tucuman" : "Ciudad Autonoma de Buenos Aires")
            .t(cliente ? "T4000" : "C1094AAS").t("   1").t("  80").t(cliente ? "30-70990011-4" : "30-71555666-9").fin();
    }
    // Receives supplier invoices and credit notes with letter A, and the payment with letter X.
    void compra(const CabeceraDemoRecibosImpresion &c)
    {
        compras_.t(c.tc).t(idDemoRecibosImpresion(c.numero, c.letra)).t(c.cuenta).t(kSucDemoRecibosImpresion).t(c.numero).t(std::string(1, c.letra))
            .t(fecha("C_MV_CPTE", c)).t(nombre(c.cuenta)).t(c.comentario).t(kUnidadDemoRecibosImpresion).b(false).m(c.importe).t("   1")
            .d(1).t("OPERADOR");
        // A supplier's invoice or note of letter A carries its VAT at 21%:
        // its net and VAT make its total.
        const int64_t neto = c.letra == 'A' ? (c.importe * 100 + 60) / 121 : c.importe;
        // The net is recovered from the total, with the 60 added to round to the nearest unit:
        // 4840000 gives 484000060 / 121 = 4000000, leaving 840000 of VAT. Taking the VAT as the
        // difference makes both parts add up to the total whatever the rounding. Other letters
        // have net equal to total, rate 0 and VAT 0.
        compras_.m(neto).d(c.letra == 'A' ? 21.0 : 0.0).m(c.importe - neto).fin();
    }

    // The voucher's entry under the register; the sub-journal date is
    // `diasSubdiario` after the voucher's.
    void asiento(const CabeceraDemoRecibosImpresion &c, const char *registro, const std::vector<LineaDemoRecibosImpresion> &lineas, int diasSubdiario = 0)
    {
        // The key is the type followed by the full id, as fecha stores it. A voucher whose header
        // was not written first falls back to its requested date, without the adjustment for
        // number order.
        const auto dado = fechas_.find(c.tc + idDemoRecibosImpresion(c.numero, c.letra));
        const std::string fecha = dado != fechas_.end() ? dado->second : dia(-c.diasAntes);
        // The time is cut off because mueve expects a bare date and appends the time itself.
        const std::string subdiario = mueve(fecha.substr(0, 10), diasSubdiario);
        // The entry's period and month are its date's.
        const int anio = std::stoi(fecha.substr(0, 4)), mes = std::stoi(fecha.substr(5, 2));
        // Numbering runs separately for each year, month and register, and starts at 1 when there
        // is none. It is read once before the lines are written, so that they share one number;
        // reading it inside the loop would give each line its own.
        const int nro = int(consultaEntero(db_, "SELECT COALESCE(MAX([NUMERO ASIENTO]), 0) + 1 FROM MV_ASIENTOS WHERE "
                                                "PERIODO = " + std::to_string(anio) + " AND Mes_Operativo = "
                                                    + std::to_string(mes) + " AND Tipo_Reg = '" + registro + "'"));
        // Payments' entries carry their cost-centre row, as every other one.
        if (std::string(registro) == "PG") centros_.i(mes).t(registro).i(anio).i(nro).fin();
        // Lines are numbered from 1 in the order of the vector, so that order is the one stored.
        int secuencia = 0;
        for (const LineaDemoRecibosImpresion &l : lineas) {
            // One row per line. The voucher's identity, date and header data are repeated on each,
            // while account, side, amount and means of payment come from the line.
            asientos_.t(c.tc).t(kSucDemoRecibosImpresion).t(c.numero).t(std::string(1, c.letra)).i(++secuencia).t(l.cuenta).t(fecha)
                .t(subdiario).t(l.diasVence ? mueve(fecha.substr(0, 10), l.diasVence) : fecha).t(l.detalle)
                .m(l.importe)
                .t(l.debe ? "D" : "H").t(l.moneda).d(l.cotizacion);
            // The calls are split here because a missing text must still fill its column with
            // NULL; leaving it out would shift the values that follow.
            opcional(l.nroBancario);
            opcional(l.banco);
            asientos_.i(l.cuotas);
            opcional(l.cupon);
            opcional(l.socio);
            opcional(l.observacion);
            // The last part repeats the header's account, name and total on each line, beside the
            // line's own account and amount.
            asientos_.b(l.propio).t(registro).i(mes).i(nro).i(anio).t(kUnidadDemoRecibosImpresion).b(false).b(false).b(false)
                .t(c.cuenta).t(nombre(c.cuenta)).m(c.importe).b(false).t(fecha.substr(0, 10) + " 11:00:00")
                .t("ADMIN").fin();
        }
    }

    // An application of `tc` to an origin voucher, printed with the document
    // `tcPrint` `numeroPrint`.
    void aplica(const char *tc, const char *numero, char letra, const char *tcOrigen, const char *numeroOrigen,
                char letraOrigen, int64_t importe, const char *tcPrint, const char *numeroPrint, char letraPrint,
                const char *cuenta)
    {
        // Three vouchers meet in a row: the one applied, the one it settles and the one it is
        // printed with. Usually the first and third are the same; for a credit note used within a
        // receipt they differ. All three are taken to be on the demo branch.
        aplicacion_.t(tc).t(kSucDemoRecibosImpresion).t(numero).t(std::string(1, letra)).t(idDemoRecibosImpresion(numero, letra)).t(tcOrigen).t(kSucDemoRecibosImpresion)
            .t(numeroOrigen).t(std::string(1, letraOrigen)).t(idDemoRecibosImpresion(numeroOrigen, letraOrigen)).m(importe).t(tcPrint)
            .t(idDemoRecibosImpresion(numeroPrint, letraPrint)).t(cuenta).fin();
    }

private:
    // Takes a bare date of ten characters; with a time already in it, the zero-day case would end
    // up with two. Negative days go back.
    std::string mueve(const std::string &desde, int dias) const
    {
        if (dias == 0) return desde + " 00:00:00";
        return consultaTexto(db_, "SELECT date('" + desde + "', '" + std::to_string(dias) + " day')") + " 00:00:00";
    }

    // The voucher's date: `diasAntes` before the day, or the last date of
    // the same type, branch and letter when that is later, so that numbers
    // follow dates. Kept for the voucher's entry.
    std::string fecha(const char *tabla, const CabeceraDemoRecibosImpresion &c)
    {
        // Works on texts in year-month-day order with the same time, so comparing them as strings
        // compares the dates. For example, a voucher asked for five days back becomes three days
        // back if the last one of its type and letter is from then.
        std::string f = dia(-c.diasAntes);
        // The account is not part of the condition: numbers of a type and letter form one series
        // whoever the voucher belongs to.
        const std::string ultima =
            consultaTexto(db_, std::string("SELECT ifnull(MAX(FECHA), '') FROM ") + tabla + " WHERE TC = '" + c.tc
                                   + "' AND substr(IDCOMPROBANTE, 1, 4) = '" + kSucDemoRecibosImpresion
                                   + "' AND substr(IDCOMPROBANTE, 13, 1) = '" + std::string(1, c.letra) + "'");
        if (ultima > f) f = ultima.substr(0, 10) + " 00:00:00";
        // Stores the adjusted date, not the requested one, so the header and its entry cannot
        // disagree.
        fechas_[c.tc + idDemoRecibosImpresion(c.numero, c.letra)] = f;
        return f;
    }

    void opcional(const char *texto)
    {
        if (texto) asientos_.t(texto);
        else asientos_.n();
    }

    sqlite3 *db_;
    std::string dia_;
    Insercion ventas_, compras_, asientos_, aplicacion_, centros_;
    // Filled by fecha and read by asiento; it lives as long as the writer.
    std::map<std::string, std::string> fechas_;
};

} // namespace

void datosRecibosImpresion(sqlite3 *db, Avisos &avisos)
{
    // The reference day lies two days before the latest sales voucher. Branch 0093 is left out, so
    // its vouchers do not shift the dates written here.
    const std::string hoy = consultaTexto(db, "SELECT date(MAX(FECHA), '-2 day') FROM V_MV_CPTE WHERE "
                                              "substr(IDCOMPROBANTE, 1, 4) <> '0093'");
    // Without a reference day nothing is written, not even the accounts and settings below.
    if (hoy.empty()) return;
    using namespace cta;
    const char *const c = kClienteRecibos;
    const char *const p = kProveedorRecibos;

    // The accounts: own cheques drawn on a bank account, SUSS retained.
    {
        // The first account is flagged as cash and bank with "CH" as its means of payment; the
        // second is a retention, marked "RO", and not a cash or bank account.
        Insercion q(db, "MA_CUENTAS", {"CODIGO", "CodigoOpcional", "DESCRIPCION", "TIPOVISTA", "Dada_De_Baja",
                                       "MEDIODEPAGO", "TITULO", "CAJAYBANCO", "BLOQUEO", "BIENES", "Ajuste"},
                    avisos);
        q.t(kBancoCheques).t("BSCH").t("Banco Santander Cheques Propios").t("BC").b(false).t("CH").b(false).b(true)
            .b(false).b(false).b(false).fin();
        q.t(kRetSussADepositar).t("RSUS").t("Retenciones SUSS a Depositar").t("").b(false).t("RO").b(false).b(false)
            .b(false).b(false).b(false).fin();
    }
    {
        Insercion q(db, "TA_CONFIGURACION", {"GRUPO", "CLAVE", "VALOR", "VALORAUX", "PoliticaNegocio"}, avisos);
        // The last key ends in the code of the SUSS retention account, kRetSussADepositar, so the
        // two have to change together.
        const std::pair<const char *, const char *> valores[] = {
            {"COBRANZASITEMS", "12"},
            {"COBRANZASCOPIASPORPAGINA", "2"},
            {"INCLUIRCUITLIBRADOR", "SI"},
            {"CTA_RET_OTRA_212010005", "SU"},
        };
        for (const auto &[clave, valor] : valores) q.t("DATOS").t(clave).t(valor).n().b(false).fin();
    }

    EscritorDemoRecibosImpresion e(db, avisos, hoy);

    // ---- the customer's vouchers -------------------------------------------
    const auto factura = [&](const char *tc, const char *numero, char letra, int64_t neto, int dias) {
        // Integer division drops any remainder; the nets used below are multiples of 100, so the
        // VAT is exact, as 4000000 gives 840000.
        const int64_t iva = neto * 21 / 100;
        const CabeceraDemoRecibosImpresion cab{tc, numero, letra, c, neto + iva, dias};
        // The header comes before the early return, so that the pro-forma invoice exists for the
        // pro-forma receipt to apply to.
        e.venta(cab);
        // A pro-forma invoice posts nothing.
        if (std::string(tc) == "FP") return;
        // A credit note posts the same three lines with the sides swapped. An invoice of net
        // 4000000 debits the customer 4840000 and credits sales 4000000 and VAT 840000.
        const bool credito = std::string(tc) == "NC";
        e.asiento(cab, "VE",
                  {{c, !credito, neto + iva, "Cuenta del cliente"},
                   {kVentas, credito, neto, "Ventas"},
                   {kIvaDebito, credito, iva, "IVA Debito Fiscal"}});
    };
    // Dated after the detail pages' invoices of the branch.
    factura("FC", "00000004", 'A', 4000000, 5);
    factura("FC", "00000005", 'A', 2500000, 5);
    factura("FC", "00000006", 'A', 2000000, 4);
    factura("FC", "00000007", 'A', 1000000, 4);
    factura("ND", "00000001", 'A', 500000, 4);
    factura("NC", "00000001", 'A', 200000, 2);
    factura("FC", "00000008", 'A', 800000, 3);
    factura("FP", "00000001", 'X', 1500000, 3);

    // A receipt paired by its applied vouchers: two paid whole and one in
    // part with the customer's credit note, in cash with change given back.
    {
        // The total is what the receipt itself applies: 4840000 + 3025000 + 1000000 = 8865000. The
        // credit note's 242000 is not part of it.
        const CabeceraDemoRecibosImpresion cb{"CB", "00000002", 'X', c, 8865000, 1, "Cobranza facturas 4, 5 y 6"};
        e.venta(cb);
        // The change is a separate line on the credit side of cash, so 8885000 received less 20000
        // returned balances the 8865000 credited to the customer.
        e.asiento(cb, "CB",
                  {{c, false, 8865000, "Cobranza facturas 4, 5 y 6"},
                   {kCajaPesos, true, 8885000, "Efectivo"},
                   {kCajaPesos, false, 20000, "Vuelto"}});
        e.aplica("CB", "00000002", 'X', "FC", "00000004", 'A', 4840000, "CB", "00000002", 'X', c);
        e.aplica("CB", "00000002", 'X', "FC", "00000005", 'A', 3025000, "CB", "00000002", 'X', c);
        e.aplica("CB", "00000002", 'X', "FC", "00000006", 'A', 1000000, "CB", "00000002", 'X', c);
        // The credit note is the voucher applied, but it names the receipt as its printing
        // document. Invoice 6, of 2420000, keeps 2420000 - 1000000 - 242000 = 1178000 pending.
        e.aplica("NC", "00000001", 'A', "FC", "00000006", 'A', 242000, "CB", "00000002", 'X', c);
    }
    // A receipt paired by its entry lines, with every means a customer pays
    // with; its retentions and discount are in its header as well.
    {
        // The trailing values are VAT, income, gross-income and SUSS retentions and then the
        // discount; they must equal the matching entry lines below. The total is gross, before
        // taking them off.
        const CabeceraDemoRecibosImpresion cb{"CB", "00000003", 'X', c, 1815000, 0, "Cobranza factura 7 y nota de debito 1",
                          30000, 50000, 60000, 0, 49750};
        e.venta(cb);
        // The amount is already converted: 500 at a rate of 1050.5 is 525250, in the same unit as
        // the other lines.
        LineaDemoRecibosImpresion dolares{kCajaDolares, true, 525250, "Dolares billete", "   2", 1050.5};
        LineaDemoRecibosImpresion cheque{kValoresADepositar, true, 400000, "Cheque de tercero"};
        cheque.nroBancario = "ch-00451122";
        cheque.banco = "  11";
        cheque.diasVence = 30;
        cheque.observacion = " 30-70844512-1 ";
        LineaDemoRecibosImpresion tarjeta{kTarjetasCredito, true, 250000, "Tarjeta en cuotas"};
        tarjeta.cupon = "cup-7781";
        tarjeta.socio = "4509-0011";
        tarjeta.cuotas = 3;
        // The nine debit lines add up to the 1815000 credited to the customer, which is also the
        // sum of the two applications, 1210000 + 605000.
        e.asiento(cb, "CB",
                  {{c, false, 1815000, "Cobranza factura 7 y nota de debito 1"},
                   {kCajaPesos, true, 300000, "Efectivo"},
                   dolares,
                   cheque,
                   tarjeta,
                   {kTarjetasDebito, true, 150000, "Tarjeta de debito"},
                   {kRetIvaSufrida, true, 30000, "Retencion IVA"},
                   {kRetGanSufrida, true, 50000, "Retencion ganancias"},
                   {kRetIbSufrida, true, 60000, "Retencion ingresos brutos"},
                   {kDescuentosOtorgados, true, 49750, "Descuento por pronto pago"}});
        e.aplica("CB", "00000003", 'X', "FC", "00000007", 'A', 1210000, "CB", "00000003", 'X', c);
        e.aplica("CB", "00000003", 'X', "ND", "00000001", 'A', 605000, "CB", "00000003", 'X', c);
    }
    // Collected for a third party, in cash.
    {
        const CabeceraDemoRecibosImpresion cb{"CBCT", "00000001", 'X', c, 968000, 1, "Cobranza por cuenta de terceros"};
        e.venta(cb);
        e.asiento(cb, "CB",
                  {{c, false, 968000, "Cobranza por cuenta de terceros"},
                   {kCajaPesos, true, 968000, "Efectivo"}});
        e.aplica("CBCT", "00000001", 'X', "FC", "00000008", 'A', 968000, "CBCT", "00000001", 'X', c);
    }
    // A pro-forma receipt without entry lines: its retentions and discount
    // are the header's.
    {
        // Here the header total is net of retentions and discount: 1500000 - 15000 - 20000 - 25000
        // - 11000 - 40000 = 1389000, while the application carries the full 1500000. With no
        // entry, these figures exist nowhere else.
        const CabeceraDemoRecibosImpresion cb{"CBFP", "00000001", 'X', c, 1389000, 0, "Recibo proforma", 15000, 20000, 25000, 11000,
                          40000};
        e.venta(cb);
        e.aplica("CBFP", "00000001", 'X', "FP", "00000001", 'X', 1500000, "CBFP", "00000001", 'X', c);
    }

    // ---- the supplier's vouchers -------------------------------------------
    const auto compra = [&](const char *tc, const char *numero, int64_t neto, int dias) {
        // The same rule as for sales, so the net that the header derives from the total comes back
        // to this one.
        const int64_t iva = neto * 21 / 100;
        const CabeceraDemoRecibosImpresion cab{tc, numero, 'A', p, neto + iva, dias};
        e.compra(cab);
        // An invoice debits goods and VAT and credits the supplier; a credit note swaps the sides.
        const bool credito = std::string(tc) == "NCC";
        // The purchase sub-journal takes them two days later.
        e.asiento(cab, "CO",
                  {{kMercaderias, !credito, neto, "Mercaderias"},
                   {kIvaCredito, !credito, iva, "IVA Credito Fiscal"},
                   {p, credito, neto + iva, "Cuenta del proveedor"}},
                  2);
    };
    compra("FCC", "00000003", 4000000, 6);
    compra("FCC", "00000004", 2500000, 5);
    compra("NCC", "00000001", 300000, 2);
    compra("FCC", "00000005", 1000000, 4);
    compra("FCC", "00000006", 500000, 4);
    compra("FCC", "00000007", 200000, 3);

    // A payment order paying more than it applies, with a bank transfer, an
    // own cheque, other retentions (one SUSS) and the supplier's credit note
    // applied in the same operation. Payment orders are kept with the
    // sales-side vouchers.
    {
        // The header's retentions repeat the entry's: 150000, 250000 and 202000, with none for
        // gross income.
        const CabeceraDemoRecibosImpresion opg{"OPG", "00000002", 'X', p, 8102000, 0, "Pago facturas 3 y 4 con anticipo",
                                               150000, 250000, 0, 202000};
        e.venta(opg);
        LineaDemoRecibosImpresion transferencia{kBancoNacion, false, 3000000, "Transferencia bancaria"};
        transferencia.nroBancario = "trf-0099812";
        transferencia.banco = "  11";
        // Drawn on the own-cheque account rather than the transfer's bank account, and due 45 days
        // after the order's date.
        LineaDemoRecibosImpresion cheque{kBancoCheques, false, 4500000, "Cheque propio diferido"};
        cheque.nroBancario = "00778812";
        cheque.banco = "  72";
        cheque.diasVence = 45;
        cheque.observacion = "30-71234567-8";
        cheque.propio = true;
        // The credits, 3000000 + 4500000 + 250000 + 150000 + 202000, make the 8102000 debited to
        // the supplier.
        e.asiento(opg, "PG",
                  {{p, true, 8102000, "Pago facturas 3 y 4 con anticipo"},
                   transferencia,
                   cheque,
                   {kRetGanADepositar, false, 250000, "Retencion ganancias"},
                   {kRetIvaADepositar, false, 150000, "Retencion IVA"},
                   {kRetSussADepositar, false, 202000, "Retencion SUSS"}});
        // The order applies 4840000 + 2662000 = 7502000 of its 8102000, which leaves 600000 as the
        // advance. With the credit note's 363000, invoice 4 is settled whole at 3025000.
        e.aplica("OPG", "00000002", 'X', "FCC", "00000003", 'A', 4840000, "OPG", "00000002", 'X', p);
        e.aplica("OPG", "00000002", 'X', "FCC", "00000004", 'A', 2662000, "OPG", "00000002", 'X', p);
        e.aplica("NCC", "00000001", 'A', "FCC", "00000004", 'A', 363000, "OPG", "00000002", 'X', p);
    }
    // A payment paired by its applied vouchers, in cash with a discount.
    {
        // Kept with the purchase headers, which have no discount column, so the discount shows
        // only in its entry: 1890000 in cash plus 25000 make 1915000.
        const CabeceraDemoRecibosImpresion pg{"PG", "00000002", 'X', p, 1915000, 0, "Pago facturas 5 a 7"};
        e.compra(pg);
        e.asiento(pg, "PG",
                  {{p, true, 1915000, "Pago facturas 5 a 7"},
                   {kCajaPesos, false, 1890000, "Efectivo"},
                   {kDescuentosOtorgados, false, 25000, "Descuento obtenido"}});
        e.aplica("PG", "00000002", 'X', "FCC", "00000005", 'A', 1210000, "PG", "00000002", 'X', p);
        e.aplica("PG", "00000002", 'X', "FCC", "00000006", 'A', 605000, "PG", "00000002", 'X', p);
        // A partial application: invoice 7 totals 242000, so 142000 of it stays pending.
        e.aplica("PG", "00000002", 'X', "FCC", "00000007", 'A', 100000, "PG", "00000002", 'X', p);
    }
}

} // namespace teska::demo
