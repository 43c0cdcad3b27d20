#pragma once
// Thin helpers over the sqlite3 C API for bulk loading: one prepared INSERT per
// table with an explicit column list, values bound in the order of that list.
//
// A column (or a whole table) that the schema does not have is left out and
// noted as a warning, so the builder keeps working while the schema grows;
// the warnings list says what the data set and the schema disagree on.

#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace teska::demo {

struct ErrorDemo : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Avisos {
public:
    void agrega(std::string texto);
    const std::vector<std::string> &lista() const { return lista_; }

private:
    std::vector<std::string> lista_;
};

// Runs SQL text (one or more statements); throws ErrorDemo on failure.
void ejecuta(sqlite3 *db, const std::string &sql);
// First column of the first row as an integer (0 without rows).
int64_t consultaEntero(sqlite3 *db, const std::string &sql);
// The first column of the first row as text; empty when no row or NULL.
std::string consultaTexto(sqlite3 *db, const std::string &sql);
// True when a table (not a view) of that name exists, whatever the letter case.
bool existeTabla(sqlite3 *db, std::string_view tabla);
// Column names of a table or view as declared (empty when it does not exist).
std::vector<std::string> columnasDe(sqlite3 *db, std::string_view tabla);

// Money in cents, bound as the exact two-decimal value.
struct Centavos {
    int64_t v;
};

class Insercion {
public:
    Insercion(sqlite3 *db, std::string tabla, std::vector<std::string> columnas, Avisos &avisos);
    ~Insercion();
    Insercion(const Insercion &) = delete;
    Insercion &operator=(const Insercion &) = delete;

    bool activa() const { return stmt_ != nullptr; }

    // Values in the order of the column list.
    Insercion &t(std::string_view texto);        // text (copied)
    Insercion &t(const char *literal);           // text that outlives the row
    Insercion &t(const std::string &texto) { return t(std::string_view(texto)); }
    Insercion &i(int64_t valor);
    Insercion &d(double valor);
    Insercion &m(Centavos c);                    // money
    Insercion &m(int64_t centavos) { return m(Centavos{centavos}); }
    Insercion &b(bool valor) { return i(valor ? 1 : 0); }
    Insercion &n();                              // NULL
    Insercion &tn(std::string_view texto);       // text, NULL when empty

    // Inserts the row bound so far; every column must have had its value.
    void fin();
    int64_t filas() const { return filas_; }
    int64_t ultimoId() const;

private:
    int siguienteParametro();

    sqlite3 *db_;
    sqlite3_stmt *stmt_ = nullptr;
    std::string tabla_;
    std::vector<int> parametro_;        // column position -> parameter index, 0 = absent
    std::vector<std::string> textos_;   // per column buffer, alive until fin()
    size_t cursor_ = 0;
    int64_t filas_ = 0;
};

} // namespace teska::demo
