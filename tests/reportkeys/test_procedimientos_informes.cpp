// The procedures of the report keys on the embedded engine.

#include "platform/dialecto_sql.h"
#include "reportkeys/condicion_planilla.h"
#include "reportkeys/procedimientos_informes.h"
#include "support/base_prueba.h"

#include <gtest/gtest.h>

namespace {

// These tests build small tables in an embedded database, run the report procedures against them
// and compare the columns and rows that come back. Each test that uses a database registers the
// procedures first, then calls them either as EXEC text or through EjecutaProcedimiento with a
// list of arguments. The last test opens no database and checks the text that SentenciaParaMotor
// makes for a server. The sales rows below span three periods, two accounts and three tc values,
// so a condition can remove a whole period as well as single rows.
const QString kVentas = QStringLiteral(
    "CREATE TABLE VT_planilla_ventas (Periodo_Fecha VARCHAR(7), CabCuenta VARCHAR(15) COLLATE SERVIDOR,"
    " CabNombre VARCHAR(50), Importe DECIMAL(18,4), tc VARCHAR(4) COLLATE SERVIDOR);"
    "INSERT INTO VT_planilla_ventas VALUES ('2024/01', 'C1', 'Uno', 100, 'FC');"
    "INSERT INTO VT_planilla_ventas VALUES ('2024/01', 'C1', 'Uno', 50, 'FC');"
    "INSERT INTO VT_planilla_ventas VALUES ('2024/02', 'C1', 'Uno', -30, 'NC');"
    "INSERT INTO VT_planilla_ventas VALUES ('2024/02', 'C2', 'Dos', 70, 'FC');"
    "INSERT INTO VT_planilla_ventas VALUES ('2024/03', 'C2', 'Dos', 5, 'RE')");

QList<QStringList> Filas(Recordset &rs)
{
    QList<QStringList> r;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList f;
        for (int i = 0; i < rs.FieldCount(); ++i) f << (rs.valor(i).isNull() ? QStringLiteral("-") : QString::number(rs.valor(i).toDouble()));
        r << f;
    }
    return r;
}

// Reads the names without moving the cursor, so it can run before Filas on the same recordset.
QStringList Columnas(Recordset &rs)
{
    QStringList r;
    for (int i = 0; i < rs.FieldCount(); ++i) r << rs.nombreCampo(i);
    return r;
}

}  // namespace

TEST(PR_CROSSTAB, SeisArgumentosPorLaSentenciaDelResumen)
{
    RegistraProcedimientosInformes();
    BasePrueba b(kVentas);
    Recordset rs;
    // The condition is itself a quoted argument, hence the doubled quotes: the procedure receives
    // tc='FC' or tc='NC'. The RE row fails it, and as the only row of 2024/03 it takes that
    // period's column with it.
    ASSERT_TRUE(b.base().AbreRecordset(
        QStringLiteral("EXEC PR_CROSSTAB  'VT_planilla_ventas','Periodo_Fecha','CabCuenta,CabNombre','Importe','SUM',"
                       "' (tc=''FC'' or tc=''NC'')'"),
        rs))
        << b.base().Errors().descripciones().toStdString();
    // The pivot columns come first, in period order and named function_value, and the row columns
    // follow. The numeric indexes below depend on this order.
    EXPECT_EQ(Columnas(rs), (QStringList{"SUM_2024/01", "SUM_2024/02", "CabCuenta", "CabNombre"}));
    ASSERT_EQ(rs.FieldCount(), 4);
    EXPECT_EQ(rs.valor(2).toString(), QStringLiteral("C1"));
    EXPECT_EQ(rs.valor(3).toString(), QStringLiteral("Uno"));
    // The two January rows of C1 share one cell: 100 + 50.
    EXPECT_EQ(rs.valor(0).toDouble(), 150);
    EXPECT_EQ(rs.valor(1).toDouble(), -30);
    rs.MoveNext();
    EXPECT_EQ(rs.valor(2).toString(), QStringLiteral("C2"));
    // C2 has no January sale, and a combination without rows gives null, not zero.
    EXPECT_TRUE(rs.valor(0).isNull());
    EXPECT_EQ(rs.valor(1).toDouble(), 70);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
}

TEST(PR_CROSSTAB, SieteArgumentosConValoresLigados)
{
    RegistraProcedimientosInformes();
    BasePrueba b(kVentas);
    QString fhd = QStringLiteral("01/02/2024"), fhh = QStringLiteral("31/03/2024");
    // The lower-case c2 must still find the rows of C2; the column is declared with COLLATE
    // SERVIDOR.
    CondicionPlanilla c{QStringLiteral("cabcuenta=?"), {QStringLiteral("c2")}};
    c.agrega(QStringLiteral(" and "), ObtenerPeriodo(fhd, fhh));
    // The seventh argument is empty and the bound values start after it, in the order of the marks
    // in the condition: first the account, then what the period added.
    QVariantList args{"VT_planilla_ventas", "Periodo_Fecha", "CabCuenta,CabNombre", "Importe", "SUM", c.texto, ""};
    args += c.valores;
    Recordset rs;
    ASSERT_TRUE(b.base().EjecutaProcedimiento(QStringLiteral("PR_CROSSTAB"), args, &rs))
        << b.base().Errors().descripciones().toStdString();
    EXPECT_EQ(Columnas(rs), (QStringList{"SUM_2024/02", "SUM_2024/03", "CabCuenta", "CabNombre"}));
    EXPECT_EQ(Filas(rs), (QList<QStringList>{{"70", "5", "0", "0"}}));   // the code and name are not numbers

    // No rows: only the row columns.
    args[5] = QStringLiteral("cabcuenta=?");
    // Keeps the seven fixed arguments and drops the earlier values, since the new condition has a
    // single mark and needs exactly one value.
    args = args.mid(0, 7) << QStringLiteral("nadie");
    ASSERT_TRUE(b.base().EjecutaProcedimiento(QStringLiteral("PR_CROSSTAB"), args, &rs));
    EXPECT_EQ(Columnas(rs), (QStringList{"CabCuenta", "CabNombre"}));
    EXPECT_TRUE(rs.Eof());
}

TEST(PR_CROSSTAB, RechazaNombresYFuncionesQueNoSonDelCodigo)
{
    RegistraProcedimientosInformes();
    BasePrueba b(kVentas);
    // Each row breaks one rule: a table name with more text after it, an expression in the column
    // list, a function that does not aggregate, a missing condition, and a seventh argument that
    // is not empty.
    const QList<QVariantList> malos{
        {"VT_planilla_ventas; DROP TABLE x", "Periodo_Fecha", "CabCuenta", "Importe", "SUM", ""},
        {"VT_planilla_ventas", "Periodo_Fecha", "CabCuenta,1=1", "Importe", "SUM", ""},
        {"VT_planilla_ventas", "Periodo_Fecha", "CabCuenta", "Importe", "DELETE", ""},
        {"VT_planilla_ventas", "Periodo_Fecha", "CabCuenta", "Importe", "SUM"},
        {"VT_planilla_ventas", "Periodo_Fecha", "CabCuenta", "Importe", "SUM", "", "algo"},
    };
    for (const QVariantList &a : malos) {
        Recordset rs;
        EXPECT_FALSE(b.base().EjecutaProcedimiento(QStringLiteral("PR_CROSSTAB"), a, &rs)) << a.at(0).toString().toStdString();
    }
    // After the refused calls the table must still hold its five rows.
    Recordset rs;
    ASSERT_TRUE(b.base().AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM VT_planilla_ventas"), rs));
    EXPECT_EQ(rs.valor(0).toInt(), 5);
}

TEST(sp_StockFranquicia, LlenaElStockDeCadaPuntoDeVentaFranquiciado)
{
    RegistraProcedimientosInformes();
    // The row 'viejo' stands for an earlier run and must disappear. A1 moves twice in D1 and once
    // in D2, while D9 belongs to a point of sale with FRANQUICIA 0, so its stock must not appear.
    BasePrueba b(QStringLiteral(
        "CREATE TABLE TMP_STOCK_FRANQUICIA (IdArticulo VARCHAR(25), Descripcion VARCHAR(100), Unidad VARCHAR(4),"
        " Rubro VARCHAR(50), Stock DECIMAL(18,6), CodigoTPV VARCHAR(4), Franquicia VARCHAR(50), IdVendedor VARCHAR(4),"
        " Cuenta VARCHAR(15));"
        "INSERT INTO TMP_STOCK_FRANQUICIA (IdArticulo, Stock) VALUES ('viejo', 1);"
        "CREATE TABLE V_PRASKO (IDARTICULO VARCHAR(25), IDDEPOSITO VARCHAR(4), CANTIDAD DECIMAL(18,6));"
        "INSERT INTO V_PRASKO VALUES ('A1', 'D1', 10);"
        "INSERT INTO V_PRASKO VALUES ('A1', 'D1', -3);"
        "INSERT INTO V_PRASKO VALUES ('A1', 'D2', 4);"
        "INSERT INTO V_PRASKO VALUES ('A2', 'D9', 8);"
        "CREATE TABLE V_TA_TPV (codigo VARCHAR(4), Descripcion VARCHAR(50), FRANQUICIA BIT, IDDEPOSITO VARCHAR(4));"
        "INSERT INTO V_TA_TPV VALUES ('P1', 'Norte', 1, 'D1');"
        "INSERT INTO V_TA_TPV VALUES ('P2', 'Sur', 1, 'D2');"
        "INSERT INTO V_TA_TPV VALUES ('P9', 'Propio', 0, 'D9');"
        "CREATE TABLE V_DESKORA (IDARTICULO VARCHAR(25), DESCRIPCION VARCHAR(100), IDUNIDAD VARCHAR(4), IDRUBRO VARCHAR(4));"
        "INSERT INTO V_DESKORA VALUES ('A1', 'Yerba', 'UN', 'R1');"
        "CREATE TABLE V_TA_RUBROS (IDRUBRO VARCHAR(4), DESCRIPCION VARCHAR(50));"
        "INSERT INTO V_TA_RUBROS VALUES ('R1', 'Almacén')"));
    ASSERT_TRUE(b.base().EjecutaSQL(QStringLiteral("exec sp_StockFranquicia")))
        << b.base().Errors().descripciones().toStdString();
    Recordset rs;
    // The order by point of sale fixes the sequence of the rows, so the whole list can be compared
    // at once.
    ASSERT_TRUE(b.base().AbreRecordset(QStringLiteral("SELECT IdArticulo, Descripcion, Unidad, Rubro, Stock, CodigoTPV,"
                                                      " Franquicia FROM TMP_STOCK_FRANQUICIA ORDER BY CodigoTPV"),
                                       rs));
    QList<QStringList> filas;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList f;
        for (int i = 0; i < 7; ++i) f << rs.valor(i).toString();
        filas << f;
    }
    // P1 gets 10 - 3 = 7 from D1 and P2 gets 4 from D2. Description, unit and rubro name are
    // filled in from the article and rubro tables.
    EXPECT_EQ(filas, (QList<QStringList>{{"A1", "Yerba", "UN", "Almacén", "7", "P1", "Norte"},
                                         {"A1", "Yerba", "UN", "Almacén", "4", "P2", "Sur"}}));
}

// A server's PR_CROSSTAB takes its condition as one text: what it receives
// holds each value as a checked literal, and nothing a value holds can end
// the literal. The embedded engine binds the values as they are.
TEST(PR_CROSSTAB, SentenciaQueRecibeUnServidor)
{
    const QString sql = QStringLiteral("EXEC PR_CROSSTAB  'V','P','A,B','I','SUM',' a=? and (b=? or c<?) and d=? and e=?',''");
    // One value of each kind, in the order of the marks: a date as text, a text with a quote, a
    // date with a time, a number and a null.
    const QVariantList valores{QStringLiteral("2026-01-31 00:00:00"), QStringLiteral("O'Brien"),
                               QDateTime(QDate(2026, 2, 1), QTime(10, 30)), 5, QVariant()};
    const SentenciaConValores s = SentenciaParaMotor(Motor::SqlServer, sql, valores);
    // Midnight is dropped from the date, while 10:30 is kept. The quote in O'Brien is doubled once
    // for its own literal and again because that literal sits inside the argument, which makes
    // four. Numbers are written bare and null as NULL.
    EXPECT_EQ(s.sql, QStringLiteral("EXEC PR_CROSSTAB  'V','P','A,B','I','SUM',' a=''20260131'' and (b=''O''''Brien'' or "
                                    "c<''20260201 10:30:00'') and d=5 and e=NULL',''"));
    EXPECT_TRUE(s.valores.isEmpty());

    // A value that tries to close the literal stays inside it.
    const SentenciaConValores t =
        SentenciaParaMotor(Motor::SqlServer, QStringLiteral("EXEC PR_CROSSTAB 'x=?'"), {QStringLiteral("1'';DROP TABLE T--")});
    // The two quotes of the value become four in the inner literal and eight in the outer one.
    EXPECT_EQ(t.sql, QStringLiteral("EXEC PR_CROSSTAB 'x=''1'''''''';DROP TABLE T--'''"));
    QString nombre;
    QVariantList args;
    // Splitting the call again undoes one level of doubling and must give a single argument, with
    // the whole value still between its inner quotes.
    ASSERT_TRUE(DialectoSql::esLlamadaProcedimiento(t.sql, &nombre, &args));
    EXPECT_EQ(args, (QVariantList{QStringLiteral("x='1'''';DROP TABLE T--'")}));

    // Marks outside a literal stay bound; other statements and the embedded
    // engine keep their values.
    const SentenciaConValores u = SentenciaParaMotor(Motor::SqlServer, QStringLiteral("EXEC P ?, 'y=?'"), {1, 2});
    // Values are matched to marks by position, inside and outside literals alike: the first stays
    // bound and the second is written as y=2.
    EXPECT_EQ(u.sql, QStringLiteral("EXEC P ?, 'y=2'"));
    EXPECT_EQ(u.valores, QVariantList{1});
    for (const auto &[motor, texto] : {std::pair{Motor::Sqlite, sql}, std::pair{Motor::SqlServer, QStringLiteral("SELECT ? WHERE 'a?'=?")}}) {
        const SentenciaConValores igual = SentenciaParaMotor(motor, texto, valores);
        EXPECT_EQ(igual.sql, texto);
        EXPECT_EQ(igual.valores, valores);
    }
}
