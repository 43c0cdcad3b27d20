/*
 * Shows and prints a page file through one MaquetaPagina, whose Dibuja paints both the screen
 * picture and the printed sheet. The constructor starts the count, waits briefly for the first
 * page and leaves a timer calling mira, which follows the growing count until it is over. Printing
 * first waits for the full count, then uses the same layout, or a second one when the dialog
 * returns another paper.
 */
#include "ui/framework/vista_previa_pagina.h"

#include "core/errores.h"
#include "ui/framework/maqueta_pagina.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QToolBar>

namespace {

const QString kTituloVistaPreviaPagina = QStringLiteral("Vista previa");

// The pages of a layout on a printer ready to start.
QString ImprimeMaqueta(const MaquetaPagina &m, QPrinter &impresora, int desde, int hasta)
{
    if (!m.error().isEmpty()) return m.error();
    desde = qMax(desde, 1);
    // Of 12 pages, 0 to 0 becomes 1 to 12, and 3 to 20 becomes 3 to 12.
    hasta = hasta <= 0 ? m.paginas() : qMin(hasta, m.paginas());
    // Checked before the painter begins, so an empty layout starts no print job.
    if (m.paginas() == 0) return QStringLiteral("la página no tiene nada que imprimir");
    // The layout keeps its margins within the paper.
    const bool completa = impresora.fullPage();
    // Must come before begin(). It puts the painter's origin at the paper's corner, matching the
    // paper rectangle given to Dibuja; the caller's setting is put back on both ways out.
    impresora.setFullPage(true);
    QPainter p;
    if (!p.begin(&impresora)) {
        impresora.setFullPage(completa);
        return QStringLiteral("no se pudo empezar a imprimir");
    }
    QString error;
    for (int n = desde; n <= hasta; ++n) {
        // begin() already opened the first sheet, so a new one is asked for from the second page
        // on.
        if (n > desde && !impresora.newPage()) {
            error = QStringLiteral("no se pudo pasar a la página %1").arg(n);
            // Leaves the loop rather than the function, so the painter is still ended and the
            // full-page setting restored.
            break;
        }
        m.Dibuja(p, n, impresora.paperRect(QPrinter::DevicePixel));
    }
    // An earlier error is kept, as it tells which page failed.
    if (!p.end() && error.isEmpty()) error = QStringLiteral("no se pudo terminar de imprimir");
    impresora.setFullPage(completa);
    return error;
}

// The same paper, whatever the margins.
bool MismoPapel(const QPageLayout &a, const QPageLayout &b)
{
    // A4 upright and A4 sideways count as different papers, since the lines would break elsewhere.
    return a.pageSize().isEquivalentTo(b.pageSize()) && a.orientation() == b.orientation();
}

} // namespace

VistaPreviaPagina::VistaPreviaPagina(const QString &pagina, const QString &titulo, const QPageLayout &hoja, QWidget *padre)
    : VisorPaginas(titulo.trimmed().isEmpty() ? kTituloVistaPreviaPagina
                                               : kTituloVistaPreviaPagina + QStringLiteral(" - ") + titulo.trimmed(),
                   padre),
      maqueta_(std::make_unique<MaquetaPagina>(pagina, hoja))
{
    setObjectName(QStringLiteral("VistaPreviaPagina"));
    // Added before terminaBarra, so that it stands ahead of the separator and the close button.
    accionImprimir = barra()->addAction(QStringLiteral("Imprimir"), this, &VistaPreviaPagina::Imprime);
    terminaBarra();
    maqueta_->CuentaAparte();
    // The first page with the window when it is laid out soon (it usually
    // is within a few hundredths of a second); else as soon as it is.
    maqueta_->Espera(1, 500);
    muestraPagina();
    vistas_ = cantidad();
    cuenta_ = new QTimer(this);
    connect(cuenta_, &QTimer::timeout, this, &VistaPreviaPagina::mira);
    cuenta_->start(100);
    // Needs cuenta_ to exist, since it may stop it. A count already over is dealt with here
    // without waiting for the first tick.
    mira();
}

VistaPreviaPagina::~VistaPreviaPagina() = default;

void VistaPreviaPagina::mira()
{
    // Asked before the count: if counting ends between the two calls, the next tick picks it up.
    // In the other order, an old count could be taken as the final one.
    const bool fin = maqueta_->contada();
    const int n = cantidad();
    // Stopped before the message below, so that a tick while it is open cannot show it again.
    if (fin) cuenta_->stop();
    // When the count ends the work goes on even with the same number, because the label must lose
    // its "contando...".
    if (n == vistas_ && !fin) return;
    vistas_ = n;
    // A first page that was not ready in the constructor is drawn now; otherwise the picture and
    // its scroll position stay untouched.
    if (imagen().isNull() && n > 0) muestraPagina();
    else actualizaNavegacion();
    if (fin && !maqueta_->error().isEmpty())
        Cajas().Muestra(QStringLiteral("No se pudo preparar la vista previa: %1").arg(maqueta_->error()),
                        EstiloCaja::Aceptar + EstiloCaja::Critico, kTituloVistaPreviaPagina);
}

int VistaPreviaPagina::cantidad() const { return maqueta_->paginas(); }

bool VistaPreviaPagina::contada() const { return maqueta_->contada(); }

QString VistaPreviaPagina::textoCantidad() const
{
    return maqueta_->contada() ? QString::number(cantidad())
                               : QStringLiteral("%1 o más (contando...)").arg(cantidad());
}

// There are 72 points to an inch. All pages share one paper, so the page number is not used.
double VistaPreviaPagina::anchoPulgadas(int) const { return maqueta_->hoja().fullRectPoints().width() / 72.0; }

QImage VistaPreviaPagina::dibujaPagina(int n, double dpi) const
{
    const QRectF pts = maqueta_->hoja().fullRectPoints();
    // A sheet of 595 by 842 points at 144 dots per inch gives 1190 by 1684 pixels. The minimum of
    // 1 avoids a null image.
    const QSize tamano(qMax(1, qRound(pts.width() * dpi / 72.0)), qMax(1, qRound(pts.height() * dpi / 72.0)));
    QImage hoja(tamano, QImage::Format_RGB32);
    hoja.fill(Qt::white);
    QPainter p(&hoja);
    maqueta_->Dibuja(p, n, QRectF(QPointF(0, 0), QSizeF(tamano)));
    return hoja;
}

void VistaPreviaPagina::Imprime()
{
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setDocName(windowTitle());
    // Set before the dialog opens, so that it starts from the preview's paper.
    impresora.setPageLayout(maqueta_->hoja());
    // The dialog's page range needs the final count; mira then brings the window up to date with
    // it.
    if (!maqueta_->contada()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        maqueta_->Espera();
        QApplication::restoreOverrideCursor();
        mira();
    }
    if (!pideImpresora || !pideImpresora(impresora, cantidad())) return;
    // Zeros stand for the whole document, and stay unless the user chose a range.
    int desde = 0, hasta = 0;
    if (impresora.printRange() == QPrinter::PageRange) {
        desde = impresora.fromPage();
        hasta = impresora.toPage();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    if (MismoPapel(impresora.pageLayout(), maqueta_->hoja())) {
        error = ImprimeMaqueta(*maqueta_, impresora, desde, hasta);
    } else {
        // Another paper: the page laid out again on it, with the preview's margins.
        QPageLayout hoja = impresora.pageLayout();
        // Margins are asked for in the printer layout's own units, because setMargins reads its
        // numbers in those.
        hoja.setMargins(maqueta_->hoja().margins(hoja.units()));
        MaquetaPagina otra(maqueta_->archivo(), hoja);
        otra.Espera();
        error = ImprimeMaqueta(otra, impresora, desde, hasta);
    }
    // Comes before the error message, which would otherwise appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!error.isEmpty())
        Cajas().Muestra(QStringLiteral("No se pudo imprimir la página: %1").arg(error), EstiloCaja::Aceptar + EstiloCaja::Critico,
                        kTituloVistaPreviaPagina);
}

QString ImprimePagina(const QString &pagina, QPrinter &impresora, int desde, int hasta)
{
    // Laid out on the printer's own paper from the start, so no comparison of papers is needed
    // here.
    MaquetaPagina m(pagina, impresora.pageLayout());
    m.Espera();
    return ImprimeMaqueta(m, impresora, desde, hasta);
}
