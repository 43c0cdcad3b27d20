// What the toolbars read of the workstation: the launch text, the names that
// key the look-ups, the settings file and the colour style kept in it.

#include "apoyo_barra.h"

#include "ui/toolbars/mod_utilnetbar.h"

using namespace ModUtilNetBar;

namespace {

// Comparing std::string with const char * compares the characters, and a failed check prints
// readable text.
std::string S(const QString &t) { return t.toStdString(); }

// Builds a workstation in memory so that the cases state their own inputs. The defaults are empty
// strings, which the look-ups treat as nothing found.
Entorno EntornoDe(const char *linea, QHash<QString, QString> variables = {}, const char *usuarioSistema = "",
                  const char *equipo = "")
{
    Entorno e;
    e.lineaComandos = QString::fromUtf8(linea);
    e.variables = std::move(variables);
    e.usuarioSistema = QString::fromUtf8(usuarioSistema);
    e.equipo = QString::fromUtf8(equipo);
    return e;
}

} // namespace

TEST(AjustesBarra, ClaveDelTextoDeLanzamiento)
{
    // Blanks and quotes around a value are dropped while the blank inside "Base Uno" stays. An
    // absent key and an empty line both give empty text.
    const std::pair<const char *, const char *> casos[] = {
        {"@server=SRV;@dbname= \"Base Uno\" ;@usuario=OPER1", "Base Uno"},
        {"@server=SRV; @DbName=Ventas", "Ventas"},            // any case, last item without ";"
        {"@dbname=Z", "Z"},
        {"@server=SRV;@dbname ;@usuario=x", ""},              // no "=": empty
        {"@server=SRV;@usuario=x", ""},
        {"", ""},
        // A longer key is not the key: only a whole "@dbname" item counts.
        {"@dbname2=X;@dbname=Y", "Y"},
    };
    for (const auto &[linea, valor] : casos)
        EXPECT_EQ(S(LeerParametroLinea(QString::fromUtf8(linea), QStringLiteral("@dbname"))), valor) << linea;
    // A key made of blanks finds nothing, even on a line that does hold an item.
    EXPECT_EQ(LeerParametroLinea(QStringLiteral("@dbname=Y"), QStringLiteral("  ")), QString());
}

TEST(AjustesBarra, UsuarioYBaseDeDatos)
{
    struct Caso {
        Entorno e;
        const char *usuario, *base, *equipo;
    };
    // These cases fix the order of the sources. USERNAME beats the system user, "@dbname" beats
    // the variables, and COMPUTERNAME beats the host name. A blank TVM_DBNAME counts as missing,
    // so GDBNAME supplies "g" before DBNAME is looked at. With no source left, user and database
    // become "DEFAULT" but the computer stays empty.
    const Caso casos[] = {
        {EntornoDe("@dbname= \"Base Uno\" ;", {{"USERNAME", " ana "}, {"TVM_DBNAME", "x"}}, "root", "host"), "ana",
         "Base Uno", "host"},
        {EntornoDe("", {{"TVM_DBNAME", " "}, {"GDBNAME", "g"}, {"DBNAME", "d"}, {"COMPUTERNAME", "PC9"}}, "juan", "host"),
         "juan", "g", "PC9"},
        {EntornoDe("@dbname2=X", {{"DBNAME", " d "}}), "DEFAULT", "d", ""},
        {EntornoDe("@server=s"), "DEFAULT", "DEFAULT", ""},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(S(UsuarioEstilo(c.e)), c.usuario);
        EXPECT_EQ(S(BaseDatosEstilo(c.e)), c.base);
        EXPECT_EQ(S(EquipoEstilo(c.e)), c.equipo);
    }
}

TEST(AjustesBarra, CarpetasYRutas)
{
    // A path that already ends in either kind of slash gets no second one. A blank path must stay
    // empty: adding a slash to it would turn "no folder" into the root folder.
    const std::pair<const char *, const char *> barras[] = {
        {"C:/data/", "C:/data/"}, {" /opt/suite ", "/opt/suite/"}, {"C:\\data\\", "C:\\data\\"}, {"   ", ""}, {"", ""}};
    for (const auto &[ruta, r] : barras) EXPECT_EQ(S(AgregaBarraFinal(QString::fromUtf8(ruta))), r) << ruta;
    // Paths that hold a separator come back trimmed and otherwise unchanged, backslashes included.
    EXPECT_EQ(RutaArchivoIni(QStringLiteral(" /etc/x.ini ")), QStringLiteral("/etc/x.ini"));
    EXPECT_EQ(RutaArchivoIni(QStringLiteral("a\\b.ini")), QStringLiteral("a\\b.ini"));
    EXPECT_EQ(RutaArchivoIni(QStringLiteral("  ")), QString());
}

class AjustesBarraArchivo : public PruebaBarra {};

TEST_F(AjustesBarraArchivo, EstiloDeUnaSeccion)
{
    // The value is read as a number and rounded with halves going to the even neighbour, so 2.5
    // gives 2 and 3.5 gives 4. Text that is no number gives 0, a usable index, whereas an empty
    // value or one outside 0 to 99 gives -1.
    const std::pair<const char *, int> casos[] = {
        {"2", 2}, {" 3 ", 3}, {"abc", 0}, {"2.5", 2}, {"3.5", 4}, {"99", 99},
        {"-1", -1}, {"100", -1}, {"70000", -1}, {"", -1},
    };
    for (const auto &[valor, indice] : casos) {
        EscribeIni(QByteArray("[OPER1Styles]\nStyles=") + valor + "\n");
        // The section is written as OPER1Styles and asked for as oper1styles, so the match must
        // ignore case.
        EXPECT_EQ(EstiloDeSeccion(QStringLiteral("hb725lt.ini"), QStringLiteral("oper1styles")), indice) << valor;
    }
    EXPECT_EQ(EstiloDeSeccion(QStringLiteral("hb725lt.ini"), QStringLiteral("  ")), -1);
    // An empty value reads as the default.
    EscribeIni("[A]\nFont=\n");
    EXPECT_EQ(LeerIni(QStringLiteral("hb725lt.ini"), QStringLiteral("a"), QStringLiteral("font"), QStringLiteral("Segoe UI")),
              QStringLiteral("Segoe UI"));
}

TEST_F(AjustesBarraArchivo, PrimeraSeccionStylesComoEstaEscrita)
{
    // Blanks inside the brackets are part of the name: " Otro Styles " does
    // not end in "Styles".
    EscribeIni("[General]\nx=1\n[ Otro Styles ]\n[ Mio Styles]\n[OPER1Styles]\nStyles=2\n");
    // File order decides: OPER1Styles also qualifies but stands later. The leading blank of the
    // name is returned with it.
    EXPECT_EQ(PrimeraSeccionStyles(QStringLiteral("hb725lt.ini")), QStringLiteral(" Mio Styles"));
    EscribeIni("[General]\n");
    EXPECT_EQ(PrimeraSeccionStyles(QStringLiteral("hb725lt.ini")), QString());
    EXPECT_EQ(PrimeraSeccionStyles(QStringLiteral("no_existe.ini")), QString());
}

TEST_F(AjustesBarraArchivo, EstiloDelPuesto)
{
    // The workstation: user oper1 on computer PC1, system user "sys".
    const Entorno e = EntornoDe("", {{"USERNAME", "oper1"}, {"COMPUTERNAME", "PC1"}}, "sys", "host");
    struct Caso {
        const char *nombre;
        const char *ini;            // nullptr: no settings file
        const char *usuario, *base;
        int estilo;
    };
    // The style returned is the stored index plus one, so Styles=2 gives 3. The user section is
    // tried before the one for computer and user, wherever they stand in the file: in "the first
    // candidate wins" the answer 3 comes from [OPER1Styles]. A missing or invalid value moves the
    // search on to the next source.
    const Caso casos[] = {
        {"no settings file: the suite reader's default 0", nullptr, "", "ventas", 1},
        {"user section", "[OPER1Styles]\nStyles=2\n", "oper1", "ventas", 3},
        {"computer and user", "[PC1|OPER1Styles]\nStyles=3\n", "", "ventas", 4},
        {"user and database", "[OPER1_VENTASStyles]\nStyles=4\n", "", "ventas", 5},
        {"computer, user and database", "[PC1|OPER1_VENTASStyles]\nStyles=0\n", "", "ventas", 1},
        {"database twice", "[VENTAS_VENTASStyles]\nStyles=2\n", "nadie", "ventas", 3},
        {"the first candidate wins", "[PC1|OPER1Styles]\nStyles=3\n[OPER1Styles]\nStyles=2\n", "", "ventas", 3},
        {"an invalid value goes on", "[OPER1Styles]\nStyles=100\n[PC1|OPER1Styles]\nStyles=4\n", "", "ventas", 5},
        {"first Styles section of the file", "[x]\n[OtroStyles]\nStyles=2\n", "", "ventas", 3},
        {"index 1 is style 2", "[OPER1Styles]\nStyles=1\n", "", "ventas", 2},
        {"2.5 reads as 2", "[OPER1Styles]\nStyles=2.5\n", "", "ventas", 3},
        {"system user's section", "[OtroStyles]\n[SYSStyles]\nStyles=3\n", "", "ventas", 4},
        {"then UtilNetBar_ of the database",
         "[OtroStyles]\n[SYSStyles]\nStyles=\n[UtilNetBar_VENTAS]\nEstilo=3\n", "", "ventas", 4},
        {"else 4", "[OtroStyles]\n[SYSStyles]\nStyles=\n", "", "ventas", 5},
    };
    for (const Caso &c : casos) {
        // The cases share one settings file, so the case without a file has to delete it or it
        // could read what another case left.
        if (c.ini) EscribeIni(c.ini);
        else QFile::remove(Carpeta(QStringLiteral("hb725lt.ini")));
        EXPECT_EQ(ObtenerEstilo(QString::fromUtf8(c.usuario), QString::fromUtf8(c.base), e), c.estilo) << c.nombre;
    }
    // Indexes 0 to 4 become styles 1 to 5. Any index tested outside that range, negative or too
    // large for 16 bits, gives style 2.
    const std::pair<double, int> mapa[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 2}, {-1, 2}, {70000, 2}};
    for (const auto &[indice, estilo] : mapa) EXPECT_EQ(MapearEstilo(indice), estilo) << indice;
}
