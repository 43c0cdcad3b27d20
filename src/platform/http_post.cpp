#include "platform/http_post.h"

#include <QHostAddress>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace {

void iniciaCurl()
{
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t recibe(char *datos, size_t tamano, size_t cuantos, void *destino)
{
    static_cast<QByteArray *>(destino)->append(datos, qsizetype(tamano * cuantos));
    return tamano * cuantos;
}

} // namespace

RespuestaHttp PostHttp(const QString &url, const QByteArray &cuerpo, const QList<QPair<QByteArray, QByteArray>> &cabeceras,
                       const LimitesHttp &limites)
{
    iniciaCurl();
    RespuestaHttp r;
    CURL *curl = curl_easy_init();
    if (!curl) {
        r.error = QStringLiteral("No se pudo preparar la solicitud HTTP");
        return r;
    }
    curl_slist *lista = nullptr;
    for (const auto &[nombre, valor] : cabeceras) lista = curl_slist_append(lista, (nombre + ": " + valor).constData());
    char detalle[CURL_ERROR_SIZE] = {};
    const QByteArray direccion = url.toUtf8();

    curl_easy_setopt(curl, CURLOPT_URL, direccion.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, cuerpo.constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(cuerpo.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lista);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(limites.resolucionMs + limites.conexionMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS,
                     long(limites.resolucionMs + limites.conexionMs + limites.envioMs + limites.recepcionMs));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, recibe);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r.cuerpo);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detalle);
    // Whatever a proxy setting of the environment says, the local machine is reached directly.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");

    const CURLcode c = curl_easy_perform(curl);
    if (c == CURLE_OK) {
        r.enviada = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.estado);
    } else {
        r.error = QString::fromUtf8(detalle[0] ? detalle : curl_easy_strerror(c));
    }
    curl_slist_free_all(lista);
    curl_easy_cleanup(curl);
    return r;
}

bool EsHostLocal(const QString &host)
{
    QString h = host.trimmed().toLower();
    if (h.startsWith(u'[') && h.endsWith(u']')) h = h.mid(1, h.size() - 2);
    if (h == u"localhost" || h.endsWith(QStringLiteral(".localhost"))) return true;
    QHostAddress a;
    return a.setAddress(h) && a.isLoopback();
}
