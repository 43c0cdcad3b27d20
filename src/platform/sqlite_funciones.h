#pragma once
// Server behaviour on an embedded SQLite connection: the text collation that
// compares as the suite's server does, and the server functions that the
// program's statements call (ISNULL, LEN, CHARINDEX, YEAR, GETDATE ...).

struct sqlite3;

namespace teska {

// Collation declared on every text column of the embedded schema.
inline constexpr const char *kColacion = "SERVIDOR";

// Compares two UTF-8 texts as the server does: letter case ignored (accented
// letters too), trailing blanks ignored. <0, 0, >0.
int comparaComoServidor(const char *a, int na, const char *b, int nb);

// Registers the collation and every server function on a raw connection.
// Returns SQLITE_OK, or the first failing result code.
int registraExtensionesSqlite(sqlite3 *db);

} // namespace teska
