#pragma once
// Stock posting of a voucher (ClsCmnCptes::ActualizaStock): every item of
// every article line (one serial, one lot or one size of a line) becomes a
// V_PRASKO row; a transfer posts each line out of its warehouse and then
// into the destination, a production order its marked lines in and the
// others out; the inputs of the articles made of components are discharged
// under an inputs voucher "PE" 0001 X; the accounting entry of the movement
// follows.
//
// Rows are kept as values (FilaStock): Sentencia() is what runs, with bound
// values; Texto() writes the same statement for the batch text (apostrophes
// doubled, "." decimals, dates as the engine reads them).
//
// A voucher posts once: a posting of a voucher that already has stock rows
// is refused, inside the transaction that would write it. Free-text items
// ("*": labour, a service) move no stock.
//
// Immediate mode writes everything in one write transaction: the inputs
// voucher's id, the automatic lot and the entry numbers are drawn inside
// it, and a failure leaves nothing of the posting. Batch mode writes
// nothing and hands back the statements, kept with their values, and their
// text; GrabaPosteoEnLote runs them in one write transaction, drawing the
// inputs voucher's id, the automatic lot and the entry number again inside
// it (the batch text shows what a preview drew). No box is shown while
// either transaction is open (escritura_diferida.h).

#include "vouchers/entry/asiento_stock.h"

#include "core/consultas.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

class CartelEspera;
class ClsCmnCptes;
class GrillaLineas;
class Recordset;
class DLL_BaseDatos;

// One column of a stock row: its name, its value (invalid: NULL) and how
// the text writes it (between apostrophes, or as a bare number).
struct CampoStock {
    QString nombre;
    QVariant valor;
    bool comillas = true;
    // The NULL of this column is written "null" (the destination warehouse).
    bool nuloMinuscula = false;
};

// One row of V_PRASKO.
struct FilaStock {
    QVector<CampoStock> campos;
    bool insumo = false;       // a row of the inputs voucher
    int filaGrilla = 0;        // the grid row it comes from
    bool loteAutomatico = false;   // its lot is the posting's automatic lot

    // "INSERT INTO V_PRASKO(cols) VALUES (?,...)" with the values.
    SentenciaSQL Sentencia() const;
    // "INSERT INTO V_PRASKO(cols) VALUES (literals)".
    QString Texto(const DLL_BaseDatos &base) const;
    // The value of a column (invalid when the row has none); `tiene` says
    // whether the column is there.
    QVariant valor(const QString &nombre, bool *tiene = nullptr) const;
    QStringList nombres() const;
};

// The stock voucher a posting writes: type, id, complement (not on a
// purchase voucher's rows) and, for a purchase voucher, the supplier
// account the rows carry ("PorDefault" or NULL: any).
struct ClaveStockComprobante {
    QString TC, SucNroLetra, IdComplemento;
    bool compras = false;
    QString cuenta;
};

// The rows V_PRASKO holds of the voucher (0: not posted yet). `enEscritura`:
// read inside the write transaction that would post it (update locks on
// the servers). Failures reach the caller.
int FilasDeStockDelComprobante(DLL_BaseDatos &base, const ClaveStockComprobante &clave, bool enEscritura);
// The operator's message for a voucher whose stock is already posted.
QString MensajeStockYaGrabado(const QString &TC, const QString &SucNroLetra, int filas);

// A statement with its values written in as literals (FormatoSQL, "'"):
// what the batch text shows of it.
QString TextoSentenciaStock(const DLL_BaseDatos &base, const SentenciaSQL &s);

// A free-text item of a grid or a component list: its code begins with "*".
bool EsTextoLibre(const QString &codigo);

// A production order's lines that bring an article in: those whose article
// is made of inputs get the mark "-1" in column 31 (their quantity goes into
// stock; the others go out). The marks the grid already has stay.
void MarcaLineasProducidas(GrillaLineas &articulos);

// What a posting gives besides its parameters, and the banner it shows.
struct DetallePosteo {
    // The banner; none: the program's shared one.
    CartelEspera *cartel = nullptr;

    // Line rows, then input rows, in the order written.
    QVector<FilaStock> filas;
    // Batch mode: every statement in the order of SqlTemp but the entry,
    // which `asiento` holds.
    QVector<SentenciaSQL> sentencias;
    std::optional<AsientoStock> asiento;
    // Immediate mode: the entries stored, one per line row that has one.
    QVector<AsientoStock> asientos;
    // The inputs voucher's id, when one was taken.
    QString idInsumos;
    // The movement kind of the batch entry, the loan mark and the account as
    // the last row resolved it.
    int tipoMov = 0;
    bool lineaEnComodato = false;
    QString cuenta;
    // Immediate mode: the posting was written (committed).
    bool grabado = false;

    // The voucher posted.
    ClaveStockComprobante clave;
    // Batch mode: the purchase order's reception date, the batch's first
    // statement; the automatic lot the preview drew (empty: none).
    std::optional<SentenciaSQL> recepcion;
    QString loteAutomatico;
    // Batch mode, once GrabaPosteoEnLote ran: what it wrote, as the batch
    // text (CR before every statement), with the numbers drawn inside its
    // transaction, and whether those numbers differ from the preview's.
    QString textoGrabado;
    bool numerosCambiados = false;
};

// Runs a batch posting's statements and stores its entry in one write
// transaction: the voucher must not be posted yet; the purchase order's
// reception, the rows (with the inputs voucher's id and the automatic lot
// drawn again), the inputs voucher's number and the entry (its number drawn
// again). False, after telling the operator (once the transaction is rolled
// back), when nothing was written; "Reintentar" runs it again.
bool GrabaPosteoEnLote(ClsCmnCptes &cmn, DetallePosteo &detalle);

// The stored rows of a posting, one line each: sequence, warehouses,
// position, lot, serial, unit, signed quantity, second unit and quantity,
// prices, cost, origin and the reference-unit quantities; then the inputs
// voucher's rows and the entry lines of the voucher.
QString ListadoPosteo(DLL_BaseDatos &base, const QString &TC, const QString &SucNroLetra,
                      const QString &idInsumos = {});

// What the "Grabar stock" dialog and the workbench ask: the voucher's key,
// date, warehouses, transfer, motive, origin and mode.
struct PedidoPosteo {
    QString TC, SucNroLetra, IdComplemento = QStringLiteral("0");
    QString fecha;                 // "dd/mm/yyyy" (or ISO)
    QString deposito, destino;     // empty: the default warehouse; destination of a transfer
    bool transferencia = false;
    QString motivo;                // empty: the default motive
    QString tcOrigen, cpteOrigen;  // empty: no origin
    bool lote = false;             // batch mode (statements run afterwards in one transaction)
    QString cuenta = QStringLiteral("PorDefault");
    bool muestraCartel = true;
    // The currency and rate of the voucher's values: the stock rows carry
    // them and the entry turns the values into pesos at that rate.
    QString moneda = QStringLiteral("   1");
    Currency cotizacion = Currency::desdeEntero(1);
};

// The request for a stored voucher loaded into the articles grid
// (ClsCmnCptes::AsignarDatosComprobante with its header): posted under TC
// with the voucher's id and complement, on the voucher's date ("dd/mm/yyyy";
// today when the header has none), in its currency at its rate and from its
// origin voucher.
PedidoPosteo PedidoDelComprobante(const QString &TC, const QString &SucNroLetra, const QString &IdComplemento,
                                  const Recordset &cabecera);

// Posts the articles grid as asked (a production order's produced lines
// marked first, MarcaLineasProducidas). Batch mode then runs the statements
// (GrabaPosteoEnLote). `texto` receives the batch text (one statement a
// line) or the listing of the rows and entry written. False when the
// posting ended on an error put to the operator.
// `alLote`, when given, receives the batch text (as `texto`) before it runs.
bool PosteaPedido(ClsCmnCptes &cmn, GrillaLineas &articulos, const PedidoPosteo &pedido, DetallePosteo &detalle,
                  QString &texto, const std::function<void(const QString &)> &alLote = {});

// The batch text as lines: every CR (and CR LF) of it a line break, blank
// lines left out.
QString LineasDeLote(const QString &sqlTemp);
