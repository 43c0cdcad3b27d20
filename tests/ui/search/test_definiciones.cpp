// The lookup definitions: the column list and searched column of each table,
// the cattle-batch definitions added on demand and the column-widths file.

#include "core/definiciones_busqueda.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Shortens the building of a record from plain literals. The fourth field is seldom of interest to
// these tests and is empty unless given.
RegistroConsulta registro(const char *nombre, const char *tabla, const char *campos, const char *extra = "")
{
    return {QString::fromLatin1(nombre), QString::fromLatin1(tabla), QString::fromLatin1(campos),
            QString::fromLatin1(extra)};
}

// Records as the file gives them back: padded.
QVector<RegistroConsulta> leidosDefiniciones(const QVector<RegistroConsulta> &r)
{
    QVector<RegistroConsulta> v;
    // Going through bytes and back gives the fields the form they have on disk, so the searches
    // are tested with padding and not with the neat strings of the literals.
    for (const RegistroConsulta &x : r) v << RegistroConsulta::desdeBytes(x.aBytes());
    return v;
}

// Reads in binary mode, so the carriage returns of the line ends reach the comparison. A file that
// cannot be opened gives the same empty result as an empty file.
QByteArray contenido(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// ArmaCamposConStock turns the definition of a table into a comma-separated column list and the
// column to search, which in these rows is the first of the list.
TEST(ArmaCamposConStock, ColumnasPorTabla)
{
    const QVector<RegistroConsulta> defecto = leidosDefiniciones(DefinicionesBusquedaPorDefecto());
    // The stock flag matters for STK_MA_ARTICULOS: with it the list ends in
    // Deposito,Stock,PuntoPedido, without it in Deposito alone. Those columns carry no table
    // prefix, unlike the two before them.
    struct Caso {
        const char *tabla;
        bool stock;
        const char *campos, *busqueda;
    } casos[] = {
        {"VT_CLIENTES", true, "RAZON_SOCIAL,CODIGO,CONTACTO", "RAZON_SOCIAL"},
        {" vt_clientes ", true, "RAZON_SOCIAL,CODIGO,CONTACTO", "RAZON_SOCIAL"},
        {"V_DESKORA", true, "V_DESKORA.DESCRIPCION,V_DESKORA.IDARTICULO", "V_DESKORA.DESCRIPCION"},
        {"STK_MA_ARTICULOS", true, "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito,Stock,PuntoPedido",
         "STK_MA_ARTICULOS.DESCRIPCION"},
        {"STK_MA_ARTICULOS", false, "STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito",
         "STK_MA_ARTICULOS.DESCRIPCION"},
        {"V_TA_Tareas", true, "Descripcion,IdTarea", "Descripcion"},
        {"MA_CONTACTOS", true, "Nombre_y_Apellido,Domicilio,Localidad,Telefono", "Nombre_y_Apellido"},
        {"MA_DESTINATARIOS", true, "*", ""},
    };
    for (const Caso &c : casos) {
        // Both outputs start with a text no row expects. The last row, which wants an asterisk and
        // an empty search column, thus proves that both are written.
        QString campos = QStringLiteral("antes"), busqueda = QStringLiteral("antes");
        ArmaCamposConStock(defecto, QString::fromLatin1(c.tabla), campos, busqueda, c.stock);
        EXPECT_EQ(campos.toStdString(), c.campos) << c.tabla;
        EXPECT_EQ(busqueda.toStdString(), c.busqueda) << c.tabla;
    }
}

TEST(ArmaCamposConStock, OrdenDeLosRegistrosYCasosLimite)
{
    // These two strings are reused by the calls below, so each call has to overwrite what the one
    // before left.
    QString campos, busqueda;
    // A record of the stock view before the article one is used as it is.
    const auto antes = leidosDefiniciones({registro("S", "STK_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|STOCK|"),
                               registro("A", "V_DESKORA", "|DESCRIPCION|IDARTICULO|")});
    // The record lists STOCK itself, so its three columns get the table prefix and nothing is
    // appended, although the stock flag is set.
    ArmaCamposConStock(antes, QStringLiteral("STK_MA_ARTICULOS"), campos, busqueda, true);
    EXPECT_EQ(campos, QStringLiteral("STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,STK_MA_ARTICULOS.STOCK"));
    // After it, never.
    const auto despues = leidosDefiniciones({antes[1], antes[0]});
    // With the article record first, its two columns are taken under the name of the stock view
    // and Deposito is added. The STOCK column of the later record does not appear.
    ArmaCamposConStock(despues, QStringLiteral("STK_MA_ARTICULOS"), campos, busqueda, false);
    EXPECT_EQ(campos, QStringLiteral("STK_MA_ARTICULOS.DESCRIPCION,STK_MA_ARTICULOS.IDARTICULO,Deposito"));
    // The first of two records wins; a one-column list searches that column.
    const auto dos = leidosDefiniciones({registro("U", "V_TA_UNIDAD", "|DESCRIPCION|"), registro("V", "V_TA_UNIDAD", "|A|B|")});
    // Both records name the same table, and the lower-case request matches them. Taking the second
    // would give A,B.
    ArmaCamposConStock(dos, QStringLiteral("v_ta_unidad"), campos, busqueda, false);
    EXPECT_EQ(campos, QStringLiteral("DESCRIPCION"));
    EXPECT_EQ(busqueda, QStringLiteral("DESCRIPCION"));
    // No file: every column, nothing searched.
    ArmaCamposConStock(QStringLiteral("/no/existe/consultas.kvz"), QStringLiteral("VT_CLIENTES"), campos, busqueda, true);
    // The call before left DESCRIPCION in both outputs, so these checks also show that a missing
    // file resets them.
    EXPECT_EQ(campos, QStringLiteral("*"));
    EXPECT_EQ(busqueda, QString());
    // Characters 0 and 255 and the padding do not count in a table's name.
    RegistroConsulta r = registro("X", "", "|A|B|");
    // The name is set here by hand because a literal passed through registro would end at the null
    // character.
    r.Tabla = QStringLiteral("MA_MODELOS") + QChar(0) + QChar(0xFF);
    // The result is a position in the list, so 0 means found in the first record. The name asked
    // for differs in letter case and has a trailing blank.
    EXPECT_EQ(BuscaRegistroConsulta(leidosDefiniciones({r}), QStringLiteral("ma_modelos ")), 0);
    // The text is cut at the null character, which drops zz, and then loses its trailing blanks.
    EXPECT_EQ(QuitaNulos(QStringLiteral("|A|B|   ") + QChar(0) + QStringLiteral("zz")), QStringLiteral("|A|B|"));
}

// Each call for a cattle table appends one definition to the definitions file and sets the widths
// line of that table in a second file.
TEST(AgregaConsultaTropa, AgregaDefinicionYAnchos)
{
    QTemporaryDir dir;
    const QString kvz = dir.filePath(QStringLiteral("consultas.kvz"));
    // Creates the file with the default definitions, under a lower-case name, before anything is
    // added to it.
    CargaDefinicionesBusqueda(kvz);
    // The file is found whatever the letter case of its name.
    ASSERT_TRUE(AgregaConsultaTropa(dir.path(), QStringLiteral("V_MV_TROPA")));
    // Where letter case matters in file names, writing under the upper-case name would leave two
    // files, with the new record in the wrong one.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("CONSULTAS.KVZ"))));
    QVector<RegistroConsulta> r = LeeRegistrosConsulta(kvz);
    // The eleven default records plus the new one, which goes last at index 11. The assertion
    // stops the test before a short list is indexed past its end.
    ASSERT_EQ(r.size(), 12);
    EXPECT_EQ(r[11].Nombre.trimmed(), QStringLiteral("TROPA"));
    EXPECT_EQ(r[11].Tabla.trimmed(), QStringLiteral("V_MV_TROPA"));
    EXPECT_EQ(r[11].Campos.trimmed(), QStringLiteral("|FechaDte|Dte|IdTropa|Patente|Chofer|NroGuia|CuitVendedor|"));
    // Seven widths, one for each column of the definition and in the same order, each closed by a
    // bar.
    EXPECT_EQ(contenido(dir.filePath(QStringLiteral("CONSULTASLEN.KVZ"))),
              QByteArray("\"V_MV_TROPA\",\"1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|1933.724|\"\r\n"));

    ASSERT_TRUE(AgregaConsultaTropa(dir.path(), QStringLiteral("v_mv_tropa_stock")));
    ASSERT_TRUE(AgregaConsultaTropa(dir.path(), QStringLiteral("V_MV_TROPA")));   // a second, never read
    // A table outside the cattle ones is refused and must add no record: the count below grows
    // from 12 to 14 by the two accepted calls alone.
    EXPECT_FALSE(AgregaConsultaTropa(dir.path(), QStringLiteral("MA_CUENTAS")));
    r = LeeRegistrosConsulta(kvz);
    ASSERT_EQ(r.size(), 14);
    // The table name is stored as the caller wrote it, while the name of the definition is in
    // upper case.
    EXPECT_EQ(r[12].Tabla.trimmed(), QStringLiteral("v_mv_tropa_stock"));
    EXPECT_EQ(r[12].Nombre.trimmed(), QStringLiteral("TROPA_STOCK"));
    QString campos, busqueda;
    // Two records now name V_MV_TROPA; the first one found supplies the columns.
    ArmaCamposConStock(r, QStringLiteral("V_MV_TROPA"), campos, busqueda, false);
    EXPECT_EQ(campos, QStringLiteral("FechaDte,Dte,IdTropa,Patente,Chofer,NroGuia,CuitVendedor"));
    // The widths of V_MV_TROPA were set again: its line goes last.
    const QList<QByteArray> lineas = contenido(dir.filePath(QStringLiteral("CONSULTASLEN.KVZ"))).split('\n');
    // Two lines that each end in a line feed split into three pieces, the last one empty.
    ASSERT_EQ(lineas.size(), 3);
    // This line was written second but stands first now, since the older V_MV_TROPA line was taken
    // out and a new one appended.
    EXPECT_TRUE(lineas[0].startsWith("\"v_mv_tropa_stock\",\"1354.115|"));
    EXPECT_TRUE(lineas[1].startsWith("\"V_MV_TROPA\",\"1529.188|"));
}

// Updating a line means copying the others to a work file, adding the new one at the end and
// putting the result in place of the old file.
TEST(ActualizaConsultasLen, ReescribeUnaLineaSinPerderLasOtras)
{
    QTemporaryDir dir;
    const QString w = dir.filePath(QStringLiteral("CONSULTASLEN.KVZ"));
    QFile f(w);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\"UNO\",\"1|2|\"\r\n\"DOS\",\"3|\"\r\n\"TRES\",\"4.5|\"\r\n");
    // The file must be closed before the call, so that the buffered text is on disk when the
    // function reads it.
    f.close();
    // The name is matched without regard to letter case: DOS is removed and dos, as spelled by the
    // caller, is added last. UNO and TRES keep their order and their bytes.
    ASSERT_TRUE(ActualizaConsultasLen(dir.path(), QStringLiteral("dos"), QStringLiteral("9|9|")));
    EXPECT_EQ(contenido(w), QByteArray("\"UNO\",\"1|2|\"\r\n\"TRES\",\"4.5|\"\r\n\"dos\",\"9|9|\"\r\n"));
    // A name with no line yet is simply appended, and the line of dos stays where it was.
    ASSERT_TRUE(ActualizaConsultasLen(dir.path(), QStringLiteral("CUATRO"), QStringLiteral("1|")));
    EXPECT_TRUE(contenido(w).endsWith("\"dos\",\"9|9|\"\r\n\"CUATRO\",\"1|\"\r\n"));
    // The work file does not survive; a missing file counts as empty.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("CONSULTASLEN.AUX"))));
    QTemporaryDir otra;
    ASSERT_TRUE(ActualizaConsultasLen(otra.path(), QStringLiteral("A"), QStringLiteral("1|")));
    EXPECT_EQ(contenido(otra.filePath(QStringLiteral("CONSULTASLEN.KVZ"))), QByteArray("\"A\",\"1|\"\r\n"));
    // When the new file cannot be written the old one stays whole.
    const QByteArray antes = contenido(w);
    // A directory that bears the name of the work file keeps it from being opened for writing,
    // which forces the failure.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("CONSULTASLEN.AUX")));
    EXPECT_FALSE(ActualizaConsultasLen(dir.path(), QStringLiteral("UNO"), QStringLiteral("7|")));
    EXPECT_EQ(contenido(w), antes);
    QString n, a;
    // The line is split into its two quoted fields and the quotes are dropped. The blank inside
    // the name and the last bar of the widths are kept.
    ASSERT_TRUE(LeeLineaConsultasLen(QStringLiteral("\"Q 1\",\"1|2|\""), &n, &a));
    EXPECT_EQ(n, QStringLiteral("Q 1"));
    EXPECT_EQ(a, QStringLiteral("1|2|"));
}
