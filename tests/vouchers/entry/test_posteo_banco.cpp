// The workbench's "postear", run as a person runs it on copies of a demo
// database: a batch posting printed and run, and several workstations
// posting at once.

#include "banco_demo_prueba.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

namespace {

class BancoPosteo : public BancoDemo {
protected:
    // A copy of the demo database for one test.
    QString copia(const char *nombre)
    {
        const QString destino = dir_->filePath(QString::fromLatin1(nombre));
        QFile::remove(destino);
        EXPECT_TRUE(QFile::copy(dir_->filePath(QStringLiteral("DEMO.db")), destino));
        return destino;
    }
    std::unique_ptr<QProcess> lanza(const QString &archivo, const QStringList &entrada)
    {
        auto p = std::make_unique<QProcess>();
        prepara(*p);
        p->start(QStringLiteral(TESKA_BANCO), QStringList{QStringLiteral("--base"), archivo} + entrada);
        return p;
    }
    // The rows of a query on the file (no condition on text columns: their
    // collation is the program's).
    static QList<QStringList> filas(const QString &archivo, const QString &sql)
    {
        QList<QStringList> r;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lectura"));
            db.setDatabaseName(archivo);
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
            while (q.next()) {
                QStringList f;
                for (int i = 0; i < q.record().count(); ++i) f << q.value(i).toString();
                r << f;
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("lectura"));
        return r;
    }
};

} // namespace

TEST_F(BancoPosteo, PostearEnLoteMuestraYGraba)
{
    const QString archivo = copia("lote.db");
    auto p = lanza(archivo, {QStringLiteral("postear"), QStringLiteral("RM"), QStringLiteral("--cargar"),
                             QStringLiteral("RM"), QStringLiteral("001400000002R"), QStringLiteral("--lote")});
    ASSERT_TRUE(p->waitForFinished(60000));
    const QString salida = QString::fromUtf8(p->readAllStandardOutput());
    EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    // The two lines, the three input rows (labour, a free-text component,
    // moves no stock), the number and the entry.
    EXPECT_EQ(salida.count(QStringLiteral("INSERT INTO V_PRASKO(TC,IdComprobante,IdComplemento,Secuencia,Fecha,IdCaja,")),
              2)
        << salida.toStdString();
    EXPECT_EQ(salida.count(QStringLiteral("INSERT INTO V_PRASKO(TC,IdComprobante,IdComplemento,Secuencia,Fecha,"
                                          "IdDeposito,IdArticulo,")),
              3);
    EXPECT_TRUE(salida.contains(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = ")));
    EXPECT_EQ(salida.count(QStringLiteral("INSERT INTO MV_ASIENTOS")), 2);
    EXPECT_TRUE(salida.endsWith(QStringLiteral("Sentencias grabadas en una transaccion.\n")));
    int enStock = 0;
    for (const QStringList &f : filas(archivo, QStringLiteral("SELECT TC, IDCOMPROBANTE, TC_ORIGEN, IDCOMPROBANTE_ORIGEN "
                                                              "FROM V_PRASKO")))
        if ((f[0] == u"RM  " && f[1] == u"001400000002R") || (f[0] == u"PE  " && f[3] == u"001400000002R")) ++enStock;
    EXPECT_EQ(enStock, 5);
}

TEST_F(BancoPosteo, DosPuestosALaVezTomanNumerosDistintos)
{
    // Two workstations receive goods at once (an incoming stock voucher
    // "IR" of each delivery note's lines): each draws an automatic lot, an
    // inputs voucher and an entry number.
    const QString archivo = copia("puestos.db");
    auto ingreso = [](const char *id) {
        return QStringList{QStringLiteral("--dato"), QStringLiteral("AsignacionAutomaticaDeLoteING=SI"),
                           QStringLiteral("postear"), QStringLiteral("IR"), QStringLiteral("--cargar"),
                           QStringLiteral("RM"), QString::fromLatin1(id)};
    };
    std::vector<std::unique_ptr<QProcess>> puestos;
    puestos.push_back(lanza(archivo, ingreso("001400000002R")));
    puestos.push_back(lanza(archivo, ingreso("001400000003R")));
    for (auto &p : puestos) {
        ASSERT_TRUE(p->waitForFinished(180000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    QHash<QString, QSet<QString>> insumos, lotes;
    for (const QStringList &f : filas(archivo, QStringLiteral("SELECT TC, IDCOMPROBANTE, NroLote, "
                                                              "IDCOMPROBANTE_ORIGEN FROM V_PRASKO"))) {
        if (f[0] == u"PE  " && (f[3] == u"001400000002R" || f[3] == u"001400000003R")) insumos[f[3]] << f[1];
        if (f[0] == u"IR  " && (f[1] == u"001400000002R" || f[1] == u"001400000003R")) lotes[f[1]] << f[2];
    }
    const QString dos = QStringLiteral("001400000002R"), tres = QStringLiteral("001400000003R");
    ASSERT_EQ(insumos.value(dos).size(), 1);
    ASSERT_EQ(insumos.value(tres).size(), 1);
    EXPECT_NE(insumos.value(dos), insumos.value(tres));
    ASSERT_EQ(lotes.value(dos).size(), 1);
    ASSERT_EQ(lotes.value(tres).size(), 1);
    EXPECT_NE(lotes.value(dos), lotes.value(tres));
    QHash<QString, QSet<QString>> asientos;
    for (const QStringList &f : filas(archivo, QStringLiteral("SELECT TC, SUCURSAL, NUMERO, [NUMERO ASIENTO] FROM "
                                                              "MV_ASIENTOS")))
        if (f[0].trimmed() == u"IR" && f[1] == u"0014") asientos[f[2]] << f[3];
    ASSERT_EQ(asientos.value(QStringLiteral("00000002")).size(), 1);
    ASSERT_EQ(asientos.value(QStringLiteral("00000003")).size(), 1);
    EXPECT_NE(asientos.value(QStringLiteral("00000002")), asientos.value(QStringLiteral("00000003")));
}
