#pragma once
// The error reporter and the error trap every routine uses.
//
// A routine that can fail runs its body as a list of steps. A step that
// raises a run-time error (ErrorEjecucion) is put to the operator, and the
// answer decides what follows: 4 (Retry) runs the same step again, 5
// (Ignore) goes on with the next step, any other answer leaves the routine.
// MuestraError shows the standard Abort/Retry/Ignore box and appends a line
// to QXERR.LOG in the temporary folder.

#include "platform/error_ejecucion.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

// Message-box styles (buttons + icon) and answers, as the platform numbers them.
namespace EstiloCaja {
inline constexpr int Aceptar = 0;
inline constexpr int AceptarCancelar = 1;
inline constexpr int AbortarReintentarIgnorar = 2;
inline constexpr int SiNoCancelar = 3;
inline constexpr int SiNo = 4;
inline constexpr int ReintentarCancelar = 5;
inline constexpr int Critico = 16;
inline constexpr int Pregunta = 32;
inline constexpr int Exclamacion = 48;
inline constexpr int Informacion = 64;
inline constexpr int ErrorEstandar = Critico + AbortarReintentarIgnorar;   // 18
}
namespace Respuesta {
inline constexpr int Aceptar = 1;
inline constexpr int Cancelar = 2;
inline constexpr int Abortar = 3;
inline constexpr int Reintentar = 4;
inline constexpr int Ignorar = 5;
inline constexpr int Si = 6;
inline constexpr int No = 7;
}

// Puts a message to the operator and gives back the answer.
class CajaMensajes {
public:
    virtual ~CajaMensajes() = default;
    virtual int Muestra(const QString &mensaje, int estilo, const QString &titulo) = 0;
};

// The real, modal message box; the style's 256 / 512 make the second /
// third button the default one. Where no window can be shown (offscreen or
// minimal platform, no application object) it writes the message to the
// standard error and answers with the default button (Abort for the error
// box), so that an unattended run never waits and never takes the riskier
// answer of a question that defaults to "No".
class CajaMensajesQt : public CajaMensajes {
public:
    int Muestra(const QString &mensaje, int estilo, const QString &titulo) override;
};

// Answers from a script, in order, and keeps what was shown. When the
// script runs out it answers `porDefecto`.
class CajaMensajesGuionada : public CajaMensajes {
public:
    struct Llamada {
        QString mensaje;
        int estilo;
        QString titulo;
    };
    explicit CajaMensajesGuionada(QList<int> respuestas = {}, int porDefecto = Respuesta::Abortar)
        : respuestas(std::move(respuestas)), porDefecto(porDefecto) {}
    int Muestra(const QString &mensaje, int estilo, const QString &titulo) override;

    QList<int> respuestas;
    int porDefecto;
    QList<Llamada> llamadas;
};

// The message boxes of the current context (Contexto()).
CajaMensajes &Cajas();

// Shows "Ha ocurrido el Siguiente Error (n) description" titled with the
// error's source, " - " and the routine, and " Aviso al operador!!! - 2 ";
// appends the line of LineaLogErrores to QXERR.LOG; returns the answer.
// Error number 0 shows nothing, writes nothing and returns 0. A log that
// cannot be opened or written is passed over.
int MuestraError(const ErrorEjecucion &CodErr, int Botones, const QString &Rutina = {});
int MuestraError(const ErrorEjecucion &CodErr, const QString &Rutina = {});
// Appends MuestraError's line to QXERR.LOG without showing anything, as
// answered with Respuesta (for the routines that go past their failures
// without a message). Error number 0 writes nothing.
void AnotaErrorEnLog(const ErrorEjecucion &CodErr, const QString &Rutina, int Respuesta);

// The box's texts.
QString MensajeError(const ErrorEjecucion &CodErr);
QString TituloError(const ErrorEjecucion &CodErr, const QString &Rutina);
// The word the log writes for an answer: "Reintentar", "Ignorar", "Abortar",
// "Cancelar", "Si", "No", or empty.
QString PalabraRespuesta(int respuesta);
// One line of QXERR.LOG, ended by CR LF:
// "mm-dd-yyyy hh:mm:ss Rutina: - <routine> Mensaje <message> Respondio : <word>",
// the routine and the message each in one line (TextoEnUnaLinea).
QString LineaLogErrores(const QDateTime &momento, const QString &Rutina, const QString &mensaje, int respuesta);
// QXERR.LOG in the user's own temporary folder.
QString RutaLogErrores();
// A value as a log line holds it: every line break (CR, LF, vertical tab,
// form feed, next line, line and paragraph separators; CR LF counts as one)
// becomes a blank, so that no logged value can start a line of its own.
QString TextoEnUnaLinea(const QString &texto);

// ---- the error trap -------------------------------------------------------

using Paso = std::function<void()>;
// Puts a trapped error to the operator and gives back the answer.
using ReportaError = std::function<int(const ErrorEjecucion &)>;

// What a Retry answer does: run the failing step again (the rule), or leave
// like any answer but Ignore (the settings readers).
enum class AlReintentar { Repite, Sale };

// Thrown by a step to leave the routine normally (an early return from the
// middle of a trapped body).
struct SalidaRutina {};
[[noreturn]] inline void SaleDeRutina() { throw SalidaRutina{}; }

// Runs the steps in order. A step raising ErrorEjecucion (any other
// std::exception counts as error 5 with its text) is put to `reporta`:
// Retry runs it again (or leaves, with AlReintentar::Sale), Ignore goes on
// with the next step, any other answer leaves. Returns false when an answer
// made the routine leave, true otherwise (SalidaRutina included).
bool EjecutaPasos(const ReportaError &reporta, const std::vector<Paso> &pasos,
                  AlReintentar alReintentar = AlReintentar::Repite);
// The same, reporting through MuestraError under the routine's name.
bool EjecutaPasos(const QString &rutina, const std::vector<Paso> &pasos,
                  AlReintentar alReintentar = AlReintentar::Repite);
// Runs every step; errors are passed over silently. Returns true when no
// step failed.
bool EjecutaIgnorandoErrores(const std::vector<Paso> &pasos);

// Raises the first error of the connection's error list as a run-time error
// of the data component (what a failed open or statement raises).
class DLL_BaseDatos;
[[noreturn]] void LanzaErrorBase(DLL_BaseDatos &base);
