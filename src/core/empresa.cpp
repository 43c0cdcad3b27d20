/*
 * Reads the company's identity, its fiscal periods and the data of a lot through the current
 * context's database connection, handing them back in reference parameters or as text. The
 * identity comes in layers: the business unit's row and settings first, then company-wide settings
 * for what is still empty. The period and lot queries share one opening helper that turns a failed
 * open into a raised error. Nothing is trapped here, so a raised error leaves the routine and
 * reaches the caller.
 */
#include "core/empresa.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "core/formato.h"
#include "core/sesion.h"
#include "platform/fechas.h"

namespace {

QString textoEmpresa(const Recordset &rs, const QString &columna)
{
    return DLL_Utilidades::ValorNoNulo(rs.valor(columna)).toString();
}

// Values for the "?" marks travel in `parametros`, never inside the SQL text. A failed open
// raises, so the code after a call can count on an open recordset; being forward-only, it is read
// once from first row to last.
void abreEmpresa(DLL_BaseDatos &base, const QString &sql, Recordset &rs, const QVariantList &parametros = {})
{
    if (!base.AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, parametros)) LanzaErrorBase(base);
}

QString fechaDia(const QVariant &v)
{
    if (v.isNull()) return {};
    // The column may arrive as a real date or as text. Text that cannot be read as a date is given
    // back unchanged instead of being lost.
    const QDateTime d = v.typeId() == QMetaType::QDateTime ? v.toDateTime() : teska::leeFechaServidor(v.toString());
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
}

} // namespace

void CargaDatosEmpresa(const QString &UNegocio, DatosEmpresa &Datos)
{
    DLL_BaseDatos &base = Contexto().gBase();
    if (!UNegocio.isEmpty()) {
        Recordset rs;
        if (base.ExisteRegistro(QStringLiteral("v_ta_unidadNegocio"), DLL_Utilidades::FormateaCodigo(UNegocio, 4),
                                QStringLiteral("codigo"), rs)) {
            Datos.Nombre = textoEmpresa(rs, QStringLiteral("razon_social"));
            Datos.Cuit = textoEmpresa(rs, QStringLiteral("Cuit"));
            // The row is looked up by the code formatted to 4, but the setting names end in the
            // code as given, only trimmed: " 12" reads INICIO_ACTIVIDADES_UN_12.
            const QString u = UNegocio.trimmed();
            if (!Datos.Cuit.isEmpty()) {
                Datos.InicioActividades = Cfg(QStringLiteral("INICIO_ACTIVIDADES_UN_") + u).trimmed();
                Datos.IngresosBrutos = Cfg(QStringLiteral("INGRESOS_BRUTOS_UN_") + u).trimmed();
                Datos.CondicionIva = Cfg(QStringLiteral("CONDICIONIVA_UN_") + u).trimmed();
                Datos.Domicilio = Cfg(QStringLiteral("DOMICILIO_UN_") + u).trimmed();
            } else {
                // Without a Cuit the name just read is dropped too, so the fallbacks below supply
                // one consistent company identity and not the unit's name beside the company's
                // Cuit. PDV is set after this branch and survives it.
                Datos.Nombre.clear();
                Datos.InicioActividades.clear();
                Datos.IngresosBrutos.clear();
                Datos.CondicionIva.clear();
                Datos.Domicilio.clear();
            }
            Datos.PDV = textoEmpresa(rs, QStringLiteral("PDV")).trimmed();
        }
    }
    // Each field falls back on its own: a unit with a Cuit but no address setting keeps its name
    // and takes the company's address. PDV has no fallback.
    if (Datos.Nombre.isEmpty()) Datos.Nombre = Cfg(QStringLiteral("NOMBRE"));
    if (Datos.Cuit.isEmpty()) Datos.Cuit = Cfg(QStringLiteral("cuit"));
    if (Datos.CondicionIva.isEmpty()) Datos.CondicionIva = Cfg(QStringLiteral("CONDIVAEMPRESA"));
    if (Datos.InicioActividades.isEmpty()) Datos.InicioActividades = Cfg(QStringLiteral("INICIOACTIVIDADES")).trimmed();
    if (Datos.IngresosBrutos.isEmpty()) Datos.IngresosBrutos = Cfg(QStringLiteral("NROINGRESOSBRUTOS")).trimmed();
    if (Datos.Domicilio.isEmpty())
        Datos.Domicilio = Cfg(QStringLiteral("CALLE")) + u' ' + Cfg(QStringLiteral("NUMERO")) + QStringLiteral("  ")
                          + Cfg(QStringLiteral("PISO")) + u' ' + Cfg(QStringLiteral("Departamento"));
}

QString UltimoPeriodoEjercicio()
{
    DLL_BaseDatos &base = Contexto().gBase();
    Recordset rs;
    abreEmpresa(base, QStringLiteral("Select max(periodo) as Periodo from MV_EJERCICIOS  "), rs);
    QString r = QStringLiteral("1");
    // max() over an empty table still returns one row, holding null, so testing for an empty
    // recordset would not be enough.
    if (!rs.vacio() && !rs.valor(QStringLiteral("Periodo")).isNull())
        r = QString::number(qlonglong(ValorNumerico(rs.valor(QStringLiteral("Periodo")).toString())));
    base.CierraRecordset(rs);
    return r;
}

void FechasEjercicio(QString &Desde, QString &Hasta, std::optional<int> Periodo)
{
    ContextoAplicacion &ctx = Contexto();
    DLL_BaseDatos &base = ctx.gBase();
    const int periodo = Periodo.value_or(ctx.sesion.gPeriodo);
    // Cleared before the query, so a raised error or a missing period cannot leave the caller's
    // earlier dates in place.
    Desde.clear();
    Hasta.clear();
    Recordset rs;
    abreEmpresa(base, QStringLiteral("SELECT * FROM MV_EJERCICIOS  with(nolock)  WHERE PERIODO = ?"), rs, {periodo});
    if (rs.vacio()) {
        base.CierraRecordset(rs);
        Cajas().Muestra(QStringLiteral("No se han creado Ejercicios!!!\rPara crear un Ejercicio debe hacerlo desde la "
                                       "configuracion del sistema"),
                        EstiloCaja::Aceptar, ctx.sesion.gNombrePrograma);
        return;
    }
    Desde = fechaDia(rs.valor(QStringLiteral("Fecha DESDE")));
    Hasta = fechaDia(rs.valor(QStringLiteral("Fecha Hasta")));
    base.CierraRecordset(rs);
}

void DatosDespachoLote(const QString &NroLote, QString &ControladoPor, QString &IdOrigen)
{
    DLL_BaseDatos &base = Contexto().gBase();
    Recordset rs;
    abreEmpresa(base, QStringLiteral(" select * from stk_despachos where ltrim(rtrim(NroLote)) = ?"), rs, {NroLote.trimmed()});
    if (!rs.vacio()) {
        // Only the first matching row is used. Descripcion, not IdOrigen itself, decides whether
        // the origin is taken.
        const QString controlado = textoEmpresa(rs, QStringLiteral("ControladoPor")).trimmed();
        if (!controlado.isEmpty()) ControladoPor = controlado;
        if (!textoEmpresa(rs, QStringLiteral("Descripcion")).trimmed().isEmpty())
            IdOrigen = textoEmpresa(rs, QStringLiteral("IdOrigen")).trimmed();
    }
    base.CierraRecordset(rs);
}
