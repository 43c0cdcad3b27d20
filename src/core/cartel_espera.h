#pragma once
// The wait banner as the session code sees it: long steps open it, report
// their progress in up to three lines and close it, also on the error path.
// The form framework gives the window (Dll_Display); tests give a recorder.

#include <QString>
#include <QVariant>

#include <optional>

class CartelEspera {
public:
    virtual ~CartelEspera() = default;
    // Opens the banner, or re-titles the open one; `permiteCancelar` 0 hides
    // the cancel button.
    virtual void CartelInicio(const QString &titulo, int permiteCancelar) = 0;
    // Progress: each line given replaces its text (a null value empties it, an
    // omitted one keeps it); `cancelado` tells whether the operator pressed
    // cancel. Lets pending window events run.
    virtual void CartelMostrar(bool &cancelado, const std::optional<QVariant> &l1 = std::nullopt,
                               const std::optional<QVariant> &l2 = std::nullopt,
                               const std::optional<QVariant> &l3 = std::nullopt) = 0;
    virtual void CartelCerrar() = 0;
    // True keeps the banner above every other window, false lets a message
    // box come over it. Banners that are no window ignore it.
    virtual void setSiempre_Visible(bool siempre) { (void)siempre; }
};
