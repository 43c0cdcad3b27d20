#pragma once
// A synchronous HTTP POST through the libcurl layer (cliente_curl.h), for
// the few requests the program makes itself. Redirects are not followed (a request that carries
// credentials goes only where it was sent), and only http and https are
// spoken.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

struct LimitesHttp {
    int resolucionMs = 5000;   // name resolution
    int conexionMs = 5000;     // connection
    int envioMs = 10000;       // sending the request
    int recepcionMs = 30000;   // receiving the answer
};

struct RespuestaHttp {
    bool enviada = false;      // false: no answer at all (see error)
    long estado = 0;           // the HTTP status
    QByteArray cuerpo;
    QString error;             // transport failure, for the operator
};

// libcurl has one limit for name resolution with the connection and one for
// the whole transfer: the first gets resolution + connection, the second
// the sum of the four.
RespuestaHttp PostHttp(const QString &url, const QByteArray &cuerpo, const QList<QPair<QByteArray, QByteArray>> &cabeceras,
                       const LimitesHttp &limites = {});

// True for an address whose host is this machine: "localhost", 127.x.x.x or ::1.
bool EsHostLocal(const QString &host);
