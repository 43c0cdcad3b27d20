/*
 * Writes one reminder row into MV_AGENDA unless one of the same kind already stands for that
 * agenda and alarm time. Date and hour are first joined into one moment, so a blank or unreadable
 * date returns before the database is touched; then a query looks for a standing row, and the
 * insert follows when there is none.
 */
#include "events/aviso_agenda.h"

#include "events/reglas_novedad.h"
#include "platform/basedatos.h"

ResultadoAviso GrabaAviso(DLL_BaseDatos &base, const AvisoAgenda &aviso)
{
    if (aviso.fecha.trimmed().isEmpty()) return ResultadoAviso::SinFecha;
    const std::optional<QDateTime> alarma = MomentoNovedad(aviso.fecha, aviso.hora);
    if (!alarma) return ResultadoAviso::FechaInvalida;
    // The column of the kind, from the two the table has.
    const QString columna = aviso.esAgenda ? QStringLiteral("mensaje") : QStringLiteral("notasdeldia");
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("SELECT * FROM MV_AGENDA WHERE FECHAALARMA = ? AND NOMBREAGENDA = ? "
                                           "and (not %1 is null or %1 <> '')")
                                .arg(columna),
                            rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {*alarma, aviso.nombreAgenda}))
        return ResultadoAviso::Fallo;
    const bool existe = !rs.vacio();
    // The answer is taken from rs before it is closed, and the read ends before the insert starts.
    rs.Close();
    if (existe) return ResultadoAviso::YaExistia;
    if (!base.EjecutaSQL(QStringLiteral("INSERT INTO MV_AGENDA (%1, fecha, FechaAlarma, FechaAviso, NombreAgenda) "
                                        "VALUES (?, ?, ?, NULL, ?)")
                             .arg(columna),
                         {aviso.nota.trimmed(), *alarma, *alarma, aviso.nombreAgenda}))
        return ResultadoAviso::Fallo;
    return ResultadoAviso::Escrito;
}
