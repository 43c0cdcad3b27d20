// A long planilla page is also written as sheets for the browser pane: each
// sheet opens with the page's head (and the captions of the table it goes
// on with), holds a bounded number of rows and links to its neighbours; the
// links of the rows and the totals are where they are on the whole page,
// which stays as it is.

#include "core/contexto_prueba.h"
#include "pages/archivo_pagina.h"
#include "pages/enlaces.h"
#include "reportkeys/escritor_planilla.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <vector>

namespace {

// 25 rows in two groups: N01 to N12 in G1, N13 to N25 in G2.
QString Movimientos()
{
    QString sql = QStringLiteral("CREATE TABLE M (Grupo VARCHAR(10) COLLATE SERVIDOR, Numero VARCHAR(10) COLLATE SERVIDOR,"
                                 " Importe DOUBLE);");
    for (int i = 1; i <= 25; ++i)
        sql += QStringLiteral("INSERT INTO M VALUES ('%1', 'N%2', %3);")
                   .arg(i <= 12 ? QStringLiteral("G1") : QStringLiteral("G2"))
                   .arg(i, 2, 10, QLatin1Char('0'))
                   .arg(i);
    return sql;
}

QString lee(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// The rows' numbers, in the order the file holds them.
QStringList numeros(const QString &texto)
{
    static const QRegularExpression fila(QStringLiteral("<B>(N\\d\\d)</B>"));
    QStringList r;
    for (auto it = fila.globalMatch(texto); it.hasNext();) r << it.next().captured(1);
    return r;
}

QStringList desde(int primero, int ultimo)
{
    QStringList r;
    for (int i = primero; i <= ultimo; ++i) r << QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0'));
    return r;
}

struct Escrita {
    ResultadoPlanilla resultado;
    QString pagina;
    QList<EscritorPagina::Hojas> avisos;
};

Escrita escribe(ContextoPrueba &c, const QString &titulo, const QString &corte, int filasPorHoja,
                int filasPrimeraHoja = 0)
{
    Escrita e;
    EstadoPlanilla estado;
    estado.CamposCorte1 = corte;
    estado.CamposSuma = QStringLiteral("Importe");
    estado.CamposLink = QStringLiteral("Numero");
    EntornoPlanilla entorno;
    entorno.archivoLog = c.db.carpeta() + QStringLiteral("/V_TESKA_SQL.log");
    entorno.tipoComprobanteVacio = false;   // no current-balance rows
    entorno.reporta = [](const ErrorEjecucion &err) {
        ADD_FAILURE() << err.Descripcion.toStdString();
        return 3;
    };
    entorno.hojas.filasPorHoja = filasPorHoja;
    entorno.hojas.filasPrimeraHoja = filasPrimeraHoja;
    entorno.hojas.aviso = [&e](const EscritorPagina::Hojas &h) { e.avisos << h; };
    QString t = titulo;
    e.pagina = c.db.carpeta() + QStringLiteral("/pagina.html");
    e.resultado = writeHTMLNew(c.db.base(), estado, e.pagina, t,
                               {QStringLiteral("SELECT Numero, Grupo, Importe FROM M ORDER BY Grupo, Numero"), {}},
                               false, entorno);
    return e;
}

struct Caso {
    const char *titulo;
    const char *corte;
};
void PrintTo(const Caso &c, std::ostream *os) { *os << c.titulo; }

class HojasPlanilla : public ::testing::TestWithParam<Caso> {};

TEST_P(HojasPlanilla, HojasDeFilasAcotadasConCabeceraEnlacesYTotales)
{
    ContextoPrueba c{Movimientos()};
    const bool porGrupos = *GetParam().corte != 0;
    const Escrita e = escribe(c, QString::fromLatin1(GetParam().titulo), QString::fromLatin1(GetParam().corte), 10);
    ASSERT_TRUE(e.resultado.completa);
    ASSERT_EQ(e.resultado.filasLeidas, 25);

    // Told as each sheet is done, and all three at the end.
    const QStringList hojas{EscritorPagina::ArchivoHoja(e.pagina, 1), EscritorPagina::ArchivoHoja(e.pagina, 2),
                            EscritorPagina::ArchivoHoja(e.pagina, 3)};
    EXPECT_EQ(hojas.at(1), c.db.carpeta() + QStringLiteral("/pagina_hoja2.html"));
    ASSERT_EQ(e.avisos.size(), 3);
    EXPECT_EQ(e.avisos.at(0).archivos, hojas.mid(0, 1));
    EXPECT_FALSE(e.avisos.at(0).completa);
    EXPECT_EQ(e.avisos.at(1).archivos, hojas.mid(0, 2));
    EXPECT_EQ(e.avisos.at(2).archivos, hojas);
    EXPECT_TRUE(e.avisos.at(2).completa);
    EXPECT_EQ(e.avisos.at(2).pagina, e.pagina);
    EXPECT_EQ(PaginasCorrida::Hojas(e.pagina), hojas);
    EXPECT_EQ(PaginasCorrida::PaginaDeHoja(hojas.at(1)), e.pagina);

    // The page is whole, without the sheets' links.
    const QString pagina = lee(e.pagina);
    EXPECT_EQ(numeros(pagina), desde(1, 25));
    EXPECT_FALSE(pagina.contains(QStringLiteral("_hoja")));
    const QString cabecera = pagina.left(pagina.indexOf(QStringLiteral("\r\n")));
    ASSERT_TRUE(cabecera.startsWith(QStringLiteral("<HTML><HEAD>")));

    const QString h[] = {lee(hojas.at(0)), lee(hojas.at(1)), lee(hojas.at(2))};
    // Ten rows a sheet, in the page's order; the rest on the last.
    EXPECT_EQ(numeros(h[0]), desde(1, 10));
    EXPECT_EQ(numeros(h[1]), desde(11, 20));
    EXPECT_EQ(numeros(h[2]), desde(21, 25));
    for (const QString &hoja : h) {
        // The page's head and title open each sheet, and each ends the page.
        EXPECT_TRUE(hoja.startsWith(cabecera + QStringLiteral("\r\n")));
        EXPECT_TRUE(hoja.contains(QString::fromLatin1(GetParam().titulo)));
        EXPECT_TRUE(hoja.trimmed().endsWith(QStringLiteral("</body></html>")));
        // The rows stand under their captions: once on a sheet of a plain
        // page, under each group's heading on a grouped one.
        EXPECT_EQ(hoja.count(QStringLiteral("<TD CLASS=TableCaption> Importe </TD>")),
                  hoja.count(QStringLiteral("TableCaptionPrincipal")) + (porGrupos ? 0 : 1));
    }
    if (porGrupos) {
        // The second sheet goes on with G1 under its heading, then G2 begins.
        EXPECT_TRUE(h[1].contains(QStringLiteral("<TD CLASS=TableCaptionPrincipal><B> G1</B> </TD>")));
        EXPECT_TRUE(h[1].contains(QStringLiteral("<TD CLASS=TableCaptionPrincipal><B> G2</B> </TD>")));
        EXPECT_TRUE(h[2].contains(QStringLiteral("<TD CLASS=TableCaptionPrincipal><B> G2</B> </TD>")));
        EXPECT_FALSE(h[2].contains(QStringLiteral("<B> G1</B>")));
    }

    // Each sheet links to the one before and the one after it.
    const auto enlace = [](int n) { return QStringLiteral("HREF=\"pagina_hoja%1.html\"").arg(n); };
    EXPECT_TRUE(h[0].contains(enlace(2)));
    EXPECT_FALSE(h[0].contains(QStringLiteral("Hoja anterior")));
    EXPECT_TRUE(h[1].contains(enlace(1)) && h[1].contains(enlace(3)));
    EXPECT_TRUE(h[2].contains(enlace(2)));
    EXPECT_FALSE(h[2].contains(QStringLiteral("Hoja siguiente")));
    EXPECT_TRUE(h[1].contains(QStringLiteral("Hoja 2")));

    // A row of the second sheet drills down as on the page.
    const QString drill = QStringLiteral("<A HREF=") + LinkCampoValor({{QStringLiteral("Numero"), QStringLiteral("N15")}}) +
                          QStringLiteral("><B>N15</B>");
    EXPECT_TRUE(pagina.contains(drill));
    EXPECT_TRUE(h[1].contains(drill));

    // The totals are where they fall: the group totals as on the page, the
    // final total on the last sheet.
    int grupos = 0;
    for (const QString &hoja : h) grupos += int(hoja.count(QStringLiteral("TOTALES GRUPO")));
    EXPECT_EQ(grupos, pagina.count(QStringLiteral("TOTALES GRUPO")));
    EXPECT_EQ(grupos, porGrupos ? 2 : 1);
    EXPECT_FALSE(h[0].contains(QStringLiteral("TOTAL FINAL")));
    EXPECT_FALSE(h[1].contains(QStringLiteral("TOTAL FINAL")));
    EXPECT_TRUE(h[2].contains(QStringLiteral("TOTAL FINAL")));
    if (porGrupos) {
        EXPECT_TRUE(h[1].contains(QStringLiteral("TOTALES GRUPO")));   // G1 ends on the second sheet
    }
}

INSTANTIATE_TEST_SUITE_P(Planilla, HojasPlanilla,
                         ::testing::Values(Caso{"PRUEBA", ""}, Caso{"CCDET prueba", "Grupo"}),
                         [](const auto &info) { return info.index == 0 ? "Columnas" : "PorGrupos"; });

// A page of no more rows than a sheet holds is its own: no sheet is written.
TEST(HojasPlanilla, PaginaCortaNoTieneHojas)
{
    ContextoPrueba c{Movimientos()};
    const Escrita e = escribe(c, QStringLiteral("PRUEBA"), QString(), 25);
    ASSERT_TRUE(e.resultado.completa);
    ASSERT_EQ(e.avisos.size(), 1);
    EXPECT_TRUE(e.avisos.first().completa);
    EXPECT_TRUE(e.avisos.first().archivos.isEmpty());
    EXPECT_FALSE(QFile::exists(EscritorPagina::ArchivoHoja(e.pagina, 1)));
    EXPECT_TRUE(PaginasCorrida::Hojas(e.pagina).isEmpty());
    EXPECT_EQ(numeros(lee(e.pagina)), desde(1, 25));
}

// A shorter first sheet (shown while the rest is written) takes that many
// rows and the others as many as a sheet holds; a page that ends within one
// sheet's rows has no sheets after all (its first is withdrawn); a first
// sheet no shorter than the others changes nothing.
TEST(HojasPlanilla, PrimeraHojaMasCorta)
{
    struct Caso {
        int porHoja, primera;
        std::vector<std::pair<int, int>> hojas;   // first and last row of each sheet
        bool avisoPrevio;                         // a sheet was told before the page ended
    } casos[] = {
        {10, 4, {{1, 4}, {5, 14}, {15, 24}, {25, 25}}, true},
        {20, 5, {{1, 5}, {6, 25}}, true},
        {25, 5, {}, true},
        {10, 10, {{1, 10}, {11, 20}, {21, 25}}, true},
        {10, 30, {{1, 10}, {11, 20}, {21, 25}}, true},
        {30, 0, {}, false},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.porHoja << " por hoja, " << caso.primera << " la primera");
        ContextoPrueba c{Movimientos()};
        const Escrita e = escribe(c, QStringLiteral("CCDET prueba"), QStringLiteral("Grupo"), caso.porHoja, caso.primera);
        ASSERT_TRUE(e.resultado.completa);
        const QStringList hojas = PaginasCorrida::Hojas(e.pagina);
        ASSERT_EQ(hojas.size(), qsizetype(caso.hojas.size()));
        for (int i = 0; i < hojas.size(); ++i)
            EXPECT_EQ(numeros(lee(hojas.at(i))), desde(caso.hojas[size_t(i)].first, caso.hojas[size_t(i)].second)) << i + 1;
        ASSERT_FALSE(e.avisos.isEmpty());
        // The first sheet is told once written, before the rest is.
        EXPECT_EQ(e.avisos.size() > 1, caso.avisoPrevio);
        if (caso.avisoPrevio) {
            EXPECT_EQ(e.avisos.first().archivos, QStringList{EscritorPagina::ArchivoHoja(e.pagina, 1)});
            EXPECT_FALSE(e.avisos.first().completa);
        }
        // The last notice has every sheet left, or none: the page is shown whole.
        EXPECT_TRUE(e.avisos.last().completa);
        EXPECT_EQ(e.avisos.last().archivos, hojas);
        if (hojas.isEmpty()) {
            EXPECT_FALSE(QFile::exists(EscritorPagina::ArchivoHoja(e.pagina, 1)));
            EXPECT_FALSE(QFile::exists(EscritorPagina::ArchivoHoja(e.pagina, 2)));
        } else {
            EXPECT_TRUE(lee(hojas.last()).contains(QStringLiteral("TOTAL FINAL")));
        }
        EXPECT_EQ(numeros(lee(e.pagina)), desde(1, 25));
        EXPECT_TRUE(lee(e.pagina).contains(QStringLiteral("TOTAL FINAL")));
    }
}

}  // namespace
