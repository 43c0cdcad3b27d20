// The printing helpers without the demo: the kitchen printers' settings
// file read from fixtures, the ticket's number and line forms, the port
// numbers, the printer names without a redirection suffix and the printer
// look-up over fixed lists, and the printing set-up read from a small table.

#include "core/contexto_prueba.h"
#include "core/errores.h"
#include "platform/sistema.h"
#include "printing/dispatch/comandera.h"
#include "printing/dispatch/comandera_config.h"
#include "printing/dispatch/impresoras_comprobante.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

// This workstation's identity as the settings file writes it.
QString puesto() { return DLL_Sistema::NombreEquipo() + u'|' + DLL_Sistema::NombreUsuario(); }

// Fills the three fields the look-up depends on. The rest stay as a new record leaves them, which
// Bytes() writes as NULs.
RegistroComandera entrada(const QString &puesto, const QString &nombre, const QString &puerto)
{
    RegistroComandera r;
    r.Puesto = puesto;
    r.Nombre = nombre;
    r.Puerto = puerto;
    return r;
}

// A data folder and a program folder of the test's own.
class ArchivoComanderas : public ::testing::Test {
protected:
    // Gives each test two empty folders and points the data and program variables at them, so a
    // Comanderas.cfg of the machine cannot be picked up.
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(datos()) && QDir().mkpath(programa()));
        // The old values are stored in the order of this list. TearDown goes through the same two
        // names in the same order and pairs them by position, so a change to one list must be made
        // in the other.
        for (const char *v : {"V_TESKA_DATOS", "V_TESKA_HOME"}) anteriores_ << qgetenv(v);
        qputenv("V_TESKA_DATOS", datos().toLocal8Bit());
        qputenv("V_TESKA_HOME", programa().toLocal8Bit());
        // The record found is left in this global, which outlives the test. Clearing it keeps one
        // test from reading the printer found by another.
        gRegistroComandera = RegistroComandera{};
    }
    void TearDown() override
    {
        int i = 0;
        for (const char *v : {"V_TESKA_DATOS", "V_TESKA_HOME"}) {
            // A null value means the variable was not set before, so it is removed rather than
            // left set to an empty text.
            if (anteriores_.at(i).isNull()) qunsetenv(v);
            else qputenv(v, anteriores_.at(i));
            ++i;
        }
    }
    QString datos() const { return dir.filePath(QStringLiteral("datos")); }
    QString programa() const { return dir.filePath(QStringLiteral("programa")); }

    // Replaces the whole file: the records go one after another with nothing before or between
    // them, followed by the loose bytes of cola. The file is closed when f goes out of scope, so a
    // look-up made after the call sees all of it.
    void escribe(const QString &carpeta, const QList<RegistroComandera> &registros, const QByteArray &cola = {})
    {
        QFile f(QDir(carpeta).filePath(QStringLiteral("Comanderas.cfg")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const RegistroComandera &r : registros) f.write(r.Bytes());
        f.write(cola);
    }
    // The port of the entry found, or nothing.
    std::optional<QString> busca(const QString &nombre)
    {
        // Has to start as false, because LeeConfigComandera sets the mark when it finds an entry
        // but does not clear it when it finds none.
        bool encontrada = false;
        LeeConfigComandera(encontrada, nombre);
        if (!encontrada) return std::nullopt;
        // The field comes back at its fixed width, \"COM2 \" for instance, and the filling is
        // taken off so that tests can compare with the bare port.
        return DLL_Utilidades::QuitaNulos(gRegistroComandera.Puerto);
    }

    QTemporaryDir dir;
    QByteArrayList anteriores_;
};

} // namespace

TEST_F(ArchivoComanderas, SinArchivoNoHayComanderaYNuncaDesmarcaLaEncontrada)
{
    // Neither folder holds a file yet, and that counts as no printer rather than as an error.
    EXPECT_EQ(busca({}), std::nullopt);
    EXPECT_FALSE(QFile::exists(QDir(programa()).filePath(QStringLiteral("Comanderas.cfg"))))
        << "the file is only read: a missing one is not created";
    // Repeats the look-up with the mark already set. A caller that reuses the variable would take
    // an old find for a new one.
    bool encontrada = true;
    LeeConfigComandera(encontrada, QStringLiteral("COCINA"));
    EXPECT_TRUE(encontrada);
}

TEST_F(ArchivoComanderas, UnArchivoDeMilBytesTieneUnRegistroYElRestoSeIgnora)
{
    // The 90 bytes after the record hold the start of an entry of this
    // workstation: not a whole record, so not read.
    const QByteArray resto = entrada(puesto(), QStringLiteral("BARRA"), QStringLiteral("COM7")).Bytes().left(90);
    // One record of 910 bytes plus the 90 loose ones makes 1000. The only whole record belongs to
    // another workstation, so a match could come only from misreading the tail.
    escribe(datos(), {entrada(QStringLiteral("OTRO|EQUIPO"), QStringLiteral("COCINA"), QStringLiteral("COM1"))}, resto);
    ASSERT_EQ(QFileInfo(QDir(datos()).filePath(QStringLiteral("Comanderas.cfg"))).size(), 1000);
    EXPECT_EQ(busca({}), std::nullopt);

    // Same length, but now the whole record is this workstation's. Finding COM2 shows that the
    // loose bytes neither spoil the record before them nor turn the file away.
    escribe(datos(), {entrada(puesto(), QStringLiteral("COCINA"), QStringLiteral("COM2"))}, resto);
    EXPECT_EQ(busca({}), QStringLiteral("COM2"));
    EXPECT_EQ(DLL_Utilidades::QuitaNulos(gRegistroComandera.Nombre), QStringLiteral("COCINA"));
}

TEST_F(ArchivoComanderas, UnaComanderaSinNombreNuncaSeElige)
{
    RegistroComandera nula = entrada(puesto(), QString(), QStringLiteral("COM1"));   // name never written: NULs
    // A name of blanks is a different case in the file from one of NULs, yet both have to count as
    // no name.
    RegistroComandera blancos = entrada(puesto(), QStringLiteral("     "), QStringLiteral("COM2"));
    // The two nameless entries come first and belong to this workstation. Taking simply the first
    // match would give COM1 or COM2; COM10 shows that they are passed over.
    escribe(datos(), {nula, blancos, entrada(puesto(), QStringLiteral("Cocina"), QStringLiteral("COM10"))});
    EXPECT_EQ(busca({}), QStringLiteral("COM10"));
    // A search for blanks behaves as one with no name: it takes the first named printer of the
    // workstation and does not match the entry whose name is blank.
    EXPECT_EQ(busca(QStringLiteral("  ")), QStringLiteral("COM10"));
    // \"COM10\" takes up all five characters of the port field, so there is no filling to mark its
    // end, and both digits must be read.
    EXPECT_EQ(NumeroPuertoComandera(gRegistroComandera.Puerto), 10);
}

TEST_F(ArchivoComanderas, ElPuestoYElNombreSeComparanSinMayusculas)
{
    const QString equipo = DLL_Sistema::NombreEquipo(), usuario = DLL_Sistema::NombreUsuario();
    // The second and third entries write this workstation with opposite mixtures of capitals, and
    // the third has blanks after it as well. All of that must be ignored, while the first entry
    // has the right printer name but another workstation.
    escribe(datos(), {entrada(QStringLiteral("OTRO|EQUIPO"), QStringLiteral("COCINA"), QStringLiteral("COM1")),
                      entrada(equipo.toUpper() + u'|' + usuario.toLower(), QStringLiteral("cocina"),
                              QStringLiteral("COM2")),
                      entrada(equipo.toLower() + u'|' + usuario.toUpper() + QStringLiteral("   "),
                              QStringLiteral("Barra"), QStringLiteral("COM3"))});
    EXPECT_EQ(busca(QStringLiteral("COCINA")), QStringLiteral("COM2"));
    EXPECT_EQ(busca(QStringLiteral("BARRA")), QStringLiteral("COM3"));
    // Both the second and third entries fit when no name is given, and the first in the file wins:
    // COM2, not COM3.
    EXPECT_EQ(busca({}), QStringLiteral("COM2"));
    // Another workstation's printer of that name is not this one's.
    escribe(datos(), {entrada(QStringLiteral("OTRO|EQUIPO"), QStringLiteral("COCINA"), QStringLiteral("COM1")),
                      entrada(puesto(), QStringLiteral("Barra"), QStringLiteral("COM3"))});
    // This workstation has a printer, but not of that name. The result is nothing, with no falling
    // back to Barra or to the COCINA of the other workstation.
    EXPECT_EQ(busca(QStringLiteral("Cocina")), std::nullopt);
    // A workstation written with blanks before it is not this one.
    escribe(datos(), {entrada(u' ' + puesto(), QStringLiteral("COCINA"), QStringLiteral("COM1"))});
    EXPECT_EQ(busca({}), std::nullopt);
}

TEST_F(ArchivoComanderas, LaCarpetaDeDatosVaAntesQueLaDelPrograma)
{
    escribe(programa(), {entrada(puesto(), QStringLiteral("COCINA"), QStringLiteral("COM1"))});
    // With no file in the data folder yet, the path falls back to the program folder.
    EXPECT_EQ(RutaComanderas(), QDir(programa()).filePath(QStringLiteral("Comanderas.cfg")));
    EXPECT_EQ(busca({}), QStringLiteral("COM1"));
    escribe(datos(), {entrada(puesto(), QStringLiteral("COCINA"), QStringLiteral("COM2"))});
    // The program folder's file is still there with COM1. The data folder's file replaces it as a
    // whole as soon as it exists; the path is worked out on each call.
    EXPECT_EQ(RutaComanderas(), QDir(datos()).filePath(QStringLiteral("Comanderas.cfg")));
    EXPECT_EQ(busca({}), QStringLiteral("COM2"));
}

TEST(RegistroComandera, LosCamposVanEnSuLugarYConSuRelleno)
{
    // Fixes the layout of the file on disk. Files already written depend on these positions, so a
    // field that is moved or widened shifts everything after it and makes them unreadable.
    RegistroComandera r;
    r.Puesto = QStringLiteral("PC1|CAJA");
    r.Nombre = QStringLiteral("COCINA");
    r.Puerto = QStringLiteral("COM3");
    r.ConTitulo = QStringLiteral("S");
    r.TextoPie = QStringLiteral("Gracias, vuelva pronto");
    r.PrecioAparte = QStringLiteral("s");
    const QByteArray b = r.Bytes();
    ASSERT_EQ(b.size(), 910);
    // The workstation takes up the first 254 bytes, so the name starts at 254; the port follows at
    // 404.
    EXPECT_EQ(b.mid(254, 6), QByteArray("COCINA"));
    // A field that has been assigned is filled with blanks up to its width, unlike one never
    // written, which stays as NULs.
    EXPECT_EQ(b.mid(404, 5), QByteArray("COM3 "));
    EXPECT_EQ(b.mid(409, 2), QByteArray(2, '\0')) << "a field never written is NUL-filled";
    EXPECT_EQ(b.at(411), 'S');
    EXPECT_EQ(b.mid(716, 22), QByteArray("Gracias, vuelva pronto"));
    // The one-letter fields keep the letter as it was given, here in lower case.
    EXPECT_EQ(b.at(907), 's');
    const RegistroComandera leido = RegistroComandera::DesdeBytes(b);
    EXPECT_EQ(DLL_Utilidades::QuitaNulos(leido.Puerto), QStringLiteral("COM3"));
    // A field of nothing but NULs reads back as an empty text once they are taken off.
    EXPECT_EQ(DLL_Utilidades::QuitaNulos(leido.Campo4), QString());
    // The ticket's names read the same fields.
    EXPECT_EQ(&leido.DetalleEnDosLineas(), &leido.PrecioAparte);
    // Addresses are compared, not texts: the accessor must return the member itself and not a copy
    // or another field that happens to hold the same text.
    EXPECT_EQ(&leido.Titulo(), &leido.TextoTitulo);
    EXPECT_EQ(DLL_Utilidades::QuitaNulos(leido.Pie()), QStringLiteral("Gracias, vuelva pronto"));
}

TEST(PuertoComandera, ElNumeroEsLoQueQuedaSinCom)
{
    const struct { const char *puerto; int numero; } buenos[] = {
        {"COM1", 1}, {"COM10", 10}, {"com3 ", 3}, {" COM 4", 4}, {"7", 7}};
    // \"COM\" is taken off in capitals or small letters, along with the blanks around the number,
    // so \" COM 4\" gives 4. A bare \"7\" is accepted as it is.
    for (const auto &c : buenos) EXPECT_EQ(NumeroPuertoComandera(QLatin1StringView(c.puerto)), c.numero) << c.puerto;
    // The NUL at the end stands for a port that comes from a fixed-width field with its filling
    // still on.
    EXPECT_EQ(NumeroPuertoComandera(QStringLiteral("COM2") + QChar(0)), 2);
    // Three kinds of refusal: no number at all (\"COMX\" and the empty text), a number below 1
    // (\"COM0\" and \"COM-1\"), and a name that is not a COM port. Each throws instead of giving a
    // number that a caller might open.
    for (const char *malo : {"COMX", "", "COM0", "COM-1", "LPT1"})
        EXPECT_THROW(NumeroPuertoComandera(QLatin1StringView(malo)), ErrorEjecucion) << malo;
}

TEST(PuertoComandera, ElTipoDeTicketSaleDelTipoDeComprobante)
{
    // CO marks the kitchen and BA or BR the bar, in capitals or not. PEX has an ending that means
    // neither, yet its type is still cut to PE with both marks off.
    const struct { const char *tc, *tipo; bool cocina, barra; } casos[] = {
        {"PECO", "PE", true, false}, {"PEBA", "PE", false, true}, {"pebr", "PE", false, true},
        {"PE", "PE", false, false}, {"PEX", "PE", false, false}, {"FC", "FC", false, false}};
    for (const auto &c : casos) {
        QString tipo;
        // Both start as true so that the cases expecting false show that the routine clears them.
        bool cocina = true, barra = true;
        TipoTicketComandera(QLatin1StringView(c.tc), tipo, cocina, barra);
        EXPECT_EQ(tipo, QLatin1StringView(c.tipo)) << c.tc;
        EXPECT_EQ(cocina, c.cocina) << c.tc;
        EXPECT_EQ(barra, c.barra) << c.tc;
    }
}

TEST(TicketComandera, NumerosYLineasDeImporte)
{
    // The tests' workstation writes decimals with ",".
    const struct { qint64 diezmilesimos; const char *texto; } numeros[] = {
        {0, "0,00"}, {1250, "0,12"}, {1350, "0,14"}, {-125000, "-12,50"}, {12345670000, "1234567,00"}};
    // Amounts are counted in ten-thousandths and written with two decimals, a tie going to the
    // even digit: 1250 is 0.1250 and gives 0,12, while 1350 is 0.1350 and gives 0,14. No thousands
    // mark is added, as 1234567,00 shows.
    for (const auto &n : numeros)
        EXPECT_EQ(NumeroComandera(Currency::desdeDiezmilesimos(n.diezmilesimos)), QLatin1StringView(n.texto));

    // The amount part is \"$ \" plus seven characters aligned to the right, nine in all, and the
    // text is cut or filled to what is left: 33 - 9 = 24, or 20 - 9 = 11 for Picada. 19601,00
    // needs eight characters, so its line grows to 34 instead of losing a digit.
    const struct { const char *texto; qint64 pesos; double ancho; const char *linea; } lineas[] = {
        {"Agua", 1500, 33, "Agua                    $ 1500,00"},
        {"Milanesa napolitana con papas", 19601, 33, "Milanesa napolitana con $ 19601,00"},   // a wider amount stays whole
        {"[2,00 X $ 3,50] Cafe", 7, 33, "[2,00 X $ 3,50] Cafe    $    7,00"},
        {"", 0, 33, "                        $    0,00"},
        {"Picada", 5, 20, "Picada     $    5,00"},
    };
    for (const auto &l : lineas) {
        const QString r = FormatoImporteComandera(QString::fromUtf8(l.texto), Currency::desdeEntero(l.pesos), l.ancho);
        EXPECT_EQ(r, QLatin1StringView(l.linea)) << l.texto;
    }
    // The sign uses up one of the seven characters of the amount, so a negative line keeps the
    // same width.
    EXPECT_EQ(FormatoImporteComandera(QStringLiteral("Cafe"), Currency::desdeEntero(-5), 33),
              QStringLiteral("Cafe                    $   -5,00"));
}

TEST(TicketComandera, LasDescripcionesLargasOcupanHastaTresLineas)
{
    const QString texto = QStringLiteral("123456789012345678901234567ABCDEFGHIJKLMNOPQRSTUVWXYZ!abcdefghijklmnopqrstuvwxyz@Z");
    // The lengths below depend on this one: three stretches of 27 characters, each with its own
    // kind of signs, and one more at the end.
    ASSERT_EQ(texto.size(), 82);
    const QString seis(6, u' ');
    // Tries both sides of each limit. At 27 characters one line is enough and at 28 the second
    // holds just \"A\"; 81 fills three lines and the 82nd character is dropped. Later lines are
    // set in by six blanks, the width of \"1,00  \", and an empty description still prints its
    // quantity.
    const struct { int largo; QStringList lineas; } casos[] = {
        {27, {QStringLiteral("1,00  123456789012345678901234567")}},
        {28, {QStringLiteral("1,00  123456789012345678901234567"), seis + QStringLiteral("A")}},
        {54, {QStringLiteral("1,00  123456789012345678901234567"), seis + QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ!")}},
        {81, {QStringLiteral("1,00  123456789012345678901234567"), seis + QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ!"),
              seis + QStringLiteral("abcdefghijklmnopqrstuvwxyz@")}},
        {82, {QStringLiteral("1,00  123456789012345678901234567"), seis + QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ!"),
              seis + QStringLiteral("abcdefghijklmnopqrstuvwxyz@")}},
        {0, {QStringLiteral("1,00  ")}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(LineasDetalleComandera(Currency::desdeEntero(1), texto.left(c.largo)), c.lineas) << c.largo;
}

TEST(ImpresorasInstaladas, ElNombreSinRedireccion)
{
    // Only a last group in brackets that starts with \"redir\", in any case, is removed, and just
    // once: HP keeps its first suffix. With \"(1)\" at the end, or with text after the bracket,
    // the name stays whole apart from the blanks around it.
    const struct { const char *nombre, *sin; } casos[] = {
        {"Laser 1 (redirected 2)", "Laser 1"},
        {"Laser 1 (Redireccionada 5)", "Laser 1"},
        {"Laser (1)", "Laser (1)"},
        {"Laser (redes) 2", "Laser (redes) 2"},
        {"  Laser 1  ", "Laser 1"},
        {"HP (redirected 2) (redirected 3)", "HP (redirected 2)"},
        {"Epson (redirected 2) (1)", "Epson (redirected 2) (1)"},
        {"Epson (REDIR 3)", "Epson"},
        {"", ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(NombreImpresoraSinRedireccion(QLatin1StringView(c.nombre)), QLatin1StringView(c.sin)) << c.nombre;
}

TEST(ImpresorasInstaladas, SeBuscaPrimeroElNombreExactoYDespuesSinRedireccion)
{
    struct Caso {
        QString nombre;
        QList<ImpresoraInstalada> instaladas;
        bool existe;
        QString encontrado, puerto;
    };
    const QList<ImpresoraInstalada> ninguna;
    // The first two cases have no name to look for: with no printers installed the answer is no,
    // with one installed it is yes, and in both the name asked for comes back unchanged.
    const QList<Caso> casos = {
        {QStringLiteral("  "), ninguna, false, QStringLiteral("  "), QStringLiteral("LPT1:")},
        {QString(), {{QStringLiteral("PDF"), {}}}, true, QString(), QStringLiteral("LPT1:")},
        // Only the redirected printer: its name and port.
        {QStringLiteral("Laser 1"), {{QStringLiteral("Laser 1 (redirected 2)"), QStringLiteral(" TS001 ")}}, true,
         QStringLiteral("Laser 1 (redirected 2)"), QStringLiteral("TS001")},
        // The other way round.
        {QStringLiteral("Laser 1 (redirected 2)"), {{QStringLiteral(" laser 1 "), QStringLiteral("usb://HP/Laser")}},
         true, QStringLiteral("laser 1"), QStringLiteral("usb://HP/Laser")},
        // The exact name wins wherever it is; the name and port stay as given.
        {QStringLiteral("Laser 1"),
         {{QStringLiteral("Laser 1 (redirected 2)"), QStringLiteral("TS001")}, {QStringLiteral("LASER 1"), {}}}, true,
         QStringLiteral("Laser 1"), QStringLiteral("LPT1:")},
        {QStringLiteral("Laser 2"), {{QStringLiteral("Laser 1 (redirected 2)"), QStringLiteral("TS001")}}, false,
         QStringLiteral("Laser 2"), QStringLiteral("LPT1:")},
        {QStringLiteral("Laser"), {{QStringLiteral("Laser (1)"), QStringLiteral("x")}}, false, QStringLiteral("Laser"),
         QStringLiteral("LPT1:")},
    };
    for (const Caso &c : casos) {
        // \"antes\" shows that the name found is written even when there is no match. The port
        // starts with a usable value because it is kept when there is no match or when the printer
        // found has no port of its own.
        QString encontrado = QStringLiteral("antes"), puerto = QStringLiteral("LPT1:");
        EXPECT_EQ(ExisteImpresora(c.nombre, encontrado, puerto, c.instaladas), c.existe) << c.nombre.toStdString();
        EXPECT_EQ(encontrado, c.encontrado) << c.nombre.toStdString();
        EXPECT_EQ(puerto, c.puerto) << c.nombre.toStdString();
    }
}

namespace {

// SQLite lets an INTEGER column hold text that is not a number, and the test of the copies relies
// on it to store '2 copias'. The SERVIDOR collation has to be registered on the connection before
// these columns can be compared.
const QString kEsquemaImpresion = QStringLiteral(
    "CREATE TABLE TA_CONFIG_IMP_CPTE (ID INTEGER PRIMARY KEY AUTOINCREMENT, TC VARCHAR(4) COLLATE SERVIDOR,"
    " LETRA VARCHAR(1) COLLATE SERVIDOR, USUARIO VARCHAR(255) COLLATE SERVIDOR, impresora VARCHAR(255) COLLATE SERVIDOR,"
    " CantCopias INTEGER, CantLineas INTEGER, DestinoDefault VARCHAR(100) COLLATE SERVIDOR);");

// The starting values are ones that no row supplies, so a test can tell a result left untouched
// from one set to empty or zero.
struct Montaje {
    QString impresora = QStringLiteral("sin leer");
    int copias = -1, lineas = -1;
    QString destino = QStringLiteral("sin leer");
};

// usuario is taken by reference because the routine writes the workstation into it when it arrives
// blank, and a test looks at that afterwards.
Montaje lee(const QString &tc, const QString &letra, QString &usuario)
{
    Montaje s;
    ObtieneImpresoraComprobante(tc, letra, s.impresora, s.copias, s.lineas, s.destino, usuario);
    return s;
}

} // namespace

TEST(ConfiguracionImpresion, LasCopiasSonElNumeroAlPrincipioDelTexto)
{
    // The number at the start is used and text without one counts as 0, as does NULL. Halves go to
    // the even number: 2.5 gives 2 and 3.5 gives 4.
    const struct { const char *valor; int copias; } casos[] = {
        {"'2 copias'", 2}, {"'abc'", 0}, {"''", 0}, {"NULL", 0}, {"'2.5'", 2}, {"'3.5'", 4}, {"3", 3}, {"' 4 '", 4}};
    for (const auto &c : casos) {
        // A new database for each value, so the table holds a single row and no earlier case can
        // answer for this one.
        ContextoPrueba p(kEsquemaImpresion);
        // The value goes in as it is written, quotes included, which is how the list can hold both
        // '3.5' and NULL. It fills the copies and the lines alike, so both columns are held to the
        // same rule.
        p.db.ejecuta(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, "
                                    "CantLineas, DestinoDefault) VALUES ('FC', 'A', NULL, ' Laser 1|LPT1: ', %1, %1, "
                                    "' Pantalla ')").arg(QLatin1StringView(c.valor)));
        QString usuario = QStringLiteral("OTRO|PUESTO");
        const Montaje s = lee(QStringLiteral("FC"), QStringLiteral("A"), usuario);
        EXPECT_EQ(s.copias, c.copias) << c.valor;
        EXPECT_EQ(s.lineas, c.copias) << c.valor;
        // The blanks stored around the printer and the destination are taken off.
        EXPECT_EQ(s.impresora, QStringLiteral("Laser 1|LPT1:"));
        EXPECT_EQ(s.destino, QStringLiteral("Pantalla"));
        EXPECT_TRUE(p.cajas.llamadas.isEmpty());
    }
}

TEST(ConfiguracionImpresion, LaFilaDelPuestoVaAntesQueLaDeTodos)
{
    ContextoPrueba p(kEsquemaImpresion);
    // Letter A has a row for everybody and an empty one for PC1|Ana; letter B has only the row of
    // PC1|Ana. Each look-up below depends on one of these combinations.
    p.db.ejecuta(QStringLiteral(
        "INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, CantLineas, DestinoDefault) VALUES "
        "('FC', 'A', NULL, 'Laser|', 2, 30, 'Pantalla'), ('FC', 'A', 'PC1|Ana', NULL, NULL, NULL, NULL), "
        "('FC', 'B', 'PC1|Ana', 'Ticket|COM1', 1, 0, 'Impresora')"));
    // The user's row, empty as it is.
    QString usuario = QStringLiteral("pc1|ANA");
    Montaje s = lee(QStringLiteral("FC"), QStringLiteral("A"), usuario);
    // The user's row wins even with nothing in it: its NULLs become an empty text and zeros, and
    // are not filled in from the row with \"Laser|\", 2 copies and 30 lines.
    EXPECT_EQ(s.impresora, QString());
    EXPECT_EQ(s.copias, 0);
    EXPECT_EQ(s.lineas, 0);
    EXPECT_EQ(s.destino, QString());
    // Another user: the row for everybody.
    usuario = QStringLiteral("PC2|Juan");
    s = lee(QStringLiteral("FC"), QStringLiteral("A"), usuario);
    EXPECT_EQ(s.impresora, QStringLiteral("Laser|"));
    EXPECT_EQ(s.copias, 2);
    EXPECT_EQ(s.lineas, 30);
    // No row at all: no printer, no copies, the lines and destination kept.
    s = lee(QStringLiteral("FC"), QStringLiteral("B"), usuario);
    EXPECT_EQ(s.impresora, QString());
    EXPECT_EQ(s.copias, 0);
    // Still the starting value from Montaje. With no row the routine resets the printer and the
    // copies but does not touch the lines or the destination, so a caller has to give those two a
    // value beforehand.
    EXPECT_EQ(s.lineas, -1);
    EXPECT_EQ(s.destino, QStringLiteral("sin leer"));
    // A blank user is this workstation, as the system names it.
    usuario = QStringLiteral("   ");
    lee(QStringLiteral("FC"), QStringLiteral("A"), usuario);
    EXPECT_EQ(usuario, DLL_Sistema::NombreEquipo() + u'|' + DLL_Sistema::NombreUsuario());
    // Values are data, never statement text.
    usuario = QStringLiteral("x' OR '1'='1");
    s = lee(QStringLiteral("FC"), QStringLiteral("B"), usuario);
    // Letter B has a row for PC1|Ana. If the quote in the user ended the text inside the
    // statement, the condition would hold for that row and \"Ticket|COM1\" would come back.
    EXPECT_EQ(s.impresora, QString());
    EXPECT_TRUE(p.cajas.llamadas.isEmpty());
}

TEST(ConfiguracionImpresion, UnFalloSeInformaConElNombreDeLaRutina)
{
    // Without the table the query itself fails, which is different from finding no row: a missing
    // row is silent, a failure is reported.
    ContextoPrueba p;   // no set-up table
    QString usuario = QStringLiteral("PC1|Ana");
    const Montaje s = lee(QStringLiteral("FC"), QStringLiteral("A"), usuario);
    // Exactly one box, and the test stops here otherwise because the next lines read the first
    // one.
    ASSERT_EQ(p.cajas.llamadas.size(), 1);
    EXPECT_TRUE(p.cajas.llamadas[0].titulo.contains(QStringLiteral("ObtieneImpresoraComprobante")));
    EXPECT_TRUE(p.cajas.llamadas[0].mensaje.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error")));
    EXPECT_EQ(s.impresora, QStringLiteral("sin leer")) << "Abort leaves the results as they were";
}
