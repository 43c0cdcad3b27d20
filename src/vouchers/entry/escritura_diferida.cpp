/*
 * Runs a piece of work in a write transaction and holds back its message boxes until that
 * transaction is closed. DifiereCajas swaps the context's box handler for one that records each
 * request and answers it at once; EjecutaEnEscritura takes the records, commits or rolls back, and
 * shows them through the restored handler. An answer of Retry to an error leads back to the top of
 * its loop, so the work may run several times.
 */
#include "vouchers/entry/escritura_diferida.h"

#include "core/sesion.h"
#include "platform/basedatos.h"
#include "vouchers/numbering/trampa.h"

#include <QSqlError>

#include <optional>

namespace {

// The low three bits of a style hold its set of buttons; icon and default button lie above them
// and are masked out. A box counts as an error box when its buttons offer a retry.
bool esCajaDeError(int estilo)
{
    const int botones = estilo & 7;
    return botones == EstiloCaja::AbortarReintentarIgnorar || botones == EstiloCaja::ReintentarCancelar;
}

// Retry and Cancel, Cancel the default, with the box's own icon (the
// critical one when it has none).
int estiloReintentar(int estilo)
{
    const int icono = (estilo & 0x70) ? (estilo & 0x70) : EstiloCaja::Critico;
    return EstiloCaja::ReintentarCancelar + icono + 256;
}

// The error of the connection (or of the database handle) as the operator
// reads it.
QString errorDeLaBase(DLL_BaseDatos &base)
{
    // The connection's own error list comes first; the driver's last error is used only when that
    // list is empty, with the database's text preferred to the general one.
    if (base.Errors().Count() > 0) return base.Errors().Item(0).Description;
    const QSqlError e = base.conexion().db().lastError();
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

// Waits for the operator, so it is called only with no transaction open and after the normal boxes
// are back. The answer is logged with the error.
bool preguntaReintentar(const QString &mensaje, const QString &rutina)
{
    const ErrorEjecucion e(NumeroError::ErrorBaseDatos, mensaje, QStringLiteral("DLL_BaseDatos"));
    const int r = Cajas().Muestra(MensajeError(e), estiloReintentar(EstiloCaja::Critico), TituloError(e, rutina));
    AnotaErrorEnLog(e, rutina, r);
    return r == Respuesta::Reintentar;
}

} // namespace

int CajasEnEscritura::RespuestaDeAbandono(int estilo)
{
    // A style outside these cases is answered as OK, the same as a box with a single button.
    switch (estilo & 7) {
    case EstiloCaja::AbortarReintentarIgnorar: return Respuesta::Abortar;
    case EstiloCaja::AceptarCancelar:
    case EstiloCaja::SiNoCancelar:
    case EstiloCaja::ReintentarCancelar: return Respuesta::Cancelar;
    case EstiloCaja::SiNo: return Respuesta::No;
    default: return Respuesta::Aceptar;
    }
}

int CajasEnEscritura::Muestra(const QString &mensaje, int estilo, const QString &titulo)
{
    pedidas.append({mensaje, estilo, titulo});
    return RespuestaDeAbandono(estilo);
}

// The previous handler is remembered and put back on destruction, also when an exception passes
// through. Nested objects must end in reverse order, which local variables do by themselves.
DifiereCajas::DifiereCajas() : anterior_(Contexto().cajaMensajes) { Contexto().cajaMensajes = &cajas_; }

DifiereCajas::~DifiereCajas() { Contexto().cajaMensajes = anterior_; }

bool MuestraCajasDiferidas(const QList<CajasEnEscritura::Pedida> &pedidas)
{
    for (const CajasEnEscritura::Pedida &p : pedidas) {
        // The first error box decides the result, and boxes kept after it are not shown. With a
        // notice, an error and another notice, the operator sees the first two.
        if (esCajaDeError(p.estilo)) return Cajas().Muestra(p.mensaje, estiloReintentar(p.estilo), p.titulo)
                                            == Respuesta::Reintentar;
        // A question asked inside the transaction was answered "no": what
        // remains is the notice.
        Cajas().Muestra(p.mensaje, EstiloCaja::Aceptar + (p.estilo & 0x70), p.titulo);
    }
    return false;
}

bool EjecutaEnEscritura(DLL_BaseDatos &base, const QString &rutina, const std::function<bool()> &cuerpo)
{
    for (;;) {
        if (!base.BeginTransEscritura()) {
            if (preguntaReintentar(errorDeLaBase(base), rutina)) continue;
            return false;
        }
        bool ok = false;
        std::optional<ErrorEjecucion> error;
        // Declared outside the inner block because the kept boxes are needed after `diferidas`,
        // which owns them, is gone.
        QList<CajasEnEscritura::Pedida> pedidas;
        {
            DifiereCajas diferidas;
            try {
                ok = cuerpo();
            } catch (const ErrorEjecucion &e) {
                error = e;
            } catch (const std::exception &e) {
                // Other standard exceptions are turned into an ErrorEjecucion, so they take the
                // same path of rollback and message.
                error = ErrorEjecucion(NumeroError::LlamadaInvalida, QString::fromLocal8Bit(e.what()));
            } catch (const numeracion::Abandono &) {
                ok = false;   // left from an error trap: its box is kept
            } catch (const SalidaRutina &) {
                ok = false;
            } catch (...) {
                // An exception of unknown type is passed on to the caller, but the transaction is
                // closed first so it does not stay open behind it.
                base.conexion().RollbackTrans();
                throw;
            }
            pedidas = diferidas.cajas().pedidas;
        }
        // A kept box prevents the commit even if the work returned true, because its step went on
        // with an abandon answer the operator never gave.
        if (ok && !error && pedidas.isEmpty()) {
            if (base.conexion().CommitTrans()) return true;
            // The message is taken before the rollback, which could replace the connection's last
            // error.
            const QString mensaje = errorDeLaBase(base);
            base.conexion().RollbackTrans();
            if (preguntaReintentar(mensaje, rutina)) continue;
            return false;
        }
        base.conexion().RollbackTrans();
        bool conCajaDeError = false;
        // Records whether an error box was kept, so that an exception following its own box is not
        // told twice.
        for (const CajasEnEscritura::Pedida &p : pedidas) conCajaDeError = conCajaDeError || esCajaDeError(p.estilo);
        bool reintenta = MuestraCajasDiferidas(pedidas);
        // An error no box told yet is told now.
        if (error && !conCajaDeError)
            reintenta = MuestraError(*error, estiloReintentar(EstiloCaja::Critico), rutina) == Respuesta::Reintentar;
        if (reintenta) continue;
        // Work that returned false with no box and no error ends here silently, so the caller has
        // only the result to go by.
        return false;
    }
}
