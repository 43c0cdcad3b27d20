// Report files of the printed vouchers: defaults of an empty file, bare
// names, the warning of a missing file and the local copies.

#include "core/contexto_prueba.h"
#include "printing/voucher_print/archivo_reporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Follows ResuelveArchivoReporte from a configured file name and a voucher type to the path it
// returns, and reads the definition behind that path to learn which form was chosen. Forms in one
// test are given different texts, so the content identifies them. The fixture points
// V_TESKA_REPORTES at a temporary folder before each test and restores it afterwards; warnings are
// checked through the recorded calls. V_TA_CPTE ties voucher codes to purchases or sales, which
// decides one of the defaults.
const QString kEsquema = QStringLiteral(
    "CREATE TABLE V_TA_CPTE (CODIGO VARCHAR(4) COLLATE SERVIDOR, SISTEMA VARCHAR(20) COLLATE SERVIDOR);"
    "INSERT INTO V_TA_CPTE VALUES ('FCC', 'Compras');"
    "INSERT INTO V_TA_CPTE VALUES ('TKFC', 'Ventas');"
    "INSERT INTO V_TA_CPTE VALUES ('FC', 'Ventas');");

QByteArray lee(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the folder if needed and replaces earlier content. A failed ASSERT leaves only this
// helper; the calling test goes on.
void escribe(const QString &ruta, const QByteArray &contenido)
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenido);
}

class ArchivoReporte : public ::testing::Test {
protected:
    void SetUp() override
    {
        anterior_ = qgetenv("V_TESKA_REPORTES");
        qputenv("V_TESKA_REPORTES", reportes().toLocal8Bit());
        QDir().mkpath(reportes());
    }
    void TearDown() override
    {
        // A null value means the variable was not set before, which differs from set and empty, so
        // it is removed again. Left in place it would reach later tests of the same process.
        if (anterior_.isNull()) qunsetenv("V_TESKA_REPORTES");
        else qputenv("V_TESKA_REPORTES", anterior_);
    }
    QString reportes() const { return dir.filePath(QStringLiteral("reportes")); }
    QString app() const { return QDir(reportes()).absolutePath() + u'/'; }
    void forma(const QString &nombre, const QByteArray &contenido = "{\"origen\": \"AUX_MV_CPTE\"}")
    {
        escribe(app() + nombre + QStringLiteral(".json"), contenido);
    }
    // The definition the result of a resolution reads.
    QByteArray definicionDe(const QString &resuelto) { return lee(RutaDefinicionFormulario(resuelto)); }

    QTemporaryDir dir;
    ContextoPrueba p{kEsquema};
    QByteArray anterior_;
};

} // namespace

TEST_F(ArchivoReporte, UnArchivoVacioTomaElDelNombreElDelTipoOElDeCompras)
{
    forma(QStringLiteral("FC"), "FC");
    forma(QStringLiteral("CpteCompras"), "compras");
    forma(QStringLiteral("NC-B"), "NC-B");
    // 'FC-A' has no form of its own and falls back to the code before the hyphen, FC. 'FCC-A' has
    // neither, and as the table puts FCC under 'Compras' it takes CpteCompras. 'NC-B' is found
    // under its full name.
    const struct {
        const char *tipo;
        QByteArray definicion;
    } casos[] = {{"FC-A", "FC"}, {"FCC-A", "compras"}, {"NC-B", "NC-B"}};
    for (const auto &c : casos) {
        const QString r = ResuelveArchivoReporte(QString(), QLatin1StringView(c.tipo));
        EXPECT_TRUE(r.startsWith(CarpetaCacheReportes())) << r.toStdString();
        EXPECT_EQ(definicionDe(r), c.definicion) << c.tipo;
    }
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());
}

TEST_F(ArchivoReporte, SinNingunFormularioAvisaYTomaElDelNombre)
{
    // The folder holds no form at all, so there is nothing to copy and the path returned lies in
    // the reports folder, not in the cache.
    const QString r = ResuelveArchivoReporte(QString(), QStringLiteral("TKFC-B"));
    ASSERT_EQ(p.cajas.llamadas.size(), 1);
    EXPECT_EQ(p.cajas.llamadas[0].mensaje,
              QStringLiteral("No se encuentra el Archivo ") + app() +
                  QStringLiteral(".rpt (TKFC-B) por favor verifique la configuracion de Reportes\r\n Se tomara en su "
                                 "lugar el formulario ") +
                  app() + QStringLiteral("TKFC-B.rpt"));
    EXPECT_EQ(p.cajas.llamadas[0].titulo, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(r, app() + QStringLiteral("TKFC-B.rpt"));
    // Blanks are a file, not an empty one: no default is looked for.
    forma(QStringLiteral("FC-A"));
    // FC-A.json exists by now, yet two blanks still bring a warning; its path shows no name before
    // .rpt.
    ResuelveArchivoReporte(QStringLiteral("  "), QStringLiteral("FC-A"));
    ASSERT_EQ(p.cajas.llamadas.size(), 2);
    EXPECT_TRUE(p.cajas.llamadas[1].mensaje.startsWith(QStringLiteral("No se encuentra el Archivo ") + app() +
                                                       QStringLiteral(".rpt (FC-A)")));
}

TEST_F(ArchivoReporte, UnNombreSueltoEsDeLaCarpetaYUnaRutaSeUsaComoEsta)
{
    forma(QStringLiteral("FacturaA"), "de la carpeta");
    // Both files have the same name, so only their text tells which folder was used.
    escribe(dir.filePath(QStringLiteral("otros/FacturaA.json")), "de otros");
    EXPECT_EQ(definicionDe(ResuelveArchivoReporte(QStringLiteral("FacturaA"), QStringLiteral("FC-A"))),
              "de la carpeta");
    EXPECT_EQ(definicionDe(ResuelveArchivoReporte(dir.filePath(QStringLiteral("otros/FacturaA.RPT")),
                                                  QStringLiteral("FC-A"))),
              "de otros");
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());
}

TEST_F(ArchivoReporte, LaCopiaSeRehaceCuandoCambiaLaFuenteYNuncaSirveUnaFuenteQueFalta)
{
    forma(QStringLiteral("FC-A"), "uno");
    const QString r1 = ResuelveArchivoReporte(QStringLiteral("FC-A.rpt"), QStringLiteral("FC-A"));
    EXPECT_EQ(definicionDe(r1), "uno");
    // Same length, later time: copied again.
    forma(QStringLiteral("FC-A"), "dos");
    // The two writes may fall within one tick of the file clock, and 'uno' and 'dos' have equal
    // size, so the time is moved 5 seconds on. The file must be open for setFileTime.
    QFile f(app() + QStringLiteral("FC-A.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QFileInfo(f).lastModified().addSecs(5), QFileDevice::FileModificationTime);
    f.close();
    EXPECT_EQ(definicionDe(ResuelveArchivoReporte(QStringLiteral("FC-A.rpt"), QStringLiteral("FC-A"))), "dos");
    // Two folders with one file name keep two copies.
    escribe(dir.filePath(QStringLiteral("unidad/FC-A.json")), "de la unidad");
    const QString r2 =
        ResuelveArchivoReporte(dir.filePath(QStringLiteral("unidad/FC-A.rpt")), QStringLiteral("FC-A"));
    EXPECT_EQ(definicionDe(r2), "de la unidad");
    // r1 was returned while the form said 'uno' and now reads 'dos': the copy is renewed under the
    // same path, and the other folder's file has not overwritten it.
    EXPECT_EQ(definicionDe(r1), "dos");
    // The source gone: its copy is not served, the default is.
    QFile::remove(dir.filePath(QStringLiteral("unidad/FC-A.json")));
    const QString r3 =
        ResuelveArchivoReporte(dir.filePath(QStringLiteral("unidad/FC-A.rpt")), QStringLiteral("FC-A"));
    EXPECT_EQ(p.cajas.llamadas.size(), 1);
    EXPECT_EQ(definicionDe(r3), "dos");
    // Neither source nor default: the missing file itself.
    QFile::remove(app() + QStringLiteral("FC-A.json"));
    // A copy was made earlier in this test, but with the source gone the answer is the source
    // path.
    EXPECT_EQ(ResuelveArchivoReporte(QStringLiteral("FC-A.rpt"), QStringLiteral("FC-A")),
              app() + QStringLiteral("FC-A.rpt"));
}
