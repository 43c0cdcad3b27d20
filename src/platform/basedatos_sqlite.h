#pragma once
// What the database component's files share about the embedded engine
// (sqlite3): its codes and messages, its connection handle, the settings
// every connection gets, the binding of values, and the prepared
// statements a connection keeps. Internal to the component.

#include "platform/basedatos.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <sqlite3.h>

#include <iterator>
#include <mutex>
#include <utility>
#include <vector>


// The prepared statements of one embedded connection, kept for the next
// read of the same text: the program reads the same few statements again
// and again (a page per account, a balance per group), and preparing one
// over the views costs more than reading a small result. A statement is
// taken out while a read uses it and handed back, reset, when the read ends.
class CacheSentencias {
public:
    explicit CacheSentencias(sqlite3 *db) : db_(db) {}
    ~CacheSentencias() { vacia(); }
    CacheSentencias(const CacheSentencias &) = delete;
    CacheSentencias &operator=(const CacheSentencias &) = delete;

    // A statement for the whole of `sql` (one statement; SQLITE_MISUSE when
    // text follows it), kept or new; SQLITE_OK with *st null for an empty text.
    int toma(const QByteArray &sql, sqlite3_stmt **st)
    {
        *st = nullptr;
        {
            std::lock_guard<std::mutex> cierre(m_);
            for (auto it = libres_.rbegin(); it != libres_.rend(); ++it)
                if (it->first == sql) {
                    *st = it->second;
                    libres_.erase(std::next(it).base());
                    return SQLITE_OK;
                }
        }
        const char *resto = nullptr;
        const int rc = sqlite3_prepare_v3(db_, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, st,
                                          &resto);
        if (rc != SQLITE_OK) return rc;
        if (*st && resto && !QByteArrayView(resto).trimmed().isEmpty()) {
            sqlite3_finalize(*st);
            *st = nullptr;
            return SQLITE_MISUSE;
        }
        return SQLITE_OK;
    }
    // Hands a statement back: reset, its values cleared, and kept (the
    // oldest kept one goes when there are too many).
    void devuelve(const QByteArray &sql, sqlite3_stmt *st)
    {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        sqlite3_stmt *sobra = nullptr;
        {
            std::lock_guard<std::mutex> cierre(m_);
            libres_.emplace_back(sql, st);
            if (libres_.size() > kMaximo) {
                sobra = libres_.front().second;
                libres_.erase(libres_.begin());
            }
        }
        if (sobra) sqlite3_finalize(sobra);
    }
    // Finalizes what is kept: before the connection closes.
    void vacia()
    {
        std::lock_guard<std::mutex> cierre(m_);
        for (const auto &l : libres_) sqlite3_finalize(l.second);
        libres_.clear();
    }

private:
    static constexpr size_t kMaximo = 32;
    sqlite3 *db_;
    std::mutex m_;
    std::vector<std::pair<QByteArray, sqlite3_stmt *>> libres_;   // the most recent last
};

namespace teska::bd {

// Milliseconds of a clock that only goes forward.
qint64 msAhora();
// A lock another connection or process holds.
bool esOcupada(int codigo);
// The operator's message for a lock not freed within the time-out.
QString mensajeOcupada(int segundos);
// The text of a write that found no room (the disk or the database's file full).
QString mensajeSinEspacio();
// The suite's native error number of an engine's code and message.
int mapeaErrorSqlite(int codigo, const QString &texto);
// The engine's handle of a connection of the Qt driver; null elsewhere.
sqlite3 *manejadorSqlite(QSqlDatabase &db);
// A name in brackets, its closing brackets doubled.
QString corchetes(const QString &nombre);
// The engine's settings of every embedded connection.
void afinaMotor(sqlite3 *h);
// Binds a value as the driver does, once made ready for the engine.
int enlazaSqlite(sqlite3_stmt *st, int i, const QVariant &v);

} // namespace teska::bd
