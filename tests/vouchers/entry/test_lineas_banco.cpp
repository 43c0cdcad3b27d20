// The workbench's entries of the line grids, run as a person runs them:
// the lines window opens offscreen, and an unknown voucher type's sign.

#include "banco_demo_prueba.h"

namespace {

class BancoLineas : public BancoDemo {};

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
    while (!salida.contains('\n') && p.state() == QProcess::Running && p.waitForReadyRead(60000))
        salida += p.readAllStandardOutput();
    const QByteArray errores = p.readAllStandardError();
    p.kill();
    p.waitForFinished(30000);
    EXPECT_TRUE(salida.contains("Lineas de comprobante - OP")) << salida.toStdString() << errores.toStdString();
}

TEST_F(BancoLineas, UnTipoQueNoExisteDaCeroConSuAviso)
{
    QProcess p;
    prepara(p);
    p.start(QStringLiteral(TESKA_BANCO), base() << QStringLiteral("signo") << QStringLiteral("ZZZ"));
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_EQ(p.readAllStandardOutput().trimmed(), QByteArray("0"));
    EXPECT_TRUE(p.readAllStandardError().contains("El Tipo de Comprobante informado no existe en la tabla de comprobantes"));

    p.start(QStringLiteral(TESKA_BANCO), base() << QStringLiteral("signo") << QStringLiteral("NCP")
                                                << QStringLiteral("--libroiva"));
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardOutput().trimmed(), QByteArray("-1"));
}
