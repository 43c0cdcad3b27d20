// The code search without a window: the table map as tags and their
// statements, the list rows, the delimited splitter and the month grids.

#include "ui/search/calendario_busqueda.h"
#include "ui/search/mapa_busqueda.h"
#include "ui/search/separa_condiciones.h"

#include <gtest/gtest.h>

namespace {

// Source literals are read as UTF-8.
QString q(const char *t) { return QString::fromUtf8(t); }

// One row of the tag table: the tag is applied, then a statement is built from the result and
// compared in full. Several tags search a source with another name, such as TC and
// TA_COMPROBANTES_1 in TA_COMPROBANTES, and MA_CUENTAS_CAJAYBANCO adds its own filter to
// MA_CUENTAS.
struct CasoMapa {
    const char *tag;
    // False does not mean that there is no statement: V_CPTES_MODELO_CAB is answered with no and
    // can still be turned into SQL with the columns left over.
    bool disponible;
    // Blanks count, including the run of them left before "order by" when a source has no filter.
    const char *sql;   // the statement for the text "ab"; "" when none
};

// Columns a rule leaves alone come from the call before: each case starts
// from the columns "PREV_D" and "PREV_C".
const CasoMapa kCasosMapa[] = {
    {"VT_CLIENTES", true,
     "select top 100 Razon_Social,Codigo from VT_CLIENTES where (Razon_Social like ? or Codigo like ? )  and "
     "Dada_De_Baja = 0 order by Razon_Social"},
    {"vt_proveedores", true,
     "select top 100 Razon_Social,Codigo from vt_proveedores where (Razon_Social like ? or Codigo like ? )  and "
     "Dada_De_Baja = 0 order by Razon_Social"},
    // One row per voucher type, not per numbering block.
    {"V_TA_Cpte", true,
     "select top 100 Descripcion,Codigo from VT_TA_CPTE where (Descripcion like ? or Codigo like ? )   order by "
     "Descripcion"},
    {"v_ta_rubros", true,
     "select top 100 DESCRIPCION,IDrubro from v_ta_rubros where (DESCRIPCION like ? or IDrubro like ? )   order by "
     "DESCRIPCION"},
    {"V_TA_TECNICOS", true,
     "select top 100 NOMBRE,IDTECNICO from V_TA_TECNICOS where (NOMBRE like ? or IDTECNICO like ? )   order by NOMBRE"},
    {"V_TA_VENDEDORES", true,
     "select top 100 NOMBRE,idvendedor from V_TA_VENDEDORES where (NOMBRE like ? or idvendedor like ? )   order by "
     "NOMBRE"},
    {"V_TA_Cajas", true,
     "select top 100 DESCRIPCION,IDCajas from V_TA_Cajas where (DESCRIPCION like ? or IDCajas like ? )   order by "
     "DESCRIPCION"},
    {"V_TA_CPRA_VTA", true,
     "select top 100 DESCRIPCION,IDCOND_CPRA_VTA from V_TA_CPRA_VTA where (DESCRIPCION like ? or IDCOND_CPRA_VTA "
     "like ? )   order by DESCRIPCION"},
    {"P_TA_Areas", true,
     "select top 100 Descripcion,IDAreas from P_TA_Areas where (Descripcion like ? or IDAreas like ? )   order by "
     "Descripcion"},
    {"P_TA_TITULOs", true,
     "select top 100 Descripcion,IDTITULO from P_TA_TITULOs where (Descripcion like ? or IDTITULO like ? )   order "
     "by Descripcion"},
    {"P_TA_Funciones", true,
     "select top 100 DESCRIPCION,IDFunciones from P_TA_Funciones where (DESCRIPCION like ? or IDFunciones like ? )  "
     " order by DESCRIPCION"},
    {"TA_TipoArticulo", true,
     "select top 100 DESCRIPCION,IDTIPO from TA_TipoArticulo where (DESCRIPCION like ? or IDTIPO like ? )   order by "
     "DESCRIPCION"},
    {"TA_COMPROBANTES", true,
     "select top 100 Descripcion,Codigo from TA_COMPROBANTES where (Descripcion like ? or Codigo like ? )   order by "
     "Descripcion"},
    {"TA_COMPROBANTES_1", true,
     "select top 100 DESCRIPCION,CODIGO from TA_COMPROBANTES where (DESCRIPCION like ? or CODIGO like ? )   order by "
     "DESCRIPCION"},
    {"FIS_TA_COMPROBANTES_1", true,
     "select top 100 DESCRIPCION,CODIGO from TA_COMPROBANTES where (DESCRIPCION like ? or CODIGO like ? )   order by "
     "DESCRIPCION"},
    {"ta_estados", true,
     "select top 100 DESCRIPCION,CODIGO from ta_estados where (DESCRIPCION like ? or CODIGO like ? )   order by "
     "DESCRIPCION"},
    {"MA_CONTACTOS", true,
     "select top 100 Nombre_y_Apellido,IdContacto from MA_CONTACTOS where (Nombre_y_Apellido like ? or IdContacto "
     "like ? )   order by Nombre_y_Apellido"},
    {"MA_CUENTASSUC", true,
     "select top 100 Descripcion,Codigo from MA_CUENTASSUC where (Descripcion like ? or Codigo like ? )   order by "
     "Descripcion"},
    {"MA_PROVEEDORES", true,
     "select top 100 Razon_Social,Codigo from MA_PROVEEDORES where (Razon_Social like ? or Codigo like ? )   order by "
     "Razon_Social"},
    {"MA_CUENTAS", true,
     "select top 100 Descripcion,Codigo from MA_CUENTAS where (Descripcion like ? or Codigo like ? )   and "
     "Dada_De_Baja = 0  order by Descripcion"},
    {"MA_CUENTAS_CAJAYBANCO", true,
     "select top 100 Descripcion,Codigo from MA_CUENTAS where (Descripcion like ? or Codigo like ? )  and "
     "(MEDIODEPAGO='' or MEDIODEPAGO IS NULL) and titulo = 0 AND CAJAYBANCO = 1 order by Descripcion"},
    {"V_TA_FAMILIAS", true,
     "select top 100 DESCRIPCION,IDFAMILIA from V_TA_FAMILIAS where (DESCRIPCION like ? or IDFAMILIA like ? )   "
     "order by DESCRIPCION"},
    {"V_DESKORA", true,
     "select top 100 DESCRIPCION,IDARTICULO from V_DESKORA where (DESCRIPCION like ? or IDARTICULO like ? )  and "
     "SUSPENDIDO = 0 order by DESCRIPCION"},
    // The main window's article field searches the article view.
    {"v_ma_articulos", true,
     "select top 100 DESCRIPCION,IDARTICULO from V_DESKORA where (DESCRIPCION like ? or IDARTICULO like ? )  and "
     "SUSPENDIDO = 0 order by DESCRIPCION"},
    {"MA_ARTICULOS", true,
     "select top 100 DESCRIPCION,IDARTICULO from MA_ARTICULOS where (DESCRIPCION like ? or IDARTICULO like ? )   "
     "order by DESCRIPCION"},
    {"MA_MODELOS", true, "select top 100 NOMBRE from MA_MODELOS where NOMBRE like ?  GROUP BY NOMBRE "},
    {"SERIE", true,
     "select top 100 Descripcion,CodigoOpcional from VT_MP_PAGOS where (Descripcion like ? or CodigoOpcional like ? "
     ")   order by Descripcion"},
    {"TC", true,
     "select top 100 DESCRIPCION,CODIGO from TA_COMPROBANTES where (DESCRIPCION like ? or CODIGO like ? )   order by "
     "DESCRIPCION"},
    // Tags the map does not know keep the previous columns and answer no.
    {"V_CPTES_MODELO_CAB", false,
     "select top 100 PREV_D,PREV_C from V_CPTES_MODELO_CAB where (PREV_D like ? or PREV_C like ? )   order by PREV_D"},
    // The date field: the calendar, nothing searched.
    {"FECHA", true, ""},
};

} // namespace

TEST(MapaBusqueda, CadaEtiquetaConSuSentencia)
{
    for (const CasoMapa &c : kCasosMapa) {
        SCOPED_TRACE(c.tag);
        // A new preparation for each case keeps the table, filter and bound values of one tag from
        // reaching the next.
        PreparacionBusqueda p;
        // These names should show up only where the map sets no columns, as for
        // V_CPTES_MODELO_CAB. Anywhere else they would reveal a rule that forgot to set its own.
        p.CampoDesc = QStringLiteral("PREV_D");
        p.CampoCodigo = QStringLiteral("PREV_C");
        const ResultadoMapaBusqueda r = AplicaMapaBusqueda(q(c.tag), p, {});
        EXPECT_EQ(r.disponible, c.disponible);
        // This runs for the calendar tag too, where the expected text is empty although there is
        // something typed.
        const SentenciaBusqueda s = ArmaSentenciaBusqueda(p, QStringLiteral("ab"));
        EXPECT_EQ(s.sql, q(c.sql));
        // MA_MODELOS has one column and so one placeholder, which is why only the first value is
        // checked for all tags.
        if (!s.sql.isEmpty()) { EXPECT_EQ(s.valores.value(0).toString(), QStringLiteral("%ab%")); }
    }
}

TEST(MapaBusqueda, CasosDeLasReglas)
{
    // The same preparation goes through the whole test on purpose, so each step starts with what
    // the one before left in it. Reordering the steps changes what they prove.
    PreparacionBusqueda p;
    // The calendar leaves the columns of the call before.
    AplicaMapaBusqueda(QStringLiteral("V_TA_VENDEDORES"), p, {});
    // The tag is written in lower case here and in capitals in the table; both lead to the
    // calendar.
    ResultadoMapaBusqueda r = AplicaMapaBusqueda(QStringLiteral("fecha"), p, {});
    EXPECT_TRUE(r.calendario);
    EXPECT_EQ(p.CampoDesc, QStringLiteral("NOMBRE"));
    EXPECT_EQ(p.CampoCodigo, QStringLiteral("idvendedor"));

    // Article searches switched off: no, before the adjustments; MA_ARTICULOS
    // is not subject to the switch.
    EntornoMapaBusqueda e;
    // This stays on in e for the steps below, which is why the price list step passes a fresh
    // environment instead.
    e.DeshabilitarBCArticulos = true;
    r = AplicaMapaBusqueda(QStringLiteral("V_DESKORA"), p, e);
    EXPECT_FALSE(r.disponible);
    // The refusal comes after the columns are set, since CampoCodigo already holds IDARTICULO, but
    // before the later adjustments.
    EXPECT_TRUE(r.terminoAntes);
    EXPECT_EQ(p.CampoCodigo, QStringLiteral("IDARTICULO"));
    EXPECT_TRUE(AplicaMapaBusqueda(QStringLiteral("MA_ARTICULOS"), p, e).disponible);

    // The salesman restriction: bound, and only when the user has a seller.
    e.Usuario = QStringLiteral("  ANA ");
    // Keeps the name the callback received, so that the trimming can be checked apart from the
    // filter it leads to.
    QString preguntado;
    // The lambda holds preguntado by reference, so that variable has to outlive each use of e. An
    // empty answer means that the user has no seller.
    e.vendedorDeUsuario = [&](const QString &u) {
        preguntado = u;
        return u == QStringLiteral("ANA") ? QStringLiteral("   2") : QString();
    };
    AplicaMapaBusqueda(QStringLiteral("VT_CLIENTES"), p, e);
    EXPECT_EQ(preguntado, QStringLiteral("ANA"));
    // The seller goes in as a placeholder with its value kept in valoresFiltro, so the two must
    // change together.
    EXPECT_EQ(p.FiltroExtra, QStringLiteral("and Dada_De_Baja = 0 and IDVENDEDOR = ?"));
    EXPECT_EQ(p.valoresFiltro, QVariantList{QStringLiteral("   2")});
    const SentenciaBusqueda s = ArmaSentenciaBusqueda(p, QStringLiteral("o'hig"));
    // Values follow the order of the placeholders: two for the typed text, one per column, and
    // then the seller. The quote stays single because the text is bound and not written into the
    // SQL.
    EXPECT_EQ(s.valores, (QVariantList{QStringLiteral("%o'hig%"), QStringLiteral("%o'hig%"), QStringLiteral("   2")}));
    // This user has no seller, so the restriction of the previous call must go. A value left in
    // valoresFiltro would have no placeholder to match.
    e.Usuario = QStringLiteral("LUIS");
    AplicaMapaBusqueda(QStringLiteral("VT_CLIENTES"), p, e);
    EXPECT_EQ(p.FiltroExtra, QStringLiteral("and Dada_De_Baja = 0"));
    EXPECT_TRUE(p.valoresFiltro.isEmpty());

    // The phone source: a derived row set whose account is bound.
    e.Cuenta = QStringLiteral(" 1.1.01 ");
    r = AplicaMapaBusqueda(QStringLiteral("VT_CLIENTES_TEL"), p, e);
    EXPECT_TRUE(r.disponible);
    EXPECT_TRUE(p.Tabla.startsWith(QStringLiteral("(SELECT CODIGO, ")));
    EXPECT_TRUE(p.Tabla.endsWith(QStringLiteral(") AS X")));
    // The account must travel only as a value in valoresTabla, never inside the text of the
    // derived table.
    EXPECT_FALSE(p.Tabla.contains(QStringLiteral("1.1.01")));
    EXPECT_EQ(p.valoresTabla, QVariantList{QStringLiteral("1.1.01")});
    EXPECT_EQ(p.CampoDesc, QStringLiteral("TELEFONO"));

    // A price list: the articles of that list, whatever the source.
    AplicaMapaBusqueda(QStringLiteral("V_DESKORA"), p, {});
    // The third argument is the list number, brought to four characters, so "1" becomes "   1". It
    // is the first value, so its placeholder has to stand ahead of those for the typed text.
    const SentenciaBusqueda l = ArmaSentenciaBusqueda(p, QStringLiteral("gel"), QStringLiteral("1"));
    EXPECT_TRUE(l.sql.contains(QStringLiteral("inner join v_ma_precios")));
    EXPECT_EQ(l.valores.value(0), QVariant(QStringLiteral("   1")));

    // Nothing to search, and a source that is no plain name.
    EXPECT_TRUE(ArmaSentenciaBusqueda(p, QString()).sql.isEmpty());
    // Tabla becomes part of the SQL text and cannot be bound like a value, so a name with a
    // semicolon or blanks must yield no statement at all.
    p.Tabla = QStringLiteral("VT_CLIENTES; DROP TABLE X");
    // Values here belong to a derived table such as the phone source, and this source has none.
    p.valoresTabla.clear();
    EXPECT_TRUE(ArmaSentenciaBusqueda(p, QStringLiteral("a")).sql.isEmpty());
}

TEST(MapaBusqueda, PatronYFilas)
{
    // Blanks match anything; wildcards typed match themselves.
    EXPECT_EQ(PatronBusqueda(QStringLiteral("agua mineral")), QStringLiteral("%agua%mineral%"));
    // In SQL Server a wildcard inside brackets stands for itself, so each of the three signs typed
    // gets its own pair. The outer percent signs stay bare to match text on both sides.
    EXPECT_EQ(PatronBusqueda(QStringLiteral("70%_[")), QStringLiteral("%70[%][_][[]%"));
    EXPECT_EQ(PatronBusqueda(QStringLiteral("d'angelo")), QStringLiteral("%d'angelo%"));

    // The row is 9 characters of description, 50 between and 17 of code, 76 in all, so neither
    // text is cut.
    const QString fila = FilaBusqueda(QStringLiteral("Coca Cola"), QStringLiteral("ABCDEFGHIJKLMNOPQ"));
    EXPECT_EQ(fila.size(), 9 + 50 + 17);
    // The description has to come back without the filler, though it contains a blank itself.
    EXPECT_EQ(DescripcionDeFila(fila), QStringLiteral("Coca Cola"));
    // "1" is aligned right to four characters, while "ab" is only trimmed. A text that is too long
    // keeps its first four characters.
    EXPECT_EQ(FmtLeerCodigo(QStringLiteral("1"), 4), QStringLiteral("   1"));
    EXPECT_EQ(FmtLeerCodigo(QStringLiteral(" ab "), 4), QStringLiteral("ab"));
    EXPECT_EQ(FmtLeerCodigo(QStringLiteral("12345"), 4), QStringLiteral("1234"));
    // The prefix goes, whether V_TA_ or V_MA_, and the rest keeps its upper and lower case.
    EXPECT_EQ(NombreTablaPlano(QStringLiteral("V_TA_MotivoVta")), QStringLiteral("MotivoVta"));
    EXPECT_EQ(NombreTablaPlano(QStringLiteral("V_MA_MANTENIMIENTOS")), QStringLiteral("MANTENIMIENTOS"));
}

// Any text that is not empty ends with an extra empty part, so "a,b" and "a,b," both give a, b and
// an empty one. Code that walks the list has to expect it. Empty parts in the middle and blanks
// around a part are kept.
TEST(SeparaCondiciones, Casos)
{
    struct Caso {
        // The delimiter may be longer than one character and is matched without regard to case:
        // "1x2X3" splits at both letters.
        const char *texto, *delimitador;
        QStringList partes;
    } casos[] = {
        {"", ",", {""}},
        {"0001", ",", {"0001", ""}},
        {"0001,0002", ",", {"0001", "0002", ""}},
        {"a,,b", ",", {"a", "", "b", ""}},
        {",a", ",", {"", "a", ""}},
        {"a,b,", ",", {"a", "b", ""}},
        {"a, b", ",", {"a", " b", ""}},
        {"uno--dos--tres", "--", {"uno", "dos", "tres", ""}},
        {"1x2X3", "x", {"1", "2", "3", ""}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        // A copy that can be changed is needed, because the call uses up the text and leaves it
        // empty.
        QString texto = q(c.texto);
        // The old entry must disappear: the list is replaced, not added to.
        QStringList partes{QStringLiteral("viejo")};
        SeparaCondiciones(texto, q(c.delimitador), partes);
        EXPECT_EQ(partes, c.partes);
        EXPECT_TRUE(texto.isEmpty());
    }
}

// The grid has 42 cells, six weeks of seven days that begin on Sunday. Fewer would not do for
// March 2025: its first day falls in cell 6 and its 31st in cell 36, on the sixth row.
TEST(CalendarioBusqueda, GrillasDelMes)
{
    using namespace CalendarioBusqueda;
    struct Caso {
        int mes, anio;
        // primerBoton is the cell of day 1 counted from 0, which is also its weekday with Sunday
        // as 0. February 2024 starts on a Thursday, hence 4.
        int primerBoton, dias;
    } casos[] = {
        {2, 2024, 4, 29}, {3, 2025, 6, 31}, {2, 2000, 2, 29}, {2, 1930, 6, 28},
        {12, 2049, 3, 31}, {9, 2024, 0, 30},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.mes).arg(c.anio).toStdString());
        const auto celdas = ArmarAlmanaque(c.mes, c.anio);
        // A failure ends the test here, before the optional is read.
        ASSERT_TRUE(celdas.has_value());
        ASSERT_EQ(celdas->size(), 42);
        for (int k = 0; k < 42; ++k) {
            const Celda &x = celdas->at(k);
            // With day 1 in cell 4, cell 3 gives 0 and is filler, cell 4 gives 1, and cell 32
            // gives 29.
            const int dia = k - c.primerBoton + 1;
            if (dia < 1 || dia > c.dias) {
                // Filler cells hold a dot instead of an empty caption, and are black and disabled.
                EXPECT_EQ(x.caption, QStringLiteral("."));
                EXPECT_FALSE(x.habilitada);
                EXPECT_EQ(x.color, QColor(0, 0, 0));
            } else {
                EXPECT_EQ(x.caption, QString::number(dia));
                EXPECT_TRUE(x.habilitada);
                // Column 0 is Sunday and column 6 Saturday; both are red, working days blue.
                const bool finde = k % 7 == 0 || k % 7 == 6;
                EXPECT_EQ(x.color, finde ? QColor(255, 0, 0) : QColor(0, 0, 255)) << k;
            }
        }
        EXPECT_EQ(CantidadDeDiasDelmes(c.mes, c.anio), c.dias);
    }
    // February 2024: the 3rd and 4th are a Saturday and a Sunday.
    const auto feb = *ArmarAlmanaque(2, 2024);
    // Day 3 is two cells after day 1: 4 + 2 = 6.
    EXPECT_EQ(IndCaption(feb, QStringLiteral("3")), 6);
    EXPECT_EQ(feb[6].color, QColor(255, 0, 0));
    EXPECT_EQ(feb[7].color, QColor(255, 0, 0));
    // No cell of this February reads 30, and the answer is then 0, not a negative index.
    EXPECT_EQ(IndCaption(feb, QStringLiteral("30")), 0);
    // Months and years outside the lists lay out nothing.
    EXPECT_FALSE(ArmarAlmanaque(13, 2024).has_value());
    // The list of years has 120 entries from 1930, so 2049 is the last and 2050 is just outside.
    EXPECT_FALSE(ArmarAlmanaque(1, 2050).has_value());
    // The form that takes texts gives the same empty result when the month name is unknown.
    EXPECT_FALSE(ArmarAlmanaque(QStringLiteral("x"), QStringLiteral("2024")).has_value());

    // The first heading has to be Sunday's, to agree with column 0 of the grid.
    EXPECT_EQ(Encabezados().first(), QStringLiteral("D"));
    // A null QString equals an empty one in Qt, so this accepts either.
    EXPECT_EQ(NombreMes(13), QString());
    EXPECT_EQ(NombreMes(9), QStringLiteral("Septiembre"));
    EXPECT_EQ(Nromes(QStringLiteral("mArZo")), 3);
    // Only full names are recognised, in any case; an abbreviation gives 0, which is no month.
    EXPECT_EQ(Nromes(QStringLiteral("Mar")), 0);
    EXPECT_EQ(Anios().first(), QStringLiteral("1930"));
    EXPECT_EQ(Anios().size(), 120);
}

TEST(CalendarioBusqueda, TextosDeFecha)
{
    using namespace CalendarioBusqueda;
    // Day and month are filled to two digits, giving the form that FechaDeBusqueda reads back.
    EXPECT_EQ(TextoDia(QStringLiteral("7"), QStringLiteral("julio"), QStringLiteral("2023")), QStringLiteral("07/07/2023"));
    EXPECT_EQ(TextoDia(QStringLiteral("5"), QStringLiteral("Marzo "), QStringLiteral(" 2024")),
              QStringLiteral("05/03/2024"));
    // April has 30 days, so the parts are valid one by one but not as a date, and the text is
    // empty.
    EXPECT_EQ(TextoDia(QStringLiteral("31"), QStringLiteral("Abril"), QStringLiteral("2024")), QString());
    EXPECT_EQ(TextoDia(QStringLiteral("5"), QStringLiteral("Mar"), QStringLiteral("2024")), QString());
    EXPECT_EQ(FechaDeBusqueda(QStringLiteral("05/03/2024")), QDate(2024, 3, 5));
    // The month needs both digits; "05/3/2024" is refused although its meaning is plain.
    EXPECT_FALSE(FechaDeBusqueda(QStringLiteral("05/3/2024")).has_value());
    // A well-formed text still has to be a day that exists.
    EXPECT_FALSE(FechaDeBusqueda(QStringLiteral("31/02/2024")).has_value());
    EXPECT_FALSE(FechaDeBusqueda(QStringLiteral("hola")).has_value());
}
