// Taking a number and recording it in one transaction: voucher numbers and
// entry numbers, and two connections asking at once.

#include "demo_numeracion_prueba.h"
#include "vouchers/numbering/asientos.h"
#include "vouchers/numbering/numeracion.h"

#include <QProcess>
#include <QSet>

namespace {

class Toma : public DemoNumeracion {
protected:
    struct Numero {
        QString sucursal, numero, letra;
        bool modifica = false;
    };
    bool toma(Numeracion &n, const QString &tc, Numero &r, const std::function<bool()> &graba = {},
              const QString &unidad = {})
    {
        return n.TomaNroComprobante(tc, QStringLiteral("Contable"), r.sucursal, r.numero, r.letra, r.modifica, unidad,
                                    false, graba);
    }
    int reservas(const QString &tc, const QString &numero)
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = ? AND NUMERO = ?"), {tc, numero}).toInt();
    }
    qlonglong siguienteCmv() { return valor(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'CMV'")).toLongLong(); }

    // The last month of the demo, its period, and the register "DG".
    int mes() { return valor(QStringLiteral("SELECT CAST(substr(MAX(FECHA), 6, 2) AS INTEGER) FROM MV_ASIENTOS")).toInt(); }
    int periodo() { return valor(QStringLiteral("SELECT CAST(substr(MAX(FECHA), 1, 4) AS INTEGER) FROM MV_ASIENTOS")).toInt(); }
    bool grabaAsiento(DLL_BaseDatos &b, long n, const QString &detalle)
    {
        return b.EjecutaSQL(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, DETALLE, Tipo_Reg, "
                                           "Mes_Operativo, [NUMERO ASIENTO], PERIODO) VALUES ('AS', '0001', '00000999', "
                                           "'X', ?, 'DG', ?, ?, ?)"),
                            {detalle, mes(), qlonglong(n), periodo()});
    }
};

} // namespace

TEST_F(Toma, TomaYRegistraElNumeroEnUnaTransaccion)
{
    Numeracion n(base());
    Numero r;
    ASSERT_TRUE(toma(n, QStringLiteral("CMV"), r));
    // The block lags behind the entries 1 to 6: the number is 7.
    EXPECT_EQ(r.sucursal + r.numero + r.letra, QStringLiteral("000100000007X"));
    EXPECT_EQ(siguienteCmv(), 8);
    EXPECT_EQ(reservas(QStringLiteral("CMV"), r.numero), 1);
    EXPECT_FALSE(valor(QStringLiteral("SELECT FechaHora_Modificacion FROM V_TA_CPTE WHERE CODIGO = 'CMV'")).isNull());
    Numero s;
    ASSERT_TRUE(toma(n, QStringLiteral("CMV"), s));
    EXPECT_EQ(s.numero, QStringLiteral("00000008"));

    // The caller's own rows go in the same transaction: refused, nothing stays.
    Numero t;
    EXPECT_FALSE(toma(n, QStringLiteral("CMV"), t, [&] {
        return base().EjecutaSQL(QStringLiteral("INSERT INTO MV_VIAJES VALUES ('VJ', '000100000099X')")) && false;
    }));
    EXPECT_EQ(siguienteCmv(), 9);
    EXPECT_EQ(reservas(QStringLiteral("CMV"), QStringLiteral("00000009")), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES WHERE IDCOMPROBANTE = '000100000099X'")).toInt(), 0);
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(Toma, SinTalonarioRechazadoOAgotadoNoRegistraNada)
{
    Numeracion n(base());
    struct Caso {
        const char *tc;
        const char *preparacion;
        QString mensaje;
    };
    const QList<Caso> casos{
        {"ZZ", "", QStringLiteral("Debe configurar la numeracioN de Comprobantes")},
        {"CMV", "UPDATE V_TA_CPTE SET X_NRO_DESDE = 50 WHERE CODIGO = 'CMV'",
         QStringLiteral("\rEl Nomero de comprobante (7) no respeta el parametro NRO DESDE del comprobante (50) , "
                        "Nro de Control: 1\r\rVerifique los datos desde la TABLA DE COMPROBANTES y vuelta a Intentarlo")},
        {"TKFC", "UPDATE V_TA_CPTE SET A_ULTIMO_NRO = A_NRO_HASTA WHERE CODIGO = 'TKFC'",
         QStringLiteral("Todos los talonarios del comprobante TKFC se encuentran utilizados, debe dar de alta un nuevo "
                        "talonario para el comprobante TKFC")},
    };
    const int antes = valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CTROL_CPTE")).toInt();
    for (const Caso &c : casos) {
        if (*c.preparacion) ejecuta(QString::fromLatin1(c.preparacion));
        const QString ultimos = valor(QStringLiteral("SELECT group_concat(A_ULTIMO_NRO || X_ULTIMO_NRO) FROM V_TA_CPTE")).toString();
        Numero r;
        r.letra = QStringLiteral("A");
        EXPECT_FALSE(toma(n, QString::fromLatin1(c.tc), r)) << c.tc;
        EXPECT_EQ(mensajes(), QStringList{c.mensaje}) << c.tc;
        EXPECT_EQ(valor(QStringLiteral("SELECT group_concat(A_ULTIMO_NRO || X_ULTIMO_NRO) FROM V_TA_CPTE")).toString(), ultimos);
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CTROL_CPTE")).toInt(), antes) << c.tc;
    }
    // The connection is free again.
    Numero r;
    ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET X_NRO_DESDE = 1 WHERE CODIGO = 'CMV'"));
    EXPECT_TRUE(toma(n, QStringLiteral("CMV"), r));
}

TEST_F(Toma, OtraConexionEsperaAQueElNumeroQuedeRegistrado)
{
    DLL_BaseDatos otra;
    abre(otra);
    ASSERT_TRUE(otra.Conectado());
    otra.conexion().setCommandTimeout(0);   // a busy database answers at once
    Numeracion a(base()), b(otra);
    Numero ra, rb;
    cajas.porDefecto = Respuesta::Abortar;
    ASSERT_TRUE(toma(a, QStringLiteral("CMV"), ra, [&] {
        // While the first holds its number, the second cannot read the block.
        Numero durante;
        EXPECT_FALSE(toma(b, QStringLiteral("CMV"), durante));
        return true;
    }));
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(cajas.llamadas.first().titulo.contains(QStringLiteral("TomaNroComprobante")));
    mensajes();
    ASSERT_TRUE(toma(b, QStringLiteral("CMV"), rb));
    EXPECT_EQ(ra.numero, QStringLiteral("00000007"));
    EXPECT_EQ(rb.numero, QStringLiteral("00000008"));
    EXPECT_EQ(reservas(QStringLiteral("CMV"), ra.numero) + reservas(QStringLiteral("CMV"), rb.numero), 2);

    // Entry numbers alike.
    long durante = -1;
    const long na = TomaNroAsiento(base(), mes(), periodo(), QStringLiteral("DG"), [&](long numero) {
        durante = TomaNroAsiento(otra, mes(), periodo(), QStringLiteral("DG"), [&](long m) { return grabaAsiento(otra, m, "b"); });
        return grabaAsiento(base(), numero, QStringLiteral("a"));
    });
    EXPECT_EQ(durante, 0);
    mensajes();
    const long nb = TomaNroAsiento(otra, mes(), periodo(), QStringLiteral("DG"), [&](long m) { return grabaAsiento(otra, m, QStringLiteral("b")); });
    EXPECT_GT(na, 0);
    EXPECT_EQ(nb, na + 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE NUMERO = '00000999' AND [NUMERO ASIENTO] IN (?, ?)"),
                    {qlonglong(na), qlonglong(nb)}).toInt(), 2);
}

TEST_F(Toma, DosPuestosALaVezObtienenNumerosDistintosYRegistrados)
{
    base().conexion().Close();
    const int cada = 25;
    QList<QProcess *> puestos;
    for (int k = 0; k < 2; ++k) {
        auto *p = new QProcess;
        p->start(QStringLiteral(NUMERADOR_PRUEBA), {archivo(), QStringLiteral("CMV"), QString::number(cada),
                                                    QStringLiteral("DG")});
        puestos << p;
    }
    // Both connected, then both go.
    for (QProcess *p : puestos) {
        while (!p->canReadLine()) ASSERT_TRUE(p->waitForReadyRead(60000)) << p->readAllStandardError().toStdString();
        ASSERT_EQ(p->readLine().trimmed(), QByteArray("listo"));
    }
    for (QProcess *p : puestos) p->write("\n");
    QSet<QString> cptes, asientos;
    for (QProcess *p : puestos) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QByteArray &l : p->readAllStandardOutput().split('\n')) {
            const QList<QByteArray> partes = l.trimmed().split(' ');
            if (partes.size() != 2) continue;
            cptes << QString::fromLatin1(partes[0]);
            asientos << QString::fromLatin1(partes[1]);
        }
        delete p;
    }
    EXPECT_EQ(cptes.size(), 2 * cada);
    EXPECT_EQ(asientos.size(), 2 * cada);
    abre(base());
    for (const QString &c : cptes) EXPECT_EQ(reservas(QStringLiteral("CMV"), c), 1) << c.toStdString();
    EXPECT_EQ(siguienteCmv(), 7 + 2 * cada);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT [NUMERO ASIENTO]) FROM MV_ASIENTOS WHERE NUMERO = '00000999'")).toInt(),
              2 * cada);
}
