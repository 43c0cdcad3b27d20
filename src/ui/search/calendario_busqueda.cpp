/*
 * Works out what the month calendar shows and reads back from it, with no widgets and no state
 * between calls. ArmarAlmanaque turns a month and year into the cells of the day buttons, and
 * TextoDia goes the other way, from a pressed caption to a date text. The two take the month
 * differently: ArmarAlmanaque's text form parses a number, while TextoDia looks up a name through
 * Nromes. Input that cannot be read gives an empty result, not an error.
 */
#include "ui/search/calendario_busqueda.h"

#include "core/formato.h"
#include "platform/error_ejecucion.h"

namespace CalendarioBusqueda {

namespace {
const char *const kMeses[] = {"Enero", "Febrero", "Marzo",     "Abril",   "Mayo",      "Junio",
                              "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
const QColor kAzul(0, 0, 255);
const QColor kRojo(255, 0, 0);
const QColor kNegro(0, 0, 0);

std::optional<int> entero(const QString &t)
{
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}
} // namespace

QStringList Encabezados()
{
    return {QStringLiteral("D"), QStringLiteral("L"), QStringLiteral("Ma"), QStringLiteral("Mi"),
            QStringLiteral("J"), QStringLiteral("V"), QStringLiteral("S")};
}

int CantidadDeDiasDelmes(int mes, int anio)
{
    if (mes == 12) return 31;
    return DiasDelMes(QString::number(mes), QString::number(anio));
}

std::optional<QVector<Celda>> ArmarAlmanaque(int mes, int anio)
{
    if (mes < 1 || mes > 12 || anio < kPrimerAnio || anio > kUltimoAnio) return std::nullopt;
    const QDate primero(anio, mes, 1);
    // Qt numbers weekdays 1 (Monday) to 7 (Sunday), so the remainder moves Sunday to 0. 1 March
    // 2024 is a Friday: hueco is 5 and the 31 days fill cells 5 to 35.
    const int hueco = primero.dayOfWeek() % 7;   // Sunday first
    const int dias = CantidadDeDiasDelmes(mes, anio);
    QVector<Celda> r(kBotones);
    int d = 1;
    for (int k = 0; k < kBotones; ++k) {
        Celda &c = r[k];
        // The widest case, a 31-day month starting on Saturday, ends at cell 36, so 42 cells hold
        // every month.
        if (k < hueco || k > hueco + dias - 1) {
            c = {QStringLiteral("."), false, kNegro};
            continue;
        }
        const int semana = QDate(anio, mes, d).dayOfWeek();
        c = {QString::number(d), true, semana >= 6 ? kRojo : kAzul};
        ++d;
    }
    return r;
}

std::optional<QVector<Celda>> ArmarAlmanaque(const QString &mes, const QString &anio)
{
    const std::optional<int> m = entero(mes), a = entero(anio);
    if (!m || !a) return std::nullopt;
    return ArmarAlmanaque(*m, *a);
}

QString NombreMes(int numero)
{
    return numero >= 1 && numero <= 12 ? QString::fromLatin1(kMeses[numero - 1]) : QString();
}

int Nromes(const QString &nombre)
{
    for (int i = 0; i < 12; ++i)
        if (nombre.compare(QLatin1StringView(kMeses[i]), Qt::CaseInsensitive) == 0) return i + 1;
    // TextoDia relies on this 0: no date has month 0, so an unknown name ends as an empty text.
    return 0;
}

QStringList NombresMeses()
{
    QStringList r;
    for (int i = 1; i <= 12; ++i) r << NombreMes(i);
    return r;
}

QStringList Anios()
{
    QStringList r;
    for (int a = kPrimerAnio; a <= kUltimoAnio; ++a) r << QString::number(a);
    return r;
}

int IndCaption(const QVector<Celda> &celdas, const QString &caption)
{
    for (int k = 0; k < celdas.size(); ++k)
        if (celdas.at(k).caption.compare(caption, Qt::CaseInsensitive) == 0) return k;
    return 0;
}

QString TextoDia(const QString &caption, const QString &mes, const QString &anio)
{
    const std::optional<int> d = entero(caption), a = entero(anio);
    const int m = Nromes(mes.trimmed());
    // The "." of an empty cell is no number, so it stops here.
    if (!d || !a) return {};
    const QDate f(*a, m, *d);
    return f.isValid() ? f.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

std::optional<QDate> FechaDeBusqueda(const QString &texto)
{
    const QString t = texto.trimmed();
    // A half-typed date such as "05/03/20" has 8 characters and is turned away before parsing.
    if (t.size() != 10) return std::nullopt;
    const QDate f = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!f.isValid()) return std::nullopt;
    return f;
}

} // namespace CalendarioBusqueda
