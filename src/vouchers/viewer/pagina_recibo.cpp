/*
 * Writes the page of one receipt or payment as a chain of sections that share a single row,
 * parte_. leeParte loads that row first, and the later sections take the party, the amounts and
 * part of their query values from it. When no row is found the sections that depend on it are
 * skipped, but the page is still closed. Sales and purchase vouchers come from different tables
 * with different columns, and leeParte evens out the discounts and withholdings so that one
 * section can print both. The request's voucher type, branch, number and letter identify the
 * voucher in every query.
 */
#include "vouchers/viewer/pagina_recibo.h"

#include "core/importe_letras.h"
#include "pages/enlaces_visor.h"
#include "pages/escritor_pagina.h"
#include "platform/basedatos.h"
#include "platform/currency.h"
#include "platform/utilidades.h"

namespace {

// Turns a string into the markup type. It is called here just with kDerecha, the opening of a
// cell; values from the database are written without it.
Marcado MPaginaRecibo(const QString &t) { return Marcado(t); }

// The comparison ignores case but needs the whole code: "opg" is a payment, "PGX" is not.
bool esPago(const QString &tc)
{
    for (const char *c : {"PG", "OPG", "PGFP"})
        if (tc.compare(QLatin1StringView(c), Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

PaginaRecibo::PaginaRecibo(DLL_BaseDatos &base, PedidoPaginaRecibo pedido)
    : PaginaDetalle(base), pedido_(std::move(pedido))
{
}

// Reads a column of the shared row, so it gives the voucher's data only once leeParte has run.
QVariant PaginaRecibo::parte(const char *columna) const
{
    return parte_[QLatin1StringView(columna)];
}

PaginaRecibo::Sentencia PaginaRecibo::SentenciaParte() const
{
    // Both statements end in the same two placeholders, so one key serves either. The voucher id
    // is the plain joining of branch, number and letter, "0001" + "00001234" + "A" giving
    // "000100001234A". Nothing is padded here, so the request has to bring the parts at full
    // width.
    const QVariantList clave{DLL_Utilidades::FormateaCodigo(pedido_.iTc, 4),
                             pedido_.iSucursal + pedido_.iNumero + pedido_.iLetra};
    // The two select lists are not the same. Only the sales one has IDCOMPLEMENTO, the summed
    // DESCUENTOS and the three withholdings, so code that reads them must check EsVenta or rely on
    // what leeParte fills in. The left joins keep the voucher even when its account or business
    // unit has no matching row.
    if (pedido_.EsVenta)
        return {QStringLiteral(
                    "SELECT NOMBRE,COMENTARIOS, v_mv_cpte.DOMICILIO, v_mv_cpte.LOCALIDAD,CUENTA,IDCOMPLEMENTO, "
                    "CODIGOPOSTAL, FECHA, v_mv_cpte.comentarios, v_mv_cpte.TELEFONO, MATRICULA,MODELO,SERIE, "
                    "FECHAESTINICIO,FECHAESTFIN, ma_cuentasadic.contacto,unegocio, V_TA_UnidadNegocio.descripcion as "
                    "unegociodescripcion, isnull(importe,0) as importe, isnull(RETGAN_Importe,0) as RETGAN_Importe "
                    ",isnull(RETIBR_Importe,0) as RETIBR_Importe,isnull(RETIVA_Importe,0) as RETIVA_Importe,  "
                    "(V_MV_Cpte.impdescuento1 + V_MV_Cpte.impdescuento2 + V_MV_Cpte.impdescuento3 + "
                    "V_MV_Cpte.impdescuento4) AS DESCUENTOS ,   V_MV_Cpte.ImporteIva,v_mv_cpte.AlicIvaRec, "
                    "V_MV_Cpte.ImporteIvaRec,V_MV_Cpte.ImporteIva2,V_MV_Cpte.ImpIVA3,V_MV_Cpte.ImpIVA4 FROM V_MV_Cpte  "
                    "with(nolock) LEFT OUTER JOIN MA_CUENTASADIC ON V_MV_Cpte.CUENTA = MA_CUENTASADIC.CODIGO LEFT "
                    "OUTER JOIN V_TA_UnidadNegocio ON V_MV_Cpte.UNEGOCIO = V_TA_UnidadNegocio.Codigo WHERE "
                    "V_MV_Cpte.TC=? and V_MV_Cpte.idcomprobante=?"),
                clave};
    return {QStringLiteral(
                "SELECT NOMBRE,COMENTARIOS, c_mv_cpte.DOMICILIO, c_mv_cpte.LOCALIDAD,CUENTA, CODIGOPOSTAL, FECHA, "
                "c_mv_cpte.comentarios, c_mv_cpte.TELEFONO,  ma_cuentasadic.contacto,unegocio, "
                "V_TA_UnidadNegocio.descripcion as unegociodescripcion, isnull(importe,0) as importe, "
                "c_mv_Cpte.importe_s_iva, c_mv_Cpte.porcdescuento1, c_mv_Cpte.impdescuento1 , c_mv_Cpte.porcdescuento2, "
                "c_mv_Cpte.impdescuento2 , c_mv_Cpte.porcdescuento3, c_mv_Cpte.impdescuento3, c_mv_Cpte.porcdescuento4, "
                "c_mv_Cpte.impdescuento4, c_mv_Cpte.ImporteImpuestosInternos,   c_mv_Cpte.ImporteIva,"
                "c_mv_cpte.AlicIvaRec, c_mv_Cpte.ImporteIvaRec,c_mv_Cpte.ImporteIva2 FROM C_MV_Cpte  with(nolock) LEFT "
                "OUTER JOIN MA_CUENTASADIC ON C_MV_Cpte.CUENTA = MA_CUENTASADIC.CODIGO LEFT OUTER JOIN "
                "V_TA_UnidadNegocio ON C_MV_Cpte.UNEGOCIO = V_TA_UnidadNegocio.Codigo WHERE C_MV_Cpte.TC=? and "
                "C_MV_Cpte.idcomprobante=?"),
            clave};
}

// Lists the lines of the voucher's entry except those on the party's own account, which is the
// last bound value. That account comes from parte_, so the statement is right only after leeParte.
// Here the voucher is found by separate columns, and each part is formatted to its column's width,
// unlike the joined id of SentenciaParte.
PaginaRecibo::Sentencia PaginaRecibo::SentenciaDetallePago() const
{
    // DEBE-HABER needs its brackets because of the hyphen, which would otherwise be read as a
    // subtraction. The row is later read under the name without them.
    return {QStringLiteral("SELECT CUENTA, MA_CUENTAS.DESCRIPCION,NROCOMPROBANTEBANCARIO,V_TA_BANCOS.IDBANCO,tj_cuotas, "
                           "V_TA_BANCOS.DESCRIPCION AS DESCRIPCIONBANCO, VENCIMIENTO,[DEBE-HABER],IMPORTE  from "
                           "MV_ASIENTOS  with(nolock) left join MA_CUENTAS on MA_CUENTAS.Codigo = MV_ASIENTOS.Cuenta "
                           "left join V_TA_BANCOS on V_TA_BANCOS.IdBanco = MV_ASIENTOS.IdBanco Where TC=? and "
                           "SUCURSAL=? and NUMERO=? and LETRA=? and cuenta <> ?"),
            {DLL_Utilidades::FormateaCodigo(pedido_.iTc, 4), DLL_Utilidades::FormateaCodigo(pedido_.iSucursal, 4),
             DLL_Utilidades::FormateaCodigo(pedido_.iNumero, 8), DLL_Utilidades::FormateaCodigo(pedido_.iLetra, 4),
             parte("Cuenta")}};
}

PaginaRecibo::Sentencia PaginaRecibo::SentenciaAfectados() const
{
    // The vouchers a payment settles are purchase vouchers, whichever table
    // holds the payment itself.
    const bool compras = !pedido_.EsVenta || esPago(pedido_.iTc);
    const QString t = compras ? QStringLiteral("C_MV_CPTE") : QStringLiteral("V_MV_CPTE");
    // Every %1 becomes the table name, which is one of the two constants above, while the
    // request's values stay bound. In MV_APLICACION the plain columns name this voucher and the
    // _ORIGEN ones the voucher it settles. Both tables have an IMPORTE, so the applied part is
    // renamed APLICADO to keep it apart from the original amount.
    return {QStringLiteral("SELECT %1.FECHA,%1.IMPORTE, MV_APLICACION.TCO_ORIGEN,MV_APLICACION.SUCURSAL_ORIGEN,"
                           "MV_APLICACION.NUMERO_ORIGEN,MV_APLICACION.LETRA_ORIGEN,MV_APLICACION.IDCOMPROBANTE_ORIGEN, "
                           "MV_APLICACION.IMPORTE AS APLICADO from MV_APLICACION, %1 WHERE MV_APLICACION.TCO_ORIGEN=%1.TC "
                           "AND MV_APLICACION.IDCOMPROBANTE_ORIGEN=%1.IDCOMPROBANTE AND MV_APLICACION.TC=? and "
                           "MV_APLICACION.SUCURSAL=? and MV_APLICACION.NUMERO=? and MV_APLICACION.LETRA=?")
                .arg(t),
            {DLL_Utilidades::FormateaCodigo(pedido_.iTc, 4), DLL_Utilidades::FormateaCodigo(pedido_.iSucursal, 4),
             DLL_Utilidades::FormateaCodigo(pedido_.iNumero, 8), DLL_Utilidades::FormateaCodigo(pedido_.iLetra, 4)}};
}

// Lists the sections in page order. leeParte has to come before everything wrapped in conParte,
// and a new section that reads parte_ should be wrapped the same way.
std::vector<PaginaRecibo::Seccion> PaginaRecibo::secciones()
{
    // Sections that need the party write nothing without it.
    const auto conParte = [this](void (PaginaRecibo::*s)()) {
        // The condition is handed over as a function, not as a value: while this list is being
        // built the party has not been read, and a value taken now would switch the sections off.
        return si([this] { return hayParte(); }, [this, s] { (this->*s)(); });
    };
    // The last argument clears parte_. leeParte leaves the row untouched when it finds nothing, so
    // without this a second run could show the party of the first.
    std::vector<Seccion> r = inicio(FamiliaCabecera::Detalle, QStringLiteral("BSC001RECIBOdetalle"),
                                    {pedido_.iTc, pedido_.iSucursal, pedido_.iNumero, pedido_.iLetra}, false,
                                    [this] { parte_ = {}; });
    r.insert(r.end(), {
        [this] { leeParte(); },
        conParte(&PaginaRecibo::filasParte),
        conParte(&PaginaRecibo::detallePago),
        conParte(&PaginaRecibo::afectados),
        conParte(&PaginaRecibo::total),
        conParte(&PaginaRecibo::concepto),
        conParte(&PaginaRecibo::descuentos),
        conParte(&PaginaRecibo::historialRecibo),
        conParte(&PaginaRecibo::unidad),
        [this] { cierre(); },
    });
    return r;
}

void PaginaRecibo::unidad()
{
    unidadNegocio(parte("UNegocio"), parte("unegociodescripcion"));
}

// Loads the shared row and gives a purchase voucher the columns that descuentos expects. With no
// result it returns early, hayParte stays false and the wrapped sections write nothing.
void PaginaRecibo::leeParte()
{
    Recordset rs = abre(SentenciaParte());
    if (rs.vacio()) return;
    parte_.carga(rs);
    if (!pedido_.EsVenta) {
        // The purchase vouchers keep the four discounts apart and no
        // withholding: the discounts added up (none when one is missing),
        // and no withholding.
        QVariant suma;
        Currency total;
        // Follows the sales statement, where adding the four columns in SQL gives null as soon as
        // one of them is null. Discounts of 10, 5, 0 and 0 give 15; 10, null, 0 and 0 give no
        // value, even though the loop still runs to its end.
        bool completa = true;
        for (const char *c : {"impdescuento1", "impdescuento2", "impdescuento3", "impdescuento4"}) {
            const QVariant d = parte(c);
            completa = completa && !d.isNull();
            total += ImporteDeValor(d);
        }
        if (completa) suma = TextoImporte(total);
        // Stored under the name the sales statement gives its sum, so the reader need not know
        // which side the voucher is on.
        parte_.pon(QStringLiteral("DESCUENTOS"), suma);
        // Zero matches the sales side, where isnull turns a missing withholding into 0.
        for (const char *c : {"RETGAN_Importe", "RETIBR_Importe", "RETIVA_Importe"}) parte_.pon(QString::fromLatin1(c), 0);
    }
}

// Starts with a row and ends by closing a table it does not open, so a table must already be open
// when it runs.
void PaginaRecibo::filasParte()
{
    EscritorPagina &e = w();
    e << u"<TR VALIGN=TOP><TD> </TD><TD class=TableCabeceraCaption COLSPAN=5>"_html << u"<B>Sr/s.:</B></TD>"_html
      << u"<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>"_html << parte("Nombre") << u"</TD>"_html
      << u"<TD> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>"_html << parte("Cuenta") << u"</TD>"_html
      << u"<TD> </TD><TD class=TableCabeceraValor COLSPAN=14>"_html << u"<B>"_html
      << pedido_.iTc + u' ' + pedido_.iSucursal + pedido_.iNumero + pedido_.iLetra << u"</B></TD>"_html;
    e.FinLinea();
    e << u"<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP>"_html;
    // The purchase statement does not select this column, so the cell stays empty on that side.
    if (pedido_.EsVenta) e << parte("IdComplemento");
    e << u"</TD></TR>"_html;
    e.FinLinea();
    e << u"<TR VALIGN=TOP><TD> </TD><TD class=TableCabeceraCaption COLSPAN=8>"_html << u"<B>Domicilio:</B></TD>"_html
      << u"<TD class=TableCabeceravalor COLSPAN=15 NOWRAP>"_html << parte("Domicilio") << u"</TD>"_html
      << u"</TR><TR VALIGN=TOP><TD> </TD><TD class=TableCabeceraCaption COLSPAN=8>"_html << u"<B>Localidad:</B></TD>"_html
      << u"<TD class=TableCabeceravalor COLSPAN=27 NOWRAP>"_html << parte("Localidad") << u"</TD>"_html
      << u"<TD cOLSPAN=4> </TD><TD class=TableCabeceraCaption COLSPAN=5>"_html << u"<B>Cp.</B></TD>"_html
      << u"<TD class=TableCabeceraValor COLSPAN=4 NOWRAP>"_html << parte("CODIGOPOSTAL") << u"</TD>"_html
      << u"<TD COLSPAN=3> </TD><TD class=TableCabeceraCaption COLSPAN=11>"_html << u"<B>Fecha:</B></TD>"_html
      << u"<TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=5 NOWRAP>"_html << FechaPagina(parte("fecha"))
      << u"</TD></TR>"_html;
    e.FinLinea();
    e << u"<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=15>"_html << u"<B>Observaciones:</B></TD>"_html
      << u"<TD class=TableCabeceraValor COLSPAN=1><B>"_html << parte("comentarios") << u"</B></TD>"_html
      << u"</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=4>"_html
      << u"<B>Contacto:</B></TD><TD COLSPAN=3> </TD>"_html << u"<TD class=TableCabeceraValor COLSPAN=19>"_html
      << parte("Contacto") << u"</TD>"_html << u"<TD COLSPAN=8> </TD><TD class=TableCabeceraCaption COLSPAN=4>"_html
      << u"<B>Tel:</B></TD><TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=6>"_html << parte("Telefono")
      << u"</TD><TD COLSPAN=3> </TD></TR>"_html;
    e.FinLinea();
    e.Linea(u"</TABLE>"_html);
}

// The caption row and the callback must stay in step: seven captions, seven cells. The sixth
// caption is blank and stands over the DEBE-HABER column.
void PaginaRecibo::detallePago()
{
    tabla(SentenciaDetallePago(), QStringLiteral("DETALLES DEL PAGO "),
          QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>MEDIO DE PAGO</TD>"
                         "<TD CLASS=TableCABDetalle>NUMERO</TD><TD CLASS=TableCABDetalle >BANCO</TD>"
                         "<TD CLASS=TableCABDetalle >VENCIMIENTO</TD><TD CLASS=TableCABDetalle >CUOTAS</TD>"
                         "<TD CLASS=TableCABDetalle ALIGN=RIGHT ></TD>"
                         "<TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD></TR>"),
          [&] {
              // The callback writes the cells of one line and takes its data from fila(), the row
              // that tabla is at.
              const Recordset &r = fila();
              const auto v = [&r](const char *c) { return r.valor(QLatin1StringView(c)); };
              EscritorPagina &e = w();
              // The texts are joined first and then written as one value, as "account -
              // description".
              e << u"<TD CLASS=TableRowdETALLE>"_html << TextoValor(v("Cuenta")) + QStringLiteral(" - ") +
                                                            TextoValor(v("Descripcion"))
                << u"</TD>"_html;
              e << u"<TD CLASS=TableRowdETALLE>"_html << v("NROCOMPROBANTEBANCARIO") << u"</TD>"_html;
              e << u"<TD CLASS=TableRowdETALLE>"_html << TextoValor(v("IdBanco")) + u' ' + TextoValor(v("DescripcionBanco"))
                << u"</TD>"_html;
              e << u"<TD CLASS=TableRowdETALLE>"_html << FechaPagina(v("vencimiento")) << u"</TD>"_html;
              e << u"<TD CLASS=TableRowdETALLE>"_html << DLL_Utilidades::ValorNoNulo(v("TJ_cuotas")) << u"</TD>"_html;
              e << u"<TD CLASS=TableRowdETALLE>"_html << v("DEBE-HABER") << u"</TD>"_html;
              e << MPaginaRecibo(kDerecha) << v("Importe") << u"</TD>"_html;
          });
}

// One line for each voucher settled, with its full amount beside the part this voucher covers: an
// invoice of 1000 paid in part shows 1000 and, say, 400.
void PaginaRecibo::afectados()
{
    tabla(SentenciaAfectados(), QStringLiteral("COMPROBANTES AFECTADOS"),
          QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>FECHA</TD>"
                         "<TD CLASS=TableCABDetalle>COMPROBANTE</TD>"
                         "<TD CLASS=TableCABDetalle ALIGN =RIGHT>IMPORTE ORIGINAL</TD>"
                         "<TD CLASS=TableCABDetalle ALIGN =RIGHT >APLICADO</TD></TR>"),
          [&] {
              const Recordset &r = fila();
              const auto v = [&r](const char *c) { return r.valor(QLatin1StringView(c)); };
              EscritorPagina &e = w();
              e << u"<TD CLASS=TableRowdETALLE>"_html << FechaPagina(v("fecha")) << u"</TD>"_html;
              const QString tc = TextoValor(v("Tco_Origen"));
              // The link takes the four parts of the key separately, while the visible text uses
              // the type and the joined id.
              celdaEnlace(LinkVisorComprobante(tc, TextoValor(v("Sucursal_Origen")), TextoValor(v("Numero_Origen")),
                                               TextoValor(v("Letra_Origen"))),
                          tc + u' ' + TextoValor(v("IDCOMPROBANTE_ORIGEN")));
              e << MPaginaRecibo(kDerecha) << v("Importe") << u"</TD>"_html;
              e << MPaginaRecibo(kDerecha) << v("Aplicado") << u"</TD>"_html;
          });
}

void PaginaRecibo::total()
{
    // The amount is turned into text once, and that text feeds both the words and the figure in
    // parentheses, so the two cannot differ.
    const QString importe = TextoValor(parte("importe"));
    EscritorPagina &e = w();
    e << u"</table></table><br><hr HEIGHT=3 NOSHADE><table  NOSHADE BORDER=0  CELLSPACING=0 CELLPADDING=0>"
         u"<tr BGCOLOR=FFFFFF>"_html
      << u"<td class=TableCABpIE ><B> TOTAL:   </B></td>"_html << u"<td class=TableCABpIE>"_html << u"&nbsp;&nbsp;"_html
      << ImporteEnLetras(importe) + QStringLiteral(" (") + importe + u')' << u"</td> </TR></TABLE>"_html;
    e.FinLinea();
}

// Prints the same comentarios column that filasParte shows under Observaciones.
void PaginaRecibo::concepto()
{
    EscritorPagina &e = w();
    e << u"<table NOSHADE BORDER=0  CELLSPACING=0 CELLPADDING=0><tr BGCOLOR=FFFFFF>"_html
      << u"<td class=TableCABpIE ><B> EN CONCEPTO DE:   </B></td>"_html << u"<td class=TableCABpIE>"_html
      << u"&nbsp;&nbsp;"_html << parte("comentarios") << u"</td> </TR></TABLE>"_html;
    e.FinLinea();
}

// Reads four names that exist on both sides: the sales statement selects them, and leeParte adds
// them for purchases. Renaming one means changing all three places.
void PaginaRecibo::descuentos()
{
    EscritorPagina &e = w();
    e << u"<BR><table  NOSHADE BORDER=1 CELLSPACING=0 CELLPADDING=0><tr BGCOLOR=FFFFFF>"_html
      << u"<td class=TableCABpIE > <B> DESCUENTOS OTORGADOS &nbsp;</B></td>"_html << u"<td class=TableCABpIE>&nbsp"_html
      << parte("DESCUENTOS") << u"</td></TR><TR>"_html << u"<td class=TableCABpIE> <B> RETENCION GANACIAS   </B></td>"_html
      << u"<td class=TableCABpIE>&nbsp"_html << parte("RetGan_Importe") << u"</td></TR><TR>"_html
      << u"<td class=TableCABpIE> <B> RETENCION I. BRUTOS  </B></td>"_html << u"<td class=TableCABpIE>&nbsp"_html
      << parte("RETIBR_Importe") << u"</td></TR><TR>"_html << u"<td class=TableCABpIE> <B> RETENCION IVA   </B></td>"_html
      << u"<td class=TableCABpIE>&nbsp"_html << parte("RetIVA_importe") << u"</td></TR>"_html
      << u"</table> <hr HEIGHT=3 NOSHADE>"_html;
    e.FinLinea();
}

// On the sales side the history is also given the voucher's complement. The purchase row has no
// such column, so the shorter call is used there.
void PaginaRecibo::historialRecibo()
{
    const QString id = pedido_.iSucursal + pedido_.iNumero + pedido_.iLetra;
    historial(pedido_.EsVenta ? SentenciaAcciones(pedido_.iTc, id, parte("IdComplemento"))
                              : SentenciaAcciones(pedido_.iTc, id),
              true);
}

// Runs whether or not the party was found, so the document is always ended. The entry link needs
// only the request, not parte_.
void PaginaRecibo::cierre()
{
    w().Linea(u"</font></TABLE>"_html);
    enlaceAsiento(LinkVisorAsiento(pedido_.iTc, pedido_.iSucursal, pedido_.iNumero, pedido_.iLetra));
    w().Linea(u"</body></html>"_html);
}
