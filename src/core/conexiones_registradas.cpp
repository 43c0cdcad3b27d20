/*
 * Keeps the list of registered connections in a text file and builds the texts of a desktop
 * shortcut. Lookups go through Lee, which cuts the file into fields and groups them by five;
 * nothing is kept in memory between calls, so each lookup reads the file again. Registering copies
 * the file in use, adds a record and writes the whole to the user's path, from which later reads
 * are then served. The functions after the class are independent text builders, except that
 * EntradaEscritorio quotes its arguments with ArgumentoExec.
 */
#include "core/conexiones_registradas.h"

#include "platform/error_ejecucion.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"

#include <QDir>
#include <QFile>

ArchivoBases::ArchivoBases(const QString &carpeta, const QString &carpetaPrograma)
{
    ruta_ = DLL_Utilidades::CarpetaConBarra(carpeta.isEmpty() ? DLL_Sistema::CarpetaConfiguracion() : carpeta) +
            QStringLiteral("BASES.TXT");
    const QString programa = carpetaPrograma.isEmpty() ? DLL_Sistema::CarpetaPrograma() : carpetaPrograma;
    // The suite's files come from a platform whose names ignore letter case.
    const QDir dir(programa);
    // Where several spellings of the name exist side by side, the last one listed is kept.
    for (const QString &n : dir.entryList(QDir::Files))
        if (n.compare(QStringLiteral("BASES.TXT"), Qt::CaseInsensitive) == 0) instalada_ = dir.filePath(n);
}

QString ArchivoBases::leida() const
{
    // Checked at each call, so once a registration has created the user's file the same object
    // stops reading the shipped one.
    if (QFileInfo(ruta_).isFile()) return ruta_;
    return !instalada_.isEmpty() && QFileInfo(instalada_).isFile() ? instalada_ : QString();
}

bool ArchivoBases::existe() const { return !leida().isEmpty(); }

namespace {

// The fields of the file as a stream: separated by "," or by line ends; a
// field in double quotes is read without them (a "," inside it stays).
QStringList campos(const QByteArray &bytes)
{
    // The same local encoding as RegistrarBaseEnArchivo writes with; the two must change together.
    const QString t = QString::fromLocal8Bit(bytes);
    QStringList r;
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto finDeLinea = [&](qsizetype k) { return k < n && (t[k] == u'\r' || t[k] == u'\n'); };
    while (i < n) {
        // Blank lines and leading blanks between fields.
        while (i < n && (t[i] == u' ' || t[i] == u'\t' || finDeLinea(i))) ++i;
        if (i >= n) break;
        QString campo;
        if (t[i] == u'"') {
            const qsizetype cierre = t.indexOf(u'"', i + 1);
            // A quote that is never closed takes the rest of the file as one field.
            const qsizetype hasta = cierre < 0 ? n : cierre;
            campo = t.mid(i + 1, hasta - i - 1);
            // Text between the closing quote and the next separator is skipped.
            i = hasta + 1;
            while (i < n && t[i] != u',' && !finDeLinea(i)) ++i;
        } else {
            const qsizetype inicio = i;
            while (i < n && t[i] != u',' && !finDeLinea(i)) ++i;
            campo = t.mid(inicio, i - inicio).trimmed();
        }
        // Takes a single comma, so two in a row leave an empty field between them: A,,C reads as
        // A, empty, C.
        if (i < n && t[i] == u',') ++i;
        r.append(campo);
    }
    return r;
}

QString valorArchivo(QString v)
{
    // Quotes go first, because campos ends a quoted field at the next quote and has no escape for
    // one inside it.
    v.remove(u'"').remove(u'\r').remove(u'\n');
    v = v.trimmed();
    return v.contains(u',') ? u'"' + v + u'"' : v;
}

} // namespace

QVector<ConexionRegistrada> ArchivoBases::Lee() const
{
    QVector<ConexionRegistrada> r;
    // With neither file present the name is empty, the open fails and the list comes back empty.
    QFile f(leida());
    if (!f.open(QIODevice::ReadOnly)) return r;
    const QStringList c = campos(f.readAll());
    // value() gives an empty text past the end, so an incomplete last record is still returned:
    // seven fields make two records, the second with only a name and a database.
    for (qsizetype i = 0; i < c.size(); i += 5) {
        ConexionRegistrada x;
        x.nombre = c.value(i);
        x.baseDeDatos = c.value(i + 1);
        x.usuario = c.value(i + 2);
        x.password = c.value(i + 3);
        x.servidor = c.value(i + 4);
        r.append(x);
    }
    return r;
}

QStringList ArchivoBases::Nombres() const
{
    QStringList r;
    for (const ConexionRegistrada &c : Lee())
        if (!c.nombre.trimmed().isEmpty()) r.append(c.nombre);
    return r;
}

std::optional<ConexionRegistrada> ArchivoBases::DatosBase(const QString &nombre) const
{
    // The comparison minds letter case, and the password comes back in its stored form, not in
    // clear.
    for (const ConexionRegistrada &c : Lee())
        if (c.nombre.trimmed() == nombre.trimmed()) return c;
    return std::nullopt;
}

void ArchivoBases::RegistrarBaseEnArchivo(const QString &nombre, const QString &baseDeDatos, const QString &usuario,
                                          const QString &password, const QString &servidor) const
{
    QByteArray contenido;
    QFile actual(leida());
    if (!actual.fileName().isEmpty()) {
        // An existing file that cannot be read must stop the registration here: going on would
        // replace it with the new record alone.
        if (!actual.open(QIODevice::ReadOnly))
            throw ErrorEjecucion(75, QStringLiteral("Error de acceso a la ruta o el archivo: %1").arg(actual.fileName()));
        contenido = actual.readAll();
        actual.close();
    }
    // The earlier last line ends before the new record.
    if (!contenido.isEmpty() && !contenido.endsWith('\n') && !contenido.endsWith('\r')) contenido += "\r\n";
    // The order of the five values must match the one Lee assigns them in.
    const QString linea = QStringList{valorArchivo(nombre), valorArchivo(baseDeDatos), valorArchivo(usuario),
                                      valorArchivo(DLL_Utilidades::CodificaClave(password.trimmed())),
                                      valorArchivo(servidor)}
                              .join(u',');
    contenido += linea.toLocal8Bit() + "\r\n";
    QString error;
    if (!DLL_Sistema::EscribeArchivoPrivado(ruta_, contenido, &error))
        throw ErrorEjecucion(75, QStringLiteral("No se pudo escribir %1: %2").arg(ruta_, error));
}

QPair<QString, QString> SeparaPuerto(const QString &servidor)
{
    // Splits at the first colon: "SRV01:1433" gives "SRV01" and "1433".
    const qsizetype dos = servidor.indexOf(u':');
    if (dos < 0) return {servidor, QString()};
    return {servidor.left(dos), servidor.mid(dos + 1)};
}

QString NombreConexion(const QString &baseDeDatos, const QString &servidor)
{
    // " ventas " on "srv01:1433" gives "VENTAS / SRV01"; the port does not enter the name.
    return baseDeDatos.toUpper().trimmed() + QStringLiteral(" / ") +
           SeparaPuerto(servidor.toUpper().trimmed()).first;
}

QString LanzamientoAccesoDirecto(const QString &servidor, const QString &baseDeDatos, const QString &usuario)
{
    return QStringLiteral(" ; @server=") + servidor + QStringLiteral("; @dbname=") + baseDeDatos +
           QStringLiteral("; @usuario=") + usuario +
           QStringLiteral("; @Password=; @ParametroAdicional=; ") + QLatin1StringView("QXSUITE@") +
           QStringLiteral(" ; @UsuarioLogeado = ; @Caja=;");
}

QString ArgumentoExec(const QString &argumento)
{
    QString r;
    // Inside a quoted argument '"', '`', '$' and '\\' take a backslash; the
    // file's own escaping then doubles every backslash.
    for (QChar c : argumento) {
        // A $ is written as \\$: reading the entry's string turns that into \$, and undoing the
        // argument's quoting leaves $.
        if (c == u'"' || c == u'`' || c == u'$') r += QStringLiteral("\\\\") + c;
        else if (c == u'\\') r += QStringLiteral("\\\\\\\\");
        else if (c == u'%') r += QStringLiteral("%%");
        else if (c != u'\n' && c != u'\r') r += c;
    }
    // Reserved characters of the entry format need the whole argument quoted.
    return u'"' + r + u'"';
}

QString EntradaEscritorio(const QString &nombre, const QString &programa, const QStringList &argumentos,
                          const QString &icono)
{
    QStringList exec{ArgumentoExec(programa)};
    for (const QString &a : argumentos) exec.append(ArgumentoExec(a));
    QString nombreLimpio = nombre;
    // The entry format has one key per line, so a line break in the name would cut it short and
    // start another line.
    nombreLimpio.remove(u'\n').remove(u'\r');
    QString t = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\nName=") + nombreLimpio +
                QStringLiteral("\nExec=") + exec.join(u' ') + QStringLiteral("\nTerminal=false\n");
    if (!icono.isEmpty()) t += QStringLiteral("Icon=") + icono + u'\n';
    return t;
}

void EjecutaComandoAcceso(const QString &comando, bool)
{
    // The desktop decides how the document or address opens; there is no
    // window state to ask for.
    DLL_Sistema::EjecutaArchivo(comando.trimmed());
}
