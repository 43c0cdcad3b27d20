#pragma once
// The printing set-up of a voucher type (TA_CONFIG_IMP_CPTE: printer,
// copies, lines per page, default destination) and the printers installed
// on this workstation.

#include "platform/impresoras_instaladas.h"

#include <QList>
#include <QString>

// The set-up of TC and Letra for Usuario (blank: this workstation's
// identity as the system gives it, handed back in Usuario), else the one
// for everybody (USUARIO Null). From the row: Impresora and DestinoDefault
// trimmed, CantCopias and CantLineas the number at the start of their text
// rounded half to even (0 when there is none). With no row Impresora is
// empty, CantCopias 0, and CantLineas and DestinoDefault keep their values.
// Failures go to MuestraError under "ObtieneImpresoraComprobante" (4
// retries the step, 5 goes on, any other answer ends).
void ObtieneImpresoraComprobante(const QString &TC, const QString &Letra, QString &Impresora, int &CantCopias,
                                 int &CantLineas, QString &DestinoDefault, QString &Usuario);

// The printer name without the suffix a remote desktop connection adds to a
// redirected printer: from the last "(" on when that part holds "redir" (any
// case); the result trimmed. "Laser 1 (redirected 2)" gives "Laser 1".
QString NombreImpresoraSinRedireccion(const QString &Nombre);

// True when a printer of that name is installed: a blank Nombre asks
// whether any printer is; else the first printer whose name equals Nombre
// (trimmed, any case); else the first whose name equals it once both lose
// their redirection suffix, and then NombreEncontrado and PuertoEncontrado
// become that printer's name and port. NombreEncontrado starts as Nombre.
// The second form takes the printers to look in (in their order).
bool ExisteImpresora(const QString &Nombre, QString &NombreEncontrado, QString &PuertoEncontrado);
bool ExisteImpresora(const QString &Nombre, QString &NombreEncontrado, QString &PuertoEncontrado,
                     const QList<ImpresoraInstalada> &instaladas);
