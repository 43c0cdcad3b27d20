#pragma once
// The checks behind the password login form: the suite's users that can log
// in, and a typed password against the stored one of TA_USUARIOS. Nothing
// here hands a stored password back.

#include <QString>
#include <QStringList>

class DLL_BaseDatos;

// Persons (not groups) of the suite's main program, by name. `error`
// receives the database's description when the list cannot be read.
QStringList UsuariosSistema(DLL_BaseDatos &base, QString *error = nullptr);

struct ResultadoClave {
    bool encontrado = false;   // the user is in the table
    bool ok = false;           // and accepted
    QString usuario;           // the stored name, trimmed
    QString caja;              // the user's cash box in its 4-character form
};

// The user `nombre` (trimmed) of the main program; `ok` when the typed
// password, as typed, equals the stored one without regard to letter case,
// or at once with `sinClave`.
ResultadoClave VerificaClaveUsuario(DLL_BaseDatos &base, const QString &nombre, const QString &claveTecleada,
                                    bool sinClave);
