// On a copy of the demo database: the signs of its voucher types, the
// production orders' registered production, its printed-lines limits, the
// example lines and the workbench's lines window (offscreen).

#include "core/demo_prueba.h"
#include "core/mas_usadas.h"
#include "vouchers/entry/cls_cmn_cptes.h"
#include "vouchers/entry/columnas_lineas.h"
#include "vouchers/entry/ejemplo_lineas.h"
#include "vouchers/entry/frm_lineas_comprobante.h"
#include "vouchers/entry/grilla_lineas_qt.h"

#include <QLineEdit>
#include <QTabWidget>

// Opens the copied demo database for each test, so changes made by one test do not reach the next.
class DemoLineas : public EntornoDemo {
protected:
    void SetUp() override
    {
        EntornoDemo::SetUp();
        DLL_BaseDatos &base = ctx.gBase();
        base.Servidor = QStringLiteral("SQLITE");
        base.BaseDeDatos = dir.filePath(QStringLiteral("DEMO.db"));
        bool blanco = false;
        base.OpenServerADODB(blanco, 3, QString());
        // Fatal, because nothing after it makes sense without a connection.
        ASSERT_TRUE(base.Conectado());
        ctx.sesion.gUsuarioSistema = QStringLiteral("ADMIN");
        // Message boxes from opening the database are dropped, so the tests can count their own
        // from zero.
        cajas.llamadas.clear();
    }
};

TEST_F(DemoLineas, ElSignoDeCadaTipoDeComprobante)
{
    struct Caso {
        const char *tc;
        bool libroIva, debitoProveedor;
        int signo;
    };
    // The same type can have opposite signs in the two uses: NC is 1 for stock and -1 in the VAT
    // book. DebitoProveedor turns the VAT sign of ND from 1 to -1. Lower-case types give the same
    // result as upper-case ones.
    const Caso casos[] = {
        // Stock: the entry-or-exit mark first, then the two lists.
        {"FC", false, false, -1},     // ES "S"
        {"NC", false, false, 1},      // ES "E"
        {"ND", false, false, -1},     // ES blank: in the exits
        {"RMC", false, false, 1},     // ES "E"
        {"AJN", false, false, -1},
        {"TR", false, false, -1},     // ES not set: in the exits
        {"VS", false, false, -1},
        {"FPC", false, false, 1},     // ES not set: in the entries
        {"OP", false, false, 1},      // in neither list
        {"NP", false, false, 1},
        {"SPNL", false, false, 1},
        {"DVC", false, false, -1},
        {"fc", false, false, -1},
        // VAT book.
        {"NC", true, false, -1},
        {"nc", true, false, -1},
        {"ND", true, false, 1},
        {"ND", true, true, -1},
        {"FC", true, false, 1},
        {"FPC", true, false, 1},
        {"NCC", true, false, -1},     // Signo -1
        {"NCP", true, false, -1},     // Signo not set: a credit note
        {"DVC", true, false, -1},     // Signo not set: purchases on the debit side
        {"OP", true, false, 1},       // Signo, system side and entry side not set
        {"NCFP", true, false, -1},    // Signo -1
        {"DVPE", true, false, 1},     // Signo 0
        {"RM", true, false, 1},       // Signo 0
        {"CB", true, false, 1},       // Signo 0
    };
    for (const Caso &c : casos) {
        // A new object for each case, so the DebitoProveedor of one row cannot carry over into the
        // next.
        ClsCmnCptes cmn;
        cmn.DebitoProveedor = c.debitoProveedor;
        EXPECT_EQ(cmn.ObtieneSignoComprobante(QString::fromLatin1(c.tc), c.libroIva), c.signo)
            << c.tc << (c.libroIva ? " libro IVA" : " stock") << (c.debitoProveedor ? " proveedor" : "");
    }
    EXPECT_TRUE(cajas.llamadas.isEmpty());
}

TEST_F(DemoLineas, UnTipoQueNoExisteSeAvisaYDaCero)
{
    const ClsCmnCptes cmn;
    EXPECT_EQ(cmn.ObtieneSignoComprobante(QStringLiteral("ZZZ")), 0);
    EXPECT_EQ(cmn.ObtieneSignoComprobante(QStringLiteral("ZZZ"), true), 0);
    // Both calls warn, for stock and for the VAT book, and the 0 they return is no sign but the
    // mark of an unknown type.
    ASSERT_EQ(cajas.llamadas.size(), 2);
    EXPECT_EQ(cajas.llamadas[0].mensaje,
              QStringLiteral("El Tipo de Comprobante informado no existe en la tabla de comprobantes"));
    EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral("Aviso al operador!!!"));
    EXPECT_EQ(cajas.llamadas[0].estilo, EstiloCaja::Critico);
    // The VAT book's credit notes need no row.
    cajas.llamadas.clear();
    EXPECT_EQ(cmn.ObtieneSignoComprobante(QStringLiteral("ENC"), true), -1);
    EXPECT_EQ(cmn.ObtieneSignoComprobante(QStringLiteral("ENC")), 0);
    // The one box comes from the stock call. In the VAT book ENC got its -1 without a warning.
    EXPECT_EQ(cajas.llamadas.size(), 1);
}

TEST_F(DemoLineas, SoloLaOrdenDeProduccionRegistradaTieneSPNL)
{
    const ClsCmnCptes cmn;
    EXPECT_TRUE(cmn.TieneSPNL(QStringLiteral("OP"), QStringLiteral("009300000001X")));
    EXPECT_TRUE(cmn.TieneSPNL(QStringLiteral("op"), QStringLiteral("009300000001X")));
    EXPECT_FALSE(cmn.TieneSPNL(QStringLiteral("OP"), QStringLiteral("009300000002X")));
    // The quotes must be compared as part of the number. Pasted into the statement they would make
    // the condition true and the answer wrong.
    EXPECT_FALSE(cmn.TieneSPNL(QStringLiteral("OP"), QStringLiteral("' OR '1'='1")));
    // Both orders exist, so the false answer for the second one means that it has no registered
    // production, not that the order is missing.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE WHERE TC = 'OP' AND IDCOMPROBANTE LIKE '0093%'")).toInt(),
              2);
}

TEST_F(DemoLineas, LosLimitesDeLineasImpresasDeLaDemo)
{
    // Eight rows with row 0 left for the headings, which gives seven used lines.
    GrillaMemoria articulos(8, ColArticulo::Columnas);
    for (int f = 1; f < 8; ++f) articulos.setTextMatrix(f, 0, QStringLiteral("A%1").arg(f));
    const ClsCmnCptes cmn;
    // Seven lines are held against each limit: TK A allows 6 and fails, DVPE allows 8 and passes.
    // TK B and CB have limit 0, which means no limit, so they pass as well.
    const std::tuple<const char *, const char *, bool, int> casos[] = {
        {"OP", "X", true, 10}, {"TK", "A", false, 6}, {"TK", "B", true, 0}, {"FC", "A", true, 30},
        {"CB", "X", true, 0}, {"DVPE", "X", true, 8}, {"NP", "X", true, 12},
    };
    for (const auto &[tc, letra, cabe, limite] : casos) {
        // Starts at -1 so that a limit of 0 that was really reported differs from an argument left
        // unwritten.
        int leido = -1;
        EXPECT_EQ(cmn.ValidaCantidadLineasCpte(QString::fromLatin1(tc), QString::fromLatin1(letra), nullptr, &articulos,
                                               nullptr, &leido),
                  cabe)
            << tc << " " << letra;
        EXPECT_EQ(leido, limite) << tc << " " << letra;
    }
}

TEST_F(DemoLineas, LaVentanaDeLineasDeUnaOrdenDeProduccion)
{
    auto ventana = std::make_unique<FrmLineasComprobante>(QStringLiteral("OP"));
    ventana->show();
    GrillaMemoria &articulos = ventana->grillaArticulos();
    // No amounts: the price columns are gone and the description took them.
    for (int c : {ColArticulo::Importe, ColArticulo::Total, ColArticulo::TotalFinal}) {
        // The width in the grid and the hidden state in the view are checked apart, because a
        // width of 0 has to reach the view as a hidden column.
        EXPECT_EQ(articulos.ColWidth(c), 0) << c;
        EXPECT_TRUE(ventana->vista(PestanaLineas::Articulos)->isColumnHidden(c)) << c;
    }
    EXPECT_EQ(ventana->grillaTareas().ColWidth(ColTarea::Importe), 0);
    EXPECT_EQ(ventana->grillaOtros().ColWidth(ColOtroConcepto::Importe), 0);
    EXPECT_GT(articulos.ColWidth(ColArticulo::Descripcion), 0);
    EXPECT_FALSE(ventana->vista(PestanaLineas::Articulos)->isColumnHidden(ColArticulo::Cantidad));
    EXPECT_EQ(ventana->pestanas()->tabText(2), QStringLiteral("Otros Conceptos"));

    // Fills two task lines, three article lines and one other concept. The six lines in the
    // message at the end are their sum.
    LlenaLineasEjemplo(ventana->grillaTareas(), articulos, ventana->grillaOtros());
    ASSERT_EQ(CuentaLineasUsadas(&articulos), 3);
    EXPECT_EQ(CuentaLineasUsadas(&ventana->grillaTareas()), 2);
    EXPECT_EQ(CuentaLineasUsadas(&ventana->grillaOtros()), 1);

    // Moving along the article lines shows each one and its stock.
    VistaGrilla *vista = ventana->vista(PestanaLineas::Articulos);
    ventana->pestanas()->setCurrentIndex(PestanaLineas::Articulos);
    // The view's model leaves out the heading row, so its row 1 is row 2 of the grid. The current
    // row and both status panels must follow the move.
    vista->setCurrentIndex(vista->model()->index(1, ColArticulo::Cantidad));
    EXPECT_EQ(articulos.Row(), 2);
    EXPECT_EQ(ventana->barra().TextoPanel(4), articulos.TextMatrix(2, 0) + QStringLiteral(" - ")
                                                   + articulos.TextMatrix(2, 1).trimmed());
    EXPECT_EQ(ventana->barra().TextoPanel(5), QStringLiteral("Stock: ") + articulos.TextMatrix(2, ColArticulo::StockDisponible));

    // A quantity typed in the floating editor.
    const QString tecleado = QStringLiteral("7");
    // The typed character opens the editor over the current cell. The text is then replaced by 7,5
    // and reaches the grid once AceptaEdicion is called, which also hides the editor.
    ventana->EditaCelda(PestanaLineas::Articulos, &tecleado);
    QLineEdit *editor = ventana->editor(PestanaLineas::Articulos);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->property("DataField").toString(), QStringLiteral("Cantidad"));
    editor->setText(QStringLiteral("7,5"));
    ventana->AceptaEdicion();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(articulos.TextMatrix(2, ColArticulo::Cantidad), QStringLiteral("7,5"));

    // Totals by family: light-yellow summaries, light-orange breakdown, a blue last row.
    ventana->Totales(true, false);
    GrillaMemoria &totales = ventana->grillaTotales();
    // Eight rows: the heading, the two summaries checked below, the breakdown and the closing
    // rows. Row 2 counts 3, the number of article lines in use.
    ASSERT_EQ(totales.Rows(), 1 + 2 + 3 + 1 + 1);
    EXPECT_EQ(totales.TextMatrix(1, 2), QStringLiteral("2:10"));
    EXPECT_EQ(totales.TextMatrix(2, 1), QStringLiteral("3"));
    EXPECT_EQ(totales.TextMatrix(2, 2), QStringLiteral("10,5"));
    // Colours keep blue in the high byte and red in the low one, so 0xC0FFFF is light yellow and
    // 0xFF0000 is blue.
    EXPECT_EQ(totales.ColorCelda(2, 0), 0xC0FFFF);
    EXPECT_EQ(totales.ColorCelda(4, 0), 0xC0E0FF);
    EXPECT_TRUE(totales.TextMatrix(4, 0).contains(u'-'));
    EXPECT_GT(totales.TextMatrix(4, 0).size(), 6);   // the family's name follows its code
    EXPECT_EQ(totales.ColorCelda(totales.Rows() - 1, 2), 0xFF0000);

    // The printed-lines limit of the order (10): six lines fit.
    ventana->LineasImpresas(QStringLiteral("X"));
    // Asserted before element 0 is read. It also shows that none of the steps above raised a
    // message box.
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas[0].mensaje, QStringLiteral("Las 6 lineas del comprobante entran en las 10 lineas impresas de OP X."));
    EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral("Lineas impresas"));
}

TEST_F(DemoLineas, LaVentanaDeUnTipoDeStockYLaMaderera)
{
    {
        // A stock type keeps the quantity and loses the amount and tax columns. The block destroys
        // this window before the next one is created.
        FrmLineasComprobante stock(QStringLiteral("AJP"));
        EXPECT_GT(stock.grillaArticulos().ColWidth(ColArticulo::Cantidad), 0);
        for (int c : {ColArticulo::Importe, ColArticulo::TasaIva, ColArticulo::Impuestos, ColArticulo::TotalFinal})
            EXPECT_EQ(stock.grillaArticulos().ColWidth(c), 0) << c;
    }
    {
        FrmLineasComprobante devolucion(QStringLiteral("DVPE"));
        // For this type the lot and serial columns have headings, and the serial column has a
        // width.
        EXPECT_EQ(devolucion.grillaArticulos().TextMatrix(0, ColArticulo::NroLote), QStringLiteral("Nro. Lote"));
        EXPECT_EQ(devolucion.grillaArticulos().TextMatrix(0, ColArticulo::NroSerie), QStringLiteral("Nro. Serie"));
        EXPECT_GT(devolucion.grillaArticulos().ColWidth(ColArticulo::NroSerie), 0);
    }
    ctx.sesion.gDatosFijados.insert(QStringLiteral("MADERERA"), QStringLiteral("SI"));
    // Called after the setting is written and before the window is created, so that the window is
    // laid out with MADERERA set to SI.
    CfgMasUsadas();
    FrmLineasComprobante maderera(QStringLiteral("FC"));
    EXPECT_EQ(maderera.grillaArticulos().TextMatrix(0, ColArticulo::MetrosLineales), QStringLiteral("ML/M2"));
    // With this setting even an invoice has no price column.
    EXPECT_EQ(maderera.grillaArticulos().ColWidth(ColArticulo::Importe), 0);
}

// Needs neither database nor window, since the text is made from the arguments alone.
TEST(MensajeLineasImpresas, DiceSiEntranOSiNoHayLimite)
{
    // A limit of 0 is reported as having no limit and the number of lines is left out, so the text
    // does not speak of fitting into 0 lines.
    EXPECT_EQ(MensajeLineasImpresas("FC", "A", true, 0, 0),
              QStringLiteral("El comprobante FC A no tiene limite de lineas impresas."));
    // The blank after the type is dropped in the text: "FC " and "A" read as FC A.
    EXPECT_EQ(MensajeLineasImpresas("FC ", "A", false, 20, 21),
              QStringLiteral("Las 21 lineas del comprobante no entran en las 20 lineas impresas de FC A."));
}
