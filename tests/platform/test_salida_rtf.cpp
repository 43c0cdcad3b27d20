// RTF: a report's pages as an RTF document, drawn from the same layout as
// its PDF. A real reader (unrtf) reads back the PDF's words (accents, the
// markup characters and a letter beyond Windows-1252 included) and its
// picture, for a form of several pages and for a list with groups and
// totals; the report component writes it for the file type 15.

#include "platform/salida_reporte.h"
#include "platform/salida_reporte_componente.h"
#include "support/base_prueba.h"
#include "support/lector_rtf.h"
#include "support/lector_xlsx.h"
#include "support/reportes_prueba.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

namespace {

// Each test builds a small database and a report definition, writes the report to disk and reads
// the result back. The PDF's words are the reference for the RTF and HTML versions, so the writers
// are judged against each other and not against a fixed text. The fixture's prepara must run
// first: it creates the database and fills in the request that the rest of the test uses. The last
// test goes through DLL_Print and sets its file properties before printing.
std::string s(const QString &q) { return q.toStdString(); }

// A picture with something to recognise in it, as the QR row holds one.
QByteArray pngRtf()
{
    // RGB32 has no transparency, so the picture read back can be compared pixel by pixel. The two
    // black squares fill the top left and bottom right quarters, so a mirrored or blank picture
    // would not be equal.
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(0, 0, 20, 20, Qt::black);
    p.fillRect(20, 20, 20, 20, Qt::black);
    p.end();
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

// Builds the SQL script for a database with 2 + lineas rows in FILAS and one in DOCS. Row 1 has an
// empty Tipo and carries the client's name; row 2 is an 'IN' line with the characters that RTF
// must escape.
QString esquemaRtf(int lineas)
{
    QString sql = QStringLiteral(
        "CREATE TABLE FILAS (ID INTEGER PRIMARY KEY, USUARIO VARCHAR(50), CLAVE VARCHAR(20), Tipo VARCHAR(2), "
        "GRUPO VARCHAR(20), COLUMNA1 TEXT, COLUMNA2 TEXT, IMPORTE DECIMAL(19,4), CLIENTE VARCHAR(50));"
        "CREATE TABLE DOCS (CLAVE VARCHAR(20), TOTAL DECIMAL(19,4), QR BLOB);"
        "INSERT INTO FILAS VALUES (1, 'PC|ANA', 'D-1', '', NULL, NULL, NULL, NULL, 'Ñandú Cía. S.R.L.');"
        "INSERT INTO FILAS VALUES (2, 'PC|ANA', 'D-1', 'IN', 'Bulonería', 'A1', 'Tornillo {M6} \\ 1/2\" Ω', 1000.5, NULL);"
        "INSERT INTO DOCS VALUES ('D-1', 123456.78, X'%1')");
    sql = sql.arg(QString::fromLatin1(pngRtf().toHex()));
    // IDs start at 100 so that they stay clear of the fixed rows 1 and 2. For i = 3 the row is
    // 103, 'Ferretería', 'X103', 'Línea número 103' and 3.75; arg writes the number with a point
    // whatever the locale, as SQL needs.
    for (int i = 0; i < lineas; ++i)
        sql += QStringLiteral(";INSERT INTO FILAS VALUES (%1, 'PC|ANA', 'D-1', 'IN', '%2', 'X%1', 'Línea número %1', %3, NULL)")
                   .arg(100 + i)
                   .arg(i % 2 ? QStringLiteral("Ferretería") : QStringLiteral("Bulonería"))
                   .arg(1.25 * i);
    return sql;
}

// Detail lines are the rows with Tipo 'IN', so row 1 stays out of them and yet holds the client's
// name, which no other row has. The total and the picture come from DOCS, joined by CLAVE, and
// {@Empresa} from the formula set in prepara.
const QByteArray kFormaRtf = R"({
  "titulo": "FACTURA A",
  "origen": "FILAS",
  "uniones": [{"tabla": "DOCS", "en": "{DOCS.CLAVE} = {FILAS.CLAVE}"}],
  "columnas": [
    {"titulo": "Código", "valor": "{FILAS.COLUMNA1}"},
    {"titulo": "Descripción", "valor": "{FILAS.COLUMNA2}"},
    {"titulo": "Importe", "valor": "{FILAS.IMPORTE}", "formato": "importe"}
  ],
  "orden": ["+{FILAS.ID}"],
  "formulario": {
    "cabecera": [{"texto": "{@Empresa}"}, {"texto": "CUIT: 30-71234567-3"}, {"texto": "ORIGINAL"}],
    "datos": [{"texto": "Cliente: ", "valor": "{FILAS.CLIENTE}"}],
    "lineas": "{FILAS.Tipo} = 'IN'",
    "totales": [{"texto": "Total", "valor": "{DOCS.TOTAL}", "formato": "importe"}],
    "pie": [{"texto": "Son: ciento veintitrés mil cuatrocientos cincuenta y seis con 78/100"}],
    "imagen": "{DOCS.QR}",
    "anchoImagen": 25
  }
})";

const QByteArray kListaRtf = R"({
  "titulo": "Ventas por rubro",
  "origen": "FILAS",
  "seleccion": "{FILAS.Tipo} = 'IN'",
  "columnas": [
    {"titulo": "Código", "valor": "{FILAS.COLUMNA1}"},
    {"titulo": "Descripción", "valor": "{FILAS.COLUMNA2}"},
    {"titulo": "Importe", "valor": "{FILAS.IMPORTE}", "formato": "importe", "total": true}
  ],
  "grupos": [{"valor": "{FILAS.GRUPO}", "titulo": "Rubro: "}],
  "orden": ["+{FILAS.ID}"]
})";

class SalidaRtf : public ::testing::Test {
protected:
    // Registers both definitions whatever the test, and nombre picks one through the file name of
    // the request. lineas is the number of extra rows, which makes the form long enough to need
    // several pages.
    void prepara(const char *nombre, int lineas)
    {
        db = std::make_unique<BasePrueba>(esquemaRtf(lineas));
        carpeta.define(QStringLiteral("FORMA_RTF"), kFormaRtf);
        carpeta.define(QStringLiteral("LISTA_RTF"), kListaRtf);
        sol.archivoReporte = QStringLiteral("C:\\Sistema\\") + QLatin1StringView(nombre) + QStringLiteral(".rpt");
        sol.usuario = QStringLiteral("PC|ANA");
        sol.formulas = {QStringLiteral("Empresa = 'Ferretería O''Brien'")};
    }
    // The report written as PDF and as RTF; the RTF as unrtf reads it.
    struct Escrito {
        QString pdf, rtf;
        LecturaRtf leido;
        QByteArray crudo;
    };
    Escrito escribe()
    {
        // One table feeds both writers, so a difference between the files cannot come from the
        // data. The checks here are EXPECT and not ASSERT because ASSERT returns without a value,
        // which a function returning Escrito cannot do.
        TablaReporte t;
        const ResultadoSalida r = LeeTablaReporte(db->base(), sol, t);
        EXPECT_TRUE(r.ok) << s(r.error);
        Escrito e;
        e.pdf = salida.filePath(QStringLiteral("r.pdf"));
        e.rtf = salida.filePath(QStringLiteral("r.rtf"));
        EXPECT_TRUE(EscribeTablaReporte(t, FormatoSalida::Pdf, e.pdf).ok);
        const ResultadoSalida w = EscribeTablaReporte(t, FormatoSalida::Rtf, e.rtf);
        EXPECT_TRUE(w.ok) << s(w.error);
        e.leido = LeeRtf(e.rtf);
        QFile f(e.rtf);
        if (f.open(QIODevice::ReadOnly)) e.crudo = f.readAll();
        return e;
    }

    CarpetaReportesPrueba carpeta;
    std::unique_ptr<BasePrueba> db;
    SolicitudReporte sol;
    QTemporaryDir salida;
};

TEST_F(SalidaRtf, UnFormularioDeVariasPaginasConLasPalabrasYLaImagenDelPdf)
{
    prepara("FORMA_RTF", 90);
    const Escrito e = escribe();
    ASSERT_TRUE(e.leido.ok) << s(e.leido.error);
    const QString pdf = TextoPdf(e.pdf);
    ASSERT_FALSE(pdf.isEmpty());
    const int paginas = int(pdf.count(u'\f'));
    // Pages are counted by the form feeds in the PDF's text. With a single page there would be no
    // page break to look for, and the checks below would prove little.
    ASSERT_GE(paginas, 2);
    EXPECT_EQ(s(DiferenciaPalabras(e.leido.texto, pdf)), "");
    // The texts that need escaping, read back as they are.
    for (const char *t : {"Ferretería O'Brien", "Cliente: Ñandú Cía. S.R.L.", "Tornillo {M6} \\ 1/2\" Ω", "123.456,78"})
        EXPECT_TRUE(e.leido.texto.contains(QString::fromUtf8(t))) << t;
    // One page of the document per page of the PDF, and the page header on each.
    EXPECT_EQ(e.crudo.count("\\pagebb"), paginas - 1);
    EXPECT_EQ(e.leido.texto.count(QStringLiteral("ORIGINAL")), paginas);
    // The picture, as a PNG, the same image.
    EXPECT_EQ(e.crudo.count("\\pngblip"), 2);   // in its drawing object and for readers without them
    ASSERT_FALSE(e.leido.imagenes.isEmpty());
    // QImage equality also depends on the pixel format, so both pictures are brought to the same
    // one before comparing.
    const QImage leida = QImage::fromData(e.leido.imagenes.first()).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(leida, QImage::fromData(pngRtf()).convertToFormat(QImage::Format_RGB32));
}

TEST_F(SalidaRtf, ElHtmlDeUnFormularioEsElMismoDocumento)
{
    // A form as HTML is drawn from the same pages as its PDF: the same
    // words, one sheet per page, the same picture.
    prepara("FORMA_RTF", 90);
    TablaReporte t;
    ASSERT_TRUE(LeeTablaReporte(db->base(), sol, t).ok);
    const QString pdf = salida.filePath(QStringLiteral("r.pdf")), html = salida.filePath(QStringLiteral("r.html"));
    ASSERT_TRUE(EscribeTablaReporte(t, FormatoSalida::Pdf, pdf).ok);
    const ResultadoSalida w = EscribeTablaReporte(t, FormatoSalida::Html, html);
    ASSERT_TRUE(w.ok) << s(w.error);
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString marcado = QString::fromUtf8(f.readAll());
    const QString textoPdf = TextoPdf(pdf);
    // The plain text holds an object replacement character where the picture stands; it is removed
    // so that it does not count as a word the PDF lacks.
    EXPECT_EQ(s(DiferenciaPalabras(QTextDocumentFragment::fromHtml(marcado).toPlainText().remove(QChar::ObjectReplacementCharacter), textoPdf)), "");
    EXPECT_EQ(marcado.count(QStringLiteral("<div class=\"hoja\">")), textoPdf.count(u'\f'));
    // Captures the base64 data up to the closing quote; the match below takes the first embedded
    // PNG.
    static const QRegularExpression imagen(QStringLiteral("src=\"data:image/png;base64,([^\"]+)\""));
    const QRegularExpressionMatch m = imagen.match(marcado);
    ASSERT_TRUE(m.hasMatch());
    EXPECT_EQ(QImage::fromData(QByteArray::fromBase64(m.captured(1).toLatin1())).convertToFormat(QImage::Format_RGB32),
              QImage::fromData(pngRtf()).convertToFormat(QImage::Format_RGB32));
}

TEST_F(SalidaRtf, UnaListaConGruposYTotales)
{
    // With 12 extra rows i runs from 0 to 11, so the last line reads 'Línea número 111' and both
    // groups have rows.
    prepara("LISTA_RTF", 12);
    const Escrito e = escribe();
    ASSERT_TRUE(e.leido.ok) << s(e.leido.error);
    const QString pdf = TextoPdf(e.pdf);
    EXPECT_EQ(s(DiferenciaPalabras(e.leido.texto, pdf)), "");
    for (const char *t : {"Rubro: Bulonería", "Total Rubro: Ferretería", "Total general", "Línea número 111"})
        EXPECT_TRUE(e.leido.texto.contains(QString::fromUtf8(t))) << t << "\n" << s(e.leido.texto);
    EXPECT_TRUE(e.leido.imagenes.isEmpty());
}

TEST_F(SalidaRtf, ElComponenteLoEscribeConElTipo15)
{
    // No extra rows: row 2 alone gives a detail line, the one with the 'Tornillo' looked for at
    // the end.
    prepara("FORMA_RTF", 0);
    DLL_Print imp;
    imp.Usuario = sol.usuario;
    imp.CargaFormulas(sol.formulas);
    imp.Destino = DLL_Print::DestinoArchivo;
    const QString rtf = salida.filePath(QStringLiteral("c.rtf"));
    imp.AsignaPropiedad(QStringLiteral("PrintFileName"), rtf);
    imp.AsignaPropiedad(QStringLiteral("PrintFileType"), 15);
    imp.Imprime(db->base(), sol.archivoReporte, {}, {});
    QFile f(rtf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("{\\rtf1"));
    const LecturaRtf l = LeeRtf(rtf);
    ASSERT_TRUE(l.ok) << s(l.error);
    EXPECT_TRUE(l.texto.contains(QStringLiteral("Tornillo"))) << s(l.texto);
}

} // namespace
