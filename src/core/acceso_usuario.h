#pragma once
// The application user and the session's own records: the user check against
// TA_USUARIOS, the session-start and session-end rows of Control_Acceso, the
// close-down of the shared components and the session panels of a status bar.
// All work on the current context (Contexto()).

#include <QString>
#include <QStringList>

class QStatusBar;

// True when the user and password are valid. The user whose name is the
// server login (by default the database's name) needs that login's password;
// any other user needs
// a TA_USUARIOS row of this suite's systems whose stored password, decoded,
// equals the password without regard to case. Only a valid user becomes the
// session's user (gUsuarioSistema, as typed) and sets the administrator flag.
// Errors reach the caller.
bool UsuarioValido(const QString &Usuario, const QString &Password);

// How a program name is recorded in Control_Acceso.
struct ProgramaSesion {
    QString formulario;        // the name after normalisation
    bool buscaTarea = true;    // look the task name up in the user's rights
    bool registra = true;      // write a session row at all
};
ProgramaSesion NormalizaPrograma(const QString &programa);

// Writes the session-start row of Control_Acceso for this program (NombreExe
// empty) or the one named, with the user's task name, and keeps its id in
// gIdControlAcceso. Every error is passed over.
void RegistraIngresoTarea(const QString &NombreExe = {});

// Writes the end of the latest session row (once: a row already closed, or
// no row, changes nothing), and of the task rows of gIdsTareas. A failure
// of the session row is shown to the operator.
void RegistraEgreso();

// The close-down: the session end, then the shared components released in
// their order. Returns the names released, in order.
QStringList CierraSesion();

// Panels of a status bar, by their names ("VERSION", "SERVER", "BASEDEDATOS",
// "USUARIO", "CAJA", "MENSAJE", in this order): labels created in the bar.
void CreaPanelesSesion(QStatusBar *barra);
// Shows the message in "MENSAJE" and, the first time for a bar, the server,
// user, database, cash box and version. Every error is passed over.
void MuestraDatosSesion(QStatusBar *barra, const QString &Mensaje);
