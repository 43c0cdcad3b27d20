// The voucher lookups on a copy of the demo: the audit row and its
// statement, real charges, vouchers made from an order and pending
// deliveries.

#include "demo_carga_prueba.h"

#include "core/sesion.h"

namespace {

// Stands in for the real charges form and shows nothing on screen. The three overrides append to
// one list, so the order of calls across different methods can be checked; a customer call leaves
// a text such as "cliente:112010001".
struct FormCargosGrabador : FormCargosReales {
    void setCliente(const QString &c) override { eventos << QStringLiteral("cliente:") + c; }
    void setMatricula(const QString &m) override { eventos << QStringLiteral("matricula:") + m; }
    void MuestraModal() override { eventos << QStringLiteral("modal"); }
    QStringList eventos;
};

} // namespace

// Asks for the statement as text instead of a stored row, then runs that text itself to prove that
// the quoting holds in the database.
TEST_F(DemoCarga, LaSentenciaDeAuditoriaDuplicaLosApostrofes)
{
    // Counted first, so rows the table already holds do not matter; the checks below compare
    // against this number.
    const int antes = cuenta(QStringLiteral("V_MV_CPTEACCIONES"));
    QString sql;
    // Both kind flags are false, which gives 'B', and the empty complement becomes 0. The true
    // after them returns the statement in sql without running it, hence the unchanged count.
    cmn.ActualizaBuchon(QStringLiteral("FC"), QStringLiteral("000100000001A"), QString(), false, false, true, sql, {},
                        QStringLiteral("O'Brien"), QStringLiteral("lote"));
    EXPECT_EQ(cuenta(QStringLiteral("V_MV_CPTEACCIONES")), antes);
    // The compared prefix stops where the FECHAHORA value opens, because that value changes from
    // run to run. It also pins the type padded to four characters, 'FC  '.
    EXPECT_TRUE(sql.startsWith(QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES (TC,IdComprobante,IdComplemento,"
                                              "Tipo_accion,FECHAHORA,Usuario,PC,SYSTEMUSER,Proceso,ProcesoLote,Cuenta)"
                                              " VALUES ('FC  ','000100000001A',0,'B','")))
        << sql.toStdString();
    // A single apostrophe would end the SQL literal after the O; doubled, it is read back as
    // O'Brien. The account is the last column, after the batch text.
    EXPECT_TRUE(sql.endsWith(QStringLiteral("'lote','O''Brien')"))) << sql.toStdString();
    EXPECT_TRUE(ctx.sesion.gListaCampos.isEmpty());
    // The statement runs as written.
    ASSERT_TRUE(ctx.gBase().EjecutaSQL(sql));
    EXPECT_EQ(cuenta(QStringLiteral("V_MV_CPTEACCIONES")), antes + 1);
}

// Here the call inserts the row itself. The same row is written for four flag pairs and the newest
// one is read back after each call.
TEST_F(DemoCarga, LaFilaDeAuditoria)
{
    struct Caso {
        bool alta, modificacion;
        const char *tipo;
    };
    // The first flag wins: with both set the kind is still A. M needs the first flag off and the
    // second on, and B is what remains when both are off.
    const Caso casos[] = {{true, true, "A"}, {true, false, "A"}, {false, true, "M"}, {false, false, "B"}};
    ctx.sesion.gParametroAdicional = QStringLiteral("@Lote=1");
    for (const Caso &c : casos) {
        QString sql;
        // The type comes with blanks on both sides and the last two texts are longer than what
        // gets stored, so trimming, padding and cutting are all exercised by one call.
        cmn.ActualizaBuchon(QStringLiteral(" NP "), QStringLiteral("004700000002X"), QString(), c.alta, c.modificacion,
                            false, sql, QStringLiteral("12"), QStringLiteral("1234567890123456789"),
                            QStringLiteral("12345678901234567890123456789"));
        EXPECT_TRUE(sql.isEmpty());
        Recordset rs;
        // Descending ID puts the row just inserted first, so the rows of earlier rounds do not
        // interfere.
        ASSERT_TRUE(ctx.gBase().AbreRecordset(
            QStringLiteral("SELECT * FROM V_MV_CPTEACCIONES ORDER BY ID DESC"), rs));
        ASSERT_FALSE(rs.vacio());
        EXPECT_EQ(rs.valor(QStringLiteral("Tipo_accion")).toString(), QString::fromLatin1(c.tipo));
        EXPECT_EQ(rs.valor(QStringLiteral("TC")).toString(), QStringLiteral("NP  "));
        EXPECT_EQ(rs.valor(QStringLiteral("IdComplemento")).toInt(), 0);
        EXPECT_EQ(rs.valor(QStringLiteral("Usuario")).toString(), QStringLiteral("ADMIN"));
        EXPECT_EQ(rs.valor(QStringLiteral("SYSTEMUSER")).toString(), QStringLiteral("V_TESKA"));
        const QString proceso = rs.valor(QStringLiteral("Proceso")).toString();
        // The stored text is exactly 255 characters long, and the program name and the additional
        // parameter come first in it.
        EXPECT_EQ(proceso.size(), 255);
        EXPECT_TRUE(proceso.startsWith(QStringLiteral("V_TESKA @Lote=1 ")));
        // 29 digits went in and 25 are kept; the account below goes from 19 to 15. Both are cut
        // from the right, without an error.
        EXPECT_EQ(rs.valor(QStringLiteral("ProcesoLote")).toString(), QStringLiteral("1234567890123456789012345"));
        EXPECT_EQ(rs.valor(QStringLiteral("Cuenta")).toString(), QStringLiteral("123456789012345"));
        EXPECT_FALSE(rs.valor(QStringLiteral("FECHAHORA")).isNull());
    }
}

// A failed audit insert must not break the caller: the call returns normally and the failure
// becomes a row in AUX_ERR.
TEST_F(DemoCarga, UnaFilaDeAuditoriaQueFallaQuedaEnElRegistroDeErrores)
{
    // RAISE(ABORT) makes the insert fail with a text of the test's choosing, which can then be
    // looked for in the error log.
    crudo("CREATE TRIGGER sin_auditoria BEFORE INSERT ON V_MV_CPTEACCIONES BEGIN SELECT RAISE(ABORT, 'sin lugar'); END");
    const int antes = cuenta(QStringLiteral("AUX_ERR"));
    QString sql;
    cmn.ActualizaBuchon(QStringLiteral("FC"), QStringLiteral("000100000001A"), QStringLiteral("0"), true, false, false,
                        sql);
    EXPECT_EQ(cuenta(QStringLiteral("AUX_ERR")), antes + 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT Proceso FROM AUX_ERR ORDER BY ID DESC")).toString(),
              QStringLiteral("ActualizaBuchon"));
    // The database's own message has to reach the log, not just the fact that something failed.
    EXPECT_TRUE(valor(QStringLiteral("SELECT Descripcion FROM AUX_ERR ORDER BY ID DESC")).toString().contains(
        QStringLiteral("sin lugar")));
}

TEST_F(DemoCarga, CargosRealesRelacionadosYPendientes)
{
    // Blanks around the account are ignored. An account without charges gives zero, not an error.
    EXPECT_EQ(cmn.ImporteCargosReales(QStringLiteral(" 112010001 ")), Currency::desdeEntero(1750));
    EXPECT_EQ(cmn.ImporteCargosReales(QStringLiteral("999999")), Currency{});

    // np3 is order 00000002, tied to delivery note 00000002 of letter R; order 00000003 is the one
    // with no relation.
    const QString np3 = id("00000002", 'X');
    EXPECT_TRUE(cmn.EstaRelacionadoAOtroComprobante(QStringLiteral("NP"), np3, QStringLiteral("0")));
    EXPECT_FALSE(cmn.EstaRelacionadoAOtroComprobante(QStringLiteral("NP"), id("00000003", 'X'), QStringLiteral("0")));
    // Cancelled ones count only when asked: the amount leaves them out.
    ASSERT_TRUE(ctx.gBase().EjecutaSQL(QStringLiteral("UPDATE V_MV_CPTE SET ANULADA = 1 WHERE IDCOMPROBANTE = ?"),
                                       {id("00000002", 'R')}));
    // Cancelling that one delivery note is enough to turn the answer to false, so no other live
    // voucher relates to the order.
    EXPECT_FALSE(cmn.EstaRelacionadoAOtroComprobante(QStringLiteral("NP"), np3, QStringLiteral("0")));
    EXPECT_TRUE(cmn.EstaRelacionadoAOtroComprobante(QStringLiteral("NP"), np3, QStringLiteral("0"), true));
    // The note must be live again before the amount is read, or the 600 would not be found.
    ASSERT_TRUE(ctx.gBase().EjecutaSQL(QStringLiteral("UPDATE V_MV_CPTE SET ANULADA = 0 WHERE IDCOMPROBANTE = ?"),
                                       {id("00000002", 'R')}));
    EXPECT_EQ(cmn.ObtieneImporteCptesAsociados(QStringLiteral("NP"), np3), Currency::desdeEntero(600));

    struct Caso {
        const char *articulo;
        double pendiente, aplicado;
    };
    // A00001 has 10 on the delivery note with 6 applied, which leaves 4. The other two articles
    // give zero for both figures.
    const Caso casos[] = {{"A00001", 4, 6}, {"A00003", 0, 0}, {"A00099", 0, 0}};
    for (const Caso &c : casos) {
        // Starts at a value no case expects, so a call that left the output argument unwritten
        // would fail even where the answer is 0.
        double aplicado = -1;
        EXPECT_DOUBLE_EQ(cmn.CantRepartoPend(QStringLiteral("RM"), id("00000001", 'R'), QString::fromLatin1(c.articulo),
                                             aplicado),
                         c.pendiente)
            << c.articulo;
        EXPECT_DOUBLE_EQ(aplicado, c.aplicado) << c.articulo;
    }
}

// The form must have its customer and plate before it is shown, since a modal window holds the
// caller until it closes.
TEST_F(DemoCarga, ElFormularioDeCargosRealesRecibeClienteYMatricula)
{
    FormCargosGrabador f;
    cmn.ControlDeCargosReales(f, QStringLiteral("112010001"), QStringLiteral("AB123CD"));
    // Comparing the whole list also catches a repeated or additional call, not just a wrong order.
    EXPECT_EQ(f.eventos, (QStringList{QStringLiteral("cliente:112010001"), QStringLiteral("matricula:AB123CD"),
                                      QStringLiteral("modal")}));
}
