/*
 * Joins two lists by queue name: Qt's printers give the names and the order, CUPS gives the device
 * addresses. A printer that CUPS does not list, or lists without an address, keeps an empty
 * puerto.
 */
#include "platform/impresoras_instaladas.h"

#include <QHash>
#include <QPrinterInfo>

#include <cups/cups.h>

namespace {

// Queue name -> device address, as the printing system lists its queues.
QHash<QString, QString> direccionesDispositivo()
{
    QHash<QString, QString> r;
    cups_dest_t *destinos = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinos);
    for (int i = 0; i < n; ++i) {
        const cups_dest_t &d = destinos[i];
        if (d.instance) continue;   // an instance shares its queue's device
        if (const char *uri = cupsGetOption("device-uri", d.num_options, d.options))
            r.insert(QString::fromUtf8(d.name), QString::fromUtf8(uri));
    }
    // The names and addresses were copied into QStrings above, so the CUPS array can go.
    cupsFreeDests(n, destinos);
    return r;
}

} // namespace

QList<ImpresoraInstalada> ImpresorasInstaladas()
{
    const QList<QPrinterInfo> lista = QPrinterInfo::availablePrinters();
    QList<ImpresoraInstalada> r;
    // Without printers CUPS is not asked at all.
    if (lista.isEmpty()) return r;
    const QHash<QString, QString> direcciones = direccionesDispositivo();
    for (const QPrinterInfo &p : lista) r.append({p.printerName(), direcciones.value(p.printerName())});
    return r;
}
