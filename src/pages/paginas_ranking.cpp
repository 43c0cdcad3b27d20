/*
 * Builds the SQL of the consumption rankings and writes their HTML pages. Both page writers end in
 * Escribe, which reads the list of groups and, for each group, opens a second statement for its
 * articles and writes titles, rows and totals as it goes. The group and article statements both
 * take their date bounds from Periodo, so the two cover the same days. Escribe reads the results
 * by column position, so the order of the selected columns is part of the contract between the
 * statement builders and the page. The row style and the running sums live across groups within
 * one page.
 */
#include "pages/paginas_ranking.h"

#include "pages/enlaces.h"
#include "pages/escritor_pagina.h"
#include "pages/marco_pagina.h"
#include "platform/basedatos.h"
#include "platform/currency.h"
#include "platform/utilidades.h"

namespace {

// Cliente runs the same statements as Rubro, grouped by idrubro; the two differ just in the title
// given to the rows without an id.
enum class Agrupa { Familia, Rubro, Cliente };

// " where fecha >=? and fecha <=?" and its values, by the bounds given.
SentenciaSQL Periodo(const PeriodoRanking &p, const QString &palabra)
{
    // The values are appended in the order of their marks, because they are bound by position.
    // With both bounds empty the result is an empty text with no values, which callers can append
    // as it is.
    SentenciaSQL s;
    if (!p.desde.isEmpty()) {
        s.texto = palabra + QStringLiteral("fecha >=?");
        s.parametros << FechaLigada(p.desde);
    }
    if (!p.hasta.isEmpty()) {
        // An empty text here means no lower bound was written, so this condition must bring the
        // opening word itself: with only `hasta` given and " where ", the result is " where fecha
        // <=?".
        s.texto += (s.texto.isEmpty() ? palabra : QStringLiteral(" and ")) + QStringLiteral("fecha <=?");
        s.parametros << FechaLigada(p.hasta);
    }
    return s;
}

// The column names go into the text unbound, so callers must pass fixed names, never data.
// Grouping by id and name together means an id stored with two names comes out as two rows.
SentenciaSQL Grupos(const QString &id, const QString &nombre, const PeriodoRanking &p)
{
    const SentenciaSQL c = Periodo(p, QStringLiteral(" where "));
    return {QStringLiteral("select ") + id + u',' + nombre + QStringLiteral(" from pl_rankingconsumo ") + c.texto +
                QStringLiteral(" group by ") + id + u',' + nombre + QStringLiteral(" order by ") + id + QStringLiteral(" asc "),
            c.parametros};
}

// The article query of a group; `columnaId` and `agrupa` are fixed texts.
SentenciaSQL Articulos(const QString &columnaId, const QString &id, const QString &agrupa, const PeriodoRanking &p)
{
    SentenciaSQL s;
    // The rows without an id (Null or empty) are one group.
    const QString donde = id.trimmed().isEmpty() ? QStringLiteral("ISNULL(") + columnaId + QStringLiteral(",'')=''")
                                                 : columnaId + QStringLiteral("=?");
    // The group condition always opens the WHERE, so the period joins it with " and ".
    const SentenciaSQL c = Periodo(p, QStringLiteral(" and "));
    // The sums are stored with the opposite sign and are turned here. With ValorCosto adding up to
    // -100 and ValorVenta to -150, Costo is 100, Venta 150, Utilidad (-150 + 100) * -1 = 50 and
    // Margen 50. A zero cost gives a margin of 100 instead of a division by zero. The outer select
    // fixes the column order that Escribe reads as 0 to 6.
    s.texto = QStringLiteral("SELECT IdArticulo, DESCRIPCION,Cantidad, Costo, Venta,Utilidad,  CASE WHEN costo <> 0 THEN "
                             "Utilidad * 100 / Costo ELSE 100 END AS Margen FROM  (SELECT IdArticulo, DESCRIPCION, ") +
              agrupa +
              QStringLiteral("SUM(ValorCosto) * - 1 AS Costo, SUM(ValorVenta) * - 1 AS Venta, SUM(Consumo) * - 1 AS "
                             "Cantidad,  (SUM(ValorVenta) - SUM(ValorCosto)) * - 1 AS Utilidad FROM PL_RANKINGCONSUMO "
                             "where ") +
              donde + c.texto + QStringLiteral("  GROUP BY IdArticulo, DESCRIPCION") +
              (agrupa.isEmpty() ? QString() : QStringLiteral(",Familia_Nivel, Familia")) + QStringLiteral(") AS a");
    // The id's mark comes before those of the period, so its value must be first. The ISNULL form
    // has no mark, and adding a value for it would shift the others.
    if (!id.trimmed().isEmpty()) s.parametros << id;
    s.parametros += c.parametros;
    return s;
}


void Titulo(EscritorPagina &w, const QString &texto, bool derecha)
{
    w << u"<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=100%><TR CLASS=TableTitulo><td ALIGN=left >"_html << texto
      << (derecha ? u"</td><TD ALIGN=right ></td></TR></TABLE>"_html : u"</td><TD ALIGN=left ></td></TR></TABLE>"_html);
    w.FinLinea();
}

// With `tipoValido` false the page still gets its heading and its end, but no groups. `modos` and
// `TotalizarDetalle` belong to the caller and are changed by the closing step.
ResultadoPagina Escribe(DLL_BaseDatos &base, const QString &archivo, Agrupa agrupa, bool tipoValido,
                        const PeriodoRanking &periodo, ModosRanking &modos, bool &TotalizarDetalle,
                        const EntornoPagina &entorno)
{
    ResultadoPagina r;
    EscritorPagina w;
    Recordset grupos;
    QString clase = QStringLiteral("TableRowPar");
    Currency cantidad, costo, venta, utilidad;
    bool sinGrupoEscrito = false;
    const QString sinGrupo = agrupa == Agrupa::Familia ? QStringLiteral("SIN FAMILIA")
                             : agrupa == Agrupa::Rubro ? QStringLiteral("SIN RUBRO")
                                                       : QStringLiteral("SIN CLIENTE");

    // Writes one group: title, article rows and totals, the last two depending on `modos`. The
    // article statement runs even when neither is wanted.
    const auto grupo = [&](const QString &id, const QString &nombre) {
        const bool vacio = id.trimmed().isEmpty();
        if (vacio) {
            // The group list can hold several rows without an id, such as Null and empty ones or
            // ones with different names, while the article statement gathers them all. Without
            // this flag their articles would be repeated under each.
            if (sinGrupoEscrito) return;   // the rows without an id are listed once
            sinGrupoEscrito = true;
            Titulo(w, sinGrupo, false);
        } else if (agrupa == Agrupa::Familia) {
            QStringList nivel;
            // When the levels cannot be read, the family gets a single title made from its own id
            // and name.
            if (!AveriguaLen(base, id, nivel)) nivel = {QStringLiteral("(") + id.trimmed() + QStringLiteral(") ") + nombre.trimmed()};
            for (const QString &parte : std::as_const(nivel)) Titulo(w, parte, true);
        } else {
            Titulo(w, QStringLiteral("(") + id.trimmed() + QStringLiteral(") ") + nombre.trimmed(), true);
        }
        w.Lineas({QStringLiteral("</TABLE>"), QStringLiteral("<TABLE CLASS=TableDetalles WIDTH=100%>"), QStringLiteral("<TR>")});

        Recordset rs;
        // The id is brought to the width used for the comparison: 15 for a family, 4 for a
        // category. A blank category id skips FormateaCodigo so that Articulos still sees it as
        // blank and selects the rows without one.
        AbreSentencia(base, rs, agrupa == Agrupa::Familia
                           ? SentenciaArticulosFamilia(DLL_Utilidades::AlineaIzquierda(id, 15), periodo)
                           : SentenciaArticulosRubro(vacio ? QString() : DLL_Utilidades::FormateaCodigo(id, 4), periodo));
        for (; !rs.Eof(); rs.MoveNext()) {
            if (modos.MostrarFilasRanking) {
                w.Linea(u"<TR>"_html);
                // Any class other than TableRowPar turns into it. The first row of the page is
                // therefore TableRowImpar, while the first row after a totals line, which leaves
                // TableRow2, is TableRowPar.
                clase = clase.compare(QStringLiteral("TableRowPar"), Qt::CaseInsensitive) == 0 ? QStringLiteral("TableRowImpar")
                                                                                              : QStringLiteral("TableRowPar");
                // The callback is optional; calling it on each row lets the caller handle its
                // events during a long page.
                if (entorno.procesaEventos) entorno.procesaEventos();
                const QString codigo = TextoValor(DLL_Utilidades::ValorNoNulo(rs.valor(0)));
                w << Marcado(QStringLiteral("<TD CLASS=") + clase + QStringLiteral("><A HREF=") +
                             LinkCampoValor({{QStringLiteral("IdArticulo"), codigo}}) + u'>')
                  << rs.valor(0) << u" </A></TD>"_html;
                w.FinLinea();
                w << Marcado(QStringLiteral("<TD align=left CLASS=") + clase + u'>') << rs.valor(1) << u"</TD>"_html;
                w.FinLinea();
                for (int i = 2; i <= 6; ++i) {
                    w << Marcado(QStringLiteral("<TD align=right CLASS=") + clase + u'>') << rs.valor(i) << u"</TD>"_html;
                    w.FinLinea();
                }
                ++r.filas;
            }
            // Summed outside the test for visible rows, so the totals are right when only titles
            // and totals are shown.
            if (modos.TotalizarRanking) {
                cantidad += ImporteDeValor(rs.valor(2));
                costo += ImporteDeValor(rs.valor(3));
                venta += ImporteDeValor(rs.valor(4));
                utilidad += ImporteDeValor(rs.valor(5));
            }
            if (modos.MostrarFilasRanking) w.Linea(u"\r"_html);
        }
        if (modos.MostrarFilasRanking) w.Linea(u"</TR> "_html);
        if (modos.TotalizarRanking) {
            if (modos.MostrarFilasRanking) {
                w << u"<TR>"_html;
                for (int i = 0; i < 6; ++i) w << Marcado(QStringLiteral("<TD CLASS=") + clase + QStringLiteral(">       </TD>"));
                w.Linea(u"</TR>\r"_html);
            }
            clase = QStringLiteral("TableRow2");
            // The margin of the group, by the rule of the article rows.
            const QString margen = TextoMostrado(costo == Currency{} ? 100.0 : utilidad.aDouble() * 100 / costo.aDouble());
            const auto celda = [&](const QString &abre, const QString &valor) {
                w << Marcado(abre + clase + u'>') << valor << u"</TD>"_html;
                w.FinLinea();
            };
            celda(QStringLiteral("<TD width=175 CLASS="), QStringLiteral("TOTALES"));
            celda(QStringLiteral("<TD width=200 align=right CLASS="), QStringLiteral(" "));
            celda(QStringLiteral("<TD width=163 align=right CLASS="), TextoImporte(cantidad));
            celda(QStringLiteral("<TD width=105 align=right CLASS="), TextoImporte(costo));
            celda(QStringLiteral("<TD width=105 align=right CLASS="), TextoImporte(venta));
            celda(QStringLiteral("<TD width=140 align=right CLASS="), TextoImporte(utilidad));
            celda(QStringLiteral("<TD align=right  CLASS="), margen);
            // The sums are declared outside this lambda, so they must return to zero here or the
            // next group would start from this one's totals.
            cantidad = costo = venta = utilidad = Currency{};
            w.Linea(u"</TR>"_html);
        }
    };

    // The steps are, in order, the heading, the groups and the closing.
    r.completo = EjecutaPagina(w, entorno, {
        [&] {
            w.Abre(archivo);
            w.Linea(Marcado(CabeceraHTML(FamiliaCabecera::Ventana, QStringLiteral("VedeRozo"), false)));
            w.Lineas({QStringLiteral("<TABLE CLASS=TableDetalles WIDTH=100%>"), QStringLiteral("<TR> ")});
            for (const char *t : {"IDArticulo", "Descripcion", "Cantidad", "Costo", "Venta", "Utilidad", "Margen"})
                w.Linea(Marcado(QStringLiteral("<TD CLASS=TableCaption> ") + QLatin1StringView(t) + QStringLiteral("</TD>")));
            w.Linea(u"</TR> "_html);
        },
        [&] {
            if (!tipoValido) return;
            AbreSentencia(base, grupos, agrupa == Agrupa::Familia ? SentenciaGruposFamilia(periodo) : SentenciaGruposRubro(periodo));
            for (; !grupos.Eof(); grupos.MoveNext())
                grupo(TextoValor(DLL_Utilidades::ValorNoNulo(grupos.valor(0))),
                      TextoValor(DLL_Utilidades::ValorNoNulo(grupos.valor(1))));
        },
        [&] {
            w.Linea(u"</TABLE>"_html);
            // Both switches are cleared only after the groups are written, since `grupo` reads
            // TotalizarRanking for every article. The caller has to set them again before the next
            // page that needs totals.
            TotalizarDetalle = false;
            modos.TotalizarRanking = false;
            w.Linea(u"</body></html>\r"_html);
            w.Cierra();
        },
    });
    return r;
}

} // namespace

SentenciaSQL SentenciaGruposFamilia(const PeriodoRanking &p)
{
    return Grupos(QStringLiteral("idfamilia"), QStringLiteral("familia"), p);
}

SentenciaSQL SentenciaGruposRubro(const PeriodoRanking &p)
{
    return Grupos(QStringLiteral("idrubro"), QStringLiteral("rubro"), p);
}

SentenciaSQL SentenciaArticulosFamilia(const QString &idFamilia, const PeriodoRanking &p)
{
    return Articulos(QStringLiteral("idfamilia"), idFamilia, QStringLiteral("Familia_Nivel, Familia, "), p);
}

SentenciaSQL SentenciaArticulosRubro(const QString &idRubro, const PeriodoRanking &p)
{
    return Articulos(QStringLiteral("idrubro"), idRubro, QString(), p);
}

bool AveriguaLen(DLL_BaseDatos &base, const QString &IdFamilia, QStringList &Nivel)
{
    const qsizetype largo = IdFamilia.size();
    // The statement below brings six id and name pairs, one for every two characters; a longer id
    // would ask for columns past the last one.
    if (largo < 2 || largo > 12 || largo % 2 != 0) return false;
    Recordset rs;
    AbreSentencia(base, rs,
         {QStringLiteral("select id1,nivel1,id2,nivel2,id3,nivel3,id4,nivel4,id5,nivel5,id6,nivel6 from PL_RANKINGCONSUMO "
                         "where idfamilia=?"),
          {DLL_Utilidades::AlineaIzquierda(IdFamilia, 15)}});
    // Only the first row found is used, so the level names are those of that row.
    if (rs.Eof()) return false;
    QStringList partes;
    // Level k is in columns 2k and 2k + 1: the id "010203" has length 6, so k runs from 0 to 2 and
    // columns 0 to 5 give three titles.
    for (int k = 0; k < largo / 2; ++k)
        partes << QStringLiteral("(") + TextoValor(DLL_Utilidades::ValorNoNulo(rs.valor(2 * k))) + QStringLiteral(") ") +
                      TextoValor(DLL_Utilidades::ValorNoNulo(rs.valor(2 * k + 1)));
    Nivel = partes;
    return true;
}

ResultadoPagina writeHTML2(DLL_BaseDatos &base, const QString &strNombreArchivo, const PeriodoRanking &periodo,
                           ModosRanking &modos, bool &TotalizarDetalle, const EntornoPagina &entorno)
{
    return Escribe(base, strNombreArchivo, Agrupa::Familia, true, periodo, modos, TotalizarDetalle, entorno);
}

ResultadoPagina writeHTMLRES(DLL_BaseDatos &base, const QString &strNombreArchivo, const QString &Tipo,
                             const PeriodoRanking &periodo, ModosRanking &modos, bool &TotalizarDetalle,
                             const EntornoPagina &entorno)
{
    // An unknown Tipo falls to Agrupa::Rubro below, but with `tipoValido` false, so that choice
    // never reaches a statement.
    const bool rubro = Tipo.compare(QStringLiteral("Rubro"), Qt::CaseInsensitive) == 0;
    const bool cliente = Tipo.compare(QStringLiteral("Cliente"), Qt::CaseInsensitive) == 0;
    return Escribe(base, strNombreArchivo, cliente ? Agrupa::Cliente : Agrupa::Rubro, rubro || cliente, periodo, modos,
                   TotalizarDetalle, entorno);
}
