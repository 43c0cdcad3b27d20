// Record lookups, the server date, company data and fiscal periods.

#include "contexto_prueba.h"
#include "core/consultas.h"
#include "core/empresa.h"
#include "platform/fechas.h"

#include <gtest/gtest.h>

namespace {

// Runs the lookups that other routines build on: a record by field value, an account by either of
// its codes, the server's date, the data of a business unit, fiscal periods and lots. Each test
// loads a script into a ContextoPrueba, calls the routine and checks both its result and the
// arguments it rewrites in place. Those arguments often start with a marker text, which shows
// whether the routine left them alone. Errors and notices land in p.cajas, whose queued answers
// steer the retries. The rows carry outer blanks, apostrophes and NULL on purpose, as the
// comparisons must cope with them.
const QString kCuentas = Esquema::Cuentas + QStringLiteral(
    "INSERT INTO MA_CUENTAS VALUES ('112010001', 'OPC1', 'Cliente uno');"
    "INSERT INTO MA_CUENTAS VALUES ('112010002', 'O''BRIEN', 'Cliente dos');"
    "INSERT INTO MA_CUENTAS VALUES ('  ANA  ', NULL, 'Con blancos');"
    "CREATE TABLE TA_USUARIOS (Nombre VARCHAR(50) COLLATE SERVIDOR, Nivel INTEGER, Alta DATETIME);"
    "INSERT INTO TA_USUARIOS VALUES ('  juan  ', 3, '2024-03-05 00:00:00');");

TEST(BuscaValorCampo, Casos)
{
    ContextoPrueba p(kCuentas);
    // tipo decides how valor is compared. With 3, "3 niveles" is read as 3 and meets Nivel 3; with
    // 7, "05/03/2024" is read day first and meets the stored 2024-03-05. With 8 the text is
    // compared, and trimming the column but not the value is why "juan" finds "  juan  " and "
    // juan" does not. An empty valor and campo leave the search to condicion, which may bring its
    // own WHERE.
    const struct { const char *tabla, *valor, *campo; int tipo; const char *condicion; bool hallado; } casos[] = {
        {"TA_USUARIOS", "juan", "Nombre", 8, "", true},          // the column compared trimmed
        {"TA_USUARIOS", "  juan", "Nombre", 8, "", false},       // the value is not
        {"TA_USUARIOS", "3 niveles", "Nivel", 3, "", true},      // the number at the start
        {"TA_USUARIOS", "05/03/2024", "Alta", 7, "", true},
        {"MA_CUENTAS", "x' OR '1'='1", "CODIGO", 8, "", false},  // a value never changes the statement
        {"MA_CUENTAS", "", "", 8, "CodigoOpcional = 'OPC1'", true},
        {"MA_CUENTAS", "", "", 8, " WHERE CodigoOpcional = 'NADA'", false},
    };
    for (const auto &c : casos) {
        // A new recordset for each case, so that being open afterwards cannot be left over from
        // the case before.
        Recordset rs;
        EXPECT_EQ(BuscaValorCampo(QString::fromUtf8(c.tabla), QString::fromUtf8(c.valor), QString::fromUtf8(c.campo), &rs,
                                  c.tipo, QString::fromUtf8(c.condicion)), c.hallado) << c.valor << c.condicion;
        // This holds for the cases without a match too, so a caller must go by the returned bool
        // and not by whether the recordset is open.
        EXPECT_TRUE(rs.estaAbierto()) << "left open for the caller";
    }
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());
    // The defaults are used for the rest, and the match with the padded name shows that the
    // default type compares trimmed text.
    EXPECT_TRUE(BuscaValorCampo(QStringLiteral("TA_USUARIOS"), QStringLiteral("juan"), QStringLiteral("Nombre")))
        << "without a recordset of the caller's";

    // WHERE is added when the condition lacks it and left alone when it is there in any case of
    // letters, as the next check shows. The runs of blanks belong to the expected text.
    EXPECT_EQ(SentenciaBuscaValorCampo(QStringLiteral("T"), {}, {}, 8, QStringLiteral("A = 1")).texto,
              QStringLiteral("SELECT * FROM T with(nolock)   WHERE A = 1"));
    EXPECT_EQ(SentenciaBuscaValorCampo(QStringLiteral("T"), {}, {}, 8, QStringLiteral(" where A = 1 ")).texto,
              QStringLiteral("SELECT * FROM T with(nolock)    where A = 1 "));
    // The value appears as a placeholder and not inside the text, which is what lets an apostrophe
    // in it pass as plain data.
    EXPECT_EQ(SentenciaBuscaValorCampo(QStringLiteral("TA_Usuarios"), QStringLiteral("x"), QStringLiteral("Nombre"), 8, {}).texto,
              QStringLiteral("SELECT * FROM TA_Usuarios  with(nolock)  WHERE LTRIM(RTRIM(Nombre)) = ?"));

    // Errors go to the box "Aviso al Operador": retry repeats, abort gives what was found.
    p.cajas.respuestas = {Respuesta::Reintentar, Respuesta::Abortar};
    // The table is missing on both attempts: the first box is answered Retry and the query runs
    // again, the second is answered Abort and the result is false.
    EXPECT_FALSE(BuscaValorCampo(QStringLiteral("NO_EXISTE"), QStringLiteral("x"), QStringLiteral("A")));
    ASSERT_EQ(p.cajas.llamadas.size(), 2);
    EXPECT_EQ(p.cajas.llamadas[0].titulo, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(p.cajas.llamadas[0].estilo, 18);
}

TEST(ExisteCuenta, PorCodigoYPorCodigoOpcional)
{
    ContextoPrueba p(kCuentas);
    // Both codigo and opcional are read and rewritten. "OPC1" comes back as the real code
    // 112010001 with opcional set to true; when nothing is found, both keep what the caller
    // passed. With opcional already true, a match by plain code does not turn it off.
    const struct { const char *codigo; bool opcionalAntes; bool existe; const char *codigoDespues; bool opcionalDespues; } casos[] = {
        {"112010001", false, true, "112010001", false},
        {"OPC1", false, true, "112010001", true},          // found by its optional code
        {"O'BRIEN", false, true, "112010002", true},       // an apostrophe is found, not an error
        {"NADA", false, false, "NADA", false},
        {"112010001", true, true, "112010001", true},      // optional first, then by code
        {"NADA", true, false, "NADA", true},
    };
    for (const auto &c : casos) {
        // Local copies, because the call writes into both and the table must stay constant.
        QString codigo = QString::fromUtf8(c.codigo);
        bool opcional = c.opcionalAntes;
        Recordset rs;
        EXPECT_EQ(ExisteCuenta(codigo, rs, true, opcional), c.existe) << c.codigo;
        EXPECT_EQ(codigo.toStdString(), c.codigoDespues);
        EXPECT_EQ(opcional, c.opcionalDespues) << c.codigo;
        EXPECT_TRUE(rs.estaAbierto());
        if (c.existe) {
            // The description is read only after a match, since an open recordset may still have
            // no current row.
            EXPECT_FALSE(rs.valor(QStringLiteral("DESCRIPCION")).toString().isEmpty());
        }
    }
}

TEST(FechaServidor, DelServidorOLocal)
{
    ContextoPrueba p(Esquema::Configuracion);
    // The 250 milliseconds are there to be lost: the result must carry whole seconds.
    teska::fijaAhoraServidor(QDateTime(QDate(2024, 3, 10), QTime(14, 30, 5, 250)));
    EXPECT_EQ(FechaServidor(), QDateTime(QDate(2024, 3, 10), QTime(14, 30, 5)));
    // Takes the fixed moment away; the bounds below would reject a date of 2024.
    teska::fijaAhoraServidor(QDateTime());

    // No server: the local clock.
    p.ctx.gBase().conexion().Close();
    p.ctx.sesion.gUtilizarFechaDia = true;
    // One second of slack, because a time cut to whole seconds can lie before the moment it was
    // taken: 10:00:00.900 becomes 10:00:00.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    const QDateTime f = FechaServidor();
    EXPECT_GE(f, antes);
    EXPECT_LE(f, QDateTime::currentDateTime().addSecs(1));
    // Falling back to the local clock must not bother the operator with a box.
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());
}

// Unit codes and points of sale are stored padded on the left, so '   1' must be found by "1" and
// '  12' must come out as "12". Keys ending in _UN_1 hold the data of unit 1; the keys without
// that ending describe the company as a whole.
const QString kEmpresa = Esquema::Configuracion + Esquema::Empresa + QStringLiteral(
    "INSERT INTO V_TA_UNIDADNEGOCIO VALUES ('   1', 'Central', 'Sucursal Uno SA', '30-11111111-1', '  12');"
    "INSERT INTO V_TA_UNIDADNEGOCIO VALUES ('   2', 'Sin cuit', 'Sucursal Dos', '', ' 3');"
    "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES"
    " ('DATOS', 'INICIO_ACTIVIDADES_UN_1', ' 01/01/2001 '), ('DATOS', 'INGRESOS_BRUTOS_UN_1', '901-1'),"
    " ('DATOS', 'CONDICIONIVA_UN_1', 'Responsable Inscripto'), ('DATOS', 'DOMICILIO_UN_1', 'Mitre 10'),"
    " ('DATOS', 'NOMBRE', 'Empresa SA'), ('DATOS', 'CUIT', '30-99999999-9'), ('DATOS', 'CONDIVAEMPRESA', 'RI'),"
    " ('DATOS', 'INICIOACTIVIDADES', '02/02/1990'), ('DATOS', 'NROINGRESOSBRUTOS', ' 900-2 '),"
    " ('DATOS', 'CALLE', 'San Martin'), ('DATOS', 'NUMERO', '100'), ('DATOS', 'PISO', '2');"
    "INSERT INTO STK_DESPACHOS VALUES ('  L-77  ', ' Aduana Rosario ', 'Importado', ' CN ');"
    "INSERT INTO STK_DESPACHOS VALUES ('L-78', '', '', 'XX');");

TEST(Empresa, DatosPorUnidadDeNegocio)
{
    ContextoPrueba p(kEmpresa);
    // The expected texts are positional, so their order must follow the members of DatosEmpresa.
    // The company address is put together from CALLE, NUMERO and PISO, and the doubled and closing
    // blanks in "San Martin 100  2  " are part of the result.
    const struct { const char *unidad; const char *pdvAntes; DatosEmpresa esperado; } casos[] = {
        {"1", "", {"Sucursal Uno SA", "30-11111111-1", "01/01/2001", "901-1", "Responsable Inscripto", "12", "Mitre 10"}},
        // No Cuit of its own: the company's identity, the unit's point of sale.
        {"2", "", {"Empresa SA", "30-99999999-9", "02/02/1990", "900-2", "RI", "3", "San Martin 100  2  "}},
        // Not found: the caller's point of sale stays.
        {"9", "7", {"Empresa SA", "30-99999999-9", "02/02/1990", "900-2", "RI", "7", "San Martin 100  2  "}},
        {"", "", {"Empresa SA", "30-99999999-9", "02/02/1990", "900-2", "RI", "", "San Martin 100  2  "}},
    };
    for (const auto &c : casos) {
        DatosEmpresa d;
        // PDV goes in as well as out: for unit 9 the "7" set here has to survive the call.
        d.PDV = QString::fromUtf8(c.pdvAntes);
        CargaDatosEmpresa(QString::fromUtf8(c.unidad), d);
        const DatosEmpresa &e = c.esperado;
        EXPECT_EQ(d.Nombre, e.Nombre) << c.unidad;
        EXPECT_EQ(d.Cuit, e.Cuit) << c.unidad;
        EXPECT_EQ(d.InicioActividades, e.InicioActividades) << c.unidad;
        EXPECT_EQ(d.IngresosBrutos, e.IngresosBrutos) << c.unidad;
        EXPECT_EQ(d.CondicionIva, e.CondicionIva) << c.unidad;
        EXPECT_EQ(d.PDV, e.PDV) << c.unidad;
        EXPECT_EQ(d.Domicilio, e.Domicilio) << c.unidad;
    }
}

TEST(Empresa, EjerciciosYDespachos)
{
    ContextoPrueba p(kEmpresa);
    QString desde = QStringLiteral("x"), hasta = QStringLiteral("y");
    // With no periods stored the answer is "1" and not an empty text.
    EXPECT_EQ(UltimoPeriodoEjercicio(), QStringLiteral("1"));
    FechasEjercicio(desde, hasta, 1);
    // The markers "x" and "y" must be gone: without a period both dates are emptied besides the
    // notice being shown.
    EXPECT_TRUE(desde.isEmpty() && hasta.isEmpty());
    ASSERT_EQ(p.cajas.llamadas.size(), 1);
    EXPECT_EQ(p.cajas.llamadas[0].mensaje, QStringLiteral("No se han creado Ejercicios!!!\rPara crear un Ejercicio debe "
                                                          "hacerlo desde la configuracion del sistema"));
    EXPECT_EQ(p.cajas.llamadas[0].estilo, 0);
    EXPECT_EQ(p.cajas.llamadas[0].titulo, QStringLiteral("V_TESKA"));

    p.db.ejecuta(QStringLiteral("INSERT INTO MV_EJERCICIOS VALUES (3, 'E3', '2023-01-01 00:00:00', '2023-12-31 00:00:00');"
                                "INSERT INTO MV_EJERCICIOS VALUES (4, 'E4', '2024-01-01 00:00:00', '2024-12-31 00:00:00');"));
    EXPECT_EQ(UltimoPeriodoEjercicio(), QStringLiteral("4"));
    // The session's period is 3 while the latest is 4, so the call without a number proves that it
    // follows the session: it gives the dates of 2023, day first.
    p.ctx.sesion.gPeriodo = 3;
    FechasEjercicio(desde, hasta);
    EXPECT_EQ(desde, QStringLiteral("01/01/2023"));
    EXPECT_EQ(hasta, QStringLiteral("31/12/2023"));

    QString controlado = QStringLiteral("antes"), origen = QStringLiteral("antes");
    // The lot is asked for with one leading blank and stored with two on either side; both are
    // trimmed for the match, and the texts found are trimmed as well.
    DatosDespachoLote(QStringLiteral(" L-77"), controlado, origen);
    EXPECT_EQ(controlado, QStringLiteral("Aduana Rosario"));
    EXPECT_EQ(origen, QStringLiteral("CN"));
    // Markers again, because this lot exists but has its two middle columns blank. Both arguments
    // stay as they were, even though the row holds the origin 'XX'.
    controlado = origen = QStringLiteral("antes");
    DatosDespachoLote(QStringLiteral("L-78"), controlado, origen);
    EXPECT_EQ(controlado, QStringLiteral("antes"));
    EXPECT_EQ(origen, QStringLiteral("antes"));
}

} // namespace
