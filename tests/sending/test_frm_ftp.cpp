// The FTP window offscreen against a real server on this machine: what it
// remembers (never the password), the rows of the list, its five file
// commands with their messages, the folder box and double clicks, a refused
// connection, and the commands held back during a transfer.

#include "entorno_ftp.h"

#include "sending/frm_ftp.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTreeWidget>

namespace {

// Drives the FTP window through its own boxes and buttons, then checks the result on the window,
// on the server and in the settings file. The fixture replaces the window's three prompts with
// callbacks that answer from its members, so a test sets guardarEn, abrir or respuesta before a
// click and reads propuesto or preguntas after it. Message boxes are recorded in cajas, which also
// hands out queued answers. A test first asserts that the server started, then opens a window,
// selects a row and clicks. The clicks return once the command is over, so checks follow directly,
// while checks made during a transfer hang on the client's progress signal.
class VentanaFtp : public EntornoFtp {
protected:
    // GoogleTest builds a new fixture for each test, so the settings file is gone before every one
    // of them. Without this, a server and user saved by an earlier test would fill the boxes that
    // are expected empty, and the refused connection could not be shown to leave no file.
    VentanaFtp() { QFile::remove(ArchivoAjustesFtp()); }

    // The callbacks capture the fixture, so a window must not outlive it. Windows held in a test's
    // local variables meet this, because the test body ends before the fixture is destroyed.
    std::unique_ptr<frmMainFTP> ventana()
    {
        auto v = std::make_unique<frmMainFTP>();
        // Members are read when the prompt is raised, not when the window is built, so a test can
        // change the answer between two clicks on the same window.
        v->PideArchivoGuardar = [this](const QString &nombre) {
            propuesto = nombre;
            return guardarEn;
        };
        v->PideArchivoAbrir = [this] { return abrir; };
        v->PideTexto = [this](const QString &pregunta) {
            preguntas << pregunta;
            return respuesta;
        };
        return v;
    }
    // Signs in the way a user would, with the port written after the host because it is known only
    // once the server runs. It asserts nothing itself: a failed sign-in shows up in the caller's
    // checks of the title or the list.
    std::unique_ptr<frmMainFTP> conectada()
    {
        auto v = ventana();
        v->txtServer->setText(QStringLiteral("127.0.0.1:") + QString::number(servidor.puerto()));
        v->txtUser->setText(kUsuarioFtp);
        v->txtPassword->setText(kClaveFtp);
        v->cmdConnect->click();
        return v;
    }
    // Trailing empty cells are dropped, so a folder row compares as two cells although a file row
    // has twelve. A row past the end gives an empty list, and value(0) on that is an empty string
    // rather than a crash.
    static QStringList fila(const frmMainFTP &v, int i)
    {
        QStringList r;
        const QTreeWidgetItem *f = v.lv->topLevelItem(i);
        if (!f) return r;
        for (int c = 0; c < v.lv->columnCount(); ++c) r << f->text(c);
        while (!r.isEmpty() && r.last().isEmpty()) r.removeLast();
        return r;
    }
    // ASSERT_EQ needs a function returning void, and its failure leaves only this helper: the
    // calling test goes on with the old selection. The name must match exactly one row in the
    // first column.
    static void elige(frmMainFTP &v, const QString &nombre)
    {
        const QList<QTreeWidgetItem *> f = v.lv->findItems(nombre, Qt::MatchExactly, 0);
        ASSERT_EQ(f.size(), 1) << nombre.toStdString();
        // The row is made both the sole selected one and the current one, so the commands find the
        // same row whichever of the two they look at.
        v.lv->clearSelection();
        f[0]->setSelected(true);
        v.lv->setCurrentItem(f[0]);
    }
    // Comparing the whole list of texts, in order, also catches a message box too many.
    QStringList mensajes() const
    {
        QStringList r;
        for (const auto &l : cajas.llamadas) r << l.mensaje;
        return r;
    }

    ServidorFtpPrueba servidor{kUsuarioFtp, kClaveFtp};
    QString guardarEn, abrir, propuesto;
    // No value stands for a cancelled input box, which differs from accepting an empty text.
    std::optional<QString> respuesta;
    QStringList preguntas;
};

} // namespace

TEST_F(VentanaFtp, RecuerdaServidorYUsuarioNuncaLaContrasena)
{
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    {
        auto v = ventana();
        EXPECT_EQ(v->windowTitle(), QStringLiteral("No Conectado."));
        EXPECT_TRUE(v->txtServer->text().isEmpty());
        EXPECT_TRUE(v->txtUser->text().isEmpty());
        EXPECT_TRUE(v->txtPassword->text().isEmpty());
        EXPECT_EQ(v->txtPassword->echoMode(), QLineEdit::Password);
        // As laid out the options say active and binary; the client starts passive and binary.
        EXPECT_TRUE(v->optActive->isChecked());
        EXPECT_TRUE(v->optBin->isChecked());
        EXPECT_TRUE(v->mFTP->ModoPasivo());
        EXPECT_FALSE(v->mFTP->TransferenciaAscii());
        EXPECT_FALSE(v->pb->isVisible());
    }
    auto v = conectada();
    // The title ends with the time of connection, so only the part before it can be compared.
    const QString esperado = QStringLiteral("Conectado a 127.0.0.1:") + QString::number(servidor.puerto()) +
                             QStringLiteral(" como prueba a la hora: ");
    EXPECT_TRUE(v->windowTitle().startsWith(esperado)) << v->windowTitle().toStdString();
    QSettings ajustes(ArchivoAjustesFtp(), QSettings::IniFormat);
    EXPECT_EQ(ajustes.value(QStringLiteral("Settings/Server")).toString(),
              QStringLiteral("127.0.0.1:") + QString::number(servidor.puerto()));
    EXPECT_EQ(ajustes.value(QStringLiteral("Settings/User")).toString(), kUsuarioFtp);
    EXPECT_FALSE(ajustes.contains(QStringLiteral("Settings/Password")));
    // The raw bytes are searched as well, since the password could have been stored under another
    // key than the one tested above.
    QFile archivo(ArchivoAjustesFtp());
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    EXPECT_FALSE(archivo.readAll().contains(kClaveFtp.toUtf8()));
    v.reset();

    // A new window has nothing typed into it, so its server and user can come only from what the
    // first one stored.
    auto otra = ventana();
    EXPECT_EQ(otra->txtServer->text(), QStringLiteral("127.0.0.1:") + QString::number(servidor.puerto()));
    EXPECT_EQ(otra->txtUser->text(), kUsuarioFtp);
    EXPECT_TRUE(otra->txtPassword->text().isEmpty());
}

TEST_F(VentanaFtp, LasFilasDeLaListaYEliminarSobreElPadreNoHaceNada)
{
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    servidor.escribe(QStringLiteral("Clientes/a.pdf"), bytes(256));
    servidor.escribe(QStringLiteral("leeme.txt"), "hola");
    auto v = conectada();
    EXPECT_EQ(v->TxtDir->text(), QStringLiteral("/"));
    // Three rows: the parent entry, the folder and the file.
    ASSERT_EQ(v->lv->topLevelItemCount(), 3);
    EXPECT_EQ(fila(*v, 0), QStringList{QStringLiteral("..")});
    EXPECT_EQ(fila(*v, 1), (QStringList{"Clientes", "< DIRECTORIO >"}));
    const QStringList archivo = fila(*v, 2);
    ASSERT_EQ(archivo.size(), 12);
    EXPECT_EQ(archivo[0], QStringLiteral("leeme.txt"));
    // The size in bytes: "hola" has 4.
    EXPECT_EQ(archivo[1], QStringLiteral("4"));
    // The time depends on the run, so only its format is checked.
    EXPECT_TRUE(QDateTime::fromString(archivo[2], QStringLiteral("dd/MM/yyyy HH:mm:ss")).isValid()) << archivo[2].toStdString();
    EXPECT_EQ(archivo.mid(3), (QStringList{" - ", " - ", " - ", " - ", " N ", " - ", " - ", " - ", " - "}));
    EXPECT_EQ(v->lv->headerItem()->text(2), QStringLiteral("Last Accessed"));

    elige(*v, QStringLiteral(".."));
    v->cmdDelete->click();
    v->cmdRename->click();
    v->cmdDownload->click();
    // One check for each way of reacting: a message box, an input box and the save dialog.
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    EXPECT_TRUE(preguntas.isEmpty());
    EXPECT_TRUE(propuesto.isEmpty());
    EXPECT_EQ(v->lv->topLevelItemCount(), 3);

    // Into a folder and back by double clicks; Enter in the folder box.
    elige(*v, QStringLiteral("Clientes"));
    v->lv_DblClick();
    EXPECT_EQ(v->TxtDir->text(), QStringLiteral("/Clientes"));
    EXPECT_EQ(fila(*v, 1).value(0), QStringLiteral("a.pdf"));
    elige(*v, QStringLiteral(".."));
    v->lv_DblClick();
    EXPECT_EQ(v->TxtDir->text(), QStringLiteral("/"));
    v->TxtDir->setText(QStringLiteral("/no-existe"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(v->TxtDir, &enter);
    EXPECT_EQ(v->TxtDir->text(), QStringLiteral("/no-existe"));   // silent, nothing changed
    EXPECT_EQ(v->lv->topLevelItemCount(), 3);
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    // A relative name works here because the failed change left the session in "/"; the box then
    // shows the full path, "/Clientes".
    v->TxtDir->setText(QStringLiteral("Clientes"));
    QCoreApplication::sendEvent(v->TxtDir, &enter);
    EXPECT_EQ(v->TxtDir->text(), QStringLiteral("/Clientes"));
    EXPECT_EQ(v->lv->topLevelItemCount(), 2);

    v->cmdDisconnect->click();
    // This title has no full stop, unlike the "No Conectado." of a window that has not connected
    // yet.
    EXPECT_EQ(v->windowTitle(), QStringLiteral("No Conectado"));
    EXPECT_EQ(v->lv->topLevelItemCount(), 0);
}

TEST_F(VentanaFtp, LosCincoComandosDeArchivosConSusMensajes)
{
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    servidor.escribe(QStringLiteral("remoto.pdf"), bytes(700));
    auto v = conectada();

    // Download: the save dialog proposes the remote name.
    guardarEn = local(QStringLiteral("bajado.pdf"));
    elige(*v, QStringLiteral("remoto.pdf"));
    v->cmdDownload->click();
    EXPECT_EQ(propuesto, QStringLiteral("remoto.pdf"));
    EXPECT_EQ(lee(guardarEn), bytes(700));
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(cajas.llamadas[0].mensaje.startsWith(QStringLiteral("Bajada completada en ")));
    EXPECT_TRUE(cajas.llamadas[0].mensaje.endsWith(QStringLiteral(" Segundos.")));
    EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral("V_TESKA"));
    EXPECT_FALSE(v->pb->isVisible());
    // The bar stays short of full: its value is set only below the total.
    EXPECT_EQ(v->pb->maximum(), 700);
    EXPECT_LT(v->pb->value(), 700);
    // A cancelled dialog moves nothing and still lists again.
    cajas.llamadas.clear();
    guardarEn.clear();
    // Emptying the widget alone makes a new listing visible: if the next click listed the folder,
    // the count would no longer be 0.
    v->lv->clear();
    v->cmdDownload->click();   // nothing selected now: nothing at all
    EXPECT_EQ(v->lv->topLevelItemCount(), 0);
    v->cmdRefresh->click();
    elige(*v, QStringLiteral("remoto.pdf"));
    v->cmdDownload->click();
    EXPECT_TRUE(cajas.llamadas.isEmpty());
    EXPECT_EQ(v->lv->topLevelItemCount(), 2);

    // Upload into the current folder under the file's own name.
    abrir = local(QStringLiteral("subido.txt"));
    escribe(abrir, "subido");
    v->cmdUpload->click();
    EXPECT_EQ(servidor.contenido(QStringLiteral("subido.txt")), QByteArray("subido"));
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_TRUE(cajas.llamadas[0].mensaje.startsWith(QStringLiteral("Subida de archivos completa en ")));
    EXPECT_TRUE(cajas.llamadas[0].mensaje.endsWith(QStringLiteral(" segundos.")));
    EXPECT_EQ(v->lv->topLevelItemCount(), 3);

    // Rename.
    cajas.llamadas.clear();
    // The spaces around the name must be trimmed, as the server is checked for "renombrado.txt"
    // without them.
    respuesta = QStringLiteral("  renombrado.txt ");
    elige(*v, QStringLiteral("subido.txt"));
    v->cmdRename->click();
    EXPECT_EQ(preguntas.value(0), QStringLiteral("Por favor ingrese un nuevo nombre para este archivo:"));
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Se ha renombrado al archivo correctamente")});
    EXPECT_TRUE(servidor.existe(QStringLiteral("renombrado.txt")));
    EXPECT_FALSE(v->lv->findItems(QStringLiteral("renombrado.txt"), Qt::MatchExactly).isEmpty());

    // Create a folder, then fail to create it again: the client's error text.
    cajas.llamadas.clear();
    respuesta = QStringLiteral("Nueva");
    v->cmdCreateDir->click();
    // preguntas is not cleared between the steps, so index 0 is the rename question and index 1
    // this one.
    EXPECT_EQ(preguntas.value(1), QStringLiteral("Por Favor ingrese el nombre para el directorio:"));
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas[0].mensaje, QStringLiteral("El Directorio Nueva fue creado correctamente"));
    EXPECT_EQ(cajas.llamadas[0].estilo, EstiloCaja::Informacion);
    // respuesta still holds "Nueva", so the second click asks the server for a folder that already
    // exists.
    v->cmdCreateDir->click();
    ASSERT_EQ(cajas.llamadas.size(), 2);
    EXPECT_EQ(cajas.llamadas[1].mensaje, v->mFTP->GetLastErrorMessage());
    EXPECT_TRUE(cajas.llamadas[1].mensaje.startsWith(QStringLiteral("550 ")));
    EXPECT_EQ(cajas.llamadas[1].estilo, EstiloCaja::Aceptar);
    // A cancelled input box does nothing.
    respuesta.reset();
    v->cmdCreateDir->click();
    EXPECT_EQ(cajas.llamadas.size(), 2);

    // Delete: No keeps the file; Yes deletes a file, and a folder.
    cajas.llamadas.clear();
    // Answers are used in the order the boxes appear: No to the first question, Yes to the second,
    // OK to the notice that the file was deleted, Yes for the folder. Without the OK entry, the
    // notice would use up the folder's Yes.
    cajas.respuestas = {Respuesta::No, Respuesta::Si, Respuesta::Aceptar, Respuesta::Si};
    elige(*v, QStringLiteral("renombrado.txt"));
    v->cmdDelete->click();
    EXPECT_TRUE(servidor.existe(QStringLiteral("renombrado.txt")));
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas[0].mensaje, QStringLiteral("Esta usted seguro que desea eliminarrenombrado.txt?"));
    EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral("Delete?"));
    EXPECT_EQ(cajas.llamadas[0].estilo, EstiloCaja::SiNo + EstiloCaja::Pregunta);
    // No new selection is made, so this relies on the row staying selected after the No.
    v->cmdDelete->click();
    EXPECT_FALSE(servidor.existe(QStringLiteral("renombrado.txt")));
    // Box 0 is the question answered No, box 1 the one answered Yes, box 2 the result.
    EXPECT_EQ(cajas.llamadas[2].mensaje, QStringLiteral("El Archivo renombrado.txt fue eliminado correctamente."));
    elige(*v, QStringLiteral("Nueva"));
    v->cmdDelete->click();
    EXPECT_FALSE(servidor.existe(QStringLiteral("Nueva")));
    EXPECT_EQ(cajas.llamadas.last().mensaje, QStringLiteral("El directorio Nueva fue eliminado correctamente"));
    EXPECT_EQ(cajas.llamadas.last().estilo, EstiloCaja::Informacion);

    // A double click on a file downloads it.
    cajas.llamadas.clear();
    cajas.respuestas.clear();
    guardarEn = local(QStringLiteral("doble.pdf"));
    elige(*v, QStringLiteral("remoto.pdf"));
    v->lv_DblClick();
    EXPECT_EQ(lee(guardarEn), bytes(700));
}

TEST_F(VentanaFtp, ConexionRechazadaYComandosRetenidosDuranteUnaTransferencia)
{
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    auto v = ventana();
    v->txtServer->setText(QStringLiteral("127.0.0.1:") + QString::number(PuertoCerrado()));
    v->txtUser->setText(kUsuarioFtp);
    v->cmdConnect->click();
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas[0].mensaje, QStringLiteral("No se pudo conectar"));
    EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(cajas.llamadas[0].estilo, EstiloCaja::Critico);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("No Conectado."));
    // Nothing is stored for a connection that failed.
    EXPECT_FALSE(QFile::exists(ArchivoAjustesFtp()));

    cajas.llamadas.clear();
    auto c = conectada();
    // 4 MiB is large enough for progress to be reported before the end. With a tiny file the first
    // signal could already carry the full total, and the checks inside the handler would be
    // skipped.
    constexpr int kTamano = 4 * 1024 * 1024;
    servidor.escribe(QStringLiteral("grande.bin"), bytes(kTamano));
    // The file was written after the window had listed the folder, so elige would not find it
    // without a refresh.
    c->cmdRefresh->click();
    guardarEn = local(QStringLiteral("grande.bin"));
    bool revisado = false;
    QObject::connect(c->mFTP.get(), &cFTP::FileTransferProgress, [&](qint64 hecho, qint64 total) {
        // Runs the checks once, at the first signal with bytes still to come; at the full total
        // the transfer is as good as over.
        if (revisado || hecho >= total) return;
        revisado = true;
        // A child widget reports itself invisible while its window is hidden, so the bar is
        // required to be visible only if the window is shown.
        EXPECT_TRUE(c->pb->isVisible() || !c->isVisible());
        EXPECT_FALSE(c->cmdDelete->isEnabled());
        EXPECT_FALSE(c->cmdConnect->isEnabled());
        EXPECT_FALSE(c->lv->isEnabled());
        EXPECT_FALSE(c->close());   // the window stays while the transfer runs
    });
    elige(*c, QStringLiteral("grande.bin"));
    c->cmdDownload->click();
    // Proves that the handler's checks really ran; otherwise the test could pass without having
    // tested anything.
    EXPECT_TRUE(revisado);
    EXPECT_EQ(lee(guardarEn), bytes(kTamano));
    EXPECT_TRUE(c->cmdDelete->isEnabled());
    EXPECT_TRUE(c->close());
}


TEST_F(VentanaFtp, LaVentanaDelProgramaNoSeDescargaEnMedioDeSuTransferencia)
{
    ASSERT_TRUE(servidor.arrancado()) << servidor.error().toStdString();
    constexpr int kTamano = 4 * 1024 * 1024;
    servidor.escribe(QStringLiteral("grande.bin"), bytes(kTamano));
    // The window belongs to the program, not to the test, so it is held by a plain pointer and
    // removed with Descarga. conectada() cannot be used, as it builds a window of its own.
    frmMainFTP *v = frmMainFTP::Muestra();
    ASSERT_EQ(frmMainFTP::Instancia(), v);
    EXPECT_EQ(frmMainFTP::Muestra(), v);   // one window
    v->txtServer->setText(QStringLiteral("127.0.0.1:") + QString::number(servidor.puerto()));
    v->txtUser->setText(kUsuarioFtp);
    v->txtPassword->setText(kClaveFtp);
    v->PideArchivoGuardar = [this](const QString &) { return local(QStringLiteral("grande.bin")); };
    v->cmdConnect->click();
    bool intento = false;
    QObject::connect(v->mFTP.get(), &cFTP::FileTransferProgress, [&](qint64 hecho, qint64 total) {
        if (intento || hecho >= total) return;
        intento = true;
        frmMainFTP::Descarga();   // a batch run ending meanwhile
        // The window has to survive the request, because the click that started the download is
        // still running inside it.
        EXPECT_EQ(frmMainFTP::Instancia(), v);
    });
    elige(*v, QStringLiteral("grande.bin"));
    v->cmdDownload->click();
    EXPECT_TRUE(intento);
    EXPECT_EQ(lee(local(QStringLiteral("grande.bin"))), bytes(kTamano));
    // With the transfer over, the same call does remove the window, and v must not be used from
    // here on.
    frmMainFTP::Descarga();
    EXPECT_EQ(frmMainFTP::Instancia(), nullptr);
}
