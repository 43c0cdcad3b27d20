#pragma once
// The planilla state: what the report-key engine, its WHERE builder, the
// planilla page writer, the page-file operations and the two link handlers
// share. It belongs to the main window, lives as long as it and is stored
// nowhere; the main window's members of the same meaning (its current page
// file, the page the mail command offers, the style sheet it attaches, the
// cancel request) are these same members.

#include "reportkeys/condicion_planilla.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

// The filters a page was written with: the panel's part of its WHERE
// condition (dates, sellers, account, unit, with their values), the account
// it is restricted to ("" all) and the dates its title shows.
struct FiltrosPagina {
    CondicionPlanilla where;
    QString cuenta;
    QString desde, hasta;
};

struct EstadoPlanilla {
    // The current planilla's source, select list, grouping and order.
    QVariant TablaActiva;      // a view or table name, or a join with aliases
    QString CamposaVer;
    QString GrupoSQL;          // " GROUP BY ...", "", or " " when the key does not group
    QString OrdenSQL;          // " ORDER BY ..."
    // Comma lists of the page writer's group-break, totalled and link columns.
    QString CamposCorte1;
    QString CamposCorte2;
    QString CamposSuma;
    QString CamposLink;
    // The quote the WHERE builder writes around its values: "''" inside a
    // stored procedure's condition argument, "'" otherwise.
    QString Comilla;
    QString Cli;               // the account field's trimmed text at the last WHERE build
    QString WhereExtra;        // conditions of a followed field/value link, with "?" for its values
    QVariantList WhereExtraValores;   // the values of WhereExtra, bound in order
    QString MonedaPlanilla;    // selected currency index plus one, "0" when none
    QString Titulo;

    // Page files: the temporary folder (with its trailing separator), the
    // page being written and shown, the page the mail command offers and the
    // style sheet last written.
    QString DirTemp;
    QString ArchTemp;
    QString ArchivoParaMail;
    QString ArchivoEstilo;

    bool FechasVisibles = false;      // the current-balance row is left out
    bool PlanillaDesdeLink = false;   // a drill link made the page: the completed navigations are ignored
    bool LinkProcesado = false;       // the detail handler ignores links but voucher ones (no drill leaves it set)
    bool ModoLinkArticulo = false;    // the tree's report takes the pro-forma drill keys
    bool ModoTablaCruzada = false;    // a customer crosstab page was written
    bool ModoDetalleArticulo = false; // the article detail page is being written
    QString CamposDetalle;
    bool CancelarProceso = false;     // the operator asked to stop the page being written
    bool ExportarExcel = false;       // the Excel command is running the report

    // The filters of each page written, by page file: a drill of one of its
    // links runs with them (the page it comes from and the drill agree,
    // whatever the panel holds by then). PaginaOrigen names the page whose
    // link is being followed ("" none).
    QHash<QString, FiltrosPagina> FiltrosPorPagina;
    QString PaginaOrigen;

    // The last drill link's day, month, year, category, article (or account)
    // and point of sale.
    QString LinkDia, LinkMes, LinkAnio, LinkRubro, LinkArticulo, LinkCodigoTPV;
};
