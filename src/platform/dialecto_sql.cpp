/*
 * Rewrites the server's SQL into the form the embedded SQLite engine takes, and answers questions
 * about a statement from the same kind of token list. The text is cut into tokens with blanks and
 * comments kept, so joining them gives the statement back. Preparing a statement first resolves
 * table prefixes and spaces the placeholders, for each engine; for SQLite it then drops settings
 * without effect, reshapes IF EXISTS, and lets the translator edit the tokens in place, adding the
 * LIMITs last. A construct it refuses gives an empty text and a message.
 */
#include "platform/dialecto_sql.h"

#include <QRegularExpression>
#include <QVariant>

namespace {

// Keywords and bare names are both Palabra. Corchete is a [name], Comillas a "name" and Texto a
// '...' literal, each kept with its delimiters.
enum class Tipo { Blanco, Comentario, Texto, Palabra, Corchete, Comillas, Numero, Simbolo, Parametro };

struct Token {
    Tipo tipo;
    QString texto;
    QString sufijo = {};   // written after the token (a collation after a call)
    // Only bare words match, so a column written [TOP] or a literal 'TOP' is not mistaken for the
    // keyword.
    bool es(const char *palabra) const
    {
        return tipo == Tipo::Palabra && texto.compare(QLatin1StringView(palabra), Qt::CaseInsensitive) == 0;
    }
    bool simbolo(QChar c) const { return tipo == Tipo::Simbolo && texto.size() == 1 && texto[0] == c; }
    bool significativo() const { return tipo != Tipo::Blanco && tipo != Tipo::Comentario; }
};

bool caracterDePalabra(QChar c)
{
    // With "@" and "#" counted in, "@@IDENTITY", "@ADMIN_Clientes" and "#tmp" each come out as one
    // word, which the later comparisons rely on.
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
}

// The order of the branches matters: comments are tried before symbols, and N'...' and numbers
// before words. A comment, text or bracket left open runs to the end of the input, and each branch
// moves i forward, so the loop ends.
QList<Token> tokeniza(const QString &s)
{
    QList<Token> r;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        const qsizetype ini = i;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace()) ++i;
            r.append({Tipo::Blanco, s.mid(ini, i - ini)});
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n') ++i;
            // The line break is not part of the comment: it follows as a Blanco token, where
            // separaLote() looks for it.
            r.append({Tipo::Comentario, s.mid(ini, i - ini)});
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype fin = s.indexOf(QStringLiteral("*/"), i + 2);
            i = fin < 0 ? n : fin + 2;
            r.append({Tipo::Comentario, s.mid(ini, i - ini)});
        } else if (c == u'\'' || ((c == u'N' || c == u'n') && i + 1 < n && s[i + 1] == u'\'')) {
            if (c != u'\'') ++i;                     // N'...': the national prefix goes
            const qsizetype abre = i++;
            while (i < n) {
                if (s[i] == u'\'') {
                    // A doubled quote does not end the literal: 'O''Brien' stays one token, with
                    // its quotes still doubled.
                    if (i + 1 < n && s[i + 1] == u'\'') { i += 2; continue; }
                    ++i;
                    break;
                }
                ++i;
            }
            r.append({Tipo::Texto, s.mid(abre, i - abre)});
        } else if (c == u'[') {
            while (i < n && s[i] != u']') ++i;
            if (i < n) ++i;
            r.append({Tipo::Corchete, s.mid(ini, i - ini)});
        } else if (c == u'"') {
            ++i;
            while (i < n && s[i] != u'"') ++i;
            if (i < n) ++i;
            r.append({Tipo::Comillas, s.mid(ini, i - ini)});
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            while (i < n && (s[i].isDigit() || s[i] == u'.')) ++i;
            // The "e" belongs to the number only when digits follow, with or without a sign:
            // "1e-5" is one token, while "2else" gives the number 2 and the word "else".
            if (i < n && (s[i] == u'e' || s[i] == u'E') && i + 1 < n
                && (s[i + 1].isDigit() || ((s[i + 1] == u'-' || s[i + 1] == u'+') && i + 2 < n && s[i + 2].isDigit()))) {
                i += 2;
                while (i < n && s[i].isDigit()) ++i;
            }
            r.append({Tipo::Numero, s.mid(ini, i - ini)});
        } else if (c == u'?' || (c == u':' && i + 1 < n && (s[i + 1].isLetter() || s[i + 1] == u'_'))) {
            // The loop below runs for ":name" only. A "?" stands alone, so "?and" gives a
            // placeholder and then a word.
            ++i;
            while (c == u':' && i < n && (s[i].isLetterOrNumber() || s[i] == u'_')) ++i;
            r.append({Tipo::Parametro, s.mid(ini, i - ini)});
        } else if (caracterDePalabra(c)) {
            while (i < n && caracterDePalabra(s[i])) ++i;
            r.append({Tipo::Palabra, s.mid(ini, i - ini)});
        } else {
            // These stay whole so that simbolo(), which asks for a single character, cannot match
            // half of one, such as the "=" in "!=".
            static const QStringList dobles = {QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                               QStringLiteral("!="), QStringLiteral("!<"), QStringLiteral("!>"),
                                               QStringLiteral("||")};
            const QString par = s.mid(i, 2);
            if (dobles.contains(par)) i += 2; else ++i;
            r.append({Tipo::Simbolo, s.mid(ini, i - ini)});
        }
    }
    return r;
}

QString une(const QList<Token> &t)
{
    QString r;
    for (const Token &k : t) r += k.texto + k.sufijo;
    return r;
}

// Index of the next significant token after i, or -1.
qsizetype siguiente(const QList<Token> &t, qsizetype i)
{
    // Given -1 it starts at the first token, which is how callers find the word a statement begins
    // with.
    for (++i; i < t.size(); ++i)
        if (t[i].significativo()) return i;
    return -1;
}

qsizetype anterior(const QList<Token> &t, qsizetype i)
{
    for (--i; i >= 0; --i)
        if (t[i].significativo()) return i;
    return -1;
}

// Index of the ")" matching the "(" at i, or -1.
qsizetype cierre(const QList<Token> &t, qsizetype i)
{
    // `i` must be on the "(" itself. Parentheses inside texts and comments are part of those
    // tokens and do not count.
    int prof = 0;
    for (; i < t.size(); ++i) {
        if (t[i].simbolo(u'(')) ++prof;
        else if (t[i].simbolo(u')') && --prof == 0) return i;
    }
    return -1;
}

bool esPista(const Token &k)
{
    static const char *pistas[] = {"NOLOCK", "NOEXPAND", "READUNCOMMITTED", "ROWLOCK", "UPDLOCK",
                                   "HOLDLOCK", "PAGLOCK", "TABLOCK", "TABLOCKX", "READPAST",
                                   "READCOMMITTED", "REPEATABLEREAD", "SERIALIZABLE", "XLOCK",
                                   "NOWAIT", "FASTFIRSTROW"};
    for (const char *p : pistas)
        if (k.es(p)) return true;
    return false;
}

// "(NOLOCK, ...)" starting at i: true when every word inside is a table hint
// or an INDEX(...) / INDEX=... hint.
bool esGrupoDePistas(const QList<Token> &t, qsizetype abre, qsizetype cierra)
{
    // Stays false for an empty pair, so the "()" of GETDATE() is not taken for a group of hints.
    bool alguna = false;
    for (qsizetype j = abre + 1; j < cierra; ++j) {
        const Token &k = t[j];
        if (!k.significativo() || k.simbolo(u',')) continue;
        if (esPista(k)) { alguna = true; continue; }
        if (k.es("INDEX")) {
            // INDEX(name) or INDEX = name
            qsizetype s = siguiente(t, j);
            // Jumping to the closing parenthesis keeps the index names inside from being judged as
            // hints.
            if (s > 0 && t[s].simbolo(u'(')) { j = cierre(t, s); alguna = true; continue; }
            if (s > 0 && t[s].simbolo(u'=')) { j = siguiente(t, s); alguna = true; continue; }
        }
        return false;
    }
    return alguna;
}

// Empties the tokens from `desde` to `hasta`, both included, instead of removing them: the indexes
// held by the callers and by limites_ keep pointing at the same tokens.
void borraDialectoSql(QList<Token> &t, qsizetype desde, qsizetype hasta)
{
    for (qsizetype j = desde; j <= hasta; ++j) t[j] = {Tipo::Blanco, QString()};
}

// Removes "@ADMIN_" from table names; every engine keeps them on one database.
void resuelvePrefijos(QList<Token> &t)
{
    static const QString prefijo = QStringLiteral("@ADMIN_");
    for (Token &k : t) {
        // "@ADMIN_Clientes" becomes "Clientes" and "[@ADMIN_Clientes]" becomes "[Clientes]"; in
        // the second the opening bracket is skipped for the comparison and written again.
        if (k.tipo == Tipo::Palabra && k.texto.startsWith(prefijo, Qt::CaseInsensitive))
            k.texto = k.texto.mid(prefijo.size());
        else if (k.tipo == Tipo::Corchete && k.texto.mid(1).startsWith(prefijo, Qt::CaseInsensitive))
            k.texto = u'[' + k.texto.mid(1 + prefijo.size());
    }
}

// Translates a token list in one walk from left to right, each step changing tokens in place.
// Nothing is inserted during the walk; the LIMITs wait until it is over. Call traduce() once, and
// texto() after it has returned true.
class TraductorSqlite {
public:
    explicit TraductorSqlite(QList<Token> t) : t_(std::move(t)) {}

    bool traduce(QString *error)
    {
        for (qsizetype i = 0; i < t_.size(); ++i) {
            if (!paso(i, error)) return false;
        }
        return aplicaLimites(error);
    }
    QString texto() const { return une(t_); }

private:
    QList<Token> t_;
    struct Limite { qsizetype select; QString n; };
    // Filled in the order the walk meets each SELECT, so the indexes ascend. aplicaLimites()
    // depends on that order.
    QList<Limite> limites_;

    // Text functions whose result must still compare as the server does:
    // on the embedded engine a call's result has no column collation.
    static bool devuelveTexto(const Token &k)
    {
        static const char *nombres[] = {"LTRIM", "RTRIM", "TRIM", "UPPER", "LOWER", "SUBSTRING", "SUBSTR",
                                        "REPLACE", "CONCAT", "COALESCE", "IFNULL", "REPLICATE"};
        for (const char *n : nombres)
            if (k.es(n)) return true;
        return false;
    }

    // Hangs the collation on the ")" that matches `abre`: UPPER(a) = 'X' comes out as UPPER(a)
    // COLLATE SERVIDOR = 'X'. Using the suffix avoids inserting a token, which would shift the
    // indexes. SERVIDOR is not a collation of SQLite itself, so the connection has to define it.
    void conColacion(qsizetype abre)
    {
        const qsizetype c = cierre(t_, abre);
        if (c > 0 && t_[c].sufijo.isEmpty()) t_[c].sufijo = QStringLiteral(" COLLATE SERVIDOR");
    }

    // Gives false so that a refusal can be written as one return. `error` is written unchecked and
    // must not be null; prepara() passes a string of its own.
    bool falla(QString *error, const QString &que)
    {
        *error = QStringLiteral("La base embebida no admite %1").arg(que);
        return false;
    }

    // Handles the token at i. False means the construct is refused; true covers both a rewrite and
    // nothing to do. The first test that matches decides, so "@@IDENTITY" has to come before the
    // refusal of the other "@@" names.
    bool paso(qsizetype i, QString *error)
    {
        Token &k = t_[i];
        if (k.tipo == Tipo::Palabra) {
            // dbo. / [dbo]. owner prefixes
            if (k.es("dbo")) {
                // The point must touch the owner: "dbo.Clientes" becomes "Clientes", while a lone
                // word dbo is left as it is.
                const qsizetype s = i + 1;
                if (s < t_.size() && t_[s].simbolo(u'.')) { borraDialectoSql(t_, i, s); return true; }
            }
            if (k.es("WITH")) {
                const qsizetype s = siguiente(t_, i);
                // A common table expression has a name after WITH, not a parenthesis, so it passes
                // untouched.
                if (s > 0 && t_[s].simbolo(u'(')) {
                    const qsizetype c = cierre(t_, s);
                    if (c > 0 && esGrupoDePistas(t_, s, c)) { borraDialectoSql(t_, i, c); return true; }
                }
                return true;
            }
            if (k.es("SELECT")) return topDe(i, error);
            if (k.es("DELETE")) return deleteSinFrom(i, error);
            if (k.es("UPDATE")) {
                const qsizetype s = siguiente(t_, i);
                if (s > 0 && t_[s].es("TOP")) return falla(error, QStringLiteral("UPDATE TOP"));
                return true;
            }
            if (k.es("CONVERT")) return comillasPrimerArgumento(i, error, true);
            // ISNULL, LEFT and RIGHT are keywords of the embedded engine: as
            // functions they go by other names.
            if (k.es("ISNULL") || k.es("LEFT") || k.es("RIGHT")) {
                // LEFT JOIN and RIGHT JOIN arrive here too; only a parenthesis makes the word a
                // function. LEFT(a, 3) becomes SRV_LEFT(a, 3) COLLATE SERVIDOR. SRV_LEFT and
                // SRV_RIGHT are not SQLite functions, so the connection has to register them.
                const qsizetype s = siguiente(t_, i);
                if (s > 0 && t_[s].simbolo(u'(')) {
                    k.texto = k.es("ISNULL") ? QStringLiteral("IFNULL") : QStringLiteral("SRV_") + k.texto.toUpper();
                    conColacion(s);
                }
                return true;
            }
            if (devuelveTexto(k)) {
                const qsizetype s = siguiente(t_, i);
                if (s > 0 && t_[s].simbolo(u'(')) conColacion(s);
                return true;
            }
            if (k.es("DATEADD") || k.es("DATEDIFF") || k.es("DATEPART")) return comillasPrimerArgumento(i, error, false);
            if (k.es("@@IDENTITY")) { k.texto = QStringLiteral("last_insert_rowid()"); return true; }
            if (k.es("SCOPE_IDENTITY")) {
                // The replacement brings its own "()", so the pair written in the statement must
                // be emptied with it.
                const qsizetype a = siguiente(t_, i), c = a > 0 ? siguiente(t_, a) : -1;
                if (a > 0 && t_[a].simbolo(u'(') && c > 0 && t_[c].simbolo(u')')) {
                    borraDialectoSql(t_, a, c);
                    k.texto = QStringLiteral("last_insert_rowid()");
                }
                return true;
            }
            if (k.es("INTO")) {
                const qsizetype a = anterior(t_, i);
                // INSERT INTO and MERGE INTO are let through; after anything else INTO is the form
                // that creates a table from a SELECT.
                if (a >= 0 && !t_[a].es("INSERT") && !t_[a].es("MERGE"))
                    return falla(error, QStringLiteral("SELECT ... INTO"));
                return true;
            }
            if (k.texto.startsWith(u'#')) return falla(error, QStringLiteral("tablas temporales (%1)").arg(k.texto));
            if (k.texto.startsWith(QStringLiteral("@@")))
                return falla(error, QStringLiteral("la variable %1").arg(k.texto));
            return true;
        }
        if (k.tipo == Tipo::Corchete && k.texto.compare(QStringLiteral("[dbo]"), Qt::CaseInsensitive) == 0) {
            const qsizetype s = i + 1;
            if (s < t_.size() && t_[s].simbolo(u'.')) { borraDialectoSql(t_, i, s); }
            return true;
        }
        if (k.simbolo(u'(')) {
            // Old-style hint right after a table name: "tabla (NOLOCK)".
            const qsizetype c = cierre(t_, i);
            if (c > 0 && esGrupoDePistas(t_, i, c)) {
                const qsizetype a = anterior(t_, i);
                if (a >= 0 && (t_[a].tipo == Tipo::Palabra || t_[a].tipo == Tipo::Corchete)) borraDialectoSql(t_, i, c);
            }
            return true;
        }
        if (k.simbolo(u'+')) {
            // Joining texts with "+" would add them as numbers here.
            const qsizetype a = anterior(t_, i), s = siguiente(t_, i);
            // Only a literal next to the sign shows that texts are being joined: 'Sr. ' + nombre
            // is refused, while a + b passes, since tokens carry no column types.
            if ((a >= 0 && t_[a].tipo == Tipo::Texto) || (s > 0 && t_[s].tipo == Tipo::Texto))
                return falla(error, QStringLiteral("unir textos con \"+\" (use CONCAT)"));
        }
        return true;
    }

    // SELECT [DISTINCT|ALL] TOP n [PERCENT] | TOP (n)
    bool topDe(qsizetype i, QString *error)
    {
        // SELECT DISTINCT TOP 10 a FROM t keeps its DISTINCT, loses "TOP 10" here and gets LIMIT
        // 10 from aplicaLimites().
        qsizetype s = siguiente(t_, i);
        if (s < 0) return true;
        if (t_[s].es("DISTINCT") || t_[s].es("ALL")) s = siguiente(t_, s);
        if (s < 0 || !t_[s].es("TOP")) return true;
        qsizetype v = siguiente(t_, s);
        if (v < 0) return falla(error, QStringLiteral("TOP sin valor"));
        QString n;
        qsizetype fin = v;
        if (t_[v].simbolo(u'(')) {
            const qsizetype c = cierre(t_, v);
            if (c < 0) return falla(error, QStringLiteral("TOP ("));
            // Taken without the parentheses, so TOP (5 + 5) hands "5 + 5" to LIMIT, which accepts
            // an expression.
            QList<Token> dentro = t_.mid(v + 1, c - v - 1);
            n = une(dentro).trimmed();
            fin = c;
        } else if (t_[v].tipo == Tipo::Numero || t_[v].tipo == Tipo::Parametro) {
            n = t_[v].texto;
        } else {
            return falla(error, QStringLiteral("TOP %1").arg(t_[v].texto));
        }
        const qsizetype p = siguiente(t_, fin);
        if (p > 0 && t_[p].es("PERCENT")) {
            // Any other percentage depends on how many rows there are, which the text cannot tell.
            if (n != u"100") return falla(error, QStringLiteral("TOP %1 PERCENT").arg(n));
            borraDialectoSql(t_, s, p);                   // every row: nothing to limit
            return true;
        }
        if (p > 0 && t_[p].es("WITH")) {
            const qsizetype q = siguiente(t_, p);
            if (q > 0 && t_[q].es("TIES")) return falla(error, QStringLiteral("TOP ... WITH TIES"));
        }
        borraDialectoSql(t_, s, fin);
        limites_.append({i, n});
        return true;
    }

    // Adds "LIMIT n" at the end of each SELECT that had TOP n.
    bool aplicaLimites(QString *error)
    {
        // From the last to the first, so inner selects get their LIMIT first.
        for (qsizetype L = limites_.size() - 1; L >= 0; --L) {
            // An insertion shifts only the tokens after it. Going backwards, the SELECTs still to
            // be handled lie before that point and their indexes stay right.
            const qsizetype ini = limites_[L].select;
            int prof = 0;
            // The LIMIT goes before the ")" that closes the subquery around this SELECT, before a
            // ";", or at the end. A set operator at the same depth is refused because SQLite
            // applies a LIMIT to the whole compound, not to one side of it.
            qsizetype j = ini + 1;
            for (; j < t_.size(); ++j) {
                const Token &k = t_[j];
                if (k.simbolo(u'(')) ++prof;
                else if (k.simbolo(u')')) { if (prof == 0) break; --prof; }
                else if (prof == 0 && k.simbolo(u';')) break;
                else if (prof == 0 && (k.es("UNION") || k.es("EXCEPT") || k.es("INTERSECT")))
                    return falla(error, QStringLiteral("TOP dentro de %1").arg(k.texto.toUpper()));
            }
            // The text carries its own blanks: "FROM t)" with TOP 5 becomes "FROM t LIMIT 5 )".
            t_.insert(j, Token{Tipo::Palabra, QStringLiteral(" LIMIT ") + limites_[L].n + u' '});
        }
        return true;
    }

    // DELETE tabla WHERE ... → DELETE FROM tabla WHERE ...
    bool deleteSinFrom(qsizetype i, QString *error)
    {
        const qsizetype s = siguiente(t_, i);
        if (s < 0) return true;
        if (t_[s].es("TOP")) return falla(error, QStringLiteral("DELETE TOP"));
        if (t_[s].es("FROM")) {
            // DELETE FROM a FROM a JOIN b: the server's join form.
            int prof = 0;
            // Counting depth leaves subqueries out: DELETE FROM a WHERE x IN (SELECT y FROM b) is
            // accepted.
            for (qsizetype j = siguiente(t_, s); j >= 0 && j < t_.size(); ++j) {
                if (t_[j].simbolo(u'(')) ++prof;
                else if (t_[j].simbolo(u')')) --prof;
                else if (prof == 0 && t_[j].simbolo(u';')) break;
                else if (prof == 0 && t_[j].es("FROM")) return falla(error, QStringLiteral("DELETE con FROM de union"));
            }
            return true;
        }
        if (t_[s].tipo == Tipo::Palabra || t_[s].tipo == Tipo::Corchete) {
            // A second FROM further on means the server's join form.
            for (qsizetype j = siguiente(t_, s); j >= 0 && j < t_.size(); ++j) {
                if (t_[j].simbolo(u';')) break;
                if (t_[j].es("FROM")) return falla(error, QStringLiteral("DELETE con FROM de union"));
                // Past WHERE, a FROM can belong to a subquery, so the search ends here.
                if (t_[j].es("WHERE")) break;
            }
            // Added to the text of the DELETE token instead of as a new token, so the indexes do
            // not move.
            t_[i].texto += QStringLiteral(" FROM");
        }
        return true;
    }

    // CONVERT(type, ...) / DATEADD(part, ...): the first argument becomes a text.
    bool comillasPrimerArgumento(qsizetype i, QString *error, bool tipoCompleto)
    {
        // DATEADD(day, 1, f) becomes DATEADD('day', 1, f), since SQLite would read a bare day as a
        // column. It has no CONVERT or DATEADD family of its own, so the connection has to
        // register them.
        const qsizetype a = siguiente(t_, i);
        if (a < 0 || !t_[a].simbolo(u'(')) return true;
        const qsizetype c = cierre(t_, a);
        if (c < 0) return true;
        qsizetype j = a + 1;
        int prof = 0;
        qsizetype fin = -1;
        // In CONVERT(DECIMAL(10,2), x) the comma between 10 and 2 is at depth 1 and is passed
        // over; the argument ends at the next one, giving 'DECIMAL(10,2)'.
        for (; j < c; ++j) {
            if (t_[j].simbolo(u'(')) ++prof;
            else if (t_[j].simbolo(u')')) --prof;
            else if (prof == 0 && t_[j].simbolo(u',')) { fin = j; break; }
        }
        if (fin < 0) return falla(error, QStringLiteral("%1 sin argumentos").arg(t_[i].texto.toUpper()));
        const QString arg = une(t_.mid(a + 1, fin - a - 1)).trimmed();
        if (arg.startsWith(u'\'')) return true;      // already a text
        // A type may bring its length in parentheses, so CONVERT passes tipoCompleto as true; a
        // date part may not.
        if (!tipoCompleto && arg.contains(u'(')) return falla(error, QStringLiteral("%1(%2").arg(t_[i].texto, arg));
        borraDialectoSql(t_, a + 1, fin - 1);
        t_[a + 1] = Token{Tipo::Texto, u'\'' + arg + u'\''};
        return true;
    }
};

// IF [NOT] EXISTS (select) INSERT INTO t (cols) VALUES (vals)
//   → INSERT INTO t (cols) SELECT vals WHERE [NOT] EXISTS (select)
bool reescribeIfExists(QList<Token> &t, QString *error)
{
    // IF NOT EXISTS (SELECT 1 FROM t WHERE a=1) INSERT INTO t (a) VALUES (1) becomes INSERT INTO t
    // (a) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM t WHERE a=1). A statement that does not begin
    // with IF returns true unchanged.
    qsizetype i = siguiente(t, -1);
    if (i < 0 || !t[i].es("IF")) return true;
    qsizetype s = siguiente(t, i);
    QString negacion;
    if (s > 0 && t[s].es("NOT")) { negacion = QStringLiteral("NOT "); s = siguiente(t, s); }
    if (s < 0 || !t[s].es("EXISTS")) { *error = QStringLiteral("La base embebida no admite IF"); return false; }
    const qsizetype abre = siguiente(t, s);
    const qsizetype cierra = abre > 0 ? cierre(t, abre) : -1;
    if (cierra < 0) { *error = QStringLiteral("La base embebida no admite IF"); return false; }
    // Both parentheses are included, so the text can follow "EXISTS " directly.
    const QString condicion = une(t.mid(abre, cierra - abre + 1));
    qsizetype ins = siguiente(t, cierra);
    if (ins < 0 || !t[ins].es("INSERT")) {
        *error = QStringLiteral("La base embebida no admite IF sin INSERT");
        return false;
    }
    // Find VALUES (...) at depth 0.
    qsizetype valores = -1;
    int prof = 0;
    for (qsizetype j = ins; j < t.size(); ++j) {
        if (t[j].simbolo(u'(')) ++prof;
        else if (t[j].simbolo(u')')) --prof;
        else if (prof == 0 && t[j].es("VALUES")) { valores = j; break; }
        else if (prof == 0 && t[j].es("ELSE")) break;
    }
    if (valores < 0) { *error = QStringLiteral("La base embebida no admite IF sin INSERT ... VALUES"); return false; }
    const qsizetype va = siguiente(t, valores);
    const qsizetype vc = va > 0 ? cierre(t, va) : -1;
    if (vc < 0 || siguiente(t, vc) >= 0) {
        qsizetype sig = vc < 0 ? -1 : siguiente(t, vc);
        // After the values only a final ";" is allowed, and it is dropped. An ELSE, another
        // statement or a second row of values is refused.
        if (!(sig >= 0 && t[sig].simbolo(u';') && siguiente(t, sig) < 0)) {
            *error = QStringLiteral("La base embebida no admite IF con mas de una sentencia");
            return false;
        }
    }
    const QString cabeza = une(t.mid(ins, valores - ins));
    const QString lista = une(t.mid(va + 1, vc - va - 1));
    const QString nuevo = cabeza + QStringLiteral("SELECT ") + lista + QStringLiteral(" WHERE ") + negacion
                          + QStringLiteral("EXISTS ") + condicion;
    // Cut again into tokens so the translator walks the condition as well, and a TOP or "dbo."
    // inside it is handled as anywhere else.
    t = tokeniza(nuevo);
    return true;
}

// Statements the embedded engine has nothing to do for.
bool esSentenciaSinEfecto(const QList<Token> &t)
{
    const qsizetype i = siguiente(t, -1);
    if (i < 0 || !t[i].es("SET")) return false;
    const qsizetype s = siguiente(t, i);
    // Any other SET gives false and goes on to the translator.
    return s > 0 && (t[s].es("IDENTITY_INSERT") || t[s].es("NOCOUNT") || t[s].es("TRANSACTION")
                     || t[s].es("ANSI_NULLS") || t[s].es("QUOTED_IDENTIFIER") || t[s].es("DATEFORMAT")
                     || t[s].es("LOCK_TIMEOUT"));
}

// A placeholder never touches a word: "LETRA=?and" becomes "LETRA=? and",
// so that no driver that names or numbers the placeholders (":1", "@P1")
// makes one name of the two.
void separaMarcadores(QList<Token> &t)
{
    // Symbols are not in the list, so "=?" and "(?,?)" stay as written.
    const auto pegado = [](const Token &k) {
        return k.tipo == Tipo::Palabra || k.tipo == Tipo::Numero || k.tipo == Tipo::Corchete ||
               k.tipo == Tipo::Comillas || k.tipo == Tipo::Texto || k.tipo == Tipo::Parametro;
    };
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].tipo != Tipo::Parametro) continue;
        // The blank after goes in first because it leaves i on the placeholder; the one before
        // pushes the placeholder to i + 1, hence the ++i. "a?b" becomes "a ? b".
        if (i + 1 < t.size() && pegado(t[i + 1])) t.insert(i + 1, Token{Tipo::Blanco, QStringLiteral(" ")});
        if (i > 0 && pegado(t[i - 1])) {
            t.insert(i, Token{Tipo::Blanco, QStringLiteral(" ")});
            ++i;
        }
    }
}

} // namespace

QString DialectoSql::prepara(const QString &sql, QString *error) const
{
    // The steps below write their message without checking the pointer, so they get this string
    // even when the caller passes no `error`.
    QString err;
    QList<Token> t = tokeniza(sql);
    resuelvePrefijos(t);
    separaMarcadores(t);
    // Other engines get their text back with three changes: no N before literals, no "@ADMIN_",
    // and blanks around placeholders that touched a word.
    if (motor_ != Motor::Sqlite) {
        if (error) error->clear();
        return une(t);
    }
    // An empty result with an empty `error` means there is nothing to run; an empty result with a
    // message means a refusal. The caller has to look at `error` to tell them apart.
    if (esSentenciaSinEfecto(t)) {
        if (error) error->clear();
        return QString();
    }
    if (!reescribeIfExists(t, &err)) {
        if (error) *error = err;
        return QString();
    }
    TraductorSqlite tr(std::move(t));
    if (!tr.traduce(&err)) {
        if (error) *error = err;
        return QString();
    }
    if (error) error->clear();
    return tr.texto();
}

// Cuts a script at each ";" outside parentheses and at GO alone on its line. A ";" inside a text
// or comment is part of that token and does not cut. Pieces are trimmed, and empty ones are left
// out.
QStringList DialectoSql::separaLote(const QString &sql)
{
    QStringList r;
    QString actual;
    const QList<Token> t = tokeniza(sql);
    auto cierra = [&]() {
        if (!actual.trimmed().isEmpty()) r.append(actual.trimmed());
        actual.clear();
    };
    int prof = 0;
    bool inicioDeLinea = true;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const Token &k = t[i];
        if (k.simbolo(u'(')) ++prof;
        else if (k.simbolo(u')')) --prof;
        if (prof == 0 && k.simbolo(u';')) { cierra(); inicioDeLinea = false; continue; }
        if (k.es("GO") && inicioDeLinea) {
            // GO counts only when the line ends after it: "GO 5" or a GO followed by other words
            // stays in the statement.
            const bool finDeLinea = i + 1 >= t.size() || (t[i + 1].tipo == Tipo::Blanco && t[i + 1].texto.contains(u'\n'));
            if (finDeLinea) { cierra(); continue; }
        }
        actual += k.texto;
        // Blanks without a line break keep the previous value, so an indented GO still counts as
        // the start of its line.
        if (k.tipo == Tipo::Blanco) inicioDeLinea = k.texto.contains(u'\n') || inicioDeLinea;
        else inicioDeLinea = false;
    }
    cierra();
    return r;
}

bool DialectoSql::esIdentificadorValido(const QString &nombre)
{
    // One or more parts joined by points, each a bare name or a bracketed one with no brackets
    // inside: "dbo.[Mi tabla]" passes; "a b", "1a", "a." and an empty name fail. Blanks around the
    // name are ignored by the test but remain in the caller's string.
    static const QRegularExpression re(
        QStringLiteral(R"(^(?:[A-Za-z_@#][A-Za-z0-9_@#$]*|\[[^\[\]]+\])(?:\.(?:[A-Za-z_@#][A-Za-z0-9_@#$]*|\[[^\[\]]+\]))*$)"));
    return re.match(nombre.trimmed()).hasMatch();
}

QString DialectoSql::tablaUnica(const QString &sql)
{
    // SELECT * FROM dbo.Clientes WHERE Id=1 gives "Clientes". A FROM followed by a subquery, a
    // join or a list of tables gives an empty name.
    QList<Token> t = tokeniza(sql);
    resuelvePrefijos(t);
    int prof = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].simbolo(u'(')) ++prof;
        else if (t[i].simbolo(u')')) --prof;
        else if (prof == 0 && t[i].es("FROM")) {
            qsizetype j = siguiente(t, i);
            QString nombre;
            while (j >= 0) {
                if (t[j].es("dbo") || t[j].texto.compare(QStringLiteral("[dbo]"), Qt::CaseInsensitive) == 0) {
                    // Two steps: over the point, then on to the name.
                    j = siguiente(t, siguiente(t, j));
                    continue;
                }
                if (t[j].tipo == Tipo::Palabra) nombre = t[j].texto;
                else if (t[j].tipo == Tipo::Corchete) nombre = t[j].texto.mid(1, t[j].texto.size() - 2);
                break;
            }
            if (nombre.isEmpty()) return {};
            // No joins or lists of tables after it.
            int p2 = 0;
            // The search stops at WHERE, ORDER or GROUP, so the comma in ORDER BY a, b is not
            // taken for a second table.
            for (qsizetype k = j + 1; k < t.size(); ++k) {
                if (t[k].simbolo(u'(')) ++p2;
                else if (t[k].simbolo(u')')) --p2;
                else if (p2 == 0 && (t[k].es("JOIN") || t[k].simbolo(u','))) return {};
                else if (p2 == 0 && (t[k].es("WHERE") || t[k].es("ORDER") || t[k].es("GROUP"))) break;
            }
            return nombre;
        }
    }
    return {};
}

bool DialectoSql::esLlamadaProcedimiento(const QString &sql, QString *nombre, QVariantList *args)
{
    // `nombre` and `args` must not be null. They are written only once the name has been read, so
    // a false return leaves both as they were.
    QList<Token> t = tokeniza(sql);
    resuelvePrefijos(t);
    qsizetype i = siguiente(t, -1);
    if (i < 0 || !(t[i].es("EXEC") || t[i].es("EXECUTE"))) return false;
    i = siguiente(t, i);
    if (i < 0) return false;
    QString n;
    // name, possibly owner-qualified
    while (i >= 0) {
        // Each turn overwrites n, so just the last part remains: EXEC dbo.Alta gives "Alta".
        if (t[i].tipo == Tipo::Palabra) n = t[i].texto;
        else if (t[i].tipo == Tipo::Corchete) n = t[i].texto.mid(1, t[i].texto.size() - 2);
        else return false;
        const qsizetype s = siguiente(t, i);
        if (s > 0 && t[s].simbolo(u'.')) { i = siguiente(t, s); continue; }
        i = s;
        break;
    }
    *nombre = n;
    args->clear();
    bool esperaValor = true;
    bool negativo = false;
    for (; i >= 0 && i < t.size(); i = siguiente(t, i)) {
        const Token &k = t[i];
        if (k.simbolo(u';')) break;
        if (k.simbolo(u',')) {
            // A comma with no value before it stands for a null argument: "1,,3" gives 1, null and
            // 3.
            if (esperaValor) args->append(QVariant());
            esperaValor = true;
            continue;
        }
        // The sign is a token of its own and waits here for the number that follows.
        if (k.simbolo(u'-')) { negativo = true; continue; }
        if (k.tipo == Tipo::Texto) {
            QString v = k.texto.mid(1, k.texto.size() - 2);
            // The quotes around the literal are gone and the doubled ones become single:
            // 'O''Brien' arrives as O'Brien.
            v.replace(QStringLiteral("''"), QStringLiteral("'"));
            args->append(v);
        } else if (k.tipo == Tipo::Numero) {
            bool ok = false;
            // Fails for a number with decimals or too large for 64 bits, which then goes in as a
            // double: "2.50" gives 2.5.
            const qlonglong e = k.texto.toLongLong(&ok);
            if (ok) args->append(negativo ? -e : e);
            else args->append(negativo ? -k.texto.toDouble() : k.texto.toDouble());
        } else if (k.es("NULL")) {
            args->append(QVariant());
        } else if (k.tipo == Tipo::Parametro) {
            // A placeholder is handed over as its own text, "?" or ":id"; no value is put in its
            // place here.
            args->append(k.texto);
        } else {
            args->append(k.texto);
        }
        negativo = false;
        esperaValor = false;
    }
    return true;
}
