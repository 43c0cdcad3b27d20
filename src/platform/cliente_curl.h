#pragma once
// The program's one layer over libcurl. Every transfer the program makes
// (an HTTP request, a mail through SMTP, and the file transfers) starts from
// a TransferenciaCurl, which prepares the easy handle the same way for all:
//
// - only the protocols the caller names are spoken, and redirects are not
//   followed (a request that carries credentials goes only where it was sent);
// - time-outs are always bounded: the connection, each answer of the server,
//   a transfer that stops moving, and the whole transfer;
// - a server's certificate is always checked (peer and host name), against
//   the system's certificates or a file of certificates the caller names;
// - this machine is reached directly, whatever a proxy setting says;
// - a progress callback can follow the transfer, and stop it.
//
// The request itself (URL, upload, protocol options) is set by the platform
// code that speaks that protocol (http_post.cpp, correo_smtp.cpp) on the
// handle. Passwords handed to it go to libcurl only: they never appear in
// its messages, and their copy is wiped when the transfer is destroyed.

#include <QByteArray>
#include <QList>
#include <QString>

#include <curl/curl.h>

#include <functional>

struct LimitesCurl {
    int conexionMs = 15000;      // name resolution and connection, TLS included
    int respuestaMs = 60000;     // each answer of a command protocol (SMTP, FTP); 0: no limit of its own
    int totalMs = 600000;        // the whole transfer
    int sinAvanceSeg = 60;       // less than one byte a second for this long ends the transfer
};

// Bytes done and total (0 while unknown) of what goes up, or of what comes
// down when nothing goes up. False stops the transfer.
using ProgresoCurl = std::function<bool(qint64 hecho, qint64 total)>;

// What goes up, handed to libcurl as it asks for it: `lee` fills up to
// `maximo` bytes and gives how many (0 at the end, -1 stops the transfer).
using LeeCurl = std::function<qsizetype(char *destino, qsizetype maximo)>;

struct ResultadoCurl {
    bool ok = false;
    int codigo = 0;         // libcurl's result (CURLcode)
    long respuesta = 0;     // the server's last answer code (HTTP status, SMTP or FTP reply)
    QString error;          // for the operator, in Spanish, with libcurl's detail
};

class TransferenciaCurl {
public:
    // `protocolos` is libcurl's list of schemes allowed ("http,https").
    TransferenciaCurl(const QString &url, const char *protocolos);
    ~TransferenciaCurl();
    TransferenciaCurl(const TransferenciaCurl &) = delete;
    TransferenciaCurl &operator=(const TransferenciaCurl &) = delete;

    // False when libcurl could not give a handle: ejecuta() then fails.
    bool valida() const { return curl_ != nullptr; }
    CURL *handle() { return curl_; }

    void limites(const LimitesCurl &limites);
    // A PEM file of the certificates trusted to sign the server's one, in
    // place of the system's; empty keeps the system's. Checking stays on.
    void certificados(const QString &archivo);
    void credenciales(const QString &usuario, const QString &clave);
    void progreso(ProgresoCurl progreso);
    // What the server sends goes here.
    void recibeEn(QByteArray *destino);
    // What goes up (an upload or a mail), read from here; it must live until
    // ejecuta() returns.
    void enviaDesde(const QByteArray *datos);
    // What goes up, read by `lee` while the transfer runs (`total` bytes;
    // -1 when unknown): nothing of it is held whole in memory.
    void enviaDesde(LeeCurl lee, qint64 total);
    // Keeps a list of texts for an option that takes a curl_slist (headers,
    // mail recipients) for as long as the transfer lives.
    void lista(CURLoption opcion, const QList<QByteArray> &elementos);

    ResultadoCurl ejecuta();

private:
    static size_t escribe(char *datos, size_t tamano, size_t cuantos, void *yo);
    static size_t lee(char *destino, size_t tamano, size_t cuantos, void *yo);
    static int avance(void *yo, curl_off_t totalBaja, curl_off_t baja, curl_off_t totalSube, curl_off_t sube);

    CURL *curl_ = nullptr;
    QByteArray url_, archivoCertificados_, usuario_, clave_;
    char detalle_[CURL_ERROR_SIZE] = {};
    QByteArray *destino_ = nullptr;
    const QByteArray *origen_ = nullptr;
    LeeCurl lee_;
    qsizetype leido_ = 0;
    ProgresoCurl progreso_;
    QList<curl_slist *> listas_;
};

// The operator's text of a libcurl result: a Spanish sentence for the
// usual failures (a refusal by the server when it answered `respuesta`
// 400 or above), followed by libcurl's own detail between parentheses when
// there is one.
QString TextoErrorCurl(int codigo, const QString &detalle, long respuesta = 0);
