#pragma once
// The demo database: an Argentine distributor with two years of sales,
// purchases, collections, payments, entries and stock, built deterministically
// from a seed, in the size asked for.

#include <QDate>
#include <QString>
#include <QStringList>

struct OpcionesDemo {
    qint64 lineas = 0;          // voucher lines to make; 0 = the ordinary demo size (a few thousand vouchers)
    QDate hasta;                // last voucher date; invalid = today. Vouchers cover the two years before it.
    quint64 semilla = 20261213; // seed of the deterministic generator
};

// Voucher lines of the ordinary demo.
inline constexpr qint64 kLineasDemoOrdinaria = 12000;

// Builds the demo database at `ruta` (replacing any file there) and the statistics
// database "QX_ESTADISTICAS.db" in the same folder. Returns false with a message on failure.
bool ConstruyeBaseDemo(const QString &ruta, const OpcionesDemo &op, QString *error = nullptr);

// As above; `avisos` receives what the data set and the schema disagree on
// (columns or tables the builder fills that the schema lacks).
bool ConstruyeBaseDemo(const QString &ruta, const OpcionesDemo &op, QString *error, QStringList *avisos);
