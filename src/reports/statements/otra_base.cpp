/*
 * Takes the further database's name from a text file, opens that database, builds the
 * workstation's rows there and copies them into the main table with one insert-select.
 * AgregaOtraBase drives the sequence and stops at the first step that fails, leaving copiada false
 * and filas 0. NombreOtraBase decides whether there is anything to do, and GeneraSQLInsert writes
 * the copy for the engine in use. The order matters: the rows are marked before they are copied,
 * and the further connection is closed before the main one reads them.
 */
#include "reports/statements/otra_base.h"

#include "core/conexiones_registradas.h"
#include "core/errores.h"
#include "core/login_clave.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

const QString kAvisoOtraBase = QStringLiteral("Aviso al operador");

// The 39 columns copied, as the insert and the select name them.
const char *const kColumnas[] = {
    "USUARIO", "CUENTA", "CCOSTO", "SALDO_ANTERIOR", "SALDO_PERIODO", "SALDO_ACTUAL", "NUMERO ASIENTO", "SECUENCIA",
    "FECHA", "VENCIMIENTO", "DETALLE", "TC", "SUCURSAL", "NUMERO", "LETRA", "IMPORTE-DEBE", "IMPORTE-HABER",
    "SALDO_PARCIAL", "Tipo_Reg", "TituloCopiador", "NroComprobanteBancario", "ConVto", "OrdenDeCompra", "AP_TCO",
    "AP_SUCURSAL", "AP_NUMERO", "AP_LETRA", "IdVendedor", "IdComprobante", "EsSaldoApertura", "Cotizacion", "Moneda",
    "IdCajas", "Adicional1", "Adicional2", "Adicional3", "Adicional4", "Adicional5", "Adicional6"};

// The text after each column, as the suite's statement writes it.
const char *const kFinales[] = {" ,", "  ,", ",", " ,", " ,", " ,", ",", " ,", " ,", " ,", " ,", " ,", " ,",
                                " ,", " ,", " ,", ",",   " ,", " ,", " ,", " ,", " ,", " ,", " ,", " ,", " ,",
                                " ,", " ,", " ,", ",",  " ,", " ,", " ,", " ,", " ,", " ,", " ,", " ,", ""};

void avisa(const QString &mensaje) { Cajas().Muestra(mensaje, EstiloCaja::Exclamacion + EstiloCaja::Aceptar, kAvisoOtraBase); }

} // namespace

QString ArchivoBasesMar(const QString &carpetaUsuario, const QString &carpetaPrograma)
{
    // The user's folder is searched first, so a file there hides the one in the program folder.
    // The names are compared one by one because, on a file system that heeds letter case, opening
    // a fixed name would miss BASESMAR.TXT.
    for (const QString &carpeta : {carpetaUsuario.isEmpty() ? DLL_Sistema::CarpetaConfiguracion() : carpetaUsuario,
                                   carpetaPrograma.isEmpty() ? DLL_Sistema::CarpetaPrograma() : carpetaPrograma}) {
        const QDir dir(carpeta);
        for (const QString &n : dir.entryList(QDir::Files))
            if (n.compare(QStringLiteral("BasesMar.txt"), Qt::CaseInsensitive) == 0) return dir.filePath(n);
    }
    return {};
}

std::optional<QString> NombreOtraBase(const QString &archivo)
{
    if (archivo.isEmpty()) return std::nullopt;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QString t = QString::fromLocal8Bit(f.readAll());
    qsizetype i = 0;
    while (i < t.size() && (t[i] == u' ' || t[i] == u'\t' || t[i] == u'\r' || t[i] == u'\n')) ++i;
    // A quoted name runs to the next double quote and keeps its commas: "Sur, 2",x gives Sur, 2.
    // With no closing quote it takes the rest of the text. An unquoted name stops at a comma or
    // line end and is trimmed, so Mar ,x gives Mar.
    if (i < t.size() && t[i] == u'"') {
        const qsizetype cierre = t.indexOf(u'"', i + 1);
        return t.mid(i + 1, (cierre < 0 ? t.size() : cierre) - i - 1);
    }
    qsizetype fin = i;
    while (fin < t.size() && t[fin] != u',' && t[fin] != u'\r' && t[fin] != u'\n') ++fin;
    return t.mid(i, fin - i).trimmed();
}

QString GeneraSQLInsert(const QString &Db, const QString &SR, bool embebido, const QString &esquema)
{
    // Names cannot be bound as parameters, so each one must match a pattern before it goes into
    // the SQL text. Datos-2 fails the database pattern and gives an empty statement; the server
    // pattern also admits dots, hyphens and a backslash, as in SRV\UNO.
    static const QRegularExpression nombre(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QString origen;
    if (embebido) {
        if (!nombre.match(esquema).hasMatch()) return {};
        origen = esquema + QStringLiteral(".aux_mayores");
    } else {
        static const QRegularExpression servidor(QStringLiteral("^[A-Za-z0-9_.\\\\-]+$"));
        if (!nombre.match(Db).hasMatch() || !servidor.match(SR).hasMatch()) return {};
        origen = u'[' + SR + QStringLiteral("].") + Db + QStringLiteral(".dbo.aux_mayores");
    }
    const QString fin = QStringLiteral("\r\n");
    QString sql;
    if (!embebido) sql += QStringLiteral("SET IDENTITY_INSERT aux_mayores OFF") + fin;
    sql += QStringLiteral("insert into aux_mayores (") + fin;
    const int n = int(std::size(kColumnas));
    for (int i = 0; i < n; ++i) {
        // The brackets are needed because some names hold a space or a hyphen, such as NUMERO
        // ASIENTO and IMPORTE-DEBE. kFinales is read with the same index, so both arrays must keep
        // the same length and order. The last column closes the insert list with a parenthesis,
        // while its empty ending lets the select run on to the from.
        const QString columna = u'[' + QLatin1StringView(kColumnas[i]) + u']';
        const QString final = i == n - 1 ? QStringLiteral(" )") : QLatin1StringView(kFinales[i]);
        sql += (i == 0 ? QString() : QStringLiteral("    ")) + columna + final + fin;
    }
    sql += QStringLiteral("select") + fin;
    for (int i = 0; i < n; ++i)
        sql += QStringLiteral("    [") + QLatin1StringView(kColumnas[i]) + u']' + QLatin1StringView(kFinales[i]) + fin;
    sql += QStringLiteral(" from ") + origen + QStringLiteral(" WHERE USUARIO = ?") + fin;
    return sql;
}

ResultadoOtraBase AgregaOtraBase(const ParametrosCtaCte &p, const EntornoCtaCte &principal,
                                 const QString &archivoBasesMar, const QString &carpetaConexiones)
{
    ResultadoOtraBase r;
    const std::optional<QString> nombre = NombreOtraBase(archivoBasesMar);
    if (!nombre) return r;
    // Without a file nothing is shown and intentada stays false. From here on each early return
    // leaves intentada true and copiada false.
    r.intentada = true;
    r.base = *nombre;
    if (nombre->trimmed().isEmpty()) {
        avisa(QStringLiteral("El archivo %1 no nombra ninguna base de datos.").arg(archivoBasesMar));
        return r;
    }
    const std::optional<ConexionRegistrada> c = ArchivoBases(carpetaConexiones).DatosBase(*nombre);
    if (!c) {
        avisa(QStringLiteral("La base de datos adicional \"%1\" no está entre las conexiones registradas.").arg(*nombre));
        return r;
    }
    DLL_BaseDatos &base = *principal.base;
    const bool embebida = c->servidor.trimmed().compare(QStringLiteral("SQLITE"), Qt::CaseInsensitive) == 0;
    // The copy runs on the main connection and reads the other database from there, so both must
    // be of the same kind before anything is opened.
    if (embebida != (base.motor() == Motor::Sqlite)) {
        avisa(QStringLiteral("La base de datos adicional \"%1\" no está en el mismo motor que la principal.").arg(*nombre));
        return r;
    }

    DLL_BaseDatos otra;
    if (embebida) otra.Proveedor = base.Proveedor;   // relative names beside the main database
    otra.Servidor = c->servidor;
    otra.BaseDeDatos = c->baseDeDatos;
    otra.Usuario = c->usuario;
    otra.Password = DLL_Utilidades::DecodificaClave(c->password);
    bool blanco = false;
    otra.OpenServerADODB(blanco, 3, QString(), false, false);
    if (!otra.Conectado()) {
        avisa(QStringLiteral("No se pudo conectar con la base de datos adicional \"%1\": %2")
                  .arg(*nombre, otra.ultimoErrorConexion()));
        return r;
    }
    // The application user must be one of the further database's too.
    {
        const EstadoSesion &s = Contexto().sesion;
        const ResultadoClave clave = VerificaClaveUsuario(otra, s.gUsuarioSistema, s.gPasswordSistema, false);
        if (!clave.ok) {
            avisa(QStringLiteral("El usuario %1 no puede consultar la base de datos adicional \"%2\".")
                      .arg(s.gUsuarioSistema.trimmed(), *nombre));
            return r;
        }
    }

    // The same rows there; its failure has been told by the builder.
    ParametrosCtaCte q = p;
    // q and e are copies, with the error flag cleared and the other connection put in, so the
    // build uses the same identity and parameters while p and principal stay as the caller passed
    // them.
    q.HuboError = false;
    EntornoCtaCte e = principal;
    e.base = &otra;
    GeneraAuxiliarCtaCte(q, e);
    if (q.HuboError) return r;
    // The mark comes before the copy because CCOSTO is one of the copied columns.
    if (!otra.EjecutaSQL(QStringLiteral("UPDATE AUX_MAYORES SET CCOSTO = '1' WHERE USUARIO = ?"), {principal.identidad})) {
        avisa(QStringLiteral("No se pudieron marcar las filas de la base de datos adicional \"%1\": %2")
                  .arg(*nombre, otra.Errors().descripciones()));
        return r;
    }
    // The file's path is asked for while the connection is still open; the connection is then
    // closed so that it no longer holds the file when the main one attaches it.
    const QString archivoOtra = otra.archivoEmbebido();
    otra.conexion().Close();

    // The copy, in one statement on the main connection.
    const QString sql = GeneraSQLInsert(c->baseDeDatos.trimmed(), SeparaPuerto(c->servidor.trimmed()).first, embebida,
                                        kEsquemaOtraBase);
    if (sql.isEmpty()) {
        avisa(QStringLiteral("El nombre de la base de datos adicional \"%1\" no se puede usar en una consulta.").arg(*nombre));
        return r;
    }
    if (embebida &&
        !base.EjecutaSQL(QStringLiteral("ATTACH DATABASE ? AS ") + kEsquemaOtraBase, {archivoOtra})) {
        avisa(QStringLiteral("No se pudo leer la base de datos adicional \"%1\": %2").arg(*nombre, base.Errors().descripciones()));
        base.Errors().Clear();
        return r;
    }
    int filas = 0;
    r.copiada = base.EjecutaSQL(sql, {principal.identidad}, &filas);
    if (!r.copiada)
        avisa(QStringLiteral("No se pudieron copiar las filas de la base de datos adicional \"%1\": %2")
                  .arg(*nombre, base.Errors().descripciones()));
    r.filas = r.copiada ? filas : 0;
    // The schema is detached after a failed copy too, since the next run attaches under the same
    // name. The errors have been read for the message above, so they can be cleared here.
    if (embebida) base.EjecutaSQL(QStringLiteral("DETACH DATABASE ") + kEsquemaOtraBase);
    base.Errors().Clear();
    return r;
}
