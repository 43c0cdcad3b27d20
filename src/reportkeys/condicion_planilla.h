#pragma once
// The common part of a planilla statement's WHERE condition, built from the
// parameter panel, and the period condition of the monthly sales crosstab.
//
// Every value typed by the operator reaches the engine bound: the condition
// text holds one "?" per value and `valores` holds the values in the same
// order. The text carries the same joining words and blanks as the statement
// the suite writes, so that the engine's own pieces join it unchanged. The
// embedded pivot procedure receives the same text and values; a server's,
// which cannot bind them, the values as checked literals (SentenciaParaMotor
// in procedimientos_informes.h), never the typed text pasted as it stands.

#include <QString>
#include <QVariantList>

struct EstadoPlanilla;

struct CondicionPlanilla {
    QString texto;          // without the word WHERE; "" when nothing applies
    QVariantList valores;   // one per "?" in `texto`, in order

    bool vacia() const { return texto.trimmed().isEmpty(); }
    // Appends another condition's text and values.
    void agrega(const QString &union_, const CondicionPlanilla &otra);
};

// What the WHERE builder reads from the parameter panel.
struct PanelParametros {
    QString desde, hasta;          // the date-range control, "dd/mm/yyyy" or ""
    QString vendedores;            // the seller field: codes separated by ","
    bool vendedorVisible = true;
    QString cuenta;                // the account field
    QString unidadNegocio;         // the business-unit combo's text (code after 100 blanks)
    QString articulo;              // the article field
};

// The keys whose statements take the date range.
bool ClaveUsaFechas(const QString &cual);

// The date as the engine compares it: "dd/mm/yyyy" read day first. A text
// that is no date is bound as it stands (it then matches nothing sensible,
// as on the server, but never changes the statement).
QVariant FechaParaCondicion(const QString &texto);

// The WHERE builder. Sets `estado.Comilla` ("''" in the procedure form,
// "'" otherwise: the quote the key conditions of the suite use) and
// `estado.Cli` (the trimmed account text, also when empty).
CondicionPlanilla ArmaWH(const QString &cual, bool esProce, const PanelParametros &panel, EstadoPlanilla &estado);

// The period condition on `periodo_fecha` of VT_planilla_ventas: each given
// day "dd/mm/yyyy" is rewritten in place to its month text "yyyy/mm" (by
// character position), and the condition compares the period with them.
CondicionPlanilla ObtenerPeriodo(QString &fhd, QString &fhh);
