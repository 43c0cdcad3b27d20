// The workbench's lot, serial and position entries, run as a person runs
// them on a demo database.

#include "banco_demo_prueba.h"

namespace {

// Both helpers start the TESKA_BANCO program as a separate process, with base() ahead of the
// entry's own arguments, and hand back its standard output as text. corre serves entries that end
// by themselves and also checks their exit code; abre serves entries that keep a window open and
// have to be killed. The tests compare the printed text, so its order and spacing count.
class BancoLotes : public BancoDemo {
protected:
    // Runs an entry that ends by itself; its standard output.
    QString corre(const QStringList &entrada)
    {
        QProcess p;
        prepara(p);
        p.start(QStringLiteral(TESKA_BANCO), base() + entrada);
        // The wait comes before exitCode(), which means something only once the process has ended.
        // A failed expectation does not leave the function, so the caller still gets the output to
        // compare.
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Runs a window's entry until it has printed its grid (`lineas` lines); the test ends it.
    QString abre(const QStringList &entrada, int lineas)
    {
        QProcess p;
        prepara(p);
        p.start(QStringLiteral(TESKA_BANCO), base() + entrada);
        EXPECT_TRUE(p.waitForStarted(30000));
        QByteArray salida;
        // Output arrives in pieces, so they are joined until enough line ends are in. An ended
        // process or a minute of silence also stops the loop, and the text then comes back short
        // instead of the test hanging.
        while (salida.count('\n') < lineas && p.state() == QProcess::Running && p.waitForReadyRead(60000))
            salida += p.readAllStandardOutput();
        p.kill();
        p.waitForFinished(30000);
        return QString::fromUtf8(salida);
    }
};

TEST_F(BancoLotes, SaldosYSalidaSinMostrar)
{
    EXPECT_EQ(corre({QStringLiteral("stock"), QStringLiteral("LS-LOTE")}),
              QStringLiteral("Deposito: 1\nUnidad: 1\nSaldo: 17\n"));
    EXPECT_TRUE(corre({QStringLiteral("stock"), QStringLiteral("LS-LOTE"), QStringLiteral("--lote"), QStringLiteral("L1")})
                    .endsWith(QStringLiteral("Saldo: 10\n")));
    // The 8 units go first to the 2 without a lot, then 6 to L1, which holds 10; L2 gets 0. Lots
    // and quantities match by place in their lists.
    const QString salida = corre({QStringLiteral("serie-lote-salida"), QStringLiteral("LS-LOTE"), QStringLiteral("8"),
                                  QStringLiteral("--sin-mostrar")});
    EXPECT_TRUE(salida.contains(QStringLiteral("Lotes: |~|L1~|L2~|~|\nCantidades: |2|6|0|0|\nCantidad: 8\n")))
        << salida.toStdString();
}

TEST_F(BancoLotes, LasVentanasMuestranSuGrilla)
{
    EXPECT_TRUE(abre({QStringLiteral("serie-lote-entrada"), QStringLiteral("LS-SERIE"), QStringLiteral("2"),
                      QStringLiteral("--serie")},
                     1)
                    .startsWith(QStringLiteral("Números de Serie (Deposito: )\n")));
    const QString salida =
        abre({QStringLiteral("serie-lote-salida"), QStringLiteral("LS-TALLE"), QStringLiteral("5"), QStringLiteral("--lote"),
              QStringLiteral("--talle")},
             2);
    EXPECT_TRUE(salida.startsWith(QStringLiteral("Talles, Colores, Sexo (Deposito:    1)\nTALLE-COLOR-SEXO |  | CANT. "
                                                 "STOCK | CANT. \n")))
        << salida.toStdString();
    // Six lines are the title, the headings and four rows; with fewer, the warehouse row checked
    // below, the last one, could be missing.
    const QString posiciones = abre({QStringLiteral("posicion-lote"), QStringLiteral("LS-POSIC"), QStringLiteral("4"),
                                     QStringLiteral("20"), QStringLiteral("1"), QStringLiteral("--lote")},
                                    6);
    EXPECT_TRUE(posiciones.contains(QStringLiteral("P-2 | LP1 |    4 | 5 | 5\n"))) << posiciones.toStdString();
    // The 100 kilograms outside positions, in bags as the column counts.
    EXPECT_TRUE(posiciones.contains(QStringLiteral("DEPOSITO 1 |  |    4 | 2 | 0\n"))) << posiciones.toStdString();
}

} // namespace
