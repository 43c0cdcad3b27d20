// The workbench's entries of the line grids, run as a person runs them:
// the lines window opens offscreen, and an unknown voucher type's sign.

#include "demodb.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The demo database is built once for the suite, since the tests here just read from it through
// the workbench program.
class BancoLineas : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        OpcionesDemo op;
        op.lineas = 300;
        op.hasta = QDate(2025, 6, 30);
        QString error;
        ASSERT_TRUE(ConstruyeBaseDemo(dir_->filePath(QStringLiteral("DEMO.db")), op, &error)) << error.toStdString();
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir removes the directory with the database in it.
        delete dir_;
        dir_ = nullptr;
    }

    // The child process runs without a display and with its folders in the temporary directory, so
    // settings of the person running the tests do not reach it.
    void prepara(QProcess &p) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("V_TESKA_PASSWORD"), QStringLiteral("admin"));
        for (const char *v : {"V_TESKA_HOME", "V_TESKA_DATOS", "V_TESKA_INI_DIR", "TMPDIR"})
            env.insert(QLatin1StringView(v), dir_->path());
        p.setProcessEnvironment(env);
    }
    QStringList base() const { return {QStringLiteral("--base"), dir_->filePath(QStringLiteral("DEMO.db"))}; }

    static inline QTemporaryDir *dir_ = nullptr;
};

} // namespace

TEST_F(BancoLineas, LaVentanaDeLineasDeUnaOrdenDeProduccionAbre)
{
    QProcess p;
    prepara(p);
    p.start(QStringLiteral(TESKA_BANCO), base() << QStringLiteral("lineas") << QStringLiteral("OP")
                                                << QStringLiteral("--ejemplo"));
    ASSERT_TRUE(p.waitForStarted(30000));
    // The entry says the window's title once it is up; the window stays
    // until it is closed, so the test ends it.
    QByteArray salida;
    // Ends at the first line break, when the process stops, or after 60 seconds without output, so
    // a window that fails to open cannot hang the test.
    while (!salida.contains('\n') && p.state() == QProcess::Running && p.waitForReadyRead(60000))
        salida += p.readAllStandardOutput();
    const QByteArray errores = p.readAllStandardError();
    p.kill();
    // A QProcess should not be destroyed while its process runs, so the end of the killed one is
    // awaited.
    p.waitForFinished(30000);
    EXPECT_TRUE(salida.contains("Lineas de comprobante - OP")) << salida.toStdString() << errores.toStdString();
}

TEST_F(BancoLineas, UnTipoQueNoExisteDaCeroConSuAviso)
{
    QProcess p;
    prepara(p);
    p.start(QStringLiteral(TESKA_BANCO), base() << QStringLiteral("signo") << QStringLiteral("ZZZ"));
    ASSERT_TRUE(p.waitForFinished(60000));
    // The sign goes to standard output, the warning to standard error, and exit code 1 tells this
    // 0 from a normal result.
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_EQ(p.readAllStandardOutput().trimmed(), QByteArray("0"));
    EXPECT_TRUE(p.readAllStandardError().contains("El Tipo de Comprobante informado no existe en la tabla de comprobantes"));

    // The finished QProcess is started again and keeps the environment set by prepara().
    p.start(QStringLiteral(TESKA_BANCO), base() << QStringLiteral("signo") << QStringLiteral("NCP")
                                                << QStringLiteral("--libroiva"));
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardOutput().trimmed(), QByteArray("-1"));
}
