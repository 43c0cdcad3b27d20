/*
 * Exercises two ways of leaving the program: opening a web module in the browser, and starting
 * sibling programs or pages from a menu entry. The web fixture plays a local HTTP server against
 * the module: the command yields a URL, a ticket is requested by POST, and the page that consumes
 * the ticket goes to a recorded callback. The launcher fixture starts copies of a small child
 * program and reads back the arguments and password that child received. Message boxes are
 * recorded in the shared test context, so a test can check both what was shown and that nothing
 * was.
 */
#include "contexto_prueba.h"
#include "core/lanzamiento.h"
#include "core/menu_exes.h"
#include "core/modulo_web.h"
#include "platform/utilidades.h"
#include "servidor_http_prueba.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Plain std::string values make the assertions compare UTF-8 text with the literals and print it
// readably on failure.
std::string s(const QString &q) { return q.toStdString(); }

// ---- web module ---------------------------------------------------------------

class ModuloWebPrueba : public ::testing::Test {
protected:
    // Both passwords hold characters that must be escaped in a form body: "cl&ve=1" has to travel
    // as "cl%26ve%3D1" and "p ss" as "p%20ss", otherwise the "&" would start a new field.
    ModuloWebPrueba() : p(Esquema::Configuracion)
    {
        p.ctx.gBase().Usuario = QStringLiteral("sa");
        p.ctx.gBase().Password = QStringLiteral("cl&ve=1");
        p.ctx.sesion.gUsuarioSistema = QStringLiteral("ana");
        p.ctx.sesion.gPasswordSistema = QStringLiteral("p ss");
        // The page is recorded instead of opened. The returned 42 counts as success; a test below
        // returns 2 to get the failure message.
        modulo.abreApp = [this](const QString &pagina) {
            paginas << pagina;
            return 42;
        };
        // An empty queue acts as a cancelled prompt, so a test that queues no answer also covers
        // the user backing out. Title and question are joined with "|" so one string checks both.
        modulo.pideTexto = [this](const QString &titulo, const QString &pregunta) -> std::optional<QString> {
            preguntas << titulo + u'|' + pregunta;
            if (respuestasId.isEmpty()) return std::nullopt;
            return respuestasId.takeFirst();
        };
        p.cajas.porDefecto = Respuesta::Aceptar;
    }

    // The default query is what marks the command as a web module; passing another one, such as
    // "?x=1", builds a command that the module must decline.
    QString comando(quint16 puerto, const QString &extra = QStringLiteral("?directo=1"))
    {
        return QStringLiteral("msedge --app=\"http://127.0.0.1:%1/ventas/tablero%2\"").arg(puerto).arg(extra);
    }

    // Reads the table directly rather than through the module, so it proves what was really
    // stored. An empty string means no id has been saved.
    QString idGuardado() { return p.valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'ORVACORE_IDBASE'")).toString(); }

    ContextoPrueba p;
    ModOrvaCore modulo;
    QStringList paginas, preguntas, respuestasId;
};

} // namespace

// Letters, digits and "-._~" pass unchanged, and other characters become the percent-encoded bytes
// of their UTF-8 form: "€" gives three bytes. The emoji case pins that the two UTF-16 halves are
// encoded separately: D83D gives ED A0 BD and DE00 gives ED B8 80, six bytes instead of four.
TEST(ModuloWebDirecciones, CodificarUrl)
{
    struct Caso { const char *texto; const char *codificado; };
    const Caso casos[] = {
        {"a b", "a%20b"},          {"ñ", "%C3%B1"},          {"€", "%E2%82%AC"},
        {"a&b=c/d", "a%26b%3Dc%2Fd"}, {"-._~AZaz09", "-._~AZaz09"}, {"\xF0\x9F\x98\x80", "%ED%A0%BD%ED%B8%80"},
        {"", ""},
    };
    for (const Caso &c : casos) EXPECT_EQ(s(CodificarUrl(QString::fromUtf8(c.texto))), c.codificado) << c.texto;
}

// The three functions form a chain: the URL is taken from the "--app=" switch, then the base and
// the module are cut from that URL. The switch matches in any case, and its value may be bare or
// in either kind of quotes. The base keeps the port; the module loses its query, fragment and
// outer blanks. A URL without a scheme is still returned, but has neither base nor module.
TEST(ModuloWebDirecciones, PartesDelComando)
{
    struct Caso { const char *comando; const char *url; const char *base; const char *modulo; };
    const Caso casos[] = {
        {"msedge --app=https://orva.com:8443/ventas/x?directo=1#a", "https://orva.com:8443/ventas/x?directo=1#a",
         "https://orva.com:8443", "ventas/x"},
        {"msedge --APP=\"http://h/m?directo=1\" otra", "http://h/m?directo=1", "http://h", "m"},
        {"msedge --app='http://h:81/ m ?directo=1'", "http://h:81/ m ?directo=1", "http://h:81", "m"},
        {"msedge --app=http://h", "http://h", "http://h", ""},
        {"msedge --app=", "", "", ""},
        {"msedge", "", "", ""},
        {"msedge --app=sin-esquema/x", "sin-esquema/x", "", ""},
    };
    for (const Caso &c : casos) {
        const QString url = ExtraerUrlApp(QString::fromUtf8(c.comando));
        EXPECT_EQ(s(url), c.url) << c.comando;
        EXPECT_EQ(s(BaseDeUrl(url)), c.base) << c.comando;
        EXPECT_EQ(s(ModuloDeUrl(url)), c.modulo) << c.comando;
    }
}

// The optional fields go at the end and are left out when blank: the session name of two blanks
// disappears, while the id " 5 " is trimmed and sent as 5. The second half swaps them, with a
// session name and no id, to show that either can appear alone.
TEST(ModuloWebDirecciones, CuerpoDelPedido)
{
    // Initialised by position: the last two values are the session name and the central id. The
    // base URL comes first and takes no part in the body.
    DatosTicket d{QStringLiteral("http://h"), QStringLiteral("m/n"), QStringLiteral("SRV\\I"), QStringLiteral("BASE"),
                  QStringLiteral("sa"), QStringLiteral("a&b"), QStringLiteral("José"), QStringLiteral("c d"),
                  QStringLiteral("  "), QStringLiteral(" 5 ")};
    EXPECT_EQ(CuerpoTicket(d).toStdString(),
              "servidor=SRV%5CI&baseDatos=BASE&usuarioSql=sa&passwordSql=a%26b&usuarioSistema=Jos%C3%A9"
              "&passwordSistema=c%20d&modulo=m%2Fn&idBaseCentral=5");
    d.nombreSesion = QStringLiteral("V_TESKA|ana|PC");
    d.idCentral.clear();
    EXPECT_TRUE(CuerpoTicket(d).endsWith("&modulo=m%2Fn&nombreSesion=V_TESKA%7Cana%7CPC"));
}

// The whole successful path: one POST to the ticket address, then one page opened on the same host
// and port as the command, with no message box.
TEST_F(ModuloWebPrueba, PideElTicketYAbreLaPaginaEnElMismoPuerto)
{
    // The blanks and the line break around the ticket must be trimmed before it is encoded;
    // otherwise they would end up in the page address as %20 and %0A.
    ServidorHttpPrueba servidor({{200, " TK-1/ñ \n"}});
    EXPECT_TRUE(modulo.AbrirModuloWeb(comando(servidor.puerto()), true));
    ASSERT_EQ(servidor.pedidos().size(), 1);
    const ServidorHttpPrueba::Pedido pedido = servidor.pedidos().first();
    EXPECT_EQ(pedido.linea.toStdString(), "POST /api/qz6/auth-ticket HTTP/1.1");
    EXPECT_TRUE(pedido.cabeceras.contains("Content-Type: application/x-www-form-urlencoded; charset=utf-8\r\n"));
    EXPECT_TRUE(pedido.cabeceras.contains("Accept: text/plain"));
    const QString esperado = QStringLiteral("servidor=SQLITE&baseDatos=") + CodificarUrl(p.ctx.gBase().BaseDeDatos) +
                             QStringLiteral("&usuarioSql=sa&passwordSql=cl%26ve%3D1&usuarioSistema=ana&passwordSistema=p%20ss"
                                            "&modulo=ventas%2Ftablero&nombreSesion=") +
                             CodificarUrl(ModOrvaCore::NombreSesion());
    EXPECT_EQ(pedido.cuerpo.toStdString(), s(esperado)) << "no idBaseCentral while the setting is blank";
    EXPECT_TRUE(ModOrvaCore::NombreSesion().startsWith(QStringLiteral("V_TESKA|ana|")));
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(s(paginas[0]), s(QStringLiteral("http://127.0.0.1:%1/qz6/consume?t=TK-1%2F%C3%B1").arg(servidor.puerto())));
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());
}

// A 428 answer means the server needs the base id. The module asks for it, trims " 12 " to 12,
// stores it and sends the same request again, now with the id as its last field.
TEST_F(ModuloWebPrueba, Sin428PideElIdUnaVezLoGuardaYRepite)
{
    ServidorHttpPrueba servidor({{428, "falta id"}, {200, "TK"}});
    respuestasId = {QStringLiteral(" 12 ")};
    EXPECT_TRUE(modulo.AbrirModuloWeb(comando(servidor.puerto()), true));
    ASSERT_EQ(servidor.pedidos().size(), 2);
    EXPECT_FALSE(servidor.pedidos()[0].cuerpo.contains("idBaseCentral"));
    EXPECT_TRUE(servidor.pedidos()[1].cuerpo.endsWith("&idBaseCentral=12"));
    EXPECT_EQ(s(idGuardado()), "12");
    ASSERT_EQ(preguntas.size(), 1);
    EXPECT_TRUE(preguntas[0].startsWith(QStringLiteral("OrvaCore - Falta un dato de configuracion|Este equipo todavia no tiene "
                                                       "configurado el Id de base de OrvaCore SaaS.\r\n\r\nEs el numero")));
    EXPECT_EQ(paginas.size(), 1);
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());
}

// The second 428 must end the attempt instead of asking again, or a server that keeps refusing the
// id would trap the user in a loop of prompts.
TEST_F(ModuloWebPrueba, Segundo428MuestraLaPista)
{
    // One scripted answer is enough for both requests, as the test server goes on giving its last
    // one.
    ServidorHttpPrueba servidor({{428, ""}});
    respuestasId = {QStringLiteral("7")};
    // The result stays true although opening failed: it says that the module dealt with the
    // command, not that a page was opened. With false the caller would go on to open the browser
    // itself.
    EXPECT_TRUE(modulo.AbrirModuloWeb(comando(servidor.puerto()), true));
    EXPECT_EQ(servidor.pedidos().size(), 2);
    EXPECT_EQ(preguntas.size(), 1);
    ASSERT_EQ(p.cajas.llamadas.size(), 1);
    const QString m = p.cajas.llamadas[0].mensaje;
    EXPECT_EQ(s(p.cajas.llamadas[0].titulo), "OrvaCore");
    EXPECT_EQ(p.cajas.llamadas[0].estilo, EstiloCaja::Critico);
    EXPECT_TRUE(m.startsWith(QStringLiteral("No se pudo obtener el ticket de OrvaCore.\r\n\r\nHTTP: 428\r\nURL llamada: http://127.0.0.1:%1/api/qz6/auth-ticket\r\n").arg(servidor.puerto())));
    EXPECT_TRUE(m.endsWith(QStringLiteral("Pista: Falta configurar Cfg(\"ORVACORE_IDBASE\") en este equipo (Id de la base en ORVA_CENTRAL).")))
        << s(m);
    // The message lists the connection data to help support, so neither the SQL password nor the
    // system one may appear in it, even in part.
    EXPECT_FALSE(m.contains(QStringLiteral("cl&ve")));
    EXPECT_FALSE(m.contains(QStringLiteral("p ss")));
}

// A status other than 428 brings no prompt and no retry, only one message with the server's answer
// at the end.
TEST_F(ModuloWebPrueba, Error500ConLaRespuestaCortada)
{
    ServidorHttpPrueba servidor({{500, QByteArray(600, 'x')}});
    EXPECT_TRUE(modulo.AbrirModuloWeb(comando(servidor.puerto()), true));
    ASSERT_EQ(p.cajas.llamadas.size(), 1);
    const QString m = p.cajas.llamadas[0].mensaje;
    EXPECT_TRUE(m.contains(QStringLiteral("\r\nModulo: ventas/tablero\r\nServidor/Base SQL: SQLITE / ")));
    EXPECT_TRUE(m.contains(QStringLiteral("Usuario sistema: ana\r\n\r\nPista: OrvaCore recibio la solicitud pero fallo del lado servidor. Revisar logs de OrvaCore.\r\n\r\nRespuesta OrvaCore:\r\n")));
    // The line break in front makes the check exact: with 501 characters kept, an "x" would stand
    // where the "\n" is expected.
    EXPECT_TRUE(m.endsWith(u'\n' + QString(500, u'x'))) << "cut to 500";
    EXPECT_TRUE(paginas.isEmpty());
    EXPECT_TRUE(preguntas.isEmpty());
}

// The steps share one context, so the box count grows from one to four through the test and each
// index refers to the latest failure. The server must have received nothing until the last step,
// which is why its request list is checked before the browser failure.
TEST_F(ModuloWebPrueba, LoQueNoLlegaAlServidor)
{
    ServidorHttpPrueba servidor({{200, "TK"}});
    // Not a web-module command: the caller opens the browser itself.
    EXPECT_FALSE(modulo.AbrirModuloWeb(comando(servidor.puerto(), QStringLiteral("?x=1")), true));
    EXPECT_FALSE(modulo.AbrirModuloWeb(QStringLiteral("msedge"), true));
    // The query is right here, but no path names a module, so the command is declined as well.
    EXPECT_FALSE(modulo.AbrirModuloWeb(QStringLiteral("msedge --app=http://127.0.0.1/?directo=1"), true));

    // A blank SQL password stops before any request.
    p.ctx.gBase().Password = QStringLiteral("  ");
    EXPECT_TRUE(modulo.AbrirModuloWeb(comando(servidor.puerto()), true));
    ASSERT_EQ(p.cajas.llamadas.size(), 1);
    EXPECT_EQ(s(p.cajas.llamadas[0].mensaje), "Falta clave SQL.");
    // A usable password is needed again, or the following calls would stop at the blank-password
    // check and not reach the case they test.
    p.ctx.gBase().Password = QStringLiteral("x");

    // Credentials never go over plain http to another machine.
    EXPECT_TRUE(modulo.AbrirModuloWeb(QStringLiteral("msedge --app=http://orva.example.com/ventas?directo=1"), true));
    ASSERT_EQ(p.cajas.llamadas.size(), 2);
    EXPECT_EQ(s(p.cajas.llamadas[1].mensaje),
              "No se pudo solicitar el ticket a OrvaCore.\r\nURL: http://orva.example.com/api/qz6/auth-ticket\r\nModulo: "
              "ventas\r\nBase: SQLITE / " + s(p.ctx.gBase().BaseDeDatos) +
              "\r\nDetalle: No se envian credenciales por http sin cifrar a otro equipo: use https.");
    EXPECT_TRUE(servidor.pedidos().isEmpty());

    // Nothing listening: the transport failure with its description; no message when told not to.
    quint16 cerrado;
    {
        // The temporary server is there only to obtain a port number; it is destroyed at the end
        // of the block, which leaves that port with no listener.
        ServidorHttpPrueba efimero({{200, ""}});
        cerrado = efimero.puerto();
    }
    EXPECT_TRUE(modulo.AbrirModuloWeb(comando(cerrado), true));
    ASSERT_EQ(p.cajas.llamadas.size(), 3);
    EXPECT_TRUE(p.cajas.llamadas[2].mensaje.contains(QStringLiteral("\r\nDetalle: "))) << s(p.cajas.llamadas[2].mensaje);
    // The second argument only controls the message. The failure is still reported as handled, and
    // the box count stays at three.
    EXPECT_TRUE(modulo.AbrirModuloWeb(comando(cerrado), false));
    EXPECT_EQ(p.cajas.llamadas.size(), 3);

    // The browser that does not open.
    modulo.abreApp = [](const QString &) { return 2; };
    EXPECT_TRUE(modulo.AbrirModuloWeb(comando(servidor.puerto()), true));
    ASSERT_EQ(p.cajas.llamadas.size(), 4);
    const QString pagina = QStringLiteral("http://127.0.0.1:%1/qz6/consume?t=TK").arg(servidor.puerto());
    EXPECT_EQ(s(p.cajas.llamadas[3].mensaje), s(QStringLiteral("No se pudo abrir OrvaCore en modo app de Edge.\r\nURL: ") + pagina +
                                                 QStringLiteral("\r\nComando: msedge --app=") + pagina +
                                                 QStringLiteral("\r\nCodigo ShellExecute: 2")));
}

// Each rejected answer gives exactly one box and leaves the setting blank. The rejected cases run
// first because that check depends on nothing having been saved yet. 99999999999 is a valid number
// but exceeds 2147483647, the largest 32-bit integer, so it fails as an overflow when saving
// rather than as text that is not a number.
TEST_F(ModuloWebPrueba, IdDeBaseQueNoSeGuarda)
{
    struct Caso { std::optional<QString> respuesta; const char *mensaje; int estilo; };
    const Caso casos[] = {
        {std::nullopt, "No se configuro el Id de base.\r\nConsultale al administrador del sistema o escribinos por WhatsApp al "
                       "numero de soporte para poder abrir este modulo.", EstiloCaja::Informacion},
        {QStringLiteral("abc"), "El Id de base tiene que ser un numero.\r\nConsultale al administrador del sistema o escribinos "
                                "por WhatsApp al numero de soporte.", EstiloCaja::Exclamacion},
        {QStringLiteral("0"), "El Id de base no es valido.", EstiloCaja::Exclamacion},
        {QStringLiteral("-3"), "El Id de base no es valido.", EstiloCaja::Exclamacion},
        {QStringLiteral("99999999999"), "No se pudo guardar el Id de base.\r\nDesbordamiento", EstiloCaja::Critico},
    };
    for (const Caso &c : casos) {
        p.cajas.llamadas.clear();
        respuestasId.clear();
        // With no answer queued, the prompt callback returns nullopt, which is how the first case
        // reaches the cancelled branch.
        if (c.respuesta) respuestasId << *c.respuesta;
        EXPECT_FALSE(modulo.PedirIdBase());
        ASSERT_EQ(p.cajas.llamadas.size(), 1);
        EXPECT_EQ(s(p.cajas.llamadas[0].mensaje), c.mensaje);
        EXPECT_EQ(p.cajas.llamadas[0].estilo, c.estilo);
        EXPECT_EQ(s(idGuardado()), "");
    }
    // Decimals are accepted and rounded, so 2.5 is stored as 2 and not refused.
    respuestasId = {QStringLiteral("2.5")};
    EXPECT_TRUE(modulo.PedirIdBase());
    EXPECT_EQ(s(idGuardado()), "2") << "half to even";
    respuestasId = {QStringLiteral("40")};
    EXPECT_TRUE(modulo.PedirIdBase());
    EXPECT_EQ(s(idGuardado()), "40");
    // Saving 40 over 2 must update the existing row; a plain insert would leave two rows for the
    // same key.
    EXPECT_EQ(p.valor(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION")).toInt(), 1);
}

// 401 and 403 share a hint, 503 gets the general server-side one, and a status without its own
// hint, such as 302, falls back to the last text.
TEST(ModuloWebTextos, PistasPorEstado)
{
    struct Caso { long estado; const char *pista; };
    const Caso casos[] = {
        {400, "La solicitud llego a OrvaCore, pero algun dato enviado no es valido. Revisar nombres de campos y modulo."},
        {401, "OrvaCore rechazo las credenciales o permisos. Revisar usuario/clave del sistema y credenciales SQL."},
        {403, "OrvaCore rechazo las credenciales o permisos. Revisar usuario/clave del sistema y credenciales SQL."},
        {404, "No existe el endpoint en esa URL. Revisar serverBaseUrl, puerto y que OrvaCore tenga publicado POST /api/qz6/auth-ticket."},
        {405, "El endpoint existe, pero no acepta POST. Revisar la ruta /api/qz6/auth-ticket en OrvaCore."},
        {503, "OrvaCore recibio la solicitud pero fallo del lado servidor. Revisar logs de OrvaCore."},
        {302, "Revisar respuesta HTTP y logs de OrvaCore."},
    };
    for (const Caso &c : casos) {
        // The blank last argument is the server's answer: the message must then end at the hint,
        // without an empty answer section.
        const QString m = TextoErrorTicket(c.estado, QStringLiteral("u"), QStringLiteral("b"), QStringLiteral("m"),
                                           QStringLiteral("S"), QStringLiteral("D"), QStringLiteral("U"), QStringLiteral(" "));
        EXPECT_EQ(s(m), "No se pudo obtener el ticket de OrvaCore.\r\n\r\nHTTP: " + std::to_string(c.estado) +
                            "\r\nURL llamada: u\r\nURL base: b\r\nModulo: m\r\nServidor/Base SQL: S / D\r\nUsuario sistema: "
                            "U\r\n\r\nPista: " + c.pista);
    }
}

// ---- sibling programs -------------------------------------------------------------

namespace {

// Runs real child processes from a temporary folder. The environment variables direct the launcher
// to that folder and tell the child where to write, so they must be set before any launch. The
// browser, the default address handler and the web module are replaced by callbacks, so no window
// opens.
class LanzadorPrueba : public ::testing::Test {
protected:
    LanzadorPrueba() : p(Esquema::Configuracion)
    {
        p.ctx.sesion.gUsuarioSistema = QStringLiteral("ana");
        p.ctx.sesion.gPasswordSistema = QStringLiteral("s3c;r et");
        p.ctx.sesion.gCaja = QStringLiteral("7");
        p.cajas.porDefecto = Respuesta::Aceptar;
        // Kept because the environment belongs to the whole test process, and later tests must
        // find it as it was.
        carpetaAnterior_ = qgetenv("V_TESKA_HOME");
        qputenv("V_TESKA_HOME", programas.path().toLocal8Bit());
        qputenv("TESKA_HIJO_SALIDA", salida().toLocal8Bit());
        // The same helper is copied under the two program names the tests launch. EXPECT is used
        // because ASSERT returns from the function and cannot be used in a constructor.
        for (const char *nombre : {"V_DORKA", "v_deskora"})
            EXPECT_TRUE(QFile::copy(QStringLiteral(HIJO_PRUEBA), programas.filePath(QString::fromLatin1(nombre))));
        lanzador.abreDireccion = [this](const QString &d) {
            direcciones << d;
            return abre;
        };
        // Reads the member at call time, so a test can change the browser path after the fixture
        // is built.
        lanzador.navegador = [this] { return navegador; };
        // Stands in for the web module and keeps its contract: true means that the command was
        // taken and the launcher must do nothing more.
        lanzador.moduloWeb = [](const QString &c, bool) { return c.contains(QStringLiteral("directo=1")); };
    }
    ~LanzadorPrueba() override
    {
        qunsetenv("TESKA_HIJO_SALIDA");
        // An empty saved value is treated as "was not set", since qgetenv returns an empty array
        // for a variable that does not exist.
        if (carpetaAnterior_.isEmpty()) qunsetenv("V_TESKA_HOME");
        else qputenv("V_TESKA_HOME", carpetaAnterior_);
    }

    QString salida() const { return resultados.filePath(QStringLiteral("hijo.txt")); }

    // What the child wrote: its arguments and the password it got.
    QStringList esperaHijo()
    {
        // The child runs on its own, so its file is polled every 20 ms for up to 10 seconds. If it
        // does not appear, the list is empty and the caller's size check fails.
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(salida()) && t.elapsed() < 10000) QThread::msleep(20);
        QFile f(salida());
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList l = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        f.close();
        // Removing the file keeps a later wait from reading the results of an earlier launch.
        QFile::remove(salida());
        return l;
    }

    ContextoPrueba p;
    QTemporaryDir programas, resultados;
    LanzadorExes lanzador;
    QStringList direcciones;
    bool abre = true;
    QString navegador;
    QByteArray carpetaAnterior_;
};

// Keeps only the argument lines and drops the four characters of the mark: "ARG:uno" becomes
// "uno", and the "CLAVE:" line is skipped.
QStringList argumentos(const QStringList &lineas)
{
    QStringList a;
    for (const QString &l : lineas)
        if (l.startsWith(QStringLiteral("ARG:"))) a << l.mid(4);
    return a;
}

} // namespace

// The launch text travels as a single argument and the password separately, because command lines
// can be seen by other processes. Reading the text back with Lee checks that writer and reader
// agree.
TEST_F(LanzadorPrueba, ProgramaConPrefijoRecibeElLanzamientoSinLaClave)
{
    QString adicional = QStringLiteral("@Opcion:FrmMvpresupuestos/modificacion| 0001000012345A |");
    qint64 resultado = 0;
    lanzador.MenuExes(QStringLiteral("SHELL:V_DORKA"), adicional, resultado);
    EXPECT_GT(resultado, 1);
    // The parameter is changed in place: the "@Opcion:" part is removed up to its first "|", along
    // with the blank after it, and the rest goes to the child.
    EXPECT_EQ(s(adicional), "0001000012345A |");
    const QStringList hijo = esperaHijo();
    ASSERT_EQ(hijo.size(), 2) << s(hijo.join(u'\n'));
    EXPECT_EQ(s(hijo.last()), "CLAVE:s3c;r et") << "the password arrives whole, through the environment";
    const QStringList args = argumentos(hijo);
    ASSERT_EQ(args.size(), 1);
    const QString texto = args.first();
    // With no arguments of its own the text still opens with ";", which separates it from whatever
    // a menu entry puts before it.
    EXPECT_TRUE(texto.startsWith(QStringLiteral("; @server=SQLITE; "))) << s(texto);
    EXPECT_FALSE(texto.contains(QStringLiteral("password"), Qt::CaseInsensitive)) << s(texto);
    EXPECT_FALSE(texto.contains(QStringLiteral("s3c")));
    const Lanzamiento::Datos d = Lanzamiento::Lee(texto);
    EXPECT_EQ(s(d.servidor), "SQLITE");
    EXPECT_EQ(s(d.baseDeDatos), s(p.ctx.gBase().BaseDeDatos));
    EXPECT_EQ(s(d.usuarioSistema), "ana");
    EXPECT_EQ(s(d.caja), "7");
    EXPECT_EQ(s(d.parametroAdicional), "0001000012345A |");
    EXPECT_FALSE(d.password.has_value());
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());
}

// The user name tries to add a second cash box item. Caja must still read 7, so the added text has
// to stay inside the user's value.
TEST_F(LanzadorPrueba, ArticuloEnSuFormaGuardadaYPuntoYComaQueNoInyecta)
{
    p.ctx.sesion.gUsuarioSistema = QStringLiteral("ana; @Caja=99");
    QString adicional = QStringLiteral("uno dos tres");
    qint64 resultado = 0;
    lanzador.MenuExes(QStringLiteral("shell:v_deskora @idarticulo=") + DLL_Utilidades::FormateaCodigo(QStringLiteral("00012"), 25),
                      adicional, resultado);
    // For an article call the first word of the parameter is consumed, and only the rest is passed
    // on.
    EXPECT_EQ(s(adicional), "dos tres");
    const QStringList args = argumentos(esperaHijo());
    // The formatted code is split from its key at the blanks, which gives three arguments: the
    // key, the bare code and the launch text.
    ASSERT_EQ(args.size(), 3);
    EXPECT_EQ(s(args[0]), "@idarticulo=");
    EXPECT_EQ(s(args[1]), "00012");
    // The child reads its arguments joined with blanks, as the program does.
    const QString linea = args.join(u' ');
    EXPECT_EQ(s(Lanzamiento::LeeClave(linea, QStringLiteral("@idarticulo")).value_or(QString())), "00012");
    const Lanzamiento::Datos d = Lanzamiento::Lee(linea);
    EXPECT_EQ(s(d.caja), "7") << "a \";\" inside a value starts no item";
    EXPECT_EQ(s(d.parametroAdicional), "dos tres");
    EXPECT_EQ(s(d.servidor), "SQLITE");
}

// The first six characters are dropped whatever they are: "XYZXYZ" is as long as "SHELL:". What
// remains is used as a full path.
TEST_F(LanzadorPrueba, RutaCompletaPierdeSusSeisPrimerosCaracteres)
{
    QString adicional;
    qint64 resultado = 0;
    QString ruta = programas.filePath(QStringLiteral("V_DORKA"));
    // Menu entries may hold Windows separators, so the launcher has to turn them back before the
    // file can be found here.
    ruta.replace(u'/', u'\\');
    lanzador.MenuExes(QStringLiteral("XYZXYZ") + ruta + QStringLiteral(" uno"), adicional, resultado);
    EXPECT_GT(resultado, 1);
    const QStringList args = argumentos(esperaHijo());
    ASSERT_EQ(args.size(), 2);
    EXPECT_EQ(s(args[0]), "uno");
}

// A failed start goes first to the error report, whose answer decides what follows: Ignore
// continues to the "not implemented" notice, Abort leaves at once. The result stays 0 in the first
// case.
TEST_F(LanzadorPrueba, ProgramaQueNoArrancaPasaPorElReporteDeErrores)
{
    QString adicional;
    qint64 resultado = 0;
    // Only the first box has a scripted answer; the second takes the fixture's default.
    p.cajas.respuestas = {Respuesta::Ignorar};
    lanzador.MenuExes(QStringLiteral("SHELL:NO_EXISTE"), adicional, resultado);
    EXPECT_EQ(resultado, 0);
    ASSERT_EQ(p.cajas.llamadas.size(), 2);
    EXPECT_TRUE(p.cajas.llamadas[0].titulo.contains(QStringLiteral("MenuExes")));
    EXPECT_EQ(s(p.cajas.llamadas[1].mensaje), "Opcion no Implementada!\rComuniquese con su proveedor de sistemas");
    EXPECT_EQ(s(p.cajas.llamadas[1].titulo), "Atencion");

    p.cajas.llamadas.clear();
    p.cajas.respuestas = {Respuesta::Abortar};
    lanzador.MenuExes(QStringLiteral("NO_EXISTE"), adicional, resultado);
    EXPECT_EQ(p.cajas.llamadas.size(), 1) << "Abort leaves without the second message";
    EXPECT_FALSE(QFile::exists(salida()));
}

// A page on localhost belongs to the server's machine, so the host is replaced by the part of the
// SQL server name before the backslash: "SRV01\SQLEXPRESS" gives SRV01. Port, path, query and the
// case of the scheme are kept.
TEST_F(LanzadorPrueba, PaginaDelServidorWebLocalVaAlEquipoDelServidor)
{
    p.ctx.gBase().Servidor = QStringLiteral("SRV01\\SQLEXPRESS");
    QString adicional;
    qint64 resultado = 0;
    lanzador.MenuExes(QStringLiteral("shell:HTTP://LOCALHOST:5055/tablero.htm?x=1"), adicional, resultado);
    EXPECT_EQ(resultado, 1);
    EXPECT_EQ(s(direcciones.join(u';')), "HTTP://SRV01:5055/tablero.htm?x=1");

    // Now the address handler reports failure, and the message must show the address already
    // rewritten, not the one from the menu.
    abre = false;
    resultado = 0;
    lanzador.MenuExes(QStringLiteral("http://localhost:5055/"), adicional, resultado);
    ASSERT_EQ(p.cajas.llamadas.size(), 1);
    EXPECT_EQ(s(p.cajas.llamadas[0].mensaje), "No se pudo abrir la URL: http://SRV01:5055/\r\nCodigo: 2");
    lanzador.AbrirURL(QStringLiteral("  "));
    EXPECT_EQ(s(p.cajas.llamadas.last().mensaje), "URL vacia");
}

TEST_F(LanzadorPrueba, NavegadorEnModoAplicacion)
{
    QStringList iniciados;
    // Records the start instead of performing it. Program, arguments and environment are joined
    // with "|", so a bare start reads "/usr/bin/chromium||", with both lists empty.
    lanzador.inicia = [&](const QString &programa, const QStringList &args, const QStringList &entorno) {
        iniciados << programa + u'|' + args.join(u'|') + u'|' + entorno.join(u'|');
        return ProgramaIniciado{4321, {}};
    };
    // The cases follow the order of preference: the web module, then the installed browser, then
    // the default handler for the address. A bare "msedge" without a browser has no address to
    // fall back on, so it is the one case that ends in 0 and a message. On success the result is
    // 1, not the process number 4321.
    struct Caso { const char *programa; const char *navegador; const char *iniciado; const char *direccion; qint64 resultado; };
    const Caso casos[] = {
        {"msedge", "/usr/bin/chromium", "/usr/bin/chromium||", "", 1},
        {"SHELL:msedge --app=http://h/x", "/usr/bin/chromium", "/usr/bin/chromium|--app=http://h/x|", "", 1},
        {"msedge --app=\"http://h/x?directo=1\"", "/usr/bin/chromium", "", "", 1},   // the web module took it
        {"msedge --app=http://h/x", "", "", "http://h/x", 1},                        // default browser
        {"msedge", "", "", "", 0},
    };
    for (const Caso &c : casos) {
        iniciados.clear();
        direcciones.clear();
        p.cajas.llamadas.clear();
        navegador = QString::fromUtf8(c.navegador);
        QString adicional;
        qint64 resultado = 0;
        lanzador.MenuExes(QString::fromUtf8(c.programa), adicional, resultado);
        EXPECT_EQ(resultado, c.resultado) << c.programa;
        EXPECT_EQ(s(iniciados.join(u';')), c.iniciado) << c.programa;
        EXPECT_EQ(s(direcciones.join(u';')), c.direccion) << c.programa;
        if (c.resultado == 0) {
            ASSERT_EQ(p.cajas.llamadas.size(), 1);
            EXPECT_EQ(s(p.cajas.llamadas[0].mensaje), "No se pudo abrir Microsoft Edge.\r\nmsedge");
            EXPECT_EQ(s(p.cajas.llamadas[0].titulo), "Atencion");
        }
    }
}
