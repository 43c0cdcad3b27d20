#include "sending/componente_correo.h"

#include "platform/error_ejecucion.h"
#include "sending/reglas_envio.h"

#include <QFile>
#include <QFileInfo>

namespace {
const QString kOrigen = QStringLiteral("ComponenteCorreo");
}

bool DireccionValida(const QString &direccion)
{
    const QString d = direccion.trimmed();
    const qsizetype arroba = d.lastIndexOf(u'@');
    if (arroba <= 0 || arroba == d.size() - 1) return false;
    for (const QChar c : d)
        if (c.isSpace() || c.unicode() < 0x20 || c == u'<' || c == u'>' || c == u',' || c == u';' || c == u'"')
            return false;
    return true;
}

ComponenteCorreo::ComponenteCorreo()
{
    // A mail and its attachments go up within ten minutes; a server that
    // stops answering for a minute ends the send.
    limites.conexionMs = 20000;
    limites.respuestaMs = 60000;
    limites.totalMs = 600000;
    limites.sinAvanceSeg = 60;
}

ResultadoCurl ComponenteCorreo::ejecuta(const std::function<ResultadoCurl()> &trabajo)
{
    return ejecutor ? ejecutor(trabajo) : trabajo();
}

bool ComponenteCorreo::Conectar(const QString &host, const QString &usuario, const QString &password, int &puerto)
{
    conectado_ = false;
    if (host.trimmed().isEmpty() || usuario.trimmed().isEmpty())
        throw ErrorEjecucion(ErrorCorreo::FaltanDatos, QStringLiteral("Faltan Datos. Verifique su Configuracion"), kOrigen);
    servidor_ = {};
    servidor_.host = host.trimmed();
    servidor_.seguridad = SeguridadSmtpDe(servidor_.host, puerto);
    servidor_.puerto = puerto > 0 ? puerto : (servidor_.seguridad == SeguridadSmtp::TlsImplicito ? 465 : 25);
    puerto = servidor_.puerto;
    servidor_.usuario = usuario.trimmed();
    servidor_.clave = password;
    servidor_.certificados = certificados;
    servidor_.limites = limites;
    const ServidorSmtp s = servidor_;
    const ResultadoCurl r = ejecuta([s] { return PruebaSmtp(s); });
    if (r.ok) {
        conectado_ = true;
        return true;
    }
    ultimoError_ = r.error;
    switch (r.codigo) {
    case CURLE_LOGIN_DENIED: return false;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT: throw ErrorEjecucion(ErrorCorreo::SinConexion, r.error, kOrigen);
    default: throw ErrorEjecucion(ErrorCorreo::Otro, r.error, kOrigen);
    }
}

bool ComponenteCorreo::Crear()
{
    if (!conectado_) return false;
    creado_ = true;
    Remitente.clear();
    ResponderA.clear();
    Motivo.clear();
    MensajeTexto.clear();
    MensajeHTML.clear();
    destinatarios_.clear();
    adjuntos_.clear();
    mensaje_.clear();
    return true;
}

bool ComponenteCorreo::AgregarDestinatario(const QString &direccion)
{
    if (!creado_ || !DireccionValida(direccion)) return false;
    destinatarios_ << direccion.trimmed();
    return true;
}

bool ComponenteCorreo::Adjuntar(const QString &ruta)
{
    if (!creado_ || ruta.trimmed().isEmpty()) return false;
    QFile f(ruta.trimmed());
    if (QFileInfo(f).isDir() || !f.open(QIODevice::ReadOnly)) {
        ultimoError_ = QStringLiteral("No se pudo leer el archivo %1").arg(ruta.trimmed());
        return false;
    }
    const QString nombre = QFileInfo(ruta.trimmed()).fileName();
    adjuntos_ << AdjuntoMime{nombre, TipoDeArchivo(nombre), f.readAll()};
    return true;
}

bool ComponenteCorreo::Enviar()
{
    if (!conectado_ || !creado_) return false;
    if (destinatarios_.isEmpty()) {
        ultimoError_ = QStringLiteral("El mensaje no tiene destinatarios");
        return false;
    }
    MensajeMime m;
    m.de = Remitente;
    m.responderA = ResponderA;
    m.para = destinatarios_;
    m.asunto = Motivo;
    m.texto = MensajeTexto;
    m.html = MensajeHTML;
    m.adjuntos = adjuntos_;
    m.fecha = fecha.isValid() ? fecha : QDateTime::currentDateTime();
    mensaje_ = EscribeMime(m);
    const ServidorSmtp s = servidor_;
    const QString remitente = Remitente;
    const QStringList para = destinatarios_;
    const QByteArray mensaje = mensaje_;
    const ProgresoCurl p = progreso;
    const ResultadoCurl r = ejecuta([&] { return EnviaSmtp(s, remitente, para, mensaje, p); });
    if (!r.ok) ultimoError_ = r.error;
    return r.ok;
}
