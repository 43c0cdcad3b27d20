#pragma once
// The report wait window: a borderless strip, above the other windows, with
// a growing picture (three frames, one a second) and the message "Cargando
// Reporte, espere por favor", shown without blocking while a report form runs
// a report by itself. The animation and the message come from the status
// control FSS_Status.
//
// When the main window drives the statements and sales/purchase report form
// (its EsPara flag set), the window shows neither message nor animation and
// stays an ordinary window. That form lives in a higher layer: it registers
// itself here through OrigenEsPara when it is created and unregisters when
// it goes; with no form registered the flag reads false, as a freshly
// created form has it.

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

// What the wait window asks of the statements and sales/purchase report form.
class OrigenEsPara {
public:
    virtual ~OrigenEsPara() = default;
    virtual bool EsPara() const = 0;
};

// Registers the form whose flag the wait window reads (null unregisters; a
// form unregisters only itself).
void RegistraVentasCompras(const OrigenEsPara *formulario);
void DesregistraVentasCompras(const OrigenEsPara *formulario);
// The registered form's flag; false when none is registered.
bool VentasComprasEsPara();

// One picture of the animation: set `conjunto` (1 to 14), frame `cuadro`
// (0 to 2), drawn at `tamano`. Set 1 shows a computer screen with a tick mark.
QPixmap DibujaCuadroEspera(int conjunto, int cuadro, QSize tamano);

class FSS_Status : public QWidget {
    Q_OBJECT
public:
    explicit FSS_Status(QWidget *parent = nullptr);

    static constexpr int kConjuntos = 14;
    static constexpr int kCuadros = 3;

    // Which set to animate (1 to 14; 0 none), the message under it, and the
    // switch that freezes the frames (the message still follows).
    int Opcion = 0;
    QString mensaje;
    bool gStop = false;

    QTimer Timer1;   // 1000 ms, running from creation
    QLabel *lblMsn;
    QLabel *Img[kConjuntos][kCuadros];   // Img[set - 1][frame]

    // One animation step (the timer's tick; hosts also call it).
    void Timer1_Timer();
    // Places the frames of the set Opcion and shows its frame 0.
    void Inicializar();

    // The frame index the next step shows (before wrapping).
    int indiceCuadro() const { return cuadro_; }
    // The frame of a set that is on show; -1 when none, -2 when several.
    int cuadroVisible(int conjunto) const;

private:
    int cuadro_ = 0;
};

class FrmEsperaRpts : public QWidget {
    Q_OBJECT
public:
    explicit FrmEsperaRpts(QWidget *parent = nullptr);

    FSS_Status *FSS_Status1;
    QFrame *marcoMinimizar;
    QLabel *lblMinimizar;
    QPushButton *cmdCancelar;   // shown when the run can be cancelled

    // Offers the "Cancelar" button (and the Escape key) to stop the run that
    // the window waits for; Cancelado() tells whether the operator did.
    void PermiteCancelar(bool permite);
    bool Cancelado() const { return cancelado_; }

    inline static const QString kMensaje = QStringLiteral("Cargando Reporte, espere por favor");

    // The first showing loads the window (see the header's note).
    void setVisible(bool visible) override;
    bool cargado() const { return cargado_; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void carga();
    bool cargado_ = false;
    bool cancelado_ = false;
};
