// Every speed figure of the program in one run, each as the ratio of the
// program's time to a yardstick's, measured in interleaved pairs (A B A B
// ...: the ratio is taken pair by pair, so that a machine whose speed
// drifts moves both) and given as the median of the pairs with their spread:
//
//   CCDET_<n>           the detailed current account page of the busiest
//                       account of a database whose busiest account has
//                       about n movements (1,000, 10,000, 100,000) against
//                       its bare query through the sqlite3 API with the
//                       engine settings the program gives its connections
//                       (wall clock); CCDET_<n>_PROCESADOR the same in
//                       processor time; CCDET_<n>_CON_SALDO (and its
//                       _PROCESADOR) the page against that query and the
//                       account's balance statement, which the page runs
//                       too; CCDET_<n>_MOTOR_POR_DEFECTO the page
//                       against the bare query on the engine's defaults. The
//                       lines ending "_UN_NUCLEO" come from a run of this
//                       program held to one processor;
//   CCDET_SHELL_HTML    the largest of those pages against what the sqlite3
//                       shell does for "sqlite3 -html" over the same rows
//                       (on the program's engine settings);
//   CCDET_MEMORIA       the memory of the process after each page (its own,
//                       not the database pages it maps) against 200 MB;
//   CONSULTA_AGRUPADA   the grouped sales query through the data layer
//                       against bare sqlite3 on the program's engine settings;
//   VENTANA_ARRANQUE    the main window, complete with its start page,
//                       against a minimal Qt window with a web pane of the
//                       same size (bench_ventana, each a whole process), and
//                       how many times the main window was mapped;
//   F9_PRIMERAS_<n>     the seconds from F9 in the main window to the first
//                       rows painted on the screen (seen in the screen's
//                       pixels by a process of its own) of the busiest
//                       account's detailed current account over "Todo",
//                       against 1 s, on the run's second F9 (warm);
//                       F9_PRIMERAS_<n>_FRIA the same on its first (cold);
//                       F9_PRIMERAS_EMPRESA(_FRIA): every account of the
//                       largest database, the longest page;
//   PANEL_MEMORIA       the most memory the pane's renderer took for the
//                       longest of those pages, against 500 MB: met only
//                       when the page was shown and the renderer did not end;
//   VISTA_PREVIA_PRIMERA_PAGINA_<n>K, VISTA_PREVIA_MEMORIA_<n>K
//                       the print preview of every customer's detailed
//                       account over "Todo" (pages of about 27,000 and
//                       137,000 rows, on databases of 100,000 and 500,000
//                       voucher lines), written in sheets as F9 writes it
//                       and shown in a web pane (bench_vista_previa, a
//                       whole process): the time from the command to its
//                       first printed page against 2 s (met only when
//                       printing is offered at once; with the time to its
//                       page count), and the most memory of the process
//                       tree (the program and the web engine's processes)
//                       against 500 MB;
//   RANKING_TODO        the ranking by category over "Todo" (1980 to 2220)
//                       against the same ranking over the months the
//                       statistics hold: the period's length costs nothing.
//
//   bench_velocidad [--lineas N] [--base file.db] [--repeticiones R] [--sin-ventana]
//                   [--sin-consulta] [--sin-paginas] [--sin-vista-previa] [--sin-ranking]
//                   [--sin-f9] [--sin-un-nucleo]
//   bench_velocidad --base file.db --perfil pagina|consulta|alterna [--repeticiones R]
//                   (every account's page or its bare query, R times, for
//                   a profiler such as callgrind; "alterna": the two in
//                   turn, as CCDET_EMPRESA runs them; each run with its
//                   system time and page faults)
//   bench_velocidad --base file.db --perfil saldos [--repeticiones R]
//                   (the balance statement of every account of that page)
//   BENCH_PAGINA_COPIA=dir bench_velocidad --base file.db --perfil copia
//                   (that page and its sheets kept in dir, to compare pages
//                   byte for byte before and after a change)
//   bench_velocidad --base file.db --perfil plan
//                   (the page's statement and its balance statement as the
//                   engine gets them, with the engine's plan of each)
//
// The window figures need a display: without one the program starts a
// virtual screen (Xvfb) for them.
//
// One line per figure: "NAME: ratio R (target T) met" or "... not met" (or
// the time against its target), then the repetitions, the spread, the two
// times and the machine's load average. The databases (of
// 50,000, 500,000 and 5,000,000 voucher lines, whose busiest accounts have
// about 1,000, 10,000 and 100,000 movements, and one of 1,000,000 lines for
// the grouped query) are built once and kept in the temporary folder; with
// "--lineas N" only those up to N lines are used, and the grouped query runs
// on the one of N lines when N is under 1,000,000 (when time is short:
// "--lineas 500000" measures in a few minutes). "--base" measures the
// busiest account of that database alone.

#include "comun_bench.h"
#include "core/sesion.h"
#include "demodb.h"
#include "platform/basedatos.h"
#include "platform/basedatos_sqlite.h"
#include "platform/sqlite_funciones.h"
#include "pages/escritor_pagina.h"
#include "pages/marco_pagina.h"
#include "reportkeys/motor_planilla.h"
#include "reportkeys/procedimientos_informes.h"
#include "platform/salida_reporte.h"
#include "platform/salida_reporte_componente.h"
#include "reports/ranking/armado_ranking.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <sched.h>
#include <sys/resource.h>
#include <ctime>
#include <cstring>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

int gRepeticiones = 5;
QByteArray gSufijo;   // "_UN_NUCLEO" in the run held to one processor

// The machine's load average over the last minute, as /proc/loadavg gives it.
QString CargaEquipo()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().split(' ').value(0)) : QStringLiteral("?");
}


double PicoMemoriaMB()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_maxrss) / 1024.0;
}

// The process's own memory now (what it allocated; not the pages of the
// database file it maps, which are the system's file cache), in MB.
double MemoriaPropiaMB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("RssAnon:")) return l.mid(8).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}
double gMemoriaPropia = 0;   // the most seen after a page

double Ms(const std::function<void()> &f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The processor time of the process, all its threads.
double MsProcesador()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double Mediana(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The line of one figure.
void Informa(const char *nombre, double razon, double objetivo, const QString &detalle)
{
    std::printf("%s%s: ratio %.2f (target %.2g) %s; %s; carga del equipo %s, %d procesadores\n", nombre,
                gSufijo.constData(), razon, objetivo, razon <= objetivo ? "met" : "not met", qPrintable(detalle),
                qPrintable(CargaEquipo()), QThread::idealThreadCount());
    std::fflush(stdout);
}

// A time against its target; `cumple`: what else the figure asks holds.
void InformaTiempo(const char *nombre, double segundos, double objetivo, bool cumple, const QString &detalle)
{
    std::printf("%s%s: %.2f s (target %.2g s) %s; %s; carga del equipo %s, %d procesadores\n", nombre,
                gSufijo.constData(), segundos, objetivo, cumple && segundos <= objetivo ? "met" : "not met",
                qPrintable(detalle), qPrintable(CargaEquipo()), QThread::idealThreadCount());
    std::fflush(stdout);
}

// A and B in turn after one warm-up run each, each giving its time in ms;
// the median of the pairs' ratios.
void ComparaTiempos(const char *nombre, double objetivo, const char *nombreA, const std::function<double()> &a,
                    const char *nombreB, const std::function<double()> &b,
                    const std::function<QString()> &extra = [] { return QString(); })
{
    a();
    b();
    std::vector<double> ta, tb, r;
    // The order alternates: on a shared machine the one run first in a
    // pair is favoured (by 10-18 ms in the windows' start).
    for (int i = 0; i < gRepeticiones; ++i) {
        if (i % 2 == 0) {
            ta.push_back(a());
            tb.push_back(b());
        } else {
            tb.push_back(b());
            ta.push_back(a());
        }
        r.push_back(ta.back() / tb.back());
    }
    const auto [mn, mx] = std::minmax_element(r.begin(), r.end());
    Informa(nombre, Mediana(r), objetivo,
            QStringLiteral("%1 repeticiones, rango %2-%3, %4 %5 ms, %6 %7 ms%8")
                .arg(gRepeticiones)
                .arg(*mn, 0, 'f', 2)
                .arg(*mx, 0, 'f', 2)
                .arg(QString::fromLatin1(nombreA))
                .arg(Mediana(ta), 0, 'f', 1)
                .arg(QString::fromLatin1(nombreB))
                .arg(Mediana(tb), 0, 'f', 1)
                .arg(extra()));
}

// The same, timing A and B here; with the ratio of the processor time
// they took too (this process's, its threads' included), steadier than the
// wall clock's on a machine that others load.
// With `objetivoProcesador` the processor ratio gets a line of its own,
// NAME_PROCESADOR.
void Compara(const char *nombre, double objetivo, const char *nombreA, const std::function<void()> &a,
             const char *nombreB, const std::function<void()> &b, const QString &extra = {},
             double objetivoProcesador = 0)
{
    std::vector<double> ca, cb, r;
    const auto mide = [](const std::function<void()> &f, std::vector<double> &cpu) {
        const double c0 = MsProcesador();
        const double ms = Ms(f);
        cpu.push_back(MsProcesador() - c0);
        return ms;
    };
    ComparaTiempos(nombre, objetivo, nombreA, [&] { return mide(a, ca); }, nombreB, [&] { return mide(b, cb); }, [&] {
        for (size_t i = 1; i < ca.size() && i < cb.size(); ++i) r.push_back(ca[i] / cb[i]);   // the warm-up left out
        return extra + QStringLiteral(", razon de procesador %1").arg(Mediana(r), 0, 'f', 2);
    });
    if (objetivoProcesador <= 0 || r.empty()) return;
    const auto [mn, mx] = std::minmax_element(r.begin(), r.end());
    Informa(QByteArray(nombre).append("_PROCESADOR").constData(), Mediana(r), objetivoProcesador,
            QStringLiteral("%1 repeticiones, rango %2-%3, %4 %5 ms, %6 %7 ms de procesador%8")
                .arg(r.size())
                .arg(*mn, 0, 'f', 2)
                .arg(*mx, 0, 'f', 2)
                .arg(QString::fromLatin1(nombreA))
                .arg(Mediana({ca.begin() + 1, ca.end()}), 0, 'f', 1)
                .arg(QString::fromLatin1(nombreB))
                .arg(Mediana({cb.begin() + 1, cb.end()}), 0, 'f', 1)
                .arg(extra));
}

bool Abre(DLL_BaseDatos &base, const QString &ruta)
{
    base.Servidor = QStringLiteral("SQLITE");
    base.BaseDeDatos = ruta;
    bool blanco = false;
    base.OpenServerADODB(blanco, 3, QString());
    return base.Conectado();
}

// A connection with the program's functions, and the engine's defaults or,
// with `comoElPrograma`, the settings the program gives its own.
sqlite3 *AbreDirecta(const QString &ruta, bool comoElPrograma = false)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    teska::registraExtensionesSqlite(db);
    if (comoElPrograma) teska::bd::afinaMotor(db);
    return db;
}

// ---- the CCDET page ---------------------------------------------------------

// An account's detailed current account; with no account, every
// customer's over "Todo" (the longest page of the database).
ParametrosInforme ParametrosCuenta(const QString &cuenta)
{
    ParametrosInforme p;
    p.panel.cuenta = cuenta;
    p.nodo = QStringLiteral("Cuenta corriente detallada");
    p.moneda = QStringLiteral("PESOS");
    if (cuenta.isEmpty()) {
        p.panel.desde = QStringLiteral("01/01/1980");
        p.panel.hasta = QStringLiteral("31/12/2220");
    }
    return p;
}

struct Cuenta {
    QString codigo;
    qint64 movimientos = 0;
};

// The customer accounts with their movements, the busiest first.
std::vector<Cuenta> Cuentas(DLL_BaseDatos &base)
{
    std::vector<Cuenta> r;
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("SELECT a.CUENTA, COUNT(*) FROM MV_ASIENTOS a JOIN MA_CUENTAS c ON "
                                           "c.CODIGO = a.CUENTA WHERE c.TIPOVISTA = 'CL' GROUP BY a.CUENTA "
                                           "ORDER BY COUNT(*) DESC LIMIT 1"),
                            rs))
        return r;
    for (; !rs.Eof(); rs.MoveNext()) r.push_back({rs.valor(0).toString(), rs.valor(1).toLongLong()});
    return r;
}

// The page of an account and its yardsticks, over one open connection each.
class PaginaCuenta {
public:
    PaginaCuenta(DLL_BaseDatos &base, const QString &ruta, const QString &cuenta) : base_(base), cuenta_(cuenta)
    {
        planilla_.MonedaPlanilla = QStringLiteral("1");
        planilla_.DirTemp = carpeta_.path() + u'/';
        entorno_.cuentaVacia = cuenta_.isEmpty();
        // In sheets, as F9 writes it.
        entorno_.hojas.filasPorHoja = kFilasPorHoja;
        entorno_.hojas.filasPrimeraHoja = kFilasPrimeraHoja;
        entorno_.hojas.aviso = [](const EscritorPagina::Hojas &) {};
        entorno_.archivoLog = carpeta_.filePath(QStringLiteral("V_TESKA_SQL.log"));
        entorno_.reporta = [](const ErrorEjecucion &) { return 3; };
        EstadoPlanilla e;
        e.MonedaPlanilla = QStringLiteral("1");
        const PlanPlanilla plan = ArmaPlanilla(QStringLiteral("CCDET"), ParametrosCuenta(cuenta_), e);
        QString error;
        sql_ = DialectoSql(Motor::Sqlite).prepara(plan.sentencia.sql, &error).toUtf8();
        for (const QVariant &v : plan.sentencia.valores) valores_ << v.toString().toUtf8();
        directa_ = AbreDirecta(ruta);
        comoPrograma_ = AbreDirecta(ruta, true);
        // The account's current balance, which the page reads beside its
        // rows (on a connection of its own) to close the account's group.
        sqlSaldo_ = DialectoSql(Motor::Sqlite)
                        .prepara(QStringLiteral("select sum(Importe) as Importe,cuenta from VT_ASIENTOS_MONEDA where "
                                                "cuenta=? group by cuenta "),
                                 &error)
                        .toUtf8();
        saldo_ = AbreDirecta(ruta, true);
        salida_ = carpeta_.filePath(QStringLiteral("shell.html"));
    }
    ~PaginaCuenta()
    {
        sqlite3_close(directa_);
        sqlite3_close(comoPrograma_);
        sqlite3_close(saldo_);
    }
    bool valida() const { return directa_ && comoPrograma_ && saldo_ && !sql_.isEmpty() && !sqlSaldo_.isEmpty(); }

    // The page as the program writes it; the file goes at once (not timed
    // apart: removing it is a small part of a page).
    bool pagina(const QString &copia = {})
    {
        const ResultadoPlanilla r =
            IniciaPlanilla(base_, QStringLiteral("CCDET"), ParametrosCuenta(cuenta_), planilla_, entorno_);
        if (!copia.isEmpty()) {
            QDir().mkpath(copia);
            QFile::copy(planilla_.ArchTemp, QDir(copia).filePath(QStringLiteral("pagina.htm")));
            for (int n = 1; QFile::exists(EscritorPagina::ArchivoHoja(planilla_.ArchTemp, n)); ++n)
                QFile::copy(EscritorPagina::ArchivoHoja(planilla_.ArchTemp, n),
                            QDir(copia).filePath(QStringLiteral("hoja%1.htm").arg(n)));
        }
        for (int n = 1; QFile::remove(EscritorPagina::ArchivoHoja(planilla_.ArchTemp, n)); ++n) {
        }
        QFile::remove(planilla_.ArchTemp);
        filas_ = r.filasLeidas;
        gMemoriaPropia = std::max(gMemoriaPropia, MemoriaPropiaMB());
        return r.completa;
    }
    // Every value of every row read through the sqlite3 API, on the
    // engine's defaults or (`comoElPrograma`) the program's settings.
    void consulta(bool comoElPrograma)
    {
        sqlite3_stmt *st = prepara(comoElPrograma ? comoPrograma_ : directa_);
        const int n = sqlite3_column_count(st);
        qint64 largo = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < n; ++c) largo += sqlite3_column_bytes(st, c);
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(largo);
    }
    // The account's balance as the page reads it, on the program's settings.
    void saldo()
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(saldo_, sqlSaldo_.constData(), int(sqlSaldo_.size()), &st, nullptr);
        const QByteArray cuenta = cuenta_.toUtf8();
        sqlite3_bind_text(st, 1, cuenta.constData(), int(cuenta.size()), SQLITE_TRANSIENT);
        double total = 0;
        while (sqlite3_step(st) == SQLITE_ROW) total += sqlite3_column_double(st, 0);
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(total);
    }
    // What the sqlite3 shell does in its HTML mode: each value's text,
    // escaped, in a <TD>, through the C library's buffered output.
    void shellHtml()
    {
        FILE *f = std::fopen(QFile::encodeName(salida_).constData(), "wb");
        sqlite3_stmt *st = prepara(comoPrograma_);
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::fputs("<TR>", f);
            for (int c = 0; c < n; ++c) {
                std::fputs("<TD>", f);
                const char *z = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
                for (; z && *z; ++z) {
                    int i = 0;
                    while (z[i] && z[i] != '<' && z[i] != '&' && z[i] != '>' && z[i] != '"' && z[i] != '\'') ++i;
                    if (i > 0) std::fwrite(z, 1, size_t(i), f);
                    z += i;
                    if (!*z) break;
                    switch (*z) {
                    case '<': std::fputs("&lt;", f); break;
                    case '&': std::fputs("&amp;", f); break;
                    case '>': std::fputs("&gt;", f); break;
                    case '"': std::fputs("&quot;", f); break;
                    default: std::fputs("&#39;", f);
                    }
                }
                std::fputs("</TD>\n", f);
            }
            std::fputs("</TR>\n", f);
        }
        sqlite3_finalize(st);
        std::fclose(f);
        QFile::remove(salida_);
    }
    int filas() const { return filas_; }
    // The balance statement of every account the page shows, as the page
    // sends them (one after the other, on the program's settings).
    void saldos()
    {
        if (cuentas_.isEmpty()) {
            sqlite3_stmt *st = prepara(comoPrograma_);
            QByteArray ultima;
            while (sqlite3_step(st) == SQLITE_ROW) {
                const QByteArray c(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)), sqlite3_column_bytes(st, 1));
                if (c != ultima) cuentas_ << c;
                ultima = c;
            }
            sqlite3_finalize(st);
        }
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(saldo_, sqlSaldo_.constData(), int(sqlSaldo_.size()), &st, nullptr);
        double total = 0;
        for (const QByteArray &c : std::as_const(cuentas_)) {
            sqlite3_bind_text(st, 1, c.constData(), int(c.size()), SQLITE_STATIC);
            while (sqlite3_step(st) == SQLITE_ROW) total += sqlite3_column_double(st, 0);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        filas_ = int(cuentas_.size());
        benchmark::DoNotOptimize(total);
    }
    // The statements as the engine gets them (after the translation layer),
    // each with the engine's plan for it.
    void muestraPlanes()
    {
        const auto plan = [this](const char *que, const QByteArray &sql) {
            std::printf("%s:\n%s\n", que, sql.constData());
            sqlite3_stmt *st = nullptr;
            const QByteArray explica = "EXPLAIN QUERY PLAN " + sql;
            if (sqlite3_prepare_v2(comoPrograma_, explica.constData(), int(explica.size()), &st, nullptr) != SQLITE_OK) {
                std::printf("  (%s)\n", sqlite3_errmsg(comoPrograma_));
                return;
            }
            while (sqlite3_step(st) == SQLITE_ROW)
                std::printf("  %d %d %s\n", sqlite3_column_int(st, 0), sqlite3_column_int(st, 1),
                            reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
            sqlite3_finalize(st);
        };
        plan("pagina", sql_);
        for (const QByteArray &v : valores_) std::printf("  valor: %s\n", v.constData());
        plan("saldo", sqlSaldo_);
    }

private:
    sqlite3_stmt *prepara(sqlite3 *db)
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql_.constData(), int(sql_.size()), &st, nullptr);
        for (int i = 0; i < valores_.size(); ++i)
            sqlite3_bind_text(st, i + 1, valores_.at(i).constData(), int(valores_.at(i).size()), SQLITE_TRANSIENT);
        return st;
    }
    DLL_BaseDatos &base_;
    QString cuenta_;
    QTemporaryDir carpeta_;
    EstadoPlanilla planilla_;
    EntornoPlanilla entorno_;
    QByteArray sql_;
    QList<QByteArray> valores_;
    sqlite3 *directa_ = nullptr, *comoPrograma_ = nullptr, *saldo_ = nullptr;
    QByteArray sqlSaldo_;
    QString salida_;
    int filas_ = 0;
    QList<QByteArray> cuentas_;
};

// The busiest customer account of the database at `ruta`: its page against
// its bare query on the program's engine settings (NAME; in processor time
// NAME_PROCESADOR, against `objetivoProcesador`) and on the engine's
// defaults, and with `shell` also against the shell's HTML and the peak memory.
void MidePagina(const QByteArray &nombre, double objetivo, double objetivoProcesador, const QString &ruta, bool shell)
{
    DLL_BaseDatos base;
    if (!Abre(base, ruta)) {
        std::printf("%s: no medido; no se pudo abrir %s: %s\n", nombre.constData(), qPrintable(ruta),
                    qPrintable(base.ultimoErrorConexion()));
        return;
    }
    const std::vector<Cuenta> cuentas = Cuentas(base);
    if (cuentas.empty()) {
        std::printf("%s: no medido; la base no tiene cuentas de clientes con movimientos\n", nombre.constData());
        return;
    }
    const Cuenta &cuenta = cuentas.front();
    PaginaCuenta p(base, ruta, cuenta.codigo);
    if (!p.valida() || !p.pagina()) {
        std::printf("%s: no medido; la pagina no se completo\n", nombre.constData());
        return;
    }
    const QString detalle = QStringLiteral(", cuenta %1 con %2 filas de %3")
                                .arg(cuenta.codigo.trimmed())
                                .arg(p.filas())
                                .arg(QFileInfo(ruta).fileName());
    Compara(nombre.constData(), objetivo, "pagina", [&] { p.pagina(); }, "consulta", [&] { p.consulta(true); }, detalle,
            objetivoProcesador);
    // The same yardstick with the balance statement the page also runs: what
    // the page costs beyond the engine's work.
    Compara(QByteArray(nombre).append("_CON_SALDO").constData(), objetivo, "pagina", [&] { p.pagina(); },
            "consulta y saldo", [&] {
                p.consulta(true);
                p.saldo();
            },
            detalle + QStringLiteral(", la consulta y el saldo de la cuenta"), objetivoProcesador);
    Compara(QByteArray(nombre).append("_MOTOR_POR_DEFECTO").constData(), objetivo, "pagina", [&] { p.pagina(); },
            "consulta", [&] { p.consulta(false); }, detalle + QStringLiteral(", el motor con sus valores por defecto"));
    if (!shell) return;
    Compara("CCDET_SHELL_HTML", 1.0, "pagina", [&] { p.pagina(); }, "sqlite3 -html", [&] { p.shellHtml(); }, detalle);
    Informa("CCDET_MEMORIA", gMemoriaPropia / 200.0, 1.0,
            QStringLiteral("memoria propia hasta %1 MB (limite 200 MB); pico residente %2 MB, con las paginas del "
                           "archivo de la base que el motor mapea (la cache de archivos del sistema)")
                .arg(gMemoriaPropia, 0, 'f', 1)
                .arg(PicoMemoriaMB(), 0, 'f', 1));
}

// Every customer's detailed current account over "Todo" on the database at
// `ruta` (the longest page: about 137,000 rows of 3,300 accounts on the
// database of 500,000 lines), against its bare query on the program's
// engine settings: CCDET_EMPRESA (wall clock) and CCDET_EMPRESA_PROCESADOR
// (processor time of every thread of the process, against 1.5). The page
// also reads each account's balance, beside its rows.
void MidePaginaEmpresa(const QString &ruta)
{
    DLL_BaseDatos base;
    if (!Abre(base, ruta)) {
        std::printf("CCDET_EMPRESA: no medido; no se pudo abrir %s\n", qPrintable(ruta));
        return;
    }
    PaginaCuenta p(base, ruta, QString());
    if (!p.valida() || !p.pagina()) {
        std::printf("CCDET_EMPRESA: no medido; la pagina no se completo\n");
        return;
    }
    Compara("CCDET_EMPRESA", 1.5, "pagina", [&] { p.pagina(); }, "consulta", [&] { p.consulta(true); },
            QStringLiteral(", todas las cuentas sobre \"Todo\", %1 filas de %2, escrita en hojas como la escribe F9")
                .arg(p.filas())
                .arg(QFileInfo(ruta).fileName()),
            1.5);
}

// "--perfil pagina|consulta|alterna": every account's page (or its bare query) on
// the database at `ruta`, `veces` times, for a profiler: under callgrind
// the count of two runs less that of one is what a warm run costs (every
// thread's).
int PerfilEmpresa(const QString &ruta, const QByteArray &que, int veces)
{
    DLL_BaseDatos base;
    if (!Abre(base, ruta)) {
        std::fprintf(stderr, "no se pudo abrir %s\n", qPrintable(ruta));
        return 1;
    }
    PaginaCuenta p(base, ruta, QString());
    if (!p.valida()) return 1;
    if (que == "copia") {
        // The page and its sheets, kept in the folder BENCH_PAGINA_COPIA
        // ("pagina.htm", "hoja1.htm" ...): to compare a page byte for byte
        // before and after a change.
        const QString carpeta = qEnvironmentVariable("BENCH_PAGINA_COPIA");
        if (carpeta.isEmpty()) return 1;
        return p.pagina(carpeta) ? 0 : 1;
    }
    if (que == "plan") {
        p.muestraPlanes();
        return 0;
    }
    // "alterna": the page and its query in turn, as CCDET_EMPRESA measures them.
    bool esPagina = que != "consulta" && que != "saldos";
    const auto corre = [&] {
        if (que == "alterna") esPagina = !esPagina;
        if (esPagina) p.pagina();
        else if (que == "saldos") p.saldos();
        else p.consulta(true);
    };
    // With the system's share of that time and the page faults (the
    // system's work a profile of instructions does not show).
    const auto uso = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return std::pair<double, long>(double(u.ru_stime.tv_sec) * 1e3 + double(u.ru_stime.tv_usec) / 1e3,
                                       u.ru_minflt + u.ru_majflt);
    };
    // The writer's own thread apart (the rows are read on another).
    const auto hilo = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    for (int i = 0; i < veces; ++i) {
        const double c0 = MsProcesador(), h0 = hilo();
        const auto u0 = uso();
        const double ms = Ms(corre);
        const auto u1 = uso();
        std::printf("%s: %.1f ms, %.1f ms de procesador (%.1f ms de este hilo, %.1f ms del sistema, %ld fallos de "
                    "pagina), %d filas\n",
                    que == "alterna" ? (esPagina ? "pagina" : "consulta") : que.constData(), ms, MsProcesador() - c0,
                    hilo() - h0, u1.first - u0.first, u1.second - u0.second, p.filas());
    }
    return 0;
}

// ---- the grouped sales query ------------------------------------------------

// Sales by customer and month of the sales voucher lines.
const char *kAgrupada =
    "SELECT c.CUENTA, YEAR(c.FECHA) AS ANIO, MONTH(c.FECHA) AS MES, COUNT(*) AS LINEAS, "
    "SUM(i.TOTAL) AS IMPORTE "
    "FROM V_MV_CPTE c with(nolock) JOIN V_MV_CPTEINSUMOS i with(nolock) "
    "ON i.TC = c.TC AND i.IDCOMPROBANTE = c.IDCOMPROBANTE AND i.IDCOMPLEMENTO = c.IDCOMPLEMENTO "
    "WHERE c.ANULADA = 0 GROUP BY c.CUENTA, YEAR(c.FECHA), MONTH(c.FECHA) ORDER BY c.CUENTA";

void MideConsulta(const QString &ruta)
{
    DLL_BaseDatos base;
    sqlite3 *db = AbreDirecta(ruta, true);
    if (!Abre(base, ruta) || !db) {
        std::printf("CONSULTA_AGRUPADA: no se pudo abrir %s\n", qPrintable(ruta));
        sqlite3_close(db);
        return;
    }
    const QString sql = QString::fromUtf8(kAgrupada);
    QString error;
    const QByteArray directo = DialectoSql(Motor::Sqlite).prepara(sql, &error).toUtf8();
    qint64 filas = 0;
    const auto capa = [&] {
        Recordset rs;
        base.AbreRecordset(sql, rs);
        Currency total;
        filas = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++filas) total += Currency::desdeVariant(rs.valor(4));
        benchmark::DoNotOptimize(total);
    };
    const auto bare = [&] {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, directo.constData(), int(directo.size()), &st, nullptr);
        double total = 0;
        while (sqlite3_step(st) == SQLITE_ROW) total += sqlite3_column_double(st, 4);
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(total);
    };
    capa();
    Compara("CONSULTA_AGRUPADA", 0.8, "capa de datos", capa, "sqlite3", bare,
            QStringLiteral(", %1 filas de %2").arg(filas).arg(QFileInfo(ruta).fileName()));
    sqlite3_close(db);
}

// ---- the main window ----------------------------------------------------------

// bench_ventana, beside this program, run as a whole process: the main
// window on the database, and the minimal window. Each says how long it took
// from just before its start to its window shown with its page loaded.
void MideVentana(const QString &ruta)
{
    const QString programa = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_ventana"));
    if (!QFileInfo::exists(programa)) {
        std::printf("VENTANA_ARRANQUE: no medido; falta %s\n", qPrintable(programa));
        return;
    }
    int mapeos = 0;
    QString fallo;
    const auto corre = [&](QStringList args) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        args << QString::number(qint64(t.tv_sec) * 1000000000 + t.tv_nsec);
        p.start(programa, args);
        const bool termino = p.waitForFinished(120000);
        const QString salida = QString::fromLocal8Bit(p.readAll());
        const qsizetype i = salida.lastIndexOf(QStringLiteral("listo "));
        if (!termino || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || i < 0) {
            if (fallo.isEmpty()) fallo = salida.trimmed().right(300);
            p.kill();
            p.waitForFinished();
            return 0.0;
        }
        const qsizetype m = salida.lastIndexOf(QStringLiteral("mapeos "));
        if (m >= 0 && args.first() == u"--principal")
            mapeos = std::max(mapeos, salida.mid(m + 7).section(u'\n', 0, 0).trimmed().toInt());
        return salida.mid(i + 6).section(u'\n', 0, 0).trimmed().toDouble();
    };
    const QStringList principal{QStringLiteral("--principal"), ruta};
    const QStringList minima{QStringLiteral("--minima")};
    corre(principal);
    if (!fallo.isEmpty()) {
        std::printf("VENTANA_ARRANQUE: no medido; la ventana no se pudo abrir (hace falta una pantalla: xvfb-run): %s\n",
                    qPrintable(fallo));
        return;
    }
    ComparaTiempos("VENTANA_ARRANQUE", 1.0, "ventana principal", [&] { return corre(principal); }, "ventana minima",
                   [&] { return corre(minima); });
    if (!fallo.isEmpty()) std::printf("VENTANA_ARRANQUE: una corrida fallo: %s\n", qPrintable(fallo));
    Informa("VENTANA_MAPEOS", mapeos, 1, QStringLiteral("veces que la ventana principal recibio una ventana nativa"));
}


// ---- F9 in the main window ----------------------------------------------------

// The busiest customer account of the database at `ruta`; empty when none.
QString CuentaMayor(const QString &ruta)
{
    DLL_BaseDatos base;
    if (!Abre(base, ruta)) return {};
    const std::vector<Cuenta> cuentas = Cuentas(base);
    return cuentas.empty() ? QString() : cuentas.front().codigo;
}

// bench_ventana --f9, beside this program, a whole process a run: the main
// window shows its start page, runs the detailed current account of
// `cuenta` (every account when empty) over "Todo" by its F9 key once to be
// warm, and again timed. NAME: the median seconds to the first rows on
// screen against 1 s; with `memoria` also PANEL_MEMORIA, the most the pane's
// renderer held against 500 MB.
void MideF9(const QByteArray &nombre, const QString &ruta, const QString &cuenta, bool memoria)
{
    const QString programa = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_ventana"));
    if (!QFileInfo::exists(programa)) {
        std::printf("%s: no medido; falta %s\n", nombre.constData(), qPrintable(programa));
        return;
    }
    std::vector<double> primeras, escritas, mostradas, pintadas, frias;
    double memoriaPanel = 0;
    bool caida = false, mostrada = true;
    int hojas = 0;
    QString fallo;
    // A run writes the page twice: a few runs are enough.
    for (int i = 0; i < std::clamp(gRepeticiones, 1, 3) && fallo.isEmpty(); ++i) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(programa, {QStringLiteral("--f9"), ruta, cuenta, QStringLiteral("0")});
        const bool termino = p.waitForFinished(900000);
        const QString salida = QString::fromLocal8Bit(p.readAll());
        const auto valor = [&](const char *clave) {
            const qsizetype k = salida.lastIndexOf(u'\n' + QLatin1StringView(clave) + u' ');
            return k < 0 ? -1.0 : salida.mid(k + qsizetype(std::strlen(clave)) + 2).section(u'\n', 0, 0).toDouble();
        };
        if (!termino || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || valor("primeras") < 0) {
            fallo = salida.trimmed().right(300);
            p.kill();
            p.waitForFinished();
            break;
        }
        primeras.push_back(valor("primeras") / 1000.0);
        // The screen's pixels: -1 when the rows were never seen there.
        pintadas.push_back(valor("pintadas") < 0 ? 1e9 : valor("pintadas") / 1000.0);
        frias.push_back(valor("pintadas_fria") < 0 ? 1e9 : valor("pintadas_fria") / 1000.0);
        escritas.push_back(valor("escrita") / 1000.0);
        mostradas.push_back(valor("mostrada") / 1000.0);
        memoriaPanel = std::max(memoriaPanel, valor("memoria_panel"));
        caida = caida || valor("caida") != 0;
        mostrada = mostrada && valor("mostrada") >= 0;
        hojas = int(valor("hojas"));
    }
    if (primeras.empty()) {
        std::printf("%s: no medido; la ventana no mostro la pagina: %s\n", nombre.constData(), qPrintable(fallo));
        return;
    }
    const QString de = QStringLiteral("%1 de %2")
                           .arg(cuenta.isEmpty() ? QStringLiteral("todas las cuentas") : QStringLiteral("cuenta ") + cuenta.trimmed())
                           .arg(QFileInfo(ruta).fileName());
    // Timed to the first rows painted on the screen, warm (a second F9 of
    // the run) and cold (its first).
    const auto rango = [](const std::vector<double> &v) {
        const auto [mn, mx] = std::minmax_element(v.begin(), v.end());
        return QStringLiteral("rango %1-%2 s").arg(*mn, 0, 'f', 2).arg(*mx, 0, 'f', 2);
    };
    InformaTiempo(nombre.constData(), Mediana(pintadas), 1.0, true,
                  QStringLiteral("hasta las primeras filas pintadas en la pantalla, segunda F9 de la corrida; %1 corridas, "
                                 "%2; la primera carga del panel termino a los %3 s, pagina escrita a los %4 s, ultima "
                                 "carga del panel a los %5 s, %6 hojas; %7")
                      .arg(pintadas.size())
                      .arg(rango(pintadas))
                      .arg(Mediana(primeras), 0, 'f', 2)
                      .arg(Mediana(escritas), 0, 'f', 2)
                      .arg(Mediana(mostradas), 0, 'f', 2)
                      .arg(hojas)
                      .arg(de));
    InformaTiempo(QByteArray(nombre).append("_FRIA").constData(), Mediana(frias), 1.0, true,
                  QStringLiteral("hasta las primeras filas pintadas en la pantalla, primera F9 de la corrida (el motor y "
                                 "el panel sin usar); %1 corridas, %2; %3")
                      .arg(frias.size())
                      .arg(rango(frias))
                      .arg(de));
    if (!fallo.isEmpty()) std::printf("%s: una corrida fallo: %s\n", nombre.constData(), qPrintable(fallo));
    if (!memoria) return;
    std::printf("PANEL_MEMORIA%s: %.0f MB (target 500 MB) %s; el renderizador del panel %s, %s; carga del equipo %s, %d "
                "procesadores\n",
                gSufijo.constData(), memoriaPanel, memoriaPanel <= 500 && mostrada && !caida ? "met" : "not met",
                caida ? "termino (la pagina no se mostro)" : mostrada ? "mostro la pagina" : "no mostro la pagina",
                qPrintable(de), qPrintable(CargaEquipo()), QThread::idealThreadCount());
    std::fflush(stdout);
}

// A virtual screen for the window figures when there is no display: Xvfb
// on the first free display number from 99, stopped at the end.
class PantallaVirtual {
public:
    PantallaVirtual()
    {
        if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return;
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            std::printf("bench_velocidad: no hay pantalla ni Xvfb; las figuras de la ventana no se podran medir\n");
            return;
        }
        for (int n = 99; n < 200; ++n) {
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            if (QFileInfo::exists(socket) || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))) continue;
            proceso_.start(xvfb, {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                                  QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!proceso_.waitForStarted(10000)) return;
            QElapsedTimer espera;
            espera.start();
            while (!QFileInfo::exists(socket) && proceso_.state() == QProcess::Running && espera.elapsed() < 15000)
                proceso_.waitForFinished(50);
            if (!QFileInfo::exists(socket)) {   // another took the number meanwhile
                detiene();
                continue;
            }
            qputenv("DISPLAY", QStringLiteral(":%1").arg(n).toLatin1());
            qputenv("QT_QPA_PLATFORM", "xcb");
            std::printf("bench_velocidad: pantalla virtual :%d\n", n);
            return;
        }
    }
    ~PantallaVirtual() { detiene(); }

private:
    void detiene()
    {
        if (proceso_.state() == QProcess::NotRunning) return;
        proceso_.terminate();
        if (!proceso_.waitForFinished(5000)) {
            proceso_.kill();
            proceso_.waitForFinished();
        }
    }
    QProcess proceso_;
};

// ---- the page preview and the ranking over "Todo" ----------------------------

// bench_vista_previa, beside this program, over the every-account page of
// the database at `ruta` (of 100,000 and 500,000 voucher lines: pages of
// about 27,000 and 137,000 rows), a whole process a run: the time from the
// command to its first printed page drawn against 2 s (with the time to its
// page count and whether printing was offered at once), and the most memory
// of the process tree (the program and the web engine's processes,
// proportional set sizes) against 500 MB.
void MideVistaPrevia(const QString &ruta)
{
    const QString programa = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_vista_previa"));
    if (!QFileInfo::exists(programa)) {
        std::printf("VISTA_PREVIA_PRIMERA_PAGINA: no medido; falta %s\n", qPrintable(programa));
        return;
    }
    std::vector<double> primeras, cuentas, memorias, anonimas, antes, impresiones;
    int paginas = 0, filas = 0, impresas = 0;
    bool imprimir = true;
    QString fallo;
    for (int i = 0; i < std::clamp(gRepeticiones / 2, 1, 3) && fallo.isEmpty(); ++i) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(programa, {ruta});
        const bool termino = p.waitForFinished(900000);
        const QString salida = QString::fromLocal8Bit(p.readAll());
        const auto valor = [&](const char *clave) {
            const qsizetype k = salida.lastIndexOf(u'\n' + QLatin1StringView(clave) + u' ');
            return k < 0 ? -1.0 : salida.mid(k + qsizetype(std::strlen(clave)) + 2).section(u'\n', 0, 0).section(u' ', 0, 0).toDouble();
        };
        if (!termino || p.exitCode() != 0 || !salida.contains(QStringLiteral("\nlisto"))) {
            fallo = salida.trimmed().right(300);
            p.kill();
            p.waitForFinished();
            break;
        }
        primeras.push_back(valor("primera"));
        cuentas.push_back(valor("cuenta"));
        memorias.push_back(valor("memoria_arbol"));
        anonimas.push_back(valor("memoria_anonima"));
        antes.push_back(valor("memoria_arbol_antes"));
        impresiones.push_back(valor("impresion"));
        const qsizetype k = salida.lastIndexOf(QStringLiteral("\nimpresion "));
        impresas = salida.mid(k + 11).section(u'\n', 0, 0).section(u' ', 1, 1).toInt();
        imprimir = imprimir && valor("imprimir") == 1;
        paginas = int(valor("paginas"));
        filas = int(valor("filas"));
    }
    if (!fallo.isEmpty() || primeras.empty()) {
        std::printf("VISTA_PREVIA_PRIMERA_PAGINA: no medido; la vista previa no se pudo abrir (hace falta una pantalla: "
                    "xvfb-run): %s\n",
                    qPrintable(fallo));
        return;
    }
    const QByteArray sufijo = "_" + QByteArray::number(qRound(filas / 1000.0)) + "K";
    const double primera = Mediana(primeras), memoria = *std::max_element(memorias.begin(), memorias.end());
    InformaTiempo(QByteArray("VISTA_PREVIA_PRIMERA_PAGINA" + sufijo).constData(), primera / 1000.0, 2.0, imprimir,
                  QStringLiteral("%1 corridas; sus %2 paginas contadas a los %3 s; imprimir %4 al abrirse; %5 paginas "
                                 "impresas a PDF en %6 s; pagina de %7 filas de %8 escrita en hojas como la escribe F9")
                      .arg(primeras.size())
                      .arg(paginas)
                      .arg(Mediana(cuentas) / 1000.0, 0, 'f', 2)
                      .arg(imprimir ? QStringLiteral("habilitado") : QStringLiteral("NO habilitado"))
                      .arg(impresas)
                      .arg(Mediana(impresiones) / 1000.0, 0, 'f', 2)
                      .arg(filas)
                      .arg(QFileInfo(ruta).fileName()));
    std::printf("VISTA_PREVIA_MEMORIA%s%s: %.0f MB (target 500 MB) %s; el programa y los procesos del navegador "
                "(PSS), con la pagina en el panel y la vista previa abierta, recorrida e impresa; %.0f MB de ellos "
                "de ningun archivo; %.0f MB con la pagina en el panel antes de la vista previa; carga del equipo %s, %d "
                "procesadores\n",
                sufijo.constData(), gSufijo.constData(), memoria, memoria <= 500 ? "met" : "not met",
                *std::max_element(anonimas.begin(), anonimas.end()), Mediana(antes), qPrintable(CargaEquipo()),
                QThread::idealThreadCount());
    std::fflush(stdout);
}

// The ranking by category of the statistics tab, summarised, between two
// dates: the request the run makes, read through the report definitions.
qint64 LeeRanking(DLL_BaseDatos &base, const QString &desde, const QString &hasta, QString &error)
{
    using namespace Ranking;
    EstadoRanking e;
    e.ponCampo(QStringLiteral("FECHA_DESDE"), desde);
    e.ponCampo(QStringLiteral("FECHA_Hasta"), hasta);
    e.ponCampo(QStringLiteral("Titulo"), QStringLiteral("Ranking"));
    e.ponCampo(QStringLiteral("NivelFamilia"), QStringLiteral("3"));
    e.opciones.fill(false);
    e.opciones[kOpcionRentabilidad] = e.opciones[kOpcionRanking] = true;
    e.opciones[1] = true;
    e.solapa = kOpciones[1].solapa;
    e.textoCol1 = QStringLiteral("Valor Costo");
    e.textoCol2 = QStringLiteral("Valor Venta");
    e.resumido = 1;
    const PlanRanking plan = ArmaRanking(e, QStringLiteral("Demo"), QString(), QDate(2026, 12, 31));
    ControlReporte control;
    control.FijaArchivoReporte(plan.archivo);
    control.FijaFormulaSeleccion(plan.seleccion);
    for (int k = 0; k < int(plan.titulos.size()); ++k)
        if (plan.titulos[size_t(k)]) control.Formulas[k] = *plan.titulos[size_t(k)];
    for (int i = 0; i < plan.formulas.size(); ++i) control.Formulas[5 + i] = plan.formulas.at(i);
    TablaReporte t;
    const ResultadoSalida r = LeeTablaReporte(base, control.Solicitud(), t);
    if (!r.ok) error = r.error.left(300);
    return t.filas.size();
}

void MideRankingTodo(const QString &ruta)
{
    DLL_BaseDatos base;
    if (!Abre(base, ruta)) {
        std::printf("RANKING_TODO: no medido; no se pudo abrir %s\n", qPrintable(ruta));
        return;
    }
    // The months the statistics hold.
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("SELECT MIN(ANIO * 100 + MES), MAX(ANIO * 100 + MES) FROM QX_ESTADISTICAS_VENTAS_MES"),
                            rs) ||
        rs.Eof() || rs.valor(0).isNull()) {
        std::printf("RANKING_TODO: no medido; la base no tiene estadisticas mensuales\n");
        return;
    }
    const int primero = rs.valor(0).toInt(), ultimo = rs.valor(1).toInt();
    rs.Close();
    const QDate desde(primero / 100, primero % 100, 1), hastaMes(ultimo / 100, ultimo % 100, 1);
    const QString d = desde.toString(QStringLiteral("dd/MM/yyyy"));
    const QString h = hastaMes.addDays(hastaMes.daysInMonth() - 1).toString(QStringLiteral("dd/MM/yyyy"));
    QString error;
    const QString todoDesde = QStringLiteral("01/01/1980"), todoHasta = QStringLiteral("31/12/2220");
    const qint64 filasTodo = LeeRanking(base, todoDesde, todoHasta, error);
    const qint64 filasMeses = LeeRanking(base, d, h, error);
    if (!error.isEmpty() || filasTodo == 0 || filasTodo != filasMeses) {
        std::printf("RANKING_TODO: no medido; %lld y %lld filas: %s\n", static_cast<long long>(filasTodo),
                    static_cast<long long>(filasMeses), qPrintable(error));
        return;
    }
    Compara("RANKING_TODO", 1.2, "Todo", [&] { LeeRanking(base, todoDesde, todoHasta, error); }, "sus meses",
            [&] { LeeRanking(base, d, h, error); },
            QStringLiteral(", %1 filas cada uno, meses %2 a %3 de %4").arg(filasTodo).arg(primero).arg(ultimo).arg(QFileInfo(ruta).fileName()));
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("usage: bench_velocidad [--lineas N] [--base file.db] [--repeticiones R] [--sin-ventana]\n"
                        "                       [--sin-consulta] [--sin-paginas] [--sin-vista-previa] [--sin-ranking]\n"
                        "                       [--sin-f9] [--sin-un-nucleo]\n"
                        "       bench_velocidad --base file.db --perfil pagina|consulta|alterna|saldos|copia|plan\n"
                        "                       [--repeticiones R]\n"
                        "Each line it prints is NAME: ratio R (target T) met|not met, or a time or memory\n"
                        "against its target; see the top of bench/bench_velocidad.cpp and docs/benchmarks.md.\n");
            return 0;
        }
    // Held to one processor: before any thread starts, so that all of them are.
    const bool unNucleo = argc > 1 && std::strcmp(argv[1], "--un-nucleo") == 0;
    if (unNucleo) {
        cpu_set_t permitidos, uno;
        CPU_ZERO(&uno);
        if (sched_getaffinity(0, sizeof permitidos, &permitidos) == 0)
            for (int c = 0; c < CPU_SETSIZE; ++c)
                if (CPU_ISSET(c, &permitidos)) {
                    CPU_SET(c, &uno);
                    break;
                }
        if (sched_setaffinity(0, sizeof uno, &uno) != 0) {
            std::fprintf(stderr, "bench_velocidad: no se pudo limitar a un procesador\n");
            return 1;
        }
        gSufijo = "_UN_NUCLEO";
    }
    QCoreApplication app(argc, argv);
    bool ventana = true, agrupada = true, paginas = true, vistaPrevia = true, ranking = true, f9 = true,
         conUnNucleo = !unNucleo;
    std::vector<char *> args{argv[0]};
    for (int i = unNucleo ? 2 : 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repeticiones") == 0 && i + 1 < argc) gRepeticiones = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--sin-ventana") == 0) ventana = false;
        else if (std::strcmp(argv[i], "--sin-consulta") == 0) agrupada = false;
        else if (std::strcmp(argv[i], "--sin-paginas") == 0) paginas = false;
        else if (std::strcmp(argv[i], "--sin-vista-previa") == 0) vistaPrevia = false;
        else if (std::strcmp(argv[i], "--sin-ranking") == 0) ranking = false;
        else if (std::strcmp(argv[i], "--sin-f9") == 0) f9 = false;
        else if (std::strcmp(argv[i], "--sin-un-nucleo") == 0) conUnNucleo = false;
        else args.push_back(argv[i]);
    }
    // The demo's busiest customer account has about one movement in fifty
    // voucher lines: an account of 1,000 movements is that of a database of
    // 50,000 lines, one of 10,000 of 500,000 lines, one of 100,000 of
    // 5,000,000 lines. Each database is built once and kept.
    qint64 lineas = 5000000;
    QString base;
    for (size_t i = 1; i + 1 < args.size(); ++i) {
        if (std::strcmp(args[i], "--lineas") == 0) lineas = QByteArray(args[i + 1]).toLongLong();
        if (std::strcmp(args[i], "--base") == 0) base = QString::fromLocal8Bit(args[i + 1]);
    }
    const auto prepara = [&](qint64 n, BaseBench &b) {
        QByteArray texto = QByteArray::number(n), opcion = "--lineas";
        std::vector<char *> a{argv[0], opcion.data(), texto.data()};
        return PreparaBaseBench(int(a.size()), a.data(), b);
    };
    ContextoAplicacion ctx;
    FijaContexto(&ctx);
    RegistraProcedimientosInformes();
    std::printf("bench_velocidad%s: %d repeticiones por figura\n", gSufijo.constData(), gRepeticiones);
    std::fflush(stdout);
    std::optional<PantallaVirtual> pantalla;
    for (size_t i = 1; i + 1 < args.size(); ++i)
        if (std::strcmp(args[i], "--perfil") == 0 && !base.isEmpty())
            return PerfilEmpresa(base, args[i + 1], std::max(1, gRepeticiones));
    if ((ventana || f9 || vistaPrevia) && !unNucleo) pantalla.emplace();
    // The F9 figures of each database, after its page figures.
    std::vector<std::pair<QByteArray, QString>> bases;
    // With a database given, its busiest account alone.
    BaseBench mayor;
    if (!base.isEmpty()) {
        mayor.ruta = base;
    } else {
        for (const auto &[n, nombre] : {std::pair<qint64, const char *>{50000, "CCDET_1000"},
                                        std::pair<qint64, const char *>{500000, "CCDET_10000"}}) {
            if (n >= lineas) break;
            BaseBench b;
            if (!prepara(n, b)) return 1;
            // The fixed cost of a page weighs most on a small one.
            if (paginas) MidePagina(nombre, n <= 50000 ? 1.5 : 1.2, 1.5, b.ruta, false);
            bases.emplace_back(QByteArray(nombre).replace("CCDET_", "F9_PRIMERAS_"), b.ruta);
        }
        if (!prepara(lineas, mayor)) return 1;
    }
    const QByteArray nombreMayor = !base.isEmpty()     ? "CCDET_MAYOR"
                                   : lineas == 50000   ? "CCDET_1000"
                                   : lineas == 500000  ? "CCDET_10000"
                                   : lineas == 5000000 ? "CCDET_100000"
                                                       : "CCDET_MAYOR";
    if (paginas) MidePagina(nombreMayor, lineas <= 50000 && base.isEmpty() ? 1.5 : 1.2, 1.5, mayor.ruta, true);
    // Every account's page over "Todo", on the database of 500,000 lines.
    if (paginas) {
        BaseBench empresa;
        if (!base.isEmpty()) empresa.ruta = base;
        else if (lineas >= 500000 && !prepara(500000, empresa)) return 1;
        if (!empresa.ruta.isEmpty()) MidePaginaEmpresa(empresa.ruta);
    }
    bases.emplace_back(QByteArray(nombreMayor).replace("CCDET_", "F9_PRIMERAS_"), mayor.ruta);
    // The same page figures held to one processor, in a run of their own.
    if (paginas && conUnNucleo) {
        QStringList resto{QStringLiteral("--un-nucleo"), QStringLiteral("--sin-ventana"), QStringLiteral("--sin-consulta"),
                          QStringLiteral("--sin-vista-previa"), QStringLiteral("--sin-ranking"), QStringLiteral("--sin-f9"),
                          QStringLiteral("--repeticiones"), QString::number(gRepeticiones)};
        for (size_t i = 1; i < args.size(); ++i) resto << QString::fromLocal8Bit(args[i]);
        QProcess uno;
        uno.setProcessChannelMode(QProcess::ForwardedChannels);
        uno.start(QCoreApplication::applicationFilePath(), resto);
        if (!uno.waitForFinished(-1) || uno.exitCode() != 0) std::printf("CCDET_UN_NUCLEO: la corrida no termino bien\n");
        std::fflush(stdout);
    }
    // The grouped query over 1,000,000 lines, or over the smaller database given.
    BaseBench consulta;
    if (agrupada && lineas > 1000000 && base.isEmpty()) {
        if (!prepara(1000000, consulta)) return 1;
    } else {
        consulta.ruta = mayor.ruta;
    }
    if (agrupada) MideConsulta(consulta.ruta);
    if (ventana) MideVentana(mayor.ruta);
    if (f9) {
        for (const auto &[nombre, ruta] : bases) MideF9(nombre, ruta, CuentaMayor(ruta), false);
        MideF9("F9_PRIMERAS_EMPRESA", mayor.ruta, QString(), true);
    }
    // The page preview over the every-account pages of 27,000 and 137,000
    // rows; the ranking over the grouped query's database.
    if (vistaPrevia)
        for (const qint64 n : {qint64(100000), qint64(500000)}) {
            if (n > lineas && base.isEmpty()) break;
            BaseBench b;
            if (!base.isEmpty()) b.ruta = base;
            else if (!prepara(n, b)) return 1;
            MideVistaPrevia(b.ruta);
            if (!base.isEmpty()) break;
        }
    if (ranking) MideRankingTodo(consulta.ruta);
    FijaContexto(nullptr);
    return 0;
}
