/*
 * Writes the detail page of a sales or purchase voucher, and in a second mode the page of a
 * purchase request. The statement methods choose tables and columns by two questions: whether the
 * voucher is a sale, and whether the page is the voucher viewer's (principal()) or the older
 * viewer's. secciones puts the page together: cabeceraPagina resets the state of the run,
 * leeCabecera loads the header row into cabecera_, and the later sections take their values and
 * the keys of their line statements from it. Sections that need that row are skipped without it,
 * while the order preparation and the closing are written regardless. moneda has to run before
 * pieTotales, which prints the currency it finds.
 */
#include "vouchers/viewer/pagina_comprobante.h"

#include "core/configuracion.h"
#include "core/formato.h"
#include "pages/enlaces_visor.h"
#include "pages/escritor_pagina.h"
#include "pages/marco_pagina.h"
#include "platform/basedatos.h"
#include "platform/currency.h"
#include "platform/fechas.h"
#include "platform/utilidades.h"

#include <QLocale>

namespace {

// Turns text put together at run time into Marcado, the type the page's literal tags have, so that
// it goes out through the same overload as they do.
Marcado M(const QString &t) { return Marcado(t); }

// Compares the whole code without regard to case: "cb" is CB, but CBCT is not.
bool es(const QString &tc, const char *codigo) { return tc.compare(QLatin1StringView(codigo), Qt::CaseInsensitive) == 0; }

// For values joined with other text, where a null has to be replaced before the parts are put
// together.
QString valorNoNulo(const QVariant &v) { return TextoValor(DLL_Utilidades::ValorNoNulo(v)); }


} // namespace

// ---- values -----------------------------------------------------------------

QString TextoHoras(const QVariant &minutos)
{
    // Turns minutes into hours with two decimals: 90 gives 1.50 and 100000 gives 1666.67, with the
    // decimal sign of the default locale and no thousands separator. A null value gives an empty
    // text, which keeps a missing time apart from a time of zero. Text values, and others that do
    // not convert to a number, go through ValorNumerico instead of QVariant's own conversion.
    if (!minutos.isValid() || minutos.isNull()) return {};
    bool numero = false;
    double m = minutos.typeId() == QMetaType::QString ? 0.0 : minutos.toDouble(&numero);
    if (!numero) m = ValorNumerico(minutos.toString());
    QLocale local;
    local.setNumberOptions(QLocale::OmitGroupSeparator);
    return local.toString(m / 60.0, 'f', 2);
}

QString TextoNeto(const QVariant &importeSinIva, const QVariant &cantidad)
{
    // Both factors become Currency before they are multiplied, so the product is not worked out in
    // floating point: a net price of 12.50 and a quantity of 3 give 37.50.
    const Currency neto = Currency::desdeVariant(importeSinIva) * Currency::desdeVariant(cantidad);
    return TextoImporte(neto);
}

// ---- statements -------------------------------------------------------------

PaginaComprobante::PaginaComprobante(DLL_BaseDatos &base, PedidoPaginaComprobante pedido)
    : PaginaDetalle(base), pedido_(std::move(pedido))
{
}

PaginaComprobante::~PaginaComprobante() = default;

// The title's description comes from a different statement for each viewer. The older viewer's
// searches V_TA_CPTE with the type as received, without the FormateaCodigo that the header and
// line statements apply.
PaginaComprobante::Sentencia PaginaComprobante::SentenciaTitulo() const
{
    if (principal()) return SentenciaTipo(pedido_.iTc);
    return {QStringLiteral("SELECT DESCRIPCION FROM V_TA_CPTE  with(nolock) WHERE CODIGO=?"), {pedido_.iTc}};
}

PaginaComprobante::Sentencia PaginaComprobante::SentenciaCabecera() const
{
    // Type and joined voucher id, bound in this order to the two question marks that end both the
    // sales and the purchase statement.
    const QVariantList clave{DLL_Utilidades::FormateaCodigo(pedido_.iTc, 4), idComprobante()};
    // Sales use one column list for both viewers. The joins are outer ones, so a voucher still has
    // its header row when its account has no row in MA_CUENTASADIC or its unit none in
    // V_TA_UnidadNegocio. Only the voucher viewer's statement is ordered by id; since leeCabecera
    // takes the first row, that order settles which one it is when several rows share type and id.
    if (pedido_.EsVenta)
        return {QStringLiteral(
                    "SELECT NOMBRE, v_mv_cpte.DOMICILIO, v_mv_cpte.LOCALIDAD,CUENTA,IDCOMPLEMENTO, CODIGOPOSTAL, FECHA, "
                    "v_mv_cpte.observaciones,v_mv_cpte.comentarios, v_mv_cpte.TELEFONO, MATRICULA,MODELO,SERIE, "
                    "FECHAESTINICIO,FECHAESTFIN, ma_cuentasadic.contacto, unegocio, V_TA_UnidadNegocio.descripcion as "
                    "unegociodescripcion,ANULADA,v_mv_cpte.IdVendedor, v_mv_cpte.IDCOND_CPRA_VTA,"
                    " importe,v_mv_cpte.cotizacion, V_MV_Cpte.importe_s_iva, V_MV_Cpte.porcdescuento1, "
                    "V_MV_Cpte.impdescuento1 , V_MV_Cpte.porcdescuento2, V_MV_Cpte.impdescuento2 , "
                    "V_MV_Cpte.porcdescuento3, V_MV_Cpte.impdescuento3, V_MV_Cpte.porcdescuento4, "
                    "V_MV_Cpte.impdescuento4, V_MV_Cpte.ImporteImpuestosInternos,     "
                    "V_MV_Cpte.AlicIva,V_MV_Cpte.AlicIva2,V_MV_Cpte.AlicIva3,V_MV_Cpte.AlicIva4, "
                    "V_MV_Cpte.ImporteIva,v_mv_cpte.AlicIvaRec, V_MV_Cpte.ImporteIvaRec,V_MV_Cpte.ImporteIva2,"
                    "V_MV_Cpte.ImpIVA3,V_MV_Cpte.ImpIVA4,v_mv_cpte.MONEDA,RETIVA_IMPORTE,RETGAN_IMPORTE,RETIBR_IMPORTE"
                    " FROM V_MV_Cpte  with(nolock) LEFT OUTER JOIN "
                    "MA_CUENTASADIC ON V_MV_Cpte.CUENTA = MA_CUENTASADIC.CODIGO LEFT OUTER JOIN "
                    "V_TA_UnidadNegocio ON V_MV_Cpte.UNEGOCIO = V_TA_UnidadNegocio.Codigo "
                    "WHERE V_MV_Cpte.TC=? and V_MV_Cpte.idcomprobante=?") +
                    (principal() ? QStringLiteral(" order by id ") : QString()),
                clave};

    // The older viewer reads neither the remarks, the voided flag nor the rate.
    const QString columnas =
        principal()
            ? QStringLiteral("NOMBRE, c_mv_cpte.DOMICILIO, c_mv_cpte.LOCALIDAD,CUENTA, CODIGOPOSTAL, FECHA, "
                             "c_mv_cpte.comentarios, c_mv_cpte.OBSERVACIONES,  c_mv_cpte.TELEFONO,  "
                             "ma_cuentasadic.contacto, unegocio, V_TA_UnidadNegocio.descripcion as "
                             "unegociodescripcion,ANULADA, importe, c_mv_cpte.cotizacion,")
            : QStringLiteral("NOMBRE, c_mv_cpte.DOMICILIO, c_mv_cpte.LOCALIDAD,CUENTA, CODIGOPOSTAL, FECHA, "
                             "c_mv_cpte.comentarios, c_mv_cpte.TELEFONO,  ma_cuentasadic.contacto, unegocio, "
                             "V_TA_UnidadNegocio.descripcion as unegociodescripcion, importe,");
    // Both column lists end in a comma because this shared tail continues them. It brings the
    // rates AlicIva and AlicIva2 only, which is why pieTotales leaves the third and fourth VAT
    // cells empty for purchases.
    Sentencia s{QStringLiteral("SELECT ") + columnas +
                    QStringLiteral("c_mv_Cpte.importe_s_iva, c_mv_Cpte.porcdescuento1, c_mv_Cpte.impdescuento1 , "
                                   "c_mv_Cpte.porcdescuento2, c_mv_Cpte.impdescuento2 , c_mv_Cpte.porcdescuento3, "
                                   "c_mv_Cpte.impdescuento3, c_mv_Cpte.porcdescuento4, c_mv_Cpte.impdescuento4, "
                                   "c_mv_Cpte.ImporteImpuestosInternos, C_MV_Cpte.AlicIva,C_MV_Cpte.AlicIva2,   "
                                   "c_mv_Cpte.ImporteIva,c_mv_cpte.AlicIvaRec, c_mv_Cpte.ImporteIvaRec,"
                                   "c_mv_Cpte.ImporteIva2"
                                   " FROM C_MV_Cpte  with(nolock) LEFT OUTER JOIN "
                                   "MA_CUENTASADIC ON C_MV_Cpte.CUENTA = MA_CUENTASADIC.CODIGO LEFT OUTER JOIN "
                                   "V_TA_UnidadNegocio ON C_MV_Cpte.UNEGOCIO = V_TA_UnidadNegocio.Codigo "
                                   "WHERE  C_MV_Cpte.TC=? and C_MV_Cpte.idcomprobante=?"),
                clave};
    // An empty account is no account: the condition goes, instead of
    // matching no supplier.
    if (!principal() && !pedido_.Cuenta.trimmed().isEmpty()) {
        // Goes at the end of the text because values are bound by position: the account is the
        // third value and needs the third question mark.
        s.sql += QStringLiteral(" AND Cuenta = ?");
        s.valores << pedido_.Cuenta;
    }
    // The result still ends in its conditions, with no ordering after them.
    return s;
}

// The key of the line tables: type and voucher id, then the header row's
// complement (sales) or account (purchases).
PaginaComprobante::Sentencia PaginaComprobante::conClaveLineas(QString sql) const
{
    // The text received has to end in "TC=", since the first question mark is added right behind
    // it. Marks and values are appended in pairs, so their order always agrees. As the method
    // reads cabecera_, a statement built before leeCabecera has run would carry an empty
    // complement or lose its account.
    Sentencia s{std::move(sql), {DLL_Utilidades::FormateaCodigo(pedido_.iTc, 4), idComprobante()}};
    s.sql += QStringLiteral("? and idcomprobante=?");
    if (pedido_.EsVenta) {
        s.sql += QStringLiteral(" and idcomplemento=?");
        s.valores << cabecera_[QStringLiteral("IdComplemento")];
    } else {
        // A null account leaves the condition out: in SQL "cuenta = null" is true for no row, so
        // the table would come out empty.
        const QVariant cuenta = cabecera_[QStringLiteral("CUENTA")];
        if (!cuenta.isNull()) {
            s.sql += QStringLiteral(" and cuenta = ?");
            s.valores << cuenta;
        }
    }
    return s;
}

// Three shapes, matched by the columns tablaInsumos writes: purchases without a discount, the
// older viewer's sales with it, and the voucher viewer's sales with rate and net price as well.
// Each branch already knows the side of the voucher, so it passes an empty name for the table of
// the other side, which lineas then does not use.
PaginaComprobante::Sentencia PaginaComprobante::SentenciaInsumos() const
{
    if (!pedido_.EsVenta)
        return lineas(QStringLiteral("IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,IMPORTE,TOTAL"), {},
                      QStringLiteral("C_mv_CPTEInsumos"));
    if (!principal())
        return lineas(QStringLiteral("IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,IMPORTE,TOTAL,IMPORTEDTO"),
                      QStringLiteral("V_MV_CPTEInsumos"), {});
    Sentencia s = lineas(QStringLiteral("IDARTICULO,DESCRIPCION,ALICIVA,IMPORTE_S_IVA,IDUNIDAD,CANTIDAD,IMPORTE,TOTAL,"
                                        "IMPORTEDTO"),
                         QStringLiteral("V_MV_CPTEInsumos"), {});
    // Can simply be appended, because conClaveLineas leaves the statement ending in its WHERE
    // conditions.
    s.sql += QStringLiteral(" order by V_MV_CPTEInsumos.id");
    return s;
}

// A line table's statement: the columns, then the table of the voucher's side.
PaginaComprobante::Sentencia PaginaComprobante::lineas(const QString &columnas, const QString &tablaVentas,
                                                      const QString &tablaCompras) const
{
    // Stops at "TC=" on purpose, for conClaveLineas to complete. For the remarks of a sale the
    // whole reads: SELECT TIPO_OBS,OBSERVACION,IMPORTE from V_MV_CPTE_Observ with(nolock) WHERE
    // TC=? and idcomprobante=? and idcomplemento=?
    return conClaveLineas(QStringLiteral("SELECT ") + columnas + QStringLiteral(" from ") +
                          (pedido_.EsVenta ? tablaVentas : tablaCompras) + QStringLiteral("  with(nolock) WHERE TC="));
}

PaginaComprobante::Sentencia PaginaComprobante::SentenciaTareas() const
{
    return lineas(QStringLiteral("IDTAREA,DESCRIPCION,HORAS,VALORHORA,TOTAL"), QStringLiteral("V_MV_CPTETareas"),
                  QStringLiteral("C_mv_CPTETareas"));
}

PaginaComprobante::Sentencia PaginaComprobante::SentenciaObservaciones() const
{
    return lineas(QStringLiteral("TIPO_OBS,OBSERVACION,IMPORTE"), QStringLiteral("V_MV_CPTE_Observ"),
                  QStringLiteral("C_mv_CPTE_Observ"));
}

PaginaComprobante::Sentencia PaginaComprobante::SentenciaMediosPago() const
{
    // The payment means are read from the voucher's accounting entry, leaving out its lines with
    // secuencia 1 or less. A line with tj_cuotas of 1 or more is described by its instalments, so
    // 3 gives "Cuotas: 3"; a smaller or null count falls to the bank voucher number. The inner
    // join drops lines whose account is not in ma_cuentas. Here the key is branch, number and
    // letter apart, not the joined id.
    return {QStringLiteral("SELECT A.[DEBE-HABER] AS DH  , a.VENCIMIENTO , a.CUENTA ,b.descripcion, a.importe, case when "
                           "tj_cuotas >= 1 then CONCAT('Cuotas: ', cast (  a.TJ_Cuotas  as varchar(20))) Else "
                           "a.NroComprobanteBancario end As observaciones \r\n"
                           "from mv_asientos a inner join ma_cuentas b on a.Cuenta = b.Codigo WHERE TC=? and sucursal=? "
                           "and numero = ? and letra = ? and secuencia > 1  "),
            {DLL_Utilidades::FormateaCodigo(pedido_.iTc, 4), pedido_.iSucursal, pedido_.iNumero, pedido_.iLetra}};
}

// The older viewer's applications: those of its account, when it has one.
PaginaComprobante::Sentencia PaginaComprobante::deLaCuenta(Sentencia s) const
{
    // Only works on a statement that ends in its conditions; one with an ORDER BY would break.
    if (conCuenta()) {
        s.sql += QStringLiteral(" and cuenta = ?");
        s.valores << pedido_.Cuenta;
    }
    return s;
}

PaginaComprobante::Sentencia PaginaComprobante::SentenciaAplicados() const
{
    // Both viewers share one statement; the account narrows it only where conCuenta() holds.
    return deLaCuenta(SentenciaAplicadosPor(clave(), principal()));
}

PaginaComprobante::Sentencia PaginaComprobante::SentenciaAplicantes() const
{
    // The date comes from a subquery and not from a join, so each application stays one row even
    // when several sales rows share type and id; the earliest date is taken, and it is null when
    // no sales voucher matches. This is the one case in which aplicantes asks for the date column.
    if (principal() && pedido_.EsVenta)
        // Each applying voucher with its own date.
        return {QStringLiteral(
                    "SELECT (SELECT MIN(V_MV_Cpte.FECHA) FROM V_MV_Cpte  with(nolock) WHERE V_MV_Cpte.TC = "
                    "MV_Aplicacion.TC AND V_MV_Cpte.IDCOMPROBANTE = MV_Aplicacion.IDCOMPROBANTE) AS FECHA,"
                    "MV_Aplicacion.TC,MV_Aplicacion.sucursal,MV_Aplicacion.numero,MV_Aplicacion.letra,"
                    "MV_Aplicacion.IDCOMPROBANTE, MV_Aplicacion.IMPORTE, MV_Aplicacion.TC_PRINT, "
                    "MV_Aplicacion.IDCOMPROBANTE_PRINT from MV_Aplicacion  with(nolock) WHERE TCo_origen=? and "
                    "idcomprobante_origen=?"),
                {DLL_Utilidades::FormateaCodigo(pedido_.iTc, 4), idComprobante()}};
    return deLaCuenta(SentenciaAplicantesA(clave(), principal()));
}

PaginaComprobante::Sentencia PaginaComprobante::SentenciaHistorial() const
{
    // Sales add the complement of the header row, so the statement can only be built once
    // leeCabecera has run. Purchases have none in their column list.
    if (!pedido_.EsVenta) return SentenciaAcciones(pedido_.iTc, idComprobante());
    return SentenciaAcciones(pedido_.iTc, idComprobante(), cabecera_[QStringLiteral("IdComplemento")]);
}

PaginaComprobante::Sentencia PaginaComprobante::SentenciaPreparacion() const
{
    // The type is fixed in the text because preparacion runs for NP vouchers only. The outer join
    // keeps a line whose article is missing from v_ma_articulos, with an empty description, and
    // the order by a.id settles which line comes first and so names the preparation in the
    // heading.
    return {QStringLiteral("select a.idarticulo, c.descripcion, a.idunidad, a.cantidad, a.cantidadpreparada, "
                           "b.idpreparacion, b.fecha_inicio, b.fecha_finalizacion, b.usuario from "
                           "MV_PREPARACION_DETALLES a inner join MV_PREPARACION b on  a.idpreparacion = b.idpreparacion "
                           "left outer join v_ma_articulos c on a.idarticulo = c.idarticulo where tc = 'NP' and "
                           "idcomprobante = ? order by a.id"),
            {idComprobante()}};
}

// ---- the page -----------------------------------------------------------------

std::vector<PaginaComprobante::Seccion> PaginaComprobante::secciones()
{
    // These three open both kinds of page. cabeceraPagina has to stay in front, because it also
    // clears what an earlier run left.
    std::vector<Seccion> r = {
        [this] { cabeceraPagina(); },
        [this] { bloqueEmpresa(); },
        [this] { tituloTipo(SentenciaTitulo(), pedido_.iTc, pedido_.iSucursal, pedido_.iNumero, pedido_.iLetra, true); },
    };
    // The mode is read here, while the list is made, so it has to be set before the run starts.
    // haySolicitud_ is passed as a lambda instead: its value is not known until solicitud has
    // searched for the request.
    if (solicitudPNL_) {
        r.insert(r.end(), {
                              [this] { solicitud(); },
                              si([this] { return haySolicitud_; }, [this] { lineasSolicitud(); }),
                              [this] { w().Linea(u"</body></html>"_html); },
                          });
        return r;
    }

    // Sections that need the header row write nothing without it.
    const auto conCabecera = [this](void (PaginaComprobante::*s)()) {
        // The test is handed over as a lambda because the header row is read only later, by the
        // section leeCabecera. The member pointer is captured by value, since this function's
        // parameter is gone by the time the section runs.
        return si([this] { return hayCabecera(); }, [this, s] { (this->*s)(); });
    };
    // The order carries meaning: leeCabecera fills the row that the guarded sections and their
    // statements read, moneda sets the currency that pieTotales prints, and cierre ends the table
    // around the body, so nothing that belongs inside it can come later.
    r.insert(r.end(), {
        [this] { leeCabecera(); },
        conCabecera(&PaginaComprobante::encabezadoParte),
        conCabecera(&PaginaComprobante::tablaInsumos),
        conCabecera(&PaginaComprobante::tablaTareas),
        conCabecera(&PaginaComprobante::tablaObservaciones),
        conCabecera(&PaginaComprobante::mediosPago),
        conCabecera(&PaginaComprobante::moneda),
        conCabecera(&PaginaComprobante::pieTotales),
        conCabecera(&PaginaComprobante::aplicados),
        conCabecera(&PaginaComprobante::aplicantes),
        conCabecera(&PaginaComprobante::ordenTrabajo),
        conCabecera(&PaginaComprobante::recepcion),
        si([this] { return hayCabecera(); }, [this] { historial(SentenciaHistorial(), true); }),
        conCabecera(&PaginaComprobante::unidad),
        // The order preparation is written with or without the header row.
        [this] { preparacion(); },
        [this] { cierre(); },
    });
    return r;
}

bool PaginaComprobante::GenerarSolicitudPNL(const QString &ruta, const ReportaError &reporta)
{
    // The mode lasts for this one run: secciones sees the flag and returns the short list, and
    // with the flag lowered again the next Generar on the same object writes the voucher page.
    solicitudPNL_ = true;
    const bool ok = Generar(ruta, reporta);
    solicitudPNL_ = false;
    return ok;
}

void PaginaComprobante::cabeceraPagina()
{
    // Puts the state of the run back to its start. Without it a second run could show the previous
    // voucher's header row, or a foreign currency's name on a voucher in pesos, since moneda
    // returns early and leaves both texts alone when there is no currency code.
    cabecera_ = {};
    moneda_ = QStringLiteral("$");
    signoMoneda_ = QStringLiteral("$");
    haySolicitud_ = false;
    cabeceraHtml(principal() ? FamiliaCabecera::Clientes : FamiliaCabecera::Detalle, QStringLiteral("BSC001CBTEdetalle"));
}

void PaginaComprobante::leeCabecera()
{
    // Only the first row is used. With no row cabecera_ stays as cabeceraPagina left it, and the
    // sections behind conCabecera write nothing.
    Recordset rs = abre(SentenciaCabecera());
    if (!rs.vacio()) cabecera_.carga(rs);
}

void PaginaComprobante::encabezadoParte()
{
    // Writes the party block from the header row alone. What it may read depends on the statement
    // behind that row, so the tests on venta and principal() here follow the column lists in
    // SentenciaCabecera and have to change with them.
    EscritorPagina &w = this->w();
    const FilaCabecera &c = cabecera_;
    const bool venta = pedido_.EsVenta;

    w << u"<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5>"_html << u"<B>Sr/s.:</B></TD>"_html
      << u"<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>"_html << c[QStringLiteral("NOMBRE")]
      << u"</TD>"_html << u"<TD> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>"_html
      << c[QStringLiteral("CUENTA")] << u"</TD>"_html << u"<TD> </TD><TD class=TableCabeceraValor COLSPAN=14>"_html
      << u"<B>"_html << pedido_.iTc + u' ' + pedido_.iSucursal + pedido_.iNumero + pedido_.iLetra << u"</B></TD>"_html;
    w.FinLinea();

    w << u"<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP>"_html;
    // The cell is written on both sides but filled for sales only, as the purchase statements do
    // not select the complement.
    if (venta) w << c[QStringLiteral("IDCOMPLEMENTO")];
    w << u"</TD></TR>"_html;
    w.FinLinea();

    if (principal()) {
        // Null and zero are not annulled.
        const QVariant anulada = c[QStringLiteral("ANULADA")];
        // Any value other than zero marks the voucher, so both 1 and -1 count.
        if (!anulada.isNull() && anulada.toDouble() != 0) {
            w << u"<TD CLASS=TableRow2 ALIGN=CENTER COLSPAN=6 NOWRAP>Comprobante ANULADO</TD></TR>"_html;
            w.FinLinea();
        }
    }

    w << u"<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=8>"_html << u"<B>Domicilio:</B></TD>"_html
      << u"<TD  class=TableCabeceravalor COLSPAN=27 NOWRAP>"_html << c[QStringLiteral("DOMICILIO")] << u"</TD>"_html
      << u"</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=8>"_html << u"<B>Localidad:</B></TD>"_html
      << u"<TD class=TableCabeceravalor COLSPAN=27 NOWRAP>"_html << c[QStringLiteral("LOCALIDAD")] << u"</TD>"_html
      << u"<TD  COLSPAN=4> </TD><TD class=TableCabeceraCaption COLSPAN=5>"_html << u"<B>Cp.</B></TD>"_html
      << u"<TD class=TableCabeceraValor COLSPAN=4 NOWRAP>"_html << c[QStringLiteral("CODIGOPOSTAL")] << u"</TD>"_html
      << u"<TD COLSPAN=3> </TD><TD class=TableCabeceraCaption COLSPAN=11>"_html << u"<B>Fecha:</B></TD>"_html
      << u"<TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=5 NOWRAP>"_html << FechaPagina(c[QStringLiteral("FECHA")])
      << u"</TD></TR>"_html;
    w.FinLinea();

    w << u"<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=15>"_html << u"<B>Observaciones:</B></TD>"_html
      << u"<TD class=TableCabeceraValor COLSPAN=1><B>"_html << c[QStringLiteral("comentarios")] << u"</B></TD>"_html;
    // The purchase statement of the older viewer has no observaciones column, so this second
    // remarks cell belongs to the voucher viewer only.
    if (principal())
        w << u"<TD class=TableCabeceraValor COLSPAN=1><B>"_html << c[QStringLiteral("observaciones")]
          << u"</B></TD>"_html;
    w << u"</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=4>"_html
      << u"<B>Contacto:</B></TD><TD COLSPAN=3> </TD>"_html << u"<TD class=TableCabeceraValor COLSPAN=19>"_html
      << c[QStringLiteral("contacto")] << u"</TD>"_html
      << u"<TD COLSPAN=8> </TD><TD class=TableCabeceraCaption COLSPAN=4>"_html
      << u"<B>Tel:</B></TD><TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=6>"_html
      << c[QStringLiteral("TELEFONO")] << u"</TD><TD COLSPAN=3> </TD>"_html;
    w.FinLinea();

    // Purchases end here, with row and table closed. The estimated dates, plate, model, serial
    // number, seller and sale condition that follow are selected by the sales statement only.
    if (!venta) {
        w.Linea(u"</TR>"_html);
        w.Linea(u"</TABLE>"_html);
        return;
    }
    w << u"<TD class=TableCabeceraCaption COLSPAN=7><B><I>Inicio</I></B></TD>"_html
      << u"<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>"_html
      << FechaPagina(c[QStringLiteral("FECHAESTINICIO")]) << u"</FONT></TD></TR>"_html;
    w.FinLinea();

    w << u"<TR VALIGN=TOP>"_html << u"<TD class=TableCabeceraCaption COLSPAN=7><B>Matrícula:</B></TD>"_html
      << u"<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=17>"_html << c[QStringLiteral("MATRICULA")]
      << u" </TD>"_html << u"<TD class=TableCabeceraCaption COLSPAN=6><B>Modelo:</B></TD>"_html
      << u"<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=6>"_html << c[QStringLiteral("MODELO")]
      << u"</TD>"_html << u"<TD class=TableCabeceraCaption COLSPAN=4><B>Serie:</B></TD>"_html
      << u"<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=10>"_html << c[QStringLiteral("SERIE")]
      << u"</TD>"_html << u"<TD class=TableCabeceraCaption COLSPAN=7><B>Vence:</B></TD>"_html
      << u"<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=9 NOWRAP>"_html
      << FechaPagina(c[QStringLiteral("FECHAESTFIN")]) << u"</TD></TR> "_html;
    w.FinLinea();

    w.Linea(u"</TABLE>"_html);

    // The seller and the sale condition: the stored code, a blank and the name.
    const QVariant vendedor = c[QStringLiteral("IdVendedor")];
    const QVariant condicion = c[QStringLiteral("IDCOND_CPRA_VTA")];
    // The codes pass through ValorNoNulo so that the lookup gets a text even for a voucher without
    // seller or condition.
    const QVariant nombreVendedor =
        base().ObtieneValorCampo(QStringLiteral("v_ta_vendedores"), DLL_Utilidades::ValorNoNulo(vendedor).toString(),
                                QStringLiteral("Nombre"), QStringLiteral("IdVendedor"), 8, QString());
    const QVariant nombreCondicion =
        base().ObtieneValorCampo(QStringLiteral("v_ta_cpra_vta"), DLL_Utilidades::ValorNoNulo(condicion).toString(),
                                QStringLiteral("Descripcion"), QStringLiteral("IdCond_Cpra_Vta"), 8, QString());
    // The code printed is the one stored in the voucher and only the name comes from the lookup:
    // code 12 with the name Norte prints as "12 Norte".
    w << u"<TABLE><TR VALIGN=TOP>"_html << u"<TD class=TableCabeceraCaption COLSPAN=7><B>Vendedor:</B></TD>"_html
      << u"<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=17>"_html
      << TextoValor(vendedor) + u' ' + TextoValor(nombreVendedor) << u" </TD>"_html
      << u"<TD class=TableCabeceraCaption COLSPAN=6><B>Cond. Venta:</B></TD>"_html
      << u"<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=6>"_html
      << TextoValor(condicion) + u' ' + TextoValor(nombreCondicion) << u"</TD>"_html << u"</TR> </TABLE>"_html;
    w.FinLinea();
}

void PaginaComprobante::tablaInsumos()
{
    // Sales: nine columns on the voucher viewer's page, seven on the older
    // one's (no rate and net); purchases six on both (no discount either).
    const bool venta = pedido_.EsVenta;
    // The same choice as in SentenciaInsumos. Heading, row cells and selected columns have to
    // agree: for the full form that is code, description, rate, net, unit, quantity, amount,
    // discount and total.
    const bool completa = venta && principal();
    QString encabezado = QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>CODIGO</TD>"
                                        "<TD CLASS=TableCABDetalle>DESCRIPCION</TD>");
    if (completa)
        encabezado += QStringLiteral("<TD CLASS=TableCABDetalle>ALICUOTA</TD><TD CLASS=TableCABDetalle>NETO</TD>");
    encabezado += QStringLiteral("<TD CLASS=TableCABDetalle >UNIDAD</TD>"
                                 "<TD CLASS=TableCABDetalle ALIGN=right >CANTIDAD</TD>"
                                 "<TD CLASS=TableCABDetalle ALIGN=RIGHT >IMPORTE</TD>");
    // Placed between amount and total, as the row writer below does; the purchase statement
    // selects no IMPORTEDTO.
    if (venta) encabezado += QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >DTO</TD>");
    encabezado += QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >TOTAL</TD></TR>");

    tabla(SentenciaInsumos(), QStringLiteral("INSUMOS"), encabezado, [&] {
        EscritorPagina &w = this->w();
        const Recordset &r = fila();
        const auto v = [&r](const char *c) { return r.valor(QLatin1StringView(c)); };
        // The two sides differ here only in the blanks inside the cell.
        w << (venta ? u"<TD CLASS=TableROWDetalle>   <font color=BLACK>"_html
                    : u"<TD CLASS=TableROWDetalle>  <font color=BLACK>"_html)
          << TextoRecortado(v("IDARTICULO")) << (venta ? u"</TD>"_html : u" </TD>"_html);
        w << u"<TD CLASS=TableROWDetalle> <font color=BLACK>"_html << TextoRecortado(v("DESCRIPCION")) << u" </TD>"_html;
        // Rate and net price are selected for this form alone. The net cell shows price times
        // quantity, not the price of one unit, so 4 units at 25 net show 100.
        if (completa) {
            w << u"<TD CLASS=TableROWDetalle>"_html << v("ALICIVA") << u"</TD>"_html;
            w << u"<TD CLASS=TableROWDetalle>"_html << TextoNeto(v("IMPORTE_S_IVA"), v("CANTIDAD")) << u"</TD>"_html;
        }
        w << u"<TD CLASS=TableROWDetalle>"_html << v("IDUNIDAD") << u"</TD>"_html;
        w << M(kDerecha) << v("CANTIDAD") << u"</TD>"_html;
        w << M(kDerecha) << v("IMPORTE") << u"</TD>"_html;
        if (venta) w << M(kDerecha) << v("IMPORTEDTO") << u"</TD>"_html;
        w << M(kDerecha) << v("TOTAL") << u"</TD>"_html;
    });
}

void PaginaComprobante::tablaTareas()
{
    // One layout serves sales and purchases, because SentenciaTareas selects the same columns from
    // either table.
    tabla(SentenciaTareas(), QStringLiteral("TAREAS"),
          QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>CODIGO</TD>"
                         "<TD CLASS=TableCABDetalle>DESCRIPCION</TD><TD CLASS=TableCABDetalle ALIGN=RIGHT >HORAS</TD>"
                         "<TD CLASS=TableCABDetalle ALIGN=RIGHT >VALOR</TD>"
                         "<TD CLASS=TableCABDetalle ALIGN=RIGHT >TOTAL</TD></TR>"),
          [&] {
              EscritorPagina &w = this->w();
              const Recordset &r = fila();
              w << u"<TD CLASS=TableROWDetalle>   "_html << TextoRecortado(r.valor(QStringLiteral("IDTAREA")))
                << u" </TD>"_html;
              w << u"<TD CLASS=TableROWDetalle> "_html << TextoRecortado(r.valor(QStringLiteral("DESCRIPCION")))
                << u" </TD>"_html;
              // HORAS is taken as minutes, whatever its name says: a stored 135 shows as two and a
              // quarter hours.
              w << M(kDerecha) << TextoHoras(r.valor(QStringLiteral("HORAS"))) << u"</TD>"_html;
              w << M(kDerecha) << r.valor(QStringLiteral("VALORHORA")) << u"</TD>"_html;
              w << M(kDerecha) << r.valor(QStringLiteral("TOTAL")) << u"</TD>"_html;
          });
}

void PaginaComprobante::tablaObservaciones()
{
    // Like the tasks, the remarks have the same three columns on both sides, so no test on the
    // kind of voucher is needed.
    tabla(SentenciaObservaciones(), QStringLiteral("OBSERVACIONES"),
          QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>TIPO</TD>"
                         "<TD CLASS=TableCABDetalle>OBSERVACIONES</TD>"
                         "<TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD></TR>"),
          [&] {
              EscritorPagina &w = this->w();
              const Recordset &r = fila();
              w << u"<TD CLASS=TableROWDetalle>  "_html << TextoRecortado(r.valor(QStringLiteral("TIPO_OBS")))
                << u" </TD>"_html;
              // Written as the column holds it, without the TextoRecortado applied to the type
              // beside it.
              w << u"<TD CLASS=TableROWDetalle>"_html << r.valor(QStringLiteral("OBSERVACION")) << u"</TD>"_html;
              w << M(kDerecha) << r.valor(QStringLiteral("IMPORTE")) << u"</TD>"_html;
          });
}

// ---- payment means and totals ----------------------------------------------------

void PaginaComprobante::mediosPago()
{
    // Applies to three voucher types, and on the voucher viewer's page only; elsewhere not even
    // the heading appears.
    if (!principal() || !(es(pedido_.iTc, "CB") || es(pedido_.iTc, "CBCT") || es(pedido_.iTc, "CBFP"))) return;
    // The heading goes first: a receipt without payment lines still has it.
    encabezadoTabla(QStringLiteral("MEDIOS DE PAGOS"),
                    QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>TIPO</TD>"
                                   "<TD CLASS=TableCABDetalle>DETALLE</TD>"
                                   "<TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD></TR>"));
    Recordset rs = abre(SentenciaMediosPago());
    EscritorPagina &w = this->w();
    for (; !rs.Eof(); rs.MoveNext()) {
        // Credit lines get a minus sign in front of the amount: an H line of 500 shows as -500, a
        // D line of 500 without a sign.
        const bool credito = es(TextoValor(rs.valor(QStringLiteral("DH"))), "H");
        // The detail cell joins the remark and the due date with a blank, for example "Cuotas: 3"
        // followed by the date. Both go through ValorNoNulo, so a line lacking one of them still
        // shows the other.
        w << u"<TR VALIGN=TOP>"_html << u"<TD CLASS=TableROWDetalle>  "_html
          << TextoRecortado(rs.valor(QStringLiteral("Descripcion"))) << u" </TD>"_html << u"<TD CLASS=TableROWDetalle>"_html
          << valorNoNulo(rs.valor(QStringLiteral("Observaciones"))) + u' ' +
                 TextoValor(FechaPagina(DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("vencimiento")))))
          << u"</TD>"_html << M(kDerecha) << (credito ? u"-"_html : u""_html) << rs.valor(QStringLiteral("Importe"))
          << u"</TD>"_html << u"</TR>"_html;
        w.FinLinea();
    }
    // Closes the table opened by the heading, also when the loop found no line.
    w.Linea(u"</TABLE>"_html);
}

void PaginaComprobante::moneda()
{
    // For purchases and for the older viewer the "$" set by cabeceraPagina stays. The purchase
    // statements select no currency column.
    if (!principal() || !pedido_.EsVenta) return;
    const QVariant codigo = cabecera_[QStringLiteral("Moneda")];
    // A voucher without a currency code keeps "$" in both texts.
    if (codigo.isNull()) return;
    // moneda_ takes the currency's description for pesos too, and shows in the TOTAL heading.
    // signoMoneda_ follows it only when ConvierteMoneda gives more than 1 for the code and the
    // description is not blank; otherwise the discounts and the VAT surcharge keep "$".
    moneda_ = TextoValor(base().ObtieneValorCampo(QStringLiteral("ta_monedas"), TextoValor(codigo),
                                                  QStringLiteral("Descripcion"), QStringLiteral("Codigo"), 8, QString()));
    // The amounts beside the discounts and the VAT surcharge are in the
    // voucher's currency: "$" for pesos, the currency's name for another.
    if (DLL_Utilidades::ConvierteMoneda(TextoValor(codigo)) > Currency::desdeEntero(1) && !moneda_.trimmed().isEmpty())
        signoMoneda_ = moneda_.trimmed();
}

void PaginaComprobante::pieTotales()
{
    const FilaCabecera &c = cabecera_;
    const bool venta = pedido_.EsVenta;
    EscritorPagina &w = this->w();
    const auto v = [&c](const char *columna) { return c[QLatin1StringView(columna)]; };

    // The taxes of a sales voucher on the voucher viewer's page: the internal
    // taxes and the three withholdings, none when any of them is missing.
    QVariant impuestos = v("ImporteImpuestosInternos");
    if (venta && principal()) {
        Currency suma;
        // The text is renewed after each column, so it holds the full sum when the loop ends: 10,
        // 5, 0 and 2.50 give 17.50. A null in any column empties the cell and stops the loop, even
        // after a partial sum: 10 and 5 followed by a null show nothing, not 15.
        for (const char *columna : {"ImporteImpuestosInternos", "RetIVA_importe", "RETIBR_Importe", "RetGan_Importe"}) {
            const QVariant x = v(columna);
            if (x.isNull()) {
                impuestos = QVariant();
                break;
            }
            suma += Currency::desdeVariant(x);
            impuestos = TextoImporte(suma);
        }
    }

    // Six headings, so the rows below have to write six cells each, empty ones included, to stay
    // under them.
    w << u"</table></table><br><hr HEIGHT=3 NOSHADE><table WIDTH=100% NOSHADE BORDER=0  CELLSPACING=0 CELLPADDING=0>"
         u"<tr BGCOLOR=C0C0C0>"_html
      << u"<td class=TableCABpIE > <B> SUBTOTAL:   </B></td>"_html << u"<td class=TableCABpIE> <B> DESCUENTOS:   </B></td>"_html
      << u"<td class=TableCABpIE> <B> IMPUESTOS:   </B></td>"_html << u"<td class=TableCABpIE> <B> IVA:   </B></td>"_html
      << u"<td class=TableCABpIE> <B> IVA RECARGO:   </B></td>"_html;
    // Only the voucher viewer names the currency here; for the older one moneda leaves "$", and
    // the heading has it as fixed text.
    if (principal()) w << u"<td class=TableCABpIE ALIGN=right> <B> TOTAL "_html << moneda_ << u" </B></td>"_html;
    else w << u"<td class=TableCABpIE ALIGN=right> <B> TOTAL $:   </B></td>"_html;
    w << u"</tr><TR>"_html;

    // Row 1.
    w << u"<td class=TableCABpIE ALIGN=CENTER >"_html << v("importe_s_iva") << u"</td>"_html
      << u"<td class=TableCABpIE >1 ("_html << v("PORCDESCUENTO1") << u") % "_html << v("ImpDescuento1") << u" "_html << signoMoneda_
      << u"</td>"_html
      << u"<td class=TableCABpIE ALIGN=CENTER >"_html << impuestos << u"</td>"_html
      << u"<td class=TableCABpIE ALIGN=CENTER>"_html << v("AlicIVA") << u"% "_html << v("ImporteIVA") << u"</td>"_html
      << u"<td class=TableCABpIE ALIGN=CENTER>("_html << v("AlicIvaRec") << u") % "_html << v("ImporteIVAREC")
      << u" "_html << signoMoneda_ << u"</td>"_html << u"<td class=TableCABpIE ALIGN=right><B>"_html << v("Importe") << u"</B></td>"_html
      << u"</tr><TR>"_html;

    // Rows 2 to 4: the other discounts and VAT rates.
    const auto fila = [&](int n, const char *porcentaje, const char *descuento, const char *alicuota, const char *iva) {
        // Writes one row's cells without the row tags, which the caller adds. Subtotal, taxes,
        // surcharge and total stay empty because they are single values shown in row 1. Discount 2
        // of 5 percent and 120 reads like "2 (5) % 120 $".
        w << u"<td class=TableCABpIE ></td>"_html << M(QStringLiteral("<td class=TableCABpIE >%1 (").arg(n))
          << v(porcentaje) << u") % "_html << v(descuento) << u" "_html << signoMoneda_ << u"</td>"_html
          << u"<td class=TableCABpIE ></td>"_html;
        // A null rate name means that the voucher's statement has no such column. The empty cell
        // keeps the row's width, and the name in iva is then not looked up.
        if (alicuota) w << u"<td class=TableCABpIE ALIGN=CENTER>"_html << v(alicuota) << u"% "_html << v(iva) << u"</td>"_html;
        else w << u"<td class=TableCABpIE ALIGN=CENTER></td>"_html;
        w << u"<td class=TableCABpIE></td>"_html << u"<td class=TableCABpIE></td>"_html;
    };
    fila(2, "PORCDESCUENTO2", "IMPDESCUENTO2", "alicIVA2", "ImporteIva2");
    w << u"</tr><TR>"_html;
    w.FinLinea();
    // The third and fourth rates exist for sales only.
    fila(3, "PORCDESCUENTO3", "IMPDESCUENTO3", venta ? "alicIVA3" : nullptr, "impIva3");
    w << u"</tr><TR>"_html;
    w.FinLinea();
    fila(4, "PORCDESCUENTO4", "impdescuento4", venta ? "alicIVA4" : nullptr, "impIva4");
    w << u"</tr>"_html << u"</table> <hr HEIGHT=3 NOSHADE>"_html;
    w.FinLinea();
}

// ---- applications ---------------------------------------------------------------

FormaAplicaciones PaginaComprobante::formaAplicaciones(bool fecha) const
{
    // Gathers in one place how the two viewers' application tables differ, so that aplicados and
    // aplicantes cannot drift apart. The account is passed on for the older viewer only, whose
    // statements may be limited to it.
    FormaAplicaciones f;
    f.fecha = fecha;
    f.recibo = principal();
    f.rmSinImporte = principal();
    if (!principal()) f.cuenta = pedido_.Cuenta;
    return f;
}

void PaginaComprobante::aplicados()
{
    // Asks for no date column, unlike the applying vouchers.
    tablaAplicados(SentenciaAplicados(), clave(), formaAplicaciones(false));
}

void PaginaComprobante::aplicantes()
{
    // The condition for the date repeats the one in SentenciaAplicantes that selects each applying
    // voucher's own date; both have to change together.
    tablaAplicantes(SentenciaAplicantes(), clave(), formaAplicaciones(principal() && pedido_.EsVenta));
}

void PaginaComprobante::ordenTrabajo()
{
    // Limited to PR vouchers on the voucher viewer's page.
    if (!principal() || !es(pedido_.iTc, "PR")) return;
    Recordset rs = abre({QStringLiteral("SELECT * FROM V_MV_CPTE WHERE TC = ? AND IDCOMPROBANTE = ?"),
                         {pedido_.iTc, idComprobante()}});
    // The heading is written only after both tests, so a voucher without a work order adds nothing
    // to the page.
    if (rs.vacio()) return;
    const QVariant orden = rs.valor(QStringLiteral("nroordendetrabajo"));
    if (orden.isNull()) return;
    encabezadoTabla(QStringLiteral("COMPROBANTES QUE APLICAN A ") + clave().designacion(),
                    QStringLiteral("<TR VALIGN=TOP BGCOLOR=E0EFE0><TD CLASS=TableCABDetalle>TC</TD>"
                                   "<TD CLASS=TableCABDetalle>COMPROBANTE</TD><TD CLASS=TableCABDetalle>RECIBO</TD>"
                                   "<TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD></TR>"));
    // The work order made from the budget, with the budget's own amount.
    const QString nro = TextoValor(orden);
    // The order number is a joined voucher id, and the link needs its branch, number and letter
    // apart.
    const PartesId p = PartesIdComprobante(nro);
    const QString link = LinkVisorComprobante(QStringLiteral("OT"), p.sucursal, p.numero, p.letra);
    EscritorPagina &w = this->w();
    w << u"<TR VALIGN=TOP>"_html;
    // Three cells share one link, so type, number and the two together all open the work order.
    // For order 000100001234A the third one shows "OT 000100001234A".
    celdaEnlace(link, QStringLiteral("OT"));
    celdaEnlace(link, nro);
    celdaEnlace(link, QStringLiteral("OT ") + nro);
    w << M(kDerecha) << rs.valor(QStringLiteral("Importe")) << u"</TD>"_html << u"</TR>"_html;
    w.FinLinea();
}

// ---- related documents, history, closing ------------------------------------------

void PaginaComprobante::recepcion()
{
    // OC vouchers get their reception reports from both viewers, RM vouchers from the voucher
    // viewer only.
    if (es(pedido_.iTc, "OC") || (principal() && es(pedido_.iTc, "RM"))) informesRecepcion(clave());
}

void PaginaComprobante::unidad()
{
    // Both values come with the header row, so no further query is made here.
    unidadNegocio(cabecera_[QStringLiteral("UNegocio")], cabecera_[QStringLiteral("unegociodescripcion")]);
}

void PaginaComprobante::preparacion()
{
    // Tests type and viewer itself, because this section runs without the guard on the header row.
    // Its statement needs only the voucher id, so it does not depend on cabecera_.
    if (!principal() || !es(pedido_.iTc, "NP")) return;
    Recordset rs = abre(SentenciaPreparacion());
    // Leaves before the table is opened, so an order not yet prepared adds no empty table.
    if (rs.vacio()) return;
    EscritorPagina &w = this->w();
    w.Linea(u"<TABLE>"_html);
    // Named after the first line's preparation; the lines of all follow.
    encabezadoTrasTabla(
        2,
        [&] {
            // Reads the recordset where it opened, on the first line, and does not move it; the
            // loop below relies on that to start with the same line.
            w << u"PREPARACION DE PEDIDO NRO: "_html << rs.valor(QStringLiteral("idpreparacion")) << u" inicio: "_html
              << FechaPagina(rs.valor(QStringLiteral("fecha_inicio"))) << u" Fin: "_html
              << FechaPagina(rs.valor(QStringLiteral("fecha_finalizacion"))) << u" Usuario "_html
              << rs.valor(QStringLiteral("usuario"));
        },
        QStringLiteral("<TR VALIGN=TOP BGCOLOR=E0EFE0><TD CLASS=TableCABDetalle>Articulo</TD>"
                       "<TD CLASS=TableCABDetalle>Descripcion</TD><TD CLASS=TableCABDetalle>IdUnidad</TD>"
                       "<TD CLASS=TableCABDetalle>Cantidad</TD><TD CLASS=TableCABDetalle>Preparado</TD></TR>"));
    for (; !rs.Eof(); rs.MoveNext()) {
        // Both quantities are kept as variants because the null test has to come before the
        // conversion to Currency, and because the cells print them as read.
        const QVariant cantidad = rs.valor(QStringLiteral("cantidad"));
        const QVariant preparada = rs.valor(QStringLiteral("cantidadpreparada"));
        // A line prepared short (or over) stands out; a missing quantity does not.
        const bool difiere = !cantidad.isNull() && !preparada.isNull() &&
                             Currency::desdeVariant(cantidad) != Currency::desdeVariant(preparada);
        // The class marks the whole line, not just the quantity: 10 ordered and 8 prepared gives
        // all five cells TableRow2, while 10 and 10, or 10 and a null, stay plain.
        const Marcado celda = difiere ? u"<TD CLASS=TableRow2>"_html : u"<TD CLASS=TableRowDetalle>"_html;
        w << u"<TR VALIGN=TOP>"_html;
        // The order of this list is the order of the headings above: article, description, unit,
        // ordered, prepared.
        for (const QVariant &x : {rs.valor(QStringLiteral("idarticulo")), rs.valor(QStringLiteral("descripcion")),
                                  rs.valor(QStringLiteral("idunidad")), cantidad, preparada})
            w << celda << x << u"</TD>"_html;
        w << u"</TR>"_html;
        w.FinLinea();
    }
    w.Linea(u"</TABLE>"_html);
}

void PaginaComprobante::cierre()
{
    // Closes the title's table, which holds the body.
    w().Linea(u"</TABLE>"_html);
    // Placed after the table so that the link stands below the body. It is written without a
    // header row too, since it needs only the key the caller gave. The older viewer adds its
    // account to the link, which PaginaAsiento uses to show only the entry with a line on that
    // account.
    enlaceAsiento(principal() ? LinkVisorAsiento(pedido_.iTc, pedido_.iSucursal, pedido_.iNumero, pedido_.iLetra)
                              : LinkVisorAsiento(pedido_.iTc, pedido_.iSucursal, pedido_.iNumero, pedido_.iLetra,
                                                 pedido_.Cuenta));
    w().Linea(u"</body></html>"_html);
}

// ---- the purchase request -------------------------------------------------------

void PaginaComprobante::solicitud()
{
    // The request's number is the joined id made of branch, number and letter, here used whole as
    // NROSOLICITUD.
    Recordset rs = abre({QStringLiteral("SELECT NroSolicitud,FechaCarga,FechaComprometido,Usuario,Comentario,"
                                        "FechaOrdenCpra,ProveedorSug,UNegocio,Transmision,Finalizada,Modo FROM "
                                        "SOLICITUDPNL WHERE NROSOLICITUD=?"),
                         {idComprobante()}});
    // Leaves haySolicitud_ false, so the lines are skipped too and the page holds only its opening
    // and closing parts.
    if (rs.vacio()) return;
    haySolicitud_ = true;
    // Nulls are replaced once here, so the cells and the flag test below need no null checks of
    // their own.
    const auto v = [&rs](const char *c) { return DLL_Utilidades::ValorNoNulo(rs.valor(QLatin1StringView(c))); };
    EscritorPagina &w = this->w();
    // Follows the layout of the voucher's party block. Cells for which a request has no value,
    // such as name, address, town, postal code and telephone, are written empty to keep the
    // columns in place.
    w << u"<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5>"_html << u"<B>Sr/s.:</B></TD>"_html
      << u"<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>"_html << u"</TD>"_html
      << u"<TD> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>"_html << v("ProveedorSug") << u"</TD>"_html
      << u"<TD> </TD><TD class=TableCabeceraValor COLSPAN=14>"_html << u"<B>"_html
      << pedido_.iTc + u' ' + idComprobante() << u"</B></TD>"_html;
    w.FinLinea();
    w.Linea(u"<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP></TD></TR>"_html);
    // A missing flag is not finished.
    const QVariant finalizada = v("Finalizada");
    // The text is tested first so that an empty value is told apart from a number; after that any
    // value other than zero counts as finished.
    if (!TextoValor(finalizada).isEmpty() && finalizada.toDouble() != 0)
        w.Linea(u"<TD CLASS=TableRow2 ALIGN=CENTER COLSPAN=6 NOWRAP>Comprobante FINALIZADO</TD></TR>"_html);
    w << u"<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=8>"_html << u"<B>Domicilio:</B></TD>"_html
      << u"<TD  class=TableCabeceravalor COLSPAN=27 NOWRAP>"_html << u"</TD>"_html
      << u"</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=8>"_html << u"<B>Localidad:</B></TD>"_html
      << u"<TD class=TableCabeceravalor COLSPAN=27 NOWRAP>"_html << u"</TD>"_html
      << u"<TD  COLSPAN=4> </TD><TD class=TableCabeceraCaption COLSPAN=5>"_html << u"<B>Cp.</B></TD>"_html
      << u"<TD class=TableCabeceraValor COLSPAN=4 NOWRAP>"_html << u"</TD>"_html
      << u"<TD COLSPAN=3> </TD><TD class=TableCabeceraCaption COLSPAN=11>"_html << u"<B>Fecha:</B></TD>"_html
      << u"<TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=5 NOWRAP>"_html
      << FechaPagina(rs.valor(QStringLiteral("FechaCarga"))) << u"</TD></TR>"_html;
    w.FinLinea();
    // The caption beside the remarks is the user who entered the request, in the place where a
    // voucher shows its contact.
    w << u"<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=15>"_html << u"<B>Observaciones:</B></TD>"_html
      << u"<TD class=TableCabeceraValor COLSPAN=1><B>"_html << v("Comentario") << u"</B></TD>"_html
      << u"<TD class=TableCabeceraValor COLSPAN=1><B>"_html << u"</B></TD>"_html
      << u"</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=4>"_html
      << u"<B>Usuario:</B></TD><TD COLSPAN=3> </TD>"_html << u"<TD class=TableCabeceraValor COLSPAN=19>"_html
      << v("Usuario") << u"</TD>"_html << u"<TD COLSPAN=8> </TD><TD class=TableCabeceraCaption COLSPAN=4>"_html
      << u"<B>Tel:</B></TD><TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=6>"_html
      << u"</TD><TD COLSPAN=3> </TD>"_html;
    w.FinLinea();
    // Takes the place of a sale's estimated start date and shows the date the request was promised
    // for.
    w << u"<TD class=TableCabeceraCaption COLSPAN=7><B><I>Comprometido</I></B></TD>"_html
      << u"<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>"_html
      << FechaPagina(v("FechaComprometido")) << u"</FONT></TD></TR>"_html;
    w.FinLinea();
    w.Linea(u"</TABLE>"_html);
}

void PaginaComprobante::lineasSolicitud()
{
    // The three names tell tablaArticulos which columns hold unit, quantity and price, as this
    // table calls them UNIMED, CANTIDAD and PRECIO. They have to match the column list of the
    // statement. The section runs only after solicitud has found the request.
    tablaArticulos({QStringLiteral("SELECT IDARTICULO,DESCRIPCION,UNIMED,CANTIDAD,PRECIO from SOLICITUDPNLDET  "
                                   "with(nolock) WHERE NroSolicitud=?"),
                    {idComprobante()}},
                   QStringLiteral("UNIMED"), QStringLiteral("CANTIDAD"), QStringLiteral("PRECIO"));
}
