// A grouped sales query over a database of 1,000,000 voucher lines, once
// through the data layer and once through the bare sqlite3 API.
//
//   bench_consulta [--base <file.db>] [--lineas N] [benchmark flags]
//
// The database is built once (deterministic) and kept for later runs.

#include "comun_bench.h"
#include "demodb.h"
#include "platform/basedatos.h"
#include "platform/basedatos_sqlite.h"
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
    // With the engine settings the program gives its connections.
    teska::bd::afinaMotor(db);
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

// Processor time of every thread of the process, beside the wall clock the ratio is taken on.
BENCHMARK(CapaDeDatos)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(Sqlite3Directo)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BaseBench bb;
    if (!PreparaBaseBench(argc, argv, bb)) return 1;
    gRuta = bb.ruta;
    std::vector<char *> &resto = bb.resto;
    int n = int(resto.size());
    benchmark::Initialize(&n, resto.data());
    InformeRazon informe("CapaDeDatos", "Sqlite3Directo", [](double capa, double directo) {
        std::printf("\ncapa de datos %.1f ms, sqlite3 directo %.1f ms, razon %.3f (objetivo <= 1.2)\n", capa, directo,
                    capa / directo);
    });
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    return 0;
}
