#pragma once
// The voucher printing entry: one stored voucher (whose print tables the
// caller filled) printed through the shared report component with its
// formulas, selection, report files, destination, printer and copies; or
// its accounting entries; or its kitchen ticket; or nothing when the
// workstation prints it elsewhere.

#include "platform/impresoras_instaladas.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The copy label of a copy: "ORIGINAL", "DUPLICADO", then "TRIPLICADO".
QString EtiquetaCopia(int copia);
// The output file of a copy when printing to a file: the configured name
// for the first, "<name>-<n>.<ext>" from the second on.
QString ArchivoDeCopia(const QString &archivo, int copia);

// The printers installed, in tests; nullopt asks the system.
void FijaImpresorasPrueba(const std::optional<QList<ImpresoraInstalada>> &instaladas);

void ImprimirComprobante(const QString &TC, const QString &IdComprobante, const QString &IdComplemento,
                         QString TipoImpresion, QStringList &OrdenRegistros, QString &Seleccion,
                         QStringList &FormulasAdicionales, int &CodigoDestino, bool &SoloTipo, QString &Fecha,
                         QString &ArchivoReporte, bool &EsContable, bool &UnaCopia);
