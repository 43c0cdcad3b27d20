#pragma once
// Voucher numbering. A voucher is named by its key: type code (TC), the
// 13-character id (branch 4 digits, number 8 digits, letter 1 character,
// "X" for none) and its complement. A type is numbered from one or more
// numbering blocks (rows of V_TA_CPTE, one per TALONARIO), each serving some
// letters and a business unit, with per letter its branch, next number,
// range and expiry.
//
// Numbers travel as 8-digit texts and branches as 4-digit texts. The block
// in use (gTalonario) is the one piece of state kept between calls: the
// block choice sets it and the number update works on it.

#include <QString>

#include <functional>

class DLL_BaseDatos;

// What the block choice found.
enum class EleccionTalonario {
    Elegido,        // a block was chosen
    SinTalonario,   // no block fits (none stored, or none of the branch)
    Agotados,       // every block that fits is used up (the operator was told)
    Error,          // left after an error put to the operator
};

class Numeracion {
public:
    explicit Numeracion(DLL_BaseDatos &base) : base_(base) {}

    // The block in use for the voucher type being handled.
    int gTalonario = 0;

    // The type whose blocks TC uses: the setting NUM_<tc> of group DATOS
    // when it holds a type, else TC unchanged.
    static QString ObtieneTCNumeracion(const QString &TC);

    // Proposes the number of a new voucher of type TC: chooses the block
    // (under the type's alias unless SinAlias) and takes its next number; with
    // Verificar, moves past numbers that the trips, stock movements, ledger or
    // purchase orders already use. Sucursal, Numero and Letra come back as the
    // block gives them; Numero keeps the caller's value when no block can be
    // used. Nothing is recorded: see TomaNroComprobante.
    EleccionTalonario Obtener_Nro_Comprobante(QString &TC, QString &Sucursal, QString &Numero, QString &Letra,
                                              bool &ModificaNumeracion, bool Verificar,
                                              const QString &UnidadNegocio = {}, bool SinAlias = false);

    // Chooses the block of type TC (already its alias) for a new voucher:
    // the business unit's own blocks first, then those of any unit, each in
    // TALONARIO order; a block that does not serve the letter gives its own
    // first letter; a used-up or expired block (for FechaComprobante,
    // "dd/mm/yyyy", when given) is passed over. A Sucursal "*nnnn" forces the
    // blocks of that branch and a Letra "*L" those serving the letter. The
    // user's forced branch and letter (TA_USUARIOS sucot, letot) apply to OT,
    // FC, NC and ND asked without a branch.
    EleccionTalonario Obtener_Nro_Comprobante_Contable(const QString &TC, QString &Sucursal, QString &Numero,
                                                       QString &Letra, bool &ModificaNumeracion,
                                                       const QString &FechaComprobante, const QString &UnidadNegocio,
                                                       QString &NroHasta);

    // Checks a voucher number against the blocks of its type: the letter,
    // the block whose range holds the number (which becomes gTalonario), the
    // block's expiry on Fecha (when given) and its range. False with the
    // reason in Mensaje. An empty Letra becomes "X". Failures reach the caller.
    bool ValidaNumeracionComprobante(const QString &TC, const QString &Sucursal, const QString &Numero,
                                     QString &Letra, QString &Mensaje, const QString &Fecha = {});

    // Records a number as used: Numero is the block's new next number (the
    // voucher's own number plus one). The voucher's number is validated
    // first; a refused one is not recorded, its reason is shown and the
    // result is false. Otherwise the block's next number moves forward
    // (never back). With SoloSQL nothing is written: SQL receives the UPDATE
    // text and, for accounting types, OC or ConControl, the INSERT of the
    // reservation row (V_MV_CTROL_CPTE), for the caller's own batch;
    // SinUltimoNro leaves the UPDATE out. Without SoloSQL the row is updated
    // now and stamped. False also when the routine was left after an error.
    bool ActualizaUltimoNroComprobante(QString &TC, const QString &Sistema, const QString &Sucursal,
                                       const QString &Numero, QString &Letra, bool SoloSQL, QString &SQL,
                                       bool ConControl = false, bool SinUltimoNro = false);

    // Takes the next number of a voucher type and records it, in one
    // transaction that writes: the proposal (with its checks), the
    // validation, the block's new next number and the reservation row of the
    // number; `Graba`, when given, stores the voucher in the same transaction
    // and returns true to keep it. Two workstations asking at the same time
    // go one after the other and get different numbers. False, with nothing
    // recorded, when no block can number the type, the number is refused (the
    // reason shown) or an error was put to the operator.
    bool TomaNroComprobante(const QString &TC, const QString &Sistema, QString &Sucursal, QString &Numero,
                            QString &Letra, bool &ModificaNumeracion, const QString &UnidadNegocio = {},
                            bool SinAlias = false, const std::function<bool()> &Graba = {});

    // The same inside a write transaction that the caller opened (and
    // commits or rolls back): the proposal, the validation, the block's new
    // next number and the reservation row, the block reads taking update
    // locks. False, with the reason shown, when nothing was recorded; the
    // caller then rolls back.
    bool TomaNroComprobanteEnEscritura(const QString &TC, const QString &Sistema, QString &Sucursal, QString &Numero,
                                       QString &Letra, bool &ModificaNumeracion, const QString &UnidadNegocio = {},
                                       bool SinAlias = false);

private:
    enum class Modo { Sentencias, Directo, DirectoConReserva };
    enum class Actualizacion { Grabado, SinCambio, Rechazado, Error };
    Actualizacion actualiza(QString &TC, const QString &Sistema, const QString &Sucursal, const QString &Numero,
                            QString &Letra, Modo modo, QString &SQL, bool ConControl, bool SinUltimoNro,
                            bool SinAlias);

    DLL_BaseDatos &base_;
    // Inside a take: the block reads take update locks (on the servers).
    bool bloquea_ = false;
};

// The texts of the checks.
inline constexpr const char *kLetrasValidas = "A,B,C,E,R,X,M";
