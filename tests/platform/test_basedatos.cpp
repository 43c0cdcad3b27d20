// The data layer's recordsets, native errors, batches and lookups.

#include "platform/basedatos.h"
#include "platform/error_ejecucion.h"
#include "platform/sqlite_funciones.h"
#include "support/base_prueba.h"

#include <QElapsedTimer>
#include <QSet>
#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

const char *kEsquema = R"(
CREATE TABLE AUX_ERR (ID INTEGER PRIMARY KEY AUTOINCREMENT, Proceso VARCHAR(100) COLLATE SERVIDOR,
                      fecha VARCHAR(16) COLLATE SERVIDOR, Error INTEGER, Descripcion VARCHAR(250) COLLATE SERVIDOR,
                      sql TEXT COLLATE SERVIDOR, PC VARCHAR(50) COLLATE SERVIDOR, Usuario VARCHAR(50) COLLATE SERVIDOR);
CREATE TABLE TA_CONFIGURACION (GRUPO VARCHAR(50) COLLATE SERVIDOR, CLAVE VARCHAR(100) COLLATE SERVIDOR,
                      VALOR TEXT COLLATE SERVIDOR, VALORAUX TEXT COLLATE SERVIDOR, PoliticaNegocio BIT,
                      UNIQUE (CLAVE, GRUPO));
CREATE TABLE PADRE (CODIGO VARCHAR(4) COLLATE SERVIDOR PRIMARY KEY);
CREATE TABLE HIJO (ID INTEGER PRIMARY KEY, CODIGO VARCHAR(4) COLLATE SERVIDOR REFERENCES PADRE(CODIGO),
                   CANTIDAD INTEGER CHECK (CANTIDAD >= 0));
CREATE TABLE MA_CUENTAS (CODIGO VARCHAR(15) COLLATE SERVIDOR PRIMARY KEY, CodigoOpcional VARCHAR(15) COLLATE SERVIDOR,
                         DESCRIPCION VARCHAR(100) COLLATE SERVIDOR, FECHAALTA DATETIME, SALDO DECIMAL(19,4));
INSERT INTO TA_CONFIGURACION VALUES ('DATOS','EMPRESA','Demo S.A.',NULL,0), ('DATOS','VACIO','',NULL,0);
INSERT INTO PADRE VALUES ('   1');
INSERT INTO MA_CUENTAS VALUES ('112010001','A''1','Cliente ''Uno''','2026-01-02 00:00:00',10.5);
)";

class DataLayer : public ::testing::Test {
protected:
    BasePrueba db{QString::fromUtf8(kEsquema)};
    DLL_BaseDatos &base() { return db.base(); }
    int cuenta(const QString &tabla)
    {
        Recordset rs;
        EXPECT_TRUE(base().AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + tabla, rs));
        return rs.valor(0).toInt();
    }
};

TEST_F(DataLayer, NativeErrorsOfTheServer)
{
    ASSERT_TRUE(base().EjecutaSQL(QStringLiteral("PRAGMA foreign_keys = ON")));
    struct { const char *sql; int nativo; } casos[] = {
        {"INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'EMPRESA', 'x')", 2627},
        {"INSERT INTO PADRE VALUES ('   1')", 2627},
        {"INSERT INTO HIJO (CODIGO, CANTIDAD) VALUES ('   9', 1)", 547},
        {"INSERT INTO HIJO (CODIGO, CANTIDAD) VALUES ('   1', -1)", 547},
        {"SELECT * FROM NO_EXISTE", 208},
    };
    for (const auto &c : casos) {
        EXPECT_FALSE(base().EjecutaSQL(QString::fromUtf8(c.sql))) << c.sql;
        ASSERT_EQ(base().Errors().Count(), 1) << c.sql;
        EXPECT_EQ(base().Errors().Item(0).NativeError, c.nativo) << c.sql;
    }
    EXPECT_TRUE(base().EjecutaSQL(QStringLiteral("INSERT INTO HIJO (CODIGO, CANTIDAD) VALUES ('   1  ', 1)")))
        << "trailing blanks do not count";
}

TEST_F(DataLayer, AFailedBatchLeavesNoRowBehind)
{
    const QStringList lote = {
        QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'NUEVA', '1')"),
        QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'EMPRESA', '2')"),
    };
    EXPECT_FALSE(base().EjecutaLote(lote));
    ASSERT_GE(base().Errors().Count(), 1);
    EXPECT_EQ(base().Errors().Item(0).NativeError, 2627);
    EXPECT_EQ(cuenta(QStringLiteral("TA_CONFIGURACION WHERE CLAVE = 'NUEVA'")), 0);
    EXPECT_TRUE(base().EjecutaLote({lote[0]}));
    EXPECT_EQ(cuenta(QStringLiteral("TA_CONFIGURACION WHERE CLAVE = 'nueva  '")), 1);
}

TEST_F(DataLayer, EditableRecordsetAddUpdateDelete)
{
    Recordset rs;
    ASSERT_TRUE(base().AbreRecordset(QStringLiteral("SELECT TOP 1 * FROM AUX_ERR"), rs, Cursor::Dinamico, Bloqueo::Optimista));
    EXPECT_TRUE(rs.BOF() && rs.Eof());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(rs.FieldCount(), 8) << "the row's hidden key is not a field";
    rs.AddNew();
    rs.Fields(QStringLiteral("Proceso")) = QStringLiteral("Prueba");
    rs.Fields(QStringLiteral("Error")) = 2627;
    rs.Fields(QStringLiteral("sql")) = QString();        // empty, not null
    ASSERT_TRUE(rs.Update()) << base().Errors().descripciones().toStdString();
    EXPECT_EQ(rs.valor(QStringLiteral("ID")).toInt(), 1) << "identity read back after the insert";
    rs.Close();

    ASSERT_TRUE(base().AbreRecordset(QStringLiteral("SELECT * FROM AUX_ERR WHERE Proceso = 'prueba'"), rs, 2, 3));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_FALSE(rs.valor(QStringLiteral("sql")).isNull());
    EXPECT_EQ(rs.valor(QStringLiteral("sql")).toString(), QString());
    EXPECT_TRUE(rs.valor(QStringLiteral("PC")).isNull()) << "a column never written stays Null";
    rs.Fields(QStringLiteral("Descripcion")) = QStringLiteral("cambiada");
    ASSERT_TRUE(rs.Update());
    rs.Close();
    EXPECT_EQ(base().ObtieneValorCampo(QStringLiteral("AUX_ERR"), 1, QStringLiteral("Descripcion"), QStringLiteral("ID"), 3).toString(),
              QStringLiteral("cambiada"));

    ASSERT_TRUE(base().AbreRecordset(QStringLiteral("SELECT * FROM AUX_ERR"), rs, 2, 3));
    while (!rs.Eof()) {
        ASSERT_TRUE(rs.Delete());
        rs.MoveNext();
    }
    EXPECT_EQ(cuenta(QStringLiteral("AUX_ERR")), 0);
}

TEST_F(DataLayer, ForwardOnlyRecordset)
{
    Recordset rs;
    ASSERT_TRUE(base().AbreRecordset(QStringLiteral("SELECT CLAVE, VALOR, VALORAUX, CLAVE AS clave FROM TA_CONFIGURACION ORDER BY CLAVE"), rs));
    EXPECT_FALSE(rs.BOF());
    EXPECT_EQ(rs.RecordCount(), 2) << "exact on a forward-only read too";
    EXPECT_EQ(rs.valor(QStringLiteral("clave")).toString(), QStringLiteral("EMPRESA")) << "first of two equal names";
    EXPECT_TRUE(rs.valor(QStringLiteral("VALORAUX")).isNull());
    EXPECT_THROW(rs.Fields(0) = QStringLiteral("x"), ErrorEjecucion);
    rs.MoveNext();
    EXPECT_EQ(rs.valor(1).toString(), QString());
    EXPECT_FALSE(rs.valor(1).isNull()) << "an empty text is not Null";
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_THROW(rs.MoveNext(), ErrorEjecucion);
    EXPECT_THROW(rs.valor(0), ErrorEjecucion);
}

// One type per column for the whole read, whatever each value's storage
// class: declared types decide (a whole amount of a DECIMAL column is still
// a double, a DATETIME a date); a computed column takes it from its values
// in the first rows (numbers are doubles when any of them has a fraction).
// The forward-only reads, the static ones and the parallel first-row reads
// give the same names, types and values.
TEST_F(DataLayer, OneTypePerColumnOnEveryReadPath)
{
    ASSERT_TRUE(base().EjecutaLote({
        QStringLiteral("CREATE TABLE T (a INTEGER, b DOUBLE, c VARCHAR(10) COLLATE SERVIDOR, d DATETIME, e BIT, "
                       "f DECIMAL(19,4), g BLOB, h BOOLEAN, i NUMERIC, j INT, k REAL, m TEXT, \"n q\" INT, "
                       "o MONEY, p DATE, r BIGINT)"),
        QStringLiteral("INSERT INTO T VALUES (NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,"
                       "NULL,NULL,NULL)"),
        QString::fromUtf8("INSERT INTO T VALUES (1,2.5,'ñandú €','2024-01-01 00:00:00',1,3.25,x'00ff',1,7,8,9.5,'',5,"
                          "12,'2024-02-29',9000000000)"),
        QString::fromUtf8("INSERT INTO T VALUES (2,3,'x','2024-01-02 08:30:00',0,3,NULL,0,7.5,9,1,'t',6,"
                          "12.5,'2024-03-01',1)"),
    }));
    const QDateTime enero(QDate(2024, 1, 1), QTime(0, 0));
    // Column by column: its type code, and its value in the second and third rows.
    const struct { const char *columna; int tipo; QVariant segunda, tercera; } esperados[] = {
        {"a", TipoCampo::Entero, qlonglong(1), qlonglong(2)},
        {"b", TipoCampo::Doble, 2.5, 3.0},
        {"c", TipoCampo::Texto, QString::fromUtf8("ñandú €"), QStringLiteral("x")},
        {"d", TipoCampo::FechaHoraBase, enero, QDateTime(QDate(2024, 1, 2), QTime(8, 30))},
        {"e", TipoCampo::Booleano, qlonglong(1), qlonglong(0)},
        {"f", TipoCampo::Numerico, 3.25, 3.0},
        {"g", TipoCampo::Binario, QByteArray("\x00\xff", 2), QVariant(QMetaType::fromType<QString>())},
        {"h", TipoCampo::Booleano, true, false},
        {"i", TipoCampo::Numerico, 7.0, 7.5},
        {"j", TipoCampo::Entero, qlonglong(8), qlonglong(9)},
        {"k", TipoCampo::Doble, 9.5, 1.0},
        {"m", TipoCampo::Texto, QString(""), QStringLiteral("t")},
        {"n q", TipoCampo::Entero, qlonglong(5), qlonglong(6)},
        {"o", TipoCampo::Moneda, 12.0, 12.5},
        {"p", TipoCampo::FechaBase, QDateTime(QDate(2024, 2, 29), QTime(0, 0)), QDateTime(QDate(2024, 3, 1), QTime(0, 0))},
        {"r", TipoCampo::EnteroLargo, qlonglong(9000000000LL), qlonglong(1)},
        // Computed: their values in the first rows decide.
        {"f * 2", TipoCampo::Doble, 6.5, 6.0},
        {"j * 2", TipoCampo::EnteroLargo, qlonglong(16), qlonglong(18)},
        {"f * 1", TipoCampo::Doble, 3.25, 3.0},
        {"CASE WHEN a = 1 THEN 4 WHEN a = 2 THEN 4.5 END", TipoCampo::Doble, 4.0, 4.5},
        {"MIN(d, d)", TipoCampo::FechaHoraBase, enero, QDateTime(QDate(2024, 1, 2), QTime(8, 30))},
        {"c || ''", TipoCampo::Texto, QString::fromUtf8("ñandú €"), QStringLiteral("x")},
    };
    QStringList columnas;
    for (const auto &e : esperados)
        columnas << (qstrcmp(e.columna, "n q") == 0 ? QStringLiteral("\"n q\"") : QString::fromUtf8(e.columna));
    const QString sql = QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
                        QStringLiteral(" FROM T ORDER BY a");
    Recordset adelante, estatico;
    ASSERT_TRUE(base().AbreRecordset(sql, adelante)) << base().Errors().descripciones().toStdString();
    ASSERT_TRUE(base().AbreRecordset(sql, estatico, Cursor::Estatico, Bloqueo::SoloLectura));
    ASSERT_EQ(adelante.FieldCount(), int(std::size(esperados)));
    ASSERT_EQ(estatico.FieldCount(), int(std::size(esperados)));
    QSqlQuery q(base().conexion().db());
    ASSERT_TRUE(q.exec(base().PreparaSQL(sql)));
    for (int fila = 0; fila < 3; ++fila) {
        ASSERT_FALSE(adelante.Eof());
        ASSERT_FALSE(estatico.Eof());
        for (int i = 0; i < adelante.FieldCount(); ++i) {
            const auto &e = esperados[i];
            EXPECT_EQ(adelante.nombreCampo(i), q.record().fieldName(i)) << e.columna;
            EXPECT_EQ(estatico.nombreCampo(i), adelante.nombreCampo(i)) << e.columna;
            EXPECT_EQ(adelante.tipoCampo(i), e.tipo) << e.columna << " fila " << fila;
            EXPECT_EQ(estatico.tipoCampo(i), e.tipo) << e.columna << " fila " << fila;
            const QVariant v = adelante.valor(i);
            EXPECT_EQ(v, estatico.valor(i)) << e.columna << " fila " << fila;
            EXPECT_EQ(v.metaType(), estatico.valor(i).metaType()) << e.columna << " fila " << fila;
            if (fila == 0) {
                EXPECT_TRUE(v.isNull()) << e.columna;
                EXPECT_EQ(v.metaType(), QMetaType::fromType<QString>()) << "Null is a null text, as the driver gives it";
            } else {
                const QVariant &esperado = fila == 1 ? e.segunda : e.tercera;
                EXPECT_EQ(v.metaType(), esperado.metaType()) << e.columna << " fila " << fila;
                EXPECT_EQ(v, esperado) << e.columna << " fila " << fila;
            }
        }
        adelante.MoveNext();
        estatico.MoveNext();
    }
    EXPECT_TRUE(adelante.Eof());
    for (int i = 0; i < adelante.FieldCount(); ++i) EXPECT_EQ(adelante.tipoCampo(i), esperados[i].tipo) << "after the last row";

    // The parallel first-row read gives the row as the caller's read does.
    LecturaParalela paralela(base());
    const QString segunda = sql + QStringLiteral(" LIMIT 1 OFFSET 1");
    paralela.inicia(segunda);
    QVariantList fila;
    ASSERT_TRUE(paralela.resultado(fila));
    ASSERT_TRUE(base().AbreRecordset(segunda, adelante));
    ASSERT_EQ(fila.size(), adelante.FieldCount());
    for (int i = 0; i < fila.size(); ++i) {
        EXPECT_EQ(fila.at(i), adelante.valor(i)) << esperados[i].columna;
        EXPECT_EQ(fila.at(i).metaType(), adelante.valor(i).metaType()) << esperados[i].columna;
    }

    // Bound values of each kind come back as they went.
    ASSERT_TRUE(base().AbreRecordset(QStringLiteral("SELECT a, c FROM T WHERE c = ? OR a = ? OR b = ? OR d = ? OR f = ?"), adelante,
                                     Cursor::SoloAdelante, Bloqueo::SoloLectura,
                                     {QString::fromUtf8("ÑANDÚ €  "), 7, 2.5, QDate(2024, 1, 1),
                                      QVariant::fromValue(Currency::desdeEntero(3))}));
    EXPECT_EQ(adelante.valor(0), QVariant(qlonglong(1)));
    ASSERT_TRUE(base().AbreRecordset(QStringLiteral("SELECT ? AS p, ? AS q, ? AS r, ? AS s, ? AS t"), adelante,
                                     Cursor::SoloAdelante, Bloqueo::SoloLectura,
                                     {QVariant(), true, QString(), QByteArray("\x01\x02", 2), QDate(2024, 5, 6)}));
    EXPECT_TRUE(adelante.valor(0).isNull());
    EXPECT_EQ(adelante.valor(1), QVariant(qlonglong(1)));
    EXPECT_EQ(adelante.valor(2), QVariant(QString("")));
    EXPECT_EQ(adelante.valor(3), QVariant(QByteArray("\x01\x02", 2)));
    EXPECT_EQ(adelante.valor(4), QVariant(QDateTime(QDate(2024, 5, 6), QTime(0, 0))));
    ASSERT_TRUE(base().AbreRecordset(QStringLiteral("SELECT * FROM T WHERE 0"), adelante));
    EXPECT_EQ(adelante.tipoCampo(3), TipoCampo::FechaHoraBase) << "an empty result still has its declared types";
    // Types of computed columns settle within the first 256 rows, read
    // ahead as needed; the rows keep their order whatever was read ahead.
    const QString muchas = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
        "SELECT i, CASE WHEN i > 300 THEN i + 0.5 ELSE i END AS tarde, CASE WHEN i > 10 THEN i + 0.5 ELSE i END AS pronto, "
        "CASE WHEN i > 300 THEN i END AS nulas FROM n");
    ASSERT_TRUE(base().AbreRecordset(muchas, adelante));
    ASSERT_TRUE(base().AbreRecordset(muchas, estatico, Cursor::Estatico, Bloqueo::SoloLectura));
    for (Recordset *rs : {&adelante, &estatico}) {
        EXPECT_EQ(rs->tipoCampo(1), TipoCampo::EnteroLargo);
        EXPECT_EQ(rs->tipoCampo(2), TipoCampo::Doble);
        EXPECT_EQ(rs->valor(2), QVariant(1.0));
    }
    EXPECT_EQ(adelante.tipoCampo(3), TipoCampo::Variante) << "Null in all the first rows: no type yet";
    for (int n = 1; n <= 600; ++n) {
        ASSERT_FALSE(adelante.Eof()) << n;
        ASSERT_EQ(adelante.valor(0).toInt(), n);
        for (int i = 0; i < 4; ++i) ASSERT_EQ(adelante.valor(i), estatico.valor(i)) << n << " " << i;
        if (n == 301) {
            EXPECT_EQ(adelante.valor(1), QVariant(301.5)) << "a fraction in an integer column is kept";
            EXPECT_EQ(adelante.tipoCampo(3), TipoCampo::EnteroLargo) << "its first value decides";
        }
        adelante.MoveNext();
        estatico.MoveNext();
    }
    EXPECT_TRUE(adelante.Eof());
    EXPECT_TRUE(estatico.Eof());

    // Names as the driver gives them.
    const QString nombres = QStringLiteral("SELECT 1 AS \"x\"\"y\", a + 1, NULL AS z FROM T");
    ASSERT_TRUE(base().AbreRecordset(nombres, adelante));
    ASSERT_TRUE(q.exec(nombres));
    for (int i = 0; i < q.record().count(); ++i) EXPECT_EQ(adelante.nombreCampo(i), q.record().fieldName(i));
}

// The count of a forward-only read is exact right after opening, and stays
// so as the read moves: bound values, an order, a limit and rows read ahead
// for the columns' types make no difference.
TEST_F(DataLayer, RecordCountOfForwardOnlyReads)
{
    const struct { const char *sql; QVariantList valores; int filas; } casos[] = {
        {"SELECT CLAVE FROM TA_CONFIGURACION WHERE GRUPO = ? ORDER BY CLAVE", {QStringLiteral("datos")}, 2},
        {"SELECT CLAVE FROM TA_CONFIGURACION WHERE 0", {}, 0},
        {"SELECT TOP 1 CLAVE FROM TA_CONFIGURACION ORDER BY CLAVE DESC", {}, 1},
        {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
         "SELECT i, CASE WHEN i > 500 THEN 0.5 END FROM n -- fin",
         {},
         1000},
    };
    for (const auto &c : casos) {
        Recordset rs;
        ASSERT_TRUE(base().AbreRecordset(QString::fromUtf8(c.sql), rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, c.valores))
            << c.sql;
        EXPECT_EQ(rs.RecordCount(), c.filas) << c.sql;
        int leidas = 0;
        for (; !rs.Eof(); rs.MoveNext()) ++leidas;
        EXPECT_EQ(leidas, c.filas) << c.sql;
        EXPECT_EQ(rs.RecordCount(), c.filas) << c.sql;
    }
}

TEST_F(DataLayer, ForwardOnlyReadErrorsAndClosedConnection)
{
    const struct { const char *sql; QVariantList valores; int nativo; } casos[] = {
        {"SELECT * FROM NO_EXISTE", {}, 208},
        {"SELECT ?", {}, 0},
        {"SELECT 1; SELECT 2", {}, 0},
    };
    for (const auto &c : casos) {
        Recordset rs;
        EXPECT_FALSE(base().AbreRecordset(QString::fromUtf8(c.sql), rs, Cursor::SoloAdelante, Bloqueo::SoloLectura,
                                          c.valores))
            << c.sql;
        ASSERT_EQ(base().Errors().Count(), 1) << c.sql;
        if (c.nativo) {
            EXPECT_EQ(base().Errors().Item(0).NativeError, c.nativo) << c.sql;
        }
        EXPECT_FALSE(base().Errors().Item(0).Description.isEmpty()) << c.sql;
    }
    // A row that fails to be read is an error, not the end of the rows.
    Recordset fechas;
    ASSERT_TRUE(base().AbreRecordset(
        QStringLiteral("SELECT CONVERT(datetime, f, 103) FROM (SELECT '01/02/2024' AS f UNION ALL SELECT 'no es fecha')"),
        fechas));
    EXPECT_FALSE(fechas.Eof());
    EXPECT_THROW(fechas.MoveNext(), ErrorEjecucion);
    EXPECT_TRUE(fechas.Eof());
    EXPECT_EQ(base().Errors().Count(), 1);

    // A read left open does not keep the connection from closing; it then
    // reports itself closed rather than reading freed memory.
    Recordset abierto;
    ASSERT_TRUE(base().AbreRecordset(QStringLiteral("SELECT CLAVE FROM TA_CONFIGURACION"), abierto));
    base().conexion().Close();
    EXPECT_THROW(abierto.valor(0), ErrorEjecucion);
    abierto.MoveNext();
    EXPECT_TRUE(abierto.Eof());
}

// First rows read on a connection of its own, beside the caller: the same
// row as the caller's own read, one query after another on the same
// object, errors reported as the caller's, and a query still running when
// the next starts (or when the object goes) is stopped, not waited for.
TEST_F(DataLayer, LecturaParalelaLeeComoLaConexion)
{
    const QString sql = QStringLiteral("SELECT CODIGO, DESCRIPCION, SALDO, FECHAALTA FROM MA_CUENTAS WHERE CODIGO = ?");
    const QString larga = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                                         "SELECT COUNT(*) FROM n");
    QElapsedTimer reloj;
    reloj.start();
    LecturaParalela lectura(base());
    QVariantList fila;
    lectura.inicia(larga);
    lectura.inicia(sql, {QStringLiteral("112010001")});
    ASSERT_TRUE(lectura.resultado(fila));
    Recordset rs;
    ASSERT_TRUE(base().AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {QStringLiteral("112010001")}));
    ASSERT_EQ(fila.size(), rs.FieldCount());
    for (int i = 0; i < fila.size(); ++i) EXPECT_EQ(fila.at(i), rs.valor(i)) << i;

    lectura.inicia(sql, {QStringLiteral("no existe")});
    EXPECT_TRUE(lectura.resultado(fila));
    EXPECT_TRUE(fila.isEmpty());

    lectura.inicia(QStringLiteral("SELECT * FROM NO_EXISTE"));
    EXPECT_FALSE(lectura.resultado(fila));
    ASSERT_EQ(base().Errors().Count(), 1);
    EXPECT_EQ(base().Errors().Item(0).NativeError, 208);

    // What only the caller's connection sees is read there after all.
    ASSERT_TRUE(base().EjecutaSQL(QStringLiteral("CREATE TEMP TABLE SOLO_AQUI (X INTEGER)")));
    ASSERT_TRUE(base().EjecutaSQL(QStringLiteral("INSERT INTO SOLO_AQUI VALUES (7)")));
    lectura.inicia(QStringLiteral("SELECT X FROM SOLO_AQUI"));
    ASSERT_TRUE(lectura.resultado(fila));
    EXPECT_EQ(fila, QVariantList{qlonglong(7)});

    // A procedure of the embedded engine runs on the caller's connection.
    RegistroProcedimientos::registra(QStringLiteral("sp_PruebaParalela"),
        [](DLL_BaseDatos &, const QVariantList &args, ResultadoProcedimiento &r, QString *) {
            r.columnas = {QStringLiteral("Valor")};
            r.filas.append({args.value(0)});
            return true;
        });
    lectura.inicia(QStringLiteral("EXEC sp_PruebaParalela 'hola'"));
    ASSERT_TRUE(lectura.resultado(fila));
    EXPECT_EQ(fila, QVariantList{QStringLiteral("hola")});

    lectura.inicia(larga);
    EXPECT_LT(reloj.elapsed(), 5000);
}

// Whether a statement of the connection stands open on a row.
bool LeeEnLaConexion(DLL_BaseDatos &b)
{
    const QVariant v = b.conexion().db().driver()->handle();
    sqlite3 *h = qstrcmp(v.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3 *const *>(v.constData()) : nullptr;
    for (sqlite3_stmt *s = h ? sqlite3_next_stmt(h, nullptr) : nullptr; s; s = sqlite3_next_stmt(h, s))
        if (sqlite3_stmt_busy(s)) return true;
    return false;
}

// Rows read ahead on a connection of their own: the same rows, values and
// types as the caller's read over many blocks; what only the caller's
// connection sees (its transaction's rows, a temporary table) read there;
// errors at the start and at a row as the caller's read gives them; a write
// of the caller's while the read is open neither waits for the time-out nor
// loses a row; a read left early, or under a connection that closes, stops.
TEST_F(DataLayer, LecturaAnticipadaLeeComoLaConexion)
{
    base().conexion().setCommandTimeout(2);
    ASSERT_TRUE(base().EjecutaSQL(QStringLiteral(
        "CREATE TABLE MUCHAS (I INTEGER PRIMARY KEY, TEXTO VARCHAR(20) COLLATE SERVIDOR, FECHA DATETIME, IMPORTE DECIMAL(19,4))")));
    ASSERT_TRUE(base().EjecutaSQL(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
        "INSERT INTO MUCHAS SELECT i, CASE WHEN i % 7 THEN 'fila <' || i || '> ñ' END, "
        "'2026-01-' || printf('%02d', 1 + i % 28) || ' 00:00:00', i / 4.0 FROM n")));
    const QString sql = QStringLiteral(
        "SELECT I, TEXTO, FECHA, IMPORTE, CASE WHEN I > 300 THEN I + 0.5 ELSE I END AS TARDE, "
        "CASE WHEN I > 2000 THEN 'x' END AS NULAS, CASE WHEN I % 5 = 0 THEN X'00FF' END AS BYTES FROM MUCHAS ORDER BY I");
    Recordset propia, anticipada;
    ASSERT_TRUE(base().AbreRecordset(sql, propia));
    ASSERT_TRUE(base().AbreLecturaAnticipada(sql, anticipada));
    ASSERT_EQ(anticipada.FieldCount(), propia.FieldCount());
    for (int i = 0; i < propia.FieldCount(); ++i) EXPECT_EQ(anticipada.nombreCampo(i), propia.nombreCampo(i));
    propia.Close();
    EXPECT_FALSE(LeeEnLaConexion(base())) << "the rows are read on another connection";
    ASSERT_TRUE(base().AbreRecordset(sql, propia));
    for (int n = 1; n <= 10000; ++n) {
        ASSERT_FALSE(anticipada.Eof()) << n;
        for (int i = 0; i < propia.FieldCount(); ++i) {
            ASSERT_EQ(anticipada.valor(i), propia.valor(i)) << n << " " << i;
            ASSERT_EQ(anticipada.valor(i).metaType(), propia.valor(i).metaType()) << n << " " << i;
            ASSERT_EQ(anticipada.tipoCampo(i), propia.tipoCampo(i)) << n << " " << i;
        }
        anticipada.MoveNext();
        propia.MoveNext();
    }
    EXPECT_TRUE(anticipada.Eof());
    EXPECT_TRUE(propia.Eof());

    // The caller writes while the read is open: the rest of the read is
    // read first, the write goes through at once and the read misses nothing.
    ASSERT_TRUE(base().AbreLecturaAnticipada(QStringLiteral("SELECT I FROM MUCHAS ORDER BY I"), anticipada));
    QElapsedTimer reloj;
    reloj.start();
    ASSERT_TRUE(base().EjecutaSQL(QStringLiteral("DELETE FROM MUCHAS WHERE I > 10")));
    EXPECT_LT(reloj.elapsed(), 1500);
    int filas = 0;
    for (; !anticipada.Eof(); anticipada.MoveNext()) ASSERT_EQ(anticipada.valor(0).toInt(), ++filas);
    EXPECT_EQ(filas, 10000);
    EXPECT_EQ(cuenta(QStringLiteral("MUCHAS")), 10);

    // What another connection would not see is read on the caller's.
    ASSERT_TRUE(base().conexion().BeginTrans());
    ASSERT_TRUE(base().EjecutaSQL(QStringLiteral("INSERT INTO MUCHAS (I) VALUES (5000)")));
    ASSERT_TRUE(base().AbreLecturaAnticipada(QStringLiteral("SELECT COUNT(*) FROM MUCHAS"), anticipada));
    EXPECT_EQ(anticipada.valor(0).toInt(), 11);
    anticipada.Close();
    ASSERT_TRUE(base().conexion().RollbackTrans());
    ASSERT_TRUE(base().EjecutaSQL(QStringLiteral("CREATE TEMP TABLE MUCHAS (I INTEGER)")));
    ASSERT_TRUE(base().AbreLecturaAnticipada(QStringLiteral("SELECT COUNT(*) FROM MUCHAS"), anticipada));
    EXPECT_EQ(anticipada.valor(0).toInt(), 0) << "the temporary table, not the file's";
    anticipada.Close();
    ASSERT_TRUE(base().EjecutaSQL(QStringLiteral("DROP TABLE temp.MUCHAS")));

    // Errors as the caller's read gives them.
    EXPECT_FALSE(base().AbreLecturaAnticipada(QStringLiteral("SELECT * FROM NO_EXISTE"), anticipada));
    ASSERT_EQ(base().Errors().Count(), 1);
    EXPECT_EQ(base().Errors().Item(0).NativeError, 208);
    // A failing row among the first ones or far after them.
    for (const int mala : {500, 5000}) {
        const QString falla =
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                           "SELECT CASE WHEN i = %1 THEN abs(-9223372036854775808) ELSE i END FROM n")
                .arg(mala);
        ASSERT_TRUE(base().AbreLecturaAnticipada(falla, anticipada));
        EXPECT_FALSE(LeeEnLaConexion(base()));
        int hasta = 0;
        try {
            for (; !anticipada.Eof(); anticipada.MoveNext()) hasta = anticipada.valor(0).toInt();
            ADD_FAILURE() << "the failing row ended the read as if the rows had ended";
        } catch (const ErrorEjecucion &) {
        }
        EXPECT_EQ(hasta, mala - 1);
        EXPECT_EQ(base().Errors().Count(), 1);
    }

    // A read without end, left early, and one under a connection that closes.
    const QString sinFin = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i FROM n");
    reloj.restart();
    {
        Recordset dejada;
        ASSERT_TRUE(base().AbreLecturaAnticipada(sinFin, dejada));
        for (int n = 0; n < 1000; ++n) dejada.MoveNext();
        EXPECT_EQ(dejada.valor(0).toInt(), 1001);
    }
    ASSERT_TRUE(base().AbreLecturaAnticipada(sinFin, anticipada));
    base().conexion().Close();
    EXPECT_THROW(anticipada.valor(0), ErrorEjecucion);
    anticipada.MoveNext();
    EXPECT_TRUE(anticipada.Eof());
    EXPECT_LT(reloj.elapsed(), 5000);
}

// The connection keeps its prepared statements for the next read of the
// same text: a kept statement follows a schema that changed, two reads of
// one text at once each have their own, a text of two statements is still
// refused, and the engine runs with the program's memory map and cache.
TEST_F(DataLayer, SentenciasGuardadasSiguenAlEsquema)
{
    const QString todo = QStringLiteral("SELECT * FROM PADRE");
    for (int vez = 0; vez < 2; ++vez) {
        Recordset rs;
        ASSERT_TRUE(base().AbreRecordset(todo, rs));
        EXPECT_EQ(rs.FieldCount(), 1);
    }
    ASSERT_TRUE(base().EjecutaSQL(QStringLiteral("ALTER TABLE PADRE ADD COLUMN EXTRA INTEGER DEFAULT 5")));
    {
        Recordset rs;
        ASSERT_TRUE(base().AbreRecordset(todo, rs));
        ASSERT_EQ(rs.FieldCount(), 2);
        EXPECT_EQ(rs.valor(1).toInt(), 5);
    }

    ASSERT_TRUE(base().EjecutaSQL(QStringLiteral("INSERT INTO PADRE (CODIGO) VALUES ('   2')")));
    const QString orden = QStringLiteral("SELECT CODIGO FROM PADRE WHERE CODIGO >= ? ORDER BY CODIGO");
    Recordset uno, otro;
    ASSERT_TRUE(base().AbreRecordset(orden, uno, Cursor::SoloAdelante, Bloqueo::SoloLectura, {QStringLiteral("   1")}));
    ASSERT_TRUE(base().AbreRecordset(orden, otro, Cursor::SoloAdelante, Bloqueo::SoloLectura, {QStringLiteral("   2")}));
    ASSERT_FALSE(uno.Eof());
    ASSERT_FALSE(otro.Eof());
    EXPECT_EQ(uno.valor(0).toString(), QStringLiteral("   1"));
    EXPECT_EQ(otro.valor(0).toString(), QStringLiteral("   2"));
    uno.MoveNext();
    otro.MoveNext();
    EXPECT_EQ(uno.valor(0).toString(), QStringLiteral("   2"));
    EXPECT_TRUE(otro.Eof());

    Recordset dos;
    EXPECT_FALSE(base().AbreRecordset(QStringLiteral("SELECT 1; SELECT 2"), dos));
    EXPECT_EQ(base().Errors().Count(), 1);

    Recordset mapa, cache;
    ASSERT_TRUE(base().AbreRecordset(QStringLiteral("PRAGMA mmap_size"), mapa));
    EXPECT_GE(mapa.valor(0).toLongLong(), 1LL << 30);   // the engine's own limit may be a little under 2 GB
    ASSERT_TRUE(base().AbreRecordset(QStringLiteral("PRAGMA cache_size"), cache));
    EXPECT_EQ(cache.valor(0).toLongLong(), -16384);
}

// The parallel reads keep their read-only connection between pages, and
// never read from a file the base no longer has open.
TEST_F(DataLayer, LecturaParalelaReusaSuConexionDelMismoArchivo)
{
    const QString sql = QStringLiteral("SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = ?");
    QVariantList fila;
    for (int vez = 0; vez < 2; ++vez) {
        LecturaParalela lectura(base());
        lectura.inicia(sql, {QStringLiteral("112010001")});
        ASSERT_TRUE(lectura.resultado(fila));
        EXPECT_EQ(fila, QVariantList{QStringLiteral("Cliente 'Uno'")});
    }
    // What the caller writes is read by the kept connection.
    ASSERT_TRUE(base().EjecutaSQL(QStringLiteral("UPDATE MA_CUENTAS SET DESCRIPCION = 'Otro' WHERE CODIGO = '112010001'")));
    {
        LecturaParalela lectura(base());
        lectura.inicia(sql, {QStringLiteral("112010001")});
        ASSERT_TRUE(lectura.resultado(fila));
        EXPECT_EQ(fila, QVariantList{QStringLiteral("Otro")});
    }
    // Another file opened on the same object: its own rows.
    BasePrueba segunda(QStringLiteral("CREATE TABLE MA_CUENTAS (CODIGO VARCHAR(15) COLLATE SERVIDOR PRIMARY KEY, "
                                      "DESCRIPCION VARCHAR(100) COLLATE SERVIDOR);"
                                      "INSERT INTO MA_CUENTAS VALUES ('112010001', 'Segunda')"));
    base().BaseDeDatos = segunda.archivo();
    bool blanco = false;
    base().OpenServerADODB(blanco, 3, QString());
    ASSERT_TRUE(base().Conectado());
    LecturaParalela lectura(base());
    lectura.inicia(sql, {QStringLiteral("112010001")});
    ASSERT_TRUE(lectura.resultado(fila));
    EXPECT_EQ(fila, QVariantList{QStringLiteral("Segunda")});
}

// The threads of this process now.
QSet<QString> HilosDelProceso()
{
    const QStringList l = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return QSet<QString>(l.begin(), l.end());
}

// The reads aside run on threads kept with their connections: a page that
// reads the balance of thousands of accounts starts no thread for each.
TEST_F(DataLayer, LecturasApartePorHilosGuardados)
{
    const QString sql = QStringLiteral("SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = ?");
    const QSet<QString> antes = HilosDelProceso();
    QVariantList fila;
    QSet<QString> conUno;
    {
        LecturaParalela lectura(base());
        lectura.inicia(sql, {QStringLiteral("112010001")});
        ASSERT_TRUE(lectura.resultado(fila));
        conUno = HilosDelProceso();
        ASSERT_EQ(conUno.size(), antes.size() + 1) << "the read's thread stays";
        for (int i = 0; i < 300; ++i) {
            lectura.inicia(sql, {i % 2 ? QStringLiteral("112010001") : QStringLiteral("no existe")});
            ASSERT_TRUE(lectura.resultado(fila));
            EXPECT_EQ(fila.isEmpty(), i % 2 == 0);
        }
        EXPECT_EQ(HilosDelProceso(), conUno) << "the same thread read them all";
    }
    // The next page's reads: the same connection, the same thread.
    LecturaParalela otra(base());
    otra.inicia(sql, {QStringLiteral("112010001")});
    ASSERT_TRUE(otra.resultado(fila));
    EXPECT_EQ(fila, QVariantList{QStringLiteral("Cliente 'Uno'")});
    EXPECT_EQ(HilosDelProceso(), conUno);
}

// The queries of one parallel reader are read in one go (one read lock
// for a page's thousands of balances), and the lock goes with the reader:
// the caller writes at once afterwards, and the next reader sees it.
TEST_F(DataLayer, LecturaParalelaSueltaSuLecturaAlTerminar)
{
    const QString sql = QStringLiteral("SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = ?");
    QVariantList fila;
    {
        LecturaParalela lectura(base());
        for (int i = 0; i < 50; ++i) {
            lectura.inicia(sql, {i % 2 ? QStringLiteral("112010001") : QStringLiteral("no existe")});
            ASSERT_TRUE(lectura.resultado(fila));
            EXPECT_EQ(fila.isEmpty(), i % 2 == 0);
        }
    }
    base().conexion().setCommandTimeout(1);
    ASSERT_TRUE(base().EjecutaSQL(QStringLiteral("UPDATE MA_CUENTAS SET DESCRIPCION = 'Nueva' WHERE CODIGO = '112010001'")))
        << "the reader left a read lock behind";
    LecturaParalela otra(base());
    otra.inicia(sql, {QStringLiteral("112010001")});
    ASSERT_TRUE(otra.resultado(fila));
    EXPECT_EQ(fila, QVariantList{QStringLiteral("Nueva")});
}

// A query read at once, on the caller's thread, answers as `resultado`
// does (a row, no row, an error as the caller's, what only the caller's
// connection sees read there), mixed with queries started on the reader's
// thread; its read lock goes with the reader as theirs does.
TEST_F(DataLayer, LecturaParalelaLeeAlPedir)
{
    const QString sql = QStringLiteral("SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = ?");
    Recordset rs;
    ASSERT_TRUE(base().AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {QStringLiteral("112010001")}));
    const QVariantList esperada{rs.valor(0)};
    rs.Close();
    QVariantList fila;
    {
        LecturaParalela lectura(base());
        ASSERT_TRUE(lectura.lee(sql, {QStringLiteral("112010001")}, fila));
        EXPECT_EQ(fila, esperada);
        lectura.inicia(sql, {QStringLiteral("no existe")});
        ASSERT_TRUE(lectura.lee(sql, {QStringLiteral("112010001")}, fila));   // the one started is stopped
        EXPECT_EQ(fila, esperada);
        lectura.inicia(sql, {QStringLiteral("112010001")});
        ASSERT_TRUE(lectura.resultado(fila));
        EXPECT_EQ(fila, esperada);
        ASSERT_TRUE(lectura.lee(sql, {QStringLiteral("no existe")}, fila));
        EXPECT_TRUE(fila.isEmpty());

        EXPECT_FALSE(lectura.lee(QStringLiteral("SELECT * FROM NO_EXISTE"), {}, fila));
        ASSERT_EQ(base().Errors().Count(), 1);
        EXPECT_EQ(base().Errors().Item(0).NativeError, 208);
        ASSERT_TRUE(base().EjecutaSQL(QStringLiteral("CREATE TEMP TABLE SOLO_AQUI (X INTEGER)")));
        ASSERT_TRUE(base().EjecutaSQL(QStringLiteral("INSERT INTO SOLO_AQUI VALUES (7)")));
        ASSERT_TRUE(lectura.lee(QStringLiteral("SELECT X FROM SOLO_AQUI"), {}, fila));
        EXPECT_EQ(fila, QVariantList{qlonglong(7)});
        EXPECT_EQ(base().Errors().Count(), 0);
    }
    base().conexion().setCommandTimeout(1);
    ASSERT_TRUE(base().EjecutaSQL(QStringLiteral("UPDATE MA_CUENTAS SET DESCRIPCION = 'Nueva' WHERE CODIGO = '112010001'")))
        << "the reader left a read lock behind";
}

TEST_F(DataLayer, BoundValuesAndLookups)
{
    // Values with quotes reach the engine bound, and are found.
    Recordset rs;
    EXPECT_TRUE(base().ExisteRegistro(QStringLiteral("MA_CUENTAS"), QStringLiteral("A'1"), QStringLiteral("CodigoOpcional"), rs));
    EXPECT_EQ(rs.valor(QStringLiteral("CODIGO")).toString(), QStringLiteral("112010001"));
    EXPECT_FALSE(base().ExisteRegistro(QStringLiteral("MA_CUENTAS"), QStringLiteral("x' OR '1'='1"), QStringLiteral("CODIGO"), rs));
    EXPECT_EQ(base().ObtieneValorCampo(QStringLiteral("MA_CUENTAS"), QStringLiteral("999"), QStringLiteral("DESCRIPCION"),
                                       QStringLiteral("CODIGO")).toString(), QString());
    EXPECT_THROW(base().ObtieneValorCampo(QStringLiteral("MA_CUENTAS; DROP TABLE PADRE"), 1, QStringLiteral("X"), QStringLiteral("Y")),
                 ErrorEjecucion);
    // Dates bound as dates are stored as the engine's ISO text.
    ASSERT_TRUE(base().EjecutaSQL(QStringLiteral("UPDATE MA_CUENTAS SET FECHAALTA = ?, SALDO = ? WHERE CODIGO = ?"),
                                  {QDateTime(QDate(2026, 12, 1), QTime(8, 30)), QVariant::fromValue(Currency::desdeTexto(QStringLiteral("1234.5678"))),
                                   QStringLiteral("112010001")}));
    ASSERT_TRUE(base().AbreRecordset(
        QStringLiteral("SELECT FECHAALTA, SALDO, FECHAALTA = '2026-12-01 08:30:00' FROM MA_CUENTAS"), rs));
    EXPECT_EQ(rs.valor(0), QVariant(QDateTime(QDate(2026, 12, 1), QTime(8, 30))));
    EXPECT_EQ(rs.valor(2).toInt(), 1);
    EXPECT_EQ(Currency::desdeVariant(rs.valor(1)).aTexto(4), QStringLiteral("1234.5678"));
}

TEST_F(DataLayer, FormatoSQLWritesSafeLiterals)
{
    EXPECT_EQ(base().FormatoSQL(QStringLiteral("O'Higgins"), QStringLiteral("'")), QStringLiteral("'O''Higgins'"));
    EXPECT_EQ(base().FormatoSQL(QString(), QStringLiteral("'")), QStringLiteral("''"));
    EXPECT_EQ(base().FormatoSQL(QStringLiteral("12,50"), QStringLiteral("@")), QStringLiteral("12.50"));
    EXPECT_EQ(base().FormatoSQL(1.5, QStringLiteral("@")), QStringLiteral("1.5"));
    EXPECT_EQ(base().FormatoSQL(42, QStringLiteral("@")), QStringLiteral("42"));
    EXPECT_THROW(base().FormatoSQL(QStringLiteral("1; DROP TABLE X"), QStringLiteral("@")), ErrorEjecucion);
    EXPECT_EQ(base().FormatoSQL(QDate(2026, 1, 31), QStringLiteral("'")), QStringLiteral("'2026-01-31 00:00:00'"));
    // The empty delimiter is a bare literal too; Null or an empty value there is NULL.
    EXPECT_EQ(base().FormatoSQL(QStringLiteral("3,25"), QString()), QStringLiteral("3.25"));
    EXPECT_EQ(base().FormatoSQL(7, QString()), QStringLiteral("7"));
    for (const QString &delimitador : {QString(), QStringLiteral("@")}) {
        EXPECT_EQ(base().FormatoSQL(QVariant(), delimitador), QStringLiteral("NULL"));
        EXPECT_EQ(base().FormatoSQL(QString(), delimitador), QStringLiteral("NULL"));
        EXPECT_EQ(base().FormatoSQL(QStringLiteral("  "), delimitador), QStringLiteral("NULL"));
        EXPECT_THROW(base().FormatoSQL(QStringLiteral("1 OR 1=1"), delimitador), ErrorEjecucion);
    }
    EXPECT_EQ(base().FormatoSQL(QVariant(QMetaType(QMetaType::Int)), QStringLiteral("'")), QStringLiteral("NULL"));
}

TEST_F(DataLayer, ColumnsWithTheirDeclaredSize)
{
    const auto cols = base().ColumnasTabla(QStringLiteral("MA_CUENTAS"));
    ASSERT_EQ(cols.size(), 5);
    EXPECT_EQ(cols[0].nombre, QStringLiteral("CODIGO"));
    EXPECT_EQ(cols[0].tipo, QStringLiteral("VARCHAR(15)"));
    EXPECT_EQ(cols[0].tamano, 15);
    EXPECT_EQ(cols[3].tamano, 0);
    EXPECT_TRUE(base().ColumnasTabla(QStringLiteral("NO_EXISTE")).isEmpty());
}

TEST_F(DataLayer, ProceduresLiveInCode)
{
    RegistroProcedimientos::registra(QStringLiteral("sp_Prueba"),
        [](DLL_BaseDatos &, const QVariantList &args, ResultadoProcedimiento &r, QString *) {
            r.columnas = {QStringLiteral("Valor"), QStringLiteral("ValorAux")};
            r.filas.append({args.value(0), QVariant()});
            return true;
        });
    Recordset rs;
    ASSERT_TRUE(base().AbreRecordset(QStringLiteral("EXEC dbo.sp_prueba 'hola'"), rs));
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.valor(QStringLiteral("valor")).toString(), QStringLiteral("hola"));
    EXPECT_FALSE(base().AbreRecordset(QStringLiteral("EXEC NO_HAY"), rs));
    EXPECT_TRUE(base().Errors().Item(0).Description.contains(QStringLiteral("NO_HAY")));
}

// A database that another writer holds: the wait for its lock is bounded by
// the command timeout and spent once, and what fails says that the database
// is busy, not that it is no database.
TEST(OpenDatabase, HeldByAnotherWriterIsBusyAfterOneWait)
{
    BasePrueba db(QString::fromUtf8(kEsquema));
    sqlite3 *otro = nullptr;
    ASSERT_EQ(sqlite3_open(db.archivo().toUtf8().constData(), &otro), SQLITE_OK);
    teska::registraExtensionesSqlite(otro);
    const auto otroEjecuta = [&](const char *sql) { ASSERT_EQ(sqlite3_exec(otro, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; };
    const auto abre = [&](DLL_BaseDatos &b) {
        b.Servidor = QStringLiteral("SQLITE");
        b.BaseDeDatos = db.archivo();
        b.conexion().setCommandTimeout(1);
        bool blanco = false;
        b.OpenServerADODB(blanco, 3, QString());
    };

    // Held for reading and writing, or for writing only: the database does not open.
    for (const char *toma : {"BEGIN EXCLUSIVE", "BEGIN IMMEDIATE"}) {
        otroEjecuta(toma);
        DLL_BaseDatos b;
        abre(b);
        EXPECT_FALSE(b.Conectado()) << toma;
        EXPECT_TRUE(b.ultimoErrorConexion().contains(QStringLiteral("ocupada"))) << b.ultimoErrorConexion().toStdString();
        EXPECT_FALSE(b.ultimoErrorConexion().contains(QStringLiteral("no es una base de datos")));
        otroEjecuta("ROLLBACK");
    }

    // Taken while the connection is open: the writes fail as busy (the
    // server's lock time-out), the reads that the lock allows still work.
    DLL_BaseDatos &base = db.base();
    base.conexion().setCommandTimeout(1);
    otroEjecuta("BEGIN IMMEDIATE");
    otroEjecuta("UPDATE TA_CONFIGURACION SET VALOR = 'otro' WHERE CLAVE = 'VACIO'");
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(base.EjecutaSQL(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'x' WHERE CLAVE = 'EMPRESA'")));
        ASSERT_EQ(base.Errors().Count(), 1);
        EXPECT_EQ(base.Errors().Item(0).NativeError, ErrorNativo::TiempoBloqueoAgotado);
        EXPECT_TRUE(base.Errors().Item(0).Description.contains(QStringLiteral("ocupada")))
            << base.Errors().Item(0).Description.toStdString();
        EXPECT_TRUE(base.conexion().ocupada()) << "the wait was spent: the next statement fails without another";
    }
    Recordset rs;
    ASSERT_TRUE(base.AbreRecordset(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'EMPRESA'"), rs));
    EXPECT_EQ(rs.valor(0).toString(), QStringLiteral("Demo S.A."));
    rs.Close();
    otroEjecuta("COMMIT");
    otroEjecuta("BEGIN EXCLUSIVE");
    EXPECT_FALSE(base.AbreRecordset(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION"), rs));
    ASSERT_EQ(base.Errors().Count(), 1);
    EXPECT_EQ(base.Errors().Item(0).NativeError, ErrorNativo::TiempoBloqueoAgotado);
    otroEjecuta("ROLLBACK");
    // Free again: the statements run, and the next lock is waited for again.
    EXPECT_TRUE(base.EjecutaSQL(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'x' WHERE CLAVE = 'EMPRESA'")));
    EXPECT_FALSE(base.conexion().ocupada());
    sqlite3_close(otro);
}

TEST(OpenDatabase, MissingFileIsAClearErrorAndNothingIsCreated)
{
    QTemporaryDir dir;
    DLL_BaseDatos b;
    b.Servidor = QStringLiteral("sqlite");
    b.Proveedor = QStringLiteral("SQLITE;") + dir.path();
    b.BaseDeDatos = QStringLiteral("NOHAY");
    bool blanco = false;
    b.OpenServerADODB(blanco, 3, QString());
    EXPECT_FALSE(b.Conectado());
    EXPECT_TRUE(b.ultimoErrorConexion().contains(QStringLiteral("NOHAY.db")));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("NOHAY.db"))));
}

TEST(OpenDatabase, OracleWithoutADriverIsAClearError)
{
    qunsetenv("V_TESKA_ODBC_ORACLE");
    DLL_BaseDatos b;
    b.Servidor = QStringLiteral("orasrv");
    bool blanco = false;
    b.OpenServerADODB(blanco, 3, QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=X;User Id=u;Password=p;"));
    EXPECT_FALSE(b.Conectado());
    EXPECT_TRUE(b.ultimoErrorConexion().contains(QStringLiteral("Oracle")));
    EXPECT_FALSE(b.ultimoErrorConexion().contains(QStringLiteral("p;"))) << "no password in messages";
}

TEST(OpenDatabase, UnreachableServerIsAClearErrorWithoutThePassword)
{
    DLL_BaseDatos b;
    b.Servidor = QStringLiteral("127.0.0.1,1");      // nothing listens on port 1
    b.BaseDeDatos = QStringLiteral("EMPRESA");
    b.Usuario = QStringLiteral("EMPRESA");
    b.Password = QStringLiteral("s3creta;x");
    bool blanco = false;
    b.OpenServerADODB(blanco, 3, QString());
    EXPECT_FALSE(b.Conectado());
    EXPECT_EQ(b.motor(), Motor::SqlServer);
    EXPECT_TRUE(b.ultimoErrorConexion().contains(QStringLiteral("EMPRESA"))) << b.ultimoErrorConexion().toStdString();
    EXPECT_FALSE(b.ultimoErrorConexion().contains(QStringLiteral("s3creta")));
}

TEST(OpenDatabase, StatisticsDatabaseOpensBesideTheMainOne)
{
    BasePrueba db;
    {
        QFile f(db.carpeta() + QStringLiteral("/QX_ESTADISTICAS.db"));
        ASSERT_TRUE(QFile::copy(db.archivo(), f.fileName()));
    }
    DLL_BaseDatos qx;
    qx.Proveedor = db.base().ObtieneProveedor();
    qx.Servidor = QStringLiteral("SQLITE");
    qx.BaseDeDatos = QStringLiteral("QX_ESTADISTICAS");
    bool no = false;
    qx.OpenServerADODB(no, 3, QString());
    EXPECT_TRUE(qx.Conectado()) << qx.ultimoErrorConexion().toStdString();
    EXPECT_TRUE(qx.CadenaConexion().endsWith(QStringLiteral("/QX_ESTADISTICAS.db")));
}

} // namespace
