/*
 * Runs two windows that close by themselves: a fixed-size modal message box with an icon, and a
 * small tip. Callers fill the public fields of the shared box and show it; showEvent copies those
 * fields into the widgets and starts the wait. The button, the close box or the timer then hides
 * it, which also ends exec(). The box is held by a QPointer and deleted explicitly, while the tip
 * deletes itself on closing and so clears its own QPointer.
 */
#include "ui/framework/mensaje_temporal.h"

#include "core/color_win.h"
#include "ui/framework/estilo_formulario.h"
#include "ui/toolbars/twips.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace {
QRect twipsMensajeTemporal(int izquierda, int arriba, int ancho, int alto)
{
    // Positions and sizes passed here are twips, 1/1440 inch each: the dialog width of 6720 stands
    // for about 4.67 inches.
    return Twips::APixeles(QRectF(izquierda, arriba, ancho, alto));
}
} // namespace

FrmMsgBox::FrmMsgBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmMsgBox"));
    setModal(true);
    setFixedSize(twipsMensajeTemporal(0, 0, 6720, 2010).size());
    setWindowTitle(QStringLiteral("Aviso al operador"));

    const QStyle::StandardPixmap iconos[5] = {QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxInformation,
                                              QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxWarning,
                                              QStyle::SP_ComputerIcon};
    const QRect lugarIcono = twipsMensajeTemporal(120, 240, 1020, 900);
    for (int i = 0; i < 5; ++i) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("Image1_%1").arg(i));
        l->setProperty("index", i);
        l->setGeometry(lugarIcono);
        l->setScaledContents(true);
        l->setPixmap(style()->standardIcon(iconos[i]).pixmap(lugarIcono.size()));
        // The five labels lie on the same rectangle, so only one may be visible at a time; index 4
        // is the starting choice.
        l->setVisible(i == 4);
        Image1[i] = l;
    }
    LblMensaje = new QLabel(QStringLiteral("Atencion!"), this);
    LblMensaje->setObjectName(QStringLiteral("LblMensaje"));
    LblMensaje->setGeometry(twipsMensajeTemporal(1440, 120, 4935, 1095));
    LblMensaje->setAlignment(Qt::AlignCenter);
    LblMensaje->setWordWrap(true);
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setGeometry(twipsMensajeTemporal(1320, 1320, 6480 - 1320, 15));
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setGeometry(twipsMensajeTemporal(2040, 1440, 3375, 495));
    CmdAceptar->setDefault(true);
    connect(CmdAceptar, &QPushButton::clicked, this, &FrmMsgBox::descarga);

    espera_.setSingleShot(true);
    // A timeout only hides the box and leaves descargada_ false, so FrmMsgBoxCompartido hands out
    // this same instance again, unlike after descarga.
    connect(&espera_, &QTimer::timeout, this, [this] { hide(); });
}

void FrmMsgBox::ActualizarLeyenda()
{
    setWindowTitle(Titulo);
    LblMensaje->setText(mensaje);
    // Paints at once instead of waiting for the event loop, so the new text appears even while the
    // caller stays busy.
    LblMensaje->repaint();
}

void FrmMsgBox::showEvent(QShowEvent *e)
{
    // Load: centred on the screen, the caller's title and message, the style.
    if (QScreen *pantalla = QGuiApplication::primaryScreen()) {
        const QRect g = pantalla->geometry();
        move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 2);
    }
    setWindowTitle(Titulo);
    LblMensaje->setText(mensaje);
    AplicarEstiloFormulario(this);
    QDialog::showEvent(e);
    empiezaEspera();
}

bool FrmMsgBox::event(QEvent *e)
{
    // Each activation starts the wait again.
    if (e->type() == QEvent::WindowActivate) empiezaEspera();
    return QDialog::event(e);
}

void FrmMsgBox::empiezaEspera()
{
    // Starting a running QTimer restarts it: with Espera 5 the box hides 5000 ms after the latest
    // show or activation.
    if (Espera > 0) espera_.start(Espera * 1000);
}

void FrmMsgBox::descarga()
{
    espera_.stop();
    descargada_ = true;
    hide();
}

void FrmMsgBox::closeEvent(QCloseEvent *e)
{
    descarga();
    QDialog::closeEvent(e);
}

int IconoEstiloMensaje(int estilo)
{
    // The match is on the whole value, not on bits: 48 gives 3, but 48 + 1 = 49 falls to 4.
    switch (estilo) {
    case 16: return 0;
    case 64: return 1;
    case 32: return 2;
    case 48: return 3;
    default: return 4;
    }
}

namespace {
QPointer<FrmMsgBox> gFrmMsgBox;
QPointer<frmToolTip> gToolTip;
} // namespace

FrmMsgBox &FrmMsgBoxCompartido()
{
    // Replacing an unloaded box invalidates references obtained from earlier calls.
    if (gFrmMsgBox && gFrmMsgBox->descargada()) DescargaFrmMsgBox();
    if (!gFrmMsgBox) gFrmMsgBox = new FrmMsgBox();
    return *gFrmMsgBox;
}

void DescargaFrmMsgBox()
{
    delete gFrmMsgBox.data();
    gFrmMsgBox = nullptr;
}

void MostrarMensajeTemporal(const QString &mensaje, int estilo, const QString &titulo, int espera)
{
    FrmMsgBox &caja = FrmMsgBoxCompartido();
    caja.mensaje = mensaje;
    caja.Titulo = titulo;
    caja.Espera = espera;
    // The shared box may still show the icon of an earlier use, so clear them before choosing one.
    for (QLabel *i : caja.Image1) i->setVisible(false);
    caja.Image1[IconoEstiloMensaje(estilo)]->setVisible(true);
    caja.exec();
    // exec() has returned because the box was hidden; after this call `caja` refers to a deleted
    // object.
    DescargaFrmMsgBox();
}

frmToolTip::frmToolTip(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmToolTip"));
    // Closing deletes the window and thereby nulls gToolTip, so callers should ask
    // ToolTipCompartido again rather than keep the pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setGeometry(twipsMensajeTemporal(1350, 2400, 1905, 255));
    lblTip = new QLabel(QStringLiteral("ToolTip "), this);
    lblTip->setObjectName(QStringLiteral("lblTip"));
    lblTip->move(0, 0);
    QPalette p = lblTip->palette();
    p.setColor(QPalette::Window, ColorWin::AColor(0x00C0FFFF));
    p.setColor(QPalette::WindowText, ColorWin::AColor(ColorWin::TextoVentana));
    lblTip->setPalette(p);
    lblTip->setAutoFillBackground(true);
    lblTip->setFrameShape(QFrame::Box);
    lblTip->setLineWidth(1);
    lblTip->adjustSize();
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &QWidget::close);
    // The five seconds run from construction and Muestra does not restart them: a text set after 3
    // seconds stays for 2.
    Timer1.start(5000);
}

void frmToolTip::Muestra(const QString &texto, const QPoint &lugar)
{
    lblTip->setText(texto);
    lblTip->adjustSize();
    resize(lblTip->size());
    move(lugar);
    show();
}

frmToolTip *ToolTipCompartido()
{
    if (!gToolTip) gToolTip = new frmToolTip();
    return gToolTip;
}

bool HayToolTip() { return !gToolTip.isNull(); }
