// The accounting-entry class without ledger data: its creation from the
// setting PERIODO, entry-number forms, check digits, month lengths, invoice
// letters, incoming voucher types and typed dates.

#include "core/contexto_prueba.h"
#include "core/errores.h"
#include "vouchers/entry/lbc_asiento.h"

#include <gtest/gtest.h>

// gtest picks this overload by argument-dependent lookup, because QString belongs to the global
// namespace. Moved into the unnamed namespace below it would no longer be found, and a failed
// comparison would not show the quoted text.
void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Each test gets a new context that already holds PERIODO 2025, because the constructor of
// Lbc_Asiento throws when that setting is no whole number.
class Formatos : public ::testing::Test {
protected:
    // The member prueba is built in the initialiser list, so it exists by the time the body calls
    // dato(), which writes into its session.
    Formatos() : prueba(Esquema::Configuracion) { dato(QStringLiteral("PERIODO"), QStringLiteral("2025")); }
    // Writing a key again replaces its value. The tests rely on this to override the PERIODO of
    // the fixture or to change a setting between two calls.
    void dato(const QString &clave, const QString &valor) { prueba.ctx.sesion.gDatosFijados.insert(clave, valor); }
    ContextoPrueba prueba;
};

} // namespace

TEST_F(Formatos, ElPeriodoDeLaConfiguracionDebeSerUnNumeroEntero)
{
    dato(QStringLiteral("PERIODO"), QStringLiteral(" 7 "));
    EXPECT_EQ(Lbc_Asiento().periodoActual(), 7);
    // An empty text, a fraction and words are no whole number. 40000 is one and is refused all the
    // same, so the period has an upper bound below it.
    for (const char *malo : {"", "2025.5", "dos mil", "40000"}) {
        dato(QStringLiteral("PERIODO"), QString::fromLatin1(malo));
        try {
            Lbc_Asiento a;
            // Reached when the constructor accepts the value. The failure is not fatal, so the
            // remaining values are still tried.
            ADD_FAILURE() << "creado con PERIODO " << malo;
        } catch (const ErrorEjecucion &e) {
            EXPECT_TRUE(e.Descripcion.contains(QStringLiteral("PERIODO"))) << e.Descripcion.toStdString();
        }
    }
    // A setting never written reads as one blank: also refused.
    prueba.ctx.sesion.gDatosFijados.clear();
    EXPECT_THROW(Lbc_Asiento(), ErrorEjecucion);
}

TEST_F(Formatos, FormasDelNumeroDeAsiento)
{
    Lbc_Asiento a;
    struct Caso {
        const char *entrada, *fmt, *numero, *compacto;
    };
    // The dash splits month and number: the display form pads them to two and seven digits, the
    // compact form drops the padding, so 03-0000042 gives 3 and 42, then 342. Without a dash the
    // first two digits are taken as the month for display, 12345 becoming 12-0000345, while the
    // compact form keeps the text as it came, leading zero included. A bare 11 leaves nothing
    // after the month and stays 11.
    const Caso casos[] = {
        // entered/display form -> display form, number part, compact form
        {"03-0000042", "03-0000042", "42", "342"},
        {"03-42", "03-0000042", "42", "342"},
        {"5-17", "05-0000017", "17", "517"},
        {"11-7", "11-0000007", "7", "117"},
        {"11-0000007", "11-0000007", "7", "117"},
        {"1-1", "01-0000001", "1", "11"},
        {"11", "11", "11", "11"},
        {"0342", "03-0000042", "342", "0342"},
        {"12345", "12-0000345", "12345", "12345"},
        {"", "", "0", ""},
    };
    for (const Caso &c : casos) {
        const QString e = QString::fromLatin1(c.entrada);
        EXPECT_EQ(a.FMTNroAsiento(e), QString::fromLatin1(c.fmt)) << c.entrada;
        EXPECT_EQ(a.FormatNroAsiento(e), QString::fromLatin1(c.numero)) << c.entrada;
        EXPECT_EQ(a.EliminaCarNroAsiento(e).toString(), QString::fromLatin1(c.compacto)) << c.entrada;
    }
    // The month comes from the date and the number from the first argument, given as an integer or
    // as text: 7 in November gives 11-0000007.
    EXPECT_EQ(a.FormatDisplayNroAsiento(7, QDate(2024, 11, 15)), QStringLiteral("11-0000007"));
    EXPECT_EQ(a.FormatDisplayNroAsiento(QStringLiteral("42"), QDate(2024, 3, 1)), QStringLiteral("03-0000042"));
    EXPECT_THROW(a.FormatDisplayNroAsiento(QStringLiteral("x"), QDate(2024, 3, 1)), ErrorEjecucion);

    // The compact form's type and separator.
    const QVariant n = a.EliminaCarNroAsiento(QStringLiteral("11-0000007"), QVariant(3));
    // The second argument picks the type of the result: with 3 it is an Int, with 8 a QString, and
    // when left out the text form comes back.
    EXPECT_EQ(n.typeId(), QMetaType::Int);
    EXPECT_EQ(n.toInt(), 117);
    EXPECT_EQ(a.EliminaCarNroAsiento(QStringLiteral("11-0000007"), QVariant(2)).toInt(), 117);
    EXPECT_EQ(a.EliminaCarNroAsiento(QStringLiteral("11-0000007"), QVariant(8)).typeId(), QMetaType::QString);
    EXPECT_EQ(a.EliminaCarNroAsiento(QStringLiteral("11/0000007"), std::nullopt, QVariant(QStringLiteral("/"))),
              QVariant(QStringLiteral("117")));
    // Empty input gives an empty string even when a number is asked for, whereas text that cannot
    // be converted throws.
    EXPECT_EQ(a.EliminaCarNroAsiento(QStringLiteral(""), QVariant(3)), QVariant(QString()));
    EXPECT_THROW(a.EliminaCarNroAsiento(QStringLiteral("abc"), QVariant(3)), ErrorEjecucion);
}

TEST_F(Formatos, DigitoVerificador)
{
    Lbc_Asiento a;
    // The expected values fit weights 9, 7, 5, 3, 1 repeated from the left: 4101 gives 36 + 7 + 0
    // + 3 = 46. A character that is no digit adds nothing but uses up its position, so 1.1.01
    // gives 9 + 5 + 9 = 23. A sum above 99 loses its last digit: eight nines make 414, then 41.
    const std::pair<const char *, int> casos[] = {
        {"4101", 46}, {"110101", 28}, {"1", 9}, {"1234", 50}, {"111111", 34}, {"99999999", 41},
        {"1.1.01", 23}, {"0", 0}, {"", 0}, {"A-9", 45},
    };
    for (const auto &[codigo, dv] : casos)
        EXPECT_EQ(a.CalculoDV(QString::fromLatin1(codigo)), dv) << codigo;
    EXPECT_EQ(a.CalculoDV(4101), 46);
    // A long code sums beyond the 16-bit range (45000) before it is cut by tens.
    EXPECT_EQ(a.CalculoDV(QString(1000, u'9')), 45);
    // 3000 nines sum to 135000, and dropping one digit at a time leaves 13500, 1350, 135 and at
    // last 13.
    EXPECT_EQ(a.CalculoDV(QString(3000, u'9')), 13);
    // A null value is an error, unlike the empty text above, which gives 0.
    EXPECT_THROW(a.CalculoDV(QVariant()), ErrorEjecucion);
}

TEST_F(Formatos, DiasDelMes)
{
    Lbc_Asiento a;
    struct Caso {
        const char *mes, *anio;
        int dias;
    };
    // 1900 is divisible by 100 but not by 400, so its February has 28 days, while 2000 has 29.
    // One-digit months and two-digit years are accepted too.
    const Caso casos[] = {{"02", "2024", 29}, {"02", "2023", 28}, {"2", "1900", 28}, {"02", "2000", 29},
                          {"04", "2024", 30}, {"12", "2024", 31}, {"1", "24", 31},
                          // No date at all: 0, never a loop without end.
                          {"13", "2024", 0}, {"00", "2024", 0}, {"", "", 0}, {"feb", "2024", 0}};
    for (const Caso &c : casos)
        EXPECT_EQ(a.UltimoDiaMes(QString::fromLatin1(c.mes), QString::fromLatin1(c.anio)), c.dias)
            << c.mes << "/" << c.anio;
}

TEST_F(Formatos, LetraDeLaFactura)
{
    Lbc_Asiento a;
    struct Caso {
        const char *empresa, *cliente, *letra;
    };
    // With company value 1 the letter depends on the customer: 1, 2 and blank give A, 3 and 5 give
    // B. The rows for 6 and 4 give C, and a blank company gives Z.
    const Caso casos[] = {{"1", "1", "A"}, {"1", "2", "A"}, {"1", "3", "B"}, {"1", "5", "B"}, {"1", "", "A"},
                          {"6", "1", "C"}, {"4", "3", "C"}, {" ", "1", "Z"}};
    for (const Caso &c : casos) {
        // The object was created before the loop, so the new value counts only because
        // DeterminaLetra reads the setting at the time of the call.
        dato(QStringLiteral("CONDIVA"), QString::fromLatin1(c.empresa));
        EXPECT_EQ(a.DeterminaLetra(QString::fromLatin1(c.cliente)), QString::fromLatin1(c.letra))
            << c.empresa << "/" << c.cliente;
    }
    // Not set at all: the blank of a missing setting.
    prueba.ctx.sesion.gDatosFijados.remove(QStringLiteral("CONDIVA"));
    EXPECT_EQ(a.DeterminaLetra(QStringLiteral("1")), QStringLiteral("Z"));
}

TEST_F(Formatos, TiposDeEntradaConocidosSinLeerLaBase)
{
    // The settings table is all the database has: a read would fail.
    Lbc_Asiento a;
    for (const char *tc : {"FCC", "fcc", "NDC", "NCC", "FPC", "NCCP"}) EXPECT_TRUE(a.ComprobanteEntrada(QString::fromLatin1(tc))) << tc;
    for (const char *tc : {"FC", "nd", "NC", "FP", "NCFP", "CBFP", "PGFP"})
        EXPECT_FALSE(a.ComprobanteEntrada(QString::fromLatin1(tc))) << tc;
    EXPECT_TRUE(prueba.cajas.llamadas.isEmpty());
    // Any other type reads its numbering: the failure goes to the operator.
    EXPECT_FALSE(a.ComprobanteEntrada(QStringLiteral("FCC ")));
    // The trailing blank keeps "FCC " from matching the known type FCC, so the table is read and
    // the read fails. The size is asserted first because the next line takes element 0.
    ASSERT_EQ(prueba.cajas.llamadas.size(), 1);
    EXPECT_TRUE(prueba.cajas.llamadas[0].titulo.contains(QStringLiteral("ComprobanteEntrada")));
}

TEST_F(Formatos, FechasIngresadas)
{
    dato(QStringLiteral("FECHAOPERDESDE"), QStringLiteral("01/01/2025"));
    dato(QStringLiteral("FECHAOPERHASTA"), QStringLiteral("31/12/2025"));
    Lbc_Asiento a;
    struct Caso {
        const char *campo;
        bool error;
        const char *mensaje;
    };
    // Both ends of the operative range are accepted, and so is a short form such as 15/6/25. A
    // message still reading "previo" means that the call left it alone.
    const Caso casos[] = {
        {"", true, "Debe ingresar una fecha"},
        {"   ", true, "Debe ingresar una fecha"},
        {"31/02/2024", true, "La fecha ingresada no es correcta!!"},
        {"hoy", true, "La fecha ingresada no es correcta!!"},
        {"01/01/2025", false, "previo"},
        {"31/12/2025", false, "previo"},
        {"15/6/25", false, "previo"},
        {"01/01/2026", true, "La fecha ingresada No es una Fecha Operativa posible!"},
        {"31/12/2024", true, "La fecha ingresada No es una Fecha Operativa posible!"},
    };
    for (const Caso &c : casos) {
        QString mensaje = QStringLiteral("previo");
        bool error = false;
        // The returned date is invalid even for accepted fields, so the outcome has to be read
        // from mensaje and error.
        EXPECT_FALSE(a.FechaValidada(QString::fromLatin1(c.campo), mensaje, error).isValid());
        EXPECT_EQ(error, c.error) << c.campo;
        EXPECT_EQ(mensaje, QString::fromLatin1(c.mensaje)) << c.campo;
    }
    // An error already set skips the operative dates.
    QString mensaje = QStringLiteral("previo");
    bool error = true;
    a.FechaValidada(QStringLiteral("01/01/2030"), mensaje, error);
    EXPECT_EQ(mensaje, QStringLiteral("previo"));
    // An operative date that is no date fails in the caller.
    dato(QStringLiteral("FECHAOPERHASTA"), QStringLiteral("fin de año"));
    // The flag must go back to false, otherwise the operative dates would be skipped, as just
    // shown, and nothing would throw.
    error = false;
    EXPECT_THROW(a.FechaValidada(QStringLiteral("01/06/2025"), mensaje, error), ErrorEjecucion);
}
