// The page frame: heads, the fixed style sheets, the start page and the
// account levels, against their texts.

#include "core/contexto_prueba.h"
#include "pages/cls_cons_cptes_vtas.h"
#include "pages/escritor_pagina.h"
#include "pages/marco_pagina.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Opened without text mode, so the CR LF pairs reach the checks untouched. A file that cannot be
// opened yields an empty array, which fails every content check made on it.
QByteArray leeMarcoPagina(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds the expected bytes of a written sheet; the last line also gets its CR LF.
QByteArray latin1(const QStringList &lineas)
{
    QByteArray r;
    for (const QString &l : lineas) r += l.toLatin1() + "\r\n";
    return r;
}

// The pages say first that they are Latin-1, in a line a browser reads (the
// suite's own Content-Type line names no charset it can read).
const QString kCabeceraMedio =
    QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-1\">"
                   "<META NAME=\"\"; GENERATOR; \"\"; CONTENT = \"\"V_TESKA\"\" > "
                   "<META HTTP-EQUIV=\"\"Content-Type\"\"; CONTENT = \"\"; Text / html; Charset = iso - 8859 - 1; \"\" > ");

TEST(Cabecera, LasTresFamilias)
{
    // A fixed date keeps the generated comment constant; with day 5 and month 3, the expected
    // 05-03-2024 also pins day before month.
    const QDate dia(2024, 3, 5);
    struct Caso {
        FamiliaCabecera familia;
        QString titulo;
        bool marcos;
        QString esperado;
    };
    // The first family links Style.css and the other two share Style_VedeROZO.css. With marcos set
    // the head ends without opening BODY, as a frameset page needs, and an empty title still
    // leaves the space inside TITLE.
    const Caso casos[] = {
        {FamiliaCabecera::Clientes, QStringLiteral("C.R.M."), false,
         QStringLiteral("<HTML><HEAD>") + kCabeceraMedio +
             QStringLiteral("<!-- Generado por Vareziduzuda RUZA - 05-03-2024--><TITLE> C.R.M.</TITLE>"
                            "<LINK REL =\"stylesheet\" TYPE=\"text/css\" HREF=\"Style.css\" TITLE=\"Style\"></HEAD><BODY>")},
        {FamiliaCabecera::Ventana, QStringLiteral("VedeRozo"), false,
         QStringLiteral("<HTML><HEAD>") + kCabeceraMedio +
             QStringLiteral("<!-- Generado por Davizur id Ezozidoduzi - 05-03-2024--><TITLE> VedeRozo</TITLE>"
                            "<LINK REL =\"stylesheet\" TYPE=\"text/css\" HREF=\"Style_VedeROZO.css\" TITLE=\"Style\">"
                            "</HEAD><BODY>")},
        {FamiliaCabecera::Articulos, QString(), true,
         QStringLiteral("<HTML><HEAD>") + kCabeceraMedio +
             QStringLiteral("<!-- Generado por Davizur id Ezozidoduzi - 05-03-2024--><TITLE> </TITLE>"
                            "<LINK REL =\"stylesheet\" TYPE=\"text/css\" HREF=\"Style_VedeROZO.css\" TITLE=\"Style\">"
                            "</HEAD>")},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CabeceraHTML(c.familia, c.titulo, c.marcos, dia).toStdString(), c.esperado.toStdString());
}

TEST(Cabecera, ElTituloSeEscapa)
{
    // The & has to be escaped before the angle brackets, or &lt; would itself become &amp;lt;. The
    // date is left to its default because only the title is checked.
    const QString h = CabeceraHTML(FamiliaCabecera::Clientes, QStringLiteral("<b>A & B</b>"), false);
    EXPECT_TRUE(h.contains(QStringLiteral("<TITLE> &lt;b&gt;A &amp; B&lt;/b&gt;</TITLE>")));
}

TEST(HojasEstilo, StyleCssComoSeDefine)
{
    QTemporaryDir dir;
    clsConsCptesVtas paginas;
    // A folder without its trailing separator, and a sheet already there.
    QFile viejo(dir.filePath(QStringLiteral("Style.css")));
    // Filler that must vanish: if the writer appended to the old sheet or kept its bytes, the full
    // comparison at the end would fail.
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write(QByteArray(5000, 'x'));
    viejo.close();
    // The path has no trailing separator, so the method must add one for the sheet to land inside
    // the folder read below.
    paginas.writeStyleCSS(dir.path());
    const QByteArray texto = leeMarcoPagina(dir.filePath(QStringLiteral("Style.css")));
    const QList<QByteArray> lineas = texto.split('\n');
    // Splitting on LF leaves an empty piece after the last line end, hence 32 for 31 lines. Each
    // other piece keeps its CR, which is why the expected texts end in \r.
    ASSERT_EQ(lineas.size(), 32);   // 31 lines, each ended by CR LF
    EXPECT_TRUE(texto.endsWith("\r\n"));
    EXPECT_EQ(lineas.at(0), QByteArray("/* Vareziduzuda RUZA style sheet */\r"));
    // The accented letter must be the single Latin-1 byte E1; UTF-8 would write two. The hex
    // escape ends there because g is not a hex digit.
    EXPECT_EQ(lineas.at(2), QByteArray("/* Background de p\xE1gina */\r"));
    EXPECT_EQ(lineas.at(17), QByteArray(".TableRow{ background: #EEEEEE; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}\r"));
    EXPECT_EQ(lineas.at(19), QByteArray(".TableRow3{  font-size: 10; FONT-FAMILY: Verdana; font-color: black;}\r"));
    EXPECT_EQ(lineas.at(28), QByteArray("/* Barra de navegaci\xF3n */\r"));
    EXPECT_EQ(lineas.at(30), QByteArray(".BotonDisabled {background-color:#CCCCFF; color:#000000;}\r"));
    // Ties the file to the list, so the spot checks above also hold for LineasEstiloClientes,
    // which the next test uses as its reference.
    EXPECT_EQ(texto, latin1(LineasEstiloClientes()));
}

TEST(HojasEstilo, LaDeArticulosDifiereEnCuatroLineas)
{
    const QStringList c = LineasEstiloClientes(), a = LineasEstiloArticulos();
    // Stops the test here if the size is wrong, since the at() calls below need indexes up to 29
    // to exist.
    ASSERT_EQ(a.size(), 30);
    EXPECT_EQ(a.at(0), QStringLiteral("/* Davizur id Ezozidoduzi: style sheet */"));
    EXPECT_EQ(a.at(17), QStringLiteral(".TableRow{ background: #34cccc; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"));
    EXPECT_EQ(a.at(18), QStringLiteral(".TableRow2{ background: #EEEEEE; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"));
    for (int i = 1; i < 17; ++i) EXPECT_EQ(a.at(i), c.at(i));
    // The article sheet has no counterpart for the client line at 19, the .TableRow3 rule, so from
    // there on it runs one behind: its 19 matches client 20 and its 29 matches client 30.
    for (int i = 19; i < 30; ++i) EXPECT_EQ(a.at(i), c.at(i + 1));
}

TEST(PaginaInicio, LineasPorEleccionDeImagen)
{
    const QDate dia(2024, 3, 5);
    // The space in the folder name checks that the image address is written as a proper file URL,
    // with %20.
    const QString carpeta = QStringLiteral("/opt/mi programa");
    // These two stand in for the check that the image file exists, so both outcomes are tested
    // without touching the disk.
    const auto hay = [](const QString &) { return true; };
    const auto no = [](const QString &) { return false; };
    const QStringList comunes{
        CabeceraHTML(FamiliaCabecera::Clientes, QStringLiteral("C.R.M."), false, dia),
        QStringLiteral("<p>&nbsp;</p>"),
        QStringLiteral("<p>&nbsp;</p>"),
        QStringLiteral("<p>&nbsp;</p>"),
        QStringLiteral("<p>&nbsp;</p>"),
        QStringLiteral("<table border=\"0\" width=\"100%\" id=\"table1\">"),
        QStringLiteral("<tr><td>"),
        QStringLiteral("<p align=\"center\"><b><font size=\"5\" color=\"#FF0000\">ORVA GESTIÓN</font></b></td>"),
        QStringLiteral("</tr><tr><td>"),
        QStringLiteral("<p align=\"center\">Analisis de Ventas</td>"),
        QStringLiteral("</tr></table>"),
    };
    const QString fin = QStringLiteral("</BODY></HTML>");
    const QString centrada = QStringLiteral("<P align=center><img border=\"0\" src=\"file:///opt/mi%20programa/imagenes/"
                                            "VOZAVOVIRA.jpg\" align=\"center\"></p>");
    const QString derecha =
        QStringLiteral("<P><img border=\"0\" src=\"file:///opt/mi%20programa/imagenes/crm.jpg\" align=\"right\"></p>");
    struct Caso {
        QString cual;
        bool existe;
        QStringList imagen;
    };
    // GV and GC place crm.jpg on the right; an empty choice and "pe" get the centred picture
    // preceded by a spacer paragraph. When the image is absent the spacer goes too, leaving only
    // the common lines and the closing one.
    const Caso casos[] = {
        {QString(), true, {QStringLiteral("<P align=center>&nbsp;</p>"), centrada}},
        {QString(), false, {}},
        {QStringLiteral("GV"), true, {derecha}},
        {QStringLiteral("GC"), true, {derecha}},
        {QStringLiteral("PE"), false, {}},
        {QStringLiteral("pe"), true, {QStringLiteral("<P align=center>&nbsp;</p>"), centrada}},
    };
    for (const Caso &c : casos) {
        // The two lambdas have different types, so both branches are converted to std::function to
        // give the conditional one common type.
        const QStringList l = LineasPaginaInicio(c.cual, carpeta, dia, c.existe ? std::function<bool(const QString &)>(hay)
                                                                                  : std::function<bool(const QString &)>(no));
        // Compares the entire list, so an extra, missing or reordered line fails as well.
        EXPECT_EQ(l, comunes + c.imagen + QStringList{fin}) << c.cual.toStdString();
    }
}

TEST(PaginaInicio, ArchivoEnLatin1ConFinDeLineaWindows)
{
    ContextoPrueba ctx;
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("CRMORVA.htm"));
    clsConsCptesVtas paginas;
    paginas.writeHTMLInicio(ruta, QString());
    paginas.writeHTMLInicio(ruta, QString());   // written twice: one page
    const QByteArray texto = leeMarcoPagina(ruta);
    // Checks for the one-byte Latin-1 form of the accented O, as the charset announced in the page
    // head requires.
    EXPECT_TRUE(texto.contains("ORVA GESTI\xD3N</font>"));
    EXPECT_EQ(texto.count("<HTML>"), 1);
    EXPECT_TRUE(texto.endsWith("</BODY></HTML>\r\n"));
    // A successful write must not show the user any message box.
    EXPECT_TRUE(ctx.cajas.llamadas.isEmpty());
}

TEST(PaginaInicio, ArchivoQueNoSePuedeCrearSeReportaComoGenerar)
{
    ContextoPrueba ctx;
    // The answer is queued before the call because the failed write asks through a message box,
    // and the test has to reply to it.
    ctx.cajas.respuestas = {Respuesta::Abortar};
    clsConsCptesVtas paginas;
    paginas.writeHTMLInicio(QStringLiteral("/no/existe/carpeta/CRMORVA.htm"), QString());
    // Guards the at(0) below, and also shows that the failure is reported once rather than for
    // each line.
    ASSERT_EQ(ctx.cajas.llamadas.size(), 1);
    EXPECT_TRUE(ctx.cajas.llamadas.at(0).titulo.contains(QStringLiteral("Generar")));
}

TEST(NivelesCuenta, TablaPorLargo)
{
    const int digitos[6] = {1, 1, 2, 2, 3, 3};   // ends 1, 2, 4, 6, 9, 12
    // Turns digits per level into running totals, the account length at which each level ends. The
    // functions under test look at where an account's length falls among those ends.
    const PosicionesNiveles n = PosicionesDesdeDigitos(digitos);
    struct Caso {
        const char *cuenta;
        const char *color;
        int proxima, anterior;
    };
    // A length belongs to the first level whose end reaches it. "11201" has 5 digits, past 4 and
    // within 6, so its next length is 9 and its previous one is 4. The last level has nothing
    // deeper and stays at 12; beyond 12 digits both answers are 12 and the fallback colour
    // applies. An empty account takes the first level's colour, with next 1 and previous 0.
    const Caso casos[] = {
        {"", "#f9aba9", 1, 0},          {"1", "#f9aba9", 2, 0},           {"11", "#f0aaa8", 4, 1},
        {"112", "#f0bab7", 6, 2},       {"1120", "#f0bab7", 6, 2},        {"11201", "#f0cac6", 9, 4},
        {"1120100", "#ffcac4", 12, 6},  {"112010001", "#ffcac4", 12, 6},  {"1120100011", "#ffcac3", 12, 9},
        {"1120100011234", "#f0cac0", 12, 12},
    };
    for (const Caso &c : casos) {
        const QString cuenta = QString::fromLatin1(c.cuenta);
        EXPECT_EQ(ColorNivelCuenta(cuenta, n), QLatin1StringView(c.color)) << c.cuenta;
        EXPECT_EQ(ProximaCuentaNivel(cuenta, n), c.proxima) << c.cuenta;
        EXPECT_EQ(AnteriorCuentaNivel(cuenta, n), c.anterior) << c.cuenta;
    }
    const PosicionesNiveles cero;
    // With every end at 0, one digit is already past the last level and gets the fallback colour,
    // while an empty account still fits the first.
    EXPECT_EQ(ColorNivelCuenta(QStringLiteral("7"), cero), QStringLiteral("#f0cac0"));
    EXPECT_EQ(ColorNivelCuenta(QString(), cero), QStringLiteral("#f9aba9"));
}

// The same object is asked before and after the settings are inserted; keeping the levels from the
// first call would make the later answers wrong.
TEST(NivelesCuenta, LaClaseLeeLosAjustesEnCadaLlamada)
{
    ContextoPrueba ctx(Esquema::Configuracion);
    clsConsCptesVtas paginas;
    // No settings rows exist yet, so each level counts 0 digits and even "1" falls past the last
    // one.
    EXPECT_EQ(paginas.ObtenerColorNivel(QStringLiteral("1")), QStringLiteral("#f0cac0"));
    // The values are free text: "1 digito" is read as 1 from its leading number, while "x" yields
    // 0, so that level adds no length.
    ctx.db.ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES "
                                  "('DATOS', 'DIGITOS_CAPITULO', '1'), ('DATOS', 'DIGITOS_SUBCAPITULO', '1 digito'),"
                                  "('DATOS', 'DIGITOS_RUBRO', '2'), ('DATOS', 'DIGITOS_SUBRUBRO', 'x'),"
                                  "('DATOS', 'DIGITOS_CUENTA', '3'), ('DATOS', 'DIGITOS_SUBCUENTA', '3')"));
    // The first level now ends at 1, so the account that had the fallback colour a moment ago
    // belongs to it, and its next length is 2.
    EXPECT_EQ(paginas.ObtenerColorNivel(QStringLiteral("1")), QStringLiteral("#f9aba9"));
    EXPECT_EQ(paginas.ObtenerProximaCuenta(QStringLiteral("1")), 2);
    // Ends 1, 2, 4, 4, 7, 10: the SUBRUBRO setting counts 0.
    EXPECT_EQ(paginas.ObtenerAnteriorCuenta(QStringLiteral("112010001")), 7);
}

} // namespace
