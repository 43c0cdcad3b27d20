/*
 * Builds the recipient list in two stages: one query reads the account's contacts, then each row
 * is kept or dropped by the switch that the voucher type selects. The account's own stored address
 * is looked up only when that pass leaves the list blank. The type is classified once, before the
 * loop. The short overload runs the same code on the session's connection.
 */
#include "printing/dispatch/mails_cuenta.h"

#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/error_ejecucion.h"
#include "platform/utilidades.h"

namespace {

// Trailing blanks are dropped by shrinking a view, so "PG  " matches "PG"; leading blanks still
// count, and " PG" does not match.
bool Es(const QString &codigo, std::initializer_list<const char *> codigos)
{
    QStringView c(codigo);
    while (c.endsWith(u' ')) c.chop(1);
    for (const char *otro : codigos)
        if (c.compare(QLatin1StringView(otro), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// A null switch counts as off, so that contact is left out.
bool Interruptor(const QVariant &v)
{
    return !v.isNull() && v.toBool();
}

} // namespace

GrupoMail GrupoMailDe(const QString &TC)
{
    if (Es(TC, {"PG", "OPG", "PGFP", "CB", "CBFP", "CBCT"})) return GrupoMail::PagosCobranzas;
    if (Es(TC, {"OT"})) return GrupoMail::OrdenTrabajo;
    if (Es(TC, {"OC"})) return GrupoMail::OrdenCompra;
    return GrupoMail::Otro;
}

QString ObtieneMailsCuenta(DLL_BaseDatos &base, const QString &TC, const QString &Cuenta)
{
    // The description is read before Clear, which empties the list it comes from.
    const auto falla = [&base] {
        const QString descripcion = base.Errors().descripciones();
        base.Errors().Clear();
        return ErrorEjecucion(NumeroError::ErrorBaseDatos, descripcion, QStringLiteral("DLL_BaseDatos"));
    };
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("SELECT * FROM ma_contactos WHERE mailPGCB = 1 AND CuentaRel = ? AND email <> ''"),
                            rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {Cuenta}))
        throw falla();
    const GrupoMail grupo = GrupoMailDe(TC);
    QString lista;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString mail = DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("EMail"))).toString();
        bool pasa = false;
        switch (grupo) {
        case GrupoMail::PagosCobranzas: pasa = Interruptor(rs.valor(QStringLiteral("MAILPGCB"))); break;
        case GrupoMail::OrdenTrabajo: pasa = Interruptor(rs.valor(QStringLiteral("MAILOT"))); break;
        case GrupoMail::OrdenCompra: pasa = Interruptor(rs.valor(QStringLiteral("MAILOC"))); break;
        case GrupoMail::Otro: pasa = !mail.isEmpty(); break;
        }
        if (pasa) lista += mail + u';';
    }
    rs.Close();

    if (lista.trimmed().isEmpty())
        lista = DLL_Utilidades::ValorNoNulo(base.ObtieneValorCampo(QStringLiteral("ma_cuentasadic"), Cuenta,
                                                                   QStringLiteral("mail"), QStringLiteral("Codigo")))
                    .toString();
    const QString recortada = lista.trimmed();
    // One final ";" is removed: contacts "a" and "b" build "a;b;" and return "a;b". Text without a
    // final ";" goes back untrimmed.
    if (!recortada.isEmpty() && recortada.endsWith(u';')) return recortada.chopped(1);
    return lista;
}

QString ObtieneMailsCuenta(const QString &TC, const QString &Cuenta)
{
    return ObtieneMailsCuenta(Contexto().gBase(), TC, Cuenta);
}
