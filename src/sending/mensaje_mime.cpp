#include "sending/mensaje_mime.h"

#include <QCryptographicHash>
#include <QMimeDatabase>
#include <QRandomGenerator>

#include <algorithm>

namespace {

const QByteArray kCrLfMensajeMime = "\r\n";

bool esAsciiImprimible(const QString &t)
{
    for (const QChar c : t)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
    return true;
}

// Line breaks and other control characters as blanks.
QString enUnaLinea(const QString &t)
{
    QString r = t;
    for (QChar &c : r)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = u' ';
    return r;
}

// An address as the headers carry it: one line, no angle brackets or commas of its own.
QByteArray direccion(const QString &d)
{
    QString r = enUnaLinea(d).trimmed();
    r.remove(u'<');
    r.remove(u'>');
    r.replace(u',', u' ');
    return r.toUtf8();
}

// A text as a quoted parameter value: without quotes and backslashes.
QByteArray entreComillas(const QByteArray &v)
{
    QByteArray r = v;
    r.replace('"', "");
    r.replace('\\', "");
    return '"' + r + '"';
}

// A text body with every line ended by CR LF.
QByteArray textoCanonico(const QString &t)
{
    QString r = t;
    r.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    r.replace(u'\r', u'\n');
    r.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return r.toUtf8();
}

// A body in UTF-8; an HTML page that declares itself Latin-1 (the program's
// pages do) and holds nothing else stays Latin-1, so that its own
// declaration and the part's agree.
QByteArray parteTexto(const char *tipo, const QString &cuerpo)
{
    QByteArray bytes = textoCanonico(cuerpo);
    QByteArray juego = "UTF-8";
    if (qstrcmp(tipo, "text/html") == 0 && cuerpo.contains(QStringLiteral("charset=iso-8859-1"), Qt::CaseInsensitive)) {
        const QString canonico = QString::fromUtf8(bytes);
        if (std::all_of(canonico.begin(), canonico.end(), [](QChar c) { return c.unicode() <= 0xFF; })) {
            bytes = canonico.toLatin1();
            juego = "ISO-8859-1";
        }
    }
    return QByteArray("Content-Type: ") + tipo + "; charset=" + juego + kCrLfMensajeMime + "Content-Transfer-Encoding: base64" +
           kCrLfMensajeMime + kCrLfMensajeMime + Base64EnLineas(bytes);
}

// The RFC 2231 form of a parameter value: UTF-8, percent-encoded.
QByteArray parametroExtendido(const QString &v)
{
    return "UTF-8''" + v.toUtf8().toPercentEncoding("!#$&+-.^_`|~");
}

QByteArray parteAdjunto(const AdjuntoMime &a)
{
    const QString nombre = enUnaLinea(a.nombre).trimmed();
    const QByteArray tipo = a.tipo.isEmpty() ? QByteArray("application/octet-stream") : a.tipo;
    QByteArray r = "Content-Type: " + tipo + ";" + kCrLfMensajeMime + " name=" + entreComillas(ValorEncabezado(nombre)) + kCrLfMensajeMime;
    r += "Content-Disposition: attachment;" + kCrLfMensajeMime + " filename=" + entreComillas(ValorEncabezado(nombre));
    if (!esAsciiImprimible(nombre)) r += ";" + kCrLfMensajeMime + " filename*=" + parametroExtendido(nombre);
    r += kCrLfMensajeMime + "Content-Transfer-Encoding: base64" + kCrLfMensajeMime + kCrLfMensajeMime + Base64EnLineas(a.datos);
    return r;
}

QByteArray multiparte(const char *subtipo, const QByteArray &limite, const QList<QByteArray> &partes)
{
    QByteArray r = QByteArray("Content-Type: multipart/") + subtipo + ";" + kCrLfMensajeMime + " boundary=\"" + limite + "\"" +
                   kCrLfMensajeMime + kCrLfMensajeMime;
    for (const QByteArray &p : partes) r += "--" + limite + kCrLfMensajeMime + p + kCrLfMensajeMime;
    r += "--" + limite + "--" + kCrLfMensajeMime;
    return r;
}

} // namespace

QByteArray ValorEncabezado(const QString &valor)
{
    const QString v = enUnaLinea(valor);
    if (esAsciiImprimible(v)) return v.toLatin1();
    // Words of at most 39 bytes of UTF-8 (52 of base64, 64 with the frame, so
    // that a word fits a folded parameter line), never splitting a character.
    QList<QByteArray> palabras;
    QByteArray actual;
    for (qsizetype i = 0; i < v.size();) {
        const qsizetype largo = v.at(i).isHighSurrogate() && i + 1 < v.size() ? 2 : 1;
        const QByteArray c = v.mid(i, largo).toUtf8();
        if (actual.size() + c.size() > 39) {
            palabras << actual;
            actual.clear();
        }
        actual += c;
        i += largo;
    }
    if (!actual.isEmpty()) palabras << actual;
    QByteArray r;
    for (const QByteArray &p : std::as_const(palabras)) {
        if (!r.isEmpty()) r += kCrLfMensajeMime + ' ';
        r += "=?UTF-8?B?" + p.toBase64() + "?=";
    }
    return r;
}

QByteArray Base64EnLineas(const QByteArray &datos)
{
    const QByteArray b = datos.toBase64();
    QByteArray r;
    r.reserve(b.size() + b.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b.size(); i += 76) r += b.mid(i, 76) + kCrLfMensajeMime;
    return r;
}

QByteArray FechaCorreo(const QDateTime &fecha)
{
    static const char *const dias[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char *const meses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = fecha.date();
    const QTime t = fecha.time();
    const int desvio = fecha.offsetFromUtc() / 60;
    const int a = std::abs(desvio);
    return QStringLiteral("%1, %2 %3 %4 %5 %6%7%8")
        .arg(QLatin1StringView(dias[d.dayOfWeek() - 1]))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1StringView(meses[d.month() - 1]))
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(t.toString(QStringLiteral("HH:mm:ss")))
        .arg(QChar(desvio < 0 ? u'-' : u'+'))
        .arg(a / 60, 2, 10, QLatin1Char('0'))
        .arg(a % 60, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

QByteArray TipoDeArchivo(const QString &nombre)
{
    static const QMimeDatabase base;
    const QMimeType t = base.mimeTypeForFile(nombre, QMimeDatabase::MatchExtension);
    return t.isValid() && !t.isDefault() ? t.name().toLatin1() : QByteArray("application/octet-stream");
}

QByteArray EscribeMime(const MensajeMime &m)
{
    QByteArray semilla = m.semilla;
    if (semilla.isEmpty()) {
        const quint64 azar[2] = {QRandomGenerator::system()->generate64(), QRandomGenerator::system()->generate64()};
        semilla = QByteArray(reinterpret_cast<const char *>(azar), sizeof azar);
    }
    const QByteArray huella = QCryptographicHash::hash(semilla, QCryptographicHash::Sha256).toHex().left(24);
    const QByteArray mixto = "=_teska_" + huella + "_m";
    const QByteArray alternativo = "=_teska_" + huella + "_a";

    QByteArray dominio = direccion(m.de);
    dominio = dominio.contains('@') ? dominio.mid(dominio.lastIndexOf('@') + 1) : QByteArray();
    if (dominio.isEmpty()) dominio = "teska.localdomain";

    QByteArray r;
    r += "Date: " + FechaCorreo(m.fecha.isValid() ? m.fecha : QDateTime::currentDateTime()) + kCrLfMensajeMime;
    r += "From: " + direccion(m.de) + kCrLfMensajeMime;
    if (!direccion(m.responderA).isEmpty()) r += "Reply-To: " + direccion(m.responderA) + kCrLfMensajeMime;
    QList<QByteArray> para;
    for (const QString &p : m.para)
        if (!direccion(p).isEmpty()) para << direccion(p);
    if (!para.isEmpty()) r += "To: " + para.join("," + kCrLfMensajeMime + ' ') + kCrLfMensajeMime;
    r += "Subject: " + ValorEncabezado(m.asunto) + kCrLfMensajeMime;
    r += "Message-ID: <" + huella + '.' + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '@' + dominio + '>' +
         kCrLfMensajeMime;
    r += "MIME-Version: 1.0" + kCrLfMensajeMime;

    QByteArray cuerpo;
    if (!m.html.isEmpty() && !m.texto.isEmpty())
        cuerpo = multiparte("alternative", alternativo,
                            {parteTexto("text/plain", m.texto), parteTexto("text/html", m.html)});
    else if (!m.html.isEmpty())
        cuerpo = parteTexto("text/html", m.html);
    else
        cuerpo = parteTexto("text/plain", m.texto);

    if (m.adjuntos.isEmpty()) return r + cuerpo;
    QList<QByteArray> partes{cuerpo};
    for (const AdjuntoMime &a : m.adjuntos) partes << parteAdjunto(a);
    return r + multiparte("mixed", mixto, partes);
}
