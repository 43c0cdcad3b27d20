/*
 * Tests the money type, which holds an amount as a whole number of ten-thousandths. Amounts come
 * in as text, whole numbers, doubles or variants and go out as text with a chosen number of
 * decimals. Both conversions round halves to the even digit, and sums are exact because they add
 * whole numbers. Input that cannot be read is reported through a flag when it is text and becomes
 * zero when it is a double.
 */
#include "platform/currency.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

TEST(Currency, TextosYRedondeoBancario)
{
    // 0.00005 lies halfway between 0 and 1 ten-thousandth and goes to the even 0, while 0.00015
    // goes up to 2. The last amount is the largest that fits, 2^63 - 1 ten-thousandths.
    struct { const char *entra; int decimales; const char *sale; } casos[] = {
        {"0.1", 4, "0.1000"},      {"1234.56789", 4, "1234.5679"}, {"0.00005", 4, "0.0000"},
        {"0.00015", 4, "0.0002"},  {"2.5", 0, "2"},                {"3.5", 0, "4"},
        {"-2.5", 0, "-2"},         {"-0.125", 2, "-0.12"},         {"0.135", 2, "0.14"},
        {"922337203685477.5807", 4, "922337203685477.5807"},
    };
    for (const auto &c : casos) {
        // Starts as the opposite of what is expected, so the call has to write it.
        bool ok = false;
        const Currency m = Currency::desdeTexto(QString::fromUtf8(c.entra), &ok);
        ASSERT_TRUE(ok) << c.entra;
        EXPECT_EQ(m.aTexto(c.decimales).toStdString(), c.sale) << c.entra;
    }
    for (const char *malo : {"", "abc", "1.2.3", "1,5", "--1"}) {
        bool ok = true;
        Currency::desdeTexto(QString::fromUtf8(malo), &ok);
        EXPECT_FALSE(ok) << malo;
    }
}

TEST(Currency, ExactSumsAndProducts)
{
    Currency s;
    // Ten doubles of 0.1 add up to slightly less than 1. Here each is 1000 ten-thousandths and the
    // sum is exactly 10000.
    for (int i = 0; i < 10; ++i) s += Currency::desdeDouble(0.1);
    EXPECT_EQ(s, Currency::desdeEntero(1));
    const Currency precio = Currency::desdeTexto(QStringLiteral("19.99"));
    const Currency iva = Currency::desdeTexto(QStringLiteral("0.21"));
    EXPECT_EQ((precio * iva).aTexto(4), QStringLiteral("4.1979"));
    EXPECT_EQ((Currency::desdeEntero(10) / Currency::desdeEntero(3)).aTexto(4), QStringLiteral("3.3333"));
    // Dividing by zero gives zero and does not fail, so a caller that must notice has to check the
    // divisor.
    EXPECT_EQ((Currency::desdeEntero(1) / Currency()).aTexto(0), QStringLiteral("0"));
    EXPECT_EQ(Currency::desdeVariant(QVariant()).diezmilesimos(), 0);
    EXPECT_EQ(Currency::desdeVariant(QStringLiteral("12.5")).aTexto(2), QStringLiteral("12.50"));
    EXPECT_EQ(Currency::desdeVariant(121.0 * 3).aTexto(2), QStringLiteral("363.00"));
}

// Doubles are read through their exact decimal text, whatever decimal point
// the C library writes under the workstation's numeric locale.
TEST(Currency, DesdeDouble)
{
    // Values out of range and NaN give zero. So does -0.00004, which is written without a minus
    // sign.
    const struct { double entra; const char *sale; } casos[] = {
        {0.1, "0.1000"},        {0.00005, "0.0000"},   {0.00015, "0.0002"},
        {-1234.56785, "-1234.5678"}, {363.0, "363.0000"}, {-0.00004, "0.0000"},
        {1e19, "0.0000"},       {std::nan(""), "0.0000"},
    };
    const auto prueba = [&](const char *nombre) {
        for (const auto &c : casos)
            EXPECT_EQ(Currency::desdeDouble(c.entra).aTexto(4).toStdString(), c.sale) << c.entra << " " << nombre;
    };
    prueba("C");
    // Copied into a string because the next call to setlocale may overwrite the text it points to.
    const std::string antes = std::setlocale(LC_NUMERIC, nullptr);
    for (const char *local : {"es_AR.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, local)) {
            prueba(local);
            break;
        }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, antes.c_str());
}

// The quick reading of ordinary doubles agrees with the exact decimal text
// across amounts with up to six decimals, near and far from the halves.
TEST(Currency, DesdeDoubleComoSuTexto)
{
    for (int64_t i = -200000; i <= 200000; i += 7) {
        for (double escala : {1.0, 0.01, 0.0001, 0.000001, 37.5}) {
            // The added 0, 1 or 2 halves of a ten-thousandth, negative when i is, put many of the
            // values right on or next to a rounding limit, where the two ways could differ.
            const double d = double(i) * escala + (i % 3) * 0.00005;
            const Currency esperado = Currency::desdeTexto(QString::number(d, 'f', 10));
            ASSERT_EQ(Currency::desdeDouble(d), esperado) << d;
        }
    }
}
