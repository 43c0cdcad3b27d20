/*
 * Reads the data of a sender's mail account and keeps the default message body. CargaCuentaCorreo
 * gathers the user's row, the general account settings and the installation's servers, and leaves
 * the choice among them to ArmaCuentaCorreo. The body is read and stored under the same key, made
 * from user and program.
 */
#include "sending/cuenta_correo.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"

QString CfgCorreo(const QString &clave) { return Cfg(clave, nullptr, kGrupoDatos).trimmed(); }

std::optional<DatosCuenta> LeeCuentaUsuario(const QString &usuario)
{
    DLL_BaseDatos &base = Contexto().gBase();
    Recordset rs;
    if (!base.ExisteRegistro(QStringLiteral("ta_usuarios"), usuario, QStringLiteral("nombre"), rs)) {
        // A false result means either no row or a failed query; the error count tells them apart.
        if (base.Errors().Count() > 0) LanzaErrorBase(base);
        return std::nullopt;
    }
    const auto v = [&rs](const char *columna) {
        return DLL_Utilidades::ValorNoNulo(rs.valor(QLatin1StringView(columna))).toString();
    };
    return DatosCuenta{v("eMail_Server"), v("email_usuario"), v("email_Password"), v("email_ServerOtro"), v("email_de")};
}

DatosCuenta LeeCuentaConfiguracion()
{
    // The values are matched by position, so their order must follow the fields of DatosCuenta, as
    // in LeeCuentaUsuario.
    return {CfgCorreo(ClaveCorreo::Servidor), CfgCorreo(ClaveCorreo::Usuario), CfgCorreo(ClaveCorreo::Password),
            CfgCorreo(ClaveCorreo::ServidorOtro), CfgCorreo(ClaveCorreo::De)};
}

ServidoresCorreo LeeServidoresCorreo()
{
    return {CfgCorreo(ClaveCorreo::ServidorHotmail), CfgCorreo(ClaveCorreo::ServidorGmail),
            CfgCorreo(ClaveCorreo::ServidorPropio),  CfgCorreo(ClaveCorreo::UsuarioPropio),
            CfgCorreo(ClaveCorreo::PasswordPropio),  CfgCorreo(ClaveCorreo::UsuarioPropio2)};
}

CuentaCorreo CargaCuentaCorreo(const QString &usuario)
{
    // A user without a row takes part with empty fields; a database error still propagates.
    const DatosCuenta fila = LeeCuentaUsuario(usuario).value_or(DatosCuenta{});
    return ArmaCuentaCorreo(fila, LeeCuentaConfiguracion(), LeeServidoresCorreo());
}

QString CuerpoGuardado(const QString &usuario, const QString &programa)
{
    QString aux;
    Cfg(ClaveCuerpoMensaje(usuario, programa), &aux, kGrupoDatos);
    return aux;
}

void GuardaCuerpo(const QString &usuario, const QString &programa, const QString &mensaje)
{
    GrabaDfg(ClaveCuerpoMensaje(usuario, programa), QString(), mensaje, false, kGrupoDatos, true, false);
}
