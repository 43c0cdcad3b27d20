// Accounting entries of vouchers on the demo database: the entry of a
// voucher, the register of a type and the next entry number.

#include "demo_numeracion_prueba.h"
#include "vouchers/numbering/asientos.h"

namespace {

// Checks the lookups and the numbering against values that the tests read with their own SQL, so
// the expectations follow whatever entries the demo data holds. The fixture's helpers give the
// month and year of the latest FECHA, and the highest entry number of a register in a given table
// for that month. Each test works on the database DemoNumeracion opened for it, which is why the
// tests may insert and delete rows freely before asking again.
class Asientos : public DemoNumeracion {
protected:
    // SQLite's substr counts from 1: on a FECHA starting '2025-06-30', position 6 gives '06' and
    // the cast makes it 6.
    int mes() { return valor(QStringLiteral("SELECT CAST(substr(MAX(FECHA), 6, 2) AS INTEGER) FROM MV_ASIENTOS")).toInt(); }
    int periodo() { return valor(QStringLiteral("SELECT CAST(substr(MAX(FECHA), 1, 4) AS INTEGER) FROM MV_ASIENTOS")).toInt(); }
    // A table name cannot be bound as a parameter, so it goes in with arg() while the values are
    // bound. With no matching row MAX gives NULL, which reads as 0.
    long mayor(const QString &tabla, const QString &tipo)
    {
        return valor(QStringLiteral("SELECT MAX([NUMERO ASIENTO]) FROM %1 WHERE MES_OPERATIVO = ? AND PERIODO = ? "
                                    "AND TIPO_REG = ?").arg(tabla),
                     {mes(), periodo(), tipo}).toLongLong();
    }
};

} // namespace

TEST_F(Asientos, ElAsientoDeUnComprobante)
{
    Recordset rs;
    // SECUENCIA = 1 yields one line per voucher, so CUENTA below is an account that the chosen
    // entry really has.
    ASSERT_TRUE(base().AbreRecordset(QStringLiteral("SELECT TC, SUCURSAL, NUMERO, LETRA, CUENTA, Mes_Operativo, "
                                                    "[NUMERO ASIENTO] FROM MV_ASIENTOS WHERE TC = 'FC' AND SECUENCIA = 1 "
                                                    "ORDER BY ID DESC"), rs));
    ASSERT_FALSE(rs.vacio());
    const QString tc = rs.valor(0).toString(), suc = rs.valor(1).toString(), nro = rs.valor(2).toString(),
                  letra = rs.valor(3).toString(), cuenta = rs.valor(4).toString();
    // Month in two digits and entry number in six: month 6 and entry 45 give "06 - 000045".
    const QString esperado = QStringLiteral("%1 - %2").arg(rs.valor(5).toInt(), 2, 10, QChar(u'0'))
                                 .arg(rs.valor(6).toInt(), 6, 10, QChar(u'0'));
    rs.Close();
    for (const bool sinBloqueo : {true, false}) {
        // The text starts with a value no entry has, so the comparison proves that the call wrote
        // it.
        QString asiento = QStringLiteral("previo");
        EXPECT_TRUE(ExisteAsientoComprobante(base(), tc, suc, nro, letra, asiento, {}, sinBloqueo));
        EXPECT_EQ(asiento, esperado);
    }
    QString asiento = QStringLiteral("previo");
    // The type matches in lower case. The optional account narrows the search: one from the entry
    // finds it, an unknown one does not.
    EXPECT_TRUE(ExisteAsientoComprobante(base(), QStringLiteral("fc"), suc, nro, letra, asiento, cuenta));
    EXPECT_FALSE(ExisteAsientoComprobante(base(), tc, suc, nro, letra, asiento, QStringLiteral("999999999")));
    EXPECT_FALSE(ExisteAsientoComprobante(base(), tc, suc, QStringLiteral("99999999"), letra, asiento));
    // Purchase orders never have one, and nothing is read.
    asiento = QStringLiteral("previo");
    EXPECT_FALSE(ExisteAsientoComprobante(base(), QStringLiteral("oc"), suc, nro, letra, asiento));
    EXPECT_EQ(asiento, QStringLiteral("previo"));
}

TEST_F(Asientos, RegistroDeCadaTipo)
{
    // This gives VJ a row in the table, and the case below still expects four blanks: having a row
    // is not enough to get its register.
    ejecuta(QStringLiteral("INSERT INTO MA_SUBDIARIOSCOMPROBANTES VALUES ('VJ', 'ZZ')"));
    struct Caso {
        const char *tc, *registro;
    };
    // " cmv " shows that blanks and case are ignored. No register is four blanks, not an empty
    // text.
    for (const Caso &c : {Caso{"FC", "VE"}, Caso{" cmv ", "DG"}, Caso{"OPG", "PG"}, Caso{"OC", "    "}, Caso{"VJ", "    "}})
        EXPECT_EQ(ObtieneTipoRegCont(base(), QString::fromLatin1(c.tc)), QString::fromLatin1(c.registro)) << c.tc;
}

TEST_F(Asientos, ProximoNumeroDeMesPeriodoYRegistro)
{
    // The month of the latest sales entry.
    const QString fecha = valor(QStringLiteral("SELECT MAX(FECHA) FROM MV_ASIENTOS WHERE Tipo_Reg = 'VE'")).toString();
    // QString::mid counts from 0, so the month is at 5 here and at 6 in the SQL of mes().
    const int mesVe = fecha.mid(5, 2).toInt(), periodoVe = fecha.left(4).toInt();
    const long ve = valor(QStringLiteral("SELECT MAX([NUMERO ASIENTO]) FROM MV_ASIENTOS WHERE Tipo_Reg = 'VE' AND "
                                         "Mes_Operativo = ? AND PERIODO = ?"), {mesVe, periodoVe}).toLongLong();
    ASSERT_GT(ve, 0);
    // The trailing blank of the register is ignored, and the next line passes month and period as
    // text for the same result.
    EXPECT_EQ(ProximoNroAsiento(base(), mesVe, periodoVe, QStringLiteral("VE ")), ve + 1);
    EXPECT_EQ(ProximoNroAsiento(base(), QString::number(mesVe), QString::number(periodoVe), QStringLiteral("VE")), ve + 1);
    // The ledger's next number is taken by the cost-centre entries: past theirs.
    const long dg = mayor(QStringLiteral("MV_ASIENTOS"), QStringLiteral("DG"));
    const long cc = mayor(QStringLiteral("MV_ASIENTOSCCOSTO"), QStringLiteral("DG"));
    // A gap is needed for both checks: with dg 10 and cc 14, the candidate 11 is taken and the
    // answer is 15; once 11 is deleted it is 11 although 14 remains.
    ASSERT_GT(cc, dg + 1);
    EXPECT_EQ(ProximoNroAsiento(base(), mes(), periodo(), QStringLiteral("DG")), cc + 1);
    // Cost-centre entries above, but not on the candidate: the candidate.
    ejecuta(QStringLiteral("DELETE FROM MV_ASIENTOSCCOSTO WHERE [NUMERO ASIENTO] = ?"), {qlonglong(dg + 1)});
    EXPECT_EQ(ProximoNroAsiento(base(), mes(), periodo(), QStringLiteral("DG")), dg + 1);
    // No entries of the month: 1.
    EXPECT_EQ(ProximoNroAsiento(base(), 13, periodo(), QStringLiteral("VE")), 1);

    // The default register: empty types and the code-255 form, not "RS".
    for (const auto &[tipo, numero] : {std::pair{QString(), 40}, std::pair{QString(QChar(0xFF)) + QStringLiteral("RS"), 41},
                                       std::pair{QStringLiteral("RS"), 70}})
        ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, Tipo_Reg, Mes_Operativo, [NUMERO ASIENTO], PERIODO) "
                               "VALUES ('AS', ?, 12, ?, 1990)"),
                {tipo, numero});
    // The highest of 40 and 41, plus one. The 70 under plain "RS" is left out here and counts two
    // lines down, giving 71.
    EXPECT_EQ(ProximoNroAsiento(base(), 12, 1990), 42);
    EXPECT_EQ(ProximoNroAsiento(base(), 12, 1990, QStringLiteral("    ")), 42);
    EXPECT_EQ(ProximoNroAsiento(base(), 12, 1990, QStringLiteral("RS")), 71);
    EXPECT_TRUE(mensajes().isEmpty());
}
