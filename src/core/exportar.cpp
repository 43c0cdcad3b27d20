#include "core/exportar.h"

#include "core/errores.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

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
    ruta.replace(u'\\', u'/');
    return (!ruta.isEmpty() && QFileInfo(ruta).isFile()) || ExisteDefinicionReporte(NombreReporte(Reporte));
}

// The export itself: raises the layer's failure as a run-time error.
void exporta(const QString &Reporte, const QString &Archivo, int Formato)
{
    const std::optional<FormatoSalida> formato = FormatoDeCodigo(Formato);
    if (!formato)
        throw ErrorEjecucion(NumeroError::LlamadaInvalida,
                             QStringLiteral("El formato de exportación %1 no está disponible").arg(Formato),
                             QStringLiteral("Reporte"));
    SolicitudReporte s;
    s.archivoReporte = Reporte;
    s.destino = DestinoReporte::Archivo;
    s.formato = *formato;
    s.archivoSalida = Archivo;
    s.usuario = Contexto().sesion.gIdentidadPuesto;
    const ResultadoSalida r = GeneraReporte(Contexto().gBase(), s);
    if (!r.ok) throw ErrorEjecucion(NumeroError::LlamadaInvalida, r.error, QStringLiteral("Reporte"));
}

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
    const ReportaError reporta = [](const ErrorEjecucion &e) {
        return Cajas().Muestra(QStringLiteral("Ha ocurrido el siguiente error al intentar exportar el Archivo ") +
                                   QString::number(e.Numero) + u' ' + e.Descripcion,
                               EstiloCaja::AbortarReintentarIgnorar + EstiloCaja::Pregunta,
                               QStringLiteral("ExportarArchivo"));
    };
    EjecutaPasos(reporta, {[&] {
                     exporta(Reporte, Archivo, Formato);
                     escrito = true;
                 }});
    return escrito;
}

// ---- the classification style sheet ---------------------------------------------

namespace {

bool escribeHoja(const QString &ruta, const QStringList &lineas)
{
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QStringEncoder ansi(QStringEncoder::Latin1);
    f.write(ansi.encode(lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    return f.commit();
}

} // namespace

QString ClaseClasificacion(const QString &codigo)
{
    QString r = QStringLiteral("TableRowClasificacion");
    for (const QChar c : codigo)
        if ((c.isLetterOrNumber() && c.unicode() < 0x100) || c == u'_') r += c;
    return r;
}

QString ReglaClasificacion(const QString &codigo, const QString &colorHtml)
{
    return u'.' + ClaseClasificacion(codigo) + QStringLiteral("{ background: ") +
           colorHtml + QStringLiteral("; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}");
}

QStringList LineasEstiloVedeRozo(const QList<QPair<QString, QString>> &clasificaciones)
{
    QStringList l{
        QStringLiteral("/* Davizur id Ezozidoduzi: style sheet */"),
        QStringLiteral("/* Define colores, fuentes y atributos de estilo  */"),
        QStringLiteral("/* Background de página */"),
        QStringLiteral("body { background-color: #FFFFFF }"),
        QStringLiteral("/* Colores de los enlaces */"),
        QStringLiteral("A:active { COLOR: red; text-decoration: none}"),
        QStringLiteral("A:link { COLOR: black; text-decoration: none }"),
        QStringLiteral("A:visited { COLOR: black; text-decoration: none }"),
        QStringLiteral("A {COLOR: black; text-decoration: none }"),
        QStringLiteral("/* Colores generales */"),
        QStringLiteral(".Header { background: #EEEEEE; font-size: 17; FONT-WEIGHT: bolder; color: black;}"),
        QStringLiteral(".SubroutineHeader { COLOR: #3333cc; FONT-SIZE: 15; FONT-WEIGHT: bolder; Text-Decoration: Underline;}"),
        QStringLiteral("/* Colores de tabla */"),
        QStringLiteral(".TableTitulo{ background: #000066; font-size: 11; FONT-FAMILY: Verdana; Text-Decoration: Bold; color: #FFFFFF; }"),
        QStringLiteral(".TableCaption { background: #000066; font-size: 10; FONT-FAMILY: Verdana; color: #FFFFFF;}"),
        QStringLiteral(".TableSubcaption { background: #EEEEEE; font-size: 12; FONT-WEIGHT: bolder; color: #AA00AA;}"),
        QStringLiteral(".TableDetalles{ Border=0 CellPadding=3 CellSpacing=1;}"),
        QStringLiteral(".TableRow{ background: #E6E6E6; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"),
        QStringLiteral(".TableRow2{ background: #f0dab9; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"),
        QStringLiteral(".TableRowPar{ background: #E6E6E6; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"),
        QStringLiteral(".TableRowImpar{ background: white; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"),
        QStringLiteral(".TableNormal{ background: #E6E6E6; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"),
    };
    for (const auto &[codigo, color] : clasificaciones) {
        if (color.trimmed().isEmpty()) continue;
        QString html;
        try {
            html = ColorHTML(color.trimmed());
        } catch (const ErrorEjecucion &) {
            continue;   // a colour that is not a number gets no rule
        }
        l << ReglaClasificacion(codigo, html);
    }
    l << QStringLiteral(".TableRowAbierto{  font-size: 10; FONT-FAMILY: Verdana; font-color: black;}")
      << QStringLiteral(".TableRowColor { background: #FFFFFF; }")
      << QStringLiteral(".RowHeader { background: #EEEEFF;}")
      << QStringLiteral(".TableCABDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Bold;}")
      << QStringLiteral(".TableRowDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Italic;}")
      << QStringLiteral(".TableCabeceraCaption{ font-size: 11; FONT-FAMILY: arial; font-color: black; Text-Decoration: Bold;}")
      << QStringLiteral(".TableCabeceraValor{ font-size: 10; FONT-FAMILY: arial; font-color: black; Text-Decoration: Bold;}")
      << QStringLiteral(".TableCABpIE{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Bold;}")
      << QStringLiteral("/* Barra de navegación */")
      << QStringLiteral(".BotonEnabled {background-color:#EEEEFF; color:#0000FF;}")
      << QStringLiteral(".BotonDisabled {background-color:#CCCCFF; color:#000000;}");
    return l;
}

QString EscribirEstiloVedeRozo(const QString &Carpeta)
{
    return EscribirEstiloVedeRozo(Contexto().gBase(), Carpeta);
}

QString EscribirEstiloVedeRozo(DLL_BaseDatos &base, const QString &Carpeta)
{
    // The classifications in the order returned. When they cannot be read,
    // the sheet is still written whole, without their rules.
    QList<QPair<QString, QString>> clasificaciones;
    Recordset rs;
    if (base.AbreRecordset(QStringLiteral("select * from ta_clasificaciones"), rs)) {
        for (; !rs.Eof(); rs.MoveNext()) {
            const QVariant color = rs.valor(QStringLiteral("Color"));
            if (color.isNull()) continue;
            clasificaciones.append({DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("codigo"))).toString(),
                                    DLL_Utilidades::ValorNoNulo(color).toString()});
        }
        base.CierraRecordset(rs);
    }
    const QStringList lineas = LineasEstiloVedeRozo(clasificaciones);
    const QString carpeta = DLL_Utilidades::CarpetaConBarra(Carpeta);
    const QString ruta = carpeta + QStringLiteral("Style_VedeROZO.css");
    if (escribeHoja(ruta, lineas)) return ruta;
    const QString otra = carpeta + QStringLiteral("Style_VedeROZO_") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".css");
    return escribeHoja(otra, lineas) ? otra : QString();
}

// ---- small page helpers -------------------------------------------------------------

QString TextoAHTML(QString &Texto)
{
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
        if (!ok || !std::isfinite(d) || std::fabs(d) > 9.2e18)
            throw ErrorEjecucion(NumeroError::TiposNoCoinciden, QStringLiteral("No coinciden los tipos"),
                                 QStringLiteral("ColorHTML"));
        n = qint64(std::nearbyint(d));   // half to even
    }
    const quint32 bgr = quint32(n) & 0xFFFFFFu;
    const auto hex = [](quint32 v) { return QStringLiteral("%1").arg(v & 0xFFu, 2, 16, QLatin1Char('0')).toUpper(); };
    return u'#' + hex(bgr) + hex(bgr >> 8) + hex(bgr >> 16);
}

float SegundosTranscurridos(float Inicio, std::optional<float> ahora)
{
    const float t = ahora.value_or(float(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f);
    float r = t - Inicio;
    if (r < 0) r += 86400.0f;
    return std::fabs(r) < 0.01f ? 0.0f : r;
}
