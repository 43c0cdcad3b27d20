// The batch transfer against a real server on this machine: list mode into
// a new remote folder, empty lines, a refused upload retried, the second
// server, every file down or up, one file, the delete, the "Atencion" box,
// a blank descriptor, the real windows, and one transfer at a time.

#include "entorno_ftp.h"

#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "sending/frm_ftp.h"
#include "sending/notificacion.h"
#include "sending/transferencia_ftp.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>

#include <functional>

namespace {

// What the transfer shows, in order.
class PantallaGrabada : public PantallaTransferencia {
public:
    void Textos(const QString &caption, const QString &titulo, const QString &info) override
    {
        // The three texts become one entry, so a single list comparison checks the wording and its
        // order among the other calls.
        registro << caption + QStringLiteral(" | ") + titulo + QStringLiteral(" | ") + info;
    }
    void Ubica(int cerrando) override
    {
        registro << QStringLiteral("Ubica %1").arg(cerrando);
        // The hook runs inside the transfer, which lets a test act while one is still under way.
        if (alUbicar) alUbicar();
    }
    void MuestraClienteFtp() override { registro << QStringLiteral("frmMainFTP abierto"); }
    void DescargaClienteFtp() override { registro << QStringLiteral("frmMainFTP descargado"); }
    // The recorder belongs to this screen, so the screen has to outlive the transfer that uses the
    // pointer.
    AvisosFtp *Avisos() override { return &avisos; }

    QStringList registro;
    AvisosGrabados avisos;
    std::function<void()> alUbicar;
};

// The closing entries of a run that goes through to its end, failed or not. A run left with Abort
// and one with a blank descriptor do not show them.
const QStringList kFin{QStringLiteral("Ubica 1"), QStringLiteral("frmMainFTP descargado")};

class TransferenciaFtp : public EntornoFtp {
protected:
    // The default options let gtest build the fixture without arguments, while a derived fixture
    // can pass a server that refuses files.
    explicit TransferenciaFtp(const ServidorFtpPrueba::Opciones &o = {}) : servidor(kUsuarioFtp, kClaveFtp, o) {}

    // The document upload's descriptor, with this test's server and folders.
    QString descriptor(const QString &archivo = QStringLiteral("ComandosI.txt"),
                       const QString &dirWeb = QStringLiteral("Clientes/123/202405/"),
                       const QString &download = QStringLiteral("NO"), const QString &destino = {}) const
    {
        // The multi-argument arg() fills the places in one pass, so a percent sign inside a value
        // is not taken for another place. Each value is closed with a semicolon, the last one too,
        // because an unclosed one makes the transfer ask the operator.
        return QStringLiteral("DOWNLOAD=%1;PUERTO=%2;SERVER=127.0.0.1;USUARIO=%3;PASSWORD=%4;ARCHIVO=%5;DIRWEB=%6;"
                              "DIRDESTINO=%7;")
            .arg(download, QString::number(servidor.puerto()), kUsuarioFtp, kClaveFtp, archivo, dirWeb,
                 destino.isEmpty() ? local() : destino);
    }
    void lista(const QByteArray &lineas) { escribe(local(QStringLiteral("ComandosI.txt")), lineas); }
    bool transfiere(const QString &d)
    {
        // The flag starts lowered, so a true result was set by the transfer. The folder passed in
        // must come back as it was, even when DIRDESTINO names another one.
        bool falla = false;
        QString carpeta = local();
        TransferirFTP(d, falla, carpeta, pantalla, opciones);
        EXPECT_EQ(carpeta, local());
        return falla;
    }
    int logins(const QString &usuario = kUsuarioFtp) const
    {
        // Counts the USER commands the server received, one for each login. The pattern is
        // anchored at both ends, so a longer user name with the same beginning is not counted.
        return int(servidor.comandos().filter(QRegularExpression(QStringLiteral("^USER ") + usuario + u'$')).size());
    }
    static QString subiendo(const QString &titulo, const QString &info)
    {
        return QStringLiteral("||FTP Subiendo|| | ") + titulo + QStringLiteral(" | ") + info;
    }

    ServidorFtpPrueba servidor;
    PantallaGrabada pantalla;
    OpcionesTransferenciaFtp opciones;
};

class TransferenciaConRechazos : public TransferenciaFtp {
protected:
    // Each entry is a file name and how many of its uploads the server refuses. With a.pdf:1 the
    // retry gets through; with b.pdf:2 and c.pdf:2 the retry is refused as well. The function is
    // static because it is called before the base class is built.
    static ServidorFtpPrueba::Opciones rechazos()
    {
        ServidorFtpPrueba::Opciones o;
        o.rechazos = {QStringLiteral("a.pdf:1"), QStringLiteral("b.pdf:2"), QStringLiteral("c.pdf:2")};
        return o;
    }
    TransferenciaConRechazos() : TransferenciaFtp(rechazos()) {}
};

} // namespace

TEST_F(TransferenciaFtp, ModoListaEnUnaCarpetaRemotaNuevaConLaNotificacion)
{
    // Without a running server the expectations below would say nothing about the transfer, so the
    // test stops here with the server's own error.
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    escribe(local(QStringLiteral("a.pdf")), bytes(600));
    lista("a.pdf\r\n");
    EXPECT_FALSE(transfiere(descriptor()));
    EXPECT_EQ(servidor.contenido(QStringLiteral("Clientes/123/202405/a.pdf")), bytes(600));
    // Each file shows its text and then Ubica 0; Ubica 1 comes once, at the close.
    EXPECT_EQ(pantalla.registro,
              QStringList({subiendo("Subiendo 1 de 1", "Subiendo a.pdf"), "Ubica 0"}) + kFin);
    // The remote path is made one level at a time, parent first, with absolute names.
    EXPECT_EQ(servidor.comandos().filter(QStringLiteral("MKD")),
              (QStringList{"MKD /Clientes", "MKD /Clientes/123", "MKD /Clientes/123/202405"}));
    // Quiet mode: the client drives the notification's bar and megabytes.
    ASSERT_FALSE(pantalla.avisos.registro.isEmpty());
    EXPECT_EQ(pantalla.avisos.registro.first(), QStringLiteral("barra 0/600"));
    // The numbers have two decimals and no leading zero: 600 bytes are about 0.0006 MB, which
    // shows as ,00.
    EXPECT_EQ(pantalla.avisos.registro.last(), QStringLiteral("texto ,00 de ,00 MB"));
    // Making the folders and uploading the file share one connection.
    EXPECT_EQ(logins(), 1);
    EXPECT_TRUE(cajas.llamadas.isEmpty());
}

// The document upload's list written as the program writes it (UTF-8, CR LF):
// files with blanks and Spanish characters in their names, and bytes an ASCII
// transfer would change (CR LF, lone LF and CR, NUL, high bytes), arrive with
// their names and byte for byte, in a remote folder with such a name too.
TEST_F(TransferenciaFtp, NombresConAcentosYBytesQueUnaTransferenciaAsciiCambiaria)
{
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    // The length is given explicitly because the text holds a NUL, which would otherwise end it
    // after the twelfth byte.
    QByteArray binario("%PDF-1.4\r\n\n\r\x00\x1a\xff\xfe.\r\n", 16);
    // 7 has no common factor with 256, so any 256 steps in a row go through every byte value once,
    // and 5000 steps repeat that many times.
    for (int i = 0; i < 5000; ++i) binario.append(char(i * 7 % 256));
    // The PNG signature itself holds a CR LF and a lone LF, which makes it a good witness of a
    // transfer that alters line ends.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + binario;
    // The two blanks together in the last name must also survive the reading of the list.
    const struct {
        QString nombre;
        QByteArray datos;
    } archivos[] = {
        {QStringLiteral("Güemes & Cía. Nº 5 – año.pdf"), binario},
        {QStringLiteral("logo ñandú.png"), png},
        {QStringLiteral("con  dos blancos.PDF"), binario.left(100)},
    };
    QByteArray lineas;
    for (const auto &a : archivos) {
        escribe(local(a.nombre), a.datos);
        lineas += a.nombre.toUtf8() + "\r\n";
    }
    lista(lineas);
    EXPECT_FALSE(transfiere(descriptor(QStringLiteral("ComandosI.txt"), QStringLiteral("Clientes/Peña 7/202405/"))));
    for (const auto &a : archivos) {
        EXPECT_EQ(servidor.contenido(QStringLiteral("Clientes/Peña 7/202405/") + a.nombre), a.datos) << a.nombre.toStdString();
        // STOR must carry the bare name with its accents intact, without the remote folder in
        // front.
        EXPECT_TRUE(servidor.comandos().contains(QStringLiteral("STOR ") + a.nombre))
            << servidor.comandos().join(u'|').toStdString();
    }
    EXPECT_TRUE(servidor.comandos().filter(QStringLiteral("TYPE A")).isEmpty());
}

TEST_F(TransferenciaFtp, UnaLineaVaciaSeSaltaPeroCuentaEnElTotal)
{
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    escribe(local(QStringLiteral("a.pdf")), "A");
    escribe(local(QStringLiteral("b.pdf")), "B");
    // Three lines, the second one empty: the total is 3 and b.pdf is shown as 3 de 3, with no
    // entry for the second.
    lista("a.pdf\n\nb.pdf\n");
    EXPECT_FALSE(transfiere(descriptor()));
    EXPECT_EQ(pantalla.registro, QStringList({subiendo("Subiendo 1 de 3", "Subiendo a.pdf"), "Ubica 0",
                                              subiendo("Subiendo 3 de 3", "Subiendo b.pdf"), "Ubica 0"}) +
                                     kFin);
    EXPECT_EQ(servidor.contenido(QStringLiteral("Clientes/123/202405/b.pdf")), QByteArray("B"));
}

TEST_F(TransferenciaConRechazos, UnaSubidaRechazadaSeReintentaTrasReconectar)
{
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    escribe(local(QStringLiteral("a.pdf")), bytes(300));
    lista("a.pdf\n");
    EXPECT_FALSE(transfiere(descriptor()));
    const QString t = QStringLiteral("Subiendo 1 de 1");
    // The refusal and the retry change the text without an Ubica between them; the next one comes
    // after the retry's result. The title keeps the same count, as it is still the first file.
    EXPECT_EQ(pantalla.registro, QStringList({subiendo(t, "Subiendo a.pdf"), "Ubica 0", subiendo(t, "** FALLO  a.pdf"),
                                              subiendo(t, "** REINTENTANDO  a.pdf"), subiendo(t, "** OK  a.pdf"),
                                              "Ubica 0"}) +
                                     kFin);
    EXPECT_EQ(servidor.contenido(QStringLiteral("Clientes/123/202405/a.pdf")), bytes(300));
    // The second login shows that the retry went over a new connection and not the one where the
    // upload was refused.
    EXPECT_EQ(logins(), 2);
}

TEST_F(TransferenciaConRechazos, DosRechazosDejanLaBanderaYSeSigueConLaLineaSiguiente)
{
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    for (const char *n : {"b.pdf", "c.pdf", "d.pdf"}) escribe(local(QString::fromLatin1(n)), n);
    // c.pdf is refused on the first try and again on the retry, so it is the only file of a failed
    // run.
    lista("c.pdf\n");
    EXPECT_TRUE(transfiere(descriptor()));
    EXPECT_FALSE(servidor.existe(QStringLiteral("Clientes/123/202405/c.pdf")));

    // A list whose first file did not arrive fails, however the next one went.
    pantalla.registro.clear();
    // b.pdf has two refusals of its own, so it fails here just as c.pdf did before, while d.pdf is
    // accepted at once.
    lista("b.pdf\nd.pdf\n");
    EXPECT_TRUE(transfiere(descriptor()));
    const QString t1 = QStringLiteral("Subiendo 1 de 2"), t2 = QStringLiteral("Subiendo 2 de 2");
    EXPECT_EQ(pantalla.registro, QStringList({subiendo(t1, "Subiendo b.pdf"), "Ubica 0", subiendo(t1, "** FALLO  b.pdf"),
                                              subiendo(t1, "** REINTENTANDO  b.pdf"), "Ubica 0",
                                              subiendo(t2, "Subiendo d.pdf"), "Ubica 0"}) +
                                     kFin);
    EXPECT_FALSE(servidor.existe(QStringLiteral("Clientes/123/202405/b.pdf")));
    EXPECT_TRUE(servidor.existe(QStringLiteral("Clientes/123/202405/d.pdf")));
}

TEST_F(TransferenciaConRechazos, ElSegundoServidorConSuPropioUsuarioParaTodaLaCorrida)
{
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    escribe(local(QStringLiteral("a.pdf")), bytes(40));
    lista("a.pdf\n");
    // The first server does not answer; the descriptor's login is not the second server's.
    const QString d = QStringLiteral("DOWNLOAD=NO;PUERTO=%1;SERVER=127.0.0.1;USUARIO=ajeno;PASSWORD=otra;"
                                     "ARCHIVO=ComandosI.txt;DIRWEB=Clientes/123/202405/;DIRDESTINO=%2;")
                          .arg(QString::number(PuertoCerrado()), local());
    EXPECT_TRUE(transfiere(d));   // nothing configured: no second try
    // With no connection no file is announced, yet the notification and the client window are
    // still closed.
    EXPECT_EQ(pantalla.registro, kFin);
    EXPECT_EQ(logins(), 0);

    pantalla.registro.clear();
    // The host and port of the second server are taken out of one text of the form host:port.
    SeparaServidorPuerto(QStringLiteral("127.0.0.1:") + QString::number(servidor.puerto()), QString(),
                         opciones.alternativo.host, opciones.alternativo.puerto);
    opciones.alternativo.usuario = kUsuarioFtp;
    opciones.alternativo.clave = kClaveFtp;
    // Reaching the second server clears the failure of the first one: the run counts as good
    // because the file arrived.
    EXPECT_FALSE(transfiere(d));
    EXPECT_EQ(servidor.contenido(QStringLiteral("Clientes/123/202405/a.pdf")), bytes(40));
    // The retry after the refused upload went to the second server as well.
    EXPECT_TRUE(pantalla.registro.contains(subiendo("Subiendo 1 de 1", "** OK  a.pdf")));
    // One login is the first connection to the second server, the other the reconnection after the
    // refusal of a.pdf.
    EXPECT_EQ(logins(), 2);
    EXPECT_EQ(logins(QStringLiteral("ajeno")), 0);
}

TEST_F(TransferenciaFtp, TodosHaciaAbajoEnUnaCarpetaLocalNueva)
{
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    servidor.escribe(QStringLiteral("Clientes/9/x.txt"), "equis");
    servidor.escribe(QStringLiteral("Clientes/9/y.txt"), bytes(700));
    // An empty remote file, to see what a download of everything leaves on the disk for it.
    servidor.escribe(QStringLiteral("Clientes/9/vacio.txt"), {});
    servidor.escribe(QStringLiteral("Clientes/9/sub/z.txt"), "zeta");
    // Neither level of this local folder exists yet, so the transfer has to make both before it
    // can write.
    const QString destino = local(QStringLiteral("nueva/carpeta/"));
    EXPECT_TRUE(transfiere(descriptor(QStringLiteral("todos"), QStringLiteral("Clientes/9"), QStringLiteral("si"), destino)));
    EXPECT_EQ(lee(destino + QStringLiteral("x.txt")), QByteArray("equis"));
    EXPECT_EQ(lee(destino + QStringLiteral("y.txt")), bytes(700));
    // The empty file leaves nothing behind, and the subfolder is neither made nor entered.
    EXPECT_FALSE(QFileInfo::exists(destino + QStringLiteral("vacio.txt")));
    EXPECT_FALSE(QFileInfo::exists(destino + QStringLiteral("sub")));
    EXPECT_EQ(pantalla.registro, kFin);   // no texts of its own
    // A download must not make folders on the server.
    EXPECT_EQ(servidor.comandos().filter(QStringLiteral("MKD")), QStringList());
}

TEST_F(TransferenciaFtp, TodosHaciaArribaConLosOcultosYSinCarpetaRemotaLaRaiz)
{
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    const QString origen = local(QStringLiteral("sube/"));
    escribe(origen + QStringLiteral("a.txt"), "a");
    escribe(origen + QStringLiteral(".oculto"), "o");
    // A folder inside the source, which must not be sent: only the files of the first level go up.
    QDir().mkpath(origen + QStringLiteral("carpeta"));
    // Written by hand because descriptor() puts DOWNLOAD and DIRWEB in each time. Without them the
    // transfer goes up and into the server's root.
    const QString d = QStringLiteral("ARCHIVO=TODOS;SERVER=127.0.0.1;PUERTO=%1;USUARIO=%2;PASSWORD=%3;DIRDESTINO=%4;")
                          .arg(QString::number(servidor.puerto()), kUsuarioFtp, kClaveFtp, origen);
    EXPECT_FALSE(transfiere(d));   // every file arrived
    EXPECT_EQ(servidor.contenido(QStringLiteral("a.txt")), QByteArray("a"));
    EXPECT_EQ(servidor.contenido(QStringLiteral(".oculto")), QByteArray("o"));
    EXPECT_FALSE(servidor.existe(QStringLiteral("carpeta")));
    const QString t = QStringLiteral("Subiendo Información");
    // The title has no count in this mode, unlike the list mode, and the hidden file goes before
    // a.txt.
    EXPECT_EQ(pantalla.registro, QStringList({subiendo(t, "Subiendo .oculto"), "Ubica 0", subiendo(t, "Subiendo a.txt"),
                                              "Ubica 0"}) +
                                     kFin);
}

TEST_F(TransferenciaFtp, UnArchivoArribaAbajoOBorrado)
{
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    servidor.escribe(QStringLiteral("Clientes/9/x.pdf"), "remoto");
    // One file that arrived is a success.
    EXPECT_FALSE(transfiere(descriptor(QStringLiteral("x.pdf"), QStringLiteral("Clientes/9"), QStringLiteral("SI"))));
    EXPECT_EQ(lee(local(QStringLiteral("x.pdf"))), QByteArray("remoto"));
    // Written out because subiendo() carries the upload's caption. One file shows its text and one
    // Ubica 0, like a line of a list.
    EXPECT_EQ(pantalla.registro, QStringList({"||FTP Descargando|| | Descargando Información | Descargando x.pdf",
                                              "Ubica 0"}) +
                                     kFin);

    pantalla.registro.clear();
    escribe(local(QStringLiteral("y.pdf")), "local");
    // The direction is accepted in lower case too, and "no" means up.
    EXPECT_FALSE(transfiere(descriptor(QStringLiteral("y.pdf"), QStringLiteral("Clientes/9"), QStringLiteral("no"))));
    EXPECT_EQ(servidor.contenido(QStringLiteral("Clientes/9/y.pdf")), QByteArray("local"));
    EXPECT_EQ(pantalla.registro,
              QStringList({subiendo("Subiendo Información", "Subiendo y.pdf"), "Ubica 0"}) + kFin);

    // Delete: in DIRWEB made absolute, no notification text.
    pantalla.registro.clear();
    EXPECT_FALSE(transfiere(descriptor(QStringLiteral("x.pdf"), QStringLiteral("Clientes/9"), QStringLiteral("BORRAR"))));
    EXPECT_FALSE(servidor.existe(QStringLiteral("Clientes/9/x.pdf")));
    // A file that is not there again: not deleted, a failure.
    pantalla.registro.clear();
    EXPECT_TRUE(transfiere(descriptor(QStringLiteral("x.pdf"), QStringLiteral("Clientes/9"), QStringLiteral("BORRAR"))));
    // DIRWEB was given as Clientes/9; the command must name the file from the root,
    // /Clientes/9/x.pdf.
    EXPECT_TRUE(servidor.comandos().contains(QStringLiteral("DELE /Clientes/9/x.pdf")));
    EXPECT_EQ(pantalla.registro, kFin);

    // Any other direction: nothing.
    pantalla.registro.clear();
    // y.pdf exists both here and on the server, so either copy or a delete would have been
    // possible. An unknown direction does none of them and reports a failure.
    EXPECT_TRUE(transfiere(descriptor(QStringLiteral("y.pdf"), QStringLiteral("Clientes/9"), QStringLiteral("OTRO"))));
    EXPECT_TRUE(servidor.existe(QStringLiteral("Clientes/9/y.pdf")));
    EXPECT_EQ(pantalla.registro, kFin);

    // A name leading out of the local folder is not downloaded.
    servidor.escribe(QStringLiteral("fuera.pdf"), "x");
    EXPECT_TRUE(transfiere(descriptor(QStringLiteral("../fuera.pdf"), QStringLiteral("Clientes/9"), QStringLiteral("SI"),
                                      local(QStringLiteral("dentro/")))));
    // From dentro/ the name ../fuera.pdf would land exactly here, one level above the folder
    // given.
    EXPECT_FALSE(QFileInfo::exists(local(QStringLiteral("fuera.pdf"))));
}

TEST_F(TransferenciaFtp, UnDescriptorEnBlancoAbreElClienteFtp)
{
    // The folder is passed empty below, and the transfer has to fill it from this variable, with a
    // closing slash.
    qputenv("V_TESKA_HOME", local().toLocal8Bit());
    bool falla = false;
    QString carpeta;
    TransferirFTP(QStringLiteral("   "), falla, carpeta, pantalla, opciones);
    // Taken away before the expectations, so that later tests in the same process do not inherit
    // it.
    qunsetenv("V_TESKA_HOME");
    EXPECT_TRUE(falla);
    EXPECT_EQ(carpeta, DLL_Utilidades::CarpetaConBarra(local()));
    // No server is needed: the client window opens and stays, without the closing entries of kFin,
    // and the flag is set because nothing was transferred.
    EXPECT_EQ(pantalla.registro, QStringList{QStringLiteral("frmMainFTP abierto")});
}

TEST_F(TransferenciaFtp, SinArchivoDeListaLaCajaAtencion)
{
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    // The box names the list by its full local path and shows DIRWEB already made absolute, with a
    // slash at the front.
    const QString texto = QStringLiteral("Error No se encontro el archivo\r\nArchivo:") + local() +
                          QStringLiteral("ComandosI.txt\r\nDest: ") + local() +
                          QStringLiteral("\r\nimagen: \r\nDirWeb /Clientes/123/202405/");
    cajas.respuestas = {Respuesta::Abortar};
    EXPECT_TRUE(transfiere(descriptor()));
    // The message is read by index below, so the test stops here if no box came up.
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas[0].mensaje, texto);
    EXPECT_EQ(cajas.llamadas[0].estilo, EstiloCaja::AbortarReintentarIgnorar);
    EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral("Atencion"));
    // Abort leaves at once: the notification and the window stay.
    EXPECT_TRUE(pantalla.registro.isEmpty());
    // The mark of a transfer in progress has to be released on this early exit too; while it
    // stands, any other transfer is refused.
    EXPECT_FALSE(TransferenciaFtpEnCurso());

    // Ignore goes on: the count and the second reading each ask.
    cajas.llamadas.clear();
    // The list is read twice, once to count its lines and once to send them, so two answers are
    // needed.
    cajas.respuestas = {Respuesta::Ignorar, Respuesta::Ignorar};
    EXPECT_TRUE(transfiere(descriptor()));
    EXPECT_EQ(cajas.llamadas.size(), 2);
    EXPECT_EQ(pantalla.registro, kFin);

    // Retry reads it again: the operator put the list in place meanwhile.
    escribe(local(QStringLiteral("a.pdf")), "a");
    // Puts the list in place while the box is on screen and then answers Retry. It gives that
    // answer each time it is asked, so corrige has to cure the cause or the transfer would keep
    // asking.
    struct CajaQueCorrige : CajaMensajes {
        std::function<void()> corrige;
        int veces = 0;
        int Muestra(const QString &, int, const QString &) override
        {
            ++veces;
            corrige();
            return Respuesta::Reintentar;
        }
    } caja;
    caja.corrige = [&] { lista("a.pdf\n"); };
    ctx.cajaMensajes = &caja;
    pantalla.registro.clear();
    EXPECT_FALSE(transfiere(descriptor()));
    // The local box dies with this test, so the fixture's own box goes back into the context
    // first.
    ctx.cajaMensajes = &cajas;
    // Once the list is there the retried count succeeds, and the second reading has nothing to
    // ask.
    EXPECT_EQ(caja.veces, 1);
    EXPECT_TRUE(servidor.existe(QStringLiteral("Clientes/123/202405/a.pdf")));
}

TEST_F(TransferenciaFtp, UnDatoSinPuntoYComaPreguntaEIgnorarLoDejaVacio)
{
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    servidor.escribe(QStringLiteral("Clientes/9/x.pdf"), "x");
    // DIRDESTINO is the last value and lacks its closing semicolon; the others are complete.
    const QString d = QStringLiteral("DOWNLOAD=BORRAR;PUERTO=%1;SERVER=127.0.0.1;USUARIO=%2;PASSWORD=%3;ARCHIVO=x.pdf;"
                                     "DIRWEB=Clientes/9;DIRDESTINO=/no/importa")
                          .arg(QString::number(servidor.puerto()), kUsuarioFtp, kClaveFtp);
    cajas.respuestas = {Respuesta::Ignorar};
    // Ignore leaves only DIRDESTINO empty, and a delete does not need the local folder, so the run
    // still succeeds.
    EXPECT_FALSE(transfiere(d));   // the file was deleted
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(cajas.llamadas[0].mensaje.startsWith(QStringLiteral("Error Llamada a procedimiento o argumento no valido")));
    // The box shows what had been read up to then: the file is known, Dest is empty, and DIRWEB is
    // still as written, without the slash the list mode's box shows.
    EXPECT_TRUE(cajas.llamadas[0].mensaje.endsWith(QStringLiteral("\r\nArchivo:x.pdf\r\nDest: \r\nimagen: \r\nDirWeb Clientes/9")))
        << cajas.llamadas[0].mensaje.toStdString();
    // The box shows the descriptor's data to the operator, so the password must stay out of it.
    EXPECT_FALSE(cajas.llamadas[0].mensaje.contains(kClaveFtp));
    EXPECT_FALSE(servidor.existe(QStringLiteral("Clientes/9/x.pdf")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/no/importa")));
}

TEST_F(TransferenciaFtp, UnaTransferenciaALaVez)
{
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    escribe(local(QStringLiteral("a.pdf")), "a");
    lista("a.pdf\n");
    // The second transfer gets a screen of its own, so that anything it showed could not be
    // mistaken for the first one's.
    PantallaGrabada otra;
    bool fallaOtra = false;
    int intentos = 0;
    pantalla.alUbicar = [&] {
        // Ubica comes twice in this run, once for the file and once at the close; only the first
        // call starts the second transfer.
        if (intentos++ > 0) return;
        EXPECT_TRUE(TransferenciaFtpEnCurso());
        QString carpeta = local();
        // Called from inside the first transfer, this has to return at once with its flag set and
        // leave the running one undisturbed.
        TransferirFTP(descriptor(), fallaOtra, carpeta, otra, opciones);
    };
    EXPECT_FALSE(transfiere(descriptor()));
    EXPECT_TRUE(fallaOtra);
    EXPECT_TRUE(otra.registro.isEmpty());
    // Once the first one ends the mark is gone, so a later transfer can start.
    EXPECT_FALSE(TransferenciaFtpEnCurso());
}

TEST_F(TransferenciaFtp, ConLasVentanasDelProgramaLaNotificacionSeVaAlTerminar)
{
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    escribe(local(QStringLiteral("a.pdf")), bytes(1000));
    lista("a.pdf\n");
    // What the notification says when it comes on screen.
    struct Vigia : QObject {
        QStringList vistas;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            // The texts are taken at the moment of the Show event, which proves they are set
            // before the window appears and not after.
            if (e->type() == QEvent::Show)
                if (auto *f = qobject_cast<FrmNotificacionRecepcioon *>(o))
                    vistas << f->windowTitle() + QStringLiteral(" | ") + f->LblTitulo->text() + QStringLiteral(" | ") +
                                  f->LblInfo->text();
            // Returning false lets the event go on to its window, so watching changes nothing.
            return false;
        }
    } vigia;
    // The notification window is made inside the transfer and cannot be reached beforehand; a
    // filter on the application sees its events all the same.
    qApp->installEventFilter(&vigia);
    // Starts raised, so the transfer itself has to lower it.
    bool falla = true;
    QString carpeta = local();
    // This overload takes no screen and no options, so it works with the program's own windows.
    TransferirFTP(descriptor(), falla, carpeta);
    qApp->removeEventFilter(&vigia);
    EXPECT_FALSE(falla);
    EXPECT_EQ(servidor.contenido(QStringLiteral("Clientes/123/202405/a.pdf")), bytes(1000));
    EXPECT_EQ(vigia.vistas, QStringList{subiendo("Subiendo 1 de 1", "Subiendo a.pdf")});
    // Both windows must be gone on return: the notification no longer exists and the client has no
    // instance.
    EXPECT_FALSE(FrmNotificacionRecepcioon::Existe());
    EXPECT_EQ(frmMainFTP::Instancia(), nullptr);
}

TEST_F(EntornoFtp, LosAjustesDeLaTransferencia)
{
    // With nothing set there is no second server and no TLS.
    OpcionesTransferenciaFtp o = OpcionesTransferenciaConfiguradas();
    EXPECT_FALSE(o.alternativo.configurado());
    EXPECT_FALSE(o.seguridad.tls);
    QHash<QString, QString> &fijados = ctx.sesion.gDatosFijados;
    // The blanks around the value go, and the port is split off at the colon: docs2.ejemplo.com
    // and 2121.
    fijados.insert(QStringLiteral("FTP_SERVIDOR2"), QStringLiteral(" docs2.ejemplo.com:2121 "));
    fijados.insert(QStringLiteral("FTP_USUARIO2"), QStringLiteral("segundo"));
    fijados.insert(QStringLiteral("FTP_PASSWORD2"), QStringLiteral("clave2"));
    // Mixed case is accepted for the yes.
    fijados.insert(QStringLiteral("FTP_TLS"), QStringLiteral("Si"));
    fijados.insert(QStringLiteral("FTP_CERTIFICADOS"), QStringLiteral("/etc/ssl/propios.pem"));
    // The settings are read again on each call, so a change in the session takes effect at the
    // next one.
    o = OpcionesTransferenciaConfiguradas();
    EXPECT_TRUE(o.alternativo.configurado());
    EXPECT_EQ(o.alternativo.host, QStringLiteral("docs2.ejemplo.com"));
    EXPECT_EQ(o.alternativo.puerto, QStringLiteral("2121"));
    EXPECT_EQ(o.alternativo.usuario, QStringLiteral("segundo"));
    EXPECT_EQ(o.alternativo.clave, QStringLiteral("clave2"));
    EXPECT_TRUE(o.seguridad.tls);
    EXPECT_EQ(o.seguridad.certificados, QStringLiteral("/etc/ssl/propios.pem"));
    // The insert replaces the earlier value of the key. Without a colon the port comes back empty,
    // not as a default number.
    fijados.insert(QStringLiteral("FTP_SERVIDOR2"), QStringLiteral("docs2.ejemplo.com"));
    EXPECT_EQ(OpcionesTransferenciaConfiguradas().alternativo.puerto, QString());
}

TEST_F(EntornoFtp, ElDescriptorSoloDeUnArchivoPrivado)
{
    const QString ruta = local(QStringLiteral("descriptor.txt"));
    escribe(ruta, "DOWNLOAD=NO;SERVER=x;\n");
    // The owner's rights are enough for the program; the group's right to read is the one thing
    // too many, and it alone gets the file refused.
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QString d, error;
    EXPECT_FALSE(LeeDescriptorDeArchivo(ruta, d, error));
    EXPECT_TRUE(error.contains(QStringLiteral("chmod 600")));
    // A refused file must not leave any of its text in the result.
    EXPECT_TRUE(d.isEmpty());
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(LeeDescriptorDeArchivo(ruta, d, error)) << error.toStdString();
    // The line end after the last semicolon is not part of the descriptor.
    EXPECT_EQ(d, QStringLiteral("DOWNLOAD=NO;SERVER=x;"));
    EXPECT_FALSE(LeeDescriptorDeArchivo(local(QStringLiteral("no-esta.txt")), d, error));
}

// A list whose second file is cut when the server dies: the run fails
// ("Falla: SI"), however the first file went, and says why.
class TransferenciaCortada : public EntornoFtp {};

TEST_F(TransferenciaCortada, UnaListaConSuSegundoArchivoCortadoFalla)
{
    // Held by pointer so that the test can destroy the server in the middle of the transfer.
    auto servidor = std::make_unique<ServidorFtpPrueba>(kUsuarioFtp, kClaveFtp);
    ASSERT_TRUE(servidor->arrancado()) << servidor->error().toStdString();
    const quint16 puerto = servidor->puerto();
    // 16 MiB, large enough for progress to be reported before the file is complete. The size also
    // tells b.pdf from a.pdf, which has 500 bytes.
    constexpr int kGrande = 16 * 1024 * 1024;
    escribe(local(QStringLiteral("a.pdf")), bytes(500));
    escribe(local(QStringLiteral("b.pdf")), bytes(kGrande));
    escribe(local(QStringLiteral("ComandosI.txt")), "a.pdf\nb.pdf\n");

    // The server dies at the first report of the second file's progress.
    struct AvisosQueCortan : AvisosGrabados {
        std::function<void(qint64, qint64)> alAvanzar;
        void ProgresoNotificacion(qint64 maximo, qint64 valor) override
        {
            // The recorder notes the report before the hook runs, so the one that cuts the server
            // is kept as well.
            AvisosGrabados::ProgresoNotificacion(maximo, valor);
            if (alAvanzar) alAvanzar(maximo, valor);
        }
    };
    struct Pantalla : PantallaTransferencia {
        // Only the info text is kept, as this test looks at which files were tried and not at the
        // titles.
        void Textos(const QString &, const QString &, const QString &info) override { registro << info; }
        void Ubica(int) override {}
        void MuestraClienteFtp() override {}
        void DescargaClienteFtp() override {}
        AvisosFtp *Avisos() override { return &avisos; }
        QStringList registro;
        AvisosQueCortan avisos;
    } pantalla;
    bool cortado = false;
    pantalla.avisos.alAvanzar = [&](qint64 maximo, qint64 valor) {
        // Lets through only a report of b.pdf that is truly partial: the maximum of a.pdf is 500,
        // and the values 0 and 16777216 are the file's start and end. Later reports find cortado
        // set, so the server is destroyed once.
        if (cortado || maximo != kGrande || valor <= 0 || valor >= maximo) return;
        cortado = true;
        servidor.reset();
    };

    // This overload takes the descriptor's fields directly, without the text form and its
    // semicolons.
    DescriptorFtp d;
    d.DOWNLOAD = QStringLiteral("NO");
    d.PUERTO = QString::number(puerto);
    d.SERVER = QStringLiteral("127.0.0.1");
    d.USUARIO = kUsuarioFtp;
    d.PASSWORD = kClaveFtp;
    d.ARCHIVO = QStringLiteral("ComandosI.txt");
    d.DIRWEB = QStringLiteral("Clientes/123/202405/");
    d.DIRDESTINO = local();
    OpcionesTransferenciaFtp opciones;
    // Shortens the wait for a connection to 2 seconds, as the server is gone when the transfer
    // tries to connect again.
    opciones.limites.conexionMs = 2000;
    bool falla = false;
    QString carpeta = local(), motivo;
    TransferirFTP(d, falla, carpeta, pantalla, opciones, &motivo);
    // If the cut did not happen, a failure below would have some other cause and prove nothing.
    ASSERT_TRUE(cortado);
    EXPECT_TRUE(falla);
    // The reason begins with the name of the file that failed, so a list with several files tells
    // which one it was.
    EXPECT_TRUE(motivo.startsWith(QStringLiteral("b.pdf: "))) << motivo.toStdString();
    // There is no REINTENTANDO entry, unlike after a refused upload: the retry needs a new
    // connection, and no server is left to give one.
    EXPECT_EQ(pantalla.registro, (QStringList{"Subiendo a.pdf", "Subiendo b.pdf", "** FALLO  b.pdf"}));
    // A broken connection is reported through the flag and the reason, without stopping to ask the
    // operator.
    EXPECT_TRUE(cajas.llamadas.isEmpty());
}
