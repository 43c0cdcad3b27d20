// The server's LIKE on the embedded engine with the patterns that cost the
// most to match: many "%" over a text that almost matches.
//
//   bench_like [benchmark flags]
//
// Each case is one "SELECT ? LIKE ?" on an in-memory connection; the time
// grows with text length times pattern length, never with the number of
// ways the "%" could split the text.

#include "platform/sqlite_funciones.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

namespace {

void Mide(benchmark::State &estado, const std::string &texto, const std::string &patron, int esperado)
{
    sqlite3 *db = nullptr;
    sqlite3_open(":memory:", &db);
    teska::registraExtensionesSqlite(db);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT ? LIKE ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, texto.data(), int(texto.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 2, patron.data(), int(patron.size()), SQLITE_STATIC);
    for (auto _ : estado) {
        sqlite3_reset(st);
        if (sqlite3_step(st) != SQLITE_ROW || sqlite3_column_int(st, 0) != esperado) {
            estado.SkipWithError("resultado inesperado");
            break;
        }
    }
    estado.counters["largo_texto"] = double(texto.size());
    estado.counters["largo_patron"] = double(patron.size());
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Eleven "%a" and a final "b" over forty "a": no match.
void OnceComodines(benchmark::State &estado)
{
    std::string patron;
    for (int i = 0; i < 11; ++i) patron += "%a";
    Mide(estado, std::string(40, 'a'), patron + "b", 0);
}

// An article lookup of nine words, the last one missing, against a long
// description.
void NuevePalabras(benchmark::State &estado)
{
    std::string descripcion;
    for (int i = 0; i < estado.range(0); ++i) descripcion += "tornillo arandela tuerca bulon ";
    Mide(estado, descripcion, "%tornillo%arandela%tuerca%bulon%tornillo%arandela%tuerca%bulon%clavo%", 0);
}

// A plain lookup that matches, for scale.
void UnaPalabra(benchmark::State &estado)
{
    Mide(estado, "TORNILLO AUTOPERFORANTE 8 X 1/2 CABEZA FRESADA", "%fresada%", 1);
}

BENCHMARK(OnceComodines)->Unit(benchmark::kMicrosecond);
BENCHMARK(NuevePalabras)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(UnaPalabra)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
