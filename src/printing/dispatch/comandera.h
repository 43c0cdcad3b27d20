#pragma once
// The ticket of an order printed on the workstation's serial kitchen
// printer (ESC/POS), without the report output: the full ticket with
// prices, total and footer; the kitchen ticket ("** COCINA **") with the
// lines routed to the kitchen still to prepare; the bar ticket
// ("** BARRA **") with the lines routed to the bar still to serve.

#include "platform/currency.h"
#include "printing/dispatch/registro_comandera.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// One line of the order as the ticket reads it.
struct LineaComandera {
    QString descripcion;
    Currency cantidad;        // CANTIDAD
    Currency preparada;       // Cantidadpreparada (Null: 0)
    Currency aFacturar;       // CANTIDADAFACTURAR (Null: 0)
    Currency precio;          // IMPORTE, the unit price
    Currency cantidadPesada;  // CANT_KG, the weighed kilograms (Null: 0)
    bool pesable = false;     // the article's Pesable (no article: false)
    QString ruteo;            // the article's talledefault: "C" kitchen, "B" bar, "CB" both (any case)
};

// What the ticket prints of the order and of the company.
struct DatosComandera {
    QString tc, idComprobante;
    QString mesa;             // V_MV_CPTE.transporte, trimmed
    QString mozo;             // the waiter's name, cut to 15 characters and trimmed
    QString cliente;          // V_MV_CPTE.Nombre, trimmed
    Currency importe;         // V_MV_CPTE.Importe
    QString nombreEmpresa;    // setting NOMBRE: the title when the entry gives none
    QString direccionEmpresa; // settings CALLE, " ", NUMERO, " - ", LOCALIDAD: the address when the entry gives none
    QDateTime momento;        // the workstation's clock
    QList<LineaComandera> lineas;
};

// A number as the ticket writes it: rounded to two decimals (halves to the
// even neighbour), at least one whole digit, the workstation's decimal
// separator, no thousands separator ("###0.00").
QString NumeroComandera(const Currency &valor);

// An amount line: the first Ancho - 9 characters of Texto, filled with
// blanks to that width, "$ " and the amount right-aligned in 7 characters
// (a wider amount is written whole, never cut). With Ancho 33 the line is
// 24 + 2 + 7 characters.
QString FormatoImporteComandera(const QString &Texto, const Currency &Importe, double Ancho);

// The lines of a kitchen or bar item: the quantity ("###0.00" and two
// blanks) and the first 27 characters of the description, then up to two
// lines of six blanks and the next 27 characters each; the rest is not
// printed.
QStringList LineasDetalleComandera(const Currency &cantidad, const QString &descripcion);

// The ticket as the writes it sends to the printer, in order: mode
// sequences (27 33 n 13 27 97 a), lines (Latin-1 text and byte 10) and the
// cut (29 86 0). The texts of the order and of the settings reach the
// printer without their control characters (below 32, 127 to 159; a tab as a
// blank): only the ticket's own sequences command the printer.
QList<QByteArray> ArmaTicketComandera(const RegistroComandera &r, const DatosComandera &d, bool Cocina, bool Barra);

// The port number of an entry's Puerto: "COM" removed (any case), the rest
// read as a whole number above 0; else a run-time error.
int NumeroPuertoComandera(const QString &Puerto);

// The device of "COM<n>": the setting "PuertoSerie_COM<n>" when it names
// one, else the system's serial device numbered n - 1 ("/dev/ttyS0" for COM1).
QString DispositivoPuertoCOM(int numero);

// Reads the order (header, waiter, lines) and the company's texts. A
// voucher that does not exist and a failed read raise run-time errors.
DatosComandera LeeDatosComandera(const QString &TC, const QString &IdComprobante);

// The print dispatch's choice of ticket for a voucher type: a type that
// begins with "PE" prints the order "PE", as the kitchen ticket for "PECO"
// and as the bar ticket for "PEBA" and "PEBR"; any other type prints its
// own voucher as a full ticket.
void TipoTicketComandera(const QString &TC, QString &Tipo, bool &Cocina, bool &Barra);

// Prints the order's ticket on this workstation's kitchen printer named in
// Destino ("Comandera :" and the printer's name; "Comandera :" removed in
// any case, the rest trimmed; a blank name takes the workstation's first
// kitchen printer). Without an entry in "Comanderas.cfg" the operator is
// told and nothing is sent; a port that cannot be opened is told and
// nothing is sent. Other failures go to MuestraError under
// "ImprimeEnComandera" (4 retries the step, 5 goes on, any other answer
// ends); the port is closed in every case. `reloj` gives the date and time
// printed (the workstation's clock when empty).
void ImprimeEnComandera(const QString &TC, const QString &IdComprobante, const QString &Destino, bool Cocina,
                        bool Barra, const std::function<QDateTime()> &reloj = {});

// The operator's messages.
QString MensajeSinComandera();
QString MensajeErrorPuertoComandera(const QString &Puerto);
