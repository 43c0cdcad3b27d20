/*
 * Lays an HTML page file out on sheets of paper and draws any one sheet, reading the file in
 * pieces instead of building a tree of it. LectorBytes cuts the file into tags and texts,
 * LectorBloques makes paragraphs, table rows and rules of them, and Colocador puts these on pages.
 * A counting thread runs that chain without a painter and stores where each page begins and how
 * wide each table's columns are. Dibuja runs the same chain with a painter from a stored
 * beginning, so both must measure and break alike. The stored results are shared under one mutex,
 * and fonts are shared by number through RegistroFuentes.
 */
#include "ui/framework/maqueta_pagina.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QUrl>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Lengths are CSS pixels (1/96 inch) throughout, as the browser lays the
// pages out; the painter is scaled to them when a page is drawn.
namespace maqueta {

// Setting bit 0x20 turns an ASCII capital into its small letter, so one range test serves both
// cases. Bytes from 0x80 up are not counted as letters, whether char is signed or not.
bool EsAlfanumerico(char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); }
bool EsBlanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// ---- fonts --------------------------------------------------------------------

// A font as the pages name it: the family the browser would use (the one
// named when it is installed, else the default serif one, as Chromium
// does), its size in pixels, bold and italic.
struct ClaveFuente {
    QString familia;
    int px = 16;
    bool negrita = false, cursiva = false;
    bool operator==(const ClaveFuente &o) const
    {
        return px == o.px && negrita == o.negrita && cursiva == o.cursiva && familia == o.familia;
    }
};

// Matches the name without regard to letter case and gives back the spelling the font database
// uses. An empty name or one that is not installed ends in the serif family, so a caller gets a
// usable family for whatever the page says.
QString FamiliaInstalada(const QString &css)
{
    // The lower-case list is built once. The position found in it is used as an index into
    // families() below, so it has to keep the order of that list.
    static const QStringList instaladas = [] {
        QStringList l = QFontDatabase::families();
        for (QString &f : l) f = f.toLower();
        return l;
    }();
    static const QString serif = QFontInfo(QFont(QStringLiteral("serif"))).family();
    static const QString sans = QFontInfo(QFont(QStringLiteral("sans-serif"))).family();
    static const QString mono = QFontInfo(QFont(QStringLiteral("monospace"))).family();
    const QString f = css.trimmed().toLower();
    if (f == u"sans-serif") return sans;
    if (f == u"monospace") return mono;
    const qsizetype i = instaladas.indexOf(f);
    return i >= 0 && !f.isEmpty() ? QFontDatabase::families().at(i) : serif;
}

// The fonts of one layout, numbered as they are first met; shared by the
// threads that count and draw the pages.
class RegistroFuentes {
public:
    // The number of a font, adding it on first sight. The numbers are positions in a vector that
    // only grows, so a number once stored in a piece or a cell stays right for the life of the
    // layout.
    int indice(const QString &familiaCss, int px, bool negrita, bool cursiva)
    {
        std::lock_guard<std::mutex> cierre(m_);
        // The key holds the request as the page made it, for example "Arial|13b-" for bold 13
        // pixels. Two spellings of one family may therefore get two numbers, which costs a second
        // measure but changes nothing on the paper.
        const QString clave = familiaCss + u'|' + QString::number(px) + (negrita ? u'b' : u'-') + (cursiva ? u'i' : u'-');
        const auto it = indices_.constFind(clave);
        if (it != indices_.constEnd()) return *it;
        // The size is held to 1 to 400 pixels in what is stored, not in the key: a request for
        // 1000 keeps its own number and is measured at 400.
        claves_.push_back({FamiliaInstalada(familiaCss), qBound(1, px, 400), negrita, cursiva});
        const int n = int(claves_.size()) - 1;
        indices_.insert(clave, n);
        return n;
    }
    // Gives a copy, not a reference: another thread may add a font right after the lock is
    // released and make the vector move its elements.
    ClaveFuente clave(int i) const
    {
        std::lock_guard<std::mutex> cierre(m_);
        return claves_.at(size_t(i));
    }

private:
    mutable std::mutex m_;
    QHash<QString, int> indices_;
    std::vector<ClaveFuente> claves_;
};

// A font's measures, for one thread: the advance of each Latin-1 character
// (kerning off, so a word measures the sum of its characters, as it is
// drawn) and its line's ascent and descent, rounded as the browser does.
struct MedidaFuente {
    QFont fuente;
    float avance[256];
    // Advances of characters beyond Latin-1, filled in as they are met. Because ancho writes here,
    // a MedidaFuente must stay with one thread.
    QHash<char16_t, float> otros;
    float ascenso = 0, descenso = 0, alto = 0;
    // Kept after construction for the characters not in the table and for the underline's position
    // and thickness when a line is drawn.
    std::unique_ptr<QFontMetricsF> metricas;

    explicit MedidaFuente(const ClaveFuente &c)
    {
        fuente = QFont(c.familia);
        fuente.setPixelSize(c.px);
        fuente.setBold(c.negrita);
        fuente.setItalic(c.cursiva);
        fuente.setKerning(false);
        fuente.setStyleStrategy(QFont::PreferDefault);
        metricas = std::make_unique<QFontMetricsF>(fuente);
        for (int i = 0; i < 256; ++i) avance[i] = float(metricas->horizontalAdvance(QChar(char16_t(i))));
        // The line as the browser gives it: ascent and descent rounded, and
        // the font's line gap shared above and below.
        const float gap = float(qRound(metricas->leading()));
        ascenso = float(qRound(metricas->ascent())) + gap / 2;
        descenso = float(qRound(metricas->descent())) + gap - gap / 2;
        alto = ascenso + descenso;
    }
    // The width of n UTF-16 units, the same units in which Pieza counts its length. It is a plain
    // sum, so cutting a word into pieces of the same font does not change its total width.
    float ancho(const QChar *c, qsizetype n)
    {
        float r = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = c[i].unicode();
            if (u < 256) {
                r += avance[u];
                continue;
            }
            auto it = otros.constFind(u);
            if (it == otros.constEnd()) it = otros.insert(u, float(metricas->horizontalAdvance(c[i])));
            r += *it;
        }
        return r;
    }
};

// The measures of the registered fonts for one thread, made when first asked for. Each count or
// drawing builds its own, so the threads share the registry and nothing of the measures.
class Medidas {
public:
    explicit Medidas(const RegistroFuentes &r) : registro_(r) {}
    MedidaFuente &de(int i)
    {
        // The vector may move when it grows, but it holds pointers, so a reference given earlier
        // by this method stays good while other fonts are added.
        if (size_t(i) >= medidas_.size()) medidas_.resize(size_t(i) + 1);
        if (!medidas_[size_t(i)]) medidas_[size_t(i)] = std::make_unique<MedidaFuente>(registro_.clave(i));
        return *medidas_[size_t(i)];
    }

private:
    const RegistroFuentes &registro_;
    std::vector<std::unique_ptr<MedidaFuente>> medidas_;
};

// ---- the style sheet ----------------------------------------------------------

// What a rule of the page's style sheet says, of what the layout draws.
struct Regla {
    // An empty optional here, like an empty family, means that the rule does not say it and the
    // inherited value stays.
    std::optional<QRgb> fondo, color;
    std::optional<int> px;
    QString familia;
    int negrita = -1, cursiva = -1, subrayado = -1;   // -1: not said
};

// A colour as the pages write it: a name, "#" with digits, or six bare hex digits such as 003366,
// with or without quotes round it. Anything else gives nullopt, which callers treat as if the
// colour had not been given.
std::optional<QRgb> ColorCss(QByteArrayView v)
{
    QByteArray t = QByteArray(v.data(), v.size()).trimmed();
    if (t.isEmpty()) return std::nullopt;
    // Takes off the first and the last character together, so the value is taken to end with its
    // quote.
    if (t.startsWith('"') || t.startsWith('\'')) t = t.mid(1, t.size() - 2).trimmed();
    // A colour of six hex digits without "#", as the old pages write it.
    if (t.size() == 6 && std::all_of(t.begin(), t.end(), [](char c) { return std::isxdigit(uchar(c)); })) t.prepend('#');
    const QColor c = QColor::fromString(QLatin1StringView(t));
    if (!c.isValid()) return std::nullopt;
    return c.rgb();
}

// A length in pixels: px, pt, em (of 16 px) or a plain number (pixels, as
// the browser reads it in pages without a document type).
std::optional<int> PixelesCss(QByteArray t)
{
    t = t.trimmed().toLower();
    // The size words have fixed sizes here. "smaller" and "larger" too are 13 and 19 pixels
    // whatever the size of the text around them.
    static const std::pair<const char *, int> nombres[] = {{"xx-small", 9},  {"x-small", 10}, {"small", 13},
                                                           {"medium", 16},   {"large", 18},   {"x-large", 24},
                                                           {"xx-large", 32}, {"smaller", 13}, {"larger", 19}};
    for (const auto &[n, px] : nombres)
        if (t == n) return px;
    // Each unit becomes a factor to pixels: 10pt gives 13.33 and so 13, 1.5em gives 24, and 80%
    // gives 12.8 and so 13. Both em and % are taken of 16 pixels, not of the size inherited.
    double factor = 1;
    if (t.endsWith("px")) t.chop(2);
    else if (t.endsWith("pt")) t.chop(2), factor = 96.0 / 72.0;
    else if (t.endsWith("em")) t.chop(2), factor = 16;
    else if (t.endsWith('%')) t.chop(1), factor = 0.16;
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    // Zero, a negative size or a value that is no number counts as not said, so the inherited size
    // stays.
    if (!ok || v <= 0) return std::nullopt;
    return qMax(1, qRound(v * factor));
}

// A style sheet held flat: the text of each selector, in lower case, leads to one merged rule.
// Nothing interprets a selector. The reader asks for texts it builds itself, such as "td", ".x" or
// "td.x", and a selector of another form is stored but matches only its own exact text.
class HojaCss {
public:
    // Reads a sheet rule by rule and adds it to those already read, so it can be called for
    // several sheets. The order of the calls matters: what a later rule says replaces the same
    // property of an earlier one with the same selector.
    void Lee(const QByteArray &texto)
    {
        qsizetype i = 0;
        while (i < texto.size()) {
            // Comments go.
            const qsizetype llave = texto.indexOf('{', i);
            // An opening brace without its closing one ends the reading; the rules before it are
            // kept.
            if (llave < 0) break;
            const qsizetype cierre = texto.indexOf('}', llave);
            if (cierre < 0) break;
            QByteArray selectores = texto.mid(i, llave - i);
            selectores = QByteArray(selectores).replace('\r', ' ').replace('\n', ' ');
            while (true) {
                const qsizetype c = selectores.indexOf("/*");
                if (c < 0) break;
                const qsizetype f = selectores.indexOf("*/", c + 2);
                // A comment that is not closed takes the rest of the selector text with it.
                selectores.remove(c, f < 0 ? selectores.size() - c : f + 2 - c);
            }
            const Regla r = declaraciones(texto.mid(llave + 1, cierre - llave - 1));
            // A list such as "td, th" gives the same declarations to each of its selectors, each
            // merged on its own.
            for (const QByteArray &s : selectores.split(',')) {
                const QByteArray sel = s.trimmed().toLower();
                if (sel.isEmpty()) continue;
                Regla &destino = reglas_[sel];
                combina(destino, r);
            }
            i = cierre + 1;
        }
    }
    // The pointer leads into the table of rules and is good only until another sheet is read.
    // LectorBloques keeps such pointers, so all the sheets have to be in before a reader is made.
    const Regla *regla(QByteArrayView selector) const
    {
        const auto it = reglas_.constFind(QByteArray(selector.data(), selector.size()));
        return it == reglas_.constEnd() ? nullptr : &*it;
    }

private:
    // Puts rule b over rule a property by property; what b does not say keeps the value of a.
    static void combina(Regla &a, const Regla &b)
    {
        if (b.fondo) a.fondo = b.fondo;
        if (b.color) a.color = b.color;
        if (b.px) a.px = b.px;
        if (!b.familia.isEmpty()) a.familia = b.familia;
        if (b.negrita >= 0) a.negrita = b.negrita;
        if (b.cursiva >= 0) a.cursiva = b.cursiva;
        if (b.subrayado >= 0) a.subrayado = b.subrayado;
    }
    static Regla declaraciones(const QByteArray &cuerpo)
    {
        Regla r;
        for (const QByteArray &d : cuerpo.split(';')) {
            const qsizetype dos = d.indexOf(':');
            if (dos < 0) continue;
            const QByteArray nombre = d.left(dos).trimmed().toLower();
            const QByteArray valor = d.mid(dos + 1).trimmed();
            const QByteArray v = valor.toLower();
            if (nombre == "background" || nombre == "background-color") {
                // The first word that reads as a colour is taken, so "url(x.gif) #ffffff" gives
                // white and the picture is passed over.
                for (const QByteArray &parte : valor.split(' '))
                    if (const auto c = ColorCss(parte)) {
                        r.fondo = c;
                        break;
                    }
            } else if (nombre == "color") {
                r.color = ColorCss(valor);
            } else if (nombre == "font-size") {
                r.px = PixelesCss(valor);
            } else if (nombre == "font-family") {
                // Only the first family of the list is kept. When it is not installed the serif
                // family is used, not the next name of the list.
                QByteArray f = valor.split(',').value(0).trimmed();
                if (f.startsWith('"') || f.startsWith('\'')) f = f.mid(1, f.size() - 2);
                r.familia = QString::fromLatin1(f.trimmed());
            } else if (nombre == "font-weight") {
                bool ok = false;
                const int n = v.toInt(&ok);
                // 600 and above is bold, a smaller number is normal; a word not known here leaves
                // the inherited weight.
                if (v == "bold" || v == "bolder" || (ok && n >= 600)) r.negrita = 1;
                else if (v == "normal" || v == "lighter" || ok) r.negrita = 0;
            } else if (nombre == "font-style") {
                r.cursiva = v == "italic" || v == "oblique" ? 1 : v == "normal" ? 0 : -1;
            } else if (nombre == "text-decoration") {
                r.subrayado = v.contains("underline") ? 1 : v == "none" ? 0 : -1;
            }
        }
        return r;
    }
    QHash<QByteArray, Regla> reglas_;
};

// ---- reading the file -----------------------------------------------------------

// The page file read ahead in blocks, as tags and texts.
class LectorBytes {
public:
    enum class Tipo { Fin, Texto, Etiqueta, Cierre };
    // The three views point into the reader's buffer and its name string, not to copies. A token
    // is therefore good only until the next one is asked for, and what must last longer has to be
    // copied.
    struct Token {
        Tipo tipo = Tipo::Fin;
        QByteArrayView nombre;       // lower case (tags)
        QByteArrayView atributos;    // the tag's text after its name
        QByteArrayView texto;        // (texts)
        qint64 inicio = 0;           // where it begins in the file
    };

    // Opens the file and goes to the byte where the reading is to begin, which lets a page be
    // drawn without reading those before it.
    bool Abre(const QString &archivo, qint64 desde)
    {
        archivo_.setFileName(archivo);
        if (!archivo_.open(QIODevice::ReadOnly)) return false;
        tamano_ = archivo_.size();
        return Desde(desde);
    }
    // Starts afresh at a byte of the file: the buffer is emptied and the end mark cleared. The
    // position has to be the start of a token, since nothing looks at the bytes before it.
    bool Desde(qint64 desde)
    {
        if (!archivo_.seek(desde)) return false;
        base_ = desde;
        pos_ = 0;
        buf_.clear();
        fin_ = false;
        return true;
    }
    // The offset in the file of the next byte to read. base_ is the offset of the buffer's first
    // byte, so the sum stays the same when bytes are dropped from the front of the buffer.
    qint64 posicion() const { return base_ + pos_; }
    qint64 tamano() const { return tamano_; }
    // Back to a token just given.
    void Vuelve(qint64 inicio) { pos_ = qsizetype(inicio - base_); }

    // The next tag or text; a token of type Fin once the file is used up, and again on each later
    // call. The loop starts over whenever more of the file was read, because that moves the buffer
    // and makes the pointer and the counts taken from it stale.
    Token Siguiente()
    {
        Token t;
        for (;;) {
            if (pos_ >= buf_.size() && !llena()) return t;
            // Set on each pass, so that after a comment has been skipped the token's beginning is
            // that of the token itself.
            t.inicio = posicion();
            const char *p = buf_.constData() + pos_;
            const qsizetype resta = buf_.size() - pos_;
            if (*p != '<') return texto(t);
            if (resta < 2 && !fin_ && llena()) continue;   // the tag's next character
            const char c = resta >= 2 ? p[1] : '\0';
            if (c == '!' || c == '?') {
                // A comment, the document type or an instruction: passed over.
                const bool comentario = resta >= 4 && std::memcmp(p, "<!--", 4) == 0;
                // A comment ends at "-->", so a ">" within it does not end it; the document type
                // and instructions end at the first ">".
                const qsizetype fin = busca(comentario ? "-->" : ">", pos_ + 2);
                if (fin < 0) {
                    pos_ = buf_.size();
                    continue;
                }
                pos_ = fin + (comentario ? 3 : 1);
                continue;
            }
            const bool cierre = c == '/';
            const qsizetype n0 = pos_ + (cierre ? 2 : 1);
            if (n0 >= buf_.size() && !fin_ && llena()) continue;
            // A "<" is a tag only when a letter follows it or its slash. In "a < b" or "<3" it is
            // text, and the 1 makes the search for the next "<" start after this one; otherwise
            // the text would be empty and the reading would not move on.
            if (n0 >= buf_.size() || !EsAlfanumerico(buf_.at(n0)) || std::isdigit(uchar(buf_.at(n0)))) return texto(t, 1);   // a "<" of the text
            const qsizetype fin = finEtiqueta(n0);
            if (fin == -2) continue;   // the buffer grew: the tag again
            if (fin < 0) {             // a tag that never ends: the rest goes
                pos_ = buf_.size();
                fin_ = true;
                return Token{};
            }
            qsizetype n1 = n0;
            while (n1 < fin && EsAlfanumerico(buf_.at(n1))) ++n1;
            // The name is copied in order to lower its letters; the buffer keeps the page's bytes
            // as they are. It stops at the first character that is no letter or digit: "<BR/>"
            // gives the name "br" and the attributes "/".
            nombre_.resize(n1 - n0);
            for (qsizetype i = n0; i < n1; ++i) {
                const char c = buf_.at(i);
                nombre_[i - n0] = c >= 'A' && c <= 'Z' ? char(c | 0x20) : c;
            }
            t.tipo = cierre ? Tipo::Cierre : Tipo::Etiqueta;
            t.nombre = nombre_;
            t.atributos = QByteArrayView(buf_.constData() + n1, fin - n1);
            pos_ = fin + 1;
            return t;
        }
    }
    // The text of the element just opened up to its closing tag (a style sheet, a script).
    QByteArray HastaCierre(QByteArrayView etiqueta)
    {
        QByteArray r;
        // Searched without the ">", in lower case against a lowered copy of the buffer, so
        // "</STYLE >" is found as well.
        const QByteArray buscado = "</" + QByteArray(etiqueta.data(), etiqueta.size());
        for (;;) {
            const qsizetype i = buf_.toLower().indexOf(buscado, pos_);
            if (i >= 0) {
                r += buf_.mid(pos_, i - pos_);
                // Left at the closing tag, which the caller then receives as the next token.
                pos_ = i;
                return r;
            }
            if (fin_) {
                r += buf_.mid(pos_);
                pos_ = buf_.size();
                return r;
            }
            // Keep what could be the start of the closing tag.
            const qsizetype guarda = qMax(pos_, buf_.size() - buscado.size());
            r += buf_.mid(pos_, guarda - pos_);
            pos_ = guarda;
            // Drops what was already taken and adds a new block after the few bytes kept, so a
            // closing tag cut in two by the end of a block is found whole on the next pass.
            llena();
        }
    }

private:
    static constexpr qsizetype kBloque = 256 * 1024;
    // More of the file after what is left of the buffer; false at its end.
    bool llena()
    {
        if (fin_) return false;
        // Only bytes before pos_ are dropped. The token being read starts at pos_, so it stays
        // complete, and Vuelve can go back to a token as long as nothing more has been asked of
        // the reader since.
        if (pos_ > 0) {
            buf_.remove(0, pos_);
            base_ += pos_;
            pos_ = 0;
        }
        const qsizetype antes = buf_.size();
        buf_.resize(antes + kBloque);
        const qint64 leidos = archivo_.read(buf_.data() + antes, kBloque);
        // The buffer is cut back to what really arrived. A short read is not yet the end; a read
        // of nothing, or a failed one, is, and from then on this method does not touch the file.
        buf_.resize(antes + qMax<qint64>(0, leidos));
        if (leidos <= 0) fin_ = true;
        return leidos > 0;
    }
    // The position of a text in the buffer, reading on until it is found or the file ends. While
    // it searches, pos_ is not moved past the start, so a long comment is held whole in the
    // buffer.
    qsizetype busca(const char *que, qsizetype desde)
    {
        for (;;) {
            const qsizetype i = buf_.indexOf(que, desde);
            if (i >= 0 || fin_) return i;
            const qsizetype antes = pos_;
            if (!llena()) return buf_.indexOf(que, desde - antes);
            // Reading more removed the bytes before pos_, so the place to search from moves back
            // by as many: with pos_ at 1000 and desde at 1002, the search goes on from 2. On later
            // rounds pos_ is already 0 and nothing shifts.
            desde = qMax<qsizetype>(0, desde - antes);
        }
    }
    // The ">" that ends the tag whose name begins at n0: quotes open a value
    // only right after "=" (blanks between). -2 when the buffer had to grow
    // (its contents moved), -1 when the file ends first.
    qsizetype finEtiqueta(qsizetype n0)
    {
        // Most tags hold no quotes before their ">".
        const char *p = buf_.constData();
        // The quick way: the first ">" is the end when no quote stands before it, as in <td
        // width=10>. With <a title="x > y"> there is a quote, and the slow scan below follows the
        // values.
        const void *gt = std::memchr(p + n0, '>', size_t(buf_.size() - n0));
        if (gt) {
            const qsizetype fin = static_cast<const char *>(gt) - p;
            if (!std::memchr(p + n0, '"', size_t(fin - n0)) && !std::memchr(p + n0, '\'', size_t(fin - n0))) return fin;
        }
        qsizetype i = n0;
        char comilla = 0;
        // True from an "=" until something other than a blank follows it. A stray apostrophe
        // elsewhere in the tag thus opens no value and cannot swallow the rest of the page.
        bool trasIgual = false;
        for (;;) {
            if (i >= buf_.size()) {
                if (fin_) return -1;
                // The limit on how much is gathered for one tag, one mebibyte; past it Siguiente
                // gives up on the rest of the file.
                if (buf_.size() - pos_ > 1024 * 1024) return -1;   // no tag is that long
                llena();
                // Given even when nothing more came: the caller comes back with the same tag, and
                // by then the end mark turns the answer into -1.
                return -2;
            }
            const char c = buf_.at(i);
            if (comilla) {
                if (c == comilla) comilla = 0;
            } else if (c == '>') {
                return i;
            } else if (c == '=') {
                trasIgual = true;
            } else if (trasIgual && (c == '"' || c == '\'')) {
                comilla = c;
                trasIgual = false;
            } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
                trasIgual = false;
            }
            ++i;
        }
    }
    // Gives the text from pos_ up to the next "<". One text of the page may come as several tokens
    // when it runs past the buffer, so whoever takes them must carry pending blanks from one to
    // the next, as agregaTexto does.
    Token texto(Token t, qsizetype salto = 0)
    {
        qsizetype fin = buf_.indexOf('<', pos_ + salto);
        if (fin < 0) {
            // The text goes on past the buffer: it is given in parts, but a
            // character reference is never cut.
            fin = buf_.size();
            const qsizetype amp = buf_.lastIndexOf('&');
            // An "&" among the last bytes of the buffer may belong to a reference whose end is not
            // read yet. For a buffer ending in "ma&ntil" the token is "ma", and the next one
            // starts at the "&" once more has been read.
            if (!fin_ && amp >= pos_ + salto && fin - amp < 12) fin = amp;
            // Nothing would be left to give, which happens when the held back "&" is the first
            // byte. More is read, and then the text goes up to the next "<" or to the end of the
            // buffer.
            if (fin <= pos_ + salto) {
                llena();
                fin = buf_.indexOf('<', pos_ + salto);
                if (fin < 0) fin = buf_.size();
            }
        }
        t.tipo = Tipo::Texto;
        t.texto = QByteArrayView(buf_.constData() + pos_, fin - pos_);
        pos_ = fin;
        return t;
    }

    QFile archivo_;
    QByteArray buf_;
    QByteArray nombre_;
    qsizetype pos_ = 0;
    qint64 base_ = 0, tamano_ = 0;
    bool fin_ = false;
};

// The attributes the layout reads, each a slot of its own.
constexpr const char *kNombresAtributo[] = {"align", "bgcolor", "border", "cellpadding", "cellspacing", "class",
                                            "color", "colspan", "face", "height", "href", "noshade", "nowrap",
                                            "rel", "rowspan", "size", "src", "valign", "width"};
constexpr int kAtributos = int(sizeof kNombresAtributo / sizeof *kNombresAtributo);

// The slots, by name.
namespace At {
// Each value is the position of its name in kNombresAtributo, and RanuraAtributo writes the same
// numbers out. A new attribute has to be placed alike in all three.
enum : int { Align = 0, Bgcolor = 1, Border = 2, Cellpadding = 3, Cellspacing = 4, Class = 5, Color = 6, Colspan = 7, Face = 8, Height = 9, Href = 10, Noshade = 11, Nowrap = 12, Rel = 13, Rowspan = 14, Size = 15, Src = 16, Valign = 17, Width = 18 };
}

// The slot of an attribute's name in lower case; -1 for one the layout does not read.
int RanuraAtributo(QByteArrayView n)
{
    // Confirms the one candidate that the length and a letter or two have picked, so each name
    // costs a single comparison. "color" has five letters, a "c" first and no "l" second, and is
    // compared with slot 6 alone.
    const auto es = [&](int i) { return std::memcmp(kNombresAtributo[i], n.data(), size_t(n.size())) == 0 ? i : -1; };
    switch (n.size()) {
    case 3: return n[0] == 'r' ? es(13) : n[0] == 's' ? es(16) : -1;                           // rel, src
    case 4: return n[0] == 'f' ? es(8) : n[0] == 'h' ? es(10) : n[0] == 's' ? es(15) : -1;     // face, href, size
    case 5:                                                                                    // align, class, color, width
        if (n[0] == 'a') return es(0);
        if (n[0] == 'w') return es(18);
        if (n[0] == 'c') return n[1] == 'l' ? es(5) : es(6);
        return -1;
    case 6:                                                                                    // border, height, nowrap, valign
        switch (n[0]) {
        case 'b': return es(2);
        case 'h': return es(9);
        case 'n': return es(12);
        case 'v': return es(17);
        default: return -1;
        }
    case 7:                                                                                    // bgcolor, colspan, noshade, rowspan
        switch (n[0]) {
        case 'b': return es(1);
        case 'c': return es(7);
        case 'n': return es(11);
        case 'r': return es(14);
        default: return -1;
        }
    // The fifth letter tells the two apart: "p" in cellpadding, "s" in cellspacing. The comparison
    // still turns away other names of eleven letters.
    case 11: return n[4] == 'p' ? es(3) : es(4);                                               // cellpadding, cellspacing
    default: return -1;
    }
}

// A tag's attributes, read once.
class Atributos {
public:
    Atributos() = default;
    // Goes through the text once and files the values of the names the layout knows. The values
    // are views into that text, so the object must not outlive the token it was made from.
    Atributos(QByteArrayView texto)   // NOLINT: a tag's text reads as its attributes
    {
        qsizetype i = 0;
        const qsizetype n = texto.size();
        const auto blanco = [](char c) { return EsBlanco(c) || c == '/'; };
        // Long enough for the longest name known, eleven letters; the length test further down
        // keeps longer names out of it.
        char nombre[12];
        while (i < n) {
            while (i < n && blanco(texto[i])) ++i;
            const qsizetype a = i;
            while (i < n && !blanco(texto[i]) && texto[i] != '=') ++i;
            const QByteArrayView clave = texto.sliced(a, i - a);
            while (i < n && EsBlanco(texto[i])) ++i;
            // An attribute without "=" is present with an empty value, which is how a bare nowrap
            // or border is told from a missing one.
            QByteArrayView valor("");
            if (i < n && texto[i] == '=') {
                ++i;
                while (i < n && EsBlanco(texto[i])) ++i;
                if (i < n && (texto[i] == '"' || texto[i] == '\'')) {
                    const char q = texto[i++];
                    const qsizetype v = i;
                    while (i < n && texto[i] != q) ++i;
                    valor = texto.sliced(v, i - v);
                    if (i < n) ++i;
                } else {
                    // Without quotes the value runs to the next blank. A slash does not end it, so
                    // href=a/b.htm comes out whole.
                    const qsizetype v = i;
                    while (i < n && !EsBlanco(texto[i])) ++i;
                    valor = texto.sliced(v, i - v);
                }
            } else if (clave.isEmpty()) {
                ++i;
                continue;
            }
            // These cannot be any of the names known, and the copy below would not hold the longer
            // ones. Their value has been passed over already.
            if (clave.size() < 3 || clave.size() > 11) continue;
            for (qsizetype k = 0; k < clave.size(); ++k) nombre[k] = char(clave[k] | 0x20);
            const int r = RanuraAtributo(QByteArrayView(nombre, clave.size()));
            if (r >= 0 && !tiene_[r]) {   // the first of a name counts, as the browser reads it
                tiene_[r] = true;
                valores_[r] = valor;
            }
        }
    }
    // The value of the attribute of slot `r` (At::...); nullopt when absent.
    std::optional<QByteArrayView> valor(int r) const
    {
        if (!tiene_[r]) return std::nullopt;
        return valores_[r];
    }

private:
    bool tiene_[kAtributos] = {};
    QByteArrayView valores_[kAtributos];
};

std::optional<QByteArrayView> Atributo(const Atributos &atributos, int ranura) { return atributos.valor(ranura); }

// A value without the blanks around it.
QByteArrayView SinBlancos(QByteArrayView v)
{
    while (!v.isEmpty() && EsBlanco(v.front())) v = v.sliced(1);
    while (!v.isEmpty() && EsBlanco(v.back())) v.chop(1);
    return v;
}

// Whether a value is `palabra` (in lower case), letter case ignored.
bool EsPalabra(QByteArrayView v, const char *palabra)
{
    qsizetype i = 0;
    for (; i < v.size(); ++i)
        if (!palabra[i] || char(v[i] | 0x20) != palabra[i]) return false;
    // Both have to end together: "lef" and "lefty" are not "left".
    return !palabra[i];
}

// The whole value has to be a number with an optional sign; "10px" gives the default, not 10. An
// absent or empty value gives the default too.
int EnteroAtributo(const Atributos &atributos, int nombre, int porDefecto)
{
    const auto v = Atributo(atributos, nombre);
    if (!v) return porDefecto;
    QByteArrayView t = SinBlancos(*v);
    bool negativo = false;
    if (!t.isEmpty() && (t.front() == '-' || t.front() == '+')) negativo = t.front() == '-', t = t.sliced(1);
    // Nine digits at most, 999999999, so the sum below cannot overflow an int.
    if (t.isEmpty() || t.size() > 9) return porDefecto;
    int n = 0;
    for (const char c : t) {
        if (c < '0' || c > '9') return porDefecto;
        n = n * 10 + (c - '0');
    }
    return negativo ? -n : n;
}

// A width: pixels (> 0), a percentage (< 0), or none (0).
float AnchoAtributo(const Atributos &atributos)
{
    const auto v = Atributo(atributos, At::Width);
    if (!v) return 0;
    QByteArrayView t = SinBlancos(*v);
    const bool porcentaje = t.endsWith('%');
    if (porcentaje) t.chop(1);
    bool ok = false;
    const double n = QByteArray(t.data(), t.size()).toDouble(&ok);
    if (!ok || n <= 0) return 0;
    // The sign carries the unit: "120" gives 120 pixels and "50%" gives -50. Zero, a negative
    // number or a text gives 0, as if no width were asked.
    return porcentaje ? -float(n) : float(n);
}

enum Alinea { Izquierda = 0, Centro = 1, Derecha = 2, SinAlinear = -1 };
// One scale serves both directions: top, middle and bottom come out as Izquierda, Centro and
// Derecha, and a cell's valinea is read that way. An unknown word is the same as no attribute, so
// the caller's next choice applies.
int AlineaAtributo(const Atributos &atributos, int nombre = At::Align)
{
    const auto v = Atributo(atributos, nombre);
    if (!v) return SinAlinear;
    const QByteArrayView t = SinBlancos(*v);
    if (EsPalabra(t, "left") || EsPalabra(t, "top")) return Izquierda;
    if (EsPalabra(t, "right") || EsPalabra(t, "bottom")) return Derecha;
    if (EsPalabra(t, "center") || EsPalabra(t, "middle")) return Centro;
    return SinAlinear;
}

// The tags the layout knows.
enum class Et { Otra, Head, Title, Script, Style, Noscript, Select, Option, Body, Table, Tr, Td, Th, Tbody, Thead, Tfoot, Caption, Br, Img, B, Strong, I, Em, U, Font, A, Span, Small, Big, Nobr, Label, Sup, Sub, P, Div, Center, Hr, H1, H2, H3, H4, H5, H6, Ul, Ol, Li, Form, Pre, Blockquote };
// Expects the name in lower case, as the token gives it. Names that the quick tests do not settle,
// "br" and "h1" among them, go on to the table.
Et TipoEtiqueta(QByteArrayView n)
{
    // The commonest first: the rows, cells and styles of every page.
    if (n.size() == 2) {
        if (n[0] == 't') {
            if (n[1] == 'd') return Et::Td;
            if (n[1] == 'r') return Et::Tr;
            if (n[1] == 'h') return Et::Th;
        }
    } else if (n.size() == 1) {
        switch (n[0]) {
        case 'a': return Et::A;
        case 'b': return Et::B;
        case 'i': return Et::I;
        case 'u': return Et::U;
        case 'p': return Et::P;
        default: return Et::Otra;
        }
    }
    // The keys are views of string literals, which last as long as the program, so the table needs
    // no copies of them.
    static const QHash<QByteArrayView, Et> tipos = {
        {"head", Et::Head},
        {"title", Et::Title},
        {"script", Et::Script},
        {"style", Et::Style},
        {"noscript", Et::Noscript},
        {"select", Et::Select},
        {"option", Et::Option},
        {"body", Et::Body},
        {"table", Et::Table},
        {"tr", Et::Tr},
        {"td", Et::Td},
        {"th", Et::Th},
        {"tbody", Et::Tbody},
        {"thead", Et::Thead},
        {"tfoot", Et::Tfoot},
        {"caption", Et::Caption},
        {"br", Et::Br},
        {"img", Et::Img},
        {"b", Et::B},
        {"strong", Et::Strong},
        {"i", Et::I},
        {"em", Et::Em},
        {"u", Et::U},
        {"font", Et::Font},
        {"a", Et::A},
        {"span", Et::Span},
        {"small", Et::Small},
        {"big", Et::Big},
        {"nobr", Et::Nobr},
        {"label", Et::Label},
        {"sup", Et::Sup},
        {"sub", Et::Sub},
        {"p", Et::P},
        {"div", Et::Div},
        {"center", Et::Center},
        {"hr", Et::Hr},
        {"h1", Et::H1},
        {"h2", Et::H2},
        {"h3", Et::H3},
        {"h4", Et::H4},
        {"h5", Et::H5},
        {"h6", Et::H6},
        {"ul", Et::Ul},
        {"ol", Et::Ol},
        {"li", Et::Li},
        {"form", Et::Form},
        {"pre", Et::Pre},
        {"blockquote", Et::Blockquote}};
    return tipos.value(n, Et::Otra);
}

// ---- blocks -----------------------------------------------------------------------

// The style of text as it inherits: font, colour, underline.
struct EstiloTexto {
    QString familia;
    int px = 16;
    bool negrita = false, cursiva = false, subrayado = false;
    QRgb color = qRgb(0, 0, 0);
    QByteArray etiqueta;   // in a stack of open styles: the tag that opened it
};

// A table as its tag describes it, carried along in Estado and copied into each of its rows, so
// that a row can be laid out without the block that began its table.
struct Tabla {
    // Its number in the page, counted from 0, and its index in the list of measured columns.
    int id = -1;
    float ancho = 0;          // px, -percent, 0 auto
    int borde = 0;
    float relleno = 1, espacio = 2;
    std::optional<QRgb> fondo;
    int alinea = SinAlinear;  // of the table on the page
    EstiloTexto estilo;       // what its cells inherit
};

// Where the reading of the page stands between two blocks: enough to read
// on from there.
struct Estado {
    // The offset in the file of the next token to read. The reader does not keep it up to date in
    // its own state; it is filled in when a block stores the state it began with.
    qint64 posicion = 0;
    bool enTabla = false;
    Tabla tabla;
    QVarLengthArray<EstiloTexto, 4> pila;   // the inline styles open outside tables
    int alineaFlujo = Izquierda;
    QVarLengthArray<int, 4> alineaciones;    // of the blocks (CENTER, DIV...) open around
    float margen = 0;                        // above and below the paragraph of a P open
    int enParrafo = 0;                       // a P (1) or a heading (2) is open
    int tablas = 0;                          // tables begun before
};

// A word, or part of one in a style of its own.
struct Pieza {
    int inicio = 0, largo = 0;   // in the block's text
    float ancho = 0;
    // Before measuring, -1 says that a blank follows; MidePiezas puts the blank's real width in
    // its place.
    float espacio = 0;           // the blank after it (0: none, it joins the next)
    bool corte = false;          // a line may break after it without a blank (after a hyphen)
    int fuente = 0;
    QRgb color = 0;
    bool subrayado = false;
    bool salto = false;          // a line break before it
    int imagen = -1;             // a picture (in the block's pictures) instead of text
    float alto = 0;              // the picture's height
};

// A cell holds no text of its own, only a run of consecutive pieces in its row's list. The count
// stays 0 until cierraCelda fills it in.
struct Celda {
    int primera = 0, cuantas = 0;   // its pieces
    int columnas = 1;
    int alinea = Izquierda, valinea = Centro;
    bool sinCorte = false;
    float ancho = 0;                // asked: px, -percent, 0
    std::optional<QRgb> fondo;
    int fuenteBase = 0;
};

// One struct serves all the kinds, and tipo says which of the fields mean something. The same
// object is meant to be filled again and again, which spares new memory for each row of a long
// table.
struct Bloque {
    enum Tipo { Fin, Parrafo, InicioTabla, Fila, FinTabla, Regla } tipo = Fin;
    Estado inicio;                  // the reading just before it
    QString texto;
    std::vector<Pieza> piezas;
    QStringList imagenes;
    // Paragraph
    int alinea = Izquierda;
    float margen = 0;               // above and below
    int fuenteBase = 0;
    // Row (and table begun / ended)
    Tabla tabla;
    std::vector<Celda> celdas;
    std::optional<QRgb> fondoFila;
    // Rule
    float altoRegla = 2;
    bool sombra = true;
};

// The blocks of a page file, one at a time: paragraphs, rows of tables and
// rules, each with where its reading began.
class LectorBloques {
public:
    // The sheet and the font registry are held by reference, so both have to outlive the reader,
    // and the sheet must get no more rules while it is in use.
    LectorBloques(const QString &archivo, const HojaCss &css, RegistroFuentes &fuentes)
        : archivo_(archivo), carpeta_(QFileInfo(archivo).absolutePath()), css_(css), fuentes_(fuentes)
    {
    }
    // Begins or resumes the reading from a state. States are taken between blocks, so the reading
    // is either inside a table or outside of one, never in the middle of a row or cell.
    bool Abre(const Estado &desde)
    {
        if (!lector_.Abre(archivo_, desde.posicion)) return false;
        e_ = desde;
        modo_ = e_.enTabla ? Modo::Tabla : Modo::Cuerpo;
        cuerpo_ = estiloCuerpo();
        return true;
    }
    qint64 posicion() const { return lector_.posicion(); }
    qint64 tamano() const { return lector_.tamano(); }
    bool aproximada() const { return aproximada_; }
    const Estado &estado() const { return e_; }

    // The next block in `b`; false at the end of the page.
    bool Siguiente(Bloque &b)
    {
        // The helpers write into the caller's block through this pointer until the call returns.
        b_ = &b;
        limpia(b);
        for (;;) {
            const LectorBytes::Token t = lector_.Siguiente();
            if (t.tipo == LectorBytes::Tipo::Fin) {
                // At the end of the file the open block is given first. The reader goes on
                // answering Fin, so the next call ends an open table and the one after returns
                // false.
                if (abierto_) return cierraPendiente(t.inicio);
                if (e_.enTabla) {   // a table left open ends with the page
                    cierraTabla(b);
                    return true;
                }
                return false;
            }
            if (procesa(t, b)) return true;
        }
    }

private:
    // Where the reading stands: outside tables, in a table between rows, in a row between cells,
    // or in a cell. It decides which stack of styles is used and whether text opens a paragraph,
    // joins the cell or is passed over.
    enum class Modo { Cuerpo, Tabla, Fila, Celda };

    EstiloTexto estiloCuerpo() const
    {
        EstiloTexto e;
        std::optional<QRgb> nada;
        aplica(e, nada, "body", {});
        return e;
    }
    // The rules of the tag and of its class, on a style it inherits.
    void aplica(EstiloTexto &e, std::optional<QRgb> &fondo, const char *etiqueta, const Atributos &atributos) const
    {
        // Only what the rule says is written, so the rules can be put on one after another over an
        // inherited style.
        const auto una = [&](const Regla *r) {
            if (!r) return;
            if (r->fondo) fondo = r->fondo;
            if (r->color) e.color = *r->color;
            if (r->px) e.px = *r->px;
            if (!r->familia.isEmpty()) e.familia = r->familia;
            if (r->negrita >= 0) e.negrita = r->negrita;
            if (r->cursiva >= 0) e.cursiva = r->cursiva;
            if (r->subrayado >= 0) e.subrayado = r->subrayado;
        };
        const auto clase = Atributo(atributos, At::Class);
        const ReglasDe &r = reglasDe(etiqueta, clase ? *clase : QByteArrayView());
        // From the general to the particular: with rules for td, .x and td.x the last one has the
        // last word. The bgcolor attribute comes after them and wins over the sheet's background.
        una(r.etiqueta);
        una(r.clase);
        una(r.etiquetaClase);
        if (const auto color = Atributo(atributos, At::Bgcolor))
            if (const auto c = ColorCss(*color)) fondo = c;
    }
    // The rules of a tag and class, kept for the next rows that name them.
    struct ReglasDe {
        const char *etiqueta_ = nullptr;
        QByteArray clase_;
        const Regla *etiqueta = nullptr, *clase = nullptr, *etiquetaClase = nullptr;
    };
    // Looks a tag and class up in the sheet once and keeps the answer, including that there is no
    // rule. The reference is good only until the next call, which may drop or move the entries.
    const ReglasDe &reglasDe(const char *etiqueta, QByteArrayView clase) const
    {
        for (const ReglasDe &r : reglas_)
            if (r.clase_ == clase && (r.etiqueta_ == etiqueta || (r.etiqueta_ && etiqueta && std::strcmp(r.etiqueta_, etiqueta) == 0)))
                return r;
        ReglasDe r;
        r.etiqueta_ = etiqueta;
        r.clase_ = QByteArray(clase.data(), clase.size());
        r.etiqueta = etiqueta ? css_.regla(etiqueta) : nullptr;
        const QByteArray c = QByteArray(clase.data(), clase.size()).trimmed().toLower();
        if (!c.isEmpty()) {
            // The class attribute is taken as one name, blanks inside it included.
            r.clase = css_.regla("." + c);
            if (etiqueta) r.etiquetaClase = css_.regla(QByteArray(etiqueta) + "." + c);
        }
        // The oldest of 32 goes, so a page with ever new classes does not make the list grow
        // without end.
        if (reglas_.size() >= 32) reglas_.removeFirst();
        reglas_.push_back(r);
        return reglas_.back();
    }
    // The registry's number for a style. A few recent answers are compared first, which spares
    // building the text key and taking the lock that the threads share for each run of text.
    int fuente(const EstiloTexto &e)
    {
        // The fonts met last, kept: a row's cells go between a few.
        for (const auto &[clave, indice] : fuentesVistas_)
            if (e.px == clave.px && e.negrita == clave.negrita && e.cursiva == clave.cursiva && e.familia == clave.familia)
                return indice;
        const int i = fuentes_.indice(e.familia, e.px, e.negrita, e.cursiva);
        // Dropping the oldest is harmless, because the registry gives the same number when asked
        // again.
        if (fuentesVistas_.size() >= 8) fuentesVistas_.remove(0);
        ClaveFuente c;
        c.familia = e.familia;
        c.px = e.px;
        c.negrita = e.negrita;
        c.cursiva = e.cursiva;
        fuentesVistas_.push_back({c, i});
        return i;
    }
    // In a cell its own stack counts, and that one is not empty there: abreCelda puts the cell's
    // style at the bottom and cierraEstilo leaves it. The reference is lost as soon as a style is
    // opened or closed.
    EstiloTexto &estiloActual() { return modo_ == Modo::Celda ? pilaCelda_.back() : (e_.pila.isEmpty() ? cuerpo_ : e_.pila.back()); }

    // Empties the block for its next use. The table, the base font and the rule's fields keep
    // their old values, since each kind of block that uses them sets them itself.
    static void limpia(Bloque &b)
    {
        b.tipo = Bloque::Fin;
        b.texto.resize(0);   // its room stays for the next block
        b.piezas.clear();
        b.imagenes.clear();
        b.celdas.clear();
        b.fondoFila.reset();
        b.alinea = Izquierda;
        b.margen = 0;
    }
    // The block being put together begins here.
    void empieza(Bloque &b, Bloque::Tipo tipo, qint64 inicio)
    {
        b.tipo = tipo;
        // The whole reading state is copied before the block changes any of it, so reading again
        // from there gives the same block. This is what lets a printed page begin at any block.
        b.inicio = e_;
        b.inicio.posicion = inicio;
        abierto_ = true;
        espacio_ = false;
        nuevaLinea_ = false;
        primeraPieza_ = int(b.piezas.size());
    }
    // Ends the block being put together (at the token beginning at `inicio`, read again next time).
    bool cierraPendiente(qint64 inicio, bool releer = false)
    {
        Bloque &b = *b_;
        if (b.tipo == Bloque::Fila) {
            if (modo_ == Modo::Celda) cierraCelda(b);
            // Also for a row that was never closed: the row is over, the table goes on.
            modo_ = Modo::Tabla;
            pilaCelda_.clear();
        } else if (b.tipo == Bloque::Parrafo) {
            // The style in force at the end of the paragraph; its font gives the height when no
            // piece does.
            b.fuenteBase = fuente(estiloActual());
        }
        abierto_ = false;
        // The token that ended this block belongs to the next one. Going back to its start lets it
        // be handled there as if it were read for the first time.
        if (releer) lector_.Vuelve(inicio);
        return true;
    }

    // Text of the block being written: blanks run together, words become pieces.
    void agregaTexto(QByteArrayView bytes)
    {
        Bloque &b = *b_;
        const EstiloTexto &e = estiloActual();
        const int f = fuente(e);
        const qsizetype n = bytes.size();
        for (qsizetype i = 0; i < n; ++i) {
            const uchar c = uchar(bytes[i]);
            char32_t u = c;
            // A blank only leaves a note. It becomes a space when a further character comes, so
            // blanks at the end of a cell leave nothing. A no-break space is not in this list and
            // stays part of its word.
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') {
                espacio_ = true;
                previo_ = u' ';
                previoAlfa_ = false;
                continue;
            }
            if (c == '&') {
                // At most eleven characters after the "&" are looked at, enough for the names
                // known and for numbers.
                qsizetype fin = i + 1;
                while (fin < n && fin - i < 12 && (EsAlfanumerico(bytes[fin]) || bytes[fin] == '#')) ++fin;
                const QByteArrayView nombre = bytes.sliced(i + 1, fin - i - 1);
                // An unknown name leaves the "&" as ordinary text. A known one is accepted without
                // its ";" too, and i is set to the last byte used, since the loop adds one.
                if (const char32_t v = entidad(nombre)) {
                    u = v;
                    i = (fin < n && bytes[fin] == ';') ? fin : fin - 1;
                }
            }
            if (espacio_) {
                espacio_ = false;
                // The blank is noted on the piece before it. Blanks at the beginning of a cell or
                // paragraph, or after a line break, have no such piece and vanish, and several
                // blanks count as one.
                if (int(b.piezas.size()) > primeraPieza_ && b.piezas.back().espacio == 0 && !nuevaLinea_) {
                    Pieza &p = b.piezas.back();
                    if (p.imagen >= 0 || p.largo > 0) p.espacio = -1;   // its width comes with the measure
                }
            }
            // A line may break after a hyphen between letters or digits, as the browser's does.
            const bool alfa = u < 0x80 ? EsAlfanumerico(char(u)) : QChar::isLetterOrNumber(u);
            // In "2020-21" the piece "2020-" is marked when the next "2" arrives, and that
            // character starts a piece of its own. In "-5" no letter or digit stands before the
            // hyphen, so it stays whole.
            if (alfa && previo_ == u'-' && antePrevioAlfa_ && int(b.piezas.size()) > primeraPieza_ &&
                !b.piezas.back().espacio && !nuevaLinea_)
                b.piezas.back().corte = true;
            antePrevioAlfa_ = previoAlfa_;
            previoAlfa_ = alfa;
            previo_ = u;
            if (nuevaPieza(b, f, e)) {
                Pieza p;
                p.inicio = int(b.texto.size());
                p.fuente = f;
                p.color = e.color;
                p.subrayado = e.subrayado;
                // The pending line break passes to the first piece written after it and is then
                // used up.
                p.salto = nuevaLinea_;
                nuevaLinea_ = false;
                b.piezas.push_back(p);
            }
            // Such a character takes two UTF-16 units in a QString, and the length of a piece
            // counts units.
            if (u > 0xFFFF) {
                b.texto += QString::fromUcs4(&u, 1);
                b.piezas.back().largo += 2;
            } else {
                b.texto += QChar(char16_t(u));
                ++b.piezas.back().largo;
            }
        }
    }
    // Whether the next character starts a piece of its own.
    bool nuevaPieza(const Bloque &b, int f, const EstiloTexto &e) const
    {
        // A piece goes on only while nothing separates it from the next character: no break,
        // blank, picture or hyphen cut, and the same font, colour and underline. So "<b>a</b>b"
        // makes two pieces without a blank between, and the line breaker keeps them together.
        if (int(b.piezas.size()) <= primeraPieza_ || nuevaLinea_) return true;
        const Pieza &p = b.piezas.back();
        if (p.imagen >= 0 || p.espacio != 0 || p.corte) return true;
        if (p.inicio + p.largo != b.texto.size() || p.largo == 0) return true;
        return p.fuente != f || p.color != e.color || p.subrayado != e.subrayado;
    }
    // The character of a reference without its "&" and ";", or 0 when it is not known. Names keep
    // their letter case, since Ntilde and ntilde differ. "#241" and "#xF1" both give 0xF1; zero
    // and numbers past the end of Unicode are turned away.
    static char32_t entidad(QByteArrayView n)
    {
        if (n.isEmpty()) return 0;
        if (n[0] == '#') {
            bool ok = false;
            const QByteArray t(n.data() + 1, n.size() - 1);
            const uint v = (t.startsWith('x') || t.startsWith('X')) ? t.mid(1).toUInt(&ok, 16) : t.toUInt(&ok, 10);
            return ok && v > 0 && v < 0x110000 ? char32_t(v) : 0;
        }
        static const QHash<QByteArray, char32_t> nombres = {
            {"nbsp", 0xA0},   {"amp", '&'},     {"lt", '<'},       {"gt", '>'},       {"quot", '"'},
            {"apos", '\''},   {"laquo", 0xAB},  {"raquo", 0xBB},   {"copy", 0xA9},    {"reg", 0xAE},
            {"deg", 0xB0},    {"ordm", 0xBA},   {"ordf", 0xAA},    {"iexcl", 0xA1},   {"iquest", 0xBF},
            {"aacute", 0xE1}, {"eacute", 0xE9}, {"iacute", 0xED},  {"oacute", 0xF3},  {"uacute", 0xFA},
            {"Aacute", 0xC1}, {"Eacute", 0xC9}, {"Iacute", 0xCD},  {"Oacute", 0xD3},  {"Uacute", 0xDA},
            {"ntilde", 0xF1}, {"Ntilde", 0xD1}, {"uuml", 0xFC},    {"Uuml", 0xDC},    {"middot", 0xB7},
            {"euro", 0x20AC}, {"bull", 0x2022}, {"hellip", 0x2026}, {"ndash", 0x2013}, {"mdash", 0x2014}};
        return nombres.value(QByteArray(n.data(), n.size()), 0);
    }
    // Adds a picture as a piece of the line, like a word with a fixed width and height. Without a
    // src, or when a size is missing and the file cannot supply it, nothing is added.
    void agregaImagen(const Atributos &atributos)
    {
        Bloque &b = *b_;
        const auto src = Atributo(atributos, At::Src);
        if (!src) return;
        QString ruta = QString::fromLatin1(src->data(), src->size()).trimmed();
        // A file URL becomes a local path, and a relative path is taken from the folder of the
        // page, not from the program's current one.
        if (ruta.startsWith(u"file:", Qt::CaseInsensitive)) ruta = QUrl(ruta).toLocalFile();
        else if (QFileInfo(ruta).isRelative()) ruta = carpeta_ + u'/' + ruta;
        float ancho = AnchoAtributo(atributos);
        float alto = float(EnteroAtributo(atributos, At::Height, 0));
        // A missing side is worked out from the file in proportion: a picture of 200 by 100 with
        // width 50 gets a height of 25. A width in percent comes as a negative number and counts
        // as missing.
        if (ancho <= 0 || alto <= 0) {
            const QSize natural = QImageReader(ruta).size();
            if (!natural.isValid()) return;   // no picture: nothing takes its place
            if (ancho <= 0 && alto <= 0) ancho = float(natural.width()), alto = float(natural.height());
            else if (ancho <= 0) ancho = alto * float(natural.width()) / float(qMax(1, natural.height()));
            else alto = ancho * float(natural.height()) / float(qMax(1, natural.width()));
        }
        if (espacio_ && int(b.piezas.size()) > primeraPieza_ && b.piezas.back().espacio == 0 && !nuevaLinea_)
            b.piezas.back().espacio = -1;
        espacio_ = false;
        Pieza p;
        p.inicio = int(b.texto.size());
        p.imagen = int(b.imagenes.size());
        p.ancho = ancho;
        p.alto = alto;
        // Not for the picture itself: the blank that may follow it is measured in this font.
        p.fuente = fuente(estiloActual());
        p.salto = nuevaLinea_;
        nuevaLinea_ = false;
        b.imagenes << ruta;
        b.piezas.push_back(p);
    }
    void saltoLinea()
    {
        nuevaLinea_ = true;
        espacio_ = false;
    }

    // Inline tags: the style they open (with their closing tag's name), or close.
    void abreEstilo(QByteArrayView nombre, const Atributos &atributos)
    {
        const Et etn = TipoEtiqueta(nombre);
        // Outside cells the open styles live in the reading state and are stored with each block,
        // so a page that begins in the middle of a bold passage is drawn bold. A cell's stack ends
        // with the cell.
        auto &pila = modo_ == Modo::Celda ? pilaCelda_ : e_.pila;
        EstiloTexto e = pila.isEmpty() ? cuerpo_ : pila.back();
        // Takes the background an inline tag may ask for, which the layout does not draw.
        std::optional<QRgb> nada;
        if (etn == Et::B || etn == Et::Strong) e.negrita = true;
        else if (etn == Et::I || etn == Et::Em) e.cursiva = true;
        else if (etn == Et::U) e.subrayado = true;
        else if (etn == Et::Small) e.px = qMax(1, qRound(e.px / 1.2));
        else if (etn == Et::Big) e.px = qRound(e.px * 1.2);
        else if (etn == Et::Font) {
            if (const auto s = Atributo(atributos, At::Size)) {
                const QByteArray t = QByteArray(s->data(), s->size()).trimmed();
                bool ok = false;
                int n = t.toInt(&ok);
                // A signed size counts from 3, the normal one: "+1" gives 4 and so 18 pixels, "-1"
                // gives 2 and so 13. What falls outside 1 to 7 is brought to the nearest end.
                if (ok && (t.startsWith('+') || t.startsWith('-'))) n += 3;
                static const int tamanos[] = {10, 13, 16, 18, 24, 32, 48};
                if (ok) e.px = tamanos[qBound(1, n, 7) - 1];
            }
            if (const auto c = Atributo(atributos, At::Color))
                if (const auto rgb = ColorCss(*c)) e.color = *rgb;
            if (const auto f = Atributo(atributos, At::Face)) e.familia = QString::fromLatin1(f->data(), f->size()).split(u',').value(0).trimmed();
        } else if (etn == Et::A) {
            // Without href it is an anchor, not a link, and the text keeps its colour.
            if (Atributo(atributos, At::Href)) {
                e.color = qRgb(0, 0, 238);
                e.subrayado = true;
                const auto una = [&](const Regla *r) {
                    if (!r) return;
                    if (r->color) e.color = *r->color;
                    if (r->subrayado >= 0) e.subrayado = r->subrayado;
                    if (r->negrita >= 0) e.negrita = r->negrita;
                };
                // Applied after the default blue and underline, so the sheet can change either,
                // and a:link wins over a.
                una(css_.regla("a"));
                una(css_.regla("a:link"));
            }
        }
        // No tag name is passed, so an inline tag takes the rules of its class but not those
        // written for the tag itself.
        if (etn != Et::A) aplica(e, nada, nullptr, atributos);
        else if (const auto clase = Atributo(atributos, At::Class))
            aplica(e, nada, nullptr, atributos);
        e.etiqueta = QByteArray(nombre.data(), nombre.size());
        pila.push_back(e);
    }
    // With "<b><i>x</b>y" the closing of b takes the i off too, and "y" is plain. A closing tag
    // that matches nothing open changes nothing, so a later stray "</i>" does no harm.
    void cierraEstilo(QByteArrayView nombre)
    {
        const bool celda = modo_ == Modo::Celda;
        auto &pila = celda ? pilaCelda_ : e_.pila;
        // The innermost one of that name, and those opened inside it (a
        // cell's own style stays).
        for (qsizetype i = pila.size() - 1; i >= (celda ? 1 : 0); --i)
            if (pila.at(i).etiqueta == nombre) {
                pila.resize(i);
                return;
            }
    }

    static bool esEnLinea(Et et)
    {
        return et == Et::B || et == Et::Strong || et == Et::I || et == Et::Em || et == Et::U || et == Et::Font || et == Et::A || et == Et::Span ||
               et == Et::Small || et == Et::Big || et == Et::Nobr || et == Et::Label || et == Et::Sup || et == Et::Sub;
    }
    static bool esDeBloque(Et et)
    {
        return et == Et::P || et == Et::Div || et == Et::Center || et == Et::Hr || et == Et::H1 || et == Et::H2 || et == Et::H3 ||
               et == Et::H4 || et == Et::H5 || et == Et::H6 || et == Et::Ul || et == Et::Ol || et == Et::Li || et == Et::Form || et == Et::Pre ||
               et == Et::Blockquote;
    }

    void abreTabla(const Atributos &atributos)
    {
        Tabla t;
        // The counter is part of the reading state. A table read again from a stored state
        // therefore gets the number it had when the pages were counted, and finds its columns
        // under it.
        t.id = e_.tablas++;
        t.ancho = AnchoAtributo(atributos);
        t.borde = qMax(0, EnteroAtributo(atributos, At::Border, 0));
        // A bare border attribute means a border of 1; border=0 and a missing attribute mean none.
        if (Atributo(atributos, At::Border) && t.borde == 0 && Atributo(atributos, At::Border)->isEmpty()) t.borde = 1;
        t.relleno = float(qMax(0, EnteroAtributo(atributos, At::Cellpadding, 1)));
        t.espacio = float(qMax(0, EnteroAtributo(atributos, At::Cellspacing, 2)));
        t.alinea = AlineaAtributo(atributos);
        // Without a document type the browser starts a table's text afresh
        // (its font, not its colour).
        t.estilo = EstiloTexto();
        t.estilo.color = (e_.pila.isEmpty() ? cuerpo_ : e_.pila.back()).color;
        std::optional<QRgb> fondo;
        aplica(t.estilo, fondo, "table", atributos);
        t.fondo = fondo;
        e_.tabla = t;
        e_.enTabla = true;
        modo_ = Modo::Tabla;
    }
    // The closing block carries the table's description, because the reading state forgets it
    // here. The open styles and alignment outside the table were left alone and go on after it.
    void cierraTabla(Bloque &b)
    {
        b.tipo = Bloque::FinTabla;
        b.inicio = e_;
        b.tabla = e_.tabla;
        e_.enTabla = false;
        e_.tabla = Tabla();
        modo_ = Modo::Cuerpo;
    }
    // The state is stored by empieza before anything of the row is read, so the position kept is
    // that of the row's own tag. The row's style starts from the table's and is what its cells
    // inherit.
    void abreFila(Bloque &b, qint64 inicio, const Atributos &atributos)
    {
        empieza(b, Bloque::Fila, inicio);
        b.tabla = e_.tabla;
        estiloFila_ = e_.tabla.estilo;
        std::optional<QRgb> fondo;
        aplica(estiloFila_, fondo, "tr", atributos);
        b.fondoFila = fondo;
        alineaFila_ = AlineaAtributo(atributos);
        valineaFila_ = AlineaAtributo(atributos, At::Valign);
        modo_ = Modo::Fila;
    }
    void abreCelda(Bloque &b, QByteArrayView nombre, const Atributos &atributos)
    {
        const Et etn = TipoEtiqueta(nombre);
        // A cell whose closing tag is missing ends where the next one begins.
        if (modo_ == Modo::Celda) cierraCelda(b);
        Celda c;
        const bool th = etn == Et::Th;
        EstiloTexto e = estiloFila_;
        // Set before the sheet is applied, so a rule for th can take the bold off again.
        if (th) e.negrita = true;
        std::optional<QRgb> fondo;
        aplica(e, fondo, th ? "th" : "td", atributos);
        c.fondo = fondo;
        // Held to 1 to 1000, since the columns of the table are given room for as many as a cell
        // claims to cover.
        c.columnas = qBound(1, EnteroAtributo(atributos, At::Colspan, 1), 1000);
        // Such a cell is laid out in its first row only, so the page is marked as drawn roughly.
        if (EnteroAtributo(atributos, At::Rowspan, 1) > 1) aproximada_ = true;
        const int a = AlineaAtributo(atributos);
        // The cell's own align comes first, then the row's, then the centre for a th and the left
        // for a td. The vertical one goes the same way and ends in the middle.
        c.alinea = a != SinAlinear ? a : alineaFila_ != SinAlinear ? alineaFila_ : th ? Centro : Izquierda;
        const int v = AlineaAtributo(atributos, At::Valign);
        c.valinea = v != SinAlinear ? v : valineaFila_ != SinAlinear ? valineaFila_ : Centro;
        c.sinCorte = Atributo(atributos, At::Nowrap).has_value();
        c.ancho = AnchoAtributo(atributos);
        c.primera = int(b.piezas.size());
        c.fuenteBase = fuente(e);
        b.celdas.push_back(c);
        pilaCelda_.clear();
        // The bottom of the stack is the cell's own style; the tags opened in the cell go on top
        // of it.
        pilaCelda_.push_back(e);
        modo_ = Modo::Celda;
        primeraPieza_ = c.primera;
        espacio_ = false;
        nuevaLinea_ = false;
    }
    // The pieces added since the cell opened are its content. A break still pending at the end is
    // dropped, so a last BR in a cell adds no line.
    void cierraCelda(Bloque &b)
    {
        Celda &c = b.celdas.back();
        c.cuantas = int(b.piezas.size()) - c.primera;
        modo_ = Modo::Fila;
        nuevaLinea_ = false;
    }

    // One token; true when it ends a block (given in b).
    bool procesa(const LectorBytes::Token &t, Bloque &b)
    {
        using T = LectorBytes::Tipo;
        const QByteArrayView n = t.nombre;
        const Et et = t.tipo == LectorBytes::Tipo::Texto ? Et::Otra : TipoEtiqueta(n);
        if (t.tipo == T::Texto) {
            if (enCabecera_ || omitido_) return false;
            const bool blanco = std::all_of(t.texto.begin(), t.texto.end(), [](char c) {
                return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
            });
            if (modo_ == Modo::Celda || (abierto_ && b.tipo == Bloque::Parrafo)) {
                agregaTexto(t.texto);
                return false;
            }
            if (blanco) return false;
            if (modo_ == Modo::Fila) {   // text between cells: it goes with the row
                if (abierto_) return false;
            }
            if (abierto_) return cierraPendiente(t.inicio, true);
            // Text with no block open begins a paragraph, which takes the alignment and margin in
            // force now. This happens between the rows of a table as well, and the paragraph is
            // then a block among them.
            empieza(b, Bloque::Parrafo, t.inicio);
            b.alinea = e_.alineaFlujo;
            b.margen = e_.margen;
            agregaTexto(t.texto);
            return false;
        }
        // Tags.
        const Atributos at(t.tipo == T::Etiqueta ? t.atributos : QByteArrayView());
        if (et == Et::Head) {
            enCabecera_ = t.tipo == T::Etiqueta;
            return false;
        }
        if (et == Et::Title || et == Et::Script || et == Et::Style || et == Et::Noscript || et == Et::Select || et == Et::Option) {
            // The contents are jumped over as bytes, so a "<" in a script is not taken for a tag.
            // The sheets have been read beforehand, so nothing of a STYLE block is needed here.
            if (t.tipo == T::Etiqueta) lector_.HastaCierre(n);
            return false;
        }
        if (et == Et::Body) {
            enCabecera_ = false;
            return false;
        }
        if (enCabecera_ && et != Et::Table) return false;
        if (et == Et::Table) {
            if (t.tipo == T::Cierre) {
                if (!e_.enTabla) return false;
                // The closing tag is read twice: the first time it ends the open row, and on the
                // next call it ends the table.
                if (abierto_) return cierraPendiente(t.inicio, true);
                cierraTabla(b);
                return true;
            }
            if (modo_ == Modo::Celda) aproximada_ = true;   // a table inside a cell goes after its row
            // One opening tag may end two blocks before it opens its own. For a table inside a
            // cell the first reading ends the row, the second the outer table, and the third
            // begins the new one.
            if (abierto_) return cierraPendiente(t.inicio, true);
            if (e_.enTabla) {   // the table before ends here
                cierraTabla(b);
                lector_.Vuelve(t.inicio);
                return true;
            }
            abreTabla(at);
            b.tipo = Bloque::InicioTabla;
            b.inicio = e_;
            // The stored position is just after the tag and the state is already inside the table.
            // Reading from here gives the first row directly, which the count relies on when it
            // reads a long table again.
            b.inicio.posicion = lector_.posicion();
            b.tabla = e_.tabla;
            return true;
        }
        if (!e_.enTabla && t.tipo == T::Etiqueta && (et == Et::Tr || et == Et::Td || et == Et::Th) && modo_ == Modo::Cuerpo) {
            // Rows outside any table (the rest of a table whose cell held
            // another): a table of their own.
            if (abierto_) return cierraPendiente(t.inicio, true);
            // Without attributes the table has no border, a padding of 1 and a spacing of 2.
            abreTabla({});
            b.tipo = Bloque::InicioTabla;
            b.inicio = e_;
            // Unlike with a real table tag the position is that of the row or cell tag itself,
            // because that tag has yet to be read as part of the table.
            b.inicio.posicion = t.inicio;
            b.tabla = e_.tabla;
            lector_.Vuelve(t.inicio);
            return true;
        }
        if (e_.enTabla && (et == Et::Tr || et == Et::Td || et == Et::Th || et == Et::Tbody || et == Et::Thead || et == Et::Tfoot ||
                           et == Et::Caption)) {
            if (t.tipo == T::Cierre) {
                if (et == Et::Td || et == Et::Th) {
                    if (modo_ == Modo::Celda) cierraCelda(b);
                    return false;
                }
                // The closing tag of a row is used up here and not read again; in the opening case
                // below the tag belongs to the next row.
                if (et == Et::Tr && abierto_ && b.tipo == Bloque::Fila) return cierraPendiente(t.inicio);
                return false;
            }
            if (et == Et::Tr) {
                if (abierto_) return cierraPendiente(t.inicio, true);
                abreFila(b, t.inicio, at);
                return false;
            }
            if (et == Et::Td || et == Et::Th) {
                if (abierto_ && b.tipo != Bloque::Fila) return cierraPendiente(t.inicio, true);
                // A cell without a row opens one. The position stored is that of the cell's tag,
                // so reading again takes the same path.
                if (!abierto_) abreFila(b, t.inicio, {});
                abreCelda(b, n, at);
                return false;
            }
            return false;   // tbody, thead...: nothing of their own
        }
        if (et == Et::Br) {
            if (modo_ == Modo::Celda || (abierto_ && b.tipo == Bloque::Parrafo)) {
                // A line break at the start of the text, or right after
                // another, makes an empty line.
                if (nuevaLinea_ || int(b.piezas.size()) <= primeraPieza_) piezaVacia(b);
                // The break waits for the next piece. In "a<br><br>b" the first one waits, the
                // second turns it into an empty piece and waits in its turn, and three lines come
                // out: "a", an empty one and "b".
                saltoLinea();
                return false;
            }
            if (modo_ != Modo::Cuerpo) return false;
            if (abierto_) return cierraPendiente(t.inicio, true);
            empieza(b, Bloque::Parrafo, t.inicio);
            b.alinea = e_.alineaFlujo;
            piezaVacia(b);
            saltoLinea();
            return false;
        }
        if (et == Et::Img) {
            if (modo_ == Modo::Celda || (abierto_ && b.tipo == Bloque::Parrafo)) {
                agregaImagen(at);
                return false;
            }
            if (modo_ != Modo::Cuerpo) return false;
            if (abierto_) return cierraPendiente(t.inicio, true);
            empieza(b, Bloque::Parrafo, t.inicio);
            b.alinea = e_.alineaFlujo;
            agregaImagen(at);
            return false;
        }
        if (esEnLinea(et)) {
            if (t.tipo == T::Etiqueta) abreEstilo(n, at);
            else cierraEstilo(n);
            return false;
        }
        // No block begins inside a cell. The line is broken only when the cell has some content,
        // so <td><p>x starts with no empty line, and "</p><p>" makes one break, since the note is
        // either set or not.
        if (modo_ == Modo::Celda) {
            // Blocks inside a cell: a new line.
            if (esDeBloque(et) && !b.piezas.empty() && b.celdas.back().cuantas == 0 &&
                int(b.piezas.size()) > b.celdas.back().primera)
                saltoLinea();
            return false;
        }
        if (!esDeBloque(et)) return false;
        // A block tag outside tables ends the paragraph.
        if (abierto_) return cierraPendiente(t.inicio, true);
        // Between the rows of a table block tags change nothing in the flow around it.
        if (modo_ != Modo::Cuerpo) return false;
        if (et == Et::Hr && t.tipo == T::Etiqueta) {
            b.tipo = Bloque::Regla;
            b.inicio = e_;
            b.inicio.posicion = t.inicio;
            // The size attribute comes first, then height, then 2 pixels, all held to 1 to 100.
            b.altoRegla = float(qBound(1, EnteroAtributo(at, At::Size, EnteroAtributo(at, At::Height, 2)), 100));
            b.sombra = !Atributo(at, At::Noshade);
            return true;
        }
        const bool titulo = et == Et::H1 || et == Et::H2 || et == Et::H3 || et == Et::H4 || et == Et::H5 || et == Et::H6;
        if (et == Et::Center || et == Et::Div || et == Et::P || titulo) {
            // A paragraph is never inside another: one still open ends here.
            const bool parrafo = et == Et::P || titulo;
            // This also handles a closing tag: </p> ends the open paragraph here and then falls
            // through, since the closing branch below is for DIV and CENTER alone.
            if (parrafo && e_.enParrafo) cierraBloqueFlujo(e_.enParrafo == 2);
            if (t.tipo == T::Etiqueta) {
                const int a = AlineaAtributo(at);
                // The alignment so far is put aside even when the tag does not change it, so each
                // closing tag can take back exactly one.
                e_.alineaciones.push_back(e_.alineaFlujo);
                if (et == Et::Center) e_.alineaFlujo = Centro;
                else if (a != SinAlinear) e_.alineaFlujo = a;
                if (parrafo) {
                    e_.enParrafo = titulo ? 2 : 1;
                    // The space in pixels above and below, kept until the P or heading closes and
                    // copied into each paragraph begun meanwhile.
                    e_.margen = titulo ? 12 : 16;
                }
                if (titulo) {
                    static const int tamanos[] = {32, 24, 19, 16, 13, 11};
                    EstiloTexto e = e_.pila.isEmpty() ? cuerpo_ : e_.pila.back();
                    // The digit of the name picks the size: "h3" gives index 2 and so 19 pixels.
                    e.px = tamanos[n[1] - '1'];
                    e.negrita = true;
                    // A mark of its own instead of the tag's name, so cierraEstilo finds the
                    // heading's style whichever level is closed. Styles opened inside the heading
                    // and left open go with it.
                    e.etiqueta = "h";
                    e_.pila.push_back(e);
                }
            } else if (!parrafo) {
                if (!e_.alineaciones.isEmpty()) {
                    e_.alineaFlujo = e_.alineaciones.back();
                    e_.alineaciones.removeLast();
                }
            }
        }
        // A block tag with nothing open only changes the state; the block that follows stores its
        // effects.
        return false;
    }
    // The paragraph (P, or a heading with its style) ends.
    void cierraBloqueFlujo(bool titulo)
    {
        if (!e_.alineaciones.isEmpty()) {
            e_.alineaFlujo = e_.alineaciones.back();
            e_.alineaciones.removeLast();
        }
        if (titulo) cierraEstilo("h");
        e_.enParrafo = 0;
        e_.margen = 0;
    }
    // An empty line's piece (a line break with nothing before it).
    void piezaVacia(Bloque &b)
    {
        // A piece without text still has a font, and that font gives the empty line its height.
        Pieza p;
        p.inicio = int(b.texto.size());
        p.fuente = fuente(estiloActual());
        p.salto = nuevaLinea_;
        nuevaLinea_ = false;
        b.piezas.push_back(p);
    }

    QString archivo_, carpeta_;
    const HojaCss &css_;
    RegistroFuentes &fuentes_;
    LectorBytes lector_;
    Estado e_;
    Modo modo_ = Modo::Cuerpo;
    // The style of text with no tag open, and the one the cells of the present row start from.
    EstiloTexto cuerpo_, estiloFila_;
    QVarLengthArray<std::pair<ClaveFuente, int>, 8> fuentesVistas_;
    int alineaFila_ = SinAlinear, valineaFila_ = SinAlinear;
    QVarLengthArray<EstiloTexto, 4> pilaCelda_;
    int primeraPieza_ = 0;       // the first piece of the cell or paragraph being read
    mutable QList<ReglasDe> reglas_;
    Bloque *b_ = nullptr;
    bool abierto_ = false;       // a paragraph or row is being put together
    bool espacio_ = false;       // a blank is pending
    char32_t previo_ = 0;        // the last two characters of the text, for hyphens
    bool previoAlfa_ = false, antePrevioAlfa_ = false;
    bool nuevaLinea_ = false;    // a line break is pending
    bool enCabecera_ = false;
    bool omitido_ = false;
    bool aproximada_ = false;
};

// ---- lines --------------------------------------------------------------------

struct Linea {
    int primera = 0, cuantas = 0;   // pieces
    // The width leaves out the blank after the last piece, and ascenso is the distance from the
    // line's top to its baseline.
    float ancho = 0, ascenso = 0, alto = 0;
};

// The widths of the blanks after the pieces, now that their fonts are measured.
void MidePiezas(Bloque &b, Medidas &m)
{
    // Has to run before the widths are compared or the lines cut. Running it again on the same
    // block gives the same numbers, and the count does so: once to measure a table's columns and
    // once to place the row.
    for (Pieza &p : b.piezas) {
        MedidaFuente &f = m.de(p.fuente);
        if (p.imagen < 0) p.ancho = f.ancho(b.texto.constData() + p.inicio, p.largo);
        if (p.espacio != 0) p.espacio = f.avance[' '];
    }
}

// The narrowest and the widest a run of pieces can be laid out.
void AnchosContenido(const Bloque &b, int primera, int cuantas, bool sinCorte, float &minimo, float &maximo)
{
    // The narrowest is the widest stretch that cannot be cut, the widest is the longest line with
    // no wrapping. Words of 20 and 30 pixels with a blank of 5 give 30 and 55.
    minimo = maximo = 0;
    float unidad = 0, linea = 0;
    for (int i = primera; i < primera + cuantas; ++i) {
        const Pieza &p = b.piezas[size_t(i)];
        if (p.salto) {
            maximo = std::max(maximo, linea);
            linea = 0;
            minimo = std::max(minimo, unidad);
            unidad = 0;
        }
        linea += p.ancho;
        unidad += p.ancho;
        // The blank after the last piece is not counted, just as a finished line leaves it out.
        if ((p.espacio > 0 || p.corte) && i + 1 < primera + cuantas) {
            minimo = std::max(minimo, unidad);
            unidad = 0;
            linea += p.espacio;
        }
    }
    minimo = std::max(minimo, unidad);
    maximo = std::max(maximo, linea);
    // Without wrapping the longest line is also the least the cell can do with.
    if (sinCorte) minimo = maximo;
}

// The lines of a run of pieces in `ancho`; a word wider than the line goes on a line of its own.
void Corta(const Bloque &b, int primera, int cuantas, float ancho, bool sinCorte, int fuenteBase, Medidas &m,
           std::vector<Linea> &lineas)
{
    lineas.clear();
    Linea l;
    l.primera = primera;
    float enLinea = 0;   // width up to the last piece placed, its blank left out
    // Ends the line before piece `hasta` and opens the next one there. The height comes from the
    // tallest ascent and the deepest descent found, which may belong to different fonts.
    const auto cierra = [&](int hasta) {
        l.cuantas = hasta - l.primera;
        l.ancho = enLinea;
        // Its height: the fonts and pictures on it (the block's font when empty).
        float asc = 0, desc = 0;
        for (int i = l.primera; i < hasta; ++i) {
            const Pieza &p = b.piezas[size_t(i)];
            MedidaFuente &f = m.de(p.fuente);
            if (p.imagen >= 0) {
                // A picture stands on the baseline, so its whole height goes above it.
                asc = std::max(asc, p.alto);
                desc = std::max(desc, 0.f);
            } else {
                asc = std::max(asc, f.ascenso);
                desc = std::max(desc, f.descenso);
            }
        }
        if (l.cuantas == 0) {
            MedidaFuente &f = m.de(fuenteBase);
            asc = f.ascenso;
            desc = f.descenso;
        }
        l.ascenso = asc;
        l.alto = asc + desc;
        lineas.push_back(l);
        l = Linea();
        l.primera = hasta;
        enLinea = 0;
    };
    int i = primera;
    const int fin = primera + cuantas;
    while (i < fin) {
        // The unit that cannot be cut: pieces joined without blanks.
        int j = i;
        float unidad = 0;
        // Gathers pieces until a blank, a hyphen cut or a line break, such as a word that is half
        // bold. At least one piece is taken, so the loop moves on.
        do {
            unidad += b.piezas[size_t(j)].ancho;
            ++j;
        } while (j < fin && b.piezas[size_t(j - 1)].espacio == 0 && !b.piezas[size_t(j - 1)].corte &&
                 !b.piezas[size_t(j)].salto);
        const Pieza &primeraUnidad = b.piezas[size_t(i)];
        if (primeraUnidad.salto && i > l.primera) cierra(i);
        else if (primeraUnidad.salto && i == l.primera && i > primera) {
            // a break right after the previous line's end: an empty line
        }
        const float blanco = i > l.primera ? b.piezas[size_t(i - 1)].espacio : 0;
        // In a line of 100 a word of 60, a blank of 4 and a word of 50 make 114, and the second
        // word starts a new line. The first unit of a line is not tested, so one that is too wide
        // gets placed all the same. The hundredth absorbs the rounding of the sums.
        if (!sinCorte && i > l.primera && enLinea + blanco + unidad > ancho + 0.01f) {
            cierra(i);
            enLinea = unidad;
        } else {
            enLinea += blanco + unidad;
        }
        i = j;
    }
    // A run with no pieces still gives one line with the height of the base font.
    if (l.primera < fin || lineas.empty() || cuantas == 0) cierra(fin);
}

// ---- columns --------------------------------------------------------------------

struct Columnas {
    std::vector<float> x;    // where each column begins, from the table's left edge
    std::vector<float> ancho;
    float anchoTabla = 0;
    float izquierda = 0;     // the table's left edge on the page
    float escala = 1;        // below 1: the table is drawn smaller to fit the page
};

// What the rows of a table say of its columns' widths.
struct MedidaTabla {
    // For each column the narrowest and the widest that its single-column cells ask for, padding
    // and border lines included.
    std::vector<float> minimo, maximo;
    struct Tramo {
        int columna, columnas;
        float minimo, maximo;
    };
    std::vector<Tramo> tramos;   // cells over several columns

    // Takes one row into account. Its pieces have to be measured before. The lists grow to the
    // widest row seen, so rows may have different numbers of cells.
    void Fila(const Bloque &b)
    {
        int col = 0;
        // Padding on both sides and a line of one pixel on each side when there is a border: 4
        // pixels for a padding of 1. Colocador takes the same amount off again when it cuts the
        // lines.
        const float extra = 2 * b.tabla.relleno + (b.tabla.borde > 0 ? 2 : 0);
        for (const Celda &c : b.celdas) {
            float mn = 0, mx = 0;
            AnchosContenido(b, c.primera, c.cuantas, c.sinCorte, mn, mx);
            mn += extra;
            mx += extra;
            // A width in pixels fixes both ends, but not below the content: width 100 with content
            // from 30 to 250 gives 100 and 100, and with content from 130 it gives 130 and 130. A
            // percentage has no part in this.
            if (c.ancho > 0) {
                mn = std::max(mn, c.ancho);
                mx = std::max(mn, c.ancho);
            }
            const size_t fin = size_t(col + c.columnas);
            if (minimo.size() < fin) {
                minimo.resize(fin, 0);
                maximo.resize(fin, 0);
            }
            if (c.columnas == 1) {
                minimo[size_t(col)] = std::max(minimo[size_t(col)], mn);
                maximo[size_t(col)] = std::max(maximo[size_t(col)], mx);
            } else {
                // Left for Anchos, since what the covered columns lack is known only after the
                // last row.
                tramos.push_back({col, c.columnas, mn, mx});
            }
            col += c.columnas;
        }
    }

    // The final widths of the columns for a given room. It works on copies, so the measures stay
    // as the rows left them.
    Columnas Anchos(const Tabla &t, float disponible) const
    {
        std::vector<float> mn = minimo, mx = maximo;
        const size_t n = mn.size();
        // Cells over several columns widen them evenly when they need to.
        for (const Tramo &s : tramos) {
            float smn = 0, smx = 0;
            for (int k = s.columna; k < s.columna + s.columnas; ++k) smn += mn[size_t(k)], smx += mx[size_t(k)];
            const float espacios = t.espacio * float(s.columnas - 1);
            // Columns of 20 and 30 with a spacing of 2 offer 52. A cell over both that needs 82
            // lacks 30, so each gets 15 more: 35 and 45.
            if (s.minimo > smn + espacios)
                for (int k = s.columna; k < s.columna + s.columnas; ++k) mn[size_t(k)] += (s.minimo - smn - espacios) / float(s.columnas);
            if (s.maximo > smx + espacios)
                for (int k = s.columna; k < s.columna + s.columnas; ++k) mx[size_t(k)] += (s.maximo - smx - espacios) / float(s.columnas);
        }
        for (size_t k = 0; k < n; ++k) mx[k] = std::max(mx[k], mn[k]);
        float sumMin = 0, sumMax = 0;
        for (size_t k = 0; k < n; ++k) sumMin += mn[k], sumMax += mx[k];
        // Spacing before, between and after the columns, and the border on both sides: three
        // columns with spacing 2 and border 1 take 10 pixels.
        const float bordes = t.espacio * float(n + 1) + 2 * float(t.borde);
        float objetivo;
        if (t.ancho < 0) objetivo = disponible * (-t.ancho) / 100.f;
        else if (t.ancho > 0) objetivo = t.ancho;
        else objetivo = std::min(disponible, sumMax + bordes);
        // The content wins over the width asked and over the room on the page; a table that ends
        // up too wide is scaled down further below.
        objetivo = std::max(objetivo, sumMin + bordes);
        const float dentro = objetivo - bordes;
        Columnas c;
        c.ancho.resize(n, 0);
        // As the browser shares a table's width out: each column its share
        // of the room in proportion to its widest cell, and at least its
        // narrowest; what that overdraws is taken back, from the last column
        // on, in proportion to what each has beyond its narrowest.
        float resta = dentro, total = sumMax;
        for (size_t k = 0; k < n; ++k) {
            // With 300 to share, narrowest 50 and 50 and widest 100 and 300, the first column gets
            // 300 * 100 / 400 = 75 and the second the remaining 225. When no column has any
            // content the room is shared evenly.
            const float w = total > 0 ? std::max(mn[k], resta * mx[k] / total) : mn[k] + resta / float(n - k);
            c.ancho[k] = w;
            resta -= w;
            total -= mx[k];
        }
        // With 100 to share, narrowest 10 and 60 and widest 100 each, the columns first get 50 and
        // 60, which is 10 too much. The second has nothing to spare, so the first gives it all and
        // ends at 40.
        if (resta < -0.01f) {
            float sobre = 0;
            for (size_t k = 0; k < n; ++k) sobre += c.ancho[k] - mn[k];
            for (size_t k = n; k-- > 0 && sobre > 0;) {
                const float margen = c.ancho[k] - mn[k];
                const float quita = resta * margen / sobre;
                c.ancho[k] += quita;
                resta -= quita;
                sobre -= margen;
                if (resta >= 0) break;
            }
        }
        c.x.resize(n, 0);
        float x = float(t.borde) + t.espacio;
        for (size_t k = 0; k < n; ++k) {
            c.x[k] = x;
            x += c.ancho[k] + t.espacio;
        }
        c.anchoTabla = x + float(t.borde);
        // A table 800 wide in a room of 600 is drawn at 0.75, text and borders included. Up to
        // half a pixel too much is let pass.
        if (c.anchoTabla > disponible + 0.5f) c.escala = disponible / c.anchoTabla;
        const float ocupa = c.anchoTabla * c.escala;
        // Worked out with the width after scaling, since that is the room the table takes on the
        // page.
        c.izquierda = t.alinea == Centro ? (disponible - ocupa) / 2 : t.alinea == Derecha ? disponible - ocupa : 0;
        return c;
    }
};

} // namespace maqueta

using namespace maqueta;

// ---- the layout ----------------------------------------------------------------

struct MaquetaPagina::Datos {
    QString archivo;
    QPageLayout hoja;
    float anchoUtil = 0, altoUtil = 0;   // the page's printable area, in CSS pixels
    // The space the page keeps at the left and right of each sheet and at the top of the first
    // one.
    static constexpr float kMargenCuerpo = 8;
    // Filled by the constructor before the counting thread exists and only read after that, so it
    // needs no lock.
    HojaCss css;
    RegistroFuentes fuentes;

    // Where each printed page begins: the reading before its first block,
    // and the line of that block it begins at.
    struct Inicio {
        Estado estado;
        int linea = 0;
    };
    // Guards what the counting thread and the callers share: esperada, inicios, columnas, contada,
    // aproximada, error and iniciada. The registry has a lock of its own, the progress and the
    // stop flag are atomic, and the size is set before the thread starts.
    mutable std::mutex m;
    std::condition_variable cambio;
    int esperada = 0;                 // the page a caller waits for (0: none, or the last)
    std::vector<Inicio> inicios;
    std::vector<Columnas> columnas;   // of each table, by its number
    bool contada = false;
    bool aproximada = false;
    QString error;
    std::atomic<qint64> leidos{0};
    qint64 tamano = 0;
    std::atomic<bool> detener{false};
    std::thread hilo;
    bool iniciada = false;

    // Reads the style rules from the first 16 KiB of the file and from the sheets linked there.
    // Linked sheets go in first, so a STYLE block of the page wins over them wherever it stands
    // among the links.
    void leeHojasEstilo()
    {
        // The style sheets the page's head names, and its STYLE blocks.
        QFile f(archivo);
        if (!f.open(QIODevice::ReadOnly)) return;
        tamano = f.size();
        const QByteArray cabeza = f.read(16 * 1024);
        const QByteArray baja = cabeza.toLower();
        const qsizetype finCabeza = baja.indexOf("<body");
        const QString carpeta = QFileInfo(archivo).absolutePath();
        qsizetype i = 0;
        while ((i = baja.indexOf("<link", i)) >= 0 && (finCabeza < 0 || i < finCabeza)) {
            const qsizetype fin = baja.indexOf('>', i);
            if (fin < 0) break;
            // The 5 is the length of "<link". The search runs on the lowered copy and the values
            // are taken from the original at the same offsets, which keeps the letter case of the
            // paths.
            const Atributos atributos(QByteArrayView(cabeza.constData() + i + 5, fin - i - 5));
            const auto rel = Atributo(atributos, At::Rel);
            const auto href = Atributo(atributos, At::Href);
            if (href && rel && QByteArray(rel->data(), rel->size()).trimmed().toLower() == "stylesheet") {
                QString ruta = QString::fromLatin1(href->data(), href->size()).trimmed();
                if (ruta.startsWith(u"file:", Qt::CaseInsensitive)) ruta = QUrl(ruta).toLocalFile();
                else if (QFileInfo(ruta).isRelative()) ruta = carpeta + u'/' + ruta;
                QFile hojaCss(ruta);
                // A sheet that does not exist or cannot be opened is passed over, and at most one
                // mebibyte of each is read.
                if (QFileInfo(ruta).isFile() && hojaCss.open(QIODevice::ReadOnly)) css.Lee(hojaCss.read(1024 * 1024));
            }
            i = fin;
        }
        i = 0;
        while ((i = baja.indexOf("<style", i)) >= 0) {
            const qsizetype inicio = baja.indexOf('>', i);
            const qsizetype fin = baja.indexOf("</style", inicio);
            // A block not closed within the bytes read is left out whole.
            if (inicio < 0 || fin < 0) break;
            css.Lee(cabeza.mid(inicio + 1, fin - inicio - 1));
            i = fin;
        }
    }

    // The columns of table `id`, once measured.
    std::optional<Columnas> columnasDe(int id) const
    {
        // The answer is a copy made under the lock, because the counting thread may enlarge the
        // list while a page is being drawn.
        std::lock_guard<std::mutex> cierre(m);
        if (id < 0 || size_t(id) >= columnas.size()) return std::nullopt;
        return columnas[size_t(id)];
    }

    // The layout of the blocks on pages, for the count (no painter: tells
    // where each page begins) and for drawing one page (stops at its end).
    class Colocador {
    public:
        Colocador(const Datos &d, Medidas &m, QPainter *p) : d_(d), m_(m), p_(p) {}
        // A page begins (the count is told; drawing stops): false to stop.
        std::function<bool(const Estado &, int linea)> nuevaPagina;
        std::function<std::optional<Columnas>(int)> columnasDe;
        // The distance from the top of the present sheet's printable area, in CSS pixels. The
        // caller sets it before the first block, and it has to be the same in the count and in the
        // drawing.
        float y = 0;
        // Whether something stands on the present sheet; the first thing on an empty sheet is
        // placed whatever its height.
        bool conContenido = false;

        // Lays out `b` from its line `desde`; false when the page (being drawn) ended.
        bool Coloca(Bloque &b, int desde = 0)
        {
            switch (b.tipo) {
            case Bloque::Fin: return true;
            case Bloque::InicioTabla: {
                cols_ = columnasDe(b.tabla.id);
                if (!cols_) return true;
                // The border and the first gap above the rows; the gap below each row is added
                // with the row itself.
                const float arriba = (float(b.tabla.borde) + b.tabla.espacio) * cols_->escala;
                if (p_ && b.tabla.borde > 0) bordeHorizontal(b.tabla, y);
                y += arriba;
                return true;
            }
            case Bloque::FinTabla: {
                // A sheet that begins in the middle of a table never met the block that opens it,
                // so the columns are fetched by the table's number.
                if (!cols_ || cols_->x.empty()) cols_ = columnasDe(b.tabla.id);
                if (cols_) {
                    y += float(b.tabla.borde) * cols_->escala;
                    if (p_ && b.tabla.borde > 0) bordeHorizontal(b.tabla, y - float(b.tabla.borde) * cols_->escala);
                }
                cols_.reset();
                return true;
            }
            case Bloque::Fila: return fila(b);
            case Bloque::Parrafo: return parrafo(b, desde);
            case Bloque::Regla: {
                // Eight pixels above and below the rule: one of 2 pixels takes 18.
                const float alto = 8 + b.altoRegla + 8;
                if (!cabe(alto) && !salta(b.inicio, 0)) return false;
                if (p_) {
                    const QRectF r(kMargenCuerpo, y + 8, d_.anchoUtil - 2 * kMargenCuerpo, b.altoRegla);
                    if (b.sombra) {
                        p_->setPen(QPen(QColor(0x9a, 0x9a, 0x9a), 1));
                        p_->setBrush(Qt::NoBrush);
                        p_->drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
                    } else {
                        p_->fillRect(r, QColor(0x80, 0x80, 0x80));
                    }
                }
                y += alto;
                conContenido = true;
                return true;
            }
            }
            return true;
        }

    private:
        // Letting anything pass on an empty sheet is what stops a row taller than the paper from
        // asking for a new sheet without end.
        bool cabe(float alto) const { return !conContenido || y + alto <= d_.altoUtil + 0.01f; }
        // A new page from the block `e` (its line `linea`): y to its top.
        bool salta(const Estado &e, int linea)
        {
            // In the count this stores the new page and goes on; in a drawing it answers false,
            // and the block is left for the sheet it belongs to.
            if (!nuevaPagina(e, linea)) return false;
            y = 0;
            conContenido = false;
            return true;
        }
        void bordeHorizontal(const Tabla &t, float arriba)
        {
            if (!cols_) return;
            const float x = kMargenCuerpo + cols_->izquierda;
            p_->fillRect(QRectF(x, arriba, cols_->anchoTabla * cols_->escala, float(t.borde) * cols_->escala),
                         QColor(0x80, 0x80, 0x80));
        }

        // Lays out one row: measures it, cuts each cell into lines, takes the tallest cell as the
        // height and only then decides on the page. A row is not split, so it moves to the next
        // sheet whole.
        bool fila(Bloque &b)
        {
            if (!cols_ || cols_->x.empty()) cols_ = columnasDe(b.tabla.id);
            if (!cols_) return true;
            const Columnas &c = *cols_;
            MidePiezas(b, m_);
            const float relleno = b.tabla.relleno, borde = b.tabla.borde > 0 ? 1.f : 0.f;
            // Each cell's lines in its columns.
            float alto = 0;
            // Kept as a member because dibujaFila reads the same lines right after; they belong to
            // the row cut last.
            lineasCeldas_.resize(b.celdas.size());
            int col = 0;
            for (size_t k = 0; k < b.celdas.size(); ++k) {
                const Celda &celda = b.celdas[k];
                const float ancho = anchoCeldas(c, col, celda.columnas, b.tabla.espacio);
                Corta(b, celda.primera, celda.cuantas, ancho - 2 * relleno - 2 * borde, celda.sinCorte, celda.fuenteBase, m_,
                      lineasCeldas_[k]);
                float h = 0;
                // An empty cell has one line by the rule of Corta, but it adds no height to the
                // row.
                if (celda.cuantas > 0)
                    for (const Linea &l : lineasCeldas_[k]) h += l.alto;
                alto = std::max(alto, h + 2 * relleno + 2 * borde);
                col += celda.columnas;
            }
            const float escala = c.escala;
            const float ocupa = (alto + b.tabla.espacio) * escala;
            // The gap below the row does not have to fit, only the row itself, and at the scale it
            // will be drawn with.
            if (!cabe(alto * escala) && !salta(b.inicio, 0)) return false;
            if (p_) dibujaFila(b, c, alto);
            y += ocupa;
            conContenido = true;
            return true;
        }
        // The width of a cell over one or more columns, the gaps between them included: columns of
        // 40 and 60 with a spacing of 2 give 102. Columns past the last one add nothing.
        static float anchoCeldas(const Columnas &c, int col, int columnas, float espacio)
        {
            float a = 0;
            for (int k = col; k < col + columnas && size_t(k) < c.ancho.size(); ++k) a += c.ancho[size_t(k)];
            return a + espacio * float(std::max(0, std::min(columnas, int(c.ancho.size()) - col) - 1));
        }
        void dibujaFila(const Bloque &b, const Columnas &c, float alto)
        {
            QPainter &p = *p_;
            p.save();
            // The origin goes to the table's left edge at the top of the row and the scale is
            // applied there, so all that follows is in the table's unscaled pixels.
            p.translate(kMargenCuerpo + c.izquierda, y);
            p.scale(c.escala, c.escala);
            const Tabla &t = b.tabla;
            // Starts one gap above the row, so that the table's colour also fills the space
            // between the rows.
            if (t.fondo) p.fillRect(QRectF(0, -t.espacio, c.anchoTabla, alto + t.espacio), QColor(*t.fondo));
            if (t.borde > 0) {
                p.fillRect(QRectF(0, -t.espacio, float(t.borde), alto + t.espacio), QColor(0x80, 0x80, 0x80));
                p.fillRect(QRectF(c.anchoTabla - float(t.borde), -t.espacio, float(t.borde), alto + t.espacio),
                           QColor(0x80, 0x80, 0x80));
            }
            int col = 0;
            const float relleno = t.relleno, borde = t.borde > 0 ? 1.f : 0.f;
            for (size_t k = 0; k < b.celdas.size(); ++k) {
                const Celda &celda = b.celdas[k];
                if (size_t(col) >= c.x.size()) break;
                const float ancho = anchoCeldas(c, col, celda.columnas, t.espacio);
                const QRectF caja(c.x[size_t(col)], 0, ancho, alto);
                // Row over table and cell over row: the later colour covers the earlier one.
                if (b.fondoFila) p.fillRect(caja, QColor(*b.fondoFila));
                if (celda.fondo) p.fillRect(caja, QColor(*celda.fondo));
                if (borde > 0) {
                    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(caja.adjusted(0.5, 0.5, -0.5, -0.5));
                }
                if (celda.cuantas > 0) {
                    float h = 0;
                    for (const Linea &l : lineasCeldas_[k]) h += l.alto;
                    const float dentro = alto - 2 * relleno - 2 * borde;
                    // With 40 pixels inside and 16 of text the text starts 12 further down when
                    // centred and 24 when set at the bottom.
                    float ly = relleno + borde +
                               (celda.valinea == Centro ? (dentro - h) / 2 : celda.valinea == Derecha ? dentro - h : 0);
                    for (const Linea &l : lineasCeldas_[k]) {
                        dibujaLinea(b, l, caja.x() + relleno + borde, ly, ancho - 2 * relleno - 2 * borde, celda.alinea);
                        ly += l.alto;
                    }
                }
                col += celda.columnas;
            }
            p.restore();
        }
        // Draws one cut line at a given place. All the pieces share the baseline, so fonts of
        // different size and pictures stand on one level.
        void dibujaLinea(const Bloque &b, const Linea &l, float x0, float arriba, float ancho, int alinea)
        {
            QPainter &p = *p_;
            float x = x0 + (alinea == Centro ? (ancho - l.ancho) / 2 : alinea == Derecha ? ancho - l.ancho : 0);
            const float base = arriba + l.ascenso;
            for (int i = l.primera; i < l.primera + l.cuantas; ++i) {
                const Pieza &pz = b.piezas[size_t(i)];
                if (pz.imagen >= 0) {
                    QImageReader lector(b.imagenes.at(pz.imagen));
                    const QImage img = lector.read();
                    if (!img.isNull()) p.drawImage(QRectF(x, base - pz.alto, pz.ancho, pz.alto), img);
                } else if (pz.largo > 0) {
                    MedidaFuente &f = m_.de(pz.fuente);
                    p.setFont(f.fuente);
                    p.setPen(QColor(pz.color));
                    // Draws straight from the block's text without copying it.
                    p.drawText(QPointF(x, base), QString::fromRawData(b.texto.constData() + pz.inicio, pz.largo));
                }
                const bool sigue = i + 1 < l.primera + l.cuantas;
                if (pz.subrayado && pz.imagen < 0) {
                    // Under the blank too when the next word is underlined as well.
                    MedidaFuente &f = m_.de(pz.fuente);
                    const float largo = pz.ancho + (sigue && b.piezas[size_t(i + 1)].subrayado ? pz.espacio : 0);
                    const float grosor = std::max(1.f, float(f.metricas->lineWidth()));
                    // The underline is drawn as a filled bar and not by the font, so that it can
                    // run on under the blank between two underlined words.
                    p.fillRect(QRectF(x, base + float(f.metricas->underlinePos()), largo, grosor), QColor(pz.color));
                }
                x += pz.ancho;
                if (sigue) x += pz.espacio;
            }
        }
        // Puts a paragraph on the page line by line, from line `desde` on when its beginning is on
        // an earlier sheet.
        bool parrafo(Bloque &b, int desde)
        {
            MidePiezas(b, m_);
            const float ancho = d_.anchoUtil - 2 * kMargenCuerpo;
            // The whole paragraph is cut again even when only its end is drawn. The width and the
            // measures are those of the count, so the line number stored there means the same line
            // here.
            Corta(b, 0, int(b.piezas.size()), ancho, false, b.fuenteBase, m_, lineas_);
            // A P's room above (not at a page's top) and below.
            if (desde == 0 && conContenido) y += b.margen;
            for (size_t k = size_t(desde); k < lineas_.size(); ++k) {
                const Linea &l = lineas_[k];
                // A paragraph may be split between any two lines. The new page then remembers the
                // paragraph's beginning and the number of the line it goes on with.
                if (!cabe(l.alto) && !salta(b.inicio, int(k))) return false;
                if (p_) dibujaLinea(b, l, kMargenCuerpo, y, ancho, b.alinea);
                y += l.alto;
                conContenido = true;
            }
            y += b.margen;
            return true;
        }

        const Datos &d_;
        Medidas &m_;
        // Null while counting; all the drawing hangs on it, and y moves on the same way with it or
        // without.
        QPainter *p_;
        std::optional<Columnas> cols_;
        std::vector<std::vector<Linea>> lineasCeldas_;
        std::vector<Linea> lineas_;
    };

    // The count: the page read once, a table at a time. A table's rows are
    // measured for its columns as they come and kept, then laid out on the
    // pages; a table of more rows than are kept is read again for that.
    static constexpr size_t kFilasGuardadas = 4096;
    // Runs in the thread of its own. Blocks outside tables are placed as they come. From the start
    // of a table until its end the blocks are only gathered and measured, because no row can be
    // placed before the last one has had its say on the columns.
    void cuenta()
    {
        Medidas medidas(fuentes);
        LectorBloques lector(archivo, css, fuentes);
        Estado inicio;
        if (!lector.Abre(inicio)) {
            std::lock_guard<std::mutex> cierre(m);
            error = QStringLiteral("no se pudo leer la página");
            // The count is over although it failed: whoever waits has to be woken, and then finds
            // the error.
            contada = true;
            cambio.notify_all();
            return;
        }
        {
            std::lock_guard<std::mutex> cierre(m);
            inicios.push_back({inicio, 0});
        }
        Colocador c(*this, medidas, nullptr);
        c.y = kMargenCuerpo;
        c.columnasDe = [this](int id) { return columnasDe(id); };
        c.nuevaPagina = [&](const Estado &e, int linea) {
            std::lock_guard<std::mutex> cierre(m);
            inicios.push_back({e, linea});
            // Page n is complete once page n + 1 has begun, so the waiting caller is woken when
            // the list is longer than the number asked for.
            if (esperada > 0 && int(inicios.size()) > esperada) cambio.notify_all();
            return true;
        };
        // The table being read: its blocks (the one that begins it first), kept for reuse.
        std::vector<Bloque> tabla(1);
        size_t enTabla = 0;
        bool desbordada = false;
        std::optional<MedidaTabla> medida;
        Bloque suelto;
        while (!detener) {
            // While a table is gathered the block goes to the next place of the list, whose
            // entries keep their memory from one table to the next. Outside tables, and for rows
            // beyond the limit, one loose block is used over and over.
            Bloque &b = medida && !desbordada ? (tabla.size() <= enTabla ? tabla.emplace_back() : tabla[enTabla]) : suelto;
            if (!lector.Siguiente(b)) break;
            leidos = lector.posicion();
            if (!medida) {
                if (b.tipo != Bloque::InicioTabla) {
                    c.Coloca(b);
                    continue;
                }
                medida.emplace();
                desbordada = false;
                // Swapped instead of copied, so both blocks keep the memory they have.
                if (&b != &tabla[0]) std::swap(tabla[0], b);
                enTabla = 1;
                continue;
            }
            if (b.tipo == Bloque::Fila) {
                MidePiezas(b, medidas);
                medida->Fila(b);
                // From here on the rows are measured and let go. Those gathered before are not
                // used either, since the whole table will be read again.
                if (!desbordada && ++enTabla > kFilasGuardadas) desbordada = true;
                continue;
            }
            if (b.tipo != Bloque::FinTabla) {
                // A paragraph between its rows: laid out with them.
                if (!desbordada) ++enTabla;
                continue;
            }
            // The table is over: its columns, then its rows on the pages.
            {
                // Worked out before the lock is taken and stored before any row is placed, since
                // the rows fetch their columns from the shared list.
                Columnas cols = medida->Anchos(b.tabla, anchoUtil - 2 * kMargenCuerpo);
                std::lock_guard<std::mutex> cierre(m);
                if (columnas.size() <= size_t(b.tabla.id)) columnas.resize(size_t(b.tabla.id) + 1);
                columnas[size_t(b.tabla.id)] = std::move(cols);
            }
            medida.reset();
            if (!desbordada) {
                for (size_t k = 0; k < enTabla; ++k) c.Coloca(tabla[k]);
            } else {
                c.Coloca(tabla[0]);
                LectorBloques otra(archivo, css, fuentes);
                Bloque f;
                // The stored state is just inside the table, so the first block read is its first
                // row. The closing block stops the loop and is not placed here; the one already at
                // hand is placed after it.
                if (otra.Abre(tabla[0].inicio))
                    while (!detener && otra.Siguiente(f) && f.tipo != Bloque::FinTabla) c.Coloca(f);
            }
            c.Coloca(b);
            enTabla = 0;
        }
        if (medida && !detener) {   // a table the page never ended (the reader ends it first)
            for (size_t k = 0; k < enTabla && !desbordada; ++k) c.Coloca(tabla[k]);
        }
        std::lock_guard<std::mutex> cierre(m);
        aproximada = lector.aproximada();
        // A last page with nothing on it goes.
        if (inicios.size() > 1 && !c.conContenido) inicios.pop_back();
        // A count that was stopped is not reported as finished, as its list of pages is
        // incomplete.
        contada = !detener;
        leidos = tamano;
        cambio.notify_all();
    }
};

// Fixes the size of the page and reads the style sheets, and leaves the counting for later. The
// sheets have to be complete before any reader is made from them.
MaquetaPagina::MaquetaPagina(const QString &archivo, const QPageLayout &hoja) : d(std::make_unique<Datos>())
{
    d->archivo = archivo;
    d->hoja = hoja;
    const QRectF util = hoja.paintRect(QPageLayout::Point);
    // Points are 1/72 inch and CSS pixels 1/96: a printable width of 540 points is 720 pixels.
    d->anchoUtil = float(util.width() * 96.0 / 72.0);
    d->altoUtil = float(util.height() * 96.0 / 72.0);
    d->leeHojasEstilo();
}

// The thread works on the data this object owns, so it is told to stop and waited for before they
// go. It looks at the flag between blocks, so the wait is for the block in hand.
MaquetaPagina::~MaquetaPagina()
{
    d->detener = true;
    if (d->hilo.joinable()) d->hilo.join();
}

// Starts the count in its thread, once: the flag is tested and set under the lock, so two callers
// at the same time still start a single one.
void MaquetaPagina::CuentaAparte() const
{
    std::lock_guard<std::mutex> cierre(d->m);
    if (d->iniciada) return;
    d->iniciada = true;
    d->hilo = std::thread([this] { d->cuenta(); });
}

// Waits until page n can be drawn, or for the end of the count when n is 0 or less; a negative
// time waits without limit. It starts the count if nobody has. The answer tells whether the wait
// was met, not whether the page exists, so the caller still has to look at paginas or error.
bool MaquetaPagina::Espera(int n, int milisegundos) const
{
    CuentaAparte();
    std::unique_lock<std::mutex> cierre(d->m);
    const auto lista = [&] { return d->contada || d->detener || (n > 0 && int(d->inicios.size()) > n); };
    // Tells the counting thread which page to wake for; otherwise it would have to notify at each
    // page.
    d->esperada = n;
    if (milisegundos < 0) d->cambio.wait(cierre, lista);
    else d->cambio.wait_for(cierre, std::chrono::milliseconds(milisegundos), lista);
    d->esperada = 0;
    return lista();
}

// The pages that can be drawn by now. While the count goes on, the last one begun is left out
// because its end is not known yet; after an error there are none.
int MaquetaPagina::paginas() const
{
    std::lock_guard<std::mutex> cierre(d->m);
    const int n = int(d->inicios.size());
    return d->contada ? (d->error.isEmpty() ? n : 0) : std::max(0, n - 1);
}

bool MaquetaPagina::contada() const
{
    std::lock_guard<std::mutex> cierre(d->m);
    return d->contada;
}

QString MaquetaPagina::error() const
{
    std::lock_guard<std::mutex> cierre(d->m);
    return d->error;
}

bool MaquetaPagina::aproximada() const
{
    std::lock_guard<std::mutex> cierre(d->m);
    return d->aproximada;
}

// An atomic read without the lock, so a progress display does not hold up the count.
qint64 MaquetaPagina::leidos() const { return d->leidos; }
qint64 MaquetaPagina::tamano() const { return d->tamano; }
const QPageLayout &MaquetaPagina::hoja() const { return d->hoja; }
const QString &MaquetaPagina::archivo() const { return d->archivo; }

// Draws page n, counted from 1, into the rectangle `papel`. It can be called while the count still
// runs, for a page already complete. It answers false, with nothing drawn, for a number out of
// range, after an error or when the file does not open.
bool MaquetaPagina::Dibuja(QPainter &p, int n, const QRectF &papel) const
{
    Datos::Inicio inicio;
    {
        std::lock_guard<std::mutex> cierre(d->m);
        const int dibujables = d->contada ? int(d->inicios.size()) : int(d->inicios.size()) - 1;
        if (n < 1 || n > dibujables || !d->error.isEmpty()) return false;
        // Copied under the lock; the list may grow and move while the page is being drawn.
        inicio = d->inicios[size_t(n - 1)];
    }
    // The paper's points to the painter's units, and CSS pixels within the printable area.
    const QRectF pts = d->hoja.fullRectPoints();
    const QRectF util = d->hoja.paintRect(QPageLayout::Point);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.translate(papel.topLeft());
    // One scale both ways: the paper's shape is the layout's.
    const double escala = std::min(papel.width() / pts.width(), papel.height() / pts.height());
    p.scale(escala, escala);
    p.translate(util.topLeft());
    // Nothing is painted outside the printable area, not even by a row taller than the sheet.
    p.setClipRect(QRectF(0, 0, util.width(), util.height()));
    // From here on one unit is a CSS pixel, three quarters of a point, as the layout counts.
    p.scale(72.0 / 96.0, 72.0 / 96.0);
    Medidas medidas(d->fuentes);
    LectorBloques lector(d->archivo, d->css, d->fuentes);
    if (!lector.Abre(inicio.estado)) {
        p.restore();
        return false;
    }
    Datos::Colocador c(*d, medidas, &p);
    // The same starts as in the count: 8 pixels down on the first page and 0 on the others. With
    // other values the lines would not end where the next page begins.
    c.y = n == 1 ? Datos::kMargenCuerpo : 0;
    c.columnasDe = [this](int id) { return d->columnasDe(id); };
    // The first thing that does not fit belongs to the next page, so the drawing ends there.
    c.nuevaPagina = [](const Estado &, int) { return false; };
    Bloque b;
    bool primero = true;
    while (lector.Siguiente(b)) {
        // Only the first block can begin in its middle; those after it are placed from their first
        // line.
        if (!c.Coloca(b, primero ? inicio.linea : 0)) break;
        primero = false;
    }
    p.restore();
    return true;
}

// Decides whether a file is printed with this layout, true, or is to go to the browser. A file
// over the size limit is laid out here whatever it holds, without being read; a smaller one only
// when it has no rowspan and no table inside a cell. A file that is missing or cannot be read
// gives false.
bool ImprimeConMaqueta(const QString &archivo)
{
    const QFileInfo info(archivo);
    if (!info.isFile()) return false;
    if (info.size() > kBytesNavegador) return true;
    // A short page: the browser prints it when it holds what the layout draws only roughly.
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray t = f.readAll().toLower();
    if (t.contains("rowspan")) return false;
    int nivel = 0;   // tables open in cells
    bool enCelda = false;
    for (qsizetype i = t.indexOf('<'); i >= 0; i = t.indexOf('<', i + 1)) {
        const auto es = [&](const char *e) {
            const qsizetype n = qsizetype(std::strlen(e));
            // The character after the name must be no letter or digit, so "<thead" is not taken
            // for "<th", nor a longer name for "<table".
            return t.mid(i + 1, n) == e && (i + 1 + n >= t.size() || !std::isalnum(uchar(t.at(i + 1 + n))));
        };
        if (es("table")) {
            // A table opened while a cell is open is a nested one, which the layout would put
            // after the row.
            if (enCelda) return false;
            ++nivel;
        } else if (es("/table")) {
            // Held at zero, so a closing tag too many does not spoil the count for the tables
            // after it.
            nivel = std::max(0, nivel - 1);
            enCelda = false;
        } else if (es("td") || es("th")) {
            // A cell tag outside any table does not count as an open cell.
            enCelda = nivel > 0;
        } else if (es("/td") || es("/th") || es("/tr") || es("tr")) {
            enCelda = false;
        }
    }
    return true;
}
