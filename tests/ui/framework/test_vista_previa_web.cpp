// The browser pane's print preview on a display (the test runs under Xvfb),
// over a long page of the demo: the detailed current account of every
// customer over "Todo", on a quarter of the ordinary demo (a few hundred KB,
// some twenty printed pages; the benchmark takes the ordinary demo's). The
// preview shows its first pages at once and the rest when printed, goes to
// the last, holds a bounded amount of memory whatever the page's length,
// prints some pages, and gives its file and memory back when closed.

#include "core/configuracion.h"
#include "core/sesion.h"
#include "demodb.h"
#include "platform/basedatos.h"
#include "reportkeys/motor_planilla.h"
#include "reportkeys/procedimientos_informes.h"
#include "ui/framework/navegador.h"
#include "ui/framework/vista_previa_pdf.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

std::string s(const QString &q) { return q.toStdString(); }

bool espera(const std::function<bool()> &condicion, int milisegundos)
{
    QElapsedTimer t;
    t.start();
    while (!condicion()) {
        if (t.elapsed() > milisegundos) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// The process's own memory (not the files it maps), in MB.
double MemoriaPropiaMB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("RssAnon:")) return l.mid(8).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

VistaPreviaPdf *vistaAbierta()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *v = qobject_cast<VistaPreviaPdf *>(w); v && v->isVisible()) return v;
    return nullptr;
}

int oscuros(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3) n += qGray(img.pixel(x, y)) < 100;
    return n;
}

TEST(VistaPreviaWeb, PaginaLargaConMemoriaAcotada)
{
    QTemporaryDir dir;
    qputenv("TMPDIR", dir.path().toLocal8Bit());
    ContextoAplicacion ctx;
    FijaContexto(&ctx);
    RegistraProcedimientosInformes();

    // A quarter of the ordinary demo, and its longest page.
    const QString ruta = dir.filePath(QStringLiteral("DEMO.db"));
    OpcionesDemo op;
    op.lineas = kLineasDemoOrdinaria / 4;
    op.hasta = QDate(2025, 6, 30);
    QString error;
    ASSERT_TRUE(ConstruyeBaseDemo(ruta, op, &error)) << s(error);
    DLL_BaseDatos base;
    base.Servidor = QStringLiteral("SQLITE");
    base.BaseDeDatos = ruta;
    bool blanco = false;
    base.OpenServerADODB(blanco, 3, QString());
    ASSERT_TRUE(base.Conectado());
    ParametrosInforme p;
    p.panel.desde = QStringLiteral("01/01/1980");
    p.panel.hasta = QStringLiteral("31/12/2220");
    p.nodo = QStringLiteral("Cta.Cte. Detallada");
    p.moneda = QStringLiteral("PESOS");
    EstadoPlanilla planilla;
    planilla.MonedaPlanilla = QStringLiteral("1");
    planilla.DirTemp = dir.path() + u'/';
    EntornoPlanilla entorno;
    entorno.archivoLog = dir.filePath(QStringLiteral("V_TESKA_SQL.log"));
    entorno.reporta = [](const ErrorEjecucion &) { return 3; };
    const ResultadoPlanilla r = IniciaPlanilla(base, QStringLiteral("CCDET"), p, planilla, entorno);
    ASSERT_TRUE(r.completa);
    ASSERT_GT(r.filasLeidas, 500) << "a long page";
    std::printf("pagina: %d filas, %lld bytes\n", r.filasLeidas, static_cast<long long>(QFileInfo(planilla.ArchTemp).size()));

    // Past 1 GB the preview has lost its bound: stop before the machine does.
    QTimer guardia;
    QObject::connect(&guardia, &QTimer::timeout, [] {
        if (MemoriaPropiaMB() > 1024) {
            std::fprintf(stderr, "La vista previa paso de 1 GB de memoria\n");
            std::_Exit(1);
        }
    });
    guardia.start(200);

    QWidget ventana;
    ventana.resize(1000, 800);
    std::unique_ptr<PanelNavegador> panel = CreaNavegadorWeb(&ventana);
    panel->widget()->resize(ventana.size());
    ventana.show();
    bool cargada = false;
    QObject::connect(panel.get(), &PanelNavegador::cargaTerminada, [&](bool ok) { cargada = ok; });
    QStringList avisos;
    QObject::connect(panel.get(), &PanelNavegador::aviso, [&](const QString &a) { avisos << a; });
    QElapsedTimer carga;
    carga.start();
    panel->Navega(QUrl::fromLocalFile(planilla.ArchTemp));
    ASSERT_TRUE(espera([&] { return cargada; }, 120000));
    std::printf("carga: %lld ms\n", carga.elapsed());

    malloc_trim(0);
    const double antes = MemoriaPropiaMB();
    double pico = antes;
    QTimer medidor;
    QObject::connect(&medidor, &QTimer::timeout, [&] { pico = qMax(pico, MemoriaPropiaMB()); });
    medidor.start(50);

    QElapsedTimer reloj;
    reloj.start();
    panel->VistaPreliminar();
    ASSERT_TRUE(espera([] { return vistaAbierta() != nullptr; }, 120000)) << s(avisos.join(u'|'));
    const qint64 primera = reloj.elapsed();
    QPointer<VistaPreviaPdf> v = vistaAbierta();
    // The first pages, printed apart, while the browser prints the rest.
    EXPECT_TRUE(v->provisional());
    EXPECT_EQ(v->pagina(), 1);
    EXPECT_GE(v->cantidad(), 1);
    const QImage provisoria = v->imagen();
    EXPECT_GT(oscuros(provisoria), 100);
    EXPECT_TRUE(v->lblPagina->text().contains(QStringLiteral("preparando"))) << s(v->lblPagina->text());
    EXPECT_FALSE(v->accionImprimir->isEnabled());
    v->accionUltima->trigger();
    const int provisorias = v->pagina();
    v->accionPrimera->trigger();
    ASSERT_TRUE(espera([&] { return v && !v->provisional(); }, 240000));
    const qint64 todas = reloj.elapsed();
    const QString pdf = v->archivo();
    EXPECT_TRUE(QFileInfo::exists(pdf));
    EXPECT_TRUE(pdf.startsWith(dir.path())) << "in the user's temporary folder";
    ASSERT_GT(v->cantidad(), 12);
    EXPECT_EQ(v->pagina(), 1);
    EXPECT_GT(oscuros(v->imagen()), 100) << "the same page, of the whole document";
    EXPECT_TRUE(v->accionImprimir->isEnabled());
    EXPECT_EQ(s(v->lblPagina->text()), s(QStringLiteral("Página 1 de %1").arg(v->cantidad())));
    std::printf("vista previa: la primera pagina a los %lld ms (%d provisorias), las %d a los %lld ms\n", primera,
                provisorias, v->cantidad(), todas);

    // Every page on demand: the last, then back, then zoomed.
    v->accionUltima->trigger();
    EXPECT_EQ(v->pagina(), v->cantidad());
    EXPECT_GT(oscuros(v->imagen()), 10);
    for (int i = 0; i < 10; ++i) v->accionAnterior->trigger();
    EXPECT_EQ(v->pagina(), v->cantidad() - 10);
    v->FijaZoom(200);
    v->FijaZoom(0);

    // Printing goes a page at a time: to a PDF file here.
    const QString impreso = dir.filePath(QStringLiteral("impreso.pdf"));
    v->pideImpresora = [&](QPrinter &impresora, int) {
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(impreso);
        impresora.setPrintRange(QPrinter::PageRange);
        impresora.setFromTo(1, 3);
        return true;
    };
    v->accionImprimir->trigger();
    EXPECT_GT(QFileInfo(impreso).size(), 1000);

    espera([] { return false; }, 300);
    const double conVista = pico;
    std::printf("memoria propia: %.1f MB antes, pico %.1f MB con la vista previa\n", antes, conVista);
    EXPECT_LT(conVista, 300.0) << "the preview holds a bounded amount of memory";

    // Closed: its file goes, and its memory with it.
    v->accionCerrar->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(v.isNull());
    EXPECT_FALSE(QFileInfo::exists(pdf));
    espera([] { return false; }, 300);
    malloc_trim(0);
    const double despues = MemoriaPropiaMB();
    std::printf("memoria propia al cerrar: %.1f MB\n", despues);
    EXPECT_LT(despues, antes + 60.0);

    // A second preview, closed on its first pages: the rest, when it comes, is dropped.
    panel->VistaPreliminar();
    ASSERT_TRUE(espera([] { return vistaAbierta() != nullptr; }, 120000));
    const QString segunda = vistaAbierta()->archivo();
    vistaAbierta()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(QFileInfo::exists(segunda));
    // The whole page's file is made when asked for and goes when it comes.
    const auto archivos = [&] { return QDir(dir.path()).entryList({QStringLiteral("VistaPrevia_*")}, QDir::Files); };
    EXPECT_TRUE(espera([&] { return archivos().isEmpty(); }, 240000)) << s(archivos().join(u' '));
    espera([] { return false; }, 300);
    EXPECT_EQ(vistaAbierta(), nullptr);
    EXPECT_TRUE(avisos.isEmpty()) << s(avisos.join(u'|'));
    base.conexion().Close();
    FijaContexto(nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    PreparaNavegadorWeb();
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
