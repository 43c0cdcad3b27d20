#pragma once
// Which vouchers a build of the print tables takes: the builder's
// arguments, and the selection filter over V_MV_CPTE that they make, with
// its values bound.

#include <QString>
#include <QVariant>
#include <QVariantList>

// The builder's arguments (GeneraAuxiliarComprobantes), in call order.
struct PedidoComprobantes {
    QString TC;                   // type code; "Todo" with ListaIds: the type of the list
    QString Sucursal, Numero, Letra;   // first voucher of a range
    QString IdComplementoDesde;   // its complement (a number)
    int FilasTitulo = 3;          // height of the section title bands
    QString SucursalHasta, NumeroHasta, LetraHasta;   // last voucher of a range
    QString IdComplementoHasta;
    QString ListaIds;             // V_MV_CPTE.ID values separated by commas
    QString ListaIdComprobantes;  // 13-character ids, each quoted, separated by commas
    QString IdTarea;              // one task of a work order; empty: the whole voucher
    QVariant NoBorrar = false;    // true keeps this workstation's earlier rows
};

// The selection modes, tested in this order.
enum class ModoSeleccion {
    ListaIdComprobantes,   // ListaIdComprobantes not empty
    ListaIdsTodo,          // ListaIds (trimmed) not empty and TC "Todo"
    ListaIds,              // ListaIds (trimmed) not empty
    Rango,                 // a range of vouchers
};
ModoSeleccion ModoDeSeleccion(const PedidoComprobantes &p, const QString &tc);

// The elements of ListaIds: whole numbers separated by commas (blanks
// around them allowed). A list that is empty, or holds anything else, is
// refused: an error run-time error naming the bad element.
QVariantList LeeListaIds(const QString &lista);
// The elements of ListaIdComprobantes: texts in single quotes (a quote
// inside doubled) separated by commas. Refused as LeeListaIds.
QVariantList LeeListaIdComprobantes(const QString &lista);

// A WHERE clause and its values.
struct FiltroSeleccion {
    QString texto;
    QVariantList valores;
};

// The selection filter of the mode that applies, `tc` being the normalised
// type code (in the "Todo" mode it is not used). A list with a bad element,
// or a range whose IdComplementoDesde is not a number, cannot make a
// statement: a run-time error.
FiltroSeleccion FiltroSeleccionComprobantes(const PedidoComprobantes &p, const QString &tc);
