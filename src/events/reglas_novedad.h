#pragma once
// The rules of a customer event ("novedad") that need no window and no
// database: the priority of the options, the memo's subject and text, the
// date and time of the stored row, the maintenance figures and the next
// visit of maintained equipment.

#include "platform/currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// The priority of an event: its number and the name the memo gives it.
struct PrioridadNovedad {
    int numero = 4;
    QString nombre = QStringLiteral("Finalizada");
};

// The priority of the selected option: 1 "Alta", 2 "Intermedia", 3 "Baja";
// any other (the hidden fourth option, or none) 4 "Finalizada".
PrioridadNovedad PrioridadDeOpcion(int opcion);

// The stored priority: 4 for a final status (type "F", any case), else the
// option's number.
int PrioridadGrabada(const PrioridadNovedad &prioridad, const QString &tipoEstado);

// The memo's subject: "Nueva Novedad (Prioridad: <name>)".
QString AsuntoMemo(const QString &nombrePrioridad);
// The first whole characters of `texto` that fit in `largo` units: a letter
// is never parted from its accent, nor a character from its second half.
QString CortaEnCaracteres(const QString &texto, qsizetype largo);
// The memo's text: the detail whole up to 255 characters, else its first
// 240 followed by " ..." (fewer when the 240th would part a character
// from its accent or its second half).
QString TextoMemo(const QString &detalle);

// A date typed "dd/mm/yyyy" (or "dd/mm/yy"); nullopt when it is not one.
std::optional<QDate> FechaDeTexto(const QString &texto);
// A time typed "hh:mm" or "hh:mm:ss"; blank is the start of the day;
// nullopt when it is not a time.
std::optional<QTime> HoraDeTexto(const QString &texto);
// The moment of a stored row: the date field and the time field ("hh:mm:ss",
// a blank time the start of the day); nullopt when either cannot be read.
std::optional<QDateTime> MomentoNovedad(const QString &fecha, const QString &hora);

// A maintenance figure typed in a field: blank is none (stored as NULL); a
// number with "," or "." as decimal separator; nullopt in `valido` when the
// text is not a number.
struct ValorMantenimiento {
    bool valido = true;
    std::optional<Currency> numero;
};
ValorMantenimiento HorasDeTexto(const QString &texto);

// Days from one visit to the next: the hours between services over the
// hours the equipment runs a day (the weekly hours over 7), in single
// precision, taken to four decimals and then to a whole number (a half to
// the even one). Weekly hours of 0 raise ErrorEjecucion 11 (division by
// zero). The texts are read as amounts (a text that is not a number is 0).
int DiasHastaVisita(const QString &horasEntreVisitas, const QString &horasSemanales);
// The next visit, "dd/mm/yyyy": the last visit plus those days; nullopt
// (nothing computed) when the last visit is not a date.
std::optional<QString> ProximaVisita(const QString &ultimaVisita, const QString &horasEntreVisitas,
                                     const QString &horasSemanales);
