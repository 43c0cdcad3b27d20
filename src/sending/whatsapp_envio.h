#pragma once
// The WhatsApp way of the sending form, without windows: which attachments
// are uploaded under which names, the message built from the e-mail fields
// and the uploaded documents' links, the phone number and the WhatsApp Web
// send link, and the decoding of a file name out of a URL.

#include <QDate>
#include <QString>
#include <QStringList>

// The public WhatsApp Web host of the send link.
inline const QString kHostWhatsappWeb = QStringLiteral("web.whatsapp.com");

// One upload of the switch to WhatsApp: the path, the name and the extension.
struct SubidaWhatsapp {
    QString ruta, nombre, extension;
};
// The uploads of the attachment list: none for a blank list; one element
// named TC & idcomprobante or, without a voucher, by the date (yyyyMMdd);
// several (any ";") named yyyyMMdd_i. Each keeps what it is: "PDF" for a
// PDF, "HTML" for a page, its own extension otherwise; a file without one
// is "PDF", or "HTML" when alone without a voucher (unless the path holds ".pdf").
QList<SubidaWhatsapp> SubidasWhatsapp(const QString &archAdjunto, const QString &TC, const QString &idcomprobante,
                                      const QDate &hoy);
// The links of several uploads in one text: CR LF, the links from the last
// to the first each followed by CR LF (a style sheet's left out), CR LF.
QString LinksDeSubidas(const QStringList &links);

// The message of the WhatsApp mode from the e-mail fields and the link text.
QString TextoWhatsapp(const QString &mensaje, const QString &asunto, const QString &LinkAdjuntoWeb);
// The text with a picture's link line appended.
QString AgregaLinkDocumento(const QString &texto, const QString &link);

// The phone as the link carries it, digits only: an Argentine number as
// 549, the area code and the subscriber's number (a country code 54, a
// mobile 9, a trunk 0 or a "15" after the area code, typed or not, give
// the same); a number typed with "+" or "00" and another country's code
// stays as typed.
QString TelefonoWhatsapp(const QString &telefono);
// The message percent-encoded whole (UTF-8; a line break, CR LF or alone, is "%0A").
QString TextoCodificadoWhatsapp(const QString &mensaje);
// "https://web.whatsapp.com/send?phone=<phone>&text=<text>".
QString EnlaceWhatsapp(const QString &telefono, const QString &mensaje);

// A percent-encoded text as a file name ("+" a blank with Force, "%XX" the
// Latin-1 character, "/" as "\", blanks as "_"). A "%" not followed by two
// hexadecimal digits raises error 13.
QString GetStringFile(const QString &Value, bool Force);
// The file name after the last "/" of a URL, decoded; empty when there is no "/".
QString NombreArchivoDeURL(const QString &url);
