// Two years of business: sales and purchase vouchers with their lines, stock
// movements, accounting entries, receipts, payments and applications.

#include "calendario.h"
#include "generador.h"
#include "plan_cuentas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace teska::demo {

// Writes two years of demo trade, driven day by day by comprobantes(). The emite* methods build a
// Cpte, price and total it, number it, and hand it to the escribe* writers, which fill one row per
// call in the column order declared in comprobantes(). Invoices and similar vouchers also leave a
// Deuda, whose planned payment sits in cobros_ or pagos_ until the loop reaches that day; orders
// and delivery notes wait likewise in derivados_. The emitters share numeros_, asientos_, stock_
// and lineasHechas_, so numbering must come before writing and the inserts must be opened before
// the first voucher.
struct Generador::LineaAsiento {
    std::string cuenta;
    bool debe = true;
    // Cents, with the side given by debe and not by the sign. By the time escribeAsiento writes it
    // the amount is in pesos, even on a line that names a foreign currency; emiteCobros converts
    // its means of payment first for that reason.
    int64_t importe = 0;
    std::string detalle;
    bool libroIva = false;          // header line of a VAT-book voucher
    const char *lado = nullptr;     // "Ventas" / "COMPRAS"
    // Day number of the due date; a negative value makes escribeAsiento use the voucher's own day.
    int64_t vencimiento = -1;
    std::string nroBancario, idBanco, cupon, socio, observacion;
    int cuotas = 0;
    bool chequePropio = false;
    double cotizacion = 0;          // the line's own rate; 0: the voucher's
    int moneda = 0;                 // the line's own currency; 0: the voucher's
    // VAT-book columns of the header line, in pesos.
    int64_t livaNeto = 0, livaIva21 = 0, livaIva105 = 0, livaTotal = 0;
};

namespace {

// An amount in pesos in the voucher's currency, at its rate (at least one
// cent when not in pesos).
int64_t enMonedaDelComprobante(const Cpte &c, int64_t centavos)
{
    // Adding half the rate before dividing rounds to the nearest cent for amounts that are not
    // negative. With a rate of 10000000 (1000 pesos), 1000000 cents of peso give 1000 cents of
    // dollar. The floor of one cent keeps a very cheap article from ending up with a price of
    // zero. The rate is a divisor, so a foreign voucher must have it set before its lines are
    // priced.
    return c.moneda != 1 ? std::max<int64_t>(1, (centavos * 10000 + c.cotizacion / 2) / c.cotizacion) : centavos;
}

// An amount in the voucher's currency in pesos at its rate (ten-thousandths),
// to the cent, halves away from zero: the ledger is kept in pesos.
int64_t enPesos(int64_t centavos, int64_t cotizacion)
{
    // The rate carries four decimals, so the product is divided by 10000 after adding half of
    // that. 3 cents at 9985000 (998.50) make 29955000, that is 2995.5, and give 2996; -3 cents
    // give -2996, so a credit mirrors its debit exactly.
    const int64_t p = centavos * cotizacion;
    return p >= 0 ? (p + 5000) / 10000 : -((-p + 5000) / 10000);
}

// The amounts of a sales or purchase entry in pesos: the total, the VAT of
// each rate and the services at the voucher's rate, and the goods taking what
// is left (the services when there are no goods), so that the entry balances
// to the cent.
struct ImportesAsiento {
    // All in cents of peso. The total equals the sum of the other four, which is what lets both
    // entry writers build a balanced entry from them.
    int64_t total = 0, iva21 = 0, iva105 = 0, servicios = 0, mercaderias = 0;
};

// Rounding each part on its own could leave the entry one cent off, so the goods are obtained by
// subtraction. At 1000.50, a net of 100 cents (33 of services, 67 of goods) plus 21 of VAT
// converts to a total of 121061, VAT 21011 and services 33017; the goods become 67033, where
// converting 67 directly would give 67034 and break the balance.
ImportesAsiento importesEnPesos(const Cpte &c, int64_t netoServ)
{
    const int64_t netoMerc = c.neto - netoServ;
    // Peso vouchers need no conversion and already add up, since calculaTotales builds the total
    // from the net and both VAT amounts.
    if (c.moneda == 1)
        return {c.total, c.iva21, c.iva105, netoServ, netoMerc};
    ImportesAsiento r;
    r.total = enPesos(c.total, c.cotizacion);
    r.iva21 = enPesos(c.iva21, c.cotizacion);
    r.iva105 = enPesos(c.iva105, c.cotizacion);
    const int64_t neto = r.total - r.iva21 - r.iva105;
    // With no goods line to absorb the remainder, the services take the whole net. The test is
    // made in the voucher's currency, the same one the entry writers use to decide whether a goods
    // line exists, so no remainder is left on a line that is not written.
    r.servicios = netoMerc ? enPesos(netoServ, c.cotizacion) : neto;
    r.mercaderias = neto - r.servicios;
    return r;
}

// Hundredths of a percent applied to cents, rounded half up.
int64_t aplicaTasa(int64_t centavos, int bp)
{
    // A rate of 2100 means 21%: 333 cents give 699300, plus 5000 and divided by 10000, 70 cents.
    // Negative amounts are rounded on their magnitude, so 50 gives 11 and -50 gives -11.
    const int64_t p = centavos * bp;
    return p >= 0 ? (p + 5000) / 10000 : -((-p + 5000) / 10000);
}

// Builds the readable part of referencia, which ends up in the details of the accounting entries.
// A type not listed here, such as a delivery note or an order, is returned as its own code instead
// of failing.
std::string nombreTipo(const std::string &tc)
{
    if (tc == "FC") return "Factura";
    if (tc == "NC") return "Nota de Credito";
    if (tc == "ND") return "Nota de Debito";
    if (tc == "TK") return "Ticket";
    if (tc == "CB") return "Recibo";
    if (tc == "OPG") return "Orden de Pago";
    if (tc == "FCC") return "Factura de Compra";
    if (tc == "NCC") return "Nota de Credito Compra";
    if (tc == "NDC") return "Nota de Debito Compra";
    if (tc == "AJP") return "Ajuste Positivo";
    if (tc == "AJN") return "Ajuste Negativo";
    if (tc == "AS") return "Asiento de Apertura";
    return tc;
}

std::string referencia(const Cpte &c)
{
    // Gives for instance "Factura A 0001-00000042". It reads the number, so it has to be called
    // after numera.
    return nombreTipo(c.tc) + " " + c.letra + " " + ceros(c.sucursal, 4) + "-" + ceros(c.numero, 8);
}

// Letter A takes the first code of each pair and any other letter the second, so an invoice is 1
// or 6. Types outside the list, and a delivery note whose letter is not R, leave n at zero and
// give an empty string, which escribeCabeceraVenta passes on as it is.
std::string codAfip(const std::string &tc, char letra)
{
    int n = 0;
    if (tc == "FC") n = letra == 'A' ? 1 : 6;
    else if (tc == "ND") n = letra == 'A' ? 2 : 7;
    else if (tc == "NC") n = letra == 'A' ? 3 : 8;
    else if (tc == "TK") n = letra == 'A' ? 81 : 82;
    else if (tc == "RM" && letra == 'R') n = 91;   // the authority's code of a delivery note R
    return n ? cod4(n) : std::string();
}

// Keeps the digits in their order and drops separators, letters and blanks; a text without digits
// gives an empty string.
std::string soloDigitos(const std::string &s)
{
    std::string r;
    for (char ch : s)
        if (ch >= '0' && ch <= '9')
            r += ch;
    return r;
}

// Pads on the left to 25 characters: the lots built here, an L and seven digits, get 17 blanks in
// front. A longer lot is returned whole, not cut. Stock rows use this form, while the voucher
// lines write the same lot between bars.
std::string loteDerecha(const std::string &lote)
{
    return lote.size() >= 25 ? lote : std::string(25 - lote.size(), ' ') + lote;
}

} // namespace

// ---------------------------------------------------------------------------

int64_t Generador::cotizacionDolar(int64_t dia) const
{
    // About 1000 pesos two years back, creeping up by a little under 2% a month,
    // with a small daily wobble. Integer arithmetic only.
    const int64_t k = dia - (p_.hasta - 760);
    // The result is in ten-thousandths of a peso. At k = 0 the trend gives 10000000 and the wobble
    // takes off 20000, so the rate is 998.00; at k = 760 the trend is 16292800 and the wobble
    // -11000, giving 1628.18. The remainder by 41 makes a repeatable swing of at most two pesos
    // either way from k = 0 on. The same day therefore gives the same rate wherever it is asked
    // for.
    int64_t v = 10000000 + k * 6000 + (k * k) * 3;
    v += ((k * 7919) % 41 - 20) * 1000;
    return v;
}

int64_t Generador::cotizacionEuro(int64_t dia) const
{
    // Kept at a fixed 1.08 dollars, so both currencies share the same trend and wobble. The
    // product is taken before the division to lose less than one ten-thousandth.
    return cotizacionDolar(dia) * 108 / 100;
}

const std::string &Generador::codigoCuenta(int cuenta, bool compra) const
{
    // The index is into suppliers or customers according to the flag, and the same number means a
    // different account in each. A voucher without an account carries -1, which must not reach
    // this method; escribeStock tests for it first.
    return compra ? proveedores_[cuenta].codigo : clientes_[cuenta].codigo;
}

// Needs the type, letter, branch and account already set, and has to run before any writer,
// because it fills the id that the rows share. Vouchers derived from another one call it again
// after changing type and letter, so the copy stops carrying the number of its origin.
void Generador::numera(Cpte &c)
{
    // Each combination of type, letter and branch has its own count, so invoices A and B of one
    // branch both start at 1.
    std::string clave = c.tc + "|" + c.letra + "|" + std::to_string(c.sucursal);
    const bool externo = c.tc == "FCC" || c.tc == "NCC" || c.tc == "NDC" || c.tc == "RMC";
    if (externo)
        clave += "|" + std::to_string(c.cuenta);   // the supplier numbers its own vouchers
    auto it = numeros_.find(clave);
    // The map holds the last number used, and the increment below gives the next one. A supplier's
    // series starts at a point that depends on its index, so they do not all begin alike: for
    // index 40, 5480 % 5000 is 480, the seed is 1480 and the first voucher is 1481.
    if (it == numeros_.end())
        it = numeros_.emplace(clave, externo ? 1000 + 137 * c.cuenta % 5000 : 0).first;
    c.numero = ++it->second;
    // Four digits of branch, eight of number and the letter, as in "000100000042A". The id has
    // neither type nor account, which is why the rows store the type beside it and the purchase
    // tables the supplier as well.
    c.id = ceros(c.sucursal, 4) + ceros(c.numero, 8) + c.letra;
}

// Replaces the voucher's lines with newly drawn ones. The type, account, currency and rate must be
// set before the call, since they decide the article, the price list and the conversion. Totals
// are left untouched, so calculaTotales has to follow.
void Generador::armaLineas(Cpte &c, int cuantas, bool compra)
{
    c.lineas.clear();
    const int nVenta = int(articulosVenta_.size());
    for (int k = 0; k < cuantas; ++k) {
        Linea l;
        if (c.tc == "ND" || c.tc == "NDC") {
            // Notes of debit are charged through a service and not through goods, so escribeStock
            // would have nothing to move for them and their entry has a services line.
            l.articulo = servicios_[c.tc == "ND" ? (azar_.porMil(600) ? 3 : 4) : 0];
        } else if ((c.tc == "OT" || c.tc == "PR") && k == 0) {
            // Work orders and budgets open with a service; their remaining lines fall through to
            // ordinary articles.
            l.articulo = servicios_[1 + int(azar_.menorQue(2))];
        } else if (compra) {
            const auto &propios = articulosPorProveedor_[c.cuenta];
            // The emptiness test comes first because a supplier may have no articles of its own,
            // and there must be something to draw from. The other purchases pick from the whole
            // sales list, so a supplier can also deliver articles assigned to another one.
            l.articulo = (!propios.empty() && azar_.porMil(800)) ? propios[azar_.menorQue(propios.size())]
                                                                 : articulosVenta_[azar_.sesgado(nVenta)];
        } else if (c.tc == "FC" && azar_.porMil(15)) {
            l.articulo = servicios_[0];
        } else {
            l.articulo = articulosVenta_[azar_.sesgado(nVenta)];
        }
        const Articulo &a = articulos_[l.articulo];
        if (a.servicio)
            l.cantidad = 1 + int64_t(azar_.menorQue(3));
        else if (compra)
            l.cantidad = 6 + azar_.sesgado(60);
        else
            l.cantidad = 1 + azar_.sesgado(12);
        int64_t precio = compra ? a.costo : a.precio;
        // Customers on list 2 pay 90% of the article's price, with the fraction of a cent dropped:
        // 1005 becomes 904. Services and purchases keep the full figure.
        if (!compra && !a.servicio && clientes_[c.cuenta].lista == 2)
            precio = precio * 90 / 100;
        // A debit note has no price of its own in the catalogue, so it is replaced by a round
        // amount from 2000 to 49999 pesos. This overrides whatever was set above and is still in
        // pesos, so the conversion has to come after it.
        if (c.tc == "ND" || c.tc == "NDC")
            precio = (2000 + int64_t(azar_.menorQue(48000))) * 100;
        // The unit price is converted, not the line total, so that price times quantity gives the
        // stored total exactly in the voucher's currency.
        precio = enMonedaDelComprobante(c, precio);
        l.precio = precio;
        l.total = precio * l.cantidad;
        l.ivaBp = a.ivaBp;
        // The lot depends on the article alone (index 11 gives L0000012). Adjustments and opening
        // stock build it the same way, so movements of one article fall on the same lot.
        if (a.usaLote)
            l.lote = "L" + ceros(l.articulo + 1, 7);
        c.lineas.push_back(std::move(l));
    }
}

// VAT is worked out on the sum of each rate and rounded once, not line by line: three lines of 102
// cents at 21% give 64, while rounding each would give 63. A line at any other rate counts in the
// net and adds no VAT. All four totals are overwritten, so anything outside the lines, such as the
// labour in emiteVenta, must be added afterwards.
void Generador::calculaTotales(Cpte &c)
{
    int64_t neto21 = 0, neto105 = 0, neto = 0;
    for (const Linea &l : c.lineas) {
        neto += l.total;
        if (l.ivaBp == 2100)
            neto21 += l.total;
        else if (l.ivaBp == 1050)
            neto105 += l.total;
    }
    c.neto = neto;
    c.iva21 = aplicaTasa(neto21, 2100);
    c.iva105 = aplicaTasa(neto105, 1050);
    c.total = c.neto + c.iva21 + c.iva105;
}

// ---------------------------------------------------------------------------
// Writers

void Generador::escribeCabeceraVenta(const Cpte &c, const ExtrasCab &x)
{
    // Receipts and payment orders are written through here too. The flag decides whether the
    // account index is looked up among suppliers or customers, and with it the name, address and
    // tax data; a supplier leaves the sales condition at zero and the seller blank.
    const bool esCompra = c.compra;   // payment orders of suppliers live here too
    const std::string &cuenta = codigoCuenta(c.cuenta, esCompra);
    std::string nombre, dom, loc, cp, tel, condIva, cuitCta;
    int condVenta = 0;
    if (esCompra) {
        const Proveedor &p = proveedores_[c.cuenta];
        nombre = p.nombre; dom = p.domicilio; loc = p.localidad; cp = p.cp; tel = p.telefono;
        condIva = p.condIva; cuitCta = p.cuit;
    } else {
        const Cliente &k = clientes_[c.cuenta];
        nombre = k.nombre; dom = k.domicilio; loc = k.localidad; cp = k.cp; tel = k.telefono;
        condIva = k.condIva; cuitCta = k.cuit; condVenta = k.condVenta;
    }
    // Receipts and payment orders settle vouchers and are not taxed themselves, so their net and
    // VAT rates go as zero while the total is still written.
    const bool conIva = c.tc != "CB" && c.tc != "OPG";
    const std::string grabado = fechaIso(c.dia, c.segundos);
    // The calls follow the column list of V_MV_CPTE in comprobantes() one by one; a value added,
    // removed or moved here needs the same change there. An account without tax number gets
    // document type 99 and number 0, one starting with 3 gets 80 and the rest 96. In the sales
    // reason, a seller up to 2 wins over the work order test, so such a work order gets 1 and not
    // 3.
    Insercion &q = *qVta_;
    q.t(c.tc).t(c.id).i(0).t(fechaIso(c.dia)).t(cuenta).t(nombre).t(dom).t(loc).t(cp).t(tel)
        .tn(x.observaciones).tn(x.comentarios).t(cod4(c.unegocio)).b(x.anulada).t(esCompra ? "" : cod4(c.vendedor))
        .tn(condVenta ? cod4(condVenta) : "").m(c.total).t(cod4(c.moneda)).d(double(c.cotizacion) / 10000.0)
        .m(conIva ? c.neto : 0).d(0).m(0).m(0).d(conIva ? 21.0 : 0.0).d(conIva ? 10.5 : 0.0).m(c.iva21)
        .m(c.iva105).d(0).m(0).m(x.retIva).m(x.retGan).m(x.retIb).m(0)
        .t(x.usuario.empty() ? "VENDEDOR1" : x.usuario).tn(x.fechaEntrega >= 0 ? fechaIso(x.fechaEntrega) : "")
        .tn(x.nroOT).b(false).t(cuitCta.empty() ? cod4(99) : (cuitCta[0] == '3' ? cod4(80) : cod4(96)))
        .t(cuitCta.empty() ? "0" : soloDigitos(cuitCta)).tn(codAfip(c.tc, c.letra)).t(condIva).tn(c.tcOrigen)
        .tn(c.idOrigen).i(0).i(0).b(false).b(x.aprobado).b(x.finalizada).b(false).t(grabado).t(grabado)
        .t(c.tc == "OPG" || c.tc == "CB" ? "" : cod4(c.vendedor <= 2 ? 1 : (c.tc == "OT" ? 3 : 2)))
        .t(cod4(c.unegocio)).fin();
}

// porFacturar works as a flag: zero writes nothing pending to invoice, and any other value marks
// the full quantity of each line. Callers must therefore settle it, through programaFactura for a
// delivery note, before calling this. The sequence starts at 1 and counts services as well.
void Generador::escribeLineasVenta(const Cpte &c, int64_t porFacturar)
{
    Insercion &q = *qVtaLin_;
    int sec = 0;
    for (const Linea &l : c.lineas) {
        const Articulo &a = articulos_[l.articulo];
        ++sec;
        // The line's cost in the voucher's currency, as its price.
        const int64_t costo = enMonedaDelComprobante(c, a.costo);
        q.t(c.tc).t(c.id).i(0).t(a.codigo).t(a.descripcion).t(cod4(a.unidad)).d(double(l.cantidad))
            .m(costo).m(l.precio).m(l.total).m(l.total).d(l.ivaBp / 100.0).m(l.precio).m(0).d(0).m(0)
            .b(l.ivaBp == 0).d(0).tn(l.lote.empty() ? "" : "|" + l.lote + "|").d(double(l.cantidad))
            .t(cod4(a.unidad)).d(1).d(double(l.cantidad)).d(c.tc == "NP" ? double(l.cantidad) : 0.0)
            .d(porFacturar ? double(l.cantidad) : 0.0).i(sec).t(cod4(clientes_[c.cuenta].lista))
            .t(cod4(c.unegocio)).t(a.presentacion).tn(a.codigoProveedor).fin();
    }
}

// Purchases keep their header in a separate table whose rows also name the supplier, since numera
// lets two suppliers reach the same id. Dates left at a negative value are passed as empty text.
// The chain of calls must stay in the order of the C_MV_CPTE columns.
void Generador::escribeCabeceraCompra(const Cpte &c, const ExtrasCab &x)
{
    const Proveedor &p = proveedores_[c.cuenta];
    Insercion &q = *qCpa_;
    q.t(c.tc).t(c.id).t(p.codigo).t(ceros(c.sucursal, 4)).t(ceros(c.numero, 8)).t(std::string(1, c.letra))
        .t(fechaIso(c.dia)).t(p.nombre).t(p.domicilio).t(p.localidad).t(p.cp).t(p.telefono).tn(x.comentarios)
        .tn(x.observaciones).t(cod4(c.unegocio)).b(x.anulada).m(c.total).t(cod4(c.moneda))
        .d(double(c.cotizacion) / 10000.0).m(c.neto).d(0).m(0).m(0).d(21.0).d(10.5).m(c.iva21)
        .m(c.iva105).d(0).m(0).t(x.usuario.empty() ? "OPERADOR" : x.usuario)
        .tn(x.fechaEntrega >= 0 ? fechaIso(x.fechaEntrega) : "")
        .tn(x.fechaRecepcion >= 0 ? fechaIso(x.fechaRecepcion) : "").b(x.aprobado).b(x.finalizada).t("")
        .t(p.condIva).i(0).b(false).fin();
}

void Generador::escribeLineasCompra(const Cpte &c)
{
    Insercion &q = *qCpaLin_;
    const Proveedor &p = proveedores_[c.cuenta];
    int sec = 0;
    for (const Linea &l : c.lineas) {
        const Articulo &a = articulos_[l.articulo];
        ++sec;
        // The cost column takes the price paid on this voucher, not the article's catalogue cost,
        // so here cost, amount and list price are one figure.
        q.t(c.tc).t(c.id).t(p.codigo).t(a.codigo).t(a.descripcion).t(cod4(a.unidad)).d(double(l.cantidad))
            .m(l.precio).m(l.precio).m(l.total).m(l.total).d(l.ivaBp / 100.0).m(l.precio).d(0).m(0)
            .b(l.ivaBp == 0).tn(l.lote.empty() ? "" : "|" + l.lote + "|").d(double(l.cantidad))
            .t(cod4(a.unidad)).d(1).i(sec).t(cod4(4)).t(cod4(1)).t(a.presentacion).m(l.precio)
            .tn(a.codigoProveedor).fin();
    }
}

// signo is 1 for goods coming in and -1 for goods going out; it turns the line's positive quantity
// into the movement, both in the row and in the running balance. The voucher may have no account
// (-1), as adjustments do, and then the account, seller and sale price are left out.
void Generador::escribeStock(const Cpte &c, int signo, int deposito, const std::string &motivo)
{
    Insercion &q = *qStk_;
    int sec = 0;
    const std::string fecha = fechaIso(c.dia);
    const std::string cuenta = c.cuenta >= 0 ? codigoCuenta(c.cuenta, c.compra) : std::string();
    const bool compra = c.compra;
    for (const Linea &l : c.lineas) {
        const Articulo &a = articulos_[l.articulo];
        // Services have no stock. They are skipped before the sequence advances, so these rows are
        // numbered without gaps, and a sequence here need not match the one of the voucher's line.
        if (a.servicio)
            continue;
        ++sec;
        const double cant = double(signo * l.cantidad);
        // stock_ is a flat table with one block of articles per warehouse: with 200 articles,
        // warehouse 2 and article 5 fall on 405. It must have been sized by comprobantes(), which
        // leaves room for warehouse numbers 0 to 9.
        stock_[size_t(deposito) * articulos_.size() + size_t(l.articulo)] += cant;
        // VAT of one unit, not of the line. It goes to one of two columns: the first when a
        // customer's letter is A, the other in the remaining cases, purchases and adjustments
        // included.
        const int64_t ivaUnit = aplicaTasa(l.precio, l.ivaBp);
        // The order of the tests matters: the account index points at a customer only when the
        // voucher is not a purchase and has an account.
        const bool registrado = !compra && c.cuenta >= 0 && clientes_[c.cuenta].letra == 'A';
        // The shelf position comes from the article alone, so it stays the same in every movement:
        // article 5 gives B (5 % 4 = 1) and 03 (1 + 5 % 3), that is B-03.
        const std::string posicion = std::string(1, char('A' + l.articulo % 4)) + "-" + ceros(1 + l.articulo % 3, 2);
        // A purchase voucher's rows carry no complement, as a posting writes
        // them: two suppliers may number their vouchers alike.
        q.t(c.tc).t(c.id);
        if (compra)
            q.n();
        else
            q.i(0);
        q.i(sec).t(fecha).t(cod4(c.unegocio)).t(cod4(deposito))
            .n().t(posicion).t(a.codigo).t(a.descripcion)
            .tn(l.lote.empty() ? "" : loteDerecha(l.lote)).tn(l.lote.empty() ? "" : "Aduana de Buenos Aires")
            .tn(l.lote.empty() ? "" : cod4(2)).n().t(cod4(a.unidad)).d(cant).d(cant).t(cod4(a.unidad)).d(1)
            .tn(cuenta).tn(motivo).m(compra || c.cuenta < 0 ? 0 : l.precio).m(l.precio).m(a.costo).m(0).d(0).tn(c.tcOrigen)
            .tn(c.idOrigen).n().m(registrado ? ivaUnit : 0).m(registrado ? 0 : ivaUnit).n()
            .tn(compra || c.cuenta < 0 ? "" : cod4(c.vendedor)).t(cod4(c.unegocio)).t(cod4(c.moneda))
            .d(double(c.cotizacion) / 10000.0).b(false).b(false).n().b(false).fin();
    }
}

// Writes the given lines as one entry and does not check that they balance, so each caller must
// pass lines whose two sides add up, in pesos. The header account, name and amount are repeated on
// every line. The voucher must be numbered already, as its branch, number and letter identify the
// entry.
void Generador::escribeAsiento(const Cpte &c, const std::string &tipoReg, const std::vector<LineaAsiento> &lineas,
                               const std::string &cabCuenta, const std::string &cabNombre, int64_t cabImporte)
{
    const FechaCivil f = civilDesdeDias(c.dia);
    // Entry numbers restart for each year, month and kind of entry, so sales and receipts of one
    // month each have a number 1.
    const std::string clave = std::to_string(f.anio) + "|" + std::to_string(f.mes) + "|" + tipoReg;
    const int numero = ++asientos_[clave];
    const std::string fecha = fechaIso(c.dia);
    // The entry is stamped one minute after the voucher's own time.
    const std::string grabado = fechaIso(c.dia, c.segundos + 60);
    const std::string suc = ceros(c.sucursal, 4), num = ceros(c.numero, 8), letra(1, c.letra);
    const std::string moneda = cod4(c.moneda);
    const double cotiz = double(c.cotizacion) / 10000.0;
    const std::string vendedor = (c.compra || c.cuenta < 0) ? std::string() : cod4(c.vendedor);
    // Payment orders also get one row in the cost centre table, keyed by the same month, kind,
    // year and number as the entry.
    if (tipoReg == "PG")
        qCco_->i(f.mes).t(tipoReg).i(f.anio).i(numero).fin();
    Insercion &q = *qAsi_;
    int sec = 0;
    for (const LineaAsiento &l : lineas) {
        ++sec;
        q.t(c.tc).t(suc).t(num).t(letra).i(sec).t(l.cuenta).t(fecha).t(fecha)
            .t(fechaIso(l.vencimiento >= 0 ? l.vencimiento : c.dia)).t(l.detalle).m(l.importe).t(l.debe ? "D" : "H")
            .t(l.moneda ? cod4(l.moneda) : moneda).d(l.cotizacion > 0 ? l.cotizacion : cotiz).tn(l.nroBancario).tn(l.idBanco).i(l.cuotas).tn(l.cupon).tn(l.socio)
            .tn(l.observacion).b(l.chequePropio).t(tipoReg).i(f.mes).i(numero).i(f.anio).t(cod4(c.unegocio))
            .tn(vendedor).t(cod4(c.unegocio)).b(false).b(c.tc == "AS").b(false).b(false).t(cabCuenta)
            .t(cabNombre).m(cabImporte).b(false).i(0).tn(c.tcOrigen).tn(c.idOrigen);
        // The thirteen VAT-book columns must be filled on both branches, or the values after them
        // would shift. They are set on the header line alone, so the voucher is counted once in
        // the book however many lines its entry has.
        if (l.libroIva) {
            q.t(l.lado).m(l.livaNeto).m(0).m(0).m(l.livaIva21).m(0).m(l.livaIva105).m(0).m(0).m(l.livaTotal).m(0).m(0)
                .m(0);
        } else {
            q.n().n().n().n().n().n().n().n().n().n().n().n().n();
        }
        q.t(grabado).t(c.compra ? "OPERADOR" : "ADMIN").fin();
    }
}

// An invoice debits the customer with the total and credits sales, services and VAT; a credit note
// turns every side around. For a peso invoice of 1000 of goods and 210 of VAT: customer 1210 on
// the debit side, sales 1000 and VAT 210 on the credit side. Lines that would be zero are left
// out.
void Generador::escribeAsientoVenta(const Cpte &c, bool credito)
{
    const Cliente &k = clientes_[c.cuenta];
    int64_t netoServ = 0;
    for (const Linea &l : c.lineas)
        if (articulos_[l.articulo].servicio)
            netoServ += l.total;
    const int64_t netoMerc = c.neto - netoServ;
    const ImportesAsiento p = importesEnPesos(c, netoServ);
    const std::string ref = referencia(c);
    std::vector<LineaAsiento> v;
    LineaAsiento cab;
    cab.cuenta = k.codigo;
    cab.debe = !credito;
    cab.importe = p.total;
    cab.detalle = ref;
    cab.libroIva = true;
    cab.lado = "Ventas";
    cab.livaNeto = p.total - p.iva21 - p.iva105;
    cab.livaIva21 = p.iva21;
    cab.livaIva105 = p.iva105;
    cab.livaTotal = p.total;
    // An invoice falls due after the customer's payment term; a credit note has no term and falls
    // due on its own day.
    cab.vencimiento = c.dia + (credito ? 0 : k.dias);
    v.push_back(cab);
    if (netoMerc) {
        LineaAsiento l;
        l.cuenta = cta::kVentas;
        l.debe = credito;
        l.importe = p.mercaderias;
        l.detalle = ref;
        v.push_back(l);
    }
    if (netoServ) {
        LineaAsiento l;
        l.cuenta = cta::kVentasServicios;
        l.debe = credito;
        l.importe = p.servicios;
        l.detalle = ref;
        v.push_back(l);
    }
    // Both rates share one ledger line; the split between them survives only in the VAT-book
    // columns of the header line.
    if (c.iva21 + c.iva105) {
        LineaAsiento l;
        l.cuenta = cta::kIvaDebito;
        l.debe = credito;
        l.importe = p.iva21 + p.iva105;
        l.detalle = "IVA " + ref;
        v.push_back(l);
    }
    escribeAsiento(c, "VE", v, k.codigo, k.nombre, p.total);
}

// Mirror of escribeAsientoVenta: the supplier is credited with the total, goods go to stock,
// services to general expenses and the VAT to the tax credit account. A credit note reverses the
// sides. A voucher with letter C arrives here with no VAT, so it gets no VAT line and its whole
// amount stays in goods or expenses.
void Generador::escribeAsientoCompra(const Cpte &c, bool credito)
{
    const Proveedor &p = proveedores_[c.cuenta];
    int64_t netoServ = 0;
    for (const Linea &l : c.lineas)
        if (articulos_[l.articulo].servicio)
            netoServ += l.total;
    const ImportesAsiento m = importesEnPesos(c, netoServ);
    const std::string ref = referencia(c);
    std::vector<LineaAsiento> v;
    LineaAsiento cab;
    cab.cuenta = p.codigo;
    cab.debe = credito;
    cab.importe = m.total;
    cab.detalle = ref;
    cab.libroIva = true;
    cab.lado = "COMPRAS";
    cab.livaNeto = m.total - m.iva21 - m.iva105;
    cab.livaIva21 = m.iva21;
    cab.livaIva105 = m.iva105;
    cab.livaTotal = m.total;
    cab.vencimiento = c.dia + (credito ? 0 : p.dias);
    v.push_back(cab);
    if (c.neto - netoServ) {
        LineaAsiento l;
        l.cuenta = cta::kMercaderias;
        l.debe = !credito;
        l.importe = m.mercaderias;
        l.detalle = ref;
        v.push_back(l);
    }
    if (netoServ) {
        LineaAsiento l;
        l.cuenta = cta::kGastosGenerales;
        l.debe = !credito;
        l.importe = m.servicios;
        l.detalle = ref;
        v.push_back(l);
    }
    if (c.iva21 + c.iva105) {
        LineaAsiento l;
        l.cuenta = cta::kIvaCredito;
        l.debe = !credito;
        l.importe = m.iva21 + m.iva105;
        l.detalle = "IVA " + ref;
        v.push_back(l);
    }
    escribeAsiento(c, "CO", v, p.codigo, p.nombre, m.total);
}

// Links the voucher that settles (a) with the one it settles (o). The account is taken from o, so
// o needs its account and purchase flag besides its identifying fields. The amount is written as
// given and no balance is touched; lowering the debt is up to the caller. Receipts and payment
// orders also ask for the print columns.
void Generador::escribeAplicacion(const Cpte &a, const Deuda &o, int64_t importe, bool conPrint)
{
    qApl_->t(a.tc).t(ceros(a.sucursal, 4)).t(ceros(a.numero, 8)).t(std::string(1, a.letra)).t(a.id).t(o.tc)
        .t(ceros(o.sucursal, 4)).t(ceros(o.numero, 8)).t(std::string(1, o.letra)).t(o.id).m(importe)
        .tn(conPrint ? a.tc : "").tn(conPrint ? a.id : "").t(codigoCuenta(o.cuenta, o.compra)).fin();
}

// ---------------------------------------------------------------------------
// Debts and their payment plans

int Generador::registraDeuda(const Cpte &c)
{
    Deuda d;
    d.tc = c.tc;
    d.id = c.id;
    d.sucursal = c.sucursal;
    d.numero = c.numero;
    d.letra = c.letra;
    d.cuenta = c.cuenta;
    d.compra = c.compra;
    d.unegocio = c.unegocio;
    d.vendedor = c.vendedor;
    d.moneda = c.moneda;
    d.cotizacion = c.cotizacion;
    d.total = d.saldo = c.total;
    // Converted by the same function as the total of the accounting entry, so the open balance in
    // pesos starts equal to what the account was charged in the ledger.
    d.totalPesos = d.saldoPesos = c.moneda != 1 ? enPesos(c.total, c.cotizacion) : c.total;
    d.dia = c.dia;
    deudas_.push_back(d);
    const int idx = int(deudas_.size() - 1);
    // Appended in order of issue, which lets a credit note find the newest debt by walking the
    // list from its end.
    if (c.compra)
        deudasPorProveedor_[c.cuenta].push_back(idx);
    else
        deudasPorCliente_[c.cuenta].push_back(idx);
    return idx;
}

// Cancels an amount of a debt, in the debt's currency, and gives the pesos
// that cancel it: at the debt's own rate, and on its last payment what is left
// of it in pesos, so that a foreign voucher paid in full is paid in full in
// the ledger too.
int64_t Generador::cancelaDeuda(Deuda &d, int64_t importe)
{
    // The amount must not exceed the open balance. Take 3 cents at 1000.50, held as 3002
    // pesos-cents: paying one cent cancels 1001, another 1001, and the last takes the 1000 that
    // remain instead of 1001. The minimum keeps the rounding of partial payments from pushing the
    // peso balance below zero. In pesos both balances move together.
    int64_t pesos = importe;
    if (d.moneda != 1)
        pesos = importe >= d.saldo ? d.saldoPesos : std::min(enPesos(importe, d.cotizacion), d.saldoPesos);
    d.saldo -= importe;
    d.saldoPesos -= pesos;
    return pesos;
}

// Stores a share in thousandths and not an amount, because other payments or credit notes may
// lower the balance before the day comes. The date given is the earliest one; it can only move
// forward.
void Generador::agendaCobro(int deuda, int64_t dia, int porMil)
{
    // Customers pay on their own weekday (cash sales the same day) and suppliers
    // are paid on Fridays, so one receipt or payment order settles several vouchers.
    const Deuda &d = deudas_[deuda];
    // Weekdays run from 0 for Monday to 6 for Sunday. The expression gives the days to the next
    // wanted weekday, zero if it is already that one: from a Wednesday (2) to Friday (4) it is 2,
    // from a Saturday (5) it is 6. Customers get 0 to 5 from their index, so neither rule lands on
    // a Sunday.
    if (d.compra)
        dia += (4 - diaDeSemana(dia) + 7) % 7;
    else if (d.tc != "TK")
        dia += (d.cuenta % 6 - diaDeSemana(dia) + 7) % 7;
    if (dia > p_.hasta)
        return;   // falls after the last day: stays unpaid
    // Only a ticket's date, which is not aligned above, could be a Sunday. Moving it on may pass
    // the last day, so the limit is tested again.
    if (diaDeSemana(dia) == 6)
        ++dia;
    if (dia > p_.hasta)
        return;
    auto &destino = deudas_[deuda].compra ? pagos_ : cobros_;
    destino[dia].push_back(Cobro{deuda, porMil});
}

// ---------------------------------------------------------------------------
// Vouchers

int64_t Generador::emiteVenta(const std::string &tc, int64_t dia, int64_t maxLineas)
{
    Cpte c;
    c.tc = tc;
    c.dia = dia;
    c.segundos = 8 * 3600 + int(azar_.menorQue(11 * 3600));
    const int nCli = int(clientes_.size());
    if (tc == "TK")
        c.cuenta = azar_.porMil(700) ? 0 : 1 + azar_.sesgado(nCli - 1);
    else
        c.cuenta = 1 + azar_.sesgado(nCli - 1);
    const Cliente &k = clientes_[c.cuenta];
    c.unegocio = k.unegocio;
    c.sucursal = c.unegocio;
    c.vendedor = k.vendedor;
    if (tc == "FC" || tc == "NC" || tc == "ND" || tc == "TK")
        c.letra = k.letra;
    else if (tc == "RM")
        c.letra = 'R';
    else
        c.letra = 'X';
    // Must come before armaLineas, which converts prices with this rate. Orders, budgets, work
    // orders and delivery notes are not given a foreign currency, so the documents derived from
    // them stay in the same one.
    if (k.dolares && (tc == "FC" || tc == "NC" || tc == "ND") && azar_.porMil(500)) {
        c.moneda = 2;
        c.cotizacion = cotizacionDolar(dia);
    }

    static const std::array<int, 10> pesosLineas = {14, 15, 15, 14, 12, 10, 8, 6, 4, 2};
    // The weights add up to 100 and stand for 1 to 10 lines. Tickets, credit notes and debit notes
    // then replace the draw with their own shorter range.
    int n = 1 + azar_.porPesos(pesosLineas);
    if (tc == "TK")
        n = 1 + int(azar_.menorQue(4));
    else if (tc == "NC")
        n = 1 + int(azar_.menorQue(2));
    else if (tc == "ND")
        n = 1;
    n = int(std::min<int64_t>(n, maxLineas));
    // Leaves before numera, so a voucher that does not fit uses up no number.
    if (n <= 0)
        return 0;
    armaLineas(c, n, false);

    // Work orders and budgets carry labour as well.
    struct Tarea { int id; int minutos; int64_t valorHora; int tecnico; };
    std::vector<Tarea> tareas;
    int64_t netoTareas = 0;
    if (tc == "OT" || tc == "PR") {
        const int nt = 1 + int(azar_.menorQue(3));
        for (int j = 0; j < nt; ++j) {
            // Task ids run from 5 to 7, matching the three names further down, and durations from
            // 60 to 450 minutes in steps of 30. The hourly value is in cents, so 90 minutes at
            // 18000 pesos an hour make 2700000 cents.
            Tarea t{5 + int(azar_.menorQue(3)), 30 * (2 + int(azar_.menorQue(14))), 1800000, 1 + int(azar_.menorQue(3))};
            tareas.push_back(t);
            netoTareas += t.valorHora * t.minutos / 60;
        }
    }
    calculaTotales(c);
    // calculaTotales knows nothing but the lines, so the labour is added here. Its VAT is
    // recomputed together with the 21% lines and rounded once, rather than added as a separately
    // rounded amount. The 10.5% part does not change.
    if (netoTareas) {
        c.neto += netoTareas;
        c.iva21 = aplicaTasa([&] {
            int64_t n21 = netoTareas;
            for (const Linea &l : c.lineas)
                if (l.ivaBp == 2100)
                    n21 += l.total;
            return n21;
        }(), 2100);
        c.total = c.neto + c.iva21 + c.iva105;
    }
    numera(c);

    // Most credit notes settle the customer's last open voucher of their
    // currency; a foreign one takes that voucher's rate, so that it cancels
    // in pesos what it cancels in its currency.
    int aplicaA = -1;
    if (tc == "NC" && azar_.porMil(850)) {
        const auto &lista = deudasPorCliente_[c.cuenta];
        // Looks back from the newest debt through at most 15 of them, settled ones included in
        // that count, and takes the first with an open balance. Tickets are not eligible.
        for (int j = int(lista.size()) - 1, vistos = 0; j >= 0 && vistos < 15; --j, ++vistos) {
            const Deuda &o = deudas_[lista[j]];
            if (o.saldo > 0 && o.moneda == c.moneda && o.tc != "TK") {
                aplicaA = lista[j];
                break;
            }
        }
        // The lines keep the prices already worked out in the foreign currency; only their value
        // in pesos changes. It has to happen before the rows, the entry and the application are
        // written, since those read the rate.
        if (aplicaA >= 0 && c.moneda != 1)
            c.cotizacion = deudas_[aplicaA].cotizacion;
    }

    ExtrasCab x;
    const int64_t antiguedad = p_.hasta - dia;
    int64_t porFacturar = 0;
    if (tc == "NP") {
        x.anulada = azar_.porMil(20);
        x.fechaEntrega = dia + 2 + int64_t(azar_.menorQue(7));
        // Deliveries do not fall on a Sunday; they move on to Monday, and only then is the date
        // compared with the last day.
        if (diaDeSemana(x.fechaEntrega) == 6)
            ++x.fechaEntrega;
        // Most orders go out with a delivery note on the agreed day.
        const bool seEntrega = !x.anulada && x.fechaEntrega <= p_.hasta && azar_.porMil(500);
        x.finalizada = seEntrega || (antiguedad > 20 && azar_.porMil(700));
        porFacturar = !x.finalizada;
        x.comentarios = "Entregar en horario comercial";
        // A copy of the order, already numbered, waits under its delivery day. emiteRemitoDePedido
        // uses that number as the origin of the delivery note.
        if (seEntrega)
            derivados_.emplace(x.fechaEntrega, c);
    } else if (tc == "PR") {
        x.aprobado = azar_.porMil(600);
        x.finalizada = antiguedad > 30 && azar_.porMil(700);
        x.anulada = azar_.porMil(30);
        x.comentarios = "Validez de la oferta: 15 dias";
    } else if (tc == "OT") {
        x.finalizada = antiguedad > 25 && azar_.porMil(900);
        x.fechaEntrega = dia + 2 + int64_t(azar_.menorQue(12));
        x.observaciones = "Equipo recibido con accesorios";
    } else if (tc == "RM") {
        x.fechaEntrega = dia;
    }
    if (tc == "FC" && c.cuenta == 1 && c.numero % 5 == 0)
        x.comentarios = "Entrega en deposito de O'Higgins, porton 2";

    // Sets porFacturar by reference, so it has to run before the lines are written with it.
    if (tc == "RM")
        programaFactura(c, porFacturar);

    escribeCabeceraVenta(c, x);
    escribeLineasVenta(c, porFacturar);
    if (!tareas.empty()) {
        int j = 0;
        // Labour rows, present on work orders and budgets. The duration goes in minutes even to
        // the column called HORAS, and the total is the hourly value times minutes over 60. Work
        // is estimated from nine in the morning of the next day; the real times are filled in when
        // the voucher is finished.
        for (const Tarea &t : tareas) {
            ++j;
            const int64_t total = t.valorHora * t.minutos / 60;
            static const char *const nombres[] = {"Instalacion electrica", "Mantenimiento preventivo", "Reparacion"};
            qTar_->t(tc).t(c.id).i(0).t(cod4(t.id)).t(nombres[t.id - 5]).i(t.minutos).m(t.valorHora)
                .m(t.valorHora).m(total).t("Trabajo a realizar en el domicilio del cliente.").t(cod4(t.tecnico))
                .t("VENDEDOR1").t(fechaIso(dia + 1, 9 * 3600)).t(fechaIso(dia + 1, 9 * 3600 + t.minutos * 60))
                .tn(x.finalizada ? fechaIso(dia + 1, 9 * 3600) : "")
                .tn(x.finalizada ? fechaIso(dia + 1, 9 * 3600 + t.minutos * 60) : "").i(1 + j % 3)
                .t(fechaIso(dia)).t(fechaIso(dia)).tn(x.fechaEntrega >= 0 ? fechaIso(x.fechaEntrega) : "")
                .t("EXP-" + ceros(c.numero, 6)).fin();
            if (tc == "OT") {
                // A work order also gets one or two diary rows on consecutive days, sharing the
                // minutes equally: 90 minutes in two parts give 45 each, with the full estimate
                // repeated as 01:30.
                const int partes = 1 + int(azar_.menorQue(2));
                for (int pz = 0; pz < partes; ++pz)
                    qDia_->t(tc).t(c.id).i(0).t(cod4(t.id)).t(nombres[t.id - 5])
                        .t(pz ? "Se completo el trabajo; cliente conforme." : "Se reviso el equipo y se pidio repuesto.")
                        .i(t.minutos / partes).t(cod4(t.tecnico)).t(fechaIso(dia + 1 + pz, 9 * 3600))
                        .t(clientes_[c.cuenta].codigo).t("AB" + ceros(c.numero % 1000, 3) + "CD")
                        .t(ceros(t.minutos / 60, 2) + ":" + ceros(t.minutos % 60, 2))
                        .tn(x.finalizada ? fechaIso(dia + 1 + pz, 17 * 3600) : "").fin();
            }
        }
    }
    if (tc == "NP" && !x.anulada && azar_.porMil(500)) {
        ++idPreparacion_;
        // A picking older than five days is closed with the full quantities. A recent one stays
        // open with half of each, rounded down, so a line of 5 shows 2 and a line of 1 shows none.
        const bool terminada = antiguedad > 5;
        qPrep_->i(idPreparacion_).t(fechaIso(dia + 1, 8 * 3600)).tn(terminada ? fechaIso(dia + 1, 12 * 3600) : "")
            .t("OPERADOR").fin();
        for (const Linea &l : c.lineas) {
            const Articulo &a = articulos_[l.articulo];
            qPrepDet_->i(idPreparacion_).t(tc).t(c.id).t(a.codigo).t(cod4(a.unidad)).d(double(l.cantidad))
                .d(double(terminada ? l.cantidad : l.cantidad / 2)).fin();
        }
    }

    // Stock leaves with invoices, tickets and delivery notes; credit notes bring it back.
    const int deposito = c.unegocio;
    if (tc == "FC" || tc == "TK" || tc == "RM")
        escribeStock(c, -1, deposito, "");
    else if (tc == "NC")
        escribeStock(c, 1, deposito, "");

    if (tc == "FC" || tc == "ND" || tc == "TK" || tc == "NC")
        acumulaRanking(c, tc == "NC" ? 1 : -1);
    // The list holds the 20 latest budgets; the oldest is dropped when another one comes in.
    if (tc == "PR" && c.moneda == 1) {
        presupuestos_.push_back(c);
        if (presupuestos_.size() > 20)
            presupuestos_.erase(presupuestos_.begin());
    }

    if (tc == "FC" || tc == "ND" || tc == "TK") {
        escribeAsientoVenta(c, false);
        const int d = registraDeuda(c);
        // One draw from 0 to 999 picks the way the debt is paid. For a late payer: below 300 in
        // full, 60 to 149 days after the due date; below 500 in two payments; otherwise never
        // planned. For the rest: below 800 in full within 25 days, below 880 in two payments,
        // otherwise left open.
        const int r = int(azar_.menorQue(1000));
        const int64_t vence = dia + k.dias;
        if (tc == "TK") {
            if (r < 970)
                agendaCobro(d, dia, 1000);
        } else if (k.moroso) {
            if (r < 300)
                agendaCobro(d, vence + 60 + int64_t(azar_.menorQue(90)), 1000);
            else if (r < 500) {
                // Two payments: 40% first, then 1000 thousandths, meaning all that is still open.
                // Of 100000 that is 40000 and then 60000. The gap between the dates is wider than
                // the six days agendaCobro can add, so both cannot fall in the same receipt.
                agendaCobro(d, vence + 20 + int64_t(azar_.menorQue(30)), 400);
                agendaCobro(d, vence + 120 + int64_t(azar_.menorQue(60)), 1000);
            }
        } else if (r < 800) {
            agendaCobro(d, vence + int64_t(azar_.menorQue(26)), 1000);
        } else if (r < 880) {
            agendaCobro(d, vence + int64_t(azar_.menorQue(10)), 400 + int(azar_.menorQue(300)));
            agendaCobro(d, vence + 30 + int64_t(azar_.menorQue(50)), 1000);
        }
    } else if (tc == "NC") {
        escribeAsientoVenta(c, true);
        if (aplicaA >= 0) {
            Deuda &o = deudas_[aplicaA];
            // A credit larger than the open balance is applied up to that balance; the rest stays
            // unapplied in the customer's account.
            const int64_t imp = std::min(o.saldo, c.total);
            // cancelaDeuda lowers both balances and returns the pesos, so the application is
            // written in the currency of the ledger.
            escribeAplicacion(c, o, cancelaDeuda(o, imp), false);
        }
    }
    return n;
}

// Delivery notes: most are invoiced a few days later.
void Generador::programaFactura(const Cpte &remito, int64_t &porFacturar)
{
    int64_t diaFactura = remito.dia + 1 + int64_t(azar_.menorQue(10));
    if (diaDeSemana(diaFactura) == 6)
        ++diaFactura;
    const bool seFactura = azar_.porMil(650) && diaFactura <= p_.hasta;
    porFacturar = !seFactura;
    if (seFactura)
        derivados_.emplace(diaFactura, remito);
}

// Turns an order into its delivery note with the same lines and prices. Stock leaves here, but
// there is no entry and no debt: those come with the invoice. As it is not called through the
// daily mix, it adds its lines to lineasHechas_ itself.
void Generador::emiteRemitoDePedido(const Cpte &pedido, int64_t dia)
{
    Cpte c = pedido;
    c.tc = "RM";
    c.letra = 'R';
    c.dia = dia;
    c.segundos = 8 * 3600 + int(azar_.menorQue(4 * 3600));
    c.tcOrigen = "NP";
    // Taken from the order and not from the copy, whose id numera is about to replace.
    c.idOrigen = pedido.id;
    calculaTotales(c);
    numera(c);
    int64_t porFacturar = 0;
    programaFactura(c, porFacturar);
    ExtrasCab x;
    x.fechaEntrega = dia;
    x.comentarios = "Entrega del pedido " + ceros(pedido.sucursal, 4) + "-" + ceros(pedido.numero, 8);
    escribeCabeceraVenta(c, x);
    escribeLineasVenta(c, porFacturar);
    escribeStock(c, -1, c.unegocio, "");
    lineasHechas_ += int64_t(c.lineas.size());
}

// Adds the lines to the totals of their article and month, keyed by the first day of that month.
// Callers pass -1 for sales and 1 for credit notes, so sold figures build up as negative numbers:
// a sale of 3 and a return of 1 leave -2. Cost is the article's catalogue cost.
void Generador::acumulaRanking(const Cpte &c, int signo)
{
    // The totals are in pesos, and amounts in another currency cannot be added to them.
    if (c.moneda != 1)
        return;
    const FechaCivil f = civilDesdeDias(c.dia);
    const int64_t mes = diasDesdeCivil(f.anio, f.mes, 1);
    for (const Linea &l : c.lineas) {
        Acumulado &a = ranking_[{mes, l.articulo}];
        a.cantidad += double(signo * l.cantidad);
        a.costo += signo * articulos_[l.articulo].costo * l.cantidad;
        a.venta += signo * l.total;
    }
}

// Invoices a delivery note with its same lines. It writes no stock movement, because the goods
// left with the note and would be taken out twice. The letter becomes the customer's own, and the
// number is drawn after that change.
void Generador::emiteFacturaDeRemito(const Cpte &remito, int64_t dia)
{
    Cpte c = remito;
    c.tc = "FC";
    c.dia = dia;
    c.segundos = 8 * 3600 + int(azar_.menorQue(11 * 3600));
    c.letra = clientes_[c.cuenta].letra;
    c.tcOrigen = "RM";
    c.idOrigen = remito.id;
    calculaTotales(c);
    numera(c);
    ExtrasCab x;
    x.comentarios = "Segun remito " + ceros(remito.sucursal, 4) + "-" + ceros(remito.numero, 8);
    escribeCabeceraVenta(c, x);
    escribeLineasVenta(c, 0);
    // Used only to carry the note's identity to escribeAplicacion. It is not added to deudas_, so
    // the delivery note never counts as an amount owed.
    Deuda origen;
    origen.tc = remito.tc;
    origen.id = remito.id;
    origen.sucursal = remito.sucursal;
    origen.numero = remito.numero;
    origen.letra = remito.letra;
    origen.cuenta = remito.cuenta;
    escribeAplicacion(c, origen, c.total, false);
    escribeAsientoVenta(c, false);
    acumulaRanking(c, -1);
    const int d = registraDeuda(c);
    const Cliente &k = clientes_[c.cuenta];
    // Late payers get no payment plan here, so these invoices stay open unless a credit note
    // reaches them.
    if (!k.moroso && azar_.porMil(850))
        agendaCobro(d, dia + k.dias + int64_t(azar_.menorQue(20)), 1000);
    lineasHechas_ += int64_t(c.lineas.size());
}

// Purchase counterpart of emiteVenta, with the same contract: it returns the lines written, or 0
// before using a number if none fit. Invoices and debit notes post an entry and open a debt,
// credit notes post and reduce one, and purchase orders and supplier delivery notes post nothing.
int64_t Generador::emiteCompra(const std::string &tc, int64_t dia, int64_t maxLineas)
{
    Cpte c;
    c.tc = tc;
    c.compra = true;
    c.dia = dia;
    c.segundos = 9 * 3600 + int(azar_.menorQue(8 * 3600));
    c.cuenta = azar_.sesgado(int(proveedores_.size()));
    const Proveedor &p = proveedores_[c.cuenta];
    c.unegocio = 1;
    c.vendedor = 0;
    // Purchase orders are our own paper, with letter X and branch 1; the other types carry the
    // supplier's branch.
    if (tc == "OC") {
        c.letra = 'X';
        c.sucursal = 1;
    } else if (tc == "RMC") {
        c.letra = 'R';
        c.sucursal = p.sucursal;
    } else {
        c.letra = p.letra;
        c.sucursal = p.sucursal;
    }
    static const std::array<int, 8> pesosLineas = {18, 18, 16, 14, 12, 10, 7, 5};
    int n = 1 + azar_.porPesos(pesosLineas);
    if (tc == "NCC" || tc == "NDC")
        n = 1;
    n = int(std::min<int64_t>(n, maxLineas));
    if (n <= 0)
        return 0;
    armaLineas(c, n, true);
    // A supplier under the simplified regime invoices with letter C: its
    // prices are final and its vouchers carry no VAT to credit.
    if (c.letra == 'C')
        for (Linea &l : c.lineas)
            l.ivaBp = 0;
    // Runs after the rates of a letter C voucher are cleared, so that its VAT comes out as zero
    // and its total equals its net.
    calculaTotales(c);
    numera(c);

    ExtrasCab x;
    x.usuario = "OPERADOR";
    if (tc == "OC") {
        x.fechaEntrega = dia + 7 + int64_t(azar_.menorQue(14));
        // Delivery is at most 20 days after the order and reception at most 4 later, so asking for
        // more than 25 days keeps the reception from falling after the last day.
        const bool recibida = p_.hasta - dia > 25 && azar_.porMil(850);
        x.fechaRecepcion = recibida ? x.fechaEntrega + int64_t(azar_.menorQue(5)) : -1;
        x.aprobado = azar_.porMil(900);
        x.finalizada = recibida;
        x.comentarios = "Orden de compra para reposicion";
    }
    escribeCabeceraCompra(c, x);
    escribeLineasCompra(c);
    const int deposito = azar_.porMil(800) ? 1 : 2 + int(azar_.menorQue(2));
    // Goods come in with the invoice or with the supplier's delivery note. A purchase order moves
    // nothing yet.
    if (tc == "FCC" || tc == "RMC")
        escribeStock(c, 1, deposito, "");

    if (tc == "FCC" || tc == "NDC") {
        escribeAsientoCompra(c, false);
        const int d = registraDeuda(c);
        if (azar_.porMil(880))
            agendaCobro(d, dia + p.dias + int64_t(azar_.menorQue(16)), 1000);
    } else if (tc == "NCC") {
        escribeAsientoCompra(c, true);
        auto &lista = deudasPorProveedor_[c.cuenta];
        // Takes the newest open debt among the supplier's last ten, and applies at most what is
        // still owed on it.
        for (int j = int(lista.size()) - 1, vistos = 0; j >= 0 && vistos < 10; --j, ++vistos) {
            Deuda &o = deudas_[lista[j]];
            if (o.saldo > 0) {
                const int64_t imp = std::min(o.saldo, c.total);
                escribeAplicacion(c, o, imp, false);
                o.saldo -= imp;
                break;
            }
        }
    }
    return n;
}

// Receipts of the day: one per customer and currency, paying what was planned.
void Generador::emiteCobros(int64_t dia)
{
    auto it = cobros_.find(dia);
    if (it == cobros_.end())
        return;
    // Ordered by customer and then currency, so debts in dollars and in pesos of one customer go
    // to separate receipts. Amounts are in the currency of the debt.
    std::map<std::pair<int, int>, std::vector<std::pair<int, int64_t>>> porCliente;
    for (const Cobro &cb : it->second) {
        Deuda &d = deudas_[cb.deuda];
        if (d.saldo <= 0)
            continue;
        // The share is taken from what is open today, not from the original total. Balances are
        // lowered later, so a debt should appear once per day; the gap between the two payments
        // planned in emiteVenta sees to that. Debts settled meanwhile are skipped.
        int64_t imp = cb.porMil >= 1000 ? d.saldo : d.saldo * cb.porMil / 1000;
        imp = std::min(imp, d.saldo);
        if (imp <= 0)
            continue;
        porCliente[{d.cuenta, d.moneda}].push_back({cb.deuda, imp});
    }
    cobros_.erase(it);

    for (const auto &[clave, items] : porCliente) {
        const Cliente &k = clientes_[clave.first];
        Cpte r;
        r.tc = "CB";
        r.letra = 'X';
        r.dia = dia;
        r.segundos = 9 * 3600 + int(azar_.menorQue(9 * 3600));
        r.cuenta = clave.first;
        r.unegocio = k.unegocio;
        r.sucursal = k.unegocio;
        r.vendedor = k.vendedor;
        r.moneda = clave.second;
        r.cotizacion = r.moneda == 2 ? cotizacionDolar(dia) : 10000;
        int64_t aplicado = 0;
        for (const auto &it2 : items)
            aplicado += it2.second;
        // Now and then the customer pays something on account.
        int64_t aCuenta = 0;
        // From 5000 to 54000 pesos in cents, or a thousandth of that in dollars, 5 to 54. It
        // raises the receipt's total but is applied to no voucher. Account 0 does not pay on
        // account.
        if (clave.first != 0 && azar_.porMil(40))
            aCuenta = (5 + int64_t(azar_.menorQue(50))) * 1000 * 100 / (r.moneda == 2 ? 1000 : 1);
        r.total = aplicado + aCuenta;
        numera(r);

        // Means of payment.
        std::vector<LineaAsiento> medios;
        // What is still to be covered. Each means of payment takes its part off, and whatever
        // remains becomes cash, so the means add up to the receipt's total in its own currency.
        int64_t resto = r.total;
        ExtrasCab x;
        x.usuario = "ADMIN";
        // Withholding needs a letter A customer, a receipt in pesos and more than 500000 pesos.
        const bool retiene = k.letra == 'A' && r.moneda == 1 && r.total > 50000000 && azar_.porMil(350);
        if (retiene) {
            LineaAsiento l;
            const int tipo = int(azar_.menorQue(3));
            l.cuenta = tipo == 0 ? cta::kRetGanSufrida : (tipo == 1 ? cta::kRetIvaSufrida : cta::kRetIbSufrida);
            // 2%, 3% or 1.5% of the receipt according to the kind. The same amount is copied to
            // the matching header field, which is why the header is written after the means are
            // known.
            l.importe = aplicaTasa(r.total, tipo == 0 ? 200 : (tipo == 1 ? 300 : 150));
            l.detalle = tipo == 0 ? "Retencion Ganancias" : (tipo == 1 ? "Retencion IVA" : "Retencion Ingresos Brutos");
            l.nroBancario = ceros(int64_t(azar_.menorQue(100000000)), 8);
            (tipo == 0 ? x.retGan : (tipo == 1 ? x.retIva : x.retIb)) = l.importe;
            resto -= l.importe;
            medios.push_back(l);
        }
        // 0 is cash, 1 cheques, 2 card and 3 half cheques and half cash, though the last one falls
        // back to cash at 20000 pesos or less. Receipts in a foreign currency are cash only.
        const int forma = r.moneda != 1 ? 0 : azar_.porPesos(std::array<int, 4>{45, 28, 15, 12});
        if (forma == 1 || (forma == 3 && resto > 2000000)) {
            // One or two cheques, the rest in cash.
            const int cheques = resto > 100000000 ? 2 : 1;
            int64_t enCheques = forma == 3 ? resto / 2 : resto;
            static const int bancos[] = {11, 7, 14, 72, 17, 285, 191};
            for (int j = 0; j < cheques; ++j) {
                LineaAsiento l;
                l.cuenta = cta::kValoresADepositar;
                // The last cheque takes what is left, so an odd cent is not lost: 150000001 cents
                // split into 75000000 and 75000001.
                l.importe = j + 1 == cheques ? enCheques : enCheques / 2;
                enCheques -= l.importe;
                l.idBanco = cod4(bancos[azar_.menorQue(7)]);
                l.nroBancario = ceros(int64_t(10000000 + azar_.menorQue(89999999)), 8);
                l.vencimiento = dia + int64_t(azar_.menorQue(60));
                l.observacion = k.cuit;
                l.detalle = "Cheque " + l.nroBancario;
                resto -= l.importe;
                medios.push_back(l);
            }
        } else if (forma == 2) {
            LineaAsiento l;
            const bool debito = azar_.porMil(400);
            l.cuenta = debito ? cta::kTarjetasDebito : cta::kTarjetasCredito;
            l.importe = resto;
            l.cuotas = debito ? 1 : (azar_.porMil(500) ? 1 : (azar_.porMil(500) ? 3 : 6));
            l.cupon = ceros(int64_t(azar_.menorQue(1000000)), 6);
            l.socio = "XXXX-XXXX-XXXX-" + ceros(int64_t(azar_.menorQue(10000)), 4);
            l.detalle = debito ? "Tarjeta de Debito" : "Tarjeta de Credito";
            resto = 0;
            medios.push_back(l);
        }
        if (resto > 0) {
            LineaAsiento l;
            l.cuenta = r.moneda == 2 ? cta::kCajaDolares : cta::kCajaPesos;
            l.importe = resto;
            l.detalle = "Efectivo";
            medios.push_back(l);
            // Cash in pesos is also added up by day and business unit; dollars are kept out so the
            // sum stays in one currency.
            if (r.moneda == 1)
                cajaCobros_[{dia, r.unegocio}] += resto;
        }

        x.comentarios = aCuenta ? "Incluye pago a cuenta" : "";
        escribeCabeceraVenta(r, x);
        // What the receipt cancels, in pesos: each voucher at its own rate.
        std::vector<int64_t> pesosAplicados;
        int64_t aplicadoPesos = 0;
        for (const auto &[deuda, imp] : items) {
            // Called once per item, since it lowers the balances. The pesos are kept in the order
            // of items, which the applications at the end rely on.
            pesosAplicados.push_back(cancelaDeuda(deudas_[deuda], imp));
            aplicadoPesos += pesosAplicados.back();
        }
        std::vector<LineaAsiento> v;
        LineaAsiento cab;
        cab.cuenta = k.codigo;
        cab.debe = false;
        cab.importe = r.total;
        cab.detalle = referencia(r);
        if (r.moneda != 1 && aplicado > 0) {
            // The customer is credited with what it owed in pesos, at the
            // rate of the vouchers it pays (what it pays on account too), and
            // its line carries that rate, so that the line and its open part
            // give back their dollars; the means are at today's rate, and the
            // gap between the rates goes to the exchange differences.
            cab.cotizacion = std::round(double(aplicadoPesos) / double(aplicado) * 1e6) / 1e6;
            cab.importe = aplicadoPesos + std::llround(double(aCuenta) * cab.cotizacion);
            for (auto &m : medios)
                m.importe = enPesos(m.importe, r.cotizacion);
        }
        v.push_back(cab);
        int64_t enMedios = 0;
        for (auto &m : medios) {
            m.debe = true;
            enMedios += m.importe;
            v.push_back(m);
        }
        // In pesos both sides already match and no line is added. When the means are worth more
        // than what was cancelled the gap goes on the credit side, otherwise on the debit side, so
        // the entry balances either way and any rounding of the conversion is absorbed too.
        if (enMedios != cab.importe) {
            LineaAsiento l;
            l.cuenta = cta::kDiferenciasCambio;
            l.debe = enMedios < cab.importe;
            l.importe = enMedios < cab.importe ? cab.importe - enMedios : enMedios - cab.importe;
            l.detalle = "Diferencia de cambio";
            l.moneda = 1;   // a gain or loss in pesos, not an amount of the foreign currency
            l.cotizacion = 1;
            v.push_back(l);
        }
        escribeAsiento(r, "CB", v, k.codigo, k.nombre, cab.importe);
        size_t n = 0;
        for (const auto &it2 : items)
            escribeAplicacion(r, deudas_[it2.first], pesosAplicados[n++], true);
    }
}

// Payment orders of the day: one per supplier.
void Generador::emitePagos(int64_t dia)
{
    auto it = pagos_.find(dia);
    if (it == pagos_.end())
        return;
    std::map<int, std::vector<std::pair<int, int64_t>>> porProveedor;
    for (const Cobro &cb : it->second) {
        Deuda &d = deudas_[cb.deuda];
        // Settled meanwhile by a credit note, perhaps: such a debt is left out, and a supplier
        // with none open gets no order.
        if (d.saldo > 0)
            porProveedor[d.cuenta].push_back({cb.deuda, d.saldo});
    }
    pagos_.erase(it);
    for (const auto &[prov, items] : porProveedor) {
        const Proveedor &p = proveedores_[prov];
        Cpte r;
        r.tc = "OPG";
        r.compra = true;
        r.letra = 'X';
        r.sucursal = 1;
        r.dia = dia;
        r.segundos = 10 * 3600 + int(azar_.menorQue(6 * 3600));
        r.cuenta = prov;
        r.unegocio = 1;
        int64_t total = 0;
        for (const auto &i2 : items)
            total += i2.second;
        r.total = total;
        numera(r);
        ExtrasCab x;
        x.usuario = "ADMIN";
        std::vector<LineaAsiento> v;
        LineaAsiento cab;
        cab.cuenta = p.codigo;
        cab.debe = true;
        cab.importe = total;
        cab.detalle = referencia(r);
        v.push_back(cab);
        int64_t resto = total;
        // Letter A suppliers paid more than 300000 pesos may have 2% withheld. The supplier is
        // still debited with the total; the withheld part is credited to its own account and only
        // the rest leaves through the bank, a cheque or cash.
        if (p.letra == 'A' && total > 30000000 && azar_.porMil(300)) {
            LineaAsiento l;
            l.cuenta = cta::kRetGanADepositar;
            l.debe = false;
            l.importe = aplicaTasa(total, 200);
            l.detalle = "Retencion Ganancias RG 830";
            l.nroBancario = ceros(int64_t(azar_.menorQue(100000000)), 8);
            x.retGan = l.importe;
            resto -= l.importe;
            v.push_back(l);
        }
        const int forma = azar_.porPesos(std::array<int, 3>{50, 35, 15});
        LineaAsiento l;
        l.debe = false;
        l.importe = resto;
        if (forma == 0) {
            l.cuenta = azar_.porMil(600) ? cta::kBancoNacion : cta::kBancoGalicia;
            l.detalle = "Transferencia bancaria";
            l.nroBancario = ceros(int64_t(azar_.menorQue(100000000)), 8);
        } else if (forma == 1) {
            l.cuenta = cta::kChequesDiferidos;
            l.chequePropio = true;
            l.idBanco = cod4(11);
            l.nroBancario = ceros(int64_t(20000000 + azar_.menorQue(9999999)), 8);
            l.vencimiento = dia + 30 + int64_t(azar_.menorQue(30));
            l.observacion = "30-71234567-3";
            l.detalle = "Cheque propio " + l.nroBancario;
        } else {
            l.cuenta = cta::kCajaPesos;
            l.detalle = "Efectivo";
            // Cash paid out is added up by day and business unit, apart from the cash received in
            // cajaCobros_.
            cajaPagos_[{dia, r.unegocio}] += resto;
        }
        v.push_back(l);
        escribeCabeceraVenta(r, x);
        escribeAsiento(r, "PG", v, p.codigo, p.nombre, total);
        for (const auto &[deuda, imp] : items) {
            Deuda &d = deudas_[deuda];
            escribeAplicacion(r, d, imp, true);
            d.saldo -= imp;
        }
    }
}

// Corrects stock without any customer or supplier, hence the account -1 that escribeStock and
// escribeAsiento test for. Lines are valued at cost, so the entry moves exactly the value of the
// goods. No header or line rows are written, and the lines do not count towards lineasHechas_.
void Generador::emiteAjusteStock(int64_t dia, bool positivo)
{
    Cpte c;
    c.tc = positivo ? "AJP" : "AJN";
    c.letra = 'X';
    c.sucursal = 1;
    c.dia = dia;
    c.segundos = 18 * 3600;
    c.cuenta = -1;
    c.unegocio = 1 + int(azar_.menorQue(3));
    const int n = 1 + int(azar_.menorQue(4));
    for (int j = 0; j < n; ++j) {
        Linea l;
        l.articulo = articulosVenta_[azar_.menorQue(articulosVenta_.size())];
        l.cantidad = 1 + int64_t(azar_.menorQue(positivo ? 20 : 6));
        l.precio = articulos_[l.articulo].costo;
        l.total = l.precio * l.cantidad;
        if (articulos_[l.articulo].usaLote)
            l.lote = "L" + ceros(l.articulo + 1, 7);
        c.lineas.push_back(l);
    }
    numera(c);
    const std::string motivo = cod4(positivo ? 2 : 3);
    escribeStock(c, positivo ? 1 : -1, c.unegocio, motivo);
    int64_t valor = 0;
    for (const Linea &l : c.lineas)
        valor += l.total;
    std::vector<LineaAsiento> v(2);
    // A positive adjustment debits goods against the adjustment account, and a negative one does
    // the opposite. Both lines carry one amount, so the entry balances by construction.
    v[0].cuenta = positivo ? cta::kMercaderias : cta::kAjusteStock;
    v[1].cuenta = positivo ? cta::kAjusteStock : cta::kMercaderias;
    v[0].debe = true;
    v[1].debe = false;
    v[0].importe = v[1].importe = valor;
    v[0].detalle = v[1].detalle = referencia(c);
    escribeAsiento(c, "DG", v, positivo ? cta::kMercaderias : cta::kAjusteStock, motivo, valor);
}

void Generador::stockInicial()
{
    // Opening stock of every article in the three sales warehouses, and the
    // opening entry that carries it.
    int64_t valor = 0;
    // Dated the day before the first one, so every later movement starts from a balance. The three
    // vouchers take numbers 1 to 3 of the positive adjustments, and later ones go on from 4.
    // Warehouse 1 gets 150 to 499 units of each article, the others 40 to 199.
    for (int dep = 1; dep <= 3; ++dep) {
        Cpte c;
        c.tc = "AJP";
        c.letra = 'X';
        c.sucursal = 1;
        c.dia = desde_ - 1;
        c.segundos = 7 * 3600;
        c.cuenta = -1;
        c.unegocio = dep;
        for (int a : articulosVenta_) {
            Linea l;
            l.articulo = a;
            l.cantidad = dep == 1 ? 150 + int64_t(azar_.menorQue(350)) : 40 + int64_t(azar_.menorQue(160));
            l.precio = articulos_[a].costo;
            l.total = l.precio * l.cantidad;
            if (articulos_[a].usaLote)
                l.lote = "L" + ceros(a + 1, 7);
            valor += l.total;
            c.lineas.push_back(l);
        }
        numera(c);
        escribeStock(c, 1, dep, cod4(1));
    }
    Cpte as;
    as.tc = "AS";
    as.letra = 'X';
    as.sucursal = 1;
    as.dia = desde_ - 1;
    as.segundos = 7 * 3600;
    as.cuenta = -1;
    numera(as);
    // Lines are debits by default, so only the capital is switched to credit. It is the sum of the
    // other three, which keeps the entry balanced whatever stock was drawn. The fixed amounts are
    // cents: 5 million pesos in cash and 25 million in the bank.
    std::vector<LineaAsiento> v(4);
    v[0].cuenta = cta::kCajaPesos;
    v[0].importe = 500000000;
    v[1].cuenta = cta::kBancoNacion;
    v[1].importe = 2500000000;
    v[2].cuenta = cta::kMercaderias;
    v[2].importe = valor;
    v[3].cuenta = cta::kCapital;
    v[3].debe = false;
    v[3].importe = v[0].importe + v[1].importe + v[2].importe;
    for (auto &l : v)
        l.detalle = "Asiento de apertura";
    escribeAsiento(as, "DG", v, cta::kCapital, "Apertura", v[3].importe);
}

// ---------------------------------------------------------------------------

void Generador::comprobantes()
{
    qVta_ = &ins("V_MV_CPTE",
                 {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "FECHA", "CUENTA", "NOMBRE", "DOMICILIO", "LOCALIDAD",
                  "CODIGOPOSTAL", "TELEFONO", "OBSERVACIONES", "COMENTARIOS", "UNEGOCIO", "ANULADA", "IdVendedor",
                  "IDCOND_CPRA_VTA", "IMPORTE", "MONEDA", "COTIZACION", "IMPORTE_S_IVA", "PORCDESCUENTO1",
                  "IMPDESCUENTO1", "ImporteImpuestosInternos", "AlicIva", "AlicIva2", "ImporteIva", "ImporteIva2",
                  "AlicIvaRec", "ImporteIvaRec", "RETIVA_IMPORTE", "RETGAN_IMPORTE", "RETIBR_IMPORTE",
                  "RETSUSS_IMPORTE", "USUARIO", "FECHAENTREGA", "nroordendetrabajo", "BLOQUEADA", "documentotipo",
                  "DOCUMENTONUMERO", "CodCpteAfip", "CondicionIva", "TCORIGEN", "COMPROBANTEORIGEN",
                  "COMPLEMENTOORIGEN", "IdReparto", "EnComodato", "APROBADO", "FINALIZADA", "COMPLEMENTARIO",
                  "FechaHora_Grabacion", "FechaHora_Modificacion", "IdMotivoVta", "IdCajas"});
    qVtaLin_ = &ins("V_MV_CPTEINSUMOS",
                    {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDARTICULO", "DESCRIPCION", "IDUNIDAD", "CANTIDAD",
                     "COSTO", "IMPORTE", "TOTAL", "TotalFinal", "AlicIva", "IMPORTE_S_IVA", "IMPORTEDTO", "PorcDto",
                     "Impuestos", "Exento", "EntregadoMostrador", "Nro_Lote", "CantidadUd", "IdUnidadBase",
                     "Equiv_UDBase", "CANTIDAD_ORIGEN", "Cantidadpreparada", "CANTIDADAFACTURAR", "Secuencia",
                     "idLista", "IdDeposito", "Presentacion", "CodigoArtProveedor"});
    qCpa_ = &ins("C_MV_CPTE",
                 {"TC", "IDCOMPROBANTE", "CUENTA", "SUCURSAL", "NUMERO", "LETRA", "FECHA", "NOMBRE", "DOMICILIO",
                  "LOCALIDAD", "CODIGOPOSTAL", "TELEFONO", "COMENTARIOS", "OBSERVACIONES", "UNEGOCIO", "ANULADA",
                  "IMPORTE", "MONEDA", "COTIZACION", "IMPORTE_S_IVA", "PORCDESCUENTO1", "IMPDESCUENTO1",
                  "ImporteImpuestosInternos", "AlicIva", "AlicIva2", "ImporteIva", "ImporteIva2", "AlicIvaRec",
                  "ImporteIvaRec", "USUARIO", "FECHAENTREGA", "FECHARECEPCION", "APROBADO", "FINALIZADO", "Garantia",
                  "CondicionIva", "IdReparto", "EnComodato"});
    qCpaLin_ = &ins("C_MV_CPTEINSUMOS",
                    {"TC", "IDCOMPROBANTE", "CUENTA", "IDARTICULO", "DESCRIPCION", "IDUNIDAD", "CANTIDAD", "COSTO",
                     "IMPORTE", "TOTAL", "TotalFinal", "AlicIva", "IMPORTE_S_IVA", "PorcDto", "Impuestos", "Exento",
                     "Nro_Lote", "CantidadUd", "IdUnidadBase", "Equiv_UDBase", "Secuencia", "idLista", "IdDeposito",
                     "Presentacion", "Precio_Lista", "CodigoArtProveedor"});
    qStk_ = &ins("V_PRASKO",
                 {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "SECUENCIA", "FECHA", "IdCaja", "IDDEPOSITO",
                  "IDDEPOSITO_DESTINO", "IdPosicion", "IDARTICULO", "DESCRIPCION", "NroLote", "ControladoPor",
                  "IdOrigen", "NroSerie", "IDUNIDAD", "CANTIDAD", "CantidadUD", "IdUnidadBase", "EQUIV_UDBASE",
                  "CUENTAPROVEEDOR", "IdMotivoStock", "PRECIOVENTA", "Importe_S_Iva", "COSTO", "Impuestos",
                  "DtoItem", "TC_ORIGEN", "IDCOMPROBANTE_ORIGEN", "Id_Origen", "IVARI", "IVARNI", "IdTecnico",
                  "IdVendedor", "UNEGOCIO", "ARTMONEDA", "ARTCOTIZACION", "EnComodato", "ANULADO", "IDVIAJE",
                  "Revisado"});
    qAsi_ = &ins("MV_ASIENTOS",
                 {"TC", "SUCURSAL", "NUMERO", "LETRA", "SECUENCIA", "CUENTA", "FECHA", "FECHASUBDIARIO",
                  "VENCIMIENTO", "DETALLE", "IMPORTE", "DEBE-HABER", "MONEDA", "COTIZACION",
                  "NroComprobanteBancario", "IdBanco", "TJ_Cuotas", "TJ_NroCupon", "TJ_NroSocio", "tj_observaciones",
                  "ChPropio", "Tipo_Reg", "Mes_Operativo", "NUMERO ASIENTO", "PERIODO", "UNEGOCIO", "IdVendedor",
                  "IdCajas", "ESRESUMEN", "ES_SALDO_APERTURA", "EsCierre", "EsAjuste", "CABCUENTA", "CABNOMBRE",
                  "CABIMPORTE", "conciliado", "Estado", "TC_ORIGEN", "CPTE_ORIGEN", "LIVA_TIPO", "LIVA_ImpNetoGrav",
                  "LIVA_ImpNetoNGrav", "LIVA_EXENTO", "LIVA_ImpIVA", "LIVA_ImpIVAREC", "LIVA_ImpIVA2",
                  "LIVA_ImpIVA3", "LIVA_ImpIVA4", "LIVA_TOTAL", "LIVA_Ret_IBtos", "LIVA_Ret_Ganancias",
                  "LIVA_Ret_Perc", "FechaHora_Grabacion", "USUARIO_LOGEADO"});
    qApl_ = &ins("MV_APLICACION",
                 {"TC", "SUCURSAL", "NUMERO", "LETRA", "IDCOMPROBANTE", "TCO_ORIGEN", "SUCURSAL_ORIGEN",
                  "NUMERO_ORIGEN", "LETRA_ORIGEN", "IDCOMPROBANTE_ORIGEN", "IMPORTE", "TC_PRINT",
                  "IDCOMPROBANTE_PRINT", "CUENTA"});
    qTar_ = &ins("V_MV_CPTETAREAS",
                 {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDTAREA", "DESCRIPCION", "HORAS", "VALORHORA",
                  "valorHora_S_Iva", "TOTAL", "DESCRIPCIONADICIONAL", "IDTECNICO", "USUARIO", "FechaEstInicio",
                  "FechaEstFin", "FechaREALInicio", "FechaREALFin", "Prioridad", "FHPRESENTACION", "FhEmision",
                  "FhEntrega", "NroExp"});
    qDia_ = &ins("V_MV_DIARIOS",
                 {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDTAREA", "DESCRIPCION", "OBSERVACIONES", "MINUTOS",
                  "IDTECNICO", "FECHA", "CUENTA", "MATRICULA", "TiempoEstimado", "FechaRealFin"});
    qCco_ = &ins("MV_ASIENTOSCCOSTO", {"MES_OPERATIVO", "TIPO_REG", "PERIODO", "NUMERO ASIENTO"});
    qPrep_ = &ins("MV_PREPARACION", {"IDPREPARACION", "FECHA_INICIO", "FECHA_FINALIZACION", "USUARIO"});
    qPrepDet_ = &ins("MV_PREPARACION_DETALLES",
                     {"IDPREPARACION", "TC", "IDCOMPROBANTE", "IDARTICULO", "IDUNIDAD", "CANTIDAD", "CANTIDADPREPARADA"});

    // Has to precede the daily loop: purchases index both tables by supplier, and those without
    // articles keep an empty list.
    deudasPorProveedor_.assign(proveedores_.size(), {});
    articulosPorProveedor_.assign(proveedores_.size(), {});
    for (int a : articulosVenta_)
        articulosPorProveedor_[articulos_[a].proveedor].push_back(a);

    // Ten warehouse blocks, indexed by the warehouse number itself. It must be sized before
    // stockInicial, which already adds to it.
    stock_.assign(10 * articulos_.size(), 0.0);
    stockInicial();

    std::vector<int64_t> habiles;
    // Sundays issue no new vouchers, so the lines are shared out among the other days.
    for (int64_t d = desde_; d <= p_.hasta; ++d)
        if (diaDeSemana(d) != 6)
            habiles.push_back(d);
    const int64_t nHabiles = int64_t(habiles.size());

    // Mix of the vouchers that carry lines.
    struct Mezcla { const char *tc; bool compra; int peso; };
    // The weights add up to 100. The list of weights built below keeps the same order, because the
    // position drawn from it is used as an index here.
    static const Mezcla mezcla[] = {{"FC", false, 46}, {"TK", false, 12}, {"NC", false, 4}, {"ND", false, 2},
                                    {"RM", false, 8},  {"NP", false, 6},  {"PR", false, 3}, {"OT", false, 2},
                                    {"FCC", true, 12}, {"NCC", true, 1},  {"NDC", true, 1}, {"RMC", true, 2},
                                    {"OC", true, 1}};
    std::vector<int> pesos;
    for (const auto &m : mezcla)
        pesos.push_back(m.peso);

    int64_t h = 0;
    for (int64_t d = desde_; d <= p_.hasta; ++d) {
        // Orders due for delivery and delivery notes due for invoicing, while lines remain.
        for (auto it = derivados_.lower_bound(d); it != derivados_.end() && it->first == d; it = derivados_.erase(it)) {
            if (lineasHechas_ + int64_t(it->second.lineas.size()) > p_.lineas)
                continue;
            if (it->second.tc == "NP")
                emiteRemitoDePedido(it->second, d);
            else
                emiteFacturaDeRemito(it->second, d);
        }
        emiteCobros(d);
        emitePagos(d);
        if (diaDeSemana(d) == 6)
            continue;
        // The target is cumulative, so a day that went over is made up for by the next ones. With
        // 1000 lines and 300 days it is 3, 6 and 10 on the first three, and exactly 1000 on the
        // last. Lines of derived vouchers count towards it too. The divisor cannot be zero, since
        // this day was itself counted.
        const int64_t objetivo = p_.lineas * (h + 1) / nHabiles;
        ++h;
        while (lineasHechas_ < objetivo) {
            const Mezcla &m = mezcla[azar_.porPesos(pesos)];
            // A voucher may pass the day's target by up to 8 lines, so that it is not cut short,
            // except on the last working day. The room is at least one line while the loop runs,
            // so each turn makes progress, and the cap on what is left keeps the total from going
            // over.
            const int64_t resto = (h == nHabiles ? p_.lineas : objetivo + 8) - lineasHechas_;
            const int64_t hechas = m.compra ? emiteCompra(m.tc, d, std::min<int64_t>(resto, p_.lineas - lineasHechas_))
                                            : emiteVenta(m.tc, d, std::min<int64_t>(resto, p_.lineas - lineasHechas_));
            lineasHechas_ += hechas;
            if (lineasHechas_ >= p_.lineas)
                break;
        }
        const FechaCivil f = civilDesdeDias(d);
        // A negative adjustment on the 27th and, on some months, a positive one on the 14th. When
        // the date is a Sunday it is skipped, not moved, as the loop has already gone on to the
        // next day.
        if (f.dia == 27 || (f.dia == 14 && azar_.porMil(300)))
            emiteAjusteStock(d, f.dia == 14);
    }
}

} // namespace teska::demo
