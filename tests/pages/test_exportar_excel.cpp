// The spreadsheet exports: a query's result and a list's content written to
// a workbook and read back (cells, formats, fills, totals), the file left
// whole when an export fails half way, and the column letters.

#include "pages/export/exportar_excel.h"
#include "support/base_prueba.h"
#include "support/lector_xlsx.h"

#include <QDir>

#include <csignal>
#include <sys/resource.h>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

std::string s(const QString &q) { return q.toStdString(); }

// What kind of cell the first sheet holds at a reference ("C3"), as a
// spreadsheet program reads it: "texto" (an inline or shared string),
// "numero" (a number, dates included), "" when there is no such cell.
QString ClaseCelda(const QString &archivo, const QString &referencia)
{
    QXmlStreamReader x(LeeZip(archivo).value(QStringLiteral("xl/worksheets/sheet1.xml")));
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement() || x.name() != u"c" || x.attributes().value(QStringLiteral("r")) != referencia) continue;
        const QStringView t = x.attributes().value(QStringLiteral("t"));
        return t == u"inlineStr" || t == u"s" || t == u"str" ? QStringLiteral("texto") : QStringLiteral("numero");
    }
    return {};
}

class Cartel : public CartelEspera {
public:
    void CartelInicio(const QString &titulo, int permiteCancelar) override
    {
        eventos << QStringLiteral("inicio:%1:%2").arg(titulo).arg(permiteCancelar);
    }
    void CartelMostrar(bool &cancelado, const std::optional<QVariant> &, const std::optional<QVariant> &,
                       const std::optional<QVariant> &l3) override
    {
        eventos << QStringLiteral("mostrar:") + (l3 ? l3->toString() : QString());
        cancelado = ++vistas == cancelarEn;
    }
    void CartelCerrar() override { eventos << QStringLiteral("cerrar"); }
    QStringList eventos;
    int vistas = 0, cancelarEn = -1;
};

const QString kEsquema = QStringLiteral(
    "CREATE TABLE VENTAS (ID INTEGER, Nombre VARCHAR(30), Cantidad INTEGER, Importe DECIMAL(19,4), Fecha DATETIME,"
    " Hora DATETIME);"
    "INSERT INTO VENTAS VALUES (1, ' Garcia ', 5, 1234.5, '2026-03-05 00:00:00', '2026-03-05 10:30:00');"
    "INSERT INTO VENTAS VALUES (2, 'O''Brien', 2, 0, '2026-03-06 00:00:00', '2026-03-06 11:00:15');"
    "INSERT INTO VENTAS VALUES (3, 'Perez', 7, 100.25, '2026-03-07 00:00:00', NULL)");
const SentenciaSQL kConsulta{QStringLiteral("SELECT ID, Nombre, Cantidad, Importe, Fecha, Hora FROM VENTAS ORDER BY ID"), {}};

class ExportarExcel : public ::testing::Test {
protected:
    ExportarExcel() : db(kEsquema)
    {
        e.cartel = &cartel;
        e.fechaServidor = [] { return QDate(2026, 12, 14); };
        e.reporta = [this](const ErrorEjecucion &x) {
            errores << x.Descripcion;
            return Respuesta::Abortar;
        };
        e.avisa = [this](const QString &t) { avisos << t; };
        e.abre = [this](const QString &archivo, const std::function<void()> &) {
            abiertos << archivo;
            return abre;
        };
        e.carpeta = carpeta.path();
        e.ahora = [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); };
    }
    BasePrueba db;
    Cartel cartel;
    EntornoExcel e;
    QStringList errores, avisos, abiertos;
    bool abre = true;
    QTemporaryDir carpeta;
};

} // namespace

TEST(LetraColumnaExcel, SigueLaReglaGeneralPasadaLaAZ)
{
    const struct { int indice; const char *letras; } casos[] = {
        {0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}, {-1, ""},
    };
    for (const auto &c : casos) EXPECT_EQ(LetraColumnaExcel(c.indice), QLatin1StringView(c.letras)) << c.indice;
}

TEST_F(ExportarExcel, ConsultaALibroConFormatosRellenosYTotales)
{
    const QString archivo = carpeta.filePath(QStringLiteral("ventas.xlsx"));
    ModExportarExcel m(e);
    const ResultadoExportacion r =
        m.ExportarExcelPorRS(db.base(), kConsulta, 0, QStringLiteral("Ventas"), {}, archivo, {}, 0,
                             QStringLiteral("Importe,Cantidad, Nombre"));
    ASSERT_EQ(r.archivo, archivo) << s(errores.join(u'\n'));
    EXPECT_EQ(r.filas, 3);
    EXPECT_TRUE(abiertos.isEmpty());   // saved under the caller's name, not shown
    EXPECT_TRUE(errores.isEmpty());
    EXPECT_EQ(cartel.eventos.first(), QStringLiteral("inicio:Exportando a Excel:1"));
    EXPECT_TRUE(cartel.eventos.contains(QStringLiteral("mostrar:3 de 3")));
    EXPECT_EQ(cartel.eventos.last(), QStringLiteral("cerrar"));

    const QVector<QStringList> c = CeldasXlsx(archivo);
    ASSERT_EQ(c.size(), 6);
    // Title row with the server's day and month in the last column but one;
    // the field "ID" stays out; the title makes the header row 2.
    EXPECT_EQ(c[0].value(0), QStringLiteral("Ventas"));
    EXPECT_EQ(c[0].value(4), QStringLiteral("14/12"));
    EXPECT_EQ(c[1], (QStringList{"Nombre", "Cantidad", "Importe", "Fecha", "Hora"}));
    EXPECT_EQ(c[2].value(0), QStringLiteral("Garcia"));   // texts trimmed
    EXPECT_EQ(c[3].value(0), QStringLiteral("O'Brien"));
    EXPECT_EQ(c[2].value(2).toDouble(), 1234.5);
    EXPECT_EQ(c[2].value(3).toDouble(), 46086);   // 05/03/2026 as a serial day
    // Totals over the first to the last data row, only for the exact names.
    EXPECT_EQ(c[5].value(2).toDouble(), 1334.75);
    EXPECT_EQ(c[5].value(1).toDouble(), 14);
    EXPECT_TRUE(c[5].value(0).isEmpty());

    const QHash<QString, AspectoCelda> a = AspectoXlsx(archivo);
    EXPECT_TRUE(a.value(QStringLiteral("A1")).negrita);
    EXPECT_EQ(a.value(QStringLiteral("A2")).relleno, QStringLiteral("FF0000FF"));   // blue header
    EXPECT_TRUE(a.value(QStringLiteral("A2")).negrita);
    EXPECT_EQ(a.value(QStringLiteral("C3")).formato, QStringLiteral("#,##0.00"));
    EXPECT_EQ(a.value(QStringLiteral("B3")).formato, QStringLiteral("General"));
    EXPECT_EQ(a.value(QStringLiteral("D3")).formato, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(a.value(QStringLiteral("E3")).formato, QStringLiteral("hh:mm:ss"));
    // Every other row grey, from the first data row.
    EXPECT_EQ(a.value(QStringLiteral("A3")).relleno, QStringLiteral("FFC0C0C0"));
    EXPECT_TRUE(a.value(QStringLiteral("A4")).relleno.isEmpty());
    EXPECT_EQ(a.value(QStringLiteral("A5")).relleno, QStringLiteral("FFC0C0C0"));
    EXPECT_EQ(a.value(QStringLiteral("C6")).formula, QStringLiteral("SUM(C3:C5)"));
    EXPECT_EQ(a.value(QStringLiteral("B6")).formula, QStringLiteral("SUM(B3:B5)"));
    EXPECT_TRUE(a.value(QStringLiteral("C6")).negrita);

    // With neither title nor subtitle the header is row 1 and the totals start at row 2.
    m.ExportarExcelPorRS(db.base(), kConsulta, 0, {}, {}, archivo, {}, 0, QStringLiteral("Importe"));
    const QVector<QStringList> sin = CeldasXlsx(archivo);
    EXPECT_EQ(sin[0].value(0), QStringLiteral("Nombre"));
    EXPECT_EQ(AspectoXlsx(archivo).value(QStringLiteral("C5")).formula, QStringLiteral("SUM(C2:C4)"));
}

TEST_F(ExportarExcel, UnaFallaAMitadDejaEnteroElArchivoAnterior)
{
    const QString archivo = carpeta.filePath(QStringLiteral("ventas.xlsx"));
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("planilla anterior");
    }
    const auto anterior = [&] {
        QFile f(archivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    ModExportarExcel m(e);
    // A failure while the rows are written (here, from the progress step).
    int leidos = 0;
    ResultadoExportacion r = m.ExportarExcelPorRS(
        db.base(), kConsulta, 0, QStringLiteral("Ventas"), {}, archivo,
        [&](double, const QString &) {
            if (++leidos == 2) throw ErrorEjecucion(61, QStringLiteral("Disco lleno"), QStringLiteral("prueba"));
        });
    EXPECT_TRUE(r.archivo.isEmpty());
    EXPECT_EQ(errores, QStringList{QStringLiteral("Disco lleno")});
    EXPECT_EQ(anterior(), QByteArray("planilla anterior"));
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ventas.xlsx")});
    EXPECT_FALSE(m.gExcel);

    // A query that fails is reported and touches nothing.
    errores.clear();
    r = m.ExportarExcelPorRS(db.base(), {QStringLiteral("SELECT x FROM NO_EXISTE"), {}}, 0, QStringLiteral("V"), {}, archivo);
    EXPECT_EQ(errores.size(), 1);
    EXPECT_EQ(anterior(), QByteArray("planilla anterior"));
    // An empty result: told, no workbook.
    r = m.ExportarExcelPorRS(db.base(), {QStringLiteral("SELECT * FROM VENTAS WHERE ID < 0"), {}}, 0, QStringLiteral("V"),
                             {}, archivo);
    EXPECT_TRUE(r.archivo.isEmpty());
    EXPECT_EQ(avisos.size(), 1);
    EXPECT_EQ(anterior(), QByteArray("planilla anterior"));
}

TEST_F(ExportarExcel, SeMuestraConElProgramaOSeDiceDondeQuedo)
{
    ModExportarExcel m(e);
    // No file of the caller's: a new one in the folder, handed to the spreadsheet program.
    ResultadoExportacion r = m.ExportarExcelPorRS(db.base(), kConsulta, 0, QStringLiteral("Ventas: marzo/abril"), {}, {});
    ASSERT_FALSE(r.archivo.isEmpty());
    EXPECT_EQ(QFileInfo(r.archivo).absolutePath(), QFileInfo(carpeta.path()).absoluteFilePath());
    EXPECT_FALSE(QFileInfo(r.archivo).fileName().contains(u'/'));
    EXPECT_EQ(abiertos, QStringList{r.archivo});
    EXPECT_TRUE(r.abierto);
    // No program to open it: the operator is told where it is.
    abre = false;
    r = m.ExportarExcelPorRS(db.base(), kConsulta, 0, QStringLiteral("Ventas"), {}, {});
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos.first().contains(r.archivo)) << s(avisos.first());

    // Cancelled from the banner: the rows so far, no totals, shown all the same.
    abre = true;
    cartel.vistas = 0;
    cartel.cancelarEn = 2;
    r = m.ExportarExcelPorRS(db.base(), kConsulta, 0, QStringLiteral("Ventas"), {}, {}, {}, 0, QStringLiteral("Importe"));
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(r.filas, 1);
    EXPECT_EQ(CeldasXlsx(r.archivo).size(), 3);
    EXPECT_EQ(abiertos.last(), r.archivo);
}

TEST_F(ExportarExcel, ListaPorPosicionSinColumnasOcultas)
{
    ListaExportable l;
    // Own order: Cliente (shown 1st), Oculta (hidden), Fecha (shown 3rd), Importe (shown 2nd).
    l.columnas = {{QStringLiteral("Cliente"), 1440, 1}, {QStringLiteral("Oculta"), 0, 4},
                  {QStringLiteral("Fecha"), 1200, 3}, {QStringLiteral("Importe"), 900, 2}};
    l.elementos = {{true, QStringLiteral(" 1500 "), {QStringLiteral("x"), QStringLiteral("05/03/2026"), QStringLiteral("1.234,50")}},
                   {false, QStringLiteral("B"), {QStringLiteral("y"), QStringLiteral("5/3/2026"), QStringLiteral("-3")}},
                   {true, QStringLiteral("C"), {QStringLiteral("z"), QStringLiteral("sin fecha"), QStringLiteral("0")}}};
    ModExportarExcel m(e);
    ResultadoExportacion r = m.ExportarListViewAExcel(l, -1, 0, -1, -1, -1);
    ASSERT_FALSE(r.archivo.isEmpty()) << s(errores.join(u'\n'));
    EXPECT_EQ(r.filas, 3);
    EXPECT_EQ(cartel.eventos.first(), QStringLiteral("inicio:Exportando a Excel:0"));
    QVector<QStringList> c = CeldasXlsx(r.archivo);
    ASSERT_EQ(c.size(), 5);
    // The header has one column more than the list shows: empty, blue, bordered.
    EXPECT_EQ(c[0], (QStringList{"Cliente", "Importe", "Fecha", ""}));
    EXPECT_EQ(AspectoXlsx(r.archivo).value(QStringLiteral("D1")).relleno, QStringLiteral("FF0000FF"));
    EXPECT_TRUE(c[1].isEmpty());   // the items start one row lower
    EXPECT_EQ(c[2].value(0), QStringLiteral("1500"));   // the first column is text
    EXPECT_EQ(c[2].value(1).toDouble(), 1234.5);
    EXPECT_EQ(c[2].value(2).toDouble(), 46086);
    EXPECT_EQ(c[3].value(2), QStringLiteral("5/3/2026"));   // one-digit day: text
    EXPECT_EQ(c[4].value(2), QStringLiteral("sin fecha"));
    const QHash<QString, AspectoCelda> a = AspectoXlsx(r.archivo);
    EXPECT_EQ(a.value(QStringLiteral("B3")).formato, QStringLiteral("#,##0.00"));
    EXPECT_NE(a.value(QStringLiteral("B4")).formato, QStringLiteral("#,##0.00"));   // amounts above 0 only
    EXPECT_EQ(a.value(QStringLiteral("C3")).formato, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(a.value(QStringLiteral("A1")).relleno, QStringLiteral("FF0000FF"));
    EXPECT_TRUE(LeeZip(r.archivo).value(QStringLiteral("xl/worksheets/sheet1.xml")).contains("orientation=\"landscape\""));
    EXPECT_EQ(abiertos, QStringList{r.archivo});

    // Only the ticked items, one after the other.
    r = m.ExportarListViewAExcel(l, 0, 1, -1, -1, -1);
    c = CeldasXlsx(r.archivo);
    ASSERT_EQ(c.size(), 4);
    EXPECT_EQ(c[3].value(0), QStringLiteral("C"));
    EXPECT_FALSE(LeeZip(r.archivo).value(QStringLiteral("xl/worksheets/sheet1.xml")).contains("landscape"));
}

// "Reintentar" after a failure in the middle of the rows writes the failing
// row again, in its own place, and goes on: no row is lost, moved or counted
// twice, in the query export and in the list export.
TEST_F(ExportarExcel, ReintentarEscribeOtraVezSoloLaFilaQueFallo)
{
    QList<int> respuestas{Respuesta::Reintentar};
    e.reporta = [&](const ErrorEjecucion &x) {
        errores << x.Descripcion;
        return respuestas.isEmpty() ? int(Respuesta::Abortar) : respuestas.takeFirst();
    };
    ModExportarExcel m(e);
    int llamadas = 0;
    const ResultadoExportacion r = m.ExportarExcelPorRS(
        db.base(), kConsulta, 0, QStringLiteral("Ventas"), {}, carpeta.filePath(QStringLiteral("ventas.xlsx")),
        [&](double, const QString &) {
            if (++llamadas == 2) throw ErrorEjecucion(61, QStringLiteral("Disco lleno"), QStringLiteral("prueba"));
        },
        0, QStringLiteral("Importe,Cantidad"));
    ASSERT_FALSE(r.archivo.isEmpty()) << s(errores.join(u'\n'));
    EXPECT_EQ(errores, QStringList{QStringLiteral("Disco lleno")});
    EXPECT_EQ(r.filas, 3);
    const QVector<QStringList> c = CeldasXlsx(r.archivo);
    ASSERT_EQ(c.size(), 6);
    EXPECT_EQ(c[2].value(0), QStringLiteral("Garcia"));
    EXPECT_EQ(c[3].value(0), QStringLiteral("O'Brien"));
    EXPECT_EQ(c[4].value(0), QStringLiteral("Perez"));
    EXPECT_EQ(c[5].value(2).toDouble(), 1334.75);
    EXPECT_EQ(c[5].value(1).toDouble(), 14);

    // The list: the failing item, then the rest.
    class CartelQueFalla : public Cartel {
    public:
        void CartelMostrar(bool &cancelado, const std::optional<QVariant> &a, const std::optional<QVariant> &b,
                           const std::optional<QVariant> &c) override
        {
            Cartel::CartelMostrar(cancelado, a, b, c);
            if (vistas == 2) throw ErrorEjecucion(61, QStringLiteral("Disco lleno"), QStringLiteral("prueba"));
        }
    } falla;
    e.cartel = &falla;
    respuestas = {Respuesta::Reintentar};
    errores.clear();
    ListaExportable l;
    l.columnas = {{QStringLiteral("Cliente"), 1440, 1}, {QStringLiteral("Importe"), 900, 2}};
    l.elementos = {{false, QStringLiteral("A"), {QStringLiteral("1")}},
                   {false, QStringLiteral("B"), {QStringLiteral("2")}},
                   {false, QStringLiteral("C"), {QStringLiteral("3")}}};
    ModExportarExcel lista(e);
    const ResultadoExportacion rl = lista.ExportarListViewAExcel(l, 0, 0, -1, -1, -1);
    ASSERT_FALSE(rl.archivo.isEmpty()) << s(errores.join(u'\n'));
    EXPECT_EQ(errores.size(), 1);
    EXPECT_EQ(rl.filas, 3);
    const QVector<QStringList> cl = CeldasXlsx(rl.archivo);
    ASSERT_EQ(cl.size(), 5);
    EXPECT_EQ(cl[2].value(0), QStringLiteral("A"));
    EXPECT_EQ(cl[3].value(0), QStringLiteral("B"));
    EXPECT_EQ(cl[4].value(0), QStringLiteral("C"));
}

// The spreadsheet library keeps the rows in temporary files of its own and
// does not check what it writes there. When no more can be written (here the
// process may not write a file beyond 512 KB: the rows' temporary file stops
// there, while the compressed workbook stays well under it) the export says
// so and the earlier file stays as it was.
TEST_F(ExportarExcel, SinLugarParaLosTemporalesNoQuedaUnaPlanillaRota)
{
    ASSERT_TRUE(db.base().EjecutaSQL(QStringLiteral("CREATE TABLE MUCHAS (Numero INTEGER, Texto VARCHAR(30))")));
    ASSERT_TRUE(db.base().EjecutaSQL(QStringLiteral("INSERT INTO MUCHAS VALUES (1, 'abcdefghij')")));
    for (int i = 0; i < 14; ++i)
        ASSERT_TRUE(db.base().EjecutaSQL(
            QStringLiteral("INSERT INTO MUCHAS SELECT Numero + (SELECT COUNT(*) FROM MUCHAS), Texto FROM MUCHAS")));
    const SentenciaSQL consulta{QStringLiteral("SELECT Numero, Texto FROM MUCHAS ORDER BY Numero"), {}};
    const QString archivo = carpeta.filePath(QStringLiteral("muchas.xlsx"));
    ModExportarExcel m(e);
    // Written whole when there is room.
    ResultadoExportacion r = m.ExportarExcelPorRS(db.base(), consulta, 0, QStringLiteral("Muchas"), {}, archivo);
    ASSERT_EQ(r.archivo, archivo) << s(errores.join(u'\n'));
    const QByteArray entera = [&] {
        QFile f(archivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_LT(entera.size(), 400 * 1024);
    ASSERT_GT(LeeZip(archivo).value(QStringLiteral("xl/worksheets/sheet1.xml")).size(), 1024 * 1024);

    rlimit anterior{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &anterior), 0);
    const auto senal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = anterior;
    limite.rlim_cur = 512 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    r = m.ExportarExcelPorRS(db.base(), consulta, 0, QStringLiteral("Muchas"), {}, archivo);
    setrlimit(RLIMIT_FSIZE, &anterior);
    std::signal(SIGXFSZ, senal);

    EXPECT_TRUE(r.archivo.isEmpty());
    ASSERT_EQ(errores.size(), 1);
    EXPECT_TRUE(errores.at(0).startsWith(QStringLiteral("No se pudo escribir la planilla"))) << s(errores.at(0));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), entera);
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("muchas.xlsx")});
}

// Each value as the spreadsheet reads it: a number is a number cell with no
// text format (the text format "@" would make every edit of it a text),
// whatever type the column came in; codes and voucher numbers written with
// digits stay texts with their zeros; dates are dates.
TEST_F(ExportarExcel, CadaValorEsDeLaClaseQueCorresponde)
{
    ASSERT_TRUE(db.base().EjecutaSQL(QStringLiteral(
        "CREATE TABLE VALORES (Orden INTEGER, Valor)")));   // no declared type: each value as it comes
    struct Caso {
        const char *valor;   // SQL literal
        const char *clase, *formato, *contenido;
    };
    const Caso casos[] = {
        {"1", "numero", "General", "1"},                  // an integer of a column typed by its first value
        {"2.5", "numero", "General", "2.5"},
        {"'000123'", "texto", "@", "000123"},              // an account code
        {"'0093-00000001'", "texto", "General", "0093-00000001"},   // a voucher number
        {"'Ñandú Cía.'", "texto", "General", "Ñandú Cía."},
        {"'05/03/2026'", "numero", "dd/mm/yyyy", "46086"},
        {"'01/01/1900'", "texto", "General", "01/01/1900"},   // before 01/03/1900 Excel and Calc differ
    };
    // The column is a text one (its first value is a text): a number under it
    // is still a number.
    ASSERT_TRUE(db.base().EjecutaSQL(QStringLiteral("INSERT INTO VALORES VALUES (0, 'texto')")));
    int orden = 1;
    for (const Caso &c : casos)
        ASSERT_TRUE(db.base().EjecutaSQL(
            QStringLiteral("INSERT INTO VALORES VALUES (%1, %2)").arg(orden++).arg(QString::fromUtf8(c.valor))));
    const QString archivo = carpeta.filePath(QStringLiteral("valores.xlsx"));
    ModExportarExcel m(e);
    const ResultadoExportacion r = m.ExportarExcelPorRS(
        db.base(), {QStringLiteral("SELECT Valor, Orden FROM VALORES ORDER BY Orden"), {}}, 0, {}, {}, archivo);
    ASSERT_EQ(r.filas, int(std::size(casos)) + 1) << s(errores.join(u'\n'));
    const QVector<QStringList> celdas = CeldasXlsx(archivo);
    const QHash<QString, AspectoCelda> a = AspectoXlsx(archivo);
    for (int i = 0; i < int(std::size(casos)); ++i) {
        const Caso &c = casos[i];
        const QString ref = QStringLiteral("A%1").arg(i + 3);   // header in row 1, the text row in row 2
        EXPECT_EQ(ClaseCelda(archivo, ref), QLatin1StringView(c.clase)) << c.valor;
        // Every other row has no style at all: the General format.
        EXPECT_EQ(a.contains(ref) ? a.value(ref).formato : QStringLiteral("General"), QString::fromUtf8(c.formato))
            << c.valor;
        EXPECT_EQ(celdas.value(i + 2).value(0), QString::fromUtf8(c.contenido)) << c.valor;
    }

    // A flag column (BIT) holds numbers too; a date column's "no date" of
    // 01/01/1900 is a text.
    ASSERT_TRUE(db.base().EjecutaSQL(QStringLiteral("CREATE TABLE OTROS (Activo BIT, Vence DATETIME)")));
    ASSERT_TRUE(db.base().EjecutaSQL(QStringLiteral("INSERT INTO OTROS VALUES (1, '1900-01-01 00:00:00')")));
    m.ExportarExcelPorRS(db.base(), {QStringLiteral("SELECT Activo, Vence FROM OTROS"), {}}, 0, {}, {}, archivo);
    EXPECT_EQ(ClaseCelda(archivo, QStringLiteral("A2")), QStringLiteral("numero"));
    EXPECT_NE(AspectoXlsx(archivo).value(QStringLiteral("A2")).formato, QStringLiteral("@"));
    EXPECT_EQ(ClaseCelda(archivo, QStringLiteral("B2")), QStringLiteral("texto"));
    EXPECT_EQ(CeldasXlsx(archivo).value(1).value(1), QStringLiteral("01/01/1900"));
}

// In the list export an amount becomes a number and a date a date, while a
// code written with digits keeps its zeros as a text.
TEST_F(ExportarExcel, EnLaListaLosCodigosConCerosSiguenSiendoTexto)
{
    struct Caso {
        const char *texto;
        const char *clase, *contenido;
    };
    const Caso casos[] = {
        {"1.234,50", "numero", "1234.5"}, {"0,50", "numero", "0.5"},         {"-3", "numero", "-3"},
        {"000123", "texto", "000123"},    {"00000061", "texto", "00000061"}, {"0093-00000001", "texto", "0093-00000001"},
        {"05/03/2026", "numero", "46086"}, {"01/01/1900", "texto", "01/01/1900"}, {"Ñandú", "texto", "Ñandú"},
    };
    ListaExportable l;
    l.columnas = {{QStringLiteral("Cliente"), 1440, 1}, {QStringLiteral("Valor"), 1440, 2}};
    for (const Caso &c : casos) l.elementos.append({false, QStringLiteral("x"), {QString::fromUtf8(c.texto)}});
    ModExportarExcel m(e);
    const ResultadoExportacion r = m.ExportarListViewAExcel(l, 0, 0, -1, -1, -1);
    ASSERT_FALSE(r.archivo.isEmpty()) << s(errores.join(u'\n'));
    const QVector<QStringList> celdas = CeldasXlsx(r.archivo);
    for (int i = 0; i < int(std::size(casos)); ++i) {
        const Caso &c = casos[i];
        EXPECT_EQ(ClaseCelda(r.archivo, QStringLiteral("B%1").arg(i + 3)), QLatin1StringView(c.clase)) << c.texto;
        EXPECT_EQ(celdas.value(i + 2).value(1), QString::fromUtf8(c.contenido)) << c.texto;
    }
}

// A total shows what the sheet's SUM gives over its column, before any
// program recalculates it (Calc shows the stored value as it opens the
// file): number cells only, a code written as text left out. An amount
// column's total shows as an amount.
TEST_F(ExportarExcel, ElTotalGuardadoEsElDeLaSumaDeLaPlanilla)
{
    ASSERT_TRUE(db.base().EjecutaSQL(QStringLiteral("CREATE TABLE MEZCLA (Orden INTEGER, Codigo VARCHAR(10), Importe DECIMAL(19,4))")));
    ASSERT_TRUE(db.base().EjecutaSQL(QStringLiteral(
        "INSERT INTO MEZCLA VALUES (1, '000123', 1234.5), (2, 'A-1', -0.25), (3, '7', NULL)")));
    const QString archivo = carpeta.filePath(QStringLiteral("mezcla.xlsx"));
    ModExportarExcel m(e);
    const ResultadoExportacion r =
        m.ExportarExcelPorRS(db.base(), {QStringLiteral("SELECT Codigo, Importe FROM MEZCLA ORDER BY Orden"), {}}, 0,
                             QStringLiteral("Mezcla"), {}, archivo, {}, 0, QStringLiteral("Codigo,Importe"));
    ASSERT_EQ(r.filas, 3) << s(errores.join(u'\n'));
    const QVector<QStringList> c = CeldasXlsx(archivo);
    ASSERT_EQ(c.size(), 6);
    EXPECT_EQ(ClaseCelda(archivo, QStringLiteral("A3")), QStringLiteral("texto"));
    EXPECT_EQ(c[5].value(0).toDouble(), 0);         // the codes are texts: SUM(A3:A5) is 0
    EXPECT_EQ(c[5].value(1).toDouble(), 1234.25);
    const QHash<QString, AspectoCelda> a = AspectoXlsx(archivo);
    EXPECT_EQ(a.value(QStringLiteral("B6")).formula, QStringLiteral("SUM(B3:B5)"));
    EXPECT_EQ(a.value(QStringLiteral("B6")).formato, QStringLiteral("#,##0.00"));
    EXPECT_TRUE(a.value(QStringLiteral("B6")).negrita);
}
