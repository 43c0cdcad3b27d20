#pragma once
// Where a printed voucher goes: the printing set-up of its type and letter
// for this workstation (printer, copies, default destination), the copies
// of an electronic voucher, the destination code, and the check that the
// configured printer is installed, letting the operator retry, see the
// voucher on screen instead or give up.

#include "platform/impresoras_instaladas.h"

#include <QList>
#include <QString>

#include <optional>

class DLL_Print;

struct DestinoComprobante {
    QString impresora;        // "name|port", or a name alone
    int copias = 0;
    int lineas = 0;
    QString destinoDefault;
    bool esElectronico = false;
};

// The destination code of a default destination, -1 when it names none of
// the screen, the printer or e-mail ("Ninguno" shows it on screen).
int CodigoDestinoDefault(const QString &DestinoDefault, const DLL_Print &impresion);

// Reads the set-up (type "PE" for "PEC"), the electronic copies
// ("copias_efactura") and `UnaCopia`.
void AsignaDestinoComprobante(const QString &TC, const QString &IdComprobante, bool UnaCopia,
                              DestinoComprobante &destino);
// CodigoDestino -1 takes the set-up's destination (0 when it names none);
// the code is written to the component.
void ResuelveDestinoComprobante(int &CodigoDestino, const QString &DestinoDefault, DLL_Print &impresion);

// The printer name and port of a printer text: before and after the first
// "|", trimmed; a text without "|" is a name with no port.
void PartesImpresora(const QString &texto, QString &nombre, QString &puerto);

// While the destination is the printer: sets the component's printer from
// the text when it is installed, else asks the operator (Si retries, No
// shows on screen, Cancelar gives up). False when the operator gave up.
// `instaladas` stands for the workstation's printers in tests.
bool VerificaImpresoraComprobante(const QString &textoImpresora, DLL_Print &impresion,
                                  const std::optional<QList<ImpresoraInstalada>> &instaladas = std::nullopt);
// The same with a name and port already split.
bool VerificaImpresoraComprobante(const QString &nombre, const QString &puerto, DLL_Print &impresion,
                                  const std::optional<QList<ImpresoraInstalada>> &instaladas = std::nullopt);
