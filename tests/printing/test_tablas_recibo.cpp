// The receipt and payment-order print tables built from the demo documents
// of branch 0092: every row and formula against direct questions to the
// database, both pairings, the listed credit note, the header's totals,
// padding and copies, two workstations, refused statements and failures put
// to the operator, and the workbench entries.

#include "banco/banco.h"
#include "core/configuracion.h"
#include "core/demo_prueba.h"
#include "core/errores.h"
#include "core/formato.h"
#include "core/importe_letras.h"
#include "core/sesion.h"
#include "platform/fechas.h"
#include "platform/sqlite_funciones.h"
#include "platform/utilidades.h"
#include "printing/receipt_tables/generador_recibos.h"

#include <QFile>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The workstation identity that SetUp puts in the session. The builds store it in USUARIO of
// AUX_MV_CPTE, so it is also the key by which filas() finds this workstation's rows again.
const QString kPuesto = QStringLiteral("PUESTO1|ANA");
// The supplier's account. The payment tests pass it to the build and filter the purchase vouchers
// and entry lines by it, since a purchase is looked up by its account as well as its number.
const QString kProveedor = QStringLiteral("211010006");

using Fila = QVariantMap;

// Joins branch, number and letter with no separator, the form in which IDCOMPROBANTE is stored:
// Id("00000004", 'A') gives 009200000004A. The default letter X is the one construye() passes for
// the document being printed.
QString Id(const char *numero, char letra = 'X') { return QStringLiteral("0092") + QLatin1StringView(numero) + QChar(letra); }

class RecibosDemo : public EntornoDemo {
protected:
    void SetUp() override
    {
        // The base fixture goes first: the lines below already use ctx and the directory that
        // holds the demo database.
        EntornoDemo::SetUp();
        DLL_BaseDatos &b = ctx.gBase();
        b.Servidor = QStringLiteral("SQLITE");
        b.BaseDeDatos = dir.filePath(QStringLiteral("DEMO.db"));
        bool blanco = false;
        b.OpenServerADODB(blanco, 3, QString());
        ASSERT_TRUE(b.Conectado());
        // The session is filled in before EntornoImpresionSesion() is called, because the tests
        // use that environment as it comes and then expect their rows under kPuesto. Setting the
        // identity afterwards would leave filas() looking under another key.
        ctx.sesion.gIdentidadPuesto = kPuesto;
        ctx.sesion.gCantidadDecimales = QStringLiteral("2");
        entorno = EntornoImpresionSesion();
    }

    DLL_BaseDatos &base() { return ctx.gBase(); }

    // Runs one build and hands back its formulas. By default it asks for one copy, no padding
    // (items of -1) and this workstation's environment; a test passes otro to build as another
    // workstation. The account is left empty for receipts and given for payments.
    QStringList construye(const char *tc, const char *numero, const QString &cuenta = {}, qint64 copias = 1,
                          qint64 items = -1, const EntornoImpresion *otro = nullptr)
    {
        // The list goes in with one empty element, so that formula n is found at index n. A
        // completed build leaves 13 elements, the empty one and twelve formulas; a build that is
        // aborted or finds no data leaves the single empty one.
        QStringList formulas{QString()};
        GeneraAuxiliarRecibo_PagoCobranza(otro ? *otro : entorno, QLatin1StringView(tc), QStringLiteral("0092"),
                                          QLatin1StringView(numero), QStringLiteral("X"), cuenta, formulas, copias,
                                          items);
        return formulas;
    }

    // Reads the rows of one workstation in ID order, which is the order they were inserted: the
    // rows of copy 1, its blank rows, then the next copy. The tests address rows by position, so
    // they depend on this order.
    QVector<Fila> filas(const QString &puesto = kPuesto)
    {
        QVector<Fila> r;
        Recordset rs;
        EXPECT_TRUE(base().AbreRecordset(QStringLiteral("SELECT * FROM AUX_MV_CPTE WHERE USUARIO = ? ORDER BY ID"), rs,
                                         Cursor::SoloAdelante, Bloqueo::SoloLectura, {puesto}));
        // EXPECT_TRUE above does not stop the test when the query fails, so the loop checks that
        // the recordset is open and an unreadable table gives an empty list.
        for (; rs.estaAbierto() && !rs.Eof(); rs.MoveNext()) {
            Fila f;
            // Names are put in upper case so that a field is found however the table or the query
            // spells it: the column written Tipo in one of the inserts below is read here as TIPO.
            for (int i = 0; i < rs.FieldCount(); ++i) f.insert(rs.nombreCampo(i).toUpper(), rs.valor(i));
            r << f;
        }
        return r;
    }

    // The same reading for a free query, with the values bound to its question marks in order.
    // This is how the tests get their expected figures from the database without going through the
    // generator.
    QVector<Fila> lee(const QString &sql, const QVariantList &valores = {})
    {
        QVector<Fila> r;
        Recordset rs;
        EXPECT_TRUE(base().AbreRecordset(sql, rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, valores)) << sql.toStdString();
        for (; rs.estaAbierto() && !rs.Eof(); rs.MoveNext()) {
            Fila f;
            for (int i = 0; i < rs.FieldCount(); ++i) f.insert(rs.nombreCampo(i).toUpper(), rs.valor(i));
            r << f;
        }
        return r;
    }

    // An amount of the database as the left column prints it.
    static QString importe(const QVariant &v)
    {
        // The third argument is 0 here and 1 in total(), and it decides the thousands separator:
        // 102850 prints as 102850,00 in a column and as 102.850,00 in a formula. Swapping the two
        // helpers makes the comparisons fail.
        return FmtMoneda(TextoDeNumero(Currency::desdeVariant(v)), 2, 0, 0);
    }
    // A total as a formula prints it.
    static QString total(const Currency &c) { return FmtMoneda(TextoDeNumero(c), 2, 1, 0); }

    // A null field and an empty one both come out as an empty string here, so checks that must
    // tell them apart use nula().
    static QString c(const Fila &f, const char *columna) { return f.value(QLatin1StringView(columna)).toString(); }
    // A name that is not in the row also counts as null, so the column has to be written in upper
    // case, as the readers store it, for this check to mean anything.
    static bool nula(const Fila &f, const char *columna) { return f.value(QLatin1StringView(columna)).isNull(); }

    // Only the key fields: nothing in either column.
    static bool soloClave(const Fila &f)
    {
        // Goes through the thirteen printed columns. A padding row does not pass, because its
        // COLUMNA4 holds two spaces and not a null; this tells the rows of retentions and
        // discounts from the blank ones.
        for (int i = 1; i <= 13; ++i)
            if (!f.value(QStringLiteral("COLUMNA%1").arg(i)).isNull()) return false;
        return true;
    }

    void dato(const QString &clave, const QString &valor)
    {
        base().EjecutaSQL(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ?"), {clave});
        if (!valor.isNull())
            base().EjecutaSQL(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', ?, ?)"),
                              {clave, valor});
        InvalidaCacheCfg();
    }

    // The left column of the applied rows against the application table and
    // the origin vouchers, as the sales side keeps them.
    void comparaAplicadas(const QVector<Fila> &f, const QString &tc, const QString &id)
    {
        // Several applications to one origin voucher are added into one group, as the table prints
        // one row for it. The ORDER BY has to follow the order of the printed rows, because group
        // k is compared with row k.
        const QVector<Fila> grupos = lee(
            QStringLiteral("SELECT TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, SUM(IMPORTE) AS IMPORTE "
                           "FROM MV_APLICACION WHERE TC_PRINT = ? AND IDCOMPROBANTE_PRINT = ? GROUP BY TCO_ORIGEN, "
                           "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN ORDER BY TCO_ORIGEN, IDCOMPROBANTE_ORIGEN"),
            {tc, id});
        // There may be more rows than groups, when means of payment or credit notes go on below
        // the last applied voucher. A failed ASSERT here leaves this helper but not the test that
        // called it.
        ASSERT_GE(f.size(), grupos.size());
        for (qsizetype k = 0; k < grupos.size(); ++k) {
            const Fila &g = grupos[k];
            const QString origen = c(g, "SUCURSAL_ORIGEN") + c(g, "NUMERO_ORIGEN") + c(g, "LETRA_ORIGEN");
            EXPECT_EQ(c(f[k], "COLUMNA2"), c(g, "TCO_ORIGEN") + u'-' + origen) << k;
            EXPECT_EQ(c(f[k], "COLUMNA3"), importe(g["IMPORTE"])) << k;
            // Exactly one balance row is demanded for each origin. The pro-forma invoice has none,
            // so its test checks the columns itself and does not call this helper.
            const QVector<Fila> saldo = lee(QStringLiteral("SELECT SALDO FROM VE_SALDOAPLICACION WHERE TCO_ORIGEN = ? "
                                                           "AND SUCURSAL_ORIGEN = ? AND NUMERO_ORIGEN = ? AND "
                                                           "LETRA_ORIGEN = ?"),
                                            {g["TCO_ORIGEN"], g["SUCURSAL_ORIGEN"], g["NUMERO_ORIGEN"], g["LETRA_ORIGEN"]});
            ASSERT_EQ(saldo.size(), 1) << k;
            EXPECT_EQ(c(f[k], "COLUMNA11"), importe(saldo[0]["SALDO"])) << k;
            const QVector<Fila> v = lee(QStringLiteral("SELECT FECHA, IMPORTE FROM V_MV_CPTE WHERE TC = ? AND IDCOMPROBANTE = ?"),
                                        {g["TCO_ORIGEN"], origen});
            // Without a sales voucher there is no date or total to compare with; the name, the
            // applied amount and the balance have been checked by then.
            if (v.isEmpty()) continue;
            EXPECT_EQ(c(f[k], "COLUMNA1"), teska::textoFecha(v[0]["FECHA"].toDateTime())) << k;
            EXPECT_EQ(c(f[k], "COLUMNA9"), importe(v[0]["IMPORTE"])) << k;
        }
    }

    // Taken from the session in SetUp. A test that needs another workstation copies it and changes
    // the identity in the copy, so this one stays valid for the default builds.
    EntornoImpresion entorno;
};

// ---- receipts -----------------------------------------------------------------

TEST_F(RecibosDemo, ReciboPorAplicacionesContraLaBase)
{
    const QString id = Id("00000002");
    const QStringList formulas = construye("CB", "00000002");
    const QVector<Fila> f = filas();
    ASSERT_EQ(f.size(), 4);   // three applied vouchers, then the credit note
    // The key fields are the same in the four rows, the credit note's included. TIPO is the number
    // of the copy, kept as text, and is 1 because a single copy was asked for.
    for (const Fila &r : f) {
        EXPECT_EQ(c(r, "USUARIO"), kPuesto);
        EXPECT_EQ(c(r, "TC"), QStringLiteral("CB"));
        EXPECT_EQ(c(r, "IDCOMPROBANTE"), id);
        EXPECT_EQ(r["IDCOMPLEMENTO"].toInt(), 0);
        EXPECT_EQ(c(r, "TIPO"), QStringLiteral("1"));
    }
    comparaAplicadas(f, QStringLiteral("CB"), id);
    // Fixed figures beside the comparison with the database: they pin the demo data itself, so a
    // change in it shows up here instead of moving both sides of the comparison together.
    EXPECT_EQ(c(f[0], "COLUMNA2"), QStringLiteral("FC-009200000004A"));
    EXPECT_EQ(c(f[0], "COLUMNA3"), QStringLiteral("48400,00"));
    // Two applications to the same invoice in one row: 10000 from the receipt and 2420 from the
    // credit note make 12420, and 11780 remains owing.
    EXPECT_EQ(c(f[2], "COLUMNA3"), QStringLiteral("12420,00"));   // the receipt's and the credit note's
    EXPECT_EQ(c(f[2], "COLUMNA11"), QStringLiteral("11780,00"));

    // Row 1 beside the cash line, row 2 beside the change given back; the
    // customer's line is passed over; row 3 has no means.
    EXPECT_EQ(c(f[0], "COLUMNA4"), QStringLiteral("Caja Pesos"));
    EXPECT_EQ(c(f[0], "COLUMNA8"), QStringLiteral("88850,00"));
    // The currency code is padded on the left to four characters, while the rate in COLUMNA12 is
    // plain text; for pesos both are 1, so the padding is what tells them apart here.
    EXPECT_EQ(c(f[0], "COLUMNA10"), QStringLiteral("   1"));
    EXPECT_EQ(c(f[0], "COLUMNA12"), QStringLiteral("1"));
    EXPECT_TRUE(nula(f[0], "COLUMNA13"));   // paired by the applied vouchers
    // In a receipt of type CB the change is a line on the other side of the entry and prints with
    // a minus sign. CBCT, tested further down, keeps it positive.
    EXPECT_EQ(c(f[1], "COLUMNA8"), QStringLiteral("-200,00"));
    EXPECT_TRUE(nula(f[2], "COLUMNA4"));
    EXPECT_TRUE(nula(f[2], "COLUMNA8"));

    // The credit note applied in the same operation.
    EXPECT_TRUE(nula(f[3], "COLUMNA2"));
    // The credit note stands among the means of payment, with its own amount in COLUMNA8, and not
    // among the applied vouchers. That is why it counts in the total of the means below.
    EXPECT_EQ(c(f[3], "COLUMNA4"), QStringLiteral("NC"));
    EXPECT_EQ(c(f[3], "COLUMNA6"), QStringLiteral("NC 009200000001A"));
    EXPECT_EQ(c(f[3], "COLUMNA8"), QStringLiteral("2420,00"));
    EXPECT_EQ(c(f[3], "COLUMNA10"), QStringLiteral("   1"));

    ASSERT_EQ(formulas.size(), 13);
    EXPECT_EQ(formulas[0], QString());
    const Currency cpte = Currency::desdeVariant(
        lee(QStringLiteral("SELECT SUM(IMPORTE) AS T FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE IN (?, ?, ?)"),
            {Id("00000004", 'A'), Id("00000005", 'A'), Id("00000006", 'A')})[0]["T"]);
    EXPECT_EQ(formulas[1], QStringLiteral("Prm_ImporteCpte = '") + total(cpte) + u'\'');
    EXPECT_EQ(formulas[1], QStringLiteral("Prm_ImporteCpte = '102.850,00'"));
    // This formula alone is written with a decimal point and no thousands separator, 91070.00
    // where its neighbours would have 91.070,00. The report receives it in that form, so the
    // difference has to be kept.
    EXPECT_EQ(formulas[2], QStringLiteral("Prm_ImporteAplicado = '91070.00'"));
    EXPECT_EQ(formulas[3], QStringLiteral("Prm_ImporteSaldo = '11.780,00'"));
    // The expected text is built from the same helpers the program offers, and the next check
    // fixes the literal words, so that an error in those helpers is noticed too. Capitalising
    // every word also turns the joining "y" into "Y".
    EXPECT_EQ(formulas[4], QStringLiteral("Prm_ImporteEnLetras = '")
                               + CapitalizaPalabras(ImporteEnLetras(QStringLiteral("91070"), 0, QStringLiteral("Pesos")))
                               + u'\'');
    EXPECT_TRUE(formulas[4].startsWith(QStringLiteral("Prm_ImporteEnLetras = 'Noventa Y Un Mil Setenta Pesos Con 00/100")))
        << formulas[4].toStdString();
    // The means add up to 88850 in cash, less 200 of change, plus 2420 of the credit note: 91070,
    // equal to the amount applied, which is why TOTAL further down is zero.
    EXPECT_EQ(formulas[5], QStringLiteral("Prm_ImporteMP = '91.070,00'"));
    // The three retentions, SUSS and the discount are written even when the receipt has none of
    // them, as 0,00, so the positions of the formulas after them do not move.
    for (int i : {6, 7, 8, 9, 10}) EXPECT_TRUE(formulas[i].endsWith(QStringLiteral(" = '0,00'"))) << i;
    EXPECT_EQ(formulas[11], QStringLiteral("Prm_Concepto = 'Cobranza facturas 4, 5 y 6'"));
    EXPECT_EQ(formulas[12], QStringLiteral("TOTAL =  '0,00'"));
    EXPECT_EQ(log(), QString());
    EXPECT_TRUE(cajas.llamadas.isEmpty());
}

TEST_F(RecibosDemo, ReciboPorAsientosConCadaMedio)
{
    const QString id = Id("00000003");
    // A SUSS retention kept in the header alone (the demo's receipt has none).
    base().EjecutaSQL(QStringLiteral("UPDATE V_MV_CPTE SET RETSUSS_IMPORTE = 120 WHERE TC = 'CB' AND IDCOMPROBANTE = ?"), {id});
    // Built after the UPDATE, because the generator reads the header during the call.
    const QStringList formulas = construye("CB", "00000003");
    const QVector<Fila> f = filas();
    // Five means, three retentions and the discount give nine entry lines, against two applied
    // vouchers. The entry lines drive the rows, and the vouchers fill the left side of the first
    // two.
    ASSERT_EQ(f.size(), 9);
    comparaAplicadas(f, QStringLiteral("CB"), id);
    EXPECT_EQ(c(f[0], "COLUMNA2"), QStringLiteral("FC-009200000007A"));
    EXPECT_EQ(c(f[1], "COLUMNA2"), QStringLiteral("ND-009200000001A"));
    for (int i = 2; i < 9; ++i) EXPECT_TRUE(nula(f[i], "COLUMNA2")) << i;

    // Cash: its amount also in COLUMNA13 when the entry lines drive.
    EXPECT_EQ(c(f[0], "COLUMNA4"), QStringLiteral("Caja Pesos"));
    EXPECT_EQ(c(f[0], "COLUMNA8"), QStringLiteral("3000,00"));
    // COLUMNA13 holds the amount in the line's own currency as bare text, with no decimals added:
    // 3000 here, and 5 for the dollar line, whose COLUMNA8 is already in pesos.
    EXPECT_EQ(c(f[0], "COLUMNA13"), QStringLiteral("3000"));
    EXPECT_TRUE(nula(f[0], "COLUMNA6"));
    // Dollars at their rate.
    EXPECT_EQ(c(f[1], "COLUMNA4"), QStringLiteral("Caja Dolares"));
    // 5 dollars at 1050,5 make 5252,50. The rate and the quantity are kept apart in COLUMNA12 and
    // COLUMNA13 and repeated as readable text in COLUMNA6.
    EXPECT_EQ(c(f[1], "COLUMNA8"), QStringLiteral("5252,50"));
    EXPECT_EQ(c(f[1], "COLUMNA10"), QStringLiteral("   2"));
    EXPECT_EQ(c(f[1], "COLUMNA12"), QStringLiteral("1050,5"));
    EXPECT_EQ(c(f[1], "COLUMNA13"), QStringLiteral("5"));
    EXPECT_EQ(c(f[1], "COLUMNA6"), QStringLiteral("Cotiz: 1050,5 Cant: 5"));
    // A third party's cheque with the drawer's tax id.
    const QVector<Fila> cheque = lee(QStringLiteral("SELECT VENCIMIENTO FROM MV_ASIENTOS WHERE TC = 'CB' AND SUCURSAL = "
                                                    "'0092' AND NUMERO = '00000003' AND CUENTA = '111020001'"));
    ASSERT_EQ(cheque.size(), 1);
    EXPECT_EQ(c(f[2], "COLUMNA4"), QStringLiteral("Valores a Depositar"));
    EXPECT_EQ(c(f[2], "COLUMNA5"), QStringLiteral("CH-00451122 (30/70844512/1)"));
    EXPECT_EQ(c(f[2], "COLUMNA6"), QStringLiteral("  11-Banco de la Nacion Argentina"));
    // COLUMNA7 depends on the kind of means: a due date for a cheque, the number of instalments
    // for the card in the next row.
    EXPECT_EQ(c(f[2], "COLUMNA7"), teska::textoFecha(cheque[0]["VENCIMIENTO"].toDateTime()));
    EXPECT_EQ(c(f[2], "COLUMNA8"), QStringLiteral("4000,00"));
    EXPECT_EQ(c(f[2], "COLUMNA10"), QStringLiteral("   1"));
    // A card in instalments.
    EXPECT_EQ(c(f[3], "COLUMNA4"), QStringLiteral("Tarjetas de Credito a Cobrar(Propio)"));
    EXPECT_EQ(c(f[3], "COLUMNA5"), QStringLiteral("CUP-7781"));
    EXPECT_EQ(c(f[3], "COLUMNA6"), QStringLiteral("Socio: 4509-0011"));
    EXPECT_EQ(c(f[3], "COLUMNA7"), QStringLiteral(" Nº Cuotas 3"));
    EXPECT_EQ(c(f[3], "COLUMNA8"), QStringLiteral("2500,00"));
    // A "DC" document.
    EXPECT_EQ(c(f[4], "COLUMNA4"), QStringLiteral("Tarjetas de Debito a Cobrar"));
    EXPECT_EQ(c(f[4], "COLUMNA8"), QStringLiteral("1500,00"));
    EXPECT_EQ(c(f[4], "COLUMNA13"), QStringLiteral("1500"));
    // Three retentions and the discount: rows with their key fields alone.
    for (int i = 5; i < 9; ++i) EXPECT_TRUE(soloClave(f[i])) << i;

    // The entry lines' retentions and discount; the SUSS retention from the
    // header, as no line carries it.
    const Fila cabecera = lee(QStringLiteral("SELECT * FROM V_MV_CPTE WHERE TC = 'CB' AND IDCOMPROBANTE = ?"), {id})[0];
    EXPECT_EQ(formulas[6], QStringLiteral("Prm_RetGanancias = '500,00'"));
    EXPECT_EQ(formulas[7], QStringLiteral("Prm_RetIVA = '300,00'"));
    EXPECT_EQ(formulas[8], QStringLiteral("Prm_RetIBrtos = '600,00'"));
    EXPECT_EQ(formulas[9], QStringLiteral("Prm_RetSUSS = '") + total(Currency::desdeVariant(cabecera["RETSUSS_IMPORTE"])) + u'\'');
    EXPECT_EQ(formulas[9], QStringLiteral("Prm_RetSUSS = '120,00'"));
    EXPECT_EQ(formulas[10], QStringLiteral("Prm_DescuentosOtorgados = '497,50'"));
    // 3000 + 5252,50 + 4000 + 2500 + 1500 = 16252,50. Retentions and the discount are left out of
    // the means, and the amount in words, with its 50/100, follows this total.
    EXPECT_EQ(formulas[5], QStringLiteral("Prm_ImporteMP = '16.252,50'"));
    EXPECT_TRUE(formulas[4].endsWith(QStringLiteral(" Pesos Con 50/100'"))) << formulas[4].toStdString();
    EXPECT_EQ(formulas[11], QStringLiteral("Prm_Concepto = 'Cobranza factura 7 y nota de debito 1'"));
    // The excess is the SUSS retention added at the start of the test, which no application
    // accounts for. The workbench test prints the same receipt without that change and expects
    // 0,00.
    EXPECT_EQ(formulas[12], QStringLiteral("TOTAL =  '120,00'"));
    EXPECT_EQ(log(), QString());
}

TEST_F(RecibosDemo, ReciboSinAsientosTomaElEncabezado)
{
    const QString id = Id("00000001");
    const QStringList formulas = construye("CBFP", "00000001");
    const QVector<Fila> f = filas();
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(c(f[0], "COLUMNA2"), QStringLiteral("FP-009200000001X"));
    EXPECT_EQ(c(f[0], "COLUMNA3"), QStringLiteral("15000,00"));
    EXPECT_EQ(c(f[0], "COLUMNA9"), QStringLiteral("18150,00"));
    // The pro-forma invoice posts nothing: no balance to print.
    EXPECT_EQ(c(f[0], "COLUMNA11"), QStringLiteral("0"));
    EXPECT_TRUE(nula(f[0], "COLUMNA4"));

    const Fila cab = lee(QStringLiteral("SELECT * FROM V_MV_CPTE WHERE TC = 'CBFP' AND IDCOMPROBANTE = ?"), {id})[0];
    // Formats a header column as the formulas do. With no entry lines to read, the retentions and
    // the discount have to come from these columns.
    const auto t = [&](const char *columna) { return total(Currency::desdeVariant(cab.value(QLatin1StringView(columna)))); };
    ASSERT_EQ(formulas.size(), 13);
    EXPECT_EQ(formulas[6], QStringLiteral("Prm_RetGanancias = '") + t("RETGAN_IMPORTE") + u'\'');
    EXPECT_EQ(formulas[7], QStringLiteral("Prm_RetIVA = '") + t("RETIVA_IMPORTE") + u'\'');
    EXPECT_EQ(formulas[8], QStringLiteral("Prm_RetIBrtos = '") + t("RETIBR_IMPORTE") + u'\'');
    EXPECT_EQ(formulas[9], QStringLiteral("Prm_RetSUSS = '") + t("RETSUSS_IMPORTE") + u'\'');
    EXPECT_EQ(formulas[10], QStringLiteral("Prm_DescuentosOtorgados = '") + t("IMPDESCUENTO1") + u'\'');
    EXPECT_EQ(formulas[6], QStringLiteral("Prm_RetGanancias = '200,00'"));
    EXPECT_EQ(formulas[10], QStringLiteral("Prm_DescuentosOtorgados = '400,00'"));
    // The words follow the means of payment, which are zero here, and not the 15000 applied.
    EXPECT_EQ(formulas[4], QStringLiteral("Prm_ImporteEnLetras = 'Cero Pesos Con 00/100'"));
    EXPECT_EQ(formulas[11], QStringLiteral("Prm_Concepto = ''"));
    // Nothing was collected by any means, so the 15000 applied is offset just by the header's
    // retentions and discount, 1110 in all: 1110 - 15000 = -13890. The negative figure is expected
    // and is printed as it comes.
    EXPECT_EQ(formulas[12], QStringLiteral("TOTAL =  '-13.890,00'"));
}

TEST_F(RecibosDemo, CobranzaDeTercerosNoCambiaElSigno)
{
    // Change given back (the demo's collection is paid exactly).
    const QString donde = QStringLiteral(" WHERE TC = 'CBCT' AND SUCURSAL = '0092' AND NUMERO = '00000001' AND CUENTA = '111010001'");
    // This has to run before the INSERT: the condition names the cash account, so afterwards it
    // would also catch the line of change and set it to 10000.
    base().EjecutaSQL(QStringLiteral("UPDATE MV_ASIENTOS SET IMPORTE = 10000") + donde);
    // The line of change is a copy of the cash line with the next SECUENCIA, its own text and
    // amount, and H as its side. Copying the remaining fields keeps it in the same entry, so the
    // build reads both lines together.
    base().EjecutaSQL(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, FECHA, "
                                     "FECHASUBDIARIO, VENCIMIENTO, DETALLE, IMPORTE, [DEBE-HABER], MONEDA, COTIZACION, "
                                     "Tipo_Reg, Mes_Operativo, [NUMERO ASIENTO], PERIODO, UNEGOCIO) SELECT TC, SUCURSAL, "
                                     "NUMERO, LETRA, SECUENCIA + 1, CUENTA, FECHA, FECHASUBDIARIO, VENCIMIENTO, 'Vuelto', 320, "
                                     "'H', MONEDA, COTIZACION, Tipo_Reg, Mes_Operativo, [NUMERO ASIENTO], PERIODO, UNEGOCIO "
                                     "FROM MV_ASIENTOS") + donde);
    const QStringList formulas = construye("CBCT", "00000001");
    const QVector<Fila> f = filas();
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(c(f[0], "COLUMNA2"), QStringLiteral("FC-009200000008A"));
    EXPECT_EQ(c(f[0], "COLUMNA8"), QStringLiteral("10000,00"));
    EXPECT_EQ(c(f[1], "COLUMNA8"), QStringLiteral("320,00"));   // the change, as stored
    EXPECT_EQ(c(f[1], "COLUMNA13"), QStringLiteral("320"));
    // Twice the change. The collection settles 10000 - 320 = 9680, but the 320 is added and not
    // taken away, so 10000 + 320 - 9680 = 640.
    EXPECT_EQ(formulas[12], QStringLiteral("TOTAL =  '640,00'"));
}

// ---- payment orders ---------------------------------------------------------------

TEST_F(RecibosDemo, OrdenDePagoConNotaDeCreditoYAnticipo)
{
    const QString id = Id("00000002");
    const QStringList formulas = construye("OPG", "00000002", kProveedor);
    const QVector<Fila> f = filas();
    // Five entry lines, two for the means and three for retentions, and the supplier's credit note
    // after them. The line on the supplier's own account takes no row.
    ASSERT_EQ(f.size(), 6);
    // Paired by the entry lines: the invoices' dates and totals from their
    // entries, the sub-journal's date first.
    const QVector<Fila> asiento = lee(QStringLiteral("SELECT FECHASUBDIARIO, CABIMPORTE FROM MV_ASIENTOS WHERE TC = "
                                                     "'FCC' AND SUCURSAL = '0092' AND NUMERO = '00000003' AND LETRA = "
                                                     "'A' AND CUENTA = ?"),
                                      {kProveedor});
    // One line on the supplier's account is needed for the comparison below to be unambiguous; the
    // other lines of that purchase belong to other accounts and are not read.
    ASSERT_EQ(asiento.size(), 1);
    EXPECT_EQ(c(f[0], "COLUMNA2"), QStringLiteral("FCC-009200000003A"));
    EXPECT_EQ(c(f[0], "COLUMNA1"), teska::textoFecha(asiento[0]["FECHASUBDIARIO"].toDateTime()));
    EXPECT_EQ(c(f[0], "COLUMNA9"), importe(asiento[0]["CABIMPORTE"]));
    EXPECT_EQ(c(f[0], "COLUMNA9"), QStringLiteral("48400,00"));
    EXPECT_EQ(c(f[1], "COLUMNA3"), QStringLiteral("30250,00"));
    // A balance row exists and is zero, hence the formatted 0,00.
    EXPECT_EQ(c(f[0], "COLUMNA11"), QStringLiteral("0,00"));

    // The supplier's line is the counterpart: the transfer prints first.
    EXPECT_EQ(c(f[0], "COLUMNA4"), QStringLiteral("Banco Nacion Cta. Cte."));
    EXPECT_EQ(c(f[0], "COLUMNA5"), QStringLiteral("TRF-0099812"));
    EXPECT_EQ(c(f[0], "COLUMNA6"), QStringLiteral("  11-Banco de la Nacion Argentina"));
    EXPECT_EQ(c(f[0], "COLUMNA8"), QStringLiteral("30000,00"));
    EXPECT_EQ(c(f[1], "COLUMNA4"), QStringLiteral("Banco Santander Cheques Propios(Propio)"));
    // The program's own cheque prints its number with no CH- before it, unlike the third party's
    // cheque in the receipt, and the tax id in brackets.
    EXPECT_EQ(c(f[1], "COLUMNA5"), QStringLiteral("00778812 (30/71234567/8)"));
    EXPECT_EQ(c(f[1], "COLUMNA6"), QStringLiteral("  72-Banco Santander Argentina"));
    EXPECT_EQ(c(f[1], "COLUMNA8"), QStringLiteral("45000,00"));
    for (int i = 2; i < 5; ++i) EXPECT_TRUE(soloClave(f[i])) << i;
    // The supplier's credit note of the same operation.
    EXPECT_EQ(c(f[5], "COLUMNA4"), QStringLiteral("NCC"));
    EXPECT_EQ(c(f[5], "COLUMNA6"), QStringLiteral("NCC 009200000001A"));
    EXPECT_EQ(c(f[5], "COLUMNA8"), QStringLiteral("3630,00"));
    EXPECT_EQ(c(f[5], "COLUMNA10"), QStringLiteral("   1"));

    ASSERT_EQ(formulas.size(), 13);
    EXPECT_EQ(formulas[2], QStringLiteral("Prm_ImporteAplicado = '78650.00'"));
    // 30000 by transfer, 45000 by cheque and 3630 of the credit note make 78630; the retentions
    // are not part of it.
    EXPECT_EQ(formulas[5], QStringLiteral("Prm_ImporteMP = '78.630,00'"));
    EXPECT_EQ(formulas[6], QStringLiteral("Prm_RetGanancias = '2.500,00'"));
    EXPECT_EQ(formulas[7], QStringLiteral("Prm_RetIVA = '1.500,00'"));
    EXPECT_EQ(formulas[9], QStringLiteral("Prm_RetSUSS = '2.020,00'"));  // another retention marked "SU"
    // A payment calls its last formula Anticipo, not TOTAL. Means of 78630 plus retentions of
    // 2500, 1500 and 2020 make 84650; less the 78650 applied, 6000 is paid in advance.
    EXPECT_EQ(formulas[12], QStringLiteral("Anticipo =  '6.000,00'"));
    EXPECT_EQ(log(), QString());
}

TEST_F(RecibosDemo, PagoPorAplicacionesLeeLasCompras)
{
    const QStringList formulas = construye("PG", "00000002", kProveedor);
    const QVector<Fila> f = filas();
    // Three applied vouchers against two entry lines, cash and the discount, so here the applied
    // vouchers drive the rows, unlike in the payment order before.
    ASSERT_EQ(f.size(), 3);
    // The purchases are searched by type, number and also supplier account, since the same number
    // can come from different suppliers.
    const Fila compra = lee(QStringLiteral("SELECT FECHA, IMPORTE FROM C_MV_CPTE WHERE TC = 'FCC' AND IDCOMPROBANTE = ? "
                                           "AND CUENTA = ?"),
                            {Id("00000005", 'A'), kProveedor})[0];
    EXPECT_EQ(c(f[0], "COLUMNA1"), teska::textoFecha(compra["FECHA"].toDateTime()));
    EXPECT_EQ(c(f[0], "COLUMNA9"), importe(compra["IMPORTE"]));
    EXPECT_EQ(c(f[0], "COLUMNA4"), QStringLiteral("Caja Pesos"));
    EXPECT_EQ(c(f[0], "COLUMNA8"), QStringLiteral("18900,00"));
    // The discount takes the place beside the second voucher but prints nothing on the right; its
    // 250 is found in formula 10.
    EXPECT_TRUE(nula(f[1], "COLUMNA4"));   // the discount
    // A part payment: 1000 is applied now and 1420 stays owing.
    EXPECT_EQ(c(f[2], "COLUMNA3"), QStringLiteral("1000,00"));
    EXPECT_EQ(c(f[2], "COLUMNA11"), QStringLiteral("1420,00"));
    EXPECT_EQ(formulas[10], QStringLiteral("Prm_DescuentosOtorgados = '250,00'"));
    // With no advance the formula holds a bare 0 with no decimals, not 0,00, so a comparison by
    // text has to allow for both forms.
    EXPECT_EQ(formulas[12], QStringLiteral("Anticipo =  '0'"));
}

TEST_F(RecibosDemo, OrigenSinComprobanteSeTomaDeSuAsiento)
{
    const QString fc = Id("00000004", 'A');
    // Takes away the voucher but leaves its entry and its applications, so that the date and the
    // total can come from the entry alone.
    base().EjecutaSQL(QStringLiteral("DELETE FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = ?"), {fc});
    construye("CB", "00000002");
    QVector<Fila> f = filas();
    ASSERT_EQ(f.size(), 4);
    const QVector<Fila> asiento = lee(QStringLiteral("SELECT FECHA, IMPORTE FROM MV_ASIENTOS WHERE TC = 'FC' AND "
                                                     "SUCURSAL = '0092' AND NUMERO = '00000004' AND LETRA = 'A'"));
    ASSERT_FALSE(asiento.isEmpty());
    EXPECT_EQ(c(f[0], "COLUMNA1"), teska::textoFecha(asiento[0]["FECHA"].toDateTime()));
    EXPECT_EQ(c(f[0], "COLUMNA9"), importe(asiento[0]["IMPORTE"]));
    // The applied amount comes from the application table, so losing the voucher does not alter
    // it.
    EXPECT_EQ(c(f[0], "COLUMNA3"), QStringLiteral("48400,00"));

    // Neither the voucher nor its entry: no date and a zero total.
    base().EjecutaSQL(QStringLiteral("DELETE FROM MV_ASIENTOS WHERE TC = 'FC' AND SUCURSAL = '0092' AND NUMERO = "
                                     "'00000004' AND LETRA = 'A'"));
    // The second build starts by removing the rows of the first, so the count stays at four and
    // does not grow to eight.
    construye("CB", "00000002");
    f = filas();
    ASSERT_EQ(f.size(), 4);
    EXPECT_EQ(c(f[0], "COLUMNA1"), QString());
    EXPECT_EQ(c(f[0], "COLUMNA9"), QStringLiteral("0,00"));
    EXPECT_EQ(c(f[0], "COLUMNA11"), QStringLiteral("0"));   // no balance row either
    // An origin that cannot be found is treated as ordinary data: nothing is logged in either
    // build.
    EXPECT_EQ(log(), QString());
}

// ---- padding, copies, workstations ------------------------------------------------

TEST_F(RecibosDemo, RellenoYCopias)
{
    // The receipt has four rows of its own. Items of -1 or 0 add nothing, 3 does not cut the
    // fourth row, and 10 adds six blank ones; zero copies still give one. With 10 items and 3
    // copies the table holds 30 rows.
    const struct { qint64 items, copias; int porCopia, copiasHechas; } casos[] = {
        {-1, 1, 4, 1}, {10, 1, 10, 1}, {4, 1, 4, 1}, {3, 1, 4, 1},
        {0, 1, 4, 1},  {10, 3, 10, 3}, {-1, 0, 4, 1}, {6, 2, 6, 2},
    };
    for (const auto &caso : casos) {
        construye("CB", "00000002", {}, caso.copias, caso.items);
        const QVector<Fila> f = filas();
        // It must be an ASSERT: the loops below index by these counts and would run past the end
        // of a shorter list.
        ASSERT_EQ(f.size(), caso.porCopia * caso.copiasHechas) << caso.items << " " << caso.copias;
        for (int n = 0; n < caso.copiasHechas; ++n) {
            for (int k = 0; k < caso.porCopia; ++k) {
                // The copies lie one after another, each with its padding. With ten rows per copy,
                // row 3 of the second copy is f[13], and it is compared with f[3].
                const Fila &r = f[n * caso.porCopia + k];
                EXPECT_EQ(c(r, "TIPO"), QString::number(n + 1));
                EXPECT_EQ(c(r, "USUARIO"), kPuesto);
                // Every copy holds copy 1's rows, blank rows included.
                EXPECT_EQ(c(r, "COLUMNA2"), c(f[k], "COLUMNA2"));
                EXPECT_EQ(c(r, "COLUMNA8"), c(f[k], "COLUMNA8"));
                // From the fifth row on it is padding. COLUMNA4 holds two spaces, which marks a
                // blank row, while the amount stays null.
                if (k >= 4) {
                    EXPECT_EQ(c(r, "COLUMNA4"), QStringLiteral("  "));
                    EXPECT_EQ(r["IDCOMPLEMENTO"].toInt(), 0);
                    EXPECT_TRUE(nula(r, "COLUMNA8"));
                }
            }
        }
    }
    // The copies leave out the rate and the foreign amount.
    construye("CB", "00000003", {}, 2, -1);
    const QVector<Fila> f = filas();
    // Two copies of nine rows, so f[10] is the dollar row of the second copy, the counterpart of
    // f[1]. Its rate can still be read in the text of COLUMNA6.
    ASSERT_EQ(f.size(), 18);
    EXPECT_EQ(c(f[1], "COLUMNA12"), QStringLiteral("1050,5"));
    EXPECT_EQ(c(f[10], "COLUMNA6"), c(f[1], "COLUMNA6"));
    EXPECT_TRUE(nula(f[10], "COLUMNA12"));
    EXPECT_TRUE(nula(f[10], "COLUMNA13"));
}

TEST_F(RecibosDemo, DosPuestosGuardanSusFilasYSusCopias)
{
    // Just the identity differs, so any mixing of rows between the two could come from nothing but
    // a statement that does not filter by USUARIO.
    EntornoImpresion otro = entorno;
    otro.identidadSesion = QStringLiteral("PUESTO2|JUAN");
    // A row of another document left by this workstation goes.
    base().EjecutaSQL(QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TC, Tipo) VALUES (?, 'FC', '')"), {kPuesto});

    // Both build the same document, one after the other. The second must neither delete the first
    // one's rows nor take them as the source of its own copies, which would give more than 20.
    construye("CB", "00000002", {}, 2, 10);
    construye("CB", "00000002", {}, 2, 10, &otro);
    for (const QString &puesto : {kPuesto, otro.identidadSesion}) {
        const QVector<Fila> f = filas(puesto);
        ASSERT_EQ(f.size(), 20) << puesto.toStdString();
        int blancas = 0;
        for (const Fila &r : f) {
            // The FC row inserted above has no IDCOMPROBANTE, so it would fail here if the build
            // had left it.
            EXPECT_EQ(c(r, "IDCOMPROBANTE"), Id("00000002"));
            if (c(r, "COLUMNA4") == QStringLiteral("  ")) ++blancas;
        }
        // Four rows padded to ten leave six blank ones in each of the two copies.
        EXPECT_EQ(blancas, 12) << puesto.toStdString();
    }
    // Building again from the first workstation replaces only its rows.
    construye("CB", "00000002", {}, 1, -1);
    EXPECT_EQ(filas().size(), 4);
    EXPECT_EQ(filas(otro.identidadSesion).size(), 20);
}

TEST_F(RecibosDemo, SinAplicacionesNiAsientosSoloBorra)
{
    // A first build leaves rows in the table, so that finding it empty afterwards proves the
    // deletion took place.
    construye("CB", "00000002");
    ASSERT_FALSE(filas().isEmpty());
    const QStringList formulas = construye("CB", "00000099");
    // No formula is added for a document with no data, not even the zero totals; a caller can tell
    // this case by the length of the list.
    EXPECT_EQ(formulas, QStringList{QString()});
    EXPECT_TRUE(filas().isEmpty());
}

// ---- failures -----------------------------------------------------------------------

TEST_F(RecibosDemo, SentenciaRechazadaSeAnotaYSigue)
{
    // The database refuses the blank rows (a trigger written straight on
    // the file).
    {
        // A separate connection, opened and closed inside this block so that it holds nothing on
        // the file when the build starts.
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.filePath(QStringLiteral("DEMO.db"))).constData(), &db), SQLITE_OK);
        // SQLite keeps functions and collations per connection, so this one has to register the
        // program's own before it works on the database.
        teska::registraExtensionesSqlite(db);
        // The result is kept and checked after the close, because an ASSERT that failed at once
        // would leave the connection open. RAISE(ABORT) undoes the refused insert alone and leaves
        // the transaction alive, which lets the build go on with the next row.
        const int rc = sqlite3_exec(db, "CREATE TRIGGER sin_blancas BEFORE INSERT ON AUX_MV_CPTE "
                                        "WHEN NEW.COLUMNA4 = '  ' COLLATE BINARY "
                                        "BEGIN SELECT RAISE(ABORT, 'fila en blanco rechazada'); END",
                                    nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK);
    }
    const QStringList formulas = construye("CB", "00000002", {}, 2, 6);
    const QVector<Fila> f = filas();
    ASSERT_EQ(f.size(), 8);   // two copies of the four rows, no blank row
    EXPECT_EQ(c(f[7], "TIPO"), QStringLiteral("2"));
    EXPECT_EQ(formulas.size(), 13);
    // A refused blank row goes to the log and is not put to the operator, unlike the failure with
    // an amount tested below.
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    const QString registro = log();
    // Six rows asked for and four present: two blank inserts are refused. The second copy repeats
    // what the first one holds, so it tries no blank row and adds no entry to the log.
    EXPECT_EQ(registro.count(QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza.Relleno")), 2) << registro.toStdString();
    EXPECT_TRUE(registro.contains(QStringLiteral("fila en blanco rechazada")));

    // A view that cannot be read: the balances stay empty, the rest prints.
    base().EjecutaSQL(QStringLiteral("DROP VIEW VE_SALDOAPLICACION"));
    construye("CB", "00000002");
    const QVector<Fila> g = filas();
    ASSERT_EQ(g.size(), 4);
    // A balance that could not be read is null, which is different from the bare 0 of a voucher
    // with no balance row.
    EXPECT_TRUE(nula(g[0], "COLUMNA11"));
    EXPECT_EQ(c(g[0], "COLUMNA3"), QStringLiteral("48400,00"));
    EXPECT_TRUE(log().contains(QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza.ArmaColumnaAplicada")));
}

// A box that, while it is shown, writes to the database from a connection
// of its own that does not wait for locks: the build must hold none.
class CajaQueEscribe : public CajaMensajes {
public:
    // The answers are given in the order of the list, one for each box shown.
    CajaQueEscribe(QString archivo, QList<int> respuestas) : archivo_(std::move(archivo)), respuestas_(std::move(respuestas)) {}
    int Muestra(const QString &mensaje, int, const QString &titulo) override
    {
        titulos << titulo;
        mensajes << mensaje;
        sqlite3 *db = nullptr;
        // Opened for writing but without the flag that creates the file, so a wrong path gives an
        // error and not a new empty database.
        int rc = sqlite3_open_v2(QFile::encodeName(archivo_).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) {
            teska::registraExtensionesSqlite(db);
            // With no waiting time, a lock held by the build gives an error code at once and not a
            // pause that could hide it.
            sqlite3_busy_timeout(db, 0);
            rc = sqlite3_exec(db, "INSERT INTO TA_TIPICOS (DESCRIPCION) VALUES ('escrito con la caja abierta')", nullptr,
                              nullptr, nullptr);
        }
        // The code is recorded and not checked here, so the build goes on and the test can compare
        // the codes of all the boxes at the end. A failed opening is recorded in the same way.
        escrituras << rc;
        // SQLite can hand back a handle even when opening fails, and it has to be closed in that
        // case too.
        sqlite3_close(db);
        // Once the answers run out the box answers Abort, so that an unexpected extra failure ends
        // the build instead of repeating it without end.
        return respuestas_.isEmpty() ? Respuesta::Abortar : respuestas_.takeFirst();
    }
    QStringList titulos, mensajes;
    // One SQLite code for each box shown, in the same order as titulos and mensajes.
    QList<int> escrituras;

private:
    QString archivo_;
    QList<int> respuestas_;
};

TEST_F(RecibosDemo, FallaAlOperadorFueraDeLaTransaccion)
{
    // The card line of the receipt without its amount.
    base().EjecutaSQL(QStringLiteral("UPDATE MV_ASIENTOS SET IMPORTE = NULL WHERE TC = 'CB' AND SUCURSAL = '0092' AND "
                                     "NUMERO = '00000003' AND CUENTA = '111040001'"));
    const QString archivo = dir.filePath(QStringLiteral("DEMO.db"));
    // Retry, then Ignore: the build is asked again in a new transaction,
    // then passes over the card, which prints with a zero amount.
    CajaQueEscribe caja(archivo, {Respuesta::Reintentar, Respuesta::Ignorar});
    // The box is a local object, so the guard puts the fixture's own back on leaving the test,
    // also when an ASSERT ends it early; otherwise the context would keep a pointer to an object
    // that is gone.
    ctx.cajaMensajes = &caja;
    const auto restituye = qScopeGuard([this] { ctx.cajaMensajes = &cajas; });
    QStringList formulas = construye("CB", "00000003");
    // The amount is still missing when the build is retried, so the same failure returns and a
    // second box takes the Ignore.
    ASSERT_EQ(caja.titulos.size(), 2);
    EXPECT_TRUE(caja.titulos[0].contains(QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza")));
    // While each box was shown another connection wrote without waiting.
    EXPECT_EQ(caja.escrituras, (QList<int>{SQLITE_OK, SQLITE_OK}));
    // The failed first attempt leaves nothing behind: the nine rows are those of the second
    // transaction, with the card's row still in its place.
    EXPECT_EQ(filas().size(), 9);
    EXPECT_EQ(c(filas()[3], "COLUMNA8"), QStringLiteral("0,00"));
    EXPECT_EQ(formulas.size(), 13);

    // Abort: the build is rolled back; the table keeps what it held, and no
    // formula is added.
    CajaQueEscribe aborta(archivo, {Respuesta::Abortar});
    ctx.cajaMensajes = &aborta;
    // The table is emptied first, so any row found after the abort could come from nothing but the
    // build that had to be rolled back.
    base().EjecutaSQL(QStringLiteral("DELETE FROM AUX_MV_CPTE WHERE USUARIO = ?"), {kPuesto});
    formulas = construye("CB", "00000003");
    ASSERT_EQ(aborta.titulos.size(), 1);
    EXPECT_EQ(aborta.escrituras, QList<int>{SQLITE_OK});
    EXPECT_TRUE(filas().isEmpty());
    EXPECT_EQ(formulas, QStringList{QString()});
    EXPECT_TRUE(log().contains(QStringLiteral("Respondio : Abortar")));
    // Two boxes in the first build and one in the second. The count also shows that the writes of
    // the other connection outlive the rollback.
    EXPECT_EQ(lee(QStringLiteral("SELECT COUNT(*) AS N FROM TA_TIPICOS WHERE DESCRIPCION = 'escrito con la caja abierta'"))[0]["N"]
                  .toInt(),
              3);
}

// ---- the workbench ------------------------------------------------------------------

TEST_F(RecibosDemo, EntradasDelBancoDePruebas)
{
    // The workbench runs inside this process and takes the password from the environment. The
    // guard removes it on leaving, since the variable would otherwise be seen by the tests that
    // run afterwards.
    qputenv("V_TESKA_PASSWORD", "admin");
    const auto quita = qScopeGuard([] { qunsetenv("V_TESKA_PASSWORD"); });
    // The fixture's connection is closed because the workbench opens the same file by itself,
    // through --base.
    base().conexion().Close();
    const QString demo = dir.filePath(QStringLiteral("DEMO.db"));
    QString salida, errores;
    QTextStream out(&salida), err(&errores);
    // Type and letter in lower case and the numbers without zeros are accepted: this is receipt CB
    // 0092 00000003 X, the one with the dollar line.
    ASSERT_EQ(EjecutaBanco(ArmaBanco(), {"--base", demo, "tablas-recibo", "cb", "92", "3", "x"}, out, err), 0)
        << errores.toStdString();
    // The demo's settings: two copies of twelve rows.
    EXPECT_TRUE(salida.contains(QStringLiteral("Copias por pagina: 2, filas por pagina: 12"))) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("Copia 1:\n")));
    EXPECT_TRUE(salida.contains(QStringLiteral("Copia 2:\n")));
    // Nine rows padded to twelve in each copy, 24 in all.
    EXPECT_EQ(salida.count(QStringLiteral("(12 filas)")), 2);
    EXPECT_TRUE(salida.contains(QStringLiteral("COLUMNA6=\"Cotiz: 1050,5 Cant: 5\"")));
    EXPECT_TRUE(salida.contains(QStringLiteral("24 filas.")));
    EXPECT_TRUE(salida.contains(QStringLiteral("12: TOTAL =  '0,00'")));

    // The stream goes on writing to the same string, so it is emptied before the next command;
    // otherwise a text left by an earlier one could satisfy the checks.
    salida.clear();
    // The supplier's account is a further argument after the letter, needed for a payment order.
    ASSERT_EQ(EjecutaBanco(ArmaBanco(), {"--base", demo, "tablas-recibo", "OPG", "92", "2", "X", kProveedor}, out, err),
              0);
    EXPECT_TRUE(salida.contains(QStringLiteral("12: Anticipo =  '6.000,00'"))) << salida.toStdString();

    salida.clear();
    ASSERT_EQ(EjecutaBanco(ArmaBanco(), {"--base", demo, "clasifica", "111030003"}, out, err), 0);
    EXPECT_TRUE(salida.contains(QStringLiteral("EsCuentaChequeTerceros: SI \"Banco Santander Cheques Propios\"")))
        << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("EsCuentaBancoCheque: SI cuenta \"111030003\"")));
    EXPECT_TRUE(salida.contains(QStringLiteral("EsCuentaEfectivoORetencion: NO")));
    salida.clear();
    // With --opional the text need not be an account number: BNA is resolved here to account
    // 111030001.
    ASSERT_EQ(EjecutaBanco(ArmaBanco(), {"--base", demo, "clasifica", "--opcional", "BNA"}, out, err), 0);
    EXPECT_TRUE(salida.contains(QStringLiteral("EsCuentaMedioDB: SI cuenta \"111030001\""))) << salida.toStdString();

    salida.clear();
    ASSERT_EQ(EjecutaBanco(ArmaBanco(), {"--base", demo, "cuentas-iva", "recibo"}, out, err), 0);
    EXPECT_TRUE(salida.contains(QStringLiteral("Retencion IVA: \"113010002\""))) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("Descuentos: \"521010002\"")));
    // Code 2 is returned both for a kind of document it does not know and, in the next line, for a
    // call that lacks the number and letter; the completed commands above return 0.
    EXPECT_EQ(EjecutaBanco(ArmaBanco(), {"--base", demo, "cuentas-iva", "otro"}, out, err), 2);
    EXPECT_EQ(EjecutaBanco(ArmaBanco(), {"--base", demo, "tablas-recibo", "CB", "92"}, out, err), 2);
}

} // namespace
