// The launch text, as the suite's programs write it.

#include "core/lanzamiento.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    const char *texto;
    const char *servidor, *base, *usuario, *usuarioSistema, *caja, *adicional;
    const char *password;   // nullptr: absent
};

TEST(Lanzamiento, LeeLasClaves)
{
    const Caso casos[] = {
        {"@Server=srv01; @DbName=EMPRESA; @Usuario=juan; @Password=x1; @Caja=3;",
         "srv01", "EMPRESA", "juan", "juan", "3", "", "x1"},
        // The launcher's own spacing, any order, any case, a marker item.
        {"@server=srv; @dbname= BD ; @usuario= ana; @Password= p w; @ParametroAdicional=112010001; @Caja=1; @UsuarioLogeado = PEDRO; QXSUITE@",
         "srv", "BD", "ana", "PEDRO", "1", "112010001", "p w"},
        // No "@Caja": "1"; no "@UsuarioLogeado": the launch user.
        {"@DBNAME=X;@SERVER=Y;@USUARIO=u", "Y", "X", "u", "u", "1", "", nullptr},
        // A blank "@UsuarioLogeado" keeps the "@Usuario" value; it comes first here.
        {"@UsuarioLogeado=  ; @Usuario=maria;", "", "", "maria", "maria", "1", "", nullptr},
        // A last item without ";" keeps its whole value.
        {"@Caja=12345; @Server=servidor-largo.empresa.local", "servidor-largo.empresa.local", "", "", "", "12345", "", nullptr},
        // A value holding "@Caja=" is not the cash-box item.
        {"@Password=a@Caja=9; @Caja=2;", "", "", "", "", "2", "", "a@Caja9"},
        {"", "", "", "", "", "1", "", nullptr},
    };
    for (const Caso &c : casos) {
        const Lanzamiento::Datos d = Lanzamiento::Lee(QString::fromUtf8(c.texto));
        EXPECT_EQ(d.servidor.toStdString(), c.servidor) << c.texto;
        EXPECT_EQ(d.baseDeDatos.toStdString(), c.base) << c.texto;
        EXPECT_EQ(d.usuario.toStdString(), c.usuario) << c.texto;
        EXPECT_EQ(d.usuarioSistema.toStdString(), c.usuarioSistema) << c.texto;
        EXPECT_EQ(d.caja.toStdString(), c.caja) << c.texto;
        EXPECT_EQ(d.parametroAdicional.toStdString(), c.adicional) << c.texto;
        EXPECT_EQ(d.password.has_value(), c.password != nullptr) << c.texto;
        if (c.password) {
            EXPECT_EQ(d.password->toStdString(), c.password) << c.texto;
        }
    }
}

TEST(Lanzamiento, ValidezYEscritura)
{
    EXPECT_TRUE(Lanzamiento::EsValido(QString()));
    EXPECT_TRUE(Lanzamiento::EsValido(QStringLiteral("@Server=x")));
    EXPECT_FALSE(Lanzamiento::EsValido(QStringLiteral("hola mundo")));
    EXPECT_FALSE(Lanzamiento::EsValido(QStringLiteral("@Servidor=x;")));

    const QString t = Lanzamiento::Arma(QStringLiteral("srv"), QStringLiteral("BD"), QStringLiteral("ana"),
                                        QStringLiteral("cla;ve"), QStringLiteral("V"), QStringLiteral("2"),
                                        QStringLiteral("ANA"));
    const Lanzamiento::Datos d = Lanzamiento::Lee(t);
    EXPECT_EQ(d.servidor, QStringLiteral("srv"));
    EXPECT_EQ(d.baseDeDatos, QStringLiteral("BD"));
    EXPECT_EQ(d.usuarioSistema, QStringLiteral("ANA"));
    EXPECT_EQ(*d.password, QStringLiteral("clave")) << "a \";\" cannot start another item";
    EXPECT_EQ(d.parametroAdicional, QStringLiteral("V"));
    EXPECT_EQ(d.caja, QStringLiteral("2"));
    EXPECT_TRUE(t.endsWith(QLatin1StringView(Lanzamiento::kMarca)));
}

} // namespace
