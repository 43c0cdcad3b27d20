#include "platform/currency.h"

#include <gtest/gtest.h>

TEST(Currency, TextosYRedondeoBancario)
{
    struct { const char *entra; int decimales; const char *sale; } casos[] = {
        {"0.1", 4, "0.1000"},      {"1234.56789", 4, "1234.5679"}, {"0.00005", 4, "0.0000"},
        {"0.00015", 4, "0.0002"},  {"2.5", 0, "2"},                {"3.5", 0, "4"},
        {"-2.5", 0, "-2"},         {"-0.125", 2, "-0.12"},         {"0.135", 2, "0.14"},
        {"922337203685477.5807", 4, "922337203685477.5807"},
    };
    for (const auto &c : casos) {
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
    for (int i = 0; i < 10; ++i) s += Currency::desdeDouble(0.1);
    EXPECT_EQ(s, Currency::desdeEntero(1));
    const Currency precio = Currency::desdeTexto(QStringLiteral("19.99"));
    const Currency iva = Currency::desdeTexto(QStringLiteral("0.21"));
    EXPECT_EQ((precio * iva).aTexto(4), QStringLiteral("4.1979"));
    EXPECT_EQ((Currency::desdeEntero(10) / Currency::desdeEntero(3)).aTexto(4), QStringLiteral("3.3333"));
    EXPECT_EQ((Currency::desdeEntero(1) / Currency()).aTexto(0), QStringLiteral("0"));
    EXPECT_EQ(Currency::desdeVariant(QVariant()).diezmilesimos(), 0);
    EXPECT_EQ(Currency::desdeVariant(QStringLiteral("12.5")).aTexto(2), QStringLiteral("12.50"));
    EXPECT_EQ(Currency::desdeVariant(121.0 * 3).aTexto(2), QStringLiteral("363.00"));
}
