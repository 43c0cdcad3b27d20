// File and path helpers.

#include "contexto_prueba.h"
#include "core/archivos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE needs a void function, and on failure it leaves this helper only, not the calling
// test.
void escribe(const QString &ruta, const QByteArray &datos)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

// The marker text tells a file that does not open from an empty one, which the copy of the empty
// file below relies on.
QByteArray lee(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no se abre>");
}

TEST(Archivos, RutaAbsoluta)
{
    // The variable belongs to the whole process, so its earlier value is put back at the end for
    // the tests that follow.
    const QByteArray anterior = qgetenv("V_TESKA_HOME");
    qputenv("V_TESKA_HOME", "/opt/teska");
    // Drive, network and "/" paths are kept, and other names are joined to the home folder. A name
    // without an extension is taken as a folder and gains a final "/", while the two-letter "ab"
    // gives an empty path.
    const struct { const char *ruta, *esperada; } casos[] = {
        {"C:\\x\\logo.bmp", "C:\\x\\logo.bmp"},
        {"\\\\servidor\\logo.bmp", "\\\\servidor\\logo.bmp"},
        {"/srv/imagenes/logo.bmp", "/srv/imagenes/logo.bmp"},
        {"logo.bmp", "/opt/teska/logo.bmp"},
        {"Imagenes", "/opt/teska/Imagenes/"},
        {"/srv/imagenes", "/srv/imagenes/"},
        {"ab", ""},
    };
    for (const auto &c : casos) EXPECT_EQ(RutaAbsoluta(QString::fromUtf8(c.ruta)).toStdString(), c.esperada) << c.ruta;
    if (anterior.isEmpty()) qunsetenv("V_TESKA_HOME");
    else qputenv("V_TESKA_HOME", anterior);
}

TEST(Archivos, ExisteYCopia)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.txt")), vacio = dir.filePath(QStringLiteral("vacio.bin"));
    QByteArray datos;
    // Multiplying by 7 runs through all 256 byte values, zero and line breaks included, so a copy
    // that treats the data as text would show.
    for (int i = 0; i < 100000; ++i) datos.append(char(i * 7));
    escribe(a, datos);
    escribe(vacio, {});

    EXPECT_TRUE(ExisteArchivo(u'"' + a + u'"'));
    // Quotes around the path are accepted by ExisteArchivo but not by PuedeAbrirArchivo.
    EXPECT_FALSE(PuedeAbrirArchivo(u'"' + a + u'"'));
    EXPECT_TRUE(PuedeAbrirArchivo(a));
    EXPECT_FALSE(ExisteArchivo(dir.path())) << "a folder is not a file";
    EXPECT_FALSE(ExisteArchivo(dir.filePath(QStringLiteral("no.txt"))));

    const QString b = dir.filePath(QStringLiteral("b.txt"));
    escribe(b, "contenido anterior mas largo que nada");
    EXPECT_TRUE(CopiaArchivo(a, b));
    EXPECT_EQ(lee(b), datos);
    // The target holds 100000 bytes by now, so it must be cut to nothing, not just written over.
    EXPECT_TRUE(CopiaArchivo(vacio, b));
    EXPECT_EQ(lee(b), QByteArray());
    EXPECT_FALSE(CopiaArchivo(dir.filePath(QStringLiteral("no.txt")), b));
    EXPECT_TRUE(QFile::exists(b)) << "nothing touched when the source is missing";
    // Opening the target for writing before reading the source would empty both here.
    EXPECT_TRUE(CopiaArchivo(a, a));
    EXPECT_EQ(lee(a), datos) << "a file copied onto itself is kept";
}

TEST(Archivos, ArchivoTemporal)
{
    ContextoPrueba p;
    QString ext = QStringLiteral("PDF");
    // The extension is passed by reference and comes back with its dot, which the later calls
    // reuse.
    const QString ruta = ArchivoTemporal(QString(), ext);
    EXPECT_EQ(ext, QStringLiteral(".PDF"));
    EXPECT_TRUE(ruta.startsWith(DLL_Sistema::CarpetaTemporal()));
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(/\d{6}\.PDF$)")).match(ruta).hasMatch()) << ruta.toStdString();

    const QString informe = ArchivoTemporal(QStringLiteral("Informe"), ext);
    EXPECT_TRUE(informe.endsWith(QStringLiteral("/Informe.PDF")));
    escribe(informe, "viejo");
    // Asking again for the same name gives the same path but removes the old file.
    EXPECT_EQ(ArchivoTemporal(QStringLiteral("Informe"), ext), informe);
    EXPECT_FALSE(QFile::exists(informe)) << "a fresh work file";
    const QString fuera = ArchivoTemporal(QStringLiteral("../../etc/x"), ext);
    EXPECT_EQ(QFileInfo(fuera).absolutePath(), QFileInfo(DLL_Sistema::CarpetaTemporal()).absoluteFilePath())
        << "stays in the temporary folder";
}

} // namespace
