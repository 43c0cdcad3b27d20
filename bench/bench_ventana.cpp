// The start of a window with a web pane, for bench_velocidad: the program's
// main window on a database, as the program starts it, or a minimal Qt
// window with a web pane of the same size showing a small page.
//
//   bench_ventana --principal <file.db> <t0>
//   bench_ventana --minima <t0>
//
// <t0> is the monotonic clock, in ns, read by the caller just before it
// started this process. When the window is shown with its page loaded the
// program prints "listo <ms since t0>" and "mapeos <n>" (the times the
// window got a native window: 1 when it is shown once) and ends.
// Needs a display (xvfb-run on a machine without one).

#include "core/arranque.h"
#include "core/sesion.h"
#include "mainwindow/arranque_ventana.h"
#include "mainwindow/frm_v_teska.h"
#include "ui/framework/navegador.h"
#include "ui/framework/servicios_ventanas.h"
#include "ui/search/consulta.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

qint64 gInicio = 0;
int gMapeos = 0;

qint64 AhoraNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Counts the native windows a widget gets.
class CuentaMapeos : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::WinIdChange && static_cast<QWidget *>(o)->internalWinId() != 0) ++gMapeos;
        return QObject::eventFilter(o, e);
    }
};

void Listo()
{
    std::printf("listo %.1f\nmapeos %d\n", double(AhoraNs() - gInicio) / 1e6, gMapeos);
    std::fflush(stdout);
    QCoreApplication::quit();
}

int Principal(QApplication &app, const QString &ruta)
{
    qputenv("V_TESKA_PASSWORD", "admin");
    ContextoAplicacion contexto;
    FijaContexto(&contexto);
    ServiciosArranque servicios = ServiciosDeVentanas();
    servicios.configuraConsulta = ConfiguraConsulta;
    std::unique_ptr<PanelNavegador> navegador = NavegadorAnticipado();
    QString cadena;
    try {
        VerificaConexion(servicios, false,
                         QStringLiteral("@Server=SQLITE; @DbName=%1; @UsuarioLogeado=ADMIN; @Caja=1;").arg(ruta), cadena,
                         3);
    } catch (const FinPrograma &fin) {
        std::fprintf(stderr, "bench_ventana: %s\n", qPrintable(fin.descripcion));
        delete navegador->widget();
        FijaContexto(nullptr);
        return 1;
    }
    int rc = 0;
    {
        FrmV_TESKA ventana(std::move(navegador));
        CuentaMapeos cuenta;
        ventana.installEventFilter(&cuenta);
        MuestraAlCargar(ventana);
        QObject::connect(&ventana.wbExplorer(), &PanelNavegador::cargaTerminada, &ventana, [&ventana] {
            const QUrl url = ventana.wbExplorer().urlActual();
            if (ventana.isVisible() && !url.isEmpty() && url.scheme() != u"about") QTimer::singleShot(0, &ventana, Listo);
        });
        ventana.Form_Load();
        QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(2); });
        rc = app.exec();
        ventana.FinalizarAplicacion();
    }
    FijaContexto(nullptr);
    return rc;
}

int Minima(QApplication &app)
{
    QTemporaryDir carpeta;
    const QString pagina = carpeta.filePath(QStringLiteral("inicio.htm"));
    QFile f(pagina);
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write("<html><head><title>Inicio</title></head><body><TABLE WIDTH=100%><TR><TD>Analisis de Ventas</TD></TR>"
            "</TABLE></body></html>\r\n");
    f.close();
    QMainWindow ventana;
    CuentaMapeos cuenta;
    ventana.installEventFilter(&cuenta);
    auto *vista = new QWebEngineView(&ventana);
    ventana.setCentralWidget(vista);
    if (const QScreen *pantalla = QGuiApplication::primaryScreen()) ventana.resize(pantalla->availableSize());
    ventana.showMaximized();
    QObject::connect(vista, &QWebEngineView::loadFinished, &ventana, [] { QTimer::singleShot(0, Listo); });
    vista->load(QUrl::fromLocalFile(pagina));
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(2); });
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    const bool principal = argc == 4 && std::strcmp(argv[1], "--principal") == 0;
    const bool minima = argc == 3 && std::strcmp(argv[1], "--minima") == 0;
    if (!principal && !minima) {
        std::fprintf(stderr, "uso: bench_ventana --principal <base.db> <t0> | --minima <t0>\n");
        return 1;
    }
    gInicio = QByteArray(argv[argc - 1]).toLongLong();
    PreparaNavegadorWeb();
    QApplication app(argc, argv);
    return principal ? Principal(app, QString::fromLocal8Bit(argv[2])) : Minima(app);
}
