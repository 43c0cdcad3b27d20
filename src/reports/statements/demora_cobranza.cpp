/*
 * Works out how late a receipt paid its vouchers, in two layers. DiasPromedioCobranza reads the
 * applications, the receipt's lines and one entry line for each voucher into plain structures,
 * then hands them to DemoraRecibo. That in turn takes each counted voucher through
 * DiasPromedioAplicacion and builds the average and the two texts. The arithmetic needs no
 * database, and the output texts and days are written after the last query has succeeded.
 */
#include "reports/statements/demora_cobranza.h"

#include "core/formato.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"

#include <cmath>
#include <limits>

namespace {

constexpr qint64 kMinimo16 = std::numeric_limits<qint16>::min();
constexpr qint64 kMaximo16 = std::numeric_limits<qint16>::max();

// Sums are made in 64 bits and tested here before they are kept, so a value outside -32768 to
// 32767 is dropped instead of wrapping.
bool EnRango16(qint64 v) { return v >= kMinimo16 && v <= kMaximo16; }

// To the nearest whole number, an exact half to the even one (the default
// rounding mode).
double RedondeoPar(double v) { return std::nearbyint(v); }

// An amount as the workstation writes a plain number: no thousands
// separator, no trailing zeros.
QString TextoImporte(const Currency &c)
{
    QString t = c.aTexto(4);
    while (t.endsWith(u'0')) t.chop(1);
    // The zeros stop at the decimal point, so whole amounts keep their own: "1200.0000" becomes
    // "1200." and then "1200", while "15.5000" becomes "15.5". The separator is swapped last
    // because both steps look for the point.
    if (t.endsWith(u'.')) t.chop(1);
    return t.replace(u'.', SeparadorDecimal());
}

QString TextoFechaDemoraCobranza(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

QDate FechaDe(const QVariant &v)
{
    if (v.isNull()) return {};
    return v.toDateTime().date();
}

} // namespace

QString TextoDias(double dias)
{
    // Works in whole tenths: 12.25 gives 122.5, which rounds to the even 122 and is written as 12
    // and 2.
    const double decimas = RedondeoPar(dias * 10.0);
    const qint64 entero = qint64(decimas);
    if (entero % 10 == 0) return QString::number(entero / 10);
    // The sign is kept apart because integer division would lose it below one day: -5 tenths
    // divided by 10 is 0, yet the text must begin with "-0".
    const QString signo = entero < 0 ? QStringLiteral("-") : QString();
    const qint64 a = entero < 0 ? -entero : entero;
    return signo + QString::number(a / 10) + SeparadorDecimal() + QString::number(a % 10);
}

void DiasPromedioAplicacion(const QDate &Vencimiento, const QVector<LineaRecibo> &lineas, double &Promedio,
                            double &Filas)
{
    qint64 filas = 0, suma = 0;
    for (const LineaRecibo &l : lineas) {
        // The line is counted before its dates are looked at, so one with no usable date or with a
        // difference out of range still lowers the average. The count stops at 32767.
        if (filas < kMaximo16) ++filas;
        qint64 diferencia = 0;
        const QDate hasta = l.vencimiento.isValid() ? l.vencimiento : l.fecha;
        if (Vencimiento.isValid() && hasta.isValid()) {
            const qint64 d = Vencimiento.daysTo(hasta);
            if (EnRango16(d)) diferencia = d;
        }
        // A due date of 10 March with lines due on 20 and 25 March adds 10 and 15; the sum 25 over
        // 2 lines gives 12.5 days. Lines paid early subtract.
        if (EnRango16(suma + diferencia)) suma += diferencia;
    }
    // This test also covers an empty list of lines, so the division never meets a zero count.
    // Differences such as 5 and -5 cancel out and report 0 lines as well.
    if (suma != 0) {
        Filas = double(filas);
        Promedio = double(suma) / double(filas);
    } else {
        Filas = 0;
        Promedio = 0;
    }
}

qint16 DemoraRecibo(const QVector<ComprobanteCancelado> &cancelados, const QVector<LineaRecibo> &lineas,
                    QString &DiasPorComprobante, QString &DetalleAplicacion)
{
    DetalleAplicacion.clear();
    qint64 contados = 0;
    double suma = 0;
    for (const ComprobanteCancelado &c : cancelados) {
        if (!c.conLineas) continue;
        if (contados < kMaximo16) ++contados;
        double demora = 0, filas = 0;
        DiasPromedioAplicacion(c.vencimiento, lineas, demora, filas);
        // The unrounded delay goes into the sum; the one-decimal text is for display, so its
        // rounding does not reach the receipt's average.
        suma += demora;
        const QString cifra = TextoDias(demora);
        DetalleAplicacion += c.tc + u' ' + c.sucursal + c.numero + c.letra + QStringLiteral(" Imp: $") +
                             TextoImporte(c.cabImporte) + QStringLiteral(" Vto: ") + TextoFechaDemoraCobranza(c.vencimiento) +
                             QStringLiteral(" dias: ") + cifra + QStringLiteral("\r\n");
        DiasPorComprobante = DiasPorComprobante.isEmpty() ? cifra : DiasPorComprobante + QStringLiteral(" | ") + cifra;
    }
    if (suma == 0 || contados == 0) return 0;
    // Delays of 12.5 and 14.5 average 13.5 and give 14, whereas an average of 12.5 gives 12.
    const double promedio = RedondeoPar(suma / double(contados));
    return EnRango16(qint64(promedio)) ? qint16(promedio) : qint16(0);
}

bool DiasPromedioCobranza(DLL_BaseDatos &base, const QString &TC, const QString &Sucursal, const QString &Numero,
                          const QString &Letra, QString &DiasPorComprobante, QString &DetalleAplicacion,
                          qint16 &dias)
{
    const QVariantList clave{TC, Sucursal, Numero, Letra};
    auto texto = [](const Recordset &rs, const char *campo) {
        return DLL_Utilidades::ValorNoNulo(rs.valor(QLatin1StringView(campo))).toString();
    };

    // The vouchers the receipt cancelled, with the account of each application.
    struct Aplicacion {
        ComprobanteCancelado comprobante;
        QString cuenta;
    };
    QVector<Aplicacion> aplicaciones;
    {
        // This recordset lives in its own block, so it is destroyed before the next query is
        // opened.
        Recordset rs;
        if (!base.AbreRecordset(QStringLiteral("Select * from mv_aplicacion with(nolock) where tc = ? and sucursal = ? "
                                               "and numero = ? and letra = ?"),
                                rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, clave))
            return false;
        for (; !rs.Eof(); rs.MoveNext()) {
            Aplicacion a;
            a.comprobante.tc = texto(rs, "Tco_Origen");
            a.comprobante.sucursal = texto(rs, "Sucursal_Origen");
            a.comprobante.numero = texto(rs, "Numero_Origen");
            a.comprobante.letra = texto(rs, "Letra_Origen");
            a.cuenta = texto(rs, "Cuenta");
            aplicaciones << a;
        }
    }

    QVector<LineaRecibo> lineas;
    // With no applications there is nothing to measure, so the receipt's lines are not read and
    // DemoraRecibo returns 0 for the empty list.
    if (!aplicaciones.isEmpty()) {
        Recordset rs;
        if (!base.AbreRecordset(QStringLiteral("Select FECHA, VENCIMIENTO from mv_asientos with(nolock) where tc = ? "
                                               "and sucursal = ? and numero = ? and letra = ?"),
                                rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, clave))
            return false;
        for (; !rs.Eof(); rs.MoveNext())
            lineas << LineaRecibo{FechaDe(rs.valor(0)), FechaDe(rs.valor(1))};
    }

    QVector<ComprobanteCancelado> cancelados;
    for (Aplicacion &a : aplicaciones) {
        ComprobanteCancelado &c = a.comprobante;
        Recordset rs;
        // The account belongs to the key here because a voucher's entry can have lines on several
        // accounts; the due date and total must come from the one the application names.
        if (!base.AbreRecordset(QStringLiteral("Select TOP 1 VENCIMIENTO, CABIMPORTE from mv_asientos with(nolock) "
                                               "where tc = ? and sucursal = ? and numero = ? and letra = ? and cuenta = ?"),
                                rs, Cursor::SoloAdelante, Bloqueo::SoloLectura,
                                {c.tc, c.sucursal, c.numero, c.letra, a.cuenta}))
            return false;
        c.conLineas = !rs.Eof();
        if (c.conLineas) {
            c.vencimiento = FechaDe(rs.valor(0));
            c.cabImporte = Currency::desdeVariant(rs.valor(1));
        }
        // A voucher without a line is still appended, with conLineas false, and DemoraRecibo
        // leaves it out of both the average and the texts.
        cancelados << c;
    }
    dias = DemoraRecibo(cancelados, lineas, DiasPorComprobante, DetalleAplicacion);
    return true;
}
