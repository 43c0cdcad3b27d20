/*
 * Looks up rows and accounts, and reads the current date, over the connection held by Contexto().
 * Every recordset here opens through abreConsultas, which raises an error when the opening fails.
 * BuscaValorCampo runs its work as steps under an error box, FechaServidor runs its steps with
 * errors ignored, and ExisteCuenta lets them go up to its caller. Both lookups can leave the
 * caller's Recordset open, so closing it falls to the caller. The customer kinds at the end are
 * one list that feeds both a test and an SQL condition.
 */
#include "core/consultas.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "core/formato.h"
#include "core/sesion.h"
#include "platform/dialecto_sql.h"
#include "platform/fechas.h"

#include <cmath>

namespace {

// A table or column name cannot be bound as a parameter, so it passes through here before being
// joined into a statement. A refused name raises LlamadaInvalida and no SQL gets built.
QString nombreValido(const QString &nombre)
{
    if (!DialectoSql::esIdentificadorValido(nombre))
        throw ErrorEjecucion(NumeroError::LlamadaInvalida, QStringLiteral("Nombre de tabla o columna invalido: %1").arg(nombre));
    return nombre;
}

QVariant numeroDe(const QString &valor)
{
    const double v = ValorNumerico(valor);
    // A whole number is bound as an integer and anything else as a double: 12 goes as a qlonglong,
    // 12.5 as it is. The limit lies just under 2^53, up to which a double holds every integer
    // exactly, and it keeps the cast within range.
    if (v == std::floor(v) && std::fabs(v) < 9.0e15) return QVariant(static_cast<qlonglong>(v));
    return QVariant(v);
}

QDateTime fechaDe(const QString &valor)
{
    QString t = valor.trimmed();
    // Takes off one pair of single quotes or of # signs, so a value already written as an SQL or
    // Basic literal reads like the bare text. The size test stops a lone quote from counting as
    // both ends.
    if (t.size() >= 2 && ((t.startsWith(u'\'') && t.endsWith(u'\'')) || (t.startsWith(u'#') && t.endsWith(u'#'))))
        t = t.mid(1, t.size() - 2).trimmed();
    const QDateTime d = teska::leeFechaServidor(t, 103);
    if (!d.isValid())
        throw ErrorEjecucion(NumeroError::TiposNoCoinciden, QStringLiteral("No coinciden los tipos: '%1' no es una fecha").arg(valor));
    return d;
}

void abreConsultas(DLL_BaseDatos &base, const QString &sql, Recordset &rs, int cursor, int bloqueo, const QVariantList &p)
{
    if (!base.AbreRecordset(sql, rs, cursor, bloqueo, p)) LanzaErrorBase(base);
}

} // namespace

SentenciaSQL SentenciaBuscaValorCampo(const QString &Tabla, const QString &Valor, const QString &Campo, int Tipo,
                                      const QString &CondicionExtra)
{
    SentenciaSQL s;
    if (!CondicionExtra.isEmpty()) {
        // With a condition, Campo, Valor and Tipo play no part and nothing is bound. A condition
        // that holds WHERE between blanks, in any case, is taken to bring its own clause, so it
        // may start with something else, such as a join.
        const bool tieneWhere = CondicionExtra.contains(QStringLiteral(" WHERE "), Qt::CaseInsensitive);
        s.texto = QStringLiteral("SELECT * FROM ") + nombreValido(Tabla) + QStringLiteral(" with(nolock)  ")
                  + (tieneWhere ? QStringLiteral(" ") : QStringLiteral(" WHERE ")) + CondicionExtra;
        return s;
    }
    const QString cabeza = QStringLiteral("SELECT * FROM ") + nombreValido(Tabla) + QStringLiteral("  with(nolock)  WHERE ");
    switch (Tipo) {
    case TipoValor::Texto:
        // Only the column is trimmed; Valor is bound as it came, so the caller trims it if needed.
        s.texto = cabeza + QStringLiteral("LTRIM(RTRIM(") + nombreValido(Campo) + QStringLiteral(")) = ?");
        s.parametros << Valor;
        break;
    case TipoValor::Fecha:
        s.texto = cabeza + nombreValido(Campo) + QStringLiteral(" = ? ");
        s.parametros << fechaDe(Valor);
        break;
    case TipoValor::Entero:
    case TipoValor::Simple:
    case TipoValor::Doble:
        s.texto = cabeza + nombreValido(Campo) + QStringLiteral(" = ?");
        s.parametros << numeroDe(Valor);
        break;
    default:
        s.texto = cabeza + nombreValido(Campo) + QStringLiteral(" = ?");
        s.parametros << Valor;
        break;
    }
    return s;
}

bool BuscaValorCampo(const QString &Tabla, const QString &Valor, const QString &Campo, Recordset *Registros, int Tipo,
                     const QString &CondicionExtra, bool SoloLectura)
{
    DLL_BaseDatos &base = Contexto().gBase();
    SentenciaSQL s;
    Recordset propio;
    Recordset &rs = Registros ? *Registros : propio;
    // With no recordset to hand back, only the existence of a row matters, so SoloLectura is
    // ignored and the cheaper forward-only, read-only opening is used.
    const bool soloLectura = Registros ? SoloLectura : true;
    bool hallado = false;
    const ReportaError caja = [](const ErrorEjecucion &e) {
        return Cajas().Muestra(e.Descripcion, EstiloCaja::ErrorEstandar, QStringLiteral("Aviso al Operador"));
    };
    EjecutaPasos(caja, {
        [&] { s = SentenciaBuscaValorCampo(Tabla, Valor, Campo, Tipo, CondicionExtra); },
        [&] { s.texto = base.PreparaSQL(s.texto); },
        [&] { rs.Close(); },
        [&] {
            // The steps before this one have built the statement and closed the recordset, so a
            // caller may pass one that is still open from an earlier search. If a step fails and
            // is ignored, hallado stays false unless the last step finds a row.
            abreConsultas(base, s.texto, rs, soloLectura ? Cursor::SoloAdelante : Cursor::Dinamico,
                 soloLectura ? Bloqueo::SoloLectura : Bloqueo::Optimista, s.parametros);
        },
        [&] { hallado = !rs.vacio(); },
    });
    if (!Registros) propio.Close();
    return hallado;
}

bool ExisteCuenta(QString &Codigo, Recordset &Registros, bool SoloLectura, bool &PorCodigoOpcional)
{
    DLL_BaseDatos &base = Contexto().gBase();
    const int cursor = SoloLectura ? Cursor::SoloAdelante : Cursor::Dinamico;
    const int bloqueo = SoloLectura ? Bloqueo::SoloLectura : Bloqueo::Optimista;
    const QString porCodigo = QStringLiteral("SELECT * FROM MA_CUENTAS  with(nolock)  WHERE Codigo =  ?");
    const QString porOpcional = QStringLiteral("SELECT * FROM MA_CUENTAS  with(nolock)  WHERE CodigoOpcional =  ?");
    auto codigoDe = [&] { return DLL_Utilidades::ValorNoNulo(Registros.valor(QStringLiteral("codigo"))).toString(); };

    // The flag on entry picks which column is tried first; the other is tried only when that one
    // gives no row. The same recordset serves both searches.
    abreConsultas(base, PorCodigoOpcional ? porOpcional : porCodigo, Registros, cursor, bloqueo, {Codigo});
    if (!Registros.vacio()) {
        Codigo = codigoDe();
        return true;
    }
    if (PorCodigoOpcional) {
        abreConsultas(base, porCodigo, Registros, cursor, bloqueo, {Codigo});
        return !Registros.vacio();
    }
    abreConsultas(base, porOpcional, Registros, cursor, bloqueo, {Codigo});
    if (Registros.vacio()) return false;
    // Reached when the plain code failed and the optional one matched: typing "A1" for the account
    // whose codigo is "1001" leaves "1001" in Codigo and the flag set.
    PorCodigoOpcional = true;
    Codigo = codigoDe();
    return true;
}

bool ExisteCuenta(QString &Codigo, Recordset &Registros)
{
    // Tries the code first, read-only, and drops the news of which column matched.
    bool porOpcional = false;
    return ExisteCuenta(Codigo, Registros, true, porOpcional);
}

QDateTime FechaServidor()
{
    ContextoAplicacion &ctx = Contexto();
    QDateTime fecha;
    Recordset rs;
    // Each step tests fecha or the recordset for itself, because a failed step does not stop the
    // following ones: after a failed query the setting is still tried.
    EjecutaIgnorandoErrores({
        [&] { abreConsultas(ctx.gBase(), QStringLiteral("select  getDate() as fecha"), rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {}); },
        [&] {
            if (rs.vacio()) return;
            const QVariant v = rs.valor(QStringLiteral("fecha"));
            // The value may arrive as a date or as text, depending on the driver, and both are
            // taken.
            QDateTime d = v.typeId() == QMetaType::QDateTime ? v.toDateTime() : teska::leeFechaServidor(v.toString());
            if (!d.isValid()) return;
            // The server's clock to the second.
            d.setTime(QTime(d.time().hour(), d.time().minute(), d.time().second()));
            fecha = d;
        },
        [&] {
            if (fecha.isValid()) return;
            if (ctx.sesion.gUtilizarFechaDia) {
                // A missing key reads as one blank, so the trim is what makes it count as empty.
                const QString t = Cfg(QStringLiteral("FECHAOPERHASTA"), nullptr, kGrupoDatos).trimmed();
                const QDateTime d = t.isEmpty() ? QDateTime() : teska::leeFechaServidor(t, 103);
                if (d.isValid()) fecha = d;
            }
        },
    });
    rs.Close();
    // The last resort, which makes the result valid in every case. Unlike the server's reading,
    // this one keeps its milliseconds.
    if (!fecha.isValid()) fecha = QDateTime::currentDateTime();
    return fecha;
}

const QStringList &TiposVistaCliente()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays good.
    static const QStringList tipos{QStringLiteral("CL"), QStringLiteral("CM"), QStringLiteral("CB"), QStringLiteral("PE"),
                                   QStringLiteral("MU")};
    return tipos;
}

bool EsTipoVistaCliente(const QString &tipo)
{
    return TiposVistaCliente().contains(tipo.trimmed(), Qt::CaseInsensitive);
}

QString CondicionTiposVistaCliente(const QString &columna, const QString &comilla)
{
    QStringList l;
    // For the column TIPOVISTA and the plain quote this gives TIPOVISTA IN ('CL', 'CM', 'CB',
    // 'PE', 'MU'). The column goes into the text as given.
    for (const QString &t : TiposVistaCliente()) l << comilla + t + comilla;
    return columna + QStringLiteral(" IN (") + l.join(QStringLiteral(", ")) + u')';
}
