#pragma once
// The mark of a running copy of the program: a lock file in the user's data
// folder, held for the whole run by the copy that took it. A copy that dies
// leaves a lock that the next one recognises as stale and takes over.

#include <QString>

// Takes the mark at start-up; false when another running copy holds it.
bool MarcaInstancia();
// Whether another running copy of the program holds the mark now. A copy
// that did not get the mark at start-up takes it here once the other copy
// has ended.
bool OtraInstanciaEnCurso();
// The lock file.
QString ArchivoInstancia();
