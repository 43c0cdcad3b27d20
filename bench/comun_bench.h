#pragma once
// What the benchmarks share: the demo database they run on, built once, and
// a report that prints two figures and their ratio after the usual table.

#include "demodb.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct BaseBench {
    QString ruta;
    std::vector<char *> resto;   // the arguments left for the benchmark library
};

// Takes "--base <file.db>" and "--lineas N" out of the arguments and builds
// the deterministic demo database there when it does not exist yet (by
// default "v_teska_bench_<N>.db" in the temporary folder, N the lines).
inline bool PreparaBaseBench(int argc, char **argv, BaseBench &b, qint64 lineasPorDefecto = 1000000)
{
    qint64 lineas = lineasPorDefecto;
    b.resto = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == u"--base" && i + 1 < argc) b.ruta = QString::fromLocal8Bit(argv[++i]);
        else if (a == u"--lineas" && i + 1 < argc) lineas = QString::fromLocal8Bit(argv[++i]).toLongLong();
        else b.resto.push_back(argv[i]);
    }
    if (b.ruta.isEmpty()) {
        const QString tamano = lineas % 1000000 == 0 ? QString::number(lineas / 1000000) + u'M' : QString::number(lineas);
        b.ruta = QDir::temp().filePath(QStringLiteral("v_teska_bench_%1.db").arg(tamano));
    }
    if (QFileInfo::exists(b.ruta)) return true;
    std::printf("Construyendo %s con %lld lineas...\n", qPrintable(b.ruta), static_cast<long long>(lineas));
    OpcionesDemo op;
    op.lineas = lineas;
    op.hasta = QDate(2026, 12, 31);
    QString error;
    if (!ConstruyeBaseDemo(b.ruta, op, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    // The builder's memory goes back to the system: the figures after it
    // (a page's own memory) are not the builder's.
    malloc_trim(0);
    return true;
}

// The console report, then `imprime(a, b)` with the times in ms of the two
// benchmarks whose names begin with `a` and `b`. On a shared machine run
// with "--benchmark_repetitions=5 --benchmark_enable_random_interleaving=true":
// the medians of interleaved runs are far steadier than one run each.
class InformeRazon : public benchmark::ConsoleReporter {
public:
    InformeRazon(std::string a, std::string b, std::function<void(double, double)> imprime)
        : a_(std::move(a)), b_(std::move(b)), imprime_(std::move(imprime)) {}

    // With repetitions the medians count; otherwise the single runs.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            const bool mediana = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type == Run::RT_Aggregate && !mediana) continue;
            if (r.run_type == Run::RT_Iteration && r.repetitions > 1) continue;
            if (r.benchmark_name().rfind(a_, 0) == 0) ta_ = r.GetAdjustedRealTime();
            if (r.benchmark_name().rfind(b_, 0) == 0) tb_ = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (ta_ > 0 && tb_ > 0) imprime_(ta_, tb_);
    }

private:
    std::string a_, b_;
    std::function<void(double, double)> imprime_;
    double ta_ = 0, tb_ = 0;
};
