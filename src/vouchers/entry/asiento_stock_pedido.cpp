/*
 * Stands between the stock-entry window and the ledger code: it turns the window's request into an
 * entry, and entries into plain text. ArmaAsientoStock builds without storing and
 * ResumenAsientoStock describes that result, while LineasGrabadasAsientoStock queries the
 * database, so it belongs after storing, when the entry has its final number. The motives depend
 * on the movement kind, so their list has to be asked for again when the choice passes to or from
 * 99.
 */
#include "vouchers/entry/asiento_stock_pedido.h"

#include "vouchers/entry/cls_cmn_cptes.h"
#include "vouchers/numbering/trampa.h"

#include "core/errores.h"
#include "core/formato.h"
#include "core/sesion.h"
#include "platform/fechas.h"

using numeracion::AbreOLanza;
using numeracion::SinFilas;

ResultadoAsientoStock ArmaAsientoStock(ClsCmnCptes &cmn, const GrillaLineas &articulos,
                                       const PedidoAsientoStock &pedido)
{
    ResultadoAsientoStock r;
    // GeneraAsientoStock takes these by reference and may rewrite them (a cost entry comes back
    // with its CMV voucher), so it works on the result's fields and the request stays as asked.
    r.TC = pedido.TC;
    r.Sucursal = pedido.Sucursal;
    r.Numero = pedido.Numero;
    r.Letra = pedido.Letra;
    r.Motivo = pedido.Motivo;
    r.Secuencia = pedido.Secuencia;
    if (!pedido.Diferencias) {
        r.Asiento = cmn.GeneraAsientoStock(articulos, r.Motivo, r.TC, r.Sucursal, r.Numero, r.Letra, pedido.Fecha,
                                           r.EsDebito, pedido.TipoMov, pedido.Fila, &r.Secuencia);
        return r;
    }
    GrillaMemoria diferencias(articulos.Rows(), articulos.Cols());
    // The name is what tells GeneraAsientoStock to keep the motive and reverse the sides; naming a
    // copy leaves the caller's grid alone.
    diferencias.setName(QString::fromLatin1(kGrillaDiferencias));
    // From row 0 and with all columns, since the entry is read by row and column number,
    // pedido.Fila included.
    for (int f = 0; f < articulos.Rows(); ++f)
        for (int c = 0; c < articulos.Cols(); ++c) diferencias.setTextMatrix(f, c, articulos.TextMatrix(f, c));
    r.Asiento = cmn.GeneraAsientoStock(diferencias, r.Motivo, r.TC, r.Sucursal, r.Numero, r.Letra, pedido.Fecha,
                                       r.EsDebito, pedido.TipoMov, pedido.Fila, &r.Secuencia);
    return r;
}

namespace {

QString numeroAsiento(int mes, long numero)
{
    return numeracion::Ceros(mes, 2) + QStringLiteral(" - ") + numeracion::Ceros(double(numero), 6);
}

// A negative width aligns left. Widths are minimums: a longer account or amount is not cut and
// pushes the rest of the row to the right.
QString fila(int secuencia, const QString &cuenta, const QString &lado, const Currency &importe, const QString &nota)
{
    return QStringLiteral("%1  %2  %3  %4%5")
        .arg(secuencia, 3)
        .arg(cuenta.trimmed(), -15)
        .arg(lado, 1)
        .arg(NumeroATexto(importe), 15)
        .arg(nota);
}

} // namespace

QString ResumenAsientoStock(const AsientoStock &a)
{
    if (a.vacio()) return QStringLiteral("No hay asiento: no hay lineas que registrar.");
    QStringList l;
    l << QStringLiteral("Comprobante %1 %2-%3-%4  Fecha %5")
             .arg(a.TC.trimmed(), a.Sucursal, a.Numero, a.Letra, teska::textoFecha(a.Fecha));
    if (a.CostoMercaderia)
        l << QStringLiteral("Costo de mercaderia vendida del comprobante %1 %2")
                 .arg(a.TcOrigen.trimmed(), a.CpteOrigen);
    // Until it is stored the number is the one it would take: storing takes it.
    const bool general = a.TipoReg.trimmed().isEmpty() || a.TipoReg == RegistroPorDefecto();
    // An empty register and the default one both read General. The note is left out for a row that
    // joins an entry already numbered.
    l << QStringLiteral("Asiento %1%2  Registro %3  Periodo %4")
             .arg(numeroAsiento(a.MesOperativo, a.NumeroAsiento),
                  a.NumeroTomado ? QString() : QStringLiteral(" (se toma al grabar)"),
                  general ? QStringLiteral("General") : a.TipoReg.trimmed())
             .arg(a.Periodo);
    l << QStringLiteral("Motivo %1 - %2  Contracuenta %3").arg(a.Motivo.trimmed(), a.Detalle.trimmed(), a.Contracuenta);
    l << QStringLiteral("Sec  Cuenta           D/H         Importe");
    Currency debe, haber;
    // Amounts carry no sign: the side picks the sum, and what is not "D" counts as credit. Lines D
    // 150, H 100 and H 50 give 150 on both. A Suma line counts only what it adds.
    for (const LineaAsientoStock &x : a.Lineas) {
        l << fila(x.Secuencia, x.Cuenta, x.DebeHaber, x.Importe,
                  x.Suma ? QStringLiteral("  (se suma a la linea grabada)") : QString());
        (x.DebeHaber == u"D" ? debe : haber) += x.Importe;
    }
    l << QStringLiteral("Debe %1  Haber %2").arg(NumeroATexto(debe), NumeroATexto(haber));
    return l.join(u'\n');
}

QString LineasGrabadasAsientoStock(const AsientoStock &a)
{
    Recordset rs;
    AbreOLanza(Contexto().gBase(),
               QStringLiteral("SELECT SECUENCIA, CUENTA, [DEBE-HABER], IMPORTE FROM MV_ASIENTOS WHERE TC = ? AND"
                              " SUCURSAL = ? AND NUMERO = ? AND LETRA = ? AND Mes_Operativo = ? AND"
                              " [NUMERO ASIENTO] = ? AND PERIODO = ? ORDER BY SECUENCIA"),
               rs,
               {a.TC, a.Sucursal, a.Numero, a.Letra, a.MesOperativo, qlonglong(a.NumeroAsiento), a.Periodo});
    QStringList l{QStringLiteral("Asiento %1 grabado: comprobante %2 %3-%4-%5")
                      .arg(numeroAsiento(a.MesOperativo, a.NumeroAsiento), a.TC.trimmed(), a.Sucursal, a.Numero,
                           a.Letra),
                  QStringLiteral("Sec  Cuenta           D/H         Importe")};
    // Without rows, only the two heading lines come back.
    for (; !SinFilas(rs) && !rs.Eof(); rs.MoveNext())
        l << fila(rs.valor(0).toInt(), rs.valor(1).toString(), rs.valor(2).toString(),
                  Currency::desdeVariant(rs.valor(3)), QString());
    return l.join(u'\n');
}

QVector<QPair<int, QString>> TiposMovimientoStock()
{
    // The numbers are what GeneraAsientoStock receives as TipoMov, in the order they are offered;
    // 0 is the request's default.
    return {
        {1, QStringLiteral("1 - Remito (salida de stock)")},
        {2, QStringLiteral("2 - Comodato (salida de stock)")},
        {3, QStringLiteral("3 - Transferencia (salida)")},
        {4, QStringLiteral("4 - Transferencia (entrada)")},
        {5, QStringLiteral("5 - Recepcion de mercaderia comprada")},
        {99, QStringLiteral("99 - Costo de mercaderia vendida")},
        {0, QStringLiteral("0 - Segun el tipo de comprobante")},
    };
}

QVector<QPair<QString, QString>> MotivosAsientoStock(int tipoMov)
{
    Recordset rs;
    AbreOLanza(Contexto().gBase(),
               tipoMov == 99
                   ? QStringLiteral("SELECT IDMOTIVOVTA, DESCRIPCION FROM V_TA_MOTIVOVTA ORDER BY IDMOTIVOVTA")
                   : QStringLiteral("SELECT IDMOTIVOSTOCK, DESCRIPCION FROM V_TA_MOTIVOSTOCK ORDER BY IDMOTIVOSTOCK"),
               rs);
    QVector<QPair<QString, QString>> r;
    // The description is trimmed but the code is kept as read, so it can go back unchanged as the
    // request's Motivo.
    for (; !SinFilas(rs) && !rs.Eof(); rs.MoveNext())
        r.append({rs.valor(0).toString(), rs.valor(1).toString().trimmed()});
    return r;
}
