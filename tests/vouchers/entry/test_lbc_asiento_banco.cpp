// The workbench entries of the accounting-entry class on a copy of the demo
// database: "contable" run in this process with scripted answers, and one
// offscreen run of the workbench program for "subdiario" and its banner.

#include "banco/banco.h"
#include "demo_asiento_prueba.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace {

class BancoContable : public DemoAsiento {
protected:
    struct Corrida {
        int rc;
        QString salida, errores;
    };
    // One workbench command line in a session of its own.
    Corrida corre(const QStringList &args, QList<int> respuestas = {})
    {
        qputenv("V_TESKA_PASSWORD", "admin");
        ContextoAplicacion propio;
        CajaMensajesGuionada guion(std::move(respuestas), Respuesta::Aceptar);
        propio.cajaMensajes = &guion;
        FijaContexto(&propio);
        Corrida c;
        QTextStream salida(&c.salida), errores(&c.errores);
        c.rc = EjecutaBanco(ArmaBanco(), QStringList{QStringLiteral("--base"), archivo()} + args, salida, errores);
        FijaContexto(&ctx);
        qunsetenv("V_TESKA_PASSWORD");
        mostrados = guion.llamadas;
        return c;
    }
    QList<CajaMensajesGuionada::Llamada> mostrados;
};

} // namespace

TEST_F(BancoContable, OperacionesDeLaClase)
{
    struct Caso {
        QStringList args;
        QList<int> respuestas;
        QStringList lineas;
    };
    const QList<Caso> casos = {
        {{"contable", "periodo", "2022"}, {},
         {"resultado: Falso", "mensaje: El Periodo anterior (2021) no tiene realizado el cierre"}},
        {{"contable", "periodo"}, {}, {"resultado: Verdadero", "periodo actual: 2025"}},
        {{"contable", "ejercicio", "2024", "01/01/2024", "31/12/2024"}, {},
         {"desde: 01/01/2024", "hasta: 31/12/2024", "ejercicio anterior a 2024 cerrado: Verdadero",
          "fin del último ejercicio: 31/12/2025", "rango libre de otros ejercicios: Verdadero"}},
        {{"contable", "formato", "5-17", "15/11/2024"}, {},
         {"FMTNroAsiento: 05-0000017", "FormatNroAsiento: 17", "EliminaCarNroAsiento: 517",
          "FormatDisplayNroAsiento: 11-0000017"}},
        {{"contable", "fecha", "31/12/2026"}, {},
         {"resultado: con error", "mensaje: La fecha ingresada No es una Fecha Operativa posible!", "días del mes: 31"}},
        {{"contable", "fecha", "15/02/2025", "VE", "FC"}, {},
         {"resultado: correcta", "fecha abierta en el subdiario: Falso", "el subdiario registra el tipo: Verdadero"}},
        {{"contable", "comprobante", "AS", "0001", "00000901", "X"}, {Respuesta::Si, Respuesta::No},
         {"en el libro: Verdadero", "resultado: Falso", "número: 902", "mensaje: Comprobante duplicado"}},
        {{"contable", "resumen", "VE", "1-1"}, {}, {"contrasentado: Verdadero"}},
        {{"contable", "letra", "3"}, {}, {"letra: B"}},
        {{"contable", "talonario", "FC", "A", "2"}, {}, {"sucursal: 0002", "letra: A", "talonario: 2"}},
        {{"contable", "cuenta", "521010007"}, {},
         {"imputable: Falso", "existe: Falso", "nombre: (nulo)", "datos adicionales: Verdadero"}},
        {{"contable", "dv", "110101"}, {}, {"dígito verificador: 28"}},
        {{"contable", "bien"}, {}, {"próximo bien: 8"}},
    };
    for (const Caso &c : casos) {
        const Corrida r = corre(c.args, c.respuestas);
        EXPECT_EQ(r.rc, 0) << c.args.join(u' ').toStdString() << "\n" << r.errores.toStdString();
        for (const QString &l : c.lineas)
            EXPECT_TRUE(r.salida.contains(l + u'\n')) << l.toStdString() << "\nen:\n" << r.salida.toStdString();
    }
    // The proposal was put to the operator and declined.
    corre({"contable", "comprobante", "AS", "0001", "00000901", "X"}, {Respuesta::No});
    ASSERT_EQ(mostrados.size(), 1);
    EXPECT_EQ(mostrados[0].titulo, QStringLiteral("Atencion"));

    // A missing period tells the operator.
    const Corrida sin = corre({"contable", "ejercicio", "1990"});
    EXPECT_EQ(sin.rc, 0);
    ASSERT_FALSE(mostrados.isEmpty());
    EXPECT_TRUE(mostrados[0].mensaje.startsWith(QStringLiteral("No se han creado Ejercicios!!!")));

    // Unknown or incomplete operations and failures raised to the caller.
    const Corrida nada = corre({"contable"});
    EXPECT_EQ(nada.rc, 2);
    EXPECT_TRUE(nada.errores.contains(QStringLiteral("comprobante <TC> <sucursal> <número> <letra>")));
    EXPECT_EQ(corre({"contable", "dv"}).rc, 2);
    const Corrida mala = corre({"contable", "ejercicio", "-1", "31/02/2025", "01/03/2025"});
    EXPECT_EQ(mala.rc, 1);
    EXPECT_TRUE(mala.errores.contains(QStringLiteral("no es una fecha")));
    // A period setting that is no number: a clear error, no crash.
    const Corrida sinPeriodo = corre({"--dato", "PERIODO=dos mil", "contable", "dv", "1"});
    EXPECT_EQ(sinPeriodo.rc, 1);
    EXPECT_TRUE(sinPeriodo.errores.contains(QStringLiteral("PERIODO"))) << sinPeriodo.errores.toStdString();
}

TEST_F(BancoContable, SubdiarioDelProgramaConSuCartel)
{
    const auto [mes, numero] = asientoManual(QStringLiteral("00000901"));
    ASSERT_EQ(mes, 5);
    ejecuta(QStringLiteral("INSERT INTO AUX_SUBDIARIOS (Usuario, concepto) VALUES ('OTRO', 'de otro usuario')"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("V_TESKA_PASSWORD"), QStringLiteral("admin"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TESKA_BANCO), {QStringLiteral("--base"), archivo(), QStringLiteral("subdiario"),
                                          QStringLiteral("01/05/2025"), QStringLiteral("31/05/2025"),
                                          QStringLiteral("DG"), QStringLiteral("--legal")});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString salida = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("Subdiario DG del 01/05/2025 al 31/05/2025"))) << salida.toStdString();
    // The manual entries: 3 + 2 + 2 + 1 rows, debit and credit side by side.
    EXPECT_TRUE(salida.contains(QStringLiteral("Debe: 113010001 IVA Credito Fiscal 987.00 | Haber: 111010001 Caja Pesos 5687.00")))
        << salida.toStdString();
    const qint64 filas = entero(QStringLiteral("SELECT COUNT(*) FROM AUX_SUBDIARIOS WHERE Usuario = 'ADMIN'"));
    EXPECT_GE(filas, 8);
    EXPECT_TRUE(salida.contains(QStringLiteral("%1 filas\n").arg(filas)));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM AUX_SUBDIARIOS WHERE Usuario = 'OTRO'")), 1);
}
