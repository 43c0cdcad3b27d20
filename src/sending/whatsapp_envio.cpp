#include "sending/whatsapp_envio.h"

#include "platform/error_ejecucion.h"
#include "platform/utilidades.h"

#include <QFileInfo>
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

// The extension a file is uploaded with: "PDF" for a PDF, "HTML" for a
// page, the file's own for anything else (the server names the link after
// it and a phone opens the file by it); `sinSufijo` for a file without one.
QString extensionSubidaWhatsapp(const QString &ruta, const QString &sinSufijo)
{
    const QString propia = QFileInfo(ruta).suffix();
    if (propia.isEmpty()) return sinSufijo;
    if (propia.compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0) return QStringLiteral("PDF");
    if (propia.compare(QStringLiteral("htm"), Qt::CaseInsensitive) == 0 ||
        propia.compare(QStringLiteral("html"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("HTML");
    return propia;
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
        SubidaWhatsapp s{archAdjunto, {}, extensionSubidaWhatsapp(archAdjunto, QStringLiteral("PDF"))};
        if (!TC.isEmpty()) {
            s.nombre = TC + idcomprobante;
        } else {
            s.nombre = fecha;
            if (!archAdjunto.contains(QStringLiteral(".pdf"), Qt::CaseInsensitive))
                s.extension = extensionSubidaWhatsapp(archAdjunto, QStringLiteral("HTML"));
        }
        r << s;
        return r;
    }
    for (qsizetype i = 0; i < elementos.size(); ++i)
        r << SubidaWhatsapp{elementos.at(i), fecha + u'_' + QString::number(i),
                            extensionSubidaWhatsapp(elementos.at(i), QStringLiteral("PDF"))};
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
    // WhatsApp takes the number in its international form, digits only:
    // country code, then the national number without its trunk "0". An
    // Argentine mobile is 54 9, the area code and the subscriber's number
    // without the "15" dialled in front of it inside the country.
    const QString limpio = DLL_Utilidades::LimpiaTexto(telefono).trimmed();
    QString d;
    for (const QChar c : limpio)
        if (c >= u'0' && c <= u'9') d += c;
    const bool internacional = limpio.startsWith(u'+') || d.startsWith(QStringLiteral("00"));
    if (d.startsWith(QStringLiteral("00"))) d.remove(0, 2);
    // Another country's number, typed in its international form, stays as it is.
    if (internacional && !d.startsWith(QStringLiteral("54"))) return d;
    if (d.startsWith(QStringLiteral("54"))) {
        // No Argentine area code begins with 5 or 9: these are the country code and the mobile mark.
        d.remove(0, 2);
        if (d.startsWith(u'9')) d.remove(0, 1);
    }
    if (d.startsWith(u'0')) d.remove(0, 1);
    // A national number has ten digits (area code and subscriber); twelve
    // hold the "15" after the area code: 2 digits for 11, else 3 or 4.
    if (d.size() == 12) {
        for (const int area : {2, 3, 4}) {
            if ((area == 2) != d.startsWith(QStringLiteral("11"))) continue;
            if (QStringView(d).mid(area, 2) == u"15") {
                d.remove(area, 2);
                break;
            }
        }
    }
    return QStringLiteral("549") + d;
}

QString TextoCodificadoWhatsapp(const QString &mensaje)
{
    QString t = mensaje;
    t.replace(kCrLfWhatsappEnvio, QStringLiteral("\n")).replace(u'\r', u'\n');
    return QString::fromLatin1(QUrl::toPercentEncoding(t));
}

QString EnlaceWhatsapp(const QString &telefono, const QString &mensaje)
{
    return QStringLiteral("https://") + kHostWhatsappWeb + QStringLiteral("/send?phone=") + TelefonoWhatsapp(telefono) +
           QStringLiteral("&text=") +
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
