/*
 * Checks three layers that build on each other: a string builder that grows in chunks, a lenient
 * JSON parser, and an evaluator that runs scripts written in that JSON. The parser does not throw
 * on bad text: it returns what it could read and collects the problems in a string that every call
 * starts afresh. The evaluator shows those problems in a message box and returns an empty text,
 * but raises ErrorEjecucion for a script that parses and cannot be run. Its variables live in the
 * evaluator object between calls, while message boxes go through the context set with
 * FijaContexto, which has to be in place before Eval.
 */
#include "core/errores.h"
#include "core/json.h"
#include "core/json_script.h"
#include "core/sesion.h"
#include "core/string_builder.h"
#include "platform/error_ejecucion.h"

#include <gtest/gtest.h>

namespace {

std::string s(const QString &q) { return q.toStdString(); }

// Turns a thrown ErrorEjecucion into its number so that it can be compared, with 0 for no error.
// Other exceptions pass through and fail the test.
int numeroError(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ErrorEjecucion &e) {
        return e.Numero;
    }
    return 0;
}

} // namespace

// ---- string builder ---------------------------------------------------------

TEST(StringBuilder, InstanciaNuevaYCrecimientoPorChunks)
{
    cStringBuilder sb;
    EXPECT_EQ(sb.Length(), 0);
    // No buffer is reserved until there is text; the first Append then takes a whole chunk, not 3
    // characters.
    EXPECT_EQ(sb.Capacity(), 0);
    EXPECT_EQ(sb.ChunkSize(), 8192);
    EXPECT_EQ(s(sb.toString()), "");
    sb.Append(QStringLiteral("abc"));
    EXPECT_EQ(sb.Length(), 3);
    EXPECT_EQ(sb.Capacity(), 8192);

    cStringBuilder grande;
    grande.Append(QString(10000, u'x'));
    // The capacity is rounded up to whole chunks: 10000 characters need two of 8192.
    EXPECT_EQ(grande.Capacity(), 16384);

    cStringBuilder chico;
    // A tiny chunk makes the growth visible: "abcd" fills the 4 places exactly, and inserting 10
    // more needs 14, which rounds up to 16.
    chico.setChunkSize(4);
    chico.Append(QStringLiteral("abcd"));
    chico.Insert(2, QStringLiteral("0123456789"));   // longer than a chunk, into a full buffer
    EXPECT_EQ(s(chico.toString()), "ab0123456789cd");
    EXPECT_EQ(chico.Capacity(), 16);
    // A chunk of 0 could never grow the buffer. It is refused with error 5 and the previous size
    // stays in force.
    EXPECT_EQ(numeroError([&] { chico.setChunkSize(0); }), 5);
    EXPECT_EQ(chico.ChunkSize(), 4);

    cStringBuilder nl;
    nl.AppendNL(QStringLiteral("x"));
    EXPECT_EQ(s(nl.toString()), "x\r\n");
    // The line end is CR LF and counts as two characters in the length.
    EXPECT_EQ(nl.Length(), 3);
}

TEST(StringBuilder, InsertarQuitarYBuscar)
{
    struct Caso { const char *op; int a, b; const char *texto; const char *resultado; int error; };
    // Positions count from 0. Insert accepts the length itself, 3, which appends, and fails with 9
    // beyond it. Remove takes a start and a count that must fit inside the text: 2 and 2 would
    // reach position 4 of "abc". Removing nothing at the end is allowed.
    const Caso casos[] = {
        {"insert", 0, 0, "x", "xabc", 0}, {"insert", 3, 0, "x", "abcx", 0}, {"insert", 4, 0, "x", "abc", 9},
        {"insert", -1, 0, "x", "abc", 9}, {"remove", 1, 1, "", "ac", 0},    {"remove", 2, 2, "", "abc", 9},
        {"remove", 3, 0, "", "abc", 0},   {"remove", -1, 1, "", "abc", 9},
    };
    for (const Caso &c : casos) {
        cStringBuilder sb;
        sb.Append(QStringLiteral("abc"));
        const int error = numeroError([&] {
            if (QByteArray(c.op) == "insert") sb.Insert(c.a, QString::fromUtf8(c.texto));
            else sb.Remove(c.a, c.b);
        });
        EXPECT_EQ(error, c.error) << c.op << " " << c.a;
        // Checked after errors as well: a refused call must leave the text as it was.
        EXPECT_EQ(s(sb.toString()), c.resultado) << c.op << " " << c.a;
    }

    cStringBuilder sb;
    sb.Append(QStringLiteral("abc"));
    // Find counts from 1, unlike Insert and Remove, so that 0 can mean not found.
    EXPECT_EQ(sb.Find(QStringLiteral("c")), 3);
    // The second argument is where the search starts: "b" is at 2, and starting at 3 misses it.
    EXPECT_EQ(sb.Find(QStringLiteral("b"), 3), 0);
    EXPECT_EQ(sb.Find(QStringLiteral("c ")), 0) << "the spare room never matches";
    EXPECT_EQ(sb.Find(QStringLiteral("B"), 1, 0), 0);
    // The last argument selects the comparison: 0 is exact and 1 ignores the letter case.
    EXPECT_EQ(sb.Find(QStringLiteral("B"), 1, 1), 2);
}

TEST(StringBuilder, TheStringYHeapMinimize)
{
    cStringBuilder sb;
    sb.setTheString(QString(20000, u'a'));
    // 20000 characters need three chunks of 8192.
    EXPECT_EQ(sb.Capacity(), 24576);
    sb.setTheString(QStringLiteral("0123456789"));
    EXPECT_EQ(sb.Capacity(), 24576) << "the capacity never shrinks here";
    EXPECT_EQ(s(sb.toString()), "0123456789");
    // The explicit way to give memory back: 10 characters fit in one chunk, so the other two are
    // released.
    sb.HeapMinimize();
    EXPECT_EQ(sb.Capacity(), 8192);
    // An empty text is the exception to the rule above: it frees the whole buffer.
    sb.setTheString({});
    EXPECT_EQ(sb.Capacity(), 0);
    EXPECT_EQ(sb.Length(), 0);
    sb.Append(QStringLiteral("z"));
    sb.Clear();
    EXPECT_EQ(sb.Capacity(), 0);
    // Clear drops text and buffer but leaves the chunk size in place.
    EXPECT_EQ(sb.ChunkSize(), 8192);
}

// ---- parser -------------------------------------------------------------------

TEST(JsonParser, ObjetosLenientes)
{
    QString errores;
    struct Caso { const char *texto; QStringList nombres; const char *errores; };
    // Accepted without complaint: parentheses around the object, keys without quotes, missing
    // commas and comments. Spaces inside a key are removed, and a quoted key may contain a colon.
    // A trailing comma makes the reader take "}" as the next key, so the object never closes. A
    // repeated key is reported and adds no second member. Without its colon a key is reported and
    // still stored; positions count from 1, so 6 is the "1" in {"a" 1}.
    const Caso casos[] = {
        {"({'a':1})", {"a"}, ""},
        {"  {a: 1}", {"a"}, ""},
        {"{'my key': 1}", {"mykey"}, ""},
        {"{'a:b': 1}", {"a:b"}, ""},
        {"{'a':1 'b':2}", {"a", "b"}, ""},
        {"{'a':1,}", {"a", "}"}, "Missing '}': {'a':1,}\r\n"},
        {"{'a':1,'a':2}", {"a"}, "Esta clave ya está asociada a un elemento de esta colección: a\r\n"},
        {"{/* bloque */ 'a' // linea\n : \n 1}", {"a"}, ""},
        {"{\"a\" 1}", {"a"}, "Invalid Key at position 6 : a\r\n"},
    };
    // errores is shared by all the cases, so a clean case after a bad one also shows that the old
    // text is replaced.
    for (const Caso &c : casos) {
        const ValorJSON v = ParsearJSON(QString::fromUtf8(c.texto), &errores);
        ASSERT_TRUE(v.esObjeto()) << c.texto;
        QStringList nombres;
        for (const auto &m : v.aObjeto()->miembros()) nombres << m.first;
        EXPECT_EQ(nombres, c.nombres) << c.texto;
        EXPECT_EQ(s(errores), c.errores) << c.texto;
    }
    const ValorJSON v = ParsearJSON(QStringLiteral("({'a':1})"), &errores);
    EXPECT_EQ(s(v.aObjeto()->Item(QStringLiteral("a")).aNumero().texto()), "1");
    const ValorJSON coma = ParsearJSON(QStringLiteral("{'a':1,}"), &errores);
    // The false key "}" has no value behind it, so it holds the empty value.
    EXPECT_TRUE(coma.aObjeto()->Item(QStringLiteral("}")).esVacio());
}

TEST(JsonParser, ArreglosCadenasYNumeros)
{
    QString errores;
    EXPECT_TRUE(ParsearJSON(QStringLiteral("x"), &errores).esVacio());
    // Text that is neither an object nor an array gives this fixed message, without the CR LF that
    // ends the other lines.
    EXPECT_EQ(s(errores), "Invalid JSON");
    EXPECT_TRUE(ParsearJSON(QStringLiteral("   "), &errores).esVacio());
    EXPECT_EQ(s(errores), "Invalid JSON");

    ValorJSON v = ParsearJSON(QStringLiteral("[1, 2"), &errores);
    ASSERT_EQ(v.aArreglo()->Count(), 2);
    EXPECT_EQ(s(v.aArreglo()->Item(1).aNumero().texto()), "1");
    // A number that runs into the end of the text is stored as an empty value, so the count is 2
    // although just the first number can be used.
    EXPECT_TRUE(v.aArreglo()->Item(2).esVacio());
    EXPECT_EQ(s(errores), "Missing ']': [1, 2\r\n");

    // A doubled quote is not an escape here. 'it''s' is read as two strings side by side, which
    // the missing comma does not prevent, so the array has three elements.
    v = ParsearJSON(QStringLiteral("['it''s', \"d'q\"]"), &errores);
    ASSERT_EQ(v.aArreglo()->Count(), 3);
    EXPECT_EQ(s(v.aArreglo()->Item(1).aTexto()), "it");
    EXPECT_EQ(s(v.aArreglo()->Item(2).aTexto()), "s");
    EXPECT_EQ(s(v.aArreglo()->Item(3).aTexto()), "d'q");

    struct Cadena { const char *texto; const char *valor; };
    const Cadena cadenas[] = {
        {"['\\u00e9']", "é"}, {"['\\x']", "x"}, {"['a\\nb\\t\\/\\'']", "a\nb\t/'"},
        {"['\\u41zz']", "A"}, {"['sin cerrar", "sin cerrar"}, {"['']", ""},
    };
    for (const Cadena &c : cadenas) {
        v = ParsearJSON(QString::fromUtf8(c.texto), &errores);
        EXPECT_EQ(s(v.aArreglo()->Item(1).aTexto()), c.valor) << c.texto;
    }

    struct Numero { const char *texto; const char *valor; const char *errores; };
    // Numbers are kept as decimals, not doubles: the long one is 2^96 - 1 and must come back digit
    // for digit. An empty valor marks a failure. Literals are case sensitive, so True is tried as
    // a number and fails. The error line quotes the text from where the reading stopped, often
    // just "]".
    const Numero numeros[] = {
        {"[1.5e3]", "1500", ""},
        {"[-0.25]", "-0.25", ""},
        {"[1.50]", "1.5", ""},
        {"[79228162514264337593543950335]", "79228162514264337593543950335", ""},
        {"[-]", "", "No coinciden los tipos: ]\r\n"},
        {"[1-2]", "", "No coinciden los tipos: ]\r\n"},
        {"[True]", "", "No coinciden los tipos: True]\r\n"},
        {"[1e40]", "", "Desbordamiento: ]\r\n"},
    };
    for (const Numero &c : numeros) {
        v = ParsearJSON(QString::fromUtf8(c.texto), &errores);
        EXPECT_EQ(s(errores), c.errores) << c.texto;
        if (*c.valor) EXPECT_EQ(s(v.aArreglo()->Item(1).aNumero().texto()), c.valor) << c.texto;
        else EXPECT_EQ(v.aArreglo()->Count(), 0) << c.texto;
    }
}

TEST(JsonParser, ErroresQueNoDetienenLaLectura)
{
    QString errores;
    const ValorJSON v = ParsearJSON(QStringLiteral("{'a': tru}"), &errores);
    // The member is kept with the value false, so the error text is the one sign that something
    // was wrong.
    EXPECT_TRUE(v.aObjeto()->Item(QStringLiteral("a")).esBooleano());
    EXPECT_FALSE(v.aObjeto()->Item(QStringLiteral("a")).aBooleano());
    EXPECT_TRUE(errores.startsWith(QStringLiteral("Invalid Boolean at position 7 : tru}\r\n")))
        << s(errores);
    // The reader does not skip the bad word: it carries on from there, and that produces further
    // lines.
    EXPECT_GT(errores.count(QStringLiteral("\r\n")), 1);

    ParsearJSON(QStringLiteral("{'a': nul}"), &errores);
    EXPECT_TRUE(errores.startsWith(QStringLiteral("Invalid null value at position 7 : nul}\r\n")));

    // An element that reads nothing stops its array rather than loop.
    const char *sinFin[] = {"[tru, 1]", "[nulo]", "[fals", "{'a':[t]}"};
    for (const char *t : sinFin) {
        ParsearJSON(QString::fromUtf8(t), &errores);
        EXPECT_FALSE(errores.isEmpty()) << t;
    }

    // The innermost container stops; the one around it goes on.
    const ValorJSON afuera = ParsearJSON(QStringLiteral("[[1, -2-3 , 'b']"), &errores);
    // The inner array keeps the 1 and stops at -2-3. The outer one resumes after the comma and
    // reads 'b', and the single "]" closes it, so no missing bracket is reported.
    ASSERT_EQ(afuera.aArreglo()->Count(), 2);
    EXPECT_EQ(afuera.aArreglo()->Item(1).aArreglo()->Count(), 1);
    EXPECT_EQ(s(afuera.aArreglo()->Item(2).aTexto()), "b");
    EXPECT_EQ(s(errores), "No coinciden los tipos:  , 'b']\r\n");

    // Deep nesting ends with one line instead of exhausting the stack.
    ParsearJSON(QString(200000, u'['), &errores);
    // 500 levels are opened, and the bracket at position 501 is the first one refused.
    EXPECT_TRUE(errores.startsWith(QStringLiteral("Nesting too deep at position 501\r\n"))) << s(errores.left(80));
}

TEST(JsonParser, LineasDeErrorAcotadas)
{
    // Every bad member used to quote the whole rest of the text: the error
    // text grew with the square of the input. Each line now quotes at most
    // 20 characters, so it grows with the input.
    // Members k1, k2, ... each with a bad value ("%1" is the member's number).
    const char *const miembros[] = {"k%1:t ", "k%1:nul ", "k%1:fa ", "k%1:[n] "};
    for (const char *miembro : miembros) {
        QString texto = QStringLiteral("{");
        // The number makes each key different, so the duplicate key error does not mix with the
        // ones being measured.
        for (int i = 0; i < 3000; ++i) texto += QString::fromLatin1(miembro).arg(i);
        QString errores;
        ParsearJSON(texto, &errores);
        const QStringList lineas = errores.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // At least one line per member shows that no error was swallowed to keep the text short.
        ASSERT_GE(lineas.size(), 3000) << miembro;
        qsizetype mayor = 0;
        for (const QString &l : lineas) mayor = qMax(mayor, l.size());
        EXPECT_LE(mayor, 80) << miembro << ": " << s(lineas.first());
        // A bound proportional to the input: quoting the rest of the text on every line would go
        // far past it with 3000 members.
        EXPECT_LE(errores.size(), 10 * texto.size()) << miembro;
    }
    // The excerpt keeps the start of what follows.
    QString errores;
    ParsearJSON(QStringLiteral("{'a': tru, 'b': 'una cadena bastante larga'}"), &errores);
    // The quoted part is exactly 20 characters, counted from the bad value and cut in the middle
    // of "cadena".
    EXPECT_TRUE(errores.startsWith(QStringLiteral("Invalid Boolean at position 7 : tru, 'b': 'una caden\r\n")))
        << s(errores);

    // Each call gives its own problems; a good text after a bad one gives none.
    ParsearJSON(QStringLiteral("[1]"), &errores);
    EXPECT_TRUE(errores.isEmpty());
}

TEST(JsonParser, CualquierTextoTermina)
{
    // Random texts over the characters the reader cares about: every one ends.
    const QString alfabeto = QStringLiteral("{}[]()'\":,/*\\ntfrule0-1.eEax \n\r\t");
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    quint32 semilla = 12345;
    auto azar = [&semilla](int n) {
        semilla = semilla * 1664525u + 1013904223u;
        // The low bits of this kind of generator repeat after few steps, so they are shifted out
        // before the remainder is taken.
        return int((semilla >> 8) % quint32(n));
    };
    int leidos = 0;
    for (int i = 0; i < 20000; ++i) {
        // Starting with a bracket or a brace makes every text an array or an object for the
        // parser, which is why the total below must reach 20000 however broken the rest is.
        QString t = azar(2) ? QStringLiteral("[") : QStringLiteral("{");
        const int largo = azar(40);
        for (int j = 0; j < largo; ++j) t += alfabeto.at(azar(int(alfabeto.size())));
        leidos += ParsearJSON(t).esVacio() ? 0 : 1;
        cJSONScript script;
        // Random text may spell a command, so prompts are answered as cancelled and boxes by the
        // scripted reply; neither can wait for a user.
        script.pideTexto = [](const QString &, const QString &, const QString &) { return std::optional<QString>(); };
        ContextoAplicacion ctx;
        CajaMensajesGuionada cajas{{}, Respuesta::Aceptar};
        ctx.cajaMensajes = &cajas;
        FijaContexto(&ctx);
        // ErrorEjecucion is a normal outcome for a random script. Any other exception would leave
        // the loop and fail the test.
        try {
            script.Eval(t);
        } catch (const ErrorEjecucion &) {
        }
        // ctx ends with this iteration, so the global pointer must not keep its address.
        FijaContexto(nullptr);
    }
    EXPECT_EQ(leidos, 20000);
}

// ---- script evaluator -----------------------------------------------------------

class JsonScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        FijaContexto(&ctx);
        ctx.cajaMensajes = &cajas;
        // Stands in for the input box: it records prompt, title and default joined by "|", and
        // answers with respuesta. A test that resets respuesta plays a user who cancels.
        script.pideTexto = [this](const QString &p, const QString &t, const QString &d) -> std::optional<QString> {
            preguntas << p + u'|' + t + u'|' + d;
            return respuesta;
        };
    }
    // The fixture owns ctx, and it is destroyed right after this.
    void TearDown() override { FijaContexto(nullptr); }

    ContextoAplicacion ctx;
    CajaMensajesGuionada cajas{{}, Respuesta::Aceptar};
    cJSONScript script;
    QStringList preguntas;
    std::optional<QString> respuesta = QStringLiteral("tecleado");
};

TEST_F(JsonScript, Ejemplos)
{
    struct Caso { const char *guion; const char *salida; };
    // The if command compares text, not numbers: '10' is not greater than '9' because "1" sorts
    // before "9". EQ ignores the letter case, but lt does not: 'a' sorts after 'B'. An unknown
    // type takes the false branch. switch ignores the case and stops at the first match, so 'B'
    // finds 'b' and gives 2. Commands the evaluator does not know become a tag with the name in
    // capitals and the values as arguments.
    const Caso casos[] = {
        {"['Hola ', {get: {name: 'x', default: 'mundo'}}]", "Hola mundo"},
        {"[{set: {name: 'x', value: 'uno'}}, {GET: {name: 'x'}}]", "uno"},
        {"[{get: {name: 'X', default: 'otro'}}]", "otro"},
        {"[{if: {value1: '10', value2: '9', type: 'gt', true: 'si', false: 'no'}}]", "no"},
        {"[{if: {value1: 'ABC', value2: 'abc', type: 'EQ', true: 'si', false: 'no'}}]", "si"},
        {"[{if: {value1: 'a', value2: 'B', type: 'lt', true: 'si', false: 'no'}}]", "no"},
        {"[{if: {value1: 'b', value2: 'b', type: 'gte', true: 'si', false: 'no'}}]", "si"},
        {"[{if: {value1: 'b', value2: 'b', type: 'otro', true: 'si', false: 'no'}}]", "no"},
        {"[{switch: {case: 'B', default: 'ninguno', items: [{case: 'a', return: '1'}, {case: 'b', return: '2'}, "
         "{case: 'B', return: '3'}]}}]",
         "2"},
        {"[{switch: {case: 'z', default: 'ninguno', items: [{case: 'a', return: '1'}]}}]", "ninguno"},
        {"[{fecha: {d: '01', m: '02'}}]", "<%FECHA(01,02)%>"},
        {"[{cliente: 'A1'}]", "<%CLIENTE(A1)%>"},
        {"[{vacio: []}]", "<%VACIO()%>"},
        {"[null, 'a', [7, true]]", "nulla7true"},
        {"[[1.5, false, null]]", "1.5falsenull"},
        {"[{return: 'x'}, {return: 'y', get: {name: 'nadie', default: 'd'}}]", "xyd"},
        {"[{input: {prompt: 'Cuanto', title: 'T', default: 'D'}}]", "tecleado"},
    };
    for (const Caso &c : casos) {
        // A new evaluator for each case, because variables outlive a call: the x set by the second
        // script would otherwise be there for later ones.
        cJSONScript nuevo;
        nuevo.pideTexto = script.pideTexto;
        EXPECT_EQ(s(nuevo.Eval(QString::fromUtf8(c.guion))), c.salida) << c.guion;
    }
    // One script in the table asks for input, and this shows it asked once with its three texts in
    // order.
    EXPECT_EQ(s(preguntas.join(u';')), "Cuanto|T|D");
    EXPECT_TRUE(cajas.llamadas.isEmpty());
}

TEST_F(JsonScript, VariablesEntreLlamadasAlertaYEntradaCancelada)
{
    // set writes nothing to the output. Its value is evaluated before it is stored, so the array
    // is joined into "uno".
    EXPECT_EQ(s(script.Eval(QStringLiteral("[{set: {name: 'x', value: ['u', 'no']}}]"))), "");
    EXPECT_EQ(s(script.Eval(QStringLiteral("[{get: {name: 'x'}}]"))), "uno");

    // An alert adds nothing to the text around it, and its message is evaluated first, here from
    // the stored variable.
    EXPECT_EQ(s(script.Eval(QStringLiteral("['a', {alert: {title: 'T', message: {get: {name: 'x'}}}}, 'b']"))), "ab");
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(s(cajas.llamadas[0].mensaje), "uno");
    EXPECT_EQ(s(cajas.llamadas[0].titulo), "T");
    EXPECT_EQ(cajas.llamadas[0].estilo, EstiloCaja::Informacion);

    respuesta.reset();
    // Cancelling gives an empty text and the script goes on.
    EXPECT_EQ(s(script.Eval(QStringLiteral("['<', {input: {prompt: 'p'}}, '>']"))), "<>");
    // The desktop's input box never waits in an unattended run.
    cJSONScript porDefecto;
    // The default handler behaves like a cancelled box: the script's default 'd' is not used.
    EXPECT_EQ(s(porDefecto.Eval(QStringLiteral("['<', {input: {prompt: 'p', default: 'd'}}, '>']"))), "<>");
}

TEST_F(JsonScript, ErroresDelParserYDeEjecucion)
{
    // A parser error stops the script before it runs: the 1 was read but is not evaluated.
    EXPECT_EQ(s(script.Eval(QStringLiteral("[1,]"))), "");
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(s(cajas.llamadas[0].titulo), "Parser Error");
    EXPECT_EQ(cajas.llamadas[0].estilo, EstiloCaja::Exclamacion);
    EXPECT_EQ(s(cajas.llamadas[0].mensaje), "No coinciden los tipos: ]\r\n");
    EXPECT_EQ(s(script.Eval(QStringLiteral("nada"))), "");
    EXPECT_EQ(s(cajas.llamadas[1].mensaje), "Invalid JSON");

    // These parse, but cannot be evaluated: a number or boolean directly in the script's array
    // (inside a nested array it is allowed), an object as the whole script, and commands whose
    // parameters have the wrong shape or are incomplete.
    const char *fallan[] = {
        "[1]", "[true]", "{'a': 'b'}", "[{x: 1}]", "[{x: null}]", "[{alert: 'texto'}]", "[{switch: {case: 'a'}}]",
        "[{switch: {case: 'a', items: ['b']}}]", "[{return: {a: 'b'}}]", "[{lugar: {a: [1]}}]", "[{lugar: {a: null}}]",
    };
    for (const char *g : fallan) {
        EXPECT_NE(numeroError([&] { script.Eval(QString::fromUtf8(g)); }), 0) << g;
    }
    // The nesting count comes back after an error.
    EXPECT_EQ(s(script.Eval(QStringLiteral("['ok']"))), "ok");
}

TEST_F(JsonScript, AnidamientoMaximo)
{
    auto anidado = [](int niveles) {
        return QString(niveles, u'[') + QStringLiteral("'x'") + QString(niveles, u']');
    };
    // The script's own array is not an evaluation: n brackets are n-1 nested
    // evaluations, and the text inside is one more.
    EXPECT_EQ(s(script.Eval(anidado(41))), "x");
    // 41 brackets make 40 nested evaluations plus the text, 41 in all, and still work. One more
    // bracket passes the limit, and the message takes the place of the text.
    EXPECT_EQ(s(script.Eval(anidado(42))), "ERROR: Nesting level exceeded.");
    // Far beyond the limit the message still appears once, not once per level.
    EXPECT_EQ(s(script.Eval(anidado(60))), "ERROR: Nesting level exceeded.");
}
