/*
 * Turns the settings of two print objects into a SolicitudReporte and runs it. DLL_Print merges
 * formulas and properties stored beforehand with the arguments of Imprime, and reports failure by
 * throwing ErrorEjecucion. ControlReporte keeps its whole setup as state between runs, and Ejecuta
 * returns the outcome as a ResultadoSalida. Both resolve ordinary file output through fijaArchivo,
 * so they share the same file-type codes and the same error text.
 */
#include "platform/salida_reporte_componente.h"

#include "platform/basedatos.h"
#include "platform/error_ejecucion.h"
#include "platform/reporte_guardado.h"

// Several codes may give one format: 0 and 31 are both PDF. An unknown code gives nullopt, leaving
// the caller to choose between an error (fijaArchivo) and a default (ControlReporte::Solicitud).
std::optional<FormatoSalida> FormatoDeTipoArchivo(int codigo)
{
    switch (codigo) {
    case 0:
    case 31: return FormatoSalida::Pdf;
    case 21:
    case 22: return FormatoSalida::Html;
    case 15: return FormatoSalida::Rtf;
    case 25: return FormatoSalida::Xlsx;
    default: return std::nullopt;
    }
}

namespace {

// The destination of a request from a file-type code; an error text when the type cannot be written.
QString fijaArchivo(SolicitudReporte &s, const QString &archivo, int tipo)
{
    // Destination and path are set before the type is checked, so after an error text the request
    // is half filled and must be dropped, as both callers do.
    s.destino = DestinoReporte::Archivo;
    s.archivoSalida = archivo;
    const std::optional<FormatoSalida> f = FormatoDeTipoArchivo(tipo);
    if (!f) return QStringLiteral("El tipo de archivo %1 no está disponible: se puede exportar a PDF, HTML, RTF o planilla").arg(tipo);
    s.formato = *f;
    return {};
}

} // namespace

// ---- DLL_Print ----------------------------------------------------------------

void DLL_Print::CargaFormulas(const QStringList &FormulasReporte, int) { formulas_ = FormulasReporte; }

// Names are keyed trimmed and in upper case, so "PrintFileName" and " printfilename " reach the
// same entry.
void DLL_Print::AsignaPropiedad(const QString &nombre, const QVariant &valor)
{
    propiedades_.insert(nombre.trimmed().toUpper(), valor);
}

SolicitudReporte DLL_Print::Solicitud(const QString &archivoReporte, const QStringList &orden, const QString &seleccion,
                                      const QStringList &formulas, const QStringList &subreportes) const
{
    SolicitudReporte s;
    s.archivoReporte = archivoReporte;
    s.camposOrden = orden;
    s.formulaSeleccion = seleccion;
    s.formulas = formulas_;
    // The call's formulas follow those from CargaFormulas. The cut to five comes before blanks are
    // skipped, so a blank uses up a place: of six entries with the second blank, four are added
    // and the sixth is ignored.
    for (const QString &f : formulas.mid(0, 5))
        if (!f.trimmed().isEmpty()) s.formulas << f;
    for (const QString &sr : subreportes.mid(0, 3))
        if (!sr.trimmed().isEmpty()) s.subreportes << sr.trimmed();
    s.usuario = Usuario;
    s.impresora = NombreImpresora;
    s.eligeImpresora = ElegirImpresora;
    // Any other code, mail included, becomes the screen here, which is why Imprime refuses mail
    // before it builds the request.
    switch (Destino) {
    case DestinoImpresora: s.destino = DestinoReporte::Impresora; break;
    case DestinoArchivo: s.destino = DestinoReporte::Archivo; break;
    default: s.destino = DestinoReporte::Pantalla; break;
    }
    return s;
}

void DLL_Print::Imprime(DLL_BaseDatos &base, const QString &archivoReporte, const QStringList &orden,
                        const QString &seleccion, const QStringList &formulas, const QStringList &subreportes)
{
    const QString origen = QStringLiteral("DLL_Print");
    if (Destino == DestinoCorreo)
        throw ErrorEjecucion(NumeroError::LlamadaInvalida,
                             QStringLiteral("El destino correo no está disponible: envíe el reporte desde el formulario de envío"),
                             origen);
    SolicitudReporte s = Solicitud(archivoReporte, orden, seleccion, formulas, subreportes);
    // A saved report has its own generator and no FormatoSalida, so it branches off before
    // fijaArchivo looks the code up.
    if (Destino == DestinoArchivo && propiedad(QStringLiteral("PrintFileType")).toInt() == kTipoArchivoReporteGuardado) {
        s.archivoSalida = propiedad(QStringLiteral("PrintFileName")).toString();
        const ResultadoSalida r = GeneraReporteGuardado(base, s);
        if (!r.ok) throw ErrorEjecucion(NumeroError::LlamadaInvalida, r.error, origen);
        return;
    }
    if (Destino == DestinoArchivo) {
        const QString error = fijaArchivo(s, propiedad(QStringLiteral("PrintFileName")).toString(),
                                          propiedad(QStringLiteral("PrintFileType")).toInt());
        if (!error.isEmpty()) throw ErrorEjecucion(NumeroError::LlamadaInvalida, error, origen);
    }
    const ResultadoSalida r = GeneraReporte(base, s);
    // A run the operator stopped is not an error: the method returns normally and the caller sees
    // no difference from a finished one.
    if (!r.ok && !r.cancelado) throw ErrorEjecucion(NumeroError::LlamadaInvalida, r.error, origen);
}

// ---- ControlReporte -------------------------------------------------------------

void ControlReporte::FijaArchivoReporte(const QString &archivo)
{
    // Subreports and the current selection belong to the previous file, so set the file before
    // selecting subreports. The main selection formula is kept.
    archivo_ = archivo;
    subreportes_.clear();
    seleccionado_.clear();
}

// Chooses where the next FijaFormulaSeleccion writes; a blank name returns to the main report. A
// new name is listed at once with an empty formula, so the subreport is requested even if none
// follows. Names match regardless of case and keep their first spelling.
void ControlReporte::SeleccionaSubreporte(const QString &nombre)
{
    seleccionado_ = nombre.trimmed();
    if (seleccionado_.isEmpty()) return;
    for (const auto &[n, f] : std::as_const(subreportes_))
        if (n.compare(seleccionado_, Qt::CaseInsensitive) == 0) return;
    subreportes_.append({seleccionado_, QString()});
}

void ControlReporte::FijaFormulaSeleccion(const QString &formula)
{
    if (seleccionado_.isEmpty()) {
        formula_ = formula;
        return;
    }
    // The reference binding makes the assignment change the stored pair rather than a copy.
    for (auto &[n, f] : subreportes_)
        if (n.compare(seleccionado_, Qt::CaseInsensitive) == 0) f = formula;
}

QStringList ControlReporte::Subreportes() const
{
    QStringList r;
    // A blank formula sends the bare name; otherwise "DETALLE" with "{T.F} = 1" becomes
    // "DETALLE|{T.F} = 1".
    for (const auto &[n, f] : subreportes_) r << (f.trimmed().isEmpty() ? n : n + u'|' + f);
    return r;
}

SolicitudReporte ControlReporte::Solicitud() const
{
    SolicitudReporte s;
    s.archivoReporte = archivo_;
    s.formulaSeleccion = formula_;
    s.formulaAnterior = FormulaAnterior;
    s.formulas = Formulas.values();
    // A blank sort slot sorts by nothing.
    for (const QString &o : Orden)
        if (!o.trimmed().isEmpty()) s.camposOrden << o;
    s.parametros = Parametros.values();
    s.subreportes = Subreportes();
    s.usuario = Usuario;
    s.impresora = Impresora;
    s.copias = qMax(1, Copias);
    s.desdePagina = DesdePagina;
    s.hastaPagina = HastaPagina;
    s.destino = Destino == DestinoImpresora ? DestinoReporte::Impresora
                                            : (Destino == DestinoArchivo ? DestinoReporte::Archivo : DestinoReporte::Pantalla);
    if (Destino == DestinoArchivo) {
        s.archivoSalida = ArchivoSalida;
        // An unknown type falls back to PDF here, but Ejecuta resolves it again through
        // fijaArchivo and returns an error instead.
        s.formato = FormatoDeTipoArchivo(TipoArchivo).value_or(FormatoSalida::Pdf);
    }
    return s;
}

ResultadoSalida ControlReporte::Ejecuta()
{
    if (!Base) return {false, QStringLiteral("El reporte no tiene conexión con la base de datos"), false};
    SolicitudReporte s = Solicitud();
    if (Destino == DestinoArchivo) {
        const QString error = fijaArchivo(s, ArchivoSalida, TipoArchivo);
        if (!error.isEmpty()) return {false, error, false};
    } else if (Destino != DestinoPantalla && Destino != DestinoImpresora) {
        return {false, QStringLiteral("El destino %1 del reporte no está disponible").arg(Destino), false};
    }
    return GeneraReporte(*Base, s);
}

// Resets only the copies and the output file; type 0 means PDF. Destination, formulas and
// selection carry over to the next run.
void ControlReporte::LimpiaSalida()
{
    Copias = 1;
    ArchivoSalida.clear();
    TipoArchivo = 0;
}
