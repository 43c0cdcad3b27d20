/*
 * Sends one blocking POST through TransferenciaCurl and turns its outcome into a RespuestaHttp; a
 * failed transfer leaves estado at 0 and fills error. A separate check tells from the text alone
 * whether a host is this machine.
 */
#include "platform/http_post.h"

#include "platform/cliente_curl.h"

#include <QHostAddress>
#include <QUrl>

RespuestaHttp PostHttp(const QString &url, const QByteArray &cuerpo, const QList<QPair<QByteArray, QByteArray>> &cabeceras,
                       const LimitesHttp &limites)
{
    RespuestaHttp r;
    TransferenciaCurl t(url, "http,https");
    if (!t.valida()) {
        r.error = QStringLiteral("No se pudo preparar la solicitud HTTP");
        return r;
    }
    QList<QByteArray> lineas;
    for (const auto &[nombre, valor] : cabeceras) lineas << nombre + ": " + valor;
    t.lista(CURLOPT_HTTPHEADER, lineas);
    CURL *curl = t.handle();
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying the body, so cuerpo must live until ejecuta
    // returns. The explicit size below lets the body hold zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, cuerpo.constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(cuerpo.size()));
    LimitesCurl l;
    l.conexionMs = limites.resolucionMs + limites.conexionMs;
    l.respuestaMs = 0;
    // With the default limits this is 50000 ms in all, of which 10000 may go to connecting.
    l.totalMs = limites.resolucionMs + limites.conexionMs + limites.envioMs + limites.recepcionMs;
    l.sinAvanceSeg = 0;
    t.limites(l);
    t.recibeEn(&r.cuerpo);

    const ResultadoCurl e = t.ejecuta();
    r.enviada = e.ok;
    if (e.ok) r.estado = e.respuesta;
    else r.error = e.error;
    return r;
}

bool EsHostLocal(const QString &host)
{
    // No name is looked up: "[::1]" loses its brackets and parses as loopback, while
    // "localhost:8080" gives false.
    QString h = host.trimmed().toLower();
    if (h.startsWith(u'[') && h.endsWith(u']')) h = h.mid(1, h.size() - 2);
    if (h == u"localhost" || h.endsWith(QStringLiteral(".localhost"))) return true;
    QHostAddress a;
    return a.setAddress(h) && a.isLoopback();
}
