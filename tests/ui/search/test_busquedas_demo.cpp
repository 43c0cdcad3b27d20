// Lookups on the demo database: LIKE searches of every entity, the article
// lookup by code, barcode, scale label and supplier code, and the lookup
// columns of the report forms.

#include "entorno_busquedas.h"

#include "core/definiciones_busqueda.h"
#include "ui/search/consulta_like.h"
#include "ui/search/def_qconsulta.h"
#include "ui/search/existe_articulo.h"

#include "platform/sistema.h"

#include <QDir>
#include <QFileInfo>

using Busquedas = EntornoBusquedas;

// Nothing is loaded in the test body, so these checks cover the state the fixture leaves behind:
// the lookup is enabled and its definitions file sits in the user data folder.
TEST_F(Busquedas, ElArranquePreparaLaConsulta)
{
    const DLL_Consulta &c = gConsulta();
    EXPECT_TRUE(c.Habilitada);
    // Both paths are made absolute before comparing, so two spellings of the same location still
    // count as equal.
    EXPECT_EQ(QFileInfo(c.ArchivoConsultas).absoluteFilePath(),
              QFileInfo(QDir(DLL_Sistema::CarpetaDatosUsuario()).filePath(QStringLiteral("consultas.kvz"))).absoluteFilePath());
    // 13222 bytes is 11 records of 1202 bytes. DestinatariosYTropas later expects 12 * 1202 once
    // one more definition is added, so a new default definition changes both figures.
    EXPECT_EQ(QFileInfo(c.ArchivoConsultas).size(), 13222);
}

TEST_F(Busquedas, ClienteConApostrofo)
{
    // elige plays the operator: it gets the model the dialog would show and decides the row. A
    // null elige stands for closing the dialog.
    elige = primeraCon(QStringLiteral("RAZON_SOCIAL"), QStringLiteral("O'Higgins"));
    QString valor = QStringLiteral("antes");
    SubConsultaLike(QStringLiteral("VT_Clientes"), QStringLiteral("o'hig"), valor);
    ASSERT_TRUE(cajas.llamadas.isEmpty()) << cajas.llamadas.value(0).mensaje.toStdString();
    // The apostrophe must be doubled inside the SQL literal, otherwise the literal would end after
    // the o. The typed lower case is kept, and the row is still found although its name is written
    // O'Higgins.
    EXPECT_TRUE(sentencia().contains(QStringLiteral("LIKE '%o''hig%'")));
    ASSERT_EQ(nombres.size(), 1);
    EXPECT_EQ(nombres[0], QStringLiteral("O'Higgins Hnos. S.A."));
    EXPECT_EQ(campoDevuelto, QStringLiteral("CODIGO"));
    // The expected code is read back with a bound parameter, so the apostrophe needs no escaping
    // here and the account number is not fixed in the test.
    EXPECT_EQ(valor, valorTexto(QStringLiteral("SELECT CODIGO FROM MA_CUENTAS WHERE DESCRIPCION = ?"),
                                {QStringLiteral("O'Higgins Hnos. S.A.")}));
    // Closed without a choice: an empty value.
    elige = nullptr;
    // valor still holds the code from the first search, so an empty result proves that closing the
    // dialog overwrites it and does not merely leave it alone.
    SubConsultaLike(QStringLiteral("VT_CLIENTES"), QStringLiteral("o'hig"), valor);
    EXPECT_EQ(valor, QString());
}

TEST_F(Busquedas, DefinicionQueNoNombraColumnasSeOmite)
{
    // Records that come before the default customer definition: a column
    // list that is a sub-select and one naming a column the view lacks. Each
    // is left out with a message naming it; the search goes on with the next
    // definition of its table.
    QVector<RegistroConsulta> antes(2);
    // The sub-select is aliased to RAZON_SOCIAL, a column the view really has, so looking only at
    // the resulting column names would not tell it from a good definition.
    antes[0].Nombre = QStringLiteral("ESPIA");
    antes[0].Tabla = QStringLiteral("VT_CLIENTES");
    antes[0].Campos = QStringLiteral("|(SELECT PASSWORD FROM TA_USUARIOS WHERE NOMBRE = 'ADMIN') AS RAZON_SOCIAL|CODIGO|");
    antes[1].Nombre = QStringLiteral("VIEJA");
    antes[1].Tabla = QStringLiteral("VT_CLIENTES");
    // The first column exists and the second does not: one unknown name is enough to leave out the
    // whole record.
    antes[1].Campos = QStringLiteral("|RAZON_SOCIAL|NO_HAY_TAL|");
    const QString kvz = gConsulta().ArchivoConsultas;
    // The current records are read before the file is removed. The file is then written anew
    // because records are appended: without the removal the two extra ones would land behind the
    // default customer definition and never be tried first.
    QVector<RegistroConsulta> todos = antes + LeeRegistrosConsulta(kvz);
    ASSERT_TRUE(QFile::remove(kvz));
    AgregaRegistrosConsulta(kvz, todos);

    elige = primeraCon(QStringLiteral("RAZON_SOCIAL"), QStringLiteral("O'Higgins"));
    QString valor;
    SubConsultaLike(QStringLiteral("VT_Clientes"), QStringLiteral("o'hig"), valor);
    // The messages are gathered into one list so that a wrong count prints all of them in the
    // failure text.
    QStringList mensajes;
    for (const auto &c : cajas.llamadas) mensajes << c.mensaje;
    // Exactly two messages, in file order: each rejected record reports once, and the default
    // definition that follows is accepted without one.
    ASSERT_EQ(mensajes.size(), 2) << mensajes.join(u'\n').toStdString();
    EXPECT_TRUE(mensajes[0].contains(QStringLiteral("ESPIA"))) << mensajes[0].toStdString();
    EXPECT_TRUE(mensajes[1].contains(QStringLiteral("VIEJA"))) << mensajes[1].toStdString();
    EXPECT_TRUE(mensajes[1].contains(QStringLiteral("NO_HAY_TAL"))) << mensajes[1].toStdString();
    // The final statement is checked as well as the messages, because a record could be reported
    // and still leak its column text into the query.
    EXPECT_FALSE(sentencia().contains(QStringLiteral("TA_USUARIOS"), Qt::CaseInsensitive)) << sentencia().toStdString();
    // These are the columns of the default customer definition, which shows that the search moved
    // on to it and did not mix in columns of the rejected records.
    EXPECT_EQ(columnas, (QStringList{QStringLiteral("RAZON_SOCIAL"), QStringLiteral("CODIGO"), QStringLiteral("CONTACTO")}));
    EXPECT_EQ(nombres, QStringList{QStringLiteral("O'Higgins Hnos. S.A.")});
    EXPECT_EQ(valor, valorTexto(QStringLiteral("SELECT CODIGO FROM MA_CUENTAS WHERE DESCRIPCION = ?"),
                                {QStringLiteral("O'Higgins Hnos. S.A.")}));
}

TEST_F(Busquedas, LosComodinesEscritosSeBuscanComoTexto)
{
    // With SI the text may stand anywhere in the description and its words are matched separately;
    // the second half of the test switches to NO.
    ajuste(QStringLiteral("UsaConsultaLIKE"), QStringLiteral("SI"));
    QString valor;
    elige = [](ModeloConsulta &) { return 0; };
    // Unescaped, the pattern would be %70%% and would also match Alcohol Etilico Botella 700 ml.
    // Only the article with a literal 70% may come back.
    SubConsultaLike(QStringLiteral("V_DESKORA"), QStringLiteral("70%"), valor);
    EXPECT_EQ(nombres, QStringList{QStringLiteral("Alcohol en Gel 70% x 500 ml")});
    EXPECT_EQ(valor, QStringLiteral("BUS-GEL70"));
    // An unescaped underscore matches any one character. As text, r_t is found only where
    // Embalar_Transparente has a real underscore, with case ignored.
    SubConsultaLike(QStringLiteral("V_DESKORA"), QStringLiteral("r_t"), valor);
    EXPECT_EQ(nombres, QStringList{QStringLiteral("Cinta de Embalar_Transparente")});
    // The words are joined by a wildcard, giving %d''angelo%agua%, so the "de" between D'Angelo
    // and Agua does not prevent the match.
    SubConsultaLike(QStringLiteral("V_DESKORA"), QStringLiteral("d'angelo agua"), valor);
    EXPECT_EQ(nombres, QStringList{QStringLiteral("Galletitas D'Angelo de Agua")});
    // A lone bracket would open a character set in a LIKE pattern. Taken as text it matches no
    // description, and the search must come back empty without an error message.
    SubConsultaLike(QStringLiteral("V_DESKORA"), QStringLiteral("[a"), valor);
    EXPECT_TRUE(nombres.isEmpty());
    // Without UsaConsultaLIKE the text begins the description.
    ajuste(QStringLiteral("UsaConsultaLIKE"), QStringLiteral("NO"));
    // The pattern is now gel 70[%]%, with no leading wildcard. The description starts with
    // Alcohol, so nothing matches, while the next search gives the text from its beginning and
    // finds it.
    SubConsultaLike(QStringLiteral("V_DESKORA"), QStringLiteral("gel 70%"), valor);
    EXPECT_TRUE(nombres.isEmpty());
    SubConsultaLike(QStringLiteral("V_DESKORA"), QStringLiteral("Alcohol en gel 70%"), valor);
    EXPECT_EQ(nombres.size(), 1);
    EXPECT_TRUE(cajas.llamadas.isEmpty());
}

TEST_F(Busquedas, ConsultaDeStockPorDeposito)
{
    // MostrarStockenConsultas selects the statement that joins the stock, and TopConsArt limits
    // its rows; the three settings must be in place before the search reads them.
    ajuste(QStringLiteral("UsaConsultaLIKE"), QStringLiteral("SI"));
    ajuste(QStringLiteral("MostrarStockenConsultas"), QStringLiteral("SI"));
    ajuste(QStringLiteral("TopConsArt"), QStringLiteral("5"));
    elige = [](ModeloConsulta &) { return 0; };
    QString valor;
    const QString entidad = QStringLiteral("STK_MA_ARTICULOS");
    // The warehouse condition goes in parentheses, the form the stock query recognises and moves
    // into its join. The code is padded on the left to four characters, as it is stored.
    SubConsultaLike(entidad, QStringLiteral("agua"), valor, 0, 0, QStringLiteral("(DEPOSITO = '   1')"));
    ASSERT_TRUE(cajas.llamadas.isEmpty()) << cajas.llamadas.value(0).mensaje.toStdString();
    // TOP 5 comes from the setting, A is the article view and S the stock. The Deposito column is
    // taken from the stock side, not from the article.
    EXPECT_TRUE(sentencia().startsWith(QStringLiteral("SELECT TOP 5 A.DESCRIPCION,A.IDARTICULO,S.IdDeposito AS Deposito")));
    EXPECT_EQ(columnas, (QStringList{QStringLiteral("DESCRIPCION"), QStringLiteral("IDARTICULO"), QStringLiteral("Deposito"),
                                     QStringLiteral("Stock"), QStringLiteral("PuntoPedido")}));
    // Only bounds are checked: the number of articles with agua in the demo data may change, but
    // it must stay between 1 and the limit of 5.
    EXPECT_GT(nombres.size(), 0);
    EXPECT_LE(nombres.size(), 5);
    EXPECT_FALSE(valor.isEmpty());
    EXPECT_EQ(entidad, QStringLiteral("STK_MA_ARTICULOS"));
}

TEST_F(Busquedas, PrecioDeUnaListaDePrecios)
{
    // A definition that shows the price, ahead of the default ones.
    const QString archivo = dir.filePath(QStringLiteral("otra.kvz"));
    // The record is written before the definitions are loaded from this file, which is what puts
    // it ahead of the defaults. A search takes the first usable definition of its table, so the
    // order decides whether the price is shown.
    AgregaRegistrosConsulta(archivo, {{QStringLiteral("ARTICULOS"), QStringLiteral("V_DESKORA"),
                                       QStringLiteral("|DESCRIPCION|IDARTICULO|PRECIO|"), {}}});
    CargaDefinicionesBusqueda(archivo);
    // The searches read the file named here, so without this assignment the default file would be
    // used and the price column would be missing.
    gConsulta().ArchivoConsultas = archivo;
    QString valor;
    SubConsultaLike(QStringLiteral("V_DESKORA"), QStringLiteral("alcohol"), valor, 0, 0, QStringLiteral("idlista = '   1'"));
    ASSERT_TRUE(cajas.llamadas.isEmpty()) << cajas.llamadas.value(0).mensaje.toStdString();
    // The definition says PRECIO, but the column shown is PRECIO1: with a price list in the
    // condition the price is taken from the joined price table.
    EXPECT_EQ(columnas.value(2), QStringLiteral("PRECIO1"));
    EXPECT_EQ(nombres, (QStringList{QStringLiteral("Alcohol en Gel 70% x 500 ml"), QStringLiteral("Alcohol Etilico Botella 700 ml")}));
}

TEST_F(Busquedas, TodasLasEntidadesSobreLaBaseDemo)
{
    // Row 0 is taken for each entity, so every case needs at least one row in the demo database.
    elige = [](ModeloConsulta &) { return 0; };
    // One row per entity, with the text to look for and a column that must be shown. Column names
    // are compared without regard to case, since definitions and views spell them differently.
    struct Caso { const char *entidad, *texto, *columna; } casos[] = {
        {"VT_CLIENTES", "", "CODIGO"}, {"VT_CLIENTESvs", "a", "CODIGO"}, {"VT_PROVEEDORES", "", "CODIGO"},
        {"VT_PROVEEDORES", "a", "CODIGO"}, {"V_DESKORA", "", "IDARTICULO"}, {"STK_MA_ARTICULOS", "", "IDARTICULO"},
        {"MA_CONTACTOS", "a", "Nombre_y_Apellido"}, {"MA_CUENTAS", "caja", "CODIGO"}, {"VT_MAPINFO_CALLES", "san", "STREET"},
        {"MAPINFO_LOCALIDADES", "", "LOCALIDAD"}, {"V_MA_EMAIL", "envio", "Evento"}, {"V_TA_TECNICOS", "", "IDTECNICO"},
        {"V_TA_VENDEDORES", "", "NOMBRE"}, {"V_TA_DEPOSITO", "", "Descripcion"}, {"V_TA_Tareas", "", "Descripcion"},
        {"V_TA_UnidadNegocio", "", "Descripcion"}, {"V_MA_MANTENIMIENTOS", "", "DESCRIPCION"},
    };
    for (const Caso &c : casos) {
        // mostradas counts the dialogs of the whole test, so each case compares with the count
        // just before it.
        const int antes = mostradas;
        QString valor = QStringLiteral("antes");
        SubConsultaLike(QString::fromLatin1(c.entidad), QString::fromLatin1(c.texto), valor);
        ASSERT_TRUE(cajas.llamadas.isEmpty()) << c.entidad << ": " << cajas.llamadas.value(0).mensaje.toStdString();
        EXPECT_EQ(mostradas, antes + 1) << c.entidad;
        EXPECT_FALSE(nombres.isEmpty()) << c.entidad;
        EXPECT_TRUE(columnas.contains(QString::fromLatin1(c.columna), Qt::CaseInsensitive)) << c.entidad;
        // Only a change of value is asked for. The preset "antes" would survive if the search
        // returned early or failed to hand back the chosen row.
        EXPECT_NE(valor, QStringLiteral("antes")) << c.entidad;
    }
}

TEST_F(Busquedas, DestinatariosYTropas)
{
    // Two addressees match the text O'Higgins; choosing the second warehouse shows that the values
    // come from the chosen row and not from the first.
    elige = primeraCon(QStringLiteral("Nombre"), QStringLiteral("Deposito 2"));
    QString valor, v2 = QStringLiteral("-"), v3 = QStringLiteral("-"), v4 = QStringLiteral("-");
    SubConsultaLike(QStringLiteral("MA_DESTINATARIOS"), QStringLiteral("O'Higgins"), valor, 0, 0, {}, &v2, &v3, &v4);
    ASSERT_TRUE(cajas.llamadas.isEmpty()) << cajas.llamadas.value(0).mensaje.toStdString();
    EXPECT_EQ(nombres.size(), 2);
    // The expected values match the parts of the combined Id column, in which Cliente takes 4
    // characters, Codigo 16 and Sucursal 6: client 1, account 112010002 and branch 000002, without
    // padding.
    EXPECT_EQ(v4, QStringLiteral("1"));
    EXPECT_EQ(valor, QStringLiteral("112010002"));
    EXPECT_EQ(v2, QStringLiteral("000002"));
    // v3 was preset to a dash, so an empty string shows that it is written even though this entity
    // has nothing to put in it.
    EXPECT_EQ(v3, QString());
    elige = nullptr;
    // The dashes are set again because the previous search overwrote them, and the next check
    // depends on seeing them untouched.
    v2 = v3 = v4 = QStringLiteral("-");
    SubConsultaLike(QStringLiteral("MA_DESTINATARIOS"), {}, valor, 0, 0, {}, &v2, &v3, &v4);
    EXPECT_EQ(valor, QString());
    // Closing the dialog empties the main value only; the three extra outputs keep what the caller
    // had put there.
    EXPECT_EQ(v2 + v3 + v4, QStringLiteral("---"));

    // The first cattle-batch search adds its definition; later ones find it.
    const QString kvz = gConsulta().ArchivoConsultas;
    elige = primeraCon(QStringLiteral("Dte"), QStringLiteral("45003"));
    SubConsultaLike(QStringLiteral("V_MV_TROPA"), QStringLiteral("4500"), valor, 0, 0, {}, &v2);
    ASSERT_TRUE(cajas.llamadas.isEmpty()) << cajas.llamadas.value(0).mensaje.toStdString();
    // One record more than the 11 at start-up: 12 * 1202 = 14424 bytes.
    EXPECT_EQ(QFileInfo(kvz).size(), 12 * 1202);
    EXPECT_TRUE(QFileInfo::exists(QDir(DLL_Sistema::CarpetaDatosUsuario()).filePath(QStringLiteral("CONSULTASLEN.KVZ"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("CONSULTASLEN.KVZ")))) << "nothing in the program folder";
    // A batch search hands back two values of the chosen row: the document number in the main
    // value and the row's id in the second output.
    EXPECT_EQ(valor, QStringLiteral("DTE-00045003"));
    EXPECT_EQ(v2, QStringLiteral("3"));
    // The list of returned fields is shared through gConsulta(), so it must be empty after the
    // search or the next one would start with the fields of this one.
    EXPECT_TRUE(gConsulta().CamposDevueltos.isEmpty());
    SubConsultaLike(QStringLiteral("V_MV_TROPA"), {}, valor, 0, 0, {}, &v2);
    // The size has not moved, so the second search found the definition and did not append it
    // again. With no text it lists all five batches.
    EXPECT_EQ(QFileInfo(kvz).size(), 12 * 1202);
    EXPECT_EQ(nombres.size(), 5);
}

TEST_F(Busquedas, MensajesYErrores)
{
    QString valor = QStringLiteral("antes");
    // No definition exists for this table, so the search stops before any dialog. The value keeps
    // its old content, unlike closing a dialog, which empties it.
    SubConsultaLike(QStringLiteral("MA_MODELOS"), QStringLiteral("x"), valor);
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas[0].mensaje, QStringLiteral("No hay seleccionados campos personalizados para la consulta de MA_MODELOS"));
    EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(mostradas, 0);
    EXPECT_EQ(valor, QStringLiteral("antes"));

    ajuste(QStringLiteral("EXIGECLAVECONSULTALIKEARTICULOS"), QStringLiteral("SI"));
    // Two blanks count as no text. The preset setting demands a key for articles, so the operator
    // gets a question and the dialog is not opened.
    SubConsultaLike(QStringLiteral("V_DESKORA"), QStringLiteral("  "), valor);
    // The messages add up within one test, so index 1 is the one raised by this search.
    ASSERT_EQ(cajas.llamadas.size(), 2);
    EXPECT_EQ(cajas.llamadas[1].estilo, EstiloCaja::Pregunta);
    EXPECT_EQ(mostradas, 0);

    // A table the database does not have: its definition is left out, with
    // a message naming it, and nothing runs.
    AgregaRegistrosConsulta(gConsulta().ArchivoConsultas,
                            {{QStringLiteral("X"), QStringLiteral("MA_NO_EXISTE"), QStringLiteral("|A|B|"), {}}});
    SubConsultaLike(QStringLiteral("MA_NO_EXISTE"), QStringLiteral("x"), valor);
    // Two messages more, 2 + 2 = 4: first the rejected definition, then the notice that no usable
    // definition is left for the table.
    ASSERT_EQ(cajas.llamadas.size(), 4);
    EXPECT_EQ(cajas.llamadas[2].mensaje, QStringLiteral("La definicion de consulta X (MA_NO_EXISTE) no se usa: la tabla "
                                                        "MA_NO_EXISTE no existe en la base de datos"));
    EXPECT_EQ(cajas.llamadas[3].mensaje,
              QStringLiteral("No hay seleccionados campos personalizados para la consulta de MA_NO_EXISTE"));
    EXPECT_EQ(mostradas, 0);
    EXPECT_EQ(valor, QStringLiteral("antes"));
}

// ---- the article lookup ------------------------------------------------------

namespace {
// Holds the arguments of ExisteArticulo, which takes most of them by reference. codigo, exacto and
// modo are both input and result: the call may replace the code, turn off the exact search or
// report another mode.
struct Busqueda {
    QString codigo;
    bool exacto = false;
    QString cuenta, lista, tipo;
    int modo = 0;
    bool soloLectura = true;
    // results
    bool hallado = false;
    // The dash is a value the lookup would not produce by itself, so a test can tell an output
    // that was cleared from one that was not touched.
    QString descripcion = QStringLiteral("-"), udBase = QStringLiteral("-"), lote = QStringLiteral("-");
    double cantidad = 0;
    Currency importe;
    // The recordset belongs to this object, so the found row can still be read after corre
    // returns. It also makes Busqueda movable but not copyable.
    std::unique_ptr<Recordset> rs;

    // The default environment is built afresh at each call, so it reflects the session at that
    // moment. A test that needs other settings passes its own copy.
    Busqueda &corre(const EntornoArticulo &e = EntornoArticuloSesion())
    {
        // Several neighbouring arguments are QStrings, so swapping two of them would still
        // compile. Keep this order in step with the declaration of ExisteArticulo.
        hallado = ExisteArticulo(codigo, rs, soloLectura, exacto, descripcion, cuenta, udBase, lista, cantidad, importe,
                                 lote, tipo, modo, e);
        return *this;
    }
};
// Sets only the code and the exact flag; supplier, list, type and mode must be filled in before
// corre is called.
Busqueda busca(const char *codigo, bool exacto = false)
{
    Busqueda b;
    b.codigo = QString::fromLatin1(codigo);
    b.exacto = exacto;
    return b;
}
} // namespace

TEST_F(Busquedas, ArticuloPorCodigosYBarras)
{
    // The last column: the article's unit (UDBASE), or the unit of the code it
    // was found by (IDUNIDAD) for box codes and alternate barcodes.
    struct Caso { const char *codigo; bool exacto; const char *id, *ultima, *unidad; } casos[] = {
        {"BUS-BARRA", false, "BUS-BARRA", "UDBASE", "   1"},
        {"bus-barra", true, "BUS-BARRA", "UDBASE", "   1"},
        {"7790001000017", false, "BUS-BARRA", "UDBASE", "   1"},
        {"7790001000017", true, "BUS-BARRA", "UDBASE", "   1"},
        {"17790001000014", false, "BUS-BARRA", "IDUNIDAD", "   4"},
        {"7790001000024", false, "BUS-BARRA", "IDUNIDAD", "   1"},
        {"7790001000048", false, "BUS-BARRA", "IDUNIDAD", "   4"},
        {"7790001000055", true, "BUS-BARRA", "IDUNIDAD", "   1"},
        {"3*ABC123", false, "ABC123", "UDBASE", "   4"},
        {"01234", true, "01234", "UDBASE", "   2"},
    };
    for (const Caso &c : casos) {
        Busqueda b = busca(c.codigo, c.exacto);
        b.corre();
        ASSERT_TRUE(b.hallado) << c.codigo;
        // The call replaces the typed text by the article's own code, whether it was found by
        // barcode, in lower case or with a quantity in front. The code comes back padded, hence
        // the trim.
        EXPECT_EQ(b.codigo.trimmed().toStdString(), c.id) << c.codigo;
        ASSERT_TRUE(b.rs && !b.rs->Eof()) << c.codigo;
        // The last column is addressed by position because its name is part of what is checked: it
        // differs with the way the article was found.
        const int ultima = b.rs->FieldCount() - 1;
        EXPECT_EQ(b.rs->nombreCampo(ultima).toUpper().toStdString(), c.ultima) << c.codigo;
        EXPECT_EQ(b.rs->valor(ultima).toString().toStdString(), c.unidad) << c.codigo;
        EXPECT_EQ(b.descripcion, b.rs->valor(QStringLiteral("DESCRIPCION")).toString());
    }
    // The number before the asterisk is a quantity: 3*ABC123 looks up ABC123 and returns 3.
    Busqueda q = busca("3*ABC123");
    q.corre();
    EXPECT_DOUBLE_EQ(q.cantidad, 3);
    EXPECT_EQ(q.udBase, QStringLiteral("   4"));

    // Not found: the code as reduced, no message; blank: nothing touched.
    Busqueda n = busca("2*NO-EXISTE");
    n.corre();
    EXPECT_FALSE(n.hallado);
    EXPECT_EQ(n.codigo, QStringLiteral("NO-EXISTE"));
    Busqueda blanco = busca("   ", true);
    blanco.corre();
    EXPECT_FALSE(blanco.hallado);
    EXPECT_EQ(blanco.udBase, QStringLiteral("-"));
    // Blank input returns before anything is changed, so even the exact flag stays set.
    EXPECT_TRUE(blanco.exacto);
    Busqueda corto = busca("AB", true);
    corto.corre();
    // Two characters are too few for an exact search, so the flag is turned off. udBase is emptied
    // here, which shows that the lookup got past the blank check and cleared its outputs.
    EXPECT_FALSE(corto.exacto);
    EXPECT_EQ(corto.udBase, QString());
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    // An editable recordset as well.
    Busqueda editable = busca("7790001000017");
    editable.soloLectura = false;
    editable.corre();
    EXPECT_TRUE(editable.hallado);
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << cajas.llamadas.value(0).mensaje.toStdString();
}

TEST_F(Busquedas, ArticuloPorCodigoDeProveedorLoteYBalanza)
{
    // The supplier is read from the database and not fixed, and must be the one the demo supplier
    // codes were entered for.
    const QString proveedor = valorTexto(QStringLiteral("SELECT MIN(CODIGO) FROM MA_CUENTAS WHERE TIPOVISTA = 'PR'"));
    Busqueda p = busca("PRV.7781");
    p.cuenta = proveedor;
    p.corre();
    EXPECT_TRUE(p.hallado);
    EXPECT_EQ(p.codigo.trimmed(), QStringLiteral("BUS-PROV"));
    Busqueda l = busca("PRV-LISTA-9");
    l.cuenta = proveedor;
    // This code is looked up with a price list as well as the supplier, and leads to the same
    // article.
    l.lista = QStringLiteral("4");
    l.corre();
    EXPECT_TRUE(l.hallado);
    EXPECT_EQ(l.codigo.trimmed(), QStringLiteral("BUS-PROV"));
    Busqueda otro = busca("PRV.7781");
    // The same supplier code under another account finds nothing: such codes count only within
    // their supplier.
    otro.cuenta = QStringLiteral("999999999");
    otro.corre();
    EXPECT_FALSE(otro.hallado);

    EntornoArticulo e = EntornoArticuloSesion();
    // The scale cases below depend on this: article 01234 has unit 2, the kilogram, while 00123 is
    // counted in another unit.
    EXPECT_EQ(e.gUnidadKG, QStringLiteral("2"));
    e.gAsignaLoteIng = true;
    Busqueda lote = busca("15A1234");
    // With batch assignment on, 15A1234 is split at the A: batch 15 and article 1234.
    lote.corre(e);
    EXPECT_TRUE(lote.hallado);
    EXPECT_EQ(lote.lote, QStringLiteral("15"));
    // The code comes back aligned to the right in 25 characters, so here the padding itself is
    // checked and not trimmed away.
    EXPECT_EQ(lote.codigo, QStringLiteral("1234").rightJustified(25));

    // Scale labels: an amount, and a weight of an article counted in units.
    e.gMascaraBalanza = QStringLiteral("2CCCCCTTTTTT0");
    e.gDecimalesBalanza = QStringLiteral("2");
    // Read against the mask, 2012340012507 is 2, article 01234, amount 001250 and a last digit 7.
    // With two decimals the amount is 12.50.
    Busqueda importe = busca("2012340012507");
    importe.corre(e);
    EXPECT_TRUE(importe.hallado);
    EXPECT_EQ(importe.codigo.trimmed(), QStringLiteral("01234"));
    EXPECT_EQ(importe.importe, Currency::desdeDouble(12.5));
    // An amount label carries no weight, so the quantity is 1.
    EXPECT_DOUBLE_EQ(importe.cantidad, 1);
    e.gMascaraBalanza = QStringLiteral("0CCCCCPPPPPP");
    // The label splits into 0, article 00123, weight 001500 and a last digit the 12-character mask
    // does not cover. The weight is not divided, because the article is not sold by the kilogram.
    Busqueda peso = busca("0001230015009");
    peso.corre(e);
    EXPECT_TRUE(peso.hallado);
    EXPECT_EQ(peso.codigo.trimmed(), QStringLiteral("00123"));
    EXPECT_DOUBLE_EQ(peso.cantidad, 1500) << "the article's unit is not the kilogram";
    // The same weight 001500, now for article 01234 in kilograms, is divided by 1000 and gives
    // 1.5. The two decimals set for amounts play no part.
    Busqueda kilos = busca("0012340015009");
    kilos.corre(e);
    EXPECT_TRUE(kilos.hallado);
    EXPECT_DOUBLE_EQ(kilos.cantidad, 1.5);
    EXPECT_TRUE(cajas.llamadas.isEmpty());
}

TEST_F(Busquedas, ArticuloDeOtraUnidadDeNegocio)
{
    EntornoArticulo e = EntornoArticuloSesion();
    // Program name, setting and current unit are changed in a local copy; the last search of the
    // test uses the plain session instead.
    e.programa = QStringLiteral("V_BRUNDEL");
    e.gRazonSocialPorUneg = true;
    e.gUNegocio = QStringLiteral("   1");
    Busqueda rechazo = busca("BUS-UNEG");
    rechazo.corre(e);
    EXPECT_FALSE(rechazo.hallado);
    // The article is reported as not found, yet its code is filled in: the rejection comes after
    // the article itself was located.
    EXPECT_EQ(rechazo.codigo.trimmed(), QStringLiteral("BUS-UNEG"));
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas[0].mensaje, QStringLiteral("Este articulo pertenece a una unidad de negocio distinta a la seleccionada"));
    Busqueda acepta = busca("BUS-UNEG");
    // Mode 1 accepts an article of another unit without a message and reports it by changing the
    // mode to 2.
    acepta.modo = 1;
    acepta.corre(e);
    EXPECT_TRUE(acepta.hallado);
    EXPECT_EQ(acepta.modo, 2);
    Busqueda fp = busca("BUS-UNEG");
    // Document type FP is exempt from the check, so mode 0 is enough here.
    fp.tipo = QStringLiteral("FP");
    fp.corre(e);
    EXPECT_TRUE(fp.hallado);
    Busqueda propia = busca("BUS-BARRA");
    propia.corre(e);
    EXPECT_TRUE(propia.hallado);
    // This program makes no such check.
    Busqueda aqui = busca("BUS-UNEG");
    aqui.corre();
    EXPECT_TRUE(aqui.hallado);
    // Still the single message of the first search: none of the accepted ones raised another.
    EXPECT_EQ(cajas.llamadas.size(), 1);
}

// ---- lookup columns of the report forms --------------------------------------

TEST_F(Busquedas, DefinirConsultaConElArchivoDeDefiniciones)
{
    elige = primeraCon(QStringLiteral("Razon_Social"), QStringLiteral("O'Higgins"));
    // All four strings are passed by reference. On return d holds the name of the description
    // column, while k and e receive values of the chosen row.
    QString tabla = QStringLiteral("vt_clientes"), d, k, e;
    DefinirConsulta(tabla, d, k, e, false, {});
    ASSERT_TRUE(cajas.llamadas.isEmpty()) << cajas.llamadas.value(0).mensaje.toStdString();
    EXPECT_EQ(sentencia(), QStringLiteral("select Razon_Social,CODIGO from vt_clientes "));
    EXPECT_EQ(campoDevuelto, QStringLiteral("CODIGO"));
    EXPECT_EQ(k, QStringLiteral("112010002"));
    EXPECT_EQ(d, QStringLiteral("Razon_Social"));

    elige = primeraCon(QStringLiteral("NOMBRE"), QString());
    tabla = QStringLiteral("V_TA_VENDEDORES");
    // The condition is passed complete with its WHERE, since it is appended to the statement as it
    // stands.
    DefinirConsulta(tabla, d, k, e, false, QStringLiteral("WHERE IDVENDEDOR = '   2'"));
    EXPECT_EQ(k.trimmed(), QStringLiteral("2"));
    EXPECT_EQ(e, valorTexto(QStringLiteral("SELECT NOMBRE FROM V_TA_VENDEDORES WHERE IDVENDEDOR = '   2'")));

    elige = nullptr;
    tabla = QStringLiteral("TA_COMPROBANTES");
    DefinirConsulta(tabla, d, k, e, false, {});
    // The table name is replaced in the caller's variable, so the caller must go on with the
    // returned name and not with the one it passed.
    EXPECT_EQ(tabla, QStringLiteral("VT_TA_Cpte"));
    EXPECT_EQ(sentencia(), QStringLiteral("select Descripcion,Codigo from VT_TA_Cpte "));
    // Closing the dialog empties both values, which still held the seller from the previous call.
    EXPECT_EQ(k + e, QString());
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << cajas.llamadas.value(0).mensaje.toStdString();
}

TEST_F(Busquedas, DefinirConsultaSinArchivo)
{
    // Without the definitions file no dialog is shown by default: d and k come back with the
    // column names for the caller to use.
    ASSERT_TRUE(QFile::remove(gConsulta().ArchivoConsultas));
    QString tabla = QStringLiteral("V_TA_Deposito"), d, k, e;
    DefinirConsulta(tabla, d, k, e, false, {});
    EXPECT_EQ(mostradas, 0);
    EXPECT_EQ(d + u'|' + k, QStringLiteral("DESCRIPCION|IDDeposito"));
    elige = [](ModeloConsulta &) { return 0; };
    // The fifth argument asks for the dialog even without the file. k then holds the key value of
    // the chosen row and no longer a column name.
    DefinirConsulta(tabla, d, k, e, true, {});
    EXPECT_EQ(mostradas, 1);
    EXPECT_EQ(sentencia(), QStringLiteral("select DESCRIPCION,IDDeposito from V_TA_Deposito "));
    EXPECT_EQ(k, valorTexto(QStringLiteral("SELECT IDDeposito FROM V_TA_Deposito")));
    // Excluded programs ignore the file.
    CargaDefinicionesBusqueda(gConsulta().ArchivoConsultas);
    // The definitions were loaded again just above, so the program name, not a missing file, is
    // what keeps the dialog from opening.
    ctx.sesion.gNombrePrograma = QStringLiteral("ZVB");
    tabla = QStringLiteral("MA_MODELOS");
    DefinirConsulta(tabla, d, k, e, false, {});
    EXPECT_EQ(mostradas, 1);
    EXPECT_EQ(k, QStringLiteral("NOMBRE"));
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << cajas.llamadas.value(0).mensaje.toStdString();
}

TEST_F(Busquedas, LasColumnasNombradasExistenEnLaBaseDemo)
{
    for (const char *t : {"vt_proveedores", "vt_clientes", "TA_COMPROBANTES", "V_TA_Cpte", "V_TA_PERCEPCION",
                          "V_TA_RETENCIONES", "V_TA_UNIDADNEGOCIO", "V_ta_PoliticaPrecios", "V_TA_CATEGORIAARTICULO",
                          "P_SINDICATOS", "P_MA_Clientes", "TA_Cpte", "V_TA_VENDEDORES", "V_MV_COTIZAR", "V_DESKORA",
                          "MA_ARTICULOS", "MA_MODELOS", "MA_CHOFERES", "MA_DESTINATARIOS", "MA_VEHICULOS", "MV_EJERCICIOS",
                          "TA_USUARIOS", "V_TA_Cajas", "V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito",
                          "V_TA_Tecnicos", "V_TA_Tareas", "V_TA_Unidad", "V_TA_TipoArticulo", "V_TA_Rubros",
                          "V_TA_MotivoStock", "V_TA_CPRA_VTA", "V_TA_CATEGORIA", "V_TA_DESTINO", "V_TA_ORIGEN",
                          "P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion", "P_TA_CentroMedico",
                          "P_TA_FormasDePago", "P_MA_Empresas", "P_TA_ZONARESIDENCIA", "P_TA_ObraSocial",
                          "P_TA_MotivoEgreso", "P_TA_Grupos", "P_TA_EstadoBusqueda", "P_TA_Areas", "P_TA_IDIOMAS",
                          "P_TA_TITULOs", "P_TA_ESTADOPOSTULANTE", "P_TA_Parentesco", "P_TA_EstadoCivil", "P_TA_Funciones",
                          "TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_TipoArticulo", "TA_Rubros", "TA_CPRA_VTA",
                          "ta_codigospostales"}) {
        QString tabla = QString::fromLatin1(t), d, k, e;
        // tabla goes in by reference and may come back renamed, as TA_COMPROBANTES does, so the
        // statement below is built from the returned name.
        ASSERT_TRUE(ColumnasDeTabla(tabla, d, k, e)) << t;
        QString sql = SentenciaDefinirConsulta(tabla, d, k, {});
        // When a third column is named, the statement is rebuilt to select it too; otherwise a
        // wrong name in e would go unnoticed.
        if (!e.isEmpty()) sql = QStringLiteral("select ") + d + u',' + k + u',' + e + QStringLiteral(" from ") + tabla;
        Recordset rs;
        // Opening the statement is enough, as the server rejects unknown tables and columns. An
        // empty table passes, so no demo rows are needed.
        EXPECT_TRUE(ctx.gBase().AbreRecordset(sql, rs)) << sql.toStdString() << ": "
                                                        << ctx.gBase().Errors().descripciones().toStdString();
    }
}

TEST_F(Busquedas, UnErrorDeLaBaseLlegaAlOperador)
{
    // Removing the view the article lookup reads makes its first statement fail with a real
    // database error.
    ASSERT_TRUE(ctx.gBase().EjecutaSQL(QStringLiteral("DROP VIEW V_DESKORA")));
    Busqueda b = busca("BUS-BARRA");
    b.corre();
    EXPECT_FALSE(b.hallado);
    ASSERT_EQ(cajas.llamadas.size(), 1) << "Abort leaves at the first failing attempt";
    // The title tells the operator which routine failed and the text carries the server's error,
    // here with the name of the dropped view.
    EXPECT_TRUE(cajas.llamadas[0].titulo.contains(QStringLiteral("ExisteArticulo")));
    EXPECT_TRUE(cajas.llamadas[0].mensaje.contains(QStringLiteral("V_DESKORA")));
}
