/*
 * Converts dates between text, Qt values and the numbers that the server's date functions yield.
 * Text comes in through a strict fixed-width reader or a tolerant one built on patterns, and goes
 * out in ISO form, in day-first display form or by numbered style. The arithmetic functions first
 * reduce a unit name to one canonical word and then branch on it, reporting an unknown unit or
 * style through `ok`, which must point to a bool. The current time comes from one place, where a
 * file-wide value can replace the clock.
 */
#include "platform/fechas.h"

#include <QRegularExpression>

#include <algorithm>

namespace teska {
namespace {
// Default-constructed and so invalid, which means "use the real clock".
QDateTime gAhoraFijo;

// Folds the accepted spellings of a unit into one word, ignoring case and outer spaces. Beware the
// short forms: "y" is the day of the year, "w" the weekday, "m" the month and "n" the minute. An
// unknown name gives an empty string, which matches no branch in the callers and so ends in `ok` =
// false.
QString normalizaParte(const QString &p)
{
    const QString s = p.trimmed().toLower();
    if (s == u"year" || s == u"yy" || s == u"yyyy") return QStringLiteral("year");
    if (s == u"quarter" || s == u"qq" || s == u"q") return QStringLiteral("quarter");
    if (s == u"month" || s == u"mm" || s == u"m") return QStringLiteral("month");
    if (s == u"dayofyear" || s == u"dy" || s == u"y") return QStringLiteral("dayofyear");
    if (s == u"day" || s == u"dd" || s == u"d") return QStringLiteral("day");
    if (s == u"week" || s == u"wk" || s == u"ww") return QStringLiteral("week");
    if (s == u"weekday" || s == u"dw" || s == u"w") return QStringLiteral("weekday");
    if (s == u"hour" || s == u"hh") return QStringLiteral("hour");
    if (s == u"minute" || s == u"mi" || s == u"n") return QStringLiteral("minute");
    if (s == u"second" || s == u"ss" || s == u"s") return QStringLiteral("second");
    return {};
}
} // namespace

QString fechaIso(const QDateTime &d) { return d.toString(QLatin1StringView(kFormatoIso)); }
QString fechaIso(const QDate &d) { return QDateTime(d, QTime(0, 0)).toString(QLatin1StringView(kFormatoIso)); }

// Reads by fixed position, without patterns or allocation. `dia` and `hora` are written only on
// success, so a caller's values survive a failed read.
bool leeFechaIso(const char *t, qsizetype n, QDate *dia, QTime *hora)
{
    // The four lengths are date alone, then with minutes, seconds and milliseconds. This check
    // also bounds each index used below, so the text needs no terminator.
    if (n != 10 && n != 16 && n != 19 && n != 23) return false;
    const auto digitos = [t](int desde, int cuantos, int *valor) {
        int v = 0;
        for (int i = desde; i < desde + cuantos; ++i) {
            if (t[i] < '0' || t[i] > '9') return false;
            v = v * 10 + (t[i] - '0');
        }
        *valor = v;
        return true;
    };
    int a, m, d, h = 0, mi = 0, s = 0, ms = 0;
    if (!digitos(0, 4, &a) || t[4] != '-' || !digitos(5, 2, &m) || t[7] != '-' || !digitos(8, 2, &d)) return false;
    if (n > 10) {
        if ((t[10] != ' ' && t[10] != 'T') || !digitos(11, 2, &h) || t[13] != ':' || !digitos(14, 2, &mi)) return false;
        if (n > 16 && (t[16] != ':' || !digitos(17, 2, &s))) return false;
        if (n > 19 && (t[19] != '.' || !digitos(20, 3, &ms))) return false;
    }
    // Digits in the right places are not enough: "2024-02-30" gets this far and is refused here.
    const QDate f(a, m, d);
    const QTime r(h, mi, s, ms);
    if (!f.isValid() || !r.isValid()) return false;
    *dia = f;
    *hora = r;
    return true;
}

// Builds the text digit by digit in a stack buffer. The time is left out at exact midnight, so 5
// March 2024 gives "05/03/2024", and at 14:07 it gives "05/03/2024 14:07:00".
QString textoFecha(QDate dia, QTime hora)
{
    if (!dia.isValid()) return {};
    int a = 0, m = 0, d = 0;
    dia.getDate(&a, &m, &d);
    // The buffer has room for four year digits and no sign, so other years go through Qt's
    // formatter, without the time.
    if (a < 0 || a > 9999) return dia.toString(QStringLiteral("dd/MM/yyyy"));
    char16_t b[19] = {char16_t(u'0' + d / 10), char16_t(u'0' + d % 10), u'/', char16_t(u'0' + m / 10),
                      char16_t(u'0' + m % 10), u'/', char16_t(u'0' + a / 1000), char16_t(u'0' + a / 100 % 10),
                      char16_t(u'0' + a / 10 % 10), char16_t(u'0' + a % 10)};
    qsizetype n = 10;
    // Milliseconds count in this comparison though they are not printed: half a second past
    // midnight shows " 00:00:00".
    if (hora.isValid() && hora != QTime(0, 0)) {
        const int h = hora.hour(), mi = hora.minute(), s = hora.second();
        const char16_t resto[9] = {u' ', char16_t(u'0' + h / 10), char16_t(u'0' + h % 10), u':',
                                   char16_t(u'0' + mi / 10), char16_t(u'0' + mi % 10), u':',
                                   char16_t(u'0' + s / 10), char16_t(u'0' + s % 10)};
        std::copy(resto, resto + 9, b + 10);
        n = 19;
    }
    return QString(reinterpret_cast<const QChar *>(b), n);
}

QString textoFecha(const QDateTime &d) { return d.isValid() ? textoFecha(d.date(), d.time()) : QString(); }

// Tries the ISO, compact and separated forms in that order, each anchored to the whole trimmed
// text. `estilo` matters only for the last, where day and month could be confused. Text that fits
// none, or an impossible day such as 31/02/2024, gives an invalid QDateTime.
QDateTime leeFechaServidor(const QString &texto, int estilo)
{
    const QString t = texto.trimmed();
    static const QRegularExpression iso(
        QStringLiteral(R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?)?$)"));
    static const QRegularExpression compacta(QStringLiteral(R"(^(\d{4})(\d{2})(\d{2})(?: (\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    static const QRegularExpression barras(
        QStringLiteral(R"(^(\d{1,2})[/.-](\d{1,2})[/.-](\d{2}|\d{4})(?: (\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    // `desde` is the group holding the hour; minutes and seconds follow it. A missing time means
    // midnight, and missing seconds mean zero.
    auto hora = [](const QRegularExpressionMatch &m, int desde) {
        if (m.captured(desde).isEmpty()) return QTime(0, 0);
        return QTime(m.captured(desde).toInt(), m.captured(desde + 1).toInt(),
                     m.captured(desde + 2).isEmpty() ? 0 : m.captured(desde + 2).toInt());
    };
    QRegularExpressionMatch m = iso.match(t);
    if (m.hasMatch()) {
        QDateTime d(QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()), hora(m, 4));
        // The digits are a decimal fraction, so they are padded on the right: ".5" becomes "500",
        // not 5 milliseconds.
        if (!m.captured(7).isEmpty()) d = d.addMSecs(m.captured(7).leftJustified(3, u'0').toInt());
        return d.date().isValid() && d.time().isValid() ? d : QDateTime();
    }
    m = compacta.match(t);
    if (m.hasMatch()) {
        QDateTime d(QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()), hora(m, 4));
        return d.date().isValid() && d.time().isValid() ? d : QDateTime();
    }
    m = barras.match(t);
    if (m.hasMatch()) {
        int a = m.captured(1).toInt(), b = m.captured(2).toInt();
        int anio = m.captured(3).toInt();
        // Two-digit years pivot at 50: "49" is 2049 and "50" is 1950.
        if (m.captured(3).size() == 2) anio += anio < 50 ? 2000 : 1900;
        // With style 1 or 101, "03/04/2024" is 4 March; with any other it is 3 April.
        const bool mesPrimero = estilo == 101 || estilo == 1;
        const int dia = mesPrimero ? b : a, mes = mesPrimero ? a : b;
        QDateTime d(QDate(anio, mes, dia), hora(m, 4));
        return d.date().isValid() && d.time().isValid() ? d : QDateTime();
    }
    return {};
}

QString formateaFechaEstilo(const QDateTime &d, int estilo, bool *ok)
{
    *ok = true;
    switch (estilo) {
    case 1: return d.toString(QStringLiteral("MM/dd/yy"));
    case 3: return d.toString(QStringLiteral("dd/MM/yy"));
    case 11: return d.toString(QStringLiteral("yy/MM/dd"));
    case 101: return d.toString(QStringLiteral("MM/dd/yyyy"));
    case 102: return d.toString(QStringLiteral("yyyy.MM.dd"));
    case 103: return d.toString(QStringLiteral("dd/MM/yyyy"));
    case 104: return d.toString(QStringLiteral("dd.MM.yyyy"));
    case 105: return d.toString(QStringLiteral("dd-MM-yyyy"));
    case 108: return d.toString(QStringLiteral("HH:mm:ss"));
    case 111: return d.toString(QStringLiteral("yyyy/MM/dd"));
    case 112: return d.toString(QStringLiteral("yyyyMMdd"));
    case 120: return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case 121: return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    default: *ok = false; return {};
    }
}

// An invalid date returns an invalid result with `ok` still true; only an unknown unit clears it.
// Negative `n` goes back in time.
QDateTime sumaParteFecha(const QString &parte, qint64 n, const QDateTime &d, bool *ok)
{
    *ok = true;
    const QString p = normalizaParte(parte);
    if (!d.isValid()) return {};
    if (p == u"year") return d.addYears(int(n));
    // Qt clamps to the end of a shorter month: 31 January 2024 plus one month is 29 February.
    if (p == u"quarter") return d.addMonths(int(n * 3));
    if (p == u"month") return d.addMonths(int(n));
    if (p == u"day" || p == u"dayofyear" || p == u"weekday") return d.addDays(n);
    if (p == u"week") return d.addDays(n * 7);
    if (p == u"hour") return d.addSecs(n * 3600);
    if (p == u"minute") return d.addSecs(n * 60);
    if (p == u"second") return d.addSecs(n);
    *ok = false;
    return {};
}

// The result is negative when `b` is before `a`. From 31 December 2023 to 1 January 2024 it is 1
// for year, quarter, month and day alike.
qint64 diferenciaParteFecha(const QString &parte, const QDateTime &a, const QDateTime &b, bool *ok)
{
    *ok = true;
    const QString p = normalizaParte(parte);
    if (!a.isValid() || !b.isValid()) return 0;
    // The server counts boundaries crossed, not elapsed time.
    if (p == u"year") return b.date().year() - a.date().year();
    if (p == u"quarter")
        return (b.date().year() - a.date().year()) * 4 + ((b.date().month() - 1) / 3 - (a.date().month() - 1) / 3);
    if (p == u"month") return (b.date().year() - a.date().year()) * 12 + b.date().month() - a.date().month();
    if (p == u"day" || p == u"dayofyear" || p == u"weekday") return a.date().daysTo(b.date());
    if (p == u"week") {
        // Weeks start on Sunday.
        const QDate sa = a.date().addDays(-(a.date().dayOfWeek() % 7));
        const QDate sb = b.date().addDays(-(b.date().dayOfWeek() % 7));
        return sa.daysTo(sb) / 7;
    }
    // Both ends are cut down to the hour before subtracting, so 10:59 to 11:01 counts as one hour.
    // The minute branch does the same with seconds.
    const QDateTime ha(a.date(), QTime(a.time().hour(), 0)), hb(b.date(), QTime(b.time().hour(), 0));
    if (p == u"hour") return ha.secsTo(hb) / 3600;
    const QDateTime ma(a.date(), QTime(a.time().hour(), a.time().minute())),
        mb(b.date(), QTime(b.time().hour(), b.time().minute()));
    if (p == u"minute") return ma.secsTo(mb) / 60;
    if (p == u"second") return a.secsTo(b);
    *ok = false;
    return 0;
}

qint64 parteDeFecha(const QString &parte, const QDateTime &d, bool *ok)
{
    *ok = true;
    const QString p = normalizaParte(parte);
    if (p == u"year") return d.date().year();
    // Integer division groups the months in threes: November gives 10 / 3 + 1 = 4.
    if (p == u"quarter") return (d.date().month() - 1) / 3 + 1;
    if (p == u"month") return d.date().month();
    if (p == u"dayofyear") return d.date().dayOfYear();
    if (p == u"day") return d.date().day();
    if (p == u"week") return d.date().weekNumber();
    if (p == u"weekday") return d.date().dayOfWeek() % 7 + 1;   // Sunday = 1
    if (p == u"hour") return d.time().hour();
    if (p == u"minute") return d.time().minute();
    if (p == u"second") return d.time().second();
    *ok = false;
    return 0;
}

QDateTime ahoraServidor()
{
    if (gAhoraFijo.isValid()) return gAhoraFijo;
    const QDateTime d = QDateTime::currentDateTime();
    // Rebuilt without milliseconds, so the clock reads in whole seconds. A fixed time is returned
    // as it was set.
    return QDateTime(d.date(), QTime(d.time().hour(), d.time().minute(), d.time().second()));
}

// Passing an invalid QDateTime returns to the real clock.
void fijaAhoraServidor(const QDateTime &d) { gAhoraFijo = d; }

} // namespace teska
