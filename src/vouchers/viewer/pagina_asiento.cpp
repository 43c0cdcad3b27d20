/*
 * Builds the page of a voucher's accounting entry as an ordered list of sections. eligeAsiento has
 * to come before the other entry sections: it fills clave_ (register, month and number of the
 * entry that holds the requested account) and encabezado_, and the statements for the lines and
 * the history read clave_ to narrow themselves to that entry. lineas adds up debe_ and haber_
 * while it writes the rows, and sumas prints them afterwards. Without an account clave_ stays
 * empty, and the lines and the history cover the whole voucher.
 */
#include "vouchers/viewer/pagina_asiento.h"

#include "pages/escritor_pagina.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"

namespace {

// eligeAsiento copies these six columns by position, so encabezado_[2] is the entry number and
// encabezado_[3] the month; a new order here changes what the page prints. The left outer join
// keeps an entry whose business unit has no row in V_TA_UnidadNegocio.
const QString kCabecera = QStringLiteral(
    "SELECT fecha,detalle,[NUMERO ASIENTO], mes_operativo, unegocio, V_TA_UnidadNegocio.descripcion as "
    "unegociodescripcion from mv_asientos  with(nolock) left outer join V_TA_UnidadNegocio on mv_asientos.unegocio= "
    "V_TA_UnidadNegocio.codigo WHERE  TC=? and sucursal=? and numero=? and letra=?");

// The last `n` characters of the value's text, zeros in front.
QString ceros(const QVariant &v, int n) { return (QString(n, u'0') + TextoValor(v)).right(n); }

} // namespace

PaginaAsiento::PaginaAsiento(DLL_BaseDatos &base, PedidoPaginaAsiento pedido)
    : PaginaDetalle(base), pedido_(std::move(pedido))
{
}

// The voucher's key as the header statements take it: the type in its
// stored form, the rest as received.
QString PaginaAsiento::condicionAsiento(QVariantList &valores, const QString &numeroAsiento) const
{
    // Streaming one list into another appends its elements, so the three values land in the order
    // of the three question marks: register, month, number. Callers check that clave_ is filled,
    // as an empty one would leave marks without values. The number's column is a parameter because
    // the entries call it [Numero Asiento] and the history NumeroAsiento.
    valores << clave_;
    return QStringLiteral(" and Tipo_Reg = ? and Mes_Operativo = ? and ") + numeroAsiento + QStringLiteral(" = ?");
}

PaginaAsiento::Sentencia PaginaAsiento::SentenciaEncabezado() const
{
    Sentencia s{kCabecera,
                {DLL_Utilidades::FormateaCodigo(pedido_.tc, 4), pedido_.sucursal, pedido_.numero, pedido_.letra}};
    // Without an account the header is the first row found for the voucher, whichever entry it
    // belongs to.
    if (pedido_.cuenta.isEmpty()) return s;
    if (!clave_.isEmpty()) {
        s.sql += condicionAsiento(s.valores, QStringLiteral("[Numero Asiento]"));
    } else {
        // An account without a line in the voucher: no entry.
        s.sql += QStringLiteral(" and Cuenta=? ");
        s.valores << pedido_.cuenta;
    }
    return s;
}

PaginaAsiento::Sentencia PaginaAsiento::SentenciaLineas() const
{
    Sentencia s{QStringLiteral(
                    "SELECT CUENTA, MA_CUENTAS.DESCRIPCION,NROCOMPROBANTEBANCARIO, V_TA_BANCOS.IDBANCO, tj_cuotas, "
                    "V_TA_BANCOS.DESCRIPCION AS DESCRIPCIONBANCO,VENCIMIENTO,[DEBE-HABER],IMPORTE  from MV_ASIENTOS  "
                    "with(nolock) left join MA_CUENTAS on MA_CUENTAS.Codigo = MV_ASIENTOS.Cuenta left join V_TA_BANCOS "
                    "on V_TA_BANCOS.IdBanco = MV_ASIENTOS.IdBanco Where TC=? and SUCURSAL=? and NUMERO=? and LETRA=?"),
                {DLL_Utilidades::FormateaCodigo(pedido_.tc, 4), DLL_Utilidades::FormateaCodigo(pedido_.sucursal, 4),
                 DLL_Utilidades::FormateaCodigo(pedido_.numero, 8), DLL_Utilidades::FormateaCodigo(pedido_.letra, 4)}};
    // Leaves out the lines of the voucher's other entries, so that the sums belong to the entry
    // named in the heading.
    if (!pedido_.cuenta.isEmpty() && !clave_.isEmpty())
        s.sql += condicionAsiento(s.valores, QStringLiteral("[Numero Asiento]"));
    return s;
}

PaginaAsiento::Sentencia PaginaAsiento::SentenciaHistorial() const
{
    // The history knows the voucher by one joined id: branch 0001, number 00001234 and letter A
    // give 000100001234A.
    Sentencia s = SentenciaAcciones(pedido_.tc, pedido_.sucursal + pedido_.numero + pedido_.letra);
    if (!clave_.isEmpty()) s.sql += condicionAsiento(s.valores, QStringLiteral("NumeroAsiento"));
    return s;
}

std::vector<PaginaAsiento::Seccion> PaginaAsiento::secciones()
{
    std::vector<Seccion> r = inicio(FamiliaCabecera::Detalle, QStringLiteral("ControlDiferenciasCBTEctable"),
                                    {pedido_.tc, pedido_.sucursal, pedido_.numero, pedido_.letra}, true, [this] {
                                        // encabezado_ is filled by appending and the sums by
                                        // adding, so a second run without this reset would keep
                                        // the old entry in front and go on from the old totals.
                                        clave_.clear();
                                        encabezado_.clear();
                                        debe_ = haber_ = Currency();
                                    });
    // The statements are built inside the lambdas, when a section runs, since clave_ is not known
    // while this list is being made.
    r.insert(r.end(), {
        [this] { eligeAsiento(); },
        [this] { encabezado(); },
        [this] { w().Linea(u"</TABLE>"_html); },
        [this] { lineas(); },
        [this] { sumas(); },
        [this] { historial(SentenciaHistorial(), false); },
        [this] { unidad(); },
        [this] { w().Linea(u"</body></html>"_html); },
    });
    return r;
}

void PaginaAsiento::eligeAsiento()
{
    if (!pedido_.cuenta.isEmpty()) {
        // The entry that holds the account's line.
        Recordset rs = abre({QStringLiteral("SELECT * from mv_asientos  with(nolock) left outer join V_TA_UnidadNegocio "
                                            "on mv_asientos.unegocio= V_TA_UnidadNegocio.codigo WHERE  TC=? and "
                                            "sucursal=? and numero=? and letra=? and Cuenta = ?"),
                             {DLL_Utilidades::FormateaCodigo(pedido_.tc, 4), pedido_.sucursal, pedido_.numero,
                              pedido_.letra, pedido_.cuenta}});
        // The first row decides when the account has lines in several entries of the voucher. No
        // row leaves clave_ empty, which sends SentenciaEncabezado to its condition on the
        // account.
        if (!rs.vacio())
            clave_ = {rs.valor(QStringLiteral("Tipo_Reg")), rs.valor(QStringLiteral("Mes_Operativo")),
                      rs.valor(QStringLiteral("numero asiento"))};
    }
    Recordset rs = abre(SentenciaEncabezado());
    if (rs.vacio()) {
        // No entry: the page ends here.
        w().Linea(u"</body></html>"_html);
        // Reached before encabezado_ is filled, so hayAsiento() stays false for a voucher without
        // an entry.
        SaleDeRutina();
    }
    // The order is that of the columns in kCabecera.
    for (int i = 0; i < 6; ++i) encabezado_ << rs.valor(i);
}

void PaginaAsiento::encabezado()
{
    // The indexes below need the six values to be there.
    if (!hayAsiento()) return;
    EscritorPagina &e = w();
    // Month 3 and number 1234 print as 03-00001234.
    e << u"<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption >"_html << u"<B>Asiento N°:</B></TD>"_html
      << u"<TD class=TableCabeceraValor>"_html << ceros(encabezado_[3], 2) + u'-' + ceros(encabezado_[2], 8)
      << u"</TD></tr><tr>"_html << u"<TD class=TableCabeceracaption><B>Fecha:</B></TD>"_html
      << u"<TD class=TableCabeceraValor>"_html << u"&nbsp;"_html << FechaPagina(encabezado_[0])
      << u"</TD></tr><tr>"_html << u"<TD class=TableCabeceraCaption ><B> Comprobante: </TD><TD class=TableCabeceraValor>"_html
      << u"&nbsp;"_html << pedido_.tc + u' ' + pedido_.sucursal + pedido_.numero + pedido_.letra << u"</TD></tr><tr>"_html
      << u"<TD class=TableCabeceraCaption ><B> Concepto: </TD><TD class=TableCabeceraValor>"_html << u"&nbsp;"_html
      << encabezado_[1] << u"</TD></tr>"_html;
    e.FinLinea();
}

void PaginaAsiento::lineas()
{
    tabla(SentenciaLineas(), QStringLiteral("ASIENTOS "),
          QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>CUENTA</TD>"
                         "<TD CLASS=TableCABDetalle>DESCRIPCION</TD><TD CLASS=TableCABDetalle>CHEQUE</TD>"
                         "<TD CLASS=TableCABDetalle >VENCIMIENTO</TD><TD CLASS=TableCABDetalle >CUOTAS</TD>"
                         "<TD CLASS=TableCABDetalle ALIGN =RIGHT >DEBE</TD>"
                         "<TD CLASS=TableCABDetalle ALIGN =RIGHT >HABER</TD></TR>"),
          [&] {
              const Recordset &r = fila();
              const auto nn = [&r](const char *c) { return DLL_Utilidades::ValorNoNulo(r.valor(QLatin1StringView(c))); };
              const QString lado = TextoValor(r.valor(QStringLiteral("DEBE-HABER")));
              // The side is compared as a whole text without regard to case: "d" counts as a
              // debit, an empty side as neither.
              const bool debe = lado.compare(u"D", Qt::CaseInsensitive) == 0;
              const bool haber = lado.compare(u"H", Qt::CaseInsensitive) == 0;
              const QVariant importe = r.valor(QStringLiteral("IMPORTE"));
              EscritorPagina &e = w();
              e << u"<TD CLASS=TableRowdETALLE>"_html << nn("Cuenta") << u"</TD>"_html;
              e << u"<TD CLASS=TableRowdETALLE>"_html << nn("Descripcion") << u"</TD>"_html;
              e << u"<TD CLASS=TableRowdETALLE>"_html
                << TextoValor(nn("NROCOMPROBANTEBANCARIO")) + TextoValor(nn("DescripcionBanco")) << u"</TD>"_html;
              e << u"<TD CLASS=TableRowdETALLE>"_html << FechaPagina(nn("vencimiento")) << u"</TD>"_html;
              e << u"<TD CLASS=TableRowdETALLE>"_html << nn("TJ_cuotas") << u"</TD>"_html;
              // Both amount cells are written for each row, the other side's without a value, so
              // that the columns stay aligned. Lines of D 100, D 50 and H 150 fill two debit cells
              // and one credit cell and leave 150 in both sums.
              e << u"<TD CLASS=TableRowdETALLE ALIGN=RIGHT>"_html << (debe ? importe : QVariant()) << u"</TD>"_html;
              e << u"<TD CLASS=TableROWDetalle ALIGN=RIGHT  >"_html << (haber ? importe : QVariant()) << u"</TD>"_html;
              if (debe) debe_ += ImporteDeValor(importe);
              if (haber) haber_ += ImporteDeValor(importe);
          });
}

void PaginaAsiento::sumas()
{
    // Has to follow lineas, which does the adding; a side without lines prints the zero it was
    // reset to.
    EscritorPagina &e = w();
    e << u"</table></table><br><hr HEIGHT=3 NOSHADE><table width=100% NOSHADE BORDER=0  CELLSPACING=0 CELLPADDING=0>"
         u"<tr BGCOLOR=FFFFFF>"_html
      << u"<td class=TableCABpIE ><B> Suma de Debitos y Creditos: "_html;
    for (int i = 0; i < 72; ++i) e << u"&nbsp;"_html;
    e << u" </B></td>"_html << u"<td></td> <td></td> <td></td> <td></td> <td class=TableCABpIE align=right>"_html
      << TextoImporte(debe_) << u"</td>"_html << u"<td class=TableCABpIE align=right>"_html << TextoImporte(haber_)
      << u"</td></TR></TABLE> <hr HEIGHT=3 NOSHADE>"_html;
    e.FinLinea();
}

void PaginaAsiento::unidad()
{
    // Unit and description are the last two header values, absent when no entry was read.
    if (hayAsiento()) unidadNegocio(encabezado_[4], encabezado_[5]);
}
