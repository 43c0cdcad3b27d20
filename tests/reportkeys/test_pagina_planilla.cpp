// Page files and the page style sheet of the report-key pages.

#include "core/contexto_prueba.h"
#include "platform/sistema.h"
#include "reportkeys/pagina_planilla.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The two tables that the style sheet and the classification lookup read, created empty. Color and
// clasificacion accept NULL, and the tests below use that for a classification without colour and
// an account without classification.
const QString kClasificaciones = QStringLiteral(
    "CREATE TABLE TA_CLASIFICACIONES (codigo VARCHAR(4) COLLATE SERVIDOR PRIMARY KEY,"
    " DESCRIPCION VARCHAR(50) COLLATE SERVIDOR, Color INTEGER);"
    "CREATE TABLE MA_CUENTASADIC (CODIGO VARCHAR(15) COLLATE SERVIDOR PRIMARY KEY,"
    " clasificacion VARCHAR(4) COLLATE SERVIDOR);");

// Reads a file as lines and is strict about their ends, so that a comparison of lists also checks
// the CR LF pairs. A file that cannot be opened gives an empty list.
QStringList lineasArchivo(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray texto = f.readAll();
    // A missing final line end is returned as a marker line, which makes the comparison fail with
    // a readable reason.
    if (!texto.endsWith("\r\n")) return {QStringLiteral("<sin CR LF final>")};
    QStringList r = QString::fromLatin1(texto).split(QStringLiteral("\r\n"));
    // Splitting a text that ends in the separator leaves an empty last piece: "a", CR LF, "b", CR
    // LF gives "a", "b" and "". That piece is not a line.
    r.removeLast();
    return r;
}

// The sheet's 22 head lines and 11 tail lines.
const QStringList kCabeza{
    QStringLiteral("/* Davizur id Ezozidoduzi: style sheet */"),
    QStringLiteral("/* Define colores, fuentes y atributos de estilo  */"),
    QStringLiteral("/* Background de pagina */"),
    QStringLiteral("body { background-color: #FFFFFF }"),
    QStringLiteral("/* Colores de los enlaces */"),
    QStringLiteral("A:active { COLOR: red; text-decoration: none}"),
    QStringLiteral("A:link { COLOR: black; text-decoration: none }"),
    QStringLiteral("A:visited { COLOR: black; text-decoration: none }"),
    QStringLiteral("A {COLOR: black; text-decoration: none }"),
    QStringLiteral("/* Colores generales */"),
    QStringLiteral(".Header { background: #EEEEEE; font-size: 17; FONT-WEIGHT: bolder; color: black;}"),
    QStringLiteral(".SubroutineHeader { COLOR: #3333cc; FONT-SIZE: 15; FONT-WEIGHT: bolder; Text-Decoration: Underline;}"),
    QStringLiteral("/* Colores de tabla */"),
    QStringLiteral(".TableCaptionPrincipal { background: #000000; font-size: 12; FONT-FAMILY: Verdana; color: #FFFFFF;}"),
    QStringLiteral(".TableTitulo{ background: #000066; font-size: 11; FONT-FAMILY: Verdana; Text-Decoration: Bold; color: #FFFFFF; }"),
    QStringLiteral(".TableCaption { background: #000066; font-size: 10; FONT-FAMILY: Verdana; color: #FFFFFF;}"),
    QStringLiteral(".TableSubcaption { background: #EEEEEE; font-size: 12; FONT-WEIGHT: bolder; color: #AA00AA;}"),
    QStringLiteral(".TableDetalles{ Border=0 CellPadding=3 CellSpacing=1;}"),
    QStringLiteral(".TableRow{ background: #E6E6E6; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"),
    QStringLiteral(".TableRow2{ background: #f0dab9; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"),
    QStringLiteral(".TableRowPar{ background: #E6E6E6; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"),
    QStringLiteral(".TableRowImpar{ background: white; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"),
};
// Kept apart from the head because the classification lines are written between the two. The order
// is compared as well, so a new fixed rule has to be added to the list on its side of that gap.
const QStringList kCola{
    QStringLiteral(".TableRowAbierto{  font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"),
    QStringLiteral(".TableRowColor { background: #FFFFFF; }"),
    QStringLiteral(".RowHeader { background: #EEEEFF;}"),
    QStringLiteral(".TableCABDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Bold;}"),
    QStringLiteral(".TableRowDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Italic;}"),
    QStringLiteral(".TableCabeceraCaption{ font-size: 11; FONT-FAMILY: arial; font-color: black; Text-Decoration: Bold;}"),
    QStringLiteral(".TableCabeceraValor{ font-size: 10; FONT-FAMILY: arial; font-color: black; Text-Decoration: Bold;}"),
    QStringLiteral(".TableCABpIE{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Bold;}"),
    QStringLiteral("/* Barra de navegacion */"),
    QStringLiteral(".BotonEnabled {background-color:#EEEEFF; color:#0000FF;}"),
    QStringLiteral(".BotonDisabled {background-color:#CCCCFF; color:#000000;}"),
};

// With the table present but empty nothing goes between head and tail, which leaves 22 + 11 = 33
// lines.
TEST(EstiloPlanilla, SinClasificacionesSon33Lineas)
{
    ContextoPrueba ctx(kClasificaciones);
    QTemporaryDir dir;
    EstadoPlanilla e;
    // The folder is given without a final slash here and with one in the next test; both must lead
    // to a proper file path, which is left in ArchivoEstilo.
    writeStyleCSS(e, dir.path());
    EXPECT_EQ(e.ArchivoEstilo, dir.filePath(QStringLiteral("Style_VedeROZO.css")));
    EXPECT_EQ(lineasArchivo(e.ArchivoEstilo), kCabeza + kCola);
}

TEST(EstiloPlanilla, UnaLineaPorClasificacionConColor)
{
    ContextoPrueba ctx(kClasificaciones);
    // One row for each case: a plain colour, a NULL that must give no line at all, a colour with
    // three different bytes, a value beyond 24 bits, and a code with a brace. The brace is dropped
    // from the class name, X}Y becoming XY, since it would end the CSS rule early.
    ctx.db.ejecuta(QStringLiteral("INSERT INTO TA_CLASIFICACIONES VALUES ('0001', 'Rojo', 255), ('   2', 'Sin color', NULL),"
                                  " ('0003', 'Naranja', 4227327), ('0004', 'Grande', 16777216), ('X}Y', 'Rara', 65280)"));
    QTemporaryDir dir;
    EstadoPlanilla e;
    writeStyleCSS(e, dir.path() + u'/');
    const QString sufijo = QStringLiteral("; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}");
    EXPECT_EQ(lineasArchivo(e.ArchivoEstilo),
              (kCabeza +
                  QStringList{QStringLiteral(".TableRowClasificacion0001{ background: #FF0000") + sufijo,
                              QStringLiteral(".TableRowClasificacion0003{ background: #FF8040") + sufijo,
                              QStringLiteral(".TableRowClasificacion0004{ background: #000000") + sufijo,
                              QStringLiteral(".TableRowClasificacionXY{ background: #00FF00") + sufijo} +
                  kCola));
}

// The style sheet is an extra that must not interrupt the user. Without the classification table
// the fixed lines are still written, and with a folder that does not exist the path is recorded
// all the same and ctx.cajas registers no call.
TEST(EstiloPlanilla, SinTablaOCarpetaNoSeQueja)
{
    ContextoPrueba ctx;
    QTemporaryDir dir;
    EstadoPlanilla e;
    writeStyleCSS(e, dir.path());
    EXPECT_EQ(lineasArchivo(e.ArchivoEstilo), kCabeza + kCola);
    writeStyleCSS(e, QStringLiteral("/no/existe"));
    EXPECT_EQ(e.ArchivoEstilo, QStringLiteral("/no/existe/Style_VedeROZO.css"));
    EXPECT_TRUE(ctx.cajas.llamadas.isEmpty());
}

// The lowest byte of the number is red, the next green and the third blue. So 4227327, which is
// 0x4080FF, gives red FF, green 80 and blue 40, written #FF8040. Bits above the third byte are
// ignored: 16777216 is 0x1000000 and comes out black.
TEST(ColorARGB, Casos)
{
    EXPECT_EQ(ColorARGB(QStringLiteral("255")), QStringLiteral("#FF0000"));
    EXPECT_EQ(ColorARGB(QStringLiteral("65280")), QStringLiteral("#00FF00"));
    EXPECT_EQ(ColorARGB(QStringLiteral("4227327")), QStringLiteral("#FF8040"));
    EXPECT_EQ(ColorARGB(QStringLiteral("16777216")), QStringLiteral("#000000"));
    // Empty or non-numeric text throws instead of giving a default colour, so callers must deal
    // with a missing colour beforehand.
    EXPECT_THROW(ColorARGB(QString()), ErrorEjecucion);
    EXPECT_THROW(ColorARGB(QStringLiteral("rojo")), ErrorEjecucion);
}

TEST(NombrePagina, NumerosSinCeros)
{
    // Day, month, year, hour, minute and second are joined without padding: 5, 3, 2024, 14, 7, 9.
    // Because of that different moments can run together, as 1 and 11 against 11 and 1 in the next
    // check, and the name alone does not identify a moment.
    EXPECT_EQ(NombrePaginaPlanilla(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))), QStringLiteral("C5320241479.htm"));
    // Two moments that give one name.
    EXPECT_EQ(NombrePaginaPlanilla(QDateTime(QDate(2024, 11, 1), QTime(8, 0, 0))),
              NombrePaginaPlanilla(QDateTime(QDate(2024, 1, 11), QTime(8, 0, 0))));
}

TEST(NombrePagina, PaginasDelMismoSegundoSonDistintas)
{
    ContextoPrueba ctx(kClasificaciones);
    // A fixed moment for both calls makes the names clash on every run, without depending on the
    // clock.
    const QDateTime momento(QDate(2024, 3, 5), QTime(14, 7, 9));
    EstadoPlanilla e;
    PreparaPaginaPlanilla(e, momento);
    const QString primera = e.ArchTemp;
    // Asks for a second page in the same second. It must get the suffix _2, so that it does not
    // write over the first page, which may still be in use.
    PreparaPaginaPlanilla(e, momento);
    EXPECT_EQ(primera, e.DirTemp + QStringLiteral("C5320241479.htm"));
    EXPECT_EQ(e.ArchTemp, e.DirTemp + QStringLiteral("C5320241479_2.htm"));
    // The path for mail has to follow the new page and not stay on the first one.
    EXPECT_EQ(e.ArchivoParaMail, e.ArchTemp);
    // DirTemp ends in a slash, which is why file names can be appended to it directly.
    EXPECT_EQ(e.DirTemp, DLL_Sistema::CarpetaTemporal() + u'/');
    EXPECT_EQ(e.ArchivoEstilo, e.DirTemp + QStringLiteral("Style_VedeROZO.css"));
    // Preparing a page also writes the style sheet into the same folder as the page.
    EXPECT_TRUE(QFile::exists(e.ArchivoEstilo));
}

TEST(Clasificacion, CodigoYColorSoloCuandoSeEncuentran)
{
    ContextoPrueba ctx(kClasificaciones);
    // The classification code is stored padded to four characters, while the accounts hold it as a
    // bare "1"; the lookup has to match them all the same. One account name contains a quote,
    // which must not break the query.
    ctx.db.ejecuta(QStringLiteral("INSERT INTO TA_CLASIFICACIONES VALUES ('   1', 'Buena', 255);"
                                  "INSERT INTO MA_CUENTASADIC VALUES ('112010001', '1'), ('112010002', NULL),"
                                  " ('112010003', '9'), ('O''Brien', '1')"));
    struct Caso {
        QString cuenta;
        QString codigo, color;
    };
    // The two results are filled separately. An account with a NULL classification empties the
    // code and keeps the colour; one with the unknown code 9 returns the code but keeps the
    // colour. An account that is not found, or an empty one, leaves both as they were.
    const Caso casos[] = {
        {QStringLiteral("112010001"), QStringLiteral("1"), QStringLiteral("255")},
        {QStringLiteral("112010002"), QString(), QStringLiteral("previo")},
        {QStringLiteral("112010003"), QStringLiteral("9"), QStringLiteral("previo")},
        {QStringLiteral("112019999"), QStringLiteral("previo"), QStringLiteral("previo")},
        {QString(), QStringLiteral("previo"), QStringLiteral("previo")},
        {QStringLiteral("O'Brien"), QStringLiteral("1"), QStringLiteral("255")},
    };
    for (const Caso &c : casos) {
        // Both start with a known text, so that a result left untouched can be told from one set
        // to empty.
        QString codigo = QStringLiteral("previo"), color = QStringLiteral("previo");
        ObtenerClasificacion(c.cuenta, codigo, color);
        EXPECT_EQ(codigo, c.codigo) << c.cuenta.toStdString();
        EXPECT_EQ(color, c.color) << c.cuenta.toStdString();
    }
}

TEST(Alinear, PorTipoDeCampo)
{
    // The returned text is an HTML attribute with a space on each side, ready to go inside a tag.
    // The spelling differs, left in lower case and Right with a capital, and the comparison is
    // exact. The value 0 goes to the left.
    for (int t : {8, 129, 130, 200, 201, 202, 203, 7, 11, 133, 135, 205, 0})
        EXPECT_EQ(Alinear(t), QStringLiteral(" ALIGN=left ")) << t;
    for (int t : {2, 3, 4, 5, 6, 14, 16, 17, 18, 19, 20, 21, 131}) EXPECT_EQ(Alinear(t), QStringLiteral(" ALIGN=Right ")) << t;
}

TEST(TipoCampo, DeLosValoresYDeLaColumna)
{
    ContextoPrueba ctx(QStringLiteral("CREATE TABLE T (A INTEGER, B DECIMAL(19,4), C VARCHAR(10), D DATETIME)"));
    // The first row has a value in every column and the second has none, so the type can be
    // checked both with and without data.
    ctx.db.ejecuta(QStringLiteral("INSERT INTO T VALUES (1, 2.5, 'x', '2024-01-01 00:00:00'), (NULL, NULL, NULL, NULL)"));
    Recordset rs;
    // E is computed and has no declared type in the table, so its right alignment has to come from
    // the value itself.
    ASSERT_TRUE(ctx.ctx.gBase().AbreRecordset(QStringLiteral("SELECT A, B, C, D, A * 2 AS E FROM T"), rs));
    EXPECT_EQ(Alinear(rs.Fields(0).Type()), QStringLiteral(" ALIGN=Right "));
    EXPECT_EQ(Alinear(rs.Fields(1).Type()), QStringLiteral(" ALIGN=Right "));
    EXPECT_EQ(Alinear(rs.Fields(2).Type()), QStringLiteral(" ALIGN=left "));
    EXPECT_EQ(Alinear(rs.Fields(4).Type()), QStringLiteral(" ALIGN=Right "));
    rs.MoveNext();
    EXPECT_EQ(rs.Fields(0).Type(), TipoCampo::Entero);   // Null: the declared type
    EXPECT_EQ(rs.Fields(2).Type(), TipoCampo::Texto);
}

} // namespace

namespace {

// With a comma present, the comma marks the decimals and the points separate thousands, so "
// 1.234,25 " gives 1234.25 once the spaces are ignored. Without a comma a point is decimal, as in
// -3.5. Text that is not a number and empty text give 0 and no error, so the result cannot tell
// them from a real zero.
TEST(Utilidades, ConvierteDoble)
{
    EXPECT_DOUBLE_EQ(DLL_Utilidades::ConvierteDoble(QStringLiteral("12,5")), 12.5);
    EXPECT_DOUBLE_EQ(DLL_Utilidades::ConvierteDoble(QStringLiteral(" 1.234,25 ")), 1234.25);
    EXPECT_DOUBLE_EQ(DLL_Utilidades::ConvierteDoble(QStringLiteral("0001")), 1.0);
    EXPECT_DOUBLE_EQ(DLL_Utilidades::ConvierteDoble(QStringLiteral("-3.5")), -3.5);
    EXPECT_DOUBLE_EQ(DLL_Utilidades::ConvierteDoble(QStringLiteral("abc")), 0.0);
    EXPECT_DOUBLE_EQ(DLL_Utilidades::ConvierteDoble(QString()), 0.0);
}

} // namespace
