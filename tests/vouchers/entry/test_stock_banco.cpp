// The workbench's stock entries, run as a person runs them on a demo
// database: each prints its answer.

#include "banco_demo_prueba.h"

namespace {

// Starts the workbench program as a separate process for each entry and checks what it prints
// against figures held in the demo data. The helper joins the base arguments with the entry's own
// words, waits for the process to end and returns its standard output, with the exit code in the
// caller's variable. The test compares either the whole trimmed output or single lines of it, so a
// change of wording fails here even when the figures are right.
class BancoStock : public BancoDemo {
protected:
    // Runs one entry; its standard output, its exit code in `codigo`.
    QString corre(const QStringList &entrada, int &codigo)
    {
        QProcess p;
        prepara(p);
        p.start(QStringLiteral(TESKA_BANCO), base() + entrada);
        EXPECT_TRUE(p.waitForFinished(60000));
        codigo = p.exitCode();
        const QString errores = QString::fromUtf8(p.readAllStandardError());
        // A nonzero exit code fails the test here, with the error output beside it, so the callers
        // only compare text.
        if (codigo != 0) ADD_FAILURE() << entrada.join(u' ').toStdString() << ": " << errores.toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

} // namespace

TEST_F(BancoStock, LasEntradasDeStockResponden)
{
    int codigo = -1;
    EXPECT_EQ(corre({QStringLiteral("numero-stock"), QStringLiteral("PE"), QStringLiteral("0001"), QStringLiteral("X")},
                    codigo)
                  .trimmed(),
              QStringLiteral("000100000008X"));
    EXPECT_EQ(corre({QStringLiteral("lote-automatico")}, codigo).trimmed(), QStringLiteral("100000042"));

    const QString lotes = corre({QStringLiteral("lotes"), QStringLiteral("A00005"), QStringLiteral("1"),
                                 QStringLiteral("20")},
                                codigo);
    // Of the 20 asked for, LC-0001 gives 5, LC-0003 gives 10 and 2 stay without a lot, which
    // leaves 3 for the lines not checked.
    EXPECT_TRUE(lotes.contains(QStringLiteral("Lote LC-0001: 5\n"))) << lotes.toStdString();
    EXPECT_TRUE(lotes.contains(QStringLiteral("Lote LC-0003: 10\n"))) << lotes.toStdString();
    EXPECT_TRUE(lotes.contains(QStringLiteral("Sin lote: 2\n"))) << lotes.toStdString();

    const QString equivalencia = corre({QStringLiteral("equivalencia"), QStringLiteral("A00001"), QStringLiteral("1"),
                                        QStringLiteral("24"), QStringLiteral("4")},
                                       codigo);
    EXPECT_TRUE(equivalencia.startsWith(QStringLiteral("Equivalencia directa (fila 1 a 4): operador /, coeficiente 12\n")))
        << equivalencia.toStdString();
    // With the operator / and coefficient 12, converting gives 24 / 12 = 2 and reverting gives 24
    // x 12 = 288.
    EXPECT_TRUE(equivalencia.contains(QStringLiteral("Convertir 24: 2\n")));
    EXPECT_TRUE(equivalencia.contains(QStringLiteral("Revertir 24: 288\n")));

    const QString insumos = corre({QStringLiteral("insumos"), QStringLiteral("A00021")}, codigo);
    EXPECT_TRUE(insumos.contains(QStringLiteral("A00018  unidad 1  cantidad 30\n"))) << insumos.toStdString();

    EXPECT_EQ(corre({QStringLiteral("stock-unidad"), QStringLiteral("1"), QStringLiteral("A00001"), QStringLiteral("4")},
                    codigo)
                  .trimmed(),
              QStringLiteral("5"));
}
