#pragma once
// Page files of the temporary folder. The pages are named by the time they
// are made; two pages of the same second (or of two days whose numbers run
// together) would otherwise share a name and the later would overwrite the
// earlier, so a name is reserved by creating its file: a name taken already
// gets "_2", "_3" ... before its extension.
//
// The pages a run makes are its own: they are removed when the run ends,
// except those that a window still open shows. Files other runs made, and
// files the program shares between runs (style sheets, the start page), are
// never recorded.

#include <QString>
#include <QStringList>

class QObject;

// The path of a new, empty file in `carpeta` named `nombre` or, when that
// file exists, `nombre` with the first free "_n" before the extension.
// Empty when no file could be created.
QString ReservaArchivoPagina(const QString &carpeta, const QString &nombre);

namespace PaginasCorrida {
// Records a page file of this run.
void Registra(const QString &ruta);
// `ventana` shows the page (one page per window: a later call replaces the
// earlier one). While the window lives and is visible, its page stays.
void Muestra(QObject *ventana, const QString &ruta);
// Removes the recorded pages that no visible window shows, and gives how
// many it removed. Called when the run ends (and, once an application
// object exists, when it quits).
int Borra();
// The pages recorded and not removed yet.
QStringList Registradas();
// The sheets of a page of this run (EscritorPagina), recorded with it: they
// go and stay with the page. Hojas gives none for a page of one sheet.
void RegistraHojas(const QString &pagina, const QStringList &hojas);
QStringList Hojas(const QString &pagina);
// The page whose sheet `ruta` is; `ruta` itself when it is no sheet.
QString PaginaDeHoja(const QString &ruta);
}  // namespace PaginasCorrida
