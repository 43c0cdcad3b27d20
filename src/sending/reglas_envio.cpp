/*
 * Decides how a message leaves the sending form: from which account and server, with which bodies,
 * and to whom. The functions keep no state and take their settings as arguments. The account built
 * by ArmaCuentaCorreo is what ServidorYPuerto and EnviaPaginaComoEnlace expect, and the port
 * passes through PuertoConfigurado first. For the bodies, CuerposMensajeEscrito hands whole pages
 * over to CuerposPagina.
 */
#include "sending/reglas_envio.h"

#include "core/exportar.h"
#include "core/formato.h"
#include "platform/utilidades.h"
#include "sending/lectura_pagina.h"

#include <cmath>

namespace {

// Two blank texts are equal here, which is why callers comparing with an optional setting test it
// for blank first.
bool igual(const QString &a, const QString &b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

const QString kCrLfReglasEnvio = QStringLiteral("\r\n");

} // namespace

bool EsPrograma(const QString &programa, const QString &nombre) { return igual(programa, nombre); }

// Completes the account field by field, so one account can mix the user's row and the settings: a
// row with just a login takes server and password from the settings.
CuentaCorreo ArmaCuentaCorreo(const DatosCuenta &usuario, const DatosCuenta &configuracion,
                              const ServidoresCorreo &servidores)
{
    CuentaCorreo c;
    c.Servidor = usuario.servidor;
    c.Usuario = usuario.usuario;
    c.Password = usuario.password;
    c.ServidorOtro = usuario.servidorOtro;
    c.De = usuario.de;
    // A field holding only spaces counts as empty.
    const auto completa = [](QString &campo, const QString &valor) {
        if (campo.trimmed().isEmpty()) campo = valor.trimmed();
    };
    completa(c.Servidor, configuracion.servidor);
    completa(c.Usuario, configuracion.usuario);
    completa(c.Password, configuracion.password);
    completa(c.ServidorOtro, configuracion.servidorOtro);
    // Server, login and password are replaced together, since a server left from another source
    // would not fit the own login. ServidorOtro is not touched.
    if (c.Usuario.trimmed().isEmpty()) {
        c.Usuario = servidores.usuarioPropio;
        c.Servidor = servidores.propio;
        c.Password = servidores.passwordPropio;
    }
    completa(c.De, configuracion.de);
    return c;
}

bool EsCuentaPropia(const QString &usuario, const ServidoresCorreo &servidores)
{
    for (const QString &propia : {servidores.usuarioPropio, servidores.usuarioPropio2})
        if (!propia.trimmed().isEmpty() && igual(usuario, propia)) return true;
    return false;
}

// The own server is tested for blank first; otherwise an account without a server would match an
// installation without one.
bool EnviaPaginaComoEnlace(const CuentaCorreo &cuenta, const ServidoresCorreo &servidores)
{
    return igual(cuenta.Servidor, QStringLiteral("Otro")) ||
           (!servidores.propio.trimmed().isEmpty() && igual(cuenta.Servidor, servidores.propio));
}

int PuertoConfigurado(const QString &texto)
{
    // A tie goes to the even number: 586.5 gives 586 and 587.5 gives 588.
    const double v = std::nearbyint(ValorNumerico(texto.trimmed()));   // half to even
    // The range is tested on the double, because converting a value that int cannot hold is
    // undefined. 70000 gives 0, the same as no port set.
    if (!std::isfinite(v) || v < 0 || v > 65535) return 0;
    return int(v);
}

// The account type is tested before the address, so an own address under type "Gmail" still goes
// to the Gmail host. There a port of 0 becomes 465, while 587 is kept.
DestinoCorreo ServidorYPuerto(const CuentaCorreo &cuenta, int puertoConfigurado, const ServidoresCorreo &servidores)
{
    if (igual(cuenta.Servidor, QStringLiteral("Hotmail")))
        return {servidores.hotmail.trimmed(), puertoConfigurado != 0 ? puertoConfigurado : 25};
    if (igual(cuenta.Servidor, QStringLiteral("Gmail")))
        return {servidores.gmail.trimmed(), puertoConfigurado != 0 ? puertoConfigurado : 465};
    if (EsCuentaPropia(cuenta.Usuario, servidores)) return {servidores.propio.trimmed(), 465};
    return {cuenta.ServidorOtro.trimmed(), puertoConfigurado};
}

QString ClaveCuerpoMensaje(const QString &usuario, const QString &programa)
{
    return QStringLiteral("UM_") + usuario.trimmed() + programa.trimmed();
}

QString CuerpoGuardadoUsable(const QString &guardado)
{
    // One match discards the whole stored body, not just the link.
    return guardado.contains(QStringLiteral("http:"), Qt::CaseInsensitive) ? QString() : guardado;
}

bool MensajeVacio(const QString &mensaje) { return DLL_Utilidades::LimpiaTexto(mensaje, false).trimmed().isEmpty(); }

QString FirmaMensaje(const QString &nombreEmpresa) { return kCrLfReglasEnvio + kCrLfReglasEnvio + nombreEmpresa.trimmed(); }

// "PEDIDO 12" becomes "Pedido 12".
QString MotivoDeAsunto(const QString &asunto)
{
    const QString minusculas = asunto.toLower();
    if (minusculas.isEmpty()) return minusculas;
    return minusculas.left(1).toUpper() + minusculas.mid(1);
}

QString CuerpoHTMLDe(const QString &mensaje)
{
    QString texto = mensaje;
    QString html = TextoAHTML(texto);
    static const struct {
        char16_t acentuada, mayuscula, simple;
    } vocales[] = {{u'á', u'Á', u'a'}, {u'é', u'É', u'e'}, {u'í', u'Í', u'i'}, {u'ó', u'Ó', u'o'}, {u'ú', u'Ú', u'u'}};
    // Runs over the finished HTML and turns capitals into small letters too: "Ángel" becomes
    // "angel". Other letters, such as ñ, are left as they are.
    for (const auto &v : vocales) {
        html.replace(QChar(v.acentuada), QChar(v.simple));
        html.replace(QChar(v.mayuscula), QChar(v.simple));
    }
    return html;
}

// Only the ends of the whole text are trimmed: "a; b;" gives "a", " b" and an empty piece.
QStringList PiezasLista(const QString &texto) { return texto.trimmed().split(u';'); }

// The sender is the account's address in both cases; only the reply address changes. A From
// without "@" is treated as missing, and with no setting either, ok stays false.
Remitencia RemitenteYRespuesta(const QString &de, const QString &emailDe, const QString &usuarioCuenta)
{
    Remitencia r;
    if (de.contains(u'@')) {
        r = {true, usuarioCuenta, de};
    } else if (!emailDe.trimmed().isEmpty()) {
        r = {true, usuarioCuenta, emailDe.trimmed()};
    }
    return r;
}

Cuerpos CuerposMensajeEscrito(const QString &mensaje)
{
    // A message that is itself a page goes as that page, and its text as what it reads.
    if (EsPaginaHtml(mensaje)) return CuerposPagina(mensaje, false, QString());
    return {DLL_Utilidades::LimpiaTexto(mensaje, false), DLL_Utilidades::LimpiaTexto(CuerpoHTMLDe(mensaje), false)};
}

QString TextoEnlaceAdjunto(const QString &enlace) { return QStringLiteral("Adjunto link con la informacion: ") + enlace; }

Cuerpos CuerposPagina(const QString &pagina, bool comoEnlace, const QString &enlace)
{
    // A blank link falls through to the page itself, so the message never leaves with a sentence
    // that points nowhere.
    if (comoEnlace && !enlace.trimmed().isEmpty()) {
        const QString t = TextoEnlaceAdjunto(enlace);
        return {t, t};
    }
    // The page is the HTML part, one document as it stands; the text part is what it reads.
    return {DLL_Utilidades::LimpiaTexto(TextoDePagina(pagina), false), pagina};
}

EleccionDestinatarios DestinatariosElegidos(const QStringList &elegidos)
{
    EleccionDestinatarios r;
    if (elegidos.isEmpty()) return r;
    // Picking a and b gives the list "", a, b, so the addresses count from 1.
    r.lista << QString() << elegidos;
    r.para = elegidos.size() > 1 ? kSeleccionMultiple : elegidos.first();
    return r;
}

QString NumeroWhatsapp(const QString &devuelto, const QStringList &otros)
{
    // Without a list the lookup's own value stands. With one, value() returns an empty text for a
    // missing element, so a list of one blank entry gives an empty number.
    if (otros.isEmpty()) return devuelto;
    if (!otros.value(0).trimmed().isEmpty()) return otros.value(0);
    return otros.value(1);
}

QString AgregaAdjuntos(const QString &actual, const QStringList &rutas)
{
    QString r = actual;
    // "a.pdf" plus b.pdf and c.pdf gives "a.pdf;b.pdf;c.pdf", the form that PiezasLista splits
    // again.
    for (const QString &ruta : rutas) r = r.isEmpty() ? ruta : r + u';' + ruta;
    return r;
}

QString ValorContacto(const QString &texto, const QString &marcador) { return igual(texto, marcador) ? QString() : texto; }

bool EsModoPrueba(const QString &parametroAdicional)
{
    // Unlike the comparisons made with igual, this one does not trim: a parameter with spaces
    // around it does not match.
    return parametroAdicional.compare(QStringLiteral("Email_Prueba"), Qt::CaseInsensitive) == 0;
}

QString MensajePrueba()
{
    return QStringLiteral("Este es un mensaje de prueba para ajustar el envio de e-mail, si lo recibe le agradecira "
                          "responder. ") +
           kCrLfReglasEnvio + QStringLiteral("Muchas gracias") + kCrLfReglasEnvio + kCrLfReglasEnvio + QStringLiteral("Mesa de Ayuda") + kCrLfReglasEnvio +
           QStringLiteral("Departamento de Sistemas");
}

// The description is used only for numbers without a text of their own; the known ones show a
// fixed message.
CajaError CajaErrorEnvio(int numero, const QString &descripcion)
{
    switch (numero) {
    case ErrorCorreo::CuentaIncorrecta:
        return {QStringLiteral("Aviso al Operador"),
                QStringLiteral("Los datos de cuenta no son correctos. Por favor verifique la configuracion de su Cuenta")};
    case ErrorCorreo::SinConexion:
        return {QStringLiteral("Error al enviar correo"), QStringLiteral(" No hay conexión a internet. Proceso cancelado.")};
    case ErrorCorreo::FaltanDatos:
        return {QStringLiteral("Error al enviar correo"), QStringLiteral("Faltan Datos. Verifique su Configuracion")};
    case ErrorCorreo::ClaveIncorrecta:
        return {QStringLiteral(" No se envió el correo "),
                QStringLiteral("La direccion de correo y/o la contraseña\nno son correctas.")};
    default: return {QStringLiteral(" No se enviar el correo. "), descripcion};
    }
}

int EstiloBarraEnvio(const QString &valor)
{
    const double v = std::nearbyint(ValorNumerico(valor.trimmed()));
    // Keeps the conversion to int within range; a value beyond 30000 either way gets style 1,
    // while "2" gives 3.
    if (!std::isfinite(v) || std::fabs(v) > 30000) return 1;
    return int(v) + 1;
}
