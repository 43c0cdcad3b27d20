/*
 * Shows a wait window while a report runs, with its pictures painted in code. The first showing of
 * FrmEsperaRpts runs carga(), which asks the registered form for its EsPara flag and, when that is
 * false, picks picture set 1, hands over the message and forces one animation step. After that the
 * timer inside FSS_Status turns the frames, so events must keep being processed for the picture to
 * move or a click to register. Cancelling only raises a flag, which the waiting code has to poll
 * through Cancelado().
 */
#include "ui/framework/espera_reportes.h"

#include "ui/framework/estilo_formulario.h"
#include "ui/toolbars/twips.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

QRect twipsEsperaReportes(int izquierda, int arriba, int ancho, int alto)
{
    return Twips::APixeles(QRectF(izquierda, arriba, ancho, alto));
}

// Borrowed, not owned: a registered form must unregister before it is destroyed, or
// VentasComprasEsPara() would call through a dangling pointer.
const OrigenEsPara *gVentasCompras = nullptr;

// Frame sizes (twips) and whether the picture is stretched to them.
struct Medida {
    int ancho, alto;
};
Medida medidaCuadro(int conjunto, int cuadro)
{
    switch (cuadro) {
    case 0: return conjunto == FSS_Status::kConjuntos ? Medida{915, 780} : Medida{900, 1050};
    case 1: return {1035, 1035};
    default: return {1500, 1500};
    }
}

} // namespace

void RegistraVentasCompras(const OrigenEsPara *formulario) { gVentasCompras = formulario; }

void DesregistraVentasCompras(const OrigenEsPara *formulario)
{
    if (gVentasCompras == formulario) gVentasCompras = nullptr;
}

bool VentasComprasEsPara() { return gVentasCompras && gVentasCompras->EsPara(); }

QPixmap DibujaCuadroEspera(int conjunto, int cuadro, QSize tamano)
{
    QPixmap pm(tamano);
    // A new QPixmap holds undefined pixels, so it is cleared first. An empty size gives a null
    // pixmap, on which a QPainter cannot begin, hence the return below.
    pm.fill(Qt::transparent);
    if (tamano.isEmpty()) return pm;
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = tamano.width(), h = tamano.height();
    // Sets other than 1 get their hue from their number, wrapped at 360: set 2 gives 54, while set
    // 14 gives 378, which becomes 18.
    const QColor color = conjunto == 1 ? QColor(40, 110, 200) : QColor::fromHsv((conjunto * 27) % 360, 160, 200);

    // The monitor: frame, glass, neck and foot.
    const QRectF marco(w * 0.06, h * 0.08, w * 0.88, h * 0.62);
    p.setPen(QPen(QColor(55, 55, 55), std::max(1.0, w * 0.02)));
    p.setBrush(QColor(95, 95, 95));
    p.drawRoundedRect(marco, w * 0.05, w * 0.05);
    const QRectF vidrio = marco.adjusted(w * 0.06, h * 0.06, -w * 0.06, -h * 0.06);
    QLinearGradient brillo(vidrio.topLeft(), vidrio.bottomRight());
    brillo.setColorAt(0, color.lighter(150));
    brillo.setColorAt(1, color);
    p.setPen(Qt::NoPen);
    p.setBrush(brillo);
    p.drawRect(vidrio);
    QPolygonF cuello;
    cuello << QPointF(w * 0.42, marco.bottom()) << QPointF(w * 0.58, marco.bottom()) << QPointF(w * 0.64, h * 0.84)
           << QPointF(w * 0.36, h * 0.84);
    p.setBrush(QColor(115, 115, 115));
    p.drawPolygon(cuello);
    p.drawRoundedRect(QRectF(w * 0.22, h * 0.84, w * 0.56, h * 0.08), 2, 2);

    // The tick mark, bolder with each frame.
    QPen tilde(QColor(30, 175, 60), std::max(2.0, w * (0.08 + 0.02 * cuadro)), Qt::SolidLine, Qt::RoundCap,
               Qt::RoundJoin);
    // On a picture 100 pixels wide the pen is 8, 10 and 12 pixels for frames 0, 1 and 2; on tiny
    // pictures it does not go below 2.
    p.setPen(tilde);
    p.setBrush(Qt::NoBrush);
    QPainterPath trazo;
    trazo.moveTo(vidrio.left() + vidrio.width() * 0.22, vidrio.top() + vidrio.height() * 0.52);
    trazo.lineTo(vidrio.left() + vidrio.width() * 0.42, vidrio.top() + vidrio.height() * 0.78);
    trazo.lineTo(vidrio.left() + vidrio.width() * 0.80, vidrio.top() + vidrio.height() * 0.24);
    p.drawPath(trazo);
    return pm;
}

// ---- FSS_Status ---------------------------------------------------------------

FSS_Status::FSS_Status(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FSS_Status"));
    resize(twipsEsperaReportes(0, 0, 9615, 1695).size());
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, Qt::white);
    setPalette(fondo);
    setAutoFillBackground(true);

    // Object names count sets from 1 and the array from 0, so Img1_0 is Img[0][0]. The picture is
    // drawn at the label's pixel size, so the resize must come before the drawing.
    for (int c = 0; c < kConjuntos; ++c) {
        for (int f = 0; f < kCuadros; ++f) {
            auto *img = new QLabel(this);
            img->setObjectName(QStringLiteral("Img%1_%2").arg(c + 1).arg(f));
            const Medida m = medidaCuadro(c + 1, f);
            img->resize(twipsEsperaReportes(0, 0, m.ancho, m.alto).size());
            img->setPixmap(DibujaCuadroEspera(c + 1, f, img->size()));
            img->setScaledContents(f > 0);
            img->setAttribute(Qt::WA_TranslucentBackground);
            img->hide();
            Img[c][f] = img;
        }
    }

    lblMsn = new QLabel(QStringLiteral("..."), this);
    lblMsn->setObjectName(QStringLiteral("lblMsn"));
    lblMsn->setGeometry(twipsEsperaReportes(2925, 720, 6345, 615));
    lblMsn->setAttribute(Qt::WA_TranslucentBackground);
    QFont letra(QStringLiteral("Courier New"));
    letra.setPointSizeF(8.25);
    letra.setBold(true);
    lblMsn->setFont(letra);

    // The timer runs before a set is chosen; while Opcion is 0 a tick updates the text and
    // advances the counter but touches no picture.
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &FSS_Status::Timer1_Timer);
    Timer1.start();
}

void FSS_Status::Inicializar()
{
    if (Opcion < 1 || Opcion > kConjuntos) return;
    QLabel **set = Img[Opcion - 1];
    set[0]->move(twipsEsperaReportes(1380, 360, 0, 0).topLeft());
    set[1]->move(twipsEsperaReportes(1380, 360, 0, 0).topLeft());
    // Frame 2 is 1500 twips square against 1035 for frame 1, so it starts further up and left to
    // grow around roughly the same centre.
    set[2]->move(twipsEsperaReportes(1260, 105, 0, 0).topLeft());
    set[0]->show();
}

void FSS_Status::Timer1_Timer()
{
    lblMsn->setText(mensaje);
    if (gStop) return;
    // The counter is left one past the frame on show, so it stands at 3 after frame 2 and wraps
    // here: successive ticks show 0, 1, 2, 0.
    if (cuadro_ > kCuadros - 1) cuadro_ = 0;
    if (Opcion >= 1 && Opcion <= kConjuntos)
        for (int f = 0; f < kCuadros; ++f) Img[Opcion - 1][f]->setVisible(f == cuadro_);
    ++cuadro_;
}

int FSS_Status::cuadroVisible(int conjunto) const
{
    if (conjunto < 1 || conjunto > kConjuntos) return -1;
    int visible = -1;
    for (int f = 0; f < kCuadros; ++f) {
        // isHidden() reads the label's own state, so the answer holds even before the window is
        // shown, when isVisible() would be false for every label.
        if (Img[conjunto - 1][f]->isHidden()) continue;
        if (visible >= 0) return -2;
        visible = f;
    }
    return visible;
}

// ---- FrmEsperaRpts --------------------------------------------------------------

FrmEsperaRpts::FrmEsperaRpts(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmEsperaRpts"));
    setWindowTitle(QStringLiteral("Cargando Reporte"));
    setGeometry(twipsEsperaReportes(1095, 1605, 8370, 1575));

    FSS_Status1 = new FSS_Status(this);
    FSS_Status1->setObjectName(QStringLiteral("FSS_Status1"));
    FSS_Status1->setGeometry(twipsEsperaReportes(120, 120, 8055, 1335));

    marcoMinimizar = new QFrame(this);
    marcoMinimizar->setObjectName(QStringLiteral("Frame1"));
    marcoMinimizar->setGeometry(twipsEsperaReportes(7920, 120, 225, 315));
    QPalette blanco = marcoMinimizar->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    marcoMinimizar->setPalette(blanco);
    marcoMinimizar->setAutoFillBackground(true);

    lblMinimizar = new QLabel(QStringLiteral("_"), marcoMinimizar);
    lblMinimizar->setObjectName(QStringLiteral("lblMinimizar"));
    lblMinimizar->setGeometry(twipsEsperaReportes(60, 60, 75, 210));
    lblMinimizar->setAttribute(Qt::WA_TranslucentBackground);
    lblMinimizar->setCursor(Qt::PointingHandCursor);
    lblMinimizar->setToolTip(QStringLiteral("Minimizar"));
    lblMinimizar->installEventFilter(this);

    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setGeometry(twipsEsperaReportes(6855, 1020, 1200, 375));
    cmdCancelar->hide();
    // This class never clears cancelado_, so a cancel holds for the life of the window.
    connect(cmdCancelar, &QPushButton::clicked, this, [this] {
        cancelado_ = true;
        cmdCancelar->setEnabled(false);
    });
}

void FrmEsperaRpts::PermiteCancelar(bool permite)
{
    cmdCancelar->setVisible(permite);
    cmdCancelar->raise();
}

void FrmEsperaRpts::keyPressEvent(QKeyEvent *evento)
{
    // click() does nothing on a disabled button, so a second Escape is swallowed without effect.
    if (evento->key() == Qt::Key_Escape && cmdCancelar->isVisible()) cmdCancelar->click();
    else QWidget::keyPressEvent(evento);
}

void FrmEsperaRpts::setVisible(bool visible)
{
    // show() ends up in this virtual method, so the load is done before the window first appears.
    if (visible && !cargado_) carga();
    QWidget::setVisible(visible);
}

void FrmEsperaRpts::carga()
{
    // Set first, because processEvents() below can lead back into setVisible(), which would
    // otherwise load a second time.
    cargado_ = true;
    if (!VentasComprasEsPara()) {
        // Flags are set before the window first appears, so it comes up topmost.
        const QRect lugar = geometry();
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        setGeometry(lugar);
        QCoreApplication::processEvents();
        // The order matters: Inicializar() needs Opcion, and the direct call to Timer1_Timer()
        // puts the message up at once instead of up to 1000 ms later.
        FSS_Status1->Opcion = 1;
        FSS_Status1->Inicializar();
        FSS_Status1->mensaje = kMensaje;
        FSS_Status1->Timer1_Timer();
    }
    AplicarEstiloFormulario(this);
}

bool FrmEsperaRpts::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == lblMinimizar && evento->type() == QEvent::MouseButtonRelease) {
        showMinimized();
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}
