#pragma once
// The month calendar of the code search: six rows of seven day buttons,
// Sunday to Saturday, for one month; month names in Spanish; and the date
// texts the calendar reads and writes ("dd/mm/yyyy").

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace CalendarioBusqueda {

inline constexpr int kBotones = 42;
inline constexpr int kPrimerAnio = 1930;
inline constexpr int kUltimoAnio = 2049;

// The column headings, Sunday first.
QStringList Encabezados();

// One day button: its caption (the day without a leading zero, or "." for
// an empty cell), whether it can be pressed, and its text colour (blue on
// weekdays, red on Saturday and Sunday, black for empty cells).
struct Celda {
    QString caption;
    bool habilitada = false;
    QColor color;
    bool operator==(const Celda &) const = default;
};

// The 42 buttons of a month: the days start at the button of the first's
// weekday. None when the month or the year is not one the calendar offers.
std::optional<QVector<Celda>> ArmarAlmanaque(int mes, int anio);
// The same for a month and a year written as text (the two lists' texts).
std::optional<QVector<Celda>> ArmarAlmanaque(const QString &mes, const QString &anio);

// Days of the month; December is 31 without any date arithmetic.
int CantidadDeDiasDelmes(int mes, int anio);

// "Enero" to "Diciembre" for 1 to 12, "" for any other number.
QString NombreMes(int numero);
// The number of a month's name (letter case ignored), 0 for any other text.
int Nromes(const QString &nombre);
// The twelve names in order.
QStringList NombresMeses();
// The years offered, in rising order, as text.
QStringList Anios();

// The index of the first button whose caption equals `caption` (letter case
// ignored); 0 when none.
int IndCaption(const QVector<Celda> &celdas, const QString &caption);

// The date a day button stands for, as the search box shows it:
// "dd/mm/yyyy" from the button's caption and the month and year lists'
// texts; "" when they form no date.
QString TextoDia(const QString &caption, const QString &mes, const QString &anio);

// A search text that is a date of exactly ten characters ("05/03/2024"),
// read day first; none otherwise.
std::optional<QDate> FechaDeBusqueda(const QString &texto);

} // namespace CalendarioBusqueda
