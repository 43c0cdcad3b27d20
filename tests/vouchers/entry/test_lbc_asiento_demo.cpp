// The accounting-entry class on a copy of the demo database: fiscal
// periods, entry numbers, numbering blocks, duplicate vouchers, ledger and
// summary lookups, accounts and fixed assets.

#include "demo_asiento_prueba.h"
#include "vouchers/numbering/numeracion.h"

#include <functional>

void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kSinEjercicios = QStringLiteral(
    "No se han creado Ejercicios!!!\rPara crear un Ejercicio debe hacerlo desde la configuración del sistema");

} // namespace

// ---- fiscal periods -----------------------------------------------------------

TEST_F(DemoAsiento, EstadoDeCadaPeriodo)
{
    Lbc_Asiento a;
    ASSERT_EQ(a.periodoActual(), 2025);
    struct Caso {
        const char *periodo;
        bool resultado;
        const char *mensaje;
    };
    const Caso casos[] = {
        {"", true, "previo"},   // the current year, open after a closed one
        {"2024", false, "El Periodo tiene realizado el Cierre de libros contables "},
        {"2023", false, "El Periodo tiene realizado el Cierre y la Cancelacion de saldos de cuentas de resultados"},
        {"2022", false, "El Periodo anterior (2021) no tiene realizado el cierre"},
        {"2021", false, "El Periodo tiene realizada la Cancelacion de saldos de cuentas de resultados"},
        {"1990", true, "previo"},   // not in the table: nothing is written
        {"2025", true, "previo"},
    };
    for (const Caso &c : casos) {
        QString mensaje = QStringLiteral("previo");
        QVariant cierre = QStringLiteral("sin tocar"), cancelacion = QStringLiteral("sin tocar"), noCreado = false;
        EXPECT_EQ(a.ValidaEstadoPeriodoActual(mensaje, &cierre, &cancelacion, &noCreado, QString::fromLatin1(c.periodo)),
                  c.resultado)
            << c.periodo;
        EXPECT_EQ(mensaje, QString::fromLatin1(c.mensaje)) << c.periodo;
        EXPECT_FALSE(noCreado.toBool());
        if (QByteArray(c.periodo) == "1990") {
            EXPECT_EQ(cierre, QVariant(QStringLiteral("sin tocar")));
        } else {
            EXPECT_NE(cierre, QVariant(QStringLiteral("sin tocar"))) << c.periodo;
        }
    }
    // The last period given stays the instance's.
    EXPECT_EQ(a.periodoActual(), 2025);
    QString mensaje;
    a.ValidaEstadoPeriodoActual(mensaje, nullptr, nullptr, nullptr, QStringLiteral("2024"));
    EXPECT_EQ(a.periodoActual(), 2024);

    // The first period of the table has none before it.
    ejecuta(QStringLiteral("DELETE FROM MV_EJERCICIOS WHERE PERIODO = 2021"));
    mensaje = QStringLiteral("previo");
    EXPECT_TRUE(a.ValidaEstadoPeriodoActual(mensaje, nullptr, nullptr, nullptr, QStringLiteral("2022")));
    EXPECT_EQ(mensaje, QStringLiteral("previo"));
    // A flag never set counts as not set; the previous one as closed.
    ejecuta(QStringLiteral("UPDATE MV_EJERCICIOS SET Cerrado = NULL, Cancelacion = NULL WHERE PERIODO = 2022"));
    ejecuta(QStringLiteral("UPDATE MV_EJERCICIOS SET Cerrado = 0, Cancelacion = 0 WHERE PERIODO = 2023"));
    EXPECT_TRUE(a.ValidaEstadoPeriodoActual(mensaje, nullptr, nullptr, nullptr, QStringLiteral("2022")));
    EXPECT_TRUE(a.ValidaEstadoPeriodoActual(mensaje, nullptr, nullptr, nullptr, QStringLiteral("2023")));

    // No fiscal years at all.
    ejecuta(QStringLiteral("DELETE FROM MV_EJERCICIOS"));
    QVariant noCreado = false;
    EXPECT_FALSE(a.ValidaEstadoPeriodoActual(mensaje, nullptr, nullptr, &noCreado));
    EXPECT_EQ(mensaje, kSinEjercicios);
    EXPECT_TRUE(noCreado.toBool());

    // A period that is no number goes to the operator; left, the result is False.
    EXPECT_FALSE(a.ValidaEstadoPeriodoActual(mensaje, nullptr, nullptr, nullptr, QStringLiteral("dos mil")));
    EXPECT_EQ(titulos().size(), 1);
}

TEST_F(DemoAsiento, ElPeriodoDadoCambiaElDelAjuste)
{
    Lbc_Asiento a;
    // The demo's adjustment entry of 2025, and an older one with a lower
    // number entered later: the one with the highest number is the last.
    const auto [mes, numero] = asientoManual(QStringLiteral("00000903"));
    ASSERT_GT(numero, 1);
    ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, FECHA, Tipo_Reg, Mes_Operativo, [NUMERO ASIENTO], PERIODO, "
                           "EsAjuste, Ajuste_Hasta) VALUES ('AS', '2025-06-20 00:00:00', 'DG', 6, ?, 2025, 1, 2024)"),
            {numero - 1});
    QString fecha = QStringLiteral("x"), periodo = QStringLiteral("x");
    QVariant nro;
    a.UltimoAjuste(fecha, periodo, nro);
    EXPECT_EQ(fecha, QStringLiteral("10/05/2025"));
    EXPECT_EQ(periodo, QStringLiteral("2025"));
    EXPECT_EQ(nro.toInt(), numero);
    EXPECT_EQ(mes, 5);

    // Period 8 has its own.
    ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, FECHA, Tipo_Reg, Mes_Operativo, [NUMERO ASIENTO], PERIODO, "
                           "EsAjuste, Ajuste_Hasta) VALUES ('AS', '2008-03-31 00:00:00', 'DG', 3, 17, 8, 1, 7)"));
    QString mensaje;
    a.ValidaEstadoPeriodoActual(mensaje, nullptr, nullptr, nullptr, QStringLiteral("8"));
    a.UltimoAjuste(fecha, periodo, nro);
    EXPECT_EQ(fecha, QStringLiteral("31/03/2008"));
    EXPECT_EQ(periodo, QStringLiteral("7"));
    EXPECT_EQ(nro.toInt(), 17);

    // A period without one: two empty texts and 0.
    a.ValidaEstadoPeriodoActual(mensaje, nullptr, nullptr, nullptr, QStringLiteral("7"));
    a.UltimoAjuste(fecha, periodo, nro);
    EXPECT_EQ(fecha, QString());
    EXPECT_EQ(periodo, QString());
    EXPECT_EQ(nro, QVariant(0));
}

TEST_F(DemoAsiento, RangoYCierreDeLosEjercicios)
{
    Lbc_Asiento a;
    QString desde = QStringLiteral("x"), hasta = QStringLiteral("x");
    a.EjercicioRango(desde, hasta);
    EXPECT_EQ(desde, QStringLiteral("01/01/2025"));
    EXPECT_EQ(hasta, QStringLiteral("31/12/2025"));
    a.EjercicioRango(desde, hasta, QVariant(QStringLiteral("2023")));
    EXPECT_EQ(desde, QStringLiteral("01/01/2023"));
    EXPECT_TRUE(mensajes().isEmpty());
    a.EjercicioRango(desde, hasta, QVariant(1990));
    EXPECT_EQ(desde, QString());
    EXPECT_EQ(hasta, QString());
    EXPECT_EQ(mensajes(), QStringList{kSinEjercicios});
    EXPECT_THROW(a.EjercicioRango(desde, hasta, QVariant(QStringLiteral("2023; DROP TABLE MV_EJERCICIOS"))),
                 ErrorEjecucion);

    EXPECT_EQ(a.FechaHastaUltimoPeriodo(), QDateTime(QDate(2025, 12, 31), QTime(0, 0)));

    // Both ends count; only the two end dates are tested.
    struct Rango {
        const char *desde, *hasta;
        std::optional<int> propio;
        bool libre;
    };
    const Rango rangos[] = {
        {"01/01/2024", "31/12/2024", std::nullopt, false},
        {"01/01/2024", "31/12/2024", 2024, true},
        {"01/01/2025", "31/12/2025", 2025, true},
        {"31/12/2024", "30/06/2025", 2025, false},
        {"01/06/2025", "01/01/2026", 2025, true},
        {"31/12/2020", "01/01/2026", std::nullopt, true},
        {"01/01/2020", "31/12/2020", std::nullopt, true},
    };
    for (const Rango &r : rangos)
        EXPECT_EQ(a.ValidaRangoFechaEjercicio(QString::fromLatin1(r.desde), QString::fromLatin1(r.hasta),
                                              r.propio ? std::optional<QVariant>(*r.propio) : std::nullopt),
                  r.libre)
            << r.desde << " " << r.hasta;
    EXPECT_THROW(a.ValidaRangoFechaEjercicio(QStringLiteral("31/02/2025"), QStringLiteral("01/03/2025")), ErrorEjecucion);

    // The period before: -1 is the current one; Cierre counts as well.
    struct Anterior {
        const char *periodo, *queda;
        bool cerrado;
    };
    const Anterior anteriores[] = {{"-1", "2025", true},  {"2024", "2024", true}, {"2023", "2023", false},
                                   {"2022", "2022", true}, {"2021", "2021", true}, {"1990", "1990", true}};
    for (const Anterior &c : anteriores) {
        QString periodo = QString::fromLatin1(c.periodo);
        EXPECT_EQ(a.EjercicioAnteriorCerrado(periodo), c.cerrado) << c.periodo;
        EXPECT_EQ(periodo, QString::fromLatin1(c.queda));
    }
    QString noNumero = QStringLiteral("anterior");
    EXPECT_THROW(a.EjercicioAnteriorCerrado(noNumero), ErrorEjecucion);
    // A flag never set is not set (one null and the other false).
    ejecuta(QStringLiteral("UPDATE MV_EJERCICIOS SET Cerrado = NULL, Cierre = 0 WHERE PERIODO = 2024"));
    QString periodo = QStringLiteral("2025");
    EXPECT_FALSE(a.EjercicioAnteriorCerrado(periodo));

    ejecuta(QStringLiteral("DELETE FROM MV_EJERCICIOS"));
    EXPECT_EQ(a.FechaHastaUltimoPeriodo(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_TRUE(a.ValidaRangoFechaEjercicio(QStringLiteral("no es fecha"), QStringLiteral("tampoco")));
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(DemoAsiento, MovimientosFueraDelPeriodo)
{
    Lbc_Asiento a;
    const QDate primero =
        valor(QStringLiteral("SELECT MIN(FECHA) FROM MV_ASIENTOS WHERE PERIODO = 2025")).toDateTime().date();
    const QDate ultimo =
        valor(QStringLiteral("SELECT MAX(FECHA) FROM MV_ASIENTOS WHERE PERIODO = 2025")).toDateTime().date();
    ASSERT_TRUE(primero.isValid() && ultimo.isValid());
    auto f = [](QDate d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    EXPECT_FALSE(a.ExistenMovFueraPeriodo(QStringLiteral("2025"), f(primero.addDays(-1)), f(ultimo.addDays(1))));
    // An entry dated on either given day counts as outside.
    EXPECT_TRUE(a.ExistenMovFueraPeriodo(QStringLiteral("2025"), f(primero), f(ultimo.addDays(1))));
    EXPECT_TRUE(a.ExistenMovFueraPeriodo(QStringLiteral("2025"), f(primero.addDays(-1)), f(ultimo)));
    EXPECT_FALSE(a.ExistenMovFueraPeriodo(QStringLiteral("1990"), f(primero), f(ultimo)));
    EXPECT_TRUE(mensajes().isEmpty());
    // A date that is no date goes to the operator.
    EXPECT_FALSE(a.ExistenMovFueraPeriodo(QStringLiteral("2025"), QStringLiteral("x"), f(ultimo)));
    EXPECT_EQ(titulos().size(), 1);
}

// ---- entry numbers ---------------------------------------------------------------

TEST_F(DemoAsiento, ProximoNumeroDeCadaRegistro)
{
    Lbc_Asiento a;
    const auto [mes, numero] = asientoManual(QStringLiteral("00000904"));
    ASSERT_GT(numero, 0);
    // The manual entries are the last of their month in the general journal.
    EXPECT_EQ(a.UltimoNumeroAsiento(mes, QVariant(QStringLiteral(" DG "))), numero + 1);
    EXPECT_EQ(a.UltimoNumeroAsiento(QString::number(mes), QVariant(QStringLiteral("DG")), QVariant(QStringLiteral("2025"))),
              numero + 1);
    const qint64 ventas = entero(QStringLiteral("SELECT MAX([NUMERO ASIENTO]) FROM MV_ASIENTOS WHERE Tipo_Reg = 'VE' "
                                                "AND Mes_Operativo = 5 AND PERIODO = 2025"));
    ASSERT_GT(ventas, 0);
    EXPECT_EQ(a.UltimoNumeroAsiento(5, QVariant(QStringLiteral("VE"))), ventas + 1);
    EXPECT_EQ(a.UltimoNumeroAsiento(5, QVariant(QStringLiteral("VE")), QVariant(2024)),
              entero(QStringLiteral("SELECT MAX([NUMERO ASIENTO]) FROM MV_ASIENTOS WHERE Tipo_Reg = 'VE' "
                                    "AND Mes_Operativo = 5 AND PERIODO = 2024")) + 1);

    // The default register: empty types and the code-255 form; no others.
    EXPECT_EQ(a.UltimoNumeroAsiento(3, std::nullopt, QVariant(1990)), 1);
    for (int n = 1; n <= 9; ++n)
        ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, Tipo_Reg, Mes_Operativo, [NUMERO ASIENTO], PERIODO) "
                               "VALUES ('AS', '', 3, ?, 1990)"),
                {n});
    ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, Tipo_Reg, Mes_Operativo, [NUMERO ASIENTO], PERIODO) "
                           "VALUES ('AS', 'VE', 3, 50, 1990)"));
    EXPECT_EQ(a.UltimoNumeroAsiento(3, std::nullopt, QVariant(1990)), 10);
    EXPECT_EQ(a.UltimoNumeroAsiento(3, QVariant(QStringLiteral("   ")), QVariant(1990)), 10);
    ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, Tipo_Reg, Mes_Operativo, [NUMERO ASIENTO], PERIODO) "
                           "VALUES ('AS', ?, 3, 12, 1990)"),
            {QString(QChar(0xFF)) + QStringLiteral("RS")});
    EXPECT_EQ(a.UltimoNumeroAsiento(3, std::nullopt, QVariant(1990)), 13);
    EXPECT_EQ(a.UltimoNumeroAsiento(3, QVariant(QStringLiteral("VE")), QVariant(1990)), 51);
    EXPECT_TRUE(mensajes().isEmpty());

    // A month that is no number goes to the operator: 0, no number.
    EXPECT_EQ(a.UltimoNumeroAsiento(QStringLiteral("marzo")), 0);
    EXPECT_EQ(titulos().size(), 1);
}

// ---- numbering blocks and letters ---------------------------------------------------

TEST_F(DemoAsiento, DatosDelTalonarioPorUnidadDeNegocio)
{
    Numeracion numeracion(base());
    numeracion.gTalonario = 77;
    Lbc_Asiento a(base(), &numeracion);
    auto bloque = [&](int talonario, const char *columna) {
        return entero(QStringLiteral("SELECT %1 FROM V_TA_CPTE WHERE CODIGO = 'FC' AND TALONARIO = ?")
                          .arg(QLatin1StringView(columna)),
                      {talonario});
    };
    struct Caso {
        const char *unidad;
        int talonario;   // the block the values come from
    };
    // No unit: the lowest block; unit 2: its own (not the lowest); unit 9,
    // which has none: the lowest of any unit.
    for (const Caso &c : {Caso{"", 1}, Caso{"2", 2}, Caso{"   2", 2}, Caso{"3", 3}, Caso{"9", 1}}) {
        QString suc = QStringLiteral("x"), nro = QStringLiteral("x"), letra = QStringLiteral(" a ");
        a.DatosComprobante(QStringLiteral("FC"), suc, nro, letra, QString::fromLatin1(c.unidad));
        EXPECT_EQ(suc, QStringLiteral("%1").arg(bloque(c.talonario, "A_SUC_DEFAULT"), 4, 10, QChar(u'0'))) << c.unidad;
        EXPECT_EQ(nro, QStringLiteral("%1").arg(bloque(c.talonario, "A_ULTIMO_NRO"), 8, 10, QChar(u'0'))) << c.unidad;
        EXPECT_EQ(letra, QStringLiteral("a"));
        EXPECT_EQ(numeracion.gTalonario, c.talonario) << c.unidad;
        EXPECT_EQ(a.gTalonario(), c.talonario);
    }
    // Only one letter of the blocks' own is looked up; anything else returns
    // at once, writing nothing.
    numeracion.gTalonario = 77;
    for (const char *otra : {"", "Z", "AB", "ABC", "-"}) {
        QString suc = QStringLiteral("s"), nro = QStringLiteral("n"), letra = QString::fromLatin1(otra);
        a.DatosComprobante(QStringLiteral("FC"), suc, nro, letra, {});
        EXPECT_EQ(suc, QStringLiteral("s")) << otra;
        EXPECT_EQ(nro, QStringLiteral("n"));
        EXPECT_EQ(letra, QString::fromLatin1(otra));
        EXPECT_EQ(numeracion.gTalonario, 77);
    }
    // A type with no block.
    QString suc = QStringLiteral("s"), nro = QStringLiteral("n"), letra = QStringLiteral("B");
    a.DatosComprobante(QStringLiteral("ZZZ"), suc, nro, letra, QStringLiteral("1"));
    EXPECT_EQ(suc, QString());
    EXPECT_EQ(nro, QString());
    EXPECT_EQ(letra, QString());
    EXPECT_EQ(numeracion.gTalonario, 0);
    EXPECT_TRUE(mensajes().isEmpty());

    // An instance of its own keeps its own block.
    Lbc_Asiento suelto(base());
    letra = QStringLiteral("X");
    suelto.DatosComprobante(QStringLiteral("CB"), suc, nro, letra, QStringLiteral("3"));
    EXPECT_EQ(suelto.gTalonario(), 3);
    EXPECT_EQ(numeracion.gTalonario, 0);
}

TEST_F(DemoAsiento, TiposDeEntradaPorSuNumeracion)
{
    Lbc_Asiento a;
    // A type numbered by its own blocks is not incoming; one whose every
    // range is empty is; the last letter decides.
    ejecuta(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, LETRAS, A_ULTIMO_NRO, A_NRO_DESDE, A_NRO_HASTA, "
                           "B_ULTIMO_NRO, B_NRO_DESDE, B_NRO_HASTA) VALUES ('LQA', 1, ' AB ', 12, 1, 9999, 0, 0, 0)"));
    ejecuta(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, LETRAS, A_ULTIMO_NRO, A_NRO_DESDE, A_NRO_HASTA, "
                           "B_ULTIMO_NRO, B_NRO_DESDE, B_NRO_HASTA) VALUES ('LQB', 1, 'BA', 12, 1, 9999, 0, 0, 0)"));
    ejecuta(QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, LETRAS) VALUES ('LQC', 1, '  ')"));
    struct Caso {
        const char *tc;
        bool entrada;
    };
    for (const Caso &c : {Caso{"LQA", true}, Caso{" lqa", true}, Caso{"LQB", false}, Caso{"LQC", false},
                          Caso{"NOEX", false}, Caso{"AS", false}})
        EXPECT_EQ(a.ComprobanteEntrada(QString::fromLatin1(c.tc)), c.entrada) << c.tc;
    EXPECT_TRUE(mensajes().isEmpty());
}

// ---- sub-journals and summary entries ----------------------------------------------

TEST_F(DemoAsiento, SubdiariosYResumenes)
{
    Lbc_Asiento a;
    EXPECT_TRUE(a.ValidaSubdiarioTC(QStringLiteral("VE"), QStringLiteral("FC")));
    EXPECT_TRUE(a.ValidaSubdiarioTC(QStringLiteral(" ve "), QStringLiteral(" fc ")));
    EXPECT_FALSE(a.ValidaSubdiarioTC(QStringLiteral("VE"), QStringLiteral("FCC")));
    EXPECT_FALSE(a.ValidaSubdiarioTC(QStringLiteral("ZZ"), QStringLiteral("FC")));
    EXPECT_TRUE(a.ValidaTCRegistraciones(QStringLiteral(" FCC ")));
    EXPECT_FALSE(a.ValidaTCRegistraciones(QStringLiteral("OC")));

    // January 1 to 15 of the sales journal was summarised and reversed;
    // February stands; the purchases journal has January.
    struct Fecha {
        const char *fecha, *subdiario;
        bool abierta;
    };
    const Fecha fechas[] = {{"10/01/2025", "VE", true},  {"01/02/2025", "VE", false}, {"15/02/2025", "VE", false},
                            {"28/02/2025", "VE", false}, {"01/03/2025", "VE", true},  {"15/02/2025", "co", true},
                            {"10/01/2025", " CO ", false}, {"10/01/2025", "DG", true}};
    for (const Fecha &f : fechas)
        EXPECT_EQ(a.ValidaFechaSubdiario(QString::fromLatin1(f.fecha), QString::fromLatin1(f.subdiario)), f.abierta)
            << f.fecha << " " << f.subdiario;
    EXPECT_THROW(a.ValidaFechaSubdiario(QStringLiteral("30/02/2025"), QStringLiteral("VE")), ErrorEjecucion);
    // A summary with no reversal flag or no date closes nothing.
    ejecuta(QStringLiteral("INSERT INTO MV_CONTROL_AS_RES VALUES ('VE', 2025, 3, '2025-03-01 00:00:00', "
                           "'2025-03-31 00:00:00', NULL)"));
    ejecuta(QStringLiteral("INSERT INTO MV_CONTROL_AS_RES VALUES ('VE', 2025, 4, NULL, '2025-03-31 00:00:00', 0)"));
    EXPECT_TRUE(a.ValidaFechaSubdiario(QStringLiteral("15/03/2025"), QStringLiteral("VE")));

    // Reversed summaries: "month-number" of the current period.
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_TRUE(a.AsientoResumenAnulado(QStringLiteral("VE"), QStringLiteral("1-1")));
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Este Asiento Resumen ya fue Contrasentado!!!")});
    EXPECT_TRUE(a.AsientoResumenAnulado(QStringLiteral(" VE "), QStringLiteral("01-0000001")));
    mensajes();
    for (const char *otro : {"2-2", "2-1", "1-2", "11", ""})
        EXPECT_FALSE(a.AsientoResumenAnulado(QStringLiteral("VE"), QString::fromLatin1(otro))) << otro;
    EXPECT_TRUE(mensajes().isEmpty());
    // Another period: none.
    QString mensaje;
    a.ValidaEstadoPeriodoActual(mensaje, nullptr, nullptr, nullptr, QStringLiteral("2024"));
    EXPECT_FALSE(a.AsientoResumenAnulado(QStringLiteral("VE"), QStringLiteral("1-1")));
    // A number part that is no number goes to the operator.
    EXPECT_FALSE(a.AsientoResumenAnulado(QStringLiteral("VE"), QStringLiteral("1-uno")));
    const QStringList t = titulos();
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t[0].contains(QStringLiteral("AsientoResumenAnulado")));
}

// ---- duplicate vouchers --------------------------------------------------------------

TEST_F(DemoAsiento, ComprobanteLibreNoPasaComoDuplicado)
{
    Lbc_Asiento a;
    // The manual entries (numbering rule false) are vouchers 901 to 904.
    struct Guion {
        QList<int> respuestas;
        bool resultado;
        const char *numero, *mensaje;
        QStringList propuestos;
    };
    const QString aviso = QStringLiteral("El Comprobante Duplicado, el nuevo numero es: 0001-%1X");
    const Guion guiones[] = {
        // No: the number at entry comes back.
        {{Respuesta::No}, false, "00000901", "Comprobante duplicado", {aviso.arg("00000902")}},
        // Yes to a number that is posted too, then No: still refused.
        {{Respuesta::Si, Respuesta::No}, false, "902", "Comprobante duplicado",
         {aviso.arg("00000902"), aviso.arg("00000903")}},
        // Yes until a free number.
        {{Respuesta::Si, Respuesta::Si, Respuesta::Si, Respuesta::Si}, true, "905", "previo",
         {aviso.arg("00000902"), aviso.arg("00000903"), aviso.arg("00000904"), aviso.arg("00000905")}},
    };
    for (const Guion &g : guiones) {
        cajas.respuestas = g.respuestas;
        QString numero = QStringLiteral("00000901"), mensaje = QStringLiteral("previo"), mes = QStringLiteral("m"),
                asiento = QStringLiteral("n"), fecha, cuenta, periodo = QStringLiteral("p");
        EXPECT_EQ(a.ValidaComprobante(QStringLiteral("AS"), QStringLiteral("0001"), numero, QStringLiteral("X"), mensaje,
                                      mes, asiento, fecha, cuenta, periodo),
                  g.resultado);
        EXPECT_EQ(numero, QString::fromLatin1(g.numero));
        EXPECT_EQ(mensaje, QString::fromLatin1(g.mensaje));
        // The outputs of a renumbering stay the caller's.
        EXPECT_EQ(mes, QStringLiteral("m"));
        EXPECT_EQ(asiento, QStringLiteral("n"));
        EXPECT_EQ(periodo, QStringLiteral("p"));
        for (const auto &c : cajas.llamadas) {
            EXPECT_EQ(c.titulo, QStringLiteral("Atencion"));
            EXPECT_EQ(c.estilo, EstiloCaja::SiNo + EstiloCaja::Exclamacion);
        }
        EXPECT_EQ(mensajes(), g.propuestos);
    }
    // A voucher posted nowhere: True, nothing written.
    QString numero = QStringLiteral("00000999"), mensaje = QStringLiteral("previo"), mes = QStringLiteral("m"),
            asiento, fecha = QStringLiteral("f"), cuenta, periodo;
    EXPECT_TRUE(a.ValidaComprobante(QStringLiteral("AS"), QStringLiteral("0001"), numero, QStringLiteral("X"), mensaje,
                                    mes, asiento, fecha, cuenta, periodo));
    EXPECT_EQ(mensaje, QStringLiteral("previo"));
    EXPECT_EQ(mes, QStringLiteral("m"));
    EXPECT_EQ(fecha, QStringLiteral("f"));
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(DemoAsiento, ComprobanteRegistradoDiceDonde)
{
    Lbc_Asiento a;
    // A purchase invoice (its type keeps its numbers: the rule is true) whose
    // number no other supplier's invoice repeats.
    const QString clave = texto(QStringLiteral(
        "SELECT NUMERO FROM MV_ASIENTOS WHERE TC = 'FCC' AND Tipo_Reg = 'CO' GROUP BY NUMERO HAVING COUNT(DISTINCT "
        "PERIODO * 100000000 + Mes_Operativo * 1000000 + [NUMERO ASIENTO]) = 1 AND COUNT(DISTINCT SUCURSAL) = 1 AND "
        "COUNT(DISTINCT LETRA) = 1 ORDER BY NUMERO DESC"));
    ASSERT_FALSE(clave.isEmpty());
    Recordset rs;
    ASSERT_TRUE(base().AbreRecordset(QStringLiteral("SELECT SUCURSAL, NUMERO, LETRA, Mes_Operativo, [NUMERO ASIENTO], "
                                                    "PERIODO, FECHA, CUENTA FROM MV_ASIENTOS WHERE TC = "
                                                    "'FCC' AND NUMERO = ? ORDER BY ID DESC"),
                                     rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {clave}));
    ASSERT_FALSE(rs.vacio());
    const QString suc = rs.valor(0).toString(), nro = rs.valor(1).toString(), letra = rs.valor(2).toString(),
                  mesEsperado = rs.valor(3).toString(), nroEsperado = rs.valor(4).toString(),
                  periodoEsperado = rs.valor(5).toString(), cuentaLinea = rs.valor(7).toString();
    const QString fechaEsperada = rs.valor(6).toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    rs.Close();
    const QString esperado = QStringLiteral("Comprobante registrado en el Asiento %1-%2\r\n Para el subdiario: CO")
                                 .arg(mesEsperado, nroEsperado);
    // On its own date, on another date, with an account of its lines.
    for (const QString &fechaDada : {fechaEsperada, QStringLiteral("01/01/1999"), QString()}) {
        for (const QString &cuentaDada : {QString(), cuentaLinea}) {
            QString numero = nro, mensaje, mes, asiento, fecha = fechaDada, cuenta = cuentaDada, periodo;
            EXPECT_FALSE(a.ValidaComprobante(QStringLiteral("FCC"), suc, numero, letra, mensaje, mes, asiento, fecha,
                                             cuenta, periodo));
            EXPECT_EQ(mensaje, esperado);
            EXPECT_EQ(numero, nro);
            EXPECT_EQ(mes, mesEsperado);
            EXPECT_EQ(asiento, nroEsperado);
            EXPECT_EQ(periodo, periodoEsperado);
            EXPECT_EQ(fecha, fechaEsperada);
        }
    }
    // An account none of its lines has: not posted for it.
    QString numero = nro, mensaje = QStringLiteral("previo"), mes, asiento, fecha, cuenta = QStringLiteral("999999999"),
            periodo;
    EXPECT_TRUE(a.ValidaComprobante(QStringLiteral("FCC"), suc, numero, letra, mensaje, mes, asiento, fecha, cuenta,
                                    periodo));
    EXPECT_EQ(mensaje, QStringLiteral("previo"));

    // Posted outside any sub-journal: found by the third look, no journal named.
    ejecuta(QStringLiteral("UPDATE MV_ASIENTOS SET Tipo_Reg = '' WHERE TC = 'FCC' AND SUCURSAL = ? AND NUMERO = ? AND "
                           "LETRA = ?"),
            {suc, nro, letra});
    cuenta.clear();
    EXPECT_FALSE(a.ValidaComprobante(QStringLiteral("FCC"), suc, numero, letra, mensaje, mes, asiento, fecha, cuenta,
                                     periodo));
    EXPECT_EQ(mensaje, QStringLiteral("Comprobante registrado en el Asiento %1-%2").arg(mesEsperado, nroEsperado));
    EXPECT_TRUE(mensajes().isEmpty());

    // A failure is shown, with an OK button only, and refuses the voucher.
    ejecuta(QStringLiteral("DROP VIEW TA_COMPROBANTES"));
    EXPECT_FALSE(a.ValidaComprobante(QStringLiteral("FCC"), suc, numero, letra, mensaje, mes, asiento, fecha, cuenta,
                                     periodo));
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas[0].estilo, EstiloCaja::Aceptar);
    EXPECT_TRUE(cajas.llamadas[0].mensaje.contains(QStringLiteral("TA_COMPROBANTES"), Qt::CaseInsensitive))
        << cajas.llamadas[0].mensaje.toStdString();
}

TEST_F(DemoAsiento, FilasDelLibroDeUnComprobante)
{
    Lbc_Asiento a;
    const auto [mes, numero] = asientoManual(QStringLiteral("00000901"));
    const QString tc = QStringLiteral("AS"), suc = QStringLiteral("0001"), nro = QStringLiteral("00000901"),
                  letra = QStringLiteral("X");
    EXPECT_TRUE(a.ExisteEnMVAsientos(QStringLiteral(" AS "), suc, nro, QStringLiteral(" X ")));
    EXPECT_FALSE(a.ExisteEnMVAsientos(tc, suc, QStringLiteral("00000999"), letra));
    Recordset rs;
    ASSERT_TRUE(a.ExisteEnMVAsientos(tc, suc, nro, letra, std::nullopt, &rs));
    int filas = 0;
    for (; !rs.Eof(); rs.MoveNext()) ++filas;
    EXPECT_EQ(filas, 4);
    rs.Close();
    // With the customer or supplier account of the voucher's header.
    EXPECT_TRUE(a.ExisteEnMVAsientos(tc, suc, nro, letra, QVariant(QStringLiteral(""))));
    EXPECT_FALSE(a.ExisteEnMVAsientos(tc, suc, nro, letra, QVariant(QStringLiteral("112010001"))));

    const QString m = QString::number(mes), n = QString::number(numero);
    EXPECT_TRUE(a.ExisteEnMVAsientos2(tc, suc, nro, letra, QStringLiteral("VE"), n, m, QStringLiteral("2025")));
    EXPECT_TRUE(a.ExisteEnMVAsientos2(tc, suc, nro, letra, {}, QStringLiteral(" ") + n, m + u' ', QStringLiteral("2025"),
                                      QVariant(QString()), &rs));
    EXPECT_FALSE(rs.Eof());
    rs.Close();
    // Without the account the period takes no part; with it, it does.
    EXPECT_TRUE(a.ExisteEnMVAsientos2(tc, suc, nro, letra, {}, n, m, QStringLiteral("1990")));
    EXPECT_FALSE(a.ExisteEnMVAsientos2(tc, suc, nro, letra, {}, n, m, QStringLiteral("1990"), QVariant(QString())));
    EXPECT_FALSE(a.ExisteEnMVAsientos2(tc, suc, nro, letra, {}, QString::number(numero + 50), m, QStringLiteral("2025")));
    // Summary rows do not count.
    ejecuta(QStringLiteral("UPDATE MV_ASIENTOS SET ESRESUMEN = 1 WHERE TC = 'AS' AND NUMERO = '00000901'"));
    EXPECT_FALSE(a.ExisteEnMVAsientos2(tc, suc, nro, letra, {}, n, m, QStringLiteral("2025")));
    EXPECT_TRUE(a.ExisteEnMVAsientos(tc, suc, nro, letra));
    EXPECT_TRUE(mensajes().isEmpty());
    // An entry number that is no number goes to the operator.
    EXPECT_FALSE(a.ExisteEnMVAsientos2(tc, suc, nro, letra, {}, QStringLiteral("uno"), m, QStringLiteral("2025")));
    EXPECT_EQ(titulos().size(), 1);
}

// ---- accounts and fixed assets --------------------------------------------------------

TEST_F(DemoAsiento, CuentasImputablesYExistentes)
{
    Lbc_Asiento a;
    struct Caso {
        QString codigo;
        bool imputable, existe;
    };
    const Caso casos[] = {
        {QStringLiteral("111010001"), true, true},
        {QStringLiteral("  111010001  "), true, true},
        {QStringLiteral("111010001") + QChar(0), true, false},
        {QStringLiteral("100000000"), false, true},   // heading
        {QStringLiteral("521010007"), false, false},  // blocked
        {QStringLiteral("521010008"), false, false},  // deleted
        {QStringLiteral("999999999"), false, false},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(a.CuentaImputable(c.codigo), c.imputable) << c.codigo.toStdString();
        EXPECT_EQ(a.ExisteCuentas(c.codigo), c.existe) << c.codigo.toStdString();
    }
    // A blocked account writes nothing.
    QVariant nombre = QStringLiteral("previo"), titulo = QStringLiteral("previo");
    EXPECT_FALSE(a.ExisteCuentas(QStringLiteral("521010007"), &titulo, &nombre));
    EXPECT_EQ(nombre, QVariant(QStringLiteral("previo")));
    EXPECT_EQ(titulo, QVariant(QStringLiteral("previo")));
    // A heading: it exists, and says so.
    EXPECT_TRUE(a.ExisteCuentas(QStringLiteral("100000000"), &titulo, &nombre));
    EXPECT_TRUE(titulo.toBool());
    EXPECT_EQ(nombre.toString(), QStringLiteral("ACTIVO"));
    // Only the outputs given are written.
    QVariant bienes = QStringLiteral("previo"), ajuste = QStringLiteral("previo");
    EXPECT_TRUE(a.ExisteCuentas(QStringLiteral("121010001"), nullptr, &nombre));
    EXPECT_EQ(nombre.toString(), QStringLiteral("Rodados"));
    EXPECT_TRUE(a.ExisteCuentas(QStringLiteral("121010001"), nullptr, nullptr, &bienes, &ajuste));
    EXPECT_TRUE(bienes.toBool());
    EXPECT_TRUE(ajuste.toBool());
    EXPECT_TRUE(a.ExisteCuentas(QStringLiteral("111010001"), &titulo, nullptr, &bienes));
    EXPECT_FALSE(titulo.toBool());
    EXPECT_FALSE(bienes.toBool());

    // Additional data: the recordset is left closed either way.
    Recordset rs;
    ASSERT_TRUE(base().AbreRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS"), rs));
    for (const auto &[codigo, tiene] : {std::pair{"521010007", true}, std::pair{" 111030001 ", true},
                                        std::pair{"111010001", false}, std::pair{"999", false}}) {
        EXPECT_EQ(a.ExisteDatosAdicionales(QString::fromLatin1(codigo), rs), tiene) << codigo;
        EXPECT_FALSE(rs.estaAbierto());
    }
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(DemoAsiento, ProximosCodigosDeBienesYNovedades)
{
    Lbc_Asiento a;
    const qint64 ultimo = entero(QStringLiteral("SELECT MAX(CODIGO) FROM MA_BIENES"));
    EXPECT_EQ(a.UltimoIDBienDeUso(), QString::number(ultimo + 1));
    // The asset with seven events, the one without.
    EXPECT_EQ(a.UltimoIDNovedadBienDeUso(QString::number(ultimo - 1)), QStringLiteral("8"));
    EXPECT_EQ(a.UltimoIDNovedadBienDeUso(QStringLiteral(" %1 ").arg(ultimo)), QStringLiteral("1"));
    EXPECT_EQ(a.UltimoIDNovedadBienDeUso(QStringLiteral("1")), QStringLiteral("3"));
    EXPECT_TRUE(mensajes().isEmpty());
    // A code that is no number goes to the operator.
    EXPECT_EQ(a.UltimoIDNovedadBienDeUso(QStringLiteral("1 OR 1=1")), QString());
    EXPECT_EQ(titulos().size(), 1);

    ejecuta(QStringLiteral("UPDATE MA_BIENES SET CODIGO = 41 WHERE CODIGO = 1"));
    EXPECT_EQ(a.UltimoIDBienDeUso(), QStringLiteral("42"));
    ejecuta(QStringLiteral("DELETE FROM MA_BIENES"));
    EXPECT_EQ(a.UltimoIDBienDeUso(), QStringLiteral("1"));
}

// ---- failures --------------------------------------------------------------------

TEST_F(DemoAsiento, CadaRutinaAvisaConSuNombreYReintenta)
{
    Lbc_Asiento a;
    for (const char *tabla : {"MV_EJERCICIOS", "MV_ASIENTOS", "MA_SUBDIARIOSCOMPROBANTES", "MV_CONTROL_AS_RES",
                              "V_TA_CPTE", "MA_CUENTAS", "MA_CUENTASADIC", "MA_BIENES", "MA_BIENES_NOVEDADES"})
        ejecuta(QStringLiteral("DROP TABLE %1").arg(QLatin1StringView(tabla)));
    Recordset rs;
    QString mensaje, suc = QStringLiteral("s"), nro = QStringLiteral("n"), letra = QStringLiteral("A");
    struct Caso {
        const char *rutina;
        std::function<QVariant()> llamada;
        QVariant resultado;
    };
    const QList<Caso> casos = {
        {"ValidaEstadoPeriodoActual", [&] { return QVariant(a.ValidaEstadoPeriodoActual(mensaje)); }, false},
        {"FechaHastaUltimoPeriodo", [&] { return QVariant(a.FechaHastaUltimoPeriodo()); },
         QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {"ExistenMovFueraPeriodo",
         [&] { return QVariant(a.ExistenMovFueraPeriodo(QStringLiteral("2025"), QStringLiteral("01/01/2025"),
                                                        QStringLiteral("31/12/2025"))); },
         false},
        {"UltimoNumeroAsiento", [&] { return QVariant(a.UltimoNumeroAsiento(3)); }, 0},
        {"ValidaSubdiarioTC", [&] { return QVariant(a.ValidaSubdiarioTC(QStringLiteral("VE"), QStringLiteral("FC"))); },
         false},
        {"DatosComprobante",
         [&] {
             a.DatosComprobante(QStringLiteral("FC"), suc, nro, letra, {});
             return QVariant(suc + nro);
         },
         QStringLiteral("sn")},
        {"ComprobanteEntrada", [&] { return QVariant(a.ComprobanteEntrada(QStringLiteral("AS"))); }, false},
        {"AsientoResumenAnulado", [&] { return QVariant(a.AsientoResumenAnulado(QStringLiteral("VE"), QStringLiteral("1-1"))); },
         false},
        {"ValidaTCRegistraciones", [&] { return QVariant(a.ValidaTCRegistraciones(QStringLiteral("FC"))); }, false},
        {"ExisteEnMVAsientos2",
         [&] {
             return QVariant(a.ExisteEnMVAsientos2(QStringLiteral("AS"), QStringLiteral("0001"), QStringLiteral("00000901"),
                                                   QStringLiteral("X"), {}, QStringLiteral("1"), QStringLiteral("5"),
                                                   QStringLiteral("2025")));
         },
         false},
        {"ExisteEnMVAsientos",
         [&] {
             return QVariant(a.ExisteEnMVAsientos(QStringLiteral("AS"), QStringLiteral("0001"), QStringLiteral("00000901"),
                                                  QStringLiteral("X")));
         },
         false},
        {"CuentaImputable", [&] { return QVariant(a.CuentaImputable(QStringLiteral("111010001"))); }, false},
        {"UltimoIdBienDeUso", [&] { return QVariant(a.UltimoIDBienDeUso()); }, QString()},
        {"ExisteDatosAdicionales", [&] { return QVariant(a.ExisteDatosAdicionales(QStringLiteral("111030001"), rs)); },
         false},
        {"UltimoIdNovedadBienDeUso", [&] { return QVariant(a.UltimoIDNovedadBienDeUso(QStringLiteral("1"))); }, QString()},
        {"ExisteCuentas", [&] { return QVariant(a.ExisteCuentas(QStringLiteral("111010001"))); }, false},
    };
    for (const Caso &c : casos) {
        // Retry runs the failing step again; any other answer leaves.
        cajas.respuestas = {Respuesta::Reintentar, Respuesta::Abortar};
        EXPECT_EQ(c.llamada(), c.resultado) << c.rutina;
        const QStringList t = titulos();
        ASSERT_EQ(t.size(), 2) << c.rutina;
        for (const QString &titulo : t)
            EXPECT_TRUE(titulo.contains(QStringLiteral(" - %1 ").arg(QLatin1StringView(c.rutina)))) << titulo.toStdString();
    }
    EXPECT_FALSE(rs.estaAbierto());

    // The untrapped ones raise to the caller.
    QString desde, hasta, fecha, periodo, ejercicio = QStringLiteral("2025");
    QVariant numero;
    EXPECT_THROW(a.UltimoAjuste(fecha, periodo, numero), ErrorEjecucion);
    EXPECT_THROW(a.EjercicioRango(desde, hasta), ErrorEjecucion);
    EXPECT_THROW(a.ValidaRangoFechaEjercicio(QStringLiteral("01/01/2025"), QStringLiteral("31/12/2025")), ErrorEjecucion);
    EXPECT_THROW(a.EjercicioAnteriorCerrado(ejercicio), ErrorEjecucion);
    EXPECT_THROW(a.ValidaFechaSubdiario(QStringLiteral("01/01/2025"), QStringLiteral("VE")), ErrorEjecucion);
    EXPECT_TRUE(cajas.llamadas.isEmpty());

    // ValidaComprobante shows its own box, OK only, and refuses.
    QString n = QStringLiteral("00000901"), m, mes, as, f, cu, p;
    EXPECT_FALSE(a.ValidaComprobante(QStringLiteral("AS"), QStringLiteral("0001"), n, QStringLiteral("X"), m, mes, as, f,
                                     cu, p));
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas[0].estilo, EstiloCaja::Aceptar);
}
