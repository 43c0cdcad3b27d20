/*
 * Writes voucher types, print limits and two production orders with their stock, all dated four
 * days before the newest voucher already stored. The date, the article and the customer are looked
 * up in the database, so vouchers, articles and accounts must be there first. A table of types
 * drives the first loop, which passes over codes that already exist. Both orders then use the same
 * article and customer, and one stock row marks the first as produced by naming it in its origin
 * columns.
 */
#include "demo_lineas.h"

#include "generador.h"

#include <string>

namespace teska::demo {

namespace {

// One V_TA_CPTE row before it is bound. A null pointer stands for NULL in es and debeHaber, but an
// int has no such value, so conSigno tells a stored 0 from no sign: DVPE writes 0, OP writes NULL,
// although signo is 0 in both.
struct TipoLineas {
    const char *codigo, *descripcion, *sistema, *letras;
    const char *es;          // nullptr: not set
    bool conSigno;
    int signo;
    const char *debeHaber;   // nullptr: not set
};

} // namespace

void datosLineas(sqlite3 *db, Avisos &avisos)
{
    // With no vouchers MAX gives NULL and so does date(), and the check below leaves before a row
    // is written.
    const std::string dia = consultaTexto(db, "SELECT date(MAX(FECHA), '-4 day') FROM V_MV_CPTE");
    if (dia.empty()) return;

    // Voucher types with the sign marks set and unset.
    static const TipoLineas tipos[] = {
        {"OP", "Orden de Produccion", "Ventas", "X", nullptr, false, 0, nullptr},
        {"SPNL", "Produccion Registrada", "STOCK", "X", "E", false, 0, nullptr},
        {"DVPE", "Devolucion de Pedido", "STOCK", "X", "E", true, 0, nullptr},
        {"VS", "Vale de Salida", "STOCK", "X", nullptr, false, 0, nullptr},
        {"TR", "Transferencia entre Depositos", "STOCK", "X", nullptr, false, 0, nullptr},
        {"FPC", "Factura de Proveedor", "Compras", "C", nullptr, false, 0, "H"},
        {"NCP", "Nota de Credito de Proveedor", "Compras", "ABC", nullptr, false, 0, "D"},
        {"DVC", "Devolucion a Proveedor", "Compras", "X", "S", false, 0, "D"},
        {"NCFP", "Nota de Credito de Factura de Pedido", "Ventas", "AB", "E", true, -1, "H"},
    };
    {
        Insercion t(db, "V_TA_CPTE",
                    {"CODIGO", "TALONARIO", "DESCRIPCION", "SISTEMA", "LETRAS", "UNEGOCIO", "ES", "Signo",
                     "DebeHaber", "X_SUC_DEFAULT", "X_ULTIMO_NRO", "X_NRO_DESDE", "X_NRO_HASTA"},
                    avisos);
        for (const TipoLineas &tipo : tipos) {
            // The test is on the code alone, whatever the talonario, so a type that another part
            // of the demo has already numbered keeps its own row and marks.
            if (consultaEntero(db, std::string("SELECT COUNT(*) FROM V_TA_CPTE WHERE CODIGO = '") + tipo.codigo + "'") > 0)
                continue;
            // Values are bound in the order of the column list above. Each optional mark must
            // therefore write something, a value or NULL, or the later ones would slide into the
            // wrong columns.
            t.t(tipo.codigo).i(1).t(tipo.descripcion).t(tipo.sistema).t(tipo.letras).t("");
            if (tipo.es) t.t(tipo.es);
            else t.n();
            if (tipo.conSigno) t.i(tipo.signo);
            else t.n();
            if (tipo.debeHaber) t.t(tipo.debeHaber);
            else t.n();
            // Branch 93 and last number 2 agree with the orders 00000001X and 00000002X written
            // below.
            t.i(93).i(2).i(1).i(99999999).fin();
        }
    }

    // Printed-lines limits per type and letter; a ticket has none (0).
    {
        Insercion q(db, "TA_CONFIG_IMP_CPTE",
                    {"TC", "LETRA", "USUARIO", "impresora", "CantCopias", "CantLineas", "DestinoDefault"}, avisos);
        q.t("OP").t("X").n().t("PDF|").i(1).i(10).t("Pantalla").fin();
        q.t("NP").t("X").n().t("PDF|").i(1).i(12).t("Pantalla").fin();
        q.t("DVPE").t("X").n().t("PDF|").i(1).i(8).t("Pantalla").fin();
        q.t("TK").t("B").n().t("PDF|").i(1).i(0).t("Pantalla").fin();
        // The same type as the row above but with a limit of 6, so type and letter are both needed
        // to find the right limit.
        q.t("TK").t("A").n().t("PDF|").i(1).i(6).t("Pantalla").fin();
    }

    // Two production orders: the first has its production registered.
    const std::string op1 = std::string(kSucursalLineas) + "00000001X", op2 = std::string(kSucursalLineas) + "00000002X";
    const std::string fecha = dia + " 00:00:00", grabado = dia + " 17:30:00";
    // The ordering makes the choice repeatable: the lowest code among the articles that have an
    // IDRUBRO.
    const std::string articulo = consultaTexto(
        db, "SELECT IDARTICULO FROM MA_ARTICULOS WHERE IDRUBRO IS NOT NULL ORDER BY IDARTICULO LIMIT 1");
    const std::string descripcion =
        consultaTexto(db, "SELECT DESCRIPCION FROM MA_ARTICULOS WHERE IDARTICULO = '" + articulo + "'");
    const std::string cliente = consultaTexto(db, "SELECT MIN(CODIGO) FROM MA_CUENTAS WHERE CODIGO LIKE '11201%'");
    {
        Insercion cab(db, "V_MV_CPTE",
                      {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "FECHA", "CUENTA", "NOMBRE", "OBSERVACIONES", "UNEGOCIO",
                       "ANULADA", "IMPORTE", "MONEDA", "COTIZACION", "IMPORTE_S_IVA", "USUARIO", "FechaHora_Grabacion"},
                      avisos);
        Insercion lin(db, "V_MV_CPTEINSUMOS",
                      {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDARTICULO", "DESCRIPCION", "IDUNIDAD", "CANTIDAD",
                       "IMPORTE", "TOTAL", "AlicIva", "IMPORTE_S_IVA", "IMPORTEDTO"},
                      avisos);
        const std::string nombre = consultaTexto(db, "SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '" + cliente + "'");
        // One header and one line per order, with all amounts at 0. The first order is for 10
        // units and the second for 4, so their rows are easy to tell apart.
        for (const std::string &op : {op1, op2}) {
            cab.t("OP").t(op).i(0).t(fecha).t(cliente).t(nombre)
                .t(op == op1 ? "Produccion registrada" : "Produccion pendiente").t(cod4(1)).b(false).m(0)
                .t(cod4(1)).d(1).m(0).t("ADMIN").t(grabado).fin();
            lin.t("OP").t(op).i(0).t(articulo).t(descripcion).t(cod4(1)).d(op == op1 ? 10 : 4).m(0).m(0).d(21).m(0)
                .m(0).fin();
        }
    }
    {
        Insercion s(db, "V_PRASKO",
                    {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "SECUENCIA", "FECHA", "IdCaja", "IDDEPOSITO", "IDARTICULO",
                     "DESCRIPCION", "IDUNIDAD", "CANTIDAD", "CantidadUD", "IdUnidadBase", "EQUIV_UDBASE", "TC_ORIGEN",
                     "IDCOMPROBANTE_ORIGEN"},
                    avisos);
        // The 10 units equal the whole quantity of the first order. The row's own number has the
        // same text as op1, so the link rests on the two origin columns, OP and op1; no row names
        // op2, which leaves that order pending.
        s.t("SPNL").t(std::string(kSucursalLineas) + "00000001X").i(0).i(1).t(fecha).t(cod4(1)).t(cod4(1)).t(articulo)
            .t(descripcion).t(cod4(1)).d(10).d(10).t(cod4(1)).d(1).t("OP").t(op1).fin();
    }
}

} // namespace teska::demo
