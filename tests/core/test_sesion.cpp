/*
 * Checks the workstation's identity text, the session's starting values and the release of the
 * application's shared objects. The context creates an object at its first use and takes releases
 * from outside with an order number. Releasing follows the fixed order, not that of creation or
 * registration, and an object used again can be released again.
 */
#include "core/sesion.h"

#include <gtest/gtest.h>

TEST(Sesion, IdentidadDelPuesto)
{
    EXPECT_EQ(ArmaIdentidadPuesto(QStringLiteral("caja-01"), QStringLiteral("juan")), QStringLiteral("CAJA-01|JUAN"));
    // 40 + 1 + 19 is 60 characters, cut to 50: the user keeps 9.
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
    // A name of blanks counts as none.
    s.gTablaConfiguracion = QStringLiteral("   ");
    EXPECT_EQ(s.tablaConfiguracion(), QStringLiteral("TA_CONFIGURACION"));
}

TEST(Sesion, LiberaEnOrdenFijoYRecreaAlUsar)
{
    ContextoAplicacion ctx;
    ctx.gIni();
    ctx.gBase();
    ctx.gUtil();
    ctx.gSistema();
    ctx.gBaseEstadisticas();
    QStringList externas;
    auto registra = [&](int orden, const char *nombre) {
        ctx.registraLiberacion(orden, QLatin1StringView(nombre), [&externas, nombre] { externas << QLatin1StringView(nombre); });
    };
    registra(OrdenLiberacion::gImpresion, "gImpresion");
    registra(OrdenLiberacion::AlFinal, "gConsulta");
    registra(OrdenLiberacion::gTexto, "gTexto");
    registra(OrdenLiberacion::gDisplay, "gDisplay");
    EXPECT_EQ(ctx.LiberaAlCierre().join(u',').toStdString(), "gIni,gUtil,gDisplay,gTexto,gBase,gSistema,gImpresion")
        << "the close-down keeps the statistics database and the lookup dialog";
    EXPECT_FALSE(ctx.baseCreada());
    ctx.gBase();
    EXPECT_TRUE(ctx.baseCreada()) << "used again after its release, it is created anew";
    // Only gBase, created anew, and what the close-down kept are left to release.
    EXPECT_EQ(ctx.Libera().join(u',').toStdString(), "gBase,gConsulta,gBaseEstadisticas");
    EXPECT_EQ(externas.join(u',').toStdString(), "gDisplay,gTexto,gImpresion,gConsulta");
}
