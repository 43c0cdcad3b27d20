#pragma once
// FTP through the libcurl layer (cliente_curl.h): a session with one server
// that logs in once and keeps its control connection between operations.
//
// Each operation is one prepared transfer; the transfers of a session share
// libcurl's connection cache, so the control connection opened by Abre()
// serves the commands that follow, and is opened again by itself when the
// server closed it. Paths are absolute ("/Clientes/123"): the session keeps
// no current folder of its own (cls_ftp does). Every folder change is one
// CWD with the whole path.
//
// Plain FTP unless the server asks for TLS (explicit FTPS: AUTH TLS, then
// the data connections protected too), the server's certificate checked.
// The password goes to libcurl only.

#include "platform/cliente_curl.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

struct ServidorFtp {
    QString host;
    int puerto = 21;
    QString usuario;
    QString clave;
    bool pasivo = true;        // false: active mode (the server connects back)
    bool tls = false;          // explicit FTPS, required
    QString certificados;      // a PEM file trusted in place of the system's; empty: the system's
    LimitesCurl limites;
};

struct ResultadoFtp : ResultadoCurl {
    // The server's last reply, whole ("550 No such file or directory."),
    // lines joined with CR LF; empty when it said nothing.
    QString ultimaRespuesta;
    // The server answered the request with a refusal (a reply of 400 or
    // above) rather than the connection or the login failing.
    bool rechazo() const;
};

// One entry of a folder listing (MLSD, or LIST where the server has no MLSD).
struct EntradaFtp {
    QString nombre;
    bool directorio = false;
    qint64 tamano = 0;
    QDateTime modificado;      // UTC; invalid when the listing does not say
};

// The lines of an MLSD answer ("type=file;size=5;modify=20240531120000; a.txt").
// The folder's own entries ("type=cdir", "type=pdir", "." and "..") are left out.
QList<EntradaFtp> LeeListadoMlsd(const QByteArray &datos);
// The lines of a LIST answer, in the Unix form ("-rw-r--r-- 1 u g 5 May 31 12:00 a.txt")
// or the DOS form ("05-31-24  12:00PM  5 a.txt", "<DIR>" for folders). A date
// without a year takes the year that puts it no later than `hoy` (UTC).
QList<EntradaFtp> LeeListadoList(const QByteArray &datos, const QDate &hoy);

// `destino` resolved against the absolute folder `actual`: "/" starts from
// the root; ".", ".." and empty or blank-free parts as a shell does them;
// ".." at the root stays there. The result is absolute, without a trailing
// "/" (the root is "/").
QString ResuelveRutaFtp(const QString &actual, const QString &destino);

// The address libcurl is given for an absolute path: its parts encoded one
// by one after "%2F" (so the path is taken from the root, not from where the
// server put the user); a folder ends with "/". Empty when the host is not
// a host name or address.
QByteArray UrlFtp(const ServidorFtp &s, const QString &ruta, bool carpeta);

// True when a name or path can go into an FTP command: no line break and no NUL.
bool NombreFtpValido(const QString &texto);

class SesionFtp {
public:
    SesionFtp();
    ~SesionFtp();
    SesionFtp(const SesionFtp &) = delete;
    SesionFtp &operator=(const SesionFtp &) = delete;

    // Connects and logs in. Closes an open session first, whether or not
    // the new one opens.
    ResultadoFtp Abre(const ServidorFtp &servidor);
    // Closes the control connection; nothing when there is none.
    void Cierra();
    bool abierta() const { return abierta_; }
    // The folder the server puts the user in after the login ("/").
    QString carpetaInicial() const { return inicial_; }

    // Changes to the folder: fails when it does not exist.
    ResultadoFtp Entra(const QString &carpeta);
    // Sends the commands, in order ("MKD /a", "RNFR /x" "RNTO /y"); the first
    // refused ends the request. Each must pass NombreFtpValido.
    ResultadoFtp Comandos(const QList<QByteArray> &comandos);
    // The size of a remote file (SIZE).
    ResultadoFtp Tamano(const QString &archivo, qint64 &tamano);
    // The entries of a folder: MLSD, or LIST when the server does not know MLSD.
    ResultadoFtp Lista(const QString &carpeta, QList<EntradaFtp> &entradas);

    // Receives a remote file: `recibe` gets its bytes as they come and
    // answers false to stop the transfer.
    using Recibe = std::function<bool(const char *datos, qsizetype largo)>;
    ResultadoFtp Baja(const QString &archivo, bool ascii, const Recibe &recibe);
    // Stores a remote file of `tamano` bytes: `lee` fills up to `maximo`
    // bytes and gives how many (0 at the end, -1 to stop the transfer).
    // `progreso`, when given, follows the bytes libcurl has sent.
    using Lee = std::function<qsizetype(char *destino, qsizetype maximo)>;
    ResultadoFtp Sube(const QString &archivo, bool ascii, qint64 tamano, const Lee &lee, ProgresoCurl progreso = {});

private:
    struct Transferencia;
    std::unique_ptr<Transferencia> prepara(const QByteArray &url, bool larga);
    ResultadoFtp ejecuta(Transferencia &t);
    ResultadoFtp sinSesion() const;

    ServidorFtp servidor_;
    void *compartido_ = nullptr;   // CURLSH: the connection cache of the session
    bool abierta_ = false;
    QString inicial_;
};
