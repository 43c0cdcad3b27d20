#include "demo_impresion_lineas.h"

#include "demo_impresion.h"
#include "generador.h"

#include <string>
#include <utility>

namespace teska::demo {

namespace {

std::string idDemoImpresionLineas(const char *numero, char letra)
{
    return std::string(kSucursalImpresion) + numero + letra;
}

} // namespace

void datosImpresionLineas(sqlite3 *db, Avisos &avisos)
{
    const std::string fcA = idDemoImpresionLineas("00000001", 'A'), fcB = idDemoImpresionLineas("00000001", 'B'), ot = idDemoImpresionLineas("00000001", 'X'),
                      pr = idDemoImpresionLineas("00000001", 'X'), np = idDemoImpresionLineas("00000001", 'X'), rm = idDemoImpresionLineas("00000001", 'R'),
                      fp = idDemoImpresionLineas("00000001", 'X');

    // Articles: the first ones by code; the second has the supplier's code
    // when some article has one.
    std::string art[4], descripcion[4];
    for (int k = 0; k < 4; ++k) {
        art[k] = consultaTexto(db, "SELECT IDARTICULO FROM MA_ARTICULOS ORDER BY IDARTICULO LIMIT 1 OFFSET " +
                                       std::to_string(k));
        descripcion[k] = consultaTexto(db, "SELECT DESCRIPCION FROM MA_ARTICULOS WHERE IDARTICULO = '" + art[k] + "'");
    }
    const std::string conCodigo = consultaTexto(
        db, "SELECT IDARTICULO FROM MA_ARTICULOS WHERE ifnull(CodigoArtProveedor, '') <> '' ORDER BY IDARTICULO LIMIT 1");
    if (!conCodigo.empty()) art[1] = conCodigo;

    // The budget and the order note of the lines below.
    {
        const std::string cuenta = "112010003";
        const std::string nombre = consultaTexto(db, "SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '" + cuenta + "'");
        Insercion cab(db, "V_MV_CPTE",
                      {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "FECHA", "CUENTA", "NOMBRE", "UNEGOCIO", "ANULADA",
                       "IdVendedor", "IMPORTE", "MONEDA", "COTIZACION", "IMPORTE_S_IVA", "CondicionIva", "USUARIO",
                       "FechaHora_Grabacion"},
                      avisos);
        cab.t("PR").t(pr).i(0).t("2024-12-05 00:00:00").t(cuenta).t(nombre).t(cod4(1)).b(false).t(cod4(1))
            .m(5687000).t(cod4(1)).d(1).m(4700000).t(cod4(1)).t("VENDEDOR1").t("2024-12-05 09:30:00").fin();
        cab.t("NP").t(np).i(0).t("2024-12-03 00:00:00").t("112010004")
            .t(consultaTexto(db, "SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '112010004'")).t(cod4(3))
            .b(false).t(cod4(1)).m(147620).t(cod4(1)).d(1).m(122000).t(cod4(1)).t("VENDEDOR1")
            .t("2024-12-03 09:30:00").fin();
    }
    // The budget and the order carry their customer's data as the invoices of the same customers do.
    ejecuta(db, "UPDATE V_MV_CPTE SET "
                "DOMICILIO = (SELECT o.DOMICILIO FROM V_MV_CPTE o WHERE o.CUENTA = V_MV_CPTE.CUENTA AND o.TC = 'FC' AND "
                "substr(o.IDCOMPROBANTE, 1, 4) = '0093' ORDER BY o.ID LIMIT 1), "
                "LOCALIDAD = (SELECT o.LOCALIDAD FROM V_MV_CPTE o WHERE o.CUENTA = V_MV_CPTE.CUENTA AND o.TC = 'FC' AND "
                "substr(o.IDCOMPROBANTE, 1, 4) = '0093' ORDER BY o.ID LIMIT 1), "
                "CODIGOPOSTAL = (SELECT o.CODIGOPOSTAL FROM V_MV_CPTE o WHERE o.CUENTA = V_MV_CPTE.CUENTA AND o.TC = 'FC' AND "
                "substr(o.IDCOMPROBANTE, 1, 4) = '0093' ORDER BY o.ID LIMIT 1), "
                "documentotipo = (SELECT o.documentotipo FROM V_MV_CPTE o WHERE o.CUENTA = V_MV_CPTE.CUENTA AND o.TC = 'FC' AND "
                "substr(o.IDCOMPROBANTE, 1, 4) = '0093' ORDER BY o.ID LIMIT 1), "
                "DOCUMENTONUMERO = (SELECT o.DOCUMENTONUMERO FROM V_MV_CPTE o WHERE o.CUENTA = V_MV_CPTE.CUENTA AND o.TC = 'FC' AND "
                "substr(o.IDCOMPROBANTE, 1, 4) = '0093' ORDER BY o.ID LIMIT 1) "
                "WHERE TC IN ('PR', 'NP') AND IDCOMPROBANTE IN ('" + pr + "', '" + np + "')");
    // The delivery note was made from the order; the proforma's customer is
    // a registered IVA payer, whose proforma prints its IVA ("RobaIvaProforma").
    ejecuta(db, "UPDATE V_MV_CPTE SET TCORIGEN = 'NP', COMPROBANTEORIGEN = '" + np +
                    "', COMPLEMENTOORIGEN = 0 WHERE TC = 'RM' AND IDCOMPROBANTE = '" + rm + "'");
    ejecuta(db, "UPDATE V_MV_CPTE SET CondicionIva = '" + cod4(1) + "' WHERE TC = 'FP' AND IDCOMPROBANTE = '" + fp + "'");
    {
        Insercion c(db, "TA_CONFIGURACION", {"GRUPO", "CLAVE", "VALOR", "VALORAUX", "PoliticaNegocio"}, avisos);
        c.t("DATOS").t("ROBAIVAPROFORMA").t("SI").n().b(false).fin();
    }

    // Article lines. Money in cents; a null text column is left out.
    Insercion lin(db, "V_MV_CPTEINSUMOS",
                  {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDARTICULO", "DESCRIPCION", "IDUNIDAD", "CANTIDAD",
                   "IMPORTE", "TOTAL", "AlicIva", "IMPORTE_S_IVA", "PorcDto", "Impuestos", "EntregadoMostrador",
                   "Nro_Lote", "Nro_Serie", "ControladoPor", "CantidadUd", "IdUnidadBase", "Equiv_UDBase",
                   "CANTIDAD_ORIGEN", "Ud_Pr", "Importe_Ud", "Secuencia"},
                  avisos);
    struct Linea {
        const char *tc;
        const std::string &cpte;
        int articulo;
        const char *descripcion;   // null: the article's
        double cantidad;
        int64_t importe, total, sinIva;
        double alicuota, descuento, entregado;
        const char *lote, *serie, *controlado;
        const char *udPr;
        int64_t importeUd;
        int secuencia;
    };
    const Linea lineas[] = {
        // Invoice B: a price with IVA (as stored), a delivery at the counter
        // with three lots of which two have quantities, a lot with its
        // import dispatch, two lines of one lot whose dispatch prints once.
        {"FC", fcB, 1, "Cable tipo taller 3x1,5 mm2 marca O'Higgins, rollo de 100 metros", 2, 121000, 242000, 100000,
         21, 10, 2, "|L1|L2|L3|", "|5|0|2|", "1.5", "M2", 60500, 2},
        {"FC", fcB, 2, "Tornillo autoperforante 1/4'", 100, 5000, 500000, 5000, 10.5, 0, 0.5, "|DSP-001|", "|3|", "",
         "UN", 5000, 3},
        {"FC", fcB, 3, nullptr, 1, 20000, 20000, 20000, 21, 0, 0, "L7", "", "", "", 0, 4},
        {"FC", fcB, 3, nullptr, 3, 20000, 60000, 20000, 21, 0, 0, "L7", "", "", "", 0, 5},
        // The work order's and the budget's materials.
        {"OT", ot, 0, nullptr, 4, 150000, 600000, 123967, 21, 0, 0, "", "", "", "", 0, 1},
        {"PR", pr, 1, nullptr, 1, 2000000, 2000000, 1652893, 21, 5, 0, "", "", "", "", 0, 1},
        // The order: its second article is prepared, the others pending.
        {"NP", np, 0, nullptr, 5, 10000, 50000, 10000, 21, 0, 0, "", "", "3", "", 0, 1},
        {"NP", np, 2, nullptr, 3, 5000, 15000, 5000, 21, 0, 0, "", "", "", "", 0, 2},
        {"NP", np, 3, "Arandela 'grower' 1/4", 2, 45000, 90000, 45000, 21, 0, 0, "L1|L2|", "A1|B2|", "2.25", "", 0, 3},
        // The delivery note delivers the prepared article.
        {"RM", rm, 2, nullptr, 3, 5000, 15000, 5000, 21, 0, 0, "", "", "", "", 0, 1},
    };
    for (const Linea &l : lineas) {
        const std::string descr = l.descripcion ? l.descripcion : descripcion[l.articulo];
        lin.t(l.tc).t(l.cpte).i(0).t(art[l.articulo]).t(descr).t(cod4(1)).d(l.cantidad).m(l.importe).m(l.total)
            .d(l.alicuota).m(l.sinIva).d(l.descuento).m(0).d(l.entregado).tn(l.lote).tn(l.serie).tn(l.controlado)
            .d(l.cantidad).t(cod4(1)).d(1).d(l.cantidad).tn(l.udPr).m(l.importeUd).i(l.secuencia).fin();
    }
    // The delivery note's header; the invoices' and the work order's
    // headers (and the invoices' entries) follow their lines and other
    // concepts, below.
    ejecuta(db, "UPDATE V_MV_CPTE SET IMPORTE = 150, IMPORTE_S_IVA = 150 WHERE TC = 'RM' AND IDCOMPROBANTE = '" + rm + "'");
    {
        Insercion d(db, "STK_DESPACHOS", {"NroLote", "ControladoPor", "Descripcion", "IdOrigen"}, avisos);
        d.t("DSP-001").t("02/09/2024").t("China").t(cod4(1)).fin();
        d.t(" L7 ").t("15/10/2024").t("Brasil").t(cod4(2)).fin();
    }
    {
        // The order's second article went through a finished preparation.
        const int64_t prep = consultaEntero(db, "SELECT COALESCE(MAX(IDPREPARACION), 0) + 1 FROM MV_PREPARACION");
        Insercion p(db, "MV_PREPARACION", {"IDPREPARACION", "FECHA_INICIO", "FECHA_FINALIZACION", "USUARIO"}, avisos);
        p.i(prep).t("2024-12-03 10:00:00").t("2024-12-03 11:30:00").t("ADMIN").fin();
        Insercion pd(db, "MV_PREPARACION_DETALLES",
                     {"IDPREPARACION", "TC", "IDCOMPROBANTE", "IDARTICULO", "IDUNIDAD", "CANTIDAD", "CANTIDADPREPARADA"},
                     avisos);
        pd.i(prep).t("NP").t(np).t(art[2]).t(cod4(1)).d(3).d(3).fin();
    }

    // Tasks: the work order's task 6 gets a rich-text additional
    // description with accent escapes and its rate without IVA; a second
    // task has a plain one. The budget has a task without hours, a
    // rich-text description of the other kind and a diary entry.
    ejecuta(db, "UPDATE V_MV_CPTETAREAS SET valorHora_S_Iva = 14876.03, DESCRIPCIONADICIONAL = "
                "'  {\\RTF1\\ANSI\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Revisi\\f3n general del cami\\f3n: "
                "bater\\eda, frenos y direcci\\f3n\\par}' WHERE TC = 'OT' AND IDCOMPROBANTE = '" + ot +
                    "' AND IDTAREA = '   6'");
    {
        Insercion t(db, "V_MV_CPTETAREAS",
                    {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDTAREA", "DESCRIPCION", "HORAS", "VALORHORA",
                     "valorHora_S_Iva", "TOTAL", "DESCRIPCIONADICIONAL"},
                    avisos);
        t.t("OT").t(ot).i(0).t("   7").t("Lavado y engrase").i(605).m(1200000).m(991736).m(12100000)
            .t("Incluye lubricantes del taller").fin();
        t.t("PR").t(pr).i(0).t("   1").t("Diagnostico de falla electrica").i(45).m(2000000).m(1652893).m(1500000)
            .t("{\\rtf1\\fbidis\\ansi Verificaci\\f3n de alternador y bater\\eda\\par}").fin();
        t.t("PR").t(pr).i(0).t("   2").t("Reemplazo de alternador del cliente's camion").n().m(2000000).m(1652893)
            .m(1000000).t("Repuesto a cargo del cliente").fin();
        Insercion d(db, "V_MV_DIARIOS",
                    {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDTAREA", "DESCRIPCION", "OBSERVACIONES", "MINUTOS",
                     "IDTECNICO", "FECHA"},
                    avisos);
        d.t("PR").t(pr).i(0).t("   9").t("Presupuesto revisado con el cliente").t("Aprobado por telefono").i(20)
            .t(cod4(1)).t("2024-12-05 11:00:00").fin();
    }

    // Other concepts: a freight with its trip on invoice A (the amount
    // without IVA prints), and on invoice B an insurance, a bonus without
    // amounts and a packing with the amount without IVA only.
    {
        Insercion o(db, "V_MV_CPTE_OBSERV",
                    {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "TIPO_OBS", "OBSERVACION", "IMPORTE", "importe_s_iva",
                     "fechavj", "NroViaje"},
                    avisos);
        o.t("FC").t(fcA).i(0).t("OC").t("Flete a cargo del cliente").m(12100).m(10000).t("2024-11-29 00:00:00")
            .t("V-0012").fin();
        o.t("FC").t(fcB).i(0).t("OC").t("  Seguro 'todo riesgo'  ").m(12100).m(10000).t("2024-12-02 00:00:00")
            .t("V-0015").fin();
        o.t("FC").t(fcB).i(0).t("OC").t("Bonificacion especial").m(0).m(0).n().n().fin();
        o.t("FC").t(fcB).i(0).t("OC").t("Embalaje").m(0).m(5000).n().n().fin();
    }

    // The headers of the invoices A and B add up their lines and other
    // concepts: the net of each line (its amount without VAT times its
    // quantity, an other concept's amount without VAT when it has an
    // amount), the VAT of each rate apart, the total. Their entries follow.
    for (const std::string &cpte : {fcA, fcB}) {
        const std::string cond = "WHERE TC = 'FC' AND IDCOMPROBANTE = '" + cpte + "'";
        const std::string lineas = "FROM V_MV_CPTEINSUMOS i WHERE i.TC = 'FC' AND i.IDCOMPROBANTE = '" + cpte + "'";
        const std::string conceptos =
            "FROM V_MV_CPTE_OBSERV o WHERE o.TC = 'FC' AND o.IDCOMPROBANTE = '" + cpte + "' AND o.TIPO_OBS = 'OC' AND o.IMPORTE > 0";
        const std::string neto = "(SELECT ifnull(SUM(round(i.IMPORTE_S_IVA * i.CANTIDAD, 2)), 0) " + lineas + ")";
        const std::string netoOc = "(SELECT ifnull(SUM(o.importe_s_iva), 0) " + conceptos + ")";
        const std::string neto21 = "(SELECT ifnull(SUM(round(i.IMPORTE_S_IVA * i.CANTIDAD, 2)), 0) " + lineas + " AND i.AlicIva = 21)";
        const std::string neto105 = "(SELECT ifnull(SUM(round(i.IMPORTE_S_IVA * i.CANTIDAD, 2)), 0) " + lineas + " AND i.AlicIva = 10.5)";
        ejecuta(db, "UPDATE V_MV_CPTE SET IMPORTE_S_IVA = " + neto + " + " + netoOc + ", ImporteIva = round(0.21 * (" +
                        neto21 + " + " + netoOc + "), 2), ImporteIva2 = round(0.105 * " + neto105 + ", 2) " + cond);
        ejecuta(db, "UPDATE V_MV_CPTE SET IMPORTE = IMPORTE_S_IVA + ImporteIva + ImporteIva2 " + cond);
        const std::string asiento = "FROM MV_ASIENTOS a WHERE a.TC = 'FC' AND a.SUCURSAL = '" + cpte.substr(0, 4) +
                                    "' AND a.NUMERO = '" + cpte.substr(4, 8) + "' AND a.LETRA = '" + cpte.substr(12) + "'";
        const std::string cab = "(SELECT IMPORTE FROM V_MV_CPTE " + cond + ")";
        ejecuta(db, "UPDATE MV_ASIENTOS SET CABIMPORTE = " + cab + ", IMPORTE = CASE SECUENCIA WHEN 1 THEN " + cab +
                        " WHEN 2 THEN (SELECT IMPORTE_S_IVA FROM V_MV_CPTE " + cond +
                        ") ELSE (SELECT ImporteIva + ImporteIva2 FROM V_MV_CPTE " + cond + ") END WHERE rowid IN (SELECT a.rowid " +
                        asiento + ")");
    }
    // The work order and the budget total their task and material lines,
    // which are priced with VAT: their net and VAT are the total's. The
    // order's lines are priced without VAT: its net is theirs.
    for (const auto &[tc, cpte] : {std::pair<std::string, std::string>{"OT", ot}, {"PR", pr}, {"NP", np}}) {
        const std::string cond = "WHERE TC = '" + tc + "' AND IDCOMPROBANTE = '" + cpte + "'";
        const std::string de = "WHERE t.TC = '" + tc + "' AND t.IDCOMPROBANTE = '" + cpte + "'";
        const std::string lineas = "((SELECT ifnull(SUM(t.TOTAL), 0) FROM V_MV_CPTETAREAS t " + de +
                                   ") + (SELECT ifnull(SUM(t.TOTAL), 0) FROM V_MV_CPTEINSUMOS t " + de + "))";
        if (tc == "NP")
            ejecuta(db, "UPDATE V_MV_CPTE SET IMPORTE_S_IVA = " + lineas + ", ImporteIva = round(0.21 * " + lineas +
                            ", 2), IMPORTE = " + lineas + " + round(0.21 * " + lineas + ", 2) " + cond);
        else
            ejecuta(db, "UPDATE V_MV_CPTE SET IMPORTE = " + lineas + ", IMPORTE_S_IVA = round(" + lineas + " / 1.21, 2) " + cond);
        ejecuta(db, "UPDATE V_MV_CPTE SET ImporteIva = IMPORTE - IMPORTE_S_IVA, ImporteIva2 = 0, AlicIva = 21 " + cond);
    }

    // Contacts of the first invoice's customer with their mail switches: one
    // for receipts and payments only, one that also wants work orders, one
    // that also wants purchase orders, one left out of every mail (receipts
    // off) and one without an address.
    {
        const std::string cuenta = "112010003";
        int64_t idc = consultaEntero(db, "SELECT ifnull(MAX(IdContacto), 0) FROM MA_CONTACTOS");
        Insercion con(db, "MA_CONTACTOS",
                      {"IdContacto", "Nombre_y_Apellido", "Cargo", "email", "CuentaRel", "mailPGCB", "MAILOT", "MAILOC"},
                      avisos);
        Insercion lnk(db, "MA_CONTACTOS_CUENTAS", {"IDCONTACTO", "CUENTA"}, avisos);
        struct Contacto {
            const char *nombre, *cargo, *email;
            int pgcb, ot, oc;   // -1: not set
        };
        // (A contact without an address has none: Null.)
        const Contacto contactos[] = {
            {"Ana Cobranzas", "Tesoreria", "cobranzas@cliente3.com.ar", 1, 0, -1},
            {"Raul Taller", "Mantenimiento", "taller@cliente3.com.ar", 1, 1, 0},
            {"Eva Compras", "Compras", "compras@cliente3.com.ar", 1, 0, 1},
            {"Hugo Flota", "Flota", "flota@cliente3.com.ar", 0, 1, 1},
            {"Sin Correo", "Deposito", "", 1, 1, 1},
        };
        for (const Contacto &k : contactos) {
            ++idc;
            con.i(idc).t(k.nombre).t(k.cargo).tn(k.email).t(cuenta).b(k.pgcb == 1).b(k.ot == 1);
            if (k.oc < 0) con.n();
            else con.b(k.oc == 1);
            con.fin();
            lnk.i(idc).t(cuenta).fin();
        }
    }

    // Services and observations of purchase vouchers, in the purchase
    // tables under each voucher's own key (type, id and supplier): the
    // invoice of branch 0092 with a freight service and a delivery
    // instruction; the first invoice of two VAT rates with a task and an
    // observation (the services at no charge, since each voucher's totals
    // are those of its lines); the debit note that shares its number and
    // supplier, with an observation of its own that the invoice must not
    // print.
    const std::string dosAlicuotas = "(SELECT MIN(IDCOMPROBANTE) FROM C_MV_CPTE WHERE TC = 'FCC' AND ImporteIva > 0 "
                                     "AND ImporteIva2 > 0)";
    ejecuta(db, "INSERT INTO C_MV_CPTETAREAS (TC, IDCOMPROBANTE, CUENTA, IDTAREA, DESCRIPCION, HORAS, VALORHORA, "
                "valorHora_S_Iva, TOTAL) SELECT TC, IDCOMPROBANTE, CUENTA, 'FLET', 'Flete de la mercaderia, a cargo "
                "del proveedor', 1, 0, 0, 0 FROM C_MV_CPTE WHERE TC = 'FCC' AND IDCOMPROBANTE = '009200000001A' ORDER BY ID");
    ejecuta(db, "INSERT INTO C_MV_CPTE_OBSERV (TC, IDCOMPROBANTE, CUENTA, TIPO_OBS, OBSERVACION, IMPORTE, importe_s_iva) "
                "SELECT TC, IDCOMPROBANTE, CUENTA, 'OC', 'Entregar en el deposito central', 0, 0 FROM C_MV_CPTE "
                "WHERE TC = 'FCC' AND IDCOMPROBANTE = '009200000001A' ORDER BY ID");
    ejecuta(db, "INSERT INTO C_MV_CPTETAREAS (TC, IDCOMPROBANTE, CUENTA, IDTAREA, DESCRIPCION, HORAS, VALORHORA, "
                "valorHora_S_Iva, TOTAL) SELECT TC, IDCOMPROBANTE, CUENTA, 'DESC', 'Descarga y estiba en deposito, "
                "sin cargo', 2, 0, 0, 0 FROM C_MV_CPTE WHERE TC = 'FCC' AND IDCOMPROBANTE = " + dosAlicuotas + " ORDER BY ID");
    ejecuta(db, "INSERT INTO C_MV_CPTE_OBSERV (TC, IDCOMPROBANTE, CUENTA, TIPO_OBS, OBSERVACION, IMPORTE, importe_s_iva) "
                "SELECT TC, IDCOMPROBANTE, CUENTA, 'EN', 'Mercaderia recibida conforme con el remito del proveedor', "
                "0, 0 FROM C_MV_CPTE WHERE TC = 'FCC' AND IDCOMPROBANTE = " + dosAlicuotas + " ORDER BY ID");
    ejecuta(db, "INSERT INTO C_MV_CPTE_OBSERV (TC, IDCOMPROBANTE, CUENTA, TIPO_OBS, OBSERVACION, IMPORTE, importe_s_iva) "
                "SELECT n.TC, n.IDCOMPROBANTE, n.CUENTA, 'EN', 'Flete facturado aparte de la mercaderia', 0, 0 "
                "FROM C_MV_CPTE n JOIN C_MV_CPTE f ON f.TC = 'FCC' AND f.IDCOMPROBANTE = n.IDCOMPROBANTE AND "
                "f.CUENTA = n.CUENTA WHERE n.TC = 'NDC' AND n.IDCOMPROBANTE = " + dosAlicuotas + " ORDER BY n.ID");
}

} // namespace teska::demo
