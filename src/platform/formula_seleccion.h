#pragma once
// The report engine's formulas, as this program and its report definitions
// write them, turned into SQL with bound values.
//
// The language understood:
//   {Tabla.Campo}              a field; {@Nombre} a named formula of the report
//   'x'  "x"                   texts (the quote doubled inside); 12  -3.5 numbers ("." decimal point)
//   Date(2026,1,31)  DateTime(2026,1,31,10,30,0)  #31/01/2026#  #2026-01-31 10:30#   dates
//   true  false
//   =  <>  <  >  <=  >=        comparisons
//   and  or  not  ( )          in any letter case
//   {T.F} in ['a', 'b']        a list; {T.F} in Date(2026,1,1) to Date(2026,1,31) a range
//   {T.F} like 'AB*'           "*" any text, "?" one character
//   + - * /                    arithmetic; "+" between texts joins them
//   &                          joins texts
//   if c then a else b
//   ToNumber  TrimLeft  TrimRight  Trim  LTrim  RTrim  Abs  Year  Month  Day  IsNull
//   CurrentDate                the server's date and time; a date minus a date gives the days between them
// Every literal becomes a bound value. Anything else is refused with a
// message that names the formula and says what and where: it is never
// guessed at.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

// The type of a field or of an expression.
enum class TipoFormula { Desconocido, Texto, Numero, Fecha, Logico };

// The type of a column from its declared SQL type ("VARCHAR(15)", "DECIMAL(19,4)", "DATETIME", "BIT"...).
TipoFormula TipoDeclarado(const QString &tipoSql);

struct CondicionSQL {
    QString sql;               // empty for an empty formula: no condition
    QVariantList parametros;   // one per "?", in order
    QStringList tablas;        // the tables the fields name, as first written
};

struct ResultadoFormula {
    bool ok = false;
    QString error;             // for the operator when not ok
    CondicionSQL condicion;
};

// An expression as a value (a column, a group, a named formula).
struct ResultadoExpresion {
    bool ok = false;
    QString error;
    CondicionSQL expresion;
    TipoFormula tipo = TipoFormula::Desconocido;
    // Set when the expression is made of literals only ('x', 'a' & 'b', 12, Date(...)).
    std::optional<QVariant> constante;
};

// Says whether a field exists; the translator refuses fields it rejects.
using ValidaCampo = std::function<bool(const QString &tabla, const QString &campo)>;

// What the translator may know of the report.
struct ContextoFormula {
    // The type of a field, nullopt when the field does not exist. Unset:
    // every field exists, of unknown type.
    std::function<std::optional<TipoFormula>(const QString &tabla, const QString &campo)> campo;
    // The text of a named formula {@Nombre}, nullopt when the report has none.
    std::function<std::optional<QString>(const QString &nombre)> formula;
};

ResultadoFormula TraduceFormulaSeleccion(const QString &formula, const ValidaCampo &valida = {});
ResultadoFormula TraduceFormulaSeleccion(const QString &formula, const ContextoFormula &contexto);

// An expression giving a value. `nombre` names it in messages ("Grupo", a column's caption).
ResultadoExpresion TraduceExpresion(const QString &expresion, const ContextoFormula &contexto, const QString &nombre);

// Sort fields as the engine takes them: "+{T.F}" ascending, "-{T.F}"
// descending (no sign: ascending). Gives "[T].[F] ASC, [T].[G] DESC".
ResultadoFormula TraduceCamposOrden(const QStringList &campos, const ValidaCampo &valida = {});

// "[T].[F]" for a table and a field that are plain names (letters, digits,
// "_", and inside a field also blanks and "-"); empty otherwise.
QString CampoSQL(const QString &tabla, const QString &campo);
// A plain table name (letters, digits and "_", not starting with a digit).
bool EsNombreTabla(const QString &tabla);

// A formula line "Nombre = valor" split in name and value text; false when
// the line has no "=" or no name.
bool PartesLineaFormula(const QString &linea, QString &nombre, QString &valor);
