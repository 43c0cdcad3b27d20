#pragma once
// Small file helpers: whether a file exists or opens, a byte-for-byte copy,
// a path made absolute against the program folder, and the name of a fresh
// work file in the user's temporary folder.

#include <QString>

// True when the file opens for reading (double quotes around or inside the
// path are removed first). A folder, a missing file or no access: false.
bool ExisteArchivo(const QString &Ruta);
// The same test on the path as given.
bool PuedeAbrirArchivo(const QString &Ruta);

// Copies Origen onto Destino byte for byte (Destino is created or emptied).
// False, with nothing touched, when Origen does not open; false on any
// failure. A file copied onto itself is left as it is (true).
bool CopiaArchivo(const QString &Origen, const QString &Destino);

// A path shorter than 3 characters: "". A file (a "." from the second
// character on) is kept when absolute ("/...", "\\...", "X:...") and put
// behind the program folder otherwise; a folder is put behind the program
// folder when relative and always ends with a separator.
QString RutaAbsoluta(const QString &Ruta);

// The path of a work file in the user's temporary folder: Nombre (or the
// time as hhmmss when empty) and Extension, which gets its leading "." here
// and in the caller. A file already there under that name is deleted.
QString ArchivoTemporal(const QString &Nombre, QString &Extension);
