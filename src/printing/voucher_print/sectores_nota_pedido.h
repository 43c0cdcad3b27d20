#pragma once
// The department copies of an order note: each "NPS_IMPRESION_" setting
// names item groups and business units ("groups|units", codes separated by
// ",") and its printer ("name|port"); after a copy of the order, every
// department with matching lines gets the same report again, restricted to
// the lines of its articles, on its own printer.

#include "platform/impresoras_instaladas.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class DLL_BaseDatos;
class DLL_Print;

// The department's condition over the order's lines, with `?` for each code
// (bound in order from `valores`): item groups " idrubro=?" joined by " or "
// and business units " unegocio=?"; empty when the setting names none.
QString CondicionSector(const QString &ValorAux, QStringList &valores);

// The file of a department's copy when printing to a file: the copy's file
// with the department's name (its setting after "NPS_IMPRESION_", letters,
// digits, "-" and "_" only) before the extension.
QString ArchivoDeSector(const QString &archivo, const QString &clave);

// Prints the department copies of one copy of the order (its report file
// and label). False when the operator cancelled at a printer box, which
// ends the whole print.
bool ImprimeSectoresNotaPedido(DLL_BaseDatos &base, DLL_Print &impresion, const QString &TC,
                               const QString &IdComprobante, const QStringList &OrdenRegistros,
                               const QString &Seleccion, const QString &ArchivoReporte, const QString &Etiqueta,
                               const std::optional<QList<ImpresoraInstalada>> &instaladas = std::nullopt);
