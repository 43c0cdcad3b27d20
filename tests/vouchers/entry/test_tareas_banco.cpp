// The workbench's entries of the voucher picker and the task screens, run
// as a person runs them: a pick without window, the windows offscreen and
// the task text printed to a PDF file.

#include "banco_demo_prueba.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class BancoTareas : public BancoDemo {
protected:
    // The demo run's environment, with a home and documents folder of its
    // own: the task text is printed to a PDF file there.
    void prepara(QProcess &p) const
    {
        BancoDemo::prepara(p);
        QProcessEnvironment env = p.processEnvironment();
        env.insert(QStringLiteral("HOME"), dir_->path());
        env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), dir_->filePath(QStringLiteral("Documentos")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_->path());
        p.setProcessEnvironment(env);
    }

    // Runs an entry that ends by itself; its standard output.
    QByteArray corre(const QStringList &args, int *codigo = nullptr)
    {
        QProcess p;
        prepara(p);
        p.start(QStringLiteral(TESKA_BANCO), base() + args);
        EXPECT_TRUE(p.waitForFinished(120000));
        if (codigo) *codigo = p.exitCode();
        return p.readAllStandardOutput();
    }
    // Runs a window's entry until it says its title; the test ends it.
    QByteArray abre(const QStringList &args)
    {
        QProcess p;
        prepara(p);
        p.start(QStringLiteral(TESKA_BANCO), base() + args);
        EXPECT_TRUE(p.waitForStarted(30000));
        QByteArray salida;
        while (!salida.contains('\n') && p.state() == QProcess::Running && p.waitForReadyRead(60000))
            salida += p.readAllStandardOutput();
        p.kill();
        p.waitForFinished(30000);
        return salida;
    }
};

} // namespace

TEST_F(BancoTareas, ElegirComprobantesSinVentana)
{
    int codigo = -1;
    QByteArray s = corre({"comprobantes", "OT", "--filtro", "abiertas", "--numero", "0094", "--elige", "1"}, &codigo);
    EXPECT_EQ(codigo, 0) << s.toStdString();
    EXPECT_TRUE(s.contains("1 filas")) << s.toStdString();
    EXPECT_TRUE(s.contains("NroComprobante: 009400000001X")) << s.toStdString();
    EXPECT_TRUE(s.contains("IdComplemento: 0")) << s.toStdString();

    s = corre({"comprobantes", "OC", "--numero", "0094", "--elige", "1,2"}, &codigo);
    EXPECT_TRUE(s.contains("NroComprobante: 009400000002X,009400000001X")) << s.toStdString();

    s = corre({"comprobantes", "RM/PENDIENTES", "--sentencia"}, &codigo);
    EXPECT_EQ(codigo, 0);
    EXPECT_TRUE(s.contains("Variante 5:")) << s.toStdString();
    EXPECT_TRUE(s.contains("009400000001R")) << s.toStdString();

    s = corre({"comprobantes", "OT", "--filtro", "otra"}, &codigo);
    EXPECT_EQ(codigo, 2);
}

TEST_F(BancoTareas, LasVentanasAbren)
{
    EXPECT_TRUE(abre({"comprobantes", "NP/PENDIENTES"}).contains("Consulta de Comprobantes: ")) ;
    EXPECT_TRUE(abre({"tareas"}).contains("Insertar Tareas"));
    EXPECT_TRUE(abre({"texto-tarea", "V_MV_DIARIOS", "1"}).contains("Edición de Tarea Original"));
}

TEST_F(BancoTareas, ElTextoDeUnaTareaSeImprimeEnPdf)
{
    int codigo = -1;
    const QByteArray s = corre({"texto-tarea", "V_MV_CPTETAREAS", "1", "--imprimir"}, &codigo);
    EXPECT_EQ(codigo, 0);
    const QString pdf = QString::fromUtf8(s.trimmed());
    EXPECT_TRUE(pdf.endsWith(QStringLiteral(".pdf"))) << s.toStdString();
    EXPECT_TRUE(QFile::exists(pdf)) << s.toStdString();
}
