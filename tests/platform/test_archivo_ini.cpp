/*
 * Checks the INI reader through LeeIni, on a file written to a temporary folder, and through
 * Interpreta, on bytes in memory.
 */
#include "platform/archivo_ini.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ArchivoIni, SeccionesYClavesSinMayusculasYConBarra)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("hb725lt.ini"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The last section repeats the first in another case, so its Otra must lose to the earlier
    // Tahoma; the carriage return and the quotes must not reach the values.
    f.write("; comentario\n[PUESTO1|JUAN]\nFuente = Tahoma\r\nTamano=9\n[Estilos]\nEstilo=\"2\"\n[puesto1|juan]\nFuente=Otra\n");
    f.close();
    DLL_ArchivoIni ini;
    EXPECT_EQ(ini.LeeIni(ruta, QStringLiteral("puesto1|JUAN"), QStringLiteral("FUENTE")), QStringLiteral("Tahoma"));
    EXPECT_EQ(ini.LeeIni(ruta, QStringLiteral("PUESTO1|JUAN"), QStringLiteral("tamano")), QStringLiteral("9"));
    EXPECT_EQ(ini.LeeIni(ruta, QStringLiteral("ESTILOS"), QStringLiteral("estilo")), QStringLiteral("2"));
    EXPECT_EQ(ini.LeeIni(ruta, QStringLiteral("Estilos"), QStringLiteral("NoHay"), QStringLiteral("def")), QStringLiteral("def"));
    // A file that does not exist gives the default, as a missing key does.
    EXPECT_EQ(ini.LeeIni(dir.filePath(QStringLiteral("no.ini")), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST(ArchivoIni, LeeWindows1252)
{
    // The literal is split because the hex escape would otherwise swallow the letters "ada", which
    // are hex digits too.
    const auto r = DLL_ArchivoIni::Interpreta(QByteArray("[Empresa]\nNombre=Ca\xf1" "ada\n"));
    // The parsed map is looked up directly, so section and key must be given in lower case.
    EXPECT_EQ(r.value(QStringLiteral("empresa")).value(QStringLiteral("nombre")), QStringLiteral("Cañada"));
}
