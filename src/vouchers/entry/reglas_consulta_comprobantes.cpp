/*
 * Turns a voucher type code, an optional condition, a search and some settings into one SQL
 * statement with bound values, then shapes the resulting rows into list cells and reads the user's
 * choice back. DecodificaTipoConsulta comes first, because its result steers both
 * ArmaSentenciaConsulta and ArmaFilaConsulta. Conditions enter the statement as text, so they must
 * match the fixed list in FiltrosConsulta; search patterns and dates are bound instead.
 * AceptaConsulta picks cells by position and so depends on the order in which ArmaFilaConsulta
 * appends them. Nothing is kept between calls except constant tables, and the statement is only
 * built here, not run.
 */
#include "vouchers/entry/reglas_consulta_comprobantes.h"

#include "core/formato.h"
#include "platform/error_ejecucion.h"
#include "platform/utilidades.h"

#include <QDateTime>

#include <cmath>

namespace {

// Case is ignored but blanks count: "rm" equals "RM", while "RM " does not.
bool igualReglasConsultaComprobantes(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool unoDe(const QString &tc, std::initializer_list<const char *> lista)
{
    for (const char *t : lista)
        if (igualReglasConsultaComprobantes(tc, QLatin1String(t))) return true;
    return false;
}

// A statement built piece by piece, with its bound values in order.
struct Armado {
    // Values are matched to the "?" marks by position, so whatever adds a mark to the text must
    // append its value in the same step. The order of the chained calls is therefore the order of
    // the bound values.
    QString texto;
    QVariantList parametros;
    Armado &operator<<(const QString &t) { texto += t; return *this; }
    // The characters are taken as Latin-1, so the SQL literals passed this way have to stay plain
    // ASCII.
    Armado &operator<<(const char *t) { texto += QLatin1String(t); return *this; }
    // "TC = ?" with the type in its stored width.
    Armado &tipo(const QString &tc)
    {
        texto += QLatin1String("?");
        // Trimming comes before the formatting to width 4, so blanks around the code do not use up
        // part of that width.
        parametros << DLL_Utilidades::FormateaCodigo(tc.trimmed(), 4);
        return *this;
    }
    // The search condition: "AND <column> LIKE ? " or nothing.
    Armado &busqueda(const BusquedaConsulta &b)
    {
        // An empty column is how ArmaBusquedaConsulta says that nothing is being searched; no mark
        // and no value are added then.
        if (b.columna.isEmpty()) return *this;
        // The condition follows a closing quote or a blank; after a bound
        // value it gets a blank of its own.
        if (texto.endsWith(u'?')) texto += u' ';
        // A column name cannot be a bound value, so it goes in as text; ArmaBusquedaConsulta sets
        // only NOMBRE or IDCOMPROBANTE. After tipo() the text reads "TC = ? AND NOMBRE LIKE ? ",
        // with the pattern as second value.
        texto += QStringLiteral("AND %1 LIKE ? ").arg(b.columna);
        parametros << b.patron;
        return *this;
    }
    // The validity of pending budgets: " and fecha >= ? " or nothing.
    Armado &vigencia(const AjustesConsulta &a)
    {
        // Zero or negative days mean no limit, and without a valid server date there is nothing to
        // count back from.
        if (a.vigenciaPresupuestos <= 0 || !a.fechaServidor.isValid()) return *this;
        texto += QLatin1String(" and fecha >= ? ");
        // The limit is inclusive: with 30 days and a server date of 31 March, vouchers dated 1
        // March or later remain.
        parametros << a.fechaServidor.addDays(-a.vigenciaPresupuestos);
        return *this;
    }
};

// Opens an outer SELECT and leaves it open. The caller must append the FROM on V_MV_CPTE, which
// the inner query refers to by name, and then close with ") as a WHERE preparado>0". The column
// preparado holds the quantity of one line that belongs to a finished preparation and still
// exceeds what was applied. It is null when no such line exists, and the closing test then drops
// the voucher.
const QString kPrefijoPreparado = QStringLiteral(
    " SELECT * FROM ( SELECT *  ,"
    " (Select top 1 v_mv_cpteinsumos.cantidadafacturar from mv_preparacion_detalles  inner join mv_preparacion on"
    " mv_preparacion_detalles.idpreparacion = mv_preparacion.idpreparacion and not mv_preparacion.fecha_finalizacion"
    " is null inner join v_mv_cpteinsumos on mv_preparacion_detalles.tc=v_mv_cpteinsumos.tc  and"
    " mv_preparacion_detalles.idcomprobante=v_mv_cpteinsumos.idcomprobante and mv_preparacion_detalles.IdArticulo ="
    " v_mv_cpteinsumos.IdArticulo"
    " LEFT JOIN VT_V_MV_INSUMOS_APLICACION on mv_preparacion_detalles.TC=VT_V_MV_INSUMOS_APLICACION.TCO_ORIGEN and"
    " mv_preparacion_detalles.IDCOMPROBANTE = VT_V_MV_INSUMOS_APLICACION.IdComprobanteOrigen and"
    " ltrim(mv_preparacion_detalles.IDARTICULO)=ltrim(VT_V_MV_INSUMOS_APLICACION.IDARTICULO) WHERE "
    " v_mv_cpteinsumos.cantidadafacturar > 0"
    " and (V_MV_CPTEINSUMOS.cantidadafacturar - isnull(VT_V_MV_INSUMOS_APLICACION.CantidadAplicada,0)) > 0 and"
    " v_mv_cpteinsumos.TC=V_MV_CPTE.tc and  v_mv_cpteinsumos.idcomprobante= V_MV_CPTE.idcomprobante) as preparado");

// Collapses runs of blanks and trims the ends, so " (anulada  = 0)" and "(ANULADA = 0)" become
// equal. Blanks are not inserted or removed altogether, so "(ANULADA=0)" stays different.
QString normalizaReglasConsultaComprobantes(const QString &s) { return s.simplified().toUpper(); }

} // namespace

// Splits a menu-style code into the plain type and its two flags: "RM/PENDIENTES_COMPRAS" gives
// RMC with pendiente set. The later functions compare against the plain type, so they need this
// result and not the original code.
TipoConsulta DecodificaTipoConsulta(const QString &tc)
{
    struct Entrada {
        const char *codigo, *tipo;
        bool pendiente, transporte;
    };
    // FP carries no pending flag because its statement asks for FINALIZADA = 0 in any case. RM-T
    // is a type of its own, so that the tests for RM do not catch it.
    static const Entrada tabla[] = {
        {"RM/PENDIENTES", "RM", true, false},  {"NP/PENDIENTES", "NP", true, false},
        {"OT/PENDIENTES", "OT", true, false},  {"RM/PENDIENTES_COMPRAS", "RMC", true, false},
        {"PR/PENDIENTES", "PR", true, false},  {"FC/ANTICIPOS", "FC", false, false},
        {"RM/TRANSPORTE", "RM-T", false, true}, {"FP/PENDIENTES", "FP", false, false},
    };
    for (const Entrada &e : tabla)
        if (igualReglasConsultaComprobantes(tc, QLatin1String(e.codigo))) return {QLatin1String(e.tipo), e.pendiente, e.transporte};
    // A code that is not in the table passes through unchanged, with both flags off.
    return {tc, false, false};
}

// These types are read from C_MV_CPTE, except RMC when pending. NCPE and NDPR are left out because
// their rows come from MV_ASIENTOS, although they share the column layout.
bool EsTipoCompraConsulta(const QString &tc)
{
    return unoDe(tc, {"FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "RMC"});
}

const QVector<FiltroConsulta> &FiltrosConsulta()
{
    // This list is also what FiltroConsultaPermitido accepts. A new condition must be added here
    // before ArmaSentenciaConsulta will take it, and since its text goes straight into the SQL, it
    // must be a complete condition in brackets.
    static const QVector<FiltroConsulta> lista = {
        // The work orders not finished (the task form's work-order picker).
        {QStringLiteral("abiertas"), QStringLiteral(" (FINALIZADA = 0)")},
        // Approved vouchers, written as a condition with its own "where".
        {QStringLiteral("aprobadas"), QStringLiteral(" where (APROBADO = 1)")},
        // Vouchers not annulled (the pending views).
        {QStringLiteral("sin-anular"), QStringLiteral(" (ANULADA = 0)")},
        // The first line of each accounting entry.
        {QStringLiteral("primera-linea"), QStringLiteral(" (SECUENCIA = 1)")},
    };
    return lista;
}

// An unknown name gives nullopt rather than an empty condition, so a caller can tell a wrong name
// from a list without a condition.
std::optional<QString> FiltroConsultaNombrado(const QString &nombre)
{
    for (const FiltroConsulta &f : FiltrosConsulta())
        if (igualReglasConsultaComprobantes(f.nombre, nombre.trimmed())) return f.condicion;
    return std::nullopt;
}

// Compares the whole condition, not a part of it, so a listed condition with something added is
// refused. An empty one is accepted and means no restriction.
bool FiltroConsultaPermitido(const QString &filtro)
{
    if (filtro.trimmed().isEmpty()) return true;
    const QString n = normalizaReglasConsultaComprobantes(filtro);
    // Both forms of each entry count, because a caller may already have passed the text through
    // SinWhere. "where (APROBADO = 1)" and "(aprobado = 1)" are both accepted.
    for (const FiltroConsulta &f : FiltrosConsulta())
        if (normalizaReglasConsultaComprobantes(f.condicion) == n || normalizaReglasConsultaComprobantes(SinWhere(f.condicion)) == n) return true;
    return false;
}

// ArmaSentenciaConsulta places the condition after a WHERE of its own and strips nothing, so the
// word has to be removed before that call.
bool QuitaWhereDelFiltro(const TipoConsulta &tipo)
{
    return tipo.transporte || igualReglasConsultaComprobantes(tipo.tc, QStringLiteral("OC")) || igualReglasConsultaComprobantes(tipo.tc, QStringLiteral("FP"));
}

QString SinWhere(const QString &filtro)
{
    QString s = filtro;
    // Removes each occurrence, in upper or lower case, and leaves the blanks around it. " where
    // (APROBADO = 1)" keeps two leading blanks, which SQL ignores and the normalized comparison
    // collapses.
    s.remove(QStringLiteral("where"), Qt::CaseInsensitive);
    return s;
}

// Reads the setting as a whole number of days within the 16-bit range. Under the default rounding
// mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int DiasVigencia(const QString &valor)
{
    const double n = std::nearbyint(ValorNumerico(valor));
    // Written as a negated test so that a NaN also ends here, before the conversion to int, which
    // is undefined for it. The result is negative, so vigencia() adds no date limit.
    if (!(n > -32768)) return -32768;
    if (n > 32767) return 32767;
    return int(n);
}

// Builds at most one search. The number is looked at last and replaces the name when both boxes
// hold text.
BusquedaConsulta ArmaBusquedaConsulta(const QString &textoNombre, const QString &textoNumero)
{
    BusquedaConsulta b;
    // A box that still shows its prompt text counts as empty.
    if (!textoNombre.isEmpty() && !igualReglasConsultaComprobantes(textoNombre, kBuscarPorNombre))
        b = {QStringLiteral("NOMBRE"), u'%' + textoNombre.trimmed() + u'%'};
    // The text is trimmed and may match anywhere in the column: " 123 " becomes "%123%".
    if (!textoNumero.isEmpty() && !igualReglasConsultaComprobantes(textoNumero, kBuscarPorNumero))
        b = {QStringLiteral("IDCOMPROBANTE"), u'%' + textoNumero.trimmed() + u'%'};
    return b;
}

// Chooses one of thirty statement forms and returns its number together with the text and the
// values. The first branch that matches wins, so the pending and special cases have to stay above
// the general ones at the end. Not every form uses the search: T3, NCPE, NDPR and the transport
// list ignore it.
SentenciaConsulta ArmaSentenciaConsulta(const TipoConsulta &tipo, const QString &filtro,
                                         const BusquedaConsulta &busqueda, const AjustesConsulta &ajustes)
{
    // This check must come before any text is built, because the branches below insert the
    // condition unbound. It runs even for T3, whose statement does not use the condition.
    if (!FiltroConsultaPermitido(filtro))
        throw ErrorEjecucion(NumeroError::LlamadaInvalida,
                             QStringLiteral("La condicion de la consulta de comprobantes no es valida: %1").arg(filtro));
    const QString &tc = tipo.tc;
    const bool sinFiltro = filtro.trimmed().isEmpty();
    // The joining word exists only together with a condition. Branches that write union_ followed
    // by filtro therefore serve both cases without leaving a loose AND.
    const QString union_ = sinFiltro ? QString() : QStringLiteral(" AND ");
    const bool pend = tipo.pendiente;
    const AjustesConsulta &a = ajustes;
    Armado s;
    int v = 0;
    const auto es = [&](const char *t) { return igualReglasConsultaComprobantes(tc, QLatin1String(t)); };

    if (es("RMC") && pend) {
        // RMC is also a purchase type, so its pending form has to be tested before the
        // EsTipoCompraConsulta branch, which would otherwise take it.
        v = 1;
        s << " SELECT CUENTA , ANULADA, Nombre, TC,IDCOMPROBANTE, ID,FECHA, Importe FROM C_RemitosPendientes"
             " with(nolock) WHERE TC = ";
        // Without a condition of the caller the statement takes none.
        s.tipo(tc) << " ";
        s.busqueda(busqueda) << union_ << filtro << " ORDER BY IDCOMPROBANTE DESC";
    } else if (es("RM") && pend && !sinFiltro && a.usaRemitoContado) {
        // The four pending RM forms from here on split first on whether there is a condition and
        // then on the settings. With a condition only usaRemitoContado matters.
        v = 2;
        s << " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, '' AS OBSERVACIONES"
             " FROM V_RemitosPendientes with(nolock) WHERE TC = ";
        s.tipo(tc) << " ";
        s.busqueda(busqueda) << " AND " << filtro << " ORDER BY IDCOMPROBANTE DESC";
    } else if (es("RM") && pend && !sinFiltro) {
        v = 3;
        s << " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, CASE WHEN"
             " OBSERVACIONES IS NULL THEN  COMENTARIOS ELSE OBSERVACIONES END AS OBSERVACIONES ,CASE WHEN"
             " OBSERVACIONES IS NULL THEN  COMENTARIOS ELSE OBSERVACIONES END AS COMENTARIOS ,FechaHora_Grabacion"
             " FROM V_MV_CPTE with(nolock) WHERE COMPLEMENTARIO = 0 AND TC = ";
        s.tipo(tc).busqueda(busqueda) << " AND " << filtro
                                      << "  AND FINALIZADA = 0 AND BLOQUEADA = 0 ORDER BY IDCOMPROBANTE DESC";
    } else if (es("RM") && pend && a.usaRemitoContado && !a.entregaParcialRemito) {
        // Without a condition, V_RemitosPendientes is read only if usaRemitoContado is on and
        // entregaParcialRemito is off. Any other combination falls to the next form, which filters
        // V_MV_CPTE itself.
        v = 4;
        s << " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe FROM"
             " V_RemitosPendientes with(nolock) WHERE TC = ";
        s.tipo(tc).busqueda(busqueda) << " ORDER BY IDCOMPROBANTE DESC";
    } else if (es("RM") && pend) {
        v = 5;
        s << " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA,"
             " Importe,Fechahora_grabacion,fechahora_modificacion FROM V_MV_CPTE with(nolock) WHERE COMPLEMENTARIO"
             " = 0 AND TC = ";
        s.tipo(tc).busqueda(busqueda) << " AND FINALIZADA = 0 AND BLOQUEADA = 0 ORDER BY IDCOMPROBANTE DESC";
    } else if (es("T3")) {
        // Lists the whole view: no type, search or condition is applied, so the list of bound
        // values stays empty.
        v = 6;
        s << "SELECT * FROM V_MV_CPTETERCEROS  with(nolock)  ORDER BY ID,IDCOMPROBANTE, IDCOMPLEMENTO";
    } else if (es("NCPE") || es("NDPR")) {
        s << "SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE TC = ";
        if (!sinFiltro) {
            v = 7;
            s.tipo(tc) << " AND " << filtro << " ORDER BY SUCURSAL, NUMERO, LETRA DESC ";
        } else {
            // An entry has several lines, so without a condition only the first is listed, one row
            // per entry. A caller's condition replaces this restriction instead of adding to it,
            // which is why "primera-linea" exists as a named condition.
            v = 8;
            s.tipo(tc) << " AND SECUENCIA = 1 ORDER BY SUCURSAL, NUMERO, LETRA DESC";
        }
    } else if (EsTipoCompraConsulta(tc)) {
        // RMC arrives here only when it is not pending.
        s << "SELECT * FROM C_MV_CPTE  with(nolock)  WHERE TC = ";
        s.tipo(tc).busqueda(busqueda);
        if (!sinFiltro) {
            v = 9;
            s << " AND " << filtro << " ORDER BY IDCOMPROBANTE DESC ";
        } else {
            v = 10;
            s << " ORDER BY IDCOMPROBANTE DESC";
        }
    } else if (es("OT")) {
        if (pend || !sinFiltro) {
            // Forms 11 and 12 differ in blanks alone and read the same view. The pending one may
            // come without a condition, and union_ is then empty.
            v = pend ? 11 : 12;
            s << (pend ? " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, IDCOMPlemento,ID,FECHA,"
                         " Importe,FechaHora_Grabacion,FechaHOra_Modificacion FROM V_OT_Pendientes with(nolock)"
                         " WHERE TC = "
                       : " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, IDCOMPlemento , ID,FECHA,"
                         " Importe,FechaHora_Grabacion,FechaHOra_Modificacion FROM V_OT_Pendientes with(nolock)"
                         " WHERE TC = ");
            s.tipo(tc).busqueda(busqueda) << union_ << filtro << " ORDER BY IDCOMPROBANTE DESC";
        } else {
            v = 13;
            s << " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, IDCOMPlemento , ID,FECHA, Importe"
                 " FROM V_OT_Pendientes with(nolock) WHERE TC = ";
            s.tipo(tc).busqueda(busqueda) << " " << " ORDER BY IDCOMPROBANTE DESC";
        }
    } else if (es("NP") && pend && a.facturaNPPreparadas) {
        // Must be tested before the ordinary pending NP forms. Both variants below have to close
        // the bracket this prefix opens.
        s << kPrefijoPreparado;
        if (!sinFiltro) {
            v = 14;
            s << " FROM V_MV_CPTE  with(nolock) WHERE TC = ";
            s.tipo(tc).busqueda(busqueda) << " AND " << filtro << " AND FINALIZADA = 0 and anulada = 0 "
                                          << ") as a WHERE preparado>0 ORDER BY IDCOMPROBANTE DESC";
        } else {
            v = 15;
            s << " FROM V_MV_CPTE  with(nolock)  WHERE TC = ";
            s.tipo(tc).busqueda(busqueda) << " AND FINALIZADA = 0 and anulada = 0"
                                          << ") as a WHERE preparado>0 ORDER BY IDCOMPROBANTE DESC";
        }
    } else if (es("NP") && pend) {
        if (!sinFiltro) {
            v = 16;
            s << " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE,IDCOMPLEMENTO, ID,FECHA, Importe,"
                 " FechaPreparacion, fechahora_grabacion,IdPalm,CASE WHEN OBSERVACIONES IS NULL THEN  COMENTARIOS"
                 " ELSE OBSERVACIONES END AS OBSERVACIONES ,CASE WHEN OBSERVACIONES IS NULL THEN  COMENTARIOS ELSE"
                 " OBSERVACIONES END AS COMENTARIOS ,Fechahora_grabacion,fechahora_modificacion FROM V_MV_CPTE "
                 " with(nolock)  WHERE TC = ";
            s.tipo(tc).busqueda(busqueda) << " AND " << filtro
                                          << " AND FINALIZADA = 0 and anulada = 0 ORDER BY IDCOMPROBANTE DESC";
        } else {
            v = 17;
            s << " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE,IDCOMPLEMENTO, ID,FECHA,"
                 " Importe,FechaPreparacion,fechahora_grabacion,IdPalm,Observaciones,Fechahora_grabacion,"
                 "fechahora_modificacion,CASE WHEN OBSERVACIONES IS NULL THEN  COMENTARIOS ELSE OBSERVACIONES END AS"
                 " OBSERVACIONES ,CASE WHEN OBSERVACIONES IS NULL THEN  COMENTARIOS ELSE OBSERVACIONES END AS"
                 " COMENTARIOS  FROM V_MV_CPTE with(nolock) WHERE TC = ";
            s.tipo(tc).busqueda(busqueda) << " AND FINALIZADA = 0 and anulada = 0 ORDER BY IDCOMPROBANTE DESC";
        }
    } else if (es("PR") && pend) {
        if (!sinFiltro) {
            // With npSinAprobar on, unapproved budgets are listed too; with it off, APROBADO = 1
            // is added to the statement.
            v = a.npSinAprobar ? 18 : 19;
            s << " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe,"
                 " comentarios,Fechahora_grabacion,fechahora_modificacion FROM V_MV_CPTE with(nolock) WHERE TC = ";
            s.tipo(tc).busqueda(busqueda);
            if (a.npSinAprobar) s << " AND   " << filtro;
            else s << " AND APROBADO = 1 AND " << filtro;
            // The date limit comes after type and search in the text, so its value is bound last.
            s.vigencia(a) << " AND FINALIZADA = 0 ORDER BY IDCOMPROBANTE DESC";
        } else {
            v = a.npSinAprobar ? 20 : 21;
            s << " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, comentarios FROM"
                 " V_PR_PENDIENTES with(nolock)  WHERE TC = ";
            // V_PR_PENDIENTES takes the place of the FINALIZADA = 0 test that the form with a
            // condition writes out.
            s.tipo(tc).busqueda(busqueda).vigencia(a);
            s << (a.npSinAprobar ? " ORDER BY IDCOMPROBANTE DESC" : " AND APROBADO = 1 ORDER BY IDCOMPROBANTE DESC");
        }
    } else if (es("OC")) {
        // Approval, completion and annulment are fixed conditions here, and the pending flag plays
        // no part. A caller's condition can only narrow the list further.
        v = 22;
        s << " SELECT FECHA, CUENTA , NOMBRE, ANULADA, APROBADO, TC,IDCOMPROBANTE, ID,Importe, comentarios, Garantia"
             " FROM C_MV_CPTE  with(nolock) WHERE TC = ";
        s.tipo(tc).busqueda(busqueda) << " AND (APROBADO = 1) AND (FINALIZADO = 0) AND (ANULADA = 0)" << union_
                                      << filtro << " ORDER BY IDCOMPROBANTE DESC";
    } else if (es("FP")) {
        v = 23;
        s << " SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA,"
             " Importe,Fechahora_grabacion,fechahora_modificacion FROM V_MV_CPTE with(nolock) WHERE TC = ";
        // The condition precedes the search here, unlike in the other forms. That does not disturb
        // the values, since the condition carries no mark. The closing blank keeps it apart from
        // the "AND" of the search.
        s.tipo(tc) << " " << union_ << filtro << " ";
        s.busqueda(busqueda) << "  AND FINALIZADA = 0 ORDER BY IDCOMPROBANTE DESC";
    } else if (tipo.transporte) {
        // The types are literals, so nothing is bound. Stock rows without an application have a
        // null MV_APLICACION.TC and fail the WHERE in spite of the outer join. Grouping by all
        // five selected columns leaves one row where several applications match.
        v = 24;
        s << "SELECT dbo.V_MV_Stock.TC, dbo.V_MV_Stock.IDCOMPROBANTE, dbo.V_MV_Stock.IDCOMPLEMENTO,"
             " dbo.V_MV_Stock.FECHA,dbo.V_MV_Stock.CUENTAPROVEEDOR "
             " FROM         dbo.V_MV_Stock LEFT OUTER JOIN"
             " dbo.MV_APLICACION ON dbo.V_MV_Stock.IDCOMPROBANTE = dbo.MV_APLICACION.IDComprobante_Origen AND"
             " dbo.V_MV_Stock.TC = dbo.MV_APLICACION.Tco_Origen"
             " WHERE     (dbo.V_MV_Stock.TC = N'RM') AND (dbo.V_MV_Stock.IDVIAJE = N'TTE') AND"
             " (dbo.V_MV_Stock.Revisado = 0) AND (dbo.MV_APLICACION.TC = N'FC' OR dbo.MV_APLICACION.TC = N'TKFC' OR"
             " dbo.MV_APLICACION.TC = N'TK') "
          << union_ << filtro
          << " GROUP BY dbo.V_MV_Stock.TC,dbo.V_MV_Stock.IDCOMPROBANTE,dbo.V_MV_Stock.IDCOMPLEMENTO,"
             "dbo.V_MV_Stock.FECHA,dbo.V_MV_Stock.CUENTAPROVEEDOR ORDER BY dbo.V_MV_Stock.FECHA"
             " DESC,dbo.V_MV_Stock.IDCOMPROBANTE,dbo.V_MV_Stock.IDCOMPLEMENTO";
    } else if (!sinFiltro) {
        // Pending NP was dealt with above, so this is the plain NP list with a condition, limited
        // to prepared vouchers.
        if (es("NP") && a.facturaNPPreparadas) {
            v = 25;
            s << kPrefijoPreparado << " FROM V_MV_CPTE  with(nolock) WHERE COMPLEMENTARIO = 0 AND TC = ";
            s.tipo(tc).busqueda(busqueda) << " AND " << filtro << " AND FINALIZADA = 0 AND BLOQUEADA = 0 "
                                          << ") as a WHERE preparado>0 ORDER BY  fecha DESC, idcomprobante desc ";
        } else if (es("RM") || es("NP")) {
            v = 26;
            s << "SELECT * FROM V_MV_CPTE  with(nolock)  WHERE  COMPLEMENTARIO = 0 AND TC = ";
            s.tipo(tc).busqueda(busqueda) << " AND " << filtro
                                          << " AND FINALIZADA = 0 AND BLOQUEADA = 0  ORDER BY  fecha DESC,"
                                             " idcomprobante desc  ";
        } else {
            // Types other than RM and NP get no test on COMPLEMENTARIO, FINALIZADA or BLOQUEADA;
            // the caller's condition alone decides.
            v = 27;
            s << "SELECT * FROM V_MV_CPTE  with(nolock)  WHERE TC = ";
            s.tipo(tc).busqueda(busqueda) << " AND " << filtro << " ORDER BY  fecha DESC, idcomprobante desc  ";
        }
    } else if (es("RM")) {
        // Finished vouchers stay in this list; only complementary and blocked ones are left out.
        v = 28;
        s << "SELECT * FROM V_MV_CPTE  with(nolock)  WHERE COMPLEMENTARIO = 0 AND BLOQUEADA = 0 AND TC = ";
        s.tipo(tc).busqueda(busqueda) << " ORDER BY  fecha DESC, idcomprobante desc  ";
    } else if (es("NP") && a.facturaNPPreparadas) {
        v = 29;
        s << kPrefijoPreparado << " FROM V_MV_CPTE  with(nolock) WHERE   TC = ";
        s.tipo(tc).busqueda(busqueda) << " " << ") as a WHERE preparado>0 ORDER BY  fecha DESC, idcomprobante desc  ";
    } else {
        // Reached by the remaining types without a condition, among them FC, ND and NC, and also
        // NP and PR when not pending.
        v = 30;
        s << "SELECT * FROM V_MV_CPTE  with(nolock)  WHERE   TC = ";
        s.tipo(tc).busqueda(busqueda) << " ORDER BY  fecha DESC, idcomprobante desc  ";
    }
    return {v, {s.texto, s.parametros}};
}

// ---- columns -----------------------------------------------------------------

QVector<ColumnaConsulta> ColumnasConsulta(const QString &tc)
{
    // UTF-8 is needed because some titles hold characters outside ASCII, such as "Nº Int.".
    const auto c = [](const char *t, int n) { return ColumnaConsulta{QString::fromUtf8(t), n}; };
    if (igualReglasConsultaComprobantes(tc, QStringLiteral("RM-T")))
        return {c("ID", 5), c("COMPROBANTE", 18), c("COMPLEMENTO", 6), c("FECHA", 20), c("CUENTA", 13)};
    if (unoDe(tc, {"OT", "FC", "RM", "ND", "NC", "NCFP", "OP", "NP", "FP", "GF"}))
        return {c("FECHA", 20), c("COMPROBANTE", 18), c("ID", 5), c("NOMBRE", 21), c("Referencia", 15),
                c("IMPORTE", 14)};
    if (EsTipoCompraConsulta(tc) || unoDe(tc, {"NCPE", "NDPR"}))
        return {c("FECHA", 13), c("COMPROBANTE", 18), c("PROVEEDOR", 15), c("NOMBRE", 21), c("CONCEPTO", 21),
                c("IMPORTE", 14)};
    if (igualReglasConsultaComprobantes(tc, QStringLiteral("PR")))
        return {c("FECHA", 13), c("COMPROBANTE", 18), c("NOMBRE", 21), c("ID", 5), c("Referencia", 21),
                c("IMPORTE", 14)};
    if (igualReglasConsultaComprobantes(tc, QStringLiteral("T3")))
        return {c("Nº Int.", 7), c("FECHA", 13), c("COMPROBANTE", 18), c("ID", 4), c("FH Envio", 10),
                c("FH Recep", 10)};
    if (igualReglasConsultaComprobantes(tc, QStringLiteral("OC")))
        return {c("FECHA", 13), c("PROVEEDOR", 13), c("COMPROBANTE", 20), c("IMPORTE", 13), c("COMENTARIOS", 15),
                c("Inf. Recepción", 15)};
    return {c("FECHA", 13), c("COMPROBANTE", 18), c("CUENTA", 15), c("NOMBRE", 21), c("CONCEPTO", 21),
            c("IMPORTE", 14)};
}

// ---- rows ------------------------------------------------------------------------

QString TextoCeldaConsulta(const QVariant &valor)
{
    // Null is settled first, so that it shows as an empty cell and not as a zero or "Falso".
    if (valor.isNull() || !valor.isValid()) return {};
    switch (valor.metaType().id()) {
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime d = valor.toDateTime();
        // A time of exactly midnight is taken to mean a date without a time: 3 May 2024 00:00
        // shows as "03/05/2024", while 14:30 shows as "03/05/2024 14:30:00".
        if (d.time() == QTime(0, 0)) return d.date().toString(QStringLiteral("dd/MM/yyyy"));
        return d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::Double:
        return TextoDeNumero(valor.toDouble());
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    default:
        break;
    }
    // Currency is not a built-in Qt type and gets its id at run time, so it cannot be a case of
    // the switch.
    if (valor.metaType() == QMetaType::fromType<Currency>()) return TextoDeNumero(valor.value<Currency>());
    return valor.toString();
}

namespace {

// A cell of the row being built. A column the row lacks leaves the cell
// empty and the row goes on.
struct FilaReglasConsultaComprobantes {
    // Held by reference, so the reader must outlive this object; ArmaFilaConsulta uses it only as
    // a local.
    const LectorColumna &leer;
    FilaConsulta celdas;

    std::optional<QVariant> valor(const QString &c) const { return leer(c); }
    QString texto(const QString &c) const
    {
        const auto v = leer(c);
        return v ? TextoCeldaConsulta(*v) : QString();
    }
    // Accepts a date, a date with time, or text. From text the first ten characters are tried as
    // "2024-05-03" and then as "03/05/2024"; if neither fits, the returned date is invalid and the
    // callers test for that.
    static QDate fechaDe(const QVariant &v)
    {
        if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
        if (v.metaType().id() == QMetaType::QDate) return v.toDate();
        const QString t = v.toString().trimmed();
        QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid()) d = QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
        return d;
    }
    // Each call adds one cell, and its place in the row is the order of the calls. Without a sort
    // value CeldaAnterior compares the cell by its text.
    void celda(const QString &t, const QVariant &orden = {}, bool resaltada = false)
    {
        celdas << CeldaConsulta{t, orden, resaltada};
    }
    // Shares its name with the reader above but appends a cell. A plain literal selects this
    // overload, while a QString only returns the text, so changing the argument's type changes the
    // effect.
    void texto(const char *c) { celda(texto(QLatin1String(c))); }
    void fecha(const char *c)
    {
        const auto v = leer(QLatin1String(c));
        // A missing or null value still adds an empty cell, otherwise the cells after it would
        // move one place to the left.
        if (!v || v->isNull()) return celda({});
        const QDate d = fechaDe(*v);
        // Text that cannot be read as a date is shown as it came and gets no sort value.
        celda(d.isValid() ? d.toString(FormatoFecha()) : v->toString(), d.isValid() ? QVariant(d) : QVariant());
    }
    void importe(const char *c)
    {
        const auto v = leer(QLatin1String(c));
        if (!v || v->isNull()) return celda({});
        const Currency m = v->metaType() == QMetaType::fromType<Currency>() ? v->value<Currency>()
                                                                             : Currency::desdeVariant(*v);
        // Shown as every amount of the program is ("1.234,56"); the list
        // sorts by the value, and acceptance reads no amount cell.
        celda(FormatoImporte(2, true)(m), QVariant::fromValue(m));
    }
    // The first of the two columns that holds something.
    QString comentario() const
    {
        QString t = texto(QStringLiteral("comentarios"));
        if (t.isEmpty()) t = texto(QStringLiteral("Observaciones"));
        return t;
    }
};

} // namespace

// Builds the cells of one row in a fixed order per type and returns nullopt when the row must not
// be listed. Empty cells are deliberate placeholders that keep the later ones in position.
std::optional<FilaConsulta> ArmaFilaConsulta(const TipoConsulta &tipo, const LectorColumna &leer,
                                             const BusquedasFila &busquedas)
{
    const QString &tc = tipo.tc;
    const auto es = [&](const char *t) { return igualReglasConsultaComprobantes(tc, QLatin1String(t)); };
    FilaReglasConsultaComprobantes f{leer, {}};
    if (tipo.transporte) {
        f.celda({});
        f.texto("idcomprobante");
        f.texto("IdComplemento");
        f.fecha("fecha");
        f.texto("CuentaProveedor");
    } else if (es("T3")) {
        const auto id = leer(QStringLiteral("id"));
        // The numeric sort value puts 9 before 10, which a comparison of the texts would reverse.
        f.celda(id ? TextoCeldaConsulta(*id) : QString(), id ? QVariant(id->toLongLong()) : QVariant());
        f.fecha("fecha");
        f.texto("idcomprobante");
        f.texto("IdComplemento");
        for (const char *c : {"FECHAENVIADO", "FECHARECIBIDO"}) {
            const auto v = leer(QLatin1String(c));
            const QDate d = v && !v->isNull() ? FilaReglasConsultaComprobantes::fechaDe(*v) : QDate();
            // The cell may show a time, but it sorts by day alone, so two moments of the same day
            // compare as equal.
            f.celda(v ? TextoCeldaConsulta(*v) : QString(), d.isValid() ? QVariant(d) : QVariant());
        }
    } else if (EsTipoCompraConsulta(tc)) {
        f.fecha("fecha");
        f.texto("idcomprobante");
        f.texto("Cuenta");
        f.texto("Nombre");
        f.importe("Importe");
        f.celda({});
    } else if (es("NCPE") || es("NDPR")) {
        f.fecha("fecha");
        // These entries have no single number column, so the number is joined from three parts
        // without separators: "0001", "00000012" and "A" give "000100000012A". AceptaConsulta
        // returns this joined text.
        f.celda(f.texto(QStringLiteral("Sucursal")) + f.texto(QStringLiteral("Numero")) + f.texto(QStringLiteral("Letra")));
        const QString cuenta = f.texto(QStringLiteral("Cuenta"));
        f.celda(cuenta);
        // The lookup is optional; without one the name stays empty. When present it is called once
        // for each row.
        f.celda(busquedas.nombreProveedor ? busquedas.nombreProveedor(cuenta) : QString());
        f.texto("Detalle");
        f.importe("Importe");
    } else if (es("PR")) {
        f.fecha("fecha");
        f.texto("idcomprobante");
        f.texto("Nombre");
        f.celda({});
        f.texto("comentarios");
        f.importe("Importe");
    } else if (es("OC")) {
        f.fecha("fecha");
        f.celda(f.texto(QStringLiteral("Cuenta")) + u' ' + f.texto(QStringLiteral("Nombre")));
        // Kept in a variable because the reception report below is looked up by the same voucher
        // number.
        const QString id = f.texto(QStringLiteral("idcomprobante"));
        f.celda(id);
        f.importe("Importe");
        f.texto("comentarios");
        f.celda(busquedas.informeRecepcion ? busquedas.informeRecepcion(id) : QString());
    } else {
        // In the pending NP list, a row whose TC reads NP is dropped if it has no preparation
        // date. A missing FechaPreparacion column counts as no date, whereas a missing TC column
        // lets the row through.
        if (tipo.pendiente && es("NP")) {
            const auto tcFila = leer(QStringLiteral("TC"));
            const auto prep = leer(QStringLiteral("FechaPreparacion"));
            if (tcFila && igualReglasConsultaComprobantes(tcFila->toString(), QStringLiteral("NP")) && (!prep || prep->isNull()))
                return std::nullopt;
        }
        // The voucher's date, in the one form of the column, as the other
        // layouts show it: the statement orders the rows by it (the
        // recording time, shown instead on some rows only, followed another
        // order and another form).
        f.fecha("fecha");
        f.texto("idcomprobante");
        // AceptaConsulta reads the complement from this cell, so for types such as RM or FP it
        // returns an empty one.
        if (es("OT") || es("FC") || es("NP")) f.texto("IdComplemento");
        else f.celda({});
        f.texto("Nombre");
        if (es("NP") || es("FC") || es("RM")) {
            // The last argument highlights the comment for NP and FC but not for RM.
            f.celda(f.comentario(), {}, !es("RM"));
            f.importe("Importe");
        } else {
            f.importe("Importe");
            f.celda({});
        }
    }
    return f.celdas;
}

// Ordering test for sorting the list. It answers false for two equal cells, as a sort requires.
bool CeldaAnterior(const CeldaConsulta &a, const CeldaConsulta &b)
{
    const bool va = a.texto.isEmpty(), vb = b.texto.isEmpty();
    // Empty cells go before filled ones, and two empty cells count as equal.
    if (va || vb) return va && !vb;
    // Sort values are used only when both cells have one of the same type. That puts 900,00 before
    // 1.234,56, where the texts would give the opposite order.
    if (a.orden.isValid() && b.orden.isValid() && a.orden.metaType() == b.orden.metaType()) {
        const QMetaType t = a.orden.metaType();
        if (t == QMetaType::fromType<Currency>()) return a.orden.value<Currency>() < b.orden.value<Currency>();
        if (t.id() == QMetaType::QDate) return a.orden.toDate() < b.orden.toDate();
        if (t.id() == QMetaType::QDateTime) return a.orden.toDateTime() < b.orden.toDateTime();
        if (t.id() == QMetaType::LongLong) return a.orden.toLongLong() < b.orden.toLongLong();
    }
    return QString::compare(a.texto, b.texto, Qt::CaseInsensitive) < 0;
}

// ---- acceptance --------------------------------------------------------------------

EleccionConsulta AceptaConsulta(const QString &tc, const QVector<QStringList> &filas, const QVector<bool> &marcadas,
                                int seleccionada)
{
    EleccionConsulta e;
    const bool haySeleccion = seleccionada >= 0 && seleccionada < filas.size();
    // Without a valid selected row the result stays empty, even if rows are ticked.
    if (!haySeleccion) return e;
    const QStringList &fila = filas[seleccionada];
    // A row shorter than expected gives an empty text instead of an access out of range.
    const auto col = [](const QStringList &f, int i) { return i < f.size() ? f[i] : QString(); };
    if (unoDe(tc, {"OT", "NP", "FC", "RM", "ND", "NC", "NCFP", "OP", "FP", "GF"})) {
        e.NroComprobante = col(fila, 1);
        e.IdComplemento = col(fila, 2);
    } else if (unoDe(tc, {"FCC", "NCC", "LNCC", "NCPE", "NDPR", "NCCP", "NDC", "LNDC", "RMC"})) {
        e.NroComprobante = col(fila, 1);
        // Cell 2 holds the supplier's account in both layouts that reach this branch.
        e.Proveedor = col(fila, 2);
    } else if (igualReglasConsultaComprobantes(tc, QStringLiteral("PR"))) {
        e.NroComprobante = col(fila, 1);
        e.IdComplemento = QStringLiteral("0");
    } else if (igualReglasConsultaComprobantes(tc, QStringLiteral("T3"))) {
        // For T3 the first cell, the internal id, identifies the voucher, not the number shown in
        // the third.
        e.NroComprobante = col(fila, 0);
        e.IdComplemento = QStringLiteral("0");
    } else if (igualReglasConsultaComprobantes(tc, QStringLiteral("OC"))) {
        QStringList marcados;
        // Ticked rows take precedence over the selected one: ticks on "A1" and "B7" give "A1,B7",
        // in list order. If marcadas is shorter than filas, the rows beyond it count as not
        // ticked.
        for (int i = 0; i < filas.size(); ++i)
            if (i < marcadas.size() && marcadas[i]) marcados << col(filas[i], 2);
        e.NroComprobante = marcados.isEmpty() ? col(fila, 2) : marcados.join(u',');
        e.IdComplemento = QStringLiteral("0");
    } else {
        // RM-T ends here, and its voucher number is also in cell 1.
        e.NroComprobante = col(fila, 1);
    }
    return e;
}
