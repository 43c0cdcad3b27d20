// The tax authority's fixed-width numbers and codes, in both number
// notations of the workstation.

#include "printing/dispatch/numeros_afip.h"

#include <QLocale>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

// Runs the body under each notation: "," (es_AR) and "." (C).
template <typename F>
void EnAmbasNotaciones(F cuerpo)
{
    const QLocale antes;
    const auto restituye = qScopeGuard([&antes] { QLocale::setDefault(antes); });
    for (const QLocale &local : {QLocale(QLocale::Spanish, QLocale::Argentina), QLocale::c()}) {
        QLocale::setDefault(local);
        cuerpo(local.decimalPoint());
    }
}

TEST(FormatearNumeroFijo, CasosEnAmbasNotaciones)
{
    // "#" stands for the workstation's decimal separator.
    const struct { const char *valor; int enteros, decimales; const char *esperado; } casos[] = {
        {"12", 13, 2, "000000000001200"},               // a whole number: two zeros of decimals
        {"5#5", 13, 2, "000000000000550"},              // five and a half
        {"12#5", 13, 2, "000000000001250"},
        {"1#239", 13, 2, "000000000000123"},            // cut, not rounded
        {"12345678901234#5", 13, 2, "1234567890123450"},   // 14 whole digits written in full
        {"-12#5", 13, 2, "-000000000001250"},           // one character more than a positive one
        {"-0#5", 13, 2, "-000000000000050"},            // the sign of a fraction is kept
        {"", 13, 2, "000000000000000"},
        {"12#5", 13, 0, "0000000000012"},               // no decimals: the decimal part dropped
        {"12#5", 0, 2, "1250"},                         // no padding
        {"1050#25", 13, 6, "0000000001050250000"},      // an exchange rate
        {"1", 13, 6, "0000000000001000000"},
        {"  7#05", 4, 2, "000705"},                     // leading blanks skipped
        {"12abc", 4, 2, "001200"},                      // reading stops at the first non-digit
        {"abc", 4, 2, "000000"},
    };
    EnAmbasNotaciones([&](const QString &separador) {
        for (const auto &c : casos) {
            const QString valor = QString::fromLatin1(c.valor).replace(u'#', separador);
            EXPECT_EQ(FormatearNumeroFijo(valor, c.enteros, c.decimales).toStdString(), c.esperado)
                << valor.toStdString() << " " << c.enteros << "," << c.decimales;
        }
        // A number written with "." reads the same on a "," workstation.
        EXPECT_EQ(FormatearNumeroFijo(QStringLiteral("12.5"), 13, 2), QStringLiteral("000000000001250"));
    });
}

TEST(CodigosAfip, TiposDeComprobante)
{
    const struct { const char *tc, *letra; bool fce; int codigo; } casos[] = {
        {"FC", "A", false, 1},    {"ND", "A", false, 2},   {"NC", "A", false, 3},    {"CB", "A", false, 4},
        {"FC  ", "B", false, 6},  {"nd", "b", false, 7},   {"NC", "B", false, 8},    {"CB", "B", false, 9},
        {"FC", "C", false, 11},   {"ND", "C", false, 12},  {"NC", "C", false, 13},   {"CB", "C", false, 15},
        {"FC", "E", false, 19},   {"NC", "E", false, 21},  {"FC", "M", false, 51},   {"NC", "M", false, 53},
        {"FC", "A", true, 201},   {"ND", "A", true, 202},  {"NC", "A", true, 203},
        {"FC", "B", true, 206},   {"ND", "B", true, 207},  {"NC", "B", true, 208},
        {"FC", "C", true, 211},   {"ND", "C", true, 212},  {"NC", "C", true, 213},
        {"FCE ", "A", false, 201}, {"FCE", "B", false, 206},   // the MiPyME type code itself
        {"TK", "A", false, 81},   {"TKFC", "B", false, 82}, {"TK", "X", false, 83},
        {"FC", "X", false, 0},    {"RM", "R", false, 0},   {"OT", "X", false, 0},    {"FP", "X", true, 0},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CodigoTipoCpteAfip(QLatin1StringView(c.tc), QLatin1StringView(c.letra), c.fce), c.codigo)
            << c.tc << " " << c.letra << " " << c.fce;
}

TEST(CodigosAfip, DocumentosFceYMonedas)
{
    const struct { const char *tipo; int codigo; } documentos[] = {
        {"  80", 80}, {"96", 96}, {"  86", 86}, {"94", 94}, {"  99", 99}, {"5", 5},
        {"CUIT", 80}, {"dni", 96}, {" CUIL ", 86}, {"Pasaporte", 94},
        {"", 99},     {"   ", 99}, {"XYZ", 99}, {"  81", 99},
    };
    for (const auto &d : documentos)
        EXPECT_EQ(CodigoTipoDocAfip(QLatin1StringView(d.tipo)), d.codigo) << d.tipo;

    for (const char *si : {"201", " 201", "206", "213", "0203"}) EXPECT_TRUE(EsCodigoFCE(QLatin1StringView(si))) << si;
    for (const char *no : {"", "1", "6", "204", "210", "214", "FCE"}) EXPECT_FALSE(EsCodigoFCE(QLatin1StringView(no))) << no;

    const struct { const char *descripcion, *codigo; } monedas[] = {
        {"Dolares", "DOL"},          {"DOLAR ESTADOUNIDENSE", "DOL"}, {"Dólar canadiense", "018"},
        {"Euros", "060"},            {"Real", "012"},                 {"Peso Uruguayo", "011"},
        {"Pesos chilenos", "033"},   {"Libra esterlina", "021"},      {"Yenes", "019"},
        {"Guaraníes", "029"},        {"Franco suizo", "009"},         {"Moneda de fantasia", "DOL"},
        {"", "DOL"},
    };
    for (const auto &m : monedas)
        EXPECT_EQ(CodigoMonedaAfip(QString::fromUtf8(m.descripcion)).toStdString(), m.codigo) << m.descripcion;
}

} // namespace
