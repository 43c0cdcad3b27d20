// Printing one accounting entry: the request handed to the report output
// (layout, selection, formulas, subreport, destination) and the PDF of the
// entry, whose lines and totals are the entry's rows.

#include "demo_numeracion_prueba.h"
#include "platform/currency.h"
#include "platform/salida_reporte.h"
#include "platform/salida_reporte_componente.h"
#include "support/lector_xlsx.h"
#include "vouchers/numbering/imprime_asiento.h"

#include <QLocale>

namespace {

// Stands for the preview window and the printer: keeps each request and
// writes what it would show as a PDF.
struct PresentadorPdf : PresentadorReporte {
    explicit PresentadorPdf(QString carpeta) : carpeta(std::move(carpeta)) {}
    bool Avance(const QString &, qint64) override { return true; }
    void FinLectura() override {}
    ResultadoSalida Muestra(const TablaReporte &t, const SolicitudReporte &s) override { return guarda(t, s); }
    ResultadoSalida Imprime(const TablaReporte &t, const SolicitudReporte &s) override { return guarda(t, s); }
    // Both destinations end here, so a test sees the same record for screen and printer. The table
    // is copied because the argument is a reference, and the tests look at it after the print has
    // returned.
    ResultadoSalida guarda(const TablaReporte &t, const SolicitudReporte &s)
    {
        pedidos << s;
        tablas.push_back(t);
        // The request is already in the list, so numbering starts at asiento1.pdf. Each print gets
        // its own file and pdf names the latest.
        pdf = carpeta + QStringLiteral("/asiento%1.pdf").arg(pedidos.size());
        return EscribeTablaReporte(t, FormatoSalida::Pdf, pdf);
    }
    QString carpeta, pdf;
    QList<SolicitudReporte> pedidos;
    std::vector<TablaReporte> tablas;
};

// Fixture that sends the reports to the recording presenter and points the report folder variable
// at the layouts of the tests. Both settings outlive a test, so TearDown undoes them.
class ImprimeAsientos : public DemoNumeracion {
protected:
    void SetUp() override
    {
        DemoNumeracion::SetUp();
        // Kept for TearDown. An unset variable and an empty one both read as empty here, so both
        // end up unset there.
        anterior_ = qgetenv("V_TESKA_REPORTES");
        qputenv("V_TESKA_REPORTES", QByteArrayLiteral(CARPETA_REPORTES));
        FijaPresentadorReporte(&presentador);
    }
    void TearDown() override
    {
        // The presenter is a member of this fixture and is registered by address, so it must be
        // withdrawn before the fixture is destroyed.
        FijaPresentadorReporte(nullptr);
        if (anterior_.isEmpty()) qunsetenv("V_TESKA_REPORTES");
        else qputenv("V_TESKA_REPORTES", anterior_);
        DemoNumeracion::TearDown();
    }

    // The latest entry with at least that many lines: its voucher and key.
    struct Entrada {
        // Everything is kept as text, the form in which it is passed on to ImprimeAsiento. An
        // empty tc means that no entry was found, which callers check before using the rest.
        QString tc, sucursal, numero, letra, mes, asiento, periodo;
    };
    // Groups the lines by voucher and entry key, keeps the groups with enough lines and takes the
    // first in descending period, month and number. The condition is pasted into the SQL, so it
    // must be a valid expression over MV_ASIENTOS; the line count is bound.
    Entrada entrada(const QString &condicion, int renglones = 3)
    {
        Recordset rs;
        EXPECT_TRUE(base().AbreRecordset(QStringLiteral("SELECT TC, SUCURSAL, NUMERO, LETRA, Mes_Operativo, [NUMERO ASIENTO], "
                                                        "PERIODO FROM MV_ASIENTOS WHERE ") + condicion
                                             + QStringLiteral(" GROUP BY TC, SUCURSAL, NUMERO, LETRA, Mes_Operativo, "
                                                              "[NUMERO ASIENTO], PERIODO HAVING COUNT(*) >= ? ORDER BY "
                                                              "PERIODO DESC, Mes_Operativo DESC, [NUMERO ASIENTO] DESC"),
                                         rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {renglones}))
            << base().Errors().descripciones().toStdString();
        Entrada e;
        if (rs.vacio()) return e;
        e = {rs.valor(0).toString(), rs.valor(1).toString(), rs.valor(2).toString(), rs.valor(3).toString(),
             rs.valor(4).toString(), rs.valor(5).toString(), rs.valor(6).toString()};
        return e;
    }

    // dir belongs to a base class, so it is already constructed when this initializer asks for its
    // path.
    PresentadorPdf presentador{dir.path()};
    QByteArray anterior_;
};

QString importe(const Currency &c)
{
    // Uses the default locale, so the separators follow it: 1234.5 is "1,234.50" in US English.
    // The searches in the PDF text depend on the report writing amounts the same way.
    return QLocale().toString(c.aDouble(), 'f', 2);
}

} // namespace

TEST_F(ImprimeAsientos, PideElReporteConLaSeleccionLasFormulasYElDestino)
{
    DLL_Print &impresion = ctx.gImpresion();
    // The three flags at the end are, in order, cost centres, screen instead of printer, and the
    // 80 mm layout. The padded texts show what gets trimmed.
    ImprimeAsiento(QStringLiteral("FC "), QStringLiteral("0001"), QStringLiteral("00000012"), QStringLiteral("A"),
                   QStringLiteral(" 6"), QStringLiteral(" 45 "), QStringLiteral("2025"), false, true, false);
    ASSERT_EQ(presentador.pedidos.size(), 1);
    SolicitudReporte s = presentador.pedidos.last();
    EXPECT_EQ(NombreReporte(s.archivoReporte), QStringLiteral("Asientos"));
    // The voucher type and the entry number lose their blanks, but the month keeps its leading
    // one, hence the two spaces before the 6. The period is quoted as text; month and entry number
    // are not.
    EXPECT_EQ(s.formulaSeleccion,
              QStringLiteral("{MV_ASIENTOS.PERIODO} = '2025' AND {MV_ASIENTOS.TC} = 'FC' AND {MV_ASIENTOS.SUCURSAL} = '0001' "
                             "AND {MV_ASIENTOS.NUMERO} = '00000012' AND {MV_ASIENTOS.LETRA} = 'A' AND "
                             "{MV_ASIENTOS.MES_OPERATIVO} =  6 AND {MV_ASIENTOS.NUMERO ASIENTO} = 45"));
    // The first formula is empty and the company name comes second, which is why the checks
    // further down read value(1).
    EXPECT_EQ(s.formulas, (QStringList{QString(), QStringLiteral("EMPRESA = 'Distribuidora Teska S.A.'"),
                                       QStringLiteral("ENQUEMONEDA = '1'")}));
    EXPECT_TRUE(s.subreportes.isEmpty());
    EXPECT_EQ(s.destino, DestinoReporte::Pantalla);
    EXPECT_EQ(impresion.Destino, DLL_Print::DestinoPantalla);
    EXPECT_TRUE(s.eligeImpresora);

    // Period 0: the voucher alone; to the printer; the 80 mm layout.
    ImprimeAsiento(QStringLiteral("FC"), QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("B"),
                   QStringLiteral("x"), QStringLiteral("y"), 0, false, false, true);
    s = presentador.pedidos.last();
    EXPECT_EQ(NombreReporte(s.archivoReporte), QStringLiteral("Asientos_80mm"));
    // With period 0 the month and entry texts are not looked at: "x" and "y" neither reach the
    // selection nor raise the error that a bad number raises when a period is given.
    EXPECT_EQ(s.formulaSeleccion, QStringLiteral("{MV_ASIENTOS.TC} = 'FC' AND {MV_ASIENTOS.SUCURSAL} = '1' AND "
                                                 "{MV_ASIENTOS.NUMERO} = '12' AND {MV_ASIENTOS.LETRA} = 'B'"));
    EXPECT_EQ(s.destino, DestinoReporte::Impresora);
    EXPECT_EQ(impresion.Destino, DLL_Print::DestinoImpresora);
    EXPECT_TRUE(s.eligeImpresora);

    // Cost centres win over 80 mm; the subreport reads the entry's cost-centre rows.
    ImprimeAsiento(QStringLiteral("FC"), QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("B"),
                   QStringLiteral("6"), QStringLiteral("45"), 2025, true, true, true);
    s = presentador.pedidos.last();
    EXPECT_EQ(NombreReporte(s.archivoReporte), QStringLiteral("AsientoCCosto"));
    // One text holds the subreport's name, a bar and its selection. The selection goes by period,
    // month and entry number, without the voucher's fields.
    EXPECT_EQ(s.subreportes, QStringList{QStringLiteral("AsientoSueldosCC|({MV_ASIENTOSCCOSTO.PERIODO} = '2025' AND "
                                                        "{MV_ASIENTOSCCOSTO.MES_OPERATIVO} = 6 AND "
                                                        "{MV_ASIENTOSCCOSTO.NUMERO ASIENTO} = 45)")});

    // A company name with an apostrophe stays one text; no name stored: one blank.
    ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'O''Higgins S.A.' WHERE CLAVE = 'NOMBRE'"));
    ImprimeAsiento(QStringLiteral("FC"), QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("B"), {}, {}, 0,
                   false, true, false);
    // The apostrophe is doubled inside the formula, where a single one would end the text after
    // the O. The heading of the table, checked next, has the evaluated name with just one.
    EXPECT_EQ(presentador.pedidos.last().formulas.value(1), QStringLiteral("EMPRESA = 'O''Higgins S.A.'"));
    EXPECT_EQ(presentador.tablas.back().encabezado, QStringList{QStringLiteral("O'Higgins S.A.")});
    ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'NOMBRE'"));
    ImprimeAsiento(QStringLiteral("FC"), QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("B"), {}, {}, 0,
                   false, true, false);
    EXPECT_EQ(presentador.pedidos.last().formulas.value(1), QStringLiteral("EMPRESA = ' '"));

    // What is not a number never reaches the formula: the caller gets the error.
    const int antes = presentador.pedidos.size();
    // The month stands unquoted in the selection, so this text would become part of the condition
    // instead of a value to compare with.
    EXPECT_THROW(ImprimeAsiento(QStringLiteral("FC"), QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("B"),
                                QStringLiteral("6 or 1 = 1"), QStringLiteral("45"), 2025, false, true, false),
                 ErrorEjecucion);
    EXPECT_THROW(ImprimeAsiento(QStringLiteral("FC"), QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("B"),
                                QStringLiteral("6"), QStringLiteral("45"), QStringLiteral("dos mil"), false, true, false),
                 ErrorEjecucion);
    // The count is unchanged, so the error is raised before a request is handed to the presenter.
    EXPECT_EQ(presentador.pedidos.size(), antes);
}

TEST_F(ImprimeAsientos, ElPdfTieneLosRenglonesYTotalesDelAsiento)
{
    const Entrada e = entrada(QStringLiteral("TC = 'FC'"));
    ASSERT_FALSE(e.tc.isEmpty());
    ImprimeAsiento(e.tc, e.sucursal, e.numero, e.letra, e.mes, e.asiento, e.periodo, false, true, false);
    ASSERT_EQ(presentador.pedidos.size(), 1);
    const QString texto = TextoPdf(presentador.pdf);
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext must read the file";
    // Runs of blanks and line breaks become single spaces, so the searches below do not depend on
    // how the PDF text is laid out in columns.
    const QString plano = texto.simplified();

    // The entry's rows, in order, each with its account and amount, and the totals.
    Recordset rs;
    ASSERT_TRUE(base().AbreRecordset(QStringLiteral("SELECT CUENTA, [DEBE-HABER], IMPORTE FROM MV_ASIENTOS WHERE TC = ? "
                                                    "AND SUCURSAL = ? AND NUMERO = ? AND LETRA = ? AND Mes_Operativo = ? "
                                                    "AND [NUMERO ASIENTO] = ? AND PERIODO = ? ORDER BY SECUENCIA, ID"),
                                     rs, Cursor::SoloAdelante, Bloqueo::SoloLectura,
                                     {e.tc, e.sucursal, e.numero, e.letra, e.mes, e.asiento, e.periodo}));
    Currency debe, haber;
    int renglones = 0;
    // Position of the last account found. Each search starts from it, so an account printed before
    // those of earlier rows is not found and the order of the lines is checked too.
    qsizetype desde = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++renglones;
        const Currency imp = Currency::desdeVariant(rs.valor(2));
        (rs.valor(1).toString() == u"D" ? debe : haber) += imp;
        const qsizetype en = plano.indexOf(rs.valor(0).toString(), desde);
        EXPECT_GE(en, 0) << rs.valor(0).toString().toStdString();
        // A missing account leaves the position alone. Storing the -1 would make the next search
        // start at the last character and fail as well, hiding which row was wrong.
        if (en >= 0) desde = en;
        EXPECT_TRUE(plano.indexOf(importe(imp), desde) >= 0) << importe(imp).toStdString();
    }
    ASSERT_GE(renglones, 3);
    // The entry balances in the database itself, so the printed totals checked below must be the
    // same amount twice.
    EXPECT_EQ(debe, haber);
    // Refers to an element of the vector, so it must not be used after the next print, which adds
    // another and may move them.
    const TablaReporte &t = presentador.tablas.back();
    int detalle = 0;
    // Adds 1 for each detail line; lines of other classes that are drawn do not count.
    for (const LineaReporte &l : t.lineasADibujar()) detalle += l.clase == LineaReporte::Detalle;
    EXPECT_EQ(detalle, renglones);
    // Debit total, one space, credit total: they must stand side by side in the flattened text.
    EXPECT_TRUE(plano.contains(importe(debe) + u' ' + importe(haber))) << plano.toStdString();
    EXPECT_TRUE(plano.contains(QStringLiteral("Distribuidora Teska S.A.")));
    // toInt drops any leading zeros, so the title is expected as "Asiento 6 - 45", without the
    // padding used by ExisteAsientoComprobante.
    EXPECT_TRUE(plano.contains(QStringLiteral("Asiento %1 - %2").arg(e.mes.toInt()).arg(e.asiento.toInt())))
        << plano.left(600).toStdString();

    // The cost-centre layout of a register whose cost-centre entries share
    // the ledger's numbering, and the 80 mm layout, from the same rows.
    ImprimeAsiento(e.tc, e.sucursal, e.numero, e.letra, e.mes, e.asiento, e.periodo, false, false, true);
    EXPECT_EQ(presentador.tablas.back().filas.size(), renglones);
    // One line is enough here, as this entry is chosen for its cost-centre rows.
    const Entrada pg = entrada(QStringLiteral("Tipo_Reg = 'PG'"), 1);
    ASSERT_FALSE(pg.tc.isEmpty());
    ImprimeAsiento(pg.tc, pg.sucursal, pg.numero, pg.letra, pg.mes, pg.asiento, pg.periodo, true, true, false);
    ASSERT_EQ(presentador.tablas.back().subreportes.size(), 1u);
    const TablaReporte &cc = presentador.tablas.back().subreportes.front();
    ASSERT_EQ(cc.filas.size(), 1);
    // Column 3 of the subreport's rows holds the entry number. Comparing as integers ignores
    // padding.
    EXPECT_EQ(cc.filas.first().value(3).toInt(), pg.asiento.toInt());
    // By voucher alone (period 0), the same cost-centre rows.
    ImprimeAsiento(pg.tc, pg.sucursal, pg.numero, pg.letra, {}, {}, 0, true, true, false);
    // Read again from back() because the print above added a new table.
    EXPECT_EQ(presentador.tablas.back().subreportes.front().filas.size(), 1);
}
