#pragma once
// The program's own message box, which closes by itself after a given number
// of seconds (FrmMsgBox, through MostrarMensajeTemporal), and the small tip
// window that closes itself five seconds after it appears (frmToolTip).

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

class QFrame;

class FrmMsgBox : public QDialog {
    Q_OBJECT
public:
    explicit FrmMsgBox(QWidget *parent = nullptr);

    // Set before the box is shown; read when it shows.
    QString Titulo;
    QString mensaje;
    int Espera = 0;   // seconds after which the box hides itself; 0 or less: never

    QLabel *Image1[5];   // 0 error, 1 information, 2 question, 3 warning, 4 any other style
    QLabel *LblMensaje;
    QFrame *Line1;
    QPushButton *CmdAceptar;

    // Shows Titulo and mensaje again while the box is up.
    void ActualizarLeyenda();
    // True once "Aceptar" or the close box unloaded it; the shared instance is
    // then created afresh at its next use.
    bool descargada() const { return descargada_; }
    bool esperando() const { return espera_.isActive(); }

protected:
    void showEvent(QShowEvent *e) override;
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void empiezaEspera();
    void descarga();
    QTimer espera_;
    bool descargada_ = false;
};

// The icon of a message-box style: 16 → 0, 64 → 1, 32 → 2, 48 → 3, any other
// value (also a style with button flags) → 4.
int IconoEstiloMensaje(int estilo);

// The shared box, created on first use (and afresh after it was unloaded).
FrmMsgBox &FrmMsgBoxCompartido();
// Drops the shared box; the next use starts from its design values.
void DescargaFrmMsgBox();

// Shows the shared box modally with the icon of `estilo`, the title and the
// message; it hides itself after `espera` seconds (0: it waits for "Aceptar").
void MostrarMensajeTemporal(const QString &mensaje, int estilo, const QString &titulo, int espera);

class frmToolTip : public QWidget {
    Q_OBJECT
public:
    explicit frmToolTip(QWidget *parent = nullptr);
    QLabel *lblTip;
    QTimer Timer1;   // 5000 ms from load: the window unloads itself

    // Shows `texto` at `lugar` (screen coordinates), the window sized to it.
    void Muestra(const QString &texto, const QPoint &lugar);
};

// The shared tip window, created on first use; null again once it closed.
frmToolTip *ToolTipCompartido();
bool HayToolTip();
