// Registered connections (BASES.TXT), the connection dialog, the desktop
// shortcut and the lookup definitions file.

#include "core/conexiones_registradas.h"
#include "core/definiciones_busqueda.h"
#include "core/frm_acceso.h"
#include "core/lanzamiento.h"
#include "demo_prueba.h"

#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <sys/stat.h>

namespace {

// A missing file and an empty one look the same here, which lets the tests poll for a file that
// may not exist yet.
QByteArray contenido(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void escribe(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(BasesTxt, LecturaYEscritura)
{
    QTemporaryDir dir;
    ArchivoBases bases(dir.path());
    EXPECT_FALSE(bases.existe());
    EXPECT_TRUE(bases.Nombres().isEmpty());
    // The last line has no line break; a blank name is left out of the list.
    escribe(bases.ruta(), "VENTAS / SRV01,Ventas,Ventas,~00,srv01:1433\r\n,x,x,x,x\r\n\"STOCK / SRV2\",Stock,Stock,~01,srv2");
    // The last line written above has no line break, so one must be added before the new record or
    // the two would run together.
    bases.RegistrarBaseEnArchivo(NombreConexion(QStringLiteral("Compras, SA"), QStringLiteral("srv3:1450")),
                                 QStringLiteral("Compras, SA"), QStringLiteral("Compras, SA"), QStringLiteral("clave"),
                                 QStringLiteral("srv3:1450"));
    const QVector<ConexionRegistrada> r = bases.Lee();
    // Two complete connections, the one without a name and the new one. Lee returns all four,
    // while Nombres skips the blank name, so index 2 here is the second name in that list.
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(bases.Nombres().join(u';'), QStringLiteral("VENTAS / SRV01;STOCK / SRV2;COMPRAS, SA / SRV3"));
    EXPECT_EQ(r[2].servidor, QStringLiteral("srv2"));
    EXPECT_EQ(r[3].baseDeDatos, QStringLiteral("Compras, SA")) << "a value with a comma reads back whole";
    // The password is given in clear and kept coded in the record, so it has to be decoded before
    // comparing.
    EXPECT_EQ(DLL_Utilidades::DecodificaClave(r[3].password), QStringLiteral("clave"));
    EXPECT_EQ(r[3].servidor, QStringLiteral("srv3:1450"));
    EXPECT_TRUE(contenido(bases.ruta()).endsWith("srv3:1450\r\n"));
    // Blanks around the requested name are ignored, but its case is not.
    EXPECT_EQ(bases.DatosBase(QStringLiteral(" STOCK / SRV2 "))->baseDeDatos, QStringLiteral("Stock"));
    EXPECT_FALSE(bases.DatosBase(QStringLiteral("stock / srv2")).has_value()) << "names compare exactly";
    // The name is built from the trimmed database and the server without its port, both in
    // capitals.
    EXPECT_EQ(NombreConexion(QStringLiteral(" Ventas "), QStringLiteral("srv01:1433")), QStringLiteral("VENTAS / SRV01"));
}

// True when the file exists and grants nothing beyond reading and writing by its owner. The
// existence check is needed because a missing file has no permission bits and would otherwise
// pass.
bool soloDelDueno(const QString &ruta)
{
    const QFileDevice::Permissions propios = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                             QFileDevice::WriteUser;
    return QFileInfo::exists(ruta) && (QFile::permissions(ruta) & ~propios) == QFileDevice::Permissions();
}

// Files that hold passwords are the owner's alone from their creation,
// whatever the process's file-creation mask allows.
class MascaraAbierta {
public:
    // umask returns the previous mask while it sets the new one. With 0 nothing is filtered out,
    // so a file ends up private only if the code under test makes it so.
    MascaraAbierta() : anterior_(::umask(0)) {}
    // The mask applies to the whole process, so it must be restored for the other tests.
    ~MascaraAbierta() { ::umask(anterior_); }

private:
    mode_t anterior_;
};

TEST(BasesTxt, DelUsuarioYSoloParaEl)
{
    // Declared before the folders, so it is in force when the first file is created and is undone
    // last.
    MascaraAbierta mascara;
    QTemporaryDir usuario, programa;
    // The connections shipped in the program folder are listed while the
    // user has none of their own; registering one copies them to the user's file.
    escribe(programa.filePath(QStringLiteral("bases.txt")), "VENTAS / SRV01,Ventas,Ventas,~00,srv01\r\n");
    ArchivoBases bases(usuario.path(), programa.path());
    // The path is the user's even while the records still come from the program's folder. The
    // shipped file is found although its name is in small letters.
    EXPECT_EQ(bases.ruta(), usuario.filePath(QStringLiteral("BASES.TXT")));
    EXPECT_TRUE(bases.existe());
    EXPECT_EQ(bases.Nombres(), QStringList{QStringLiteral("VENTAS / SRV01")});
    bases.RegistrarBaseEnArchivo(QStringLiteral("STOCK / SRV2"), QStringLiteral("Stock"), QStringLiteral("Stock"),
                                 QStringLiteral("Stock"), QStringLiteral("srv2"));
    // The shipped connection comes first and the new one after it: the first registration starts
    // from a copy, not from an empty list.
    EXPECT_EQ(bases.Nombres(), (QStringList{QStringLiteral("VENTAS / SRV01"), QStringLiteral("STOCK / SRV2")}));
    EXPECT_TRUE(soloDelDueno(bases.ruta()));
    // The program's file must stay byte for byte as it was shipped.
    EXPECT_EQ(contenido(programa.filePath(QStringLiteral("bases.txt"))), QByteArray("VENTAS / SRV01,Ventas,Ventas,~00,srv01\r\n"));
    EXPECT_EQ(QDir(usuario.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("BASES.TXT")})
        << "no work file is left beside it";

    // A file of the user's that others could read is made the owner's alone at its next change.
    ASSERT_TRUE(QFile::setPermissions(bases.ruta(), QFile::permissions(bases.ruta()) | QFileDevice::ReadOther));
    // Confirms that the wider permission took effect; without this the check after the next change
    // could pass for nothing.
    ASSERT_FALSE(soloDelDueno(bases.ruta()));
    bases.RegistrarBaseEnArchivo(QStringLiteral("X / Y"), QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("X"),
                                 QStringLiteral("Y"));
    EXPECT_TRUE(soloDelDueno(bases.ruta()));

    // The lookup definitions likewise.
    const QString kvz = usuario.filePath(QStringLiteral("consultas.kvz"));
    // The file does not exist yet, so this covers its creation under the open mask.
    CargaDefinicionesBusqueda(kvz);
    EXPECT_TRUE(soloDelDueno(kvz));
}

TEST(AccesoDirecto, EntradaDeEscritorio)
{
    const QString lanzamiento = LanzamientoAccesoDirecto(QStringLiteral("srv01"), QStringLiteral("Ventas"),
                                                          QStringLiteral("ana"));
    EXPECT_EQ(lanzamiento, QStringLiteral(" ; @server=srv01; @dbname=Ventas; @usuario=ana; @Password=; "
                                          "@ParametroAdicional=; QXSUITE@ ; @UsuarioLogeado = ; @Caja=;"));
    // Read back with the launch-text reader, so the shortcut is checked against the same rules
    // that will apply when it is opened.
    const Lanzamiento::Datos d = Lanzamiento::Lee(lanzamiento);
    EXPECT_EQ(d.servidor, QStringLiteral("srv01"));
    EXPECT_EQ(d.usuarioSistema, QStringLiteral("ana"));
    // The password item is present but empty, which is different from an item left out.
    EXPECT_EQ(*d.password, QString()) << "no password, not even the stored-password mark";
    // Two layers of escaping add up: quoting puts a backslash before a quote, "$" or backslash,
    // and the desktop entry's own string rule doubles each backslash. The single one in c:\x thus
    // ends up as four. "%" is doubled because it starts a field code.
    const struct { const char *arg, *exec; } casos[] = {
        {"a b", "\"a b\""}, {"50%", "\"50%%\""}, {"$HOME", "\"\\\\$HOME\""}, {"c:\\x", "\"c:\\\\\\\\x\""},
        {"di\"jo", "\"di\\\\\"jo\""},
    };
    for (const auto &c : casos) EXPECT_EQ(ArgumentoExec(QString::fromLatin1(c.arg)).toStdString(), c.exec) << c.arg;
    // The program path contains a blank, so path and launch text must each be quoted to stay one
    // argument.
    const QString e = EntradaEscritorio(QStringLiteral("V_TESKA"), QStringLiteral("/opt/v teska/V_TESKA"), {lanzamiento});
    EXPECT_TRUE(e.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\n")));
    EXPECT_TRUE(e.contains(QStringLiteral("\nExec=\"/opt/v teska/V_TESKA\" \" ; @server=srv01;")));
}

TEST(DefinicionesBusqueda, ArchivoPorDefecto)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("consultas.kvz"));
    CargaDefinicionesBusqueda(ruta);
    const QByteArray b = contenido(ruta);
    ASSERT_EQ(b.size(), 13222);
    // Fixed positions in a record: the name at 0, the table at 100, the fields at 200, blanks from
    // 700 to 1199 and the line break at 1200. Readers depend on these offsets, not on separators.
    EXPECT_EQ(b.mid(0, 9), QByteArray("ARTICULOS"));
    EXPECT_EQ(b.mid(100, 9), QByteArray("V_DESKORA"));
    EXPECT_EQ(b.mid(200, 24), QByteArray("|DESCRIPCION|IDARTICULO|"));
    EXPECT_EQ(b.mid(700, 500), QByteArray(500, ' '));
    EXPECT_EQ(b.mid(1200, 2), QByteArray("\r\n"));
    const QVector<RegistroConsulta> r = LeeRegistrosConsulta(ruta);
    ASSERT_EQ(r.size(), 11);
    QStringList nombres;
    for (const RegistroConsulta &x : r) nombres << x.Nombre.trimmed();
    EXPECT_EQ(nombres.join(u',').toStdString(), "ARTICULOS,CLIENTES,PROVEEDORES,CONTACTOS,VENDEDORES,TECNICOS,"
                                                "MANTENIMIENTOS,CUENTAS,TAREAS,UnidadNegocio,DEPOSITO");
    // Index 8 is TAREAS, the ninth name in the list above.
    EXPECT_EQ(r[8].Tabla.trimmed(), QStringLiteral("V_TA_Tareas"));
    EXPECT_EQ(r[8].Campos.trimmed(), QStringLiteral("|Descripcion|IdTarea|"));
    EXPECT_EQ(r[8].Campos.left(22), QStringLiteral("|Descripcion|IdTarea| ")) << "its trailing blank trimmed away";
    // Appending after the last whole record: a cut record is written over.
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("RESTO");
    // Closed first so that the five bytes are on disk before the file is loaded again.
    f.close();
    CargaDefinicionesBusqueda(ruta);
    // The file had 13227 bytes, that is 11 whole records and 5 left over. The next eleven start at
    // 13222, over the remainder, and end at 26444.
    EXPECT_EQ(QFileInfo(ruta).size(), 2 * 13222);
}

using DialogoAccesoPrueba = EntornoDemo;

TEST_F(DialogoAccesoPrueba, RegistraYListaConexiones)
{
    ASSERT_FALSE(arranca(kLanzamientoDemo).has_value());
    escribe(dir.filePath(QStringLiteral("BASES.TXT")), "VENTAS / SRV,Ventas,Ventas,~00,srv:1450\r\nSTOCK / OTRO,Stock,Stock,~00,otro");
    // The second argument is the folder of the connections file and the third the one where
    // shortcuts are created.
    frmAcceso f(nullptr, dir.path(), dir.path());
    ASSERT_EQ(f.lstBases->count(), 2);
    // The first entry is selected: server without its port, in capitals; the port kept.
    EXPECT_EQ(f.TxtServidor->text(), QStringLiteral("SRV"));
    EXPECT_EQ(f.TxtDbName->text(), QStringLiteral("Ventas"));
    EXPECT_EQ(f.TxtPuerto->text(), QStringLiteral("1450"));
    // Changing the selected row refills the boxes from that record.
    f.lstBases->setCurrentRow(1);
    EXPECT_EQ(f.TxtServidor->text(), QStringLiteral("otro"));
    EXPECT_EQ(f.TxtPuerto->text(), QStringLiteral("1450")) << "a record without a port shows the port kept last";

    // The demo database registers: its own login opens it; the session's connection stays open.
    // The suite's ODBC set-up program, installed beside the program, is told of it.
    const QString odbc = dir.filePath(QStringLiteral("ODBC"));
    escribe(odbc, "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/odbc.txt\"\n");
    // A newly written file is not executable, and the dialog could not start it.
    QFile::setPermissions(odbc, QFile::permissions(odbc) | QFileDevice::ExeOwner);
    // The blanks must be trimmed: both the line sent to the program and the stored record say
    // plain DEMO.
    f.TxtDbName->setText(QStringLiteral(" DEMO "));
    f.TxtServidor->setText(QStringLiteral("SQLITE"));
    f.TxtPuerto->setText(QStringLiteral("0"));
    f.Registrar();
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    // The shell creates odbc.txt before echo fills it, so the loop waits for the final line break
    // and not just for the file. It gives up after 5 seconds.
    QElapsedTimer reloj;
    reloj.start();
    // The set-up program runs on its own: its line, once written whole.
    while (!contenido(dir.filePath(QStringLiteral("odbc.txt"))).endsWith('\n') && reloj.elapsed() < 5000)
        QThread::msleep(20);
    EXPECT_EQ(contenido(dir.filePath(QStringLiteral("odbc.txt"))), QByteArray("Server=SQLITE;DB=DEMO;\n"));
    EXPECT_TRUE(ctx.gBase().Conectado());
    ASSERT_EQ(f.lstBases->count(), 3);
    const std::optional<ConexionRegistrada> nueva = f.bases().DatosBase(QStringLiteral("DEMO / SQLITE"));
    ASSERT_TRUE(nueva.has_value());
    EXPECT_EQ(nueva->baseDeDatos, QStringLiteral("DEMO"));
    EXPECT_EQ(nueva->usuario, QStringLiteral("DEMO"));
    // The record stores the database's own login, not the user who is logged in to the session.
    EXPECT_EQ(DLL_Utilidades::DecodificaClave(nueva->password), QStringLiteral("DEMO"));
    // The list is read again and its first entry selected.
    EXPECT_EQ(f.TxtServidor->text(), QStringLiteral("SRV"));
    EXPECT_EQ(f.puertoGuardado(), QStringLiteral("1450"));

    // Registering it again: the duplicate message, nothing written.
    const QByteArray antes = contenido(f.bases().ruta());
    // In capitals and without the port this gives "DEMO / SQLITE" again, so it is found as a
    // duplicate although neither box matches the record literally.
    f.TxtDbName->setText(QStringLiteral("demo"));
    f.TxtServidor->setText(QStringLiteral("sqlite:99"));
    f.Registrar();
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas[0].mensaje, QStringLiteral("La conexion que intenta registrar ya existe "));
    EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral("Atencion"));
    EXPECT_EQ(contenido(f.bases().ruta()), antes);

    // A database that does not open: the message, nothing written.
    f.TxtDbName->setText(QStringLiteral("NO_HAY"));
    f.TxtServidor->setText(QStringLiteral("SQLITE"));
    f.Registrar();
    ASSERT_EQ(cajas.llamadas.size(), 2);
    EXPECT_EQ(cajas.llamadas[1].mensaje, QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR SQLITE VERIFIQUE EL NOMBRE DE "
                                                        "USUARIO Y PASSWORD INGRESADO"));
    // Comparing the bytes shows that nothing is written until the connection has been opened
    // successfully.
    EXPECT_EQ(contenido(f.bases().ruta()), antes);
}

TEST_F(DialogoAccesoPrueba, ConectarSinArchivoRegistraPrimero)
{
    ASSERT_FALSE(arranca(kLanzamientoDemo).has_value());
    frmAcceso f(nullptr, dir.path(), dir.path());
    EXPECT_EQ(f.lstBases->count(), 0);
    DatosAcceso datos{QStringLiteral("DEMO"), QStringLiteral("SQLITE"), QStringLiteral("ADMIN"), QStringLiteral("x")};
    // Muestra does not return until the dialog closes, so the clicks are queued beforehand and run
    // inside its event loop.
    QTimer::singleShot(0, &f, [&] {
        EXPECT_TRUE(f.TxtUserPassword->text().isEmpty()) << "the password box starts empty";
        EXPECT_EQ(f.TxtUserId->text(), QStringLiteral("ADMIN"));
        f.TxtUserPassword->setText(QStringLiteral("admin"));
        f.bcAceptar->click();
    });
    ASSERT_TRUE(f.Muestra(datos));
    // The structure works both ways: it fills the boxes on opening and carries back what was typed
    // when the dialog is accepted.
    EXPECT_EQ(datos.usuario, QStringLiteral("ADMIN"));
    EXPECT_EQ(datos.password, QStringLiteral("admin"));
    EXPECT_TRUE(f.bases().existe());
    // No connections file existed, so accepting also had to register the connection.
    EXPECT_TRUE(f.bases().DatosBase(QStringLiteral("DEMO / SQLITE")).has_value());
    EXPECT_TRUE(ctx.gBase().Conectado());

    // The same dialog is shown a second time, so the acceptance left from the first round must be
    // cleared for this one to count as cancelled.
    QTimer::singleShot(0, &f, [&] { f.bcCancelar->click(); });
    EXPECT_FALSE(f.Muestra(datos));
    EXPECT_FALSE(f.Aceptar);
}

// The embedded database shows as what it is: its own platform and no port;
// another server brings SQL Server and its port back.
TEST_F(DialogoAccesoPrueba, PlataformaYPuertoSiguenAlServidor)
{
    ASSERT_FALSE(arranca(kLanzamientoDemo).has_value());
    frmAcceso f(nullptr, dir.path(), dir.path());
    DatosAcceso datos{QStringLiteral("DEMO"), QStringLiteral("SQLITE"), QStringLiteral("ADMIN"), QString()};
    struct Visto {
        QString plataforma, puerto;
        bool puertoHabilitado = true;
    };
    QList<Visto> vistos;
    // Notes platform, port and whether the port can be edited, all at the same moment.
    const auto mira = [&] { vistos << Visto{f.CboPlataformaDB->currentText(), f.TxtPuerto->text(), f.TxtPuerto->isEnabled()}; };
    QTimer::singleShot(0, &f, [&] {
        mira();
        f.TxtServidor->setText(QStringLiteral("SRV01"));
        mira();
        f.TxtServidor->setText(QStringLiteral("sqlite"));
        mira();
        // Without this click the dialog would stay open and Muestra would not return.
        f.bcCancelar->click();
    });
    EXPECT_FALSE(f.Muestra(datos));
    // Stops here if the queued steps did not all run, since the checks below index the list
    // directly.
    ASSERT_EQ(vistos.size(), 3);
    EXPECT_EQ(vistos[0].plataforma, QStringLiteral("SQLite (base local)"));
    EXPECT_EQ(vistos[0].puerto, QString());
    EXPECT_FALSE(vistos[0].puertoHabilitado);
    EXPECT_EQ(vistos[1].plataforma, QStringLiteral("SQL Server"));
    // The port was blank for the embedded engine, so 1433 is filled in anew and not kept from
    // before.
    EXPECT_EQ(vistos[1].puerto, QStringLiteral("1433"));
    EXPECT_TRUE(vistos[1].puertoHabilitado);
    // The server name is recognised in small letters too.
    EXPECT_EQ(vistos[2].plataforma, QStringLiteral("SQLite (base local)"));
    EXPECT_EQ(vistos[2].puerto, QString());
}

TEST_F(DialogoAccesoPrueba, AccesoDirectoEnElEscritorio)
{
    ASSERT_FALSE(arranca(kLanzamientoDemo).has_value());
    QTemporaryDir escritorio;
    // The temporary folder takes the place of the desktop, so the shortcut is created there.
    frmAcceso f(nullptr, dir.path(), escritorio.path());
    f.TxtServidor->setText(QStringLiteral("SQLITE"));
    f.TxtDbName->setText(QStringLiteral("DEMO"));
    f.TxtUserId->setText(QStringLiteral("ADMIN"));
    // A distinctive password, so that searching the shortcut for it gives a clear answer.
    f.TxtUserPassword->setText(QStringLiteral("secreta"));
    f.CrearAccesoDirecto();
    const QString ruta = f.rutaAccesoDirecto();
    ASSERT_TRUE(QFileInfo::exists(ruta)) << ruta.toStdString();
    EXPECT_TRUE(ruta.endsWith(QStringLiteral(".desktop")));
    const QString entrada = QString::fromUtf8(contenido(ruta));
    EXPECT_TRUE(entrada.contains(QStringLiteral("@dbname=DEMO; @usuario=ADMIN; @Password=;"))) << entrada.toStdString();
    EXPECT_FALSE(entrada.contains(QStringLiteral("secreta")));
    // The shortcut must carry the execute permission, not merely exist.
    EXPECT_TRUE(QFileInfo(ruta).isExecutable());
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas[0].mensaje, QStringLiteral("Acceso directo creado correctamente en el escritorio."));
    // Creating it a second time reports that it is already there and does not repeat the success
    // message.
    f.CrearAccesoDirecto();
    ASSERT_EQ(cajas.llamadas.size(), 2);
    EXPECT_EQ(cajas.llamadas[1].mensaje, QStringLiteral("El acceso directo ya existe."));
    EXPECT_EQ(cajas.llamadas[1].titulo, QStringLiteral("Acceso Directo"));
}

} // namespace
