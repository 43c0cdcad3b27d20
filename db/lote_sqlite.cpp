/*
 * Loads rows through prepared INSERT statements, next to helpers for one-off SQL and schema
 * questions. An Insercion compares the wanted columns with the table when it is built, then takes
 * one value per wanted column, in order, and fin() checks the count, runs the statement and opens
 * the next row. A column the table lacks still uses up its value, so callers write the same chain
 * for any schema. A failed prepare or insert throws ErrorDemo, while a missing table or column is
 * noted in Avisos.
 */
#include "lote_sqlite.h"

#include <algorithm>
#include <cctype>

namespace teska::demo {

namespace {

// Works byte by byte; the cast to unsigned char keeps toupper defined for UTF-8 bytes above 127.
std::string mayusculas(std::string_view s)
{
    std::string r(s);
    for (char &c : r)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// Inner quotes are doubled as SQL asks, so a"b becomes "a""b", and names with blanks such as Fecha
// DESDE can be used.
std::string citaIdentificador(std::string_view nombre)
{
    std::string r = "\"";
    for (char c : nombre) {
        if (c == '"')
            r += '"';
        r += c;
    }
    r += '"';
    return r;
}

std::string mensajeDe(sqlite3 *db)
{
    const char *m = sqlite3_errmsg(db);
    return m ? m : "sqlite error";
}

} // namespace

void Avisos::agrega(std::string texto)
{
    // A linear search drops repeats and keeps the order of first appearance.
    if (std::find(lista_.begin(), lista_.end(), texto) == lista_.end())
        lista_.push_back(std::move(texto));
}

void ejecuta(sqlite3 *db, const std::string &sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        // The text is copied before sqlite3_free releases err.
        std::string m = err ? err : mensajeDe(db);
        sqlite3_free(err);
        std::string inicio = sql.substr(0, 200);
        throw ErrorDemo(m + " [" + inicio + "]");
    }
}

std::string consultaTexto(sqlite3 *db, const std::string &sql)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw ErrorDemo(mensajeDe(db) + " [" + sql + "]");
    std::string r;
    // The text belongs to the statement, so it is copied before finalize.
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
        r = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return r;
}

int64_t consultaEntero(sqlite3 *db, const std::string &sql)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw ErrorDemo(mensajeDe(db) + " [" + sql + "]");
    int64_t r = 0;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        r = sqlite3_column_int64(st, 0);
    else if (rc != SQLITE_DONE) {
        std::string m = mensajeDe(db);
        sqlite3_finalize(st);
        throw ErrorDemo(m + " [" + sql + "]");
    }
    sqlite3_finalize(st);
    return r;
}

bool existeTabla(sqlite3 *db, std::string_view tabla)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND upper(name) = ?1", -1, &st,
                       nullptr);
    const std::string t = mayusculas(tabla);
    sqlite3_bind_text(st, 1, t.data(), int(t.size()), SQLITE_TRANSIENT);
    const bool hay = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return hay;
}

std::vector<std::string> columnasDe(sqlite3 *db, std::string_view tabla)
{
    std::vector<std::string> r;
    sqlite3_stmt *st = nullptr;
    const std::string sql = "PRAGMA table_info(" + citaIdentificador(tabla) + ")";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        return r;
    // Field 1 of each table_info row is the column name.
    while (sqlite3_step(st) == SQLITE_ROW)
        r.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    return r;
}

// Maps each wanted column to its parameter. With A, X and B wanted and X missing, parametro_
// becomes 1, 0, 2 and the SQL names A and B with ?1 and ?2.
Insercion::Insercion(sqlite3 *db, std::string tabla, std::vector<std::string> columnas, Avisos &avisos)
    : db_(db), tabla_(std::move(tabla))
{
    parametro_.assign(columnas.size(), 0);
    textos_.resize(columnas.size());
    if (!existeTabla(db, tabla_)) {
        avisos.agrega("table " + tabla_ + " is not in the schema");
        return;
    }
    std::vector<std::string> propias = columnasDe(db, tabla_);
    for (auto &c : propias)
        c = mayusculas(c);

    std::string sql = "INSERT INTO " + citaIdentificador(tabla_) + " (";
    std::string valores;
    int n = 0;
    for (size_t k = 0; k < columnas.size(); ++k) {
        const std::string buscada = mayusculas(columnas[k]);
        if (std::find(propias.begin(), propias.end(), buscada) == propias.end()) {
            avisos.agrega("column " + tabla_ + "." + columnas[k] + " is not in the schema");
            continue;
        }
        if (n) {
            sql += ", ";
            valores += ", ";
        }
        ++n;
        sql += citaIdentificador(columnas[k]);
        valores += "?" + std::to_string(n);
        parametro_[k] = n;
    }
    // stmt_ stays null here, as for a missing table: the setters and fin() then count values and
    // insert nothing.
    if (n == 0) {
        avisos.agrega("table " + tabla_ + " has none of the columns the builder fills");
        return;
    }
    sql += ") VALUES (" + valores + ")";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK)
        throw ErrorDemo(mensajeDe(db) + " [" + sql + "]");
}

Insercion::~Insercion()
{
    if (stmt_)
        sqlite3_finalize(stmt_);
}

// Advances for absent columns too (result 0), which keeps later values on their own columns.
int Insercion::siguienteParametro()
{
    if (cursor_ >= parametro_.size())
        throw ErrorDemo("too many values for " + tabla_);
    return parametro_[cursor_++];
}

Insercion &Insercion::t(std::string_view texto)
{
    // Taken first, since siguienteParametro moves the cursor.
    const size_t k = cursor_;
    const int p = siguienteParametro();
    if (p && stmt_) {
        textos_[k].assign(texto.data(), texto.size());
        // SQLITE_STATIC lets SQLite read the buffer at step time; textos_ is not resized after
        // construction, so the pointer holds until fin().
        sqlite3_bind_text(stmt_, p, textos_[k].data(), int(textos_[k].size()), SQLITE_STATIC);
    }
    return *this;
}

Insercion &Insercion::t(const char *literal)
{
    const int p = siguienteParametro();
    if (p && stmt_) {
        if (literal)
            sqlite3_bind_text(stmt_, p, literal, -1, SQLITE_STATIC);
        else
            sqlite3_bind_null(stmt_, p);
    }
    return *this;
}

Insercion &Insercion::tn(std::string_view texto)
{
    if (texto.empty())
        return n();
    return t(texto);
}

Insercion &Insercion::i(int64_t valor)
{
    const int p = siguienteParametro();
    if (p && stmt_)
        sqlite3_bind_int64(stmt_, p, valor);
    return *this;
}

Insercion &Insercion::d(double valor)
{
    const int p = siguienteParametro();
    if (p && stmt_)
        sqlite3_bind_double(stmt_, p, valor);
    return *this;
}

// 1200 is bound as the integer 12, 1250 as 12.5.
Insercion &Insercion::m(Centavos c)
{
    const int p = siguienteParametro();
    if (p && stmt_) {
        // Whole amounts go in as integers, the rest as the double nearest to
        // the two-decimal value, which reads back as exactly that value.
        if (c.v % 100 == 0)
            sqlite3_bind_int64(stmt_, p, c.v / 100);
        else
            sqlite3_bind_double(stmt_, p, double(c.v) / 100.0);
    }
    return *this;
}

Insercion &Insercion::n()
{
    const int p = siguienteParametro();
    if (p && stmt_)
        sqlite3_bind_null(stmt_, p);
    return *this;
}

void Insercion::fin()
{
    if (cursor_ != parametro_.size())
        throw ErrorDemo("row of " + tabla_ + " with " + std::to_string(cursor_) + " of " +
                        std::to_string(parametro_.size()) + " values");
    // Cleared before the step, so the object can take a new row even after a failed insert.
    cursor_ = 0;
    if (!stmt_)
        return;
    if (sqlite3_step(stmt_) != SQLITE_DONE) {
        std::string m = mensajeDe(db_);
        sqlite3_reset(stmt_);
        throw ErrorDemo("insert into " + tabla_ + ": " + m);
    }
    sqlite3_reset(stmt_);
    ++filas_;
}

// The rowid belongs to the connection, so read it before another Insercion inserts.
int64_t Insercion::ultimoId() const
{
    return sqlite3_last_insert_rowid(db_);
}

} // namespace teska::demo
