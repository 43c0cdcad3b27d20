// The stock module on a copy of the demo database: stock-voucher ids,
// automatic lots, the lots with stock and the inputs of its articles, its
// unit equivalences and balances.

#include "demo_stock_prueba.h"

#include "vouchers/entry/modulo_stock.h"
#include "vouchers/numbering/trampa.h"

#include "platform/utilidades.h"

void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString lote25(const QString &lote) { return DLL_Utilidades::FormateaCodigo(lote, 25); }

} // namespace

TEST_F(DemoStock, IdDeUnComprobanteDeStock)
{
    // The block proposes 5, which stock already holds; the highest is 7.
    EXPECT_EQ(AsignarNumeroComprobante(QStringLiteral("PE"), QStringLiteral("0001"), QStringLiteral("X")),
              QStringLiteral("000100000008X"));
    // The same inside a write transaction.
    ASSERT_TRUE(base().BeginTransEscritura());
    EXPECT_EQ(AsignarNumeroComprobante(QStringLiteral("PE"), QStringLiteral("0001"), QStringLiteral("X"), true),
              QStringLiteral("000100000008X"));
    ASSERT_TRUE(base().conexion().RollbackTrans());

    // Whatever gaps lie below the highest.
    ejecuta(QStringLiteral("UPDATE V_PRASKO SET IDCOMPROBANTE = '000100000123X' WHERE TC = 'PE' AND "
                           "IDCOMPROBANTE = '000100000007X'"));
    EXPECT_EQ(AsignarNumeroComprobante(QStringLiteral("PE"), QStringLiteral("0001"), QStringLiteral("X")),
              QStringLiteral("000100000124X"));

    // A proposed id that stock does not hold stands, even below the highest.
    ejecuta(QStringLiteral("DELETE FROM V_PRASKO WHERE TC = 'PE' AND IDCOMPROBANTE = '000100000005X'"));
    EXPECT_EQ(AsignarNumeroComprobante(QStringLiteral("PE"), QStringLiteral("0001"), QStringLiteral("X")),
              QStringLiteral("000100000005X"));
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(DemoStock, SinNumerosNiTalonarioNoHayId)
{
    // The highest id holds 99999999: no number is left.
    ejecuta(QStringLiteral("UPDATE V_PRASKO SET IDCOMPROBANTE = '000199999999X' WHERE TC = 'PE' AND "
                           "IDCOMPROBANTE = '000100000007X'"));
    EXPECT_TRUE(AsignarNumeroComprobante(QStringLiteral("PE"), QStringLiteral("0001"), QStringLiteral("X")).isEmpty());
    EXPECT_EQ(mensajes(), QStringList{MensajeSinNumerosStock(QStringLiteral("PE"), QStringLiteral("0001"),
                                                             QStringLiteral("X"))});

    // A type without a numbering block.
    EXPECT_TRUE(AsignarNumeroComprobante(QStringLiteral("ZZ"), QStringLiteral("0001"), QStringLiteral("X")).isEmpty());
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Debe configurar la numeracioN de Comprobantes")});
}

TEST_F(DemoStock, LoteAutomatico)
{
    const ClsCmnCptes cmn;
    // The series' greatest lot is 100000041 (blank-led); the full-width lot
    // of 25 nines does not count.
    EXPECT_EQ(cmn.ObtieneLoteAutomatico(), QStringLiteral("100000042"));
    ASSERT_TRUE(base().BeginTransEscritura());
    EXPECT_EQ(cmn.ObtieneLoteAutomatico(true), QStringLiteral("100000042"));
    ASSERT_TRUE(base().conexion().RollbackTrans());

    // Lots that hold letters take part: "L0000246" is now the greatest and
    // converts to 0.
    ejecuta(QStringLiteral("DELETE FROM V_PRASKO WHERE IDARTICULO = 'A00011' AND TC = 'SI'"));
    EXPECT_EQ(cmn.ObtieneLoteAutomatico(), QStringLiteral("1"));

    // Only digits: the greatest in number order (text order at width 25).
    ejecuta(QStringLiteral("UPDATE V_PRASKO SET NroLote = NULL WHERE SUBSTRING(NroLote, 1, 1) = ' '"));
    EXPECT_EQ(cmn.ObtieneLoteAutomatico(), QStringLiteral("1"));
    for (const char *l : {"9", "41", "7"})
        ejecuta(QStringLiteral("INSERT INTO V_PRASKO (TC, IDCOMPROBANTE, IDARTICULO, NroLote, CANTIDAD) VALUES"
                               " ('SI', '000100000002X', 'A00011', ?, 1)"),
                {lote25(QString::fromLatin1(l))});
    EXPECT_EQ(cmn.ObtieneLoteAutomatico(), QStringLiteral("42"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_PRASKO WHERE NroLote = '9999999999999999999999999'")).toInt(),
              1);

    // A lot too great for a number does not give one already used.
    ejecuta(QStringLiteral("INSERT INTO V_PRASKO (TC, IDCOMPROBANTE, IDARTICULO, NroLote, CANTIDAD) VALUES"
                           " ('SI', '000100000002X', 'A00011', ?, 1)"),
            {lote25(QString(24, u'9'))});
    try {
        cmn.ObtieneLoteAutomatico();
        ADD_FAILURE() << "sin error";
    } catch (const ErrorEjecucion &e) {
        EXPECT_EQ(e.Numero, 6);
    }
}

TEST_F(DemoStock, LotesConStockDeUnComponente)
{
    QVector<LoteDisponible> lotes;
    ASSERT_TRUE(ArticuloTieneLotes(QStringLiteral("A00005"), QStringLiteral("'   1'"), lotes, 7));
    ASSERT_EQ(lotes.size(), 2);
    EXPECT_EQ(lotes[0].NroLote, lote25(QStringLiteral("LC-0001")));
    EXPECT_EQ(lotes[0].Cantidad, 5);
    EXPECT_EQ(lotes[1].NroLote, lote25(QStringLiteral("LC-0002")));
    EXPECT_EQ(lotes[1].Cantidad, 2);

    // More than the lots hold: the rest without a lot.
    ASSERT_TRUE(ArticuloTieneLotes(QStringLiteral("A00005"), QStringLiteral("1"), lotes, 20));
    ASSERT_EQ(lotes.size(), 5);
    EXPECT_TRUE(lotes[3].vacio());
    EXPECT_EQ(lotes[4].NroLote.trimmed(), QString());
    EXPECT_EQ(lotes[4].Cantidad, 2);

    // No lot of it in warehouse 2.
    EXPECT_FALSE(ArticuloTieneLotes(QStringLiteral("A00005"), QStringLiteral("'   2'"), lotes, 3));
    EXPECT_TRUE(cajas.llamadas.isEmpty());
}

TEST_F(DemoStock, InsumosDeLosArticulos)
{
    QVector<LoteDisponible> insumos;
    ASSERT_TRUE(IdArticuloTieneInsumos(QStringLiteral("A00004"), insumos));
    ASSERT_EQ(insumos.size(), 3);
    EXPECT_EQ(insumos[0].NroLote.trimmed(), QStringLiteral("A00005"));
    EXPECT_EQ(insumos[0].IdUnidad, QStringLiteral("   1"));
    EXPECT_EQ(insumos[0].Cantidad, 2);
    EXPECT_EQ(insumos[1].NroLote.trimmed(), QStringLiteral("*Embalaje y etiquetado"));
    EXPECT_TRUE(insumos[2].vacio());

    // By percentages.
    ASSERT_TRUE(IdArticuloTieneInsumos(QStringLiteral("A00021"), insumos));
    ASSERT_EQ(insumos.size(), 3);
    EXPECT_EQ(insumos[0].Cantidad + insumos[1].Cantidad, 100);

    EXPECT_FALSE(IdArticuloTieneInsumos(QStringLiteral("A00001"), insumos));
}

TEST_F(DemoStock, EquivalenciasYSaldosDeLaDemo)
{
    struct Caso {
        const char *articulo, *a, *b;
        ClaseEquivalencia clase;
        double revertida;
    };
    const Caso casos[] = {
        {"A00001", "1", "4", ClaseEquivalencia::Directa, 12 * 5},        // boxes of 12
        {"A00001", "1", "2", ClaseEquivalencia::Directa, 2 * 5},         // kilograms
        {"A00002", "1", "7", ClaseEquivalencia::Inversa, 5 / 444.444444},
        {"A00006", "3", "2", ClaseEquivalencia::PorUnidadArticulo, 2.0},  // 5 x 0.6 x 0.666667
        {"A00003", "1", "3", ClaseEquivalencia::Ninguna, 0},              // coefficient 0
    };
    for (const Caso &c : casos) {
        QString operador, a = QString::fromLatin1(c.a);
        double coeficiente = 0;
        bool sinUnidad = false;
        ClaseEquivalencia clase{};
        IdArticuloTieneEquivalencias(c.articulo, c.b, operador, a, coeficiente, sinUnidad, &clase);
        EXPECT_EQ(clase, c.clase) << c.articulo << " " << c.b;
        QString a2 = QString::fromLatin1(c.a);
        EXPECT_NEAR(RevertirCantidadEquivalencia(c.articulo, a2, 5, c.b), c.revertida, 0.0001)
            << c.articulo << " " << c.b;
    }

    // Water in two warehouses, in units and in boxes.
    double enUno = 0, enDos = 0, todos = 0, cajasUno = 0;
    ControlStock(QStringLiteral("1"), QStringLiteral("A00001"), QStringLiteral("1"), enUno);
    ControlStock(QStringLiteral("2"), QStringLiteral("A00001"), QStringLiteral("1"), enDos);
    ControlStock(QString(), QStringLiteral("A00001"), QStringLiteral("1"), todos);
    ControlStock(QStringLiteral("1"), QStringLiteral("A00001"), QStringLiteral("4"), cajasUno);
    EXPECT_GE(enUno, 120);
    EXPECT_GE(enDos, 48);
    EXPECT_GE(todos, enUno + enDos);
    EXPECT_EQ(cajasUno, 5);
    EXPECT_TRUE(cajas.llamadas.isEmpty());
}
