#pragma once
// The embedded engine's reader: a statement stepped straight through
// sqlite3, each column with one type for the whole read. Internal to the
// database component.

#include "platform/basedatos.h"
#include "platform/basedatos_sqlite.h"
#include "platform/fechas.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

#include <sqlite3.h>

#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

// One type per column for the whole read. The engine keeps each value with
// its own storage class (a whole amount of a DECIMAL column is stored as an
// integer, a date as text), so the reader decides each column's type once,
// when the read opens, and gives every value of the column in it:
// - a column read straight from a table or view takes its declared type:
//   INT/INTEGER/SMALLINT (integers, code 3), BIGINT (20), BIT (integers,
//   code 11), DECIMAL/NUMERIC (doubles, code 131), MONEY (doubles, 6),
//   FLOAT/REAL/DOUBLE (doubles, 5), DATE (dates, 133), DATETIME and
//   SMALLDATETIME (dates, 135), BLOB/BINARY (bytes, 205), BOOLEAN (bools,
//   11), anything else text (200);
// - a computed column (no declared type) takes it from its values in the
//   first kFilasTipo rows of the read: numbers make doubles (5) when any of
//   them has a fraction, integers (20) otherwise (a computed amount is an
//   integer whenever it comes out whole, so one row cannot tell); a text
//   in the engine's date form ("yyyy-MM-dd HH:mm:ss") makes dates (135),
//   other texts text (200), bytes 205. The reader reads those rows ahead
//   when it has to. A column Null in all of them takes the type of its
//   first value after them; until then it has none (12).
// A value is given in its column's type whenever that keeps it whole (an
// integer in a DECIMAL column as a double, a date text as a date); one that
// cannot be (a fraction in an integer column, a text that is no date in a
// date column) is given as it is stored. Null is a null QString, as the
// driver gives it.
namespace teska::bd {

constexpr int kFilasTipo = 256;

enum class Clase : quint8 {
    Pendiente,   // computed column whose values have all been Null so far
    Entero,
    Numero,
    Texto,
    Fecha,
    Binario,
    Logico,
    Motor,       // as the driver gives them (the server engines)
};

struct TipoColumna {
    Clase clase = Clase::Pendiente;
    int codigo = TipoCampo::Variante;
};

// The type of a column from its declared type; none for a computed column.
TipoColumna tipoDeclarado(const char *declarado);

// One value of a row as the engine stored it: read in place from the
// statement, or from a copy of a row read ahead.
struct Almacenado {
    int clase = SQLITE_NULL;
    qint64 entero = 0;
    double real = 0;
    QByteArrayView bytes;
};


// The type a computed column takes from a value that is not Null.
TipoColumna tipoDeValor(const Almacenado &a);

// A stored value in its column's type, in `v` (every field of it set).
inline void ponValorEnClase(const Almacenado &a, Clase clase, Recordset::ValorCrudo &v)
{
    using V = Recordset::ValorCrudo;
    v.clase = V::Nulo;
    v.entero = 0;
    v.real = 0;
    v.utf8 = QByteArrayView();
    v.dia = QDate();
    v.hora = QTime();
    switch (a.clase) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        // An integer stays one unless its column holds doubles; a double
        // becomes an integer only in an integer column, and only when whole.
        const bool real = a.clase == SQLITE_FLOAT;
        const bool entero = real ? clase == Clase::Entero && a.real == std::trunc(a.real) && std::fabs(a.real) < 9.0e18
                                 : clase != Clase::Numero;
        v.clase = entero ? V::Entero : V::Real;
        if (entero) v.entero = real ? qint64(a.real) : a.entero;
        else v.real = real ? a.real : double(a.entero);
        break;
    }
    case SQLITE_BLOB:
        v.clase = V::Binario;
        v.utf8 = a.bytes;
        break;
    default:
        v.utf8 = a.bytes;
        v.clase = clase == Clase::Fecha && teska::leeFechaIso(a.bytes.data(), a.bytes.size(), &v.dia, &v.hora)
                      ? V::Fecha
                      : V::Texto;
    }
}

// A stored value in its column's type.
inline Recordset::ValorCrudo valorEnClase(const Almacenado &a, Clase clase)
{
    Recordset::ValorCrudo v;
    ponValorEnClase(a, clase, v);
    return v;
}

// A value made from a stored one, in its column's class.
QVariant variantDeCrudo(const Recordset::ValorCrudo &v, Clase clase);

} // namespace teska::bd

// A block of rows read ahead on another thread: the values row after row,
// with their texts and bytes in one buffer of the block's own.
struct BloqueFilas {
    std::vector<teska::bd::Almacenado> valores;
    std::string bytes;
    int filas = 0;
};


// A statement of the embedded engine read straight through sqlite3: the
// reads that only go forward (most of what the program reads) skip the
// driver's row cache, each row is stepped in place and each value made only
// when it is asked for, from the engine's own UTF-8; the other reads keep
// the rows made here. Column names are those the driver gives.
struct LecturaSqlite {
    sqlite3_stmt *st = nullptr;
    // Where the statement goes back when the read ends (none: finalized).
    std::shared_ptr<CacheSentencias> cache;
    QByteArray sql;
    QVector<teska::bd::TipoColumna> tipos;
    int pendientes = 0;   // computed columns still without a type
    // Rows read ahead to settle the computed columns' types, the current
    // one first; the statement stands on the last of them.
    struct FilaAdelantada {
        QVector<teska::bd::Almacenado> valores;
        QList<QByteArray> textos;   // what the texts and bytes point into
    };
    std::deque<FilaAdelantada> adelantadas;
    int rcAdelantado = SQLITE_ROW;   // where the statement stood after them
    QString errorAdelantado;
    // The dates made so far, by day and time: a local date costs a
    // time-zone lookup to make, and a read meets the same few dates again
    // and again.
    mutable QHash<quint64, QVariant> fechas;
    // A read whose rows another thread reads ahead (LecturaAnticipada): the
    // block of the current row, and the row in it.
    std::shared_ptr<LecturaAnticipada> anticipada;
    std::unique_ptr<BloqueFilas> bloque;
    int enBloque = 0;

    ~LecturaSqlite() { termina(); }
    int prepara(const std::shared_ptr<CacheSentencias> &c, const QByteArray &texto, const QVariantList &listos);
    void termina();
    // The statement goes (and the read lock with it); the rows read ahead stay.
    void suelta()
    {
        if (st && cache) cache->devuelve(sql, st);
        else if (st) sqlite3_finalize(st);
        st = nullptr;
    }
    bool enFila() const { return bloque || !adelantadas.empty() || st; }
    // Value i of the current row.
    teska::bd::Almacenado almacenado(int i) const
    {
        if (bloque) return bloque->valores[size_t(enBloque) * size_t(tipos.size()) + size_t(i)];
        return adelantadas.empty() ? deSentencia(i) : adelantadas.front().valores.at(i);
    }
    // Value i of the row the statement stands on.
    teska::bd::Almacenado deSentencia(int i) const
    {
        teska::bd::Almacenado a;
        a.clase = sqlite3_column_type(st, i);
        switch (a.clase) {
        case SQLITE_INTEGER: a.entero = sqlite3_column_int64(st, i); break;
        case SQLITE_FLOAT: a.real = sqlite3_column_double(st, i); break;
        case SQLITE_BLOB: {
            const auto *b = static_cast<const char *>(sqlite3_column_blob(st, i));   // before its size
            a.bytes = QByteArrayView(b, sqlite3_column_bytes(st, i));
            break;
        }
        case SQLITE_NULL: break;
        default: {
            const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, i));   // before its size
            a.bytes = QByteArrayView(t, sqlite3_column_bytes(st, i));
        }
        }
        return a;
    }
    // The columns' types, once the statement is on its first row (or has
    // none): declared ones, and the computed ones from the first rows,
    // which may be read ahead for it.
    void ponTipos(bool hayFila);
    FilaAdelantada copiaFila() const;
    // A computed column Null in all the first rows takes the type of its
    // first value after them.
    void decidePendientes();
    // Steps to the next row: SQLITE_ROW, SQLITE_DONE at the end, or the
    // code of the failure (with its message in *mensaje).
    int siguiente(QString *mensaje);
    int siguienteAnticipada(QString *mensaje);
    Recordset::ValorCrudo crudo(int i) const { return teska::bd::valorEnClase(almacenado(i), tipos.at(i).clase); }
    QVariant valor(int i) const;
    QVariantList fila() const;
};
