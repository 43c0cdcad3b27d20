#pragma once
// The main window's voucher listing "Consulta de Comprobantes de Venta": the
// sales-side vouchers of V_MV_CPTE that match the parameter panel, one row
// per voucher or, with the detail tick, one row per article line
// (V_MV_CPTEINSUMOS). The type code and the number of every voucher link to
// the voucher viewer; a listing of budgets alone ("PR") also links every
// voucher that is not annulled to its change command.
//
// The statement is built once, in the server's form, with every value the
// operator typed bound; the page goes through the one page writer (database
// text escaped, rows streamed) and the one link codec.

#include "core/errores.h"

#include <QString>
#include <QVariantList>

#include <functional>

class DLL_BaseDatos;

// What the main window passes. Texts count as empty only when they equal the
// empty text; the caller trims.
struct FiltrosListadoComprobantes {
    QString Titulo;
    QString Fecha_Desde, Fecha_Hasta;     // "dd/mm/yyyy" (or a date text the server reads)
    QString Cuenta_Desde, Cuenta_Hasta;
    QString NombreLike;                   // exact, or a pattern with "*" or "%"
    QString Tc_Origen;                    // "" or "CPTES": all but payments; one code; or a comma list
    QString Suc_Origen, Numero_Origen, Letra_Origen;
    QString Usuario;                      // exact, or a pattern with "*" or "%"
    bool ConDetalle = false;
    QString Vendedor;                     // one code or a comma list
};

struct SentenciaListado {
    QString sql;
    QVariantList valores;   // one per "?" of `sql`, in order
};

// A branch or number typed in the panel as the voucher id stores it: a text
// of digits filled with leading zeros to the width (4 for the branch, 8 for
// the number); anything else as it stands.
QString NumeroConCeros(const QString &t, int ancho);

// Budget mode: the type filter is "PR" (letter case ignored).
bool ListadoModoPresupuesto(const QString &Tc_Origen);

// The WHERE condition (with its leading " WHERE ") and its bound values.
SentenciaListado CondicionListadoComprobantes(const FiltrosListadoComprobantes &f);
// The whole statement.
SentenciaListado SentenciaListadoComprobantes(const FiltrosListadoComprobantes &f);

struct EntornoListado {
    std::function<void()> procesaEventos;   // run once per row
    bool *cancelar = nullptr;               // the stop request: read per row, cleared at the end
    ReportaError reporta;                   // empty: MuestraError under "Generar"
};

struct ResultadoListado {
    int filas = 0;
    bool cancelado = false;
    bool completo = false;   // every row written and no failure left the routine
};

// Writes the listing page to `archivo` (created or emptied). A failure is
// reported under "Generar" (Retry runs the step again, Ignore goes on, any
// other answer leaves); the page is then closed with what it holds and its
// closing lines.
ResultadoListado writeHTMLOrg(DLL_BaseDatos &base, const QString &archivo, const FiltrosListadoComprobantes &f,
                              const EntornoListado &entorno);
