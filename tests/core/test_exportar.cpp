/*
 * Checks the HTML and style sheet helpers, then the export of reports to files. The tests that
 * need data or message boxes build a ContextoPrueba first: the functions under test take no
 * connection or session argument, so they work on what that object sets up, and it has to outlive
 * the calls. Output goes to temporary folders and is read back as raw bytes, which lets encoding,
 * line ends and file signatures be checked. Message boxes are recorded in p.cajas, so a test can
 * tell a silent failure from an announced one.
 */
#include "contexto_prueba.h"
#include "core/exportar.h"
#include "support/reportes_prueba.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

std::string s(const QString &q) { return q.toStdString(); }

// The rows are the cases: ' A ' has to be trimmed, B (NULL) and C (empty) have no usable colour
// and get no rule, and D is a second good colour. AUX_TMP holds one row for each of two USUARIO
// values, so a report that ignores the workstation shows 2002 as well as 1001.
const QString kEsquema = QStringLiteral(
    "CREATE TABLE TA_CLASIFICACIONES (codigo VARCHAR(4) COLLATE SERVIDOR PRIMARY KEY,"
    " DESCRIPCION VARCHAR(50) COLLATE SERVIDOR, Color INTEGER);"
    "INSERT INTO TA_CLASIFICACIONES VALUES (' A ', 'Oro', 255);"
    "INSERT INTO TA_CLASIFICACIONES VALUES ('B', 'Sin color', NULL);"
    "INSERT INTO TA_CLASIFICACIONES VALUES ('C', 'Vacio', '');"
    "INSERT INTO TA_CLASIFICACIONES VALUES ('D', 'Azul', 16711680);"
    "CREATE TABLE AUX_TMP (USUARIO VARCHAR(50) COLLATE SERVIDOR, Cuenta VARCHAR(15) COLLATE SERVIDOR);"
    "INSERT INTO AUX_TMP VALUES ('PC|ANA', '1001');"
    "INSERT INTO AUX_TMP VALUES ('PC|OTRO', '2002');");

// A file that cannot be opened reads as empty, so a check that some text is absent passes for it
// too. Pair such a check with one that requires some content.
QByteArray lee(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(PaginasAyuda, ColorHTML)
{
    struct Caso { const char *color; const char *html; };
    // The number keeps red in its lowest byte, so the bytes come out in reverse: 1193046 is
    // 0x123456 and gives #563412. Anything above the low 24 bits is dropped: 305419896 is
    // 0x12345678 and gives #785634, and -1, with all bits set, gives white. Spaces around the
    // number and a fraction are accepted.
    const Caso casos[] = {
        {"255", "#FF0000"},       {"16711680", "#0000FF"}, {"0", "#000000"},  {" 65280 ", "#00FF00"},
        {"305419896", "#785634"}, {"-1", "#FFFFFF"},       {"1193046", "#563412"}, {"255.4", "#FF0000"},
    };
    for (const Caso &c : casos) EXPECT_EQ(s(ColorHTML(QString::fromUtf8(c.color))), c.html) << c.color;
    EXPECT_THROW(ColorHTML(QStringLiteral("rojo")), ErrorEjecucion);
}

TEST(PaginasAyuda, TextoAHTMLYSegundos)
{
    // This has to be a named variable because TextoAHTML also changes its argument: the CR becomes
    // <BR> and the LF stays, while the HTML and BODY tags appear in the result alone.
    QString texto = QStringLiteral("uno\r\ndos");
    EXPECT_EQ(s(TextoAHTML(texto)), "<HTML><BODY>uno<BR>\ndos</BODY></HTML>");
    EXPECT_EQ(s(texto), "uno<BR>\ndos");

    struct Caso { float inicio, ahora, resultado; };
    // A start later than the present means midnight has passed: from 86000 to 100 is 86400 - 86000
    // + 100 = 500. The 0.005 s step must come back as 0, because the tolerance of 0.001 would
    // reject 0.005.
    const Caso casos[] = {{100, 150, 50}, {86000, 100, 500}, {10, 10.005f, 0}, {0, 0, 0}};
    for (const Caso &c : casos) EXPECT_NEAR(SegundosTranscurridos(c.inicio, c.ahora), c.resultado, 0.001) << c.inicio;
}

TEST(PaginasAyuda, LineasDeLaHojaDeEstilo)
{
    // Of the four pairs, two give a rule: B has no colour and E's is not a number, and both are
    // skipped without an error. The names are cleaned as well, since a "}" left in "C}x" would
    // close the CSS rule early.
    const QStringList l = LineasEstiloVedeRozo({{QStringLiteral(" A1 "), QStringLiteral("255")},
                                                {QStringLiteral("B"), QStringLiteral("")},
                                                {QStringLiteral("C}x"), QStringLiteral("65280")},
                                                {QStringLiteral("E"), QStringLiteral("no es color")}});
    // 22 fixed lines, the 2 classification rules, then 11 fixed lines. The indexes 21 to 24 below
    // check both borders of the middle block.
    ASSERT_EQ(l.size(), 22 + 2 + 11);
    EXPECT_EQ(s(l.first()), "/* Davizur id Ezozidoduzi: style sheet */");
    EXPECT_EQ(s(l[21]), ".TableNormal{ background: #E6E6E6; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}");
    EXPECT_EQ(s(l[22]), ".TableRowClasificacionA1{ background: #FF0000; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}");
    EXPECT_EQ(s(l[23]), ".TableRowClasificacionCx{ background: #00FF00; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}");
    EXPECT_EQ(s(l[24]), ".TableRowAbierto{  font-size: 10; FONT-FAMILY: Verdana; font-color: black;}");
    EXPECT_EQ(s(l.last()), ".BotonDisabled {background-color:#CCCCFF; color:#000000;}");
}

TEST(PaginasAyuda, EscribeLaHojaDesdeLaBaseYSeApartaSiNoPuedeReemplazarla)
{
    ContextoPrueba p(kEsquema);
    QTemporaryDir dir;
    const QString ruta = EscribirEstiloVedeRozo(dir.path());
    EXPECT_EQ(s(ruta), s(dir.filePath(QStringLiteral("Style_VedeROZO.css"))));
    const QByteArray hoja = lee(ruta);
    // 0xE1 is the single ANSI byte for the accented a; UTF-8 would have written two bytes there.
    // The escape ends at the "g", which is not a hexadecimal digit.
    EXPECT_TRUE(hoja.contains("/* Background de p\xE1gina */\r\n")) << "ANSI, CR LF";
    EXPECT_TRUE(hoja.contains(".TableRowClasificacionA{ background: #FF0000;"));
    EXPECT_TRUE(hoja.contains(".TableRowClasificacionD{ background: #0000FF;"));
    EXPECT_FALSE(hoja.contains("ClasificacionB"));
    EXPECT_FALSE(hoja.contains("ClasificacionC"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "only its own file";

    // A Style_VedeROZO.css that cannot be replaced: the dated file takes the content.
    QTemporaryDir otra;
    // A directory holding the name blocks the write without depending on file permissions.
    QDir(otra.path()).mkdir(QStringLiteral("Style_VedeROZO.css"));
    // The trailing slash checks that the folder is accepted with or without one; the first call
    // passed it without.
    const QString aparte = EscribirEstiloVedeRozo(otra.path() + QStringLiteral("/"));
    // The time of writing is not known to the test, so just the shape is checked: eight digits, an
    // underscore and six digits.
    EXPECT_TRUE(QFileInfo(aparte).fileName().contains(QRegularExpression(QStringLiteral("^Style_VedeROZO_\\d{8}_\\d{6}\\.css$"))))
        << s(aparte);
    EXPECT_EQ(lee(aparte), hoja);
}

TEST(ExportarReporte, ReporteInexistenteAvisaYNoCreaNada)
{
    ContextoPrueba p(kEsquema);
    QTemporaryDir dir;
    const QString destino = dir.filePath(QStringLiteral("r.pdf"));
    EXPECT_FALSE(ExportarReporte(QStringLiteral("/no/hay/RP_NADA.rpt"), destino, FormatoExportacion::Pdf));
    // ASSERT rather than EXPECT, because the lines below index the first box.
    ASSERT_EQ(p.cajas.llamadas.size(), 1);
    EXPECT_EQ(s(p.cajas.llamadas[0].mensaje), "No se encontró el Reporte: \r\n/no/hay/RP_NADA.rpt");
    EXPECT_EQ(s(p.cajas.llamadas[0].titulo), "Aviso al Operador!!!");
    EXPECT_EQ(p.cajas.llamadas[0].estilo, EstiloCaja::Informacion);
    EXPECT_FALSE(QFile::exists(destino));
}

TEST(ExportarReporte, ExportaPorElDisenoConLasFilasDelPuesto)
{
    ContextoPrueba p(kEsquema);
    // This has to match a USUARIO value of AUX_TMP exactly: it selects the rows that reach the
    // report.
    p.ctx.sesion.gIdentidadPuesto = QStringLiteral("PC|ANA");
    CarpetaReportesPrueba reportes;
    reportes.define(QStringLiteral("RP_PRUEBA_TMP"), R"({"titulo": "Cuentas", "origen": "AUX_TMP"})");
    QTemporaryDir dir;
    const QString html = dir.filePath(QStringLiteral("r.htm"));
    // The design was defined by its bare name, so the Windows folder and the .rpt extension must
    // both be removed before it is looked up, on every platform.
    EXPECT_TRUE(ExportarReporte(QStringLiteral("C:\\Reportes\\RP_PRUEBA_TMP.rpt"), html, FormatoExportacion::Html));
    EXPECT_TRUE(lee(html).contains("1001"));
    EXPECT_FALSE(lee(html).contains("2002"));
    EXPECT_TRUE(ExportarReporte(QStringLiteral("RP_PRUEBA_TMP.rpt"), dir.filePath(QStringLiteral("r.xlsx")),
                                FormatoExportacion::Planilla));
    // An xlsx file is a ZIP package, and those start with the letters PK.
    EXPECT_TRUE(lee(dir.filePath(QStringLiteral("r.xlsx"))).startsWith("PK"));

    EXPECT_TRUE(ExportarReporte(QStringLiteral("RP_PRUEBA_TMP.rpt"), dir.filePath(QStringLiteral("r.rtf")),
                                FormatoExportacion::TextoEnriquecido));
    EXPECT_TRUE(lee(dir.filePath(QStringLiteral("r.rtf"))).startsWith("{\\rtf1"));
    EXPECT_TRUE(lee(dir.filePath(QStringLiteral("r.rtf"))).contains("1001"));
    // A format the layer cannot write is a failure: silent here, never a success.
    EXPECT_FALSE(ExportarReporte(QStringLiteral("RP_PRUEBA_TMP.rpt"), dir.filePath(QStringLiteral("r.doc")), 16));
    // The failed export must not leave an empty or partial file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("r.doc"))));
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());
}

TEST(ExportarReporte, ExportarArchivoPreguntaYReintenta)
{
    ContextoPrueba p(kEsquema);
    CarpetaReportesPrueba reportes;
    reportes.define(QStringLiteral("RP_PRUEBA_TMP"), R"({"titulo": "Cuentas", "origen": "AUX_TMP"})");
    // The answers are used in order: the first failure is retried, the second is aborted. That
    // makes two boxes and a false result.
    p.cajas.respuestas = {Respuesta::Reintentar, Respuesta::Abortar};
    QTemporaryDir dir;
    EXPECT_FALSE(ExportarArchivo(QStringLiteral("RP_PRUEBA_TMP.rpt"), dir.filePath(QStringLiteral("r.rpt")),
                                 FormatoExportacion::Reporte));
    ASSERT_EQ(p.cajas.llamadas.size(), 2);
    // The error number, 5, and its description are appended to the fixed text. ExportarReporte
    // turns an unsupported format into a plain false, while here the user is told and asked.
    EXPECT_EQ(s(p.cajas.llamadas[0].mensaje),
              "Ha ocurrido el siguiente error al intentar exportar el Archivo 5 El formato de exportación 7 no está disponible");
    EXPECT_EQ(s(p.cajas.llamadas[0].titulo), "ExportarArchivo");
    EXPECT_EQ(p.cajas.llamadas[0].estilo, EstiloCaja::Pregunta + EstiloCaja::AbortarReintentarIgnorar);

    // Without this the two boxes above would still be in the list and the isEmpty check below
    // would fail.
    p.cajas.llamadas.clear();
    EXPECT_TRUE(ExportarArchivo(QStringLiteral("RP_PRUEBA_TMP.rpt"), dir.filePath(QStringLiteral("r.pdf")),
                                FormatoExportacion::Pdf));
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());
    EXPECT_TRUE(lee(dir.filePath(QStringLiteral("r.pdf"))).startsWith("%PDF"));
}
