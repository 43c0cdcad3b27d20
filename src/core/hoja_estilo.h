#pragma once
// The style sheets of the generated pages: every sheet the program writes
// is made from the one list of rules here, and put on disk by the one
// writer here.
//
// Each family of pages links a sheet of its own: the customer pages and the
// voucher viewer "Style.css"; the main window's report-key pages, the mail
// and export module, the sold-articles window and the detail viewers a
// "Style_VedeROZO.css" each. The sheets share most of their rules; which
// rules and colours each one takes is decided in LineasHojaEstilo alone.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class DLL_BaseDatos;

enum class HojaEstilo {
    Clientes,      // Style.css of the customer pages: 31 lines
    Articulos,     // the sold-articles window: 30 lines
    Detalle,       // the detail viewers: 29 lines
    Planilla,      // the main window's report-key pages: with a row class per classification
    Exportacion,   // the mail and export module's: with a row class per classification
};

// A classification of ta_clasificaciones: its code and its stored colour
// text, in the order read.
using ClasificacionesEstilo = QList<QPair<QString, QString>>;

// The lines of the sheet (without line ends). The classification rows (only
// in the Planilla and Exportacion sheets) get one rule each whose colour is
// a number; the others are left out.
QStringList LineasHojaEstilo(HojaEstilo hoja, const ClasificacionesEstilo &clasificaciones = {});

// The classifications of ta_clasificaciones with a colour, in the order the
// database gives them; none when the table cannot be read.
ClasificacionesEstilo LeeClasificacionesEstilo(DLL_BaseDatos &base);

// Writes the lines as the file `ruta`, each ended by CR LF, in ISO-8859-1
// (as the pages that link them), replacing the file whole or not at all.
// False, with the file as it was, when it could not be written.
bool GrabaHojaEstilo(const QString &ruta, const QStringList &lineas);
