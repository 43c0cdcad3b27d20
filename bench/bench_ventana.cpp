// The start of a window with a web pane, for bench_velocidad: the program's
// main window on a database, as the program starts it, or a minimal Qt
// window with a web pane of the same size showing a small page.
//
//   bench_ventana --principal <file.db> <t0>
//   bench_ventana --minima <t0>
//   bench_ventana --f9 <file.db> <account, or "" for every one> <t0>
//   bench_ventana --carga <page.htm> <t0>
//   bench_ventana --mira <x> <y> <width> <height> <ms>
//
// <t0> is the monotonic clock, in ns, read by the caller just before it
// started this process. When the window's page is on the screen (its text
// seen in the screen's pixels, by a thread of this program's on a
// connection of its own to the display) the program prints "listo <ms
// since t0>", "cargada <ms>" (when the window was shown with its page
// loaded, which the pane may not have drawn yet) and "mapeos <n>" (the
// times the window got a native window: 1 when it is shown once) and ends.
// Needs an X display (xvfb-run on a machine without one).
// BENCH_CAPTURA=<file.png> keeps the whole screen two seconds after the
// page was seen (to compare two builds' windows pixel by pixel);
// BENCH_FASES set prints on stderr, for the main window's start, a line
// "fase <name> <ms since t0> <ms of the main thread's processor time>" as
// each phase ends (the browser pane made, the session, the window built,
// its load step, the start page loaded, the page seen; for the minimal
// window, its window shown, its page loaded, the page seen).
//
// With --f9 the main window, once shown with its start page, runs the
// detailed current account ("Cta.Cte. Detallada") of the account over the
// whole period ("Todo") by its F9 key twice: the first press of the run
// (cold: the engine's caches and the pane's renderer fresh) and, after a
// blank page, a second (warm). For each it prints the ms from the key to
// the first rows painted on the screen ("pintadas_fria", "pintadas"), as a
// process of its own sees them in the screen's pixels (--mira); for the
// warm press also to the pane's first load finished ("primeras"), to the
// page written ("escrita") and to the page (or its last sheet written)
// shown ("mostrada"), the most memory the pane's renderer took
// ("memoria_panel", MB), whether it ended ("caida" 1) and the sheets of the
// page ("hojas").
//
// With --mira the program watches the screen's rectangle until a page's
// rows are painted there (the detailed current account's captions and
// shaded rows), and prints "limpio <ns>" when it first sees the rectangle
// without them, then "visto <ns>" (the monotonic clock) when they are
// there, or "nunca" after <ms> (BENCH_MIRA_CUADRO=<file.png> keeps the frame
// the rows were seen in).

#include "core/arranque.h"
#include "core/sesion.h"
#include "mainwindow/arranque_ventana.h"
#include "mainwindow/frm_v_teska.h"
#include "ui/framework/navegador.h"
#include "ui/framework/servicios_ventanas.h"
#include "ui/search/consulta.h"

#include "pages/archivo_pagina.h"
#include "ui/framework/fh_ocx.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QMainWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>
#include <QProcess>

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>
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

// BENCH_FASES: the end of a phase of the start, with the wall clock since
// t0 and the main thread's processor time (its waits are the difference).
void Fase(const char *nombre)
{
    static const bool fases = qEnvironmentVariableIsSet("BENCH_FASES");
    if (!fases) return;
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    std::fprintf(stderr, "fase %s %.1f %.1f\n", nombre, double(AhoraNs() - gInicio) / 1e6,
                 double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6);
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

// The ms since t0 when the window was shown with its page loaded (its pane
// then drawn), the yardstick's end before it watched the screen; -1 until then.
double gCargada = -1;

void MarcaCargada()
{
    if (gCargada < 0) gCargada = double(AhoraNs() - gInicio) / 1e6;
}

void Listo(qint64 visto)
{
    MarcaCargada();
    Fase("vista");
    std::printf("listo %.1f\ncargada %.1f\nmapeos %d\n", double(visto - gInicio) / 1e6, gCargada, gMapeos);
    std::fflush(stdout);
    // BENCH_CAPTURA=<file.png>: the whole screen a while after, settled.
    if (!qEnvironmentVariableIsEmpty("BENCH_CAPTURA")) {
        QTimer::singleShot(2000, qApp, [] {
            if (QScreen *pantalla = QGuiApplication::primaryScreen())
                pantalla->grabWindow(0).save(qEnvironmentVariable("BENCH_CAPTURA"));
            QCoreApplication::quit();
        });
        return;
    }
    QCoreApplication::quit();
}

// The page painted as the screen shows it: a thread of its own, on a
// connection of its own to the display, reads the top of the pane's
// rectangle from the screen until the page's text is there (dark or
// strongly coloured pixels on a drawn pane). The pane draws a page's
// frames when the browser hands them over, some time after its load has
// finished (and, for a pane that was hidden, only once it is shown): the
// load finished is not the page on the screen.
class VigiaPantalla {
public:
    VigiaPantalla()
    {
        conexion_ = xcb_connect(nullptr, nullptr);
        if (!conexion_ || xcb_connection_has_error(conexion_)) {
            if (conexion_) xcb_disconnect(conexion_);
            conexion_ = nullptr;
            return;
        }
        raiz_ = xcb_setup_roots_iterator(xcb_get_setup(conexion_)).data->root;
        hilo_ = std::thread([this] { bucle(); });
    }
    ~VigiaPantalla()
    {
        fin_ = true;
        if (hilo_.joinable()) hilo_.join();
        if (conexion_) xcb_disconnect(conexion_);
    }
    bool disponible() const { return conexion_ != nullptr; }
    // Watches `r` (screen coordinates) from now on; Listo when seen.
    void Mira(const QRect &r)
    {
        if (armado_) return;
        x_ = r.x();
        y_ = r.y();
        ancho_ = r.width();
        alto_ = std::min(r.height(), 300);
        armado_ = true;
    }

private:
    void bucle()
    {
        while (!fin_) {
            if (!armado_) {
                std::this_thread::sleep_for(std::chrono::microseconds(500));
                continue;
            }
            // Every sixth row of the rectangle (a line of text is taller),
            // asked all at once: little for the display to copy.
            int tinta = 0, negros = 0, total = 0;
            std::vector<xcb_get_image_cookie_t> filas;
            for (int y = 0; y < alto_; y += 6)
                filas.push_back(xcb_get_image(conexion_, XCB_IMAGE_FORMAT_Z_PIXMAP, raiz_, int16_t(x_), int16_t(y_ + y),
                                              uint16_t(ancho_), 1, ~0u));
            for (const xcb_get_image_cookie_t &c : filas)
                if (xcb_get_image_reply_t *r = xcb_get_image_reply(conexion_, c, nullptr)) {
                    const uint8_t *d = xcb_get_image_data(r);
                    const int n = xcb_get_image_data_length(r) / 4;   // 32 bits a pixel, blue first
                    for (int i = 0; i < n; ++i) {
                        const uint8_t *p = d + 4 * i;
                        if (std::min({p[0], p[1], p[2]}) < 128) ++tinta;
                        if (std::max({p[0], p[1], p[2]}) < 8) ++negros;
                    }
                    total += n;
                    std::free(r);
                }
            // A window just mapped, not drawn yet, is black there.
            if (total > 0 && negros < total / 2 && tinta >= 8) {
                const qint64 visto = AhoraNs();
                QMetaObject::invokeMethod(qApp, [visto] { Listo(visto); }, Qt::QueuedConnection);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    xcb_connection_t *conexion_ = nullptr;
    xcb_window_t raiz_ = 0;
    std::thread hilo_;
    std::atomic<bool> fin_{false}, armado_{false};
    std::atomic<int> x_{0}, y_{0}, ancho_{0}, alto_{0};
};

// Arms the watcher on the pane's view when its window is first exposed.
class ArmaVigia : public QObject {
public:
    ArmaVigia(VigiaPantalla &vigia, QWidget *ventana, QWidget *vista) : vigia_(vigia), ventana_(ventana), vista_(vista)
    {
        qApp->installEventFilter(this);
    }
    ~ArmaVigia() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Expose && ventana_->windowHandle() == o && vista_)
            vigia_.Mira(QRect(vista_->mapToGlobal(QPoint(0, 0)), vista_->size()).adjusted(4, 4, -4, -4));
        return false;
    }

private:
    VigiaPantalla &vigia_;
    QWidget *ventana_;
    QWidget *vista_;
};

// The program's start up to the main window: the session on the database
// at `ruta` as the administrator, and the browser pane made ready early, as
// the program does. Null, with the reason on stderr, when it fails.
std::unique_ptr<PanelNavegador> Conecta(ContextoAplicacion &contexto, const QString &ruta)
{
    qputenv("V_TESKA_PASSWORD", "admin");
    FijaContexto(&contexto);
    ServiciosArranque servicios = ServiciosDeVentanas();
    servicios.configuraConsulta = ConfiguraConsulta;
    servicios.entrePasos = DejaAvanzarNavegador;
    std::unique_ptr<PanelNavegador> navegador = NavegadorAnticipado();
    Fase("panel");
    QObject::connect(navegador.get(), &PanelNavegador::cargaTerminada, [] { Fase("pagina_cargada"); });
    QString cadena;
    try {
        VerificaConexion(servicios, false,
                         QStringLiteral("@Server=SQLITE; @DbName=%1; @UsuarioLogeado=ADMIN; @Caja=1;").arg(ruta), cadena,
                         3);
    } catch (const FinPrograma &fin) {
        std::fprintf(stderr, "bench_ventana: %s\n", qPrintable(fin.descripcion));
        delete navegador->widget();
        FijaContexto(nullptr);
        return nullptr;
    }
    return navegador;
}

// The main window shown with its page loaded, and its pane drawn after
// both ("cargada": the page need not be on it yet).
class EsperaPintada : public QObject {
public:
    explicit EsperaPintada(FrmV_TESKA &ventana) : ventana_(ventana)
    {
        vista_ = ventana.findChild<QWebEngineView *>(QStringLiteral("VistaWeb"));
        qApp->installEventFilter(this);
    }
    ~EsperaPintada() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (hecho_ || e->type() != QEvent::Paint || !o->isWidgetType()) return false;
        const QWidget *w = static_cast<QWidget *>(o);
        if (!vista_ || (w != vista_ && w->parentWidget() != vista_)) return false;
        const QUrl url = ventana_.wbExplorer().urlActual();
        if (!ventana_.isVisible() || ventana_.wbExplorer().cargando() || !url.isLocalFile()) return false;
        hecho_ = true;
        QTimer::singleShot(0, &ventana_, MarcaCargada);
        return false;
    }

private:
    FrmV_TESKA &ventana_;
    QWebEngineView *vista_ = nullptr;
    bool hecho_ = false;
};

int Principal(QApplication &app, const QString &ruta)
{
    VigiaPantalla vigia;
    if (!vigia.disponible()) return 3;
    // The window where a first start puts it (maximised, the minimal
    // window's size), not where the user's settings, which other runs and
    // the tests write, last had it.
    QTemporaryDir ajustes;
    if (!ajustes.isValid()) return 1;
    qputenv("V_TESKA_INI_DIR", QFile::encodeName(ajustes.path()));
    ContextoAplicacion contexto;
    std::unique_ptr<PanelNavegador> navegador = Conecta(contexto, ruta);
    if (!navegador) return 1;
    int rc = 0;
    {
        // As the program starts it.
        Fase("sesion");
        DejaAvanzarNavegador();
        FrmV_TESKA ventana(std::move(navegador));
        Fase("ventana");
        DejaAvanzarNavegador();
        CuentaMapeos cuenta;
        ventana.installEventFilter(&cuenta);
        EsperaPintada espera(ventana);
        ArmaVigia arma(vigia, &ventana, ventana.findChild<QWebEngineView *>(QStringLiteral("VistaWeb")));
        MuestraAlCargar(ventana);
        ventana.Form_Load();
        Fase("carga");
        QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(2); });
        rc = app.exec();
        ventana.FinalizarAplicacion();
    }
    FijaContexto(nullptr);
    return rc;
}

// The resident memory of the renderer processes below this one, in MB:
// the processes whose command line says "--type=renderer" and whose parent
// chain reaches this process.
struct Renderizador {
    double memoriaMB = 0;   // resident
    double cpuMs = 0;       // user and system time so far
};

Renderizador MideRenderizador();

double MemoriaRenderizadorMB() { return MideRenderizador().memoriaMB; }

// The renderer processes below this one: the web engine's zygotes are this
// process's children, and they fork the renderers (which keep the zygote's
// command line): the processes whose parent chain reaches this process,
// not through it directly.
Renderizador MideRenderizador()
{
    const auto padre = [](const QString &pid) {
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly)) return QString();
        const QByteArray s = f.readAll();
        const qsizetype cierre = s.lastIndexOf(')');
        return cierre < 0 ? QString() : QString::fromLatin1(s.mid(cierre + 2).split(' ').value(1));
    };
    const QString propio = QString::number(QCoreApplication::applicationPid());
    Renderizador total;
    const double tic = double(sysconf(_SC_CLK_TCK));
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (pid.toLongLong() <= 0) continue;
        QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmd.open(QIODevice::ReadOnly) || !cmd.readAll().contains("QtWebEngineProcess")) continue;
        const QString primero = padre(pid);
        if (primero == propio) continue;   // a zygote
        bool nuestro = false;
        for (QString p = primero; !p.isEmpty() && p != u"0" && p != u"1"; p = padre(p))
            if (p == propio) {
                nuestro = true;
                break;
            }
        if (!nuestro) continue;
        QFile estado(QStringLiteral("/proc/%1/status").arg(pid));
        if (estado.open(QIODevice::ReadOnly))
            for (const QByteArray &l : estado.readAll().split('\n'))
                if (l.startsWith("VmRSS:")) total.memoriaMB += l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (stat.open(QIODevice::ReadOnly)) {
            const QByteArray s = stat.readAll();
            const QList<QByteArray> campos = s.mid(s.lastIndexOf(')') + 2).split(' ');
            total.cpuMs += (campos.value(11).toDouble() + campos.value(12).toDouble()) * 1000.0 / tic;
        }
    }
    return total;
}

// Whether a picture of the screen holds a page's first rows: the caption
// row's colour and the shaded rows' (TableCaption, TableRowPar).
bool HayFilasPintadas(const QImage &img)
{
    int captions = 0, sombreadas = 0;
    const QImage i = img.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < i.height(); ++y) {
        const QRgb *l = reinterpret_cast<const QRgb *>(i.constScanLine(y));
        for (int x = 0; x < i.width(); ++x) {
            const QRgb c = l[x] & 0xFFFFFF;
            if (c == 0x000066) ++captions;
            else if (c == 0xE6E6E6) ++sombreadas;
        }
    }
    return captions >= 300 && sombreadas >= 1500;
}

int Mira(int x, int y, int ancho, int alto, int ms)
{
    QScreen *pantalla = QGuiApplication::primaryScreen();
    if (!pantalla) return 1;
    std::printf("listo\n");
    std::fflush(stdout);
    QElapsedTimer reloj;
    reloj.start();
    bool limpio = false;
    while (reloj.elapsed() < ms) {
        const QImage cuadro = pantalla->grabWindow(0, x, y, ancho, alto).toImage();
        const bool hay = HayFilasPintadas(cuadro);
        // BENCH_MIRA_CUADRO=<file.png>: the frame the rows were seen in, to look at.
        if (limpio && hay && !qEnvironmentVariableIsEmpty("BENCH_MIRA_CUADRO"))
            cuadro.save(qEnvironmentVariable("BENCH_MIRA_CUADRO"));
        if (!limpio && !hay) {
            limpio = true;
            std::printf("limpio %lld\n", static_cast<long long>(AhoraNs()));
            std::fflush(stdout);
        } else if (limpio && hay) {
            std::printf("visto %lld\n", static_cast<long long>(AhoraNs()));
            std::fflush(stdout);
            return 0;
        }
    }
    std::printf("nunca\n");
    return 0;
}

// A watcher of the pane's rectangle on the screen (bench_ventana --mira),
// started and ready: the screen's pixels are read by a process of its own,
// whatever this one's thread is busy with.
class Mirador {
public:
    explicit Mirador(QWidget *panel)
    {
        const QPoint o = panel->mapToGlobal(QPoint(0, 0));
        const int alto = qMin(panel->height(), 300);
        proceso_.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--mira"), QString::number(o.x()), QString::number(o.y()),
                        QString::number(panel->width()), QString::number(alto), QStringLiteral("300000")});
        // Ready, and the rectangle seen without rows.
        QElapsedTimer espera;
        espera.start();
        while (espera.elapsed() < 20000 && !salida_.contains("limpio") && proceso_.state() != QProcess::NotRunning) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);   // the pane paints meanwhile
            proceso_.waitForReadyRead(20);
            salida_ += proceso_.readAllStandardOutput();
        }
    }
    ~Mirador()
    {
        proceso_.kill();
        proceso_.waitForFinished();
    }
    bool listo() const { return salida_.contains("limpio"); }
    // The monotonic ns when the rows were seen; -1 when they never were.
    qint64 visto(int ms)
    {
        QElapsedTimer espera;
        espera.start();
        while (espera.elapsed() < ms && !salida_.contains("visto") && !salida_.contains("nunca")) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            proceso_.waitForReadyRead(20);
            salida_ += proceso_.readAllStandardOutput();
        }
        const qsizetype k = salida_.indexOf("visto ");
        return k < 0 ? -1 : salida_.mid(k + 6).split('\n').value(0).trimmed().toLongLong();
    }

private:
    QProcess proceso_;
    QByteArray salida_;
};

int F9(QApplication &app, const QString &ruta, const QString &cuenta)
{
    ContextoAplicacion contexto;
    std::unique_ptr<PanelNavegador> navegador = Conecta(contexto, ruta);
    if (!navegador) return 1;
    int rc = 0;
    {
        FrmV_TESKA ventana(std::move(navegador));
        auto *vista = ventana.findChild<QWebEngineView *>(QStringLiteral("VistaWeb"));
        bool iniciada = false, pulsada = false, caida = false;
        QUrl cargada;   // the page of the last load that completed
        qint64 primeras = -1, mostrada = -1;
        double memoria = 0;
        QElapsedTimer reloj;
        QTimer muestra;
        QObject::connect(&muestra, &QTimer::timeout, [&] { memoria = std::max(memoria, MemoriaRenderizadorMB()); });
        qint64 pedida = -1;   // the first page (or sheet) asked of the pane
        if (vista)
            QObject::connect(vista, &QWebEngineView::urlChanged, [&](const QUrl &u) {
                if (pulsada && pedida < 0 && u.scheme() == u"file") pedida = reloj.elapsed();
            });
        if (vista)
            QObject::connect(vista->page(), &QWebEnginePage::renderProcessTerminated,
                             [&](QWebEnginePage::RenderProcessTerminationStatus e, int) {
                                 if (e != QWebEnginePage::NormalTerminationStatus) caida = true;
                             });
        // Shown with its start page first, as the program does.
        MuestraAlCargar(ventana);
        const std::function<void(bool)> alCargar = [&](bool ok) {
            const QUrl url = ventana.wbExplorer().urlActual();
            if (!ok || url.isEmpty() || url.scheme() == u"about") return;
            if (!iniciada && ventana.isVisible()) {
                iniciada = true;
                // The key, once the window has its start page.
                QTimer::singleShot(0, &ventana, [&] {
                    ventana.SeleccionaNodo(QStringLiteral("CCDET"));
                    ventana.TreeView1_NodeClick(ventana.TreeView1->currentItem());
                    ventana.PonCuenta(cuenta);
                    ventana.FhOcx1->EligePeriodo(ventana.FhOcx1->CmbComboFH->findText(QStringLiteral("Todo")));
                    // The key goes to the active window, as the operator's does.
                    ventana.activateWindow();
                    const bool activa = QTest::qWaitForWindowActive(&ventana, 10000);
                    const auto pulsa = [&] {
                        if (activa) QTest::keyClick(&ventana, Qt::Key_F9);
                        else ventana.CmdAcepta_Click();   // no window manager to make it active
                    };
                    // The first press of the run (cold), then, as in a program
                    // already at work, a second (warm: the engine's caches and
                    // the pane's renderer are).
                    qint64 pintadaFria = -1;
                    {
                        Mirador mirador(ventana.wbExplorer().widget());
                        const qint64 t0 = AhoraNs();
                        pulsa();
                        const qint64 visto = mirador.listo() ? mirador.visto(60000) : -1;
                        pintadaFria = visto < 0 ? -1 : (visto - t0) / 1000000;
                    }
                    QElapsedTimer previa;
                    previa.start();
                    while (previa.elapsed() < 300000 && cargada != ventana.wbExplorer().urlActual())
                        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                    ventana.wbExplorer().Navega(QUrl(QStringLiteral("about:blank")));
                    std::unique_ptr<Mirador> mirador = std::make_unique<Mirador>(ventana.wbExplorer().widget());
                    muestra.start(100);
                    const Renderizador antes = MideRenderizador();
                    timespec cpu0{};
                    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
                    pulsada = true;
                    const qint64 t0 = AhoraNs();
                    reloj.start();
                    pulsa();
                    const qint64 escrita = reloj.elapsed();
                    const qint64 visto = mirador->listo() ? mirador->visto(60000) : -1;
                    mirador.reset();
                    const qint64 pintada = visto < 0 ? -1 : (visto - t0) / 1000000;
                    const QStringList hojas = PaginasCorrida::Hojas(ventana.ArchTemp);
                    // What the pane shows once the page is written, loaded.
                    QElapsedTimer espera;
                    espera.start();
                    while (!caida && espera.elapsed() < 300000 &&
                           (mostrada < 0 || cargada != ventana.wbExplorer().urlActual()))
                        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                    // The renderer's memory a while after.
                    espera.restart();
                    while (espera.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                    memoria = std::max(memoria, MemoriaRenderizadorMB());
                    timespec cpu1{};
                    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
                    std::printf("pedida %lld\ncpu_renderizador %.0f\ncpu_propia %.0f\n", static_cast<long long>(pedida),
                                MideRenderizador().cpuMs - antes.cpuMs,
                                double(cpu1.tv_sec - cpu0.tv_sec) * 1e3 + double(cpu1.tv_nsec - cpu0.tv_nsec) / 1e6);
                    std::printf("pintadas_fria %lld\npintadas %lld\n", static_cast<long long>(pintadaFria),
                                static_cast<long long>(pintada));
                    std::printf("primeras %lld\nescrita %lld\nmostrada %lld\nmemoria_panel %.1f\ncaida %d\nhojas %d\n",
                                static_cast<long long>(primeras), static_cast<long long>(escrita),
                                static_cast<long long>(mostrada), memoria, caida ? 1 : 0, int(hojas.size()));
                    std::fflush(stdout);
                    // The account box checks its account as it loses the focus: before the window closes.
                    if (QWidget *foco = QApplication::focusWidget()) foco->clearFocus();
                    QCoreApplication::quit();
                });
                return;
            }
            cargada = url;
            if (!pulsada) return;
            if (primeras < 0) primeras = reloj.elapsed();
            mostrada = reloj.elapsed();
        };
        QObject::connect(&ventana.wbExplorer(), &PanelNavegador::cargaTerminada, &ventana, alCargar);
        ventana.Form_Load();
        // The start page may have loaded while the session opened.
        QTimer::singleShot(0, &ventana, [&] {
            if (!ventana.wbExplorer().cargando()) alCargar(true);
        });
        QTimer::singleShot(600000, &app, [] { QCoreApplication::exit(2); });
        rc = app.exec();
        ventana.FinalizarAplicacion();
    }
    FijaContexto(nullptr);
    return rc;
}

int Minima(QApplication &app, QString pagina = {})
{
    QTemporaryDir carpeta;
    if (pagina.isEmpty()) {
        pagina = carpeta.filePath(QStringLiteral("inicio.htm"));
        QFile f(pagina);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write("<html><head><title>Inicio</title></head><body><TABLE WIDTH=100%><TR><TD>Analisis de Ventas</TD></TR>"
                "</TABLE></body></html>\r\n");
    }
    QMainWindow ventana;
    CuentaMapeos cuenta;
    ventana.installEventFilter(&cuenta);
    auto *vista = new QWebEngineView(&ventana);
    ventana.setCentralWidget(vista);
    if (const QScreen *pantalla = QGuiApplication::primaryScreen()) ventana.resize(pantalla->availableSize());
    ventana.showMaximized();
    Fase("ventana");
    VigiaPantalla vigia;
    if (!vigia.disponible()) return 3;
    ArmaVigia arma(vigia, &ventana, vista);
    QObject::connect(vista, &QWebEngineView::loadFinished, &ventana, [] { Fase("pagina_cargada"); });
    QObject::connect(vista, &QWebEngineView::loadFinished, &ventana, [] { MarcaCargada(); });
    vista->load(QUrl::fromLocalFile(pagina));
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(2); });
    return app.exec();
}

// The minimal window, once shown with a small page, loads `pagina`: the ms
// from its load asked to its load finished ("carga").
int Carga(QApplication &app, const QString &pagina)
{
    QTemporaryDir carpeta;
    const QString inicio = carpeta.filePath(QStringLiteral("inicio.htm"));
    QFile f(inicio);
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write("<html><body>Inicio</body></html>\r\n");
    f.close();
    QMainWindow ventana;
    auto *vista = new QWebEngineView(&ventana);
    ventana.setCentralWidget(vista);
    if (const QScreen *pantalla = QGuiApplication::primaryScreen()) ventana.resize(pantalla->availableSize());
    ventana.showMaximized();
    QElapsedTimer reloj;
    int cargas = 0;
    Renderizador antes;
    timespec cpu0{};
    QObject::connect(vista, &QWebEngineView::loadFinished, &ventana, [&](bool) {
        if (++cargas == 1) {
            QTimer::singleShot(200, &ventana, [&] {
                antes = MideRenderizador();
                clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
                reloj.start();
                vista->load(QUrl::fromLocalFile(pagina));
            });
            return;
        }
        const qint64 ms = reloj.elapsed();
        timespec cpu1{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
        const Renderizador despues = MideRenderizador();
        std::printf("carga %lld\ncpu_renderizador %.0f\ncpu_propia %.0f\nmemoria_panel %.1f\n", static_cast<long long>(ms),
                    despues.cpuMs - antes.cpuMs,
                    double(cpu1.tv_sec - cpu0.tv_sec) * 1e3 + double(cpu1.tv_nsec - cpu0.tv_nsec) / 1e6,
                    despues.memoriaMB);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    vista->load(QUrl::fromLocalFile(inicio));
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(2); });
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    const bool principal = argc == 4 && std::strcmp(argv[1], "--principal") == 0;
    const bool minima = argc == 3 && std::strcmp(argv[1], "--minima") == 0;
    const bool f9 = argc == 5 && std::strcmp(argv[1], "--f9") == 0;
    const bool carga = argc == 4 && std::strcmp(argv[1], "--carga") == 0;
    if (argc == 7 && std::strcmp(argv[1], "--mira") == 0) {
        QGuiApplication app(argc, argv);
        return Mira(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
    }
    if (!principal && !minima && !f9 && !carga) {
        std::fprintf(stderr, "uso: bench_ventana --principal <base.db> <t0> | --minima <t0> | --f9 <base.db> <cuenta> <t0> | "
                             "--carga <pagina.htm> <t0>\n");
        return 1;
    }
    gInicio = QByteArray(argv[argc - 1]).toLongLong();
    PreparaNavegadorWeb();
    QApplication app(argc, argv);
    Fase("aplicacion");
    if (f9) return F9(app, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (carga) return Carga(app, QString::fromLocal8Bit(argv[2]));
    return principal ? Principal(app, QString::fromLocal8Bit(argv[2])) : Minima(app);
}
