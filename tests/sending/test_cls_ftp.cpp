// The FTP client against a real server on this machine: transfers at the
// library's speed and their events,
// files the server stores and gives back, the listing, the folder tree, the
// commands and their error texts, one login reused, one operation at a time,
// both modes, LIST where there is no MLSD, and FTPS.

#include "entorno_ftp.h"

#include "support/sumidero_smtp.h"

#include <QRegularExpression>

namespace {

using Eventos = QList<QPair<qint64, qint64>>;

// Fixture for the tests that need one plain server. Every test gets a fresh server, command log
// and notice recorder, so counts such as logins() start at zero. The clients are locals of the
// tests, so they are gone before avisos_, which they are given by address, is destroyed.
class ClienteFtp : public EntornoFtp {
protected:
    // Failures here are EXPECTs, since a function that returns a value cannot use ASSERT. The
    // caller therefore gets a client even when the login failed, and its later checks fail in
    // turn, after the error text printed here.
    std::unique_ptr<cFTP> conecta(AvisosFtp *avisos = nullptr)
    {
        auto c = std::make_unique<cFTP>(avisos ? avisos : &avisos_);
        EXPECT_TRUE(c->OpenConnection(QStringLiteral("127.0.0.1"), kUsuarioFtp, kClaveFtp,
                                      QString::number(servidor.puerto())))
            << c->GetLastErrorMessage().toStdString();
        return c;
    }
    // Runs one transfer and returns the (done, total) pairs it signalled, in order. The signal
    // arrives while accion() is still running, so the list is complete when accion() returns; a
    // false result fails the test with the client's own error text.
    static Eventos eventos(cFTP &c, const std::function<bool()> &accion)
    {
        Eventos r;
        QObject::connect(&c, &cFTP::FileTransferProgress, [&](qint64 a, qint64 b) { r.append({a, b}); });
        EXPECT_TRUE(accion()) << c.GetLastErrorMessage().toStdString();
        // The lambda holds r by reference, so it must be cut off before r goes out of scope;
        // otherwise the client's next transfer would append to a dead list. The null receiver
        // drops every listener of this signal on the client, not just this one.
        QObject::disconnect(&c, &cFTP::FileTransferProgress, nullptr, nullptr);
        return r;
    }
    // Counts USER commands in the server's log, so refused login attempts count as well as
    // accepted ones.
    int logins() const { return int(servidor.comandos().filter(QRegularExpression(QStringLiteral("^USER "))).size()); }

    ServidorFtpPrueba servidor{kUsuarioFtp, kClaveFtp};
    AvisosGrabados avisos_;
};

} // namespace

// The events of one transfer of `tamano` bytes: counts that rise and stay
// below the size, then the size once.
void revisaEventos(const Eventos &e, qint64 tamano)
{
    // This ASSERT leaves only revisaEventos, not the test that called it; it guards e.last() on an
    // empty list.
    ASSERT_FALSE(e.isEmpty()) << tamano;
    EXPECT_EQ(e.last(), (QPair<qint64, qint64>(tamano, tamano))) << tamano;
    qint64 antes = -1;
    // Walks all but the last event. For 510 bytes, (0,510) then (510,510) passes: 0 is above the
    // starting -1 and below 510. For 0 bytes no count fits between -1 and 0, so only a lone (0,0)
    // passes.
    for (qsizetype i = 0; i + 1 < e.size(); ++i) {
        EXPECT_GT(e[i].first, antes) << tamano;
        EXPECT_LT(e[i].first, tamano) << tamano;
        EXPECT_EQ(e[i].second, tamano) << tamano;
        antes = e[i].first;
    }
}

// The uploads of the first loop leave the files that the second loop downloads, so the order of
// the two loops matters, and both run on the same connection.
TEST_F(ClienteFtp, LaTransferenciaVaALaVelocidadDeLaBibliotecaConSusEventos)
{
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    auto c = conecta();
    c->SetTransferBinary();
    constexpr int kGrande = 3 * 1024 * 1024;
    // An empty file, one byte over 255, exactly twice 255, and one large enough to be reported in
    // several steps.
    for (int tamano : {0, 256, 510, kGrande}) {
        const QString nombre = QStringLiteral("b%1.bin").arg(tamano);
        escribe(local(nombre), bytes(tamano));
        // The padding is deliberate: the client takes both paths by reference and trims them in
        // place, which the two comparisons after the transfer verify.
        QString l = QStringLiteral("  ") + local(nombre) + u' ', r = u' ' + nombre;
        const Eventos e = eventos(*c, [&] { return c->FTPUploadFile(l, r); });
        revisaEventos(e, tamano);
        if (tamano == 0) {
            EXPECT_EQ(e.size(), 1);
        }
        // Not one library call per 255 bytes: the progress of a large file
        // comes as the library reports it, far fewer times.
        if (tamano == kGrande) {
            // With 3145728 bytes the limit is 3145728 / 255 / 10 = 1233 events, where one event
            // per 255 bytes would give over 12000.
            EXPECT_LT(e.size(), tamano / 255 / 10);
        }
        EXPECT_EQ(l, local(nombre));   // the caller's variables trimmed
        EXPECT_EQ(r, nombre);
        EXPECT_TRUE(servidor.existe(nombre));
        EXPECT_EQ(servidor.contenido(nombre), bytes(tamano)) << tamano;
    }
    // Down again: the same shape of events; the empty one fails and writes nothing.
    for (int tamano : {0, 256, 510, kGrande}) {
        const QString nombre = QStringLiteral("b%1.bin").arg(tamano);
        QString l = local(QStringLiteral("bajado_") + nombre), r = nombre;
        // The empty remote file has no events to examine, so it skips revisaEventos, which demands
        // at least one. The upload accepted the same empty file, so the two directions differ on
        // purpose.
        if (tamano == 0) {
            EXPECT_FALSE(c->FTPDownloadFile(l, r));
            EXPECT_FALSE(QFileInfo::exists(l));
            continue;
        }
        const Eventos e = eventos(*c, [&] { return c->FTPDownloadFile(l, r); });
        revisaEventos(e, tamano);
        if (tamano == kGrande) {
            // More than the final event alone: a large download must also report progress on the
            // way.
            EXPECT_GT(e.size(), 1);
            EXPECT_LT(e.size(), tamano / 255 / 10);
        }
        EXPECT_EQ(lee(l), bytes(tamano));
    }
    // Outside quiet mode the notification's bar is not touched; its progress
    // text is still written at the end of each upload.
    ASSERT_FALSE(avisos_.registro.isEmpty());
    // as_const keeps the loop from detaching the shared list.
    for (const QString &a : std::as_const(avisos_.registro)) EXPECT_TRUE(a.startsWith(QStringLiteral("texto "))) << a.toStdString();
    // Only the 3 MB upload can write this text. Finding it once shows that the reports in between
    // and the download back write no such text outside quiet mode.
    EXPECT_EQ(avisos_.registro.filter(QStringLiteral("texto 3,00 de 3,00 MB")).size(), 1);
    // Empty paths: nothing at all.
    QString vacio, otro = QStringLiteral("x");
    // An empty local path for the upload and an empty remote path for the download: either one is
    // enough to refuse.
    EXPECT_FALSE(c->FTPUploadFile(vacio, otro));
    EXPECT_FALSE(c->FTPDownloadFile(otro, vacio));
    // One login served every transfer.
    EXPECT_EQ(logins(), 1);
}

// With OcultarMsg set, progress goes to the notification. An upload moves bar and text, a download
// the bar alone, and both start from an empty bar.
TEST_F(ClienteFtp, EnModoSilenciosoLaNotificacionSigueLaTransferencia)
{
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    auto c = conecta();
    c->OcultarMsg = true;
    constexpr int kTamano = 2 * 1024 * 1024;
    escribe(local(QStringLiteral("a.pdf")), bytes(kTamano));
    QString l = local(QStringLiteral("a.pdf")), r = QStringLiteral("a.pdf");
    ASSERT_TRUE(c->FTPUploadFile(l, r));
    // One arg() call fills both %1 marks, giving "barra 2097152/2097152".
    const QString lleno = QStringLiteral("barra %1/%1").arg(kTamano);
    // The shortest valid record is the opening bar, the full bar and its text; the indexing below
    // relies on at least these three.
    ASSERT_GE(avisos_.registro.size(), 3);
    EXPECT_EQ(avisos_.registro.first(), QStringLiteral("barra 0/%1").arg(kTamano));
    EXPECT_EQ(avisos_.registro.mid(avisos_.registro.size() - 2), (QStringList{lleno, "texto 2,00 de 2,00 MB"}));
    // Each report moves the bar and its megabytes together.
    for (qsizetype i = 1; i + 2 < avisos_.registro.size(); i += 2) {
        // Entry 0 is the opening bar, so pairs begin at odd positions. The loop stops before the
        // last pair, already compared above: with 5 entries it checks 1 and 2 and leaves 3 and 4.
        EXPECT_TRUE(avisos_.registro[i].startsWith(QStringLiteral("barra "))) << avisos_.registro[i].toStdString();
        EXPECT_TRUE(avisos_.registro[i + 1].startsWith(QStringLiteral("texto "))) << avisos_.registro[i + 1].toStdString();
    }
    // Emptied so that first() and last() below speak of the download alone.
    avisos_.registro.clear();
    l = local(QStringLiteral("copia.pdf"));
    ASSERT_TRUE(c->FTPDownloadFile(l, r));
    ASSERT_GE(avisos_.registro.size(), 2);
    EXPECT_EQ(avisos_.registro.first(), QStringLiteral("barra 0/%1").arg(kTamano));
    EXPECT_EQ(avisos_.registro.last(), lleno);
    EXPECT_TRUE(avisos_.registro.filter(QStringLiteral("texto ")).isEmpty());
    EXPECT_EQ(lee(l), bytes(kTamano));
}

TEST_F(ClienteFtp, UnArchivoRemotoQueFaltaOVacioNoCreaNadaNiCambiaElError)
{
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    servidor.escribe(QStringLiteral("vacio.txt"), {});
    auto c = conecta();
    // A failure provoked first, to leave a known error text in the client. The downloads below
    // must fail without replacing it, so a caller cannot learn from GetLastErrorMessage() why such
    // a download failed.
    EXPECT_FALSE(c->DeleteFTPFile(QStringLiteral("no-esta.txt")));
    const QString antes = c->GetLastErrorMessage();
    EXPECT_TRUE(antes.startsWith(QStringLiteral("550 "))) << antes.toStdString();
    // A local file already there stays as it was.
    escribe(local(QStringLiteral("queda.txt")), "anterior");
    for (const QString &remoto : {QStringLiteral("falta.txt"), QStringLiteral("vacio.txt")}) {
        // Each remote name is tried twice: onto a local file that exists, which must keep its
        // content, and onto one that does not, which must not appear.
        QString l = local(QStringLiteral("queda.txt")), r = remoto;
        EXPECT_FALSE(c->FTPDownloadFile(l, r));
        QString nuevo = local(remoto), r2 = remoto;
        EXPECT_FALSE(c->FTPDownloadFile(nuevo, r2));
        EXPECT_FALSE(QFileInfo::exists(nuevo));
        EXPECT_EQ(c->GetLastErrorMessage(), antes);
    }
    EXPECT_EQ(lee(local(QStringLiteral("queda.txt"))), QByteArray("anterior"));
    // The size tells apart the two cases that the download treats alike: -1 for a missing file, 0
    // for an empty one.
    EXPECT_EQ(c->GetFTPFileSize(QStringLiteral("falta.txt")), -1);
    EXPECT_EQ(c->GetFTPFileSize(QStringLiteral("vacio.txt")), 0);
    EXPECT_TRUE(cajas.llamadas.isEmpty());
}

TEST_F(ClienteFtp, ListadoConSusCamposYUnaCarpetaVaciaSinLista)
{
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    // Puts a file two folders down. The root listing must still count 3 entries (Clientes,
    // leeme.txt and vacia), as it does not descend.
    servidor.escribe(QStringLiteral("Clientes/123/a.pdf"), bytes(510));
    servidor.escribe(QStringLiteral("leeme.txt"), "hola");
    QDir(servidor.carpeta()).mkpath(QStringLiteral("vacia"));
    const QDateTime escrito = QFileInfo(QDir(servidor.carpeta()).filePath(QStringLiteral("leeme.txt"))).lastModified();
    auto c = conecta();
    EXPECT_EQ(c->GetFTPDirectory(), QStringLiteral("/"));
    // The list returned is the client's own, at the same address as Directory(), and the next
    // listing refills it. Everything read through l and its items has to be read before another
    // listing is asked for.
    const cDirList *l = c->GetDirectoryListing(QStringLiteral("*.*"));
    ASSERT_NE(l, nullptr) << c->GetLastErrorMessage().toStdString();
    ASSERT_EQ(l->Count(), 3);
    // Asked for in lower case although the folder is "Clientes": the lookup by name ignores case.
    const cDirItem *clientes = l->Item(QStringLiteral("clientes"));
    ASSERT_NE(clientes, nullptr);
    EXPECT_TRUE(clientes->Directory);
    EXPECT_FALSE(clientes->Normal);
    const cDirItem *leeme = l->Item(QStringLiteral("leeme.txt"));
    ASSERT_NE(leeme, nullptr);
    EXPECT_FALSE(leeme->Directory);
    EXPECT_TRUE(leeme->Normal);
    EXPECT_EQ(leeme->FileSize, 4);
    EXPECT_EQ(leeme->LastWriteTime.timeSpec(), Qt::LocalTime);
    // One second of tolerance, because a listing may carry whole seconds while the file's time on
    // disk has fractions.
    EXPECT_LE(std::abs(leeme->LastWriteTime.secsTo(escrito)), 1);
    // The client gives both fields the same time.
    EXPECT_EQ(leeme->CreationTime, leeme->LastWriteTime);
    EXPECT_EQ(&c->Directory(), l);
    // A filter; then an empty folder: no list, and an empty Directory.
    ASSERT_NE(c->GetDirectoryListing(QStringLiteral("*.TXT")), nullptr);
    // The upper-case pattern finds leeme.txt, so the filter ignores case too, and the two folders
    // are left out.
    EXPECT_EQ(c->Directory().Count(), 1);
    ASSERT_TRUE(c->SetFTPDirectory(QStringLiteral("vacia")));
    EXPECT_EQ(c->GetFTPDirectory(), QStringLiteral("/vacia"));
    // A null list alone does not mean failure, since an empty folder gives it as well. Directory()
    // is emptied at the same time, so the entry from the filter above does not linger.
    EXPECT_EQ(c->GetDirectoryListing(QStringLiteral("*.*")), nullptr);
    EXPECT_EQ(c->Directory().Count(), 0);
    // A relative path through the parent: from /vacia to /Clientes/123.
    ASSERT_TRUE(c->SetFTPDirectory(QStringLiteral("../Clientes/123")));
    ASSERT_NE(c->GetDirectoryListing(QStringLiteral("*.*")), nullptr);
    // Positions count from 1: the folder's only file is Item(1).
    EXPECT_EQ(c->Directory().Item(1).Filename, QStringLiteral("a.pdf"));
    EXPECT_EQ(c->Directory().Item(1).FileSize, 510);
}

TEST_F(ClienteFtp, ElArbolDeCarpetasConBarrasDoblesYPartesEnBlanco)
{
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    servidor.escribe(QStringLiteral("a/ya.txt"), "x");
    auto c = conecta();
    // Splitting at the slashes gives blanks, "a", " b ", "  " and "c". Blank parts are dropped and
    // the rest trimmed, which leaves /a/b/c.
    c->FtpCreaArbolDirectorios(QStringLiteral("//a// b /  /c/"));
    EXPECT_EQ(c->GetFTPDirectory(), QStringLiteral("/a/b/c"));
    EXPECT_TRUE(QFileInfo(QDir(servidor.carpeta()).filePath(QStringLiteral("a/b/c"))).isDir());
    const QStringList mkd = servidor.comandos().filter(QStringLiteral("MKD"));
    // /a already exists because of ya.txt, yet MKD is sent for it too: when the full path is
    // missing, each level is attempted from the top with its absolute path, and the refusal for an
    // existing level does not stop the walk.
    EXPECT_EQ(mkd, (QStringList{"MKD /a", "MKD /a/b", "MKD /a/b/c"}));
    // The last failure met on the way is kept (a level missing before it was made).
    EXPECT_TRUE(c->GetLastErrorMessage().startsWith(QStringLiteral("550 "))) << c->GetLastErrorMessage().toStdString();
    // A path that exists: only folder changes.
    c->FtpCreaArbolDirectorios(QStringLiteral("/a/b"));
    EXPECT_EQ(c->GetFTPDirectory(), QStringLiteral("/a/b"));
    // The log is cumulative, so still 3 means that the second call sent no MKD.
    EXPECT_EQ(servidor.comandos().filter(QStringLiteral("MKD")).size(), 3);
}

TEST_F(ClienteFtp, LosComandosYSusTextosDeError)
{
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    servidor.escribe(QStringLiteral("a.txt"), "12345");
    auto c = conecta();
    ASSERT_TRUE(c->CreateFTPDirectory(QStringLiteral("nueva")));
    EXPECT_TRUE(QFileInfo(QDir(servidor.carpeta()).filePath(QStringLiteral("nueva"))).isDir());
    // Renaming into another folder moves the file. The commands here form a chain, each working on
    // what the previous one left, and the folder is emptied before it is removed.
    ASSERT_TRUE(c->RenameFTPFile(QStringLiteral("a.txt"), QStringLiteral("nueva/b.txt")));
    EXPECT_EQ(servidor.contenido(QStringLiteral("nueva/b.txt")), QByteArray("12345"));
    EXPECT_EQ(c->GetFTPFileSize(QStringLiteral("nueva/b.txt")), 5);
    ASSERT_TRUE(c->DeleteFTPFile(QStringLiteral("nueva/b.txt")));
    ASSERT_TRUE(c->RemoveFTPDirectory(QStringLiteral("nueva")));
    EXPECT_FALSE(servidor.existe(QStringLiteral("nueva")));

    // A refused command: the server's reply is the whole text, and outside
    // quiet mode it is written into FrmMsg.
    EXPECT_FALSE(c->RemoveFTPDirectory(QStringLiteral("nueva")));
    const QString respuesta = c->GetLastErrorMessage();
    EXPECT_TRUE(respuesta.startsWith(QStringLiteral("550 "))) << respuesta.toStdString();
    // Comparing the whole record also shows that the successful commands above wrote nothing.
    EXPECT_EQ(avisos_.registro, QStringList{QStringLiteral("FrmMsg ") + respuesta});
    c->OcultarMsg = true;
    // In quiet mode the error text is still kept for the caller, but the record stays at its one
    // earlier entry.
    EXPECT_FALSE(c->SetFTPDirectory(QStringLiteral("no-existe")));
    EXPECT_TRUE(c->GetLastErrorMessage().startsWith(QStringLiteral("550 ")));
    EXPECT_EQ(avisos_.registro.size(), 1);
    // A refused change of folder leaves the session where it was.
    EXPECT_EQ(c->GetFTPDirectory(), QStringLiteral("/"));
    // A name that would carry a second command goes nowhere.
    servidor.escribe(QStringLiteral("queda.txt"), "x");
    // The line break would end the folder command and make the rest a DELE of its own. The name
    // must be refused before anything is sent, hence an error composed by the client instead of a
    // 550 reply.
    EXPECT_FALSE(c->CreateFTPDirectory(QStringLiteral("x\r\nDELE /queda.txt")));
    EXPECT_TRUE(c->GetLastErrorMessage().startsWith(QStringLiteral("CreateFTPDirectory error code: 3 Message: ")));
    EXPECT_TRUE(servidor.existe(QStringLiteral("queda.txt")));
    // Stronger than the file surviving: no command naming it was ever received.
    EXPECT_TRUE(servidor.comandos().filter(QStringLiteral("queda.txt")).isEmpty());
    // A local file that cannot be read: nothing reaches the server.
    QString sinArchivo = local(QStringLiteral("no-existe.pdf")), remoto = QStringLiteral("no-existe.pdf");
    // The message names the step that failed, and the remote file must not be left behind empty.
    EXPECT_FALSE(c->FTPUploadFile(sinArchivo, remoto));
    EXPECT_TRUE(c->GetLastErrorMessage().startsWith(QStringLiteral("FtpOpenFile:PutFile error code: 26 Message: ")));
    EXPECT_FALSE(servidor.existe(QStringLiteral("no-existe.pdf")));
}

TEST_F(ClienteFtp, ConexionRechazadaOContrasenaEquivocadaYLaAnteriorSeCierra)
{
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    auto c = conecta();
    ASSERT_TRUE(c->Conectado());
    // Opening again on a connected client drops the old session first, so a refused password
    // leaves it with no connection at all, not with the earlier one.
    EXPECT_FALSE(c->OpenConnection(QStringLiteral("127.0.0.1"), kUsuarioFtp, QStringLiteral("otra"),
                                   QString::number(servidor.puerto())));
    EXPECT_TRUE(c->GetLastErrorMessage().startsWith(QStringLiteral("InternetConnect error code: 67 Message: ")))
        << c->GetLastErrorMessage().toStdString();
    EXPECT_FALSE(c->GetLastErrorMessage().contains(kClaveFtp));
    EXPECT_FALSE(c->Conectado());
    // Without a session the folder is an empty string, and the failed query replaces the login's
    // error text with its own.
    EXPECT_EQ(c->GetFTPDirectory(), QString());
    EXPECT_TRUE(c->GetLastErrorMessage().startsWith(QStringLiteral("FtpGetCurrentDirectory error code: ")));
    // Nobody listens on this port, and the code differs from that of a refused password, so a
    // caller can tell the two apart.
    EXPECT_FALSE(c->OpenConnection(QStringLiteral("127.0.0.1"), kUsuarioFtp, kClaveFtp, QString::number(PuertoCerrado())));
    EXPECT_TRUE(c->GetLastErrorMessage().startsWith(QStringLiteral("InternetConnect error code: 7 Message: ")))
        << c->GetLastErrorMessage().toStdString();
    // A port that is not a number is an error; it is not replaced by a default port.
    EXPECT_FALSE(c->OpenConnection(QStringLiteral("127.0.0.1"), kUsuarioFtp, kClaveFtp, QStringLiteral("veintiuno")));
    EXPECT_TRUE(c->GetLastErrorMessage().startsWith(QStringLiteral("InternetConnect error code: 3 Message: ")));
    // Unlike a refused command, a failed connection is not written into FrmMsg even outside quiet
    // mode: the caller has to report it.
    EXPECT_TRUE(avisos_.registro.isEmpty());
    // Closing twice is harmless.
    c->CloseConnection();
    c->CloseConnection();
}

TEST_F(ClienteFtp, UnaOperacionALaVezMientrasCorreUnaTransferencia)
{
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    auto c = conecta();
    constexpr int kTamano = 4 * 1024 * 1024;
    escribe(local(QStringLiteral("grande.bin")), bytes(kTamano));
    QStringList rechazos;
    // The handler runs inside FTPUploadFile, so every call it makes on the client re-enters it in
    // the middle of a transfer.
    QObject::connect(c.get(), &cFTP::FileTransferProgress, [&](qint64 hecho, qint64 total) {
        // Acts once only, on the first event before the end. Once DeleteFTPFile has been refused,
        // rechazos is no longer empty and later events return here.
        if (!rechazos.isEmpty() || hecho >= total) return;
        // Events run between blocks: another operation on the client is refused.
        EXPECT_TRUE(c->Ocupado());
        EXPECT_FALSE(c->DeleteFTPFile(QStringLiteral("grande.bin")));
        rechazos << c->GetLastErrorMessage();
        QString l = local(QStringLiteral("grande.bin")), r = QStringLiteral("otra.bin");
        EXPECT_FALSE(c->FTPUploadFile(l, r));
        // Closing during a transfer is ignored, not queued: the client stays connected and the
        // upload finishes.
        c->CloseConnection();
        EXPECT_TRUE(c->Conectado());
    });
    QString l = local(QStringLiteral("grande.bin")), r = QStringLiteral("grande.bin");
    ASSERT_TRUE(c->FTPUploadFile(l, r)) << c->GetLastErrorMessage().toStdString();
    // Also proves that the handler ran. Had no event come before the final one, the list would be
    // empty and the checks inside it would never have been made.
    ASSERT_EQ(rechazos.size(), 1);
    EXPECT_TRUE(rechazos[0].contains(QStringLiteral("Hay una transferencia en curso")));
    // The whole content arrived, so the refused calls did not disturb the running transfer.
    EXPECT_EQ(servidor.contenido(QStringLiteral("grande.bin")), bytes(kTamano));
    EXPECT_FALSE(servidor.existe(QStringLiteral("otra.bin")));
    EXPECT_FALSE(c->Ocupado());
}

TEST_F(ClienteFtp, ModoActivoTransferenciaAsciiYLasCopiasDeUnaLlamada)
{
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    // Built here instead of through conecta() so that active mode is set before the connection is
    // opened.
    cFTP c(&avisos_);
    c.SetModeActive();
    ASSERT_TRUE(c.OpenConnection(QStringLiteral("127.0.0.1"), kUsuarioFtp, kClaveFtp, QString::number(servidor.puerto())))
        << c.GetLastErrorMessage().toStdString();
    // The text has no line ends, which an ASCII transfer may rewrite, so the copy can be compared
    // byte for byte.
    escribe(local(QStringLiteral("t.txt")), "uno dos");
    ASSERT_TRUE(c.SimpleFTPPutFile(local(QStringLiteral("t.txt")), QStringLiteral("t.txt")))
        << c.GetLastErrorMessage().toStdString();
    ASSERT_TRUE(c.SimpleFTPGetFile(local(QStringLiteral("t2.txt")), QStringLiteral("t.txt")));
    EXPECT_EQ(lee(local(QStringLiteral("t2.txt"))), QByteArray("uno dos"));
    // In active mode the client tells the server where to connect, with PORT or its extended form
    // EPRT.
    EXPECT_FALSE(servidor.comandos().filter(QRegularExpression(QStringLiteral("^(PORT|EPRT) "))).isEmpty());
    EXPECT_TRUE(servidor.comandos().contains(QStringLiteral("TYPE A")));
    EXPECT_FALSE(c.SimpleFTPGetFile(local(QStringLiteral("t3.txt")), QStringLiteral("falta.txt")));
    // Unlike FTPDownloadFile, which leaves the earlier error text alone, this copy reports the
    // server's reply for a missing file.
    EXPECT_TRUE(c.GetLastErrorMessage().startsWith(QStringLiteral("550 ")));
    EXPECT_FALSE(QFileInfo::exists(local(QStringLiteral("t3.txt"))));
}

// Built on EntornoFtp because the server of ClienteFtp takes no options; here it has to run
// without MLSD, so the client must read the LIST format.
TEST_F(EntornoFtp, SinMlsdElListadoLargo)
{
    ServidorFtpPrueba::Opciones o;
    o.sinMlsd = true;
    ServidorFtpPrueba servidor(kUsuarioFtp, kClaveFtp, o);
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    servidor.escribe(QStringLiteral("dir/x.txt"), "1234567");
    servidor.escribe(QStringLiteral("con blancos.txt"), "12");
    AvisosGrabados avisos;
    cFTP c(&avisos);
    ASSERT_TRUE(c.OpenConnection(QStringLiteral("127.0.0.1"), kUsuarioFtp, kClaveFtp, QString::number(servidor.puerto())));
    ASSERT_NE(c.GetDirectoryListing(QStringLiteral("*.*")), nullptr) << c.GetLastErrorMessage().toStdString();
    ASSERT_EQ(c.Directory().Count(), 2);
    EXPECT_TRUE(c.Directory().Item(QStringLiteral("dir"))->Directory);
    // In a LIST line the name comes after columns separated by blanks, so a name with a blank of
    // its own shows that it is not cut at the first word.
    ASSERT_NE(c.Directory().Item(QStringLiteral("con blancos.txt")), nullptr);
    EXPECT_EQ(c.Directory().Item(QStringLiteral("con blancos.txt"))->FileSize, 2);
    EXPECT_TRUE(servidor.comandos().contains(QStringLiteral("LIST")));
}

TEST_F(EntornoFtp, FtpsConElCertificadoComprobado)
{
    // Declared before the server, whose options hold its address, so that it outlives the server.
    CertificadoPrueba cert(local());
    ASSERT_TRUE(cert.ok) << cert.error.toStdString();
    ServidorFtpPrueba::Opciones o;
    o.certificado = &cert;
    ServidorFtpPrueba servidor(kUsuarioFtp, kClaveFtp, o);
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    AvisosGrabados avisos;
    // The setting asks for TLS; the system's certificates do not know this one.
    ctx.sesion.gDatosFijados.insert(ClaveFtp::Tls.toUpper(), QStringLiteral("si"));
    cFTP c(&avisos);
    // The settings are read when the client is built: TLS is already on before any connection.
    // That is why the second half builds a new client after adding the certificate and does not
    // reuse c.
    EXPECT_TRUE(c.Seguridad.tls);
    // The right user and password, yet no session: a certificate that cannot be verified stops the
    // connection, with no fallback to plain FTP.
    EXPECT_FALSE(c.OpenConnection(QStringLiteral("127.0.0.1"), kUsuarioFtp, kClaveFtp, QString::number(servidor.puerto())));
    EXPECT_TRUE(c.GetLastErrorMessage().startsWith(QStringLiteral("InternetConnect error code: 60 Message: ")))
        << c.GetLastErrorMessage().toStdString();
    // With it trusted, the whole session goes protected (passive, as the batch transfer).
    ctx.sesion.gDatosFijados.insert(ClaveFtp::Certificados.toUpper(), cert.certificado);
    cFTP d(&avisos);
    d.SetModePassive();
    ASSERT_TRUE(d.OpenConnection(QStringLiteral("127.0.0.1"), kUsuarioFtp, kClaveFtp, QString::number(servidor.puerto())))
        << d.GetLastErrorMessage().toStdString();
    escribe(local(QStringLiteral("s.bin")), bytes(300));
    QString l = local(QStringLiteral("s.bin")), r = QStringLiteral("s.bin");
    ASSERT_TRUE(d.FTPUploadFile(l, r)) << d.GetLastErrorMessage().toStdString();
    EXPECT_EQ(servidor.contenido(QStringLiteral("s.bin")), bytes(300));
    ASSERT_NE(d.GetDirectoryListing(QStringLiteral("*.*")), nullptr);
    const QStringList comandos = servidor.comandos();
    EXPECT_TRUE(comandos.contains(QStringLiteral("AUTH TLS")));
    // AUTH TLS protects the command channel; PROT P extends it to the data connections that carry
    // files and listings.
    EXPECT_TRUE(comandos.contains(QStringLiteral("PROT P")));
}
