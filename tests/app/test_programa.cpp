// The executable: clear messages and a non-zero exit on a bad start.

#include "support/base_prueba.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct Salida { int codigo; QString error; QString salida; };

Salida ejecuta(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TESKA_PROGRAMA), args);
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError()), QString::fromUtf8(p.readAllStandardOutput())};
}

TEST(Programa, ArrancaYSeConecta)
{
    BasePrueba db(QStringLiteral("CREATE TABLE T (A INTEGER)"));
    const Salida s = ejecuta({QStringLiteral("--comprobar"),
                              QStringLiteral("@Server=SQLITE; @DbName=%1; @UsuarioLogeado=ADMIN;").arg(db.archivo())});
    EXPECT_EQ(s.codigo, 0) << s.error.toStdString();
    EXPECT_TRUE(s.salida.contains(QStringLiteral("Usuario: ADMIN"))) << s.salida.toStdString();
}

TEST(Programa, FallasConMensajeYCodigo)
{
    const QStringList casos[] = {
        {QStringLiteral("--comprobar"), QStringLiteral("@Server=SQLITE; @DbName=/no/existe/BASE;")},
        {QStringLiteral("--comprobar"), QStringLiteral("esto no es un texto de lanzamiento")},
        {QStringLiteral("--comprobar")},
    };
    for (const QStringList &args : casos) {
        const Salida s = ejecuta(args);
        EXPECT_NE(s.codigo, 0) << args.join(u' ').toStdString();
        EXPECT_TRUE(s.error.contains(QStringLiteral("V_TESKA: "))) << s.error.toStdString();
    }
}

} // namespace
