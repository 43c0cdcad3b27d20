/*
 * Checks the application user against TA_USUARIOS, records the start and end of a session in
 * Control_Acceso, and fills the status bar panels that describe the session. The functions work
 * through the current context: UsuarioValido sets the session's user, RegistraIngresoTarea writes
 * a row for that user and keeps its id in gIdControlAcceso, and RegistraEgreso closes the row with
 * that id. The user therefore has to be settled before the entry row is written, and CierraSesion
 * records the exit before releasing the components, while the connection still exists.
 * CreaPanelesSesion has to run before MuestraDatosSesion finds panels to fill.
 */
#include "core/acceso_usuario.h"

#include "core/errores.h"
#include "core/formato.h"
#include "core/sentencias.h"
#include "core/sesion.h"
#include "platform/archivo_ini.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QStatusBar>
#include <QVersionNumber>

namespace {

bool igual(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The supervisor's login of the suite, from the settings file.
QString usuarioSupervisor(ContextoAplicacion &ctx)
{
    return ctx.gIni().LeeIni(QStringLiteral("hb725lt.ini"), QStringLiteral("Conexion"),
                             QStringLiteral("UsuarioSupervisor"), QStringLiteral("SUPERVISOR DE SISTEMA"));
}

} // namespace

// A name equal to the database name or to a non-empty server login is decided against
// base.Password and never reaches the table; any other name is looked up in TA_USUARIOS.
bool UsuarioValido(const QString &Usuario, const QString &Password)
{
    ContextoAplicacion &ctx = Contexto();
    DLL_BaseDatos &base = ctx.gBase();
    EstadoSesion &s = ctx.sesion;
    // The server login used as application user needs that login's password.
    if (igual(Usuario, base.BaseDeDatos) || (!base.Usuario.isEmpty() && igual(Usuario, base.Usuario))) {
        // This comparison respects case, unlike the one for table users below, and this path
        // leaves gAdministrador as it was.
        const bool valido = Password == base.Password;
        if (valido) s.gUsuarioSistema = Usuario;
        return valido;
    }
    // The filter is one of two fixed texts, so it can be joined to the SQL; the user name travels
    // as a parameter.
    const QString sistemas = igual(s.gNombrePrograma, QStringLiteral("RUMBEL"))
                                 ? QStringLiteral("(SISTEMA = 'RUMBEL')")
                                 : QStringLiteral("(SISTEMA = 'hb725lt' OR SISTEMA = 'ORVA')");
    Recordset rs;
    // The name is trimmed for the look-up. A query that fails throws, so a false result means
    // refused credentials and not a database error.
    if (!base.AbreRecordset(QStringLiteral("SELECT * FROM TA_USUARIOS WHERE NOMBRE = ? AND ") + sistemas, rs,
                            Cursor::SoloAdelante, Bloqueo::SoloLectura, {Usuario.trimmed()}))
        LanzaErrorBase(base);
    bool valido = false;
    if (!rs.vacio()) {
        const QString guardada = DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("Password"))).toString();
        // The stored password is decoded and compared here rather than in the SQL, which is why
        // the query asks by name and system alone.
        valido = igual(DLL_Utilidades::DecodificaClave(guardada), Password);
        if (valido) {
            s.gUsuarioSistema = Usuario;
            s.gAdministrador = rs.valor(QStringLiteral("Administrador")).toBool();
            // The flag is copied to the database component as well, so both have to change
            // together.
            base.Administrador = s.gAdministrador;
        }
    }
    rs.Close();
    return valido;
}

// Three checks run in order: the alias table, the programs without a task look-up, and the one
// program that records nothing. A name found in none of them comes back unchanged with both flags
// true.
ProgramaSesion NormalizaPrograma(const QString &programa)
{
    ProgramaSesion r;
    r.formulario = programa;
    struct Regla { QStringList nombres; const char *resultado; };
    static const Regla reglas[] = {
        {{"FS_V_BRUNDEL", "FS_V_BRUNDELh", "V_BRUNDELPDVG", "V_BRUNDELPDV"}, "V_BRUNDEL"},
        {{"V_BRUNDELPDVGEP"}, "V_BRUNDELPDVG"},
        {{"FS_V_TOSKELH"}, "FS_V_TOSKEL"},
        {{"EM_FENDRAL2"}, "EM_FENDRAL"},
        {{"EM_GELVISA2"}, "EM_GELVISA"},
        {{"V_MELQUIN2"}, "V_MELQUIN"},
        {{"V_DESKORA2"}, "V_DESKORA"},
        {{"UTLKROVENH"}, "UTLKROVEN"},
        {{"EM_PRATEL"}, "Velnorap"},
    };
    for (const Regla &regla : reglas) {
        for (const QString &n : regla.nombres) {
            if (igual(programa, n)) {
                r.formulario = QString::fromLatin1(regla.resultado);
                // The first match ends the search and the result is not passed through the table
                // again: "V_BRUNDELPDVGEP" gives "V_BRUNDELPDVG", although that name taken as
                // input would give "V_BRUNDEL".
                return r;
            }
        }
    }
    static const QStringList sinDerechos = {"UTLKROVEN", "Utl_CtrlKroven", "Utl_CtrlKrovenh", "TIMERKASTEL",
                                            "Interface_Gresk", "MA_HOLDRAN", "CONS_TARVEL", "EM_FROSKEL",
                                            "QXMAPA", "INTERFACEDUMBRIA"};
    for (const QString &n : sinDerechos) {
        if (igual(programa, n)) {
            r.buscaTarea = false;
            return r;
        }
    }
    if (igual(programa, QStringLiteral("EM_Gulvar"))) r.registra = false;
    return r;
}

// Works in three stages: find the task name, insert the row, then read back its id. Each stage
// tolerates the failure of the one before, except that no id is read when the insert failed.
void RegistraIngresoTarea(const QString &NombreExe)
{
    ContextoAplicacion &ctx = Contexto();
    EstadoSesion &s = ctx.sesion;
    DLL_BaseDatos &base = ctx.gBase();
    // The running program's own name is kept apart from the name being recorded, because it also
    // serves as the fallback task and decides further down whether a row is written.
    const QString ejecutable = s.gNombrePrograma;
    const QString programa0 = NombreExe.isEmpty() ? ejecutable : NombreExe;
    // With no application user yet, the server login takes that place and stays in the session
    // after this call.
    if (s.gUsuarioSistema.isEmpty()) s.gUsuarioSistema = base.Usuario;
    const ProgramaSesion programa = NormalizaPrograma(programa0);
    if (!programa.registra) return;

    QString tarea;
    // An error in here leaves the task name empty, and the row is still written without it.
    EjecutaIgnorandoErrores({
        [&] {
            if (!programa.buscaTarea) return;
            Recordset rs;
            const QString sql = QStringLiteral(
                "SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave , TA_MENU.Nombre "
                " FROM TA_TAREAS  with(nolock) INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave "
                " WHERE (TA_TAREAS.USUARIO = ?) AND (TA_MENU.Proceso LIKE ?)");
            // The program name may stand anywhere in Proceso: "EM_FENDRAL2" is first normalised to
            // "EM_FENDRAL" and then searched as "%EM_FENDRAL%".
            if (!base.AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura,
                                    {s.gUsuarioSistema, QStringLiteral("%") + programa.formulario + u'%'}))
                LanzaErrorBase(base);
            if (!rs.vacio()) {
                tarea = DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("Nombre"))).toString();
            } else if (igual(base.Usuario, base.BaseDeDatos) || igual(base.Usuario, usuarioSupervisor(ctx))) {
                tarea = ejecutable;
            }
        },
    });
    // The suite's main program writes no session row.
    if (igual(ejecutable, QStringLiteral("HB725LT"))) return;

    const QDateTime ahora = QDateTime::currentDateTime();
    // The time is turned into text once, because the insert and the later search for the row must
    // use exactly the same value.
    const QString ingreso = ahora.toString(FormatoFecha()) + u' ' + ahora.toString(FormatoHora());
    const QString maquina = DLL_Sistema::NombreEquipo().trimmed().toUpper();
    // The texts as the row holds them (the field list drops apostrophes).
    const QString maquinaFila = QString(maquina).remove(u'\'');
    const QString nombreFila = QString(s.gUsuarioSistema).remove(u'\'');
    // Starts as true so that an insert step broken off by an error, before the flag is set, still
    // stops the next step from taking an older row's id.
    bool huboError = true;
    EjecutaIgnorandoErrores({
        [&] {
            QString v = maquina;
            AgregaCampoSQL(QStringLiteral("Maquina"), v, QStringLiteral("'"), true);
            v = s.gUsuarioSistema.trimmed().toUpper();
            AgregaCampoSQL(QStringLiteral("Usuario"), v, QStringLiteral("'"), false);
            v = programa.formulario.trimmed().toUpper();
            AgregaCampoSQL(QStringLiteral("Formulario"), v, QStringLiteral("'"), false);
            v = tarea.trimmed().toUpper();
            AgregaCampoSQL(QStringLiteral("Tarea"), v, QStringLiteral("'"), false);
            v = ingreso;
            AgregaCampoSQL(QStringLiteral("Ingreso"), v, QStringLiteral("'"), false);
            // Usuario is stored trimmed and in upper case, while NombreUsuario keeps the name as
            // the session has it; the search below relies on this second form.
            v = s.gUsuarioSistema;
            AgregaCampoSQL(QStringLiteral("NombreUsuario"), v, QStringLiteral("'"), false);
            s.gScriptSQL = QStringList{QString()};
            QString where;
            ArmaSentenciaSQL(s.gListaCampos, s.gScriptSQL, QStringLiteral("Control_Acceso"), false, where);
            int nativo = 0;
            GActualizarDatoScript(s.gScriptSQL, huboError, nativo);
        },
        [&] {
            if (huboError) return;
            // The row just written: this computer's latest for this user at this minute.
            Recordset rs;
            if (!base.AbreRecordset(QStringLiteral("SELECT MAX(id) FROM Control_Acceso WHERE Maquina = ? AND "
                                                   "NombreUsuario = ? AND Ingreso = ?"),
                                    rs, Cursor::SoloAdelante, Bloqueo::SoloLectura,
                                    {maquinaFila, nombreFila, ingreso}))
                LanzaErrorBase(base);
            // MAX over no rows still returns one row holding null, hence the second test. Two
            // starts within the same Ingreso text share all three values, and the higher id is
            // taken.
            if (!rs.vacio() && !rs.valor(0).isNull()) s.gIdControlAcceso = rs.valor(0).toLongLong();
        },
    });
}

void RegistraEgreso()
{
    ContextoAplicacion &ctx = Contexto();
    DLL_BaseDatos &base = ctx.gBase();
    // One time is taken for all the rows, so the tasks and the session end at the same moment.
    const QString egreso = QDateTime::currentDateTime().toString(FormatoFechaHora());
    // The tasks a form recorded end with the session; a failure there is passed over.
    for (const qint64 tarea : std::as_const(ctx.sesion.gIdsTareas))
        if (!base.EjecutaSQL(QStringLiteral("UPDATE CONTROL_ACCESO  SET EGRESO = ? WHERE EGRESO IS NULL AND  ID = ?"),
                             {egreso, tarea}))
            base.Errors().Clear();
    // The list is emptied even when an update failed, so a second call does not try those tasks
    // again.
    ctx.sesion.gIdsTareas.clear();
    if (!base.EjecutaSQL(QStringLiteral("UPDATE CONTROL_ACCESO  SET EGRESO = ? WHERE EGRESO IS NULL AND  ID = ?"),
                         {egreso, ctx.sesion.gIdControlAcceso})) {
        const QString error = base.Errors().descripciones();
        Cajas().Muestra(error.isEmpty() ? QStringLiteral("No se pudo registrar el fin de la sesion") : error,
                        EstiloCaja::Aceptar, ctx.sesion.gNombrePrograma);
    }
}

// baseCreada() is asked before gBase() is touched, so a program that never made its database
// component, or has lost the connection, goes straight to the release.
QStringList CierraSesion()
{
    ContextoAplicacion &ctx = Contexto();
    if (ctx.baseCreada() && ctx.gBase().Conectado()) RegistraEgreso();
    return ctx.LiberaAlCierre();
}

void CreaPanelesSesion(QStatusBar *barra)
{
    if (!barra) return;
    for (const char *nombre : {"VERSION", "SERVER", "BASEDEDATOS", "USUARIO", "CAJA", "MENSAJE"}) {
        // A panel that already exists is kept, so calling this again for the same bar adds no
        // duplicates.
        if (barra->findChild<QLabel *>(QLatin1StringView(nombre))) continue;
        auto *panel = new QLabel(barra);
        panel->setObjectName(QLatin1StringView(nombre));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        // MENSAJE alone has a stretch factor and takes the width left over by the others. The
        // labels belong to the bar and are destroyed with it.
        barra->addPermanentWidget(panel, qstrcmp(nombre, "MENSAJE") == 0 ? 1 : 0);
    }
}

// The message changes on each call. The rest is filled in separate steps, so that a failing
// look-up, such as the cash box, does not keep the other panels empty.
void MuestraDatosSesion(QStatusBar *barra, const QString &Mensaje)
{
    ContextoAplicacion &ctx = Contexto();
    if (!barra) return;
    auto panel = [barra](const char *nombre) { return barra->findChild<QLabel *>(QLatin1StringView(nombre)); };
    if (QLabel *m = panel("MENSAJE")) m->setText(Mensaje);
    QLabel *servidor = panel("SERVER");
    // The text of SERVER is the mark that the bar was filled: "Srv: " makes it non-empty even for
    // an empty server name. A bar without that panel is filled again on each call.
    if (servidor && !servidor->text().isEmpty()) return;   // filled once per form

    EstadoSesion &s = ctx.sesion;
    DLL_BaseDatos &base = ctx.gBase();
    QString descripcion;
    EjecutaIgnorandoErrores({
        [&] {
            static const double fracciones[] = {0.05, 0.15, 0.15, 0.15, 0.1, 0.1, 0.3};
            static const char *const orden[] = {"VERSION", "SERVER", "BASEDEDATOS", "USUARIO", "CAJA", "MENSAJE"};
            // The fractions match the panel names by position: a bar 1000 pixels wide gives
            // VERSION at least 50, SERVER 150 and CAJA 100.
            for (int i = 0; i < 6; ++i)
                if (QLabel *p = panel(orden[i])) p->setMinimumWidth(int(barra->width() * fracciones[i]));
        },
        [&] { if (servidor) servidor->setText(QStringLiteral("Srv: ") + base.Servidor); },
        [&] {
            if (QLabel *p = panel("USUARIO"))
                p->setText(QStringLiteral("Uid: ") + (s.gUsuarioSistema.isEmpty() ? base.Usuario : s.gUsuarioSistema));
        },
        [&] {
            if (QLabel *p = panel("BASEDEDATOS")) {
                p->setText(QStringLiteral("Db: ") + base.BaseDeDatos);
                p->setToolTip(p->text());
            }
        },
        [&] { if (s.gCaja.isEmpty()) s.gCaja = QStringLiteral("1"); },
        [&] {
            // The cash box in its stored width, for the look-up as for the insert.
            const QString codigo = DLL_Utilidades::FormateaCodigo(s.gCaja.trimmed(), 4);
            descripcion = base.ObtieneValorCampo(QStringLiteral("@Admin_V_TA_Cajas"), codigo,
                                                 QStringLiteral("Descripcion"), QStringLiteral("IdCajas"))
                              .toString();
            // An empty description is taken as an unknown cash box, which is then created: box "1"
            // gets the description "CAJA 1".
            if (descripcion.trimmed().isEmpty()) {
                base.EjecutaSQL(QStringLiteral("INSERT INTO @Admin_V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES(?, ?)"),
                                {codigo, QStringLiteral("CAJA ") + s.gCaja});
            }
        },
        [&] {
            const QString codigo = DLL_Utilidades::FormateaCodigo(s.gCaja.trimmed(), 4);
            // The description is read again, after the insert, so that a box created a moment ago
            // also shows its name.
            const QString d = base.ObtieneValorCampo(QStringLiteral("V_TA_Cajas"), codigo, QStringLiteral("Descripcion"),
                                                     QStringLiteral("IdCajas"))
                                  .toString();
            if (QLabel *p = panel("CAJA")) p->setText(s.gCaja + u' ' + d);
        },
        [&] {
            // Missing parts of the version count as zero: "2.5" is shown as "V.2.5.0".
            const QVersionNumber v = QVersionNumber::fromString(QCoreApplication::applicationVersion());
            if (QLabel *p = panel("VERSION"))
                p->setText(QStringLiteral("V.%1.%2.%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion()));
        },
        [&] {
            // Runs after the texts are set, since it copies them; the tooltip shows the whole text
            // where the panel cuts it off.
            for (const char *n : {"SERVER", "USUARIO", "BASEDEDATOS", "CAJA"})
                if (QLabel *p = panel(n)) p->setToolTip(p->text());
        },
    });
}
