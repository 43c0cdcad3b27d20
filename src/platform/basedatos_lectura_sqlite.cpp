/*
 * Steps a statement of the embedded engine, settles the type of each column and turns stored
 * values into QVariant. SQLite ties types to values rather than columns, so a declared type is
 * used where there is one and computed columns are judged by the rows themselves. The order is
 * prepara, a first step by the caller, ponTipos, then valor or fila with siguiente between rows.
 * Rows that ponTipos reads ahead wait in adelantadas, and siguiente hands them out before it steps
 * the statement again.
 */
#include "platform/basedatos_lectura_sqlite.h"

#include <utility>

namespace teska::bd {

// Maps a declared type to a column type, without its size: "DECIMAL(10,2)" is compared as
// "decimal". bigint must be tested before the search for "int", which would also catch it. No
// declaration, as in a computed column, leaves the type pending; an unknown name counts as text.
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
        // SQLite has no storage class for dates; they arrive as text, so text that reads as an ISO
        // date makes the column a date.
        QDate dia;
        QTime hora;
        if (teska::leeFechaIso(a.bytes.data(), a.bytes.size(), &dia, &hora))
            return {Clase::Fecha, TipoCampo::FechaHoraBase};
        return {Clase::Texto, TipoCampo::Texto};
    }
    }
}

// The column's class matters only for whole numbers: a stored 1 gives true in a boolean column but
// 1 in a bit column, which tipoDeclarado classes as Entero. A Null becomes a null QString variant,
// so isNull() holds and toString() is empty.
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

} // namespace teska::bd

using namespace teska::bd;

// Must run once, with the statement on its first row when hayFila is true. Declared types come
// first; only if some column has none are rows read ahead.
void LecturaSqlite::ponTipos(bool hayFila)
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
    // Looks at the current row and counts in porVer the columns not yet settled: Null so far, or
    // whole so far. Values 1, 2 and 2.5 keep a column at Entero for two rows and turn it to Doble
    // at the third.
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
    // filas starts at 1 because the first row has been looked at already. Each row is copied
    // before the step, which invalidates the engine's pointers to its text.
    for (int filas = 1; porVer > 0 && filas < kFilasTipo; ++filas) {
        adelantadas.push_back(copiaFila());
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_ROW) {
            rcAdelantado = rc;
            // The message is fetched before suelta, while st still leads to the connection. It is
            // held back until the rows before the error have been handed out.
            if (rc != SQLITE_DONE) errorAdelantado = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st)));
            suelta();   // the read lock goes with the last row
            break;
        }
        mira();
    }
    // The row the statement stands on is copied too, so the last copy and the statement show the
    // same row; siguiente relies on this.
    if (st && !adelantadas.empty()) adelantadas.push_back(copiaFila());
    pendientes = 0;
    for (const TipoColumna &t : std::as_const(tipos))
        if (t.clase == Clase::Pendiente) ++pendientes;
}

LecturaSqlite::FilaAdelantada LecturaSqlite::copiaFila() const
{
    FilaAdelantada f;
    const int n = int(tipos.size());
    f.valores.resize(n);
    for (int i = 0; i < n; ++i) {
        Almacenado a = deSentencia(i);
        // The engine's bytes last only until the next step, so they are copied into textos and the
        // view is pointed at the copy.
        if (a.clase == SQLITE_TEXT || a.clase == SQLITE_BLOB) {
            f.textos.append(a.bytes.toByteArray());
            a.bytes = QByteArrayView(f.textos.last());
        }
        f.valores[i] = a;
    }
    return f;
}

// Gives a type to columns still pending, from the row now current. A Null leaves its column
// pending for a later row.
void LecturaSqlite::decidePendientes()
{
    if (pendientes == 0) return;
    for (int i = 0; i < tipos.size(); ++i)
        if (tipos[i].clase == Clase::Pendiente) {
            tipos[i] = tipoDeValor(almacenado(i));
            if (tipos[i].clase != Clase::Pendiente) --pendientes;
        }
}

// Moves to the next row and returns SQLITE_ROW, SQLITE_DONE or an error code; mensaje is set only
// on an error.
int LecturaSqlite::siguiente(QString *mensaje)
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
            // With three copies, the first call leaves two and the second leaves one, the row the
            // statement stands on. That copy is dropped and values come from the statement, so the
            // third call steps to row four.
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

QVariant LecturaSqlite::valor(int i) const
{
    const Clase clase = tipos.at(i).clase;
    const Recordset::ValorCrudo v = crudo(i);
    if (v.clase != Recordset::ValorCrudo::Fecha) return variantDeCrudo(v, clase);
    // Day number in the upper 32 bits, milliseconds of the day in the lower; a day has 86,400,000
    // of them, so the halves cannot overlap. Repeated dates reuse the variant already built, and
    // the store is emptied at 4096 entries to bound its size.
    const quint64 clave = quint64(v.dia.toJulianDay()) << 32 | quint32(v.hora.msecsSinceStartOfDay());
    auto it = fechas.constFind(clave);
    if (it != fechas.cend()) return it.value();
    if (fechas.size() >= 4096) fechas.clear();
    return fechas.insert(clave, variantDeCrudo(v, clase)).value();
}

QVariantList LecturaSqlite::fila() const
{
    QVariantList r;
    r.reserve(tipos.size());
    for (int i = 0; i < tipos.size(); ++i) r.append(valor(i));
    return r;
}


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
    // Set before the checks below, so that a statement refused by them still knows the cache it
    // came from.
    cache = c;
    if (sqlite3_bind_parameter_count(st) != listos.size()) return SQLITE_RANGE;
    for (int i = 0; i < listos.size(); ++i)
        if (const int enlazado = enlazaSqlite(st, i + 1, listos.at(i)); enlazado != SQLITE_OK) return enlazado;
    return SQLITE_OK;
}
