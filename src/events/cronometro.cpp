#include "events/cronometro.h"

#include <QStringList>

Cronometro::Cronometro(Reloj reloj) : reloj_(std::move(reloj)) {}

QTime Cronometro::ahora() const { return reloj_ ? reloj_() : QTime::currentTime(); }

QString Cronometro::TextoHora(const QTime &hora) { return hora.toString(QStringLiteral("HH:mm:ss")); }

QString Cronometro::MasUnSegundo(const QString &transcurrido)
{
    qint64 segundos = 0;
    const QStringList partes = transcurrido.trimmed().split(u':');
    if (partes.size() == 3) {
        bool okH = false, okM = false, okS = false;
        const qint64 h = partes[0].toLongLong(&okH);
        const int m = partes[1].toInt(&okM), s = partes[2].toInt(&okS);
        if (okH && okM && okS && h >= 0 && m >= 0 && m < 60 && s >= 0 && s < 60) segundos = h * 3600 + m * 60 + s;
    }
    ++segundos;
    return QStringLiteral("%1:%2:%3")
        .arg(segundos / 3600, 2, 10, QChar(u'0'))
        .arg((segundos / 60) % 60, 2, 10, QChar(u'0'))
        .arg(segundos % 60, 2, 10, QChar(u'0'));
}

void Cronometro::Play()
{
    Inicio = TextoHora(ahora());
    Fin = QStringLiteral("...");
    EnMarcha = true;
    Transcurrido = kCero;
}

void Cronometro::Pausa() { EnPausa = !EnPausa; }

void Cronometro::Stop()
{
    Fin = TextoHora(ahora());
    EnMarcha = false;
    EnPausa = false;
    // Stopped in the blank phase of a pause: the time shown last comes back,
    // so that a save never stores an empty elapsed time.
    if (Transcurrido.isEmpty()) Transcurrido = TiempoMostrado;
}

void Cronometro::Tick()
{
    if (EnPausa) {
        if (!Transcurrido.isEmpty()) {
            TiempoMostrado = Transcurrido;
            Transcurrido.clear();
        } else {
            Transcurrido = TiempoMostrado;
        }
        return;
    }
    if (!EnMarcha) return;
    if (Transcurrido.isEmpty()) Transcurrido = TiempoMostrado;
    Transcurrido = MasUnSegundo(Transcurrido);
}

void Cronometro::Reinicia()
{
    EnMarcha = false;
    EnPausa = false;
    Transcurrido = Inicio = Fin = kCero;
    // Nothing counts after a reset: the stopwatch can start again and the
    // toolbar can save.
}
