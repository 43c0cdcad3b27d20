/*
 * Keeps an FTP session over libcurl and reads the listings servers send. Abre() logs in and
 * creates a share object that holds the connection; each later operation builds a fresh
 * Transferencia through prepara(), which attaches it to that share, so the login is reused while
 * the server keeps the connection open. Operations name their target by a whole path from the
 * root, turned into an address by UrlFtp(), and do not depend on the folder an earlier one left.
 * The share has no lock callbacks, so a session must run one operation at a time. Before Abre()
 * succeeds, or after Cierra(), operations return sinSesion().
 */
#include "platform/cliente_ftp.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace {

// A command, a folder change or a size: the usual limits. A listing or a
// file moves data: the whole may last much longer (a transfer that stops
// moving still ends after LimitesCurl::sinAvanceSeg).
constexpr int kTotalTransferenciaMs = 4 * 3600 * 1000;

// Accepts lines ended by CR LF or by LF alone. Empty ones are dropped, among them the piece
// split() leaves after the last line end.
QList<QByteArray> lineas(const QByteArray &datos)
{
    QList<QByteArray> r;
    for (QByteArray l : datos.split('\n')) {
        if (l.endsWith('\r')) l.chop(1);
        if (!l.isEmpty()) r.append(l);
    }
    return r;
}

QDateTime fechaMlsd(const QByteArray &valor)
{
    // YYYYMMDDHHMMSS, maybe followed by a fraction.
    const QByteArray v = valor.left(14);
    // A shorter value gives a null date, and the entry stays in the listing without one.
    if (v.size() != 14) return {};
    const QDateTime d = QDateTime::fromString(QString::fromLatin1(v), QStringLiteral("yyyyMMddHHmmss"));
    if (!d.isValid()) return {};
    // MLSD times are in UTC, but fromString() reads them as local: the same date and time are
    // labelled again, not converted. "20240131101500.123" gives 10:15 UTC on 31 January 2024.
    return QDateTime(d.date(), d.time(), Qt::UTC);
}

int mesIngles(const QString &m)
{
    static const QStringList meses = {"jan", "feb", "mar", "apr", "may", "jun",
                                      "jul", "aug", "sep", "oct", "nov", "dec"};
    // "jan" gives 1 and "dec" 12. An unknown name gives -1 + 1 = 0, a month QDate rejects, so the
    // entry ends up without a date.
    return int(meses.indexOf(m.toLower())) + 1;
}

} // namespace

bool ResultadoFtp::rechazo() const
{
    // Replies from 400 up are the FTP failures. A 550 to a quoted command counts as a refusal,
    // while a 530 that ends in CURLE_LOGIN_DENIED does not.
    if (ok || respuesta < 400) return false;
    // A refused login or TLS is a failure to connect, not a refused command.
    return codigo != CURLE_LOGIN_DENIED && codigo != CURLE_USE_SSL_FAILED && codigo != CURLE_COULDNT_CONNECT &&
           codigo != CURLE_OPERATION_TIMEDOUT;
}

// For "type=file;size=12; a b.txt" the part before the first blank gives the facts and the rest is
// the name, "a b.txt", with its own blanks kept. Fact names and types are compared in lower case,
// since servers may write them in either.
QList<EntradaFtp> LeeListadoMlsd(const QByteArray &datos)
{
    QList<EntradaFtp> r;
    for (const QByteArray &linea : lineas(datos)) {
        // Facts hold no blank: the first blank ends them and the name follows.
        const qsizetype blanco = linea.indexOf(' ');
        if (blanco < 0) continue;
        EntradaFtp e;
        e.nombre = QString::fromUtf8(linea.mid(blanco + 1));
        QByteArray tipo;
        for (const QByteArray &hecho : linea.left(blanco).split(';')) {
            const qsizetype igual = hecho.indexOf('=');
            // Skips a piece without a name, such as the empty one after the last ";".
            if (igual <= 0) continue;
            const QByteArray nombre = hecho.left(igual).toLower();
            const QByteArray valor = hecho.mid(igual + 1);
            if (nombre == "type") tipo = valor.toLower();
            else if (nombre == "size" || nombre == "sizd") e.tamano = valor.toLongLong();
            else if (nombre == "modify") e.modificado = fechaMlsd(valor);
        }
        // "cdir" and "pdir" are the listed folder itself and its parent, which a server may send
        // under any name.
        if (tipo == "cdir" || tipo == "pdir" || e.nombre == u"." || e.nombre == u".." || e.nombre.isEmpty()) continue;
        // Types other than "dir", a missing one included, count as files.
        e.directorio = tipo == "dir";
        r.append(e);
    }
    return r;
}

QList<EntradaFtp> LeeListadoList(const QByteArray &datos, const QDate &hoy)
{
    // The groups are type, size, month, day, time or year, and name. Owner and group are one or
    // two words, as some servers leave the group out. A single blank is taken before the name, so
    // a name that starts with blanks keeps them.
    static const QRegularExpression formaUnix(QStringLiteral(
        R"(^([-dlcbps])\S{9}\S*\s+\d+\s+(?:\S+\s+){1,2}(\d+)\s+([A-Za-z]{3})\s+(\d{1,2})\s+(\d{1,2}:\d{2}|\d{4})\s(.*)$)"));
    // Month, day, year, hour, minute, AM or PM, then <DIR> or the size, and the name.
    static const QRegularExpression formaDos(QStringLiteral(
        R"(^(\d{2})-(\d{2})-(\d{2,4})\s+(\d{1,2}):(\d{2})\s*([AaPp][Mm])\s+(<DIR>|\d+)\s+(.*)$)"));
    QList<EntradaFtp> r;
    for (const QByteArray &crudo : lineas(datos)) {
        const QString linea = QString::fromUtf8(crudo);
        EntradaFtp e;
        if (const QRegularExpressionMatch m = formaUnix.match(linea); m.hasMatch()) {
            e.directorio = m.captured(1) == u"d";
            e.tamano = m.captured(2).toLongLong();
            e.nombre = m.captured(6);
            // A link shows as "name -> target"; only the name before the arrow is kept.
            if (m.captured(1) == u"l") {
                const qsizetype flecha = e.nombre.indexOf(QStringLiteral(" -> "));
                if (flecha >= 0) e.nombre.truncate(flecha);
            }
            const int mes = mesIngles(m.captured(3));
            const int dia = m.captured(4).toInt();
            const QString horaOAnio = m.captured(5);
            QDate fecha;
            QTime hora(0, 0);
            if (horaOAnio.contains(u':')) {
                // "HH" needs two digits: "9:05" is padded to "09:05" first.
                hora = QTime::fromString(horaOAnio.rightJustified(5, u'0'), QStringLiteral("HH:mm"));
                fecha = QDate(hoy.year(), mes, dia);
                // A line with a time carries no year, so this year is tried and a date past
                // tomorrow moves to the year before. With today at 10 March 2024, "Dec 25 10:00"
                // becomes 25 December 2023. The day of slack allows for a server whose clock or
                // zone runs ahead.
                if (fecha.isValid() && fecha > hoy.addDays(1)) fecha = QDate(hoy.year() - 1, mes, dia);
            } else {
                fecha = QDate(horaOAnio.toInt(), mes, dia);
            }
            if (fecha.isValid() && hora.isValid()) e.modificado = QDateTime(fecha, hora, Qt::UTC);
        } else if (const QRegularExpressionMatch d = formaDos.match(linea); d.hasMatch()) {
            int anio = d.captured(3).toInt();
            // Two digits are split at 70: "69" is 2069 and "70" is 1970. Four digits are taken as
            // they are.
            if (d.captured(3).size() == 2) anio += anio < 70 ? 2000 : 1900;
            // The remainder turns hour 12 into 0 before PM adds its 12: 12 AM is 0, 12 PM is 12
            // and 3 PM is 15.
            int h = d.captured(4).toInt() % 12;
            if (d.captured(6).toUpper() == u"PM") h += 12;
            const QDate fecha(anio, d.captured(1).toInt(), d.captured(2).toInt());
            const QTime hora(h, d.captured(5).toInt());
            if (fecha.isValid() && hora.isValid()) e.modificado = QDateTime(fecha, hora, Qt::UTC);
            e.directorio = d.captured(7) == u"<DIR>";
            if (!e.directorio) e.tamano = d.captured(7).toLongLong();
            e.nombre = d.captured(8);
        } else {
            continue;   // "total 12" and the like
        }
        if (e.nombre.isEmpty() || e.nombre == u"." || e.nombre == u"..") continue;
        r.append(e);
    }
    return r;
}

// Works on the text alone, without asking the server. From "/a/b", "../c//d" gives "/a/c/d", while
// a destination that starts with "/" ignores `actual`. A ".." at the root stays there, and the
// result has no slash at its end unless it is "/" itself.
QString ResuelveRutaFtp(const QString &actual, const QString &destino)
{
    QStringList partes;
    if (!destino.startsWith(u'/')) partes = actual.split(u'/', Qt::SkipEmptyParts);
    for (const QString &p : destino.split(u'/')) {
        if (p.isEmpty() || p == u".") continue;
        if (p == u"..") {
            if (!partes.isEmpty()) partes.removeLast();
        } else {
            partes.append(p);
        }
    }
    return QStringLiteral("/") + partes.join(u'/');
}

// An FTP command ends at its line end, so a CR or LF within a name would split it into two
// commands; a null character would cut short the text libcurl takes as a C string.
bool NombreFtpValido(const QString &texto)
{
    return !texto.contains(u'\r') && !texto.contains(u'\n') && !texto.contains(QChar(0));
}

QByteArray UrlFtp(const ServidorFtp &s, const QString &ruta, bool carpeta)
{
    const QString host = s.host.trimmed();
    if (host.isEmpty() || s.puerto < 1 || s.puerto > 65535 || !NombreFtpValido(ruta)) return {};
    QUrl u;
    u.setScheme(QStringLiteral("ftp"));
    u.setHost(host, QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty()) return {};
    u.setPort(s.puerto);
    // The encoded slash makes the path start at the server's root; without it libcurl would take
    // it from the login folder.
    QByteArray url = u.toEncoded(QUrl::FullyEncoded) + "/%2F";
    QList<QByteArray> partes;
    // Each part is encoded by itself, so that "#", "?" or "%" in a name is not read as part of the
    // address.
    for (const QString &p : ruta.split(u'/', Qt::SkipEmptyParts)) partes.append(QUrl::toPercentEncoding(p));
    url += partes.join('/');
    // libcurl takes an address ending in "/" as a folder and any other as a file. The root has no
    // parts and keeps its "%2F" ending, which sinCarpeta() counts on.
    if (carpeta && !partes.isEmpty()) url += '/';
    return url;
}

// ---- the session ------------------------------------------------------------

struct SesionFtp::Transferencia {
    Transferencia(const QByteArray &url) : curl(QString::fromUtf8(url), "ftp") {}

    TransferenciaCurl curl;
    // The reply being read and the last one complete.
    QByteArray codigoMultilinea;
    // `ultima` changes only when a reply is complete, so one cut off halfway leaves the former in
    // place.
    QList<QByteArray> respuesta, ultima;
    // What a listing receives, or who receives a file; who fills an upload.
    QByteArray datos;
    // Borrowed from the caller of Baja(), which outlives the transfer; null sends the data to
    // `datos`.
    const Recibe *recibe = nullptr;

    void linea(QByteArray l)
    {
        while (l.endsWith('\n') || l.endsWith('\r')) l.chop(1);
        const bool conCodigo = l.size() >= 3 && std::all_of(l.begin(), l.begin() + 3, [](char c) { return c >= '0' && c <= '9'; }) &&
                               (l.size() == 3 || l.at(3) == ' ' || l.at(3) == '-');
        // Tested before the code, because lines inside a long reply may have none or begin with
        // other digits. "211-Features", " MDTM", "211 End" become one reply of three lines, closed
        // by the last.
        if (!codigoMultilinea.isEmpty()) {
            // Inside a reply of several lines, until "<code> ".
            respuesta.append(l);
            if (l.startsWith(codigoMultilinea + ' ')) {
                ultima = respuesta;
                codigoMultilinea.clear();
            }
            return;
        }
        if (!conCodigo) return;   // what libcurl adds itself (Content-Length: ...)
        respuesta = {l};
        if (l.size() > 3 && l.at(3) == '-') codigoMultilinea = l.left(3);
        else ultima = respuesta;
    }

    static size_t cabecera(char *d, size_t t, size_t n, void *yo)
    {
        // libcurl passes one whole header line at a time, without a closing null, so the length
        // comes from the arguments.
        static_cast<Transferencia *>(yo)->linea(QByteArray(d, qsizetype(t * n)));
        return t * n;
    }
    static size_t escribe(char *d, size_t t, size_t n, void *yo)
    {
        auto *x = static_cast<Transferencia *>(yo);
        const qsizetype largo = qsizetype(t * n);
        // Returning 0 for a block that held data makes libcurl stop with a write error: that is
        // how a receiver ends a download.
        if (x->recibe) return (*x->recibe)(d, largo) ? t * n : 0;
        x->datos.append(d, largo);
        return t * n;
    }
};

SesionFtp::SesionFtp() = default;

SesionFtp::~SesionFtp() { Cierra(); }

// Can be called again on a closed session; Abre() and the destructor both do. Transfers attached
// to the share must be destroyed first, as libcurl refuses to clean up a share in use.
void SesionFtp::Cierra()
{
    if (compartido_) {
        curl_share_cleanup(static_cast<CURLSH *>(compartido_));
        compartido_ = nullptr;
    }
    abierta_ = false;
    inicial_.clear();
    // The password is kept only while the session may need to log in again.
    servidor_.clave.fill(QChar(0));
    servidor_.clave.clear();
}

std::unique_ptr<SesionFtp::Transferencia> SesionFtp::prepara(const QByteArray &url, bool larga)
{
    auto t = std::make_unique<Transferencia>(url);
    // The caller may go on with this one: its ejecuta() reports CURLE_FAILED_INIT.
    if (!t->curl.valida()) return t;
    LimitesCurl limites = servidor_.limites;
    // Raises the default 600000 ms to 14400000 (four hours); a longer limit set by the caller
    // stays.
    if (larga) limites.totalMs = std::max(limites.totalMs, kTotalTransferenciaMs);
    t->curl.limites(limites);
    t->curl.certificados(servidor_.certificados);
    t->curl.credenciales(servidor_.usuario, servidor_.clave);
    CURL *h = t->curl.handle();
    if (compartido_) curl_easy_setopt(h, CURLOPT_SHARE, static_cast<CURLSH *>(compartido_));
    // Goes to the folder with a single CWD for the whole path instead of one for each part.
    curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    // Active mode, in which the server connects back; "-" lets libcurl use this machine's default
    // address.
    if (!servidor_.pasivo) curl_easy_setopt(h, CURLOPT_FTPPORT, "-");
    if (servidor_.tls) {
        // Both the commands and the data must be encrypted: if the server cannot do it, the
        // transfer fails instead of going on in the clear.
        curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(h, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));   // RFC 4217's AUTH TLS, not the older AUTH SSL
    }
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &Transferencia::cabecera);
    // The callbacks keep this raw pointer. It stays right when the unique_ptr is returned, since
    // the object itself does not move.
    curl_easy_setopt(h, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Transferencia::escribe);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, t.get());
    return t;
}

ResultadoFtp SesionFtp::ejecuta(Transferencia &t)
{
    ResultadoFtp r;
    // Fills only the part inherited from ResultadoCurl; the server's reply is added below.
    static_cast<ResultadoCurl &>(r) = t.curl.ejecuta();
    QStringList texto;
    for (const QByteArray &l : std::as_const(t.ultima)) texto.append(QString::fromUtf8(l));
    r.ultimaRespuesta = texto.join(QStringLiteral("\r\n"));
    return r;
}

ResultadoFtp SesionFtp::sinSesion() const
{
    ResultadoFtp r;
    r.codigo = CURLE_FAILED_INIT;
    r.error = QStringLiteral("No hay una conexion abierta con el servidor");
    return r;
}

namespace {

// The root's address ("ftp://host:21/%2F") without its path: libcurl then
// changes to no folder at all.
QByteArray sinCarpeta(const QByteArray &urlRaiz) { return urlRaiz.left(urlRaiz.size() - 3); }

ResultadoFtp direccionInvalida()
{
    ResultadoFtp r;
    r.codigo = CURLE_URL_MALFORMAT;
    r.error = QStringLiteral("El servidor, el puerto o el nombre no son validos");
    return r;
}

} // namespace

ResultadoFtp SesionFtp::Abre(const ServidorFtp &servidor)
{
    // Ends any earlier session first, so a failed Abre() does not leave the old one open.
    Cierra();
    servidor_ = servidor;   // the password too: a connection the server closed is opened again
    servidor_.host = servidor.host.trimmed();
    const QByteArray url = UrlFtp(servidor_, QStringLiteral("/"), true);
    if (url.isEmpty()) return direccionInvalida();
    CURLSH *compartido = curl_share_init();
    if (!compartido) return sinSesion();
    // Sharing the connections is what lets the next handle find this login; by default each handle
    // keeps its own.
    curl_share_setopt(compartido, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    compartido_ = compartido;
    // Only the login: the address without a path asks for no folder.
    auto t = prepara(sinCarpeta(url), false);
    curl_easy_setopt(t->curl.handle(), CURLOPT_NOBODY, 1L);
    ResultadoFtp r = ejecuta(*t);
    if (!r.ok) {
        // The transfer lets go of the share before Cierra() cleans it up.
        t.reset();
        Cierra();
        return r;
    }
    const char *entrada = nullptr;
    curl_easy_getinfo(t->curl.handle(), CURLINFO_FTP_ENTRY_PATH, &entrada);
    // The text belongs to the handle, so it is copied before `t` is destroyed.
    const QString inicial = entrada ? QString::fromUtf8(entrada) : QString();
    // The folder the server reports after login, tidied: "/pub//in/" becomes "/pub/in". With none,
    // or one not starting with "/", the root is used.
    inicial_ = inicial.startsWith(u'/') ? ResuelveRutaFtp(QStringLiteral("/"), inicial) : QStringLiteral("/");
    abierta_ = true;
    return r;
}

// Tests a folder by having the server change to it, with no listing asked for. Nothing is stored:
// the result alone says whether it can be entered.
ResultadoFtp SesionFtp::Entra(const QString &carpeta)
{
    if (!abierta_) return sinSesion();
    const QByteArray url = UrlFtp(servidor_, carpeta, true);
    if (url.isEmpty()) return direccionInvalida();
    auto t = prepara(url, false);
    curl_easy_setopt(t->curl.handle(), CURLOPT_NOBODY, 1L);
    return ejecuta(*t);
}

ResultadoFtp SesionFtp::Comandos(const QList<QByteArray> &comandos)
{
    if (!abierta_) return sinSesion();
    // All commands are checked before the first is sent, so a bad one does not leave the list half
    // done.
    for (const QByteArray &c : comandos)
        if (!NombreFtpValido(QString::fromUtf8(c))) return direccionInvalida();
    const QByteArray url = UrlFtp(servidor_, QStringLiteral("/"), true);
    if (url.isEmpty()) return direccionInvalida();
    // Without a path: the commands carry whole paths and no folder is changed.
    auto t = prepara(sinCarpeta(url), false);
    // libcurl sends them in order and stops at the first one refused, unless that command starts
    // with "*", its mark for ignoring a failure.
    t->curl.lista(CURLOPT_QUOTE, comandos);
    curl_easy_setopt(t->curl.handle(), CURLOPT_NOBODY, 1L);
    return ejecuta(*t);
}

ResultadoFtp SesionFtp::Tamano(const QString &archivo, qint64 &tamano)
{
    // Stays -1 when the request fails, and also when it succeeds but the server gives no size.
    tamano = -1;
    if (!abierta_) return sinSesion();
    const QByteArray url = UrlFtp(servidor_, archivo, false);
    if (url.isEmpty()) return direccionInvalida();
    auto t = prepara(url, false);
    curl_easy_setopt(t->curl.handle(), CURLOPT_NOBODY, 1L);
    ResultadoFtp r = ejecuta(*t);
    if (r.ok) {
        curl_off_t largo = -1;
        curl_easy_getinfo(t->curl.handle(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &largo);
        tamano = qint64(largo);
    }
    return r;
}

ResultadoFtp SesionFtp::Lista(const QString &carpeta, QList<EntradaFtp> &entradas)
{
    entradas.clear();
    if (!abierta_) return sinSesion();
    const QByteArray url = UrlFtp(servidor_, carpeta, true);
    if (url.isEmpty()) return direccionInvalida();
    auto t = prepara(url, true);
    // Sent in place of the LIST libcurl would use. MLSD is tried first because its format is
    // fixed, while LIST output varies and has to be matched by shape.
    curl_easy_setopt(t->curl.handle(), CURLOPT_CUSTOMREQUEST, "MLSD");
    ResultadoFtp r = ejecuta(*t);
    if (r.ok) {
        entradas = LeeListadoMlsd(t->datos);
        return r;
    }
    // A server without MLSD ("500 Unknown command"): the long listing.
    if (r.respuesta != 500 && r.respuesta != 501 && r.respuesta != 502 && r.respuesta != 504) return r;
    // A fresh transfer drops both the custom command and whatever the first attempt received.
    t = prepara(url, true);
    r = ejecuta(*t);
    if (r.ok) entradas = LeeListadoList(t->datos, QDateTime::currentDateTimeUtc().date());
    return r;
}

// Blocks go to `recibe` as they arrive, so after a failure it may already have taken part of the
// file.
ResultadoFtp SesionFtp::Baja(const QString &archivo, bool ascii, const Recibe &recibe)
{
    if (!abierta_) return sinSesion();
    const QByteArray url = UrlFtp(servidor_, archivo, false);
    if (url.isEmpty()) return direccionInvalida();
    auto t = prepara(url, true);
    t->recibe = &recibe;
    curl_easy_setopt(t->curl.handle(), CURLOPT_TRANSFERTEXT, ascii ? 1L : 0L);
    return ejecuta(*t);
}

ResultadoFtp SesionFtp::Sube(const QString &archivo, bool ascii, qint64 tamano, const Lee &lee, ProgresoCurl progreso)
{
    if (!abierta_) return sinSesion();
    const QByteArray url = UrlFtp(servidor_, archivo, false);
    if (url.isEmpty()) return direccionInvalida();
    auto t = prepara(url, true);
    CURL *h = t->curl.handle();
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    // libcurl asks for as much as its buffer takes: the file moves at its speed.
    t->curl.enviaDesde(lee, tamano);
    // Without a callback libcurl's default holds and no progress is reported.
    if (progreso) t->curl.progreso(std::move(progreso));
    curl_easy_setopt(h, CURLOPT_TRANSFERTEXT, ascii ? 1L : 0L);
    return ejecuta(*t);
}
