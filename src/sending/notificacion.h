#pragma once
// The two small windows that report on FTP transfers, and the placement of
// the second beside the desktop's panel.
//
// - FrmMsg, "ZRK-Net": a step line and a file line. Only the FTP client
//   writes it (the server's reply to a refused command, outside quiet mode);
//   nothing shows it.
// - FrmNotificacionRecepcioon: the translucent notification of the batch
//   transfer (title, information line, progress text and bar). A tool window
//   that stays on top and takes no focus.
//
// Each is one program-wide window, created on first use. UbicarNotificacion
// places the notification in the corner beside the panel and slides it in,
// or slides it out and unloads it. The panel's side comes from the screen's
// geometry against its available geometry (what the panels leave free);
// sizes and moves are counted in twips, 15 to a pixel, as the layouts are.
// Where the windowing system decides the place of windows itself (Wayland)
// the notification shows where it puts it.
//
// The decisions (panel side, offset, corner) are plain functions, tested
// as tables.

#include <QDialog>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;

inline constexpr int kTwipsPorPixel = 15;
inline int TwipsAPixeles(int twips) { return (twips + (twips >= 0 ? kTwipsPorPixel / 2 : -kTwipsPorPixel / 2)) / kTwipsPorPixel; }

// ---- the placement rule ---------------------------------------------------

enum class LadoBarra { Abajo, Derecha, Izquierda, Arriba, Ninguno };

// A panel's rectangle in pixels, as the platform gives window rectangles:
// left and top inclusive, right and bottom exclusive, from the screen's corner.
struct RectBarra {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const RectBarra &) const = default;
};

struct UbicacionBarra {
    LadoBarra lado = LadoBarra::Abajo;
    int desplazamiento = 0;   // twips: the panel's height (or width for the side panels)
    bool operator==(const UbicacionBarra &) const = default;
};

// The panel of a screen: the first side (bottom, right, left, top) where the
// available geometry leaves a strip of the whole; none when it leaves none.
std::optional<RectBarra> BarraDePantalla(const QRect &geometria, const QRect &disponible);

// The side and offset of a panel found at `r`:
// left <= 0 and top > 0: bottom, its height; left > 0 and top <= 0: right,
// its width; both > 0: none; both <= 0: left with its right edge when that
// lies below 600 pixels, top (with its height) above 600, none at exactly 600.
UbicacionBarra LadoDeBarra(const RectBarra &r);
// No panel found: bottom, offset 0 (the window then keeps its size).
inline UbicacionBarra SinBarra() { return {LadoBarra::Abajo, 0}; }

// Where the window's corner goes, in twips, on a screen of `anchoPantalla` x
// `altoPantalla` twips for a window of `ancho` x `alto`; nothing for side none.
std::optional<QPoint> PosicionNotificacion(const UbicacionBarra &u, int anchoPantalla, int altoPantalla, int ancho,
                                           int alto);

// ---- the windows ----------------------------------------------------------

// A progress bar counting bytes: its range and value, scaled down together
// when the count does not fit the bar's whole numbers (above 2 GB).
void PonRangoBarra(QProgressBar *barra, qint64 maximo);
void PonValorBarra(QProgressBar *barra, qint64 maximo, qint64 valor);

class FrmMsg : public QDialog {
    Q_OBJECT
public:
    explicit FrmMsg(QWidget *parent = nullptr);
    // The program's one instance, created (hidden) on first use.
    static FrmMsg &Instancia();
    static bool Existe();

    QLabel *lbllinea1 = nullptr;
    QLabel *lblArchivo = nullptr;
    QProgressBar *pbTotal = nullptr;
};

class FrmNotificacionRecepcioon : public QWidget {
    Q_OBJECT
public:
    explicit FrmNotificacionRecepcioon(QWidget *parent = nullptr);
    // The program's one instance, created (hidden) on first use; the closing
    // call of UbicarNotificacion unloads it, and the next use makes a new one.
    static FrmNotificacionRecepcioon &Instancia();
    static bool Existe();
    static void Descarga();

    QLabel *LblTitulo = nullptr;
    QLabel *LblInfo = nullptr;
    QLabel *LblProgreso = nullptr;
    QProgressBar *pb = nullptr;

    // The bar in bytes: its range and value.
    void Progreso(qint64 maximo, qint64 valor);
    // A label's text, repainted at once.
    static void Pon(QLabel *etiqueta, const QString &texto);
};

// Places `form`: `cerrando` 0 shows it in the corner beside the panel and
// grows it up to full height; any other value shrinks it until it is below
// 520 twips high and unloads it (the program's notification goes with its
// instance; another window is hidden). `alfa` is its opacity (0 to 255),
// `paso` the twips per animation step, `ancho` and `alto` its size in twips
// (given only when a panel is found). Returns the animation steps made.
int UbicarNotificacion(QWidget *form, int cerrando, int alfa, int paso, int ancho, int alto);
