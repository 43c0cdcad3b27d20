/*
 * Keeps a current page and a zoom, and turns both into one picture in a scrolling label. Buttons
 * and keys end in IrAPagina, the zoom list in FijaZoom, and both lead to muestraPagina, which asks
 * the subclass for the picture at a resolution worked out here and then refreshes the label and
 * the arrows. The base constructor draws nothing, because the page count and the drawing are pure
 * virtuals that exist once the subclass is being built.
 */
#include "ui/framework/visor_paginas.h"

#include "ui/framework/estilo_formulario.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

VisorPaginas::VisorPaginas(const QString &titulo, QWidget *padre) : QWidget(padre, Qt::Window)
{
    // Closing destroys the window, so it must be created with new, and a pointer kept to it
    // elsewhere dangles after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(titulo);
    resize(900, 700);
    // With a count of 0 the dialog gets no limits and its page-range choice is turned off.
    pideImpresora = [this](QPrinter &impresora, int paginas) {
        QPrintDialog dialogo(&impresora, this);
        dialogo.setWindowTitle(QStringLiteral("Imprimir"));
        if (paginas > 0) dialogo.setMinMax(1, paginas);
        dialogo.setOption(QAbstractPrintDialog::PrintPageRange, paginas > 0);
        return dialogo.exec() == QDialog::Accepted;
    };

    barra_ = new QToolBar(this);
    accionPrimera = barra_->addAction(QStringLiteral("|<"), this, [this] { IrAPagina(1); });
    accionPrimera->setToolTip(QStringLiteral("Primera página"));
    // May ask for page 0; IrAPagina brings it back into range.
    accionAnterior = barra_->addAction(QStringLiteral("<"), this, [this] { IrAPagina(pagina_ - 1); });
    accionAnterior->setToolTip(QStringLiteral("Página anterior"));
    lblPagina = new QLabel(barra_);
    lblPagina->setObjectName(QStringLiteral("lblPagina"));
    lblPagina->setContentsMargins(8, 0, 8, 0);
    // Room for the longest usual text, plus the two 8-pixel margins, keeps the buttons after it
    // from shifting as the numbers grow.
    lblPagina->setMinimumWidth(lblPagina->fontMetrics().horizontalAdvance(QStringLiteral("Página 9999 de 9999")) + 16);
    barra_->addWidget(lblPagina);
    accionSiguiente = barra_->addAction(QStringLiteral(">"), this, [this] { IrAPagina(pagina_ + 1); });
    accionSiguiente->setToolTip(QStringLiteral("Página siguiente"));
    accionUltima = barra_->addAction(QStringLiteral(">|"), this, [this] { IrAPagina(cantidad()); });
    accionUltima->setToolTip(QStringLiteral("Última página"));
    barra_->addSeparator();
    cboZoom = new QComboBox(barra_);
    cboZoom->setObjectName(QStringLiteral("cboZoom"));
    for (int z : {50, 75, 100, 125, 150, 200}) cboZoom->addItem(QStringLiteral("%1%").arg(z), z);
    cboZoom->addItem(QStringLiteral("Ancho de página"), 0);
    cboZoom->setCurrentIndex(cboZoom->findData(100));
    // `activated` fires for the user's choice alone, so the setCurrentIndex inside FijaZoom does
    // not call back here.
    connect(cboZoom, &QComboBox::activated, this, [this](int i) { FijaZoom(cboZoom->itemData(i).toInt()); });
    barra_->addWidget(cboZoom);
    barra_->addSeparator();

    hoja_ = new QLabel;
    hoja_->setObjectName(QStringLiteral("hoja"));
    hoja_->setAlignment(Qt::AlignCenter);
    desplazamiento_ = new QScrollArea(this);
    desplazamiento_->setWidget(hoja_);
    // The label fills the view, which centres a small page; a page larger than the view still gets
    // scroll bars.
    desplazamiento_->setWidgetResizable(true);
    desplazamiento_->setBackgroundRole(QPalette::Dark);

    auto *capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    capa->addWidget(barra_);
    capa->addWidget(desplazamiento_, 1);
}

VisorPaginas::~VisorPaginas() = default;

void VisorPaginas::terminaBarra()
{
    barra_->addSeparator();
    accionCerrar = barra_->addAction(QStringLiteral("Cerrar"), this, &QWidget::close);
    AplicarEstiloFormulario(this);
}

void VisorPaginas::IrAPagina(int n)
{
    // In a document of 5 pages, 6 becomes 5 and 0 becomes 1; with no pages at all the result is 1.
    n = qBound(1, n, qMax(1, cantidad()));
    // Next on the last page stops here and keeps the scroll position. A null picture means nothing
    // was drawn yet, so the same page is then tried again.
    if (n == pagina_ && !imagen_.isNull()) return;
    pagina_ = n;
    muestraPagina();
    desplazamiento_->verticalScrollBar()->setValue(0);
}

void VisorPaginas::FijaZoom(int porcentaje)
{
    // Zero or less means fit to width; 5 becomes 10 and 900 becomes 400.
    zoom_ = porcentaje <= 0 ? 0 : qBound(10, porcentaje, 400);
    // A zoom missing from the list, such as 110, applies all the same and leaves the list's
    // selection as it was.
    const int i = cboZoom->findData(zoom_);
    if (i >= 0) cboZoom->setCurrentIndex(i);
    muestraPagina();
}

void VisorPaginas::muestraPagina()
{
    const double dpiPantalla = logicalDpiX() > 0 ? logicalDpiX() : 96;
    // At 96 dots per inch and a zoom of 150 the page is drawn at 144.
    double dpi = dpiPantalla * zoom_ / 100.0;
    if (zoom_ == 0) {
        // The page's width in the visible width, scroll bar aside.
        const double anchoPulgadas = qMax(0.1, this->anchoPulgadas(pagina_));
        // A view of 874 pixels leaves 850, which for a page 8.5 inches wide gives 100 dots per
        // inch. The floors of 0.1 inch and 20 dots avoid a division by zero and a vanishing
        // picture.
        const int visible = desplazamiento_->viewport()->width() - 24;
        dpi = qMax(20.0, visible / anchoPulgadas);
    }
    // The page before goes first: never two pages' pictures at once.
    hoja_->clear();
    imagen_ = QImage();
    if (cantidad() > 0) imagen_ = dibujaPagina(pagina_, dpi);
    hoja_->setPixmap(QPixmap::fromImage(imagen_));
    actualizaNavegacion();
}

void VisorPaginas::actualizaNavegacion()
{
    // An empty document reads page 0, though pagina_ stays at 1, which also keeps the four
    // navigation buttons disabled.
    lblPagina->setText(QStringLiteral("Página %1 de %2").arg(cantidad() > 0 ? pagina_ : 0).arg(textoCantidad()));
    accionPrimera->setEnabled(pagina_ > 1);
    accionAnterior->setEnabled(pagina_ > 1);
    accionSiguiente->setEnabled(pagina_ < cantidad());
    accionUltima->setEnabled(pagina_ < cantidad());
}

QString VisorPaginas::textoCantidad() const { return QString::number(cantidad()); }

void VisorPaginas::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // At a fixed percentage the picture does not depend on the window's size, so there is nothing
    // to redraw.
    if (zoom_ == 0) muestraPagina();
}

void VisorPaginas::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_PageDown: IrAPagina(pagina_ + 1); return;
    case Qt::Key_PageUp: IrAPagina(pagina_ - 1); return;
    case Qt::Key_Home: IrAPagina(1); return;
    case Qt::Key_End: IrAPagina(cantidad()); return;
    case Qt::Key_Escape: close(); return;
    default: QWidget::keyPressEvent(e);
    }
}
