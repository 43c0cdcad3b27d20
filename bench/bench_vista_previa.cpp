// The print preview of the browser pane over the demo's longest page, for
// bench_velocidad: the detailed current account of every customer over
// "Todo" on the given database, loaded in a web pane, then its preview.
//
//   bench_vista_previa <file.db>
//
// Prints "filas <n>", "paginas <n>", "primera <ms>" (from the command to
// the first page shown), "todas <ms>" (to the whole page's pages shown),
// "memoria <MB>" (the most the process held of its own meanwhile, not the
// files it maps) and "listo", then ends. Needs a display (xvfb-run on a
// machine without one).

#include "core/sesion.h"
#include "platform/basedatos.h"
#include "reportkeys/motor_planilla.h"
#include "reportkeys/procedimientos_informes.h"
#include "ui/framework/navegador.h"
#include "ui/framework/vista_previa_pdf.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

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

VistaPreviaPdf *VistaAbierta()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *v = qobject_cast<VistaPreviaPdf *>(w); v && v->isVisible()) return v;
    return nullptr;
}

int Mide(const QString &ruta)
{
    QTemporaryDir dir;
    qputenv("TMPDIR", dir.path().toLocal8Bit());
    ContextoAplicacion ctx;
    FijaContexto(&ctx);
    RegistraProcedimientosInformes();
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
    EstadoPlanilla planilla;
    planilla.MonedaPlanilla = QStringLiteral("1");
    planilla.DirTemp = dir.path() + u'/';
    EntornoPlanilla entorno;
    entorno.archivoLog = dir.filePath(QStringLiteral("V_TESKA_SQL.log"));
    entorno.reporta = [](const ErrorEjecucion &) { return 3; };
    const ResultadoPlanilla r = IniciaPlanilla(base, QStringLiteral("CCDET"), p, planilla, entorno);
    if (!r.completa) {
        std::fprintf(stderr, "la pagina no se completo\n");
        return 1;
    }
    std::printf("filas %d\n", r.filasLeidas);

    QWidget ventana;
    ventana.resize(1000, 800);
    std::unique_ptr<PanelNavegador> panel = CreaNavegadorWeb(&ventana);
    panel->widget()->resize(ventana.size());
    ventana.show();
    bool cargada = false;
    QObject::connect(panel.get(), &PanelNavegador::cargaTerminada, [&](bool ok) { cargada = ok; });
    panel->Navega(QUrl::fromLocalFile(planilla.ArchTemp));
    if (!Espera([&] { return cargada; }, 300000)) {
        std::fprintf(stderr, "la pagina no cargo\n");
        return 1;
    }
    double pico = MemoriaPropiaMB();
    QTimer medidor;
    QObject::connect(&medidor, &QTimer::timeout, [&] { pico = qMax(pico, MemoriaPropiaMB()); });
    medidor.start(20);
    QElapsedTimer reloj;
    reloj.start();
    panel->VistaPreliminar();
    if (!Espera([] { return VistaAbierta() != nullptr; }, 600000)) {
        std::fprintf(stderr, "la vista previa no se abrio\n");
        return 1;
    }
    std::printf("primera %lld\n", reloj.elapsed());
    VistaPreviaPdf *v = VistaAbierta();
    if (!Espera([&] { return !VistaAbierta() || !VistaAbierta()->provisional(); }, 600000) || !VistaAbierta()) {
        std::fprintf(stderr, "la vista previa no se completo\n");
        return 1;
    }
    std::printf("todas %lld\n", reloj.elapsed());
    // Every page shown once, as an operator paging through it.
    for (int n = 1; n <= v->cantidad(); ++n) v->IrAPagina(n);
    pico = qMax(pico, MemoriaPropiaMB());
    std::printf("paginas %d\nmemoria %.1f\nlisto\n", v->cantidad(), pico);
    std::fflush(stdout);
    v->close();
    base.conexion().Close();
    FijaContexto(nullptr);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: bench_vista_previa <base.db>\n");
        return 1;
    }
    PreparaNavegadorWeb();
    QApplication app(argc, argv);
    return Mide(QString::fromLocal8Bit(argv[1]));
}
