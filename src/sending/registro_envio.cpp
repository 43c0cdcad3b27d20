/*
 * Builds and stores the rows of the send log and marks received mails as answered. The caller
 * fills a FilaEnvio, takes its status from EstadoEnvio and hands it to AgregaRegistroEnvio, which
 * runs the statement built by SentenciaRegistroEnvio.
 */
#include "sending/registro_envio.h"

#include "platform/basedatos.h"
#include "platform/utilidades.h"

// Usuario, TC, status and the other fields not set here stay empty for the caller to fill; Tipo
// keeps its default "E".
FilaEnvio FilaEnvioWhatsapp(const QString &usuario, const QString &numero, const QString &mensaje)
{
    FilaEnvio f;
    f.De = usuario;
    // "11 5555-1234" becomes "1155551234".
    f.Para = DLL_Utilidades::LimpiaTexto(DLL_Utilidades::QuitaCaracteres(numero, QStringLiteral(" "), QStringLiteral("-"),
                                                                        QStringLiteral("/")));
    f.Asunto = QStringLiteral("Enviado Via Whatsapp");
    f.mensaje = mensaje;
    f.CuentaEmail = QStringLiteral("Whatsapp");
    return f;
}

QString EstadoEnvio(bool HayError, const QString &TextoError)
{
    return HayError ? QStringLiteral("ERROR AL ENVIAR: ") + TextoError : QStringLiteral("OK");
}

SentenciaSQL SentenciaRegistroEnvio(const FilaEnvio &f, const QDateTime &fechaHora)
{
    // Values are bound by position: a new column needs its name, its "?" and its value at the same
    // place in the three lists.
    return {QStringLiteral("INSERT INTO V_MA_EMAILMOV (De, Para, Asunto, mensaje, Adjunto, CodigoActivador, FechaHora, "
                           "Usuario, TC, idcomprobante, status, Cuenta, CuentaEmail, Tipo) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {f.De, f.Para, f.Asunto, f.mensaje, f.Adjunto, f.CodigoActivador, fechaHora, f.Usuario, f.TC,
             f.idcomprobante, f.status, f.Cuenta, f.CuentaEmail, f.Tipo}};
}

bool AgregaRegistroEnvio(DLL_BaseDatos &base, const FilaEnvio &fila, const QDateTime &fechaHora)
{
    const SentenciaSQL s = SentenciaRegistroEnvio(fila, fechaHora);
    return base.EjecutaSQL(s.texto, s.parametros);
}

bool ActualizaContestadoEnvio(DLL_BaseDatos &base, const QString &usuario, const QString &uidl)
{
    // A blank uidl would otherwise match the rows stored with an empty one.
    if (uidl.trimmed().isEmpty()) return true;
    return base.EjecutaSQL(QStringLiteral("Update V_MA_EMAILMOV set STATUS='HTML',contestadopor=? where uidl=?"),
                           {usuario.trimmed(), uidl});
}
