// The printing helpers on the demo: how the invoices of branch 0095 were
// paid, each entry of a voucher on a date sent to the preview, the printing
// set-up of the order types for this workstation and for everybody; and the
// workbench entries run as a person runs them.

#include "core/errores.h"
#include "demo_impresion_prueba.h"
#include "par_serie.h"
#include "platform/salida_reporte.h"
#include "printing/dispatch/asientos_comprobante.h"
#include "printing/dispatch/impresoras_comprobante.h"
#include "printing/dispatch/resumen_medios_pago.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Stands for the preview window: keeps every request and the rows it read.
struct PresentadorGrabador : PresentadorReporte {
    bool Avance(const QString &, qint64) override { return true; }
    void FinLectura() override {}
    ResultadoSalida Muestra(const TablaReporte &t, const SolicitudReporte &s) override
    {
        // Grows in step with filas, one item each for a request sent to the preview. The tests
        // empty pedidos between cases but leave filas alone, so after the first clearing only
        // filas.last() can be matched with the latest request, not an index.
        pedidos << s;
        filas << t.filas.size();
        return {true, {}, false};
    }
    ResultadoSalida Imprime(const TablaReporte &t, const SolicitudReporte &s) override
    {
        // Kept apart from the preview requests so that a test can tell an entry shown on screen
        // from one sent straight to a printer.
        impresos << s;
        return {true, {}, false};
    }
    QList<SolicitudReporte> pedidos, impresos;
    QList<qsizetype> filas;
};

// Puts a recorder in place of the preview window and points the reports folder at CARPETA_REPORTES
// while a test runs. Both are state of the whole process, so TearDown has to undo each of them
// before the next test starts.
class AyudasDemo : public DemoImpresion {
protected:
    void SetUp() override
    {
        DemoImpresion::SetUp();
        // qgetenv gives a null array for a variable that is not set and an empty one for a
        // variable set to nothing. TearDown relies on that difference to leave the environment as
        // it was.
        anterior_ = qgetenv("V_TESKA_REPORTES");
        qputenv("V_TESKA_REPORTES", QByteArrayLiteral(CARPETA_REPORTES));
        FijaPresentadorReporte(&presentador);
    }
    void TearDown() override
    {
        // The registered pointer refers to a member of this fixture, which is destroyed after the
        // test. It is withdrawn first so that nothing keeps a pointer to a dead object.
        FijaPresentadorReporte(nullptr);
        if (anterior_.isNull()) qunsetenv("V_TESKA_REPORTES");
        else qputenv("V_TESKA_REPORTES", anterior_);
        DemoImpresion::TearDown();
    }
    void ejecuta(const QString &sql)
    {
        // An ASSERT leaves only the function it stands in. If the statement fails the test is
        // marked as failed, with the database's own error text, but the lines after the call to
        // ejecuta still run.
        ASSERT_TRUE(ctx.gBase().EjecutaSQL(sql)) << ctx.gBase().Errors().descripciones().toStdString();
    }

    struct Resumen {
        QString efectivo, tarjeta, cheque, otros;                 // "description amount"
    };
    Resumen resumen(const QString &tc, const QString &id)
    {
        Currency ef, tj, ot, ch;
        // The descriptions start as "x" so that an expected " 0.00" also shows that the routine
        // blanked them. Had it left them alone when it finds no payment, the text would read "x
        // 0.00".
        QString dEf = QStringLiteral("x"), dTj = QStringLiteral("x"), dOt = QStringLiteral("x"), dCh = QStringLiteral("x");
        // The arguments do not follow one pattern: cash and card give both amounts first and then
        // both descriptions, while the other means and the cheque each give the description before
        // the amount. All but the amounts are plain strings, so a swapped pair would compile.
        ResumenMediosDePago(tc, id, ef, tj, dEf, dTj, dOt, ot, dCh, ch);
        auto texto = [](const QString &d, const Currency &c) { return d + u' ' + c.aTexto(2); };
        return {texto(dEf, ef), texto(dTj, tj), texto(dCh, ch), texto(dOt, ot)};
    }

    PresentadorGrabador presentador;
    QByteArray anterior_;
};

} // namespace

TEST_F(AyudasDemo, ElResumenDeMediosDePagoSumaElReciboDeLaFactura)
{
    auto comprueba = [this](const char *caso, const QString &tc, const QString &id, const QStringList &esperado) {
        const Resumen r = resumen(tc, id);
        // The four texts are compared as one list, in the order cash, card, cheque, others. The
        // case name is printed on failure because every call reports this same line.
        EXPECT_EQ(QStringList({r.efectivo, r.tarjeta, r.cheque, r.otros}), esperado) << caso;
    };
    // Two cashes (pesos again last, so its own name), change given back,
    // a card, a cheque, a withholding and a transfer (other names: "OTROS");
    // the customer's line has no means of payment.
    comprueba("FC A 1", QStringLiteral("FC"), QStringLiteral("009500000001A"),
              {QStringLiteral("Caja Pesos 64500.00"), QStringLiteral("Tarjetas de Credito a Cobrar 30000.00"),
               QStringLiteral("Valores a Depositar 15000.00"), QStringLiteral("OTROS 11500.00")});
    // A proforma invoice takes its proforma receipt: two cashes, "EFECTIVO".
    comprueba("FP X 1", QStringLiteral("fp"), QStringLiteral("009500000001X"),
              {QStringLiteral("EFECTIVO 30000.00"), QStringLiteral("Tarjetas de Credito a Cobrar 20000.00"),
               QStringLiteral(" 0.00"), QStringLiteral(" 0.00")});
    // Not paid; and an invoice type whose receipts are "CBCT" only.
    comprueba("FC A 2", QStringLiteral("FC"), QStringLiteral("009500000002A"),
              {QStringLiteral(" 0.00"), QStringLiteral(" 0.00"), QStringLiteral(" 0.00"), QStringLiteral(" 0.00")});
    // The identifier is that of the proforma just found with 30000.00 in cash and 20000.00 by
    // card. Asked for as FC it yields nothing, so the type takes part in finding the receipt and
    // the identifier alone is not enough.
    comprueba("FP X 1 as FC", QStringLiteral("FC"), QStringLiteral("009500000001X"),
              {QStringLiteral(" 0.00"), QStringLiteral(" 0.00"), QStringLiteral(" 0.00"), QStringLiteral(" 0.00")});

    // A receipt whose lines have no means of payment gives nothing, and the
    // first receipt applied is the one summed.
    ejecuta(QStringLiteral(
        "INSERT INTO MV_APLICACION (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, TCO_ORIGEN, SUCURSAL_ORIGEN, "
        "NUMERO_ORIGEN, LETRA_ORIGEN, IDCOMPROBANTE_ORIGEN, IMPORTE) VALUES "
        "('CBCT', '0095', '00000002', 'X', '009500000002X', 'FC', '0095', '00000002', 'A', '009500000002A', 24200), "
        "('CBCT', '0095', '00000003', 'X', '009500000003X', 'FC', '0095', '00000002', 'A', '009500000002A', 24200)"));
    // Both receipts credit the same account for 24200 and differ in the debit: number 2 goes to
    // 114010001, which has no means of payment, and number 3 to 111010001, which the last check
    // sees as "Caja Pesos". The lower-case 'd' of number 3 makes that check cover the debit mark
    // in either case too.
    ejecuta(QStringLiteral(
        "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, IMPORTE, [DEBE-HABER]) VALUES "
        "('CBCT', '0095', '00000002', 'X', 1, '112010010', 24200, 'H'), "
        "('CBCT', '0095', '00000002', 'X', 2, '114010001', 24200, 'D'), "
        "('CBCT', '0095', '00000003', 'X', 1, '112010010', 24200, 'H'), "
        "('CBCT', '0095', '00000003', 'X', 2, '111010001', 24200, 'd')"));
    // Receipt 3 already holds 24200 in cash here. Were the receipts added together, or the blank
    // one passed over, the first text would be "Caja Pesos 24200.00".
    comprueba("FC A 2 paid without means", QStringLiteral("FC"), QStringLiteral("009500000002A"),
              {QStringLiteral(" 0.00"), QStringLiteral(" 0.00"), QStringLiteral(" 0.00"), QStringLiteral(" 0.00")});
    // Takes away the link between receipt 2 and the invoice but leaves its lines in MV_ASIENTOS.
    // The different result that follows therefore comes from which receipt is applied first, not
    // from which lines exist.
    ejecuta(QStringLiteral("DELETE FROM MV_APLICACION WHERE NUMERO = '00000002' AND TC = 'CBCT'"));
    comprueba("FC A 2 paid in cash", QStringLiteral("FC"), QStringLiteral("009500000002A"),
              {QStringLiteral("Caja Pesos 24200.00"), QStringLiteral(" 0.00"), QStringLiteral(" 0.00"),
               QStringLiteral(" 0.00")});
}

TEST_F(AyudasDemo, CadaAsientoDelComprobanteEnEsaFechaVaALaVistaPrevia)
{
    // The invoice's sales entry and its cost-of-sales entry: two prints.
    ObtieneAsientoComprobante(QStringLiteral("FC"), QStringLiteral("009500000001A"), QStringLiteral("10/12/2024"), false);
    // Stops the test if the number is wrong, since the formulas compared below stand for exactly
    // two requests.
    ASSERT_EQ(presentador.pedidos.size(), 2);
    EXPECT_TRUE(presentador.impresos.isEmpty());
    // The number of the sales entry depends on how the demo was built, so it is read from the
    // table. The other expected entry is number 1.
    const QString venta = valor(QStringLiteral("SELECT [NUMERO ASIENTO] FROM MV_ASIENTOS WHERE TC = 'FC' AND "
                                               "SUCURSAL = '0095' AND NUMERO = '00000001' AND Tipo_Reg = 'VE'"))
                              .toString();
    QStringList formulas;
    for (const SolicitudReporte &s : presentador.pedidos) {
        EXPECT_EQ(NombreReporte(s.archivoReporte), QStringLiteral("Asientos"));
        EXPECT_EQ(s.destino, DestinoReporte::Pantalla);
        formulas << s.formulaSeleccion;
    }
    // The order of the two requests is not part of what is checked. Sorted as text, number 1 comes
    // before any other positive number, \"12\" included, which is the order of the expected list.
    formulas.sort();
    // Shows how the arguments become a selection: 009500000001A is cut into branch 0095, number
    // 00000001 and letter A, and 10/12/2024 is read day first, giving period 2024 and month 12.
    // The formula holds no day; the entry number is what tells one entry from another.
    const QString comun = QStringLiteral("{MV_ASIENTOS.PERIODO} = '2024' AND {MV_ASIENTOS.TC} = 'FC' AND "
                                         "{MV_ASIENTOS.SUCURSAL} = '0095' AND {MV_ASIENTOS.NUMERO} = '00000001' AND "
                                         "{MV_ASIENTOS.LETRA} = 'A' AND {MV_ASIENTOS.MES_OPERATIVO} = 12 AND "
                                         "{MV_ASIENTOS.NUMERO ASIENTO} = ");
    EXPECT_EQ(formulas, QStringList({comun + u'1', comun + venta})) << formulas.join(u'\n').toStdString();

    // With cost centres; the date in its stored form.
    presentador.pedidos.clear();
    // Names the same day as 10/12/2024, so the same two entries must come out. The last argument
    // changes only the report expected, from Asientos to AsientoCCosto.
    ObtieneAsientoComprobante(QStringLiteral("FC"), QStringLiteral("009500000001A"), QStringLiteral("2024-12-10"), true);
    ASSERT_EQ(presentador.pedidos.size(), 2);
    for (const SolicitudReporte &s : presentador.pedidos)
        EXPECT_EQ(NombreReporte(s.archivoReporte), QStringLiteral("AsientoCCosto"));

    // One entry of many lines prints once; another day, or another voucher, none.
    presentador.pedidos.clear();
    ObtieneAsientoComprobante(QStringLiteral("CBCT"), QStringLiteral("009500000001X"), QStringLiteral("12/12/2024"), false);
    ASSERT_EQ(presentador.pedidos.size(), 1);
    // Eight rows in a single request: the lines of an entry are grouped by its number, not sent
    // one by one.
    EXPECT_EQ(presentador.filas.last(), 8);
    presentador.pedidos.clear();
    // One day later in the same month. As the report's formula goes no finer than the month, the
    // day has to be compared while looking for the entries; otherwise these two would be shown
    // again.
    ObtieneAsientoComprobante(QStringLiteral("FC"), QStringLiteral("009500000001A"), QStringLiteral("11/12/2024"), false);
    ObtieneAsientoComprobante(QStringLiteral("FC"), QStringLiteral("009599999999A"), QStringLiteral("10/12/2024"), false);
    EXPECT_TRUE(presentador.pedidos.isEmpty());

    // A date that is not one reaches the caller, nothing printed.
    EXPECT_THROW(ObtieneAsientoComprobante(QStringLiteral("FC"), QStringLiteral("009500000001A"),
                                           QStringLiteral("2024-12-10' OR '1'='1"), false),
                 ErrorEjecucion);
    EXPECT_TRUE(presentador.pedidos.isEmpty());
    // Covers the whole test, the rejected date included: that error travels as an exception and is
    // not also shown in a message box.
    EXPECT_TRUE(cajas.llamadas.isEmpty());
}

TEST_F(AyudasDemo, LaConfiguracionDeLosPedidosParaEstePuestoYParaTodos)
{
    struct Caso {
        const char *tc;
        QString impresora;
        int copias, lineas;
        QString destino;
    };
    // The destinations are expected with their own spelling, such as the double blank and lower
    // case of PE, so a destination must not be normalised on the way out. PEBA has a row with no
    // printer name, yet still gives one copy.
    const Caso casos[] = {
        {"PE", QStringLiteral("Comandera Salon"), 2, 40, QStringLiteral("Comandera :  cocina")},
        {"PECO", QStringLiteral("Laser 1 (redirected 2)|TS001"), 2, 0, QStringLiteral("Comandera : COCINA")},
        {"PEBA", QString(), 1, 0, QStringLiteral("Comandera : BARRA")},
        {"PEBR", QStringLiteral("Laser 1|IP_192.168.1.20"), 3, 0, QStringLiteral("Selectivo")},
    };
    for (const Caso &c : casos) {
        QString impresora, destino, usuario;
        // Starting from -1, which no row expects, makes the expected 0 lines of PECO, PEBA and
        // PEBR a value that was really written.
        int copias = -1, lineas = -1;
        ObtieneImpresoraComprobante(QLatin1StringView(c.tc), QStringLiteral("X"), impresora, copias, lineas, destino,
                                    usuario);
        EXPECT_EQ(impresora, c.impresora) << c.tc;
        EXPECT_EQ(copias, c.copias) << c.tc;
        EXPECT_EQ(lineas, c.lineas) << c.tc;
        EXPECT_EQ(destino, c.destino) << c.tc;
        // usuario went in empty and comes back as machine, bar and user: the parameter is both the
        // user looked for and the one finally used.
        EXPECT_EQ(usuario, DLL_Sistema::NombreEquipo() + u'|' + DLL_Sistema::NombreUsuario());
    }
    // Another workstation gets the set-up for everybody.
    QString impresora, destino, usuario = QStringLiteral("OTRO|PUESTO");
    // usuario is filled in this time, with a name that has no row of its own, which leads the
    // look-up to the general row.
    int copias = -1, lineas = -1;
    ObtieneImpresoraComprobante(QStringLiteral("PE"), QStringLiteral("X"), impresora, copias, lineas, destino, usuario);
    EXPECT_EQ(impresora, QStringLiteral("Comandera|COM1"));
    EXPECT_EQ(copias, 1);
    EXPECT_EQ(destino, QStringLiteral("Comandera : COCINA"));
    EXPECT_TRUE(cajas.llamadas.isEmpty());
}

// ---- the workbench ----------------------------------------------------------

namespace {

// Runs the workbench as a separate process. The demo database is built once and shared by the
// tests of the suite, so whatever one run writes in that folder is still there for the next.
class BancoAyudas : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        OpcionesDemo op;
        op.lineas = 300;
        op.hasta = QDate(2025, 6, 30);
        QString error;
        // Needs the folder created just above; the path ends up in dir_, which arranca uses for
        // the database and for the folders given to the process.
        ASSERT_TRUE(ConstruyeBaseDemo(dir_->filePath(QStringLiteral("DEMO.db")), op, &error)) << error.toStdString();
    }
    static void TearDownTestSuite()
    {
        // Destroying the QTemporaryDir also removes the folder and the database in it, so no
        // process may still be using them by then.
        delete dir_;
        dir_ = nullptr;
    }
    // Starts the workbench offscreen on the suite's demo, as ADMIN.
    static void arranca(QProcess &p, const QStringList &args)
    {
        // Starts from the system's environment because the process still needs the usual
        // variables. The data, program, settings and temporary folders are then all turned to the
        // suite's folder, keeping the run away from the person's own files.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("V_TESKA_PASSWORD"), QStringLiteral("admin"));
        for (const char *v : {"V_TESKA_HOME", "V_TESKA_DATOS", "V_TESKA_INI_DIR", "TMPDIR"})
            env.insert(QLatin1StringView(v), dir_->path());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TESKA_BANCO),
                QStringList{QStringLiteral("--base"), dir_->filePath(QStringLiteral("DEMO.db"))} + args);
    }
    // Runs the workbench to its end; its output.
    QByteArray corre(const QStringList &args, int codigo = 0)
    {
        QProcess p;
        arranca(p, args);
        // EXPECT is used because this function returns a value, and the ASSERT macros can only
        // leave a function that returns void. A run longer than 60 seconds counts as a failure.
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), codigo) << p.readAllStandardError().toStdString();
        errores = p.readAllStandardError();
        return p.readAllStandardOutput();
    }
    // What the last run wrote to its error channel, kept for the tests that expect a failing exit
    // code and check the message.
    QByteArray errores;
    static inline QTemporaryDir *dir_ = nullptr;
};

} // namespace

TEST_F(BancoAyudas, LaComanderaDelDemoImprimeElPedidoEnLaCocina)
{
    // The demo's settings file names this workstation's kitchen printer on
    // COM1; the pair stands for it.
    ParSerie par;
    ASSERT_TRUE(par.ok()) << par.error().toStdString();
    // Replaces the COM1 port by that of the pair for this run. The voucher goes in as PECO and
    // 0095-00000001X and is reported as PE 009500000001X: the ending of the type chooses the
    // kitchen ticket, and the dash is dropped.
    const QByteArray salida = corre({QStringLiteral("--dato"), QStringLiteral("PuertoSerie_COM1=") + par.puerto(),
                                     QStringLiteral("comandera"), QStringLiteral("PECO"), QStringLiteral("0095-00000001X")});
    EXPECT_TRUE(salida.contains("Comprobante PE 009500000001X, ticket de cocina, destino \"Comandera : COCINA\""))
        << salida.toStdString();
    const QByteArray ticket = par.LeeHastaMarca();
    // The literal is split before the company name on purpose. A hexadecimal escape takes every
    // hexadecimal digit after it, so in one piece \"\\x01D\" would swallow the D of the name.
    EXPECT_TRUE(ticket.startsWith(QByteArray("\x1b\x21\x20\x0d\x1b\x61\x01") + "Distribuidora Teska S.A.\n"))
        << ticket.toStdString();
    EXPECT_TRUE(ticket.contains("PE 009500000001X\n"));
    EXPECT_TRUE(ticket.contains("** COCINA **\n"));
    EXPECT_FALSE(ticket.contains("TOTAL"));
    // The length is given because the last byte is a NUL: built from the pointer alone, the array
    // would end there with five bytes instead of six.
    EXPECT_TRUE(ticket.endsWith(QByteArray("\n\n\n\x1d\x56\x00", 6)));
}

TEST_F(BancoAyudas, LaImpresoraElResumenYLosAsientos)
{
    QByteArray salida = corre({QStringLiteral("impresora"), QStringLiteral("PEBR"), QStringLiteral("X")});
    EXPECT_TRUE(salida.contains("Impresora: \"Laser 1|IP_192.168.1.20\"\nCopias: 3\nLineas: 0\nDestino: \"Selectivo\""))
        << salida.toStdString();
    // Only the label is checked, as what follows depends on the printers of the machine running
    // the test.
    EXPECT_TRUE(salida.contains("Instalada: "));

    salida = corre({QStringLiteral("resumen-pagos"), QStringLiteral("FC"), QStringLiteral("009500000001A")});
    EXPECT_EQ(salida, QByteArray("Efectivo: \"Caja Pesos\" 64500.00\nTarjeta: \"Tarjetas de Credito a Cobrar\" 30000.00\n"
                                 "Cheque: \"Valores a Depositar\" 15000.00\nOtros: \"OTROS\" 11500.00\n"));

    salida = corre({QStringLiteral("asientos"), QStringLiteral("FC"), QStringLiteral("009500000002A"),
                    QStringLiteral("10/12/2024")});
    // corre also checked exit code 0 here: a voucher with no entries on that day is an answer, not
    // an error.
    EXPECT_EQ(salida, QByteArray("El comprobante no tiene asientos en esa fecha.\n"));
    // A date without its year is refused, with exit code 1 and the reason on the error channel.
    corre({QStringLiteral("asientos"), QStringLiteral("FC"), QStringLiteral("009500000001A"), QStringLiteral("10/12")}, 1);
    EXPECT_TRUE(errores.contains("no es una fecha")) << errores.toStdString();
}

TEST_F(BancoAyudas, LosAsientosAbrenSuVistaPrevia)
{
    // corre cannot be used here because it waits for the process to end, and this one stays open
    // with its windows.
    QProcess p;
    arranca(p, {QStringLiteral("asientos"), QStringLiteral("FC"), QStringLiteral("009500000001A"),
                QStringLiteral("10/12/2024")});
    ASSERT_TRUE(p.waitForStarted(30000));
    // The entry says each window as it opens; they stay until closed, so the test ends it.
    QByteArray salida;
    // Output may arrive in pieces, so it is gathered and counted as a whole. The loop ends at the
    // second message, when the process stops, or after 60 seconds with nothing new; in the last
    // two cases the count below fails instead of the test hanging.
    while (salida.count("Asiento en vista previa") < 2 && p.state() == QProcess::Running && p.waitForReadyRead(60000))
        salida += p.readAllStandardOutput();
    const QByteArray errores = p.readAllStandardError();
    p.kill();
    // Lets the killed process finish before p is destroyed and the suite's folder can be removed.
    p.waitForFinished(30000);
    EXPECT_EQ(salida.count("Asiento en vista previa"), 2) << salida.toStdString() << errores.toStdString();
}
