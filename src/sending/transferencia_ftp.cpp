/*
 * Moves files between a local folder and an FTP server as a descriptor says: one file, a whole
 * folder, or the names in a list file. Both public forms of TransferirFTP end in corre, which
 * admits one transfer at a time and gives the work to a Corrida. That object reads the values,
 * connects, picks the mode from ARCHIVO and DOWNLOAD, and reports through the screen interface.
 * The failure flag starts true and is cleared only where a mode has succeeded, so each early exit
 * counts as a failure.
 */
#include "sending/transferencia_ftp.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "sending/frm_ftp.h"
#include "sending/notificacion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <memory>

namespace {

// The highest value of a signed 16-bit integer; a descriptor position or a list length beyond it
// raises the overflow error.
constexpr int kEnteroMaximo = 32767;   // positions and line counters
constexpr int kDesbordamiento = 6;
constexpr int kArchivoNoEncontrado = 53;
constexpr int kErrorCarpeta = 75;

const QString kSubiendo = QStringLiteral("||FTP Subiendo||");
const QString kDescargando = QStringLiteral("||FTP Descargando||");

// True while a Corrida works. It guards against re-entry, because processEvents can start another
// transfer from a window event before the first one ends.
bool gEnCurso = false;

[[noreturn]] void desborda() { throw ErrorEjecucion(kDesbordamiento, QStringLiteral("Desbordamiento")); }

bool igualTransferenciaFtp(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Shows progress in the application's notification window and FTP client window. It holds no data
// of its own, so one shared instance is enough.
class PantallaVentanas : public PantallaTransferencia {
public:
    void Textos(const QString &caption, const QString &titulo, const QString &info) override
    {
        FrmNotificacionRecepcioon &f = FrmNotificacionRecepcioon::Instancia();
        f.setWindowTitle(caption);
        FrmNotificacionRecepcioon::Pon(f.LblTitulo, titulo);
        FrmNotificacionRecepcioon::Pon(f.LblInfo, info);
    }
    void Ubica(int cerrando) override
    {
        UbicarNotificacion(&FrmNotificacionRecepcioon::Instancia(), cerrando, 220, 5, 6375, 2190);
    }
    void MuestraClienteFtp() override { frmMainFTP::Muestra(); }
    void DescargaClienteFtp() override { frmMainFTP::Descarga(); }
    AvisosFtp *Avisos() override { return &AvisosFtpVentanas(); }
};

// Abort in the "Atencion" box: the run ends at once.
struct Abortado {};

// One run.
class Corrida {
public:
    Corrida(const QString &descriptor, const DescriptorFtp *valores, bool &falla, const QString &carpetaLista,
            PantallaTransferencia &pantalla, const OpcionesTransferenciaFtp &opciones)
        : descriptor_(descriptor), valores_(valores), falla_(falla), carpetaLista_(carpetaLista), pantalla_(pantalla),
          opciones_(opciones)
    {
    }

    void ejecuta();
    QString motivo() const { return motivo_; }

private:
    // Runs a step under the "Atencion" box.
    void paso(const std::function<void()> &f);
    void conecta();
    void modoLista();
    void subeTodos();
    void bajaTodos();
    void unArchivo();
    void yield() { QCoreApplication::processEvents(); }

    // The reason of a failed file or connection, from the client.
    void anotaFalla();

    const QString &descriptor_;
    const DescriptorFtp *valores_;
    bool &falla_;
    QString motivo_;
    QString carpetaLista_;
    PantallaTransferencia &pantalla_;
    const OpcionesTransferenciaFtp &opciones_;

    DescriptorFtp d_;
    std::unique_ptr<cFTP> ftp_;
    bool conectado_ = false;
    // Once set it is not reset, so later reconnections go straight to the second server.
    bool enAlternativo_ = false;
    QString rutaLista_;        // the list file's whole path, in list mode
    // The list line being worked on, kept so that the error box can show it.
    QString lineaActual_;
};

// Repeats the step until it succeeds or the operator decides. Retry runs it again from its start,
// so a step must bear repetition; Ignore returns as if it had succeeded, so the code after it must
// cope with a result left unset; Abort leaves the whole run by exception. Exceptions other than
// ErrorEjecucion pass through.
void Corrida::paso(const std::function<void()> &f)
{
    for (;;) {
        try {
            f();
            return;
        } catch (const ErrorEjecucion &e) {
            const QString texto = QStringLiteral("Error ") + e.Descripcion + QStringLiteral("\r\nArchivo:") +
                                  (rutaLista_.isEmpty() ? d_.ARCHIVO : rutaLista_) + QStringLiteral("\r\nDest: ") + d_.DIRDESTINO +
                                  QStringLiteral("\r\nimagen: ") + lineaActual_ + QStringLiteral("\r\nDirWeb ") +
                                  d_.DIRWEB;
            const int r = Cajas().Muestra(texto, EstiloCaja::AbortarReintentarIgnorar, QStringLiteral("Atencion"));
            if (r == Respuesta::Reintentar) continue;
            if (r == Respuesta::Ignorar) return;
            throw Abortado{};
        }
    }
}

// Runs the whole transfer in order: values, client settings, connection, mode and closing of the
// windows. Failing to connect is noted as the reason and still reaches the closing steps, whereas
// Abort skips them.
void Corrida::ejecuta()
{
    struct Clave { const char *nombre; QString *valor; };
    const Clave claves[] = {{"DOWNLOAD", &d_.DOWNLOAD}, {"SERVER", &d_.SERVER},         {"USUARIO", &d_.USUARIO},
                            {"PASSWORD", &d_.PASSWORD}, {"PUERTO", &d_.PUERTO},         {"ARCHIVO", &d_.ARCHIVO},
                            {"DIRWEB", &d_.DIRWEB},     {"DIRDESTINO", &d_.DIRDESTINO}, {"PROXY", &d_.PROXY},
                            {"PROXYPASS", &d_.PROXYPASS}};
    // Ready values are copied as they are. Otherwise each key is read in a step of its own, so
    // ignoring one bad key leaves it empty and the others are still read.
    if (valores_) d_ = *valores_;
    else
        for (const Clave &c : claves)
            paso([&] { *c.valor = LeeDatoDescriptor(descriptor_, QString::fromLatin1(c.nombre)); });

    ftp_ = std::make_unique<cFTP>(pantalla_.Avisos());
    ftp_->Seguridad = opciones_.seguridad;
    ftp_->Limites = opciones_.limites;
    // 21 is the standard FTP control port; it must be set before conecta, which passes PUERTO on.
    if (d_.PUERTO.trimmed().isEmpty()) d_.PUERTO = QStringLiteral("21");
    ftp_->OcultarMsg = true;
    ftp_->pProxyName = d_.PROXY;
    ftp_->pProxyPass = d_.PROXYPASS;
    ftp_->SetModePassive();
    ftp_->SetTransferBinary();

    conecta();
    if (!conectado_) anotaFalla();
    if (conectado_) {
        if (igualTransferenciaFtp(d_.ARCHIVO, QStringLiteral("TODOS"))) {
            if (igualTransferenciaFtp(d_.DOWNLOAD, QStringLiteral("SI"))) bajaTodos();
            else subeTodos();
        } else if (igualTransferenciaFtp(d_.ARCHIVO, QStringLiteral("ComandosI.txt"))) {
            modoLista();
        } else {
            unArchivo();
        }
    }
    pantalla_.Ubica(1);
    pantalla_.DescargaClienteFtp();
    ftp_.reset();
}

// Keeps the client's last message, or a general text when it has none, so a noted failure has a
// reason to show. It must run before the client is released.
void Corrida::anotaFalla()
{
    if (ftp_) motivo_ = ftp_->GetLastErrorMessage().trimmed();
    if (motivo_.isEmpty()) motivo_ = QStringLiteral("No se pudo transferir el archivo");
}

// Opens the connection and prepares both folders. The upload modes call it again after a failed
// file, so it must give the same result when repeated: DIRWEB gets its leading slash just once,
// and existing folders are left alone.
void Corrida::conecta()
{
    conectado_ = false;
    auto abre = [&] {
        if (!enAlternativo_) return ftp_->OpenConnection(d_.SERVER, d_.USUARIO, d_.PASSWORD, d_.PUERTO);
        const ServidorAlternativoFtp &a = opciones_.alternativo;
        // The second server may come without a port; it then uses the descriptor's.
        return ftp_->OpenConnection(a.host, a.usuario, a.clave, a.puerto.isEmpty() ? d_.PUERTO : a.puerto);
    };
    conectado_ = abre();
    // When the run is already on the second server, this amounts to one more attempt there.
    if (!conectado_ && opciones_.alternativo.configurado()) {
        // The second document server, with its own login, for the rest of the run.
        enAlternativo_ = true;
        conectado_ = abre();
    }
    if (!conectado_) return;
    if (!d_.DIRWEB.trimmed().isEmpty()) {
        if (!d_.DIRWEB.startsWith(u'/')) d_.DIRWEB.prepend(u'/');
    } else {
        d_.DIRWEB = QStringLiteral("/");
    }
    // The remote folder is created before it is entered, since a new server may not have it yet.
    ftp_->FtpCreaArbolDirectorios(d_.DIRWEB);
    ftp_->SetFTPDirectory(d_.DIRWEB);
    // An empty DIRDESTINO needs no folder. A failed creation goes to the box, where Retry helps
    // once the operator has fixed the cause.
    paso([&] {
        if (d_.DIRDESTINO.isEmpty() || QFileInfo::exists(d_.DIRDESTINO)) return;
        if (!QDir().mkpath(d_.DIRDESTINO))
            throw ErrorEjecucion(kErrorCarpeta, QStringLiteral("No se pudo crear la carpeta"));
    });
}

// Uploads the files named in the list, one per line. A failed file gets one reconnection and one
// more attempt; if that fails too, its reason is kept and the loop goes on with the next line. The
// reason left at the end is that of the last file that failed.
void Corrida::modoLista()
{
    const QString ruta = carpetaLista_ + (carpetaLista_.endsWith(u'/') || carpetaLista_.endsWith(u'\\') ? QString()
                                                                                                          : QStringLiteral("/")) +
                         d_.ARCHIVO;
    rutaLista_ = ruta;
    // Line ends of all three kinds become a single one, and one final break is dropped so that it
    // does not count as an extra line: "a\r\nb\r\n" gives two lines.
    auto leeLineas = [&](QStringList &lineas) {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            throw ErrorEjecucion(kArchivoNoEncontrado, QStringLiteral("No se encontro el archivo"));
        QString texto = QString::fromUtf8(f.readAll());
        texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        if (texto.endsWith(u'\n')) texto.chop(1);
        lineas = texto.isEmpty() ? QStringList() : texto.split(u'\n');
        if (lineas.size() > kEnteroMaximo) desborda();
    };
    QStringList cuenta, lineas;
    // The first reading only supplies the total for the title; the second supplies the names. If
    // the operator ignores an error in the first, the total shows as 0.
    paso([&] { leeLineas(cuenta); });
    const int total = int(cuenta.size());
    paso([&] { leeLineas(lineas); });
    int numero = 0;
    // Success only when every line's file arrived.
    bool todas = true, alguna = false;
    for (const QString &linea : std::as_const(lineas)) {
        ++numero;
        lineaActual_ = linea;
        // Blank lines advance the number shown but are not uploaded, and they do not make the list
        // count as having work.
        if (linea.isEmpty()) continue;
        alguna = true;
        QString nombre = linea;
        const QString titulo = QStringLiteral("Subiendo ") + QString::number(numero) + QStringLiteral(" de ") +
                               QString::number(total);
        pantalla_.Textos(kSubiendo, titulo, QStringLiteral("Subiendo ") + nombre);
        pantalla_.Ubica(0);
        yield();
        // The folder and the name are simply joined, so DIRDESTINO must end with its separator.
        QString local = d_.DIRDESTINO + nombre;
        if (!ftp_->FTPUploadFile(local, nombre)) {
            bool subido = false;
            // Saved before reconnecting, and replaced below by the message of the later attempt.
            QString razon = ftp_->GetLastErrorMessage().trimmed();
            pantalla_.Textos(kSubiendo, titulo, QStringLiteral("** FALLO  ") + nombre);
            conecta();
            if (conectado_) {
                pantalla_.Textos(kSubiendo, titulo, QStringLiteral("** REINTENTANDO  ") + nombre);
                local = d_.DIRDESTINO + nombre;
                if (ftp_->FTPUploadFile(local, nombre)) {
                    subido = true;
                    pantalla_.Textos(kSubiendo, titulo, QStringLiteral("** OK  ") + nombre);
                } else {
                    razon = ftp_->GetLastErrorMessage().trimmed();
                }
            } else {
                razon = ftp_->GetLastErrorMessage().trimmed();
            }
            if (!subido) {
                todas = false;
                motivo_ = nombre + QStringLiteral(": ") + razon;
            }
            pantalla_.Ubica(0);
        }
        yield();
    }
    // A list without names keeps the failure flag, because nothing was sent.
    if (todas && alguna) falla_ = false;
}

// Uploads the files directly inside DIRDESTINO, hidden and system ones included, in name order and
// without entering subfolders. As in list mode, a failed file gets one reconnection and a second
// attempt, and the rest continue.
void Corrida::subeTodos()
{
    const QStringList archivos =
        QDir(d_.DIRDESTINO).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // An empty folder is not a success: the flag stays true and no reason is set.
    bool todos = !archivos.isEmpty();
    for (const QString &archivo : archivos) {
        QString nombre = archivo;
        pantalla_.Textos(kSubiendo, QStringLiteral("Subiendo Información"), QStringLiteral("Subiendo ") + nombre);
        pantalla_.Ubica(0);
        yield();
        QString local = d_.DIRDESTINO + nombre;
        if (!ftp_->FTPUploadFile(local, nombre)) {
            bool subido = false;
            pantalla_.Textos(kSubiendo, QStringLiteral("Subiendo "), QStringLiteral("** FALLO  ") + nombre);
            conecta();
            if (conectado_) {
                local = d_.DIRDESTINO + nombre;
                subido = ftp_->FTPUploadFile(local, nombre);
            }
            if (!subido) {
                todos = false;
                // The message belongs to the last thing tried, either the reconnection or the
                // second upload.
                motivo_ = nombre + QStringLiteral(": ") + ftp_->GetLastErrorMessage().trimmed();
            }
            pantalla_.Ubica(0);
        }
        yield();
    }
    if (todos) falla_ = false;
}

// Downloads the files the server lists in the current remote folder, skipping subfolders. There is
// no second attempt here: a failed file is noted and the next one follows.
void Corrida::bajaTodos()
{
    ftp_->GetDirectoryListing(QStringLiteral("*.*"));
    // A copy, so the loop does not depend on what the client does with its own listing while
    // downloading.
    const cDirList lista = ftp_->Directory();
    // Here this means that at least one download was tried; failures are counted apart in fallo.
    bool todos = false;
    bool fallo = false;
    for (const cDirItem &e : lista) {
        if (e.Directory) continue;
        QString nombre = e.Filename.trimmed();
        // A name the server lists never leads out of the local folder.
        if (!NombreLocalSeguro(nombre, true)) continue;
        QString local = d_.DIRDESTINO + nombre;
        todos = true;
        if (!ftp_->FTPDownloadFile(local, nombre)) {
            fallo = true;
            motivo_ = nombre + QStringLiteral(": ") + ftp_->GetLastErrorMessage().trimmed();
        }
    }
    if (todos && !fallo) falla_ = false;
}

// Handles one named file according to DOWNLOAD: SI downloads, NO uploads and BORRAR deletes it on
// the server. With another value nothing is done, so the failure flag stays true without a reason.
void Corrida::unArchivo()
{
    QString nombre = d_.ARCHIVO;
    QString local = d_.DIRDESTINO + nombre;
    if (igualTransferenciaFtp(d_.DOWNLOAD, QStringLiteral("SI"))) {
        pantalla_.Textos(kDescargando, QStringLiteral("Descargando Información"), QStringLiteral("Descargando ") + nombre);
        pantalla_.Ubica(0);
        // The name is checked first, so a refused one never starts the download. Subfolders within
        // the name are allowed here, unlike in bajaTodos.
        if (NombreLocalSeguro(nombre.trimmed(), false) && ftp_->FTPDownloadFile(local, nombre)) falla_ = false;
        else anotaFalla();
    } else if (igualTransferenciaFtp(d_.DOWNLOAD, QStringLiteral("NO"))) {
        pantalla_.Textos(kSubiendo, QStringLiteral("Subiendo Información"), QStringLiteral("Subiendo ") + nombre);
        pantalla_.Ubica(0);
        if (ftp_->FTPUploadFile(local, nombre)) falla_ = false;
        else anotaFalla();
    } else if (igualTransferenciaFtp(d_.DOWNLOAD, QStringLiteral("BORRAR"))) {
        if (ftp_->DeleteFTPFile(nombre)) falla_ = false;
        else anotaFalla();
    }
}

} // namespace

// Finds the first occurrence of the key, skips the one character after it and takes what follows
// up to the next ";". In "SERVER=abc;" the key is at 0, the value starts at 7 and the ";" is at
// 10, which gives "abc". A missing key gives an empty text, but a key without its ";" is an error.
QString LeeDatoDescriptor(const QString &descriptor, const QString &clave)
{
    const qsizetype posicion = descriptor.indexOf(clave, 0, Qt::CaseInsensitive);
    if (clave.isEmpty() || posicion < 0) return {};
    // The limit applies to positions counted from 1, hence the added one.
    if (posicion + 1 > kEnteroMaximo) desborda();
    const qsizetype desde = posicion + clave.size() + 1;
    const qsizetype puntoYComa = descriptor.indexOf(u';', posicion + clave.size());
    if (puntoYComa >= 0 && puntoYComa + 1 > kEnteroMaximo) desborda();
    // "SERVER=;" is an empty value and passes; "SERVER;" has its ";" where the separator belongs
    // and is refused.
    if (puntoYComa < 0 || puntoYComa < desde)
        throw ErrorEjecucion(NumeroError::LlamadaInvalida,
                             QStringLiteral("Llamada a procedimiento o argumento no valido (falta el \";\" de ") + clave +
                                 QStringLiteral(")"));
    return descriptor.mid(desde, puntoYComa - desde);
}

// With soloNombre the name must be a plain file name. Without it, subfolders are accepted as long
// as the path is relative and has no ".." part: "datos/lista.txt" passes only in this second form.
bool NombreLocalSeguro(const QString &nombre, bool soloNombre)
{
    if (nombre.isEmpty() || nombre.contains(QChar(0))) return false;
    if (soloNombre) return !nombre.contains(u'/') && !nombre.contains(u'\\') && nombre != u"." && nombre != u"..";
    if (nombre.startsWith(u'/') || nombre.startsWith(u'\\')) return false;
    // Backslashes are turned into slashes first, so "a\\..\\b" is caught like "a/../b".
    for (const QString &parte : QString(nombre).replace(u'\\', u'/').split(u'/'))
        if (parte == u"..") return false;
    return true;
}

PantallaTransferencia &PantallaTransferenciaVentanas()
{
    static PantallaVentanas pantalla;
    return pantalla;
}

// Gives up after 5 seconds waiting for the connection or a reply, and after 15 seconds without
// progress; a long transfer that keeps moving is not cut by these values.
LimitesCurl LimitesTransferenciaFtp()
{
    LimitesCurl l;
    l.conexionMs = 5000;
    l.respuestaMs = 5000;
    l.sinAvanceSeg = 15;
    return l;
}

// Reads the second server from the settings. Its port may stay empty, in which case
// Corrida::conecta falls back to the descriptor's.
OpcionesTransferenciaFtp OpcionesTransferenciaConfiguradas()
{
    OpcionesTransferenciaFtp o;
    SeparaServidorPuerto(Cfg(ClaveFtp::Servidor2), QString(), o.alternativo.host, o.alternativo.puerto);
    o.alternativo.usuario = Cfg(ClaveFtp::Usuario2).trimmed();
    o.alternativo.clave = Cfg(ClaveFtp::Password2).trimmed();
    o.seguridad = SeguridadFtpConfigurada();
    return o;
}

bool TransferenciaFtpEnCurso() { return gEnCurso; }

void TransferirFTP(const QString &descriptor, bool &falla, QString &carpetaLista)
{
    // The options are a temporary that lives until this call returns, long enough for the
    // reference the run keeps.
    TransferirFTP(descriptor, falla, carpetaLista, PantallaTransferenciaVentanas(), OpcionesTransferenciaConfiguradas());
}

namespace {

// Common path of the public overloads: valores is null when the text descriptor must be read. The
// outputs are set before the first early return, so the caller finds a filled list folder, a true
// failure flag and an empty reason even when nothing runs.
void corre(const QString &descriptor, const DescriptorFtp *valores, bool &falla, QString &carpetaLista,
           PantallaTransferencia &pantalla, const OpcionesTransferenciaFtp &opciones, QString *motivo)
{
    if (carpetaLista.isEmpty()) carpetaLista = DLL_Utilidades::CarpetaConBarra(DLL_Sistema::CarpetaPrograma());
    falla = true;
    if (motivo) motivo->clear();
    // A blank descriptor just opens the client window for manual use; the flag stays true because
    // no file was moved.
    if (!valores && descriptor.trimmed().isEmpty()) {
        pantalla.MuestraClienteFtp();
        return;
    }
    // One transfer at a time: the client lets window events run meanwhile.
    if (gEnCurso) {
        if (motivo) *motivo = QStringLiteral("Hay otra transferencia en curso");
        return;
    }
    gEnCurso = true;
    // The destructor frees the flag however the function ends, also when an exception other than
    // Abortado passes through. Being declared before corrida, it runs after the run and its client
    // are gone.
    struct Fin {
        ~Fin() { gEnCurso = false; }
    } fin;
    Corrida corrida(descriptor, valores, falla, carpetaLista, pantalla, opciones);
    try {
        corrida.ejecuta();
    } catch (const Abortado &) {
        // Abort: the notification and the FTP window stay as they are.
    }
    // Written only on failure; a run that recovered may still hold the reason of an earlier
    // attempt.
    if (motivo && falla) *motivo = corrida.motivo();
}

} // namespace

void TransferirFTP(const QString &descriptor, bool &falla, QString &carpetaLista, PantallaTransferencia &pantalla,
                   const OpcionesTransferenciaFtp &opciones, QString *motivo)
{
    corre(descriptor, nullptr, falla, carpetaLista, pantalla, opciones, motivo);
}

void TransferirFTP(const DescriptorFtp &valores, bool &falla, QString &carpetaLista, PantallaTransferencia &pantalla,
                   const OpcionesTransferenciaFtp &opciones, QString *motivo)
{
    // A named empty text, because the run keeps a reference to the descriptor even when it works
    // from ready values.
    const QString sinTexto;
    corre(sinTexto, &valores, falla, carpetaLista, pantalla, opciones, motivo);
}

// Reads a descriptor kept in a file. The output is emptied first, so a failure never leaves an old
// descriptor behind; error is written only when the result is false.
bool LeeDescriptorDeArchivo(const QString &ruta, QString &descriptor, QString &error)
{
    descriptor.clear();
    const QFileInfo info(ruta);
    if (!info.isFile()) {
        error = QStringLiteral("No se encontro el archivo del descriptor: ") + ruta;
        return false;
    }
    const QFile::Permissions ajenos = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    // One of these bits is enough to refuse the file: mode 640 fails because the group can read
    // it, while 600 passes. The check comes before opening, so a refused file is not read.
    if (info.permissions() & ajenos) {
        error = QStringLiteral("El archivo del descriptor guarda una contraseña: debe poder leerlo solo su dueño "
                               "(chmod 600 ") + ruta + QStringLiteral(")");
        return false;
    }
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("No se pudo leer el archivo del descriptor: ") + f.errorString();
        return false;
    }
    descriptor = QString::fromUtf8(f.readAll());
    // One line: the line break that an editor leaves at the end is not part of it.
    while (descriptor.endsWith(u'\n') || descriptor.endsWith(u'\r')) descriptor.chop(1);
    return true;
}
