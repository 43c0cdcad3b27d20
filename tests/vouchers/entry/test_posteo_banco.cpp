// The workbench's "postear", run as a person runs it on copies of a demo
// database: a batch posting printed and run, several workstations posting
// at once (immediate and batch, round after round), and a batch posting
// killed in the middle. The rows are then read as an accountant reads them.

#include "banco_demo_prueba.h"

#include "platform/sqlite_funciones.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

namespace {

// The test's own connection to a copy: the program's collation and server
// functions, and no waiting for a lock (busy at once).
class ConexionPosteoPrueba {
public:
    explicit ConexionPosteoPrueba(const QString &archivo)
    {
        sqlite3_open_v2(archivo.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        teska::registraExtensionesSqlite(db_);
        sqlite3_busy_timeout(db_, 0);
    }
    ~ConexionPosteoPrueba() { sqlite3_close_v2(db_); }
    ConexionPosteoPrueba(const ConexionPosteoPrueba &) = delete;
    ConexionPosteoPrueba &operator=(const ConexionPosteoPrueba &) = delete;

    int ejecuta(const QString &sql) { return sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr); }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(db_)); }
    QList<QStringList> filas(const QString &sql)
    {
        QList<QStringList> r;
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql.toStdString() << ": " << error().toStdString();
            return r;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList f;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                f << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
            r << f;
        }
        sqlite3_finalize(st);
        return r;
    }
    QString valor(const QString &sql) { return filas(sql).value(0).value(0); }
    // The columns of a table but its row id.
    QStringList columnas(const char *tabla)
    {
        QStringList c;
        for (const QStringList &f : filas(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1StringView(tabla))))
            if (f.value(1).compare(QStringLiteral("ID"), Qt::CaseInsensitive) != 0) c << u'[' + f.value(1) + u']';
        return c;
    }
    // A copy of the delivery note `origen` (header and lines) under `id`.
    void copiaRemito(const QString &origen, const QString &id)
    {
        for (const char *tabla : {"V_MV_CPTE", "V_MV_CPTEINSUMOS"}) {
            const QStringList c = columnas(tabla);
            QStringList valores = c;
            valores.replace(int(c.indexOf(QStringLiteral("[IDCOMPROBANTE]"))), u'\'' + id + u'\'');
            const QString sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE TC = 'RM' AND IDCOMPROBANTE = '%4'")
                                    .arg(QLatin1StringView(tabla), c.join(u','), valores.join(u','), origen);
            ASSERT_EQ(ejecuta(sql), SQLITE_OK) << sql.toStdString() << ": " << error().toStdString();
        }
    }

private:
    sqlite3 *db_ = nullptr;
};

class BancoPosteo : public BancoDemo {
protected:
    // A copy of the demo database for one test.
    QString copia(const char *nombre)
    {
        const QString destino = dir_->filePath(QString::fromLatin1(nombre));
        QFile::remove(destino);
        EXPECT_TRUE(QFile::copy(dir_->filePath(QStringLiteral("DEMO.db")), destino));
        return destino;
    }
    std::unique_ptr<QProcess> lanza(const QString &archivo, const QStringList &entrada)
    {
        auto p = std::make_unique<QProcess>();
        prepara(*p);
        p->start(QStringLiteral(TESKA_BANCO), QStringList{QStringLiteral("--base"), archivo} + entrada);
        return p;
    }
    // Two workstations receive goods at once, round after round: each
    // posting (an incoming "IR" of a delivery note's lines) draws an
    // automatic lot, an inputs voucher and an entry number. Every number is
    // drawn once, every entry balances, no row is stored twice.
    void dosPuestosEnRondas(bool lote, int primero)
    {
        const QString archivo = copia(lote ? "rondas_lote.db" : "rondas.db");
        constexpr int kRondas = 20;
        QStringList todos;
        {
            ConexionPosteoPrueba c(archivo);
            for (int i = 0; i < 2 * kRondas; ++i) {
                const QString id = QStringLiteral("0014%1R").arg(primero + i, 8, 10, QChar(u'0'));
                c.copiaRemito(QStringLiteral("001400000002R"), id);
                todos << id;
            }
        }
        auto ingreso = [&](const QString &id) {
            QStringList e{QStringLiteral("--dato"), QStringLiteral("AsignacionAutomaticaDeLoteING=SI"),
                          QStringLiteral("postear"), QStringLiteral("IR"), QStringLiteral("--cargar"),
                          QStringLiteral("RM"), id};
            if (lote) e << QStringLiteral("--lote");
            return lanza(archivo, e);
        };
        for (int r = 0; r < kRondas; ++r) {
            auto a = ingreso(todos[2 * r]), b = ingreso(todos[2 * r + 1]);
            for (auto *p : {a.get(), b.get()}) {
                ASSERT_TRUE(p->waitForFinished(120000));
                ASSERT_EQ(p->exitCode(), 0) << "ronda " << r << ": " << p->readAllStandardError().toStdString();
            }
        }

        ConexionPosteoPrueba c(archivo);
        QSet<QString> lotes, insumos, asientos;
        for (const QString &id : todos) {
            const QList<QStringList> filasIr = c.filas(
                QStringLiteral("SELECT SECUENCIA, NroLote FROM V_PRASKO WHERE TC = 'IR' AND IDCOMPROBANTE = '%1'").arg(id));
            ASSERT_EQ(filasIr.size(), 2) << id.toStdString();
            EXPECT_EQ(filasIr[0][1], filasIr[1][1]) << id.toStdString();
            EXPECT_FALSE(filasIr[0][1].trimmed().isEmpty());
            lotes << filasIr[0][1];
            const QList<QStringList> pe = c.filas(QStringLiteral("SELECT DISTINCT IDCOMPROBANTE FROM V_PRASKO WHERE TC = "
                                                                 "'PE' AND TC_ORIGEN = 'IR' AND IDCOMPROBANTE_ORIGEN = '%1'")
                                                      .arg(id));
            ASSERT_EQ(pe.size(), 1) << id.toStdString();
            insumos << pe[0][0];
            const QList<QStringList> as = c.filas(
                QStringLiteral("SELECT DISTINCT PERIODO, MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO] FROM MV_ASIENTOS "
                               "WHERE TC = 'IR' AND SUCURSAL = '0014' AND NUMERO = '%1' AND LETRA = 'R'")
                    .arg(id.mid(4, 8)));
            ASSERT_EQ(as.size(), 1) << id.toStdString();
            asientos << as[0].join(u'|');
        }
        EXPECT_EQ(lotes.size(), todos.size());
        EXPECT_EQ(insumos.size(), todos.size());
        EXPECT_EQ(asientos.size(), todos.size());
        // Each entry, as an accountant adds it up: debits equal credits, one
        // sequence per line, whoever else wrote lines of that number.
        const QList<QStringList> sumas = c.filas(QStringLiteral(
            "SELECT PERIODO, MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO], "
            "ROUND(SUM(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE ELSE 0 END), 4), "
            "ROUND(SUM(CASE WHEN [DEBE-HABER] = 'H' THEN IMPORTE ELSE 0 END), 4), COUNT(*), COUNT(DISTINCT SECUENCIA) "
            "FROM MV_ASIENTOS WHERE TC = 'IR' AND SUCURSAL = '0014' GROUP BY PERIODO, MES_OPERATIVO, TIPO_REG, "
            "[NUMERO ASIENTO]"));
        EXPECT_EQ(sumas.size(), todos.size());
        for (const QStringList &f : sumas) {
            EXPECT_EQ(f[4], f[5]) << f.join(u' ').toStdString();
            EXPECT_NE(f[4].toDouble(), 0.0);
            EXPECT_EQ(f[6], f[7]) << f.join(u' ').toStdString();
        }
        // No stock row twice, in the whole table.
        EXPECT_TRUE(c.filas(QStringLiteral("SELECT TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA FROM V_PRASKO GROUP BY "
                                           "TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA HAVING COUNT(*) > 1"))
                        .isEmpty());
        // The inputs vouchers' block holds the number after the last used.
        EXPECT_EQ(c.valor(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'")).toInt(),
                  c.valor(QStringLiteral("SELECT MAX(CAST(SUBSTR(IDCOMPROBANTE, 5, 8) AS INTEGER)) FROM V_PRASKO WHERE "
                                         "TC = 'PE'"))
                          .toInt()
                      + 1);
    }

    // The rows of a query on the file (no condition on text columns: their
    // collation is the program's).
    static QList<QStringList> filas(const QString &archivo, const QString &sql)
    {
        QList<QStringList> r;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lectura"));
            db.setDatabaseName(archivo);
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
            while (q.next()) {
                QStringList f;
                for (int i = 0; i < q.record().count(); ++i) f << q.value(i).toString();
                r << f;
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("lectura"));
        return r;
    }
};

} // namespace

TEST_F(BancoPosteo, PostearEnLoteMuestraYGraba)
{
    const QString archivo = copia("lote.db");
    auto p = lanza(archivo, {QStringLiteral("postear"), QStringLiteral("RM"), QStringLiteral("--cargar"),
                             QStringLiteral("RM"), QStringLiteral("001400000002R"), QStringLiteral("--lote")});
    ASSERT_TRUE(p->waitForFinished(60000));
    const QString salida = QString::fromUtf8(p->readAllStandardOutput());
    EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    // The two lines, the three input rows (labour, a free-text component,
    // moves no stock), the number and the entry.
    EXPECT_EQ(salida.count(QStringLiteral("INSERT INTO V_PRASKO(TC,IdComprobante,IdComplemento,Secuencia,Fecha,IdCaja,")),
              2)
        << salida.toStdString();
    EXPECT_EQ(salida.count(QStringLiteral("INSERT INTO V_PRASKO(TC,IdComprobante,IdComplemento,Secuencia,Fecha,"
                                          "IdDeposito,IdArticulo,")),
              3);
    EXPECT_TRUE(salida.contains(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = ")));
    EXPECT_EQ(salida.count(QStringLiteral("INSERT INTO MV_ASIENTOS")), 2);
    EXPECT_TRUE(salida.endsWith(QStringLiteral("Sentencias grabadas en una transaccion.\n")));
    int enStock = 0;
    for (const QStringList &f : filas(archivo, QStringLiteral("SELECT TC, IDCOMPROBANTE, TC_ORIGEN, IDCOMPROBANTE_ORIGEN "
                                                              "FROM V_PRASKO")))
        if ((f[0] == u"RM  " && f[1] == u"001400000002R") || (f[0] == u"PE  " && f[3] == u"001400000002R")) ++enStock;
    EXPECT_EQ(enStock, 5);
}

TEST_F(BancoPosteo, DosPuestosALaVezTomanNumerosDistintos)
{
    // Two workstations receive goods at once (an incoming stock voucher
    // "IR" of each delivery note's lines): each draws an automatic lot, an
    // inputs voucher and an entry number.
    const QString archivo = copia("puestos.db");
    auto ingreso = [](const char *id) {
        return QStringList{QStringLiteral("--dato"), QStringLiteral("AsignacionAutomaticaDeLoteING=SI"),
                           QStringLiteral("postear"), QStringLiteral("IR"), QStringLiteral("--cargar"),
                           QStringLiteral("RM"), QString::fromLatin1(id)};
    };
    std::vector<std::unique_ptr<QProcess>> puestos;
    puestos.push_back(lanza(archivo, ingreso("001400000002R")));
    puestos.push_back(lanza(archivo, ingreso("001400000003R")));
    for (auto &p : puestos) {
        ASSERT_TRUE(p->waitForFinished(180000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    QHash<QString, QSet<QString>> insumos, lotes;
    for (const QStringList &f : filas(archivo, QStringLiteral("SELECT TC, IDCOMPROBANTE, NroLote, "
                                                              "IDCOMPROBANTE_ORIGEN FROM V_PRASKO"))) {
        if (f[0] == u"PE  " && (f[3] == u"001400000002R" || f[3] == u"001400000003R")) insumos[f[3]] << f[1];
        if (f[0] == u"IR  " && (f[1] == u"001400000002R" || f[1] == u"001400000003R")) lotes[f[1]] << f[2];
    }
    const QString dos = QStringLiteral("001400000002R"), tres = QStringLiteral("001400000003R");
    ASSERT_EQ(insumos.value(dos).size(), 1);
    ASSERT_EQ(insumos.value(tres).size(), 1);
    EXPECT_NE(insumos.value(dos), insumos.value(tres));
    ASSERT_EQ(lotes.value(dos).size(), 1);
    ASSERT_EQ(lotes.value(tres).size(), 1);
    EXPECT_NE(lotes.value(dos), lotes.value(tres));
    QHash<QString, QSet<QString>> asientos;
    for (const QStringList &f : filas(archivo, QStringLiteral("SELECT TC, SUCURSAL, NUMERO, [NUMERO ASIENTO] FROM "
                                                              "MV_ASIENTOS")))
        if (f[0].trimmed() == u"IR" && f[1] == u"0014") asientos[f[2]] << f[3];
    ASSERT_EQ(asientos.value(QStringLiteral("00000002")).size(), 1);
    ASSERT_EQ(asientos.value(QStringLiteral("00000003")).size(), 1);
    EXPECT_NE(asientos.value(QStringLiteral("00000002")), asientos.value(QStringLiteral("00000003")));
}

TEST_F(BancoPosteo, DosPuestosEnVeinteRondasInmediatas) { dosPuestosEnRondas(false, 1001); }

TEST_F(BancoPosteo, DosPuestosEnVeinteRondasPorLote) { dosPuestosEnRondas(true, 3001); }

TEST_F(BancoPosteo, UnSegundoPosteoSeRechazaYNoCambiaNada)
{
    const QString archivo = copia("dos_veces.db");
    auto postea = [&](bool lote) {
        QStringList e{QStringLiteral("postear"), QStringLiteral("RM"), QStringLiteral("--cargar"), QStringLiteral("RM"),
                      QStringLiteral("001400000001R")};
        if (lote) e << QStringLiteral("--lote");
        auto p = lanza(archivo, e);
        EXPECT_TRUE(p->waitForFinished(60000));
        return std::make_pair(p->exitCode(), QString::fromUtf8(p->readAllStandardError()));
    };
    ASSERT_EQ(postea(false).first, 0);
    const QString estado = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM V_PRASKO), (SELECT TOTAL(CANTIDAD) FROM V_PRASKO WHERE IDCOMPROBANTE = "
        "'001400000001R'), (SELECT COUNT(*) FROM MV_ASIENTOS), (SELECT TOTAL(IMPORTE) FROM MV_ASIENTOS WHERE TC = 'RM' "
        "AND SUCURSAL = '0014' AND NUMERO = '00000001'), (SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE')");
    QStringList antes;
    {
        ConexionPosteoPrueba c(archivo);
        antes = c.filas(estado).value(0);
        EXPECT_EQ(c.valor(QStringLiteral("SELECT COUNT(*) FROM V_PRASKO WHERE TC = 'RM' AND IDCOMPROBANTE = "
                                         "'001400000001R'")),
                  QStringLiteral("5"));
    }
    for (bool lote : {false, true}) {
        const auto [codigo, errores] = postea(lote);
        EXPECT_EQ(codigo, 1) << lote;
        EXPECT_TRUE(errores.contains(QStringLiteral("El comprobante RM 0014-00000001R ya tiene su stock grabado (5 filas)")))
            << errores.toStdString();
        ConexionPosteoPrueba c(archivo);
        EXPECT_EQ(c.filas(estado).value(0), antes) << lote;
    }
    // Nor can the schema store a doubled row.
    ConexionPosteoPrueba c(archivo);
    EXPECT_NE(c.ejecuta(QStringLiteral("INSERT INTO V_PRASKO (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO) "
                                       "VALUES ('RM  ', '001400000001R', 0, 3, 'ZP002')")),
              SQLITE_OK);
    EXPECT_TRUE(c.error().contains(QStringLiteral("UNIQUE"))) << c.error().toStdString();
}

TEST_F(BancoPosteo, UnLoteMatadoAMitadNoDejaNada)
{
    // The purchase invoice of an order's goods, in batch mode with an
    // automatic lot: the order's reception, the row and the lot are one
    // transaction. A trigger holds the row's insert (a count that takes
    // minutes), so the batch stops in the middle, the reception written; it
    // is killed there.
    const QString archivo = copia("matado.db");
    const QString estado = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM V_PRASKO), (SELECT COUNT(*) FROM V_PRASKO WHERE TC = 'FCC'), "
        "(SELECT FECHARECEPCION IS NULL FROM C_MV_CPTE WHERE TC = 'OC' AND IDCOMPROBANTE = '001400000001X'), "
        "(SELECT COUNT(*) FROM MV_ASIENTOS), (SELECT MAX(NroLote) FROM V_PRASKO WHERE NroLote LIKE ' %')");
    QStringList antes;
    {
        ConexionPosteoPrueba c(archivo);
        antes = c.filas(estado).value(0);
        ASSERT_EQ(antes.value(2), QStringLiteral("1"));
        ASSERT_EQ(c.ejecuta(QStringLiteral("CREATE TABLE LENTO (X INTEGER)")), SQLITE_OK);
        ASSERT_EQ(c.ejecuta(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < "
                                           "3000) INSERT INTO LENTO SELECT x FROM n")),
                  SQLITE_OK);
        ASSERT_EQ(c.ejecuta(QStringLiteral("CREATE TRIGGER DEMORA_STOCK BEFORE INSERT ON V_PRASKO WHEN NEW.IDARTICULO "
                                           "LIKE 'ZP003%' BEGIN SELECT COUNT(*) FROM LENTO a, LENTO b, LENTO c; END")),
                  SQLITE_OK)
            << c.error().toStdString();
    }
    const QStringList factura{QStringLiteral("--dato"),       QStringLiteral("AsignacionAutomaticaDeLoteING=SI"),
                              QStringLiteral("postear"),      QStringLiteral("FCC"),
                              QStringLiteral("--cargar"),     QStringLiteral("FCC"),
                              QStringLiteral("001400000001A"), QStringLiteral("--proveedor"),
                              QStringLiteral("211010001"),    QStringLiteral("--origen"),
                              QStringLiteral("OC"),           QStringLiteral("001400000001X"),
                              QStringLiteral("--lote")};
    auto p = lanza(archivo, factura);
    // The batch text is shown before it runs.
    QByteArray salida;
    while (!salida.contains("INSERT INTO V_PRASKO") && p->state() != QProcess::NotRunning && p->waitForReadyRead(60000))
        salida += p->readAllStandardOutput();
    ASSERT_TRUE(salida.contains("UPDATE C_MV_CPTE SET FechaRecepcion")) << salida.toStdString();
    // In the middle: its transaction holds the file (no other can write)
    // and has written (the reception) into its journal.
    QElapsedTimer reloj;
    reloj.start();
    bool enMedio = false;
    while (!enMedio && reloj.elapsed() < 60000 && p->state() == QProcess::Running) {
        ConexionPosteoPrueba sonda(archivo);
        const bool ocupada = sonda.ejecuta(QStringLiteral("BEGIN IMMEDIATE")) == SQLITE_BUSY;
        if (!ocupada) sonda.ejecuta(QStringLiteral("ROLLBACK"));
        enMedio = ocupada && QFileInfo(archivo + QStringLiteral("-journal")).size() > 0;
        if (!enMedio) p->waitForFinished(5);
    }
    ASSERT_TRUE(enMedio) << p->readAllStandardError().toStdString();
    p->kill();
    ASSERT_TRUE(p->waitForFinished(30000));
    EXPECT_EQ(p->exitStatus(), QProcess::CrashExit);

    // Nothing of it: no row, the order not received, no lot, no entry.
    ConexionPosteoPrueba c(archivo);
    EXPECT_EQ(c.filas(estado).value(0), antes);
    // And it posts whole once the insert runs.
    ASSERT_EQ(c.ejecuta(QStringLiteral("DROP TRIGGER DEMORA_STOCK")), SQLITE_OK) << c.error().toStdString();
    auto otra = lanza(archivo, factura);
    ASSERT_TRUE(otra->waitForFinished(60000));
    EXPECT_EQ(otra->exitCode(), 0) << otra->readAllStandardError().toStdString();
    EXPECT_EQ(c.valor(QStringLiteral("SELECT COUNT(*) FROM V_PRASKO WHERE TC = 'FCC' AND IDCOMPROBANTE = "
                                     "'001400000001A'")),
              QStringLiteral("1"));
    EXPECT_EQ(c.valor(QStringLiteral("SELECT FECHARECEPCION IS NULL FROM C_MV_CPTE WHERE TC = 'OC' AND IDCOMPROBANTE "
                                     "= '001400000001X'")),
              QStringLiteral("0"));
}

namespace {

// One posting as an accountant checks it: the entry lines it should write
// (account, side, amount), their period and month, the total every line
// carries, and the currency of the stock rows.
struct CasoAsientoPosteo {
    const char *nombre;
    QStringList entrada;        // after "postear"
    const char *preparacion;    // SQL run on the copy first (may be empty)
    const char *tc, *id;        // the voucher posted
    int codigo;                 // exit code
    QStringList lineas;         // "CUENTA LADO IMPORTE", by sequence; empty: no entry
    int periodo = 0, mes = 0;
    const char *total = "";     // CABIMPORTE of every line
    const char *moneda = "";    // ARTMONEDA|ARTCOTIZACION of the stock rows; "": none written
};

QStringList args(std::initializer_list<const char *> l)
{
    QStringList r;
    for (const char *x : l) r << QString::fromUtf8(x);
    return r;
}

} // namespace

TEST_F(BancoPosteo, ElAsientoDeCadaPosteoComoLoRevisaUnContador)
{
    const char *dolares = "UPDATE V_MV_CPTE SET MONEDA = '   2', COTIZACION = 1000 WHERE TC = 'RM' AND IDCOMPROBANTE = "
                          "'001400000003R'";
    const CasoAsientoPosteo casos[] = {
        {"remito", args({"RM", "--cargar", "RM", "001400000001R"}), "", "RM", "001400000001R", 0,
         args({"511010001 D 1660", "114010001 H 1660"}), 2025, 6, "1660", "   1|1"},
        {"remito por lote", args({"RM", "--cargar", "RM", "001400000001R", "--lote"}), "", "RM", "001400000001R", 0,
         args({"511010001 D 1660", "114010001 H 1660"}), 2025, 6, "1660", "   1|1"},
        // A voucher in dollars: its rows say so, its entry is in pesos at its rate.
        {"remito en dolares", args({"RM", "--cargar", "RM", "001400000003R"}), dolares, "RM", "001400000003R", 0,
         args({"511010001 D 100000", "114010001 H 100000"}), 2025, 6, "100000", "   2|1000"},
        {"remito en dolares por lote", args({"RM", "--cargar", "RM", "001400000003R", "--lote"}), dolares, "RM",
         "001400000003R", 0, args({"511010001 D 100000", "114010001 H 100000"}), 2025, 6, "100000", "   2|1000"},
        // Goods of a purchase order received: against the goods to be
        // invoiced, in either mode (not against the cost of deliveries).
        {"recepcion de compra", args({"IR", "--cargar", "OC", "001400000001X", "--proveedor", "211010001", "--origen", "OC",
                                      "001400000001X"}),
         "", "IR", "001400000001X", 0, args({"213010002 H 1200", "114010001 D 1200"}), 2025, 6, "1200", "   1|1"},
        {"recepcion de compra por lote", args({"IR", "--cargar", "OC", "001400000001X", "--proveedor", "211010001",
                                               "--origen", "OC", "001400000001X", "--lote"}),
         "", "IR", "001400000001X", 0, args({"213010002 H 1200", "114010001 D 1200"}), 2025, 6, "1200", "   1|1"},
        // Goods moved between the company's warehouses change no account.
        {"transferencia", args({"TR", "--cargar", "TR", "001400000001X", "--transferencia", "   2"}), "", "TR",
         "001400000001X", 0, {}, 0, 0, "", "   1|1"},
        {"transferencia por lote", args({"TR", "--cargar", "TR", "001400000001X", "--transferencia", "   2", "--lote"}),
         "", "TR", "001400000001X", 0, {}, 0, 0, "", "   1|1"},
        // Tables made (2 x 100) of boards and water used up (8 x 12 + 6 x 20).
        {"orden de produccion", args({"OP", "--cargar", "OP", "001400000001X"}), "", "OP", "001400000001X", 0,
         args({"511010001 H 200", "114010001 D 200", "511010001 D 216", "114010001 H 216"}), 2025, 6, "-16", "   1|1"},
        {"orden de produccion por lote", args({"OP", "--cargar", "OP", "001400000001X", "--lote"}), "", "OP",
         "001400000001X", 0, args({"511010001 D 16", "114010001 H 16"}), 2025, 6, "-16", "   1|1"},
        // A day of another fiscal year is that year's entry; a closed year
        // takes none, nor the stock without it.
        {"otro ejercicio", args({"RM", "--cargar", "RM", "001400000003R", "--fecha", "15/03/2022"}), "", "RM",
         "001400000003R", 0, args({"511010001 D 100", "114010001 H 100"}), 2022, 3, "100", "   1|1"},
        {"ejercicio cerrado", args({"RM", "--cargar", "RM", "001400000003R", "--fecha", "15/03/2024"}), "", "RM",
         "001400000003R", 1, {}, 0, 0, "", ""},
        {"ejercicio cerrado por lote", args({"RM", "--cargar", "RM", "001400000003R", "--fecha", "15/03/2024", "--lote"}),
         "", "RM", "001400000003R", 1, {}, 0, 0, "", ""},
    };
    int n = 0;
    for (const CasoAsientoPosteo &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString archivo = copia(QStringLiteral("contador_%1.db").arg(++n).toLatin1().constData());
        const QString id = QString::fromLatin1(caso.id), tc = QString::fromLatin1(caso.tc);
        const QString delComprobante = QStringLiteral("TC = '%1' AND SUCURSAL = '%2' AND NUMERO = '%3' AND LETRA = '%4'")
                                           .arg(tc, id.left(4), id.mid(4, 8), id.mid(12, 1));
        // Every row of every other voucher, to find them unchanged.
        const QString otros = QStringLiteral("SELECT (SELECT GROUP_CONCAT(ID || CUENTA || IMPORTE || [DEBE-HABER] || "
                                             "CABIMPORTE) FROM MV_ASIENTOS WHERE NOT (%1)), (SELECT GROUP_CONCAT(TC || "
                                             "IDCOMPROBANTE || SECUENCIA || CANTIDAD) FROM V_PRASKO WHERE IDCOMPROBANTE "
                                             "<> '%2' AND IFNULL(IDCOMPROBANTE_ORIGEN, '') <> '%2')")
                                 .arg(delComprobante, id);
        QStringList antes;
        {
            ConexionPosteoPrueba c(archivo);
            if (*caso.preparacion) {
                ASSERT_EQ(c.ejecuta(QString::fromUtf8(caso.preparacion)), SQLITE_OK) << c.error().toStdString();
            }
            antes = c.filas(otros).value(0);
        }
        auto p = lanza(archivo, QStringList{QStringLiteral("postear")} + caso.entrada);
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), caso.codigo) << p->readAllStandardError().toStdString();

        ConexionPosteoPrueba c(archivo);
        EXPECT_TRUE(c.filas(otros).value(0) == antes);
        const QList<QStringList> filas = c.filas(
            QStringLiteral("SELECT CUENTA || ' ' || [DEBE-HABER] || ' ' || IMPORTE, PERIODO, MES_OPERATIVO, "
                           "[NUMERO ASIENTO], TIPO_REG, CABIMPORTE, SECUENCIA, substr(FECHA, 1, 10), MONEDA, COTIZACION "
                           "FROM MV_ASIENTOS WHERE %1 ORDER BY SECUENCIA")
                .arg(delComprobante));
        QStringList lineas;
        for (const QStringList &f : filas) lineas << f[0];
        EXPECT_EQ(lineas.join(QStringLiteral(" / ")).toStdString(), caso.lineas.join(QStringLiteral(" / ")).toStdString());
        const QString fecha = c.valor(QStringLiteral("SELECT MIN(substr(FECHA, 1, 10)) FROM V_PRASKO WHERE TC = '%1' AND "
                                                     "IDCOMPROBANTE = '%2'")
                                          .arg(tc, id));
        for (const QStringList &f : filas) {
            // One entry, in its voucher's period and month, on the stock's date.
            EXPECT_EQ(f[1].toInt(), caso.periodo);
            EXPECT_EQ(f[2].toInt(), caso.mes);
            EXPECT_EQ(f.mid(3, 2).join(u'|').toStdString(), filas[0].mid(3, 2).join(u'|').toStdString());
            EXPECT_EQ(f[5].toStdString(), caso.total);
            EXPECT_EQ(f[7].toStdString(), fecha.toStdString());
            EXPECT_EQ(f[7].mid(5, 2).toInt(), caso.mes);
            EXPECT_EQ(f[7].left(4).toInt(), caso.periodo);
            EXPECT_EQ(f.mid(8, 2).join(u'|').toStdString(), "   1|1");
        }
        EXPECT_EQ(c.valor(QStringLiteral("SELECT ROUND(TOTAL(CASE [DEBE-HABER] WHEN 'D' THEN IMPORTE ELSE -IMPORTE END), 4) "
                                         "FROM MV_ASIENTOS WHERE %1")
                              .arg(delComprobante))
                      .toDouble(),
                  0.0);
        EXPECT_EQ(c.valor(QStringLiteral("SELECT COUNT(DISTINCT SECUENCIA) FROM MV_ASIENTOS WHERE %1").arg(delComprobante))
                      .toInt(),
                  filas.size());
        EXPECT_EQ(c.valor(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT ARTMONEDA || '|' || ARTCOTIZACION) FROM V_PRASKO "
                                         "WHERE TC = '%1' AND IDCOMPROBANTE = '%2'")
                              .arg(tc, id))
                      .toStdString(),
                  caso.moneda);
    }
}
