// The developer workbench: its command line, its list, and a session opened
// on a demo database with settings and program name fixed for the run.

#include "banco/banco.h"
#include "core/configuracion.h"
#include "core/sesion.h"
#include "demodb.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks the workbench at three levels: its option parser called directly, the built program run
// as a child process, and EjecutaBanco called inside this process with a made-up entry. Options
// come before the entry's name, and what follows the name belongs to the entry untouched; the
// parser table and the in-process run both check this. The in-process run needs the environment
// and the current context set before the call and cleared after it, because both are shared by the
// whole test program.
struct CasoOpciones {
    QStringList args;
    bool valida;
    QString entrada;
    QStringList argumentos;
};

} // namespace

TEST(BancoOpciones, LeeLasOpcionesAntesDeLaEntradaYDejaLasDeLaEntrada)
{
    // In the second row --ejemplo comes after the entry's name, so it is passed on and not
    // rejected as unknown, while --desconocida before the name is an error. The rejected --dato
    // rows have no name before the equals sign, or no equals sign at all. An empty command line is
    // valid and leaves the entry empty.
    const QList<CasoOpciones> casos = {
        {{}, true, {}, {}},
        {{"lineas", "OP", "--ejemplo"}, true, "lineas", {"OP", "--ejemplo"}},
        {{"--base", "/tmp/x.db", "--dato", "MADERERA=SI", "--programa", "V_QUINTAROSA", "signo", "FC"},
         true, "signo", {"FC"}},
        {{"--dato", "CLAVE=A=B", "ftp"}, true, "ftp", {}},
        {{"--base"}, false, {}, {}},
        {{"--dato", "=SI", "ftp"}, false, {}, {}},
        {{"--dato", "SINIGUAL", "ftp"}, false, {}, {}},
        {{"--desconocida", "ftp"}, false, {}, {}},
    };
    for (const CasoOpciones &c : casos) {
        // A fresh op for each row, so that no value read from an earlier row can make a later one
        // pass.
        OpcionesBanco op;
        QString error;
        EXPECT_EQ(LeeOpcionesBanco(c.args, op, error), c.valida) << c.args.join(u' ').toStdString();
        if (!c.valida) {
            EXPECT_FALSE(error.isEmpty());
            // Nothing is asked of op after a rejected command line; only the error text counts.
            continue;
        }
        EXPECT_EQ(op.entrada, c.entrada);
        EXPECT_EQ(op.argumentos, c.argumentos);
    }
    OpcionesBanco op;
    QString error;
    // Only the first equals sign separates: CLAVE=A=B gives CLAVE and A=B. The name is trimmed, so
    // " x =" gives x with an empty value, which is accepted. Repeated --dato options keep their
    // order.
    ASSERT_TRUE(LeeOpcionesBanco({"--dato", "CLAVE=A=B", "--dato", " x =", "ftp"}, op, error));
    ASSERT_EQ(op.datos.size(), 2);
    EXPECT_EQ(op.datos[0], qMakePair(QStringLiteral("CLAVE"), QStringLiteral("A=B")));
    EXPECT_EQ(op.datos[1], qMakePair(QStringLiteral("x"), QString()));
}

TEST(BancoPrograma, SinEntradaListaYUnaEntradaDesconocidaFalla)
{
    QProcess p;
    p.start(QStringLiteral(TESKA_BANCO), {});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardOutput().contains("Entradas del banco de pruebas"));

    // The same QProcess can start again only because the wait above confirmed that the first run
    // had ended.
    p.start(QStringLiteral(TESKA_BANCO), {QStringLiteral("no-existe")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(p.readAllStandardError().contains("No existe la entrada \"no-existe\""));
}

TEST(BancoSesion, AbreLaBaseConLosDatosYElProgramaDeLaCorrida)
{
    QTemporaryDir dir;
    OpcionesDemo demo;
    demo.lineas = 300;
    demo.hasta = QDate(2025, 6, 30);
    QString error;
    const QString archivo = dir.filePath(QStringLiteral("DEMO.db"));
    ASSERT_TRUE(ConstruyeBaseDemo(archivo, demo, &error)) << error.toStdString();
    // EjecutaBanco runs in this process, so the variables are set on the test program itself and
    // not on a child's environment.
    for (const char *variable : {"V_TESKA_HOME", "V_TESKA_DATOS", "V_TESKA_INI_DIR", "TMPDIR"})
        qputenv(variable, dir.path().toLocal8Bit());
    qputenv("V_TESKA_PASSWORD", "admin");

    ContextoAplicacion ctx;
    FijaContexto(&ctx);
    Banco banco;
    QString leido, programa, usuario;
    QStringList recibidos;
    // The entry copies what it sees into the test's variables while the session is open, as the
    // context is cleared before the checks. It returns 7, a value unlike the usual 0 or the 2 of
    // an unknown entry, to show that the entry's own code comes back.
    banco.Agrega({QStringLiteral("prueba"), QStringLiteral("<x>"), QStringLiteral("Entrada de prueba"),
                  [&](LlamadaBanco &ll) {
                      leido = Cfg(QStringLiteral("cfgPruebaBanco"));
                      programa = Contexto().sesion.gNombrePrograma;
                      usuario = Contexto().sesion.gUsuarioSistema;
                      recibidos = ll.argumentos;
                      ll.salida << "hecho";
                      return 7;
                  }});
    QString textoSalida, textoErrores;
    QTextStream salida(&textoSalida), errores(&textoErrores);
    const int rc = EjecutaBanco(banco,
                                {"--base", archivo, "--dato", "cfgPruebaBanco=valor de prueba", "--programa",
                                 "V_QUINTAROSA", "prueba", "uno", "--dos"},
                                salida, errores);
    // The context points at a local variable, so it must be cleared before ctx goes out of scope.
    FijaContexto(nullptr);
    for (const char *variable : {"V_TESKA_HOME", "V_TESKA_DATOS", "V_TESKA_INI_DIR", "TMPDIR", "V_TESKA_PASSWORD"})
        qunsetenv(variable);

    EXPECT_EQ(rc, 7) << textoErrores.toStdString();
    EXPECT_EQ(leido, QStringLiteral("valor de prueba"));
    EXPECT_EQ(programa, QStringLiteral("V_QUINTAROSA"));
    EXPECT_EQ(usuario.trimmed(), QStringLiteral("ADMIN"));
    EXPECT_EQ(recibidos, (QStringList{"uno", "--dos"}));
    // An exact match: the run itself adds nothing to the entry's output.
    EXPECT_EQ(textoSalida, QStringLiteral("hecho"));
    EXPECT_EQ(banco.Lista(), QStringLiteral("Entradas del banco de pruebas:\n  prueba <x>\n      Entrada de prueba\n"));
}
