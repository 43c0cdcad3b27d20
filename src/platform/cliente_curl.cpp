/*
 * Runs one libcurl transfer per object and turns its outcome into a result the operator can read.
 * The constructor makes an easy handle with the common settings and default limits; the other
 * methods add credentials, certificates, sources or sinks to it, and ejecuta() blocks until
 * libcurl is done. While it runs, libcurl calls the static functions escribe, lee and avance,
 * which get the object back through the `yo` pointer. Everything must therefore be set before
 * ejecuta(). Without a handle the setters do nothing and ejecuta() reports the failure.
 */
#include "platform/cliente_curl.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// curl_global_init must run before a handle is made and, in older libcurl, not from two threads at
// once; call_once makes later callers wait for the first.
void iniciaCurl()
{
    static std::once_flag una;
    std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Overwrites the bytes before letting go of them, since clear() alone gives the buffer back with
// its contents.
void borra(QByteArray &secreto)
{
    if (!secreto.isEmpty()) {
        std::fill(secreto.begin(), secreto.end(), '\0');
        secreto.clear();
    }
}

} // namespace

TransferenciaCurl::TransferenciaCurl(const QString &url, const char *protocolos) : url_(url.toUtf8())
{
    iniciaCurl();
    curl_ = curl_easy_init();
    if (!curl_) return;
    curl_easy_setopt(curl_, CURLOPT_URL, url_.constData());
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, protocolos);
    curl_easy_setopt(curl_, CURLOPT_REDIR_PROTOCOLS_STR, protocolos);
    // A redirect comes back as an ordinary result, its 3xx code in `respuesta`.
    curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 0L);
    // Without this libcurl may time name lookups with SIGALRM, which does not suit a program with
    // several threads.
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    // libcurl writes here during the transfer, so the buffer is a member and lives as long as the
    // handle.
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, detalle_);
    curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L);
    // Whatever a proxy setting of the environment says, the local machine is reached directly.
    curl_easy_setopt(curl_, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    limites(LimitesCurl{});
}

TransferenciaCurl::~TransferenciaCurl()
{
    if (curl_) curl_easy_cleanup(curl_);
    // libcurl does not copy these lists: they are freed only after the handle that points to them
    // is gone.
    for (curl_slist *l : std::as_const(listas_)) curl_slist_free_all(l);
    borra(clave_);
}

void TransferenciaCurl::limites(const LimitesCurl &l)
{
    if (!curl_) return;
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, long(l.conexionMs));
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, long(l.totalMs));
    // This option takes whole seconds: rounding up turns 1500 ms into 2, where cutting would give
    // 1, and 1 ms into 1 rather than 0. Zero stays 0.
    curl_easy_setopt(curl_, CURLOPT_SERVER_RESPONSE_TIMEOUT, long((l.respuestaMs + 999) / 1000));
    // The stall rule needs both values: under 1 byte a second for sinAvanceSeg seconds. Zero or a
    // negative number turns it off.
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, l.sinAvanceSeg > 0 ? 1L : 0L);
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, long(std::max(l.sinAvanceSeg, 0)));
}

void TransferenciaCurl::certificados(const QString &archivo)
{
    if (!curl_ || archivo.trimmed().isEmpty()) return;
    archivoCertificados_ = archivo.trimmed().toLocal8Bit();
    curl_easy_setopt(curl_, CURLOPT_CAINFO, archivoCertificados_.constData());
}

void TransferenciaCurl::credenciales(const QString &usuario, const QString &clave)
{
    if (!curl_) return;
    usuario_ = usuario.toUtf8();
    // Wipes the former password before the assignment drops its buffer.
    borra(clave_);
    clave_ = clave.toUtf8();
    curl_easy_setopt(curl_, CURLOPT_USERNAME, usuario_.constData());
    curl_easy_setopt(curl_, CURLOPT_PASSWORD, clave_.constData());
}

void TransferenciaCurl::progreso(ProgresoCurl p)
{
    if (!curl_) return;
    progreso_ = std::move(p);
    curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &TransferenciaCurl::avance);
    curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, this);
    // libcurl calls avance only while NOPROGRESS is 0; an empty callback switches the calls off
    // again.
    curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, progreso_ ? 0L : 1L);
}

void TransferenciaCurl::recibeEn(QByteArray *destino)
{
    if (!curl_) return;
    destino_ = destino;
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &TransferenciaCurl::escribe);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, this);
}

void TransferenciaCurl::enviaDesde(const QByteArray *datos)
{
    if (!curl_) return;
    origen_ = datos;
    // Each new source is read from its first byte.
    leido_ = 0;
    curl_easy_setopt(curl_, CURLOPT_READFUNCTION, &TransferenciaCurl::lee);
    curl_easy_setopt(curl_, CURLOPT_READDATA, this);
    curl_easy_setopt(curl_, CURLOPT_INFILESIZE_LARGE, curl_off_t(datos ? datos->size() : 0));
}

void TransferenciaCurl::enviaDesde(LeeCurl lee, qint64 total)
{
    if (!curl_) return;
    // Clearing the buffer leaves `lee_` as the only source.
    origen_ = nullptr;
    lee_ = std::move(lee);
    curl_easy_setopt(curl_, CURLOPT_READFUNCTION, &TransferenciaCurl::lee);
    curl_easy_setopt(curl_, CURLOPT_READDATA, this);
    curl_easy_setopt(curl_, CURLOPT_INFILESIZE_LARGE, curl_off_t(total));
}

// Each call builds a new list. One set earlier for the same option is replaced on the handle but
// stays in `listas_` until the destructor frees it.
void TransferenciaCurl::lista(CURLoption opcion, const QList<QByteArray> &elementos)
{
    if (!curl_) return;
    curl_slist *l = nullptr;
    for (const QByteArray &e : elementos) l = curl_slist_append(l, e.constData());
    listas_.append(l);
    curl_easy_setopt(curl_, opcion, l);
}

size_t TransferenciaCurl::escribe(char *datos, size_t tamano, size_t cuantos, void *yo)
{
    auto *t = static_cast<TransferenciaCurl *>(yo);
    if (t->destino_) t->destino_->append(datos, qsizetype(tamano * cuantos));
    // The full count is returned even with no destination: a smaller one would make libcurl end
    // the transfer with a write error.
    return tamano * cuantos;
}

size_t TransferenciaCurl::lee(char *destino, size_t tamano, size_t cuantos, void *yo)
{
    auto *t = static_cast<TransferenciaCurl *>(yo);
    if (t->lee_) {
        const qsizetype n = t->lee_(destino, qsizetype(tamano * cuantos));
        // The abort value makes libcurl end with CURLE_ABORTED_BY_CALLBACK, the same result as a
        // progress callback that says stop.
        return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
    }
    if (!t->origen_) return 0;
    const qsizetype quedan = t->origen_->size() - t->leido_;
    // With 10 bytes in the source, 8 already read and room for 16, this copies 2; the next call
    // finds none left and returns 0, the end of the data.
    const qsizetype n = std::min<qsizetype>(quedan, qsizetype(tamano * cuantos));
    if (n <= 0) return 0;
    std::memcpy(destino, t->origen_->constData() + t->leido_, size_t(n));
    t->leido_ += n;
    return size_t(n);
}

int TransferenciaCurl::avance(void *yo, curl_off_t totalBaja, curl_off_t baja, curl_off_t totalSube, curl_off_t sube)
{
    auto *t = static_cast<TransferenciaCurl *>(yo);
    if (!t->progreso_) return 0;
    // The direction follows from whether a source was set, as libcurl reports both pairs of
    // counters on every call.
    const bool subida = t->origen_ != nullptr || bool(t->lee_);
    // What goes up may grow on the way (a mail's lines starting with a point
    // are doubled): never more than the whole.
    const bool sigue = subida ? t->progreso_(qint64(totalSube > 0 ? std::min(sube, totalSube) : sube), qint64(totalSube))
                              : t->progreso_(qint64(baja), qint64(totalBaja));
    return sigue ? 0 : 1;
}

ResultadoCurl TransferenciaCurl::ejecuta()
{
    ResultadoCurl r;
    if (!curl_) {
        r.codigo = CURLE_FAILED_INIT;
        r.error = QStringLiteral("No se pudo preparar la conexion (libcurl)");
        return r;
    }
    // Keeps the detail of an earlier run out of this one's message.
    detalle_[0] = '\0';
    const CURLcode c = curl_easy_perform(curl_);
    // Read on failure too, because TextoErrorCurl needs the code to tell a refusal from a broken
    // connection.
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &r.respuesta);
    r.codigo = int(c);
    // This speaks of the transfer, not of the HTTP status: a 404 is still ok here unless the
    // caller set CURLOPT_FAILONERROR on the handle.
    r.ok = c == CURLE_OK;
    if (!r.ok) r.error = TextoErrorCurl(c, QString::fromUtf8(detalle_), r.respuesta);
    return r;
}

QString TextoErrorCurl(int codigo, const QString &detalle, long respuesta)
{
    QString texto;
    // A command the server answered with a failure ends the transfer as a
    // send or receive error: the server refused it, the connection is fine.
    const bool rechazo = respuesta >= 400 && (codigo == CURLE_SEND_ERROR || codigo == CURLE_RECV_ERROR ||
                                              codigo == CURLE_WEIRD_SERVER_REPLY || codigo == CURLE_QUOTE_ERROR);
    if (rechazo) texto = QStringLiteral("El servidor rechazo el pedido (respuesta %1)").arg(respuesta);
    else switch (codigo) {
    case CURLE_COULDNT_RESOLVE_HOST: texto = QStringLiteral("No se encontro el servidor"); break;
    case CURLE_COULDNT_CONNECT: texto = QStringLiteral("No se pudo conectar con el servidor"); break;
    case CURLE_OPERATION_TIMEDOUT: texto = QStringLiteral("El servidor no respondio a tiempo"); break;
    case CURLE_PEER_FAILED_VERIFICATION:
        texto = QStringLiteral("No se pudo verificar el certificado del servidor");
        break;
    case CURLE_SSL_CACERT_BADFILE:
        texto = QStringLiteral("No se pudo leer el archivo de certificados configurado");
        break;
    case CURLE_SSL_CONNECT_ERROR: texto = QStringLiteral("No se pudo establecer la conexion cifrada"); break;
    case CURLE_USE_SSL_FAILED:
        texto = QStringLiteral("El servidor no ofrece una conexion cifrada (STARTTLS)");
        break;
    case CURLE_LOGIN_DENIED: texto = QStringLiteral("El servidor rechazo el usuario o la contraseña"); break;
    case CURLE_ABORTED_BY_CALLBACK: texto = QStringLiteral("La transferencia fue cancelada"); break;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: texto = QStringLiteral("Se corto la conexion con el servidor"); break;
    default: texto = QString::fromUtf8(curl_easy_strerror(CURLcode(codigo))); break;
    }
    const QString d = detalle.trimmed();
    // The detail is left out when empty or equal to the sentence itself, as may happen in the
    // default case, whose text is libcurl's own.
    return d.isEmpty() || d == texto ? texto : texto + QStringLiteral(" (") + d + u')';
}
