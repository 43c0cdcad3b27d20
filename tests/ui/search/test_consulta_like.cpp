// The statements of the LIKE search, entity by entity, and the pieces of the
// article stock query.

#include "core/errores.h"
#include "ui/search/consulta_like.h"

#include <gtest/gtest.h>

namespace {

// Sends each record through its byte form and back, so the planner gets what it would get from a
// definitions file and not the strings as typed here.
QVector<RegistroConsulta> leidos(QVector<RegistroConsulta> r)
{
    QVector<RegistroConsulta> v;
    for (const RegistroConsulta &x : r) v << RegistroConsulta::desdeBytes(x.aBytes());
    return v;
}

// The batch definition is added by hand: it is not among the defaults, and the planner only works
// with the list it is given. In the program the first batch search adds it to the file.
QVector<RegistroConsulta> porDefecto()
{
    QVector<RegistroConsulta> r = DefinicionesBusquedaPorDefecto();
    r << RegistroConsulta{QStringLiteral("TROPA"), QStringLiteral("V_MV_TROPA"),
                          QStringLiteral("|FechaDte|Dte|IdTropa|Patente|Chofer|NroGuia|CuitVendedor|"), {}};
    return leidos(r);
}

} // namespace

// Checks the complete SQL text for each entity, double blanks included, so a harmless change of
// spacing in the planner also fails here.
TEST(ConsultaLike, SentenciasPorEntidad)
{
    // Each part is padded and then cut to a fixed width, 4 + 16 + 6 characters. A Cliente of 1
    // becomes 1 and three blanks, so the parts can be separated again by position.
    const QString id = QStringLiteral(
        "CONCAT(LEFT(CONCAT(Cliente, SPACE(4)), 4), LEFT(CONCAT(Codigo, SPACE(16)), 16), LEFT(CONCAT(Sucursal, SPACE(6)), 6)) AS Id");
    struct Caso {
        const char *entidad, *texto;
        bool porCodigo;
        const char *condicion;
        AjustesConsultaLike ajustes;
        QString sentencia;
        const char *devuelto;
    };
    // Each variant changes only what its name says, except stock, which also searches inside the
    // description; this shows which setting causes which difference in the SQL.
    AjustesConsultaLike base, like, stock, top50, imagen;
    like.usaLike = true;
    stock.usaLike = true;
    stock.mostrarStock = true;
    top50.top = 50;
    imagen.conImagen = true;
    // The cases come in contrasting pairs. For articles, gel 70% becomes 'gel 70[%]%' at the start
    // of the description, while the like setting trims and joins the words of alcohol gel into
    // '%alcohol%gel%'.
    const Caso casos[] = {
        {"VT_Clientes", "O'Hig", false, "", base,
         "SELECT top 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_Clientes with(nolock)  WHERE (RAZON_SOCIAL LIKE '%O''Hig%' "
         "OR NUMERO_DOCUMENTO LIKE '%O''Hig%')  AND Dada_De_Baja = 0", "CODIGO"},
        {"VT_CLIENTES", "", false, " IDVENDEDOR = '   1'", base,
         "SELECT top 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock)   WHERE  IDVENDEDOR = '   1' and "
         "Dada_De_Baja = 0", "CODIGO"},
        {"VT_CLIENTESvs", "ab", false, "", base,
         "SELECT top 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTESvs with(nolock)  WHERE (RAZON_SOCIAL LIKE '%ab%' "
         "OR NUMERO_DOCUMENTO LIKE '%ab%')  AND Dada_De_Baja = 0", "CODIGO"},
        {"VT_PROVEEDORES", "ferr", false, "", base,
         "SELECT top 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES  with(nolock) WHERE RAZON_SOCIAL LIKE '%ferr%' AND "
         "Dada_De_Baja = 0", "CODIGO"},
        {"VT_PROVEEDORES", "", false, "X = 1", base,
         "SELECT top 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES  with(nolock)  WHERE X = 1", "CODIGO"},
        {"V_DESKORA", "gel 70%", false, "", base,
         "SELECT top 1000 V_DESKORA.DESCRIPCION,V_DESKORA.IDARTICULO FROM V_DESKORA  with(nolock)  WHERE "
         "V_DESKORA.DESCRIPCION LIKE 'gel 70[%]%' ", "IDARTICULO"},
        {"V_DESKORA", " alcohol gel ", false, "", like,
         "SELECT top 1000 V_DESKORA.DESCRIPCION,V_DESKORA.IDARTICULO FROM V_DESKORA with(nolock)   WHERE "
         "V_DESKORA.DESCRIPCION LIKE '%alcohol%gel%' ", "IDARTICULO"},
        {"V_DESKORA", "BUS", true, "IDRUBRO = '   2'", base,
         "SELECT top 1000 V_DESKORA.DESCRIPCION,V_DESKORA.IDARTICULO FROM V_DESKORA  with(nolock)  WHERE IdArticulo LIKE "
         "'BUS%'  AND SUSPENDIDO = 0", "IDARTICULO"},
        {"V_DESKORA", "", false, "", imagen,
         "SELECT top 1000 V_DESKORA.DESCRIPCION,V_DESKORA.IDARTICULO,RutaImagen  FROM V_DESKORA  with(nolock) ", "IDARTICULO"},
        {"STK_MA_ARTICULOS", "queso", false, "(DEPOSITO = '   1') AND IDRUBRO = '   2'", stock,
         "SELECT TOP 1000 A.DESCRIPCION,A.IDARTICULO,S.IdDeposito AS Deposito,ISNULL(CAST(S.CantidadUD AS decimal(15,2)),0) "
         "AS Stock,A.PuntoPedido AS PuntoPedido FROM V_DESKORA A WITH(NOLOCK)  LEFT JOIN Stk_Stock_UDKG S WITH(NOEXPAND) ON "
         "A.IDARTICULO = S.IDArticulo AND (S.IdDeposito = '   1') WHERE A.DESCRIPCION LIKE '%queso%' AND IDRUBRO = '   2'",
         "IDARTICULO"},
        {"MA_CONTACTOS", "gomez", false, "", base,
         "SELECT top 1000 Nombre_y_Apellido,Domicilio,Localidad,Telefono,idContacto FROM MA_CONTACTOS  with(nolock) WHERE "
         "Nombre_y_Apellido LIKE '%gomez%'", "idContacto"},
        {"MA_CUENTAS", "caja", false, "", base,
         "SELECT top 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)   WHERE DESCRIPCION LIKE '%caja%'", "CODIGO"},
        {"VT_MAPINFO_CALLES", "mit", false, "", base,
         "SELECT top 1000  STREET  FROM VT_MAPINFO_CALLES  with(nolock)   WHERE  STREET  LIKE '%mit%'", "STREET"},
        {"MAPINFO_LOCALIDADES", "", false, "", base,
         "SELECT top 1000  LOCALIDAD,PARTIDO,Cod_postal FROM MAPINFO_LOCALIDADES  with(nolock) ", "LOCALIDAD"},
        {"MA_DESTINATARIOS", "O'H", false, "", base,
         "SELECT  Nombre, Domicilio, " + id + " From ma_destinatarios WHERE Nombre LIKE '%O''H%'  ", "ID"},
        {"MA_DESTINATARIOS", "", false, "Cliente = '   1'", base,
         "SELECT  Nombre, Domicilio, " + id + " From ma_destinatarios  WHERE Cliente = '   1'", "ID"},
        {"V_MA_EMAIL", "", false, "baja = 0", base, "SELECT top 1000 Evento FROM V_MA_EMAIL  with(nolock)  WHERE baja = 0",
         "EVENTO"},
        {"V_MV_TROPA", "450", false, "", base,
         "SELECT top 1000 FechaDte,Dte,IdTropa,Patente,Chofer,NroGuia,CuitVendedor, id FROM V_MV_TROPA  with(nolock) WHERE "
         "DTe LIKE '%450%'", "DTE"},
        {"V_MV_TROPA", "", false, "", base,
         "SELECT top 1000 FechaDte,Dte,IdTropa,Patente,Chofer,NroGuia,CuitVendedor,id FROM V_MV_TROPA  with(nolock) ", "DTE"},
        {"V_TA_TECNICOS", "a_b", false, "", top50,
         "SELECT top 50 NOMBRE,IDTECNICO FROM V_TA_TECNICOS with(nolock)    WHERE NOMBRE LIKE '%a[_]b%'", "IDTECNICO"},
        {"V_TA_VENDEDORES", "", false, "", base, "SELECT top 1000 NOMBRE,IDVENDEDOR FROM V_TA_VENDEDORES with(nolock)  ", ""},
    };
    // One list serves all cases, so the differences between statements come from entity, text,
    // condition and settings alone.
    const QVector<RegistroConsulta> defs = porDefecto();
    for (const Caso &c : casos) {
        // Everything the plan depends on is an argument, so these statements are checked without a
        // database or a dialog.
        const PlanConsultaLike p = PlanificaConsultaLike(QString::fromUtf8(c.entidad), QString::fromUtf8(c.texto),
                                                         c.porCodigo, QString::fromUtf8(c.condicion), c.ajustes, defs);
        EXPECT_TRUE(p.muestraDialogo) << c.entidad;
        EXPECT_TRUE(p.mensaje.isEmpty()) << c.entidad;
        EXPECT_EQ(p.sentencia.toStdString(), c.sentencia.toStdString()) << c.entidad << " / " << c.texto;
        // The sellers' case expects an empty name: not every plan has a field to return.
        EXPECT_EQ(p.campoDevuelto.toStdString(), c.devuelto) << c.entidad;
    }
}

TEST(ConsultaLike, ColeccionesSesionYDevoluciones)
{
    const QVector<RegistroConsulta> defs = porDefecto();
    AjustesConsultaLike a;
    using D = PlanConsultaLike::Devolucion;
    PlanConsultaLike p = PlanificaConsultaLike(QStringLiteral("V_MV_TROPA"), {}, false, {}, a, defs);
    // The batch search returns two values of a row, so the plan lists both fields; the visible
    // columns alone do not include id.
    EXPECT_EQ(p.agregaCampos, (QStringList{QStringLiteral("DTE"), QStringLiteral("id")}));
    EXPECT_TRUE(p.pasaColeccion);
    EXPECT_EQ(p.devolucion, D::Tropa);
    p = PlanificaConsultaLike(QStringLiteral("MA_DESTINATARIOS"), {}, false, {}, a, defs);
    EXPECT_TRUE(p.pasaColeccion);
    EXPECT_EQ(p.devolucion, D::Destinatario);
    p = PlanificaConsultaLike(QStringLiteral("V_DESKORA"), {}, false, {}, a, defs);
    EXPECT_TRUE(p.pasaColeccion);
    // The ordinary article statement needs no session options; compare the stock statement below,
    // which does.
    EXPECT_FALSE(p.opcionesSesion);
    p = PlanificaConsultaLike(QStringLiteral("MA_CUENTAS"), {}, false, {}, a, defs);
    // Accounts return a single field and need no collection, the counterpart to the three entities
    // above.
    EXPECT_FALSE(p.pasaColeccion);
    a.mostrarStock = true;
    p = PlanificaConsultaLike(QStringLiteral("STK_MA_ARTICULOS"), QStringLiteral("x"), false, {}, a, defs);
    // The stock statement reads Stk_Stock_UDKG with NOEXPAND, and SQL Server accepts an indexed
    // view only under certain SET options. The plan must therefore ask for them before the
    // statement runs.
    EXPECT_TRUE(p.opcionesSesion);
    EXPECT_TRUE(p.sentencia.startsWith(QStringLiteral("SELECT TOP 1000 A.DESCRIPCION")));
}

TEST(ConsultaLike, MensajesYTitulos)
{
    AjustesConsultaLike a;
    const QVector<RegistroConsulta> sinDefiniciones;
    // Customers without columns: the message, then every column of VT_CLIENTES, and no value back.
    PlanConsultaLike p = PlanificaConsultaLike(QStringLiteral("VT_CLIENTES"), QStringLiteral("x"), false,
                                               QStringLiteral("IDVENDEDOR = '   1'"), a, sinDefiniciones);
    EXPECT_EQ(p.mensaje, QStringLiteral("No hay seleccionados campos personalizados para la consulta de Clientes"));
    EXPECT_EQ(p.estiloMensaje, EstiloCaja::Critico);
    EXPECT_TRUE(p.muestraDialogo);
    EXPECT_EQ(p.sentencia, QStringLiteral("SELECT top 1000 * FROM VT_CLIENTES  with(nolock) "));
    // The message does not stop the customer search, but with no definition there is no field to
    // hand back from the chosen row.
    EXPECT_EQ(p.devolucion, PlanConsultaLike::Devolucion::Ninguna);
    struct Caso { const char *entidad, *mensaje; } casos[] = {
        {"VT_PROVEEDORES", "Proveedores"}, {"MA_CONTACTOS", "Contactos"}, {"MA_CUENTAS", "Cuentas"},
        {"V_MV_TROPA", "Tropas"}, {"V_TA_TECNICOS", "Tecnicos"}, {"MA_MODELOS", "MA_MODELOS"},
    };
    for (const Caso &c : casos) {
        // The part of the message after "de" is a readable name for the entities the planner
        // knows. For others, such as MA_MODELOS, it is the table name itself.
        p = PlanificaConsultaLike(QString::fromLatin1(c.entidad), QStringLiteral("x"), false, {}, a, sinDefiniciones);
        EXPECT_FALSE(p.muestraDialogo) << c.entidad;
        EXPECT_EQ(p.mensaje.toStdString(),
                  std::string("No hay seleccionados campos personalizados para la consulta de ") + c.mensaje);
    }
    // Streets, localities, e-mail entries and articles have columns of their own.
    for (const char *e : {"VT_MAPINFO_CALLES", "MAPINFO_LOCALIDADES", "V_MA_EMAIL", "V_DESKORA", "MA_DESTINATARIOS"}) {
        p = PlanificaConsultaLike(QString::fromLatin1(e), QStringLiteral("x"), false, {}, a, sinDefiniciones);
        EXPECT_TRUE(p.muestraDialogo && p.mensaje.isEmpty()) << e;
    }
    // Articles asked for without text when a key is required.
    a.exigeClave = true;
    // The default definitions are passed here, so the refusal can only come from the blank text
    // and the required key.
    p = PlanificaConsultaLike(QStringLiteral("V_DESKORA"), QStringLiteral("   "), false, {}, a, porDefecto());
    EXPECT_FALSE(p.muestraDialogo);
    EXPECT_EQ(p.estiloMensaje, EstiloCaja::Pregunta);
    EXPECT_TRUE(p.mensaje.startsWith(QStringLiteral("Atencion, por la gran cantidad de Articulos")));
    // A text equal to a title counts as none.
    a.exigeClave = false;
    a.tituloClientes = QStringLiteral("Clientes");
    // The comparison with the title ignores case. CLIENTES is therefore dropped as a search text,
    // and the statement keeps only the Dada_De_Baja filter with no LIKE.
    p = PlanificaConsultaLike(QStringLiteral("VT_CLIENTES"), QStringLiteral("CLIENTES"), false, {}, a, porDefecto());
    EXPECT_EQ(p.sentencia, QStringLiteral("SELECT top 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock)   "
                                          "WHERE Dada_De_Baja = 0"));
}

TEST(ConsultaLike, PrecioDeListaYCondicionExtra)
{
    // Unlike the defaults, this record carries an extra condition, which the CondicionConExtra
    // checks below read.
    QVector<RegistroConsulta> defs = leidos({{QStringLiteral("A"), QStringLiteral("V_DESKORA"),
                                              QStringLiteral("|DESCRIPCION|IDARTICULO|PRECIO|"), QStringLiteral("SUSPENDIDO = 0")}});
    AjustesConsultaLike a;
    // The PRECIO column and the idlista condition together bring in the join with V_MA_Precios.
    // The price column is then taken from that table, while the other columns keep the V_DESKORA
    // prefix.
    const PlanConsultaLike p = PlanificaConsultaLike(QStringLiteral("V_DESKORA"), QStringLiteral("gel"), false,
                                                     QStringLiteral("idlista = '   1'"), a, defs);
    EXPECT_EQ(p.sentencia.toStdString(),
              "SELECT top 1000 V_DESKORA.DESCRIPCION,V_DESKORA.IDARTICULO,V_MA_Precios.PRECIO1 FROM V_DESKORA  with(nolock)  "
              "LEFT OUTER JOIN V_MA_Precios ON V_DESKORA.IdArticulo = V_MA_Precios.IdArticulo  WHERE V_DESKORA.DESCRIPCION "
              "LIKE 'gel%'  AND idlista = '   1'");
    bool hallado = false;
    // The record's own condition comes first and the caller's is added with "and". The table name
    // is matched without regard to case.
    EXPECT_EQ(CondicionConExtra(defs, QStringLiteral("v_deskora"), QStringLiteral("C = 1"), &hallado),
              QStringLiteral("SUSPENDIDO = 0 and C = 1"));
    EXPECT_TRUE(hallado);
    // With nothing from the caller the result must not end in a dangling "and", which would break
    // the statement.
    EXPECT_EQ(CondicionConExtra(defs, QStringLiteral("V_DESKORA"), {}), QStringLiteral("SUSPENDIDO = 0"));
    EXPECT_EQ(CondicionConExtra(porDefecto(), QStringLiteral("V_DESKORA"), QStringLiteral("C = 1")), QStringLiteral("C = 1"));
    // hallado is still true from the earlier call, so the false below proves that it is written
    // also when the table has no definition.
    EXPECT_EQ(CondicionConExtra(porDefecto(), QStringLiteral("MA_MODELOS"), QStringLiteral("C"), &hallado), QStringLiteral("C"));
    EXPECT_FALSE(hallado);
}

TEST(ConsultaLike, PiezasDeLaConsultaDeStock)
{
    // The blank entry between two commas is dropped, and both table prefixes become A. Stock,
    // PuntoPedido and deposito turn into expressions with an alias, while LEN(X) AS Y passes
    // unchanged because it is already an expression.
    EXPECT_EQ(ArmaCamposSelectArticulos(QStringLiteral("STK_MA_ARTICULOS.DESCRIPCION, ,V_DESKORA.PRECIO,Stock ,"
                                                       "PuntoPedido,deposito,RutaImagen ,LEN(X) AS Y")),
              QStringLiteral("A.DESCRIPCION,A.PRECIO,ISNULL(CAST(S.CantidadUD AS decimal(15,2)),0) AS Stock,"
                             "A.PuntoPedido AS PuntoPedido,S.IdDeposito AS Deposito,A.RutaImagen,LEN(X) AS Y"));
    // The warehouse filter moves from WHERE to the left join. Left in WHERE it would drop articles
    // without stock in that warehouse; in the join they stay and show 0. An unclosed parenthesis
    // is not recognised as a filter and stays in place.
    struct Caso { const char *condicion, *resto, *deposito; } casos[] = {
        {"(DEPOSITO = '   1') AND IDRUBRO = '   2'", "IDRUBRO = '   2'", " AND (S.IdDeposito = '   1')"},
        {"STK_MA_ARTICULOS.IDRUBRO = '2' and (Deposito = '1')", "A.IDRUBRO = '2'", " AND (S.IdDeposito = '1')"},
        {"(deposito = '1'", "(deposito = '1'", ""},
        {"V_DESKORA.SUSPENDIDO = 0", "A.SUSPENDIDO = 0", ""},
        {"", "", ""},
    };
    for (const Caso &c : casos) {
        // Removing the filter must also remove the "and" next to it, whether the filter stands
        // first or last, or the rest would not be valid SQL.
        EXPECT_EQ(QuitaFiltroDeposito(QString::fromLatin1(c.condicion)).toStdString(), c.resto) << c.condicion;
        // The extracted part starts with AND because it is appended to the join's ON clause, and
        // it is empty when there is no filter.
        EXPECT_EQ(ExtraeFiltroDeposito(QString::fromLatin1(c.condicion)).toStdString(), c.deposito) << c.condicion;
    }
    // The join text arrives written for V_DESKORA and must be changed to the alias A, since the
    // original name is no longer visible once the view has an alias. The text is trimmed, its
    // quote doubled, and its inner blank kept because the last argument is false.
    EXPECT_EQ(ArmaConsultaArticulos(10, QStringLiteral("DESCRIPCION"), QStringLiteral(" LEFT OUTER JOIN V_MA_Precios ON "
                                                                                       "V_DESKORA.IdArticulo = V_MA_Precios.IdArticulo "),
                                    QStringLiteral("DESCRIPCION"), QStringLiteral(" d'a 1 "), {}, false)
                  .toStdString(),
              "SELECT TOP 10 A.DESCRIPCION FROM V_DESKORA A WITH(NOLOCK)  LEFT OUTER JOIN V_MA_Precios ON A.IdArticulo = "
              "V_MA_Precios.IdArticulo  LEFT JOIN Stk_Stock_UDKG S WITH(NOEXPAND) ON A.IDARTICULO = S.IDArticulo WHERE "
              "A.DESCRIPCION LIKE 'd''a 1%'");
    // The entity name is compared after trimming and without regard to case.
    EXPECT_TRUE(AdmiteConsultaConStock(QStringLiteral(" stk_ma_articulos "), QStringLiteral("A,B")));
    // One column the stock statement does not support, here DESCRUBRO, is enough to rule it out;
    // the next line fails on the entity instead.
    EXPECT_FALSE(AdmiteConsultaConStock(QStringLiteral("STK_MA_ARTICULOS"), QStringLiteral("A,DESCRUBRO")));
    EXPECT_FALSE(AdmiteConsultaConStock(QStringLiteral("V_DESKORA"), QStringLiteral("A,B")));
}

TEST(ConsultaLike, EscapesYAjustes)
{
    EXPECT_EQ(EscapaComillas(QStringLiteral("O'Higgins '")), QStringLiteral("O''Higgins ''"));
    // Each wildcard is wrapped in brackets, and [ itself becomes [[]. This must happen in a single
    // pass, or with [ first: replacing % before [ would turn [%] into [[]%]. The closing bracket
    // needs nothing, and the null character is dropped.
    EXPECT_EQ(EscapaTextoLike(QStringLiteral("10% [a]_'x'") + QChar(0)), QStringLiteral("10[%] [[]a][_]''x''"));
    // The trailing blank matters, since a statement can be put directly behind these options.
    EXPECT_EQ(OpcionesSesionSQL(), QStringLiteral("SET QUOTED_IDENTIFIER ON; SET ANSI_NULLS ON; SET ANSI_PADDING ON; "
                                                  "SET ANSI_WARNINGS ON; SET ARITHABORT ON; SET CONCAT_NULL_YIELDS_NULL ON; "
                                                  "SET NUMERIC_ROUNDABORT OFF; "));
    // Blank, zero, negative and too large values fall back to 1000; 99999999999 does not fit in a
    // 32-bit integer. Halves are rounded to the even number, so 2.5 gives 2 and 3.5 gives 4, and
    // text after a leading number is ignored.
    struct Caso { const char *valor; int top; } casos[] = {
        {" ", 1000}, {"", 1000}, {"0", 1000}, {"250", 250}, {"2.5", 2}, {"3.5", 4}, {"-5", 1000}, {"99999999999", 1000},
        {"50 filas", 50},
    };
    for (const Caso &c : casos) EXPECT_EQ(TopDeAjuste(QString::fromLatin1(c.valor)), c.top) << c.valor;
}
