#pragma once
// ModUtilNetBar: what both toolbars ask of the workstation. The user and the
// database that key the look-ups, one key of the launch text, one key of the
// settings file hb725lt.ini, and the toolbar colour style that the settings
// file keeps for this user, computer and database.
//
// Nothing here writes or caches: every call reads the launch text, the
// environment and the settings file again, and every look-up ends in a value.

#include <QHash>
#include <QString>

namespace ModUtilNetBar {

// The settings file of the workstation.
inline constexpr const char *kArchivoIni = "hb725lt.ini";

// What the look-ups read from outside the program. `DelProceso` takes the
// running program's; tests build their own.
struct Entorno {
    QString lineaComandos;               // the launch text
    QHash<QString, QString> variables;   // USERNAME, COMPUTERNAME, TVM_DBNAME, GDBNAME, DBNAME
    QString usuarioSistema;              // the system's user name
    QString equipo;                      // the computer's name

    QString variable(const QString &nombre) const { return variables.value(nombre); }
    static Entorno DelProceso();
};

// The path without surrounding blanks with "/" added unless it already ends
// in "/" or "\"; the empty text for an empty or blank path.
QString AgregaBarraFinal(const QString &ruta);

// The user name that keys the style look-ups: USERNAME, else the system's user
// name, else "DEFAULT" (case as found).
QString UsuarioEstilo(const Entorno &e);
// The database name: the launch text's "@dbname", else TVM_DBNAME, GDBNAME,
// DBNAME, else "DEFAULT".
QString BaseDatosEstilo(const Entorno &e);
// The computer name of the "COMPUTER|USER" sections: COMPUTERNAME, else the
// system's computer name.
QString EquipoEstilo(const Entorno &e);

// The value of a key of the launch text (enclosing double quotes removed), or
// the empty text.
QString LeerParametroLinea(const QString &lineaComandos, const QString &clave);

// Where a settings file lives: a name holding "/" or "\" as given, a bare name
// where the program's settings reader finds it.
QString RutaArchivoIni(const QString &archivo);
// A key of the settings file; the default when the file, section or key is
// absent or the value is empty. Values are cut to 1023 characters.
QString LeerIni(const QString &archivo, const QString &seccion, const QString &clave,
                const QString &defecto);

// The number at the start of a text as the suite reads it: leading blanks
// skipped, a point as decimal separator, 0 when the text has no number.
double ValorNumerico(const QString &texto);
// That number to the nearest whole number, an exact half to the even one.
double Redondeo(double valor);

// The style index 0 to 99 under key "Styles" of the section, or -1.
int EstiloDeSeccion(const QString &archivo, const QString &seccion);
// The first section of the file whose name ends in "Styles", as written.
QString PrimeraSeccionStyles(const QString &archivo);
// The section that holds the style for this user, computer and database.
QString BuscarSeccionEstilo(const QString &archivo, const QString &usuario, const QString &base,
                            const QString &equipo);

// The settings file's style index (0 to 4) as a toolbar style (1 to 5).
int MapearEstilo(double indice);

// The toolbar style 1 to 5 for the user and the database (empty: this
// workstation's).
int ObtenerEstilo(const QString &usuario, const QString &base, const Entorno &e);
int ObtenerEstilo(const QString &usuario, const QString &base);

} // namespace ModUtilNetBar
