/*
 * Reads JSON text into a tree of ValorJSON by recursive descent. ParsearJSON starts at the root
 * container, and ParsearObjeto and ParsearArreglo call ParsearValor, which picks a reader by the
 * first character and may come back to them. The readers share one 1-based position, passed by
 * reference and moved past whatever they consume, and most also share a Lectura that gathers error
 * lines and the nesting depth. Trouble inside a container ends that container with what it had
 * read so far. Numbers become DecimalJSON, an exact decimal made of a 96-bit mantissa and a scale.
 */
#include "core/json.h"

#include "core/string_builder.h"
#include "platform/error_ejecucion.h"

#include <QLocale>
#include <QRegularExpression>

// ---- decimal numbers --------------------------------------------------------

namespace {

constexpr int kEscalaMaxima = 28;
constexpr int kDigitosMaximos = 29;   // 2^96 - 1 has 29 digits
const unsigned __int128 kMantisaMaxima = (static_cast<unsigned __int128>(1) << 96) - 1;

[[noreturn]] void noCoincidenTipos()
{
    throw ErrorEjecucion(NumeroError::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
}

[[noreturn]] void desbordamiento()
{
    throw ErrorEjecucion(6, QStringLiteral("Desbordamiento"));
}

// Drops the last `k` digits, rounding half to even.
QString redondeaDigitos(const QString &digitos, int k)
{
    // With k = 1, "125" gives "12" and "135" gives "14": an exact half goes to the even neighbour.
    // "1251" with k = 2 gives "13", because the digits dropped are above the half.
    if (k <= 0) return digitos;
    // More digits dropped than there are means a value below a tenth of the last place kept, so it
    // rounds to zero. When k equals the length, the code below still decides between 0 and 1.
    if (k > digitos.size()) return QStringLiteral("0");
    QString quedan = digitos.left(digitos.size() - k);
    const QString fuera = digitos.right(k);
    bool sube = false;
    if (fuera.at(0) > u'5') sube = true;
    else if (fuera.at(0) == u'5') {
        const bool restoCero = fuera.mid(1).count(u'0') == fuera.size() - 1;
        const int ultimo = quedan.isEmpty() ? 0 : quedan.back().digitValue();
        sube = !restoCero || (ultimo % 2 == 1);
    }
    if (quedan.isEmpty()) quedan = QStringLiteral("0");
    if (sube) {
        // Carries through the nines: "996" with k = 1 keeps "99", turns it into "00" and then puts
        // a 1 in front, giving "100".
        int i = int(quedan.size()) - 1;
        while (i >= 0 && quedan.at(i) == u'9') quedan[i--] = u'0';
        if (i < 0) quedan.prepend(u'1');
        else quedan[i] = QChar(quedan.at(i).unicode() + 1);
    }
    return quedan;
}

QString sinCerosIzquierda(QString d)
{
    // Stops before the last character, so "000" becomes "0" and not an empty text.
    int i = 0;
    while (i < d.size() - 1 && d.at(i) == u'0') ++i;
    return d.mid(i);
}

} // namespace

// Works on the digits as text and converts them only at the end, so nothing passes through a
// double. The form allows "5." and ".5" but needs a digit on one side of the point; blanks are not
// accepted.
DecimalJSON DecimalJSON::desdeTexto(const QString &texto)
{
    static const QRegularExpression forma(QStringLiteral("^([+-]?)([0-9]*)(?:\\.([0-9]*))?(?:[eE]([+-]?[0-9]+))?$"));
    const QRegularExpressionMatch m = forma.match(texto);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) noCoincidenTipos();

    DecimalJSON d;
    QString digitos = sinCerosIzquierda(m.captured(2) + m.captured(3));
    // Leaves before the exponent is read, so zero with a huge exponent is still zero, and a minus
    // sign on it is dropped.
    if (digitos.isEmpty() || digitos.count(u'0') == digitos.size()) return d;   // zero

    qint64 exponente = 0;
    if (!m.captured(4).isEmpty()) {
        const QString e = m.captured(4);
        const bool menos = e.startsWith(u'-');
        const QString cifras = sinCerosIzquierda(e.mid(e.startsWith(u'+') || menos ? 1 : 0));
        // Leading zeros are gone by now, so the length measures the real size of the exponent. The
        // limit keeps the sums below small.
        if (cifras.size() > 6) {
            if (!menos) desbordamiento();
            return d;   // vanishingly small: zero
        }
        exponente = menos ? -cifras.toLongLong() : cifras.toLongLong();
    }
    // The value is digitos divided by 10^escala. "25e-3" gives 25 with scale 3; "1.5e3" gives 15
    // with scale -2, which the next step turns into 1500 with scale 0.
    qint64 escala = qint64(m.captured(3).size()) - exponente;

    if (escala < 0) {
        // Checked before the zeros are added, so a large exponent does not build a long text
        // first. The digits have no leading zeros here, so more than 29 of them cannot fit.
        if (digitos.size() - escala > kDigitosMaximos) desbordamiento();
        digitos += QString(int(-escala), u'0');
        escala = 0;
    }
    if (escala > kEscalaMaxima) {
        digitos = redondeaDigitos(digitos, int(escala - kEscalaMaxima));
        escala = kEscalaMaxima;
    }
    auto aMantisa = [](const QString &ds, unsigned __int128 &v) {
        // The length test comes first because it keeps v within 128 bits; 29 digits can still
        // exceed the 96-bit limit, which the final comparison catches.
        if (ds.size() > kDigitosMaximos) return false;
        v = 0;
        for (QChar c : ds) v = v * 10 + unsigned(c.digitValue());
        return v <= kMantisaMaxima;
    };
    unsigned __int128 v = 0;
    // Gives up one decimal at a time until the mantissa fits. With scale 0 only whole digits are
    // left, and dropping one of those would change the magnitude, so it is an overflow.
    while (!aMantisa(digitos, v)) {
        if (escala == 0) desbordamiento();
        digitos = redondeaDigitos(digitos, 1);
        --escala;
    }
    d.mantisa_ = v;
    d.escala_ = int(escala);
    // A negative number that has been rounded to zero carries no sign.
    d.negativo_ = m.captured(1) == u"-" && v != 0;
    return d;
}

QString DecimalJSON::texto() const
{
    QString ds;
    unsigned __int128 v = mantisa_;
    do {
        ds.prepend(QChar(u'0' + int(v % 10)));
        v /= 10;
    } while (v != 0);
    if (escala_ > 0) {
        // Makes sure a digit stands before the point: mantissa 5 with scale 3 becomes "0005" and
        // then "0.005".
        if (ds.size() <= escala_) ds.prepend(QString(escala_ - ds.size() + 1, u'0'));
        QString entero = ds.left(ds.size() - escala_);
        // Trailing zeros go, and the point with them when nothing is left: 1.50 gives "1.5" and
        // 2.00 gives "2". operator== relies on this single spelling for equal values.
        QString fraccion = ds.right(escala_);
        while (fraccion.endsWith(u'0')) fraccion.chop(1);
        ds = fraccion.isEmpty() ? entero : entero + u'.' + fraccion;
    }
    return negativo_ ? u'-' + ds : ds;
}

QString DecimalJSON::textoRegional() const
{
    // Only the point changes; no thousands separators are added.
    QString t = texto();
    return t.replace(u'.', QLocale().decimalPoint());
}

double DecimalJSON::aDouble() const
{
    return texto().toDouble();
}

bool DecimalJSON::operator==(const DecimalJSON &o) const
{
    // Compares the normalised texts because the same number can have different mantissas and
    // scales, as 150 with scale 2 and 15 with scale 1.
    return texto() == o.texto();
}

// ---- values -----------------------------------------------------------------

ValorJSON ValorJSON::nulo()
{
    ValorJSON v;
    v.tipo_ = Tipo::Nulo;
    return v;
}

ValorJSON ValorJSON::texto(const QString &t)
{
    ValorJSON v;
    v.tipo_ = Tipo::Texto;
    v.texto_ = t;
    return v;
}

ValorJSON ValorJSON::numero(const DecimalJSON &d)
{
    ValorJSON v;
    v.tipo_ = Tipo::Numero;
    v.numero_ = d;
    return v;
}

ValorJSON ValorJSON::booleano(bool b)
{
    ValorJSON v;
    v.tipo_ = Tipo::Booleano;
    v.booleano_ = b;
    return v;
}

// Keeps the pointer and does not copy the container, so ParsearObjeto can make the value first and
// fill the object afterwards. arreglo works the same way.
ValorJSON ValorJSON::objeto(std::shared_ptr<ObjetoJSON> o)
{
    ValorJSON v;
    v.tipo_ = Tipo::Objeto;
    v.objeto_ = std::move(o);
    return v;
}

ValorJSON ValorJSON::arreglo(std::shared_ptr<ArregloJSON> a)
{
    ValorJSON v;
    v.tipo_ = Tipo::Arreglo;
    v.arreglo_ = std::move(a);
    return v;
}

// miembros_ keeps the reading order and indice_ gives each name its place in it, so the two must
// grow together. A repeated name is refused before either changes, and the first value stays.
void ObjetoJSON::Add(const QString &nombre, const ValorJSON &valor)
{
    if (indice_.contains(nombre))
        throw ErrorEjecucion(457, QStringLiteral("Esta clave ya está asociada a un elemento de esta colección"));
    indice_.insert(nombre, int(miembros_.size()));
    miembros_.append({nombre, valor});
}

ValorJSON ObjetoJSON::Item(const QString &nombre) const
{
    // A missing name gives a default value and no error.
    const auto it = indice_.constFind(nombre);
    return it == indice_.cend() ? ValorJSON() : miembros_.at(*it).second;
}

ValorJSON ArregloJSON::Item(int posicion) const
{
    // Positions count from 1; one outside the array gives a default value.
    if (posicion < 1 || posicion > elementos_.size()) return {};
    return elementos_.at(posicion - 1);
}

// ---- the reader -------------------------------------------------------------

namespace {

const QString kFinLinea = QStringLiteral("\r\n");

bool dentro(const QString &t, int p) { return p >= 1 && p <= t.size(); }
// Outside the text this gives a null character, which matches none of the marks the readers
// compare with, so they can look at the current character without testing the end first.
QChar en(const QString &t, int p) { return dentro(t, p) ? t.at(p - 1) : QChar(); }
// The next characters from the position, as error lines quote them.
QString extracto(const QString &t, int p) { return t.mid(qMax(p, 1) - 1, JSON::kLargoExtracto); }

void agregaLinea(JSON::Lectura &l, const QString &linea) { l.errores += linea + kFinLinea; }

// Counts one level of nesting for the life of a container step.
class Nivel {
public:
    Nivel(JSON::Lectura &l, int posicion) : l_(l)
    {
        // The flag is not cleared again during the reading. The loops of all the open containers
        // test it, so one level too many ends the whole reading with a single error line.
        if (++l_.profundidad > JSON::kProfundidadMaxima && !l_.demasiadoProfundo) {
            l_.demasiadoProfundo = true;
            agregaLinea(l_, QStringLiteral("Nesting too deep at position ") + QString::number(posicion));
        }
    }
    // Runs on every way out of the container, so early returns and exceptions keep the depth
    // right.
    ~Nivel() { --l_.profundidad; }
    bool detener() const { return l_.demasiadoProfundo; }

private:
    JSON::Lectura &l_;
};

} // namespace

namespace JSON {

void SaltarBlancos(const QString &texto, int &posicion)
{
    if (posicion < 1) posicion = 1;
    bool marca = false, comentario = false, bloque = false;
    while (dentro(texto, posicion)) {
        const QChar c = en(texto, posicion);
        switch (c.unicode()) {
        case u'\r':
        case u'\n':
            // A line end closes a "//" comment but not a block one.
            if (!bloque) marca = comentario = false;
            break;
        case u'\t':
        case u' ':
        // Parentheses are passed over like blanks.
        case u'(':
        case u')':
            break;
        case u'/':
            if (bloque) {
                if (marca) marca = comentario = bloque = false;
            } else if (marca) {
                comentario = true;
                marca = false;
            } else {
                marca = true;
                comentario = false;
            }
            break;
        case u'*':
            if (marca) {
                marca = false;
                comentario = bloque = true;
            } else {
                marca = true;
            }
            break;
        default:
            if (!comentario) return;
            break;
        }
        ++posicion;
    }
}

ValorJSON ParsearValor(Lectura &l, const QString &texto, int &posicion)
{
    SaltarBlancos(texto, posicion);
    switch (en(texto, posicion).unicode()) {
    case u'{': return ParsearObjeto(l, texto, posicion);
    case u'[': return ParsearArreglo(l, texto, posicion);
    case u'"':
    case u'\'': return ValorJSON::texto(ParsearCadena(texto, posicion));
    case u't':
    case u'f': return ValorJSON::booleano(ParsearBooleano(l, texto, posicion));
    case u'n': return ParsearNulo(l, texto, posicion);
    // Any other character lands here as well. ParsearNumero then collects nothing, and the
    // conversion of the empty text throws for the enclosing container to catch.
    default: return ParsearNumero(texto, posicion);
    }
}

ValorJSON ParsearObjeto(Lectura &l, const QString &texto, int &posicion)
{
    auto objeto = std::make_shared<ObjetoJSON>();
    // Made before anything is read, so each early return below hands back the members gathered up
    // to then.
    const ValorJSON resultado = ValorJSON::objeto(objeto);
    SaltarBlancos(texto, posicion);
    if (en(texto, posicion) != u'{') {
        agregaLinea(l, QStringLiteral("Invalid Object at position ") + QString::number(posicion) + QStringLiteral(" : ") +
                    extracto(texto, posicion));
        return resultado;
    }
    const Nivel nivel(l, posicion);
    ++posicion;
    while (!nivel.detener()) {
        SaltarBlancos(texto, posicion);
        if (en(texto, posicion) == u'}') {
            ++posicion;
            return resultado;
        }
        if (en(texto, posicion) == u',') {
            ++posicion;
            SaltarBlancos(texto, posicion);
        } else if (!dentro(texto, posicion)) {
            agregaLinea(l, QStringLiteral("Missing '}': ") + texto.right(20));
            return resultado;
        }
        // The key must be read first: it leaves the position after the colon, where the value
        // begins.
        const QString nombre = ParsearClave(l, texto, posicion);
        try {
            // The value is read before Add sees the name, so a duplicate is noticed with its value
            // already consumed. The catch also takes number errors thrown by ParsearValor.
            objeto->Add(nombre, ParsearValor(l, texto, posicion));
        } catch (const ErrorEjecucion &e) {
            agregaLinea(l, e.Descripcion + QStringLiteral(": ") + nombre);
            return resultado;
        }
    }
    return resultado;
}

ValorJSON ParsearArreglo(Lectura &l, const QString &texto, int &posicion)
{
    auto arreglo = std::make_shared<ArregloJSON>();
    const ValorJSON resultado = ValorJSON::arreglo(arreglo);
    SaltarBlancos(texto, posicion);
    if (en(texto, posicion) != u'[') {
        agregaLinea(l, QStringLiteral("Invalid Array at position ") + QString::number(posicion) + QStringLiteral(" : ") +
                    extracto(texto, posicion));
        return resultado;
    }
    const Nivel nivel(l, posicion);
    ++posicion;
    while (!nivel.detener()) {
        SaltarBlancos(texto, posicion);
        if (en(texto, posicion) == u']') {
            ++posicion;
            return resultado;
        }
        if (en(texto, posicion) == u',') {
            ++posicion;
            SaltarBlancos(texto, posicion);
        } else if (!dentro(texto, posicion)) {
            agregaLinea(l, QStringLiteral("Missing ']': ") + texto.right(20));
            return resultado;
        }
        // Taken after the blanks have been skipped, so an unchanged position really means that no
        // part of a value was read.
        const int antes = posicion;
        try {
            const ValorJSON v = ParsearValor(l, texto, posicion);
            // A "t", "f" or "n" that is not true, false or null reads nothing:
            // its line is written, and reading it again would never end.
            if (posicion == antes && dentro(texto, posicion)) return resultado;
            arreglo->Add(v);
        } catch (const ErrorEjecucion &e) {
            agregaLinea(l, e.Descripcion + QStringLiteral(": ") + extracto(texto, posicion));
            return resultado;
        }
    }
    return resultado;
}

QString ParsearClave(Lectura &l, const QString &texto, int &posicion)
{
    SaltarBlancos(texto, posicion);
    bool dobles = false, simples = false;
    QString nombre;
    while (dentro(texto, posicion)) {
        const QChar c = en(texto, posicion);
        if (c == u'"' || c == u'\'') {
            ++posicion;
            // Each kind of quote has its own flag, switched on by the opening one and off by the
            // closing one.
            bool &comillas = c == u'"' ? dobles : simples;
            comillas = !comillas;
            if (!comillas) {
                SaltarBlancos(texto, posicion);
                // A closing quote must be followed by the colon. It is only looked at here; the
                // next turn of the loop consumes it and returns the name.
                if (en(texto, posicion) != u':') {
                    agregaLinea(l, QStringLiteral("Invalid Key at position ") + QString::number(posicion) +
                                QStringLiteral(" : ") + nombre);
                    return nombre;
                }
            }
        } else if (c == u':') {
            ++posicion;
            // Inside quotes a colon belongs to the name, so "a:b" is kept whole; outside them it
            // ends the key, which also lets unquoted keys through.
            if (!dobles && !simples) return nombre;
            nombre += c;
        } else if (c == u'\r' || c == u'\n' || c == u'\t' || c == u' ') {
            ++posicion;
        } else {
            nombre += c;
            ++posicion;
        }
    }
    return nombre;
}

QString ParsearCadena(const QString &texto, int &posicion)
{
    SaltarBlancos(texto, posicion);
    if (!dentro(texto, posicion)) return {};
    // Whichever quote opens the string must close it; the other kind is ordinary text inside. A
    // string cut off by the end of the text returns what was read, without an error line.
    const QChar delimitador = en(texto, posicion);
    ++posicion;
    cStringBuilder sb;
    while (dentro(texto, posicion)) {
        const QChar c = en(texto, posicion);
        if (c == delimitador) {
            ++posicion;
            return sb.toString();
        }
        if (c != u'\\') {
            sb.Append(QString(c));
            ++posicion;
            continue;
        }
        ++posicion;   // past the backslash
        if (!dentro(texto, posicion)) break;
        const QChar e = en(texto, posicion);
        switch (e.unicode()) {
        case u'"':
        case u'\\':
        case u'/':
        case u'\'': sb.Append(QString(e)); ++posicion; break;
        case u'b': sb.Append(QString(QChar(8))); ++posicion; break;
        case u'f': sb.Append(QString(QChar(12))); ++posicion; break;
        case u'n': sb.Append(QString(QChar(10))); ++posicion; break;
        case u'r': sb.Append(QString(QChar(13))); ++posicion; break;
        case u't': sb.Append(QString(QChar(9))); ++posicion; break;
        case u'u': {
            // The position counts from 1 and stands on the "u", so used as a 0-based index it
            // points at the character after it.
            const QString cuatro = texto.mid(posicion, 4);   // the four after the "u"
            char16_t unidad = 0;
            for (QChar h : cuatro) {
                // isDigit also accepts digits of other scripts, hence the limit to the first 128
                // codes. "0041" adds up to 4 * 16 + 1 = 65, the letter A.
                const int d = h.isDigit() && h.unicode() < 128 ? h.digitValue()
                              : (h.toLower() >= u'a' && h.toLower() <= u'f') ? h.toLower().unicode() - u'a' + 10
                                                                                : -1;
                if (d < 0) break;
                unidad = char16_t(unidad * 16 + d);
            }
            sb.Append(QString(QChar(unidad)));
            // Passes the "u" and its four characters even if the loop stopped early, but goes no
            // further than one past the end.
            posicion = qMin(posicion + 5, int(texto.size()) + 1);
            break;
        }
        default:
            break;   // the backslash is dropped; the character is read again
        }
    }
    return sb.toString();
}

ValorJSON ParsearNumero(const QString &texto, int &posicion)
{
    SaltarBlancos(texto, posicion);
    if (!dentro(texto, posicion)) return {};
    static const QString permitidos = QStringLiteral("+-0123456789.eE");
    QString recogido;
    // Takes any run of these characters in any order; desdeTexto judges the form, so "1-2" is
    // collected whole and then rejected by its exception.
    while (dentro(texto, posicion) && permitidos.contains(en(texto, posicion))) {
        recogido += en(texto, posicion);
        ++posicion;
    }
    // Inside a closed container at least a "]" or "}" follows a number, so reaching the end means
    // the text was cut and the digits may be incomplete.
    if (!dentro(texto, posicion)) return {};   // the text ended while collecting
    return ValorJSON::numero(DecimalJSON::desdeTexto(recogido));
}

bool ParsearBooleano(Lectura &l, const QString &texto, int &posicion)
{
    SaltarBlancos(texto, posicion);
    if (texto.mid(posicion - 1, 4) == u"true") {
        posicion += 4;
        return true;
    }
    if (texto.mid(posicion - 1, 5) == u"false") {
        posicion += 5;
        return false;
    }
    // The position stays where it was, which is how ParsearArreglo recognises that nothing was
    // read. ParsearNulo does the same.
    agregaLinea(l, QStringLiteral("Invalid Boolean at position ") + QString::number(posicion) + QStringLiteral(" : ") +
                extracto(texto, posicion));
    return false;
}

ValorJSON ParsearNulo(Lectura &l, const QString &texto, int &posicion)
{
    SaltarBlancos(texto, posicion);
    if (texto.mid(posicion - 1, 4) == u"null") {
        posicion += 4;
        return ValorJSON::nulo();
    }
    agregaLinea(l, QStringLiteral("Invalid null value at position ") + QString::number(posicion) + QStringLiteral(" : ") +
                extracto(texto, posicion));
    // A default value and not nulo(), which is kept for a real null.
    return {};
}

} // namespace JSON

// Accepts only an object or an array as the root and does not look at what follows its end. The
// returned value may be partial, so callers that need the whole text read must check that errores
// is empty; it may be null when they do not.
ValorJSON ParsearJSON(const QString &texto, QString *errores)
{
    JSON::Lectura l;
    ValorJSON r;
    int posicion = 1;
    JSON::SaltarBlancos(texto, posicion);
    const QChar c = en(texto, posicion);
    if (c == u'{') r = JSON::ParsearObjeto(l, texto, posicion);
    else if (c == u'[') r = JSON::ParsearArreglo(l, texto, posicion);
    else l.errores = QStringLiteral("Invalid JSON");
    if (errores) *errores = std::move(l.errores);
    return r;
}
