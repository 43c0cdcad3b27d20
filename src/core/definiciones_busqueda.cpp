/*
 * Keeps the search definitions (a name, a table, its columns and an extra text) as fixed-length
 * records in a file, and turns them into column lists for queries. The file is prepared from an
 * installed copy or from built-in defaults, read whole into a vector, and searched by table name
 * without regard to case. ArmaCamposConStock builds the column list from the first fitting record,
 * while RegistrosVerificados drops records that the database does not bear out. A second file
 * holds column widths as quoted text lines, one per table, and is replaced through an auxiliary
 * file. Writers of records raise errors; readers give an empty list instead.
 */
#include "core/definiciones_busqueda.h"

#include "platform/basedatos.h"
#include "platform/error_ejecucion.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

QByteArray campo(const QString &texto, int largo)
{
    // One byte a character: the single-byte Latin-1 page; what it cannot
    // hold becomes "?".
    QByteArray b = texto.left(largo).toLatin1();
    // The text was cut to largo characters and Latin-1 gives one byte for each, so the count of
    // blanks cannot fall below zero. A field of exact length gets none.
    b.append(QByteArray(largo - b.size(), ' '));
    return b;
}

} // namespace

QByteArray RegistroConsulta::aBytes() const
{
    // The four fields and the two bytes of the line end must add up to kLargo, because readers
    // step through the file by that length. A field of another width would shift every record
    // after it.
    QByteArray r;
    r.reserve(kLargo);
    r += campo(Nombre, kLargoNombre);
    r += campo(Tabla, kLargoTabla);
    r += campo(Campos, kLargoCampos);
    r += campo(Extra, kLargoExtra);
    r += "\r\n";
    return r;
}

RegistroConsulta RegistroConsulta::desdeBytes(const QByteArray &bytes)
{
    RegistroConsulta r;
    int p = 0;
    // Each call takes the next slice, so the calls below must keep the order used by aBytes. The
    // fields keep their padding blanks, which is why readers clean them before comparing, and the
    // line end is left unread. Past the end of the bytes a field comes out short or empty.
    auto toma = [&](int largo) {
        const QString t = QString::fromLatin1(bytes.mid(p, largo));
        p += largo;
        return t;
    };
    r.Nombre = toma(kLargoNombre);
    r.Tabla = toma(kLargoTabla);
    r.Campos = toma(kLargoCampos);
    r.Extra = toma(kLargoExtra);
    return r;
}

QVector<RegistroConsulta> DefinicionesBusquedaPorDefecto()
{
    struct Def { const char *nombre, *tabla, *campos; };
    static const Def defs[] = {
        {"ARTICULOS", "V_DESKORA", "|DESCRIPCION|IDARTICULO|"},
        {"CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"},
        {"PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"},
        {"CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
        {"VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"},
        {"TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"},
        {"MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"},
        {"CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|"},
        {"TAREAS", "V_TA_Tareas  ", "|Descripcion|IdTarea| "},
        {"UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|"},
        {"DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|"},
    };
    QVector<RegistroConsulta> r;
    // Extra stays empty in all of these. The trim on the columns matters for an entry such as
    // "|Descripcion|IdTarea| ", whose last blank would otherwise hide the closing bar.
    for (const Def &d : defs) {
        RegistroConsulta c;
        c.Nombre = QString::fromLatin1(d.nombre).trimmed();
        c.Tabla = QString::fromLatin1(d.tabla);   // as given: the padding hides its blanks
        c.Campos = QString::fromLatin1(d.campos).trimmed();
        r.append(c);
    }
    return r;
}

// Adds records by rewriting the whole file: the old content is read, cut to whole records,
// extended and written back. A missing file counts as empty. It does not look for records already
// there with the same table; searches take the first one, so an earlier record wins over one added
// here.
void AgregaRegistrosConsulta(const QString &ruta, const QVector<RegistroConsulta> &registros)
{
    QByteArray contenido;
    QFile actual(ruta);
    if (actual.exists()) {
        if (!actual.open(QIODevice::ReadOnly))
            throw ErrorEjecucion(75, QStringLiteral("Error de acceso a la ruta o el archivo: %1").arg(ruta));
        contenido = actual.readAll();
        actual.close();
    }
    // A new record goes after the last whole one.
    qint64 registros0 = contenido.size() / RegistroConsulta::kLargo;
    // Integer division drops a partial tail: a file of two and a half records keeps two. Without
    // the cut the new records would start off the kLargo grid and be misread.
    contenido.truncate(registros0 * RegistroConsulta::kLargo);
    // The limit counts old and new records together and is tested before writing, so a refusal
    // leaves the file as it was.
    if (registros0 + registros.size() > RegistroConsulta::kMaximoRegistros)
        throw ErrorEjecucion(6, QStringLiteral("Desbordamiento"));
    for (const RegistroConsulta &r : registros) contenido += r.aBytes();

    QString error;
    if (!DLL_Sistema::EscribeArchivoPrivado(ruta, contenido, &error))
        throw ErrorEjecucion(75, QStringLiteral("No se pudo escribir %1: %2").arg(ruta, error));
}

// The defaults go after whatever records the file already holds; they do not replace them.
void CargaDefinicionesBusqueda(const QString &ruta)
{
    AgregaRegistrosConsulta(ruta, DefinicionesBusquedaPorDefecto());
}

QString RutaDefinicionesBusqueda()
{
    return DLL_Utilidades::CarpetaConBarra(DLL_Sistema::CarpetaDatosUsuario()) + QStringLiteral("consultas.kvz");
}

void PreparaDefinicionesBusqueda(const QString &ruta, const QString &carpetaPrograma)
{
    const QString instalada = ArchivoEnCarpeta(carpetaPrograma, QStringLiteral("consultas.kvz"));
    QFile f(instalada);
    // Without a readable installed file the built-in definitions are used. Otherwise the installed
    // one is copied byte for byte over ruta, replacing what was there, with no check of its
    // records.
    if (!QFileInfo(instalada).isFile() || !f.open(QIODevice::ReadOnly)) {
        CargaDefinicionesBusqueda(ruta);
        return;
    }
    QString error;
    if (!DLL_Sistema::EscribeArchivoPrivado(ruta, f.readAll(), &error))
        throw ErrorEjecucion(75, QStringLiteral("No se pudo escribir %1: %2").arg(ruta, error));
}

// A file that cannot be opened gives an empty vector, the same as an empty file. The loop takes a
// record only when all its bytes are there, so a partial tail is passed over.
QVector<RegistroConsulta> LeeRegistrosConsulta(const QString &ruta)
{
    QVector<RegistroConsulta> r;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return r;
    const QByteArray todo = f.readAll();
    for (qint64 p = 0; p + RegistroConsulta::kLargo <= todo.size(); p += RegistroConsulta::kLargo)
        r.append(RegistroConsulta::desdeBytes(todo.mid(p, RegistroConsulta::kLargo)));
    return r;
}

// ---- reading definitions ---------------------------------------------------

namespace {

bool igualDefinicionesBusqueda(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Record fields come padded to a fixed width, so they have to go through here before being
// compared or used as names.
QString limpio(const QString &campo)
{
    return DLL_Utilidades::QuitaCaracteres(campo, QString(QChar(0)), QString(QChar(0xFF))).trimmed();
}

} // namespace

QString QuitaNulos(const QString &texto)
{
    return DLL_Utilidades::QuitaNulos(texto);
}

QString TablaDeRegistro(const RegistroConsulta &r) { return limpio(r.Tabla); }
QString ExtraDeRegistro(const RegistroConsulta &r) { return limpio(r.Extra); }

// Gives the position of the first record for that table, or -1. Only the table counts, not the
// record's name.
int BuscaRegistroConsulta(const QVector<RegistroConsulta> &registros, const QString &tabla)
{
    const QString buscada = tabla.trimmed();
    for (int i = 0; i < registros.size(); ++i)
        if (igualDefinicionesBusqueda(TablaDeRegistro(registros[i]), buscada)) return i;
    return -1;
}

// Fills Campos with a comma-separated column list for Tabla and CampoBusqueda with the first
// column of it. Both are cleared first, so nothing of the caller's earlier values survives. The
// stock table may borrow the columns of the article view, so one definition serves both.
void ArmaCamposConStock(const QVector<RegistroConsulta> &registros, const QString &Tabla, QString &Campos,
                        QString &CampoBusqueda, bool mostrarStock)
{
    static const QString kArticulos = QStringLiteral("V_DESKORA");
    static const QString kStock = QStringLiteral("STK_MA_ARTICULOS");
    const QString pedida = Tabla.trimmed();
    CampoBusqueda.clear();
    Campos.clear();

    auto tomaColumnas = [&](const RegistroConsulta &r) {
        QString lista;
        if (igualDefinicionesBusqueda(pedida, kStock) || igualDefinicionesBusqueda(pedida, kArticulos)) {
            lista = QuitaNulos(r.Campos);
            // The closing bar goes before the replacement, since every bar turns into a comma plus
            // a table prefix and the last would leave a prefix with no column. For V_DESKORA,
            // "|DESCRIPCION|IDARTICULO|" becomes ",V_DESKORA.DESCRIPCION,V_DESKORA.IDARTICULO",
            // and the leading comma is removed below. The prefix is the table asked for, not the
            // one in the record.
            if (lista.endsWith(u'|')) lista.chop(1);
            lista.replace(u'|', u',' + (igualDefinicionesBusqueda(pedida, kStock) ? kStock : kArticulos) + u'.');
        } else {
            lista = r.Campos;
            // Other tables get no prefix: "|RAZON_SOCIAL|CODIGO|" ends as "RAZON_SOCIAL,CODIGO",
            // with RAZON_SOCIAL as the search column.
            lista.replace(u'|', u',');
        }
        lista = lista.trimmed();
        if (lista.startsWith(u',')) lista.remove(0, 1);
        if (lista.endsWith(u',')) lista.chop(1);
        Campos = lista;
        // A list of one column searches that one.
        const qsizetype coma = lista.indexOf(u',');
        CampoBusqueda = coma < 0 ? lista.trimmed() : lista.left(coma);
    };

    // The first fitting record in file order wins. For the stock table that may be its own record,
    // taken as it stands, or the article view's, which gets the stock columns added.
    for (const RegistroConsulta &r : registros) {
        const QString tabla = TablaDeRegistro(r);
        if (igualDefinicionesBusqueda(tabla, pedida)) {
            tomaColumnas(r);
            break;
        }
        if (igualDefinicionesBusqueda(tabla, kArticulos) && igualDefinicionesBusqueda(pedida, kStock)) {
            tomaColumnas(r);
            // Added after tomaColumnas has set CampoBusqueda, so the search column is still the
            // first article column.
            Campos += mostrarStock ? QStringLiteral(",Deposito,Stock,PuntoPedido") : QStringLiteral(",Deposito");
            break;
        }
    }
    // No record, or one without columns, asks for every column. CampoBusqueda is then empty, and
    // the caller has to allow for that.
    if (Campos.trimmed().isEmpty()) Campos = QStringLiteral("*");
}

void ArmaCamposConStock(const QString &ruta, const QString &Tabla, QString &Campos, QString &CampoBusqueda,
                        bool mostrarStock)
{
    // Reads the file again on each call, so changes to it show at once; a file that cannot be read
    // ends in "*".
    ArmaCamposConStock(LeeRegistrosConsulta(ruta), Tabla, Campos, CampoBusqueda, mostrarStock);
}

// ---- checking definitions against the database ---------------------------

namespace {

// Accepts unaccented letters, digits and underscores, not starting with a digit. A name with a
// schema, such as "dbo.X", or with brackets or blanks is refused.
bool nombreLlano(const QString &nombre)
{
    static const QRegularExpression llano(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return llano.match(nombre).hasMatch();
}

} // namespace

QStringList ColumnasDeRegistro(const RegistroConsulta &r)
{
    QStringList columnas;
    // The bars at both ends give empty pieces, which are skipped: "|NOMBRE|IDTECNICO|" yields
    // NOMBRE and IDTECNICO.
    for (const QString &c : QuitaNulos(r.Campos).split(u'|'))
        if (!c.trimmed().isEmpty()) columnas << c.trimmed();
    return columnas;
}

// Checks the table and then each column, stopping at the first fault. motivo may be null and is
// written only on failure. Extra is not looked at, and a record with no columns passes.
bool VerificaRegistroConsulta(DLL_BaseDatos &base, const RegistroConsulta &r, QString *motivo)
{
    auto falla = [motivo](const QString &m) {
        if (motivo) *motivo = m;
        return false;
    };
    const QString tabla = TablaDeRegistro(r);
    // The name is tested for its form before the database is asked about it.
    if (!nombreLlano(tabla)) return falla(QStringLiteral("\"%1\" no es un nombre de tabla").arg(tabla));
    QSet<QString> conocidas;
    // Column names are held in capitals because definitions and database may differ in case. An
    // empty set is read as a missing table.
    for (const DLL_BaseDatos::ColumnaTabla &c : base.ColumnasTabla(tabla)) conocidas.insert(c.nombre.toUpper());
    if (conocidas.isEmpty()) return falla(QStringLiteral("la tabla %1 no existe en la base de datos").arg(tabla));
    for (const QString &c : ColumnasDeRegistro(r)) {
        if (!nombreLlano(c)) return falla(QStringLiteral("\"%1\" no es un nombre de columna").arg(c));
        if (!conocidas.contains(c.toUpper())) return falla(QStringLiteral("la columna %1 no existe en %2").arg(c, tabla));
    }
    return true;
}

// Keeps the records in their order, leaving out those that fail the check, with a line in omitidos
// for each when the caller wants them.
QVector<RegistroConsulta> RegistrosVerificados(DLL_BaseDatos &base, const QVector<RegistroConsulta> &registros,
                                              const QStringList &tablas, QStringList *omitidos)
{
    QVector<RegistroConsulta> r;
    for (const RegistroConsulta &x : registros) {
        const QString tabla = TablaDeRegistro(x);
        // Only records for the tables listed are checked against the database; the others pass
        // through unchecked, which spares a catalogue query for each.
        const bool leida = std::any_of(tablas.begin(), tablas.end(), [&](const QString &t) { return igualDefinicionesBusqueda(t.trimmed(), tabla); });
        QString motivo;
        if (leida && !VerificaRegistroConsulta(base, x, &motivo)) {
            if (omitidos)
                *omitidos << QStringLiteral("La definicion de consulta %1 (%2) no se usa: %3")
                                 .arg(QuitaNulos(x.Nombre).trimmed(), tabla, motivo);
            continue;
        }
        r.append(x);
    }
    return r;
}

// Finds a file whatever the case of its name, as needed where the file system tells capitals
// apart: "consultas.kvz" also finds "CONSULTAS.KVZ". The exact name goes first. When nothing
// matches, the path with the name as given comes back, so a caller can create the file there.
QString ArchivoEnCarpeta(const QString &carpeta, const QString &nombre)
{
    const QDir dir(carpeta);
    if (QFileInfo::exists(dir.filePath(nombre))) return dir.filePath(nombre);
    const QStringList hay = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &f : hay)
        if (igualDefinicionesBusqueda(f, nombre)) return dir.filePath(f);
    return dir.filePath(nombre);
}

// ---- cattle-batch definitions and column widths ---------------------------

bool AgregaConsultaTropa(const QString &carpeta, const QString &Tabla)
{
    struct Tropa { const char *tabla, *nombre, *campos, *anchos; };
    // Columns and widths pair up by position, seven in the first entry and nine in the second, so
    // a column added to one list needs its width in the other. The column lists open with a bar;
    // the width lists do not.
    static const Tropa tropas[] = {
        {"v_mv_tropa", "TROPA", "|FechaDte|Dte|IdTropa|Patente|Chofer|NroGuia|CuitVendedor|",
         "1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|1933.724|"},
        {"V_MV_TROPA_STOCK", "TROPA_STOCK", "|idTropa|categoria|secuencia|lado|kg|comprador|fecha|idPlanilla|id|",
         "1354.115|1079.327|1004.539|659.4944|1603.976|1575.081|1679.898|419.8328|419.8328|"},
    };
    for (const Tropa &t : tropas) {
        if (!igualDefinicionesBusqueda(Tabla, QLatin1StringView(t.tabla))) continue;
        RegistroConsulta r;
        r.Nombre = QString::fromLatin1(t.nombre);
        // The caller's spelling of the table is stored, not the one in the list above.
        r.Tabla = Tabla;
        r.Campos = QString::fromLatin1(t.campos);
        try {
            // The record goes in first: if that fails, the widths file is not touched and the
            // answer is false.
            AgregaRegistrosConsulta(ArchivoEnCarpeta(carpeta, QStringLiteral("CONSULTAS.KVZ")), {r});
        } catch (const std::exception &) {
            return false;
        }
        // The answer below tells of the record alone, whatever comes of saving the widths. A table
        // not in the list gives false with nothing written.
        ActualizaConsultasLen(carpeta, Tabla, QString::fromLatin1(t.anchos));
        return true;
    }
    return false;
}

QString LineaConsultasLen(const QString &nombre, const QString &anchos)
{
    // Neither text may hold a double quote, since LeeLineaConsultasLen takes the next quote as the
    // end of the item.
    return u'"' + nombre + QStringLiteral("\",\"") + anchos + u'"';
}

bool LeeLineaConsultasLen(const QString &linea, QString *nombre, QString *anchos)
{
    // Two items, each in double quotes (or bare), separated by a comma.
    QStringList items;
    // Reads the line from left to right, one item a turn. For "TROPA","10|20|" the first turn
    // gives TROPA and skips the comma, the second gives 10|20|. Anything after the second item is
    // ignored.
    qsizetype i = 0;
    const qsizetype n = linea.size();
    while (i < n && items.size() < 2) {
        while (i < n && linea.at(i) == u' ') ++i;
        if (i < n && linea.at(i) == u'"') {
            const qsizetype fin = linea.indexOf(u'"', i + 1);
            // An opening quote without its closing one makes the whole line unreadable.
            if (fin < 0) return false;
            items << linea.mid(i + 1, fin - i - 1);
            i = fin + 1;
            while (i < n && linea.at(i) != u',') ++i;
        } else {
            qsizetype fin = linea.indexOf(u',', i);
            if (fin < 0) fin = n;
            items << linea.mid(i, fin - i).trimmed();
            i = fin;
        }
        if (i < n && linea.at(i) == u',') ++i;
    }
    // nombre and anchos are written only once both items are there, so on failure they keep their
    // values. Both pointers must be valid.
    if (items.size() < 2) return false;
    *nombre = items[0];
    *anchos = items[1];
    return true;
}

// Sets the widths of one table by rewriting the file: its old lines are left out, the others are
// copied, and the new line goes last. Any failure returns false with the existing file still in
// place.
bool ActualizaConsultasLen(const QString &carpeta, const QString &Nombre, const QString &Anchos)
{
    const QString destino = ArchivoEnCarpeta(carpeta, QStringLiteral("CONSULTASLEN.KVZ"));
    const QString auxiliar = QDir(carpeta).filePath(QStringLiteral("CONSULTASLEN.AUX"));

    QByteArray nuevo;
    QFile actual(destino);
    if (actual.exists()) {
        // A file that cannot be read is left alone rather than replaced.
        if (!actual.open(QIODevice::ReadOnly)) return false;
        const QString todo = QString::fromLatin1(actual.readAll());
        actual.close();
        for (QString linea : todo.split(u'\n')) {
            // The split is on the line feed alone, so files with either kind of line end are read;
            // all are written back with "\r\n".
            if (linea.endsWith(u'\r')) linea.chop(1);
            if (linea.trimmed().isEmpty()) continue;
            QString nombre, anchos;
            // A line that can be read is written again in the quoted form; one that cannot is kept
            // as it is, so foreign content is not lost.
            if (LeeLineaConsultasLen(linea, &nombre, &anchos)) {
                if (igualDefinicionesBusqueda(nombre, Nombre)) continue;
                linea = LineaConsultasLen(nombre, anchos);
            }
            nuevo += linea.toLatin1() + "\r\n";
        }
    }
    nuevo += LineaConsultasLen(Nombre, Anchos).toLatin1() + "\r\n";

    QFile aux(auxiliar);
    if (!aux.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // The bytes are forced to disk before the rename, so that a crash cannot leave the final name
    // on a half-written file. The auxiliary file sits in the same folder because a rename cannot
    // cross file systems.
    const bool escrito = aux.write(nuevo) == nuevo.size() && aux.flush() && ::fsync(aux.handle()) == 0;
    aux.close();
    if (!escrito || std::rename(QFile::encodeName(auxiliar).constData(), QFile::encodeName(destino).constData()) != 0) {
        // Whether the write or the rename failed, the auxiliary file is removed so no leftover
        // stays in the folder.
        QFile::remove(auxiliar);
        return false;
    }
    return true;
}
