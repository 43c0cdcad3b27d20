// The executable: it logs in on the demo database, and ends with a clear
// message and a non-zero exit code when it cannot.

#include "demodb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Runs the built program as a child process and judges it from outside by its exit code, standard
// error and standard output. Tests that need a database first build a demo one in a temporary
// folder; ejecuta then points the program at a folder through environment variables, starts it
// with --comprobar and returns what came out in a Salida. The cases cover a good login, a wrong
// password, a stored password, a machine with no display, a session row that cannot be written, a
// read-only program folder and bad launch texts. Each test has its own folders, but the runs
// inside one test share them, so a file written between two runs changes the second.
struct Salida { int codigo; QString error; QString salida; };

// `entorno` adds variables to the program's environment. `pantalla` false
// runs the program as a script on a machine without any display would: no
// platform chosen, no X or Wayland display.
Salida ejecuta(const QStringList &args, const QString &carpeta = {}, const QList<QPair<QString, QString>> &entorno = {},
               bool pantalla = true)
{
    // The child starts from this process's own environment, so a variable already set in the
    // developer's shell reaches the program unless it is replaced or removed below.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (pantalla) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        // Removing the variables matters more than leaving them unset: inherited from a desktop
        // session, any of them could give the program a display and hide a need for one.
        for (const char *v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(QLatin1StringView(v));
    }
    if (!carpeta.isEmpty()) {
        for (const char *v : {"V_TESKA_HOME", "V_TESKA_DATOS", "V_TESKA_INI_DIR", "TMPDIR"})
            env.insert(QLatin1StringView(v), carpeta);
    }
    // Applied last, so a test can replace one of the folder variables set above. The read-only
    // install test relies on this to move V_TESKA_HOME away from carpeta.
    for (const auto &[variable, valor] : entorno) env.insert(variable, valor);
    p.setProcessEnvironment(env);
    // The arguments go as a list and no shell reads them, so a launch text with spaces and
    // semicolons arrives as a single argument.
    p.start(QStringLiteral(TESKA_PROGRAMA), args);
    p.waitForFinished(30000);
    // The order follows the fields of Salida: code, standard error, standard output. The last two
    // are both QString, so swapping them would still compile.
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError()), QString::fromUtf8(p.readAllStandardOutput())};
}

TEST(Programa, ArrancaYSeConecta)
{
    QTemporaryDir dir;
    OpcionesDemo op;
    op.lineas = 200;
    QString error;
    // The launch texts name the base as DEMO, with no path or extension; the program finds it as
    // DEMO.db in the folder that ejecuta hands over. If the database cannot be built the test
    // stops here, since no later run would mean anything.
    ASSERT_TRUE(ConstruyeBaseDemo(dir.filePath(QStringLiteral("DEMO.db")), op, &error)) << error.toStdString();
    // As ./run.sh starts it: the password in the environment, none on the command line.
    const Salida s = ejecuta({QStringLiteral("--comprobar"), QStringLiteral("@Server=SQLITE; @DbName=DEMO; @UsuarioLogeado=ADMIN;")},
                             dir.path(), {{QStringLiteral("V_TESKA_PASSWORD"), QStringLiteral("admin")}});
    EXPECT_EQ(s.codigo, 0) << s.error.toStdString();
    EXPECT_TRUE(s.salida.contains(QStringLiteral("Usuario: ADMIN"))) << s.salida.toStdString();

    // The stored-password mark opens no session unless the settings file allows it.
    const QString marca = QStringLiteral("@Server=SQLITE; @DbName=DEMO; @UsuarioLogeado=ADMIN; @Password=DEMO;");
    // The same arguments run twice, before and after the settings file is written, so the file
    // alone accounts for the change from failure to success.
    EXPECT_NE(ejecuta({QStringLiteral("--comprobar"), marca}, dir.path()).codigo, 0);
    QFile ini(dir.filePath(QStringLiteral("hb725lt.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Conexion]\nPermiteClaveGuardada=SI\n");
    // Closing writes the buffered text to disk; the next run is another process and sees only what
    // is there.
    ini.close();
    EXPECT_EQ(ejecuta({QStringLiteral("--comprobar"), marca}, dir.path()).codigo, 0);

    const Salida mala = ejecuta({QStringLiteral("--comprobar"),
                                 QStringLiteral("@Server=SQLITE; @DbName=DEMO; @UsuarioLogeado=ADMIN; @Password=mala;")},
                                dir.path());
    EXPECT_NE(mala.codigo, 0);
    EXPECT_TRUE(mala.error.contains(QStringLiteral("El usuario o clave en la base de datos es incorrecto!")))
        << mala.error.toStdString();
    // The expected message does not contain the word "mala" itself, so finding it here could only
    // mean that the password from the launch text was echoed.
    EXPECT_FALSE(mala.error.contains(QStringLiteral("mala"))) << "no password is shown";
}

// The check opens no window, so it needs no display.
TEST(Programa, ComprobarSinPantalla)
{
    QTemporaryDir dir;
    OpcionesDemo op;
    op.lineas = 200;
    QString error;
    ASSERT_TRUE(ConstruyeBaseDemo(dir.filePath(QStringLiteral("DEMO.db")), op, &error)) << error.toStdString();
    // The empty list stands for no extra variables and is there only so that false can reach
    // pantalla. With the offscreen platform of the other runs, Qt would start without a display
    // anyway and the test would prove nothing.
    const Salida s = ejecuta({QStringLiteral("--comprobar"),
                              QStringLiteral("@Server=SQLITE; @DbName=DEMO; @UsuarioLogeado=ADMIN; @Password=admin;")},
                             dir.path(), {}, false);
    EXPECT_EQ(s.codigo, 0) << s.error.toStdString();
    EXPECT_TRUE(s.salida.contains(QStringLiteral("Usuario: ADMIN"))) << s.salida.toStdString();
}

// A check whose session row cannot be written says so and fails, rather
// than printing the session as started.
TEST(Programa, ComprobarSinSesionRegistradaFalla)
{
    QTemporaryDir dir;
    OpcionesDemo op;
    op.lineas = 200;
    QString error;
    const QString ruta = dir.filePath(QStringLiteral("DEMO.db"));
    ASSERT_TRUE(ConstruyeBaseDemo(ruta, op, &error)) << error.toStdString();
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(ruta.toUtf8().constData(), &db), SQLITE_OK);
    // The trigger aborts each insert into Control_Acceso but leaves the table readable, so the
    // login data stays good and the only thing that fails is recording the session.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER sin_sesiones BEFORE INSERT ON Control_Acceso "
                           "BEGIN SELECT RAISE(ABORT, 'no se admiten sesiones'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The test's own connection is closed before the program opens the same file, so a failure
    // comes from the trigger and not from a lock held here.
    sqlite3_close(db);
    const Salida s = ejecuta({QStringLiteral("--comprobar"),
                              QStringLiteral("@Server=SQLITE; @DbName=DEMO; @UsuarioLogeado=ADMIN; @Password=admin;")},
                             dir.path());
    EXPECT_NE(s.codigo, 0) << s.salida.toStdString();
    EXPECT_TRUE(s.error.contains(QStringLiteral("No se pudo registrar la sesión"))) << s.error.toStdString();
    // A message on standard error is not enough: standard output must not announce a session that
    // has no row.
    EXPECT_FALSE(s.salida.contains(QStringLiteral("Sesion:"))) << s.salida.toStdString();
}

TEST(Programa, ArrancaInstaladoEnUnaCarpetaDeSoloLectura)
{
    // A system-wide install: the program folder is read only; what the
    // program writes for its user goes to the user's XDG folders.
    QTemporaryDir datos, programa, usuario;
    OpcionesDemo op;
    op.lineas = 200;
    QString error;
    ASSERT_TRUE(ConstruyeBaseDemo(datos.filePath(QStringLiteral("DEMO.db")), op, &error)) << error.toStdString();
    // The execute bits stay on because a folder without them cannot be entered; only writing is
    // taken away.
    const QFileDevice::Permissions soloLectura = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                                  QFileDevice::ExeUser | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                  QFileDevice::ReadOther | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(programa.path(), soloLectura));
    // ejecuta first sets the four folder variables to datos, then this list moves V_TESKA_HOME to
    // the read-only folder and V_TESKA_INI_DIR to the user's. V_TESKA_DATOS and TMPDIR stay on
    // datos, where DEMO.db is. The config and datos folders under usuario do not exist yet.
    const Salida s = ejecuta({QStringLiteral("--comprobar"), QStringLiteral("@Server=SQLITE; @DbName=DEMO; @UsuarioLogeado=ADMIN;")},
                             datos.path(),
                             {{QStringLiteral("V_TESKA_HOME"), programa.path()},
                              {QStringLiteral("V_TESKA_INI_DIR"), usuario.filePath(QStringLiteral("config"))},
                              {QStringLiteral("XDG_DATA_HOME"), usuario.filePath(QStringLiteral("datos"))},
                              {QStringLiteral("V_TESKA_PASSWORD"), QStringLiteral("admin")}});
    EXPECT_EQ(s.codigo, 0) << s.error.toStdString();
    EXPECT_TRUE(s.salida.contains(QStringLiteral("Usuario: ADMIN"))) << s.salida.toStdString();
    // Hidden files count too. This check still has a use when the permissions stop nothing, as for
    // a process run as root; on failure it prints the names found.
    EXPECT_TRUE(QDir(programa.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        << QDir(programa.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u' ').toStdString();
    // An empty program folder alone could also mean that nothing was written, so this confirms
    // that the file went to V_TESKA under XDG_DATA_HOME.
    EXPECT_TRUE(QFileInfo::exists(usuario.filePath(QStringLiteral("datos/V_TESKA/consultas.kvz"))));
    // Gives write permission back, which deleting anything left inside would need when the
    // temporary folder is removed.
    QFile::setPermissions(programa.path(), soloLectura | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

TEST(Programa, FallasConMensajeYCodigo)
{
    QTemporaryDir dir;
    // In order: a well-formed text whose database does not exist, a text with no @ fields, and the
    // option with no launch text after it.
    const QStringList casos[] = {
        {QStringLiteral("--comprobar"), QStringLiteral("@Server=SQLITE; @DbName=/no/existe/BASE;")},
        {QStringLiteral("--comprobar"), QStringLiteral("esto no es un texto de lanzamiento")},
        {QStringLiteral("--comprobar")},
    };
    for (const QStringList &args : casos) {
        const Salida s = ejecuta(args, dir.path());
        EXPECT_NE(s.codigo, 0) << args.join(u' ').toStdString();
        // The prefix shows that the program reported the failure itself, as opposed to ending with
        // a bare code.
        EXPECT_TRUE(s.error.contains(QStringLiteral("V_TESKA: "))) << s.error.toStdString();
    }
}

} // namespace
