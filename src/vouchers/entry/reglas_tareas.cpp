/*
 * Turns the texts of the task form into checked values and ready statements, without touching the
 * form or running a write itself. ValidaCampoTarea takes one field plus the current texts, asks a
 * FuenteTareas for what the database knows, and returns the rewrites and labels for the caller to
 * apply. SentenciaGrabaTarea later rebuilds the key and the minutes from the same texts, through
 * the same ArmaClaveOrdenTrabajo and MinutosTarea that the checks use, so both steps agree. The
 * database is read only inside the functions that FuenteTareasBase creates; the other statements
 * are just returned. The text dialog's functions at the end stand apart from that path.
 */
#include "vouchers/entry/reglas_tareas.h"

#include "core/errores.h"
#include "core/formato.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>

namespace {

bool igualReglasTareas(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString valor(const CamposTarea &c, const char *campo) { return c.value(QLatin1String(campo)); }

// Tries day-first layouts with slashes or dashes, then the year-first one; the first that gives a
// real calendar date is enough. "31/2/2024" matches a layout but is no date, so it fails them all.
bool esFechaValida(const QString &t)
{
    for (const char *f : {"d/M/yyyy", "d/M/yy", "d-M-yyyy", "d-M-yy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid()) return true;
    }
    return false;
}

} // namespace

// Rounds to the nearest whole number after taking a comma as the decimal point, so "7,4" with 4
// digits gives "0007". The sign stays outside the padding: "-7" gives "-0007". A text that is no
// number comes back untrimmed, exactly as it was passed.
QString FormatoCeros(const QString &texto, int digitos)
{
    const QString t = texto.trimmed();
    bool ok = false;
    const double n = QLocale::c().toDouble(QString(t).replace(u',', u'.'), &ok);
    if (!ok || t.isEmpty() || !std::isfinite(n)) return texto;
    const long long entero = std::llround(n);
    const QString cifras = QString::number(std::llabs(entero)).rightJustified(digitos, u'0');
    return entero < 0 ? u'-' + cifras : cifras;
}

ClaveOrdenTrabajo ArmaClaveOrdenTrabajo(const QString &sucursal, const QString &numero, const QString &letra,
                                        const QString &complemento)
{
    ClaveOrdenTrabajo c;
    // Branch "1", number "123" and letter "A" give "000100000123A". The fixed widths of 4 and 8
    // are what lets PartesClaveOrdenTrabajo cut the key again by position.
    c.idComprobante = (FormatoCeros(sucursal, 4) + FormatoCeros(numero, 8) + letra.trimmed()).trimmed();
    const double n = ValorNumerico(complemento);
    c.complemento = TextoDeNumero(n).trimmed();
    if (c.complemento.isEmpty()) c.complemento = QStringLiteral("0");
    return c;
}

PartesClave PartesClaveOrdenTrabajo(const QString &idComprobante)
{
    // Cutting past the end yields empty parts rather than an error, so a 12-character key simply
    // has no letter.
    return {idComprobante.mid(0, 4), idComprobante.mid(4, 8), idComprobante.mid(12, 1)};
}

std::optional<QString> ReglaTiempoTarea(const QString &texto)
{
    // Only the length is tested: "12", "12:" and "1:2" all become "12:00", while "12:3" leaves
    // three characters and is left alone. Whether the characters are digits is for MinutosTarea to
    // decide.
    const QString s = DLL_Utilidades::QuitaCaracteres(texto.trimmed(), QStringLiteral(":"));
    if (s.size() != 2) return std::nullopt;
    return s + QStringLiteral(":00");
}

std::optional<int> MinutosTarea(const QString &texto, const QString &separadorHora)
{
    const QString t = texto.trimmed();
    // Empty is a valid time of zero, different from nullopt; callers must test whether a value is
    // present, not whether it is zero.
    if (t.isEmpty()) return 0;
    static const QRegularExpression hhmm(QStringLiteral("^(\\d*):(\\d*)$"));
    if (const auto m = hhmm.match(t); m.hasMatch()) {
        const int h = m.captured(1).isEmpty() ? 0 : m.captured(1).toInt();
        const int mi = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
        // Minutes of 60 or more are refused only when hours were typed: "1:75" is no time, but
        // ":75" is taken as 75 plain minutes.
        if (mi >= 60 && !m.captured(1).isEmpty()) return std::nullopt;
        return h * 60 + mi;
    }
    static const QRegularExpression entero(QStringLiteral("^\\d+$"));
    // Tested before the decimal form, so a whole number means minutes even when the separator is
    // ".": "2" is two minutes, not two hours.
    if (entero.match(t).hasMatch()) return t.toInt();
    if (separadorHora.trimmed() == u".") {
        static const QRegularExpression decimal(QStringLiteral("^(\\d*)[.,](\\d*)$"));
        // Both sides of the separator may be empty in the pattern, so the size test is what
        // refuses a lone "." or ",".
        if (decimal.match(t).hasMatch() && t.size() > 1) {
            // The zero in front gives ".5" a whole part, "0.5", which makes 30 minutes; "2,25" is
            // read as "02.25" and makes 135.
            const double horas = QLocale::c().toDouble(QString(t).replace(u',', u'.').prepend(u'0'));
            return int(std::llround(horas * 60.0));
        }
    }
    return std::nullopt;
}

FuenteTareas FuenteTareasBase(DLL_BaseDatos &base)
{
    // The functions stored here hold a copy of `abre`, and that holds a reference to the database:
    // `base` must outlive the returned FuenteTareas.
    FuenteTareas f;
    const auto abre = [&base](const QString &sql, const QVariantList &p, Recordset &rs) {
        // A failed open goes to LanzaErrorBase, so the lookups below can read an empty recordset
        // as "no such row" and not as an error.
        if (!base.AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, p)) LanzaErrorBase(base);
    };
    f.ordenTrabajo = [abre](const ClaveOrdenTrabajo &c) -> std::optional<OrdenTrabajoTarea> {
        Recordset rs;
        // The columns are read below by position, so the SELECT list and the indexes 0 to 4 must
        // change together.
        abre(QStringLiteral("SELECT ANULADA, FINALIZADA, CUENTA, MATRICULA, NOMBRE FROM V_MV_CPTE"
                            " WHERE IDCOMPROBANTE = ? AND IDCOMPLEMENTO = ? AND TC = ?"),
             {c.idComprobante, ValorNumerico(c.complemento), DLL_Utilidades::FormateaCodigo(QStringLiteral("OT"), 4)},
             rs);
        if (rs.vacio()) return std::nullopt;
        OrdenTrabajoTarea o;
        o.anulada = rs.valor(0).toBool();
        o.finalizada = rs.valor(1).toBool();
        o.cuenta = DLL_Utilidades::ValorNoNulo(rs.valor(2)).toString().trimmed();
        o.matricula = DLL_Utilidades::ValorNoNulo(rs.valor(3)).toString().trimmed();
        o.nombre = DLL_Utilidades::ValorNoNulo(rs.valor(4)).toString().trimmed();
        return o;
    };
    // Codes compare trimmed: the stored ones are right-aligned ("   1").
    f.tarea = [abre](const QString &codigo) -> std::optional<TareaCatalogo> {
        Recordset rs;
        abre(QStringLiteral("SELECT DESCRIPCION, descripcionadicional FROM V_TA_TAREAS WHERE LTRIM(RTRIM(IDTAREA)) = ?"), {codigo.trimmed()},
             rs);
        if (rs.vacio()) return std::nullopt;
        return TareaCatalogo{DLL_Utilidades::ValorNoNulo(rs.valor(0)).toString().trimmed(),
                             DLL_Utilidades::ValorNoNulo(rs.valor(1)).toString().trimmed()};
    };
    f.existeTecnico = [abre](const QString &codigo) {
        Recordset rs;
        abre(QStringLiteral("SELECT IDTECNICO FROM V_TA_TECNICOS WHERE LTRIM(RTRIM(IDTECNICO)) = ?"), {codigo.trimmed()}, rs);
        return !rs.vacio();
    };
    f.nombreTecnico = [abre](const QString &codigo) {
        Recordset rs;
        abre(QStringLiteral("SELECT NOMBRE FROM V_TA_TECNICOS WHERE LTRIM(RTRIM(IDTECNICO)) = ?"), {codigo.trimmed()},
             rs);
        // A missing row gives an empty text, which ValidaCampoTarea takes as an unknown code; a
        // technician stored without a name ends the same way.
        return rs.vacio() ? QString() : DLL_Utilidades::ValorNoNulo(rs.valor(0)).toString();
    };
    return f;
}

// The form's texts are never changed here: rewrites travel in `cambios`. A field with no branch of
// its own passes, though its Tag still brings in the technician step at the end.
ResultadoCampoTarea ValidaCampoTarea(const QString &dataField, const QString &tag, const CamposTarea &campos,
                                     bool grabando, const FuenteTareas &fuente, const QString &separadorHora)
{
    ResultadoCampoTarea r;
    const QString campo = dataField.trimmed().toUpper();
    const QString v = campos.value(campo).trimmed();
    // Marks the result and returns it with what was already put in it, so changes inserted before
    // a failure still reach the caller.
    const auto falla = [&r](const QString &m) {
        r.error = true;
        r.mensaje = m;
        return r;
    };
    if (campo == u"FECHA") {
        if (v.isEmpty()) return falla(QStringLiteral("Debe informar la Fecha!"));
        if (!esFechaValida(v)) return falla(QStringLiteral("la Fecha no es válida!"));
    } else if (campo == u"SUCURSAL") {
        if (v.isEmpty()) return falla(QStringLiteral("Debe Informar el Campo sucursal"));
        r.cambios.insert(campo, FormatoCeros(v, 4));
    } else if (campo == u"NUMERO") {
        if (v.isEmpty()) return falla(QStringLiteral("Debe Informar el Campo Numero"));
        r.cambios.insert(campo, FormatoCeros(v, 8));
    } else if (campo == u"LETRA") {
        // The letter completes the key, so the work order is looked up here. Branch and number are
        // padded again while the key is built, so the lookup works even if their own checks have
        // not rewritten the form yet.
        const ClaveOrdenTrabajo clave = ArmaClaveOrdenTrabajo(valor(campos, "SUCURSAL"), valor(campos, "NUMERO"),
                                                              valor(campos, "LETRA"), valor(campos, "IDCOMPLEMENTO"));
        const std::optional<OrdenTrabajoTarea> ot = fuente.ordenTrabajo(clave);
        if (!ot) {
            // Clears what an earlier work order may have left on the form, so its account is not
            // shown next to a key that does not exist.
            r.cambios.insert(QStringLiteral("CUENTA"), {});
            r.cambios.insert(QStringLiteral("MATRICULA"), {});
            r.nombreCliente = QStringLiteral("...");
            return falla(QStringLiteral("La Orden de Trabajo informada no existe!!!"));
        }
        // Tested before the finished state, so an order that is both gets this message. Either
        // refusal comes before the order's data is handed to the form.
        if (ot->anulada) return falla(QStringLiteral("La Orden de Trabajo informada fue anulada previamente!!!"));
        if (ot->finalizada)
            return falla(QStringLiteral("La Orden de Trabajo informada fue finalizada, no se pueden cargar datos"));
        r.cambios.insert(QStringLiteral("MATRICULA"), ot->matricula);
        r.cambios.insert(QStringLiteral("CUENTA"), ot->cuenta);
        r.nombreCliente = ot->nombre;
        // Only the interactive check opens the task fields; during a save they are left as they
        // are.
        r.abreDetalle = !grabando;
    } else if (campo == u"IDTAREA") {
        // A task code is optional: without one the check passes and the texts that belonged to the
        // previous code are emptied.
        if (v.isEmpty()) {
            for (const char *c : {"DESCRIPCION", "TIEMPOESTIMADO", "OBSERVACIONES"}) r.cambios.insert(QLatin1String(c), {});
        } else {
            const std::optional<TareaCatalogo> t = fuente.tarea(v);
            if (!t) {
                for (const char *c : {"DESCRIPCION", "TIEMPOESTIMADO", "OBSERVACIONES"})
                    r.cambios.insert(QLatin1String(c), {});
                return falla(QStringLiteral("El Código Informado no es correcto"));
            }
            // The catalogue's texts are proposed only while typing. Doing it during a save would
            // overwrite what the operator edited after choosing the task.
            if (!grabando) {
                r.cambios.insert(QStringLiteral("DESCRIPCION"), t->descripcion);
                r.cambios.insert(QStringLiteral("OBSERVACIONES"), t->descripcionAdicional);
            }
        }
    } else if (campo == u"IDTECNICO") {
        // The empty test comes first and spares the query; unlike the task, the technician is
        // mandatory in this check.
        if (v.isEmpty() || !fuente.existeTecnico(v)) return falla(QStringLiteral("El Técnico informado no es válido!!!"));
    } else if (campo == u"TIEMPOESTIMADO") {
        if (!MinutosTarea(v, separadorHora)) return falla(QStringLiteral("El Tiempo estimado no es válido!!!"));
    }
    // The technician's name, after every tagged field that passes.
    if (!tag.trimmed().isEmpty()) {
        // Lays the pending changes over the form's texts, so the lookup sees the fields as they
        // will be once the caller applies the result.
        CamposTarea actuales = campos;
        for (auto it = r.cambios.cbegin(); it != r.cambios.cend(); ++it) actuales.insert(it.key(), it.value());
        const QString tecnico = actuales.value(QStringLiteral("IDTECNICO")).trimmed();
        if (tecnico.isEmpty()) {
            r.nombreTecnico = QStringLiteral("...");
        } else {
            const QString nombre = fuente.nombreTecnico(tecnico);
            // Set before the failure below, so an unknown code also empties the label instead of
            // leaving the previous name there.
            r.nombreTecnico = nombre;
            if (nombre.isEmpty()) {
                r.seleccionaTecnico = true;
                return falla(QStringLiteral("Codigo Inexistente, Tabla v_ta_tecnicos"));
            }
        }
    }
    return r;
}

SentenciaSQL SentenciaGrabaTarea(const CamposTarea &campos, const QString &usuario, const QString &separadorHora)
{
    const ClaveOrdenTrabajo clave = ArmaClaveOrdenTrabajo(valor(campos, "SUCURSAL"), valor(campos, "NUMERO"),
                                                          valor(campos, "LETRA"), valor(campos, "IDCOMPLEMENTO"));
    // The time is converted again instead of relying on an earlier field check; an empty one is
    // stored as 0, and only an unreadable one raises.
    const std::optional<int> minutos = MinutosTarea(valor(campos, "TIEMPOESTIMADO"), separadorHora);
    if (!minutos)
        throw ErrorEjecucion(NumeroError::TiposNoCoinciden, QStringLiteral("El Tiempo estimado no es válido!!!"));
    SentenciaSQL s;
    s.texto = QStringLiteral("INSERT INTO V_MV_CPTETAREAS (TC,IDCOMPROBANTE,IDCOMPLEMENTO,IDTAREA,DESCRIPCION,HORAS,"
                             "DESCRIPCIONADICIONAL,IDTECNICO,USUARIO) VALUES (?,?,?,?,?,?,?,?,?)");
    // Bound by position: the order must follow the column list of the INSERT. Task and technician
    // codes are put into their four-character form, which is why FuenteTareasBase trims the stored
    // codes when it compares them.
    s.parametros = {QStringLiteral("OT"),
                    clave.idComprobante,
                    qint64(ValorNumerico(clave.complemento)),
                    DLL_Utilidades::FormateaCodigo(valor(campos, "IDTAREA").trimmed(), 4),
                    valor(campos, "DESCRIPCION"),
                    *minutos,
                    valor(campos, "OBSERVACIONES"),
                    DLL_Utilidades::FormateaCodigo(valor(campos, "IDTECNICO").trimmed(), 4),
                    usuario};
    return s;
}

SentenciaSQL SentenciaBorraFilaDiario(qint64 id)
{
    return {QStringLiteral("DELETE FROM V_MV_DIARIOS WHERE ID = ?"), {id}};
}

SentenciaSQL SentenciaBorraTareasOrden(const ClaveOrdenTrabajo &clave)
{
    // The complement is part of the match, so the tasks of an order with the same number but
    // another complement stay.
    return {QStringLiteral("DELETE FROM V_MV_CPTETAREAS WHERE TC = ? AND IDCOMPROBANTE = ? AND IDCOMPLEMENTO = ?"),
            {DLL_Utilidades::FormateaCodigo(QStringLiteral("OT"), 4), clave.idComprobante,
             ValorNumerico(clave.complemento)}};
}

std::optional<TablaTextoTarea> TablaTextoTareaDe(const QString &tabla)
{
    // The only tables whose long text may be written. The entry returned carries the list's own
    // spelling, not the caller's, because SentenciaTextoTarea puts it into the statement's text.
    static const TablaTextoTarea lista[] = {
        {QStringLiteral("V_MV_DIARIOS"), QStringLiteral("observaciones")},
        {QStringLiteral("V_MV_CPTETAREAS"), QStringLiteral("DESCRIPCIONADICIONAL")},
        {QStringLiteral("C_MV_CPTETAREAS"), QStringLiteral("DESCRIPCIONADICIONAL")},
    };
    for (const TablaTextoTarea &t : lista)
        if (igualReglasTareas(t.tabla, tabla.trimmed())) return t;
    return std::nullopt;
}

SentenciaSQL SentenciaTextoTarea(const QString &tabla, const QString &id, const QString &texto)
{
    const std::optional<TablaTextoTarea> t = TablaTextoTareaDe(tabla);
    if (!t)
        throw ErrorEjecucion(NumeroError::LlamadaInvalida, QStringLiteral("La tabla %1 no guarda textos de tareas").arg(tabla));
    bool ok = false;
    // The whole trimmed id must be a number: an empty id or "12a" raises instead of updating some
    // other row.
    const qint64 n = id.trimmed().toLongLong(&ok);
    if (!ok)
        throw ErrorEjecucion(NumeroError::LlamadaInvalida, QStringLiteral("El identificador %1 no es un numero").arg(id));
    // Table and column names cannot be bound as parameters, so they come from the fixed list; the
    // text and the id are bound.
    return {QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ?").arg(t->tabla, t->columna), {texto, n}};
}

QStringList LineasTextoTarea(const QString &texto)
{
    constexpr int kAncho = 120;
    QStringList lineas;
    QString resto = texto;
    // The body runs once even for an empty text, which gives its single empty line. Each longer
    // pass leaves at least one character, so the loop always ends through the short branch: 250
    // characters without a carriage return give pieces of 120, 120 and 10.
    do {
        if (resto.size() > kAncho) {
            // A carriage return within the next 120 characters ends the line early. The line feed
            // that follows it stays at the head of the rest and counts towards the next 120
            // characters.
            const qsizetype cr = resto.left(kAncho).indexOf(u'\r');
            if (cr >= 0) {
                lineas << resto.left(cr).remove(u'\n');
                resto = resto.mid(cr + 1);
            } else {
                lineas << resto.left(kAncho).remove(u'\r').remove(u'\n');
                resto = resto.mid(kAncho);
            }
        } else {
            lineas << QString(resto).remove(u'\r');
            resto.clear();
        }
    } while (!resto.isEmpty());
    return lineas;
}
