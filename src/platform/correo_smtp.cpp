/*
 * Sends mail and tests servers over SMTP with one libcurl transfer per call. The security in force
 * is worked out first, then it decides both the scheme of the address and the TLS option of the
 * handle. The test stops after the login, while both ways of sending share one routine that takes
 * the source of the message as a function. When the transfer is not valid the setup is skipped,
 * and the result still comes from ejecuta().
 */
#include "platform/correo_smtp.h"

#include "platform/http_post.h"

#include <QHostAddress>

namespace {

SeguridadSmtp efectiva(const ServidorSmtp &s)
{
    // UrlSmtp() and prepara() both ask here instead of reading s.seguridad, so the scheme and the
    // TLS option cannot disagree.
    if (s.seguridad == SeguridadSmtp::StartTlsSiSeOfrece && !EsHostLocal(s.host))
        return SeguridadSmtp::StartTlsObligatorio;
    return s.seguridad;
}

// The host as a URL holds it: an IPv6 address between brackets.
QString hostUrl(const QString &host)
{
    const QString h = host.trimmed();
    QHostAddress a;
    // "::1" becomes "[::1]"; without brackets its colons would be read as the start of a port.
    // Names, IPv4 addresses and hosts already in brackets pass unchanged.
    if (!h.startsWith(u'[') && a.setAddress(h) && a.protocol() == QAbstractSocket::IPv6Protocol)
        return u'[' + h + u']';
    return h;
}

void prepara(TransferenciaCurl &t, const ServidorSmtp &s)
{
    CURL *c = t.handle();
    t.limites(s.limites);
    t.certificados(s.certificados);
    if (!s.usuario.isEmpty()) t.credenciales(s.usuario, s.clave);
    switch (efectiva(s)) {
    case SeguridadSmtp::TlsImplicito: break;   // the scheme says it
    case SeguridadSmtp::StartTlsObligatorio: curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL)); break;
    case SeguridadSmtp::StartTlsSiSeOfrece: curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY)); break;
    }
}

// An address as the envelope writes it: between angle brackets, without
// anything that could end the command or the brackets.
QByteArray sobre(const QString &direccion)
{
    QString d = direccion.trimmed();
    d.remove(u'\r');
    d.remove(u'\n');
    d.remove(u'<');
    d.remove(u'>');
    return '<' + d.toUtf8() + '>';
}

} // namespace

bool SmtpDisponible()
{
    const curl_version_info_data *v = curl_version_info(CURLVERSION_NOW);
    if (!v || !v->protocols) return false;
    // Both are needed: port 465 goes out as "smtps" and the other ports as "smtp".
    bool smtp = false, smtps = false;
    for (const char *const *p = v->protocols; *p; ++p) {
        if (qstrcmp(*p, "smtp") == 0) smtp = true;
        if (qstrcmp(*p, "smtps") == 0) smtps = true;
    }
    return smtp && smtps;
}

SeguridadSmtp SeguridadSmtpDe(const QString &host, int puerto)
{
    // The port is looked at before the host, so a local server on 465 gets TLS from the first byte
    // too.
    if (puerto == 465) return SeguridadSmtp::TlsImplicito;
    if (EsHostLocal(host)) return SeguridadSmtp::StartTlsSiSeOfrece;
    return SeguridadSmtp::StartTlsObligatorio;
}

QString UrlSmtp(const ServidorSmtp &s)
{
    const QString esquema = efectiva(s) == SeguridadSmtp::TlsImplicito ? QStringLiteral("smtps") : QStringLiteral("smtp");
    QString url = esquema + QStringLiteral("://") + hostUrl(s.host);
    if (s.puerto > 0) url += u':' + QString::number(s.puerto);
    return url;
}

ResultadoCurl PruebaSmtp(const ServidorSmtp &s)
{
    TransferenciaCurl t(UrlSmtp(s), "smtp,smtps");
    if (t.valida()) {
        prepara(t, s);
        // The session is opened (greeting, STARTTLS, login) and nothing more.
        curl_easy_setopt(t.handle(), CURLOPT_CONNECT_ONLY, 1L);
    }
    return t.ejecuta();
}

namespace {

ResultadoCurl enviaSmtp(const ServidorSmtp &s, const QString &remitente, const QStringList &destinatarios,
                        const std::function<void(TransferenciaCurl &)> &origen, ProgresoCurl progreso)
{
    TransferenciaCurl t(UrlSmtp(s), "smtp,smtps");
    if (t.valida()) {
        prepara(t, s);
        const QByteArray de = sobre(remitente);
        // libcurl keeps its own copy of this string, so `de` may end with the block, before the
        // transfer runs.
        curl_easy_setopt(t.handle(), CURLOPT_MAIL_FROM, de.constData());
        QList<QByteArray> para;
        for (const QString &d : destinatarios) para << sobre(d);
        t.lista(CURLOPT_MAIL_RCPT, para);
        curl_easy_setopt(t.handle(), CURLOPT_UPLOAD, 1L);
        origen(t);
        if (progreso) t.progreso(std::move(progreso));
    }
    return t.ejecuta();
}

} // namespace

ResultadoCurl EnviaSmtp(const ServidorSmtp &s, const QString &remitente, const QStringList &destinatarios,
                        const QByteArray &mensaje, ProgresoCurl progreso)
{
    // The lambda holds references to this call's arguments; that works because enviaSmtp() runs
    // the whole transfer before it returns.
    return enviaSmtp(s, remitente, destinatarios, [&](TransferenciaCurl &t) { t.enviaDesde(&mensaje); },
                     std::move(progreso));
}

ResultadoCurl EnviaSmtp(const ServidorSmtp &s, const QString &remitente, const QStringList &destinatarios,
                        LeeCurl lee, qint64 total, ProgresoCurl progreso)
{
    return enviaSmtp(s, remitente, destinatarios, [&](TransferenciaCurl &t) { t.enviaDesde(std::move(lee), total); },
                     std::move(progreso));
}
