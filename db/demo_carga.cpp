/*
 * Inserts demo articles, orders, delivery notes, a work order and a purchase that refer to one
 * another, each chosen to show a particular case such as a partial delivery or a second currency.
 * Document ids are built once and reused in headers, lines, preparation, stock and task rows,
 * which is what ties these together. Headers and article lines are first laid out as tables of C
 * strings and then turned into SQL text. Articles go in before the lines, because each line reads
 * its cost from the article table.
 */
#include "demo_carga.h"

#include <cstdio>
#include <string>
#include <vector>

namespace teska::demo {

namespace {

// One document header, filled by position. The text members are plain pointers, so the strings
// behind them must live until the insert loop has run.
struct CabeceraDemoCarga {
    const char *tc, *id, *cuenta, *condicion;
    // Goes into the SQL without quotes, which is why the text NULL works here while a nullptr
    // would not.
    const char *reparto;      // IdReparto, "NULL" when not set
    const char *cotizacion;
    const char *tcOrigen, *idOrigen;   // nullptr: none
    // Fills both IMPORTE and IMPORTE_S_IVA, so a header does not show the split between net amount
    // and tax.
    const char *importe;
    int anulada;
};

// One stored article line; nullptr columns are Null.
struct LineaDemoCarga {
    // All 22 members are C strings set by position: a value put one place off still compiles and
    // ends up in the wrong column.
    const char *tc, *id, *articulo, *descripcion, *unidad, *unidadBase;
    // These six are joined to the SQL as they are and must not be nullptr. The total is quantity
    // times price, as in 5 * 121 = 605, and the price without tax is usually the price divided by
    // the rate: 121 / 1.21 = 100.
    const char *cantidad, *importe, *importeSinIva, *alicuota, *total, *impuestos;
    // Null and zero are different cases here: the first line of np3 stores 0 to invoice, while the
    // line of np4 stores Null. For the article in boxes, cantidadUd is the quantity times equiv: 2
    // * 6 = 12.
    const char *preparada, *aFacturar, *cantidadUd, *equiv, *espesor, *ancho, *udPr, *importeUd;
    const char *cantKg, *lote;
};

// Makes a quoted SQL text, or NULL for nullptr; an empty string would become '' and not NULL. The
// text is not escaped, so the values in the tables must hold no apostrophe.
std::string q(const char *v) { return v ? std::string("'") + v + "'" : std::string("NULL"); }
// The same for numbers, which go in without quotes.
std::string n(const char *v) { return v ? std::string(v) : std::string("NULL"); }

} // namespace

// Needs documents in V_MV_CPTE to take a date from, and accounts in MA_CUENTAS for the names.
// Several amounts can be checked by hand. A task's total is its minutes over 60 times the hourly
// value: 90 minutes at 10.5 give 15.75, and 1500 minutes at 11 give 275. The applied charges of
// account 112010001 are split over two rows that add up to 1750.
void datosCarga(sqlite3 *db, Avisos &avisos)
{
    (void)avisos;
    // Three days before the latest document, so the headers added below do not move that maximum.
    const std::string dia = consultaTexto(db, "SELECT date(MAX(FECHA), '-3 day') FROM V_MV_CPTE");
    // With no date to build on, nothing at all is inserted, not even the articles.
    if (dia.empty()) return;
    // The quotes are already part of this string, so it is joined directly to the statements and
    // must not pass through q().
    const std::string fecha = "'" + dia + " 00:00:00'";

    // Articles of their own: internal taxes, another business unit, a
    // perishable one sold by the kilogram, pro-forma, exempt by law and a
    // measured timber piece.
    ejecuta(db,
            "INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, idTipo, IDRUBRO, DESCRIPABREV, PRESENTACION,"
            " Impuestos, Exento, TasaIVA, PRECIO, Costo, Pesable, UsaSerie, UsaLote, Perecedero, UsaTalle,"
            " PIDEEQUIVALENCIA, PIDEMEDIDAS, CuentaContable, PROCEDENCIA, CodigoArtProveedor, CODIGOBARRA) VALUES"
            " ('ZC001', 'Licor con impuestos internos', '   1', '   1', '   1', 'Licor', 'Botella 750', 5.5, 0, 21,"
            "  121, 60, 0, 0, 0, 0, 0, 0, 0, '411010001', 'COMPRA', 'PRV-ZC1', '7790000000011'),"
            " ('ZC002', 'Repuesto de otra unidad de negocio', '   1', '   2', '   1', 'Repuesto', NULL, 0, 0, 21,"
            "  50, 20, 0, 0, 0, 0, 0, 0, 0, NULL, 'COMPRA', NULL, NULL),"
            " ('ZC003', 'Queso fresco por kilo', '   2', '   1', '   1', 'Queso', 'Horma', 0, 0, 10.5,"
            "  80, 45, 1, 0, 1, 1, 0, 0, 0, NULL, 'COMPRA', 'PRV-ZC3', NULL),"
            " ('ZC004', 'Servicio pro forma', '   1', '   1', '   1', 'PROFORMA 10.5', NULL, 0, 0, 21,"
            "  100, 0, 0, 0, 0, 0, 0, 0, 0, NULL, 'COMPRA', NULL, NULL),"
            " ('ZC005', 'Libro exento por ley', '   1', '   1', '   1', 'Libro', NULL, 0, 0, 21,"
            "  30, 12, 0, 0, 0, 0, 0, 0, 0, NULL, 'EXENTO LEY', NULL, NULL),"
            " ('ZC006', 'Tabla de pino', '   5', '   1', '   1', 'Tabla', NULL, 0, 0, 21,"
            "  10, 4, 0, 0, 0, 0, 0, 0, 1, NULL, 'COMPRA', NULL, NULL)");
    // Price list 3 holds the price with tax, 100 * 1.21 = 121, while the order line of this
    // article stores 100. That line is the only one inserted with idLista 3, so the two can be
    // compared.
    ejecuta(db, "INSERT INTO V_MA_PRECIOS (IdArticulo, idlista, PRECIO1) VALUES ('ZC001', '   3', 121)");

    const std::string suc = kSucursalCarga;
    // Joins branch, number and letter into one id; only np1 is written out in full, since it
    // belongs to another branch.
    auto id = [&](const char *numero, char letra) { return suc + numero + letra; };
    // np2 and ot come out as the same id and differ only in their document type, NP against OT, so
    // a lookup must use both TC and IDCOMPROBANTE. These strings own the text that the tables
    // below point to and must stay unchanged while those are in use.
    const std::string np1 = "999900000001X", np2 = id("00000001", 'X'), rm = id("00000001", 'R'),
                      np3 = id("00000002", 'X'), np4 = id("00000003", 'X'), np5 = id("00000004", 'X'),
                      ot = id("00000001", 'X'), np7 = id("00000005", 'X'), rm2 = id("00000002", 'R'),
                      rm3 = id("00000003", 'R'), fcc = id("00000001", 'A');

    // Some totals follow from the lines: np2 is 35 lines of 100, np5 is 20 + 60, and np4 is 10.5
    // at an exchange rate of 2, giving 21. rm2 and rm3 both name np3 as their origin, but rm3 is
    // voided, so it tests that a cancelled delivery is told apart from a valid one.
    const CabeceraDemoCarga cabeceras[] = {
        {"NP", np1.c_str(), "112010001", "   1", "0", "1", nullptr, nullptr, "242", 0},
        {"NP", np2.c_str(), "112010003", "   1", "0", "1", nullptr, nullptr, "3500", 0},
        {"RM", rm.c_str(), "112010001", "   1", "-1", "1", nullptr, nullptr, "0", 0},
        {"NP", np3.c_str(), "112010005", "   1", "0", "1", nullptr, nullptr, "1000", 0},
        {"NP", np4.c_str(), "112010001", "   1", "0", "2", nullptr, nullptr, "21", 0},
        {"NP", np5.c_str(), "112010003", "   5", "0", "1", nullptr, nullptr, "80", 0},
        {"OT", ot.c_str(), "112010005", "   1", "NULL", "1", nullptr, nullptr, "300", 0},
        {"NP", np7.c_str(), "112010001", "   3", "0", "1", nullptr, nullptr, "230", 0},
        {"RM", rm2.c_str(), "112010005", "   1", "0", "1", "NP", np3.c_str(), "600", 0},
        {"RM", rm3.c_str(), "112010005", "   1", "0", "1", "NP", np3.c_str(), "100", 1},
    };
    // The currency is derived from the exchange rate by comparing text: exactly "1" gives currency
    // 1 and anything else gives currency 2, so "1.0" would count as the second. COMPLEMENTOORIGEN
    // is 0 only when there is an origin document, otherwise Null like the other two origin
    // columns.
    for (const CabeceraDemoCarga &c : cabeceras)
        ejecuta(db, "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, NOMBRE, UNEGOCIO, ANULADA,"
                    " IMPORTE, IMPORTE_S_IVA, MONEDA, COTIZACION, CondicionIva, IdReparto, TCORIGEN,"
                    " COMPROBANTEORIGEN, COMPLEMENTOORIGEN, EnComodato) VALUES ("
                        + q(c.tc) + ", " + q(c.id) + ", 0, " + fecha + ", " + q(c.cuenta)
                        + ", (SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = " + q(c.cuenta) + "), '   1', "
                        + std::to_string(c.anulada) + ", " + c.importe + ", " + c.importe + ", "
                        + (std::string(c.cotizacion) == "1" ? "'   1'" : "'   2'") + ", " + c.cotizacion + ", "
                        + q(c.condicion) + ", " + c.reparto + ", " + q(c.tcOrigen) + ", " + q(c.idOrigen) + ", "
                        + (c.tcOrigen ? "0" : "NULL") + ", 0)");

    // A vector and not an array, because the lines of the long order are appended further down.
    // The order of the entries matters too, as it decides their Secuencia.
    std::vector<LineaDemoCarga> lineas = {
        // The order of branch 9999: taxes missing, a net price stored as the
        // final one, a quantity to invoice above what was prepared.
        {"NP", np1.c_str(), "ZC001", "Licor con impuestos internos", "   1", "   1", "2", "100", "100", "21", "200",
         "0", nullptr, "2", nullptr, "1", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {"NP", np1.c_str(), "A00002", "Gaseosa Cola Del Plata", "   1", "   1", "5", "121", "100", "21", "605", "0",
         "3", "5", nullptr, "1", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        // The partly delivered delivery note: 6 of 10 delivered, a return line.
        {"RM", rm.c_str(), "A00001", "Agua Mineral Del Plata", "   1", "   1", "10", "50", "41.3223", "21", "500", "0",
         nullptr, nullptr, nullptr, "1", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {"RM", rm.c_str(), "A00003", "Jugo de Naranja Del Plata", "   1", "   1", "-5", "60", "49.5868", "21", "-300",
         "0", nullptr, nullptr, nullptr, "1", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        // Prepared quantities: 7 of 10 prepared, nothing to invoice yet; 6
        // to invoice of 10.
        {"NP", np3.c_str(), "A00004", "Vino Tinto Malbec Del Plata", "   1", "   1", "10", "100", "82.6446", "21",
         "1000", "0", "7", "0", nullptr, "1", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {"NP", np3.c_str(), "A00005", "Cerveza Rubia Del Plata", "   1", "   1", "10", "100", "82.6446", "21", "1000",
         "0", "7", "6", nullptr, "1", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        // Another currency (exchange rate 2).
        {"NP", np4.c_str(), "A00001", "Agua Mineral Del Plata", "   1", "   1", "1", "10.5", "8.6777", "21", "10.5",
         "0", nullptr, nullptr, nullptr, "1", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        // Repeated timber pieces.
        {"NP", np5.c_str(), "ZC006", "Tabla de pino", "   5", "   5", "2", "10", "10", "21", "20", "0", nullptr,
         nullptr, nullptr, "1.5", "1", "6", "   5", "10", nullptr, nullptr},
        {"NP", np5.c_str(), "ZC006", "Tabla de pino", "   5", "   5", "3", "20", "20", "21", "60", "0", nullptr,
         nullptr, nullptr, "2.5", "1", "6", "   5", "10", nullptr, nullptr},
        // Pro forma, exempt by law, another business unit, and an order
        // line in boxes of an article sold by the kilogram.
        {"NP", np7.c_str(), "ZC004", "Servicio pro forma", "   1", "   1", "1", "100", "100", "0", "100", "0", nullptr,
         nullptr, nullptr, "1", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {"NP", np7.c_str(), "ZC005", "Libro exento por ley", "   1", "   1", "2", "30", "30", "21", "60", "0", nullptr,
         nullptr, nullptr, "1", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {"NP", np7.c_str(), "ZC002", "Repuesto de otra unidad de negocio", "   1", "   1", "1", "50", "41.3223", "21",
         "50", "0", nullptr, nullptr, nullptr, "1", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {"NP", np7.c_str(), "ZC003", "Queso fresco por kilo", "   4", "   2", "2", "10", "9.0498", "10.5", "20", "0",
         nullptr, nullptr, "12", "6", nullptr, nullptr, nullptr, nullptr, "12.5", nullptr},
        // The delivery notes made from the order with prepared quantities.
        {"RM", rm2.c_str(), "A00004", "Vino Tinto Malbec Del Plata", "   1", "   1", "3", "100", "82.6446", "21",
         "300", "0", nullptr, nullptr, nullptr, "1", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {"RM", rm3.c_str(), "A00004", "Vino Tinto Malbec Del Plata", "   1", "   1", "1", "100", "82.6446", "21",
         "100", "0", nullptr, nullptr, nullptr, "1", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    // The order over the invoice's printed-lines limit (30 lines per sheet
    // of FC A): 35 lines.
    std::vector<std::string> codigos;
    // All the codes are stored before any pointer to them is taken. Filling both vectors in one
    // loop would let codigos reallocate and leave earlier lines pointing at freed or moved text.
    for (int i = 1; i <= 35; ++i) {
        char c[8];
        // Gives A00001 to A00035: six characters and the terminator, which fit in the eight bytes.
        std::snprintf(c, sizeof c, "A%05d", i);
        codigos.emplace_back(c);
    }
    for (const std::string &c : codigos)
        lineas.push_back({"NP", np2.c_str(), c.c_str(), "Articulo del pedido largo", "   1", "   1", "1", "100",
                          "82.6446", "21", "100", "0", nullptr, nullptr, nullptr, "1", nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr});
    // Runs on across documents and does not restart for each one: the fifteen lines of the table
    // take 1 to 15, and the long order takes 16 to 50.
    int secuencia = 0;
    for (const LineaDemoCarga &l : lineas) {
        ++secuencia;
        // COSTO is looked up by article, so ZC001 gets 60 from the insert above. The A codes are
        // not created here; for one that is not in MA_ARTICULOS the subquery gives Null and the
        // line is still inserted.
        ejecuta(db, "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, IDUNIDAD,"
                    " IdUnidadBase, CANTIDAD, IMPORTE, IMPORTE_S_IVA, AlicIva, TOTAL, Impuestos, Exento, iTc, COSTO,"
                    " Cantidadpreparada, CANTIDADAFACTURAR, CantidadUd, Equiv_UDBase, Espesor, Ancho, Ud_Pr, Importe_Ud,"
                    " CANT_KG, Nro_Lote, Secuencia, idLista, PorcDto, Cant_BL) VALUES ("
                        + q(l.tc) + ", " + q(l.id) + ", 0, " + q(l.articulo) + ", " + q(l.descripcion) + ", "
                        + q(l.unidad) + ", " + q(l.unidadBase) + ", " + l.cantidad + ", " + l.importe + ", "
                        + l.importeSinIva + ", " + l.alicuota + ", " + l.total + ", " + l.impuestos + ", 0, 0, "
                        + "(SELECT Costo FROM MA_ARTICULOS WHERE IDARTICULO = " + q(l.articulo) + "), "
                        + n(l.preparada) + ", " + n(l.aFacturar) + ", " + n(l.cantidadUd) + ", " + n(l.equiv) + ", "
                        + n(l.espesor) + ", " + n(l.ancho) + ", " + q(l.udPr) + ", " + n(l.importeUd) + ", "
                        + n(l.cantKg) + ", " + q(l.lote) + ", " + std::to_string(secuencia) + ", "
                        + (std::string(l.articulo) == "ZC001" ? "'   3'" : "NULL") + ", 0, NULL)");
    }
    // What was prepared of the order of branch 9999.
    ejecuta(db, "INSERT INTO MV_PREPARACION_DETALLES (IDPREPARACION, TC, IDCOMPROBANTE, IDARTICULO, IDUNIDAD, CANTIDAD,"
                " CANTIDADPREPARADA) VALUES (1, 'NP  ', '" + np1 + "', 'A00002', '   1', 5, 3)");
    // Stock rows: six units delivered against the delivery note; the lot of
    // the perishable purchase (a purchase's rows carry no complement).
    ejecuta(db, "INSERT INTO V_PRASKO (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, FECHA, IDDEPOSITO, IDARTICULO,"
                " DESCRIPCION, NroLote, IDUNIDAD, CANTIDAD, CantidadUD, IdUnidadBase, TC_ORIGEN, IDCOMPROBANTE_ORIGEN)"
                " VALUES ('RM', '" + id("00000011", 'R') + "', 0, 1, " + fecha + ", '   1', 'A00001',"
                " 'Agua Mineral Del Plata', NULL, '   1', -6, -6, '   1', 'RM', '" + rm + "'),"
                " ('FCC', '" + fcc + "', NULL, 1, " + fecha + ", '   1', 'ZC003', 'Queso fresco por kilo', 'L-2025-07',"
                " '   2', 8, 8, '   2', NULL, NULL)");
    // The perishable purchase, its lot left out of the line.
    ejecuta(db, "INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, SUCURSAL, NUMERO, LETRA, FECHA, NOMBRE, UNEGOCIO,"
                " ANULADA, IMPORTE, IMPORTE_S_IVA, MONEDA, COTIZACION, CondicionIva, AlicIva, AlicIva2, ImporteIva,"
                " ImporteIva2) VALUES ('FCC', '" + fcc
                    + "', '211010001', '" + suc + "', '00000010', 'A', " + fecha
                    + ", (SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '211010001'), '   1', 0, 397.8, 360,"
                      " '   1', 1, '   1', 21, 10.5, 0, 37.8)");
    // The purchase adds up: 8 * 45 = 360 net, plus 10.5 percent or 37.8, is the 397.8 of its
    // header. The lot appears only in the stock row, which has to be matched through the document
    // and the article. Type, id and account must repeat those of the header.
    ejecuta(db, "INSERT INTO C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, CUENTA, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION,"
                " IDUNIDAD, IdUnidadBase, CANTIDAD, IMPORTE, IMPORTE_S_IVA, AlicIva, TOTAL, Impuestos, Exento, iTc, COSTO,"
                " Precio_Lista, CodigoArtProveedor, Secuencia) VALUES ('FCC', '" + fcc
                    + "', '211010001', 0, 'ZC003', 'Queso fresco por kilo', '   2', '   2', 8, 45, 45, 10.5, 360,"
                      " 0, 0, 0, 45, 50, 'PRV-ZC3', 1)");
    // The work order's tasks (hours in minutes) and its other concepts.
    ejecuta(db, "INSERT INTO V_MV_CPTETAREAS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA, DESCRIPCION, HORAS, VALORHORA,"
                " valorHora_S_Iva, TOTAL, DESCRIPCIONADICIONAL, IDTECNICO, USUARIO, FechaEstInicio, FechaEstFin,"
                " Prioridad, FHPRESENTACION, NroExp) VALUES"
                " ('OT', '" + ot + "', 0, '   1', 'Diagnostico', 90, 10.5, 8.6777, 15.75, 'Revisar ruido', '   1',"
                " '2', " + fecha + ", " + fecha + ", 1, " + fecha + ", 'EXP-1'),"
                " ('OT', '" + ot + "', 0, '   2', 'Ajuste', 30, 20, 16.5289, 10, NULL, '   2', NULL, NULL, NULL,"
                " NULL, NULL, NULL),"
                " ('OT', '" + ot + "', 0, '   3', 'Armado', 1500, 11, 9.0909, 275, NULL, '   1', '3', NULL, NULL,"
                " 2, NULL, NULL)");
    // Two forms of the same kind of row: the first starts its text with a numeric code and has
    // both amounts, 121 with tax and 100 without, while the second has no code and a Null net
    // amount. Code that reads these rows meets both cases in one work order.
    ejecuta(db, "INSERT INTO V_MV_CPTE_OBSERV (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, OBSERVACION, IMPORTE,"
                " importe_s_iva) VALUES"
                " ('OT', '" + ot + "', 0, 'OC', '411010002 Flete a domicilio', 121, 100),"
                " ('OT', '" + ot + "', 0, 'OC', 'Gastos varios', 50, NULL)");
    // Applied charges of an account.
    ejecuta(db, "INSERT INTO V_MV_CARGOSAPLICADOS (CUENTA, SALDO) VALUES ('112010001', 1500.25),"
                " ('112010001', 249.75), ('112010003', 80)");
}

} // namespace teska::demo
