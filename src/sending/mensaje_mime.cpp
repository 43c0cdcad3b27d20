/*
 * Turns a MensajeMime into the bytes of an e-mail. piezasMime writes headers, bodies and multipart
 * frames as literal bytes and leaves each attachment on disk as a path with its size. LectorMime
 * takes those pieces, adds up the total length at once and hands the bytes out through lee, while
 * rellena encodes one block of a file at a time, so a large attachment is not held in memory.
 * EscribeMime drains such a reader into one array. Header values pass through the one-line,
 * encoding and folding helpers first, and the text bodies and attachments travel as base64.
 */
#include "sending/mensaje_mime.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

const QByteArray kCrLfMensajeMime = "\r\n";

// An empty text counts as printable, so callers that need a value test for emptiness themselves.
bool esAsciiImprimible(const QString &t)
{
    for (const QChar c : t)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
    return true;
}

// Line breaks and other control characters as blanks.
QString enUnaLinea(const QString &t)
{
    // A line break inside a value would end its header line and make the rest read as another
    // header. Each control character becomes one blank, so the length stays the same.
    QString r = t;
    for (QChar &c : r)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = u' ';
    return r;
}

// An address as the headers carry it: one line, no angle brackets or commas
// of its own, an international domain in its ASCII form ("compras@ñandú.com.ar"
// as "compras@xn--and-6ma2c.com.ar", as libcurl gives it to the server).
QByteArray direccion(const QString &d)
{
    QString r = enUnaLinea(d).trimmed();
    r.remove(u'<');
    r.remove(u'>');
    r.replace(u',', u' ');
    const qsizetype arroba = r.lastIndexOf(u'@');
    // Just the part after the last "@" is converted; the part before it stays as written, in
    // UTF-8. A domain that toAce cannot convert is kept as it came.
    if (arroba >= 0 && !esAsciiImprimible(r.mid(arroba + 1))) {
        const QByteArray ace = QUrl::toAce(r.mid(arroba + 1));
        if (!ace.isEmpty()) r = r.left(arroba + 1) + QString::fromLatin1(ace);
    }
    return r.toUtf8();
}

// The addresses of a From or Reply-To value ("a@x.com; Peña, Martín <b@x.com>":
// ";" between them, or "," after an address), as the header carries them: a bare address, or
// its name (quoted, or in encoded words when it is not plain ASCII) before
// the address between angle brackets.
QList<QByteArray> direccionesConNombre(const QString &valor)
{
    // The list starts with one empty piece, so `last()` is valid from the first character.
    QStringList piezas{QString()};
    bool comillas = false, angulos = false;
    for (const QChar c : enUnaLinea(valor)) {
        if (c == u'"' && !angulos) comillas = !comillas;
        else if (c == u'<' && !comillas) angulos = true;
        else if (c == u'>' && !comillas) angulos = false;
        // A comma ends an address just when the piece already holds an "@". The comma between a
        // surname and a first name therefore stays in the name, while one after a complete address
        // separates.
        const bool fin = c == u';' || (c == u',' && piezas.last().contains(u'@'));
        // Separators inside quotes or angle brackets are ordinary characters of the piece.
        if (fin && !comillas && !angulos) piezas.append(QString());
        else piezas.last() += c;
    }
    QList<QByteArray> r;
    for (const QString &p : std::as_const(piezas)) {
        // The last pair of brackets is taken as the address; whatever stands before it is the
        // name.
        const qsizetype abre = p.lastIndexOf(u'<');
        const qsizetype cierra = p.lastIndexOf(u'>');
        QString nombre, dir = p;
        if (abre >= 0 && cierra > abre) {
            nombre = p.left(abre).trimmed();
            dir = p.mid(abre + 1, cierra - abre - 1);
            if (nombre.size() >= 2 && nombre.startsWith(u'"') && nombre.endsWith(u'"')) nombre = nombre.mid(1, nombre.size() - 2);
            // Inner quotes and backslashes go, because the name is put between quotes again below
            // and they would end or alter that quoted text.
            nombre.remove(u'"');
            nombre.remove(u'\\');
            nombre = nombre.trimmed();
        }
        const QByteArray d = direccion(dir).trimmed();
        // Drops the empty pieces that a trailing or doubled ";" leaves.
        if (d.isEmpty()) continue;
        if (nombre.isEmpty()) r << d;
        else if (esAsciiImprimible(nombre)) r << '"' + nombre.toLatin1() + "\" <" + d + '>';
        else r << ValorEncabezado(nombre) + " <" + d + '>';
    }
    return r;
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
    // The pairs are reduced first. Turning a lone CR into LF before that would make two line ends
    // out of each CR LF.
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
        // One character above U+00FF, such as "€", is enough to keep the whole page in UTF-8,
        // since Latin-1 cannot hold it.
        if (std::all_of(canonico.begin(), canonico.end(), [](QChar c) { return c.unicode() <= 0xFF; })) {
            bytes = canonico.toLatin1();
            juego = "ISO-8859-1";
        }
    }
    // The second CR LF makes the empty line that separates a part's headers from its body. The
    // base64 text already ends its own last line.
    return QByteArray("Content-Type: ") + tipo + "; charset=" + juego + kCrLfMensajeMime + "Content-Transfer-Encoding: base64" +
           kCrLfMensajeMime + kCrLfMensajeMime + Base64EnLineas(bytes);
}

// A parameter in its RFC 2231 form (UTF-8, percent-encoded), each line of
// it after `;` CR LF: one line when it fits 78 characters, else numbered
// pieces ("filename*0*=", "filename*1*=", ...), never splitting a character.
QByteArray parametroExtendido(const QByteArray &nombre, const QString &v)
{
    constexpr qsizetype kLinea = 78;
    const QByteArray entero = " " + nombre + "*=UTF-8''" + v.toUtf8().toPercentEncoding("!#$&+-.^_`|~");
    if (entero.size() <= kLinea) return entero;
    // The charset mark opens the first piece only; the pieces after it carry just encoded text.
    QList<QByteArray> piezas{"UTF-8''"};
    const auto inicio = [&](qsizetype n) { return " " + nombre + '*' + QByteArray::number(n) + "*="; };
    for (qsizetype i = 0; i < v.size();) {
        // A surrogate pair is taken whole, because either half alone has no valid UTF-8 form.
        const qsizetype largo = v.at(i).isHighSurrogate() && i + 1 < v.size() ? 2 : 1;
        const QByteArray c = v.mid(i, largo).toUtf8().toPercentEncoding("!#$&+-.^_`|~");
        // Room for the piece's start and the ";" that ends its line.
        if (inicio(piezas.size() - 1).size() + piezas.last().size() + c.size() + 1 > kLinea) piezas.append(QByteArray());
        piezas.last() += c;
        i += largo;
    }
    QByteArray r;
    for (qsizetype n = 0; n < piezas.size(); ++n) {
        if (n > 0) r += ";" + kCrLfMensajeMime;
        // Each piece begins with a blank, which makes its line a continuation of the header above
        // it.
        r += inicio(n) + piezas.at(n);
    }
    return r;
}

// The pieces of a message being written: literal bytes, and the files that
// are encoded when their turn comes.
struct PiezasMime {
    // A piece is either literal bytes or a file: a non-empty `ruta` marks a file, and its bytes
    // are read later.
    struct Pieza {
        QByteArray bytes;
        QString ruta;
        qint64 tamano = 0;
    };
    QList<Pieza> piezas;
    void agrega(const QByteArray &b)
    {
        if (b.isEmpty()) return;
        // Neighbouring literals are merged, so a message without file attachments is a single
        // piece. piezasMime relies on this when it takes just the first piece of the alternative
        // body.
        if (piezas.isEmpty() || !piezas.last().ruta.isEmpty()) piezas.append(Pieza{});
        piezas.last().bytes += b;
    }
    void agregaArchivo(const QString &ruta, qint64 tamano) { piezas.append(Pieza{QByteArray(), ruta, tamano}); }
    void agrega(const PiezasMime &otras)
    {
        for (const Pieza &p : otras.piezas) {
            // Literals go through the other overload, so they also merge across the joint between
            // the two lists.
            if (p.ruta.isEmpty()) agrega(p.bytes);
            else piezas.append(p);
        }
    }
};

PiezasMime parteAdjunto(const AdjuntoMime &a)
{
    const QString nombre = enUnaLinea(a.nombre).trimmed();
    const QByteArray tipo = a.tipo.isEmpty() ? QByteArray("application/octet-stream") : a.tipo;
    QByteArray r = "Content-Type: " + tipo + ";" + kCrLfMensajeMime + " name=" + entreComillas(ValorEncabezado(nombre)) + kCrLfMensajeMime;
    r += "Content-Disposition: attachment;" + kCrLfMensajeMime + " filename=" + entreComillas(ValorEncabezado(nombre));
    // A name outside plain ASCII is written twice: as encoded words in "filename", and in the
    // extended form for readers that know it.
    if (!esAsciiImprimible(nombre)) r += ";" + kCrLfMensajeMime + parametroExtendido("filename", nombre);
    r += kCrLfMensajeMime + "Content-Transfer-Encoding: base64" + kCrLfMensajeMime + kCrLfMensajeMime;
    PiezasMime p;
    p.agrega(r);
    // Without a path the data is in memory and is encoded now; with one, the path and the recorded
    // size are kept for LectorMime.
    if (a.ruta.isEmpty()) p.agrega(Base64EnLineas(a.datos));
    else p.agregaArchivo(a.ruta, a.tamano);
    return p;
}

PiezasMime multiparte(const char *subtipo, const QByteArray &limite, const QList<PiezasMime> &partes)
{
    PiezasMime r;
    r.agrega(QByteArray("Content-Type: multipart/") + subtipo + ";" + kCrLfMensajeMime + " boundary=\"" + limite + "\"" +
             kCrLfMensajeMime + kCrLfMensajeMime);
    for (const PiezasMime &p : partes) {
        r.agrega("--" + limite + kCrLfMensajeMime);
        r.agrega(p);
        // This line break belongs to the boundary that follows and not to the part, so it is
        // needed even after a body that ends in CR LF.
        r.agrega(kCrLfMensajeMime);
    }
    // The two closing hyphens mark the end of the last part.
    r.agrega("--" + limite + "--" + kCrLfMensajeMime);
    return r;
}

PiezasMime deBytes(const QByteArray &b)
{
    PiezasMime p;
    p.agrega(b);
    return p;
}

PiezasMime piezasMime(const MensajeMime &m)
{
    // A given seed makes the boundaries repeatable; without one, 16 random bytes are used.
    QByteArray semilla = m.semilla;
    if (semilla.isEmpty()) {
        const quint64 azar[2] = {QRandomGenerator::system()->generate64(), QRandomGenerator::system()->generate64()};
        semilla = QByteArray(reinterpret_cast<const char *>(azar), sizeof azar);
    }
    const QByteArray huella = QCryptographicHash::hash(semilla, QCryptographicHash::Sha256).toHex().left(24);
    // The two boundaries differ in their last letter because one multipart can sit inside the
    // other. Neither can appear within a body, as "_" is not in the base64 alphabet used there.
    const QByteArray mixto = "=_teska_" + huella + "_m";
    const QByteArray alternativo = "=_teska_" + huella + "_a";

    // One sender; its domain names the message.
    const QByteArray de = direccionesConNombre(m.de).value(0);
    QByteArray dominio;
    // Copies letters, digits, "." and "-" only, which also drops the ">" that closes an address
    // with a name.
    for (const char c : de.mid(de.lastIndexOf('@') + 1))
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-') dominio += c;
    // An address with no domain gets a fixed one, so the Message-ID always has a right-hand side.
    if (!de.contains('@') || dominio.isEmpty()) dominio = "teska.localdomain";

    QByteArray r;
    r += "Date: " + FechaCorreo(m.fecha.isValid() ? m.fecha : QDateTime::currentDateTime()) + kCrLfMensajeMime;
    r += "From: " + de + kCrLfMensajeMime;
    const QList<QByteArray> respuesta = direccionesConNombre(m.responderA);
    // The addresses go one to a line, each further line opened by a blank so that it continues the
    // header.
    if (!respuesta.isEmpty()) r += "Reply-To: " + respuesta.join("," + kCrLfMensajeMime + ' ') + kCrLfMensajeMime;
    QList<QByteArray> para;
    // Entries that come out empty after cleaning are left out, and with none left the header is
    // not written at all.
    for (const QString &p : m.para)
        if (!direccion(p).isEmpty()) para << direccion(p);
    if (!para.isEmpty()) r += "To: " + para.join("," + kCrLfMensajeMime + ' ') + kCrLfMensajeMime;
    r += EncabezadoPlegado("Subject", m.asunto) + kCrLfMensajeMime;
    // The time in milliseconds keeps the identifiers of messages built from the same seed apart.
    r += "Message-ID: <" + huella + '.' + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '@' + dominio + '>' +
         kCrLfMensajeMime;
    r += "MIME-Version: 1.0" + kCrLfMensajeMime;

    QByteArray cuerpo;
    if (!m.html.isEmpty() && !m.texto.isEmpty()) {
        // Plain text goes first and HTML last, since readers take the last alternative they can
        // show.
        const PiezasMime a = multiparte("alternative", alternativo,
                                        {deBytes(parteTexto("text/plain", m.texto)), deBytes(parteTexto("text/html", m.html))});
        // Both parts are literal bytes, so the whole block has merged into the first piece.
        cuerpo = a.piezas.value(0).bytes;
    } else if (!m.html.isEmpty()) {
        cuerpo = parteTexto("text/html", m.html);
    } else {
        // Also the case of a message with neither text nor HTML: it gets an empty plain part.
        cuerpo = parteTexto("text/plain", m.texto);
    }

    PiezasMime todo;
    todo.agrega(r);
    // The body's own Content-Type then closes the message's headers. With attachments the body
    // becomes the first part of a "mixed" block instead.
    if (m.adjuntos.isEmpty()) {
        todo.agrega(cuerpo);
        return todo;
    }
    QList<PiezasMime> partes{deBytes(cuerpo)};
    for (const AdjuntoMime &a : m.adjuntos) partes << parteAdjunto(a);
    todo.agrega(multiparte("mixed", mixto, partes));
    return todo;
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
        // The word is closed before it would pass the limit: twenty "ñ" take 40 bytes, so 19 go in
        // the first word and one in the second. A character has at most 4 bytes, so a closed word
        // is never empty.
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
        // Readers drop the blank space between two neighbouring encoded words, so the fold adds
        // nothing to the value.
        if (!r.isEmpty()) r += kCrLfMensajeMime + ' ';
        r += "=?UTF-8?B?" + p.toBase64() + "?=";
    }
    return r;
}

QByteArray EncabezadoPlegado(const QByteArray &nombre, const QString &valor)
{
    constexpr qsizetype kLinea = 78;
    const QString v = enUnaLinea(valor);
    const QByteArray inicio = nombre + ": ";
    if (esAsciiImprimible(v)) {
        const QByteArray plano = v.toLatin1();
        if (inicio.size() + plano.size() <= kLinea) return inicio + plano;
        // Folded before a blank: each line, its leading blank included, fits.
        QByteArray r = inicio, linea = inicio;
        bool cabe = true;
        qsizetype i = 0;
        while (i < plano.size()) {
            // The next piece: the blanks before a word and the word.
            qsizetype j = i;
            while (j < plano.size() && plano.at(j) == ' ') ++j;
            while (j < plano.size() && plano.at(j) != ' ') ++j;
            const QByteArray pieza = plano.mid(i, j - i);
            // A fold needs something after the header's name on the line and a blank to open the
            // next one, so the first word stays beside the name unless blanks precede it.
            if (linea.size() + pieza.size() > kLinea && linea.size() > inicio.size() && pieza.startsWith(' ')) {
                r += kCrLfMensajeMime;
                linea.clear();
            }
            // Still too long after any fold: this word fits no line, so the plain form is given up
            // and the value is encoded.
            if (linea.size() + pieza.size() > kLinea) {
                cabe = false;
                break;
            }
            r += pieza;
            linea += pieza;
            i = j;
        }
        if (cabe) return r;
    }
    // Encoded words, one a line (at most 65 characters each).
    QByteArray palabras = ValorEncabezado(v);
    if (!palabras.startsWith("=?")) {
        // A plain word too long for a line: encoded all the same.
        QString forzado = v;
        palabras.clear();
        // The text is plain ASCII here, so 39 characters are 39 bytes: 52 of base64 and 12 of
        // frame make a word of 64.
        for (qsizetype k = 0; k < forzado.size(); k += 39) {
            if (!palabras.isEmpty()) palabras += kCrLfMensajeMime + ' ';
            palabras += "=?UTF-8?B?" + forzado.mid(k, 39).toUtf8().toBase64() + "?=";
        }
    }
    return inicio + palabras;
}

QByteArray Base64EnLineas(const QByteArray &datos)
{
    const QByteArray b = datos.toBase64();
    QByteArray r;
    r.reserve(b.size() + b.size() / 76 * 2 + 2);
    // The last line gets its CR LF as well, and empty data gives no line at all.
    // LargoBase64EnLineas and the block size in rellena depend on this layout.
    for (qsizetype i = 0; i < b.size(); i += 76) r += b.mid(i, 76) + kCrLfMensajeMime;
    return r;
}

QByteArray FechaCorreo(const QDateTime &fecha)
{
    // Fixed English names, as mail headers need them whatever the system's language.
    static const char *const dias[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char *const meses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = fecha.date();
    const QTime t = fecha.time();
    const int desvio = fecha.offsetFromUtc() / 60;
    // The sign is written apart from the digits: an offset of -180 minutes gives "-", then 03 and
    // 00.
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
    // Matched by the extension alone, so the file need not exist or be readable.
    static const QMimeDatabase base;
    const QMimeType t = base.mimeTypeForFile(nombre, QMimeDatabase::MatchExtension);
    return t.isValid() && !t.isDefault() ? t.name().toLatin1() : QByteArray("application/octet-stream");
}

qint64 LargoBase64EnLineas(qint64 n)
{
    // Has to equal what Base64EnLineas produces. For 100 bytes: 34 groups of 4 make 136
    // characters, on 2 lines with 4 bytes of line ends, 140 in all.
    const qint64 b = (n + 2) / 3 * 4;
    return b + (b + 75) / 76 * 2;
}

// The file of the attachment being read, and where its reading is.
struct LectorMime::Archivo {
    QFile archivo;
    // Counts the raw bytes read, before encoding.
    qint64 leidos = 0;
};

LectorMime::LectorMime(const MensajeMime &m)
{
    for (const PiezasMime::Pieza &p : piezasMime(m).piezas) {
        tramos_.push_back({p.bytes, p.ruta, p.tamano});
        // The total is known before any attachment is opened, from the sizes recorded in the
        // message.
        tamano_ += p.ruta.isEmpty() ? p.bytes.size() : LargoBase64EnLineas(p.tamano);
    }
}

LectorMime::~LectorMime() = default;

// Puts the next block in `pendiente_`. False means a failure with its text in `error_`; true with
// an empty block means the end of the message.
bool LectorMime::rellena()
{
    // A file's bytes are encoded in pieces of whole lines (57 bytes each).
    constexpr qint64 kPieza = 57 * 1024;
    pendiente_.clear();
    posicion_ = 0;
    while (actual_ < tramos_.size()) {
        Tramo &t = tramos_[actual_];
        if (t.ruta.isEmpty()) {
            // Moved out and not copied, so the reader lets go of each literal once it has been
            // handed over.
            pendiente_ = std::move(t.bytes);
            t.bytes = QByteArray();
            ++actual_;
            if (!pendiente_.isEmpty()) return true;
            continue;
        }
        if (!archivo_) {
            // Never opened when it is no longer a regular file (a pipe would block).
            if (!QFileInfo(t.ruta).isFile()) {
                error_ = QStringLiteral("El adjunto %1 ya no es un archivo").arg(t.ruta);
                return false;
            }
            archivo_ = std::make_unique<Archivo>();
            archivo_->archivo.setFileName(t.ruta);
            if (!archivo_->archivo.open(QIODevice::ReadOnly)) {
                error_ = QStringLiteral("No se pudo leer el adjunto %1: %2").arg(t.ruta, archivo_->archivo.errorString());
                return false;
            }
        }
        // Measured against the recorded size and not the file's present one: bytes added to the
        // file since then are not sent, and the total stays as announced.
        const qint64 quedan = t.tamano - archivo_->leidos;
        if (quedan <= 0) {
            archivo_.reset();
            ++actual_;
            continue;
        }
        // Blocks of whole 57-byte lines need no padding, so their encodings join as if the file
        // had been encoded in one go. A file of 100000 bytes goes as 58368 and 41632, and just the
        // last block may end in a short line.
        const qint64 pide = std::min(quedan, kPieza);
        QByteArray datos;
        // One read may return fewer bytes than asked for, so it is repeated until the block is
        // full or nothing more comes.
        while (datos.size() < pide) {
            const QByteArray mas = archivo_->archivo.read(pide - datos.size());
            if (mas.isEmpty()) break;
            datos += mas;
        }
        // A file that has shrunk stops the message, which would otherwise be shorter than its
        // announced size.
        if (datos.size() < pide) {
            error_ = QStringLiteral("El adjunto %1 cambio mientras se enviaba (tiene menos de %2 bytes)")
                         .arg(t.ruta)
                         .arg(t.tamano);
            return false;
        }
        archivo_->leidos += datos.size();
        pendiente_ = Base64EnLineas(datos);
        return true;
    }
    return true;
}

// Fills `destino` across as many blocks as needed and returns the count, 0 at the end. A failure
// returns -1, even when part of `destino` was already filled in that call.
qsizetype LectorMime::lee(char *destino, qsizetype maximo)
{
    // A failure is final: later calls do not go on with the next piece.
    if (!error_.isEmpty()) return -1;
    qsizetype dados = 0;
    while (dados < maximo) {
        if (posicion_ >= pendiente_.size()) {
            if (!rellena()) return -1;
            if (pendiente_.isEmpty()) break;   // the end
        }
        const qsizetype n = std::min<qsizetype>(maximo - dados, pendiente_.size() - posicion_);
        std::memcpy(destino + dados, pendiente_.constData() + posicion_, size_t(n));
        posicion_ += n;
        dados += n;
    }
    return dados;
}

QByteArray EscribeMime(const MensajeMime &m)
{
    LectorMime lector(m);
    QByteArray r;
    // The exact length is known beforehand, so the array does not grow while the pieces are
    // appended.
    r.reserve(qsizetype(lector.tamano()));
    char pieza[65536];
    for (;;) {
        const qsizetype n = lector.lee(pieza, sizeof pieza);
        if (n <= 0) break;
        r.append(pieza, n);
    }
    return r;
}
