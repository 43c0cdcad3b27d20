// Filter rows of a report form turned into the selection formula, or into
// the operator's message.

#include "platform/formula_seleccion.h"
#include "ui/search/filtro_condiciones.h"

#include <gtest/gtest.h>

namespace {

// The defaults describe a text field without trimming and with no operator of its own. In these
// tests tipo 7 is written as a date and 129 as quoted text; sinRecorte 0 wraps the field in
// TrimLeft and TrimRight.
CondicionFiltro fila(const char *desde, const char *hasta, const char *campo, int tipo = 129, int sinRecorte = -1,
                     const char *operador = "")
{
    return {QString::fromUtf8(desde), QString::fromUtf8(hasta), QString::fromUtf8(campo), qint16(tipo), qint16(sinRecorte),
            QString::fromUtf8(operador)};
}

} // namespace

// An asterisk turns a bound into LIKE. Two such bounds are joined with OR, since a value may match
// either pattern; otherwise the bounds are joined with AND. The parentheses appear only when the
// lower bound has the asterisk.
TEST(FiltroCondiciones, Formulas)
{
    struct Caso {
        // A row's operator joins it to the condition written before it, trimmed but in the case
        // typed. A row with both bounds blank adds nothing, and the first condition written drops
        // its operator, so a blank row followed by an OR row gives just the second condition.
        QVector<CondicionFiltro> filas;
        const char *formula;
    } casos[] = {
        {{}, ""},
        {{fila("", "", "{V.F}"), fila(" ", "", "{V.G}", 7)}, ""},
        {{fila("01/01/2024", "31/12/2024", "{V.FECHA}", 7)},
         "{V.FECHA} >= Date(2024,1,1)  AND {V.FECHA} <= Date(2024,12,31) "},
        {{fila("", "31/12/2024", "{V.FECHA}", 7)}, "{V.FECHA} <= Date(2024,12,31) "},
        {{fila("1", "2", "{V.N}", 5)}, "tonumber({V.N}) >= 1  AND tonumber({V.N}) <= 2 "},
        {{fila("10", "", "{V.N}", 20)}, "{V.N} >= 10 "},
        {{fila("A", "C", "{R.RUBRO}")}, "{R.RUBRO} >= 'A'  AND {R.RUBRO} <= 'C' "},
        {{fila("ab*", "", "{R.RUBRO}")}, " ({R.RUBRO} LIKE 'ab*' )"},
        {{fila("ab*", "cd*", "{R.RUBRO}")}, " ({R.RUBRO} LIKE 'ab*'  OR {R.RUBRO} LIKE 'cd*' )"},
        {{fila("", "cd*", "{R.RUBRO}")}, "{R.RUBRO} LIKE 'cd*' "},
        {{fila("A", "cd*", "{R.RUBRO}")}, "{R.RUBRO} >= 'A'  AND {R.RUBRO} LIKE 'cd*' "},
        {{fila("ab*", "z", "{R.RUBRO}")}, " ({R.RUBRO} LIKE 'ab*'  AND {R.RUBRO} <= 'z' )"},
        {{fila("A", "", "{R.RUBRO}", 129, 0)}, "TrimLeft(TrimRight({R.RUBRO})) >= 'A' "},
        {{fila("x*", "", "{R.RUBRO}", 129, 0)}, " (TrimLeft(TrimRight({R.RUBRO})) LIKE 'x*' )"},
        {{fila("O'H", "", "{C.NOMBRE}")}, "{C.NOMBRE} >= 'O''H' "},
        {{fila("O'*", "", "{C.NOMBRE}")}, " ({C.NOMBRE} LIKE 'O''*' )"},
        {{fila("1*", "", "{V.N}", 20)}, " ({V.N} LIKE '1*' )"},
        {{fila("A", "", "{R.A}"), fila("B", "", "{R.B}", 129, -1, " or ")}, "{R.A} >= 'A'  or {R.B} >= 'B' "},
        {{fila("", "", "{R.A}", 129, -1, "OR"), fila("B", "", "{R.B}", 129, -1, "OR")}, "{R.B} >= 'B' "},
        {{fila("b", "B", "{R.A}")}, "{R.A} >= 'b'  AND {R.A} <= 'B' "},
    };
    for (const Caso &c : casos) {
        // The old text proves that success overwrites the formula, even with an empty one when
        // there are no rows.
        QString formula = QStringLiteral("antes"), mensaje;
        ArmaFiltroCondiciones(c.filas, formula, mensaje);
        EXPECT_TRUE(mensaje.isEmpty()) << mensaje.toStdString();
        EXPECT_EQ(formula.toStdString(), c.formula);
    }
}

// The operator is checked even on a row without bounds, as the XOR case shows. Numbers are
// compared by value: 10 against 9 fails, though as text "10" sorts first. Under tipo 2, 40000 is
// refused as a value before it is compared with 1.
TEST(FiltroCondiciones, Mensajes)
{
    struct Caso {
        // The last case has two good rows before the bad one: a single failing row rejects the
        // whole list.
        QVector<CondicionFiltro> filas;
        const char *mensaje;
    } casos[] = {
        {{fila("", "", "{V.F}", 129, -1, "XOR")}, "Operador logico incorrecto"},
        {{fila("b", "A", "{R.RUBRO}")}, "Desde Mayor que Hasta, Campo : {R.RUBRO}"},
        {{fila("b*", "A*", "{R.RUBRO}")}, "Desde Mayor que Hasta, Campo : {R.RUBRO}"},
        {{fila("31/12/2024", "01/01/2024", "{V.FECHA}", 7)}, "Fecha Desde Mayor que Hasta , Campo : {V.FECHA}"},
        {{fila("", "31/02/2024", "{V.FECHA}", 7)}, "Fecha Desde Incorrecta , Campo : {V.FECHA}"},
        {{fila("ayer", "31/02/2024", "{V.FECHA}", 7)}, "Fecha Desde Incorrecta , Campo : {V.FECHA}"},
        {{fila("10", "9", "{V.N}", 20)}, "Desde Mayor que Hasta, Campo : {V.N}"},
        {{fila("10", "9", "{V.N}", 2)}, "Desde Mayor que Hasta, Campo : {V.N}"},
        {{fila("1.5", "1.25", "{V.N}", 5)}, "Desde Mayor que Hasta, Campo : {V.N}"},
        {{fila("1.5", "1.25", "{V.N}", 4)}, "Desde Mayor que Hasta, Campo : {V.N}"},
        {{fila("1.0001", "1", "{V.N}", 6)}, "Desde Mayor que Hasta, Campo : {V.N}"},
        {{fila("40000", "1", "{V.N}", 2)}, "Valor Incorrecto, Campo : {V.N}"},
        {{fila("1 or 1=1", "", "{V.N}", 20)}, "Valor Incorrecto, Campo : {V.N}"},
        {{fila("A", "B", "{R.A}"), fila("A", "B", "{R.B}"), fila("C", "B", "{R.C}")}, "Desde Mayor que Hasta, Campo : {R.C}"},
    };
    for (const Caso &c : casos) {
        QString formula = QStringLiteral("antes"), mensaje;
        ArmaFiltroCondiciones(c.filas, formula, mensaje);
        EXPECT_EQ(mensaje.toStdString(), c.mensaje);
        // A caller can therefore keep its earlier formula, but must look at the message to know
        // whether the new one was built.
        EXPECT_EQ(formula, QStringLiteral("antes")) << "the formula is not assigned on failure";
    }
    // Equal bounds pass; a lone bound is never compared.
    QString formula, mensaje;
    // "a" and "A" count as equal because case is ignored in the comparison.
    ArmaFiltroCondiciones({fila("a", "A", "{R.A}"), fila("9", "", "{V.N}", 20), fila("", "1", "{V.M}", 5)}, formula, mensaje);
    EXPECT_TRUE(mensaje.isEmpty());
    // Day, month and year change places and lose their leading zeros.
    EXPECT_EQ(FechaFormula(QStringLiteral("05/03/2026")), QStringLiteral("Date(2026,3,5)"));
}

// The formula built here is fed to the translator that reports use, so a change in the date or
// quote format of one side shows up as a failure against the other.
TEST(FiltroCondiciones, LaSalidaDeReportesEntiendeLasFechasYLosRangos)
{
    QString formula, mensaje;
    ArmaFiltroCondiciones({fila("01/01/2024", "31/12/2024", "{V.FECHA}", 7), fila("A", "O'C", "{R.RUBRO}")}, formula,
                          mensaje);
    const ResultadoFormula r = TraduceFormulaSeleccion(formula);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    // Two bounds in each of two rows make four parameters. The check stops the test on failure
    // because index 3 is read next.
    ASSERT_EQ(r.condicion.parametros.size(), 4);
    // The quote doubled in the formula comes back single in the bound value.
    EXPECT_EQ(r.condicion.parametros[3].toString(), QStringLiteral("O'C"));
}
