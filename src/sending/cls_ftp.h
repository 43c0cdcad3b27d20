#pragma once
// cFTP, the program's FTP client, over the platform's FTP session
// (platform/cliente_ftp.h, libcurl): at most one server connection, a
// current remote folder, files moved at libcurl's speed with progress events
// as libcurl reports the bytes moved, the remote folder commands, a folder
// listing kept as a cDirList of cDirItem, and the text of the last failure.
//
// A failed operation never raises an error to the caller: it returns its
// failure value and keeps the failure's text in GetLastErrorMessage:
// "<routine> error code: <n> Message: <reason>", n being libcurl's code of
// the failure, or, when the server refused the command, the server's own
// reply ("550 No such file or directory."). Outside quiet mode such a reply
// is also written into the file line of FrmMsg.
//
// The client runs on the user-interface thread and lets window events run
// at every progress report; it takes one operation at a time: while a
// transfer runs, any other operation is refused (it fails with the reason).

#include "platform/cliente_ftp.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

// Attribute bits of a listing entry.
namespace AtributoFtp {
inline constexpr int SoloLectura = 0x1;
inline constexpr int Oculto = 0x2;
inline constexpr int Sistema = 0x4;
inline constexpr int Directorio = 0x10;
inline constexpr int Archivo = 0x20;
inline constexpr int Normal = 0x80;
inline constexpr int Temporal = 0x100;
inline constexpr int Comprimido = 0x800;
inline constexpr int Desconectado = 0x1000;
}

// One entry of a listing.
struct cDirItem {
    bool ReadOnly = false;
    bool Hidden = false;
    bool System = false;
    bool Directory = false;
    bool Archive = false;
    bool Normal = false;
    bool Temporary = false;
    bool Compressed = false;
    bool Offline = false;
    QDateTime CreationTime;
    QDateTime LastAccessTime;
    QDateTime LastWriteTime;
    qint64 FileSize = 0;
    QString Filename;
};

// The entries of a listing in the order they were added, found also by name
// (letter case ignored; of two names that differ only in case, the first).
class cDirList {
public:
    void Add(int lAttrib, const QDateTime &dtCreationTime, const QDateTime &dtLastAccessTime,
             const QDateTime &dtLastWriteTime, qint64 lFileSize, const QString &sFilename);
    void Clear() { items_.clear(); }
    // 1-based; raises error 9 outside the list.
    const cDirItem &Item(int indice) const;
    // Null when no entry has that name.
    const cDirItem *Item(const QString &nombre) const;
    int Count() const { return int(items_.size()); }
    std::vector<cDirItem>::const_iterator begin() const { return items_.begin(); }
    std::vector<cDirItem>::const_iterator end() const { return items_.end(); }

private:
    std::vector<cDirItem> items_;
};

// A listing's UTC time as the workstation's local time; an invalid time
// gives 30/12/1899 00:00.
QDateTime ConvertirFechaArchivoFTP(const QDateTime &utc);

// "1,50 de 3,00 MB": each count in megabytes, two decimals, thousands
// grouped, no zero before the decimal separator below one, in the
// workstation's number format.
QString MuestraMB(qint64 suma, qint64 tamano);

// Where the client reports besides its event: the transfer notification's
// bar and progress text, and the file line of FrmMsg.
class AvisosFtp {
public:
    virtual ~AvisosFtp() = default;
    virtual void ProgresoNotificacion(qint64 maximo, qint64 valor) = 0;
    virtual void TextoNotificacion(const QString &texto) = 0;
    virtual void ErrorExtendido(const QString &texto) = 0;
};
// The program's windows (FrmNotificacionRecepcioon, FrmMsg).
AvisosFtp &AvisosFtpVentanas();

// The settings of the file transfers (TA_CONFIGURACION, group "DATOS").
namespace ClaveFtp {
inline const QString Tls = QStringLiteral("FTP_TLS");                     // "SI": FTPS, the certificate checked
inline const QString Certificados = QStringLiteral("FTP_CERTIFICADOS");   // a PEM file trusted in place of the system's
inline const QString Servidor2 = QStringLiteral("FTP_SERVIDOR2");         // the second document server, "host[:port]"
inline const QString Usuario2 = QStringLiteral("FTP_USUARIO2");
inline const QString Password2 = QStringLiteral("FTP_PASSWORD2");
}

struct SeguridadFtp {
    bool tls = false;
    QString certificados;
};
// FTP_TLS and FTP_CERTIFICADOS.
SeguridadFtp SeguridadFtpConfigurada();

// "host", "host:puerto" or "[v6]:puerto": the host and the port, the port
// being `puertoPorDefecto` when the text names none.
void SeparaServidorPuerto(const QString &texto, const QString &puertoPorDefecto, QString &host, QString &puerto);

class cFTP : public QObject {
    Q_OBJECT
public:
    // Created with ASCII transfers, active mode, no connection, quiet mode
    // off and the security of the settings. `avisos` null: the windows.
    explicit cFTP(AvisosFtp *avisos = nullptr, QObject *parent = nullptr);
    ~cFTP() override;

    // Kept for the callers that set them; the connection does not use a
    // proxy (this machine reaches the server directly).
    QString pProxyName;
    QString pProxyPass;
    // Quiet mode: progress goes to the notification window, and a refused
    // command's reply stays out of FrmMsg.
    bool OcultarMsg = false;
    // TLS and trusted certificates, taken at the next OpenConnection.
    SeguridadFtp Seguridad;
    LimitesCurl Limites;

    const cDirList &Directory();
    QString GetLastErrorMessage() const { return error_; }
    bool Ocupado() const { return ocupado_; }
    bool Conectado() const { return sesion_.abierta(); }

    void CloseConnection();
    bool SimpleFTPPutFile(const QString &sLocal, const QString &sRemote);
    bool RenameFTPFile(const QString &sExisting, const QString &sNewName);
    bool CreateFTPDirectory(const QString &sDirectory);
    bool RemoveFTPDirectory(const QString &sDirectory);
    bool DeleteFTPFile(const QString &sRemote);
    // Closes the connection there is, then connects and logs in; the current
    // folder becomes the one the server puts the user in.
    bool OpenConnection(const QString &sServer, const QString &sUser, const QString &sPassword, const QString &sPort);
    // Both paths are trimmed (the caller's variables too). An event each
    // time libcurl reports more bytes sent (counts below the size, rising),
    // and a last one with the size once the server has the whole file (an
    // empty file: that one only).
    bool FTPUploadFile(QString &sLocal, QString &sRemote);
    // Fails, touching no local file, when the remote file is empty or
    // missing. A local file already there is replaced only when the whole
    // file came.
    bool FTPDownloadFile(QString &sLocal, QString &sRemote);
    bool SimpleFTPGetFile(const QString &sLocal, const QString &sRemote);
    QString GetFTPDirectory();
    bool SetFTPDirectory(const QString &sDir);
    // Creates every missing level of the path and ends inside its deepest.
    void FtpCreaArbolDirectorios(const QString &sDir);
    // The size of a remote file; -1 when there is no such file, -2 on any other failure.
    qint64 GetFTPFileSize(const QString &sFile);
    // Lists the current folder (entries matching the filter; "*.*" all);
    // null when it holds nothing or the listing failed.
    const cDirList *GetDirectoryListing(const QString &sFilter);
    void SetTransferASCII() { ascii_ = true; }
    void SetTransferBinary() { ascii_ = false; }
    void SetModeActive() { pasivo_ = false; }
    void SetModePassive() { pasivo_ = true; }
    bool TransferenciaAscii() const { return ascii_; }
    bool ModoPasivo() const { return pasivo_; }

signals:
    void FileTransferProgress(qint64 lCurrentBytes, qint64 lTotalBytes);

private:
    class Ocupacion;
    void registraError(const ResultadoFtp &r, const QString &rutina);
    void registraError(const QString &rutina, int codigo, const QString &mensaje);
    bool refusaSiOcupado(const QString &rutina);
    bool comando(const QString &rutina, const QList<QByteArray> &comandos);
    QByteArray rutaComando(const QString &verbo, const QString &ruta) const;
    qint64 tamanoRemoto(const QString &sFile);
    bool bajaEntera(const QString &sLocal, const QString &sRemote, bool bloques, qint64 tamano);

    AvisosFtp *avisos_;
    SesionFtp sesion_;
    QString actual_;
    QString error_;
    std::optional<cDirList> lista_;
    bool ascii_ = true;
    bool pasivo_ = false;
    bool ocupado_ = false;
};
