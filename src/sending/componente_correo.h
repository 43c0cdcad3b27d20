#pragma once
// ComponenteCorreo: the mail component the sending form drives, one object
// per send, over the program's SMTP transport (platform/correo_smtp.h) and
// our MIME writer. Its operations are the ones the send calls, in order:
//
//   Conectar (host, user, password, port)  the session opens and the login
//                                          is accepted (nothing is sent)
//   Crear                                   a new message
//   Remitente, ResponderA                   the envelope's sender, the answers' address
//   AgregarDestinatario (address)           one recipient
//   Motivo, MensajeTexto, MensajeHTML       subject and bodies
//   Adjuntar (path)                         one file
//   Enviar                                  the message leaves
//
// Conectar gives false when the server refuses the login; it raises
// ErrorEjecucion (numbers of ErrorCorreo, reglas_envio.h) when data are
// missing (FaltanDatos), when the server cannot be reached (SinConexion) or
// when the session cannot be secured (Otro, with the reason). Enviar gives
// false when the server refuses the message or a recipient; the reason is
// in UltimoError().
//
// Adjuntar takes only a regular file that can be read, and only while the
// attachments together stay within LimiteAdjuntos; a pipe, a device or a
// folder is refused at once, without being opened. The file is not read
// then: Enviar reads and encodes it as the message goes (on the thread of
// the Ejecutor), so a large file never sits whole in memory.

#include "platform/correo_smtp.h"
#include "sending/mensaje_mime.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class ComponenteCorreo {
public:
    // How the network work runs: in place, or aside while the caller's
    // window keeps painting (the form gives its own).
    using Ejecutor = std::function<ResultadoCurl(const std::function<ResultadoCurl()> &trabajo)>;

    ComponenteCorreo();

    bool Conectar(const QString &host, const QString &usuario, const QString &password, int &puerto);
    bool Crear();
    QString Remitente;
    QString ResponderA;
    bool AgregarDestinatario(const QString &direccion);
    QString Motivo;
    QString MensajeTexto;
    QString MensajeHTML;
    bool Adjuntar(const QString &ruta);
    bool Enviar();

    // The reason of the last failure, for the operator.
    QString UltimoError() const { return ultimoError_; }
    // The recipients and files taken.
    const QStringList &Destinatarios() const { return destinatarios_; }
    const QList<AdjuntoMime> &Adjuntos() const { return adjuntos_; }
    // The files taken, their paths as given.
    QStringList RutasAdjuntas() const;

    // The attachments' bytes together at most (0: no limit).
    qint64 LimiteAdjuntos = 0;

    // Set before Conectar: the certificates file of the settings, the
    // time-outs, who runs the network work, who follows the bytes sent, and
    // the date of the message (empty: the clock's).
    QString certificados;
    LimitesCurl limites;
    Ejecutor ejecutor;
    ProgresoCurl progreso;
    QDateTime fecha;

private:
    ResultadoCurl ejecuta(const std::function<ResultadoCurl()> &trabajo);
    ServidorSmtp servidor_;
    bool conectado_ = false;
    bool creado_ = false;
    QStringList destinatarios_;
    QList<AdjuntoMime> adjuntos_;
    qint64 bytesAdjuntos_ = 0;
    QString ultimoError_;
};

// True for a single address that can be handed to a server: text@text, no
// blank, no line break, no angle bracket, comma or semicolon.
bool DireccionValida(const QString &direccion);

// The attachments' limit, the setting EMAIL_ADJUNTOS_MAXIMO_MB (whole
// megabytes; blank, not a number or below 1: 25).
inline const QString kClaveLimiteAdjuntos = QStringLiteral("EMAIL_ADJUNTOS_MAXIMO_MB");
inline constexpr int kLimiteAdjuntosMbPorDefecto = 25;
qint64 LimiteAdjuntosDe(const QString &valor);
// "25 MB", "1,5 MB": a size for the operator.
QString TextoTamano(qint64 bytes);
