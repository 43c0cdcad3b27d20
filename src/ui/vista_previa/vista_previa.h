#pragma once
// The report preview window: the report's pages as they print, with page
// navigation, zoom, print and export to PDF, spreadsheet and HTML.

#include "platform/salida_reporte.h"
#include "platform/salida_reporte_paginas.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QToolBar;
class DialogoImpresion;

class VistaPreviaReporte : public QWidget {
    Q_OBJECT
public:
    VistaPreviaReporte(TablaReporte tabla, SolicitudReporte solicitud, QWidget *padre = nullptr);
    ~VistaPreviaReporte() override;

    int pagina() const { return pagina_; }
    int cantidad() const { return paginas_->cantidad(); }
    const PaginasReporte &paginas() const { return *paginas_; }
    // Zoom in percent; 0 fits the page's width to the window.
    int zoom() const { return zoom_; }
    const QImage &imagen() const { return imagen_; }

    // The file an export writes to, asked of the operator; empty: cancelled.
    std::function<QString(FormatoSalida)> pideArchivo;
    // The print dialog (the platform's when not set).
    std::unique_ptr<DialogoImpresion> dialogo;

    QAction *accionPrimera, *accionAnterior, *accionSiguiente, *accionUltima;
    QAction *accionImprimir, *accionPdf, *accionPlanilla, *accionHtml, *accionCerrar;
    QComboBox *cboZoom;
    QLabel *lblPagina;

public slots:
    void IrAPagina(int n);
    void FijaZoom(int porcentaje);
    // Writes the report in the format; asks for the file first. The operator
    // is told of a failure.
    void Exporta(FormatoSalida formato);
    // Prints through the print dialog; without a printer, to a PDF file whose place the operator is told.
    void Imprime();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void muestraPagina();

    std::shared_ptr<const TablaReporte> tabla_;
    SolicitudReporte solicitud_;
    std::unique_ptr<PaginasReporte> paginas_;
    int pagina_ = 1;
    int zoom_ = 100;
    QImage imagen_;
    QToolBar *barra_;
    QScrollArea *desplazamiento_;
    QLabel *hoja_;
};
