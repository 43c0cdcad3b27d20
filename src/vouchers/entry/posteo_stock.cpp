// Running a batch posting, and the listing of a stored one.

#include "vouchers/entry/posteo_stock.h"

#include "vouchers/entry/cls_cmn_cptes.h"
#include "vouchers/numbering/trampa.h"

#include "core/errores.h"
#include "core/formato.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"

#include <QTextStream>

bool GrabaPosteoEnLote(ClsCmnCptes &cmn, DetallePosteo &detalle)
{
    DLL_BaseDatos &base = Contexto().gBase();
    const QString rutina = QStringLiteral("GrabaPosteoEnLote");
    if (!numeracion::IniciaEscritura(base, rutina)) return false;
    try {
        for (const SentenciaSQL &s : detalle.sentencias)
            if (!base.EjecutaSQL(s.texto, s.parametros)) LanzaErrorBase(base);
        if (detalle.asiento && !cmn.EscribeAsientoStock(*detalle.asiento)) {
            numeracion::DeshaceEscritura(base);
            return false;
        }
    } catch (const ErrorEjecucion &e) {
        numeracion::DeshaceEscritura(base);
        MuestraError(e, rutina);
        return false;
    }
    return numeracion::ConfirmaEscritura(base, rutina);
}

namespace {

QString texto(const Recordset &rs, const char *campo)
{
    return DLL_Utilidades::ValorNoNulo(rs.valor(QString::fromLatin1(campo))).toString().trimmed();
}

QString numero(const Recordset &rs, const char *campo)
{
    const QVariant v = rs.valor(QString::fromLatin1(campo));
    if (v.isNull()) return QStringLiteral("-");
    return NumeroATexto(Currency::desdeVariant(v));
}

QString oGuion(const QString &t) { return t.isEmpty() ? QStringLiteral("-") : t; }

void filasDe(DLL_BaseDatos &base, const QString &tc, const QString &id, QTextStream &out)
{
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("SELECT * FROM V_PRASKO WHERE TC = ? AND IDCOMPROBANTE = ? ORDER BY "
                                           "SECUENCIA"),
                            rs, Cursor::Estatico, Bloqueo::SoloLectura,
                            {DLL_Utilidades::FormateaCodigo(tc.trimmed(), 4), id}))
        LanzaErrorBase(base);
    out << tc.trimmed() << " " << id << "\n";
    if (rs.vacio()) {
        out << "  (sin filas)\n";
        return;
    }
    for (; !rs.Eof(); rs.MoveNext()) {
        out << "  " << numero(rs, "SECUENCIA") << "  dep " << oGuion(texto(rs, "IDDEPOSITO"));
        if (!rs.valor(QStringLiteral("IDDEPOSITO_DESTINO")).isNull())
            out << " -> " << oGuion(texto(rs, "IDDEPOSITO_DESTINO"));
        out << "  pos " << oGuion(texto(rs, "IdPosicion")) << "  " << texto(rs, "IDARTICULO") << "  lote "
            << oGuion(texto(rs, "NroLote")) << "  serie " << oGuion(texto(rs, "NroSerie")) << "  ud "
            << oGuion(texto(rs, "IDUNIDAD")) << " " << numero(rs, "CANTIDAD") << "  ud2 "
            << oGuion(texto(rs, "IdUnidadBase")) << " " << numero(rs, "CantidadUD") << "  equiv "
            << numero(rs, "EQUIV_UDBASE") << "  precio " << numero(rs, "PRECIOVENTA") << "/"
            << numero(rs, "Importe_S_Iva") << "  costo " << numero(rs, "COSTO") << "  origen "
            << oGuion(texto(rs, "TC_ORIGEN")) << " " << oGuion(texto(rs, "IDCOMPROBANTE_ORIGEN")) << "  bl/kg/m3 "
            << numero(rs, "CANT_BL") << "/" << numero(rs, "CANT_KG") << "/" << numero(rs, "CANT_M3") << "\n";
    }
}

} // namespace

QString ListadoPosteo(DLL_BaseDatos &base, const QString &TC, const QString &SucNroLetra, const QString &idInsumos)
{
    QString salida;
    QTextStream out(&salida);
    filasDe(base, TC, SucNroLetra, out);
    if (!idInsumos.trimmed().isEmpty()) {
        out << "Insumos: ";
        filasDe(base, QStringLiteral("PE"), idInsumos, out);
    }
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("SELECT [NUMERO ASIENTO] AS NRO, SECUENCIA, CUENTA, [DEBE-HABER] AS LADO, "
                                           "IMPORTE FROM MV_ASIENTOS WHERE TC = ? AND SUCURSAL = ? AND NUMERO = ? AND "
                                           "LETRA = ? ORDER BY [NUMERO ASIENTO], SECUENCIA"),
                            rs, Cursor::Estatico, Bloqueo::SoloLectura,
                            {DLL_Utilidades::FormateaCodigo(TC.trimmed(), 4), SucNroLetra.left(4),
                             SucNroLetra.mid(4, 8), SucNroLetra.mid(12, 1)}))
        LanzaErrorBase(base);
    if (!rs.vacio()) {
        out << "Asiento:\n";
        for (; !rs.Eof(); rs.MoveNext())
            out << "  " << numero(rs, "NRO") << "  " << numero(rs, "SECUENCIA") << "  " << texto(rs, "CUENTA") << "  "
                << texto(rs, "LADO") << "  " << numero(rs, "IMPORTE") << "\n";
    }
    out.flush();
    return salida;
}

QString LineasDeLote(const QString &sqlTemp)
{
    QString t = sqlTemp;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    QStringList lineas;
    for (const QString &l : t.split(u'\r'))
        if (!l.trimmed().isEmpty()) lineas << l;
    return lineas.join(u'\n') + (lineas.isEmpty() ? QString() : QStringLiteral("\n"));
}

bool PosteaPedido(ClsCmnCptes &cmn, GrillaLineas &articulos, const PedidoPosteo &p, DetallePosteo &detalle,
                  QString &texto)
{
    QString deposito = p.deposito, destino = p.destino, motivo = p.motivo, tcOrigen = p.tcOrigen,
            cpteOrigen = p.cpteOrigen, sql, loteFijo;
    bool hayError = false;
    cmn.ActualizaStock(articulos, p.TC, p.SucNroLetra, p.IdComplemento, p.fecha, deposito, destino, motivo, tcOrigen,
                       cpteOrigen, p.transferencia, p.cuenta, p.lote, sql, hayError, QStringLiteral("Null"), loteFijo,
                       QString(), QString(), 0, p.muestraCartel, QString(), 0, QStringLiteral("   1"),
                       Currency::desdeEntero(1), &detalle);
    if (hayError) return false;
    if (p.lote) {
        texto = LineasDeLote(sql);
        return GrabaPosteoEnLote(cmn, detalle);
    }
    texto = ListadoPosteo(Contexto().gBase(), p.TC, p.SucNroLetra, detalle.idInsumos);
    return true;
}
