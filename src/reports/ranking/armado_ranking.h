#pragma once
// The sales ranking run's rules, without windows: from the form's state to
// the report request. The set-up (dates, whole months, which statistics to
// rebuild, the grouping's report name and formulas), the selection formula,
// the value-column formulas, the named formulas and the report file choice.
// The run (corrida_ranking.h) carries out what the plan asks: the statistics
// rebuild, the warehouse-group settings, the messages and the reports.
//
// Texts put between quotes in a formula have their quotes doubled, so that
// a typed value stays a value.

#include "reports/ranking/estado_ranking.h"
#include "ui/search/filtro_condiciones.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <optional>

namespace Ranking {

inline constexpr int kSlotsFormulas = 29;
inline const QString kCarpetaRpts = QStringLiteral("RPTS_RANKING_CONSUMO\\");

// ---- dates ------------------------------------------------------------------

// A date field's text as the run leaves it: a date as "dd/mm/yyyy"; blank
// stays as it is; a text that is no date is left as typed.
QString FechaNormalizada(const QString &texto);
// True when `desde` is a first day of a month and `hasta` (today when it is
// no date) the last day of a month.
bool EsMesCompleto(const QString &desde, const QString &hasta, const QDate &hoy);
// The months of the period as one range, "({T.ANIO} * 100 + {T.MES} in
// 202401 to 202403)", whatever its length; both dates come back as
// "dd/mm/yyyy". Empty when `desde` is no date.
QString RangosPeriodos(QString &desde, QString &hasta, const QString &tabla);

// ---- selection pieces -------------------------------------------------------

// The family clause of the two family fields: a few ranges, however wide
// the span of family numbers.
QString FiltroFlia(const QString &desde, const QString &hasta);
// The client, supplier and vendor list clauses, each " and (...)".
QString FiltroListas(const EstadoRanking &e, const QString &tabla);
// The range conditions (entry 0 empty), as the run fills them.
QVector<CondicionFiltro> CondicionesRanking(const EstadoRanking &e, const QString &tabla, bool filtroPorMes);
// The business-unit clause and its title, from the ticked units.
struct ClausulaUnidades {
    QString clausula;
    QString titulo;
};
ClausulaUnidades ClausulaUnidadesNegocio(const QStringList &unidades, const QString &tabla, bool formulaVacia);
// The parameter description of the filled fields 0 to 16.
QString DescripcionFiltros(const EstadoRanking &e);

// ---- named formulas ---------------------------------------------------------

// A text between single quotes, its quotes doubled.
QString Citado(const QString &texto);
QString FormulaGraficos(const EstadoRanking &e);
// The value-column titles, the group label, the family level and the two
// value columns of a grouping option.
void FormulasPorAgrupamiento(const EstadoRanking &e, int opcion, QStringList &formulas);
void FormulasColumnas(const EstadoRanking &e, QStringList &formulas);
// The rentability report's titles and the four pairs of group columns.
void FormulasRentabilidad(const EstadoRanking &e, QStringList &formulas);
// The group formula of the comparative report for the ticked option.
void FormulaGrupoComparativo(const EstadoRanking &e, int slot, QStringList &formulas);

// ---- the warehouse groups of the rentability report ---------------------------

// One expansion row: its key and the code it holds.
struct FilaDeposito {
    QString clave;
    QString valor;
};
// The rows of the four group settings (their texts in order): one per
// non-blank piece, keyed by the piece's position.
QVector<FilaDeposito> FilasGruposDepositos(const std::array<QString, 4> &grupos);
// Whether a stored key is one of the expansion rows ("STOCK_GRUPOn_DEPOSITOS_" and digits).
bool EsClaveExpansionDeposito(const QString &clave);

// ---- the plan of a run ------------------------------------------------------

struct PlanRanking {
    // Statistics rebuild: 1 the daily step, 2 also the monthly one (when the
    // "EstHorario" setting is blank).
    int pasosReconstruccion = 1;
    bool periodoMensual = false, filtroPorMes = false, agrupaFecha = false;
    int tipoAgrupamiento = 0;
    QString nombreRep;                 // the base report name
    QString tablaRanking;
    // Rewrite the warehouse-group settings before the report.
    bool rentabilidad = false;
    // The range conditions were refused: the run shows this and ends.
    QString errorFiltro;
    QVector<CondicionFiltro> condiciones;
    QStringList formulas;              // the 29 named formulas
    std::array<std::optional<QString>, 5> titulos;   // formula positions 0 to 4
    QString descripcionFiltros, tituloUnidades;

    // The comparative report, alone, when it was asked for.
    bool comparativo = false;
    bool periodoExcedido = false;      // its period is longer than 31 days (or no period)
    QString archivoComparativo, seleccionComparativo;
    QStringList parametrosComparativo;
    // The chosen report.
    QString archivo, seleccion;
};

inline const QString kMensajeComparativo =
    QStringLiteral("Con la opcion Comparativo con Mes y Año Anterior\r\nEl periodo de consulta no puede superar 1 mes");

// The plan of a run over the form's state. Changes the state as a run
// does: the two dates normalised, the chart box set. `carpeta` is the
// report folder (with its trailing separator), `empresa` the company name
// as the settings give it.
PlanRanking ArmaRanking(EstadoRanking &e, const QString &empresa, const QString &carpeta, const QDate &hoy);

// The report file of the general report (no comparative).
QString ArchivoRanking(const EstadoRanking &e, const QString &nombreRep, const QString &carpeta);

// ---- the form's own rules ---------------------------------------------------

// The free grouping when a row is ticked or unticked: the shown captions and
// the group expression.
void MarcaCampoAgrupable(int fila, bool marcado, QString &textoOtro, QString &grupoOtros);
// The sort suffix of the order box.
QString TagDescendente(bool marcado, int solapa);
// Which grouping a main-window word ticks: the option and, for "Familia1" to
// "Familia6", the level; nullopt for any other word.
struct AgrupamientoPedido {
    int opcion;
    QString nivel;
};
std::optional<AgrupamientoPedido> AgrupamientoDe(const QString &agrupar);

} // namespace Ranking
