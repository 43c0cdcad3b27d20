/*
 * Pure functions that turn the form's texts into values to store or show, with no state between
 * calls. Text that cannot be read comes back as nullopt or `valido` false, so the caller decides
 * how to refuse it; only a zero daily rate raises an error. The date and time readers feed
 * MomentoNovedad, and the date reader and the day count feed ProximaVisita.
 */
#include "events/reglas_novedad.h"

#include "platform/error_ejecucion.h"
#include "platform/fechas.h"
#include "platform/utilidades.h"
#include "ui/framework/texto_campos.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

PrioridadNovedad PrioridadDeOpcion(int opcion)
{
    switch (opcion) {
    case 1: return {1, QStringLiteral("Alta")};
    case 2: return {2, QStringLiteral("Intermedia")};
    case 3: return {3, QStringLiteral("Baja")};
    // The struct's own defaults supply 4 and "Finalizada".
    default: return {};
    }
}

int PrioridadGrabada(const PrioridadNovedad &prioridad, const QString &tipoEstado)
{
    return tipoEstado.trimmed().compare(u"F", Qt::CaseInsensitive) == 0 ? 4 : prioridad.numero;
}

QString AsuntoMemo(const QString &nombrePrioridad)
{
    return QStringLiteral("Nueva Novedad (Prioridad: ") + nombrePrioridad + u')';
}

QString CortaEnCaracteres(const QString &texto, qsizetype largo)
{
    if (texto.size() <= largo) return texto;
    QTextBoundaryFinder letras(QTextBoundaryFinder::Grapheme, texto);
    letras.setPosition(largo);
    // If unit 240 is an accent whose letter is unit 239, counting from 0, the cut moves back to
    // 239. When even the first character does not fit, the result is empty.
    const qsizetype corte = letras.isAtBoundary() ? largo : qMax<qsizetype>(letras.toPreviousBoundary(), 0);
    return texto.left(corte);
}

QString TextoMemo(const QString &detalle)
{
    // Texts of 241 to 255 units stay whole; one of 256 becomes at most 244, the mark included.
    return detalle.size() > 255 ? CortaEnCaracteres(detalle, 240) + QStringLiteral(" ...") : detalle;
}

std::optional<QDate> FechaDeTexto(const QString &texto)
{
    const QString t = texto.trimmed();
    // Requiring two slashes refuses a date without its year or with other separators, even if
    // EsFecha accepts it.
    if (!MascaraTexto::EsFecha(t) || t.count(u'/') != 2) return std::nullopt;
    const QDateTime d = teska::leeFechaServidor(t, 103);
    if (!d.isValid()) return std::nullopt;
    return d.date();
}

std::optional<QTime> HoraDeTexto(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return QTime(0, 0);
    if (!MascaraTexto::EsHora(t)) return std::nullopt;
    const QStringList p = t.split(u':');
    // Missing seconds count as 0: "9:05" gives 09:05:00.
    return QTime(p[0].trimmed().toInt(), p[1].trimmed().toInt(), p.size() > 2 ? p[2].trimmed().toInt() : 0);
}

std::optional<QDateTime> MomentoNovedad(const QString &fecha, const QString &hora)
{
    const std::optional<QDate> d = FechaDeTexto(fecha);
    const std::optional<QTime> h = HoraDeTexto(hora);
    if (!d || !h) return std::nullopt;
    return QDateTime(*d, *h);
}

ValorMantenimiento HorasDeTexto(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return {};
    // Needs a digit first, after an optional minus: "1.234,5" passes, ",5" and "5 h" do not.
    static const QRegularExpression numero(QStringLiteral(R"(^-?\d[\d.,]*$)"));
    if (!numero.match(t).hasMatch()) return {false, std::nullopt};
    return {true, DLL_Utilidades::ConvierteMoneda(t)};
}

int DiasHastaVisita(const QString &horasEntreVisitas, const QString &horasSemanales)
{
    const float semanales = float(DLL_Utilidades::ConvierteMoneda(horasSemanales).aDouble());
    const float entreVisitas = float(DLL_Utilidades::ConvierteMoneda(horasEntreVisitas).aDouble());
    const float porDia = semanales / 7.0f;
    if (porDia == 0.0f) throw ErrorEjecucion(11, QStringLiteral("Division por cero"));
    const float dias = entreVisitas / porDia;
    // With 35 weekly hours the equipment runs 5 a day: 250 hours between visits give 50 days,
    // 252.5 give 50.5 and so 50, 257.5 give 51.5 and so 52.
    return int(Currency::desdeDouble(double(dias)).redondeado(0).aDouble());
}

std::optional<QString> ProximaVisita(const QString &ultimaVisita, const QString &horasEntreVisitas,
                                     const QString &horasSemanales)
{
    const std::optional<QDate> ultima = FechaDeTexto(ultimaVisita);
    // Returns before the day count, so an unreadable last visit never reaches the division by
    // zero.
    if (!ultima) return std::nullopt;
    return ultima->addDays(DiasHastaVisita(horasEntreVisitas, horasSemanales)).toString(QStringLiteral("dd/MM/yyyy"));
}
