// The stock module on a small database of its own: equivalences between an
// article's units and the two conversions, the stock balance per unit, the
// reference-unit columns of a line, the split of a quantity over the lots
// with stock and the inputs of an article.

#include "core/contexto_prueba.h"
#include "core/formato.h"
#include "core/mas_usadas.h"
#include "platform/utilidades.h"
#include "vouchers/entry/columnas_lineas.h"
#include "vouchers/entry/modulo_stock.h"

#include <gtest/gtest.h>

// Checks the stock routines against a handful of rows whose results can be worked out by hand. The
// fixture builds its tables from one script and sets the shared reference units; most tests then
// walk a table of cases, call the routine and compare both the return value and the arguments it
// writes back. Output variables start with values that no right answer would leave, which tells
// "written" from "left alone". Message boxes are recorded rather than shown: an empty record means
// that no failure was reported, and dropping a table provokes one on purpose or proves that a call
// reads nothing.
void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Codes are stored padded to four characters, units on the right ('UN  ') and warehouses on the
// left ('   1'), while many cases pass them bare, so the lookups must bridge the two forms. In
// warehouse 1 the lots A, B and C of L1 hold 5 + 3 + 10 = 18; D with 0, E with -2 and the row
// without a lot are there to be left out. Changing a figure here changes the expected values of
// several tests.
const QString kEsquema = QStringLiteral(
    "CREATE TABLE S_TA_EQUIV (IdArticulo VARCHAR(25) COLLATE SERVIDOR, IDUNIDAD VARCHAR(4) COLLATE SERVIDOR,"
    " IDUNIDAD_EQUIV VARCHAR(4) COLLATE SERVIDOR, Coeficiente DECIMAL(18,6));"
    "CREATE TABLE V_DESKORA (IDARTICULO VARCHAR(25) COLLATE SERVIDOR, IDUNIDAD VARCHAR(4) COLLATE SERVIDOR);"
    "CREATE TABLE STK_SALDOS_UNIDADES (IDARTICULO VARCHAR(25) COLLATE SERVIDOR, EQUIVALENCIA VARCHAR(4) COLLATE SERVIDOR,"
    " IDDEPOSITO VARCHAR(4) COLLATE SERVIDOR, STOCK DECIMAL(18,6));"
    "CREATE TABLE STK_STOCK_UDKG (IDARTICULO VARCHAR(25) COLLATE SERVIDOR, IDDEPOSITO VARCHAR(4) COLLATE SERVIDOR,"
    " CantidadUd DECIMAL(18,6));"
    "CREATE TABLE STK_SERIES_Y_LOTES (IdArticulo VARCHAR(25) COLLATE SERVIDOR, IDDEPOSITO VARCHAR(4) COLLATE SERVIDOR,"
    " NroLote VARCHAR(25) COLLATE SERVIDOR, NroSerie VARCHAR(25) COLLATE SERVIDOR, CANTIDAD DECIMAL(18,6));"
    "CREATE TABLE V_MA_INSUMOS (IDARTICULO VARCHAR(25) COLLATE SERVIDOR, IdArticuloInsumo VARCHAR(25) COLLATE SERVIDOR,"
    " IdUnidadInsumo VARCHAR(4) COLLATE SERVIDOR, Cantidad DECIMAL(18,6));"
    // DIR: the row (UN, CJ); REV: the rows (CJ, UN) and (PQ, UN); KGB, whose
    // own unit is CJ: (UN, CJ) and (KG, CJ), and (LT, CJ) for a unit that is
    // not the kilogram; CERO: a coefficient of 0; LIN: the reference units.
    "INSERT INTO V_DESKORA VALUES ('DIR', 'UN  '), ('REV', 'UN  '), ('KGB', 'CJ  '), ('CERO', 'UN  '),"
    " ('LIN', 'UN  '), ('SINUD', '    ');"
    "INSERT INTO S_TA_EQUIV VALUES ('DIR', 'UN  ', 'CJ  ', 12), ('REV', 'CJ  ', 'UN  ', 12), ('REV', 'PQ  ', 'UN  ', 3),"
    " ('KGB', 'UN  ', 'CJ  ', 6), ('KGB', 'KG  ', 'CJ  ', 2), ('KGB', 'LT  ', 'CJ  ', 2), ('CERO', 'UN  ', 'CJ  ', 0),"
    " ('CERO', 'CJ  ', 'UN  ', 0), ('LIN', 'UN  ', 'BL  ', 0.25), ('LIN', 'UN  ', 'M3  ', 0.002),"
    " ('LIN', 'UN  ', 'KG  ', 1.5);"
    "INSERT INTO STK_SALDOS_UNIDADES VALUES ('DIR', 'UN  ', '   1', 10), ('DIR', 'UN  ', '   2', 5.5),"
    " ('DIR', 'CJ  ', '   1', 3);"
    "INSERT INTO STK_STOCK_UDKG VALUES ('DIR', '   1', 42), ('DIR', '    ', 7);"
    "INSERT INTO STK_SERIES_Y_LOTES VALUES ('L1', '   1', 'A', NULL, 5), ('L1', '   1', 'B', NULL, 3),"
    " ('L1', '   1', 'C', NULL, 10), ('L1', '   1', 'D', NULL, 0), ('L1', '   1', 'E', NULL, -2),"
    " ('L1', '   1', NULL, NULL, 4), ('L1', '   2', 'Z', NULL, 7),"
    " ('L2', '   1', '0.1', NULL, 0.1), ('L2', '   1', '0.2', NULL, 0.2),"
    " ('L3', '   1', 'LOTE-DE-MAS-DE-VEINTICINCO-LETRAS', NULL, 2);"
    "INSERT INTO V_MA_INSUMOS VALUES ('P1', 'C1', 'UN  ', 2), ('P1', 'C2', 'KG  ', 0.5), ('P1', 'C3', 'LT  ', 1),"
    " ('MEZCLA', 'C1', 'UN  ', 60), ('MEZCLA', 'C2', 'UN  ', 40)");

// Each test gets a new fixture and with it newly built tables, so a test may drop a table without
// harming the next one.
class Stock : public ::testing::Test {
protected:
    void SetUp() override
    {
        ValoresMasUsados &m = MasUsadas();
        m.gUnidadKG = QStringLiteral("KG");
        m.gUnidadM3 = QStringLiteral("M3");
        m.gUnidadBL = QStringLiteral("BL");
        // SaldoPorUnidad leaves this switch on, so it is put back before every test; with it on,
        // ControlStock would read STK_STOCK_UDKG instead of the balances per unit.
        m.gUsaStkStockUdkg = false;
    }
    // The assertion ends only this helper: a failed statement is recorded as a failure, but the
    // calling test goes on.
    void ejecuta(const QString &sql) { ASSERT_TRUE(p.db.base().EjecutaSQL(sql)) << sql.toStdString(); }
    // Built before SetUp runs, so the tables already exist when a test begins.
    ContextoPrueba p{kEsquema};
};

} // namespace

TEST_F(Stock, EquivalenciasEntreUnidades)
{
    // The coefficient is that of the pair (a, b), and the operator is the one that turns a
    // quantity in a into one in b. A row (UN, CJ) of 12 gives "/", a row (CJ, UN) of 12 gives "*".
    // KGB has neither for UN and KG, so the two rows that lead to its own unit CJ are multiplied:
    // 2 x 6 = 12.
    struct Caso {
        const char *articulo, *b, *a;
        bool hallada;
        const char *operador;
        double coeficiente;
        ClaseEquivalencia clase;
    };
    const Caso casos[] = {
        {"DIR", "CJ", "UN", true, "/", 12, ClaseEquivalencia::Directa},
        {"DIR", "cj", " un ", true, "/", 12, ClaseEquivalencia::Directa},   // case and blanks do not count
        {"REV", "CJ", "UN", true, "*", 12, ClaseEquivalencia::Inversa},
        {"KGB", "KG", "UN", true, "/", 12, ClaseEquivalencia::PorUnidadArticulo},   // 2 x 6
        {"KGB", "LT", "UN", false, "", 0, ClaseEquivalencia::Ninguna},   // only for kilograms
        {"CERO", "CJ", "UN", false, "", 0, ClaseEquivalencia::Ninguna},  // a coefficient of 0 is none
        {"DIR", "XX", "UN", false, "", 0, ClaseEquivalencia::Ninguna},
    };
    for (const Caso &c : casos) {
        // These starting values are all wrong on purpose: the operator must stay "?" when nothing
        // is found, while the coefficient must go from -1 to 0 and the flag from true to false
        // even then.
        QString operador = QStringLiteral("?"), a = QString::fromLatin1(c.a);
        double coeficiente = -1;
        bool sinUnidad = true;
        ClaseEquivalencia clase{};
        // Unit b goes before unit a in the call. Unit a is passed as a variable because the
        // routine may fill it in.
        EXPECT_EQ(IdArticuloTieneEquivalencias(c.articulo, c.b, operador, a, coeficiente, sinUnidad, &clase), c.hallada)
            << c.articulo << " " << c.b;
        EXPECT_FALSE(sinUnidad);
        EXPECT_EQ(clase, c.clase) << c.articulo << " " << c.b;
        EXPECT_EQ(operador, c.hallada ? QString::fromLatin1(c.operador) : QStringLiteral("?")) << c.articulo;
        EXPECT_DOUBLE_EQ(coeficiente, c.coeficiente) << c.articulo;
    }
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());
}

TEST_F(Stock, LaUnidadDelArticulo)
{
    // An empty unit A becomes the article's own unit.
    QString operador, a;
    double coeficiente = 0;
    bool sinUnidad = true;
    EXPECT_TRUE(IdArticuloTieneEquivalencias(QStringLiteral("DIR"), QStringLiteral("CJ"), operador, a, coeficiente,
                                             sinUnidad));
    // The unit comes back without the padding it is stored with: 'UN  ' is read as "UN".
    EXPECT_EQ(a, QStringLiteral("UN"));
    EXPECT_EQ(ObtenerUnidadArticulo(QStringLiteral("KGB")), QStringLiteral("CJ"));

    // A blank unit, and an article V_DESKORA does not hold: no unit.
    for (const char *articulo : {"SINUD", "NOEXISTE"}) {
        // The unit is declared inside the loop so that each article starts with an empty one; a
        // unit left by an earlier pass would be used as given and the article's own never looked
        // up.
        QString unidad, op = QStringLiteral("?");
        EXPECT_FALSE(IdArticuloTieneEquivalencias(QString::fromLatin1(articulo), QStringLiteral("CJ"), op, unidad,
                                                  coeficiente, sinUnidad))
            << articulo;
        EXPECT_TRUE(sinUnidad) << articulo;
        EXPECT_EQ(op, QStringLiteral("?"));
        EXPECT_TRUE(unidad.isEmpty());
    }
    EXPECT_TRUE(ObtenerUnidadArticulo(QStringLiteral("NOEXISTE")).isEmpty());
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());
}

TEST_F(Stock, ConvertirYRevertir)
{
    // Converting applies the operator found for the pair and reverting applies its opposite. For
    // DIR, 24 UN convert to 24 / 12 = 2 and revert to 24 x 12 = 288; for REV it is the other way
    // round, 2 x 12 = 24 and 2 / 12 = 0.1667. Where no equivalence exists the two differ:
    // converting returns the quantity as it came, reverting returns 0.
    struct Caso {
        const char *articulo, *a;
        double cantidad;
        const char *b;
        double convertida, revertida;
    };
    const Caso casos[] = {
        {"DIR", "UN", 24, "CJ", 2, 288},
        {"REV", "UN", 2, "CJ", 24, 2.0 / 12},
        {"REV", "UN", 24, "CJ", 288, 2},
        {"REV", "UN", 10, "PQ", 30, 3.3333},          // 10 / 3 to four decimals
        {"KGB", "UN", 24, "KG", 2, 288},
        {"DIR", "UN", 7, "un", 7, 7},                 // the same unit, in another case
        {"CERO", "UN", 7, "CJ", 7, 0},                // no equivalence: unchanged, and 0
        {"DIR", "UN", 7, "XX", 7, 0},
        {"DIR", "UN", 0, "CJ", 0, 0},
        {"DIR", "", 24, "CJ", 2, 288},                // the article's unit
    };
    for (const Caso &c : casos) {
        // Each call gets its own copy of the unit, so whatever the first does to its argument
        // cannot reach the second. This matters for the case with an empty unit, where both must
        // find the article's unit by themselves.
        QString a1 = QString::fromLatin1(c.a), a2 = a1;
        EXPECT_NEAR(ConvertirCantidadEquivalencia(c.articulo, a1, c.cantidad, c.b), c.convertida, 1e-9)
            << c.articulo << " " << c.a << " " << c.b << " " << c.cantidad;
        // The expected value passes through Currency because a reverted quantity has four
        // decimals: 2 / 12 must come out as 0.1667, and the raw double would miss the narrow
        // tolerance.
        EXPECT_NEAR(RevertirCantidadEquivalencia(c.articulo, a2, c.cantidad, c.b),
                    Currency::desdeDouble(c.revertida).aDouble(), 1e-9)
            << c.articulo << " " << c.a << " " << c.b << " " << c.cantidad;
    }
    // Without the table, a quantity of 0 and one unit twice still answer:
    // they read nothing.
    ejecuta(QStringLiteral("DROP TABLE S_TA_EQUIV"));
    QString a = QStringLiteral("UN");
    EXPECT_EQ(ConvertirCantidadEquivalencia(QStringLiteral("DIR"), a, 0, QStringLiteral("CJ")), 0);
    EXPECT_EQ(RevertirCantidadEquivalencia(QStringLiteral("DIR"), a, 0, QStringLiteral("CJ")), 0);
    EXPECT_EQ(RevertirCantidadEquivalencia(QStringLiteral("DIR"), a, 5, QStringLiteral("UN")), 5);
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());
}

TEST_F(Stock, UnFalloDeLaBusquedaSeAvisaConSuNombre)
{
    ejecuta(QStringLiteral("DROP TABLE S_TA_EQUIV"));
    // The answer has to be in place before the call, since the failed query raises its box while
    // the routine is still running.
    p.cajas.respuestas = {Respuesta::Abortar};
    QString operador, a = QStringLiteral("UN");
    double coeficiente = 0;
    bool sinUnidad = false;
    EXPECT_FALSE(IdArticuloTieneEquivalencias(QStringLiteral("DIR"), QStringLiteral("CJ"), operador, a, coeficiente,
                                              sinUnidad));
    ASSERT_EQ(p.cajas.llamadas.size(), 1);
    EXPECT_TRUE(p.cajas.llamadas[0].titulo.contains(QStringLiteral("IdArticuloTieneEquivalencias")));
}

TEST_F(Stock, SaldoPorUnidad)
{
    // The field antes is what the balance holds before the call. With -1, a result of 0 proves
    // that the routine wrote it when no row matched; with 99, an unchanged value proves that it
    // wrote nothing for a blank article. An empty warehouse adds up all of them in the balances
    // per unit, 10 + 5.5 = 15.5, but in the kilogram table it picks the row whose warehouse is
    // blank, 7 and not 42 + 7.
    struct Caso {
        const char *deposito, *articulo, *unidad;
        bool porKg;
        double antes, saldo;
    };
    const Caso casos[] = {
        {"1", "DIR", "UN", false, -1, 10},
        {"   2", "DIR", "un", false, -1, 5.5},
        {"1", "DIR", "CJ", false, -1, 3},
        {"3", "DIR", "UN", false, -1, 0},        // no row
        {"", "DIR", "UN", false, -1, 15.5},      // every warehouse
        {"1", "DIR", "XX", true, -1, 42},        // kilograms: the unit plays no part
        {"", "DIR", "UN", true, -1, 7},          // the blank warehouse
        {"1", "   ", "UN", false, 99, 99},       // no article: left as it was
    };
    for (const Caso &c : casos) {
        // Set for each case, because the switch decides which of the two tables is read.
        MasUsadas().gUsaStkStockUdkg = c.porKg;
        double saldo = c.antes;
        ControlStock(c.deposito, c.articulo, c.unidad, saldo);
        EXPECT_DOUBLE_EQ(saldo, c.saldo) << c.deposito << " " << c.articulo << " " << c.unidad << " " << c.porKg;
    }
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());

    // A failure is put to the operator under the routine's name; the balance stays.
    ejecuta(QStringLiteral("DROP TABLE STK_STOCK_UDKG"));
    // The dropped table is read only with the switch on, so without this line the call would
    // succeed and the failure would not be seen.
    MasUsadas().gUsaStkStockUdkg = true;
    double saldo = 8;
    ControlStock(QStringLiteral("1"), QStringLiteral("DIR"), QStringLiteral("UN"), saldo);
    EXPECT_EQ(saldo, 8);
    ASSERT_EQ(p.cajas.llamadas.size(), 1);
    EXPECT_TRUE(p.cajas.llamadas[0].titulo.contains(QStringLiteral("ControlStock")));
}

TEST_F(Stock, UnidadesDeReferenciaDeLaFila)
{
    // The expected figures are the quantity times the coefficient of LIN: 8 gives 8 x 0.002 =
    // 0.016, 8 x 0.25 = 2 and 8 x 1.5 = 12. An equivalence quantity takes the place of the product
    // only in the column of its own unit. When the line itself is in that unit its quantity wins,
    // so 5 KG with an equivalence of 9 gives 5, and the other two columns fall to 0 because LIN
    // has no row from KG.
    struct Caso {
        const char *unidad, *cantidad, *equiv, *cantEquiv, *pide;
        const char *m3, *bl, *kg;   // nullptr: left as it was ("previo")
    };
    const Caso casos[] = {
        // Reverted from the line's unit: 0.002, 0.25 and 1.5 per unit.
        {"UN", "8", "", "", "0", "0.016", "2", "12"},
        {"UN", "2,5", "", "", "0", "0.005", "0.625", "3.75"},
        // The equivalence unit is a reference unit: its quantity.
        {"UN", "8", "BL", "3", "0", "0.016", "3", "12"},
        {"UN", "8", "KG", "9", "0", "0.016", "2", "9"},
        {"UN", "8", "M3", "0.5", "0", "0.5", "2", "12"},
        // The line's own unit is the equivalence one: the line's quantity.
        {"KG", "5", "KG", "9", "0", "0", "0", "5"},
        {"M3", "4", "m3", "9", "0", "4", "0", "0"},
        // An article that asks for an equivalence keeps its BL column.
        {"UN", "8", "", "", "-1", "0.016", nullptr, "12"},
        {"UN", "8", "BL", "3", "-1", "0.016", nullptr, "12"},
    };
    for (const Caso &c : casos) {
        GrillaMemoria g(3, ColArticulo::Columnas);
        // The routine receives only the grid and works on its current row, so the row must be
        // chosen before the call. Row 1 stays empty to show that no other is written.
        g.setRow(2);
        g.setTextMatrix(2, ColArticulo::Codigo, QStringLiteral("LIN"));
        g.setTextMatrix(2, ColArticulo::Unidad, QString::fromLatin1(c.unidad));
        g.setTextMatrix(2, ColArticulo::Cantidad, QString::fromLatin1(c.cantidad));
        g.setTextMatrix(2, ColArticulo::UnidadEquiv, QString::fromLatin1(c.equiv));
        g.setTextMatrix(2, ColArticulo::CantidadEquiv, QString::fromLatin1(c.cantEquiv));
        g.setTextMatrix(2, ColArticulo::PideEquivalencia, QString::fromLatin1(c.pide));
        // The marker makes a column that was skipped look different from one that was written as
        // 0.
        for (int col : {ColArticulo::CantidadM3, ColArticulo::CantidadBl, ColArticulo::CantidadKg})
            g.setTextMatrix(2, col, QStringLiteral("previo"));
        RecalcularUnidadesFila(g);
        // Converted numbers are written as the workstation writes them;
        // copied cells as they stand.
        auto esperado = [&](const char *v, bool copiado) {
            // A null expectation means that the marker must still be there, which comes before the
            // question of copied or converted.
            if (!v) return QStringLiteral("previo");
            return copiado ? QString::fromLatin1(v) : NumeroATexto(TextoANumero(QString::fromLatin1(v)));
        };
        // The M3 and KG units are compared without regard to case because one case writes "m3"; a
        // copied cell must match the text exactly, not a number rewritten in the local format.
        const bool equivEsM3 = QString::fromLatin1(c.equiv).compare(u"M3", Qt::CaseInsensitive) == 0;
        const bool equivEsKg = QString::fromLatin1(c.equiv).compare(u"KG", Qt::CaseInsensitive) == 0;
        const bool equivEsBl = QString::fromLatin1(c.equiv) == u"BL";
        EXPECT_EQ(g.TextMatrix(2, ColArticulo::CantidadM3), esperado(c.m3, equivEsM3)) << c.unidad << c.equiv;
        EXPECT_EQ(g.TextMatrix(2, ColArticulo::CantidadBl), esperado(c.bl, equivEsBl)) << c.unidad << c.equiv;
        EXPECT_EQ(g.TextMatrix(2, ColArticulo::CantidadKg), esperado(c.kg, equivEsKg)) << c.unidad << c.equiv;
        // Other rows are not touched.
        EXPECT_TRUE(g.TextMatrix(1, ColArticulo::CantidadKg).isEmpty());
    }
}

TEST_F(Stock, RepartoEntreLosLotesConStock)
{
    struct Elemento {
        const char *lote;   // nullptr: an empty element; "": a blank lot
        double cantidad;
    };
    // Lots are used in order until the quantity is covered, the last one only in part: 7 is 5 from
    // A and 2 from B. When it is covered exactly and another lot follows, that lot is listed with
    // 0, as C is for 8. When the lots run out, an empty element closes them, and a blank lot takes
    // what is left: 25 - 18 = 7. With no lots at all, the blank lot appears twice with the whole
    // quantity, or once if that is 0.
    struct Caso {
        const char *articulo, *deposito;
        double cantidad;
        bool conLotes;
        std::vector<Elemento> lista;
    };
    const Caso casos[] = {
        {"L1", "'   1'", 7, true, {{"A", 5}, {"B", 2}}},
        {"L1", "'   1'", 8, true, {{"A", 5}, {"B", 3}, {"C", 0}}},
        {"L1", "1", 18, true, {{"A", 5}, {"B", 3}, {"C", 10}, {nullptr, 0}}},
        {"L1", "1", 25, true, {{"A", 5}, {"B", 3}, {"C", 10}, {nullptr, 0}, {"", 7}}},
        {"L1", "'   2'", 3, true, {{"Z", 3}}},
        {"L1", "'   3'", 4, false, {{"", 4}, {"", 4}}},
        {"L1", "'   3'", 0, false, {{"", 0}}},
        {"L9", "'   1'", 4, false, {{"", 4}, {"", 4}}},
        // 0.1 + 0.2 covers 0.3, whatever the doubles make of the sum.
        {"L2", "'   1'", 0.3, true, {{"0.1", 0.1}, {"0.2", 0.2}, {nullptr, 0}}},
        {"L3", "'   1'", 1, true, {{"LOTE-DE-MAS-DE-VEINTICINC", 1}}},   // cut to 25
    };
    for (const Caso &c : casos) {
        // The list starts with five elements to show that the call replaces its contents, even
        // where the answer has only one.
        QVector<LoteDisponible> lotes(5);
        EXPECT_EQ(ArticuloTieneLotes(c.articulo, c.deposito, lotes, c.cantidad), c.conLotes)
            << c.articulo << " " << c.cantidad;
        // This must stop the test on a mismatch, as the loop below reads the list by the expected
        // positions.
        ASSERT_EQ(lotes.size(), qsizetype(c.lista.size())) << c.articulo << " " << c.cantidad;
        for (size_t i = 0; i < c.lista.size(); ++i) {
            const LoteDisponible &l = lotes[qsizetype(i)];
            const Elemento &e = c.lista[i];
            if (!e.lote) {
                EXPECT_TRUE(l.vacio()) << c.articulo << " " << c.cantidad << " " << i;
                EXPECT_TRUE(DLL_Utilidades::QuitaNulos(l.NroLote).isEmpty());
                continue;
            }
            EXPECT_FALSE(l.vacio());
            // A blank lot is 25 blanks and does not count as empty, unlike the element checked
            // above. The comparison is made at full width, so the padding is part of the result.
            EXPECT_EQ(l.NroLote, QString::fromLatin1(e.lote).leftJustified(25, u' ', true))
                << c.articulo << " " << c.cantidad << " " << i;
            EXPECT_EQ(l.IdUnidad, QString(4, u' '));
            EXPECT_NEAR(l.Cantidad, e.cantidad, 1e-9) << c.articulo << " " << c.cantidad << " " << i;
        }
    }
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());

    // The grid's own warehouse, in any case: false at once, the list as it
    // was, nothing read.
    ejecuta(QStringLiteral("DROP TABLE STK_SERIES_Y_LOTES"));
    for (const char *marca : {"ELDELGRID", "eldelgrid"}) {
        QVector<LoteDisponible> lotes(2);
        // The mark in the first element shows that the list was neither cleared nor refilled.
        lotes[0].setNroLote(QStringLiteral("X"));
        EXPECT_FALSE(ArticuloTieneLotes(QStringLiteral("L1"), QString::fromLatin1(marca), lotes, 3));
        ASSERT_EQ(lotes.size(), 2);
        EXPECT_EQ(lotes[0].NroLote.trimmed(), QStringLiteral("X"));
    }
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());
}

TEST_F(Stock, InsumosDeUnArticulo)
{
    QVector<LoteDisponible> insumos;
    ASSERT_TRUE(IdArticuloTieneInsumos(QStringLiteral(" P1 "), insumos));
    // Three inputs and the empty element that closes the list; the blanks around the code play no
    // part in the search.
    ASSERT_EQ(insumos.size(), 4);
    const char *esperados[][2] = {{"C1", "UN"}, {"C2", "KG"}, {"C3", "LT"}};
    const double cantidades[] = {2, 0.5, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(insumos[i].NroLote, QString::fromLatin1(esperados[i][0]).leftJustified(25));
        EXPECT_EQ(insumos[i].IdUnidad, QString::fromLatin1(esperados[i][1]).leftJustified(4));
        EXPECT_DOUBLE_EQ(insumos[i].Cantidad, cantidades[i]);
    }
    EXPECT_TRUE(insumos[3].vacio());

    // Percentages are quantities like any other.
    ASSERT_TRUE(IdArticuloTieneInsumos(QStringLiteral("MEZCLA"), insumos));
    // The list still held four elements from P1, so two inputs plus the closing one also proves
    // that it was replaced. The quantities come back as stored, 60 + 40 = 100.
    ASSERT_EQ(insumos.size(), 3);
    EXPECT_DOUBLE_EQ(insumos[0].Cantidad + insumos[1].Cantidad, 100);

    // Only asking: one empty element.
    ASSERT_TRUE(IdArticuloTieneInsumos(QStringLiteral("P1"), insumos, true));
    ASSERT_EQ(insumos.size(), 1);
    EXPECT_TRUE(insumos[0].vacio());

    EXPECT_FALSE(IdArticuloTieneInsumos(QStringLiteral("NADA"), insumos));
    // A list of one empty element is also what a mere question returns for an article that has
    // inputs, so only the return value tells the two apart.
    ASSERT_EQ(insumos.size(), 1);
    EXPECT_TRUE(insumos[0].vacio());

    ejecuta(QStringLiteral("DROP TABLE V_MA_INSUMOS"));
    // Abortar answers the box that the missing table raises; the routine then ends with false and
    // does not ask a second time.
    p.cajas.respuestas = {Respuesta::Abortar};
    EXPECT_FALSE(IdArticuloTieneInsumos(QStringLiteral("P1"), insumos));
    ASSERT_EQ(p.cajas.llamadas.size(), 1);
    EXPECT_TRUE(p.cajas.llamadas[0].titulo.contains(QStringLiteral("IdArticuloTieneInsumos")));
}
