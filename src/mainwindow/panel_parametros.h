#pragma once
// Which parameter controls a report key shows: a click on a node of the
// report tree shows or hides the date range, the colour tick, the currency,
// business-unit and franchise lists, the article field, and sets the
// pro-forma flag of the drill-down links; for one key it presets the
// franchise choice. Nothing is cleared and nothing runs.

#include <QString>

struct VistaParametros {
    bool fechas = true;          // FhOcx
    bool pintarClases = false;   // ChkPintarClas
    bool moneda = false;         // CmbMoneda
    bool unidadNegocio = false;  // CmbUnegocio
    bool franquicia = false;     // cmbFranquicia and its label
    bool articulo = false;       // the article field and its label
    bool vendedor = true;        // the vendor field, its label and the detail tick
    bool incluyeProformas = false;
    bool franquiciaTodas = false;   // the franchise list is set to "Todas"
    bool operator==(const VistaParametros &) const = default;
};

// The panel after a click on the node of key `clave` (letter case ignored).
VistaParametros VistaParaClave(const QString &clave);

// A branch or voucher number as the fields keep it: a number rounded to a
// whole one and padded with zeros on the left to at least `digitos` digits
// (5 with 4 digits gives 0005, 12345 stays 12345); any other text trimmed
// and otherwise unchanged; an empty text stays empty.
QString RellenaConCeros(const QString &texto, int digitos);
