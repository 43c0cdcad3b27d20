#pragma once
// The MIME writer of the mails the program sends: a message with a text and
// an HTML body (either may be missing) and attachments, as the bytes an SMTP
// server receives.
//
// Bodies are UTF-8 in base64 (an HTML page that declares ISO-8859-1 and
// holds only its characters stays so); attachments in base64 with their file name;
// headers with other than plain ASCII are encoded words (RFC 2047), names of
// attachments also as RFC 2231 parameters. No value can add a header of its
// own: line breaks in a header value become blanks. Lines end with CR LF and
// never pass 76 characters, except a header a caller made longer.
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

struct AdjuntoMime {
    QString nombre;       // the file name the recipient sees
    QByteArray tipo;      // media type; empty: application/octet-stream
    QByteArray datos;
};

struct MensajeMime {
    QString de;               // From: an address
    QString responderA;       // Reply-To; empty: none
    QStringList para;         // To: addresses (empty ones left out)
    QString asunto;
    QString texto;            // the plain body; empty with an HTML body: none
    QString html;             // the HTML body; empty: none
    QList<AdjuntoMime> adjuntos;
    QDateTime fecha;          // Date (with its offset from UTC)
    QByteArray semilla;       // makes the boundaries and the Message-ID; empty: random
};

QByteArray EscribeMime(const MensajeMime &m);

// A header value: plain when it is printable ASCII, else encoded words
// ("=?UTF-8?B?...?=") of at most 75 characters each, separated by a folded
// line; line breaks become blanks.
QByteArray ValorEncabezado(const QString &valor);
// Data in base64, in lines of 76 characters ended by CR LF.
QByteArray Base64EnLineas(const QByteArray &datos);
// A date as mail headers write it: "Mon, 30 Jun 2025 14:05:09 -0300".
QByteArray FechaCorreo(const QDateTime &fecha);
// The media type of a file name by its extension (application/octet-stream when unknown).
QByteArray TipoDeArchivo(const QString &nombre);
