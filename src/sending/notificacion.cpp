/*
 * Builds the two transfer windows in code, each held through a pointer that empties itself when
 * its window is destroyed, and works out where the notification goes. UbicarNotificacion drives
 * the placement: BarraDePantalla finds the panel's strip, LadoDeBarra turns it into a side and an
 * offset, PosicionNotificacion gives the corner, and aplica puts the result on screen. Positions
 * stay in twips measured from the screen's corner until aplica converts them to pixels. The
 * sliding runs in a loop that processes events, so other code can run, and even delete the window,
 * before the call returns.
 */
#include "sending/notificacion.h"

#include "ui/framework/estilo_formulario.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>

#include <algorithm>
#include <climits>

namespace {

QRect enPixeles(int left, int top, int width, int height)
{
    return {TwipsAPixeles(left), TwipsAPixeles(top), TwipsAPixeles(width), TwipsAPixeles(height)};
}

// The label becomes a child of `padre`, which places it and deletes it.
QLabel *etiqueta(QWidget *padre, const char *nombre, const QString &texto, const QRect &lugar)
{
    auto *l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(lugar);
    return l;
}

// A QPointer turns null when its widget is destroyed, whoever deletes it, so Existe and Instancia
// never see a dangling window.
QPointer<FrmMsg> gFrmMsg;
QPointer<FrmNotificacionRecepcioon> gNotificacion;

constexpr int kPasosMaximos = 1000;    // 1001 steps at most (0 to 1000)
constexpr int kAltoMinimo = 520;       // closing stops below this height
constexpr int kAltoCompleto = 1515;    // showing grows until above this height

} // namespace

// ---- the placement rule ---------------------------------------------------

std::optional<RectBarra> BarraDePantalla(const QRect &g, const QRect &a)
{
    // Without a screen the caller passes null rectangles, which are not valid and count as no
    // panel.
    if (!g.isValid() || !a.isValid()) return std::nullopt;
    const int ancho = g.width(), alto = g.height();
    // The far edge is computed as position plus size because QRect's own bottom() and right() lie
    // one pixel short of it. A 1920 x 1080 screen with 1920 x 1040 available gives {0, 1040, 1920,
    // 1080}.
    if (a.y() + a.height() < g.y() + alto) return RectBarra{0, a.y() + a.height() - g.y(), ancho, alto};
    if (a.x() + a.width() < g.x() + ancho) return RectBarra{a.x() + a.width() - g.x(), 0, ancho, alto};
    if (a.x() > g.x()) return RectBarra{0, 0, a.x() - g.x(), alto};
    if (a.y() > g.y()) return RectBarra{0, 0, ancho, a.y() - g.y()};
    return std::nullopt;
}

UbicacionBarra LadoDeBarra(const RectBarra &r)
{
    // The offset starts as the height, which suits bottom and top panels; the side panels replace
    // it with a width.
    UbicacionBarra u{LadoBarra::Ninguno, (r.bottom - r.top) * kTwipsPorPixel};
    if (r.left <= 0 && r.top > 0) {
        u.lado = LadoBarra::Abajo;
    } else if (r.left > 0 && r.top <= 0) {
        u.lado = LadoBarra::Derecha;
        u.desplazamiento = (r.right - r.left) * kTwipsPorPixel;
    } else if (r.left > 0 && r.top > 0) {
        // BarraDePantalla never returns this case, since its strips have left or top at 0.
        u.lado = LadoBarra::Ninguno;
    } else if (r.right < 600) {
        // Left and top strips both start at 0, 0, so the right edge tells them apart: {0, 0, 64,
        // 1080} is a left panel with offset 960, {0, 0, 1920, 30} a top one with offset 450.
        u.lado = LadoBarra::Izquierda;
        u.desplazamiento = r.right * kTwipsPorPixel;
    } else if (r.right > 600) {
        u.lado = LadoBarra::Arriba;
    }
    return u;
}

std::optional<QPoint> PosicionNotificacion(const UbicacionBarra &u, int sw, int sh, int w, int h)
{
    switch (u.lado) {
    // With a bottom panel of 600 twips on a 28800 x 16200 screen, a 6285 x 1830 window goes to
    // 22515, 13770.
    case LadoBarra::Abajo: return QPoint(sw - w, sh - h - u.desplazamiento);
    case LadoBarra::Derecha: return QPoint(sw - w - u.desplazamiento, sh - h);
    case LadoBarra::Izquierda: return QPoint(u.desplazamiento, sh - h);
    case LadoBarra::Arriba: return QPoint(sw - w, u.desplazamiento);
    case LadoBarra::Ninguno: break;
    }
    return std::nullopt;
}

// ---- the windows ----------------------------------------------------------

namespace {
// The divisor that brings `maximo` within an int: 1 below INT_MAX, 2 for 3000000000, which becomes
// 1500000000. Negative counts are taken as 0.
qint64 escalaBarra(qint64 maximo) { return std::max<qint64>(maximo, 0) / INT_MAX + 1; }
}

void PonRangoBarra(QProgressBar *barra, qint64 maximo)
{
    barra->setMinimum(0);
    // A maximum of 0 leaves the range 0 to 0, which Qt draws as a busy indicator.
    barra->setMaximum(int(std::max<qint64>(maximo, 0) / escalaBarra(maximo)));
}

// `maximo` must be the one given to PonRangoBarra, or value and range are scaled differently. The
// clamp keeps the value in range, as QProgressBar ignores one outside it.
void PonValorBarra(QProgressBar *barra, qint64 maximo, qint64 valor)
{
    barra->setValue(int(std::clamp<qint64>(valor, 0, std::max<qint64>(maximo, 0)) / escalaBarra(maximo)));
}

FrmMsg::FrmMsg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmMsg"));
    setWindowTitle(QStringLiteral("ZRK-Net"));
    // CustomizeWindowHint drops the default title bar hints, so a title is asked for but no close
    // button.
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(TwipsAPixeles(6585), TwipsAPixeles(2100));
    lbllinea1 = etiqueta(this, "lbllinea1", QStringLiteral("..."), enPixeles(120, 120, 6375, 255));
    lblArchivo = etiqueta(this, "lblArchivo", QStringLiteral("..."), enPixeles(120, 480, 6375, 255));
    pbTotal = new QProgressBar(this);
    pbTotal->setObjectName(QStringLiteral("pbTotal"));
    pbTotal->setTextVisible(false);
    pbTotal->setGeometry(enPixeles(120, 1080, 6375, 735));
    AplicarEstiloFormulario(this);
}

FrmMsg &FrmMsg::Instancia()
{
    if (!gFrmMsg) gFrmMsg = new FrmMsg;
    return *gFrmMsg;
}

bool FrmMsg::Existe() { return !gFrmMsg.isNull(); }

FrmNotificacionRecepcioon::FrmNotificacionRecepcioon(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmNotificacionRecepcioon"));
    setWindowTitle(QStringLiteral("Recepcionando..."));
    // A tool window on top of the others that never takes the focus from
    // what the operator is doing.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    resize(TwipsAPixeles(6285), TwipsAPixeles(1830));
    LblTitulo = etiqueta(this, "LblTitulo", QStringLiteral("Recepcionando información de Puntos de Venta"),
                         enPixeles(0, 0, 6255, 255));
    LblInfo = etiqueta(this, "LblInfo", QStringLiteral("..."), enPixeles(0, 360, 6255, 495));
    LblInfo->setWordWrap(true);
    LblProgreso = etiqueta(this, "LblProgreso", QStringLiteral("."), enPixeles(0, 960, 6255, 255));
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setTextVisible(false);
    pb->setGeometry(enPixeles(0, 1200, 6255, 615));
    AplicarEstiloFormulario(this);
}

FrmNotificacionRecepcioon &FrmNotificacionRecepcioon::Instancia()
{
    if (!gNotificacion) gNotificacion = new FrmNotificacionRecepcioon;
    return *gNotificacion;
}

bool FrmNotificacionRecepcioon::Existe() { return !gNotificacion.isNull(); }

void FrmNotificacionRecepcioon::Descarga()
{
    // Deleting empties gNotificacion, so a second call does nothing; references obtained earlier
    // from Instancia are invalid afterwards.
    if (gNotificacion) delete gNotificacion.data();
}

void FrmNotificacionRecepcioon::Progreso(qint64 maximo, qint64 valor)
{
    PonRangoBarra(pb, maximo);
    PonValorBarra(pb, maximo, valor);
}

void FrmNotificacionRecepcioon::Pon(QLabel *etiqueta, const QString &texto)
{
    etiqueta->setText(texto);
    // repaint draws immediately, so the text shows even while the caller keeps the event loop
    // waiting.
    etiqueta->repaint();
}

// ---- UbicarNotificacion ---------------------------------------------------

namespace {

// The window's outer rectangle, in twips from the screen's corner, put on screen.
void aplica(QWidget *w, const QPoint &origen, int x, int y, int ancho, int alto)
{
    // The given size includes the frame, while resize takes the inner size, so the frame is
    // subtracted; the result is kept at 1 pixel or more.
    const QSize marco = w->frameGeometry().size() - w->size();
    w->resize(std::max(1, TwipsAPixeles(ancho) - marco.width()), std::max(1, TwipsAPixeles(alto) - marco.height()));
    w->move(origen + QPoint(TwipsAPixeles(x), TwipsAPixeles(y)));
}

} // namespace

int UbicarNotificacion(QWidget *form, int cerrando, int alfa, int paso, int ancho, int alto)
{
    if (!form) return 0;
    QScreen *pantalla = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    const QRect geometria = pantalla ? pantalla->geometry() : QRect();
    const QRect disponible = pantalla ? pantalla->availableGeometry() : QRect();
    // On a desktop with several screens this one may not start at 0, 0; aplica adds the origin
    // back.
    const QPoint origen = geometria.topLeft();

    // Where the window is and how big, in twips.
    const QRect marco = form->frameGeometry();
    // These four carry the animation in twips, so steps smaller than a pixel add up instead of
    // being rounded away.
    int x = (marco.x() - origen.x()) * kTwipsPorPixel;
    int y = (marco.y() - origen.y()) * kTwipsPorPixel;
    int w = marco.width() * kTwipsPorPixel;
    int h = marco.height() * kTwipsPorPixel;

    UbicacionBarra u = SinBarra();
    if (const std::optional<RectBarra> barra = BarraDePantalla(geometria, disponible)) {
        h = alto;
        w = ancho;
        aplica(form, origen, x, y, w, h);
        u = LadoDeBarra(*barra);
    }

    form->setWindowOpacity(std::clamp(alfa, 0, 255) / 255.0);

    // Events run at every step: the window may go meanwhile.
    const QPointer<QWidget> vivo(form);
    int pasos = 0;
    if (cerrando != 0) {
        for (int i = 0; i <= kPasosMaximos; ++i) {
            // From 1830 with a step of 100 this takes 14 steps, ending at 430. The step limit ends
            // the loop when `paso` is 0 or negative.
            if (h < kAltoMinimo) break;
            QCoreApplication::processEvents();
            if (!vivo) return pasos;
            h -= paso;
            // Moving down by what the height loses keeps the bottom edge still; under a top panel
            // the top edge stays instead.
            if (u.lado != LadoBarra::Arriba) y += paso;
            aplica(form, origen, x, y, w, h);
            ++pasos;
        }
        // After Descarga the caller's `form` pointer is no longer valid.
        if (form == gNotificacion.data()) FrmNotificacionRecepcioon::Descarga();
        else form->close();
        return pasos;
    }

    const int sw = geometria.width() * kTwipsPorPixel;
    const int sh = geometria.height() * kTwipsPorPixel;
    if (const std::optional<QPoint> p = PosicionNotificacion(u, sw, sh, w, h)) {
        x = p->x();
        y = p->y();
        aplica(form, origen, x, y, w, h);
    }

    // Changing a window flag hides the window, so it is done only when needed and before show().
    if (!form->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) form->setWindowFlag(Qt::WindowStaysOnTopHint);
    form->setAttribute(Qt::WA_ShowWithoutActivating);
    form->show();
    form->raise();
    // Sizes are the window's outer ones, frame included: the frame is known
    // once the window is on screen.
    aplica(form, origen, x, y, w, h);

    for (int i = 0; i <= kPasosMaximos; ++i) {
        // Starting at 300 with a step of 100 gives 13 steps and a height of 1600; a window already
        // above the limit makes none.
        if (h > kAltoCompleto) break;
        QCoreApplication::processEvents();
        if (!vivo) return pasos;
        h += paso;
        if (u.lado != LadoBarra::Arriba) y -= paso;
        aplica(form, origen, x, y, w, h);
        ++pasos;
    }
    return pasos;
}
