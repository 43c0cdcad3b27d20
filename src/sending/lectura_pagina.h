#pragma once
// A page of the program read as the sending form takes it: its lines joined
// without separator. The pages are Latin-1.

#include <QString>

// Empty when the file cannot be read.
QString LeePaginaUnida(const QString &ruta);

// What a person reads of a page: its text without the markup (a line
// break, a paragraph or a table row ends a line; entities decoded), lines
// ended by CR LF, no blank line at either end.
QString TextoDePagina(const QString &html);
// True when a message text is a whole HTML page ("<html" in any case).
bool EsPaginaHtml(const QString &texto);
