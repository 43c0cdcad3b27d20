/*
 * Sets up articles, stock and vouchers on which stock posting can be tried: delivery notes with
 * lots and serials, a transfer, two production orders, and a purchase order with its invoice.
 * Articles and their inputs come first, then opening stock, then headers and lines, all dated one
 * day before the newest stored voucher. Some rows go through Insercion and others are joined into
 * SQL text, so values exist in both plain and quoted form. Only the second production order gets a
 * stock row of its production; the first is left to be posted.
 */
#include "demo_posteo_stock.h"

#include "generador.h"

#include "platform/utilidades.h"

#include <string>
#include <vector>

namespace teska::demo {

namespace {

// Puts a value between SQL quotes without doubling the ones inside, so it must only get text
// without apostrophes, like the literals used here.
std::string q(const std::string &v) { return "'" + v + "'"; }

// The lot and serial joined as the grids keep them (character 255).
const std::string kMarca = "\xC3\xBF";

} // namespace

// Needs the customers and suppliers named below, and the articles A00001 and A00018, to exist
// already. Only the articles with a ZP code are created here.
void datosPosteoStock(sqlite3 *db, Avisos &avisos)
{
    (void)avisos;
    const std::string dia = consultaTexto(db, "SELECT date(MAX(FECHA), '-1 day') FROM V_MV_CPTE");
    if (dia.empty()) return;
    // Already quoted, for use in joined SQL. Rows written through Insercion build their date from
    // dia again, since bound text must not carry quotes.
    const std::string fecha = q(dia + " 00:00:00");
    const std::string suc = kSucursalPosteo;
    // Joins branch, eight-digit number and letter into a voucher identifier, with no separators.
    auto id = [&](const char *numero, char letra) { return suc + numero + letra; };

    // Articles: a wine in lots, a notebook by serial, a plain tray; a table
    // made of a board (in lots), water by the kilogram and labour; a bread
    // of origin "PRODUCCION" with an input.
    ejecuta(db,
            "INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, idTipo, IDRUBRO, DESCRIPABREV, Impuestos,"
            " Exento, TasaIVA, PRECIO, Costo, Pesable, UsaSerie, UsaLote, Perecedero, UsaTalle, PIDEEQUIVALENCIA,"
            " PIDEMEDIDAS, CUENTAPROVEEDOR, PROCEDENCIA, cuentacontableC) VALUES"
            " ('ZP001', 'Vino en lotes', '   1', '   1', '   1', 'Vino', 0, 0, 21, 150, 80, 0, 0, 1, 0, 0, 0, 0,"
            "  '211010001', 'COMPRA', '114010001'),"
            " ('ZP002', 'Notebook con numero de serie', '   1', '   1', '   1', 'Notebook', 0, 0, 21, 900, 600, 0, 1,"
            "  0, 0, 0, 0, 0, NULL, 'COMPRA', '114010001'),"
            " ('ZP003', 'Bandeja de madera', '   1', '   1', '   1', 'Bandeja', 0, 0, 21, 40, 15, 0, 0, 0, 0, 0, 0,"
            "  0, NULL, 'COMPRA', '114010001'),"
            " ('ZP010', 'Mesa armada', '   1', '   1', '   1', 'Mesa', 0, 0, 21, 500, 0, 0, 0, 0, 0, 0, 0, 0, NULL,"
            "  'COMPRA', '114010001'),"
            " ('ZP011', 'Tabla para mesa', '   1', '   1', '   1', 'Tabla', 0, 0, 21, 30, 12, 0, 0, 1, 0, 0, 0, 0,"
            "  NULL, 'COMPRA', '114010001'),"
            " ('ZP012', 'Pan casero', '   1', '   1', '   1', 'Pan', 0, 0, 10.5, 20, 5, 0, 0, 0, 0, 0, 0, 0, NULL,"
            "  'PRODUCCION', '114010001')");
    {
        Insercion in(db, "V_MA_INSUMOS", {"IDARTICULO", "IdArticuloInsumo", "IdUnidadInsumo", "Cantidad"}, avisos);
        // Quantities are per table made: 4 boards here and 3 of A00001 in the next row. The first
        // production order follows them, with 2 tables, 8 boards and 6 of water.
        in.t("ZP010").t("ZP011").t(cod4(1)).d(4).fin();
        in.t("ZP010").t("A00001").t(cod4(2)).d(3).fin();
        // The leading asterisk marks free text instead of an article code. No such article is
        // created, and the production orders below have no line for it.
        in.t("ZP010").t("*Mano de obra de armado").t(cod4(1)).d(1).fin();
        // Half a unit per loaf. The bread thus has an input on record although its origin is
        // PRODUCCION, which is the case the second delivery note tries out.
        in.t("ZP012").t("A00018").t(cod4(1)).d(0.5).fin();
    }

    // Stock of the lots: wine and boards in warehouse 1.
    {
        Insercion s(db, "V_PRASKO",
                    {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "SECUENCIA", "FECHA", "IDDEPOSITO", "IDARTICULO",
                     "DESCRIPCION", "NroLote", "IDUNIDAD", "CANTIDAD", "CantidadUD", "IdUnidadBase", "EQUIV_UDBASE",
                     "UNEGOCIO"},
                    avisos);
        // Counts the rows of the single opening voucher, starting at 1 because it is raised before
        // use.
        int secuencia = 0;
        // Adds one opening row in warehouse 1, in the base unit, so both quantity columns take the
        // same number. The lot goes through FormateaCodigo with a width of 25 before it is stored;
        // the lots in the voucher lines further down are written as they stand.
        auto fila = [&](const char *articulo, const char *descripcion, const char *lote, double cantidad) {
            s.t("SI").t(id("00000001", 'X')).i(0).i(++secuencia).t(dia + " 00:00:00").t(cod4(1)).t(articulo)
                .t(descripcion).t(DLL_Utilidades::FormateaCodigo(QString::fromLatin1(lote), 25).toStdString())
                .t(cod4(1)).d(cantidad).d(cantidad).t(cod4(1)).d(1).t(cod4(1)).fin();
        };
        fila("ZP001", "Vino en lotes", "V-2025-01", 10);
        // Wine adds up to 20 in two lots of 10. The first delivery note takes 2 from one lot and 3
        // from the other, so each lot can cover its share.
        fila("ZP001", "Vino en lotes", "V-2025-02", 10);
        fila("ZP011", "Tabla para mesa", "T-01", 5);
        // Boards add up to 25. A delivery of two tables needs 8, more than the 5 in T-01, so its
        // discharge cannot be met from the first lot alone.
        fila("ZP011", "Tabla para mesa", "T-02", 20);
    }

    // Vouchers.
    const std::string rm = id("00000001", 'R'), rm2 = id("00000002", 'R'), rm3 = id("00000003", 'R'), tr = id("00000001", 'X'), op1 = id("00000001", 'X'),
                      op2 = id("00000002", 'X'), oc = id("00000001", 'X'), fcc = id("00000001", 'A');
    // What changes between the sales headers. The identifier alone is not unique: tr, op1 and oc
    // are all 00000001X, and only the type keeps them apart, so lookups need both.
    struct Cabecera {
        const char *tc;
        std::string id;
        const char *cuenta;
    };
    // The third delivery note is for another customer, 112010003, while the rest share 112010001.
    // This lets a filter by account be checked.
    const std::vector<Cabecera> ventas = {{"RM", rm, "112010001"}, {"RM", rm2, "112010001"}, {"RM", rm3, "112010003"}, {"TR", tr, "112010001"}, {"OP", op1, "112010001"},
                                          {"OP", op2, "112010001"}};
    // The name is read by a subquery, so an account that does not exist would leave it NULL
    // without stopping the insert. Header amounts stay at 0 even though the lines carry prices.
    for (const Cabecera &c : ventas)
        ejecuta(db, "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, NOMBRE, UNEGOCIO, ANULADA,"
                    " IMPORTE, IMPORTE_S_IVA, MONEDA, COTIZACION, CondicionIva, IdReparto, EnComodato) VALUES ("
                        + q(c.tc) + ", " + q(c.id) + ", 0, " + fecha + ", " + q(c.cuenta)
                        + ", (SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = " + q(c.cuenta)
                        + "), '   1', 0, 0, 0, '   1', 1, '   1', 0, 0)");

    // One voucher line. Quantity, price and cost are kept as text because they are pasted unquoted
    // into the SQL, so each must be a valid SQL number.
    struct Linea {
        const char *tc;
        std::string id;
        const char *articulo, *descripcion;
        const char *cantidad, *importe, *costo;
        // Two parallel lists split by bars. Despite its name, serie holds the quantity for each
        // item of lote, and lote also carries the serials.
        std::string lote, serie;
    };
    // Items pair up by position: |V-2025-01|V-2025-02| with |2|3| means 2 and 3 units, which add
    // up to the line's 5. A serial stands after the marker character with nothing before it when
    // there is no lot, and counts 1, so two notebooks give |1|1|. The quantities of each list have
    // to match the line's quantity.
    const std::vector<Linea> lineas = {
        // The delivery note: two lots of wine, two notebooks by serial, trays.
        {"RM", rm, "ZP001", "Vino en lotes", "5", "150", "80", "|V-2025-01|V-2025-02|", "|2|3|"},
        {"RM", rm, "ZP002", "Notebook con numero de serie", "2", "900", "600",
         "|" + kMarca + "NB-0001|" + kMarca + "NB-0002|", "|1|1|"},
        {"RM", rm, "ZP003", "Bandeja de madera", "4", "40", "15", "", ""},
        // A delivery note of tables (their inputs discharged) and bread (made
        // here: none).
        {"RM", rm2, "ZP010", "Mesa armada", "2", "500", "100", "", ""},
        {"RM", rm2, "ZP012", "Pan casero", "3", "20", "5", "", ""},
        {"RM", rm3, "ZP010", "Mesa armada", "1", "500", "100", "", ""},
        // The transfer: water and trays.
        {"TR", tr, "A00001", "Agua Mineral Del Plata", "6", "50", "20", "", ""},
        {"TR", tr, "ZP003", "Bandeja de madera", "2", "40", "15", "", ""},
        // Production orders: tables made, their boards and water going out.
        {"OP", op1, "ZP010", "Mesa armada", "2", "500", "100", "", ""},
        {"OP", op1, "ZP011", "Tabla para mesa", "8", "30", "12", "", ""},
        {"OP", op1, "A00001", "Agua Mineral Del Plata", "6", "50", "20", "", ""},
        {"OP", op2, "ZP010", "Mesa armada", "1", "500", "100", "", ""},
        {"OP", op2, "ZP011", "Tabla para mesa", "4", "30", "12", "", ""},
    };
    // Runs on across vouchers instead of starting again for each: the first delivery note has 1 to
    // 3, the second 4 and 5, and the last order line is 13.
    int secuencia = 0;
    // SQLite works out TOTAL from the pasted product, so 5 * 150 is stored as 750. Empty lists
    // become NULL, not empty text, which marks lines without lots or serials.
    for (const Linea &l : lineas)
        ejecuta(db, "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, IDUNIDAD,"
                    " IdUnidadBase, CANTIDAD, IMPORTE, IMPORTE_S_IVA, AlicIva, TOTAL, Impuestos, Exento, iTc, COSTO,"
                    " Equiv_UDBase, Nro_Lote, Nro_Serie, Secuencia, PorcDto) VALUES ("
                        + q(l.tc) + ", " + q(l.id) + ", 0, " + q(l.articulo) + ", " + q(l.descripcion)
                        + ", '   1', '   1', " + l.cantidad + ", " + l.importe + ", " + l.importe + ", 21, "
                        + l.cantidad + " * " + l.importe + ", 0, 0, 0, " + l.costo + ", 1, "
                        + (l.lote.empty() ? "NULL" : q(l.lote)) + ", " + (l.serie.empty() ? "NULL" : q(l.serie)) + ", "
                        + std::to_string(++secuencia) + ", 0)");

    // The second production order already has its production registered.
    ejecuta(db, "INSERT INTO V_PRASKO (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, FECHA, IDDEPOSITO, IDARTICULO,"
                " DESCRIPCION, IDUNIDAD, CANTIDAD, CantidadUD, IdUnidadBase, TC_ORIGEN, IDCOMPROBANTE_ORIGEN, UNEGOCIO)"
                " VALUES ('SPNL', " + q(id("00000001", 'X')) + ", 0, 1, " + fecha
                    + ", '   1', 'ZP010', 'Mesa armada', '   1', 1, 1, '   1', 'OP', " + q(op2) + ", '   1')");

    // A purchase order not yet received and the invoice of its goods.
    ejecuta(db, "INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, SUCURSAL, NUMERO, LETRA, FECHA, NOMBRE, UNEGOCIO,"
                " ANULADA, IMPORTE, IMPORTE_S_IVA, MONEDA, COTIZACION, CondicionIva, FECHARECEPCION, AlicIva, ImporteIva) VALUES"
                " ('OC', " + q(oc) + ", '211010001', " + q(suc) + ", '00000001', 'X', " + fecha
                    + ", (SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '211010001'), '   1', 0, 1200, 1200,"
                      " '   1', 1, '   1', NULL, NULL, NULL),"
                      " ('FCC', " + q(fcc) + ", '211010001', " + q(suc) + ", '00000001', 'A', " + fecha
                    + ", (SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '211010001'), '   1', 0, 1452, 1200,"
                      " '   1', 1, '   1', NULL, 21, 252)");
    // The order and the invoice get the same line, 80 trays at 15, which makes the 1200 of both
    // headers. Only the invoice adds the 21 percent, 252, to reach 1452. If the quantity or the
    // price changes here, the header amounts above must change with it.
    for (const char *tc : {"OC", "FCC"})
        ejecuta(db, "INSERT INTO C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, CUENTA, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION,"
                    " IDUNIDAD, IdUnidadBase, CANTIDAD, IMPORTE, IMPORTE_S_IVA, AlicIva, TOTAL, Impuestos, Exento, iTc,"
                    " COSTO, Precio_Lista, Secuencia) VALUES ('" + std::string(tc) + "', "
                        + q(std::string(tc) == "OC" ? oc : fcc)
                        + ", '211010001', 0, 'ZP003', 'Bandeja de madera', '   1', '   1', 80, 15, 15, 21, 1200, 0, 0,"
                          " 0, 15, 15, 1)");

    // The motive of stock rows that name none.
    {
        // The stock rows written above do not set IdMotivoStock, so they are examples of rows that
        // depend on this default.
        Insercion cfg(db, "TA_CONFIGURACION", {"GRUPO", "CLAVE", "VALOR", "VALORAUX", "PoliticaNegocio"}, avisos);
        cfg.t("DATOS").t("MotivoStockDefault").t(cod4(5)).n().b(false).fin();
    }
    // A user without a business unit.
    ejecuta(db, "INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password, Administrador, ESGRUPO, UNegocio, verproforma,"
                " IdCaja, V_ConsultaHistorica) VALUES ('SINUNEGOCIO', 'HB725LT', "
                    + q(DLL_Utilidades::CodificaClave(QStringLiteral("sinunegocio")).toStdString())
                    + ", 0, 0, '    ', 0, " + q(cod4(1)) + ", 'NO')");
}

} // namespace teska::demo
