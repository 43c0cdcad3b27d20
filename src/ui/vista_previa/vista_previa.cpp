#include "ui/vista_previa/vista_previa.h"

#include "core/errores.h"
#include "ui/framework/estilo_formulario.h"
#include "ui/vista_previa/impresion_reporte.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Vista previa");

QString filtroDe(FormatoSalida f)
{
    switch (f) {
    case FormatoSalida::Pdf: return QStringLiteral("Documento PDF (*.pdf)");
    case FormatoSalida::Xlsx: return QStringLiteral("Planilla (*.xlsx)");
    case FormatoSalida::Html: return QStringLiteral("Página HTML (*.html)");
    case FormatoSalida::Texto: return QStringLiteral("Texto (*.txt)");
    }
    return {};
}

QString extensionDe(FormatoSalida f)
{
    switch (f) {
    case FormatoSalida::Pdf: return QStringLiteral(".pdf");
    case FormatoSalida::Xlsx: return QStringLiteral(".xlsx");
    case FormatoSalida::Html: return QStringLiteral(".html");
    case FormatoSalida::Texto: return QStringLiteral(".txt");
    }
    return {};
}

} // namespace

VistaPreviaReporte::VistaPreviaReporte(TablaReporte tabla, SolicitudReporte solicitud, QWidget *padre)
    : QWidget(padre, Qt::Window), tabla_(std::make_shared<const TablaReporte>(std::move(tabla))),
      solicitud_(std::move(solicitud)), paginas_(std::make_unique<PaginasReporte>(tabla_))
{
    setObjectName(QStringLiteral("VistaPreviaReporte"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kTitulo + QStringLiteral(" - ") + tabla_->titulo);
    resize(900, 700);

    barra_ = new QToolBar(this);
    accionPrimera = barra_->addAction(QStringLiteral("|<"), this, [this] { IrAPagina(1); });
    accionPrimera->setToolTip(QStringLiteral("Primera página"));
    accionAnterior = barra_->addAction(QStringLiteral("<"), this, [this] { IrAPagina(pagina_ - 1); });
    accionAnterior->setToolTip(QStringLiteral("Página anterior"));
    lblPagina = new QLabel(barra_);
    lblPagina->setObjectName(QStringLiteral("lblPagina"));
    lblPagina->setContentsMargins(8, 0, 8, 0);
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
    connect(cboZoom, &QComboBox::activated, this, [this](int i) { FijaZoom(cboZoom->itemData(i).toInt()); });
    barra_->addWidget(cboZoom);
    barra_->addSeparator();
    accionImprimir = barra_->addAction(QStringLiteral("Imprimir"), this, &VistaPreviaReporte::Imprime);
    accionPdf = barra_->addAction(QStringLiteral("PDF"), this, [this] { Exporta(FormatoSalida::Pdf); });
    accionPdf->setToolTip(QStringLiteral("Exportar a PDF"));
    accionPlanilla = barra_->addAction(QStringLiteral("Planilla"), this, [this] { Exporta(FormatoSalida::Xlsx); });
    accionPlanilla->setToolTip(QStringLiteral("Exportar a planilla"));
    accionHtml = barra_->addAction(QStringLiteral("HTML"), this, [this] { Exporta(FormatoSalida::Html); });
    accionHtml->setToolTip(QStringLiteral("Exportar a página HTML"));
    barra_->addSeparator();
    accionCerrar = barra_->addAction(QStringLiteral("Cerrar"), this, &QWidget::close);

    hoja_ = new QLabel;
    hoja_->setObjectName(QStringLiteral("hoja"));
    hoja_->setAlignment(Qt::AlignCenter);
    desplazamiento_ = new QScrollArea(this);
    desplazamiento_->setWidget(hoja_);
    desplazamiento_->setWidgetResizable(true);
    desplazamiento_->setBackgroundRole(QPalette::Dark);

    auto *capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    capa->addWidget(barra_);
    capa->addWidget(desplazamiento_, 1);

    pideArchivo = [this](FormatoSalida f) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Exportar reporte"),
                                            NombreReporte(solicitud_.archivoReporte) + extensionDe(f), filtroDe(f));
    };
    AplicarEstiloFormulario(this);
    muestraPagina();
}

VistaPreviaReporte::~VistaPreviaReporte() = default;

void VistaPreviaReporte::IrAPagina(int n)
{
    n = qBound(1, n, cantidad());
    if (n == pagina_ && !imagen_.isNull()) return;
    pagina_ = n;
    muestraPagina();
    desplazamiento_->verticalScrollBar()->setValue(0);
}

void VistaPreviaReporte::FijaZoom(int porcentaje)
{
    zoom_ = porcentaje <= 0 ? 0 : qBound(10, porcentaje, 400);
    const int i = cboZoom->findData(zoom_);
    if (i >= 0) cboZoom->setCurrentIndex(i);
    muestraPagina();
}

void VistaPreviaReporte::muestraPagina()
{
    const double dpiPantalla = logicalDpiX() > 0 ? logicalDpiX() : 96;
    double dpi = dpiPantalla * zoom_ / 100.0;
    if (zoom_ == 0) {
        // The page's width in the visible width, scroll bar aside.
        const double anchoPulgadas = paginas_->pagina().fullRect(QPageLayout::Inch).width();
        const int visible = desplazamiento_->viewport()->width() - 24;
        dpi = qMax(20.0, visible / anchoPulgadas);
    }
    imagen_ = paginas_->Imagen(pagina_, dpi);
    hoja_->setPixmap(QPixmap::fromImage(imagen_));
    lblPagina->setText(QStringLiteral("Página %1 de %2").arg(pagina_).arg(cantidad()));
    accionPrimera->setEnabled(pagina_ > 1);
    accionAnterior->setEnabled(pagina_ > 1);
    accionSiguiente->setEnabled(pagina_ < cantidad());
    accionUltima->setEnabled(pagina_ < cantidad());
}

void VistaPreviaReporte::Exporta(FormatoSalida formato)
{
    QString archivo = pideArchivo ? pideArchivo(formato) : QString();
    if (archivo.trimmed().isEmpty()) return;
    if (!archivo.endsWith(extensionDe(formato), Qt::CaseInsensitive)) archivo += extensionDe(formato);
    const ResultadoSalida r = EscribeTablaReporte(*tabla_, formato, archivo);
    if (!r.ok) Cajas().Muestra(r.error, EstiloCaja::Aceptar + EstiloCaja::Critico, kTitulo);
}

void VistaPreviaReporte::Imprime()
{
    if (!dialogo) dialogo = std::make_unique<DialogoImpresionQt>(this);
    SolicitudReporte s = solicitud_;
    s.eligeImpresora = true;
    const ResultadoImpresion r = ImprimePaginas(*paginas_, s, *dialogo);
    if (r.cancelado) return;
    if (!r.ok) Cajas().Muestra(r.error, EstiloCaja::Aceptar + EstiloCaja::Critico, kTitulo);
    else if (!r.archivoPdf.isEmpty())
        Cajas().Muestra(QStringLiteral("No hay impresoras instaladas: el reporte se guardó en %1").arg(r.archivoPdf),
                        EstiloCaja::Aceptar + EstiloCaja::Informacion, kTitulo);
}

void VistaPreviaReporte::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (zoom_ == 0) muestraPagina();
}

void VistaPreviaReporte::keyPressEvent(QKeyEvent *e)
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
