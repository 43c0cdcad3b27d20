// The statements form's rules without a database: what each report kind does
// to the other controls (as a table, both sides), the summary sections, the
// further database's file and copy statement, and how values enter formulas.

#include "reports/statements/corrida_ventas_compras.h"
#include "reports/statements/otra_base.h"
#include "reports/statements/reglas_ventas_compras.h"
#include "reports/statements/ventas_compras.h"

#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// "on" usable with its tick, "onU" usable and unticked, "off" disabled and
// unticked, "offK" disabled with its tick.
QString Estado(const EstadoControlVC &c)
{
    if (c.habilitado) return c.valor ? QStringLiteral("on") : QStringLiteral("onU");
    return c.valor ? QStringLiteral("offK") : QStringLiteral("off");
}

struct FilaRegla {
    int k;
    bool compras;
    // chkVendedor ChkOrden ChkCorte ChkDetalle ChkImputacion ChkTipo0 ChkSaldoCero ChkNoMostrarAnuladas ChkResumenPie NCPE
    const char *estados;
    bool unidades;   // frmUNeg enabled (with two units in the list)
    bool configurar;
    bool rangos;
};

} // namespace

TEST(ReglasVentasCompras, CadaTipoDeReporteDejaLosControlesComoDiceLaTabla)
{
    const FilaRegla filas[] = {
        {0, false, "off on on on on on on on on on", false, false, true},
        {0, true, "off on on on off off on on on on", false, false, true},
        {1, false, "off on on on on off on on offK on", false, false, false},
        {1, true, "off on on off off off on on offK on", false, false, false},
        {2, false, "off on off off off off on on offK off", false, false, true},
        {3, false, "off on off off off off on on offK off", false, false, false},
        {4, false, "off on on off off off on on offK on", false, false, false},
        {5, false, "off on off off off on on on offK off", false, false, false},
        {5, true, "off on off off off off on on offK off", false, false, false},
        {6, false, "off off off off off off on onU offK off", true, false, true},
        {7, false, "onU off off on off off on onU offK off", true, false, true},
        {7, true, "off off off off off off on onU offK off", true, false, true},
        {8, false, "off off off off off off on onU offK off", false, false, false},
        {9, true, "off off off off off off on onU offK off", false, false, false},
        {10, false, "onU off off onU off off on onU offK off", false, false, true},
        {10, true, "off off off off off off on onU offK off", false, false, true},
        {11, false, "off off off off off off on onU offK off", false, false, true},
        {12, false, "off off off off off off off off off off", false, false, false},
        {13, false, "onU off off off off off on on offK off", false, true, false},
        {14, false, "onU off off off off off on on offK off", false, true, false},
        {14, true, "off off off off off off on on offK off", false, false, false},
        {15, true, "off off off off off off on on offK off", false, false, false},
    };
    for (const FilaRegla &f : filas) {
        ControlesTipoVC c;
        for (EstadoControlVC *x : {&c.chkVendedor, &c.ChkCC, &c.ChkOrden, &c.ChkCorte, &c.ChkDetalle, &c.ChkImputacion,
                                   &c.ChkTipo0, &c.ChkSaldoCero, &c.ChkNoMostrarAnuladas, &c.ChkResumenPie,
                                   &c.chkIncluirNCPE, &c.chkExcluirNCPEConc})
            x->valor = 1;
        AplicaReglasTipo(f.k, f.compras, false, 2, c);
        const QStringList obtenido{Estado(c.chkVendedor),   Estado(c.ChkOrden),          Estado(c.ChkCorte),
                                   Estado(c.ChkDetalle),    Estado(c.ChkImputacion),     Estado(c.ChkTipo0),
                                   Estado(c.ChkSaldoCero),  Estado(c.ChkNoMostrarAnuladas), Estado(c.ChkResumenPie),
                                   Estado(c.chkIncluirNCPE)};
        const std::string donde = "k=" + std::to_string(f.k) + (f.compras ? " compras" : " ventas");
        EXPECT_EQ(obtenido.join(u' ').toStdString(), f.estados) << donde;
        EXPECT_EQ(Estado(c.chkExcluirNCPEConc), Estado(c.chkIncluirNCPE)) << donde;
        EXPECT_EQ(c.frmUNegHabilitado, f.unidades) << donde;
        EXPECT_EQ(c.cmdCFGVisible, f.configurar) << donde;
        EXPECT_EQ(c.rangosVisibles, f.rangos) << donde;
        EXPECT_FALSE(c.ChkCC.visible) << donde;
    }
}

TEST(ReglasVentasCompras, CentroDeCostoUnidadesYNotasDeCreditoPendientes)
{
    // Cost centres show under the balances only, with the setting on; the tick stays.
    ControlesTipoVC c;
    c.ChkCC.valor = 1;
    AplicaReglasTipo(2, false, true, 1, c);
    EXPECT_TRUE(c.ChkCC.visible);
    AplicaReglasTipo(0, false, true, 1, c);
    EXPECT_FALSE(c.ChkCC.visible);
    EXPECT_EQ(c.ChkCC.valor, 1);
    // One business unit leaves the frame disabled for the sales reports.
    AplicaReglasTipo(7, false, false, 1, c);
    EXPECT_FALSE(c.frmUNegHabilitado);
    // "Ver Detalle" unticked and enabled again by the collections detail.
    c.ChkDetalle.valor = 1;
    AplicaReglasTipo(10, false, false, 1, c);
    EXPECT_EQ(Estado(c.ChkDetalle), QStringLiteral("onU"));
    // The summary at the foot keeps its tick from 0 to 1, loses it at 12.
    c.ChkResumenPie = {true, true, 1};
    AplicaReglasTipo(0, false, false, 1, c);
    AplicaReglasTipo(1, false, false, 1, c);
    EXPECT_EQ(Estado(c.ChkResumenPie), QStringLiteral("offK"));
    AplicaReglasTipo(12, false, false, 1, c);
    EXPECT_EQ(Estado(c.ChkResumenPie), QStringLiteral("off"));
    // Pending credit notes: the reconciled ones follow the tick.
    c.chkIncluirNCPE.valor = 1;
    AplicaIncluirNCPE(c);
    EXPECT_EQ(c.chkExcluirNCPEConc.valor, 1);
    EXPECT_TRUE(c.chkExcluirNCPEConc.habilitado);
    c.chkIncluirNCPE.valor = 0;
    AplicaIncluirNCPE(c);
    EXPECT_EQ(Estado(c.chkExcluirNCPEConc), QStringLiteral("off"));
}

TEST(ReglasVentasCompras, ResumenesYSeccionesDelPuente)
{
    std::array<int, kResumenesVC> v{};
    EXPECT_EQ(Resumenes(v), QString());
    v[4] = 1;
    v[0] = 1;
    v[13] = 2;   // grey counts as ticked
    EXPECT_EQ(Resumenes(v), QStringLiteral("VdorPciaPrMot"));
    const std::pair<const char *, int> claves[] = {{"VENDEDOR", 0}, {"cond_vta", 1}, {"PROV", 4}, {"CLI_MES", 11},
                                                   {"CPTE_MES", 12}, {"PROV_UNEG", -1}, {"", -1}};
    for (const auto &[clave, seccion] : claves) EXPECT_EQ(SeccionDeAgrupar(QString::fromLatin1(clave)), seccion) << clave;
    EXPECT_EQ(CaptionOpcion(6, true), QStringLiteral("Resumen de Compras"));
    EXPECT_EQ(CaptionOpcion(13, false), QStringLiteral("Detalle Deuda Cliente"));
    EXPECT_EQ(IndiceCampoVC(QStringLiteral("fecha_hasta")), CampoVC::FechaHasta);
    EXPECT_EQ(IndiceCampoVC(QStringLiteral("NO_EXISTE")), -1);
}

TEST(ReglasVentasCompras, ValoresEnLasFormulas)
{
    // Amounts always with "." whatever the workstation's format.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    const std::pair<const char *, const char *> importes[] = {
        {"0.00", "0"}, {"", "0"}, {"0,5", "0.5"}, {"1.234,50", "1234.5"}, {"1200", "1200"}, {"-3,25", "-3.25"}};
    for (const auto &[texto, formula] : importes)
        EXPECT_EQ(ImporteFormula(QString::fromLatin1(texto)), QString::fromLatin1(formula)) << texto;
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(LiteralFormula(QStringLiteral("PUESTO1|O'NEILL")), QStringLiteral("PUESTO1|O''NEILL"));
    FormularioVC f;
    f.opcion = 10;
    f.ChkDetalle = 1;
    EXPECT_EQ(NombreReporteVC(f), QStringLiteral("RP_CobPag_Detallado"));
    f.ChkDetalle = 2;
    EXPECT_EQ(NombreReporteVC(f), QStringLiteral("RP_CobPag"));
    f.opcion = -1;
    EXPECT_EQ(NombreReporteVC(f), QString());
    EXPECT_TRUE(EsReporteQx(QStringLiteral("RP_DeudaCliente2QX")));
    EXPECT_FALSE(EsReporteQx(QStringLiteral("RP_CTACTE2")));
}

TEST(ReglasVentasCompras, ArchivoDeLaOtraBaseYSentenciaDeCopia)
{
    QTemporaryDir usuario, programa;
    EXPECT_TRUE(ArchivoBasesMar(usuario.path(), programa.path()).isEmpty());
    // The program folder's file, its name in any case; the user's wins.
    QFile p(programa.filePath(QStringLiteral("basesmar.TXT")));
    ASSERT_TRUE(p.open(QIODevice::WriteOnly));
    p.write("\"DEMO2, SUCURSAL / SQLITE\",sa,clave,servidor\r\nOTRA / SQLITE\r\n");
    p.close();
    EXPECT_EQ(ArchivoBasesMar(usuario.path(), programa.path()), p.fileName());
    EXPECT_EQ(NombreOtraBase(p.fileName()), QStringLiteral("DEMO2, SUCURSAL / SQLITE"));
    QFile u(usuario.filePath(QStringLiteral("BasesMar.txt")));
    ASSERT_TRUE(u.open(QIODevice::WriteOnly));
    u.write("  DEMO2 / SQLITE  \n");
    u.close();
    EXPECT_EQ(ArchivoBasesMar(usuario.path(), programa.path()), u.fileName());
    EXPECT_EQ(NombreOtraBase(u.fileName()), QStringLiteral("DEMO2 / SQLITE"));
    EXPECT_EQ(NombreOtraBase(QString()), std::nullopt);

    // On a server: the four-part name, the identity bound, 39 columns each side.
    const QString sql = GeneraSQLInsert(QStringLiteral("EMPRESA2"), QStringLiteral("SRV2"), false);
    const QStringList lineas = sql.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lineas.size(), 83);   // 82 lines and the last line end
    EXPECT_EQ(lineas.at(0), QStringLiteral("SET IDENTITY_INSERT aux_mayores OFF"));
    EXPECT_EQ(lineas.at(1), QStringLiteral("insert into aux_mayores ("));
    EXPECT_EQ(lineas.at(2), QStringLiteral("[USUARIO] ,"));
    EXPECT_EQ(lineas.at(3), QStringLiteral("    [CUENTA]  ,"));
    EXPECT_EQ(lineas.at(8), QStringLiteral("    [NUMERO ASIENTO],"));
    EXPECT_EQ(lineas.at(40), QStringLiteral("    [Adicional6] )"));
    EXPECT_EQ(lineas.at(41), QStringLiteral("select"));
    EXPECT_EQ(lineas.at(42), QStringLiteral("    [USUARIO] ,"));
    EXPECT_EQ(lineas.at(80), QStringLiteral("    [Adicional6]"));
    EXPECT_EQ(lineas.at(81), QStringLiteral(" from [SRV2].EMPRESA2.dbo.aux_mayores WHERE USUARIO = ?"));
    // Names that could change the statement are refused.
    EXPECT_TRUE(GeneraSQLInsert(QStringLiteral("EMPRESA2;DROP"), QStringLiteral("SRV2"), false).isEmpty());
    EXPECT_TRUE(GeneraSQLInsert(QStringLiteral("EMPRESA2"), QStringLiteral("SRV2]x"), false).isEmpty());
    // On the embedded engine: the attached schema, no identity switch.
    const QString embebida = GeneraSQLInsert(QString(), QString(), true, QStringLiteral("OTRABASE"));
    EXPECT_TRUE(embebida.startsWith(QStringLiteral("insert into aux_mayores (")));
    EXPECT_TRUE(embebida.contains(QStringLiteral(" from OTRABASE.aux_mayores WHERE USUARIO = ?")));
}
