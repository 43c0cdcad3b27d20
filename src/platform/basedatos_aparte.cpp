#include "platform/basedatos.h"

#include "platform/basedatos_aparte.h"
#include "platform/basedatos_datos.h"
#include "platform/basedatos_lectura_sqlite.h"
#include "platform/basedatos_sqlite.h"
#include "platform/sqlite_funciones.h"

#include <QFile>

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

using namespace teska::bd;

// ---- rows read ahead ---------------------------------------------------------

// A forward-only read whose rows the connection's kept thread steps and
// copies, a block at a time, while the caller goes through the ones it has: a page of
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
    LecturaSqlite fuente;   // on `conexion`, stepped by its thread alone
    bool enHilo = false;    // the connection's thread is reading
    std::atomic<bool> detener{false};   // checked by the engine as it works
    std::mutex m;
    std::condition_variable cambio;
    std::deque<std::unique_ptr<BloqueFilas>> listos, libres;
    bool sinTope = false;   // every row is to be read, however many wait
    bool fin = false;   // the thread read its last row (or failed)
    int rcFin = SQLITE_DONE;
    QString errorFin;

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
        enHilo = true;
        conexion->hilo().Encarga([this] { lee(); });
    }
    // Copies into `b` up to `tope` rows, from the one the statement stands
    // on; the code of the last step (SQLITE_ROW while rows remain), with the
    // engine's message when it failed. Each value is taken from the engine
    // once (sqlite3_column_value), not asked for its type, text and size
    // one call each; a text keeps its place in the block's buffer until the
    // buffer stops growing.
    int llena(BloqueFilas &b, int tope, QString &mensaje)
    {
        const size_t n = size_t(fuente.tipos.size());
        b.filas = 0;
        b.bytes.clear();
        b.valores.resize(size_t(tope) * n);
        sqlite3_stmt *st = fuente.st;
        int rc = SQLITE_ROW;
        bool conTextos = false;
        while (b.filas < tope) {
            Almacenado *fila = b.valores.data() + size_t(b.filas) * n;
            if (!fuente.adelantadas.empty() || !st) {
                // A row read ahead to settle the types: as it was kept.
                for (size_t i = 0; i < n; ++i) {
                    fila[i] = fuente.almacenado(int(i));
                    if (fila[i].clase == SQLITE_TEXT || fila[i].clase == SQLITE_BLOB) guardaBytes(b, fila[i]);
                }
                conTextos = true;
            } else {
                for (size_t i = 0; i < n; ++i) {
                    sqlite3_value *v = sqlite3_column_value(st, int(i));
                    Almacenado &a = fila[i];
                    a.clase = sqlite3_value_type(v);
                    switch (a.clase) {
                    case SQLITE_INTEGER: a.entero = sqlite3_value_int64(v); break;
                    case SQLITE_FLOAT: a.real = sqlite3_value_double(v); break;
                    case SQLITE_NULL: break;
                    case SQLITE_BLOB: {
                        const auto *p = static_cast<const char *>(sqlite3_value_blob(v));   // before its size
                        a.bytes = QByteArrayView(p, sqlite3_value_bytes(v));
                        guardaBytes(b, a);
                        conTextos = true;
                        break;
                    }
                    default: {
                        const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));   // before its size
                        a.bytes = QByteArrayView(p, sqlite3_value_bytes(v));
                        guardaBytes(b, a);
                        conTextos = true;
                    }
                    }
                }
            }
            ++b.filas;
            rc = fuente.siguiente(&mensaje);
            st = fuente.st;
            if (rc != SQLITE_ROW || detener) break;
        }
        // The texts point into the block's buffer, now that it has stopped growing.
        if (conTextos) {
            const char *base = b.bytes.data();
            const size_t total = size_t(b.filas) * n;
            for (size_t k = 0; k < total; ++k) {
                Almacenado &a = b.valores[k];
                if (a.clase == SQLITE_TEXT || a.clase == SQLITE_BLOB)
                    a.bytes = QByteArrayView(base + a.entero, a.bytes.size());
            }
        }
        return rc;
    }
    // A text's bytes go to the block's buffer; the value keeps where (in
    // `entero`, unused by texts) until the buffer stops growing.
    static void guardaBytes(BloqueFilas &b, Almacenado &a)
    {
        a.entero = qint64(b.bytes.size());
        if (!a.bytes.isEmpty()) b.bytes.append(a.bytes.data(), size_t(a.bytes.size()));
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
    bool completa() { return enHilo && acaba(false); }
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
        const bool corria = enHilo;
        if (corria) {
            {
                std::lock_guard<std::mutex> cierre(m);
                if (parar) detener = true;
                else sinTope = true;
            }
            cambio.notify_all();
            conexion->hilo().Espera();
            enHilo = false;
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
    // A kept connection holds no read lock: the file stays free for writers.
    if (!sqlite3_get_autocommit(c->db)) sqlite3_exec(c->db, "COMMIT", nullptr, nullptr, nullptr);
    aparte_.push_back(std::move(c));
}


bool DLL_BaseDatos::AbreLecturaAnticipada(const QString &sql, Recordset &rs, const QVariantList &parametros)
{
    return abreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, parametros, true);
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
    const QByteArray sql = texto.toUtf8();
    ConexionAparte::prefiere(aparte_, sql);
    a->conexion = tomaConexionAparte();
    if (!a->conexion) return false;
    a->conexion->ultimaLectura = sql;
    a->base = this;
    for (auto &b : a->conexion->bloques) a->libres.push_back(std::move(b));
    a->conexion->bloques.clear();
    sqlite3 *propia = a->conexion->db;
    LecturaSqlite &f = a->fuente;
    if (f.prepara(a->conexion->sentencias, sql, valoresParaMotor(parametros)) != SQLITE_OK || !f.st)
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
    bool enHilo = false;               // the last query runs on the connection's thread
    bool leida = false;                // the last query was read on the caller's thread
    std::atomic<bool> detener{false};  // checked by the engine as it works
    // What the thread leaves:
    QVariantList fila;
    int codigo = SQLITE_OK;
    // The last statement made ready for the engine: a page asks for the
    // same one (an account's balance) for each of its thousands of accounts.
    QString sqlListo;
    QByteArray textoListo;
    bool listoAparte = false;   // it can run on the own connection

    explicit Datos(DLL_BaseDatos &b) : base(b) {}
    ~Datos()
    {
        para();
        base.devuelveConexionAparte(std::move(propia));
    }
    static int interrumpe(void *datos) { return static_cast<Datos *>(datos)->detener.load() ? 1 : 0; }
    void para()
    {
        if (!enHilo) return;
        detener = true;
        propia->hilo().Espera();
        detener = false;
        enHilo = false;
    }
    void abre()
    {
        abierta = true;
        DLL_BaseDatos::ConexionAparte::prefiere(base.aparte_, textoListo);
        propia = base.tomaConexionAparte();
        if (!propia) return;
        propia->ultimaLectura = textoListo;
        db = propia->db;
        sqlite3_progress_handler(db, 1000, &Datos::interrumpe, this);
    }
    // Stops the query before, keeps `sql` and `valores` for a read on the
    // caller's connection and makes the statement ready for the own one:
    // true, with the values as the engine takes them in `listos`, when it
    // can be read there.
    bool prepara(const QString &sql, const QVariantList &vals, QVariantList &listos)
    {
        para();
        this->sql = sql;
        valores = vals;
        enHilo = leida = false;
        fila.clear();
        codigo = SQLITE_OK;
        if (sql.isEmpty() || sql != sqlListo) {
            QString error, procedimiento;
            QVariantList argumentos;
            const QString texto = base.PreparaSQL(sql, &error);
            sqlListo = sql;
            listoAparte = error.isEmpty() && !DialectoSql::esLlamadaProcedimiento(sql, &procedimiento, &argumentos);
            textoListo = listoAparte ? texto.toUtf8() : QByteArray();
        }
        if (!listoAparte) return false;
        if (!abierta) abre();
        if (!db) return false;
        listos = base.valoresParaMotor(vals);
        return true;
    }
    // The work of a query: the statement and its values, already made ready.
    void lee(const QByteArray &texto, const QVariantList &listos)
    {
        // One read for all the queries of this object: the engine takes its
        // read lock (and looks for a journal) once, not once per query, and
        // the figures are all of one moment. It ends as the connection goes
        // back to the base.
        if (sqlite3_get_autocommit(db)) sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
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
    QVariantList listos;
    if (!d->prepara(sql, valores, listos)) return;
    d->enHilo = true;
    d->propia->hilo().Encarga([datos = d.get(), t = d->textoListo, listos] { datos->lee(t, listos); });
}

bool LecturaParalela::lee(const QString &sql, const QVariantList &valores, QVariantList &fila)
{
    QVariantList listos;
    if (d->prepara(sql, valores, listos)) {
        d->lee(d->textoListo, listos);
        d->leida = true;
    }
    return resultado(fila);
}

bool LecturaParalela::resultado(QVariantList &fila)
{
    fila.clear();
    if (d->enHilo || d->leida) {
        if (d->enHilo) d->propia->hilo().Espera();
        d->enHilo = d->leida = false;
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
