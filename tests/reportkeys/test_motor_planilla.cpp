// The report-key engine and the planilla page on the demo database.

#include "pages/escritor_pagina.h"
#include "planilla_demo.h"
#include "platform/dialecto_sql.h"

#include <QDir>

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the global
// namespace, where QString lives, and not in the unnamed one below. With it a failed comparison
// shows the text in quotes, which makes stray spaces visible; cell and condition texts here depend
// on them.
void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Adds nothing to PlanillaDemo but a suite name of its own. GoogleTest builds a fresh fixture
// object for every test, so changes to p, estado and entorno end with the test. Inside one test
// they carry over from run to run, which is why the loops below set the fields they vary again on
// each pass.
class MotorDemo : public PlanillaDemo {};

}  // namespace

// Runs eleven report keys over the same half year and checks what their pages have in common: no
// errors, a closed page, a status with the row count, and totals when there are rows. The key goes
// with every failure message, since the checks sit in one loop.
TEST_F(MotorDemo, CadaClaveCorreYEscribeSusFilasDeGrupoYTotal)
{
    struct Caso {
        const char *clave;
        // False means that headings are not checked for this key; it does not assert that they are
        // absent.
        bool grupos;   // first-level headings expected
    };
    // Makes sure the demo view holds rows of type CL before the keys are run. The account found is
    // not put in the panel, so the runs below are not narrowed to it.
    const QString cuenta = valor(QStringLiteral("SELECT cuenta FROM VT_ASIENTOS_MONEDA WHERE TipoVista = 'CL' "
                                                "GROUP BY cuenta ORDER BY COUNT(*) DESC")).toString();
    ASSERT_FALSE(cuenta.isEmpty());
    const QList<Caso> casos{{"CCDET", true}, {"CCRES", true}, {"CTACTEx", false}, {"CTACTEVDOR", false},
                            {"CTACTEUN", false}, {"ARTICULOS_FRANQUICIA1", true}, {"ARTICULOS_FRANQUICIA2", true},
                            {"ARTICULOS_FRANQUICIA3", false}, {"ARTICULOS_FRANQUICIA4", true},
                            {"ARTICULOS_FRANQUICIA5", true}, {"ARTICULOS_FRANQUICIA6", true}};
    for (const Caso &c : casos) {
        // Both lists grow as the engine reports. Without clearing them an error from one key would
        // be charged to the keys after it, and the last status could come from an earlier run.
        errores.clear();
        estados.clear();
        PlanPlanilla plan;
        p.panel.desde = QStringLiteral("01/01/2026");
        p.panel.hasta = QStringLiteral("30/06/2026");
        const ResultadoPlanilla r = IniciaPlanilla(base, QString::fromLatin1(c.clave), p, estado, entorno, &plan);
        EXPECT_TRUE(errores.isEmpty()) << c.clave << ": " << errores.join(u'|').toStdString();
        EXPECT_TRUE(r.completa) << c.clave;
        const QString html = pagina(estado.ArchTemp);
        // Checked before looking at the row count, because a page without rows must be closed too.
        // The extra CR before the line end is part of the expected text.
        EXPECT_TRUE(html.endsWith(QStringLiteral("</body></html>\r\r\n"))) << c.clave;
        EXPECT_EQ(estados.last(), QStringLiteral("Registros %1").arg(r.filasLeidas)) << c.clave;
        // A key may find no rows in the period. Then the run still completes and its last status
        // reads "Registros 0", but the page must carry no final total.
        if (r.filasLeidas > 0) {
            EXPECT_TRUE(html.contains(QStringLiteral("TOTALES GRUPO"))) << c.clave;
            // Group totals may repeat, one for each group, while the final total has to appear
            // exactly once.
            EXPECT_EQ(html.count(QStringLiteral("TOTAL FINAL")), 1) << c.clave;
            if (c.grupos) {
                EXPECT_TRUE(html.contains(QStringLiteral("TableCaptionPrincipal"))) << c.clave;
            }
        } else {
            EXPECT_FALSE(html.contains(QStringLiteral("TOTAL FINAL"))) << c.clave;
        }
    }
}

// Compares the account page with figures read straight from the view: the row count, the period's
// total and the current balance. It then checks that the run left its statement in the log. The
// account with most rows is taken so that the sum has something to add.
TEST_F(MotorDemo, CuentaCorrienteDeUnaCuentaCuadraConLaSumaDirecta)
{
    const QString cuenta = valor(QStringLiteral("SELECT cuenta FROM VT_ASIENTOS_MONEDA WHERE TipoVista = 'CL' "
                                                "GROUP BY cuenta ORDER BY COUNT(*) DESC")).toString();
    p.panel.cuenta = cuenta;
    p.panel.desde = QStringLiteral("01/01/2026");
    p.panel.hasta = QStringLiteral("30/06/2026");
    entorno.cuentaVacia = false;
    PlanPlanilla plan;
    const ResultadoPlanilla r = IniciaPlanilla(base, QStringLiteral("CCDET"), p, estado, entorno, &plan);
    ASSERT_TRUE(r.completa);
    // In the order of the question marks in filtro: account, lower date, upper date. The panel's
    // 30/06/2026 becomes midnight of that day, so the direct query has to use the same bound to
    // count the same rows.
    const QVariantList v{cuenta, QStringLiteral("2026-01-01 00:00:00"), QStringLiteral("2026-06-30 00:00:00")};
    const QString filtro = QStringLiteral(" FROM VT_ASIENTOS_MONEDA WHERE cuenta = ? AND TipoVista = 'CL' "
                                          "AND Fecha >= ? AND Fecha <= ?");
    const int filas = valor(QStringLiteral("SELECT COUNT(*)") + filtro, v).toInt();
    // Stops here if the account has no rows in the period; otherwise the next comparison could
    // pass as zero against zero.
    ASSERT_GT(filas, 0);
    EXPECT_EQ(r.filasLeidas, filas);
    // Each row's amount enters the totals rounded to cents.
    Recordset rs;
    ASSERT_TRUE(base.AbreRecordset(QStringLiteral("SELECT Importe") + filtro, rs, Cursor::SoloAdelante,
                                   Bloqueo::SoloLectura, v));
    Currency total;
    // The order of rounding and adding matters. Three rows of 0.004 add up to 0.00 when each is
    // rounded first, but their plain sum 0.012 would round to 0.01 and the cell would not match.
    for (; !rs.Eof(); rs.MoveNext()) total += Currency::desdeVariant(rs.valor(0)).redondeado(2);
    const QString html = pagina(estado.ArchTemp);
    const QString celda = QStringLiteral("<TD CLASS=TableSubcaption ALIGN=right>") + FmtMoneda(total.aTexto(4)) +
                          QStringLiteral(" </TD>");
    // The amount is looked for from the final total onwards, because a group total higher up can
    // show the same figure and would hide a wrong final one.
    const qsizetype fin = html.indexOf(QStringLiteral("TOTAL FINAL"));
    ASSERT_GT(fin, 0);
    EXPECT_TRUE(html.mid(fin).contains(celda)) << celda.toStdString();
    // The balance row: all the account's movements, whatever the period.
    const Currency saldo = Currency::desdeVariant(
        valor(QStringLiteral("SELECT SUM(Importe) FROM VT_ASIENTOS_MONEDA WHERE cuenta = ?"), {cuenta}));
    // The balance query filters by account alone, without the dates or the TipoVista condition of
    // filtro, so this figure may differ from the period's total checked above.
    EXPECT_TRUE(html.contains(QStringLiteral("SALDO ACTUAL")));
    EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableSubcaption ALIGN=right>") + FmtMoneda(saldo.aTexto(4)) +
                              QStringLiteral(" </TD>")));
    // The statement was logged, with its values after it.
    QFile log(entorno.archivoLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString linea = QString::fromLatin1(log.readAll());
    // Only the start of the statement is compared. The account is looked for separately, since it
    // is bound as a value and is not part of the SQL text.
    EXPECT_TRUE(linea.contains(QStringLiteral(" | Select '+' as Dets,cuenta")));
    EXPECT_TRUE(linea.contains(cuenta));
    // The record has to end its line, so that text appended later starts on a new one.
    EXPECT_TRUE(linea.endsWith(QStringLiteral("\r\n")));
}

// With every account on the page, each group closes with its own
// account's balance, read as the group closes.
TEST_F(MotorDemo, CadaGrupoCierraConElSaldoDeSuCuenta)
{
    // The panel keeps the fixture's values, with no account chosen, and no plan is asked for: that
    // last argument can be left out.
    const ResultadoPlanilla r = IniciaPlanilla(base, QStringLiteral("CCDET"), p, estado, entorno);
    ASSERT_TRUE(r.completa);
    const QStringList lineas = pagina(estado.ArchTemp).split(QStringLiteral("\r\n"));
    const QString cabecera = QStringLiteral("<TD CLASS=TableCaptionPrincipal><B> ");
    QString cuenta;
    int saldos = 0;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        // Remembers the account of the group being read. The code is the first word after the
        // heading tag, so a heading that goes on with "112010001 Name" gives "112010001". It stays
        // in force until the next heading replaces it.
        if (lineas.at(i).startsWith(cabecera)) cuenta = lineas.at(i).mid(cabecera.size()).section(u' ', 0, 0);
        if (lineas.at(i) != QStringLiteral("<TD CLASS=TableSubcaption>SALDO ACTUAL </TD>")) continue;
        // Empty cells may stand between the label and the amount, as many as the columns in
        // between. They are skipped to reach the amount; the bound in the loop and the assertion
        // after it cover a page that ends before one is found.
        qsizetype j = i + 1;
        while (j < lineas.size() && lineas.at(j) == QStringLiteral("<TD CLASS=TableSubcaption></TD>")) ++j;
        ASSERT_LT(j, lineas.size());
        const Currency saldo = Currency::desdeVariant(
            valor(QStringLiteral("SELECT SUM(Importe) FROM VT_ASIENTOS_MONEDA WHERE cuenta = ?"), {cuenta}));
        EXPECT_EQ(lineas.at(j), QStringLiteral("<TD CLASS=TableSubcaption ALIGN=right>") + FmtMoneda(saldo.aTexto(4)) +
                                    QStringLiteral(" </TD>"))
            << cuenta.toStdString();
        ++saldos;
    }
    // The checks above run only where a balance row is found, so a page with none would pass
    // unnoticed. At least four groups must have been compared.
    EXPECT_GT(saldos, 3);
}

// Compares the built statements letter by letter, double spaces included, together with the values
// to bind. ArmaPlanilla only builds the plan; a recordset is opened just once here, for the
// statement with an account full of quotes.
TEST_F(MotorDemo, SentenciasComoLasEscribeElSistema)
{
    PlanPlanilla plan = ArmaPlanilla(QStringLiteral("CTACTEVDOR"), p, estado);
    // The pivot condition travels inside a quoted argument of the procedure, so each quote in it
    // is doubled: 'CL' is written ''CL''. With the panel as the fixture leaves it the TipoVista
    // list is the whole condition.
    EXPECT_EQ(plan.sentencia.sql,
              QStringLiteral("EXEC PR_CROSSTAB  'VT_SALDOSCTA_MONEDA_VDOR','IDVENDEDOR','Cuenta,Descripcion','Importe','SUM',"
                             "'    TipoVista IN (''CL'', ''CM'', ''CB'', ''PE'', ''MU'')',''"));
    EXPECT_TRUE(plan.sentencia.valores.isEmpty());
    // Building a pivot key leaves the doubled quote in estado.Comilla, the form a quote needs
    // inside the procedure's argument.
    EXPECT_EQ(estado.Comilla, QStringLiteral("''"));

    // The account holds quotes and an OR on purpose. It must come out untouched in the value list
    // and leave nothing but a question mark in the SQL.
    p.panel.cuenta = QStringLiteral("X' or 'a'='a");
    p.panel.vendedores = QStringLiteral("1");
    // The key is written in lower case here and still has to give the CTACTEUN statement.
    plan = ArmaPlanilla(QStringLiteral("ctacteun"), p, estado);
    EXPECT_EQ(plan.sentencia.sql,
              QStringLiteral("EXEC PR_CROSSTAB  'VT_SALDOSCTA_MONEDA_UNeg','UNEGOCIO','Cuenta,Descripcion','Importe','SUM',"
                             "'      (IdVendedor=?)  and (Cuenta= ?) AND ( TipoVista IN (''CL'', ''CM'', ''CB'', ''PE'', "
                             "''MU''))',''"));
    // Values follow the order of the question marks, seller first and account second. The seller
    // "1" is padded on the left to four characters, "   1", while the account is passed as typed.
    EXPECT_EQ(plan.sentencia.valores, (QVariantList{"   1", "X' or 'a'='a"}));
    Recordset rs;
    EXPECT_TRUE(base.AbreRecordset(plan.sentencia.sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura,
                                   plan.sentencia.valores))
        << base.Errors().descripciones().toStdString();
    EXPECT_TRUE(rs.Eof());

    // Clears the account and seller of the case before, which would otherwise add their conditions
    // to this statement.
    p = {};
    p.moneda = QStringLiteral("Pesos");
    plan = ArmaPlanilla(QStringLiteral("CTACTEx"), p, estado);
    // The currency is bound as a constant column of the result and does not filter. This is a
    // plain Select, not a procedure argument, so the TipoVista list has single quotes.
    EXPECT_EQ(plan.sentencia.sql, QStringLiteral("Select Cuenta,Descripcion,Importe AS Saldo,? AS Moneda from "
                                                 "VT_SALDOSCTA_MONEDA  WHERE  TipoVista IN ('CL', 'CM', 'CB', 'PE', 'MU')  "
                                                 "order by Cuenta"));
    EXPECT_EQ(plan.sentencia.valores, (QVariantList{"Pesos"}));
    EXPECT_EQ(plan.fechas, -1);

    // A key none of the blocks takes: the voucher list, filtered by the panel.
    p.tiposComprobante = QStringLiteral("FC,NC");
    p.panel.hasta = QStringLiteral("31/03/2026");
    plan = ArmaPlanilla(QStringLiteral("FC"), p, estado);
    // Only the upper date was typed, so there is one date condition. The list "FC,NC" is split
    // into one comparison for each type, and the values follow in the same order: date, FC, NC.
    EXPECT_EQ(plan.sentencia.sql,
              QStringLiteral("Select Fecha,TC,IDComprobante,Cuenta,Nombre,Importe,Moneda,Usuario,Anulada,IdVendedor from "
                             "V_MV_CPTE  WHERE Fecha<=? and (TC=? or TC=?)  Order by Fecha"));
    EXPECT_EQ(plan.sentencia.valores, (QVariantList{"2026-03-31 00:00:00", "FC", "NC"}));

    // The column name depends on both key and suffix. CTACTEx keeps "0" and gives Importe0, CCDET
    // drops it, and CCRES takes "2" as Saldo2 but "0" as plain Saldo. A suffix such as "2;DROP" is
    // discarded whole, so it cannot become part of a column name.
    EXPECT_EQ(ColumnaImporte(QStringLiteral("CTACTEx"), QStringLiteral("0")), QStringLiteral("Importe0"));
    EXPECT_EQ(ColumnaImporte(QStringLiteral("CCDET"), QStringLiteral("0")), QStringLiteral("Importe"));
    EXPECT_EQ(ColumnaImporte(QStringLiteral("CCRES"), QStringLiteral("2")), QStringLiteral("Saldo2"));
    EXPECT_EQ(ColumnaImporte(QStringLiteral("CCRES"), QStringLiteral("0")), QStringLiteral("Saldo"));
    EXPECT_EQ(ColumnaImporte(QStringLiteral("CTACTEx"), QStringLiteral("2;DROP")), QStringLiteral("Importe"));
}

// The balances of one account pivoted by business unit or by seller: an
// account with a single unit (or seller) gives one value column, and the
// page is still the pivot's, its total the direct sum of the account.
TEST_F(MotorDemo, TablaCruzadaDeUnaCuentaSumaComoLaVista)
{
    // Each key is paired with the view and the pivot column that its statement names, so that the
    // expected figures can be read directly from the same source.
    const struct {
        const char *clave, *vista, *pivote;
    } casos[] = {{"CTACTEUN", "VT_SALDOSCTA_MONEDA_UNeg", "UNEGOCIO"},
                 {"CTACTEVDOR", "VT_SALDOSCTA_MONEDA_VDOR", "IDVENDEDOR"}};
    for (const auto &c : casos) {
        errores.clear();
        const QString vista = QString::fromLatin1(c.vista), pivote = QString::fromLatin1(c.pivote);
        // Picks an account with a single unit or seller, which gives one value column, and with a
        // sum other than zero, so that a match cannot come from an empty total. View and column
        // are put in with arg because SQL names cannot be bound as values.
        const QString cuenta =
            valor(QStringLiteral("SELECT Cuenta FROM %1 WHERE TipoVista = 'CL' GROUP BY Cuenta HAVING COUNT(DISTINCT "
                                 "%2) = 1 AND SUM(Importe) <> 0 ORDER BY Cuenta")
                      .arg(vista, pivote))
                .toString();
        ASSERT_FALSE(cuenta.isEmpty()) << c.clave;
        p.panel.cuenta = cuenta;
        entorno.cuentaVacia = false;
        const ResultadoPlanilla r = IniciaPlanilla(base, QString::fromLatin1(c.clave), p, estado, entorno);
        EXPECT_TRUE(errores.isEmpty()) << c.clave << ": " << errores.join(u'|').toStdString();
        EXPECT_TRUE(r.completa) << c.clave;
        EXPECT_EQ(r.filasLeidas, 1) << c.clave;
        const QString html = pagina(estado.ArchTemp);
        // An account is chosen in the panel, yet the pivot page must not close with the account's
        // balance row.
        EXPECT_FALSE(html.contains(QStringLiteral("SALDO ACTUAL"))) << c.clave;
        EXPECT_TRUE(html.contains(QStringLiteral("<TD CLASS=TableSubcaption> TOTAL </TD>"))) << c.clave;
        const Currency suma = Currency::desdeVariant(
            valor(QStringLiteral("SELECT SUM(Importe) FROM %1 WHERE Cuenta = ? AND TipoVista = 'CL'").arg(vista), {cuenta}));
        ASSERT_NE(suma, Currency()) << c.clave;
        // The final total's last cell: the grand total of the row totals.
        const QStringList lineas = html.split(QStringLiteral("\r\n"));
        // Looks for the label cell as a whole line, so the index can be used to count cells from
        // it.
        const qsizetype fin = lineas.indexOf(QStringLiteral("<TD CLASS=TableSubcaption>TOTAL FINAL </TD>"));
        ASSERT_GT(fin, 0) << c.clave;
        const QString celda = QStringLiteral("<TD CLASS=TableSubcaption ALIGN=right>") + TextoImporte(suma) +
                              QStringLiteral(" </TD>");
        // The result has four columns: Cuenta, Descripcion, the single pivot value and the row
        // total. The label is at fin and the Descripcion cell at fin + 1, so the amounts are at
        // fin + 2 and fin + 3. With one pivot column both hold the same sum.
        EXPECT_EQ(lineas.mid(fin + 2, 2), (QStringList{celda, celda})) << c.clave;
    }
}

// What a server receives for the pivot keys: the condition's values written
// into the procedure's condition argument as checked literals; the embedded
// engine's procedure, given that statement, reads the same rows as with the
// values bound.
TEST_F(MotorDemo, TablaCruzadaComoLaRecibeUnServidor)
{
    p.panel.cuenta = QStringLiteral("X' or 'a'='a");
    p.panel.vendedores = QStringLiteral("1");
    PlanPlanilla plan = ArmaPlanilla(QStringLiteral("CTACTEUN"), p, estado);
    SentenciaConValores s = SentenciaParaMotor(Motor::SqlServer, plan.sentencia.sql, plan.sentencia.valores);
    // Quotes are doubled twice, once for the literal inside the condition and once for the
    // argument around it. A quote within the account therefore becomes four, as in X'''' or, while
    // the quotes that enclose the literal become two. The seller keeps its padding.
    EXPECT_EQ(s.sql, QStringLiteral("EXEC PR_CROSSTAB  'VT_SALDOSCTA_MONEDA_UNeg','UNEGOCIO','Cuenta,Descripcion','Importe',"
                                    "'SUM','      (IdVendedor=''   1'')  and (Cuenta= ''X'''' or ''''a''''=''''a'') AND "
                                    "( TipoVista IN (''CL'', ''CM'', ''CB'', ''PE'', ''MU''))',''"));
    EXPECT_TRUE(s.valores.isEmpty());
    Recordset rs;
    ASSERT_TRUE(base.AbreRecordset(s.sql, rs)) << base.Errors().descripciones().toStdString();
    EXPECT_TRUE(rs.Eof());   // no account of that name: the value did not widen the condition

    const QString cuenta = valor(QStringLiteral("SELECT Cuenta FROM VT_SALDOSCTA_MONEDA_VDOR WHERE TipoVista = 'CL' "
                                                "GROUP BY Cuenta ORDER BY COUNT(*) DESC")).toString();
    const QString vendedor = valor(QStringLiteral("SELECT IDVENDEDOR FROM VT_SALDOSCTA_MONEDA_VDOR WHERE Cuenta = ?"),
                                   {cuenta}).toString();
    p.panel.cuenta = cuenta;
    // The panel takes the bare number and ArmaPlanilla pads it again, so the spaces of the stored
    // code are trimmed first.
    p.panel.vendedores = vendedor.trimmed();
    plan = ArmaPlanilla(QStringLiteral("CTACTEVDOR"), p, estado);
    s = SentenciaParaMotor(Motor::SqlServer, plan.sentencia.sql, plan.sentencia.valores);
    // Flattens a result into "field=value" entries, row after row, so that comparing two lists
    // covers column names, values and row order at once. A statement that cannot be opened gives
    // the single entry "error", which no field entry equals, since those contain an equals sign.
    const auto filas = [this](const QString &sql, const QVariantList &v) {
        Recordset r;
        QStringList t;
        if (!base.AbreRecordset(sql, r, Cursor::SoloAdelante, Bloqueo::SoloLectura, v)) return QStringList{QStringLiteral("error")};
        for (; !r.Eof(); r.MoveNext())
            for (int i = 0; i < r.FieldCount(); ++i) t << r.nombreCampo(i) + u'=' + r.valor(i).toString();
        return t;
    };
    const QStringList ligadas = filas(plan.sentencia.sql, plan.sentencia.valores);
    // Ensures that the comparison below is not between two empty results.
    EXPECT_FALSE(ligadas.isEmpty());
    EXPECT_EQ(filas(s.sql, {}), ligadas);
}

// The voucher list of a key the engine does not know, narrowed by the
// branch, number and letter typed in the panel: the parts of the voucher id.
TEST_F(MotorDemo, ListaDeComprobantesPorSucursalNumeroYLetra)
{
    const QString id = valor(QStringLiteral("SELECT IDCOMPROBANTE FROM V_MV_CPTE WHERE TC = 'FC' ORDER BY FECHA DESC")).toString();
    // The cuts that follow rely on this length: four characters of branch, eight of number and one
    // of letter.
    ASSERT_EQ(id.size(), 13);
    // Going through an integer drops the leading zeros, so a branch "0001" is typed as "1" and a
    // number "00000123" as "123". The engine has to fill them again to match the stored id.
    const QString suc = QString::number(id.left(4).toInt()), num = QString::number(id.mid(4, 8).toInt());
    const QString letra = id.right(1);
    struct Caso {
        QString sucursal, numero, letra;
        QString donde;   // the same vouchers, read directly
    };
    // The first three cases filter by one part each, with the short form of branch and number. The
    // last gives all the parts with their zeros, so both ways of typing are covered. SQL substr
    // counts from 1, which puts the letter at position 13.
    const QList<Caso> casos{
        {suc, {}, {}, QStringLiteral("substr(IDCOMPROBANTE,1,4) = '%1'").arg(id.left(4))},
        {{}, num, {}, QStringLiteral("substr(IDCOMPROBANTE,5,8) = '%1'").arg(id.mid(4, 8))},
        {{}, {}, letra, QStringLiteral("substr(IDCOMPROBANTE,13,1) = '%1'").arg(letra)},
        {id.left(4), id.mid(4, 8), letra, QStringLiteral("IDCOMPROBANTE = '%1'").arg(id)},
    };
    for (const Caso &c : casos) {
        errores.clear();
        // All the parts are assigned on every pass, empty ones included, so that no filter of the
        // previous case remains.
        p.sucursal = c.sucursal;
        p.numero = c.numero;
        p.letra = c.letra;
        p.tiposComprobante = QStringLiteral("FC");
        const ResultadoPlanilla r = IniciaPlanilla(base, QStringLiteral("FC"), p, estado, entorno);
        EXPECT_TRUE(errores.isEmpty()) << c.donde.toStdString() << ": " << errores.join(u'|').toStdString();
        EXPECT_TRUE(r.completa) << c.donde.toStdString();
        const int filas = valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE WHERE TC = 'FC' AND ") + c.donde).toInt();
        EXPECT_GT(filas, 0) << c.donde.toStdString();
        EXPECT_EQ(r.filasLeidas, filas) << c.donde.toStdString();
        // The id was the source of every filter, so it must be listed in each case; equal counts
        // alone would not show that the right vouchers came out.
        EXPECT_TRUE(pagina(estado.ArchTemp).contains(id)) << c.donde.toStdString();
    }
}

// The Excel command on a planilla key: the statement goes to the export, no
// page file is made, the page shown stays and the run's flags are kept.
TEST_F(MotorDemo, ExcelNoEscribePagina)
{
    estado.ExportarExcel = true;
    // A made-up name that no run would give, so that any change to the current page shows up.
    estado.ArchTemp = QStringLiteral("anterior.htm");
    // Lists the folder again at each call, so it can be used after both runs. The pattern fits the
    // page names, which start with C and end in .htm.
    const auto paginas = [this] {
        return QDir(carpeta.path()).entryList({QStringLiteral("C*.htm")}, QDir::Files);
    };
    // No export function has been set yet. The run reports that through excelNoDisponible and does
    // not complete, but it raises no error either.
    ResultadoPlanilla r = IniciaPlanilla(base, QStringLiteral("ARTICULOS_FRANQUICIA3"), p, estado, entorno);
    EXPECT_TRUE(r.excelNoDisponible);
    EXPECT_FALSE(r.completa);
    EXPECT_EQ(estado.ArchTemp, QStringLiteral("anterior.htm"));
    EXPECT_TRUE(paginas().isEmpty());
    EXPECT_TRUE(estado.FechasVisibles);
    EXPECT_TRUE(errores.isEmpty());

    SentenciaPlanilla exportada;
    QString titulo;
    // The function captures by reference, so what it receives is left in exportada and titulo for
    // the checks after the run.
    entorno.exportaExcel = [&](const SentenciaPlanilla &s, const QString &t) {
        exportada = s;
        titulo = t;
    };
    PlanPlanilla plan;
    r = IniciaPlanilla(base, QStringLiteral("CTACTEx"), p, estado, entorno, &plan);
    EXPECT_FALSE(r.excelNoDisponible);
    // The export must get the same statement and values as the plan, with the values still apart
    // from the SQL.
    EXPECT_EQ(exportada.sql, plan.sentencia.sql);
    EXPECT_EQ(exportada.valores, plan.sentencia.valores);
    EXPECT_EQ(titulo, estado.Titulo);
    EXPECT_EQ(estado.CamposLink, QStringLiteral("Cuenta"));
    EXPECT_TRUE(paginas().isEmpty());
}

TEST_F(MotorDemo, ElTituloDiceElPeriodoElegido)
{
    // Dates typed head the page with them; no dates at all, as "Todo", by
    // its name (the page then reads the whole history).
    struct Caso {
        const char *desde, *hasta, *periodo;
    };
    for (const Caso &c : {Caso{"01/01/2026", "30/06/2026", " - Periodo 01/01/2026 al 30/06/2026 | "},
                          Caso{"", "", " - Periodo Todo | "}, Caso{"01/01/1980", "31/12/2220", " - Periodo Todo | "}}) {
        p.panel.desde = QLatin1StringView(c.desde);
        p.panel.hasta = QLatin1StringView(c.hasta);
        PlanPlanilla plan;
        const ResultadoPlanilla r = IniciaPlanilla(base, QStringLiteral("CTACTEx"), p, estado, entorno, &plan);
        EXPECT_TRUE(r.completa) << c.desde;
        EXPECT_TRUE(plan.titulo.contains(QLatin1StringView(c.periodo))) << plan.titulo.toStdString();
        EXPECT_EQ(estado.Titulo, plan.titulo);
    }
}

TEST_F(MotorDemo, CancelarDetieneLaPagina)
{
    int filas = 0;
    // The counter goes up with each call to procesaEventos, not with each row read: the flag is
    // raised at the fifth call, when the run has counted three rows. Moving or adding calls in the
    // engine would change the expected figure below.
    entorno.procesaEventos = [&] {
        if (++filas == 5) estado.CancelarProceso = true;
    };
    const ResultadoPlanilla r = IniciaPlanilla(base, QStringLiteral("CCDET"), p, estado, entorno);
    EXPECT_TRUE(r.cancelada);
    EXPECT_FALSE(r.completa);
    EXPECT_EQ(r.filasLeidas, 3);
    // The engine must lower the flag itself once it has stopped, or the next run would find it
    // already raised.
    EXPECT_FALSE(estado.CancelarProceso);
    const QString html = pagina(estado.ArchTemp);
    // A cancelled page has no final total, as it would cover only part of the rows, but its HTML
    // is still closed so that it can be shown.
    EXPECT_FALSE(html.contains(QStringLiteral("TOTAL FINAL")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</body></html>\r\r\n")));
}

// The balances page lists one balance per account and has no account
// groups: it ends with no "SALDO ACTUAL" row (which would read the balance of
// an empty account code, 0.00, under the account's own balance).
TEST_F(MotorDemo, SaldosSinGrupoDeCuentaNoCierranConSaldoCero)
{
    const QString cuenta = valor(QStringLiteral("SELECT Cuenta FROM VT_SALDOSCTA_MONEDA WHERE TipoVista = 'CL' AND "
                                                "Importe > 1000 ORDER BY Importe DESC"))
                               .toString();
    ASSERT_FALSE(cuenta.isEmpty());
    // Runs once with the account chosen and once with all of them, since the balance row must be
    // missing in both cases.
    for (const QString &filtro : {cuenta, QString()}) {
        p.panel.cuenta = filtro;
        const QString html = corre(QStringLiteral("CTACTEx"));
        EXPECT_TRUE(html.contains(QStringLiteral("TOTAL FINAL")));
        EXPECT_FALSE(html.contains(QStringLiteral("SALDO ACTUAL"))) << filtro.toStdString();
    }
    // A page grouped by account still closes each group with its balance.
    p.panel.cuenta = cuenta;
    // Uses the same account as before, which shows that the row was missing above because of the
    // kind of page and not because of the account.
    EXPECT_TRUE(corre(QStringLiteral("CCDET")).contains(QStringLiteral("SALDO ACTUAL")));
}
