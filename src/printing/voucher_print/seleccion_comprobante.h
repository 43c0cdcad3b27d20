#pragma once
// What the report of a printed voucher needs to find its rows: the
// record-selection formula, the first sort field and the report files of
// the voucher and of each copy, by the group of the voucher's type.

#include "printing/voucher_print/eleccion_reporte.h"

#include <QString>
#include <QStringList>

class DLL_Print;

struct PedidoSeleccion {
    QString TC, IdComprobante, IdComplemento;
    bool SoloTipo = false;
    bool EsStock = false;
    QString DestinoDefault;
};

// Appends X to the selection: as it is when the selection is blank, else after " AND ".
void AgregaSeleccion(QString &Seleccion, const QString &X);

// Extends or replaces `Seleccion`, writes the first sort field for some
// groups, asks the report choice for the files (TipoImpresion becomes the
// file of the whole voucher) and, for "PEC" set up for the printer, makes
// the destination the printer's. Values are written into the formula with
// their quotes doubled; a complement that is no whole number is refused.
void ArmaSeleccionComprobante(const PedidoSeleccion &p, QString &Seleccion, QStringList &OrdenRegistros,
                              QString &TipoImpresion, ReportesCopias &Reportes, int &CodigoDestino,
                              const DLL_Print &impresion);
