/*
 * Reads a stored event and a maintenance record from the session's database and turns their
 * columns into the texts the form shows. Both readers fetch one row, pass its values through small
 * helpers that level nulls, dates and times, and give nullopt when no row is found.
 */
#include "events/carga_novedad.h"

#include "core/errores.h"
#include "core/sesion.h"
#include "events/reglas_novedad.h"
#include "pages/escritor_pagina.h"
#include "platform/basedatos.h"
#include "platform/fechas.h"
#include "platform/utilidades.h"

namespace {

QString texto(const Recordset &rs, const char *columna)
{
    return DLL_Utilidades::ValorNoNulo(rs.valor(QLatin1StringView(columna))).toString();
}

// The column may arrive as a date-time or as text; text goes through leeFechaServidor, so callers
// must test isValid() on the result.
QDateTime momento(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    return teska::leeFechaServidor(v.toString());
}

// A time caption as "hh:mm:ss"; a text that is not a time stays as it is.
QString comoHora(const QString &t)
{
    const QString limpio = t.trimmed();
    if (limpio.isEmpty() || !HoraDeTexto(limpio)) return t;
    return HoraDeTexto(limpio)->toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

std::optional<NovedadGuardada> LeeNovedad(const QString &id)
{
    bool ok = false;
    const qlonglong clave = id.trimmed().toLongLong(&ok);
    // An ID such as "12a" or a blank one ends here, before any query runs.
    if (!ok) return std::nullopt;
    DLL_BaseDatos &base = Contexto().gBase();
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("SELECT * FROM MV_AGENDANOVEDADES WHERE ID = ?"), rs, Cursor::SoloAdelante,
                            Bloqueo::SoloLectura, {clave}))
        LanzaErrorBase(base);
    if (rs.vacio()) return std::nullopt;
    NovedadGuardada n;
    const QDateTime cuando = momento(rs.valor(QStringLiteral("FechaHora")));
    // An unreadable date leaves both fecha and hora empty instead of failing the load.
    n.fecha = cuando.isValid() ? cuando.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    n.hora = cuando.isValid() ? cuando.toString(QStringLiteral("HH:mm:ss")) : QString();
    n.cuenta = texto(rs, "Cuenta");
    n.idTarea = texto(rs, "IdTarea").trimmed();
    n.numero = texto(rs, "Numero").trimmed();
    n.codigoEstado = texto(rs, "CODIGOESTADO").trimmed();
    n.detalle = texto(rs, "Detalle");
    n.inicio = comoHora(texto(rs, "Inicio"));
    n.fin = comoHora(texto(rs, "fin"));
    n.tiempo = comoHora(texto(rs, "Tiempo"));
    n.codigoMant = texto(rs, "CodigoMant").trimmed();
    n.para = texto(rs, "Para");
    n.prioridad = rs.valor(QStringLiteral("Prioridad"));
    rs.Close();
    return n;
}

// Trims and converts the stored value, so " 2 " gives 2, while 0, 7 or a text that is not a number
// fall to 4.
int OpcionDePrioridad(const QVariant &prioridad)
{
    bool ok = false;
    const int p = DLL_Utilidades::ValorNoNulo(prioridad).toString().trimmed().toInt(&ok);
    return ok && p >= 1 && p <= 3 ? p : 4;
}

std::optional<RegistroMantenimiento> LeeMantenimiento(const QString &codigo)
{
    DLL_BaseDatos &base = Contexto().gBase();
    Recordset rs;
    if (!base.ExisteRegistro(QStringLiteral("v_ma_mantenimientos"), codigo, QStringLiteral("codigo"), rs))
        return std::nullopt;
    // This lambda and the next read the row rs stands on, so they must run before rs.Close().
    auto valor = [&](const char *columna) { return TextoValor(rs.valor(QLatin1StringView(columna))); };
    // Dates as the fields take them, whether the engine gives a date or its text.
    auto fecha = [&](const char *columna) {
        const QVariant v = rs.valor(QLatin1StringView(columna));
        const QDateTime d = v.isNull() ? QDateTime() : momento(v);
        // A date that cannot be read is shown as the column's own text rather than lost.
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : valor(columna);
    };
    RegistroMantenimiento m;
    m.hsActuales = valor("HsActuales");
    m.hsMantenimiento = valor("HsMantenimiento");
    m.hsSemanales = valor("HsSemanales");
    m.fhProximo = fecha("FhProximoMantenimiento");
    m.fhUltimo = fecha("FhUltimoMantenimiento");
    m.hsMantenimientoEsp = valor("HsMantenimientoEsp");
    m.fhProximoEsp = fecha("FhProximoMantenimientoEsp");
    m.fhUltimoEsp = fecha("FhUltimoMantenimientoEsp");
    m.cuenta = texto(rs, "Cuenta");
    rs.Close();
    return m;
}
