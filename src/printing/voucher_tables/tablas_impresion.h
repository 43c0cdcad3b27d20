#pragma once
// The print tables of vouchers, receipts and payment orders, and what every
// step of the voucher builder shares.
//
// AUX_MV_CPTE holds one row per printed line of a document, AUX_MV_CPTEQR
// one row per voucher with the pictures its report prints. A build deletes
// this workstation's AUX_MV_CPTE rows (USUARIO) and writes them again; a
// voucher's AUX_MV_CPTEQR row is shared by every workstation and replaced
// whenever the voucher is built. The report engine reads both.
//
// The voucher builder writes its AUX_MV_CPTE rows under the identity as the
// system gives it (IdentidadPuestoSistema), the QR row under the session's
// gIdentidadPuesto; the collation of USUARIO makes the two meet.
//
// Every value reaches the database bound. A statement that fails is skipped:
// it is written to QXERR.LOG under the step's name and the build goes on.

#include "platform/basedatos.h"

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

struct ErrorEjecucion;

// Row kinds (Tipo) of the voucher builder's rows.
namespace TipoFila {
inline const QString EncabezadoPie = QStringLiteral("");   // header row; footer row
inline const QString Titulo = QStringLiteral("M");         // title row of a section title band
inline const QString Separador = QStringLiteral("3");      // spacer row of a section title band
inline const QString Tarea = QStringLiteral("TA");         // task, additional description, diary entry
inline const QString Insumo = QStringLiteral("IN");        // article line; pending order input
inline const QString OtroConcepto = QStringLiteral("OC");  // other-concept line
inline const QString Despacho = QStringLiteral("XX");      // import-dispatch text
inline const QString Lotes = QStringLiteral("ZZ");         // lot summary
}

// The logo switch of a voucher's QR row.
namespace PosicionLogo {
inline const QString Ninguno = QStringLiteral("NO");
inline const QString Izquierda = QStringLiteral("IZ");
inline const QString Centrado = QStringLiteral("CE");
}

// What a build takes from the session.
struct EntornoImpresion {
    DLL_BaseDatos *base = nullptr;
    QString identidad;          // AUX_MV_CPTE.USUARIO: the identity as the system gives it
    QString identidadSesion;    // AUX_MV_CPTEQR.Usuario: gIdentidadPuesto
    // Where the authority's pictures AFIP.PNG and ARCA.PNG are looked for,
    // in this order (the data folder, then the program folder).
    QStringList carpetasImagenes;
    // Draws the QR code of a content as the bytes of a PNG file; empty when
    // no image was made. Unset: libqrencode (CodigoQR::Png).
    std::function<QByteArray(const QByteArray &)> dibujaQR;
};

// The session's: gBase, both identity forms, the data and program folders.
EntornoImpresion EntornoImpresionSesion();

// The voucher row being built (SELECT * FROM V_MV_CPTE): its values by
// column name, any case.
class FilaComprobante {
public:
    FilaComprobante() = default;
    FilaComprobante(std::shared_ptr<const QHash<QString, int>> columnas, QVariantList valores)
        : columnas_(std::move(columnas)), valores_(std::move(valores)) {}
    // The column's value; Null when it is null or there is no such column.
    QVariant valor(const QString &columna) const;
    // DLL_Utilidades.ValorNoNulo of the column as text ("" for Null).
    QString texto(const QString &columna) const;

    // Every row of an open read, from the current one to the end.
    static QVector<FilaComprobante> LeeTodas(Recordset &rs);

private:
    std::shared_ptr<const QHash<QString, int>> columnas_;
    QVariantList valores_;
};

// The values of the voucher being built, worked out before its steps run.
struct ComprobanteImpresion {
    FilaComprobante fila;
    QString CAE;               // authorisation code, or empty
    bool EsFCE = false;        // MiPyME credit invoice, debit or credit note
    QString Moneda;            // currency code as text; blank read as "1"
    QString ImporteLetras;     // the amount in words
    QString Sucursal, Numero, Letra;   // 4, 8 and 1 characters of IDCOMPROBANTE
    QString IdComplemento;     // as text ("" for Null)

    QString idComprobante() const { return Sucursal + Numero + Letra; }
    // The complement as the number the tables hold.
    qlonglong complemento() const;
};

// One build: the values kept for the whole call, the statements' runner
// and the rows' writer. The steps of the builder (each in a file of its
// own) receive it with the voucher being built.
class CorridaImpresion {
public:
    explicit CorridaImpresion(const EntornoImpresion &entorno);

    const EntornoImpresion &entorno;
    DLL_BaseDatos &base;

    // Read once per call.
    bool EntregadoMostrador = false;     // setting "entregado_mostrador" is "SI"
    bool NoMostrarImportesEnOT = false;  // setting "NoMostrarImportesEnOT" is "SI"
    QString LogoFormulario = PosicionLogo::Ninguno;
    QString TC;                          // type code of every row written
    int FilasTitulo = 3;                 // height of a section title band
    QString IdTarea;                     // one task of a work order; empty: the whole voucher

    // The routine name of the log lines: "GeneraAuxiliarComprobantes" and
    // the step that failed.
    void fijaPaso(const QString &paso) { paso_ = paso; }
    QString rutina() const;

    // Runs an action statement with bound values. A failure is written to
    // QXERR.LOG and the connection's errors are cleared: false.
    bool ejecuta(const QString &sql, const QVariantList &valores = {});
    // Opens a read-only read; a failure raises the data component's error
    // (the step is left).
    void abre(const QString &sql, const QVariantList &valores, Recordset &rs);
    // The first column of the first row, Null when there is none; a failure
    // raises.
    QVariant valor(const QString &sql, const QVariantList &valores = {});
    // Writes an error to QXERR.LOG under rutina().
    void anota(const ErrorEjecucion &error);
    // Runs a piece of a step (a look-up, a row of its own); a failure is
    // written to QXERR.LOG and the step goes on: false.
    bool intenta(const std::function<void()> &pieza);
    // The description of the first error of the last statement that
    // ejecuta() saw fail.
    const QString &ultimoError() const { return ultimoError_; }
    // Messages for the operator, shown once the build's write transaction
    // has ended (no box is shown while it is open), in the order they came.
    QStringList avisos;

    // Adds a row of AUX_MV_CPTE for the voucher: USUARIO (the identity as
    // given), TC, IDCOMPROBANTE and IDCOMPLEMENTO, then the columns given
    // (names from the code). False when the insert failed (logged).
    bool agregaFila(const ComprobanteImpresion &c, const QVector<QPair<QString, QVariant>> &columnas);
    // " WHERE USUARIO = ? AND TC = ? AND IDCOMPROBANTE = ? AND IDCOMPLEMENTO = ?"
    // with its values: the voucher's rows of this workstation (the trimmed
    // identity, the type code in its 4-character form).
    QString condicionFilas(const ComprobanteImpresion &c, QVariantList &valores) const;
    // " WHERE TC = ? AND IDCOMPROBANTE = ? AND IDCOMPLEMENTO = ?" with its
    // values: the voucher's own rows in the suite's tables (observations,
    // tasks, diaries, lines).
    QString filtroComprobante(const ComprobanteImpresion &c, QVariantList &valores) const;

private:
    QString paso_;
    QString ultimoError_;
};

// The routine name of the voucher builder.
inline const QString kRutinaComprobantes = QStringLiteral("GeneraAuxiliarComprobantes");
