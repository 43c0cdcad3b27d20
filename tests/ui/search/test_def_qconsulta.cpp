// The lookup columns named for each table.

#include "ui/search/def_qconsulta.h"

#include <gtest/gtest.h>

// ColumnasDeTabla takes four strings by reference: it may rewrite the table name and fills in the
// description, key and extra columns. Its return value tells whether a rule matched, so the known
// and unknown names are checked apart.
TEST(DefinirConsulta, ColumnasPorTabla)
{
    // One row per rule: the name passed in, then the four strings expected after the call. Two
    // rows change the table: TA_COMPROBANTES and v_ta_cpte both end as VT_TA_Cpte, while TA_Cpte
    // keeps its own name. The other names come back in the letter case they were given, as
    // vt_clientes shows.
    struct Caso {
        const char *tabla, *tablaFinal, *descripcion, *clave, *extra;
    } casos[] = {
        {"vt_clientes", "vt_clientes", "Razon_Social", "Codigo", ""},
        {"VT_PROVEEDORES", "VT_PROVEEDORES", "Razon_Social", "Codigo", ""},
        {"TA_COMPROBANTES", "VT_TA_Cpte", "Descripcion", "Codigo", ""},
        {"v_ta_cpte", "VT_TA_Cpte", "Descripcion", "Codigo", ""},
        {"V_TA_PERCEPCION", "V_TA_PERCEPCION", "DESCRIPCION", "IDPERCEPCION", ""},
        {"V_TA_RETENCIONES", "V_TA_RETENCIONES", "DESCRIPCION", "IDRETENCION", ""},
        {"V_TA_UNIDADNEGOCIO", "V_TA_UNIDADNEGOCIO", "DESCRIPCION", "CODIGO", ""},
        {"V_TA_POLITICAPRECIOS", "V_TA_POLITICAPRECIOS", "Descripcion", "codigo", ""},
        {"V_TA_CATEGORIAARTICULO", "V_TA_CATEGORIAARTICULO", "DESCRIPCION", "idcategoria", ""},
        {"P_SINDICATOS", "P_SINDICATOS", "Descripcion", "IdSindicato", ""},
        {"P_MA_Clientes", "P_MA_Clientes", "RAZON_SOCIAL", "IDCLIENTE", ""},
        {"TA_Cpte", "TA_Cpte", "DESCRIPCION", "CODIGO", "DESCRIPCION"},
        {"V_TA_VENDEDORES", "V_TA_VENDEDORES", "NOMBRE", "idvendedor", "NOMBRE"},
        {"V_MV_COTIZAR", "V_MV_COTIZAR", "COT_OBSERVACIONES", "IDARTICULO", "COT_OBSERVACIONES"},
        {"V_DESKORA", "V_DESKORA", "DESCRIPCION", "IDARTICULO", "DESCRIPCION"},
        {"ma_articulos", "ma_articulos", "DESCRIPCION", "IDarticulo", "DESCRIPCION"},
        {"MA_MODELOS", "MA_MODELOS", "NOMBRE", "NOMBRE", "NOMBRE"},
        {"MA_CHOFERES", "MA_CHOFERES", "APELLIDO, NOMBRES", "CODIGO", "NOMBRES"},
        {"MA_DESTINATARIOS", "MA_DESTINATARIOS", "NOMBRE", "CODIGO", "NOMBRE"},
        {"MA_VEHICULOS", "MA_VEHICULOS", "PATENTE,TIPO_VEHICULO,MODELO,TIPO", "PATENTE", "MODELO"},
        {"MV_EJERCICIOS", "MV_EJERCICIOS", "DESCRIPCION", "PERIODO", "DESCRIPCION"},
        {"TA_USUARIOS", "TA_USUARIOS", "NOMBRE", "NOMBRE", ""},
        {"v_ta_rubros", "v_ta_rubros", "DESCRIPCION", "IDrubro", ""},
        {"V_TA_Tecnicos", "V_TA_Tecnicos", "NOMBRE", "IDTecnico", ""},
        {"V_TA_CPRA_VTA", "V_TA_CPRA_VTA", "DESCRIPCION", "IDCOND_CPRA_VTA", ""},
        {"V_TA_TipoArticulo", "V_TA_TipoArticulo", "DESCRIPCION", "IDTIPO", ""},
        {"V_TA_Cajas", "V_TA_Cajas", "DESCRIPCION", "IDCajas", ""},
        {"V_TA_Deposito", "V_TA_Deposito", "DESCRIPCION", "IDDeposito", ""},
        {"P_TA_Areas", "P_TA_Areas", "Descripcion", "IDAreas", ""},
        {"P_TA_Grupos", "P_TA_Grupos", "Descripcion", "IDGrupo", ""},
        {"P_MA_Empresas", "P_MA_Empresas", "NombreEmpresa", "IDEmpresa", ""},
        {"P_TA_TITULOs", "P_TA_TITULOs", "Descripcion", "IDTITULO", ""},
        {"P_TA_Funciones", "P_TA_Funciones", "DESCRIPCION", "IDFunciones", ""},
        {"TA_Rubros", "TA_Rubros", "DESCRIPCION", "IDRubro", ""},
        {"TA_CPRA_VTA", "TA_CPRA_VTA", "DESCRIPCION", "IDCOND_CPRA_VTA", ""},
        {"TA_TipoArticulo", "TA_TipoArticulo", "DESCRIPCION", "IDTIPO", ""},
        {"TA_MONEDAS", "TA_MONEDAS", "DESCRIPCION", "CODIGO", "DESCRIPCION"},
        {"ta_codigospostales", "ta_codigospostales", "LOCALIDAD", "cp", "LOCALIDAD"},
        {"MA_CLIENTES", "MA_CLIENTES", "Razon_Social", "Codigo", "Codigo_sucursal"},
        {"ma_proveedores", "ma_proveedores", "Razon_Social", "Codigo", "Razon_Social"},
        {"MA_BIENES", "MA_BIENES", "Descripcion", "Codigo", "Descripcion"},
        {"[MA_CAMPOS]", "[MA_CAMPOS]", "nombre", "Codigo", "nombre"},
        {"MV_PROYECTOS", "MV_PROYECTOS", "ASUNTO", "ID", "ASUNTO"},
    };
    // The rows share no state, so they can be added or reordered freely; the failing table is
    // named after the messages.
    for (const Caso &c : casos) {
        // The outputs start as x, y and z, so a row that expects an empty extra proves it was
        // cleared and not just left alone.
        QString tabla = QString::fromLatin1(c.tabla), d = QStringLiteral("x"), k = QStringLiteral("y"), e = QStringLiteral("z");
        EXPECT_TRUE(ColumnasDeTabla(tabla, d, k, e)) << c.tabla;
        // This message has no table name of its own, but a mismatch prints both strings.
        EXPECT_EQ(tabla.toStdString(), c.tablaFinal);
        EXPECT_EQ(d.toStdString(), c.descripcion) << c.tabla;
        EXPECT_EQ(k.toStdString(), c.clave) << c.tabla;
        EXPECT_EQ(e.toStdString(), c.extra) << c.tabla;
    }
    // Names no rule knows keep the outputs as they were.
    for (const char *t : {"MV_ASIENTOS", "[MA_OTRA]", "V_MA_PRECIOS", "QX_TABLA"}) {
        // The same starting letters serve the opposite check here: they must survive the call.
        QString tabla = QString::fromLatin1(t), d = QStringLiteral("x"), k = QStringLiteral("y"), e = QStringLiteral("z");
        EXPECT_FALSE(ColumnasDeTabla(tabla, d, k, e)) << t;
        // Joining the three outputs checks them in one comparison: a change to any of them, even
        // to an empty text, breaks "xyz".
        EXPECT_EQ(d + k + e, QStringLiteral("xyz")) << t;
    }
    // With an empty last argument the list holds just the description and the key, in that order.
    // The blank after the table name is part of the expected text.
    EXPECT_EQ(SentenciaDefinirConsulta(QStringLiteral("VT_TA_Cpte"), QStringLiteral("Descripcion"), QStringLiteral("Codigo"), {}),
              QStringLiteral("select Descripcion,Codigo from VT_TA_Cpte "));
}

#include "core/contexto_prueba.h"
#include "platform/error_ejecucion.h"
#include "ui/search/consulta.h"
#include "ui/search/consulta_tabla.h"

// Runs the whole lookup against a small table, with a callback in place of the dialog, so that the
// answer of the user can be set from the test.
TEST(ConsultaTabla, ListaLaTablaYDejaLaClaveElegida)
{
    // The descriptions are inserted in reverse of their alphabetical order: the row with PERIODO 1
    // is 2025 and the one with PERIODO 2 is 2024. A list left in insertion order would fail the
    // check below.
    ContextoPrueba p(QStringLiteral(
        "CREATE TABLE MV_EJERCICIOS (PERIODO INTEGER, DESCRIPCION VARCHAR(50), CIERRE VARCHAR(10));"
        "INSERT INTO MV_EJERCICIOS VALUES (1, 'Ejercicio 2025', '31/12/2025');"
        "INSERT INTO MV_EJERCICIOS VALUES (2, 'Ejercicio 2024', '31/12/2024')"));
    DLL_Consulta &c = gConsulta();
    c.Habilitada = true;
    QStringList columnas, primeras;
    // Row the callback answers with, counted from 0; -1 stands for closing the list without a
    // choice. The lambda captures it by reference, so changing it alters the answer of the next
    // call.
    int elegida = 0;
    // The callback receives the loaded rows and the name of the key column, and copies what it saw
    // for the checks after the call.
    c.presentador = [&](ModeloConsulta &filas, const QString &campo) {
        EXPECT_EQ(campo, QStringLiteral("PERIODO"));
        columnas = filas.columnas();
        primeras.clear();
        // Column 1 is the description, because the key comes first in the select.
        for (int f = 0; f < filas.rowCount(); ++f) primeras << filas.texto(f, 1);
        return elegida;
    };
    // This string works both ways: it enters as the name of the key column and leaves with the
    // value chosen. It must therefore be set again before another lookup.
    QString clave = QStringLiteral("PERIODO");
    ConsultaTabla(QStringLiteral("MV_EJERCICIOS"), 0, clave, QStringLiteral("CIERRE"), QStringLiteral("DESCRIPCION"));
    // The extra column comes last, after key and description, whatever the order of the arguments.
    EXPECT_EQ(columnas.join(u','), QStringLiteral("PERIODO,DESCRIPCION,CIERRE"));
    EXPECT_EQ(primeras.join(u','), QStringLiteral("Ejercicio 2024,Ejercicio 2025")) << "by description";
    // Row 0 of the sorted list is Ejercicio 2024, whose PERIODO is 2.
    EXPECT_EQ(clave, QStringLiteral("2"));
    elegida = -1;
    clave = QStringLiteral("PERIODO");
    ConsultaTabla(QStringLiteral("MV_EJERCICIOS"), 0, clave, {}, QStringLiteral("DESCRIPCION"));
    // Without a choice the column name must not remain, or a caller would take the word PERIODO
    // for a key.
    EXPECT_TRUE(clave.isEmpty()) << "nothing chosen";
    clave = QStringLiteral("PERIODO");
    // The names go into the statement as text, so a table name that carries a second statement has
    // to end in an error.
    EXPECT_THROW(ConsultaTabla(QStringLiteral("MV_EJERCICIOS; DROP TABLE X"), 0, clave, {}, QStringLiteral("DESCRIPCION")),
                 ErrorEjecucion);
    // The description column is held to the same rule: a parenthesis and a comment mark are
    // refused there too.
    EXPECT_THROW(ConsultaTabla(QStringLiteral("MV_EJERCICIOS"), 0, clave, {}, QStringLiteral("DESCRIPCION) --")),
                 ErrorEjecucion);
}
