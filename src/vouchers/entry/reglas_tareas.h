#pragma once
// The rules of the work-order task screens that need no window: the
// work-order key, the time typed as hours and minutes, the check of one
// field of the task form (with what it fills in), the task row a save
// inserts and what BORRAR removes, and the task text dialog's statement and
// printed lines. Every value reaches the database bound.

#include "core/consultas.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// ---- the work-order key --------------------------------------------------------

// A number text with at least `digitos` digits, zeros in front ("7" gives
// "0007"; a longer number is not cut); a text that is no number comes back
// as it is.
QString FormatoCeros(const QString &texto, int digitos);

struct ClaveOrdenTrabajo {
    QString idComprobante;   // branch "0000", number "00000000", letter
    QString complemento;     // the number the complement text begins with; "0" for none
};
ClaveOrdenTrabajo ArmaClaveOrdenTrabajo(const QString &sucursal, const QString &numero, const QString &letra,
                                        const QString &complemento);

// The parts of a stored 13-character key: branch, number and letter (what a
// shorter key has).
struct PartesClave {
    QString sucursal, numero, letra;
};
PartesClave PartesClaveOrdenTrabajo(const QString &idComprobante);

// ---- time -------------------------------------------------------------------------

// The time rule at each key release: two characters left once the colons are
// removed become "hh:00" (the caller selects the minutes); otherwise the text
// stays (nullopt).
std::optional<QString> ReglaTiempoTarea(const QString &texto);

// The time of a task as minutes: "hh:mm" (":45" and "2:" too), a bare
// number as minutes, empty as 0; with `separadorHora` "." a decimal number
// of hours ("2.25" or "2,25" gives 135). nullopt for a text that is none of
// these.
std::optional<int> MinutosTarea(const QString &texto, const QString &separadorHora);

// ---- field checks --------------------------------------------------------------

// What the checks read from the database; a failure raises ErrorEjecucion.
struct OrdenTrabajoTarea {
    bool anulada = false, finalizada = false;
    QString cuenta, matricula, nombre;
};
struct TareaCatalogo {
    QString descripcion, descripcionAdicional;
};
struct FuenteTareas {
    std::function<std::optional<OrdenTrabajoTarea>(const ClaveOrdenTrabajo &)> ordenTrabajo;
    std::function<std::optional<TareaCatalogo>(const QString &codigo)> tarea;
    std::function<bool(const QString &codigo)> existeTecnico;
    std::function<QString(const QString &codigo)> nombreTecnico;
};
// The sources on a database: V_MV_CPTE, V_TA_TAREAS, V_TA_TECNICOS.
FuenteTareas FuenteTareasBase(DLL_BaseDatos &base);

// The fields of the task form by data field, in capitals (SUCURSAL, NUMERO,
// LETRA, IDCOMPLEMENTO, FECHA, CUENTA, MATRICULA, IDTECNICO, IDTAREA,
// DESCRIPCION, TIEMPOESTIMADO, OBSERVACIONES, FECHAREALFIN).
using CamposTarea = QMap<QString, QString>;

inline const QString kTituloAvisoTareas = QStringLiteral("Aviso al operador...");

struct ResultadoCampoTarea {
    bool error = false;
    QString mensaje;                        // shown when not empty
    CamposTarea cambios;                    // fields rewritten, by data field
    std::optional<QString> nombreCliente;   // the customer's label
    std::optional<QString> nombreTecnico;   // the technician's label
    bool abreDetalle = false;               // the task fields open
    bool seleccionaTecnico = false;         // the technician's text is selected
};

// Checks one field (its data field and Tag) against the form's current
// texts. `grabando`: the save's check (no detail change, no task texts
// proposed). `separadorHora`: the setting "SeparadorHora".
ResultadoCampoTarea ValidaCampoTarea(const QString &dataField, const QString &tag, const CamposTarea &campos,
                                     bool grabando, const FuenteTareas &fuente,
                                     const QString &separadorHora = {});

// ---- saving and removing --------------------------------------------------------

// The INSERT of one task row into V_MV_CPTETAREAS from the form's fields:
// texts as typed, HORAS in minutes. Raises ErrorEjecucion (13) for a time
// that is no time.
SentenciaSQL SentenciaGrabaTarea(const CamposTarea &campos, const QString &usuario, const QString &separadorHora);

// BORRAR: the loaded row of the task log by its id, or every task row of
// the work order.
SentenciaSQL SentenciaBorraFilaDiario(qint64 id);
SentenciaSQL SentenciaBorraTareasOrden(const ClaveOrdenTrabajo &clave);

// ---- the task text dialog ----------------------------------------------------

// The column of a task table that holds the long text: "observaciones" of
// V_MV_DIARIOS, "DESCRIPCIONADICIONAL" of the other task tables. The table's
// name as the code writes it, or nullopt for a table outside the list.
struct TablaTextoTarea {
    QString tabla, columna;
};
std::optional<TablaTextoTarea> TablaTextoTareaDe(const QString &tabla);

// "UPDATE <tabla> SET <columna> = ? WHERE ID = ?" with the text as typed.
// Raises ErrorEjecucion (5) for a table outside the list or an id that is
// no whole number.
SentenciaSQL SentenciaTextoTarea(const QString &tabla, const QString &id, const QString &texto);

// The body of the printed text in lines of at most 120 characters (one
// empty line for an empty text).
QStringList LineasTextoTarea(const QString &texto);
