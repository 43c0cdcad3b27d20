/*
 * Gives an embedded SQLite connection the text comparison, LIKE matching and SQL functions of the
 * server. registraExtensionesSqlite installs the collation and then each row of kFunciones; after
 * that SQLite itself calls the callbacks while it runs statements, so a connection has to be
 * registered before its first statement that needs them. The collation and LIKE read text through
 * the same case-folding reader, so both agree on which letters are equal. Date arguments that need
 * parsing go through fechaArg, and date results leave through resultadoFecha. The callbacks keep
 * no state between calls.
 */
#include "platform/sqlite_funciones.h"
#include "platform/fechas.h"

#include <QChar>
#include <QDateTime>
#include <QString>
#include <sqlite3.h>

#include <cstring>

namespace teska {
namespace {

// ---- UTF-8 reading with case folding -------------------------------------

struct LectorSqliteFunciones {
    // The unread bytes are those from p up to, but not including, fin. The reader borrows the
    // buffer and owns nothing, so a plain copy of it serves as a bookmark to return to; the LIKE
    // code relies on this.
    const unsigned char *p;
    const unsigned char *fin;

    bool vacio() const { return p >= fin; }
    // Next code point, case-folded. Invalid bytes come back as themselves.
    char32_t siguiente()
    {
        // The first byte is read without a test, so callers have to check vacio() first.
        unsigned char c = *p++;
        if (c < 0x80)
            return (c >= 'A' && c <= 'Z') ? char32_t(c + 32) : char32_t(c);
        char32_t cp;
        int extra;
        if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
        else return c;
        // A sequence cut short by the end or by a byte that is not a continuation stops there, and
        // that byte is left for the next call. For the bytes C3 89, cp starts as 3 and becomes 3 *
        // 64 + 9 = 0xC9, which folds to 0xE9.
        for (int i = 0; i < extra && p < fin && (*p & 0xC0) == 0x80; ++i)
            cp = (cp << 6) | (*p++ & 0x3F);
        // This folding gives one code point for one, so a character in the pattern or text stays a
        // single character for "_" and for the sets.
        return QChar::toCaseFolded(cp);
    }
};

// Working on bytes is enough here, because in UTF-8 the byte 0x20 never occurs inside a longer
// sequence. Only blanks are dropped; tabs and line breaks stay.
int longitudSinBlancosFinales(const char *s, int n)
{
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return n;
}

// SQLite passes the texts with their lengths in bytes and without a promised closing NUL, so the
// lengths have to travel along. The first argument is the user pointer, registered as null.
int colacionServidor(void *, int na, const void *a, int nb, const void *b)
{
    return comparaComoServidor(static_cast<const char *>(a), na, static_cast<const char *>(b), nb);
}

// ---- helpers for the functions --------------------------------------------

QString textoArg(sqlite3_value *v)
{
    // The text is asked for before its length: the call may convert a number to text, and the
    // length has to be that of the converted form. NULL gives a null QString.
    const unsigned char *t = sqlite3_value_text(v);
    return t ? QString::fromUtf8(reinterpret_cast<const char *>(t), sqlite3_value_bytes(v)) : QString();
}

void resultadoTexto(sqlite3_context *ctx, const QString &s)
{
    // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because u is destroyed on
    // return. A null QString comes out as empty text, not as NULL, so callers have to set NULL
    // themselves.
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), u.size(), SQLITE_TRANSIENT);
}

// Only the first `cuantos` arguments are tested, so that a function can give an optional later one
// its own meaning when it is NULL, as fnCharIndex does with the start.
bool algunNulo(int argc, sqlite3_value **argv, int cuantos)
{
    for (int i = 0; i < argc && i < cuantos; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

// Reads any SQLite value as a date. NULL gives an invalid QDateTime, so callers test isValid()
// instead of looking at the type again.
QDateTime fechaArg(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        // The server reads a number as days after 1900-01-01.
        const double dias = sqlite3_value_double(v);
        // The fraction is the time of day: 1.5 is 129600000 ms, which gives 1900-01-02 12:00. A
        // negative number counts back from 1900.
        return QDateTime(QDate(1900, 1, 1), QTime(0, 0)).addMSecs(qint64(dias * 86400000.0));
    }
    default:
        return leeFechaServidor(textoArg(v));
    }
}

// An invalid date becomes NULL, not an error; a function that wants an error has to test before
// calling this, as fnConvert does.
void resultadoFecha(sqlite3_context *ctx, const QDateTime &d)
{
    if (!d.isValid()) { sqlite3_result_null(ctx); return; }
    resultadoTexto(ctx, fechaIso(d));
}

// ---- the functions --------------------------------------------------------

void fnIsNull(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // The chosen value is passed on as it is, so it keeps its type. An empty text is not NULL and
    // stays.
    sqlite3_result_value(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? argv[1] : argv[0]);
}

// Counts UTF-16 units without the blanks at the end, whereas DATALENGTH counts UTF-8 bytes with
// them: for "É " LEN gives 1 and DATALENGTH gives 3.
void fnLen(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    QString s = textoArg(argv[0]);
    int n = s.size();
    while (n > 0 && s[n - 1] == u' ') --n;
    sqlite3_result_int(ctx, n);
}

void fnDataLength(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    sqlite3_result_int(ctx, sqlite3_value_bytes(argv[0]));
}

void fnLeft(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (algunNulo(argc, argv, 2)) { sqlite3_result_null(ctx); return; }
    // Without the lower limit of 0 a negative count would give the whole text, since that is how
    // QString::left takes it; here it gives an empty one.
    resultadoTexto(ctx, textoArg(argv[0]).left(qMax(0, sqlite3_value_int(argv[1]))));
}

void fnRight(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (algunNulo(argc, argv, 2)) { sqlite3_result_null(ctx); return; }
    resultadoTexto(ctx, textoArg(argv[0]).right(qMax(0, sqlite3_value_int(argv[1]))));
}

// CHARINDEX(buscado, texto [, inicio]): 1-based position, 0 when absent.
void fnCharIndex(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (algunNulo(argc, argv, 2)) { sqlite3_result_null(ctx); return; }
    const QString buscado = textoArg(argv[0]);
    const QString texto = textoArg(argv[1]);
    qsizetype desde = 0;
    // The SQL start is 1-based and indexOf is 0-based. Starts below 1 are raised to the beginning,
    // because indexOf would count a negative start from the end. CHARINDEX('b', 'abcb', 3)
    // searches from index 2, finds index 3 and returns 4.
    if (argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL)
        desde = qMax<qsizetype>(0, sqlite3_value_int(argv[2]) - 1);
    // indexOf finds an empty text at the start position, so this case has to be answered before
    // the search.
    if (buscado.isEmpty()) { sqlite3_result_int(ctx, 0); return; }
    const qsizetype pos = texto.indexOf(buscado, desde, Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, pos < 0 ? 0 : pos + 1);
}

void fnConcat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    QByteArray r;
    for (int i = 0; i < argc; ++i) {
        // NULL arguments count as empty text, so the result is never NULL on their account; with
        // nothing to join it is an empty text.
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) continue;
        const unsigned char *t = sqlite3_value_text(argv[i]);
        r.append(reinterpret_cast<const char *>(t), sqlite3_value_bytes(argv[i]));
    }
    sqlite3_result_text(ctx, r.constData(), r.size(), SQLITE_TRANSIENT);
}

void fnUpper(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    resultadoTexto(ctx, textoArg(argv[0]).toUpper());
}

void fnLower(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    resultadoTexto(ctx, textoArg(argv[0]).toLower());
}

void fnSpace(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    resultadoTexto(ctx, QString(qMax(0, sqlite3_value_int(argv[0])), u' '));
}

void fnReplicate(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (algunNulo(argc, argv, 2)) { sqlite3_result_null(ctx); return; }
    resultadoTexto(ctx, textoArg(argv[0]).repeated(qMax(0, sqlite3_value_int(argv[1]))));
}

// Year, month and day straight from an ISO date text ("yyyy-MM-dd...").
bool parteIso(sqlite3_value *v, int parte, int *r)
{
    // The length test comes first because the checks below read t[0] to t[9]. False means only
    // that the text is not in this form; the caller then tries the full parser.
    if (sqlite3_value_type(v) != SQLITE_TEXT || sqlite3_value_bytes(v) < 10) return false;
    const unsigned char *t = sqlite3_value_text(v);
    auto dig = [t](int i) { return t[i] >= '0' && t[i] <= '9'; };
    if (!(dig(0) && dig(1) && dig(2) && dig(3) && t[4] == '-' && dig(5) && dig(6) && t[7] == '-' && dig(8) && dig(9)))
        return false;
    // An eleventh character has to be a blank or "T", so that a longer run of digits such as
    // "2024-03-155" is not taken for a date.
    if (sqlite3_value_bytes(v) > 10 && t[10] != ' ' && t[10] != 'T') return false;
    if (parte == 0) *r = (t[0] - '0') * 1000 + (t[1] - '0') * 100 + (t[2] - '0') * 10 + (t[3] - '0');
    else if (parte == 1) *r = (t[5] - '0') * 10 + (t[6] - '0');
    else *r = (t[8] - '0') * 10 + (t[9] - '0');
    return true;
}

void fnParteFecha(sqlite3_context *ctx, int, sqlite3_value **argv, int parte)
{
    // Text in ISO form is answered from its digits, without building a QDateTime: "2024-03-15
    // 10:00" with part 1 gives 3. Other values take the slower way through fechaArg, so that
    // YEAR(365) reads 1901-01-01 and gives 1901.
    int rapido = 0;
    if (parteIso(argv[0], parte, &rapido)) { sqlite3_result_int(ctx, rapido); return; }
    const QDateTime d = fechaArg(argv[0]);
    if (!d.isValid()) { sqlite3_result_null(ctx); return; }
    const QDate f = d.date();
    sqlite3_result_int(ctx, parte == 0 ? f.year() : parte == 1 ? f.month() : f.day());
}
void fnYear(sqlite3_context *c, int n, sqlite3_value **a) { fnParteFecha(c, n, a, 0); }
void fnMonth(sqlite3_context *c, int n, sqlite3_value **a) { fnParteFecha(c, n, a, 1); }
void fnDay(sqlite3_context *c, int n, sqlite3_value **a) { fnParteFecha(c, n, a, 2); }

void fnGetDate(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultadoFecha(ctx, ahoraServidor());
}

void fnSoloFecha(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const QDateTime d = fechaArg(argv[0]);
    if (!d.isValid()) { sqlite3_result_null(ctx); return; }
    // The result keeps the form of a date with time, set to midnight, so it compares with other
    // dates written by resultadoFecha.
    resultadoFecha(ctx, QDateTime(d.date(), QTime(0, 0)));
}

// DATEADD('part', n, date): the dialect layer quotes the part.
void fnDateAdd(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (algunNulo(argc, argv, 3)) { sqlite3_result_null(ctx); return; }
    const QDateTime d = fechaArg(argv[2]);
    bool ok = false;
    const QDateTime r = sumaParteFecha(textoArg(argv[0]), sqlite3_value_int64(argv[1]), d, &ok);
    // An unknown part makes the statement fail instead of giving NULL, so that a mistyped part is
    // not mistaken for missing data. The -1 tells SQLite to measure the message up to its NUL.
    if (!ok) { sqlite3_result_error(ctx, "DATEADD: parte de fecha no soportada", -1); return; }
    resultadoFecha(ctx, r);
}

void fnDateDiff(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (algunNulo(argc, argv, 3)) { sqlite3_result_null(ctx); return; }
    bool ok = false;
    const qint64 r = diferenciaParteFecha(textoArg(argv[0]), fechaArg(argv[1]), fechaArg(argv[2]), &ok);
    if (!ok) { sqlite3_result_error(ctx, "DATEDIFF: parte de fecha no soportada", -1); return; }
    sqlite3_result_int64(ctx, r);
}

void fnDatePart(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (algunNulo(argc, argv, 2)) { sqlite3_result_null(ctx); return; }
    bool ok = false;
    const qint64 r = parteDeFecha(textoArg(argv[0]), fechaArg(argv[1]), &ok);
    if (!ok) { sqlite3_result_error(ctx, "DATEPART: parte de fecha no soportada", -1); return; }
    sqlite3_result_int64(ctx, r);
}

// CONVERT('type', value [, style]): the dialect layer quotes the type.
void fnConvert(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    const QString tipo = textoArg(argv[0]).trimmed().toLower();
    // Only a NULL value ends in NULL; a NULL style reads as 0, the same as a missing one.
    const int estilo = argc > 2 ? sqlite3_value_int(argv[2]) : 0;
    if (tipo.startsWith(u"datetime") || tipo.startsWith(u"smalldatetime") || tipo == u"date") {
        // For text the style says how to read the date. Numbers have no written form, so they go
        // to fechaArg as days and the style plays no part.
        QDateTime d = sqlite3_value_type(argv[1]) == SQLITE_TEXT
                          ? leeFechaServidor(textoArg(argv[1]), estilo)
                          : fechaArg(argv[1]);
        // A value that cannot be read as a date stops the statement here, whereas YEAR or
        // FN_SOLO_FECHA give NULL for it.
        if (!d.isValid()) { sqlite3_result_error(ctx, "CONVERT: fecha invalida", -1); return; }
        if (tipo == u"date") d.setTime(QTime(0, 0));
        resultadoFecha(ctx, d);
        return;
    }
    if (tipo.startsWith(u"varchar") || tipo.startsWith(u"nvarchar") || tipo.startsWith(u"char")
        || tipo.startsWith(u"nchar")) {
        QString s;
        // A style other than 0 means that the value is a date to be written in that style; with 0
        // the value's own text is used.
        if (estilo != 0) {
            const QDateTime d = fechaArg(argv[1]);
            if (!d.isValid()) { sqlite3_result_error(ctx, "CONVERT: fecha invalida", -1); return; }
            bool ok = false;
            s = formateaFechaEstilo(d, estilo, &ok);
            if (!ok) { sqlite3_result_error(ctx, "CONVERT: estilo no soportado", -1); return; }
        } else {
            s = textoArg(argv[1]);
        }
        // For "varchar(10)" abre is 7, mid(8) gives "10)" and chopped(1) leaves "10", so the text
        // is cut to 10 characters. "varchar" alone has no parenthesis and "varchar(max)" gives no
        // number, so neither cuts.
        const int abre = tipo.indexOf(u'(');
        if (abre > 0) {
            bool ok = false;
            const int largo = tipo.mid(abre + 1).chopped(1).toInt(&ok);
            if (ok) s = s.left(largo);
        }
        resultadoTexto(ctx, s);
        return;
    }
    if (tipo.startsWith(u"int") || tipo == u"bigint" || tipo == u"smallint" || tipo == u"bit") {
        // SQLite does the conversion: a fraction is cut toward zero, 2.9 giving 2, and a text
        // gives its leading number or 0.
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[1]));
        return;
    }
    if (tipo.startsWith(u"money") || tipo.startsWith(u"decimal") || tipo.startsWith(u"numeric")
        || tipo.startsWith(u"float") || tipo.startsWith(u"real")) {
        sqlite3_result_double(ctx, sqlite3_value_double(argv[1]));
        return;
    }
    sqlite3_result_error(ctx, "CONVERT: tipo no soportado", -1);
}

// ---- LIKE as the server does it: case ignored, [set] classes ---------------
//
// The pattern is read token by token straight from its UTF-8: "%", "_", a
// [set] (or [^set], with ranges), or one literal character (an escaped one
// included). The match is the two-pointer one: tokens match one character
// each, and on a mismatch only the last "%" seen takes one character more,
// so that no pattern costs more than (text length) x (pattern length) steps.
// As on the server, blanks at the end of the text do not count.

struct TokenLike {
    // Fin is the default, so a token read from an exhausted pattern needs no further setting.
    enum Clase { Fin, Estrella, Uno, Literal, Conjunto } clase = Fin;
    char32_t c = 0;     // Literal
    // Points into the pattern's own bytes, so a token must not outlive the pattern text.
    LectorSqliteFunciones conjunto{};  // Conjunto: what lies between "[" (and "^") and "]"
    // Means something only with Conjunto; an unclosed "[^" can leave it set on a Literal, where it
    // is not read.
    bool niega = false;
};

// The next token of the pattern, which moves past it.
TokenLike leeToken(LectorSqliteFunciones &pat, char32_t escape)
{
    TokenLike t;
    if (pat.vacio()) return t;
    const LectorSqliteFunciones antes = pat;
    const char32_t c = pat.siguiente();
    // The escape is tested before the wildcards, so with "!" as escape "!%" is a literal "%". An
    // escape at the very end of the pattern has nothing to protect and goes on as an ordinary
    // character. Zero means that there is no escape.
    if (escape && c == escape && !pat.vacio()) {
        t.clase = TokenLike::Literal;
        t.c = pat.siguiente();
        return t;
    }
    if (c == U'%') { t.clase = TokenLike::Estrella; return t; }
    if (c == U'_') { t.clase = TokenLike::Uno; return t; }
    if (c == U'[') {
        // The set ends at the first "]" that is not its first character.
        LectorSqliteFunciones p = pat;
        // Lets "[]a]" hold "]" as a member. After "^" it is already false, so "[^]" closes at
        // once: an empty set negated, which matches any one character.
        bool primero = true;
        if (!p.vacio()) {
            LectorSqliteFunciones q = p;
            if (q.siguiente() == U'^') { t.niega = true; p = q; primero = false; }
        }
        const LectorSqliteFunciones inicio = p;
        while (!p.vacio()) {
            const LectorSqliteFunciones antesDe = p;
            const char32_t s = p.siguiente();
            if (s == U']' && !primero) {
                t.clase = TokenLike::Conjunto;
                // For "[a-c]x" the set covers the bytes "a-c" and the pattern goes on at "x".
                t.conjunto = LectorSqliteFunciones{inicio.p, antesDe.p};
                pat = p;
                return t;
            }
            primero = false;
        }
        // The search for "]" ran on the copy p; going back to `antes` and past one character makes
        // "[abc" four literals.
        pat = antes;   // no closing "]": a literal "["
        pat.siguiente();
    }
    t.clase = TokenLike::Literal;
    t.c = c;
    return t;
}

// The set is read anew for each character tested; the reader comes by value, so the token's own
// copy stays at the start.
bool enConjunto(LectorSqliteFunciones s, char32_t t)
{
    char32_t previo = 0;
    while (!s.vacio()) {
        const char32_t c = s.siguiente();
        // A hyphen makes a range only between two members; first or last in the set it stands for
        // itself. With "a-c", "b" fails against "a" and is then found between "a" and "c". Ends
        // and character are folded code points, so "é" (0xE9) lies outside "a-z".
        if (c == U'-' && previo && !s.vacio()) {
            const char32_t hasta = s.siguiente();
            if (t >= previo && t <= hasta) return true;
            // The end of a range cannot start another: in "a-c-e" the second hyphen is a plain
            // member, and so is "e".
            previo = 0;
            continue;
        }
        if (c == t) return true;
        previo = c;
    }
    return false;
}

bool soloBlancos(LectorSqliteFunciones t)
{
    while (!t.vacio())
        if (*t.p++ != ' ') return false;
    return true;
}

bool comparaLike(LectorSqliteFunciones pat, LectorSqliteFunciones txt, char32_t escape)
{
    bool hayEstrella = false;
    // The two bookmarks for going back. They hold meaning only once hayEstrella is true.
    LectorSqliteFunciones patEstrella{}, txtEstrella{};   // after the last "%", and where its match ends
    for (;;) {
        LectorSqliteFunciones p = pat;
        const TokenLike tok = leeToken(p, escape);
        if (tok.clase == TokenLike::Estrella) {
            // Looks ahead on the copy q and moves p only when another "%" was found, so the token
            // after the run is not consumed.
            for (LectorSqliteFunciones q = p; leeToken(q, escape).clase == TokenLike::Estrella; q = p) p = q;   // "%%" is "%"
            // A "%" at the end takes whatever text is left, so nothing more needs comparing.
            if (p.vacio()) return true;
            hayEstrella = true;
            pat = patEstrella = p;
            // The "%" starts by matching no character; it grows only when what follows fails.
            txtEstrella = txt;
            continue;
        }
        if (tok.clase == TokenLike::Fin) {
            // "abc  " matches "abc" through this test. Blanks at the end of the pattern do count,
            // so "abc" does not match "abc ". When other text is left, control falls to the retry
            // below.
            if (soloBlancos(txt)) return true;
        } else if (!txt.vacio()) {
            // Reading goes on in copies, and pat and txt move only after a match.
            LectorSqliteFunciones t = txt;
            const char32_t c = t.siguiente();
            const bool coincide = tok.clase == TokenLike::Uno
                                  || (tok.clase == TokenLike::Literal && c == tok.c)
                                  || (tok.clase == TokenLike::Conjunto && enConjunto(tok.conjunto, c) != tok.niega);
            if (coincide) {
                pat = p;
                txt = t;
                continue;
            }
        }
        // No match here: the last "%" takes one more character.
        if (!hayEstrella || txtEstrella.vacio()) return false;
        // With "%ab" on "aab" the first try matches "a" and fails on the second "a"; the "%" then
        // takes one character and "ab" matches from index 1. Earlier "%" need no retry, because
        // the part between them and the last one was already matched at its earliest place.
        txtEstrella.siguiente();
        txt = txtEstrella;
        pat = patEstrella;
    }
}

void fnLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // Here every argument counts, the escape included.
    if (algunNulo(argc, argv, argc)) { sqlite3_result_null(ctx); return; }
    // SQLite turns "x LIKE y ESCAPE z" into like(y, x, z), so the pattern is the first argument
    // and the text the second.
    const unsigned char *pat = sqlite3_value_text(argv[0]);
    const int np = sqlite3_value_bytes(argv[0]);
    const unsigned char *txt = sqlite3_value_text(argv[1]);
    const int nt = sqlite3_value_bytes(argv[1]);
    char32_t escape = 0;
    if (argc == 3) {
        const unsigned char *e = sqlite3_value_text(argv[2]);
        LectorSqliteFunciones le{e, e + sqlite3_value_bytes(argv[2])};
        // Only the first character is used. It is read through the folding reader because leeToken
        // compares it with folded pattern characters; an escape "X" would otherwise never be
        // recognised.
        if (!le.vacio()) escape = le.siguiente();
    }
    sqlite3_result_int(ctx, comparaLike(LectorSqliteFunciones{pat, pat + np}, LectorSqliteFunciones{txt, txt + nt}, escape));
}

void fnCeiling(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    // Integers are returned untouched, since a double cannot hold every large 64-bit integer
    // exactly.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) { sqlite3_result_value(ctx, argv[0]); return; }
    const double d = sqlite3_value_double(argv[0]);
    const qint64 e = qint64(d);
    // The cast cuts toward zero, which is already the ceiling of a negative number: -2.5 gives -2,
    // while 2.1 gives 2 and needs the added 1.
    sqlite3_result_int64(ctx, double(e) < d ? e + 1 : e);
}

void fnFloor(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) { sqlite3_result_value(ctx, argv[0]); return; }
    const double d = sqlite3_value_double(argv[0]);
    const qint64 e = qint64(d);
    // The mirror case: the cut is right for positive numbers, but -2.1 gives -2, which is greater
    // and so becomes -3.
    sqlite3_result_int64(ctx, double(e) > d ? e - 1 : e);
}

struct Funcion {
    const char *nombre;
    // Number of arguments that SQLite accepts for the name; -1 takes any number.
    int args;
    void (*fn)(sqlite3_context *, int, sqlite3_value **);
    // True promises the same result for the same arguments, which lets SQLite reuse a result
    // within a statement. A function that reads the clock must have false.
    bool determinista;
};

// SQLite tells functions apart by name and argument count, so an optional argument needs one row
// for each count; the callback then looks at argc. Rows named as built-in functions (UPPER, LOWER,
// LIKE) take their place on the connection, and LIKE also serves the operator.
const Funcion kFunciones[] = {
    {"ISNULL", 2, fnIsNull, true},
    {"LEN", 1, fnLen, true},
    {"DATALENGTH", 1, fnDataLength, true},
    {"SRV_LEFT", 2, fnLeft, true},      // LEFT( and RIGHT( arrive renamed
    {"SRV_RIGHT", 2, fnRight, true},
    {"CHARINDEX", 2, fnCharIndex, true},
    {"CHARINDEX", 3, fnCharIndex, true},
    {"CONCAT", -1, fnConcat, true},
    {"UPPER", 1, fnUpper, true},
    {"LOWER", 1, fnLower, true},
    {"SPACE", 1, fnSpace, true},
    {"REPLICATE", 2, fnReplicate, true},
    {"YEAR", 1, fnYear, true},
    {"MONTH", 1, fnMonth, true},
    {"DAY", 1, fnDay, true},
    {"GETDATE", 0, fnGetDate, false},
    {"FN_SOLO_FECHA", 1, fnSoloFecha, true},
    {"DATEADD", 3, fnDateAdd, true},
    {"DATEDIFF", 3, fnDateDiff, true},
    {"DATEPART", 2, fnDatePart, true},
    {"CONVERT", 2, fnConvert, true},
    {"CONVERT", 3, fnConvert, true},
    {"LIKE", 2, fnLike, true},
    {"LIKE", 3, fnLike, true},
    {"CEILING", 1, fnCeiling, true},
    {"FLOOR", 1, fnFloor, true},
};

} // namespace

// SQLite keeps its indexes on SERVIDOR columns in this order, so a change here leaves existing
// ones out of order until they are rebuilt. Letters rank by folded code point: "Ñ" equals "ñ", and
// "é" comes after "z".
int comparaComoServidor(const char *a, int na, const char *b, int nb)
{
    na = longitudSinBlancosFinales(a, na);
    nb = longitudSinBlancosFinales(b, nb);
    const unsigned char *pa = reinterpret_cast<const unsigned char *>(a);
    const unsigned char *pb = reinterpret_cast<const unsigned char *>(b);
    int i = 0;
    const int n = na < nb ? na : nb;
    // Fast path over plain ASCII.
    for (; i < n; ++i) {
        unsigned char ca = pa[i], cb = pb[i];
        // All bytes before i were ASCII in both texts, so i is the start of a character in each
        // and the reader can take over from there.
        if ((ca | cb) & 0x80) break;
        if (ca == cb) continue;
        if (ca >= 'A' && ca <= 'Z') ca += 32;
        if (cb >= 'A' && cb <= 'Z') cb += 32;
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // One text is the beginning of the other: the shorter comes first, and equal lengths mean
    // equal texts.
    if (i == n)
        return na == nb ? 0 : (na < nb ? -1 : 1);
    LectorSqliteFunciones la{pa + i, pa + na}, lb{pb + i, pb + nb};
    while (!la.vacio() && !lb.vacio()) {
        const char32_t ca = la.siguiente(), cb = lb.siguiente();
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (la.vacio() && lb.vacio()) return 0;
    return la.vacio() ? -1 : 1;
}

int registraExtensionesSqlite(sqlite3 *db)
{
    int rc = sqlite3_create_collation(db, kColacion, SQLITE_UTF8, nullptr, colacionServidor);
    // A failure ends the registration at once; what was registered before it stays on the
    // connection.
    if (rc != SQLITE_OK) return rc;
    for (const Funcion &f : kFunciones) {
        const int flags = SQLITE_UTF8 | (f.determinista ? SQLITE_DETERMINISTIC : 0);
        // No user data is passed, so there is no destructor to give; the null step and final
        // callbacks make it a scalar function.
        rc = sqlite3_create_function_v2(db, f.nombre, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

} // namespace teska
