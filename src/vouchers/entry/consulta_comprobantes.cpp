/*
 * Reads a list of vouchers from the database and hands it to the caller row by row. The settings
 * are gathered separately, for building the statement; the run then opens it and passes each
 * record to ArmaFilaConsulta with a column reader and the lookups on the same database. Errors on
 * opening and errors on a row both go to MuestraError, but Retry repeats the whole statement in
 * the first case and only the current row in the second.
 */
#include "vouchers/entry/consulta_comprobantes.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "platform/basedatos.h"

AjustesConsulta LeeAjustesConsulta()
{
    // Only "SI" turns a setting on, in either case and with spaces around it ignored; an empty
    // value leaves it off.
    const auto si = [](const char *clave) {
        return Cfg(QLatin1String(clave)).trimmed().compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
    };
    AjustesConsulta a;
    a.usaRemitoContado = si("UsaRemitoContado");
    a.entregaParcialRemito = si("EntregaParcialRemito");
    a.facturaNPPreparadas = si("FacturaNPPreparadas");
    // The test is reversed here: only "NO" turns it off, so an empty value leaves it on.
    a.npSinAprobar = Cfg(QStringLiteral("NPSinAprobar")).compare(QStringLiteral("NO"), Qt::CaseInsensitive) != 0;
    a.vigenciaPresupuestos = DiasVigencia(Cfg(QStringLiteral("VigenciaPresupuestos")));
    // The server is asked for its date only when budgets have a validity in days; otherwise
    // fechaServidor keeps its initial value.
    if (a.vigenciaPresupuestos > 0) a.fechaServidor = FechaServidor().date();
    return a;
}

BusquedasFila BusquedasConsulta(DLL_BaseDatos &base)
{
    // Both lookups hold `base` by reference, so they must not be used after it is gone.
    BusquedasFila b;
    b.nombreProveedor = [&base](const QString &cuenta) {
        return base.ObtieneValorCampo(QStringLiteral("VT_PROVEEDORES"), cuenta, QStringLiteral("RAZON_SOCIAL"),
                                      QStringLiteral("Codigo"))
            .toString();
    };
    b.informeRecepcion = [&base](const QString &id) {
        Recordset rs;
        if (!base.AbreRecordset(QStringLiteral("SELECT idcomprobante FROM v_mv_stock WHERE TC = 'IR' AND"
                                               " TC_ORIGEN = 'OC' AND IDCOMPROBANTE_ORIGEN = ?"),
                                rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {id}))
            LanzaErrorBase(base);
        return rs.vacio() ? QString() : rs.valor(0).toString();
    };
    return b;
}

int EjecutaConsultaComprobantes(DLL_BaseDatos &base, const TipoConsulta &tipo, const SentenciaSQL &sentencia,
                                const std::function<void(const FilaConsulta &)> &alAgregar,
                                const std::function<bool()> &trasFila)
{
    Recordset rs;
    for (;;) {
        // Errors left by earlier work are dropped, so that Item(0) below belongs to this attempt.
        base.Errors().Clear();
        if (base.AbreRecordset(sentencia.texto, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura,
                               sentencia.parametros))
            break;
        const QString texto = base.Errors().Count() > 0 ? base.Errors().Item(0).Description
                                                       : QStringLiteral("No se pudo leer la lista de comprobantes");
        const int nativo = base.Errors().Count() > 0 ? base.Errors().Item(0).NativeError : 0;
        base.Errors().Clear();
        if (MuestraError(ErrorEjecucion(nativo ? nativo : NumeroError::ErrorBaseDatos, texto),
                         QStringLiteral("ConsultarCptes"))
            != Respuesta::Reintentar)
            return -1;
    }
    const BusquedasFila busquedas = BusquedasConsulta(base);
    // An absent column gives nullopt, which keeps it apart from a column that is there but holds
    // null.
    const LectorColumna leer = [&rs](const QString &c) -> std::optional<QVariant> {
        const int i = rs.indiceCampo(c);
        if (i < 0) return std::nullopt;
        return rs.valor(i);
    };
    int n = 0;
    while (!rs.Eof()) {
        std::optional<FilaConsulta> fila;
        try {
            fila = ArmaFilaConsulta(tipo, leer, busquedas);
        } catch (const ErrorEjecucion &e) {
            const int r = MuestraError(e, QStringLiteral("ConsultarCptes"));
            // Going round without MoveNext builds the same record again.
            if (r == Respuesta::Reintentar) continue;
            // Ignore falls through with `fila` empty: the record is not counted, yet trasFila
            // still runs. Other answers end the list, and the rows already given stay counted.
            if (r != Respuesta::Ignorar) break;
        }
        if (fila) {
            alAgregar(*fila);
            ++n;
        }
        rs.MoveNext();
        if (trasFila && !trasFila()) break;
    }
    rs.Close();
    return n;
}
