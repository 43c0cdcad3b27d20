#pragma once
// The suite's database access component over Qt Sql: one object serves one
// connection. SQLite is the embedded engine (server "SQLITE"); SQL Server and
// Oracle go through ODBC. Statements are written in the server's dialect and
// made ready for the engine by PreparaSQL.

#include "platform/currency.h"
#include "platform/dialecto_sql.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DLL_BaseDatos;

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
}

// ---- the connection -------------------------------------------------------

// A forward-only read of the embedded engine, and the prepared statements
// an embedded connection keeps (basedatos.cpp).
struct LecturaSqlite;
struct LecturaAnticipada;
class CacheSentencias;
struct sqlite3;
struct sqlite3_stmt;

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

// ---- recordsets -----------------------------------------------------------

// The cursor and lock types the callers pass: (0, 1) forward-only read-only,
// (2, 3) editable with AddNew, Update and Delete.
namespace Cursor {
inline constexpr int SoloAdelante = 0;
inline constexpr int Dinamico = 2;
inline constexpr int Estatico = 3;
}
namespace Bloqueo {
inline constexpr int SoloLectura = 1;
inline constexpr int Optimista = 3;
}

class Recordset;

// One column of the current row.
class Field {
public:
    QString Name() const;
    QVariant Value() const;           // Null stays a null QVariant, apart from ""
    bool isNull() const { return Value().isNull(); }
    QString texto() const { return Value().toString(); }
    Currency moneda() const { return Currency::desdeVariant(Value()); }
    // The field's data-type code as the suite's pages test it (TipoCampo).
    int Type() const;
    void setValue(const QVariant &v);  // editable recordsets only
    Field &operator=(const QVariant &v) { setValue(v); return *this; }
    operator QVariant() const { return Value(); }

private:
    friend class Recordset;
    Field(Recordset *rs, int i) : rs_(rs), i_(i) {}
    Recordset *rs_;
    int i_;
};

class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;
    Recordset(Recordset &&) noexcept;
    Recordset &operator=(Recordset &&) noexcept;

    bool estaAbierto() const;
    void Close();

    bool Eof() const;    // past the last row ("EOF" itself is a C macro)
    bool BOF() const;    // before the first row; with Eof, an empty result
    bool vacio() const { return BOF() && Eof(); }

    void MoveNext();
    void MovePrevious();   // editable (static) recordsets only
    void MoveFirst();      // forward-only: allowed while on the first row
    void MoveLast();
    // The number of rows of the result, whatever the cursor: a forward-only
    // read counts its statement's rows (once) when first asked.
    int RecordCount() const;
    int AbsolutePosition() const;   // 1-based, -1 when unknown or outside

    int FieldCount() const;
    Field Fields(int i);
    Field Fields(const QString &nombre);      // the first column of that name
    QVariant valor(int i) const;
    QVariant valor(const QString &nombre) const;

    // A value of the current row as the embedded engine holds it, without
    // making a QVariant: for writers that go through many values once.
    // Only on the embedded engine's forward-only reads (false elsewhere);
    // the text stays valid until the recordset moves. What it holds is
    // what valor() would give: qlonglong (also for a BOOLEAN column's
    // bools), double, QString, QByteArray, QDateTime (Fecha: its day and
    // time, and the stored text in utf8), Null.
    struct ValorCrudo {
        enum Clase { Nulo, Entero, Real, Texto, Binario, Fecha } clase = Nulo;
        qint64 entero = 0;
        double real = 0;
        QByteArrayView utf8;   // a text's UTF-8, or a binary value's bytes
        QDate dia;
        QTime hora;
    };
    bool valorCrudo(int i, ValorCrudo &v) const;
    QVariant operator[](const QString &nombre) const { return valor(nombre); }
    QString nombreCampo(int i) const;
    int indiceCampo(const QString &nombre) const;   // -1 when absent
    // The data-type code of a column (TipoCampo), one for the whole read:
    // on the embedded engine from the column's declared type, or for a
    // computed column from its first value that is not Null (see the
    // reader in basedatos.cpp); elsewhere the driver's.
    int tipoCampo(int i) const;

    struct Datos;

    // Editable recordsets.
    bool editable() const;
    void AddNew();
    bool Update();        // false with the error in the connection's Errors
    bool Delete();        // deletes the current row
    void CancelUpdate();

private:
    friend class DLL_BaseDatos;
    friend class Field;
    std::unique_ptr<Datos> d;
    void ponValor(int i, const QVariant &v);
};

// Data-type codes of the fields, as the suite's providers number them.
namespace TipoCampo {
inline constexpr int Entero = 3;          // 32-bit integer
inline constexpr int Doble = 5;
inline constexpr int Moneda = 6;
inline constexpr int Fecha = 7;
inline constexpr int Booleano = 11;
inline constexpr int Variante = 12;
inline constexpr int EnteroLargo = 20;    // 64-bit integer
inline constexpr int Binario = 205;
inline constexpr int FechaBase = 133;
inline constexpr int HoraBase = 134;
inline constexpr int FechaHoraBase = 135;
inline constexpr int Numerico = 131;      // DECIMAL / NUMERIC
inline constexpr int Texto = 200;         // variable-length characters
// The code of a value of that type.
int DeTipo(QMetaType tipo);
}

// ---- stored procedures on the embedded engine -----------------------------

// What a procedure gives back: columns and rows (empty for procedures that
// only write).
struct ResultadoProcedimiento {
    QStringList columnas;
    QVector<QVariantList> filas;
};

using Procedimiento = std::function<bool(DLL_BaseDatos &base, const QVariantList &args,
                                         ResultadoProcedimiento &resultado, QString *error)>;

// The procedures that have no body in the suite's files live in C++ on the
// embedded engine. The features register theirs here at start-up.
class RegistroProcedimientos {
public:
    static void registra(const QString &nombre, Procedimiento p);
    static const Procedimiento *busca(const QString &nombre);
};

// ---- the component --------------------------------------------------------

class DLL_BaseDatos {
public:
    DLL_BaseDatos();
    ~DLL_BaseDatos();
    DLL_BaseDatos(const DLL_BaseDatos &) = delete;
    DLL_BaseDatos &operator=(const DLL_BaseDatos &) = delete;

    // Set before connecting; read back for status texts and launch texts.
    QString Servidor, BaseDeDatos, Usuario, Password;
    // Provider text: the engine, and for the embedded engine the folder that
    // relative database names resolve in. Copy it between objects so that a
    // second database opens beside the first.
    QString Proveedor;
    QString ObtieneProveedor() const;
    bool Administrador = false;

    // Opens the connection. `blanco` marks a connection made with no server or
    // user given; `opcion` is the caller's connection option; `cadena` a full
    // connection text (Oracle) or empty to build one from the four texts.
    // Success is read from Conectado() afterwards.
    void OpenServerADODB(bool &blanco, int opcion, const QString &cadena, bool mostrarError = true,
                         bool reintentar = true);
    bool Conectado() const;
    Conexion &conexion() { return conexion_; }
    QString CadenaConexion() const;
    Motor motor() const { return conexion_.motor(); }
    // Why the last open failed, for the operator.
    QString ultimoErrorConexion() const { return errorConexion_; }
    // Absolute path of the embedded database file (empty on other engines).
    QString archivoEmbebido() const { return archivo_; }

    // The statement ready for this connection's engine.
    QString PreparaSQL(const QString &sql) const;
    QString PreparaSQL(const QString &sql, QString *error) const;

    // Opens a SELECT (or EXEC of a procedure). Returns false with the error in
    // Errors(); raises nothing.
    bool AbreRecordset(const QString &sql, Recordset &rs, int cursor = Cursor::SoloAdelante,
                       int bloqueo = Bloqueo::SoloLectura, const QVariantList &parametros = {});
    // The same for a forward-only read-only statement whose rows the
    // embedded engine reads on another thread, ahead of the caller, while
    // the caller goes through the ones it has: for the long reads of the
    // pages. A write of this connection while such a read is open waits for
    // the read's remaining rows to be read into memory. The other engines
    // read as AbreRecordset does.
    bool AbreLecturaAnticipada(const QString &sql, Recordset &rs, const QVariantList &parametros = {});
    void CierraRecordset(Recordset &rs) { rs.Close(); }

    // Runs an action statement or a batch (statements separated by ";").
    // A failure is not raised: it stays in Errors(), and the result is false.
    bool EjecutaSQL(const QString &sql, const QVariantList &parametros = {}, int *filasAfectadas = nullptr);

    // Runs the statements as one transaction: all or nothing. On failure the
    // transaction is rolled back and the errors stay in Errors().
    bool EjecutaLote(const QStringList &sentencias);

    // Opens a transaction that reads rows and then writes them (a number taken
    // and recorded): on the embedded engine it takes the write lock at once
    // (BEGIN IMMEDIATE), waiting for another writer up to the command
    // timeout, so that two connections doing it go one after the other; on the
    // servers a plain transaction, whose reads take update locks. Ended with
    // conexion().CommitTrans() or RollbackTrans(). False with the error in
    // Errors().
    bool BeginTransEscritura();

    // Runs a stored procedure: the registered C++ body on the embedded engine,
    // the server's own elsewhere. `rs`, when given, receives its rows.
    bool EjecutaProcedimiento(const QString &nombre, const QVariantList &args, Recordset *rs = nullptr);

    // True when a row of `tabla` has `columna` = valor; the recordset stands on it.
    // `tipo` 8 compares as text. `condicion` is an extra fixed condition.
    bool ExisteRegistro(const QString &tabla, const QVariant &valor, const QString &columna, Recordset &rs,
                        int tipo = 8, const QString &condicion = {});
    // The result column of the row whose key column equals the value; "" when none.
    QVariant ObtieneValorCampo(const QString &tabla, const QVariant &valor, const QString &columnaResultado,
                               const QString &columnaClave, int tipo = 8, const QString &condicion = {});

    // An SQL literal: quoted with doubled quotes for "'", a checked bare
    // number with "." decimals for "@" or the empty delimiter (raises a
    // type-mismatch error when it is not a number; Null or an empty text
    // gives NULL there).
    QString FormatoSQL(const QVariant &valor, const QString &tipo) const;

    // The columns of a table from the engine's catalogue: name, declared
    // type and declared size (0 when none, -1 for "max"). Empty when the
    // table is unknown; raises the data component's error when the catalogue
    // cannot be read.
    struct ColumnaTabla {
        QString nombre;
        QString tipo;
        int tamano = 0;
    };
    QVector<ColumnaTabla> ColumnasTabla(const QString &tabla);

    Errores &Errors() { return conexion_.Errors(); }

    // The value as the engine stores it (dates as ISO text on SQLite, Currency
    // as a number).
    QVariant valorParaMotor(const QVariant &v) const;
    QVariantList valoresParaMotor(const QVariantList &valores) const;

private:
    friend class Recordset;
    Conexion conexion_;
    QString archivo_;
    QString errorConexion_;
    QString registraError(const QSqlError &e, const QString &sql);
    void registraErrorTexto(int nativo, const QString &descripcion);
    bool prepara(QSqlQuery &q, const QString &listo, const QVariantList &parametros);  // `listo`: already prepared
    bool abreEmbebido(const QString &nombreBase);
    bool abreOdbc(const QString &cadenaOdbc);
    bool actualizaFila(Recordset &rs);
    bool exigeConexion();
    bool llamaProcedimientoEmbebido(const QString &sql, const QVariantList &parametros, QString *nombre,
                                    QVariantList *args) const;
    QString condicionFilaActual(const Recordset::Datos &d, QVariantList *claves);
    // `todas`: reads every row into a static recordset; else a forward-only read.
    bool abreLecturaSqlite(const QString &texto, const QVariantList &parametros, Recordset::Datos &d,
                           bool todas = false);
    bool abreRecordset(const QString &sql, Recordset &rs, int cursor, int bloqueo, const QVariantList &parametros,
                       bool anticipar);
    bool puedeLeerAparte(sqlite3 *h);
    bool abreLecturaAnticipada(const QString &texto, const QVariantList &parametros, Recordset::Datos &d);
    static void ponColumnasSqlite(sqlite3_stmt *st, Recordset::Datos &d);
    void ponLectura(std::shared_ptr<LecturaSqlite> lectura, bool hayFila, Recordset::Datos &d);
    int cuentaFilas(const QString &texto, const QVariantList &parametros);
    // Records a failed row of a forward-only read and raises it.
    [[noreturn]] void fallaLectura(int codigo, const QString &mensaje);
    void abrePorClave(const QString &tabla, const QString &columnas, const QString &columnaClave,
                      const QVariant &valor, int tipo, const QString &condicion, Recordset &rs, bool editable);
    bool borraFila(Recordset &rs);
    friend class LecturaParalela;
    friend struct LecturaAnticipada;
    // The read-only connections of the parallel reads and of the reads read
    // ahead, opened once and kept between pages (each one re-reads the
    // schema as it opens).
    struct ConexionAparte;
    std::vector<std::unique_ptr<ConexionAparte>> aparte_;
    std::unique_ptr<ConexionAparte> tomaConexionAparte();
    void devuelveConexionAparte(std::unique_ptr<ConexionAparte> c);
};

// First rows of queries, read while the caller goes on: on the embedded
// engine each query runs on a read-only connection of this object's own
// (opened once, at the first query), on another thread, from the moment it
// is started; on the other engines (or where the file cannot be opened
// twice) it runs on `base` when its row is asked for. For figures a page
// needs after its rows, such as the balance of each account it shows.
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

private:
    struct Datos;
    std::unique_ptr<Datos> d;
};

Q_DECLARE_METATYPE(Currency)
