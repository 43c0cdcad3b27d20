// The later stages of loading an article line from the demo's stored
// vouchers: the article's attributes and VAT rate, converted amounts,
// price lists, purchase totals and lots, pro-forma and exempt markers and
// the merge of repeated timber pieces.

#include "demo_carga_prueba.h"

#include "core/formato.h"

namespace {

// Turns a literal with a decimal point into grid text through Currency and NumeroATexto, so the
// expected cells follow the application's own number format instead of a fixed spelling.
QString nCargaLineasDemo(const char *numero) { return NumeroATexto(Currency::desdeTexto(QString::fromLatin1(numero))); }

} // namespace

TEST_F(DemoCarga, LosAtributosDelArticuloYSuListaDePrecios)
{
    // Set before the load because the expected PideLote of -1 depends on it.
    fija(QStringLiteral("AsignacionAutomaticaDeLoteING"), QStringLiteral("SI"));
    auto g = carga(QStringLiteral("NP"), QStringLiteral("999900000001X"), {.destino = QStringLiteral("NP")});
    const GrillaMemoria &a = g->articulos;
    // A row of 0 or less counts as not found; the ASSERT then ends the test before the cells are
    // read with a useless index.
    const int f = filaDe(a, QStringLiteral("ZC001"));
    ASSERT_GT(f, 0);
    // The amounts hang together: 2 units at 100 give 200, and 2 x 5.5 of internal taxes add 11,
    // hence the TotalFinal of 211. A change to the stored quantity, price or tax moves several of
    // these cells at once.
    const QList<QPair<int, QString>> esperado = {
        {ColArticulo::DescripcionTipo, QStringLiteral("Del Plata")},
        {ColArticulo::Presentacion, QStringLiteral("Botella 750")},
        {ColArticulo::PideSerie, QStringLiteral("0")},
        {ColArticulo::PideLote, QStringLiteral("-1")},   // the automatic-lot switch
        {ColArticulo::Perecedero, QStringLiteral("0")},
        {ColArticulo::Coeficiente, QStringLiteral("1")},
        {ColArticulo::TipoCoeficiente, QStringLiteral("*")},
        {ColArticulo::CodigoBarras, QStringLiteral("7790000000011")},
        {ColArticulo::CuentaContable, QStringLiteral("411010001")},
        {ColArticulo::CodProveedor, QStringLiteral("PRV-ZC1")},
        {ColArticulo::TasaIva, nCargaLineasDemo("21")},
        {ColArticulo::UnidadBase, QStringLiteral("1")},
        {ColArticulo::Lista, QStringLiteral("3")},
        {ColArticulo::ListaConIva, QStringLiteral("-1")},
        {ColArticulo::EnComodato, QStringLiteral("0")},
        {ColArticulo::EsExento, QStringLiteral("0")},
        {ColArticulo::PrecioSinIva, nCargaLineasDemo("100")},
        {ColArticulo::Costo, nCargaLineasDemo("60")},
        {ColArticulo::IdCpteCargado, QStringLiteral("999900000001X")},
        {ColArticulo::RestoPorAplicar, nCargaLineasDemo("2")},
        // TOTAL: the line total plus the internal taxes of its quantity
        // (5.5 each, which the repair of the order put in).
        {ColArticulo::TotalFinal, nCargaLineasDemo("211")},
    };
    // EXPECT keeps the loop going after a mismatch, so one run reports all the wrong columns by
    // number.
    for (const auto &[c, t] : esperado) EXPECT_EQ(a.TextMatrix(f, c), t) << "columna " << c;
}

TEST_F(DemoCarga, LaTasaDeIvaCeroYLosMarcadoresProformaYExento)
{
    fija(QStringLiteral("PIVA"), QStringLiteral("21"));
    // Built again after PIVA is set, so the loads below work with an object created under the
    // general rate of 21.
    cmn = ClsCmnCptes();
    struct Caso {
        const char *destino, *articulo;
        int columna;
        const char *texto;
    };
    // The first two cases share voucher and article and differ only in destination, which shows
    // that the pro-forma rate of 10.5 replaces the general 21 for FP but not for FC.
    const Caso casos[] = {
        {"FC", "ZC004", ColArticulo::TasaIva, "21"},     // stored 0: the general rate
        {"FP", "ZC004", ColArticulo::TasaIva, "10.5"},   // "PROFORMA 10.5"
        {"FC", "ZC005", ColArticulo::EsExento, "1"},     // customer condition 3, "EXENTO LEY"
        {"FC", "ZC003", ColArticulo::EsExento, "0"},
    };
    for (const Caso &c : casos) {
        // A fresh load for each case, since the destination decides the result.
        auto g = carga(QStringLiteral("NP"), id("00000005", 'X'), {.destino = QString::fromLatin1(c.destino)});
        const int f = filaDe(g->articulos, QString::fromLatin1(c.articulo));
        ASSERT_GT(f, 0) << c.articulo;
        // Only the rate is a number to be formatted; the exempt marker is a plain "0" or "1".
        const QString esperado = c.columna == ColArticulo::TasaIva ? nCargaLineasDemo(c.texto) : QString::fromLatin1(c.texto);
        // Both sides go through ConvierteMoneda, so they are compared as amounts and not letter by
        // letter; the message still shows the raw cell.
        EXPECT_EQ(DLL_Utilidades::ConvierteMoneda(g->articulos.TextMatrix(f, c.columna)),
                  DLL_Utilidades::ConvierteMoneda(esperado))
            << c.destino << " " << c.articulo << " " << g->articulos.TextMatrix(f, c.columna).toStdString();
    }
}

TEST_F(DemoCarga, LosImportesConvertidosPorLaCotizacion)
{
    auto g = carga(QStringLiteral("NP"), id("00000003", 'X'), {.destino = QStringLiteral("NP"), .convertir = true});
    const int f = filaDe(g->articulos, QStringLiteral("A00001"));
    ASSERT_GT(f, 0);
    EXPECT_EQ(g->articulos.TextMatrix(f, ColArticulo::Costo), nCargaLineasDemo("1049.74"));
    // Agrees with the total of 21 at a 21% rate: 21 / 1.21 = 17.35537, kept to four decimals as
    // 17.3554.
    EXPECT_EQ(g->articulos.TextMatrix(f, ColArticulo::PrecioSinIva), nCargaLineasDemo("17.3554"));
    // Letter A, no final prices: no price with VAT, the total converted.
    EXPECT_TRUE(g->articulos.TextMatrix(f, ColArticulo::PrecioConIva).isEmpty());
    EXPECT_EQ(g->articulos.TextMatrix(f, ColArticulo::Total), nCargaLineasDemo("21"));
    EXPECT_EQ(g->articulos.TextMatrix(f, ColArticulo::Importe), nCargaLineasDemo("21"));
}

TEST_F(DemoCarga, UnaCompraPerecederaTomaElLoteDeSuStock)
{
    // A purchase load needs the purchases flag and the supplier's account besides the destination
    // type.
    auto g = carga(QStringLiteral("FCC"), id("00000001", 'A'), {.compras = true, .proveedor = QStringLiteral("211010001")});
    const int f = filaDe(g->articulos, QStringLiteral("ZC003"));
    ASSERT_GT(f, 0);
    // TotalFinal is the sum of the two partial totals, 360 without internal taxes plus 0 of them.
    // Costo (45) and PrecioListaCompra (50) are separate figures and must not be swapped.
    const QList<QPair<int, QString>> esperado = {
        {ColArticulo::NroLote, QStringLiteral("L-2025-07")},
        {ColArticulo::PrecioListaCompra, nCargaLineasDemo("50")},
        {ColArticulo::TotalFinal, nCargaLineasDemo("360")},
        {ColArticulo::CodigoProveedorCompra, QStringLiteral("PRV-ZC3")},
        {ColArticulo::TotImpInt, nCargaLineasDemo("0")},
        {ColArticulo::TotSinImpInt, nCargaLineasDemo("360")},
        {ColArticulo::Costo, nCargaLineasDemo("45")},
    };
    for (const auto &[c, t] : esperado) EXPECT_EQ(g->articulos.TextMatrix(f, c), t) << "columna " << c;
    // Purchases write neither the price list nor the loan flag.
    EXPECT_TRUE(g->articulos.TextMatrix(f, ColArticulo::Lista).isEmpty());
    // Empty is not the same as "0" here: the sales load in the first test does write "0" in this
    // column.
    EXPECT_TRUE(g->articulos.TextMatrix(f, ColArticulo::EnComodato).isEmpty());
}

TEST_F(DemoCarga, LasPiezasRepetidasDeMaderaSeFusionan)
{
    // Both settings must be in place before the load, because the merge happens while the lines
    // are loaded.
    fija(QStringLiteral("MADERERA"), QStringLiteral("SI"));
    fija(QStringLiteral("MAD_TIRAS"), QStringLiteral("   5"));
    auto g = carga(QStringLiteral("NP"), id("00000004", 'X'), {.destino = QStringLiteral("FC")});
    const GrillaMemoria &a = g->articulos;
    // Row 0 is not an article line, so 3 rows mean row 0, the merged piece in row 1 and the empty
    // row 2.
    ASSERT_EQ(a.Rows(), 3);   // one merged line and the empty row
    EXPECT_EQ(a.TextMatrix(1, ColArticulo::Cantidad), nCargaLineasDemo("5"));
    // After the merge Importe holds the same 16 as the unit price, while the whole line is in
    // Total.
    EXPECT_EQ(a.TextMatrix(1, ColArticulo::Importe), nCargaLineasDemo("16"));
    EXPECT_EQ(a.TextMatrix(1, ColArticulo::PrecioSinIva), nCargaLineasDemo("16"));
    EXPECT_EQ(a.TextMatrix(1, ColArticulo::Largo), nCargaLineasDemo("2.1"));
    EXPECT_EQ(a.TextMatrix(1, ColArticulo::LargoAnterior), nCargaLineasDemo("2.1"));
    // The merged quantity times the price: 5 x 16 = 80.
    EXPECT_EQ(a.TextMatrix(1, ColArticulo::Total), nCargaLineasDemo("80"));
    EXPECT_EQ(a.TextMatrix(1, ColArticulo::TotalFinal), nCargaLineasDemo("80"));
    EXPECT_EQ(a.TextMatrix(1, ColArticulo::PideMedidas), QStringLiteral("1"));
    // No remainder of the absorbed piece may stay behind in the row after the merged one.
    EXPECT_TRUE(a.TextMatrix(2, ColArticulo::Codigo).isEmpty());

    // Quantities that add to 0 stay apart.
    ASSERT_TRUE(ctx.gBase().EjecutaSQL(QStringLiteral("UPDATE V_MV_CPTEINSUMOS SET CANTIDAD = 0 WHERE IDCOMPROBANTE = ?"),
                                       {id("00000004", 'X')}));
    // The timber settings are still on, so the zero quantities are what keeps the pieces apart.
    auto cero = carga(QStringLiteral("NP"), id("00000004", 'X'), {.destino = QStringLiteral("NP")});
    // Row 0, two separate pieces and the empty row: one more than after the merge.
    EXPECT_EQ(cero->articulos.Rows(), 4);
}

TEST_F(DemoCarga, SinMaderaNiMedidasLasPiezasNoSeFusionan)
{
    // Same voucher and destination as in the merge test, but without the timber setting, so the
    // two pieces stay on their own rows.
    auto g = carga(QStringLiteral("NP"), id("00000004", 'X'), {.destino = QStringLiteral("FC")});
    EXPECT_EQ(g->articulos.Rows(), 4);
    EXPECT_TRUE(g->articulos.TextMatrix(1, ColArticulo::UnidadPrecio).isEmpty());

    // Timber on, an article that asks for no measures: its measures painted white.
    fija(QStringLiteral("MADERERA"), QStringLiteral("SI"));
    // Loaded again because the setting changed after the first grid was filled.
    auto m = carga(QStringLiteral("NP"), id("00000002", 'X'), {.destino = QStringLiteral("NP")});
    EXPECT_EQ(m->articulos.TextMatrix(1, ColArticulo::PideMedidas), QStringLiteral("0"));
    // The check is on the text colour of the three measure cells, not on their contents.
    for (int c : {ColArticulo::Espesor, ColArticulo::Ancho, ColArticulo::Largo})
        EXPECT_EQ(m->articulos.ColorTexto(1, c), ColorGrilla::Blanco) << c;
}
