#pragma once
// Dates as the embedded engine keeps them (ISO text "yyyy-MM-dd HH:mm:ss")
// and the server's date functions over them.

#include <QDateTime>
#include <QString>
#include <functional>

namespace teska {

inline constexpr const char *kFormatoIso = "yyyy-MM-dd HH:mm:ss";

QString fechaIso(const QDateTime &d);
QString fechaIso(const QDate &d);

// Reads a date as the server accepts it: ISO ("2026-03-01", with or without
// time, "T" or blank between), "yyyyMMdd", and the screen form "dd/mm/yyyy"
// (also "dd/mm/yy", with an optional time). `estilo` 103 forces day first,
// 101 month first. Invalid when the text is none of those.
QDateTime leeFechaServidor(const QString &texto, int estilo = 0);

// A date exactly as the engine stores it: "yyyy-MM-dd", optionally followed
// (after a blank or "T") by "HH:mm", "HH:mm:ss" or "HH:mm:ss.zzz". Reads the
// UTF-8 bytes straight, without a QString, for readers that go through many
// values; false (and nothing set) for any other text.
bool leeFechaIso(const char *texto, qsizetype largo, QDate *dia, QTime *hora);

// A date as screens and pages show it: "dd/mm/yyyy", followed by
// " HH:mm:ss" only when the time is not midnight. Empty when invalid.
QString textoFecha(QDate dia, QTime hora = QTime(0, 0));
QString textoFecha(const QDateTime &d);

// The text of CONVERT(varchar, date, estilo) for the styles the suite uses
// (101, 102, 103, 104, 105, 108, 111, 112, 120, 121, and 1, 3, 11 with two-digit years).
QString formateaFechaEstilo(const QDateTime &d, int estilo, bool *ok);

// Date parts by their server names and abbreviations (year/yy/yyyy,
// month/mm/m, day/dd/d, week/wk, hour/hh, minute/mi/n, second/ss/s,
// dayofyear/dy, weekday/dw, quarter/qq).
QDateTime sumaParteFecha(const QString &parte, qint64 n, const QDateTime &d, bool *ok);
qint64 diferenciaParteFecha(const QString &parte, const QDateTime &a, const QDateTime &b, bool *ok);
qint64 parteDeFecha(const QString &parte, const QDateTime &d, bool *ok);

// "Now" on the embedded server: the local clock, or the fixed value set for tests.
QDateTime ahoraServidor();
void fijaAhoraServidor(const QDateTime &d);   // invalid value: back to the clock

} // namespace teska
