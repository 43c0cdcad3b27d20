/*
 * Converts between calendar dates and day counts, so the builder can do date arithmetic on
 * integers and format text last. Month sums and text output go through the civil date and its
 * inverse.
 */
#pragma once
// Days as plain numbers while the builder runs (days since 1970-01-01), and
// their ISO text "yyyy-MM-dd HH:mm:ss" as the embedded database stores dates.

#include <cstdint>
#include <string>

namespace teska::demo {

struct FechaCivil {
    int anio;
    int mes;   // 1..12
    int dia;   // 1..31
};

inline int64_t diasDesdeCivil(int y, int m, int d)
{
    // Years run from March, which puts the leap day last: January 1970 counts in year 1969.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Five months from March span 153 days; January 1 gives 306.
    const unsigned doy = (153 * unsigned(m > 2 ? m - 3 : m + 9) + 2) / 5 + unsigned(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

inline FechaCivil civilDesdeDias(int64_t z)
{
    z += 719468;
    // Floors for days before the era start, since C++ division truncates toward zero.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {int(y + (m <= 2)), int(m), int(d)};
}

// 0 = Monday ... 6 = Sunday.
inline int diaDeSemana(int64_t dias)
{
    // Day 0 was a Thursday, hence 3; adding 7 keeps negative days in range: -1 gives 2.
    return int(((dias % 7) + 7 + 3) % 7);
}

inline int64_t sumaMeses(int64_t dias, int meses)
{
    FechaCivil f = civilDesdeDias(dias);
    // Months counted from zero, so years carry over: January 31, 2024 plus one month lands on
    // February 29.
    int total = f.anio * 12 + (f.mes - 1) + meses;
    int y = total / 12, m = total % 12 + 1;
    static const int largo[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int maxDia = largo[m - 1] + ((m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) ? 1 : 0);
    return diasDesdeCivil(y, m, f.dia > maxDia ? maxDia : f.dia);
}

inline void escribeDigitos(char *p, int64_t v, int n)
{
    // Fills from the right with leading zeros; digits beyond n are dropped.
    for (int i = n - 1; i >= 0; --i) {
        p[i] = char('0' + v % 10);
        v /= 10;
    }
}

// "yyyy-MM-dd HH:mm:ss"; segundos = seconds after midnight.
inline std::string fechaIso(int64_t dias, int segundos = 0)
{
    const FechaCivil f = civilDesdeDias(dias);
    // Position 10 is never overwritten: its blank separates date and time.
    std::string s(19, ' ');
    char *p = s.data();
    escribeDigitos(p, f.anio, 4);
    p[4] = '-';
    escribeDigitos(p + 5, f.mes, 2);
    p[7] = '-';
    escribeDigitos(p + 8, f.dia, 2);
    escribeDigitos(p + 11, segundos / 3600, 2);
    p[13] = ':';
    escribeDigitos(p + 14, (segundos / 60) % 60, 2);
    p[16] = ':';
    escribeDigitos(p + 17, segundos % 60, 2);
    return s;
}

} // namespace teska::demo
