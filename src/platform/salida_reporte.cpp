#include "platform/salida_reporte.h"

#include "platform/basedatos.h"
#include "platform/formula_seleccion.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHash>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTextStream>

#include <xlsxwriter.h>

#include <cstdio>

// ---- layouts ----------------------------------------------------------------

namespace {

QHash<QString, DisenoReporte> &disenos()
{
    static QHash<QString, DisenoReporte> d;
    return d;
}

ResultadoSalida falla(const QString &error) { return {false, error}; }
ResultadoSalida bien() { return {true, {}}; }

} // namespace

void RegistroDisenos::registra(const QString &nombreReporte, const DisenoReporte &diseno)
{
    disenos().insert(nombreReporte.trimmed().toUpper(), diseno);
}

std::optional<DisenoReporte> RegistroDisenos::busca(const QString &nombreReporte)
{
    const auto it = disenos().constFind(nombreReporte.trimmed().toUpper());
    if (it == disenos().cend()) return std::nullopt;
    return *it;
}

QString NombreReporte(const QString &archivoReporte)
{
    QString n = archivoReporte.trimmed();
    n.replace(u'\\', u'/');
    return QFileInfo(n).completeBaseName();
}

// ---- cells ------------------------------------------------------------------

namespace {

bool esNumero(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return v.typeId() == qMetaTypeId<Currency>();
    }
}

double comoDouble(const QVariant &v)
{
    return v.typeId() == qMetaTypeId<Currency>() ? v.value<Currency>().aDouble() : v.toDouble();
}

QString textoFecha(const QDateTime &d)
{
    return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy"))
                                   : d.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

} // namespace

QString TextoCelda(const QVariant &valor)
{
    if (valor.isNull()) return {};
    switch (valor.typeId()) {
    case QMetaType::QDate: return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return textoFecha(valor.toDateTime());
    case QMetaType::Double:
    case QMetaType::Float: return QLocale().toString(valor.toDouble(), 'f', 2);
    case QMetaType::Bool: return valor.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    default: break;
    }
    if (valor.typeId() == qMetaTypeId<Currency>()) return QLocale().toString(comoDouble(valor), 'f', 2);
    if (esNumero(valor)) return valor.toString();
    const QString t = valor.toString();
    // Dates come back from the embedded engine as ISO text.
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}:\\d{2})?$"));
    if (iso.match(t).hasMatch()) {
        const QDateTime d = QDateTime::fromString(t.size() == 10 ? t + QStringLiteral(" 00:00:00") : t,
                                                  QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (d.isValid()) return textoFecha(d);
    }
    return t;
}

// ---- writers ----------------------------------------------------------------

namespace {

QString cierraArchivo(QSaveFile &f)
{
    if (!f.commit()) return QStringLiteral("No se pudo escribir %1: %2").arg(f.fileName(), f.errorString());
    return {};
}

ResultadoSalida escribeHtml(const TablaReporte &t, const QString &archivo)
{
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly)) return falla(QStringLiteral("No se pudo crear %1: %2").arg(archivo, f.errorString()));
    QTextStream s(&f);
    s << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" << t.titulo.toHtmlEscaped()
      << "</title>\n<style>body{font-family:Verdana,sans-serif;font-size:10pt} table{border-collapse:collapse}"
         " th{background:#000066;color:#fff;text-align:left} td,th{padding:2px 6px;border:1px solid #ccc}"
         " td.n{text-align:right}</style></head>\n<body>\n<h1>"
      << t.titulo.toHtmlEscaped() << "</h1>\n";
    for (const QString &linea : t.encabezado) s << "<p>" << linea.toHtmlEscaped() << "</p>\n";
    s << "<table>\n<thead><tr>";
    for (const QString &c : t.columnas) s << "<th>" << c.toHtmlEscaped() << "</th>";
    s << "</tr></thead>\n<tbody>\n";
    for (const QVariantList &fila : t.filas) {
        s << "<tr>";
        for (const QVariant &v : fila)
            s << (esNumero(v) ? "<td class=\"n\">" : "<td>") << TextoCelda(v).toHtmlEscaped() << "</td>";
        s << "</tr>\n";
    }
    s << "</tbody>\n</table>\n</body></html>\n";
    s.flush();
    const QString error = cierraArchivo(f);
    return error.isEmpty() ? bien() : falla(error);
}

ResultadoSalida escribeTexto(const TablaReporte &t, const QString &archivo)
{
    constexpr int kAnchoMaximo = 60;
    QVector<int> anchos;
    for (const QString &c : t.columnas) anchos << int(qMin<qsizetype>(c.size(), kAnchoMaximo));
    QVector<QStringList> textos;
    textos.reserve(t.filas.size());
    for (const QVariantList &fila : t.filas) {
        QStringList l;
        for (int i = 0; i < fila.size(); ++i) {
            l << TextoCelda(fila.at(i)).simplified().left(kAnchoMaximo);
            if (i < anchos.size()) anchos[i] = qMax(anchos[i], int(l.back().size()));
        }
        textos << l;
    }
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly)) return falla(QStringLiteral("No se pudo crear %1: %2").arg(archivo, f.errorString()));
    QTextStream s(&f);
    auto linea = [&](const QStringList &celdas, const QVariantList *valores) {
        QStringList partes;
        for (int i = 0; i < anchos.size(); ++i) {
            const QString c = celdas.value(i).left(anchos[i]);
            const bool derecha = valores && esNumero(valores->value(i));
            partes << (derecha ? c.rightJustified(anchos[i]) : c.leftJustified(anchos[i]));
        }
        s << partes.join(QStringLiteral("  ")).trimmed() << "\n";
    };
    s << t.titulo << "\n";
    for (const QString &l : t.encabezado) s << l << "\n";
    s << "\n";
    linea(t.columnas, nullptr);
    QStringList rayas;
    for (int a : anchos) rayas << QString(a, u'-');
    s << rayas.join(QStringLiteral("  ")) << "\n";
    for (int i = 0; i < textos.size(); ++i) linea(textos.at(i), &t.filas.at(i));
    s.flush();
    const QString error = cierraArchivo(f);
    return error.isEmpty() ? bien() : falla(error);
}

ResultadoSalida escribePdf(const TablaReporte &t, const QString &archivo)
{
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly)) return falla(QStringLiteral("No se pudo crear %1: %2").arg(archivo, f.errorString()));
    {
        QPdfWriter pdf(&f);
        pdf.setCreator(QStringLiteral("V_TESKA"));
        pdf.setTitle(t.titulo);
        pdf.setResolution(300);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(t.columnas.size() > 6 ? QPageLayout::Landscape : QPageLayout::Portrait);
        pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);

        QPainter p;
        if (!p.begin(&pdf)) return falla(QStringLiteral("No se pudo preparar el PDF %1").arg(archivo));
        const int ancho = pdf.width(), alto = pdf.height();
        QFont letra(QStringLiteral("Sans"), 8);
        QFont negrita = letra;
        negrita.setBold(true);
        QFont titulo = negrita;
        titulo.setPointSize(12);
        const QFontMetrics fm(letra, &pdf), fmN(negrita, &pdf), fmT(titulo, &pdf);
        const int margen = fm.horizontalAdvance(u'M') / 2;
        const int altoFila = fm.height() + margen;

        // Column widths from the header and the first rows, fitted to the page.
        QVector<double> anchos;
        for (const QString &c : t.columnas) anchos << fmN.horizontalAdvance(c) + 2 * margen;
        for (int r = 0; r < qMin<qsizetype>(t.filas.size(), 500); ++r)
            for (int i = 0; i < anchos.size(); ++i)
                anchos[i] = qMax(anchos[i], double(fm.horizontalAdvance(TextoCelda(t.filas[r].value(i))) + 2 * margen));
        double total = 0;
        for (double a : anchos) total += a;
        if (total > ancho)
            for (double &a : anchos) a = a * ancho / total;

        int pagina = 0;
        int y = 0;
        auto pie = [&] {
            p.setFont(letra);
            p.drawText(QRect(0, alto - altoFila, ancho, altoFila), Qt::AlignCenter,
                       QStringLiteral("Página %1").arg(pagina));
        };
        auto encabezadoColumnas = [&] {
            p.setFont(negrita);
            double x = 0;
            p.fillRect(QRect(0, y, int(qMin(total, double(ancho))), altoFila), QColor(0xEE, 0xEE, 0xEE));
            for (int i = 0; i < anchos.size(); ++i) {
                const QRect celda(int(x) + margen, y, int(anchos[i]) - 2 * margen, altoFila);
                p.drawText(celda, Qt::AlignVCenter | Qt::AlignLeft,
                           fmN.elidedText(t.columnas.at(i), Qt::ElideRight, celda.width()));
                x += anchos[i];
            }
            y += altoFila;
            p.setFont(letra);
        };
        auto paginaNueva = [&] {
            if (pagina > 0) {
                pie();
                pdf.newPage();
            }
            ++pagina;
            y = 0;
            if (pagina == 1) {
                p.setFont(titulo);
                p.drawText(QRect(0, y, ancho, fmT.height()), Qt::AlignLeft, t.titulo);
                y += fmT.height() + margen;
                p.setFont(letra);
                for (const QString &l : t.encabezado) {
                    p.drawText(QRect(0, y, ancho, altoFila), Qt::AlignLeft, fm.elidedText(l, Qt::ElideRight, ancho));
                    y += altoFila;
                }
                y += margen;
            }
            encabezadoColumnas();
        };

        paginaNueva();
        for (const QVariantList &fila : t.filas) {
            if (y + altoFila > alto - altoFila) paginaNueva();
            double x = 0;
            for (int i = 0; i < anchos.size(); ++i) {
                const QVariant v = fila.value(i);
                const QRect celda(int(x) + margen, y, int(anchos[i]) - 2 * margen, altoFila);
                p.drawText(celda, Qt::AlignVCenter | (esNumero(v) ? Qt::AlignRight : Qt::AlignLeft),
                           fm.elidedText(TextoCelda(v), Qt::ElideRight, celda.width()));
                x += anchos[i];
            }
            y += altoFila;
        }
        pie();
        if (!p.end()) return falla(QStringLiteral("No se pudo terminar el PDF %1").arg(archivo));
    }
    const QString error = cierraArchivo(f);
    return error.isEmpty() ? bien() : falla(error);
}

ResultadoSalida escribeXlsx(const TablaReporte &t, const QString &archivo)
{
    const qsizetype filasTotales = 3 + t.encabezado.size() + t.filas.size();
    if (t.columnas.size() > LXW_COL_MAX)
        return falla(QStringLiteral("El reporte tiene %1 columnas: más de las que admite una planilla").arg(t.columnas.size()));
    if (filasTotales > LXW_ROW_MAX)
        return falla(QStringLiteral("El reporte tiene %1 filas: más de las que admite una planilla").arg(t.filas.size()));

    // Written beside the target and moved over it at the end: the target is
    // replaced whole or not at all.
    const QFileInfo destino(archivo);
    QTemporaryFile parcial(destino.absolutePath() + QStringLiteral("/.") + destino.fileName() + QStringLiteral(".XXXXXX"));
    if (!parcial.open()) return falla(QStringLiteral("No se pudo crear %1: %2").arg(archivo, parcial.errorString()));
    parcial.close();
    const QByteArray ruta = QFile::encodeName(parcial.fileName());
    const QByteArray carpetaTemporal = QFile::encodeName(QDir::tempPath());

    lxw_workbook_options opciones{};
    opciones.constant_memory = LXW_TRUE;
    opciones.tmpdir = const_cast<char *>(carpetaTemporal.constData());
    lxw_workbook *libro = workbook_new_opt(ruta.constData(), &opciones);
    if (!libro) return falla(QStringLiteral("No se pudo crear la planilla %1").arg(archivo));
    lxw_worksheet *hoja = workbook_add_worksheet(libro, nullptr);
    lxw_format *negrita = workbook_add_format(libro);
    format_set_bold(negrita);
    lxw_format *importe = workbook_add_format(libro);
    format_set_num_format(importe, "#,##0.00");

    auto texto = [&](lxw_row_t fila, lxw_col_t col, const QString &s, lxw_format *formato) {
        // A cell holds at most 32767 bytes: 8000 characters always fit.
        worksheet_write_string(hoja, fila, col, s.left(8000).toUtf8().constData(), formato);
    };
    lxw_row_t fila = 0;
    texto(fila++, 0, t.titulo, negrita);
    for (const QString &l : t.encabezado) texto(fila++, 0, l, nullptr);
    ++fila;
    for (int c = 0; c < t.columnas.size(); ++c) texto(fila, lxw_col_t(c), t.columnas.at(c), negrita);
    ++fila;
    for (const QVariantList &valores : t.filas) {
        for (int c = 0; c < valores.size(); ++c) {
            const QVariant &v = valores.at(c);
            if (v.isNull()) continue;
            if (esNumero(v)) {
                const bool entero = v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float &&
                                    v.typeId() != qMetaTypeId<Currency>();
                worksheet_write_number(hoja, fila, lxw_col_t(c), comoDouble(v), entero ? nullptr : importe);
            } else {
                texto(fila, lxw_col_t(c), TextoCelda(v), nullptr);
            }
        }
        ++fila;
    }
    const lxw_error e = workbook_close(libro);
    if (e != LXW_NO_ERROR)
        return falla(QStringLiteral("No se pudo escribir la planilla %1: %2").arg(archivo, QString::fromUtf8(lxw_strerror(e))));
    if (std::rename(ruta.constData(), QFile::encodeName(destino.absoluteFilePath()).constData()) != 0)
        return falla(QStringLiteral("No se pudo reemplazar %1").arg(archivo));
    parcial.setAutoRemove(false);
    return bien();
}

} // namespace

ResultadoSalida EscribeTablaReporte(const TablaReporte &tabla, FormatoSalida formato, const QString &archivo)
{
    if (archivo.trimmed().isEmpty()) return falla(QStringLiteral("Falta el nombre del archivo de salida del reporte"));
    switch (formato) {
    case FormatoSalida::Pdf: return escribePdf(tabla, archivo);
    case FormatoSalida::Html: return escribeHtml(tabla, archivo);
    case FormatoSalida::Xlsx: return escribeXlsx(tabla, archivo);
    case FormatoSalida::Texto: return escribeTexto(tabla, archivo);
    }
    return falla(QStringLiteral("Formato de salida desconocido"));
}

// ---- reading ----------------------------------------------------------------

ResultadoSalida LeeTablaReporte(DLL_BaseDatos &base, const SolicitudReporte &solicitud, TablaReporte &tabla)
{
    const QString nombre = NombreReporte(solicitud.archivoReporte);
    const DisenoReporte diseno = RegistroDisenos::busca(nombre).value_or(DisenoReporte{});

    QHash<QString, QStringList> columnasPorTabla;
    auto columnasDe = [&](const QString &t) -> const QStringList & {
        const QString clave = t.toUpper();
        auto it = columnasPorTabla.find(clave);
        if (it == columnasPorTabla.end()) {
            QStringList c;
            if (!CampoSQL(t, QStringLiteral("X")).isEmpty())
                for (const auto &col : base.ColumnasTabla(t)) c << col.nombre;
            it = columnasPorTabla.insert(clave, c);
        }
        return *it;
    };
    const ValidaCampo valida = [&](const QString &t, const QString &campo) {
        return columnasDe(t).contains(campo, Qt::CaseInsensitive);
    };

    const ResultadoFormula formula = TraduceFormulaSeleccion(solicitud.formulaSeleccion, valida);
    if (!formula.ok) return falla(formula.error);
    const ResultadoFormula orden = TraduceCamposOrden(solicitud.camposOrden, valida);
    if (!orden.ok) return falla(orden.error);

    QStringList nombradas = formula.condicion.tablas;
    for (const QString &t : orden.condicion.tablas)
        if (!nombradas.contains(t, Qt::CaseInsensitive)) nombradas << t;
    QString origen = diseno.tabla;
    if (origen.isEmpty()) {
        if (nombradas.size() != 1)
            return falla(QStringLiteral("El reporte %1 no tiene diseño propio, y su fórmula de selección %2")
                             .arg(nombre, nombradas.isEmpty() ? QStringLiteral("no nombra ninguna tabla")
                                                              : QStringLiteral("nombra varias tablas: ") +
                                                                    nombradas.join(QStringLiteral(", "))));
        origen = nombradas.first();
    }
    for (const QString &t : std::as_const(nombradas))
        if (t.compare(origen, Qt::CaseInsensitive) != 0)
            return falla(QStringLiteral("La fórmula del reporte %1 nombra la tabla %2, que el reporte no lee (lee %3)")
                             .arg(nombre, t, origen));

    const QStringList columnasOrigen = columnasDe(origen);
    if (columnasOrigen.isEmpty()) return falla(QStringLiteral("No existe la tabla %1 del reporte %2").arg(origen, nombre));
    const QStringList columnas = diseno.columnas.isEmpty() ? columnasOrigen : diseno.columnas;
    QStringList lista;
    for (const QString &c : columnas) {
        if (!columnasOrigen.contains(c, Qt::CaseInsensitive))
            return falla(QStringLiteral("La tabla %1 no tiene la columna %2").arg(origen, c));
        lista << CampoSQL(origen, c);
    }

    QStringList condiciones;
    QVariantList parametros = formula.condicion.parametros;
    if (!formula.condicion.sql.isEmpty()) condiciones << u'(' + formula.condicion.sql + u')';
    if (!solicitud.usuario.isEmpty() && columnasOrigen.contains(QStringLiteral("USUARIO"), Qt::CaseInsensitive)) {
        condiciones << CampoSQL(origen, QStringLiteral("USUARIO")) + QStringLiteral(" = ?");
        parametros << solicitud.usuario;
    }
    QString sql = QStringLiteral("SELECT ") + lista.join(QStringLiteral(", ")) + QStringLiteral(" FROM [") + origen + u']';
    if (!condiciones.isEmpty()) sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    if (!orden.condicion.sql.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orden.condicion.sql;

    Recordset rs;
    if (!base.AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, parametros))
        return falla(QStringLiteral("No se pudieron leer los datos del reporte %1: %2").arg(nombre, base.Errors().descripciones()));

    tabla = TablaReporte{};
    tabla.titulo = diseno.titulo.isEmpty() ? nombre : diseno.titulo;
    for (const QString &f : solicitud.formulas) {
        const qsizetype igual = f.indexOf(u'=');
        if (igual < 0) continue;
        QString valor = f.mid(igual + 1).trimmed();
        if (valor.size() >= 2 && (valor.startsWith(u'\'') || valor.startsWith(u'"')) && valor.endsWith(valor.at(0)))
            valor = valor.mid(1, valor.size() - 2);
        tabla.encabezado << f.left(igual).trimmed() + QStringLiteral(": ") + valor;
    }
    tabla.columnas = columnas;
    for (; !rs.Eof(); rs.MoveNext()) {
        QVariantList fila;
        fila.reserve(rs.FieldCount());
        for (int i = 0; i < rs.FieldCount(); ++i) fila << rs.valor(i);
        tabla.filas << fila;
    }
    rs.Close();
    return bien();
}

ResultadoSalida GeneraReporte(DLL_BaseDatos &base, const SolicitudReporte &solicitud)
{
    if (solicitud.destino != DestinoReporte::Archivo)
        return falla(QStringLiteral("El reporte %1 pide un destino que todavía no está disponible: %2")
                         .arg(NombreReporte(solicitud.archivoReporte),
                              solicitud.destino == DestinoReporte::Impresora ? QStringLiteral("impresora")
                                                                             : QStringLiteral("pantalla")));
    TablaReporte tabla;
    const ResultadoSalida lectura = LeeTablaReporte(base, solicitud, tabla);
    if (!lectura.ok) return lectura;
    return EscribeTablaReporte(tabla, solicitud.formato, solicitud.archivoSalida);
}
