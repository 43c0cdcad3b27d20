/*
 * Writes restaurant orders, print settings, and invoices with their receipts into the demo
 * database, and a settings file of kitchen printers beside it. One workstation key, made of
 * machine and user name, goes both into the print settings rows and into the file's records, which
 * is what ties the two together. The orders use articles and a client picked from the data already
 * there, so those rows must exist first. The accounting part describes each voucher as a small
 * structure, writes it as journal lines and then links receipts to the invoices they settle.
 */
#include "demo_comandera.h"

#include "generador.h"
#include "plan_cuentas.h"

#include "platform/sistema.h"
#include "printing/dispatch/registro_comandera.h"

#include <QDir>
#include <QFile>

namespace teska::demo {

namespace {

// The kitchen printers of the workstation building the demo, beside the
// database: an entry without a name (never chosen), the kitchen's and the
// bar's printers, and another workstation's kitchen printer.
bool escribeComanderas(const QString &ruta, const QString &puesto)
{
    // The name is three blanks, not an empty text, so a reader has to trim it before it can see
    // that there is none.
    RegistroComandera sinNombre;
    sinNombre.Puesto = puesto;
    sinNombre.Nombre = QStringLiteral("   ");
    sinNombre.Puerto = QStringLiteral("COM9");

    // This name is what the print settings rows refer to after "Comandera :", so renaming the
    // printer here means changing those rows too.
    RegistroComandera cocina;
    cocina.Puesto = puesto;
    cocina.Nombre = QStringLiteral("COCINA");
    cocina.Puerto = QStringLiteral("COM1");
    cocina.ConTitulo = QStringLiteral("S");
    cocina.TextoTitulo = QStringLiteral("");          // the company's name
    cocina.ConDireccion = QStringLiteral("S");        // the company's address
    cocina.ConComprobante = QStringLiteral("S");
    cocina.ConCliente = QStringLiteral("S");
    cocina.ConPie = QStringLiteral("S");
    cocina.TextoPie = QStringLiteral("Gracias por su visita");
    cocina.PrecioAparte = QStringLiteral("S");

    // Written unevenly on purpose of matching: the workstation in lower case, a blank after the
    // port and a small "s" as a flag. A reader that compares the texts exactly will not find this
    // record or its title.
    RegistroComandera barra;
    barra.Puesto = puesto.toLower();
    barra.Nombre = QStringLiteral("Barra");
    barra.Puerto = QStringLiteral("COM2 ");
    barra.ConTitulo = QStringLiteral("s");
    barra.TextoTitulo = QStringLiteral("BARRA - La Esquina");
    barra.ConDireccion = QStringLiteral("N");
    barra.ConComprobante = QStringLiteral("S");
    barra.ConCliente = QStringLiteral("N");
    barra.ConPie = QStringLiteral("S");
    barra.TextoPie = QStringLiteral("Vuelva pronto");
    barra.PrecioAparte = QStringLiteral("N");

    // A full copy under the same name, COCINA, taken once the kitchen's fields are set. Just the
    // workstation and the port differ, so a search by name alone finds two records.
    RegistroComandera otroPuesto = cocina;
    otroPuesto.Puesto = QStringLiteral("OTROEQUIPO|CAJA");
    otroPuesto.Puerto = QStringLiteral("COM3");

    // The file is replaced whole and holds records of kLargo bytes one after another, with no
    // header. The order of the list below is the order in the file. A short write gives false and
    // leaves the records written so far.
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    for (const RegistroComandera *r : {&sinNombre, &cocina, &barra, &otroPuesto})
        if (f.write(r->Bytes()) != RegistroComandera::kLargo) return false;
    return true;
}

// The next entry number of a period, month and register.
int64_t proximoAsiento(sqlite3 *db, const std::string &fecha, const char *registro)
{
    // The date must start as yyyy-mm-dd: 2024-12-10 looks in period 2024, month 12, and stoi turns
    // a month such as "03" into 3. A register with no entries that month starts at 1. The number
    // moves on only when the rows of the previous entry are already in the table, so ask for it
    // entry by entry and not in advance.
    return consultaEntero(db, "SELECT IFNULL(MAX([NUMERO ASIENTO]), 0) + 1 FROM MV_ASIENTOS WHERE PERIODO = "
                                  + fecha.substr(0, 4) + " AND Mes_Operativo = "
                                  + std::to_string(std::stoi(fecha.substr(5, 2))) + " AND Tipo_Reg = '" + registro
                                  + "'");
}

} // namespace

// The order of the blocks matters in two places: the article is added before the order lines that
// name it, and the client is chosen before the orders and the vouchers that carry its code.
void datosComandera(sqlite3 *db, const std::string &carpeta, Avisos &avisos)
{
    const std::string suc = kSucursalComandera;
    // Same "machine|user" form as the other workstation's record in the printers' file.
    const std::string puesto =
        (DLL_Sistema::NombreEquipo() + QLatin1Char('|') + DLL_Sistema::NombreUsuario()).toStdString();

    // The company's street and number, for the address of the tickets.
    {
        Insercion c(db, "TA_CONFIGURACION", {"GRUPO", "CLAVE", "VALOR", "VALORAUX", "PoliticaNegocio"}, avisos);
        c.t("DATOS").t("CALLE").t("Av. Rivadavia").n().b(false).fin();
        c.t("DATOS").t("NUMERO").t("4530").n().b(false).fin();
    }

    // An article routed to the kitchen and to the bar; the others come from
    // the demo's articles: a drink ("B"), a food ("C") and a weighed food.
    {
        Insercion a(db, "MA_ARTICULOS",
                    {"IDARTICULO", "DESCRIPCION", "IDUNIDAD", "SUSPENDIDO", "idTipo", "IDRUBRO", "IDFAMILIA",
                     "DESCRIPABREV", "PRESENTACION", "Impuestos", "Exento", "TasaIVA", "PRECIO", "Costo", "talledefault",
                     "Pesable", "UsaSerie", "UsaLote", "CuentaContable", "cuentacontableC", "PROCEDENCIA", "PRECIO1"},
                    avisos);
        // The routing value is "cb" in lower case, for both destinations. The price is in cents:
        // 1250000 is 12500.00, the same as the price on the order line below.
        a.t("COM-PICADA").t("Picada para compartir").t(cod4(1)).b(false).t(cod4(1)).t(cod4(2)).t("0102")
            .t("Picada para compartir").t("Tabla").m(0).b(false).d(10.5).m(1250000).m(600000).t("cb").b(false)
            .b(false).b(false).t(cta::kMercaderias).t(cta::kCostoVentas).t("COMPRA").m(1250000).fin();
    }
    // The three searches compare the whole routing value, so the "cb" article just added is not
    // picked. Sorting by code makes the choice the same for the same data.
    const std::string bebida = consultaTexto(
        db, "SELECT IDARTICULO FROM MA_ARTICULOS WHERE talledefault = 'B' AND Pesable = 0 ORDER BY IDARTICULO LIMIT 1");
    const std::string comida = consultaTexto(
        db, "SELECT IDARTICULO FROM MA_ARTICULOS WHERE talledefault = 'C' AND Pesable = 0 ORDER BY IDARTICULO LIMIT 1");
    const std::string pesada = consultaTexto(
        db, "SELECT IDARTICULO FROM MA_ARTICULOS WHERE talledefault = 'C' AND Pesable = 1 ORDER BY IDARTICULO LIMIT 1");
    // Skips six clients and takes the seventh by code.
    const std::string cliente =
        consultaTexto(db, "SELECT CODIGO FROM MA_CUENTAS WHERE TIPOVISTA = 'CL' ORDER BY CODIGO LIMIT 1 OFFSET 6");

    // Two orders of table 12 and table 5; the waiter is seller 3.
    {
        Insercion cab(db, "V_MV_CPTE",
                      {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "FECHA", "CUENTA", "NOMBRE", "UNEGOCIO", "ANULADA",
                       "IdVendedor", "IMPORTE", "MONEDA", "COTIZACION", "IMPORTE_S_IVA", "USUARIO", "transporte",
                       "FechaHora_Grabacion"},
                      avisos);
        // The amount is typed in, not computed, and equals the sum of the six lines below: 1250000
        // + 1960100 + 450000 + 343000 + 320000 + 640000 = 4963100 cents. Change a price or a
        // quantity there and this has to follow. The table number is stored with blanks around it.
        cab.t("PE").t(suc + "00000001X").i(0).t("2024-12-10 00:00:00").t(cliente).t("Pérez, Martín").t(cod4(1))
            .b(false).t(cod4(3)).m(4963100).t(cod4(1)).d(1).m(4963100).t("VENDEDOR1").t(" 12 ")
            .t("2024-12-10 21:15:00").fin();
        // This order has no lines, hence its zero amounts, and its table number has no blanks.
        cab.t("PE").t(suc + "00000002X").i(0).t("2024-12-10 00:00:00").t(cliente).t("Mesa del patio").t(cod4(1))
            .b(false).t(cod4(1)).m(0).t(cod4(1)).d(1).m(0).t("VENDEDOR1").t("5").t("2024-12-10 21:40:00").fin();

        Insercion lin(db, "V_MV_CPTEINSUMOS",
                      {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDARTICULO", "DESCRIPCION", "IDUNIDAD", "CANTIDAD",
                       "IMPORTE", "TOTAL", "AlicIva", "IMPORTE_S_IVA", "Cantidadpreparada", "CANTIDADAFACTURAR",
                       "CANT_KG", "Secuencia"},
                      avisos);
        // A value of 0 in kilos marks a line that is not weighed; it is stored as null, not as
        // zero.
        struct Linea {
            std::string articulo;
            const char *descripcion;
            double cantidad;
            int64_t precio;        // cents
            double preparada, aFacturar, kilos;
        };
        // The same food article stands on two lines with different descriptions and prepared
        // quantities, so the article code does not identify a line; the sequence number does.
        // COM-CUBIERTO is the code that the article master lacks.
        const Linea lineas[] = {
            {"COM-PICADA", "Picada completa para compartir", 1, 1250000, 0, 0, 0},
            {comida, "Milanesa napolitana con papas fritas y ensalada mixta de estacion", 2, 980050, 1, 2, 0},
            {bebida, "Agua mineral sin gas", 3, 150000, 0, 1, 0},
            {pesada, "Queso cremoso al plato por kilo", 1, 980000, 0, 1, 0.35},
            {"COM-CUBIERTO", "Servicio de mesa", 4, 80000, 0, 0, 0},
            {comida, "Flan casero con dulce de leche", 2, 320000, 2, 0, 0},
        };
        int secuencia = 0;
        for (const Linea &l : lineas) {
            // A weighed line is priced by its kilos while its stored quantity stays 1: 980000
            // cents a kilo times 0.35 gives 343000.
            const double cantidad = l.kilos > 0 ? l.kilos : l.cantidad;
            // Adding 0.5 and cutting off the decimals rounds to the nearest cent. That holds for
            // amounts of zero or more; a negative one would be rounded wrongly.
            const int64_t total = int64_t(double(l.precio) * cantidad + 0.5);
            lin.t("PE").t(suc + "00000001X").i(0).t(l.articulo).t(l.descripcion).t(cod4(1)).d(l.cantidad)
                .m(l.precio).m(total).d(10.5).m(total).d(l.preparada).d(l.aFacturar);
            // The weight column needs a value in both cases, or the sequence number would land in
            // its place.
            if (l.kilos > 0) lin.d(l.kilos);
            else lin.n();
            lin.i(++secuencia).fin();
        }
    }

    // The printing set-up: for everybody and for this workstation, printers
    // with and without a port after "|", copies written as text.
    {
        // A null user makes a row valid for everybody. PE has one such row and one for this
        // workstation, so a reader has to choose between them. The destination's printer name is
        // written with other blanks and capitals in places, as in " :  cocina ", and the copies
        // come as numbers, as "2 copias" or as "2.5".
        Insercion q(db, "TA_CONFIG_IMP_CPTE",
                    {"TC", "LETRA", "USUARIO", "impresora", "CantCopias", "CantLineas", "DestinoDefault"}, avisos);
        q.t("PE").t("X").n().t("Comandera|COM1").i(1).i(40).t("Comandera : COCINA").fin();
        q.t("PE").t("X").t(puesto).t("Comandera Salon").t("2 copias").i(40).t("Comandera :  cocina ").fin();
        q.t("PECO").t("X").n().t("Laser 1 (redirected 2)|TS001").t("2.5").i(0).t("Comandera : COCINA").fin();
        q.t("PEBA").t("X").n().t("").i(1).i(0).t("Comandera : BARRA").fin();
        q.t("PEBR").t("X").t(puesto).t("Laser 1|IP_192.168.1.20").t("3").i(0).t("Selectivo").fin();
    }

    // Invoices settled by receipts with several means of payment.
    Insercion asi(db, "MV_ASIENTOS", ColumnasLineaAsiento(),
                  avisos);
    // Each row ties a receipt, in the first columns, to the invoice it pays, in the columns ending
    // in ORIGEN.
    Insercion apl(db, "MV_APLICACION",
                  {"TC", "SUCURSAL", "NUMERO", "LETRA", "IDCOMPROBANTE", "TCO_ORIGEN", "SUCURSAL_ORIGEN",
                   "NUMERO_ORIGEN", "LETRA_ORIGEN", "IDCOMPROBANTE_ORIGEN", "IMPORTE", "CUENTA"},
                  avisos);
    const std::string nombreCliente = consultaTexto(db, "SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '" + cliente + "'");
    // The amount is positive on both sides; the flag says whether it is a debit or a credit.
    struct Renglon {
        std::string cuenta;
        bool debe;
        int64_t importe;   // cents
    };
    // Filled by position in the lists below, so moving a field here means moving the values there.
    // The date is yyyy-mm-dd, because the year and the month are cut out of it.
    struct Comprobante {
        const char *tc, *numero, *letra, *fecha, *registro;
        int64_t total;
        std::vector<Renglon> renglones;
    };
    const auto escribe = [&](const Comprobante &c) {
        const std::string fecha = std::string(c.fecha) + " 00:00:00";
        // Taken once for the whole voucher, so that its lines share one entry number while their
        // sequence runs from 1.
        const int64_t asiento = proximoAsiento(db, c.fecha, c.registro);
        int secuencia = 0;
        for (const Renglon &r : c.renglones)
            asi.t(c.tc).t(suc).t(c.numero).t(c.letra).i(++secuencia).t(r.cuenta).t(fecha).t(fecha)
                .t(std::string(c.tc) + " " + suc + "-" + c.numero + " " + c.letra).m(r.importe).t(r.debe ? "D" : "H")
                .t(cod4(1)).d(1).t(c.registro).i(std::stoi(std::string(c.fecha).substr(5, 2))).i(asiento)
                .i(std::stoi(std::string(c.fecha).substr(0, 4))).t(cod4(1)).b(false).b(false).b(false).t(cliente)
                .t(nombreCliente).m(c.total).b(false).t(std::string(c.fecha) + " 11:00:00").t("ADMIN").fin();
    };
    // Applies the invoice's total, not the receipt's, so a receipt used here must be for the same
    // amount as its invoice.
    const auto aplica = [&](const Comprobante &recibo, const Comprobante &factura) {
        apl.t(recibo.tc).t(suc).t(recibo.numero).t(recibo.letra).t(suc + recibo.numero + recibo.letra)
            .t(factura.tc).t(suc).t(factura.numero).t(factura.letra).t(suc + factura.numero + factura.letra)
            .m(factura.total).t(cliente).fin();
    };

    // FC A 1: its sales entry and its cost-of-sales entry on the same day;
    // the receipt pays in two cashes (change given back in pesos), a card,
    // a cheque, a withholding and a bank transfer.
    const Comprobante fc1{"FC", "00000001", "A", "2024-12-10", "VE", 12100000,
                          {{cliente, true, 12100000}, {cta::kVentas, false, 10000000}, {cta::kIvaDebito, false, 2100000}}};
    // Shares type, number, letter and date with the sales entry above; the register, CV instead of
    // VE, and the entry number within it keep the two apart.
    const Comprobante fc1Costo{"FC", "00000001", "A", "2024-12-10", "CV", 6000000,
                               {{cta::kCostoVentas, true, 6000000}, {cta::kMercaderias, false, 6000000}}};
    // The debits add up to 12150000 and the change of 50000 is a credit to the peso cash, which
    // leaves the 12100000 taken off the client's account. The peso cash therefore appears twice,
    // once on each side.
    const Comprobante cbct{"CBCT", "00000001", "X", "2024-12-12", "CB", 12100000,
                           {{cliente, false, 12100000},
                            {cta::kCajaPesos, true, 4000000},
                            {cta::kCajaDolares, true, 2500000},
                            {cta::kCajaPesos, false, 50000},
                            {cta::kTarjetasCredito, true, 3000000},
                            {cta::kValoresADepositar, true, 1500000},
                            {cta::kRetIvaSufrida, true, 600000},
                            {cta::kBancoNacion, true, 550000}}};
    // FP X 1: cash in two currencies and a card.
    const Comprobante fp{"FP", "00000001", "X", "2024-12-11", "VE", 5000000,
                         {{cliente, true, 5000000}, {cta::kVentas, false, 5000000}}};
    // No change here: 2000000 + 1000000 + 2000000 covers the invoice exactly.
    const Comprobante cbfp{"CBFP", "00000001", "X", "2024-12-13", "CB", 5000000,
                           {{cliente, false, 5000000},
                            {cta::kCajaPesos, true, 2000000},
                            {cta::kCajaDolares, true, 1000000},
                            {cta::kTarjetasCredito, true, 2000000}}};
    // FC A 2: not paid.
    const Comprobante fc2{"FC", "00000002", "A", "2024-12-14", "VE", 2420000,
                          {{cliente, true, 2420000}, {cta::kVentas, false, 2000000}, {cta::kIvaDebito, false, 420000}}};
    // The order sets the entry numbers: the VE entries fc1, fp and fc2 are numbered in order of
    // date, and so are the two CB receipts.
    for (const Comprobante *c : {&fc1, &fc1Costo, &fp, &cbct, &cbfp, &fc2}) escribe(*c);
    // Nothing is applied to fc2, which is what leaves it unpaid.
    aplica(cbct, fc1);
    aplica(cbfp, fp);

    // A failure to write the file is only reported; the rows above stay in the database.
    const QString ruta = QDir(QString::fromStdString(carpeta)).filePath(QStringLiteral("Comanderas.cfg"));
    if (!escribeComanderas(ruta, QString::fromStdString(puesto)))
        avisos.agrega("the kitchen printers' file could not be written in " + ruta.toStdString());
}

} // namespace teska::demo
