// Texts compare as on the suite's server: letter case and trailing blanks ignored.

#include "platform/sqlite_funciones.h"
#include "support/base_prueba.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <string>

namespace {

// The lengths are in bytes and not in letters: "Ñandú" has five letters but takes seven bytes in
// UTF-8.
int compara(const char *a, const char *b)
{
    return teska::comparaComoServidor(a, int(strlen(a)), b, int(strlen(b)));
}

TEST(Colacion, IgualesComoEnElServidor)
{
    // Case is ignored in accented letters too, which a plain ASCII fold would miss. A text made
    // only of blanks equals the empty one.
    struct { const char *a, *b; } iguales[] = {
        {"OT", "ot  "}, {"Ñandú", "ñANDÚ"}, {"FC  ", "FC"}, {"", "   "}, {"Ça", "çA"}, {"ÁRBOL", "árbol"},
    };
    for (const auto &c : iguales) EXPECT_EQ(compara(c.a, c.b), 0) << c.a << " / " << c.b;
    // Blanks at the start do count, and so do accents: "árbol" and "arbol" are different words.
    struct { const char *a, *b; } distintos[] = {
        {"FC", " FC"}, {"a", "b"}, {"árbol", "arbol"}, {"1", "   1"}, {"ab", "abc"},
    };
    for (const auto &c : distintos) EXPECT_NE(compara(c.a, c.b), 0) << c.a << " / " << c.b;
    // The sign matters as well as equality, because sorting depends on it. Compared byte by byte,
    // "a" (97) would come after "A" (65) and this result would turn around; with case folded, "c"
    // against "d" decides.
    EXPECT_LT(compara("abc", "ABD"), 0);
    EXPECT_GT(compara("abd", "ABC "), 0);
    EXPECT_LT(compara("ab", "abc"), 0);
}

TEST(Colacion, EqualityOrderGroupAndDistinct)
{
    // The column declares the collation, so the statements below use it without naming it. The six
    // rows hold four different values: two spellings each of Ñandú and OT, plus beta and Alfa.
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
        // Which spelling stands for a group is up to the engine, "OT" or "ot  " for instance.
        // Trimming and lowering it leaves only the order and the counts to be compared.
        orden.append(rs.valor(0).toString().trimmed().toLower() + u'=' + rs.valor(1).toString());
        rs.MoveNext();
    }
    EXPECT_EQ(orden.join(u' ').toStdString(), "alfa=1 beta=1 ot=2 ñandú=2");
}

} // namespace

// ---- LIKE as the server matches it ----------------------------------------

class Like : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test opens its own database in memory, so nothing carries over from one to the
        // next.
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        // Without this step SQLite's own LIKE would answer, and that one ignores case only in
        // ASCII letters and takes "[" as an ordinary character.
        ASSERT_EQ(teska::registraExtensionesSqlite(db_), SQLITE_OK);
    }
    // GoogleTest calls this even when SetUp stops at a failed check. Closing a null handle does
    // nothing.
    void TearDown() override { sqlite3_close(db_); }
    // 1 or 0; -1 when the engine fails.
    int like(const std::string &texto, const std::string &patron, const char *escape = nullptr)
    {
        const char *sql = escape ? "SELECT ? LIKE ? ESCAPE ?" : "SELECT ? LIKE ?";
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) return -1;
        // The length is given because data() is bound as it stands. For an empty string the
        // pointer is still not null, so SQLite gets '' and not NULL, which would make the whole
        // LIKE NULL.
        sqlite3_bind_text(st, 1, texto.data(), int(texto.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, patron.data(), int(patron.size()), SQLITE_TRANSIENT);
        if (escape) sqlite3_bind_text(st, 3, escape, -1, SQLITE_TRANSIENT);
        const int r = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        // The result is read before this, as finalizing frees the row. A statement left open would
        // also keep sqlite3_close from closing the database.
        sqlite3_finalize(st);
        return r;
    }
    sqlite3 *db_ = nullptr;
};

TEST_F(Like, WildcardsSetsAndCaseAsOnTheServer)
{
    // A "]" placed first belongs to the set, so "x[]]" matches "x]", and a "[" that is never
    // closed stands for itself. Blanks at the end of the text may be left over but can still be
    // used: in "FC  " against "fc_" the "_" takes the first blank and the second is ignored.
    // "mississippi" has "ss" only twice, so the pattern that asks for it three times fails.
    struct { const char *texto, *patron; int esperado; } casos[] = {
        {"Factura", "fac%", 1},          {"Factura", "%TURA", 1},      {"Factura", "%ctu%", 1},
        {"Factura", "F_ctura", 1},       {"Factura", "F_tura", 0},     {"Factura", "Factur", 0},
        {"", "%", 1},                    {"", "_", 0},                 {"", "", 1},
        {"abc", "%%%", 1},               {"abc", "a%%c", 1},           {"abc", "%b", 0},
        {"Ñandú Cía.", "%ÑANDÚ%", 1},    {"Ñandú", "ñ_ndú", 1},        {"árbol", "arbol", 0},
        {"B12", "[a-c]1[0-9]", 1},       {"D12", "[a-c]12", 0},        {"D12", "[^a-c]12", 1},
        {"x]", "x[]]", 1},               {"a[b", "a[b", 1},            {"a-b", "a[-]b", 1},
        {"50%", "50[%]", 1},             {"500", "50[%]", 0},          {"a_b", "a[_]b", 1},
        // Trailing blanks of the text do not count; those of the pattern do.
        {"FC  ", "FC", 1},               {"FC  ", "fc_", 1},           {"FC", "FC ", 0},
        {"FC  x", "FC", 0},              {"ab  ", "%b", 1},            {"ab  ", "a% ", 1},
        {"mississippi", "%iss%ppi", 1},  {"mississippi", "m%ss%ss%", 1}, {"mississippi", "%ss%ss%ss%", 0},
        {"aaa", "%a%a%a%", 1},           {"aa", "%a%a%a%", 0},
    };
    for (const auto &c : casos) EXPECT_EQ(like(c.texto, c.patron), c.esperado) << c.texto << " LIKE " << c.patron;
    // After the escape character a wildcard is a plain letter, so "10!%" matches "10%" but not
    // "100". Doubled, it stands for itself. In "a!_!%%" only the last "%" is still a wildcard.
    EXPECT_EQ(like("10%", "10!%", "!"), 1);
    EXPECT_EQ(like("100", "10!%", "!"), 0);
    EXPECT_EQ(like("a!b", "a!!b", "!"), 1);
    EXPECT_EQ(like("a_%b", "a!_!%%", "!"), 1);
}

// The sizes that took the old matcher minutes: the answer comes, and is right.
TEST_F(Like, ManyWildcardsOverLongTexts)
{
    // Eleven "%a" over forty letters can be placed in more than two thousand million ways. With no
    // "b" at the end, a matcher that goes back over each choice tries them all before it can
    // answer no.
    const std::string as(40, 'a');
    std::string once;
    for (int i = 0; i < 11; ++i) once += "%a";
    EXPECT_EQ(like(as, once + "b"), 0);
    EXPECT_EQ(like(as + "b", once + "b"), 1);
    EXPECT_EQ(like(as, once + "%"), 1);
    std::string guiones;
    for (int i = 0; i < 11; ++i) guiones += "%_";
    EXPECT_EQ(like(as, guiones + "%b"), 0);

    // An article lookup of nine words against a long description.
    std::string descripcion;
    // Each round adds 31 characters, which makes a text of 12,400.
    for (int i = 0; i < 400; ++i) descripcion += "tornillo arandela tuerca bulon ";
    const std::string nueve = "%tornillo%arandela%tuerca%bulon%tornillo%arandela%tuerca%bulon%";
    EXPECT_EQ(like(descripcion, nueve + "tornillo%"), 1);
    // The worst case: each of the first eight words has 400 places to match, and the ninth is
    // nowhere in the text.
    EXPECT_EQ(like(descripcion, nueve + "clavo%"), 0);
    EXPECT_EQ(like(descripcion + "clavo", nueve + "CLAVO%"), 1);
}
