#pragma once
// The accounting-entry service class: checks and formats used while an
// accounting entry or a voucher is recorded. An accounting screen creates one
// instance, calls its operations in any order and lets it go. It reads the
// ledger (MV_ASIENTOS), the fiscal years (MV_EJERCICIOS), the summary-entry
// controls (MV_CONTROL_AS_RES), the sub-journals of each voucher type, the
// voucher types and their numbering blocks, the chart of accounts and the
// fixed assets; the only thing it writes is the user's sub-journal work table
// (AUX_SUBDIARIOS).
//
// Entry numbers: an entry is named by its fiscal period, its operative month
// (1 to 12) and its number within month, period and register type (the
// sub-journal, TIPO_REG). Three text forms are used:
//   display form  MM-0000000   "03-0000042"
//   entered form  month "-" number, as typed   "3-42"
//   compact form  month and number digits, no separator   "342"
//
// Errors: the operations marked "trapped" put a failure to the operator
// through MuestraError under their routine name (Retry runs the step again,
// Ignore goes on with the next one, any other answer leaves the operation,
// which returns what it holds); the others raise ErrorEjecucion to the
// caller. Values reach the database as bound parameters; periods compare as
// numbers and dates as dates.

#include "platform/basedatos.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

class CartelEspera;
class Numeracion;

class Lbc_Asiento {
public:
    // Reads the current period from the setting PERIODO (group DATOS) of the
    // context's database, or of `base`. A setting that is not a whole number
    // of the 16-bit range raises ErrorEjecucion with the reason, in Spanish.
    // `numeracion`, when given, shares its numbering block (gTalonario) with
    // DatosComprobante; otherwise the instance keeps its own.
    Lbc_Asiento();
    explicit Lbc_Asiento(DLL_BaseDatos &base, Numeracion *numeracion = nullptr);

    // ---- the operations, in the class's fixed order -------------------------

    // 1. The adjustment entry (EsAjuste = 1) of the current period, the one
    // with the highest entry number: its date "dd/mm/yyyy", the period it
    // adjusts up to (Ajuste_Hasta) and its number; "", "" and 0 when none.
    void UltimoAjuste(QString &fecha, QString &Periodo, QVariant &NroAsiento);

    // 2. First and last day ("dd/mm/yyyy") of a period, the current one when
    // Periodo is left out. A period that does not exist tells the operator
    // "No se han creado Ejercicios!!!" and leaves both empty.
    void EjercicioRango(QString &FhDesde, QString &FhHasta, const std::optional<QVariant> &Periodo = std::nullopt);

    // 3. Entered or display form to compact form: "03-0000042" gives "342".
    // Char is the separator ("-" when left out); a text without it is given
    // back unchanged, an empty one as "". Tipo 2 or 3 gives the 32-bit number
    // (342), anything else the text.
    QVariant EliminaCarNroAsiento(const QString &QueAsiento, const std::optional<QVariant> &Tipo = std::nullopt,
                                  const std::optional<QVariant> &Char = std::nullopt);

    // 4. False when the date ("dd/mm/yyyy") lies in a summary entry of the
    // sub-journal, current period, that has not been reversed.
    bool ValidaFechaSubdiario(const QString &fecha, const QString &Subdiario);

    // 5. True when the sub-journal records the voucher type. Trapped.
    bool ValidaSubdiarioTC(const QString &Subdiario, const QString &TC);

    // 6. Default branch ("0000") and last number used ("00000000") of a
    // voucher type for a letter, from its lowest numbering block (of the
    // business unit Uneg when it has one, else of any unit); the block goes
    // to gTalonario. Only one letter of "ABCXEMR" (any case) is looked up;
    // anything else returns at once with nothing written. A type without a
    // block gives "", "", "" and block 0. Trapped.
    void DatosComprobante(QString TC, QString &Suc, QString &Nro, QString &L, const QString &Uneg);

    // 7. The invoice letter for a customer's VAT condition, by the company's
    // (setting CONDIVA): "A", "B", "C", or "Z" when the setting is blank.
    QString DeterminaLetra(const QString &COND_IVA_CLIEN);

    // 8. True when the voucher may be recorded with Numero: it is in no
    // ledger row, or the operator accepts a new number for it. A voucher
    // already posted fills MesOP, NroAsiento, FechaAsto and PeriodoModif and
    // says where in mensaje (False) when its type's numbering rule
    // (ModificaNumeracion) is not false; when it is, the next number is
    // proposed ("Atencion") and, accepted, checked again the same way. An
    // accepted number that is posted too is never let through: the result is
    // then False with mensaje set. Cuenta narrows to rows of that account;
    // FechaAsto first looks on that date. Errors are shown (OK only) and
    // give False.
    bool ValidaComprobante(QString TC, QString Sucursal, QString &Numero, QString Letra, QString &mensaje,
                           QString &MesOP, QString &NroAsiento, QString &FechaAsto, QString &Cuenta,
                           QString &PeriodoModif);

    // 9. True for an incoming voucher type (the purchase side): FCC, NDC,
    // NCC, FPC, NCCP; false for FC, ND, NC, FP, NCFP, CBFP, PGFP; any other
    // type by its numbering columns (a type that numbers nothing itself is
    // incoming; the last of its letters decides). Trapped.
    bool ComprobanteEntrada(const QString &TC);

    // 10. True when the summary entry ("month-number") of the sub-journal,
    // current period, was reversed; the operator is told "Este Asiento
    // Resumen ya fue Contrasentado!!!". A number without "-" is False.
    // Trapped.
    bool AsientoResumenAnulado(const QString &Subdiario, const QString &NroAsiento_ConFomato);

    // 11. True when some sub-journal records the voucher type. Trapped.
    bool ValidaTCRegistraciones(const QString &Tipo);

    // 12. True when the voucher has ordinary (not summary) ledger rows in the
    // entry (number, month; the period too when Proveedor is given, which
    // also narrows to that customer or supplier account). TipoReg takes no
    // part. `lrcsaux`, when given, receives the rows. Trapped.
    bool ExisteEnMVAsientos2(const QString &TC, const QString &Suc, const QString &Nro, const QString &L,
                             const QString &TipoReg, const QString &NroAsiento, const QString &MesOP,
                             const QString &Periodo, const std::optional<QVariant> &Proveedor = std::nullopt,
                             Recordset *lrcsaux = nullptr);

    // 13. True when the voucher has ledger rows (of that customer or
    // supplier account when Proveedor is given); `lrcsaux`, when given,
    // receives them. Trapped.
    bool ExisteEnMVAsientos(const QString &TC, const QString &Suc, const QString &Nro, const QString &L,
                            const std::optional<QVariant> &Proveedor = std::nullopt, Recordset *lrcsaux = nullptr);

    // 14. Checks a date typed by the operator: lHayError and mensaje say what
    // is wrong (empty, not a date, outside the operative dates of the
    // settings FECHAOPERDESDE and FECHAOPERHASTA, both ends allowed). A
    // lHayError already true skips the operative-date test. The result is
    // always an empty value. A setting that is no date raises.
    QVariant FechaValidada(const QString &Campo, QString &mensaje, bool &lHayError);

    // 15. The next entry number of a month (the highest stored plus one; 1
    // when none) of a period (the current one when left out) and register
    // type (the default register, empty or "ÿRS", when left out). 0 when the
    // operator left after an error. Trapped.
    //
    // It reserves nothing: two callers may get the same number until one has
    // stored its entry. A caller that records an entry takes its number with
    // the numbering library's take-and-record service (TomaNroAsiento), which
    // draws the number inside the transaction that writes the entry.
    qint32 UltimoNumeroAsiento(const QVariant &Mes, const std::optional<QVariant> &Tipo_Reg = std::nullopt,
                               const std::optional<QVariant> &Periodo = std::nullopt);

    // 16. The display form of an entry number and the month of a date:
    // 7 and 15/11/2024 give "11-0000007".
    QString FormatDisplayNroAsiento(const QVariant &NroAsiento, const QDate &fecha);

    // 17. The number part of an entered or display form, without leading
    // zeros: "03-0000042" gives "42".
    QString FormatNroAsiento(const QString &Nro_Con_Formato);

    // 18. Entered form to display form: "3-42" and "03-42" give
    // "03-0000042". A text without "-" takes its first two characters as the
    // month ("0342" gives "03-0000042"); shorter than three characters it is
    // given back unchanged.
    QString FMTNroAsiento(const QString &NroAsiento);

    // 19. True when the current period (Periodo, when not empty, becomes the
    // current one for the rest of the instance's life) is neither closed nor
    // cancelled and the period before it is closed; otherwise mensaje says
    // why. lCierre and lCancelacion receive the period's flags, lNoCreado
    // True when there are no fiscal years at all. A period that is not in
    // the table is True. Trapped.
    bool ValidaEstadoPeriodoActual(QString &mensaje, QVariant *lCierre = nullptr, QVariant *lCancelacion = nullptr,
                                   QVariant *lNoCreado = nullptr, const QString &Periodo = {});

    // 20. The last day of the highest period; 30/12/1899 when there is none.
    // Trapped.
    QDateTime FechaHastaUltimoPeriodo();

    // 21. True when neither date ("dd/mm/yyyy") falls inside a period other
    // than lPeriodo (inside any period when it is left out).
    bool ValidaRangoFechaEjercicio(const QString &Fecha_Desde, const QString &Fecha_Hasta,
                                   const std::optional<QVariant> &lPeriodo = std::nullopt);

    // 22. True when the nearest period before QueEjercicio (the current one
    // when it is -1; the caller's text then receives it) is closed, or when
    // there is none.
    bool EjercicioAnteriorCerrado(QString &QueEjercicio);

    // 23. True when the period has entries dated on or before NFecha_Desde
    // or on or after NFecha_Hasta. Trapped.
    bool ExistenMovFueraPeriodo(const QString &Periodo, const QString &NFecha_Desde, const QString &NFecha_Hasta);

    // 24. True when the account exists, is neither deleted nor blocked and is
    // not a heading. Trapped.
    bool CuentaImputable(const QString &Cuenta);

    // 25. Fills the user's sub-journal work table (lbc_asiento_subdiarios.cpp).
    void GeneraAuxiliarSubdiarios(QString &Fecha_Desde, const QString &Fecha_Hasta, const QString &TipoSub,
                                  const std::optional<QVariant> &EsArchivoLegal = std::nullopt);

    // 26. Days of a month (28 to 31); 0 when the month and year form no date.
    qint16 UltimoDiaMes(const QString &Mes, const QString &Anio);

    // 27. The check digit (0 to 99) of an account code: digits weighted 9,
    // 7, 5, 3, 1 over and over, other characters 0, the sum cut by tens
    // until it has two digits. A null code raises.
    qint16 CalculoDV(const QVariant &Cuenta);

    // 28. The next fixed-asset code. Trapped.
    QString UltimoIDBienDeUso();

    // 29. True when the account has additional data; LRsTmp is left closed.
    // Trapped.
    bool ExisteDatosAdicionales(const QString &Valor_Buscado, Recordset &LRsTmp);

    // 30. The next event number of a fixed asset. Trapped.
    QString UltimoIDNovedadBienDeUso(const QString &CodigoBien);

    // 31. True when the account exists and is neither deleted nor blocked (a
    // heading account exists); the outputs given receive its heading flag,
    // name, fixed-asset flag and adjustment flag. Trapped.
    bool ExisteCuentas(const QString &Valor_Buscado, QVariant *Tipo = nullptr, QVariant *NombreLeido = nullptr,
                       QVariant *BiendeUso = nullptr, QVariant *Ajustable = nullptr);

    // ---- state ----------------------------------------------------------------

    qint16 periodoActual() const { return PeriodoActual; }
    // The numbering block DatosComprobante last set.
    int gTalonario() const { return *talonario_; }
    // The wait banner of GeneraAuxiliarSubdiarios; the program's own
    // (gDisplay) unless set.
    void setCartel(CartelEspera *cartel) { cartel_ = cartel; }
    // True while a sub-journal work table is being filled (a second run is
    // refused meanwhile).
    static bool SubdiarioEnCurso();

private:
    DLL_BaseDatos &base_;
    qint16 PeriodoActual = 0;
    int talonarioPropio_ = 0;
    int *talonario_ = &talonarioPropio_;
    CartelEspera *cartel_ = nullptr;
};
