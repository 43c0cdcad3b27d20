#pragma once
// Where the sending form reads the sender's account, the mail settings and
// the default body: the application user's row of ta_usuarios and the
// settings of TA_CONFIGURACION (group "DATOS").

#include "sending/reglas_envio.h"

#include <QString>

#include <optional>

// The settings the sending form reads.
namespace ClaveCorreo {
inline const QString Servidor = QStringLiteral("email_server");
inline const QString Usuario = QStringLiteral("email_usuario");
inline const QString Password = QStringLiteral("email_password");
inline const QString ServidorOtro = QStringLiteral("eMail_OtroServer");
inline const QString De = QStringLiteral("eMail_De");
inline const QString Puerto = QStringLiteral("email_puerto");
inline const QString Outlook = QStringLiteral("eMail_Outlook");
inline const QString LinkPresupuesto = QStringLiteral("GeneralinkPrespuesto");
inline const QString NombreEmpresa = QStringLiteral("Nombre");
// The installation's servers and own account (none is built into the program).
inline const QString ServidorHotmail = QStringLiteral("eMail_ServerHotmail");
inline const QString ServidorGmail = QStringLiteral("eMail_ServerGmail");
inline const QString ServidorPropio = QStringLiteral("eMail_ServerPropio");
inline const QString UsuarioPropio = QStringLiteral("eMail_UsuarioPropio");
inline const QString PasswordPropio = QStringLiteral("eMail_PasswordPropio");
inline const QString UsuarioPropio2 = QStringLiteral("eMail_UsuarioPropio2");
// A PEM file of certificates trusted to sign the mail server's certificate,
// in place of the system's (a server with a certificate of its own).
inline const QString Certificados = QStringLiteral("eMail_Certificados");
}

// A setting's value trimmed ("" for a missing one).
QString CfgCorreo(const QString &clave);

// The columns of the user's row (eMail_Server, email_usuario, email_Password,
// email_ServerOtro, email_de), Null as empty, untrimmed; nullopt when the
// user has no row. Database errors reach the caller.
std::optional<DatosCuenta> LeeCuentaUsuario(const QString &usuario);
// The account settings (email_server, email_usuario, email_password,
// eMail_OtroServer, eMail_De).
DatosCuenta LeeCuentaConfiguracion();
ServidoresCorreo LeeServidoresCorreo();

// The account of the user, as the form loads it.
CuentaCorreo CargaCuentaCorreo(const QString &usuario);

// The stored default body of a user in a program (the auxiliary value of its
// key); "" when there is none.
QString CuerpoGuardado(const QString &usuario, const QString &programa);
// Stores it (an empty body leaves the stored one as it was).
void GuardaCuerpo(const QString &usuario, const QString &programa, const QString &mensaje);
