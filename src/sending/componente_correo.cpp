/*
 * Tests a login on an SMTP server, gathers one message, and streams it out with its attachments.
 * Conectar fills servidor_, and Enviar hands those same settings to the transport again. Two flags
 * keep the order: Crear needs conectado_, the recipient and attachment calls need creado_, and
 * Enviar needs both. A call made out of order returns false and leaves ultimoError_ as it was, so
 * an older reason may still be there.
 */
#include "sending/componente_correo.h"

#include "platform/error_ejecucion.h"
#include "sending/reglas_envio.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {
const QString kOrigen = QStringLiteral("ComponenteCorreo");
}

bool DireccionValida(const QString &direccion)
{
    const QString d = direccion.trimmed();
    const qsizetype arroba = d.lastIndexOf(u'@');
    // The first test covers a missing sign (-1) and one at the start (0), the second a sign at the
    // end: "ana@" has it at 3 and a size of 4.
    if (arroba <= 0 || arroba == d.size() - 1) return false;
    // Outer blanks were trimmed, so only inner ones are refused. The control range includes CR and
    // LF, which would end an SMTP command line early.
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
    // Dropped before anything can fail, so after a failed reconnection Enviar refuses to run. A
    // message already created is kept.
    conectado_ = false;
    if (host.trimmed().isEmpty() || usuario.trimmed().isEmpty())
        throw ErrorEjecucion(ErrorCorreo::FaltanDatos, QStringLiteral("Faltan Datos. Verifique su Configuracion"), kOrigen);
    servidor_ = {};
    servidor_.host = host.trimmed();
    // Security is chosen from the port as the caller gave it, and only then is a missing port
    // filled in. Port 587 stays 587; port 0 becomes 465 with implicit TLS and 25 otherwise, and
    // the caller's variable receives the result.
    servidor_.seguridad = SeguridadSmtpDe(servidor_.host, puerto);
    servidor_.puerto = puerto > 0 ? puerto : (servidor_.seguridad == SeguridadSmtp::TlsImplicito ? 465 : 25);
    puerto = servidor_.puerto;
    servidor_.usuario = usuario.trimmed();
    servidor_.clave = password;
    // Certificates and limits are copied here, so a later change to those fields has no effect on
    // Enviar until the next Conectar.
    servidor_.certificados = certificados;
    servidor_.limites = limites;
    const ServidorSmtp s = servidor_;
    const ResultadoCurl r = ejecuta([s] { return PruebaSmtp(s); });
    if (r.ok) {
        conectado_ = true;
        return true;
    }
    // Stored before the cases part, so a refused login, which only returns false, still has its
    // reason in UltimoError.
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
    // The public fields are emptied too, so they must be assigned after Crear.
    Remitente.clear();
    ResponderA.clear();
    Motivo.clear();
    MensajeTexto.clear();
    MensajeHTML.clear();
    destinatarios_.clear();
    adjuntos_.clear();
    bytesAdjuntos_ = 0;
    return true;
}

bool ComponenteCorreo::AgregarDestinatario(const QString &direccion)
{
    if (!creado_) return false;
    if (!DireccionValida(direccion)) {
        ultimoError_ = QStringLiteral("La direccion \"%1\" no es valida").arg(direccion.trimmed());
        return false;
    }
    // Duplicates are kept: an address added twice is listed twice.
    destinatarios_ << direccion.trimmed();
    return true;
}

qint64 LimiteAdjuntosDe(const QString &valor)
{
    bool ok = false;
    const int mb = valor.trimmed().toInt(&ok);
    // Widened to 64 bits before multiplying, since 2048 MB already exceeds a 32-bit int. "25"
    // gives 26214400.
    return qint64(ok && mb >= 1 ? mb : kLimiteAdjuntosMbPorDefecto) * 1024 * 1024;
}

QString TextoTamano(qint64 bytes)
{
    // One decimal below 10 MB, unless it is a whole number.
    const double mb = double(bytes) / 1024 / 1024;
    // 1572864 bytes give "1,5 MB", 10.4 MB gives "10 MB", and 9.96 MB rounds up to 10 and loses
    // its decimal.
    const double redondo = mb < 10 ? std::round(mb * 10) / 10 : std::round(mb);
    QString t = QString::number(redondo, 'f', redondo == std::floor(redondo) ? 0 : 1);
    t.replace(u'.', u',');
    return t + QStringLiteral(" MB");
}

bool ComponenteCorreo::Adjuntar(const QString &ruta)
{
    if (!creado_) return false;
    const QString r = ruta.trimmed();
    if (r.isEmpty()) {
        ultimoError_ = QStringLiteral("Falta la ruta del archivo");
        return false;
    }
    // Looked at without opening it: a pipe or a device never hangs the send.
    const QFileInfo info(r);
    if (!info.exists()) {
        ultimoError_ = QStringLiteral("No se encuentra el archivo %1").arg(r);
        return false;
    }
    if (!info.isFile()) {
        ultimoError_ = QStringLiteral("%1 no es un archivo comun (es una carpeta, un dispositivo o una tuberia)").arg(r);
        return false;
    }
    QFile f(r);
    // Opened only to prove that it can be read now and to take its size; the content is read
    // during Enviar.
    if (!f.open(QIODevice::ReadOnly)) {
        ultimoError_ = QStringLiteral("No se pudo leer el archivo %1: %2").arg(r, f.errorString());
        return false;
    }
    const qint64 tamano = f.size();
    f.close();
    // Reaching the limit exactly is accepted: with 20 MB held and a limit of 25, a 5 MB file
    // enters and a 6 MB one does not. A refusal leaves the list and the total unchanged.
    if (LimiteAdjuntos > 0 && bytesAdjuntos_ + tamano > LimiteAdjuntos) {
        ultimoError_ = bytesAdjuntos_ == 0
                           ? QStringLiteral("El archivo %1 pesa %2: los adjuntos pueden pesar hasta %3 (%4)")
                                 .arg(r, TextoTamano(tamano), TextoTamano(LimiteAdjuntos), kClaveLimiteAdjuntos)
                           : QStringLiteral("Con el archivo %1 (%2) los adjuntos pesan %3: pueden pesar hasta %4 (%5)")
                                 .arg(r, TextoTamano(tamano), TextoTamano(bytesAdjuntos_ + tamano),
                                      TextoTamano(LimiteAdjuntos), kClaveLimiteAdjuntos);
        return false;
    }
    const QString nombre = info.fileName();
    AdjuntoMime a;
    a.nombre = nombre;
    a.tipo = TipoDeArchivo(nombre);
    // Made absolute so that a change of working directory before Enviar cannot point to another
    // file.
    a.ruta = info.absoluteFilePath();
    a.tamano = tamano;
    adjuntos_ << a;
    bytesAdjuntos_ += tamano;
    return true;
}

QStringList ComponenteCorreo::RutasAdjuntas() const
{
    QStringList r;
    for (const AdjuntoMime &a : adjuntos_) r << a.ruta;
    return r;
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
    const ServidorSmtp s = servidor_;
    const QString remitente = Remitente;
    const QStringList para = destinatarios_;
    const ProgresoCurl p = progreso;
    // The attachments are read and encoded as the message goes, where the work runs.
    QString errorLectura;
    // The work captures these locals by reference, so an ejecutor must not return before the work
    // has ended.
    const ResultadoCurl r = ejecuta([&] {
        LectorMime lector(m);
        const ResultadoCurl resultado =
            EnviaSmtp(s, remitente, para, [&](char *d, qsizetype n) { return lector.lee(d, n); }, lector.tamano(), p);
        errorLectura = lector.error();
        return resultado;
    });
    // A failed read of an attachment also makes the transfer fail, so the reader's own message is
    // preferred to the transport's.
    if (!r.ok) ultimoError_ = errorLectura.isEmpty() ? r.error : errorLectura;
    return r.ok;
}
