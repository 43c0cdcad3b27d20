/*
 * Builds the HTML list of the NCPE entries that are still unreconciled, in two steps: the filter
 * becomes a parameterised statement, and its result is written out one table row per entry. The
 * SQL text and the bound values grow side by side, so the order in which conditions are added is
 * also the order of the values. The page is a list of sections: encabezado opens the table and
 * writes its captions, and filas runs the query, fills the table and closes it. The two must keep
 * that order and agree on the columns.
 */
#include "vouchers/viewer/pagina_ncpe.h"

#include "core/formato.h"
#include "pages/enlaces_visor.h"
#include "pages/escritor_pagina.h"
#include "platform/basedatos.h"
#include "platform/error_ejecucion.h"
#include "platform/fechas.h"

namespace {

// Reads a filter date in style 103, day before month, so 05/03 is the fifth of March. Text that
// cannot be read raises error 13 instead of dropping the bound, since a dropped bound would
// silently widen the list.
QDateTime fecha(const QString &texto)
{
    const QDateTime d = teska::leeFechaServidor(texto.trimmed(), 103);
    if (!d.isValid())
        throw ErrorEjecucion(13, QStringLiteral("No coinciden los tipos: '%1' no es una fecha").arg(texto));
    return d;
}

} // namespace

PaginaNotasCredito::PaginaNotasCredito(DLL_BaseDatos &base, FiltroNotasCredito filtro)
    : PaginaDetalle(base), filtro_(std::move(filtro))
{
}

// Each condition adds its text to w and its values to s.valores in the same step. The placeholders
// are positional, so a condition moved without its values would bind them to the wrong columns. An
// empty filter field adds neither.
PaginaNotasCredito::Sentencia PaginaNotasCredito::SentenciaLista() const
{
    const FiltroNotasCredito &f = filtro_;
    Sentencia s;
    // w is another name for s.sql: the where clause grows in place and the select is put in front
    // of it at the end.
    QString &w = s.sql;
    w = QStringLiteral(" where mv_asientos.tc='NCPE' AND mv_asientos.SECUENCIA=1 and (conciliado = 0)");
    if (!f.Fecha_Desde.isEmpty()) {
        w += QStringLiteral(" AND mv_asientos.FECHA>=?");
        s.valores << fecha(f.Fecha_Desde);
    }
    if (!f.Fecha_Hasta.isEmpty()) {
        w += QStringLiteral(" AND mv_asientos.FECHA<=?");
        s.valores << fecha(f.Fecha_Hasta);
    }
    if (!f.Cuenta_Desde.isEmpty()) {
        // With no upper account the range is closed with a run of nines, so one two-sided
        // condition serves both cases.
        const QString hasta = f.Cuenta_Hasta.isEmpty() ? QStringLiteral("999999999999999") : f.Cuenta_Hasta;
        w += QStringLiteral(" AND ((mv_asientos.cabCUENTA>=? AND mv_asientos.cabCUENTA<=?) OR (mv_asientos.CUENTA>=? "
                            "AND mv_asientos.CUENTA<=?))");
        // The range is tested against two columns, cabCUENTA and CUENTA, so the same pair is bound
        // twice, in the order of the four placeholders.
        s.valores << f.Cuenta_Desde << hasta << f.Cuenta_Desde << hasta;
    }
    if (!f.NombreLike.isEmpty()) {
        // A wildcard switches the test from equality to like. "PEREZ*" is bound as "PEREZ%" and
        // finds every name that starts so, while plain "PEREZ" has to match the whole name. The
        // replacement works on a copy because the filter is const here.
        if (f.NombreLike.contains(u'*') || f.NombreLike.contains(u'%')) {
            w += QStringLiteral(" AND mv_asientos.cabnombre like ?");
            s.valores << QString(f.NombreLike).replace(u'*', u'%');
        } else {
            w += QStringLiteral(" AND mv_asientos.cabnombre = ?");
            s.valores << f.NombreLike;
        }
    }
    // cpte_origen holds branch, number and letter at fixed positions: "000100001234A" splits into
    // "0001", "00001234" and "A". Each part is compared as it stands, so the filter must carry the
    // same leading zeros; "1" does not match "0001".
    const std::pair<const QString *, const char *> origen[] = {
        {&f.Tc_Origen, " AND  mv_asientos.tc_origen=?"},
        {&f.Suc_Origen, " AND  substring(mv_asientos.cpte_origen,1,4)=?"},
        {&f.Numero_Origen, " AND  substring(mv_asientos.cpte_origen,5,8)=?"},
        {&f.Letra_Origen, " AND  substring(mv_asientos.cpte_origen,13,1)=?"},
    };
    for (const auto &[valor, condicion] : origen) {
        if (valor->isEmpty()) continue;
        w += QString::fromLatin1(condicion);
        s.valores << *valor;
    }
    // The states are numbers, checked before they join the statement.
    if (!f.Estados.isEmpty())
        w += QStringLiteral(" AND (") +
             ArmaCondicionWhere(QStringLiteral(" mv_asientos.estado"), QStringLiteral("="), f.Estados,
                                QStringLiteral(" OR "), QString(), false, 0) +
             u')';
    // The right side is built completely, reading w, before it replaces s.sql, so the shared name
    // does no harm. A null state comes out as 0.
    s.sql = QStringLiteral("Select fecha,tc_origen,Cpte_Origen,cabcuenta,cabnombre, importe, tc,sucursal,numero,letra, "
                           "ISNULL(Estado,0)AS ESTADO from mv_Asientos ") +
            w + QStringLiteral(" order by FECHA desc");
    return s;
}

// The sections capture this, so the page object must outlive the returned list.
std::vector<PaginaNotasCredito::Seccion> PaginaNotasCredito::secciones()
{
    return {
        [this] { cabeceraHtml(FamiliaCabecera::Detalle, QStringLiteral("VedeRozo")); },
        [this] { encabezado(); },
        [this] { filas(); },
        [this] { w().Linea(u"</body></html>"_html); },
    };
}

// Writes eleven captions, one for each cell that filas puts in a row. The last two are blank
// because they stand over the links that change the state and modify the entry.
void PaginaNotasCredito::encabezado()
{
    EscritorPagina &e = w();
    e << u"<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=100%><TR CLASS=TableTitulo><td ALIGN=center >"_html
      << filtro_.Titulo << u"</td><TD ALIGN=right ></td></TR></TABLE>&nbsp"_html;
    e.FinLinea();
    e.Linea(u"<TABLE CLASS=TableDetalles WIDTH=100%>"_html);
    e.Linea(u"<TR> "_html);
    e.Lineas({QStringLiteral("<TD CLASS=TableCaption> Fecha </TD>"), QStringLiteral("<TD CLASS=TableCaption> Tc Orig </TD>"),
              QStringLiteral("<TD CLASS=TableCaption> Numero Orig </TD>"), QStringLiteral("<TD CLASS=TableCaption> Cuenta </TD>"),
              QStringLiteral("<TD CLASS=TableCaption> Nombre </TD>"),
              QStringLiteral("<TD CLASS=TableCaption align=right> Importe </TD>"),
              QStringLiteral("<TD CLASS=TableCaption> Cpte </TD>"), QStringLiteral("<TD CLASS=TableCaption> Numero </TD>"),
              QStringLiteral("<TD CLASS=TableCaption> Estado </TD>"), QStringLiteral("<TD CLASS=TableCaption>  </TD>"),
              QStringLiteral("<TD CLASS=TableCaption>  </TD>")});
    e.Linea(u"</TR>"_html);
}

void PaginaNotasCredito::filas()
{
    // An unreadable filter date raises its error here, while the statement is built and before any
    // query runs.
    Recordset rs = abre(SentenciaLista());
    if (rs.vacio()) return;   // the table stays without its end
    EscritorPagina &e = w();
    for (; !rs.Eof(); rs.MoveNext()) {
        // Reads a column of the current row as text. Some names differ in case from the select
        // list (cabcuenta, CabCuenta), so the lookup has to ignore case.
        const auto t = [&rs](const char *c) { return TextoValor(rs.valor(QLatin1StringView(c))); };
        const QString tcOrigen = t("Tc_Origen"), cpteOrigen = t("Cpte_Origen"), cabCuenta = t("CabCuenta"),
                      cabNombre = t("CabNombre"), tc = t("TC"), sucursal = t("Sucursal"), numero = t("Numero"),
                      letra = t("Letra"), estado = t("Estado");
        // The fields shared by the two action links. The first has no name yet: it holds the
        // state, and conMarca names it after the action.
        const QList<QPair<QString, QString>> campos = {
            {QString(), estado},           {QStringLiteral("_TC_"), tc},
            {QStringLiteral("_SUCURSAL_"), sucursal}, {QStringLiteral("_NUMERO_"), numero},
            {QStringLiteral("_LETRA_"), letra},        {QStringLiteral("_TIPOORIGEN_"), tcOrigen},
            {QStringLiteral("_CPTE-ORIGEN_"), cpteOrigen}, {QStringLiteral("_Cabcuenta_"), cabCuenta},
            {QStringLiteral("_CabNombre_"), cabNombre}};
        const auto conMarca = [&campos](const QString &marca) {
            QList<QPair<QString, QString>> r = campos;
            // Only the copy is changed, so campos keeps its blank first name for the next link.
            // For "_CambioEstado_" the list starts with that mark and the state, followed by the
            // other eight fields.
            r[0].first = marca;
            return LinkVisorMarcas(r);
        };
        e.Linea(u"<TR>"_html);
        e << u"<TD CLASS=TableRow>"_html << FechaPagina(rs.valor(QStringLiteral("fecha"))) << u"</TD>"_html;
        e << u"<TD CLASS=TableRow>"_html << tcOrigen << u"</TD>"_html;
        e << Marcado(QStringLiteral("<TD CLASS=TableRow><A HREF=") +
                     LinkVisorMarcas({{QStringLiteral("_TCorigen_"), tcOrigen},
                                      {QStringLiteral("_CpteOrigen_"), cpteOrigen},
                                      {QStringLiteral("_Cuenta_"), cabCuenta}}) +
                     u'>')
          << cpteOrigen << u"</TD>"_html;
        e << u"<TD CLASS=TableRow>"_html << cabCuenta << u"</TD>"_html;
        e << u"<TD CLASS=TableRow>"_html << cabNombre << u"</TD>"_html;
        e << u"<TD CLASS=TableRow align=right> "_html << rs.valor(QStringLiteral("Importe")) << u"</TD>"_html;
        e << u"<TD CLASS=TableRow>"_html << tc << u"</TD>"_html;
        e << Marcado(QStringLiteral("<TD CLASS=TableRow><A HREF=") +
                     LinkVisorMarcas({{MarcaVisor::Asiento, tc},
                                      {MarcaVisor::Sucursal, sucursal},
                                      {MarcaVisor::Numero, numero},
                                      {MarcaVisor::Letra, letra},
                                      {QStringLiteral("_Cuenta_"), cabCuenta}}) +
                     u'>')
          << sucursal + u'-' + numero + u' ' + letra << u"</TD>"_html;
        e << u"<TD CLASS=TableRow> "_html << estado << u"</TD>"_html;
        e << Marcado(QStringLiteral("<TD CLASS=TableRow><A HREF=") + conMarca(QStringLiteral("_CambioEstado_")) +
                     QStringLiteral("><font color=white><U><B>Cambiar Estado</B></U></font></TD>"));
        e << Marcado(QStringLiteral("<TD CLASS=TableRow><A HREF=") + conMarca(QStringLiteral("_Modificar_")) +
                     QStringLiteral("><font color=white><U><B>Modificar</B></U></font></TD>"));
        e << u"</TR>"_html;
        e.FinLinea();
    }
    e.Linea(u"</TABLE>"_html);
}
