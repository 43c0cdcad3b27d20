/*
 * Turns a customer event into a list of steps and hands them to EjecutaTransaccion, so that event,
 * memo, maintenance counters and follow-up succeed or fail together. The steps hold references to
 * the caller's GrabacionNovedad and to the result being built, which is how an ID or number read
 * by one step reaches a later one; they therefore depend on running in the order they were added.
 * The statement list for the failure record is built separately from the same texts and
 * conditions, so a change to the steps has to be made in both places.
 */
#include "events/grabacion_novedad.h"

#include "core/sentencias.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"

namespace {

// The order here fixes the order of the bound values. ADJUNTO is a literal in the insert and takes
// no placeholder, so 15 columns need 14 values: eleven from valoresNovedad, the business unit
// twice, and the maintenance code.
const QString kColumnas = QStringLiteral(
    "FECHAHORA,USUARIO,IDTAREA,CUENTA,DETALLE,ADJUNTO,INICIO,FIN,PRIORIDAD,PARA,TIEMPO,CodigoEstado,Numero,Unegocio,"
    "CodigoMant");

// The number is the business unit's highest plus one, read by the insert
// itself: the insert holds the write lock (on the server, the range lock of
// the hints) from that read to the end of the transaction.
const QString kInsercion =
    QStringLiteral("INSERT INTO MV_AGENDANOVEDADES (") + kColumnas +
    QStringLiteral(") SELECT ?,?,?,?,?,'',?,?,?,?,?,?,"
                   "(SELECT ISNULL(MAX(Numero), 0) + 1 FROM MV_AGENDANOVEDADES WITH (UPDLOCK, HOLDLOCK) "
                   "WHERE Unegocio = ?),?,?");

// Finds the row just inserted as the unit's highest ID. That holds only inside the insert's
// transaction, while its lock keeps other rows of the unit out, and as long as IDs grow.
const QString kLeeInsertada = QStringLiteral(
    "SELECT ID, Numero FROM MV_AGENDANOVEDADES WHERE ID = "
    "(SELECT MAX(ID) FROM MV_AGENDANOVEDADES WHERE Unegocio = ?)");

// Takes 15 values: the eleven of valoresNovedad, then number, business unit, maintenance code and,
// last, the row's ID.
const QString kActualizacion = QStringLiteral(
    "UPDATE MV_AGENDANOVEDADES SET FECHAHORA = ?,USUARIO = ?,IDTAREA = ?,CUENTA = ?,DETALLE = ?,ADJUNTO = '',"
    "INICIO = ?,FIN = ?,PRIORIDAD = ?,PARA = ?,TIEMPO = ?,CodigoEstado = ?,Numero = ?,Unegocio = ?,CodigoMant = ? "
    "WHERE ID = ?");

const QString kMemo = QStringLiteral("exec QX_ENVIAR_MEMO_ADMIN ?, ?, ?, ?");

// The values are bound by position: three hour figures, four dates, the special hours, then the
// code that selects the record.
const QString kMantenimiento = QStringLiteral(
    "UPDATE V_MA_MANTENIMIENTOS SET HsActuales = ?, HsSemanales = ?, HsMantenimiento = ?,"
    "FhUltimoMantenimiento = ?,FhProximoMantenimiento = ?,FhProximoMantenimientoEsp = ?,"
    "FhUltimoMantenimientoEsp = ?, HsMantenimientoEsp = ? WHERE CODIGO = ?");

// Trims before formatting, so that blanks typed around a code do not become part of the stored
// form.
QString codigo(const QString &t, int ancho) { return DLL_Utilidades::FormateaCodigo(t.trimmed(), ancho); }

template <typename T>
QVariant opcional(const std::optional<T> &v)
{
    // An invalid QVariant is bound as NULL, which keeps an empty figure distinct from a typed 0.
    return v ? QVariant::fromValue(*v) : QVariant();
}

// Reports a failure that the database itself did not raise, such as an update that matched no row.
// It returns false so that a step can record the error and end in one statement.
bool falla(DLL_BaseDatos &base, int nativo, const QString &texto)
{
    base.Errors().agrega({nativo, texto, {}, {}});
    return false;
}

// ---- the memo procedure on the embedded engine

bool EnviaMemo(DLL_BaseDatos &base, const QVariantList &args, ResultadoProcedimiento &, QString *error)
{
    auto sale = [&](const QString &t) {
        if (error) *error = t;
        return false;
    };
    // Checked before any at() below, which requires the index to exist.
    if (args.size() < 4) return sale(QStringLiteral("QX_ENVIAR_MEMO_ADMIN: faltan argumentos"));
    const QString de = args.at(0).toString().trimmed(), para = args.at(1).toString().trimmed();
    if (para.isEmpty()) return sale(QStringLiteral("QX_ENVIAR_MEMO_ADMIN: el memo no tiene destinatario"));
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM TA_USUARIOS WHERE NOMBRE = ?"), rs,
                            Cursor::SoloAdelante, Bloqueo::SoloLectura, {para}))
        return false;
    // The assignee must match a user's NOMBRE. A failure here makes the memo step fail, and with
    // it the whole save, so no event is stored for an assignee who does not exist.
    const bool existe = !rs.vacio() && rs.valor(0).toInt() > 0;
    rs.Close();
    if (!existe) return sale(QStringLiteral("QX_ENVIAR_MEMO_ADMIN: el usuario %1 no existe").arg(para));
    return base.EjecutaSQL(QStringLiteral("INSERT INTO MV_MEMOS (FECHAHORA, DE, PARA, ASUNTO, TEXTO, LEIDO) "
                                          "VALUES (GETDATE(), ?, ?, ?, ?, 0)"),
                           {de, para, args.at(2).toString(), args.at(3).toString()});
}

} // namespace

void RegistraProcedimientosNovedades()
{
    RegistroProcedimientos::registra(QStringLiteral("QX_ENVIAR_MEMO_ADMIN"), EnviaMemo);
}

// Repeats the order and the conditions of the steps in GrabaNovedad: event, read-back for a new
// row, memo, maintenance, then the follow-up with its own memo and reminder.
QStringList SentenciasNovedad(const GrabacionNovedad &g)
{
    QStringList r{g.id > 0 ? kActualizacion : kInsercion};
    if (g.id <= 0) r << kLeeInsertada;
    if (g.memo) r << kMemo;
    if (g.mantenimiento) r << kMantenimiento;
    if (g.seguimiento) {
        r << kInsercion << kLeeInsertada;
        if (g.seguimiento->memo) r << kMemo;
        const RecordatorioNovedad &c = g.seguimiento->recordatorio;
        // Only the text is kept, and it is the same whatever the values, so the follow-up's
        // number, not yet known here, is not needed.
        r << SentenciaEventoCalendario(c.nombreAgenda, c.asunto, c.cuerpo, c.inicio, QStringLiteral("NVDD"), QString(),
                                       c.codigoMantenimiento, c.cuenta)
                 .texto;
    }
    return r;
}

namespace {

// The values of an event row, in the order of the insert and the update.
QVariantList valoresNovedad(const Novedad &n)
{
    // Eleven values; the callers append the rest, because insert and update differ from the number
    // onwards.
    return {n.fechaHora, n.usuario,   codigo(n.idTarea, 4), n.cuenta, n.detalle, n.inicio,
            n.fin,       n.prioridad, n.para.trimmed(),     n.tiempo, codigo(n.codigoEstado, 4)};
}

// The steps that add event row `n`, its number allocated by the insert;
// `id` and `numero` receive the row's.
void agregaNovedad(std::vector<PasoTransaccion> &pasos, const Novedad &n, qint64 &id, int &numero)
{
    // The lambda runs after this function has returned. It refers to the caller's Novedad, which
    // must stay alive and unchanged until the transaction ends.
    pasos.push_back([&n](DLL_BaseDatos &b) {
        QVariantList v = valoresNovedad(n);
        // The unit goes in twice: first for the subquery that computes the number, then for the
        // Unegocio column.
        v << n.unegocio << n.unegocio << codigo(n.codigoMant, 25);
        return b.EjecutaSQL(kInsercion, v);
    });
    // The number is computed inside the insert, so a second step reads it back. `id` and `numero`
    // are references into the result and are filled only when this step runs.
    pasos.push_back([&n, &id, &numero](DLL_BaseDatos &b) {
        Recordset rs;
        if (!b.AbreRecordset(kLeeInsertada, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {n.unegocio}))
            return false;
        if (rs.vacio()) return falla(b, 0, QStringLiteral("No se pudo leer la novedad grabada."));
        id = rs.valor(0).toLongLong();
        numero = rs.valor(1).toInt();
        rs.Close();
        return true;
    });
}

void agregaMemo(std::vector<PasoTransaccion> &pasos, const MemoNovedad &m)
{
    // Holds a reference to the memo, which has to outlive the run of the steps.
    pasos.push_back([&m](DLL_BaseDatos &b) {
        return b.EjecutaProcedimiento(QStringLiteral("QX_ENVIAR_MEMO_ADMIN"), {m.de, m.para, m.asunto, m.texto});
    });
}

} // namespace

ResultadoGrabacion GrabaNovedad(DLL_BaseDatos &base, const GrabacionNovedad &g)
{
    // Registered before any connection reads the registry.
    static const bool registrado = (RegistraProcedimientosNovedades(), true);
    (void)registrado;

    const Novedad &n = g.novedad;
    ResultadoGrabacion r;
    // Built before anything runs, so the result carries the statements whether or not the save
    // succeeds.
    r.lote = TextoLoteSQL(SentenciasNovedad(g));

    std::vector<PasoTransaccion> pasos;
    if (g.id > 0) {
        pasos.push_back([&](DLL_BaseDatos &b) {
            int filas = 0;
            QVariantList v = valoresNovedad(n);
            v << opcional(n.numero) << n.unegocio << codigo(n.codigoMant, 25) << g.id;
            if (!b.EjecutaSQL(kActualizacion, v, &filas)) return false;
            // An update that matches no row is not an SQL error. Without this check the memo and
            // the follow-up would be stored for an event that had been deleted.
            if (filas == 0) return falla(b, 0, QStringLiteral("La novedad %1 ya no existe.").arg(g.id));
            r.id = g.id;
            r.numero = n.numero.value_or(0);
            return true;
        });
    } else {
        agregaNovedad(pasos, n, r.id, r.numero);
    }
    if (g.memo) agregaMemo(pasos, *g.memo);
    if (g.mantenimiento)
        pasos.push_back([&](DLL_BaseDatos &b) {
            const MantenimientoNovedad &m = *g.mantenimiento;
            // Same order as the placeholders of kMantenimiento; the code comes last, for the
            // WHERE.
            return b.EjecutaSQL(kMantenimiento,
                                {opcional(m.hsActuales), opcional(m.hsSemanales), opcional(m.hsMantenimiento),
                                 opcional(m.fhUltimo), opcional(m.fhProximo), opcional(m.fhProximoEsp),
                                 opcional(m.fhUltimoEsp), opcional(m.hsMantenimientoEsp), codigo(m.codigo, 25)});
        });
    if (g.seguimiento) {
        const SeguimientoNovedad &s = *g.seguimiento;
        // The follow-up is inserted after the event in the same transaction, so its number is
        // computed with the event's row already counted: if a new event gets 57, a follow-up in
        // the same unit gets 58.
        agregaNovedad(pasos, s.novedad, r.idSeguimiento, r.numeroSeguimiento);
        if (s.memo) agregaMemo(pasos, *s.memo);
        pasos.push_back([&](DLL_BaseDatos &b) {
            const RecordatorioNovedad &c = s.recordatorio;
            // Built when the step runs, not when it is added: numeroSeguimiento is still 0 until
            // the follow-up's read-back step has filled it.
            const SentenciaSQL sc =
                SentenciaEventoCalendario(c.nombreAgenda, c.asunto, c.cuerpo, c.inicio, QStringLiteral("NVDD"),
                                          QString::number(r.numeroSeguimiento), c.codigoMantenimiento, c.cuenta);
            return b.EjecutaSQL(sc.texto, sc.parametros);
        });
    }
    r.grabada = EjecutaTransaccion(base, pasos);
    // Steps that ran before the failure may already have filled these; they are cleared because
    // the rows they name were not stored.
    if (!r.grabada) r.id = r.numero = r.idSeguimiento = r.numeroSeguimiento = 0;
    return r;
}

SentenciaSQL SentenciaEventoCalendario(const QString &nombreAgenda, const QString &asunto, const QString &cuerpo,
                                       const QDateTime &inicio, const QString &tc, const QString &idComprobante,
                                       const QString &codigoMantenimiento, const QString &cuenta)
{
    // The line breaks are part of the statement's text and so also appear in the failure record.
    const QString fin = QStringLiteral("\r\n");
    SentenciaSQL s;
    s.texto = QStringLiteral("INSERT INTO CalendarEvents (NombreAgenda, Subject, Body, StartDateTime, EndDateTime, "
                             "IsReminder, ReminderMinutesBeforeStart, RecurrenceState, "
                             "BusyStatus, location,ImportanceLevel,LabelID,ScheduleID,RecurrencePatternID,"
                             "IsRecurrenceExceptionDeleted,IsAllDayEvent,IsMeeting,IsPrivate,RemainderSoundFile,"
                             "CustomPropertiesXMLData,CustomIconsIDs ,tc, IdComprobante, Mantenimiento, Cuenta) ") +
              fin + QStringLiteral("VALUES(?, ") + fin + QStringLiteral("?, ") + fin + QStringLiteral("?, ") + fin +
              QStringLiteral("?, ") + fin + QStringLiteral("?, ") + fin + QStringLiteral("1, ") + fin +
              QStringLiteral("15, ") + fin + QStringLiteral("0, ") + fin + QStringLiteral("0,'',0,0,0,0,") + fin +
              QStringLiteral("0,0,0,0,0,") + fin + QStringLiteral("'','',") + fin + QStringLiteral("?, ") + fin +
              QStringLiteral("?, ") + fin + QStringLiteral("?, ") + fin + QStringLiteral("?)");
    // Nine values for nine placeholders; `inicio` is bound twice, as start and as end.
    s.parametros = {nombreAgenda, asunto, cuerpo, inicio, inicio, tc, idComprobante,
                    codigo(codigoMantenimiento, 25), cuenta};
    return s;
}

bool AgregarEventoCalendario(DLL_BaseDatos &base, const QString &asunto, const QString &cuerpo,
                             const QDateTime &inicio, const QString &tc, const QString &idComprobante,
                             const QString &codigoMantenimiento, const QString &cuenta)
{
    // The agenda is the login of the connection passed in, so the reminder lands in that user's
    // calendar.
    const SentenciaSQL s = SentenciaEventoCalendario(base.Usuario, asunto, cuerpo, inicio, tc, idComprobante,
                                                     codigoMantenimiento, cuenta);
    return base.EjecutaSQL(s.texto, s.parametros);
}
