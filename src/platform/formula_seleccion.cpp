/*
 * Turns formulas such as {Ventas.Total} > 100 and {@Neto} * 2, and lists of sort fields, into SQL
 * text with "?" for the literals, the values in order and the tables named. Lector cuts the text
 * into tokens. Traductor reads them by recursive descent, one method per precedence level, and
 * each method returns a Nodo that its caller builds into a larger one. The public functions then
 * shape the last Nodo as a WHERE condition or as a value. Named formulas are translated by nested
 * Traductor objects that share one Memoria, so the nesting and expansion limits hold across them.
 * Errors travel as Falla exceptions, which the public functions turn into messages.
 */
#include "platform/formula_seleccion.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QHash>
#include <QSet>

#include <memory>

namespace {

// Field names go between brackets in the SQL with no escaping, so this pattern must keep refusing
// "]". Blanks, hyphens and a leading digit are allowed: "Total Neto", "2-A".
bool esNombreCampo(const QString &c)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_ \\-]*$"));
    return re.match(c).hasMatch();
}

// Stricter than field names: no hyphen and no leading digit. Blanks inside are fine.
bool esNombreFormula(const QString &c)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_ ]*$"));
    return re.match(c).hasMatch();
}

// Palabra covers keywords and function names alike; the translator tells them apart by comparing
// the text without regard to case. Fin closes each token list.
enum class ClaseFormulaSeleccion { Campo, Formula, Texto, Numero, Fecha, Operador, Palabra, Simbolo, Fin };

// The default class is Fin, so a token left unfilled serves as the end mark.
struct TokenFormulaSeleccion {
    ClaseFormulaSeleccion clase = ClaseFormulaSeleccion::Fin;
    QString texto;        // the word, operator, symbol, literal text or formula name
    QString tabla;        // fields only
    QVariant fecha;       // date literals in "#"
    int posicion = 0;     // 1-based, for messages
};

// Thrown by the reader and the translator to abandon the whole formula at the first error. The
// position counts from 1 in the text being read, which for a named formula is its own text, not
// the outer one.
struct Falla {
    QString detalle;
    int posicion;
};

// "#31/01/2026#", "#2026-01-31#", "#2026/01/31 10:30#", "#31/01/2026 10:30:15#".
QVariant fechaEntreNumerales(const QString &t)
{
    // Groups 1 to 3 hold year, month and day of the ISO form; groups 4 to 6 hold day, month and
    // year of the other; groups 7 to 9 hold the time. "31/01/2026 10:30" fills 4 to 8 and leaves 1
    // to 3 and 9 empty.
    static const QRegularExpression re(QStringLiteral(
        "^\\s*(?:(\\d{4})[-/](\\d{1,2})[-/](\\d{1,2})|(\\d{1,2})/(\\d{1,2})/(\\d{4}))(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch()) return {};
    const bool iso = !m.captured(1).isEmpty();
    const QDate d = iso ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt())
                        : QDate(m.captured(6).toInt(), m.captured(5).toInt(), m.captured(4).toInt());
    // The pattern checks only digit counts; 31/02/2026 matches it and is refused here.
    if (!d.isValid()) return {};
    // Without a time the result is a QDate, with one a QDateTime. textoConstante and the bound
    // value depend on that difference.
    if (m.captured(7).isEmpty()) return d;
    // Missing seconds give an empty group, which toInt() reads as 0: "10:30" becomes 10:30:00.
    const QTime h(m.captured(7).toInt(), m.captured(8).toInt(), m.captured(9).toInt());
    return h.isValid() ? QVariant(QDateTime(d, h)) : QVariant();
}

// Reads one formula from start to end. i_ is never set back, so a Lector serves for a single call
// of tokens().
class Lector {
public:
    explicit Lector(const QString &f) : f_(f) {}

    // Each turn skips blanks, then picks the kind of token from its first character. The list ends
    // with one Fin token placed just past the text, so an error for a formula that stops short
    // still has a position.
    QList<TokenFormulaSeleccion> tokens()
    {
        QList<TokenFormulaSeleccion> r;
        for (;;) {
            while (i_ < f_.size() && f_.at(i_).isSpace()) ++i_;
            TokenFormulaSeleccion t;
            t.posicion = int(i_) + 1;
            if (i_ >= f_.size()) {
                r << t;
                return r;
            }
            const QChar c = f_.at(i_);
            if (c == u'{') {
                // The first "}" closes the braces; there is no way to write one inside a name.
                const qsizetype fin = f_.indexOf(u'}', i_);
                if (fin < 0) throw Falla{QStringLiteral("falta la llave de cierre"), t.posicion};
                const QString dentro = f_.mid(i_ + 1, fin - i_ - 1).trimmed();
                if (dentro.startsWith(u'@')) {
                    t.clase = ClaseFormulaSeleccion::Formula;
                    t.texto = dentro.mid(1).trimmed();
                    if (!esNombreFormula(t.texto))
                        throw Falla{QStringLiteral("nombre de fórmula no válido {%1}").arg(dentro), t.posicion};
                } else {
                    // The first dot separates table from field: {Ventas.Total Neto} gives table
                    // "Ventas" and field "Total Neto". Without a dot the token is refused, as the
                    // table is needed for the SQL and for the list of tables.
                    const qsizetype punto = dentro.indexOf(u'.');
                    t.clase = ClaseFormulaSeleccion::Campo;
                    t.tabla = punto < 0 ? QString() : dentro.left(punto).trimmed();
                    t.texto = dentro.mid(punto + 1).trimmed();
                    if (punto < 0 || !EsNombreTabla(t.tabla) || !esNombreCampo(t.texto))
                        throw Falla{QStringLiteral("campo no válido {%1}").arg(dentro), t.posicion};
                }
                i_ = fin + 1;
            } else if (c == u'\'' || c == u'"') {
                ++i_;
                for (;;) {
                    if (i_ >= f_.size()) throw Falla{QStringLiteral("texto sin cerrar"), t.posicion};
                    if (f_.at(i_) == c) {
                        // A doubled quote stands for one quote of the text: 'it''s' gives it's.
                        // The other kind of quote needs no doubling, since only the opening
                        // character c is looked for.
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
                t.clase = ClaseFormulaSeleccion::Texto;
            } else if (c == u'#') {
                const qsizetype fin = f_.indexOf(u'#', i_ + 1);
                if (fin < 0) throw Falla{QStringLiteral("fecha sin cerrar"), t.posicion};
                t.texto = f_.mid(i_ + 1, fin - i_ - 1);
                // Checked here, so that the translator can bind t.fecha without looking at it
                // again.
                t.fecha = fechaEntreNumerales(t.texto);
                if (!t.fecha.isValid()) throw Falla{QStringLiteral("fecha no válida #%1#").arg(t.texto), t.posicion};
                t.clase = ClaseFormulaSeleccion::Fecha;
                i_ = fin + 1;
            } else if (c.isDigit() || (c == u'.' && i_ + 1 < f_.size() && f_.at(i_ + 1).isDigit())) {
                while (i_ < f_.size() && (f_.at(i_).isDigit() || f_.at(i_) == u'.')) t.texto += f_.at(i_++);
                // Takes digits and dots greedily, so "1.2.3" is one token that numero() refuses
                // later. A minus sign is never part of the number; unario() joins it.
                t.clase = ClaseFormulaSeleccion::Numero;
            } else if (c == u'<' || c == u'>' || c == u'=') {
                t.texto = c;
                ++i_;
                // Gives only <, <=, <>, >, >= and =. comparacion() copies this text into the SQL
                // as it stands, so anything added here must also be an operator of the engine.
                if (i_ < f_.size() && c != u'=' && (f_.at(i_) == u'=' || (c == u'<' && f_.at(i_) == u'>')))
                    t.texto += f_.at(i_++);
                t.clase = ClaseFormulaSeleccion::Operador;
            } else if (c.isLetter() || c == u'_') {
                while (i_ < f_.size() && (f_.at(i_).isLetterOrNumber() || f_.at(i_) == u'_')) t.texto += f_.at(i_++);
                t.clase = ClaseFormulaSeleccion::Palabra;
            } else if (QStringLiteral("()[],-+*/&").contains(c)) {
                t.texto = c;
                ++i_;
                t.clase = ClaseFormulaSeleccion::Simbolo;
            } else {
                throw Falla{QStringLiteral("carácter no admitido '%1'").arg(c), t.posicion};
            }
            r << t;
        }
    }

private:
    // A reference, not a copy: the string must outlive the Lector.
    const QString &f_;
    qsizetype i_ = 0;
};

// One translated piece: its SQL, the values of its "?" in order, its type.
struct Nodo {
    // Holds one "?" for each value in par, in the same order. Code that joins pieces must append
    // their values in the order in which their SQL appears, or values end up bound to the wrong
    // places.
    QString sql;
    QVariantList par;
    // Desconocido means that the type was not given. It passes the numeric checks, and two such
    // operands of "+" are refused as ambiguous.
    TipoFormula tipo = TipoFormula::Desconocido;
    bool predicado = false;            // a condition (comparison, and/or...), not a value
    // The value known without running the query. Arithmetic does not fold: 1 + 2 has none, while
    // "A" & 5 has "A5".
    std::optional<QVariant> constante; // made of literals only
    // Cleared once the SQL is wrapped in parentheses or in a CASE, so that a later "&" takes the
    // piece whole instead of its parts.
    QStringList partesConcat;          // the parts when this is a CONCAT of ours
    bool esCampo = false;              // a field, as it is
    // Lets logica() turn a chain of "or" over the same field into an IN list. It is set only when
    // the other side is a single bound literal.
    QString igualA;                    // "field = one value": the field's SQL
    int posicion = 0;
};

// Text a literal contributes to a constant join. Dates come out day first, and a date with time
// keeps hours and minutes only.
QString textoConstante(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    default: return v.toString();
    }
}

// Nesting deeper than this (parentheses, functions, "not", "if", named
// formulas within named formulas) is refused: no real formula comes near it,
// and the translation stays far from the stack's end.
constexpr int kProfundidadMaxima = 64;
// The text that named formulas may expand to, all their uses counted: a
// formula that names another twice, and so on, doubles at every step.
constexpr qsizetype kExpansionMaxima = 4 * 1024 * 1024;
// Terms joined flat by "and" / "or" (and parts of one CONCAT); longer chains
// are grouped in parentheses of that many, so that the engine's parser and
// expression tree stay shallow however long the chain. (The embedded engine
// has been seen to mix up the arguments of thousands of nested calls of 64
// arguments each; of 16 it reads them right.)
constexpr int kTerminosPorGrupo = 16;
constexpr int kPartesPorConcat = 16;

// Writes terms joined by `union` into `sql`, each term once: up to `grupo`
// of them flat, more in balanced parenthesised groups of at most `grupo`.
// `abre` and `cierra` surround every group.
void escribeGrupos(QString &sql, const QStringList &terminos, qsizetype desde, qsizetype hasta, QStringView union_,
                   int grupo, QStringView abre, QStringView cierra)
{
    // With n = 17 and grupo = 16, the size is (17 + 15) / 16 = 2, which gives eight pairs and a
    // last term on its own. With n = 300 the size is 19, still over 16, so each group is split
    // again.
    const qsizetype n = hasta - desde;
    if (n <= grupo) {
        for (qsizetype i = desde; i < hasta; ++i) {
            if (i > desde) sql += union_;
            sql += terminos.at(i);
        }
        return;
    }
    // `grupo` groups of nearly the same size.
    const qsizetype tamano = (n + grupo - 1) / grupo;
    for (qsizetype i = desde; i < hasta; i += tamano) {
        if (i > desde) sql += union_;
        const qsizetype fin = qMin(hasta, i + tamano);
        // A lone term at the end needs no group around it.
        if (fin - i == 1) {
            sql += terminos.at(i);
            continue;
        }
        sql += abre;
        // Order is kept at every depth, so the values gathered term by term still match the "?"
        // marks.
        escribeGrupos(sql, terminos, i, fin, union_, grupo, abre, cierra);
        sql += cierra;
    }
}

// What the translators of one formula share: the named formulas already
// translated (each is translated once, however often it is used) and the
// text their uses have added.
struct Memoria {
    // Keyed by the name in capitals, so {@Neto} and {@NETO} share one entry.
    QHash<QString, std::shared_ptr<const Nodo>> formulas;
    // Kept beside the SQL because a reused formula is not read again, and its tables would
    // otherwise be missing from the translators that name it later.
    QHash<QString, QStringList> tablasFormulas;
    // Grows by the length of the formula's SQL at each use, the first included.
    qsizetype expandido = 0;
};

// The grammar has one entry, disyuncion(), for conditions and values alike; whoever needs one or
// the other converts the result with aCondicion() or aValor(). The context is held by reference
// and must outlive the object.
class Traductor {
public:
    Traductor(QList<TokenFormulaSeleccion> t, const ContextoFormula &ctx, QSet<QString> enCurso = {}, int profundidad = 0,
              std::shared_ptr<Memoria> memoria = nullptr)
        : t_(std::move(t)), ctx_(ctx), enCurso_(std::move(enCurso)), profundidad_(profundidad),
          memoria_(memoria ? std::move(memoria) : std::make_shared<Memoria>()) {}

    Nodo todo()
    {
        // Empty or blank text gives a Nodo with empty SQL. The callers decide: a selection formula
        // accepts it, an expression or a named formula does not.
        if (actual().clase == ClaseFormulaSeleccion::Fin) return {};
        Nodo n = disyuncion();
        // The grammar stops at the first token it cannot use, so leftovers must be refused here.
        // In a = b = c the second "=" is such a leftover.
        if (actual().clase != ClaseFormulaSeleccion::Fin) throw Falla{QStringLiteral("sobra '%1'").arg(actual().texto), actual().posicion};
        return n;
    }

    // A condition for a WHERE.
    Nodo aCondicion(Nodo n) const
    {
        if (n.predicado) return n;
        // A literal true or false cannot stand alone in a WHERE. The new Nodo starts with no
        // values, which drops the "?" and its value together.
        if (n.constante && n.constante->typeId() == QMetaType::Bool) {
            Nodo r;
            r.sql = n.constante->toBool() ? QStringLiteral("1 = 1") : QStringLiteral("1 = 0");
            r.predicado = true;
            r.tipo = TipoFormula::Logico;
            return r;
        }
        // A logical value, such as a bit field, becomes a condition by comparing it with 0:
        // {Ventas.Activo} gives [Ventas].[Activo] <> 0. A field of undeclared type does not get
        // this far and must be compared explicitly.
        if (n.tipo == TipoFormula::Logico) {
            n.sql += QStringLiteral(" <> 0");
            n.predicado = true;
            n.constante.reset();
            return n;
        }
        throw Falla{QStringLiteral("se esperaba una comparación"), n.posicion};
    }

    // A value for a SELECT list, a function argument or a comparison side.
    static Nodo aValor(Nodo n)
    {
        // The SQL dialect keeps conditions and values apart, so a condition used as a value
        // becomes 1 or 0. An unknown result (a comparison with NULL) also falls to the ELSE and
        // gives 0.
        if (!n.predicado) return n;
        n.sql = QStringLiteral("CASE WHEN ") + n.sql + QStringLiteral(" THEN 1 ELSE 0 END");
        n.predicado = false;
        n.tipo = TipoFormula::Logico;
        n.partesConcat.clear();
        return n;
    }

    Nodo campo(const TokenFormulaSeleccion &t)
    {
        TipoFormula tipo = TipoFormula::Desconocido;
        // With no field callback every well-formed name is accepted, with its type unknown. With
        // one, a field it does not know stops the translation.
        if (ctx_.campo) {
            const std::optional<TipoFormula> dado = ctx_.campo(t.tabla, t.texto);
            if (!dado) throw Falla{QStringLiteral("el campo {%1.%2} no existe").arg(t.tabla, t.texto), t.posicion};
            tipo = *dado;
        }
        anotaTabla(t.tabla);
        Nodo n;
        n.sql = CampoSQL(t.tabla, t.texto);
        n.tipo = tipo;
        n.posicion = t.posicion;
        n.esCampo = true;
        return n;
    }
    const QStringList &tablas() const { return tablas_; }

private:
    // Reading past the end keeps giving the last token, Fin, so callers need no bounds check. This
    // requires a list that is not empty.
    const TokenFormulaSeleccion &actual() const { return t_.at(qMin(i_, t_.size() - 1)); }
    const TokenFormulaSeleccion &siguiente() const { return t_.at(qMin(i_ + 1, t_.size() - 1)); }
    // Also gives Fin at the end, however often it is called. Loops that take tokens must therefore
    // stop or throw on Fin.
    TokenFormulaSeleccion toma() { return t_.at(qMin(i_++, t_.size() - 1)); }
    bool esPalabra(const TokenFormulaSeleccion &t, const char *p) const
    {
        return t.clase == ClaseFormulaSeleccion::Palabra && t.texto.compare(QLatin1StringView(p), Qt::CaseInsensitive) == 0;
    }
    bool esPalabra(const char *p) const { return esPalabra(actual(), p); }
    bool esSimbolo(QChar s) const { return actual().clase == ClaseFormulaSeleccion::Simbolo && actual().texto == s; }
    void espera(QChar s)
    {
        if (!esSimbolo(s)) throw Falla{QStringLiteral("se esperaba '%1'").arg(s), actual().posicion};
        ++i_;
    }
    void anotaTabla(const QString &tabla)
    {
        // Compared without case; the spelling seen first is the one kept.
        if (!tablas_.contains(tabla, Qt::CaseInsensitive)) tablas_ << tabla;
    }

    static Nodo literal(const QVariant &v, TipoFormula tipo, int posicion)
    {
        Nodo n;
        // Literals never enter the SQL text: each becomes a "?" with its value in par.
        n.sql = QStringLiteral("?");
        n.par << v;
        n.tipo = tipo;
        n.constante = v;
        n.posicion = posicion;
        return n;
    }

    // One level deeper; refused past the limit.
    class Nivel {
    public:
        Nivel(Traductor &t, int posicion) : t_(t)
        {
            if (t_.profundidad_ >= kProfundidadMaxima)
                throw Falla{QStringLiteral("la fórmula anida más de %1 niveles (paréntesis, funciones, 'not', 'if' o "
                                           "fórmulas con nombre)")
                                .arg(kProfundidadMaxima),
                            posicion};
            ++t_.profundidad_;
        }
        ~Nivel() { --t_.profundidad_; }

    private:
        Traductor &t_;
    };

    // a AND b AND c, (a OR b OR c): the terms joined once, in order.
    Nodo logica(QList<Nodo> &terminos, const char *op) const
    {
        // A single term passes through untouched and may still be a value. This is what lets
        // aritmetic and text come out of disyuncion().
        if (terminos.size() == 1) return terminos.first();
        const bool o = qstrcmp(op, "OR") == 0;
        // One field equal to this value or that one: a list, which the
        // engine reads far faster than a chain of "or".
        bool lista = o && !terminos.first().igualA.isEmpty();
        // All terms must compare the same field. {T.A} = 1 or {T.A} = 2 gives [T].[A] IN (?, ?)
        // with 1 and 2; one term over another field sends the whole chain to the general path.
        for (const Nodo &t : terminos) lista = lista && t.igualA == terminos.first().igualA;
        if (lista) {
            Nodo n;
            n.par.reserve(terminos.size());
            n.sql = terminos.first().igualA + QStringLiteral(" IN (");
            for (qsizetype i = 0; i < terminos.size(); ++i) {
                n.sql += i ? QStringLiteral(", ?") : QStringLiteral("?");
                // Each term has exactly one value here, as comparacion() requires before it sets
                // igualA, so marks and values agree.
                n.par += terminos.at(i).par;
            }
            n.sql += u')';
            n.predicado = true;
            n.tipo = TipoFormula::Logico;
            n.posicion = terminos.first().posicion;
            return n;
        }
        QStringList sqls;
        sqls.reserve(terminos.size());
        Nodo n;
        qsizetype largo = 0, valores = 0;
        for (Nodo &t : terminos) {
            t = aCondicion(std::move(t));
            // The 5 is the length of " AND ", the longer of the two joining texts. It only
            // reserves room.
            largo += t.sql.size() + 5;
            valores += t.par.size();
        }
        n.par.reserve(valores);
        for (const Nodo &t : terminos) {
            sqls << t.sql;
            n.par += t.par;
        }
        n.sql.reserve(largo + 2 * terminos.size() / kTerminosPorGrupo + 2);
        // AND binds tighter than OR in SQL, so an OR chain always carries its own parentheses.
        // Without them, "x and (a or b)" would depend on those of the source alone.
        if (o) n.sql += u'(';
        const QString union_ = u' ' + QLatin1StringView(op) + u' ';
        escribeGrupos(n.sql, sqls, 0, sqls.size(), union_, kTerminosPorGrupo, u"(", u")");
        if (o) n.sql += u')';
        n.predicado = true;
        n.tipo = TipoFormula::Logico;
        n.posicion = terminos.first().posicion;
        return n;
    }

    Nodo disyuncion()
    {
        // Parentheses, conditions of "if" and function arguments all come back through here, which
        // makes this the place to count depth.
        const Nivel nivel(*this, actual().posicion);
        QList<Nodo> terminos{conjuncion()};
        while (esPalabra("or")) {
            ++i_;
            terminos << conjuncion();
        }
        return logica(terminos, "OR");
    }

    Nodo conjuncion()
    {
        QList<Nodo> terminos{negacion()};
        while (esPalabra("and")) {
            ++i_;
            terminos << negacion();
        }
        return logica(terminos, "AND");
    }

    Nodo negacion()
    {
        if (esPalabra("not")) {
            const int posicion = toma().posicion;
            const Nivel nivel(*this, posicion);
            // Calls itself, so "not not x" works, and binds looser than a comparison: not {T.A} =
            // 1 gives NOT ([T].[A] = ?).
            Nodo a = aCondicion(negacion());
            Nodo n;
            n.sql = QStringLiteral("NOT (") + a.sql + u')';
            n.par = a.par;
            n.predicado = true;
            n.tipo = TipoFormula::Logico;
            n.posicion = posicion;
            return n;
        }
        return comparacion();
    }

    Nodo comparacion()
    {
        // Kept apart from its converted copy: when no operator follows, the original is returned,
        // still a condition if it was one.
        const Nodo izquierda = aditiva();
        auto predicado = [&](const QString &sql, const QVariantList &par) {
            Nodo n;
            n.sql = sql;
            n.par = par;
            n.predicado = true;
            n.tipo = TipoFormula::Logico;
            n.posicion = izquierda.posicion;
            return n;
        };
        const Nodo a = aValor(izquierda);
        if (actual().clase == ClaseFormulaSeleccion::Operador) {
            const QString op = toma().texto;
            const Nodo b = aValor(aditiva());
            Nodo n = predicado(a.sql + u' ' + op + u' ' + b.sql, a.par + b.par);
            // Only a plain "?" qualifies on the right. A literal in parentheses has "(?)" as its
            // SQL and stays an ordinary comparison.
            if (op == u"=" && a.esCampo && b.constante && b.par.size() == 1 && b.sql == u"?") n.igualA = a.sql;
            return n;
        }
        if (esPalabra("in")) {
            ++i_;
            if (esSimbolo(u'[')) {
                ++i_;
                QStringList lista;
                QVariantList par = a.par;
                // Ends even without a closing "]": at the end of the text either espera() or
                // aditiva() throws. A trailing comma, as in [1, 2,], is refused too, since a value
                // must follow it.
                while (!esSimbolo(u']')) {
                    if (!lista.isEmpty()) espera(u',');
                    const Nodo e = aValor(aditiva());
                    lista << e.sql;
                    par += e.par;
                }
                ++i_;
                // An empty list matches nothing. The left side is left out of the SQL, so its
                // values are left out as well.
                if (lista.isEmpty()) return predicado(QStringLiteral("1 = 0"), {});
                return predicado(a.sql + QStringLiteral(" IN (") + lista.join(QStringLiteral(", ")) + u')', par);
            }
            // The range form includes both ends: {T.A} in 1 to 5 gives [T].[A] BETWEEN ? AND ?.
            const Nodo desde = aValor(aditiva());
            if (!esPalabra("to")) throw Falla{QStringLiteral("se esperaba 'to'"), actual().posicion};
            ++i_;
            const Nodo hasta = aValor(aditiva());
            return predicado(a.sql + QStringLiteral(" BETWEEN ") + desde.sql + QStringLiteral(" AND ") + hasta.sql,
                             a.par + desde.par + hasta.par);
        }
        if (esPalabra("like")) {
            ++i_;
            // The pattern must be a literal, because its wildcards are rewritten here and not by
            // the engine.
            const TokenFormulaSeleccion patron = toma();
            if (patron.clase != ClaseFormulaSeleccion::Texto) throw Falla{QStringLiteral("'like' espera un texto"), patron.posicion};
            QString p;
            // "*" and "?" become "%" and "_", while characters with a meaning in SQL are escaped
            // to stand for themselves: 50%* becomes 50\%%, that is, text starting with "50%".
            for (QChar c : patron.texto) {
                if (c == u'*') p += u'%';
                else if (c == u'?') p += u'_';
                else if (c == u'%' || c == u'_' || c == u'\\') p += u'\\' + QString(c);
                else p += c;
            }
            return predicado(a.sql + QStringLiteral(" LIKE ? ESCAPE '\\'"), a.par + QVariantList{p});
        }
        return izquierda;
    }

    // The SQL of the parts of a CONCAT of ours.
    static QString sqlConcat(const QStringList &partes)
    {
        QString sql = QStringLiteral("CONCAT(");
        // Past 16 parts the groups become nested CONCAT calls, which give the same text.
        escribeGrupos(sql, partes, 0, partes.size(), u", ", kPartesPorConcat, u"CONCAT(", u")");
        return sql + u')';
    }

    // a & b, and "+" between texts: the parts of one CONCAT, flattened. `n`
    // takes `y`'s parts in place; its SQL is made once, when the chain ends
    // (`uniendo` says it is still to be made).
    static void une(Nodo &n, const Nodo &y, bool &uniendo, std::optional<QString> &constante)
    {
        // The first join moves n's own SQL into the list of parts; from then on n.sql is empty
        // until cierraUnion() writes it. Rebuilding the SQL at each "&" would copy the whole chain
        // every time.
        if (!uniendo) {
            Nodo a = aValor(std::move(n));
            n = Nodo{};
            n.partesConcat = a.partesConcat.isEmpty() ? QStringList{a.sql} : std::move(a.partesConcat);
            n.par = std::move(a.par);
            n.tipo = TipoFormula::Texto;
            n.posicion = a.posicion;
            constante = a.constante ? std::optional<QString>(textoConstante(*a.constante)) : std::nullopt;
            uniendo = true;
        }
        const Nodo b = aValor(y);
        if (b.partesConcat.isEmpty()) n.partesConcat << b.sql;
        else n.partesConcat += b.partesConcat;
        n.par += b.par;
        // The join stays constant only while every part is; the first part that is not ends it for
        // good.
        if (constante && b.constante) *constante += textoConstante(*b.constante);
        else constante.reset();
    }

    static Nodo numerico(const Nodo &x, const QString &sql, const Nodo &y)
    {
        Nodo n;
        n.sql = sql;
        // x must be the operand whose SQL comes first in `sql`, whatever its place in the formula,
        // so that the values follow the marks.
        n.par = x.par + y.par;
        n.tipo = TipoFormula::Numero;
        n.posicion = x.posicion;
        return n;
    }

    void exigeNumero(const Nodo &n, const QString &op) const
    {
        // Unknown and logical types pass; only texts and dates are certain to be wrong.
        if (n.tipo == TipoFormula::Texto || n.tipo == TipoFormula::Fecha)
            throw Falla{QStringLiteral("'%1' se aplica a números").arg(op), n.posicion};
    }

    Nodo aditiva()
    {
        Nodo n = multiplicativa();
        bool uniendo = false;
        std::optional<QString> constante;
        // Must run before n is used as an operand and before returning, as a pending join has no
        // SQL yet.
        const auto cierraUnion = [&] {
            if (!uniendo) return;
            n.sql = sqlConcat(n.partesConcat);
            n.constante = constante ? std::optional<QVariant>(*constante) : std::nullopt;
            uniendo = false;
        };
        for (;;) {
            if (actual().clase != ClaseFormulaSeleccion::Simbolo) break;
            const QString op = actual().texto;
            if (op != u"+" && op != u"-" && op != u"&") break;
            const int posicion = toma().posicion;
            const Nodo b = multiplicativa();
            // Once a text join is open, a following "+" extends it: "No. " + {T.A} + {T.B} is one
            // CONCAT of three parts, with no sum of A and B.
            if (op == u"&" || (op == u"+" && uniendo)) {
                une(n, b, uniendo, constante);
                continue;
            }
            cierraUnion();
            const Nodo a = aValor(n), c = aValor(b);
            // One known text is enough to make "+" a join. With 1 + 2 + "A" the sum comes first,
            // and its result is then joined to "A".
            if (op == u"+" && (a.tipo == TipoFormula::Texto || c.tipo == TipoFormula::Texto)) {
                n = a;
                une(n, c, uniendo, constante);
                continue;
            }
            if (op == u"+" && a.tipo == TipoFormula::Desconocido && c.tipo == TipoFormula::Desconocido)
                throw Falla{QStringLiteral("no se sabe si '+' suma números o une textos"), posicion};
            const auto fecha = [](const Nodo &x) { return x.tipo == TipoFormula::Fecha; };
            const auto fechaOVista = [](const Nodo &x) {
                return x.tipo == TipoFormula::Fecha || x.tipo == TipoFormula::Desconocido;
            };
            // date(2026,1,31) - date(2026,1,1) gives DATEDIFF(day, ?, ?) with 1 January first, so
            // 30. The operands are swapped in the SQL, which is why numerico() receives c before
            // a. Two fields of unknown type are subtracted as numbers.
            if (op == u"-" && ((fecha(a) && fechaOVista(c)) || (fechaOVista(a) && fecha(c)))) {
                // Days from the second date to the first (a view's column may not declare its date type).
                n = numerico(c, QStringLiteral("DATEDIFF(day, ") + c.sql + QStringLiteral(", ") + a.sql + u')', a);
                continue;
            }
            // Dates reach this point in any other operation, so {T.Fecha} + 1 is refused rather
            // than left to the engine.
            exigeNumero(a, op);
            exigeNumero(c, op);
            n = numerico(a, a.sql + u' ' + op + u' ' + c.sql, c);
        }
        cierraUnion();
        return n;
    }

    Nodo multiplicativa()
    {
        Nodo n = unario();
        while (esSimbolo(u'*') || esSimbolo(u'/')) {
            const QString op = toma().texto;
            // Both operands are values by now, and their values keep the order of the formula in
            // the product and in the quotient alike. 7 / 2 gives ? * 1.0 / NULLIF(?, 0), that is
            // 3.5 and not 3.
            const Nodo a = aValor(n), b = aValor(unario());
            exigeNumero(a, op);
            exigeNumero(b, op);
            // Division as the engine does it: never by whole numbers, and no
            // value (instead of a failed report) when dividing by zero.
            n = op == u"*" ? numerico(a, a.sql + QStringLiteral(" * ") + b.sql, b)
                           : numerico(a, a.sql + QStringLiteral(" * 1.0 / NULLIF(") + b.sql + QStringLiteral(", 0)"), b);
        }
        return n;
    }

    Nodo unario()
    {
        if (esSimbolo(u'-')) {
            const int posicion = toma().posicion;
            // Folds the sign into the literal, so -5 stays a single "?" bound to -5. It then
            // remains a constant and can take part in an IN list.
            if (actual().clase == ClaseFormulaSeleccion::Numero) {
                Nodo n = numero(toma());
                const QVariant v = n.par.first();
                n.par[0] = v.typeId() == QMetaType::Double ? QVariant(-v.toDouble()) : QVariant(-v.toLongLong());
                n.constante = n.par[0];
                n.posicion = posicion;
                return n;
            }
            const Nivel nivel(*this, posicion);
            Nodo a = aValor(unario());
            exigeNumero(a, QStringLiteral("-"));
            // The parentheses also keep two minus signs from touching: "--" would start a comment
            // in SQL.
            a.sql = QStringLiteral("(-") + a.sql + u')';
            a.tipo = TipoFormula::Numero;
            a.constante.reset();
            a.posicion = posicion;
            return a;
        }
        return primario();
    }

    Nodo numero(const TokenFormulaSeleccion &n)
    {
        bool ok = false;
        QVariant v;
        // A dot makes it a double, otherwise it is a 64-bit integer. Whole numbers beyond that
        // range fail the conversion and are refused, not rounded.
        if (n.texto.contains(u'.')) v = n.texto.toDouble(&ok);
        else v = n.texto.toLongLong(&ok);
        if (!ok) throw Falla{QStringLiteral("número no válido %1").arg(n.texto), n.posicion};
        return literal(v, TipoFormula::Numero, n.posicion);
    }

    Nodo primario()
    {
        const TokenFormulaSeleccion t = actual();
        switch (t.clase) {
        case ClaseFormulaSeleccion::Campo:
            ++i_;
            return campo(t);
        case ClaseFormulaSeleccion::Formula:
            ++i_;
            return formula(t);
        case ClaseFormulaSeleccion::Texto:
            ++i_;
            return literal(t.texto, TipoFormula::Texto, t.posicion);
        case ClaseFormulaSeleccion::Numero:
            ++i_;
            return numero(t);
        case ClaseFormulaSeleccion::Fecha:
            ++i_;
            return literal(t.fecha, TipoFormula::Fecha, t.posicion);
        case ClaseFormulaSeleccion::Fin:
            throw Falla{QStringLiteral("la fórmula termina antes de tiempo"), t.posicion};
        case ClaseFormulaSeleccion::Simbolo:
            if (t.texto == u"(") {
                ++i_;
                // A full condition or value may stand inside. The parentheses are repeated in the
                // SQL, so the grouping of the source survives whatever the piece is joined to.
                Nodo n = disyuncion();
                espera(u')');
                n.sql = u'(' + n.sql + u')';
                n.partesConcat.clear();
                n.posicion = t.posicion;
                return n;
            }
            break;
        case ClaseFormulaSeleccion::Palabra:
            // These words are tested before functions, so they keep their meaning even when a "("
            // follows.
            if (esPalabra("true") || esPalabra("false"))
                return literal(toma().texto.compare(QLatin1StringView("true"), Qt::CaseInsensitive) == 0,
                               TipoFormula::Logico, t.posicion);
            if (esPalabra("if")) return condicional();
            if (esPalabra("currentdate")) {
                // The server's date and time.
                ++i_;
                Nodo n;
                n.sql = QStringLiteral("GETDATE()");
                n.tipo = TipoFormula::Fecha;
                n.posicion = t.posicion;
                return n;
            }
            // A word is a function only with "(" right after it; any other word ends in the error
            // below. date and datetime are worked out here and bound as one value instead of being
            // called in the SQL.
            if (siguiente().clase == ClaseFormulaSeleccion::Simbolo && siguiente().texto == u"(") {
                if (esPalabra("date") || esPalabra("datetime")) return literal(fecha(), TipoFormula::Fecha, t.posicion);
                return funcion();
            }
            break;
        default:
            break;
        }
        throw Falla{QStringLiteral("no se entiende '%1'").arg(t.texto), t.posicion};
    }

    Nodo formula(const TokenFormulaSeleccion &t)
    {
        const QString clave = t.texto.toUpper();
        // enCurso_ holds the chain of formulas that led here, so A naming B naming A is caught at
        // the second A. Naming B twice side by side is no cycle.
        if (enCurso_.contains(clave)) throw Falla{QStringLiteral("la fórmula {@%1} se nombra a sí misma").arg(t.texto), t.posicion};
        std::shared_ptr<const Nodo> hecha = memoria_->formulas.value(clave);
        if (!hecha) {
            const std::optional<QString> texto = ctx_.formula ? ctx_.formula(t.texto) : std::nullopt;
            if (!texto) throw Falla{QStringLiteral("la fórmula {@%1} no existe").arg(t.texto), t.posicion};
            QSet<QString> enCurso = enCurso_;
            enCurso.insert(clave);
            try {
                const Nivel nivel(*this, t.posicion);
                // Starts at the current depth and shares the memory, so neither limit begins anew
                // inside a named formula. The set of names is a copy and leaves that of the caller
                // unchanged.
                Traductor dentro(Lector(*texto).tokens(), ctx_, enCurso, profundidad_, memoria_);
                Nodo n = dentro.todo();
                if (n.sql.isEmpty()) throw Falla{QStringLiteral("está vacía"), 1};
                // Kept whole wherever it is used.
                if (!n.partesConcat.isEmpty() || n.par.size() != 1 || n.sql != u"?") n.sql = u'(' + n.sql + u')';
                // A formula that is one plain "?" goes without parentheses, so comparisons can
                // still treat it as a literal; the rest count as a closed piece.
                n.partesConcat.clear();
                hecha = std::make_shared<const Nodo>(std::move(n));
                // Stored only after a complete translation. A failure leaves no entry and ends the
                // whole formula.
                memoria_->formulas.insert(clave, hecha);
                memoria_->tablasFormulas.insert(clave, dentro.tablas());
            } catch (const Falla &f) {
                // The inner position goes into the text, while the one thrown points to the use in
                // the outer formula. Nested formulas add one such prefix each.
                throw Falla{QStringLiteral("en la fórmula {@%1}, %2 (posición %3)").arg(t.texto, f.detalle).arg(f.posicion),
                            t.posicion};
            }
        }
        // Counted before the SQL is copied into the caller, so a formula that keeps doubling stops
        // here instead of filling memory.
        memoria_->expandido += hecha->sql.size();
        if (memoria_->expandido > kExpansionMaxima)
            throw Falla{QStringLiteral("las fórmulas con nombre se repiten unas dentro de otras hasta pasar los %1 "
                                       "caracteres (la fórmula {@%2} entre ellas)")
                            .arg(kExpansionMaxima)
                            .arg(t.texto),
                        t.posicion};
        for (const QString &tabla : memoria_->tablasFormulas.value(clave)) anotaTabla(tabla);
        Nodo n = *hecha;
        // The remembered Nodo carries a position in its own text; errors found later must point to
        // this use.
        n.posicion = t.posicion;
        return n;
    }

    Nodo condicional()
    {
        const int posicion = toma().posicion;
        // The values gather in the order condition, "then", "else", the order in which CASE writes
        // them.
        const Nodo c = aCondicion(disyuncion());
        if (!esPalabra("then")) throw Falla{QStringLiteral("se esperaba 'then'"), actual().posicion};
        ++i_;
        const Nodo a = aValor(disyuncion());
        Nodo n;
        n.sql = QStringLiteral("CASE WHEN ") + c.sql + QStringLiteral(" THEN ") + a.sql;
        n.par = c.par + a.par;
        // The type comes from "then", and from "else" only if the first is unknown. The two are
        // not compared. Without an "else" the CASE gives NULL when the condition fails.
        n.tipo = a.tipo;
        if (esPalabra("else")) {
            // In nested "if" without parentheses, the inner one takes the nearest "else", since it
            // is read first.
            ++i_;
            const Nodo b = aValor(disyuncion());
            n.sql += QStringLiteral(" ELSE ") + b.sql;
            n.par += b.par;
            if (n.tipo == TipoFormula::Desconocido) n.tipo = b.tipo;
        }
        n.sql += QStringLiteral(" END");
        n.posicion = posicion;
        return n;
    }

    Nodo funcion()
    {
        const TokenFormulaSeleccion nombre = toma();
        espera(u'(');
        // The argument may be any expression, even a condition, which arrives here as 1 or 0.
        const Nodo x = aValor(disyuncion());
        if (esSimbolo(u','))
            throw Falla{QStringLiteral("la función '%1' espera un solo argumento").arg(nombre.texto), actual().posicion};
        espera(u')');
        Nodo n;
        n.par = x.par;
        n.posicion = nombre.posicion;
        // Functions are matched against a closed list; a name outside it is refused, not passed on
        // to the engine.
        auto es = [&](const char *p) { return esPalabra(nombre, p); };
        if (es("tonumber")) {
            n.tipo = TipoFormula::Numero;
            n.sql = x.tipo == TipoFormula::Numero ? x.sql : QStringLiteral("CAST(") + x.sql + QStringLiteral(" AS DECIMAL(19,4))");
        } else if (es("trimleft") || es("ltrim")) {
            n.tipo = TipoFormula::Texto;
            n.sql = QStringLiteral("LTRIM(") + x.sql + u')';
        } else if (es("trimright") || es("rtrim")) {
            n.tipo = TipoFormula::Texto;
            n.sql = QStringLiteral("RTRIM(") + x.sql + u')';
        } else if (es("trim")) {
            n.tipo = TipoFormula::Texto;
            n.sql = QStringLiteral("LTRIM(RTRIM(") + x.sql + QStringLiteral("))");
        } else if (es("abs")) {
            exigeNumero(x, nombre.texto);
            n.tipo = TipoFormula::Numero;
            n.sql = QStringLiteral("ABS(") + x.sql + u')';
        } else if (es("year") || es("month") || es("day")) {
            n.tipo = TipoFormula::Numero;
            n.sql = nombre.texto.toUpper() + u'(' + x.sql + u')';
        } else if (es("isnull")) {
            n.tipo = TipoFormula::Logico;
            // The only function that gives a condition. aValor() makes it 1 or 0 where a value is
            // wanted.
            n.predicado = true;
            n.sql = x.sql + QStringLiteral(" IS NULL");
        } else {
            throw Falla{QStringLiteral("la función '%1' no está admitida").arg(nombre.texto), nombre.posicion};
        }
        return n;
    }

    // Accepts whole number literals only, as the date is built during translation: a field or a
    // sum among the parts is refused. Three parts give a date, six a date with time, under either
    // name.
    QVariant fecha()
    {
        const TokenFormulaSeleccion nombre = toma();
        espera(u'(');
        QList<int> partes;
        for (;;) {
            const TokenFormulaSeleccion n = toma();
            bool ok = n.clase == ClaseFormulaSeleccion::Numero && !n.texto.contains(u'.');
            // toInt() clears ok when the number does not fit an int, which the next line turns
            // into the error.
            if (ok) partes << n.texto.toInt(&ok);
            if (!ok) throw Falla{QStringLiteral("fecha no válida"), n.posicion};
            if (esSimbolo(u')')) break;
            espera(u',');
        }
        ++i_;
        const bool conHora = nombre.texto.compare(QLatin1StringView("datetime"), Qt::CaseInsensitive) == 0;
        const QDate d = partes.size() >= 3 ? QDate(partes[0], partes[1], partes[2]) : QDate();
        // datetime(2026,1,31) gives midnight of that day as a QDateTime, while date(2026,1,31)
        // gives a QDate.
        if (partes.size() == 3 && d.isValid()) return conHora ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant(d);
        if (partes.size() == 6 && d.isValid() && QTime(partes[3], partes[4], partes[5]).isValid())
            return QDateTime(d, QTime(partes[3], partes[4], partes[5]));
        throw Falla{QStringLiteral("fecha no válida"), nombre.posicion};
    }

    QList<TokenFormulaSeleccion> t_;
    qsizetype i_ = 0;
    const ContextoFormula &ctx_;
    QSet<QString> enCurso_;   // named formulas being translated, in capitals
    int profundidad_ = 0;     // the nesting under way, named formulas' included
    std::shared_ptr<Memoria> memoria_;
    QStringList tablas_;
};

// The simple callback says only whether a field exists, so each known field has an unknown type:
// {T.A} + {T.B} is refused as ambiguous and a bare field is no condition. The callback is copied
// into the lambda, so the result does not depend on the argument's life.
ContextoFormula contextoDe(const ValidaCampo &valida)
{
    ContextoFormula c;
    if (valida)
        c.campo = [valida](const QString &t, const QString &f) -> std::optional<TipoFormula> {
            if (!valida(t, f)) return std::nullopt;
            return TipoFormula::Desconocido;
        };
    return c;
}

} // namespace

// No blanks or hyphens, unlike field names, and no leading digit.
bool EsNombreTabla(const QString &t)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(t).hasMatch();
}

QString CampoSQL(const QString &tabla, const QString &campo)
{
    // Gives empty text for a name that does not pass. Tokens from Lector have already been
    // checked, so this matters to direct callers, who must test for it.
    if (!EsNombreTabla(tabla) || !esNombreCampo(campo)) return {};
    return u'[' + tabla + QStringLiteral("].[") + campo + u']';
}

TipoFormula TipoDeclarado(const QString &tipoSql)
{
    // Looks for fragments, so sizes and variants need no list: NVARCHAR(50) is text, SMALLDATETIME
    // a date, DECIMAL(19,4) a number. A type with none of them, such as UNIQUEIDENTIFIER, stays
    // unknown.
    const QString t = tipoSql.toUpper();
    if (t.contains(QLatin1StringView("CHAR")) || t.contains(QLatin1StringView("TEXT"))) return TipoFormula::Texto;
    if (t.contains(QLatin1StringView("DATE")) || t.contains(QLatin1StringView("TIME"))) return TipoFormula::Fecha;
    if (t.contains(QLatin1StringView("BIT")) || t.contains(QLatin1StringView("BOOL"))) return TipoFormula::Logico;
    for (const char *n : {"INT", "DEC", "NUM", "MONEY", "FLOAT", "REAL", "DOUBLE"})
        if (t.contains(QLatin1StringView(n))) return TipoFormula::Numero;
    return TipoFormula::Desconocido;
}

ResultadoFormula TraduceFormulaSeleccion(const QString &formula, const ValidaCampo &valida)
{
    // The temporary context lives until the call returns, long enough for the translator's
    // reference to it.
    return TraduceFormulaSeleccion(formula, contextoDe(valida));
}

ResultadoFormula TraduceFormulaSeleccion(const QString &formula, const ContextoFormula &contexto)
{
    ResultadoFormula r;
    try {
        Traductor t(Lector(formula).tokens(), contexto);
        Nodo n = t.todo();
        // An empty formula skips the conversion, which would refuse it, and succeeds with an empty
        // condition: nothing to filter by.
        if (!n.sql.isEmpty()) n = t.aCondicion(n);
        r.condicion = {n.sql, n.par, t.tablas()};
        // Set last, so a Falla at any step leaves it untouched and only the error text is filled
        // in.
        r.ok = true;
    } catch (const Falla &f) {
        r.error = QStringLiteral("La fórmula de selección no se puede usar: %1 (posición %2).\n%3")
                      .arg(f.detalle)
                      .arg(f.posicion)
                      .arg(formula);
    }
    return r;
}

ResultadoExpresion TraduceExpresion(const QString &expresion, const ContextoFormula &contexto, const QString &nombre)
{
    ResultadoExpresion r;
    try {
        Traductor t(Lector(expresion).tokens(), contexto);
        // A condition is accepted here and comes out as a CASE giving 1 or 0.
        const Nodo n = Traductor::aValor(t.todo());
        if (n.sql.isEmpty()) throw Falla{QStringLiteral("está vacía"), 1};
        r.expresion = {n.sql, n.par, t.tablas()};
        r.tipo = n.tipo;
        // Has a value when the expression is a literal or a join of literals, so the caller can
        // know the result without a query.
        r.constante = n.constante;
        r.ok = true;
    } catch (const Falla &f) {
        r.error = QStringLiteral("La fórmula %1 no se puede usar: %2 (posición %3).\n%4")
                      .arg(nombre, f.detalle)
                      .arg(f.posicion)
                      .arg(expresion);
    }
    return r;
}

ResultadoFormula TraduceCamposOrden(const QStringList &campos, const ValidaCampo &valida)
{
    ResultadoFormula r;
    QStringList partes;
    const ContextoFormula contexto = contextoDe(valida);
    for (const QString &c : campos) {
        QString campo = c.trimmed();
        // "-{T.A}" gives [T].[A] DESC; "+" or no sign gives ASC. Only one sign is removed, so a
        // second one reaches the reader and is refused below.
        const bool desc = campo.startsWith(u'-');
        if (campo.startsWith(u'-') || campo.startsWith(u'+')) campo = campo.mid(1).trimmed();
        try {
            const QList<TokenFormulaSeleccion> t = Lector(campo).tokens();
            // Exactly the field and the closing Fin. This keeps out named formulas, expressions
            // and two fields in one entry.
            if (t.size() != 2 || t.at(0).clase != ClaseFormulaSeleccion::Campo)
                throw Falla{QStringLiteral("un campo de orden es un campo entre llaves"), 1};
            // Has no tokens, so only campo() and tablas() may be called on it; the reading methods
            // need at least a Fin.
            Traductor tr({}, contexto);
            partes << tr.campo(t.at(0)).sql + (desc ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
            for (const QString &tabla : tr.tablas())
                if (!r.condicion.tablas.contains(tabla, Qt::CaseInsensitive)) r.condicion.tablas << tabla;
        } catch (const Falla &f) {
            // Stops at the first wrong field and leaves the SQL empty, since it is written only
            // after the loop.
            r.error = QStringLiteral("Campo de orden no válido: %1 (%2)").arg(c, f.detalle);
            return r;
        }
    }
    // An empty list of fields succeeds with empty SQL, so the caller must leave out its ORDER BY
    // in that case.
    r.condicion.sql = partes.join(QStringLiteral(", "));
    r.ok = true;
    return r;
}

bool PartesLineaFormula(const QString &linea, QString &nombre, QString &valor)
{
    // Splits at the first "=", so the value may contain more of them: "Alta = {T.A} = 1" gives
    // "Alta" and "{T.A} = 1".
    const qsizetype igual = linea.indexOf(u'=');
    if (igual < 0) return false;
    nombre = linea.left(igual).trimmed();
    valor = linea.mid(igual + 1).trimmed();
    // Only the name is judged; the value may be empty. When the name is refused both outputs have
    // already been written, while a line without "=" leaves them as they were.
    return esNombreFormula(nombre);
}
