// The sign of a voucher type, for stock and for the VAT book, and whether
// a production order has its production registered.

#include "vouchers/entry/cls_cmn_cptes.h"

#include "core/errores.h"
#include "core/sesion.h"
#include "platform/utilidades.h"

#include <optional>

namespace {

// Ignores case but not spaces: "fc" matches "FC", " FC" does not.
bool enLista(const QString &tc, std::initializer_list<const char *> lista)
{
    for (const char *c : lista)
        if (tc.compare(QLatin1StringView(c), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// A column's text; no value for Null.
std::optional<QString> texto(const Recordset &rs, const char *columna)
{
    const QVariant v = rs.valor(QLatin1StringView(columna));
    if (v.isNull()) return std::nullopt;
    return v.toString();
}

// A Null column equals no value, so tests against it fail and the caller drops to its next rule.
bool es(const std::optional<QString> &v, const char *valor)
{
    return v && v->compare(QLatin1StringView(valor), Qt::CaseInsensitive) == 0;
}

} // namespace

// Works out 1 or -1 in steps: read the type's row, then apply either the VAT book rules or the
// stock rules. The two can differ for one type: NC is -1 in the book, yet 1 for stock when ES
// decides nothing. GeneraAsientoStock takes a negative stock sign as a debit.
qint16 ClsCmnCptes::ObtieneSignoComprobante(const QString &TC, bool LibroIVA) const
{
    // Settled before the query, so these two need no row in the table.
    if (LibroIVA && enLista(TC, {"NC", "ENC"})) return -1;

    DLL_BaseDatos &base = Contexto().gBase();
    Recordset rs;
    // 0 means undecided; the last step turns it into 1.
    qint16 signo = 0;
    EjecutaPasos(QStringLiteral("ObtieneSignoComprobante%"), {
        [&] {
            if (!base.AbreRecordset(QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = ?"), rs,
                                    Cursor::SoloAdelante, Bloqueo::SoloLectura,
                                    {DLL_Utilidades::FormateaCodigo(TC.trimmed(), 4)}))
                LanzaErrorBase(base);
        },
        [&] {
            // The later steps read columns of this row, so an empty result must stop here.
            if (!rs.vacio()) return;
            Cajas().Muestra(QStringLiteral("El Tipo de Comprobante informado no existe en la tabla de comprobantes"),
                            EstiloCaja::Critico + EstiloCaja::Aceptar, QStringLiteral("Aviso al operador!!!"));
            signo = 0;
            SaleDeRutina();
        },
        [&] {
            if (!LibroIVA) return;
            const QVariant signoIva = rs.valor(QStringLiteral("Signo"));
            // The lists come before the Signo column, so a stored sign does not change these
            // types.
            if (enLista(TC, {"ND"})) {
                signo = DebitoProveedor ? -1 : 1;
            } else if (enLista(TC, {"FCC", "NDC", "LNDC", "FC", "TK", "TKFC", "FP", "FPC"})) {
                signo = 1;
            } else if (signoIva.isNull()) {
                if (enLista(TC, {"NC", "NCC", "LNCC", "NCP", "NCCP"})) {
                    signo = -1;
                } else {
                    const std::optional<QString> sistema = texto(rs, "Sistema"), debeHaber = texto(rs, "DebeHaber");
                    // With no stored sign, Ventas with H or Compras with D gives -1; any other
                    // pair, Null included, gives 1.
                    signo = (es(sistema, "Ventas") && es(debeHaber, "H")) || (es(sistema, "Compras") && es(debeHaber, "D"))
                                ? -1
                                : 1;
                }
            } else if (enLista(TC, {"NC"})) {
                signo = -1;
            } else {
                // Bounded before narrowing, as 40000 would not fit a qint16 and becomes 32767. A
                // stored 0 ends as 1.
                signo = qint16(qBound(-32768, signoIva.toInt(), 32767));
            }
        },
        [&] {
            if (LibroIVA) return;
            // ES outranks the lists: an FC marked E gives 1, and only without E or S does its list
            // give -1.
            const std::optional<QString> entradaSalida = texto(rs, "ES");
            if (es(entradaSalida, "E")) signo = 1;
            else if (es(entradaSalida, "S")) signo = -1;
            else if (enLista(TC, {"IR", "AJP", "FCC", "NDC", "LNDC", "FPC", "NC", "RMC"})) signo = 1;
            else if (enLista(TC, {"VS", "AJN", "FC", "ND", "FP", "NCC", "LNCC", "RM", "TR"})) signo = -1;
        },
        [&] { base.CierraRecordset(rs); },
        [&] { if (signo == 0) signo = 1; },
    });
    return signo;
}

// Looks for a spnl stock row whose origin is this voucher. IdCptep is branch, number and letter
// joined, as GeneraAsientoStock passes it; on true that method skips the order's lines not marked
// "-1".
bool ClsCmnCptes::TieneSPNL(const QString &Tcp, const QString &IdCptep) const
{
    DLL_BaseDatos &base = Contexto().gBase();
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("Select * from v_mv_stock where tc = 'spnl' and tc_origen = ?"
                                           " and idcomprobante_origen = ?"),
                            rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {Tcp, IdCptep}))
        LanzaErrorBase(base);
    // Taken before the close, while the recordset still holds its result.
    const bool hay = !rs.vacio();
    base.CierraRecordset(rs);
    return hay;
}
