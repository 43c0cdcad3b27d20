#include "platform/currency.h"

#include <cmath>
#include <cstdio>
#include <optional>

int64_t divideRedondeoBancario(__int128 n, __int128 d)
{
    if (d < 0) { n = -n; d = -d; }
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0) { r += d; q -= 1; }          // floor division
    __int128 dos_r = r * 2;
    if (dos_r > d || (dos_r == d && (q % 2 != 0)))
        q += 1;
    return int64_t(q);
}

namespace {

// Reads an optional sign, digits and at most one "." from `n` characters;
// `digito(i)` gives the value of character i when it is a digit, else -1,
// and `punto(i)` whether it is the point. Fails on anything else.
template <class Digito, class Punto>
std::optional<int64_t> leeImporte(qsizetype n, Digito digito, Punto punto, bool negativo, qsizetype i)
{
    __int128 entero = 0, frac = 0, escalaFrac = 1;
    bool digitos = false, hayPunto = false;
    for (; i < n; ++i) {
        const int d = digito(i);
        if (d >= 0) {
            digitos = true;
            if (!hayPunto) {
                entero = entero * 10 + d;
                if (entero > (__int128(1) << 62)) return std::nullopt;
            } else if (escalaFrac < __int128(1000000000000000000LL)) {
                frac = frac * 10 + d;
                escalaFrac *= 10;
            }
        } else if (punto(i) && !hayPunto) {
            hayPunto = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digitos) return std::nullopt;
    const __int128 total = entero * escalaFrac + frac;   // value * escalaFrac
    const int64_t v = divideRedondeoBancario(total * Currency::kEscala, escalaFrac);
    return negativo ? -v : v;
}

} // namespace

Currency Currency::desdeDouble(double d)
{
    // Beyond the range the reading below refuses anyway (2^62 units).
    if (!std::isfinite(d) || std::fabs(d) > 4.7e18)
        return {};
    // Far from a half ten-thousandth (and below 2^42 ten-thousandths, where
    // the product errs by less than 2.5e-4) the nearest count is the answer:
    // no rounding of the decimal text below could carry the value across.
    const double x = d * double(kEscala);
    if (std::fabs(x) < 4.0e12) {
        const double f = x - std::floor(x);
        if (std::fabs(f - 0.5) > 1e-3) return desdeDiezmilesimos(std::llround(x));
    }
    // Otherwise through the exact decimal text, so 0.1 stays 0.1 and not 0.09999...
    char texto[48];
    const int n = std::snprintf(texto, sizeof texto, "%.10f", d);
    const bool negativo = texto[0] == '-';
    const auto v = leeImporte(
        n, [&](qsizetype i) { return texto[i] >= '0' && texto[i] <= '9' ? texto[i] - '0' : -1; },
        // printf writes the C library's decimal point, which follows the
        // workstation's numeric locale.
        [&](qsizetype i) { return texto[i] == '.' || texto[i] == ','; }, negativo, negativo ? 1 : 0);
    return v ? desdeDiezmilesimos(*v) : Currency{};
}

Currency Currency::desdeTexto(const QString &texto, bool *ok)
{
    const QString t = texto.trimmed();
    bool negativo = false;
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) { negativo = t[i] == u'-'; ++i; }
    const auto v = leeImporte(
        t.size(), [&](qsizetype k) { return t[k].isDigit() ? t[k].digitValue() : -1; },
        [&](qsizetype k) { return t[k] == u'.'; }, negativo, i);
    if (ok) *ok = v.has_value();
    return v ? desdeDiezmilesimos(*v) : Currency{};
}

Currency Currency::desdeVariant(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return desdeEntero(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return desdeDouble(v.toDouble());
    default:
        break;
    }
    bool ok = false;
    Currency c = desdeTexto(v.toString(), &ok);
    return ok ? c : Currency{};
}

Currency Currency::redondeado(int decimales) const
{
    if (decimales >= 4) return *this;
    if (decimales < 0) decimales = 0;
    int64_t paso = 1;
    for (int i = decimales; i < 4; ++i) paso *= 10;
    return desdeDiezmilesimos(divideRedondeoBancario(v_, paso) * paso);
}

QString Currency::aTexto(int decimales) const
{
    if (decimales < 0) decimales = 0;
    if (decimales > 4) decimales = 4;
    const int64_t r = redondeado(decimales).v_;
    const uint64_t abs = r < 0 ? uint64_t(-r) : uint64_t(r);
    QString s = QString::number(abs / kEscala);
    if (decimales > 0) {
        QString f = QString::number(abs % kEscala).rightJustified(4, u'0');
        s += u'.' + f.left(decimales);
    }
    return r < 0 ? u'-' + s : s;
}

Currency Currency::operator*(Currency o) const
{
    return desdeDiezmilesimos(divideRedondeoBancario(__int128(v_) * o.v_, kEscala));
}

Currency Currency::operator/(Currency o) const
{
    if (o.v_ == 0) return {};
    return desdeDiezmilesimos(divideRedondeoBancario(__int128(v_) * kEscala, o.v_));
}
