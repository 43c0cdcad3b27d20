// The start-up step on the demo database: a login that succeeds, one that
// fails three times, one retried through the connection dialog, and the
// session rows they leave; the launch-text cases; the statistics database.

#include "core/acceso_usuario.h"
#include "core/definiciones_busqueda.h"
#include "core/lanzamiento.h"
#include "core/mas_usadas.h"
#include "demo_prueba.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"

#include <QDir>
#include <QFileInfo>

namespace {

using Arranque = EntornoDemo;

TEST_F(Arranque, LoginCorrectoRegistraLaSesion)
{
    // An empty optional means the start succeeded; a FinPrograma holds the reason why the program
    // must end.
    const std::optional<FinPrograma> fin = arranca(kLanzamientoDemo);
    ASSERT_FALSE(fin.has_value()) << fin->descripcion.toStdString();
    const EstadoSesion &s = ctx.sesion;
    EXPECT_EQ(s.gUsuarioSistema, QStringLiteral("ADMIN"));
    EXPECT_TRUE(s.gAdministrador);
    EXPECT_EQ(s.gCaja, QStringLiteral("1"));
    EXPECT_EQ(s.gTimeOut, 45);
    EXPECT_TRUE(ctx.gBaseEstadisticas().Conectado());
    EXPECT_EQ(ctx.gBase().conexion().IsolationLevel(), 256);
    EXPECT_EQ(s.gTablaConfiguracion, QStringLiteral("ta_configuracion"));
    EXPECT_EQ(s.gCantidadDecimales, QStringLiteral("2"));
    EXPECT_EQ(s.gPeriodo, 2025);
    // The unit is kept padded with blanks on the left to four characters, and the blanks count in
    // the comparison.
    EXPECT_EQ(s.gUNegocio, QStringLiteral("   1"));
    EXPECT_TRUE(s.gDSN.startsWith(QStringLiteral("DSN=DEMO; UID=DEMO; PWD=")));
    // The launch text alone is enough here: neither the connection dialog nor a message box may
    // appear.
    EXPECT_TRUE(dialogo->mostrados.isEmpty());
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    // One banner is opened for the whole start and closed as its last event.
    EXPECT_EQ(cartel.eventos.join(u'\n').toStdString(),
              "inicio:Conectando Base de Datos:0\nmostrar:Iniciando Aplicacion|V_TESKA|Espere por favor\ncerrar");

    // The session-start row.
    ASSERT_EQ(cuenta(QStringLiteral("Control_Acceso")), 1);
    Recordset rs;
    ASSERT_TRUE(ctx.gBase().AbreRecordset(QStringLiteral("SELECT * FROM Control_Acceso"), rs));
    // The session keeps the id of its own row, which the close-down later uses to find the row to
    // complete.
    EXPECT_EQ(rs.valor(QStringLiteral("id")).toLongLong(), s.gIdControlAcceso);
    EXPECT_EQ(rs.valor(QStringLiteral("Maquina")).toString(), DLL_Sistema::NombreEquipo().trimmed().toUpper());
    EXPECT_EQ(rs.valor(QStringLiteral("Usuario")).toString(), QStringLiteral("ADMIN"));
    EXPECT_EQ(rs.valor(QStringLiteral("Formulario")).toString(), QStringLiteral("V_TESKA"));
    EXPECT_EQ(rs.valor(QStringLiteral("Tarea")).toString(), QStringLiteral("ANALISIS DE VENTAS Y CRM"));
    EXPECT_EQ(rs.valor(QStringLiteral("NombreUsuario")).toString(), QStringLiteral("ADMIN"));
    EXPECT_EQ(rs.valor(QStringLiteral("Ingreso")).toString().size(), 14);   // dd/mm/yy hh:mm
    // A null end marks a session still open; RegistraEgreso fills it further down.
    EXPECT_TRUE(rs.valor(QStringLiteral("EGRESO")).isNull());
    rs.Close();

    // The lookup definitions were missing: the defaults are written, in the
    // user's data folder, for the user's eyes alone.
    const QString kvz = QDir(DLL_Sistema::CarpetaDatosUsuario()).filePath(QStringLiteral("consultas.kvz"));
    // 11 default records of 1202 bytes each (1200 of fields and a line break) make 13222.
    EXPECT_EQ(QFileInfo(kvz).size(), 13222);
    // The owner's read and write bits are masked out, so a bit left over would mean access for the
    // group, for others, or execution.
    EXPECT_EQ(QFile::permissions(kvz) & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                          QFileDevice::WriteUser),
              QFileDevice::Permissions());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("consultas.kvz")))) << "nothing in the program folder";

    // A second window loading: no new connection, another session row, the launch values kept.
    QString oracle;
    // The text names another database and Caja 9, yet Caja stays 1 and the database stays DEMO.
    // Only the row count moves, from 1 to 2.
    VerificaConexion(servicios, false, QStringLiteral("@Server=SQLITE; @DbName=OTRA; @Caja=9;"), oracle);
    EXPECT_EQ(s.gCaja, QStringLiteral("1"));
    EXPECT_EQ(ctx.gBase().BaseDeDatos, QStringLiteral("DEMO"));
    EXPECT_EQ(cuenta(QStringLiteral("Control_Acceso")), 2);

    // Close-down: the latest row gets its end, once; the components go in order.
    const qint64 ultima = s.gIdControlAcceso;
    RegistraEgreso();
    const QVariant egreso = valor(QStringLiteral("SELECT EGRESO FROM Control_Acceso WHERE id = ?"), {ultima});
    EXPECT_EQ(egreso.toString().size(), 14);
    // Registered in the opposite order to their numbers, so the checks below prove that 3 is
    // released before 4 whatever the order of registration.
    ctx.registraLiberacion(4, QStringLiteral("gTexto"), [] {});
    ctx.registraLiberacion(3, QStringLiteral("gDisplay"), [] {});
    const QStringList liberados = CierraSesion();
    EXPECT_LT(liberados.indexOf(QStringLiteral("gDisplay")), liberados.indexOf(QStringLiteral("gTexto")));
    EXPECT_LT(liberados.indexOf(QStringLiteral("gTexto")), liberados.indexOf(QStringLiteral("gBase")));
    // indexOf gives -1 for a missing name, which would pass the "less than" checks. With this one
    // at 0 or more, the other two must be present as well.
    EXPECT_GE(liberados.indexOf(QStringLiteral("gDisplay")), 0);
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    // CierraSesion has released the session's own database, so the rows are read back through a
    // separate connection to the same database file.
    DLL_BaseDatos aparte;
    aparte.Servidor = QStringLiteral("SQLITE");
    aparte.BaseDeDatos = dir.filePath(QStringLiteral("DEMO.db"));
    bool blanco = false;
    aparte.OpenServerADODB(blanco, 3, QString());
    Recordset rs2;
    ASSERT_TRUE(aparte.AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso WHERE EGRESO IS NOT NULL"), rs2));
    // Two rows were written, but only the latest got its end.
    EXPECT_EQ(rs2.valor(0).toInt(), 1);
}

// The start lets the caller's work run between its longer steps: before
// connecting, once connected, once the user is accepted and once the
// session is recorded, the banner still open.
TEST_F(Arranque, EntrePasosCorreDuranteElArranque)
{
    QStringList vistos;
    // Each call notes three states as one text, such as "conectada/sin registrar/cartel". The
    // banner counts as open when the last event is something other than "cerrar".
    servicios.entrePasos = [&] {
        vistos << QStringLiteral("%1/%2/%3")
                      .arg(ctx.gBase().Conectado() ? u"conectada" : u"sin conectar")
                      .arg(ctx.sesion.gIdControlAcceso != 0 ? u"registrada" : u"sin registrar")
                      .arg(cartel.eventos.isEmpty() || cartel.eventos.last() == u"cerrar" ? u"sin cartel" : u"cartel");
    };
    ASSERT_FALSE(arranca(kLanzamientoDemo).has_value());
    // The second and third notes are equal because accepting the user changes none of the three
    // states; the session row comes only after it. The list also fixes the number of calls at
    // four.
    EXPECT_EQ(vistos, QStringList({QStringLiteral("sin conectar/sin registrar/cartel"),
                                   QStringLiteral("conectada/sin registrar/cartel"),
                                   QStringLiteral("conectada/sin registrar/cartel"),
                                   QStringLiteral("conectada/registrada/cartel")}));
}

TEST_F(Arranque, ProgramaEnUnaCarpetaDeSoloLectura)
{
    // A system-wide install: nothing is written into the program folder. The
    // lookup definitions shipped with the program are the user's first ones.
    QTemporaryDir programa;
    QVector<RegistroConsulta> instaladas = DefinicionesBusquedaPorDefecto();
    // Three definitions are added after the eleven defaults, so the shipped file differs in size
    // from the one the program would write by itself. A copy can then be told from fresh defaults.
    instaladas.resize(3);
    CargaDefinicionesBusqueda(programa.filePath(QStringLiteral("CONSULTAS.KVZ")));
    AgregaRegistrosConsulta(programa.filePath(QStringLiteral("CONSULTAS.KVZ")), instaladas);
    const QByteArray enviado = [&] {
        QFile f(programa.filePath(QStringLiteral("CONSULTAS.KVZ")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // 11 defaults and 3 added records make 14, or 16828 bytes. If this failed, the comparison with
    // the user's copy would prove little.
    ASSERT_EQ(enviado.size(), 14 * 1202);
    const QFileDevice::Permissions soloLectura = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                                  QFileDevice::ExeUser | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                  QFileDevice::ReadOther | QFileDevice::ExeOther;
    // Without write permission on the folder, no entry can be created in it or removed from it.
    // Root is not held back by these bits, but the listings taken before and after would still
    // show a change.
    ASSERT_TRUE(QFile::setPermissions(programa.path(), soloLectura));
    qputenv("V_TESKA_HOME", programa.path().toLocal8Bit());
    // Name, size and modification time to the millisecond are listed, so a file rewritten with the
    // same length also shows up as a difference.
    const auto contenidoPrograma = [&] {
        QStringList r;
        for (const QFileInfo &f : QDir(programa.path()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            r << f.fileName() + u':' + QString::number(f.size()) + u':' + f.lastModified().toString(Qt::ISODateWithMs);
        return r;
    };
    const QStringList antes = contenidoPrograma();

    const std::optional<FinPrograma> fin = arranca(kLanzamientoDemo);
    ASSERT_FALSE(fin.has_value()) << fin->descripcion.toStdString();
    EXPECT_EQ(contenidoPrograma(), antes);
    QFile usuario(QDir(DLL_Sistema::CarpetaDatosUsuario()).filePath(QStringLiteral("consultas.kvz")));
    ASSERT_TRUE(usuario.open(QIODevice::ReadOnly));
    EXPECT_EQ(usuario.readAll(), enviado) << "the shipped definitions, copied for the user";
    EXPECT_TRUE(DLL_Sistema::CarpetaDatosUsuario().startsWith(dir.filePath(QStringLiteral("usuario"))));
    // The write bit goes back on so that QTemporaryDir can delete the folder's contents when it
    // goes out of scope.
    QFile::setPermissions(programa.path(), soloLectura | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

TEST_F(Arranque, ClaveEscritaEnElLanzamiento)
{
    // The user and the password are given in a different case from other tests, and both are
    // accepted. The last item has no ";" and is still read as 2.
    EXPECT_FALSE(arranca(QStringLiteral("@Server=SQLITE; @DbName=DEMO; @Usuario=vendedor1; @Password=VENDEDOR; @Caja=2"))
                     .has_value());
    // The session keeps the name as it was written, not in capitals.
    EXPECT_EQ(ctx.sesion.gUsuarioSistema, QStringLiteral("vendedor1"));
    EXPECT_FALSE(ctx.sesion.gAdministrador);
    EXPECT_EQ(ctx.sesion.gCaja, QStringLiteral("2"));
}

TEST_F(Arranque, ClaveEntregadaPorElEntornoDeUnProgramaHermano)
{
    // The launch below carries a user but no "@Password", so the login can only succeed with the
    // value found in the environment.
    qputenv("V_TESKA_PASSWORD", "operador");
    EXPECT_FALSE(arranca(QStringLiteral("@Server=SQLITE; @DbName=DEMO; @UsuarioLogeado=OPERADOR; @Caja=1;")).has_value());
    EXPECT_EQ(ctx.sesion.gUsuarioSistema, QStringLiteral("OPERADOR"));
    // qgetenv gives a null array when the variable is unset, so this asks for its removal.
    EXPECT_TRUE(qgetenv("V_TESKA_PASSWORD").isNull()) << "taken once, not left for other children";
}

TEST_F(Arranque, TresFallosTerminanElPrograma)
{
    // Three different failures: a known user with a wrong password, an unknown user, and OPERADOR
    // with a password that belongs to another user.
    dialogo->guion = {{true, QStringLiteral("ADMIN"), QStringLiteral("mala")},
                      {true, QStringLiteral("NADIE"), QStringLiteral("x")},
                      {true, QStringLiteral("OPERADOR"), QStringLiteral("vendedor")}};
    const std::optional<FinPrograma> fin =
        arranca(QStringLiteral("@Server=SQLITE; @DbName=DEMO; @UsuarioLogeado=ADMIN; @Password=otra; @Caja=1;"));
    ASSERT_TRUE(fin.has_value());
    EXPECT_EQ(fin->motivo, FinPrograma::DemasiadosIntentos);
    // Whoever started the program must be able to see the failure in the exit code.
    EXPECT_NE(fin->codigo(), 0);

    QStringList mensajes;
    for (const auto &c : cajas.llamadas) mensajes << c.titulo + u':' + c.mensaje;
    // Five messages in order: one for the password in the launch text, one for each of the three
    // dialog attempts and the final one. The launch's own failure does not use up one of the three
    // attempts.
    EXPECT_EQ(mensajes.join(u'\n').toStdString(),
              "Atencion!:El usuario o clave en la base de datos es incorrecto!\nIntentelo nuevamente\n"
              "Atencion:Usuario o Clave incorrecta\nAtencion:Usuario o Clave incorrecta\n"
              "Atencion:Usuario o Clave incorrecta\n"
              "Atencion!:Demasiados intentos para iniciar sesion!\nComuniquese con el administrador de sistemas");
    ASSERT_EQ(dialogo->mostrados.size(), 3);
    // The first dialog opens with the user, database and server of the launch text filled in.
    EXPECT_EQ(dialogo->mostrados[0].usuario, QStringLiteral("ADMIN"));
    EXPECT_EQ(dialogo->mostrados[0].baseDeDatos, QStringLiteral("DEMO"));
    EXPECT_EQ(dialogo->mostrados[0].servidor, QStringLiteral("SQLITE"));
    for (const DatosAcceso &d : dialogo->mostrados) EXPECT_TRUE(d.password.isEmpty()) << "no password is shown";

    // Nobody is logged in; one audit row per failed retry; no session row.
    EXPECT_TRUE(ctx.sesion.gUsuarioSistema.isEmpty());
    EXPECT_FALSE(ctx.sesion.gAdministrador);
    EXPECT_EQ(cuenta(QStringLiteral("Control_Acceso")), 0);
    Recordset rs;
    ASSERT_TRUE(ctx.gBase().AbreRecordset(
        QStringLiteral("SELECT TC, IdComprobante, IdComplemento, Tipo_accion, Usuario, SYSTEMUSER, Cuenta "
                       "FROM V_MV_CPTEACCIONES ORDER BY ID"), rs));
    QStringList filas;
    while (!rs.Eof()) {
        QStringList f;
        // The seven columns are trimmed and joined, so empty ones leave bars side by side:
        // "||0|A|ADMIN|..." starts with empty TC and IdComprobante, then IdComplemento 0.
        for (int i = 0; i < rs.FieldCount(); ++i) f << rs.valor(i).toString().trimmed();
        filas << f.join(u'|');
        rs.MoveNext();
    }
    // The failed launch login leaves no row of its own, which is why ADMIN appears once and not
    // twice.
    EXPECT_EQ(filas.join(u'\n').toStdString(),
              "||0|A|ADMIN|Intento de inicio de sesion fallido|\n"
              "||0|A|NADIE|Intento de inicio de sesion fallido|\n"
              "||0|A|OPERADOR|Intento de inicio de sesion fallido|");
    EXPECT_TRUE(log().contains(QStringLiteral("Demasiados intentos para iniciar sesion!")));
    // The banner has to be closed on the failing path too.
    EXPECT_TRUE(cartel.eventos.endsWith(QStringLiteral("cerrar")));
    EXPECT_FALSE(log().contains(QStringLiteral("mala"))) << "no password is logged";
}

TEST_F(Arranque, ReintentoPorElDialogo)
{
    // The launch login fails first, then the first dialog entry; the second entry is accepted, so
    // the limit of three is not reached.
    dialogo->guion = {{true, QStringLiteral("ADMIN"), QStringLiteral("mala")},
                      {true, QStringLiteral("Vendedor1"), QStringLiteral("VENDEDOR")}};
    const std::optional<FinPrograma> fin =
        arranca(QStringLiteral("@Server=SQLITE; @DbName=DEMO; @UsuarioLogeado=OPERADOR; @Password=incorrecta;"));
    ASSERT_FALSE(fin.has_value()) << fin->descripcion.toStdString();
    EXPECT_EQ(ctx.sesion.gUsuarioSistema, QStringLiteral("Vendedor1"));
    EXPECT_FALSE(ctx.sesion.gAdministrador);
    EXPECT_EQ(ctx.sesion.gUNegocio, QStringLiteral("   1")) << "the settings follow the accepted user";
    EXPECT_EQ(dialogo->mostrados[0].usuario, QStringLiteral("OPERADOR"));
    EXPECT_EQ(dialogo->mostrados.size(), 2);
    EXPECT_EQ(dialogo->mostrados[1].usuario, QStringLiteral("ADMIN")) << "the boxes keep what was typed";
    // Only the wrong password typed in the dialog is recorded. The refused launch login before it
    // adds no row.
    EXPECT_EQ(cuenta(QStringLiteral("V_MV_CPTEACCIONES")), 1);
    // Control_Acceso holds the user twice: Usuario in capitals, NombreUsuario as it was typed.
    EXPECT_EQ(valor(QStringLiteral("SELECT Usuario FROM Control_Acceso")).toString(), QStringLiteral("VENDEDOR1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT NombreUsuario FROM Control_Acceso")).toString(), QStringLiteral("Vendedor1"));
}

TEST_F(Arranque, ReintentoEnOtraBase)
{
    // The second database is a full copy, so the same users and settings exist in both and the
    // login can move from one to the other.
    ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("DEMO.db")), dir.filePath(QStringLiteral("DEMO2.db"))));
    // The fourth value is the database chosen in the dialog. The three-value scripts of other
    // tests leave it out and stay on the launch's database.
    dialogo->guion = {{true, QStringLiteral("OPERADOR"), QStringLiteral("operador"), QStringLiteral("DEMO2")}};
    const std::optional<FinPrograma> fin =
        arranca(QStringLiteral("@Server=SQLITE; @DbName=DEMO; @UsuarioLogeado=OPERADOR; @Password=no;"));
    ASSERT_FALSE(fin.has_value()) << fin->descripcion.toStdString();
    EXPECT_EQ(ctx.gBase().BaseDeDatos, QStringLiteral("DEMO2"));
    EXPECT_EQ(ctx.sesion.gUsuarioSistema, QStringLiteral("OPERADOR"));
    // OPERADOR's unit is 2, whereas ADMIN and Vendedor1 get 1 in the tests above, so this value
    // comes from the user's own settings.
    EXPECT_EQ(ctx.sesion.gUNegocio, QStringLiteral("   2"));
    EXPECT_EQ(cuenta(QStringLiteral("Control_Acceso")), 1);
}

TEST_F(Arranque, CancelarYSinConexionTerminan)
{
    // A single false stands for the dialog being cancelled, which ends the start with its own
    // reason, different from too many attempts.
    dialogo->guion = {{false}};
    std::optional<FinPrograma> fin = arranca(QStringLiteral("@Server=SQLITE; @DbName=DEMO; @Usuario=NADIE; @Password=x;"));
    ASSERT_TRUE(fin.has_value());
    EXPECT_EQ(fin->motivo, FinPrograma::Cancelado);
    EXPECT_TRUE(log().contains(QStringLiteral("Rutina: - VerificaConexion")));

    // A context of its own gives the next start a session and a database object that the earlier
    // one has not touched.
    ContextoAplicacion otro;
    otro.cajaMensajes = &cajas;
    FijaContexto(&otro);
    // Messages of the cancelled start are dropped, so the check below sees only those of the
    // failed connection.
    cajas.llamadas.clear();
    fin = arranca(QStringLiteral("@Server=SQLITE; @DbName=NO_EXISTE; @UsuarioLogeado=ADMIN; @Password=NO_EXISTE;"));
    ASSERT_TRUE(fin.has_value());
    EXPECT_EQ(fin->motivo, FinPrograma::SinConexion);
    EXPECT_TRUE(cajas.llamadas.isEmpty()) << "the connection failure shows no message";
    EXPECT_TRUE(log().contains(QStringLiteral("NO_EXISTE")));
    EXPECT_TRUE(cartel.eventos.endsWith(QStringLiteral("cerrar")));
    // No launch text at all: nothing to connect to.
    ContextoAplicacion tercero;
    FijaContexto(&tercero);
    fin = arranca(QString());
    ASSERT_TRUE(fin.has_value());
    EXPECT_EQ(fin->motivo, FinPrograma::SinConexion);
    // The fixture's context must be current again before the local ones are destroyed at the end
    // of the test, or the current one would point to a dead object.
    FijaContexto(&ctx);
}

TEST_F(Arranque, UsuarioDeLaBaseYClaveGuardada)
{
    // The database's own login as user: the stored-password mark of the launch
    // is enough where the settings allow the mark.
    escribeIni("[Conexion]\nPermiteClaveGuardada=SI\n");
    // The password matches the database name except for case, which makes it the stored-password
    // mark, and the setting written just above lets it count.
    ASSERT_FALSE(arranca(QStringLiteral("@Server=SQLITE; @DbName=DEMO; @UsuarioLogeado=demo; @Password=Demo;")).has_value());
    EXPECT_EQ(ctx.sesion.gUsuarioSistema, QStringLiteral("demo"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Tarea FROM Control_Acceso")).toString(), QStringLiteral("V_TESKA"))
        << "no rights rows and the database login: the program's name";
    // Typed, it needs the login's password.
    EXPECT_FALSE(UsuarioValido(QStringLiteral("DEMO"), QStringLiteral("cualquiera")));
    // Even with the setting on, a typed password is compared as a password: this text is refused,
    // and only the login's real one passes.
    EXPECT_FALSE(UsuarioValido(QStringLiteral("DEMO"), QStringLiteral("* *"))) << "the mark is not a password";
    EXPECT_TRUE(UsuarioValido(QStringLiteral("DEMO"), QStringLiteral("DEMO")));
}

TEST_F(Arranque, LaClaveGuardadaSoloConElAjuste)
{
    // "@Password" equal to the database name needs no secret at all: on the
    // embedded engine it stands for the stored password only where the
    // settings file allows it. Without the setting it is a password like any
    // other, and ADMIN's is not "DEMO".
    const QString marca = QStringLiteral("@Server=SQLITE; @DbName=DEMO; @UsuarioLogeado=ADMIN; @Password=DEMO; @Caja=1;");
    // A refused login leads to the dialog, and the scripted cancel ends the start there. The
    // reason Cancelado therefore shows that the mark was not accepted.
    dialogo->guion = {{false}};
    std::optional<FinPrograma> fin = arranca(marca);
    ASSERT_TRUE(fin.has_value());
    EXPECT_EQ(fin->motivo, FinPrograma::Cancelado);
    EXPECT_TRUE(ctx.sesion.gUsuarioSistema.isEmpty());
    EXPECT_FALSE(ctx.sesion.gAdministrador);
    EXPECT_EQ(cuenta(QStringLiteral("Control_Acceso")), 0);

    // A no, an empty value and an unknown word all leave the mark disabled; the values accepted in
    // these tests are "SI" and "si".
    for (const char *valor : {"NO", "", "quizas"}) {
        // Each round uses a new context, so neither a session nor a connection from the round
        // before can influence the result.
        ContextoAplicacion otro;
        otro.cajaMensajes = &cajas;
        FijaContexto(&otro);
        escribeIni(QByteArray("[Conexion]\nPermiteClaveGuardada=") + valor + '\n');
        dialogo->guion = {{false}};
        EXPECT_TRUE(arranca(marca).has_value()) << valor;
    }

    ContextoAplicacion permitido;
    permitido.cajaMensajes = &cajas;
    FijaContexto(&permitido);
    escribeIni("[Conexion]\nPermiteClaveGuardada=SI\n");
    // The same launch text as before now succeeds, so the setting alone makes the difference.
    fin = arranca(marca);
    ASSERT_FALSE(fin.has_value()) << fin->descripcion.toStdString();
    EXPECT_EQ(permitido.sesion.gUsuarioSistema, QStringLiteral("ADMIN"));
    EXPECT_TRUE(permitido.sesion.gAdministrador);
    // The local context is about to be destroyed, so the fixture's own is made current first.
    FijaContexto(&ctx);
}

TEST_F(Arranque, SinLanzamientoDesdeElArchivoIni)
{
    // The section is particular to machine and user: PC1 and ana would give "PC1|ANABaseDeDatos",
    // with no separator before the last word.
    const QString seccion = DLL_Sistema::NombreEquipo().toUpper() + u'|' + DLL_Sistema::NombreUsuario().toUpper() +
                            QStringLiteral("BaseDeDatos");
    // Without its keys, the workstation's login defaults come from the settings.
    EXPECT_TRUE(LanzamientoDesdeIni().contains(QStringLiteral("@usuario= Tolvane;")));
    QFile ini(dir.filePath(QStringLiteral("hb725lt.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // User and password are written coded and must come back decoded. The "|" after the database
    // name must not reach the connection, which ends up on plain DEMO.
    ini.write(QStringLiteral("[%1]\nServidor=SQLITE\nDbName=DEMO|\nUsuario=%2\nUserPassWord=%3\n")
                  .arg(seccion, DLL_Utilidades::CodificaClave(QStringLiteral("VENDEDOR1")),
                       DLL_Utilidades::CodificaClave(QStringLiteral("vendedor")))
                  .toUtf8());
    ini.close();
    // The settings were already consulted above. They have to be read again after the file is
    // replaced, or the old answers could remain in use.
    ctx.gIni().Olvida();
    QString oracle;
    // The launch text is empty, so the server, the database and the login all have to come from
    // the section just written.
    VerificaConexion(servicios, true, QString(), oracle);
    EXPECT_EQ(ctx.gBase().BaseDeDatos, QStringLiteral("DEMO"));
    EXPECT_EQ(ctx.sesion.gUsuarioSistema, QStringLiteral("VENDEDOR1"));
    // No Caja is written in the section above, yet the session ends up with 1.
    EXPECT_EQ(ctx.sesion.gCaja, QStringLiteral("1"));
}

TEST(LanzamientoArranque, ServidorYOracle)
{
    // What precedes the first "/" is dropped and the rest is cut at ":". So "a/b:1/c" becomes
    // "b:1/c" and then "b". An instance name after a backslash stays.
    const std::pair<const char *, const char *> hosts[] = {
        {"tcp/srv01:1433", "srv01"}, {"srv01:1450", "srv01"}, {"SRV\\INST", "SRV\\INST"},
        {"a/b:1/c", "b"}, {"SQLITE", "SQLITE"}, {"", ""}};
    for (const auto &[servidor, host] : hosts)
        EXPECT_EQ(ExtraeHostServidor(QString::fromLatin1(servidor)).toStdString(), host) << servidor;

    // A last item without ";" keeps its whole value (the launch-text reader's rule).
    EXPECT_EQ(Lanzamiento::Lee(QStringLiteral("@DbName=X; @Server=servidorlargo")).servidor,
              QStringLiteral("servidorlargo"));
    EXPECT_EQ(Lanzamiento::Lee(QStringLiteral("@Server=x; @Caja=12345")).caja, QStringLiteral("12345"));
    // The two parts add up to at least 60 characters, and the result is cut to 50.
    EXPECT_EQ(ArmaIdentidadPuesto(QString(45, u'a'), QString(15, u'b')).size(), 50);
}

TEST_F(Arranque, ValoresDelLanzamiento)
{
    // An Oracle server: the connection text is built from the launch values.
    QString oracle;
    // VerificaConexion throws the FinPrograma, while arranca hands it back as a value, so this
    // test has to catch it. FAIL is reached only if nothing is thrown.
    try {
        VerificaConexion(servicios, false, QStringLiteral("@Server=#ORASRV; @DbName=ORCL; @Usuario=ana; @Password=pw;"),
                         oracle);
        FAIL() << "no Oracle driver here";
    } catch (const FinPrograma &f) {
        EXPECT_EQ(f.motivo, FinPrograma::SinConexion);
    }
    // The text is handed out through the reference before the connection is tried, so it is filled
    // in even though the call ended with an exception.
    EXPECT_EQ(oracle, QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=ana;Password=pw;"));
    // The leading "#" marks an Oracle server and is not part of its name.
    EXPECT_EQ(ctx.gBase().Servidor, QStringLiteral("ORASRV"));
    EXPECT_FALSE(log().contains(QStringLiteral("pw;"))) << "no password is logged";

    // The password equal to the database name (any case) means the stored one;
    // without "@Password" the session keeps its own.
    ContextoAplicacion otro;
    otro.cajaMensajes = &cajas;
    FijaContexto(&otro);
    escribeIni("[Conexion]\nPermiteClaveGuardada=si\n");
    // A known earlier value shows whether the login replaced the session's password or left it
    // alone.
    otro.sesion.gPasswordSistema = QStringLiteral("previa");
    // "@UsuarioLogeado" holds only a blank and counts as not given, so "@Usuario" supplies the
    // name. The password is the database name in small letters, and so again the mark.
    EXPECT_FALSE(arranca(QStringLiteral("@Server=SQLITE; @DbName=DEMO; @UsuarioLogeado= ; @Usuario=OPERADOR; @Password=demo;"))
                     .has_value());
    EXPECT_EQ(otro.sesion.gUsuarioSistema, QStringLiteral("OPERADOR"));
    EXPECT_EQ(otro.sesion.gPasswordSistema, QStringLiteral("operador")) << "taken from TA_USUARIOS";
    FijaContexto(&ctx);
}

TEST_F(Arranque, EstadisticasSinBaseYTiempoLimite)
{
    // Removed before the start: a missing statistics database must leave the login working, with
    // the time limit still at 45.
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("QX_ESTADISTICAS.db"))));
    ASSERT_FALSE(arranca(kLanzamientoDemo).has_value());
    EXPECT_FALSE(ctx.gBaseEstadisticas().Conectado());
    EXPECT_EQ(ctx.sesion.gTimeOut, 45);
}

TEST_F(Arranque, TiempoLimiteDeEstadisticas)
{
    ASSERT_FALSE(arranca(kLanzamientoDemo).has_value());
    DLL_BaseDatos &qx = ctx.gBaseEstadisticas();
    ASSERT_TRUE(qx.EjecutaSQL(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '90' WHERE CLAVE = 'TIMEOUT'")));
    // The limit is read again on each check of the statistics connection, so 90 takes effect
    // without a new start.
    VerificaConexionQx();
    EXPECT_EQ(ctx.sesion.gTimeOut, 90);
    ASSERT_TRUE(ctx.gBaseEstadisticas().EjecutaSQL(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'TIMEOUT'")));
    // With its row gone the limit falls back to 45, and the call puts a row back in the table.
    VerificaConexionQx();
    EXPECT_EQ(ctx.sesion.gTimeOut, 45);
    Recordset rs;
    ASSERT_TRUE(ctx.gBaseEstadisticas().AbreRecordset(
        QStringLiteral("SELECT GRUPO, VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'TIMEOUT'"), rs));
    ASSERT_FALSE(rs.vacio());
    EXPECT_EQ(rs.valor(0).toString(), QStringLiteral("BaseDeDatos"));
    // The restored row holds 0, not 45: the fallback lives in the session, and the table only
    // regains an entry that can be edited.
    EXPECT_EQ(rs.valor(1).toString(), QStringLiteral("0"));
}

} // namespace
