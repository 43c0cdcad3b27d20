/*
 * Checks the fields of an event one at a time and reads the alerts, numbers and lists that go with
 * them. ValidaCampoNovedad picks the rule by field name and hands account, task and status codes
 * to the local helpers, whose ResultadoCampo holds the verdict and just the texts to change. The
 * readers after it keep no state between calls, and those that open a recordset end in
 * LanzaErrorBase when it cannot be opened. TextoFilaEstado and PartesFilaEstado must agree on the
 * same separator.
 */
#include "events/validacion_novedad.h"

#include "core/consultas.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "core/color_win.h"
#include "events/reglas_novedad.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"

namespace {

bool esValidacionNovedad(const QString &a, const char16_t *b) { return a.trimmed().compare(QStringView(b), Qt::CaseInsensitive) == 0; }

QString textoValidacionNovedad(const QVariant &v) { return DLL_Utilidades::ValorNoNulo(v).toString(); }

// Leaves the optional members unset; a caller that also wants the label or caption changed fills
// them in afterwards.
ResultadoCampo rechaza(const QString &mensaje)
{
    ResultadoCampo r;
    r.acepta = false;
    r.mensaje = mensaje;
    return r;
}

ResultadoCampo validaCuenta(const QString &t)
{
    ResultadoCampo r;
    // Clearing the account is accepted: label and caption return to their defaults, and texto
    // stays unset, which also keeps ValidaCampoNovedad from looking up a maintenance code.
    if (t.trimmed().isEmpty()) {
        r.etiqueta = kSinDescripcion;
        r.caption = kCaptionNovedades;
        r.alertasDe = t;
        return r;
    }
    // A modifiable copy: whatever codigo holds after ExisteCuenta becomes both the field's text
    // and the account for the alerts.
    QString codigo = t;
    Recordset rs;
    bool porOpcional = false;
    if (!ExisteCuenta(codigo, rs, true, porOpcional)) {
        r = rechaza(QStringLiteral("La cuenta ingresada es inexistente."));
        r.etiqueta = kSinDescripcion;
        r.caption = kCaptionNovedades;
        return r;
    }
    r.etiqueta = textoValidacionNovedad(rs.valor(QStringLiteral("Descripcion")));
    r.texto = codigo;
    r.caption = *r.etiqueta + QStringLiteral(" (Novedades)");
    r.alertasDe = codigo;
    return r;
}

// Shared by tasks and statuses. The lookup uses the four-character form of the code, but texto
// stays unset, so the field keeps what was typed. A row that fails condicion gets the same message
// as a missing one: a task without 'N' in HABILITARPARA counts as nonexistent.
ResultadoCampo validaCodigo(const QString &t, const QString &tabla, const QString &columna, const QString &condicion,
                            const QString &inexistente)
{
    ResultadoCampo r;
    r.etiqueta = kSinDescripcion;
    if (t.trimmed().isEmpty()) return r;
    Recordset rs;
    if (Contexto().gBase().ExisteRegistro(tabla, DLL_Utilidades::FormateaCodigo(t, 4), columna, rs, 8, condicion)) {
        r.etiqueta = textoValidacionNovedad(rs.valor(QStringLiteral("Descripcion")));
        return r;
    }
    r = rechaza(inexistente);
    // rechaza built a new result, so the label set at the top is gone and has to be set again.
    r.etiqueta = kSinDescripcion;
    return r;
}

} // namespace

ResultadoCampo ValidaCampoNovedad(const QString &campo, const QString &t, const EntornoValidacion &entorno)
{
    DLL_BaseDatos &base = Contexto().gBase();
    if (esValidacionNovedad(campo, u"Fecha")) {
        if (t.trimmed().isEmpty()) return rechaza(QStringLiteral("Debe ingresar una fecha!!!"));
        if (FechaDeTexto(t)) return {};
        return rechaza(QStringLiteral("Debe ingresar un formato de fecha válido!!!"));
    }
    if (esValidacionNovedad(campo, u"Cuenta")) {
        // The lookup that follows needs a found account and a blank maintenance code, so a code
        // already entered is not replaced.
        ResultadoCampo r = validaCuenta(t);
        // A maintained customer: the code of one of the account's records.
        if (r.acepta && r.texto && entorno.obligatorioMantenimiento && entorno.codigoMant.trimmed().isEmpty())
            r.codigoMant = textoValidacionNovedad(base.ObtieneValorCampo(QStringLiteral("v_ma_mantenimientos"), *r.texto,
                                                        QStringLiteral("codigo"), QStringLiteral("cuenta")))
                               .trimmed();
        return r;
    }
    // Tasks enabled for events and statuses: a code of four characters whose
    // description the label shows; blank is none.
    if (esValidacionNovedad(campo, u"IdTarea"))
        return validaCodigo(t, QStringLiteral("V_TA_TAREAS"), QStringLiteral("IDTAREA"),
                            QStringLiteral("CHARINDEX('N',HABILITARPARA)>0"),
                            QStringLiteral("La tarea ingresada es inexistente."));
    if (esValidacionNovedad(campo, u"CodigoEstado"))
        return validaCodigo(t, QStringLiteral("V_TA_STATUS"), QStringLiteral("CodigoEstado"), {},
                            QStringLiteral("El codigo de estado ingresado es inexistente."));
    if (esValidacionNovedad(campo, u"CodigoMant")) {
        if (t.trimmed().isEmpty())
            return entorno.obligatorioMantenimiento ? rechaza(QStringLiteral("Debe ingresar el codigo de mantenimiento."))
                                                    : ResultadoCampo{};
        Recordset rs;
        if (!base.ExisteRegistro(QStringLiteral("v_ma_mantenimientos"), t, QStringLiteral("Codigo"), rs))
            return rechaza(QStringLiteral("El codigo de mantenimiento ingresado es inexistente."));
        const QString cuenta = textoValidacionNovedad(rs.valor(QStringLiteral("Cuenta")));
        if (entorno.cuenta.compare(cuenta, Qt::CaseInsensitive) == 0) return {};
        return rechaza(QStringLiteral("El codigo de cliente asociado (") + cuenta +
                       QStringLiteral(") al mantenimiento es distinto al codigo de cliente ingresado!"));
    }
    return {};
}

QString AlertasCliente(const QString &cuenta)
{
    DLL_BaseDatos &base = Contexto().gBase();
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("SELECT * FROM MV_ALERTA  with(nolock)  WHERE CUENTA = ? AND ACTIVO = 1"),
                            rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {cuenta}))
        LanzaErrorBase(base);
    QString lineas;
    // Each message brings its own leading line break, so the first one starts below the heading.
    for (; !rs.Eof(); rs.MoveNext()) lineas += QStringLiteral("\r\n") + textoValidacionNovedad(rs.valor(QStringLiteral("mensaje")));
    rs.Close();
    // trimmed() removes line breaks too: active alerts whose messages are all blank give the same
    // empty result as no alerts.
    if (lineas.trimmed().isEmpty()) return {};
    return QStringLiteral("El cliente tiene alertas : ") + lineas;
}

int UltimoEvento(const QString &unegocio)
{
    DLL_BaseDatos &base = Contexto().gBase();
    Recordset rs;
    if (!base.AbreRecordset(
            QStringLiteral("Select max(numero) as ultimo from mv_agendanovedades with(nolock) where unegocio = ?"), rs,
            Cursor::SoloAdelante, Bloqueo::SoloLectura, {unegocio}))
        LanzaErrorBase(base);
    // An aggregate without GROUP BY gives one row even when no event matches, with a NULL maximum.
    // A unit without events therefore passes this test and gets 0 + 1 = 1; a highest number of 41
    // gives 42.
    if (rs.vacio()) return 0;
    const Currency ultimo = DLL_Utilidades::ConvierteMoneda(textoValidacionNovedad(rs.valor(QStringLiteral("Ultimo"))));
    rs.Close();
    return int(ultimo.redondeado(0).aDouble()) + 1;
}

QStringList UsuariosAsignables()
{
    DLL_BaseDatos &base = Contexto().gBase();
    Recordset rs;
    if (!base.AbreRecordset(
            QStringLiteral("SELECT * FROM TA_USUARIOS WHERE ESGRUPO = 0 OR ESGRUPO IS NULL ORDER BY NOMBRE"), rs))
        LanzaErrorBase(base);
    QStringList r;
    for (; !rs.Eof(); rs.MoveNext()) r << textoValidacionNovedad(rs.valor(QStringLiteral("Nombre"))).trimmed();
    rs.Close();
    return r;
}

QVector<EstadoNovedad> EstadosNovedad()
{
    DLL_BaseDatos &base = Contexto().gBase();
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("SELECT * FROM V_TA_STATUS ORDER BY DESCRIPCION"), rs)) LanzaErrorBase(base);
    QVector<EstadoNovedad> r;
    for (; !rs.Eof(); rs.MoveNext()) {
        EstadoNovedad e;
        e.codigo = textoValidacionNovedad(rs.valor(QStringLiteral("CODIGOESTADO")));
        e.descripcion = textoValidacionNovedad(rs.valor(QStringLiteral("Descripcion")));
        const QVariant color = rs.valor(QStringLiteral("Color"));
        // The NULL test keeps a status without a colour, shown white, apart from a stored 0, which
        // AColor converts like other numbers.
        e.color = color.isNull() ? QColor(Qt::white) : ColorWin::AColor(color.toLongLong());
        e.tipo = textoValidacionNovedad(rs.valor(QStringLiteral("tipo")));
        r << e;
    }
    rs.Close();
    return r;
}

QString TextoFilaEstado(const EstadoNovedad &estado)
{
    return DLL_Utilidades::FormateaCodigo(estado.codigo, 4) + QStringLiteral(" - ") + estado.descripcion;
}

QPair<QString, QString> PartesFilaEstado(const QString &fila)
{
    const qsizetype p = fila.indexOf(QStringLiteral(" - "));
    if (p < 0) return {fila.trimmed(), QString()};
    // p + 3 skips the separator. "0003 - Cerrado - Total" splits at position 4 into "0003" and
    // "Cerrado - Total", so a description may contain the separator but a code may not.
    return {fila.left(p).trimmed(), fila.mid(p + 3).trimmed()};
}

// The code is trimmed before it is formatted, so the code part from PartesFilaEstado can be passed
// as it is.
QString TipoEstado(const QString &codigo)
{
    return textoValidacionNovedad(Contexto().gBase().ObtieneValorCampo(QStringLiteral("v_ta_status"),
                                                      DLL_Utilidades::FormateaCodigo(codigo.trimmed(), 4),
                                                      QStringLiteral("tipo"), QStringLiteral("CodigoEstado")))
        .trimmed();
}
