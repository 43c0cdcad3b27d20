/*
 * Converts and tidies values as static functions without shared changing state: codes padded to a
 * width, numbers typed by people, texts, field names in SQL and stored passwords. The number
 * conversions share textoNumerico, which settles the separators first, and ConvierteEntero builds
 * on ConvierteMoneda. Input that cannot be read as a number gives zero instead of an error, so a
 * caller that must tell the two apart has to check the text itself.
 */
#include "platform/utilidades.h"

#include "platform/basedatos.h"

#include <QObject>
#include <QRegularExpression>

#include <cmath>

QVariant DLL_Utilidades::ValorNoNulo(const QVariant &valor)
{
    return valor.isNull() ? QVariant(QString()) : valor;
}

QVariant DLL_Utilidades::ValorNoNulo(const Field &campo)
{
    return ValorNoNulo(campo.Value());
}

QString DLL_Utilidades::CarpetaConBarra(const QString &carpeta)
{
    QString c = carpeta;
    while (c.size() > 1 && (c.endsWith(u'/') || c.endsWith(u'\\'))) c.chop(1);
    // The root is returned as it is; adding the separator would make it "//".
    if (c == u"/") return c;
    return c + u'/';
}

QString DLL_Utilidades::FormateaCodigo(const QString &codigo, int ancho)
{
    // Trimming first lets a code that is already padded be passed again with the same result.
    const QString c = codigo.trimmed();
    if (c.size() >= ancho) return c;
    // Needs at least one digit, so an empty code takes the other way and becomes all blanks.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    if (digitos.match(c).hasMatch()) return c.rightJustified(ancho, u' ');
    return c.leftJustified(ancho, u' ');
}

QString DLL_Utilidades::AlineaIzquierda(const QString &texto, int ancho)
{
    if (ancho <= 0) return {};
    return texto.leftJustified(ancho, u' ', true);
}

QString DLL_Utilidades::AlineaDerecha(const QString &texto, int ancho)
{
    if (ancho <= 0) return {};
    // A text that is too long loses its end, not its beginning: "12345" in width 3 gives "123".
    if (texto.size() >= ancho) return texto.left(ancho);
    return texto.rightJustified(ancho, u' ');
}

namespace {

// A number text with "." as its one decimal separator: "," or "." is taken
// as the decimal separator and the other as thousands separator.
QString textoNumerico(const QString &texto)
{
    QString t = texto.trimmed();
    t.remove(u'$').remove(u' ');
    // The last separator of each kind decides: in "1.234,56" the comma is later, so the dots go
    // and the result is "1234.56".
    const qsizetype coma = t.lastIndexOf(u','), punto = t.lastIndexOf(u'.');
    if (coma >= 0 && punto >= 0) {
        // The later one is the decimal separator, the other groups thousands.
        if (coma > punto) { t.remove(u'.'); t.replace(u',', u'.'); }
        else t.remove(u',');
    } else if (coma >= 0) {
        // A number has only one decimal separator, so several commas can only group: "1,234,567"
        // gives 1234567. A single comma is taken as decimal, so "1,234" gives 1.234.
        if (t.count(u',') > 1) t.remove(u',');
        else t.replace(u',', u'.');
    } else if (t.count(u'.') > 1) {
        t.remove(u'.');
    }
    return t;
}

} // namespace

Currency DLL_Utilidades::ConvierteMoneda(const QString &texto)
{
    const QString t = textoNumerico(texto);
    if (t.isEmpty()) return {};
    bool ok = false;
    const Currency c = Currency::desdeTexto(t, &ok);
    return ok ? c : Currency{};
}

double DLL_Utilidades::ConvierteDoble(const QString &texto)
{
    bool ok = false;
    const double d = textoNumerico(texto).toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0.0;
}

qint64 DLL_Utilidades::ConvierteEntero(const QString &texto)
{
    // Rounding comes before the division, which would otherwise just cut the fraction.
    return ConvierteMoneda(texto).redondeado(0).diezmilesimos() / Currency::kEscala;
}

QString DLL_Utilidades::LimpiaTexto(const QString &texto, bool quitaComillas)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (quitaComillas && (u == u'\'' || u == u'"')) continue;
        if ((u < 32 || (u >= 127 && u <= 0x9F)) && u != u'\t' && u != u'\r' && u != u'\n') continue;
        if (u == 0xFEFF || u == 0x200B || u == 0x200C || u == 0x200D || u == 0x2060) continue;
        r += c;
    }
    return r;
}

QString DLL_Utilidades::QuitaNulos(const QVariant &valor)
{
    if (valor.isNull()) return {};
    QString r = valor.toString();
    // The cut at NUL precedes the trimming, because the padding may stand in front of it: "FC  "
    // followed by NUL and leftovers gives "FC".
    const qsizetype nul = r.indexOf(QChar(0));
    if (nul >= 0) r.truncate(nul);
    qsizetype n = r.size();
    while (n > 0 && r.at(n - 1) == u' ') --n;
    r.truncate(n);
    return r;
}

QString DLL_Utilidades::QuitaCaracteres(const QString &texto, const QString &c1, const QString &c2, const QString &c3)
{
    QString r = texto;
    // Each argument is removed as a whole text, not letter by letter, and in turn, so a later one
    // sees what the earlier ones left.
    for (const QString &c : {c1, c2, c3})
        if (!c.isEmpty()) r.remove(c);
    return r;
}

QString DLL_Utilidades::ReemplazaTexto(const QString &texto, const QString &busca, const QString &reemplazo)
{
    // QString::replace would insert the replacement around every character if the searched text
    // were empty.
    if (busca.isEmpty()) return texto;
    QString r = texto;
    return r.replace(busca, reemplazo, Qt::CaseInsensitive);
}

QString DLL_Utilidades::ReemplazaCampo(const QString &texto, const QString &campo, const QString &nuevo)
{
    if (campo.isEmpty()) return texto;
    // The dot is not part of a name, so a qualifier stays: replacing "cuenta" by "saldo" turns
    // "t.cuenta = 'cuenta'" into "t.saldo = 'cuenta'" and leaves "cuenta_id" alone.
    auto letra = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    QString r;
    QChar comilla;   // inside a quoted text: its quote
    for (qsizetype i = 0; i < texto.size();) {
        const QChar c = texto.at(i);
        if (!comilla.isNull()) {
            // A doubled quote closes the text and opens it again at the next character, so what
            // follows still counts as quoted.
            if (c == comilla) comilla = QChar();
        } else if (c == u'\'' || c == u'"') {
            comilla = c;
        } else if ((i == 0 || !letra(texto.at(i - 1))) &&
                   QStringView(texto).mid(i, campo.size()).compare(campo, Qt::CaseInsensitive) == 0 &&
                   (i + campo.size() >= texto.size() || !letra(texto.at(i + campo.size())))) {
            // The new name is not searched again, so it may contain the old one.
            r += nuevo;
            i += campo.size();
            continue;
        }
        r += c;
        ++i;
    }
    return r;
}

int DLL_Utilidades::CuentaPalabras(const QString &texto)
{
    return int(texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size());
}

// The stored form: "~" and the hexadecimal digits of the UTF-8 bytes, each
// mixed with a running key. A stored text without the mark is taken as plain.
namespace {
constexpr unsigned char kClave[] = {0x5A, 0x13, 0xC7, 0x2E, 0x91, 0x64, 0xB8, 0x0D};
// XOR undoes itself, so coding and decoding both call this with the same byte position. Changing
// the key or the factor would make forms already stored unreadable.
unsigned char mezcla(unsigned char b, int i) { return b ^ kClave[i % sizeof kClave] ^ static_cast<unsigned char>(i * 29); }
}

QString DLL_Utilidades::CodificaClave(const QString &clave)
{
    // An empty password is stored as empty text, without the mark, and comes back unchanged
    // through the plain-text case of DecodificaClave.
    if (clave.isEmpty()) return {};
    const QByteArray u = clave.toUtf8();
    QByteArray r;
    r.reserve(u.size());
    for (int i = 0; i < u.size(); ++i) r.append(char(mezcla(static_cast<unsigned char>(u[i]), i)));
    return u'~' + QString::fromLatin1(r.toHex().toUpper());
}

QString DLL_Utilidades::DecodificaClave(const QString &guardada)
{
    if (!guardada.startsWith(u'~')) return guardada;
    const QByteArray h = QByteArray::fromHex(guardada.mid(1).toLatin1());
    QByteArray r;
    r.reserve(h.size());
    for (int i = 0; i < h.size(); ++i) r.append(char(mezcla(static_cast<unsigned char>(h[i]), i)));
    return QString::fromUtf8(r);
}

bool DLL_Utilidades::EsArregloControles(const QObject *control)
{
    if (!control) return false;
    if (control->property("index").isValid()) return true;
    // The digits have to end the name: "txtfields_3" belongs to an array, "txtfields_3a" does not.
    static const QRegularExpression indice(QStringLiteral("_\\d+$"));
    return indice.match(control->objectName()).hasMatch();
}

bool DLL_Utilidades::EstaEnLista(const QVariant &valor, const QVariantList &lista)
{
    const bool texto = valor.typeId() == QMetaType::QString;
    for (const QVariant &e : lista) {
        // One text on either side is enough to compare as text, so the number 5 equals "5 ".
        // Otherwise QVariant's own equality decides.
        if (texto || e.typeId() == QMetaType::QString) {
            QString a = valor.toString(), b = e.toString();
            while (a.endsWith(u' ')) a.chop(1);
            while (b.endsWith(u' ')) b.chop(1);
            if (a.compare(b, Qt::CaseInsensitive) == 0) return true;
        } else if (valor == e) {
            return true;
        }
    }
    return false;
}
