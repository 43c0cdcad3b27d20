#include "platform/currency.h"

#include <cmath>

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

Currency Currency::desdeDouble(double d)
{
    if (!std::isfinite(d))
        return {};
    // Go through the shortest decimal text so 0.1 stays 0.1 and not 0.09999...
    return desdeTexto(QString::number(d, 'f', 10));
}

Currency Currency::desdeTexto(const QString &texto, bool *ok)
{
    const QString t = texto.trimmed();
    bool negativo = false;
    int i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) { negativo = t[i] == u'-'; ++i; }
    __int128 entero = 0, frac = 0, escalaFrac = 1;
    bool digitos = false, punto = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit()) {
            digitos = true;
            if (!punto) {
                entero = entero * 10 + c.digitValue();
                if (entero > (__int128(1) << 62)) { if (ok) *ok = false; return {}; }
            } else if (escalaFrac < __int128(1000000000000000000LL)) {
                frac = frac * 10 + c.digitValue();
                escalaFrac *= 10;
            }
        } else if (c == u'.' && !punto) {
            punto = true;
        } else {
            if (ok) *ok = false;
            return {};
        }
    }
    if (!digitos) { if (ok) *ok = false; return {}; }
    const __int128 total = entero * escalaFrac + frac;          // value * escalaFrac
    int64_t v = divideRedondeoBancario(total * kEscala, escalaFrac);
    if (ok) *ok = true;
    return desdeDiezmilesimos(negativo ? -v : v);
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
