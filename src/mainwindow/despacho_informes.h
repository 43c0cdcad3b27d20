#pragma once
// Which producer answers a report key of the main window's tree: the
// planilla engine, the voucher listing, the customer pages, the report-form
// bridge, the two "more filters" forms, the sales summary by period or the
// charts. Keys are compared ignoring case; a key no row names gives the
// voucher listing of a voucher type of that name.

#include <QString>

enum class RamaInforme {
    Planilla,            // the report-key engine
    ListadoCpte,         // "CPTES": the voucher listing, the page not offered for mail
    Paginas,             // the customer pages ("CHR", "NOVEDADES...", "ARCHIVOS_RELACIONADOS")
    Resumen,             // "RESUMEN": the sales summary by period
    PuenteRanking,       // the ranking reports
    FiltrosArticulos,    // the ranking form for more filters
    PuenteVentas,        // the sales summaries
    FiltrosResumen,      // the sales and purchases form for more filters
    GraficoVentas,
    GraficoCobranzas,
    Listado,             // any other key: the voucher listing of that type
};

// On the supplier side (`clientes` false) the voucher keys, "CPTES" and
// "ARTICULOS_VENDIDOS" are the customer pages' own, which read the purchase
// tables there (the voucher listing reads only sales).
RamaInforme RamaDeClave(const QString &clave, bool clientes = true);

// The voucher types the run command puts in an empty voucher-type field for
// the "CPTES" and root keys when the detail box is ticked and no account is given.
inline const QString kTiposComprobantePorDefecto = QStringLiteral("FC,NC,ND,TK,TKFC,FP,NCFP");

#include "reportkeys/condicion_planilla.h"

// The condition of the sales summary by period ("RESUMEN"), the sixth
// argument of its PR_CROSSTAB call: the account (bound), the months of the
// period (bound) and the sales voucher types, its fixed quotes doubled.
CondicionPlanilla CondicionResumen(const QString &cuenta, const QString &desde, const QString &hasta);
// The summary's statement: the condition travels as the quoted sixth argument.
QString SentenciaResumen(const CondicionPlanilla &condicion);
