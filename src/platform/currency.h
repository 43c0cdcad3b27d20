#pragma once
// Exact money: a 64-bit count of ten-thousandths, as the server's money type.
// Conversions and products round half to even (banker's rounding).

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

class Currency {
public:
    static constexpr int64_t kEscala = 10000;

    constexpr Currency() = default;
    static constexpr Currency desdeDiezmilesimos(int64_t v) { Currency c; c.v_ = v; return c; }
    static Currency desdeEntero(int64_t unidades) { return desdeDiezmilesimos(unidades * kEscala); }
    // From a double, rounded half to even at the fourth decimal.
    static Currency desdeDouble(double d);
    // From a text with "." as decimal separator (and an optional sign);
    // more than four decimals round half to even. Sets *ok.
    static Currency desdeTexto(const QString &texto, bool *ok = nullptr);
    // From a database value: integers, doubles and numeric texts. Null gives 0.
    static Currency desdeVariant(const QVariant &v);

    constexpr int64_t diezmilesimos() const { return v_; }
    double aDouble() const { return double(v_) / kEscala; }
    // "-1234.5600" style, "." as separator, `decimales` digits (0..4), rounded half to even.
    QString aTexto(int decimales = 4) const;
    // Rounded half to even to `decimales` (0..4).
    Currency redondeado(int decimales) const;

    constexpr Currency operator-() const { return desdeDiezmilesimos(-v_); }
    constexpr Currency operator+(Currency o) const { return desdeDiezmilesimos(v_ + o.v_); }
    constexpr Currency operator-(Currency o) const { return desdeDiezmilesimos(v_ - o.v_); }
    Currency &operator+=(Currency o) { v_ += o.v_; return *this; }
    Currency &operator-=(Currency o) { v_ -= o.v_; return *this; }
    Currency operator*(Currency o) const;   // product rounded half to even
    Currency operator*(int64_t n) const { return desdeDiezmilesimos(v_ * n); }
    Currency operator/(Currency o) const;   // quotient rounded half to even; 0 when o is 0
    constexpr auto operator<=>(const Currency &) const = default;

private:
    int64_t v_ = 0;
};

// Divides rounding half to even. d != 0.
int64_t divideRedondeoBancario(__int128 n, __int128 d);
