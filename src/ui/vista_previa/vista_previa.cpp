/*
 * Shows a finished report page by page and lets the operator print or export it. The table is held
 * once, constant, and handed to the page layout, so screen, printer and exported file work from
 * the same data. The base viewer gets page count, width and images through the overrides, which
 * answer from the layout. Of the toolbar actions, the exports lead to Exporta, which writes from
 * the table, and printing to Imprime, which prints the layout.
 */
#include "ui/vista_previa/vista_previa.h"

#include "core/errores.h"
#include "ui/vista_previa/impresion_reporte.h"

#include <QAction>
#include <QFileDialog>
#include <QToolBar>

namespace {

const QString kTitulo = QStringLiteral("Vista previa");

QString filtroDe(FormatoSalida f)
{
    switch (f) {
    case FormatoSalida::Pdf: return QStringLiteral("Documento PDF (*.pdf)");
    case FormatoSalida::Xlsx: return QStringLiteral("Planilla (*.xlsx)");
    case FormatoSalida::Html: return QStringLiteral("Página HTML (*.html)");
    case FormatoSalida::Texto: return QStringLiteral("Texto (*.txt)");
    case FormatoSalida::Rtf: return QStringLiteral("Documento RTF (*.rtf)");
    }
    return {};
}

// Serves twice, for the name the file dialog proposes and for the ending Exporta insists on, so
// both agree.
QString extensionDe(FormatoSalida f)
{
    switch (f) {
    case FormatoSalida::Pdf: return QStringLiteral(".pdf");
    case FormatoSalida::Xlsx: return QStringLiteral(".xlsx");
    case FormatoSalida::Html: return QStringLiteral(".html");
    case FormatoSalida::Texto: return QStringLiteral(".txt");
    case FormatoSalida::Rtf: return QStringLiteral(".rtf");
    }
    return {};
}

} // namespace

// The order counts: the base reads the title before the table is moved from, and tabla_ is
// declared before paginas_, which is built from it.
VistaPreviaReporte::VistaPreviaReporte(TablaReporte tabla, SolicitudReporte solicitud, QWidget *padre)
    : VisorPaginas(kTitulo + QStringLiteral(" - ") + tabla.titulo, padre),
      tabla_(std::make_shared<const TablaReporte>(std::move(tabla))), solicitud_(std::move(solicitud)),
      paginas_(std::make_unique<PaginasReporte>(tabla_))
{
    setObjectName(QStringLiteral("VistaPreviaReporte"));
    accionImprimir = barra()->addAction(QStringLiteral("Imprimir"), this, &VistaPreviaReporte::Imprime);
    accionPdf = barra()->addAction(QStringLiteral("PDF"), this, [this] { Exporta(FormatoSalida::Pdf); });
    accionPdf->setToolTip(QStringLiteral("Exportar a PDF"));
    accionPlanilla = barra()->addAction(QStringLiteral("Planilla"), this, [this] { Exporta(FormatoSalida::Xlsx); });
    accionPlanilla->setToolTip(QStringLiteral("Exportar a planilla"));
    accionHtml = barra()->addAction(QStringLiteral("HTML"), this, [this] { Exporta(FormatoSalida::Html); });
    accionHtml->setToolTip(QStringLiteral("Exportar a página HTML"));
    terminaBarra();

    pideArchivo = [this](FormatoSalida f) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Exportar reporte"),
                                            NombreReporte(solicitud_.archivoReporte) + extensionDe(f), filtroDe(f));
    };
    // Left to the end of this constructor: while the base one ran, virtual calls could not yet
    // reach this class's overrides, and paginas_ did not exist.
    muestraPagina();
}

VistaPreviaReporte::~VistaPreviaReporte() = default;

double VistaPreviaReporte::anchoPulgadas(int) const { return paginas_->pagina().fullRect(QPageLayout::Inch).width(); }

QImage VistaPreviaReporte::dibujaPagina(int n, double dpi) const { return paginas_->Imagen(n, dpi); }

void VistaPreviaReporte::Exporta(FormatoSalida formato)
{
    QString archivo = pideArchivo ? pideArchivo(formato) : QString();
    if (archivo.trimmed().isEmpty()) return;
    // For a spreadsheet "ventas" becomes "ventas.xlsx", "ventas.XLSX" stays, and "ventas.pdf"
    // becomes "ventas.pdf.xlsx".
    if (!archivo.endsWith(extensionDe(formato), Qt::CaseInsensitive)) archivo += extensionDe(formato);
    const ResultadoSalida r = EscribeTablaReporte(*tabla_, formato, archivo);
    if (!r.ok) Cajas().Muestra(r.error, EstiloCaja::Aceptar + EstiloCaja::Critico, kTitulo);
}

void VistaPreviaReporte::Imprime()
{
    if (!dialogo) dialogo = std::make_unique<DialogoImpresionQt>(this);
    SolicitudReporte s = solicitud_;
    // Set on a copy, so that the window's own request stays as it was given.
    s.eligeImpresora = true;
    const ResultadoImpresion r = ImprimePaginas(*paginas_, s, *dialogo);
    // Asked before ok, so that a cancelled print shows no error box.
    if (r.cancelado) return;
    if (!r.ok) Cajas().Muestra(r.error, EstiloCaja::Aceptar + EstiloCaja::Critico, kTitulo);
    else if (!r.archivoPdf.isEmpty())
        Cajas().Muestra(QStringLiteral("No hay impresoras instaladas: el reporte se guardó en %1").arg(r.archivoPdf),
                        EstiloCaja::Aceptar + EstiloCaja::Informacion, kTitulo);
}
