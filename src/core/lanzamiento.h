#pragma once
// The launch text by which the suite's programs hand a session to each other:
// "@Server=...; @DbName=...; @Usuario=...; @Password=...; @Caja=...;".

#include <QString>
#include <optional>

namespace Lanzamiento {

// The marker item that texts written by this program carry; readers ignore it.
inline constexpr const char *kMarca = "QXSUITE@";

// The value of one key, found without regard to case: the text after the
// key's "=" up to the next ";" (or the end), without "=" and trimmed.
// nullopt when the key is absent. A key counts only where it starts an item
// and only whole: "@Usuario" does not match "@UsuarioLogeado", and a value
// holding "@Caja=" is not taken for the cash-box item.
std::optional<QString> LeeClave(const QString &texto, const QString &clave);

// The values the start-up step reads, in its order.
struct Datos {
    QString parametroAdicional;   // "@ParametroAdicional"
    QString menu;                 // "@Menu"
    QString servidor;             // "@Server"
    QString baseDeDatos;          // "@DbName"
    QString usuario;              // "@Usuario"
    QString usuarioSistema;       // "@UsuarioLogeado", else the "@Usuario" value
    std::optional<QString> password;   // "@Password"; absent keeps the session's
    QString caja = QStringLiteral("1");  // "@Caja"
};
Datos Lee(const QString &texto);

// True when the text names at least one of the known keys; an empty text is
// well formed (it means "no launch text").
bool EsValido(const QString &texto);

// Writes a launch text as the suite's writers do, with the marker item.
QString Arma(const QString &servidor, const QString &baseDeDatos, const QString &usuario,
             const QString &password, const QString &parametroAdicional, const QString &caja,
             const QString &usuarioLogeado = {}, const QString &menu = {});

} // namespace Lanzamiento
