#pragma once
// Where the main window opens: where it was when last closed, as long as that
// place still lies on one of the screens; else maximised on the screen it
// starts on. The last place is kept in the user's own settings folder. The
// rule is plain arithmetic; the window applies it.

#include <QList>
#include <QRect>
#include <QString>

// The window's place as it was closed.
struct GeometriaGuardada {
    QRect normal;            // the client area in the normal (not maximised) state
    QRect marco;             // the same with the window manager's frame around it
    bool maximizada = false;
    double anchoArbol = 0;   // the report tree's width, in twips (0: as designed)
    bool valida() const { return normal.isValid() && marco.isValid() && marco.contains(normal); }
};

// What the window does on opening.
struct PlanGeometria {
    QRect normal;            // the client area to take before it is shown
    bool maximizar = true;
};

// `pantallas`: the available area of every screen; `inicial`: the index of
// the screen the window starts on. The saved place is taken when its frame
// lies wholly on one screen; else the window is maximised on the starting
// screen, and its normal area is that screen's available area less the frame
// last seen (all of it when none was seen), so that it stays fully visible
// also where nothing maximises it.
PlanGeometria PlanApertura(const GeometriaGuardada &guardada, const QList<QRect> &pantallas, int inicial);

// The settings file ("ventana.ini" in the user's configuration folder).
QString ArchivoGeometria();
GeometriaGuardada LeeGeometria(const QString &archivo = ArchivoGeometria());
void GuardaGeometria(const GeometriaGuardada &g, const QString &archivo = ArchivoGeometria());
