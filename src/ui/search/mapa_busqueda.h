#pragma once
// The code search's table map: what a field's tag stands for (the row
// source, its description and code columns and an extra condition), the
// search statement over it, and the row format of the search list.
//
// The map is data: one table of tags with their source and columns, a table
// of prefix rules for the tags it does not name, and a table of adjustments
// by the resulting source (extra conditions, the salesman restriction).
// Typed text, the account and the user's seller reach the statements bound.

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class DLL_BaseDatos;

// What the search of one field reads: the row source (a table or view, or a
// derived row set "(SELECT ...) AS X" whose "?" take `valoresTabla`), its
// description and code columns, and the extra condition appended after the
// LIKE block (starting with "and") with the values of its "?".
struct PreparacionBusqueda {
    QString Tabla;
    QVariantList valoresTabla;
    QString CampoDesc;
    QString CampoCodigo;
    QString FiltroExtra;
    QVariantList valoresFiltro;
};

// What the map needs from outside.
struct EntornoMapaBusqueda {
    bool DeshabilitarBCArticulos = false;   // "DeshabilitaBusquedaCodigoArt" is "SI"
    QString Cuenta;                          // the phone source's account
    QString Usuario;                         // restricts customer and supplier searches
    // The seller bound to a user ("" when none); asked only when a user is
    // given. Empty: no restriction.
    std::function<QString(const QString &usuario)> vendedorDeUsuario;
};

struct ResultadoMapaBusqueda {
    bool disponible = false;   // the tag has a search
    bool calendario = false;   // "FECHA": the month calendar is shown
    // The article switch ended the preparation: the source and columns are
    // set, the adjustments did not run.
    bool terminoAntes = false;
};

// Prepares the search of a tag: the first rule whose test holds sets the
// source and columns (columns no rule sets keep their previous values), then
// the adjustments by the resulting source. `p.Tabla` starts as the tag,
// trimmed. Letter case is ignored everywhere.
ResultadoMapaBusqueda AplicaMapaBusqueda(const QString &tag, PreparacionBusqueda &p, const EntornoMapaBusqueda &e);

// The tags the map names one by one, in its order (for tests and listings).
QStringList EtiquetasDelMapa();

// ---- the search statement ---------------------------------------------------

struct SentenciaBusqueda {
    QString sql;              // empty: nothing to search
    QVariantList valores;     // one per "?"
};

// The statement that lists up to 100 rows whose description or code holds
// `buscar` (its blanks match anything; "%", "_" and "[" typed by the operator
// match themselves). With a price list (`idLista` not blank) the articles of
// that list are searched whatever the source. Empty when `buscar` or the
// source is empty, the source is "FECHA", or a name is not a plain one.
SentenciaBusqueda ArmaSentenciaBusqueda(const PreparacionBusqueda &p, const QString &buscar,
                                        const QString &idLista = {});

// The LIKE pattern of a typed text: escaped, each blank made "%", inside "%".
QString PatronBusqueda(const QString &buscar);

// ---- rows of the search list ------------------------------------------------

// The description, exactly 50 blanks, then the code.
QString FilaBusqueda(const QString &descripcion, const QString &codigo);
// The description of a list row: the row less its last 50 characters, trimmed.
QString DescripcionDeFila(const QString &fila);

// A code in a field of `largo` characters (`largo` 0 or less: the code's own
// length): a number right-aligned (a longer one keeps its leftmost
// characters), any other code trimmed.
QString FmtLeerCodigo(const QString &codigo, int largo = 0);

// The table's label in the direct-insert question: every "v_ta_", then
// "v_ma_", then "ta_", then "ma_" taken out (letter case ignored).
QString NombreTablaPlano(const QString &tabla);

// ---- the settings procedure -----------------------------------------------

// Registers sp1_getCfg(@Campo) on the embedded engine: one row with the
// columns Valor and ValorAux of the setting named @Campo (a row of group
// "DATOS" first), no row for a key that has no setting. Calling it again is
// harmless.
void RegistraProcedimientosBusqueda();
