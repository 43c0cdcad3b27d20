/*
 * Opens a module of the OrvaCore web application already logged in. AbrirModuloWeb takes the
 * address out of an Edge command, splits it into base and module, and gathers the session's data;
 * AbrirModuloConTicket checks them, SolicitarTicket posts them and gets a ticket, and the ticket
 * goes into the address of the page to open. When the server answers 428, PedirIdBase asks the
 * operator for the missing base Id, stores it, and the request is made once more. Posting, opening
 * and asking go through function members set in the constructor.
 */
#include "core/modulo_web.h"

#include "core/caja_texto.h"
#include "core/configuracion.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "platform/proceso.h"
#include "platform/sistema.h"

#include <QLocale>
#include <QUrl>

#include <cmath>
#include <limits>

namespace {

const QString kCrLfModuloWeb = QStringLiteral("\r\n");
const QString kTitulo = QStringLiteral("OrvaCore");
const QString kClaveId = QStringLiteral("ORVACORE_IDBASE");

// The maker's support number shown in the Id prompts: the setting
// ORVACORE_TELSOPORTE, with a neutral text when it is not set.
QString telefonoSoporte()
{
    const QString t = Cfg(QStringLiteral("ORVACORE_TELSOPORTE")).trimmed();
    return t.isEmpty() ? QStringLiteral("numero de soporte") : t;
}

QString textoSeguro(const QByteArray &cuerpo)
{
    // Trimming matters for the ticket, since a line break at the end of the reply would otherwise
    // be encoded into the page address. Bytes that are not valid UTF-8 become replacement
    // characters instead of raising an error.
    return QString::fromUtf8(cuerpo).trimmed();
}

} // namespace

// ---- addresses ----------------------------------------------------------------

QString CodificarUrl(const QString &texto)
{
    QString r;
    // Three characters per input character is enough for ASCII; text with accents can need more,
    // and the string then grows by itself.
    r.reserve(texto.size() * 3);
    // Gives a percent sign and two upper-case hex digits, padded with a zero: 47 becomes "%2F" and
    // 10 becomes "%0A".
    auto escape = [&r](unsigned v) { r += QStringLiteral("%%1").arg(v & 0xFFu, 2, 16, QLatin1Char('0')).toUpper(); };
    for (QChar c : texto) {
        const unsigned u = c.unicode();
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '-' || u == '.' ||
            u == '_' || u == '~') {
            r += c;
        } else if (u == ' ') {
            r += QStringLiteral("%20");
        } else if (u < 128) {
            escape(u);
        } else if (u < 2048) {
            // Two UTF-8 bytes. For "ñ", 241: 192 + 241 / 64 is 195 and 128 + (241 & 63) is 177,
            // giving "%C3%B1".
            escape(192 + u / 64);
            escape(128 + (u & 63));
        } else {
            // Three UTF-8 bytes. For "€", 8364: 224 + 2 is 226, 128 + 2 is 130 and 128 + 44 is
            // 172, giving "%E2%82%AC".
            escape(224 + u / 4096);
            escape(128 + ((u >> 6) & 63));
            escape(128 + (u & 63));
        }
    }
    return r;
}

QString ExtraerUrlApp(const QString &comando)
{
    const qsizetype i = comando.indexOf(QStringLiteral("--app="), 0, Qt::CaseInsensitive);
    if (i < 0) return {};
    // 6 is the length of "--app=".
    QString resto = comando.mid(i + 6).trimmed();
    if (resto.isEmpty()) return {};
    const QChar c = resto.at(0);
    // A quoted address may hold blanks and ends at the same kind of quote; if that quote never
    // comes, the rest of the command is taken. An unquoted one ends at the first blank, so later
    // options do not get into it.
    if (c == u'"' || c == u'\'') {
        resto = resto.mid(1);
        const qsizetype fin = resto.indexOf(c);
        if (fin >= 0) resto.truncate(fin);
    } else {
        const qsizetype fin = resto.indexOf(u' ');
        if (fin >= 0) resto.truncate(fin);
    }
    return resto.trimmed();
}

QString BaseDeUrl(const QString &direccion)
{
    const qsizetype esquema = direccion.indexOf(QStringLiteral("://"), 0, Qt::CaseInsensitive);
    if (esquema < 0) return {};
    const qsizetype barra = direccion.indexOf(u'/', esquema + 3);
    return barra >= 0 ? direccion.left(barra) : direccion;
}

QString ModuloDeUrl(const QString &direccion)
{
    const QString base = BaseDeUrl(direccion);
    if (base.isEmpty()) return {};
    QString resto = direccion.mid(base.size());
    if (resto.startsWith(u'/')) resto.remove(0, 1);
    qsizetype i = resto.indexOf(u'?');
    if (i >= 0) resto.truncate(i);
    i = resto.indexOf(u'#');
    if (i >= 0) resto.truncate(i);
    return resto.trimmed();
}

int AbrirEnEdgeApp(const QString &pagina)
{
    const QString navegador = NavegadorModoApp();
    // The result follows the ShellExecute convention, where a value above 32 means success;
    // AbrirModuloConTicket tests for exactly that. If the browser is absent or does not start, the
    // default handler gets the plain address.
    if (!navegador.isEmpty() && IniciaPrograma(navegador, {QStringLiteral("--app=") + pagina}).pid > 0) return 33;
    return AbreDireccion(pagina) ? 33 : 2;
}

// ---- the ticket -----------------------------------------------------------------

QByteArray CuerpoTicket(const DatosTicket &d)
{
    QList<QPair<QString, QString>> campos = {
        {QStringLiteral("servidor"), d.servidorSql},         {QStringLiteral("baseDatos"), d.baseDatos},
        {QStringLiteral("usuarioSql"), d.usuarioSql},        {QStringLiteral("passwordSql"), d.passwordSql},
        {QStringLiteral("usuarioSistema"), d.usuarioSistema}, {QStringLiteral("passwordSistema"), d.passwordSistema},
        {QStringLiteral("modulo"), d.modulo},
    };
    // The session name and the central Id are optional and are left out when blank, so the server
    // sees a missing field rather than an empty one.
    if (!d.nombreSesion.trimmed().isEmpty()) campos.append({QStringLiteral("nombreSesion"), d.nombreSesion});
    if (!d.idCentral.trimmed().isEmpty()) campos.append({QStringLiteral("idBaseCentral"), d.idCentral.trimmed()});
    QString cuerpo;
    for (const auto &[nombre, valor] : campos)
        cuerpo += (cuerpo.isEmpty() ? QString() : QStringLiteral("&")) + nombre + u'=' + CodificarUrl(valor);
    // Nothing is lost in Latin-1: the field names are plain ASCII and CodificarUrl has turned the
    // values into ASCII.
    return cuerpo.toLatin1();
}

QString TextoErrorTicket(long estado, const QString &urlLlamada, const QString &base, const QString &modulo,
                         const QString &servidorSql, const QString &baseDatos, const QString &usuarioSistema,
                         const QString &respuesta)
{
    // The hint depends on the status alone. A status without its own case, such as 302, gets the
    // general text at the end of the chain.
    QString pista;
    if (estado == 400)
        pista = QStringLiteral("La solicitud llego a OrvaCore, pero algun dato enviado no es valido. Revisar nombres de campos y modulo.");
    else if (estado == 401 || estado == 403)
        pista = QStringLiteral("OrvaCore rechazo las credenciales o permisos. Revisar usuario/clave del sistema y credenciales SQL.");
    else if (estado == 404)
        pista = QStringLiteral("No existe el endpoint en esa URL. Revisar serverBaseUrl, puerto y que OrvaCore tenga publicado POST /api/qz6/auth-ticket.");
    else if (estado == 405)
        pista = QStringLiteral("El endpoint existe, pero no acepta POST. Revisar la ruta /api/qz6/auth-ticket en OrvaCore.");
    else if (estado == 428)
        pista = QStringLiteral("Falta configurar Cfg(\"ORVACORE_IDBASE\") en este equipo (Id de la base en ORVA_CENTRAL).");
    else if (estado >= 500 && estado <= 599)
        pista = QStringLiteral("OrvaCore recibio la solicitud pero fallo del lado servidor. Revisar logs de OrvaCore.");
    else
        pista = QStringLiteral("Revisar respuesta HTTP y logs de OrvaCore.");

    QString m = QStringLiteral("No se pudo obtener el ticket de OrvaCore.") + kCrLfModuloWeb + kCrLfModuloWeb + QStringLiteral("HTTP: ") +
                QString::number(estado) + kCrLfModuloWeb + QStringLiteral("URL llamada: ") + urlLlamada + kCrLfModuloWeb +
                QStringLiteral("URL base: ") + base + kCrLfModuloWeb + QStringLiteral("Modulo: ") + modulo + kCrLfModuloWeb +
                QStringLiteral("Servidor/Base SQL: ") + servidorSql + QStringLiteral(" / ") + baseDatos + kCrLfModuloWeb +
                QStringLiteral("Usuario sistema: ") + usuarioSistema + kCrLfModuloWeb + kCrLfModuloWeb + QStringLiteral("Pista: ") + pista;
    // The server's own words are added only if there are some, so the message does not end in an
    // empty heading.
    if (!respuesta.trimmed().isEmpty())
        m += kCrLfModuloWeb + kCrLfModuloWeb + QStringLiteral("Respuesta OrvaCore:") + kCrLfModuloWeb + respuesta;
    return m;
}

ModOrvaCore::ModOrvaCore()
{
    post = [](const QString &url, const QByteArray &cuerpo, const QList<QPair<QByteArray, QByteArray>> &cabeceras,
              const LimitesHttp &limites) { return PostHttp(url, cuerpo, cabeceras, limites); };
    abreApp = AbrirEnEdgeApp;
    pideTexto = [](const QString &titulo, const QString &pregunta) { return PideTextoOperador(titulo, pregunta); };
}

QString ModOrvaCore::NombreSesion()
{
    // Windows sets COMPUTERNAME; where the variable is missing or empty, the system's host name
    // takes its place.
    QString equipo = qEnvironmentVariable("COMPUTERNAME");
    if (equipo.isEmpty()) equipo = DLL_Sistema::NombreEquipo();
    const EstadoSesion &s = Contexto().sesion;
    return s.gNombrePrograma + u'|' + s.gUsuarioSistema + u'|' + equipo;
}

// Returns the ticket, or an empty string on failure. Transport problems and HTTP errors fill
// `mensaje`; a successful status with an empty body leaves it as it was, and the caller supplies a
// text for that case.
QString ModOrvaCore::SolicitarTicket(const DatosTicket &d, bool &faltaId, QString &mensaje)
{
    const QString llamada = d.base + QStringLiteral("/api/qz6/auth-ticket");
    auto fallaTransporte = [&](const QString &detalle) {
        mensaje = QStringLiteral("No se pudo solicitar el ticket a OrvaCore.") + kCrLfModuloWeb + QStringLiteral("URL: ") + llamada +
                  kCrLfModuloWeb + QStringLiteral("Modulo: ") + d.modulo + kCrLfModuloWeb + QStringLiteral("Base: ") + d.servidorSql +
                  QStringLiteral(" / ") + d.baseDatos + kCrLfModuloWeb + QStringLiteral("Detalle: ") + detalle;
        return QString();
    };

    // The request carries passwords: over plain http only to this machine.
    const QUrl url(llamada);
    const QString esquema = url.scheme().toLower();
    // This check and the next come before the post, so a refused address gets no request at all.
    if (!url.isValid() || (esquema != u"https" && esquema != u"http"))
        return fallaTransporte(QStringLiteral("La direccion no es http ni https."));
    if (esquema == u"http" && !EsHostLocal(url.host()))
        return fallaTransporte(QStringLiteral("No se envian credenciales por http sin cifrar a otro equipo: use https."));

    const RespuestaHttp r =
        post(llamada, CuerpoTicket(d),
             {{"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"}, {"Accept", "text/plain"}},
             LimitesHttp{5000, 5000, 10000, 30000});
    // Without a sent request there is no HTTP status to explain, so the transport's error text is
    // shown instead of a status hint.
    if (!r.enviada) return fallaTransporte(r.error);
    if (r.estado >= 200 && r.estado <= 299) return textoSeguro(r.cuerpo);
    // Status 428 is the one failure the operator can mend on the spot; this flag makes
    // AbrirModuloWeb ask for the Id.
    faltaId = r.estado == 428;
    // The reply is cut to 500 characters to keep a long error page from filling the message box.
    mensaje = TextoErrorTicket(r.estado, llamada, d.base, d.modulo, d.servidorSql, d.baseDatos, d.usuarioSistema,
                               textoSeguro(r.cuerpo).left(500));
    return {};
}

bool ModOrvaCore::AbrirModuloConTicket(const DatosTicket &datos, bool &faltaId, QString &mensaje)
{
    // Both outputs are reset first: an old `mensaje` would hide the empty ticket case below, and
    // an old `faltaId` would make the caller ask for the Id without need.
    mensaje.clear();
    faltaId = false;
    try {
        DatosTicket d = datos;
        d.base = d.base.trimmed();
        if (d.base.endsWith(u'/')) d.base.chop(1);
        d.modulo = d.modulo.trimmed();
        // Checked in this order, and the first blank value decides the message. The session name
        // and the central Id are not listed because the request can go without them.
        const QPair<QString, const char *> requeridos[] = {
            {d.base, "Falta serverBaseUrl."},           {d.modulo, "Falta modulo."},
            {d.servidorSql, "Falta servidor SQL."},     {d.baseDatos, "Falta base de datos."},
            {d.usuarioSql, "Falta usuario SQL."},       {d.passwordSql, "Falta clave SQL."},
            {d.usuarioSistema, "Falta usuario del sistema."}, {d.passwordSistema, "Falta clave del sistema."},
        };
        for (const auto &[valor, falta] : requeridos) {
            if (valor.trimmed().isEmpty()) {
                mensaje = QString::fromUtf8(falta);
                return false;
            }
        }
        const QString ticket = SolicitarTicket(d, faltaId, mensaje);
        if (ticket.isEmpty()) {
            // Reached with an empty message when the server answered with success but sent no
            // ticket.
            if (mensaje.isEmpty()) mensaje = QStringLiteral("OrvaCore no devolvio ticket.");
            return false;
        }
        // The ticket is encoded because characters such as "+", "&" or "=" would change meaning
        // inside a query.
        const QString pagina = d.base + QStringLiteral("/qz6/consume?t=") + CodificarUrl(ticket);
        const int codigo = abreApp(pagina);
        if (codigo > 32) return true;
        mensaje = QStringLiteral("No se pudo abrir OrvaCore en modo app de Edge.") + kCrLfModuloWeb + QStringLiteral("URL: ") + pagina +
                  kCrLfModuloWeb + QStringLiteral("Comando: msedge --app=") + pagina + kCrLfModuloWeb +
                  QStringLiteral("Codigo ShellExecute: ") + QString::number(codigo);
        return false;
    } catch (const std::exception &e) {
        // ErrorEjecucion carries its own description; other standard exceptions have only what().
        // Either way the caller gets false and a text, not an exception.
        const auto *ee = dynamic_cast<const ErrorEjecucion *>(&e);
        mensaje = QStringLiteral("No se pudo abrir OrvaCore.") + kCrLfModuloWeb + (ee ? ee->Descripcion : QString::fromUtf8(e.what()));
        return false;
    }
}

bool ModOrvaCore::PedirIdBase()
{
    const QString telefono = telefonoSoporte();
    const QString pregunta =
        QStringLiteral("Este equipo todavia no tiene configurado el Id de base de OrvaCore SaaS.") + kCrLfModuloWeb + kCrLfModuloWeb +
        QStringLiteral("Es el numero que identifica esta base en ORVA_CENTRAL (Admin > Bases dentro de OrvaCore).") + kCrLfModuloWeb +
        kCrLfModuloWeb + QStringLiteral("Si no lo sabes, consultale al administrador del sistema o escribinos por WhatsApp al ") +
        telefono + u'.';
    // Cancelling the prompt and leaving it blank both end as an empty string and are treated
    // alike.
    const QString respuesta = pideTexto(QStringLiteral("OrvaCore - Falta un dato de configuracion"), pregunta)
                                  .value_or(QString())
                                  .trimmed();
    if (respuesta.isEmpty()) {
        Cajas().Muestra(QStringLiteral("No se configuro el Id de base.") + kCrLfModuloWeb +
                            QStringLiteral("Consultale al administrador del sistema o escribinos por WhatsApp al ") +
                            telefono + QStringLiteral(" para poder abrir este modulo."),
                        EstiloCaja::Aceptar + EstiloCaja::Informacion, kTitulo);
        return false;
    }
    bool esNumero = false;
    // The default locale is tried first, then the C format. Under es_AR "1.234" is therefore 1234;
    // with the order reversed it would be read as 1.234 and rounded to 1.
    double numero = QLocale().toDouble(respuesta, &esNumero);
    if (!esNumero) numero = respuesta.toDouble(&esNumero);
    if (!esNumero || !std::isfinite(numero)) {
        Cajas().Muestra(QStringLiteral("El Id de base tiene que ser un numero.") + kCrLfModuloWeb +
                            QStringLiteral("Consultale al administrador del sistema o escribinos por WhatsApp al ") +
                            telefono + u'.',
                        EstiloCaja::Aceptar + EstiloCaja::Exclamacion, kTitulo);
        return false;
    }
    try {
        const double entero = std::nearbyint(numero);   // half to even
        // The range is tested while the value is still a double, because converting one that does
        // not fit into qint32 is undefined behaviour.
        if (entero > std::numeric_limits<qint32>::max() || entero < std::numeric_limits<qint32>::min())
            throw ErrorEjecucion(6, QStringLiteral("Desbordamiento"), QStringLiteral("PedirIdBase"));
        const qint32 id = qint32(entero);
        // Tested after rounding: 0.5 goes to 0 and is refused, while 1.5 goes to 2 and is
        // accepted.
        if (id <= 0) {
            Cajas().Muestra(QStringLiteral("El Id de base no es valido."), EstiloCaja::Aceptar + EstiloCaja::Exclamacion,
                            kTitulo);
            return false;
        }
        DLL_BaseDatos &base = Contexto().gBase();
        const QVariantList valor{QString::number(id)};
        // Adds the row only if no group has the key yet. The update that follows sets the value
        // when the row already existed; after a fresh insert it writes the same value again.
        if (!base.EjecutaSQL(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) SELECT 'DATOS', "
                                            "'ORVACORE_IDBASE', ? WHERE NOT EXISTS(SELECT 1 FROM TA_CONFIGURACION "
                                            "WHERE CLAVE = 'ORVACORE_IDBASE')"),
                             valor))
            LanzaErrorBase(base);
        if (!base.EjecutaSQL(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = ? WHERE CLAVE = 'ORVACORE_IDBASE'"), valor))
            LanzaErrorBase(base);
        // Without this the next Cfg call could return the value cached before the change, and the
        // second request would go out without the new Id.
        InvalidaCacheCfg(kClaveId);
        return true;
    } catch (const ErrorEjecucion &e) {
        Cajas().Muestra(QStringLiteral("No se pudo guardar el Id de base.") + kCrLfModuloWeb + e.Descripcion,
                        EstiloCaja::Aceptar + EstiloCaja::Critico, kTitulo);
        return false;
    }
}

// The result says whether the command was dealt with, not whether the module opened. False means
// the address is not of this kind and the caller should open it by its usual way; after a failure
// it is still true, so the same page is not opened twice.
bool ModOrvaCore::AbrirModuloWeb(const QString &comando, bool mostrarErrores)
{
    const QString direccion = ExtraerUrlApp(comando);
    if (direccion.isEmpty() || !direccion.contains(QStringLiteral("directo=1"), Qt::CaseInsensitive)) return false;
    const QString base = BaseDeUrl(direccion);
    const QString modulo = ModuloDeUrl(direccion);
    if (base.isEmpty() || modulo.isEmpty()) return false;

    auto muestra = [&](const QString &m) {
        // `mostrarErrores` silences only these messages; the prompt and the boxes of PedirIdBase
        // appear regardless.
        if (mostrarErrores) Cajas().Muestra(m, EstiloCaja::Aceptar + EstiloCaja::Critico, kTitulo);
    };
    try {
        const QString sesion = NombreSesion();
        // Allows a single question, so the loop runs at most twice even if the server keeps
        // answering 428.
        bool pedido = false;
        for (;;) {
            DLL_BaseDatos &b = Contexto().gBase();
            const EstadoSesion &s = Contexto().sesion;
            // The values are matched to the fields by position, and nearly all are strings, so the
            // compiler would not notice two swapped ones. Building this inside the loop lets the
            // second round pick up the Id just stored.
            const DatosTicket datos{base,       modulo,           b.Servidor,         b.BaseDeDatos, b.Usuario,
                                    b.Password, s.gUsuarioSistema, s.gPasswordSistema, sesion,
                                    Cfg(kClaveId, nullptr, kGrupoDatos).trimmed()};
            bool faltaId = false;
            QString mensaje;
            if (AbrirModuloConTicket(datos, faltaId, mensaje)) return true;
            // A failure other than the missing Id, or a second 428 after asking, is shown and ends
            // the attempt.
            if (!faltaId || pedido) {
                muestra(mensaje);
                return true;
            }
            pedido = true;
            // PedirIdBase has already told the operator why it gave up, so no further message is
            // shown.
            if (!PedirIdBase()) return true;
        }
    } catch (const std::exception &e) {
        const auto *ee = dynamic_cast<const ErrorEjecucion *>(&e);
        muestra(QStringLiteral("No se pudo abrir OrvaCore.") + kCrLfModuloWeb + (ee ? ee->Descripcion : QString::fromUtf8(e.what())));
        return true;
    }
}

ModOrvaCore &ModuloWeb()
{
    // One instance for the whole program, so function members replaced on it stay in force for
    // later calls.
    static ModOrvaCore modulo;
    return modulo;
}
