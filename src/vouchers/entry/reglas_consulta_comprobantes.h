#pragma once
// The rules of the voucher picker that need no window and no database: how
// the caller's type code decodes into a bare type and a mode, which caller
// conditions the list accepts, the statement of each type and mode (every
// outside value bound), the columns of each type, the cells of one row, the
// order of two cells and what acceptance hands back.

#include "core/consultas.h"
#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

// The type a picker lists and its mode, decoded from the caller's code
// ("RM/PENDIENTES" lists the pending "RM"; "RM/TRANSPORTE" the transport
// delivery notes). An unknown code stays as it is, with no mode.
struct TipoConsulta {
    QString tc;               // the bare type; "RM-T" in the transport mode
    bool pendiente = false;
    bool transporte = false;
};
TipoConsulta DecodificaTipoConsulta(const QString &tc);

// The purchase types the picker lists from C_MV_CPTE.
bool EsTipoCompraConsulta(const QString &tc);

// ---- the caller's condition ------------------------------------------------

// The conditions a caller may add to the list, by name ("abiertas": the
// work orders not finished, " (FINALIZADA = 0)"). A condition of the
// caller is SQL text: only these are accepted.
struct FiltroConsulta {
    QString nombre;
    QString condicion;
};
const QVector<FiltroConsulta> &FiltrosConsulta();
// The condition of a name (any case); nullopt for an unknown name.
std::optional<QString> FiltroConsultaNombrado(const QString &nombre);
// True for a condition of holding only blanks or one of the list's
// (compared ignoring case and runs of blanks).
bool FiltroConsultaPermitido(const QString &filtro);
// The types whose condition loses every "where" (any case): "OC", "FP" and
// the transport mode.
bool QuitaWhereDelFiltro(const TipoConsulta &tipo);
QString SinWhere(const QString &filtro);

// ---- the statement -----------------------------------------------------------

// The settings of group "DATOS" that shape the statements.
struct AjustesConsulta {
    bool usaRemitoContado = false;      // "UsaRemitoContado" = "SI"
    bool entregaParcialRemito = false;  // "EntregaParcialRemito" = "SI"
    bool facturaNPPreparadas = false;   // "FacturaNPPreparadas" trimmed = "SI"
    bool npSinAprobar = true;           // "NPSinAprobar" is not "NO"
    int vigenciaPresupuestos = 0;       // "VigenciaPresupuestos", in days
    QDate fechaServidor;                // the server's date (pending budgets)
};
// The days of "VigenciaPresupuestos": the number its text begins with, to
// the nearest whole number (a half to the even one), kept within 16 bits.
int DiasVigencia(const QString &valor);

// The search of the two boxes: the number box, when it holds something
// other than its placeholder, else the name box; none when both hold their
// placeholders (any case) or nothing. The pattern is the box's trimmed text
// between "%" signs, bound as a LIKE pattern.
inline const QString kBuscarPorNombre = QStringLiteral("Buscar por nombre...");
inline const QString kBuscarPorNumero = QStringLiteral("Buscar por Numero...");
struct BusquedaConsulta {
    QString columna;   // "NOMBRE", "IDCOMPROBANTE" or empty for none
    QString patron;
};
BusquedaConsulta ArmaBusquedaConsulta(const QString &textoNombre, const QString &textoNumero);

// The statement of a type, mode, condition and search: the variant (1 to
// 30) and its text with the bound values in order. The type goes bound in
// its four-character form; the condition, already checked, as it is.
// Raises ErrorEjecucion (5) for a condition outside the list.
struct SentenciaConsulta {
    int variante = 0;
    SentenciaSQL sql;
};
SentenciaConsulta ArmaSentenciaConsulta(const TipoConsulta &tipo, const QString &filtro,
                                         const BusquedaConsulta &busqueda, const AjustesConsulta &ajustes);

// ---- columns and rows ----------------------------------------------------------

// A column header and its width in capital "X" letters.
struct ColumnaConsulta {
    QString titulo;
    int letras = 0;
};
QVector<ColumnaConsulta> ColumnasConsulta(const QString &tc);

// One cell of the list: its text, the value it sorts by (a date or an
// amount; null: the text) and whether it is drawn bold in orange.
struct CeldaConsulta {
    QString texto;
    QVariant orden;
    bool resaltada = false;
};
using FilaConsulta = QVector<CeldaConsulta>;

// Reads a column of the statement's current row: nullopt when the row has
// no column of that name (such a step is passed over).
using LectorColumna = std::function<std::optional<QVariant>(const QString &columna)>;
// The lookups one row may need: a supplier's name by account, and the
// receiving report made from a purchase order.
struct BusquedasFila {
    std::function<QString(const QString &cuenta)> nombreProveedor;
    std::function<QString(const QString &idComprobante)> informeRecepcion;
};

// The cells of one row of the statement (as many as the type's columns);
// nullopt for a row the list leaves out (a pending order note not yet
// prepared).
std::optional<FilaConsulta> ArmaFilaConsulta(const TipoConsulta &tipo, const LectorColumna &leer,
                                             const BusquedasFila &busquedas);

// A value as a cell writes it: null as empty, amounts as numbers of the
// workstation, dates "dd/mm/yyyy" (with the time when it has one).
QString TextoCeldaConsulta(const QVariant &valor);

// The order of two cells: dates and amounts by value, the rest by text
// (ignoring case); an empty cell first.
bool CeldaAnterior(const CeldaConsulta &a, const CeldaConsulta &b);

// ---- acceptance --------------------------------------------------------------

// What acceptance hands back; a member left empty (nullopt) keeps the
// picker's value.
struct EleccionConsulta {
    QString NroComprobante;
    std::optional<QString> IdComplemento;
    std::optional<QString> Proveedor;
};
// The choice among the rows (their texts, in the list's order), the checked
// ones (purchase orders) and the selected one (-1: none).
EleccionConsulta AceptaConsulta(const QString &tc, const QVector<QStringList> &filas, const QVector<bool> &marcadas,
                                int seleccionada);

// The widths (twips) of columns 1 to 6 in the touch mode.
inline constexpr int kAnchosTactiles[] = {2200, 3000, 1000, 3500, 3500, 2500};
