/*
 * Writes the result of a query as an HTML table page whose rows open with links built from their
 * own columns. writeHTML is a chain of steps sharing the writer, the recordset, the column names
 * and the running totals, so their order counts: page, heading, query, captions, empty check,
 * rows, totals and closing. There are two layouts: a plain one that keeps the query's column
 * order, and one for cross-tab results, which moves the last two columns to the front and adds
 * totals by row and by column.
 */
#include "reportkeys/tabla_consulta.h"

#include "pages/enlaces.h"
#include "pages/escritor_pagina.h"
#include "pages/marco_pagina.h"
#include "platform/basedatos.h"
#include "platform/currency.h"
#include "platform/utilidades.h"
#include "reportkeys/procedimientos_informes.h"

#include <QStringList>

namespace {

// The bare prefix does not count, since the captions drop these four characters and would be left
// blank.
bool EsSumaTablaConsulta(const QString &n) { return n.size() > 4 && n.startsWith(u"SUM_", Qt::CaseInsensitive); }

Marcado MTablaConsulta(const QString &s) { return Marcado(s); }


}  // namespace

// Returns the number of rows written, 0 for an empty result. modos works both ways:
// TotalizarColumnas may be switched on here and stays on for the caller, while TotalizarDetalle is
// off on return.
int writeHTML(DLL_BaseDatos &base, const QString &archivo, const QString &titulo, const QString &sql,
              const QVariantList &valores, ModosTablaConsulta &modos, const std::function<void()> &procesaEventos,
              const ReportaError &reporta, const EscritorPagina::OpcionesHojas &hojas)
{
    EscritorPagina w;
    w.PonHojas(hojas);
    Recordset rs;
    int filas = 0;
    int n = 0;
    QStringList nombres;
    QVector<Currency> totales;
    Currency granTotal;
    Currency detalle[3];
    QString clase;
    bool vacio = false;
    const auto informa = [&](const ErrorEjecucion &e) {
        // The page is closed before the operator is asked; a disk that
        // fills up on that close ends the page as incomplete.
        try {
            w.Cierra();
        } catch (const ErrorEjecucion &) {
        }
        return reporta ? reporta(e) : MuestraError(e, QStringLiteral("Generar"));
    };
    EjecutaPasos(informa, {
        [&] { w.Abre(archivo); },
        [&] {
            w.Linea(MTablaConsulta(CabeceraHTML(FamiliaCabecera::Ventana, titulo, false)));
            w << u"<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=100%><TR CLASS=TableTitulo><td ALIGN=center >"_html
              << titulo << u"</td><TD ALIGN=center ></td></TR></TABLE>&nbsp"_html;
            w.FinLinea();
        },
        [&] {
            if (!AbreConsultaInforme(base, sql, valores, rs)) LanzaErrorBase(base);
            n = rs.FieldCount();
            // Kept for the later steps, which choose the layout, the captions and the link fields
            // by these names.
            for (int i = 0; i < n; ++i) nombres << rs.nombreCampo(i);
        },
        [&] {
            w.Linea(u"<TABLE CLASS=TableDetalles WIDTH=100%>"_html);
            w.Linea(u"<TR> "_html);
            // One SUM_ name between the first and the last column is enough to turn on the
            // cross-tab layout; the caller may also have set it already.
            for (int i = 1; i <= n - 2; ++i)
                if (EsSumaTablaConsulta(nombres.at(i))) {
                    modos.TotalizarColumnas = true;
                    break;
                }
            const auto caption = [&](const QString &t) {
                w << u"<TD CLASS=TableCaption> "_html << t << u" </TD>"_html;
                w.FinLinea();
            };
            if (modos.TotalizarColumnas && n >= 2) {
                // The row key and row name come last in a cross-tab result but are shown first, so
                // the captions and the cells below must both follow this changed order.
                caption(nombres.at(n - 2));
                caption(nombres.at(n - 1));
                // Drops the aggregate prefix: SUM_2024/01 is headed 2024/01.
                for (int i = 0; i <= n - 3; ++i) caption(nombres.at(i).mid(4));
                w.Linea(u"<TD CLASS=TableRow2>TOTAL</TD>"_html);
                // One total per value column, under the same index as the column in the recordset.
                totales = QVector<Currency>(qMax(0, n - 2));
            } else {
                for (const QString &t : nombres) caption(t);
            }
            w.Linea(u"</TR>\r"_html);
            // Every sheet opens with the title and the captions.
            w.FinCabeceraHoja();
            w.IniciaContextoHoja();
            w.FinContextoHoja(u"</TABLE>"_html);
        },
        [&] {
            if (!rs.Eof()) return;
            // An empty result ends here with its captions and no totals. SaleDeRutina leaves the
            // remaining steps, so the page has to be finished and closed before it.
            vacio = true;
            modos.TotalizarDetalle = false;
            w.Linea(u"</body></html>\r"_html);
            w.Cierra();
            SaleDeRutina();
        },
        [&] {
            const bool sumas = modos.TotalizarColumnas && n >= 2;
            for (; !rs.Eof(); rs.MoveNext()) {
                w.InicioFila();
                // Starts from an empty text, so the first row is TableRowImpar. The class of the
                // last row is used again by the blank cells of the totals step.
                clase = clase == u"TableRowImpar" ? QStringLiteral("TableRowPar") : QStringLiteral("TableRowImpar");
                if (procesaEventos) procesaEventos();
                QList<ParCampoValor> pares;
                // Adds a column to the link as a name and value pair. One-letter names and SUM_
                // columns are passed over, since an amount does not identify the row.
                const auto liga = [&](int i) {
                    const QString &c = nombres.at(i);
                    if (c.size() > 1 && !c.startsWith(u"SUM_", Qt::CaseInsensitive))
                        pares << ParCampoValor{c, TextoValor(DLL_Utilidades::ValorNoNulo(rs.valor(i)))};
                };
                // A first column named TC needs the second one beside it in the link. Otherwise
                // the link carries the row key in the cross-tab layout, or the first column in the
                // plain one.
                if (n > 0 && nombres.at(0).trimmed().compare(QStringLiteral("TC"), Qt::CaseInsensitive) == 0) {
                    liga(0);
                    if (n > 1) liga(1);
                } else if (!sumas) {
                    if (n > 0) liga(0);
                } else if (nombres.at(n - 2).size() > 1) {
                    pares << ParCampoValor{nombres.at(n - 2), TextoValor(DLL_Utilidades::ValorNoNulo(rs.valor(n - 2)))};
                }
                // Without any pair the link is the start mark alone, so the anchor is still
                // written.
                const QString link = pares.isEmpty() ? QString(QChar(MarcaEnlace::Inicio)) : LinkCampoValor(pares);
                w.Linea(u"<TR>"_html);
                const QString ancla = QStringLiteral("<TD CLASS=") + clase + QStringLiteral("><A HREF=") + link + u'>';
                if (sumas) {
                    w << MTablaConsulta(ancla + u' ') << rs.valor(n - 2) << u" </TD>"_html;
                    w.FinLinea();
                    w << MTablaConsulta(ancla + u' ') << rs.valor(n - 1) << u" </TD>"_html;
                    w.FinLinea();
                    Currency totalFila;
                    // The value columns are amounts: exact, in their default text.
                    for (int i = 0; i <= n - 3; ++i) {
                        const QVariant v = rs.valor(i);
                        const Currency monto = ImporteDeValor(v);
                        // A Null amount, as when the row has no data for that pivot value, prints
                        // as a blank cell instead of a zero.
                        w << MTablaConsulta(QStringLiteral("<TD CLASS=") + clase + QStringLiteral(" ALIGN=right> "))
                          << (v.isNull() ? QString() : TextoImporte(monto)) << u" </TD>"_html;
                        w.FinLinea();
                        // Amounts of 100.00 and 50.50 give a row total of 150.50 and go to
                        // totales[0] and totales[1]. The grand total adds up the row totals, so it
                        // agrees with the sum of the column totals too.
                        totalFila += monto;
                        totales[i] += monto;
                    }
                    w << u"<TD CLASS=TableRow2 ALIGN=right> "_html << TextoImporte(totalFila) << u" </TD>"_html;
                    w.FinLinea();
                    granTotal += totalFila;
                } else {
                    if (n > 0) {
                        w << MTablaConsulta(ancla) << rs.valor(0) << u" </TD>"_html;
                        w.FinLinea();
                    }
                    for (int i = 1; i < n; ++i) {
                        // The second and third columns go left, and those from the fourth on go
                        // right.
                        w << MTablaConsulta(QStringLiteral("<TD align=%1 CLASS=").arg(i <= 2 ? u"left" : u"right") + clase + u'>')
                          << rs.valor(i) << u" </TD>"_html;
                        w.FinLinea();
                    }
                    // Sums the fifth to seventh columns. A result of six columns fills only two of
                    // the three totals, and the last stays at zero.
                    if (modos.TotalizarDetalle)
                        for (int k = 0; k < 3 && 4 + k < n; ++k) detalle[k] += ImporteDeValor(rs.valor(4 + k));
                }
                w.Linea(u"</TR>\r"_html);
                ++filas;
            }
        },
        [&] {
            const auto total = [&](const QString &t) {
                w << u"<TD CLASS=TableRow2 align=right >"_html << t << u" </TD>"_html;
                w.FinLinea();
            };
            if (modos.TotalizarDetalle) {
                for (int i = 0; i < 8; ++i)
                    w.Linea(MTablaConsulta(QStringLiteral("<TD CLASS=") + clase + u'>' + QString(11, u' ') + QStringLiteral(" </TD>")));
                for (int i = 0; i < 3; ++i) w.Linea(u"</TR>\r"_html);
                // The label and three blanks take up the first four columns, which puts the three
                // sums under the fifth to seventh, where they were taken.
                total(QStringLiteral("TOTALES"));
                for (int i = 0; i < 3; ++i) total(QStringLiteral(" "));
                for (const Currency &c : detalle) total(TextoImporte(c));
            }
            // The label and one blank stand under the row key and row name; the column totals
            // follow in caption order, and the grand total falls under TOTAL.
            if (modos.TotalizarColumnas && n >= 2) {
                total(QStringLiteral("TOTALES"));
                total(QString(11, u' '));
                for (const Currency &c : totales) total(TextoImporte(c));
                total(TextoImporte(granTotal));
            }
            w.Linea(u"</TABLE>\r"_html);
        },
        [&] {
            modos.TotalizarDetalle = false;
            w.Linea(u"</body></html>\r"_html);
            w.Cierra();
        },
    });
    // Covers a run that stopped before the closing step; the empty result has already cleared the
    // flag itself.
    if (!vacio) modos.TotalizarDetalle = false;
    w.Cierra();
    return filas;
}
