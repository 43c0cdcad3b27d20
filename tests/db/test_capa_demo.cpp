// The data layer on the demo database: each construct of the server's
// dialect, sent through the layer, gives the rows of the same question asked
// of the engine directly in its own dialect.

#include "demodb.h"

#include "platform/basedatos.h"
#include "platform/fechas.h"
#include "platform/sqlite_funciones.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// One question in two dialects. Both texts must ask for the same columns in the same order, since
// the rows are compared as text.
struct Caso {
    const char *construccion;
    const char *servidor;   // as the program writes it
    const char *sqlite;     // the same question in the engine's own words
};

// Queries that return several rows carry an ORDER BY, because a different order counts as a
// failure. The engine's texts spell out what the server does silently: rtrim because LEN ignores
// trailing blanks, upper because CHARINDEX ignores case. The DATEADD case rests on the fixed
// clock: 90 days before 30 June 2026 at 12:00 is 1 April at 12:00.
const Caso kCasos[] = {
    {"with(nolock) and TOP",
     "SELECT TOP 5 CODIGO, DESCRIPCION FROM MA_CUENTAS with(nolock) WHERE TIPOVISTA = 'CL' ORDER BY CODIGO",
     "SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS WHERE TIPOVISTA = 'CL' ORDER BY CODIGO LIMIT 5"},
    {"NOEXPAND on a view",
     "SELECT COUNT(*) FROM VE_CPTES_IMPAGOS WITH (NOEXPAND)", "SELECT COUNT(*) FROM VE_CPTES_IMPAGOS"},
    {"dbo. and @ADMIN_",
     "SELECT COUNT(*) FROM dbo.MV_ASIENTOS a JOIN @ADMIN_MA_CUENTAS c ON c.CODIGO = a.CUENTA",
     "SELECT COUNT(*) FROM MV_ASIENTOS a JOIN MA_CUENTAS c ON c.CODIGO = a.CUENTA"},
    {"TOP inside a subquery",
     "SELECT CODIGO FROM MA_CUENTAS WHERE CODIGO IN (SELECT TOP 3 CUENTA FROM V_MV_CPTE WHERE TC = 'FC' "
     "GROUP BY CUENTA ORDER BY SUM(IMPORTE) DESC) ORDER BY CODIGO",
     "SELECT CODIGO FROM MA_CUENTAS WHERE CODIGO IN (SELECT CUENTA FROM V_MV_CPTE WHERE TC = 'FC' "
     "GROUP BY CUENTA ORDER BY SUM(IMPORTE) DESC LIMIT 3) ORDER BY CODIGO"},
    {"N'' literal and trailing blanks",
     "SELECT COUNT(*) FROM V_MV_CPTE WHERE TC = N'fc  '", "SELECT COUNT(*) FROM V_MV_CPTE WHERE TC = 'FC'"},
    {"ISNULL, LEN, LEFT, RIGHT",
     "SELECT TOP 10 ISNULL(NOMBRE, ''), LEN(IDCOMPROBANTE), LEFT(IDCOMPROBANTE, 4), RIGHT(IDCOMPROBANTE, 1) "
     "FROM V_MV_CPTE ORDER BY ID",
     "SELECT ifnull(NOMBRE, ''), length(rtrim(IDCOMPROBANTE)), substr(IDCOMPROBANTE, 1, 4), "
     "substr(IDCOMPROBANTE, -1) FROM V_MV_CPTE ORDER BY ID LIMIT 10"},
    {"YEAR and MONTH grouping",
     "SELECT YEAR(FECHA), MONTH(FECHA), COUNT(*), SUM(IMPORTE) FROM V_MV_CPTE WHERE TC = 'FC' "
     "GROUP BY YEAR(FECHA), MONTH(FECHA) ORDER BY 1, 2",
     "SELECT CAST(strftime('%Y', FECHA) AS INTEGER), CAST(strftime('%m', FECHA) AS INTEGER), COUNT(*), SUM(IMPORTE) "
     "FROM V_MV_CPTE WHERE TC = 'FC' GROUP BY 1, 2 ORDER BY 1, 2"},
    {"CHARINDEX and CONCAT",
     "SELECT TOP 5 CHARINDEX('A', IDCOMPROBANTE), CONCAT(TC, '-', IDCOMPROBANTE) FROM V_MV_CPTE ORDER BY ID",
     "SELECT instr(upper(IDCOMPROBANTE), 'A'), TC || '-' || IDCOMPROBANTE FROM V_MV_CPTE ORDER BY ID LIMIT 5"},
    {"getDate() and DATEADD",
     "SELECT COUNT(*) FROM V_MV_CPTE WHERE FECHA >= DATEADD(day, -90, getDate())",
     "SELECT COUNT(*) FROM V_MV_CPTE WHERE FECHA >= '2026-04-01 12:00:00'"},
    {"CONVERT to the screen's date",
     "SELECT TOP 3 CONVERT(varchar(10), FECHA, 103) FROM V_MV_CPTE ORDER BY ID",
     "SELECT strftime('%d/%m/%Y', FECHA) FROM V_MV_CPTE ORDER BY ID LIMIT 3"},
    {"LIKE without regard to case",
     "SELECT CODIGO FROM MA_CUENTAS WHERE DESCRIPCION LIKE '%ñandú%'",
     "SELECT CODIGO FROM MA_CUENTAS WHERE DESCRIPCION = 'Ñandú Cía. S.R.L.'"},
    {"TOP 100 PERCENT in a derived table",
     "SELECT COUNT(*) FROM (SELECT TOP 100 PERCENT * FROM V_MV_CPTEINSUMOS ORDER BY ID) x",
     "SELECT COUNT(*) FROM V_MV_CPTEINSUMOS"},
};

// Holds one demo database for the whole suite, with two connections to the same file: the data
// layer, which translates the server's dialect, and a plain SQLite handle that takes the engine's
// own. The cases only read, so they can share it and run in any order.
class CapaSobreDemo : public ::testing::TestWithParam<Caso> {
protected:
    // The order matters: the file is built before either connection opens it, and the clock is
    // fixed before any case asks for getDate().
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        ruta = dir->filePath(QStringLiteral("DEMO.db"));
        OpcionesDemo op;
        // The demo's last day is also the day of the fixed clock, so questions about the last 90
        // days find rows on any real date.
        op.hasta = QDate(2026, 6, 30);
        QString error;
        ASSERT_TRUE(ConstruyeBaseDemo(ruta, op, &error)) << error.toStdString();
        teska::fijaAhoraServidor(QDateTime(QDate(2026, 6, 30), QTime(12, 0)));
        base = new DLL_BaseDatos;
        base->Servidor = QStringLiteral("SQLITE");
        base->BaseDeDatos = ruta;
        bool blanco = false;
        base->OpenServerADODB(blanco, 3, QString());
        ASSERT_TRUE(base->Conectado()) << base->ultimoErrorConexion().toStdString();
        // Opened read-only, as this side serves just to give the expected rows.
        sqlite3_open_v2(ruta.toUtf8().constData(), &directo, SQLITE_OPEN_READONLY, nullptr);
        // SQLite keeps functions and collations per connection, so this handle needs its own
        // registration to compare text as the server does.
        teska::registraExtensionesSqlite(directo);
    }
    // Both connections are closed before the directory goes, since deleting the QTemporaryDir
    // removes the file they have open. The clock is then released for the suites that follow.
    static void TearDownTestSuite()
    {
        sqlite3_close(directo);
        delete base;
        delete dir;
        teska::fijaAhoraServidor({});
    }

    // Gives each row as its values joined by tabs, the same form that directamente produces, so
    // the two lists can be compared as they are. A Null becomes an empty text on both sides.
    static QStringList porCapa(const QString &sql)
    {
        Recordset rs;
        EXPECT_TRUE(base->AbreRecordset(sql, rs)) << base->Errors().descripciones().toStdString();
        QStringList filas;
        while (!rs.Eof()) {
            QStringList c;
            for (int i = 0; i < rs.FieldCount(); ++i) c.append(rs.valor(i).toString());
            filas.append(c.join(u'\t'));
            rs.MoveNext();
        }
        return filas;
    }
    // Runs the text with no translation. If it cannot be prepared, the check reports the engine's
    // message, st stays null, the loop is skipped and finalizing a null statement does nothing.
    static QStringList directamente(const char *sql)
    {
        sqlite3_stmt *st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(directo, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(directo);
        QStringList filas;
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            QStringList c;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
                // Numbers as the layer gives them.
                if (sqlite3_column_type(st, i) == SQLITE_FLOAT) c.append(QVariant(sqlite3_column_double(st, i)).toString());
                else c.append(t ? QString::fromUtf8(t) : QString());
            }
            filas.append(c.join(u'\t'));
        }
        sqlite3_finalize(st);
        return filas;
    }

    // Static, because the suite's set-up runs once, before there is any test object, and each case
    // gets an object of its own.
    static QTemporaryDir *dir;
    static QString ruta;
    static DLL_BaseDatos *base;
    static sqlite3 *directo;
};
QTemporaryDir *CapaSobreDemo::dir = nullptr;
QString CapaSobreDemo::ruta;
DLL_BaseDatos *CapaSobreDemo::base = nullptr;
sqlite3 *CapaSobreDemo::directo = nullptr;

TEST_P(CapaSobreDemo, MismasFilasQueElMotor)
{
    const Caso &c = GetParam();
    const QStringList esperadas = directamente(c.sqlite);
    // An empty answer fails here; otherwise two empty lists would agree and the case would prove
    // nothing.
    ASSERT_FALSE(esperadas.isEmpty()) << c.construccion << ": the demo has rows for it";
    EXPECT_EQ(porCapa(QString::fromUtf8(c.servidor)).join(u'\n').toStdString(), esperadas.join(u'\n').toStdString())
        << c.construccion;
}

// Cases are named by position, c0, c1 and so on, because the descriptions contain blanks and signs
// that GoogleTest does not accept in a test name.
INSTANTIATE_TEST_SUITE_P(Demo, CapaSobreDemo, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso> &i) { return "c" + std::to_string(i.index); });

} // namespace
