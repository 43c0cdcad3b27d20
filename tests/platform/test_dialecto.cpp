// Statements written in the server's dialect, run on the embedded engine.

#include "platform/basedatos.h"
#include "platform/dialecto_sql.h"
#include "platform/fechas.h"
#include "support/base_prueba.h"

#include <gtest/gtest.h>

namespace {

// The rows are chosen for the cases below. The first TC has two trailing blanks and must still
// count as 'FC', the last NOMBRE is NULL, one name has an apostrophe and another has accents in
// capital and small letters. One row falls in the year before, which the date filters must leave
// out.
const char *kEsquemaDialecto = R"(
CREATE TABLE MA_CUENTAS (CODIGO VARCHAR(15) COLLATE SERVIDOR PRIMARY KEY,
                         DESCRIPCION VARCHAR(100) COLLATE SERVIDOR, TIPOVISTA VARCHAR(2) COLLATE SERVIDOR);
CREATE TABLE V_MV_CPTE (ID INTEGER PRIMARY KEY AUTOINCREMENT, TC VARCHAR(4) COLLATE SERVIDOR,
                        IDCOMPROBANTE VARCHAR(13) COLLATE SERVIDOR, FECHA DATETIME,
                        CUENTA VARCHAR(15) COLLATE SERVIDOR, IMPORTE DECIMAL(19,4), NOMBRE VARCHAR(100) COLLATE SERVIDOR);
INSERT INTO MA_CUENTAS VALUES ('112010001','Ñandú Cía. S.R.L.','CL'), ('112010002','O''Higgins Hnos.','CL'),
                              ('211010001','Proveedor Uno','PR');
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, CUENTA, IMPORTE, NOMBRE) VALUES
  ('FC  ','000100000001A','2026-03-01 00:00:00','112010001',121.00,'Ñandú'),
  ('FC','000100000002A','2026-03-15 10:30:00','112010001',242.50,'Ñandú'),
  ('NC','000100000001A','2026-04-02 00:00:00','112010002',-50.25,'O''Higgins'),
  ('RM','000100000001R','2025-12-31 00:00:00','112010002',0,NULL);
)";

// One statement and the rows it must give. It runs against the shared tables, so a case must not
// change them.
struct Caso {
    // Shown only in the failure messages. The generated test names use the position of the case.
    const char *construccion;
    const char *sql;
    const char *esperado;   // rows joined by "|", columns by ","
};

// Runs a statement and flattens its rows into one text, so a whole result is compared at once. A
// failure and a result without rows both return an empty text; only error tells them apart, and
// since it is not cleared on success it must be empty on entry.
QString filas(DLL_BaseDatos &base, const QString &sql, QString *error)
{
    Recordset rs;
    if (!base.AbreRecordset(sql, rs)) {
        *error = base.Errors().descripciones();
        return {};
    }
    QStringList r;
    while (!rs.Eof()) {
        QStringList c;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const QVariant v = rs.valor(i);
            // A NULL is written as a word, which keeps it apart from an empty text.
            c.append(v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        r.append(c.join(u','));
        rs.MoveNext();
    }
    return r.join(u'|');
}

class Dialecto : public ::testing::TestWithParam<Caso> {
protected:
    // Runs once for all the cases, which share a single database because they only read from it.
    static void SetUpTestSuite()
    {
        // With the server's clock fixed, getdate() has a known answer. DATEADD(dd, -300,
        // getdate()) gives February 16th 2026, so the three rows from March and April pass and the
        // one from December 31st 2025 does not.
        teska::fijaAhoraServidor(QDateTime(QDate(2026, 12, 13), QTime(9, 5, 0)));
        db = new BasePrueba(QString::fromUtf8(kEsquemaDialecto));
    }
    static void TearDownTestSuite()
    {
        delete db;
        // The clock is set outside this class and would otherwise stay fixed for the tests that
        // run later in the same process.
        teska::fijaAhoraServidor({});
    }
    // Static because the set-up of the suite is, while GoogleTest builds a new object for each
    // case.
    static BasePrueba *db;
};
BasePrueba *Dialecto::db = nullptr;

TEST_P(Dialecto, DevuelveLasFilasDelServidor)
{
    const Caso &c = GetParam();
    QString error;
    const QString r = filas(db->base(), QString::fromUtf8(c.sql), &error);
    // Checked before the rows, so a statement the engine rejects shows its reason and not just an
    // empty result.
    EXPECT_TRUE(error.isEmpty()) << c.construccion << ": " << error.toStdString();
    EXPECT_EQ(r.toStdString(), std::string(c.esperado)) << c.construccion;
}

// Some answers rest on one detail. In "DISTINCT TOP" the value is the stored "FC  ", blanks
// included. DATEDIFF counts day changes, so March 1st to March 15th at 10:30 is 14. CHARINDEX from
// position 3 skips the zero at position 2 of '1001' and finds the next one at 3. In SQLite the
// result of a function has no collation, so the comparisons with LTRIM and ISNULL would tell
// capitals and blanks apart unless the translation gives it back.
const Caso kCasos[] = {
    {"with(nolock)", "SELECT CODIGO FROM MA_CUENTAS with(nolock) WHERE TIPOVISTA = 'PR'", "211010001"},
    {"WITH (NOLOCK, NOEXPAND)", "SELECT COUNT(*) FROM V_MV_CPTE WITH (NOLOCK, NOEXPAND) WHERE TC = 'FC'", "2"},
    {"old-style (nolock)", "SELECT COUNT(*) FROM V_MV_CPTE (NOLOCK)", "4"},
    {"dbo. prefix", "SELECT COUNT(*) FROM dbo.MA_CUENTAS", "3"},
    {"[dbo]. prefix", "SELECT COUNT(*) FROM [dbo].[MA_CUENTAS]", "3"},
    {"@ADMIN_ prefix", "SELECT COUNT(*) FROM @ADMIN_MA_CUENTAS", "3"},
    {"N'' literal", "SELECT CODIGO FROM MA_CUENTAS WHERE DESCRIPCION = N'ñandú cía. s.r.l.'", "112010001"},
    {"TOP n", "SELECT TOP 2 IDCOMPROBANTE FROM V_MV_CPTE ORDER BY ID", "000100000001A|000100000002A"},
    {"TOP (n)", "SELECT TOP (1) CODIGO FROM MA_CUENTAS ORDER BY CODIGO DESC", "211010001"},
    {"TOP in a subquery",
     "SELECT CODIGO FROM MA_CUENTAS WHERE CODIGO IN (SELECT TOP 1 CUENTA FROM V_MV_CPTE ORDER BY FECHA DESC)",
     "112010002"},
    {"TOP 100 PERCENT", "SELECT * FROM (SELECT TOP 100 PERCENT CODIGO FROM MA_CUENTAS ORDER BY CODIGO) t", "112010001|112010002|211010001"},
    {"DISTINCT TOP", "SELECT DISTINCT TOP 1 TC FROM V_MV_CPTE ORDER BY TC", "FC  "},
    {"getDate()", "SELECT CONVERT(varchar(10), getDate(), 103)", "13/12/2026"},
    {"ISNULL", "SELECT ISNULL(NOMBRE, 'sin nombre') FROM V_MV_CPTE WHERE TC = 'RM'", "sin nombre"},
    {"LEN ignores trailing blanks", "SELECT LEN(TC) FROM V_MV_CPTE WHERE ID = 1", "2"},
    {"LEFT / RIGHT", "SELECT LEFT(IDCOMPROBANTE, 4), RIGHT(IDCOMPROBANTE, 1) FROM V_MV_CPTE WHERE ID = 3", "0001,A"},
    {"CHARINDEX (needle first)", "SELECT CHARINDEX('cía', DESCRIPCION) FROM MA_CUENTAS WHERE CODIGO = '112010001'", "7"},
    {"CHARINDEX with start", "SELECT CHARINDEX('0', '1001', 3)", "3"},
    {"YEAR / MONTH / DAY", "SELECT YEAR(FECHA), MONTH(FECHA), DAY(FECHA) FROM V_MV_CPTE WHERE ID = 2", "2026,3,15"},
    {"CONCAT with NULL", "SELECT CONCAT(TC, '-', NOMBRE, '!') FROM V_MV_CPTE WHERE ID = 4", "RM-!"},
    {"SUBSTRING", "SELECT SUBSTRING(IDCOMPROBANTE, 5, 8) FROM V_MV_CPTE WHERE ID = 2", "00000002"},
    {"DATEADD", "SELECT COUNT(*) FROM V_MV_CPTE WHERE FECHA >= DATEADD(dd, -300, getdate())", "3"},
    {"DATEDIFF", "SELECT DATEDIFF(day, '2026-03-01', FECHA) FROM V_MV_CPTE WHERE ID = 2", "14"},
    {"CONVERT date style 103", "SELECT COUNT(*) FROM V_MV_CPTE WHERE FECHA < CONVERT(datetime, '01/03/2026', 103)", "1"},
    {"date literal compare", "SELECT COUNT(*) FROM V_MV_CPTE WHERE FECHA BETWEEN '2026-03-01' AND '2026-03-31 23:59:59'", "2"},
    {"SUM of amounts", "SELECT SUM(IMPORTE) FROM V_MV_CPTE WHERE CUENTA = '112010001'", "363.5"},
    {"GROUP BY ignores case and blanks",
     "SELECT TC, COUNT(*) FROM V_MV_CPTE GROUP BY TC ORDER BY TC", "FC  ,2|NC,1|RM,1"},
    {"LIKE ignores accented case", "SELECT CODIGO FROM MA_CUENTAS WHERE DESCRIPCION LIKE 'ÑAND%'", "112010001"},
    {"LIKE [set]", "SELECT COUNT(*) FROM V_MV_CPTE WHERE TC LIKE '[FN]C%'", "3"},
    {"UPPER of accents", "SELECT UPPER(NOMBRE) FROM V_MV_CPTE WHERE ID = 1", "ÑANDÚ"},
    {"text functions compare as the server",
     "SELECT CODIGO FROM MA_CUENTAS WHERE LTRIM(RTRIM(DESCRIPCION)) = 'proveedor uno  '", "211010001"},
    {"ISNULL result compares as the server",
     "SELECT COUNT(*) FROM V_MV_CPTE WHERE ISNULL(NOMBRE, 'x') = 'ñandú'", "2"},
    {"bracketed names", "SELECT [CODIGO] FROM [MA_CUENTAS] WHERE [TIPOVISTA] = 'PR'", "211010001"},
};

// A test name takes only letters, digits and underscores, and must not repeat. The descriptions
// have blanks and brackets, so the cases are named c0, c1 and so on by position.
INSTANTIATE_TEST_SUITE_P(Construcciones, Dialecto, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso> &i) { return "c" + std::to_string(i.index); });

TEST(DialectoSql, LoQueNoSePuedeLlevarFallaNombrandolo)
{
    const DialectoSql d(Motor::Sqlite);
    // These must fail and not run with another meaning. SQLite's "+" always adds numbers, so 'a' +
    // NOMBRE would give a number and no error; the message points to CONCAT. TOP 10 PERCENT is
    // refused although TOP 100 PERCENT is accepted above, since that one leaves no row out.
    struct { const char *sql; const char *nombra; } casos[] = {
        {"SELECT 'a' + NOMBRE FROM V_MV_CPTE", "CONCAT"},
        {"SELECT TOP 10 PERCENT * FROM MA_CUENTAS", "PERCENT"},
        {"SELECT TOP 1 CODIGO FROM MA_CUENTAS UNION SELECT CUENTA FROM V_MV_CPTE", "UNION"},
        {"SELECT * INTO COPIA FROM MA_CUENTAS", "INTO"},
        {"SELECT * FROM #temporal", "temporales"},
        {"DELETE TOP (5) FROM MA_CUENTAS", "DELETE TOP"},
        {"DELETE a FROM MA_CUENTAS a JOIN V_MV_CPTE b ON a.CODIGO = b.CUENTA", "FROM de union"},
        {"IF @@ROWCOUNT = 0 SELECT 1", "IF"},
        {"SELECT TOP 5 WITH TIES * FROM MA_CUENTAS ORDER BY CODIGO", "TIES"},
    };
    for (const auto &c : casos) {
        QString error;
        const QString r = d.prepara(QString::fromUtf8(c.sql), &error);
        // Both halves matter: the text comes back empty, so there is nothing to run by mistake,
        // and the error names the construction to change.
        EXPECT_TRUE(r.isEmpty()) << c.sql;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.nombra))) << c.sql << " -> " << error.toStdString();
    }
}

TEST(DialectoSql, TextosLiteralesNoSeTocan)
{
    const DialectoSql d(Motor::Sqlite);
    QString error;
    // The literal holds the same constructions that are translated elsewhere. Only the dbo.
    // outside the quotes goes, so the text has to be split into literals and code before anything
    // is replaced.
    const QString r = d.prepara(QStringLiteral("SELECT 'dbo.x with(nolock) TOP 5 @ADMIN_Y' FROM dbo.T"), &error);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(r.toStdString(), "SELECT 'dbo.x with(nolock) TOP 5 @ADMIN_Y' FROM T");
}

TEST(DialectoSql, ElServidorSoloResuelvePrefijos)
{
    const DialectoSql d(Motor::SqlServer);
    QString error;
    // SQL Server understands TOP and the hint, so both stay as written. @ADMIN_ is not part of its
    // language and is taken off on this engine too.
    EXPECT_EQ(d.prepara(QStringLiteral("SELECT TOP 1 * FROM @ADMIN_MV_ASIENTOS with(nolock)"), &error).toStdString(),
              "SELECT TOP 1 * FROM MV_ASIENTOS with(nolock)");
}

// A driver that numbers the placeholders would read "?and" as one name:
// on every engine a placeholder is set apart from the word it touches.
TEST(DialectoSql, UnMarcadorNoTocaUnaPalabra)
{
    // Hides the outer Caso inside this test; the two have different fields.
    struct Caso {
        const char *sql, *esperado;
    };
    // Already separate marks, as in (?,?), gain no blanks, and a "?" inside quotes is text and
    // stays. A digit counts as well: SQLite would read "?2" as the second parameter. In "x?y" the
    // mark is set apart on both sides.
    const Caso casos[] = {
        {"SELECT * FROM T WHERE LETRA=?and cuenta <> ?", "SELECT * FROM T WHERE LETRA=? and cuenta <> ?"},
        {"SELECT * FROM T WHERE A IN (?,?) OR B=?or C=?", "SELECT * FROM T WHERE A IN (?,?) OR B=? or C=?"},
        {"SELECT * FROM T WHERE A=?2", "SELECT * FROM T WHERE A=? 2"},
        {"SELECT * FROM T WHERE A=? AND B='?and'", "SELECT * FROM T WHERE A=? AND B='?and'"},
        {"SELECT x?y FROM T", "SELECT x ? y FROM T"},
    };
    // The statements use nothing particular to one engine, so the same result is expected from the
    // three.
    for (const Motor m : {Motor::SqlServer, Motor::Oracle, Motor::Sqlite}) {
        const DialectoSql d(m);
        for (const Caso &c : casos) {
            QString error;
            EXPECT_EQ(d.prepara(QString::fromLatin1(c.sql), &error).toStdString(), c.esperado) << int(m);
        }
    }
}

TEST(DialectoSql, SeparaLotes)
{
    // Three statements come out. The ";" inside 'x;y' does not cut, the INSERT ends at the GO line
    // without a ";" of its own, and the doubled ";" at the end adds no empty statement. GO itself
    // is not returned, as it is not SQL and an engine would reject it.
    const QStringList l = DialectoSql::separaLote(
        QStringLiteral("DELETE T WHERE A = 'x;y';\nINSERT INTO T VALUES (1)\nGO\nUPDATE T SET A = 1;;"));
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].toStdString(), "DELETE T WHERE A = 'x;y'");
    EXPECT_EQ(l[2].toStdString(), "UPDATE T SET A = 1");
}

TEST(DialectoSql, TablaUnicaYProcedimientos)
{
    // The name comes back bare, without the owner, the brackets or the @ADMIN_ prefix, even when
    // the prefix is inside the brackets.
    EXPECT_EQ(DialectoSql::tablaUnica(QStringLiteral("select top 1 * from dbo.AUX_ERR with(nolock)")).toStdString(), "AUX_ERR");
    EXPECT_EQ(DialectoSql::tablaUnica(QStringLiteral("select * from [@ADMIN_MV_ASIENTOS] where x = 1")).toStdString(), "MV_ASIENTOS");
    // With two tables, by JOIN or by comma, there is no single one to give and the result is
    // empty. A caller has to test for that before using the name.
    EXPECT_TRUE(DialectoSql::tablaUnica(QStringLiteral("select * from A join B on A.x = B.x")).isEmpty());
    EXPECT_TRUE(DialectoSql::tablaUnica(QStringLiteral("select * from A, B")).isEmpty());
    QString nombre;
    QVariantList args;
    // The arguments are turned into values: 'a''b' loses its quotes and the doubled one becomes
    // single, NULL becomes a null variant, and the minus sign stays with the 3. The owner is taken
    // off the procedure's name.
    ASSERT_TRUE(DialectoSql::esLlamadaProcedimiento(QStringLiteral("EXEC dbo.PR_CROSSTAB 'a''b', 12, NULL, -3"), &nombre, &args));
    EXPECT_EQ(nombre.toStdString(), "PR_CROSSTAB");
    ASSERT_EQ(args.size(), 4);
    EXPECT_EQ(args[0].toString().toStdString(), "a'b");
    EXPECT_EQ(args[1].toLongLong(), 12);
    EXPECT_TRUE(args[2].isNull());
    EXPECT_EQ(args[3].toLongLong(), -3);
}

TEST(DialectoSql, IdentificadoresValidos)
{
    // Brackets allow a blank or a hyphen inside the name, which a bare name may not have.
    for (const char *s : {"MA_CUENTAS", "[NUMERO ASIENTO]", "dbo.T", "@ADMIN_MV_ASIENTOS", "[IMPORTE-DEBE]"})
        EXPECT_TRUE(DialectoSql::esIdentificadorValido(QString::fromUtf8(s))) << s;
    // A name goes into a statement as text and cannot be bound as a parameter, so anything that
    // would end it early is refused. In "[a]b]" the first "]" already closes the name and leaves
    // "b]" outside.
    for (const char *s : {"T; DROP TABLE X", "A B", "x'--", "", "[a]b]"})
        EXPECT_FALSE(DialectoSql::esIdentificadorValido(QString::fromUtf8(s))) << s;
}

TEST(DialectoSql, IfNotExistsInsert)
{
    BasePrueba db(QStringLiteral("CREATE TABLE TA_CONFIGURACION (CLAVE VARCHAR(100) COLLATE SERVIDOR, VALOR TEXT COLLATE SERVIDOR)"));
    // IF is refused in general, as the case with @@ROWCOUNT shows, but this form can be carried
    // over: an insert that depends on a row not being there.
    const QString sql = QStringLiteral("IF NOT EXISTS (SELECT 1 FROM TA_CONFIGURACION WHERE CLAVE = 'ORVACORE_IDBASE') "
                                       "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('ORVACORE_IDBASE', 'x')");
    ASSERT_TRUE(db.base().EjecutaSQL(sql)) << db.base().Errors().descripciones().toStdString();
    // The second run finds the row and inserts nothing, which still counts as success.
    ASSERT_TRUE(db.base().EjecutaSQL(sql));
    QString error;
    // The table has no key that would stop a duplicate, so a condition that was ignored would give
    // 2 here.
    EXPECT_EQ(filas(db.base(), QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION"), &error).toStdString(), "1");
}

} // namespace
