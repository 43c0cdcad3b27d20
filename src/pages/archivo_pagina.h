#pragma once
// Page files of the temporary folder. The pages are named by the time they
// are made; two pages of the same second (or of two days whose numbers run
// together) would otherwise share a name and the later would overwrite the
// earlier, so a name is reserved by creating its file: a name taken already
// gets "_2", "_3" ... before its extension.

#include <QString>

// The path of a new, empty file in `carpeta` named `nombre` or, when that
// file exists, `nombre` with the first free "_n" before the extension.
// Empty when no file could be created.
QString ReservaArchivoPagina(const QString &carpeta, const QString &nombre);
