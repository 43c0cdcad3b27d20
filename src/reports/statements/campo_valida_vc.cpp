/*
 * Checks one field of the statements form and fills in the fields that depend on it. CampoValida
 * chooses a list of steps by the field's data name and EjecutaPasos runs them in order; the steps
 * share the trimmed value and, for the to-date, the from-date read just before. A failed check
 * comes back in the form's Cancelado, and a valid period also becomes the session's gPeriodo.
 */
#include "reports/statements/campo_valida_vc.h"

#include "core/consultas.h"
#include "core/empresa.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/fechas.h"
#include "platform/utilidades.h"
#include "vouchers/numbering/ejercicio.h"

#include <optional>

namespace {

std::optional<QDate> Fecha(const QString &texto)
{
    const QDateTime d = teska::leeFechaServidor(texto.trimmed(), 103);
    if (!d.isValid()) return std::nullopt;
    return d.date();
}

bool IgualCampoValidaVc(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

void CampoValida(int index, FormularioVC &f, const std::function<void()> &repinta)
{
    f.Cancelado = false;
    if (index < 0 || index >= CampoVC::Cantidad) return;
    ContextoAplicacion &ctx = Contexto();
    QString valor = f.campo(index).trimmed();
    const QString campo = QString::fromLatin1(DefinicionCampo(index).dataField);

    // falla does not come back to the step that called it: SaleDeRutina ends the list. The code
    // after a call can therefore rely on the check having passed, as the use of *hasta further
    // down does.
    const auto falla = [&](const QString &mensaje) {
        Cajas().Muestra(mensaje, EstiloCaja::Informacion + EstiloCaja::Aceptar, MensajeCampoVC::Titulo);
        f.Cancelado = true;
        SaleDeRutina();
    };
    // Error 5 goes on without a message; any other error is shown, and only
    // Retry runs the step again.
    const ReportaError reporta = [](const ErrorEjecucion &e) {
        if (e.Numero == NumeroError::LlamadaInvalida) return Respuesta::Ignorar;
        return MuestraError(e, QStringLiteral("CampoValida")) == Respuesta::Reintentar ? Respuesta::Reintentar
                                                                                         : Respuesta::Ignorar;
    };
    std::vector<Paso> pasos;
    std::optional<QDate> desde;   // the from-date of the to-date's check

    if (IgualCampoValidaVc(campo, QStringLiteral("PERIODO"))) {
        pasos.push_back([&] {
            if (valor.isEmpty()) falla(MensajeCampoVC::PeriodoVacio);
            // With EsPara the period only has to be filled in; the steps that look it up, bring
            // its dates and set gPeriodo are left out.
            if (f.EsPara) SaleDeRutina();
        });
        pasos.push_back([&] {
            const QVariant p = ctx.gBase().ObtieneValorCampo(QStringLiteral("MV_EJERCICIOS"), valor,
                                                             QStringLiteral("PERIODO"), QStringLiteral("PERIODO"), 3);
            if (p.toString().trimmed().isEmpty()) {
                f.lblDescPeriodo.clear();
                falla(MensajeCampoVC::PeriodoInexistente);
            }
        });
        pasos.push_back([&] {
            if (f.EnEjecucion) return;
            f.lblDescPeriodo = ctx.gBase()
                                   .ObtieneValorCampo(QStringLiteral("MV_EJERCICIOS"), valor,
                                                      QStringLiteral("DESCRIPCION"), QStringLiteral("PERIODO"), 3)
                                   .toString();
        });
        // While EnEjecucion is set the dates stay as they are in the form. Without this test,
        // checking the period at the start of a run would replace a narrower range with the whole
        // period.
        pasos.push_back([&] {
            if (f.EnEjecucion) return;
            QString desde, hasta;
            FechasEjercicio(desde, hasta, valor.toInt());
            f.campo(CampoVC::FechaDesde) = desde;
            f.campo(CampoVC::FechaHasta) = hasta;
        });
        pasos.push_back([&] { ctx.sesion.gPeriodo = valor.toInt(); });
    } else if (IgualCampoValidaVc(campo, QStringLiteral("CUENTA_DESDE"))) {
        pasos.push_back([&] {
            if (valor.isEmpty()) return;
            Recordset rs;
            bool porOpcional = false;
            if (!ExisteCuenta(valor, rs, true, porOpcional)) return;
            f.campo(index) = valor;
            // One typed account becomes a range of one account, but a to-account that is already
            // there is kept.
            if (f.campo(CampoVC::CuentaHasta).trimmed().isEmpty()) f.campo(CampoVC::CuentaHasta) = valor;
        });
    } else if (IgualCampoValidaVc(campo, QStringLiteral("CUENTA_HASTA"))) {
        pasos.push_back([&] {
            if (valor.isEmpty()) return;
            Recordset rs;
            bool porOpcional = false;
            if (ExisteCuenta(valor, rs, true, porOpcional)) f.campo(index) = valor;
        });
        // Must follow the completion step, because it compares valor as that step left it. Both
        // codes are brought to the same 15-character layout first, so that codes of different
        // length compare in order.
        pasos.push_back([&] {
            if (valor.isEmpty()) return;
            const QString desde = DLL_Utilidades::AlineaIzquierda(f.campo(CampoVC::CuentaDesde), 15);
            const QString hasta = DLL_Utilidades::AlineaIzquierda(valor, 15);
            if (desde.compare(hasta, Qt::CaseInsensitive) > 0) falla(MensajeCampoVC::CuentasInvertidas);
        });
    } else if (IgualCampoValidaVc(campo, QStringLiteral("FECHA_DESDE"))) {
        pasos.push_back([&] {
            if (!valor.isEmpty() && !Fecha(valor)) falla(MensajeCampoVC::FechaIncorrecta);
        });
    } else if (IgualCampoValidaVc(campo, QStringLiteral("FECHA_HASTA"))) {
        pasos.push_back([&] {
            if (valor.isEmpty()) SaleDeRutina();
        });
        pasos.push_back([&] {
            const QString d = f.campo(CampoVC::FechaDesde).trimmed();
            if (d.isEmpty()) return;
            desde = Fecha(d);
            // A from-date that cannot be read goes to the operator as an error. If it is not
            // retried, desde stays empty and the next step leaves after checking the to-date
            // alone.
            if (!desde) throw ErrorEjecucion(NumeroError::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
        });
        pasos.push_back([&] {
            const std::optional<QDate> hasta = Fecha(valor);
            if (!hasta) falla(MensajeCampoVC::FechaIncorrecta);
            if (!desde) SaleDeRutina();
            if (*desde > *hasta) falla(MensajeCampoVC::FechasInvertidas);
            const long p1 = Fecha_Ejercicio(ctx.gBase(), QDateTime(*desde, QTime(0, 0)));
            const long p2 = Fecha_Ejercicio(ctx.gBase(), QDateTime(*hasta, QTime(0, 0)));
            // A range over two periods is not refused: the label just changes, for instance to
            // "Ejercicio 4 al 5". A -1 for either date leaves the label as it was.
            if (p1 != p2 && p1 != -1 && p2 != -1) {
                f.lblDescPeriodo = QStringLiteral("Ejercicio %1 al %2").arg(p1).arg(p2);
                if (repinta) repinta();
            }
        });
    }
    EjecutaPasos(reporta, pasos);
}
