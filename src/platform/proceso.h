#pragma once
// Starting other programs and opening addresses. Programs start from an
// argument list, never through a shell; what a program must not show on
// its command line (a password) travels in its environment.

#include <QString>
#include <QStringList>

#include <functional>

struct ProgramaIniciado {
    qint64 pid = 0;            // 0 when it did not start
    QString error;             // why, for the operator
};

// Starts the program detached, with the extra environment variables
// ("NAME=value") added to this program's own.
ProgramaIniciado IniciaPrograma(const QString &programa, const QStringList &argumentos,
                                const QStringList &entornoExtra = {});

// The executable a name stands for inside `carpeta`: the name as given, or
// without a ".exe" ending, or either in small letters, whichever exists
// first; the name as given when none does.
QString ResuelveEjecutable(const QString &carpeta, const QString &nombre);

// The first of chromium, google-chrome and microsoft-edge found on PATH
// (a browser that takes "--app="); empty when there is none.
QString NavegadorModoApp();

// Opens an address with the desktop's URL handler.
bool AbreDireccion(const QString &direccion);

// Opens a file with the desktop's program for its kind (xdg-open, started
// from an argument list). False at once when xdg-open is not installed;
// otherwise true, and `alFallar` runs later, on the event loop, if xdg-open
// ends without having opened it (no program for that kind of file).
bool AbreConProgramaDelEscritorio(const QString &archivo, const std::function<void()> &alFallar = {});
