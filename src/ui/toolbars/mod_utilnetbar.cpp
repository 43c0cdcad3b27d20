/*
 * Works out the toolbar colour style from the launch text, the environment and the settings file.
 * A snapshot of the surroundings supplies the user, database and computer names; ObtenerEstilo
 * turns user and database into upper-case keys, finds a section for them, and takes the text found
 * there through ValorNumerico, Redondeo and MapearEstilo. Single keys are read through one shared
 * reader, which must forget its content before each read, while the search for section headers
 * opens the file itself.
 */
#include "ui/toolbars/mod_utilnetbar.h"

#include "core/lanzamiento.h"
#include "platform/archivo_ini.h"
#include "platform/sistema.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <QStringList>

#include <cmath>

namespace ModUtilNetBar {
namespace {

// The module's own settings reader, kept for the whole run; it is told to
// forget before every read, so an edited file counts at once.
DLL_ArchivoIni &LectorIni()
{
    static DLL_ArchivoIni ini;
    return ini;
}

QString Estilos() { return QStringLiteral("Styles"); }

} // namespace

Entorno Entorno::DelProceso()
{
    Entorno e;
    // The program's own path is dropped and the arguments are joined by single blanks. Without an
    // application object the launch text stays empty, and the look-ups go on to the environment.
    if (QCoreApplication::instance()) e.lineaComandos = QCoreApplication::arguments().mid(1).join(u' ');
    for (const char *n : {"USERNAME", "COMPUTERNAME", "TVM_DBNAME", "GDBNAME", "DBNAME"})
        e.variables.insert(QLatin1StringView(n), qEnvironmentVariable(n));
    e.usuarioSistema = DLL_Sistema::NombreUsuario();
    e.equipo = DLL_Sistema::NombreEquipo();
    return e;
}

QString AgregaBarraFinal(const QString &ruta)
{
    const QString r = ruta.trimmed();
    if (r.isEmpty()) return {};
    if (r.endsWith(u'/') || r.endsWith(u'\\')) return r;
    return r + u'/';
}

QString UsuarioEstilo(const Entorno &e)
{
    QString u = e.variable(QStringLiteral("USERNAME")).trimmed();
    if (u.isEmpty()) u = e.usuarioSistema.trimmed();
    return u.isEmpty() ? QStringLiteral("DEFAULT") : u;
}

QString BaseDatosEstilo(const Entorno &e)
{
    const QString lanzamiento = LeerParametroLinea(e.lineaComandos, QStringLiteral("@dbname"));
    if (!lanzamiento.isEmpty()) return lanzamiento;
    // The order of this list is the precedence. A variable that is unset or holds only blanks is
    // passed over and the next one is tried.
    for (const char *n : {"TVM_DBNAME", "GDBNAME", "DBNAME"}) {
        const QString v = e.variable(QLatin1StringView(n)).trimmed();
        if (!v.isEmpty()) return v;
    }
    return QStringLiteral("DEFAULT");
}

QString EquipoEstilo(const Entorno &e)
{
    const QString c = e.variable(QStringLiteral("COMPUTERNAME")).trimmed();
    return c.isEmpty() ? e.equipo.trimmed() : c;
}

QString LeerParametroLinea(const QString &lineaComandos, const QString &clave)
{
    const QString linea = lineaComandos.trimmed();
    const QString k = clave.trimmed();
    if (linea.isEmpty() || k.isEmpty()) return {};
    // A missing key and an empty value both become the empty text, which BaseDatosEstilo takes as
    // the sign to try the environment.
    QString v = Lanzamiento::LeeClave(linea, k).value_or(QString()).trimmed();
    // The size test keeps a lone quote from counting as both the opening and the closing one. The
    // last trim clears blanks that stood inside the quotes, so "AB " in quotes gives AB.
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"')) v = v.mid(1, v.size() - 2);
    return v.trimmed();
}

QString RutaArchivoIni(const QString &archivo)
{
    const QString a = archivo.trimmed();
    if (a.isEmpty()) return {};
    if (a.contains(u'\\') || a.contains(u'/')) return a;
    return DLL_ArchivoIni::RutaArchivo(a);
}

QString LeerIni(const QString &archivo, const QString &seccion, const QString &clave, const QString &defecto)
{
    const QString ruta = RutaArchivoIni(archivo);
    if (ruta.isEmpty()) return defecto;
    DLL_ArchivoIni &ini = LectorIni();
    ini.Olvida();
    // Asking with an empty default makes an absent key and an empty value look alike, so both end
    // in `defecto`.
    const QString v = ini.LeeIni(ruta, seccion, clave, QString());
    return v.isEmpty() ? defecto : v.left(1023);
}

double ValorNumerico(const QString &texto)
{
    qsizetype i = 0;
    const qsizetype n = texto.size();
    while (i < n && texto[i].isSpace()) ++i;
    const qsizetype inicio = i;
    if (i < n && (texto[i] == u'+' || texto[i] == u'-')) ++i;
    qsizetype cifras = 0;
    // isDigit also accepts the digits of other scripts; the code test keeps the scan to 0 to 9.
    while (i < n && texto[i].isDigit() && texto[i].unicode() < 128) { ++i; ++cifras; }
    if (i < n && texto[i] == u'.') {
        ++i;
        while (i < n && texto[i].isDigit() && texto[i].unicode() < 128) { ++i; ++cifras; }
    }
    if (cifras == 0) return 0;
    qsizetype fin = i;
    // An exponent counts only with a digit behind it. For "3e+" `fin` stays before the e and the
    // result is 3, while "3e2" gives 300.
    if (i < n && (texto[i] == u'e' || texto[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (texto[j] == u'+' || texto[j] == u'-')) ++j;
        const qsizetype desde = j;
        while (j < n && texto[j].isDigit() && texto[j].unicode() < 128) ++j;
        if (j > desde) fin = j;
    }
    bool ok = false;
    const double v = QStringView(texto).mid(inicio, fin - inicio).toDouble(&ok);
    // A number too large for a double, such as "1e999", becomes 0 instead of infinity.
    return ok && std::isfinite(v) ? v : 0;
}

// nearbyint follows the current rounding mode; under the default one 2.5 gives 2 and 3.5 gives 4.
double Redondeo(double valor) { return std::nearbyint(valor); }

int EstiloDeSeccion(const QString &archivo, const QString &seccion)
{
    if (seccion.trimmed().isEmpty()) return -1;
    const QString v = LeerIni(archivo, seccion, Estilos(), QString()).trimmed();
    if (v.isEmpty()) return -1;
    // The range is tested after rounding: "99.4" gives 99, "99.6" becomes 100 and is refused. A
    // text without a number reads as 0 and is accepted as index 0.
    const double n = Redondeo(ValorNumerico(v));
    return n >= 0 && n <= 99 ? static_cast<int>(n) : -1;
}

QString PrimeraSeccionStyles(const QString &archivo)
{
    // Only the order of the section headers is wanted here, which the settings
    // reader does not keep: the headers are taken line by line.
    const QString ruta = RutaArchivoIni(archivo);
    if (ruta.isEmpty()) return {};
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray contenido = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(contenido);
    // One invalid UTF-8 sequence makes the whole file be read as Latin-1, where each byte is a
    // character, so section names still come out.
    if (utf8.hasError()) texto = QString::fromLatin1(contenido);
    for (const QString &l : texto.split(u'\n')) {
        // The trim also removes the carriage return of Windows line ends, without which the test
        // for "]" would fail.
        const QString linea = l.trimmed();
        if (linea.size() < 3 || !linea.startsWith(u'[') || !linea.endsWith(u']')) continue;
        const QString nombre = linea.mid(1, linea.size() - 2);
        if (nombre.right(6).toUpper() == u"STYLES") return nombre;
    }
    return {};
}

QString BuscarSeccionEstilo(const QString &archivo, const QString &usuario, const QString &base,
                            const QString &equipo)
{
    const QString U = usuario.trimmed().toUpper(), D = base.trimmed().toUpper(), C = equipo.trimmed().toUpper();
    // The order decides, since the first section with a usable index wins. For user U1, database
    // DB and computer PC it is U1Styles, PC|U1Styles, U1_DBStyles, PC|U1_DBStyles, DB_DBStyles. A
    // candidate is left out when one of its names is empty.
    QStringList candidatas;
    if (!U.isEmpty()) candidatas << U + Estilos();
    if (!U.isEmpty() && !C.isEmpty()) candidatas << C + u'|' + U + Estilos();
    if (!U.isEmpty() && !D.isEmpty()) candidatas << U + u'_' + D + Estilos();
    if (!U.isEmpty() && !D.isEmpty() && !C.isEmpty()) candidatas << C + u'|' + U + u'_' + D + Estilos();
    if (!D.isEmpty()) candidatas << D + u'_' + D + Estilos();
    for (const QString &s : candidatas)
        if (EstiloDeSeccion(archivo, s) >= 0) return s;
    // This section is returned without a test of its index, and the name is empty when the file
    // has no such section, so the caller must cope with both.
    return PrimeraSeccionStyles(archivo);
}

int MapearEstilo(double indice)
{
    if (indice == 0) return 1;
    if (indice == 2) return 3;
    if (indice == 3) return 4;
    if (indice == 4) return 5;
    // Index 1 and each value outside 0 to 4 share style 2, so the result stays within 1 to 5
    // whatever the file holds.
    return 2;
}

int ObtenerEstilo(const QString &usuario, const QString &base, const Entorno &e)
{
    const QString archivo = QLatin1StringView(kArchivoIni);
    QString U = usuario.trimmed().toUpper();
    if (U.isEmpty()) U = UsuarioEstilo(e).toUpper();
    QString D = base.trimmed().toUpper();
    if (D.isEmpty()) D = BaseDatosEstilo(e).toUpper();
    const QString S = BuscarSeccionEstilo(archivo, U, D, EquipoEstilo(e));
    QString V;
    if (!S.isEmpty()) V = LeerIni(archivo, S, Estilos(), QString()).trimmed();
    if (V.isEmpty()) {
        // The suite's own reader, under the system user's section, "0" when absent.
        DLL_ArchivoIni &ini = LectorIni();
        ini.Olvida();
        V = ini.LeeIni(archivo, e.usuarioSistema.toUpper() + Estilos(), Estilos(), QStringLiteral("0"));
    }
    if (V.isEmpty())
        V = LeerIni(archivo, QStringLiteral("UtilNetBar_") + D, QStringLiteral("Estilo"), QString()).trimmed();
    // The last resort "4" comes out of MapearEstilo as style 5, whereas the "0" default of the
    // reader above comes out as style 1.
    if (V.isEmpty()) V = QStringLiteral("4");
    return MapearEstilo(Redondeo(ValorNumerico(V)));
}

int ObtenerEstilo(const QString &usuario, const QString &base)
{
    return ObtenerEstilo(usuario, base, Entorno::DelProceso());
}

} // namespace ModUtilNetBar
