/*
 * Carries out FTP operations over one session and turns each failure into a stored text. A public
 * operation first refuses if another is running, then marks the client busy, resolves remote names
 * against the current folder and hands the work to the session. Transfers feed the session through
 * callbacks, which also run window events, so other code can call back into the client in the
 * middle of one; the busy flag is what keeps those calls away from the session. The current folder
 * is kept here and changes on connecting, closing or a successful folder change.
 */
#include "sending/cls_ftp.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "sending/notificacion.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace {

constexpr int kErrorArchivo = 75;   // path or file access error

// The default receiver of progress and refusals, used when a client is created without one of its
// own. It holds no state and forwards to the shared window instances.
class AvisosVentanas : public AvisosFtp {
public:
    void ProgresoNotificacion(qint64 maximo, qint64 valor) override
    {
        FrmNotificacionRecepcioon::Instancia().Progreso(maximo, valor);
    }
    void TextoNotificacion(const QString &texto) override
    {
        FrmNotificacionRecepcioon::Pon(FrmNotificacionRecepcioon::Instancia().LblProgreso, texto);
    }
    void ErrorExtendido(const QString &texto) override
    {
        FrmMsg &f = FrmMsg::Instancia();
        f.lblArchivo->setText(texto);
        // Paints at once, since the caller may not return to the event loop soon.
        f.repaint();
    }
};

// "#,###.#0": two decimals, thousands grouped, no zero before the separator.
QString sinCeroInicial(double valor)
{
    const QLocale local;
    QString t = local.toString(valor, 'f', 2);
    // The digit and separator come from the locale, so the digit's own length is removed rather
    // than one character. With a decimal comma, 0.5 goes from "0,50" to ",50" and -0.5 from
    // "-0,50" to "-,50"; 10.5 does not start with the pair and stays whole.
    const QString cero = local.zeroDigit() + local.decimalPoint();
    if (t.startsWith(cero)) t.remove(0, local.zeroDigit().size());
    else if (t.startsWith(local.negativeSign() + cero)) t.remove(local.negativeSign().size(), local.zeroDigit().size());
    return t;
}

bool coincideFiltro(const QString &nombre, const QString &filtro)
{
    const QString f = filtro.trimmed();
    // "*.*" is handled apart because as a wildcard it would demand a dot and leave out names
    // without an extension.
    if (f.isEmpty() || f == u"*" || f == u"*.*") return true;
    // The converted expression is anchored, so the filter must cover the whole name: "*.txt"
    // accepts "A.TXT" but not "a.txt.bak".
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(f),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(nombre).hasMatch();
}

} // namespace

// ---- the listing ------------------------------------------------------------

void cDirList::Add(int lAttrib, const QDateTime &dtCreationTime, const QDateTime &dtLastAccessTime,
                   const QDateTime &dtLastWriteTime, qint64 lFileSize, const QString &sFilename)
{
    cDirItem e;
    // Each flag tests its own bit, so they combine: 0x11 sets both ReadOnly and Directory.
    e.ReadOnly = lAttrib & AtributoFtp::SoloLectura;
    e.Hidden = lAttrib & AtributoFtp::Oculto;
    e.System = lAttrib & AtributoFtp::Sistema;
    e.Directory = lAttrib & AtributoFtp::Directorio;
    e.Archive = lAttrib & AtributoFtp::Archivo;
    e.Normal = lAttrib & AtributoFtp::Normal;
    e.Temporary = lAttrib & AtributoFtp::Temporal;
    e.Compressed = lAttrib & AtributoFtp::Comprimido;
    e.Offline = lAttrib & AtributoFtp::Desconectado;
    e.CreationTime = dtCreationTime;
    e.LastAccessTime = dtLastAccessTime;
    e.LastWriteTime = dtLastWriteTime;
    e.FileSize = lFileSize;
    e.Filename = sFilename;
    items_.push_back(std::move(e));
}

const cDirItem &cDirList::Item(int indice) const
{
    // Count() is the last valid index, so an empty list rejects every number.
    if (indice < 1 || indice > Count())
        throw ErrorEjecucion(9, QStringLiteral("Subindice fuera del intervalo"), QStringLiteral("cDirList"));
    return items_[size_t(indice - 1)];
}

// The pointer refers into the list's own storage, so a later Add or Clear can invalidate it.
const cDirItem *cDirList::Item(const QString &nombre) const
{
    for (const cDirItem &e : items_)
        if (e.Filename.compare(nombre, Qt::CaseInsensitive) == 0) return &e;
    return nullptr;
}

QDateTime ConvertirFechaArchivoFTP(const QDateTime &utc)
{
    // A listing entry without a usable time still gets a valid date, so callers can format or
    // compare it without a check.
    if (!utc.isValid()) return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    return utc.toLocalTime();
}

QString MuestraMB(qint64 suma, qint64 tamano)
{
    // The conversion to double comes before the divisions to keep the decimals: 1572864 bytes give
    // 1.5, where whole-number division would give 1.
    return sinCeroInicial(double(suma) / 1024 / 1024) + QStringLiteral(" de ") + sinCeroInicial(double(tamano) / 1024 / 1024) +
           QStringLiteral(" MB");
}

AvisosFtp &AvisosFtpVentanas()
{
    // Built on the first call and kept until the program ends, so clients can hold its address.
    static AvisosVentanas avisos;
    return avisos;
}

SeguridadFtp SeguridadFtpConfigurada()
{
    SeguridadFtp s;
    // "si" and " SI " also turn TLS on; any other value, an empty one included, leaves it off.
    s.tls = Cfg(ClaveFtp::Tls).trimmed().compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
    s.certificados = Cfg(ClaveFtp::Certificados).trimmed();
    return s;
}

// Splits by pattern and does not check the port's range; OpenConnection does that. A text that
// fits neither pattern becomes the host as it stands, with the default port.
void SeparaServidorPuerto(const QString &texto, const QString &puertoPorDefecto, QString &host, QString &puerto)
{
    const QString t = texto.trimmed();
    host = t;
    puerto = puertoPorDefecto;
    // The brackets keep the colons of an IPv6 address apart from the one before the port:
    // "[::1]:2121" gives "::1" and "2121", while "[::1]" keeps the default port.
    static const QRegularExpression v6(QStringLiteral(R"(^\[([^\]]*)\](?::(\d+))?$)"));
    // The host part admits no colon, so a bare "::1" does not match and is not cut at its last
    // colon.
    static const QRegularExpression conPuerto(QStringLiteral(R"(^([^:]*):(\d+)$)"));
    if (const QRegularExpressionMatch m = v6.match(t); m.hasMatch()) {
        host = m.captured(1);
        if (m.hasCaptured(2)) puerto = m.captured(2);
    } else if (const QRegularExpressionMatch m = conPuerto.match(t); m.hasMatch()) {
        host = m.captured(1).trimmed();
        puerto = m.captured(2);
    }
}

// ---- the client -------------------------------------------------------------

// Marks the client busy for the length of one operation.
class cFTP::Ocupacion {
public:
    // Create it after refusaSiOcupado, and once per operation: the destructor clears the flag
    // without looking at its earlier value, so a nested one would free the client too early. The
    // destructor also covers every early return.
    explicit Ocupacion(cFTP &c) : c_(c) { c_.ocupado_ = true; }
    ~Ocupacion() { c_.ocupado_ = false; }

private:
    cFTP &c_;
};

// The receiver is not owned and must outlive the client. The security settings are read once here,
// so later changes to the configuration do not reach an existing client.
cFTP::cFTP(AvisosFtp *avisos, QObject *parent)
    : QObject(parent), Seguridad(SeguridadFtpConfigurada()), avisos_(avisos ? avisos : &AvisosFtpVentanas())
{
}

cFTP::~cFTP() = default;

const cDirList &cFTP::Directory()
{
    // Before any listing, or after one that gave nothing, an empty list is created so that there
    // is something to refer to. The reference ends at the next GetDirectoryListing, which discards
    // the list.
    if (!lista_) lista_.emplace();
    return *lista_;
}

void cFTP::registraError(const QString &rutina, int codigo, const QString &mensaje)
{
    error_ = rutina + QStringLiteral(" error code: ") + QString::number(codigo) + QStringLiteral(" Message: ") + mensaje;
}

void cFTP::registraError(const ResultadoFtp &r, const QString &rutina)
{
    // A refusal with no reply text falls through to the general form with libcurl's code.
    if (r.rechazo() && !r.ultimaRespuesta.isEmpty()) {
        // The server refused the command: its own reply says why.
        error_ = r.ultimaRespuesta;
        if (!OcultarMsg) avisos_->ErrorExtendido(error_);
        return;
    }
    registraError(rutina, r.codigo, r.error);
}

// Returns true when the caller must give up. The refusal replaces the previous error text and
// carries code 0, as libcurl took no part in it.
bool cFTP::refusaSiOcupado(const QString &rutina)
{
    if (!ocupado_) return false;
    registraError(rutina, 0, QStringLiteral("Hay una transferencia en curso; espere a que termine"));
    return true;
}

QByteArray cFTP::rutaComando(const QString &verbo, const QString &ruta) const
{
    // Commands carry the path as resolved from actual_, encoded as UTF-8.
    return (verbo + u' ' + ResuelveRutaFtp(actual_, ruta)).toUtf8();
}

// Shared path of the rename, create, remove and delete operations: the commands go to the session
// as one list and the outcome is a single result.
bool cFTP::comando(const QString &rutina, const QList<QByteArray> &comandos)
{
    if (refusaSiOcupado(rutina)) return false;
    Ocupacion o(*this);
    const ResultadoFtp r = sesion_.Comandos(comandos);
    if (!r.ok) registraError(r, rutina);
    return r.ok;
}

void cFTP::CloseConnection()
{
    // A window event handled during a transfer may ask to close; ending the session there would
    // pull it from under the running operation, so the request is ignored.
    if (ocupado_) return;
    sesion_.Cierra();
    actual_.clear();
}

bool cFTP::OpenConnection(const QString &sServer, const QString &sUser, const QString &sPassword, const QString &sPort)
{
    const QString rutina = QStringLiteral("InternetConnect");
    if (refusaSiOcupado(rutina)) return false;
    Ocupacion o(*this);
    // The old session goes before the port is checked, so a failed call leaves the client
    // disconnected, even when the port was the only problem.
    sesion_.Cierra();
    actual_.clear();
    bool numero = false;
    const int puerto = sPort.trimmed().toInt(&numero);
    // toInt rejects text such as "21a", and the range check rejects 0 and 70000.
    if (!numero || puerto < 1 || puerto > 65535) {
        registraError(rutina, CURLE_URL_MALFORMAT, QStringLiteral("El puerto no es valido: ") + sPort.trimmed());
        return false;
    }
    ServidorFtp s;
    s.host = sServer.trimmed();
    s.puerto = puerto;
    s.usuario = sUser;
    s.clave = sPassword;
    s.pasivo = pasivo_;
    s.tls = Seguridad.tls;
    s.certificados = Seguridad.certificados;
    s.limites = Limites;
    const ResultadoFtp r = sesion_.Abre(s);
    if (!r.ok) {
        registraError(r, rutina);
        return false;
    }
    actual_ = sesion_.carpetaInicial();
    return true;
}

bool cFTP::RenameFTPFile(const QString &sExisting, const QString &sNewName)
{
    // FTP needs RNTO directly after RNFR, so both travel in the same list.
    return comando(QStringLiteral("RenameFTPFile"),
                   {rutaComando(QStringLiteral("RNFR"), sExisting), rutaComando(QStringLiteral("RNTO"), sNewName)});
}

bool cFTP::CreateFTPDirectory(const QString &sDirectory)
{
    return comando(QStringLiteral("CreateFTPDirectory"), {rutaComando(QStringLiteral("MKD"), sDirectory)});
}

bool cFTP::RemoveFTPDirectory(const QString &sDirectory)
{
    return comando(QStringLiteral("RemoveFTPDirectory"), {rutaComando(QStringLiteral("RMD"), sDirectory)});
}

bool cFTP::DeleteFTPFile(const QString &sRemote)
{
    return comando(QStringLiteral("DeleteFTPFile"), {rutaComando(QStringLiteral("DELE"), sRemote)});
}

QString cFTP::GetFTPDirectory()
{
    const QString rutina = QStringLiteral("FtpGetCurrentDirectory");
    if (refusaSiOcupado(rutina)) return {};
    // Without this check a client with no connection would return an empty folder with no reason
    // recorded. The answer itself is the remembered folder; the server is not asked.
    if (!sesion_.abierta()) {
        registraError(rutina, CURLE_FAILED_INIT, QStringLiteral("No hay una conexion abierta con el servidor"));
        return {};
    }
    return actual_;
}

bool cFTP::SetFTPDirectory(const QString &sDir)
{
    const QString rutina = QStringLiteral("FtpSetCurrentDirectory");
    if (refusaSiOcupado(rutina)) return false;
    Ocupacion o(*this);
    const QString destino = ResuelveRutaFtp(actual_, sDir);
    const ResultadoFtp r = sesion_.Entra(destino);
    if (!r.ok) {
        registraError(r, rutina);
        return false;
    }
    // Moved only after the server accepted the folder, so a failure leaves later relative names
    // resolving as before.
    actual_ = destino;
    return true;
}

void cFTP::FtpCreaArbolDirectorios(const QString &sDir)
{
    // Tells whether the whole path can already be entered; if so, the loop below sends no create
    // commands.
    const bool existe = SetFTPDirectory(sDir);
    QStringList niveles;
    QString ruta;
    // Builds the accumulated path of each level from the root, skipping empty parts: "/a//b/"
    // gives "/a" and "/a/b". Parents come first because a folder cannot be created before the one
    // that holds it.
    for (const QString &parte : sDir.split(u'/')) {
        const QString p = parte.trimmed();
        if (p.isEmpty()) continue;
        ruta += u'/' + p;
        niveles.append(ruta);
    }
    for (const QString &nivel : std::as_const(niveles)) {
        if (existe) {
            SetFTPDirectory(nivel);
        } else {
            SetFTPDirectory(nivel);
            // The result is not examined: a level that already exists makes the server refuse, and
            // the loop goes on. An error text may therefore remain after a run that ended in the
            // right folder.
            CreateFTPDirectory(nivel);
            SetFTPDirectory(nivel);
        }
    }
}

// Does not check or set the busy flag, since its callers already hold it. Missing files give -1
// and record nothing, so the earlier error text stays; -2 comes with a new one.
qint64 cFTP::tamanoRemoto(const QString &sFile)
{
    qint64 tamano = -1;
    const ResultadoFtp r = sesion_.Tamano(ResuelveRutaFtp(actual_, sFile), tamano);
    if (r.ok && tamano >= 0) return tamano;
    if (r.codigo == CURLE_REMOTE_FILE_NOT_FOUND) return -1;
    // The request succeeded but no size came back, which must not be taken for an empty file.
    if (r.ok) {
        registraError(QStringLiteral("FtpFindFirstFile"), 0, QStringLiteral("El servidor no informo el tamaño del archivo"));
        return -2;
    }
    registraError(r, QStringLiteral("FtpFindFirstFile"));
    return -2;
}

qint64 cFTP::GetFTPFileSize(const QString &sFile)
{
    if (refusaSiOcupado(QStringLiteral("FtpFindFirstFile"))) return -2;
    Ocupacion o(*this);
    return tamanoRemoto(sFile);
}

const cDirList *cFTP::GetDirectoryListing(const QString &sFilter)
{
    // Dropped before anything can fail, so a stale listing never survives a failed call. Pointers
    // and references from earlier listings end here.
    lista_.reset();
    const QString rutina = QStringLiteral("FtpFindFirstFile");
    if (refusaSiOcupado(rutina)) return nullptr;
    Ocupacion o(*this);
    QList<EntradaFtp> entradas;
    const ResultadoFtp r = sesion_.Lista(actual_, entradas);
    if (!r.ok) {
        registraError(r, rutina);
        return nullptr;
    }
    cDirList lista;
    for (const EntradaFtp &e : std::as_const(entradas)) {
        if (!coincideFiltro(e.nombre, sFilter)) continue;
        const QDateTime fecha = ConvertirFechaArchivoFTP(e.modificado);
        // The server entry has a single time, the modification time, so it fills all three dates.
        lista.Add(e.directorio ? AtributoFtp::Directorio : AtributoFtp::Normal, fecha, fecha, fecha, e.tamano, e.nombre);
    }
    if (lista.Count() == 0) return nullptr;   // nothing found: no list, and Directory() is empty
    lista_ = std::move(lista);
    // Points into the client's own list, valid until the next call of this method.
    return &*lista_;
}

bool cFTP::FTPUploadFile(QString &sLocal, QString &sRemote)
{
    sLocal = sLocal.trimmed();
    sRemote = sRemote.trimmed();
    if (sLocal.isEmpty() || sRemote.isEmpty()) return false;
    if (refusaSiOcupado(QStringLiteral("FtpOpenFile:PutFile"))) return false;
    Ocupacion o(*this);
    if (!sesion_.abierta()) {
        registraError(QStringLiteral("FtpOpenFile:PutFile"), CURLE_FAILED_INIT,
                      QStringLiteral("No hay una conexion abierta con el servidor"));
        return false;
    }
    QFile local(sLocal);
    if (!local.open(QIODevice::ReadOnly)) {
        registraError(QStringLiteral("FtpOpenFile:PutFile"), CURLE_READ_ERROR,
                      QStringLiteral("No se pudo abrir el archivo local ") + sLocal);
        return false;
    }
    // The size is fixed here and bounds what is read, so a file that grows meanwhile is sent up to
    // its starting length.
    const qint64 tamano = local.size();
    if (OcultarMsg) avisos_->ProgresoNotificacion(tamano, 0);

    // libcurl takes the file as fast as it can send it; the progress follows
    // what it reports sent, and the window's events run at each report.
    qint64 leidos = 0, avisado = 0;
    // These flags outlive the callbacks and let the failure branch tell a transfer that never
    // started from one broken by the local file.
    bool pedido = false, fallaLocal = false;
    const SesionFtp::Lee lee = [&](char *destino, qsizetype maximo) -> qsizetype {
        pedido = true;
        const qint64 quedan = tamano - leidos;
        if (quedan <= 0) return 0;
        // Never asks beyond the starting size. Getting nothing while bytes are still due means the
        // file shrank or could not be read, so it ends as a failure (-1), not as an end of file
        // (0).
        const qint64 n = local.read(destino, std::min<qint64>(maximo, quedan));
        if (n <= 0) {
            fallaLocal = true;
            return -1;
        }
        leidos += n;
        return qsizetype(n);
    };
    const ProgresoCurl progreso = [&](qint64 hecho, qint64) {
        // The whole file is told once the server has taken it.
        if (hecho > avisado && hecho < tamano) {
            avisado = hecho;
            // Handlers run here may call this client; ocupado_ makes those calls fail. They must
            // not destroy it, as the transfer is still on the stack.
            QCoreApplication::processEvents();
            if (OcultarMsg) {
                avisos_->ProgresoNotificacion(tamano, hecho);
                avisos_->TextoNotificacion(MuestraMB(hecho, tamano));
            }
            emit FileTransferProgress(hecho, tamano);
        }
        return true;
    };
    const ResultadoFtp r = sesion_.Sube(ResuelveRutaFtp(actual_, sRemote), ascii_, tamano, lee, progreso);
    local.close();
    if (!r.ok) {
        // Names the stage by what was read: 1000 of 3000 bytes gives "InternetWriteFile", all 3000
        // gives "InternetWriteFile2", a failure after the last byte was handed over.
        const QString rutina = leidos < tamano ? QStringLiteral("InternetWriteFile") : QStringLiteral("InternetWriteFile2");
        // Tested first, because libcurl's result would describe the interrupted transfer and not
        // the local file that caused it.
        if (fallaLocal)
            registraError(rutina, CURLE_READ_ERROR, QStringLiteral("No se pudo leer el archivo local ") + sLocal);
        else if (!pedido || (leidos == 0 && tamano > 0)) registraError(r, QStringLiteral("FtpOpenFile:PutFile"));
        else registraError(r, rutina);
        return false;
    }
    if (OcultarMsg) avisos_->ProgresoNotificacion(tamano, tamano);
    emit FileTransferProgress(tamano, tamano);
    avisos_->TextoNotificacion(MuestraMB(tamano, tamano));
    return true;
}

// Common body of both downloads; the caller holds the busy flag. With bloques set it reports
// progress against tamano; otherwise tamano is 0 and no progress is told.
bool cFTP::bajaEntera(const QString &sLocal, const QString &sRemote, bool bloques, qint64 tamano)
{
    const QString rutinaAbrir = bloques ? QStringLiteral("FtpOpenFile:GetFile") : QStringLiteral("SimpleFtpGetFile");
    // The local file is written aside and takes the place of one already
    // there only when the whole file came.
    QSaveFile local(sLocal);
    // Each failed opening asks the user, and the loop repeats while the answer is to retry. This
    // precedes contact with the server, so giving up costs no transfer.
    for (;;) {
        if (local.open(QIODevice::WriteOnly)) break;
        const int respuesta = MuestraError(
            ErrorEjecucion(kErrorArchivo, QStringLiteral("No se pudo crear el archivo ") + sLocal + QStringLiteral(": ") +
                                              local.errorString(),
                           QStringLiteral("cFTP")),
            QStringLiteral("ftpdownloadfile"));
        if (respuesta != Respuesta::Reintentar) {
            registraError(rutinaAbrir, CURLE_WRITE_ERROR, QStringLiteral("No se pudo crear el archivo local ") + sLocal);
            return false;
        }
    }
    // What libcurl receives is written as it comes; the progress follows it.
    qint64 cuenta = 0;
    bool recibio = false, fallaLocal = false;
    const SesionFtp::Recibe recibe = [&](const char *datos, qsizetype largo) {
        recibio = true;
        // A short write counts as a failure, such as when the disk fills; returning false stops
        // the transfer.
        if (local.write(datos, largo) != largo) {
            fallaLocal = true;
            return false;
        }
        cuenta += largo;
        // The full count is left for after the commit, so completion is not announced while the
        // file can still fail to take its place.
        if (bloques && cuenta < tamano) {
            QCoreApplication::processEvents();
            emit FileTransferProgress(cuenta, tamano);
            if (OcultarMsg) avisos_->ProgresoNotificacion(tamano, cuenta);
        }
        return true;
    };
    const ResultadoFtp r = sesion_.Baja(ResuelveRutaFtp(actual_, sRemote), ascii_, recibe);
    // The order matters: commit is what replaces the target, so it must not be reached after a
    // failed transfer or write.
    if (r.ok && !fallaLocal && local.commit()) {
        if (bloques) {
            if (OcultarMsg) avisos_->ProgresoNotificacion(tamano, tamano);
            emit FileTransferProgress(tamano, tamano);
        }
        return true;
    }
    // Discards the partial data and leaves whatever was at sLocal as it was.
    local.cancelWriting();
    // At this point a successful r means the commit failed, which is a local fault just like a
    // failed write.
    if (fallaLocal || r.ok) {
        MuestraError(ErrorEjecucion(kErrorArchivo, QStringLiteral("No se pudo escribir el archivo ") + sLocal,
                                    QStringLiteral("cFTP")),
                     EstiloCaja::Critico, QStringLiteral("ftpdownloadfile"));
        registraError(bloques ? QStringLiteral("InternetReadFile") : rutinaAbrir, CURLE_WRITE_ERROR,
                      QStringLiteral("No se pudo escribir el archivo local ") + sLocal);
    } else if (!recibio) {
        registraError(r, rutinaAbrir);
    } else {
        // With tamano 0, as in the simple download, the count is never below it, so a break after
        // data arrived is named "InternetReadFile2".
        registraError(r, cuenta < tamano ? QStringLiteral("InternetReadFile") : QStringLiteral("InternetReadFile2"));
    }
    return false;
}

bool cFTP::FTPDownloadFile(QString &sLocal, QString &sRemote)
{
    sLocal = sLocal.trimmed();
    sRemote = sRemote.trimmed();
    if (sLocal.isEmpty() || sRemote.isEmpty()) return false;
    if (refusaSiOcupado(QStringLiteral("FtpOpenFile:GetFile"))) return false;
    Ocupacion o(*this);
    // Calls the inner method because GetFTPFileSize would find the client busy and refuse. Zero,
    // -1 and -2 all stop here, before a local file is opened.
    const qint64 tamano = tamanoRemoto(sRemote);
    if (tamano <= 0) return false;
    if (OcultarMsg) avisos_->ProgresoNotificacion(tamano, 0);
    return bajaEntera(sLocal, sRemote, true, tamano);
}

bool cFTP::SimpleFTPGetFile(const QString &sLocal, const QString &sRemote)
{
    if (refusaSiOcupado(QStringLiteral("SimpleFtpGetFile"))) return false;
    Ocupacion o(*this);
    // The size is not asked first, so an empty remote file can succeed here and leave an empty
    // local one, unlike in FTPDownloadFile.
    return bajaEntera(sLocal, sRemote, false, 0);
}

// Sends without a progress callback, so it emits no event and leaves the notification window
// alone.
bool cFTP::SimpleFTPPutFile(const QString &sLocal, const QString &sRemote)
{
    const QString rutina = QStringLiteral("SimpleFtpPutFile");
    if (refusaSiOcupado(rutina)) return false;
    Ocupacion o(*this);
    QFile local(sLocal);
    if (!local.open(QIODevice::ReadOnly)) {
        registraError(rutina, CURLE_READ_ERROR, QStringLiteral("No se pudo abrir el archivo local ") + sLocal);
        return false;
    }
    bool fallaLocal = false;
    const SesionFtp::Lee lee = [&](char *destino, qsizetype maximo) -> qsizetype {
        // read returns 0 at the end of the file and -1 on error, and both pass on unchanged; the
        // flag only keeps the cause for the message.
        const qint64 n = local.read(destino, maximo);
        if (n < 0) fallaLocal = true;
        return qsizetype(n);
    };
    const ResultadoFtp r = sesion_.Sube(ResuelveRutaFtp(actual_, sRemote), ascii_, local.size(), lee);
    if (!r.ok) {
        if (fallaLocal) registraError(rutina, CURLE_READ_ERROR, QStringLiteral("No se pudo leer el archivo local ") + sLocal);
        else registraError(r, rutina);
    }
    return r.ok;
}
