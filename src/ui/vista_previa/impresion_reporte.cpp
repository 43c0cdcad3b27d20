/*
 * Sends report pages to a printer, or to a new PDF file when the printer list is empty.
 * ImprimePaginas sets up a fresh QPrinter from each request and prints, asking through the dialog
 * it is given if the request wants that. DLL_DialogoImpresora prints nothing: it keeps one
 * QPrinter between uses and exposes the operator's choices for its caller to copy.
 */
#include "ui/vista_previa/impresion_reporte.h"

#include "platform/error_ejecucion.h"
#include "platform/sistema.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Without a value the system is asked for its printers. A list that is set replaces them even when
// empty, which is how a workstation without printers can be imitated; setting nullopt returns to
// the system's list.
std::optional<QStringList> &impresorasFijadas()
{
    static std::optional<QStringList> l;
    return l;
}

// The pages chosen in a dialog: 0, 0 for all.
void paginasElegidas(const QPrinter &impresora, int &desde, int &hasta)
{
    // Only an explicit page range counts; with any other choice the old numbers are cleared, so
    // that an earlier range does not linger.
    if (impresora.printRange() == QPrinter::PageRange) {
        desde = impresora.fromPage();
        hasta = impresora.toPage();
    } else {
        desde = hasta = 0;
    }
}

} // namespace

bool DialogoImpresionQt::Pide(QPrinter &impresora, int paginas)
{
    QPrintDialog dialogo(&impresora, padre_);
    dialogo.setWindowTitle(QStringLiteral("Imprimir"));
    // A count of 0 means that the number of pages is unknown, as in MuestraImpresora; no limits
    // are set then and the page range option is switched off.
    if (paginas > 0) dialogo.setMinMax(1, paginas);
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange, paginas > 0);
    return dialogo.exec() == QDialog::Accepted;
}

QString CarpetaPdfSinImpresora()
{
    return DLL_Sistema::CarpetaDocumentos();
}

QString ArchivoPdfSinImpresora(const QString &carpeta, const QString &nombreReporte, const QDateTime &momento)
{
    return DLL_Sistema::ArchivoNuevoEnCarpeta(carpeta, nombreReporte, momento, QStringLiteral(".pdf"),
                                              QStringLiteral("Reporte"));
}

QStringList ImpresorasDisponibles()
{
    if (impresorasFijadas()) return *impresorasFijadas();
    return QPrinterInfo::availablePrinterNames();
}

void FijaImpresorasDisponibles(std::optional<QStringList> lista) { impresorasFijadas() = std::move(lista); }

ResultadoImpresion ImprimePaginas(const PaginasReporte &paginas, const SolicitudReporte &solicitud, DialogoImpresion &dialogo)
{
    ResultadoImpresion r;
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setPageLayout(paginas.pagina());
    impresora.setDocName(paginas.tabla().titulo);
    const QStringList disponibles = ImpresorasDisponibles();
    if (disponibles.isEmpty()) {
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(ArchivoPdfSinImpresora(CarpetaPdfSinImpresora(), NombreReporte(solicitud.archivoReporte),
                                                           QDateTime::currentDateTime()));
    } else {
        // Without a match no name is set and QPrinter keeps the default printer it started with.
        for (const QString &n : disponibles)
            if (n.compare(solicitud.impresora.trimmed(), Qt::CaseInsensitive) == 0) impresora.setPrinterName(n);
    }
    impresora.setCopyCount(qMax(1, solicitud.copias));
    int desde = solicitud.desdePagina, hasta = solicitud.hastaPagina;
    // Open ends are filled in: from 3 with no end in a report of 10 pages gives 3 to 10, and an
    // end of 4 alone gives 1 to 4. This and the copies are set before the dialog, so that it opens
    // on the request's values.
    if (desde > 0 || hasta > 0) impresora.setFromTo(qMax(1, desde), hasta > 0 ? hasta : paginas.cantidad());
    if (solicitud.eligeImpresora) {
        if (!dialogo.Pide(impresora, paginas.cantidad())) {
            r.error = QStringLiteral("El usuario ha cancelado el reporte");
            r.cancelado = true;
            return r;
        }
        paginasElegidas(impresora, desde, hasta);
    }
    // Read after the dialog, since the operator may have changed the output there.
    if (impresora.outputFormat() == QPrinter::PdfFormat) r.archivoPdf = impresora.outputFileName();
    // Devices that cannot make copies (a PDF file) get the pages again.
    const int copias = impresora.supportsMultipleCopies() ? 1 : impresora.copyCount();
    const QString error = paginas.Imprime(impresora, desde, hasta, copias);
    if (!error.isEmpty()) {
        r.error = QStringLiteral("No se pudo imprimir el reporte %1: %2").arg(paginas.tabla().titulo, error);
        return r;
    }
    r.ok = true;
    return r;
}

// A null dialog is replaced by the platform's, so MuestraImpresora can use `dialogo_` without a
// test.
DLL_DialogoImpresora::DLL_DialogoImpresora(std::unique_ptr<DialogoImpresion> dialogo)
    : dialogo_(dialogo ? std::move(dialogo) : std::make_unique<DialogoImpresionQt>())
{
}

void DLL_DialogoImpresora::MuestraImpresora()
{
    if (ImpresorasDisponibles().isEmpty()) {
        impresora_.setOutputFormat(QPrinter::PdfFormat);
        // The printer outlives the call, so a file name from an earlier use is kept.
        if (impresora_.outputFileName().isEmpty())
            impresora_.setOutputFileName(
                ArchivoPdfSinImpresora(CarpetaPdfSinImpresora(), QStringLiteral("Reporte"), QDateTime::currentDateTime()));
    }
    impresora_.setCopyCount(qMax(1, Copias));
    Cancelado = !dialogo_->Pide(impresora_, 0);
    // After a cancel the copies, pages and printer name keep their former values. Cancelado is
    // already set before the throw, so it can be read in both modes.
    if (Cancelado) {
        if (ErrorAlCancelar)
            throw ErrorEjecucion(kErrorCancelado, QStringLiteral("Cancelado por el usuario"), QStringLiteral("DLL_DialogoImpresora"));
        return;
    }
    Copias = impresora_.copyCount();
    paginasElegidas(impresora_, DesdePagina, HastaPagina);
    // PDF output has no printer to name, so the name is left empty.
    Impresora = impresora_.outputFormat() == QPrinter::PdfFormat ? QString() : impresora_.printerName();
}
