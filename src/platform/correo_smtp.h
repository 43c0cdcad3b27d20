#pragma once
// A mail handed to an SMTP server through the libcurl layer.
//
// How the session is secured follows from the server and its port
// (SeguridadSmtp): TLS from the first byte on port 465; on any other port the
// session must turn to TLS with STARTTLS before anything else is said, except
// with a server on this machine, which may speak plain SMTP when it offers no
// STARTTLS. The server's certificate is always checked.

#include "platform/cliente_curl.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

enum class SeguridadSmtp {
    TlsImplicito,         // "smtps": TLS from the first byte
    StartTlsObligatorio,  // STARTTLS, or the session ends
    StartTlsSiSeOfrece,   // STARTTLS when offered, plain otherwise: only to this machine
};

// The rule: port 465 TLS, a server on this machine STARTTLS when offered,
// any other STARTTLS required.
SeguridadSmtp SeguridadSmtpDe(const QString &host, int puerto);

struct ServidorSmtp {
    QString host;
    int puerto = 0;         // 0: the protocol's own (25, or 465 for TLS from the first byte)
    SeguridadSmtp seguridad = SeguridadSmtp::StartTlsObligatorio;
    QString usuario;        // empty: no authentication
    QString clave;
    QString certificados;   // a PEM file trusted in place of the system's; empty: the system's
    LimitesCurl limites;
};

// The address libcurl is given ("smtp://host:port" or "smtps://..."); a
// plain security to a host that is not this machine is taken as required
// STARTTLS.
QString UrlSmtp(const ServidorSmtp &s);

// True when libcurl speaks SMTP here.
bool SmtpDisponible();

// Opens a session with the server (greeting, STARTTLS, authentication) and
// closes it again: whether the server, the security and the credentials
// answer. Nothing is sent.
ResultadoCurl PruebaSmtp(const ServidorSmtp &s);

// Sends `mensaje` (a whole message, lines ended by CR LF) from `remitente`
// to each of `destinatarios`. Every recipient must be accepted. `progreso`
// follows the bytes of the message.
ResultadoCurl EnviaSmtp(const ServidorSmtp &s, const QString &remitente, const QStringList &destinatarios,
                        const QByteArray &mensaje, ProgresoCurl progreso = {});
// The same, the message read by `lee` as it goes (`total` bytes): a message
// with large attachments is never held whole in memory.
ResultadoCurl EnviaSmtp(const ServidorSmtp &s, const QString &remitente, const QStringList &destinatarios,
                        LeeCurl lee, qint64 total, ProgresoCurl progreso = {});
