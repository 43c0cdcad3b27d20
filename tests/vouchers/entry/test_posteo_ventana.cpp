// The lines window's "Grabar stock…" on a copy of the demo database
// (offscreen): a stored delivery note loaded into the articles grid and
// posted, the window disabled while it posts.

#include "demo_stock_prueba.h"

#include "vouchers/entry/dlg_grabar_stock.h"
#include "vouchers/entry/frm_lineas_comprobante.h"

#include <QPlainTextEdit>
#include <QPushButton>

TEST_F(DemoStock, GrabarStockDesdeLaVentanaDeLineas)
{
    FrmLineasComprobante ventana(QStringLiteral("RM"));
    ventana.CargaComprobante(QStringLiteral("RM"), QStringLiteral("001400000001R"), QStringLiteral("0"));
    ASSERT_EQ(CuentaLineasUsadas(&ventana.grillaArticulos()), 3);
    // The dialog asks, the window posts with itself disabled.
    bool habilitadaAlPostear = true;
    DlgGrabarStock dialogo(QStringLiteral("RM"), [&](const PedidoPosteo &p, QString &texto) {
        DetallePosteo d;
        CartelGrabador propio;
        d.cartel = &propio;
        ventana.setEnabled(false);
        habilitadaAlPostear = ventana.isEnabled();
        ventana.setEnabled(true);
        return ventana.PosteaStock(p, d, texto);
    });
    // It opens with the voucher loaded and its date.
    dialogo.setPedido(ventana.PedidoInicial());
    PedidoPosteo p = dialogo.pedido();
    EXPECT_EQ(p.TC, QStringLiteral("RM"));
    EXPECT_EQ(p.SucNroLetra, QStringLiteral("001400000001R"));
    EXPECT_EQ(p.IdComplemento, QStringLiteral("0"));
    const QDate fecha = valor(QStringLiteral("SELECT FECHA FROM V_MV_CPTE WHERE TC = 'RM' AND IDCOMPROBANTE = "
                                             "'001400000001R'"))
                            .toDateTime()
                            .date();
    ASSERT_TRUE(fecha.isValid());
    EXPECT_EQ(p.fecha, fecha.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_FALSE(p.lote);
    EXPECT_TRUE(dialogo.Grabar());
    EXPECT_FALSE(habilitadaAlPostear);
    EXPECT_TRUE(ventana.isEnabled());
    const QString texto = dialogo.textoMostrado();
    EXPECT_TRUE(texto.contains(QStringLiteral("lote V-2025-02"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("serie NB-0002")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Asiento:")));
    const QString filas = QStringLiteral("SELECT COUNT(*) FROM V_PRASKO WHERE TC = 'RM' AND IDCOMPROBANTE = "
                                         "'001400000001R'");
    EXPECT_EQ(valor(filas).toInt(), 5);
    EXPECT_EQ(valor(QStringLiteral("SELECT MIN(FECHA) FROM V_PRASKO WHERE TC = 'RM' AND IDCOMPROBANTE = "
                                   "'001400000001R'"))
                  .toDateTime()
                  .date(),
              fecha);

    // Again, in either mode: refused, told, the rows as they were.
    for (bool lote : {false, true}) {
        cajas.llamadas.clear();
        p.lote = lote;
        dialogo.setPedido(p);
        EXPECT_FALSE(dialogo.Grabar());
        ASSERT_EQ(cajas.llamadas.size(), 1) << lote;
        EXPECT_TRUE(cajas.llamadas[0].mensaje.contains(QStringLiteral("ya tiene su stock grabado (5 filas)")))
            << cajas.llamadas[0].mensaje.toStdString();
        EXPECT_EQ(valor(filas).toInt(), 5);
        EXPECT_EQ(dialogo.textoMostrado(), QStringLiteral("No se grabó el stock."));
    }

    // Opened from the menu it goes when closed, with the voucher loaded.
    DlgGrabarStock *desdeMenu = ventana.GrabarStock();
    ASSERT_NE(desdeMenu, nullptr);
    EXPECT_EQ(desdeMenu->pedido().TC, QStringLiteral("RM"));
    EXPECT_EQ(desdeMenu->pedido().SucNroLetra, QStringLiteral("001400000001R"));
    desdeMenu->close();
}

TEST_F(DemoStock, GrabarStockDeUnaOrdenDeProduccionYSinTextoLibre)
{
    // A production order loaded: its table (made of inputs) comes in, its
    // boards and water go out, as "postear" posts them.
    FrmLineasComprobante orden(QStringLiteral("OP"));
    orden.CargaComprobante(QStringLiteral("OP"), QStringLiteral("001400000001X"), QStringLiteral("0"));
    QString texto;
    DetallePosteo d;
    ASSERT_TRUE(orden.PosteaStock(orden.PedidoInicial(), d, texto)) << texto.toStdString();
    Recordset rs;
    ASSERT_TRUE(base().AbreRecordset(QStringLiteral("SELECT IDARTICULO, CANTIDAD FROM V_PRASKO WHERE TC = 'OP' AND "
                                                    "IDCOMPROBANTE = '001400000001X' ORDER BY SECUENCIA"),
                                     rs));
    QStringList movidos;
    for (; !rs.Eof(); rs.MoveNext())
        movidos << rs.valor(0).toString().trimmed() + u' ' + QString::number(rs.valor(1).toDouble());
    EXPECT_EQ(movidos, (QStringList{"ZP010 2", "ZP011 -8", "A00001 -6"}));

    // A delivery note with a free-text line: labour moves no stock, nor does
    // the table's labour component.
    FrmLineasComprobante remito(QStringLiteral("RM"));
    remito.CargaComprobante(QStringLiteral("RM"), QStringLiteral("001400000002R"), QStringLiteral("0"));
    GrillaMemoria &g = remito.grillaArticulos();
    const int f = g.Rows();
    g.setRows(f + 1);
    g.setTextMatrix(f, ColArticulo::Codigo, QStringLiteral("*"));
    g.setTextMatrix(f, ColArticulo::Descripcion, QStringLiteral("Flete y armado"));
    g.setTextMatrix(f, ColArticulo::Cantidad, QStringLiteral("1"));
    g.setTextMatrix(f, ColArticulo::Costo, QStringLiteral("300"));
    DetallePosteo dr;
    ASSERT_TRUE(remito.PosteaStock(remito.PedidoInicial(), dr, texto)) << texto.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_PRASKO WHERE TC = 'RM' AND IDCOMPROBANTE = '001400000002R'"))
                  .toInt(),
              2);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_PRASKO WHERE IDCOMPROBANTE_ORIGEN = '001400000002R' AND "
                                   "LTRIM(IDARTICULO) LIKE '*%'"))
                  .toInt(),
              0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_PRASKO WHERE TC = 'PE' AND IDCOMPROBANTE = ?"),
                    {dr.idInsumos})
                  .toInt(),
              3);
    // Every entry balances.
    const auto [debe, haber] = sumas(QStringLiteral("RM"), QStringLiteral("00000002"));
    EXPECT_EQ(debe, haber);
    EXPECT_GT(debe, Currency{});
}

TEST_F(DemoStock, UnRemitoEnDolaresSeGrabaEnPesosUnaSolaVez)
{
    // The delivery note in dollars at 1000: loaded as stored, its values
    // are dollars and the posting converts them; loaded converted, they are
    // pesos already and are not converted again.
    ASSERT_TRUE(base().EjecutaSQL(QStringLiteral("UPDATE V_MV_CPTE SET MONEDA = '   2', COTIZACION = 1000 WHERE TC = 'RM' "
                                                 "AND IDCOMPROBANTE = '001400000003R'")));
    FrmLineasComprobante tal(QStringLiteral("RM"));
    tal.CargaComprobante(QStringLiteral("RM"), QStringLiteral("001400000003R"), QStringLiteral("0"));
    EXPECT_EQ(tal.PedidoInicial().moneda, QStringLiteral("   2"));
    EXPECT_EQ(tal.PedidoInicial().cotizacion, Currency::desdeEntero(1000));

    FrmLineasComprobante enPesos(QStringLiteral("RM"));
    enPesos.CargaComprobante(QStringLiteral("RM"), QStringLiteral("001400000003R"), QStringLiteral("0"), false, {}, true);
    EXPECT_EQ(enPesos.PedidoInicial().moneda, QStringLiteral("   1"));
    EXPECT_EQ(enPesos.PedidoInicial().cotizacion, Currency::desdeEntero(1));
    QString texto;
    DetallePosteo d;
    ASSERT_TRUE(enPesos.PosteaStock(enPesos.PedidoInicial(), d, texto)) << texto.toStdString();
    // One table at a cost of 100 dollars: 100.000 pesos on each side.
    Recordset rs;
    ASSERT_TRUE(base().AbreRecordset(QStringLiteral("SELECT [DEBE-HABER], IMPORTE FROM MV_ASIENTOS WHERE TC = 'RM' AND "
                                                    "SUCURSAL = '0014' AND NUMERO = '00000003' ORDER BY SECUENCIA"),
                                     rs));
    QStringList lineas;
    for (; !rs.Eof(); rs.MoveNext())
        lineas << rs.valor(0).toString() + u' ' + NumeroATexto(Currency::desdeVariant(rs.valor(1)));
    EXPECT_EQ(lineas, (QStringList{QStringLiteral("D 100000"), QStringLiteral("H 100000")}));
}
