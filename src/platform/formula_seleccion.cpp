#include "platform/formula_seleccion.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <optional>

namespace {

bool esNombreTabla(const QString &t)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(t).hasMatch();
}

bool esNombreCampo(const QString &c)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_ \\-]*$"));
    return re.match(c).hasMatch();
}

enum class Clase { Campo, Texto, Numero, Operador, Palabra, Simbolo, Fin };

struct Token {
    Clase clase = Clase::Fin;
    QString texto;        // the word, operator, symbol or literal text
    QString tabla;        // fields only
    int posicion = 0;     // 1-based, for messages
};

struct Falla {
    QString detalle;
    int posicion;
};

class Lector {
public:
    explicit Lector(const QString &f) : f_(f) {}

    QList<Token> tokens()
    {
        QList<Token> r;
        for (;;) {
            while (i_ < f_.size() && f_.at(i_).isSpace()) ++i_;
            Token t;
            t.posicion = int(i_) + 1;
            if (i_ >= f_.size()) {
                r << t;
                return r;
            }
            const QChar c = f_.at(i_);
            if (c == u'{') {
                const qsizetype fin = f_.indexOf(u'}', i_);
                if (fin < 0) throw Falla{QStringLiteral("falta la llave de cierre"), t.posicion};
                const QString dentro = f_.mid(i_ + 1, fin - i_ - 1).trimmed();
                const qsizetype punto = dentro.indexOf(u'.');
                t.clase = Clase::Campo;
                t.tabla = punto < 0 ? QString() : dentro.left(punto).trimmed();
                t.texto = dentro.mid(punto + 1).trimmed();
                if (punto < 0 || !esNombreTabla(t.tabla) || !esNombreCampo(t.texto))
                    throw Falla{QStringLiteral("campo no válido {%1}").arg(dentro), t.posicion};
                i_ = fin + 1;
            } else if (c == u'\'' || c == u'"') {
                ++i_;
                for (;;) {
                    if (i_ >= f_.size()) throw Falla{QStringLiteral("texto sin cerrar"), t.posicion};
                    if (f_.at(i_) == c) {
                        if (i_ + 1 < f_.size() && f_.at(i_ + 1) == c) {
                            t.texto += c;
                            i_ += 2;
                            continue;
                        }
                        ++i_;
                        break;
                    }
                    t.texto += f_.at(i_++);
                }
                t.clase = Clase::Texto;
            } else if (c.isDigit() || (c == u'.' && i_ + 1 < f_.size() && f_.at(i_ + 1).isDigit())) {
                while (i_ < f_.size() && (f_.at(i_).isDigit() || f_.at(i_) == u'.')) t.texto += f_.at(i_++);
                t.clase = Clase::Numero;
            } else if (c == u'<' || c == u'>' || c == u'=') {
                t.texto = c;
                ++i_;
                if (i_ < f_.size() && c != u'=' && (f_.at(i_) == u'=' || (c == u'<' && f_.at(i_) == u'>')))
                    t.texto += f_.at(i_++);
                t.clase = Clase::Operador;
            } else if (c.isLetter() || c == u'_') {
                while (i_ < f_.size() && (f_.at(i_).isLetterOrNumber() || f_.at(i_) == u'_')) t.texto += f_.at(i_++);
                t.clase = Clase::Palabra;
            } else if (QStringLiteral("()[],-").contains(c)) {
                t.texto = c;
                ++i_;
                t.clase = Clase::Simbolo;
            } else {
                throw Falla{QStringLiteral("carácter no admitido '%1'").arg(c), t.posicion};
            }
            r << t;
        }
    }

private:
    const QString &f_;
    qsizetype i_ = 0;
};

class Traductor {
public:
    Traductor(QList<Token> t, const ValidaCampo &valida) : t_(std::move(t)), valida_(valida) {}

    CondicionSQL traduce()
    {
        CondicionSQL c;
        if (actual().clase != Clase::Fin) c.sql = disyuncion();
        if (actual().clase != Clase::Fin) throw Falla{QStringLiteral("sobra '%1'").arg(actual().texto), actual().posicion};
        c.parametros = parametros_;
        c.tablas = tablas_;
        return c;
    }

    QString campo(const Token &t)
    {
        if (valida_ && !valida_(t.tabla, t.texto))
            throw Falla{QStringLiteral("el campo {%1.%2} no existe").arg(t.tabla, t.texto), t.posicion};
        bool vista = false;
        for (const QString &x : std::as_const(tablas_)) vista = vista || x.compare(t.tabla, Qt::CaseInsensitive) == 0;
        if (!vista) tablas_ << t.tabla;
        return CampoSQL(t.tabla, t.texto);
    }
    const QStringList &tablas() const { return tablas_; }

private:
    const Token &actual() const { return t_.at(qMin(i_, t_.size() - 1)); }
    Token toma() { return t_.at(qMin(i_++, t_.size() - 1)); }
    bool esPalabra(const char *p) const
    {
        return actual().clase == Clase::Palabra && actual().texto.compare(QLatin1StringView(p), Qt::CaseInsensitive) == 0;
    }
    bool esSimbolo(QChar s) const { return actual().clase == Clase::Simbolo && actual().texto == s; }
    void espera(QChar s)
    {
        if (!esSimbolo(s)) throw Falla{QStringLiteral("se esperaba '%1'").arg(s), actual().posicion};
        ++i_;
    }

    QString disyuncion()
    {
        QString s = conjuncion();
        while (esPalabra("or")) {
            ++i_;
            s = u'(' + s + QStringLiteral(" OR ") + conjuncion() + u')';
        }
        return s;
    }

    QString conjuncion()
    {
        QString s = negacion();
        while (esPalabra("and")) {
            ++i_;
            s = s + QStringLiteral(" AND ") + negacion();
        }
        return s;
    }

    QString negacion()
    {
        if (esPalabra("not")) {
            ++i_;
            return QStringLiteral("NOT (") + negacion() + u')';
        }
        if (esSimbolo(u'(')) {
            ++i_;
            const QString s = disyuncion();
            espera(u')');
            return u'(' + s + u')';
        }
        return comparacion();
    }

    // An operand in SQL: a field, or "?" with its value bound.
    QString operando()
    {
        const Token t = actual();
        if (t.clase == Clase::Campo) {
            ++i_;
            return campo(t);
        }
        if (t.clase == Clase::Palabra && t_.value(i_ + 1).clase == Clase::Simbolo && t_.value(i_ + 1).texto == u"(" &&
            !esPalabra("date") && !esPalabra("datetime"))
            throw Falla{QStringLiteral("la función '%1' no está admitida").arg(t.texto), t.posicion};
        if (std::optional<QVariant> v = literal()) {
            parametros_ << *v;
            return QStringLiteral("?");
        }
        throw Falla{t.clase == Clase::Fin ? QStringLiteral("la fórmula termina antes de tiempo")
                                          : QStringLiteral("no se entiende '%1'").arg(t.texto),
                    t.posicion};
    }

    std::optional<QVariant> literal()
    {
        const Token t = actual();
        if (t.clase == Clase::Texto) {
            ++i_;
            return QVariant(t.texto);
        }
        if (t.clase == Clase::Numero || (esSimbolo(u'-') && t_.value(i_ + 1).clase == Clase::Numero)) {
            const bool menos = t.clase == Clase::Simbolo;
            if (menos) ++i_;
            const Token n = toma();
            bool ok = false;
            QVariant v;
            if (n.texto.contains(u'.')) v = (menos ? -1 : 1) * n.texto.toDouble(&ok);
            else v = (menos ? -1 : 1) * n.texto.toLongLong(&ok);
            if (!ok) throw Falla{QStringLiteral("número no válido %1").arg(n.texto), n.posicion};
            return v;
        }
        if (esPalabra("true") || esPalabra("false")) return QVariant(toma().texto.toLower() == u"true");
        if (esPalabra("date") || esPalabra("datetime")) return fecha();
        return std::nullopt;
    }

    QVariant fecha()
    {
        const Token nombre = toma();
        espera(u'(');
        QList<int> partes;
        for (;;) {
            const Token n = toma();
            bool ok = n.clase == Clase::Numero && !n.texto.contains(u'.');
            if (ok) partes << n.texto.toInt(&ok);
            if (!ok) throw Falla{QStringLiteral("fecha no válida"), n.posicion};
            if (esSimbolo(u')')) break;
            espera(u',');
        }
        ++i_;
        const bool conHora = nombre.texto.compare(QLatin1StringView("datetime"), Qt::CaseInsensitive) == 0;
        const QDate d = partes.size() >= 3 ? QDate(partes[0], partes[1], partes[2]) : QDate();
        if (partes.size() == 3 && d.isValid()) return conHora ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant(d);
        if (partes.size() == 6 && d.isValid() && QTime(partes[3], partes[4], partes[5]).isValid())
            return QDateTime(d, QTime(partes[3], partes[4], partes[5]));
        throw Falla{QStringLiteral("fecha no válida"), nombre.posicion};
    }

    QString comparacion()
    {
        const int posicion = actual().posicion;
        if ((esPalabra("true") || esPalabra("false")) && t_.value(i_ + 1).clase != Clase::Operador)
            return toma().texto.toLower() == u"true" ? QStringLiteral("1 = 1") : QStringLiteral("1 = 0");
        const QString izquierda = operando();
        if (actual().clase == Clase::Operador) {
            const QString op = toma().texto;
            return izquierda + u' ' + op + u' ' + operando();
        }
        if (esPalabra("in")) {
            ++i_;
            if (esSimbolo(u'[')) {
                ++i_;
                QStringList lista;
                while (!esSimbolo(u']')) {
                    if (!lista.isEmpty()) espera(u',');
                    lista << operando();
                }
                ++i_;
                return lista.isEmpty() ? QStringLiteral("1 = 0")
                                       : izquierda + QStringLiteral(" IN (") + lista.join(QStringLiteral(", ")) + u')';
            }
            const QString desde = operando();
            if (!esPalabra("to")) throw Falla{QStringLiteral("se esperaba 'to'"), actual().posicion};
            ++i_;
            return izquierda + QStringLiteral(" BETWEEN ") + desde + QStringLiteral(" AND ") + operando();
        }
        if (esPalabra("like")) {
            ++i_;
            const Token patron = toma();
            if (patron.clase != Clase::Texto)
                throw Falla{QStringLiteral("'like' espera un texto"), patron.posicion};
            QString p;
            for (QChar c : patron.texto) {
                if (c == u'*') p += u'%';
                else if (c == u'?') p += u'_';
                else if (c == u'%' || c == u'_' || c == u'\\') p += u'\\' + QString(c);
                else p += c;
            }
            parametros_ << p;
            return izquierda + QStringLiteral(" LIKE ? ESCAPE '\\'");
        }
        throw Falla{QStringLiteral("se esperaba una comparación"), posicion};
    }

    QList<Token> t_;
    qsizetype i_ = 0;
    const ValidaCampo &valida_;
    QVariantList parametros_;
    QStringList tablas_;
};

QString mensaje(const QString &formula, const Falla &f)
{
    return QStringLiteral("La fórmula de selección no se puede usar: %1 (posición %2).\n%3")
        .arg(f.detalle)
        .arg(f.posicion)
        .arg(formula);
}

} // namespace

QString CampoSQL(const QString &tabla, const QString &campo)
{
    if (!esNombreTabla(tabla) || !esNombreCampo(campo)) return {};
    return u'[' + tabla + QStringLiteral("].[") + campo + u']';
}

ResultadoFormula TraduceFormulaSeleccion(const QString &formula, const ValidaCampo &valida)
{
    ResultadoFormula r;
    try {
        Lector lector(formula);
        Traductor t(lector.tokens(), valida);
        r.condicion = t.traduce();
        r.ok = true;
    } catch (const Falla &f) {
        r.error = mensaje(formula, f);
    }
    return r;
}

ResultadoFormula TraduceCamposOrden(const QStringList &campos, const ValidaCampo &valida)
{
    ResultadoFormula r;
    QStringList partes;
    for (const QString &c : campos) {
        QString campo = c.trimmed();
        const bool desc = campo.startsWith(u'-');
        if (campo.startsWith(u'-') || campo.startsWith(u'+')) campo = campo.mid(1).trimmed();
        try {
            const QList<Token> t = Lector(campo).tokens();
            if (t.size() != 2 || t.at(0).clase != Clase::Campo)
                throw Falla{QStringLiteral("un campo de orden es un campo entre llaves"), 1};
            Traductor tr({}, valida);
            partes << tr.campo(t.at(0)) + (desc ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
            for (const QString &tabla : tr.tablas())
                if (!r.condicion.tablas.contains(tabla, Qt::CaseInsensitive)) r.condicion.tablas << tabla;
        } catch (const Falla &f) {
            r.error = QStringLiteral("Campo de orden no válido: %1 (%2)").arg(c, f.detalle);
            return r;
        }
    }
    r.condicion.sql = partes.join(QStringLiteral(", "));
    r.ok = true;
    return r;
}
