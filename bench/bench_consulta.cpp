// A grouped sales query over a database of 1,000,000 voucher lines, once
// through the data layer and once through the bare sqlite3 API.
//
//   bench_consulta [--base <file.db>] [--lineas N] [benchmark flags]
//
// The database is built once (deterministic) and kept for later runs.

#include "demodb.h"
#include "platform/basedatos.h"
#include "platform/sqlite_funciones.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

namespace {

QString gRuta;

// Sales by customer and month of the sales voucher lines.
const char *kConsulta =
    "SELECT c.CUENTA, YEAR(c.FECHA) AS ANIO, MONTH(c.FECHA) AS MES, COUNT(*) AS LINEAS, "
    "SUM(i.TOTAL) AS IMPORTE "
    "FROM V_MV_CPTE c with(nolock) JOIN V_MV_CPTEINSUMOS i with(nolock) "
    "ON i.TC = c.TC AND i.IDCOMPROBANTE = c.IDCOMPROBANTE AND i.IDCOMPLEMENTO = c.IDCOMPLEMENTO "
    "WHERE c.ANULADA = 0 GROUP BY c.CUENTA, YEAR(c.FECHA), MONTH(c.FECHA) ORDER BY c.CUENTA";

void CapaDeDatos(benchmark::State &estado)
{
    DLL_BaseDatos base;
    base.Servidor = QStringLiteral("SQLITE");
    base.BaseDeDatos = gRuta;
    bool blanco = false;
    base.OpenServerADODB(blanco, 3, QString());
    if (!base.Conectado()) { estado.SkipWithError(qPrintable(base.ultimoErrorConexion())); return; }
    const QString sql = QString::fromUtf8(kConsulta);
    qint64 filas = 0;
    for (auto _ : estado) {
        Recordset rs;
        if (!base.AbreRecordset(sql, rs)) { estado.SkipWithError(qPrintable(base.Errors().descripciones())); return; }
        Currency total;
        while (!rs.Eof()) {
            total += Currency::desdeVariant(rs.valor(4));
            ++filas;
            rs.MoveNext();
        }
        benchmark::DoNotOptimize(total);
    }
    estado.counters["filas"] = benchmark::Counter(double(filas), benchmark::Counter::kAvgIterations);
}

void Sqlite3Directo(benchmark::State &estado)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(gRuta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        estado.SkipWithError("no se pudo abrir la base");
        return;
    }
    teska::registraExtensionesSqlite(db);
    // The same statement as the layer sends it to the engine.
    QString error;
    const QByteArray sql = DialectoSql(Motor::Sqlite).prepara(QString::fromUtf8(kConsulta), &error).toUtf8();
    qint64 filas = 0;
    for (auto _ : estado) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        double total = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            total += sqlite3_column_double(st, 4);
            ++filas;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(total);
    }
    estado.counters["filas"] = benchmark::Counter(double(filas), benchmark::Counter::kAvgIterations);
    sqlite3_close(db);
}

BENCHMARK(CapaDeDatos)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(Sqlite3Directo)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Prints both times and their ratio after the usual report.
class Informe : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            const double t = r.GetAdjustedRealTime();
            if (r.benchmark_name().rfind("CapaDeDatos", 0) == 0) capa_ = t;
            if (r.benchmark_name().rfind("Sqlite3Directo", 0) == 0) directo_ = t;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (capa_ > 0 && directo_ > 0)
            std::printf("\ncapa de datos %.1f ms, sqlite3 directo %.1f ms, razon %.3f (objetivo <= 1.2)\n", capa_,
                        directo_, capa_ / directo_);
    }

private:
    double capa_ = 0, directo_ = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    gRuta = QDir::temp().filePath(QStringLiteral("v_teska_bench_1M.db"));
    qint64 lineas = 1000000;
    std::vector<char *> resto{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == u"--base" && i + 1 < argc) gRuta = QString::fromLocal8Bit(argv[++i]);
        else if (a == u"--lineas" && i + 1 < argc) lineas = QString::fromLocal8Bit(argv[++i]).toLongLong();
        else resto.push_back(argv[i]);
    }
    if (!QFileInfo::exists(gRuta)) {
        std::printf("Construyendo %s con %lld lineas...\n", qPrintable(gRuta), static_cast<long long>(lineas));
        OpcionesDemo op;
        op.lineas = lineas;
        op.hasta = QDate(2026, 12, 31);
        QString error;
        if (!ConstruyeBaseDemo(gRuta, op, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    int n = int(resto.size());
    benchmark::Initialize(&n, resto.data());
    Informe informe;
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    return 0;
}
