// Statement builders, transaction batches and audit rows.

#include "contexto_prueba.h"
#include "core/sentencias.h"
#include "platform/fechas.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Seeds the table the batch tests write to. The row with ID 1 matters: a later insert of ID 1
// breaks the primary key, which is how those tests make a statement fail.
const QString kTabla = QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, NOMBRE VARCHAR(20) COLLATE SERVIDOR,"
                                      " IMPORTE DECIMAL(18,4));"
                                      "INSERT INTO T (ID, NOMBRE) VALUES (1, 'existente');");

// Follows fields from AgregaCampoSQL, through the session's list, into the statement that
// ArmaSentenciaSQL appends to the script. The three builds share one script, so the order of the
// calls fixes the expected text.
TEST(Sentencias, ArmaInsertYUpdate)
{
    ContextoPrueba p;
    // AgregaCampoSQL is given no list: it fills the session's. This reference shows its effect and
    // hands the same fields to the builders.
    QVector<CampoValor> &lista = p.ctx.sesion.gListaCampos;
    // The script begins with one empty entry, and each build adds its statement and a new empty
    // entry, so it grows from 1 entry to 3, 5 and 7.
    QStringList script = {QString()};

    QString nombre = QStringLiteral("D'Angelo"), importe = QStringLiteral("1234,5"), nulo = QStringLiteral("null");
    // The last argument true starts a new list, and false adds to it. The mark chooses the form:
    // an apostrophe gives a quoted value, @ a bare one. The text null becomes an unquoted Null
    // even under the apostrophe, and the decimal comma of 1234,5 becomes a point.
    AgregaCampoSQL(QStringLiteral("NOMBRE"), nombre, QStringLiteral("'"), true);
    AgregaCampoSQL(QStringLiteral("IMPORTE"), importe, QStringLiteral("@"), false);
    AgregaCampoSQL(QStringLiteral("OBS"), nulo, QStringLiteral("'"), false);
    EXPECT_EQ(nombre, QStringLiteral("DAngelo")) << "apostrophes are removed in the caller too";
    QString donde;
    ArmaSentenciaSQL(lista, script, QStringLiteral("T"), false, donde);
    // An ASSERT, because the next check reads element 0.
    ASSERT_EQ(lista.size(), 1);
    EXPECT_TRUE(lista[0].NombreCampo.isEmpty()) << "one empty field after the statement";

    QString id = QStringLiteral("7");
    // A date passed as a QVariant is written with its time, so 5 March 2024 becomes '2024-03-05
    // 00:00:00'. The true here also discards the empty field left by the INSERT.
    AgregaCampoSQL(QStringLiteral("NOMBRE"), QVariant(QDate(2024, 3, 5)), QStringLiteral("'"), true);
    AgregaCampoSQL(QStringLiteral("ID"), id, QStringLiteral("@"), false);
    donde = QStringLiteral("ID = 7");
    // The first true asks for an UPDATE and the last one keeps the fields, so the next build can
    // use them again. The condition comes without its keyword and gets " WHERE " in front, in the
    // caller's string too.
    ArmaSentenciaSQL(lista, script, QStringLiteral("T"), true, donde, true);
    EXPECT_EQ(donde, QStringLiteral(" WHERE ID = 7"));
    EXPECT_EQ(lista.size(), 2) << "kept";
    // A condition that already has its where, in lower case, is used as it stands. That is why the
    // expected text has one blank before it, and two before the WHERE that was added.
    QString conWhere = QStringLiteral("where ID = 8");
    ArmaSentenciaSQL(lista, script, QStringLiteral("T"), true, conWhere);

    const QStringList esperado = {
        QString(),
        QStringLiteral("INSERT INTO T (NOMBRE,IMPORTE,OBS) VALUES ('DAngelo',1234.5,Null)"), QString(),
        QStringLiteral("UPDATE T SET NOMBRE = '2024-03-05 00:00:00',ID = 7  WHERE ID = 7"), QString(),
        QStringLiteral("UPDATE T SET NOMBRE = '2024-03-05 00:00:00',ID = 7 where ID = 8"), QString(),
    };
    EXPECT_EQ(script, esperado);

    QString cabeza = QStringLiteral(" INSERT INTO T ");
    QString uno = QStringLiteral("1");
    AgregaCampoSQL(QStringLiteral("ID"), uno, QStringLiteral("@"), true);
    // ArmaInsertSQL completes the head in place, keeping its leading blank. With true it leaves
    // the list wholly empty, not with one empty field as ArmaSentenciaSQL does.
    ArmaInsertSQL(cabeza, lista, true);
    EXPECT_EQ(cabeza, QStringLiteral(" INSERT INTO T (ID) VALUES (1)"));
    EXPECT_TRUE(lista.isEmpty());

    // A bare value must be a number; a column must be a name.
    QString malo = QStringLiteral("1); DROP TABLE T; --");
    // Under @ the text would enter the statement without quotes, so anything but a number throws.
    // The next check does the same for a column name.
    EXPECT_THROW(AgregaCampoSQL(QStringLiteral("ID"), malo, QStringLiteral("@"), true), ErrorEjecucion);
    QString v = QStringLiteral("x");
    EXPECT_THROW(AgregaCampoSQL(QStringLiteral("A) VALUES (1);--"), v, QStringLiteral("'"), true), ErrorEjecucion);

    // The five entries are an empty one, the INSERT, an empty one, two blanks and the DELETE. Only
    // the two statements reach the text, each closed by a carriage return, after the fixed opening
    // line and its three returns.
    EXPECT_EQ(TextoLoteSQL(esperado.mid(0, 3) + QStringList{QStringLiteral("  "), QStringLiteral("DELETE FROM T")}),
              QStringLiteral("BEGIN TRANSACTION \r\r\rINSERT INTO T (NOMBRE,IMPORTE,OBS) VALUES ('DAngelo',1234.5,Null)"
                             "\rDELETE FROM T\r"));
}

TEST(Lote, BuenoSeConfirma)
{
    ContextoPrueba p(kTabla + Esquema::AuxErr);
    // Both outputs start with the opposite of a success, so the checks prove that the call wrote
    // them.
    bool huboError = true;
    int nativo = -1;
    QString script;
    GActualizarDatoScript({QString(), QStringLiteral("INSERT INTO T (ID, NOMBRE) VALUES (2, 'a')"), QString(),
                           QStringLiteral("UPDATE T SET NOMBRE = 'b' WHERE ID = 1"), QString()},
                          huboError, nativo, false, false, &script);
    EXPECT_FALSE(huboError);
    EXPECT_EQ(nativo, 0);
    EXPECT_TRUE(script.startsWith(QStringLiteral("BEGIN TRANSACTION \r\r\rINSERT")));
    // The seeded row plus the inserted one.
    EXPECT_EQ(p.valor(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2);
    EXPECT_EQ(p.valor(QStringLiteral("SELECT NOMBRE FROM T WHERE ID = 1")).toString(), QStringLiteral("b"));
    EXPECT_EQ(p.valor(QStringLiteral("SELECT COUNT(*) FROM AUX_ERR")).toInt(), 0);

    // Nothing to run: nothing runs, the outputs keep their values.
    nativo = 77;
    GActualizarDatoScript({QString(), QStringLiteral("  ")}, huboError, nativo);
    EXPECT_EQ(nativo, 77);
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());
}

// The first insert is good and the second repeats ID 1, so the batch must undo work that had
// already succeeded. The failure then has to show in four places: the outputs, the message, the
// box and the AUX_ERR row.
TEST(Lote, FallaEnLaSegundaSentenciaNoDejaNada)
{
    ContextoPrueba p(kTabla + Esquema::AuxErr);
    // This name has to come back in the Usuario column of the error row.
    p.ctx.sesion.gUsuarioSistema = QStringLiteral("ana");
    const QStringList sentencias = {QString(), QStringLiteral("INSERT INTO T (ID, NOMBRE) VALUES (2, 'a')"), QString(),
                                    QStringLiteral("INSERT INTO T (ID, NOMBRE) VALUES (1, 'duplicado')"), QString()};
    bool huboError = false;
    int nativo = 0;
    QString script, mensaje;
    GActualizarDatoScript(sentencias, huboError, nativo, false, false, &script, &mensaje);
    EXPECT_TRUE(huboError);
    // 2627 is SQL Server's number for a duplicate key, and callers see it whatever engine runs the
    // batch.
    EXPECT_EQ(nativo, 2627);
    EXPECT_EQ(p.valor(QStringLiteral("SELECT COUNT(*) FROM T WHERE ID = 2")).toInt(), 0) << "rolled back";
    EXPECT_EQ(p.valor(QStringLiteral("SELECT NOMBRE FROM T WHERE ID = 1")).toString(), QStringLiteral("existente"));
    EXPECT_TRUE(mensaje.startsWith(QStringLiteral("2627 : "))) << mensaje.toStdString();
    EXPECT_TRUE(mensaje.endsWith(QStringLiteral("\r\n")));
    ASSERT_EQ(p.cajas.llamadas.size(), 1);
    EXPECT_EQ(p.cajas.llamadas[0].mensaje, mensaje);
    EXPECT_EQ(p.cajas.llamadas[0].estilo, 16);
    EXPECT_EQ(p.cajas.llamadas[0].titulo, QStringLiteral("Aviso al Operador!"));

    // The error row is found after the rollback, so it must be stored outside the transaction that
    // was undone.
    Recordset rs;
    ASSERT_TRUE(p.db.base().AbreRecordset(QStringLiteral("SELECT * FROM AUX_ERR"), rs));
    ASSERT_FALSE(rs.vacio());
    EXPECT_EQ(rs.valor(QStringLiteral("Proceso")).toString(), QStringLiteral("V_TESKA"));
    EXPECT_EQ(rs.valor(QStringLiteral("Error")).toInt(), 2627);
    // The description is held at a fixed 250 characters, so the next check compares only its
    // beginning with the message. That works while the message itself is no longer than 250.
    EXPECT_EQ(rs.valor(QStringLiteral("Descripcion")).toString().size(), 250);
    EXPECT_TRUE(rs.valor(QStringLiteral("Descripcion")).toString().startsWith(mensaje));
    EXPECT_EQ(rs.valor(QStringLiteral("sql")).toString(), script);
    EXPECT_EQ(rs.valor(QStringLiteral("Usuario")).toString(), QStringLiteral("ana"));
    EXPECT_EQ(rs.valor(QStringLiteral("PC")).toString(), DLL_Sistema::NombreEquipo());
    // The clock is not fixed in this test, so only the shape of the date is checked.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d\d/\d\d/\d\d \d\d:\d\d$)"))
                    .match(rs.valor(QStringLiteral("fecha")).toString()).hasMatch());
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof()) << "one AUX_ERR row";
}

// With the fourth argument true a duplicate key shows no box and its message loses the number in
// front. The caller still gets the error flag and 2627, so it can tell that nothing was stored.
TEST(Lote, DuplicadoIgnoradoNoSeMuestraPeroFalla)
{
    ContextoPrueba p(kTabla + Esquema::AuxErr);
    bool huboError = false;
    int nativo = 0;
    QString mensaje;
    GActualizarDatoScript({QStringLiteral("INSERT INTO T (ID) VALUES (1)")}, huboError, nativo, true, false, nullptr,
                          &mensaje);
    EXPECT_TRUE(huboError);
    EXPECT_EQ(nativo, 2627);
    EXPECT_FALSE(mensaje.isEmpty());
    EXPECT_FALSE(mensaje.startsWith(QStringLiteral("2627 : "))) << "the server's description alone";
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());
    // The AUX_ERR row is written all the same, but its description is only the 250 blanks of its
    // width.
    EXPECT_EQ(p.valor(QStringLiteral("SELECT Descripcion FROM AUX_ERR")).toString(), QString(250, u' '));

    // A broken statement (the engine's syntax error) is a failure too.
    GActualizarDatoScript({QStringLiteral("INSERT INTO NO_EXISTE VALUES (1)")}, huboError, nativo);
    EXPECT_TRUE(huboError);
    EXPECT_NE(nativo, 0);
    // The ignored duplicate added no box, so this one belongs to the broken statement.
    EXPECT_EQ(p.cajas.llamadas.size(), 1);
}

TEST(Acciones, RegistraAccionComprobante)
{
    ContextoPrueba p(Esquema::Acciones);
    // A fixed server time lets FECHAHORA be compared to the second. It is shared by the whole
    // process, so it is cleared once the two actions are stored.
    teska::fijaAhoraServidor(QDateTime(QDate(2024, 3, 10), QTime(14, 30, 5)));
    // The apostrophe must survive into the row, unlike in AgregaCampoSQL, which removes it.
    p.ctx.sesion.gUsuarioSistema = QStringLiteral("O'Neill");
    p.ctx.sesion.gParametroAdicional = QStringLiteral("112010001");
    QString complemento;
    // An empty complement becomes "0" in the caller's string and 0 in the row. The flags choose
    // the action type: true, false gives A here, and false, true gives M in the second call.
    RegistraAccionComprobante(QString(), QString(), complemento, true, false,
                              QStringLiteral("Intento de inicio de sesion fallido"), QString(), false);
    EXPECT_EQ(complemento, QStringLiteral("0"));
    QString uno = QStringLiteral("1");
    RegistraAccionComprobante(QStringLiteral("FC"), QStringLiteral("0001000012345A"), uno, false, true,
                              QStringLiteral("l'usuario"), QStringLiteral(" 112010001 "), false);
    teska::fijaAhoraServidor(QDateTime());

    Recordset rs;
    ASSERT_TRUE(p.db.base().AbreRecordset(QStringLiteral("SELECT * FROM V_MV_CPTEACCIONES ORDER BY ID"), rs));
    ASSERT_FALSE(rs.vacio());
    // TC is filled with blanks to four characters, so an empty type reads as four blanks and FC as
    // FC with two.
    EXPECT_EQ(rs.valor(QStringLiteral("TC")).toString(), QStringLiteral("    "));
    EXPECT_EQ(rs.valor(QStringLiteral("IdComplemento")).toInt(), 0);
    EXPECT_EQ(rs.valor(QStringLiteral("Tipo_accion")).toString(), QStringLiteral("A"));
    EXPECT_EQ(rs.valor(QStringLiteral("FECHAHORA")), QVariant(QDateTime(QDate(2024, 3, 10), QTime(14, 30, 5))));
    EXPECT_EQ(rs.valor(QStringLiteral("Usuario")).toString(), QStringLiteral("O'Neill"));
    EXPECT_EQ(rs.valor(QStringLiteral("SYSTEMUSER")).toString(), QStringLiteral("Intento de inicio de sesion fallido"));
    // The program name and the session's additional parameter make 17 characters, and 238 blanks
    // fill the column's 255.
    EXPECT_EQ(rs.valor(QStringLiteral("Proceso")).toString(),
              QStringLiteral("V_TESKA 112010001").leftJustified(255, u' '));
    EXPECT_EQ(rs.valor(QStringLiteral("ProcesoLote")).toString(), QString());
    rs.MoveNext();
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.valor(QStringLiteral("TC")).toString(), QStringLiteral("FC  "));
    EXPECT_EQ(rs.valor(QStringLiteral("Tipo_accion")).toString(), QStringLiteral("M"));
    EXPECT_EQ(rs.valor(QStringLiteral("SYSTEMUSER")).toString(), QStringLiteral("l'usuario"));
    // The account was passed with a blank at each end and is stored without them.
    EXPECT_EQ(rs.valor(QStringLiteral("Cuenta")).toString(), QStringLiteral("112010001"));
    // The fields of the rows must not stay in the session's list, where a later statement could
    // pick them up.
    EXPECT_TRUE(p.ctx.sesion.gListaCampos.isEmpty());
}

TEST(Sentencias, AdaptaSQLMotorYArreglos)
{
    // The text may be a lone function name or a whole statement, and it changes only when the
    // Oracle flag is set. The row limit moves from TOP 5 to a ROWNUM condition at the end; the
    // doubled blanks belong to the result.
    const struct { const char *sql; bool oracle; const char *esperado; } casos[] = {
        {"LEN", true, "LENGTH"},
        {"len", true, "LENGTH"},
        {"LEN", false, "LEN"},
        {"SELECT TOP 5 * FROM T", true, "SELECT  *  FROM T WHERE ROWNUM <=  5 "},
        {"SELECT TOP 5 * FROM T", false, "SELECT TOP 5 * FROM T"},
        {"SELECT * FROM T", true, "SELECT * FROM T"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(AdaptaSQLMotor(QString::fromUtf8(c.sql), c.oracle).toStdString(), c.esperado) << c.sql;
    // TOP in lower case before a named column is refused with an exception for Oracle, not passed
    // on unchanged.
    EXPECT_THROW(AdaptaSQLMotor(QStringLiteral("SELECT top 5 nombre FROM T"), true), ErrorEjecucion);

    const QStringList a = {QStringLiteral("uno"), QStringLiteral("DOS"), QStringLiteral("tres"), QStringLiteral("dos")};
    // The search ignores case, so "dos" stops at "DOS" in position 1. The third argument is where
    // it starts: from 2 it finds position 3, and from 4, past the last element, it gives -1.
    EXPECT_EQ(BuscaEnArreglo(a, QStringLiteral("dos")), 1);
    EXPECT_EQ(BuscaEnArreglo(a, QStringLiteral("dos"), 2), 3);
    EXPECT_EQ(BuscaEnArreglo(a, QStringLiteral("uno"), 4), -1);
    EXPECT_TRUE(TieneApostrofe(QStringLiteral("D'Angelo")));
    EXPECT_FALSE(TieneApostrofe(QStringLiteral("Angelo")));
}

} // namespace
