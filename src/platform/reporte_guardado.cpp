/*
 * Saves a report table as compact JSON and rebuilds it from that file. Writing goes from
 * GuardaReporte through tablaJson to celda and formularioJson; reading goes from
 * LeeReporteGuardado through deTablaJson to their inverses, which check what they read and pass
 * the reason for a refusal back up. Each pair of functions must agree on its keys, as a key the
 * reader does not find mostly becomes a default without an error. GeneraReporteGuardado joins the
 * reading of the database to the saving.
 */
#include "platform/reporte_guardado.h"

#include "platform/currency.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

// A saved report keeps the whole table the pages are drawn from: a member
// added to one of these must be written and read here too, or a mailed or
// reopened document would come back without it. The sizes stop the build
// until it is (and are then brought up to date).
#if defined(__x86_64__) || defined(__aarch64__)
static_assert(sizeof(FormularioReporte) == 344 && sizeof(TablaReporte) == 528 && sizeof(LineaReporte) == 64 &&
                  sizeof(FormatoColumna) == 24,
              "a member of the drawn table is not kept by the saved report: write and read it in reporte_guardado.cpp");
#endif

namespace {

// EsReporteGuardado compares this text byte for byte at the start of a file, so changing it would
// make the files already saved unrecognizable.
const QString kMarca = QStringLiteral("V_TESKA reporte guardado");
// 2: a form's texts, totals and picture are kept with the lines (a file of
// version 1 holds none; a program that reads only version 1 refuses the
// newer file rather than reopen a form without them).
constexpr int kVersion = 2;

// A cell keeps its type: a plain JSON string is text; the other kinds go in
// a one-member object named by the kind.
QJsonValue celda(const QVariant &v)
{
    if (v.isNull() || !v.isValid()) return QJsonValue::Null;
    // Currency is a type of the program, not one of QMetaType's own, so it is tested apart from
    // the switch. The amount goes as text and thus does not pass through a binary floating-point
    // number.
    if (v.typeId() == qMetaTypeId<Currency>()) return QJsonObject{{QStringLiteral("m"), v.value<Currency>().aTexto(4)}};
    switch (v.typeId()) {
    case QMetaType::Bool: return QJsonObject{{QStringLiteral("b"), v.toBool()}};
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    // Integers go as text because many JSON readers hold numbers as doubles, exact only up to
    // 9007199254740992. All four kinds come back as a 64-bit signed integer, so a saved Int
    // returns as LongLong.
    case QMetaType::ULongLong: return QJsonObject{{QStringLiteral("i"), v.toString()}};
    case QMetaType::Double:
    case QMetaType::Float: return QJsonObject{{QStringLiteral("d"), v.toDouble()}};
    case QMetaType::QDate: return QJsonObject{{QStringLiteral("f"), v.toDate().toString(Qt::ISODate)}};
    case QMetaType::QDateTime:
        // The format is spelled out to keep the milliseconds, which Qt::ISODate would drop.
        // deCelda must use the same pattern, or the date comes back invalid.
        return QJsonObject{{QStringLiteral("h"), v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))}};
    default: return v.toString();
    }
}

// Inverse of celda: the one key present tells the type, so {"f":"2024-03-05"} becomes a QDate. A
// bare number, an array or an object with an unknown key gives an empty cell rather than an error.
QVariant deCelda(const QJsonValue &j)
{
    if (j.isNull() || j.isUndefined()) return {};
    if (j.isString()) return j.toString();
    const QJsonObject o = j.toObject();
    if (o.contains(u"m")) return QVariant::fromValue(Currency::desdeTexto(o.value(u"m").toString()));
    if (o.contains(u"b")) return o.value(u"b").toBool();
    if (o.contains(u"i")) return o.value(u"i").toString().toLongLong();
    if (o.contains(u"d")) return o.value(u"d").toDouble();
    if (o.contains(u"f")) return QDate::fromString(o.value(u"f").toString(), Qt::ISODate);
    if (o.contains(u"h"))
        return QDateTime::fromString(o.value(u"h").toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return {};
}

QJsonArray celdas(const QVariantList &l)
{
    QJsonArray a;
    for (const QVariant &v : l) a.append(celda(v));
    return a;
}

QVariantList deCeldas(const QJsonArray &a)
{
    QVariantList l;
    for (const QJsonValue &v : a) l << deCelda(v);
    return l;
}

QJsonArray textos(const QStringList &l)
{
    QJsonArray a;
    for (const QString &t : l) a.append(t);
    return a;
}

QStringList deTextos(const QJsonArray &a)
{
    QStringList l;
    for (const QJsonValue &v : a) l << v.toString();
    return l;
}

QJsonObject formularioJson(const FormularioReporte &f)
{
    QJsonObject o;
    o.insert(QStringLiteral("cabecera"), textos(f.cabecera));
    o.insert(QStringLiteral("datos"), textos(f.datos));
    QJsonArray totales;
    for (const auto &[titulo, valor] : f.totales) totales.append(QJsonArray{titulo, valor});
    o.insert(QStringLiteral("totales"), totales);
    o.insert(QStringLiteral("pie"), textos(f.pie));
    // JSON has no binary type, so picture bytes travel as Base64, which is plain ASCII and passes
    // through Latin-1 unchanged.
    o.insert(QStringLiteral("imagen"), QString::fromLatin1(f.imagen.toBase64()));
    o.insert(QStringLiteral("anchoImagen"), f.anchoImagen);
    o.insert(QStringLiteral("cabeceraDerecha"), textos(f.cabeceraDerecha));
    o.insert(QStringLiteral("etiquetaCopia"), f.etiquetaCopia);
    o.insert(QStringLiteral("letra"), f.letra);
    o.insert(QStringLiteral("codigoLetra"), f.codigoLetra);
    o.insert(QStringLiteral("datosDerecha"), textos(f.datosDerecha));
    o.insert(QStringLiteral("fiscal"), textos(f.fiscal));
    o.insert(QStringLiteral("moneda"), f.moneda);
    QJsonArray imagenes;
    for (const ImagenFormulario &i : f.imagenes)
        imagenes.append(QJsonObject{{QStringLiteral("datos"), QString::fromLatin1(i.datos.toBase64())},
                                    {QStringLiteral("cabecera"), i.lugar == ImagenFormularioDefinicion::Cabecera},
                                    {QStringLiteral("ancho"), i.ancho},
                                    {QStringLiteral("centrada"), i.centrada}});
    o.insert(QStringLiteral("imagenes"), imagenes);
    QJsonArray copias;
    for (const auto &[linea, etiqueta] : f.copias) copias.append(QJsonArray{linea, etiqueta});
    o.insert(QStringLiteral("copias"), copias);
    return o;
}

// Fills the form from the object, starting from a blank one. On false, f is left partly filled and
// must not be used; missing texts and lists are simply empty.
bool deFormularioJson(const QJsonObject &o, FormularioReporte &f, QString &error)
{
    f = {};
    f.cabecera = deTextos(o.value(u"cabecera").toArray());
    f.datos = deTextos(o.value(u"datos").toArray());
    for (const QJsonValue &v : o.value(u"totales").toArray()) {
        const QJsonArray par = v.toArray();
        if (par.size() != 2) {
            error = QStringLiteral("total del formulario fuera de lugar");
            return false;
        }
        f.totales.append({par.at(0).toString(), par.at(1).toString()});
    }
    f.pie = deTextos(o.value(u"pie").toArray());
    // Without the abort option, Qt skips characters that are not Base64 and would return altered
    // picture bytes as if they were good. With it, a damaged picture refuses the form.
    const auto imagen = QByteArray::fromBase64Encoding(o.value(u"imagen").toString().toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!imagen) {
        error = QStringLiteral("imagen del formulario dañada");
        return false;
    }
    f.imagen = *imagen;
    // The fallback is the member's own default, which f has just been reset to, so a file without
    // this key keeps the usual width.
    f.anchoImagen = o.value(u"anchoImagen").toDouble(f.anchoImagen);
    f.cabeceraDerecha = deTextos(o.value(u"cabeceraDerecha").toArray());
    f.etiquetaCopia = o.value(u"etiquetaCopia").toString();
    f.letra = o.value(u"letra").toString();
    f.codigoLetra = o.value(u"codigoLetra").toString();
    f.datosDerecha = deTextos(o.value(u"datosDerecha").toArray());
    f.fiscal = deTextos(o.value(u"fiscal").toArray());
    f.moneda = o.value(u"moneda").toString();
    for (const QJsonValue &v : o.value(u"imagenes").toArray()) {
        const QJsonObject j = v.toObject();
        const auto datos = QByteArray::fromBase64Encoding(j.value(u"datos").toString().toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
        if (!datos) {
            error = QStringLiteral("imagen del formulario dañada");
            return false;
        }
        ImagenFormulario i;
        i.datos = *datos;
        i.lugar = j.value(u"cabecera").toBool() ? ImagenFormularioDefinicion::Cabecera : ImagenFormularioDefinicion::Pie;
        i.ancho = j.value(u"ancho").toDouble(i.ancho);
        i.centrada = j.value(u"centrada").toBool();
        f.imagenes.append(i);
    }
    for (const QJsonValue &v : o.value(u"copias").toArray()) {
        const QJsonArray par = v.toArray();
        // The type is tested because toInt would turn a text into 0, which would pass for a real
        // line number.
        if (par.size() != 2 || !par.at(0).isDouble()) {
            error = QStringLiteral("copia del formulario fuera de lugar");
            return false;
        }
        f.copias.append({par.at(0).toInt(), par.at(1).toString()});
    }
    return true;
}

// Calls itself for each subreport, so the JSON nests as deeply as the table does. Enumerations are
// stored as their integer values: renumbering them would change the meaning of files already
// saved.
QJsonObject tablaJson(const TablaReporte &t)
{
    QJsonObject o;
    o.insert(QStringLiteral("titulo"), t.titulo);
    o.insert(QStringLiteral("encabezado"), textos(t.encabezado));
    o.insert(QStringLiteral("columnas"), textos(t.columnas));
    QJsonArray formatos;
    for (const FormatoColumna &f : t.formatos)
        formatos.append(QJsonObject{{QStringLiteral("formato"), int(f.formato)},
                                    {QStringLiteral("decimales"), f.decimales},
                                    {QStringLiteral("ancho"), f.ancho},
                                    {QStringLiteral("omiteCero"), f.omiteCero}});
    o.insert(QStringLiteral("formatos"), formatos);
    QJsonArray filas;
    for (const QVariantList &f : t.filas) filas.append(celdas(f));
    o.insert(QStringLiteral("filas"), filas);
    QJsonArray lineas;
    for (const LineaReporte &l : t.lineas)
        lineas.append(QJsonObject{{QStringLiteral("clase"), int(l.clase)},
                                  {QStringLiteral("nivel"), l.nivel},
                                  {QStringLiteral("fila"), l.fila},
                                  {QStringLiteral("texto"), l.texto},
                                  {QStringLiteral("totales"), celdas(l.totales)}});
    o.insert(QStringLiteral("lineas"), lineas);
    o.insert(QStringLiteral("orientacion"), int(t.orientacion));
    QJsonArray subreportes;
    for (const TablaReporte &s : t.subreportes) subreportes.append(tablaJson(s));
    o.insert(QStringLiteral("subreportes"), subreportes);
    // The key is written only when there is a form; its mere presence tells deTablaJson to create
    // one.
    if (t.formulario) o.insert(QStringLiteral("formulario"), formularioJson(*t.formulario));
    return o;
}

// Both ends count. When hasta is below desde nothing fits, which the check of detail lines relies
// on for a table without rows.
bool entre(int v, int desde, int hasta) { return v >= desde && v <= hasta; }

// Rebuilds the table in the order its checks need, the rows before the lines that point at them.
// On false, t holds only what was read up to the fault.
bool deTablaJson(const QJsonObject &o, TablaReporte &t, QString &error)
{
    t = {};
    t.titulo = o.value(u"titulo").toString();
    t.encabezado = deTextos(o.value(u"encabezado").toArray());
    t.columnas = deTextos(o.value(u"columnas").toArray());
    for (const QJsonValue &v : o.value(u"formatos").toArray()) {
        const QJsonObject f = v.toObject();
        FormatoColumna c;
        const int formato = f.value(u"formato").toInt();
        // The range is checked before the cast, so no value outside these two ends reaches the
        // enumeration. A format added after LetraComprobante needs this upper end moved, or its
        // files are refused.
        if (!entre(formato, int(FormatoCelda::Auto), int(FormatoCelda::LetraComprobante))) {
            error = QStringLiteral("formato de columna desconocido");
            return false;
        }
        c.formato = FormatoCelda(formato);
        c.decimales = f.value(u"decimales").toInt(-1);
        c.ancho = f.value(u"ancho").toDouble();
        c.omiteCero = f.value(u"omiteCero").toBool();
        t.formatos << c;
    }
    for (const QJsonValue &v : o.value(u"filas").toArray()) t.filas << deCeldas(v.toArray());
    for (const QJsonValue &v : o.value(u"lineas").toArray()) {
        const QJsonObject j = v.toObject();
        LineaReporte l;
        const int clase = j.value(u"clase").toInt();
        // A missing row becomes -1, which refuses a detail line but is accepted for the other
        // classes.
        l.fila = j.value(u"fila").toInt(-1);
        // A detail line must point at an existing row: with 3 rows, 0 to 2 pass and 3 is refused;
        // with none, every detail line is refused.
        if (!entre(clase, LineaReporte::Detalle, LineaReporte::TotalGeneral) ||
            (clase == LineaReporte::Detalle && !entre(l.fila, 0, int(t.filas.size()) - 1))) {
            error = QStringLiteral("línea del reporte fuera de lugar");
            return false;
        }
        l.clase = LineaReporte::Clase(clase);
        l.nivel = j.value(u"nivel").toInt();
        l.texto = j.value(u"texto").toString();
        l.totales = deCeldas(j.value(u"totales").toArray());
        t.lineas << l;
    }
    const int orientacion = o.value(u"orientacion").toInt();
    // Unlike an unknown column format or line class, an unknown orientation does not refuse the
    // file; it falls back to Automatica.
    t.orientacion = entre(orientacion, int(Orientacion::Automatica), int(Orientacion::Horizontal))
                        ? Orientacion(orientacion)
                        : Orientacion::Automatica;
    for (const QJsonValue &v : o.value(u"subreportes").toArray()) {
        TablaReporte s;
        // One damaged subreport refuses the whole table, and its reason comes up through the same
        // error string.
        if (!deTablaJson(v.toObject(), s, error)) return false;
        t.subreportes.push_back(std::move(s));
    }
    if (o.contains(u"formulario")) {
        FormularioReporte f;
        if (!deFormularioJson(o.value(u"formulario").toObject(), f, error)) return false;
        t.formulario = std::move(f);
    }
    return true;
}

// Reads only the first 128 bytes, enough for the 37 that EsReporteGuardado compares. A file that
// cannot be opened gives no bytes and so does not match the mark.
QByteArray inicio(const QString &archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(128);
}

} // namespace

ResultadoSalida GuardaReporte(const TablaReporte &tabla, const QString &archivo)
{
    QJsonObject o;
    // The mark goes first: QJsonObject keeps its keys in order, and "formato" sorts before "tabla".
    o.insert(QStringLiteral("formato"), kMarca);
    o.insert(QStringLiteral("tabla"), tablaJson(tabla));
    o.insert(QStringLiteral("version"), kVersion);
    QSaveFile f(archivo);
    // Compact output is required: EsReporteGuardado looks for the mark with no spaces or line
    // breaks before it. QSaveFile writes to a temporary file and replaces the target only at
    // commit, so a failure in any of the three steps leaves an earlier file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(o).toJson(QJsonDocument::Compact)) < 0 || !f.commit())
        return {false, QStringLiteral("No se pudo escribir el archivo %1: %2").arg(archivo, f.errorString()), false};
    return {true, {}, false};
}

// Looks only at the start of the file, without parsing it. True therefore does not promise that
// LeeReporteGuardado will accept the rest.
bool EsReporteGuardado(const QString &archivo)
{
    const QByteArray marca = "{\"formato\":\"" + kMarca.toUtf8() + '"';
    return inicio(archivo).startsWith(marca);
}

bool LeeReporteGuardado(const QString &archivo, TablaReporte &tabla, QString &error)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("No se pudo leer el reporte guardado %1: %2").arg(archivo, f.errorString());
        return false;
    }
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(f.readAll(), &e);
    const QJsonObject o = d.object();
    // When parsing fails the document is empty and so is its object, so taking the object before
    // this test does no harm. Broken JSON and JSON without the mark get the same message.
    if (e.error != QJsonParseError::NoError || o.value(u"formato").toString() != kMarca) {
        error = QStringLiteral("El archivo %1 no es un reporte guardado").arg(archivo);
        return false;
    }
    // Only newer versions are refused. Version 1 passes, and its table comes back with no form
    // because the key is not there.
    if (o.value(u"version").toInt() > kVersion) {
        error = QStringLiteral("El reporte guardado %1 es de una versión más nueva del programa").arg(archivo);
        return false;
    }
    // The inner functions know what is wrong but not in which file; their reason is collected here
    // and joined to the file name.
    QString detalle;
    if (!deTablaJson(o.value(u"tabla").toObject(), tabla, detalle)) {
        error = QStringLiteral("El reporte guardado %1 está dañado: %2").arg(archivo, detalle);
        return false;
    }
    return true;
}

ResultadoSalida GeneraReporteGuardado(DLL_BaseDatos &base, const SolicitudReporte &solicitud)
{
    // The name is checked first so that a request without one fails before the database is read.
    if (solicitud.archivoSalida.trimmed().isEmpty())
        return {false, QStringLiteral("Falta el nombre del archivo de salida del reporte"), false};
    TablaReporte tabla;
    const ResultadoSalida lectura = LeeTablaReporte(base, solicitud, tabla);
    // A failed reading is returned as it came, with its own message, and the output file is not
    // touched.
    if (!lectura.ok) return lectura;
    return GuardaReporte(tabla, solicitud.archivoSalida);
}
