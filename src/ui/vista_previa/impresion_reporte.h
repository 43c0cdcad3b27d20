#pragma once
// Reports to the printer: the print dialog when asked for, copies and pages,
// and, on a workstation without any printer, a PDF file whose place the
// operator is told. The printer-dialog component of the report runners
// (`DLL_DialogoImpresora`) lives here too.

#include "platform/salida_reporte.h"
#include "platform/salida_reporte_paginas.h"

#include <QDateTime>
#include <QPrinter>
#include <QString>

#include <memory>

class QWidget;

// Shows the print dialog over a printer: false when the operator cancels.
class DialogoImpresion {
public:
    virtual ~DialogoImpresion() = default;
    virtual bool Pide(QPrinter &impresora, int paginas) = 0;
};

// The platform's print dialog.
class DialogoImpresionQt : public DialogoImpresion {
public:
    explicit DialogoImpresionQt(QWidget *padre = nullptr) : padre_(padre) {}
    bool Pide(QPrinter &impresora, int paginas) override;

private:
    QWidget *padre_;
};

// Where a report printed without any printer is written: the user's
// documents folder (the home folder when there is none).
QString CarpetaPdfSinImpresora();
// A new file name there: "<report> yyyy-mm-dd hh.mm.ss.pdf", with " (2)",
// " (3)"... when it exists. The report name loses any character that cannot
// stand in a file name.
QString ArchivoPdfSinImpresora(const QString &carpeta, const QString &nombreReporte, const QDateTime &momento);

// The printer's names the program sees; tests replace the list.
QStringList ImpresorasDisponibles();
void FijaImpresorasDisponibles(std::optional<QStringList> lista);

struct ResultadoImpresion : ResultadoSalida {
    QString archivoPdf;   // set when the report went to a PDF file instead of a printer
};

// Prints the pages as the request says: its printer (the default one when
// empty or unknown), copies and pages; the dialog first when it asks for it.
// Without any printer the pages go to a PDF file (ArchivoPdfSinImpresora),
// whose name the result gives.
ResultadoImpresion ImprimePaginas(const PaginasReporte &paginas, const SolicitudReporte &solicitud,
                                  DialogoImpresion &dialogo);

// The printer-dialog component: the dialog over its own printer, whose
// choices stay for the next use.
class DLL_DialogoImpresora {
public:
    // Error number raised when the operator cancels and ErrorAlCancelar is set.
    static constexpr int kErrorCancelado = 32755;

    explicit DLL_DialogoImpresora(std::unique_ptr<DialogoImpresion> dialogo = nullptr);

    bool ErrorAlCancelar = false;
    bool Cancelado = false;
    int Copias = 1;
    int DesdePagina = 0;
    int HastaPagina = 0;
    QString Impresora;

    // Shows the dialog; a cancel raises ErrorEjecucion(32755) when
    // ErrorAlCancelar is set, and only sets Cancelado otherwise.
    void MuestraImpresora();

private:
    std::unique_ptr<DialogoImpresion> dialogo_;
    QPrinter impresora_{QPrinter::HighResolution};
};
