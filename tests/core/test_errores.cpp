// The error reporter, its log line and the error trap every routine uses.

#include "contexto_prueba.h"
#include "core/errores.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Follows an error from the step that throws it to the operator's answer and the log. EjecutaPasos
// hands the error to a reporter, normally MuestraError, which shows a box and writes a log line
// holding the answer; that answer then decides whether the step is repeated, skipped or the
// routine left. In the tests with a ContextoPrueba the answers come from p.cajas.respuestas and
// the boxes shown collect in p.cajas.llamadas. LineaLogErrores is also tested alone, with a fixed
// time, and the real Qt box is tried at the end.
QString leeLog()
{
    QFile f(RutaLogErrores());
    // A log that cannot be opened reads as an empty text, so a missing file and an empty one look
    // the same here.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(MuestraError, CajaYLineaDelLog)
{
    ContextoPrueba p;
    p.cajas.respuestas = {Respuesta::Reintentar, Respuesta::Abortar};
    // The outer blanks of the description must vanish from both the box and the log.
    const ErrorEjecucion e(13, QStringLiteral("  No coinciden los tipos "), QStringLiteral("DLL_BaseDatos"));
    EXPECT_EQ(MuestraError(e, QStringLiteral("Cfg")), Respuesta::Reintentar);
    // Without a routine name the title loses its " - Cfg" part, and the log keeps an empty place
    // after "Rutina:".
    EXPECT_EQ(MuestraError(ErrorEjecucion(-5, QStringLiteral("Sin rutina"), QStringLiteral("V_TESKA"))), Respuesta::Abortar);

    ASSERT_EQ(p.cajas.llamadas.size(), 2);
    EXPECT_EQ(p.cajas.llamadas[0].mensaje, QStringLiteral("Ha ocurrido el Siguiente Error (13) No coinciden los tipos"));
    EXPECT_EQ(p.cajas.llamadas[0].estilo, 18);
    EXPECT_EQ(p.cajas.llamadas[0].titulo, QStringLiteral("DLL_BaseDatos - Cfg Aviso al operador!!! - 2 "));
    EXPECT_EQ(p.cajas.llamadas[1].titulo, QStringLiteral("V_TESKA Aviso al operador!!! - 2 "));

    const QString fecha = QStringLiteral(R"(\d\d-\d\d-\d{4} \d\d:\d\d:\d\d)");
    // Anchored at both ends, so the log must hold exactly these two lines in the order of the
    // calls. The date is matched by shape only, as the real clock supplies it.
    const QRegularExpression esperado(
        u'^' + fecha + QStringLiteral(R"( Rutina: - Cfg Mensaje Ha ocurrido el Siguiente Error \(13\) No coinciden los tipos Respondio : Reintentar\r\n)")
        + fecha + QStringLiteral(R"( Rutina:  Mensaje Ha ocurrido el Siguiente Error \(-5\) Sin rutina Respondio : Abortar\r\n$)"));
    EXPECT_TRUE(esperado.match(leeLog()).hasMatch()) << leeLog().toStdString();
    EXPECT_TRUE(RutaLogErrores().startsWith(QDir::tempPath())) << "the user's own temporary folder";
}

TEST(MuestraError, LineaDelLogPorRespuesta)
{
    // The 10th of March shows the order of the date in the log: 03-10-2024, month first, with the
    // 5 and the 9 of the time padded to two digits.
    const QDateTime t(QDate(2024, 3, 10), QTime(14, 5, 9));
    // The answer becomes a word at the end of the line, and one without a word, such as 1, leaves
    // that place blank. The dash appears only with a routine name, which is trimmed first.
    const struct { int respuesta; const char *rutina; const char *linea; } casos[] = {
        {4, "Cfg", "03-10-2024 14:05:09 Rutina: - Cfg Mensaje M Respondio : Reintentar\r\n"},
        {5, " FmtMoneda ", "03-10-2024 14:05:09 Rutina: - FmtMoneda Mensaje M Respondio : Ignorar\r\n"},
        {3, "", "03-10-2024 14:05:09 Rutina:  Mensaje M Respondio : Abortar\r\n"},
        {2, "", "03-10-2024 14:05:09 Rutina:  Mensaje M Respondio : Cancelar\r\n"},
        {6, "", "03-10-2024 14:05:09 Rutina:  Mensaje M Respondio : Si\r\n"},
        {7, "", "03-10-2024 14:05:09 Rutina:  Mensaje M Respondio : No\r\n"},
        {1, "", "03-10-2024 14:05:09 Rutina:  Mensaje M Respondio : \r\n"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(LineaLogErrores(t, QString::fromUtf8(c.rutina), QStringLiteral(" M "), c.respuesta).toStdString(), c.linea);
}

TEST(MuestraError, LineaDelLogNoSePuedeFalsificar)
{
    // A value holding a line break would start a line of its own in the log:
    // every kind of line break becomes a blank.
    const QDateTime t(QDate(2024, 3, 10), QTime(14, 5, 9));
    // A complete line in the log's own format, so it would pass for a real entry if it ever began
    // a line.
    const QString falsa = QStringLiteral("01-01-2024 00:00:00 Rutina: - Falsa Mensaje nada Respondio : Ignorar");
    for (const QString &corte : {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r"), QStringLiteral("\v"),
                                 QStringLiteral("\f"), QString(QChar(0x85)), QString(QChar(0x2028)), QString(QChar(0x2029))}) {
        // The break goes into the routine name and into the message, since both end up in the
        // line.
        const QString linea = LineaLogErrores(t, QStringLiteral("Rut") + corte + falsa,
                                              QStringLiteral("usuario") + corte + falsa, Respuesta::Abortar);
        EXPECT_TRUE(linea.endsWith(QStringLiteral("Respondio : Abortar\r\n")));
        // Removes the closing \r\n, the one break that belongs there and that the loop would
        // otherwise report.
        const QString cuerpo = linea.chopped(2);
        for (QChar c : cuerpo)
            EXPECT_FALSE(c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c.unicode() == 0x85 ||
                         c.unicode() == 0x2028 || c.unicode() == 0x2029)
                << "character " << int(c.unicode());
        // One blank between "Rut" and the date shows that the break was replaced, not just
        // deleted, and that \r\n counts as a single break.
        EXPECT_TRUE(cuerpo.startsWith(QStringLiteral("03-10-2024 14:05:09 Rutina: - Rut 01-01-2024"))) << cuerpo.toStdString();
    }
    EXPECT_EQ(TextoEnUnaLinea(QStringLiteral("a\r\nb\nc")), QStringLiteral("a b c"));
}

TEST(MuestraError, ErrorCeroNoMuestraNiEscribe)
{
    ContextoPrueba p;
    // Number 0 means that there is no error: the result is 0, which matches none of the answers,
    // and no queued answer is needed.
    EXPECT_EQ(MuestraError(ErrorEjecucion(0, QStringLiteral("nada")), QStringLiteral("X")), 0);
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());
    // Checks for the file itself, because leeLog would give an empty text for an empty log too.
    EXPECT_FALSE(QFile::exists(RutaLogErrores()));
}

TEST(MuestraError, UnLogQueNoSeAbreNoDetieneNada)
{
    ContextoPrueba p;
    // Opening a folder as a file fails, which brings about the write error. ASSERT is used because
    // the test would prove nothing without that folder.
    ASSERT_TRUE(QDir().mkpath(RutaLogErrores()));   // a folder where the log should be
    p.cajas.respuestas = {Respuesta::Ignorar};
    // The operator's answer must still reach the caller although its line could not be written.
    EXPECT_EQ(MuestraError(ErrorEjecucion(5, QStringLiteral("x"), QStringLiteral("S")), QStringLiteral("R")),
              Respuesta::Ignorar);
    EXPECT_EQ(p.cajas.llamadas.size(), 1);
}

// The answer convention, over a routine of three steps whose second fails
// `fallas` times.
TEST(EjecutaPasos, ConvencionDeRespuestas)
{
    // Take {4, 4, 5} with 9 failures: step 2 fails, is repeated twice on 4, then 5 skips it,
    // giving 3 runs of step 2 and 1 of step 3. completo is true there despite the failure, because
    // it tells whether the routine got past its steps, not whether they all worked.
    const struct {
        QList<int> respuestas;
        AlReintentar alReintentar;
        int fallas;
        bool completo;
        int vecesPaso2, vecesPaso3;
    } casos[] = {
        {{4}, AlReintentar::Repite, 1, true, 2, 1},          // retry runs the step again, then it works
        {{4, 4, 5}, AlReintentar::Repite, 9, true, 3, 1},    // ignore goes on with the next step
        {{3}, AlReintentar::Repite, 9, false, 1, 0},         // abort leaves
        {{2}, AlReintentar::Repite, 9, false, 1, 0},         // any other answer leaves
        {{4}, AlReintentar::Sale, 1, false, 1, 0},           // the settings readers leave on retry
        {{5}, AlReintentar::Sale, 9, true, 1, 1},
        {{}, AlReintentar::Repite, 0, true, 1, 1},
    };
    for (const auto &c : casos) {
        int fallas = c.fallas, paso2 = 0, paso3 = 0, preguntas = 0;
        QList<int> respuestas = c.respuestas;
        const bool completo = EjecutaPasos(
            [&](const ErrorEjecucion &e) {
                ++preguntas;
                EXPECT_EQ(e.Numero, 11);
                // Once the list is used up the answer is 3, abort, so a step that keeps failing
                // cannot loop forever.
                return respuestas.isEmpty() ? 3 : respuestas.takeFirst();
            },
            {
                [] {},
                [&] {
                    ++paso2;
                    // Counts down at each run: with fallas at 1 the first run throws and the
                    // repeat finds 0 and passes.
                    if (fallas-- > 0) throw ErrorEjecucion(11, QStringLiteral("Division por cero"));
                },
                [&] { ++paso3; },
            },
            c.alReintentar);
        EXPECT_EQ(completo, c.completo);
        EXPECT_EQ(paso2, c.vecesPaso2);
        EXPECT_EQ(paso3, c.vecesPaso3);
    }
}

TEST(EjecutaPasos, ReportaConMuestraErrorYSalidaNormal)
{
    ContextoPrueba p;
    p.cajas.respuestas = {Respuesta::Ignorar};
    int despues = 0;
    // The first step throws a standard exception, which is reported as error 5 with its own text,
    // and Ignore moves on. SaleDeRutina then ends the routine at once: the third step does not
    // run, yet the result is true.
    EXPECT_TRUE(EjecutaPasos(QStringLiteral("Rutina"), {
        [] { throw std::out_of_range("indice fuera de rango"); },
        [] { SaleDeRutina(); },
        [&] { ++despues; },
    }));
    EXPECT_EQ(despues, 0);
    // Only the out_of_range error was shown; leaving through SaleDeRutina is not an error and
    // opens no box.
    ASSERT_EQ(p.cajas.llamadas.size(), 1);
    EXPECT_EQ(p.cajas.llamadas[0].mensaje, QStringLiteral("Ha ocurrido el Siguiente Error (5) indice fuera de rango"));
    EXPECT_TRUE(leeLog().contains(QStringLiteral("Rutina: - Rutina Mensaje")));

    int corridos = 0;
    // Both steps run although the first throws; the false result still tells the caller that not
    // everything worked.
    EXPECT_FALSE(EjecutaIgnorandoErrores({[&] { ++corridos; throw ErrorEjecucion(1, {}); }, [&] { ++corridos; }}));
    EXPECT_EQ(corridos, 2);
    EXPECT_EQ(p.cajas.llamadas.size(), 1) << "ignored errors show nothing";
}

} // namespace

TEST(CajaMensajesQt, SinPantallaRespondeElBotonPorDefecto)
{
    // Offscreen there is no window: the box answers with its default button.
    CajaMensajesQt caja;
    EXPECT_EQ(caja.Muestra(QStringLiteral("¿Borrar?"), EstiloCaja::SiNo, QStringLiteral("t")), Respuesta::Si);
    // Adding 256 to the style makes the second button the default, so the same question is now
    // answered No.
    EXPECT_EQ(caja.Muestra(QStringLiteral("¿Borrar?"), EstiloCaja::SiNo + 256, QStringLiteral("t")), Respuesta::No);
    EXPECT_EQ(caja.Muestra(QStringLiteral("x"), EstiloCaja::ErrorEstandar, QStringLiteral("t")), Respuesta::Abortar);
}
