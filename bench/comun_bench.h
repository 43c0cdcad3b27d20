#pragma once
// What the benchmarks share: the demo database they run on, built once, and
// a report that prints two figures and their ratio after the usual table.

#include "demodb.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct BaseBench {
    QString ruta;
    std::vector<char *> resto;   // the arguments left for the benchmark library
};

// Takes "--base <file.db>" and "--lineas N" out of the arguments and builds
// the deterministic demo database there when it does not exist yet.
inline bool PreparaBaseBench(int argc, char **argv, BaseBench &b)
{
    b.ruta = QDir::temp().filePath(QStringLiteral("v_teska_bench_1M.db"));
    qint64 lineas = 1000000;
    b.resto = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == u"--base" && i + 1 < argc) b.ruta = QString::fromLocal8Bit(argv[++i]);
        else if (a == u"--lineas" && i + 1 < argc) lineas = QString::fromLocal8Bit(argv[++i]).toLongLong();
        else b.resto.push_back(argv[i]);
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
    return true;
}

// The console report, then `imprime(a, b)` with the times in ms of the two
// benchmarks whose names begin with `a` and `b`.
class InformeRazon : public benchmark::ConsoleReporter {
public:
    InformeRazon(std::string a, std::string b, std::function<void(double, double)> imprime)
        : a_(std::move(a)), b_(std::move(b)), imprime_(std::move(imprime)) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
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
