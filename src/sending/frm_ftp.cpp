/*
 * Drives a single FTP window: the operator connects, browses a remote directory, and downloads,
 * uploads, renames, deletes or creates items. The constructor builds the controls with their
 * places in twips, then Form_Load creates the FTP client, restores the saved server and user, and
 * lays everything out in pixels. Button handlers act on the selected row through that shared
 * client and mostly end in RefrescarLista, which rebuilds the list from the client's current
 * directory. While a transfer runs the controls are disabled and the window refuses to close.
 */
#include "sending/frm_ftp.h"

#include "core/caja_texto.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "platform/fechas.h"
#include "platform/sistema.h"
#include "sending/notificacion.h"
#include "ui/framework/estilo_formulario.h"

#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStyle>
#include <QTreeWidget>

namespace {

// The one open window. QPointer turns null by itself when the dialog is destroyed, so Muestra,
// Descarga and Instancia never see a dangling pointer.
QPointer<frmMainFTP> gFrmMainFTP;

// Serves both as the text of the first row and as the path sent to the server to go up one level.
const QString kPadre = QStringLiteral("..");
constexpr int kRolTipo = Qt::UserRole;          // 1 folder, 0 file, -1 the parent row
constexpr int kColumnas = 12;                    // name, size, date and nine attribute cells

// The place of a control as laid out, in twips: kept on the control and
// turned into pixels once the form's font is known (disponer).
const char *const kLugar = "lugarTwips";

// Places are relative to the parent widget, so a control inside a group box counts from that box's
// corner, not the form's.
QRect twFrmFtp(int left, int top, int width, int height) { return {left, top, width, height}; }

// Returns the same pointer it receives, so a control can be created, given its place and stored in
// one expression. Nothing moves here; a control that never passes through pon is skipped by
// disponer.
template <typename T>
T *pon(T *c, const QRect &lugar)
{
    c->setProperty(kLugar, lugar);
    return c;
}

// The pointer may be dropped by the caller, because the parent widget owns the label and deletes
// it.
QLabel *rotulo(QWidget *padre, const QString &texto, const QRect &lugar)
{
    return pon(new QLabel(texto, padre), lugar);
}

template <typename T>
T *control(QWidget *padre, const char *nombre, const QRect &lugar)
{
    auto *c = new T(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return pon(c, lugar);
}

QPushButton *boton(QWidget *padre, const char *nombre, const QString &texto, const QRect &lugar)
{
    auto *b = control<QPushButton>(padre, nombre, lugar);
    b->setText(texto);
    // Inside a QDialog push buttons are auto-default, so Enter in a text field would click one of
    // them. Turning this off leaves Enter free for TxtDir.
    b->setAutoDefault(false);
    return b;
}

// Elapsed seconds as "###,##0.00".
QString segundos(const QElapsedTimer &reloj)
{
    // Divides nanoseconds to keep the fraction: 2,500,000,000 ns gives 2.5, shown with two
    // decimals and the separators of the default locale.
    return QLocale().toString(double(reloj.nsecsElapsed()) / 1e9, 'f', 2);
}

// Both results are three characters wide, for example " A " when set and " - " when not, which
// matches the narrow width disponer gives the attribute columns.
QString celda(bool marca, const QString &letra)
{
    return marca ? QStringLiteral(" ") + letra + QStringLiteral(" ") : QStringLiteral(" - ");
}

} // namespace

// Form_Load reads this file and cmdConnect_Click writes it, so both must take the path from here
// to agree.
QString ArchivoAjustesFtp()
{
    return QDir(DLL_Sistema::CarpetaConfiguracion()).filePath(QStringLiteral("RAROVCliente.ini"));
}

frmMainFTP::frmMainFTP(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMainFTP"));
    setWindowTitle(QStringLiteral("No Conectado"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    move(TwipsAPixeles(2400), TwipsAPixeles(480));

    auto *marco = pon(new QGroupBox(QStringLiteral("Propiedades de Conexion"), this), twFrmFtp(120, 0, 8655, 2655));
    rotulo(marco, QStringLiteral("Server:"), twFrmFtp(120, 360, 975, 255));
    txtServer = control<QLineEdit>(marco, "txtServer", twFrmFtp(1200, 360, 2295, 285));
    rotulo(marco, QStringLiteral("Usuario:"), twFrmFtp(3720, 360, 855, 255));
    txtUser = control<QLineEdit>(marco, "txtUser", twFrmFtp(4560, 360, 1935, 285));
    rotulo(marco, QStringLiteral("Password:"), twFrmFtp(3720, 720, 975, 255));
    txtPassword = control<QLineEdit>(marco, "txtPassword", twFrmFtp(4560, 720, 1935, 285));
    txtPassword->setEchoMode(QLineEdit::Password);

    auto *tipo = pon(new QGroupBox(QStringLiteral("Modo de Transferecia de archivos"), marco), twFrmFtp(240, 840, 3375, 855));
    optBin = control<QRadioButton>(tipo, "optBin", twFrmFtp(360, 240, 2895, 255));
    optBin->setText(QStringLiteral("Transferencia de archivos binarios"));
    optBin->setChecked(true);
    optAscii = control<QRadioButton>(tipo, "optAscii", twFrmFtp(360, 480, 2895, 255));
    optAscii->setText(QStringLiteral("Transferencia de archivos ASCII"));

    auto *modo = pon(new QGroupBox(QStringLiteral("Modo de conexion"), marco), twFrmFtp(240, 1680, 3375, 855));
    optActive = control<QRadioButton>(modo, "optActive", twFrmFtp(360, 240, 2535, 255));
    optActive->setText(QStringLiteral("Conexion Activa"));
    optActive->setChecked(true);
    optPassive = control<QRadioButton>(modo, "optPassive", twFrmFtp(360, 480, 2295, 255));
    optPassive->setText(QStringLiteral("Conexion Pasiva"));

    rotulo(marco, QStringLiteral("Proxy:"), twFrmFtp(3840, 1680, 855, 255));
    TxtProxy = control<QLineEdit>(marco, "TxtProxy", twFrmFtp(4680, 1680, 1815, 285));
    TxtProxy->setEchoMode(QLineEdit::Password);
    rotulo(marco, QStringLiteral("Password:"), twFrmFtp(3840, 2040, 855, 255));
    TxtProxyPass = control<QLineEdit>(marco, "TxtProxyPass", twFrmFtp(4680, 2040, 1815, 285));
    TxtProxyPass->setEchoMode(QLineEdit::Password);

    cmdConnect = boton(marco, "cmdConnect", QStringLiteral("&Conectar"), twFrmFtp(7080, 960, 1455, 375));
    cmdDisconnect = boton(marco, "cmdDisconnect", QStringLiteral("&Desconectar"), twFrmFtp(7080, 1440, 1455, 375));

    TxtDir = control<QLineEdit>(this, "TxtDir", twFrmFtp(120, 2760, 8655, 285));
    // Enter in this field is caught by eventFilter, which runs TxtDir_Enter.
    TxtDir->installEventFilter(this);
    lv = control<QTreeWidget>(this, "lv", twFrmFtp(120, 3000, 8655, 2775));
    lv->setColumnCount(kColumnas);
    // Only four columns have a title; the loop pads the list with empty ones up to kColumnas, so
    // the remaining attribute columns get a blank heading.
    QStringList titulos{QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Last Accessed"),
                        QStringLiteral("Attributes")};
    while (titulos.size() < kColumnas) titulos.append(QString());
    lv->setHeaderLabels(titulos);
    lv->setRootIsDecorated(false);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);

    cmdDownload = boton(this, "cmdDownload", QStringLiteral("Bajar Archivo del Servidor"), twFrmFtp(120, 5880, 2175, 375));
    cmdDelete = boton(this, "cmdDelete", QStringLiteral("Eliminar Item"), twFrmFtp(2400, 5880, 1935, 375));
    cmdRefresh = boton(this, "cmdRefresh", QStringLiteral("Refrescar Lista"), twFrmFtp(6600, 5880, 2175, 375));
    cmdUpload = boton(this, "cmdUpload", QStringLiteral("Subir Archivo al Server"), twFrmFtp(120, 6360, 2175, 375));
    cmdRename = boton(this, "cmdRename", QStringLiteral("Renombrar Archivo"), twFrmFtp(2400, 6360, 1935, 375));
    cmdCreateDir = boton(this, "cmdCreateDir", QStringLiteral("Crear un Directorio"), twFrmFtp(6600, 6360, 2175, 375));
    pb = control<QProgressBar>(this, "pb", twFrmFtp(120, 6840, 8655, 375));
    pb->setTextVisible(false);
    pb->hide();

    connect(cmdConnect, &QPushButton::clicked, this, &frmMainFTP::cmdConnect_Click);
    connect(cmdDisconnect, &QPushButton::clicked, this, &frmMainFTP::cmdDisconnect_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmMainFTP::cmdRefresh_Click);
    connect(cmdDownload, &QPushButton::clicked, this, &frmMainFTP::cmdDownload_Click);
    connect(cmdUpload, &QPushButton::clicked, this, &frmMainFTP::cmdUpload_Click);
    connect(cmdRename, &QPushButton::clicked, this, &frmMainFTP::cmdRename_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmMainFTP::cmdDelete_Click);
    connect(cmdCreateDir, &QPushButton::clicked, this, &frmMainFTP::cmdCreateDir_Click);
    connect(lv, &QTreeWidget::itemDoubleClicked, this, [this] { lv_DblClick(); });

    // The three prompts are held as callables and the handlers go through them, so the dialogs can
    // be replaced without touching the transfer code. A cancelled file dialog returns an empty
    // string, which the handlers take as "do nothing".
    PideArchivoGuardar = [this](const QString &nombre) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Guardar archivo"),
                                            QDir(DLL_Sistema::CarpetaDocumentos()).filePath(nombre));
    };
    PideArchivoAbrir = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Subir archivo"), DLL_Sistema::CarpetaDocumentos());
    };
    PideTexto = [](const QString &pregunta) { return PideTextoOperador(Contexto().sesion.gNombrePrograma, pregunta); };

    // Must come last: it fills the text fields, connects the option buttons and measures every
    // child, so all the controls have to exist by now.
    Form_Load();
}

// Covers a window that is destroyed without a close event, as when its owner deletes it directly.
frmMainFTP::~frmMainFTP()
{
    if (mFTP) mFTP->CloseConnection();
}

// Creates the client before connecting the option buttons, since their lambdas dereference mFTP
// without a check. The saved settings only fill in the fields; no connection is opened until the
// operator asks for it.
void frmMainFTP::Form_Load()
{
    mFTP = std::make_unique<cFTP>();
    connect(mFTP.get(), &cFTP::FileTransferProgress, this, &frmMainFTP::progreso);
    // The three option pairs act on the client from their first click.
    connect(optActive, &QRadioButton::clicked, this, [this] { mFTP->SetModeActive(); });
    connect(optPassive, &QRadioButton::clicked, this, [this] { mFTP->SetModePassive(); });
    connect(optAscii, &QRadioButton::clicked, this, [this] { mFTP->SetTransferASCII(); });
    connect(optBin, &QRadioButton::clicked, this, [this] { mFTP->SetTransferBinary(); });

    QSettings ajustes(ArchivoAjustesFtp(), QSettings::IniFormat);
    ajustes.beginGroup(QStringLiteral("Settings"));
    txtServer->setText(ajustes.value(QStringLiteral("Server")).toString());
    txtUser->setText(ajustes.value(QStringLiteral("User")).toString());
    ajustes.endGroup();
    txtPassword->clear();

    mFTP->SetModePassive();
    mFTP->SetTransferBinary();
    setWindowTitle(QStringLiteral("No Conectado."));
    // The style goes on before disponer, because the size hints measured there depend on the font
    // and style in force.
    AplicarEstiloFormulario(this);
    disponer();
}

// Works in two passes over the children: the first finds one scale for the whole form, the second
// applies it to every stored place. A single factor keeps the proportions, so controls that do not
// overlap in twips do not overlap in pixels beyond rounding.
void frmMainFTP::disponer()
{
    // The layout's twips fit a narrow font; a wider one grows the whole form
    // evenly until every caption fits (up to half again its size).
    const QList<QWidget *> controles = findChildren<QWidget *>();
    double escala = 1.0;
    for (QWidget *w : controles) {
        const QRect t = w->property(kLugar).toRect();
        // findChildren also returns inner widgets, such as the list's viewport and header, which
        // carry no stored place. Their missing property reads as a null rectangle, and they must
        // be left to their own parent to position.
        if (t.isNull()) continue;
        const QSize necesario = w->sizeHint();
        // Captions must fit in width, so buttons and labels count here; a line edit's width hint
        // says nothing about its content. As an example at 15 twips to the pixel, a 975-twip label
        // has 65 pixels, and a hint of 78 asks for a scale of 1.2.
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLabel *>(w))
            escala = std::max(escala, necesario.width() / (t.width() / double(kTwipsPorPixel)));
        // Height counts for fields and buttons, whose frame would cut the text. Labels are left
        // out.
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractButton *>(w))
            escala = std::max(escala, necesario.height() / (t.height() / double(kTwipsPorPixel)));
    }
    // The cap stops one very long caption from blowing up the form; beyond it, that caption may be
    // clipped.
    escala = std::min(escala, 1.5);
    // Adding 0.5 before the cut to int rounds to the nearest pixel for the positive values used
    // here: 19.6 becomes 20 and 19.4 becomes 19.
    auto pixeles = [escala](int twips) { return int(twips * escala / kTwipsPorPixel + 0.5); };
    for (QWidget *w : controles) {
        const QRect t = w->property(kLugar).toRect();
        if (!t.isNull()) w->setGeometry(pixeles(t.x()), pixeles(t.y()), pixeles(t.width()), pixeles(t.height()));
    }
    // Uses the same scale as the controls, so the margins grow along with them.
    setFixedSize(pixeles(8925), pixeles(7185));
    const QFontMetrics fm(lv->font());
    // These columns are measured from the list's own font with the widest text they are expected
    // to hold, plus a margin. The name column has no such text and takes a scaled width in twips
    // instead.
    lv->setColumnWidth(1, fm.horizontalAdvance(QStringLiteral("< DIRECTORIO >")) + 16);
    lv->setColumnWidth(2, fm.horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 16);
    for (int c = 4; c < kColumnas; ++c) lv->setColumnWidth(c, fm.horizontalAdvance(QStringLiteral(" M ")) + 4);
    lv->setColumnWidth(3, fm.horizontalAdvance(QStringLiteral("Attributes")) + 12);
    lv->setColumnWidth(0, pixeles(2400));
}

// Reuses the open window or creates one. It has no parent to free it, so WA_DeleteOnClose does
// that, and the next call after it is gone starts with a fresh client and an empty list.
frmMainFTP *frmMainFTP::Muestra()
{
    if (!gFrmMainFTP) {
        gFrmMainFTP = new frmMainFTP;
        gFrmMainFTP->setAttribute(Qt::WA_DeleteOnClose);
    }
    gFrmMainFTP->show();
    return gFrmMainFTP;
}

// Closes and destroys the window at once, unless it is transferring; callers cannot assume that it
// is gone on return.
void frmMainFTP::Descarga()
{
    if (!gFrmMainFTP) return;
    // A window in the middle of its own transfer stays until it ends.
    if (gFrmMainFTP->mFTP && gFrmMainFTP->mFTP->Ocupado()) return;
    gFrmMainFTP->close();
    // Delete-on-close only schedules the deletion for the event loop, so the window normally still
    // exists here and is deleted now. The second test covers the case where closing already
    // destroyed it.
    if (gFrmMainFTP) delete gFrmMainFTP.data();
}

// Null when no window exists; unlike Muestra, it does not create one.
frmMainFTP *frmMainFTP::Instancia() { return gFrmMainFTP; }

// Refuses to close during a transfer, because destroying the dialog would destroy the client while
// its transfer call is still on the stack. Otherwise the connection is closed before the window
// goes.
void frmMainFTP::closeEvent(QCloseEvent *e)
{
    if (mFTP && mFTP->Ocupado()) {
        e->ignore();
        return;
    }
    if (mFTP) mFTP->CloseConnection();
    QDialog::closeEvent(e);
}

bool frmMainFTP::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == TxtDir && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            TxtDir_Enter();
            // Consumes the key, so neither the field nor the dialog handles Enter a second time.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// An empty title falls back to the program's name.
void frmMainFTP::muestra(const QString &mensaje, int estilo, const QString &titulo)
{
    Cajas().Muestra(mensaje, estilo, titulo.isEmpty() ? Contexto().sesion.gNombrePrograma : titulo);
}

void frmMainFTP::muestraError() { muestra(mFTP->GetLastErrorMessage()); }

// Returns null with no selection. The row belongs to the list and dies at the next RefrescarLista,
// so copy its text before anything that refreshes.
QTreeWidgetItem *frmMainFTP::seleccionada() const
{
    const QList<QTreeWidgetItem *> filas = lv->selectedItems();
    return filas.isEmpty() ? nullptr : filas.first();
}

// False for a null row, as is esDirectorio. Two false answers therefore do not prove that the row
// is a file; handlers check for null first.
bool frmMainFTP::esPadre(const QTreeWidgetItem *fila) const { return fila && fila->data(0, kRolTipo).toInt() == -1; }

bool frmMainFTP::esDirectorio(const QTreeWidgetItem *fila) const { return fila && fila->data(0, kRolTipo).toInt() == 1; }

// Blocks every control that could start a second operation or change the list during a transfer.
// Each call with true needs its matching call with false, on failure too, or the window stays
// unusable.
void frmMainFTP::ponOcupado(bool ocupado)
{
    for (QWidget *w : std::initializer_list<QWidget *>{cmdConnect, cmdDisconnect, cmdDownload, cmdDelete, cmdRefresh,
                                                       cmdUpload, cmdRename, cmdCreateDir, TxtDir, lv})
        w->setEnabled(!ocupado);
}

void frmMainFTP::progreso(qint64 actual, qint64 total)
{
    PonRangoBarra(pb, total);
    // The value is set only below the total. At 50 of 100 the bar moves; at 100 of 100, or with a
    // total of zero, only the range is set.
    if (actual < total) PonValorBarra(pb, total, actual);
}

// A failed connection returns early, leaving the title, the list and the saved settings as they
// were. On success the order matters: the directory is set to the root before the list is read, so
// the first listing shows the root.
void frmMainFTP::cmdConnect_Click()
{
    QString host, puerto;
    SeparaServidorPuerto(txtServer->text(), QStringLiteral("21"), host, puerto);
    if (!mFTP->OpenConnection(host, txtUser->text(), txtPassword->text(), puerto)) {
        muestra(QStringLiteral("No se pudo conectar"), EstiloCaja::Critico, QStringLiteral("Aviso al Operador"));
        return;
    }
    mFTP->SetFTPDirectory(QStringLiteral("/"));
    setWindowTitle(QStringLiteral("Conectado a ") + txtServer->text() + QStringLiteral(" como ") + txtUser->text() +
                   QStringLiteral(" a la hora: ") + teska::textoFecha(QDateTime::currentDateTime()));
    RefrescarLista();
    // The server and the user; the password is asked for every time.
    QSettings ajustes(ArchivoAjustesFtp(), QSettings::IniFormat);
    ajustes.beginGroup(QStringLiteral("Settings"));
    ajustes.setValue(QStringLiteral("Server"), txtServer->text());
    ajustes.setValue(QStringLiteral("User"), txtUser->text());
    // Drops any password key already present in the file, so one stored there does not outlive a
    // successful connection.
    ajustes.remove(QStringLiteral("Password"));
    ajustes.endGroup();
}

void frmMainFTP::cmdDisconnect_Click()
{
    mFTP->CloseConnection();
    lv->clear();
    setWindowTitle(QStringLiteral("No Conectado"));
}

void frmMainFTP::TxtDir_Enter()
{
    // When the server rejects the path, the list and the typed text stay as they are. When it
    // accepts, RefrescarLista replaces the text with the directory the client reports.
    if (mFTP->SetFTPDirectory(TxtDir->text())) RefrescarLista();
}

// Goes up, enters a folder or downloads a file, depending on the row's type, then reads the list
// again. For a file, cmdDownload_Click has already refreshed by then, so fila must not be used
// after the branches.
void frmMainFTP::lv_DblClick()
{
    if (QTreeWidgetItem *fila = seleccionada()) {
        if (esPadre(fila)) mFTP->SetFTPDirectory(kPadre);
        else if (esDirectorio(fila)) mFTP->SetFTPDirectory(fila->text(0));
        else cmdDownload_Click();
    }
    RefrescarLista();
}

// Asks the client for its current directory and listing, then rebuilds all rows. The directory
// field is filled from the client rather than from what was typed or clicked, so it also shows the
// real place after a failed change.
void frmMainFTP::RefrescarLista()
{
    TxtDir->setText(mFTP->GetFTPDirectory().trimmed());
    mFTP->GetDirectoryListing(QStringLiteral("*.*"));
    // Deletes the row objects too, which invalidates any pointer obtained from seleccionada.
    lv->clear();
    const QIcon carpeta = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon archivo = style()->standardIcon(QStyle::SP_FileIcon);
    // Added before the entries, so it stays on top and is present even when the directory is
    // empty.
    auto *padre = new QTreeWidgetItem(lv, QStringList{kPadre});
    padre->setIcon(0, carpeta);
    padre->setData(0, kRolTipo, -1);
    for (const cDirItem &e : mFTP->Directory()) {
        QStringList celdas{e.Filename};
        if (e.Directory) {
            // Folders get four cells, leaving the remaining columns blank. Files fill all twelve:
            // name, size, date and nine attributes, in the order the columns expect.
            celdas << QStringLiteral("< DIRECTORIO >") << QString() << QString();
        } else {
            celdas << QString::number(e.FileSize) << teska::textoFecha(e.LastWriteTime)
                   << celda(e.Archive, QStringLiteral("A")) << celda(e.Compressed, QStringLiteral("C"))
                   << celda(e.Directory, QStringLiteral("D")) << celda(e.Hidden, QStringLiteral("H"))
                   << celda(e.Normal, QStringLiteral("N")) << celda(e.Offline, QStringLiteral("O"))
                   << celda(e.ReadOnly, QStringLiteral("R")) << celda(e.System, QStringLiteral("S"))
                   << celda(e.Temporary, QStringLiteral("T"));
        }
        auto *fila = new QTreeWidgetItem(lv, celdas);
        fila->setIcon(0, e.Directory ? carpeta : archivo);
        // The handlers tell rows apart by this number, not by the visible text, so a change of
        // caption or icon does not affect them.
        fila->setData(0, kRolTipo, e.Directory ? 1 : 0);
    }
}

// Only plain files can be downloaded; with no selection, the parent row or a folder, it returns
// silently. The name is copied out of the row and also proposed as the local file name.
void frmMainFTP::cmdDownload_Click()
{
    QTreeWidgetItem *fila = seleccionada();
    if (!fila || esPadre(fila) || esDirectorio(fila)) return;
    QString remoto = fila->text(0);
    QString local = PideArchivoGuardar(remoto).trimmed();
    pb->show();
    QElapsedTimer reloj;
    // Started after the file dialog has closed, so the time spent choosing a name is not counted.
    reloj.start();
    if (!local.isEmpty()) {
        ponOcupado(true);
        const bool ok = mFTP->FTPDownloadFile(local, remoto);
        // Controls come back before the result is shown, whether the transfer worked or not.
        ponOcupado(false);
        if (ok) muestra(QStringLiteral("Bajada completada en ") + segundos(reloj) + QStringLiteral(" Segundos."));
        else muestraError();
    }
    pb->hide();
    // Reached after a cancelled dialog or a failed transfer as well, so the list is read again in
    // every case past the first check.
    RefrescarLista();
}

void frmMainFTP::cmdUpload_Click()
{
    QString local = PideArchivoAbrir();
    // Keeps only the last part of the path: "C:/datos/lista.txt" goes up as "lista.txt". A
    // cancelled dialog gives an empty path and so an empty name, which is why testing remoto is
    // enough.
    QString remoto = QFileInfo(local).fileName().trimmed();
    pb->show();
    QElapsedTimer reloj;
    reloj.start();
    if (!remoto.isEmpty()) {
        ponOcupado(true);
        const bool ok = mFTP->FTPUploadFile(local, remoto);
        ponOcupado(false);
        if (ok) muestra(QStringLiteral("Subida de archivos completa en ") + segundos(reloj) + QStringLiteral(" segundos."));
        else muestraError();
    }
    pb->hide();
    RefrescarLista();
}

// Applies to files only. The new name is trimmed, and the list is read again only if the server
// accepted the change.
void frmMainFTP::cmdRename_Click()
{
    QTreeWidgetItem *fila = seleccionada();
    if (!fila || esPadre(fila) || esDirectorio(fila)) return;
    const std::optional<QString> respuesta = PideTexto(QStringLiteral("Por favor ingrese un nuevo nombre para este archivo:"));
    // A dismissed prompt and a blank answer both end up as an empty string, so one test stops
    // either before the server is contacted.
    const QString nombre = respuesta.value_or(QString()).trimmed();
    if (nombre.isEmpty()) return;
    if (mFTP->RenameFTPFile(fila->text(0), nombre)) {
        muestra(QStringLiteral("Se ha renombrado al archivo correctamente"));
        RefrescarLista();
    } else {
        muestraError();
    }
}

// Unlike download and rename, it accepts folders as well; only the parent row is refused.
void frmMainFTP::cmdDelete_Click()
{
    QTreeWidgetItem *fila = seleccionada();
    if (!fila || esPadre(fila)) return;
    const QString nombre = fila->text(0);
    // Anything other than an explicit yes, including closing the box, leaves the item alone.
    if (Cajas().Muestra(QStringLiteral("Esta usted seguro que desea eliminar") + nombre + QStringLiteral("?"),
                        EstiloCaja::SiNo + EstiloCaja::Pregunta, QStringLiteral("Delete?")) != Respuesta::Si)
        return;
    if (esDirectorio(fila)) {
        // Returning the call shows the error and leaves at once, skipping both the success message
        // and the refresh. Folders and files need different requests to the client.
        if (!mFTP->RemoveFTPDirectory(nombre)) return muestraError();
        muestra(QStringLiteral("El directorio ") + nombre + QStringLiteral(" fue eliminado correctamente"),
                EstiloCaja::Informacion);
    } else {
        if (!mFTP->DeleteFTPFile(nombre)) return muestraError();
        muestra(QStringLiteral("El Archivo ") + nombre + QStringLiteral(" fue eliminado correctamente."),
                EstiloCaja::Informacion);
    }
    RefrescarLista();
}

// Needs no selected row. A blank or dismissed answer ends it quietly, and a failure shows the
// client's error without refreshing the list.
void frmMainFTP::cmdCreateDir_Click()
{
    const std::optional<QString> respuesta = PideTexto(QStringLiteral("Por Favor ingrese el nombre para el directorio:"));
    const QString nombre = respuesta.value_or(QString()).trimmed();
    if (nombre.isEmpty()) return;
    if (mFTP->CreateFTPDirectory(nombre)) {
        muestra(QStringLiteral("El Directorio ") + nombre + QStringLiteral(" fue creado correctamente"),
                EstiloCaja::Informacion);
        RefrescarLista();
    } else {
        muestraError();
    }
}
