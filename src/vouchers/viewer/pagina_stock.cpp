/*
 * Writes the page of one stock movement from V_PRASKO, which is read twice with the same key: once
 * for the header data and once for the items. The first row of the header query is kept in
 * cabecera_, and the sections after it run only if that row was found. The history and business
 * unit take their values from it, so the header must be read before them. The closing tags and the
 * entry link are written in either case.
 */
#include "vouchers/viewer/pagina_stock.h"

#include "pages/enlaces_visor.h"
#include "pages/escritor_pagina.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"

PaginaStock::PaginaStock(DLL_BaseDatos &base, PedidoPaginaStock pedido) : PaginaDetalle(base), pedido_(std::move(pedido))
{
}

QVariant PaginaStock::cabecera(const char *columna) const
{
    return cabecera_[QLatin1StringView(columna)];
}

// V_PRASKO also supplies the item lines under this same key, so a movement with several items can
// return several rows here. The left joins keep a movement whose deposit or business unit has no
// match.
PaginaStock::Sentencia PaginaStock::SentenciaCabecera() const
{
    return {QStringLiteral(
                "SELECT TC, IDCOMPROBANTE, FECHA,CUENTAPROVEEDOR,IDCOMPLEMENTO, CONTROLADOPOR, UNEGOCIO, "
                "V_TA_UnidadNegocio.descripcion as unegociodescripcion,V_PRASKO.IDDEPOSITO,V_TA_DEPOSITO.DESCRIPCION AS "
                "DESCDEP FROM V_PRASKO  with(nolock) LEFT OUTER JOIN V_TA_DEPOSITO ON V_PRASKO.IDDEPOSITO = "
                "V_TA_DEPOSITO.IDDEPOSITO LEFT OUTER JOIN V_TA_UnidadNegocio ON V_PRASKO.UNEGOCIO = "
                "V_TA_UnidadNegocio.Codigo WHERE TC=? and idcomprobante=?"),
            {DLL_Utilidades::FormateaCodigo(pedido_.iTc, 4), clave().id()}};
}

PaginaStock::Sentencia PaginaStock::SentenciaItems() const
{
    return {QStringLiteral("SELECT IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,COSTO,PRECIOVENTA, ANULADO  from V_PRASKO  "
                           "with(nolock) WHERE TC=? and idcomprobante=?"),
            {DLL_Utilidades::FormateaCodigo(pedido_.iTc, 4), clave().id()}};
}

// With EsVenta set the history is narrowed by the complement, which comes from cabecera_, so the
// header must be loaded first.
PaginaStock::Sentencia PaginaStock::SentenciaHistorial() const
{
    if (!pedido_.EsVenta) return SentenciaAcciones(pedido_.iTc, clave().id());
    return SentenciaAcciones(pedido_.iTc, clave().id(), cabecera("IDCOMPLEMENTO"));
}

std::vector<PaginaStock::Seccion> PaginaStock::secciones()
{
    // Sections that need the movement write nothing without it.
    const auto conMovimiento = [this](const Seccion &s) { return si([this] { return hayMovimiento(); }, s); };
    // The final argument empties cabecera_, because the header section below leaves it as it was
    // when the query finds nothing.
    std::vector<Seccion> r =
        inicio(FamiliaCabecera::Detalle, QStringLiteral("BSC001CBTEdetalle"), clave(), true, [this] { cabecera_ = {}; });
    r.insert(r.end(), {
        [this] {
            Recordset rs = abre(SentenciaCabecera());
            if (!rs.vacio()) cabecera_.carga(rs);
        },
        conMovimiento([this] { fechaDeposito(); }),
        conMovimiento([this] { items(); }),
        conMovimiento([this] { tablaAplicados(SentenciaAplicadosPor(clave(), false), clave(), {}); }),
        conMovimiento([this] { tablaAplicantes(SentenciaAplicantesA(clave(), false), clave(), {}); }),
        conMovimiento([this] {
            // Only a purchase order, "OC" in either case, has this block; for an "IR" the section
            // writes nothing.
            if (pedido_.iTc.compare(u"OC", Qt::CaseInsensitive) == 0) informesRecepcion(clave());
        }),
        conMovimiento([this] { historial(SentenciaHistorial(), true); }),
        conMovimiento([this] { unidadNegocio(cabecera("UNEGOCIO"), cabecera("unegociodescripcion")); }),
        [this] { w().Linea(u"</TABLE>"_html); },
        [this] { enlaceAsiento(LinkVisorAsiento(pedido_.iTc, pedido_.iSucursal, pedido_.iNumero, pedido_.iLetra)); },
        [this] { w().Linea(u"</body></html>"_html); },
    });
    return r;
}

// Opens and closes its own table. The deposit is shown as code and description joined, for example
// "3 - CENTRAL".
void PaginaStock::fechaDeposito()
{
    EscritorPagina &e = w();
    e << u"<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5>"_html << u"<B>FECHA: </B></TD>"_html
      << u"<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>"_html << FechaPagina(cabecera("FECHA"))
      << u"</TD>"_html << u"<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5>"_html
      << u"<B>DEPOSITO: </B></TD>"_html << u"<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>"_html
      << TextoValor(cabecera("IDDEPOSITO")) + QStringLiteral(" - ") + TextoValor(cabecera("DESCDEP")) << u"</TD>"_html;
    e.FinLinea();
    e.Linea(u"<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP></TD></TR>"_html);
    e.Linea(u"</TABLE>"_html);
}

void PaginaStock::items()
{
    // The three names tell tablaArticulos which columns hold the unit, the quantity and the price,
    // so they must match the select list of SentenciaItems.
    tablaArticulos(SentenciaItems(), QStringLiteral("IDUNIDAD"), QStringLiteral("CANTIDAD"), QStringLiteral("PRECIOVENTA"),
                   [this] {
                       // The first line tells whether the movement is annulled
                       // (a missing flag is not).
                       const QVariant anulado = fila().valor(QStringLiteral("ANULADO"));
                       // Any number other than zero counts as annulled, so both 1 and -1 bring up
                       // the banner. Text that is not a number converts to 0 and does not.
                       if (!anulado.isNull() && anulado.toDouble() != 0)
                           w().Linea(u"<BR> **** ESTE COMPROBANTE SE ENCUENTRA ANULADO **** <BR>"_html);
                   });
}
