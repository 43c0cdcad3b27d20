#pragma once
// System services: this computer's and user's names, the folders the program
// works in, and opening a file with the desktop's handler.

#include <QDateTime>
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
    // The user's own folders for the files the program writes for them (the
    // program folder is only read): "V_TESKA" in the user's XDG data folder
    // (XDG_DATA_HOME, ~/.local/share) for the lookup definitions and the SQL
    // log, and in the XDG configuration folder (XDG_CONFIG_HOME, ~/.config)
    // for the registered connections and the settings file; V_TESKA_INI_DIR,
    // when set, stands for the latter. A folder that is missing is created,
    // readable by the user alone.
    static QString CarpetaDatosUsuario();
    static QString CarpetaConfiguracion();
    // Writes a file that only its owner can read or write, replacing the old
    // one at once: the content goes to a new owner-only file beside it, which
    // is then renamed over the old. False, with the reason, when it fails
    // (the old file is then left as it was).
    static bool EscribeArchivoPrivado(const QString &ruta, const QByteArray &contenido, QString *error = nullptr);
    // Opens a file or address with the desktop's handler (no shell involved).
    static bool EjecutaArchivo(const QString &archivo);
    // A new, unique file name in the temporary folder ("<prefijo>XXXXXX<sufijo>").
    static QString ArchivoTemporalUnico(const QString &prefijo, const QString &sufijo);
    // The user's documents folder (created when missing), or the home folder.
    static QString CarpetaDocumentos();
    // A file name in `carpeta` that no file has yet: `nombre` (every
    // character outside letters, digits, "_", blank, "." and "-" made "_";
    // `porDefecto` in front when it is empty or starts with a dot), a blank,
    // the moment as "yyyy-MM-dd HH.mm.ss", " (2)", " (3)" ... when taken, and
    // `extension` (".pdf").
    static QString ArchivoNuevoEnCarpeta(const QString &carpeta, const QString &nombre, const QDateTime &momento,
                                         const QString &extension, const QString &porDefecto);
};
