#include "vouchers/viewer/pagina_comprobante.h"

#include "core/configuracion.h"
#include "core/formato.h"
#include "pages/escritor_pagina.h"
#include "pages/marco_pagina.h"
#include "platform/basedatos.h"
#include "platform/currency.h"
#include "platform/fechas.h"
#include "platform/utilidades.h"

#include <QLocale>

namespace {

Marcado M(const QString &t) { return Marcado(t); }

// A date column as the pages show dates; the embedded engine gives them as text.
QVariant fecha(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString && !v.isNull()) {
        const QDateTime d = teska::leeFechaServidor(v.toString());
        if (d.isValid()) return d;
    }
    return v;
}

QString recortado(const QVariant &v) { return TextoValor(v).trimmed(); }

const QString kAbreTabla = QStringLiteral("<TABLE ALIGN=BLEEDLEFT WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0>");
const QString kEspacio = QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>");
const QString kAbreTitulo =
    QStringLiteral("<TR VALIGN=TOP><TD ALIGN=CENTER COLSPAN=76 ROWSPAN=2><FONT SIZE=4 FACE=' Times New Roman '><B><I><U>");
const QString kCierraTitulo = QStringLiteral(
    "</U></I></B></FONT></TD></TR><TR VALIGN=TOP></TR><TR VALIGN=TOP BGCOLOR=E8E8E8>"
    "<TD ALIGN=CENTER COLSPAN=76><FONT SIZE=2 FACE=' Garamond '>(Detallado)</FONT></TD>");
// Right-aligned data cell.
const QString kR = QStringLiteral("<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>");

} // namespace

// ---- values -----------------------------------------------------------------

QString TextoHoras(const QVariant &minutos)
{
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
    const Currency neto = Currency::desdeVariant(importeSinIva) * Currency::desdeVariant(cantidad);
    return TextoValor(QVariant(neto.aDouble()));
}

void FilaCabecera::carga(const Recordset &rs)
{
    valores_.clear();
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const QString nombre = rs.nombreCampo(i).toLower();
        if (!valores_.contains(nombre)) valores_.insert(nombre, rs.valor(i));
    }
}

QVariant FilaCabecera::operator[](const QString &columna) const
{
    const auto it = valores_.constFind(columna.toLower());
    if (it == valores_.constEnd())
        throw ErrorEjecucion(3265, QStringLiteral("No se encontro el campo %1").arg(columna));
    return it.value();
}

// ---- statements -------------------------------------------------------------

PaginaComprobante::PaginaComprobante(DLL_BaseDatos &base, PedidoPaginaComprobante pedido)
    : base_(base), pedido_(std::move(pedido))
{
}

PaginaComprobante::~PaginaComprobante() = default;

PaginaComprobante::Sentencia PaginaComprobante::SentenciaTitulo() const
{
    return {principal() ? QStringLiteral("SELECT DESCRIPCION FROM TA_COMPROBANTES  with(nolock) WHERE CODIGO=?")
                        : QStringLiteral("SELECT DESCRIPCION FROM V_TA_CPTE  with(nolock) WHERE CODIGO=?"),
            {pedido_.iTc}};
}

PaginaComprobante::Sentencia PaginaComprobante::SentenciaCabecera() const
{
    const QVariantList clave{DLL_Utilidades::FormateaCodigo(pedido_.iTc, 4), idComprobante()};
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
        s.sql += QStringLiteral(" AND Cuenta = ?");
        s.valores << pedido_.Cuenta;
    }
    return s;
}

// The key of the line tables: type and voucher id, then the header row's
// complement (sales) or account (purchases).
PaginaComprobante::Sentencia PaginaComprobante::conClaveLineas(QString sql) const
{
    Sentencia s{std::move(sql), {DLL_Utilidades::FormateaCodigo(pedido_.iTc, 4), idComprobante()}};
    s.sql += QStringLiteral("? and idcomprobante=?");
    if (pedido_.EsVenta) {
        s.sql += QStringLiteral(" and idcomplemento=?");
        s.valores << cabecera_[QStringLiteral("IdComplemento")];
    } else {
        const QVariant cuenta = cabecera_[QStringLiteral("CUENTA")];
        if (!cuenta.isNull()) {
            s.sql += QStringLiteral(" and cuenta = ?");
            s.valores << cuenta;
        }
    }
    return s;
}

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
    s.sql += QStringLiteral(" order by V_MV_CPTEInsumos.id");
    return s;
}

// A line table's statement: the columns, then the table of the voucher's side.
PaginaComprobante::Sentencia PaginaComprobante::lineas(const QString &columnas, const QString &tablaVentas,
                                                      const QString &tablaCompras) const
{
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

// ---- the page -----------------------------------------------------------------

std::vector<PaginaComprobante::Seccion> PaginaComprobante::secciones()
{
    // Sections that need the header row write nothing without it.
    const auto conCabecera = [this](void (PaginaComprobante::*s)()) {
        return [this, s] {
            if (hayCabecera()) (this->*s)();
        };
    };
    return {
        [this] { cabeceraHtml(); },
        [this] { bloqueEmpresa(); },
        [this] { tituloTipo(); },
        [this] { leeCabecera(); },
        conCabecera(&PaginaComprobante::encabezadoParte),
        conCabecera(&PaginaComprobante::tablaInsumos),
        conCabecera(&PaginaComprobante::tablaTareas),
        conCabecera(&PaginaComprobante::tablaObservaciones),
        // Then, in this order: payment means and totals; applied and
        // applying vouchers; work order, reception reports, history and
        // business unit (with the header row); the order preparation of a
        // sales order note (voucher viewer, always).
        [this] { cierre(); },
    };
}

bool PaginaComprobante::Generar(const QString &ruta, const ReportaError &reporta)
{
    cabecera_ = {};
    w_ = std::make_unique<EscritorPagina>();
    const std::vector<Seccion> lista = secciones();
    std::vector<Paso> pasos;
    pasos.emplace_back([&] { w_->Abre(ruta); });
    for (const Seccion &s : lista) pasos.emplace_back(s);
    pasos.emplace_back([&] { w_->Cierra(); });
    const ReportaError porDefecto = [](const ErrorEjecucion &e) { return MuestraError(e, QStringLiteral("Generar")); };
    const bool ok = EjecutaPasos(reporta ? reporta : porDefecto, pasos);
    // A page ended by an answer keeps what it holds.
    EjecutaIgnorandoErrores({[&] { w_->Cierra(); }});
    w_.reset();
    return ok;
}

void PaginaComprobante::cabeceraHtml()
{
    const QString titulo = QStringLiteral("BSC001CBTEdetalle");
    w_->Linea(M(principal() ? CabeceraHTML(FamiliaCabecera::Clientes, titulo, false, hoy)
                            : CabeceraHTML(FamiliaCabecera::Detalle, titulo, false, hoy)));
}

void PaginaComprobante::bloqueEmpresa()
{
    EscritorPagina &w = *w_;
    w << M(kAbreTabla) << u"<TR VALIGN=TOP>"_html
      << u"<TD COLSPAN=40 ROWSPAN=2 NOWRAP><FONT SIZE=4 COLOR=0000FF FACE=' Times New Roman '><B><I>"_html
      << Cfg(QStringLiteral("NOMBRE"), kGrupoDatos) << u"</I></B></FONT></TD> "_html << u"<TD COLSPAN=15> </TD>"_html
      << u"<TD COLSPAN=10><FONT SIZE=1 FACE=' Times New Roman'><I>Fecha</I></FONT></TD>"_html << u"<TD> </TD> "_html
      << u"<TD COLSPAN=7 NOWRAP><FONT SIZE=2 FACE=' Times New Roman'><I>"_html << QVariant(hoy)
      << u"</I></FONT></TD> "_html << u"</TR> "_html << u"<TR VALIGN=TOP> "_html << u"</TR> </TABLE>"_html;
    w.FinLinea();
}

void PaginaComprobante::tituloTipo()
{
    const Sentencia s = SentenciaTitulo();
    Recordset rs;
    if (!base_.AbreRecordset(s.sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, s.valores)) LanzaErrorBase(base_);
    EscritorPagina &w = *w_;
    w << M(kAbreTabla) << M(kEspacio) << M(kAbreTitulo);
    if (rs.vacio()) {
        // A type the table does not hold: its code, and the table closed here.
        w << pedido_.iTc + u' ' + pedido_.iSucursal + pedido_.iNumero + u' ' + pedido_.iLetra << M(kCierraTitulo)
          << u"</TR></TABLE>"_html;
    } else {
        // Left open: the rest of the page lies inside it.
        w << TextoValor(rs.valor(QStringLiteral("DESCRIPCION"))) + QStringLiteral(" - ") + pedido_.iSucursal +
                 pedido_.iNumero + u' ' + pedido_.iLetra
          << M(kCierraTitulo)
          << u"<TD><FONT SIZE=1>&nbsp;</FONT></TD></TR><TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD>"_html
          << u"</TR><TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>"_html;
    }
    w.FinLinea();
}

void PaginaComprobante::leeCabecera()
{
    const Sentencia s = SentenciaCabecera();
    Recordset rs;
    if (!base_.AbreRecordset(s.sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, s.valores)) LanzaErrorBase(base_);
    if (!rs.vacio()) cabecera_.carga(rs);
}

void PaginaComprobante::encabezadoParte()
{
    EscritorPagina &w = *w_;
    const FilaCabecera &c = cabecera_;
    const bool venta = pedido_.EsVenta;

    w << u"<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5>"_html << u"<B>Sr/s.:</B></TD>"_html
      << u"<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>"_html << c[QStringLiteral("NOMBRE")]
      << u"</TD>"_html << u"<TD> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>"_html
      << c[QStringLiteral("CUENTA")] << u"</TD>"_html << u"<TD> </TD><TD class=TableCabeceraValor COLSPAN=14>"_html
      << u"<B>"_html << pedido_.iTc + u' ' + pedido_.iSucursal + pedido_.iNumero + pedido_.iLetra << u"</B></TD>"_html;
    w.FinLinea();

    w << u"<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP>"_html;
    if (venta) w << c[QStringLiteral("IDCOMPLEMENTO")];
    w << u"</TD></TR>"_html;
    w.FinLinea();

    if (principal()) {
        // Null and zero are not annulled.
        const QVariant anulada = c[QStringLiteral("ANULADA")];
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
      << u"<TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=5 NOWRAP>"_html << fecha(c[QStringLiteral("FECHA")])
      << u"</TD></TR>"_html;
    w.FinLinea();

    w << u"<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=15>"_html << u"<B>Observaciones:</B></TD>"_html
      << u"<TD class=TableCabeceraValor COLSPAN=1><B>"_html << c[QStringLiteral("comentarios")] << u"</B></TD>"_html;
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

    if (!venta) {
        w.Linea(u"</TR>"_html);
        w.Linea(u"</TABLE>"_html);
        return;
    }
    w << u"<TD class=TableCabeceraCaption COLSPAN=7><B><I>Inicio</I></B></TD>"_html
      << u"<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>"_html
      << fecha(c[QStringLiteral("FECHAESTINICIO")]) << u"</FONT></TD></TR>"_html;
    w.FinLinea();

    w << u"<TR VALIGN=TOP>"_html << u"<TD class=TableCabeceraCaption COLSPAN=7><B>Matrícula:</B></TD>"_html
      << u"<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=17>"_html << c[QStringLiteral("MATRICULA")]
      << u" </TD>"_html << u"<TD class=TableCabeceraCaption COLSPAN=6><B>Modelo:</B></TD>"_html
      << u"<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=6>"_html << c[QStringLiteral("MODELO")]
      << u"</TD>"_html << u"<TD class=TableCabeceraCaption COLSPAN=4><B>Serie:</B></TD>"_html
      << u"<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=10>"_html << c[QStringLiteral("SERIE")]
      << u"</TD>"_html << u"<TD class=TableCabeceraCaption COLSPAN=7><B>Vence:</B></TD>"_html
      << u"<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=9 NOWRAP>"_html
      << fecha(c[QStringLiteral("FECHAESTFIN")]) << u"</TD></TR> "_html;
    w.FinLinea();

    w.Linea(u"</TABLE>"_html);

    // The seller and the sale condition: the stored code, a blank and the name.
    const QVariant vendedor = c[QStringLiteral("IdVendedor")];
    const QVariant condicion = c[QStringLiteral("IDCOND_CPRA_VTA")];
    const QVariant nombreVendedor =
        base_.ObtieneValorCampo(QStringLiteral("v_ta_vendedores"), DLL_Utilidades::ValorNoNulo(vendedor).toString(),
                                QStringLiteral("Nombre"), QStringLiteral("IdVendedor"), 8, QString());
    const QVariant nombreCondicion =
        base_.ObtieneValorCampo(QStringLiteral("v_ta_cpra_vta"), DLL_Utilidades::ValorNoNulo(condicion).toString(),
                                QStringLiteral("Descripcion"), QStringLiteral("IdCond_Cpra_Vta"), 8, QString());
    w << u"<TABLE><TR VALIGN=TOP>"_html << u"<TD class=TableCabeceraCaption COLSPAN=7><B>Vendedor:</B></TD>"_html
      << u"<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=17>"_html
      << TextoValor(vendedor) + u' ' + TextoValor(nombreVendedor) << u" </TD>"_html
      << u"<TD class=TableCabeceraCaption COLSPAN=6><B>Cond. Venta:</B></TD>"_html
      << u"<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=6>"_html
      << TextoValor(condicion) + u' ' + TextoValor(nombreCondicion) << u"</TD>"_html << u"</TR> </TABLE>"_html;
    w.FinLinea();
}

void PaginaComprobante::tabla(const Sentencia &s, const QString &titulo, const QString &encabezado,
                              const std::function<void()> &fila)
{
    Recordset rs;
    if (!base_.AbreRecordset(s.sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, s.valores)) LanzaErrorBase(base_);
    if (rs.vacio()) return;   // no rows: nothing at all
    EscritorPagina &w = *w_;
    w << u"<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br>"_html
      << M(QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>") + titulo + QStringLiteral("</B>"))
      << M(kAbreTabla) << M(encabezado);
    w.FinLinea();
    filas_ = &rs;
    for (; !rs.Eof(); rs.MoveNext()) {
        w << u"<TR VALIGN=TOP>"_html;
        fila();
        w << u"</TR>"_html;
        w.FinLinea();
    }
    filas_ = nullptr;
    w.Linea(u"</TABLE>"_html);
}

void PaginaComprobante::tablaInsumos()
{
    // Sales: nine columns on the voucher viewer's page, seven on the older
    // one's (no rate and net); purchases six on both (no discount either).
    const bool venta = pedido_.EsVenta;
    const bool completa = venta && principal();
    QString encabezado = QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>CODIGO</TD>"
                                        "<TD CLASS=TableCABDetalle>DESCRIPCION</TD>");
    if (completa)
        encabezado += QStringLiteral("<TD CLASS=TableCABDetalle>ALICUOTA</TD><TD CLASS=TableCABDetalle>NETO</TD>");
    encabezado += QStringLiteral("<TD CLASS=TableCABDetalle >UNIDAD</TD>"
                                 "<TD CLASS=TableCABDetalle ALIGN=right >CANTIDAD</TD>"
                                 "<TD CLASS=TableCABDetalle ALIGN=RIGHT >IMPORTE</TD>");
    if (venta) encabezado += QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >DTO</TD>");
    encabezado += QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >TOTAL</TD></TR>");

    tabla(SentenciaInsumos(), QStringLiteral("INSUMOS"), encabezado, [&] {
        EscritorPagina &w = *w_;
        const Recordset &r = *filas_;
        const auto v = [&r](const char *c) { return r.valor(QLatin1StringView(c)); };
        w << (venta ? u"<TD CLASS=TableROWDetalle>   <font color=BLACK>"_html
                    : u"<TD CLASS=TableROWDetalle>  <font color=BLACK>"_html)
          << recortado(v("IDARTICULO")) << (venta ? u"</TD>"_html : u" </TD>"_html);
        w << u"<TD CLASS=TableROWDetalle> <font color=BLACK>"_html << recortado(v("DESCRIPCION")) << u" </TD>"_html;
        if (completa) {
            w << u"<TD CLASS=TableROWDetalle>"_html << v("ALICIVA") << u"</TD>"_html;
            w << u"<TD CLASS=TableROWDetalle>"_html << TextoNeto(v("IMPORTE_S_IVA"), v("CANTIDAD")) << u"</TD>"_html;
        }
        w << u"<TD CLASS=TableROWDetalle>"_html << v("IDUNIDAD") << u"</TD>"_html;
        w << M(kR) << v("CANTIDAD") << u"</TD>"_html;
        w << M(kR) << v("IMPORTE") << u"</TD>"_html;
        if (venta) w << M(kR) << v("IMPORTEDTO") << u"</TD>"_html;
        w << M(kR) << v("TOTAL") << u"</TD>"_html;
    });
}

void PaginaComprobante::tablaTareas()
{
    tabla(SentenciaTareas(), QStringLiteral("TAREAS"),
          QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>CODIGO</TD>"
                         "<TD CLASS=TableCABDetalle>DESCRIPCION</TD><TD CLASS=TableCABDetalle ALIGN=RIGHT >HORAS</TD>"
                         "<TD CLASS=TableCABDetalle ALIGN=RIGHT >VALOR</TD>"
                         "<TD CLASS=TableCABDetalle ALIGN=RIGHT >TOTAL</TD></TR>"),
          [&] {
              EscritorPagina &w = *w_;
              const Recordset &r = *filas_;
              w << u"<TD CLASS=TableROWDetalle>   "_html << recortado(r.valor(QStringLiteral("IDTAREA")))
                << u" </TD>"_html;
              w << u"<TD CLASS=TableROWDetalle> "_html << recortado(r.valor(QStringLiteral("DESCRIPCION")))
                << u" </TD>"_html;
              w << M(kR) << TextoHoras(r.valor(QStringLiteral("HORAS"))) << u"</TD>"_html;
              w << M(kR) << r.valor(QStringLiteral("VALORHORA")) << u"</TD>"_html;
              w << M(kR) << r.valor(QStringLiteral("TOTAL")) << u"</TD>"_html;
          });
}

void PaginaComprobante::tablaObservaciones()
{
    tabla(SentenciaObservaciones(), QStringLiteral("OBSERVACIONES"),
          QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>TIPO</TD>"
                         "<TD CLASS=TableCABDetalle>OBSERVACIONES</TD>"
                         "<TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD></TR>"),
          [&] {
              EscritorPagina &w = *w_;
              const Recordset &r = *filas_;
              w << u"<TD CLASS=TableROWDetalle>  "_html << recortado(r.valor(QStringLiteral("TIPO_OBS")))
                << u" </TD>"_html;
              w << u"<TD CLASS=TableROWDetalle>"_html << r.valor(QStringLiteral("OBSERVACION")) << u"</TD>"_html;
              w << M(kR) << r.valor(QStringLiteral("IMPORTE")) << u"</TD>"_html;
          });
}

void PaginaComprobante::cierre()
{
    // Closes the title's table, which holds the body.
    w_->Linea(u"</TABLE>"_html);
    w_->Linea(u"</body></html>"_html);
}
