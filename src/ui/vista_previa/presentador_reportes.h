#pragma once
// The windowed program's report presenter: long reads show the report wait
// window, which can cancel them; reports to the screen open the preview
// window; reports to the printer go through the printer, or to a PDF file
// whose place the operator is told when the workstation has no printer.

#include "platform/salida_reporte.h"

#include <QElapsedTimer>
#include <QPointer>

#include <functional>
#include <memory>

class DialogoImpresion;
#include "ui/framework/espera_reportes.h"
class VistaPreviaReporte;

class PresentadorVentanas : public PresentadorReporte {
public:
    PresentadorVentanas();
    ~PresentadorVentanas() override;

    bool Avance(const QString &nombreReporte, qint64 filas) override;
    void FinLectura() override;
    ResultadoSalida Muestra(const TablaReporte &tabla, const SolicitudReporte &solicitud) override;
    ResultadoSalida Imprime(const TablaReporte &tabla, const SolicitudReporte &solicitud) override;

    // The wait window shows once a read has taken this long (ms).
    int esperaAntesDeMostrar = 700;
    // The print dialog (the platform's when not set).
    std::unique_ptr<DialogoImpresion> dialogo;
    // Called with every preview window opened.
    std::function<void(VistaPreviaReporte *)> alAbrir;

    FrmEsperaRpts *ventanaEspera() const { return espera_; }

private:
    QPointer<FrmEsperaRpts> espera_;
    QElapsedTimer reloj_;
    bool leyendo_ = false;
};

// Registers the program's presenter (once; it lives until the end).
void InstalaPresentadorVentanas();
