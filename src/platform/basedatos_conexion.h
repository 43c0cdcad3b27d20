#pragma once
// The connection of the database component: its error list, its settings
// (lock time-out, isolation, default database) and its transactions.

#include "platform/dialecto_sql.h"

#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <memory>
#include <vector>

// ---- errors of the connection (the provider's error list) ------------------

struct ErrorBD {
    int NativeError = 0;
    QString Description;
    QString SQLState;
    QString Source;
};

class Errores {
public:
    int Count() const { return int(lista_.size()); }
    const ErrorBD &Item(int i) const { return lista_.at(i); }
    void Clear() { lista_.clear(); }
    void agrega(const ErrorBD &e) { lista_.append(e); }
    // All descriptions, one per line.
    QString descripciones() const;

private:
    QVector<ErrorBD> lista_;
};

// Native numbers of the suite's server that callers test.
namespace ErrorNativo {
inline constexpr int ClaveDuplicada = 2627;        // PRIMARY KEY / UNIQUE violated
inline constexpr int ConflictoRestriccion = 547;   // FOREIGN KEY or CHECK conflict
inline constexpr int ValorNuloNoPermitido = 515;   // NULL into a NOT NULL column
inline constexpr int ObjetoInexistente = 208;      // invalid object name
inline constexpr int ColumnaInexistente = 207;     // invalid column name
inline constexpr int SintaxisIncorrecta = 102;     // incorrect syntax
inline constexpr int NoSoportado = 50001;          // construct the engine cannot carry over
inline constexpr int TiempoBloqueoAgotado = 1222;  // another process held the lock past the timeout
inline constexpr int SinEspacio = 1105;            // no room left: the database's file or the disk is full
}

// ---- the connection -------------------------------------------------------

// A forward-only read of the embedded engine, and the prepared statements
// an embedded connection keeps (basedatos_lectura_sqlite.h, basedatos_sqlite.h).
struct LecturaSqlite;
struct LecturaAnticipada;
class CacheSentencias;
struct sqlite3;
struct sqlite3_stmt;
class DLL_BaseDatos;

class Conexion {
public:
    Errores &Errors() { return errores_; }
    const Errores &Errors() const { return errores_; }

    // Seconds a statement waits for a lock that another process holds.
    int CommandTimeout() const { return timeout_; }
    void setCommandTimeout(int segundos);
    // True when a wait for another process's lock has just run out: for the
    // next CommandTimeout seconds, or until a statement writes, the embedded
    // engine's statements fail at once on a held lock instead of each
    // waiting again.
    bool ocupada() const;
    // 256 is read uncommitted.
    int IsolationLevel() const { return aislamiento_; }
    void setIsolationLevel(int nivel);
    QString DefaultDatabase() const { return baseDefecto_; }
    void setDefaultDatabase(const QString &base);

    bool abierta() const { return db_.isValid() && db_.isOpen(); }
    void Close();

    // Transactions of the connection.
    bool BeginTrans();
    bool CommitTrans();
    bool RollbackTrans();

    QSqlDatabase &db() { return db_; }
    Motor motor() const { return motor_; }

private:
    friend class DLL_BaseDatos;
    friend class LecturaParalela;
    // Ends the embedded engine's reads still open on the connection.
    void terminaLecturas();
    // Reads to their end the rows still to come of the reads read ahead on
    // connections of their own (the caller goes on taking them), so that
    // none of them holds the file's read lock any longer; true when there
    // was one.
    bool completaLecturas();
    static int esperaBloqueo(void *conexion, int intentos);
    qint64 inicioEspera_ = 0;      // ms: when the current wait began
    qint64 ocupadaDesde_ = -1;     // ms: when a wait last ran out; -1 none
    QSqlDatabase db_;
    QString nombreConexion_;
    std::vector<std::weak_ptr<LecturaSqlite>> lecturas_;
    std::shared_ptr<CacheSentencias> sentencias_;   // embedded engine only
    Motor motor_ = Motor::Sqlite;
    Errores errores_;
    int timeout_ = 30;
    int aislamiento_ = 4096;   // read committed
    QString baseDefecto_;
};
