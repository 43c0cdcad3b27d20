// The workbench's entries of the stored-voucher load and the voucher
// lookups, run as a person runs them on the demo database.

#include "banco_demo_prueba.h"

#include "demo_carga.h"

namespace {

// Starts the workbench as a separate process for each command, so these tests see what a person
// would: printed text and an exit code. Nothing in memory is shared between one command and the
// next.
class BancoCarga : public BancoDemo {
protected:
    // Runs an entry that ends by itself and gives its standard output.
    QByteArray corre(const QStringList &args, int *codigo = nullptr)
    {
        QProcess p;
        prepara(p);
        p.start(QStringLiteral(TESKA_BANCO), base() << args);
        // EXPECT, because the ASSERT macros need a function that returns void. After a timeout the
        // failure is recorded and the method still goes on to return what was printed.
        EXPECT_TRUE(p.waitForFinished(60000));
        if (codigo) *codigo = p.exitCode();
        // Error output is appended after standard output, so a search finds text from either, but
        // their order in time is lost.
        return p.readAllStandardOutput() + p.readAllStandardError();
    }
    static QString id(const char *numero, char letra)
    {
        // Branch, number and letter are joined without separators, as the stored voucher keys are.
        return QString::fromLatin1(teska::demo::kSucursalCarga) + QString::fromLatin1(numero) + QChar::fromLatin1(letra);
    }
};

} // namespace

// The lines window stays open, so corre() would wait in vain. This test reads until the title
// appears and then kills the process.
TEST_F(BancoCarga, LaVentanaDeLineasConUnPedidoCargado)
{
    QProcess p;
    prepara(p);
    p.start(QStringLiteral(TESKA_BANCO), base() << QStringLiteral("lineas") << QStringLiteral("FC")
                                                << QStringLiteral("--cargar") << QStringLiteral("NP")
                                                << id("00000001", 'X') << QStringLiteral("--letra")
                                                << QStringLiteral("A"));
    ASSERT_TRUE(p.waitForStarted(30000));
    QByteArray salida;
    // Output can arrive in pieces, so the title is searched in all that was gathered. The loop
    // also ends if the process stops or stays silent for sixty seconds.
    while (!salida.contains("Lineas de comprobante") && p.state() == QProcess::Running && p.waitForReadyRead(60000))
        salida += p.readAllStandardOutput();
    const QByteArray errores = p.readAllStandardError();
    p.kill();
    // kill() does not wait, and a QProcess should not be destroyed while its process is still
    // running.
    p.waitForFinished(30000);
    // The order has 35 lines; letter A limits the load to 30.
    EXPECT_TRUE(salida.contains("Tareas: 0, articulos: 30, otros conceptos: 0")) << salida.toStdString();
    EXPECT_TRUE(salida.contains("Lineas de comprobante - FC")) << salida.toStdString() << errores.toStdString();
    // The sheets warning, answered by the unattended box.
    EXPECT_TRUE(errores.contains("necesita 2 Hojas")) << errores.toStdString();
}

// Expects the same figures as the tests that call the lookups directly: 1750, 600, and 4 pending
// with 6 delivered.
TEST_F(BancoCarga, LasConsultasDeComprobantes)
{
    const QString np = id("00000002", 'X');
    EXPECT_TRUE(corre({QStringLiteral("cargos"), QStringLiteral("112010001")}).contains("1750.00"));
    EXPECT_TRUE(corre({QStringLiteral("relacionado"), QStringLiteral("NP"), np})
                    .contains("Relacionado, importe asociado 600.00"));
    EXPECT_TRUE(corre({QStringLiteral("pendiente"), QStringLiteral("RM"), id("00000001", 'R'), QStringLiteral("A00001")})
                    .contains("Pendiente 4, entregado 6"));
    const QByteArray sentencia =
        corre({QStringLiteral("buchon"), QStringLiteral("NP"), np, QStringLiteral("0"), QStringLiteral("M"),
               QStringLiteral("--sentencia")});
    EXPECT_TRUE(sentencia.contains(" INSERT INTO V_MV_CPTEACCIONES (TC,")) << sentencia.toStdString();
    EXPECT_TRUE(sentencia.contains("'M'")) << sentencia.toStdString();
    // Starts at -1 so that an exit code never filled in cannot pass for the expected 2.
    int codigo = -1;
    // X is none of the audit kinds A, M or B, so the command is refused with exit code 2.
    corre({QStringLiteral("buchon"), QStringLiteral("NP"), np, QStringLiteral("0"), QStringLiteral("X")}, &codigo);
    EXPECT_EQ(codigo, 2);
}
