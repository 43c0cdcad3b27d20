#pragma once
// Direct insert of lookup rows: the code search adds the typed text as a new
// entry of one of the suite's small code tables, numbered by the control
// itself, and for a new sale or purchase motive also the motive's account
// rows for the eight IVA conditions, copied from a template row. Everything
// is written in one transaction: a failure stores nothing.

#include <QString>
#include <QStringList>

class DLL_BaseDatos;

// How a table takes a new row.
enum class FormaAlta { Plana, CondicionCpraVta, Mantenimiento };
// Which account template a new row copies.
enum class PlantillaAlta { Ninguna, Ventas, Compras };

struct TablaAlta {
    const char *tabla;
    const char *tarea;   // the task code that grants the right
    int ancho;           // width of a new code
    FormaAlta forma;
    PlantillaAlta plantilla;
};

// The table's entry in the list of tables that allow direct insert (letter
// case ignored); null for any other table.
const TablaAlta *TablaAltaDirecta(const QString &tabla);

// Whether the table offers the plus button to `usuario`: a listed table, and
// with a user given (trimmed, not empty) a row of ta_tareas granting that
// user the table's task. `ancho` receives the width of a new code (4; 25 for
// maintenance records). A rights query that fails offers the button.
bool AltaDisponible(DLL_BaseDatos &base, const QString &tabla, const QString &usuario, int &ancho);

// ---- the pieces, without the database --------------------------------------

// A new code: the number's digits, blanks on the left up to `ancho` (a wider
// number is written whole).
QString CodigoAlta(qint64 numero, int ancho);
// The number the rule proposes from the greatest code that begins with a
// blank or a 9 (text order): its leading number plus 1; 1 when there is none.
qint64 NumeroPropuesto(const QString &maximo, bool hayMaximo);
// The first number from `propuesto` on whose code is not taken (`tomados`:
// the table's codes, trimmed).
qint64 NumeroLibre(qint64 propuesto, const QStringList &tomados);
// The stored description: the text trimmed, made exactly 50 characters, then
// every comma and apostrophe taken out.
QString DescripcionAlta(const QString &texto);
// The message that ends a failed insert: the title line, the table, the
// statement and, when known, what the database said.
QString MensajeErrorAlta(const QString &tabla, const QString &sentencia, const QString &motivo);

// The template columns copied into a new motive's account rows, in order
// (the key columns not included).
QStringList ColumnasPlantilla(PlantillaAlta plantilla);

// ---- the insert --------------------------------------------------------------

struct PedidoAlta {
    QString tabla;          // as the table map left it
    QString campoCodigo;
    QString campoDesc;
    QString texto;          // the search box's text
    QString cuenta;         // maintenance records' account
    int ancho = 4;
};

struct ResultadoAlta {
    enum class Estado { Nada, Duplicado, Hecho, Error };
    Estado estado = Estado::Nada;
    QString codigo;         // the new code with its blanks
    QString mensaje;        // the operator's message for Duplicado and Error
    QStringList sentencias; // the statements written, in order
};

// Adds the row. Nothing happens for an empty text or table; a description
// the table already holds is refused; otherwise the next free number is
// taken and the row (and the account rows of a motive) is written in one
// transaction on `base`. Values reach the database bound.
ResultadoAlta AltaDirecta(DLL_BaseDatos &base, const PedidoAlta &pedido);

// The operator's messages.
inline const QString kMensajeDuplicadoAlta = QStringLiteral("El detalle ingresado ya existe, seleccionelo de la lista");
inline const QString kMensajeErrorAlta =
    QStringLiteral("ERROR EN EL ALTA DIRECTA, UTILICE LA OPCION DEL MENÚ CORRESPONDIENTE.");
