// The detailed current account ("CCDET") page of the account with the most
// movements, written by the planilla page writer in sheets as F9 writes it,
// against the bare query of the same statement through the sqlite3 API on
// the engine settings the program gives its connections (and through the
// data layer); with the peak memory after each. The CPU column is the
// processor time of every thread of the process.
//
//   bench_planilla [--base <file.db>] [--lineas N] [benchmark flags]
//
// The database is built once (deterministic) and kept for later runs. With
// the default 5,000,000 lines its busiest account has about 100,000
// movements (building it takes a few minutes and about 5 GB).

#include "core/sesion.h"
#include "comun_bench.h"
#include "demodb.h"
#include "platform/basedatos.h"
#include "pages/escritor_pagina.h"
#include "pages/marco_pagina.h"
#include "platform/basedatos_sqlite.h"
#include "platform/sqlite_funciones.h"
#include "reportkeys/motor_planilla.h"
#include "reportkeys/procedimientos_informes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>

namespace {

QString gRuta;
QString gCuenta;
qint64 gMovimientos = 0;

double PicoMemoriaMB()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_maxrss) / 1024.0;
}

bool Abre(DLL_BaseDatos &base)
{
    base.Servidor = QStringLiteral("SQLITE");
    base.BaseDeDatos = gRuta;
    bool blanco = false;
    base.OpenServerADODB(blanco, 3, QString());
    return base.Conectado();
}

ParametrosInforme Parametros()
{
    ParametrosInforme p;
    p.panel.cuenta = gCuenta;
    p.nodo = QStringLiteral("Cuenta corriente detallada");
    p.moneda = QStringLiteral("PESOS");
    return p;
}

void PaginaCCDET(benchmark::State &estado)
{
    DLL_BaseDatos base;
    if (!Abre(base)) { estado.SkipWithError(qPrintable(base.ultimoErrorConexion())); return; }
    QTemporaryDir carpeta;
    EstadoPlanilla planilla;
    planilla.MonedaPlanilla = QStringLiteral("1");
    planilla.DirTemp = carpeta.path() + u'/';
    EntornoPlanilla entorno;
    entorno.cuentaVacia = false;
    entorno.archivoLog = carpeta.filePath(QStringLiteral("V_TESKA_SQL.log"));
    entorno.reporta = [](const ErrorEjecucion &) { return 3; };
    // In sheets, as F9 writes it.
    entorno.hojas.filasPorHoja = kFilasPorHoja;
    entorno.hojas.filasPrimeraHoja = kFilasPrimeraHoja;
    entorno.hojas.aviso = [](const EscritorPagina::Hojas &) {};
    qint64 filas = 0;
    for (auto _ : estado) {
        const ResultadoPlanilla r = IniciaPlanilla(base, QStringLiteral("CCDET"), Parametros(), planilla, entorno);
        // Each repetition's page goes at once: the benchmark leaves no pages behind.
        estado.PauseTiming();
        for (int n = 1; QFile::remove(EscritorPagina::ArchivoHoja(planilla.ArchTemp, n)); ++n) {
        }
        QFile::remove(planilla.ArchTemp);
        estado.ResumeTiming();
        if (!r.completa) { estado.SkipWithError("la pagina no se completo"); return; }
        filas += r.filasLeidas;
    }
    estado.counters["filas"] = benchmark::Counter(double(filas), benchmark::Counter::kAvgIterations);
    estado.counters["pico_MB"] = PicoMemoriaMB();
}

void ConsultaDirecta(benchmark::State &estado)
{
    EstadoPlanilla planilla;
    planilla.MonedaPlanilla = QStringLiteral("1");
    const PlanPlanilla plan = ArmaPlanilla(QStringLiteral("CCDET"), Parametros(), planilla);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(gRuta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        estado.SkipWithError("no se pudo abrir la base");
        return;
    }
    teska::registraExtensionesSqlite(db);
    // With the engine settings the program gives its connections.
    teska::bd::afinaMotor(db);
    QString error;
    const QByteArray sql = DialectoSql(Motor::Sqlite).prepara(plan.sentencia.sql, &error).toUtf8();
    qint64 filas = 0;
    for (auto _ : estado) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        for (int i = 0; i < plan.sentencia.valores.size(); ++i) {
            const QByteArray v = plan.sentencia.valores.at(i).toString().toUtf8();
            sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }
        const int n = sqlite3_column_count(st);
        qint64 largo = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < n; ++c) largo += sqlite3_column_bytes(st, c);
            ++filas;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(largo);
    }
    estado.counters["filas"] = benchmark::Counter(double(filas), benchmark::Counter::kAvgIterations);
    estado.counters["pico_MB"] = PicoMemoriaMB();
    sqlite3_close(db);
}

// The same statement through the data layer, every value read: what the page
// costs beyond it is the page itself.
void ConsultaCapa(benchmark::State &estado)
{
    DLL_BaseDatos base;
    if (!Abre(base)) { estado.SkipWithError(qPrintable(base.ultimoErrorConexion())); return; }
    EstadoPlanilla planilla;
    planilla.MonedaPlanilla = QStringLiteral("1");
    const PlanPlanilla plan = ArmaPlanilla(QStringLiteral("CCDET"), Parametros(), planilla);
    qint64 filas = 0;
    for (auto _ : estado) {
        Recordset rs;
        if (!base.AbreRecordset(plan.sentencia.sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura,
                                plan.sentencia.valores)) {
            estado.SkipWithError("la consulta fallo");
            return;
        }
        qint64 largo = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            for (int c = 0; c < rs.FieldCount(); ++c) largo += rs.valor(c).toString().size();
            ++filas;
        }
        benchmark::DoNotOptimize(largo);
    }
    estado.counters["filas"] = benchmark::Counter(double(filas), benchmark::Counter::kAvgIterations);
}

// Processor time of every thread of the process (the page reads its rows
// and balance on threads of their own), beside the wall clock the ratio is taken on.
BENCHMARK(ConsultaDirecta)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(ConsultaCapa)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(PaginaCCDET)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BaseBench bb;
    if (!PreparaBaseBench(argc, argv, bb, 5000000)) return 1;
    gRuta = bb.ruta;
    std::vector<char *> &resto = bb.resto;
    // The session context the page's amount texts read.
    ContextoAplicacion ctx;
    FijaContexto(&ctx);
    RegistraProcedimientosInformes();
    {
        DLL_BaseDatos base;
        if (!Abre(base)) return 1;
        Recordset rs;
        if (!base.AbreRecordset(QStringLiteral("SELECT a.CUENTA FROM MV_ASIENTOS a JOIN MA_CUENTAS c ON c.CODIGO = a.CUENTA "
                                               "WHERE c.TIPOVISTA = 'CL' GROUP BY a.CUENTA ORDER BY COUNT(*) DESC LIMIT 1"),
                                rs) ||
            rs.Eof())
            return 1;
        gCuenta = rs.valor(0).toString();
        Recordset n;
        if (base.AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM VT_ASIENTOS_MONEDA WHERE cuenta = ?"), n,
                               Cursor::SoloAdelante, Bloqueo::SoloLectura, {gCuenta}) &&
            !n.Eof())
            gMovimientos = n.valor(0).toLongLong();
    }
    int n = int(resto.size());
    benchmark::Initialize(&n, resto.data());
    InformeRazon informe("PaginaCCDET", "ConsultaDirecta", [](double pagina, double directo) {
        std::printf("\ncuenta %s (%lld movimientos): pagina %.1f ms, consulta directa %.1f ms, razon %.2f, "
                    "pico de memoria %.1f MB\n",
                    qPrintable(gCuenta), static_cast<long long>(gMovimientos), pagina, directo, pagina / directo,
                    PicoMemoriaMB());
    });
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    FijaContexto(nullptr);
    return 0;
}
