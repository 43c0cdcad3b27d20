/*
 * Writes to the database: one row of a recordset at a time, or SQL given as text, alone, as a
 * batch or inside a transaction. The row writers take the pending edit from Recordset::Datos, find
 * the row again through condicionFilaActual, and touch the rows kept in memory only once the
 * engine has accepted the statement. The public calls clear the connection's error list on entry,
 * so what it holds after a failure belongs to that call. EjecutaLote runs its statements through
 * EjecutaSQL and adds the transaction around them.
 */
#include "platform/basedatos.h"

#include "platform/basedatos_datos.h"
#include "platform/basedatos_sqlite.h"

#include <QSqlError>
#include <QSqlIndex>
#include <QSqlQuery>

using namespace teska::bd;

// The WHERE that finds the current row again: its rowid on the embedded
// engine, else its key columns (every column when the table has no key).
QString DLL_BaseDatos::condicionFilaActual(const Recordset::Datos &d, QVariantList *claves)
{
    // columnaFila is -1 when the recordset has no hidden rowid column. Both branches read the kept
    // row at d.pos, so the caller must stand on a valid row.
    if (d.columnaFila >= 0) {
        claves->append(d.filas.at(d.pos).at(d.columnaFila));
        return QStringLiteral("rowid = ?");
    }
    const QSqlIndex pk = conexion_.db_.primaryIndex(d.tabla);
    QStringList partes;
    for (int i = 0; i < d.columnas.size(); ++i) {
        // With a key on id alone, a row (7, 'x') gives the condition on id and the one value 7.
        // When the table has no key, pk.count() is 0 and no column is skipped.
        if (pk.count() > 0 && !pk.contains(d.columnas.at(i))) continue;
        const QVariant orig = d.filas.at(d.pos).at(i);
        // In SQL a comparison with NULL is never true, so "= ?" would not find the row. IS NULL
        // takes no value, and skipping the append keeps claves in step with the question marks.
        if (orig.isNull()) {
            partes.append(corchetes(d.columnas.at(i)) + QStringLiteral(" IS NULL"));
            continue;
        }
        partes.append(corchetes(d.columnas.at(i)) + QStringLiteral(" = ?"));
        claves->append(orig);
    }
    return partes.join(QStringLiteral(" AND "));
}

// Sends the pending edit as an INSERT when the row is new, otherwise as an UPDATE of the changed
// columns. CancelUpdate is reached only after the engine has accepted the statement, so a refused
// write leaves the edit pending and the caller can correct it and try again.
bool DLL_BaseDatos::actualizaFila(Recordset &rs)
{
    Recordset::Datos &d = *rs.d;
    conexion_.Errors().Clear();
    const QString tabla = corchetes(d.tabla);
    QStringList cols;
    QVariantList vals;
    for (int i = 0; i < d.columnas.size(); ++i) {
        // The hidden rowid is not a column to write. value(i) gives false when cambiadas is
        // shorter than the column list, so such a column counts as unchanged.
        if (i == d.columnaFila || !d.cambiadas.value(i)) continue;
        cols.append(corchetes(d.columnas.at(i)));
        vals.append(d.edicion.at(i));
    }
    QSqlQuery q(conexion_.db_);
    if (d.nueva) {
        // A new row with no column filled in needs the DEFAULT VALUES form. With two changed
        // columns a and b the other form ends in "(a, b) VALUES (?, ?)".
        QString sql = cols.isEmpty()
                          ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tabla)
                          : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(tabla, cols.join(QStringLiteral(", ")),
                                     QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        if (!q.prepare(sql)) { registraError(q.lastError(), sql); return false; }
        for (int i = 0; i < vals.size(); ++i) q.bindValue(i, valorParaMotor(vals.at(i)));
        if (!q.exec()) { registraError(q.lastError(), sql); return false; }
        // Starts from the edited values, so a row that cannot be read back still enters the
        // recordset as it was typed.
        QVariantList fila = d.edicion;
        if (conexion_.motor() == Motor::Sqlite) {
            // Read the row back: identities and defaults as the engine wrote them.
            const QVariant rowid = q.lastInsertId();
            Recordset r;
            if (abreLecturaSqlite(QStringLiteral("SELECT rowid AS %1, * FROM %2 WHERE rowid = ?").arg(kColumnaFila, tabla),
                                  {rowid}, *r.d, true) &&
                !r.d->filas.isEmpty()) {
                const Recordset::Datos &leida = *r.d;
                // Columns are matched by lower-case name, since the read-back has the rowid in
                // front of the table's own columns. The hidden column is matched too, which gives
                // the new row the rowid that a later update or delete looks for.
                for (int i = 0; i < d.columnas.size(); ++i) {
                    const int j = leida.indice.value(d.columnas.at(i).toLower(), -1);
                    if (j >= 0) fila[i] = leida.filas.first().at(j);
                }
            }
        }
        // filas and borradas share their index and must grow together. The new row goes last and
        // becomes the current one.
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
    // The condition is built from the row as kept, not as edited, so a row whose key column was
    // changed is still found by its old key.
    const QString donde = condicionFilaActual(d, &claves);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(tabla, sets.join(QStringLiteral(", ")), donde);
    if (!q.prepare(sql)) { registraError(q.lastError(), sql); return false; }
    // The values of SET come before those of WHERE, in the order of their question marks. With two
    // changed columns and one key, k gives 0 and 1 to the values and 2 to the key.
    int k = 0;
    for (const QVariant &v : vals) q.bindValue(k++, valorParaMotor(v));
    for (const QVariant &v : claves) q.bindValue(k++, valorParaMotor(v));
    if (!q.exec()) { registraError(q.lastError(), sql); return false; }
    // The kept row must take the edited values before CancelUpdate ends the edit.
    d.filas[d.pos] = d.edicion;
    rs.CancelUpdate();
    return true;
}

// Deletes the current row in the table but leaves it in filas, marked in borradas, so that the
// positions of the other rows do not shift. d.pos must be a valid row.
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

// Runs one statement or a batch, or hands a procedure call to EjecutaProcedimiento. It opens no
// transaction: when a later statement of a batch fails, the earlier ones stand unless the caller
// holds a transaction, and filasAfectadas keeps the sum up to that point.
bool DLL_BaseDatos::EjecutaSQL(const QString &sql, const QVariantList &parametros, int *filasAfectadas)
{
    conexion_.Errors().Clear();
    if (filasAfectadas) *filasAfectadas = 0;
    if (!exigeConexion()) return false;
    QString proc;
    QVariantList args;
    if (llamaProcedimientoEmbebido(sql, parametros, &proc, &args)) return EjecutaProcedimiento(proc, args, nullptr);
    const QStringList sentencias = DialectoSql::separaLote(sql);
    // The loop below binds the whole parameter list to the statement at hand and has no way to
    // share it out among several, so a batch with parameters is refused before anything runs.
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
        // The driver gives -1 when it does not know the number of rows; the test keeps that out of
        // the sum. Counts of 3, -1 and 2 add up to 5.
        if (filasAfectadas && q.numRowsAffected() > 0) *filasAfectadas += q.numRowsAffected();
    }
    conexion_.ocupadaDesde_ = -1;   // it wrote: the next held lock is waited for again
    return true;
}

// Runs the statements as one unit: either the commit takes them all or the transaction is rolled
// back. Blank entries are skipped.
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
            // The failed statement's errors are copied before the rollback and put back after it,
            // so the caller sees why the batch stopped whatever the rollback does to the list.
            const Errores errores = conexion_.Errors();
            conexion_.RollbackTrans();
            conexion_.Errors() = errores;
            return false;
        }
    }
    if (!conexion_.CommitTrans()) {
        // Taken before the rollback, whose own outcome could replace the driver's last error.
        const QSqlError e = conexion_.db_.lastError();
        conexion_.RollbackTrans();
        registraError(e, QString());
        return false;
    }
    return true;
}

// On the embedded engine BEGIN IMMEDIATE takes the write lock at the start, so a conflict with
// another writer shows here and not halfway through, at the first write. Other engines get an
// ordinary transaction.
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
