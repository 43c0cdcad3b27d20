/*
 * Writes commands as link texts and reads followed links back into a ComandoEnlace. On the way
 * out, names and values pass through codificaEn, which leaves plain characters alone and replaces
 * the rest, so the markers and separators around them stay unambiguous. On the way back, LeeEnlace
 * takes the last path segment of the address, LeeTextoEnlace picks the command by how the text
 * starts, and only then are the cut pieces decoded. Cutting before decoding is what keeps a stored
 * value from acting as a separator.
 */
#include "pages/enlaces.h"

#include <algorithm>
#include <array>

namespace {

// The characters a link keeps as they are: letters, digits and a few
// signs. Not "&", "'" nor "=": in a page's unquoted HREF an "&" starts a
// character reference that the browser decodes before the link reaches us,
// and the other two are no part of an unquoted attribute. Of ISO-8859-1,
// its letters, short of the four marker characters. Nothing beyond it.
constexpr std::array<bool, 256> kLlanosEnlace = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const bool letraODigito = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        const bool signo = c == '-' || c == '.' || c == '_' || c == '!' || c == '$' || c == '(' || c == ')' ||
                           c == '*' || c == '+' || c == ',' || c == ';' || c == ':' || c == '@';
        // The range runs from 0xC0 to 0xFB without the multiplication and division signs (0xD7,
        // 0xF7). So "ñ" (0xF1) is plain, while "ü" (0xFC, the same code as Barra) is not and is
        // written "~00FC".
        t[size_t(c)] = letraODigito || signo || (c >= 0xC0 && c < MarcaEnlace::Barra && c != 0xD7 && c != 0xF7);
    }
    return t;
}();

// The range test has to come first: it keeps codes of 256 and above from indexing past the table.
inline bool esLlano(char16_t c) { return c < 256 && kLlanosEnlace[c]; }

// Appends the link form of `texto` to `r`.
void codificaEn(QString &r, QStringView texto)
{
    if (std::all_of(texto.begin(), texto.end(), [](QChar ch) { return esLlano(ch.unicode()); })) {
        r += texto;   // the usual field name or code: nothing to mark
        return;
    }
    // "FC 1/2" becomes FC[253]1[252]2 and "&" becomes "~0026". "~" is not plain either and becomes
    // "~007E", so a "~" in the data is never taken for the start of a code. A character outside
    // the basic plane is written as two codes, one for each UTF-16 unit, and decoding joins them
    // again.
    for (QChar ch : texto) {
        const char16_t c = ch.unicode();
        if (c == u' ') r += QChar(MarcaEnlace::Blanco);
        else if (c == u'/') r += QChar(MarcaEnlace::Barra);
        else if (esLlano(c)) r += ch;
        else r += u'~' + QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    }
}

int valorHex(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    return -1;
}

bool empiezaCon(QStringView texto, const QString &marca)
{
    return texto.startsWith(marca, Qt::CaseInsensitive);
}

// "_TCorigen_FC_CpteOrigen_0001..." : the type and the voucher id.
bool leeComprobante(QStringView resto, ComandoEnlace &c)
{
    // The id is what follows the last marker: a type cannot move it.
    const qsizetype i = resto.lastIndexOf(MarcaEnlace::CpteOrigen, -1, Qt::CaseInsensitive);
    // Without the id marker the link is refused and the caller leaves the type at Ninguno.
    if (i < 0) return false;
    c.tc = DecodificaTextoEnlace(resto.left(i));
    c.idComprobante = DecodificaTextoEnlace(resto.mid(i + MarcaEnlace::CpteOrigen.size()));
    return true;
}

} // namespace

QString CodificaTextoEnlace(QStringView texto)
{
    QString r;
    r.reserve(texto.size());
    codificaEn(r, texto);
    return r;
}

QString DecodificaTextoEnlace(QStringView texto)
{
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar ch = texto[i];
        if (ch == QChar(MarcaEnlace::Blanco)) {
            r += u' ';
        } else if (ch == QChar(MarcaEnlace::Barra)) {
            // A code needs four characters after the "~"; a shorter tail such as "~00" at the end
            // of the text is kept as it stands.
            r += u'/';
        } else if (ch == u'~' && i + 4 < texto.size()) {
            int v = 0;
            bool ok = true;
            for (int k = 1; k <= 4 && ok; ++k) {
                const int h = valorHex(texto[i + k]);
                ok = h >= 0;
                // A bad digit adds -1 here, but it also clears ok, so the value is not used.
                v = v * 16 + h;
            }
            if (ok) {
                r += QChar(char16_t(v));
                // Skips the four digits, and the loop steps past the "~". What was decoded is not
                // read again: "~007E0041" gives "~0041", not "A".
                i += 4;
            } else {
                r += ch;
            }
        } else {
            r += ch;
        }
    }
    return r;
}

void AgregaTextoEnlace(QString &r, QStringView texto) { codificaEn(r, texto); }

void AgregaTextoEnlace(QString &r, QLatin1StringView texto)
{
    // char may be signed, and a code from 0x80 up would then be a negative index; hence the cast.
    const auto llano = [](char c) { return kLlanosEnlace[static_cast<unsigned char>(c)]; };
    if (std::all_of(texto.begin(), texto.end(), llano)) {
        r.append(texto);
        return;
    }
    codificaEn(r, QString(texto));
}

QString LinkCampoValor(const QList<ParCampoValor> &pares)
{
    if (pares.isEmpty()) return {};
    // One unit for the start character and two separators per pair: CODIGO with 12 gives 1 + 6 + 2
    // + 2 = 11. Encoded characters take more room, so this is only a first estimate and the string
    // grows when needed.
    qsizetype largo = 1;
    for (const ParCampoValor &p : pares) largo += p.campo.size() + p.valor.size() + 2;
    QString r;
    r.reserve(largo + 8);
    r += QChar(MarcaEnlace::Inicio);
    for (const ParCampoValor &p : pares) {
        codificaEn(r, p.campo);
        r += QChar(MarcaEnlace::Separador);
        codificaEn(r, p.valor);
        // The separator also follows the last value, so the text ends in an empty piece that
        // LeeTextoEnlace has to drop.
        r += QChar(MarcaEnlace::Separador);
    }
    return r;
}

QString LinkComprobante(const QString &tc, const QString &idComprobante)
{
    return MarcaEnlace::Comprobante + CodificaTextoEnlace(tc) + MarcaEnlace::CpteOrigen +
           CodificaTextoEnlace(idComprobante);
}

QString LinkModificar(const QString &tc, const QString &idComprobante)
{
    return MarcaEnlace::Modificar + CodificaTextoEnlace(tc) + MarcaEnlace::CpteOrigen +
           CodificaTextoEnlace(idComprobante);
}

QString LinkArticulo(const QString &codigo)
{
    // Trimmed before encoding, since afterwards an outer blank would be a [253] that trimming no
    // longer removes.
    return MarcaEnlace::Articulo + CodificaTextoEnlace(codigo.trimmed());
}

QString LinkInsertar()
{
    return MarcaEnlace::Insertar;
}

ComandoEnlace LeeTextoEnlace(QStringView texto)
{
    ComandoEnlace c;
    c.texto = texto.toString();
    if (texto.startsWith(QChar(MarcaEnlace::Inicio))) {
        // CODIGO[255]12[255] splits into "CODIGO", "12" and "": the first two make a pair and the
        // empty third ends the loop. A last name with no value after it is kept with an empty
        // value.
        const QList<QStringView> partes = texto.mid(1).split(QChar(MarcaEnlace::Separador));
        for (qsizetype i = 0; i < partes.size(); i += 2) {
            if (i + 1 >= partes.size() && partes[i].isEmpty()) break;   // the closing separator
            c.pares.append({DecodificaTextoEnlace(partes[i]),
                            i + 1 < partes.size() ? DecodificaTextoEnlace(partes[i + 1]) : QString()});
        }
        c.tipo = ComandoEnlace::CampoValor;
    } else if (empiezaCon(texto, MarcaEnlace::Comprobante)) {
        // The type is set only when both parts were found, so a cut-off link stays Ninguno.
        if (leeComprobante(texto.mid(MarcaEnlace::Comprobante.size()), c)) c.tipo = ComandoEnlace::Comprobante;
    } else if (empiezaCon(texto, MarcaEnlace::Modificar)) {
        if (leeComprobante(texto.mid(MarcaEnlace::Modificar.size()), c)) c.tipo = ComandoEnlace::Modificar;
    } else if (empiezaCon(texto, MarcaEnlace::Articulo)) {
        c.articulo = DecodificaTextoEnlace(texto.mid(MarcaEnlace::Articulo.size()));
        c.tipo = ComandoEnlace::Articulo;
    } else if (empiezaCon(texto, MarcaEnlace::Bloquear)) {
        const qsizetype i = texto.indexOf(MarcaEnlace::CpteOrigen, 0, Qt::CaseInsensitive);
        if (i >= 0) {
            // The id is the 13 characters after the marker (4 + 8 + 1, as sucursal, numero and
            // letra split it); what follows it, such as "@1", is not part of it.
            c.idComprobante = DecodificaTextoEnlace(texto.mid(i + MarcaEnlace::CpteOrigen.size(), 13));
            c.finalizado = texto.contains(QStringLiteral("@1"));
            c.tipo = ComandoEnlace::Bloquear;
        }
    } else if (texto.compare(MarcaEnlace::Insertar, Qt::CaseInsensitive) == 0) {
        c.tipo = ComandoEnlace::Insertar;
    }
    if (c.tipo == ComandoEnlace::Ninguno) {
        c.tc.clear();
        c.idComprobante.clear();
    }
    return c;
}

std::optional<QString> TextoDeEnlace(const QUrl &url)
{
    // Our links are relative: the browser reports them inside the page's
    // folder, and a link is always one path segment.
    if (!url.isValid() || url.scheme().compare(QStringLiteral("file"), Qt::CaseInsensitive) != 0 ||
        url.hasQuery() || url.hasFragment())
        return std::nullopt;
    // The browser may report characters such as [254] percent-encoded, so the path is decoded
    // before its shape is read. A "%" inside a value was written "~0025" and is not touched by
    // this. With no "/" in the path, lastIndexOf gives -1 and the whole path is taken.
    const QString ruta = url.path(QUrl::FullyDecoded);
    return ruta.mid(ruta.lastIndexOf(u'/') + 1);
}

ComandoEnlace LeeEnlace(const QUrl &url)
{
    // An address that is not a link of the pages keeps the type Ninguno, with the full address in
    // texto.
    if (const std::optional<QString> t = TextoDeEnlace(url)) return LeeTextoEnlace(*t);
    ComandoEnlace c;
    c.texto = url.toString();
    return c;
}

QString ValorCampoEnlace(const QList<ParCampoValor> &pares, const QString &campo)
{
    // When a name is repeated the first pair wins. A missing field and a blank one both give an
    // empty text, so the caller cannot tell them apart.
    for (const ParCampoValor &p : pares)
        if (p.campo.compare(campo, Qt::CaseInsensitive) == 0) return p.valor.trimmed();
    return {};
}
