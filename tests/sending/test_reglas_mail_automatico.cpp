// The rules of the automatic voucher e-mail that need no database and no
// window: the attachment format, the voucher groups and their selection,
// the payment order's list, the send folder's names, the subjects and the
// fields of both modes.

#include "platform/formula_seleccion.h"
#include "sending/documentos_mail.h"
#include "sending/mail_automatico.h"

#include <gtest/gtest.h>

namespace {

// gtest prints a std::string readably on a failure and compares it directly with a plain literal.
std::string s(const QString &t) { return t.toStdString(); }

TEST(FormatoAdjunto, ExtensionTipoYConversion)
{
    // The column pdf counts only in rows where convierte is true; in the others its "" is not
    // compared. An empty tipo stands for a setting with no type number, as in the DOC row.
    struct Caso {
        const char *setting, *extension;
        std::optional<int> tipo;
        bool convierte;
        const char *pdf;
    };
    // A blank setting behaves like PDF: the report goes out as RPT, type 7, and is converted
    // afterwards. Blanks around the setting go, but its case is kept: " pdf " gives extensionPdf
    // "pdf", and "htm" stays "htm" while sharing type 22 with "HTML".
    const Caso casos[] = {
        {"", "RPT", 7, true, "PDF"},
        {"  ", "RPT", 7, true, "PDF"},
        {"PDF", "RPT", 7, true, "PDF"},
        {" pdf ", "RPT", 7, true, "pdf"},
        {"HTML", "HTML", 22, false, ""},
        {"htm", "htm", 22, false, ""},
        {"RTF", "RTF", 15, false, ""},
        // The workbook is of the newer format: its name says so.
        {"xls", "xlsx", 25, false, ""},
        {" XLS", "XLSX", 25, false, ""},
        {"RPT", "RPT", 7, false, ""},
        {"DOC", "DOC", std::nullopt, false, ""},
    };
    for (const Caso &c : casos) {
        const FormatoAdjunto f = FormatoAdjuntoDe(QString::fromLatin1(c.setting));
        EXPECT_EQ(s(f.extension), c.extension) << c.setting;
        EXPECT_EQ(f.tipoArchivo, c.tipo) << c.setting;
        EXPECT_EQ(f.convierteAPdf, c.convierte) << c.setting;
        if (c.convierte) { EXPECT_EQ(s(f.extensionPdf), c.pdf) << c.setting; }
    }
}

TEST(GruposEnvio, PorTipoDeComprobante)
{
    // Case and trailing blanks do not matter ("cbct", "PG  "), but the whole code has to match:
    // "CBX" begins like a receipt and still falls in Otro.
    const std::pair<const char *, GrupoDocumentos> casos[] = {
        {"@CJA", GrupoDocumentos::CierreCaja}, {"CB", GrupoDocumentos::Recibo},     {"cbct", GrupoDocumentos::Recibo},
        {"CBFP", GrupoDocumentos::Recibo},     {"PG  ", GrupoDocumentos::OrdenPago}, {"OPG", GrupoDocumentos::OrdenPago},
        {"PGFP", GrupoDocumentos::OrdenPago},  {"GAN", GrupoDocumentos::OrdenPago},  {"IBR", GrupoDocumentos::OrdenPago},
        {"IVA", GrupoDocumentos::OrdenPago},   {"FC", GrupoDocumentos::Otro},        {"CBX", GrupoDocumentos::Otro},
        {"PR", GrupoDocumentos::Otro},
    };
    for (const auto &[tc, grupo] : casos) EXPECT_EQ(GrupoDocumentosDe(QString::fromLatin1(tc)), grupo) << tc;
}

TEST(GruposEnvio, SeleccionDeLasCompras)
{
    // The type is matched without regard to case and the account is trimmed before it is quoted: "
    // 2010003 " becomes '2010003'.
    EXPECT_EQ(s(SeleccionInicialEnvio(QStringLiteral("fcc"), QStringLiteral(" 2010003 "))),
              "{C_MV_CPTE.CUENTA}= '2010003'");
    for (const char *tc : {"NCC", "LNCC", "NDC", "LNDC", "RMC", "FPC", "NCCP"})
        EXPECT_FALSE(SeleccionInicialEnvio(QString::fromLatin1(tc), QStringLiteral("1")).isEmpty()) << tc;
    // These types must give an empty selection, including "FC", which is one letter short of the
    // purchase type "FCC".
    for (const char *tc : {"FC", "OC", "CB", "PG"})
        EXPECT_TRUE(SeleccionInicialEnvio(QString::fromLatin1(tc), QStringLiteral("1")).isEmpty()) << tc;
}

// An account holding quotes is one value of the formula, bound as it is:
// it cannot end the text and add conditions of its own.
TEST(GruposEnvio, LaSeleccionDeLasComprasLigaLaCuenta)
{
    // Each account makes the round trip through the builder and the translator and must come back
    // unchanged. The rows "''" and "a'' b'" cover quotes already doubled, which would come back as
    // single ones if the builder did not escape them again.
    for (const char *cuenta : {"O'Brien", "x' or '1'='1", "''", "a'' b'"}) {
        const QString formula = SeleccionInicialEnvio(QStringLiteral("FCC"), QString::fromLatin1(cuenta));
        const ResultadoFormula r = TraduceFormulaSeleccion(formula);
        // The condition is looked at only when the translation succeeded, so a failure stops here
        // and prints the formula with its error.
        ASSERT_TRUE(r.ok) << s(formula) << " " << s(r.error);
        EXPECT_EQ(r.condicion.parametros, QVariantList{QString::fromLatin1(cuenta)}) << cuenta;
        // One placeholder means one bound value: "x' or '1'='1" has to arrive whole as a
        // parameter, with no part of it in the SQL.
        EXPECT_EQ(r.condicion.sql.count(u'?'), 1) << s(r.condicion.sql);
        EXPECT_FALSE(r.condicion.sql.contains(QStringLiteral(" or "), Qt::CaseInsensitive)) << s(r.condicion.sql);
    }
}

TEST(GruposEnvio, CertificadosDeUnaOrdenDePago)
{
    const QList<CertificadoRetencion> &c = CertificadosRetencion();
    // The indexes 0 to 2 below need the three elements, so a wrong size ends the test here.
    ASSERT_EQ(c.size(), 3);
    // Joining the six texts checks the order and the pairing at once: IBR with RETIBR, GAN with
    // RETIGAN, IVA with RETIVA.
    EXPECT_EQ(s(c[0].tipo + c[0].reporte + c[1].tipo + c[1].reporte + c[2].tipo + c[2].reporte),
              "IBRRETIBRGANRETIGANIVARETIVA");
    // The certificates made, in order, with no empty element between them.
    EXPECT_EQ(s(AdjuntosOrdenPago(QStringLiteral("/e/p_OPG1.PDF"),
                                  {QString(), QStringLiteral(" /e/p_GAN1.PDF "), QStringLiteral("/e/p_IVA1.PDF")})),
              "/e/p_OPG1.PDF;/e/p_GAN1.PDF;/e/p_IVA1.PDF");
    // With no certificate made, the list is the order's own file, without a trailing semicolon.
    EXPECT_EQ(s(AdjuntosOrdenPago(QStringLiteral("/e/p_OPG1.PDF"), {QString(), QString(), QString()})), "/e/p_OPG1.PDF");
}

TEST(CarpetaEnvio, FechaYHoraDelPuesto)
{
    // Day, month, hour, minute and second are single digits, so a missing leading zero would show
    // in the names.
    const QDate d(2026, 3, 7);
    const QTime t(9, 5, 4);
    const QLocale ar(QLocale::Spanish, QLocale::Argentina);
    // The expected text is computed with QLocale instead of written out, because the short format
    // depends on the locale data of the installed Qt. A slash left in the date would split the
    // folder name into several levels.
    EXPECT_EQ(s(TextoFechaEnvio(d, ar)), s(ar.toString(d, QLocale::ShortFormat).replace(u'/', u'-')));
    EXPECT_FALSE(TextoFechaEnvio(d, ar).contains(u'/'));
    const QString hora = TextoHoraEnvio(t, QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_FALSE(hora.contains(u':'));
    // The colons become dots, so 9:05:04 has to contain "05.04".
    EXPECT_TRUE(hora.contains(QStringLiteral("05.04"))) << s(hora);   // with its seconds
    EXPECT_FALSE(hora.contains(QStringLiteral("UTC")) || hora.contains(QStringLiteral("GMT"))) << s(hora);
    // Here both functions run with their default locale, so the test holds on a machine set to
    // another language.
    EXPECT_EQ(s(RutaCarpetaEnvio(QStringLiteral("/tmp/u"), d, t)),
              s(QStringLiteral("/tmp/u/E-MAILS/ENVIOS/") + TextoFechaEnvio(d) + u'/' + TextoHoraEnvio(t)));
    // The account as given, the type trimmed.
    EXPECT_EQ(s(ArchivoHtmlEnvio(QStringLiteral("/c"), QStringLiteral("000100000012A"), QStringLiteral("FC  "))),
              "/c/000100000012A_FC.htm");
    // The folder already ends in a slash, which is not doubled, and the leading blank of " 1001"
    // stays in the name. A 1 stands between the type and the extension.
    EXPECT_EQ(s(ArchivoAdjuntoEnvio(QStringLiteral("/c/"), QStringLiteral(" 1001"), QStringLiteral("FC"),
                                    QStringLiteral("RPT"))),
              "/c/ 1001_FC1.RPT");
}

TEST(CamposMailAutomatico, Asuntos)
{
    EXPECT_EQ(s(AsuntoForzado(QStringLiteral("FC"), QStringLiteral("000100000012X"), QStringLiteral("ACME SA"))),
              "FC 000100000012X ACME SA");
    // An empty type still leaves its separating blank, so the subject begins with one.
    EXPECT_EQ(s(AsuntoForzado(QString(), QStringLiteral("000100000012X"), QStringLiteral("ACME SA"))),
              " 000100000012X ACME SA");
    // The rule's text ends in a blank here, and exactly one blank must stand before the bracket.
    EXPECT_EQ(s(AsuntoRegla(QStringLiteral("Envio de comprobante "), QStringLiteral("FC"),
                            QStringLiteral("000100000012X"), QStringLiteral("ACME SA"))),
              "Envio de comprobante (FC 000100000012X) ACME SA");
}

TEST(CamposMailAutomatico, ModoForzado)
{
    // Counts the calls of mailsCuenta, to check that the account's addresses are read only when
    // they are needed.
    int lecturas = 0;
    FuenteCamposMail f;
    f.TC = QStringLiteral("FC");
    f.id = QStringLiteral("000100000012X");
    f.Cuenta = QStringLiteral("1001");
    f.nombreCuenta = QStringLiteral("ACME SA");
    f.emailDe = QStringLiteral(" info@teska.com.ar ");
    f.mailsCuenta = [&] {
        ++lecturas;
        return QStringLiteral("a@acme.com;b@acme.com");
    };
    struct Caso {
        const char *nombre;
        CamposMail actuales;
        QString fijo, cuenta;
        CamposMail esperado;
        int lecturas;
    };
    // A field already written wins; then comes the fixed list, and the account's addresses are
    // read only if both are empty. A blank account leaves the recipient empty even with a fixed
    // list, as in "sin cuenta". The message gets no default.
    const Caso casos[] = {
        {"vacio", {}, {}, QStringLiteral("1001"),
         {QStringLiteral("info@teska.com.ar"), QStringLiteral("a@acme.com;b@acme.com"),
          QStringLiteral("FC 000100000012X ACME SA"), QString()}, 1},
        {"para ya escrito", {QStringLiteral("yo@t.com"), QStringLiteral("x@y.com"), QStringLiteral("Hola"), QStringLiteral("M")},
         QStringLiteral("fijo@z.com"), QStringLiteral("1001"),
         {QStringLiteral("yo@t.com"), QStringLiteral("x@y.com"), QStringLiteral("Hola"), QStringLiteral("M")}, 0},
        {"lista fija", {}, QStringLiteral("fijo@z.com;otro@z.com"), QStringLiteral("1001"),
         {QStringLiteral("info@teska.com.ar"), QStringLiteral("fijo@z.com;otro@z.com"),
          QStringLiteral("FC 000100000012X ACME SA"), QString()}, 0},
        {"sin cuenta", {}, QStringLiteral("fijo@z.com"), QStringLiteral("  "),
         {QStringLiteral("info@teska.com.ar"), QString(), QStringLiteral("FC 000100000012X ACME SA"), QString()}, 0},
    };
    for (const Caso &c : casos) {
        // The counter and the source f are shared by the rows, so each row sets them again before
        // the call.
        lecturas = 0;
        f.eMailFijo = c.fijo;
        f.Cuenta = c.cuenta;
        const CamposMail r = CamposForzados(c.actuales, f);
        EXPECT_EQ(s(r.de), s(c.esperado.de)) << c.nombre;
        EXPECT_EQ(s(r.para), s(c.esperado.para)) << c.nombre;
        EXPECT_EQ(s(r.asunto), s(c.esperado.asunto)) << c.nombre;
        EXPECT_EQ(s(r.mensaje), s(c.esperado.mensaje)) << c.nombre;
        EXPECT_EQ(lecturas, c.lecturas) << c.nombre;
    }
}

TEST(CamposMailAutomatico, ModoRegla)
{
    ReglaMail regla;
    regla.hay = true;
    regla.de = QStringLiteral("facturacion@teska.com.ar");
    regla.para = QStringLiteral("archivo@teska.com.ar");
    regla.asunto = QStringLiteral("Comprobante ");
    regla.mensaje = QStringLiteral("Adjuntamos su comprobante.");
    // What the callback returns; it is captured by reference, so each row can change it after f
    // has been built.
    QString deLaCuenta;
    int lecturas = 0;
    FuenteCamposMail f;
    f.TC = QStringLiteral("FC");
    f.id = QStringLiteral("000100000012X");
    f.Cuenta = QStringLiteral("1001");
    f.nombreCuenta = QStringLiteral("ACME SA");
    f.mailsCuenta = [&] {
        ++lecturas;
        return deLaCuenta;
    };
    struct Caso {
        const char *nombre, *fijo, *cuenta, *para;
        int lecturas;
    };
    // An empty fixed list and a blank one differ. With "" the account is read, and the rule's
    // address stands in if the account has none. With "  " the account is not read at all and the
    // rule's address is used directly, hence 0 readings.
    const Caso casos[] = {
        {"de la cuenta", "", "a@acme.com", "a@acme.com", 1},
        {"cuenta sin direccion", "", "  ", "archivo@teska.com.ar", 1},
        {"lista fija", "fijo@z.com", "a@acme.com", "fijo@z.com", 0},
        {"lista fija en blanco", "  ", "a@acme.com", "archivo@teska.com.ar", 0},
    };
    for (const Caso &c : casos) {
        lecturas = 0;
        f.eMailFijo = QString::fromLatin1(c.fijo);
        deLaCuenta = QString::fromLatin1(c.cuenta);
        const CamposMail r = CamposRegla(regla, f);
        EXPECT_EQ(s(r.para), c.para) << c.nombre;
        EXPECT_EQ(lecturas, c.lecturas) << c.nombre;
        // Sender, subject and message come from the rule in each row, whichever way the recipient
        // was chosen.
        EXPECT_EQ(s(r.de), "facturacion@teska.com.ar");
        EXPECT_EQ(s(r.asunto), "Comprobante (FC 000100000012X) ACME SA");
        EXPECT_EQ(s(r.mensaje), "Adjuntamos su comprobante.");
    }
}

TEST(CamposMailAutomatico, LinkDelPresupuesto)
{
    // Both arguments are compared without regard to case, and trailing blanks of the type are
    // ignored; "PR" and "SI" are needed together.
    EXPECT_TRUE(LlevaLinkPresupuesto(QStringLiteral("pr"), QStringLiteral("si")));
    EXPECT_TRUE(LlevaLinkPresupuesto(QStringLiteral("PR  "), QStringLiteral("SI")));
    EXPECT_FALSE(LlevaLinkPresupuesto(QStringLiteral("PR"), QStringLiteral("NO")));
    EXPECT_FALSE(LlevaLinkPresupuesto(QStringLiteral("FC"), QStringLiteral("SI")));
}

} // namespace
