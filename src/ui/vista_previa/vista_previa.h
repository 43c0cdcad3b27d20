#pragma once
// The report preview window: the report's pages as they print, with page
// navigation, zoom, print and export to PDF, spreadsheet and HTML. Pages are
// laid out once (where each line falls) and drawn one at a time, when shown.

#include "platform/salida_reporte.h"
#include "platform/salida_reporte_paginas.h"
#include "ui/framework/visor_paginas.h"

#include <functional>
#include <memory>

class QAction;
class DialogoImpresion;

class VistaPreviaReporte : public VisorPaginas {
    Q_OBJECT
public:
    VistaPreviaReporte(TablaReporte tabla, SolicitudReporte solicitud, QWidget *padre = nullptr);
    ~VistaPreviaReporte() override;

    int cantidad() const override { return paginas_->cantidad(); }
    const PaginasReporte &paginas() const { return *paginas_; }

    // The file an export writes to, asked of the operator; empty: cancelled.
    std::function<QString(FormatoSalida)> pideArchivo;
    // The print dialog (the platform's when not set).
    std::unique_ptr<DialogoImpresion> dialogo;

    QAction *accionImprimir, *accionPdf, *accionPlanilla, *accionHtml;

public slots:
    // Writes the report in the format; asks for the file first. The operator
    // is told of a failure.
    void Exporta(FormatoSalida formato);
    // Prints through the print dialog; without a printer, to a PDF file whose place the operator is told.
    void Imprime();

protected:
    double anchoPulgadas(int n) const override;
    QImage dibujaPagina(int n, double dpi) const override;

private:
    std::shared_ptr<const TablaReporte> tabla_;
    SolicitudReporte solicitud_;
    std::unique_ptr<PaginasReporte> paginas_;
};
