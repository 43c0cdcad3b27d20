#include "core/arranque.h"

ResultadoArranque AbreSesionDesdeLanzamiento(ContextoAplicacion &ctx, const QString &texto)
{
    ResultadoArranque r;
    if (!Lanzamiento::EsValido(texto)) {
        r.mensaje = QStringLiteral("El texto de lanzamiento no tiene ningun parametro reconocido "
                                   "(@Server, @DbName, @Usuario, @Password, @Caja ...).");
        return r;
    }
    const Lanzamiento::Datos d = Lanzamiento::Lee(texto);
    if (d.servidor.trimmed().isEmpty()) {
        r.mensaje = QStringLiteral("El texto de lanzamiento no indica el servidor (@Server).");
        return r;
    }
    if (d.baseDeDatos.trimmed().isEmpty()) {
        r.mensaje = QStringLiteral("El texto de lanzamiento no indica la base de datos (@DbName).");
        return r;
    }
    EstadoSesion &s = ctx.sesion;
    s.gParametroAdicional = d.parametroAdicional;
    s.gMenu = d.menu;
    s.gUsuarioSistema = d.usuarioSistema;
    if (d.password) {
        s.gPasswordSistema = d.password->compare(d.baseDeDatos, Qt::CaseInsensitive) == 0 ? QStringLiteral("* *")
                                                                                          : *d.password;
    }
    s.gCaja = d.caja;
    s.gIdentidadPuesto = ArmaIdentidadPuesto(DLL_Sistema::NombreEquipo(), DLL_Sistema::NombreUsuario());

    DLL_BaseDatos &base = ctx.gBase();
    base.Servidor = d.servidor.startsWith(u'#') ? d.servidor.mid(1) : d.servidor;
    base.BaseDeDatos = d.baseDeDatos;
    // The server login is the database's own unless the settings file says otherwise.
    const QString ini = QStringLiteral("hb725lt.ini");
    base.Usuario = ctx.gIni().LeeIni(ini, QStringLiteral("Conexion"), QStringLiteral("LoginServidor"), d.baseDeDatos);
    base.Password = ctx.gIni().LeeIni(ini, QStringLiteral("Conexion"), QStringLiteral("ClaveServidor"), d.baseDeDatos);
    QString cadenaOracle;
    if (d.servidor.startsWith(u'#')) {
        cadenaOracle = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=%1;User Id=%2;Password=%3;")
                           .arg(d.baseDeDatos, d.usuario, d.password.value_or(QString()));
    }
    bool blanco = d.servidor.trimmed().isEmpty() || d.usuario.trimmed().isEmpty();
    base.OpenServerADODB(blanco, 3, cadenaOracle, true, true);
    if (!base.Conectado()) {
        r.mensaje = base.ultimoErrorConexion();
        if (r.mensaje.isEmpty()) r.mensaje = QStringLiteral("No se pudo conectar con la base de datos.");
        return r;
    }
    // The statistics database beside it; the session goes on without it.
    DLL_BaseDatos &qx = ctx.gBaseEstadisticas();
    qx.Proveedor = base.ObtieneProveedor();
    qx.Servidor = base.Servidor;
    qx.BaseDeDatos = QStringLiteral("QX_ESTADISTICAS");
    qx.Usuario = ctx.gIni().LeeIni(ini, QStringLiteral("Conexion"), QStringLiteral("LoginEstadisticas"), QStringLiteral("QX_ESTADISTICAS"));
    qx.Password = ctx.gIni().LeeIni(ini, QStringLiteral("Conexion"), QStringLiteral("ClaveEstadisticas"), QStringLiteral("QX_ESTADISTICAS"));
    bool no = false;
    qx.OpenServerADODB(no, 3, QString(), true, false);
    r.ok = true;
    return r;
}
