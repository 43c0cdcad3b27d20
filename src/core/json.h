#pragma once
// The lenient JSON reader. Besides standard JSON it takes single-quoted
// strings, unquoted member names, comments, parentheses as blanks and missing
// commas. It never throws to its caller: problems become lines of an error
// text given back to the caller, and the reader returns what it managed to read.
// There is no writer.

#include <QList>
#include <QPair>
#include <QHash>
#include <QString>

#include <memory>

// A decimal number: a 96-bit whole number and a scale of 0 to 28 digits.
class DecimalJSON {
public:
    DecimalJSON() = default;
    // Reads "+-0123456789.eE" text: "." is the decimal point (JSON's own form,
    // whatever the regional settings say). Raises error 13 for a text that is
    // not a number and 6 for one outside the decimal's range.
    static DecimalJSON desdeTexto(const QString &texto);

    bool negativo() const { return negativo_; }
    int escala() const { return escala_; }
    // Written with "." as decimal point and no trailing zeros: 1.5, -20, 0.25.
    QString texto() const;
    // The same with the user's decimal separator.
    QString textoRegional() const;
    double aDouble() const;
    bool operator==(const DecimalJSON &o) const;

private:
    unsigned __int128 mantisa_ = 0;
    int escala_ = 0;
    bool negativo_ = false;
};

class ObjetoJSON;
class ArregloJSON;

// One value of a JSON tree. Objects and arrays are shared by reference.
class ValorJSON {
public:
    enum class Tipo { Vacio, Nulo, Texto, Numero, Booleano, Objeto, Arreglo };

    ValorJSON() = default;   // empty: no value at all
    static ValorJSON nulo();
    static ValorJSON texto(const QString &t);
    static ValorJSON numero(const DecimalJSON &d);
    static ValorJSON booleano(bool b);
    static ValorJSON objeto(std::shared_ptr<ObjetoJSON> o);
    static ValorJSON arreglo(std::shared_ptr<ArregloJSON> a);

    Tipo tipo() const { return tipo_; }
    bool esVacio() const { return tipo_ == Tipo::Vacio; }
    bool esNulo() const { return tipo_ == Tipo::Nulo; }
    bool esTexto() const { return tipo_ == Tipo::Texto; }
    bool esNumero() const { return tipo_ == Tipo::Numero; }
    bool esBooleano() const { return tipo_ == Tipo::Booleano; }
    bool esObjeto() const { return tipo_ == Tipo::Objeto; }
    bool esArreglo() const { return tipo_ == Tipo::Arreglo; }

    const QString &aTexto() const { return texto_; }
    const DecimalJSON &aNumero() const { return numero_; }
    bool aBooleano() const { return booleano_; }
    // Null pointers unless the value is of that kind.
    std::shared_ptr<ObjetoJSON> aObjeto() const { return objeto_; }
    std::shared_ptr<ArregloJSON> aArreglo() const { return arreglo_; }

private:
    Tipo tipo_ = Tipo::Vacio;
    QString texto_;
    DecimalJSON numero_;
    bool booleano_ = false;
    std::shared_ptr<ObjetoJSON> objeto_;
    std::shared_ptr<ArregloJSON> arreglo_;
};

// Members in the order they were added; names unique, compared exactly.
class ObjetoJSON {
public:
    int Count() const { return int(miembros_.size()); }
    bool Exists(const QString &nombre) const { return indice_.contains(nombre); }
    // Raises error 457 when the name is already present.
    void Add(const QString &nombre, const ValorJSON &valor);
    // The member's value; empty when there is none.
    ValorJSON Item(const QString &nombre) const;
    const QList<QPair<QString, ValorJSON>> &miembros() const { return miembros_; }

private:
    QList<QPair<QString, ValorJSON>> miembros_;
    QHash<QString, int> indice_;
};

// Elements in reading order, addressed from 1.
class ArregloJSON {
public:
    int Count() const { return int(elementos_.size()); }
    void Add(const ValorJSON &valor) { elementos_.append(valor); }
    ValorJSON Item(int posicion) const;   // 1-based; empty outside
    const QList<ValorJSON> &elementos() const { return elementos_; }

private:
    QList<ValorJSON> elementos_;
};

// Reads an object or an array; anything else gives an empty value and the
// error text "Invalid JSON". The problems found go to `errores` (emptied
// first), one line each, every line quoting at most a short excerpt of the
// text; nothing of the reading is kept after the call.
ValorJSON ParsearJSON(const QString &texto, QString *errores = nullptr);

// The reading steps. `posicion` is the 1-based index of the next character;
// each step leaves it after what it read. They append to the reading's
// error text.
namespace JSON {

// What one reading holds while it runs.
struct Lectura {
    QString errores;
    int profundidad = 0;
    bool demasiadoProfundo = false;
};

void SaltarBlancos(const QString &texto, int &posicion);
ValorJSON ParsearValor(Lectura &l, const QString &texto, int &posicion);
ValorJSON ParsearObjeto(Lectura &l, const QString &texto, int &posicion);
ValorJSON ParsearArreglo(Lectura &l, const QString &texto, int &posicion);
QString ParsearClave(Lectura &l, const QString &texto, int &posicion);
QString ParsearCadena(const QString &texto, int &posicion);
// Raises error 13 (or 6) when the collected text is not a number.
ValorJSON ParsearNumero(const QString &texto, int &posicion);
bool ParsearBooleano(Lectura &l, const QString &texto, int &posicion);
ValorJSON ParsearNulo(Lectura &l, const QString &texto, int &posicion);

// Objects and arrays nested deeper than this stop with an error line.
inline constexpr int kProfundidadMaxima = 500;
// How much of the text an error line quotes.
inline constexpr int kLargoExtracto = 20;
} // namespace JSON
