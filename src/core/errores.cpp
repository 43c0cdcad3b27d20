/*
 * Puts messages and run-time errors to the operator and turns the answer into control flow. Cajas
 * picks the context's message box or the real one; MuestraError words the error, shows it and logs
 * it with its answer; EjecutaPasos runs a routine's steps and lets that answer repeat, skip or
 * leave. The answer numbers of Respuesta are the common language of box, log and trap. Database
 * failures enter through LanzaErrorBase, which raises the error type that the trap catches.
 */
#include "core/errores.h"

#include "core/sesion.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>
#include <optional>

// ---- message boxes --------------------------------------------------------

namespace {

// A QMessageBox is a widget and needs a QApplication; a plain QCoreApplication or QGuiApplication
// fails the cast and counts as having no screen.
bool hayPantalla()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return false;
    const QString p = QGuiApplication::platformName();
    return p != u"offscreen" && p != u"minimal";
}

struct Boton {
    QMessageBox::StandardButton boton;
    int respuesta;
};

// The low three bits of the style choose the buttons: 18 & 7 is 2, Abort/Retry/Ignore. Values
// without a case give OK alone, so the list is never empty, and its order is what the
// default-button index counts.
QList<Boton> botonesDe(int estilo)
{
    switch (estilo & 7) {
    case EstiloCaja::AceptarCancelar:
        return {{QMessageBox::Ok, Respuesta::Aceptar}, {QMessageBox::Cancel, Respuesta::Cancelar}};
    case EstiloCaja::AbortarReintentarIgnorar:
        return {{QMessageBox::Abort, Respuesta::Abortar}, {QMessageBox::Retry, Respuesta::Reintentar},
                {QMessageBox::Ignore, Respuesta::Ignorar}};
    case EstiloCaja::SiNoCancelar:
        return {{QMessageBox::Yes, Respuesta::Si}, {QMessageBox::No, Respuesta::No},
                {QMessageBox::Cancel, Respuesta::Cancelar}};
    case EstiloCaja::SiNo:
        return {{QMessageBox::Yes, Respuesta::Si}, {QMessageBox::No, Respuesta::No}};
    case EstiloCaja::ReintentarCancelar:
        return {{QMessageBox::Retry, Respuesta::Reintentar}, {QMessageBox::Cancel, Respuesta::Cancelar}};
    default:
        return {{QMessageBox::Ok, Respuesta::Aceptar}};
    }
}

// Bits 16, 32 and 64 hold the icon: 18 & 0x70 is 16, Critical. The mask leaves out the buttons and
// the 256 / 512 default-button flags.
QMessageBox::Icon iconoDe(int estilo)
{
    switch (estilo & 0x70) {
    case EstiloCaja::Critico: return QMessageBox::Critical;
    case EstiloCaja::Pregunta: return QMessageBox::Question;
    case EstiloCaja::Exclamacion: return QMessageBox::Warning;
    case EstiloCaja::Informacion: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

} // namespace

int CajaMensajesQt::Muestra(const QString &mensaje, int estilo, const QString &titulo)
{
    // The list must stay alive while `porDefecto` is used, since that is a reference into it. With
    // style 260 (256 + SiNo) the index is 1, the "No" button; 512 on a two-button box would give 2
    // and is held to the last button, 1.
    const QList<Boton> botones = botonesDe(estilo);
    // 256 and 512 make the second or the third button the default one.
    const Boton &porDefecto = botones.at(qMin<qsizetype>((estilo / 256) & 3, botones.size() - 1));
    if (!hayPantalla()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(titulo), qPrintable(mensaje));
        return porDefecto.respuesta;
    }
    QMessageBox caja(iconoDe(estilo), titulo, mensaje);
    QMessageBox::StandardButtons todos;
    for (const Boton &b : botones) todos |= b.boton;
    caja.setStandardButtons(todos);
    caja.setDefaultButton(porDefecto.boton);
    const int elegido = caja.exec();
    for (const Boton &b : botones)
        if (b.boton == elegido) return b.respuesta;
    // Closed with Escape or the window's close box: the box's cancel answer.
    for (const Boton &b : botones)
        if (b.respuesta == Respuesta::Cancelar || b.respuesta == Respuesta::Abortar) return b.respuesta;
    // Reached when the box has neither Cancel nor Abort: OK alone counts as accepted, and a Yes/No
    // box answers Cancelar although it shows no such button.
    return botones.size() == 1 ? botones.first().respuesta : Respuesta::Cancelar;
}

int CajaMensajesGuionada::Muestra(const QString &mensaje, int estilo, const QString &titulo)
{
    // The call is recorded even when the script has run out. Each answer is removed as it is
    // given, so `respuestas` holds what is still to be used.
    llamadas.append({mensaje, estilo, titulo});
    return respuestas.isEmpty() ? porDefecto : respuestas.takeFirst();
}

CajaMensajes &Cajas()
{
    // The context is asked on each call, so a box installed later takes effect from the next
    // message. The static one is built on first need and lives until the program ends.
    ContextoAplicacion &ctx = Contexto();
    if (ctx.cajaMensajes) return *ctx.cajaMensajes;
    static CajaMensajesQt real;
    return real;
}

// ---- the error reporter ---------------------------------------------------

QString MensajeError(const ErrorEjecucion &CodErr)
{
    return QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(CodErr.Numero) + QStringLiteral(") ")
           + CodErr.Descripcion.trimmed();
}

QString TituloError(const ErrorEjecucion &CodErr, const QString &Rutina)
{
    QString t = CodErr.Origen;
    if (!Rutina.isEmpty()) t += QStringLiteral(" - ") + Rutina;
    return t + QStringLiteral(" Aviso al operador!!! - 2 ");
}

QString PalabraRespuesta(int respuesta)
{
    // Aceptar has no word, so an error box answered with OK leaves the end of its log line empty.
    switch (respuesta) {
    case Respuesta::Reintentar: return QStringLiteral("Reintentar");
    case Respuesta::Ignorar: return QStringLiteral("Ignorar");
    case Respuesta::Abortar: return QStringLiteral("Abortar");
    case Respuesta::Cancelar: return QStringLiteral("Cancelar");
    case Respuesta::Si: return QStringLiteral("Si");
    case Respuesta::No: return QStringLiteral("No");
    default: return {};
    }
}

QString TextoEnUnaLinea(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        switch (texto.at(i).unicode()) {
        case u'\r':
            // Skipping the LF makes CR LF one blank: "a\r\nb" becomes "a b", while LF followed by
            // CR gives two.
            if (i + 1 < texto.size() && texto.at(i + 1) == u'\n') ++i;
            r += u' ';
            break;
        case u'\n': case u'\v': case u'\f': case 0x85: case 0x2028: case 0x2029:
            r += u' ';
            break;
        default:
            r += texto.at(i);
        }
    }
    return r;
}

QString LineaLogErrores(const QDateTime &momento, const QString &Rutina, const QString &mensaje, int respuesta)
{
    QString rutina;
    // Line breaks become blanks before trimming, so a break at either end disappears altogether. A
    // blank routine also loses its "- ".
    if (!Rutina.trimmed().isEmpty()) rutina = QStringLiteral("- ") + TextoEnUnaLinea(Rutina).trimmed();
    return momento.toString(QStringLiteral("MM-dd-yyyy")) + u' ' + momento.toString(QStringLiteral("HH:mm:ss"))
           + QStringLiteral(" Rutina: ") + rutina + QStringLiteral(" Mensaje ") + TextoEnUnaLinea(mensaje).trimmed()
           + QStringLiteral(" Respondio : ") + PalabraRespuesta(respuesta) + QStringLiteral("\r\n");
}

QString RutaLogErrores()
{
    return DLL_Utilidades::CarpetaConBarra(DLL_Sistema::CarpetaTemporal()) + QStringLiteral("QXERR.LOG");
}

int MuestraError(const ErrorEjecucion &CodErr, int Botones, const QString &Rutina)
{
    if (CodErr.Numero == 0) return 0;
    const QString mensaje = MensajeError(CodErr);
    // The box comes before the log because the logged line includes the operator's answer.
    const int respuesta = Cajas().Muestra(mensaje, Botones, TituloError(CodErr, Rutina));
    AnotaErrorEnLog(CodErr, Rutina, respuesta);
    return respuesta;
}

void AnotaErrorEnLog(const ErrorEjecucion &CodErr, const QString &Rutina, int Respuesta)
{
    // Tested again here because this function is also called directly, not only through
    // MuestraError.
    if (CodErr.Numero == 0) return;
    try {
        QFile log(RutaLogErrores());
        if (log.open(QIODevice::WriteOnly | QIODevice::Append))
            log.write(LineaLogErrores(QDateTime::currentDateTime(), Rutina, MensajeError(CodErr), Respuesta).toUtf8());
    } catch (...) {
        // The log never stops the program.
    }
}

int MuestraError(const ErrorEjecucion &CodErr, const QString &Rutina)
{
    return MuestraError(CodErr, EstiloCaja::ErrorEstandar, Rutina);
}

// ---- the error trap -------------------------------------------------------

bool EjecutaPasos(const ReportaError &reporta, const std::vector<Paso> &pasos, AlReintentar alReintentar)
{
    // The loop header does not advance `i`: only a step that succeeded or was ignored moves it on,
    // so Retry meets the same step again. The step then restarts from its beginning, so whatever
    // it did before failing must bear being done twice.
    for (std::size_t i = 0; i < pasos.size();) {
        std::optional<ErrorEjecucion> error;
        try {
            pasos[i]();
        } catch (const SalidaRutina &) {
            // SalidaRutina does not derive from std::exception, so it needs its own handler; the
            // remaining steps are skipped and the routine counts as finished normally.
            return true;
        } catch (const ErrorEjecucion &e) {
            error = e;
        } catch (const std::exception &e) {
            error = ErrorEjecucion(NumeroError::LlamadaInvalida, QString::fromLocal8Bit(e.what()));
        }
        if (!error) {
            ++i;
            continue;
        }
        // The error was copied out of its handler, so the report runs outside the try block and
        // anything the reporter throws goes to the caller. Without a reporter the answer is Abort.
        const int respuesta = reporta ? reporta(*error) : Respuesta::Abortar;
        // With AlReintentar::Sale a Retry passes both tests and ends in the return of false below.
        if (respuesta == Respuesta::Reintentar && alReintentar == AlReintentar::Repite) continue;
        if (respuesta == Respuesta::Ignorar) {
            ++i;
            continue;
        }
        return false;
    }
    return true;
}

bool EjecutaPasos(const QString &rutina, const std::vector<Paso> &pasos, AlReintentar alReintentar)
{
    return EjecutaPasos([&rutina](const ErrorEjecucion &e) { return MuestraError(e, rutina); }, pasos, alReintentar);
}

bool EjecutaIgnorandoErrores(const std::vector<Paso> &pasos)
{
    bool limpio = true;
    // Answering Ignore to each error carries the run to the last step, so EjecutaPasos returns
    // true with or without failures and only `limpio` tells them apart. A step that throws
    // SalidaRutina still ends the run early.
    EjecutaPasos([&limpio](const ErrorEjecucion &) {
        limpio = false;
        return Respuesta::Ignorar;
    }, pasos);
    return limpio;
}

void LanzaErrorBase(DLL_BaseDatos &base)
{
    const Errores &errores = base.Errors();
    QString descripcion = errores.Count() > 0 ? errores.Item(0).Description : QString();
    // A blank description is replaced so that the operator's message is not left without a cause.
    if (descripcion.trimmed().isEmpty()) descripcion = QStringLiteral("Error de la base de datos");
    throw ErrorEjecucion(NumeroError::ErrorBaseDatos, descripcion, QStringLiteral("DLL_BaseDatos"));
}
