/*
 * Exports reports to files, writes the style sheet of the classifications and offers small helpers
 * for HTML text, colours and elapsed time. Both export entry points first check that the report
 * exists and then run the same export, which writes a saved report's stored table or generates the
 * report from the database. They differ in what a failure does: ExportarReporte passes over it
 * silently, ExportarArchivo puts it to the operator. Success is a flag set only after the export
 * has returned without raising.
 */
#include "core/exportar.h"

#include "core/errores.h"
#include "core/hoja_estilo.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/reporte_guardado.h"
#include "platform/utilidades.h"

#include <QDateTime>
#include <QFileInfo>

#include <cmath>

// ---- report export ------------------------------------------------------------

std::optional<FormatoSalida> FormatoDeCodigo(int Formato)
{
    return FormatoDeTipoArchivo(Formato);
}

namespace {

bool existeReporte(const QString &Reporte)
{
    QString ruta = Reporte.trimmed();
    // Backslashes become slashes so that a Windows-style path is also found where "/" is the
    // separator. A report with no file of its own still exists when its name has a definition.
    ruta.replace(u'\\', u'/');
    return (!ruta.isEmpty() && QFileInfo(ruta).isFile()) || ExisteDefinicionReporte(NombreReporte(Reporte));
}

// The export itself: raises the layer's failure as a run-time error.
void exporta(const QString &Reporte, const QString &Archivo, int Formato)
{
    // The format is settled first, so an unknown code raises before anything is read or written.
    const std::optional<FormatoSalida> formato = FormatoDeCodigo(Formato);
    if (!formato)
        throw ErrorEjecucion(NumeroError::LlamadaInvalida,
                             QStringLiteral("El formato de exportación %1 no está disponible").arg(Formato),
                             QStringLiteral("Reporte"));
    QString guardado = Reporte.trimmed();
    guardado.replace(u'\\', u'/');
    // A saved report carries its own data, so it is written without touching the database and the
    // request below is not built.
    if (EsReporteGuardado(guardado)) {
        TablaReporte tabla;
        QString error;
        if (!LeeReporteGuardado(guardado, tabla, error))
            throw ErrorEjecucion(NumeroError::LlamadaInvalida, error, QStringLiteral("Reporte"));
        const ResultadoSalida r = EscribeTablaReporte(tabla, *formato, Archivo);
        if (!r.ok) throw ErrorEjecucion(NumeroError::LlamadaInvalida, r.error, QStringLiteral("Reporte"));
        return;
    }
    SolicitudReporte s;
    s.archivoReporte = Reporte;
    s.destino = DestinoReporte::Archivo;
    s.formato = *formato;
    s.archivoSalida = Archivo;
    s.usuario = Contexto().sesion.gIdentidadPuesto;
    const ResultadoSalida r = GeneraReporte(Contexto().gBase(), s);
    if (!r.ok) throw ErrorEjecucion(NumeroError::LlamadaInvalida, r.error, QStringLiteral("Reporte"));
}

// The result is true when the report is missing and the operator has been told, so callers leave
// on true.
bool avisaSiNoExiste(const QString &Reporte)
{
    if (existeReporte(Reporte)) return false;
    Cajas().Muestra(QStringLiteral("No se encontró el Reporte: \r\n") + Reporte,
                    EstiloCaja::Aceptar + EstiloCaja::Informacion, QStringLiteral("Aviso al Operador!!!"));
    return true;
}

} // namespace

bool ExportarReporte(const QString &Reporte, const QString &Archivo, int Formato)
{
    if (avisaSiNoExiste(Reporte)) return false;
    bool escrito = false;
    EjecutaIgnorandoErrores({[&] {
        exporta(Reporte, Archivo, Formato);
        escrito = true;
    }});
    return escrito;
}

bool ExportarArchivo(const QString &Reporte, const QString &Archivo, int Formato)
{
    if (avisaSiNoExiste(Reporte)) return false;
    bool escrito = false;
    // This reporter shows its own box instead of calling MuestraError, so these failures add no
    // line to QXERR.LOG.
    const ReportaError reporta = [](const ErrorEjecucion &e) {
        return Cajas().Muestra(QStringLiteral("Ha ocurrido el siguiente error al intentar exportar el Archivo ") +
                                   QString::number(e.Numero) + u' ' + e.Descripcion,
                               EstiloCaja::AbortarReintentarIgnorar + EstiloCaja::Pregunta,
                               QStringLiteral("ExportarArchivo"));
    };
    // Retry repeats the whole export. Ignore ends the one-step list and makes EjecutaPasos return
    // true, so its result cannot stand for success; `escrito` does.
    EjecutaPasos(reporta, {[&] {
                     exporta(Reporte, Archivo, Formato);
                     escrito = true;
                 }});
    return escrito;
}

// ---- the classification style sheet ---------------------------------------------

QString ClaseClasificacion(const QString &codigo)
{
    // Characters that do not fit a plain class name are dropped: "A-1 b" gives
    // TableRowClasificacionA1b. The rule and the rows that use it must both get the name from here
    // to match.
    QString r = QStringLiteral("TableRowClasificacion");
    for (const QChar c : codigo)
        if ((c.isLetterOrNumber() && c.unicode() < 0x100) || c == u'_') r += c;
    return r;
}

QString ReglaClasificacion(const QString &codigo, const QString &colorHtml)
{
    // `colorHtml` goes in as given, so it must already be a CSS colour, such as the "#RRGGBB" that
    // ColorHTML returns.
    return u'.' + ClaseClasificacion(codigo) + QStringLiteral("{ background: ") +
           colorHtml + QStringLiteral("; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}");
}

QStringList LineasEstiloVedeRozo(const QList<QPair<QString, QString>> &clasificaciones)
{
    return LineasHojaEstilo(HojaEstilo::Exportacion, clasificaciones);
}

QString EscribirEstiloVedeRozo(const QString &Carpeta)
{
    return EscribirEstiloVedeRozo(Contexto().gBase(), Carpeta);
}

QString EscribirEstiloVedeRozo(DLL_BaseDatos &base, const QString &Carpeta)
{
    // When the classifications cannot be read, the sheet is still written
    // whole, without their rules.
    const QStringList lineas = LineasHojaEstilo(HojaEstilo::Exportacion, LeeClasificacionesEstilo(base));
    const QString carpeta = DLL_Utilidades::CarpetaConBarra(Carpeta);
    const QString ruta = carpeta + QStringLiteral("Style_VedeROZO.css");
    // When the usual name cannot be written, a second one stamped with date and time is tried.
    // Callers must use the returned path, not the fixed name; it is empty when both attempts fail.
    if (GrabaHojaEstilo(ruta, lineas)) return ruta;
    const QString otra = carpeta + QStringLiteral("Style_VedeROZO_") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".css");
    return GrabaHojaEstilo(otra, lineas) ? otra : QString();
}

// ---- small page helpers -------------------------------------------------------------

QString TextoAHTML(QString &Texto)
{
    // The caller's own text is changed as well as the returned page. Only CR is replaced: "a\r\nb"
    // becomes "a<BR>\nb".
    Texto.replace(u'\r', QStringLiteral("<BR>"));
    return QStringLiteral("<HTML><BODY>") + Texto + QStringLiteral("</BODY></HTML>");
}

QString ColorHTML(const QString &Color)
{
    const QString t = Color.trimmed();
    bool ok = false;
    qint64 n = t.toLongLong(&ok);
    if (!ok) {
        const double d = t.toDouble(&ok);
        // The limit keeps the rounded value inside a qint64, whose top is about 9.22e18;
        // converting a larger double would be undefined. Text that is no number, the empty text
        // included, raises here.
        if (!ok || !std::isfinite(d) || std::fabs(d) > 9.2e18)
            throw ErrorEjecucion(NumeroError::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"),
                                 QStringLiteral("ColorHTML"));
        n = qint64(std::nearbyint(d));   // half to even
    }
    // Red is in the lowest byte, so the bytes are written in reverse order for HTML: 255 gives
    // "#FF0000" and 16711680 gives "#0000FF". Bits above the 24 are dropped, so -1 gives
    // "#FFFFFF".
    const quint32 bgr = quint32(n) & 0xFFFFFFu;
    const auto hex = [](quint32 v) { return QStringLiteral("%1").arg(v & 0xFFu, 2, 16, QLatin1Char('0')).toUpper(); };
    return u'#' + hex(bgr) + hex(bgr >> 8) + hex(bgr >> 16);
}

float SegundosTranscurridos(float Inicio, std::optional<float> ahora)
{
    const float t = ahora.value_or(float(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f);
    float r = t - Inicio;
    // A negative difference means midnight has passed: from 86390 to 5 gives -86385, corrected to
    // 15 seconds. Only one midnight can be made up for.
    if (r < 0) r += 86400.0f;
    // Late in the day a float counts seconds in steps of about 0.008, so a difference under 0.01
    // is taken as none.
    return std::fabs(r) < 0.01f ? 0.0f : r;
}
