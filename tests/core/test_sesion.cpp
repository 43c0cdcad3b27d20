#include "core/sesion.h"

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
