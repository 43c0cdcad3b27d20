/*
 * Follows a report from its request to its file: a selection formula becomes an SQL condition with
 * bound values, a definition and a request give a TablaReporte, and a writer turns that table into
 * PDF, HTML, XLSX or text. The formula tests compare the SQL and its parameters, and run them on a
 * base where length or depth matters. The report tests first create a base and a definitions
 * folder, because a report is looked up by name among those definitions. The print component and
 * the report control stand at the start of the same path: both turn their settings into a
 * SolicitudReporte.
 */
#include "platform/formula_seleccion.h"
#include "platform/http_post.h"
#include "platform/salida_reporte.h"
#include "platform/salida_reporte_componente.h"
#include "platform/currency.h"
#include "platform/error_ejecucion.h"
#include "support/base_prueba.h"
#include "support/reportes_prueba.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// As std::string the values compare by content with the literals of the tests, and a failed check
// prints them as readable text.
std::string s(const QString &q) { return q.toStdString(); }

// A file that cannot be opened reads as empty, so a check of its first bytes fails without a
// separate test for existence.
QByteArray lee(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each row serves a filter: row 2 is the one NCPE, row 3 falls in February under another account,
// and row 4 belongs to another workstation. AUX_TMP stays empty; it exists so that a formula can
// name a real table that the report does not read.
const char *kEsquema =
    "CREATE TABLE AUX_MAYORES (ID INTEGER PRIMARY KEY, USUARIO VARCHAR(50), CUENTA VARCHAR(15), TC VARCHAR(4), "
    "FECHA DATETIME, [IMPORTE-DEBE] DECIMAL(19,4), DETALLE VARCHAR(255));"
    "INSERT INTO AUX_MAYORES VALUES (1, 'PC|ANA', '1001', 'FC', '2026-01-10 00:00:00', 100.5, 'Factura <uno>');"
    "INSERT INTO AUX_MAYORES VALUES (2, 'PC|ANA', '1001', 'NCPE', '2026-01-20 00:00:00', 20, 'Nota');"
    "INSERT INTO AUX_MAYORES VALUES (3, 'PC|ANA', '1002', 'FC', '2026-02-05 00:00:00', 7.25, 'Fuera de rango');"
    "INSERT INTO AUX_MAYORES VALUES (4, 'PC|OTRO', '1001', 'FC', '2026-01-15 00:00:00', 999, 'De otro puesto');"
    "CREATE TABLE AUX_TMP (USUARIO VARCHAR(50), Cuenta VARCHAR(15))";

} // namespace

TEST(FormulaSeleccion, SubconjuntoTraducidoConValoresLigados)
{
    // The parameters are listed in the order of the question marks in the SQL, which is the order
    // in which they are bound.
    struct Caso { const char *formula; const char *sql; QVariantList parametros; };
    // Values become parameters and only field names reach the SQL text, in the case in which they
    // were written. An "or" is wrapped in parentheses so that it can be joined to other conditions
    // with AND. An empty list gives 1 = 0, since IN () is not valid SQL. In a like, * and ? become
    // % and _, while a literal % is escaped: 'AB*5%?' is bound as AB%5\%_.
    const Caso casos[] = {
        {"", "", {}},
        {"{AUX_MAYORES.TC} = 'FC'", "[AUX_MAYORES].[TC] = ?", {QStringLiteral("FC")}},
        {" {Aux_Mayores.TC}<>'NCPE' ", "[Aux_Mayores].[TC] <> ?", {QStringLiteral("NCPE")}},
        {"{T.A} >= 10 and {T.B} < -2.5", "[T].[A] >= ? AND [T].[B] < ?", {10LL, -2.5}},
        {"{T.A} = 'x' or not ({T.B} = 'it''s' and {T.C} = true)",
         "([T].[A] = ? OR NOT (([T].[B] = ? AND [T].[C] = ?)))", {QStringLiteral("x"), QStringLiteral("it's"), true}},
        {"{T.F} in Date(2026,1,1) to Date(2026,1,31)", "[T].[F] BETWEEN ? AND ?",
         {QDate(2026, 1, 1), QDate(2026, 1, 31)}},
        {"{T.F} <= DateTime(2026,1,31,23,59,59)", "[T].[F] <= ?", {QDateTime(QDate(2026, 1, 31), QTime(23, 59, 59))}},
        {"{T.TC} IN ['FC', \"NC\"]", "[T].[TC] IN (?, ?)", {QStringLiteral("FC"), QStringLiteral("NC")}},
        {"{T.TC} in []", "1 = 0", {}},
        {"{T.D} like 'AB*5%?'", "[T].[D] LIKE ? ESCAPE '\\'", {QStringLiteral("AB%5\\%_")}},
        {"{T.Importe-Debe} = {T.NUMERO ASIENTO}", "[T].[Importe-Debe] = [T].[NUMERO ASIENTO]", {}},
        {"true", "1 = 1", {}},
    };
    for (const Caso &c : casos) {
        // No field lookup is passed, so any well-formed field is accepted and names such as T.A
        // need not exist.
        const ResultadoFormula r = TraduceFormulaSeleccion(QString::fromUtf8(c.formula));
        ASSERT_TRUE(r.ok) << c.formula << " " << s(r.error);
        EXPECT_EQ(s(r.condicion.sql), c.sql) << c.formula;
        EXPECT_EQ(r.condicion.parametros, c.parametros) << c.formula;
    }
}

TEST(FormulaSeleccion, FueraDelSubconjuntoEsUnErrorClaro)
{
    // "dice" is just a fragment of the message; the common start of the message is checked apart.
    struct Caso { const char *formula; const char *dice; };
    // The cases go from unknown functions and fields to texts and braces left open and dates that
    // do not exist, such as 30 February. Field names are not bound like values but written into
    // the SQL, so one with a semicolon or without a table is refused as not valid.
    const Caso casos[] = {
        {"( {A.X} + {A.Y}) <> 0", "no se sabe si '+' suma números o une textos"},
        {"Sum({A.X}) > 3", "la función 'Sum' no está admitida"},
        {"ToNumber({A.X}, 2) > 3", "espera un solo argumento"},
        {"{@NOHAY} = 1", "la fórmula {@NOHAY} no existe"},
        {"{A.X} = #31/02/2026#", "fecha no válida #31/02/2026#"},
        {"'a' * 2 > 1", "'*' se aplica a números"},
        {"if {A.X} = 1 {A.Y}", "se esperaba 'then'"},
        {"{A.X} like {A.Y}", "'like' espera un texto"},
        {"{A.X} = 'a' and", "termina antes de tiempo"},
        {"{A.X}", "se esperaba una comparación"},
        {"{A.X] = 1", "falta la llave de cierre"},
        {"{A.X;DROP} = 1", "campo no válido"},
        {"{A} = 1", "campo no válido"},
        {"{A.X} = 'sin cerrar", "texto sin cerrar"},
        {"{A.X} = Date(2026,2,30)", "fecha no válida"},
        {"{A.X} = 1 {A.Y}", "sobra"},
        {"{A.X} =", "termina antes de tiempo"},
        {"{A.NOHAY} = 1", "no existe"},
    };
    // This lookup answers whether a field exists but tells no type. That is why adding A.X and A.Y
    // is refused in the first case: without types, '+' could be a sum or a join.
    const ValidaCampo valida = [](const QString &, const QString &campo) { return campo != u"NOHAY"; };
    for (const Caso &c : casos) {
        const ResultadoFormula r = TraduceFormulaSeleccion(QString::fromUtf8(c.formula), valida);
        EXPECT_FALSE(r.ok) << c.formula;
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.dice))) << c.formula << " -> " << s(r.error);
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("La fórmula de selección no se puede usar: "))) << s(r.error);
    }
    // A plus sign or no sign sorts ascending and a minus sign descending. Names go into the SQL
    // text here too, so an entry without braces is refused.
    const ResultadoFormula orden = TraduceCamposOrden({QStringLiteral("+{T.A}"), QStringLiteral("-{T.B}"), QStringLiteral("{T.C}")});
    ASSERT_TRUE(orden.ok);
    EXPECT_EQ(s(orden.condicion.sql), "[T].[A] ASC, [T].[B] DESC, [T].[C] ASC");
    EXPECT_FALSE(TraduceCamposOrden({QStringLiteral("T.A; DROP")}).ok);
}

TEST(FormulaSeleccion, TiposFuncionesYFormulasNombradas)
{
    ContextoFormula ctx;
    // This lookup gives types, and they decide the translation: N, N2 and N3 are numbers, so '+'
    // stays a sum, while between texts it becomes CONCAT. A nullopt gives no type for the name.
    ctx.campo = [](const QString &, const QString &campo) -> std::optional<TipoFormula> {
        if (campo == u"TXT") return TipoFormula::Texto;
        if (campo.startsWith(u'N')) return TipoFormula::Numero;
        if (campo == u"F") return TipoFormula::Fecha;
        if (campo == u"B") return TipoFormula::Logico;
        return std::nullopt;
    };
    // Grupo is matched without regard to case because a formula below writes {@grupo}. A and B
    // name each other, which makes the cycle tested at the end.
    ctx.formula = [](const QString &nombre) -> std::optional<QString> {
        if (nombre.compare(u"Grupo", Qt::CaseInsensitive) == 0) return QStringLiteral("{T.TXT} & ' ' & {T.TXT}");
        if (nombre == u"A") return QStringLiteral("{@B} = 1");
        if (nombre == u"B") return QStringLiteral("{@A}");
        return std::nullopt;
    };
    const QString x = QStringLiteral("x");
    struct Caso { const char *formula; const char *sql; QVariantList parametros; };
    // Types show in the result: ToNumber casts a text but leaves a number alone, and a logical
    // field on its own becomes a comparison with 0. A division multiplies by 1.0 to keep decimals,
    // and NULLIF makes a zero divisor give null instead of an error. Subtracting dates swaps the
    // operands, since DATEDIFF counts from its first date to its second. A date between # signs is
    // read day first: #01/02/2026# is 1 February.
    const Caso casos[] = {
        {"ToNumber({T.TXT}) >= 1.5", "CAST([T].[TXT] AS DECIMAL(19,4)) >= ?", {1.5}},
        {"tonumber({T.N}) * -1 < 0", "[T].[N] * ? < ?", {-1LL, 0LL}},
        {"ABS({T.N}) > 3", "ABS([T].[N]) > ?", {3LL}},
        {"TrimLeft(TrimRight({T.TXT})) = 'a'", "LTRIM(RTRIM([T].[TXT])) = ?", {QStringLiteral("a")}},
        {"( {T.N} + {T.N2} - {T.N3}) <> 0", "([T].[N] + [T].[N2] - [T].[N3]) <> ?", {0LL}},
        {"{T.TXT} + '-' + {T.TXT} = 'a-a'", "CONCAT([T].[TXT], ?, [T].[TXT]) = ?", {QStringLiteral("-"), QStringLiteral("a-a")}},
        {"{T.F} >= #01/02/2026# and {T.F} < #2026-03-01 10:30#", "[T].[F] >= ? AND [T].[F] < ?",
         {QDate(2026, 2, 1), QDateTime(QDate(2026, 3, 1), QTime(10, 30))}},
        {"{T.B}", "[T].[B] <> 0", {}},
        {"isnull({T.TXT}) or {T.N} / 2 > 1", "([T].[TXT] IS NULL OR [T].[N] * 1.0 / NULLIF(?, 0) > ?)", {2LL, 1LL}},
        {"{@grupo} = 'x'", "(CONCAT([T].[TXT], ?, [T].[TXT])) = ?", {QStringLiteral(" "), x}},
        {"{T.TXT} = 'O''Brien'", "[T].[TXT] = ?", {QStringLiteral("O'Brien")}},
        {"CurrentDate - {T.F} > 30", "DATEDIFF(day, [T].[F], GETDATE()) > ?", {30LL}},
        {"{T.F} - #01/02/2026# <= 0", "DATEDIFF(day, ?, [T].[F]) <= ?", {QDate(2026, 2, 1), 0LL}},
    };
    for (const Caso &c : casos) {
        const ResultadoFormula r = TraduceFormulaSeleccion(QString::fromUtf8(c.formula), ctx);
        ASSERT_TRUE(r.ok) << c.formula << " " << s(r.error);
        EXPECT_EQ(s(r.condicion.sql), c.sql) << c.formula;
        EXPECT_EQ(r.condicion.parametros, c.parametros) << c.formula;
    }

    // Values: the grouping and caption formulas of the reports.
    const ResultadoExpresion si = TraduceExpresion(
        QStringLiteral("if isnull({T.TXT}) then \"Sin dato\" Else {T.TXT} & \"  \" & {T.TXT}"), ctx, QStringLiteral("Prov"));
    // An if becomes a CASE, and its type is that of its branches, here text. Keywords are taken in
    // any case ("if", "Else") and texts in either kind of quotes.
    ASSERT_TRUE(si.ok) << s(si.error);
    EXPECT_EQ(s(si.expresion.sql), "CASE WHEN [T].[TXT] IS NULL THEN ? ELSE CONCAT([T].[TXT], ?, [T].[TXT]) END");
    EXPECT_EQ(si.tipo, TipoFormula::Texto);
    const ResultadoExpresion mes = TraduceExpresion(QStringLiteral("month({T.F}) & '/' & year({T.F})"), ctx, QStringLiteral("Mes"));
    EXPECT_EQ(s(mes.expresion.sql), "CONCAT(MONTH([T].[F]), ?, YEAR([T].[F]))");
    // Two literals need no row to be joined, so the value comes back in constante and can be used
    // without asking the engine.
    const ResultadoExpresion fija = TraduceExpresion(QStringLiteral("'Cuenta ' & \"corriente\""), ctx, QStringLiteral("T"));
    ASSERT_TRUE(fija.constante.has_value());
    EXPECT_EQ(s(fija.constante->toString()), "Cuenta corriente");
    // A leads to B and B back to A. The translation must notice the repeated name and stop; the
    // message gives both the formula asked for, Ciclo, and the one where the trouble lies.
    const ResultadoExpresion ciclo = TraduceExpresion(QStringLiteral("{@A}"), ctx, QStringLiteral("Ciclo"));
    EXPECT_FALSE(ciclo.ok);
    EXPECT_TRUE(ciclo.error.startsWith(QStringLiteral("La fórmula Ciclo no se puede usar: en la fórmula {@A}"))) << s(ciclo.error);
    EXPECT_TRUE(ciclo.error.contains(QStringLiteral("se nombra a sí misma"))) << s(ciclo.error);
    // The field is a date, so unlike the case without types this '+' is not ambiguous but wrong,
    // and the message says so.
    const ResultadoExpresion texto = TraduceExpresion(QStringLiteral("{T.F} + 1"), ctx, QStringLiteral("Dia"));
    EXPECT_TRUE(texto.error.contains(QStringLiteral("'+' se aplica a números"))) << s(texto.error);
}

// Formulas as long as a wide code range or a long period makes them, and
// nesting no formula needs: the translation takes time in proportion to the
// formula, the engine gets shallow conditions it can run, and too deep a
// nesting is a clear error instead of the end of the program.
TEST(FormulaSeleccion, LargasOProfundasSinDesbordar)
{
    BasePrueba db(QString::fromUtf8(kEsquema));
    // Runs the condition with its parameters and returns how many rows match. On an error it
    // records the engine's messages and returns -1, a count that no expected value equals, so the
    // caller's check fails as well.
    const auto cuenta = [&](const ResultadoFormula &r) -> qint64 {
        Recordset rs;
        if (!db.base().AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE ") + r.condicion.sql, rs,
                                     Cursor::SoloAdelante, Bloqueo::SoloLectura, r.condicion.parametros) ||
            rs.Eof()) {
            ADD_FAILURE() << s(db.base().Errors().descripciones());
            return -1;
        }
        return rs.valor(0).toLongLong();
    };
    // One "or" term per code: 20,000 of them, one of which matches.
    QStringList terminos;
    for (int k = 0; k < 20000; ++k) terminos << QStringLiteral("{AUX_MAYORES.TC} = 'X%1'").arg(k);
    // This replaces one of the 20,000 terms, far from both ends, to check that each value keeps
    // its place in the parameters.
    terminos[12345] = QStringLiteral("{AUX_MAYORES.TC} = 'FC'");
    const ResultadoFormula o = TraduceFormulaSeleccion(terminos.join(QStringLiteral(" or ")));
    ASSERT_TRUE(o.ok) << s(o.error.left(300));
    EXPECT_EQ(o.condicion.parametros.size(), 20000);
    EXPECT_EQ(o.condicion.parametros.value(12345).toString(), QStringLiteral("FC"));
    // Equalities on the same field joined by "or" collapse into one IN list, so the condition does
    // not nest however many codes there are.
    EXPECT_TRUE(o.condicion.sql.startsWith(QStringLiteral("[AUX_MAYORES].[TC] IN (?, ?, "))) << s(o.condicion.sql.left(100));
    // Rows 1, 3 and 4 are FC. This count queries the table directly, with no workstation filter,
    // so row 4 is included.
    EXPECT_EQ(cuenta(o), 3);
    // Terms of two fields: a chain, in shallow groups.
    terminos.clear();
    // Neighbouring terms alternate between two fields, so the whole cannot fold into a single IN
    // list as above. Position 2345 is odd, a TC place, and takes the one value that matches.
    for (int k = 0; k < 3000; ++k)
        terminos << (k % 2 ? QStringLiteral("{AUX_MAYORES.TC} = 'X%1'") : QStringLiteral("{AUX_MAYORES.CUENTA} = 'X%1'")).arg(k);
    terminos[2345] = QStringLiteral("{AUX_MAYORES.TC} = 'FC'");
    const ResultadoFormula dos = TraduceFormulaSeleccion(terminos.join(QStringLiteral(" or ")));
    ASSERT_TRUE(dos.ok) << s(dos.error.left(300));
    EXPECT_EQ(cuenta(dos), 3);
    // 2,000 "and" terms: more than the engine's expression depth, if chained.
    terminos.clear();
    // The numbers are negative and no row has a negative ID, so these terms are true for all four
    // rows. Only the last one, TC = 'NCPE', selects, and it leaves row 2.
    for (int k = 1; k <= 2000; ++k) terminos << QStringLiteral("{AUX_MAYORES.ID} <> %1").arg(-k);
    const ResultadoFormula y = TraduceFormulaSeleccion(terminos.join(QStringLiteral(" and ")) + QStringLiteral(" and {AUX_MAYORES.TC} = 'NCPE'"));
    ASSERT_TRUE(y.ok) << s(y.error.left(300));
    EXPECT_EQ(cuenta(y), 1);

    // Nesting past the limit, in each of its forms.
    const int n = 100000;
    // Parentheses, "not", the minus sign and function calls are four separate ways to nest. Each
    // needs to count towards the limit: 100,000 levels of recursion through any one of them could
    // exhaust the stack.
    const QString profundas[] = {
        QString(n, u'(') + QStringLiteral("{AUX_MAYORES.ID} = 1") + QString(n, u')'),
        QStringLiteral("not ").repeated(n) + QStringLiteral("{AUX_MAYORES.ID} = 1"),
        QStringLiteral("{AUX_MAYORES.ID} = ") + QString(n, u'-') + u'1',
        QStringLiteral("{AUX_MAYORES.ID} = ") + QStringLiteral("abs(").repeated(n) + u'1' + QString(n, u')'),
    };
    for (const QString &f : profundas) {
        const ResultadoFormula r = TraduceFormulaSeleccion(f);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QStringLiteral("la fórmula anida más de 64 niveles"))) << s(r.error.left(200));
    }
    // Within the limit it is a formula like any other.
    const ResultadoFormula hondo = TraduceFormulaSeleccion(QString(40, u'(') + QStringLiteral("{AUX_MAYORES.ID} = 1") + QString(40, u')'));
    ASSERT_TRUE(hondo.ok) << s(hondo.error);
    EXPECT_EQ(cuenta(hondo), 1);

    // A long join of texts: CONCATs the engine takes (it has a limit of arguments).
    terminos.clear();
    // Even positions are a hyphen and odd ones the field, so 5,000 terms make 2,500 pairs. For row
    // 2, whose TC is NCPE, the result is "-NCPE" 2,500 times, or 12,500 characters.
    for (int k = 0; k < 5000; ++k) terminos << (k % 2 ? QStringLiteral("{AUX_MAYORES.TC}") : QStringLiteral("'-'"));
    // An empty context is enough because & means a join whatever the types; '+' on fields of
    // unknown type would be refused.
    const ResultadoExpresion texto = TraduceExpresion(terminos.join(QStringLiteral(" & ")), {}, QStringLiteral("Texto"));
    ASSERT_TRUE(texto.ok) << s(texto.error.left(300));
    Recordset rs;
    ASSERT_TRUE(db.base().AbreRecordset(QStringLiteral("SELECT ") + texto.expresion.sql + QStringLiteral(" FROM AUX_MAYORES WHERE ID = 2"),
                                        rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, texto.expresion.parametros))
        << s(db.base().Errors().descripciones());
    const QString unido = rs.valor(0).toString();
    // Compared inside EXPECT_TRUE so that a failure prints the size and the first 100 characters,
    // not two texts of 12,500.
    EXPECT_TRUE(unido == QStringLiteral("-NCPE").repeated(2500)) << unido.size() << " " << s(unido.left(100));
}

// Named formulas are translated once each, however often they are used;
// one that doubles at every step is refused before it fills the memory.
TEST(FormulaSeleccion, FormulasNombradasSinCrecimientoExponencial)
{
    // Counts how often the translator asks for the text of a named formula, which shows whether it
    // reuses a translation already made.
    int pedidas = 0;
    ContextoFormula ctx;
    ctx.formula = [&](const QString &nombre) -> std::optional<QString> {
        ++pedidas;
        // The number after the F is the depth: F12 gives 12, and F0 ends the chain in a real
        // field.
        const int k = nombre.mid(1).toInt();
        if (k == 0) return QStringLiteral("{T.TXT}");
        // Both %1 take the same number, so each formula names the one below it twice and the size
        // doubles at each step.
        return QStringLiteral("{@F%1} & {@F%1}").arg(k - 1);
    };
    const ResultadoExpresion doce = TraduceExpresion(QStringLiteral("{@F12}"), ctx, QStringLiteral("Doble"));
    ASSERT_TRUE(doce.ok) << s(doce.error.left(300));
    // Thirteen requests, F12 down to F0, one for each. Without reuse, the lookups would double at
    // each step like the text.
    ASSERT_EQ(pedidas, 13);
    // Twelve doublings of one field are 2^12 = 4,096 copies in the SQL. The list of tables checked
    // next still names T once.
    EXPECT_EQ(doce.expresion.sql.count(QStringLiteral("[T].[TXT]")), 4096);
    EXPECT_EQ(s(doce.expresion.tablas.join(u',')), "T");

    pedidas = 0;
    // F25 would need 2^25 copies of the field, over 33 million, so the translation has to stop on
    // size; depth alone, 26 names, would not be extreme.
    const ResultadoFormula cuarenta = TraduceFormulaSeleccion(QStringLiteral("{@F25} = 'x'"), ctx);
    EXPECT_FALSE(cuarenta.ok);
    EXPECT_TRUE(cuarenta.error.contains(QStringLiteral("se repiten unas dentro de otras"))) << s(cuarenta.error.right(400));
    // At most one lookup for each name from F25 to F0, even when the formula ends up refused.
    EXPECT_LE(pedidas, 26);
}

TEST(SalidaReporte, LeeLasFilasDelPuestoConLaFormulaYElOrden)
{
    BasePrueba db(QString::fromUtf8(kEsquema));
    CarpetaReportesPrueba reportes;
    // With nothing but an origin, the title falls back to the report's name, without folder or
    // extension, and the columns are those of the table in their order. That is why FECHA is found
    // at position 4 below.
    reportes.define(QStringLiteral("RP_AnaliticoCtaCteQx"), R"({"origen": "AUX_MAYORES"})");
    // Saved in lower case and later asked for as RP_RESUMEN.RPT: the name is matched without
    // regard to case.
    reportes.define(QStringLiteral("rp_resumen"), R"({"titulo": "Resumen", "origen": "AUX_MAYORES",
        "columnas": [{"titulo": "CUENTA", "valor": "{AUX_MAYORES.CUENTA}"}, {"titulo": "TC", "valor": "{AUX_MAYORES.TC}"}]})");
    SolicitudReporte sol;
    sol.archivoReporte = QStringLiteral("/reportes/RP_AnaliticoCtaCteQx.rpt");
    // "AND" binds tighter than "OR", so row 1 enters by the first part and row 3 by its text
    // alone; row 2 is NCPE and fails both. Row 4 meets the first part too, but belongs to another
    // workstation, so the user filter has to apply to the whole formula and not just to its last
    // term.
    sol.formulaSeleccion = QStringLiteral("{Aux_Mayores.CUENTA} = '1001' AND {Aux_Mayores.FECHA} in Date(2026,1,1) to "
                                          "Date(2026,1,31) AND {Aux_Mayores.TC}<>'NCPE' OR {Aux_Mayores.DETALLE} like 'Fuera*'");
    sol.camposOrden = {QStringLiteral("-{Aux_Mayores.ID}")};
    // Formulas with a constant text become the header lines, in the order given.
    sol.formulas = {QStringLiteral("Titulo = 'Cuenta corriente'"), QStringLiteral("Desde = '01/01/2026'")};
    sol.usuario = QStringLiteral("PC|ANA");
    TablaReporte t;
    const ResultadoSalida r = LeeTablaReporte(db.base(), sol, t);
    ASSERT_TRUE(r.ok) << s(r.error);
    EXPECT_EQ(s(t.titulo), "RP_AnaliticoCtaCteQx");
    EXPECT_EQ(s(t.encabezado.join(u'|')), "Titulo: Cuenta corriente|Desde: 01/01/2026");
    ASSERT_EQ(t.filas.size(), 2);
    // Descending by ID, row 3 comes before row 1.
    EXPECT_EQ(t.filas[0].value(0).toInt(), 3);
    EXPECT_EQ(t.filas[1].value(0).toInt(), 1);
    // A date at midnight is shown without its time.
    EXPECT_EQ(s(TextoCelda(t.filas[1].value(4))), "10/01/2026");

    // A definition names its table and columns; a formula on another table is refused.
    sol.archivoReporte = QStringLiteral("RP_RESUMEN.RPT");
    sol.formulaSeleccion = QStringLiteral("{AUX_MAYORES.TC} = 'FC'");
    // The earlier sort is removed so that this read depends on the definition and the selection
    // alone. The user stays set, so FC gives rows 1 and 3.
    sol.camposOrden.clear();
    ASSERT_TRUE(LeeTablaReporte(db.base(), sol, t).ok);
    EXPECT_EQ(s(t.titulo), "Resumen");
    EXPECT_EQ(s(t.columnas.join(u',')), "CUENTA,TC");
    EXPECT_EQ(t.filas.size(), 2);

    struct Mal { const char *reporte; const char *formula; const char *dice; };
    // AUX_TMP exists in the base and NOHAY does not, yet both are refused alike: what counts is
    // whether the report reads the table. The third case shows that one valid term does not cover
    // for another.
    const Mal males[] = {
        {"RP_RESUMEN", "{AUX_TMP.Cuenta} = '1'", "que el reporte no lee"},
        {"SIN_DISENO", "", "No hay definición para el reporte SIN_DISENO: falta el archivo "},
        {"RP_RESUMEN", "{AUX_MAYORES.TC} = 'FC' and {AUX_TMP.Cuenta} = '1'", "nombra la tabla AUX_TMP"},
        {"RP_RESUMEN", "{NOHAY.X} = 1", "nombra la tabla NOHAY, que el reporte no lee (lee AUX_MAYORES)"},
        {"RP_RESUMEN", "{AUX_MAYORES.NOHAY} = 1", "no existe"},
    };
    for (const Mal &m : males) {
        sol.archivoReporte = QString::fromUtf8(m.reporte);
        sol.formulaSeleccion = QString::fromUtf8(m.formula);
        const ResultadoSalida e = LeeTablaReporte(db.base(), sol, t);
        EXPECT_FALSE(e.ok) << m.formula;
        EXPECT_TRUE(e.error.contains(QString::fromUtf8(m.dice))) << m.formula << " -> " << s(e.error);
    }
}

TEST(SalidaReporte, GruposDelPedidoConTotalesYSubreportes)
{
    BasePrueba db(QString::fromUtf8(kEsquema));
    CarpetaReportesPrueba reportes;
    // The raw text needs the J delimiter because trim(...)" contains the two characters that would
    // end a plain one. The inner group has "pie": false, so it opens with a header but closes
    // without a total.
    reportes.define(QStringLiteral("RP_GRUPOS"), R"J({
      "origen": "AUX_MAYORES",
      "formulas": {"Grupo": "{AUX_MAYORES.CUENTA}"},
      "columnas": [{"titulo": "Id", "valor": "{AUX_MAYORES.ID}", "formato": "numero"},
                   {"titulo": "Debe", "valor": "{AUX_MAYORES.IMPORTE-DEBE}", "formato": "importe", "total": true}],
      "grupos": [{"valor": "{@Grupo}", "titulo": "G: "}, {"valor": "trim({AUX_MAYORES.TC})", "pie": false}],
      "orden": ["+{AUX_MAYORES.ID}"]})J");
    reportes.define(QStringLiteral("RP_SUB"), R"J({"titulo": "Notas", "origen": "AUX_MAYORES", "columnas": [
      {"titulo": "Detalle", "valor": "{AUX_MAYORES.DETALLE}"}]})J");
    // Flattens the drawn lines into one text so that their order can be checked at once:
    // "[level]text" for a group header, the ID for a row, and "text=amount" for a total, taken
    // from column 1, the only one that adds up.
    auto resumen = [](const TablaReporte &t) {
        QStringList r;
        for (const LineaReporte &l : t.lineasADibujar()) {
            switch (l.clase) {
            case LineaReporte::CabeceraGrupo: r << QStringLiteral("[%1]%2").arg(l.nivel).arg(l.texto); break;
            case LineaReporte::Detalle: r << t.filas[l.fila].value(0).toString(); break;
            default: r << l.texto + u'=' + TextoCelda(l.totales.value(1), t.formato(1)); break;
            }
        }
        return r.join(u'|');
    };
    SolicitudReporte sol;
    sol.archivoReporte = QStringLiteral("rp_grupos");
    // With no user set, the formula alone decides and row 4 comes in as well. Account 1001 then
    // adds 100.50 + 20 + 999 = 1,119.50, and with the 7.25 of 1002 the grand total is 1,126.75.
    sol.formulaSeleccion = QStringLiteral("{AUX_MAYORES.USUARIO} = 'PC|ANA' or {AUX_MAYORES.ID} = 4");
    TablaReporte t;
    ASSERT_TRUE(LeeTablaReporte(db.base(), sol, t).ok);
    EXPECT_EQ(s(resumen(t)), "[0]G: 1001|[1]FC|1|4|[1]NCPE|2|Total G: 1001=1.119,50|[0]G: 1002|[1]FC|3|"
                             "Total G: 1002=7,25|Total general=1.126,75");

    // The request's grouping formula picks the group; subreports follow the rows.
    sol.formulas = {QStringLiteral("Grupo = {AUX_MAYORES.TC} & '-' & {AUX_MAYORES.USUARIO}"), QStringLiteral("Otra = {AUX_MAYORES.TC}")};
    // The user filter now removes row 4 although the formula still admits it. FC adds 100.50 +
    // 7.25 = 107.75, and with the 20 of NCPE the total is 127.75.
    sol.usuario = QStringLiteral("PC|ANA");
    // A subreport is a name, optionally followed by a bar and its own selection. The first keeps
    // IDs from 2 up, which are two rows of this workstation; the second, without one, gets all
    // three.
    sol.subreportes = {QStringLiteral("RP_SUB|{AUX_MAYORES.ID} >= 2"), QStringLiteral("rp_sub")};
    ASSERT_TRUE(LeeTablaReporte(db.base(), sol, t).ok);
    EXPECT_EQ(s(resumen(t)), "[0]G: FC-PC|ANA|[1]FC|1|3|Total G: FC-PC|ANA=107,75|[0]G: NCPE-PC|ANA|[1]NCPE|2|"
                             "Total G: NCPE-PC|ANA=20,00|Total general=127,75");
    EXPECT_TRUE(t.encabezado.isEmpty()) << "formulas that are fields are no header lines";
    ASSERT_EQ(t.subreportes.size(), 2u);
    EXPECT_EQ(s(t.subreportes[0].titulo), "Notas");
    EXPECT_EQ(t.subreportes[0].filas.size(), 2);
    EXPECT_EQ(t.subreportes[1].filas.size(), 3);

    // A subreport that cannot be read makes the whole read fail, rather than giving a report with
    // a part left out. The message starts from the parent, so the user knows which report asked
    // for it.
    sol.subreportes = {QStringLiteral("RP_NADA")};
    const ResultadoSalida sinSub = LeeTablaReporte(db.base(), sol, t);
    EXPECT_FALSE(sinSub.ok);
    EXPECT_TRUE(sinSub.error.contains(QStringLiteral("Subreporte de rp_grupos: No hay definición para el reporte RP_NADA: falta el archivo ")))
        << s(sinSub.error);

    // A wrong definition is told with its file and what is wrong.
    reportes.define(QStringLiteral("RP_MAL"), R"J({"origen": "AUX_MAYORES", "columnas": [{"valor": "{AUX_MAYORES.ID}", "fomato": "x"}]})J");
    sol.archivoReporte = QStringLiteral("RP_MAL");
    sol.subreportes.clear();
    // An unknown key is an error and not ignored, so a misspelt setting cannot quietly lose its
    // effect. The message gives the file, the key and the column.
    const ResultadoSalida mal = LeeTablaReporte(db.base(), sol, t);
    EXPECT_TRUE(mal.error.contains(QStringLiteral("RP_MAL.json no se puede usar: clave desconocida \"fomato\" en la columna 1")))
        << s(mal.error);
    // Defining the same name again replaces the file, and the next read must see the new text.
    // This time the JSON is sound and the fault lies in a formula.
    reportes.define(QStringLiteral("RP_MAL"), R"J({"origen": "AUX_MAYORES", "columnas": [{"titulo": "X", "valor": "Sum({AUX_MAYORES.ID})"}]})J");
    EXPECT_TRUE(LeeTablaReporte(db.base(), sol, t).error.startsWith(
        QStringLiteral("La fórmula de la columna \"X\" del reporte RP_MAL no se puede usar: la función 'Sum' no está admitida")));
}

TEST(SalidaReporte, EscribeLosCuatroFormatosYSoloElArchivoPedido)
{
    QTemporaryDir dir;
    // The table is filled by hand, without column formats or lines, so the writers have to work
    // from the bare values: the number and the date text are still expected in their printed form.
    TablaReporte t;
    t.titulo = QStringLiteral("Ventas <enero>");
    t.encabezado = {QStringLiteral("Desde: 01/01/2026")};
    t.columnas = {QStringLiteral("CUENTA"), QStringLiteral("IMPORTE"), QStringLiteral("FECHA")};
    // Row i holds the amount 1234.5 + i, which lets any row be checked by hand: row 7 prints as
    // 1.241,50. The & in the first column tests escaping.
    for (int i = 0; i < 300; ++i)
        t.filas << QVariantList{QStringLiteral("C&%1").arg(i), 1234.5 + i, QStringLiteral("2026-01-31 00:00:00")};

    // "empieza" is how each format opens: the signature of PDF and ZIP, or the first text of the
    // other two.
    struct Caso { FormatoSalida formato; const char *archivo; const char *empieza; };
    const Caso casos[] = {
        {FormatoSalida::Pdf, "r.pdf", "%PDF"},
        {FormatoSalida::Html, "r.html", "<!DOCTYPE html>"},
        {FormatoSalida::Xlsx, "r.xlsx", "PK"},
        {FormatoSalida::Texto, "r.txt", "Ventas <enero>"},
    };
    for (const Caso &c : casos) {
        const QString ruta = dir.filePath(QString::fromUtf8(c.archivo));
        const ResultadoSalida r = EscribeTablaReporte(t, c.formato, ruta);
        ASSERT_TRUE(r.ok) << c.archivo << " " << s(r.error);
        EXPECT_TRUE(lee(ruta).startsWith(c.empieza)) << c.archivo;
    }
    const QByteArray html = lee(dir.filePath(QStringLiteral("r.html")));
    EXPECT_TRUE(html.contains("<h1>Ventas &lt;enero&gt;</h1>"));
    EXPECT_TRUE(html.contains("<td>C&amp;7</td><td class=\"n\">1.241,50</td><td>31/01/2026</td>"));
    const QByteArray texto = lee(dir.filePath(QStringLiteral("r.txt")));
    // Columns are padded to their widest text plus two spaces. "CUENTA" takes 6, so "C&0" is
    // followed by 3 + 2 = 5 spaces; the amounts need 8, up to 1.533,50 in the last row.
    EXPECT_TRUE(texto.contains("C&0     1.234,50  31/01/2026\n")) << texto.left(300).constData();
    // Hidden files are counted too, so a temporary file with a leading dot would show. The check
    // comes before the failing writes below, so that it covers only the four good ones.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4) << "no partial files left behind";

    // A target that cannot be written is an error, never a silent success.
    const ResultadoSalida mal = EscribeTablaReporte(t, FormatoSalida::Xlsx, dir.filePath(QStringLiteral("no/hay/r.xlsx")));
    EXPECT_FALSE(mal.ok);
    EXPECT_FALSE(mal.error.isEmpty());
    // The writers do not create missing folders, and PDF has to report the failure just as XLSX
    // does; an empty path, on the next line, is refused as well.
    EXPECT_FALSE(EscribeTablaReporte(t, FormatoSalida::Pdf, dir.filePath(QStringLiteral("no/hay/r.pdf"))).ok);
    EXPECT_FALSE(EscribeTablaReporte(t, FormatoSalida::Html, QString()).ok);
}

// A long list's columns are sized from its first rows, but a total further on
// (the grand total is the last line) is measured too: it prints whole.
TEST(SalidaReporte, UnTotalAlFinalDeUnaListaLargaSeImprimeEntero)
{
    QTemporaryDir dir;
    TablaReporte t;
    t.titulo = QStringLiteral("Cobranzas");
    // Wider than the page, so that the amounts keep the width their rows need.
    FormatoColumna importe;
    importe.formato = FormatoCelda::Importe;
    for (int c = 0; c < 5; ++c) {
        t.columnas << QStringLiteral("Detalle %1").arg(c);
        t.formatos << FormatoColumna{};
    }
    t.columnas << QStringLiteral("Importe");
    t.formatos << importe;
    // Each amount is 1, which prints as 1,00. The width taken from the rows alone would be far too
    // small for the total of 123.456.789,00.
    for (int i = 0; i < 900; ++i) {
        QVariantList fila;
        for (int c = 0; c < 5; ++c) fila << QStringLiteral("Un texto bastante largo del cliente %1, columna %2").arg(i).arg(c);
        fila << QVariant::fromValue(Currency::desdeEntero(1));
        t.filas << fila;
        // A detail line only points to its row by index, so each row needs a line of its own for
        // the order of printing to be known.
        LineaReporte l;
        l.fila = i;
        t.lineas << l;
    }
    LineaReporte total;
    total.clase = LineaReporte::TotalGeneral;
    total.texto = QStringLiteral("Total general");
    // There is one slot for each column, null where nothing is added up, so the amount must be in
    // the sixth place to fall under "Importe".
    total.totales = {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant::fromValue(Currency::desdeEntero(123456789))};
    t.lineas << total;
    const QString pdf = dir.filePath(QStringLiteral("cobranzas.pdf"));
    ASSERT_TRUE(EscribeTablaReporte(t, FormatoSalida::Pdf, pdf).ok);
    QProcess p;
    // The PDF is read back with pdftotext, which must be installed where the tests run: if it
    // cannot start, waitForFinished returns false and the test stops. The final "-" sends the text
    // to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    // A cut amount would not be found as one piece. On failure the last 400 characters are shown,
    // since the total is at the end.
    EXPECT_TRUE(texto.contains(QStringLiteral("123.456.789,00"))) << texto.right(400).toStdString();
}

TEST(SalidaReporte, GeneraHastaElArchivoYRechazaDestinosQueNoTiene)
{
    BasePrueba db(QString::fromUtf8(kEsquema));
    CarpetaReportesPrueba reportes;
    reportes.define(QStringLiteral("Mayor"), R"({"origen": "AUX_MAYORES"})");
    QTemporaryDir dir;
    SolicitudReporte sol;
    sol.archivoReporte = QStringLiteral("Mayor.rpt");
    sol.formulaSeleccion = QStringLiteral("{AUX_MAYORES.TC} = 'FC'");
    sol.formato = FormatoSalida::Pdf;
    sol.archivoSalida = dir.filePath(QStringLiteral("mayor.pdf"));
    // GeneraReporte does both steps in one call, the read and the write to archivoSalida.
    ASSERT_TRUE(GeneraReporte(db.base(), sol).ok);
    EXPECT_TRUE(lee(sol.archivoSalida).startsWith("%PDF"));

    // The request is otherwise still good, so the printer is the only reason to refuse it. A new
    // file name lets the last check prove that nothing was written before the refusal.
    sol.destino = DestinoReporte::Impresora;
    sol.archivoSalida = dir.filePath(QStringLiteral("otro.pdf"));
    const ResultadoSalida r = GeneraReporte(db.base(), sol);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("impresora")));
    EXPECT_FALSE(QFile::exists(sol.archivoSalida));
}

TEST(SalidaReporte, ComponenteYControlArmanElPedido)
{
    BasePrueba db(QString::fromUtf8(kEsquema));
    CarpetaReportesPrueba reportes;
    reportes.define(QStringLiteral("Mayor"), R"({"origen": "AUX_MAYORES", "columnas": [{"titulo": "Id", "valor": "{AUX_MAYORES.ID}"}]})");
    reportes.define(QStringLiteral("RP_RM"), R"({"origen": "AUX_MAYORES"})");
    QTemporaryDir dir;

    // The component: loaded lines first, blank subreports dropped, the file of the properties.
    DLL_Print p;
    p.CargaFormulas({QStringLiteral("Empresa = 'ACME'")});
    p.Usuario = QStringLiteral("PC|ANA");
    // Solicitud only builds the request, without reading or printing, so the merge can be checked
    // on its own. The blank formula and the blank subreport are left out, and " RP_RM " loses its
    // spaces.
    const SolicitudReporte s1 = p.Solicitud(QStringLiteral("Mayor"), {QStringLiteral("-{AUX_MAYORES.ID}")}, QString(),
                                            {QStringLiteral("Titulo = 'x'"), QString()}, {QString(), QStringLiteral(" RP_RM ")});
    EXPECT_EQ(s(s1.formulas.join(u'|')), "Empresa = 'ACME'|Titulo = 'x'");
    EXPECT_EQ(s(s1.subreportes.join(u'|')), "RP_RM");
    // A component whose destination was not set shows on the screen.
    EXPECT_EQ(s1.destino, DestinoReporte::Pantalla);
    p.Destino = DLL_Print::DestinoArchivo;
    p.AsignaPropiedad(QStringLiteral("PrintFileName"), dir.filePath(QStringLiteral("m.xlsx")));
    // Type 25 gives XLSX and type 15, further down, RTF. Imprime returns no result to test, so the
    // opening bytes of the file are what is checked.
    p.AsignaPropiedad(QStringLiteral("PrintFileType"), 25);
    p.Imprime(db.base(), QStringLiteral("Mayor"), {}, QStringLiteral("{AUX_MAYORES.TC} = 'FC'"));
    EXPECT_TRUE(lee(dir.filePath(QStringLiteral("m.xlsx"))).startsWith("PK"));
    p.AsignaPropiedad(QStringLiteral("PrintFileName"), dir.filePath(QStringLiteral("m.rtf")));
    p.AsignaPropiedad(QStringLiteral("PrintFileType"), 15);
    p.Imprime(db.base(), QStringLiteral("Mayor"), {}, QStringLiteral("{AUX_MAYORES.TC} = 'FC'"));
    EXPECT_TRUE(lee(dir.filePath(QStringLiteral("m.rtf"))).startsWith("{\\rtf1"));
    // The type decides alone: file name and destination are still those of the print that worked,
    // and a type that is not supported throws.
    for (int tipo : {16}) {
        p.AsignaPropiedad(QStringLiteral("PrintFileType"), tipo);
        EXPECT_THROW(p.Imprime(db.base(), QStringLiteral("Mayor"), {}, {}), ErrorEjecucion) << tipo;
    }
    p.Destino = DLL_Print::DestinoPantalla;   // no presenter in this program
    EXPECT_THROW(p.Imprime(db.base(), QStringLiteral("Mayor"), {}, {}), ErrorEjecucion);

    // The control keeps its settings; a subreport takes the formula set while it is selected.
    ControlReporte c;
    // The control keeps a pointer to the base, which must outlive it; here db is declared earlier
    // and so is destroyed later.
    c.Base = &db.base();
    c.FijaArchivoReporte(QStringLiteral("/programa/Mayor.rpt"));
    c.FijaFormulaSeleccion(QStringLiteral("{AUX_MAYORES.CUENTA} = '1001'"));
    // Filled out of order and with slot 1 missing: the request lists the formulas by their index,
    // A before B, and the gap adds nothing.
    c.Formulas[2] = QStringLiteral("B = 'dos'");
    c.Formulas[0] = QStringLiteral("A = 'uno'");
    c.Orden[0] = QStringLiteral("-{AUX_MAYORES.ID}");
    // From here until the selection is cleared with an empty name, the formula set belongs to
    // RP_RM. Forgetting to clear it would send later formulas to the subreport instead of the main
    // report.
    c.SeleccionaSubreporte(QStringLiteral("RP_RM"));
    c.FijaFormulaSeleccion(QStringLiteral("{AUX_MAYORES.ID} = 3"));
    c.SeleccionaSubreporte(QString());
    c.Destino = ControlReporte::DestinoArchivo;
    c.ArchivoSalida = dir.filePath(QStringLiteral("m.html"));
    c.TipoArchivo = 21;
    const SolicitudReporte s2 = c.Solicitud();
    EXPECT_EQ(s(s2.formulaSeleccion), "{AUX_MAYORES.CUENTA} = '1001'");
    EXPECT_EQ(s(s2.formulas.join(u'|')), "A = 'uno'|B = 'dos'");
    EXPECT_EQ(s(s2.subreportes.join(u'|')), "RP_RM|{AUX_MAYORES.ID} = 3");
    // Unlike the component's Imprime, Ejecuta returns its result instead of throwing, so the
    // caller has to look at ok.
    const ResultadoSalida r = c.Ejecuta();
    ASSERT_TRUE(r.ok) << s(r.error);
    const QByteArray html = lee(c.ArchivoSalida);
    // With no user set, account 1001 gives rows 1, 2 and 4, so the 4 proves that the main
    // selection ran.
    EXPECT_TRUE(html.contains("<td class=\"n\">4</td>")) << "the main report's rows";
    // Row 3 is of account 1002, outside the main selection, and the main report prints only IDs,
    // so this text can come only from the subreport.
    EXPECT_TRUE(html.contains("Fuera de rango")) << "the subreport's row";
    // Clearing the output empties the file name but leaves the destination as a file, so running
    // again must fail instead of writing to the earlier path.
    c.LimpiaSalida();
    EXPECT_TRUE(c.ArchivoSalida.isEmpty());
    EXPECT_FALSE(c.Ejecuta().ok) << "a file destination without a file";
}

TEST(HttpPost, HostLocal)
{
    struct Caso { const char *host; bool local; };
    // The whole 127.x.x.x range counts as local, as do names in capitals and the IPv6 loopback
    // with or without brackets. The name is compared whole: "localhost.evil.com" only begins like
    // a local one. An empty host is not local.
    const Caso casos[] = {{"localhost", true},  {"LOCALHOST", true},   {"127.0.0.1", true}, {"127.8.9.1", true},
                          {"[::1]", true},      {"::1", true},         {"10.0.0.1", false}, {"orva.example.com", false},
                          {"localhost.evil.com", false}, {"", false}};
    for (const Caso &c : casos) EXPECT_EQ(EsHostLocal(QString::fromUtf8(c.host)), c.local) << c.host;
}

TEST(SalidaReporte, SeleccionPropiaDeLaDefinicionYOrdenEnBlanco)
{
    BasePrueba db(QString::fromUtf8(kEsquema));
    CarpetaReportesPrueba reportes;
    reportes.define(QStringLiteral("RP_FACTURAS"), R"J({"origen": "AUX_MAYORES", "seleccion": "{AUX_MAYORES.TC} = 'FC'",
      "columnas": [{"titulo": "Id", "valor": "{AUX_MAYORES.ID}", "formato": "numero"}], "orden": ["-{AUX_MAYORES.ID}"]})J");
    // The definition's own selection joins the request's; a blank sort slot sorts by nothing.
    ControlReporte control;
    control.Base = &db.base();
    control.Usuario = QStringLiteral("PC|ANA");
    control.FijaArchivoReporte(QStringLiteral("RP_FACTURAS"));
    control.FijaFormulaSeleccion(QStringLiteral("{AUX_MAYORES.CUENTA} = '1001'"));
    // The slot exists but is blank; it must not reach camposOrden, where an empty entry would no
    // longer leave the sort to the definition.
    control.Orden[0] = QString();
    const SolicitudReporte sol = control.Solicitud();
    EXPECT_TRUE(sol.camposOrden.isEmpty());
    TablaReporte t;
    ASSERT_TRUE(LeeTablaReporte(db.base(), sol, t).ok);
    // Three filters meet here: FC from the definition, account 1001 from the request and the
    // workstation. Rows 1 and 4 pass the first two, and only row 1 the third.
    ASSERT_EQ(t.filas.size(), 1);
    EXPECT_EQ(t.filas[0].value(0).toInt(), 1);
    // An empty request formula leaves the definition's selection in force, so the FC rows of this
    // workstation remain, 1 and 3.
    control.FijaFormulaSeleccion(QString());
    ASSERT_TRUE(LeeTablaReporte(db.base(), control.Solicitud(), t).ok);
    ASSERT_EQ(t.filas.size(), 2);
    EXPECT_EQ(t.filas[0].value(0).toInt(), 3);   // the definition's order
    // A wrong selection in the definition is refused with its name.
    reportes.define(QStringLiteral("RP_MALA"), R"J({"origen": "AUX_MAYORES", "seleccion": "{OTRA.TC} = 'FC'"})J");
    control.FijaArchivoReporte(QStringLiteral("RP_MALA"));
    const ResultadoSalida r = LeeTablaReporte(db.base(), control.Solicitud(), t);
    EXPECT_FALSE(r.ok);
    // The message has to point to the definition, since the request carries no formula that could
    // be corrected.
    EXPECT_TRUE(r.error.contains(QStringLiteral("La selección de la definición"))) << s(r.error);
}

// Definitions come from regular files only: a named pipe under a report's
// name (or its base's) is refused at once instead of hanging the report, and
// numbers out of their range are refused with the range.
TEST(DefinicionReporte, SoloArchivosComunesYNumerosEnSuRango)
{
    CarpetaReportesPrueba carpeta;
    const auto fifo = [&](const QString &nombre) {
        // mkfifo is a POSIX call, and opening such a pipe for reading waits until someone opens it
        // for writing. No one does here, so a reader that opened it without looking at the kind of
        // file would never return.
        return ::mkfifo(QFile::encodeName(QDir(carpeta.ruta()).filePath(nombre + QStringLiteral(".json"))).constData(), 0600) == 0;
    };
    ASSERT_TRUE(fifo(QStringLiteral("RP_TUBO")));
    ASSERT_TRUE(fifo(QStringLiteral("RP_BASETUBO")));
    // The child is an ordinary file and passes the check itself; the pipe is reached only through
    // "base", so the check has to be repeated for each definition in the chain.
    carpeta.define(QStringLiteral("RP_HIJO"), R"({"base": "RP_BASETUBO", "origen": "AUX_MAYORES"})");
    DefinicionReporte d;
    QString error;
    EXPECT_FALSE(LeeDefinicionReporte(QStringLiteral("RP_TUBO"), d, error));
    EXPECT_TRUE(error.contains(QStringLiteral("no es un archivo común"))) << s(error);
    // Cleared before each use so that the contains checks cannot pass on the message of an earlier
    // call.
    error.clear();
    EXPECT_FALSE(LeeDefinicionReporte(QStringLiteral("RP_HIJO"), d, error));
    EXPECT_TRUE(error.contains(QStringLiteral("definición base RP_BASETUBO"))) << s(error);
    EXPECT_TRUE(error.contains(QStringLiteral("no es un archivo común"))) << s(error);

    struct Caso { const char *columna; const char *dice; };
    // The wrong decimals fail in four ways: too large, negative, with a fraction and given as
    // text. The width takes fractions but has a range of its own, 0 to 1000. A running balance
    // without "total" is refused too.
    const Caso casos[] = {
        {R"("decimales": 1e10)", "\"decimales\" de la columna 1 debe ser un número entero de 0 a 4"},
        {R"("decimales": -1)", "\"decimales\" de la columna 1 debe ser un número entero de 0 a 4"},
        {R"("decimales": 2.5)", "\"decimales\" de la columna 1 debe ser un número entero de 0 a 4"},
        {R"("decimales": "2")", "\"decimales\" de la columna 1 debe ser un número entero de 0 a 4"},
        {R"("ancho": 1e300)", "\"ancho\" de la columna 1 debe ser un número de 0 a 1000"},
        {R"("ancho": -3)", "\"ancho\" de la columna 1 debe ser un número de 0 a 1000"},
        {R"("acumulado": true)", "la columna 1 es \"acumulado\": lleva \"total\""},
    };
    for (const Caso &c : casos) {
        // Each case is a single key placed inside an otherwise valid column, so that key is the
        // only possible cause of the error. DefinicionDesdeJson takes the bytes directly and needs
        // no file.
        const QByteArray json = QByteArray(R"({"origen": "AUX_MAYORES", "columnas": [{"valor": "{AUX_MAYORES.CUENTA}", )") +
                                c.columna + "}]}";
        error.clear();
        EXPECT_FALSE(DefinicionDesdeJson(json, QStringLiteral("prueba"), d, error)) << c.columna;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.dice))) << c.columna << " -> " << s(error);
    }
    // An opening line needs a running balance to open, and a column to name it in.
    error.clear();
    // "Saldo" has a total but is not "acumulado", so it holds no running balance for the opening
    // line to start, even though the column named does exist.
    EXPECT_FALSE(DefinicionDesdeJson(R"({"origen": "AUX_MAYORES", "columnas": [{"titulo": "Saldo", "valor": "{AUX_MAYORES.SALDO_PARCIAL}",
                                     "total": true}], "anterior": {"texto": "Saldo anterior", "columna": "Saldo"}})",
                                     QStringLiteral("prueba"), d, error));
    EXPECT_TRUE(error.contains(QStringLiteral("\"anterior\" nombra una columna"))) << s(error);
    // In range, as before.
    ASSERT_TRUE(DefinicionDesdeJson(R"({"origen": "AUX_MAYORES", "columnas": [{"valor": "{AUX_MAYORES.CUENTA}", "decimales": 4, "ancho": 12.5}]})",
                                    QStringLiteral("prueba"), d, error))
        << s(error);
    // Four is the top of the allowed range, so the limit itself is accepted. The width of 12.5 has
    // an exact binary form, which makes the plain equality below valid.
    EXPECT_EQ(d.columnas.value(0).formato.decimales, 4);
    EXPECT_EQ(d.columnas.value(0).formato.ancho, 12.5);
}
