#include "platform/basedatos.h"

#include "platform/error_ejecucion.h"
#include "platform/fechas.h"
#include "platform/sistema.h"
#include "platform/sqlite_funciones.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlIndex>
#include <QSqlField>
#include <QSqlRecord>

#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <atomic>
#include <chrono>
#include <iterator>
#include <condition_variable>
#include <mutex>
#include <thread>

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

namespace {

QAtomicInteger<int> gContadorConexiones;
const QString kColumnaFila = QStringLiteral("__fila");

QHash<QString, Procedimiento> &procedimientos()
{
    static QHash<QString, Procedimiento> h;
    return h;
}

// An ODBC attribute value, braced when it holds characters that would end it.
QString valorOdbc(const QString &v)
{
    if (!v.contains(u';') && !v.contains(u'{') && !v.contains(u'}') && !v.contains(u'=')
        && v.trimmed() == v)
        return v;
    QString e = v;
    e.replace(u'}', QStringLiteral("}}"));
    return u'{' + e + u'}';
}

// "Key=Value;Key=Value" of an OLE DB connection text.
QHash<QString, QString> partesCadena(const QString &cadena)
{
    QHash<QString, QString> r;
    for (const QString &item : cadena.split(u';', Qt::SkipEmptyParts)) {
        const int igual = item.indexOf(u'=');
        if (igual <= 0) continue;
        r.insert(item.left(igual).trimmed().toLower(), item.mid(igual + 1).trimmed());
    }
    return r;
}

// Milliseconds of a clock that only goes forward.
qint64 msAhora()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool esOcupada(int codigo) { return (codigo & 0xff) == SQLITE_BUSY || (codigo & 0xff) == SQLITE_LOCKED; }

QString mensajeOcupada(int segundos)
{
    return QStringLiteral("La base de datos está ocupada por otro proceso y no se liberó en %1 segundos. "
                          "Intente de nuevo más tarde.")
        .arg(segundos);
}

int mapeaErrorSqlite(int codigo, const QString &texto)
{
    if (esOcupada(codigo)) return ErrorNativo::TiempoBloqueoAgotado;
    switch (codigo) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_ROWID:
        return ErrorNativo::ClaveDuplicada;
    case SQLITE_CONSTRAINT_FOREIGNKEY:
    case SQLITE_CONSTRAINT_CHECK:
    case SQLITE_CONSTRAINT_TRIGGER:
        return ErrorNativo::ConflictoRestriccion;
    case SQLITE_CONSTRAINT_NOTNULL:
        return ErrorNativo::ValorNuloNoPermitido;
    default:
        break;
    }
    if (texto.contains(QStringLiteral("UNIQUE constraint failed"), Qt::CaseInsensitive)) return ErrorNativo::ClaveDuplicada;
    if (texto.contains(QStringLiteral("FOREIGN KEY constraint failed"), Qt::CaseInsensitive)
        || texto.contains(QStringLiteral("CHECK constraint failed"), Qt::CaseInsensitive))
        return ErrorNativo::ConflictoRestriccion;
    if (texto.contains(QStringLiteral("NOT NULL constraint failed"), Qt::CaseInsensitive)) return ErrorNativo::ValorNuloNoPermitido;
    if (texto.contains(QStringLiteral("database is locked"), Qt::CaseInsensitive)) return ErrorNativo::TiempoBloqueoAgotado;
    if (texto.contains(QStringLiteral("no such table"), Qt::CaseInsensitive)) return ErrorNativo::ObjetoInexistente;
    if (texto.contains(QStringLiteral("no such column"), Qt::CaseInsensitive)) return ErrorNativo::ColumnaInexistente;
    if (texto.contains(QStringLiteral("syntax error"), Qt::CaseInsensitive)) return ErrorNativo::SintaxisIncorrecta;
    return codigo;
}

sqlite3 *manejadorSqlite(QSqlDatabase &db)
{
    const QVariant v = db.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(v.constData());
    return nullptr;
}

QString corchetes(const QString &nombre)
{
    QString n = nombre;
    n.replace(u']', QStringLiteral("]]"));
    return u'[' + n + u']';
}

} // namespace

// ---- Errores / Conexion ---------------------------------------------------

QString Errores::descripciones() const
{
    QStringList l;
    for (const ErrorBD &e : lista_) l.append(e.Description);
    return l.join(u'\n');
}

// The embedded engine's busy handler reads the time-out as it waits.
void Conexion::setCommandTimeout(int segundos) { timeout_ = segundos; }

bool Conexion::ocupada() const
{
    return ocupadaDesde_ >= 0 && msAhora() - ocupadaDesde_ < qint64(qMax(0, timeout_)) * 1000;
}

// Called by the embedded engine while another process holds the lock a
// statement needs: waits (in growing steps) until the time-out has passed
// since the statement met the lock, once. When the wait runs out the
// connection is marked busy, and the statements that meet a held lock
// while it stays so fail at once.
int Conexion::esperaBloqueo(void *conexion, int intentos)
{
    auto *c = static_cast<Conexion *>(conexion);
    const qint64 ahora = msAhora();
    if (intentos == 0) c->inicioEspera_ = ahora;
    // The lock may be that of a read of this connection's own, read ahead
    // on another: its rows are read to the end, and the lock goes with them.
    if (c->completaLecturas()) return 1;
    if (c->ocupada()) return 0;
    const qint64 limite = qint64(qMax(0, c->timeout_)) * 1000;
    const qint64 esperado = ahora - c->inicioEspera_;
    if (esperado >= limite) {
        c->ocupadaDesde_ = ahora;
        return 0;
    }
    static constexpr int kPasos[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    const qint64 paso = intentos < int(std::size(kPasos)) ? kPasos[intentos] : 100;
    std::this_thread::sleep_for(std::chrono::milliseconds(qMin(paso, limite - esperado)));
    return 1;
}

void Conexion::setIsolationLevel(int nivel)
{
    aislamiento_ = nivel;
    if (!abierta()) return;
    if (motor_ == Motor::SqlServer) {
        QSqlQuery q(db_);
        q.exec(nivel == 256 ? QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED")
                            : QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED"));
    }
    // The embedded engine reads committed data of its own file: nothing to set.
}

void Conexion::setDefaultDatabase(const QString &base)
{
    baseDefecto_ = base;
    if (abierta() && motor_ == Motor::SqlServer && DialectoSql::esIdentificadorValido(base)) {
        QSqlQuery q(db_);
        q.exec(QStringLiteral("USE ") + corchetes(base));
    }
}

void Conexion::Close()
{
    terminaLecturas();
    if (sentencias_) sentencias_->vacia();
    sentencias_.reset();
    if (db_.isValid()) {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(nombreConexion_);
    }
}

bool Conexion::BeginTrans() { return abierta() && db_.transaction(); }
bool Conexion::CommitTrans() { return abierta() && db_.commit(); }
bool Conexion::RollbackTrans() { return abierta() && db_.rollback(); }

// ---- reads of the embedded engine ------------------------------------------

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
namespace {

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

TipoColumna tipoDeclarado(const char *declarado)
{
    if (!declarado || !*declarado) return {};
    QByteArray t = QByteArray(declarado).toLower();
    if (const qsizetype p = t.indexOf('('); p >= 0) t.truncate(p);
    t = t.trimmed();
    if (t == "bigint") return {Clase::Entero, TipoCampo::EnteroLargo};
    if (t == "bit") return {Clase::Entero, TipoCampo::Booleano};
    if (t == "boolean" || t == "bool") return {Clase::Logico, TipoCampo::Booleano};
    if (t.contains("int")) return {Clase::Entero, TipoCampo::Entero};
    if (t == "decimal" || t == "numeric") return {Clase::Numero, TipoCampo::Numerico};
    if (t == "money" || t == "smallmoney") return {Clase::Numero, TipoCampo::Moneda};
    if (t == "float" || t == "real" || t.startsWith("double")) return {Clase::Numero, TipoCampo::Doble};
    if (t == "date") return {Clase::Fecha, TipoCampo::FechaBase};
    if (t == "datetime" || t == "smalldatetime" || t == "datetime2") return {Clase::Fecha, TipoCampo::FechaHoraBase};
    if (t == "blob" || t.endsWith("binary") || t == "image") return {Clase::Binario, TipoCampo::Binario};
    return {Clase::Texto, TipoCampo::Texto};
}

// One value of a row as the engine stored it: read in place from the
// statement, or from a copy of a row read ahead.
struct Almacenado {
    int clase = SQLITE_NULL;
    qint64 entero = 0;
    double real = 0;
    QByteArrayView bytes;
};

// The type a computed column takes from a value that is not Null; a whole
// number gives integers until a fraction is seen.
TipoColumna tipoDeValor(const Almacenado &a)
{
    switch (a.clase) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return {Clase::Entero, TipoCampo::EnteroLargo};
    case SQLITE_FLOAT: return {Clase::Numero, TipoCampo::Doble};
    case SQLITE_BLOB: return {Clase::Binario, TipoCampo::Binario};
    default: {
        QDate dia;
        QTime hora;
        if (teska::leeFechaIso(a.bytes.data(), a.bytes.size(), &dia, &hora))
            return {Clase::Fecha, TipoCampo::FechaHoraBase};
        return {Clase::Texto, TipoCampo::Texto};
    }
    }
}

// A stored value in its column's type.
Recordset::ValorCrudo valorEnClase(const Almacenado &a, Clase clase)
{
    using V = Recordset::ValorCrudo;
    V v;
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
    return v;
}

QVariant variantDeCrudo(const Recordset::ValorCrudo &v, Clase clase)
{
    using V = Recordset::ValorCrudo;
    switch (v.clase) {
    case V::Entero: return clase == Clase::Logico ? QVariant(v.entero != 0) : QVariant(qlonglong(v.entero));
    case V::Real: return QVariant(v.real);
    case V::Nulo: return QVariant(QMetaType::fromType<QString>());
    case V::Binario: return QVariant(v.utf8.toByteArray());
    case V::Fecha: return QVariant(QDateTime(v.dia, v.hora));
    default: return QVariant(QString::fromUtf8(v.utf8));
    }
}

} // namespace

namespace {

// What every embedded connection asks of the engine beyond its defaults,
// within a stated memory budget: reads through a memory map of the file (up
// to 2 GB of address space; its pages are the system's file cache, shared
// and given back under pressure, not the program's own memory) and a page
// cache of 16 MB per connection (the default is 2 MB) for what the map does
// not cover and for the sorts and groupings of the reports.
void afinaMotor(sqlite3 *h)
{
    sqlite3_exec(h, "PRAGMA mmap_size=2147483648; PRAGMA cache_size=-16384;", nullptr, nullptr, nullptr);
}

// The engine keeps no count of the memory it takes: the count is kept under
// a lock of the whole process, taken at every allocation, which the threads
// that read at once (a page's rows, its balances) would wait on each other for.
[[maybe_unused]] const int kSinCuentaMemoria = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
// Memory freed by a page (the engine's sorts, the rows of a read) is kept for
// the next one, up to 16 MB at the top of the heap, and only blocks over 4 MB
// are mapped apart: given back to the system after every page, it had to be
// handed over again, page by page, a fault each, at the next.
[[maybe_unused]] const int kMemoriaRetenida = mallopt(M_MMAP_THRESHOLD, 4 << 20) + mallopt(M_TRIM_THRESHOLD, 16 << 20);
} // namespace

// A block of rows read ahead on another thread: the values row after row,
// with their texts and bytes in one buffer of the block's own.
struct BloqueFilas {
    std::vector<Almacenado> valores;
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
    QVector<TipoColumna> tipos;
    int pendientes = 0;   // computed columns still without a type
    // Rows read ahead to settle the computed columns' types, the current
    // one first; the statement stands on the last of them.
    struct FilaAdelantada {
        QVector<Almacenado> valores;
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
    Almacenado almacenado(int i) const
    {
        if (bloque) return bloque->valores[size_t(enBloque) * size_t(tipos.size()) + size_t(i)];
        return adelantadas.empty() ? deSentencia(i) : adelantadas.front().valores.at(i);
    }
    // Value i of the row the statement stands on.
    Almacenado deSentencia(int i) const
    {
        Almacenado a;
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
    void ponTipos(bool hayFila)
    {
        const int n = sqlite3_column_count(st);
        tipos.resize(n);
        pendientes = 0;
        for (int i = 0; i < n; ++i) {
            tipos[i] = tipoDeclarado(sqlite3_column_decltype(st, i));
            if (tipos[i].clase == Clase::Pendiente) ++pendientes;
        }
        if (!hayFila || pendientes == 0) return;
        // Computed columns: numbers that have been whole so far are not settled.
        QVector<bool> enteros(n, false);
        int porVer = 0;
        const auto mira = [&] {
            porVer = 0;
            for (int i = 0; i < n; ++i) {
                if (tipos[i].clase == Clase::Pendiente) {
                    tipos[i] = tipoDeValor(deSentencia(i));
                    enteros[i] = tipos[i].clase == Clase::Entero;
                } else if (enteros[i] && sqlite3_column_type(st, i) == SQLITE_FLOAT) {
                    tipos[i] = {Clase::Numero, TipoCampo::Doble};
                    enteros[i] = false;
                }
                if (tipos[i].clase == Clase::Pendiente || enteros[i]) ++porVer;
            }
        };
        mira();
        for (int filas = 1; porVer > 0 && filas < kFilasTipo; ++filas) {
            adelantadas.push_back(copiaFila());
            const int rc = sqlite3_step(st);
            if (rc != SQLITE_ROW) {
                rcAdelantado = rc;
                if (rc != SQLITE_DONE) errorAdelantado = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st)));
                suelta();   // the read lock goes with the last row
                break;
            }
            mira();
        }
        if (st && !adelantadas.empty()) adelantadas.push_back(copiaFila());
        pendientes = 0;
        for (const TipoColumna &t : std::as_const(tipos))
            if (t.clase == Clase::Pendiente) ++pendientes;
    }
    FilaAdelantada copiaFila() const
    {
        FilaAdelantada f;
        const int n = int(tipos.size());
        f.valores.resize(n);
        for (int i = 0; i < n; ++i) {
            Almacenado a = deSentencia(i);
            if (a.clase == SQLITE_TEXT || a.clase == SQLITE_BLOB) {
                f.textos.append(a.bytes.toByteArray());
                a.bytes = QByteArrayView(f.textos.last());
            }
            f.valores[i] = a;
        }
        return f;
    }
    // A computed column Null in all the first rows takes the type of its
    // first value after them.
    void decidePendientes()
    {
        if (pendientes == 0) return;
        for (int i = 0; i < tipos.size(); ++i)
            if (tipos[i].clase == Clase::Pendiente) {
                tipos[i] = tipoDeValor(almacenado(i));
                if (tipos[i].clase != Clase::Pendiente) --pendientes;
            }
    }
    // Steps to the next row: SQLITE_ROW, SQLITE_DONE at the end, or the
    // code of the failure (with its message in *mensaje).
    int siguiente(QString *mensaje)
    {
        if (anticipada) return siguienteAnticipada(mensaje);
        if (!adelantadas.empty()) {
            adelantadas.pop_front();
            if (!st) {   // every row left was read ahead
                if (!adelantadas.empty()) {
                    decidePendientes();
                    return SQLITE_ROW;
                }
                if (rcAdelantado != SQLITE_DONE) *mensaje = errorAdelantado;
                return rcAdelantado;
            }
            // The last row read ahead is the one the statement stands on.
            if (!adelantadas.empty()) {
                if (adelantadas.size() == 1) adelantadas.clear();
                decidePendientes();
                return SQLITE_ROW;
            }
        }
        if (!st) return SQLITE_DONE;
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            decidePendientes();
            return rc;
        }
        if (rc != SQLITE_DONE) *mensaje = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st)));
        termina();   // the read lock goes with the last row
        return rc;
    }
    int siguienteAnticipada(QString *mensaje);
    Recordset::ValorCrudo crudo(int i) const { return valorEnClase(almacenado(i), tipos.at(i).clase); }
    QVariant valor(int i) const
    {
        const Clase clase = tipos.at(i).clase;
        const Recordset::ValorCrudo v = crudo(i);
        if (v.clase != Recordset::ValorCrudo::Fecha) return variantDeCrudo(v, clase);
        const quint64 clave = quint64(v.dia.toJulianDay()) << 32 | quint32(v.hora.msecsSinceStartOfDay());
        auto it = fechas.constFind(clave);
        if (it != fechas.cend()) return it.value();
        if (fechas.size() >= 4096) fechas.clear();
        return fechas.insert(clave, variantDeCrudo(v, clase)).value();
    }
    QVariantList fila() const
    {
        QVariantList r;
        r.reserve(tipos.size());
        for (int i = 0; i < tipos.size(); ++i) r.append(valor(i));
        return r;
    }
};

namespace {

// Binds a value as the driver does, once made ready for the engine.
int enlazaSqlite(sqlite3_stmt *st, int i, const QVariant &v)
{
    if (v.isNull()) return sqlite3_bind_null(st, i);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        return sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

} // namespace

// Takes the statement of `texto` out of `c` (kept or new; it goes back there
// when the read ends) and binds `listos`, values already made ready for the
// engine: SQLITE_OK, SQLITE_MISUSE for a text of more than one statement,
// SQLITE_RANGE when the number of values is not the statement's, or the
// engine's code. The statement stays null for an empty text.
int LecturaSqlite::prepara(const std::shared_ptr<CacheSentencias> &c, const QByteArray &texto,
                           const QVariantList &listos)
{
    sql = texto;
    const int rc = c->toma(sql, &st);
    if (rc != SQLITE_OK || !st) return rc;
    cache = c;
    if (sqlite3_bind_parameter_count(st) != listos.size()) return SQLITE_RANGE;
    for (int i = 0; i < listos.size(); ++i)
        if (const int enlazado = enlazaSqlite(st, i + 1, listos.at(i)); enlazado != SQLITE_OK) return enlazado;
    return SQLITE_OK;
}

void Conexion::terminaLecturas()
{
    for (const std::weak_ptr<LecturaSqlite> &l : lecturas_)
        if (const auto viva = l.lock()) viva->termina();
    lecturas_.clear();
}

// ---- Recordset ------------------------------------------------------------

struct Recordset::Datos {
    DLL_BaseDatos *base = nullptr;
    bool adelante = true;            // forward-only read-only
    // forward-only: through the driver, or straight through sqlite3
    std::unique_ptr<QSqlQuery> q;
    std::shared_ptr<LecturaSqlite> nativa;
    bool eof = true, bof = true, enPrimera = false;
    QString texto;                   // the statement as run, and its values, to count its rows
    QVariantList parametros;
    int cuenta = -1;                 // its rows, once counted
    // both
    QStringList columnas;
    QVector<TipoColumna> tipos;      // the columns' types (forward-only embedded reads: nativa's)
    QHash<QString, int> indice;      // lower-case name → first index
    int columnaFila = -1;            // hidden rowid column on the embedded engine
    // static / editable
    bool editable = false;
    QString tabla;
    QVector<QVariantList> filas;
    QVector<bool> borradas;
    int pos = -1;
    // pending edit
    bool nueva = false;
    QVariantList edicion;
    QVector<bool> cambiadas;
    QVariantList originales;

    void ponColumnas(const QSqlRecord &r)
    {
        columnas.clear();
        tipos.clear();
        indice.clear();
        for (int i = 0; i < r.count(); ++i) {
            const QString n = r.fieldName(i);
            tipos.append({Clase::Motor, TipoCampo::DeTipo(r.field(i).metaType())});
            if (n == kColumnaFila) { columnaFila = i; }
            columnas.append(n);
            const QString k = n.toLower();
            if (!indice.contains(k)) indice.insert(k, i);
        }
    }
    int visibleCount() const { return int(columnas.size()); }
    bool enEdicion() const { return nueva || cambiadas.contains(true); }
    bool filaValida() const { return pos >= 0 && pos < filas.size(); }
};

Recordset::Recordset() : d(std::make_unique<Datos>()) {}
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset &&) noexcept = default;
Recordset &Recordset::operator=(Recordset &&) noexcept = default;

bool Recordset::estaAbierto() const { return d && d->base; }

void Recordset::Close() { d = std::make_unique<Datos>(); }

bool Recordset::Eof() const
{
    if (!estaAbierto()) return true;
    if (d->adelante) return d->eof;
    return d->pos >= d->filas.size() || d->filas.isEmpty();
}

bool Recordset::BOF() const
{
    if (!estaAbierto()) return true;
    if (d->adelante) return d->bof;
    return d->pos < 0 || d->filas.isEmpty();
}

void Recordset::MoveNext()
{
    if (!estaAbierto()) throw ErrorEjecucion(3704, QStringLiteral("El conjunto de registros esta cerrado"));
    if (d->adelante) {
        if (d->eof) throw ErrorEjecucion(3021, QStringLiteral("BOF o EOF es True, o el registro actual se elimino"));
        d->enPrimera = false;
        d->bof = false;
        if (!d->nativa) {
            if (!d->q->next()) d->eof = true;
            return;
        }
        QString mensaje;
        const int rc = d->nativa->siguiente(&mensaje);
        if (rc == SQLITE_ROW) return;
        d->eof = true;
        // A row that cannot be read ends the read with an error, not as if
        // the rows had ended there.
        if (rc != SQLITE_DONE) d->base->fallaLectura(rc, mensaje);
        return;
    }
    if (Eof()) throw ErrorEjecucion(3021, QStringLiteral("BOF o EOF es True, o el registro actual se elimino"));
    CancelUpdate();
    do { ++d->pos; } while (d->pos < d->filas.size() && d->borradas[d->pos]);
}

void Recordset::MovePrevious()
{
    if (!estaAbierto() || d->adelante)
        throw ErrorEjecucion(3219, QStringLiteral("El conjunto de registros solo avanza"));
    if (BOF()) throw ErrorEjecucion(3021, QStringLiteral("BOF o EOF es True, o el registro actual se elimino"));
    CancelUpdate();
    do { --d->pos; } while (d->pos >= 0 && d->borradas[d->pos]);
}

void Recordset::MoveFirst()
{
    if (!estaAbierto()) throw ErrorEjecucion(3704, QStringLiteral("El conjunto de registros esta cerrado"));
    if (d->adelante) {
        if (d->enPrimera || (d->eof && d->bof)) return;
        throw ErrorEjecucion(3219, QStringLiteral("El conjunto de registros solo avanza"));
    }
    CancelUpdate();
    d->pos = 0;
    while (d->pos < d->filas.size() && d->borradas[d->pos]) ++d->pos;
    if (d->pos >= d->filas.size()) d->pos = int(d->filas.size());
}

void Recordset::MoveLast()
{
    if (!estaAbierto() || d->adelante)
        throw ErrorEjecucion(3219, QStringLiteral("El conjunto de registros solo avanza"));
    CancelUpdate();
    d->pos = int(d->filas.size()) - 1;
    while (d->pos >= 0 && d->borradas[d->pos]) --d->pos;
}

int Recordset::RecordCount() const
{
    if (!estaAbierto()) return 0;
    if (!d->adelante) return int(d->borradas.count(false));
    // A forward-only read counts its statement's rows when first asked.
    if (d->cuenta < 0) d->cuenta = d->base->cuentaFilas(d->texto, d->parametros);
    return d->cuenta;
}

int Recordset::AbsolutePosition() const
{
    if (!estaAbierto() || d->adelante || !d->filaValida()) return -1;
    int n = 0;
    for (int i = 0; i <= d->pos; ++i)
        if (!d->borradas[i]) ++n;
    return n;
}

int Recordset::FieldCount() const
{
    if (!estaAbierto()) return 0;
    return d->visibleCount() - (d->columnaFila >= 0 ? 1 : 0);
}

// Visible index → real index (skipping the hidden row column).
static int real(const Recordset::Datos *d, int i)
{
    return (d->columnaFila >= 0 && i >= d->columnaFila) ? i + 1 : i;
}

int Recordset::indiceCampo(const QString &nombre) const
{
    if (!estaAbierto()) return -1;
    const auto it = d->indice.constFind(nombre.trimmed().toLower());
    if (it == d->indice.constEnd() || it.value() == d->columnaFila) return -1;
    const int r = it.value();
    return (d->columnaFila >= 0 && r > d->columnaFila) ? r - 1 : r;
}

QString Recordset::nombreCampo(int i) const
{
    if (!estaAbierto() || i < 0 || i >= FieldCount()) return {};
    return d->columnas.at(real(d.get(), i));
}

QVariant Recordset::valor(int i) const
{
    if (!estaAbierto() || i < 0 || i >= FieldCount())
        throw ErrorEjecucion(3265, QStringLiteral("No se encontro el elemento en la coleccion (%1)").arg(i));
    const int r = real(d.get(), i);
    if (d->adelante) {
        if (d->eof || d->bof) throw ErrorEjecucion(3021, QStringLiteral("BOF o EOF es True, o el registro actual se elimino"));
        if (d->nativa) {
            if (!d->nativa->enFila()) throw ErrorEjecucion(3704, QStringLiteral("El conjunto de registros esta cerrado"));
            return d->nativa->valor(r);
        }
        return d->q->value(r);
    }
    if (d->nueva || (d->filaValida() && !d->edicion.isEmpty())) return d->edicion.at(r);
    if (!d->filaValida()) throw ErrorEjecucion(3021, QStringLiteral("BOF o EOF es True, o el registro actual se elimino"));
    return d->filas.at(d->pos).at(r);
}

bool Recordset::valorCrudo(int i, ValorCrudo &v) const
{
    if (!estaAbierto() || !d->adelante || !d->nativa || !d->nativa->enFila() || d->eof || d->bof || i < 0 ||
        i >= FieldCount())
        return false;
    v = d->nativa->crudo(real(d.get(), i));
    return true;
}

QVariant Recordset::valor(const QString &nombre) const
{
    const int i = indiceCampo(nombre);
    if (i < 0) throw ErrorEjecucion(3265, QStringLiteral("No se encontro el campo %1").arg(nombre));
    return valor(i);
}

Field Recordset::Fields(int i)
{
    if (i < 0 || i >= FieldCount())
        throw ErrorEjecucion(3265, QStringLiteral("No se encontro el elemento en la coleccion (%1)").arg(i));
    return Field(this, i);
}

Field Recordset::Fields(const QString &nombre)
{
    const int i = indiceCampo(nombre);
    if (i < 0) throw ErrorEjecucion(3265, QStringLiteral("No se encontro el campo %1").arg(nombre));
    return Field(this, i);
}

bool Recordset::editable() const { return estaAbierto() && d->editable; }

void Recordset::AddNew()
{
    if (!editable()) throw ErrorEjecucion(3251, QStringLiteral("El conjunto de registros no admite agregar filas"));
    d->nueva = true;
    d->edicion = QVariantList(d->columnas.size());
    d->cambiadas = QVector<bool>(d->columnas.size(), false);
}

void Recordset::ponValor(int i, const QVariant &v)
{
    if (!editable()) throw ErrorEjecucion(3251, QStringLiteral("El conjunto de registros es de solo lectura"));
    const int r = real(d.get(), i);
    if (!d->nueva) {
        if (!d->filaValida()) throw ErrorEjecucion(3021, QStringLiteral("BOF o EOF es True, o el registro actual se elimino"));
        if (d->edicion.isEmpty()) {
            d->edicion = d->filas.at(d->pos);
            d->originales = d->filas.at(d->pos);
            d->cambiadas = QVector<bool>(d->columnas.size(), false);
        }
    }
    d->edicion[r] = v;
    d->cambiadas[r] = true;
}

bool Recordset::Update()
{
    if (!editable()) throw ErrorEjecucion(3251, QStringLiteral("El conjunto de registros es de solo lectura"));
    if (!d->enEdicion()) { CancelUpdate(); return true; }
    return d->base->actualizaFila(*this);
}

bool Recordset::Delete()
{
    if (!editable()) throw ErrorEjecucion(3251, QStringLiteral("El conjunto de registros es de solo lectura"));
    if (!d->filaValida() || d->borradas[d->pos])
        throw ErrorEjecucion(3021, QStringLiteral("BOF o EOF es True, o el registro actual se elimino"));
    CancelUpdate();
    return d->base->borraFila(*this);
}

void Recordset::CancelUpdate()
{
    if (!estaAbierto()) return;
    d->nueva = false;
    d->edicion.clear();
    d->cambiadas.clear();
    d->originales.clear();
}

QString Field::Name() const { return rs_->nombreCampo(i_); }
int Field::Type() const { return rs_->tipoCampo(i_); }

int TipoCampo::DeTipo(QMetaType tipo)
{
    switch (tipo.id()) {
    case QMetaType::Bool: return Booleano;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort: return Entero;
    case QMetaType::LongLong: case QMetaType::ULongLong: return EnteroLargo;
    case QMetaType::Double: case QMetaType::Float: return Doble;
    case QMetaType::QString: return Texto;
    case QMetaType::QDate: return FechaBase;
    case QMetaType::QTime: return HoraBase;
    case QMetaType::QDateTime: return FechaHoraBase;
    case QMetaType::QByteArray: return Binario;
    default: return tipo.id() == qMetaTypeId<Currency>() ? Moneda : Variante;
    }
}

int Recordset::tipoCampo(int i) const
{
    if (!estaAbierto() || i < 0 || i >= FieldCount())
        throw ErrorEjecucion(3265, QStringLiteral("No se encontro el elemento en la coleccion (%1)").arg(i));
    const int r = real(d.get(), i);
    const QVector<TipoColumna> &tipos = d->nativa ? d->nativa->tipos : d->tipos;
    return r < tipos.size() ? tipos.at(r).codigo : TipoCampo::Variante;
}
QVariant Field::Value() const { return rs_->valor(i_); }
void Field::setValue(const QVariant &v) { rs_->ponValor(i_, v); }

// ---- procedures -----------------------------------------------------------

void RegistroProcedimientos::registra(const QString &nombre, Procedimiento p)
{
    procedimientos().insert(nombre.toLower(), std::move(p));
}

const Procedimiento *RegistroProcedimientos::busca(const QString &nombre)
{
    const auto &h = procedimientos();
    const auto it = h.constFind(nombre.toLower());
    return it == h.constEnd() ? nullptr : &it.value();
}

// ---- DLL_BaseDatos --------------------------------------------------------

// A read-only connection of the parallel reads, with its kept statements.
struct DLL_BaseDatos::ConexionAparte {
    sqlite3 *db = nullptr;
    std::shared_ptr<CacheSentencias> sentencias;
    QString archivo;
    // The row blocks of the reads read ahead on it, kept for the next read:
    // memory the system had to hand over anew for every page costs more
    // than the page's first rows.
    std::vector<std::unique_ptr<BloqueFilas>> bloques;
    ~ConexionAparte()
    {
        if (sentencias) sentencias->vacia();
        if (db) sqlite3_close_v2(db);
    }
};

// ---- rows read ahead ---------------------------------------------------------

// A forward-only read whose rows a thread of its own steps and copies, a
// block at a time, while the caller goes through the ones it has: a page of
// many rows is written while the engine reads the next ones, instead of
// after. The statement runs on a read-only connection of the base's own
// (as LecturaParalela's), which sees what the caller's would: the read is
// only taken there when the caller's connection is outside a transaction
// and has no temporary objects or attached files of its own.
//
// The first rows are read as the read opens, and a read that ends within
// them needs no thread: a short result costs what it would on the caller's
// connection. At most kBloquesEnEspera blocks wait for the caller, so the
// memory of a read stays the same whatever its number of rows.
struct LecturaAnticipada {
    static constexpr int kBloquesEnEspera = 4;
    static constexpr int kFilasBloque = 1024;

    DLL_BaseDatos *base = nullptr;
    std::unique_ptr<DLL_BaseDatos::ConexionAparte> conexion;
    LecturaSqlite fuente;   // on `conexion`, stepped by the thread alone
    std::thread hilo;
    std::atomic<bool> detener{false};   // checked by the engine as it works
    std::mutex m;
    std::condition_variable cambio;
    std::deque<std::unique_ptr<BloqueFilas>> listos, libres;
    bool sinTope = false;   // every row is to be read, however many wait
    bool fin = false;   // the thread read its last row (or failed)
    int rcFin = SQLITE_DONE;
    QString errorFin;
    struct Tramo {
        size_t indice;
        size_t inicio, largo;
    };
    std::vector<Tramo> tramos;   // the texts of the block being filled

    ~LecturaAnticipada() { termina(); }
    static int interrumpe(void *datos) { return static_cast<LecturaAnticipada *>(datos)->detener.load() ? 1 : 0; }

    // A block to fill: one of the connection's kept ones, or a new one.
    std::unique_ptr<BloqueFilas> bloqueLibre()
    {
        std::lock_guard<std::mutex> cierre(m);
        std::unique_ptr<BloqueFilas> b;
        if (!libres.empty()) {
            b = std::move(libres.front());
            libres.pop_front();
        }
        return b ? std::move(b) : std::make_unique<BloqueFilas>();
    }
    void arranca()
    {
        sqlite3_progress_handler(conexion->db, 1000, &LecturaAnticipada::interrumpe, this);
        hilo = std::thread([this] { lee(); });
    }
    // Copies into `b` up to `tope` rows, from the one the statement stands
    // on; the code of the last step (SQLITE_ROW while rows remain), with the
    // engine's message when it failed.
    int llena(BloqueFilas &b, int tope, QString &mensaje)
    {
        const size_t n = size_t(fuente.tipos.size());
        b.filas = 0;
        b.bytes.clear();
        b.valores.resize(size_t(tope) * n);
        tramos.clear();
        int rc = SQLITE_ROW;
        while (b.filas < tope) {
            Almacenado *fila = b.valores.data() + size_t(b.filas) * n;
            for (size_t i = 0; i < n; ++i) {
                fila[i] = fuente.almacenado(int(i));
                if (fila[i].clase == SQLITE_TEXT || fila[i].clase == SQLITE_BLOB) {
                    tramos.push_back({size_t(b.filas) * n + i, b.bytes.size(), size_t(fila[i].bytes.size())});
                    if (!fila[i].bytes.isEmpty()) b.bytes.append(fila[i].bytes.data(), size_t(fila[i].bytes.size()));
                }
            }
            ++b.filas;
            rc = fuente.siguiente(&mensaje);
            if (rc != SQLITE_ROW || detener) break;
        }
        // The texts point into the block's buffer, now that it has stopped growing.
        for (const Tramo &t : tramos)
            b.valores[t.indice].bytes = QByteArrayView(b.bytes.data() + t.inicio, qsizetype(t.largo));
        return rc;
    }
    // The thread's work: the rows after the first block.
    void lee()
    {
        int rc = SQLITE_ROW;
        QString mensaje;
        while (rc == SQLITE_ROW && !detener) {
            std::unique_ptr<BloqueFilas> b = bloqueLibre();
            rc = llena(*b, kFilasBloque, mensaje);
            std::unique_lock<std::mutex> cierre(m);
            cambio.wait(cierre, [&] { return listos.size() < size_t(kBloquesEnEspera) || detener || sinTope; });
            if (detener) break;
            listos.push_back(std::move(b));
            cambio.notify_all();
        }
        termino(rc == SQLITE_ROW ? SQLITE_INTERRUPT : rc, mensaje);
    }
    // The last rows have been read (or the read failed with `rc`).
    void termino(int rc, const QString &mensaje)
    {
        std::lock_guard<std::mutex> cierre(m);
        fin = true;
        rcFin = rc;
        errorFin = mensaje;
        cambio.notify_all();
    }
    // The caller's next block (the one it is done with goes back to be
    // filled again); none after the last row.
    std::unique_ptr<BloqueFilas> otroBloque(std::unique_ptr<BloqueFilas> usado)
    {
        std::unique_lock<std::mutex> cierre(m);
        if (usado) libres.push_back(std::move(usado));
        cambio.notify_all();
        cambio.wait(cierre, [&] { return !listos.empty() || fin; });
        if (listos.empty()) return {};
        std::unique_ptr<BloqueFilas> b = std::move(listos.front());
        listos.pop_front();
        cambio.notify_all();
        return b;
    }
    // Lets the thread read every row left, waits for it and hands the
    // connection back; the caller goes on with the blocks it left. False
    // when the thread had ended already.
    bool completa() { return hilo.joinable() && acaba(false); }
    // Stops the thread and hands the connection back; the rows not taken go.
    void termina()
    {
        acaba(true);
        base = nullptr;
    }
    // Ends the thread, at once (`parar`) or once it has read every row, and
    // hands the connection back; whether the thread was still there.
    bool acaba(bool parar)
    {
        const bool corria = hilo.joinable();
        if (corria) {
            {
                std::lock_guard<std::mutex> cierre(m);
                if (parar) detener = true;
                else sinTope = true;
            }
            cambio.notify_all();
            hilo.join();
        }
        fuente.termina();
        if (base && conexion) {
            // The blocks no one holds stay with the connection, a few and not too big.
            for (auto &b : libres)
                if (conexion->bloques.size() < size_t(kBloquesEnEspera + 2) &&
                    b->valores.capacity() * sizeof(Almacenado) + b->bytes.capacity() < (size_t(4) << 20))
                    conexion->bloques.push_back(std::move(b));
            libres.clear();
            base->devuelveConexionAparte(std::move(conexion));
        }
        conexion.reset();
        return corria;
    }
};

void LecturaSqlite::termina()
{
    suelta();
    adelantadas.clear();
    bloque.reset();
    if (anticipada) {
        anticipada->termina();
        anticipada.reset();
    }
}

bool Conexion::completaLecturas()
{
    bool alguna = false;
    for (const std::weak_ptr<LecturaSqlite> &l : lecturas_)
        if (const auto viva = l.lock(); viva && viva->anticipada && viva->anticipada->completa()) alguna = true;
    return alguna;
}

int LecturaSqlite::siguienteAnticipada(QString *mensaje)
{
    if (bloque && ++enBloque < bloque->filas) {
        decidePendientes();
        return SQLITE_ROW;
    }
    bloque = anticipada->otroBloque(std::move(bloque));
    enBloque = 0;
    if (bloque) {
        decidePendientes();
        return SQLITE_ROW;
    }
    const int rc = anticipada->rcFin;
    if (rc != SQLITE_DONE) *mensaje = anticipada->errorFin;
    termina();
    return rc;
}

DLL_BaseDatos::DLL_BaseDatos() = default;

DLL_BaseDatos::~DLL_BaseDatos()
{
    aparte_.clear();
    conexion_.Close();
}

// A read-only connection of the embedded file for a parallel read: a kept
// one, or a new one; none on the other engines or where the file cannot be
// opened twice. Its user has it to itself (one thread at a time, handed over
// when the thread starts and after it ends), so the engine takes no lock of
// its own around each call on it.
std::unique_ptr<DLL_BaseDatos::ConexionAparte> DLL_BaseDatos::tomaConexionAparte()
{
    if (!Conectado() || conexion_.motor() != Motor::Sqlite || archivo_.isEmpty()) return {};
    std::unique_ptr<ConexionAparte> c;
    while (!c && !aparte_.empty()) {
        c = std::move(aparte_.back());
        aparte_.pop_back();
        if (c->archivo != archivo_) c.reset();
    }
    if (!c) {
        c = std::make_unique<ConexionAparte>();
        c->archivo = archivo_;
        if (sqlite3_open_v2(QFile::encodeName(archivo_).constData(), &c->db,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
            teska::registraExtensionesSqlite(c->db) != SQLITE_OK)
            return {};
        sqlite3_extended_result_codes(c->db, 1);
        afinaMotor(c->db);
        c->sentencias = std::make_shared<CacheSentencias>(c->db);
    }
    // A lock another process holds is waited for as long as on the caller's connection.
    sqlite3_busy_timeout(c->db, conexion_.CommandTimeout() * 1000);
    return c;
}

void DLL_BaseDatos::devuelveConexionAparte(std::unique_ptr<ConexionAparte> c)
{
    if (!c || c->archivo != archivo_ || !Conectado()) return;
    sqlite3_progress_handler(c->db, 0, nullptr, nullptr);
    aparte_.push_back(std::move(c));
}

QString DLL_BaseDatos::ObtieneProveedor() const
{
    if (!Proveedor.isEmpty()) return Proveedor;
    if (conexion_.motor() == Motor::Sqlite && !archivo_.isEmpty())
        return QStringLiteral("SQLITE;") + QFileInfo(archivo_).absolutePath();
    return Proveedor;
}

bool DLL_BaseDatos::Conectado() const { return conexion_.abierta(); }

QString DLL_BaseDatos::CadenaConexion() const
{
    if (!Conectado()) return {};
    switch (conexion_.motor()) {
    case Motor::Sqlite:
        return QStringLiteral("Provider=SQLITE;Data Source=") + archivo_;
    case Motor::Oracle:
        return QStringLiteral("Provider=ODBC;Driver=Oracle;Data Source=%1;User Id=%2").arg(BaseDeDatos, Usuario);
    case Motor::SqlServer:
        return QStringLiteral("Provider=ODBC;Server=%1;Database=%2;User Id=%3").arg(Servidor, BaseDeDatos, Usuario);
    }
    return {};
}

void DLL_BaseDatos::OpenServerADODB(bool &blanco, int opcion, const QString &cadena, bool, bool)
{
    Q_UNUSED(blanco);
    Q_UNUSED(opcion);
    aparte_.clear();
    conexion_.Close();
    conexion_.Errors().Clear();
    errorConexion_.clear();
    archivo_.clear();

    const QString servidor = Servidor.trimmed();
    if (servidor.compare(QStringLiteral("SQLITE"), Qt::CaseInsensitive) == 0
        || (Proveedor.startsWith(QStringLiteral("SQLITE"), Qt::CaseInsensitive) && servidor.isEmpty())) {
        abreEmbebido(BaseDeDatos.trimmed());
        return;
    }
    const QHash<QString, QString> partes = partesCadena(cadena);
    if (cadena.contains(QStringLiteral("oracle"), Qt::CaseInsensitive)) {
        const QString driver = qEnvironmentVariable("V_TESKA_ODBC_ORACLE");
        if (driver.isEmpty()) {
            errorConexion_ = QStringLiteral("No hay un controlador ODBC de Oracle configurado (V_TESKA_ODBC_ORACLE).");
            registraErrorTexto(0, errorConexion_);
            return;
        }
        conexion_.motor_ = Motor::Oracle;
        const QString odbc = QStringLiteral("DRIVER=%1;DBQ=%2;UID=%3;PWD=%4;")
                                 .arg(valorOdbc(driver), valorOdbc(partes.value(QStringLiteral("data source"))),
                                      valorOdbc(partes.value(QStringLiteral("user id"))),
                                      valorOdbc(partes.value(QStringLiteral("password"))));
        abreOdbc(odbc);
        return;
    }
    if (servidor.isEmpty()) {
        errorConexion_ = QStringLiteral("No se indico el servidor de la base de datos.");
        registraErrorTexto(0, errorConexion_);
        return;
    }
    conexion_.motor_ = Motor::SqlServer;
    QString driver = qEnvironmentVariable("V_TESKA_ODBC_SQLSERVER");
    if (driver.isEmpty()) driver = QStringLiteral("FreeTDS");
    // "host,port" names the port as the server's own tools write it.
    QString host = servidor, puerto;
    if (const qsizetype coma = servidor.lastIndexOf(u','); coma > 0) {
        host = servidor.left(coma).trimmed();
        puerto = QStringLiteral("PORT=%1;").arg(valorOdbc(servidor.mid(coma + 1).trimmed()));
    }
    const QString odbc = QStringLiteral("DRIVER=%1;SERVER=%2;%3DATABASE=%4;UID=%5;PWD=%6;TDS_Version=7.4;ClientCharset=UTF-8;")
                             .arg(valorOdbc(driver), valorOdbc(host), puerto, valorOdbc(BaseDeDatos.trimmed()),
                                  valorOdbc(Usuario), valorOdbc(Password));
    abreOdbc(odbc);
}

bool DLL_BaseDatos::abreEmbebido(const QString &nombreBase)
{
    conexion_.motor_ = Motor::Sqlite;
    if (nombreBase.isEmpty()) {
        errorConexion_ = QStringLiteral("No se indico la base de datos (@DbName).");
        registraErrorTexto(0, errorConexion_);
        return false;
    }
    QString nombre = nombreBase;
    if (QFileInfo(nombre).suffix().isEmpty()) nombre += QStringLiteral(".db");
    QString ruta = nombre;
    if (QFileInfo(nombre).isRelative()) {
        QString carpeta = DLL_Sistema::CarpetaDatos();
        if (Proveedor.startsWith(QStringLiteral("SQLITE;"), Qt::CaseInsensitive)) carpeta = Proveedor.mid(7);
        ruta = QDir(carpeta).filePath(nombre);
    }
    ruta = QFileInfo(ruta).absoluteFilePath();
    if (!QFileInfo(ruta).isFile()) {
        errorConexion_ = QStringLiteral("No se encuentra la base de datos %1").arg(ruta);
        registraErrorTexto(0, errorConexion_);
        return false;
    }
    conexion_.nombreConexion_ = QStringLiteral("teska_%1").arg(gContadorConexiones.fetchAndAddRelaxed(1));
    conexion_.db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexion_.nombreConexion_);
    conexion_.db_.setDatabaseName(ruta);
    if (!conexion_.db_.open()) {
        errorConexion_ = QStringLiteral("No se pudo abrir la base de datos %1: %2").arg(ruta, conexion_.db_.lastError().text());
        registraErrorTexto(0, errorConexion_);
        conexion_.Close();
        return false;
    }
    sqlite3 *h = manejadorSqlite(conexion_.db_);
    if (!h || teska::registraExtensionesSqlite(h) != SQLITE_OK) {
        errorConexion_ = QStringLiteral("No se pudieron registrar las funciones del servidor en %1").arg(ruta);
        registraErrorTexto(0, errorConexion_);
        conexion_.Close();
        return false;
    }
    sqlite3_extended_result_codes(h, 1);
    afinaMotor(h);
    conexion_.sentencias_ = std::make_shared<CacheSentencias>(h);
    conexion_.ocupadaDesde_ = -1;
    sqlite3_busy_handler(h, &Conexion::esperaBloqueo, &conexion_);
    // The file must read as a database, and no other process may hold it
    // for writing past the time-out: the session writes as it starts.
    const auto ocupada = [&] {
        errorConexion_ = QStringLiteral("No se pudo abrir %1. ").arg(ruta) + mensajeOcupada(conexion_.timeout_);
        registraErrorTexto(ErrorNativo::TiempoBloqueoAgotado, errorConexion_);
        conexion_.Close();
        return false;
    };
    {
        QSqlQuery q(conexion_.db_);
        if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            const QSqlError e = q.lastError();
            q = QSqlQuery();
            if (esOcupada(e.nativeErrorCode().toInt())) return ocupada();
            errorConexion_ = QStringLiteral("El archivo %1 no es una base de datos: %2").arg(ruta, e.text());
            registraErrorTexto(0, errorConexion_);
            conexion_.Close();
            return false;
        }
    }
    if (sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK)
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    else if (esOcupada(sqlite3_extended_errcode(h)))
        return ocupada();
    archivo_ = ruta;
    return true;
}

bool DLL_BaseDatos::abreOdbc(const QString &cadenaOdbc)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"))) {
        errorConexion_ = QStringLiteral("El controlador ODBC de Qt no esta instalado.");
        registraErrorTexto(0, errorConexion_);
        return false;
    }
    conexion_.nombreConexion_ = QStringLiteral("teska_%1").arg(gContadorConexiones.fetchAndAddRelaxed(1));
    conexion_.db_ = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), conexion_.nombreConexion_);
    conexion_.db_.setDatabaseName(cadenaOdbc);
    conexion_.db_.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=15"));
    if (!conexion_.db_.open()) {
        // The driver's text, never the connection text (it holds the password).
        errorConexion_ = QStringLiteral("No se pudo conectar con %1 / %2: %3")
                             .arg(Servidor, BaseDeDatos, conexion_.db_.lastError().driverText()
                                                             + u' ' + conexion_.db_.lastError().databaseText());
        registraErrorTexto(0, errorConexion_);
        conexion_.Close();
        return false;
    }
    return true;
}

QString DLL_BaseDatos::PreparaSQL(const QString &sql) const
{
    QString error;
    const QString r = PreparaSQL(sql, &error);
    if (!error.isEmpty()) throw ErrorEjecucion(ErrorNativo::NoSoportado, error, QStringLiteral("DLL_BaseDatos"));
    return r;
}

QString DLL_BaseDatos::PreparaSQL(const QString &sql, QString *error) const
{
    return DialectoSql(conexion_.motor()).prepara(sql, error);
}

void DLL_BaseDatos::registraErrorTexto(int nativo, const QString &descripcion)
{
    ErrorBD e;
    e.NativeError = nativo;
    e.Description = descripcion;
    e.Source = QStringLiteral("DLL_BaseDatos");
    conexion_.Errors().agrega(e);
}

QString DLL_BaseDatos::registraError(const QSqlError &err, const QString &sql)
{
    Q_UNUSED(sql);
    ErrorBD e;
    const QString texto = err.databaseText().isEmpty() ? err.text() : err.databaseText();
    bool ok = false;
    int codigo = err.nativeErrorCode().toInt(&ok);
    if (!ok) codigo = 0;
    e.NativeError = conexion_.motor() == Motor::Sqlite ? mapeaErrorSqlite(codigo, texto) : codigo;
    e.Description = texto;
    if (conexion_.motor() == Motor::Sqlite && e.NativeError == ErrorNativo::TiempoBloqueoAgotado)
        e.Description = mensajeOcupada(conexion_.timeout_);
    e.Source = QStringLiteral("DLL_BaseDatos");
    conexion_.Errors().agrega(e);
    return texto;
}

QVariantList DLL_BaseDatos::valoresParaMotor(const QVariantList &valores) const
{
    QVariantList r;
    r.reserve(valores.size());
    for (const QVariant &v : valores) r << valorParaMotor(v);
    return r;
}

QVariant DLL_BaseDatos::valorParaMotor(const QVariant &v) const
{
    if (v.isNull()) return v;
    const Motor m = conexion_.motor();
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return m == Motor::Sqlite ? QVariant(teska::fechaIso(v.toDateTime())) : v;
    case QMetaType::QDate:
        return m == Motor::Sqlite ? QVariant(teska::fechaIso(v.toDate())) : QVariant(QDateTime(v.toDate(), QTime(0, 0)));
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::QString:
        // An empty text stays a text: only a null QVariant is Null.
        return v.toString().isNull() ? QVariant(QStringLiteral("")) : v;
    default:
        break;
    }
    if (v.typeId() == qMetaTypeId<Currency>()) {
        const Currency c = v.value<Currency>();
        return m == Motor::Sqlite ? QVariant(c.aDouble()) : QVariant(c.aTexto(4));
    }
    return v;
}

bool DLL_BaseDatos::prepara(QSqlQuery &q, const QString &listo, const QVariantList &parametros)
{
    if (!q.prepare(listo)) {
        registraError(q.lastError(), listo);
        return false;
    }
    for (int i = 0; i < parametros.size(); ++i) q.bindValue(i, valorParaMotor(parametros.at(i)));
    return true;
}

// False, with the error in Errors(), when the connection is not open.
bool DLL_BaseDatos::exigeConexion()
{
    if (Conectado()) return true;
    registraErrorTexto(3709, QStringLiteral("La conexion no esta abierta"));
    return false;
}

// "EXEC name args" on the embedded engine runs the procedure's C++ body; the
// bound values follow the literal arguments.
bool DLL_BaseDatos::llamaProcedimientoEmbebido(const QString &sql, const QVariantList &parametros, QString *nombre,
                                               QVariantList *args) const
{
    if (conexion_.motor() != Motor::Sqlite || !DialectoSql::esLlamadaProcedimiento(sql, nombre, args)) return false;
    args->append(parametros);
    return true;
}

bool DLL_BaseDatos::AbreRecordset(const QString &sql, Recordset &rs, int cursor, int bloqueo,
                                  const QVariantList &parametros)
{
    return abreRecordset(sql, rs, cursor, bloqueo, parametros, false);
}

bool DLL_BaseDatos::AbreLecturaAnticipada(const QString &sql, Recordset &rs, const QVariantList &parametros)
{
    return abreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, parametros, true);
}

bool DLL_BaseDatos::abreRecordset(const QString &sql, Recordset &rs, int cursor, int bloqueo,
                                  const QVariantList &parametros, bool anticipar)
{
    rs.Close();
    conexion_.Errors().Clear();
    if (!exigeConexion()) return false;
    QString proc;
    QVariantList args;
    if (llamaProcedimientoEmbebido(sql, parametros, &proc, &args)) return EjecutaProcedimiento(proc, args, &rs);

    const bool editable = !(cursor == Cursor::SoloAdelante && bloqueo == Bloqueo::SoloLectura);
    QString error;
    QString texto = PreparaSQL(sql, &error);
    if (!error.isEmpty()) {
        registraErrorTexto(ErrorNativo::NoSoportado, error);
        return false;
    }
    Recordset::Datos &d = *rs.d;
    if (editable) {
        d.tabla = DialectoSql::tablaUnica(sql);
        if (conexion_.motor() == Motor::Sqlite && !d.tabla.isEmpty()) {
            // Keep each row's rowid, hidden, to write changes back.
            static const QRegularExpression select(QStringLiteral(R"(^\s*SELECT\s+(?!DISTINCT\b))"),
                                                   QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch m = select.match(texto);
            if (m.hasMatch())
                texto.insert(m.capturedEnd(), QStringLiteral("rowid AS %1, ").arg(kColumnaFila));
            else
                d.tabla.clear();
        }
    }
    d.texto = texto;
    d.parametros = parametros;
    if (conexion_.motor() == Motor::Sqlite) {
        if (!editable && anticipar && abreLecturaAnticipada(texto, parametros, d)) return true;
        if (!abreLecturaSqlite(texto, parametros, d, editable)) return false;
        d.editable = editable && !d.tabla.isEmpty();
        return true;
    }
    auto q = std::make_unique<QSqlQuery>(conexion_.db_);
    q->setForwardOnly(true);
    if (!prepara(*q, texto, parametros)) return false;
    if (!q->exec()) {
        registraError(q->lastError(), texto);
        return false;
    }
    d.base = this;
    d.ponColumnas(q->record());
    if (!editable) {
        d.adelante = true;
        d.q = std::move(q);
        d.bof = d.eof = !d.q->next();
        d.enPrimera = !d.eof;
        return true;
    }
    d.adelante = false;
    d.editable = !d.tabla.isEmpty();
    const int n = int(d.columnas.size());
    while (q->next()) {
        QVariantList fila;
        fila.reserve(n);
        for (int i = 0; i < n; ++i) fila.append(q->value(i));
        d.filas.append(fila);
    }
    d.borradas = QVector<bool>(d.filas.size(), false);
    d.pos = d.filas.isEmpty() ? -1 : 0;
    return true;
}

// The number of rows of a statement: on the embedded engine the engine
// counts them; elsewhere (or when the statement cannot be wrapped) the
// statement runs again and its rows are stepped over. -1 when it fails.
int DLL_BaseDatos::cuentaFilas(const QString &texto, const QVariantList &parametros)
{
    if (!Conectado()) return -1;
    if (conexion_.motor() == Motor::Sqlite) {
        if (sqlite3 *h = manejadorSqlite(conexion_.db_)) {
            const QByteArray sql = "SELECT COUNT(*) FROM (" + texto.toUtf8() + "\n)";
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK && st) {
                bool ok = true;
                for (int i = 0; i < parametros.size() && ok; ++i)
                    ok = enlazaSqlite(st, i + 1, valorParaMotor(parametros.at(i))) == SQLITE_OK;
                const int n = ok && sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
                sqlite3_finalize(st);
                if (n >= 0) return n;
            } else if (st) {
                sqlite3_finalize(st);
            }
        }
    }
    QSqlQuery q(conexion_.db_);
    q.setForwardOnly(true);
    if (!q.prepare(texto)) return -1;
    for (int i = 0; i < parametros.size(); ++i) q.bindValue(i, valorParaMotor(parametros.at(i)));
    if (!q.exec()) return -1;
    int n = 0;
    while (q.next()) ++n;
    return n;
}

void DLL_BaseDatos::fallaLectura(int codigo, const QString &mensaje)
{
    registraError(QSqlError(QStringLiteral("Unable to fetch row"), mensaje, QSqlError::StatementError,
                            QString::number(codigo)),
                  QString());
    throw ErrorEjecucion(mapeaErrorSqlite(codigo, mensaje), mensaje, QStringLiteral("DLL_BaseDatos"));
}

// A forward-only read-only statement on the embedded engine, read straight
// through sqlite3 (LecturaSqlite); the errors are those the driver reports.
// Each value is made anew when asked for: the callers read most values once.
bool DLL_BaseDatos::abreLecturaSqlite(const QString &texto, const QVariantList &parametros, Recordset::Datos &d,
                                      bool todas)
{
    sqlite3 *h = manejadorSqlite(conexion_.db_);
    if (!h) {
        registraErrorTexto(3709, QStringLiteral("La conexion no esta abierta"));
        return false;
    }
    const auto falla = [&](const QString &mensaje, int codigo) {
        registraError(QSqlError(QStringLiteral("Unable to execute statement"), mensaje, QSqlError::StatementError,
                                QString::number(codigo)),
                      texto);
        return false;
    };
    auto lectura = std::make_shared<LecturaSqlite>();
    const int preparada = lectura->prepara(conexion_.sentencias_, texto.toUtf8(), valoresParaMotor(parametros));
    if (preparada == SQLITE_MISUSE)
        return falla(QStringLiteral("Unable to execute multiple statements at a time"), SQLITE_MISUSE);
    if (preparada == SQLITE_RANGE) return falla(QStringLiteral("Parameter count mismatch"), SQLITE_RANGE);
    if (preparada != SQLITE_OK) return falla(QString::fromUtf8(sqlite3_errmsg(h)), sqlite3_errcode(h));
    if (!lectura->st) return falla(QStringLiteral("La sentencia esta vacia"), SQLITE_MISUSE);
    const int rc = sqlite3_step(lectura->st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return falla(QString::fromUtf8(sqlite3_errmsg(h)), sqlite3_errcode(h));
    const bool hayFila = rc == SQLITE_ROW;
    ponColumnasSqlite(lectura->st, d);
    lectura->ponTipos(hayFila);
    if (todas) {
        // The whole result, kept: a static recordset.
        if (hayFila) {
            QString mensaje;
            int paso = SQLITE_ROW;
            for (; paso == SQLITE_ROW; paso = lectura->siguiente(&mensaje)) d.filas.append(lectura->fila());
            if (paso != SQLITE_DONE) {
                d.filas.clear();
                return falla(mensaje, paso);
            }
        }
        lectura->termina();
        d.tipos = lectura->tipos;
        d.base = this;
        d.adelante = false;
        d.borradas = QVector<bool>(d.filas.size(), false);
        d.pos = d.filas.isEmpty() ? -1 : 0;
        return true;
    }
    if (!hayFila) lectura->termina();
    ponLectura(std::move(lectura), hayFila, d);
    return true;
}

// The columns of a statement of the embedded engine, by the names the driver gives.
void DLL_BaseDatos::ponColumnasSqlite(sqlite3_stmt *st, Recordset::Datos &d)
{
    const int columnas = sqlite3_column_count(st);
    d.columnas.clear();
    d.tipos.clear();
    d.indice.clear();
    for (int i = 0; i < columnas; ++i) {
        QString n = QString::fromUtf8(sqlite3_column_name(st, i));
        n.remove(u'"');
        if (n == kColumnaFila) d.columnaFila = i;
        d.columnas.append(n);
        const QString k = n.toLower();
        if (!d.indice.contains(k)) d.indice.insert(k, i);
    }
}

// A forward-only read, open on its first row (if any), becomes the recordset's.
void DLL_BaseDatos::ponLectura(std::shared_ptr<LecturaSqlite> lectura, bool hayFila, Recordset::Datos &d)
{
    d.base = this;
    d.adelante = true;
    d.bof = d.eof = !hayFila;
    d.enPrimera = hayFila;
    auto &lecturas = conexion_.lecturas_;
    lecturas.erase(std::remove_if(lecturas.begin(), lecturas.end(), [](const auto &l) { return l.expired(); }),
                   lecturas.end());
    lecturas.push_back(lectura);
    d.nativa = std::move(lectura);
}

// Whether a read of the caller's connection `h` can run on a connection of
// its own and see the same: outside a transaction (a transaction's own
// changes are not seen from another connection), with no attached files and
// no temporary tables or views (another connection has none of them, or
// would read a file's table of the same name). Nor while the file is held
// by another process past the time-out: the caller's read then fails at once.
bool DLL_BaseDatos::puedeLeerAparte(sqlite3 *h)
{
    if (archivo_.isEmpty() || conexion_.ocupada() || !sqlite3_get_autocommit(h) || sqlite3_db_name(h, 2)) return false;
    static const QByteArray temporales = "SELECT 1 FROM temp.sqlite_master LIMIT 1";
    sqlite3_stmt *st = nullptr;
    if (conexion_.sentencias_->toma(temporales, &st) != SQLITE_OK || !st) return false;
    const bool ninguna = sqlite3_step(st) == SQLITE_DONE;
    conexion_.sentencias_->devuelve(temporales, st);
    return ninguna;
}

// The forward-only read `texto` with its rows read ahead (LecturaAnticipada),
// open on its first row. False, with nothing reported, where it cannot be
// read so (a connection of its own that cannot be had or cannot run it): the
// caller then reads it on its own connection, which reports what fails. A
// lock another process holds, waited for here, is not waited for again there.
bool DLL_BaseDatos::abreLecturaAnticipada(const QString &texto, const QVariantList &parametros, Recordset::Datos &d)
{
    sqlite3 *h = manejadorSqlite(conexion_.db_);
    if (!h || !puedeLeerAparte(h)) return false;
    auto a = std::make_shared<LecturaAnticipada>();
    a->conexion = tomaConexionAparte();
    if (!a->conexion) return false;
    a->base = this;
    for (auto &b : a->conexion->bloques) a->libres.push_back(std::move(b));
    a->conexion->bloques.clear();
    sqlite3 *propia = a->conexion->db;
    LecturaSqlite &f = a->fuente;
    if (f.prepara(a->conexion->sentencias, texto.toUtf8(), valoresParaMotor(parametros)) != SQLITE_OK || !f.st)
        return false;
    const int rc = sqlite3_step(f.st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        if (esOcupada(sqlite3_extended_errcode(propia))) conexion_.ocupadaDesde_ = msAhora();
        return false;
    }
    const bool hayFila = rc == SQLITE_ROW;
    ponColumnasSqlite(f.st, d);
    f.ponTipos(hayFila);
    auto lectura = std::make_shared<LecturaSqlite>();
    lectura->tipos = f.tipos;
    lectura->pendientes = f.pendientes;
    if (!hayFila || !f.st) {
        // Nothing left to read ahead: the rows read to settle the types are all.
        lectura->adelantadas = std::move(f.adelantadas);
        lectura->rcAdelantado = f.rcAdelantado;
        lectura->errorAdelantado = f.errorAdelantado;
        a->termina();
    } else {
        // The first block now; the thread, only for rows after it.
        lectura->anticipada = a;
        lectura->bloque = a->bloqueLibre();
        QString mensaje;
        const int paso = a->llena(*lectura->bloque, LecturaAnticipada::kFilasBloque, mensaje);
        if (paso == SQLITE_ROW) {
            a->arranca();
        } else {
            a->termino(paso, mensaje);
            a->acaba(true);
        }
    }
    ponLectura(std::move(lectura), hayFila, d);
    return true;
}

// The WHERE that finds the current row again: its rowid on the embedded
// engine, else its key columns (every column when the table has no key).
QString DLL_BaseDatos::condicionFilaActual(const Recordset::Datos &d, QVariantList *claves)
{
    if (d.columnaFila >= 0) {
        claves->append(d.filas.at(d.pos).at(d.columnaFila));
        return QStringLiteral("rowid = ?");
    }
    const QSqlIndex pk = conexion_.db_.primaryIndex(d.tabla);
    QStringList partes;
    for (int i = 0; i < d.columnas.size(); ++i) {
        if (pk.count() > 0 && !pk.contains(d.columnas.at(i))) continue;
        const QVariant orig = d.filas.at(d.pos).at(i);
        if (orig.isNull()) {
            partes.append(corchetes(d.columnas.at(i)) + QStringLiteral(" IS NULL"));
            continue;
        }
        partes.append(corchetes(d.columnas.at(i)) + QStringLiteral(" = ?"));
        claves->append(orig);
    }
    return partes.join(QStringLiteral(" AND "));
}

bool DLL_BaseDatos::actualizaFila(Recordset &rs)
{
    Recordset::Datos &d = *rs.d;
    conexion_.Errors().Clear();
    const QString tabla = corchetes(d.tabla);
    QStringList cols;
    QVariantList vals;
    for (int i = 0; i < d.columnas.size(); ++i) {
        if (i == d.columnaFila || !d.cambiadas.value(i)) continue;
        cols.append(corchetes(d.columnas.at(i)));
        vals.append(d.edicion.at(i));
    }
    QSqlQuery q(conexion_.db_);
    if (d.nueva) {
        QString sql = cols.isEmpty()
                          ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tabla)
                          : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(tabla, cols.join(QStringLiteral(", ")),
                                     QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        if (!q.prepare(sql)) { registraError(q.lastError(), sql); return false; }
        for (int i = 0; i < vals.size(); ++i) q.bindValue(i, valorParaMotor(vals.at(i)));
        if (!q.exec()) { registraError(q.lastError(), sql); return false; }
        QVariantList fila = d.edicion;
        if (conexion_.motor() == Motor::Sqlite) {
            // Read the row back: identities and defaults as the engine wrote them.
            const QVariant rowid = q.lastInsertId();
            Recordset r;
            if (abreLecturaSqlite(QStringLiteral("SELECT rowid AS %1, * FROM %2 WHERE rowid = ?").arg(kColumnaFila, tabla),
                                  {rowid}, *r.d, true) &&
                !r.d->filas.isEmpty()) {
                const Recordset::Datos &leida = *r.d;
                for (int i = 0; i < d.columnas.size(); ++i) {
                    const int j = leida.indice.value(d.columnas.at(i).toLower(), -1);
                    if (j >= 0) fila[i] = leida.filas.first().at(j);
                }
            }
        }
        d.filas.append(fila);
        d.borradas.append(false);
        d.pos = int(d.filas.size()) - 1;
        rs.CancelUpdate();
        return true;
    }
    if (!d.filaValida()) return false;
    QStringList sets;
    for (const QString &c : cols) sets.append(c + QStringLiteral(" = ?"));
    QVariantList claves;
    const QString donde = condicionFilaActual(d, &claves);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(tabla, sets.join(QStringLiteral(", ")), donde);
    if (!q.prepare(sql)) { registraError(q.lastError(), sql); return false; }
    int k = 0;
    for (const QVariant &v : vals) q.bindValue(k++, valorParaMotor(v));
    for (const QVariant &v : claves) q.bindValue(k++, valorParaMotor(v));
    if (!q.exec()) { registraError(q.lastError(), sql); return false; }
    d.filas[d.pos] = d.edicion;
    rs.CancelUpdate();
    return true;
}

bool DLL_BaseDatos::borraFila(Recordset &rs)
{
    Recordset::Datos &d = *rs.d;
    conexion_.Errors().Clear();
    QSqlQuery q(conexion_.db_);
    QVariantList claves;
    const QString donde = condicionFilaActual(d, &claves);
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(corchetes(d.tabla), donde);
    if (!q.prepare(sql)) { registraError(q.lastError(), sql); return false; }
    for (int i = 0; i < claves.size(); ++i) q.bindValue(i, valorParaMotor(claves.at(i)));
    if (!q.exec()) { registraError(q.lastError(), sql); return false; }
    d.borradas[d.pos] = true;
    return true;
}

bool DLL_BaseDatos::EjecutaSQL(const QString &sql, const QVariantList &parametros, int *filasAfectadas)
{
    conexion_.Errors().Clear();
    if (filasAfectadas) *filasAfectadas = 0;
    if (!exigeConexion()) return false;
    QString proc;
    QVariantList args;
    if (llamaProcedimientoEmbebido(sql, parametros, &proc, &args)) return EjecutaProcedimiento(proc, args, nullptr);
    const QStringList sentencias = DialectoSql::separaLote(sql);
    if (sentencias.size() > 1 && !parametros.isEmpty()) {
        registraErrorTexto(ErrorNativo::NoSoportado, QStringLiteral("Un lote de varias sentencias no admite parametros"));
        return false;
    }
    for (const QString &s : sentencias) {
        QString error;
        const QString listo = PreparaSQL(s, &error);
        if (!error.isEmpty()) { registraErrorTexto(ErrorNativo::NoSoportado, error); return false; }
        if (listo.trimmed().isEmpty()) continue;     // nothing to do on this engine
        QSqlQuery q(conexion_.db_);
        if (!q.prepare(listo)) { registraError(q.lastError(), listo); return false; }
        for (int i = 0; i < parametros.size(); ++i) q.bindValue(i, valorParaMotor(parametros.at(i)));
        if (!q.exec()) { registraError(q.lastError(), listo); return false; }
        if (filasAfectadas && q.numRowsAffected() > 0) *filasAfectadas += q.numRowsAffected();
    }
    conexion_.ocupadaDesde_ = -1;   // it wrote: the next held lock is waited for again
    return true;
}

bool DLL_BaseDatos::EjecutaLote(const QStringList &sentencias)
{
    conexion_.Errors().Clear();
    if (!exigeConexion()) return false;
    if (!conexion_.BeginTrans()) {
        registraError(conexion_.db_.lastError(), QString());
        return false;
    }
    for (const QString &s : sentencias) {
        if (s.trimmed().isEmpty()) continue;
        if (!EjecutaSQL(s)) {
            const Errores errores = conexion_.Errors();
            conexion_.RollbackTrans();
            conexion_.Errors() = errores;
            return false;
        }
    }
    if (!conexion_.CommitTrans()) {
        const QSqlError e = conexion_.db_.lastError();
        conexion_.RollbackTrans();
        registraError(e, QString());
        return false;
    }
    return true;
}

bool DLL_BaseDatos::BeginTransEscritura()
{
    conexion_.Errors().Clear();
    if (!exigeConexion()) return false;
    if (conexion_.motor() != Motor::Sqlite) {
        if (conexion_.BeginTrans()) return true;
        registraError(conexion_.db_.lastError(), QString());
        return false;
    }
    QSqlQuery q(conexion_.db_);
    if (q.exec(QStringLiteral("BEGIN IMMEDIATE"))) return true;
    registraError(q.lastError(), QStringLiteral("BEGIN IMMEDIATE"));
    return false;
}

bool DLL_BaseDatos::EjecutaProcedimiento(const QString &nombre, const QVariantList &args, Recordset *rs)
{
    conexion_.Errors().Clear();
    if (rs) rs->Close();
    if (!exigeConexion()) return false;
    if (!DialectoSql::esIdentificadorValido(nombre)) {
        registraErrorTexto(ErrorNativo::ObjetoInexistente, QStringLiteral("Nombre de procedimiento invalido: %1").arg(nombre));
        return false;
    }
    if (conexion_.motor() == Motor::Sqlite) {
        QString n = nombre;
        n.remove(QRegularExpression(QStringLiteral(R"(^(\[?dbo\]?\.))"), QRegularExpression::CaseInsensitiveOption));
        const Procedimiento *p = RegistroProcedimientos::busca(n);
        if (!p) {
            registraErrorTexto(2812, QStringLiteral("El procedimiento %1 no esta disponible en la base embebida").arg(nombre));
            return false;
        }
        ResultadoProcedimiento r;
        QString error;
        if (!(*p)(*this, args, r, &error)) {
            if (conexion_.Errors().Count() == 0)
                registraErrorTexto(50000, error.isEmpty() ? QStringLiteral("Fallo el procedimiento %1").arg(nombre) : error);
            return false;
        }
        if (rs) {
            Recordset::Datos &d = *rs->d;
            d.base = this;
            d.adelante = false;
            d.editable = false;
            d.columnas = r.columnas;
            for (int i = 0; i < r.columnas.size(); ++i) {
                const QString k = r.columnas.at(i).toLower();
                if (!d.indice.contains(k)) d.indice.insert(k, i);
            }
            d.filas = r.filas;
            // A column's type is that of its first value that is not Null.
            d.tipos = QVector<TipoColumna>(r.columnas.size());
            for (int i = 0; i < r.columnas.size(); ++i)
                for (const QVariantList &fila : std::as_const(d.filas))
                    if (i < fila.size() && fila.at(i).isValid() && !fila.at(i).isNull()) {
                        d.tipos[i] = {Clase::Motor, TipoCampo::DeTipo(fila.at(i).metaType())};
                        break;
                    }
            d.borradas = QVector<bool>(d.filas.size(), false);
            d.pos = d.filas.isEmpty() ? -1 : 0;
        }
        return true;
    }
    QStringList marcas(args.size(), QStringLiteral("?"));
    const QString sql = QStringLiteral("{CALL %1(%2)}").arg(nombre, marcas.join(QStringLiteral(", ")));
    if (rs) return AbreRecordset(sql, *rs, Cursor::Estatico, Bloqueo::SoloLectura, args);
    return EjecutaSQL(sql, args);
}

// Opens the rows of `tabla` whose `columnaClave` equals the value (bound),
// with an extra fixed condition. Names come from the code's fixed lists and
// are checked; a failure raises the data component's error.
void DLL_BaseDatos::abrePorClave(const QString &tabla, const QString &columnas, const QString &columnaClave,
                                 const QVariant &valor, int tipo, const QString &condicion, Recordset &rs,
                                 bool editable)
{
    if (!DialectoSql::esIdentificadorValido(tabla) || !DialectoSql::esIdentificadorValido(columnaClave)
        || (columnas != u"*" && !DialectoSql::esIdentificadorValido(columnas)))
        throw ErrorEjecucion(NumeroError::LlamadaInvalida, QStringLiteral("Nombre de tabla o columna invalido"));
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columnas, tabla, columnaClave);
    if (!condicion.trimmed().isEmpty()) sql += QStringLiteral(" AND (") + condicion + u')';
    const QVariant v = tipo == 8 ? QVariant(valor.toString()) : valor;
    const bool ok = editable ? AbreRecordset(sql, rs, Cursor::Estatico, Bloqueo::Optimista, {v})
                             : AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {v});
    if (!ok) throw ErrorEjecucion(NumeroError::ErrorBaseDatos, Errors().descripciones(), QStringLiteral("DLL_BaseDatos"));
}

bool DLL_BaseDatos::ExisteRegistro(const QString &tabla, const QVariant &valor, const QString &columna,
                                   Recordset &rs, int tipo, const QString &condicion)
{
    abrePorClave(tabla, QStringLiteral("*"), columna, valor, tipo, condicion, rs, true);
    return !rs.vacio();
}

QVariant DLL_BaseDatos::ObtieneValorCampo(const QString &tabla, const QVariant &valor, const QString &columnaResultado,
                                          const QString &columnaClave, int tipo, const QString &condicion)
{
    Recordset rs;
    abrePorClave(tabla, columnaResultado, columnaClave, valor, tipo, condicion, rs, false);
    if (rs.vacio()) return QString();
    const QVariant r = rs.valor(0);
    return r.isNull() ? QVariant(QString()) : r;
}

QString DLL_BaseDatos::FormatoSQL(const QVariant &valor, const QString &tipo) const
{
    // "@" and the empty delimiter give a bare literal; Null or an empty
    // value there is the SQL NULL.
    if (tipo == u"@" || tipo.isEmpty()) {
        if (valor.isNull()) return QStringLiteral("NULL");
        if (valor.typeId() == QMetaType::QString && valor.toString().trimmed().isEmpty()) return QStringLiteral("NULL");
        switch (valor.typeId()) {
        case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
            return QString::number(valor.toLongLong());
        case QMetaType::Bool:
            return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case QMetaType::Double: case QMetaType::Float:
            return Currency::desdeDouble(valor.toDouble()).aTexto(4).remove(QRegularExpression(QStringLiteral(R"(\.?0+$)")));
        default:
            break;
        }
        if (valor.typeId() == qMetaTypeId<Currency>()) return valor.value<Currency>().aTexto(4);
        QString t = valor.toString().trimmed();
        static const QRegularExpression numero(QStringLiteral(R"(^-?\d+(?:[.,]\d+)?$)"));
        if (!numero.match(t).hasMatch())
            throw ErrorEjecucion(NumeroError::TiposNoCoinciden, QStringLiteral("No coinciden los tipos: '%1' no es un numero").arg(t));
        t.replace(u',', u'.');
        return t;
    }
    if (valor.isNull() && valor.typeId() != QMetaType::QString) return QStringLiteral("NULL");
    QString t;
    if (valor.typeId() == QMetaType::QDateTime || valor.typeId() == QMetaType::QDate) {
        const QDateTime f = valor.typeId() == QMetaType::QDate ? QDateTime(valor.toDate(), QTime(0, 0)) : valor.toDateTime();
        t = conexion_.motor() == Motor::Sqlite ? teska::fechaIso(f) : f.toString(QStringLiteral("yyyyMMdd HH:mm:ss"));
    } else {
        t = valor.toString();
    }
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

QVector<DLL_BaseDatos::ColumnaTabla> DLL_BaseDatos::ColumnasTabla(const QString &tabla)
{
    QVector<ColumnaTabla> r;
    if (!DialectoSql::esIdentificadorValido(tabla))
        throw ErrorEjecucion(NumeroError::LlamadaInvalida, QStringLiteral("Nombre de tabla invalido"));
    QString t = tabla.trimmed();
    t.remove(u'[').remove(u']');
    if (t.startsWith(QStringLiteral("dbo."), Qt::CaseInsensitive)) t = t.mid(4);
    const bool embebido = conexion_.motor() == Motor::Sqlite;
    const QString sql = embebido ? QStringLiteral("SELECT name, type, 0 FROM pragma_table_info(?)")
                                 : QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH "
                                                  "FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ? "
                                                  "ORDER BY ORDINAL_POSITION");
    Recordset rs;
    if (!AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {t}))
        throw ErrorEjecucion(NumeroError::ErrorBaseDatos, Errors().descripciones(), QStringLiteral("DLL_BaseDatos"));
    static const QRegularExpression tam(QStringLiteral(R"(\(\s*(\d+|max))"), QRegularExpression::CaseInsensitiveOption);
    while (!rs.Eof()) {
        ColumnaTabla c;
        c.nombre = rs.valor(0).toString();
        c.tipo = rs.valor(1).toString();
        if (embebido) {
            const QRegularExpressionMatch m = tam.match(c.tipo);
            if (m.hasMatch()) c.tamano = m.captured(1).compare(u"max", Qt::CaseInsensitive) == 0 ? -1 : m.captured(1).toInt();
        } else {
            c.tamano = rs.valor(2).isNull() ? 0 : rs.valor(2).toInt();
        }
        r.append(c);
        rs.MoveNext();
    }
    return r;
}

// ---- queries read beside the caller ----------------------------------------

struct LecturaParalela::Datos {
    DLL_BaseDatos &base;
    QString sql;
    QVariantList valores;
    bool abierta = false;              // the own connection was tried
    // The own connection (embedded engine only), taken from the base's
    // kept ones and handed back at the end.
    std::unique_ptr<DLL_BaseDatos::ConexionAparte> propia;
    sqlite3 *db = nullptr;
    std::thread hilo;
    bool enHilo = false;               // the last query runs on the thread
    std::atomic<bool> detener{false};  // checked by the engine as it works
    // What the thread leaves:
    QVariantList fila;
    int codigo = SQLITE_OK;

    explicit Datos(DLL_BaseDatos &b) : base(b) {}
    ~Datos()
    {
        para();
        base.devuelveConexionAparte(std::move(propia));
    }
    static int interrumpe(void *datos) { return static_cast<Datos *>(datos)->detener.load() ? 1 : 0; }
    void para()
    {
        if (!hilo.joinable()) return;
        detener = true;
        hilo.join();
        detener = false;
    }
    void abre()
    {
        abierta = true;
        propia = base.tomaConexionAparte();
        if (!propia) return;
        db = propia->db;
        sqlite3_progress_handler(db, 1000, &Datos::interrumpe, this);
    }
    // The thread's work: the statement and its values, already made ready.
    void lee(const QByteArray &texto, const QVariantList &listos)
    {
        // The statement goes back to the connection's kept ones as `lectura` goes.
        LecturaSqlite lectura;
        const auto falla = [&] {
            codigo = sqlite3_errcode(db);
            if (codigo == SQLITE_OK) codigo = SQLITE_ERROR;
        };
        if (lectura.prepara(propia->sentencias, texto, listos) != SQLITE_OK || !lectura.st) return falla();
        const int rc = sqlite3_step(lectura.st);
        if (rc == SQLITE_ROW) {
            // The row with the types the caller's read would give it.
            lectura.ponTipos(true);
            fila = lectura.fila();
            return;
        }
        if (rc != SQLITE_DONE) falla();
    }
};

LecturaParalela::LecturaParalela(DLL_BaseDatos &base) : d(std::make_unique<Datos>(base)) {}

LecturaParalela::~LecturaParalela() = default;

void LecturaParalela::inicia(const QString &sql, const QVariantList &valores)
{
    d->para();
    d->sql = sql;
    d->valores = valores;
    d->enHilo = false;
    d->fila.clear();
    d->codigo = SQLITE_OK;
    QString error, procedimiento;
    QVariantList argumentos;
    const QString texto = d->base.PreparaSQL(sql, &error);
    if (!error.isEmpty() || DialectoSql::esLlamadaProcedimiento(sql, &procedimiento, &argumentos)) return;
    if (!d->abierta) d->abre();
    if (!d->db) return;
    const QVariantList listos = d->base.valoresParaMotor(valores);
    d->enHilo = true;
    d->hilo = std::thread([datos = d.get(), t = texto.toUtf8(), listos] { datos->lee(t, listos); });
}

bool LecturaParalela::resultado(QVariantList &fila)
{
    fila.clear();
    if (d->enHilo) {
        if (d->hilo.joinable()) d->hilo.join();
        d->enHilo = false;
        if (d->codigo == SQLITE_OK) {
            d->base.conexion_.Errors().Clear();
            fila = d->fila;
            return true;
        }
        // Whatever failed on the own connection (a file it may not read,
        // a busy lock) is tried again, and reported, on the caller's; a
        // lock waited for already is not waited for a second time.
        if (esOcupada(d->codigo)) d->base.conexion_.ocupadaDesde_ = msAhora();
    }
    Recordset rs;
    if (!d->base.AbreRecordset(d->sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, d->valores)) return false;
    if (!rs.Eof())
        for (int i = 0; i < rs.FieldCount(); ++i) fila << rs.valor(i);
    return true;
}
