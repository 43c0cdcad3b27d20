// The voucher list page of the customer browser (clsConsCptesVtas::writeHTML).

#include "pages/cls_cons_cptes_vtas.h"

#include "core/sesion.h"
#include "pages/enlaces.h"
#include "pages/escritor_pagina.h"
#include "platform/basedatos.h"
#include "platform/fechas.h"
#include "platform/utilidades.h"

#include <QHash>

namespace {

// Wraps a string built at run time as markup, the counterpart of the _html literals. Give it only
// tags and links put together here; names and amounts go to the writer unwrapped, as values.
Marcado MPaginaComprobantes(const QString &s) { return Marcado(s); }

// Result columns of the two layouts, by position.
enum ColOrdinaria { oFecha, oTc, oId, oCuenta, oNombre, oImporte, oMoneda, oUsuario, oAnulada };
// Positions 0 to 5 are the same in both layouts. From 6 on they part, since an order has no
// currency column: USUARIO is 7 in the ordinary layout and 6 here, ANULADA 8 and 7. The order must
// follow the SELECT lists of SentenciaListaComprobantes.
enum ColPedidos { pFecha, pTc, pId, pCuenta, pNombre, pImporte, pUsuario, pAnulada, pEntrega, pRecepcion };

// The columns the caption row names and the detail rows span.
constexpr int kColumnasOrdinaria = 9;
// Ten columns are read but eleven shown, because the delay is worked out from the two dates. A
// caption added to writeHTML changes this number too.
constexpr int kColumnasPedidos = 11;

// Seven captions in either case, matching one by one the column positions that detalle picks for
// the same asiento; the two lists change together.
void CaptionesDetalle(EscritorPagina &w, bool asiento)
{
    const QStringList c = asiento ? QStringList{QStringLiteral("Cuenta"), QStringLiteral("Descripcion"),
                                                QStringLiteral("Comprobante"), QStringLiteral("Importe"),
                                                QStringLiteral("D/H"), QStringLiteral("Moneda"), QStringLiteral("Cotiza")}
                                  : QStringList{QStringLiteral("Tipo"), QStringLiteral("Articulo"),
                                                QStringLiteral("Descripcion"), QStringLiteral("Unidad"),
                                                QStringLiteral("Cantidad"), QStringLiteral("Importe"),
                                                QStringLiteral("Total")};
    for (const QString &t : c) w.Linea(MPaginaComprobantes(QStringLiteral("<TD CLASS=TableCaption> ") + t + QStringLiteral(" </TD>")));
}

} // namespace

// A base set on the object wins; otherwise the session's connection is used. The caller gets a
// reference and does not own it.
DLL_BaseDatos &clsConsCptesVtas::baseDatos() const
{
    return base ? *base : Contexto().gBase();
}

// Runs as four steps under EjecutaPagina: head and captions, query, rows with totals, foot. The
// layout and the statement are settled before that, outside its error report, so an error raised
// there goes straight to the caller.
ResultadoPagina clsConsCptesVtas::writeHTML(const QString &strNombreArchivo, const ParametrosListaComprobantes &p)
{
    DLL_BaseDatos &db = baseDatos();
    const QString T = TablaListaComprobantes(p.Tc_Origen, pClientes);
    const bool pedidos = p.Tc_Origen == u"OC";
    const SentenciaSQL s = SentenciaListaComprobantes(p, pClientes);
    const int cImporte = pedidos ? int(pImporte) : int(oImporte);
    const int cUsuario = pedidos ? int(pUsuario) : int(oUsuario);
    const int cAnulada = pedidos ? int(pAnulada) : int(oAnulada);
    EscritorPagina w;
    Recordset rs;
    ResultadoPagina r;
    Currency total;
    int anulados = 0;
    QHash<QString, QString> monedas;   // currency code -> description
    // Looks each currency code up once and keeps the answer, so 500 vouchers in two currencies
    // take two queries. The result is a copy, so a later insert that moves the hash's entries
    // cannot spoil it.
    const auto moneda = [&](const QVariant &codigo) {
        const QString c = TextoValor(DLL_Utilidades::ValorNoNulo(codigo));
        auto it = monedas.constFind(c);
        if (it == monedas.constEnd())
            it = monedas.insert(c, TextoValor(db.ObtieneValorCampo(QStringLiteral("TA_MONEDAS"), c,
                                                                   QStringLiteral("Descripcion"), QStringLiteral("Codigo"), 8)));
        return *it;
    };
    // Writes the lines of one voucher as a nested table, and nothing when it has none. It opens a
    // recordset per call, so a list of 300 vouchers with detail runs 300 more queries.
    const auto detalle = [&](const QString &tc, const QString &id) {
        // These four types must be the ones SentenciaDetalleComprobante sends to the ledger
        // entries, because captions and columns are chosen here by the same test.
        const bool asiento = tc == u"PG" || tc == u"OPG" || tc == u"CB" || tc == u"CBCT";
        const SentenciaSQL d = SentenciaDetalleComprobante(T, tc, id);
        Recordset lineas;
        if (!db.AbreRecordset(d.texto, lineas, Cursor::SoloAdelante, Bloqueo::SoloLectura, d.parametros))
            LanzaErrorBase(db);
        if (lineas.Eof()) return;
        // The lines in a table of their own, across the voucher's row.
        w.Linea(MPaginaComprobantes(QStringLiteral("<TR><TD COLSPAN=") + QString::number(pedidos ? kColumnasPedidos : kColumnasOrdinaria) +
                  QStringLiteral("><TABLE WIDTH= 100%>")));
        w.Linea(u"<TR>"_html);
        CaptionesDetalle(w, asiento);
        w.Linea(u"</TR>"_html);
        // The entry query has nine columns; positions 2 (MedioDePago) and 4 (FECHA) are passed
        // over. The item query shows its seven in order.
        const QList<int> columnas = asiento ? QList<int>{0, 1, 3, 5, 6, 7, 8} : QList<int>{0, 1, 2, 3, 4, 5, 6};
        for (; !lineas.Eof(); lineas.MoveNext()) {
            w.Linea(u"<TR>"_html);
            for (int i : columnas) {
                w << u"<TD CLASS=TableRow3>"_html << DLL_Utilidades::ValorNoNulo(lineas.valor(i)) << u"</TD>"_html;
                w.FinLinea();
            }
            w.Linea(u"</TR>"_html);
        }
        w.Linea(u"</TABLE></TD></TR>"_html);
    };

    r.completo = EjecutaPagina(w, entorno, {
        [&] {
            w.Abre(strNombreArchivo);
            w.Linea(MPaginaComprobantes(getCabeceraHTML(QStringLiteral("Consulta Comprobantes"), false)));
            EscribeTituloPagina(w, p.Titulo);
            w.Linea(u"<TABLE CLASS=TableDetalles WIDTH=100%>"_html);
            w.Linea(u"<TR> "_html);
            w.Lineas({QStringLiteral("<TD CLASS=TableCaption> Fecha </TD>"), QStringLiteral("<TD CLASS=TableCaption> Tc</TD>"),
                      QStringLiteral("<TD CLASS=TableCaption> Numero</TD>"),
                      QStringLiteral("<TD CLASS=TableCaption> Cuenta </TD>"),
                      QStringLiteral("<TD CLASS=TableCaption> Nombre </TD>"),
                      QStringLiteral("<TD CLASS=TableCaption align=right> Importe </TD>")});
            if (pedidos)
                w.Lineas({QStringLiteral("<TD CLASS=TableCaption align=right> Fh.Pactada </TD>"),
                          QStringLiteral("<TD CLASS=TableCaption align=right> Entrega </TD>"),
                          QStringLiteral("<TD CLASS=TableCaption align=right> Atraso </TD>")});
            else
                w.Linea(u"<TD CLASS=TableCaption> Moneda </TD>"_html);
            w.Lineas({QStringLiteral("<TD CLASS=TableCaption> Usuario </TD>"),
                      QStringLiteral("<TD CLASS=TableCaption> Anul </TD>"), QStringLiteral("</TR>")});
        },
        [&] {
            // The head is already in the file at this point, so a failed query leaves an open
            // page, which EjecutaPagina marks and closes.
            if (!db.AbreRecordset(s.texto, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, s.parametros))
                LanzaErrorBase(db);
        },
        [&] {
            if (rs.Eof()) return;
            for (; !rs.Eof(); rs.MoveNext()) {
                if (entorno.procesaEventos) entorno.procesaEventos();
                // The statement converts ANULADA to INT, so toInt reads a number, and whatever is
                // not 0 counts as annulled.
                const QVariant anul = rs.valor(cAnulada);
                // Null is no annulment.
                const bool anulada = !anul.isNull() && anul.toInt() != 0;
                const QString clase = anulada ? QStringLiteral("TableRow2") : QStringLiteral("TableRow");
                const QString abre = QStringLiteral("<TD CLASS=") + clase + u'>';
                const QString abreBlanco = QStringLiteral("<TD CLASS=") + clase + QStringLiteral("> ");
                const QString tc = TextoValor(rs.valor(oTc));
                const QString id = TextoValor(rs.valor(oId));
                // The attribute has no quotes, so the link must not hold a space, which would end
                // it early.
                const QString enlace = QStringLiteral("<B><A HREF=") + LinkComprobante(tc, id) + u'>';
                const QVariant importe = rs.valor(cImporte);

                w << u"<TR>"_html << MPaginaComprobantes(abre) << ValorFecha(rs.valor(oFecha)) << u"</TD>"_html;
                w << MPaginaComprobantes(abre + enlace) << tc << u"</A></B></TD>"_html;
                w << MPaginaComprobantes(abre + enlace) << id << u"</A></B></TD>"_html;
                w << MPaginaComprobantes(abre) << rs.valor(oCuenta) << u"</TD>"_html;
                w << MPaginaComprobantes(abre) << rs.valor(oNombre) << u"</TD>"_html;
                w << MPaginaComprobantes(QStringLiteral("<TD CLASS=") + clase + QStringLiteral(" align=right> ")) << importe << u"</TD>"_html;
                if (pedidos) {
                    const QVariant entrega = ValorFecha(rs.valor(pEntrega));
                    const QVariant recepcion = ValorFecha(rs.valor(pRecepcion));
                    w << MPaginaComprobantes(abreBlanco) << entrega << u"</TD>"_html;
                    w << MPaginaComprobantes(abreBlanco) << recepcion << u"</TD>"_html;
                    w << MPaginaComprobantes(abreBlanco);
                    // Whole days between the calendar dates, times ignored: agreed on the 10th and
                    // received on the 13th gives 3, received on the 8th gives -2. Unless both
                    // values are date-times the cell stays empty.
                    if (entrega.typeId() == QMetaType::QDateTime && recepcion.typeId() == QMetaType::QDateTime)
                        w << QString::number(entrega.toDateTime().date().daysTo(recepcion.toDateTime().date()));
                    w << u"</TD>"_html;
                } else {
                    w << MPaginaComprobantes(abreBlanco) << moneda(rs.valor(oMoneda)) << u"</TD>"_html;
                }
                w << MPaginaComprobantes(abreBlanco) << DLL_Utilidades::ValorNoNulo(rs.valor(cUsuario)) << u"</TD>"_html;
                w << MPaginaComprobantes(abreBlanco) << DLL_Utilidades::ValorNoNulo(anul) << u"</TD>"_html << u"</TR>"_html;
                w.FinLinea();
                // A Null amount counts 0.
                if (!anulada) total += ImporteDeValor(importe);
                // Annulled vouchers count here but not in the total. An amount of 100, an NC of 30
                // (the query returns it as -30) and an annulled 50 give TOTAL 70, COMPROBANTES 3
                // and ANULADOS 1.
                ++r.filas;
                if (anulada) ++anulados;
                // Called after the voucher's own row is closed, since the detail adds a row of its
                // own to the same table.
                if (p.ConDetalleCpte) detalle(tc, id);
            }
            w << u"<TR><TD CLASS=TableRow3>----</TD><TD CLASS=TableRow3>----</TD><TD CLASS=TableRow3>----</TD>"
                 "<TD CLASS=TableRow3>----</TD><TD CLASS=TableRow3> TOTAL </TD><TD CLASS=TableRow3 align=right> "_html
              << TextoImporte(total) << u"</TD><TD CLASS=TableRow3> ----</TD><TD CLASS=TableRow3> ----</TD></TR>"_html;
            w.FinLinea();
            // Both counts use the total's cell layout, with the label under Nombre and the number
            // under Importe.
            for (const auto &[rotulo, n] : {std::pair{QStringLiteral("COMPROBANTES"), r.filas},
                                            std::pair{QStringLiteral("ANULADOS"), anulados}}) {
                w << u"<TR><TD CLASS=TableRow3></TD><TD CLASS=TableRow3></TD><TD CLASS=TableRow3></TD>"
                     "<TD CLASS=TableRow3></TD><TD CLASS=TableRow3> "_html
                  << rotulo << u" </TD><TD CLASS=TableRow3 align=right> "_html << QString::number(n)
                  << u"</TD><TD CLASS=TableRow3> </TD><TD CLASS=TableRow3> </TD></TR>"_html;
                w.FinLinea();
            }
            w.Linea(u"</TABLE>"_html);
        },
        [&] {
            w.Linea(u"<BR>Se resaltan los comprobantes anulado<BR></body></html>"_html);
            w.Cierra();
        },
    });
    return r;
}
