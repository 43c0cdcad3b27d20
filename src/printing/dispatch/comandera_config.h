#pragma once
// The workstation's kitchen printers: the settings file "Comanderas.cfg"
// and the look-up of this workstation's entry.

#include "printing/dispatch/registro_comandera.h"

#include <QString>

// The entry last read by LeeConfigComandera, overwritten by every look-up.
extern RegistroComandera gRegistroComandera;

// The settings file: "Comanderas.cfg" of the data folder when there is one,
// else that of the program folder (which may not exist).
QString RutaComanderas();

// Looks this workstation's kitchen printer up: the first record whose
// Puesto (its padding removed) equals this computer's name, "|" and the
// user's name as the system gives them (joined and trimmed; letter case
// ignored), whose Nombre is not empty and, when NombreComandera is not
// blank, equals it (letter case ignored). On a hit Encontrada becomes true
// and gRegistroComandera holds the entry; Encontrada is never set false.
// The file is only read; a missing or unreadable file, or a record that
// cannot be read, finds nothing, and nothing is shown.
void LeeConfigComandera(bool &Encontrada, const QString &NombreComandera);
