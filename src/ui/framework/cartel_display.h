#pragma once
// The wait banner: a small semi-transparent window with three centred lines,
// a looping animation and an optional cancel button, shown without blocking
// while long steps run. Dll_Display drives it; the program keeps one shared
// instance, gDisplay(), released at close-down with the other components.

#include "core/cartel_espera.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVector>
#include <QWidget>

// The banner window. Only Dll_Display creates, shows and closes it.
class Lbf_CtrlDisplay : public QWidget {
    Q_OBJECT
public:
    explicit Lbf_CtrlDisplay(QWidget *parent = nullptr);

    QLabel *LblCtrol[3];
    QLabel *Image1;
    QPushButton *CmdDisplayCancelar;
    QTimer Timer1;

    int cuadro() const { return cuadro_; }          // the frame counter (0 to 11)
    int cuadroMostrado() const { return mostrado_; } // the frame on show (1 to 12)
    static constexpr int kCuadros = 12;

    void tic();   // one animation step (the timer's tick)

private:
    void muestraCuadro(int n);
    int cuadro_ = 0;
    int mostrado_ = 0;
    QVector<QPixmap> cuadros_;
};

class Dll_Display : public CartelEspera {
public:
    Dll_Display() = default;
    ~Dll_Display() override;
    Dll_Display(const Dll_Display &) = delete;
    Dll_Display &operator=(const Dll_Display &) = delete;

    void CartelInicio(const QString &titulo, int permiteCancelar) override;
    void CartelMostrar(bool &cancelado, const std::optional<QVariant> &l1 = std::nullopt,
                       const std::optional<QVariant> &l2 = std::nullopt,
                       const std::optional<QVariant> &l3 = std::nullopt) override;
    void CartelCerrar() override;
    // True: the banner stays above every other window.
    void setSiempre_Visible(bool siempre) override;

    // The banner window, created (hidden) when there is none.
    Lbf_CtrlDisplay *ventana();
    bool hayVentana() const { return !ventana_.isNull(); }

private:
    QPointer<Lbf_CtrlDisplay> ventana_;
};

// The shared banner of the program, created on first use.
Dll_Display &gDisplay();
