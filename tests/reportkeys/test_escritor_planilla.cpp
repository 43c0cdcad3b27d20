// The cells of the planilla page, by the kind of each value: texts escaped,
// integers as they are, reals as amounts, Null empty with its column's
// alignment, the margin over the cost, and the group and final totals.

#include "core/contexto_prueba.h"
#include "core/exportar.h"
#include "core/formato.h"
#include "pages/enlaces.h"
#include "reportkeys/escritor_planilla.h"
#include "reportkeys/pagina_planilla.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QString kMovimientos = QStringLiteral(
    "CREATE TABLE M (Grupo VARCHAR(10) COLLATE SERVIDOR, Tc VARCHAR(4) COLLATE SERVIDOR,"
    " Texto VARCHAR(40) COLLATE SERVIDOR, Entero INTEGER, Importe DOUBLE, Nada VARCHAR(10) COLLATE SERVIDOR,"
    " DetalleArt VARCHAR(10) COLLATE SERVIDOR, ImporteUtilidad DOUBLE, Costo DOUBLE, Utilidad DOUBLE);"
    "INSERT INTO M VALUES ('G1', 'FC', 'a & b <c>', 7, 1234.5, NULL, 'oculto', 12345.25, 100, 25);"
    "INSERT INTO M VALUES ('G1', 'NC', '\u00f1and\u00fa', -3, -0.005, NULL, 'x', 0, 0, 5);"
    "INSERT INTO M VALUES ('G2', 'FC', 'x', 0, 2, NULL, 'y', 1, 50, NULL)");

QStringList lineas(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
}

TEST(EscritorPlanilla, CeldasPorClaseDeValorYTotales)
{
    ContextoPrueba c{kMovimientos};
    c.ctx.sesion.gCantidadDecimales = QStringLiteral("2");
    EstadoPlanilla estado;
    estado.CamposCorte1 = QStringLiteral("Grupo");
    estado.CamposSuma = QStringLiteral("Entero,Importe");
    EntornoPlanilla entorno;
    entorno.archivoLog = c.db.carpeta() + QStringLiteral("/V_TESKA_SQL.log");
    entorno.tipoComprobanteVacio = false;   // no current-balance row
    entorno.reporta = [](const ErrorEjecucion &e) {
        ADD_FAILURE() << e.Descripcion.toStdString();
        return 3;
    };
    QString titulo = QStringLiteral("PRUEBA");
    const QString archivo = c.db.carpeta() + QStringLiteral("/pagina.html");
    const ResultadoPlanilla r = writeHTMLNew(
        c.db.base(), estado, archivo, titulo,
        {QStringLiteral("SELECT Tc, Grupo, Texto, Entero, Importe, Nada, DetalleArt, ImporteUtilidad, Costo, Utilidad "
                        "FROM M ORDER BY Grupo, Tc"),
         {}},
        false, entorno);
    ASSERT_TRUE(r.completa);
    EXPECT_EQ(r.filasLeidas, 3);

    const FormatoImporte importe(DecimalesMoneda::DeLaSesion, true), dos(2, false), utilidad(2, true);
    const auto monto = [](const char *t) { return Currency::desdeTexto(QString::fromLatin1(t)); };
    const auto celda = [](const QString &clase, bool derecha, const QString &texto) {
        return QStringLiteral("<TD CLASS=") + clase + (derecha ? QStringLiteral(" ALIGN=Right >") : QStringLiteral(" ALIGN=left >")) +
               texto;
    };
    const QString impar = QStringLiteral("TableRowImpar"), par = QStringLiteral("TableRowPar");
    const QStringList l = lineas(archivo);
    const QStringList filas[] = {
        {QStringLiteral("<TD CLASS=TableRowImpar ALIGN=left >FC </TD>"),
         celda(impar, false, QStringLiteral("a &amp; b &lt;c&gt; </TD>")), celda(impar, true, QStringLiteral("7 </TD>")),
         celda(impar, true, importe(monto("1234.5")) + QStringLiteral(" </TD>")), celda(impar, false, QStringLiteral(" </TD>")),
         celda(impar, true, QStringLiteral("12.345,25 $ </TD>")),
         celda(impar, true, importe(monto("100")) + QStringLiteral(" </TD>")),
         celda(impar, true, dos(monto("25")) + QStringLiteral(" % </TD>"))},
        {QStringLiteral("<TD CLASS=TableRowPar ALIGN=left >NC </TD>"),
         celda(par, false, QStringLiteral("&#241;and&#250; </TD>")), celda(par, true, QStringLiteral("-3 </TD>")),
         celda(par, true, importe(monto("-0.005")) + QStringLiteral(" </TD>")), celda(par, false, QStringLiteral(" </TD>")),
         celda(par, true, utilidad(monto("0")) + QStringLiteral(" $ </TD>")),
         celda(par, true, importe(monto("0")) + QStringLiteral(" </TD>")), celda(par, true, QStringLiteral("0 %</TD>"))},
    };
    for (const QStringList &fila : filas) {
        const qsizetype i = l.indexOf(fila.first());
        ASSERT_GE(i, 0) << fila.first().toStdString();
        EXPECT_EQ(l.mid(i, fila.size()), fila);
    }
    // The third row's margin has no value: it goes as 0 over its cost.
    EXPECT_TRUE(l.contains(celda(impar, true, dos(monto("0")) + QStringLiteral(" % </TD>"))));
    EXPECT_FALSE(l.join(u'\n').contains(QStringLiteral("oculto")));

    // Totals of the listed columns only, each as its column's rows show
    // their values: whole numbers for the integers, amounts for the
    // amounts, each row's amount rounded to cents before it is added.
    const QString total = QStringLiteral("<TD CLASS=TableSubcaption ALIGN=right>");
    const qsizetype grupo = l.indexOf(QStringLiteral("<TD CLASS=TableSubcaption>TOTALES GRUPO </TD>"));
    ASSERT_GE(grupo, 0);
    EXPECT_EQ(l.mid(grupo + 1, 3), (QStringList{QStringLiteral("<TD CLASS=TableSubcaption ALIGN=right>  </TD>"),
                                                 total + QStringLiteral("4 </TD>"),
                                                 total + importe(monto("1234.5")) + QStringLiteral(" </TD>")}));
    const qsizetype final_ = l.indexOf(QStringLiteral("<TD CLASS=TableSubcaption>TOTAL FINAL </TD>"));
    ASSERT_GE(final_, 0);
    EXPECT_EQ(l.mid(final_ + 2, 2), (QStringList{total + QStringLiteral("4 </TD>"),
                                                  total + importe(monto("1236.5")) + QStringLiteral(" </TD>")}));
}

}  // namespace

namespace {

// A break column the result lacks fails at the first row it is read, is
// reported, and ends the page without harm; an empty result never reads it.
TEST(EscritorPlanilla, ColumnaDeCorteQueFaltaSeInformaEnLaPrimeraFila)
{
    ContextoPrueba c{kMovimientos};
    for (const char *donde : {"", " WHERE 0"}) {
        EstadoPlanilla estado;
        estado.CamposCorte1 = QStringLiteral("NoExiste");
        EntornoPlanilla entorno;
        entorno.archivoLog = c.db.carpeta() + QStringLiteral("/V_TESKA_SQL.log");
        entorno.tipoComprobanteVacio = false;
        QStringList errores;
        entorno.reporta = [&](const ErrorEjecucion &e) {
            errores << e.Descripcion;
            return 3;
        };
        QString titulo = QStringLiteral("PRUEBA");
        const QString archivo = c.db.carpeta() + QStringLiteral("/pagina.html");
        const ResultadoPlanilla r = writeHTMLNew(
            c.db.base(), estado, archivo, titulo,
            {QStringLiteral("SELECT Tc, Texto FROM M") + QString::fromLatin1(donde), {}}, false, entorno);
        if (*donde) {
            EXPECT_TRUE(r.completa);
            EXPECT_TRUE(errores.isEmpty());
        } else {
            EXPECT_FALSE(r.completa);
            ASSERT_EQ(errores.size(), 1);
            EXPECT_TRUE(errores.first().contains(QStringLiteral("NoExiste")));
        }
    }
}

// A classification code is data: in the row's class it keeps only letters,
// digits and "_", and the style sheet names the same class.
TEST(EscritorPlanilla, ClaseDeClasificacionSinMarcado)
{
    const QString hostil = QStringLiteral("X><img src=x onerror=alert(1)><B");
    ContextoPrueba c{QStringLiteral(
        "CREATE TABLE TA_CLASIFICACIONES (codigo VARCHAR(40) COLLATE SERVIDOR PRIMARY KEY, Color INTEGER);"
        "CREATE TABLE MA_CUENTASADIC (CODIGO VARCHAR(15) COLLATE SERVIDOR PRIMARY KEY,"
        " clasificacion VARCHAR(40) COLLATE SERVIDOR);"
        "CREATE TABLE C (Cuenta VARCHAR(15) COLLATE SERVIDOR, Texto VARCHAR(10) COLLATE SERVIDOR)")};
    c.db.ejecuta(QStringLiteral("INSERT INTO C VALUES ('1', 'uno')"));
    ASSERT_TRUE(c.db.base().EjecutaSQL(QStringLiteral("INSERT INTO MA_CUENTASADIC VALUES ('1', ?)"), {hostil}));
    ASSERT_TRUE(c.db.base().EjecutaSQL(QStringLiteral("INSERT INTO TA_CLASIFICACIONES VALUES (?, 255)"), {hostil}));
    EstadoPlanilla estado;
    EntornoPlanilla entorno;
    entorno.archivoLog = c.db.carpeta() + QStringLiteral("/V_TESKA_SQL.log");
    entorno.pintarClasificacion = true;
    entorno.tipoComprobanteVacio = false;
    QString titulo = QStringLiteral("PRUEBA");
    const QString archivo = c.db.carpeta() + QStringLiteral("/pagina.html");
    ASSERT_TRUE(writeHTMLNew(c.db.base(), estado, archivo, titulo, {QStringLiteral("SELECT Cuenta, Texto FROM C"), {}},
                             false, entorno)
                    .completa);
    const QString pagina = lineas(archivo).join(u'\n');
    const QString clase = QStringLiteral("TableRowClasificacionXimgsrcxonerroralert1B");
    EXPECT_EQ(ClaseClasificacion(hostil), clase);
    EXPECT_TRUE(pagina.contains(QStringLiteral("<TD CLASS=") + clase + u' ')) << pagina.toStdString();
    EXPECT_FALSE(pagina.contains(QStringLiteral("<img"), Qt::CaseInsensitive));
    EXPECT_FALSE(pagina.contains(QStringLiteral("onerror=")));
    const QStringList hoja = LineasEstiloPlanilla({{hostil, QStringLiteral("255")}});
    EXPECT_TRUE(hoja.contains(u'.' + clase + QStringLiteral("{ background: #FF0000; font-size: 10; FONT-FAMILY: Verdana; "
                                                           "font-color: black;}")))
        << hoja.join(u'\n').toStdString();
}

// A column keeps one type down the page: a DECIMAL column shows every value
// as an amount, whole ones too (the engine stores them as integers); a
// numeric "Utilidad" over no cost is "0 %"; dates show as the screens show
// them, the time only when it is not midnight; a computed column takes the
// type of its first value.
TEST(EscritorPlanilla, UnTipoPorColumnaYFechasComoSeMuestran)
{
    ContextoPrueba c{QStringLiteral(
        "CREATE TABLE V (Cuenta VARCHAR(10) COLLATE SERVIDOR, Fecha DATETIME, Importe DECIMAL(18,4),"
        " Costo DECIMAL(18,4), Utilidad DECIMAL(18,4), ImporteUtilidad DECIMAL(18,4), Cantidad INTEGER);"
        "INSERT INTO V VALUES ('A', '2025-01-02 00:00:00', 46491.27, 10, 2.5, 1.5, 4);"
        "INSERT INTO V VALUES ('B', '2025-01-03 10:30:00', 66686, 0, 5, 3, 2)")};
    c.ctx.sesion.gCantidadDecimales = QStringLiteral("2");
    EstadoPlanilla estado;
    EntornoPlanilla entorno;
    entorno.archivoLog = c.db.carpeta() + QStringLiteral("/V_TESKA_SQL.log");
    entorno.tipoComprobanteVacio = false;
    entorno.reporta = [](const ErrorEjecucion &e) {
        ADD_FAILURE() << e.Descripcion.toStdString();
        return 3;
    };
    QString titulo = QStringLiteral("PRUEBA");
    const QString archivo = c.db.carpeta() + QStringLiteral("/pagina.html");
    ASSERT_TRUE(writeHTMLNew(c.db.base(), estado, archivo, titulo,
                             {QStringLiteral("SELECT Cuenta, Fecha, Importe, Costo, Utilidad, ImporteUtilidad, "
                                             "Importe * 2 AS Doble, Cantidad * 10 AS Decenas FROM V ORDER BY Cuenta"),
                              {}},
                             false, entorno)
                    .completa);
    const FormatoImporte importe(DecimalesMoneda::DeLaSesion, true), dos(2, false);
    const auto monto = [](const char *t) { return Currency::desdeTexto(QString::fromLatin1(t)); };
    const auto derecha = [](const QString &clase, const QString &texto) {
        return QStringLiteral("<TD CLASS=") + clase + QStringLiteral(" ALIGN=Right >") + texto;
    };
    const auto izquierda = [](const QString &clase, const QString &texto) {
        return QStringLiteral("<TD CLASS=") + clase + QStringLiteral(" ALIGN=left >") + texto;
    };
    const QString impar = QStringLiteral("TableRowImpar"), par = QStringLiteral("TableRowPar");
    const QStringList l = lineas(archivo);
    const QStringList filas[] = {
        {izquierda(impar, QStringLiteral("A </TD>")), izquierda(impar, QStringLiteral("02/01/2025 </TD>")),
         derecha(impar, importe(monto("46491.27")) + QStringLiteral(" </TD>")),
         derecha(impar, importe(monto("10")) + QStringLiteral(" </TD>")),
         derecha(impar, dos(monto("25")) + QStringLiteral(" % </TD>")),
         derecha(impar, dos(monto("1.5")) + QStringLiteral(" $ </TD>")),
         derecha(impar, importe(monto("92982.54")) + QStringLiteral(" </TD>")),
         derecha(impar, QStringLiteral("40 </TD>"))},
        {izquierda(par, QStringLiteral("B </TD>")), izquierda(par, QStringLiteral("03/01/2025 10:30:00 </TD>")),
         derecha(par, importe(monto("66686")) + QStringLiteral(" </TD>")),
         derecha(par, importe(monto("0")) + QStringLiteral(" </TD>")), derecha(par, QStringLiteral("0 %</TD>")),
         derecha(par, dos(monto("3")) + QStringLiteral(" $ </TD>")),
         derecha(par, importe(monto("133372")) + QStringLiteral(" </TD>")),
         derecha(par, QStringLiteral("20 </TD>"))},
    };
    for (const QStringList &fila : filas) {
        const qsizetype i = l.indexOf(fila.first());
        ASSERT_GE(i, 0) << fila.first().toStdString() << "\n" << l.join(u'\n').toStdString();
        EXPECT_EQ(l.mid(i, fila.size()).join(u'\n').toStdString(), fila.join(u'\n').toStdString());
    }
}

// The SQL log keeps one line per statement, whatever line breaks its values hold.
TEST(EscritorPlanilla, LineaDelLogSqlNoSePuedeFalsificar)
{
    const QDateTime t(QDate(2024, 3, 10), QTime(14, 5, 9));
    const QString falsa = QStringLiteral("10/03/2024 14:05:09 | DELETE FROM TA_USUARIOS");
    for (const QString &corte : {QStringLiteral("\r\n"), QStringLiteral("\v"), QStringLiteral("\f"),
                                 QString(QChar(0x85)), QString(QChar(0x2028)), QString(QChar(0x2029))}) {
        const QString linea =
            LineaLogPlanilla(t, {QStringLiteral("SELECT 1") + corte + falsa, {QString(QStringLiteral("x") + corte + falsa)}});
        EXPECT_EQ(linea, TextoEnUnaLinea(linea));
        EXPECT_TRUE(linea.startsWith(QStringLiteral("10/03/2024 14:05:09 | SELECT 1 10/03/2024"))) << linea.toStdString();
    }
}

}  // namespace

namespace {

// Accounts whose classification can be read, except that of C2, whose
// reading fails in the database (a malformed JSON text read as JSON).
const QString kClasificadas = kMovimientos + QStringLiteral(
    ";CREATE TABLE MC (Cuenta VARCHAR(15), Importe DOUBLE);"
    "INSERT INTO MC VALUES ('C1', 10); INSERT INTO MC VALUES ('C2', 20); INSERT INTO MC VALUES ('C3', 30);"
    "INSERT INTO MC VALUES ('C2', 40);"
    "CREATE TABLE CA (codigo VARCHAR(15), clas VARCHAR(4));"
    "INSERT INTO CA VALUES ('C1', '1'); INSERT INTO CA VALUES ('C2', '2'); INSERT INTO CA VALUES ('C3', '');"
    "CREATE VIEW ma_cuentasadic AS SELECT codigo,"
    " CASE WHEN codigo = 'C2' THEN json_extract('no es json', '$') ELSE clas END AS clasificacion FROM CA;"
    "CREATE TABLE ta_clasificaciones (codigo VARCHAR(4), Color INTEGER);"
    "INSERT INTO ta_clasificaciones VALUES ('   1', 255)");

struct Corrida {
    ResultadoPlanilla r;
    QStringList errores;
    QString html;
};

Corrida Corre(ContextoPrueba &c, const QString &sql, QList<int> respuestas, bool pintar = false,
              const QString &archivo = {})
{
    Corrida k;
    EstadoPlanilla estado;
    estado.CamposSuma = QStringLiteral("Importe");
    EntornoPlanilla entorno;
    entorno.archivoLog = c.db.carpeta() + QStringLiteral("/V_TESKA_SQL.log");
    entorno.tipoComprobanteVacio = false;
    entorno.pintarClasificacion = pintar;
    entorno.reporta = [&](const ErrorEjecucion &e) {
        k.errores << e.Descripcion;
        return respuestas.isEmpty() ? Respuesta::Ignorar : respuestas.takeFirst();
    };
    QString titulo = QStringLiteral("PRUEBA");
    const QString ruta = archivo.isEmpty() ? c.db.carpeta() + QStringLiteral("/pagina.html") : archivo;
    EXPECT_NO_THROW(k.r = writeHTMLNew(c.db.base(), estado, ruta, titulo, {sql, {}}, false, entorno));
    QFile f(ruta);
    if (archivo.isEmpty() && f.open(QIODevice::ReadOnly)) k.html = QString::fromLatin1(f.readAll());
    return k;
}

}  // namespace

// "Ignorar" goes on with the next statement: a row whose classification
// cannot be read is reported and still written, and so are the rows after
// it and the totals; "Reintentar" reads it again.
TEST(EscritorPlanilla, IgnorarSigueConLaFilaSiguiente)
{
    ContextoPrueba c{kClasificadas};
    const QString sql = QStringLiteral("SELECT Cuenta, Importe FROM MC ORDER BY Importe");
    Corrida k = Corre(c, sql, {}, true);
    EXPECT_EQ(k.errores.size(), 2);   // the two rows of C2
    EXPECT_TRUE(k.r.completa);
    EXPECT_EQ(k.r.filasLeidas, 4);
    for (const char *cuenta : {">C1 </TD>", ">C2 </TD>", ">C3 </TD>"}) EXPECT_TRUE(k.html.contains(QLatin1StringView(cuenta)));
    EXPECT_EQ(k.html.count(QStringLiteral(">C2 </TD>")), 2);
    EXPECT_TRUE(k.html.contains(QStringLiteral("<TD CLASS=TableRowClasificacion1 ALIGN=left >C1 </TD>")));
    EXPECT_TRUE(k.html.contains(QStringLiteral("TOTAL FINAL")));
    EXPECT_FALSE(k.html.contains(QStringLiteral("PAGINA INCOMPLETA")));

    k = Corre(c, sql, {Respuesta::Reintentar, Respuesta::Ignorar, Respuesta::Ignorar}, true);
    EXPECT_EQ(k.errores.size(), 3);
    EXPECT_EQ(k.html.count(QStringLiteral(">C2 </TD>")), 2);

    // Any other answer leaves: the page ends there and says so.
    k = Corre(c, sql, {Respuesta::Abortar}, true);
    EXPECT_EQ(k.errores.size(), 1);
    EXPECT_FALSE(k.r.completa);
    EXPECT_TRUE(k.html.contains(QStringLiteral(">C1 </TD>")));
    EXPECT_FALSE(k.html.contains(QStringLiteral(">C3 </TD>")));
    EXPECT_FALSE(k.html.contains(QStringLiteral("TOTAL FINAL")));
    EXPECT_TRUE(k.html.contains(QStringLiteral("PAGINA INCOMPLETA")));
}

// A row that fails half written leaves nothing of itself: with "Ignorar"
// each failing row is reported and left out, the totals still written.
TEST(EscritorPlanilla, FilaQueFallaNoQuedaAMedias)
{
    ContextoPrueba c{kMovimientos};
    // A margin without its cost column fails at the margin cell.
    const Corrida k = Corre(c, QStringLiteral("SELECT Tc, Texto, Importe, Utilidad FROM M"), {});
    EXPECT_EQ(k.errores.size(), 3);
    EXPECT_FALSE(k.html.contains(QStringLiteral("a &amp; b")));
    EXPECT_FALSE(k.html.contains(QStringLiteral("ALIGN=left >FC </TD>")));
    EXPECT_TRUE(k.html.contains(QStringLiteral("TOTAL FINAL")));
    // Not a cell of any data row.
    EXPECT_FALSE(k.html.contains(QStringLiteral("<TD CLASS=TableRowImpar")));
    EXPECT_FALSE(k.html.contains(QStringLiteral("<TD CLASS=TableRowPar")));
}

// The page written onto a full device: the failure is reported once, and
// nothing of it escapes the writer.
TEST(EscritorPlanilla, DiscoLlenoSeInformaUnaVez)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full";
    ContextoPrueba c{kMovimientos};
    for (int respuesta : {Respuesta::Ignorar, Respuesta::Reintentar, Respuesta::Abortar}) {
        const Corrida k = Corre(c, QStringLiteral("SELECT Tc, Texto, Importe FROM M"), {respuesta, respuesta, respuesta},
                                false, QStringLiteral("/dev/full"));
        EXPECT_EQ(k.errores.size(), 1) << respuesta;
        EXPECT_FALSE(k.r.completa) << respuesta;
    }
}

namespace {

// Each row's link holds its link fields' names and values as LinkCampoValor
// writes them, whatever the values hold: blanks, "/", signs that a link
// marks, letters beyond ASCII, an empty text, Null, an integer.
TEST(EscritorPlanilla, EnlaceDeCadaFilaComoLinkCampoValor)
{
    ContextoPrueba c{QStringLiteral(
        "CREATE TABLE L (Orden INTEGER, Tc VARCHAR(4) COLLATE SERVIDOR, Texto VARCHAR(40) COLLATE SERVIDOR,"
        " Entero INTEGER);"
        "INSERT INTO L VALUES (1, 'FC', 'a b/c', 7);"
        "INSERT INTO L VALUES (2, 'FC', 'x&y~z=1''\"<>%#?', -3);"
        "INSERT INTO L VALUES (3, 'NC', '\u00f1and\u00fa', 0);"
        "INSERT INTO L VALUES (4, 'NC', '', NULL);"
        "INSERT INTO L VALUES (5, 'ND', NULL, 12)")};
    // Links of texts alone, and of a text and an integer.
    for (const bool conEntero : {false, true}) {
        EstadoPlanilla estado;
        estado.CamposLink = conEntero ? QStringLiteral("Texto,Entero") : QStringLiteral("Tc,Texto");
        EntornoPlanilla entorno;
        entorno.archivoLog = c.db.carpeta() + QStringLiteral("/V_TESKA_SQL.log");
        entorno.tipoComprobanteVacio = false;
        entorno.reporta = [](const ErrorEjecucion &e) {
            ADD_FAILURE() << e.Descripcion.toStdString();
            return 3;
        };
        QString titulo = QStringLiteral("PRUEBA");
        const QString archivo = c.db.carpeta() + QStringLiteral("/enlaces.html");
        const ResultadoPlanilla r = writeHTMLNew(
            c.db.base(), estado, archivo, titulo,
            {QStringLiteral("SELECT Tc, Texto, Entero FROM L ORDER BY Orden"), {}}, false, entorno);
        ASSERT_TRUE(r.completa);
        EXPECT_EQ(r.filasLeidas, 5);
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString pagina = QString::fromLatin1(f.readAll());
        const struct {
            const char16_t *tc, *texto, *entero;
        } casos[] = {
            {u"FC", u"a b/c", u"7"},
            {u"FC", u"x&y~z=1'\"<>%#?", u"-3"},
            {u"NC", u"\u00f1and\u00fa", u"0"},
            {u"NC", u"", u""},
            {u"ND", u"", u"12"},
        };
        qsizetype desde = 0;
        for (const auto &caso : casos) {
            const QString tc = QString::fromUtf16(caso.tc), texto = QString::fromUtf16(caso.texto);
            const QString link =
                conEntero ? LinkCampoValor({{QStringLiteral("Texto"), texto},
                                            {QStringLiteral("Entero"), QString::fromUtf16(caso.entero)}})
                          : LinkCampoValor({{QStringLiteral("Tc"), tc}, {QStringLiteral("Texto"), texto}});
            const QString celda = QStringLiteral("<A HREF=") + link + QStringLiteral("><B>") + tc + QStringLiteral("</B> </TD>");
            const qsizetype i = pagina.indexOf(celda, desde);
            EXPECT_GE(i, 0) << conEntero << " " << texto.toStdString();
            if (i >= 0) desde = i + celda.size();
        }
    }
}

}  // namespace
