#include "platform/formula_seleccion.h"
#include "platform/http_post.h"
#include "platform/salida_reporte.h"
#include "support/base_prueba.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

std::string s(const QString &q) { return q.toStdString(); }

QByteArray lee(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const char *kEsquema =
    "CREATE TABLE AUX_MAYORES (ID INTEGER PRIMARY KEY, USUARIO VARCHAR(50), CUENTA VARCHAR(15), TC VARCHAR(4), "
    "FECHA DATETIME, [IMPORTE-DEBE] DECIMAL(19,4), DETALLE VARCHAR(255));"
    "INSERT INTO AUX_MAYORES VALUES (1, 'PC|ANA', '1001', 'FC', '2026-01-10 00:00:00', 100.5, 'Factura <uno>');"
    "INSERT INTO AUX_MAYORES VALUES (2, 'PC|ANA', '1001', 'NCPE', '2026-01-20 00:00:00', 20, 'Nota');"
    "INSERT INTO AUX_MAYORES VALUES (3, 'PC|ANA', '1002', 'FC', '2026-02-05 00:00:00', 7.25, 'Fuera de rango');"
    "INSERT INTO AUX_MAYORES VALUES (4, 'PC|OTRO', '1001', 'FC', '2026-01-15 00:00:00', 999, 'De otro puesto');"
    "CREATE TABLE AUX_TMP (USUARIO VARCHAR(50), Cuenta VARCHAR(15))";

} // namespace

TEST(FormulaSeleccion, SubconjuntoTraducidoConValoresLigados)
{
    struct Caso { const char *formula; const char *sql; QVariantList parametros; };
    const Caso casos[] = {
        {"", "", {}},
        {"{AUX_MAYORES.TC} = 'FC'", "[AUX_MAYORES].[TC] = ?", {QStringLiteral("FC")}},
        {" {Aux_Mayores.TC}<>'NCPE' ", "[Aux_Mayores].[TC] <> ?", {QStringLiteral("NCPE")}},
        {"{T.A} >= 10 and {T.B} < -2.5", "[T].[A] >= ? AND [T].[B] < ?", {10LL, -2.5}},
        {"{T.A} = 'x' or not ({T.B} = 'it''s' and {T.C} = true)",
         "([T].[A] = ? OR NOT (([T].[B] = ? AND [T].[C] = ?)))", {QStringLiteral("x"), QStringLiteral("it's"), true}},
        {"{T.F} in Date(2026,1,1) to Date(2026,1,31)", "[T].[F] BETWEEN ? AND ?",
         {QDate(2026, 1, 1), QDate(2026, 1, 31)}},
        {"{T.F} <= DateTime(2026,1,31,23,59,59)", "[T].[F] <= ?", {QDateTime(QDate(2026, 1, 31), QTime(23, 59, 59))}},
        {"{T.TC} IN ['FC', \"NC\"]", "[T].[TC] IN (?, ?)", {QStringLiteral("FC"), QStringLiteral("NC")}},
        {"{T.TC} in []", "1 = 0", {}},
        {"{T.D} like 'AB*5%?'", "[T].[D] LIKE ? ESCAPE '\\'", {QStringLiteral("AB%5\\%_")}},
        {"{T.Importe-Debe} = {T.NUMERO ASIENTO}", "[T].[Importe-Debe] = [T].[NUMERO ASIENTO]", {}},
        {"true", "1 = 1", {}},
    };
    for (const Caso &c : casos) {
        const ResultadoFormula r = TraduceFormulaSeleccion(QString::fromUtf8(c.formula));
        ASSERT_TRUE(r.ok) << c.formula << " " << s(r.error);
        EXPECT_EQ(s(r.condicion.sql), c.sql) << c.formula;
        EXPECT_EQ(r.condicion.parametros, c.parametros) << c.formula;
    }
}

TEST(FormulaSeleccion, FueraDelSubconjuntoEsUnErrorClaro)
{
    struct Caso { const char *formula; const char *dice; };
    const Caso casos[] = {
        {"( {A.X} + {A.Y}) <> 0", "carácter no admitido '+'"},
        {"ABS({A.X}) > 3", "la función 'ABS' no está admitida"},
        {"TrimLeft(TrimRight({A.X})) = 'a'", "la función 'TrimLeft' no está admitida"},
        {"{A.X} = 'a' and", "termina antes de tiempo"},
        {"{A.X}", "se esperaba una comparación"},
        {"{A.X] = 1", "falta la llave de cierre"},
        {"{A.X;DROP} = 1", "campo no válido"},
        {"{A} = 1", "campo no válido"},
        {"{A.X} = 'sin cerrar", "texto sin cerrar"},
        {"{A.X} = Date(2026,2,30)", "fecha no válida"},
        {"{A.X} = 1 {A.Y}", "sobra"},
        {"{A.X} =", "termina antes de tiempo"},
        {"{A.NOHAY} = 1", "no existe"},
    };
    const ValidaCampo valida = [](const QString &, const QString &campo) { return campo != u"NOHAY"; };
    for (const Caso &c : casos) {
        const ResultadoFormula r = TraduceFormulaSeleccion(QString::fromUtf8(c.formula), valida);
        EXPECT_FALSE(r.ok) << c.formula;
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.dice))) << c.formula << " -> " << s(r.error);
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("La fórmula de selección no se puede usar: "))) << s(r.error);
    }
    const ResultadoFormula orden = TraduceCamposOrden({QStringLiteral("+{T.A}"), QStringLiteral("-{T.B}"), QStringLiteral("{T.C}")});
    ASSERT_TRUE(orden.ok);
    EXPECT_EQ(s(orden.condicion.sql), "[T].[A] ASC, [T].[B] DESC, [T].[C] ASC");
    EXPECT_FALSE(TraduceCamposOrden({QStringLiteral("T.A; DROP")}).ok);
}

TEST(SalidaReporte, LeeLasFilasDelPuestoConLaFormulaYElOrden)
{
    BasePrueba db(QString::fromUtf8(kEsquema));
    SolicitudReporte sol;
    sol.archivoReporte = QStringLiteral("/reportes/RP_AnaliticoCtaCteQx.rpt");
    sol.formulaSeleccion = QStringLiteral("{Aux_Mayores.CUENTA} = '1001' AND {Aux_Mayores.FECHA} in Date(2026,1,1) to "
                                          "Date(2026,1,31) AND {Aux_Mayores.TC}<>'NCPE' OR {Aux_Mayores.DETALLE} like 'Fuera*'");
    sol.camposOrden = {QStringLiteral("-{Aux_Mayores.ID}")};
    sol.formulas = {QStringLiteral("Titulo = 'Cuenta corriente'"), QStringLiteral("Desde = '01/01/2026'")};
    sol.usuario = QStringLiteral("PC|ANA");
    TablaReporte t;
    const ResultadoSalida r = LeeTablaReporte(db.base(), sol, t);
    ASSERT_TRUE(r.ok) << s(r.error);
    EXPECT_EQ(s(t.titulo), "RP_AnaliticoCtaCteQx");
    EXPECT_EQ(s(t.encabezado.join(u'|')), "Titulo: Cuenta corriente|Desde: 01/01/2026");
    ASSERT_EQ(t.filas.size(), 2);
    EXPECT_EQ(t.filas[0].value(0).toInt(), 3);
    EXPECT_EQ(t.filas[1].value(0).toInt(), 1);
    EXPECT_EQ(s(TextoCelda(t.filas[1].value(4))), "10/01/2026");

    // A layout names its table and columns; a formula on another table is refused.
    RegistroDisenos::registra(QStringLiteral("rp_resumen"),
                              {QStringLiteral("Resumen"), QStringLiteral("AUX_MAYORES"), {QStringLiteral("CUENTA"), QStringLiteral("TC")}});
    sol.archivoReporte = QStringLiteral("RP_RESUMEN.RPT");
    sol.formulaSeleccion = QStringLiteral("{AUX_MAYORES.TC} = 'FC'");
    sol.camposOrden.clear();
    ASSERT_TRUE(LeeTablaReporte(db.base(), sol, t).ok);
    EXPECT_EQ(s(t.titulo), "Resumen");
    EXPECT_EQ(s(t.columnas.join(u',')), "CUENTA,TC");
    EXPECT_EQ(t.filas.size(), 2);

    struct Mal { const char *reporte; const char *formula; const char *dice; };
    const Mal males[] = {
        {"RP_RESUMEN", "{AUX_TMP.Cuenta} = '1'", "que el reporte no lee"},
        {"SIN_DISENO", "", "no nombra ninguna tabla"},
        {"SIN_DISENO", "{AUX_MAYORES.TC} = 'FC' and {AUX_TMP.Cuenta} = '1'", "nombra varias tablas"},
        {"SIN_DISENO", "{NOHAY.X} = 1", "no existe"},
        {"SIN_DISENO", "{AUX_MAYORES.NOHAY} = 1", "no existe"},
    };
    for (const Mal &m : males) {
        sol.archivoReporte = QString::fromUtf8(m.reporte);
        sol.formulaSeleccion = QString::fromUtf8(m.formula);
        const ResultadoSalida e = LeeTablaReporte(db.base(), sol, t);
        EXPECT_FALSE(e.ok) << m.formula;
        EXPECT_TRUE(e.error.contains(QString::fromUtf8(m.dice))) << m.formula << " -> " << s(e.error);
    }
}

TEST(SalidaReporte, EscribeLosCuatroFormatosYSoloElArchivoPedido)
{
    QTemporaryDir dir;
    TablaReporte t;
    t.titulo = QStringLiteral("Ventas <enero>");
    t.encabezado = {QStringLiteral("Desde: 01/01/2026")};
    t.columnas = {QStringLiteral("CUENTA"), QStringLiteral("IMPORTE"), QStringLiteral("FECHA")};
    for (int i = 0; i < 300; ++i)
        t.filas << QVariantList{QStringLiteral("C&%1").arg(i), 1234.5 + i, QStringLiteral("2026-01-31 00:00:00")};

    struct Caso { FormatoSalida formato; const char *archivo; const char *empieza; };
    const Caso casos[] = {
        {FormatoSalida::Pdf, "r.pdf", "%PDF"},
        {FormatoSalida::Html, "r.html", "<!DOCTYPE html>"},
        {FormatoSalida::Xlsx, "r.xlsx", "PK"},
        {FormatoSalida::Texto, "r.txt", "Ventas <enero>"},
    };
    for (const Caso &c : casos) {
        const QString ruta = dir.filePath(QString::fromUtf8(c.archivo));
        const ResultadoSalida r = EscribeTablaReporte(t, c.formato, ruta);
        ASSERT_TRUE(r.ok) << c.archivo << " " << s(r.error);
        EXPECT_TRUE(lee(ruta).startsWith(c.empieza)) << c.archivo;
    }
    const QByteArray html = lee(dir.filePath(QStringLiteral("r.html")));
    EXPECT_TRUE(html.contains("<h1>Ventas &lt;enero&gt;</h1>"));
    EXPECT_TRUE(html.contains("<td>C&amp;7</td><td class=\"n\">1.241,50</td><td>31/01/2026</td>"));
    const QByteArray texto = lee(dir.filePath(QStringLiteral("r.txt")));
    EXPECT_TRUE(texto.contains("C&0     1.234,50  31/01/2026\n")) << texto.left(300).constData();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4) << "no partial files left behind";

    // A target that cannot be written is an error, never a silent success.
    const ResultadoSalida mal = EscribeTablaReporte(t, FormatoSalida::Xlsx, dir.filePath(QStringLiteral("no/hay/r.xlsx")));
    EXPECT_FALSE(mal.ok);
    EXPECT_FALSE(mal.error.isEmpty());
    EXPECT_FALSE(EscribeTablaReporte(t, FormatoSalida::Pdf, dir.filePath(QStringLiteral("no/hay/r.pdf"))).ok);
    EXPECT_FALSE(EscribeTablaReporte(t, FormatoSalida::Html, QString()).ok);
}

TEST(SalidaReporte, GeneraHastaElArchivoYRechazaDestinosQueNoTiene)
{
    BasePrueba db(QString::fromUtf8(kEsquema));
    QTemporaryDir dir;
    SolicitudReporte sol;
    sol.archivoReporte = QStringLiteral("Mayor.rpt");
    sol.formulaSeleccion = QStringLiteral("{AUX_MAYORES.TC} = 'FC'");
    sol.formato = FormatoSalida::Pdf;
    sol.archivoSalida = dir.filePath(QStringLiteral("mayor.pdf"));
    ASSERT_TRUE(GeneraReporte(db.base(), sol).ok);
    EXPECT_TRUE(lee(sol.archivoSalida).startsWith("%PDF"));

    sol.destino = DestinoReporte::Impresora;
    sol.archivoSalida = dir.filePath(QStringLiteral("otro.pdf"));
    const ResultadoSalida r = GeneraReporte(db.base(), sol);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("impresora")));
    EXPECT_FALSE(QFile::exists(sol.archivoSalida));
}

TEST(HttpPost, HostLocal)
{
    struct Caso { const char *host; bool local; };
    const Caso casos[] = {{"localhost", true},  {"LOCALHOST", true},   {"127.0.0.1", true}, {"127.8.9.1", true},
                          {"[::1]", true},      {"::1", true},         {"10.0.0.1", false}, {"orva.example.com", false},
                          {"localhost.evil.com", false}, {"", false}};
    for (const Caso &c : casos) EXPECT_EQ(EsHostLocal(QString::fromUtf8(c.host)), c.local) << c.host;
}
