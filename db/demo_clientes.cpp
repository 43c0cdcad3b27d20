/*
 * Adds annulled vouchers and agenda events to a demo database that already holds sales vouchers,
 * accounts and events. Dates count back from the day of the latest sales voucher, so none falls
 * after it, and without such a voucher nothing is written. Account names are looked up by code,
 * and each row is built by giving an Insercion its values in the order of its column list and
 * closing it with fin.
 */
#include "demo_clientes.h"

#include "azar.h"

#include <cstdio>
#include <string>

namespace teska::demo {

namespace {

std::string numero(int n)
{
    char t[16];
    std::snprintf(t, sizeof t, "%08d", n);
    return t;
}

} // namespace

void datosClientes(sqlite3 *db, Avisos &avisos)
{
    // One generator with a fixed seed serves the drawn amounts, days and hours below, so a draw
    // added midway shifts the values that come after it.
    Azar azar(19019);
    const std::string ultimo = consultaTexto(db, "SELECT date(MAX(FECHA)) FROM V_MV_CPTE");
    if (ultimo.empty()) return;
    // With a last day of 2024-12-31, 20 gives 2024-12-11 and 0 gives the day itself.
    const auto dia = [&](int atras) { return consultaTexto(db, "SELECT date('" + ultimo + "', '-" + std::to_string(atras) + " day')"); };
    const auto nombre = [db](const std::string &cuenta) {
        return consultaTexto(db, "SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '" + cuenta + "'");
    };

    // ---- annulled sales vouchers, numbered per type in date order (an
    // annulled voucher has no entry)
    Insercion cab(db, "V_MV_CPTE",
                  {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "FECHA", "CUENTA", "NOMBRE", "COMENTARIOS", "UNEGOCIO",
                   "ANULADA", "IdVendedor", "IMPORTE", "MONEDA", "COTIZACION", "USUARIO"},
                  avisos);
    const char *clientes[] = {"112010004", "112010011", "112010018"};
    for (const char *tc : {"FC", "TK", "CB"}) {
        int n = 0;
        for (const char *cuenta : clientes) {
            // The count restarts for each type and a higher number gets a later date: 1, 2 and 3
            // fall 20, 10 and 0 days back. Of the three types just CB starts with C and takes the
            // letter X.
            const std::string id = std::string(kSucursalClientes) + numero(++n) + (tc[0] == 'C' ? 'X' : 'B');
            cab.t(tc).t(id).i(0).t(dia(30 - 10 * n) + " 00:00:00").t(cuenta).t(nombre(cuenta))
                .t("Anulado por el operador").t("   1").b(true).t("   1").m(azar.entre(5000, 90000) * 100).t("   1")
                .d(1).t("ADMIN").fin();
        }
    }

    // ---- an annulled purchase invoice
    Insercion ccab(db, "C_MV_CPTE",
                   {"TC", "IDCOMPROBANTE", "CUENTA", "SUCURSAL", "NUMERO", "LETRA", "FECHA", "NOMBRE", "UNEGOCIO",
                    "ANULADA", "IMPORTE", "MONEDA", "COTIZACION", "USUARIO", "IMPORTE_S_IVA", "AlicIva", "ImporteIva"},
                   avisos);
    const std::string proveedor = "211010003";
    const std::string num = numero(1);
    const std::string fechaAnulada = dia(int(azar.entre(3, 40))) + " 00:00:00";
    const int64_t totalAnulada = azar.entre(10000, 50000) * 100;
    // Rounds to the nearest cent in integers by adding 60, just under half of 121. A total of
    // 1000000 cents gives a net of 826446; the VAT is written as the remainder, 173554, so the two
    // always add up to the total.
    const int64_t netoAnulada = (totalAnulada * 100 + 60) / 121;   // letter A: its VAT at 21%
    ccab.t("FCC").t(std::string(kSucursalClientes) + num + "A").t(proveedor).t(kSucursalClientes).t(num).t("A")
        .t(fechaAnulada).t(nombre(proveedor)).t("   1").b(true).m(totalAnulada).t("   1").d(1).t("OPERADOR")
        .m(netoAnulada).d(21.0).m(totalAnulada - netoAnulada).fin();

    // ---- events of the work-order tasks and of suppliers
    int64_t evento = consultaEntero(db, "SELECT MAX(Numero) FROM MV_AGENDANOVEDADES WHERE Unegocio = '   1'");
    Insercion nv(db, "MV_AGENDANOVEDADES",
                 {"FECHAHORA", "USUARIO", "IDTAREA", "CUENTA", "DETALLE", "ADJUNTO", "INICIO", "FIN", "PRIORIDAD",
                  "PARA", "TIEMPO", "CodigoEstado", "Numero", "Unegocio", "CodigoMant"},
                 avisos);
    struct Evento {
        const char *tarea, *cuenta, *detalle, *estado;
    };
    const Evento eventos[] = {
        {"   5", "112010004", "Instalacion del tablero nuevo en el local.", "   2"},
        {"   6", "112010004", "Mantenimiento semestral de equipos.", "   4"},
        {"   7", "112010011", "Reparacion de la bomba de agua.", "   1"},
        {"   1", "211010003", "Consultar fecha de entrega de la orden de compra.", "   1"},
        {"   3", "211010003", "Reclamo por mercaderia danada en el envio.", "   3"},
    };
    for (const Evento &e : eventos) {
        // Hours from 10 to 17 need no leading zero. The same text is the time of the event and its
        // start and end.
        const std::string hora = std::to_string(azar.entre(10, 17)) + ":" + (azar.porMil(500) ? "00" : "30") + ":00";
        // The increment comes before the use, so numbering goes on after the highest number
        // business unit 1 already has.
        nv.t(dia(int(azar.entre(1, 30))) + " " + hora).t("ADMIN").t(e.tarea).t(e.cuenta).t(e.detalle).t("")
            .t(hora).t(hora).i(2).t("VENDEDOR1").t("01:00:00").t(e.estado).i(++evento).t("   1").n().fin();
    }
}

} // namespace teska::demo
