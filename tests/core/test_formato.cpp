// Formatting helpers and amounts in words, on the Argentine locale that the
// test main pins ("," for decimals, "." for thousands).

#include "contexto_prueba.h"
#include "core/configuracion.h"
#include "core/formato.h"
#include "core/importe_letras.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

TEST(FmtMoneda, Casos)
{
    ContextoAplicacion ctx;
    FijaContexto(&ctx);
    // Differs from the currency's 2 decimals on purpose, so the -1 case shows which of the two was
    // used.
    ctx.sesion.gCantidadDecimales = QStringLiteral("3");
    // A positive decimales is the number of decimals, 0 takes the currency's, -1 the session's,
    // and -2 writes none. Exact halves go to the even digit: 2,125 gives 2,12 and 2,375 gives
    // 2,38. miles turns the thousands separator on, and ancho pads on the left.
    const struct { const char *valor; int decimales, miles, ancho; const char *esperado; } casos[] = {
        {"1234,5", 2, 1, 0, "1.234,50"},
        {"1234,5", -2, 1, 0, "1.234"},            // the half goes to the even digit
        {"1235,5", -2, 1, 0, "1.236"},
        {"2,125", 2, 0, 0, "2,12"},
        {"2,375", 2, 0, 0, "2,38"},
        {"2,5", -2, 0, 0, "2"},
        {"3,5", -2, 0, 0, "4"},
        {"no es numero", -3, 1, 0, "no es numero"}, // untouched
        {"1234,5", 2, 1, 30, "                 1.234,50"},   // at most 25 characters
        {"0", 2, 1, 12, "        0,00"},
        {"1234567,891", 0, 1, 0, "1.234.567,89"}, // the currency's decimals
        {"-1234,5", 2, 1, 0, "-1.234,50"},
        {"1234,5", -1, 1, 0, "1.234,500"},        // the session's decimals
        {"1234.5", 2, 0, 0, "1234,50"},
        {"1234,5", 6, 0, 0, "1234,500000"},
        {"999999999,999", 2, 1, 0, "1.000.000.000,00"},
        {"1234567,89", 2, 1, 5, "1.234.567,89"},  // never cut
    };
    for (const auto &c : casos)
        EXPECT_EQ(FmtMoneda(QString::fromUtf8(c.valor), c.decimales, c.miles, c.ancho).toStdString(), c.esperado)
            << c.valor << " " << c.decimales;
    // Asked for 30 and given 25: a caller lining up wider columns has to add the rest of the
    // padding itself.
    EXPECT_EQ(FmtMoneda(QStringLiteral("1"), 2, 1, 30).size(), 25);
    EXPECT_EQ(SeparadorDecimal(), QStringLiteral(","));
    EXPECT_EQ(DecimalesMonedaLocal(), 2);
    // ctx is local to the test, so the global pointer has to be cleared before it goes out of
    // scope.
    FijaContexto(nullptr);
}

// A number written as the workstation writes it and read back, in both
// notations: the reader takes "." and the locale's separator alike.
TEST(NumerosEnTexto, IdaYVueltaEnAmbasNotaciones)
{
    const QLocale antes;
    // The default locale belongs to the whole process. The guard puts it back however the test
    // ends, since other tests here expect the comma.
    const auto restituye = qScopeGuard([&antes] { QLocale::setDefault(antes); });
    // The integers count ten-thousandths: 10502500 is 1050.25, and 1 is 0.0001, the smallest step
    // Currency can hold.
    const struct { int64_t diezmilesimos; const char *coma, *punto; } casos[] = {
        {10502500, "1050,25", "1050.25"}, {30000, "3", "3"}, {-5000, "-0,5", "-0.5"},
        {12345678901234, "1234567890,1234", "1234567890.1234"}, {1, "0,0001", "0.0001"}, {0, "0", "0"},
    };
    for (const QLocale &local : {QLocale(QLocale::Spanish, QLocale::Argentina), QLocale::c()}) {
        QLocale::setDefault(local);
        const bool coma = local.decimalPoint() == u",";
        for (const auto &c : casos) {
            const Currency n = Currency::desdeDiezmilesimos(c.diezmilesimos);
            const QString texto = TextoDeNumero(n);
            EXPECT_EQ(texto.toStdString(), coma ? c.coma : c.punto);
            EXPECT_EQ(DLL_Utilidades::ConvierteMoneda(texto), n) << c.coma;
            // The dotted form has to be read under both locales. Under the Argentine one the "."
            // of "1050.25" is therefore a decimal point and not a thousands separator.
            EXPECT_EQ(DLL_Utilidades::ConvierteMoneda(QString::fromLatin1(c.punto)), n) << c.punto;
        }
        // A rate: no binary noise, no thousands separator.
        EXPECT_EQ(TextoDeNumero(1050.25).toStdString(), coma ? "1050,25" : "1050.25");
        // In binary this sum is slightly above 0.3, and writing all its digits would give
        // 0.30000000000000004.
        EXPECT_EQ(TextoDeNumero(0.1 + 0.2).toStdString(), coma ? "0,3" : "0.3");
    }
}

TEST(TextoABooleano, Casos)
{
    // Recognised words win over the default in any letter case: "N" with a true default is false.
    // Text that is not recognised returns the default, which is why "x" appears with both. " SI"
    // counts as unrecognised because of its space.
    const struct { const char *texto; QVariant porDefecto; bool esperado; } casos[] = {
        {" SI", false, false},   // no trimming
        {"", true, false},       // an empty text is "0"
        {"si", false, true},     {"S", false, true},   {"-1", false, true}, {"Verdadero", QVariant(), true},
        {"x", false, false},     {"N", true, false},   {"falso", true, false}, {"x", true, true}, {"SI", true, true},
    };
    for (const auto &c : casos) {
        QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(TextoABooleano(t, c.porDefecto), c.esperado) << c.texto;
    }
    // The text is taken by reference and an empty one is rewritten as "0", so the caller's
    // variable changes too.
    QString vacio;
    TextoABooleano(vacio, true);
    EXPECT_EQ(vacio, QStringLiteral("0"));
}

TEST(Horas, MinutosYHorasDecimales)
{
    // With esHora 1, valor is an amount of hours, so "1.5" is 90 minutes and "2" is 120. With 0 it
    // is a time: a date in front is ignored, and 25:10 gives 25 * 60 + 10 = 1510, with no wrap at
    // 24 hours. An empty valor falls back to the separate hours and minutes: 2 * 60 + 15 = 135.
    const struct { const char *valor, *horas, *minutos; int esHora; double esperado; } casos[] = {
        {"1:30", "", "", 1, 90}, {"1.5", "", "", 1, 90}, {"2", "", "", 1, 120},
        {"14:30", "", "", 0, 870}, {"10/03/2024 08:15", "", "", 0, 495}, {"25:10", "", "", 0, 1510},
        {"", "2", "15", 0, 135}, {"", "0", "0", 0, 0},
    };
    for (const auto &c : casos)
        EXPECT_DOUBLE_EQ(HorasAMinutos(QString::fromUtf8(c.valor), QString::fromUtf8(c.horas),
                                       QString::fromUtf8(c.minutos), c.esHora), c.esperado) << c.valor;

    // From here on a database is needed, because the separator is a stored setting that GrabaDfg
    // changes below.
    ContextoPrueba p(Esquema::Configuracion);
    long h = -1, m = -1;
    EXPECT_EQ(FormatoHoraDecimal(125, h, m), QStringLiteral("02:05"));   // no setting: ":"
    EXPECT_EQ(h, 2);
    EXPECT_EQ(m, 5);
    // The hours are a total and may take more than two digits: 6000 / 60 = 100.
    EXPECT_EQ(FormatoHoraDecimal(6000, h, m), QStringLiteral("100:00"));
    // A "." as separator changes the meaning and not just the character: the result becomes hours
    // with two decimals.
    GrabaDfg(QStringLiteral("SeparadorHora"), QStringLiteral("."));
    // Reset to a value no result can give, so the check after the loop shows whether decimal mode
    // wrote to them.
    h = m = -1;
    // 59 / 60 is 0.983, written ".98" without a leading zero; 90 / 60 is 1.50.
    const struct { double minutos; const char *esperado; } decimales[] = {{59, ".98"}, {90, "1.50"}, {30, ".50"}, {600, "10.00"}};
    for (const auto &c : decimales) EXPECT_EQ(FormatoHoraDecimal(c.minutos, h, m).toStdString(), c.esperado);
    EXPECT_EQ(h, -1) << "left untouched";
    // The last argument brings back hours and minutes with ":" even though the setting still says
    // ".".
    EXPECT_EQ(FormatoHoraDecimal(90, h, m, 1), QStringLiteral("01:30"));

    // The seconds are not zero, to show that the formats leave them out. Day 5 and month 3 differ,
    // so swapping them would be noticed.
    const QDateTime t(QDate(2024, 3, 5), QTime(9, 7, 41));
    EXPECT_EQ(t.toString(FormatoFechaHora()), QStringLiteral("05/03/24 09:07"));
    EXPECT_EQ(t.toString(FormatoFecha()) + u' ' + t.toString(FormatoHora()), QStringLiteral("05/03/24 09:07"));
}

TEST(DiasDelMes, Casos)
{
    // The year matters for February alone: 29 days in 2024, 28 in 2023. Spaces around the month
    // are accepted.
    const struct { const char *mes, *anio; int dias; } casos[] = {
        {"2", "2024", 29}, {"2", "2023", 28}, {"12", "2024", 31}, {"4", "2024", 30}, {" 1 ", "2025", 31}};
    for (const auto &c : casos) EXPECT_EQ(DiasDelMes(QString::fromUtf8(c.mes), QString::fromUtf8(c.anio)), c.dias);
    EXPECT_THROW(DiasDelMes(QStringLiteral("x"), QStringLiteral("2024")), ErrorEjecucion);
}

TEST(ArmaCondicionWhere, Casos)
{
    // Each value gives one comparison, and the connector goes between them. With omitir 1 one of
    // the two empty values is left out and the other stays. nulos adds an "is null" test at the
    // end, after the same connector. An empty list gives 1=1, which is true for every row and
    // keeps the WHERE valid.
    const struct { QStringList valores; const char *conector, *comilla; bool nulos; int omitir; const char *esperado; } casos[] = {
        {{"A", "B"}, " OR ", "'", false, 0, " idarticulo ='A' OR  idarticulo ='B'"},
        {{"", "", "B"}, " OR ", "'", false, 1, " idarticulo ='' OR  idarticulo ='B'"},
        {{"1", "2"}, ",", "", true, 0, " idarticulo =1, idarticulo =2, idarticulo  is null "},
        {{"O'Hara"}, " OR ", "'", false, 0, " idarticulo ='O''Hara'"},   // the quote cannot close the literal
        {{}, " OR ", "'", false, 0, "1=1"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ArmaCondicionWhere(QStringLiteral(" idarticulo "), QStringLiteral("="), c.valores,
                                     QString::fromUtf8(c.conector), QString::fromUtf8(c.comilla), c.nulos, c.omitir)
                      .toStdString(), c.esperado);
    // With no quote character the value would go into the SQL as it stands, so text that is not a
    // number is refused with an error.
    EXPECT_THROW(ArmaCondicionWhere(QStringLiteral("n"), QStringLiteral("="), {QStringLiteral("1 OR 1=1")},
                                    QStringLiteral(" OR "), QString()), ErrorEjecucion);
}

TEST(ListasDelimitadas, BuscaYDecodifica)
{
    ContextoAplicacion ctx;
    FijaContexto(&ctx);
    // The stored keys end in a delimiter, character 255 or 0, and one also starts with a space.
    // The search must ignore all of that and the letter case.
    ctx.sesion.gTotalesPorClave = {{QStringLiteral("ALFA") + QChar(255), QStringLiteral("1")},
                                   {QStringLiteral(" beta") + QChar(0), QStringLiteral("2")}};
    // The result is a position counted from 0, so 0 is a match and -1 means not found.
    EXPECT_EQ(BuscaEnListaDelimitada(QStringLiteral(" BETA ")), 1);
    EXPECT_EQ(BuscaEnListaDelimitada(QStringLiteral("alfa")), 0);
    EXPECT_EQ(BuscaEnListaDelimitada(QStringLiteral("gama")), -1);
    // Delimiters, spaces and line breaks are mixed at both ends, so removing one kind must uncover
    // the next.
    EXPECT_EQ(DecodificaListaDelimitada(QString(QChar(255)) + QStringLiteral(" uno\n") + QChar(0) + u' '),
              QStringLiteral("uno"));
    FijaContexto(nullptr);
}

TEST(Progreso, TextoYBarra)
{
    // At 0 the number is left out and just the sign remains; other values are rounded, 45.6 to 46.
    EXPECT_EQ(TextoProgreso(0, QStringLiteral("Exportando")), QStringLiteral("Exportando %"));
    EXPECT_EQ(TextoProgreso(45.6, QStringLiteral("Exportando")), QStringLiteral("Exportando 46%"));
    QImage img(200, 20, QImage::Format_RGB32);
    DibujaProgreso(img, 50, Qt::red, QStringLiteral("X"));
    // At 50 the bar covers the left half of the 200 pixels, so x = 2 lies inside it and x = 197
    // outside. A new QImage has undefined content, so the white shows that the background is
    // painted too.
    EXPECT_EQ(img.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(197, 2), QColor(Qt::white));
}

TEST(NumeroEnLetras, Casos)
{
    // One is written "un", the form used before a noun, also at the end: "veintiun", "ciento un".
    // The scale is the Spanish long one, where a thousand millions is "mil millones" and a
    // "billon" is a million millions. Fractions are dropped, so "-0,5" is "cero" without "menos",
    // and the "." in "1.500" separates thousands.
    const struct { const char *numero, *letras; } casos[] = {
        {"0", "cero"}, {"1", "un"}, {"15", "quince"}, {"16", "dieciseis"}, {"21", "veintiun"},
        {"31", "treinta y un"}, {"100", "cien"}, {"101", "ciento un"}, {"110", "ciento diez"},
        {"1000", "un mil"}, {"1001", "un mil un"}, {"2000", "dos mil"}, {"100000", "cien mil"},
        {"1000000", "un millon"},
        {"1234567", "un millon doscientos treinta y cuatro mil quinientos sesenta y siete"},
        {"2500000", "dos millones quinientos mil"}, {"5000000000", "cinco mil millones"},
        {"-5", "menos cinco"}, {"-0,5", "cero"}, {"no", "cero"}, {"1.500", "un mil quinientos"},
        {"999999999999", "novecientos noventa y nueve mil novecientos noventa y nueve millones novecientos "
                         "noventa y nueve mil novecientos noventa y nueve"},
        {"1000000000000", "un billon"}, {"3000000000021", "tres billones veintiun"},
    };
    for (const auto &c : casos) EXPECT_EQ(NumeroEnLetras(QString::fromUtf8(c.numero)).toStdString(), c.letras) << c.numero;
}

TEST(ImporteEnLetras, Casos)
{
    // Cents are left out just when the text spells them as zero: "1500,00" has none, while "1500"
    // gets "con 00/100". A largo above 0 fixes the width of the words: "veintiun" is padded to 10
    // before the cents are added, and a longer text is cut to 8 characters and loses its cents.
    // The currency is trimmed and goes before "con".
    const struct { const char *importe; int largo; std::optional<QString> moneda; const char *letras; } casos[] = {
        {"1500", 0, std::nullopt, "un mil quinientos con 00/100"},
        {"1500,5", 0, std::nullopt, "un mil quinientos con 50/100"},
        {"1500,00", 0, std::nullopt, "un mil quinientos"},
        {"1500,5", 0, QStringLiteral(" Pesos "), "un mil quinientos Pesos con 50/100"},
        {"1500,999", 0, std::nullopt, "un mil quinientos con 99/100"},   // truncated, not rounded
        {"1 500,05", 0, std::nullopt, "un mil quinientos con 05/100"},
        {"1.234,10", 0, QStringLiteral("Dolares"), "un mil doscientos treinta y cuatro Dolares con 10/100"},
        {"21", 10, std::nullopt, "veintiun   con 00/100"},
        {"1500,5", 8, std::nullopt, "un mil q"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ImporteEnLetras(QString::fromUtf8(c.importe), c.largo, c.moneda).toStdString(), c.letras) << c.importe;
}

} // namespace
