/*
 * Shows and prints a PDF file that the window loads when built and deletes when destroyed. One
 * dibujaPagina renders a page over white for both the screen and the printer, at different
 * resolutions. Pages count from 1 here and from 0 in QPdfDocument, hence the n - 1 in its calls. A
 * file that fails to load counts as zero pages, and printing it returns an error text.
 */
#include "ui/framework/vista_previa_pdf.h"

#include "core/errores.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>

namespace {

const QString kTituloVistaPreviaPdf = QStringLiteral("Vista previa");

} // namespace

VistaPreviaPdf::VistaPreviaPdf(const QString &archivoPdf, const QString &titulo, QWidget *padre)
    : VisorPaginas(titulo.trimmed().isEmpty() ? kTituloVistaPreviaPdf : kTituloVistaPreviaPdf + QStringLiteral(" - ") + titulo.trimmed(), padre),
      documento_(new QPdfDocument(this)), archivo_(archivoPdf)
{
    setObjectName(QStringLiteral("VistaPreviaPdf"));
    documento_->load(archivo_);
    accionImprimir = barra()->addAction(QStringLiteral("Imprimir"), this, &VistaPreviaPdf::Imprime);
    terminaBarra();

    // Works from this constructor because the base is complete and the calls reach this class's
    // own overrides.
    muestraPagina();
}

VistaPreviaPdf::~VistaPreviaPdf()
{
    // The document lets go of the file first; Windows can refuse to delete a file that is still
    // open.
    documento_->close();
    QFile::remove(archivo_);
}

int VistaPreviaPdf::cantidad() const
{
    // Zero for an unreadable file keeps the viewer from asking for a picture.
    return valida() ? documento_->pageCount() : 0;
}

bool VistaPreviaPdf::valida() const { return documento_->status() == QPdfDocument::Status::Ready; }

double VistaPreviaPdf::anchoPulgadas(int n) const { return documento_->pagePointSize(n - 1).width() / 72.0; }

QImage VistaPreviaPdf::dibujaPagina(int n, double dpi) const
{
    const QSizeF puntos = documento_->pagePointSize(n - 1);
    // A Letter page of 612 by 792 points at 100 dots per inch becomes 850 by 1100 pixels.
    const QSize tamano(qMax(1, qRound(puntos.width() * dpi / 72.0)), qMax(1, qRound(puntos.height() * dpi / 72.0)));
    // The browser leaves the paper unpainted: white under the page.
    QImage hoja(tamano, QImage::Format_RGB32);
    hoja.fill(Qt::white);
    QPainter p(&hoja);
    p.drawImage(0, 0, documento_->render(n - 1, tamano));
    return hoja;
}

QString VistaPreviaPdf::ImprimeEn(QPrinter &impresora, int desde, int hasta) const
{
    if (!valida()) return QStringLiteral("no se pudo leer la vista previa");
    desde = qMax(desde, 1);
    // Of 5 pages, 2 to 9 becomes 2 to 5, and 0 as the end becomes 5.
    hasta = qMin(hasta <= 0 ? cantidad() : hasta, cantidad());
    // The pages carry their own margins.
    impresora.setFullPage(true);
    // A 1200-dot printer gets 300, a 203-dot one keeps 203. A Letter page at 300 is 2550 by 3300
    // pixels, about 34 MB; at 1200 it would take sixteen times that.
    const double dpi = qMin(impresora.resolution(), kDpiImpresion);
    QPainter p;
    if (!p.begin(&impresora)) return QStringLiteral("no se pudo empezar a imprimir");
    for (int n = desde; n <= hasta; ++n) {
        // The first sheet is open since begin().
        if (n > desde && !impresora.newPage()) {
            p.end();
            return QStringLiteral("no se pudo pasar a la página %1").arg(n);
        }
        const QImage hoja = dibujaPagina(n, dpi);
        const QRectF papel = impresora.paperRect(QPrinter::DevicePixel);
        // Scales the picture up to the printer's dots: 2550 pixels across become 10200 on Letter
        // paper at 1200. The origin is the paper's corner because of the full-page setting.
        p.drawImage(QRectF(0, 0, papel.width(), papel.height()), hoja);
    }
    // The job is closed here, so a late failure is still reported.
    if (!p.end()) return QStringLiteral("no se pudo terminar de imprimir");
    return {};
}

void VistaPreviaPdf::Imprime()
{
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setDocName(windowTitle());
    if (!pideImpresora || !pideImpresora(impresora, cantidad())) return;
    // Both stay 0, meaning the whole document, unless the dialog returned a page range.
    int desde = 0, hasta = 0;
    if (impresora.printRange() == QPrinter::PageRange) {
        desde = impresora.fromPage();
        hasta = impresora.toPage();
    }
    const QString error = ImprimeEn(impresora, desde, hasta);
    if (!error.isEmpty())
        Cajas().Muestra(QStringLiteral("No se pudo imprimir la página: %1").arg(error), EstiloCaja::Aceptar + EstiloCaja::Critico,
                        kTituloVistaPreviaPdf);
}
