#pragma once
// Starting the suite's sibling programs, a browser window or a web page on
// behalf of the current user. Sibling programs get the session as a launch
// text in their arguments, without the password: the password travels in
// their environment, in V_TESKA_PASSWORD, and the child reads it from there
// when its launch text carries none.

#include "platform/proceso.h"

#include <QString>
#include <QStringList>

#include <functional>

inline constexpr const char *kVariableClaveLanzamiento = "V_TESKA_PASSWORD";

// The local web server of the suite, on the database server's machine: an
// address that starts with this base is asked of that machine instead.
inline constexpr const char *kBaseServidorWebLocal = "http://localhost:5055/";

class LanzadorExes {
public:
    LanzadorExes();

    // What reaches outside, replaceable for tests.
    std::function<ProgramaIniciado(const QString &programa, const QStringList &argumentos, const QStringList &entorno)>
        inicia;
    std::function<bool(const QString &direccion)> abreDireccion;
    std::function<QString()> navegador;                                   // an application-mode browser, or ""
    std::function<bool(const QString &comando, bool mostrarErrores)> moduloWeb;

    // Starts Programa. ParametroAdicional loses everything up to its first
    // blank when it holds one (the caller's variable too). Resultado gets the
    // process id, or 1 after a page or the web module opened; it stays as
    // the caller set it when nothing started.
    void MenuExes(const QString &Programa, QString &ParametroAdicional, qint64 &Resultado);

    // "msedge" with or without parameters: the application-mode browser with
    // those parameters, else the default browser with the "--app=" address.
    bool AbrirEnEdge(const QString &Comando);
    // The application-mode browser on PATH, or "".
    QString RutaEdge() { return navegador(); }
    // Opens an address with the desktop's handler; tells failures itself.
    void AbrirURL(const QString &URL);

private:
    qint64 iniciaLinea(const QString &linea, bool enCarpetaPrograma, const QString &lanzamiento);
};

// The program's instance.
LanzadorExes &Lanzador();
inline void MenuExes(const QString &Programa, QString &ParametroAdicional, qint64 &Resultado)
{
    Lanzador().MenuExes(Programa, ParametroAdicional, Resultado);
}

// The session's launch text for a sibling program, without the password.
QString TextoLanzamientoHijo(const QString &parametroAdicional);
