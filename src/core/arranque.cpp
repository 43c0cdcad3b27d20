/*
 * Takes the program from its launch text to a checked session. VerificaConexion reads the text,
 * opens the main and the statistics databases, loads the settings, checks the user and writes the
 * entry row; refused credentials lead to the connection dialog. The steps run in lists through
 * corre, whose error handler either skips the failing operation or ends the start-up, and termina
 * ends it by throwing FinPrograma to the caller. The lambdas conecta and compruebaUsuario share
 * locals and the session state, and run again, in that order, when the dialog names another
 * database.
 */
#include "core/arranque.h"
#include "core/menu_exes.h"

#include "core/acceso_usuario.h"
#include "core/configuracion.h"
#include "core/definiciones_busqueda.h"
#include "core/errores.h"
#include "core/formato.h"
#include "core/lanzamiento.h"
#include "core/mas_usadas.h"
#include "core/sentencias.h"
#include "core/sesion.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <optional>

namespace {

const QString kIni = QStringLiteral("hb725lt.ini");
const QString kSeccionConexion = QStringLiteral("Conexion");

bool igualArranque(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString ajuste(const QString &clave, const QString &defecto)
{
    return Contexto().gIni().LeeIni(kIni, kSeccionConexion, clave, defecto);
}

// The end of the start-up: the banner closed, the reason in QXERR.LOG.
[[noreturn]] void termina(CartelEspera *cartel, FinPrograma fin)
{
    if (cartel) cartel->CartelCerrar();
    // A log that cannot be opened is passed over, because the exception has to reach the caller in
    // either case.
    QFile log(RutaLogErrores());
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write(LineaLogErrores(QDateTime::currentDateTime(), QStringLiteral("VerificaConexion"), fin.descripcion, 0)
                      .toUtf8());
    throw fin;
}

} // namespace

// Engines other than Sqlite allow it without a setting. On Sqlite the setting must be "SI", in any
// case, or "1"; an absent setting counts as "NO".
bool ClaveGuardadaPermitida(DLL_BaseDatos &base)
{
    if (base.motor() != Motor::Sqlite) return true;
    const QString valor = ajuste(QStringLiteral("PermiteClaveGuardada"), QStringLiteral("NO")).trimmed();
    return igualArranque(valor, QStringLiteral("SI")) || valor == u"1";
}

// The part up to the first slash goes first and then everything from the colon on, so
// "tcp/host1:1433" gives "host1". A text with neither comes back unchanged.
QString ExtraeHostServidor(const QString &Servidor)
{
    QString r = Servidor;
    if (const qsizetype barra = r.indexOf(u'/'); barra >= 0) r = r.mid(barra + 1);
    if (const qsizetype dos = r.indexOf(u':'); dos >= 0) r = r.left(dos);
    return r;
}

// Builds the launch text from the settings this user last had on this computer, each pair having
// its own section: computer "pc1" and user "ana" read "PC1|ANABaseDeDatos".
QString LanzamientoDesdeIni()
{
    ContextoAplicacion &ctx = Contexto();
    const QString seccion = DLL_Sistema::NombreEquipo().toUpper() + u'|' + DLL_Sistema::NombreUsuario().toUpper() +
                            QStringLiteral("BaseDeDatos");
    DLL_ArchivoIni &ini = ctx.gIni();
    // The defaults of the suite's workstation login are settings themselves.
    const QString usuarioDefecto = ajuste(QStringLiteral("UsuarioPorDefecto"), QStringLiteral("Tolvane"));
    const QString claveDefecto = ajuste(QStringLiteral("ClavePorDefecto"), QStringLiteral("tolvane"));
    // The bar is removed from each value, so none of the four reaches Arma with a "|" inside.
    auto sinBarras = [](QString v) { return v.remove(u'|'); };
    const QString servidor = sinBarras(ini.LeeIni(kIni, seccion, QStringLiteral("Servidor"), QString()));
    const QString base = sinBarras(ini.LeeIni(kIni, seccion, QStringLiteral("DbName"), QString()));
    // The default is encoded before it is offered, since whatever LeeIni returns, stored or
    // default, is decoded afterwards. The password below follows the same pattern.
    const QString usuario = sinBarras(DLL_Utilidades::DecodificaClave(
        ini.LeeIni(kIni, seccion, QStringLiteral("Usuario"), DLL_Utilidades::CodificaClave(usuarioDefecto))));
    const QString clave = sinBarras(DLL_Utilidades::DecodificaClave(
        ini.LeeIni(kIni, seccion, QStringLiteral("UserPassWord"), DLL_Utilidades::CodificaClave(claveDefecto))));
    return Lanzamiento::Arma(servidor, base, usuario, clave, QString(), QStringLiteral("1"));
}

// Opens the statistics database on the main connection's server and takes the command timeout from
// its settings. The main connection's fields must be filled first, and the main connection gets
// this timeout only afterwards, from conecta.
void VerificaConexionQx()
{
    ContextoAplicacion &ctx = Contexto();
    EstadoSesion &s = ctx.sesion;
    DLL_BaseDatos &base = ctx.gBase();
    DLL_BaseDatos &qx = ctx.gBaseEstadisticas();
    const QString nombre = QStringLiteral("QX_ESTADISTICAS");
    EjecutaIgnorandoErrores({
        [&] { s.gTimeOut = 45; },
        [&] { if (qx.Conectado()) qx.conexion().Close(); },
        [&] {
            // Provider and server are copied from the main connection, so a change of server in
            // the dialog carries over when conecta runs again.
            qx.Proveedor = base.ObtieneProveedor();
            qx.Servidor = base.Servidor;
            qx.BaseDeDatos = nombre;
            // The statistics database's own login, a setting like the main one's.
            qx.Usuario = ajuste(QStringLiteral("LoginEstadisticas"), nombre);
            qx.Password = ajuste(QStringLiteral("ClaveEstadisticas"), nombre);
        },
        [&] {
            bool blanco = false;
            qx.OpenServerADODB(blanco, 3, QString(), true, false);
        },
        [&] { if (!qx.Conectado()) SaleDeRutina(); },
        [&] {
            qx.conexion().setDefaultDatabase(nombre);
            // The stored text is rounded to a whole number: 30.4 gives 30.
            s.gTimeOut = int(std::nearbyint(ValorNumerico(CfgQx(QStringLiteral("TimeOut")).trimmed())));
        },
        [&] {
            // A timeout of 0 is written back to the settings as 0, while the session itself goes
            // on with the value set below.
            if (s.gTimeOut == 0)
                GrabaCfgQx(QStringLiteral("TimeOut"), 0, QString(), false, QStringLiteral("BaseDeDatos"), true);
        },
    });
    // Stands outside the steps, so a 0 read from the settings becomes 45 here. Without a
    // statistics connection, the 45 set in the first step simply remains.
    if (s.gTimeOut == 0) s.gTimeOut = 45;
}

// Returns only with an accepted user in the session; the other ways out throw FinPrograma. With a
// connection already open, the launch text is not taken apart and the user and password already in
// the session are checked.
void VerificaConexion(ServiciosArranque &servicios, bool UltimoValor, const QString &Parametros,
                      QString &CadenaOracle, int OpcionConexion, const QString &lineaComando)
{
    ContextoAplicacion &ctx = Contexto();
    EstadoSesion &s = ctx.sesion;
    DLL_BaseDatos &base = ctx.gBase();
    CartelEspera *cartel = servicios.cartel;

    // Every error closes the banner; an invalid-argument error (5) skips the
    // failing operation, any other ends the program.
    std::optional<FinPrograma> fin;
    // The handler only notes the reason and answers; the exception is thrown later by corre, once
    // EjecutaPasos has given up.
    const ReportaError reporta = [&](const ErrorEjecucion &e) {
        if (cartel) cartel->CartelCerrar();
        if (e.Numero == NumeroError::LlamadaInvalida) return Respuesta::Ignorar;
        fin = FinPrograma{FinPrograma::ErrorInesperado,
                          QStringLiteral("Error %1: %2").arg(e.Numero).arg(e.Descripcion)};
        return Respuesta::Abortar;
    };
    // The reason noted by the handler is used where there is one; the substitute covers a run that
    // stopped without leaving any.
    auto corre = [&](const std::vector<Paso> &pasos) {
        if (!EjecutaPasos(reporta, pasos)) termina(cartel, fin.value_or(FinPrograma{FinPrograma::ErrorInesperado, {}}));
    };

    QString carpeta, texto, servidor, baseDatos, usuarioLanzamiento;
    bool yaConectado = false;
    // The launch's "use the stored password" mark, and the launch password it
    // stood for (the mark is honoured on the embedded engine only when the
    // settings allow it; it is then taken as the password it is).
    bool marcaDelLanzamiento = false;
    QString claveLanzamiento;

    // Steps 9 and 10: the main connection with the suite's database login,
    // then the statistics database and the connection's settings.
    auto conecta = [&](const QString &srv, const QString &bd) {
        corre({
            [&] {
                base.BaseDeDatos = bd;
                // Both parts of the login default to the database name when the settings hold
                // nothing. The user in the launch text is not the login used here.
                base.Usuario = ajuste(QStringLiteral("LoginServidor"), bd);
                base.Password = ajuste(QStringLiteral("ClaveServidor"), bd);
                base.Servidor = ExtraeHostServidor(srv);
                // The launch user matters only for this flag, which is set when either the server
                // or that user is blank.
                bool blanco = srv.trimmed().isEmpty() || usuarioLanzamiento.trimmed().isEmpty();
                base.OpenServerADODB(blanco, OpcionConexion, CadenaOracle, true, true);
                // A connection that stays closed without raising an error would pass unnoticed, so
                // the state is tested and the start-up ends with the connection's own message if
                // there is one.
                if (!base.Conectado()) {
                    const QString motivo = base.ultimoErrorConexion();
                    termina(cartel, {FinPrograma::SinConexion,
                                     motivo.isEmpty() ? QStringLiteral("No se pudo conectar con la base de datos.")
                                                      : motivo});
                }
            },
            [&] { VerificaConexionQx(); },
            [&] {
                // Needs the previous step, where VerificaConexionQx settles gTimeOut.
                base.conexion().setCommandTimeout(s.gTimeOut);
                base.conexion().setIsolationLevel(256);
            },
        });
    };

    QString usuarioCargado;   // the user the settings were loaded for
    bool valido = false;
    // Steps 11 to 13: components, settings, the stored password, the user check.
    auto compruebaUsuario = [&] {
        // Reset first, so that if the check itself is skipped because of an error, the user counts
        // as refused and not as accepted from an earlier round.
        valido = false;
        corre({
            [&] {
                // Without a database name there is nothing to load; usuarioCargado then stays as
                // it was and the user check still runs in its own step.
                if (base.BaseDeDatos.isEmpty()) return;
                s.gDSN = QStringLiteral("DSN=") + base.BaseDeDatos + QStringLiteral("; UID=") + base.Usuario +
                         QStringLiteral("; PWD=") + base.Password;
                if (servicios.configuraImpresion) servicios.configuraImpresion(carpeta);
                base.conexion().setDefaultDatabase(base.BaseDeDatos);
                // The lookup definitions are the user's own file; the program
                // folder is only read (for the definitions shipped with it).
                QString archivo = RutaDefinicionesBusqueda();
                if (servicios.configuraConsulta) {
                    const QString dado = servicios.configuraConsulta(base.CadenaConexion(), archivo);
                    // The service may answer with another file, which then replaces the user's
                    // default one; an empty answer keeps it.
                    if (!dado.isEmpty()) archivo = dado;
                }
                // The definitions are prepared only when the file is missing, so an existing one
                // keeps its contents.
                if (!QFileInfo::exists(archivo)) PreparaDefinicionesBusqueda(archivo, carpeta);
                base.conexion().setDefaultDatabase(base.BaseDeDatos);
                CfgMasUsadas(carpeta);
                // Remembers whose settings these are; the end of the start-up compares this with
                // the accepted user and loads them again if they differ.
                usuarioCargado = s.gUsuarioSistema;
            },
            [&] {
                if (!igualArranque(s.gPasswordSistema, QStringLiteral("* *"))) return;
                // Only the launch text's mark stands for the stored password;
                // a "* *" typed in the dialog is a password like any other.
                if (!marcaDelLanzamiento) return;
                if (!ClaveGuardadaPermitida(base)) {
                    // The launch password goes back in place of the mark and is checked like a
                    // typed one.
                    s.gPasswordSistema = claveLanzamiento;
                    return;
                }
                Recordset rs;
                if (!base.AbreRecordset(QStringLiteral("Select * from ta_usuarios  with(nolock)  where Nombre = ?"), rs,
                                        Cursor::SoloAdelante, Bloqueo::SoloLectura, {s.gUsuarioSistema}))
                    LanzaErrorBase(base);
                // When neither the table nor the server login knows the user, the password stays
                // "* *" and goes to UsuarioValido as it is.
                if (!rs.vacio())
                    s.gPasswordSistema = DLL_Utilidades::DecodificaClave(
                        DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("Password"))).toString());
                // The server login as user: its stored password is the login's own.
                else if (igualArranque(s.gUsuarioSistema, base.BaseDeDatos) || igualArranque(s.gUsuarioSistema, base.Usuario))
                    s.gPasswordSistema = base.Password;
            },
            [&] { valido = UsuarioValido(s.gUsuarioSistema, s.gPasswordSistema); },
        });
    };

    // The preparation: nothing here connects. It fills the locals that conecta and
    // compruebaUsuario use, so it has to come before both.
    corre({
        [&] {
            if (!cartel) return;
            cartel->CartelInicio(QStringLiteral("Conectando Base de Datos"), 0);
            bool cancelado = false;
            cartel->CartelMostrar(cancelado, QStringLiteral("Iniciando Aplicacion"), s.gNombrePrograma,
                                  QStringLiteral("Espere por favor"));
        },
        [&] {
            // Later steps use this folder for printing, the lookup definitions and the settings,
            // so it is set early.
            carpeta = DLL_Utilidades::CarpetaConBarra(DLL_Sistema::CarpetaPrograma());
            if (QCoreApplication *app = QCoreApplication::instance())
                app->setProperty("ArchivoAyuda", carpeta + QStringLiteral("htmlhelp/orvanetplus.chm"));
        },
        [&] {
            s.gCLetra = Qt::black;
            s.gCFondo = Qt::white;
        },
        [&] { texto = Parametros.isEmpty() ? lineaComando : Parametros; },
        [&] { if (texto.trimmed().isEmpty() && UltimoValor) texto = LanzamientoDesdeIni(); },
        [&] { s.gIdentidadPuesto = ArmaIdentidadPuesto(DLL_Sistema::NombreEquipo(), DLL_Sistema::NombreUsuario()); },
        [&] { yaConectado = base.Conectado(); },
        [&] {
            // An open connection keeps the session's user, password, menu and cash box as they
            // are.
            if (yaConectado) return;
            const Lanzamiento::Datos d = Lanzamiento::Lee(texto);
            s.gParametroAdicional = d.parametroAdicional;
            s.gMenu = d.menu;
            servidor = d.servidor;
            baseDatos = d.baseDeDatos;
            usuarioLanzamiento = d.usuario;
            s.gUsuarioSistema = d.usuarioSistema;
            std::optional<QString> clave = d.password;
            // The environment is read only when the launch text carries no password, so a password
            // in the text wins.
            if (!clave) {
                // A sibling program of the suite hands the password over in
                // the environment, never on the command line; it is taken once.
                const QByteArray entorno = qgetenv(kVariableClaveLanzamiento);
                if (!entorno.isNull()) {
                    clave = QString::fromUtf8(entorno);
                    // Removing the variable also keeps programs started later from inheriting it.
                    qunsetenv(kVariableClaveLanzamiento);
                }
            }
            if (clave) {
                // A launch password equal to the database name is the mark: database "VENTAS" with
                // password "ventas" stores "* *" in the session and keeps "ventas" in
                // claveLanzamiento. With no password from either source, the session's password is
                // left alone.
                marcaDelLanzamiento = igualArranque(*clave, d.baseDeDatos);
                claveLanzamiento = *clave;
                s.gPasswordSistema = marcaDelLanzamiento ? QStringLiteral("* *") : *clave;
            }
            s.gCaja = d.caja;
        },
        [&] {
            if (yaConectado) return;
            const QString srv = servidor.trimmed();
            // A leading "#" on the server asks for Oracle: "#srv1" connects to "srv1" and, unless
            // the caller brought its own connection string, one is built from the launch values.
            if (srv.isEmpty() || !srv.startsWith(u'#')) return;
            servidor = srv.mid(1);
            if (CadenaOracle.isEmpty()) {
                // The text is read again because the session may by now hold "* *" instead of the
                // launch password.
                const Lanzamiento::Datos d = Lanzamiento::Lee(texto);
                CadenaOracle = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + d.baseDeDatos +
                               QStringLiteral(";User Id=") + d.usuario + QStringLiteral(";Password=") +
                               d.password.value_or(QString()) + u';';
            }
        },
    });
    // The hook is optional and is called after the preparation, the connection, the first user
    // check and the entry row.
    const auto entrePasos = [&servicios] {
        if (servicios.entrePasos) servicios.entrePasos();
    };
    entrePasos();
    // A connection that was already open is kept, so its timeout and the statistics database are
    // not touched here.
    if (!yaConectado) conecta(servidor, baseDatos);
    entrePasos();
    compruebaUsuario();
    entrePasos();

    // Step 14: the retries through the connection dialog.
    while (!valido) {
        // The name is saved before the session is cleared, so that the dialog can offer it again.
        const QString intentado = s.gUsuarioSistema;
        // Wrong credentials leave no user in the session.
        s.gUsuarioSistema.clear();
        s.gPasswordSistema.clear();
        s.gAdministrador = false;
        Cajas().Muestra(QStringLiteral("El usuario o clave en la base de datos es incorrecto!\nIntentelo nuevamente"),
                        EstiloCaja::Critico, QStringLiteral("Atencion!"));
        // Marks that the dialog moved to another database. It ends the inner loop without the "too
        // many attempts" ending; if the user is refused there, the outer loop starts over with
        // three new attempts.
        bool otraBase = false;
        DatosAcceso datos;
        datos.usuario = intentado;
        for (int intento = 0; intento < 3 && !valido && !otraBase; ++intento) {
            // Database and server return to the current connection on each attempt, while the user
            // name keeps what was last typed.
            datos.baseDeDatos = base.BaseDeDatos;
            datos.servidor = base.Servidor;
            datos.password.clear();
            datos.plataforma = 0;
            // Without a dialog there is nobody to ask, so the first refusal ends the start-up.
            if (!servicios.dialogo)
                termina(cartel, {FinPrograma::Cancelado,
                                 QStringLiteral("El usuario o clave en la base de datos es incorrecto!")});
            if (!servicios.dialogo->Muestra(datos))
                termina(cartel, {FinPrograma::Cancelado, QStringLiteral("Se cancelo el acceso a la base de datos.")});
            bool aceptado = false;
            // Run through corre so that a database error ends the program with its reason; a
            // skipped error leaves aceptado false and uses up an attempt.
            corre({[&] { aceptado = UsuarioValido(datos.usuario, datos.password); }});
            if (!aceptado) {
                Cajas().Muestra(QStringLiteral("Usuario o Clave incorrecta"), EstiloCaja::Informacion,
                                QStringLiteral("Atencion"));
                // The audit row names the user who tried; the session keeps none.
                s.gUsuarioSistema = datos.usuario;
                QString complemento = QStringLiteral("0");
                RegistraAccionComprobante(QString(), QString(), complemento, true, false,
                                          QStringLiteral("Intento de inicio de sesion fallido"), QString(), false);
                s.gUsuarioSistema.clear();
                s.gAdministrador = false;
                continue;
            }
            // UsuarioValido has already stored the user name, but not the password, which
            // compruebaUsuario reads from the session.
            s.gPasswordSistema = datos.password;
            // Has to be cleared before compruebaUsuario runs again, or a typed "* *" would be
            // exchanged for the stored password.
            marcaDelLanzamiento = false;
            // The dialog was filled from these same two fields, so values left unedited compare
            // equal and the open connection goes on being used.
            if (igualArranque(datos.baseDeDatos, base.BaseDeDatos) && igualArranque(datos.servidor, base.Servidor)) {
                valido = true;
            } else {
                // Another database or server: connect to it and check the user there.
                otraBase = true;
                base.BaseDeDatos = datos.baseDeDatos;
                base.Servidor = datos.servidor;
                conecta(datos.servidor, datos.baseDeDatos);
                // Being accepted on the former database does not count on the new one, so the same
                // user and password are checked again there.
                compruebaUsuario();
            }
        }
        // Reached with both flags false only after three refused attempts; termina throws, which
        // also ends the outer loop.
        if (!valido && !otraBase) {
            Cajas().Muestra(
                QStringLiteral("Demasiados intentos para iniciar sesion!\nComuniquese con el administrador de sistemas"),
                EstiloCaja::Critico, QStringLiteral("Atencion!"));
            termina(cartel, {FinPrograma::DemasiadosIntentos,
                             QStringLiteral("Demasiados intentos para iniciar sesion!")});
        }
    }

    // The settings follow the user who was accepted.
    if (!base.BaseDeDatos.isEmpty() && !igualArranque(s.gUsuarioSistema, usuarioCargado))
        corre({[&] { CfgMasUsadas(carpeta); }});

    // Step 15.
    RegistraIngresoTarea();
    // By now the entry row has been tried. Its errors are passed over, so a failed row does not
    // stop the start-up.
    entrePasos();
    // The normal way out closes the banner here; on the failing ones the error handler or termina
    // has done it.
    if (cartel) cartel->CartelCerrar();
}
