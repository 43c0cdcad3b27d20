/*
 * Fills branch 0094 with linked rows for sales vouchers, stock movements, purchases and work-order
 * tasks. One id builder and one account-name lookup serve the different tables, so a row points at
 * another by building the same id again: stock movements and invoice applications repeat the ids
 * of the delivery notes, and the task rows repeat the id of the open work order. Dates are counted
 * back from the last day passed in. The inserters take their values by position, in the order of
 * their column list, and fin() closes the row.
 */
#include "demo_tareas.h"

#include "calendario.h"
#include "generador.h"

namespace teska::demo {

// The accounts must already be in MA_CUENTAS, because their names are read from there on the same
// connection. The rows fall between hasta - 200 and hasta - 1.
void datosTareas(sqlite3 *db, int64_t hasta, Avisos &avisos)
{
    // The account code goes between the quotes as it is, so it must hold no apostrophe; the codes
    // used here are digits only.
    const auto nombre = [db](const std::string &cuenta) {
        return consultaTexto(db, "SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '" + cuenta + "'");
    };
    const std::string suc = kSucursalTareas;
    // Branch, number padded to eight digits, and letter: id(3, 'R') gives 009400000003R. Links
    // between the tables match because both ends come from this function.
    const auto id = [&suc](int n, char letra) { return suc + ceros(n, 8) + letra; };
    const std::string cliente = "112010003", otroCliente = "112010004", proveedor = "211010003";

    {
        // With a validity of 30 days, budget 1, dated 200 days back, falls outside and budget 2, 5
        // days back, falls inside.
        Insercion c(db, "TA_CONFIGURACION", {"GRUPO", "CLAVE", "VALOR", "VALORAUX", "PoliticaNegocio"}, avisos);
        c.t("DATOS").t("VigenciaPresupuestos").t("30").n().b(false).fin();
    }
    {
        Insercion t(db, "V_TA_TECNICOS", {"IDTECNICO", "NOMBRE"}, avisos);
        t.t(cod4(0)).t("").fin();   // a technician without a name
    }

    Insercion cab(db, "V_MV_CPTE",
                  {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "FECHA", "CUENTA", "NOMBRE", "MATRICULA", "ANULADA",
                   "FINALIZADA", "BLOQUEADA", "COMPLEMENTARIO", "APROBADO", "IMPORTE", "COMENTARIOS", "OBSERVACIONES",
                   "FechaPreparacion", "FechaHora_Grabacion", "UNEGOCIO", "USUARIO"},
                  avisos);
    // One voucher header before its dates and account name are worked out. A null text pointer
    // means the voucher has no such text.
    struct Venta {
        const char *tc;
        int numero;
        char letra;
        int diasAntes;
        // Points at one of the local account strings, which must outlive the table.
        const std::string *cuenta;
        const char *matricula;
        bool anulada, finalizada, aprobado;
        // In cents: 4500000 is 45,000.00.
        int64_t importe;
        const char *comentarios, *observaciones;
        // Decides whether FechaPreparacion gets a date or a null; of the rows below, only order
        // note 1 sets it.
        bool preparada;
    };
    const Venta ventas[] = {
        // Work orders: open, annulled, finished, annulled and finished.
        {"OT", 1, 'X', 25, &cliente, "AC 456 ZT", false, false, true, 4500000, "Service de los 20.000 km", nullptr, false},
        {"OT", 2, 'X', 20, &otroCliente, "AA 111 BB", true, false, true, 1200000, nullptr, nullptr, false},
        {"OT", 3, 'X', 4, &cliente, "AC 456 ZT", false, true, true, 980000, nullptr, nullptr, false},
        {"OT", 4, 'X', 3, &otroCliente, "AE 222 CC", true, true, true, 150000, nullptr, nullptr, false},
        // Delivery notes pending invoicing: one with a comment, one with
        // observations only.
        {"RM", 1, 'R', 9, &cliente, nullptr, false, false, true, 2150000, "Entrega a cargo de O'Connor", nullptr, false},
        {"RM", 2, 'R', 8, &otroCliente, nullptr, false, false, true, 830000, nullptr, "Entregar por la tarde", false},
        // Order notes: prepared (listed as pending), not yet prepared (left out).
        {"NP", 1, 'X', 2, &cliente, nullptr, false, false, true, 1800000, nullptr, "Preparar con prioridad", true},
        {"NP", 2, 'X', 1, &otroCliente, nullptr, false, false, true, 640000, "Sin preparar", nullptr, false},
        // Budgets inside and outside 30 days of validity.
        {"PR", 1, 'X', 200, &otroCliente, nullptr, false, false, false, 450000, "Presupuesto vencido", nullptr, false},
        {"PR", 2, 'X', 5, &cliente, nullptr, false, false, true, 990000, "Validez de la oferta: 30 dias", nullptr, false},
        // A pending proforma.
        {"FP", 1, 'X', 3, &cliente, nullptr, false, false, true, 1210000, "Proforma pendiente", nullptr, false},
        // Delivery notes that travelled with the transport, invoiced.
        {"RM", 3, 'R', 6, &cliente, nullptr, false, true, true, 560000, "Viaja con transporte", nullptr, false},
        {"RM", 4, 'R', 2, &otroCliente, nullptr, false, true, true, 720000, "Viaja con transporte", nullptr, false},
    };
    for (const Venta &v : ventas) {
        const int64_t dia = hasta - v.diasAntes;
        // A std::string cannot be built from a null pointer, so missing texts are passed as empty
        // strings. The two fixed false values fill BLOQUEADA and COMPLEMENTARIO.
        cab.t(v.tc).t(id(v.numero, v.letra)).i(0).t(fechaIso(dia)).t(*v.cuenta).t(nombre(*v.cuenta))
            .tn(v.matricula ? v.matricula : "").b(v.anulada).b(v.finalizada).b(false).b(false).b(v.aprobado)
            .m(v.importe).tn(v.comentarios ? v.comentarios : "").tn(v.observaciones ? v.observaciones : "");
        // Noon of the voucher's day, given in seconds from midnight. The else branch must still
        // write a null, or the values after it would slide one column.
        if (v.preparada) cab.t(fechaIso(dia, 12 * 3600));
        else cab.n();
        // Recorded at 09:15, that is 9 * 3600 + 15 * 60 = 33300 seconds.
        cab.t(fechaIso(dia, 9 * 3600 + 15 * 60)).t(cod4(1)).t("ADMIN").fin();
    }

    // The transport's stock movements: two not yet checked, one checked.
    {
        Insercion s(db, "V_PRASKO",
                    {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "SECUENCIA", "FECHA", "IDDEPOSITO", "CANTIDAD",
                     "CUENTAPROVEEDOR", "IDVIAJE", "Revisado", "UNEGOCIO", "ANULADO", "TC_ORIGEN", "IDCOMPROBANTE_ORIGEN"},
                    avisos);
        // This movement and the next carry the dates and accounts of delivery notes 3 and 4 in the
        // table above, six and two days back, so a change there has to be repeated here. Goods
        // going out have a negative quantity; the receiving report below has a positive one.
        s.t("RM").t(id(3, 'R')).i(0).i(1).t(fechaIso(hasta - 6)).t(cod4(1)).d(-2).t(cliente).t("TTE").b(false)
            .t(cod4(1)).b(false).n().n().fin();
        s.t("RM").t(id(4, 'R')).i(0).i(1).t(fechaIso(hasta - 2)).t(cod4(1)).d(-1).t(otroCliente).t("TTE").b(false)
            .t(cod4(1)).b(false).n().n().fin();
        s.t("RM").t(id(5, 'R')).i(0).i(1).t(fechaIso(hasta - 1)).t(cod4(1)).d(-1).t(otroCliente).t("TTE").b(true)
            .t(cod4(1)).b(false).n().n().fin();
        // The receiving report of the first purchase order below.
        s.t("IR").t(id(7, 'X')).i(0).i(1).t(fechaIso(hasta - 1)).t(cod4(1)).d(5).t(proveedor).n().b(false)
            .t(cod4(1)).b(false).t("OC").t(id(1, 'X')).fin();
    }
    {
        Insercion a(db, "MV_APLICACION",
                    {"TC", "SUCURSAL", "NUMERO", "LETRA", "IDCOMPROBANTE", "TCO_ORIGEN", "SUCURSAL_ORIGEN",
                     "NUMERO_ORIGEN", "LETRA_ORIGEN", "IDCOMPROBANTE_ORIGEN", "IMPORTE", "CUENTA"},
                    avisos);
        // Amount and account equal those of delivery note 3, 5,600.00, so the invoice covers it
        // whole. Branch, number and letter are stored apart as well as inside the id, and both
        // forms must agree.
        a.t("FC").t(suc).t(ceros(1, 8)).t("A").t(id(1, 'A')).t("RM").t(suc).t(ceros(3, 8)).t("R").t(id(3, 'R'))
            .m(560000).t(cliente).fin();
        a.t("TK").t(suc).t(ceros(2, 8)).t("B").t(id(2, 'B')).t("RM").t(suc).t(ceros(4, 8)).t("R").t(id(4, 'R'))
            .m(720000).t(otroCliente).fin();
    }

    // Purchase orders (one with its receiving report) and a pending purchase delivery note.
    {
        Insercion c(db, "C_MV_CPTE",
                    {"TC", "IDCOMPROBANTE", "CUENTA", "SUCURSAL", "NUMERO", "LETRA", "FECHA", "NOMBRE", "UNEGOCIO",
                     "ANULADA", "APROBADO", "FINALIZADO", "Garantia", "COMENTARIOS", "IMPORTE", "MONEDA", "COTIZACION",
                     "USUARIO"},
                    avisos);
        // The receiving report above names this order as its origin by type OC and id(1, 'X');
        // changing one side alone breaks the link.
        c.t("OC").t(id(1, 'X')).t(proveedor).t(suc).t(ceros(1, 8)).t("X").t(fechaIso(hasta - 4)).t(nombre(proveedor))
            .t(cod4(1)).b(false).b(true).b(false).n().t("Reposicion de lamparas").m(1500000).t(cod4(1)).d(1)
            .t("ADMIN").fin();
        // Garantia is filled on this order and null on the other two purchase rows.
        c.t("OC").t(id(2, 'X')).t(proveedor).t(suc).t(ceros(2, 8)).t("X").t(fechaIso(hasta - 2)).t(nombre(proveedor))
            .t(cod4(1)).b(false).b(true).b(false).t("1").t("Cables con garantia").m(320000).t(cod4(1)).d(1)
            .t("ADMIN").fin();
        c.t("RMC").t(id(1, 'R')).t(proveedor).t(suc).t(ceros(1, 8)).t("R").t(fechaIso(hasta - 3)).t(nombre(proveedor))
            .t(cod4(1)).b(false).b(true).b(false).n().t("Remito de proveedor pendiente").m(410000).t(cod4(1)).d(1)
            .t("ADMIN").fin();
    }

    // The open work order's tasks and its task log, described for this job:
    // other work orders' rows of the same tasks describe theirs.
    const std::string ot = id(1, 'X');
    {
        Insercion t(db, "V_MV_CPTETAREAS",
                    {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDTAREA", "DESCRIPCION", "HORAS", "DESCRIPCIONADICIONAL",
                     "IDTECNICO", "USUARIO"},
                    avisos);
        // HORAS holds minutes: 135 is two hours and a quarter. The additional description has a CR
        // LF inside, so it spans two lines.
        t.t("OT").t(ot).i(0).t(cod4(6)).t("Mantenimiento preventivo de los 20.000 km").i(135)
            .t("Limpieza, ajuste y prueba de funcionamiento.\r\nCambio de filtros segun manual del fabricante.")
            .t(cod4(1)).t("ADMIN").fin();
        Insercion d(db, "V_MV_DIARIOS",
                    {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDTAREA", "DESCRIPCION", "OBSERVACIONES", "MINUTOS",
                     "IDTECNICO", "FECHA", "CUENTA", "MATRICULA", "TiempoEstimado"},
                    avisos);
        // MINUTOS and TiempoEstimado give the same time in two forms, 90 and 01:30 here, 45 and
        // 00:45 in the next row. Both entries are later than the work order itself, which is dated
        // 25 days back.
        d.t("OT").t(ot).i(0).t(cod4(7)).t("Reparacion de la bomba de agua").t("Se cambio la bomba de agua (pieza del cliente's stock)")
            .i(90).t(cod4(2)).t(fechaIso(hasta - 2, 10 * 3600)).t(cliente).t("AC 456 ZT").t("01:30").fin();
        d.t("OT").t(ot).i(0).t(cod4(5)).t("Instalacion electrica").t("Revisar tablero y puesta a tierra.").i(45)
            .t(cod4(3)).t(fechaIso(hasta - 1, 15 * 3600)).t(cliente).t("AC 456 ZT").t("00:45").fin();
    }
}

} // namespace teska::demo
