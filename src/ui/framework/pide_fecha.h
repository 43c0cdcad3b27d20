#pragma once
// The date picker of the utility component: a calendar dialog.

#include <QString>

#include <functional>

class QWidget;

// Shows a calendar on the date of `fecha` ("dd/mm/yyyy"; today when it holds
// none). `fecha` receives the picked date, "dd/mm/yyyy", or an empty text
// when the operator cancels.
void PideFecha(QString &fecha, QWidget *padre = nullptr);

// Who answers PideFecha: empty is the calendar dialog; tests put a script
// here (given the date shown first, the date picked, "" for a cancel).
using PresentadorFecha = std::function<QString(const QString &inicial)>;
PresentadorFecha &PresentadorPideFecha();
