/*
 * Writes a connected set of vouchers around one day: invoices, receipts, payments, a purchase
 * order with its receptions, a budget, an order note and credit-note entries. datosDetalle derives
 * the day from the latest sales-side voucher and calls EscritorDemoDetalle, whose methods each
 * write one kind of row: header, item, entry, application, action or stock movement. The rows are
 * joined by type and id text alone, so the literals in the calls for one voucher must agree.
 * asiento takes its number from the ledger and returns it, so an entry has to be written before
 * the action that cites it.
 */
#include "demo_detalle.h"

#include "plan_cuentas.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace teska::demo {

namespace {

using Monto = std::optional<int64_t>;   // cents; none: Null

// A std::string copy, so that id() can join it with +. The detail texts below spell the branch as
// 0092 by hand and would not follow a change of the constant.
const std::string kSuc = kSucursalDetalle;
const char *const kUnidadDemoDetalle = "   1";
// This account and the supplier below are fixed codes, not looked up; they have to exist in the
// chart for nombre() to find their descriptions.
const char *const kCliente = "112010007";
const char *const kProveedor = "211010003";

// The id under which a voucher is stored and referred to: branch, eight-digit number and letter,
// without separators. It does not include the type, so vouchers of different types can share an
// id.
std::string id(const char *numero, char letra) { return kSuc + numero + letra; }

// Returns the same inserter it was given, so that calls can be nested or chained; an absent amount
// becomes Null and not 0.
Insercion &monto(Insercion &q, const Monto &m) { return m ? q.m(*m) : q.n(); }

// A voucher header of either side.
struct CabeceraDemoDetalle {
    // Filled with designated initialisers, which must keep the order of declaration; members left
    // out take the defaults below.
    const char *tc;
    const char *numero;
    char letra;
    const char *cuenta;
    // Amounts are cents of the voucher's own currency. For the invoices sinIva + iva = importe, as
    // in 10000000 + 2100000; receipts and payments give both parts as 0.
    int64_t importe, sinIva, iva;
    const char *comentario = "";
    const char *moneda = "   1";
    double cotizacion = 1;
    Monto internos = 0;
    // 0 and Null are kept apart: the default stores a zero, while an empty initialiser in the call
    // stores Null.
    Monto retIva = 0, retGan = 0, retIbr = 0;
    Monto descuentos[4] = {0, 0, 0, 0};
    std::optional<double> porcentajes[4] = {0.0, 0.0, 0.0, 0.0};
    // Written by venta only; compra has no column for it, nor for the three withholdings.
    const char *ordenTrabajo = nullptr;
    int diasAntes = 0;   // dated that many days before the others
};

// One line of an accounting entry.
struct LineaDemoDetalle {
    // Filled by position, so a new member belongs at the end, with a default. The amount is
    // positive and debe gives the side.
    const char *cuenta;
    bool debe;
    int64_t importe;
    const char *detalle;
    const char *nroBancario = nullptr;
    const char *banco = nullptr;
    // 0 instalments is stored as it is, while 0 in diasVence means the line falls due on the
    // entry's own date.
    int cuotas = 0;
    int diasVence = 0;
};

// Owns one inserter per table. The methods supply values by position, so the order of each column
// list below is the order in which its method must chain them.
class EscritorDemoDetalle {
public:
    // Expects the day as YYYY-MM-DD: characters 0 to 3 give the year and 5 to 6 the month, so
    // "2026-04-12" yields 2026 and 4.
    EscritorDemoDetalle(sqlite3 *db, Avisos &avisos, std::string dia)
        : db_(db), dia_(std::move(dia)), fecha_(dia_ + " 00:00:00"),
          anio_(std::stoi(dia_.substr(0, 4))), mes_(std::stoi(dia_.substr(5, 2))),
          ventas_(db, "V_MV_CPTE",
                  {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "FECHA", "CUENTA", "NOMBRE", "DOMICILIO", "LOCALIDAD",
                   "CODIGOPOSTAL", "TELEFONO", "COMENTARIOS", "UNEGOCIO", "ANULADA", "IdVendedor", "IDCOND_CPRA_VTA",
                   "IMPORTE", "MONEDA", "COTIZACION", "IMPORTE_S_IVA", "PORCDESCUENTO1", "PORCDESCUENTO2",
                   "PORCDESCUENTO3", "PORCDESCUENTO4", "IMPDESCUENTO1", "IMPDESCUENTO2", "IMPDESCUENTO3",
                   "IMPDESCUENTO4", "ImporteImpuestosInternos", "AlicIva", "AlicIva2", "ImporteIva", "ImporteIva2",
                   "AlicIvaRec", "ImporteIvaRec", "RETIVA_IMPORTE", "RETGAN_IMPORTE", "RETIBR_IMPORTE",
                   "nroordendetrabajo", "USUARIO", "FechaHora_Grabacion"},
                  avisos),
          compras_(db, "C_MV_CPTE",
                   {"TC", "IDCOMPROBANTE", "CUENTA", "SUCURSAL", "NUMERO", "LETRA", "FECHA", "NOMBRE", "DOMICILIO",
                    "LOCALIDAD", "CODIGOPOSTAL", "TELEFONO", "COMENTARIOS", "UNEGOCIO", "ANULADA", "IMPORTE", "MONEDA",
                    "COTIZACION", "IMPORTE_S_IVA", "PORCDESCUENTO1", "PORCDESCUENTO2", "PORCDESCUENTO3",
                    "PORCDESCUENTO4", "IMPDESCUENTO1", "IMPDESCUENTO2", "IMPDESCUENTO3", "IMPDESCUENTO4",
                    "ImporteImpuestosInternos", "AlicIva", "AlicIva2", "ImporteIva", "ImporteIva2", "AlicIvaRec",
                    "ImporteIvaRec", "USUARIO"},
                   avisos),
          insumosVenta_(db, "V_MV_CPTEINSUMOS",
                        {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDARTICULO", "DESCRIPCION", "IDUNIDAD", "CANTIDAD",
                         "IMPORTE", "TOTAL", "AlicIva", "IMPORTE_S_IVA", "IMPORTEDTO"},
                        avisos),
          insumosCompra_(db, "C_MV_CPTEINSUMOS",
                         {"TC", "IDCOMPROBANTE", "CUENTA", "IDARTICULO", "DESCRIPCION", "IDUNIDAD", "CANTIDAD",
                          "IMPORTE", "TOTAL", "AlicIva", "IMPORTE_S_IVA"},
                         avisos),
          asientos_(db, "MV_ASIENTOS",
                    {"TC", "SUCURSAL", "NUMERO", "LETRA", "SECUENCIA", "CUENTA", "FECHA", "FECHASUBDIARIO",
                     "VENCIMIENTO", "DETALLE", "IMPORTE", "DEBE-HABER", "MONEDA", "COTIZACION",
                     "NroComprobanteBancario", "IdBanco", "TJ_Cuotas", "ChPropio", "Tipo_Reg", "Mes_Operativo",
                     "NUMERO ASIENTO", "PERIODO", "UNEGOCIO", "ESRESUMEN", "ES_SALDO_APERTURA", "EsCierre",
                     "CABCUENTA", "CABNOMBRE", "CABIMPORTE", "conciliado", "Estado", "TC_ORIGEN", "CPTE_ORIGEN",
                     "FechaHora_Grabacion", "USUARIO_LOGEADO"},
                    avisos),
          aplicacion_(db, "MV_APLICACION",
                      {"TC", "SUCURSAL", "NUMERO", "LETRA", "IDCOMPROBANTE", "TCO_ORIGEN", "SUCURSAL_ORIGEN",
                       "NUMERO_ORIGEN", "LETRA_ORIGEN", "IDCOMPROBANTE_ORIGEN", "IMPORTE", "TC_PRINT",
                       "IDCOMPROBANTE_PRINT", "CUENTA"},
                      avisos),
          acciones_(db, "V_MV_CPTEACCIONES",
                    {"TC", "IdComprobante", "IdComplemento", "Tipo_accion", "FECHAHORA", "Usuario", "PC", "SYSTEMUSER",
                     "Proceso", "Cuenta", "Tipo_Reg", "Mes_Operativo", "NumeroAsiento"},
                    avisos),
          stock_(db, "V_PRASKO",
                 {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "SECUENCIA", "FECHA", "IDDEPOSITO", "IDARTICULO",
                  "DESCRIPCION", "IDUNIDAD", "CANTIDAD", "CantidadUD", "CUENTAPROVEEDOR", "PRECIOVENTA", "COSTO",
                  "TC_ORIGEN", "IDCOMPROBANTE_ORIGEN", "UNEGOCIO", "ANULADO"},
                 avisos)
    {
    }

    std::string fecha() const { return fecha_; }
    // Puts a clock time on the demo day: 9 and 5 give " 09:05:00" after the date. The buffer of 16
    // holds those nine characters and the terminator.
    std::string hora(int h, int m) const
    {
        char t[16];
        std::snprintf(t, sizeof t, " %02d:%02d:00", h, m);
        return dia_ + t;
    }
    // SQLite does the calendar arithmetic, so month ends come out right: ten days before
    // 2026-03-05 is 2026-02-23. dias must not be negative, since the minus sign is already in the
    // text.
    std::string antes(int dias) const
    {
        if (dias == 0) return fecha_;
        return consultaTexto(db_, "SELECT date('" + dia_ + "', '-" + std::to_string(dias) + " day')") + " 00:00:00";
    }
    // The counterpart of antes for due days, counting forward from the demo day.
    std::string vence(int dias) const
    {
        return consultaTexto(db_, "SELECT date('" + dia_ + "', '+" + std::to_string(dias) + " day')") + " 00:00:00";
    }
    // The dollar's last rate of the day that many days back (of the last
    // day before it that has one), in ten-thousandths.
    int64_t cotizacionDolar(int dias) const
    {
        // The bound is the start of the following day, compared with <, so that rates from any
        // hour of the wanted day count. Among equal times the highest ID wins. A rate of 1415.50
        // comes back as 14155000.
        return consultaEntero(db_, "SELECT CAST(round(MONEDA2 * 10000) AS INTEGER) FROM TA_COTIZACION WHERE FECHA_HORA < "
                                   "date('" + antes(dias) + "', '+1 day') ORDER BY FECHA_HORA DESC, ID DESC LIMIT 1");
    }
    std::string nombre(const std::string &cuenta) const
    {
        return consultaTexto(db_, "SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '" + cuenta + "'");
    }
    std::string articulo(const char *codigo) const
    {
        return consultaTexto(db_, "SELECT DESCRIPCION FROM MA_ARTICULOS WHERE IDARTICULO = '" + std::string(codigo) + "'");
    }

    // Writes a header of the sales-side table, which here also takes receipts, payment orders,
    // budgets and order notes. The name comes from the chart, and the date may lie before the demo
    // day.
    void venta(const CabeceraDemoDetalle &c)
    {
        ventas_.t(c.tc).t(id(c.numero, c.letra)).i(0).t(antes(c.diasAntes)).t(c.cuenta).t(nombre(c.cuenta)).t("Mitre 845")
            .t("San Juan").t("5400").t("0264 421-7788").t(c.comentario).t(kUnidadDemoDetalle).b(false).t("   1").t("   1")
            .m(c.importe).t(c.moneda).d(c.cotizacion).m(c.sinIva);
        // Fills the fifteen columns from PORCDESCUENTO1 to ImporteIvaRec, a block that has the
        // same order in both header tables.
        montos(ventas_, c);
        // The innermost call runs first, which gives the column order: VAT, then income tax, then
        // gross income withholding.
        monto(monto(monto(ventas_, c.retIva), c.retGan), c.retIbr);
        if (c.ordenTrabajo) ventas_.t(c.ordenTrabajo);
        else ventas_.n();
        // The recording time stays on the demo day, even for a voucher dated days earlier.
        ventas_.t("ADMIN").t(hora(9, 30)).fin();
    }
    // The purchase-side header keeps branch, number and letter in columns of their own besides the
    // id. Withholdings and work order set in the struct are not written here.
    void compra(const CabeceraDemoDetalle &c)
    {
        compras_.t(c.tc).t(id(c.numero, c.letra)).t(c.cuenta).t(kSuc).t(c.numero).t(std::string(1, c.letra))
            .t(antes(c.diasAntes)).t(nombre(c.cuenta)).t("Ruta 40 km 3").t("San Juan").t("5400").t("0264 430-1200").t(c.comentario)
            .t(kUnidadDemoDetalle).b(false).m(c.importe).t(c.moneda).d(c.cotizacion).m(c.sinIva);
        montos(compras_, c);
        compras_.t("OPERADOR").fin();
    }
    // precio is the unit price without VAT; the 21 is stored as the rate and not added to the
    // total. Ten units at 1000000 give 10000000, the net amount of the first invoice.
    void lineaVenta(const char *tc, const std::string &cpte, const char *art, double cantidad, int64_t precio)
    {
        // The cast drops any fraction of a cent; with the whole quantities used here the product
        // is exact.
        const auto total = static_cast<int64_t>(cantidad * double(precio));
        insumosVenta_.t(tc).t(cpte).i(0).t(art).t(articulo(art)).t("   1").d(cantidad).m(precio).m(total).d(21)
            .m(precio).m(0).fin();
    }
    // Same calculation as lineaVenta, but the row also names the supplier's account and has no
    // discount column.
    void lineaCompra(const char *tc, const std::string &cpte, const char *cuenta, const char *art, double cantidad,
                     int64_t precio)
    {
        const auto total = static_cast<int64_t>(cantidad * double(precio));
        insumosCompra_.t(tc).t(cpte).t(cuenta).t(art).t(articulo(art)).t("   1").d(cantidad).m(precio).m(total).d(21)
            .m(precio).fin();
    }

    // An entry of the voucher under the register; returns its number.
    int asiento(const char *tc, const char *numero, char letra, const char *registro, const char *cabCuenta,
                int64_t cabImporte, const std::vector<LineaDemoDetalle> &lineas, const char *moneda = "   1",
                double cotizacion = 1)
    {
        // Taken once, before the loop, so that all lines share the number while secuencia tells
        // them apart. Debits and credits are not compared here; the caller has to pass lines that
        // balance.
        const int nro = proximoAsiento(registro);
        int secuencia = 0;
        for (const LineaDemoDetalle &l : lineas) {
            // Entries are dated on the demo day, even when the header is dated earlier; that keeps
            // the date in line with the month and year the number was counted in.
            asientos_.t(tc).t(kSuc).t(numero).t(std::string(1, letra)).i(++secuencia).t(l.cuenta).t(fecha_).t(fecha_)
                .t(l.diasVence ? vence(l.diasVence) : fecha_).t(l.detalle).m(l.importe).t(l.debe ? "D" : "H")
                .t(moneda).d(cotizacion);
            if (l.nroBancario) asientos_.t(l.nroBancario);
            else asientos_.n();
            if (l.banco) asientos_.t(l.banco);
            else asientos_.n();
            // The three Nulls after the reconciled flag are the state and the origin type and
            // voucher, which asientoNcpe fills in for its own rows.
            asientos_.i(l.cuotas).b(false).t(registro).i(mes_).i(nro).i(anio_).t(kUnidadDemoDetalle).b(false).b(false).b(false)
                .t(cabCuenta).t(nombre(cabCuenta)).m(cabImporte).b(false).n().n().n().t(hora(10, 0)).t("ADMIN").fin();
        }
        return nro;
    }
    // A credit-note entry of two lines, with its origin voucher and state.
    void asientoNcpe(const char *numero, const char *cuenta, int64_t importe, int diasAntes, bool conciliado,
                     std::optional<int> estado, const std::string &origen)
    {
        // The number is counted in the demo day's month, and the rows below store that same month
        // and year, so number and month stay paired however far back diasAntes dates them.
        const int nro = proximoAsiento("CO");
        const std::string f = antes(diasAntes);
        for (int secuencia = 1; secuencia <= 2; ++secuencia) {
            const bool primera = secuencia == 1;
            asientos_.t("NCPE").t(kSuc).t(numero).t("X").i(secuencia).t(primera ? cuenta : cta::kMercaderias).t(f).t(f)
                .t(f).t("Nota de credito " + origen).m(importe).t(primera ? "D" : "H").t("   1").d(1).n().n().i(0)
                .b(false).t("CO").i(mes_).i(nro).i(anio_).t(kUnidadDemoDetalle).b(false).b(false).b(false).t(cuenta)
                .t(nombre(cuenta)).m(importe).b(conciliado);
            // A missing state is stored as Null, which a query for a given number would not match.
            if (estado) asientos_.i(*estado);
            else asientos_.n();
            asientos_.t("FCC").t(origen).t(hora(11, 0)).t("ADMIN").fin();
        }
    }

    // Records how much of the origin voucher this one settles or receives. Neither voucher is
    // looked up, so numbers and letters must repeat those of the header calls.
    void aplica(const char *tc, const char *numero, char letra, const char *tcOrigen, const char *numeroOrigen,
                char letraOrigen, int64_t importe, const char *cuenta, bool conRecibo)
    {
        aplicacion_.t(tc).t(kSuc).t(numero).t(std::string(1, letra)).t(id(numero, letra)).t(tcOrigen).t(kSuc)
            .t(numeroOrigen).t(std::string(1, letraOrigen)).t(id(numeroOrigen, letraOrigen)).m(importe);
        // With conRecibo the paying voucher is also named in the two PRINT columns; otherwise both
        // stay Null.
        if (conRecibo) aplicacion_.t(tc).t(id(numero, letra));
        else aplicacion_.n().n();
        aplicacion_.t(cuenta).fin();
    }

    // Adds a row to the voucher's action log. Leaving out registro means the action has no entry:
    // register, month and number are then all Null, and nroAsiento is ignored.
    void accion(const char *tc, const std::string &cpte, const char *tipo, int h, int m, const char *cuenta,
                const char *registro = nullptr, int nroAsiento = 0)
    {
        acciones_.t(tc).t(cpte).i(0).t(tipo).t(hora(h, m)).t("ADMIN").t("PC-ADMIN02").t("V_TESKA").t("V_TESKA").t(cuenta);
        if (registro) acciones_.t(registro).i(mes_).i(nroAsiento);
        else acciones_.n().n().n();
        acciones_.fin();
    }

    // A stock row of a reception, with its type and that of its origin fixed as IR and OC. The
    // quantity goes into both quantity columns, and an annulled movement is written in full with
    // its flag set.
    void movimiento(const std::string &cpte, int secuencia, const char *art, double cantidad, int64_t precio,
                    int64_t costo, const std::string &origen, bool anulado)
    {
        stock_.t("IR").t(cpte).i(0).i(secuencia).t(fecha_).t("   1").t(art).t(articulo(art)).t("   1").d(cantidad)
            .d(cantidad).t(kProveedor).m(precio).m(costo).t("OC").t(origen).t(kUnidadDemoDetalle).b(anulado).fin();
    }

private:
    // Shared by venta and compra. It must be called right after the amount without VAT, because it
    // continues the chain at the first discount percentage.
    static void montos(Insercion &q, const CabeceraDemoDetalle &c)
    {
        for (const auto &p : c.porcentajes) {
            if (p) q.d(*p);
            else q.n();
        }
        for (const Monto &d : c.descuentos) monto(q, d);
        // The whole VAT amount is booked under the 21 rate; the second rate, 10.5, is stored with
        // an amount of 0. This holds for receipts and payments too, whose VAT is 0.
        monto(q, c.internos).d(21).d(10.5).m(c.iva).m(0).d(0).m(0);
    }
    // Asks the ledger on each call instead of counting in memory, so the rows of one entry must be
    // in the table before the next number is requested. Each register counts apart within its
    // month: a highest number of 57 gives 58, and no entry at all gives 1.
    int proximoAsiento(const std::string &registro)
    {
        return int(consultaEntero(db_, "SELECT COALESCE(MAX([NUMERO ASIENTO]), 0) + 1 FROM MV_ASIENTOS WHERE PERIODO = " +
                                           std::to_string(anio_) + " AND Mes_Operativo = " + std::to_string(mes_) +
                                           " AND Tipo_Reg = '" + registro + "'"));
    }

    sqlite3 *db_;
    // Must stay declared before anio_ and mes_, and dia_ before fecha_: members are initialised in
    // order of declaration, and these are computed from dia_.
    std::string dia_, fecha_;
    int anio_, mes_;
    Insercion ventas_, compras_, insumosVenta_, insumosCompra_, asientos_, aplicacion_, acciones_, stock_;
};

} // namespace

// Runs through the vouchers group by group. Headers, items, entries, applications and actions are
// separate calls, and the totals between them agree because the literals do.
void datosDetalle(sqlite3 *db, Avisos &avisos)
{
    // Three days before the latest voucher. The headers written below are dated on that day or
    // earlier, so they do not move the maximum themselves.
    const std::string dia = consultaTexto(db, "SELECT date(MAX(FECHA), '-3 day') FROM V_MV_CPTE");
    // With no vouchers in the table MAX is Null and so is the date, which leaves no day to place
    // the rows on.
    if (dia.empty()) return;
    EscritorDemoDetalle e(db, avisos, dia);
    using namespace cta;

    // The type of the reception reports.
    if (consultaEntero(db, "SELECT COUNT(*) FROM V_TA_CPTE WHERE CODIGO = 'IR'") == 0) {
        // Added only when the code is missing, so a type already defined keeps its own settings.
        Insercion t(db, "V_TA_CPTE", {"CODIGO", "TALONARIO", "DESCRIPCION", "SISTEMA", "LETRAS", "UNEGOCIO", "ES",
                                      "Signo", "DebeHaber"},
                    avisos);
        t.t("IR").i(1).t("Informe de Recepcion").t("STOCK").t("X").t("").t("E").i(0).t("").fin();
    }

    // ---- two invoices of one customer, paid by one receipt, and one in dollars
    const std::string fc1 = id("00000001", 'A'), fc2 = id("00000002", 'A'), fc3 = id("00000003", 'A');
    e.venta({.tc = "FC", .numero = "00000001", .letra = 'A', .cuenta = kCliente, .importe = 12100000,
             .sinIva = 10000000, .iva = 2100000, .comentario = "Entrega en obra", .diasAntes = 10});
    e.venta({.tc = "FC", .numero = "00000002", .letra = 'A', .cuenta = kCliente, .importe = 6050000,
             .sinIva = 5000000, .iva = 1050000, .diasAntes = 8});
    // Missing withholdings and first discount: the footer leaves them empty.
    // The dollar invoice at the day's rate; its entry in pesos at that rate.
    const int64_t cotizacion = e.cotizacionDolar(5);
    // The header and entry need the rate as a real number; the conversion to pesos works on the
    // integer form, free of floating-point error.
    const double dolar = double(cotizacion) / 10000.0;
    // Adding half the divisor rounds to the nearest cent for amounts that are not negative. At
    // 1415.50, that is 14155000, one cent becomes 14160000 / 10000 = 1416.
    const auto enPesos = [cotizacion](int64_t centavos) { return (centavos * cotizacion + 5000) / 10000; };
    // Total and VAT are rounded separately, and the entry takes its net as their difference, so it
    // balances to the cent at any rate. At 1415.50 the total is 171275500 and the VAT 29725500.
    const int64_t totalFc3 = enPesos(121000), ivaFc3 = enPesos(21000);
    // The header stays in dollars, 121000 being USD 1210.00, and empty braces give Null where the
    // default would be 0.
    e.venta({.tc = "FC", .numero = "00000003", .letra = 'A', .cuenta = kCliente, .importe = 121000, .sinIva = 100000,
             .iva = 21000, .moneda = "   2", .cotizacion = dolar, .retIva = {}, .retGan = {}, .retIbr = {},
             .descuentos = {{}, 0, 0, 0}, .porcentajes = {{}, 0.0, 0.0, 0.0}, .diasAntes = 5});
    // The items add up to the net amounts of their headers: 10 and 5 units at 1000000, and one at
    // 100000 in dollar cents.
    e.lineaVenta("FC", fc1, "A00005", 10, 1000000);
    e.lineaVenta("FC", fc2, "A00006", 5, 1000000);
    e.lineaVenta("FC", fc3, "A00007", 1, 100000);
    // The sale and the cost of the first invoice: two entries.
    const int vta = e.asiento("FC", "00000001", 'A', "VE", kCliente, 12100000,
                              {{kCliente, true, 12100000, "Factura A 0092-00000001"},
                               {kVentas, false, 10000000, "Ventas"},
                               {kIvaDebito, false, 2100000, "IVA Debito Fiscal"}});
    // The cost goes under the register ST, whose numbers run apart from those of VE; hence the two
    // variables, so that each action can cite its own entry.
    const int costo = e.asiento("FC", "00000001", 'A', "ST", kCliente, 5000000,
                                {{kCostoVentas, true, 5000000, "Costo de la venta"},
                                 {kMercaderias, false, 5000000, "Salida de mercaderia"}});
    e.asiento("FC", "00000002", 'A', "VE", kCliente, 6050000,
              {{kCliente, true, 6050000, "Factura A 0092-00000002"},
               {kVentas, false, 5000000, "Ventas"},
               {kIvaDebito, false, 1050000, "IVA Debito Fiscal"}});
    // The amounts are in pesos, yet the rows also carry the dollar's currency code and rate, which
    // lead back to the USD 1210 of the header.
    e.asiento("FC", "00000003", 'A', "VE", kCliente, totalFc3,
              {{kCliente, true, totalFc3, "Factura A 0092-00000003 (USD 1210)"},
               {kVentas, false, totalFc3 - ivaFc3, "Ventas"},
               {kIvaDebito, false, ivaFc3, "IVA Debito Fiscal"}},
              "   2", dolar);
    e.accion("FC", fc1, "A", 9, 30, kCliente, "VE", vta);
    e.accion("FC", fc1, "b", 9, 45, kCliente, "VE", vta);
    // Timed 9:31, before the 9:45 action written just above, so the order of insertion is not the
    // order in time.
    e.accion("FC", fc1, "A", 9, 31, kCliente, "ST", costo);

    const std::string cb = id("00000001", 'X');
    // The comment contains <, > and &, which HTML and XML reserve, so a report in such a format
    // has to escape them. The total is the sum of the two invoices, 12100000 + 6050000.
    e.venta({.tc = "CB", .numero = "00000001", .letra = 'X', .cuenta = kCliente, .importe = 18150000, .sinIva = 0,
             .iva = 0, .comentario = "Pago facturas 1 y 2 <cheque & tarjeta>", .retIva = 100000, .retGan = 350000,
             .retIbr = 200000, .descuentos = {50000, 0, 0, 0}});
    // The seven debits make up the receipt: 8000000 + 6000000 + 3450000 + 350000 + 200000 + 100000
    // + 50000 = 18150000. The cheque falls due in 30 days and names a bank; the card has 3
    // instalments and no bank. Withholdings and discount repeat the header's figures.
    const int cobro = e.asiento("CB", "00000001", 'X', "CB", kCliente, 18150000,
                                {{kCliente, false, 18150000, "Recibo X 0092-00000001"},
                                 {kValoresADepositar, true, 8000000, "Cheque 40112233", "40112233", "  11", 0, 30},
                                 {kTarjetasCredito, true, 6000000, "Tarjeta en cuotas", "778899", nullptr, 3},
                                 {kCajaPesos, true, 3450000, "Efectivo"},
                                 {kRetGanSufrida, true, 350000, "Retencion ganancias"},
                                 {kRetIbSufrida, true, 200000, "Retencion ingresos brutos"},
                                 {kRetIvaSufrida, true, 100000, "Retencion IVA"},
                                 {kDescuentosOtorgados, true, 50000, "Descuento por pronto pago"}});
    e.aplica("CB", "00000001", 'X', "FC", "00000001", 'A', 12100000, kCliente, true);
    e.aplica("CB", "00000001", 'X', "FC", "00000002", 'A', 6050000, kCliente, true);
    e.accion("CB", cb, "A", 11, 5, kCliente, "CB", cobro);
    e.accion("CB", cb, "m", 11, 20, kCliente, "CB", cobro);
    // No register is given, so this action refers to no entry.
    e.accion("CB", cb, "X", 11, 40, kCliente);

    // ---- purchases: two invoices, a payment order and a purchase-side payment
    e.compra({.tc = "FCC", .numero = "00000001", .letra = 'A', .cuenta = kProveedor, .importe = 6050000,
              .sinIva = 5000000, .iva = 1050000});
    e.compra({.tc = "FCC", .numero = "00000002", .letra = 'A', .cuenta = kProveedor, .importe = 2420000,
              .sinIva = 2000000, .iva = 420000});
    // 50 and 20 units at 100000 match the net amounts 5000000 and 2000000 of the two invoices.
    e.lineaCompra("FCC", id("00000001", 'A'), kProveedor, "A00001", 50, 100000);
    e.lineaCompra("FCC", id("00000002", 'A'), kProveedor, "A00002", 20, 100000);
    // Payment orders are kept with the sales-side vouchers.
    e.venta({.tc = "OPG", .numero = "00000001", .letra = 'X', .cuenta = kProveedor, .importe = 6050000, .sinIva = 0,
             .iva = 0, .comentario = "Pago factura 1", .retIva = 100000, .retGan = 250000, .retIbr = 0});
    // What the bank pays is the invoice less what is withheld: 6050000 - 250000 - 100000 =
    // 5700000. The gross income withholding is 0 and gets no line.
    const int pago = e.asiento("OPG", "00000001", 'X', "PG", kProveedor, 6050000,
                               {{kProveedor, true, 6050000, "Orden de Pago X 0092-00000001"},
                                {kBancoNacion, false, 5700000, "Transferencia bancaria", "90055112"},
                                {kRetGanADepositar, false, 250000, "Retencion ganancias"},
                                {kRetIvaADepositar, false, 100000, "Retencion IVA"}});
    e.aplica("OPG", "00000001", 'X', "FCC", "00000001", 'A', 6050000, kProveedor, true);
    e.accion("OPG", id("00000001", 'X'), "A", 12, 10, kProveedor, "PG", pago);
    // This payment sits in the purchase-side table, unlike the order above. Its two discounts,
    // 20000 + 10000, appear in the entry as one line of 30000, leaving 2390000 for the bank.
    e.compra({.tc = "PG", .numero = "00000001", .letra = 'X', .cuenta = kProveedor, .importe = 2420000, .sinIva = 0,
              .iva = 0, .comentario = "Pago factura 2 con descuento", .descuentos = {20000, 10000, 0, 0}});
    e.asiento("PG", "00000001", 'X', "PG", kProveedor, 2420000,
              {{kProveedor, true, 2420000, "Pago X 0092-00000001"},
               {kBancoNacion, false, 2390000, "Transferencia bancaria", "90055113"},
               {kDescuentosOtorgados, false, 30000, "Descuento obtenido"}});
    // Full payment of the second invoice, with the PRINT columns left Null, the opposite case to
    // the payment order.
    e.aplica("PG", "00000001", 'X', "FCC", "00000002", 'A', 2420000, kProveedor, false);

    // ---- a purchase order received twice: one reception annulled
    const std::string oc = id("00000001", 'X');
    e.compra({.tc = "OC", .numero = "00000001", .letra = 'X', .cuenta = kProveedor, .importe = 3630000,
              .sinIva = 3000000, .iva = 630000, .comentario = "Reposicion de bebidas"});
    // 20 and 10 units at 100000 give the order's net amount of 3000000.
    e.lineaCompra("OC", oc, kProveedor, "A00001", 20, 100000);
    e.lineaCompra("OC", oc, kProveedor, "A00002", 10, 100000);
    // ir1 has the same text as oc; the type column alone separates the reception from the order,
    // as it does for the other vouchers numbered 1 with letter X.
    const std::string ir1 = id("00000001", 'X'), ir2 = id("00000002", 'X');
    e.movimiento(ir1, 1, "A00001", 20, 100000, 80000, oc, false);
    e.movimiento(ir1, 2, "A00002", 10, 100000, 85000, oc, false);
    // The annulled reception has a stock row but no application, entry or action.
    e.movimiento(ir2, 1, "A00001", 5, 100000, 80000, oc, true);
    e.aplica("IR", "00000001", 'X', "OC", "00000001", 'X', 3000000, kProveedor, false);
    // Valued at cost and not at the order's price: 20 x 80000 + 10 x 85000 = 2450000. The
    // application above uses the price, 3000000.
    const int ingreso = e.asiento("IR", "00000001", 'X', "ST", kProveedor, 2450000,
                                  {{kMercaderias, true, 2450000, "Ingreso de mercaderia"},
                                   {kProveedor, false, 2450000, "Mercaderia a recibir factura"}});
    e.accion("IR", ir1, "A", 14, 0, kProveedor, "ST", ingreso);
    e.accion("OC", oc, "A", 8, 15, kProveedor);

    // ---- a budget made into the showcase work order, an order note prepared short
    const std::string pr = id("00000001", 'X');
    e.venta({.tc = "PR", .numero = "00000001", .letra = 'X', .cuenta = kCliente, .importe = 4150300,
             .sinIva = 3430000, .iva = 720300, .comentario = "Service completo",
             .ordenTrabajo = "009000000001X"});
    e.lineaVenta("PR", pr, "A00001", 2, 150000);
    const std::string np = id("00000001", 'X');
    // Its two items come to 5 x 300000 + 4 x 375000 = 3000000, the net amount.
    e.venta({.tc = "NP", .numero = "00000001", .letra = 'X', .cuenta = kCliente, .importe = 3630000,
             .sinIva = 3000000, .iva = 630000});
    e.lineaVenta("NP", np, "A00003", 5, 300000);
    e.lineaVenta("NP", np, "A00004", 4, 375000);
    {
        // The next free preparation id, or 1 when the table is empty; the header and both detail
        // rows share it.
        const int64_t prep = consultaEntero(db, "SELECT COALESCE(MAX(IDPREPARACION), 0) + 1 FROM MV_PREPARACION");
        Insercion p(db, "MV_PREPARACION", {"IDPREPARACION", "FECHA_INICIO", "FECHA_FINALIZACION", "USUARIO"}, avisos);
        p.i(prep).t(e.hora(15, 0)).t(e.hora(15, 40)).t("DEPOSITO").fin();
        Insercion d(db, "MV_PREPARACION_DETALLES",
                    {"IDPREPARACION", "TC", "IDCOMPROBANTE", "IDARTICULO", "IDUNIDAD", "CANTIDAD", "CANTIDADPREPARADA"},
                    avisos);
        // 3 of 5 units prepared, which makes the note short by 2; the other item is complete with
        // 4 of 4. The ordered quantities must repeat those of the note's items.
        d.i(prep).t("NP").t(np).t("A00003").t("   1").d(5).d(3).fin();
        d.i(prep).t("NP").t(np).t("A00004").t("   1").d(4).d(4).fin();
    }

    // ---- credit-note entries: three to reconcile (one without a state), one reconciled
    e.asientoNcpe("00000001", kProveedor, 1250000, 20, false, 1, id("00000001", 'A'));
    // Differs from the others in three ways: another supplier, a Null state and an origin with the
    // letter B that is not among the invoices written above.
    e.asientoNcpe("00000002", "211010004", 480050, 10, false, std::nullopt, kSuc + "00000007B");
    e.asientoNcpe("00000003", kProveedor, 99900, 5, false, 2, id("00000002", 'A'));
    // The one entry with the reconciled flag set; it names the same origin as the entry before it.
    e.asientoNcpe("00000004", kProveedor, 310000, 2, true, 1, id("00000002", 'A'));
}

} // namespace teska::demo
