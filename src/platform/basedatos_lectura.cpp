/*
 * Opens recordsets and builds the lookups by key and the column list on top of them. A statement
 * is made ready by abreRecordset and then read in one of two ways: straight through sqlite3 on the
 * embedded engine, through QSqlQuery elsewhere. A forward-only read-only recordset keeps its read
 * open and steps it; any other has all its rows copied into Datos at once. Opening reports a
 * failure by returning false with the error list filled, while the lookups and ColumnasTabla turn
 * it into an ErrorEjecucion.
 */
#include "platform/basedatos.h"

#include "platform/basedatos_datos.h"
#include "platform/basedatos_lectura_sqlite.h"
#include "platform/basedatos_sqlite.h"
#include "platform/error_ejecucion.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <algorithm>

using namespace teska::bd;

// The plain way in: it passes false for anticipar, so the read is not opened ahead.
bool DLL_BaseDatos::AbreRecordset(const QString &sql, Recordset &rs, int cursor, int bloqueo,
                                  const QVariantList &parametros)
{
    return abreRecordset(sql, rs, cursor, bloqueo, parametros, false);
}

// Closes whatever rs held, then fills its Datos from the statement. A procedure call leaves early
// through EjecutaProcedimiento. On a false return the reason is in the connection's error list.
bool DLL_BaseDatos::abreRecordset(const QString &sql, Recordset &rs, int cursor, int bloqueo,
                                  const QVariantList &parametros, bool anticipar)
{
    rs.Close();
    conexion_.Errors().Clear();
    if (!exigeConexion()) return false;
    QString proc;
    QVariantList args;
    if (llamaProcedimientoEmbebido(sql, parametros, &proc, &args)) return EjecutaProcedimiento(proc, args, &rs);

    // True for every pair but forward-only with read-only, so here it means that the rows are to
    // be kept. Whether they can be written back is settled further down by d.tabla.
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
            // "SELECT a FROM t" becomes "SELECT rowid AS __fila, a FROM t". When the text does not
            // match, d.tabla is cleared: the rows are still kept, but the recordset is not
            // editable, as there is no rowid to find them by.
            const QRegularExpressionMatch m = select.match(texto);
            if (m.hasMatch())
                texto.insert(m.capturedEnd(), QStringLiteral("rowid AS %1, ").arg(kColumnaFila));
            else
                d.tabla.clear();
        }
    }
    // Kept as run, with its values, so that the rows of a forward-only read can be counted later
    // by a separate statement.
    d.texto = texto;
    d.parametros = parametros;
    if (conexion_.motor() == Motor::Sqlite) {
        // Reading ahead is tried only for a forward-only read-only recordset; when it does not
        // open, the ordinary read below takes over.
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
        // The recordset opens already standing on its first row. With no rows, bof and eof are
        // both true and enPrimera is false.
        d.bof = d.eof = !d.q->next();
        d.enPrimera = !d.eof;
        return true;
    }
    d.adelante = false;
    d.editable = !d.tabla.isEmpty();
    const int n = int(d.columnas.size());
    // The rows are copied out in full because q ends with this method.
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
            // The line break before the closing parenthesis matters when the statement ends in a
            // "--" comment, which would otherwise swallow the parenthesis.
            const QByteArray sql = "SELECT COUNT(*) FROM (" + texto.toUtf8() + "\n)";
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK && st) {
                bool ok = true;
                // sqlite3 numbers parameters from 1, the list from 0. The first value that cannot
                // be bound stops the loop and leads to -1.
                for (int i = 0; i < parametros.size() && ok; ++i)
                    ok = enlazaSqlite(st, i + 1, valorParaMotor(parametros.at(i))) == SQLITE_OK;
                const int n = ok && sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
                sqlite3_finalize(st);
                // A negative n means that the count failed; control then drops to the slower way
                // below, which runs the statement and counts by stepping.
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

// Ends a read that broke off after it was opened, and never returns normally. The error goes into
// the list before the throw, so whoever catches it finds the list filled.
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
    // The codes for several statements and for a wrong number of values get fixed messages. The
    // count is checked by prepara itself, so sqlite3_errmsg would have no text for it.
    if (preparada == SQLITE_MISUSE)
        return falla(QStringLiteral("Unable to execute multiple statements at a time"), SQLITE_MISUSE);
    if (preparada == SQLITE_RANGE) return falla(QStringLiteral("Parameter count mismatch"), SQLITE_RANGE);
    if (preparada != SQLITE_OK) return falla(QString::fromUtf8(sqlite3_errmsg(h)), sqlite3_errcode(h));
    // Text without a statement prepares without error but leaves st null, and there is nothing to
    // step.
    if (!lectura->st) return falla(QStringLiteral("La sentencia esta vacia"), SQLITE_MISUSE);
    // SQLite does its work in the step, so the first one is taken here: errors of execution then
    // surface while opening, and it is known whether there is a row.
    const int rc = sqlite3_step(lectura->st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return falla(QString::fromUtf8(sqlite3_errmsg(h)), sqlite3_errcode(h));
    const bool hayFila = rc == SQLITE_ROW;
    // The names must be read before ponTipos, which may step to the end of the result and let the
    // statement go.
    ponColumnasSqlite(lectura->st, d);
    lectura->ponTipos(hayFila);
    if (todas) {
        // The whole result, kept: a static recordset.
        if (hayFila) {
            QString mensaje;
            int paso = SQLITE_ROW;
            // The statement already stands on the first row, so each turn copies the row before
            // moving on. The loop ends on SQLITE_DONE or on an error code.
            for (; paso == SQLITE_ROW; paso = lectura->siguiente(&mensaje)) d.filas.append(lectura->fila());
            if (paso != SQLITE_DONE) {
                // Rows copied before the error are dropped, so that part of a result cannot pass
                // for the whole.
                d.filas.clear();
                return falla(mensaje, paso);
            }
        }
        lectura->termina();
        // Copied only after the loop, because a column that began with Nulls may get its type from
        // a later row.
        d.tipos = lectura->tipos;
        d.base = this;
        d.adelante = false;
        d.borradas = QVector<bool>(d.filas.size(), false);
        d.pos = d.filas.isEmpty() ? -1 : 0;
        return true;
    }
    // An empty result has nothing left to step, so the read ends at once instead of holding its
    // statement.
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
        // With two columns named id at positions 0 and 3, the name leads to 0; the other is
        // reached by its number.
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
    // The connection holds the reads weakly, so a recordset that goes away takes its read with it.
    // The dead entries are cleared here, otherwise the list would grow with every read opened.
    lecturas.erase(std::remove_if(lecturas.begin(), lecturas.end(), [](const auto &l) { return l.expired(); }),
                   lecturas.end());
    // The list takes its weak reference first, since the move in the next line empties lectura.
    lecturas.push_back(lectura);
    d.nativa = std::move(lectura);
}

// Opens the rows of `tabla` whose `columnaClave` equals the value (bound),
// with an extra fixed condition. Names come from the code's fixed lists and
// are checked; a failure raises the data component's error.
void DLL_BaseDatos::abrePorClave(const QString &tabla, const QString &columnas, const QString &columnaClave,
                                 const QVariant &valor, int tipo, const QString &condicion, Recordset &rs,
                                 bool editable)
{
    // Table and column names cannot be bound as parameters and become part of the text, hence the
    // check. columnas is either "*" or one single name.
    if (!DialectoSql::esIdentificadorValido(tabla) || !DialectoSql::esIdentificadorValido(columnaClave)
        || (columnas != u"*" && !DialectoSql::esIdentificadorValido(columnas)))
        throw ErrorEjecucion(NumeroError::LlamadaInvalida, QStringLiteral("Nombre de tabla o columna invalido"));
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columnas, tabla, columnaClave);
    // The parentheses keep an OR inside the condition from reaching past the key: "a = 1 OR b = 2"
    // still applies only to rows with the wanted key.
    if (!condicion.trimmed().isEmpty()) sql += QStringLiteral(" AND (") + condicion + u')';
    // With tipo 8 the value is bound as text, so a number 7 goes as "7"; with another tipo it is
    // bound as it came.
    const QVariant v = tipo == 8 ? QVariant(valor.toString()) : valor;
    const bool ok = editable ? AbreRecordset(sql, rs, Cursor::Estatico, Bloqueo::Optimista, {v})
                             : AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {v});
    if (!ok) throw ErrorEjecucion(NumeroError::ErrorBaseDatos, Errors().descripciones(), QStringLiteral("DLL_BaseDatos"));
}

// True when at least one row matches; rs is left open on the rows found, as a static recordset. A
// failure throws, so false means that there is no such row.
bool DLL_BaseDatos::ExisteRegistro(const QString &tabla, const QVariant &valor, const QString &columna,
                                   Recordset &rs, int tipo, const QString &condicion)
{
    abrePorClave(tabla, QStringLiteral("*"), columna, valor, tipo, condicion, rs, true);
    return !rs.vacio();
}

// Gives the column's value in the first matching row. No row and a Null both come back as an empty
// string, so the caller cannot tell them apart; a failure throws.
QVariant DLL_BaseDatos::ObtieneValorCampo(const QString &tabla, const QVariant &valor, const QString &columnaResultado,
                                          const QString &columnaClave, int tipo, const QString &condicion)
{
    Recordset rs;
    abrePorClave(tabla, columnaResultado, columnaClave, valor, tipo, condicion, rs, false);
    if (rs.vacio()) return QString();
    const QVariant r = rs.valor(0);
    return r.isNull() ? QVariant(QString()) : r;
}

// Lists the columns of a table in their order. A table that does not exist gives an empty list,
// not an error, because the catalogue query simply finds no rows.
QVector<DLL_BaseDatos::ColumnaTabla> DLL_BaseDatos::ColumnasTabla(const QString &tabla)
{
    QVector<ColumnaTabla> r;
    if (!DialectoSql::esIdentificadorValido(tabla))
        throw ErrorEjecucion(NumeroError::LlamadaInvalida, QStringLiteral("Nombre de tabla invalido"));
    // The name is bound as a value and compared with bare names, so its dressing must go:
    // "[dbo].[Clientes]" becomes "dbo.Clientes" and then "Clientes".
    QString t = tabla.trimmed();
    t.remove(u'[').remove(u']');
    if (t.startsWith(QStringLiteral("dbo."), Qt::CaseInsensitive)) t = t.mid(4);
    const bool embebido = conexion_.motor() == Motor::Sqlite;
    // The constant 0 gives both queries three columns. The embedded engine reports no length of
    // its own, so the size is taken from the declared type.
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
            // "varchar(50)" gives 50, "decimal(10,2)" gives 10 and "nvarchar(max)" gives -1, the
            // same -1 the server reports for max. A type without parentheses leaves tamano at its
            // initial value.
            if (m.hasMatch()) c.tamano = m.captured(1).compare(u"max", Qt::CaseInsensitive) == 0 ? -1 : m.captured(1).toInt();
        } else {
            // The length is Null for types that are not character or binary; those get 0.
            c.tamano = rs.valor(2).isNull() ? 0 : rs.valor(2).toInt();
        }
        r.append(c);
        rs.MoveNext();
    }
    return r;
}
