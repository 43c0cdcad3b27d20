/*
 * Turns a menu entry into a running program, a browser window or an open page. MenuExes prepares
 * the launch text, sorts the entry by its form and hands program lines to iniciaLinea, Edge
 * commands to the web module or AbrirEnEdge, and local server addresses to AbrirURL. Contact with
 * the outside goes through the function members that the constructor fills, so replacing them
 * changes what an entry really does. Lanzador() gives the shared instance.
 */
#include "core/menu_exes.h"

#include "core/errores.h"
#include "core/lanzamiento.h"
#include "core/modulo_web.h"
#include "core/sesion.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kAtencion = QStringLiteral("Atencion");

QString tituloPrograma() { return Contexto().sesion.gNombrePrograma; }

} // namespace

QString TextoLanzamientoHijo(const QString &parametroAdicional)
{
    const ContextoAplicacion &ctx = Contexto();
    DLL_BaseDatos &base = Contexto().gBase();
    QString texto = Lanzamiento::Arma(base.Servidor, base.BaseDeDatos, ctx.sesion.gUsuarioSistema, QString(),
                                      parametroAdicional, ctx.sesion.gCaja, ctx.sesion.gUsuarioSistema);
    // The password item goes altogether: the child takes it from its environment.
    static const QRegularExpression itemClave(QStringLiteral(" ?@Password=\\s*;"), QRegularExpression::CaseInsensitiveOption);
    // The pattern removes a Password item only when it has no value, such as " @Password=;", which
    // is why Arma gets an empty password above. An item with a value would stay in the text.
    texto.remove(itemClave);
    // Written after the program's own arguments: the ";" closes whatever item they hold.
    return QStringLiteral("; ") + texto;
}

LanzadorExes::LanzadorExes()
{
    inicia = IniciaPrograma;
    abreDireccion = AbreDireccion;
    navegador = NavegadorModoApp;
    moduloWeb = [](const QString &comando, bool mostrar) { return AbrirModuloWeb(comando, mostrar); };
}

// Splits the line into program and arguments, adds the launch text as one last argument and
// returns a process id above 0, or throws. With enCarpetaPrograma the name is resolved against the
// program's folder; otherwise it is used as written.
qint64 LanzadorExes::iniciaLinea(const QString &linea, bool enCarpetaPrograma, const QString &lanzamiento)
{
    QString texto = linea;
    // Changes backslashes in the whole line, arguments included: "C:\X\p.exe /a" becomes
    // "C:/X/p.exe /a". A path with blanks needs double quotes, or splitCommand cuts it at the
    // first blank.
    if (!enCarpetaPrograma) texto.replace(u'\\', u'/');
    QStringList partes = QProcess::splitCommand(texto);
    if (partes.isEmpty())
        throw ErrorEjecucion(NumeroError::LlamadaInvalida, QStringLiteral("Llamada a procedimiento o argumento no válido"),
                             QStringLiteral("MenuExes"));
    const QString nombre = partes.takeFirst();
    const QString programa = enCarpetaPrograma ? ResuelveEjecutable(DLL_Sistema::CarpetaPrograma(), nombre) : nombre;
    const ProgramaIniciado r =
        inicia(programa, partes << lanzamiento,
               {QString::fromLatin1(kVariableClaveLanzamiento) + u'=' + Contexto().sesion.gPasswordSistema});
    // Throwing, rather than returning 0, leaves the caller's Resultado untouched, because its
    // assignment never completes.
    if (r.pid <= 0)
        throw ErrorEjecucion(NumeroError::ArchivoNoEncontrado,
                             r.error.isEmpty() ? QStringLiteral("No se encontró el archivo ") + programa : r.error,
                             QStringLiteral("MenuExes"));
    return r.pid;
}

void LanzadorExes::MenuExes(const QString &Programa, QString &ParametroAdicional, qint64 &Resultado)
{
    // "12 CLIENTES 7" becomes "CLIENTES 7". The caller's variable changes, so a second call with
    // the same variable would cut it again, to "7".
    const qsizetype blanco = ParametroAdicional.indexOf(u' ');
    if (blanco >= 0) ParametroAdicional = ParametroAdicional.mid(blanco + 1);
    const QString lanzamiento = TextoLanzamientoHijo(ParametroAdicional);

    QString comando = Programa.trimmed();
    // The stripped copy serves the tests for Edge and for a leading slash; the other branches work
    // on Programa with its prefix still there.
    if (comando.startsWith(QStringLiteral("shell:"), Qt::CaseInsensitive)) comando = comando.mid(6).trimmed();

    if (comando.startsWith(QStringLiteral("msedge "), Qt::CaseInsensitive) ||
        comando.compare(QStringLiteral("msedge"), Qt::CaseInsensitive) == 0) {
        // moduloWeb also returns true when it took charge of the command but failed, so
        // AbrirEnEdge runs only for commands that are not its own.
        if (moduloWeb(comando, true) || AbrirEnEdge(comando)) {
            Resultado = 1;
            return;
        }
        Cajas().Muestra(QStringLiteral("No se pudo abrir Microsoft Edge.") + kCrLf + comando,
                        EstiloCaja::Aceptar + EstiloCaja::Critico, kAtencion);
        return;
    }

    const bool sigue = EjecutaPasos(QStringLiteral("MenuExes"), {[&] {
        // The backslash test comes first, so an entry holding one is started as a full path even
        // if it would also match a later branch.
        if (Programa.contains(u'\\')) {
            // A full path: whatever its first six characters are, they are the prefix.
            Resultado = iniciaLinea(Programa.mid(6), false, lanzamiento);
        } else if (comando.startsWith(u'/')) {
            Resultado = iniciaLinea(comando, false, lanzamiento);
        } else if (Programa.contains(QLatin1StringView(kBaseServidorWebLocal), Qt::CaseInsensitive)) {
            QString direccion = Programa;
            direccion.remove(QStringLiteral("shell:"), Qt::CaseInsensitive);
            QString servidor = Contexto().gBase().Servidor;
            if (const qsizetype i = servidor.indexOf(u'/'); i >= 0) servidor.truncate(i);
            if (const qsizetype i = servidor.indexOf(u'\\'); i >= 0) servidor.truncate(i);
            direccion.replace(QStringLiteral("localhost"), servidor, Qt::CaseInsensitive);
            AbrirURL(direccion);
            // Set even if the page did not open, since AbrirURL has already told the user and a
            // second message must not follow.
            Resultado = 1;
        } else if (Programa.contains(QStringLiteral("SHELL"), Qt::CaseInsensitive)) {
            Resultado = iniciaLinea(Programa.mid(6), true, lanzamiento);
        } else {
            Resultado = iniciaLinea(Programa, true, lanzamiento);
        }
    }});
    if (!sigue) return;
    if (Resultado == 0)
        Cajas().Muestra(QStringLiteral("Opcion no Implementada!\rComuniquese con su proveedor de sistemas"),
                        EstiloCaja::Aceptar + EstiloCaja::Critico, kAtencion);
}

bool LanzadorExes::AbrirEnEdge(const QString &Comando)
{
    const QString c = Comando.trimmed();
    const QString parametros =
        c.startsWith(QStringLiteral("msedge "), Qt::CaseInsensitive) ? c.mid(7).trimmed() : QString();
    const QString ruta = RutaEdge();
    if (!ruta.isEmpty()) return inicia(ruta, QProcess::splitCommand(parametros), {}).pid > 0;
    // No application-mode browser: the default one opens the address, if there is one.
    QString direccion = ExtraerUrlApp(parametros);
    // Without an "--app=" address the first parameter is taken as the address; value(0) yields an
    // empty string when there are no parameters, and the result is then false.
    if (direccion.isEmpty()) direccion = QProcess::splitCommand(parametros).value(0);
    return !direccion.isEmpty() && abreDireccion(direccion);
}

void LanzadorExes::AbrirURL(const QString &URL)
{
    const QString direccion = URL.trimmed();
    if (direccion.isEmpty()) {
        Cajas().Muestra(QStringLiteral("URL vacia"), EstiloCaja::Aceptar + EstiloCaja::Exclamacion, tituloPrograma());
        return;
    }
    if (!abreDireccion(direccion))
        Cajas().Muestra(QStringLiteral("No se pudo abrir la URL: ") + direccion + kCrLf + QStringLiteral("Codigo: 2"),
                        EstiloCaja::Aceptar + EstiloCaja::Critico, tituloPrograma());
}

LanzadorExes &Lanzador()
{
    // Built on first use and shared from then on, so a function member replaced here stays
    // replaced for later callers.
    static LanzadorExes lanzador;
    return lanzador;
}
