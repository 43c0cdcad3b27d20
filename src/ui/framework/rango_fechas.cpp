/*
 * Turns period names into pairs of date texts, and reads and checks the dates that an operator
 * types. FechasPeriodo finds the name's position in Periodos and works out the bounds from the
 * given day. LeeFecha is the reader of typed dates: EsTodo, DiaSemana, ValidaEnter and
 * CajaSinFecha judge a text through it, so a change there alters what they accept. It takes a
 * missing year from the system clock.
 */
#include "ui/framework/rango_fechas.h"

#include <QDateTime>
#include <QRegularExpression>

namespace RangoFechas {

namespace {

// Sunday 1 ... Saturday 7.
int diaSemana(const QDate &d) { return d.dayOfWeek() % 7 + 1; }

QString dosDigitos(int n) { return QString::number(n).rightJustified(2, u'0'); }

Rango mes(const QDate &dia)
{
    const QString mm = dosDigitos(dia.month()), aaaa = QString::number(dia.year());
    const int ultimo = UltimoDiaDelMes(mm, aaaa);
    return {QStringLiteral("01/") + mm + u'/' + aaaa, dosDigitos(ultimo) + u'/' + mm + u'/' + aaaa};
}

Rango anio(int a)
{
    return {QStringLiteral("01/01/") + QString::number(a), QStringLiteral("31/12/") + QString::number(a)};
}

std::optional<int> numero(const QString &t)
{
    const QString s = t.trimmed();
    // The limit of four characters keeps the number small, and the digit check keeps out signs,
    // which toInt alone would accept.
    if (s.isEmpty() || s.size() > 4) return std::nullopt;
    for (QChar c : s)
        if (!c.isDigit()) return std::nullopt;
    return s.toInt();
}

} // namespace

const QStringList &Periodos()
{
    static const QStringList lista = {
        QStringLiteral("Fecha"),      QStringLiteral("Semana Actual"), QStringLiteral("Semana Proxima"),
        QStringLiteral("Semana Pasada"), QStringLiteral("Mes Actual"), QStringLiteral("Año Actual"),
        QStringLiteral("Mes Pasado"), QStringLiteral("Año pasado"),    QStringLiteral("Todo"),
    };
    return lista;
}

int IndicePeriodo(const QString &periodo)
{
    const QStringList &lista = Periodos();
    for (int i = 0; i < lista.size(); ++i)
        if (lista.at(i).compare(periodo.trimmed(), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

std::optional<Rango> FechasPeriodo(const QString &periodo, const QDate &hoy)
{
    // For Wednesday 15/05/2024, d is 4 and domingo is 12/05. The current week is 12/05 to 18/05
    // and the next 19/05 to 25/05. For the past week, going back d days gives Saturday 11/05, and
    // six more give Sunday 05/05.
    const int d = diaSemana(hoy);
    const QDate domingo = hoy.addDays(-(d - 1));
    // The cases are positions in Periodos, so a change of order in that list must be made here
    // too. An unknown name gives -1 and ends in the default.
    switch (IndicePeriodo(periodo)) {
    case 0: return Rango{TextoFecha(hoy), TextoFecha(hoy)};
    case 1: return Rango{TextoFecha(domingo), TextoFecha(domingo.addDays(6))};
    case 2: return Rango{TextoFecha(domingo.addDays(7)), TextoFecha(domingo.addDays(13))};
    case 3: {
        const QDate sabado = hoy.addDays(-d);
        return Rango{TextoFecha(sabado.addDays(-6)), TextoFecha(sabado)};
    }
    case 4: return mes(hoy);
    case 5: return anio(hoy.year());
    // addMonths shortens the day when the target month is shorter: 31/03/2024 gives 29/02/2024, so
    // no month is skipped.
    case 6: return mes(hoy.addMonths(-1));
    case 7: return anio(hoy.year() - 1);
    case 8: return Rango{QStringLiteral("01/01/1980"), QStringLiteral("31/12/2220")};
    default: return std::nullopt;
    }
}

bool EsTodo(const QString &desde, const QString &hasta)
{
    const Rango todo = *FechasPeriodo(QStringLiteral("Todo"), QDate::currentDate());
    const std::optional<QDate> d = LeeFecha(desde), h = LeeFecha(hasta);
    // Compared as dates and not as texts, so "1/1/80" also counts as the lower bound.
    return d && h && *d == LeeFecha(todo.desde) && *h == LeeFecha(todo.hasta);
}

QString DiaSemana(const QVariant &fecha)
{
    QDate d;
    if (fecha.typeId() == QMetaType::QDate) d = fecha.toDate();
    else if (fecha.typeId() == QMetaType::QDateTime) d = fecha.toDateTime().date();
    else if (fecha.typeId() == QMetaType::QString) d = LeeFecha(fecha.toString()).value_or(QDate());
    return d.isValid() ? QString::number(diaSemana(d)) : QString();
}

int UltimoDiaDelMes(const QString &mes, const QString &anio)
{
    bool okMes = false, okAnio = false;
    const int m = mes.trimmed().toInt(&okMes), a = anio.trimmed().toInt(&okAnio);
    if (!okMes || !okAnio) return 0;
    // The first of the month, one month on, one day back.
    const QDate primero = QDate(a, 1, 1).addMonths(m - 1);
    // QDate has no year 0, so that year gives an invalid date and ends here.
    if (!primero.isValid()) return 0;
    return primero.addMonths(1).addDays(-1).day();
}

std::optional<QDate> LeeFecha(const QString &texto)
{
    static const QRegularExpression separadores(QStringLiteral("[/.-]"));
    const QStringList partes = texto.trimmed().split(separadores);
    if (partes.size() != 2 && partes.size() != 3) return std::nullopt;
    const std::optional<int> dia = numero(partes[0]), mesN = numero(partes[1]);
    if (!dia || !mesN) return std::nullopt;
    int a = QDate::currentDate().year();
    if (partes.size() == 3) {
        const std::optional<int> n = numero(partes[2]);
        if (!n) return std::nullopt;
        a = *n;
        // The test goes by the characters typed: "29" is 2029, "30" is 1930, and "0029" stays year
        // 29.
        if (partes[2].trimmed().size() <= 2) a += a < 30 ? 2000 : 1900;
    }
    const QDate f(a, *mesN, *dia);
    if (!f.isValid()) return std::nullopt;
    return f;
}

QString TextoFecha(const QDate &fecha) { return fecha.toString(QStringLiteral("dd/MM/yyyy")); }

QString ValidaEnter(int caja, const QString &desde, const QString &hasta)
{
    const QString &esta = caja == 0 ? desde : hasta;
    if (esta.trimmed().isEmpty()) return kMsgFechaVacia;
    if (!LeeFecha(esta)) return kMsgFechaInvalida;
    if (caja == 1) {
        const std::optional<QDate> d = LeeFecha(desde);
        // The to-date can be dereferenced because for box 1 `esta` is `hasta`, already read with
        // success above. Equal dates pass.
        if (d && *d > *LeeFecha(hasta)) return kMsgHastaMenor;
    }
    return {};
}

int CajaSinFecha(const QString &desde, const QString &hasta)
{
    const QString *cajas[2] = {&desde, &hasta};
    // An empty box is let through here, unlike in ValidaEnter.
    for (int caja = 0; caja < 2; ++caja)
        if (!cajas[caja]->trimmed().isEmpty() && !LeeFecha(*cajas[caja])) return caja;
    return -1;
}

} // namespace RangoFechas
