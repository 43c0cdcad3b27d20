#pragma once
// The start-up step of every window that works on the database. The first
// call of a run reads the launch text, opens the main database and the
// statistics database QX_ESTADISTICAS beside it, and prepares the lookup
// definitions; every call loads the most-used settings, checks the
// application user (up to three retries through the connection dialog) and
// records the session start.

#include "core/cartel_espera.h"
#include "core/dialogo_acceso.h"

#include <QString>

#include <functional>
#include <memory>

// What the start-up step shows and prepares beyond the session itself; the
// form framework fills it for the program, tests give scripts. Every member
// may be left empty: no banner, no dialog (a failed login then ends the
// start-up as a cancelled dialog does), nothing to prepare.
struct ServiciosArranque {
    CartelEspera *cartel = nullptr;                 // the wait banner (gDisplay)
    std::shared_ptr<DialogoAcceso> dialogo;         // the connection dialog (frmAcceso)
    // The lookup dialog gets the connection text and the definitions file,
    // and gives back the file it will use (empty: the one given).
    std::function<QString(const QString &cadenaConexion, const QString &archivoConsultas)> configuraConsulta;
    // Printing gets the program folder.
    std::function<void(const QString &carpetaPrograma)> configuraImpresion;
    // Runs between the start's longer steps (the program with windows lets
    // the browser's pending work on this thread run there).
    std::function<void()> entrePasos;
};

// The start-up cannot go on and the program must end: thrown by
// VerificaConexion, turned into the exit code by the caller. Whatever the
// operator was to be told has been shown; the reason is in QXERR.LOG.
struct FinPrograma {
    enum Motivo {
        SinConexion = 2,          // the database did not open
        Cancelado = 3,            // the operator cancelled the connection dialog
        DemasiadosIntentos = 4,   // three failed retries
        ErrorInesperado = 5,      // any other run-time error
    };
    Motivo motivo;
    QString descripcion;   // what happened, for the log and the console (never a password)
    int codigo() const { return int(motivo); }
};

// Returns only when the session is connected and the user accepted; throws
// FinPrograma otherwise. Parametros: the launch text (empty: lineaComando);
// UltimoValor with no launch text at all builds one from hb725lt.ini;
// CadenaOracle is filled for an Oracle server when empty. Works on the
// current context (Contexto()).
void VerificaConexion(ServiciosArranque &servicios, bool UltimoValor, const QString &Parametros,
                      QString &CadenaOracle, int OpcionConexion = 3, const QString &lineaComando = {});

// Opens the statistics database and reads the command time-out (45 seconds
// when it has none). Never fails.
void VerificaConexionQx();

// Whether a launch password equal to the database name may stand for the
// user's stored password: always on a database server (the suite's
// convention there); on the embedded engine only when the settings file says
// so ("PermiteClaveGuardada=SI" in its [Conexion] section; off by default),
// since the mark needs no secret at all.
class DLL_BaseDatos;
bool ClaveGuardadaPermitida(DLL_BaseDatos &base);

// The host of a server text: what follows a "/", cut before a ":".
QString ExtraeHostServidor(const QString &Servidor);

// The launch text of this workstation's section of hb725lt.ini.
QString LanzamientoDesdeIni();
