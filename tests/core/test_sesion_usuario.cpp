// The application user, the session rows, the status-bar panels and the
// most-used settings, on the demo database.

#include "core/acceso_usuario.h"
#include "core/color_win.h"
#include "core/configuracion.h"
#include "core/mas_usadas.h"
#include "demo_prueba.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStatusBar>

namespace {

using SesionUsuario = EntornoDemo;

// Runs each name and password against the demo's users and checks both the answer and what it
// leaves in the session.
TEST_F(SesionUsuario, UsuarioValidoPorCasos)
{
    // The start returns a value only when it fails, so an empty result means the session and its
    // database are ready.
    ASSERT_FALSE(arranca(kLanzamientoDemo).has_value());
    // This user's password is right and it is an administrator, so only its other system can make
    // the login fail.
    ctx.gBase().EjecutaSQL(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password, Administrador) "
                                          "VALUES ('AJENO', 'RUMBEL', ?, 1)"),
                           {DLL_Utilidades::CodificaClave(QStringLiteral("ajeno"))});
    struct Caso { const char *usuario, *clave; bool valido, administrador; };
    const Caso casos[] = {
        {"ADMIN", "admin", true, true},
        {"admin", "ADMIN", true, true},            // the stored password in another case
        {" VENDEDOR1 ", "vendedor", true, false},  // the name is looked up trimmed
        {"ADMIN", "mala", false, false},
        {"NADIE", "x", false, false},
        {"AJENO", "ajeno", false, false},          // a user of another system
        {"ADMIN' OR '1'='1", "x", false, false},   // the name is a value, not SQL
    };
    for (const Caso &c : casos) {
        // Both fields are reset for each case, so no case can pass on what the one before it left.
        // A valid name is kept as it was typed: " VENDEDOR1 " stays with its blanks, although the
        // lookup trims it.
        ctx.sesion.gUsuarioSistema = QStringLiteral("ANTES");
        ctx.sesion.gAdministrador = false;
        const bool v = UsuarioValido(QString::fromLatin1(c.usuario), QString::fromLatin1(c.clave));
        EXPECT_EQ(v, c.valido) << c.usuario;
        // Only a valid user becomes the session's user.
        EXPECT_EQ(ctx.sesion.gUsuarioSistema.toStdString(), c.valido ? c.usuario : "ANTES") << c.usuario;
        EXPECT_EQ(ctx.sesion.gAdministrador, c.administrador) << c.usuario;
    }
}

// A program's name is turned into the form name used for its session row, with two flags: whether
// a task is looked up for it, and whether it gets a row at all.
TEST(ProgramaSesion, NombresNormalizados)
{
    struct Caso { const char *programa, *formulario; bool buscaTarea, registra; };
    // The rules differ by name. FS_V_BRUNDELh loses its prefix and its final h, while FS_V_TOSKELH
    // loses only the H; V_BRUNDELPDVGEP stops at V_BRUNDELPDVG, and EM_PRATEL becomes a quite
    // different name. EM_Gulvar is the one case here that gets no row.
    const Caso casos[] = {
        {"V_TESKA", "V_TESKA", true, true},         {"FS_V_BRUNDELh", "V_BRUNDEL", true, true},
        {"v_brundelpdv", "V_BRUNDEL", true, true},  {"V_BRUNDELPDVGEP", "V_BRUNDELPDVG", true, true},
        {"FS_V_TOSKELH", "FS_V_TOSKEL", true, true}, {"EM_PRATEL", "Velnorap", true, true},
        {"UTLKROVENH", "UTLKROVEN", true, true},     {"TIMERKASTEL", "TIMERKASTEL", false, true},
        {"qxmapa", "qxmapa", false, true},           {"EM_Gulvar", "EM_Gulvar", true, false},
    };
    for (const Caso &c : casos) {
        const ProgramaSesion p = NormalizaPrograma(QString::fromLatin1(c.programa));
        EXPECT_EQ(p.formulario.toStdString(), c.formulario) << c.programa;
        EXPECT_EQ(p.buscaTarea, c.buscaTarea) << c.programa;
        EXPECT_EQ(p.registra, c.registra) << c.programa;
    }
}

// Applies the flags of NormalizaPrograma to real rows: no row for EM_Gulvar, a row without a task
// for TIMERKASTEL, and a row with a task for FS_V_BRUNDELh under its normalized name.
TEST_F(SesionUsuario, FilasDeSesionPorPrograma)
{
    ASSERT_FALSE(arranca(kLanzamientoDemo).has_value());
    // Starts from an empty table, so that the rows counted and listed below come only from these
    // calls.
    ctx.gBase().EjecutaSQL(QStringLiteral("DELETE FROM Control_Acceso"));
    RegistraIngresoTarea(QStringLiteral("EM_Gulvar"));
    EXPECT_EQ(cuenta(QStringLiteral("Control_Acceso")), 0);
    RegistraIngresoTarea(QStringLiteral("TIMERKASTEL"));
    RegistraIngresoTarea(QStringLiteral("FS_V_BRUNDELh"));
    Recordset rs;
    ASSERT_TRUE(ctx.gBase().AbreRecordset(QStringLiteral("SELECT Formulario, Tarea FROM Control_Acceso ORDER BY id"), rs));
    QStringList filas;
    for (; !rs.Eof(); rs.MoveNext()) filas << rs.valor(0).toString() + u'|' + rs.valor(1).toString();
    // No rights for V_BRUNDEL and the database's own login: the task is this program.
    EXPECT_EQ(filas.join(u',').toStdString(), "TIMERKASTEL|,V_BRUNDEL|V_TESKA");
    // The session keeps the id of the last row it registered, here the one for V_BRUNDEL.
    EXPECT_EQ(ctx.sesion.gIdControlAcceso, valor(QStringLiteral("SELECT MAX(id) FROM Control_Acceso")).toLongLong());
}

TEST_F(SesionUsuario, PanelesDeLaBarra)
{
    // The launch text names cash box 7, which the CAJA panel must show with a description made for
    // it.
    ASSERT_FALSE(arranca(QStringLiteral("@Server=SQLITE; @DbName=DEMO; @UsuarioLogeado=ADMIN; @Password=admin; @Caja=7;"))
                     .has_value());
    // The VERSION panel takes its text from the application, so this has to be set before the
    // panels are filled.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
    QStatusBar barra;
    barra.resize(1000, 20);
    CreaPanelesSesion(&barra);
    MuestraDatosSesion(&barra, QStringLiteral("Listo"));
    // Panels are found by object name, so the names CreaPanelesSesion gives its labels are part of
    // what is tested. A missing one would be a null pointer here.
    auto panel = [&](const char *n) { return barra.findChild<QLabel *>(QLatin1StringView(n))->text(); };
    EXPECT_EQ(panel("MENSAJE"), QStringLiteral("Listo"));
    EXPECT_EQ(panel("SERVER"), QStringLiteral("Srv: SQLITE"));
    EXPECT_EQ(panel("USUARIO"), QStringLiteral("Uid: ADMIN"));
    EXPECT_EQ(panel("BASEDEDATOS"), QStringLiteral("Db: DEMO"));
    EXPECT_EQ(panel("VERSION"), QStringLiteral("V.1.2.3"));
    // A cash box with no description gets one, in its stored width.
    EXPECT_EQ(panel("CAJA"), QStringLiteral("7 CAJA 7"));
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRIPCION FROM V_TA_CAJAS WHERE IdCajas = '   7'")).toString(),
              QStringLiteral("CAJA 7"));
    EXPECT_EQ(barra.findChild<QLabel *>(QStringLiteral("CAJA"))->toolTip(), QStringLiteral("7 CAJA 7"));

    // A second call changes only the message.
    ctx.sesion.gCaja = QStringLiteral("1");
    MuestraDatosSesion(&barra, QStringLiteral("Otra cosa"));
    EXPECT_EQ(panel("MENSAJE"), QStringLiteral("Otra cosa"));
    EXPECT_EQ(panel("CAJA"), QStringLiteral("7 CAJA 7"));

    // A new bar has nothing filled in, so it reads the session as it is now and shows box 1 with
    // the description from the table.
    QStatusBar otra;
    CreaPanelesSesion(&otra);
    MuestraDatosSesion(&otra, QString());
    EXPECT_EQ(otra.findChild<QLabel *>(QStringLiteral("CAJA"))->text(), QStringLiteral("1 CAJA 1 - Casa Central"));
    EXPECT_EQ(cuenta(QStringLiteral("V_TA_CAJAS")), 4);
}

// Puts the same stored text through the different readings, because settings do not agree on what
// counts as yes.
TEST(LecturaCfg, ReglasDeLectura)
{
    struct Caso { const char *valor; bool si, siRecortado, noNo; int entero; };
    // " SI" is where the two yes readings part: the exact one refuses the blank and the trimmed
    // one accepts it. X is on only for SwitchNoNo, which takes anything but blank or no. Entero
    // reads the leading number, so " 12abc" gives 12 and a text without one gives 0.
    const Caso casos[] = {
        {"SI", true, true, true, 0},     {"si", true, true, true, 0},  {" SI", false, true, true, 0},
        {" ", false, false, false, 0},   {"NO", false, false, false, 0}, {"no", false, false, false, 0},
        {"X", false, false, true, 0},    {"2025", false, false, true, 2025}, {" 12abc", false, false, true, 12},
    };
    for (const Caso &c : casos) {
        const QString v = QString::fromLatin1(c.valor);
        EXPECT_EQ(LecturaCfg::SwitchSi(v), c.si) << c.valor;
        EXPECT_EQ(LecturaCfg::SwitchSiRecortado(v), c.siRecortado) << c.valor;
        EXPECT_EQ(LecturaCfg::SwitchNoNo(v), c.noNo) << c.valor;
        EXPECT_EQ(LecturaCfg::Entero(v), c.entero) << c.valor;
    }
    // Red is in the lowest byte: 230 + 243 * 256 + 255 * 65536 = 16774118.
    EXPECT_EQ(LecturaCfg::Color(QStringLiteral("16774118")), ColorWin::RGB(230, 243, 255));
    EXPECT_TRUE(EsProgramaDeVentas(QStringLiteral("fs_v_brundelh")));
    EXPECT_FALSE(EsProgramaDeVentas(QStringLiteral("V_TESKA")));
}

// Changes rows of the settings table, loads them with CfgMasUsadas and looks at the session and at
// MasUsadas. The values come from the last load, so a changed row counts only after another call.
TEST_F(SesionUsuario, AjustesMasUsados)
{
    ASSERT_FALSE(arranca(kLanzamientoDemo).has_value());
    DLL_BaseDatos &base = ctx.gBase();
    // Deletes the key before inserting it, which leaves a single row for it. A null text only
    // deletes, and so stands for a setting that is missing.
    auto ajusta = [&](const char *clave, const QString &v) {
        base.EjecutaSQL(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ?"), {QString::fromLatin1(clave)});
        if (!v.isNull())
            base.EjecutaSQL(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', ?, ?)"),
                            {QString::fromLatin1(clave), v});
    };
    // No colours at all: the table gets them, the session uses them.
    ajusta("CFondo", QString());
    ajusta("CLetra", QString());
    ajusta("MADERERA", QStringLiteral("X"));
    // The same " SI" goes to two settings on purpose: this one needs the exact text and stays off,
    // while RazonSocialPorUneg trims it and is on.
    ajusta("MostrarStockenConsultas", QStringLiteral(" SI"));
    ajusta("RazonSocialPorUneg", QStringLiteral(" SI"));
    ajusta("CantidadDecimalesVentas", QStringLiteral("4"));
    CfgMasUsadas();
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'CFONDO'")).toString(),
              QStringLiteral("16774118"));
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'CLETRA'")).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(ctx.sesion.gCFondo, QColor(230, 243, 255));
    EXPECT_EQ(ctx.sesion.gCLetra, QColor(0, 0, 0));
    const ValoresMasUsados &m = MasUsadas();
    EXPECT_TRUE(m.gMaderera);
    EXPECT_FALSE(m.gMostrarStockenConsultas);
    EXPECT_TRUE(m.gRazonSocialPorUneg);
    EXPECT_EQ(ctx.sesion.gCantidadDecimales, QStringLiteral("2")) << "this program is not a sales program";
    EXPECT_TRUE(m.gUsaFacturaProforma == false);

    // Cyan: the session uses the light blue; the table keeps cyan.
    ajusta("CFondo", QString::number(ColorWin::RGB(0, 255, 255)));
    // Any text but a no turned this setting on with X above; a lower-case no turns it off.
    ajusta("MADERERA", QStringLiteral("no"));
    // V_BRUNDEL is a sales program, so this load takes the 4 decimals of CantidadDecimalesVentas
    // that the first one passed over.
    ctx.sesion.gNombrePrograma = QStringLiteral("V_BRUNDEL");
    ajusta("UsaFacturaProforma", QStringLiteral("SI"));
    CfgMasUsadas();
    EXPECT_EQ(ctx.sesion.gCFondo, QColor(230, 243, 255));
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'CFondo'")).toString(),
              QString::number(ColorWin::RGB(0, 255, 255)));
    EXPECT_FALSE(MasUsadas().gMaderera);
    EXPECT_EQ(ctx.sesion.gCantidadDecimales, QStringLiteral("4"));
    EXPECT_TRUE(MasUsadas().gUsaFacturaProforma) << "ADMIN's verproforma";
    ctx.sesion.gNombrePrograma = QStringLiteral("V_TESKA");

    // A user without a row: the business unit "   1".
    ctx.sesion.gUsuarioSistema = QStringLiteral("SIN_FILA");
    // Cleared first, so the unit found below can only have been set by the load.
    ctx.sesion.gUNegocio.clear();
    CfgMasUsadas();
    EXPECT_EQ(ctx.sesion.gUNegocio, QStringLiteral("   1"));
}

} // namespace
