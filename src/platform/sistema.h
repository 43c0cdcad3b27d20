#pragma once
// System services: this computer's and user's names, the folders the program
// works in, and opening a file with the desktop's handler.

#include <QString>
#include <QStringList>

class DLL_Sistema {
public:
    static QString NombreEquipo();
    static QString NombreUsuario();
    // The user's own temporary folder for this program, created on first use.
    static QString CarpetaTemporal();
    // The program folder (the executable's), or V_TESKA_HOME when set.
    static QString CarpetaPrograma();
    // Where relative database names resolve: V_TESKA_DATOS, else
    // "<program folder>/datos".
    static QString CarpetaDatos();
    // Opens a file or address with the desktop's handler (no shell involved).
    static bool EjecutaArchivo(const QString &archivo);
    // A new, unique file name in the temporary folder ("<prefijo>XXXXXX<sufijo>").
    static QString ArchivoTemporalUnico(const QString &prefijo, const QString &sufijo);
};
