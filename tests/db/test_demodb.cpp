// The demo database builder: determinism, size, and the consistency the
// reports rely on (headers against lines, balanced entries, open balances).

#include "demodb.h"
#include "plan_cuentas.h"

#include "platform/sqlite_funciones.h"
#include "platform/utilidades.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const QDate kHasta(2026, 6, 30);

// The voucher lines the generator made: the fixed showcase vouchers of
// branches 0090 and 0092 (the viewers' own), 0093 (the print tables' and
// the production orders of the line grids) and 0095 (the kitchen orders)
// come on top of them.
const std::string kLineasGeneradas =
    "SELECT (SELECT COUNT(*) FROM V_MV_CPTEINSUMOS WHERE substr(IDCOMPROBANTE, 1, 4) NOT IN ('0090', '0092', '0093', '0095', '0047', '0014', '9999')) + "
    "(SELECT COUNT(*) FROM C_MV_CPTEINSUMOS WHERE substr(IDCOMPROBANTE, 1, 4) NOT IN ('0090', '0092', '0093', '0095', '0047', '0014', '9999'))";

// A built demo database, opened with the server collation and functions.
class Base {
public:
    Base(const QString &ruta, qint64 lineas, quint64 semilla = OpcionesDemo().semilla)
        : ruta_(ruta)
    {
        OpcionesDemo op;
        op.lineas = lineas;
        op.hasta = kHasta;
        op.semilla = semilla;
        ok_ = ConstruyeBaseDemo(ruta, op, &error_);
        if (ok_)
            abre(ruta);
    }
    ~Base()
    {
        if (db_)
            sqlite3_close(db_);
    }

    bool ok() const { return ok_; }
    const QString &error() const { return error_; }
    sqlite3 *db() const { return db_; }

    sqlite3 *abre(const QString &ruta)
    {
        if (db_)
            sqlite3_close(db_);
        db_ = nullptr;
        sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        teska::registraExtensionesSqlite(db_);
        return db_;
    }

    // First column of the first row; empty text when there is no row.
    std::string texto(const std::string &sql) const
    {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db_) << " in " << sql;
            return {};
        }
        std::string r;
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            r = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return r;
    }
    long long entero(const std::string &sql) const { return std::atoll(texto(sql).c_str()); }
    double real(const std::string &sql) const { return std::atof(texto(sql).c_str()); }

private:
    QString ruta_;
    bool ok_ = false;
    QString error_;
    sqlite3 *db_ = nullptr;
};

class DemoDb : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        base_ = new Base(dir_->filePath(QStringLiteral("a/DEMO.db")), kLineas);
    }
    static void TearDownTestSuite()
    {
        delete base_;
        delete dir_;
        base_ = nullptr;
        dir_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(base_->ok()) << base_->error().toStdString(); }

    static constexpr qint64 kLineas = 3000;
    static QTemporaryDir *dir_;
    static Base *base_;
    const Base &b() const { return *base_; }
};

QTemporaryDir *DemoDb::dir_ = nullptr;
Base *DemoDb::base_ = nullptr;

// Fingerprint of a build: row counts of the main tables and their amount sums.
std::string huella(const Base &b)
{
    std::string r;
    for (const char *t : {"V_MV_CPTE", "V_MV_CPTEINSUMOS", "C_MV_CPTE", "C_MV_CPTEINSUMOS", "MV_ASIENTOS",
                          "MV_APLICACION", "V_PRASKO", "MA_CUENTAS", "MA_ARTICULOS"})
        r += std::string(t) + "=" + b.texto(std::string("SELECT COUNT(*) FROM ") + t) + ";";
    for (const char *t : {"V_MV_CPTE", "V_MV_CPTEINSUMOS", "C_MV_CPTE", "MV_ASIENTOS", "MV_APLICACION"})
        r += std::string(t) + ".IMPORTE=" + b.texto(std::string("SELECT printf('%.4f', SUM(IMPORTE)) FROM ") + t) + ";";
    r += "CANTIDAD=" + b.texto("SELECT printf('%.4f', SUM(CANTIDAD)) FROM V_PRASKO") + ";";
    return r;
}

} // namespace

TEST_F(DemoDb, WritesBothDatabases)
{
    EXPECT_TRUE(QFileInfo::exists(dir_->filePath(QStringLiteral("a/DEMO.db"))));
    const QString estadisticas = dir_->filePath(QStringLiteral("a/QX_ESTADISTICAS.db"));
    ASSERT_TRUE(QFileInfo::exists(estadisticas));
    Base otra(dir_->filePath(QStringLiteral("b/DEMO.db")), 500);
    ASSERT_TRUE(otra.ok());
    otra.abre(dir_->filePath(QStringLiteral("b/QX_ESTADISTICAS.db")));
    EXPECT_EQ(otra.texto("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'TimeOut' AND GRUPO = 'BaseDeDatos'"), "45");
}

TEST_F(DemoDb, EveryValueTheBuilderWritesHasItsColumn)
{
    // A column the schema lacks would silently drop the value the builder
    // meant to store: the build reports none.
    OpcionesDemo op;
    op.lineas = 500;
    op.hasta = kHasta;
    QString error;
    QStringList avisos;
    ASSERT_TRUE(ConstruyeBaseDemo(dir_->filePath(QStringLiteral("avisos/DEMO.db")), op, &error, &avisos))
        << error.toStdString();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(QStringLiteral("\n")).toStdString();
}

TEST_F(DemoDb, SameSeedAndDateGiveTheSameData)
{
    Base otra(dir_->filePath(QStringLiteral("c/DEMO.db")), kLineas);
    ASSERT_TRUE(otra.ok()) << otra.error().toStdString();
    EXPECT_EQ(huella(b()), huella(otra));
    // Not only the same figures: the same bytes.
    QFile f1(dir_->filePath(QStringLiteral("a/DEMO.db"))), f2(dir_->filePath(QStringLiteral("c/DEMO.db")));
    ASSERT_TRUE(f1.open(QIODevice::ReadOnly) && f2.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f1.readAll() == f2.readAll());

    Base semillaDistinta(dir_->filePath(QStringLiteral("d/DEMO.db")), kLineas, 7);
    ASSERT_TRUE(semillaDistinta.ok());
    EXPECT_NE(huella(b()), huella(semillaDistinta));
}

TEST_F(DemoDb, MakesExactlyTheLinesAskedForAndScales)
{
    const long long lineas = b().entero(kLineasGeneradas);
    EXPECT_EQ(lineas, kLineas);
    EXPECT_GT(b().entero("SELECT COUNT(*) FROM V_MV_CPTEINSUMOS"), 3 * b().entero("SELECT COUNT(*) FROM C_MV_CPTEINSUMOS"));

    Base doble(dir_->filePath(QStringLiteral("e/DEMO.db")), 2 * kLineas);
    ASSERT_TRUE(doble.ok());
    EXPECT_EQ(doble.entero(kLineasGeneradas),
              2 * kLineas);
    const double cabeceras = double(b().entero("SELECT COUNT(*) FROM V_MV_CPTE"));
    const double cabecerasDoble = double(doble.entero("SELECT COUNT(*) FROM V_MV_CPTE"));
    EXPECT_GT(cabecerasDoble / cabeceras, 1.6);
    EXPECT_LT(cabecerasDoble / cabeceras, 2.4);
}

// A purchase voucher's stock rows carry no complement, as a posting writes
// them: two suppliers may number their vouchers alike, and the rows of a
// voucher are unique by type, number, complement and sequence (a larger
// demo, where such numbers meet, could not be built when they carried 0).
TEST_F(DemoDb, PurchaseStockRowsCarryNoComplement)
{
    EXPECT_GT(b().entero("SELECT COUNT(*) FROM V_PRASKO WHERE TC IN ('FCC', 'RMC', 'NCC', 'NDC')"), 0);
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM V_PRASKO WHERE TC IN ('FCC', 'RMC', 'NCC', 'NDC') AND IDCOMPLEMENTO IS NOT NULL"), 0);
}

// A supplier under the simplified regime (letter C) charges no VAT: its
// vouchers, their lines and their entries credit none, and the purchase book
// holds none of them.
TEST_F(DemoDb, LetterCPurchasesCarryNoVat)
{
    EXPECT_GT(b().entero("SELECT COUNT(*) FROM C_MV_CPTE WHERE LETRA = 'C' AND TC IN ('FCC', 'NCC', 'NDC')"), 0);
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM C_MV_CPTE WHERE LETRA = 'C' AND (ImporteIva <> 0 OR ImporteIva2 <> 0 "
                         "OR abs(IMPORTE - IMPORTE_S_IVA) > 0.005)"),
              0);
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM C_MV_CPTEINSUMOS i JOIN C_MV_CPTE c ON c.TC = i.TC AND "
                         "c.IDCOMPROBANTE = i.IDCOMPROBANTE AND c.CUENTA = i.CUENTA WHERE c.LETRA = 'C' AND i.AlicIva <> 0"),
              0);
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC IN ('FCC', 'NCC', 'NDC') AND LETRA = 'C' AND "
                         "(CUENTA = '" + std::string(teska::demo::cta::kIvaCredito) + "' OR ifnull(LIVA_ImpIVA, 0) <> 0 "
                         "OR ifnull(LIVA_ImpIVA2, 0) <> 0)"),
              0);
}

TEST_F(DemoDb, HeadersEqualTheirLinesPlusVat)
{
    // The net of a voucher: each line's price without VAT times its
    // quantity, and the amount without VAT of each other concept that has an
    // amount (a line's total may be stored with its VAT).
    const std::string neto =
        "(SELECT SUM(round(i.IMPORTE_S_IVA * i.CANTIDAD, 2)) FROM V_MV_CPTEINSUMOS i WHERE i.TC = c.TC AND "
        "i.IDCOMPROBANTE = c.IDCOMPROBANTE AND i.IDCOMPLEMENTO = c.IDCOMPLEMENTO) + ifnull((SELECT SUM(o.importe_s_iva) "
        "FROM V_MV_CPTE_OBSERV o WHERE o.TC = c.TC AND o.IDCOMPROBANTE = c.IDCOMPROBANTE AND o.TIPO_OBS = 'OC' AND "
        "o.IMPORTE > 0), 0)";
    EXPECT_GT(b().entero("SELECT COUNT(*) FROM V_MV_CPTE WHERE TC = 'FC'"), 100);
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM V_MV_CPTE c WHERE c.TC IN ('FC', 'NC', 'ND', 'TK', 'RM', 'NP') "
                         "AND abs(c.IMPORTE - c.ImporteIva - c.ImporteIva2 - (" + neto + ")) > 0.005"),
              0);
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM V_MV_CPTE c WHERE c.TC IN ('FC', 'NC', 'ND', 'TK') "
                         "AND abs(c.IMPORTE_S_IVA - (" + neto + ")) > 0.005"),
              0);
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM C_MV_CPTE c WHERE abs(c.IMPORTE - c.ImporteIva - c.ImporteIva2 - "
                         "(SELECT SUM(i.TOTAL) FROM C_MV_CPTEINSUMOS i WHERE i.TC = c.TC AND i.IDCOMPROBANTE = c.IDCOMPROBANTE "
                         "AND i.CUENTA = c.CUENTA)) > 0.005"),
              0);
    // VAT at 21% and 10.5% of the lines of each rate, to the cent, with the
    // other concepts' VAT.
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM V_MV_CPTE c WHERE c.TC IN ('FC', 'NC', 'ND', 'TK') "
                         "AND abs(c.ImporteIva - round(0.21 * ifnull((SELECT SUM(round(i.IMPORTE_S_IVA * i.CANTIDAD, 2)) "
                         "FROM V_MV_CPTEINSUMOS i WHERE i.TC = c.TC AND i.IDCOMPROBANTE = c.IDCOMPROBANTE AND i.AlicIva = 21), 0), 2) "
                         "- ifnull((SELECT SUM(o.IMPORTE - o.importe_s_iva) FROM V_MV_CPTE_OBSERV o WHERE o.TC = c.TC AND "
                         "o.IDCOMPROBANTE = c.IDCOMPROBANTE AND o.TIPO_OBS = 'OC' AND o.IMPORTE > 0), 0)) > 0.011"),
              0);
}

TEST_F(DemoDb, EntriesBalancePerVoucher)
{
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM (SELECT TC, SUCURSAL, NUMERO, LETRA, "
                         "SUM(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE ELSE -IMPORTE END) AS S FROM MV_ASIENTOS "
                         "GROUP BY TC, SUCURSAL, NUMERO, LETRA HAVING abs(S) > 0.005)"),
              0);
    // Every booked voucher has its entry, whose first line carries the total
    // (an annulled one has none): in pesos, which at the line's rate give
    // back the voucher's total in its own currency.
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM V_MV_CPTE c WHERE c.TC IN ('FC', 'NC', 'ND', 'TK', 'CB', 'OPG') "
                         "AND ifnull(c.ANULADA, 0) = 0 AND NOT EXISTS "
                         "(SELECT 1 FROM MV_ASIENTOS a WHERE a.TC = c.TC AND a.SUCURSAL = substr(c.IDCOMPROBANTE, 1, 4) "
                         "AND a.NUMERO = substr(c.IDCOMPROBANTE, 5, 8) AND a.LETRA = substr(c.IDCOMPROBANTE, 13, 1) "
                         "AND a.SECUENCIA = 1 AND a.MONEDA = c.MONEDA AND abs(CASE WHEN trim(a.MONEDA) = '1' THEN a.IMPORTE "
                         "ELSE round(a.IMPORTE / a.COTIZACION, 2) END - c.IMPORTE) < 0.005)"),
              0);
    // Entry numbers run without gaps within period, month and register.
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM (SELECT PERIODO, Mes_Operativo, Tipo_Reg, COUNT(DISTINCT [NUMERO ASIENTO]) AS N, "
                         "MAX([NUMERO ASIENTO]) AS M FROM MV_ASIENTOS GROUP BY PERIODO, Mes_Operativo, Tipo_Reg) WHERE N <> M"),
              0);
}

TEST_F(DemoDb, VoucherIdsAreConsecutivePerTypeLetterAndBranch)
{
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM V_MV_CPTE WHERE length(IDCOMPROBANTE) <> 13 "
                         "OR substr(IDCOMPROBANTE, 1, 12) GLOB '*[^0-9]*' OR substr(IDCOMPROBANTE, 13, 1) NOT GLOB '[A-Z]'"),
              0);
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM (SELECT TC, substr(IDCOMPROBANTE, 1, 4) AS S, substr(IDCOMPROBANTE, 13, 1) AS L, "
                         "COUNT(*) AS N, MAX(CAST(substr(IDCOMPROBANTE, 5, 8) AS INTEGER)) AS M FROM V_MV_CPTE "
                         "GROUP BY 1, 2, 3) WHERE N <> M"),
              0);
    // Stored as the plain code, and numbered in date order.
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM V_MV_CPTE WHERE TC <> trim(TC) OR length(TC) > 4"), 0);
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM V_MV_CPTE a JOIN V_MV_CPTE b ON b.TC = a.TC "
                         "AND substr(b.IDCOMPROBANTE, 1, 4) = substr(a.IDCOMPROBANTE, 1, 4) "
                         "AND substr(b.IDCOMPROBANTE, 13, 1) = substr(a.IDCOMPROBANTE, 13, 1) "
                         "AND b.IDCOMPROBANTE > a.IDCOMPROBANTE AND b.FECHA < a.FECHA"),
              0);
}

TEST_F(DemoDb, DatesCoverTheTwoYearsBeforeTheLastDay)
{
    EXPECT_EQ(b().texto("SELECT MAX(FECHA) FROM V_MV_CPTE").substr(0, 10), "2026-06-30");
    EXPECT_GE(b().texto("SELECT MIN(FECHA) FROM V_MV_CPTE WHERE TC = 'FC'"), std::string("2024-07-01"));
    EXPECT_LE(b().texto("SELECT MIN(FECHA) FROM V_MV_CPTE WHERE TC = 'FC'"), std::string("2024-07-10"));
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM V_MV_CPTE WHERE FECHA NOT GLOB "
                         "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'"),
              0);
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM MV_EJERCICIOS WHERE PERIODO IN (2024, 2025, 2026)"), 3);
}

TEST_F(DemoDb, DebtAndBalanceViewsHaveRows)
{
    for (const char *vista : {"VT_CLIENTES", "VT_PROVEEDORES", "VE_CPTES_SALDOS_TODOS", "VE_CPTES_IMPAGOS",
                              "VE_CPTES_SALDOS_UNEG", "VE_CPTES_SALDOS_VENTASV", "VE_CPTES_SALDOS_TODOS_MONEDA",
                              "VE_CPTES_CREDITOS_PENDIENTES_SINREMITOS", "VE_CTACTE", "VE_SALDOSCTA",
                              "CO_CPTES_SALDOS", "CO_CPTES_CREDITOS_PENDIENTES", "V_REMITOSPENDIENTES",
                              "C_REMITOSPENDIENTES", "V_CHEQUESRECIBIDOS", "V_CHEQUESENTREGADOS", "VT_planilla_ventas",
                              "VT_SALDOSCTA_MONEDA", "VT_RankingConsumo", "VT_DETALLEFRANQUICIA",
                              "VT_DETALLEIVAPROFORMA", "VT_DETALLEXLIBROIVA", "VT_V_MV_STOCK_CONS",
                              "VT_V_MV_INSUMOS_APLICACION", "V_OT_PENDIENTES", "V_PR_PENDIENTES", "STK_STOCK_UDKG",
                              "STK_SERIES_Y_LOTES", "LibroIvaVentas", "PL_RANKINGCONSUMO", "TMP_CAJA_FRANQUICIA",
                              "TMP_STOCK_FRANQUICIA"})
        EXPECT_GT(b().entero(std::string("SELECT COUNT(*) FROM ") + vista), 0) << vista;
    // Some invoices are paid off, some still owe.
    EXPECT_GT(b().entero("SELECT COUNT(*) FROM VE_CPTES_SALDOS_TODOS WHERE TC = 'FC' AND SALDO > 0"), 10);
    EXPECT_GT(b().entero("SELECT COUNT(*) FROM VE_CPTES_SALDOS_TODOS WHERE TC = 'FC' AND SALDO = 0"), 100);
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM VE_CPTES_SALDOS_TODOS WHERE TC IN ('FC', 'ND', 'TK') AND SALDO < 0"), 0);
}

TEST_F(DemoDb, PlainTablesOfTheSchemaAreFilled)
{
    for (const char *t : {"VT_MAPINFO_CALLES", "V_MV_CARGOSAPLICADOS", "V_MV_CIERRECAJA", "V_MV_COTIZAR",
                          "V_MV_CPTETERCEROS", "V_MV_TROPA", "V_MV_TROPA_STOCK"})
        EXPECT_GT(b().entero(std::string("SELECT COUNT(*) FROM ") + t), 0) << t;
}

TEST_F(DemoDb, UsersSettingsAndAccounts)
{
    const QString admin = QString::fromStdString(b().texto("SELECT Password FROM TA_USUARIOS WHERE NOMBRE = 'admin'"));
    EXPECT_EQ(DLL_Utilidades::DecodificaClave(admin), QStringLiteral("admin"));
    EXPECT_EQ(b().entero("SELECT Administrador FROM TA_USUARIOS WHERE NOMBRE = 'ADMIN'"), 1);
    EXPECT_EQ(DLL_Utilidades::DecodificaClave(QString::fromStdString(
                  b().texto("SELECT Password FROM TA_USUARIOS WHERE NOMBRE = 'VENDEDOR1'"))),
              QStringLiteral("vendedor"));
    EXPECT_EQ(b().texto("SELECT IdVendedor FROM TA_USUARIOS WHERE NOMBRE = 'VENDEDOR1'"), "   1");
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM TA_USUARIOS WHERE ESGRUPO = 1"), 1);
    EXPECT_EQ(b().texto("SELECT SISTEMA FROM TA_USUARIOS WHERE NOMBRE = 'OPERADOR'"), "HB725LT");

    EXPECT_EQ(b().texto("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'CantidadDecimales' AND GRUPO = 'DATOS'"), "2");
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM TA_MONEDAS"), 3);
    EXPECT_EQ(b().texto("SELECT DESCRIPCION FROM TA_MONEDAS WHERE CODIGO = '   1'"), "Pesos");

    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM MA_CUENTAS WHERE DESCRIPCION = 'O''Higgins Hnos. S.A.'"), 1);
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM MA_CUENTAS WHERE DESCRIPCION = 'ñandú cía. s.r.l.'"), 1);
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM VT_CLIENTES WHERE CODIGO NOT BETWEEN '112010001' AND '112019999' "
                         "OR CODIGO GLOB '*[^0-9]*'"),
              0);
    EXPECT_GT(b().entero("SELECT COUNT(*) FROM MA_CUENTAS WHERE TIPOVISTA = 'PR'"), 10);
    EXPECT_GT(b().entero("SELECT COUNT(*) FROM MA_CUENTASADIC a JOIN TA_CLASIFICACIONES c ON c.codigo = a.clasificacion"), 5);
    for (const char *medio : {"EF", "CH", "TJ"})
        EXPECT_GT(b().entero(std::string("SELECT COUNT(*) FROM MA_CUENTAS WHERE MEDIODEPAGO = '") + medio + "'"), 0) << medio;
}

TEST_F(DemoDb, ReplacesAnExistingFile)
{
    const QString ruta = dir_->filePath(QStringLiteral("f/DEMO.db"));
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no es una base");
    f.close();
    Base nueva(ruta, 400);
    ASSERT_TRUE(nueva.ok()) << nueva.error().toStdString();
    EXPECT_EQ(nueva.entero(kLineasGeneradas), 400);
}

namespace {

// The ledger view by currency as it was defined before its currency number
// was found without a join for each line: the same rows (a line once per
// code that equals its currency once trimmed, or once with none) and the
// same values, ties included. Every line is in pesos in the first column; a
// line of another currency than the first also gives its pesos at its rate,
// to the cent, a missing rate read as 1, in its currency's column.
const char *kAsientosMonedaConJoin =
    "CREATE TEMP VIEW VT_ASIENTOS_MONEDA_CON_JOIN AS "
    "SELECT a.CUENTA AS cuenta, c.DESCRIPCION AS Descripcion, a.FECHA AS Fecha, a.VENCIMIENTO AS Vencimiento, "
    "a.TC AS Tc, (ifnull(a.SUCURSAL, '') || ifnull(a.NUMERO, '') || ifnull(a.LETRA, '')) COLLATE SERVIDOR AS Comprobante, "
    "CASE WHEN a.[DEBE-HABER] = 'D' THEN a.IMPORTE ELSE -a.IMPORTE END AS Importe, "
    "CASE WHEN mo.MNRO = 2 THEN (CASE WHEN a.[DEBE-HABER] = 'D' THEN 1 ELSE -1 END) * "
    "round(a.IMPORTE / coalesce(nullif(a.COTIZACION, 0), 1), 2) ELSE 0 END AS Importe2, "
    "CASE WHEN mo.MNRO = 3 THEN (CASE WHEN a.[DEBE-HABER] = 'D' THEN 1 ELSE -1 END) * "
    "round(a.IMPORTE / coalesce(nullif(a.COTIZACION, 0), 1), 2) ELSE 0 END AS Importe3, "
    "a.DETALLE AS Detalle, a.IdVendedor, a.IdCajas, a.UNEGOCIO AS Unegocio, c.TIPOVISTA AS TipoVista "
    "FROM MV_ASIENTOS a LEFT JOIN MA_CUENTAS c ON c.CODIGO = a.CUENTA "
    "LEFT JOIN (SELECT trim(m1.CODIGO) AS MCOD, COUNT(*) OVER (ORDER BY m1.CODIGO) AS MNRO FROM TA_MONEDAS m1) mo "
    "ON mo.MCOD = trim(a.MONEDA) WHERE ifnull(a.ESRESUMEN, 0) = 0";

// Every row of a statement, each as its values' quoted texts, in order.
std::vector<std::string> FilasVistaMoneda(sqlite3 *db, const std::string &sql)
{
    std::vector<std::string> r;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql;
        return r;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::string fila;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const unsigned char *t = sqlite3_column_text(st, i);
            fila += sqlite3_column_type(st, i) == SQLITE_NULL ? std::string("NULL")
                                                              : "[" + std::string(reinterpret_cast<const char *>(t)) + "]";
            fila += '|';
        }
        r.push_back(fila);
    }
    sqlite3_finalize(st);
    return r;
}

void EjecutaVistaMoneda(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) ADD_FAILURE() << (error ? error : "?") << " in " << sql;
    sqlite3_free(error);
}

} // namespace

// The ledger view by currency gives what its definition with a join for
// each line gave, row for row: on the demo as built, and with currencies
// that the join had to take apart (codes equal once trimmed, a code in
// another case, a Null code, a fourth currency, none at all) and lines in
// currencies no table holds, blank or Null. The balance of an account, as a
// page reads it, and the page's own rows too.
TEST(VistaAsientosMoneda, LasMismasFilasQueConUnJoinPorLinea)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("DEMO.db"));
    Base construida(ruta, 400);
    ASSERT_TRUE(construida.ok()) << construida.error().toStdString();
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(ruta).constData(), &db), SQLITE_OK);
    teska::registraExtensionesSqlite(db);
    EjecutaVistaMoneda(db, kAsientosMonedaConJoin);
    const std::string todas = "SELECT * FROM %1 ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14";
    const auto compara = [&](const char *caso) {
        const auto consulta = [&](const char *vista) {
            return QString::fromStdString(todas).arg(QLatin1StringView(vista)).toStdString();
        };
        const std::vector<std::string> antes = FilasVistaMoneda(db, consulta("VT_ASIENTOS_MONEDA_CON_JOIN"));
        EXPECT_EQ(FilasVistaMoneda(db, consulta("VT_ASIENTOS_MONEDA")), antes) << caso;
        EXPECT_FALSE(antes.empty()) << caso;
        for (const char *saldo : {"select sum(Importe) as Importe,cuenta from %1 where cuenta='112010001' group by cuenta ",
                                  "select sum(Importe2) as Importe,cuenta from %1 group by cuenta order by cuenta",
                                  "select cuenta, Fecha, Tc, Comprobante, Importe3 from %1 where TipoVista IN ('CL', 'CM') "
                                  "order by Cuenta, Fecha, tc, Comprobante, Importe3"}) {
            const auto en = [&](const char *vista) {
                return QString::fromLatin1(saldo).arg(QLatin1StringView(vista)).toStdString();
            };
            EXPECT_EQ(FilasVistaMoneda(db, en("VT_ASIENTOS_MONEDA")), FilasVistaMoneda(db, en("VT_ASIENTOS_MONEDA_CON_JOIN"))) << caso << saldo;
        }
    };
    compara("la demo");
    // Lines in every currency form, on one account.
    EjecutaVistaMoneda(db, "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, FECHA, IMPORTE, [DEBE-HABER], MONEDA) "
                "SELECT 'ND', '0001', printf('%08d', 900 + n), 'A', '112010001', '2025-03-0' || (n % 9 + 1), 10 + n, "
                "CASE WHEN n % 2 THEN 'D' ELSE 'H' END, m FROM (SELECT 1 AS n, '   1' AS m UNION ALL SELECT 2, '1' "
                "UNION ALL SELECT 3, '   2' UNION ALL SELECT 4, '2 ' UNION ALL SELECT 5, ' 2' UNION ALL SELECT 6, 'us' "
                "UNION ALL SELECT 7, 'US' UNION ALL SELECT 8, NULL UNION ALL SELECT 9, '' UNION ALL SELECT 10, '   ' "
                "UNION ALL SELECT 11, '   9' UNION ALL SELECT 12, '   3' UNION ALL SELECT 13, '   4')");
    // And a line of an account that is not in the accounts' table.
    EjecutaVistaMoneda(db, "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, FECHA, IMPORTE, [DEBE-HABER], MONEDA) "
                "VALUES ('ND', '0001', '00000999', 'A', '999999999', '2025-03-01', 5, 'D', '   1')");
    compara("lineas en cada forma");
    EjecutaVistaMoneda(db, "INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES ('   4', 'Reales')");
    compara("una cuarta moneda");
    EjecutaVistaMoneda(db, "INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES (' 2', 'Dolares otra vez'), ('us', 'Dolar')");
    compara("codigos iguales sin blancos");
    EjecutaVistaMoneda(db, "INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES ('', 'Sin codigo')");
    compara("un codigo en blanco");
    EjecutaVistaMoneda(db, "INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES (NULL, 'Nula')");
    compara("un codigo nulo");
    EjecutaVistaMoneda(db, "INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES (NULL, 'Otra nula')");
    compara("dos codigos nulos");
    EjecutaVistaMoneda(db, "DELETE FROM TA_MONEDAS WHERE CODIGO IS NULL OR CODIGO IN ('', ' 2', 'us', '   1')");
    compara("sin la primera moneda");
    EjecutaVistaMoneda(db, "DELETE FROM TA_MONEDAS");
    compara("sin monedas");
    sqlite3_close(db);
}

namespace {

// Every row of a statement as numbers, column by column.
std::vector<std::vector<double>> NumerosDemoMoneda(sqlite3 *db, const std::string &sql)
{
    std::vector<std::vector<double>> r;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql;
        return r;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<double> fila;
        for (int i = 0; i < sqlite3_column_count(st); ++i) fila.push_back(sqlite3_column_double(st, i));
        r.push_back(fila);
    }
    sqlite3_finalize(st);
    return r;
}

// The vouchers in a currency other than pesos, with their entry's lines.
const std::string kLineasExtranjeras =
    "FROM V_MV_CPTE c JOIN MV_ASIENTOS a ON a.TC = c.TC AND a.SUCURSAL = substr(c.IDCOMPROBANTE, 1, 4) "
    "AND a.NUMERO = substr(c.IDCOMPROBANTE, 5, 8) AND a.LETRA = substr(c.IDCOMPROBANTE, 13, 1) "
    "WHERE trim(c.MONEDA) NOT IN ('', '0', '1') AND c.TC IN ('FC', 'NC', 'ND', 'CB') AND ifnull(c.ANULADA, 0) = 0 ";

} // namespace

// A voucher in dollars is booked in pesos: each line at the voucher's rate (a
// real one: the day's, never 1), to the cent, the entry balanced, the VAT
// book in pesos too; the voucher's own total stays in dollars. A dollar
// receipt credits the customer with the pesos it cancels, and its customer
// line carries the rate that gives back the dollars.
TEST_F(DemoDb, VouchersInDollarsAreBookedInPesosAtTheirRate)
{
    EXPECT_GE(b().entero("SELECT COUNT(DISTINCT c.TC || c.IDCOMPROBANTE) " + kLineasExtranjeras), 3);
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM V_MV_CPTE WHERE trim(MONEDA) NOT IN ('', '0', '1') AND COTIZACION <= 1"), 0);
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM MV_ASIENTOS WHERE trim(MONEDA) NOT IN ('', '0', '1') AND COTIZACION <= 1"), 0);
    // The gap between a dollar receipt's rate and its vouchers' is a gain
    // or loss in pesos; every other line is in the voucher's currency.
    const std::string diferencia = std::string("'") + teska::demo::cta::kDiferenciasCambio + "'";
    EXPECT_EQ(b().entero("SELECT COUNT(*) " + kLineasExtranjeras + "AND a.MONEDA <> c.MONEDA AND a.CUENTA <> " + diferencia), 0);
    EXPECT_EQ(b().entero("SELECT COUNT(*) " + kLineasExtranjeras + "AND a.CUENTA = " + diferencia +
                         " AND (trim(a.MONEDA) <> '1' OR a.COTIZACION <> 1)"),
              0);
    EXPECT_EQ(b().entero("SELECT COUNT(*) " + kLineasExtranjeras +
                         "AND abs(a.COTIZACION - c.COTIZACION) > 0.000001 AND NOT (c.TC = 'CB' AND a.CUENTA = c.CUENTA) "
                         "AND a.CUENTA <> " + diferencia),
              0);
    // The invoice's customer line: its total in pesos at its rate.
    EXPECT_GT(b().entero("SELECT COUNT(*) " + kLineasExtranjeras + "AND c.TC <> 'CB' AND a.SECUENCIA = 1"), 0);
    EXPECT_EQ(b().entero("SELECT COUNT(*) " + kLineasExtranjeras + "AND c.TC <> 'CB' AND a.SECUENCIA = 1 "
                         "AND abs(a.IMPORTE - c.IMPORTE * c.COTIZACION) > 0.0051"),
              0);
    // Every line back in dollars is the dollars it stood for: no line
    // carries a dollar amount as if it were pesos.
    EXPECT_EQ(b().entero("SELECT COUNT(*) " + kLineasExtranjeras + "AND a.IMPORTE < a.COTIZACION * 0.005 AND a.IMPORTE > 0.5"), 0);
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM (SELECT c.TC, c.IDCOMPROBANTE, SUM(CASE WHEN a.[DEBE-HABER] = 'D' "
                         "THEN a.IMPORTE ELSE -a.IMPORTE END) AS S " + kLineasExtranjeras +
                         "GROUP BY c.TC, c.IDCOMPROBANTE HAVING abs(S) > 0.00005)"),
              0);
    // The VAT book of the header line, in pesos.
    EXPECT_EQ(b().entero("SELECT COUNT(*) " + kLineasExtranjeras + "AND a.LIVA_TIPO IS NOT NULL AND "
                         "(abs(a.LIVA_TOTAL - a.IMPORTE) > 0.00005 OR "
                         "abs(a.LIVA_ImpNetoGrav + a.LIVA_ImpIVA + a.LIVA_ImpIVA2 - a.LIVA_TOTAL) > 0.00005)"),
              0);
    // The showcase invoice in dollars of 0092, once at rate 1: the rate of its day.
    EXPECT_NEAR(b().real("SELECT COTIZACION FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '009200000003A'"),
                b().real("SELECT MONEDA2 FROM TA_COTIZACION WHERE date(FECHA_HORA) <= (SELECT date(FECHA) FROM V_MV_CPTE "
                         "WHERE TC = 'FC' AND IDCOMPROBANTE = '009200000003A') ORDER BY FECHA_HORA DESC, ID DESC LIMIT 1"),
                0.00005);
    EXPECT_EQ(b().texto("SELECT printf('%.2f', IMPORTE) FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '009200000003A'"),
              "1210.00");
}

// What was paid in full in dollars is paid in full in pesos: the payments
// cancel each voucher at its own rate, so no cents are left open and nothing
// is paid twice; a dollar receipt is all applied but what it pays on account.
TEST_F(DemoDb, DollarVouchersPaidInFullStayPaidInFull)
{
    const std::string saldos =
        "FROM VE_CPTES_SALDOS_TODOS s JOIN V_MV_CPTE c ON c.TC = s.TC AND c.IDCOMPROBANTE = s.COMPROBANTE "
        "WHERE trim(c.MONEDA) NOT IN ('', '0', '1') AND c.TC IN ('FC', 'ND') AND EXISTS (SELECT 1 FROM MV_APLICACION p "
        "WHERE p.TCO_ORIGEN = c.TC AND p.IDCOMPROBANTE_ORIGEN = c.IDCOMPROBANTE) ";
    EXPECT_GT(b().entero("SELECT COUNT(*) " + saldos + "AND s.SALDO = 0"), 0);
    EXPECT_EQ(b().entero("SELECT COUNT(*) " + saldos + "AND (s.SALDO < 0 OR s.SALDO > c.IMPORTE * c.COTIZACION + 0.01)"), 0);
    EXPECT_EQ(b().entero("SELECT COUNT(*) " + saldos + "AND s.SALDO <> 0 AND abs(s.SALDO) / c.COTIZACION < 0.005"), 0);
    const std::string recibos =
        "FROM VE_CPTES_SALDOS_TODOS s JOIN V_MV_CPTE c ON c.TC = s.TC AND c.IDCOMPROBANTE = s.COMPROBANTE "
        "WHERE trim(c.MONEDA) NOT IN ('', '0', '1') AND c.TC = 'CB' ";
    EXPECT_GT(b().entero("SELECT COUNT(*) " + recibos), 0);
    EXPECT_EQ(b().entero("SELECT COUNT(*) " + recibos + "AND ifnull(c.COMENTARIOS, '') = '' AND s.SALDO <> 0"), 0);
    EXPECT_EQ(b().entero("SELECT COUNT(*) " + recibos + "AND s.SALDO > 0"), 0);
    // What a receipt pays on account stays open by its share: whole dollars,
    // as the customer paid them.
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM VE_CPTES_SALDOS_TODOS_MONEDA m JOIN V_MV_CPTE c ON c.TC = m.Tc AND "
                         "c.IDCOMPROBANTE = m.Comprobante WHERE trim(c.MONEDA) = '2' AND c.TC = 'CB' AND m.Saldo2 <> 0 "
                         "AND (m.Saldo2 > 0 OR abs(m.Saldo2 - round(m.Saldo2)) > 0.0001 OR -m.Saldo2 >= c.IMPORTE)"),
              0);
    // The gap between the invoice's rate and the receipt's goes to the
    // exchange differences.
    EXPECT_GT(b().entero("SELECT COUNT(*) FROM MV_ASIENTOS a JOIN V_MV_CPTE c ON c.TC = a.TC AND c.IDCOMPROBANTE = "
                         "a.SUCURSAL || a.NUMERO || a.LETRA WHERE a.TC = 'CB' AND trim(c.MONEDA) = '2' "
                         "AND a.CUENTA = '521010003'"),
              0);
}

// For every customer, the pesos column is its ledger, every line whatever its
// currency, so its statement and balance in pesos are the ledger's; a dollar
// line is also in the dollars' column, its pesos at its rate to half a cent;
// the balances per currency are the sums of the lines', and a voucher's open
// balance is in pesos and, in dollars, its pesos at its rate.
TEST_F(DemoDb, CustomersLedgerInPesosIsTheirPesosColumnAndTheirCurrencyColumnsAtEachLinesRate)
{
    const auto filas = NumerosDemoMoneda(
        b().db(),
        "SELECT l.P, v.M FROM (SELECT a.CUENTA, SUM(CASE WHEN a.[DEBE-HABER] = 'D' THEN a.IMPORTE ELSE -a.IMPORTE END) AS P "
        "FROM MV_ASIENTOS a WHERE ifnull(a.ESRESUMEN, 0) = 0 GROUP BY a.CUENTA) l JOIN "
        "(SELECT cuenta, SUM(Importe) AS M FROM VT_ASIENTOS_MONEDA WHERE TipoVista = 'CL' GROUP BY cuenta) v "
        "ON v.cuenta = l.CUENTA");
    EXPECT_GT(filas.size(), 20u);
    for (const auto &f : filas) EXPECT_NEAR(f[0], f[1], 0.00005);
    EXPECT_GT(b().entero("SELECT COUNT(DISTINCT cuenta) FROM VT_ASIENTOS_MONEDA WHERE TipoVista = 'CL' AND Importe2 <> 0"), 1);
    // A line in dollars gives back its pesos at its rate; a line in pesos has nothing in the other columns.
    const std::string lineas =
        "FROM VT_ASIENTOS_MONEDA v JOIN (SELECT CUENTA, TC, SUCURSAL || NUMERO || LETRA AS CPTE, MAX(trim(MONEDA)) AS MON, "
        "MAX(coalesce(nullif(COTIZACION, 0), 1)) AS COT FROM MV_ASIENTOS GROUP BY CUENTA, TC, SUCURSAL, NUMERO, LETRA) r "
        "ON r.CUENTA = v.cuenta AND r.TC = v.Tc AND r.CPTE = v.Comprobante WHERE v.TipoVista = 'CL' ";
    EXPECT_GT(b().entero("SELECT COUNT(*) " + lineas + "AND v.Importe2 <> 0"), 0);
    EXPECT_EQ(b().entero("SELECT COUNT(*) " + lineas + "AND v.Importe2 <> 0 AND abs(v.Importe2 * r.COT - v.Importe) > 0.005 * r.COT"), 0);
    EXPECT_EQ(b().entero("SELECT COUNT(*) " + lineas + "AND ifnull(r.MON, '') IN ('', '0', '1') AND (v.Importe2 <> 0 OR v.Importe3 <> 0)"),
              0);

    // The dollar invoice of 0093 on its customer: its pesos in the pesos'
    // column, its dollars in the dollars' one; its open balance likewise.
    const std::string fc = "WHERE cuenta = '112010004' AND Tc = 'FC' AND Comprobante = '009300000002A'";
    EXPECT_EQ(b().texto("SELECT printf('%.2f|%.2f', SUM(Importe), SUM(Importe2)) FROM VT_ASIENTOS_MONEDA " + fc), "2541605.00|2420.00");
    EXPECT_EQ(b().texto("SELECT printf('%.2f|%.2f', Saldo, Saldo2) FROM VE_CPTES_SALDOS_TODOS_MONEDA " + fc), "2541605.00|2420.00");
    EXPECT_EQ(b().texto("SELECT printf('%.2f', SALDO) FROM VE_CPTES_SALDOS_TODOS WHERE CUENTA = '112010004' AND TC = 'FC' "
                        "AND COMPROBANTE = '009300000002A'"),
              "2541605.00");

    // Balances per currency: the sums of the lines'.
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM VT_SALDOSCTA_MONEDA s JOIN (SELECT cuenta, SUM(Importe) AS I, SUM(Importe2) AS I2, "
                         "SUM(Importe3) AS I3 FROM VT_ASIENTOS_MONEDA GROUP BY cuenta) v ON v.cuenta = s.Cuenta "
                         "WHERE abs(s.Importe - v.I) > 0.00005 OR abs(s.Importe2 - v.I2) > 0.00005 OR abs(s.Importe3 - v.I3) > 0.00005"),
              0);
    for (const char *vista : {"VT_SALDOSCTA_MONEDA_UNEG", "VT_SALDOSCTA_MONEDA_VDOR"})
        EXPECT_EQ(b().entero(std::string("SELECT COUNT(*) FROM (SELECT Cuenta, SUM(Importe2) AS I2 FROM ") + vista +
                             " GROUP BY Cuenta) u JOIN VT_SALDOSCTA_MONEDA s ON s.Cuenta = u.Cuenta "
                             "WHERE abs(s.Importe2 - u.I2) > 0.00005"),
                  0)
            << vista;
    // A voucher's open balance: in pesos every voucher's; per currency its pesos at its rate.
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM VE_CPTES_SALDOS_TODOS_MONEDA m JOIN VE_CPTES_SALDOS_TODOS s "
                         "ON s.CUENTA = m.cuenta AND s.TC = m.Tc AND s.COMPROBANTE = m.Comprobante "
                         "WHERE abs(m.Saldo - s.SALDO) > 0.00005"),
              0);
    EXPECT_GT(b().entero("SELECT COUNT(*) FROM VE_CPTES_SALDOS_TODOS_MONEDA WHERE Saldo2 <> 0"), 0);
    EXPECT_EQ(b().entero("SELECT COUNT(*) FROM VE_CPTES_SALDOS_TODOS_MONEDA m JOIN VE_CPTES_SALDOS_TODOS s "
                         "ON s.CUENTA = m.cuenta AND s.TC = m.Tc AND s.COMPROBANTE = m.Comprobante JOIN MV_ASIENTOS a "
                         "ON a.CUENTA = s.CUENTA AND a.TC = s.TC AND a.SUCURSAL || a.NUMERO || a.LETRA = s.COMPROBANTE "
                         "WHERE m.Saldo2 <> 0 AND abs(m.Saldo2 * a.COTIZACION - s.SALDO) > 0.005 * a.COTIZACION"),
              0);
}
