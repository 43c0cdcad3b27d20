#pragma once
// The report engine's selection formulas, as this program writes them,
// turned into SQL conditions with bound values.
//
// The language understood is the part the program writes:
//   {Tabla.Campo} = 'x'        fields in braces, texts in ' or " (doubled to escape)
//   =  <>  <  >  <=  >=        comparisons between fields, texts, numbers, dates, true/false
//   and  or  not  ( )          in any letter case
//   {T.F} in ['a', 'b']        a list; {T.F} in Date(2026,1,1) to Date(2026,1,31) a range
//   {T.F} like 'AB*'           "*" any text, "?" one character
//   Date(2026,1,31)  DateTime(2026,1,31,10,30,0)
// Anything else (arithmetic, functions, formulas of the report) is refused
// with a message that says what and where: it is never guessed at.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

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

// Says whether a field exists; the translator refuses fields it rejects.
using ValidaCampo = std::function<bool(const QString &tabla, const QString &campo)>;

ResultadoFormula TraduceFormulaSeleccion(const QString &formula, const ValidaCampo &valida = {});

// Sort fields as the engine takes them: "+{T.F}" ascending, "-{T.F}"
// descending (no sign: ascending). Gives "[T].[F] ASC, [T].[G] DESC".
ResultadoFormula TraduceCamposOrden(const QStringList &campos, const ValidaCampo &valida = {});

// "[T].[F]" for a table and a field that are plain names (letters, digits,
// "_", and inside a field also blanks and "-"); empty otherwise.
QString CampoSQL(const QString &tabla, const QString &campo);
