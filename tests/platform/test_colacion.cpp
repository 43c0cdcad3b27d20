// Texts compare as on the suite's server: letter case and trailing blanks ignored.

#include "platform/sqlite_funciones.h"
#include "support/base_prueba.h"

#include <gtest/gtest.h>

namespace {

int compara(const char *a, const char *b)
{
    return teska::comparaComoServidor(a, int(strlen(a)), b, int(strlen(b)));
}

TEST(Colacion, IgualesComoEnElServidor)
{
    struct { const char *a, *b; } iguales[] = {
        {"OT", "ot  "}, {"Ñandú", "ñANDÚ"}, {"FC  ", "FC"}, {"", "   "}, {"Ça", "çA"}, {"ÁRBOL", "árbol"},
    };
    for (const auto &c : iguales) EXPECT_EQ(compara(c.a, c.b), 0) << c.a << " / " << c.b;
    struct { const char *a, *b; } distintos[] = {
        {"FC", " FC"}, {"a", "b"}, {"árbol", "arbol"}, {"1", "   1"}, {"ab", "abc"},
    };
    for (const auto &c : distintos) EXPECT_NE(compara(c.a, c.b), 0) << c.a << " / " << c.b;
    EXPECT_LT(compara("abc", "ABD"), 0);
    EXPECT_GT(compara("abd", "ABC "), 0);
    EXPECT_LT(compara("ab", "abc"), 0);
}

TEST(Colacion, EqualityOrderGroupAndDistinct)
{
    BasePrueba db(QStringLiteral(
        "CREATE TABLE T (NOMBRE VARCHAR(20) COLLATE SERVIDOR);"
        "INSERT INTO T VALUES ('Ñandú'), ('ñANDÚ  '), ('OT'), ('ot  '), ('beta'), ('Alfa');"));
    Recordset rs;
    ASSERT_TRUE(db.base().AbreRecordset(QStringLiteral("SELECT COUNT(DISTINCT NOMBRE) FROM T"), rs));
    EXPECT_EQ(rs.valor(0).toInt(), 4);
    ASSERT_TRUE(db.base().AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM T WHERE NOMBRE = 'ñandú'"), rs));
    EXPECT_EQ(rs.valor(0).toInt(), 2);
    ASSERT_TRUE(db.base().AbreRecordset(QStringLiteral("SELECT NOMBRE, COUNT(*) FROM T GROUP BY NOMBRE ORDER BY NOMBRE"), rs));
    QStringList orden;
    while (!rs.Eof()) {
        orden.append(rs.valor(0).toString().trimmed().toLower() + u'=' + rs.valor(1).toString());
        rs.MoveNext();
    }
    EXPECT_EQ(orden.join(u' ').toStdString(), "alfa=1 beta=1 ot=2 ñandú=2");
}

} // namespace
