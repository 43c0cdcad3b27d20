#pragma once
// The memory and processor time of a process and every process below it
// (the web engine's zygotes and renderers included), read from /proc, for
// the benchmarks: what the program costs the machine, all of it counted.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>

#include <unistd.h>

struct UsoArbol {
    double pssMB = 0;   // proportional set size: shared pages split among their users
    double anonimaMB = 0;   // of it, what is no file's (the heaps; not code, nor files mapped)
    double rssMB = 0;   // resident, shared pages counted in each process
    double cpuMs = 0;   // user and system time so far
    int procesos = 0;
};

// The processes below `raiz` (its children, theirs, ...), `raiz` included.
inline QStringList ProcesosBajo(qint64 raiz)
{
    QHash<QString, QStringList> hijos;
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (pid.toLongLong() <= 0) continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray s = stat.readAll();
        const qsizetype cierre = s.lastIndexOf(')');
        if (cierre < 0) continue;
        hijos[QString::fromLatin1(s.mid(cierre + 2).split(' ').value(1))] << pid;
    }
    QStringList r{QString::number(raiz)};
    for (qsizetype i = 0; i < r.size(); ++i) r += hijos.value(r.at(i));
    return r;
}

inline UsoArbol MideArbol(qint64 raiz)
{
    UsoArbol u;
    const double tic = double(sysconf(_SC_CLK_TCK));
    for (const QString &pid : ProcesosBajo(raiz)) {
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
        if (!rollup.open(QIODevice::ReadOnly)) continue;
        ++u.procesos;
        for (const QByteArray &l : rollup.readAll().split('\n')) {
            if (l.startsWith("Pss:")) u.pssMB += l.mid(4).trimmed().split(' ').value(0).toDouble() / 1024.0;
            else if (l.startsWith("Rss:")) u.rssMB += l.mid(4).trimmed().split(' ').value(0).toDouble() / 1024.0;
            else if (l.startsWith("Pss_Anon:") || l.startsWith("Pss_Shmem:"))
                u.anonimaMB += l.mid(l.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (stat.open(QIODevice::ReadOnly)) {
            const QByteArray s = stat.readAll();
            const QList<QByteArray> campos = s.mid(s.lastIndexOf(')') + 2).split(' ');
            u.cpuMs += (campos.value(11).toDouble() + campos.value(12).toDouble()) * 1000.0 / tic;
        }
    }
    return u;
}

// The machine's load average over the last minute, as /proc/loadavg gives it.
inline QString CargaDelEquipo()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().split(' ').value(0)) : QStringLiteral("?");
}
