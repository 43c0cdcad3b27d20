#pragma once
// The registered connections of the connection dialog: BASES.TXT in the
// user's configuration folder, one record a line of five comma-separated
// fields (display name, database, user, password in its stored form,
// server), and the desktop shortcut that starts the program on a typed
// connection.

#include <QString>
#include <QVector>

#include <optional>

struct ConexionRegistrada {
    QString nombre;        // "DATABASE / SERVER", the key records are found by
    QString baseDeDatos;
    QString usuario;
    QString password;      // stored form (DLL_Utilidades::CodificaClave)
    QString servidor;      // may end in ":" and a port
};

class ArchivoBases {
public:
    // The user's BASES.TXT in `carpeta` (the user's configuration folder by
    // default). While the user has none, the one shipped in `carpetaPrograma`
    // (the program folder by default; its name in any letter case) is read
    // in its place, and the first registration starts from its records.
    explicit ArchivoBases(const QString &carpeta = {}, const QString &carpetaPrograma = {});
    QString ruta() const { return ruta_; }
    // The user's file, or the shipped one, exists.
    bool existe() const;

    // Every record, read as a stream of fields five at a time (a line end
    // also ends a field, a field in double quotes is read without them).
    QVector<ConexionRegistrada> Lee() const;
    // The display names of the records whose name is not blank.
    QStringList Nombres() const;
    // The first record whose name, trimmed, equals `nombre` trimmed.
    std::optional<ConexionRegistrada> DatosBase(const QString &nombre) const;

    // Appends one record (the password given in clear, stored encoded) to
    // the user's file. The file is replaced as a whole: a new file, readable
    // by the user alone, written beside it, then renamed over it. A value
    // holding "," is written in double quotes so that it reads back whole;
    // double quotes and line breaks cannot be kept and are dropped. Raises
    // ErrorEjecucion on failure.
    void RegistrarBaseEnArchivo(const QString &nombre, const QString &baseDeDatos, const QString &usuario,
                                const QString &password, const QString &servidor) const;

private:
    // The file read: the user's, else the shipped one (empty when neither is).
    QString leida() const;
    QString ruta_;
    QString instalada_;
};

// "DATABASE / SERVER": the database in capitals, trimmed, and the server in
// capitals, trimmed, cut before its first ":".
QString NombreConexion(const QString &baseDeDatos, const QString &servidor);
// The server text without ":port", and the port (empty when none).
QPair<QString, QString> SeparaPuerto(const QString &servidor);

// The launch text a desktop shortcut starts the program with. Its password
// item is empty: no password of any kind is written into the shortcut.
QString LanzamientoAccesoDirecto(const QString &servidor, const QString &baseDeDatos, const QString &usuario);

// A freedesktop ".desktop" entry that runs `programa` with `argumentos`
// (each quoted as the entry format asks).
QString EntradaEscritorio(const QString &nombre, const QString &programa, const QStringList &argumentos,
                          const QString &icono = {});
// Quoting of one argument of an entry's Exec line.
QString ArgumentoExec(const QString &argumento);

// Opens a document or address with the desktop's handler.
void EjecutaComandoAcceso(const QString &comando, bool minimizar);
