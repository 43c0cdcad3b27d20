#pragma once
// The rules of the date-range control: the named periods and the dates they
// give for a given day, the day of the week and the last day of a month, and
// the check made when the operator confirms a date box with Enter. Dates
// travel as "dd/mm/yyyy" texts.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace RangoFechas {

// The period list, in its order: "Fecha", "Semana Actual", "Semana Proxima",
// "Semana Pasada", "Mes Actual", "Año Actual", "Mes Pasado", "Año pasado", "Todo".
const QStringList &Periodos();

// The position of a period in the list, matched without regard to case; -1.
int IndicePeriodo(const QString &periodo);

struct Rango {
    QString desde;
    QString hasta;
    bool operator==(const Rango &) const = default;
};

// The dates of a period for the day `hoy`; nullopt for a name that is not in
// the list.
std::optional<Rango> FechasPeriodo(const QString &periodo, const QDate &hoy);

// Whether from and to are the bounds of "Todo", which stand for no bound at
// all: a page heads such a range with the period's name, not with them.
bool EsTodo(const QString &desde, const QString &hasta);

// The day of the week as text, "1" for Sunday to "7" for Saturday; "" when
// the value is not a date (a QDate, a QDateTime or a date text).
QString DiaSemana(const QVariant &fecha);

// The last day of that month of that year (a month past December rolls into
// the next year); 0 when either text is not a number.
int UltimoDiaDelMes(const QString &mes, const QString &anio);

// A date as the operator types it: day, month and an optional year of two or
// four digits, separated by "/", "-" or "."; nullopt when it is not a date.
std::optional<QDate> LeeFecha(const QString &texto);

// "dd/mm/yyyy".
QString TextoFecha(const QDate &fecha);

// The check of Enter in box `caja` (0 from, 1 to) with the texts of both
// boxes: the message to show, or "" when the date is accepted. A to-date
// is compared with the from-date only when the from-date is itself a date.
QString ValidaEnter(int caja, const QString &desde, const QString &hasta);

// The box (0 from, 1 to) whose text is neither empty nor a date, the from
// box first; -1 when both can go into a run.
int CajaSinFecha(const QString &desde, const QString &hasta);

inline const QString kMsgFechaVacia = QStringLiteral("Debe ingresar una fecha!!!");
inline const QString kMsgFechaInvalida = QStringLiteral("Debe ingresar un formato de fecha válido!!!");
inline const QString kMsgHastaMenor = QStringLiteral("La fecha hasta no puede ser menor a la fecha desde");

} // namespace RangoFechas
