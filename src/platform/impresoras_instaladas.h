#pragma once
// The printers installed on this workstation: Qt's printer list, each with
// the device address the printing system (CUPS, through libcups: the one
// place that calls it) gives for its queue, as its port.

#include <QList>
#include <QString>

struct ImpresoraInstalada {
    QString nombre;   // the printer's name ("Laser 1")
    QString puerto;   // its device address ("usb://HP/LaserJet", "socket://10.0.0.5"); empty when none is given
};

// In the platform's order. Empty when there is no printer, or no printing system.
QList<ImpresoraInstalada> ImpresorasInstaladas();
