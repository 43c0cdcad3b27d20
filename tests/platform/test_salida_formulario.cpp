// Forms: a definition with a page header, the document's data, lines in
// sections, totals, a footer and a picture read from a byte column, with a
// subreport linked to the form's first row; read into the table the
// renderer draws and written as PDF (its text through pdftotext) and HTML.
#include "platform/currency.h"
#include "platform/salida_reporte.h"
#include "support/base_prueba.h"
#include "support/lector_xlsx.h"
#include "support/reportes_prueba.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

std::string s(const QString &q) { return q.toStdString(); }

// A small PNG, as the QR row holds it.
QByteArray png()
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::black);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

// The print rows of one document: a header row with the customer, a
// section's title band (title and spacer), two lines, a footer row with its
// observation; another document's line; another workstation's rows.
QString esquema(int lineasExtra = 0)
{
    QString sql = QStringLiteral(
        "CREATE TABLE FILAS (ID INTEGER PRIMARY KEY, USUARIO VARCHAR(50), CLAVE VARCHAR(20), Tipo VARCHAR(2), "
        "Seccion TEXT, COLUMNA1 TEXT, COLUMNA2 TEXT, IMPORTE DECIMAL(19,4), CLIENTE VARCHAR(50), PIE TEXT);"
        "CREATE TABLE DOCS (CLAVE VARCHAR(20), TOTAL DECIMAL(19,4), QR BLOB);"
        "CREATE TABLE OBS (CLAVE VARCHAR(20), TEXTO TEXT);"
        "INSERT INTO FILAS VALUES (1, 'PC|ANA', 'O''Neill-1', '', NULL, NULL, NULL, NULL, 'Juan Perez', NULL);"
        "INSERT INTO FILAS VALUES (2, 'PC|ANA', 'O''Neill-1', 'M', 'Articulos vendidos', NULL, NULL, NULL, NULL, NULL);"
        "INSERT INTO FILAS VALUES (3, 'PC|ANA', 'O''Neill-1', '3', NULL, NULL, NULL, NULL, NULL, NULL);"
        "INSERT INTO FILAS VALUES (4, 'PC|ANA', 'O''Neill-1', 'IN', NULL, 'A1', 'Tornillo', 1000.5, NULL, NULL);"
        "INSERT INTO FILAS VALUES (5, 'PC|ANA', 'O''Neill-1', 'IN', NULL, 'A2', 'Tuerca', 234, NULL, NULL);"
        "INSERT INTO FILAS VALUES (6, 'PC|ANA', 'O''Neill-1', '', NULL, NULL, NULL, NULL, NULL, 'Entregar por la tarde');"
        "INSERT INTO FILAS VALUES (7, 'PC|OTRO', 'O''Neill-1', 'IN', NULL, 'Z9', 'De otro puesto', 5, NULL, NULL);"
        "INSERT INTO DOCS VALUES ('O''Neill-1', 1234.5, X'%1');"
        "INSERT INTO OBS VALUES ('O''Neill-1', 'Observacion del documento');"
        "INSERT INTO OBS VALUES ('OTRO-2', 'Observacion de otro documento')");
    sql = sql.arg(QString::fromLatin1(png().toHex()));
    for (int i = 0; i < lineasExtra; ++i)
        sql += QStringLiteral(";INSERT INTO FILAS VALUES (%1, 'PC|ANA', 'O''Neill-1', 'IN', NULL, 'X%1', 'Linea %1', 1, NULL, NULL)")
                   .arg(100 + i);
    return sql;
}

const QByteArray kForma = R"({
  "titulo": "FACTURA",
  "origen": "FILAS",
  "uniones": [{"tabla": "DOCS", "en": "{DOCS.CLAVE} = {FILAS.CLAVE}"}],
  "columnas": [
    {"titulo": "Código", "valor": "{FILAS.COLUMNA1}"},
    {"titulo": "Descripción", "valor": "{FILAS.COLUMNA2}"},
    {"titulo": "Importe", "valor": "{FILAS.IMPORTE}", "formato": "importe"}
  ],
  "orden": ["+{FILAS.ID}"],
  "formulario": {
    "cabecera": [{"texto": "{@Empresa}"}, {"texto": "{@Localidad} {@CodigoPostal}"}, {"texto": "{@CUIT}"}, {"texto": "{@Etiqueta}"}],
    "datos": [{"texto": "Cliente: ", "valor": "{FILAS.CLIENTE}"}, {"texto": "Vendedor: ", "valor": "if {FILAS.Tipo} = 'ZZ' then 'x' else ''"}],
    "lineas": "{FILAS.Tipo} in ['M', 'IN']",
    "titulos": "if {FILAS.Tipo} = 'M' then {FILAS.Seccion} else ''",
    "totales": [{"texto": "Total", "valor": "{DOCS.TOTAL}", "formato": "importe"}, {"texto": "Anticipo", "valor": "{@Anticipo}"}],
    "pie": [
      {"texto": "Observaciones: ", "valor": "if {FILAS.Tipo} = '' then {FILAS.PIE} else ''"},
      {"texto": "{@PieDePagina}"}
    ],
    "imagen": "{DOCS.QR}",
    "anchoImagen": 25
  }
})";

const QByteArray kObs = R"({
  "titulo": "Observaciones",
  "origen": "OBS",
  "vinculos": {"{OBS.CLAVE}": "{FILAS.CLAVE}"},
  "columnas": [{"titulo": "Observación", "valor": "{OBS.TEXTO}"}]
})";

class Formulario : public ::testing::Test {
protected:
    void prepara(int lineasExtra = 0)
    {
        db = std::make_unique<BasePrueba>(esquema(lineasExtra));
        carpeta.define(QStringLiteral("FACTURA_A"), kForma);
        carpeta.define(QStringLiteral("OBS_DOC"), kObs);
        sol.archivoReporte = QStringLiteral("C:\\Sistema\\FACTURA_A.rpt");
        sol.usuario = QStringLiteral("PC|ANA");
        sol.formulaSeleccion = QStringLiteral("{FILAS.CLAVE} = 'O''Neill-1'");
        sol.formulas = {QStringLiteral("Empresa = 'Ferretería O''Brien'"), QStringLiteral("CUIT= 'CUIT:30-1'"),
                        QStringLiteral("Etiqueta = 'ORIGINAL'"), QStringLiteral("PieDePagina = 'Su pago: EFECTIVO 10'")};
        sol.subreportes = {QStringLiteral("OBS_DOC")};
    }
    CarpetaReportesPrueba carpeta;
    std::unique_ptr<BasePrueba> db;
    SolicitudReporte sol;
    QTemporaryDir salida;
};

TEST_F(Formulario, LosTextosLasSeccionesYLaImagenDelDocumento)
{
    prepara();
    TablaReporte t;
    const ResultadoSalida r = LeeTablaReporte(db->base(), sol, t);
    ASSERT_TRUE(r.ok) << s(r.error);
    ASSERT_TRUE(t.formulario.has_value());
    const FormularioReporte &f = *t.formulario;
    EXPECT_EQ(f.cabecera, (QStringList{"Ferretería O'Brien", "CUIT:30-1", "ORIGINAL"}));
    // Texts of formulas the request does not give are left out.
    // The first value that is not blank, whatever the row; a blank one leaves its text out.
    EXPECT_EQ(f.datos, QStringList{"Cliente: Juan Perez"});
    ASSERT_EQ(f.totales.size(), 1);
    EXPECT_EQ(f.totales[0].first, QStringLiteral("Total"));
    EXPECT_EQ(f.totales[0].second, TextoCelda(QVariant::fromValue(Currency::desdeTexto(QStringLiteral("1234.5"))),
                                              FormatoColumna{FormatoCelda::Importe}));
    EXPECT_EQ(f.pie, (QStringList{"Observaciones: Entregar por la tarde", "Su pago: EFECTIVO 10"}));
    EXPECT_EQ(f.imagen, png());
    EXPECT_EQ(f.anchoImagen, 25);

    // The section's title, then its lines; header, footer and spacer rows
    // and other workstations' rows are no lines.
    const QVector<LineaReporte> lineas = t.lineasADibujar();
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_EQ(lineas[0].clase, LineaReporte::CabeceraGrupo);
    EXPECT_EQ(lineas[0].texto, QStringLiteral("Articulos vendidos"));
    EXPECT_EQ(t.filas.at(lineas[1].fila).value(1).toString(), QStringLiteral("Tornillo"));
    EXPECT_EQ(t.filas.at(lineas[2].fila).value(1).toString(), QStringLiteral("Tuerca"));

    // The subreport follows its link to the form's first row, quote and all.
    ASSERT_EQ(t.subreportes.size(), 1u);
    ASSERT_EQ(t.subreportes[0].filas.size(), 1);
    EXPECT_EQ(t.subreportes[0].filas[0].value(0).toString(), QStringLiteral("Observacion del documento"));

    // Two linked subreports: each follows its links.
    sol.subreportes = {QStringLiteral("OBS_DOC"), QString(), QStringLiteral("OBS_DOC")};
    ASSERT_TRUE(LeeTablaReporte(db->base(), sol, t).ok);
    ASSERT_EQ(t.subreportes.size(), 2u);
    for (const TablaReporte &sub : t.subreportes) EXPECT_EQ(sub.filas.size(), 1);

    // Asked for with a selection of its own, the subreport takes it.
    sol.subreportes = {QStringLiteral("OBS_DOC|{OBS.CLAVE} = 'OTRO-2'")};
    ASSERT_TRUE(LeeTablaReporte(db->base(), sol, t).ok);
    ASSERT_EQ(t.subreportes[0].filas.size(), 1);
    EXPECT_EQ(t.subreportes[0].filas[0].value(0).toString(), QStringLiteral("Observacion de otro documento"));

    // A form without rows: no texts from the rows, a linked subreport without rows.
    sol.subreportes = {QStringLiteral("OBS_DOC")};
    sol.formulaSeleccion = QStringLiteral("{FILAS.CLAVE} = 'NINGUNO'");
    ASSERT_TRUE(LeeTablaReporte(db->base(), sol, t).ok);
    EXPECT_TRUE(t.filas.isEmpty());
    EXPECT_EQ(t.formulario->datos, QStringList{});
    EXPECT_TRUE(t.formulario->totales.isEmpty());
    EXPECT_EQ(t.formulario->cabecera.size(), 3);
    EXPECT_TRUE(t.subreportes[0].filas.isEmpty());
}

TEST_F(Formulario, ElPdfRepiteLaCabeceraEnCadaPaginaYTerminaConTotalesYPie)
{
    prepara(120);
    sol.formato = FormatoSalida::Pdf;
    sol.archivoSalida = salida.filePath(QStringLiteral("factura.pdf"));
    const ResultadoSalida r = GeneraReporte(db->base(), sol);
    ASSERT_TRUE(r.ok) << s(r.error);
    const QString texto = TextoPdf(sol.archivoSalida);
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext must read the file";
    const int paginas = int(texto.count(u'\f'));
    ASSERT_GE(paginas, 2);
    EXPECT_EQ(texto.count(QStringLiteral("Ferretería O'Brien")), paginas);
    EXPECT_EQ(texto.count(QStringLiteral("ORIGINAL")), paginas);
    EXPECT_EQ(texto.count(QStringLiteral("Cliente: Juan Perez")), paginas);
    const QString plano = texto.simplified();
    qsizetype desde = 0;
    for (const QString &buscado : {QStringLiteral("Articulos vendidos"), QStringLiteral("Tornillo"), QStringLiteral("Linea 119"),
                                   QStringLiteral("Observacion del documento"), QStringLiteral("Total"),
                                   QStringLiteral("Observaciones: Entregar por la tarde"),
                                   QStringLiteral("Su pago: EFECTIVO 10")}) {
        const qsizetype en = plano.indexOf(buscado, desde);
        EXPECT_GE(en, 0) << s(buscado);
        if (en >= 0) desde = en;
    }
    EXPECT_FALSE(texto.contains(QStringLiteral("De otro puesto")));
}

TEST_F(Formulario, ElHtmlYElTextoLlevanLosTextosYLaImagen)
{
    prepara();
    sol.formato = FormatoSalida::Html;
    sol.archivoSalida = salida.filePath(QStringLiteral("factura.html"));
    ASSERT_TRUE(GeneraReporte(db->base(), sol).ok);
    QFile html(sol.archivoSalida);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString h = QString::fromUtf8(html.readAll());
    EXPECT_TRUE(h.contains(QStringLiteral("Ferretería O&#x27;Brien")) || h.contains(QStringLiteral("Ferretería O'Brien")));
    EXPECT_TRUE(h.contains(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png().toBase64())));
    EXPECT_TRUE(h.contains(QStringLiteral("Su pago: EFECTIVO 10")));

    sol.formato = FormatoSalida::Texto;
    sol.archivoSalida = salida.filePath(QStringLiteral("factura.txt"));
    ASSERT_TRUE(GeneraReporte(db->base(), sol).ok);
    QFile txt(sol.archivoSalida);
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    const QString t = QString::fromUtf8(txt.readAll());
    for (const char *buscado : {"CUIT:30-1", "Cliente: Juan Perez", "Articulos vendidos", "Tuerca", "Total ",
                                "Observaciones: Entregar por la tarde"})
        EXPECT_TRUE(t.contains(QLatin1StringView(buscado))) << buscado << "\n" << s(t);
}

// The copies a receipt prints on one sheet: each copy's rows make a whole
// document, from a page of its own, labelled, with its own totals; the
// page header's parts and the footer band come through as their blocks.
TEST(FormularioCopias, CadaCopiaEsUnDocumentoEnteroConSusTotales)
{
    BasePrueba db(QStringLiteral(
        "CREATE TABLE COPIAS (ID INTEGER PRIMARY KEY, COPIA VARCHAR(2), CONCEPTO TEXT, IMPORTE TEXT, CLAVE VARCHAR(13));"
        "INSERT INTO COPIAS VALUES (1, '1', '{\\rtf1\\ansi Cobro de \\b factura \\b0 4\\par}', '48400,00', '009200000002X');"
        "INSERT INTO COPIAS VALUES (2, '1', 'Cobro de factura 5', '30250,00', '009200000002X');"
        "INSERT INTO COPIAS VALUES (3, '2', 'Cobro de factura 4', '48400,00', '009200000002X');"
        "INSERT INTO COPIAS VALUES (4, '2', 'Cobro de factura 5', '30250,00', '009200000002X')"));
    CarpetaReportesPrueba carpeta;
    carpeta.define(QStringLiteral("RECIBO_COPIAS"), R"({
      "titulo": "RECIBO",
      "origen": "COPIAS",
      "columnas": [
        {"titulo": "Concepto", "valor": "{COPIAS.CONCEPTO}"},
        {"titulo": "Importe", "valor": "{COPIAS.IMPORTE}", "formato": "importe", "total": true}
      ],
      "orden": ["+{COPIAS.ID}"],
      "formulario": {
        "cabecera": [{"texto": "{@Empresa}"}],
        "letra": {"valor": "{COPIAS.CLAVE}", "formato": "letraComprobante"},
        "codigoLetra": {"texto": "Cód. 00"},
        "etiquetaCopia": {"texto": "ORIGINAL"},
        "cabeceraDerecha": [{"texto": "Nº ", "valor": "{COPIAS.CLAVE}", "formato": "numeroComprobante"}],
        "copias": "{COPIAS.COPIA}",
        "totales": [
          {"texto": "Descuento", "valor": "0", "formato": "importe", "omiteCero": true},
          {"texto": "IVA ", "etiqueta": "10.5", "sufijo": " %", "valor": "1", "formato": "importe"},
          {"texto": "Total", "columna": "Importe"}
        ],
        "fiscal": [{"texto": "CAE Nº: 123"}]
      }
    })");
    SolicitudReporte sol;
    sol.archivoReporte = QStringLiteral("RECIBO_COPIAS");
    sol.formulas = {QStringLiteral("Empresa = 'Teska S.A.'")};
    TablaReporte t;
    const ResultadoSalida r = LeeTablaReporte(db.base(), sol, t);
    ASSERT_TRUE(r.ok) << s(r.error);
    const FormularioReporte &f = *t.formulario;
    EXPECT_EQ(f.letra, QStringLiteral("X"));
    EXPECT_EQ(f.codigoLetra, QStringLiteral("Cód. 00"));
    EXPECT_EQ(f.cabeceraDerecha, QStringList{QStringLiteral("Nº 0092-00000002")});
    EXPECT_EQ(f.fiscal, QStringList{QStringLiteral("CAE Nº: 123")});
    // The zero discount is left out; the rate written without its zeros;
    // the total is its column's, of one copy.
    const QString total = TextoCelda(QVariant::fromValue(Currency::desdeTexto(QStringLiteral("78650"))),
                                     FormatoColumna{FormatoCelda::Importe});
    ASSERT_EQ(f.totales.size(), 2);
    EXPECT_EQ(f.totales[0].first, QStringLiteral("IVA 10,5 %"));
    EXPECT_EQ(f.totales[1], qMakePair(QStringLiteral("Total"), total));
    ASSERT_EQ(f.copias.size(), 1);
    EXPECT_EQ(f.copias[0].second, QStringLiteral("DUPLICADO"));
    // Each copy closes with its totals.
    int totales = 0;
    for (const LineaReporte &l : t.lineasADibujar())
        if (l.clase == LineaReporte::TotalGeneral) {
            ++totales;
            EXPECT_EQ(TextoCelda(l.totales.value(1), t.formato(1)), total);
        }
    EXPECT_EQ(totales, 2);

    QTemporaryDir salida;
    const QString pdf = salida.filePath(QStringLiteral("copias.pdf"));
    ASSERT_TRUE(EscribeTablaReporte(t, FormatoSalida::Pdf, pdf).ok);
    const QStringList paginas = TextoPdf(pdf).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(paginas.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QString p = paginas[i].simplified();
        EXPECT_TRUE(p.contains(i == 0 ? QStringLiteral("ORIGINAL") : QStringLiteral("DUPLICADO"))) << s(p);
        EXPECT_TRUE(p.contains(QStringLiteral("Total ") + total)) << s(p);
        EXPECT_EQ(p.count(QStringLiteral("Cobro de factura 5")), 1) << s(p);
        // Rich text as its text; amounts grouped.
        EXPECT_TRUE(p.contains(QStringLiteral("Cobro de factura 4"))) << s(p);
        EXPECT_FALSE(p.contains(QStringLiteral("\\rtf"))) << s(p);
        EXPECT_TRUE(p.contains(QStringLiteral("48.400,00"))) << s(p);
        EXPECT_TRUE(p.contains(QStringLiteral("Página %1 de 2").arg(i + 1))) << s(p);
    }
}

// A form as a spreadsheet: the amounts and dates the print tables hold as
// text in the workstation's notation and the totals the form prints are
// number and date cells of the printed figure, so that the receiving
// program can add and sort them.
TEST(FormularioPlanilla, LosImportesEnTextoYLosTotalesSonNumeros)
{
    BasePrueba db(QStringLiteral(
        "CREATE TABLE RENGLONES (ID INTEGER PRIMARY KEY, DETALLE TEXT, IMPORTE TEXT, FECHA TEXT);"
        "INSERT INTO RENGLONES VALUES (1, 'Ñandú Cía.', '10000,41', '27/05/2025');"
        "INSERT INTO RENGLONES VALUES (2, 'Flete', '100', '28/05/2025 14:30');"
        "INSERT INTO RENGLONES VALUES (3, 'Bonificación', '-0,5', '31/02/2025');"
        "INSERT INTO RENGLONES VALUES (4, 'Envase', '1234.5', '2025')"));
    CarpetaReportesPrueba carpeta;
    carpeta.define(QStringLiteral("PLANILLA_FORMA"), R"({
      "titulo": "FACTURA",
      "origen": "RENGLONES",
      "columnas": [
        {"titulo": "Detalle", "valor": "{RENGLONES.DETALLE}"},
        {"titulo": "Importe", "valor": "{RENGLONES.IMPORTE}", "formato": "importe", "total": true},
        {"titulo": "Fecha", "valor": "{RENGLONES.FECHA}"}
      ],
      "orden": ["+{RENGLONES.ID}"],
      "formulario": {
        "totales": [
          {"texto": "IVA ", "etiqueta": "21", "sufijo": " %", "valor": "2413.4", "formato": "importe"},
          {"texto": "Bultos", "valor": "1250", "formato": "numero", "decimales": 0},
          {"texto": "Total", "columna": "Importe"},
          {"texto": "Condición: ", "valor": "'Contado'"}
        ]
      }
    })");
    SolicitudReporte sol;
    sol.archivoReporte = QStringLiteral("PLANILLA_FORMA");
    sol.destino = DestinoReporte::Archivo;
    sol.formato = FormatoSalida::Xlsx;
    QTemporaryDir salida;
    sol.archivoSalida = salida.filePath(QStringLiteral("forma.xlsx"));
    const ResultadoSalida r = GeneraReporte(db.base(), sol);
    ASSERT_TRUE(r.ok) << s(r.error);
    const QVector<QStringList> celdas = CeldasXlsx(sol.archivoSalida);
    const QHash<QString, AspectoCelda> aspecto = AspectoXlsx(sol.archivoSalida);
    // Where a caption is, and the cell beside it or under "Importe".
    const auto buscar = [&](const QString &texto, int &fila, int &columna) {
        for (fila = 0; fila < celdas.size(); ++fila)
            for (columna = 0; columna < celdas[fila].size(); ++columna)
                if (celdas[fila][columna] == texto) return true;
        return false;
    };
    // The cell beside the caption, or under the column "Importe" or "Fecha" of its line.
    const struct { const char *rotulo, *columna, *valor, *formato; } casos[] = {
        {"Ñandú Cía.", "Importe", "10000.41", "#,##0.00"},
        {"Flete", "Importe", "100", "#,##0.00"},
        {"Bonificación", "Importe", "-0.5", "#,##0.00"},
        {"Envase", "Importe", "1234.5", "#,##0.00"},
        {"Ñandú Cía.", "Fecha", "45804", "dd/mm/yyyy"},
        {"Flete", "Fecha", "45805.60416666666", "dd/mm/yyyy hh:mm"},
        {"Bonificación", "Fecha", "31/02/2025", ""},
        {"Envase", "Fecha", "2025", ""},
        {"IVA 21 %", "", "2413.4", "#,##0.00"},
        {"Bultos", "", "1250", "#,##0"},
        {"Total", "", "11334.41", "#,##0.00"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.rotulo) + " " + c.columna);
        int f = 0, col = 0, fColumna = 0, columna = 0;
        ASSERT_TRUE(buscar(QString::fromUtf8(c.rotulo), f, col));
        if (*c.columna) ASSERT_TRUE(buscar(QLatin1StringView(c.columna), fColumna, columna));
        else columna = col + 1;
        EXPECT_EQ(s(celdas[f].value(columna)), c.valor);
        const QString ref = QString(QChar(u'A' + columna)) + QString::number(f + 1);
        EXPECT_EQ(s(aspecto.value(ref).formato), c.formato) << s(ref);
    }
    // A total that is no amount stays text.
    int f = 0, col = 0;
    ASSERT_TRUE(buscar(QStringLiteral("Condición:"), f, col));
    EXPECT_EQ(s(celdas[f].value(col + 1)), "Contado");
}

TEST(FormularioDefinicion, LasClavesMalEscritasSonErrores)
{
    struct Caso {
        const char *formulario;
        const char *dice;
    };
    const Caso casos[] = {
        {R"({"cabeza": []})", "clave desconocida \"cabeza\" en \"formulario\""},
        {R"({"cabecera": [{"txt": "a"}]})", "clave desconocida \"txt\" en el texto 1 de \"cabecera\""},
        {R"({"pie": [{}]})", "el texto 1 de \"pie\" no tiene \"texto\" ni \"valor\""},
        {R"({"totales": [{"texto": "T", "formato": "moneda"}]})", "\"formato\" de el texto 1 de \"totales\""},
        {R"({"anchoImagen": 500})", "\"anchoImagen\" de \"formulario\" debe ser un número de 5 a 150"},
        {R"([])", "\"formulario\" debe ser un objeto"},
    };
    for (const Caso &c : casos) {
        const QByteArray json = QByteArray(R"({"origen": "FILAS", "formulario": )") + c.formulario + "}";
        DefinicionReporte d;
        QString error;
        EXPECT_FALSE(DefinicionDesdeJson(json, QStringLiteral("prueba"), d, error)) << c.formulario;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.dice))) << s(error);
    }
    DefinicionReporte d;
    QString error;
    EXPECT_FALSE(DefinicionDesdeJson(R"({"origen": "FILAS", "vinculos": {"{A.B}": ""}})", QStringLiteral("prueba"), d, error));
    EXPECT_TRUE(error.contains(QStringLiteral("el vínculo de {A.B} debe nombrar un campo del reporte principal"))) << s(error);
}

} // namespace

// A subreport that read no rows prints nothing, in every format: neither
// its title nor its column captions; one with rows prints both. A form may
// read a subreport a request names with a definition of its own.
TEST_F(Formulario, UnSubreporteSinFilasNoSeImprimeEnNingunFormato)
{
    prepara();
    carpeta.define(QStringLiteral("NOTAS_DOC"), R"({
      "titulo": "Notas del documento",
      "origen": "OBS",
      "vinculos": {"{OBS.CLAVE}": "{FILAS.CLAVE}"},
      "columnas": [{"titulo": "Nota escrita", "valor": "{OBS.TEXTO}"}]
    })");
    QByteArray propia = kForma;
    propia.replace("\"formulario\":", "\"subreportes\": {\"RP_CPTEOBS\": \"NOTAS_DOC\"},\n  \"formulario\":");
    carpeta.define(QStringLiteral("FACTURA_PROPIA"), propia);
    const auto texto = [&](FormatoSalida formato, const QString &archivo) {
        if (formato == FormatoSalida::Pdf) return TextoPdf(archivo).simplified();
        if (formato == FormatoSalida::Xlsx) {
            QStringList celdas;
            for (const QStringList &fila : CeldasXlsx(archivo)) celdas << fila;
            return celdas.join(u' ');
        }
        QFile f(archivo);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const struct {
        FormatoSalida formato;
        const char *extension;
    } formatos[] = {{FormatoSalida::Pdf, "pdf"}, {FormatoSalida::Html, "html"}, {FormatoSalida::Xlsx, "xlsx"},
                    {FormatoSalida::Texto, "txt"}, {FormatoSalida::Rtf, "rtf"}};
    const struct {
        const char *reporte, *subreporte;
        bool conFilas;
    } casos[] = {
        {"FACTURA_A", "NOTAS_DOC", true},
        {"FACTURA_A", "NOTAS_DOC|{OBS.CLAVE} = 'NINGUNO'", false},
        // The form's own definition of the name the request gives, linked as any other.
        {"FACTURA_PROPIA", "rp_cpteobs", true},
        {"FACTURA_PROPIA", "RP_CPTEOBS|{OBS.CLAVE} = 'NINGUNO'", false},
    };
    int n = 0;
    for (const auto &c : casos)
        for (const auto &f : formatos) {
            sol.archivoReporte = QLatin1StringView(c.reporte);
            sol.subreportes = {QLatin1StringView(c.subreporte)};
            sol.formato = f.formato;
            sol.archivoSalida = salida.filePath(QStringLiteral("sub%1.%2").arg(++n).arg(QLatin1StringView(f.extension)));
            const ResultadoSalida r = GeneraReporte(db->base(), sol);
            const std::string que = std::string(c.reporte) + " " + c.subreporte + " " + f.extension;
            ASSERT_TRUE(r.ok) << que << ": " << s(r.error);
            const QString t = texto(f.formato, sol.archivoSalida);
            ASSERT_TRUE(t.contains(QStringLiteral("Tornillo"))) << que << "\n" << s(t);
            EXPECT_EQ(t.contains(QStringLiteral("Notas del documento")), c.conFilas) << que << "\n" << s(t);
            EXPECT_EQ(t.contains(QStringLiteral("Nota escrita")), c.conFilas) << que;
            EXPECT_EQ(t.contains(QStringLiteral("Observacion del documento")), c.conFilas) << que;
            EXPECT_FALSE(t.contains(QStringLiteral("Observacion de otro documento"))) << que;
        }

    // The form's own subreports name definitions by their file name.
    QByteArray mala = kForma;
    mala.replace("\"formulario\":", "\"subreportes\": {\"RP_CPTEOBS\": \"../NOTAS\"},\n  \"formulario\":");
    carpeta.define(QStringLiteral("FACTURA_MALA"), mala);
    sol.archivoReporte = QStringLiteral("FACTURA_MALA");
    sol.subreportes = {QStringLiteral("RP_CPTEOBS")};
    const ResultadoSalida r = GeneraReporte(db->base(), sol);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("RP_CPTEOBS"))) << s(r.error);
}
