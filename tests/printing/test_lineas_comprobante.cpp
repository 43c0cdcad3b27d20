// The line sections of the voucher print tables built from the demo
// vouchers of branch 0093: tasks, articles with their lots and dispatches,
// the pending inputs of a delivery note, other concepts, in their order and
// under their bands, column by column against the database; the footer
// page and the mail recipients of an account.

#include "banco/banco.h"
#include "core/errores.h"
#include "core/formato.h"
#include "core/mas_usadas.h"
#include "core/sesion.h"
#include "platform/sqlite_funciones.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "printing/dispatch/mails_cuenta.h"
#include "printing/voucher_tables/archivo_pie.h"
#include "printing/voucher_tables/texto_rtf.h"
#include "tablas_demo.h"

#include <QFile>
#include <QLocale>
#include <QScopeGuard>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

const QString kInsumosUtilizados = QStringLiteral("Insumos - Materiales Utilizados - Productos");
const QString kInsumosAUtilizar = QStringLiteral("Insumos - Materiales a Utilizar - Productos");
const QString kTareasARealizar = QStringLiteral("Detalles de Tareas a Realizar");
const QString kOtrosConceptos = QStringLiteral("Otros Conceptos - Observaciones - Comentarios");
const QString kSinPreparacion = QStringLiteral("Insumos - Materiales Utilizados - Productos (Sin Preparacion)");

class LineasDemo : public TablasDemo {
protected:
    // The rows a question gives, by upper-case column name.
    QVector<Fila> consulta(const QString &sql, const QVariantList &valores = {})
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
    // The lines of a voucher, in ID order.
    QVector<Fila> lineas(const char *tc, const QString &id)
    {
        return consulta(QStringLiteral("SELECT * FROM V_MV_CPTEINSUMOS WHERE TC = ? AND IDCOMPROBANTE = ? ORDER BY ID"),
                        {QLatin1StringView(tc), id});
    }
    // The rows of one kind.
    QVector<Fila> deTipo(const QVector<Fila> &f, const QString &tipo)
    {
        QVector<Fila> r;
        for (const Fila &x : f)
            if (x["TIPO"].toString() == tipo) r << x;
        return r;
    }
    // The title of each band, in order.
    QStringList titulos()
    {
        QStringList r;
        for (const Fila &f : filas())
            if (f["TIPO"].toString() == u"M") r << f["SECCION"].toString();
        return r;
    }
    static QString s(const Fila &f, const char *columna) { return f[QLatin1StringView(columna)].toString(); }
    // A number of a line as the print rows write it: "" for Null.
    static QString numero(const Fila &f, const char *columna)
    {
        const QVariant v = f[QLatin1StringView(columna)];
        return v.isNull() ? QString() : TextoDeNumero(v.toDouble());
    }
};

// ---- an invoice of letter B: every section -----------------------------------------

TEST_F(LineasDemo, FacturaBSeccionesEnOrdenYColumnas)
{
    construye("FC", "00000001", "B");
    const QString id = QStringLiteral("009300000001B");
    EXPECT_EQ(tipos(), (QStringList{"", "3", "M", "3", "IN", "IN", "IN", "IN", "XX", "IN", "ZZ", "3", "M", "3", "OC",
                                    "OC", "OC", ""}));
    EXPECT_EQ(titulos(), (QStringList{kInsumosUtilizados, kOtrosConceptos}));
    const QVector<Fila> f = filas();
    EXPECT_EQ(log(), QString());

    // Article rows against their lines.
    const QVector<Fila> in = deTipo(f, QStringLiteral("IN"));
    const QVector<Fila> src = lineas("FC", id);
    ASSERT_EQ(in.size(), 5);
    ASSERT_EQ(src.size(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Fila &r = in[i], &l = src[i];
        EXPECT_EQ(s(r, "COLUMNA1"), s(l, "IDARTICULO").trimmed());
        EXPECT_EQ(s(r, "IDARTICULO"), s(l, "IDARTICULO"));
        EXPECT_EQ(s(r, "COLUMNA2"), s(l, "DESCRIPCION").trimmed());
        EXPECT_EQ(s(r, "COLUMNA3"), s(l, "IDUNIDAD"));
        EXPECT_EQ(s(r, "COLUMNA4"), numero(l, "CANTIDAD"));
        EXPECT_EQ(s(r, "COLUMNA8").size(), 50);
        EXPECT_EQ(s(r, "COLUMNA13"), numero(l, "CANTIDADUD"));
        EXPECT_EQ(s(r, "COLUMNA14"), s(l, "IDUNIDADBASE"));
        EXPECT_EQ(s(r, "COLUMNA15"), numero(l, "EQUIV_UDBASE"));
        EXPECT_EQ(r["CANTIDAD_ORIGEN"].isNull(), l["CANTIDAD_ORIGEN"].isNull());
        EXPECT_DOUBLE_EQ(r["CANTIDAD_ORIGEN"].toDouble(), l["CANTIDAD_ORIGEN"].toDouble());
        EXPECT_DOUBLE_EQ(r["COLUMNA17"].toDouble(), l["ALICIVA"].toDouble());
        EXPECT_EQ(s(r, "COLUMNA16"), DLL_Utilidades::AlineaIzquierda(s(l, "DESCRIPCION"), 50));
        EXPECT_EQ(s(r, "PIEDEPAGINA"),
                  texto("SELECT CodigoArtProveedor FROM V_DESKORA WHERE IDARTICULO = ?", {l["IDARTICULO"]}).trimmed());
        EXPECT_FALSE(r["PIEDEPAGINA"].isNull());
    }
    // The supplier's code of the article that has one.
    EXPECT_FALSE(s(in[1], "PIEDEPAGINA").isEmpty());
    // Line 1: price without IVA on letter B, IVA added; no lots.
    EXPECT_EQ(s(in[0], "COLUMNA5"), QStringLiteral("484,00"));
    EXPECT_EQ(s(in[0], "COLUMNA6"), QStringLiteral("484,00"));
    EXPECT_EQ(s(in[0], "COLUMNA7"), QStringLiteral("400,00"));
    EXPECT_EQ(s(in[0], "COLUMNA8"), QString(50, u' '));
    EXPECT_EQ(s(in[0], "COLUMNA12"), QStringLiteral("0"));
    // Line 2: price with IVA, as stored; two of three lots have quantities;
    // the description longer than 50 keeps its apostrophe.
    EXPECT_EQ(s(in[1], "COLUMNA2"), QStringLiteral("Cable tipo taller 3x1,5 mm2 marca O'Higgins, rollo de 100 metros"));
    EXPECT_EQ(s(in[1], "COLUMNA16"), QStringLiteral("Cable tipo taller 3x1,5 mm2 marca O'Higgins, rollo"));
    EXPECT_EQ((QStringList{s(in[1], "COLUMNA5"), s(in[1], "COLUMNA6"), s(in[1], "COLUMNA7")}),
              (QStringList{"1210,00", "2420,00", "1000,00"}));
    EXPECT_EQ(s(in[1], "COLUMNA8"), QStringLiteral("L1 L3").leftJustified(50));
    EXPECT_EQ(s(in[1], "COLUMNA9"), QStringLiteral("502"));
    EXPECT_EQ(s(in[1], "COLUMNA10"), QStringLiteral("10"));
    EXPECT_EQ(s(in[1], "COLUMNA11"), QStringLiteral("0"));
    EXPECT_EQ(s(in[1], "COLUMNA12"), QStringLiteral("1,5"));
    // Line 3: IVA at 10.5 added; its lot completed with the dispatch.
    EXPECT_EQ(s(in[2], "COLUMNA2"), QStringLiteral("Tornillo autoperforante 1/4'"));
    EXPECT_EQ(s(in[2], "COLUMNA5"), QStringLiteral("55,25"));
    EXPECT_EQ(s(in[2], "COLUMNA6"), QStringLiteral("5525,00"));
    EXPECT_EQ(s(in[2], "COLUMNA8"), QStringLiteral("DSP-001 /02/09/2024/Orig.China").leftJustified(50));
    EXPECT_EQ(s(in[2], "COLUMNA9"), QStringLiteral("3"));
    // Lines 4 and 5: a lot without quantity shows as stored; its dispatch
    // (" L7 " in the register) prints once.
    EXPECT_EQ(s(in[3], "COLUMNA8"), QStringLiteral("L7").leftJustified(50));
    EXPECT_EQ(s(in[4], "COLUMNA8"), QStringLiteral("L7").leftJustified(50));
    const QVector<Fila> xx = deTipo(f, QStringLiteral("XX"));
    ASSERT_EQ(xx.size(), 1);
    EXPECT_EQ(s(xx[0], "SECCION"), QStringLiteral("L7 - 15/10/2024 Orig.Brasil"));
    const QVector<Fila> zz = deTipo(f, QStringLiteral("ZZ"));
    ASSERT_EQ(zz.size(), 1);
    EXPECT_EQ(s(zz[0], "SECCION"), QStringLiteral("L1 L3 DSP-001"));
    for (const Fila &r : xx + zz)
        for (const char *c : {"COLUMNA1", "COLUMNA2", "COLUMNA8", "ENCABEZADO"}) EXPECT_EQ(r[c].isNull(), c != std::string("ENCABEZADO")) << c;

    // Other concepts against the observations.
    const QVector<Fila> oc = deTipo(f, QStringLiteral("OC"));
    const QVector<Fila> obs = consulta(QStringLiteral("SELECT * FROM V_MV_CPTE_OBSERV WHERE TC = 'FC' AND IDCOMPROBANTE = ? "
                                                      "AND TIPO_OBS = 'OC' ORDER BY ID"), {id});
    ASSERT_EQ(oc.size(), 3);
    ASSERT_EQ(obs.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s(oc[i], "COLUMNA2"), s(obs[i], "OBSERVACION").trimmed());
        EXPECT_EQ(s(oc[i], "COLUMNA13"), DLL_Utilidades::ValorNoNulo(obs[i]["NROVIAJE"]).toString());
        for (const char *c : {"COLUMNA1", "COLUMNA3", "COLUMNA4", "COLUMNA5", "COLUMNA8"}) {
            EXPECT_FALSE(oc[i][c].isNull()) << c;
            EXPECT_EQ(s(oc[i], c), QString()) << c;
        }
        for (const char *c : {"COLUMNA9", "COLUMNA10", "COLUMNA11", "COLUMNA14", "COLUMNA15", "COLUMNA16", "COLUMNA17",
                              "SECCION", "PIEDEPAGINA", "IDARTICULO"})
            EXPECT_TRUE(oc[i][c].isNull()) << c;
    }
    EXPECT_EQ(s(oc[0], "COLUMNA2"), QStringLiteral("Seguro 'todo riesgo'"));
    EXPECT_EQ((QStringList{s(oc[0], "COLUMNA6"), s(oc[0], "COLUMNA7"), s(oc[0], "COLUMNA12")}),
              (QStringList{"121,00", "100,00", "02/12/2024"}));
    EXPECT_EQ((QStringList{s(oc[1], "COLUMNA6"), s(oc[1], "COLUMNA7"), s(oc[1], "COLUMNA12")}),
              (QStringList{"0,00", "0,00", ""}));
    EXPECT_EQ((QStringList{s(oc[2], "COLUMNA6"), s(oc[2], "COLUMNA7")}), (QStringList{"0,00", "50,00"}));

    // The stamps reach every row of every section.
    const QString letras = s(f[0], "IMPORTEENLETRAS");
    EXPECT_FALSE(letras.isEmpty());
    for (const Fila &r : f) {
        EXPECT_EQ(s(r, "IMPORTEENLETRAS"), letras);
        EXPECT_EQ(s(r, "ENCABEZADO"), QStringLiteral("Mercaderia entregada segun remito"));
        EXPECT_EQ(s(r, "FORMADEPAGO").size(), 250);
    }
}

TEST_F(LineasDemo, ReglaDelCeroYLetraAEnOtrosConceptos)
{
    construye("FC", "00000001", "A");
    QVector<Fila> oc = deTipo(filas(), QStringLiteral("OC"));
    ASSERT_EQ(oc.size(), 1);
    // Letter A: the amount without IVA in both columns.
    EXPECT_EQ((QStringList{s(oc[0], "COLUMNA2"), s(oc[0], "COLUMNA6"), s(oc[0], "COLUMNA7"), s(oc[0], "COLUMNA12"),
                           s(oc[0], "COLUMNA13")}),
              (QStringList{"Flete a cargo del cliente", "100,00", "100,00", "29/11/2024", "V-0012"}));

    dato(QStringLiteral("IgnoraImportesCeroEnOC"), QStringLiteral("si"));
    construye("FC", "00000001", "B");
    oc = deTipo(filas(), QStringLiteral("OC"));
    ASSERT_EQ(oc.size(), 3);
    const QStringList esperados[] = {{"121,00", "100,00"}, {"", ""}, {"", "50,00"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ((QStringList{s(oc[i], "COLUMNA6"), s(oc[i], "COLUMNA7")}), esperados[i]) << i;
        EXPECT_FALSE(oc[i]["COLUMNA6"].isNull());
    }

    // The proforma has no other concepts: no band for them.
    construye("FP", "00000001", "X");
    EXPECT_EQ(titulos(), (QStringList{kInsumosUtilizados}));
}

// ---- the IVA rule on the demo's vouchers -----------------------------------------------

TEST_F(LineasDemo, ImportesConYSinIvaAgregado)
{
    const auto importes = [&](const char *tc, const char *numero, const char *letra) {
        construye(tc, numero, letra);
        const QVector<Fila> in = deTipo(filas(), QStringLiteral("IN"));
        return in.isEmpty() ? QStringList() : QStringList{s(in[0], "COLUMNA5"), s(in[0], "COLUMNA6"), s(in[0], "COLUMNA7")};
    };
    // Letter A: as stored; letter B: IVA added; a credit note B as well.
    EXPECT_EQ(importes("FC", "00000001", "A"), (QStringList{"10000,41", "10000,41", "10000,41"}));
    EXPECT_EQ(importes("FC", "00000001", "B"), (QStringList{"484,00", "484,00", "400,00"}));
    EXPECT_EQ(importes("NC", "00000001", "B"), (QStringList{"121,00", "121,00", "100,00"}));
    // The proforma of a registered payer, with the demo's "RobaIvaProforma".
    EXPECT_EQ(importes("FP", "00000001", "X"), (QStringList{"1210,00", "1210,00", "1000,00"}));
    dato(QStringLiteral("RobaIvaProforma"), QStringLiteral("NO"));
    EXPECT_EQ(importes("FP", "00000001", "X"), (QStringList{"1000,00", "1000,00", "1000,00"}));
    dato(QStringLiteral("RobaIvaProforma"), QStringLiteral("si"));
    base().EjecutaSQL(QStringLiteral("UPDATE V_MV_CPTE SET CondicionIva = '   4' WHERE TC = 'FP' AND IDCOMPROBANTE = '009300000001X'"));
    EXPECT_EQ(importes("FP", "00000001", "X"), (QStringList{"1000,00", "1000,00", "1000,00"}));
}

// ---- counter deliveries, apostrophes and the comma ---------------------------------------

TEST_F(LineasDemo, EntregadoEnMostradorConComa)
{
    // The tests' workstation writes decimals with a comma.
    dato(QStringLiteral("entregado_mostrador"), QStringLiteral("Si"));
    construye("FC", "00000001", "B");
    const QVector<Fila> in = deTipo(filas(), QStringLiteral("IN"));
    ASSERT_EQ(in.size(), 5);
    EXPECT_FALSE(s(in[0], "COLUMNA2").contains(QStringLiteral("ENTREGADO")));   // none delivered
    EXPECT_EQ(s(in[1], "COLUMNA2"), QStringLiteral("Cable tipo taller 3x1,5 mm2 marca O'Higgins, rollo de 100 metros "
                                                   "*** ENTREGADO : 2 ***"));
    EXPECT_EQ(s(in[2], "COLUMNA2"), QStringLiteral("Tornillo autoperforante 1/4' *** ENTREGADO : 0.5 ***"));
    EXPECT_EQ(s(in[2], "COLUMNA5"), QStringLiteral("55,25"));
    EXPECT_EQ(s(in[1], "COLUMNA12"), QStringLiteral("1,5"));
    EXPECT_EQ(s(in[1], "COLUMNA4"), QStringLiteral("2"));
    // A setting with a blank is not "SI".
    dato(QStringLiteral("entregado_mostrador"), QStringLiteral("SI "));
    construye("FC", "00000001", "B");
    EXPECT_FALSE(s(deTipo(filas(), QStringLiteral("IN"))[1], "COLUMNA2").contains(QStringLiteral("ENTREGADO")));
}

// ---- tasks of a work order and of a budget ------------------------------------------------

TEST_F(LineasDemo, TareasDeOrdenYPresupuesto)
{
    construye("OT", "00000001", "X");
    EXPECT_EQ(tipos(), (QStringList{"", "3", "M", "3", "TA", "TA", "TA", "3", "M", "3", "IN", ""}));
    EXPECT_EQ(titulos(), (QStringList{kTareasARealizar, kInsumosAUtilizar}));
    QVector<Fila> ta = deTipo(filas(), QStringLiteral("TA"));
    const QVector<Fila> tareas = consulta(QStringLiteral("SELECT * FROM V_MV_CPTETAREAS WHERE TC = 'OT' AND "
                                                         "IDCOMPROBANTE = '009300000001X' ORDER BY ID"));
    ASSERT_EQ(tareas.size(), 2);
    ASSERT_EQ(ta.size(), 3);
    const auto columnas = [](const Fila &r) {
        QStringList c;
        for (int i = 1; i <= 7; ++i) c << r[QStringLiteral("COLUMNA%1").arg(i)].toString();
        return c;
    };
    EXPECT_EQ(columnas(ta[0]), (QStringList{"6", "Mantenimiento preventivo", " ", "01:30", "18000,00", "27000,00",
                                            "14876,03"}));
    QString rtf = s(tareas[0], "DESCRIPCIONADICIONAL");
    EXPECT_EQ(columnas(ta[1]), (QStringList{"6", QuitaAcentosRTF(rtf), "", "0", "0", "0", "0"}));
    EXPECT_EQ(s(ta[1], "COLUMNA2"), QStringLiteral("  {\\RTF1\\ANSI\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Revision "
                                                   "general del camion: bateria, frenos y direccion\\par}"));
    EXPECT_FALSE(ta[1]["COLUMNA3"].isNull());
    // A plain additional description gives no row of its own.
    EXPECT_EQ(columnas(ta[2]), (QStringList{"7", "Lavado y engrase", " ", "10:05", "12000,00", "121000,00", "9917,36"}));

    // Work orders without amounts hide the hours alone; a dot separates
    // decimal hours.
    dato(QStringLiteral("NoMostrarImportesEnOT"), QStringLiteral("SI"));
    construye("OT", "00000001", "X");
    ta = deTipo(filas(), QStringLiteral("TA"));
    EXPECT_EQ(columnas(ta[0]).mid(3), (QStringList{"      ", "18000,00", "27000,00", "14876,03"}));
    EXPECT_EQ(s(ta[1], "COLUMNA4"), QStringLiteral("0"));
    dato(QStringLiteral("NoMostrarImportesEnOT"), QString());
    dato(QStringLiteral("SeparadorHora"), QStringLiteral("."));
    construye("OT", "00000001", "X");
    ta = deTipo(filas(), QStringLiteral("TA"));
    EXPECT_EQ(s(ta[0], "COLUMNA4"), QStringLiteral("1.50"));
    EXPECT_EQ(s(ta[2], "COLUMNA4"), QStringLiteral("10.08"));
    dato(QStringLiteral("SeparadorHora"), QString());

    // The budget: hours of 45 minutes, a task without hours (0 minutes),
    // the other rich-text kind; its materials "a Utilizar".
    construye("PR", "00000001", "X");
    EXPECT_EQ(tipos(), (QStringList{"", "3", "M", "3", "TA", "TA", "TA", "3", "M", "3", "IN"}));
    EXPECT_EQ(titulos(), (QStringList{kTareasARealizar, kInsumosAUtilizar}));
    ta = deTipo(filas(), QStringLiteral("TA"));
    EXPECT_EQ(columnas(ta[0]).mid(0, 4), (QStringList{"1", "Diagnostico de falla electrica", " ", "00:45"}));
    EXPECT_EQ(s(ta[1], "COLUMNA2"), QStringLiteral("{\\rtf1\\fbidis\\ansi Verificacion de alternador y bateria\\par}"));
    EXPECT_EQ(columnas(ta[2]).mid(0, 5), (QStringList{"2", "Reemplazo de alternador del cliente's camion", " ", "00:00",
                                                      "20000,00"}));
    EXPECT_EQ(log(), QString());

    // One task of the budget: its diary, nothing else of the sections.
    construye("PR", "00000001", "X", QStringLiteral("   9"));
    EXPECT_EQ(tipos(), (QStringList{"3", "M", "3", "TA"}));
    EXPECT_EQ(s(filas()[3], "COLUMNA2"), QStringLiteral("{\\rtf1\\ansi Presupuesto revisado con el cliente\r\n Aprobado "
                                                        "por telefono"));
    construye("OT", "00000001", "X", QStringLiteral("   6"));
    EXPECT_EQ(tipos(), (QStringList{"3", "M", "3", "TA", "TA"}));
}

// ---- a delivery note made from an order ----------------------------------------------------

TEST_F(LineasDemo, RemitoConInsumosPendientesDelPedido)
{
    construye("RM", "00000001", "R");
    EXPECT_EQ(titulos(), (QStringList{kInsumosUtilizados}));   // not a retail set-up

    dato(QStringLiteral("RETAIL"), QStringLiteral("si"));
    construye("RM", "00000001", "R");
    EXPECT_EQ(tipos(), (QStringList{"", "3", "M", "3", "IN", "3", "M", "3", "IN", "IN", ""}));
    EXPECT_EQ(titulos(), (QStringList{kInsumosUtilizados, kSinPreparacion}));
    const QVector<Fila> in = deTipo(filas(), QStringLiteral("IN"));
    const QVector<Fila> pedido = lineas("NP", QStringLiteral("009300000001X"));
    ASSERT_EQ(pedido.size(), 3);
    ASSERT_EQ(in.size(), 3);
    // The order's first and third lines; the second article was prepared.
    const Fila *fuentes[] = {&pedido[0], &pedido[2]};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Fila &r = in[i + 1], &l = *fuentes[i];
        EXPECT_EQ(s(r, "IDCOMPROBANTE"), QStringLiteral("009300000001R"));
        EXPECT_EQ(s(r, "TC"), QStringLiteral("RM  "));
        EXPECT_EQ(s(r, "COLUMNA1"), s(l, "IDARTICULO").trimmed());
        EXPECT_EQ(s(r, "COLUMNA2"), s(l, "DESCRIPCION").trimmed());
        EXPECT_EQ(s(r, "COLUMNA3"), s(l, "IDUNIDAD"));
        EXPECT_EQ(s(r, "COLUMNA4"), QStringLiteral("0"));
        EXPECT_DOUBLE_EQ(r["CANTIDAD_ORIGEN"].toDouble(), l["CANTIDAD"].toDouble());
        EXPECT_EQ(s(r, "COLUMNA13"), numero(l, "CANTIDADUD"));
        for (const char *c : {"COLUMNA16", "COLUMNA17", "PIEDEPAGINA", "IDARTICULO"}) EXPECT_TRUE(r[c].isNull()) << c;
    }
    EXPECT_EQ((QStringList{s(in[1], "COLUMNA5"), s(in[1], "COLUMNA6"), s(in[1], "COLUMNA7"), s(in[1], "COLUMNA12")}),
              (QStringList{"100,00", "500,00", "100,00", "3"}));
    EXPECT_EQ(s(in[2], "COLUMNA2"), QStringLiteral("Arandela 'grower' 1/4"));
    EXPECT_EQ((QStringList{s(in[2], "COLUMNA8"), s(in[2], "COLUMNA9"), s(in[2], "COLUMNA12")}),
              (QStringList{"L1L2", "A1B2", "2,25"}));
    EXPECT_EQ(log(), QString());

    // The setting with a blank, an origin of another type, no origin: none.
    const struct { const char *retail, *actualiza; } casos[] = {
        {" SI", nullptr},
        {"SI", "UPDATE V_MV_CPTE SET TCORIGEN = 'PR' WHERE TC = 'RM' AND IDCOMPROBANTE = '009300000001R'"},
        {"SI", "UPDATE V_MV_CPTE SET TCORIGEN = 'NP', COMPROBANTEORIGEN = NULL WHERE TC = 'RM' AND IDCOMPROBANTE = '009300000001R'"},
    };
    for (const auto &c : casos) {
        dato(QStringLiteral("RETAIL"), QLatin1StringView(c.retail));
        if (c.actualiza) base().EjecutaSQL(QLatin1StringView(c.actualiza));
        construye("RM", "00000001", "R");
        EXPECT_EQ(titulos(), (QStringList{kInsumosUtilizados})) << c.retail;
    }

    // Every line prepared: the band alone.
    base().EjecutaSQL(QStringLiteral("UPDATE V_MV_CPTE SET COMPROBANTEORIGEN = '009300000001X' WHERE TC = 'RM' AND "
                                     "IDCOMPROBANTE = '009300000001R'"));
    base().EjecutaSQL(QStringLiteral("INSERT INTO MV_PREPARACION_DETALLES (IDPREPARACION, TC, IDCOMPROBANTE, IDARTICULO) "
                                     "SELECT (SELECT MAX(IDPREPARACION) FROM MV_PREPARACION), 'NP', IDCOMPROBANTE, IDARTICULO "
                                     "FROM V_MV_CPTEINSUMOS WHERE TC = 'NP' AND IDCOMPROBANTE = '009300000001X'"));
    construye("RM", "00000001", "R");
    EXPECT_EQ(tipos(), (QStringList{"", "3", "M", "3", "IN", "3", "M", "3", ""}));
}

// ---- a row the database refuses --------------------------------------------------------------

// A box that, while it is shown, writes to the database from a connection
// of its own that does not wait for locks, and counts the rows the build
// left there: the build must hold no lock and have its rows saved.
class CajaQueEscribeAlMostrarse : public CajaMensajesGuionada {
public:
    explicit CajaQueEscribeAlMostrarse(QString archivo) : CajaMensajesGuionada({}, Respuesta::Aceptar), archivo_(std::move(archivo)) {}
    int Muestra(const QString &mensaje, int estilo, const QString &titulo) override
    {
        sqlite3 *db = nullptr;
        int rc = sqlite3_open_v2(QFile::encodeName(archivo_).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) {
            teska::registraExtensionesSqlite(db);
            sqlite3_busy_timeout(db, 0);
            rc = sqlite3_exec(db, "INSERT INTO TA_TIPICOS (DESCRIPCION) VALUES ('escrito con la caja abierta')", nullptr,
                              nullptr, nullptr);
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM AUX_MV_CPTE WHERE Tipo = 'IN'", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                filasVistas << sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
        escrituras << rc;
        sqlite3_close(db);
        return CajaMensajesGuionada::Muestra(mensaje, estilo, titulo);
    }
    QList<int> escrituras, filasVistas;

private:
    QString archivo_;
};

TEST_F(LineasDemo, UnaFilaRechazadaMuestraSuErrorYSigue)
{
    // (A trigger body holds ";": straight to the engine, not as a batch.)
    QSqlQuery q(base().conexion().db());
    ASSERT_TRUE(q.exec(QStringLiteral(
        "CREATE TRIGGER rechaza_fila BEFORE INSERT ON AUX_MV_CPTE WHEN NEW.Tipo = 'IN' AND NEW.COLUMNA4 = '100' "
        "BEGIN SELECT RAISE(ABORT, 'fila de articulo rechazada'); END")));
    q.finish();
    CajaQueEscribeAlMostrarse caja(dir.filePath(QStringLiteral("DEMO.db")));
    ctx.cajaMensajes = &caja;
    const auto restituye = qScopeGuard([this] { ctx.cajaMensajes = &cajas; });
    construye("FC", "00000001", "B");
    ASSERT_EQ(caja.llamadas.size(), 1);
    EXPECT_TRUE(caja.llamadas[0].mensaje.contains(QStringLiteral("fila de articulo rechazada")))
        << caja.llamadas[0].mensaje.toStdString();
    EXPECT_EQ(caja.llamadas[0].estilo, EstiloCaja::Aceptar);
    EXPECT_EQ(caja.llamadas[0].titulo, QStringLiteral("V_TESKA"));
    // The box came once the build's transaction had ended: another
    // connection wrote without waiting and saw the build's four lines.
    EXPECT_EQ(caja.escrituras, QList<int>{SQLITE_OK});
    EXPECT_EQ(caja.filasVistas, QList<int>{4});
    // The other lines, the dispatch, the lot summary and the later
    // sections are there.
    EXPECT_EQ(tipos(), (QStringList{"", "3", "M", "3", "IN", "IN", "IN", "XX", "IN", "ZZ", "3", "M", "3", "OC", "OC",
                                    "OC", ""}));
    EXPECT_TRUE(log().contains(QStringLiteral("GeneraAuxiliarComprobantes.AgregaLineasInsumos")));
}

// ---- apostrophes and article codes through the sections -------------------------------------

TEST_F(LineasDemo, ApostrofesYCodigosDeArticulo)
{
    base().EjecutaSQL(QStringLiteral("UPDATE V_MV_CPTE_OBSERV SET OBSERVACION = 'Envio a O''Higgins' WHERE TC = 'FC' "
                                     "AND IDCOMPROBANTE = '009300000001A' AND TIPO_OBS = 'OC'"));
    construye("FC", "00000001", "A");
    const QVector<Fila> f = filas();
    EXPECT_EQ(s(deTipo(f, QStringLiteral("OC"))[0], "COLUMNA2"), QStringLiteral("Envio a O'Higgins"));
    const QVector<Fila> in = deTipo(f, QStringLiteral("IN"));
    ASSERT_EQ(in.size(), 1);
    EXPECT_EQ(s(in[0], "IDARTICULO"), s(lineas("FC", QStringLiteral("009300000001A"))[0], "IDARTICULO"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE USUARIO = ? AND TIPO = 'IN' AND IDARTICULO = ?"),
                    {kPuesto, s(in[0], "IDARTICULO")}).toInt(), 1);
    // No other kind of row carries an article code.
    for (const Fila &r : f) {
        if (r["TIPO"].toString() != u"IN") {
            EXPECT_TRUE(r["IDARTICULO"].isNull()) << r["TIPO"].toString().toStdString();
        }
    }
}

// ---- the timber layout through the workbench, on a copy with the switch on ------------------

TEST_F(LineasDemo, DisposicionMadereraEnElBanco)
{
    qputenv("V_TESKA_PASSWORD", "admin");
    const auto quita = qScopeGuard([] { qunsetenv("V_TESKA_PASSWORD"); });
    base().conexion().Close();
    QString salida, errores;
    QTextStream out(&salida), err(&errores);
    const int rc = EjecutaBanco(ArmaBanco(),
                                {"--base", dir.filePath(QStringLiteral("DEMO.db")), "--dato", "MADERERA=SI",
                                 "tablas-comprobante", "FC", "93", "1", "B", dir.filePath(QStringLiteral("qr"))},
                                out, err);
    ASSERT_EQ(rc, 0) << errores.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("Seccion=\"") + kInsumosUtilizados + u'"')) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("Seccion=\"L7 - 15/10/2024 Orig.Brasil\"")));

    abreBase();
    ASSERT_TRUE(base().Conectado());
    const QVector<Fila> in = deTipo(filas(IdentidadPuestoSistema()), QStringLiteral("IN"));
    const QVector<Fila> src = lineas("FC", QStringLiteral("009300000001B"));
    ASSERT_EQ(in.size(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s(in[i], "COLUMNA16"), DLL_Utilidades::ValorNoNulo(src[i]["UD_PR"]).toString());
        EXPECT_EQ(in[i]["COLUMNA17"].isNull(), src[i]["IMPORTE_UD"].isNull());
        EXPECT_DOUBLE_EQ(in[i]["COLUMNA17"].toDouble(), src[i]["IMPORTE_UD"].toDouble());
        EXPECT_TRUE(in[i]["PIEDEPAGINA"].isNull());
    }
    EXPECT_EQ(s(in[1], "COLUMNA16"), QStringLiteral("M2"));
    EXPECT_DOUBLE_EQ(in[1]["COLUMNA17"].toDouble(), 605.0);
}

// ---- the footer page and the recipients through the workbench ---------------------------------

TEST_F(LineasDemo, PieYDestinatariosEnElBanco)
{
    qputenv("V_TESKA_PASSWORD", "admin");
    // TEMP and TMP do not move the page out of the program's own temporary folder.
    qputenv("TEMP", "x");
    qputenv("TMP", dir.path().toLocal8Bit());
    const auto quita = qScopeGuard([] {
        qunsetenv("V_TESKA_PASSWORD");
        qunsetenv("TEMP");
        qunsetenv("TMP");
    });
    const QString empresa = texto("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'NOMBRE'");
    ASSERT_FALSE(empresa.trimmed().isEmpty());
    const QString cuenta = QStringLiteral("112010003");
    const QString esperado = ObtieneMailsCuenta(base(), QStringLiteral("OT"), cuenta);
    base().conexion().Close();

    QString salida, errores;
    QTextStream out(&salida), err(&errores);
    ASSERT_EQ(EjecutaBanco(ArmaBanco(), {"--base", dir.filePath(QStringLiteral("DEMO.db")), "pie-mail"}, out, err), 0)
        << errores.toStdString();
    const QString ruta = CarpetaArchivoPie() + QStringLiteral("PiePag.htm");
    EXPECT_EQ(salida, ruta + u'\n');
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("PiePag.htm"))));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), ContenidoArchivoPie(empresa));

    salida.clear();
    ASSERT_EQ(EjecutaBanco(ArmaBanco(), {"--base", dir.filePath(QStringLiteral("DEMO.db")), "mails-cuenta", "ot", cuenta},
                           out, err), 0) << errores.toStdString();
    EXPECT_EQ(salida, esperado + u'\n');
    EXPECT_TRUE(esperado.contains(QStringLiteral("taller@cliente3.com.ar"))) << esperado.toStdString();
    EXPECT_EQ(EjecutaBanco(ArmaBanco(), {"--base", dir.filePath(QStringLiteral("DEMO.db")), "mails-cuenta", "OT"}, out, err),
              2);
}

// ---- the recipients of an account ---------------------------------------------------------------

TEST_F(LineasDemo, DestinatariosPorTipoDeComprobante)
{
    const QString cuenta = QStringLiteral("112010003");
    // The contacts the first filter reads, in their order.
    const QVector<Fila> contactos = consulta(
        QStringLiteral("SELECT * FROM MA_CONTACTOS WHERE mailPGCB = 1 AND CuentaRel = ? AND email <> ''"), {cuenta});
    ASSERT_GE(contactos.size(), 3);
    const auto con = [&](const char *interruptor) {
        QStringList r;
        for (const Fila &c : contactos)
            if (!interruptor || c[interruptor].toBool()) r << s(c, "EMAIL");
        return r.join(u';');
    };
    const struct { const char *tc; QString esperado; } casos[] = {
        {"CB", con("MAILPGCB")}, {"PG  ", con("MAILPGCB")}, {"CBCT", con("MAILPGCB")}, {"OT", con("MAILOT")},
        {"ot", con("MAILOT")},   {"OC", con("MAILOC")},     {"FC  ", con(nullptr)},    {"NP", con(nullptr)},
    };
    for (const auto &c : casos) EXPECT_EQ(ObtieneMailsCuenta(base(), QLatin1StringView(c.tc), cuenta), c.esperado) << c.tc;
    // The demo's own contacts of the account, among the generated ones.
    const QString ot = ObtieneMailsCuenta(base(), QStringLiteral("OT"), cuenta);
    EXPECT_TRUE(ot.contains(QStringLiteral("taller@cliente3.com.ar"))) << ot.toStdString();
    EXPECT_FALSE(ot.contains(QStringLiteral("cobranzas@")) || ot.contains(QStringLiteral("compras@")));
    const QString oc = ObtieneMailsCuenta(base(), QStringLiteral("OC"), cuenta);
    EXPECT_TRUE(oc.contains(QStringLiteral("compras@cliente3.com.ar"))) << oc.toStdString();
    EXPECT_FALSE(oc.contains(QStringLiteral("taller@")) || oc.contains(QStringLiteral("cobranzas@")));
    EXPECT_FALSE(ot.endsWith(u';') || oc.endsWith(u';'));
    EXPECT_FALSE(ObtieneMailsCuenta(base(), QStringLiteral("FC"), cuenta).contains(QStringLiteral("flota@")));

    // No qualifying contact: the account's own address, a final ";" removed.
    const QString otra = texto("SELECT CODIGO FROM MA_CUENTASADIC WHERE CODIGO NOT IN (SELECT ifnull(CuentaRel, '') FROM "
                               "MA_CONTACTOS) AND ifnull(Mail, '') <> '' ORDER BY CODIGO LIMIT 1");
    ASSERT_FALSE(otra.isEmpty());
    const struct { const char *guardado, *esperado; } propios[] = {
        {"pagos@cliente.com.ar", "pagos@cliente.com.ar"},
        {" pagos@cliente.com.ar;otro@cliente.com.ar; ", "pagos@cliente.com.ar;otro@cliente.com.ar"},
        {"  pagos@cliente.com.ar  ", "  pagos@cliente.com.ar  "},
        {"", ""},
    };
    for (const auto &p : propios) {
        base().EjecutaSQL(QStringLiteral("UPDATE MA_CUENTASADIC SET Mail = ? WHERE CODIGO = ?"),
                          {QLatin1StringView(p.guardado), otra});
        EXPECT_EQ(ObtieneMailsCuenta(base(), QStringLiteral("CB"), otra), QLatin1StringView(p.esperado)) << p.guardado;
    }
    // A contact that wants work orders but not receipts is no recipient of
    // a work order; the account's address stands in.
    EXPECT_EQ(ObtieneMailsCuenta(base(), QStringLiteral("OT"), QStringLiteral("cuenta inexistente")), QString());
    base().EjecutaSQL(QStringLiteral("INSERT INTO MA_CONTACTOS (email, CuentaRel, mailPGCB, MAILOT) VALUES "
                                     "('solo.ot@cliente.com.ar', ?, 0, 1)"), {otra});
    EXPECT_EQ(ObtieneMailsCuenta(base(), QStringLiteral("OT"), otra), QString());
}

} // namespace
