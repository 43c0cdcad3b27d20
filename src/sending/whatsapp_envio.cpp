#include "sending/whatsapp_envio.h"

#include "platform/error_ejecucion.h"
#include "platform/utilidades.h"

#include <QUrl>

namespace {

const QString kCrLfWhatsappEnvio = QStringLiteral("\r\n");

QString sinBlancosExtremos(const QString &t)
{
    qsizetype i = 0, j = t.size();
    while (i < j && t.at(i) == u' ') ++i;
    while (j > i && t.at(j - 1) == u' ') --j;
    return t.mid(i, j - i);
}

const QString kLeyenda = QStringLiteral("LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUI");

QString quita(const QString &t, const QString &que) { return DLL_Utilidades::ReemplazaTexto(t, que, QString()); }

int hexa(QChar c)
{
    if (c >= u'0' && c <= u'9') return c.unicode() - '0';
    if (c >= u'a' && c <= u'f') return c.unicode() - 'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - 'A' + 10;
    return -1;
}

} // namespace

QList<SubidaWhatsapp> SubidasWhatsapp(const QString &archAdjunto, const QString &TC, const QString &idcomprobante,
                                      const QDate &hoy)
{
    QList<SubidaWhatsapp> r;
    if (archAdjunto.trimmed().isEmpty()) return r;
    const QString fecha = hoy.toString(QStringLiteral("yyyyMMdd"));
    const QStringList elementos = archAdjunto.split(u';');
    if (elementos.size() == 1) {
        SubidaWhatsapp s{archAdjunto, {}, QStringLiteral("PDF")};
        if (!TC.isEmpty()) {
            s.nombre = TC + idcomprobante;
        } else {
            s.nombre = fecha;
            if (!archAdjunto.contains(QStringLiteral(".pdf"), Qt::CaseInsensitive)) s.extension = QStringLiteral("HTML");
        }
        r << s;
        return r;
    }
    for (qsizetype i = 0; i < elementos.size(); ++i)
        r << SubidaWhatsapp{elementos.at(i), fecha + u'_' + QString::number(i), QStringLiteral("PDF")};
    return r;
}

QString LinksDeSubidas(const QStringList &links)
{
    QString lista;
    for (const QString &l : links)
        if (!l.contains(QStringLiteral(".css"), Qt::CaseInsensitive)) lista = l + kCrLfWhatsappEnvio + lista;
    return kCrLfWhatsappEnvio + lista + kCrLfWhatsappEnvio;
}

QString TextoWhatsapp(const QString &mensaje, const QString &asunto, const QString &LinkAdjuntoWeb)
{
    QString t = mensaje.trimmed().isEmpty() ? QString() : mensaje + kCrLfWhatsappEnvio;
    if (t.contains(QStringLiteral("SALDO CONSOLIDADO DE CAJA "), Qt::CaseInsensitive)) t.clear();
    for (const char *q : {"<a href='", "'> '", "'>", "' </a>.", "' </a>.", "</a>."}) t = quita(t, QString::fromLatin1(q));
    t = DLL_Utilidades::ReemplazaTexto(t, kLeyenda, kCrLfWhatsappEnvio + kLeyenda);
    if (!t.trimmed().isEmpty()) t += u' ' + kCrLfWhatsappEnvio;
    t += kCrLfWhatsappEnvio + sinBlancosExtremos(asunto);
    const QString link = sinBlancosExtremos(LinkAdjuntoWeb);
    if (!LinkAdjuntoWeb.isEmpty()) t += kCrLfWhatsappEnvio + kCrLfWhatsappEnvio + QStringLiteral("Link del documento : ") + link;
    return t + kCrLfWhatsappEnvio;
}

QString AgregaLinkDocumento(const QString &texto, const QString &link)
{
    return texto + kCrLfWhatsappEnvio + QStringLiteral("Link del documento : ") + link;
}

QString TelefonoWhatsapp(const QString &telefono)
{
    QString p = telefono;
    for (const QChar c : {u' ', u'-', u'/', u'+'}) p.remove(c);
    p = DLL_Utilidades::LimpiaTexto(p);
    if (!p.startsWith(QStringLiteral("549"))) p.prepend(QStringLiteral("549"));
    return u'+' + p;
}

QString TextoCodificadoWhatsapp(const QString &mensaje)
{
    QString t = mensaje;
    t.replace(kCrLfWhatsappEnvio, QStringLiteral("\n")).replace(u'\r', u'\n');
    return QString::fromLatin1(QUrl::toPercentEncoding(t));
}

QString EnlaceWhatsapp(const QString &telefono, const QString &mensaje)
{
    return QStringLiteral("https://") + kHostWhatsappWeb + QStringLiteral("/send?phone=") +
           QString::fromLatin1(QUrl::toPercentEncoding(TelefonoWhatsapp(telefono))) + QStringLiteral("&text=") +
           TextoCodificadoWhatsapp(mensaje);
}

QString GetStringFile(const QString &Value, bool Force)
{
    QString t = Value;
    if (Force) t.replace(u'+', u' ');
    t.replace(QStringLiteral("%25"), QString(QChar(0)));
    for (qsizetype p = t.indexOf(u'%'); p >= 0; p = t.indexOf(u'%')) {
        const int alto = p + 1 < t.size() ? hexa(t.at(p + 1)) : -1;
        const int bajo = p + 2 < t.size() ? hexa(t.at(p + 2)) : -1;
        if (alto < 0 || bajo < 0)
            throw ErrorEjecucion(NumeroError::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
        t.replace(u'%' + t.mid(p + 1, 2), QString(QChar(alto * 16 + bajo)), Qt::CaseInsensitive);
    }
    t.replace(QChar(0), u'%');
    t.replace(u'/', u'\\');
    t.replace(u' ', u'_');
    return t;
}

QString NombreArchivoDeURL(const QString &url)
{
    const qsizetype barra = url.lastIndexOf(u'/');
    if (barra < 0) return {};
    return GetStringFile(url.mid(barra + 1), true);
}
