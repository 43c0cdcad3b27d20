#pragma once
// One build of a receipt's or payment order's print rows: the document,
// its two lists (the vouchers it applies, its accounting-entry lines), the
// running totals its formulas show, and the error trap every step of the
// build runs under.
//
// The trap: a statement the database refuses is passed over and written to
// QXERR.LOG (the build goes on with the next step); any other failure goes
// to the error box under "GeneraAuxiliarRecibo_PagoCobranza", where Retry
// runs the step again, Ignore goes on with the next one and any other
// answer ends the build at once (SalidaArmadoRecibo).
//
// No box is shown while the build's write transaction is open: a failure
// inside it rolls the build back (FallaArmadoRecibo) and the box comes
// after; Retry builds the document again in a new transaction, Ignore
// builds it again passing over that step, any other answer leaves nothing
// written.

#include "platform/currency.h"
#include "platform/error_ejecucion.h"
#include "printing/voucher_tables/tablas_impresion.h"

#include <QPair>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <initializer_list>

// The routine name the build reports under.
inline const QString kRutinaRecibos = QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza");

// Run-time errors the build raises itself, as the platform numbers them.
namespace NumeroErrorRecibo {
inline constexpr int DivisionPorCero = 11;
inline constexpr int UsoInvalidoDeNull = 94;
}

// Whether the type code, trimmed, is one of `codigos` (letter case ignored).
bool EsTipoUnoDe(const QString &tc, std::initializer_list<const char *> codigos);

// Which list drives the pairing of the two columns: the applied vouchers
// when they are at least as many as the entry lines, else the entry lines.
enum class CasoApareo { Aplicaciones, Asientos };

// A list read whole and walked forward.
class ListaRecibo {
public:
    ListaRecibo() = default;
    explicit ListaRecibo(QVector<FilaComprobante> filas) : filas_(std::move(filas)) {}
    int cuenta() const { return int(filas_.size()); }
    bool fin() const { return pos_ >= filas_.size(); }
    const FilaComprobante &actual() const { return filas_.at(pos_); }
    void siguiente()
    {
        if (!fin()) ++pos_;
    }

private:
    QVector<FilaComprobante> filas_;
    qsizetype pos_ = 0;
};

// The row of AUX_MV_CPTE being written: its columns in the order set
// (names from the code).
class FilaRecibo {
public:
    void pon(const QString &columna, const QVariant &valor);
    // A column set to null.
    void ponNulo(const QString &columna);
    // The column's value; an invalid QVariant when it was not set.
    QVariant valor(const QString &columna) const;
    // DLL_Utilidades.ValorNoNulo of the column as text ("" when unset or null).
    QString texto(const QString &columna) const;
    const QVector<QPair<QString, QVariant>> &columnas() const { return columnas_; }

private:
    QVector<QPair<QString, QVariant>> columnas_;
};

// The running totals, each behind one or two formulas.
struct TotalesRecibo {
    Currency ImporteCpte, ImporteAplicado, ImporteSaldo, ImporteMP;
    Currency RetGanancias, RetIVA, RetOtras, RetIIBB, RetSUSS, Descuentos;
};

// Thrown by a step when the operator's answer ends the build.
struct SalidaArmadoRecibo {};
// Thrown by a step that failed inside the write transaction: its error
// and its number among the build's steps (from 1).
struct FallaArmadoRecibo {
    ErrorEjecucion error;
    int paso = 0;
};

class ArmadoRecibo {
public:
    ArmadoRecibo(const EntornoImpresion &entorno, QString tc, QString sucursal, QString numero, QString letra,
                 QString cuenta);

    const EntornoImpresion &entorno;
    DLL_BaseDatos &base;

    // The document as received: the type code as the caller gives it (rows
    // of AUX_MV_CPTE carry it so), branch, number, letter and account.
    const QString tc, sucursal, numero, letra, cuenta;
    // The type code in its 4-character stored form, for the suite's tables.
    QString tc4() const;
    QString idComprobante() const { return sucursal + numero + letra; }
    // The rows' owner: the session's workstation identity.
    QString usuario() const { return entorno.identidadSesion; }
    // " AND CUENTA = ?" with the trimmed account, or nothing for a blank one.
    QString condicionCuenta(QVariantList &valores) const;

    bool EsRecibo = false;              // "CB", "CBFP" or "CBCT"
    bool IncluirCuitLibrador = false;   // setting "IncluirCuitLibrador" is "SI"
    QString CuentaDescuento;            // the side's discount account; emptied for good by a step
    CasoApareo Caso = CasoApareo::Aplicaciones;
    ListaRecibo Aplicadas, Asientos;
    TotalesRecibo Totales;
    QString TextoConcepto;

    // The step named in the log lines of refused statements.
    void fijaPaso(const QString &paso) { paso_ = paso; }
    // Runs one step under the trap; throws SalidaArmadoRecibo when the
    // answer ends the build.
    void paso(const std::function<void()> &f);
    // Every row of a read; a refused statement raises the data component's
    // error.
    QVector<FilaComprobante> lee(const QString &sql, const QVariantList &valores = {});
    // Runs an action statement; a refused one raises.
    void ejecuta(const QString &sql, const QVariantList &valores = {});
    // A new row with the key fields: Usuario, TC, idcomprobante,
    // IdComplemento 0 and Tipo "1".
    FilaRecibo nuevaFila() const;
    // Inserts the row (bound values); a refused insert raises.
    void guarda(const FilaRecibo &fila);

    // Inside the write transaction: a failure is thrown as FallaArmadoRecibo
    // instead of asked about, unless its step is one the operator ignored.
    bool enTransaccion = false;
    QSet<int> pasosIgnorados;

private:
    QString paso_;
    int pasos_ = 0;
};

// Amount texts of the print rows.
// FmtMoneda with the configured decimals, no thousands separator: the
// applied-voucher column and the listed documents.
QString ImporteRecibo(const Currency &importe);
// The pattern "########0.00": the means column's amounts.
QString ImporteMedio(const Currency &importe);
// A stored value as text: dates as the workstation writes them
// (dd/mm/yyyy, with the time only when not midnight), numbers with the
// workstation's decimal separator, Null as "".
QString TextoValorRecibo(const QVariant &valor);
