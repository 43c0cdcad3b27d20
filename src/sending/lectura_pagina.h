#pragma once
// A page of the program read as the sending form takes it: its lines joined
// without separator. The pages are Latin-1.

#include <QString>

// Empty when the file cannot be read.
QString LeePaginaUnida(const QString &ruta);
