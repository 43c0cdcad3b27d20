/*
 * Shows a progress banner with three text lines, a turning ring of dots and an optional cancel
 * button. Dll_Display creates the window on first need: CartelInicio starts its timer and shows
 * it, CartelMostrar changes the lines and lets pending events run, and CartelCerrar destroys it.
 * The button's caption is the cancel state, written by the click and read back by CartelMostrar.
 * gDisplay hands out one shared instance.
 */
#include "ui/framework/cartel_display.h"

#include "core/sesion.h"
#include "ui/framework/estilo_formulario.h"
#include "ui/toolbars/twips.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>
#include <memory>

namespace {

QRect twips(int izquierda, int arriba, int ancho, int alto)
{
    return Twips::APixeles(QRectF(izquierda, arriba, ancho, alto));
}

// The animation: a ring of twelve dots, the lit one turning a step a frame.
// Frame c (0 to 11) has dot c lit.
QPixmap dibujaCuadro(QSize tamano, int c)
{
    const double radio = std::min(tamano.width(), tamano.height()) * 0.36;
    const double punto = radio * 0.22;
    QPixmap pm(tamano);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.translate(tamano.width() / 2.0, tamano.height() / 2.0);
    for (int i = 0; i < Lbf_CtrlDisplay::kCuadros; ++i) {
        // Steps by which dot i trails the lit one; adding kCuadros keeps the remainder from going
        // negative. With c = 2 and i = 11 it is (2 - 11 + 12) % 12 = 3, an opacity of 0.75.
        const int distancia = (c - i + Lbf_CtrlDisplay::kCuadros) % Lbf_CtrlDisplay::kCuadros;
        QColor color(20, 78, 170);
        color.setAlphaF(1.0 - distancia / double(Lbf_CtrlDisplay::kCuadros));
        p.setBrush(color);
        // The quarter turn back puts dot 0 at the top; as y grows downwards, the following dots
        // run clockwise.
        const double angulo = i * 2 * M_PI / Lbf_CtrlDisplay::kCuadros - M_PI / 2;
        p.drawEllipse(QPointF(radio * std::cos(angulo), radio * std::sin(angulo)), punto, punto);
    }
    return pm;
}

} // namespace

Lbf_CtrlDisplay::Lbf_CtrlDisplay(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Lbf_CtrlDisplay"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Procesando Datos"));
    setFixedSize(twips(0, 0, 7845, 2790).size());
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, Qt::white);
    setPalette(fondo);
    setAutoFillBackground(true);

    const int arribas[3] = {120, 480, 840};
    for (int i = 0; i < 3; ++i) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("LblCtrol_%1").arg(i));
        l->setProperty("index", i);
        l->setGeometry(twips(0, arribas[i], 7815, 290));
        l->setAlignment(Qt::AlignCenter);
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPointSize(12);
        f.setBold(true);
        l->setFont(f);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, Qt::white);
        l->setPalette(p);
        l->setAutoFillBackground(true);
        LblCtrol[i] = l;
    }
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twips(3480, 1320, 1095, 975));
    Image1->setAlignment(Qt::AlignCenter);
    // Each frame is drawn the first time it shows, not all up front: a short
    // step's banner shows only a frame or two.
    cuadros_.resize(kCuadros);

    CmdDisplayCancelar = new QPushButton(this);
    CmdDisplayCancelar->setObjectName(QStringLiteral("CmdDisplayCancelar"));
    CmdDisplayCancelar->setGeometry(twips(3120, 2400, 1695, 375));
    QPalette pb = CmdDisplayCancelar->palette();
    pb.setColor(QPalette::Button, Qt::white);
    CmdDisplayCancelar->setPalette(pb);
    // A click stops nothing by itself: the new caption is what CartelMostrar compares, so the two
    // texts must stay equal.
    QObject::connect(CmdDisplayCancelar, &QPushButton::clicked, this,
                     [this] { CmdDisplayCancelar->setText(QStringLiteral("Abortado")); });

    Timer1.setInterval(100);
    QObject::connect(&Timer1, &QTimer::timeout, this, &Lbf_CtrlDisplay::tic);

    // Load: the form style, centred on the screen, the caption, frame 1 and
    // the constant opacity of 200 out of 255.
    AplicarEstiloFormulario(this);
    if (QScreen *pantalla = QGuiApplication::primaryScreen()) {
        const QRect g = pantalla->geometry();
        move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 2);
    }
    CmdDisplayCancelar->setText(QStringLiteral("&Cancelar"));
    muestraCuadro(1);
    setWindowOpacity(200.0 / 255.0);
}

// Frames count from 1 here and from 0 in dibujaCuadro. A number out of range is still recorded in
// mostrado_ but leaves the picture as it was.
void Lbf_CtrlDisplay::muestraCuadro(int n)
{
    mostrado_ = n;
    if (n < 1 || n > cuadros_.size()) return;
    QPixmap &cuadro = cuadros_[n - 1];
    if (cuadro.isNull()) cuadro = dibujaCuadro(Image1->size(), n - 1);
    Image1->setPixmap(cuadro);
}

void Lbf_CtrlDisplay::tic()
{
    ++cuadro_;
    muestraCuadro(cuadro_);
    // After the last frame the counter returns to 0, so the next tick shows frame 1.
    if (cuadro_ >= kCuadros) cuadro_ = 0;
}

// ---- Dll_Display ------------------------------------------------------------

Dll_Display::~Dll_Display()
{
    // Windows cannot outlive the application object; at exit they go with it.
    if (QCoreApplication::instance()) delete ventana_.data();
}

Lbf_CtrlDisplay *Dll_Display::ventana()
{
    if (!ventana_) ventana_ = new Lbf_CtrlDisplay();
    return ventana_;
}

// The button's caption is not reset here: a cancel lasts until CartelCerrar destroys the window
// and a new one starts with "&Cancelar".
void Dll_Display::CartelInicio(const QString &titulo, int permiteCancelar)
{
    Lbf_CtrlDisplay *v = ventana();
    v->Timer1.start(100);
    v->setWindowTitle(titulo);
    v->CmdDisplayCancelar->setVisible(permiteCancelar != 0);
    v->show();
}

void Dll_Display::CartelMostrar(bool &cancelado, const std::optional<QVariant> &l1, const std::optional<QVariant> &l2,
                                const std::optional<QVariant> &l3)
{
    Lbf_CtrlDisplay *v = ventana();
    const std::optional<QVariant> *lineas[3] = {&l1, &l2, &l3};
    for (int i = 0; i < 3; ++i) {
        // An omitted line keeps its earlier text, while a null value, or one that cannot become a
        // string, blanks it.
        if (!lineas[i]->has_value()) continue;
        const QVariant &valor = **lineas[i];
        v->LblCtrol[i]->setText(!valor.isNull() && valor.canConvert<QString>() ? valor.toString() : QString());
    }
    // Paints at once, since a caller busy with its work may not return to the event loop soon.
    v->repaint();
    cancelado = v->CmdDisplayCancelar->text() == u"Abortado";
    // Runs waiting clicks and timer ticks, so during a long step the ring turns and the button
    // responds only as often as this is called. The flag was read just before: a click handled
    // here is reported by the next call. The window is not touched afterwards, as a handler may
    // have closed it.
    QCoreApplication::processEvents();
}

void Dll_Display::CartelCerrar()
{
    if (!ventana_) return;   // nothing open: nothing to show or close
    Lbf_CtrlDisplay *v = ventana_;
    v->Timer1.setInterval(0);
    v->Timer1.stop();
    v->hide();
    // Cleared before the delete, so the next call to ventana() builds a fresh banner with empty
    // lines.
    ventana_ = nullptr;
    delete v;
}

void Dll_Display::setSiempre_Visible(bool siempre)
{
    Lbf_CtrlDisplay *v = ventana();
    // Changing a window flag hides a visible window and can lose its place, so both are noted
    // first and restored afterwards. Without an open banner this creates one, left hidden.
    const bool visible = v->isVisible();
    const QPoint lugar = v->pos();
    v->setWindowFlag(Qt::WindowStaysOnTopHint, siempre);
    v->move(lugar);
    if (visible) v->show();
}

Dll_Display &gDisplay()
{
    static std::unique_ptr<Dll_Display> instancia;
    if (!instancia) {
        instancia = std::make_unique<Dll_Display>();
        // Registered each time an instance is built: the release destroys it, and a later
        // gDisplay() call would build and register another. References kept from before the
        // release are then dangling.
        Contexto().registraLiberacion(OrdenLiberacion::gDisplay, QStringLiteral("gDisplay"), [] { instancia.reset(); });
    }
    return *instancia;
}
