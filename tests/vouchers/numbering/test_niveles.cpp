// Fiscal years, invoice letters, level sizes and voucher-number texts:
// tables of cases on a small database of the test's own.

#include "core/configuracion.h"
#include "core/contexto_prueba.h"
#include "platform/fechas.h"
#include "vouchers/numbering/ejercicio.h"
#include "vouchers/numbering/niveles.h"

#include <gtest/gtest.h>

namespace {

// Feeds rows of inputs and expected results to the numbering helpers, with the inputs streamed
// into the message so that a failure names its case. Tests that need stored data use the Ajustes
// fixture, which gives each one its own context with the configuration and company tables; they
// fill these step by step, so a check made before an insert sees the tables without it. The letter
// test also fixes the server's clock for each case and releases it at the end. The printed-number
// test works on plain texts and needs no fixture.
QDateTime fh(const char *iso) { return QDateTime::fromString(QString::fromLatin1(iso), QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

class Ajustes : public ::testing::Test {
protected:
    ContextoPrueba c{Esquema::Configuracion + Esquema::Empresa};
    // Key and value are pasted between quotes, so neither may contain an apostrophe. It inserts a
    // new row and does not replace one, so changing a stored setting later takes an UPDATE.
    void ajusta(const char *clave, const char *valor)
    {
        c.db.ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', '%1', '%2')")
                         .arg(QLatin1StringView(clave), QLatin1StringView(valor)));
    }
};

} // namespace

TEST_F(Ajustes, EjercicioDeUnaFecha)
{
    DLL_BaseDatos &base = c.ctx.gBase();
    EXPECT_EQ(Fecha_Ejercicio(base, fh("2024-05-01 00:00:00")), -1);   // no years at all
    // 2024 goes in before 2023, so the answers cannot rest on the years being stored in order.
    // 2025 starts in December 2024 to create an overlap, and the year without dates must not match
    // anything.
    c.db.ejecuta(QStringLiteral(
        "INSERT INTO MV_EJERCICIOS VALUES (2024, 'E 2024', '2024-01-01 00:00:00', '2024-12-31 00:00:00');"
        "INSERT INTO MV_EJERCICIOS VALUES (2023, 'E 2023', '2023-01-01 00:00:00', '2023-12-31 00:00:00');"
        "INSERT INTO MV_EJERCICIOS VALUES (2025, 'E 2025', '2024-12-01 00:00:00', '2025-11-30 00:00:00');"
        "INSERT INTO MV_EJERCICIOS VALUES (2026, 'sin fechas', NULL, NULL);"));
    struct Caso {
        const char *fecha;
        long periodo;
    };
    const Caso casos[] = {
        {"2022-12-31 23:59:59", -1},   // before the first year
        {"2023-01-01 00:00:00", 2023}, // first day
        {"2023-12-31 00:00:00", 2023}, // last day at midnight
        {"2023-12-31 10:00:00", -1},   // last day with a time: out (2024 starts on the 1st)
        {"2024-12-15 00:00:00", 2024}, // two years overlap: the smaller period
        {"2025-06-30 12:00:00", 2025},
        {"2025-12-01 00:00:00", -1},   // after the last
    };
    for (const Caso &k : casos) EXPECT_EQ(Fecha_Ejercicio(base, fh(k.fecha)), k.periodo) << k.fecha;
}

TEST_F(Ajustes, LetraDelComprobante)
{
    struct Caso {
        const char *emisor, *receptor, *ahora, *letra;
    };
    // An issuer of "1", with blanks or a leading zero ignored, gives A or B; the other issuers
    // listed give C whatever the receiver. Receiver "5" moves from B to A exactly at 2021-07-01
    // 00:00:00, which the two cases one second apart pin down.
    const Caso casos[] = {
        {"", "1", "2024-01-01 00:00:00", "C"},          {"0", "1", "2024-01-01 00:00:00", "C"},
        {"2", "5", "2024-01-01 00:00:00", "C"},         {" 1", "1", "2024-01-01 00:00:00", "A"},
        {"01", "01", "2024-01-01 00:00:00", "A"},       {"1", "5", "2021-06-30 23:59:59", "B"},
        {"1", "5", "2021-07-01 00:00:00", "A"},         {"1", "   5", "2024-01-01 00:00:00", "A"},
        {"1", "7", "2024-01-01 00:00:00", "B"},         {"1", "0", "2024-01-01 00:00:00", "B"},
        {"1", "", "2024-01-01 00:00:00", "B"},          {"1", "4", "2024-01-01 00:00:00", "B"},
    };
    for (const Caso &k : casos) {
        // The letter depends on the server's date, so the clock must be set before the call.
        teska::fijaAhoraServidor(fh(k.ahora));
        EXPECT_EQ(ObtieneLetraComprobante(QString::fromLatin1(k.emisor), QString::fromLatin1(k.receptor)),
                  QString::fromLatin1(k.letra))
            << k.emisor << "|" << k.receptor << "|" << k.ahora;
    }
    // The fixed time is not part of the fixture, so it is cleared by hand for the tests that run
    // afterwards.
    teska::fijaAhoraServidor(QDateTime());
}

TEST_F(Ajustes, TamanosDeLosNivelesDeCuentasYFamilias)
{
    NivelesCodigos n;
    n.CargaDigitosNivelesCuentas();
    n.CargaPosicionesNivelesCuentas();
    n.CargaDigitosNivelesFamilias();
    n.CargaPosicionesNivelesFamilias();
    // With no settings stored the loads give 0 and do not fail.
    EXPECT_EQ(n.gDigitosTotalCuentas + n.gLargoCuenta + n.gDigitosTotalFlias + n.gLargoFlia + n.gPosCapitulo, 0);

    ajusta("Digitos_Capitulo", "2");
    ajusta("Digitos_SubCapitulo", "2");
    // The number at the start counts and the text after it is ignored, so this reads as 2; "dos"
    // below has no number and reads as 0.
    ajusta("DIGITOS_RUBRO", " 2 digitos");
    ajusta("Digitos_SubRubro", "2");
    ajusta("Digitos_Cuenta", "3");
    ajusta("Digitos_SubCuenta", "4");
    ajusta("FLIA_NIVEL1", "2.5");
    ajusta("FLIA_NIVEL2", "1.5");
    ajusta("FLIA_NIVEL3", "dos");
    n.CargaDigitosNivelesCuentas();
    n.CargaPosicionesNivelesCuentas();
    n.CargaDigitosNivelesFamilias();
    n.CargaPosicionesNivelesFamilias();
    const qint16 digitos[] = {n.gDigitosCapitulo, n.gDigitosSubCapitulo, n.gDigitosRubro,
                              n.gDigitosSubRubro, n.gDigitosCuenta, n.gDigitosSubCuenta};
    const qint16 fines[] = {n.gPosCapitulo, n.gPosSubCapitulo, n.gPosRubro, n.gPosSubRubro, n.gPosCuenta, n.gPosSubCuenta};
    // Each end is the running sum of the digits so far: 2, 4, 6, 8, then 8 + 3 = 11 and 11 + 4 =
    // 15.
    const qint16 esperadosDigitos[] = {2, 2, 2, 2, 3, 4}, esperadosFines[] = {2, 4, 6, 8, 11, 15};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(digitos[i], esperadosDigitos[i]) << i;
        EXPECT_EQ(fines[i], esperadosFines[i]) << i;
    }
    EXPECT_EQ(n.gDigitosTotalCuentas, 15);
    EXPECT_EQ(n.gLargoCuenta, 15);
    // Fractions: 2.5 and 1.5 give 2 and 2 digits, ends 2 and 4; letters are 0.
    EXPECT_EQ(n.gDigitosFlia1, 2);
    // Halves go to the even neighbour: 1.5 goes up to 2 while 2.5 goes down to 2. Rounding halves
    // up would make the first level 3.
    EXPECT_EQ(n.gDigitosFlia2, 2);
    EXPECT_EQ(n.gDigitosFlia3, 0);
    EXPECT_EQ(n.gPosFlia1, 2);
    EXPECT_EQ(n.gPosFlia2, 4);
    EXPECT_EQ(n.gLargoFlia, 4);
    EXPECT_EQ(n.gDigitosTotalFlias, 4);

    // Outside 16 bits: an overflow for the caller, the levels before it loaded.
    c.db.ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '40000' WHERE CLAVE = 'Digitos_SubRubro'"));
    // Changed as well so that the 9 checked below proves the load stored this level before it
    // failed at SubRubro, which keeps the 2 of the earlier load.
    c.db.ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '9' WHERE CLAVE = 'Digitos_Capitulo'"));
    try {
        n.CargaDigitosNivelesCuentas();
        ADD_FAILURE() << "sin desbordamiento";
    } catch (const ErrorEjecucion &e) {
        EXPECT_EQ(e.Numero, 6);
    }
    EXPECT_EQ(n.gDigitosCapitulo, 9);
    EXPECT_EQ(n.gDigitosSubRubro, 2);
    c.db.ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '32760' WHERE CLAVE = 'Digitos_SubRubro'"));
    // The SubRubro loaded in the object is still 2, so the overflow shows that the positions are
    // worked out from the stored settings. The sum, 32773, passes the 16-bit limit of 32767,
    // although 32760 alone would fit.
    EXPECT_THROW(n.CargaPosicionesNivelesCuentas(), ErrorEjecucion);   // 13 + 32760
}

TEST(NumeroComprobante, TextoImpreso)
{
    struct Caso {
        const char *sucursal, *numero, *letra, *texto;
    };
    // Branch and number are padded with zeros to 4 and 8 digits but not cut when longer. Text that
    // is no number counts as 0 and 12.6 rounds to 13. Just the first character of the letter is
    // used, its case is kept, and an empty one prints as a blank.
    const Caso casos[] = {
        {"1", "123", "A", "0001-00000123A"},
        {"0002", "00000045", "B", "0002-00000045B"},
        {"", "", "", "0000-00000000 "},
        {"3", "123456789", "X", "0003-123456789X"},
        {"12345", " 7 ", "AB", "12345-00000007A"},
        {"x", "12.6", "c", "0000-00000013c"},
    };
    for (const Caso &k : casos)
        EXPECT_EQ(FormateaNroComprobante(QString::fromLatin1(k.sucursal), QString::fromLatin1(k.numero),
                                         QString::fromLatin1(k.letra)),
                  QString::fromLatin1(k.texto))
            << k.sucursal << "|" << k.numero << "|" << k.letra;
}
