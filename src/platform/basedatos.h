#pragma once
// The suite's database access component over Qt Sql: one object serves one
// connection. SQLite is the embedded engine (server "SQLITE"); SQL Server and
// Oracle go through ODBC. Statements are written in the server's dialect and
// made ready for the engine by PreparaSQL.
//
// The component is split by job: the connection and its settings
// (basedatos_conexion), the recordsets (basedatos_recordset) and the reads
// that open them (basedatos_lectura, basedatos_lectura_sqlite), the writes
// (basedatos_escritura), the read-only connections kept for the reads read
// ahead and beside the caller (basedatos_aparte, basedatos_paralela) and the
// procedures (basedatos_procedimientos). Callers include this header only.

#include "platform/basedatos_conexion.h"
#include "platform/basedatos_paralela.h"
#include "platform/basedatos_procedimientos.h"
#include "platform/basedatos_recordset.h"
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

Q_DECLARE_METATYPE(Currency)
