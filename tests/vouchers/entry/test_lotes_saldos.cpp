// Stock balances by warehouse, lot, serial and position on the demo data.

#include "demo_stock_prueba.h"

#include "vouchers/entry/lots/saldos_lotes.h"

void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using SaldosLotes = DemoStock;

// The word that leaves a criterion out of the search; the next test shows that its case does not
// matter.
const QString I = QStringLiteral("Ignorar");

TEST_F(SaldosLotes, SaldoPorUnidadConDepositoYUnidadPorDefecto)
{
    // Warehouse and unit go in as variables because the call writes them: asked to ignore them, it
    // fills in the defaults, padded to four characters. The 17 is the stock of warehouse 1 alone.
    QString deposito = QStringLiteral("IGNORAR"), unidad = I;
    EXPECT_DOUBLE_EQ(ObtieneStock(QStringLiteral("LS-LOTE"), deposito, QStringLiteral("ignorar"), I, {}, unidad), 17);
    EXPECT_EQ(deposito, QStringLiteral("   1"));
    EXPECT_EQ(unidad, QStringLiteral("   1"));
}

TEST_F(SaldosLotes, SaldoPorLoteSerieYPosicion)
{
    // An empty text and "Ignorar" both leave a criterion out. Without a warehouse the balance adds
    // them all: 17 in the first and 7 in the second make 24.
    struct Caso {
        const char *articulo, *deposito, *lote, *serie, *posicion;
        double saldo;
    } casos[] = {
        {"LS-LOTE", "1", "L1", "Ignorar", "", 10},
        {"LS-LOTE", "1", "L0", "", "", 0},
        {"LS-LOTE", "Ignorar", "Ignorar", "", "", 24},   // the branch of the lots, every warehouse
        {"LS-LOTE", "", "", "", "", 24},
        {"LS-LOTE", "2", "", "", "", 7},
        {"LS-SERIE", "1", "", "S002", "", 1},
        {"LS-SERIE", "", "", "", "", 4},
        {"LS-LOTSER", "1", "LM1", "", "", 2},
        {"LS-POSIC", "1", "", "", "P-1", 500},
        {"LS-POSIC", "1", "LP2", "", "", 1000},
    };
    for (const Caso &c : casos) {
        // Declared anew on each turn, since ObtieneStock can write the warehouse and one case must
        // not pass its result on to the next.
        QString deposito = QString::fromLatin1(c.deposito), unidad;
        EXPECT_DOUBLE_EQ(ObtieneStock(QString::fromLatin1(c.articulo), deposito, QString::fromLatin1(c.lote),
                                      QString::fromLatin1(c.serie), QString::fromLatin1(c.posicion), unidad),
                         c.saldo)
            << c.articulo << " " << c.deposito << " " << c.lote << " " << c.serie << " " << c.posicion;
    }
    // A lot without stock, such as L0, gives 0 quietly; it is not treated as an error.
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(SaldosLotes, ArticuloDeLotesNoCuentaFilasConSerie)
{
    // Adds 50 to lot L1, but with a serial number. LS-LOTE is kept by lot only, so the row is
    // passed over and the balance stays 10, not 60.
    ejecuta(QStringLiteral("INSERT INTO V_PRASKO (TC, IDDEPOSITO, IDARTICULO, NroLote, NroSerie, CANTIDAD) VALUES "
                           "('SI', '   1', 'LS-LOTE', 'L1', 'X1', 50)"));
    QString deposito = QStringLiteral("1"), unidad;
    EXPECT_DOUBLE_EQ(ObtieneStock(QStringLiteral("LS-LOTE"), deposito, QStringLiteral("L1"), {}, {}, unidad), 10);
}

TEST_F(SaldosLotes, ArticuloInexistenteAvisaYDaCero)
{
    // The default answer for message boxes is set beforehand, since the unknown article raises one
    // while the balance is being read.
    cajas.porDefecto = Respuesta::Abortar;
    QString deposito = QStringLiteral("1"), unidad;
    EXPECT_DOUBLE_EQ(ObtieneStock(QStringLiteral("NO-EXISTE"), deposito, QStringLiteral("L1"), {}, {}, unidad), 0);
    // ASSERT and not EXPECT: without a recorded box, reading the first one below would be out of
    // range.
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(cajas.llamadas[0].titulo.contains(QStringLiteral("ObtieneStock")));
}

TEST_F(SaldosLotes, SaldoDeUnLoteYSinLote)
{
    EXPECT_DOUBLE_EQ(ObtieneStockLOTE(QStringLiteral("LS-LOTE"), QStringLiteral("1"), QStringLiteral("L2")), 5);
    // An empty lot here means the stock that has no lot, 2 of the 17, whereas ObtieneStock takes
    // it as every lot. Warehouse 2 holds 7, all of it in lots, so it gives 0.
    EXPECT_DOUBLE_EQ(ObtieneStockLOTE(QStringLiteral("LS-LOTE"), QStringLiteral("1"), {}), 2);
    EXPECT_DOUBLE_EQ(ObtieneStockLOTE(QStringLiteral("LS-LOTE"), QStringLiteral("2"), {}), 0);
}

TEST_F(SaldosLotes, SaldoEnUnidadEquivalente)
{
    // Starting at -1 shows that both results are written, even when the value is 0. Without an
    // equivalent unit only the base balance is worked out: 1850, the kilograms in warehouse 1.
    double base = -1, equiv = -1;
    ObtieneStockxEquiv(QStringLiteral("1"), QStringLiteral("LS-POSIC"), QStringLiteral("2"), {}, base, equiv);
    EXPECT_DOUBLE_EQ(base, 1850);
    EXPECT_DOUBLE_EQ(equiv, 0);
    ObtieneStockxEquiv(QStringLiteral("1"), QStringLiteral("LS-POSIC"), QStringLiteral("2"), QStringLiteral("4"), base,
                       equiv);
    // Reverted through the row (KG, bag, 50): the coefficient times the balance.
    EXPECT_DOUBLE_EQ(base, 1850);
    EXPECT_DOUBLE_EQ(equiv, 92500);
}

} // namespace
