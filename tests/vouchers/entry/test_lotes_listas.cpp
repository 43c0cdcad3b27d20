// The lists of serials, lots, positions and quantities of a voucher line.

#include "vouchers/entry/lots/listas_lotes.h"

#include <gtest/gtest.h>

namespace {

// The key of a row with neither lot nor serial: the mark alone.
const QString y = QString(QChar(kMarcaLote));

// Lets the cases write the mark as a visible "ÿ"; replacing it with kMarcaLote keeps them tied to
// the constant and not to a character code.
QString q(const char *t) { return QString::fromUtf8(t).replace(u'ÿ', QChar(kMarcaLote)); }

QStringList parte(const QString &lista)
{
    QStringList a;
    DescomponeSerieLote(lista, a);
    return a;
}

TEST(ListasLotes, Descomposicion)
{
    // One leading "|" is dropped, outer blanks go, and an empty item is added at the end. So
    // "|A||B|" gives A, empty, B and the closing empty, while an empty text and a lone "|" both
    // give a single empty item.
    struct Caso {
        const char *lista;
        QStringList esperado;
    } casos[] = {
        {"", {""}},
        {"|", {""}},
        {"A|B", {"A", "B", ""}},
        {"A", {"A", ""}},
        {"|A||B|", {"A", "", "B", ""}},
        {"| x |", {"x", ""}},
        {"  |L1|L2  ", {"L1", "L2", ""}},
    };
    for (const auto &c : casos) EXPECT_EQ(parte(q(c.lista)), c.esperado) << c.lista;
}

TEST(ListasLotes, ItemPorPosicion)
{
    // Positions count from 1; 0 or one past the end gives an empty text. Two results differ from
    // the breakdown above: the blanks of " x " stay, and the unclosed B of "A|B" is not returned,
    // although a lone "A" is.
    struct Caso {
        const char *lista;
        int posicion;
        const char *esperado;
    } casos[] = {
        {"", 1, ""},        {"A|B", 1, "A"},    {"A|B", 2, ""},     {"A", 1, "A"},    {"|A||B|", 2, ""},
        {"|A||B|", 3, "B"}, {"| x |", 1, " x "}, {"|A|B|", 0, ""},  {"|A|B|", 3, ""}, {"|", 1, ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ExtraeSerieLote(q(c.lista), c.posicion), q(c.esperado)) << c.lista << " @" << c.posicion;
}

TEST(ListasLotes, BusquedaYCuentas)
{
    // The search ignores case and outer blanks, so " l2 " is found at place 2. Places count from
    // 1, which leaves 0 free to mean not found.
    EXPECT_EQ(Busca_Lotes_Series(q("|L1|L2|"), q(" l2 ")), 2);
    EXPECT_EQ(Busca_Lotes_Series(q("|L1|L2|"), q("L3")), 0);
    // A list without any "|" has nothing to find, although ExtraeSerieLote returns "A" for
    // position 1 of the same text.
    EXPECT_EQ(Busca_Lotes_Series(q("A"), q("A")), 0);
    EXPECT_EQ(Busca_Lotes_Series(QString(), q("A")), 0);
    // A last item without its "|" is found instead of failing.
    EXPECT_EQ(Busca_Lotes_Series(q("|L1|L2"), q("L2")), 2);

    EXPECT_EQ(Cantidad_Series_Lotes(QString()), 0);
    EXPECT_EQ(Cantidad_Series_Lotes(q("|A||B|")), 3);
    // With true, empty and repeated items count: A, empty and B make 3. With false, only distinct
    // items that are not empty count, ignoring case, so S1, s1 and S2 make 2.
    EXPECT_EQ(Cuenta_Series_Lotes(q("|A||B|"), {}, true), 3);
    EXPECT_EQ(Cuenta_Series_Lotes(q("|A||B|"), {}, false), 2);
    EXPECT_EQ(Cuenta_Series_Lotes(q("|S1|S1|S2|"), q("|L1|L2|L3|"), true), 3);
    EXPECT_EQ(Cuenta_Series_Lotes(q("|S1|s1|S2|"), q("|L1|L2|L3|"), false), 2);
    // The lots are counted only when the serial list is empty. A serial list of just "|" is not
    // empty, so below it gives 0 in spite of the lot L1.
    EXPECT_EQ(Cuenta_Series_Lotes({}, q("|L1|L1|L2|"), true), 3);
    EXPECT_EQ(Cuenta_Series_Lotes({}, q("|L1|L1|L2|"), false), 2);
    EXPECT_EQ(Cuenta_Series_Lotes(q("|"), q("|L1|"), true), 0);
    EXPECT_EQ(Cuenta_Series_Lotes({}, {}, false), 0);
}

TEST(ListasLotes, DistintosConBlanco)
{
    // The first spelling is kept and each item gets a blank before it: "a" repeats "A" and is
    // dropped. An item not closed by "|" is left out, as B is in the next case.
    EXPECT_EQ(StrSerieLote(q("|A|B|a|")), q(" A B"));
    EXPECT_EQ(StrSerieLote(q("A|B")), q(" A"));
    EXPECT_EQ(StrSerieLote(q("A")), QString());
    EXPECT_EQ(StrSerieLote(QString()), QString());
}

TEST(ListasLotes, Marcas)
{
    EXPECT_EQ(InsertaCHR255(q("|A|B|")), q("|Aÿ|Bÿ|"));
    EXPECT_EQ(InsertaCHR255(QString()), q("|"));
    EXPECT_EQ(ClaveFilaLote(q(" L1 "), q("")), q("L1ÿ"));
    EXPECT_EQ(ClaveFilaLote({}, {}), y);

    // The quantity that is not zero, 4, stands third and so picks L3. The call also rewrites the
    // lot list without its marks, which is why the lists are variables and not literals.
    QString cantidades = q("|0|0|4|"), lotes = q("|L1ÿ|L2ÿ|L3ÿ|");
    EXPECT_EQ(ExtraeSerieLoteConValor(cantidades, lotes), q("L3"));
    EXPECT_EQ(lotes, q("|L1|L2|L3|"));
    cantidades = q("|0|0|");
    EXPECT_EQ(ExtraeSerieLoteConValor(cantidades, lotes), QString());
    // Fewer lots than quantities: no lot rather than a failure.
    cantidades = q("|0|0|4|");
    lotes = q("|L1|");
    EXPECT_EQ(ExtraeSerieLoteConValor(cantidades, lotes), QString());
}

TEST(ListasLotes, Posiciones)
{
    QStringList p, c, l;
    // Each item splits at "*": "A-01*3" is position A-01 with 3, and "*2" is 2 units with no
    // position. The three results keep the same length, so one index reads them all.
    DescomponePosicionCantidadLote(q("|A-01*3|*2|"), q("|L1||"), p, c, l);
    EXPECT_EQ(p, (QStringList{"A-01", "", ""}));
    EXPECT_EQ(c, (QStringList{"3", "2", ""}));
    EXPECT_EQ(l, (QStringList{"L1", "", ""}));
    // The same lists are used again on purpose: what the previous call left in them must be gone.
    DescomponePosicionCantidadLote(q("A"), {}, p, c, l);
    EXPECT_EQ(p, QStringList{""});
    EXPECT_EQ(c, QStringList{""});
    // A position without "*", a last item without "|" and fewer lots.
    DescomponePosicionCantidadLote(q("|B-01|C-02*4"), q("|L1|"), p, c, l);
    EXPECT_EQ(p, (QStringList{"B-01", "C-02", ""}));
    EXPECT_EQ(c, (QStringList{"", "4", ""}));
    EXPECT_EQ(l, (QStringList{"L1", "", ""}));
}

TEST(ListasLotes, LotesDeLaGrilla)
{
    // Column 0 holds the article, 24 the lots and 25 the quantities. Rows 1 and 3 match, ignoring
    // case, and their lists are joined with a single "|" between them; row 2 belongs to another
    // article and adds nothing.
    GrillaMemoria g(4, 26);
    g.setTextMatrix(1, 0, q("LS-LOTE"));
    g.setTextMatrix(1, 24, q("|L1|"));
    g.setTextMatrix(1, 25, q("|5|"));
    g.setTextMatrix(2, 0, q("OTRO"));
    g.setTextMatrix(2, 24, q("|X|"));
    g.setTextMatrix(2, 25, q("|9|"));
    g.setTextMatrix(3, 0, q("ls-lote"));
    g.setTextMatrix(3, 24, q("|L2|"));
    g.setTextMatrix(3, 25, q("|3|"));
    QString lotes, cantidades;
    CuentaLotesEnGrilla(g, q("LS-LOTE"), lotes, cantidades);
    EXPECT_EQ(lotes, q("|L1|L2|"));
    EXPECT_EQ(cantidades, q("|5|3|"));
}

} // namespace
