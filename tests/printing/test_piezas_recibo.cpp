// The pieces of the receipt print tables that need no demo document: the
// retention and discount accounts, the means-of-payment classifiers, the
// retention tests, the means column line by line, and the formulas.

#include "core/configuracion.h"
#include "core/contexto_prueba.h"
#include "core/formato.h"
#include "core/importe_letras.h"
#include "printing/receipt_tables/armado_recibo.h"
#include "printing/receipt_tables/clasificadores_cuentas.h"
#include "printing/receipt_tables/columna_medios.h"
#include "printing/receipt_tables/generador_recibos.h"

#include <QLocale>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The rows are inserted further on without column names, so the order of the columns is part of
// the tests. In TA_CUENTASIVA four receipt columns come first, then four for payments, then the
// three CFI ones. Moving a column here would silently assign accounts to the wrong use.
const QString kEsquema = Esquema::Configuracion + QStringLiteral(
    "CREATE TABLE MA_CUENTAS (CODIGO VARCHAR(15) COLLATE SERVIDOR PRIMARY KEY,"
    " CodigoOpcional VARCHAR(15) COLLATE SERVIDOR, DESCRIPCION VARCHAR(100) COLLATE SERVIDOR,"
    " TIPOVISTA VARCHAR(2) COLLATE SERVIDOR, MEDIODEPAGO VARCHAR(2) COLLATE SERVIDOR);"
    "CREATE TABLE TA_CUENTASIVA (CB_RETIVA VARCHAR(15) COLLATE SERVIDOR, CB_RETIB VARCHAR(15) COLLATE SERVIDOR,"
    " CB_RETGAN VARCHAR(15) COLLATE SERVIDOR, CB_DESCUENTO VARCHAR(15) COLLATE SERVIDOR,"
    " PG_RETIVA VARCHAR(15) COLLATE SERVIDOR, PG_RETIB VARCHAR(15) COLLATE SERVIDOR,"
    " PG_RETGAN VARCHAR(15) COLLATE SERVIDOR, PG_DESCUENTO VARCHAR(15) COLLATE SERVIDOR,"
    " CFI_RETPERC VARCHAR(15) COLLATE SERVIDOR, CFI_RETIBTOS VARCHAR(15) COLLATE SERVIDOR,"
    " CFI_RETIGAN VARCHAR(15) COLLATE SERVIDOR);"
    "CREATE TABLE V_TA_BANCOS (IDBANCO VARCHAR(4) COLLATE SERVIDOR PRIMARY KEY,"
    " DESCRIPCION VARCHAR(50) COLLATE SERVIDOR);");

// The base for tests that need accounts in a database. Each test gets its own context, chart of
// accounts and bank, so one test may drop a table or change a setting without touching the next.
class PiezasRecibo : public ::testing::Test {
protected:
    void SetUp() override
    {
        p.ctx.sesion.gCantidadDecimales = QStringLiteral("2");
        p.ctx.sesion.gIdentidadPuesto = QStringLiteral("PUESTO1|ANA");
        // The environment only points at the database owned by the context, which is declared
        // first and so outlives it.
        entorno.base = &p.ctx.gBase();
        entorno.identidadSesion = p.ctx.sesion.gIdentidadPuesto;
        // The chart: codes, optional codes, description, kind of account,
        // means of payment.
        const struct { const char *codigo, *opcional, *descripcion, *tipo, *medio; } cuentas[] = {
            {"CAJA", "EF1", " Caja Pesos ", "", "ef"},
            {"CAJA2", "EF2", "Caja Dolares", "", " EF "},
            {"VALORES", "CH1", "Valores a Depositar", "", "CH"},
            {"BANCOCH", "BCH", "Banco Cheques", "BC", "CH"},
            {"BANCO", "BNA", "Banco Nacion", "BC", "DB"},
            {"TARJETA", "TJ1", "Tarjetas", "", "TJ"},
            {"DEBITO", "TD1", "Tarjetas de Debito", "", "DC"},
            {"DEBITO2", "TD2", "Debito con blanco", "", "DC "},
            {"RETIVA", "", "Retencion IVA", "", "RI"},
            {"RETGAN", "", "Retencion Ganancias", "", "RG"},
            {"RETIB", "", "Retencion IIBB", "", "RB"},
            {"RETOTRA", "", "Otras Retenciones", "", "RO"},
            {"RETSUSS", "", "Retencion SUSS", "", "RO"},
            {"DESCUENTO", "", "Descuentos", "", ""},
            {"CLIENTE", "", "Cliente", "CL", ""},
            {"PROVEEDOR", "", "Proveedor", "PR", ""},
        };
        // Codes, blanks and letter case go in exactly as listed. The oddities are deliberate: "ef"
        // and " EF " must both count as cash, while "DC " with its trailing blank is accepted by
        // one search and refused by another. BANCOCH is a bank account that also takes cheques,
        // and RETOTRA and RETSUSS share the code RO.
        for (const auto &c : cuentas)
            base().EjecutaSQL(QStringLiteral("INSERT INTO MA_CUENTAS VALUES (?, ?, ?, ?, ?)"),
                              {QString::fromLatin1(c.codigo), QString::fromLatin1(c.opcional),
                               QString::fromLatin1(c.descripcion), QString::fromLatin1(c.tipo),
                               QString::fromLatin1(c.medio)});
        // The bank id is padded on the left to four characters; the cheque lines must carry it in
        // the same form to find this row.
        base().EjecutaSQL(QStringLiteral("INSERT INTO V_TA_BANCOS VALUES ('  11', 'Banco de la Nacion Argentina')"));
    }

    DLL_BaseDatos &base() { return p.ctx.gBase(); }

    // Leaves at most one row for the key: the old one is deleted first, and a null value stops
    // there, which makes the setting absent. An empty text that is not null would be stored.
    void dato(const QString &clave, const QString &valor)
    {
        base().EjecutaSQL(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ?"), {clave});
        if (!valor.isNull())
            base().EjecutaSQL(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', ?, ?)"),
                              {clave, valor});
        // The rows were changed by direct SQL, so values read earlier must be dropped from the
        // cache.
        InvalidaCacheCfg();
    }

    ContextoPrueba p{kEsquema};
    EntornoImpresion entorno;
};

// ---- retention and discount accounts ----------------------------------------

TEST_F(PiezasRecibo, CuentasDeRetencionYDescuento)
{
    using Fila = QStringList;   // the eleven columns in the table's order
    // Each value tells which column it came from. The blanks around RIVA show that the account is
    // trimmed.
    const Fila completa = {" RIVA ", "RIB", "RGAN", "DESC", "PIVA", "PIB", "PGAN", "PDESC", "CFIVA", "CFIB", "CFIGAN"};
    // Receipts read the first four columns and payments the next four. A blank retention account
    // falls back to its CFI column, and a blank discount account to a setting: the granted one for
    // receipts, the obtained one for payments. Without that setting the discount becomes one
    // blank, not an empty text. With an empty table the retentions stay empty and the discount
    // still comes from the setting.
    const struct {
        const char *caso;
        QList<Fila> filas;
        bool recibo;
        const char *otorgados, *obtenidos;   // the settings; nullptr: missing
        QStringList esperado;                // IVA, IIBB, Ganancias, descuento
    } casos[] = {
        {"tabla vacia, recibo", {}, true, "521OT", "521OB", {"", "", "", "521OT"}},
        {"tabla vacia, pago", {}, false, "521OT", "521OB", {"", "", "", "521OB"}},
        {"tabla vacia sin ajuste", {}, true, nullptr, nullptr, {"", "", "", " "}},
        {"recibo", {completa}, true, "521OT", "521OB", {"RIVA", "RIB", "RGAN", "DESC"}},
        {"pago", {completa}, false, "521OT", "521OB", {"PIVA", "PIB", "PGAN", "PDESC"}},
        {"columnas propias vacias, recibo",
         {{"", "", "", "   ", "", "", "", "", "CFIVA", "CFIB", "CFIGAN"}}, true, "521OT", "521OB",
         {"CFIVA", "CFIB", "CFIGAN", "521OT"}},
        {"columnas propias vacias, pago",
         {{"", "", "", "", "", "", "", "  ", "CFIVA", "CFIB", "CFIGAN"}}, false, "521OT", "521OB",
         {"CFIVA", "CFIB", "CFIGAN", "521OB"}},
        {"descuento en blanco sin ajuste", {{"RIVA", "", "", "  ", "", "", "", "", "", "", ""}}, true, nullptr,
         nullptr, {"RIVA", "", "", " "}},
        {"dos filas: la primera", {completa, {"X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X"}}, true, "521OT",
         "521OB", {"RIVA", "RIB", "RGAN", "DESC"}},
    };
    for (const auto &c : casos) {
        // The routine takes the first row, so those of the previous case must be gone.
        base().EjecutaSQL(QStringLiteral("DELETE FROM TA_CUENTASIVA"));
        for (const Fila &f : c.filas) {
            QVariantList valores;
            for (const QString &v : f) valores << v;
            base().EjecutaSQL(QStringLiteral("INSERT INTO TA_CUENTASIVA VALUES (?,?,?,?,?,?,?,?,?,?,?)"), valores);
        }
        // A null pointer becomes a null QString, which dato() turns into an absent setting.
        dato(QStringLiteral("CuentaDesCuentosOtorgados"), c.otorgados ? QString::fromLatin1(c.otorgados) : QString());
        dato(QStringLiteral("CuentaDesCuentosObtenidos"), c.obtenidos ? QString::fromLatin1(c.obtenidos) : QString());
        // The four outputs start with a value, so one that the call failed to overwrite would show
        // up.
        QString iva = QStringLiteral("previa"), iibb = iva, ganancias = iva, descuento = iva;
        CuentaIVADF(iva, iibb, ganancias, descuento, c.recibo);
        EXPECT_EQ(QStringList({iva, iibb, ganancias, descuento}), c.esperado) << c.caso;
    }
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());
}

TEST_F(PiezasRecibo, CuentasDeRetencionSinTablaAvisanYSiguen)
{
    // Without the table the query fails, and this routine reports that in a message box instead of
    // throwing.
    base().EjecutaSQL(QStringLiteral("DROP TABLE TA_CUENTASIVA"));
    // Ignore lets the routine go on with no row, so the earlier value of the account is replaced
    // by an empty text.
    p.cajas.respuestas = {Respuesta::Ignorar};
    QString iva = QStringLiteral("previa"), iibb, ganancias, descuento;
    CuentaIVADF(iva, iibb, ganancias, descuento, true);
    ASSERT_EQ(p.cajas.llamadas.size(), 1);
    EXPECT_TRUE(p.cajas.llamadas[0].titulo.contains(QStringLiteral("CuentaIVADF")));
    // Ignored: with no row read, the accounts come from a missing row.
    EXPECT_EQ(iva, QString());
}

// ---- the classifiers ----------------------------------------------------------

TEST_F(PiezasRecibo, ClasificadoresPorCualquieraDeLosCodigos)
{
    using Primero = bool (*)(const QString &, QString &, const QString &);
    using Segundo = bool (*)(const QString &, QString &, const QString &, QString &);
    // The two signatures differ in argument order, and only the second group gives back the
    // account code. An account found through its optional code replaces the code passed in, BNA
    // becoming BANCO; one not found leaves it as it was. The description is filled in once an
    // account is found, even when the answer is no. When none is found the cash test empties it,
    // and the others keep what was there.
    const struct {
        const char *nombre;
        Primero primero;
        Segundo segundo;
        const char *opcional, *cuenta;
        bool si;
        const char *descripcion;   // after the call; it starts as "previa"
        const char *codigo;        // the second group's account code after the call
    } casos[] = {
        {"efectivo ef", EsCuentaEfectivoORetencion, nullptr, "", "CAJA", true, "Caja Pesos", nullptr},
        {"efectivo ' EF '", EsCuentaEfectivoORetencion, nullptr, "", "CAJA2", true, "Caja Dolares", nullptr},
        {"efectivo con blancos", EsCuentaEfectivoORetencion, nullptr, "", " CAJA ", true, "Caja Pesos", nullptr},
        {"retencion otra", EsCuentaEfectivoORetencion, nullptr, "", "RETOTRA", true, "Otras Retenciones", nullptr},
        {"cheque no es efectivo", EsCuentaEfectivoORetencion, nullptr, "", "VALORES", false, "Valores a Depositar",
         nullptr},
        {"efectivo sin cuenta", EsCuentaEfectivoORetencion, nullptr, "", "NOEXISTE", false, "", nullptr},
        {"efectivo sin codigos", EsCuentaEfectivoORetencion, nullptr, " ", "", false, "", nullptr},
        {"efectivo por opcional", EsCuentaEfectivoORetencion, nullptr, " EF2 ", "", true, "Caja Dolares", nullptr},
        // An optional code that is some account's code finds that account.
        {"efectivo por codigo como opcional", EsCuentaEfectivoORetencion, nullptr, "CAJA", "", true, "Caja Pesos",
         nullptr},
        {"la cuenta gana", EsCuentaEfectivoORetencion, nullptr, "CH1", "CAJA", true, "Caja Pesos", nullptr},
        {"terceros", EsCuentaChequeTerceros, nullptr, "", "VALORES", true, "Valores a Depositar", nullptr},
        {"terceros en banco", EsCuentaChequeTerceros, nullptr, "", "BANCOCH", true, "Banco Cheques", nullptr},
        {"terceros por opcional", EsCuentaChequeTerceros, nullptr, "CH1", "", true, "Valores a Depositar", nullptr},
        {"terceros: la descripcion aunque no", EsCuentaChequeTerceros, nullptr, "", "CAJA", false, "Caja Pesos",
         nullptr},
        {"terceros sin cuenta", EsCuentaChequeTerceros, nullptr, "", "NOEXISTE", false, "previa", nullptr},
        {"terceros sin codigos", EsCuentaChequeTerceros, nullptr, "  ", "", false, "previa", nullptr},
        {"tarjeta", EsCuentaTarjeta, nullptr, "", "TARJETA", true, "Tarjetas", nullptr},
        {"tarjeta por opcional", EsCuentaTarjeta, nullptr, "TJ1", "", true, "Tarjetas", nullptr},
        {"banco cheque", nullptr, EsCuentaBancoCheque, "", "BANCOCH", true, "Banco Cheques", "BANCOCH"},
        {"banco sin cheques", nullptr, EsCuentaBancoCheque, "", "BANCO", false, "Banco Nacion", "BANCO"},
        {"cheque fuera de banco", nullptr, EsCuentaBancoCheque, "", "VALORES", false, "Valores a Depositar",
         "VALORES"},
        {"banco por opcional", nullptr, EsCuentaBancoCheque, "BCH", "OTRA", true, "Banco Cheques", "BANCOCH"},
        {"banco sin cuenta", nullptr, EsCuentaBancoCheque, "", "NOEXISTE", false, "previa", "NOEXISTE"},
        {"db", nullptr, EsCuentaMedioDB, "", "BANCO", true, "Banco Nacion", "BANCO"},
        {"db por opcional da su codigo", nullptr, EsCuentaMedioDB, "BNA", "", true, "Banco Nacion", "BANCO"},
        {"db sin codigos", nullptr, EsCuentaMedioDB, "", "  ", false, "previa", "  "},
        {"dc", nullptr, EsCuentaMedioDC, "", "DEBITO", true, "Tarjetas de Debito", "DEBITO"},
        {"dc con blanco por codigo", nullptr, EsCuentaMedioDC, "", "DEBITO2", true, "Debito con blanco", "DEBITO2"},
        {"dc con blanco por opcional", nullptr, EsCuentaMedioDC, "TD2", "", false, "Debito con blanco", "DEBITO2"},
        {"dc no es db", nullptr, EsCuentaMedioDB, "", "DEBITO", false, "Tarjetas de Debito", "DEBITO"},
    };
    for (const auto &c : casos) {
        QString descripcion = QStringLiteral("previa");
        // The second group writes to this variable, so it is built anew for each case.
        QString cuenta = QString::fromLatin1(c.cuenta);
        const QString opcional = QString::fromLatin1(c.opcional);
        // Each row fills one of the two function pointers and leaves the other null, which decides
        // the call. The third argument of the second group is passed empty.
        const bool si = c.primero ? c.primero(opcional, descripcion, cuenta) : c.segundo(opcional, cuenta, {}, descripcion);
        EXPECT_EQ(si, c.si) << c.nombre;
        EXPECT_EQ(descripcion, QString::fromLatin1(c.descripcion)) << c.nombre;
        // Rows of the first group carry no expected code, because those functions take the account
        // as constant.
        if (c.codigo) {
            EXPECT_EQ(cuenta, QString::fromLatin1(c.codigo)) << c.nombre;
        }
    }
}

TEST_F(PiezasRecibo, ClasificadorQueNoPuedeLeerLlevaElErrorAlLlamador)
{
    // Unlike CuentaIVADF, a classifier shows no box when its query fails; the exception reaches
    // the caller, who has to deal with it.
    base().EjecutaSQL(QStringLiteral("DROP TABLE MA_CUENTAS"));
    QString descripcion;
    EXPECT_THROW(EsCuentaTarjeta({}, descripcion, QStringLiteral("TARJETA")), ErrorEjecucion);
    QString cuenta = QStringLiteral("BANCO");
    EXPECT_THROW(EsCuentaMedioDB({}, cuenta, {}, descripcion), ErrorEjecucion);
    // Without a code there is nothing to read.
    EXPECT_FALSE(EsCuentaChequeTerceros({}, descripcion, {}));
    // Not a single box was shown, neither for the two failures nor for the empty codes.
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());
}

TEST_F(PiezasRecibo, PruebasDeRetencion)
{
    // The retention tests take the receipt being built as their first argument, so one is made
    // even though no lines are needed.
    ArmadoRecibo a(entorno, QStringLiteral("CB"), QStringLiteral("0001"), QStringLiteral("00000001"),
                   QStringLiteral("X"), {});
    // The answer is the code itself when the account is of the asked kind, and an empty text
    // otherwise. It comes back as it was passed in: "retiva" finds RETIVA but returns "retiva". A
    // code with an apostrophe is simply one that no account has.
    const struct {
        QString (*prueba)(ArmadoRecibo &, const QString &);
        const char *codigo, *esperado;
    } casos[] = {
        {EsCuentaRetencionIVA, "RETIVA", "RETIVA"},       {EsCuentaRetencionIVA, "retiva", "retiva"},
        {EsCuentaRetencionIVA, "RETGAN", ""},             {EsCuentaRetencionGanancias, "RETGAN", "RETGAN"},
        {EsCuentaRetencionIIBB, "RETIB", "RETIB"},        {EsCuentaRetencionOtra, "RETSUSS", "RETSUSS"},
        {EsCuentaRetencionOtra, "CAJA", ""},              {EsCuentaRetencionOtra, "NOEXISTE", ""},
        {EsCuentaRetencionOtra, "O'Brien", ""},           {EsCuentaRetencionIVA, "", ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(c.prueba(a, QString::fromLatin1(c.codigo)), QString::fromLatin1(c.esperado)) << c.codigo;
    // An empty code is answered without a query.
    base().EjecutaSQL(QStringLiteral("DROP TABLE MA_CUENTAS"));
    // With the table gone, an empty result proves that no query ran; the next line shows that a
    // code does lead to one.
    EXPECT_EQ(EsCuentaRetencionOtra(a, {}), QString());
    EXPECT_THROW(EsCuentaRetencionOtra(a, QStringLiteral("RETOTRA")), ErrorEjecucion);
}

// ---- the means column ---------------------------------------------------------

// An entry line: the columns given (any case), every other one null.
FilaComprobante Linea(const QList<QPair<QString, QVariant>> &campos)
{
    // The row looks values up by upper-case name, so the map stores the names that way and the
    // tests may write them in any case. The map is shared because a FilaComprobante holds it
    // beside its values.
    auto columnas = std::make_shared<QHash<QString, int>>();
    QVariantList valores;
    for (const auto &[nombre, valor] : campos) {
        // The size before the append is the index of the value added next, so these two lines must
        // keep their order.
        columnas->insert(nombre.toUpper(), int(valores.size()));
        valores << valor;
    }
    return FilaComprobante(columnas, valores);
}

FilaComprobante Efectivo(const char *cuenta, const char *debeHaber, double importe, const char *detalle = "",
                         const QVariant &moneda = QStringLiteral("   1"), const QVariant &cotizacion = 1.0)
{
    // Despite its name this builds a line for any account: the retention, bank and supplier cases
    // use it too. The defaults are currency "   1", padded to four characters, at a rate of 1.
    return Linea({{"Cuenta", QString::fromLatin1(cuenta)},
                  {"Debe-Haber", QString::fromLatin1(debeHaber)},
                  {"Importe", importe},
                  {"Detalle", QString::fromLatin1(detalle)},
                  {"Moneda", moneda},
                  {"Cotizacion", cotizacion}});
}

// A typed null is valid but null, as a database field would be, whereas a plain QVariant() is not
// even valid. The tests below rely on that difference to tell a column written as null from one
// never written.
QVariant Nulo() { return QVariant(QMetaType::fromType<QString>()); }

class ColumnaMedios : public PiezasRecibo {
protected:
    // One step of the means column over the lines, as the pairing loop
    // calls it on a row.
    FilaRecibo arma(const QString &tc, const QList<FilaComprobante> &lineas, CasoApareo caso,
                    const QString &cuenta = {}, const QString &cuentaAplicada = {})
    {
        // Each call builds a new receipt, so totals and cursor start afresh. It is kept in a
        // member because the tests look at the totals, the concept and the current line after the
        // step.
        recibo = std::make_unique<ArmadoRecibo>(entorno, tc, QStringLiteral("0001"), QStringLiteral("00000001"),
                                                QStringLiteral("X"), cuenta);
        // The pairing mode, the flag and the discount account must be in place before the step,
        // which reads them from the receipt.
        recibo->Caso = caso;
        recibo->IncluirCuitLibrador = incluirCuit;
        recibo->CuentaDescuento = QStringLiteral("DESCUENTO");
        recibo->Asientos = ListaRecibo(QVector<FilaComprobante>(lineas.begin(), lineas.end()));
        // The applied voucher is one row holding just its account, and is left out unless a test
        // asks for it.
        if (!cuentaAplicada.isEmpty())
            recibo->Aplicadas = ListaRecibo({Linea({{"CUENTA", cuentaAplicada}})});
        FilaRecibo fila;
        // Only one step is taken: it stops at the first line it uses, or runs to the end when it
        // passes over them all.
        ArmaColumnaMedios(*recibo, fila);
        return fila;
    }

    std::unique_ptr<ArmadoRecibo> recibo;
    // Set by a test before it calls arma(), which copies it into the receipt.
    bool incluirCuit = false;
};

TEST(SignoDelMedio, PorTipoYApareo)
{
    // In CB and CBFP a credit line is negated in both pairings. In PG, OPG and PGFP a debit line
    // is negated only when the applied vouchers drive the rows. CBCT, IBR and GAN lines keep their
    // sign in these cases. Type and side are matched in any letter case.
    const struct { const char *tc, *dh; CasoApareo caso; bool niega; } casos[] = {
        {"CB", "H", CasoApareo::Aplicaciones, true},    {"CB", "H", CasoApareo::Asientos, true},
        {"cb", "h", CasoApareo::Asientos, true},        {"CB", "D", CasoApareo::Aplicaciones, false},
        {"CBFP", "H", CasoApareo::Aplicaciones, true},  {"CBCT", "H", CasoApareo::Aplicaciones, false},
        {"CBCT", "H", CasoApareo::Asientos, false},     {"PG", "D", CasoApareo::Aplicaciones, true},
        {"PG", "D", CasoApareo::Asientos, false},       {"OPG", "D", CasoApareo::Aplicaciones, true},
        {"PGFP", "d", CasoApareo::Aplicaciones, true},  {"PG", "H", CasoApareo::Aplicaciones, false},
        {"IBR", "D", CasoApareo::Aplicaciones, false},  {"GAN", "H", CasoApareo::Aplicaciones, false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(NiegaImporteMedio(QString::fromLatin1(c.tc), QString::fromLatin1(c.dh), c.caso), c.niega)
            << c.tc << " " << c.dh << " " << int(c.caso);
}

TEST_F(ColumnaMedios, EfectivoConSuSignoYSuMoneda)
{
    // Column 13, the amount in its own currency, is written only when the entry lines drive: 35000
    // / 350 = 100. It ignores the sign rule, so a negated 20 prints "-20,00" in column 8 and "20"
    // here. Column 6, with rate and quantity, also needs a currency other than "   1".
    const struct {
        const char *caso, *tc, *dh;
        double importe;
        QVariant moneda, cotizacion;
        CasoApareo apareo;
        const char *columna8;
        int64_t total;   // the means total, in cents
        QVariant columna13, columna6;   // invalid: not written
    } casos[] = {
        {"recibo debe", "CB", "D", 100, "   1", 1.0, CasoApareo::Aplicaciones, "100,00", 10000, {}, {}},
        {"recibo haber", "CB", "H", 20, "   1", 1.0, CasoApareo::Aplicaciones, "-20,00", -2000, {}, {}},
        {"recibo haber por asientos", "CB", "H", 20, "   1", 1.0, CasoApareo::Asientos, "-20,00", -2000, "20", {}},
        {"cobranza de terceros", "CBCT", "H", 20, "   1", 1.0, CasoApareo::Aplicaciones, "20,00", 2000, {}, {}},
        {"pago haber", "PG", "H", 1234.5, "   1", 1.0, CasoApareo::Aplicaciones, "1234,50", 123450, {}, {}},
        {"pago debe por aplicaciones", "PG", "D", 50, "   1", 1.0, CasoApareo::Aplicaciones, "-50,00", -5000, {}, {}},
        {"pago debe por asientos", "PG", "D", 50, "   1", 1.0, CasoApareo::Asientos, "50,00", 5000, "50", {}},
        {"dolares por asientos", "CB", "D", 35000, "   2", 350.0, CasoApareo::Asientos, "35000,00", 3500000, "100",
         "Cotiz: 350 Cant: 100"},
        {"dolares a tasa con decimales", "CB", "D", 5252.5, "   2", 1050.5, CasoApareo::Asientos, "5252,50", 525250,
         "5", "Cotiz: 1050,5 Cant: 5"},
        {"dolares por aplicaciones", "CB", "D", 35000, "   2", 350.0, CasoApareo::Aplicaciones, "35000,00", 3500000,
         {}, {}},
    };
    for (const auto &c : casos) {
        const FilaRecibo f = arma(QString::fromLatin1(c.tc),
                                  {Efectivo("CAJA", c.dh, c.importe, "", c.moneda, c.cotizacion)}, c.apareo);
        EXPECT_EQ(f.texto(QStringLiteral("COLUMNA4")), QStringLiteral("Caja Pesos")) << c.caso;
        EXPECT_EQ(f.texto(QStringLiteral("COLUMNA8")), QString::fromLatin1(c.columna8)) << c.caso;
        // Currency counts ten-thousandths, so the cents of the table are multiplied by 100: 10000
        // cents become 1000000 units, or 100.
        EXPECT_EQ(recibo->Totales.ImporteMP, Currency::desdeDiezmilesimos(c.total * 100)) << c.caso;
        EXPECT_EQ(f.texto(QStringLiteral("COLUMNA10")), c.moneda.toString()) << c.caso;
        EXPECT_EQ(f.texto(QStringLiteral("COLUMNA12")), TextoDeNumero(c.cotizacion.toDouble())) << c.caso;
        EXPECT_EQ(f.valor(QStringLiteral("COLUMNA13")).toString(), c.columna13.toString()) << c.caso;
        // Comparing the texts is not enough, since a column never written and an empty one look
        // the same.
        EXPECT_EQ(f.valor(QStringLiteral("COLUMNA13")).isValid(), c.columna13.isValid()) << c.caso;
        EXPECT_EQ(f.valor(QStringLiteral("COLUMNA6")).toString(), c.columna6.toString()) << c.caso;
        EXPECT_EQ(f.valor(QStringLiteral("COLUMNA6")).isValid(), c.columna6.isValid()) << c.caso;
    }
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());
}

TEST_F(ColumnaMedios, ChequesConYSinCuitDelLibrador)
{
    // Builds a cheque line. It carries no currency or rate, and its number is in small letters, so
    // the tests can show what the step supplies or changes. Vencimiento is a full date and time,
    // of which only the date is printed.
    const auto cheque = [](const char *cuenta, const QVariant &propio, const QVariant &observacion,
                           const char *banco = "  11") {
        return Linea({{"Cuenta", QString::fromLatin1(cuenta)},
                      {"Debe-Haber", QStringLiteral("H")},
                      {"Importe", 1500.0},
                      {"ChPropio", propio},
                      {"NroComprobanteBancario", QStringLiteral("ch-77a")},
                      {"tj_observaciones", observacion},
                      {"IdBanco", QString::fromLatin1(banco)},
                      {"Vencimiento", QDateTime(QDate(2025, 7, 15), QTime(0, 0))}});
    };
    // The remark joins the number only with the flag on and some text left after trimming: "
    // 12-345-6 " gives "(12/345/6)", dashes turned into slashes. The number is put in capitals,
    // the remark is not. Only a ChPropio of 1 adds "(Propio)"; null and 0 do not. A bank that is
    // not in the table prints its id and the dash with nothing behind.
    const struct {
        const char *caso;
        FilaComprobante linea;
        bool incluir;
        const char *columna4, *columna5, *columna6;
    } casos[] = {
        {"de tercero", cheque("VALORES", Nulo(), QStringLiteral(" 12-345-6 "), "  11"), true, "Valores a Depositar",
         "CH-77A (12/345/6)", "  11-Banco de la Nacion Argentina"},
        {"sin el ajuste", cheque("VALORES", 0, QStringLiteral("12-345-6")), false, "Valores a Depositar", "CH-77A",
         "  11-Banco de la Nacion Argentina"},
        {"observacion en blanco", cheque("VALORES", 0, QStringLiteral("   ")), true, "Valores a Depositar", "CH-77A",
         "  11-Banco de la Nacion Argentina"},
        {"observacion nula", cheque("VALORES", 0, Nulo()), true, "Valores a Depositar", "CH-77A",
         "  11-Banco de la Nacion Argentina"},
        {"observacion en minusculas", cheque("VALORES", 0, QStringLiteral("cuit 20-1")), true, "Valores a Depositar",
         "CH-77A (cuit 20/1)", "  11-Banco de la Nacion Argentina"},
        {"propio", cheque("BANCOCH", 1, Nulo()), true, "Banco Cheques(Propio)", "CH-77A",
         "  11-Banco de la Nacion Argentina"},
        {"banco sin fila", cheque("VALORES", 0, Nulo(), "  99"), true, "Valores a Depositar", "CH-77A", "  99-"},
        {"transferencia", cheque("BANCO", 0, Nulo()), true, "Banco Nacion", "CH-77A", "  11-Banco de la Nacion Argentina"},
    };
    for (const auto &c : casos) {
        // arma() copies the flag while it builds the receipt, so it has to be set first.
        incluirCuit = c.incluir;
        const FilaRecibo f = arma(QStringLiteral("CB"), {c.linea}, CasoApareo::Aplicaciones);
        EXPECT_EQ(f.texto(QStringLiteral("COLUMNA4")), QString::fromLatin1(c.columna4)) << c.caso;
        EXPECT_EQ(f.texto(QStringLiteral("COLUMNA5")), QString::fromLatin1(c.columna5)) << c.caso;
        EXPECT_EQ(f.texto(QStringLiteral("COLUMNA6")), QString::fromLatin1(c.columna6)) << c.caso;
        EXPECT_EQ(f.texto(QStringLiteral("COLUMNA7")), QStringLiteral("15/07/2025")) << c.caso;
        // No sign rule: an "H" line of a receipt prints as stored.
        EXPECT_EQ(f.texto(QStringLiteral("COLUMNA8")), QStringLiteral("1500,00")) << c.caso;
        // The line names no currency, so the step writes the local one itself.
        EXPECT_EQ(f.texto(QStringLiteral("COLUMNA10")), QStringLiteral("   1")) << c.caso;
        EXPECT_EQ(recibo->Totales.ImporteMP, Currency::desdeEntero(1500)) << c.caso;
    }
}

TEST_F(ColumnaMedios, Tarjetas)
{
    // A null member number leaves column 6 written but null, without the "Socio: " label. The
    // instalment label is printed regardless, so a null count ends in a blank.
    const struct { const char *caso; QVariant socio, cuotas; QVariant columna6; const char *columna7; } casos[] = {
        {"en cuotas", QStringLiteral("4509-11"), 3, QStringLiteral("Socio: 4509-11"), " Nº Cuotas 3"},
        {"sin socio ni cuotas", Nulo(), Nulo(), Nulo(), " Nº Cuotas "},
    };
    for (const auto &c : casos) {
        const FilaRecibo f = arma(QStringLiteral("CB"),
                                  {Linea({{"Cuenta", QStringLiteral("TARJETA")},
                                          {"Debe-Haber", QStringLiteral("D")},
                                          {"Importe", 250.0},
                                          {"TJ_NroCupon", QStringLiteral("cup-9")},
                                          {"TJ_NroSocio", c.socio},
                                          {"TJ_Cuotas", c.cuotas}})},
                                  CasoApareo::Asientos);
        // The line has no ChPropio at all, yet the description gets "(Propio)": for cards it does
        // not depend on that field.
        EXPECT_EQ(f.texto(QStringLiteral("COLUMNA4")), QStringLiteral("Tarjetas(Propio)")) << c.caso;
        EXPECT_EQ(f.texto(QStringLiteral("COLUMNA5")), QStringLiteral("CUP-9")) << c.caso;
        const QVariant columna6 = f.valor(QStringLiteral("COLUMNA6"));
        // First the column must have been written, then its null state is compared; a text
        // comparison alone would accept both.
        EXPECT_TRUE(columna6.isValid()) << c.caso;
        EXPECT_EQ(columna6.isNull(), c.columna6.isNull()) << c.caso;
        EXPECT_EQ(columna6.toString(), c.columna6.toString()) << c.caso;
        // The label holds a character beyond ASCII, so the literal must be read as UTF-8 and not
        // as Latin-1 like the others.
        EXPECT_EQ(f.texto(QStringLiteral("COLUMNA7")), QString::fromUtf8(c.columna7)) << c.caso;
        EXPECT_EQ(f.texto(QStringLiteral("COLUMNA8")), QStringLiteral("250,00")) << c.caso;
        // Even with the entry lines driving, a card line gets no amount in its own currency; that
        // column belongs to the cash lines.
        EXPECT_FALSE(f.valor(QStringLiteral("COLUMNA13")).isValid()) << c.caso;
    }
}

TEST_F(ColumnaMedios, QueLineaTomaCadaPaso)
{
    // RETSUSS and RETOTRA are the same kind of account, and the setting named after the code tells
    // them apart. "su", in any letter case, sends the amount to the SUSS total; "SI" leaves it
    // among the other retentions.
    dato(QStringLiteral("CTA_RET_OTRA_RETSUSS"), QStringLiteral("su"));
    dato(QStringLiteral("CTA_RET_OTRA_RETOTRA"), QStringLiteral("SI"));
    // Lines are built once and reused in different orders, because the outcome depends on which
    // one the step meets first.
    const FilaComprobante cliente = Efectivo("CLIENTE", "H", 500, "Cobranza del mes");
    const FilaComprobante caja = Efectivo("CAJA", "D", 300);
    const FilaComprobante sinCuenta = Efectivo("", "D", 7);
    const FilaComprobante perdida = Efectivo("NOEXISTE", "D", 9, "Cuenta dada de baja");

    // The customer's line and a missing account are passed over: the cash
    // line prints on this row; the concept is the first detail.
    FilaRecibo f = arma(QStringLiteral("CB"), {cliente, perdida, caja}, CasoApareo::Asientos);
    EXPECT_EQ(f.texto(QStringLiteral("COLUMNA8")), QStringLiteral("300,00"));
    // The cursor stays on the line that was printed; moving on is left to the loop that calls the
    // step.
    EXPECT_FALSE(recibo->Asientos.fin());
    EXPECT_EQ(recibo->TextoConcepto, QStringLiteral("Cobranza del mes"));

    // A line without an account is no retention: passed over like the rest.
    f = arma(QStringLiteral("CB"), {sinCuenta, perdida}, CasoApareo::Asientos);
    EXPECT_TRUE(f.columnas().isEmpty());
    // Nothing printable was found, so the step consumed the whole list and left the row without
    // columns.
    EXPECT_TRUE(recibo->Asientos.fin());
    EXPECT_EQ(recibo->Totales.RetOtras, Currency());
    // The first line has an empty detail, so the concept comes from the second, although its
    // account does not exist.
    EXPECT_EQ(recibo->TextoConcepto, QStringLiteral("Cuenta dada de baja"));

    // Retentions and the discount add to their totals, print nothing and
    // end the step on their line.
    const struct { const char *cuenta; Currency TotalesRecibo::*total; } retenciones[] = {
        {"RETSUSS", &TotalesRecibo::RetSUSS},   {"RETOTRA", &TotalesRecibo::RetOtras},
        {"RETIVA", &TotalesRecibo::RetIVA},     {"RETIB", &TotalesRecibo::RetIIBB},
        {"RETGAN", &TotalesRecibo::RetGanancias}, {"DESCUENTO", &TotalesRecibo::Descuentos},
    };
    for (const auto &r : retenciones) {
        // The cash line behind the retention would print if the step went on, so an empty row
        // proves that it stopped. The amount is negative to show that it is added as stored.
        f = arma(QStringLiteral("CB"), {Efectivo(r.cuenta, "D", -40), caja}, CasoApareo::Asientos);
        EXPECT_TRUE(f.columnas().isEmpty()) << r.cuenta;
        EXPECT_EQ(recibo->Totales.*r.total, Currency::desdeEntero(-40)) << r.cuenta;
        EXPECT_EQ(recibo->Totales.ImporteMP, Currency()) << r.cuenta;
        // Reading the current line needs a cursor that is not at the end, so the test must stop
        // here otherwise.
        ASSERT_FALSE(recibo->Asientos.fin());
        EXPECT_EQ(recibo->Asientos.actual().texto(QStringLiteral("Cuenta")), QString::fromLatin1(r.cuenta));
    }
}

TEST_F(ColumnaMedios, ContrapartidaYCuentaDeDescuento)
{
    // A payment order's line on the supplier's account (the document's and
    // the applied voucher's) is passed over.
    FilaRecibo f = arma(QStringLiteral("OPG"), {Efectivo("PROVEEDOR", "D", 100), Efectivo("CAJA", "H", 100)},
                        CasoApareo::Aplicaciones, QStringLiteral("PROVEEDOR"), QStringLiteral("PROVEEDOR"));
    // The supplier's debit was skipped, and the cash credit of a payment order keeps its sign, so
    // both column and total show 100.
    EXPECT_EQ(f.texto(QStringLiteral("COLUMNA8")), QStringLiteral("100,00"));
    EXPECT_EQ(recibo->Totales.ImporteMP, Currency::desdeEntero(100));

    // A cash account given as the document's is its counterpart: not printed.
    f = arma(QStringLiteral("OPG"), {Efectivo("CAJA", "H", 100)}, CasoApareo::Aplicaciones, QStringLiteral("CAJA"));
    EXPECT_TRUE(f.columnas().isEmpty());

    // A cheque account prints even as the counterpart; a "DB" one does not.
    f = arma(QStringLiteral("PG"), {Efectivo("BANCOCH", "H", 80)}, CasoApareo::Asientos, QStringLiteral("BANCOCH"),
             QStringLiteral("BANCOCH"));
    // The line has no ChPropio, so the description stands without "(Propio)".
    EXPECT_EQ(f.texto(QStringLiteral("COLUMNA4")), QStringLiteral("Banco Cheques"));
    f = arma(QStringLiteral("PG"), {Efectivo("BANCO", "H", 80)}, CasoApareo::Asientos, QStringLiteral("BANCO"),
             QStringLiteral("BANCO"));
    EXPECT_TRUE(f.columnas().isEmpty());
    // The same bank line prints once the document belongs to another account, so it was the match
    // that held it back before, not the kind of account.
    f = arma(QStringLiteral("PG"), {Efectivo("BANCO", "H", 80)}, CasoApareo::Asientos, QStringLiteral("PROVEEDOR"),
             QStringLiteral("PROVEEDOR"));
    EXPECT_EQ(f.texto(QStringLiteral("COLUMNA4")), QStringLiteral("Banco Nacion"));

    // The document's own account as discount account: emptied for the rest
    // of the build, so its line is no discount.
    f = arma(QStringLiteral("PG"), {Efectivo("DESCUENTO", "H", 25)}, CasoApareo::Aplicaciones,
             QStringLiteral("DESCUENTO"));
    EXPECT_TRUE(f.columnas().isEmpty());
    // The field of the receipt itself is emptied, so later steps of the same build find no
    // discount account either.
    EXPECT_EQ(recibo->CuentaDescuento, QString());
    EXPECT_EQ(recibo->Totales.Descuentos, Currency());
    // No longer a discount, the line does not end the step either; it is passed over and the list
    // runs out.
    EXPECT_TRUE(recibo->Asientos.fin());
}

TEST_F(ColumnaMedios, ImporteNuloVaAlOperador)
{
    // The amount is a typed null, while the rate is not among the columns at all.
    const FilaComprobante nula = Linea({{"Cuenta", QStringLiteral("CAJA")}, {"Debe-Haber", QStringLiteral("D")},
                                        {"Importe", Nulo()}, {"Moneda", QStringLiteral("   1")}});
    // Ignore: the step goes on with a zero amount.
    p.cajas.respuestas = {Respuesta::Ignorar};
    // With Ignore the failed assignment is skipped and the amount keeps its zero, so the row is
    // still printed.
    FilaRecibo f = arma(QStringLiteral("CB"), {nula}, CasoApareo::Aplicaciones);
    ASSERT_EQ(p.cajas.llamadas.size(), 1);
    EXPECT_TRUE(p.cajas.llamadas[0].titulo.contains(kRutinaRecibos));
    // The message carries the number of the error in brackets; here it is the one for a null
    // amount, and further down the one for the division.
    EXPECT_TRUE(p.cajas.llamadas[0].mensaje.contains(QStringLiteral("(94)")));
    EXPECT_EQ(f.texto(QStringLiteral("COLUMNA8")), QStringLiteral("0,00"));

    // A foreign currency at rate 0 when the entry lines drive: division by
    // zero; any answer but Retry and Ignore ends the build.
    p.cajas.llamadas.clear();
    // Queued after the record of calls is cleared, so the count below covers this failure only.
    p.cajas.respuestas = {Respuesta::Abortar};
    // With the entry lines driving, column 13 needs 10 / 0. The exception ends the build of the
    // receipt, not just this row.
    EXPECT_THROW(arma(QStringLiteral("CB"), {Efectivo("CAJA2", "D", 10, "", QStringLiteral("   2"), 0.0)},
                      CasoApareo::Asientos),
                 SalidaArmadoRecibo);
    ASSERT_EQ(p.cajas.llamadas.size(), 1);
    EXPECT_TRUE(p.cajas.llamadas[0].mensaje.contains(QStringLiteral("(11)")));
}

// ---- the formulas -------------------------------------------------------------

TEST(FormulasRecibo, TextosDeLosTotales)
{
    // Each total has a different value, so a figure placed in the wrong formula would be noticed.
    TotalesRecibo t;
    t.ImporteCpte = Currency::desdeTexto(QStringLiteral("12345.678"));
    t.ImporteAplicado = Currency::desdeTexto(QStringLiteral("1234.56"));
    t.ImporteSaldo = Currency::desdeTexto(QStringLiteral("-5"));
    t.ImporteMP = Currency::desdeTexto(QStringLiteral("1100.5"));
    t.RetGanancias = Currency::desdeEntero(10);
    t.RetIVA = Currency::desdeEntero(20);
    t.RetOtras = Currency::desdeEntero(3);
    t.RetIIBB = Currency::desdeEntero(4);
    t.RetSUSS = Currency::desdeEntero(5);
    t.Descuentos = Currency::desdeEntero(100);
    // Paid 1242.5 for 1234.56 applied.
    const QStringList f = FormulasRecibo(QStringLiteral("OPG"), t, QStringLiteral("Pago a O'Brien"));
    // The list is read by position from here on, so a shorter one must stop the test.
    ASSERT_EQ(f.size(), 12);
    EXPECT_EQ(f[0], QStringLiteral("Prm_ImporteCpte = '12.345,68'"));
    // This is the one amount written with a dot and without thousands separators; the other
    // figures follow the locale, as in '12.345,68'.
    EXPECT_EQ(f[1], QStringLiteral("Prm_ImporteAplicado = '1234.56'"));
    EXPECT_EQ(f[2], QStringLiteral("Prm_ImporteSaldo = '-5,00'"));
    // The words are for the means of payment alone, 1100.5, and not for the total with retentions
    // and discounts. The expected text is built with the same two functions, and the next check
    // fixes its ending independently.
    EXPECT_EQ(f[3], QStringLiteral("Prm_ImporteEnLetras = '")
                        + CapitalizaPalabras(ImporteEnLetras(QStringLiteral("1100,5"), 0, QStringLiteral("Pesos")))
                        + u'\'');
    EXPECT_TRUE(f[3].endsWith(QStringLiteral(" Pesos Con 50/100'")));
    EXPECT_EQ(f[4], QStringLiteral("Prm_ImporteMP = '1.100,50'"));
    EXPECT_EQ(f[5], QStringLiteral("Prm_RetGanancias = '10,00'"));
    // Other retentions have no formula of their own and are added to the IVA one: 20 + 3 = 23.
    EXPECT_EQ(f[6], QStringLiteral("Prm_RetIVA = '23,00'"));
    EXPECT_EQ(f[7], QStringLiteral("Prm_RetIBrtos = '4,00'"));
    EXPECT_EQ(f[8], QStringLiteral("Prm_RetSUSS = '5,00'"));
    EXPECT_EQ(f[9], QStringLiteral("Prm_DescuentosOtorgados = '100,00'"));
    // The value sits between single quotes, so an apostrophe in the concept would end it early; it
    // is removed.
    EXPECT_EQ(f[10], QStringLiteral("Prm_Concepto = 'Pago a OBrien'"));
    // Means, retentions and discounts add up to 1100.5 + 10 + 20 + 3 + 4 + 5 + 100 = 1242.5. Less
    // the 1234.56 applied, 7.94 is left as an advance.
    EXPECT_EQ(f[11], QStringLiteral("Anticipo =  '7,94'"));

    // Paying no more than it applies; a receipt always gets its TOTAL.
    t.ImporteMP = Currency();
    // Now 142 is paid against 1234.56. A payment never shows a negative advance, and its zero is a
    // bare '0' without decimals.
    EXPECT_EQ(FormulasRecibo(QStringLiteral("PG"), t, {})[11], QStringLiteral("Anticipo =  '0'"));
    EXPECT_EQ(FormulasRecibo(QStringLiteral("PG"), t, {})[10], QStringLiteral("Prm_Concepto = ''"));
    // A receipt shows the difference even below zero: 142 - 1234.56 = -1092.56. The type is
    // recognised in small letters too.
    EXPECT_EQ(FormulasRecibo(QStringLiteral("cbct"), t, {})[11], QStringLiteral("TOTAL =  '-1.092,56'"));
    t.ImporteAplicado = Currency::desdeTexto(QStringLiteral("1234567.891"));
    EXPECT_EQ(FormulasRecibo(QStringLiteral("CB"), t, {})[1], QStringLiteral("Prm_ImporteAplicado = '1234567.89'"));

    // The applied amount keeps its dot where the workstation writes one.
    const QLocale antes;
    QLocale::setDefault(QLocale::c());
    // The guard restores the locale however the test ends, so later tests still find the comma.
    const auto restituye = qScopeGuard([&antes] { QLocale::setDefault(antes); });
    EXPECT_EQ(FormulasRecibo(QStringLiteral("CB"), t, {})[1], QStringLiteral("Prm_ImporteAplicado = '1234567.89'"));
    // The contrast to the line above: this amount does follow the locale, and now has a dot.
    EXPECT_EQ(FormulasRecibo(QStringLiteral("CB"), t, {})[4], QStringLiteral("Prm_ImporteMP = '0.00'"));
}

TEST(FormulasRecibo, CadaPalabraConMayuscula)
{
    // The first letter of each word is raised and the rest lowered, so "CERO" becomes "Cero".
    // Blanks are kept as they are, two in a row included, and figures such as 50/100 pass
    // unchanged.
    const struct { const char *texto, *esperado; } casos[] = {
        {"mil doscientos Pesos con 50/100", "Mil Doscientos Pesos Con 50/100"},
        {"CERO pesos  con 00/100", "Cero Pesos  Con 00/100"},
        {"menos diez", "Menos Diez"},
        {"", ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CapitalizaPalabras(QString::fromLatin1(c.texto)), QString::fromLatin1(c.esperado)) << c.texto;
}

} // namespace
