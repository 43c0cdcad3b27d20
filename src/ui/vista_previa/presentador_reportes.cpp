/*
 * Carries reports to the screen and the printer and keeps the operator informed while one is read.
 * During a read the caller reports progress through Avance and ends with FinLectura, since the
 * clock and the wait window carry over from call to call until then. Muestra and Imprime take a
 * table already read and touch none of that state.
 */
#include "ui/vista_previa/presentador_reportes.h"

#include "core/errores.h"
#include "ui/framework/espera_reportes.h"
#include "ui/vista_previa/impresion_reporte.h"
#include "ui/vista_previa/vista_previa.h"

#include <QApplication>

PresentadorVentanas::PresentadorVentanas() = default;

PresentadorVentanas::~PresentadorVentanas()
{
    if (espera_) delete espera_.data();
}

bool PresentadorVentanas::Avance(const QString &nombreReporte, qint64 filas)
{
    if (!leyendo_) {
        leyendo_ = true;
        reloj_.start();
    }
    // Shorter reads show no window: with the default 700, a call at 650 ms passes by and returns
    // true, one at 720 ms opens it.
    if (!espera_ && reloj_.elapsed() >= esperaAntesDeMostrar) {
        espera_ = new FrmEsperaRpts(QApplication::activeWindow());
        espera_->setAttribute(Qt::WA_DeleteOnClose);
        espera_->PermiteCancelar(true);
        espera_->show();
    }
    if (espera_) {
        espera_->FSS_Status1->mensaje =
            QStringLiteral("%1: %2 filas leídas").arg(nombreReporte).arg(QLocale().toString(filas));
        // The wait window's own events (its cancel button among them) while the read goes on.
        QCoreApplication::processEvents();
        return !espera_->Cancelado();
    }
    return true;
}

void PresentadorVentanas::FinLectura()
{
    leyendo_ = false;
    // Closed, it goes by itself; the next read gets a new one.
    if (espera_) espera_->close();
    // close() only schedules the deletion, so without this the next read could pick up the window
    // that is going away.
    espera_ = nullptr;
}

ResultadoSalida PresentadorVentanas::Muestra(const TablaReporte &tabla, const SolicitudReporte &solicitud)
{
    // The window takes its own copy of the table and the request, so the caller's may go once this
    // returns.
    auto *vista = new VistaPreviaReporte(tabla, solicitud, QApplication::activeWindow());
    vista->show();
    vista->raise();
    vista->activateWindow();
    if (alAbrir) alAbrir(vista);
    return {true, {}, false};
}

ResultadoSalida PresentadorVentanas::Imprime(const TablaReporte &tabla, const SolicitudReporte &solicitud)
{
    if (!dialogo) dialogo = std::make_unique<DialogoImpresionQt>(QApplication::activeWindow());
    const PaginasReporte paginas(tabla);
    const ResultadoImpresion r = ImprimePaginas(paginas, solicitud, *dialogo);
    if (r.ok && !r.archivoPdf.isEmpty())
        Cajas().Muestra(QStringLiteral("No hay impresoras instaladas: el reporte se guardó en %1").arg(r.archivoPdf),
                        EstiloCaja::Aceptar + EstiloCaja::Informacion, QStringLiteral("Impresión"));
    return r;
}

void InstalaPresentadorVentanas()
{
    static PresentadorVentanas *presentador = new PresentadorVentanas;   // lives to the end of the program
    FijaPresentadorReporte(presentador);
}
