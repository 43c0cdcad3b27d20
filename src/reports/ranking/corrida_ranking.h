#pragma once
// One run of the sales ranking report (`Aceptar`): the plan of the run rules
// (armado_ranking.h) carried out over the session's database and the form's
// report-engine control. In order: the statistics rebuild when the setting
// "EstHorario" is blank (with its wait banner and its one error message), the
// warehouse-group settings of the rentability report, the refused filter
// message, the formulas into the control, and the report: the comparative
// one alone when it was asked for, else the chosen one. The main window's
// mode writes the report as a page into the main window's page file.

#include "reports/ranking/armado_ranking.h"

#include <QDate>
#include <QString>

#include <functional>

class CartelEspera;
class ControlReporte;
class DLL_BaseDatos;

namespace Ranking {

struct EntornoCorrida {
    DLL_BaseDatos *base = nullptr;         // null: the session's
    ControlReporte *control = nullptr;     // the form's CrystalReport1
    // The report folder with its trailing separator (null: the report-output component's).
    std::optional<QString> carpeta;
    // The main window's page file, read when the run exports into it.
    std::function<QString()> archivoPrincipal;
    // Today, for a period whose end is no date (invalid: the server's date).
    QDate hoy;
    // The wait banner of the statistics rebuild (null: the program's).
    CartelEspera *cartel = nullptr;
};

// What a run did, for its callers and tests.
struct ResultadoCorrida {
    PlanRanking plan;
    bool reconstruyo = false;      // the statistics were rebuilt
    bool reporto = false;          // a report ran to its end
    QString archivo;               // the report file run (comparative or chosen)
};

// Runs the report over the form's state (which it updates as a run does).
ResultadoCorrida CorreRanking(EstadoRanking &estado, const EntornoCorrida &entorno);

// Rewrites the warehouse-group expansion settings from the four group
// settings as one transaction: the old expansion rows of group "DATOS" go,
// one row per non-blank code is written. False (nothing changed) on failure.
bool LeerGruposDepositos(DLL_BaseDatos &base);

} // namespace Ranking
