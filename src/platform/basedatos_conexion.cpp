/*
 * Opens and closes a connection to an embedded SQLite file or, through ODBC, to Oracle or SQL
 * Server, and puts values, statement text and errors in the form that engine expects.
 * OpenServerADODB drops the old connection, picks the engine, and hands over to abreEmbebido or
 * abreOdbc. The engine it stores in motor_ then steers PreparaSQL, valorParaMotor, FormatoSQL and
 * registraError, so those depend on the last open. A failed open does not throw: its text goes to
 * errorConexion_ and Errors(), and the connection stays closed. On the embedded file,
 * esperaBloqueo decides how long a statement waits for a lock.
 */
#include "platform/basedatos.h"

#include "platform/basedatos_aparte.h"
#include "platform/basedatos_lectura_sqlite.h"
#include "platform/basedatos_sqlite.h"
#include "platform/error_ejecucion.h"
#include "platform/fechas.h"
#include "platform/sistema.h"
#include "platform/sqlite_funciones.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <malloc.h>
#include <sqlite3.h>

#include <chrono>
#include <iterator>
#include <thread>

using namespace teska::bd;

namespace {

// Numbers the Qt connection names, which are shared by the whole process. It is atomic so that two
// objects opening at once cannot draw the same name.
QAtomicInteger<int> gContadorConexiones;

// An ODBC attribute value, braced when it holds characters that would end it.
QString valorOdbc(const QString &v)
{
    // Blanks at either end also call for braces, since they would be lost from a bare value. An
    // empty value passes as it is.
    if (!v.contains(u';') && !v.contains(u'{') && !v.contains(u'}') && !v.contains(u'=')
        && v.trimmed() == v)
        return v;
    QString e = v;
    // Inside braces a closing brace is written twice, or it would end the value early: a;b}
    // becomes {a;b}}}.
    e.replace(u'}', QStringLiteral("}}"));
    return u'{' + e + u'}';
}

// "Key=Value;Key=Value" of an OLE DB connection text.
QHash<QString, QString> partesCadena(const QString &cadena)
{
    QHash<QString, QString> r;
    for (const QString &item : cadena.split(u';', Qt::SkipEmptyParts)) {
        const int igual = item.indexOf(u'=');
        // Skips a piece with no equals sign or with nothing before it. Only the first sign splits,
        // so "Data Source = x=y" gives the key "data source" and the value "x=y".
        if (igual <= 0) continue;
        // Keys are kept in lower case, so callers must look them up that way. When a key comes
        // twice the later value replaces the earlier.
        r.insert(item.left(igual).trimmed().toLower(), item.mid(igual + 1).trimmed());
    }
    return r;
}


// a lock of the whole process, taken at every allocation, which the threads
// that read at once (a page's rows, its balances) would wait on each other for.
[[maybe_unused]] const int kSinCuentaMemoria = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
// Memory freed by a page (the engine's sorts, the rows of a read) is kept for
// the next one, up to 16 MB at the top of the heap, and only blocks over 4 MB
// are mapped apart: given back to the system after every page, it had to be
// handed over again, page by page, a fault each, at the next.
[[maybe_unused]] const int kMemoriaRetenida = mallopt(M_MMAP_THRESHOLD, 4 << 20) + mallopt(M_TRIM_THRESHOLD, 16 << 20);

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

// True while the mark left by esperaBloqueo still holds. A negative ocupadaDesde_ means no mark.
// The mark lapses by itself: with a time-out of 30 it lasts 30000 ms, and with a time-out of zero
// or less it never counts.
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
    // SQLite counts the calls from 0 for each lock it meets, so the clock starts at the first call
    // and the later ones measure from it.
    if (intentos == 0) c->inicioEspera_ = ahora;
    // The lock may be that of a read of this connection's own, read ahead
    // on another: its rows are read to the end, and the lock goes with them.
    if (c->completaLecturas()) return 1;
    // Asked only after the connection's own reads have had their chance to finish, so a busy mark
    // does not stop the connection from clearing a lock it holds itself. Returning 0 makes the
    // statement fail as busy; returning 1 makes SQLite try again.
    if (c->ocupada()) return 0;
    const qint64 limite = qint64(qMax(0, c->timeout_)) * 1000;
    const qint64 esperado = ahora - c->inicioEspera_;
    // With a time-out of zero this is met at the first call, so the statement fails without
    // sleeping.
    if (esperado >= limite) {
        c->ocupadaDesde_ = ahora;
        return 0;
    }
    static constexpr int kPasos[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    const qint64 paso = intentos < int(std::size(kPasos)) ? kPasos[intentos] : 100;
    // The last sleep is cut to what is left. With a time-out of 1 second the twelve steps add up
    // to 328 ms, six more of 100 reach 928, and the next is cut to about 72.
    std::this_thread::sleep_for(std::chrono::milliseconds(qMin(paso, limite - esperado)));
    return 1;
}

// Level 256 asks for uncommitted reads; any other value sends READ COMMITTED. The level is stored
// even when the connection is closed, but a statement goes out only on an open SQL Server
// connection.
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
    // USE takes no bound parameter, so the name goes into the text itself and must first pass as
    // an identifier. With a name that does not pass, the server stays on its current database.
    if (abierta() && motor_ == Motor::SqlServer && DialectoSql::esIdentificadorValido(base)) {
        QSqlQuery q(db_);
        q.exec(QStringLiteral("USE ") + corchetes(base));
    }
}

// The order matters: running reads end first, then the kept statements are released, and only then
// does the database they were prepared on close. Calling it on a closed connection does no harm,
// so error paths and the destructor can all use it.
void Conexion::Close()
{
    terminaLecturas();
    if (sentencias_) sentencias_->vacia();
    sentencias_.reset();
    if (db_.isValid()) {
        db_.close();
        // Drops this object's own handle before the name is removed; Qt warns that the connection
        // is still in use if a copy remains.
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(nombreConexion_);
    }
}

// These three return false on a closed connection or when the driver refuses, and add nothing to
// Errors(): the caller must check the result.
bool Conexion::BeginTrans() { return abierta() && db_.transaction(); }
bool Conexion::CommitTrans() { return abierta() && db_.commit(); }
bool Conexion::RollbackTrans() { return abierta() && db_.rollback(); }

// The list holds weak pointers, so a read its owner has already dropped is skipped. One still
// alive is held by the lock while it ends.
void Conexion::terminaLecturas()
{
    for (const std::weak_ptr<LecturaSqlite> &l : lecturas_)
        if (const auto viva = l.lock()) viva->termina();
    lecturas_.clear();
}

// ---- DLL_BaseDatos: the connection -----------------------------------------

DLL_BaseDatos::DLL_BaseDatos() = default;

DLL_BaseDatos::~DLL_BaseDatos()
{
    // What is kept in aparte_ goes before the main connection closes, the same order as in
    // OpenServerADODB.
    aparte_.clear();
    conexion_.Close();
}

// A provider set by the caller wins. Otherwise an open embedded file gives its folder, as in
// "SQLITE;/datos" for /datos/ventas.db, which is the form abreEmbebido reads back to place a
// relative name.
QString DLL_BaseDatos::ObtieneProveedor() const
{
    if (!Proveedor.isEmpty()) return Proveedor;
    if (conexion_.motor() == Motor::Sqlite && !archivo_.isEmpty())
        return QStringLiteral("SQLITE;") + QFileInfo(archivo_).absolutePath();
    return Proveedor;
}

bool DLL_BaseDatos::Conectado() const { return conexion_.abierta(); }

// Describes the open connection without its password. It is empty when nothing is open.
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

// The embedded file is chosen by the server name SQLITE, or by a provider starting with SQLITE
// when no server is given. Failing that, the word "oracle" anywhere in `cadena` chooses Oracle,
// and the rest is SQL Server. Only Oracle takes its data from `cadena`; the others use the
// object's own fields.
void DLL_BaseDatos::OpenServerADODB(bool &blanco, int opcion, const QString &cadena, bool, bool)
{
    Q_UNUSED(blanco);
    Q_UNUSED(opcion);
    // The old state goes before anything is checked, so a failed open never leaves the earlier
    // connection or its errors in place.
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
        // The values go in through one arg() call, which fills all the places at once: a password
        // holding "%1" is not itself filled in, as it could be with chained calls.
        const QString odbc = QStringLiteral("DRIVER=%1;DBQ=%2;UID=%3;PWD=%4;")
                                 .arg(valorOdbc(driver), valorOdbc(partes.value(QStringLiteral("data source"))),
                                      valorOdbc(partes.value(QStringLiteral("user id"))),
                                      valorOdbc(partes.value(QStringLiteral("password"))));
        abreOdbc(odbc);
        return;
    }
    // Checked only here because neither the embedded file nor Oracle needs a server name.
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
    // "srv,1433" gives the host "srv" and "PORT=1433;". With no comma `puerto` stays empty and its
    // place in the text vanishes.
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
    // "ventas" becomes "ventas.db", while "ventas.sqlite" keeps its own ending.
    if (QFileInfo(nombre).suffix().isEmpty()) nombre += QStringLiteral(".db");
    QString ruta = nombre;
    if (QFileInfo(nombre).isRelative()) {
        QString carpeta = DLL_Sistema::CarpetaDatos();
        // The folder is what follows "SQLITE;", seven characters. It replaces the data folder for
        // relative names only.
        if (Proveedor.startsWith(QStringLiteral("SQLITE;"), Qt::CaseInsensitive)) carpeta = Proveedor.mid(7);
        ruta = QDir(carpeta).filePath(nombre);
    }
    ruta = QFileInfo(ruta).absoluteFilePath();
    // Qt's SQLite driver creates a file that does not exist, so a mistyped name would otherwise
    // open as a new, empty database.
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
    // Clears the busy mark of an earlier file, so the first statements here get their full wait.
    conexion_.ocupadaDesde_ = -1;
    // SQLite keeps one busy handler per connection, so this takes the place of the one set by the
    // driver's own time-out. It holds a bare pointer to conexion_, which must stay in place while
    // the handle is open.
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
        // SQLite opens a file without reading it, so this first query is what finds out whether it
        // holds a database.
        if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            const QSqlError e = q.lastError();
            // The failed query lets go of the connection before Close removes it. Its error is
            // copied first because it goes with the query.
            q = QSqlQuery();
            if (esOcupada(e.nativeErrorCode().toInt())) return ocupada();
            errorConexion_ = QStringLiteral("El archivo %1 no es una base de datos: %2").arg(ruta, e.text());
            registraErrorTexto(0, errorConexion_);
            conexion_.Close();
            return false;
        }
    }
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first write, and ROLLBACK
    // gives it back with nothing changed. Only a busy result stops the opening; after any other
    // failure the file stays open.
    if (sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK)
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    else if (esOcupada(sqlite3_extended_errcode(h)))
        return ocupada();
    // Set only once every check has passed, so a failed open leaves no path behind.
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

// The form for callers that want an exception: it runs the other overload and throws the error
// that one would hand back.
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

// Adds the error to Errors() and returns the engine's own text. For a lock time-out or a full disk
// on the embedded file the two differ: Description gets the component's message, the return value
// does not.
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
    if (conexion_.motor() == Motor::Sqlite && e.NativeError == ErrorNativo::SinEspacio) e.Description = mensajeSinEspacio();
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
        // The embedded file stores a date as ISO text; the servers receive a date with its time at
        // midnight.
        return m == Motor::Sqlite ? QVariant(teska::fechaIso(v.toDate())) : QVariant(QDateTime(v.toDate(), QTime(0, 0)));
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::QString:
        // An empty text stays a text: only a null QVariant is Null.
        return v.toString().isNull() ? QVariant(QStringLiteral("")) : v;
    default:
        break;
    }
    // The type number of Currency is known only at run time, so it cannot be a case of the switch
    // above.
    if (v.typeId() == qMetaTypeId<Currency>()) {
        const Currency c = v.value<Currency>();
        return m == Motor::Sqlite ? QVariant(c.aDouble()) : QVariant(c.aTexto(4));
    }
    return v;
}

// Prepares and binds but does not run the query. Values are bound by position from 0, so
// `parametros` must follow the order of the placeholders.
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

// Writes a value as literal text for a statement. An empty type or "@" gives it bare, for numbers;
// any other type gives it between quotes.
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
            // Rounds to four decimals, then trims the zeros at the end, and the point with them:
            // 2.5000 gives 2.5 and 100.0000 gives 100.
            return Currency::desdeDouble(valor.toDouble()).aTexto(4).remove(QRegularExpression(QStringLiteral(R"(\.?0+$)")));
        default:
            break;
        }
        if (valor.typeId() == qMetaTypeId<Currency>()) return valor.value<Currency>().aTexto(4);
        QString t = valor.toString().trimmed();
        // Text written bare would be read as SQL, so the whole of it must be one number with at
        // most one separator. "12,50" becomes 12.50, while "1.234,5" throws.
        static const QRegularExpression numero(QStringLiteral(R"(^-?\d+(?:[.,]\d+)?$)"));
        if (!numero.match(t).hasMatch())
            throw ErrorEjecucion(NumeroError::TiposNoCoinciden, QStringLiteral("No coinciden los tipos: '%1' no es un numero").arg(t));
        t.replace(u',', u'.');
        return t;
    }
    // A null text is let through and comes out as two quotes, an empty text; null values of other
    // types give NULL.
    if (valor.isNull() && valor.typeId() != QMetaType::QString) return QStringLiteral("NULL");
    QString t;
    if (valor.typeId() == QMetaType::QDateTime || valor.typeId() == QMetaType::QDate) {
        const QDateTime f = valor.typeId() == QMetaType::QDate ? QDateTime(valor.toDate(), QTime(0, 0)) : valor.toDateTime();
        // SQL Server reads the date without separators the same way under every language setting;
        // with dashes, day and month could trade places.
        t = conexion_.motor() == Motor::Sqlite ? teska::fechaIso(f) : f.toString(QStringLiteral("yyyyMMdd HH:mm:ss"));
    } else {
        t = valor.toString();
    }
    // Doubling each quote keeps it inside the literal: D'or gives 'D''or'.
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}
