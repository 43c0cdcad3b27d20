#pragma once
// frmMainFTP, a small interactive FTP client: the operator types a server
// (also "host:port"), user and password, connects, browses the remote
// folders in a list, and uploads, downloads, renames, deletes and creates
// entries. It keeps one client (cFTP) for its whole life and follows its
// progress event with its own bar.
//
// The server and user of the last connection are remembered per user (the
// file "RAROVCliente.ini" of the user's settings folder, section
// "Settings"); the password never is.
//
// While a transfer runs, the commands are held back and the window does not
// close: the client takes one operation at a time.

#include "sending/cls_ftp.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// The remembered server and user.
QString ArchivoAjustesFtp();

class frmMainFTP : public QDialog {
    Q_OBJECT
public:
    explicit frmMainFTP(QWidget *parent = nullptr);
    ~frmMainFTP() override;

    // The program's window of the batch transfer: shown modeless and without
    // owner (created when missing), and closed at the end of a run (unless
    // a transfer of its own is running then).
    static frmMainFTP *Muestra();
    static void Descarga();
    static frmMainFTP *Instancia();

    std::unique_ptr<cFTP> mFTP;

    QLineEdit *txtServer = nullptr;
    QLineEdit *txtUser = nullptr;
    QLineEdit *txtPassword = nullptr;
    QRadioButton *optBin = nullptr;
    QRadioButton *optAscii = nullptr;
    QRadioButton *optActive = nullptr;
    QRadioButton *optPassive = nullptr;
    QLineEdit *TxtProxy = nullptr;
    QLineEdit *TxtProxyPass = nullptr;
    QPushButton *cmdConnect = nullptr;
    QPushButton *cmdDisconnect = nullptr;
    QLineEdit *TxtDir = nullptr;
    QTreeWidget *lv = nullptr;
    QPushButton *cmdDownload = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdRefresh = nullptr;
    QPushButton *cmdUpload = nullptr;
    QPushButton *cmdRename = nullptr;
    QPushButton *cmdCreateDir = nullptr;
    QProgressBar *pb = nullptr;

    // The file dialogs and the input box; tests put their own answers here.
    // The save dialog is given the remote name to propose.
    std::function<QString(const QString &nombreRemoto)> PideArchivoGuardar;
    std::function<QString()> PideArchivoAbrir;
    std::function<std::optional<QString>(const QString &pregunta)> PideTexto;

    void cmdConnect_Click();
    void cmdDisconnect_Click();
    void cmdRefresh_Click() { RefrescarLista(); }
    void cmdDownload_Click();
    void cmdUpload_Click();
    void cmdRename_Click();
    void cmdDelete_Click();
    void cmdCreateDir_Click();
    void TxtDir_Enter();
    void lv_DblClick();
    void RefrescarLista();

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Form_Load();
    void disponer();
    void muestra(const QString &mensaje, int estilo = 0, const QString &titulo = {});
    void muestraError();
    QTreeWidgetItem *seleccionada() const;
    bool esPadre(const QTreeWidgetItem *fila) const;
    bool esDirectorio(const QTreeWidgetItem *fila) const;
    void ponOcupado(bool ocupado);
    void progreso(qint64 actual, qint64 total);
};
