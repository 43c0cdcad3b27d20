// The sub-journal work table on a copy of the demo database, with a
// sub-journal "TS" of its own: the pairing of debit and credit lines, the
// wait banner and its cancel question, the one transaction and the rows of
// other users.

#include "core/cartel_espera.h"
#include "demo_asiento_prueba.h"
#include "platform/fechas.h"

#include <QSqlQuery>

#include <functional>
#include <memory>

namespace {

// The banner's calls, in order; the cancel button "pressed" at one call of
// CartelMostrar (1-based), and something to do at each.
class CartelGuion : public CartelEspera {
public:
    // The title and the cancel flag go into one text, so a comparison of eventos checks both
    // together with the order of the calls.
    void CartelInicio(const QString &titulo, int permiteCancelar) override
    {
        eventos << QStringLiteral("inicio:%1:%2").arg(titulo).arg(permiteCancelar);
    }
    // The call is counted first, then cancelado is written either way, so a press lasts for one
    // call. The hook runs last, when the event is already in the list.
    void CartelMostrar(bool &cancelado, const std::optional<QVariant> &l1, const std::optional<QVariant> &l2,
                       const std::optional<QVariant> &l3) override
    {
        ++mostrados;
        cancelado = mostrados == cancelaEn;
        QStringList l;
        // A line that was not passed is logged as "-", which keeps it apart from an empty one:
        // "mostrar:Generando el Reporte|0003-0000001|-".
        for (const auto *v : {&l1, &l2, &l3}) l << (v->has_value() ? (*v)->toString() : QStringLiteral("-"));
        eventos << QStringLiteral("mostrar:") + l.join(u'|');
        if (alMostrar) alMostrar();
    }
    void CartelCerrar() override { eventos << QStringLiteral("cerrar"); }
    void setSiempre_Visible(bool siempre) override { eventos << QStringLiteral("encima:%1").arg(siempre); }

    QStringList eventos;
    // Not reset by CartelInicio, so the count goes on when the banner is opened again and a cancel
    // at call 2 does not repeat itself on the second banner.
    int mostrados = 0;
    // Calls are counted from 1, so the default 0 means that cancel is not pressed.
    int cancelaEn = 0;
    std::function<void()> alMostrar;
};

// One line of an entry as it goes into MV_ASIENTOS; lado fills [DEBE-HABER] and tipo fills
// Tipo_Reg.
struct LineaLbcAsientoSubdiarios {
    int mes, numero;
    const char *fecha, *cuenta, *lado;
    int importe;
    const char *detalle;
    // Entry 2 of month 3 overrides this with " TS ", so the run has to match the sub-journal
    // without regard to the blanks around it.
    const char *tipo = "TS";
};

// The sub-journal's entries, in the order they are listed: month 3 entries
// 1 (three debit lines, one credit), 2 (one debit, two credit, the credit
// lines a day later), 3 (two and two), 4 (lines marked neither side), 5 (an
// account the chart does not have), month 4 entry 1 (its credit line dated
// after the range, its debit line late on the last day), month 5 entry 1
// (after the range).
const LineaLbcAsientoSubdiarios kLineas[] = {
    {3, 1, "2025-03-10 00:00:00", "521010001", "D", 10, "Libreria"},
    {3, 1, "2025-03-10 00:00:00", "521010005", "D", 20, "Alquiler"},
    {3, 1, "2025-03-10 00:00:00", "113010001", "D", 30, "IVA"},
    {3, 1, "2025-03-10 00:00:00", "111010001", "H", 60, "Pago"},
    {3, 2, "2025-03-11 00:00:00", "111030001", "D", 121, "Deposito", " TS "},
    {3, 2, "2025-03-12 00:00:00", "411010002", "H", 100, "Servicios", " TS "},
    {3, 2, "2025-03-12 00:00:00", "212010001", "H", 21, "IVA debito", " TS "},
    {3, 3, "2025-03-13 00:00:00", "121010002", "D", 30, "Muebles"},
    {3, 3, "2025-03-13 00:00:00", "121010001", "D", 50, "Rodados"},
    {3, 3, "2025-03-13 00:00:00", "521010003", "H", 20, "Cambio"},
    {3, 3, "2025-03-13 00:00:00", "312010001", "H", 60, "Resultado"},
    {3, 4, "2025-03-14 00:00:00", "111010001", "N", 5, "Nota"},
    {3, 4, "2025-03-14 00:00:00", "111010002", "", 5, "Nota"},
    {3, 5, "2025-03-15 00:00:00", "999999999", "D", 7, "Cuenta sin alta"},
    {3, 5, "2025-03-15 00:00:00", "111010001", "H", 7, "Caja"},
    {4, 1, "2025-04-30 15:00:00", "521010001", "D", 9, "Ultimo dia"},
    {4, 1, "2025-05-02 00:00:00", "111010001", "H", 9, "Fuera del rango"},
    {5, 1, "2025-05-15 00:00:00", "521010001", "D", 4, "Mayo"},
    {5, 1, "2025-05-15 00:00:00", "111010001", "H", 4, "Mayo"},
    // Another sub-journal, same entry numbers.
    {3, 1, "2025-03-10 00:00:00", "521010001", "D", 99, "Otro subdiario", "TX"},
    {3, 1, "2025-03-10 00:00:00", "111010001", "H", 99, "Otro subdiario", "TX"},
};

// One row of the table as the tests compare it.
struct FilaLbcAsientoSubdiarios {
    int mes, numero;
    // Dates, accounts and amounts are kept as text so that a null can be held as kNulo next to
    // real values.
    QString fecha, tc, cuentaD, descripcionD, importeD, cuentaH, descripcionH, importeH, concepto;
    bool operator==(const FilaLbcAsientoSubdiarios &) const = default;
};

// It stands in the same unnamed namespace as the struct, which is where gtest's argument-dependent
// lookup searches for it.
void PrintTo(const FilaLbcAsientoSubdiarios &f, std::ostream *os)
{
    *os << f.mes << "-" << f.numero << " " << f.fecha.toStdString() << " " << f.tc.toStdString() << " D["
        << f.cuentaD.toStdString() << " " << f.descripcionD.toStdString() << " " << f.importeD.toStdString() << "] H["
        << f.cuentaH.toStdString() << " " << f.descripcionH.toStdString() << " " << f.importeH.toStdString() << "] "
        << f.concepto.toStdString();
}

// Keeps a null column apart from an empty text. A side with no line left has nulls, while the
// account missing from the chart, 999999999, has an empty description.
const QString kNulo = QStringLiteral("(nulo)");

// Rows 1 to 9 of the run over March and April.
const QList<FilaLbcAsientoSubdiarios> kFilas = {
    {3, 1, "10/03/2025", "AS", "113010001", "IVA Credito Fiscal", "30", "111010001", "Caja Pesos", "60", "IVA"},
    {3, 1, "10/03/2025", "AS", "521010001", "Gastos Generales", "10", kNulo, kNulo, kNulo, "Libreria"},
    {3, 1, "10/03/2025", "AS", "521010005", "Alquileres", "20", kNulo, kNulo, kNulo, "Alquiler"},
    {3, 2, "12/03/2025", "AS", "111030001", "Banco Nacion Cta. Cte.", "121", "212010001", "IVA Debito Fiscal", "21",
     "IVA debito"},
    {3, 2, "12/03/2025", "AS", kNulo, kNulo, kNulo, "411010002", "Ventas de Servicios", "100", "Servicios"},
    {3, 3, "13/03/2025", "AS", "121010001", "Rodados", "50", "312010001", "Resultados No Asignados", "60", "Rodados"},
    {3, 3, "13/03/2025", "AS", "121010002", "Muebles y Utiles", "30", "521010003", "Diferencias de Cambio", "20",
     "Muebles"},
    {3, 5, "15/03/2025", "AS", "999999999", "", "7", "111010001", "Caja Pesos", "7", "Cuenta sin alta"},
    {4, 1, "30/04/2025 15:00:00", "AS", "521010001", "Gastos Generales", "9", "111010001", "Caja Pesos", "9",
     "Ultimo dia"},
};

// Adds the TS and TX lines to the demo data and leaves two old work rows for ADMIN and three for
// OTRO, so a test can tell replaced rows from untouched ones.
class Subdiarios : public DemoAsiento {
protected:
    void SetUp() override
    {
        DemoAsiento::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the inserts would run on a database that is not ready.
        if (HasFatalFailure()) return;
        // The voucher number is built from month and entry, 3 and 1 giving 00000301. The TX lines
        // therefore share the number of TS entry 1 and differ from it by sub-journal, which is
        // what the run must filter on.
        for (const LineaLbcAsientoSubdiarios &l : kLineas)
            ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, FECHA, DETALLE, IMPORTE, "
                                   "[DEBE-HABER], Tipo_Reg, Mes_Operativo, [NUMERO ASIENTO], PERIODO, CABIMPORTE) "
                                   "VALUES ('AS', '0009', ?, 'X', ?, ?, ?, ?, ?, ?, ?, ?, 2025, 100)"),
                    {QStringLiteral("%1").arg(l.mes * 100 + l.numero, 8, 10, QChar(u'0')), QString::fromLatin1(l.cuenta),
                     QString::fromLatin1(l.fecha), QString::fromLatin1(l.detalle), l.importe,
                     QString::fromLatin1(l.lado), QString::fromLatin1(l.tipo), l.mes, l.numero});
        // The user's rows of an earlier run, and another user's.
        for (const char *usuario : {"ADMIN", "ADMIN", "OTRO", "OTRO", "OTRO"})
            ejecuta(QStringLiteral("INSERT INTO AUX_SUBDIARIOS (Usuario, Periodo, Mes_Operativo, [numero asiento], "
                                   "concepto) VALUES (?, 2024, 1, 1, 'anterior')"),
                    {QString::fromLatin1(usuario)});
        asiento = std::make_unique<Lbc_Asiento>();
        asiento->setCartel(&cartel);
    }

    // Reads in rowid order, so a comparison with kFilas checks the order in which the rows were
    // written as well as their content.
    QList<FilaLbcAsientoSubdiarios> filas(const QString &usuario = QStringLiteral("ADMIN"))
    {
        QList<FilaLbcAsientoSubdiarios> r;
        Recordset rs;
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(base().AbreRecordset(
            QStringLiteral("SELECT Periodo, Mes_Operativo, [numero asiento], fecha, TC, cuenta_D, descripcion_D, "
                           "importe_D, cuenta_H, descripcion_H, importe_H, concepto FROM AUX_SUBDIARIOS WHERE Usuario = ? "
                           "ORDER BY rowid"),
            rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {usuario}));
        // Turns a column into comparable text: null becomes kNulo, amounts lose their decimals,
        // and dates show a time only when it is not midnight, hence 30/04/2025 15:00:00 next to
        // 10/03/2025.
        auto t = [&](int i) {
            const QVariant v = rs.valor(i);
            if (v.isNull()) return kNulo;
            if (v.typeId() == QMetaType::QDateTime) return teska::textoFecha(v.toDateTime());
            if (v.typeId() == qMetaTypeId<Currency>()) return v.value<Currency>().aTexto(0);
            return v.toString();
        };
        for (; !rs.Eof(); rs.MoveNext()) {
            // The period is not part of the compared row, so it is checked here: 2025 for
            // generated rows, 2024 for those left from the earlier run.
            if (rs.valor(0).toInt() != 2025 && rs.valor(0).toInt() != 2024) ADD_FAILURE() << "periodo " << t(0).toStdString();
            r << FilaLbcAsientoSubdiarios{rs.valor(1).toInt(), rs.valor(2).toInt(), t(3), t(4), t(5), t(6), t(7), t(8), t(9), t(10), t(11)};
        }
        return r;
    }
    int filasDe(const QString &usuario)
    {
        return int(entero(QStringLiteral("SELECT COUNT(*) FROM AUX_SUBDIARIOS WHERE Usuario = ?"), {usuario}));
    }
    // Builds the expected banner events, one per entry. The closing "-" stands for the third line,
    // which the run does not pass.
    QStringList mostrar(const QStringList &asientos, const QString &texto = QStringLiteral("Generando el Reporte"))
    {
        QStringList l;
        for (const QString &a : asientos) l << QStringLiteral("mostrar:%1|%2|-").arg(texto, a);
        return l;
    }
    // The run takes the first date by reference and may rewrite it, so the argument is copied into
    // desdeDado, where the test can look at it afterwards.
    void genera(QString desde = QStringLiteral("01/03/2025"), const QString &hasta = QStringLiteral("30/04/2025"),
                const QString &sub = QStringLiteral(" TS "), std::optional<QVariant> legal = std::nullopt)
    {
        desdeDado = desde;
        asiento->GeneraAuxiliarSubdiarios(desdeDado, hasta, sub, legal);
    }

    const QString inicio = QStringLiteral("inicio:Generando Reporte de Subdiarios:1");
    // Month padded to four digits and entry to seven. Entry 4 of month 3 is listed because the
    // banner shows it, although its lines belong to neither side and give no row.
    const QStringList asientos = {QStringLiteral("0003-0000001"), QStringLiteral("0003-0000002"),
                                  QStringLiteral("0003-0000003"), QStringLiteral("0003-0000004"),
                                  QStringLiteral("0003-0000005"), QStringLiteral("0004-0000001")};
    // Declared before asiento, which holds a pointer to it. Members are destroyed in reverse
    // order, so the banner outlives its user.
    CartelGuion cartel;
    std::unique_ptr<Lbc_Asiento> asiento;
    QString desdeDado;
};

} // namespace

TEST_F(Subdiarios, DebeYHaberLadoALado)
{
    genera();
    // Within an entry the debit and the credit lines are ordered by account and paired by
    // position, and the shorter side is filled with nulls. Date and concept come from the side
    // with more lines, the debit side on a tie: entry 2 has one debit and two credits, so it shows
    // 12/03 and "IVA debito". Entry 1 of April keeps its credit line of 2 May, because one line
    // inside the range brings in the whole entry.
    EXPECT_EQ(filas(), kFilas);
    EXPECT_EQ(desdeDado, QStringLiteral("01/03/2025"));
    EXPECT_EQ(filasDe(QStringLiteral("OTRO")), 3);
    const QStringList esperado = QStringList{inicio} + mostrar(asientos) + QStringList{QStringLiteral("cerrar")};
    // One banner for the whole run and one CartelMostrar for each entry, not for each row: six
    // entries, nine rows.
    EXPECT_EQ(cartel.eventos, esperado);
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_FALSE(Lbc_Asiento::SubdiarioEnCurso());

    // The user's rows are replaced, whatever blanks the stored name carries.
    ejecuta(QStringLiteral("UPDATE AUX_SUBDIARIOS SET Usuario = ' ADMIN ' WHERE Usuario = 'ADMIN'"));
    genera();
    EXPECT_EQ(filas(), kFilas);
    // The rows stored as ' ADMIN ' are gone, so the deletion compares the user name without its
    // blanks. Otherwise they would stay beside the new ones.
    EXPECT_EQ(filasDe(QStringLiteral(" ADMIN ")), 0);
}

TEST_F(Subdiarios, DesdeVacioYArchivoLegal)
{
    // From 01/01/1990: the same entries (none of TS before March).
    genera(QStringLiteral("  "), QStringLiteral("30/04/2025"), QStringLiteral("TS"), QVariant(true));
    // A blank first date is replaced by 01/01/1990, and the replacement is written back to the
    // caller's string.
    EXPECT_EQ(desdeDado, QStringLiteral("01/01/1990"));
    EXPECT_EQ(filas(), kFilas);
    EXPECT_EQ(cartel.eventos.value(0), QStringLiteral("inicio:Archivo Legal de Información:1"));
    // Emptied so that element 0 is the title of the next run and not of the one before.
    cartel.eventos.clear();
    genera(QString(), QStringLiteral("30/04/2025"), QStringLiteral("TS"), QVariant(false));
    EXPECT_EQ(desdeDado, QStringLiteral("01/01/1990"));
    EXPECT_EQ(cartel.eventos.value(0), inicio);
    // A blank last date: every entry from the first date on (April's has
    // its credit line in May).
    genera(QStringLiteral("01/05/2025"), QString());
    const QList<FilaLbcAsientoSubdiarios> desdeMayo = filas();
    // April entry 1 enters through its credit line of 2 May and is still written whole, with its
    // debit line of 30 April. May entry 1 is the second row.
    ASSERT_EQ(desdeMayo.size(), 2);
    EXPECT_EQ(desdeMayo[0], kFilas.last());
    EXPECT_EQ(desdeMayo[1].concepto, QStringLiteral("Mayo"));
}

TEST_F(Subdiarios, SinAsientosBorraLoAnteriorSinCartel)
{
    // No entry carries the sub-journal ZZ, yet the user's old rows must go, since they would pass
    // for the result of this run.
    genera(QStringLiteral("01/03/2025"), QStringLiteral("30/04/2025"), QStringLiteral("ZZ"));
    EXPECT_EQ(filasDe(QStringLiteral("ADMIN")), 0);
    EXPECT_EQ(filasDe(QStringLiteral("OTRO")), 3);
    EXPECT_TRUE(cartel.eventos.isEmpty());
    // The deletion was committed: another connection sees it.
    DLL_BaseDatos otra;
    // A second connection does not see uncommitted work. The 3 rows it counts are those of OTRO,
    // so the deletion is final.
    abre(otra);
    Recordset rs;
    ASSERT_TRUE(otra.AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM AUX_SUBDIARIOS"), rs));
    EXPECT_EQ(rs.valor(0).toInt(), 3);
}

TEST_F(Subdiarios, AbortarSiConservaLoEscrito)
{
    // Cancel is pressed as the banner shows entry 2, when the three rows of entry 1 are written
    // and none of entry 2.
    cartel.cancelaEn = 2;
    cajas.respuestas = {Respuesta::Si};
    genera();
    EXPECT_EQ(filas(), kFilas.mid(0, 3));
    EXPECT_EQ(filasDe(QStringLiteral("OTRO")), 3);
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas[0].mensaje, QStringLiteral("¿Realmente desea abortar el proceso?"));
    EXPECT_EQ(cajas.llamadas[0].estilo, EstiloCaja::Pregunta + EstiloCaja::SiNo);
    // After Yes the banner gives up its place on top and closes. There is no second "inicio", so
    // no further entry is started.
    const QStringList esperado = QStringList{inicio} + mostrar(asientos.mid(0, 2))
                                 + QStringList{QStringLiteral("encima:0"), QStringLiteral("cerrar")};
    EXPECT_EQ(cartel.eventos, esperado);
    // Committed.
    DLL_BaseDatos otra;
    abre(otra);
    Recordset rs;
    ASSERT_TRUE(otra.AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM AUX_SUBDIARIOS WHERE Usuario = 'ADMIN'"), rs));
    // The rows written before the cancel are visible to another connection, so stopping with Yes
    // commits and does not roll back.
    EXPECT_EQ(rs.valor(0).toInt(), 3);
}

TEST_F(Subdiarios, AbortarNoSigueConUnCartelNuevo)
{
    cartel.cancelaEn = 2;
    cajas.respuestas = {Respuesta::No};
    genera();
    EXPECT_EQ(filas(), kFilas);
    // After No the first banner is closed and a new one opened, which shows entry 2 again, with a
    // blank after the text, and goes back on top before entry 3. That repeat is call 3 of
    // CartelMostrar, so cancelaEn 2 does not press cancel a second time.
    const QStringList esperado = QStringList{inicio} + mostrar(asientos.mid(0, 2))
                                 + QStringList{QStringLiteral("encima:0"), QStringLiteral("cerrar"), inicio}
                                 + mostrar({asientos[1]}, QStringLiteral("Generando el Reporte "))
                                 + QStringList{QStringLiteral("encima:1")} + mostrar(asientos.mid(2))
                                 + QStringList{QStringLiteral("cerrar")};
    EXPECT_EQ(cartel.eventos, esperado);
}

TEST_F(Subdiarios, UnaFilaQueFallaDejadaDevuelveLasFilasAnteriores)
{
    // (A trigger body holds ";": straight to the engine, not as a batch.)
    QSqlQuery q(base().conexion().db());
    // The refused account belongs to the third row of entry 1, so two new rows are already written
    // when the insert fails and there is something to undo.
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER falla_subdiario BEFORE INSERT ON AUX_SUBDIARIOS WHEN NEW.cuenta_D = "
                                      "'521010005' BEGIN SELECT RAISE(ABORT, 'fila rechazada'); END")));
    q.finish();
    // Left through the error report: everything rolled back.
    cajas.respuestas = {Respuesta::Abortar};
    genera();
    // Both old rows are back, which shows that the deletion and the inserts share one transaction.
    // With the deletion committed on its own the count would be 0.
    EXPECT_EQ(filasDe(QStringLiteral("ADMIN")), 2);
    EXPECT_EQ(filasDe(QStringLiteral("OTRO")), 3);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM AUX_SUBDIARIOS WHERE concepto = 'anterior'")), 5);
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(cajas.llamadas[0].titulo.contains(QStringLiteral("GeneraAuxiliarSubdiarios")));
    EXPECT_TRUE(cajas.llamadas[0].mensaje.contains(QStringLiteral("fila rechazada")));
    // The banner must be closed on the failing path too, and the flag checked next must be
    // cleared, or later runs would be refused.
    EXPECT_EQ(cartel.eventos.last(), QStringLiteral("cerrar"));
    EXPECT_FALSE(Lbc_Asiento::SubdiarioEnCurso());
    // The connection is free again: a write goes through.
    ejecuta(QStringLiteral("DELETE FROM AUX_SUBDIARIOS WHERE Usuario = 'NADIE'"));

    // Ignored: that row is passed over and the rest kept.
    cajas.llamadas.clear();
    cajas.respuestas = {Respuesta::Ignorar};
    genera();
    QList<FilaLbcAsientoSubdiarios> sinLaFallida = kFilas;
    // Index 2 is the row of account 521010005, the one the trigger refuses. The rows after it are
    // written as usual.
    sinLaFallida.removeAt(2);
    EXPECT_EQ(filas(), sinLaFallida);
    EXPECT_EQ(cajas.llamadas.size(), 1);
}

TEST_F(Subdiarios, UnaFechaQueNoEsFechaNoBorraNada)
{
    cajas.respuestas = {Respuesta::Abortar};
    genera(QStringLiteral("01/03/2025"), QStringLiteral("31/04/2025"));
    // 31/04 is no date, and the failure comes before the deletion and before the banner, so both
    // old rows stay and no event is logged.
    EXPECT_EQ(filasDe(QStringLiteral("ADMIN")), 2);
    EXPECT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(cartel.eventos.isEmpty());
}

TEST_F(Subdiarios, NoEmpiezaOtraCorridaMientrasTrabaja)
{
    int intentos = 0;
    // Runs inside each CartelMostrar of the outer run and tries to start another one in the middle
    // of it. The second attempt uses an object of its own, so the guard has to be shared by the
    // instances, as the static SubdiarioEnCurso is.
    cartel.alMostrar = [&] {
        EXPECT_TRUE(Lbc_Asiento::SubdiarioEnCurso());
        Lbc_Asiento otro;
        QString desde = QStringLiteral("01/01/2025");
        otro.GeneraAuxiliarSubdiarios(desde, QStringLiteral("31/12/2025"), QStringLiteral("TS"));
        ++intentos;
    };
    genera();
    // One attempt for each of the six entries shown. The attempts are turned away without a
    // message and leave the rows of the outer run as they were.
    EXPECT_EQ(intentos, 6);
    EXPECT_EQ(filas(), kFilas);
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_FALSE(Lbc_Asiento::SubdiarioEnCurso());
}
