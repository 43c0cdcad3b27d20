#pragma once
// The event form's stopwatch: the time of day when the count started and
// when it stopped, and the elapsed time. The elapsed time is a count of the
// form timer's ticks, one second each, not the difference of two clock
// readings; while paused the display blinks once a tick and does not
// advance, and the count goes on from the value shown when it resumes.
//
// The form shows the three texts and enables its buttons from the flags;
// the clock is injected, so that tests control the times of day.

#include <QString>
#include <QTime>

#include <functional>

class Cronometro {
public:
    using Reloj = std::function<QTime()>;
    // `reloj`: the time of day; empty is the workstation's clock.
    explicit Cronometro(Reloj reloj = {});

    inline static const QString kCero = QStringLiteral("00:00:00");

    // What the labels show: start ("Inicio:"), end ("Finalización:", "..."
    // while counting) and elapsed time.
    QString Inicio = kCero;
    QString Fin = kCero;
    QString Transcurrido = kCero;
    // The elapsed text kept while the paused display is blank.
    QString TiempoMostrado;

    bool EnMarcha = false;
    bool EnPausa = false;

    // Which buttons are usable: the stopwatch's own and the form's "Guardar"
    // (that one while nothing counts: F2 saves all the same).
    bool PlayHabilitado() const { return !EnMarcha; }
    bool StopHabilitado() const { return EnMarcha; }
    bool PausaHabilitado() const { return EnMarcha; }
    bool GuardarHabilitado() const { return !EnMarcha; }
    // The elapsed time a save stores: the one shown, also while a paused
    // display blinks off.
    QString TiempoGrabado() const { return Transcurrido.isEmpty() ? TiempoMostrado : Transcurrido; }

    void Play();
    void Pausa();
    void Stop();
    // One tick of the form's timer (every second).
    void Tick();
    // The reset of a new entry: nothing counts, every text "00:00:00".
    void Reinicia();

    // A time of day as the labels show it: "hh:mm:ss".
    static QString TextoHora(const QTime &hora);
    // An elapsed text plus one second ("23:59:59" goes on to "24:00:00");
    // a text that is not a time counts from "00:00:00".
    static QString MasUnSegundo(const QString &transcurrido);

private:
    QTime ahora() const;
    Reloj reloj_;
};
