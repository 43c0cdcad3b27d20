// The utilities component, as tables of cases.

#include "platform/utilidades.h"

#include <QWidget>
#include <gtest/gtest.h>

// Pairs inputs with expected results for the text, number, list and key helpers of DLL_Utilidades,
// and then inspects the program's temporary folder on disk. The tests share no state and can run
// in any order. Inside the table loops the checks are EXPECT, so one failing case does not hide
// the others.
TEST(Utilidades, FormateaCodigo)
{
    // A code of digits alone is trimmed and aligned to the right, as ' 12 ' becomes '  12'; with a
    // letter in it the code goes to the left. A code longer than the width comes back whole, and
    // an empty one becomes blanks.
    struct { const char *codigo; int ancho; const char *sale; } casos[] = {
        {"1", 4, "   1"}, {"FC", 4, "FC  "}, {"A", 4, "A   "}, {" 12 ", 4, "  12"},
        {"12345", 4, "12345"}, {"", 4, "    "}, {"1A", 4, "1A  "}, {"TKFC", 4, "TKFC"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(DLL_Utilidades::FormateaCodigo(QString::fromUtf8(c.codigo), c.ancho).toStdString(), c.sale) << c.codigo;
}

TEST(Utilidades, Alineaciones)
{
    EXPECT_EQ(DLL_Utilidades::AlineaIzquierda(QStringLiteral("abc"), 5), QStringLiteral("abc  "));
    EXPECT_EQ(DLL_Utilidades::AlineaIzquierda(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    EXPECT_EQ(DLL_Utilidades::AlineaDerecha(QStringLiteral("abc"), 5), QStringLiteral("  abc"));
    // Too long a text keeps its first characters here too: 'abc', not 'def'.
    EXPECT_EQ(DLL_Utilidades::AlineaDerecha(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    EXPECT_EQ(DLL_Utilidades::AlineaIzquierda(QStringLiteral("x"), 0), QString());
}

TEST(Utilidades, ConvierteMoneda)
{
    // When both separators appear, the last one is the decimal mark, whichever it is; a repeated
    // one, as in 1.234.567, separates thousands. Text without a number gives zero, and the
    // currency sign is skipped.
    struct { const char *texto; const char *sale; } casos[] = {
        {"1.234,56", "1234.5600"}, {"1,234.56", "1234.5600"}, {"12,5", "12.5000"}, {"12.5", "12.5000"},
        {"1.234.567", "1234567.0000"}, {"$ 10", "10.0000"}, {"-3,25", "-3.2500"}, {"", "0.0000"},
        {"abc", "0.0000"}, {"1433", "1433.0000"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(DLL_Utilidades::ConvierteMoneda(QString::fromUtf8(c.texto)).aTexto(4).toStdString(), c.sale) << c.texto;
}

TEST(Utilidades, TextoYListas)
{
    EXPECT_EQ(DLL_Utilidades::QuitaCaracteres(QStringLiteral("a|b,c|"), QStringLiteral("|"), QStringLiteral(",")), QStringLiteral("abc"));
    EXPECT_EQ(DLL_Utilidades::ReemplazaTexto(QStringLiteral("Hola HOLA hola"), QStringLiteral("hola"), QStringLiteral("x")),
              QStringLiteral("x x x"));
    struct Campo { const char *texto, *campo, *nuevo, *sale; };
    // The name is matched whole and without regard to case, and text between quotes is left alone.
    // So C_MV_ASIENTOS.CUENTA and CuentaProveedor stay as they are although they contain the name
    // searched for.
    const Campo campos[] = {
        {"({mv_asientos.CUENTA} >= '1' AND {MV_ASIENTOS.cuenta} <= '2')", "mv_asientos.CUENTA", "MA_CUENTAS.CODIGO",
         "({MA_CUENTAS.CODIGO} >= '1' AND {MA_CUENTAS.CODIGO} <= '2')"},
        {"{C_MV_ASIENTOS.CUENTA} = 'mv_asientos.cuenta'", "mv_asientos.CUENTA", "X.Y", "{C_MV_ASIENTOS.CUENTA} = 'mv_asientos.cuenta'"},
        {"cuenta between '1' and '2' or CuentaProveedor = cuenta", "cuenta", "codigo",
         "codigo between '1' and '2' or CuentaProveedor = codigo"},
    };
    for (const Campo &c : campos)
        EXPECT_EQ(DLL_Utilidades::ReemplazaCampo(QString::fromUtf8(c.texto), QString::fromUtf8(c.campo), QString::fromUtf8(c.nuevo)),
                  QString::fromUtf8(c.sale)) << c.texto;
    EXPECT_EQ(DLL_Utilidades::CuentaPalabras(QStringLiteral("  GETDATE  ")), 1);
    EXPECT_EQ(DLL_Utilidades::CuentaPalabras(QStringLiteral("SELECT *\tFROM\nT")), 4);
    // Case and trailing blanks do not count in the comparison.
    EXPECT_TRUE(DLL_Utilidades::EstaEnLista(QStringLiteral("fc  "), {QStringLiteral("NC"), QStringLiteral("FC")}));
    EXPECT_FALSE(DLL_Utilidades::EstaEnLista(QStringLiteral("ND"), {QStringLiteral("NC"), QStringLiteral("FC")}));
    EXPECT_TRUE(DLL_Utilidades::EstaEnLista(3, {1, 2, 3}));
    EXPECT_EQ(DLL_Utilidades::ValorNoNulo(QVariant()).toString(), QString());
    EXPECT_EQ(DLL_Utilidades::CarpetaConBarra(QStringLiteral("/tmp/x//")), QStringLiteral("/tmp/x/"));
    EXPECT_EQ(DLL_Utilidades::CarpetaConBarra(QStringLiteral("/tmp/x")), QStringLiteral("/tmp/x/"));
    QWidget w;
    w.setObjectName(QStringLiteral("txtfields_3"));
    EXPECT_TRUE(DLL_Utilidades::EsArregloControles(&w));
    w.setObjectName(QStringLiteral("txtNombre"));
    EXPECT_FALSE(DLL_Utilidades::EsArregloControles(&w));
}

TEST(Utilidades, QuitaNulosYLimpiaTexto)
{
    const QString relleno(4, QChar(0));
    EXPECT_EQ(DLL_Utilidades::QuitaNulos(QStringLiteral("AB") + relleno), QStringLiteral("AB"));
    EXPECT_EQ(DLL_Utilidades::QuitaNulos(relleno), QString());
    EXPECT_EQ(DLL_Utilidades::QuitaNulos(QVariant()), QString());
    EXPECT_EQ(DLL_Utilidades::LimpiaTexto(QStringLiteral("'FC  '")), QStringLiteral("FC  "));
    EXPECT_EQ(DLL_Utilidades::LimpiaTexto(QStringLiteral("\"NC\"")), QStringLiteral("NC"));
    EXPECT_EQ(DLL_Utilidades::LimpiaTexto(QStringLiteral("RM")), QStringLiteral("RM"));
    // With false as second argument the quotes stay, but the control character 1 still goes.
    EXPECT_EQ(DLL_Utilidades::LimpiaTexto(QStringLiteral("<a href=\"x\">it's</a>\x01"), false),
              QStringLiteral("<a href=\"x\">it's</a>"));
}

// The members the print builders call: a text for between quotes, a record
// field without its padding, a whole number.
TEST(Utilidades, LimpiezaYEnteros)
{
    // The fields are QString because a NUL would end a plain C string. Tab, carriage return and
    // line feed survive, while characters 0, 7 and 127 are dropped.
    const struct { QString texto, limpio; } limpios[] = {
        {QStringLiteral("O'Brien  "), QStringLiteral("OBrien  ")},
        {QStringLiteral("a\tb\r\nc"), QStringLiteral("a\tb\r\nc")},
        {QString("x") + QChar(0) + QChar(7) + QChar(127) + "y", QStringLiteral("xy")},
        {QStringLiteral("'''"), QString()},
    };
    for (const auto &c : limpios) EXPECT_EQ(DLL_Utilidades::LimpiaTexto(c.texto), c.limpio) << c.texto.toStdString();

    // The text ends at the first NUL, so what follows it is lost and not joined on.
    EXPECT_EQ(DLL_Utilidades::QuitaNulos(QString("COM1") + QChar(0) + "basura"), QStringLiteral("COM1"));
    EXPECT_EQ(DLL_Utilidades::QuitaNulos(QStringLiteral(" Cocina   ")), QStringLiteral(" Cocina"));

    // Halves round to the even neighbour: 2,5 gives 2 and 3.5 gives 4. Other fractions go to the
    // nearest, so 1.234,6 gives 1235.
    const struct { const char *texto; qint64 entero; } enteros[] = {
        {"12", 12}, {"2,5", 2}, {"3.5", 4}, {"-2,5", -2}, {"1.234,6", 1235}, {"abc", 0}, {"", 0},
    };
    for (const auto &c : enteros) EXPECT_EQ(DLL_Utilidades::ConvierteEntero(QLatin1StringView(c.texto)), c.entero) << c.texto;
}

TEST(Utilidades, ClavesIdaYVuelta)
{
    for (const char *clave : {"admin", "Tolvane", "ñandú 123", "a;b=c'd", ""}) {
        const QString c = QString::fromUtf8(clave);
        const QString guardada = DLL_Utilidades::CodificaClave(c);
        if (!c.isEmpty()) {
            EXPECT_NE(guardada, c);
        }
        // Every string contains the empty one, so the empty key is left out of this check; it
        // still has to survive the round trip below.
        EXPECT_FALSE(guardada.contains(c) && !c.isEmpty());
        EXPECT_EQ(DLL_Utilidades::DecodificaClave(guardada), c) << clave;
    }
}

#include "platform/sistema.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

TEST(Sistema, CarpetaTemporalPropiaYPrivada)
{
    const QString c = DLL_Sistema::CarpetaTemporal();
    const QFileInfo info(c);
    ASSERT_TRUE(info.isDir());
    // isDir follows links, so a link to a folder would pass the check above; lstat below likewise
    // describes the path itself and not a link's target.
    EXPECT_FALSE(info.isSymLink());
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(c).constData(), &st), 0);
    // The mask 077 keeps the bits of group and others: mode 0700 gives 0, while 0750 would give
    // 050.
    EXPECT_EQ(st.st_mode & 077, 0u) << "nobody else reads the program's work files";
    EXPECT_EQ(st.st_uid, geteuid());
}
