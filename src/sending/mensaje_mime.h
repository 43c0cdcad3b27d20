#pragma once
// The MIME writer of the mails the program sends: a message with a text and
// an HTML body (either may be missing) and attachments, as the bytes an SMTP
// server receives.
//
// Bodies are UTF-8 in base64 (an HTML page that declares ISO-8859-1 and
// holds only its characters stays so); attachments in base64 with their file name;
// headers with other than plain ASCII are encoded words (RFC 2047), names of
// attachments also as RFC 2231 parameters (in numbered pieces when long); a
// sender typed "Name <address>" keeps its name, quoted or encoded. No value can add a header of its
// own: line breaks in a header value become blanks. Lines end with CR LF and
// never pass 78 characters: a long subject is folded at its blanks (RFC
// 5322), or sent as encoded words when a word of it cannot fit a line.
//
// An attachment may be a file: it is read and encoded as the message goes
// (LectorMime), so that a large file is never held whole in memory.
//
//   multipart/mixed                      (only with attachments)
//     multipart/alternative              (only with both bodies)
//       text/plain; charset=UTF-8
//       text/html; charset=UTF-8
//     <attachment>; name="..."

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct AdjuntoMime {
    QString nombre;       // the file name the recipient sees
    QByteArray tipo;      // media type; empty: application/octet-stream
    QByteArray datos;     // the bytes, when `ruta` is empty
    QString ruta;         // else the file they are read from while the message goes
    qint64 tamano = 0;    // that file's size when it was taken (what is sent of it)
};

struct MensajeMime {
    QString de;               // From: an address, or "Name <address>"
    QString responderA;       // Reply-To, the same or a list (";" between); empty: none
    QStringList para;         // To: addresses (empty ones left out)
    QString asunto;
    QString texto;            // the plain body; empty with an HTML body: none
    QString html;             // the HTML body; empty: none
    QList<AdjuntoMime> adjuntos;
    QDateTime fecha;          // Date (with its offset from UTC)
    QByteArray semilla;       // makes the boundaries and the Message-ID; empty: random
};

// The whole message in memory (attachment files read into it).
QByteArray EscribeMime(const MensajeMime &m);

// The message read in pieces, as an SMTP upload asks for them: headers and
// bodies in memory, each attachment file opened, read and encoded in its
// turn. A file that is no longer a regular file or holds fewer bytes than
// when it was taken stops the reading (-1, with the reason).
class LectorMime {
public:
    explicit LectorMime(const MensajeMime &m);
    ~LectorMime();
    LectorMime(const LectorMime &) = delete;
    LectorMime &operator=(const LectorMime &) = delete;

    // The message's length in bytes.
    qint64 tamano() const { return tamano_; }
    // Up to `maximo` bytes into `destino`: how many (0 at the end, -1 on a failure).
    qsizetype lee(char *destino, qsizetype maximo);
    QString error() const { return error_; }

private:
    struct Tramo {
        QByteArray bytes;     // literal bytes, or
        QString ruta;         // a file, in base64 lines
        qint64 tamano = 0;
    };
    bool rellena();
    std::vector<Tramo> tramos_;
    qint64 tamano_ = 0;
    size_t actual_ = 0;
    QByteArray pendiente_;
    qsizetype posicion_ = 0;
    struct Archivo;
    std::unique_ptr<Archivo> archivo_;
    QString error_;
};

// The length of `n` bytes in base64 lines of 76 characters, each ended by CR LF.
qint64 LargoBase64EnLineas(qint64 n);

// A header value: plain when it is printable ASCII, else encoded words
// ("=?UTF-8?B?...?=") of at most 75 characters each, separated by a folded
// line; line breaks become blanks.
QByteArray ValorEncabezado(const QString &valor);
// A whole header ("Subject: ...", without its last CR LF) whose lines never
// pass 78 characters: the plain value folded before its blanks, or, when a
// word of it cannot fit a line (or it is not plain ASCII), encoded words.
QByteArray EncabezadoPlegado(const QByteArray &nombre, const QString &valor);
// Data in base64, in lines of 76 characters ended by CR LF.
QByteArray Base64EnLineas(const QByteArray &datos);
// A date as mail headers write it: "Mon, 30 Jun 2025 14:05:09 -0300".
QByteArray FechaCorreo(const QDateTime &fecha);
// The media type of a file name by its extension (application/octet-stream when unknown).
QByteArray TipoDeArchivo(const QString &nombre);
