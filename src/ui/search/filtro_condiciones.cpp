/*
 * Turns the filter rows of a report form into one selection formula, working through them in
 * order. A row goes through a connector check, a check of its bounds by type, the writing of its
 * term and the join to what came before. The anonymous helpers read the bounds as dates or numbers
 * for those checks, while the term is written from the row's own strings. The result grows in a
 * local string, so the first wrong row can end the work with a message and leave the caller's
 * formula as it was.
 */
#include "ui/search/filtro_condiciones.h"

#include "platform/currency.h"
#include "platform/fechas.h"
#include "platform/utilidades.h"

#include <QDate>

#include <limits>
#include <optional>

namespace {

// A type code outside this list is handled as text: its bounds are compared as strings and written
// in quotes.
constexpr int kFecha = 7, kEnteroLargo = 20, kEnteroCorto = 2, kDoble = 5, kSimple = 4, kMoneda = 6;

// Applied only to the bounds of date and big integer rows.
QString sinNulos(const QString &t) { return DLL_Utilidades::QuitaCaracteres(t, QString(QChar(0))); }

// Only the day is kept, so two bounds on the same date count as equal whatever their times.
std::optional<QDate> leeFecha(const QString &t)
{
    const QDateTime d = teska::leeFechaServidor(t.trimmed(), 103);
    if (!d.isValid()) return std::nullopt;
    return d.date();
}

// A number of the row's type; nullopt when the bound is no such number.
std::optional<long double> leeNumero(const QString &t, int tipo)
{
    // The value serves only to accept a bound and to compare it with the other bound of the same
    // row, so its scale may differ between types. Integers must fit their width: 40000 fails as a
    // small integer and 3.5 fails as either kind. The other types take a decimal comma, so "2,5"
    // reads as 2.5, but "1.234,5" turns into "1.234.5" and is refused.
    const QString s = t.trimmed();
    bool ok = false;
    switch (tipo) {
    case kEnteroLargo: {
        const qint32 v = s.toInt(&ok);
        return ok ? std::optional<long double>(v) : std::nullopt;
    }
    case kEnteroCorto: {
        const qint16 v = s.toShort(&ok);
        return ok ? std::optional<long double>(v) : std::nullopt;
    }
    case kSimple: {
        const float v = QString(s).replace(u',', u'.').toFloat(&ok);
        return ok ? std::optional<long double>(v) : std::nullopt;
    }
    case kMoneda: {
        const Currency c = Currency::desdeTexto(QString(s).replace(u',', u'.'), &ok);
        return ok ? std::optional<long double>(c.diezmilesimos()) : std::nullopt;
    }
    default: {
        const double v = QString(s).replace(u',', u'.').toDouble(&ok);
        return ok ? std::optional<long double>(v) : std::nullopt;
    }
    }
}

// Decides two things for a row: whether its bounds must read as numbers, and whether its term goes
// without quotes. Dates have their own branch for both.
bool esNumerico(int tipo)
{
    return tipo == kEnteroLargo || tipo == kEnteroCorto || tipo == kDoble || tipo == kSimple || tipo == kMoneda;
}

} // namespace

QString FechaFormula(const QString &fecha)
{
    // Month and day carry no leading zero: 05/03/2024 gives Date(2024,3,5).
    const std::optional<QDate> d = leeFecha(fecha);
    if (!d) return {};
    return QStringLiteral("Date(%1,%2,%3)").arg(d->year()).arg(d->month()).arg(d->day());
}

void ArmaFiltroCondiciones(const QVector<CondicionFiltro> &condiciones, QString &formula, QString &mensajeError)
{
    QString resultado;
    bool primero = true;
    for (const CondicionFiltro &c : condiciones) {
        // 1. The connector, tested on every row.
        QString palabra = c.Operador.trimmed();
        // The connector is checked before the bounds, so a wrong word stops the build even on the
        // first row or on a row without bounds, where it would not be used.
        if (palabra.isEmpty()) palabra = QStringLiteral("AND");
        if (palabra.compare(QStringLiteral("AND"), Qt::CaseInsensitive) != 0 &&
            palabra.compare(QStringLiteral("OR"), Qt::CaseInsensitive) != 0) {
            mensajeError = QStringLiteral("Operador logico incorrecto");
            return;
        }
        const QString conector = u' ' + palabra + u' ';

        // 2. The bounds, by type.
        const bool limpia = c.Tipo == kFecha || c.Tipo == kEnteroLargo;
        // These trimmed copies feed the checks and decide whether a bound is present. A bound of
        // blanks only counts as absent.
        const QString desde = (limpia ? sinNulos(c.Desde) : c.Desde).trimmed();
        const QString hasta = (limpia ? sinNulos(c.Hasta) : c.Hasta).trimmed();
        const bool hayDesde = !desde.isEmpty(), hayHasta = !hasta.isEmpty();
        if (c.Tipo == kFecha) {
            const std::optional<QDate> d = hayDesde ? leeFecha(desde) : std::nullopt;
            const std::optional<QDate> h = hayHasta ? leeFecha(hasta) : std::nullopt;
            if ((hayDesde && !d) || (hayHasta && !h)) {
                mensajeError = QStringLiteral("Fecha Desde Incorrecta , Campo : ") + c.Campo;
                return;
            }
            // Equal dates pass and give a range of one day.
            if (d && h && *d > *h) {
                mensajeError = QStringLiteral("Fecha Desde Mayor que Hasta , Campo : ") + c.Campo;
                return;
            }
        } else if (esNumerico(c.Tipo)) {
            // A bound that is no number of the row's type would go bare into
            // the formula: refused, alone or not (patterns are texts).
            const auto d = hayDesde && !c.Desde.contains(u'*') ? leeNumero(desde, c.Tipo) : std::optional<long double>(0);
            // An absent bound or a pattern yields 0, which only means "nothing to refuse". That 0
            // takes no part in the comparison below, which reads the numbers only when both bounds
            // are present and neither holds "*".
            const auto h = hayHasta && !c.Hasta.contains(u'*') ? leeNumero(hasta, c.Tipo) : std::optional<long double>(0);
            if (!d || !h) {
                mensajeError = QStringLiteral("Valor Incorrecto, Campo : ") + c.Campo;
                return;
            }
            if (hayDesde && hayHasta) {
                // With a pattern on either side the bounds are compared as texts: "2*" with "10"
                // is refused, because "2" sorts after "1". Two plain numbers, 2 and 10, pass.
                if (c.Desde.contains(u'*') || c.Hasta.contains(u'*') ? desde.compare(hasta, Qt::CaseInsensitive) > 0
                                                                      : *d > *h) {
                    mensajeError = QStringLiteral("Desde Mayor que Hasta, Campo : ") + c.Campo;
                    return;
                }
            }
        } else if (hayDesde && hayHasta && desde.compare(hasta, Qt::CaseInsensitive) > 0) {
            // Text order applies here, so "9" to "10" is refused on a text row.
            mensajeError = QStringLiteral("Desde Mayor que Hasta, Campo : ") + c.Campo;
            return;
        }

        // 3. The row's term.
        QString w = c.Campo, q;
        // The field side is chosen by type: doubles are converted with tonumber, texts may be
        // trimmed, and dates and the other numbers stand bare. The quote q stays empty except for
        // texts.
        if (c.Tipo == kDoble) {
            w = QStringLiteral("tonumber(") + c.Campo + u')';
        } else if (!esNumerico(c.Tipo) && c.Tipo != kFecha) {
            q = QStringLiteral("'");
            if (c.SinRecorte == 0) w = QStringLiteral("TrimLeft(TrimRight(") + c.Campo + QStringLiteral("))");
        }
        // Dates were checked above, so FechaFormula does not come back empty here.
        auto cota = [&](const QString &b) { return c.Tipo == kFecha ? FechaFormula(sinNulos(b)) : b; };
        // Texts and patterns stand in quotes: a quote inside is doubled.
        auto literal = [](const QString &b) { return QString(b).replace(u'\'', QStringLiteral("''")); };
        QString termino;
        // Dates and doubles know only the two comparisons. Bounds 05/03/2024 and 09/03/2024 give
        // ">= Date(2024,3,5)" and "<= Date(2024,3,9)" on the field, joined by AND.
        if (c.Tipo == kFecha || c.Tipo == kDoble) {
            if (hayDesde) termino += w + QStringLiteral(" >= ") + q + cota(c.Desde) + q + u' ';
            if (hayHasta) {
                if (hayDesde) termino += QStringLiteral(" AND ");
                termino += w + QStringLiteral(" <= ") + q + cota(c.Hasta) + q + u' ';
            }
        } else {
            const bool patronDesde = c.Desde.contains(u'*');
            bool escritoDesde = false;
            // A pattern in Desde opens a bracket that is closed after the Hasta part, so an OR
            // between two patterns stays inside this row and does not mix with the connectors of
            // its neighbours.
            if (patronDesde) {
                termino += QStringLiteral(" (") + w + QStringLiteral(" LIKE '") + literal(c.Desde) + QStringLiteral("' ");
                escritoDesde = true;
            } else if (hayDesde) {
                // A text such as D'Or is written 'D''Or'; a number has no quotes and goes in
                // unchanged.
                termino += w + QStringLiteral(" >= ") + q + (q.isEmpty() ? c.Desde : literal(c.Desde)) + q + u' ';
                escritoDesde = true;
            }
            if (c.Hasta.contains(u'*')) {
                // Two patterns are alternatives, so "A*" and "B*" are joined by OR. A plain lower
                // bound with a pattern is a restriction on both sides, hence AND.
                if (patronDesde) termino += QStringLiteral(" OR ");
                else if (escritoDesde) termino += QStringLiteral(" AND ");
                termino += w + QStringLiteral(" LIKE '") + literal(c.Hasta) + QStringLiteral("' ");
            } else if (hayHasta) {
                if (escritoDesde) termino += QStringLiteral(" AND ");
                termino += w + QStringLiteral(" <= ") + q + (q.isEmpty() ? c.Hasta : literal(c.Hasta)) + q + u' ';
            }
            if (patronDesde) termino += u')';
        }

        // 4. Join.
        if (termino.trimmed().isEmpty()) continue;
        // A row without bounds has been skipped together with its connector. The flag falls only
        // once a term is written, so the formula cannot begin with a connector, even when the
        // first row that yields a term says OR.
        if (primero) resultado = termino;
        else resultado += conector + termino;
        primero = false;
    }
    formula = resultado;
}
