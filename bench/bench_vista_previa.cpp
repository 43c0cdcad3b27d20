// The print preview of the browser pane over a long page, for
// bench_velocidad: the detailed current account of every customer over
// "Todo" on the given database, written with its sheets as F9 writes it and
// shown in a web pane in them, then its print preview opened from the pane
// as the operator's command does, paged through, and part of it printed to
// a PDF file.
//
//   bench_vista_previa <file.db> [pages to print, 200 by default]
//
// Prints "filas <n>" and "hojas <n>" (the page's rows and sheets),
// "primera <ms>" (from the command to the first page drawn in the window),
// "imprimir <0|1>" (the print command enabled then), "cuenta <ms>" (to every
// page counted), "paginas <n>", "recorrido <ms> <pages>" (pages shown one
// after the other), "impresion <ms> <pages>" (printed to a PDF file),
// "memoria_arbol <MB>" (the most this process and every process below it,
// the web engine's included, held meanwhile, proportional set sizes),
// "memoria_anonima <MB>" (of that, what is no file's: the heaps, not the
// code nor files mapped), "memoria_arbol_antes <MB>" and
// "memoria_anonima_antes <MB>" (the same with the page shown, before the
// preview), "memoria_propia <MB>" (this process's own memory at most, not
// the files it maps) and "listo", then ends. The database is closed once
// the page is written: the preview reads none. Needs a display (xvfb-run on a
// machine without one).

#include "arbol_procesos.h"
#include "core/sesion.h"
#include "pages/marco_pagina.h"
#include "platform/basedatos.h"
#include "reportkeys/motor_planilla.h"
#include "reportkeys/procedimientos_informes.h"
#include "ui/framework/maqueta_pagina.h"
#include "ui/framework/navegador.h"
#include "ui/framework/vista_previa_pagina.h"

#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace {

double MemoriaPropiaMB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("RssAnon:")) return l.mid(8).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

bool Espera(const std::function<bool()> &condicion, int milisegundos)
{
    QElapsedTimer t;
    t.start();
    while (!condicion()) {
        if (t.elapsed() > milisegundos) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

VistaPreviaPagina *VistaAbierta()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *v = qobject_cast<VistaPreviaPagina *>(w); v && v->isVisible()) return v;
    return nullptr;
}

// The most memory of the process tree and of the process itself, sampled
// on a thread of its own (the window's thread is busy while it prints).
class Medidor {
public:
    Medidor()
    {
        hilo_ = std::thread([this] {
            while (!fin_) {
                mide();
                for (int i = 0; i < 10 && !fin_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~Medidor()
    {
        fin_ = true;
        hilo_.join();
    }
    void mide()
    {
        const UsoArbol u = MideArbol(QCoreApplication::applicationPid());
        const double propia = MemoriaPropiaMB();
        std::lock_guard<std::mutex> cierre(m_);
        arbol_ = std::max(arbol_, u.pssMB);
        anonima_ = std::max(anonima_, u.anonimaMB);
        propia_ = std::max(propia_, propia);
    }
    void reinicia()
    {
        std::lock_guard<std::mutex> cierre(m_);
        arbol_ = anonima_ = propia_ = 0;
    }
    double anonima()
    {
        std::lock_guard<std::mutex> cierre(m_);
        return anonima_;
    }
    double arbol()
    {
        std::lock_guard<std::mutex> cierre(m_);
        return arbol_;
    }
    double propia()
    {
        std::lock_guard<std::mutex> cierre(m_);
        return propia_;
    }

private:
    std::mutex m_;
    double arbol_ = 0, anonima_ = 0, propia_ = 0;
    std::atomic<bool> fin_{false};
    std::thread hilo_;
};

int Mide(const QString &ruta, int aImprimir)
{
    QTemporaryDir dir;
    qputenv("TMPDIR", dir.path().toLocal8Bit());
    ContextoAplicacion ctx;
    FijaContexto(&ctx);
    RegistraProcedimientosInformes();
    // The page written on a database let go before the pane shows it: the
    // preview reads none (the pages of the file its connections map would
    // count as this process's memory).
    EstadoPlanilla planilla;
    EscritorPagina::Hojas hojas;
    {
    DLL_BaseDatos base;
    base.Servidor = QStringLiteral("SQLITE");
    base.BaseDeDatos = ruta;
    bool blanco = false;
    base.OpenServerADODB(blanco, 3, QString());
    if (!base.Conectado()) {
        std::fprintf(stderr, "no se pudo abrir %s\n", qPrintable(ruta));
        return 1;
    }
    ParametrosInforme p;
    p.panel.desde = QStringLiteral("01/01/1980");
    p.panel.hasta = QStringLiteral("31/12/2220");
    p.nodo = QStringLiteral("Cta.Cte. Detallada");
    p.moneda = QStringLiteral("PESOS");
    planilla.MonedaPlanilla = QStringLiteral("1");
    planilla.DirTemp = dir.path() + u'/';
    EntornoPlanilla entorno;
    entorno.archivoLog = dir.filePath(QStringLiteral("V_TESKA_SQL.log"));
    entorno.reporta = [](const ErrorEjecucion &) { return 3; };
    // In sheets, as F9 writes it.
    entorno.hojas.filasPorHoja = kFilasPorHoja;
    entorno.hojas.filasPrimeraHoja = kFilasPrimeraHoja;
    entorno.hojas.aviso = [&](const EscritorPagina::Hojas &h) { hojas = h; };
    const ResultadoPlanilla r = IniciaPlanilla(base, QStringLiteral("CCDET"), p, planilla, entorno);
    if (!r.completa) {
        std::fprintf(stderr, "la pagina no se completo\n");
        return 1;
    }
    std::printf("filas %d\nhojas %d\n", r.filasLeidas, int(hojas.archivos.size()));
    base.conexion().Close();
    }

    Medidor medidor;
    QWidget ventana;
    ventana.resize(1000, 800);
    std::unique_ptr<PanelNavegador> panel = CreaNavegadorWeb(&ventana);
    panel->widget()->resize(ventana.size());
    ventana.show();
    bool cargada = false;
    QObject::connect(panel.get(), &PanelNavegador::cargaTerminada, [&](bool ok) { cargada = ok; });
    if (!hojas.archivos.isEmpty()) panel->NavegaHojas(planilla.ArchTemp, hojas.archivos, true);
    else panel->Navega(QUrl::fromLocalFile(planilla.ArchTemp));
    if (!Espera([&] { return cargada; }, 300000)) {
        std::fprintf(stderr, "la pagina no cargo\n");
        return 1;
    }
    // The pane settled with the page shown: the memory before the preview.
    Espera([] { return false; }, 1000);
    medidor.mide();
    std::printf("memoria_arbol_antes %.1f\nmemoria_anonima_antes %.1f\n", medidor.arbol(), medidor.anonima());
    medidor.reinicia();

    QElapsedTimer reloj;
    reloj.start();
    panel->VistaPreliminar();
    if (!Espera([] { return VistaAbierta() && !VistaAbierta()->imagen().isNull(); }, 600000)) {
        std::fprintf(stderr, "la vista previa no se abrio\n");
        return 1;
    }
    QPointer<VistaPreviaPagina> v = VistaAbierta();
    std::printf("primera %lld\nimprimir %d\n", reloj.elapsed(), v->accionImprimir->isEnabled() ? 1 : 0);
    // BENCH_VISTA_CAPTURA=<prefix>: the window as the operator sees it, first and once counted.
    const QString captura = qEnvironmentVariable("BENCH_VISTA_CAPTURA");
    if (!captura.isEmpty()) v->grab().save(captura + QStringLiteral("_primera.png"));
    std::fflush(stdout);
    if (!Espera([&] { return v && v->contada(); }, 600000) || !v) {
        std::fprintf(stderr, "la vista previa no conto sus paginas\n");
        return 1;
    }
    QCoreApplication::processEvents();
    std::printf("cuenta %lld\npaginas %d\n", reloj.elapsed(), v->cantidad());
    if (!captura.isEmpty()) {
        QElapsedTimer rotulo;   // the label shows the count within a tenth of a second
        rotulo.start();
        while (v->lblPagina->text().contains(QStringLiteral("contando")) && rotulo.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        v->grab().save(captura + QStringLiteral("_contada.png"));
    }
    // Paging through as an operator would: the first pages, the last, and
    // a page every so many between.
    QElapsedTimer recorrido;
    recorrido.start();
    int vistas = 0;
    const int n = v->cantidad(), paso = qMax(1, n / 100);
    for (int k = 1; k <= n; k += (k <= 20 || k > n - 20) ? 1 : paso, ++vistas) v->IrAPagina(k);
    std::printf("recorrido %lld %d\n", recorrido.elapsed(), vistas);
    // Printing, to a PDF file.
    const int hasta = qMin(n, aImprimir);
    v->pideImpresora = [&](QPrinter &impresora, int) {
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(dir.filePath(QStringLiteral("impreso.pdf")));
        impresora.setPrintRange(QPrinter::PageRange);
        impresora.setFromTo(1, hasta);
        return true;
    };
    QElapsedTimer impresion;
    impresion.start();
    v->accionImprimir->trigger();
    std::printf("impresion %lld %d\n", impresion.elapsed(), hasta);
    medidor.mide();
    std::printf("memoria_arbol %.1f\nmemoria_anonima %.1f\nmemoria_propia %.1f\nlisto\n", medidor.arbol(),
                medidor.anonima(), medidor.propia());
    std::fflush(stdout);
    v->close();
    FijaContexto(nullptr);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "uso: bench_vista_previa <base.db> [paginas a imprimir]\n");
        return 1;
    }
    PreparaNavegadorWeb();
    QApplication app(argc, argv);
    return Mide(QString::fromLocal8Bit(argv[1]), argc == 3 ? std::atoi(argv[2]) : 200);
}
