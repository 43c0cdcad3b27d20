/*
 * Turns amounts, numbers, switches, hours and value lists into text or back, and draws the
 * progress bar. FmtMoneda reads its text into a Currency and hands it to a FormatoImporte, whose
 * constructor settles the decimals and separators once for many calls. NumeroATexto builds its
 * text with "." and swaps in the default QLocale's separator last. Hour texts are tried as clock
 * times first and as quantities of hours after that, unless the caller says they are quantities.
 * Some routines read the session through Contexto() or a setting through Cfg(), so both must be
 * ready before those are called.
 */
#include "core/formato.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "platform/fechas.h"

#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QTime>

#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// The sign is set apart before padding, so -5 gives "-05"; padding the signed text would leave
// "-5", which already has two characters.
QString dosDigitos(long long v)
{
    const QString t = QString::number(std::llabs(v)).rightJustified(2, u'0');
    return v < 0 ? u'-' + t : t;
}

// A time or a date with a time, read as the workstation reads them.
std::optional<QTime> leeHora(const QString &valor)
{
    const QString t = valor.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // A text outside the clock, such as "25:30", fits none of these patterns and ends as nullopt,
    // which lets HorasAMinutos read it as a quantity of hours instead.
    for (const char *f : {"H:mm", "H:mm:ss", "H:m", "H:m:s"}) {
        const QTime h = QTime::fromString(t, QLatin1StringView(f));
        if (h.isValid()) return h;
    }
    if (t.contains(u'/') || t.contains(u'-')) {
        const QDateTime d = teska::leeFechaServidor(t, 103);
        if (d.isValid()) return d.time();
    }
    return std::nullopt;
}

// Hours and minutes of "h:m", or of hours alone.
double partesHora(const QString &valor)
{
    // Hours may carry a fraction: "7.5" gives 450 minutes, and "25:30" gives 25 * 60 + 30 = 1530.
    const qsizetype dos = valor.indexOf(u':');
    if (dos < 0) return ValorNumerico(valor) * 60.0;
    return ValorNumerico(valor.left(dos)) * 60.0 + ValorNumerico(valor.mid(dos + 1));
}

} // namespace

double ValorNumerico(const QString &texto)
{
    static const QRegularExpression numero(QStringLiteral(R"(^\s*([+-]?\s*(?:\d+(?:\.\d*)?|\.\d+)(?:[eE][+-]?\d+)?))"));
    const QRegularExpressionMatch m = numero.match(texto);
    if (!m.hasMatch()) return 0.0;
    QString t = m.captured(1);
    t.remove(u' ');
    return t.toDouble();
}

// ---- numbers in cells -------------------------------------------------------

namespace {

// "." turned into the workstation's decimal separator.
QString conSeparadorLocal(QString t)
{
    const QString sep = QLocale().decimalPoint();
    if (sep != u".") t.replace(u'.', sep);
    return t;
}

} // namespace

QString NumeroATexto(const Currency &numero)
{
    // Trimming relies on the four decimals being there: "2.5000" becomes "2.5" and "3.0000"
    // becomes "3." and then "3". On a text without a point the loop would eat the zeros of 100.
    QString t = numero.aTexto(4);
    while (t.endsWith(u'0')) t.chop(1);
    if (t.endsWith(u'.')) t.chop(1);
    if (t == u"-0") t = QStringLiteral("0");
    return conSeparadorLocal(t);
}

QString NumeroATexto(double numero)
{
    // Infinity and NaN are written as "0", so a cell shows a number whatever the calculation gave.
    // From 1e15 up the 'g' format switches to an exponent.
    if (!std::isfinite(numero)) return QStringLiteral("0");
    if (numero == 0) return QStringLiteral("0");   // also -0
    return conSeparadorLocal(QString::number(numero, 'g', 15));
}

Currency TextoANumero(const QString &texto)
{
    QString t = texto;
    const QString sep = QLocale().decimalPoint();
    // Only a separator other than "." and "," is replaced here; a comma is left for
    // ConvierteMoneda to interpret.
    if (sep != u"." && sep != u",") t.replace(sep, QStringLiteral("."));
    return DLL_Utilidades::ConvierteMoneda(t);
}

// ---- amounts --------------------------------------------------------------

int DecimalesMonedaLocal()
{
    const QLocale l;
    const QString t = l.toCurrencyString(1.0);
    // Counts the digits after the last decimal separator of a formatted 1.0: "$1.00" gives 2. The
    // count stops at the first character that is not a digit, so a currency sign written behind
    // the amount does no harm, and a currency without a separator gives 0.
    const qsizetype coma = t.lastIndexOf(l.decimalPoint());
    if (coma < 0) return 0;
    int n = 0;
    for (qsizetype i = coma + 1; i < t.size() && t[i].isDigit(); ++i) ++n;
    return n;
}

namespace {

// The count of decimals a Decimales code stands for.
int resuelveDecimales(int Decimales)
{
    // The order of these steps matters. A session setting that is 0 or blank falls through to the
    // currency's decimals, and Ninguno turns into 0 only after that test, or it would be taken for
    // DeLaMoneda. SinCambio is not resolved here and raises the error, so FmtMoneda must return
    // before reaching this.
    int n = Decimales == DecimalesMoneda::DeLaSesion ? int(ValorNumerico(Contexto().sesion.gCantidadDecimales))
                                                     : Decimales;
    if (n == 0) n = DecimalesMonedaLocal();
    if (n == DecimalesMoneda::Ninguno) n = 0;
    if (n < 0 || n > 28)
        throw ErrorEjecucion(NumeroError::LlamadaInvalida, QStringLiteral("Cantidad de decimales invalida: %1").arg(n));
    return n;
}

} // namespace

// The separators are copied here, so a later change of the default locale does not reach an object
// already made.
FormatoImporte::FormatoImporte(int Decimales, bool Miles) : n_(resuelveDecimales(Decimales)), miles_(Miles)
{
    const QLocale l;
    separadorMiles_ = l.groupSeparator();
    separadorDecimal_ = l.decimalPoint();
}

// The amount rounded half to even to n decimals (exact up to 4, zeros
// after), with the thousands grouped when asked.
QString FormatoImporte::operator()(const Currency &importe) const
{
    // Currency counts in ten-thousandths, so rounding stops at four decimals and further places
    // are filled with zeros. With 2 decimals and thousands grouped, 1234.565 rounds to 12345600
    // units, which split into 1234 and 5600 and come out as "1,234.56" under an English locale.
    const int exactos = qMin(n_, 4);
    const int64_t v = importe.redondeado(exactos).diezmilesimos();
    // Negating in unsigned arithmetic keeps the lowest int64 value from overflowing.
    const uint64_t a = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    char digitos[24];
    const int largo = int(std::to_chars(digitos, digitos + sizeof digitos, a / uint64_t(Currency::kEscala)).ptr - digitos);
    QVarLengthArray<char16_t, 64> r;
    const auto agrega = [&r](const QString &t) { r.append(reinterpret_cast<const char16_t *>(t.utf16()), t.size()); };
    // The sign comes from the rounded value, so -0.001 with two decimals is written without a
    // minus.
    if (v < 0) r.append(u'-');
    for (int i = 0; i < largo; ++i) {
        // A separator goes in wherever the digits still to come are a multiple of three; i > 0
        // keeps it from opening the number.
        if (miles_ && i > 0 && (largo - i) % 3 == 0) agrega(separadorMiles_);
        r.append(char16_t(digitos[i]));
    }
    if (n_ > 0) {
        agrega(separadorDecimal_);
        int fraccion = int(a % Currency::kEscala);
        for (int i = 0; i < n_; ++i) {
            if (i < 4) {
                r.append(char16_t(u'0' + fraccion / 1000));
                // Shifts the next decimal into the thousands place: 5600 gives "5", leaves 6000,
                // and then gives "6".
                fraccion = fraccion % 1000 * 10;
            } else {
                r.append(u'0');
            }
        }
    }
    return QString(reinterpret_cast<const QChar *>(r.constData()), r.size());
}

QString FmtMoneda(const QString &Valor, int Decimales, int Miles, int Ancho)
{
    if (Decimales == DecimalesMoneda::SinCambio) return Valor;
    std::optional<FormatoImporte> formato;
    Currency importe;
    QString resultado;
    // The steps share formato, importe and resultado by reference. The third tests formato, so a
    // formatter that was not built gives an empty text instead of a read through an empty
    // optional.
    const bool completo = EjecutaPasos(QStringLiteral("FmtMoneda"), {
        [&] { formato.emplace(Decimales, Miles != 0); },
        [&] { importe = DLL_Utilidades::ConvierteMoneda(Valor); },
        [&] { resultado = formato ? (*formato)(importe) : QString(); },
        [&] {
            // Right-aligned; an amount wider than the field is never cut.
            const int ancho = qMin(Ancho, 25);
            if (ancho > 0 && resultado.size() < ancho) resultado = DLL_Utilidades::AlineaDerecha(resultado, ancho);
        },
    });
    return completo ? resultado : QString();
}

// ---- switches -------------------------------------------------------------

bool TextoABooleano(QString &Texto, const QVariant &PorDefecto)
{
    // Since the text becomes "0" before either list is searched, an empty switch is false even
    // when PorDefecto is true.
    if (Texto.isEmpty()) Texto = QStringLiteral("0");
    const QString t = Texto.toUpper();
    // The default decides which list is searched, so a word in neither list, such as "X", comes
    // out as PorDefecto.
    const bool porDefecto = !PorDefecto.isNull() && PorDefecto.toBool();
    if (porDefecto) {
        static const QStringList falsos = {QStringLiteral("FALSE"), QStringLiteral("FALSO"), QStringLiteral("0"),
                                           QStringLiteral("NO"), QStringLiteral("N")};
        return !falsos.contains(t);
    }
    static const QStringList verdaderos = {QStringLiteral("TRUE"), QStringLiteral("VERDADERO"), QStringLiteral("-1"),
                                           QStringLiteral("1"), QStringLiteral("SI"), QStringLiteral("S")};
    return verdaderos.contains(t);
}

// ---- dates and hours ------------------------------------------------------

QString FormatoFechaHora() { return QStringLiteral("dd/MM/yy HH:mm"); }
QString FormatoFecha() { return QStringLiteral("dd/MM/yy"); }
QString FormatoHora() { return QStringLiteral("HH:mm"); }

double HorasAMinutos(const QString &Valor, const QString &Horas, const QString &Minutos, int EsHora)
{
    // EsHora skips the clock reading. Without it a date with a time gives only its time of day,
    // and Horas and Minutos count only when Valor is blank.
    if (EsHora != 0) return partesHora(Valor);
    if (const std::optional<QTime> h = leeHora(Valor)) return h->hour() * 60.0 + h->minute();
    if (!Valor.trimmed().isEmpty()) return partesHora(Valor);
    const double h = ValorNumerico(Horas), m = ValorNumerico(Minutos);
    return (h > 0 || m > 0) ? h * 60.0 + m : 0.0;
}

QString FormatoHoraDecimal(double Minutos, long &Horas, long &Min, int EsHora)
{
    QString separador = Cfg(QStringLiteral("SeparadorHora")).trimmed();
    // EsHora forces the colon form whatever SeparadorHora says.
    if (EsHora != 0 || separador.isEmpty()) separador = QStringLiteral(":");
    if (separador != u".") {
        // nearbyint rounds halves to even under the default rounding mode, so 90.5 minutes count
        // as 90; 125 gives "02:05".
        const long long total = std::llround(std::nearbyint(Minutos));
        Horas = long(total / 60);
        Min = long(total % 60);
        return dosDigitos(Horas) + separador + dosDigitos(Min);
    }
    // Decimal hours are worked in whole hundredths: 90 minutes give 150 and "1.50", 59 give 98 and
    // ".98". Horas and Min are not written on this path. The sign is added separately because -30
    // minutes have no whole hours to carry it: "-.50".
    const long long centesimos = std::llround(Minutos / 60.0 * 100.0);
    const long long entero = std::llabs(centesimos) / 100, resto = std::llabs(centesimos) % 100;
    return (centesimos < 0 ? QStringLiteral("-") : QString()) + (entero == 0 ? QString() : QString::number(entero))
           + u'.' + QString::number(resto).rightJustified(2, u'0');
}

QString SeparadorDecimal()
{
    // 10/3 is too small to have a thousands separator, so a comma in the text can only be the
    // decimal one.
    return QLocale().toString(10.0 / 3.0).contains(u',') ? QStringLiteral(",") : QStringLiteral(".");
}

QString TextoDeNumero(const Currency &numero)
{
    QString t = numero.aTexto(4);
    const qsizetype punto = t.indexOf(u'.');
    if (punto >= 0) {
        // The search stops at the point, so zeros of the whole part are kept; if nothing is left
        // behind the point, it goes too.
        qsizetype fin = t.size();
        while (fin > punto + 1 && t.at(fin - 1) == u'0') --fin;
        if (fin == punto + 1) fin = punto;
        t.truncate(fin);
        if (fin > punto) t.replace(punto, 1, QLocale().decimalPoint());
    }
    return t;
}

QString TextoDeNumero(double numero)
{
    QLocale local;
    // QLocale groups thousands by default, and such a text would not read back as a plain number.
    local.setNumberOptions(QLocale::OmitGroupSeparator);
    return local.toString(numero, 'g', 15);
}

int DiasDelMes(const QString &Mes, const QString &Anio)
{
    bool okMes = false, okAnio = false;
    const int mes = Mes.trimmed().toInt(&okMes);
    int anio = Anio.trimmed().toInt(&okAnio);
    if (!okMes || !okAnio) throw ErrorEjecucion(NumeroError::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
    // Two-digit years fall between 1930 and 2029: "29" is 2029 and "30" is 1930. Adding Mes months
    // to 1 January reaches the first day of the following month, so month 2 of "24" goes to 1
    // March 2024 and back one day to 29.
    if (anio >= 0 && anio < 30) anio += 2000;
    else if (anio >= 30 && anio < 100) anio += 1900;
    // The day before the first day of the month after.
    return QDate(anio, 1, 1).addMonths(mes).addDays(-1).day();
}

// ---- progress -------------------------------------------------------------

QString TextoProgreso(double Porcentaje, const QString &Texto)
{
    // Rounding comes before the test for 0, so 0.4 also shows no figure.
    const long long p = std::llround(Porcentaje);
    return Texto + u' ' + (p == 0 ? QString() : QString::number(p)) + u'%';
}

void DibujaProgreso(QImage &Superficie, double Porcentaje, const QColor &Color, const QString &Texto)
{
    if (Superficie.isNull()) return;
    // The caller's image itself is converted when it has another format, so its format may differ
    // afterwards.
    if (Superficie.format() != QImage::Format_RGB32 && Superficie.format() != QImage::Format_ARGB32_Premultiplied)
        Superficie = Superficie.convertToFormat(QImage::Format_RGB32);
    Superficie.fill(Qt::white);
    QPainter p(&Superficie);
    // Over white this operation leaves the source colour as it is, and over black it leaves its
    // inverse. The white fill is therefore needed for the caption to come out black and the bar in
    // Color.
    p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    p.setPen(Qt::black);
    p.drawText(Superficie.rect(), Qt::AlignCenter, TextoProgreso(Porcentaje, Texto));
    // Only the bar is limited to the surface; the caption shows the percentage as given, so 130
    // fills the width and reads "130%".
    const double fraccion = qBound(0.0, Porcentaje, 100.0) / 100.0;
    p.fillRect(QRectF(0, 0, Superficie.width() * fraccion, Superficie.height()), Color);
}

// ---- lists and conditions -------------------------------------------------

int BuscaEnListaDelimitada(const QString &Clave)
{
    const QString buscada = Clave.trimmed();
    const QVector<CampoValor> &lista = Contexto().sesion.gTotalesPorClave;
    for (int i = 0; i < lista.size(); ++i) {
        // The stored keys are cleaned of their delimiters before comparing, while Clave is only
        // trimmed. The index returned holds only as long as gTotalesPorClave is not changed.
        const QString clave = DLL_Utilidades::QuitaCaracteres(lista[i].NombreCampo, QString(QChar(255)), QString(QChar(0)))
                                  .trimmed();
        if (clave.compare(buscada, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

QString DecodificaListaDelimitada(const QVariant &Texto)
{
    return DLL_Utilidades::QuitaCaracteres(Texto.toString(), QString(QChar(0)), QString(QChar(255)), QStringLiteral("\n"))
        .trimmed();
}

QString ArmaCondicionWhere(const QString &Campo, const QString &Operador, const QStringList &Valores,
                           const QString &Conector, const QString &Comilla, const QVariant &IncluirNulos,
                           int OmitirVacios)
{
    // With no values IncluirNulos is not looked at; "1=1" keeps the caller's statement valid.
    if (Valores.isEmpty()) return QStringLiteral("1=1");
    static const QRegularExpression numero(QStringLiteral(R"(^\s*-?\d+(?:\.\d+)?\s*$)"));
    auto literal = [&](QString v) {
        // Without Comilla the value stands bare in the condition, so anything other than a plain
        // decimal number or a blank is refused; an exponent or a plus sign is refused too.
        if (Comilla.isEmpty()) {
            if (!v.trimmed().isEmpty() && !numero.match(v).hasMatch())
                throw ErrorEjecucion(NumeroError::TiposNoCoinciden,
                                     QStringLiteral("No coinciden los tipos: '%1' no es un numero").arg(v));
            return v;
        }
        // Doubling keeps a quote inside the value from ending the literal: L'Aquila becomes
        // 'L''Aquila'.
        return Comilla + v.replace(Comilla, Comilla + Comilla) + Comilla;
    };
    // The first value is written even when empty, so the loop can put Conector before each later
    // term. Values "1", "" and "3" with OmitirVacios and " or " give zona='1' or zona='3'. No
    // brackets are added: a caller that joins this to other conditions must supply them.
    QString r = Campo + Operador + literal(Valores.at(0));
    for (qsizetype i = 1; i < Valores.size(); ++i) {
        if (OmitirVacios != 0 && Valores.at(i).trimmed().isEmpty()) continue;
        r += Conector + Campo + Operador + literal(Valores.at(i));
    }
    if (!IncluirNulos.isNull() && IncluirNulos.toBool()) r += Conector + Campo + QStringLiteral(" is null ");
    return r;
}
