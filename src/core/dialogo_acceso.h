#pragma once
// The connection dialog as the start-up step sees it: shown modally with the
// current database, server and user, it gives back what the operator typed
// when "Conectar" was pressed. frmAcceso is the window; tests give a script.

#include <QString>

struct DatosAcceso {
    QString baseDeDatos;
    QString servidor;
    QString usuario;
    QString password;
    int plataforma = 0;   // 0 "SQL Server", 1 "ORACLE", 2 the embedded database (server "SQLITE")
};

class DialogoAcceso {
public:
    virtual ~DialogoAcceso() = default;
    // Shows the dialog with its boxes filled from `datos` (the password box
    // starts empty); true when the operator pressed "Conectar", `datos` then
    // holding the boxes' texts as typed.
    virtual bool Muestra(DatosAcceso &datos) = 0;
};
