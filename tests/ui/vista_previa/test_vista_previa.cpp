// The preview window offscreen, printing without a printer, and the report
// runners over a small database.

#include "core/contexto_prueba.h"
#include "platform/salida_reporte_componente.h"
#include "support/reportes_prueba.h"
#include "ui/framework/espera_reportes.h"
#include "ui/vista_previa/corredor_reportes.h"
#include "ui/vista_previa/impresion_reporte.h"
#include "ui/vista_previa/presentador_reportes.h"
#include "ui/vista_previa/vista_previa.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Lets the comparisons below hold std::string values, which googletest prints as readable text
// when a check fails.
std::string s(const QString &q) { return q.toStdString(); }

// A file that cannot be opened gives an empty array, just as an empty file does, so the startsWith
// checks below fail on a missing file without a separate test for existence.
QByteArray lee(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers the print dialog from a script, and counts its showings.
struct DialogoGuionado : DialogoImpresion {
    bool acepta = true;
    int veces = 0;
    // Leaves the printer and the number untouched and answers with the flag. The flag is read at
    // each showing, so a test can change the answer between two runs on the same object.
    bool Pide(QPrinter &, int) override
    {
        ++veces;
        return acepta;
    }
};

// A home and documents folder of the test's own, and no printer.
struct SinImpresoras {
    // The old values are saved in the initializer list, before the body overwrites them. The
    // temporary folder is already there, because dir is declared ahead of them.
    SinImpresoras() : home_(qgetenv("HOME")), config_(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", dir.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral(".config")).toLocal8Bit());
        FijaImpresorasDisponibles(QStringList{});
    }
    // qgetenv gives an empty array for a variable that is not set, so an empty saved value is put
    // back by removing XDG_CONFIG_HOME rather than by setting it to an empty text.
    ~SinImpresoras()
    {
        FijaImpresorasDisponibles(std::nullopt);
        qputenv("HOME", home_);
        if (config_.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
        else qputenv("XDG_CONFIG_HOME", config_);
    }
    // Gathers the PDF files of the Documents folder and of the home itself, for which the empty
    // name stands. A folder that does not exist adds nothing, and subfolders are not entered, so
    // no file is listed twice.
    QStringList pdfs() const
    {
        QStringList r;
        for (const QString &c : {QStringLiteral("Documents"), QString()})
            for (const QString &f : QDir(dir.filePath(c)).entryList({QStringLiteral("*.pdf")}, QDir::Files))
                r << QDir(dir.filePath(c)).filePath(f);
        return r;
    }
    // Declared first so that it is built before the constructor body needs its path and removed
    // after the destructor body has restored the environment.
    QTemporaryDir dir;
    QByteArray home_, config_;
};

// The amount of row i is 10.5 * i, so row 2 is "C2" with 21. Each entry of formatos belongs to the
// column at the same position, which is why the text column has a default one.
TablaReporte tablaLarga(int filas)
{
    TablaReporte t;
    t.titulo = QStringLiteral("Ventas del mes");
    t.encabezado = {QStringLiteral("Empresa: ACME")};
    t.columnas = {QStringLiteral("Cuenta"), QStringLiteral("Importe")};
    t.formatos = {FormatoColumna{}, FormatoColumna{FormatoCelda::Importe, -1, 0}};
    for (int i = 0; i < filas; ++i) t.filas << QVariantList{QStringLiteral("C%1").arg(i), 10.5 * i};
    return t;
}

// Fills 600 rows for one user, with ID and IMPORTE both equal to i. The account is i % 7 padded to
// four digits, so ID 8 falls in '0001' and there are seven accounts, '0000' to '0006'.
const QString kEsquema = QStringLiteral(
    "CREATE TABLE AUX_TMP (ID INTEGER PRIMARY KEY, USUARIO VARCHAR(50) COLLATE SERVIDOR, Cuenta VARCHAR(15) COLLATE SERVIDOR,"
    " IMPORTE DECIMAL(19,4));"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600)"
    " INSERT INTO AUX_TMP SELECT i, 'PC|ANA', printf('%04d', i % 7), i FROM n");

} // namespace

TEST(VistaPrevia, AbrePaginaExportaEImprimeSinImpresora)
{
    ContextoPrueba p;
    SinImpresoras sin;
    QTemporaryDir dir;
    // The window lives on the heap because closing it destroys it. The QPointer turns null at that
    // moment, which the last check relies on.
    QPointer<VistaPreviaReporte> v = new VistaPreviaReporte(tablaLarga(150), SolicitudReporte{});
    v->show();
    // Stops the test here on fewer pages: with three, page 2 is neither the first nor the last, as
    // the steps below assume.
    ASSERT_GE(v->cantidad(), 3);
    EXPECT_EQ(v->pagina(), 1);
    EXPECT_EQ(s(v->lblPagina->text()), s(QStringLiteral("Página 1 de %1").arg(v->cantidad())));
    EXPECT_FALSE(v->accionAnterior->isEnabled());
    // The page is drawn: dark pixels of text on the white paper.
    const QImage pagina1 = v->imagen();
    // Samples one pixel in four, every second one in both directions, and counts those with a grey
    // below 100. A blank page would give 0.
    int oscuros = 0;
    for (int y = 0; y < pagina1.height(); y += 2)
        for (int x = 0; x < pagina1.width(); x += 2) oscuros += qGray(pagina1.pixel(x, y)) < 100;
    EXPECT_GT(oscuros, 200);

    v->accionSiguiente->trigger();
    EXPECT_EQ(v->pagina(), 2);
    EXPECT_NE(v->imagen(), pagina1);
    v->accionUltima->trigger();
    EXPECT_EQ(v->pagina(), v->cantidad());
    EXPECT_FALSE(v->accionSiguiente->isEnabled());
    // Triggering a disabled action does nothing, so the page must stay at the last one instead of
    // running past it.
    v->accionSiguiente->trigger();
    EXPECT_EQ(v->pagina(), v->cantidad());
    v->accionAnterior->trigger();
    EXPECT_EQ(v->pagina(), v->cantidad() - 1);
    v->accionPrimera->trigger();
    // Coming back to the first page must draw exactly the image taken when the window opened.
    EXPECT_EQ(v->imagen(), pagina1);
    // Doubling the width at 200 presumes that the window still stands at its starting zoom of 100.
    // The margin of 2 pixels allows for rounding.
    const int ancho = v->imagen().width();
    v->FijaZoom(200);
    EXPECT_NEAR(v->imagen().width(), 2 * ancho, 2);

    // Export: the operator names the file, the extension is added.
    QString pedido;
    // The lambda captures pedido by reference, so assigning a new text to it changes what the next
    // export is told.
    v->pideArchivo = [&](FormatoSalida) { return pedido; };
    struct Caso { QAction *accion; const char *nombre; const char *empieza; };
    for (const Caso &c : {Caso{v->accionPdf, "r.pdf", "%PDF"}, Caso{v->accionPlanilla, "r.xlsx", "PK"},
                          Caso{v->accionHtml, "r.html", "<!DOCTYPE html>"}}) {
        // The same name without extension is given for the three formats. Reading r.pdf, r.xlsx
        // and r.html back shows that each action added its own, and the first bytes show the kind
        // of content ("PK" opens a zip container, which an xlsx file is).
        pedido = dir.filePath(QStringLiteral("r"));
        c.accion->trigger();
        EXPECT_TRUE(lee(dir.filePath(QString::fromUtf8(c.nombre))).startsWith(c.empieza)) << c.nombre;
    }
    pedido.clear();   // cancelled: nothing written, nothing said
    v->accionPdf->trigger();
    // The list has not been cleared since the start, so this covers the three successful exports
    // as well as the cancelled one.
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());

    // Print without any printer: the dialog offers a PDF file, the operator is told where.
    auto *dialogo = new DialogoGuionado;
    // The window takes ownership of the dialog. The raw pointer is kept only to read the count and
    // change the answer, and must not be used once the window is gone.
    v->dialogo.reset(dialogo);
    v->accionImprimir->trigger();
    EXPECT_EQ(dialogo->veces, 1);
    const QStringList pdfs = sin.pdfs();
    // An assertion, because the lines after it read the first file of the list.
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(lee(pdfs.first()).startsWith("%PDF"));
    EXPECT_TRUE(pdfs.first().endsWith(QStringLiteral(".pdf")));
    ASSERT_EQ(p.cajas.llamadas.size(), 1);
    EXPECT_EQ(s(p.cajas.llamadas[0].mensaje), s(QStringLiteral("No hay impresoras instaladas: el reporte se guardó en ") + pdfs.first()));
    dialogo->acepta = false;
    v->accionImprimir->trigger();
    EXPECT_EQ(sin.pdfs().size(), 1) << "a cancelled dialog prints nothing";

    v->accionCerrar->trigger();
    // The window is deleted through a deferred delete event, which no event loop is running to
    // deliver here, so it is sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(v.isNull());
}

TEST(VistaPrevia, ArchivoPdfSinImpresoraNoPisaOtro)
{
    QTemporaryDir dir;
    // Month, day, hour, minute and second all have one digit, so the expected name also shows the
    // padding with zeros.
    const QDateTime t(QDate(2026, 3, 5), QTime(9, 7, 3));
    // The slash and the colon of the report name become underscores, and the time is written with
    // dots, so the result is one plain file name inside the folder.
    const QString a = ArchivoPdfSinImpresora(dir.path(), QStringLiteral("RP/Ventas:1"), t);
    EXPECT_EQ(s(QFileInfo(a).fileName()), "RP_Ventas_1 2026-03-05 09.07.03.pdf");
    // Creates the file, empty, so that the name is taken. The same request at the same second must
    // then give the name with " (2)".
    QFile(a).open(QIODevice::WriteOnly);
    EXPECT_EQ(s(QFileInfo(ArchivoPdfSinImpresora(dir.path(), QStringLiteral("RP/Ventas:1"), t)).fileName()),
              "RP_Ventas_1 2026-03-05 09.07.03 (2).pdf");
    // A name made only of dots gets "Reporte" in front, so it cannot be read as the parent folder.
    EXPECT_EQ(s(QFileInfo(ArchivoPdfSinImpresora(dir.path(), QStringLiteral(".."), t)).fileName()),
              "Reporte.. 2026-03-05 09.07.03.pdf");
}

TEST(CorredorReportes, PantallaImpresoraYCancelacion)
{
    ContextoPrueba p(kEsquema);
    SinImpresoras sin;
    CarpetaReportesPrueba reportes;
    reportes.define(QStringLiteral("RP_CUENTAS"), R"J({"titulo": "Cuentas {@Titulo}", "origen": "AUX_TMP",
      "columnas": [{"titulo": "Cuenta", "valor": "{AUX_TMP.Cuenta}"},
                   {"titulo": "Importe", "valor": "{AUX_TMP.IMPORTE}", "formato": "importe", "total": true}],
      "grupos": [{"valor": "{AUX_TMP.Cuenta}"}]})J");
    PresentadorVentanas presentador;
    // The runners are given the address of a local object, so it has to be withdrawn before the
    // test ends, as the last lines do.
    FijaPresentadorReporte(&presentador);
    // QPointer entries turn null if a preview is destroyed earlier, which keeps the deletion at
    // the end from freeing it twice.
    QList<QPointer<VistaPreviaReporte>> abiertas;
    presentador.alAbrir = [&](VistaPreviaReporte *v) { abiertas << v; };

    // To the screen: the preview opens on the report.
    ControlReporte control;
    control.Usuario = QStringLiteral("PC|ANA");
    ArgumentosReporte a;
    a.NombreRep = QStringLiteral("RP_CUENTAS");
    // Picks 20 of the 600 rows, the number the preview's table must hold.
    a.Formula = QStringLiteral("{AUX_TMP.ID} <= 20");
    // Gives the formula Titulo its value, which replaces {@Titulo} in the report's title: "Cuentas
    // {@Titulo}" becomes "Cuentas de prueba".
    a.Titulos[1] = QStringLiteral("Titulo = 'de prueba'");
    EXPECT_TRUE(Reporte(control, p.db.base(), QStringLiteral("/programa"), a, RunnerReporte::VentanaPrincipal));
    EXPECT_EQ(s(control.ArchivoReporte()), "/programa/RP_CUENTAS.rpt");
    ASSERT_EQ(abiertas.size(), 1);
    EXPECT_EQ(s(abiertas[0]->paginas().tabla().titulo), "Cuentas de prueba");
    EXPECT_EQ(abiertas[0]->paginas().tabla().filas.size(), 20);
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());

    // The report forms need the component's report folder.
    EXPECT_FALSE(Reporte(control, p.db.base(), QString(), a, RunnerReporte::FormularioReporte));
    ASSERT_EQ(p.cajas.llamadas.size(), 1);
    EXPECT_EQ(s(p.cajas.llamadas[0].mensaje), "Se debe informar la Variable pPathSistema$ del Control DLL_Print");
    p.cajas.llamadas.clear();

    // A failing run is put to the operator: Retry runs it again, Abort leaves.
    a.Formula = QStringLiteral("{AUX_TMP.NOHAY} = 1");
    // The answers are used in order, so the run fails twice: the first box is answered with Retry
    // and the second with Abort. That is why exactly two boxes are expected.
    p.cajas.respuestas = {Respuesta::Reintentar, Respuesta::Abortar};
    EXPECT_FALSE(Reporte(control, p.db.base(), QStringLiteral("/programa"), a, RunnerReporte::FormularioReporte));
    ASSERT_EQ(p.cajas.llamadas.size(), 2);
    EXPECT_TRUE(p.cajas.llamadas[0].mensaje.startsWith(QStringLiteral("Ha ocurrido el siguiente error: 5 La fórmula de selección")))
        << s(p.cajas.llamadas[0].mensaje);
    EXPECT_TRUE(p.cajas.llamadas[0].mensaje.endsWith(QStringLiteral(" ContErr% = 0")));
    EXPECT_EQ(s(p.cajas.llamadas[0].titulo), "Aviso al operador");
    EXPECT_EQ(control.Opciones.value(124).toBool(), true);
    p.cajas.llamadas.clear();
    p.cajas.respuestas.clear();

    // The prepared report to the printer: a cancelled dialog resets without a word.
    DLL_Print impresion;
    impresion.Destino = DLL_Print::DestinoImpresora;
    impresion.ElegirImpresora = true;
    auto *guion = new DialogoGuionado;
    guion->acepta = false;
    // The dialog object owns the script from here on. The raw pointer stays usable because both
    // last until the end of the test.
    DLL_DialogoImpresora dialogo{std::unique_ptr<DialogoImpresion>(guion)};
    control.FijaFormulaSeleccion(QStringLiteral("{AUX_TMP.ID} <= 20"));
    // Set to something other than 1 so that the reset after the cancelled dialog can be seen.
    control.Copias = 3;
    ImprimeReporte(control, impresion, dialogo);
    EXPECT_EQ(guion->veces, 1);
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());
    EXPECT_EQ(control.Copias, 1);
    EXPECT_TRUE(sin.pdfs().isEmpty());
    // Accepted: without a printer the report goes to a PDF file and the operator is told where.
    guion->acepta = true;
    ImprimeReporte(control, impresion, dialogo);
    ASSERT_EQ(sin.pdfs().size(), 1);
    ASSERT_EQ(p.cajas.llamadas.size(), 1);
    EXPECT_EQ(s(p.cajas.llamadas[0].mensaje), s(QStringLiteral("No hay impresoras instaladas: el reporte se guardó en ") + sin.pdfs().first()));
    p.cajas.llamadas.clear();
    // Other destinations run nothing.
    impresion.Destino = DLL_Print::DestinoArchivo;
    // Neither the number of PDF files nor that of open previews may change, which covers both ways
    // a report could have come out.
    ImprimeReporte(control, impresion, dialogo);
    EXPECT_EQ(sin.pdfs().size(), 1);
    EXPECT_EQ(abiertas.size(), 1);

    // A long read shows the wait window, whose button stops it. (The control
    // keeps the destination the last run left: back to the screen.)
    control.Destino = ControlReporte::DestinoPantalla;
    // With no delay the wait window comes up at once, so the test does not depend on how long the
    // read takes.
    presentador.esperaAntesDeMostrar = 0;
    // Queued before the call because Reporte does not return until the run is over, so the click
    // has to come from the events handled meanwhile. If no window were open, nothing would be
    // clicked and the run would succeed, failing the check below.
    QTimer::singleShot(0, [&] {
        if (FrmEsperaRpts *w = presentador.ventanaEspera()) {
            EXPECT_FALSE(w->cmdCancelar->isHidden());
            w->cmdCancelar->click();
        }
    });
    // Without a formula the 600 rows are read, and the repeated run must show them all.
    a.Formula.clear();
    EXPECT_FALSE(Reporte(control, p.db.base(), QStringLiteral("/programa"), a, RunnerReporte::VentanaPrincipal));
    EXPECT_EQ(abiertas.size(), 1) << "no preview of a cancelled run";
    EXPECT_TRUE(p.cajas.llamadas.isEmpty()) << s(p.cajas.llamadas.value(0).mensaje);
    // Without the button pressed the same run ends in the preview.
    EXPECT_TRUE(Reporte(control, p.db.base(), QStringLiteral("/programa"), a, RunnerReporte::VentanaPrincipal));
    ASSERT_EQ(abiertas.size(), 2);
    EXPECT_EQ(abiertas[1]->paginas().tabla().filas.size(), 600);

    // Withdrawn while the presenter still exists. The previews it opened are not deleted by
    // closing here, so the test deletes them itself.
    FijaPresentadorReporte(nullptr);
    for (auto &v : abiertas) delete v.data();
}
