// Summarised and ranked reports: definitions built on a base definition,
// rows merged by their columns without totals, lines ranked by a column and
// cut to a count, percentage columns, and columns or groups shown by a formula.

#include "platform/salida_reporte.h"
#include "support/base_prueba.h"
#include "support/reportes_prueba.h"

#include <gtest/gtest.h>

namespace {

std::string sSalidaResumen(const QString &q) { return q.toStdString(); }

const char *kEsquemaSalidaResumen =
    "CREATE TABLE VENTAS (ART VARCHAR(10), RUBRO VARCHAR(4), CANT DECIMAL(18,6), VENTA DECIMAL(19,4), COSTO DECIMAL(19,4));"
    "INSERT INTO VENTAS VALUES ('A', 'R1', 1, 10.10, 5);"
    "INSERT INTO VENTAS VALUES ('A', 'R1', 2, 20.20, 10);"
    "INSERT INTO VENTAS VALUES ('B', 'R1', 5, 15, 15);"
    "INSERT INTO VENTAS VALUES ('C', 'R1', 1, 40, 10);"
    "INSERT INTO VENTAS VALUES ('a', 'R1', 1, 0.0001, 0);"
    "INSERT INTO VENTAS VALUES ('D', 'R2', 3, 9, 12)";

// Each drawn line: a header "[level]text", a row "col0=col1..." or a footer "text=totals".
QString dibujo(const TablaReporte &t)
{
    QStringList r;
    for (const LineaReporte &l : t.lineasADibujar()) {
        QStringList celdas;
        const QVariantList &v = l.clase == LineaReporte::Detalle ? t.filas.at(l.fila) : l.totales;
        for (int i = 0; i < t.columnas.size(); ++i) celdas << TextoCelda(v.value(i), t.formato(i));
        switch (l.clase) {
        case LineaReporte::CabeceraGrupo: r << QStringLiteral("[%1]%2").arg(l.nivel).arg(l.texto); break;
        case LineaReporte::Detalle: r << celdas.join(u' '); break;
        default: r << l.texto + u'=' + celdas.mid(1).join(u' '); break;
        }
    }
    return r.join(u'|');
}

} // namespace

TEST(SalidaResumen, RankingResumidoConPorcentajesSobreUnaBase)
{
    BasePrueba db(QString::fromUtf8(kEsquemaSalidaResumen));
    CarpetaReportesPrueba reportes;
    reportes.define(QStringLiteral("RP_BASE"), R"J({
      "titulo": "{@Titulo}", "origen": "VENTAS", "alias": "V",
      "formulas": {"Grupo": "{V.RUBRO}", "TOP": "0", "RESUMIDO": "1", "COSTO": "1", "Titulo": "'Ventas'", "TCant": "'Cantidad'"},
      "columnas": [{"titulo": "Art", "valor": "{V.ART}"},
                   {"titulo": "{@TCant}", "valor": "{V.CANT}", "formato": "numero", "decimales": 0, "total": true},
                   {"titulo": "Venta", "valor": "{V.VENTA}", "formato": "importe", "total": true},
                   {"titulo": "Costo", "valor": "{V.COSTO}", "formato": "importe", "total": true, "si": "{@COSTO} = 1"},
                   {"titulo": "Util", "valor": "{V.VENTA} - {V.COSTO}", "formato": "importe", "total": true},
                   {"titulo": "%", "porcentaje": ["Util", "Venta"], "formato": "numero", "decimales": 2}],
      "grupos": [{"valor": "{@Grupo}", "titulo": "Rubro "}],
      "resumen": "{@RESUMIDO} = 1",
      "ranking": {"columna": "Venta", "top": "{@TOP}"}})J");
    reportes.define(QStringLiteral("RP_ASC"), R"J({"base": "RP_BASE", "formulas": {"Titulo": "'Ascendente'"},
      "uniones": [{"tabla": "VENTAS", "alias": "W", "en": "{W.ART} = {V.ART} and {W.RUBRO} = 'NADA'"}],
      "ranking": {"columna": "%", "descendente": false}})J");
    SolicitudReporte sol;
    sol.archivoReporte = QStringLiteral("C:\\SISTEMA\\RPTS\\RP_BASE.RPT");
    TablaReporte t;
    ResultadoSalida r = LeeTablaReporte(db.base(), sol, t);
    ASSERT_TRUE(r.ok) << sSalidaResumen(r.error);
    EXPECT_EQ(sSalidaResumen(t.titulo), "Ventas");
    // "A" and "a" are one article (texts compare as on the server); the rows by sale, highest first.
    EXPECT_EQ(sSalidaResumen(dibujo(t)), "[0]Rubro R1|C 1 40,00 10,00 30,00 75,00|A 4 30,30 15,00 15,30 50,50|"
                            "B 5 15,00 15,00 0,00 0,00|Total Rubro R1=10 85,30 40,00 45,30 53,11|"
                            "[0]Rubro R2|D 3 9,00 12,00 -3,00 -33,33|Total Rubro R2=3 9,00 12,00 -3,00 -33,33|"
                            "Total general=13 94,30 52,00 42,30 44,86");

    // The request's formulas: the first two of each group, no cost column,
    // the whole report one group; the footers total only what is shown.
    sol.formulas = {QStringLiteral("TOP=2"), QStringLiteral("COSTO=0"), QStringLiteral("Grupo='Todos'")};
    r = LeeTablaReporte(db.base(), sol, t);
    ASSERT_TRUE(r.ok) << sSalidaResumen(r.error);
    EXPECT_EQ(sSalidaResumen(t.columnas.join(u',')), "Art,Cantidad,Venta,Util,%") << "titles take the formulas' values";
    EXPECT_EQ(sSalidaResumen(dibujo(t)), "[0]Rubro Todos|C 1 40,00 30,00 75,00|A 4 30,30 15,30 50,50|Total Rubro Todos=5 70,30 45,30 64,44|"
                            "Total general=5 70,30 45,30 64,44");

    // A definition on the base: its own ranking and title, the base's formulas.
    sol.archivoReporte = QStringLiteral("rp_asc");
    sol.formulas = {QStringLiteral("RESUMIDO=0")};
    r = LeeTablaReporte(db.base(), sol, t);
    ASSERT_TRUE(r.ok) << sSalidaResumen(r.error);
    EXPECT_EQ(sSalidaResumen(t.titulo), "Ascendente");
    EXPECT_EQ(sSalidaResumen(t.columnas.join(u',')), "Art,Cantidad,Venta,Costo,Util,%") << "the base's columns, its own joins after the base's";
    EXPECT_EQ(sSalidaResumen(dibujo(t)), "[0]Rubro R1|B 5 15,00 15,00 0,00 0,00|A 1 10,10 5,00 5,10 50,50|A 2 20,20 10,00 10,20 50,50|"
                            "C 1 40,00 10,00 30,00 75,00|a 1 0,00 0,00 0,00 100,00|Total Rubro R1=10 85,30 40,00 45,30 53,11|"
                            "[0]Rubro R2|D 3 9,00 12,00 -3,00 -33,33|Total Rubro R2=3 9,00 12,00 -3,00 -33,33|"
                            "Total general=13 94,30 52,00 42,30 44,86");

    struct Mal { const char *json; const char *dice; };
    const Mal males[] = {
        {R"({"base": "RP_NADA"})", "falta la definición base RP_NADA"},
        {R"({"base": "RP_MAL"})", "se nombra a sí misma"},
        {R"({"base": "RP_BASE", "ranking": {"columna": "Nada"}})", "ordena por la columna \"Nada\", que el reporte no muestra"},
        {R"({"base": "RP_BASE", "resumen": "{V.CANT} > 1"})", "debe dar un valor fijo, y nombra la tabla V"},
        {R"({"base": "RP_BASE", "columnas": [{"titulo": "Venta", "valor": "{V.VENTA}"}, {"titulo": "P", "porcentaje": ["Cant", "Venta"]}]})",
         "es el porcentaje de columnas que el reporte no muestra"},
        {R"({"base": "RP_BASE", "alias": "1V"})", "\"alias\" no es un nombre de tabla"},
    };
    sol.formulas.clear();
    for (const Mal &m : males) {
        reportes.define(QStringLiteral("RP_MAL"), m.json);
        sol.archivoReporte = QStringLiteral("RP_MAL");
        r = LeeTablaReporte(db.base(), sol, t);
        EXPECT_FALSE(r.ok) << m.json;
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(m.dice))) << m.json << " -> " << sSalidaResumen(r.error);
    }
}
