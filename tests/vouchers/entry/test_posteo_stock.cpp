// Stock posting of a voucher on a copy of the demo database: the batch text
// of a delivery note, transfers, production orders, lots and serials per
// item, the unit and valuation columns, the inputs discharge, and immediate
// mode writing everything or nothing.

#include "demo_stock_prueba.h"

#include "vouchers/entry/lbc_asiento_valores.h"
#include "vouchers/entry/posteo_stock.h"

#include "core/formato.h"

#include <QSqlQuery>

#include "platform/sqlite_funciones.h"

#include <sqlite3.h>

#include <functional>

// Has to stay in the global namespace, outside the unnamed one below: QString is declared there,
// and GoogleTest finds PrintTo by argument-dependent lookup. Without it a failed comparison would
// not show the text in quotes.
void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Separates a lot from its serial inside one entry of the NroLote cell: "|L1", this character,
// "S9|" posts one unit of lot L1 with serial S9.
const QString kMarca = QString(QChar(0xFF));

// Articles, lots and serials are stored in a 25-character form, so expected values go through the
// same formatter as the posting. Comparing a bare "ZP003" with the column would fail unless the
// column is trimmed first.
QString a25(const char *t) { return DLL_Utilidades::FormateaCodigo(QString::fromLatin1(t), 25); }

} // namespace

// Fixture of the stock tests. A test fills a grid in memory, sets what differs from a delivery
// note in a Llamada, calls postea, and then looks at three results: the text added to `sql`, the
// rows kept in `detalle`, and what is really in the tables. In batch mode the tables change when
// GrabaPosteoEnLote is run on that same `detalle`; in immediate mode postea itself writes.
class PosteoDemo : public DemoStock {
protected:
    void SetUp() override
    {
        // Must come first: the base fixture opens the database that the next line depends on.
        DemoStock::SetUp();
        // Created on the open database: it reads its settings.
        cmn = std::make_unique<ClsCmnCptes>();
    }
    // The parameters of one call, with the defaults of a delivery note.
    struct Llamada {
        // The id joins branch, number and letter: '001400000009R' is branch 0014, number 00000009,
        // letter R, which is how the entry tables are searched. The date is given day first and is
        // stored as 2025-06-15.
        QString tc = QStringLiteral("RM"), id = QStringLiteral("001400000009R"), complemento = QStringLiteral("0"),
                fecha = QStringLiteral("15/06/2025");
        // These are in and out: after a call `deposito` "1" has become the literal '   1', quotes
        // included, and an empty `tcOrigen` has become NULL. A Llamada that was posted therefore
        // can't be posted again; tests build a new one for each call.
        QString deposito = QStringLiteral("1"), destino, motivo = QStringLiteral("5"), tcOrigen, cpteOrigen;
        bool transferencia = false;
        QString cuenta = QStringLiteral("PorDefault");
        bool lote = true;
        // A known start for the text. Batch mode appends its statements after this X, while
        // immediate mode and a refused posting have to leave it exactly as it is.
        QString sql = QStringLiteral("X");
        bool hayError = false;
        QString tecnico = QStringLiteral("Null"), loteFijo, aduana, loteOrigen, vendedor;
        // 0 leaves the direction to the voucher type, and a delivery note then takes stock out,
        // with negative quantities. 1 forces an entry and -1 an exit.
        qint16 signo = 0;
        float secuenciaFija = 0;
        bool cartel = false;
        DetallePosteo detalle;
    };

    // Makes the call with every argument taken from `ll`, so what the posting changes by reference
    // can be read from `ll` afterwards. It checks nothing itself: a test has to look at `hayError`
    // before it trusts the rows.
    void postea(GrillaLineas &g, Llamada &ll)
    {
        // The fixture's recording banner, not the flag of the same name in `ll`. It is connected
        // on every call, and `ll.cartel` says whether the posting should show it.
        ll.detalle.cartel = &cartel;
        cmn->ActualizaStock(g, ll.tc, ll.id, ll.complemento, ll.fecha, ll.deposito, ll.destino, ll.motivo, ll.tcOrigen,
                           ll.cpteOrigen, ll.transferencia, ll.cuenta, ll.lote, ll.sql, ll.hayError, ll.tecnico,
                           ll.loteFijo, ll.aduana, ll.loteOrigen, ll.signo, ll.cartel, ll.vendedor, ll.secuenciaFija,
                           QStringLiteral("   1"), Currency::desdeEntero(1), &ll.detalle);
    }

    // An articles grid of `filas` lines; cells set by (row, column, text).
    static std::unique_ptr<GrillaMemoria> vacia(int filas)
    {
        // One row more than the lines asked for, because row 0 is the heading and the lines are
        // numbered from 1.
        auto g = std::make_unique<GrillaMemoria>(filas + 1, ColArticulo::Columnas);
        g->setName(QStringLiteral("MSFlexGrid2"));
        return g;
    }
    struct Celda {
        int fila, columna;
        QString texto;
    };
    static void llena(GrillaMemoria &g, std::initializer_list<Celda> celdas)
    {
        // Cells are written in the order given and replace what was there. Tests rely on this:
        // they call linea first and then overwrite the few cells that matter to the case.
        for (const Celda &c : celdas) g.setTextMatrix(c.fila, c.columna, c.texto);
    }
    // A plain line: article, description, unit, base unit, quantity, price,
    // price without VAT, cost, VAT rate.
    static void linea(GrillaMemoria &g, int f, const char *art, const char *desc, const char *cant,
                      const char *precio = "10", const char *sinIva = "8.2645", const char *costo = "4")
    {
        using namespace ColArticulo;
        // Quantity and base-unit quantity get the same text, which agrees with the coefficient of
        // 1. A test that later changes one of the two cells leaves the other as it was, and
        // several cases depend on that difference.
        llena(g, {{f, Codigo, QString::fromLatin1(art)},
                  {f, Descripcion, QString::fromLatin1(desc)},
                  {f, Unidad, QStringLiteral("   1")},
                  {f, UnidadBase, QStringLiteral("   1")},
                  {f, Coeficiente, QStringLiteral("1")},
                  {f, Cantidad, QString::fromLatin1(cant)},
                  {f, CantidadBase, QString::fromLatin1(cant)},
                  {f, Importe, QString::fromLatin1(precio)},
                  {f, PrecioSinIva, QString::fromLatin1(sinIva)},
                  {f, Costo, QString::fromLatin1(costo)},
                  {f, TasaIva, QStringLiteral("21")}});
    }

    QVariant de(const FilaStock &f, const char *col) const { return f.valor(QString::fromLatin1(col)); }
    QString texto(const FilaStock &f, const char *col) const { return de(f, col).toString(); }
    // Amounts are kept in the rows as Currency, and QVariant has no conversion of its own from
    // such a type to double: without the first branch they would read as 0. Other numbers take the
    // plain conversion.
    double numero(const FilaStock &f, const char *col) const
    {
        const QVariant v = de(f, col);
        if (v.typeId() == qMetaTypeId<Currency>()) return v.value<Currency>().aDouble();
        return v.toDouble();
    }
    int filasDe(const QString &tc, const QString &id)
    {
        // Rows are stored with the type padded to four, 'RM  ', and are searched here with the
        // bare 'RM'. The counts work because the comparison in this database disregards the
        // trailing blanks.
        return valor(QStringLiteral("SELECT COUNT(*) FROM V_PRASKO WHERE TC = ? AND IDCOMPROBANTE = ?"), {tc, id}).toInt();
    }

    // Held by pointer because it can't be built with the fixture: the database is not open until
    // SetUp has run.
    std::unique_ptr<ClsCmnCptes> cmn;
};

// Compares the whole batch text character by character, so a change in the order of the columns,
// the number of decimals or the padding shows up here first. Two grid lines give three rows, since
// the second is split between two lots.
TEST_F(PosteoDemo, TextoDeUnRemitoDeDosLineas)
{
    auto g = vacia(2);
    linea(*g, 1, "ZP003", "Bandeja de madera", "2", "40", "33.0579", "15");
    linea(*g, 2, "ZP001", "Vino en lotes", "3", "150", "123.9669", "80");
    // The two cells are read in parallel. For an article with lots and no serials the NroSerie
    // cell holds the quantity of each lot: 1 of V-2025-01 and 2 of V-2025-02, which add up to the
    // 3 of the line.
    llena(*g, {{2, ColArticulo::PideLote, QStringLiteral("-1")},
               {2, ColArticulo::NroLote, QStringLiteral("|V-2025-01|V-2025-02|")},
               {2, ColArticulo::NroSerie, QStringLiteral("|1|2|")}});
    Llamada ll;
    postea(*g, ll);
    ASSERT_FALSE(ll.hayError);
    // The %1 is the place of CuentaProveedor, a column that is present in the statement just for
    // articles with a supplier account. It stays empty for the tray and is filled for the wine.
    const QString cols = QStringLiteral(
        "INSERT INTO V_PRASKO(TC,IdComprobante,IdComplemento,Secuencia,Fecha,IdCaja,IdDeposito,IdPosicion,IdArticulo,"
        "Descripcion,NroLote,ControladoPor,IdOrigen,NroSerie,IdUnidad,Cantidad,CantidadUD,IdUnidadBase,%1"
        "IdMotivoStock,PrecioVenta,Importe_S_Iva,Costo,Impuestos,DtoItem,Tc_Origen,IdComprobante_Origen,Id_Origen,IVARI,"
        "IVARNI,EQUIV_UDBASE,IDINSERT,IDCOMPULSA,Oferta,IdVendedor,Importe_Ud,Ud_Pr,UNEGOCIO,ARTMONEDA,ARTCOTIZACION,"
        "EnComodato,CANT_BL,CANT_KG,CANT_M3) VALUES (");
    const QString comun = QStringLiteral("'RM  ','001400000009R',0,%1,'2025-06-15 00:00:00','   1','   1','',");
    // The values from Impuestos to CANT_M3, equal for the three rows. They must keep the order of
    // the column list above: the 21.0000 is IVARI and the 1 after the next zero is EQUIV_UDBASE.
    const QString cola =
        QStringLiteral(",0.0000,0.0000,NULL,NULL,0.0000,21.0000,0.0000,1,NULL,NULL,NULL,'',NULL,'    ','   1','   1',"
                       "1.0000,NULL,0,0,0)");
    // An article without lots has NroLote as NULL but NroSerie as an empty string, and the text
    // tells them apart. CantidadUD is written with four decimals, -2.0000, next to the bare -2 of
    // Cantidad.
    const QString bandeja = cols.arg(QString()) + comun.arg(1) + u'\'' + a25("ZP003")
                            + QStringLiteral("','Bandeja de madera',NULL,'',NULL,NULL,'   1',-2,-2.0000,'   1','   5',"
                                             "40.0000,33.0579,15.0000")
                            + cola;
    // One row of the wine, where just the sequence, the lot and the quantity vary. When a line is
    // split by lot both quantities are written alike, -1 and -1, without the four decimals of the
    // tray's row.
    auto vino = [&](int sec, const char *lote, const char *q) {
        return cols.arg(QStringLiteral("CuentaProveedor,")) + comun.arg(sec) + u'\'' + a25("ZP001")
               + QStringLiteral("','Vino en lotes','") + a25(lote) + QStringLiteral("','',NULL,NULL,'   1',") + q
               + u',' + q + QStringLiteral(",'   1','211010001','   5',150.0000,123.9669,80.0000") + cola;
    };
    // An assertion rather than an expectation: the entry is dereferenced in the next statement,
    // and reading an empty optional is undefined behaviour.
    ASSERT_TRUE(ll.detalle.asiento.has_value());
    // Each statement is preceded by a carriage return, and the accounting entry comes after the
    // stock rows. The sequence runs on through the lots: 1 for the tray, 2 and 3 for the wine.
    const QString esperado = QStringLiteral("X\r") + bandeja + u'\r' + vino(2, "V-2025-01", "-1") + u'\r'
                             + vino(3, "V-2025-02", "-2") + u'\r' + ll.detalle.asiento->Texto(base());
    EXPECT_EQ(ll.sql, esperado);
    // Kept with their values: the same three rows, bound.
    ASSERT_EQ(ll.detalle.sentencias.size(), 3);
    // Index 4 is Fecha, the fifth column. The kept statement binds a real date and time, while the
    // text carries it as a literal; further down the stored form is checked to be the same.
    EXPECT_EQ(ll.detalle.sentencias[0].parametros.value(4).toDateTime(), QDateTime(QDate(2025, 6, 15), QTime(0, 0)));
    // The entry of a delivery note: the motive of the movement kind 1.
    EXPECT_EQ(ll.detalle.tipoMov, 1);
    // The entry is valued at cost and not at the sale price: 2 x 15 + 3 x 80 = 270.
    EXPECT_EQ(ll.detalle.asiento->Total, Currency::desdeEntero(2 * 15 + 3 * 80));
    // Nothing written; the parameters come back as literals.
    EXPECT_EQ(filasDe(QStringLiteral("RM"), ll.id), 0);
    // The warehouse comes back quoted and padded to four, the motive padded but without quotes,
    // and an origin that was not given as the bare word NULL.
    EXPECT_EQ(ll.deposito, QStringLiteral("'   1'"));
    EXPECT_EQ(ll.motivo, QStringLiteral("   5"));
    EXPECT_EQ(ll.tcOrigen, QStringLiteral("NULL"));

    // Run as one batch.
    ASSERT_TRUE(GrabaPosteoEnLote(*cmn, ll.detalle));
    EXPECT_EQ(filasDe(QStringLiteral("RM"), ll.id), 3);
    // The whole note makes one entry of two lines, although it has two articles and three stock
    // rows.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC = 'RM' AND NUMERO = '00000009' AND "
                                   "SUCURSAL = '0014'"))
                  .toInt(),
              2);
    // A bound date has to be stored as text, in the same form as the literal of the batch.
    // Otherwise rows written by the two ways would not compare or sort alike.
    EXPECT_EQ(valor(QStringLiteral("SELECT typeof(FECHA) || FECHA FROM V_PRASKO WHERE IDCOMPROBANTE = ?"), {ll.id}),
              QStringLiteral("text2025-06-15 00:00:00"));
    // A posting that goes well shows the operator no message box at all.
    EXPECT_TRUE(cajas.llamadas.isEmpty());
}

// The text and the bound values follow different rules for the same cell, so both are checked:
// 'O''B' is correct inside a statement and would be wrong as a bound value.
TEST_F(PosteoDemo, ApostrofesYNulosDelTexto)
{
    auto g = vacia(1);
    linea(*g, 1, "ZP003", "Bandeja d'Oro", "1");
    llena(*g, {{1, ColArticulo::Posicion, QStringLiteral("A'1")}, {1, ColArticulo::ControladoPor, QStringLiteral("O'B")}});
    Llamada ll;
    ll.vendedor = QStringLiteral("V'1");
    postea(*g, ll);
    ASSERT_FALSE(ll.hayError);
    // Apostrophes of the description and position are taken out; the
    // others are doubled in the text and bound as they are.
    EXPECT_TRUE(ll.sql.contains(QStringLiteral("'A1','") + a25("ZP003") + QStringLiteral("','Bandeja dOro'")));
    EXPECT_TRUE(ll.sql.contains(QStringLiteral(",'O''B',")));
    EXPECT_TRUE(ll.sql.contains(QStringLiteral(",'V''1',")));
    EXPECT_EQ(texto(ll.detalle.filas[0], "IdVendedor"), QStringLiteral("V'1"));
    // Empty cells posted as numbers are NULL, in the text and bound.
    for (const char *c : {"IDINSERT", "IDCOMPULSA", "Oferta", "Importe_Ud", "EnComodato"})
        EXPECT_TRUE(de(ll.detalle.filas[0], c).isNull()) << c;
    // Writes the kept rows with bound values. The seller must then be read back as V'1 with a
    // single apostrophe; a doubled one would mean that the literal had been stored.
    ASSERT_TRUE(GrabaPosteoEnLote(*cmn, ll.detalle));
    EXPECT_EQ(valor(QStringLiteral("SELECT IdVendedor FROM V_PRASKO WHERE IDCOMPROBANTE = ?"), {ll.id}).toString(),
              QStringLiteral("V'1"));
}

// Each line is posted twice, out of its source and into the destination, so three lines give six
// rows and the quantities of each article add up to zero: -6 and 6 for the water.
TEST_F(PosteoDemo, TransferenciaFueraDelOrigenYDentroDelDestino)
{
    auto g = vacia(3);
    linea(*g, 1, "A00001", "Agua", "6");
    linea(*g, 2, "ZP003", "Bandeja", "2");
    linea(*g, 3, "ZP010", "Mesa armada", "1");
    // The first line names warehouse 2 and has to go out of it although the call says 1. The other
    // two have the cell empty and take the 1 of the call. The 12 kilograms must change sign along
    // with the quantity.
    llena(*g, {{1, ColArticulo::Deposito, QStringLiteral("2")}, {1, ColArticulo::CantidadKg, QStringLiteral("12")}});
    Llamada ll;
    ll.tc = QStringLiteral("TR");
    ll.id = QStringLiteral("001400000009X");
    ll.transferencia = true;
    ll.destino = QStringLiteral("3");
    ll.lote = false;
    postea(*g, ll);
    ASSERT_FALSE(ll.hayError);
    // Checked before the query below: immediate mode has to say that it wrote, since nothing else
    // in this test runs the statements.
    ASSERT_TRUE(ll.detalle.grabado);
    struct Esperada {
        int secuencia;
        const char *articulo, *deposito, *destino;
        double cantidad;
        int kg;
    };
    // Out of each row's warehouse, then into the destination; the second
    // pass names each row's own source.
    const Esperada esperadas[] = {
        {1, "A00001", "   2", "   3", -6, -12}, {2, "ZP003", "   1", "   3", -2, 0}, {3, "ZP010", "   1", "   3", -1, 0},
        {4, "A00001", "   3", "   2", 6, 12},   {5, "ZP003", "   3", "   1", 2, 0},  {6, "ZP010", "   3", "   1", 1, 0},
    };
    Recordset rs;
    ASSERT_TRUE(base().AbreRecordset(QStringLiteral("SELECT SECUENCIA, IDARTICULO, IDDEPOSITO, IDDEPOSITO_DESTINO, "
                                                    "CANTIDAD, CANT_KG, NroSerie FROM V_PRASKO WHERE TC = 'TR' AND "
                                                    "IDCOMPROBANTE = ? ORDER BY SECUENCIA"),
                                     rs, Cursor::Estatico, Bloqueo::SoloLectura, {ll.id}));
    for (const Esperada &e : esperadas) {
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs.valor(0).toInt(), e.secuencia);
        EXPECT_EQ(rs.valor(1).toString().trimmed(), QString::fromLatin1(e.articulo));
        // Compared without trimming, as the padding to four characters is part of what is
        // expected. The article above is trimmed because its 25-character form is not what matters
        // here.
        EXPECT_EQ(rs.valor(2).toString(), QString::fromLatin1(e.deposito)) << e.secuencia;
        EXPECT_EQ(rs.valor(3).toString(), QString::fromLatin1(e.destino)) << e.secuencia;
        EXPECT_DOUBLE_EQ(rs.valor(4).toDouble(), e.cantidad);
        EXPECT_EQ(rs.valor(5).toInt(), e.kg);
        EXPECT_TRUE(rs.valor(6).isNull());
        rs.MoveNext();
    }
    // A seventh row would be a line posted three times, or components discharged. The assembled
    // table is in the grid for that reason: on a delivery note it does discharge its boards.
    EXPECT_TRUE(rs.Eof());
    // A transfer discharges no inputs.
    EXPECT_TRUE(ll.detalle.idInsumos.isEmpty());
    EXPECT_EQ(ll.sql, QStringLiteral("X"));
}

// A production order moves stock both ways in one voucher. The line marked in CantidadInsumo comes
// in and the others go out, so the sign depends on the line and not on the voucher.
TEST_F(PosteoDemo, OrdenDeProduccionSecuenciasYPasadas)
{
    auto g = vacia(2);
    linea(*g, 1, "ZP010", "Mesa armada", "1");
    linea(*g, 2, "ZP011", "Tabla para mesa", "4");
    g->setTextMatrix(1, ColArticulo::CantidadInsumo, QStringLiteral("-1"));
    // A new order: the produced line in, the other out, from 1.
    Llamada ll;
    ll.tc = QStringLiteral("OP");
    ll.id = QStringLiteral("001400000009X");
    // Given on purpose: the rows are still expected from 1, so a fixed sequence has no effect on a
    // new order.
    ll.secuenciaFija = 10;
    postea(*g, ll);
    ASSERT_EQ(ll.detalle.filas.size(), 2);
    EXPECT_EQ(numero(ll.detalle.filas[0], "Secuencia"), 1);
    EXPECT_EQ(numero(ll.detalle.filas[0], "Cantidad"), 1);
    EXPECT_EQ(numero(ll.detalle.filas[1], "Secuencia"), 2);
    EXPECT_EQ(numero(ll.detalle.filas[1], "Cantidad"), -4);
    // The destination of an order becomes its own warehouse, in the same padded and quoted form,
    // although the call left it empty.
    EXPECT_EQ(ll.destino, ll.deposito);
    // The inputs are lines of the order itself, so no separate voucher may discharge them a second
    // time.
    EXPECT_TRUE(ll.detalle.idInsumos.isEmpty());

    // An order with stored rows up to 5 goes on at 7.
    ejecuta(QStringLiteral("INSERT INTO V_PRASKO (TC, IDCOMPROBANTE, SECUENCIA, IDARTICULO, CANTIDAD) VALUES ('OP', "
                           "'001400000008X', 5, 'ZP010', 1)"));
    Llamada otra;
    otra.tc = QStringLiteral("OP");
    otra.id = QStringLiteral("001400000008X");
    postea(*g, otra);
    ASSERT_EQ(otra.detalle.filas.size(), 2);
    // With 5 stored as the highest sequence the first new row is 7 and not 6: one number is left
    // free between the stored rows and the new ones.
    EXPECT_EQ(numero(otra.detalle.filas[0], "Secuencia"), 7);
    EXPECT_EQ(numero(otra.detalle.filas[1], "Secuencia"), 8);

    // The demo order whose production is registered: one pass, the marked
    // line only; a negative quantity drops the line.
    Llamada registrada;
    // This order is already in the demo data with its production registered. The same grid that
    // gave two rows above now gives one, the produced table, and its inputs are not taken out
    // again.
    registrada.tc = QStringLiteral("OP");
    registrada.id = QStringLiteral("001400000002X");
    postea(*g, registrada);
    ASSERT_EQ(registrada.detalle.filas.size(), 1);
    EXPECT_EQ(texto(registrada.detalle.filas[0], "IdArticulo").trimmed(), QStringLiteral("ZP010"));
    g->setTextMatrix(1, ColArticulo::Cantidad, QStringLiteral("-1"));
    // A new Llamada for the same order, because the previous call changed its arguments. With -1
    // in the quantity of the marked line nothing is left to post, and the result is no rows at all
    // rather than a row with the sign turned.
    Llamada negativa = Llamada{};
    negativa.tc = QStringLiteral("OP");
    negativa.id = QStringLiteral("001400000002X");
    postea(*g, negativa);
    EXPECT_TRUE(negativa.detalle.filas.isEmpty());
}

// One grid line becomes as many rows as its lot and serial cells ask for. Each case gives the
// cells and the rows expected, in order.
TEST_F(PosteoDemo, LotesYSeriesPorItem)
{
    struct Caso {
        const char *nombre;
        qint16 signo;
        bool transferencia;
        const char *cantidad;
        QString lotes;
        // The first text is the content of the NroSerie cell. The four after it are yes or no
        // cells of the article, written "-1" for yes and "0" for no, and they decide how the lot
        // and serial cells are read.
        const char *series, *serie, *lote, *talle, *perecedero;
        const char *loteFijo;
        std::vector<std::tuple<QString, QString, double>> items;   // lot, serial, quantity
    };
    // Stands for a lot or serial that the row does not have. A NULL column also reads as an empty
    // text, so these cases don't tell NULL from ''.
    const QString vacio;
    // The same cell means different things: without serials "|2|3|" is 2 of the first lot and 3 of
    // the second, while for an article with serials "|S1|S2|S3|" is three units of 1. An entry
    // with quantity 0 gives no row. The fixed lot 7 is used where the incoming line has no lot of
    // its own, and it is padded like the others.
    const std::vector<Caso> casos = {
        {"salida por dos lotes", -1, false, "5", QStringLiteral("|L1|L2|"), "|2|3|", "0", "-1", "0", "0", "",
         {{a25("L1"), vacio, -2}, {a25("L2"), vacio, -3}}},
        {"salida con el segundo lote en 0", -1, false, "2", QStringLiteral("|L1|L2|"), "|2|0|", "0", "-1", "0", "0", "",
         {{a25("L1"), vacio, -2}}},
        {"salida de lote y serie", -1, false, "1", QStringLiteral("|L1") + kMarca + QStringLiteral("S9|"),
         "|1|", "-1", "0", "0", "0", "", {{a25("L1"), a25("S9"), -1}}},
        {"entrada de tres series", 1, false, "3", QString(), "|S1|S2|S3|", "-1", "0", "0", "0", "",
         {{vacio, a25("S1"), 1}, {vacio, a25("S2"), 1}, {vacio, a25("S3"), 1}}},
        {"entrada de talles", 1, false, "3", QStringLiteral("|38|40|"), "|1|2|", "0", "0", "-1", "0", "",
         {{a25("38"), vacio, 1}, {a25("40"), vacio, 2}}},
        {"entrada sin lote con lote fijo", 1, false, "4", QString(), "", "0", "0", "0", "0", "7", {{a25("7"), vacio, 4}}},
        {"entrada perecedera", 1, false, "4", QStringLiteral("PER-1"), "", "0", "0", "0", "-1", "", {{a25("PER-1"), vacio, 4}}},
    };
    for (const Caso &c : casos) {
        auto g = vacia(1);
        linea(*g, 1, "ZP001", "Vino", c.cantidad);
        llena(*g, {{1, ColArticulo::NroLote, c.lotes},
                   {1, ColArticulo::NroSerie, QString::fromLatin1(c.series)},
                   {1, ColArticulo::PideSerie, QString::fromLatin1(c.serie)},
                   {1, ColArticulo::PideLote, QString::fromLatin1(c.lote)},
                   {1, ColArticulo::PideTalle, QString::fromLatin1(c.talle)},
                   {1, ColArticulo::Perecedero, QString::fromLatin1(c.perecedero)}});
        Llamada ll;
        ll.signo = c.signo;
        ll.loteFijo = QString::fromLatin1(c.loteFijo);
        postea(*g, ll);
        ASSERT_FALSE(ll.hayError) << c.nombre;
        // Must stop the test when the counts differ, because the loop below uses the index of the
        // expected items on the posted rows.
        ASSERT_EQ(ll.detalle.filas.size(), qsizetype(c.items.size())) << c.nombre;
        for (size_t i = 0; i < c.items.size(); ++i) {
            const FilaStock &f = ll.detalle.filas[qsizetype(i)];
            EXPECT_EQ(texto(f, "NroLote"), std::get<0>(c.items[i])) << c.nombre << " " << i;
            EXPECT_EQ(texto(f, "NroSerie"), std::get<1>(c.items[i])) << c.nombre << " " << i;
            EXPECT_DOUBLE_EQ(numero(f, "Cantidad"), std::get<2>(c.items[i])) << c.nombre << " " << i;
            // Every item takes a sequence of its own, from 1: two rows of one line with the same
            // number would be indistinguishable in the voucher.
            EXPECT_EQ(numero(f, "Secuencia"), double(i + 1)) << c.nombre;
        }
    }
}

// Guards against a quantity carried over from one turn of the line loop to the next.
TEST_F(PosteoDemo, CadaLineaTomaSuPropiaCantidad)
{
    // A plain incoming line after one of 7: its 3 units, not the 7 of the
    // line before.
    auto g = vacia(2);
    linea(*g, 1, "ZP003", "Bandeja", "7");
    linea(*g, 2, "ZP003", "Bandeja", "0");
    // With the base quantity at "0", a cell with a single entry of 0 and a 2 in CantidadBl, the 3
    // is in no cell but Cantidad, which is set on the next line. A posting that skipped it would
    // give 7, 0 or 2 instead.
    llena(*g, {{2, ColArticulo::CantidadBl, QStringLiteral("2")}, {2, ColArticulo::NroSerie, QStringLiteral("|0|")}});
    g->setTextMatrix(2, ColArticulo::Cantidad, QStringLiteral("3"));
    Llamada ll;
    ll.signo = 1;
    postea(*g, ll);
    ASSERT_EQ(ll.detalle.filas.size(), 2);
    EXPECT_EQ(numero(ll.detalle.filas[0], "Cantidad"), 7);
    EXPECT_EQ(numero(ll.detalle.filas[1], "Cantidad"), 3);
}

// Each row can carry two quantities: Cantidad in the unit of the line and CantidadUD in the unit
// named by IdUnidadBase. The cases cover where the second one comes from and when both of its
// columns are left out.
TEST_F(PosteoDemo, UnidadesDeLasFilas)
{
    struct Caso {
        const char *nombre;
        qint16 signo;
        const char *unidad, *base, *coef, *cantidad, *cantBase, *pesable, *udEquiv, *cantEquiv, *lotes, *series;
        bool confirma;
        double cantidadFila;
        // An invalid QVariant means that the column must be missing from the row. That is
        // different from 0.0, which means present with the value zero.
        QVariant segunda;        // invalid: no CantidadUD
        const char *unidadBase;  // nullptr: no IdUnidadBase
    };
    // Two boxes of 12 post -2 and, from the base quantity cell, -24. If the line has a lot, both
    // are -2. With that cell empty an entry takes its own 5, while an exit in another unit posts
    // 0. A confirmed equivalent replaces unit and quantity: 0.5 of unit 4 gives -0.5 and "   4". A
    // weighable article without base unit has neither column.
    const std::vector<Caso> casos = {
        {"salida en su unidad", -1, "   1", "   1", "1", "3", "3", "0", "", "", "", "", false, -3, -3.0, "   1"},
        {"salida de cajas de 12", -1, "   4", "   1", "12", "2", "24", "0", "", "", "", "", false, -2, -24.0, "   1"},
        {"cajas de un lote", -1, "   4", "   1", "12", "2", "24", "0", "", "", "|L1|", "|2|", false, -2, -2.0, "   1"},
        {"entrada sin cantidad base", 1, "   1", "   1", "1", "5", "", "0", "", "", "", "", false, 5, 5.0, "   1"},
        {"salida en otra unidad sin base", -1, "   4", "   1", "12", "2", "", "0", "", "", "", "", false, -2, 0.0,
         "   1"},
        {"pesable sin unidad base", -1, "   2", "", "1", "2", "2", "-1", "", "", "", "", false, -2, QVariant(), nullptr},
        {"pesable con unidad base", 1, "   2", "   2", "1", "2", "2.5", "-1", "", "", "", "", true, 2, 2.5, "   2"},
        {"equivalente confirmado", -1, "   1", "   1", "1", "2", "2", "0", "4", "0.5", "", "", true, -2, -0.5, "   4"},
        {"sin unidad base", -1, "   1", "", "1", "2", "", "0", "", "", "", "", false, -2, -2.0, "   1"},
    };
    for (const Caso &c : casos) {
        // Set in every turn, to NO as well as to SI, so that a case doesn't inherit the answer of
        // the one before. The posting object already exists by then, so the setting has to be read
        // at each posting.
        ctx.sesion.gDatosFijados.insert(QStringLiteral("CONFIRMAUDEQUIV"), c.confirma ? QStringLiteral("SI")
                                                                                      : QStringLiteral("NO"));
        auto g = vacia(1);
        linea(*g, 1, "ZP003", "Bandeja", c.cantidad);
        using namespace ColArticulo;
        llena(*g, {{1, Unidad, QString::fromLatin1(c.unidad)},
                   {1, UnidadBase, QString::fromLatin1(c.base)},
                   {1, Coeficiente, QString::fromLatin1(c.coef)},
                   {1, CantidadBase, QString::fromLatin1(c.cantBase)},
                   {1, Pesable, QString::fromLatin1(c.pesable)},
                   {1, UnidadEquiv, QString::fromLatin1(c.udEquiv)},
                   {1, CantidadEquiv, QString::fromLatin1(c.cantEquiv)},
                   {1, NroLote, QString::fromLatin1(c.lotes)},
                   {1, NroSerie, QString::fromLatin1(c.series)}});
        Llamada ll;
        ll.signo = c.signo;
        postea(*g, ll);
        ASSERT_EQ(ll.detalle.filas.size(), 1) << c.nombre;
        const FilaStock &f = ll.detalle.filas[0];
        EXPECT_DOUBLE_EQ(numero(f, "Cantidad"), c.cantidadFila) << c.nombre;
        bool tiene = false;
        // The flag tells a column that is absent from one that is present and holds zero or NULL;
        // the value alone would not.
        f.valor(QStringLiteral("CantidadUD"), &tiene);
        EXPECT_EQ(tiene, c.segunda.isValid()) << c.nombre;
        if (tiene) { EXPECT_DOUBLE_EQ(numero(f, "CantidadUD"), c.segunda.toDouble()) << c.nombre; }
        f.valor(QStringLiteral("IdUnidadBase"), &tiene);
        EXPECT_EQ(tiene, c.unidadBase != nullptr) << c.nombre;
        if (c.unidadBase) { EXPECT_EQ(texto(f, "IdUnidadBase"), QString::fromLatin1(c.unidadBase)) << c.nombre; }
    }
}

TEST_F(PosteoDemo, ColumnasDeValorizacion)
{
    auto g = vacia(3);
    linea(*g, 1, "ZP003", "Bandeja", "1");
    linea(*g, 2, "ZP003", "Bandeja", "1");
    linea(*g, 3, "ZP001", "Vino", "1");
    using namespace ColArticulo;
    llena(*g, {{1, TasaIva, QStringLiteral("0")}, {1, EsExento, QStringLiteral("0")},
               {2, TasaIva, QStringLiteral("0")}, {2, EsExento, QStringLiteral("-1")},
               {1, CantidadKg, QStringLiteral("2.5")}, {2, CantidadKg, QStringLiteral("3.5")},
               {1, Coeficiente, QString()}, {2, Coeficiente, QStringLiteral(" ")},
               {1, Costo, QStringLiteral("0")}, {3, EnComodato, QStringLiteral("1")},
               {1, CpteOrigen, QStringLiteral("FC  000100000042A")}, {1, Itc, QStringLiteral("1.5")},
               {1, Impuestos, QStringLiteral("2")}, {2, IdInsert, QStringLiteral("77")}});
    Llamada ll;
    // This word in place of a voucher tells the posting to take the origin from the cell of each
    // line.
    ll.tcOrigen = QStringLiteral("ELDELGRID");
    ll.cpteOrigen = QStringLiteral("ELDELGRID");
    ll.tecnico = QStringLiteral("3");
    postea(*g, ll);
    ASSERT_EQ(ll.detalle.filas.size(), 3);
    const FilaStock &a = ll.detalle.filas[0], &b = ll.detalle.filas[1], &c = ll.detalle.filas[2];
    // A rate of 0 on an article that is not exempt counts as not filled in and takes the general
    // rate. The exempt line keeps its 0.
    EXPECT_DOUBLE_EQ(numero(a, "IVARI"), cmn->porcentajeIVA());
    EXPECT_DOUBLE_EQ(numero(b, "IVARI"), 0);
    // Kilograms are whole numbers and halves go to the even neighbour: 2.5 becomes 2 and 3.5
    // becomes 4, both negative since the goods go out. Rounding halves upwards would give 3 and 4.
    EXPECT_EQ(numero(a, "CANT_KG"), -2);
    EXPECT_EQ(numero(b, "CANT_KG"), -4);
    // An empty coefficient is 1, in the row and in the grid; a blank one is
    // posted as it is (NULL).
    EXPECT_EQ(texto(a, "EQUIV_UDBASE"), QStringLiteral("1"));
    EXPECT_EQ(g->TextMatrix(1, Coeficiente), QStringLiteral("1"));
    EXPECT_TRUE(de(b, "EQUIV_UDBASE").isNull());
    // A cost of 0 takes the article's.
    EXPECT_EQ(numero(a, "Costo"), 15);
    // The two tax cells of the line are added into one column: 2 + 1.5.
    EXPECT_EQ(numero(a, "Impuestos"), 3.5);
    EXPECT_EQ(texto(b, "IDINSERT"), QStringLiteral("77"));
    // The origin of every line from the grid.
    EXPECT_EQ(texto(a, "Tc_Origen"), QStringLiteral("FC"));
    EXPECT_EQ(texto(a, "IdComprobante_Origen"), QStringLiteral("000100000042A"));
    EXPECT_EQ(texto(a, "IdTecnico"), QStringLiteral("   3"));
    // The supplier account only where the article has one.
    bool tiene = true;
    a.valor(QStringLiteral("CuentaProveedor"), &tiene);
    EXPECT_FALSE(tiene);
    EXPECT_EQ(texto(c, "CuentaProveedor"), QStringLiteral("211010001"));
    // A line lent on loan makes the delivery note's a loan entry.
    EXPECT_TRUE(ll.detalle.lineaEnComodato);
    // The third line alone is on loan, and that changes the movement kind of the whole voucher
    // from 1 to 2.
    EXPECT_EQ(ll.detalle.tipoMov, 2);
}

// A delivery note of articles with components also posts a second voucher, of type PE, that takes
// those components out of stock. Its rows are in the same list as the note's own rows and are told
// apart by the `insumo` flag.
TEST_F(PosteoDemo, DescargaDeInsumos)
{
    auto g = vacia(3);
    linea(*g, 1, "ZP010", "Mesa armada", "2");
    linea(*g, 2, "ZP012", "Pan casero", "3");
    linea(*g, 3, "A00021", "Limpiador", "3");
    // The cleaner in packs of 10/3 units: its base-unit quantity stays 10.
    llena(*g, {{3, ColArticulo::InsumosPorPorcentaje, QStringLiteral("-1")}, {3, ColArticulo::Unidad, QStringLiteral("   5")},
               {3, ColArticulo::Coeficiente, QStringLiteral("3.3333")},
               {3, ColArticulo::CantidadBase, QStringLiteral("10")}});
    Llamada ll;
    // The counter as it stands before the call, to prove later that a batch posting doesn't move
    // it.
    const QString antes = valor(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'")).toString();
    postea(*g, ll);
    ASSERT_FALSE(ll.hayError);
    const QVector<FilaStock> &f = ll.detalle.filas;
    QVector<const FilaStock *> insumos;
    for (const FilaStock &x : f)
        if (x.insumo) insumos << &x;
    struct Esperada {
        const char *articulo, *lote, *descripcion;
        double cantidad, cantidadUd, equiv;
    };
    // The board from its lots, water by the kilogram (2 per unit of the
    // line); labour, a free-text component, moves no stock; the floor
    // cleaner's own row and its components by percentage of the 10 in its
    // base unit, in units that have no equivalence with the line's boxes.
    const Esperada esperadas[] = {
        {"ZP011", "T-01", "Tabla para mesa", -5, -5, 1},
        {"ZP011", "T-02", "Tabla para mesa", -3, -3, 1},
        {"A00001", nullptr, nullptr, -6, -3, 2},
        {"A00021", nullptr, "Limpiador", -10, 3, 1},
        {"A00018", nullptr, nullptr, -3, -3, 0},
        {"A00019", nullptr, nullptr, -7, -7, 0},
    };
    ASSERT_EQ(insumos.size(), qsizetype(std::size(esperadas)));
    for (int i = 0; i < insumos.size(); ++i) {
        const FilaStock &x = *insumos[i];
        const Esperada &e = esperadas[i];
        EXPECT_EQ(texto(x, "TC"), QStringLiteral("PE  "));
        EXPECT_EQ(texto(x, "IdComprobante"), ll.detalle.idInsumos);
        // The inputs voucher counts its rows from 1 by itself, whatever the sequences of the
        // delivery note are.
        EXPECT_EQ(numero(x, "Secuencia"), i + 1);
        EXPECT_EQ(texto(x, "IdArticulo").trimmed(), QString::fromLatin1(e.articulo)) << i;
        EXPECT_EQ(texto(x, "NroLote").trimmed(), QString::fromLatin1(e.lote ? e.lote : "")) << i;
        if (e.descripcion) { EXPECT_EQ(texto(x, "Descripcion"), QString::fromLatin1(e.descripcion)) << i; }
        EXPECT_DOUBLE_EQ(numero(x, "Cantidad"), e.cantidad) << i;
        EXPECT_DOUBLE_EQ(numero(x, "CantidadUd"), e.cantidadUd) << i;
        EXPECT_DOUBLE_EQ(numero(x, "equiv_udbase"), e.equiv) << i;
        EXPECT_EQ(texto(x, "Tc_Origen"), QStringLiteral("RM"));
        EXPECT_EQ(texto(x, "IdComprobante_Origen"), ll.id);
    }
    // The component row carries the article it was used for in ControladoPor, which links the
    // board to the table.
    EXPECT_EQ(texto(*insumos[0], "ControladoPor"), QStringLiteral("ZP010"));
    // The number statement, with the number after the one used.
    const QString numeroUsado = ll.detalle.idInsumos.mid(4, 8);
    // The counter holds the next number to give and not the last one used, in spite of the
    // column's name. Writing the number without adding 1 would hand out the same id again.
    EXPECT_TRUE(ll.sql.contains(QStringLiteral("\r UPDATE V_TA_CPTE SET X_ULTIMO_NRO = %1 WHERE CODIGO = 'PE  '")
                                    .arg(numeroUsado.toInt() + 1)))
        << ll.sql.toStdString();
    // Nothing recorded in batch mode.
    EXPECT_EQ(valor(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'")).toString(), antes);

    // Switched off, or a warehouse taken from every line: no lots.
    ctx.sesion.gDatosFijados.insert(QStringLiteral("DESCARGAINSUMOSPRODUCCION"), QStringLiteral("si"));
    Llamada apagada;
    postea(*g, apagada);
    EXPECT_TRUE(apagada.detalle.idInsumos.isEmpty());
    EXPECT_EQ(apagada.detalle.filas.size(), 3);
    // Must be removed before the next call, which does expect the discharge.
    ctx.sesion.gDatosFijados.remove(QStringLiteral("DESCARGAINSUMOSPRODUCCION"));
    auto una = vacia(1);
    linea(*una, 1, "ZP010", "Mesa armada", "2");
    una->setTextMatrix(1, ColArticulo::Deposito, QStringLiteral("1"));
    Llamada porLinea;
    // The same two tables as above, with the warehouse now read from the line. The 8 boards come
    // in a single row with a NULL lot, instead of 5 and 3 from two lots.
    porLinea.deposito = QStringLiteral("ELDELGRID");
    postea(*una, porLinea);
    ASSERT_FALSE(porLinea.hayError);
    int tablas = 0;
    for (const FilaStock &x : porLinea.detalle.filas)
        if (x.insumo && texto(x, "IdArticulo").trimmed() == u"ZP011") {
            ++tablas;
            EXPECT_DOUBLE_EQ(numero(x, "Cantidad"), -8);
            EXPECT_TRUE(de(x, "NroLote").isNull());
        }
    // Needed because the checks inside the loop pass without running when no board row is found.
    EXPECT_EQ(tablas, 1);
}

// When the call says that the warehouse is in the grid, an empty cell falls back to the configured
// default, and without a default the posting has to stop.
TEST_F(PosteoDemo, DepositoDeLaGrillaSinDepositoEnLaLinea)
{
    auto g = vacia(2);
    linea(*g, 1, "ZP003", "Bandeja", "1");
    linea(*g, 2, "ZP003", "Bandeja", "1");
    g->setTextMatrix(1, ColArticulo::Deposito, QStringLiteral("2"));
    Llamada ll;
    ll.deposito = QStringLiteral("ELDELGRID");
    postea(*g, ll);
    ASSERT_EQ(ll.detalle.filas.size(), 2);
    EXPECT_EQ(texto(ll.detalle.filas[0], "IdDeposito"), QStringLiteral("   2"));
    EXPECT_EQ(texto(ll.detalle.filas[1], "IdDeposito"), QStringLiteral("   1"));   // DepositoDefault
    // Without a default warehouse the posting stops and says why.
    ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'DepositoDefault'"));
    Llamada sin;
    sin.deposito = QStringLiteral("ELDELGRID");
    // Immediate mode matters here. The first line does have a warehouse and could be written, so
    // the count of 0 at the end shows that the fault of the second line stops both.
    sin.lote = false;
    postea(*g, sin);
    EXPECT_TRUE(sin.hayError);
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(cajas.llamadas[0].mensaje.contains(QStringLiteral("La linea 2 (articulo ZP003) no indica deposito")));
    EXPECT_EQ(filasDe(QStringLiteral("RM"), sin.id), 0);
}

// Covers everything immediate mode has to leave behind in a single call: the rows, the entries,
// the inputs voucher with its counter, the banner and the listing.
TEST_F(PosteoDemo, InmediatoGrabaFilasAsientoYNumeroDeInsumos)
{
    auto g = vacia(2);
    linea(*g, 1, "ZP003", "Bandeja", "2", "40", "33.0579", "15");
    linea(*g, 2, "ZP010", "Mesa armada", "1", "500", "413.2231", "100");
    Llamada ll;
    ll.lote = false;
    ll.cartel = true;
    postea(*g, ll);
    ASSERT_FALSE(ll.hayError);
    EXPECT_TRUE(ll.detalle.grabado);
    EXPECT_EQ(filasDe(QStringLiteral("RM"), ll.id), 2);
    EXPECT_EQ(filasDe(QStringLiteral("PE"), ll.detalle.idInsumos), 2);
    // One entry line pair per grid row, the amounts added to the first.
    ASSERT_EQ(ll.detalle.asientos.size(), 2);
    // Only the two grid lines are valued: 2 x 15 + 100 = 130 at cost. The components of the table
    // have rows under PE but add nothing to these sums.
    const auto [debe, haber] = sumas(QStringLiteral("RM"), QStringLiteral("00000009"));
    EXPECT_EQ(debe, Currency::desdeEntero(2 * 15 + 100));
    EXPECT_EQ(haber, debe);
    // The inputs voucher's number recorded: the next one is after it.
    EXPECT_EQ(valor(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'")).toInt(),
              ll.detalle.idInsumos.mid(4, 8).toInt() + 1);
    EXPECT_EQ(ll.sql, QStringLiteral("X"));
    // The banner: its title, one notice per row, closed.
    ASSERT_GE(cartel.eventos.size(), 4);
    EXPECT_EQ(cartel.eventos.first(), QStringLiteral("inicio:Grabando Stock....:0"));
    // A notice has the article, its description and its place among the grid lines, "1 de 2". The
    // rows of the inputs voucher are not part of that total.
    EXPECT_EQ(cartel.eventos[1], QStringLiteral("mostrar:Grabando Stock...|ZP003  Bandeja|1 de 2"));
    EXPECT_EQ(cartel.eventos.last(), QStringLiteral("cerrar"));
    // The listing shows them.
    const QString listado = ListadoPosteo(base(), ll.tc, ll.id, ll.detalle.idInsumos);
    EXPECT_TRUE(listado.contains(QStringLiteral("ZP011  lote T-01"))) << listado.toStdString();
    EXPECT_TRUE(listado.contains(QStringLiteral("Asiento:")));
}

// The row of the second line is rejected by the database when the posting has already used
// numbers. Rows, entries, counter and automatic lot must all be as before.
TEST_F(PosteoDemo, UnaFilaQueFallaNoDejaNada)
{
    QSqlQuery q(base().conexion().db());
    // RAISE(ABORT) undoes just the failing statement and leaves the transaction open in SQLite, so
    // the rows written earlier disappear only if the posting rolls back. The pattern ends in %
    // because the article arrives padded to 25.
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER falla_stock BEFORE INSERT ON V_PRASKO WHEN NEW.IDARTICULO LIKE "
                                      "'ZP003%' BEGIN SELECT RAISE(ABORT, 'fila de stock rechazada'); END")));
    ctx.sesion.gDatosFijados.insert(QStringLiteral("ASIGNACIONAUTOMATICADELOTEING"), QStringLiteral("SI"));
    auto g = vacia(2);
    linea(*g, 1, "ZP010", "Mesa armada", "1");
    linea(*g, 2, "ZP003", "Bandeja", "2");
    const int filas = cuenta(QStringLiteral("V_PRASKO")), asientos = cuenta(QStringLiteral("MV_ASIENTOS"));
    const QVariant pe = valor(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'"));
    // A second object asks which automatic lot would come next. The same question is repeated at
    // the end, and an equal answer means that the failed posting used none up.
    ClsCmnCptes previo;
    const QString lote = previo.ObtieneLoteAutomatico();
    Llamada ll;
    ll.lote = false;
    // The automatic lot is for goods coming in, so the posting is made an entry to have that
    // number at stake too.
    ll.signo = 1;
    ll.cartel = true;
    postea(*g, ll);
    EXPECT_TRUE(ll.hayError);
    EXPECT_FALSE(ll.detalle.grabado);
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral("Aviso al operador"));
    // Told once the transaction is rolled back: it may be tried again.
    EXPECT_EQ(cajas.llamadas[0].estilo, EstiloCaja::Critico + EstiloCaja::ReintentarCancelar + 256);
    EXPECT_TRUE(cajas.llamadas[0].mensaje.contains(QStringLiteral("fila de stock rechazada")));
    EXPECT_EQ(cuenta(QStringLiteral("V_PRASKO")), filas);
    EXPECT_EQ(cuenta(QStringLiteral("MV_ASIENTOS")), asientos);
    EXPECT_EQ(valor(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'")), pe);
    EXPECT_EQ(previo.ObtieneLoteAutomatico(), lote);
    // The banner was open when the row failed; it must be closed on this path as well as on the
    // good one.
    EXPECT_EQ(cartel.eventos.last(), QStringLiteral("cerrar"));
    // The connection is free again.
    EXPECT_TRUE(base().EjecutaSQL(QStringLiteral("DELETE FROM V_PRASKO WHERE 1 = 0")));
}

// The order of the grid must not matter to the entry. The posting goes through the produced line
// first and the rest afterwards, and all of them have to end in one balanced entry.
TEST_F(PosteoDemo, OrdenDeProduccionConLaProducidaFueraDeLaPrimeraFila)
{
    // Soda (its own inventory account) out on row 1, the table made on row
    // 2, its boards out on row 3: the produced line posts first.
    auto g = vacia(3);
    linea(*g, 1, "A00002", "Soda", "3", "10", "8.2645", "10");
    linea(*g, 2, "ZP010", "Mesa armada", "1", "500", "413.2231", "100");
    linea(*g, 3, "ZP011", "Tabla para mesa", "4", "30", "24.7934", "12");
    g->setTextMatrix(2, ColArticulo::CantidadInsumo, QStringLiteral("-1"));
    Llamada ll;
    ll.tc = QStringLiteral("OP");
    ll.id = QStringLiteral("001400000009X");
    ll.lote = false;
    postea(*g, ll);
    ASSERT_FALSE(ll.hayError);
    ASSERT_EQ(ll.detalle.filas.size(), 3);
    EXPECT_EQ(texto(ll.detalle.filas[0], "IdArticulo").trimmed(), QStringLiteral("ZP010"));
    // One entry, every line of it in its own sequence, debits equal to
    // credits, on both inventory accounts.
    Recordset rs;
    ASSERT_TRUE(base().AbreRecordset(QStringLiteral("SELECT [NUMERO ASIENTO], SECUENCIA, CUENTA, [DEBE-HABER], IMPORTE "
                                                    "FROM MV_ASIENTOS WHERE TC = 'OP' AND SUCURSAL = '0014' AND NUMERO "
                                                    "= '00000009' AND LETRA = 'X' ORDER BY SECUENCIA"),
                                     rs, Cursor::Estatico));
    QSet<qlonglong> numeros;
    // Sequences are collected in a set, so a repeated one would make it smaller than the number of
    // lines read.
    QSet<int> secuencias;
    Currency debe, haber;
    QMap<QString, Currency> porCuenta;
    int lineas = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++lineas) {
        numeros << rs.valor(0).toLongLong();
        secuencias << rs.valor(1).toInt();
        const Currency importe = Currency::desdeVariant(rs.valor(4));
        const bool debito = rs.valor(3).toString() == u"D";
        (debito ? debe : haber) += importe;
        // A debit adds and a credit subtracts, which gives the net movement of each account
        // whether it has one line or several.
        porCuenta[rs.valor(2).toString().trimmed()] += debito ? importe : -importe;
    }
    rs.Close();
    // More than one number here would mean that each grid line had opened an entry of its own.
    EXPECT_EQ(numeros.size(), 1);
    EXPECT_EQ(secuencias.size(), lineas);
    // The table made comes in (100), the soda (3 x 10) and the boards (4 x
    // 12) go out: each account moves by its net, debit less credit.
    EXPECT_EQ(lineas, 5);
    EXPECT_EQ(debe, haber);
    // 100 + 30 + 48 = 178 on each side. The account of the table and the boards moves by 100 - 48
    // = 52, and the one of the soda by -30.
    EXPECT_EQ(debe, Currency::desdeEntero(100 + 3 * 10 + 4 * 12));
    EXPECT_EQ(porCuenta.value(QStringLiteral("114010002")), Currency::desdeEntero(-30));
    EXPECT_EQ(porCuenta.value(QStringLiteral("114010001")), Currency::desdeEntero(100 - 48));
    // The voucher type has no sub-journal: its entry is in the default
    // register, numbered with it.
    EXPECT_EQ(valor(QStringLiteral("SELECT DISTINCT TIPO_REG FROM MV_ASIENTOS WHERE TC = 'OP' AND NUMERO = "
                                   "'00000009'"))
                  .toString(),
              RegistroPorDefecto());
}

namespace {

// Boxes that do something as they are shown (another workstation at work),
// then answer from a script.
class CajasDeOtroPuesto : public CajaMensajesGuionada {
public:
    using CajaMensajesGuionada::CajaMensajesGuionada;
    int Muestra(const QString &mensaje, int estilo, const QString &titulo) override
    {
        // Runs before the scripted answer is given, which is the moment when a real operator would
        // still be looking at the box. If no action was set the box just answers.
        if (alMostrar) alMostrar();
        return CajaMensajesGuionada::Muestra(mensaje, estilo, titulo);
    }
    std::function<void()> alMostrar;
};

// Another workstation's connection to the file: it never waits for a lock.
struct OtroPuesto {
    // Opens the file with SQLite directly, outside the connection of the program. Without the
    // create flag a wrong path gives an error instead of a new empty file. Extensions are
    // registered per connection, so this one needs them as well.
    explicit OtroPuesto(const QString &archivo)
    {
        sqlite3_open_v2(archivo.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        teska::registraExtensionesSqlite(db);
        // Both connections are used from the same thread, so waiting for a lock held by the
        // posting could not succeed. With 0 the refusal comes at once and can be seen in the
        // result.
        sqlite3_busy_timeout(db, 0);
    }
    ~OtroPuesto() { sqlite3_close_v2(db); }
    int ejecuta(const QString &sql) { return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr); }
    // A write of its own, at once or not at all.
    bool escribe()
    {
        // BEGIN IMMEDIATE asks for the write lock straight away. If the posting still holds it,
        // this first statement fails, sqlite3_exec stops there and the function returns false.
        return ejecuta(QStringLiteral("BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS OTRO_PUESTO (X INTEGER); INSERT INTO "
                                      "OTRO_PUESTO VALUES (1); COMMIT")) == SQLITE_OK;
    }
    sqlite3 *db = nullptr;
};

} // namespace

// Proves that no transaction is open while a message box waits for an answer; an open one would
// block every other workstation until the operator replied.
TEST_F(PosteoDemo, UnaCajaDuranteElPosteoNoDetieneAOtroPuesto)
{
    // A row that fails on the first attempt: the operator is told once the
    // transaction is rolled back (another workstation writes meanwhile, at
    // once), and "Reintentar" posts everything in a new transaction.
    OtroPuesto otro(archivo());
    ASSERT_EQ(otro.ejecuta(QStringLiteral("CREATE TRIGGER falla_una_vez BEFORE INSERT ON V_PRASKO WHEN NEW.IDARTICULO "
                                          "LIKE 'ZP003%' BEGIN SELECT RAISE(ABORT, 'deposito en inventario'); END")),
              SQLITE_OK);
    ctx.sesion.gDatosFijados.insert(QStringLiteral("ASIGNACIONAUTOMATICADELOTEING"), QStringLiteral("SI"));
    CajasDeOtroPuesto cajasPuesto({Respuesta::Reintentar});
    QList<bool> escribio;
    // The order matters: the write is tried first, as evidence that the lock is free, and then the
    // trigger is dropped so that the retry can succeed.
    cajasPuesto.alMostrar = [&] {
        escribio << otro.escribe();
        otro.ejecuta(QStringLiteral("DROP TRIGGER IF EXISTS falla_una_vez"));
    };
    ctx.cajaMensajes = &cajasPuesto;
    auto g = vacia(2);
    linea(*g, 1, "ZP010", "Mesa armada", "1", "500", "413.2231", "100");
    linea(*g, 2, "ZP003", "Bandeja", "2", "40", "33.0579", "15");
    Llamada ll;
    ll.lote = false;
    ll.signo = 1;
    postea(*g, ll);
    // Put back because the pointer refers to an object local to this test, and the fixture's own
    // boxes have to be in place when it ends.
    ctx.cajaMensajes = &cajas;
    EXPECT_FALSE(ll.hayError);
    EXPECT_TRUE(ll.detalle.grabado);
    ASSERT_EQ(cajasPuesto.llamadas.size(), 1);
    EXPECT_TRUE(cajasPuesto.llamadas[0].mensaje.contains(QStringLiteral("deposito en inventario")));
    // The mask keeps the part of the style that says which buttons are shown, so the icon and the
    // default button are not compared here.
    EXPECT_EQ(cajasPuesto.llamadas[0].estilo & 7, EstiloCaja::ReintentarCancelar);
    // A single true: the box appeared once, and the other connection could write during it.
    EXPECT_EQ(escribio, QList<bool>{true});
    // Two rows and not more: nothing from the failed attempt was left to be added to those of the
    // second.
    EXPECT_EQ(filasDe(QStringLiteral("RM"), ll.id), 2);
    const auto [debe, haber] = sumas(QStringLiteral("RM"), QStringLiteral("00000009"));
    EXPECT_EQ(debe, haber);
    EXPECT_EQ(debe, Currency::desdeEntero(100 + 2 * 15));
}

// The numbers in a batch preview are a proposal. The ones that count are drawn inside the
// transaction that writes, and they may differ from what the operator saw.
TEST_F(PosteoDemo, UnLoteTomaSusNumerosEnSuTransaccion)
{
    // A batch posting previewed; meanwhile another workstation takes the
    // inputs voucher id and the automatic lot the preview shows, and a row
    // fails: told after the rollback (the other workstation writes at
    // once), "Reintentar" writes it all with numbers of its own.
    ctx.sesion.gDatosFijados.insert(QStringLiteral("ASIGNACIONAUTOMATICADELOTEING"), QStringLiteral("SI"));
    auto g = vacia(2);
    linea(*g, 1, "ZP010", "Mesa armada", "1", "500", "413.2231", "100");
    linea(*g, 2, "ZP003", "Bandeja", "2", "40", "33.0579", "15");
    Llamada ll;
    ll.signo = 1;
    postea(*g, ll);
    ASSERT_FALSE(ll.hayError);
    // Copied now, because writing the batch replaces these values inside the same `detalle`.
    const QString idPrevio = ll.detalle.idInsumos, lotePrevio = ll.detalle.loteAutomatico;
    ASSERT_FALSE(idPrevio.isEmpty());
    ASSERT_FALSE(lotePrevio.isEmpty());
    const long asientoPrevio = ll.detalle.asiento->NumeroAsiento;
    EXPECT_EQ(filasDe(QStringLiteral("RM"), ll.id), 0);

    OtroPuesto otro(archivo());
    const QString lote25 = DLL_Utilidades::FormateaCodigo(lotePrevio, 25);
    // Takes the previewed inputs id and the previewed lot with one row. The lot goes in its
    // 25-character form, the one that the posting compares with.
    ASSERT_EQ(otro.ejecuta(QStringLiteral("INSERT INTO V_PRASKO (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, "
                                          "NroLote, CANTIDAD) VALUES ('PE  ', '%1', 0, 1, 'ZP011', '%2', 1)")
                               .arg(idPrevio, lote25)),
              SQLITE_OK);
    // An entry line of amount 0 that takes the previewed entry number. Register, operative month
    // and period are copied from the preview so that it falls in the same numbering; in another
    // one the number would still be free.
    ASSERT_EQ(otro.ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, "
                                          "[DEBE-HABER], IMPORTE, Tipo_Reg, Mes_Operativo, [NUMERO ASIENTO], PERIODO) "
                                          "VALUES ('AJP', '0001', '00000077', 'X', 1, '114010001', 'D', 0, '%1', %2, %3, "
                                          "%4)")
                               .arg(ll.detalle.asiento->TipoReg)
                               .arg(ll.detalle.asiento->MesOperativo)
                               .arg(asientoPrevio)
                               .arg(ll.detalle.asiento->Periodo)),
              SQLITE_OK);
    ASSERT_EQ(otro.ejecuta(QStringLiteral("CREATE TRIGGER falla_una_vez BEFORE INSERT ON V_PRASKO WHEN NEW.IDARTICULO "
                                          "LIKE 'ZP003%' BEGIN SELECT RAISE(ABORT, 'deposito en inventario'); END")),
              SQLITE_OK);
    CajasDeOtroPuesto cajasPuesto({Respuesta::Reintentar});
    QList<bool> escribio;
    cajasPuesto.alMostrar = [&] {
        escribio << otro.escribe();
        otro.ejecuta(QStringLiteral("DROP TRIGGER IF EXISTS falla_una_vez"));
    };
    ctx.cajaMensajes = &cajasPuesto;
    // The result is kept and asserted after the boxes are restored: a failed ASSERT leaves the
    // test at once, and the pointer would stay on a local object.
    const bool grabado = GrabaPosteoEnLote(*cmn, ll.detalle);
    ctx.cajaMensajes = &cajas;
    ASSERT_TRUE(grabado);
    ASSERT_EQ(cajasPuesto.llamadas.size(), 1);
    EXPECT_TRUE(cajasPuesto.llamadas[0].mensaje.contains(QStringLiteral("deposito en inventario")));
    EXPECT_EQ(escribio, QList<bool>{true});
    // Numbers of its own, drawn as it wrote.
    EXPECT_NE(ll.detalle.idInsumos, idPrevio);
    EXPECT_NE(ll.detalle.loteAutomatico, lotePrevio);
    EXPECT_TRUE(ll.detalle.numerosCambiados);
    // Exactly one more, since the other workstation took a single number.
    EXPECT_EQ(ll.detalle.asiento->NumeroAsiento, asientoPrevio + 1);
    EXPECT_EQ(filasDe(QStringLiteral("RM"), ll.id), 2);
    EXPECT_EQ(filasDe(QStringLiteral("PE"), ll.detalle.idInsumos), 2);
    // Both rows must carry the new lot. One still holding the previewed lot would mean that the
    // kept statements were only partly renewed.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_PRASKO WHERE TC = 'RM' AND IDCOMPROBANTE = ? AND NroLote = ?"),
                    {ll.id, DLL_Utilidades::FormateaCodigo(ll.detalle.loteAutomatico, 25)})
                  .toInt(),
              2);
    // The text kept after writing has the new id, so it describes what was stored and not what was
    // previewed.
    EXPECT_TRUE(ll.detalle.textoGrabado.contains(ll.detalle.idInsumos));
    const auto [debe, haber] = sumas(QStringLiteral("RM"), QStringLiteral("00000009"));
    EXPECT_EQ(debe, haber);
    EXPECT_EQ(debe, Currency::desdeEntero(100 + 2 * 15));
}

// A user without a business unit is refused before anything is begun, in both modes, with the same
// message.
TEST_F(PosteoDemo, SinUnidadDeNegocioNoSeGrabaNada)
{
    ctx.sesion.gUNegocio = QStringLiteral("    ");
    auto g = vacia(1);
    linea(*g, 1, "ZP003", "Bandeja", "2");
    for (bool lote : {true, false}) {
        Llamada ll;
        ll.lote = lote;
        ll.cartel = true;
        postea(*g, ll);
        EXPECT_TRUE(ll.hayError);
        ASSERT_EQ(cajas.llamadas.size(), 1);
        EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral("Atencion!"));
        EXPECT_EQ(cajas.llamadas[0].mensaje, QStringLiteral("ERROR EN ASIGNACION DE UNIDAD DE NEGOCIO\r\nVerifique si el "
                                                             "usuario tiene asignado una unidad de negocio"));
        EXPECT_EQ(cajas.llamadas[0].estilo, EstiloCaja::Critico);
        // Emptied so that the second turn also finds exactly one box.
        cajas.llamadas.clear();
        EXPECT_EQ(ll.sql, QStringLiteral("X"));
        EXPECT_TRUE(ll.detalle.filas.isEmpty());
    }
    // The banner was asked for in both turns and must not have been opened: the check comes before
    // it.
    EXPECT_TRUE(cartel.eventos.isEmpty());
    EXPECT_EQ(filasDe(QStringLiteral("RM"), QStringLiteral("001400000009R")), 0);
}

// A purchase invoice that comes from an order dates the reception of that order, and just the
// first such invoice does.
TEST_F(PosteoDemo, RecepcionDeLaOrdenDeCompraUnaVez)
{
    auto g = vacia(1);
    linea(*g, 1, "ZP003", "Bandeja", "80");
    auto recepcion = [&] {
        return valor(QStringLiteral("SELECT FECHARECEPCION FROM C_MV_CPTE WHERE TC = 'OC' AND IDCOMPROBANTE = "
                                    "'001400000001X'"));
    };
    // The test needs an order not yet received; with a date already there the later checks would
    // say nothing.
    ASSERT_TRUE(recepcion().isNull());
    auto factura = [](const char *id, const char *fecha) {
        Llamada ll;
        ll.tc = QStringLiteral("FCC");
        ll.id = QString::fromLatin1(id);
        ll.tcOrigen = QStringLiteral("OC");
        ll.cpteOrigen = QStringLiteral("001400000001X");
        ll.fecha = QString::fromLatin1(fecha);
        return ll;
    };
    // In batch mode the reception is the batch's first statement: written
    // with the rows, not before them.
    Llamada ll = factura("001400000001A", "15/06/2025");
    postea(*g, ll);
    ASSERT_FALSE(ll.hayError);
    EXPECT_TRUE(recepcion().isNull());
    // The condition on NULL travels inside the statement, so it is decided when the batch runs and
    // not when it is previewed. An invoice written in between keeps its date.
    EXPECT_TRUE(ll.sql.startsWith(QStringLiteral("X\rUPDATE C_MV_CPTE SET FechaRecepcion = '2025-06-15 00:00:00' WHERE "
                                                 "TC = 'OC' AND IDCOMPROBANTE = '001400000001X' AND FechaRecepcion IS "
                                                 "NULL\rINSERT INTO V_PRASKO(")))
        << ll.sql.toStdString();
    ASSERT_TRUE(GrabaPosteoEnLote(*cmn, ll.detalle));
    EXPECT_EQ(asiento::FechaDeValor(recepcion()), QDateTime(QDate(2025, 6, 15), QTime(0, 0)));
    // Purchase rows carry no complement.
    bool tiene = true;
    // The column is absent for a purchase, whereas the delivery note of the first test writes it
    // with 0.
    ll.detalle.filas[0].valor(QStringLiteral("IdComplemento"), &tiene);
    EXPECT_FALSE(tiene);
    // Kept once received: the next invoice of the order, immediate mode.
    Llamada otra = factura("001400000002A", "20/06/2025");
    otra.lote = false;
    postea(*g, otra);
    ASSERT_FALSE(otra.hayError);
    // Still the 15th: the invoice of the 20th finds a date and leaves it alone, now in immediate
    // mode.
    EXPECT_EQ(asiento::FechaDeValor(recepcion()), QDateTime(QDate(2025, 6, 15), QTime(0, 0)));
}

// The same cells are posted twice with the MADERERA setting changed in between, because it decides
// what the cells mean.
TEST_F(PosteoDemo, MedidasNoSonPosicionNiControl)
{
    auto g = vacia(1);
    linea(*g, 1, "ZP003", "Bandeja", "1");
    // Width 6 and 12 square metres of a measured-goods line.
    llena(*g, {{1, ColArticulo::Ancho, QStringLiteral("6")}, {1, ColArticulo::MetrosLineales, QStringLiteral("12")},
               {1, ColArticulo::LoteAduana, QStringLiteral("ADUANA BA")}});
    for (bool maderera : {false, true}) {
        ctx.sesion.gDatosFijados.insert(QStringLiteral("MADERERA"), maderera ? QStringLiteral("SI") : QStringLiteral("NO"));
        // Has to come after the setting is changed and before the posting, so that the call works
        // with the value of this turn.
        CfgMasUsadas();
        Llamada ll;
        postea(*g, ll);
        ASSERT_EQ(ll.detalle.filas.size(), 1);
        // With NO, the cells filled as width and metres are read as position "6" and control "12".
        // With SI they are measurements: the position stays empty and the control column takes the
        // customs lot instead.
        EXPECT_EQ(texto(ll.detalle.filas[0], "IdPosicion"), maderera ? QString() : QStringLiteral("6"));
        EXPECT_EQ(texto(ll.detalle.filas[0], "ControladoPor"), maderera ? QStringLiteral("ADUANA BA") : QStringLiteral("12"));
    }
}
