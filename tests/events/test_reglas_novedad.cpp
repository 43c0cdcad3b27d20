// The rules of a customer event that need no window and no database: the
// stopwatch with a clock the test moves, priorities, the memo's texts, the
// dates typed, the maintenance figures and the next visit.

#include "events/cronometro.h"
#include "events/reglas_novedad.h"
#include "events/validacion_novedad.h"
#include "platform/error_ejecucion.h"

#include <gtest/gtest.h>

namespace {

// Checks a stopwatch driven by explicit ticks, and free functions that read or build the texts of
// an entry. The stopwatch gets the time of day from a function passed to it; here that function
// reads hora through the captured this, so a test moves the hour between calls, and the Reloj has
// to stay alive and in place as long as the stopwatch uses it. Start and end come from that hour,
// the elapsed time from ticks alone. The remaining tests are tables and direct calls that share no
// state.
struct Reloj {
    QTime hora{10, 0, 0};
    Cronometro::Reloj funcion()
    {
        return [this] { return hora; };
    }
};

// Filled by position in the calls below, so the order play, stop, pausa, guardar must not change.
struct Botones {
    bool play, stop, pausa, guardar;
};

void botones(const Cronometro &c, Botones b)
{
    EXPECT_EQ(c.PlayHabilitado(), b.play);
    EXPECT_EQ(c.StopHabilitado(), b.stop);
    EXPECT_EQ(c.PausaHabilitado(), b.pausa);
    EXPECT_EQ(c.GuardarHabilitado(), b.guardar);
}

} // namespace

TEST(Cronometro, CuentaPausaParpadeaYSigueDesdeLoMostrado)
{
    Reloj reloj;
    Cronometro c(reloj.funcion());
    EXPECT_EQ(c.Inicio, u"00:00:00");
    EXPECT_EQ(c.Fin, u"00:00:00");
    EXPECT_EQ(c.Transcurrido, u"00:00:00");
    c.Tick();   // at rest nothing counts
    EXPECT_EQ(c.Transcurrido, u"00:00:00");

    c.Play();
    EXPECT_EQ(c.Inicio, u"10:00:00");
    EXPECT_EQ(c.Fin, u"...");
    botones(c, {false, true, true, false});
    // The count is of ticks, not of the clock.
    reloj.hora = QTime(11, 30, 0);
    // The hour has just jumped by ninety minutes, yet three ticks still give three seconds.
    for (int i = 0; i < 3; ++i) c.Tick();
    EXPECT_EQ(c.Transcurrido, u"00:00:03");

    c.Pausa();
    // While paused, ticks only alternate the display, blank first. The odd number of entries
    // leaves it blank when the pause ends, which is the harder state to resume from.
    const QStringList esperado{QStringLiteral(""), QStringLiteral("00:00:03"), QStringLiteral("")};
    for (const QString &e : esperado) {
        c.Tick();
        EXPECT_EQ(c.Transcurrido, e);
    }
    c.Pausa();   // resumes from the value shown when paused
    // Adding a second to the blank text would give 00:00:01, so reaching 00:00:04 shows that the
    // paused value was put back first.
    c.Tick();
    EXPECT_EQ(c.Transcurrido, u"00:00:04");
    c.Tick();
    EXPECT_EQ(c.Transcurrido, u"00:00:05");

    reloj.hora = QTime(11, 31, 7);
    c.Stop();
    EXPECT_EQ(c.Fin, u"11:31:07");
    // The clock puts 1:31:07 between start and end, but the elapsed time stays at the five ticks
    // counted.
    EXPECT_EQ(c.Transcurrido, u"00:00:05");
    botones(c, {true, false, false, true});
    c.Tick();
    EXPECT_EQ(c.Transcurrido, u"00:00:05");

    // Play after Stop: a new count, a new start, no end yet.
    reloj.hora = QTime(12, 0, 1);
    c.Play();
    EXPECT_EQ(c.Inicio, u"12:00:01");
    EXPECT_EQ(c.Fin, u"...");
    EXPECT_EQ(c.Transcurrido, u"00:00:00");
}

TEST(Cronometro, StopEnLaFaseEnBlancoYReinicio)
{
    Reloj reloj;
    Cronometro c(reloj.funcion());
    c.Play();
    c.Tick();
    c.Tick();
    c.Pausa();
    c.Tick();
    // Fatal on purpose: unless the display is blank here, the check after Stop proves nothing.
    ASSERT_TRUE(c.Transcurrido.isEmpty());
    c.Stop();   // the time shown last comes back: a save never stores a blank
    EXPECT_EQ(c.Transcurrido, u"00:00:02");
    EXPECT_FALSE(c.EnPausa);

    // Started again so that the reset meets a running count and not a stopped one.
    c.Play();
    c.Reinicia();   // the reset of a new entry stops the count and frees the buttons
    EXPECT_FALSE(c.EnMarcha);
    EXPECT_EQ(c.Inicio, u"00:00:00");
    EXPECT_EQ(c.Fin, u"00:00:00");
    EXPECT_EQ(c.Transcurrido, u"00:00:00");
    botones(c, {true, false, false, true});
}

TEST(Cronometro, MasUnSegundo)
{
    // Text before and after one second. Hours are a plain count that passes 24 and grows to three
    // digits, and a text that holds no time counts as zero, so its result is one second.
    const QList<QPair<QString, QString>> casos{
        {QStringLiteral("00:00:00"), QStringLiteral("00:00:01")}, {QStringLiteral("00:00:59"), QStringLiteral("00:01:00")}, {QStringLiteral("00:59:59"), QStringLiteral("01:00:00")},
        {QStringLiteral("23:59:59"), QStringLiteral("24:00:00")}, {QStringLiteral("99:59:59"), QStringLiteral("100:00:00")}, {QStringLiteral(""), QStringLiteral("00:00:01")},
        {QStringLiteral("..."), QStringLiteral("00:00:01")},
    };
    for (const auto &[antes, despues] : casos) EXPECT_EQ(Cronometro::MasUnSegundo(antes), despues) << antes.toStdString();
}

TEST(ReglasNovedad, PrioridadesYMemo)
{
    // Option, stored number, name. Option 0, like 4, ends as Finalizada.
    const QList<std::tuple<int, int, QString>> opciones{
        {1, 1, QStringLiteral("Alta")}, {2, 2, QStringLiteral("Intermedia")}, {3, 3, QStringLiteral("Baja")}, {4, 4, QStringLiteral("Finalizada")}, {0, 4, QStringLiteral("Finalizada")}};
    for (const auto &[opcion, numero, nombre] : opciones) {
        EXPECT_EQ(PrioridadDeOpcion(opcion).numero, numero);
        EXPECT_EQ(PrioridadDeOpcion(opcion).nombre, nombre);
    }
    // A final status stores 4 whatever the option; the memo keeps the option's name.
    EXPECT_EQ(PrioridadGrabada(PrioridadDeOpcion(1), QStringLiteral("F")), 4);
    // The status is matched without regard to case or trailing blanks; an empty one, next line,
    // keeps the option's own number.
    EXPECT_EQ(PrioridadGrabada(PrioridadDeOpcion(1), QStringLiteral("f ")), 4);
    EXPECT_EQ(PrioridadGrabada(PrioridadDeOpcion(1), QStringLiteral("")), 1);
    EXPECT_EQ(AsuntoMemo(QStringLiteral("Alta")), u"Nueva Novedad (Prioridad: Alta)");

    const QString d255(255, u'x');
    EXPECT_EQ(TextoMemo(d255), d255);
    // One character over the limit. The cut keeps 240 characters and adds four, which gives 244;
    // the b's begin exactly at the cut, so a single one left over would show.
    const QString d256 = QString(240, u'a') + QString(16, u'b');
    EXPECT_EQ(TextoMemo(d256).size(), 244);
    EXPECT_EQ(TextoMemo(d256), QString(240, u'a') + QStringLiteral(" ..."));
}

TEST(ReglasNovedad, FechasHorasYCifras)
{
    EXPECT_EQ(FechaDeTexto(QStringLiteral("29/02/2024")), QDate(2024, 2, 29));
    EXPECT_EQ(FechaDeTexto(QStringLiteral("01/03/24")), QDate(2024, 3, 1));
    // In turn: a day that does not exist, no text, an unfilled mask, year first, and no year. Each
    // gives an empty result instead of a guessed date.
    for (const char *mala : {"31/02/2024", "", "  /  /    ", "2024-03-01", "01/03"})
        EXPECT_FALSE(FechaDeTexto(QString::fromLatin1(mala))) << mala;
    // An empty hour means midnight, while a wrong one gives no value; MomentoNovedad below keeps
    // the same distinction and yields nothing when its hour is unreadable.
    EXPECT_EQ(HoraDeTexto(QStringLiteral("")), QTime(0, 0));
    EXPECT_EQ(HoraDeTexto(QStringLiteral("9:05")), QTime(9, 5));
    EXPECT_EQ(HoraDeTexto(QStringLiteral("14:05:09")), QTime(14, 5, 9));
    EXPECT_FALSE(HoraDeTexto(QStringLiteral("25:00")));
    EXPECT_FALSE(HoraDeTexto(QStringLiteral("abc")));
    EXPECT_EQ(MomentoNovedad(QStringLiteral("01/03/2024"), QStringLiteral("")), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_FALSE(MomentoNovedad(QStringLiteral("01/03/2024"), QStringLiteral("xx")));

    EXPECT_TRUE(HorasDeTexto(QStringLiteral("")).valido);
    // Empty text is valid but carries no number, so valido alone does not promise a figure.
    EXPECT_FALSE(HorasDeTexto(QStringLiteral("")).numero);
    // The decimal comma is read as a point.
    EXPECT_EQ(HorasDeTexto(QStringLiteral("1255,5")).numero, Currency::desdeTexto(QStringLiteral("1255.5")));
    EXPECT_EQ(HorasDeTexto(QStringLiteral(" 250 ")).numero, Currency::desdeEntero(250));
    EXPECT_FALSE(HorasDeTexto(QStringLiteral("mucho")).valido);
}

TEST(ReglasNovedad, ProximaVisita)
{
    // 250 / (40 / 7) = 43.75 days, taken to 44.
    EXPECT_EQ(ProximaVisita(QStringLiteral("01/03/2024"), QStringLiteral("250"), QStringLiteral("40")), QStringLiteral("14/04/2024"));
    // A half goes to the even number: 7 / (7 / 7) ... 2.5 days -> 2, 3.5 -> 4.
    EXPECT_EQ(DiasHastaVisita(QStringLiteral("17,5"), QStringLiteral("49")), 2);
    // 49 weekly hours are 7 a day, so 24.5 / 7 = 3.5. Truncation would give 3 here, and rounding
    // halves up would give 3 for the 2.5 above; only half-to-even passes both.
    EXPECT_EQ(DiasHastaVisita(QStringLiteral("24,5"), QStringLiteral("49")), 4);
    // Zero hours are zero days, so the visit falls on the same date.
    EXPECT_EQ(ProximaVisita(QStringLiteral("31/12/2024"), QStringLiteral("0"), QStringLiteral("40")), QStringLiteral("31/12/2024"));
    // No last visit: nothing computed, not even the division.
    EXPECT_FALSE(ProximaVisita(QStringLiteral(""), QStringLiteral("250"), QStringLiteral("0")));
    try {
        ProximaVisita(QStringLiteral("01/03/2024"), QStringLiteral("250"), QStringLiteral("0"));
        // Reached only if nothing was thrown; it records the failure that the missing exception
        // would otherwise hide.
        ADD_FAILURE() << "weekly hours 0 must fail";
    } catch (const ErrorEjecucion &e) {
        EXPECT_EQ(e.Numero, 11);
    }
}

TEST(ReglasNovedad, FilasDelGrillaDeEstados)
{
    // The code is right-aligned in four columns and followed by a dash between blanks.
    EXPECT_EQ(TextoFilaEstado({QStringLiteral("1"), QStringLiteral("Pendiente"), Qt::white, {}}), u"   1 - Pendiente");
    // Splitting undoes that layout at the first separator only, so a description with its own dash
    // stays whole. A row without a separator is all code, with an empty description.
    const QList<std::tuple<QString, QString, QString>> filas{
        {QStringLiteral("   1 - Pendiente"), QStringLiteral("1"), QStringLiteral("Pendiente")},
        {QStringLiteral("   6 - Derivado - Servicio Tecnico"), QStringLiteral("6"), QStringLiteral("Derivado - Servicio Tecnico")},
        {QStringLiteral("SINGUION"), QStringLiteral("SINGUION"), QStringLiteral("")},
    };
    for (const auto &[fila, codigo, descripcion] : filas) {
        EXPECT_EQ(PartesFilaEstado(fila).first, codigo);
        EXPECT_EQ(PartesFilaEstado(fila).second, descripcion);
    }
}
