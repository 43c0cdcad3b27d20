/*
 * Builds the SQL for the articles an account took and for single sale lines, and writes each
 * result as an HTML table. The writers make the statement first, then hand EjecutaPagina four
 * steps: Inicio opens the page up to the caption row, AbreSentencia runs the query, FilasDeTabla
 * writes and counts the rows, and the last step closes the file. The steps share one writer, one
 * recordset and one result by reference, so they depend on this order. Cells are read by column
 * position, which ties each SELECT list to its captions and its row code.
 */
#include "pages/paginas_articulos.h"

#include "pages/cls_cons_cptes_vtas.h"
#include "pages/enlaces.h"
#include "pages/escritor_pagina.h"
#include "pages/marco_pagina.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"

namespace {

// The period and account bounds, then the article's; `columnaArticulo` is
// the article column or empty.
SentenciaSQL CondicionPaginasArticulos(const QString &Fecha_Desde, const QString &Fecha_Hasta, const QString &Cuenta_Desde,
                       const QString &Cuenta_Hasta, const QString &columnaArticulo, const QString &IdArticulo)
{
    SentenciaSQL s;
    // The bounds name FECHA and CUENTA without a table, so only one of the two joined views may
    // have columns so named; otherwise the server rejects the statement as ambiguous.
    AgregaRangos(s, QString(), Fecha_Desde, Fecha_Hasta, Cuenta_Desde, Cuenta_Hasta);
    // SentenciaArticulosConsumidos passes neither column nor article and gets the period and
    // account bounds alone. With everything empty the text stays empty and the statement runs
    // without a WHERE.
    if (!columnaArticulo.isEmpty() && !IdArticulo.isEmpty())
        AgregaCondicion(s, QStringLiteral("  ") + columnaArticulo + QStringLiteral(" =?"), {IdArticulo});
    return s;
}

// Head, title band, table and caption row.
void Inicio(EscritorPagina &w, const QString &archivo, FamiliaCabecera familia, const QString &Titulo,
            std::initializer_list<const char *> captions)
{
    // The file must be open before the first line goes out. The table started below is left open
    // for the rows.
    w.Abre(archivo);
    w.Linea(Marcado(CabeceraHTML(familia, QStringLiteral("C.R.M."), false)));
    EscribeTituloPagina(w, Titulo);
    w.Linea(u"<TABLE CLASS=TableDetalles WIDTH=100%>"_html);
    w.Linea(u"<TR> "_html);
    // One caption per cell of the rows that follow, in the same order; the literals are read as
    // Latin-1.
    for (const char *t : captions)
        w.Linea(Marcado(QStringLiteral("<TD CLASS=TableCaption> ") + QLatin1StringView(t) + QStringLiteral(" </TD>")));
    w.Linea(u"</TR>"_html);
}

void CeldaPaginasArticulos(EscritorPagina &w, const Marcado &abre, const QVariant &valor)
{
    w << abre << valor << u"</TD>"_html;
}

} // namespace

SentenciaSQL SentenciaArticulosConsumidos(const QString &Fecha_Desde, const QString &Fecha_Hasta,
                                          const QString &Cuenta_Desde, const QString &Cuenta_Hasta, bool clientes)
{
    const SentenciaSQL c = CondicionPaginasArticulos(Fecha_Desde, Fecha_Hasta, Cuenta_Desde, Cuenta_Hasta, {}, {});
    const QString v = clientes ? QStringLiteral("dbo.VT_RankingConsumo_Cliente") : QStringLiteral("dbo.VT_RankingConsumoCPRA");
    // The customers' sum is turned round: a Consumo of -12 shows as 12. The suppliers' sum stays
    // as the view has it.
    const QString cantidad = clientes ? QStringLiteral("SUM(") + v + QStringLiteral(".Consumo) * - 1 AS Cantidad")
                                      : QStringLiteral("SUM(") + v + QStringLiteral(".Consumo)  AS Cantidad");
    // The conditions have to stand between the join and the GROUP BY. Cuenta is part of the group,
    // so an article taken by two accounts gives two rows.
    return {QStringLiteral(" SELECT     ") + v + QStringLiteral(".IdArticulo, dbo.V_DESKORA.DESCRIPCION, ") + cantidad +
                QStringLiteral(", ") + v + QStringLiteral(".Cuenta FROM         ") + v +
                QStringLiteral(" INNER JOIN  dbo.V_DESKORA ON ") + v +
                QStringLiteral(".IdArticulo = dbo.V_DESKORA.IDARTICULO") + c.texto + QStringLiteral("  GROUP BY ") + v +
                QStringLiteral(".IdArticulo, dbo.V_DESKORA.DESCRIPCION, ") + v + QStringLiteral(".Cuenta order by ") + v +
                QStringLiteral(".IdArticulo"),
            c.parametros};
}

// The accounts come before the dates here, the other way round from SentenciaArticulosConsumidos.
// All are QString, so a call with the pairs swapped still compiles and filters the wrong columns.
SentenciaSQL SentenciaArticulosVendidos(const QString &Cuenta_Desde, const QString &Cuenta_Hasta,
                                        const QString &Fecha_Desde, const QString &Fecha_Hasta,
                                        const QString &IdArticulo)
{
    const SentenciaSQL c = CondicionPaginasArticulos(Fecha_Desde, Fecha_Hasta, Cuenta_Desde, Cuenta_Hasta,
                                     QStringLiteral("VT_RankingConsumo_Cliente.IdARticulo"), IdArticulo);
    // The sign of Consumo is turned for both figures: -3 at a ValorVenta of 50 gives Cantidad 3
    // and Total 150. TOP 100 PERCENT limits nothing.
    return {QStringLiteral(" SELECT     TOP 100 PERCENT dbo.VT_RankingConsumo_Cliente.Fecha, "
                           "dbo.VT_RankingConsumo_Cliente.IdArticulo, dbo.V_DESKORA.DESCRIPCION, "
                           " dbo.VT_RankingConsumo_Cliente.Consumo * - 1 AS Cantidad, dbo.VT_RankingConsumo_Cliente.ValorVenta, "
                           "dbo.VT_RankingConsumo_Cliente.ValorVenta * (dbo.VT_RankingConsumo_Cliente.Consumo * -1) AS Total,  "
                           "dbo.VT_RankingConsumo_Cliente.Cuenta "
                           " FROM         dbo.VT_RankingConsumo_Cliente INNER JOIN "
                           "dbo.V_DESKORA ON dbo.VT_RankingConsumo_Cliente.IdArticulo = dbo.V_DESKORA.IDARTICULO ") +
                c.texto +
                QStringLiteral(" ORDER BY dbo.VT_RankingConsumo_Cliente.Fecha, dbo.VT_RankingConsumo_Cliente.IdArticulo, "
                               "dbo.VT_RankingConsumo_Cliente.Cuenta "),
            c.parametros};
}

// The member pClientes picks the customers' or the suppliers' view; captions and cells are the
// same for both. After an error the result still holds the number of rows written.
ResultadoPagina clsConsCptesVtas::writeHTML4(const QString &strNombreArchivo, const QString &Titulo, const QString &,
                                             const QString &Fecha_Desde, const QString &Fecha_Hasta,
                                             const QString &Cuenta_Desde, const QString &Cuenta_Hasta)
{
    DLL_BaseDatos &db = baseDatos();
    const SentenciaSQL s = SentenciaArticulosConsumidos(Fecha_Desde, Fecha_Hasta, Cuenta_Desde, Cuenta_Hasta, pClientes);
    EscritorPagina w;
    Recordset rs;
    ResultadoPagina r;
    r.completo = EjecutaPagina(w, entorno, {
        [&] {
            Inicio(w, strNombreArchivo, FamiliaCabecera::Clientes, Titulo,
                   {"Articulo", "Descripcion", "Cantidad", "Cuenta"});
        },
        [&] { AbreSentencia(db, rs, s); },
        [&] {
            FilasDeTabla(w, rs, entorno, r.filas, [&] {
                // The link is built from a text even when the code is Null, while the cell shows
                // the field as it came.
                const QString codigo = TextoValor(DLL_Utilidades::ValorNoNulo(rs.valor(0)));
                w << Marcado(QStringLiteral("<TD CLASS=TableRow2><B><A HREF=") + LinkArticulo(codigo) + u'>') << rs.valor(0)
                  << u"</A></B></TD>"_html;
                CeldaPaginasArticulos(w, u"<TD CLASS=TableRow2>"_html, rs.valor(1));
                CeldaPaginasArticulos(w, u"<TD CLASS=TableRow2 align=right>"_html, rs.valor(2));
                CeldaPaginasArticulos(w, u"<TD CLASS=TableRow2>"_html, rs.valor(3));
            });
        },
        [&] { w.Cierra(); },
    });
    return r;
}

// Works as writeHTML4 does, but on the connection and surroundings given by the caller, and with
// plain cells in place of links.
ResultadoPagina EscribePaginaArticulosVendidos(DLL_BaseDatos &base, const QString &strNombreArchivo,
                                               const QString &Titulo, const QString &Cuenta_Desde,
                                               const QString &Cuenta_Hasta, const QString &Fecha_Desde,
                                               const QString &Fecha_Hasta, const QString &IdArticulo,
                                               const EntornoPagina &entorno)
{
    const SentenciaSQL s = SentenciaArticulosVendidos(Cuenta_Desde, Cuenta_Hasta, Fecha_Desde, Fecha_Hasta, IdArticulo);
    EscritorPagina w;
    Recordset rs;
    ResultadoPagina r;
    r.completo = EjecutaPagina(w, entorno, {
        [&] {
            Inicio(w, strNombreArchivo, FamiliaCabecera::Articulos, Titulo,
                   {"Fecha", "Articulo", "Descripcion", "Cantidad", "Importe", "Total", "Cuenta"});
        },
        [&] { AbreSentencia(base, rs, s); },
        [&] {
            FilasDeTabla(w, rs, entorno, r.filas, [&] {
                // ValorFecha turns a date that arrives as text into a date-time before it is
                // written.
                CeldaPaginasArticulos(w, u"<TD CLASS=TableRow2>"_html, ValorFecha(rs.valor(0)));
                CeldaPaginasArticulos(w, u"<TD CLASS=TableRow2>"_html, rs.valor(1));
                CeldaPaginasArticulos(w, u"<TD CLASS=TableRow2>"_html, rs.valor(2));
                for (int i : {3, 4, 5}) CeldaPaginasArticulos(w, u"<TD CLASS=TableRow2 align=right>"_html, rs.valor(i));
                CeldaPaginasArticulos(w, u"<TD CLASS=TableRow2>"_html, rs.valor(6));
            });
        },
        [&] { w.Cierra(); },
    });
    return r;
}
