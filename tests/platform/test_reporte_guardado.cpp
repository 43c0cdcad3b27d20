// The saved report (file type 7 of a print to a file): written by the
// report component from the rows it read, told apart from a definition,
// read back to the same pages in any format (a form with its texts,
// totals and picture too), and refused when damaged.

#include "platform/currency.h"
#include "platform/error_ejecucion.h"
#include "platform/reporte_guardado.h"
#include "platform/salida_reporte_componente.h"
#include "platform/salida_reporte_paginas.h"
#include "support/base_prueba.h"
#include "support/reportes_prueba.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file, so the startsWith
// checks below fail on it instead of crashing. A comparison of two files needs proof that one was
// written, which the ASSERT before it gives.
QByteArray leeGuardado(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Three rows belong to PC|ANA and one to another workstation, so a correct read gives three. The
// rows carry what is easy to lose in a file: a time of day (13:45), four decimals (20.1234), a
// null text and angle brackets. IMPORTE-DEBE needs its brackets because of the hyphen.
const char *kEsquemaGuardado =
    "CREATE TABLE AUX_MAYORES (ID INTEGER PRIMARY KEY, USUARIO VARCHAR(50), CUENTA VARCHAR(15), TC VARCHAR(4), "
    "FECHA DATETIME, [IMPORTE-DEBE] DECIMAL(19,4), DETALLE VARCHAR(255));"
    "INSERT INTO AUX_MAYORES VALUES (1, 'PC|ANA', '1001', 'FC', '2026-01-10 00:00:00', 100.5, 'Factura <uno>');"
    "INSERT INTO AUX_MAYORES VALUES (2, 'PC|ANA', '1001', 'NCPE', '2026-01-20 13:45:00', 20.1234, 'Nota');"
    "INSERT INTO AUX_MAYORES VALUES (3, 'PC|ANA', '1002', 'FC', '2026-02-05 00:00:00', 7.25, NULL);"
    "INSERT INTO AUX_MAYORES VALUES (4, 'PC|OTRO', '1001', 'FC', '2026-01-15 00:00:00', 999, 'De otro puesto')";

// The title depends on a formula loaded at run time, so a saved copy has to hold the resolved
// text, not {@Empresa}. Four decimals keep 20.1234 whole, and the group by account adds lines that
// are not rows.
const char *kMayor = R"({"titulo": "Mayor {@Empresa}", "origen": "AUX_MAYORES",
  "columnas": [{"titulo": "Fecha", "valor": "{AUX_MAYORES.FECHA}", "formato": "fechahora"},
               {"titulo": "Detalle", "valor": "{AUX_MAYORES.DETALLE}"},
               {"titulo": "Id", "valor": "{AUX_MAYORES.ID}"},
               {"titulo": "Debe", "valor": "{AUX_MAYORES.IMPORTE-DEBE}", "formato": "importe", "decimales": 4, "total": true}],
  "grupos": [{"valor": "{AUX_MAYORES.CUENTA}", "titulo": "Cuenta "}],
  "orden": ["+{AUX_MAYORES.ID}"]})";

// Each test gets its own base, definitions folder, output folder and print component, so no
// property or file passes from one test to the next. The members are built before SetUp runs,
// which is why it can already define the report and load formulas.
class ReporteGuardado : public ::testing::Test {
protected:
    void SetUp() override
    {
        reportes.define(QStringLiteral("Mayor"), kMayor);
        imp.CargaFormulas({QStringLiteral("Empresa = 'ACME'")});
        imp.Usuario = QStringLiteral("PC|ANA");
        imp.Destino = DLL_Print::DestinoArchivo;
    }
    // Prints "Mayor" to a file of the type.
    QString imprime(const QString &nombre, int tipo)
    {
        // Name and type are set again on each call because the component keeps its properties
        // between prints. Formula, user and destination come from SetUp.
        const QString ruta = dir.filePath(nombre);
        imp.AsignaPropiedad(QStringLiteral("PrintFileName"), ruta);
        imp.AsignaPropiedad(QStringLiteral("PrintFileType"), tipo);
        // The Windows folder and the .rpt ending do not stop the definition "Mayor" from being
        // found. The selection removes no row, since no TC is 'X', so it goes through the filter
        // without changing the three expected rows.
        imp.Imprime(db.base(), QStringLiteral("C:\\Sistema\\Mayor.rpt"), {}, QStringLiteral("{AUX_MAYORES.TC} <> 'X'"));
        return ruta;
    }

    BasePrueba db{QString::fromUtf8(kEsquemaGuardado)};
    CarpetaReportesPrueba reportes;
    QTemporaryDir dir;
    DLL_Print imp;
};

TEST_F(ReporteGuardado, SeLeeIgualQueElReporteLeido)
{
    const QString guardado = imprime(QStringLiteral("p_FC1.RPT"), kTipoArchivoReporteGuardado);
    ASSERT_TRUE(EsReporteGuardado(guardado));
    // A definition and a path that does not exist must both answer false: neither may pass for a
    // saved report.
    EXPECT_FALSE(EsReporteGuardado(reportes.ruta() + QStringLiteral("/Mayor.json")));
    EXPECT_FALSE(EsReporteGuardado(dir.filePath(QStringLiteral("no-existe.RPT"))));

    TablaReporte t;
    QString error;
    ASSERT_TRUE(LeeReporteGuardado(guardado, t, error)) << error.toStdString();
    EXPECT_EQ(t.titulo, QStringLiteral("Mayor ACME"));
    // Cell by cell, with their types, as the rows read for the print.
    TablaReporte leida;
    ASSERT_TRUE(LeeTablaReporte(db.base(),
                                imp.Solicitud(QStringLiteral("Mayor"), {}, QStringLiteral("{AUX_MAYORES.TC} <> 'X'")),
                                leida)
                    .ok);
    // The sizes are asserted, not just expected, because the loops below index both tables with
    // the same i and j.
    ASSERT_EQ(t.filas.size(), leida.filas.size());
    ASSERT_EQ(t.filas.size(), 3);   // the workstation's rows only
    int importes = 0, nulos = 0;
    for (int i = 0; i < t.filas.size(); ++i) {
        ASSERT_EQ(t.filas[i].size(), leida.filas[i].size());
        for (int j = 0; j < t.filas[i].size(); ++j) {
            const QVariant &a = t.filas[i][j], &b = leida.filas[i][j];
            // A null cell is kept as null, whatever it was read as.
            EXPECT_EQ(a.isNull(), b.isNull()) << i << "," << j;
            // For a null only the nullness is compared: its type may differ after the round trip,
            // so the type check is skipped.
            if (b.isNull()) {
                ++nulos;
                continue;
            }
            EXPECT_EQ(a.typeId(), b.typeId()) << i << "," << j;
            if (b.typeId() == qMetaTypeId<Currency>()) {
                EXPECT_EQ(a.value<Currency>(), b.value<Currency>()) << i << "," << j;
                ++importes;
            } else {
                EXPECT_EQ(a, b) << i << "," << j;
            }
        }
    }
    // Guards against a loop that passes without meeting a special cell: at least one amount or one
    // null must have been seen. Row 3, with its null DETALLE, is there for this.
    EXPECT_GT(importes + nulos, 0);
    ASSERT_EQ(t.lineas.size(), leida.lineas.size());
    for (int i = 0; i < t.lineas.size(); ++i) {
        // Group headers and totals are lines without a row of their own, so comparing the cells
        // does not cover them. Of the totals only the number of slots is compared here; their
        // printed values are covered by the HTML comparison below.
        EXPECT_EQ(t.lineas[i].clase, leida.lineas[i].clase);
        EXPECT_EQ(t.lineas[i].texto, leida.lineas[i].texto);
        EXPECT_EQ(t.lineas[i].totales.size(), leida.lineas[i].totales.size());
    }

    // The same pages as a print of the rows themselves, in every format.
    for (const auto &[tipo, formato, ext] : {std::tuple{22, FormatoSalida::Html, "html"},
                                             std::tuple{25, FormatoSalida::Xlsx, "xlsx"}}) {
        // The direct print goes through the component and reads the base again, while the other
        // file is written from t alone. Equal output therefore shows that the saved table lacks
        // nothing the HTML writer uses.
        const QString directo = imprime(QStringLiteral("directo.") + QLatin1StringView(ext), tipo);
        const QString desdeGuardado = dir.filePath(QStringLiteral("guardado.") + QLatin1StringView(ext));
        ASSERT_TRUE(EscribeTablaReporte(t, formato, desdeGuardado).ok) << ext;
        // HTML is compared byte for byte. For XLSX only the ZIP signature "PK" is checked.
        if (formato == FormatoSalida::Html) EXPECT_EQ(leeGuardado(desdeGuardado), leeGuardado(directo));
        else EXPECT_TRUE(leeGuardado(desdeGuardado).startsWith("PK"));
    }
    const QString pdf = dir.filePath(QStringLiteral("p_FC1.PDF"));
    ASSERT_TRUE(EscribeTablaReporte(t, FormatoSalida::Pdf, pdf).ok);
    EXPECT_TRUE(leeGuardado(pdf).startsWith("%PDF"));
}

TEST_F(ReporteGuardado, DaniadoONoGuardado)
{
    const QString guardado = imprime(QStringLiteral("m.RPT"), kTipoArchivoReporteGuardado);
    QByteArray texto = leeGuardado(guardado);
    struct Caso {
        const char *nombre;
        QByteArray contenido;
    };
    QByteArray fuera = texto;
    // The report has three rows, 0 to 2, so a line that points to row 99 has nothing to draw. The
    // JSON itself stays well formed, which means the reader has to check the index, not just the
    // syntax.
    fuera.replace("\"fila\":0", "\"fila\":99");
    QByteArray nueva = texto;
    nueva.replace("\"version\":2", "\"version\":9");
    // Each case fails at a different point: broken syntax, an index out of range, a version the
    // reader does not know, and valid JSON that is a definition instead of a saved report.
    const Caso casos[] = {
        {"cortado", texto.left(texto.size() / 2)},
        {"linea fuera de lugar", fuera},
        {"version nueva", nueva},
        {"otro json", QByteArray(kMayor)},
    };
    for (const Caso &c : casos) {
        // One path serves all the cases, so Truncate matters: without it the tail of a longer
        // earlier case could stay behind the new content.
        const QString ruta = dir.filePath(QStringLiteral("x.RPT"));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.contenido);
        // Closing flushes the buffered bytes; the reader opens the file by its path and would
        // otherwise see it incomplete.
        f.close();
        TablaReporte t;
        QString error;
        EXPECT_FALSE(LeeReporteGuardado(ruta, t, error)) << c.nombre;
        EXPECT_TRUE(error.contains(ruta)) << c.nombre << " " << error.toStdString();
    }
    // A file of an earlier version (no form) is still read.
    QByteArray anterior = texto;
    // Only the number changes and the rest of the text stays as written. "Mayor" defines no form,
    // so the file read as version 1 must come back with formulario empty.
    anterior.replace("\"version\":2", "\"version\":1");
    {
        // The inner block ends the life of f, which closes and flushes the file before it is read.
        QFile f(dir.filePath(QStringLiteral("v1.RPT")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(anterior);
    }
    TablaReporte v1;
    QString error;
    EXPECT_TRUE(LeeReporteGuardado(dir.filePath(QStringLiteral("v1.RPT")), v1, error)) << error.toStdString();
    EXPECT_FALSE(v1.formulario.has_value());
    // A saved report cannot be written where there is no folder: the print raises it.
    imp.AsignaPropiedad(QStringLiteral("PrintFileName"), dir.filePath(QStringLiteral("no/hay/m.RPT")));
    imp.AsignaPropiedad(QStringLiteral("PrintFileType"), kTipoArchivoReporteGuardado);
    // Imprime reports a failed write by throwing ErrorEjecucion. The definition does exist, so the
    // folder that is not there is what fails.
    EXPECT_THROW(imp.Imprime(db.base(), QStringLiteral("Mayor"), {}, {}), ErrorEjecucion);
}

// A form: its page header, data, totals, footer and picture come back, and
// its pages are the same, dot for dot, as those of the form it was read as.
TEST(ReporteGuardadoFormulario, ReabreElMismoFormulario)
{
    QImage qr(21, 21, QImage::Format_RGB32);
    qr.fill(Qt::white);
    // Eleven black dots on the diagonal (0, 2, ... 20) make a picture whose loss or change shows
    // in the page comparison, unlike a plain white one.
    for (int i = 0; i < 21; i += 2) qr.setPixel(i, i, qRgb(0, 0, 0));
    QByteArray png;
    // The PNG is made in memory and its bytes go into the INSERT as a hexadecimal blob literal,
    // X'...', in place of %1.
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    qr.save(&b, "PNG");
    BasePrueba db(QStringLiteral(
        "CREATE TABLE FILAS (ID INTEGER PRIMARY KEY, USUARIO VARCHAR(50), TIPO VARCHAR(2), DETALLE TEXT, "
        "IMPORTE DECIMAL(19,4), CLIENTE TEXT, QR BLOB);"
        "INSERT INTO FILAS VALUES (1, 'PC|ANA', '', NULL, NULL, 'Ñandú Cía. S.R.L.', X'%1');"
        "INSERT INTO FILAS VALUES (2, 'PC|ANA', 'IN', 'Aceitunas', 10000.41, NULL, NULL);"
        "INSERT INTO FILAS VALUES (3, 'PC|ANA', 'IN', 'Flete', 100, NULL, NULL)")
                      .arg(QString::fromLatin1(png.toHex())));
    CarpetaReportesPrueba reportes;
    // Rows play two parts here: row 1 has a blank TIPO and carries the client and the QR, while
    // rows 2 and 3 are 'IN' and pass the "lineas" condition as item lines.
    reportes.define(QStringLiteral("FC-A"), R"({"titulo": "FACTURA A", "origen": "FILAS",
      "columnas": [{"titulo": "Detalle", "valor": "{FILAS.DETALLE}"},
                   {"titulo": "Importe", "valor": "{FILAS.IMPORTE}", "formato": "importe"}],
      "orden": ["+{FILAS.ID}"],
      "formulario": {"cabecera": [{"texto": "{@Empresa}"}, {"texto": "{@Encabezado}"}],
                     "datos": [{"texto": "Cliente: ", "valor": "{FILAS.CLIENTE}"}],
                     "lineas": "{FILAS.TIPO} = 'IN'",
                     "totales": [{"texto": "Total", "valor": "{FILAS.IMPORTE}", "formato": "importe"}],
                     "pie": [{"texto": "CAE: 74480012345671"}],
                     "imagen": "{FILAS.QR}", "anchoImagen": 20}})");
    QTemporaryDir dir;
    DLL_Print imp;
    imp.Usuario = QStringLiteral("PC|ANA");
    imp.Destino = DLL_Print::DestinoArchivo;
    imp.CargaFormulas({QStringLiteral("Empresa = 'Distribuidora Teska S.A.'")});
    // The blank entries before the formula must be skipped without losing the one that follows;
    // the second header line, "ORIGINAL", shows that it arrived.
    const QStringList etiqueta{QString(), QString(), QString(), QStringLiteral("Encabezado = 'ORIGINAL'")};
    const QString ruta = dir.filePath(QStringLiteral("112010003_FC1.RPT"));
    imp.AsignaPropiedad(QStringLiteral("PrintFileName"), ruta);
    imp.AsignaPropiedad(QStringLiteral("PrintFileType"), kTipoArchivoReporteGuardado);
    imp.Imprime(db.base(), QStringLiteral("FC-A.rpt"), {}, {}, etiqueta);

    TablaReporte leida, guardada;
    // The same formulas go into this request as into the print. Without etiqueta the two headers
    // would differ for a reason that has nothing to do with saving.
    ASSERT_TRUE(LeeTablaReporte(db.base(), imp.Solicitud(QStringLiteral("FC-A.rpt"), {}, {}, etiqueta), leida).ok);
    QString error;
    ASSERT_TRUE(LeeReporteGuardado(ruta, guardada, error)) << error.toStdString();
    // Both optionals must hold a form before they are dereferenced on the next line.
    ASSERT_TRUE(leida.formulario && guardada.formulario);
    const FormularioReporte &a = *leida.formulario, &g = *guardada.formulario;
    EXPECT_EQ(g.cabecera, (QStringList{"Distribuidora Teska S.A.", "ORIGINAL"}));
    EXPECT_EQ(g.cabecera, a.cabecera);
    EXPECT_EQ(g.datos, a.datos);
    EXPECT_EQ(g.totales, a.totales);
    EXPECT_EQ(g.pie, a.pie);
    // Compared with the bytes put in the base, so the picture must travel untouched and not be
    // encoded again.
    EXPECT_EQ(g.imagen, png);
    EXPECT_EQ(g.anchoImagen, a.anchoImagen);
    const PaginasReporte pa(leida), pg(guardada);
    ASSERT_EQ(pg.cantidad(), pa.cantidad());
    // Pages count from 1. Both images are asked for with the same value, 60, because two QImage
    // are equal only when size and pixels match.
    for (int n = 1; n <= pa.cantidad(); ++n) EXPECT_EQ(pg.Imagen(n, 60), pa.Imagen(n, 60)) << n;
}

} // namespace
