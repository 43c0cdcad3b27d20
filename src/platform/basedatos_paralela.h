#pragma once
// Queries read beside the caller, on a read-only connection of the
// database component's own.

#include <QString>
#include <QVariant>

#include <memory>

class DLL_BaseDatos;

// First rows of queries, read while the caller goes on: on the embedded
// engine each query runs on a read-only connection of this object's own
// (opened once, at the first query, and kept by `base` afterwards), on that
// connection's kept thread, from the moment it is started (or at once, on
// the caller's thread, by `lee`); on the other engines (or where the file
// cannot be opened twice) it runs on `base` when its row is asked for. For
// figures a page needs after its rows, such as the balance of each account
// it shows.
// The queries of one object see the file as it stood at the first of them
// (one read transaction, ended when the object goes): a page's balances are
// all of one moment, and the read lock is taken once for them.
class LecturaParalela {
public:
    explicit LecturaParalela(DLL_BaseDatos &base);
    ~LecturaParalela();   // stops a query that still runs
    LecturaParalela(const LecturaParalela &) = delete;
    LecturaParalela &operator=(const LecturaParalela &) = delete;

    // Starts a query; one still running, whose row nobody asked for, is
    // stopped first.
    void inicia(const QString &sql, const QVariantList &valores = {});
    // Waits for the query started last: true with the first row's values in
    // `fila` (empty when there is no row), or false with the error in the
    // connection's Errors(), as AbreRecordset reports it. A query that failed
    // on the own connection is run again on `base`, and its error is that.
    bool resultado(QVariantList &fila);
    // Reads a query at once on the caller's thread, on the same connection
    // and of the same moment as the queries started, with `resultado`'s
    // answer: for thousands of short reads, where handing each to the kept
    // thread (and waking it) costs more than the read.
    bool lee(const QString &sql, const QVariantList &valores, QVariantList &fila);

private:
    struct Datos;
    std::unique_ptr<Datos> d;
};
