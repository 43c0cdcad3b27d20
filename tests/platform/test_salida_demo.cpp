// A report definition and a request rendered to PDF, HTML and XLSX on the
// demo database: rows, group breaks, totals and the subreport are those of
// a direct query.

#include "demodb.h"
#include "platform/basedatos.h"
#include "platform/currency.h"
#include "platform/salida_reporte.h"
#include "support/lector_xlsx.h"
#include "support/reportes_prueba.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

namespace {

std::string s(const QString &q) { return q.toStdString(); }

// The definition sorts only by date and id, while the expected rows come sorted by account first,
// so the report has to order by its group before it applies "orden". Titulo, Empresa, Desde and
// Hasta get their values from the request, whereas Grupo is defined here.
const QByteArray kMayor = R"({
  "titulo": "Mayor de prueba {@Titulo}",
  "encabezado": ["Empresa: {@Empresa}", "Periodo: {@Desde} al {@Hasta}", "{@NoDada}"],
  "origen": "MV_ASIENTOS",
  "uniones": [{"tabla": "MA_CUENTAS", "en": "{MA_CUENTAS.CODIGO} = {MV_ASIENTOS.CUENTA}"}],
  "formulas": {"Grupo": "{MV_ASIENTOS.CUENTA}"},
  "columnas": [
    {"titulo": "Fecha", "valor": "{MV_ASIENTOS.FECHA}", "formato": "fecha"},
    {"titulo": "Comprobante", "valor": "{MV_ASIENTOS.TC} & ' ' & {MV_ASIENTOS.NUMERO}"},
    {"titulo": "Importe", "valor": "{MV_ASIENTOS.IMPORTE}", "formato": "importe", "total": true}
  ],
  "grupos": [{"valor": "{@Grupo}", "texto": "{@Grupo} & ' ' & {MA_CUENTAS.DESCRIPCION}", "titulo": "Cuenta: "}],
  "orden": ["+{MV_ASIENTOS.FECHA}", "+{MV_ASIENTOS.ID}"]
})";

const QByteArray kCuentas = R"({
  "titulo": "Cuentas de clientes",
  "origen": "MA_CUENTAS",
  "columnas": [{"titulo": "Código", "valor": "{MA_CUENTAS.CODIGO}"},
               {"titulo": "Nombre", "valor": "{MA_CUENTAS.DESCRIPCION}"}],
  "orden": ["+{MA_CUENTAS.CODIGO}"]
})";

class SalidaDemo : public ::testing::Test {
protected:
    // Builds the demo database once for the suite; each test then opens it anew in SetUp. The last
    // date is 30/06/2025, the same day that closes the range the test asks for.
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        OpcionesDemo op;
        op.lineas = 300;
        op.hasta = QDate(2025, 6, 30);
        QString error;
        ASSERT_TRUE(ConstruyeBaseDemo(dir_->filePath(QStringLiteral("DEMO.db")), op, &error)) << s(error);
    }
    // Deleting the QTemporaryDir also removes the database file, and this runs after the last
    // fixture, with its connection, has been destroyed.
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }
    // Opens the shared file for this test and registers both definitions under the names the
    // request refers to, so this must come before any call to GeneraReporte.
    void SetUp() override
    {
        base.Servidor = QStringLiteral("SQLITE");
        base.BaseDeDatos = dir_->filePath(QStringLiteral("DEMO.db"));
        bool blanco = false;
        base.OpenServerADODB(blanco, 3, QString(), false);
        ASSERT_TRUE(base.Conectado());
        reportes.define(QStringLiteral("RP_PRUEBA_MAYOR"), kMayor);
        reportes.define(QStringLiteral("RP_PRUEBA_CUENTAS"), kCuentas);
    }

    // Static because SetUpTestSuite has no fixture object to work on; a pointer so that the
    // directory is created and removed at set times in the suite.
    static inline QTemporaryDir *dir_ = nullptr;
    DLL_BaseDatos base;
    CarpetaReportesPrueba reportes;
    // Output files go to a directory of the test's own, removed with the fixture, so they never
    // mix with the database.
    QTemporaryDir salida;
};

// Expected and XLSX amounts both go through here, so they are compared as text with two decimals
// rather than as raw doubles.
QString importe(const Currency &c)
{
    // "1.234,50": the Argentine locale the tests pin.
    return QLocale().toString(c.aDouble(), 'f', 2);
}

} // namespace

TEST_F(SalidaDemo, PdfHtmlYPlanillaDicenLoQueLaConsultaDirecta)
{
    // What the report must show, from a direct query.
    struct Linea { QString clase; QStringList celdas; };
    // One entry per printed line, in report order. A "grupo" line has a single cell; "detalle",
    // "pie" and "total" have three, with the middle one empty in the last two. For accounts A (10
    // and 5) and B (7) the list is grupo, two detalle, pie 15,00, grupo, detalle, pie 7,00 and
    // total 22,00.
    QVector<Linea> esperadas;
    int grupos = 0, detalles = 0;
    Currency general;
    {
        Recordset rs;
        // Sorting by CUENTA first is what lets the loop find groups by a change of account. The
        // LEFT JOIN keeps entries whose account has no row in MA_CUENTAS. Compared as text, the
        // upper bound with its time admits the last day written either with or without midnight.
        ASSERT_TRUE(base.AbreRecordset(
            QStringLiteral("SELECT a.CUENTA, c.DESCRIPCION, a.FECHA, a.TC, a.NUMERO, a.IMPORTE FROM MV_ASIENTOS a "
                           "LEFT JOIN MA_CUENTAS c ON c.CODIGO = a.CUENTA WHERE a.FECHA BETWEEN '2025-01-01' AND "
                           "'2025-06-30 00:00:00' AND a.TC IN ('FC', 'CB', 'TK', 'AJN') ORDER BY a.CUENTA, a.FECHA, a.ID"),
            rs));
        QString cuenta, cabecera;
        Currency suma;
        // Adds the subtotal of the group being left. It captures by reference, so it must run
        // before cuenta, cabecera and suma take the next group's values. A null cuenta means no
        // group has been opened yet, and nothing is added.
        auto cierra = [&] {
            if (!cuenta.isNull()) esperadas.append({QStringLiteral("pie"), {QStringLiteral("Total ") + cabecera, {}, importe(suma)}});
        };
        for (; !rs.Eof(); rs.MoveNext()) {
            if (rs.valor(0).toString() != cuenta) {
                cierra();
                cuenta = rs.valor(0).toString();
                cabecera = QStringLiteral("Cuenta: ") + cuenta + u' ' + rs.valor(1).toString();
                esperadas.append({QStringLiteral("grupo"), {cabecera}});
                suma = Currency();
                ++grupos;
            }
            const Currency c = Currency::desdeVariant(rs.valor(5));
            suma += c;
            general += c;
            esperadas.append({QStringLiteral("detalle"),
                              {TextoCelda(rs.valor(2)), rs.valor(3).toString() + u' ' + rs.valor(4).toString(), importe(c)}});
            ++detalles;
        }
        // No change of account follows the last row, so its group is closed here.
        cierra();
        esperadas.append({QStringLiteral("total"), {QStringLiteral("Total general"), {}, importe(general)}});
    }
    ASSERT_GE(grupos, 3) << "the demo must give several groups";
    ASSERT_GE(detalles, 20);
    QStringList clientes;
    {
        Recordset rs;
        ASSERT_TRUE(base.AbreRecordset(
            QStringLiteral("SELECT CODIGO FROM MA_CUENTAS WHERE TIPOVISTA = 'CL' ORDER BY CODIGO"), rs));
        for (; !rs.Eof(); rs.MoveNext()) clientes << rs.valor(0).toString();
    }
    // first() and last() are called on this list further down, which needs at least one element.
    ASSERT_FALSE(clientes.isEmpty());

    SolicitudReporte sol;
    // The definition was registered in upper case with no folder or extension, so the report has
    // to be found from this lower-case path.
    sol.archivoReporte = QStringLiteral("C:\\Sistema\\rp_prueba_mayor.rpt");
    // Same filter as the direct query, with one limit written as year, month, day and the other as
    // a day-first literal.
    sol.formulaSeleccion = QStringLiteral("{MV_ASIENTOS.FECHA} in Date(2025,1,1) to #30/06/2025# and "
                                          "{MV_ASIENTOS.TC} in ['FC', 'CB', 'TK', 'AJN']");
    // The inner apostrophe of O'Brien is not doubled and must still reach the heading whole. Desde
    // is a date and Hasta a string, yet both must print as dd/mm/yyyy.
    sol.formulas = {QStringLiteral("Titulo = 'enero a junio'"), QStringLiteral("Empresa = 'O'Brien SA'"),
                    QStringLiteral("Desde = Date(2025,1,1)"), QStringLiteral("Hasta = '30/06/2025'")};
    // The text after the bar is the subreport's own selection, matching the filter that filled
    // clientes.
    sol.subreportes = {QStringLiteral("RP_PRUEBA_CUENTAS|{MA_CUENTAS.TIPOVISTA} = 'CL'")};
    sol.destino = DestinoReporte::Archivo;

    // HTML: every row of the page, in order.
    sol.formato = FormatoSalida::Html;
    sol.archivoSalida = salida.filePath(QStringLiteral("mayor.html"));
    ResultadoSalida r = GeneraReporte(base, sol);
    ASSERT_TRUE(r.ok) << s(r.error);
    QFile html(sol.archivoSalida);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString pagina = QString::fromUtf8(html.readAll());
    EXPECT_TRUE(pagina.contains(QStringLiteral("<h1>Mayor de prueba enero a junio</h1>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<p>Empresa: O&#39;Brien SA</p>")) ||
                pagina.contains(QStringLiteral("<p>Empresa: O'Brien SA</p>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("<p>Periodo: 01/01/2025 al 30/06/2025</p>")));
    QVector<QStringList> filasHtml;
    // The lazy groups stop at the nearest closing tag, and since a dot does not match a newline, a
    // row is only found if it sits on one line.
    static const QRegularExpression fila(QStringLiteral("<tr[^>]*>(.*?)</tr>")), celda(QStringLiteral("<t[dh][^>]*>(.*?)</t[dh]>"));
    for (auto f = fila.globalMatch(pagina); f.hasNext();) {
        QStringList celdas;
        const QString dentro = f.next().captured(1);
        for (auto c = celda.globalMatch(dentro); c.hasNext();)
            celdas << QTextDocumentFragment::fromHtml(c.next().captured(1)).toPlainText();
        filasHtml << celdas;
    }
    // Columns, the report's lines, the subreport's columns and rows.
    ASSERT_EQ(filasHtml.size(), 1 + esperadas.size() + 1 + clientes.size());
    EXPECT_EQ(s(filasHtml[0].join(u'|')), "Fecha|Comprobante|Importe");
    for (int i = 0; i < esperadas.size(); ++i)
        EXPECT_EQ(s(filasHtml[1 + i].join(u'|')), s(esperadas[i].celdas.join(u'|'))) << i;
    // Index 0 holds the column titles, the report's lines follow, then the subreport's titles, so
    // its first data row is two places after the last line.
    EXPECT_EQ(filasHtml[1 + esperadas.size() + 1].value(0), clientes.first());
    EXPECT_EQ(filasHtml.last().value(0), clientes.last());
    EXPECT_TRUE(pagina.contains(QStringLiteral("<h2>Cuentas de clientes</h2>")));

    // XLSX: the same lines as cells; amounts and dates as numbers.
    sol.formato = FormatoSalida::Xlsx;
    sol.archivoSalida = salida.filePath(QStringLiteral("mayor.xlsx"));
    r = GeneraReporte(base, sol);
    ASSERT_TRUE(r.ok) << s(r.error);
    const QVector<QStringList> celdas = CeldasXlsx(sol.archivoSalida);
    // Guards the indexes used in the loop: five rows come before the first report line, the fifth
    // being the column titles.
    ASSERT_GE(celdas.size(), 5 + esperadas.size());
    EXPECT_EQ(celdas[0].value(0), QStringLiteral("Mayor de prueba enero a junio"));
    EXPECT_EQ(celdas[1].value(0), QStringLiteral("Empresa: O'Brien SA"));
    EXPECT_EQ(s(celdas[4].join(u'|')), "Fecha|Comprobante|Importe");
    for (int i = 0; i < esperadas.size(); ++i) {
        const QStringList &c = celdas[5 + i];
        const Linea &e = esperadas[i];
        EXPECT_EQ(c.value(0).isEmpty(), false) << i;
        if (e.clase == u"grupo") {
            EXPECT_EQ(s(c.join(u'|')), s(e.celdas.join(u'|'))) << i;
            continue;
        }
        if (e.clase != u"detalle") EXPECT_EQ(c.value(0), e.celdas[0]) << i;
        else {
            // A date's serial number: days since 30/12/1899.
            const QDate d = QDate::fromString(e.celdas[0], QStringLiteral("dd/MM/yyyy"));
            // For example, 01/01/2025 must be stored as 45658.
            EXPECT_EQ(c.value(0).toDouble(), double(QDate(1899, 12, 30).daysTo(d))) << i;
            EXPECT_EQ(c.value(1), e.celdas[1]) << i;
        }
        EXPECT_EQ(importe(Currency::desdeDouble(c.value(2).toDouble())), e.celdas[2]) << i;
    }
    EXPECT_EQ(celdas[5 + esperadas.size() + 1].value(0), QStringLiteral("Cuentas de clientes"));
    EXPECT_EQ(celdas.last().value(0), clientes.last());

    // PDF: the groups and totals in the text of its pages, numbered.
    sol.formato = FormatoSalida::Pdf;
    sol.archivoSalida = salida.filePath(QStringLiteral("mayor.pdf"));
    r = GeneraReporte(base, sol);
    ASSERT_TRUE(r.ok) << s(r.error);
    const QString texto = TextoPdf(sol.archivoSalida);
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext must read the file";
    // pdftotext ends each page with a form feed, so counting them gives the number of pages.
    const int paginas = int(texto.count(u'\f'));
    EXPECT_GE(paginas, 2);
    EXPECT_TRUE(texto.contains(QStringLiteral("Página 1 de %1").arg(paginas))) << s(texto.left(400));
    // arg() replaces both marks with the same number, so with 4 pages this looks for "Página 4 de
    // 4", the last page.
    EXPECT_TRUE(texto.contains(QStringLiteral("Página %1 de %1").arg(paginas)));
    qsizetype desde = 0;
    // Collapsing runs of spaces and line breaks lets a label and its amount match whatever gap the
    // page layout leaves between them.
    const QString plano = texto.simplified();
    for (const Linea &e : esperadas) {
        if (e.clase == u"detalle") continue;
        const QString buscado = (e.clase == u"grupo" ? e.celdas[0] : e.celdas[0] + u' ' + e.celdas[2]).simplified();
        const qsizetype en = plano.indexOf(buscado, desde);
        EXPECT_GE(en, 0) << s(buscado);
        // The next search starts from this hit, which checks order as well as presence; after a
        // miss the position stays, so later lines are still looked for.
        if (en >= 0) desde = en;
    }
    EXPECT_GT(plano.indexOf(QStringLiteral("Cuentas de clientes")), desde);
}
