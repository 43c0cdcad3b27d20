/*
 * Finds the JSON definition of a report, reads it and checks it into a DefinicionReporte. A report
 * name or report file path is first resolved to a definition path; the bytes are then read with a
 * size limit, parsed, laid over the definitions named by "base", and validated key by key.
 * Problems found while merging or validating travel as an exception that DefinicionDesdeJson turns
 * into false and a Spanish message, so callers see a bool and an error text. The result is copied
 * out after the whole definition has passed, which leaves the caller's definition as it was on
 * failure.
 */
#include "platform/salida_reporte_definicion.h"

#include "platform/formula_seleccion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The environment variable wins over the program folder, and a relative value is resolved against
// the current folder; an empty value counts as not set. The folder is worked out again at each
// call and is not checked for existence, so a wrong one shows up later as a missing definition
// file.
QString CarpetaReportes()
{
    const QString env = qEnvironmentVariable("V_TESKA_REPORTES");
    if (!env.isEmpty()) return QDir(env).absolutePath();
    // applicationDirPath needs a living application object, so code that runs without one falls
    // back to the current folder.
    const QString programa =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(programa).filePath(QStringLiteral("reportes"));
}

namespace {

// Keeps a name inside the folder it is joined to: the first character is a letter, digit or
// underscore, and the rest may add spaces, dots and hyphens. With no slash allowed and no leading
// dot, "Ventas 2.a" passes while "../Ventas", ".x", an accented name and an empty one are refused.
// It does not trim, so callers pass the name already trimmed.
bool esNombreArchivo(const QString &n)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_ .\\-]*$"));
    return re.match(n).hasMatch();
}

} // namespace

// Gives a path in every case, whether or not the file exists, so that callers can name the
// expected file in their messages. A caller that needs a real file has to test for it.
QString ArchivoDefinicion(const QString &nombreReporte)
{
    const QDir carpeta(CarpetaReportes());
    const QString buscado = nombreReporte.trimmed() + QStringLiteral(".json");
    // A name that fails the check skips the folder search; the callers refuse such a name by
    // running the same check themselves.
    if (!esNombreArchivo(nombreReporte.trimmed())) return carpeta.filePath(buscado);
    // The exact spelling is tried first: it avoids listing the folder, and it decides between two
    // files whose names differ just in letter case.
    if (carpeta.exists(buscado)) return carpeta.filePath(buscado);
    // The suite names its reports in any letter case.
    const QStringList todos = carpeta.entryList({QStringLiteral("*.json")}, QDir::Files);
    for (const QString &f : todos)
        if (f.compare(buscado, Qt::CaseInsensitive) == 0) return carpeta.filePath(f);
    // Nothing matched, so the path keeps the spelling that was asked for.
    return carpeta.filePath(buscado);
}

namespace {

// A definition is a small text file: more than this is no definition.
constexpr qint64 kTamanoMaximo = 4 * 1024 * 1024;

// Reads a regular file whole. Anything else under the name (a named pipe, a
// device, a folder) is refused without waiting on it: it is opened without
// blocking and looked at before any byte is read.
bool leeArchivoRegular(const QString &ruta, QByteArray &datos, QString &error)
{
    // The flags also keep the descriptor out of child processes and stop a terminal device from
    // becoming the controlling terminal of the program.
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = QStringLiteral("no se pudo abrir (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // The type and size are asked of the open descriptor and not of the path, so they describe the
    // same file that is read below even if the name is given to another file meanwhile.
    struct stat st {};
    bool bien = ::fstat(fd, &st) == 0;
    if (!bien) error = QStringLiteral("no se pudo consultar (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    else if (!S_ISREG(st.st_mode)) error = QStringLiteral("no es un archivo común");
    else if (st.st_size > kTamanoMaximo) error = QStringLiteral("tiene más de %1 bytes").arg(kTamanoMaximo);
    // An empty error is the sign of success here and again after the loop, so the caller must hand
    // in an empty text; one left over from an earlier failure would make a good file fail.
    bien = bien && error.isEmpty();
    if (bien) {
        datos.resize(qsizetype(st.st_size));
        qsizetype leidos = 0;
        // A read may return fewer bytes than asked, so it repeats until the size seen by fstat is
        // filled. A read interrupted by a signal is tried again, and a return of 0 means the file
        // ended early, which stops the loop without an error.
        while (bien && leidos < datos.size()) {
            const ssize_t n = ::read(fd, datos.data() + leidos, size_t(datos.size() - leidos));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) error = QStringLiteral("no se pudo leer (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
            bien = n > 0;
            if (n > 0) leidos += n;
        }
        // Cuts the buffer to what was really read. If fstat said 500 bytes and the file now ends
        // at 300, the 200 unfilled bytes are dropped and the call still succeeds; the JSON parser
        // then judges the text.
        datos.resize(leidos);
        bien = error.isEmpty();
    }
    ::close(fd);
    return bien;
}

} // namespace

// Tests the name first because ArchivoDefinicion returns a path for a bad name too. A folder
// called X.json does not count, and the content is not looked at, so true does not promise that
// the definition can be read.
bool ExisteDefinicionReporte(const QString &nombreReporte)
{
    return esNombreArchivo(nombreReporte.trimmed()) && QFileInfo(ArchivoDefinicion(nombreReporte)).isFile();
}

namespace {

// Thrown by the reader and by the merging of bases, and caught in DefinicionDesdeJson, which puts
// the report's origin before the detail. Code that calls either of them from elsewhere needs its
// own catch, or the exception leaves the module.
struct FallaSalidaReporteDefinicion {
    QString detalle;
};

// The widest column, in characters: wider than any page.
constexpr double kAnchoMaximo = 1000;

// Holds no state: each method takes the JSON object and the key, and checks type and range before
// giving the value back. The "lugar" argument is the Spanish phrase that tells the writer of the
// definition where the problem is, such as "la columna 3". The first problem found ends the
// reading.
class LectorSalidaReporteDefinicion {
public:

    // Refuses keys the format does not have: a misspelt key is never ignored.
    void soloClaves(const QJsonObject &o, std::initializer_list<const char *> claves, const QString &lugar) const
    {
        // Keys are compared with their letter case, so "Titulo" is refused where "titulo" is
        // expected. A new key must be added to the list its caller passes as well as read, or
        // definitions that use it are rejected.
        QSet<QString> validas;
        for (const char *c : claves) validas.insert(QLatin1StringView(c));
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!validas.contains(it.key())) throw FallaSalidaReporteDefinicion{QStringLiteral("clave desconocida \"%1\" en %2").arg(it.key(), lugar)};
    }
    QString texto(const QJsonObject &o, const char *clave, const QString &lugar, bool obligatoria = false) const
    {
        // A missing optional key gives an empty text, but a key present with null or a number is
        // an error. The text is returned untrimmed, since blanks can matter in labels; callers
        // that need a bare name trim it themselves. For a required key, blanks alone count as
        // empty.
        const QJsonValue v = o.value(QLatin1StringView(clave));
        if (v.isUndefined() && !obligatoria) return {};
        if (!v.isString() || (obligatoria && v.toString().trimmed().isEmpty()))
            throw FallaSalidaReporteDefinicion{QStringLiteral("\"%1\" de %2 debe ser un texto%3")
                            .arg(QLatin1StringView(clave), lugar, obligatoria ? QStringLiteral(" no vacío") : QString())};
        return v.toString();
    }
    bool logico(const QJsonObject &o, const char *clave, bool defecto, const QString &lugar) const
    {
        // Just the JSON values true and false are accepted: 1 or "true" in quotes is an error and
        // not a guess.
        const QJsonValue v = o.value(QLatin1StringView(clave));
        if (v.isUndefined()) return defecto;
        if (!v.isBool()) throw FallaSalidaReporteDefinicion{QStringLiteral("\"%1\" de %2 debe ser true o false").arg(QLatin1StringView(clave), lugar)};
        return v.toBool();
    }
    // A number from `minimo` to `maximo` (a whole one when `entero`); the
    // message says the range.
    double numero(const QJsonObject &o, const char *clave, double defecto, const QString &lugar, double minimo,
                  double maximo, bool entero) const
    {
        const QJsonValue v = o.value(QLatin1StringView(clave));
        // The default is returned without the range check, which lets it lie outside the range to
        // mark "not given". "decimales" uses this: its range is 0 to 4 and its default -1, so a
        // missing key gives -1 while a written -1 is refused, as is 2.5 because a whole number is
        // asked for.
        if (v.isUndefined()) return defecto;
        const double x = v.toDouble();
        if (!v.isDouble() || !std::isfinite(x) || x < minimo || x > maximo || (entero && x != std::floor(x)))
            throw FallaSalidaReporteDefinicion{QStringLiteral("\"%1\" de %2 debe ser un número%3 de %4 a %5")
                            .arg(QLatin1StringView(clave), lugar, entero ? QStringLiteral(" entero") : QString())
                            .arg(minimo)
                            .arg(maximo)};
        return x;
    }
    QStringList textos(const QJsonObject &o, const char *clave, const QString &lugar) const
    {
        // A missing key and an empty list both give an empty result; a caller that must tell them
        // apart checks for the key first, as "encabezado" does. One element that is not a text
        // rejects the whole list.
        QStringList r;
        const QJsonValue v = o.value(QLatin1StringView(clave));
        if (v.isUndefined()) return r;
        if (!v.isArray()) throw FallaSalidaReporteDefinicion{QStringLiteral("\"%1\" de %2 debe ser una lista de textos").arg(QLatin1StringView(clave), lugar)};
        for (const QJsonValue &e : v.toArray()) {
            if (!e.isString())
                throw FallaSalidaReporteDefinicion{QStringLiteral("\"%1\" de %2 debe ser una lista de textos").arg(QLatin1StringView(clave), lugar)};
            r << e.toString();
        }
        return r;
    }
    QJsonArray objetos(const QJsonObject &o, const char *clave, const QString &lugar) const
    {
        const QJsonValue v = o.value(QLatin1StringView(clave));
        if (v.isUndefined()) return {};
        // toArray gives an empty array for a value of another type, so the loop is harmless then
        // and the first test alone decides.
        bool bien = v.isArray();
        for (const QJsonValue &e : v.toArray()) bien = bien && e.isObject();
        if (!bien) throw FallaSalidaReporteDefinicion{QStringLiteral("\"%1\" de %2 debe ser una lista de objetos").arg(QLatin1StringView(clave), lugar)};
        return v.toArray();
    }
    static std::optional<FormatoCelda> formato(const QString &t)
    {
        // The name is lowered before the comparisons, so the literals below must stay in lower
        // case: "numeroComprobante" in a definition matches "numerocomprobante" here. An empty
        // name means Auto, and an unknown one gives nullopt, which the callers turn into an error.
        const QString f = t.trimmed().toLower();
        if (f.isEmpty()) return FormatoCelda::Auto;
        if (f == u"texto") return FormatoCelda::Texto;
        if (f == u"numero" || f == u"número") return FormatoCelda::Numero;
        if (f == u"importe") return FormatoCelda::Importe;
        if (f == u"fecha") return FormatoCelda::Fecha;
        if (f == u"fechahora") return FormatoCelda::FechaHora;
        if (f == u"comprobante") return FormatoCelda::Comprobante;
        if (f == u"numerocomprobante") return FormatoCelda::NumeroComprobante;
        if (f == u"letracomprobante") return FormatoCelda::LetraComprobante;
        return std::nullopt;
    }
    // The list shown when a format is unknown; it has to be kept in step with the names accepted
    // by formato.
    static QString formatosValidos()
    {
        return QStringLiteral("texto, numero, importe, fecha, fechahora, comprobante, numeroComprobante o letraComprobante");
    }

    // Reads one text of a form. It may take its content from "valor" or from "columna" but not
    // from both, and a fixed "texto" may stand alone or go with either. An "etiqueta" or "sufijo"
    // alone is refused, since there would be nothing for it to accompany.
    TextoFormulario textoFormulario(const QJsonObject &e, const QString &lugar) const
    {
        soloClaves(e, {"texto", "valor", "formato", "decimales", "omiteCero", "etiqueta", "sufijo", "columna"}, lugar);
        TextoFormulario t;
        t.texto = texto(e, "texto", lugar);
        t.valor = texto(e, "valor", lugar);
        t.etiqueta = texto(e, "etiqueta", lugar);
        t.sufijo = texto(e, "sufijo", lugar);
        t.columna = texto(e, "columna", lugar).trimmed();
        if (!t.columna.isEmpty() && !t.valor.trimmed().isEmpty())
            throw FallaSalidaReporteDefinicion{QStringLiteral("%1 lleva \"valor\" o \"columna\", no ambos").arg(lugar)};
        if (t.texto.isEmpty() && t.valor.trimmed().isEmpty() && t.columna.isEmpty())
            throw FallaSalidaReporteDefinicion{QStringLiteral("%1 no tiene \"texto\" ni \"valor\"").arg(lugar)};
        const std::optional<FormatoCelda> f = formato(texto(e, "formato", lugar));
        if (!f) throw FallaSalidaReporteDefinicion{QStringLiteral("\"formato\" de %1 es %2").arg(lugar, formatosValidos())};
        t.formato.formato = *f;
        t.formato.decimales = int(numero(e, "decimales", -1, lugar, 0, 4, true));
        t.formato.omiteCero = logico(e, "omiteCero", false, lugar);
        return t;
    }

    QVector<TextoFormulario> textosFormulario(const QJsonObject &o, const char *clave) const
    {
        QVector<TextoFormulario> r;
        // Counted from 1 for the messages, so the second entry of the list is reported as "el
        // texto 2".
        int n = 0;
        for (const QJsonValue &v : objetos(o, clave, QStringLiteral("\"formulario\""))) {
            const QString lugar = QStringLiteral("el texto %1 de \"%2\"").arg(++n).arg(QLatin1StringView(clave));
            r << textoFormulario(v.toObject(), lugar);
        }
        return r;
    }

    // A single text of a form (the letter, the copy label): an object as
    // the texts of the lists.
    TextoFormulario unTexto(const QJsonObject &o, const char *clave) const
    {
        const QJsonValue v = o.value(QLatin1StringView(clave));
        // A part that is not given becomes a TextoFormulario with its defaults, whereas an empty
        // object {} goes on to textoFormulario and is refused there for having no content.
        if (v.isUndefined()) return {};
        const QString lugar = QStringLiteral("\"%1\" de \"formulario\"").arg(QLatin1StringView(clave));
        if (!v.isObject()) throw FallaSalidaReporteDefinicion{QStringLiteral("%1 debe ser un objeto").arg(lugar)};
        return textoFormulario(v.toObject(), lugar);
    }

    // Every part of a form is optional here, so an empty "formulario" object is accepted. Misspelt
    // keys are refused before any part is read.
    FormularioDefinicion leeFormulario(const QJsonObject &o) const
    {
        const QString lugar = QStringLiteral("\"formulario\"");
        soloClaves(o, {"cabecera", "cabeceraDerecha", "etiquetaCopia", "letra", "codigoLetra", "datos", "datosDerecha",
                       "lineas", "titulos", "copias", "imagen", "anchoImagen", "imagenes", "moneda", "totales", "pie",
                       "fiscal"},
                   lugar);
        FormularioDefinicion f;
        f.cabecera = textosFormulario(o, "cabecera");
        f.cabeceraDerecha = textosFormulario(o, "cabeceraDerecha");
        f.etiquetaCopia = unTexto(o, "etiquetaCopia");
        f.letra = unTexto(o, "letra");
        f.codigoLetra = unTexto(o, "codigoLetra");
        f.datos = textosFormulario(o, "datos");
        f.datosDerecha = textosFormulario(o, "datosDerecha");
        f.lineas = texto(o, "lineas", lugar);
        f.titulos = texto(o, "titulos", lugar);
        f.copias = texto(o, "copias", lugar);
        f.imagen = texto(o, "imagen", lugar);
        f.anchoImagen = numero(o, "anchoImagen", 30, lugar, 5, 150, false);
        int n = 0;
        for (const QJsonValue &v : objetos(o, "imagenes", lugar)) {
            const QJsonObject e = v.toObject();
            const QString donde = QStringLiteral("la imagen %1 de \"imagenes\"").arg(++n);
            soloClaves(e, {"valor", "lugar", "ancho", "posicion"}, donde);
            ImagenFormularioDefinicion i;
            i.valor = texto(e, "valor", donde, true);
            const QString sitio = texto(e, "lugar", donde).trimmed().toLower();
            // A missing or blank "lugar" puts the image in the foot; any word other than
            // "cabecera" or "pie" is an error.
            if (sitio == u"cabecera") i.lugar = ImagenFormularioDefinicion::Cabecera;
            else if (sitio.isEmpty() || sitio == u"pie") i.lugar = ImagenFormularioDefinicion::Pie;
            else throw FallaSalidaReporteDefinicion{QStringLiteral("\"lugar\" de %1 es \"cabecera\" o \"pie\"").arg(donde)};
            i.ancho = numero(e, "ancho", 30, donde, 5, 150, false);
            i.posicion = texto(e, "posicion", donde);
            f.imagenes << i;
        }
        f.moneda = unTexto(o, "moneda");
        f.totales = textosFormulario(o, "totales");
        f.pie = textosFormulario(o, "pie");
        f.fiscal = textosFormulario(o, "fiscal");
        return f;
    }

    // Fills the definition from the merged JSON. The order of the steps matters in two places:
    // "origen" is read before "columnaPuesto", whose check uses the table name, and "columnas"
    // before "anterior", which looks for its column among them. On a failure the definition is
    // left half filled, so the caller passes a local one and discards it.
    void lee(const QJsonObject &raiz, DefinicionReporte &d) const
    {
        const QString general = QStringLiteral("la definición");
        soloClaves(raiz,
                   {"titulo", "encabezado", "origen", "alias", "seleccion", "uniones", "columnaPuesto", "formulas", "columnas",
                    "grupos", "orden", "totalGeneral", "orientacion", "resumen", "ranking", "anterior", "descripcion", "formulario",
                    "vinculos", "subreportes"},
                   general);
        d.titulo = texto(raiz, "titulo", general);
        // Assigned just when the key is present: a missing key keeps what DefinicionReporte starts
        // with, while an empty list written in the definition replaces it.
        if (raiz.contains(QLatin1StringView("encabezado"))) d.encabezado = textos(raiz, "encabezado", general);
        d.origen = texto(raiz, "origen", general, true).trimmed();
        if (!EsNombreTabla(d.origen)) throw FallaSalidaReporteDefinicion{QStringLiteral("\"origen\" no es un nombre de tabla: %1").arg(d.origen)};
        d.alias = texto(raiz, "alias", general).trimmed();
        if (!d.alias.isEmpty() && !EsNombreTabla(d.alias))
            throw FallaSalidaReporteDefinicion{QStringLiteral("\"alias\" no es un nombre de tabla: %1").arg(d.alias)};
        d.seleccion = texto(raiz, "seleccion", general);
        // Presence is kept apart from content: an absent key leaves the member unset, and an empty
        // text sets it to empty and skips the name check. For other values an empty result of
        // CampoSQL means the name cannot be used as a column of the origin table.
        if (raiz.contains(QLatin1StringView("columnaPuesto"))) {
            d.columnaPuesto = texto(raiz, "columnaPuesto", general).trimmed();
            if (!d.columnaPuesto->isEmpty() && CampoSQL(d.origen, *d.columnaPuesto).isEmpty())
                throw FallaSalidaReporteDefinicion{QStringLiteral("\"columnaPuesto\" no es un nombre de columna: %1").arg(*d.columnaPuesto)};
        }

        int n = 0;
        for (const QJsonValue &v : objetos(raiz, "uniones", general)) {
            const QJsonObject o = v.toObject();
            const QString lugar = QStringLiteral("la unión %1").arg(++n);
            soloClaves(o, {"tabla", "alias", "tipo", "en"}, lugar);
            UnionDefinicion u;
            u.tabla = texto(o, "tabla", lugar, true).trimmed();
            u.alias = texto(o, "alias", lugar).trimmed();
            u.en = texto(o, "en", lugar, true);
            const QString tipo = texto(o, "tipo", lugar).trimmed().toLower();
            if (!tipo.isEmpty() && tipo != u"izquierda" && tipo != u"interna")
                throw FallaSalidaReporteDefinicion{QStringLiteral("\"tipo\" de %1 es \"izquierda\" o \"interna\"").arg(lugar)};
            // A join with no "tipo" ends up the same as "izquierda"; just "interna" sets the flag.
            u.interna = tipo == u"interna";
            if (!EsNombreTabla(u.tabla) || (!u.alias.isEmpty() && !EsNombreTabla(u.alias)))
                throw FallaSalidaReporteDefinicion{QStringLiteral("%1 no nombra una tabla válida").arg(lugar)};
            d.uniones << u;
        }

        const QJsonValue formulas = raiz.value(QLatin1StringView("formulas"));
        if (!formulas.isUndefined()) {
            if (!formulas.isObject()) throw FallaSalidaReporteDefinicion{QStringLiteral("\"formulas\" debe ser un objeto de nombre y fórmula")};
            const QJsonObject o = formulas.toObject();
            for (auto it = o.begin(); it != o.end(); ++it) {
                // The name is checked with the parser of formula lines by giving it the key as a
                // line with no value: "Total" is tested as "Total=". The parsed value is discarded
                // and the formula comes from the JSON. QJsonObject walks its keys in sorted order,
                // so the formulas are stored by name and not as written in the file.
                QString nombre, valor;
                if (!it.value().isString() || !PartesLineaFormula(it.key() + u'=', nombre, valor))
                    throw FallaSalidaReporteDefinicion{QStringLiteral("la fórmula \"%1\" debe tener un nombre simple y un texto").arg(it.key())};
                d.formulas << qMakePair(nombre, it.value().toString());
            }
        }

        n = 0;
        for (const QJsonValue &v : objetos(raiz, "columnas", general)) {
            const QJsonObject o = v.toObject();
            const QString lugar = QStringLiteral("la columna %1").arg(++n);
            soloClaves(o, {"titulo", "valor", "formato", "decimales", "total", "acumulado", "ancho", "si", "porcentaje", "omiteCero"},
                       lugar);
            ColumnaDefinicion c;
            c.titulo = texto(o, "titulo", lugar);
            // A column is either a percentage of two named columns or a value of its own.
            // "porcentaje": ["Margen", "Venta"] is accepted without "valor"; a list of one or
            // three names, or the two keys together, is refused.
            if (o.contains(QLatin1StringView("porcentaje"))) {
                const QStringList p = textos(o, "porcentaje", lugar);
                if (p.size() != 2 || o.contains(QLatin1StringView("valor")))
                    throw FallaSalidaReporteDefinicion{QStringLiteral("\"porcentaje\" de %1 nombra dos columnas (y la columna no lleva \"valor\")")
                                    .arg(lugar)};
                c.porcentaje = qMakePair(p.at(0), p.at(1));
            } else {
                c.valor = texto(o, "valor", lugar, true);
            }
            c.si = texto(o, "si", lugar);
            const std::optional<FormatoCelda> f = formato(texto(o, "formato", lugar));
            if (!f)
                throw FallaSalidaReporteDefinicion{QStringLiteral("\"formato\" de %1 es %2").arg(lugar, formatosValidos())};
            c.formato.formato = *f;
            c.formato.decimales = int(numero(o, "decimales", -1, lugar, 0, 4, true));
            // A width of 0 is what a missing key gives, so writing 0 has the same effect as
            // leaving it out.
            c.formato.ancho = numero(o, "ancho", 0, lugar, 0, kAnchoMaximo, false);
            c.formato.omiteCero = logico(o, "omiteCero", false, lugar);
            c.total = logico(o, "total", false, lugar);
            c.acumulado = logico(o, "acumulado", false, lugar);
            // An accumulated column must also have "total" set and cannot be a percentage.
            // "acumulado": true on its own is therefore refused, and adding "total": true makes it
            // valid. The check on "anterior" further down relies on the flag set here.
            if (c.acumulado && (!c.total || c.porcentaje))
                throw FallaSalidaReporteDefinicion{QStringLiteral("%1 es \"acumulado\": lleva \"total\" y un \"valor\"").arg(lugar)};
            d.columnas << c;
        }

        n = 0;
        for (const QJsonValue &v : objetos(raiz, "grupos", general)) {
            const QJsonObject o = v.toObject();
            const QString lugar = QStringLiteral("el grupo %1").arg(++n);
            soloClaves(o, {"valor", "texto", "titulo", "pie", "si"}, lugar);
            GrupoDefinicion g;
            g.valor = texto(o, "valor", lugar, true);
            g.texto = texto(o, "texto", lugar);
            g.titulo = texto(o, "titulo", lugar);
            // A group has its foot unless the definition says false.
            g.pie = logico(o, "pie", true, lugar);
            g.si = texto(o, "si", lugar);
            d.grupos << g;
        }

        d.orden = textos(raiz, "orden", general);
        // The key takes two kinds of value. A text is kept as a condition in totalGeneralSi and
        // leaves totalGeneral untouched; otherwise it must be a bool, with true when it is
        // missing. A number falls to logico and is refused there.
        if (raiz.value(QLatin1StringView("totalGeneral")).isString())
            d.totalGeneralSi = raiz.value(QLatin1StringView("totalGeneral")).toString();
        else
            d.totalGeneral = logico(raiz, "totalGeneral", true, general);
        // Both kinds of value end in one text member: true is stored as the text "true", false as
        // an empty text, and a formula as written. Code that reads the member has a single form to
        // deal with.
        const QJsonValue resumen = raiz.value(QLatin1StringView("resumen"));
        if (resumen.isBool()) d.resumen = resumen.toBool() ? QStringLiteral("true") : QString();
        else if (resumen.isString()) d.resumen = resumen.toString();
        else if (!resumen.isUndefined()) throw FallaSalidaReporteDefinicion{QStringLiteral("\"resumen\" es true, false o una fórmula")};
        const QJsonValue ranking = raiz.value(QLatin1StringView("ranking"));
        if (!ranking.isUndefined()) {
            const QString lugar = QStringLiteral("\"ranking\"");
            if (!ranking.isObject()) throw FallaSalidaReporteDefinicion{QStringLiteral("\"ranking\" debe ser un objeto")};
            const QJsonObject o = ranking.toObject();
            soloClaves(o, {"columna", "descendente", "top"}, lugar);
            RankingDefinicion r;
            r.columna = texto(o, "columna", lugar, true);
            r.descendente = logico(o, "descendente", true, lugar);
            // Read as a text, so a definition writes "10" in quotes; a bare 10 is refused.
            r.top = texto(o, "top", lugar);
            d.ranking = r;
        }
        const QJsonValue anterior = raiz.value(QLatin1StringView("anterior"));
        if (!anterior.isUndefined()) {
            const QString lugar = QStringLiteral("\"anterior\"");
            if (!anterior.isObject()) throw FallaSalidaReporteDefinicion{QStringLiteral("\"anterior\" debe ser un objeto")};
            const QJsonObject o = anterior.toObject();
            soloClaves(o, {"texto", "columna"}, lugar);
            AnteriorDefinicion a;
            a.texto = texto(o, "texto", lugar, true);
            a.columna = texto(o, "columna", lugar, true);
            // Two separate conditions are gathered in one pass: a column with the named title,
            // whatever its letter case, and at least one accumulated column, which need not be the
            // same. With columns "Detalle" and "Saldo" where just "Saldo" is accumulated, naming
            // "detalle" passes; without the accumulated one it fails.
            bool existe = false, acumula = false;
            for (const ColumnaDefinicion &c : d.columnas) {
                existe = existe || c.titulo.compare(a.columna, Qt::CaseInsensitive) == 0;
                acumula = acumula || c.acumulado;
            }
            if (!existe || !acumula)
                throw FallaSalidaReporteDefinicion{
                    QStringLiteral("\"anterior\" nombra una columna del reporte (\"%1\") y el reporte tiene una columna \"acumulado\"")
                        .arg(a.columna)};
            d.anterior = a;
        }
        const QJsonValue vinculos = raiz.value(QLatin1StringView("vinculos"));
        if (!vinculos.isUndefined()) {
            if (!vinculos.isObject()) throw FallaSalidaReporteDefinicion{QStringLiteral("\"vinculos\" debe ser un objeto de campo y campo del reporte principal")};
            const QJsonObject o = vinculos.toObject();
            // The pairs are stored in key order. Blanks are trimmed for the empty test alone, so
            // both texts are kept as written.
            for (auto it = o.begin(); it != o.end(); ++it) {
                if (!it.value().isString() || it.value().toString().trimmed().isEmpty())
                    throw FallaSalidaReporteDefinicion{QStringLiteral("el vínculo de %1 debe nombrar un campo del reporte principal").arg(it.key())};
                d.vinculos << qMakePair(it.key(), it.value().toString());
            }
        }
        const QJsonValue subreportes = raiz.value(QLatin1StringView("subreportes"));
        if (!subreportes.isUndefined()) {
            if (!subreportes.isObject())
                throw FallaSalidaReporteDefinicion{QStringLiteral("\"subreportes\" debe ser un objeto de subreporte pedido y definición")};
            const QJsonObject o = subreportes.toObject();
            for (auto it = o.begin(); it != o.end(); ++it) {
                // toString gives an empty text for a value that is not a string, and the name
                // check refuses that too. Both names are stored trimmed because
                // definicionSubreporte compares the requested one trimmed, and the other serves as
                // a definition name.
                const QString propia = it.value().toString().trimmed();
                if (!it.value().isString() || !esNombreArchivo(propia) || !esNombreArchivo(it.key().trimmed()))
                    throw FallaSalidaReporteDefinicion{
                        QStringLiteral("el subreporte %1 debe nombrar la definición con que se lee").arg(it.key())};
                d.subreportes << qMakePair(it.key().trimmed(), propia);
            }
        }
        const QJsonValue formulario = raiz.value(QLatin1StringView("formulario"));
        if (!formulario.isUndefined()) {
            if (!formulario.isObject()) throw FallaSalidaReporteDefinicion{QStringLiteral("\"formulario\" debe ser un objeto")};
            d.formulario = leeFormulario(formulario.toObject());
        }
        // A missing or blank value leaves the orientation that DefinicionReporte starts with.
        const QString orientacion = texto(raiz, "orientacion", general).trimmed().toLower();
        if (orientacion == u"vertical") d.orientacion = Orientacion::Vertical;
        else if (orientacion == u"horizontal") d.orientacion = Orientacion::Horizontal;
        else if (!orientacion.isEmpty()) throw FallaSalidaReporteDefinicion{QStringLiteral("\"orientacion\" es vertical u horizontal")};
    }
};

// The definition with the keys of the one its "base" names (and of that
// one's base) under its own: "formulas" are joined name by name and
// "formulario" part by part, "uniones" follow the base's, every other key
// replaces the base's.
QJsonObject conBase(QJsonObject raiz, const QString &origen, int profundidad = 0)
{
    // Takes the key out as it reads it: lee does not know "base" and would refuse the definition
    // if it stayed.
    const QJsonValue base = raiz.take(QStringLiteral("base"));
    if (base.isUndefined()) return raiz;
    if (!base.isString() || !esNombreArchivo(base.toString().trimmed()))
        throw FallaSalidaReporteDefinicion{QStringLiteral("\"base\" debe nombrar otra definición")};
    // Stops definitions that name each other in a circle, which would otherwise recurse without
    // end. The first definition has depth 0, so a chain of eight bases is accepted and a ninth is
    // refused, even when no name repeats.
    if (profundidad >= 8) throw FallaSalidaReporteDefinicion{QStringLiteral("\"base\" se nombra a sí misma")};
    const QString nombre = base.toString().trimmed();
    const QString archivo = ArchivoDefinicion(nombre);
    if (!QFileInfo::exists(archivo)) throw FallaSalidaReporteDefinicion{QStringLiteral("falta la definición base %1 (%2)").arg(nombre, archivo)};
    QByteArray datos;
    QString error;
    if (!leeArchivoRegular(archivo, datos, error))
        throw FallaSalidaReporteDefinicion{QStringLiteral("no se puede leer la definición base %1 (%2): %3").arg(nombre, archivo, error)};
    QJsonParseError e{};
    const QJsonDocument doc = QJsonDocument::fromJson(datos, &e);
    if (e.error != QJsonParseError::NoError || !doc.isObject())
        throw FallaSalidaReporteDefinicion{QStringLiteral("la definición base %1 no es un JSON válido").arg(nombre)};
    // The base is completed with its own base before this definition is laid over it, so the
    // definition nearest to the report has the last word.
    QJsonObject r = conBase(doc.object(), origen, profundidad + 1);
    for (auto it = raiz.begin(); it != raiz.end(); ++it) {
        if (it.key() == u"formulas" && it->isObject() && r.value(it.key()).isObject()) {
            // Works on a copy that is put back whole. With A and B in the base and a new B and C
            // here, the result has the base's A, the new B and C.
            QJsonObject formulas = r.value(it.key()).toObject();
            const QJsonObject propias = it->toObject();
            for (auto f = propias.begin(); f != propias.end(); ++f) formulas.insert(f.key(), f.value());
            r.insert(it.key(), formulas);
        } else if (it.key() == u"formulario" && it->isObject() && r.value(it.key()).isObject()) {
            // A form takes its base's parts and replaces those it gives.
            QJsonObject forma = r.value(it.key()).toObject();
            // The replacement goes one level deep: a "pie" given here takes the place of the
            // base's whole list and is not appended to it.
            const QJsonObject propia = it->toObject();
            for (auto f = propia.begin(); f != propia.end(); ++f) forma.insert(f.key(), f.value());
            r.insert(it.key(), forma);
        } else if (it.key() == u"uniones" && it->isArray() && r.value(it.key()).isArray()) {
            // The base's joins keep their place at the front, and the numbers in the messages of
            // lee count them: with two joins in the base, the first one of this definition is
            // reported as "la unión 3".
            QJsonArray uniones = r.value(it.key()).toArray();
            for (const QJsonValue &u : it->toArray()) uniones.append(u);
            r.insert(it.key(), uniones);
        } else {
            // A key of an unexpected type also lands here, for instance "formulas" given as a
            // list. It replaces the base's value, and lee then reports the wrong type.
            r.insert(it.key(), it.value());
        }
    }
    return r;
}

} // namespace

// Parses, merges and validates a definition held in memory. The origin serves for the messages and
// is stored as the definition's file; the name is left for the caller to set. The error text is
// written on failure alone.
bool DefinicionDesdeJson(const QByteArray &json, const QString &origen, DefinicionReporte &definicion, QString &error)
{
    QJsonParseError e{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &e);
    if (e.error != QJsonParseError::NoError || !doc.isObject()) {
        error = QStringLiteral("La definición de reporte %1 no es un JSON válido: %2 (posición %3)")
                    .arg(origen, e.error != QJsonParseError::NoError ? e.errorString() : QStringLiteral("se esperaba un objeto"))
                    .arg(e.offset);
        return false;
    }
    // A local definition takes the reading, so that an exception halfway cannot leave the caller
    // with a mixture of old and new values.
    DefinicionReporte d;
    try {
        // The merge runs inside the try as well, since a missing or unreadable base throws the
        // same exception as a bad key.
        LectorSalidaReporteDefinicion().lee(conBase(doc.object(), origen), d);
    } catch (const FallaSalidaReporteDefinicion &f) {
        error = QStringLiteral("La definición de reporte %1 no se puede usar: %2").arg(origen, f.detalle);
        return false;
    }
    d.archivo = origen;
    definicion = d;
    return true;
}

// Turns a report file path into the path of its definition, looking beside the report file first
// and in the report folder after that. "forms\Factura.rpt" becomes forms/Factura.rpt under the
// report folder, so forms/Factura.json is tried before Factura.json of the report folder. A bare
// "Factura.rpt" stays relative and goes straight to the report folder.
QString ArchivoDefinicionDeReporte(const QString &archivoReporte)
{
    QString ruta = archivoReporte.trimmed();
    ruta.replace(u'\\', u'/');
    // A report file in a folder named from the report folder ("forms/X.rpt").
    if (QDir::isRelativePath(ruta) && ruta.contains(u'/')) ruta = QDir(CarpetaReportes()).filePath(ruta);
    const QFileInfo info(ruta);
    // Removes the last extension alone, so "Ventas.2.rpt" looks for "Ventas.2.json".
    const QString nombre = info.completeBaseName();
    // A report file of a folder of its own (a forms folder, a local copy):
    // the definition beside it, when there is one.
    if (info.isAbsolute() && esNombreArchivo(nombre)) {
        const QDir carpeta = info.absoluteDir();
        const QString buscado = nombre + QStringLiteral(".json");
        if (QFileInfo(carpeta.filePath(buscado)).isFile()) return carpeta.filePath(buscado);
        // The same search in any letter case as ArchivoDefinicion, here in the folder of the
        // report file.
        const QStringList todos = carpeta.entryList({QStringLiteral("*.json")}, QDir::Files);
        for (const QString &f : todos)
            if (f.compare(buscado, Qt::CaseInsensitive) == 0) return carpeta.filePath(f);
    }
    // The fallback may also be a path that does not exist; the reading reports it then.
    return ArchivoDefinicion(nombre);
}

// Finds which definition a requested subreport is read with. The request is trimmed and compared
// in any letter case, and the first match wins; without a match the request itself is the
// definition name, so "subreportes" needs entries just for names that differ.
QString DefinicionReporte::definicionSubreporte(const QString &pedido) const
{
    const QString nombre = pedido.trimmed();
    for (const auto &[pedida, propia] : subreportes)
        if (pedida.compare(nombre, Qt::CaseInsensitive) == 0) return propia;
    return nombre;
}

// Resolves the name in the report folder and leaves the checks to LeeDefinicionDeArchivo.
// Resolving before the name is checked does no harm, because a bad name is turned into a path
// without a search and refused by that call.
bool LeeDefinicionReporte(const QString &nombreReporte, DefinicionReporte &definicion, QString &error)
{
    return LeeDefinicionDeArchivo(nombreReporte.trimmed(), ArchivoDefinicion(nombreReporte.trimmed()), definicion, error);
}

// Takes the name and the file apart, so a definition that lies beside its report file can be read
// under its report's name. The checks go from name to existence to reading to content, each with
// its own message, and the first failure returns.
bool LeeDefinicionDeArchivo(const QString &nombreReporte, const QString &archivo, DefinicionReporte &definicion,
                            QString &error)
{
    const QString nombre = nombreReporte.trimmed();
    if (!esNombreArchivo(nombre)) {
        error = QStringLiteral("El nombre de reporte \"%1\" no es válido").arg(nombre);
        return false;
    }
    if (!QFileInfo::exists(archivo)) {
        error = QStringLiteral("No hay definición para el reporte %1: falta el archivo %2").arg(nombre, archivo);
        return false;
    }
    QByteArray datos;
    QString motivo;
    if (!leeArchivoRegular(archivo, datos, motivo)) {
        error = QStringLiteral("No se puede leer la definición del reporte %1 (%2): %3").arg(nombre, archivo, motivo);
        return false;
    }
    if (!DefinicionDesdeJson(datos, archivo, definicion, error)) return false;
    // Set after the parse because DefinicionDesdeJson overwrites the whole definition; a name
    // stored earlier would be lost.
    definicion.nombre = nombre;
    return true;
}
