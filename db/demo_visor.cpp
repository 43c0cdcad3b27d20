/*
 * Writes a small set of sales and purchase vouchers for branch 0090, each a header with its item
 * lines, some with tasks and observations. Dates, account names and the article descriptions not
 * given here are read back from the database, so vouchers, accounts and articles must be in place
 * first. Two lambdas share the header and line inserters: one adds a single sales line, the other
 * writes a whole purchase and works out its net and tax from the lines. The sales headers hold
 * typed totals instead, which have to be kept in step with their lines by hand.
 */
#include "demo_visor.h"

#include <string>

namespace teska::demo {

namespace {

// Nothing is padded here, so the number must come with its eight digits: 00000001 and X give
// 009000000001X.
std::string idDemoVisor(const char *numero, char letra)
{
    return std::string(kSucursalVisor) + numero + letra;
}

// One item of a sales voucher. sinIva is written even when conCantidad is false, while the amount,
// total and discount are then ignored.
struct LineaVenta {
    const char *articulo;
    const char *descripcion;   // null: the article's own
    bool conCantidad;          // false: quantity, amount, total and discount missing
    double cantidad;
    int64_t importe, total, descuento, sinIva;   // cents
};

// The total is typed, not computed, and the header's net is summed from it: 10 units at 900.00 are
// entered as 9,000.00.
struct LineaCompra {
    const char *articulo;
    double cantidad;
    int64_t importe, total;   // cents
};

} // namespace

void datosVisor(sqlite3 *db, Avisos &avisos)
{
    // Two days before the newest sales voucher written so far. On an empty table MAX gives null,
    // the text comes back empty and nothing is written, not even the company name.
    const std::string dia = consultaTexto(db, "SELECT date(MAX(FECHA), '-2 day') FROM V_MV_CPTE");
    if (dia.empty()) return;
    const std::string fecha = dia + " 00:00:00";
    // If the newest voucher is of 10 March, dia is 8 March and the estimated end is 15 March at
    // 18:00.
    const std::string fin = consultaTexto(db, "SELECT date('" + dia + "', '+7 day')") + " 18:00:00";
    const auto nombre = [db](const std::string &cuenta) {
        return consultaTexto(db, "SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '" + cuenta + "'");
    };
    const auto descripcion = [db](const std::string &articulo) {
        return consultaTexto(db, "SELECT DESCRIPCION FROM MA_ARTICULOS WHERE IDARTICULO = '" + articulo + "'");
    };

    // The company name of the pages' title block.
    if (consultaEntero(db, "SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'NOMBRE'") == 0) {
        // Reached only when no NOMBRE setting exists. The value is copied from NOMBREEMPRESA, so
        // that setting must be stored before this runs.
        Insercion c(db, "TA_CONFIGURACION", {"GRUPO", "CLAVE", "VALOR", "VALORAUX", "PoliticaNegocio"}, avisos);
        c.t("DATOS").t("NOMBRE").t(consultaTexto(db, "SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'NOMBREEMPRESA'"))
            .n().b(false).fin();
    }

    // ---- sales: a work order with everything, an annulled delivery note
    Insercion cab(db, "V_MV_CPTE",
                  {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "FECHA", "CUENTA", "NOMBRE", "DOMICILIO", "LOCALIDAD",
                   "CODIGOPOSTAL", "TELEFONO", "MATRICULA", "MODELO", "SERIE", "FECHAESTINICIO", "FECHAESTFIN",
                   "OBSERVACIONES", "COMENTARIOS", "UNEGOCIO", "ANULADA", "IdVendedor", "IDCOND_CPRA_VTA", "IMPORTE",
                   "MONEDA", "COTIZACION", "IMPORTE_S_IVA", "AlicIva", "AlicIva2", "ImporteIva", "ImporteIva2",
                   "USUARIO", "FechaHora_Grabacion"},
                  avisos);
    Insercion ins(db, "V_MV_CPTEINSUMOS",
                  {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDARTICULO", "DESCRIPCION", "IDUNIDAD", "CANTIDAD",
                   "IMPORTE", "TOTAL", "AlicIva", "IMPORTE_S_IVA", "IMPORTEDTO"},
                  avisos);
    const auto lineaVenta = [&](const std::string &tc, const std::string &cpte, const LineaVenta &l) {
        // A null description takes the article's own from MA_ARTICULOS; a given one is passed on
        // with its outer blanks and markup characters.
        ins.t(tc).t(cpte).i(0).t(l.articulo).t(l.descripcion ? std::string(l.descripcion) : descripcion(l.articulo));
        // The nulls stand for IDUNIDAD, CANTIDAD, IMPORTE and TOTAL. Both branches must fill four
        // columns to keep the later ones in place.
        if (l.conCantidad) ins.t("   1").d(l.cantidad).m(l.importe).m(l.total);
        else ins.n().n().n().n();
        ins.d(21).m(l.sinIva);
        // IMPORTEDTO is the last column, after two that are filled in both cases, so the test has
        // to be made again here.
        if (l.conCantidad) ins.m(l.descuento);
        else ins.n();
        ins.fin();
    };

    const std::string ot = idDemoVisor("00000001", 'X');
    const std::string cliente = "112010003";
    // The net of 34,300.00 adds the items (3,000.00 and 1,800.00), the first task (27,000.00) and
    // the transfer observation (2,500.00). Tax at 21% is 7,203.00, which makes the total
    // 41,503.00. A change to any of those rows means redoing these sums.
    cab.t("OT").t(ot).i(0).t(fecha).t(cliente).t(nombre(cliente)).t("Av. San Martin 1450").t("Mendoza").t("5500")
        .t("0261 442-1980").t("AB 123 CD").t("Hilux 2.8").t("8AJHA3CD0N1234567").t(dia + " 08:30:00").t(fin)
        .t("Revisar frenos & luces <urgente>").t("Retira el cliente por la tarde").t("   1").b(false).t("   1")
        .t("   2").m(4150300).t("   1").d(1).m(3430000).d(21).d(10.5).m(720300).m(0).t("VENDEDOR1")
        .t(dia + " 08:30:00").fin();
    // The third line's total is 1.5 by 1,200.00 = 1,800.00, before its discount of 200.00, which
    // goes in a column of its own.
    const LineaVenta lineasOt[] = {
        {"A00001", nullptr, true, 2, 150000, 300000, 0, 150000},
        {"A00002", "  Junta <tapa> & sello  ", false, 0, 0, 0, 0, 80000},
        {"A00003", nullptr, true, 1.5, 120000, 180000, 20000, 120000},
    };
    for (const LineaVenta &l : lineasOt) lineaVenta("OT", ot, l);
    {
        Insercion t(db, "V_MV_CPTETAREAS",
                    {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDTAREA", "DESCRIPCION", "HORAS", "VALORHORA", "TOTAL"},
                    avisos);
        // HORAS is in minutes: 90 minutes at 18,000.00 an hour give 27,000.00. The next task has a
        // rate but null hours and total, so it adds nothing to the net.
        t.t("OT").t(ot).i(0).t("   6").t("Mantenimiento preventivo").i(90).m(1800000).m(2700000).fin();
        t.t("OT").t(ot).i(0).t("   7").t(" Diagnostico de motor ").n().m(1500000).n().fin();
        Insercion o(db, "V_MV_CPTE_OBSERV", {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "TIPO_OBS", "OBSERVACION", "IMPORTE"},
                    avisos);
        o.t("OT").t(ot).i(0).t("EN").t("Trabajo autorizado por el cliente.").m(0).fin();
        o.t("OT").t(ot).i(0).t("PP").t("  Garantia de 90 dias sobre la mano de obra  ").n().fin();
        o.t("OT").t(ot).i(0).t("OC").t("Traslado del vehiculo").m(250000).fin();
    }

    const std::string rm = idDemoVisor("00000001", 'R');
    const std::string otroCliente = "112010005";
    // The six nulls leave the vehicle, the estimated dates and the observations empty. Net and
    // total are both 7,500.00, because the tax amounts are zero although the rates are filled in.
    cab.t("RM").t(rm).i(0).t(fecha).t(otroCliente).t(nombre(otroCliente)).t("Belgrano 220").t("Cordoba").t("5000")
        .t("0351 421-3300").n().n().n().n().n().n().t("Anulado por error de carga").t("   1").b(true).t("   1")
        .t("   1").m(750000).t("   1").d(1).m(750000).d(21).d(10.5).m(0).m(0).t("VENDEDOR1").t(dia + " 10:00:00")
        .fin();
    lineaVenta("RM", rm, {"A00004", nullptr, true, 3, 250000, 750000, 0, 250000});

    // ---- purchases: one invoice number from two suppliers, an annulled credit note
    Insercion ccab(db, "C_MV_CPTE",
                   {"TC", "IDCOMPROBANTE", "CUENTA", "SUCURSAL", "NUMERO", "LETRA", "FECHA", "NOMBRE", "DOMICILIO",
                    "LOCALIDAD", "CODIGOPOSTAL", "TELEFONO", "COMENTARIOS", "OBSERVACIONES", "UNEGOCIO", "ANULADA",
                    "IMPORTE", "MONEDA", "COTIZACION", "IMPORTE_S_IVA", "AlicIva", "AlicIva2", "ImporteIva",
                    "ImporteIva2", "USUARIO"},
                   avisos);
    Insercion cins(db, "C_MV_CPTEINSUMOS",
                   {"TC", "IDCOMPROBANTE", "CUENTA", "IDARTICULO", "DESCRIPCION", "IDUNIDAD", "CANTIDAD", "IMPORTE",
                    "TOTAL", "AlicIva", "IMPORTE_S_IVA"},
                   avisos);
    // Writes a header and its lines under one fixed number, so no two calls may share both type
    // and account.
    const auto compra = [&](const char *tc, const std::string &cuenta, bool anulada, const char *comentario,
                            std::initializer_list<LineaCompra> lineas) {
        const std::string cpte = idDemoVisor("00000001", 'A');
        int64_t neto = 0;
        for (const LineaCompra &l : lineas) neto += l.total;
        // Whole cents, with any fraction cut off: for the first invoice 1250000 * 21 / 100 =
        // 262500, and the total is 15,125.00.
        const int64_t iva = neto * 21 / 100;
        ccab.t(tc).t(cpte).t(cuenta).t(kSucursalVisor).t("00000001").t("A").t(fecha).t(nombre(cuenta))
            .t("Ruta 9 km 12").t("Rosario").t("2000").t("0341 455-0101").t(comentario).t("").t("   1").b(anulada)
            .m(neto + iva).t("   1").d(1).m(neto).d(21).d(10.5).m(iva).m(0).t("OPERADOR").fin();
        for (const LineaCompra &l : lineas)
            cins.t(tc).t(cpte).t(cuenta).t(l.articulo).t(descripcion(l.articulo)).t("   1").d(l.cantidad).m(l.importe)
                .m(l.total).d(21).m(l.importe).fin();
    };
    const std::string proveedor1 = "211010001", proveedor2 = "211010002";
    compra("FCC", proveedor1, false, "Entrega parcial", {{"A00001", 10, 90000, 900000}, {"A00002", 5, 70000, 350000}});
    compra("FCC", proveedor2, false, "", {{"A00003", 4, 100000, 400000}});
    // Same supplier and number as the first invoice; the type alone keeps them apart.
    compra("NCC", proveedor1, true, "Anulada: se emitio de nuevo", {{"A00001", 1, 90000, 90000}});
    {
        const std::string cpte = idDemoVisor("00000001", 'A');
        Insercion t(db, "C_MV_CPTETAREAS",
                    {"TC", "IDCOMPROBANTE", "CUENTA", "IDTAREA", "DESCRIPCION", "HORAS", "VALORHORA", "TOTAL"}, avisos);
        // The supplier's account is needed here too, since type and number match both invoices.
        // The task is 150 minutes at 12,000.00 an hour, 30,000.00, and stays out of the header's
        // net, which compra sums from the item lines.
        t.t("FCC").t(cpte).t(proveedor1).t("   6").t("Instalacion en deposito").i(150).m(1200000).m(3000000).fin();
        Insercion o(db, "C_MV_CPTE_OBSERV", {"TC", "IDCOMPROBANTE", "CUENTA", "TIPO_OBS", "OBSERVACION", "IMPORTE"},
                    avisos);
        o.t("FCC").t(cpte).t(proveedor1).t("EN").t("Entrega en deposito central").m(0).fin();
        o.t("FCC").t(cpte).t(proveedor2).t("EN").t("Mercaderia con remito del proveedor").m(0).fin();
    }
}

} // namespace teska::demo
