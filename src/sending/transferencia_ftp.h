#pragma once
// TransferirFTP, the batch FTP transfer: moves files between this machine
// and an FTP server in one call, as a descriptor text tells it
// ("DOWNLOAD=NO;PUERTO=21;SERVER=...;USUARIO=...;PASSWORD=...;
// ARCHIVO=ComandosI.txt;DIRWEB=Clientes/123/202405/;DIRDESTINO=/ruta/;"):
// the files named in a list file, every file of a folder (up or down), or
// one named file (up, down, or deleted). One client for the run: passive
// mode, binary transfers, quiet mode. The remote folder is created level by
// level when missing. Each file's progress shows in the transfer
// notification; in list mode a failed upload is retried once after
// reconnecting. The failure flag is cleared only when every file of the run
// arrived (every line of a list, the one file, every file of a folder); a
// run that moved nothing leaves it set. A blank descriptor opens the
// interactive FTP window instead.
//
// Callers that hold the values (the document upload) hand them as a
// DescriptorFtp: nothing is written into a descriptor text and read back,
// so a host, user or password may hold any character ("archivo", ";", "=").
// A server that does not answer ends the run within seconds (the limits of
// OpcionesTransferenciaFtp), and the reason is given back.
//
// A connection that cannot be opened is tried once more on the second
// document server when a setting names one (FTP_SERVIDOR2, "host[:port]"),
// with its own user and password (FTP_USUARIO2, FTP_PASSWORD2); the rest of
// the run stays on it.
//
// A run-time error inside the run (a list file that is missing, an item
// without its ";", a local folder that cannot be created) is put to the
// operator in the "Atencion" box: Retry runs the step again, Ignore goes on
// with the next, Abort leaves at once.
//
// One transfer at a time: a call while another runs does nothing (the flag
// stays True). The descriptor holds a password: it is never logged.

#include "sending/cls_ftp.h"

#include <QString>

// The value of one key of a descriptor, by the descriptor's rule: the first
// occurrence of the key's name anywhere (letter case ignored; also inside
// another key's name or a value), skipped with the one character after it,
// up to the next ";" from the character after the name. Empty when the name
// does not occur. Raises error 5 when no ";" follows, and 6 (overflow) when
// a position passes 32,767.
QString LeeDatoDescriptor(const QString &descriptor, const QString &clave);

// The keys, in the order they are read.
struct DescriptorFtp {
    QString DOWNLOAD, SERVER, USUARIO, PASSWORD, PUERTO, ARCHIVO, DIRWEB, DIRDESTINO, PROXY, PROXYPASS;
};

// True when `nombre` taken from outside can name a file written under a
// local folder: not absolute, no ".." part, and, for a name from a server's
// listing (`soloNombre`), no folder part at all.
bool NombreLocalSeguro(const QString &nombre, bool soloNombre);

// What the transfer shows. The program's windows by default; tests record.
class PantallaTransferencia {
public:
    virtual ~PantallaTransferencia() = default;
    // The notification's caption, title and information line (each repainted).
    virtual void Textos(const QString &caption, const QString &titulo, const QString &info) = 0;
    // UbicarNotificacion with the transfer's values (220, 5, 6375, 2190).
    virtual void Ubica(int cerrando) = 0;
    virtual void MuestraClienteFtp() = 0;
    virtual void DescargaClienteFtp() = 0;
    // Where the client reports its progress.
    virtual AvisosFtp *Avisos() = 0;
};
PantallaTransferencia &PantallaTransferenciaVentanas();

struct ServidorAlternativoFtp {
    QString host;
    QString puerto;     // empty: the descriptor's
    QString usuario;
    QString clave;
    bool configurado() const { return !host.trimmed().isEmpty(); }
};

// The transfer's limits: 5 s to connect, 5 s for each answer of the server,
// 15 s without a byte moving.
LimitesCurl LimitesTransferenciaFtp();

struct OpcionesTransferenciaFtp {
    ServidorAlternativoFtp alternativo;
    SeguridadFtp seguridad;
    LimitesCurl limites = LimitesTransferenciaFtp();
};
// The settings: the second server and the security.
OpcionesTransferenciaFtp OpcionesTransferenciaConfiguradas();

// `falla` True on entry, False once a line of a list is uploaded.
// `carpetaLista`, the folder of the list file: when empty, the program
// folder (the caller's variable receives it).
void TransferirFTP(const QString &descriptor, bool &falla, QString &carpetaLista);
void TransferirFTP(const QString &descriptor, bool &falla, QString &carpetaLista, PantallaTransferencia &pantalla,
                   const OpcionesTransferenciaFtp &opciones, QString *motivo = nullptr);
// The run with its values. `motivo` receives why it failed (the server's or
// the client's reason), "" when every file arrived.
void TransferirFTP(const DescriptorFtp &valores, bool &falla, QString &carpetaLista, PantallaTransferencia &pantalla,
                   const OpcionesTransferenciaFtp &opciones, QString *motivo = nullptr);
bool TransferenciaFtpEnCurso();

// Reads a descriptor kept in a file that only its owner may read or write
// (a descriptor holds a password, and so never travels on a command line).
// False, with the reason, for a missing file or one that others may read.
bool LeeDescriptorDeArchivo(const QString &ruta, QString &descriptor, QString &error);
