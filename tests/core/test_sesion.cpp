#include "core/arranque.h"
#include "core/sesion.h"
#include "support/base_prueba.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(Sesion, IdentidadDelPuesto)
{
    EXPECT_EQ(ArmaIdentidadPuesto(QStringLiteral("caja-01"), QStringLiteral("juan")), QStringLiteral("CAJA-01|JUAN"));
    const QString largo = ArmaIdentidadPuesto(QString(40, u'e'), QString(19, u'u'));
    EXPECT_EQ(largo.size(), 50);
    EXPECT_TRUE(largo.startsWith(QString(40, u'E') + u'|'));
}

TEST(Sesion, ValoresIniciales)
{
    EstadoSesion s;
    EXPECT_EQ(s.gCaja, QStringLiteral("1"));
    EXPECT_EQ(s.gTimeOut, 45);
    EXPECT_EQ(s.tablaConfiguracion(), QStringLiteral("TA_CONFIGURACION"));
    s.gTablaConfiguracion = QStringLiteral("   ");
    EXPECT_EQ(s.tablaConfiguracion(), QStringLiteral("TA_CONFIGURACION"));
}

TEST(Sesion, LiberaEnOrdenFijoYRecreaAlUsar)
{
    ContextoAplicacion ctx;
    ctx.gIni();
    ctx.gBase();
    ctx.gUtil();
    ctx.gBaseEstadisticas();
    QStringList externas;
    ctx.registraLiberacion(20, QStringLiteral("gImpresion"), [&] { externas << QStringLiteral("gImpresion"); });
    ctx.registraLiberacion(10, QStringLiteral("gConsulta"), [&] { externas << QStringLiteral("gConsulta"); });
    EXPECT_EQ(ctx.Libera().join(u',').toStdString(), "gConsulta,gImpresion,gBaseEstadisticas,gBase,gUtil,gIni");
    EXPECT_EQ(externas.join(u',').toStdString(), "gConsulta,gImpresion");
    EXPECT_FALSE(ctx.baseCreada());
    ctx.gBase();
    EXPECT_TRUE(ctx.baseCreada());
}

TEST(Arranque, AbreLaBaseYLaDeEstadisticasAlLado)
{
    BasePrueba db(QStringLiteral("CREATE TABLE T (A INTEGER)"));
    ASSERT_TRUE(QFile::copy(db.archivo(), db.carpeta() + QStringLiteral("/QX_ESTADISTICAS.db")));
    ContextoAplicacion ctx;
    const QString texto = QStringLiteral("@Server=SQLITE; @DbName=%1; @Usuario=ana; @Password=%1; @Caja=7;").arg(db.archivo());
    const ResultadoArranque r = AbreSesionDesdeLanzamiento(ctx, texto);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_TRUE(ctx.gBase().Conectado());
    EXPECT_TRUE(ctx.gBaseEstadisticas().Conectado());
    EXPECT_EQ(ctx.sesion.gPasswordSistema, QStringLiteral("* *")) << "a password equal to the database name means the stored one";
    EXPECT_EQ(ctx.sesion.gCaja, QStringLiteral("7"));
    EXPECT_EQ(ctx.sesion.gUsuarioSistema, QStringLiteral("ana"));
}

TEST(Arranque, FallasClarasSinEscribirNada)
{
    QTemporaryDir dir;
    struct { QString texto; const char *dice; } casos[] = {
        {QStringLiteral("cualquier cosa"), "ningun parametro"},
        {QStringLiteral("@DbName=X;"), "servidor"},
        {QStringLiteral("@Server=SQLITE;"), "base de datos"},
        {QStringLiteral("@Server=SQLITE; @DbName=%1/NOHAY;").arg(dir.path()), "No se encuentra"},
    };
    for (const auto &c : casos) {
        ContextoAplicacion ctx;
        const ResultadoArranque r = AbreSesionDesdeLanzamiento(ctx, c.texto);
        EXPECT_FALSE(r.ok) << c.texto.toStdString();
        EXPECT_TRUE(r.mensaje.contains(QString::fromUtf8(c.dice))) << r.mensaje.toStdString();
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}
