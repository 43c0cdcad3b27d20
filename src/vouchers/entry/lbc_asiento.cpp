// The accounting-entry class: its creation, fiscal periods, entry numbers
// and dates.

#include "vouchers/entry/lbc_asiento.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "core/formato.h"
#include "core/sesion.h"
#include "vouchers/entry/lbc_asiento_valores.h"
#include "vouchers/numbering/numeracion.h"
#include "vouchers/numbering/trampa.h"

#include <QRegularExpression>

using namespace asiento;
using numeracion::Abandono;
using numeracion::Ceros;
using numeracion::NumeroDe;
using numeracion::SinFilas;
using numeracion::Trampa;

namespace {

// EjercicioRango shows this text when the one period asked for has no row, while
// ValidaEstadoPeriodoActual returns it in mensaje when the whole table is empty. Both join it to
// kCrearEjercicio with a carriage return.
const QString kSinEjercicios = QStringLiteral("No se han creado Ejercicios!!!");
const QString kCrearEjercicio =
    QStringLiteral("Para crear un Ejercicio debe hacerlo desde la configuración del sistema");

// The current period from the setting: a whole number of the 16-bit range.
qint16 periodoDeLaConfiguracion()
{
    const QString texto = Cfg(QStringLiteral("PERIODO")).trimmed();
    static const QRegularExpression entero(QStringLiteral(R"(^[+-]?\d+$)"));
    bool ok = entero.match(texto).hasMatch();
    // The pattern sets no limit on length, so toInt must confirm that the digits fit 32 bits
    // before the 16-bit range is tested. "40000" passes both and is still refused below, and a
    // blank setting already fails the pattern.
    const int valor = ok ? texto.toInt(&ok) : 0;
    if (!ok || valor < -32768 || valor > 32767)
        throw ErrorEjecucion(NumeroError::TiposNoCoinciden,
                             QStringLiteral("El dato PERIODO de la configuración debe ser un número entero de "
                                            "ejercicio y contiene \"%1\".")
                                 .arg(texto),
                             QStringLiteral("Lbc_Asiento"));
    return qint16(valor);
}

// A value that gives no valid date becomes an empty text, so callers can hand over a column
// without testing it first.
QString diaMesAnio(const QVariant &v)
{
    const QDateTime d = FechaDeValor(v);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// A number as digits, without leading zeros or blanks: 42, 12.5.
QString digitos(double valor) { return numeracion::TextoNumero(Currency::desdeDouble(valor)); }

} // namespace

Lbc_Asiento::Lbc_Asiento() : Lbc_Asiento(Contexto().gBase()) {}

Lbc_Asiento::Lbc_Asiento(DLL_BaseDatos &base, Numeracion *numeracion) : base_(base)
{
    // Without a Numeracion the pointer stays on the instance's own talonarioPropio_. With one, it
    // points into that object, which must therefore outlive this instance.
    if (numeracion) talonario_ = &numeracion->gTalonario;
    PeriodoActual = periodoDeLaConfiguracion();
}

// ---- fiscal periods ---------------------------------------------------------

void Lbc_Asiento::UltimoAjuste(QString &fecha, QString &Periodo, QVariant &NroAsiento)
{
    // The outputs get their "none" values before the query, so they hold nothing stale from the
    // caller when there is no adjustment entry or the read raises.
    fecha.clear();
    Periodo.clear();
    NroAsiento = 0;
    Recordset rs;
    AbreLectura(base_,
                QStringLiteral("SELECT TOP 1  * FROM MV_ASIENTOS WHERE PERIODO = ? AND EsAjuste = 1 "
                               "ORDER BY [NUMERO ASIENTO] DESC"),
                rs, {PeriodoActual});
    if (!SinFilas(rs)) {
        fecha = diaMesAnio(rs.valor(QStringLiteral("fecha")));
        Periodo = TextoValor(rs.valor(QStringLiteral("Ajuste_Hasta")));
        NroAsiento = rs.valor(QStringLiteral("numero asiento"));
    }
    rs.Close();
}

void Lbc_Asiento::EjercicioRango(QString &FhDesde, QString &FhHasta, const std::optional<QVariant> &Periodo)
{
    // The conversion comes before the outputs are cleared: if it raises, the caller's two texts
    // are still as they were.
    const QVariant periodo = Periodo ? NumeroOLanza(*Periodo) : QVariant(PeriodoActual);
    FhDesde.clear();
    FhHasta.clear();
    Recordset rs;
    AbreDesplazable(base_, QStringLiteral("SELECT * FROM MV_EJERCICIOS WHERE PERIODO = ?"), rs, {periodo});
    if (SinFilas(rs)) {
        Cajas().Muestra(kSinEjercicios + u'\r' + kCrearEjercicio, EstiloCaja::Aceptar, TituloAplicacion());
        return;
    }
    FhDesde = diaMesAnio(rs.valor(QStringLiteral("Fecha DESDE")));
    FhHasta = diaMesAnio(rs.valor(QStringLiteral("Fecha Hasta")));
}

bool Lbc_Asiento::ValidaEstadoPeriodoActual(QString &mensaje, QVariant *lCierre, QVariant *lCancelacion,
                                            QVariant *lNoCreado, const QString &Periodo)
{
    // Each t.paso runs one step that the operator can retry or ignore after a failure. Leaving
    // throws Abandono, caught at the end, and the method then returns whatever resultado holds at
    // that moment.
    const Trampa t(QStringLiteral("ValidaEstadoPeriodoActual"));
    bool resultado = false;
    try {
        // PeriodoActual is assigned only once the conversion has succeeded, so ignoring a failure
        // here goes on with the period already held.
        if (!Periodo.isEmpty())
            t.paso([&] { PeriodoActual = EnteroCorto(NumeroOLanza(Periodo).toDouble()); });
        Recordset rs;
        // All periods are read, in order and with a scrollable cursor, because the check at the
        // end steps back from the current period's row to the one before it.
        t.paso([&] { AbreDesplazable(base_, QStringLiteral("SELECT * FROM MV_EJERCICIOS ORDER BY PERIODO"), rs); });
        if (SinFilas(rs)) {
            mensaje = kSinEjercicios + u'\r' + kCrearEjercicio;
            // This is the one place that writes lNoCreado. On the other paths the caller's value
            // stays, so the caller has to initialise it.
            if (lNoCreado) *lNoCreado = true;
            return false;
        }
        // The row of the current period.
        bool hallado = false;
        for (; !rs.Eof(); rs.MoveNext()) {
            // A failure ignored on one row leaves hallado false, and the search moves on to the
            // next row.
            t.paso([&] { hallado = NumeroDe(rs.valor(QStringLiteral("Periodo"))) == PeriodoActual; });
            if (hallado) break;
        }
        // With no row for the period there are no flags to report: lCierre, lCancelacion and
        // mensaje are left untouched.
        if (!hallado) return true;

        QVariant cerrado, cancelacion;
        t.paso([&] {
            cerrado = rs.valor(QStringLiteral("Cerrado"));
            cancelacion = rs.valor(QStringLiteral("Cancelacion"));
        });
        if (lCierre) *lCierre = cerrado;
        if (lCancelacion) *lCancelacion = cancelacion;
        // In the period's own row a flag without a value counts as not set, so a year whose flags
        // were never filled in is open.
        const bool estaCerrado = Bandera(cerrado).value_or(false);
        const bool estaCancelado = Bandera(cancelacion).value_or(false);
        // The combined case has to come first, since either single test below would also match it
        // and report only half of the reason.
        if (estaCerrado && estaCancelado) {
            mensaje = QStringLiteral("El Periodo tiene realizado el Cierre y la Cancelacion de saldos de cuentas de "
                                     "resultados");
            return false;
        }
        if (estaCerrado) {
            mensaje = QStringLiteral("El Periodo tiene realizado el Cierre de libros contables ");
            return false;
        }
        if (estaCancelado) {
            mensaje = QStringLiteral("El Periodo tiene realizada la Cancelacion de saldos de cuentas de resultados");
            return false;
        }

        // The period before it must be closed.
        rs.MovePrevious();
        // Stepping back past the first row means there is no earlier period, so nothing else has
        // to be closed. The earlier period is the previous row, not the number minus one: with
        // periods 3 and 5, checking 5 looks at 3.
        if (rs.BOF()) return true;
        // Set before the step so that the step only has to turn it false. If reading the earlier
        // row fails and the operator ignores it or leaves, the answer stays true.
        resultado = true;
        t.paso([&] {
            // Here a flag without a value counts as closed, the opposite of the period's own flags
            // above and of EjercicioAnteriorCerrado.
            if (Bandera(rs.valor(QStringLiteral("Cerrado"))).value_or(true)) return;
            mensaje = QStringLiteral("El Periodo anterior (%1) no tiene realizado el cierre")
                          .arg(TextoValor(rs.valor(QStringLiteral("Periodo"))));
            resultado = false;
        });
    } catch (const Abandono &) {
    }
    return resultado;
}

QDateTime Lbc_Asiento::FechaHastaUltimoPeriodo()
{
    const Trampa t(QStringLiteral("FechaHastaUltimoPeriodo"));
    // The zero date of OLE Automation, returned when there are no periods, when the last one has
    // no valid end date, or when the read is given up.
    QDateTime resultado(QDate(1899, 12, 30), QTime(0, 0));
    try {
        Recordset rs;
        t.paso([&] { AbreDesplazable(base_, QStringLiteral("SELECT * FROM MV_EJERCICIOS ORDER BY PERIODO"), rs); });
        if (SinFilas(rs)) return resultado;
        t.paso([&] {
            // The rows are ordered by period number, so the last row is the highest period,
            // whatever its dates are.
            rs.MoveLast();
            const QDateTime hasta = FechaDeValor(rs.valor(QStringLiteral("Fecha Hasta")));
            if (hasta.isValid()) resultado = hasta;
        });
    } catch (const Abandono &) {
    }
    return resultado;
}

bool Lbc_Asiento::ValidaRangoFechaEjercicio(const QString &Fecha_Desde, const QString &Fecha_Hasta,
                                            const std::optional<QVariant> &lPeriodo)
{
    Recordset rs;
    AbreDesplazable(base_, QStringLiteral("SELECT * FROM MV_EJERCICIOS ORDER BY PERIODO"), rs);
    // With no periods nothing can overlap, and the result is given before the two texts are
    // converted, so a malformed date raises only when there are rows to compare.
    if (SinFilas(rs)) return true;
    const QDateTime desde = FechaOLanza(Fecha_Desde), hasta = FechaOLanza(Fecha_Hasta);
    const bool conPropio = lPeriodo.has_value();
    const double propio = conPropio ? NumeroOLanza(*lPeriodo).toDouble() : 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QDateTime inicio = FechaDeValor(rs.valor(QStringLiteral("Fecha DESDE")));
        const QDateTime fin = FechaDeValor(rs.valor(QStringLiteral("Fecha Hasta")));
        // When lPeriodo is given, its own row is left out, so that a year being edited does not
        // clash with its own stored dates.
        const bool otro =
            !conPropio || NumeroDe(DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("Periodo")))) != propio;
        // Both ends belong to the period, and a row lacking a valid start or end contains no date.
        // With a year stored as 01/01/2024 to 31/12/2024, a new one starting on 31/12/2024 is
        // refused, and one starting on 01/01/2025 passes this row.
        auto dentro = [&](const QDateTime &f) { return inicio.isValid() && fin.isValid() && f >= inicio && f <= fin; };
        if (otro && (dentro(desde) || dentro(hasta))) return false;
    }
    return true;
}

bool Lbc_Asiento::EjercicioAnteriorCerrado(QString &QueEjercicio)
{
    // -1 stands for the current period, and the caller's text is overwritten with the real number,
    // which the query below then uses.
    if (NumeroOLanza(QueEjercicio).toDouble() == -1) QueEjercicio = QString::number(PeriodoActual);
    Recordset rs;
    AbreDesplazable(base_, QStringLiteral("SELECT * FROM MV_EJERCICIOS WHERE PERIODO < ? ORDER BY PERIODO"), rs,
                    {NumeroOLanza(QueEjercicio)});
    if (SinFilas(rs)) return true;
    // The query takes strictly lower periods in ascending order, so the last row is the nearest
    // one: for 5 among 2, 3 and 5 it is 3. Either of the two flags, Cerrado or Cierre, is enough
    // to count it as closed.
    rs.MoveLast();
    // A flag never set counts as not set.
    return Bandera(rs.valor(QStringLiteral("Cerrado"))).value_or(false)
           || Bandera(rs.valor(QStringLiteral("Cierre"))).value_or(false);
}

bool Lbc_Asiento::ExistenMovFueraPeriodo(const QString &Periodo, const QString &NFecha_Desde,
                                         const QString &NFecha_Hasta)
{
    const Trampa t(QStringLiteral("ExistenMovFueraPeriodo"));
    bool resultado = false;
    try {
        Recordset rs;
        // The period and both dates are converted inside the step, so a malformed date is put to
        // the operator like a database failure instead of being raised to the caller.
        t.paso([&] {
            AbreLectura(base_,
                        QStringLiteral("SELECT TOP 1 * FROM MV_ASIENTOS WHERE PERIODO = ? AND (FECHA <= ? OR "
                                       "FECHA >= ? )"),
                        rs,
                        {numeracion::ValorSQL(NumeroDe(Periodo)), FechaOLanza(NFecha_Desde),
                         FechaOLanza(NFecha_Hasta)});
        });
        // One row is enough to answer the question, which is why the query asks for TOP 1.
        resultado = !SinFilas(rs);
        base_.CierraRecordset(rs);
    } catch (const Abandono &) {
    }
    return resultado;
}

// ---- entry numbers ----------------------------------------------------------

qint32 Lbc_Asiento::UltimoNumeroAsiento(const QVariant &Mes, const std::optional<QVariant> &Tipo_Reg,
                                        const std::optional<QVariant> &Periodo)
{
    const Trampa t(QStringLiteral("UltimoNumeroAsiento"));
    qint32 numero = 0;
    try {
        const QVariant periodo = Periodo ? numeracion::ValorSQL(NumeroDe(*Periodo)) : QVariant(PeriodoActual);
        // A blank register type is treated like one left out: both search the default register.
        const QString tipo = Tipo_Reg ? TextoValor(*Tipo_Reg).trimmed() : QString();
        Recordset rs;
        t.paso([&] {
            QString sql = QStringLiteral("SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOS "
                                         "WHERE MES_OPERATIVO = ? AND PERIODO = ? AND ");
            // The values are bound by position. Month and period come first, and the register type
            // must be appended last, as its placeholder is in both variants of the condition.
            QVariantList valores{NumeroOLanza(Mes), periodo};
            if (!tipo.isEmpty()) {
                sql += QStringLiteral("TIPO_REG = ? ");
                valores << tipo;
            } else {
                // The default register: code 255 followed by RS, or empty.
                sql += QStringLiteral("(TIPO_REG = ? OR TIPO_REG = '') ");
                valores << QString(QChar(0xFF)) + QStringLiteral("RS");
            }
            AbreLectura(base_, sql, rs, valores);
        });
        t.paso([&] {
            // MAX over no matching entries still returns one row, holding null, so the null test
            // is what detects a month without entries. It gives 1, and a highest number of 41
            // gives 42.
            const QVariant maximo = SinFilas(rs) ? QVariant() : rs.valor(0);
            numero = maximo.isNull() ? 1 : qint32(NumeroDe(maximo)) + 1;
        });
    } catch (const Abandono &) {
    }
    return numero;
}

QString Lbc_Asiento::FormatDisplayNroAsiento(const QVariant &NroAsiento, const QDate &fecha)
{
    return Ceros(fecha.month(), 2) + u'-' + Ceros(NumeroOLanza(NroAsiento).toDouble(), 7);
}

QString Lbc_Asiento::FormatNroAsiento(const QString &Nro_Con_Formato)
{
    const qsizetype guion = Nro_Con_Formato.indexOf(u'-');
    // A text without a dash is converted whole. Going through a number is what drops the leading
    // zeros.
    return digitos(ValorNumerico(guion < 0 ? Nro_Con_Formato : Nro_Con_Formato.mid(guion + 1)));
}

QString Lbc_Asiento::FMTNroAsiento(const QString &NroAsiento)
{
    // Month and number on either side of the first "-": "5-17" is month 5.
    static const QRegularExpression entero(QStringLiteral(R"(^\d+$)"));
    const qsizetype guion = NroAsiento.indexOf(u'-');
    // Both sides must be plain digits to be padded here. Anything else, such as "3-" with no
    // number, drops to the rule below.
    if (guion >= 0) {
        const QString mes = NroAsiento.left(guion).trimmed(), numero = NroAsiento.mid(guion + 1).trimmed();
        if (entero.match(mes).hasMatch() && entero.match(numero).hasMatch())
            return Ceros(mes.toDouble(), 2) + u'-' + Ceros(numero.toDouble(), 7);
    }
    // Otherwise the first two characters are the month.
    const QString texto = DLL_Utilidades::QuitaCaracteres(NroAsiento, QStringLiteral("-")).trimmed();
    // The length is measured without the dash, but the text goes back exactly as it was typed:
    // "3-" counts as one character and returns as "3-".
    if (texto.size() < 3) return NroAsiento;
    return texto.left(2).trimmed() + u'-' + Ceros(ValorNumerico(texto.mid(2)), 7);
}

QVariant Lbc_Asiento::EliminaCarNroAsiento(const QString &QueAsiento, const std::optional<QVariant> &Tipo,
                                           const std::optional<QVariant> &Char)
{
    // An empty text returns before Tipo is looked at, so the result is a text even when a number
    // was asked for.
    if (QueAsiento.isEmpty()) return QString();
    const QString separador = Char ? TextoValor(*Char) : QStringLiteral("-");
    // Searching for an empty separator would match at position 0, so it is treated as not found
    // and the text is kept whole.
    const qsizetype lugar = separador.isEmpty() ? -1 : QueAsiento.indexOf(separador);
    // Each side loses its leading zeros before they are joined, so the result cannot be split
    // again: "1-11" and "11-1" both give "111".
    const QString compacto = lugar < 0 ? QueAsiento
                                       : digitos(ValorNumerico(QueAsiento.left(lugar)))
                                             + digitos(ValorNumerico(QueAsiento.mid(lugar + separador.size())));
    const double tipo = Tipo ? NumeroDe(*Tipo) : 8;
    if (tipo != 2 && tipo != 3) return compacto;
    // The range is tested on the double because converting an out-of-range value to qint32 is
    // undefined. "12-9999999" gives 129999999 and fits, while "12-999999999" gives 12999999999 and
    // raises the overflow error.
    const double n = std::nearbyint(NumeroOLanza(compacto).toDouble());
    if (n < -2147483648.0 || n > 2147483647.0)
        throw ErrorEjecucion(kDesbordamiento, QStringLiteral("Desbordamiento: %1").arg(compacto));
    return qint32(n);
}

// ---- dates --------------------------------------------------------------------

QVariant Lbc_Asiento::FechaValidada(const QString &Campo, QString &mensaje, bool &lHayError)
{
    // lHayError is only ever set to true here, never cleared, so the caller has to pass false for
    // a full check.
    if (Campo.trimmed().isEmpty()) {
        lHayError = true;
        mensaje = QStringLiteral("Debe ingresar una fecha");
    } else if (!FechaDeTexto(Campo).isValid()) {
        lHayError = true;
        mensaje = QStringLiteral("La fecha ingresada no es correcta!!");
    }
    if (!lHayError) {
        // The two settings are read only once the typed date is valid, so a malformed setting does
        // not raise while the operator's own entry is still wrong.
        const QDateTime desde = FechaOLanza(Cfg(QStringLiteral("FECHAOPERDESDE")));
        const QDateTime hasta = FechaOLanza(Cfg(QStringLiteral("FECHAOPERHASTA")));
        const QDateTime fecha = FechaDeTexto(Campo);
        if (fecha < desde || fecha > hasta) {
            mensaje = QStringLiteral("La fecha ingresada No es una Fecha Operativa posible!");
            lHayError = true;
        }
    }
    return {};
}

qint16 Lbc_Asiento::UltimoDiaMes(const QString &Mes, const QString &Anio)
{
    // Counts down from 31 and stops at the first day that forms a valid date, which lets the date
    // parser settle month lengths and leap years: for 2/2024, days 31 and 30 fail and 29 is
    // returned.
    for (int dia = 31; dia >= 1; --dia)
        if (FechaDeTexto(QStringLiteral("%1/%2/%3").arg(dia).arg(Mes.trimmed(), Anio.trimmed())).isValid())
            return qint16(dia);
    return 0;
}
