// The record selection of a printed voucher by the group of its type, with
// and without `SoloTipo`, the sort field, the report names asked for, and
// the department conditions of an order note.

#include "core/contexto_prueba.h"
#include "platform/salida_reporte_componente.h"
#include "printing/voucher_print/sectores_nota_pedido.h"
#include "printing/voucher_print/seleccion_comprobante.h"

#include <gtest/gtest.h>

namespace {

// The tables are created and left empty: no test here inserts a row, so the report names expected
// below are the ones found without a TA_REPORTES entry.
const QString kEsquemaSeleccionComprobante = Esquema::Configuracion + QStringLiteral(
    "CREATE TABLE TA_REPORTES (NOMBRE VARCHAR(255) COLLATE SERVIDOR PRIMARY KEY, Archivo VARCHAR(255) COLLATE SERVIDOR,"
    " Archivo2 VARCHAR(255) COLLATE SERVIDOR, Archivo3 VARCHAR(255) COLLATE SERVIDOR, Archivo4 VARCHAR(255) COLLATE SERVIDOR);"
    "CREATE TABLE V_MV_CPTE_ELECTRONICOS (TC VARCHAR(4) COLLATE SERVIDOR, IDCOMPROBANTE VARCHAR(13) COLLATE SERVIDOR,"
    " Fecha_CPTE DATETIME);"
    "CREATE TABLE V_TA_CPTE (CODIGO VARCHAR(4) COLLATE SERVIDOR, SISTEMA VARCHAR(20) COLLATE SERVIDOR);");

// Holds what one call left in its in/out arguments; orden0 is the first sort field alone.
struct Resultado {
    QString seleccion, orden0, tipoImpresion;
    int destino;
};

// Seeds each in/out argument with a value the code under test would not produce by itself, so "sin
// tocar" in orden0 or -1 in destino means the call left it alone. A null tipo stands for "same as
// tc"; an empty but non-null string would be passed on as it is.
Resultado arma(const QString &tc, bool soloTipo, const QString &seleccion = {}, const QString &tipo = {},
               bool esStock = false, const QString &destinoDefault = {})
{
    // The members are filled by position, and soloTipo and esStock are neighbouring bools, so
    // swapping them would still compile. The voucher and its complement "0" are fixed here; a test
    // that needs others calls ArmaSeleccionComprobante directly.
    PedidoSeleccion p{tc, QStringLiteral("000100000012A"), QStringLiteral("0"), soloTipo, esStock, destinoDefault};
    Resultado r{seleccion, QStringLiteral("sin tocar"), tipo.isNull() ? tc : tipo, -1};
    QStringList orden{QStringLiteral("sin tocar")};
    ReportesCopias reportes;
    DLL_Print imp;
    ArmaSeleccionComprobante(p, r.seleccion, orden, r.tipoImpresion, reportes, r.destino, imp);
    // value(0) gives an empty string for an empty list, where indexing would be out of range. An
    // expected QString() therefore means that the sort field was cleared, as opposed to "sin
    // tocar".
    r.orden0 = orden.value(0);
    // The report asked for, by the name of its default file.
    r.tipoImpresion = r.tipoImpresion.section(u'/', -1);
    return r;
}

} // namespace

TEST(SeleccionComprobante, LaSeleccionDeCadaGrupo)
{
    ContextoPrueba p(kEsquemaSeleccionComprobante);
    // The session identity shows up in the OPG, PG and CB selections, while FC and AutOt filter on
    // IdentidadPuestoSistema(). Giving the two different sources keeps them apart in the expected
    // texts.
    p.ctx.sesion.gIdentidadPuesto = QStringLiteral("PC1|USR");
    // Asked at run time instead of written as a literal, so that the expected text agrees with
    // whatever the function returns on the machine running the test.
    const QString ventas = IdentidadPuestoSistema();
    // The spacing and padding of the texts are part of what is compared. FC, OP, OPG, PG and CB
    // pad the type to four characters ('FC  '), IR, PE and FCC do not, and some types select
    // another one: T3 and LQ ask for 'OT', PEBA for 'PE'. ZZ belongs to no group, so its selection
    // stays empty and its name comes back without ".rpt".
    const struct {
        const char *tc;
        bool soloTipo;
        QString seleccion, orden0, reporte;
    } casos[] = {
        {"FC", false,
         QStringLiteral(" {V_MV_CPTE.TC} = 'FC  ' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000012A' AND "
                        "{V_MV_CPTE.IDCOMPLEMENTO} = 0 AND {Aux_MV_CPte.USUARIO} = '") + ventas + u'\'',
         QStringLiteral("sin tocar"), QStringLiteral("FC-A.rpt")},
        {"FC", true, QStringLiteral(" {V_MV_CPTE.TC} = 'FC  '"), QStringLiteral("sin tocar"), QStringLiteral("FC-A.rpt")},
        {"OP", false, QStringLiteral(" {V_MV_CPTE.TC} = 'OP  ' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000012A' "),
         QStringLiteral("+{V_Mv_CpteInsumos.Id}"), QStringLiteral("OP-A.rpt")},
        {"PE", false, QString(), QString(), QStringLiteral("ParteConsumoPE.rpt")},
        {"IR", false, QStringLiteral(" {V_PRASKO.TC} = 'IR' AND {V_PRASKO.IDCOMPROBANTE} = '000100000012A' "), QString(),
         QStringLiteral("IR-OC.rpt")},
        {"PEBA", true, QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '000100000012A' AND {V_MV_CPTE.TC} = 'PE'"),
         QStringLiteral("sin tocar"), QStringLiteral("COMANDA_BAR.rpt")},
        {"T3", false, QStringLiteral("({v_mv_cpte.tc} = 'OT') and ({V_MV_CPTE.IDCOMPROBANTE} = '000100000012A' )"),
         QStringLiteral("sin tocar"), QStringLiteral("RP_MV_3ros.rpt")},
        {"T3", true, QString(), QStringLiteral("sin tocar"), QStringLiteral("RP_MV_3ros.rpt")},
        {"LQ", true, QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '000100000012A' AND {V_MV_CPTE.TC} = 'OT'"),
         QStringLiteral("sin tocar"), QStringLiteral("RP_Liq_Com.rpt")},
        {"OPG", false,
         QStringLiteral("{V_MV_CPTE.TC} = 'OPG ' AND  {V_MV_CPTE.IDCOMPROBANTE} = '000100000012A' and "
                        "{AUX_MV_CPTE.USUARIO} = 'PC1|USR'"),
         QStringLiteral("sin tocar"), QStringLiteral("OPG-A.rpt")},
        {"PG", false,
         QStringLiteral("{AUX_MV_CPTE.TC} = 'PG  ' AND {AUX_MV_CPTE.USUARIO} = 'PC1|USR' AND  "
                        "{AUX_MV_CPTE.IDCOMPROBANTE} = '000100000012A' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = 0"),
         QStringLiteral("sin tocar"), QStringLiteral("LiqOPG.rpt")},
        {"CB", true,
         QStringLiteral(" {AUX_MV_CPTE.TC} = 'CB  ' AND  {AUX_MV_CPTE.IDCOMPROBANTE} = '000100000012A' AND "
                        "{AUX_MV_CPTE.IDCOMPLEMENTO} = 0 AND  {AUX_MV_CPTE.USUARIO} = 'PC1|USR'"),
         QString(), QStringLiteral("CB-A.rpt")},
        {"AutOt", false,
         QStringLiteral(" {V_MV_CPTE.TC} = 'OT  ' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000012A' AND "
                        "{V_MV_CPTE.IDCOMPLEMENTO} = 0 AND {Aux_MV_CPte.USUARIO} = '") + ventas + u'\'',
         QStringLiteral("+{Aux_Mv_Cpte.ID}"), QStringLiteral("AutOT.rpt")},
        {"FCC", true, QStringLiteral("{C_MV_CPTE.IDCOMPROBANTE} = '000100000012A' AND {C_MV_CPTE.TC} = 'FCC'"),
         QStringLiteral("sin tocar"), QStringLiteral("FCC-A.rpt")},
        {"ZZ", false, QString(), QStringLiteral("sin tocar"), QStringLiteral("ZZ")},
    };
    for (const auto &c : casos) {
        // Each row starts from an empty selection and from its own type code as the print kind, so
        // no row depends on the one before it.
        const Resultado r = arma(QLatin1StringView(c.tc), c.soloTipo);
        EXPECT_EQ(r.seleccion, c.seleccion) << c.tc << " " << c.soloTipo;
        EXPECT_EQ(r.orden0, c.orden0) << c.tc << " " << c.soloTipo;
        EXPECT_EQ(r.tipoImpresion, c.reporte) << c.tc << " " << c.soloTipo;
    }
}

TEST(SeleccionComprobante, LoQueTraeElLlamadorYUnaSegundaLlamada)
{
    ContextoPrueba p(kEsquemaSeleccionComprobante);
    p.ctx.sesion.gIdentidadPuesto = QStringLiteral("PC1|USR");
    // A supplier condition stays first; "OPG" discards it; a second call appends again.
    EXPECT_EQ(arma(QStringLiteral("FCC"), false, QStringLiteral("{C_MV_CPTE.CUENTA} = '2'")).seleccion,
              QStringLiteral("{C_MV_CPTE.CUENTA} = '2' AND {C_MV_CPTE.IDCOMPROBANTE} = '000100000012A' AND "
                             "{C_MV_CPTE.TC} = 'FCC'"));
    // The condition passed in does not appear in the result: this group assigns the selection,
    // where FCC above joins its own with " AND ".
    EXPECT_EQ(arma(QStringLiteral("OPG"), true, QStringLiteral("{X.Y} = '1'")).seleccion,
              QStringLiteral("{V_MV_CPTE.TC} = 'OPG '"));
    // The first result, " {V_PRASKO.TC} = 'IR'", goes back in as the caller's condition. Its own
    // leading space plus the one after "AND" give the double space in the middle of the expected
    // text.
    const QString primera = arma(QStringLiteral("IR"), true).seleccion;
    EXPECT_EQ(arma(QStringLiteral("IR"), true, primera).seleccion,
              QStringLiteral(" {V_PRASKO.TC} = 'IR' AND  {V_PRASKO.TC} = 'IR'"));
    // Retention kinds: "OPG" keeps the kind and asks for no report; "PG" asks for the kind's.
    EXPECT_EQ(arma(QStringLiteral("OPG"), false, {}, QStringLiteral("RETIGAN")).tipoImpresion, QStringLiteral("RETIGAN"));
    // The report is compared by file name only, since arma cuts the path at its last slash.
    EXPECT_EQ(arma(QStringLiteral("PG"), true, {}, QStringLiteral("RETIGAN")).tipoImpresion,
              QStringLiteral("RETIGAN.rpt"));
    // The work order's variant; the stock voucher; the order ticket for the printer.
    EXPECT_EQ(arma(QStringLiteral("OT"), true, {}, QStringLiteral("ot2")).tipoImpresion, QStringLiteral("OT-A2.rpt"));
    // The stock flag is what sends SAL here; it gets the same V_PRASKO form as IR, with the type
    // unpadded.
    EXPECT_EQ(arma(QStringLiteral("SAL"), false, {}, {}, true).seleccion,
              QStringLiteral(" {V_PRASKO.TC} = 'SAL' AND {V_PRASKO.IDCOMPROBANTE} = '000100000012A' "));
    EXPECT_EQ(arma(QStringLiteral("PEC"), false, {}, {}, false, QStringLiteral("impresora")).destino,
              DLL_Print::DestinoImpresora);
    // PECO begins with the same letters as PEC, yet the destination stays at the -1 set by arma:
    // the default printer applies to the exact type.
    EXPECT_EQ(arma(QStringLiteral("PECO"), false, {}, {}, false, QStringLiteral("impresora")).destino, -1);
    // Quotes in a value are doubled; a complement that is no number is refused.
    QString sel;
    QStringList orden;
    QString tipo = QStringLiteral("FCC");
    ReportesCopias rep;
    int destino = -1;
    DLL_Print imp;
    // Called directly because arma fixes the voucher number. The quote inside 0001000000'2A must
    // come out as two, or it would end the literal early.
    ArmaSeleccionComprobante({QStringLiteral("FCC"), QStringLiteral("0001000000'2A"), QStringLiteral("0"), true, false, {}},
                             sel, orden, tipo, rep, destino, imp);
    EXPECT_EQ(sel, QStringLiteral("{C_MV_CPTE.IDCOMPROBANTE} = '0001000000''2A' AND {C_MV_CPTE.TC} = 'FCC'"));
    // SoloTipo is false on purpose: the type-only selection of FC has no complement in it, so only
    // the full one puts "0 OR 1=1" to use. The call must throw instead of copying that text into
    // the condition.
    EXPECT_THROW(ArmaSeleccionComprobante({QStringLiteral("FC"), QStringLiteral("000100000012A"),
                                           QStringLiteral("0 OR 1=1"), false, false, {}},
                                          sel, orden, tipo, rep, destino, imp),
                 ErrorEjecucion);
}

TEST(SectoresNotaPedido, LaCondicionDeCadaSector)
{
    // Codes before the bar go to idrubro and those after it to unegocio, each padded on the left
    // to four characters, so "1" becomes "   1". Blanks and a trailing comma add no code. Without
    // a bar, as in "1,2", neither a condition nor values come back.
    const struct {
        const char *valorAux;
        const char *condicion;
        QStringList valores;
    } casos[] = {
        {"1, 2|", " ( idrubro=? or  idrubro=?) ", {QStringLiteral("   1"), QStringLiteral("   2")}},
        {"|3", " ( unegocio=?) ", {QStringLiteral("   3")}},
        {" 1 | 3 ,", " ( idrubro=?)  and ( unegocio=?) ", {QStringLiteral("   1"), QStringLiteral("   3")}},
        {"1,2", "", {}},
        {" | ", "", {}},
    };
    for (const auto &c : casos) {
        // A fresh list for each case, since CondicionSector fills it through the reference.
        QStringList valores;
        // The codes never enter the text: it carries one "?" for each value, in the order of the
        // list, so both checks must hold for the query to bind properly.
        EXPECT_EQ(CondicionSector(QLatin1StringView(c.valorAux), valores), QLatin1StringView(c.condicion)) << c.valorAux;
        EXPECT_EQ(valores, c.valores) << c.valorAux;
    }
}
