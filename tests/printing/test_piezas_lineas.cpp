// The pieces of the line sections that need no voucher: lot lists, lot and
// dispatch texts, the IVA rule of article lines, the delivered mark, the
// amounts of other concepts, the mail groups and the footer page's bytes
// and folder.

#include "core/configuracion.h"
#include "core/contexto_prueba.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "printing/dispatch/mails_cuenta.h"
#include "printing/voucher_tables/archivo_pie.h"
#include "printing/voucher_tables/lineas_insumos.h"
#include "printing/voucher_tables/lineas_tareas.h"
#include "printing/voucher_tables/lotes_despachos.h"
#include "printing/voucher_tables/otros_conceptos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Built from text, amounts such as 82.6446 reach Currency exactly, without passing through a
// double.
Currency Importe(const char *texto) { return Currency::desdeTexto(QString::fromLatin1(texto)); }

// The workstation writes numbers with a comma for the length of a test.
struct LocalComa {
    // The member below is initialised before this body runs, so it already holds the earlier
    // default when the Argentine one is set.
    LocalComa() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina)); }
    ~LocalComa() { QLocale::setDefault(antes); }
    // A default-built QLocale copies the current default, which the destructor puts back. Declare
    // the guard before the first number is formatted.
    QLocale antes;
};

// ---- lot lists ---------------------------------------------------------------

TEST(ListasDeLotes, ItemsDeUnaLista)
{
    // One leading bar is skipped, items are trimmed, and one empty item closes the result. A final
    // bar adds nothing more: "A" and "|A" both give A plus the closing empty item. Blanks between
    // two bars remain as an empty item, so positions still match those of a parallel quantity
    // list.
    const struct { const char *lista; QStringList items; } casos[] = {
        {"A|B|C", {"A", "B", "C", ""}},       {"|A", {"A", ""}},
        {"A||B", {"A", "", "B", ""}},         {"", {""}},
        {"|L1|L2|L3|", {"L1", "L2", "L3", ""}}, {"  A  | B |", {"A", "B", ""}},
        {"|", {""}},                          {"A", {"A", ""}},
        {"A|  |", {"A", "", ""}},
    };
    for (const auto &c : casos) {
        // The list starts with old values to show that the call replaces its contents instead of
        // adding to them.
        QStringList items = {"viejo", "valor"};
        Cuenta_Series_Y_Lotes(QString::fromLatin1(c.lista), items);
        EXPECT_EQ(items, c.items) << c.lista;
    }
}

TEST(ListasDeLotes, LotesConCantidad)
{
    // Stored lists may carry the character 0xFF as a marker; the constant lets the cases place it
    // where they need it.
    const QString marca(QChar(0xFF));
    // Lots and quantities are paired by position, and a lot is kept, followed by one blank, when
    // its quantity is above zero. In "|5|0|2|" the second lot drops out, leaving "L1 L3 ". Text
    // that is no number and negative amounts count as not above zero. An empty lot with a quantity
    // still adds its blank.
    const struct { QString lotes, cantidades, esperado; } casos[] = {
        {"|L1|L2|L3|", "|5|0|2|", "L1 L3 "},
        {"|L1|L2|L3|", "|5|", "L1 "},           // lots beyond the last quantity are left out
        {"L7", "", ""},                          // no quantities: no lot counts
        {"|L1|L2|", "|0,5|-1|", "L1 "},          // a quantity read with either separator
        {"|L1|L2|", "|0.5|x|", "L1 "},
        {"|L1" + marca + "|L2|", "|1|1|", "L1 L2 "},   // the marker removed
        {"", "|3|", " "},                        // the empty lot at the first position
    };
    for (const auto &c : casos)
        EXPECT_EQ(Cuenta_Series_Lotes(c.lotes, c.cantidades), c.esperado) << c.lotes.toStdString() << " / "
                                                                            << c.cantidades.toStdString();
}

TEST(ListasDeLotes, TextosDeUnaLinea)
{
    const QString marca(QChar(0xFF));
    // For an ordinary type the summary and the column start out equal. ColumnaLotes then trims the
    // column and pads it to exactly 50 characters.
    LotesLinea l = LotesDeLinea(QStringLiteral("FC  "), QStringLiteral("|L1|L2|L3|"), QStringLiteral("|5|0|2|"));
    EXPECT_EQ(l.lote, QStringLiteral("L1 L3 "));
    EXPECT_EQ(l.columna, QStringLiteral("L1 L3 "));
    EXPECT_EQ(ColumnaLotes(l), QStringLiteral("L1 L3").leftJustified(50, u' '));

    // A credit note's summary takes the list as stored, markers made "|".
    l = LotesDeLinea(QStringLiteral("nc  "), "|L1" + marca + "|L2|", QStringLiteral("|5|0|"));
    // For a credit note the quantities do not filter the summary: the second lot stays although
    // its quantity is 0. The marker followed by the bar already there gives the double bar. The
    // column still follows the quantities and holds only L1.
    EXPECT_EQ(l.lote, QStringLiteral("|L1||L2|"));
    EXPECT_EQ(l.columna, QStringLiteral("L1 "));
    // The type is matched in any case and with trailing blanks, but a leading blank makes it
    // another type, so the usual filtered summary comes back.
    EXPECT_EQ(LotesDeLinea(QStringLiteral(" NC"), QStringLiteral("|L1|"), QStringLiteral("|5|")).lote,
              QStringLiteral("L1 "));

    // A long summary is cut to 50 once trimmed; the column keeps it whole
    // until the row cuts it.
    QString lotes, cantidades;
    // Twelve lots of six characters plus a blank make 84 characters. The first seven fill 49, so
    // the cut at 50 falls just after the first letter of the eighth lot.
    for (int i = 0; i < 12; ++i) {
        lotes += QStringLiteral("|LOTE%1").arg(i, 2, 10, QLatin1Char('0'));
        cantidades += QStringLiteral("|1");
    }
    l = LotesDeLinea(QStringLiteral("FC  "), lotes, cantidades);
    EXPECT_EQ(l.lote.size(), 50);
    EXPECT_TRUE(l.lote.startsWith(QStringLiteral("LOTE00 LOTE01")));
    EXPECT_EQ(l.columna.size(), 12 * 7);
    EXPECT_EQ(ColumnaLotes(l), l.columna.left(50));

    // Bars and apostrophes are removed and nothing is put in their place, so 5, 0 and 2 run
    // together as "502"; blanks stay where they were.
    EXPECT_EQ(ColumnaSeries(QStringLiteral("|5|0|2|")), QStringLiteral("502"));
    EXPECT_EQ(ColumnaSeries(QStringLiteral(" S'1|S2 ")), QStringLiteral(" S1S2 "));
}

TEST(ListasDeLotes, TextosDelDespacho)
{
    // The parts are trimmed and joined with slashes, a blank being added after the dispatch
    // number. When both date and origin are blank the joining text is left out too, and only the
    // number remains.
    EXPECT_EQ(ColumnaConDespacho(QStringLiteral(" DSP-001 "), QStringLiteral(" 02/09/2024 "), QStringLiteral(" China ")),
              QStringLiteral("DSP-001 /02/09/2024/Orig.China"));
    EXPECT_EQ(ColumnaConDespacho(QStringLiteral("DSP-001 "), QString(), QStringLiteral("  ")), QStringLiteral("DSP-001"));
    // An origin that reads as a date is rewritten with the day first, 2024-03-05 becoming
    // 05/03/2024. Text that is no date, like the "x", passes as it is, and the apostrophe is
    // dropped from the number.
    EXPECT_EQ(ColumnaConDespacho(QStringLiteral("D'1"), QStringLiteral("x"), QStringLiteral("2024-03-05")),
              QStringLiteral("D1 /x/Orig.05/03/2024"));
    // Here the lot is not trimmed: "L7 " leaves two blanks before the dash in the next case. The
    // word "Orig." is written even when the origin is null.
    EXPECT_EQ(TextoDespacho(QStringLiteral("L7"), QStringLiteral("15/10/2024"), QStringLiteral(" Brasil ")),
              QStringLiteral("L7 - 15/10/2024 Orig.Brasil"));
    EXPECT_EQ(TextoDespacho(QStringLiteral("L7 "), QVariant(QDateTime(QDate(2024, 10, 15), QTime(0, 0))), QVariant()),
              QStringLiteral("L7  - 15/10/2024 Orig."));
    // Text that cannot be read as a date is returned unchanged, and a null gives an empty text.
    EXPECT_EQ(TextoFechaDespacho(QStringLiteral("24001IC04000123X")), QStringLiteral("24001IC04000123X"));
    EXPECT_EQ(TextoFechaDespacho(QVariant()), QString());
}

// ---- article lines -------------------------------------------------------------

TEST(LineasInsumos, ReglaDelIva)
{
    // In the FC and NC rows the tax is added when the id ends in B, in either case and with
    // trailing blanks, the two amounts are equal and the rate is not zero. Unequal amounts, 100
    // against 82.64, mean the price already holds the tax. The proforma types depend on the flag
    // and on a condition that trims to "1" as well: with condition "4", or with the flag off,
    // nothing is added.
    const struct {
        const char *nombre;
        LineaIva linea;
        bool robaIva;
        const char *condicion;
        bool conIva;
    } casos[] = {
        {"factura B, precio sin IVA", {"FC", "009300000001B", Importe("100"), Importe("100"), Importe("21")}, false, "", true},
        {"factura B, precio con IVA", {"FC", "009300000001B", Importe("100"), Importe("82.64"), Importe("21")}, false, "", false},
        {"factura A", {"FC", "009300000001A", Importe("100"), Importe("100"), Importe("21")}, false, "", false},
        {"nota de credito b minuscula", {"nc  ", "009300000001b ", Importe("10"), Importe("10"), Importe("10.5")}, false, "", true},
        {"nota de debito B", {"ND", "009300000001B", Importe("100"), Importe("100"), Importe("21")}, true, "1", false},
        {"factura B sin alicuota", {"FC", "009300000001B", Importe("100"), Importe("100"), Importe("0")}, false, "", false},
        {"proforma con el dato", {"NCFP", "009300000001X", Importe("100"), Importe("100"), Importe("10.5")}, true, " 1 ", true},
        {"proforma sin el dato", {"FP", "009300000001X", Importe("100"), Importe("100"), Importe("21")}, false, "1", false},
        {"proforma de consumidor final", {"NDFP", "009300000001X", Importe("100"), Importe("100"), Importe("21")}, true, "4", false},
        {"proforma sin alicuota", {"FP", "009300000001X", Importe("100"), Importe("100"), Importe("0")}, true, "1", false},
        {"proforma con precio con IVA", {"FP", "009300000001X", Importe("121"), Importe("100"), Importe("21")}, true, "1", false},
        {"proforma B sin el dato", {"FP", "009300000001B", Importe("100"), Importe("100"), Importe("21")}, false, "", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(LineaConIvaAgregado(c.linea, c.robaIva, QString::fromLatin1(c.condicion)), c.conIva) << c.nombre;

    // The result keeps four decimals, so one cent at 21 % gives 0.0121. Rounding happens at the
    // fourth: 82.6446 * 1.21 = 99.999966 becomes 100.
    EXPECT_EQ(ConIva(Importe("100"), Importe("21")), Importe("121"));
    EXPECT_EQ(ConIva(Importe("200"), Importe("10.5")), Importe("221"));
    EXPECT_EQ(ConIva(Importe("0.01"), Importe("21")), Importe("0.0121"));
    EXPECT_EQ(ConIva(Importe("82.6446"), Importe("21")), Importe("100"));
    // The type is trimmed on both sides here, so " ot " is still a work order.
    EXPECT_EQ(TituloSeccionInsumos(QStringLiteral(" ot ")), QStringLiteral("Insumos - Materiales a Utilizar - Productos"));
    EXPECT_EQ(TituloSeccionInsumos(QStringLiteral("PR  ")), QStringLiteral("Insumos - Materiales a Utilizar - Productos"));
    EXPECT_EQ(TituloSeccionInsumos(QStringLiteral("RM  ")), QStringLiteral("Insumos - Materiales Utilizados - Productos"));
}

TEST(LineasInsumos, EntregadoEnMostrador)
{
    // The comma locale shows that the delivered quantity is printed with a dot whatever the
    // workstation writes, while a quantity stored as the text "0,5" is still understood.
    const LocalComa coma;
    const QString d = QStringLiteral(" Cable 'taller' ");
    EXPECT_EQ(DescripcionInsumo(d, true, 2.0), QStringLiteral("Cable 'taller' *** ENTREGADO : 2 ***"));
    EXPECT_EQ(DescripcionInsumo(d, true, 0.5), QStringLiteral("Cable 'taller' *** ENTREGADO : 0.5 ***"));
    EXPECT_EQ(DescripcionInsumo(d, true, QStringLiteral("0,5")), QStringLiteral("Cable 'taller' *** ENTREGADO : 0.5 ***"));
    // The mark needs both the flag and a quantity other than zero; a null counts as zero. In each
    // case the description loses its outer blanks and keeps its apostrophes.
    EXPECT_EQ(DescripcionInsumo(d, true, 0.0), QStringLiteral("Cable 'taller'"));
    EXPECT_EQ(DescripcionInsumo(d, true, QVariant()), QStringLiteral("Cable 'taller'"));
    EXPECT_EQ(DescripcionInsumo(d, false, 2.0), QStringLiteral("Cable 'taller'"));
}

TEST(LineasTareas, DescripcionEnTextoEnriquecido)
{
    // Both the "{\rtf1" opening and "\ansi" must be present, in any letter case. They need not
    // start the text nor touch each other, as the next case shows with "\fbidis" between them.
    EXPECT_TRUE(EsDescripcionRtf(QStringLiteral("  {\\RTF1\\ANSI\\deff0 x}")));
    EXPECT_TRUE(EsDescripcionRtf(QStringLiteral("nota {\\rtf1\\fbidis\\ansi x}")));
    EXPECT_FALSE(EsDescripcionRtf(QStringLiteral("{\\rtf1 sin ansi}")));
    EXPECT_FALSE(EsDescripcionRtf(QStringLiteral("Texto comun")));
    EXPECT_FALSE(EsDescripcionRtf(QString()));
}

// ---- other concepts -------------------------------------------------------------

TEST(OtrosConceptos, LetraYReglaDelCero)
{
    ContextoPrueba p(Esquema::Configuracion);
    // The number of decimals comes from the session, so it must be set before the amounts are
    // formatted.
    p.ctx.sesion.gCantidadDecimales = QStringLiteral("2");
    const LocalComa coma;
    // Ids ending in A print the amount without tax in both columns; the others print the full
    // amount in the first. The flag then blanks a zero column by column, after that choice: with 0
    // and 50, a B voucher gives an empty column and "50,00", an A voucher "50,00" twice. A null
    // counts as zero, and no thousands separator is written.
    const struct {
        const char *id;
        QVariant importe, sinIva;
        bool ignora;
        const char *col6, *col7;
    } casos[] = {
        {"009300000001A", 121.0, 100.0, false, "100,00", "100,00"},
        {"009300000001a ", 121.0, 100.0, true, "100,00", "100,00"},
        {"009300000001B", 121.0, 100.0, false, "121,00", "100,00"},
        {"009300000001B", 0.0, 0.0, true, "", ""},
        {"009300000001B", 0.0, 0.0, false, "0,00", "0,00"},
        {"009300000001B", 0.0, 50.0, true, "", "50,00"},
        {"009300000001A", 0.0, 50.0, true, "50,00", "50,00"},
        {"009300000001B", QVariant(), QVariant(), true, "", ""},
        {"009300000001B", QVariant(), QVariant(), false, "0,00", "0,00"},
        {"009300000001B", 1500.005, 1500.0, false, "1500,00", "1500,00"},   // halves to the even cent
    };
    for (const auto &c : casos) {
        const ImportesOtroConcepto r = ImportesDeOtroConcepto(QString::fromLatin1(c.id), c.importe, c.sinIva, c.ignora);
        EXPECT_EQ(r.importe.toStdString(), c.col6) << c.id << " " << c.importe.toString().toStdString();
        EXPECT_EQ(r.importeSinIva.toStdString(), c.col7) << c.id;
    }
}

// ---- mail recipients -------------------------------------------------------------

TEST(MailsCuenta, GrupoDeCadaTipo)
{
    // The PG and CB families, OPG included, share one group. Case and trailing blanks do not
    // matter, but " OT" with a leading blank falls to the remaining group, as does an empty type.
    const struct { const char *tc; GrupoMail grupo; } casos[] = {
        {"PG", GrupoMail::PagosCobranzas},   {"OPG ", GrupoMail::PagosCobranzas}, {"pgfp", GrupoMail::PagosCobranzas},
        {"CB  ", GrupoMail::PagosCobranzas}, {"CBFP", GrupoMail::PagosCobranzas}, {"cbct", GrupoMail::PagosCobranzas},
        {"OT  ", GrupoMail::OrdenTrabajo},   {"ot", GrupoMail::OrdenTrabajo},     {"OC", GrupoMail::OrdenCompra},
        {"FC  ", GrupoMail::Otro},           {"", GrupoMail::Otro},               {" OT", GrupoMail::Otro},
    };
    for (const auto &c : casos) EXPECT_EQ(GrupoMailDe(QString::fromLatin1(c.tc)), c.grupo) << c.tc;
}

// ---- the footer page -----------------------------------------------------------------

// Sets or clears TEMP and TMP for a test and gives them back afterwards.
// TEMP, TMP and TMPDIR put back as they were; the program's temporary
// folder made inside a folder of the test's own.
class VariablesTemporales {
public:
    VariablesTemporales()
    {
        // An optional keeps a variable that was not set apart from one set to an empty text, so
        // each can be given back exactly. The values must be saved before TMPDIR is changed.
        for (const char *n : {"TEMP", "TMP", "TMPDIR"})
            antes_ << qMakePair(n, qEnvironmentVariableIsSet(n) ? std::optional<QByteArray>(qgetenv(n)) : std::nullopt);
        // On Unix, QDir::tempPath() reads TMPDIR, so this moves the temporary folder inside one
        // that the guard owns.
        qputenv("TMPDIR", propia_.path().toLocal8Bit());
    }
    // The variables go back before the members are destroyed, so TMPDIR no longer names the folder
    // when it is deleted.
    ~VariablesTemporales()
    {
        for (const auto &[n, v] : antes_) pon(n, v);
    }
    // No value means the variable is removed, not emptied. It is static so that tests can set TEMP
    // and TMP themselves and leave the restoring to the guard.
    static void pon(const char *nombre, const std::optional<QByteArray> &valor)
    {
        if (valor) qputenv(nombre, *valor);
        else qunsetenv(nombre);
    }

private:
    QTemporaryDir propia_;
    // The names are pointers to string literals, which live as long as the program.
    QList<QPair<const char *, std::optional<QByteArray>>> antes_;
};

TEST(ArchivoPie, BytesDeLaPagina)
{
    // The whole page is compared once, with CR LF line ends. The later cases split at the line
    // feed and take item 5, the line with the name, which therefore still ends in "\r".
    EXPECT_EQ(ContenidoArchivoPie(QStringLiteral("Comercial Ejemplo S.A.")),
              QByteArray("<HTML>\r\n<HEAD>\r\n</HEAD>\r\n<BODY>\r\n<BR>\r\n<B>Comercial Ejemplo S.A.</B><BR>\r\n<BR>\r\n"
                         "<BR>\r\n</BODY>\r\n</HTML>\r\n"));
    // One byte per character; what means something in HTML escaped; a
    // character outside Latin-1 as a reference; blanks kept.
    EXPECT_EQ(ContenidoArchivoPie(QStringLiteral(" Pe\u00f1a & Hijos <SRL> \u20ac")).split('\n').at(5),
              QByteArray("<B> Pe\xf1" "a &amp; Hijos &lt;SRL&gt; &#8364;</B><BR>\r"));
    // A single blank is a name like any other and is not trimmed away.
    EXPECT_EQ(ContenidoArchivoPie(QStringLiteral(" ")).split('\n').at(5), QByteArray("<B> </B><BR>\r"));
}

TEST(ArchivoPie, EnLaCarpetaTemporalPropiaSeaCualSeaTempYTmp)
{
    ContextoPrueba p(Esquema::Configuracion);
    // The guard must come before the first request for the temporary folder, or the files would
    // land in the real one.
    const VariablesTemporales guarda;
    QTemporaryDir otra;
    const QString propia = DLL_Utilidades::CarpetaConBarra(DLL_Sistema::CarpetaTemporal());
    ASSERT_TRUE(propia.startsWith(QDir::tempPath()));
    // Neither the group nor other users may read or write the folder.
    EXPECT_EQ(QFileInfo(propia).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              QFile::Permissions());
    // TEMP and TMP are tried as a path, unset, empty and blank. The folder must stay the same each
    // time, because it does not depend on either of them.
    const struct { std::optional<QByteArray> temp, tmp; } casos[] = {
        {QByteArray("/x"), otra.path().toLocal8Bit()}, {std::nullopt, otra.path().toLocal8Bit()},
        {QByteArray(""), QByteArray("   ")},           {std::nullopt, std::nullopt},
    };
    for (const auto &c : casos) {
        VariablesTemporales::pon("TEMP", c.temp);
        VariablesTemporales::pon("TMP", c.tmp);
        EXPECT_EQ(CarpetaArchivoPie(), propia) << c.temp.value_or("-").constData() << " " << c.tmp.value_or("-").constData();
    }
}

TEST(ArchivoPie, EscribeYReemplazaLaPaginaSinSeguirUnEnlace)
{
    ContextoPrueba p(Esquema::Configuracion);
    const VariablesTemporales guarda;
    GrabaDfg(QStringLiteral("NOMBRE"), QStringLiteral("Comercial Ejemplo S.A."));
    const QString ruta = CarpetaArchivoPie() + QStringLiteral("PiePag.htm");
    {
        // The old file is far longer than the page, so bytes left over from it would show in the
        // comparison. The block closes it before the page is written.
        QFile viejo(ruta);
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write(QByteArray(4000, 'x'));
    }
    // A starting value shows that the call itself stores the path in its argument.
    QString r = QStringLiteral("antes");
    GeneraArchivoPie(r);
    EXPECT_EQ(r, ruta);
    const auto lee = [](const QString &archivo) {
        QFile f(archivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    EXPECT_EQ(lee(ruta), ContenidoArchivoPie(QStringLiteral("Comercial Ejemplo S.A.")));
    // The second call replaces a page the routine wrote itself, with the same result.
    GeneraArchivoPie(r);
    EXPECT_EQ(lee(ruta), ContenidoArchivoPie(QStringLiteral("Comercial Ejemplo S.A.")));
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());

    // A link planted under the page's name: the page takes its place and
    // the file it pointed to is left untouched.
    QTemporaryDir fuera;
    const QString ajeno = fuera.filePath(QStringLiteral("ajeno.txt"));
    {
        QFile f(ajeno);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no se toca");
    }
    // QFile::link does not overwrite an existing name, so the page has to go first.
    ASSERT_TRUE(QFile::remove(ruta));
    ASSERT_TRUE(QFile::link(ajeno, ruta));
    GeneraArchivoPie(r);
    EXPECT_EQ(r, ruta);
    EXPECT_FALSE(QFileInfo(ruta).isSymLink());
    EXPECT_EQ(lee(ruta), ContenidoArchivoPie(QStringLiteral("Comercial Ejemplo S.A.")));
    // Had the page been written through the link, this file would hold HTML now.
    EXPECT_EQ(lee(ajeno), QByteArray("no se toca"));
    // No file of the writing is left beside it.
    EXPECT_EQ(QDir(CarpetaArchivoPie()).entryList({QStringLiteral("PiePag*")}, QDir::Files | QDir::System),
              QStringList{QStringLiteral("PiePag.htm")});

    // Without the setting: one blank between the tags.
    p.db.ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
    // The DELETE bypasses the settings functions, so the cached name would still be used without
    // this call.
    InvalidaCacheCfg();
    GeneraArchivoPie(r);
    EXPECT_EQ(lee(ruta), ContenidoArchivoPie(QStringLiteral(" ")));
}

TEST(ArchivoPie, UnaPaginaQueNoSePuedeReemplazar)
{
    ContextoPrueba p(Esquema::Configuracion);
    const VariablesTemporales guarda;
    // A folder under the page's name cannot be replaced by the page.
    const QString ruta = CarpetaArchivoPie() + QStringLiteral("PiePag.htm");
    // mkpath makes a folder whose name is the full name of the page, which lets the writing start
    // but makes the replacement fail.
    ASSERT_TRUE(QDir().mkpath(ruta));

    // Abort: the routine leaves at once and the path stays as it was.
    p.cajas.respuestas = {Respuesta::Abortar};
    QString r = QStringLiteral("antes");
    GeneraArchivoPie(r);
    // The argument is assigned only after the steps have passed, so an abort leaves the caller's
    // value alone.
    EXPECT_EQ(r, QStringLiteral("antes"));
    ASSERT_EQ(p.cajas.llamadas.size(), 1);
    EXPECT_TRUE(p.cajas.llamadas[0].titulo.contains(QStringLiteral("GeneraArchivoPie")));
    EXPECT_TRUE(p.cajas.llamadas[0].mensaje.contains(ruta)) << p.cajas.llamadas[0].mensaje.toStdString();

    // Retry once the folder is gone: the page is written.
    struct QuitaYReintenta : CajaMensajes {
        // This message box clears the obstacle while it is being shown and then asks for a retry,
        // so the repeated step finds the name free. One call in all proves that the retry did not
        // fail again.
        QString carpeta;
        int veces = 0;
        int Muestra(const QString &, int, const QString &) override
        {
            ++veces;
            QDir(carpeta).removeRecursively();
            return Respuesta::Reintentar;
        }
    } quita;
    quita.carpeta = ruta;
    // The box is a local object, so the context must not keep pointing at it beyond this part of
    // the test.
    p.ctx.cajaMensajes = &quita;
    GeneraArchivoPie(r);
    EXPECT_EQ(quita.veces, 1);
    EXPECT_EQ(r, ruta);
    EXPECT_TRUE(QFileInfo(r).isFile());

    // Ignore: every step goes on; the path is given though the page was not put in place.
    p.ctx.cajaMensajes = &p.cajas;
    p.cajas.llamadas.clear();
    // Setting the default answer, not a queued one, lets every failing step be ignored, however
    // many there are; the count below then shows there was one.
    p.cajas.porDefecto = Respuesta::Ignorar;
    // The retry left a real page here; it has to go before a folder can take its name again.
    ASSERT_TRUE(QFile::remove(ruta));
    ASSERT_TRUE(QDir().mkpath(ruta));
    r.clear();
    GeneraArchivoPie(r);
    EXPECT_EQ(p.cajas.llamadas.size(), 1);   // the replacing
    EXPECT_EQ(r, ruta);
    EXPECT_FALSE(QFileInfo(r).isFile());
    // The intermediate file is removed even when it could not be put in the page's place.
    EXPECT_EQ(QDir(CarpetaArchivoPie()).entryList({QStringLiteral("PiePag-*")}, QDir::Files), QStringList{});
}

} // namespace
