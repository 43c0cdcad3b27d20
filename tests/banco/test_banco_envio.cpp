// The workbench's file-transfer entries, one offscreen run of the program
// each: the notification shown and removed, and the batch transfer on a
// descriptor file against an FTP server on this machine.

#include "demodb.h"
#include "support/servidor_ftp_prueba.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the workbench program offscreen on a demo database and checks what it prints, its exit
// codes and the files it leaves. The database is built once and shared by the tests of the suite,
// so a change one run makes to it is there for the next. Entries that end by themselves go through
// banco, which waits for the exit; entries that keep a window open go through ventanaDelBanco,
// which reads the window's line and then kills the process. The transfer test also starts an FTP
// server and looks there for the file sent.
class BancoEnvio : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        carpeta_ = new QTemporaryDir;
        OpcionesDemo demo;
        demo.lineas = 300;
        demo.hasta = QDate(2025, 6, 30);
        QString error;
        base_ = carpeta_->filePath(QStringLiteral("DEMO.db"));
        ASSERT_TRUE(ConstruyeBaseDemo(base_, demo, &error)) << error.toStdString();
    }
    // Deleting the QTemporaryDir also removes the folder from disk, with the database and the
    // images the tests saved in it.
    static void TearDownTestSuite()
    {
        delete carpeta_;
        carpeta_ = nullptr;
    }

    // Runs the workbench on the demo copy; returns its exit code.
    int banco(const QStringList &args, QString *salida = nullptr, QString *errores = nullptr)
    {
        QProcess p;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        entorno.insert(QStringLiteral("V_TESKA_PASSWORD"), QStringLiteral("admin"));
        // Settings, temporary files and user data all go to the suite's folder, so a run does not
        // touch those of the person running the tests.
        for (const char *v : {"V_TESKA_INI_DIR", "TMPDIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            entorno.insert(QString::fromLatin1(v), carpeta_->path());
        p.setProcessEnvironment(entorno);
        // --base goes before args because the workbench reads options only up to the entry's name;
        // placed after it, the option would be handed to the entry.
        p.start(QStringLiteral(TESKA_BANCO), QStringList{QStringLiteral("--base"), base_} + args);
        // An ASSERT cannot be used here, since it returns without a value and this method returns
        // an int.
        EXPECT_TRUE(p.waitForFinished(120000));
        if (salida) *salida = QString::fromUtf8(p.readAllStandardOutput());
        if (errores) *errores = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    }

    static QTemporaryDir *carpeta_;
    static QString base_;
};

QTemporaryDir *BancoEnvio::carpeta_ = nullptr;
QString BancoEnvio::base_;

} // namespace

TEST_F(BancoEnvio, LaNotificacionSeMuestraYSeRetira)
{
    QString salida, errores;
    EXPECT_EQ(banco({QStringLiteral("notificacion")}, &salida, &errores), 0) << errores.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("Panel: no encontrado"))) << salida.toStdString();
    // The step count is part of the expected text, so a change in how many steps the removal takes
    // must be made here too.
    EXPECT_TRUE(salida.contains(QStringLiteral("Notificacion retirada en 263 pasos"))) << salida.toStdString();
}

TEST_F(BancoEnvio, LaTransferenciaConElDescriptorDeUnArchivoPrivado)
{
    ServidorFtpPrueba servidor(QStringLiteral("prueba"), QStringLiteral("clave"));
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    QTemporaryDir local;
    // The trailing slash is needed: the file names below are appended directly, and the same text
    // becomes DIRDESTINO in the descriptor.
    const QString origen = local.path() + u'/';
    QFile archivo(origen + QStringLiteral("a.pdf"));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write("documento");
    archivo.close();
    // The list of files to send, one name to a line. The descriptor refers to it by name in
    // ARCHIVO, and the folder comes from the entry's second argument or DIRDESTINO, which are the
    // same here.
    QFile listaArchivo(origen + QStringLiteral("ComandosI.txt"));
    ASSERT_TRUE(listaArchivo.open(QIODevice::WriteOnly));
    listaArchivo.write("a.pdf\n");
    listaArchivo.close();
    const QString descriptor = QDir(local.path()).filePath(QStringLiteral("descriptor.txt"));
    QFile d(descriptor);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    // One line of KEY=value fields separated by semicolons. The first arg fills %1 with the port
    // of the server just started, the second fills %2 with the local folder. DIRWEB plus the
    // listed name gives the remote path checked below: Clientes/123/202405/a.pdf.
    d.write(QStringLiteral("DOWNLOAD=NO;PUERTO=%1;SERVER=127.0.0.1;USUARIO=prueba;PASSWORD=clave;ARCHIVO=ComandosI.txt;"
                           "DIRWEB=Clientes/123/202405/;DIRDESTINO=%2;\n")
                .arg(servidor.puerto())
                .arg(origen)
                .toUtf8());
    // Closed before the run so that the other process finds the whole line on disk.
    d.close();

    // Readable by others: refused.
    QFile::setPermissions(descriptor, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    QString salida, errores;
    EXPECT_EQ(banco({QStringLiteral("transferir-ftp"), descriptor, origen}, &salida, &errores), 2);
    EXPECT_TRUE(errores.contains(QStringLiteral("chmod 600"))) << errores.toStdString();
    // The refusal must come before anything is sent, not just show in the exit code.
    EXPECT_FALSE(servidor.existe(QStringLiteral("Clientes/123/202405/a.pdf")));

    // Only the permissions change between the two runs, so they alone explain why the same command
    // now succeeds.
    QFile::setPermissions(descriptor, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(banco({QStringLiteral("transferir-ftp"), descriptor, origen}, &salida, &errores), 0) << errores.toStdString();
    EXPECT_EQ(salida, QStringLiteral("Falla: NO\n"));
    EXPECT_EQ(servidor.contenido(QStringLiteral("Clientes/123/202405/a.pdf")), QByteArray("documento"));
    // The server's password is "clave"; it must not appear among the messages even when the
    // transfer goes well.
    EXPECT_FALSE(errores.contains(QStringLiteral("clave"))) << errores.toStdString();

    // With no descriptor the entry prints its usage and ends with 2, the same code as the refusal
    // above.
    EXPECT_EQ(banco({QStringLiteral("transferir-ftp")}, &salida, &errores), 2);
    EXPECT_TRUE(errores.contains(QStringLiteral("Uso: teska_banco transferir-ftp")));
}

namespace {

// Runs a window entry until it says its window is up, then ends it; the window's line.
QString ventanaDelBanco(const QString &base, const QString &carpeta, const QStringList &args)
{
    // This does not use banco because a window entry does not end by itself: waiting for its exit
    // would run to the time limit.
    QProcess p;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QStringLiteral("V_TESKA_PASSWORD"), QStringLiteral("admin"));
    for (const char *v : {"V_TESKA_INI_DIR", "TMPDIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        entorno.insert(QString::fromLatin1(v), carpeta);
    p.setProcessEnvironment(entorno);
    p.start(QStringLiteral(TESKA_BANCO), QStringList{QStringLiteral("--base"), base} + args);
    QString linea;
    // Each wait lasts up to two minutes and gives false when the time runs out or the process
    // ends. Output can arrive in pieces, so only complete lines are read and a partial one stays
    // buffered for the next turn.
    while (p.waitForReadyRead(120000)) {
        while (p.canReadLine()) {
            const QString l = QString::fromUtf8(p.readLine()).trimmed();
            if (l.startsWith(QStringLiteral("Ventana: "))) linea = l;
        }
        if (!linea.isEmpty()) break;
    }
    // The window would stay open, so the process is killed, and the wait lets it finish before p
    // is destroyed.
    p.kill();
    p.waitForFinished();
    // Empty when no window was announced, which makes the caller's comparison fail.
    return linea;
}

} // namespace

TEST_F(BancoEnvio, FormularioDeEnvioYVisor)
{
    EXPECT_EQ(ventanaDelBanco(base_, carpeta_->path(), {QStringLiteral("enviar")}),
              QStringLiteral("Ventana: Formulario Envio de eMail"));
    const QString imagen = carpeta_->filePath(QStringLiteral("foto.png"));
    // The pixels are left unfilled because only the window's title, which is the image's path, is
    // checked.
    QImage(40, 30, QImage::Format_RGB32).save(imagen);
    EXPECT_EQ(ventanaDelBanco(base_, carpeta_->path(), {QStringLiteral("ver-imagen"), imagen}),
              QStringLiteral("Ventana: ") + imagen);
}

TEST_F(BancoEnvio, MiniaturaEnlacesYLinkDelPresupuesto)
{
    const QString imagen = carpeta_->filePath(QStringLiteral("grande.png"));
    QImage(2200, 1900, QImage::Format_RGB32).save(imagen);
    QString salida, errores;
    EXPECT_EQ(banco({QStringLiteral("miniatura"), imagen, QStringLiteral("2026")}, &salida, &errores), 0)
        << errores.toStdString();
    // Both sides are halved: 2200 x 1900 becomes 1100 x 950, keeping the proportion. The second
    // argument, 2026, becomes the file's name.
    EXPECT_TRUE(salida.contains(QStringLiteral("IMAGENES/thumbs5/2026.bmp (1100 x 950)"))) << salida.toStdString();

    EXPECT_EQ(banco({QStringLiteral("enlace-whatsapp"), QStringLiteral("11 5555-1234"), QStringLiteral("Hola mundo")},
                    &salida, &errores),
              0);
    // The number loses its space and dash, 11 5555-1234 becoming 1155551234, and gets 549 in
    // front. The space in the message is encoded as %20.
    EXPECT_EQ(salida, QStringLiteral("https://web.whatsapp.com/send?phone=5491155551234&text=Hola%20mundo\n"));

    EXPECT_EQ(banco({QStringLiteral("link-presupuesto"), QStringLiteral("112010001"), QStringLiteral("7")}, &salida, &errores), 0);
    // The id is checked by shape alone, 27 letters, digits or underscores, while idc repeats the
    // second argument, 7. The pattern is tied to the start of the output but not to its end,
    // because the HTML checked below comes after this line.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Link: https://127\\.0\\.0\\.1:8443/ac/budget_file\\?id=\\w{27}&ib=106&idc=7\n"))
                    .match(salida)
                    .hasMatch())
        << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("'> 'LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUI' </a>.")));
}
