#pragma once
// The accounting entry of a stock movement, as ClsCmnCptes::GeneraAsientoStock
// builds it: the value of the moved articles set against their inventory
// accounts on one side and a counter-account on the other, one MV_ASIENTOS
// line per account, the counter-account first, debits equal to credits.
//
// The entry is kept as values. Sentencias() gives its statements with bound
// values (what is run); Texto() writes the same statements as text, for
// whoever asks to read them: texts between apostrophes (an apostrophe inside
// doubled), amounts with "." as decimal separator, dates as the engine reads
// them. Storing it (ClsCmnCptes::GrabaAsientoStock) takes its numbers again
// inside the transaction that writes it.

#include "core/consultas.h"
#include "platform/currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

class DLL_BaseDatos;

// One line of the entry.
struct LineaAsientoStock {
    QString Cuenta;
    int Secuencia = 0;
    QString DebeHaber;       // "D" or "H"
    Currency Importe;        // never negative
    // Entry by rows: the entry already holds a line of this account and
    // side, to which the statement adds the amount.
    bool Suma = false;
};

class AsientoStock {
public:
    // The voucher of the entry ("CMV" and its own number for the cost of
    // goods sold of a sales voucher).
    QString TC, Sucursal, Numero, Letra;
    QDate Fecha;                  // the voucher's date (Fecha, FechaSubDiario)
    int MesOperativo = 0;         // its month
    int Periodo = 0;              // the current fiscal period
    QString TipoReg;              // register type (sub-journal) of the voucher type
    long NumeroAsiento = 0;
    QString Detalle;              // the motive's description
    QString Contracuenta;         // CABCuenta
    QString Motivo;               // CABNombre: the motive's code
    Currency Total;               // CABImporte: the net of the inventory lines, signed
    QString Usuario;              // USUARIO_LOGEADO
    QVariant UNegocio;            // business unit; invalid: NULL
    QVariant Caja;                // cash box in its 4-character form; invalid: NULL
    QDateTime Grabacion;          // FechaHora_Grabacion
    // The cost of goods sold (movement kind 99): the sales voucher, type in
    // its 4-character form and its 13-character id.
    bool CostoMercaderia = false;
    QString TcOrigen, CpteOrigen;
    // Built for one grid row; the other rows of the voucher follow.
    bool PorFila = false;
    // A row after the first of an entry by rows: its number is that of the
    // entry the instance holds, not one to take.
    bool NumeroTomado = false;
    QVector<LineaAsientoStock> Lineas;

    bool vacio() const { return Lineas.isEmpty(); }

    // The statements of the lines, in line order: an INSERT INTO MV_ASIENTOS
    // of the whole line, or the UPDATE that adds a row's amount to a stored
    // line.
    QVector<SentenciaSQL> Sentencias() const;
    // The same statements as text, each preceded by CR LF; empty for an
    // entry without lines.
    QString Texto(const DLL_BaseDatos &base) const;

    // The stored lines of this entry (its voucher, number, month, period
    // and register) with the line's account and side; `sinBloqueo` reads
    // without locks. Failures reach the caller.
    int LineaGuardada(DLL_BaseDatos &base, const LineaAsientoStock &linea, bool sinBloqueo) const;
    // The highest sequence of the entry's stored lines of its voucher (0:
    // none). Failures reach the caller.
    int UltimaSecuenciaGuardada(DLL_BaseDatos &base) const;
    // The entry total its stored lines carry (CABImporte; 0: none), and the
    // statement that gives all of them a new one: a row of an entry by rows
    // adds its value to the entry's total. Failures reach the caller.
    Currency TotalGuardado(DLL_BaseDatos &base) const;
    SentenciaSQL SentenciaTotal(const Currency &total) const;
};

// The register type of the entries of a voucher type that no sub-journal
// records: the default register (the character 255 and "RS"), counted by the
// default register's numbering with the entries of an empty type.
QString RegistroPorDefecto();
