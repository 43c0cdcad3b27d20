#pragma once
// The report tree of the main window: its nodes, each carrying a report key
// (`ClaveReporte`), and how it is built for the customer or the supplier
// side, with one node per agenda task type of the account. Keys are compared
// without regard to letter case everywhere.
//
// ArbolReportes is the tree as data; the window shows it in its tree view.

#include "core/errores.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

class DLL_BaseDatos;

struct NodoReporte {
    QString clave;     // the report key
    QString texto;     // the caption
    QString padre;     // the parent's key; empty for the root
    QString imagen;    // the picture's key in the window's image list
    bool expandido = false;
    bool operator==(const NodoReporte &) const = default;
};

// The picture keys of the window's image list.
const QStringList &ClavesImagenes();

// The tree as data: nodes in the order they were added.
class ArbolReportes {
public:
    void Limpia();
    // Adds a node under its parent. Raises ErrorEjecucion for a key that is
    // in the tree already (35602), a parent that is not (35601) or a picture
    // key that the image list lacks (35601); the node is then not added.
    void Agrega(const NodoReporte &nodo);
    void Expande(const QString &clave);

    const QVector<NodoReporte> &nodos() const { return nodos_; }
    int cantidad() const { return int(nodos_.size()); }
    // The node of a key (letter case ignored), or null.
    const NodoReporte *Busca(const QString &clave) const;
    QStringList claves() const;

private:
    QVector<NodoReporte> nodos_;
    QHash<QString, int> indice_;   // key in capitals -> position
};

namespace ErrorArbol {
inline constexpr int ElementoNoEncontrado = 35601;
inline constexpr int ClaveRepetida = 35602;
}

// The fixed nodes of one side in the order they are added: the customer
// side's 69 (the event group last), or the supplier side's 24.
QVector<NodoReporte> NodosFijosArbol(bool clientes);

// The agenda task query for an account; the account is bound as its one
// parameter, as typed (untrimmed).
QString SentenciaTareasArbol();

// Builds the tree as the window's ArmarTreeCRM does: clears it, adds the
// fixed nodes of the side and, on the customer side, one node
// "NOVEDADES_" + task code (trimmed) per task type recorded for `cuenta`,
// captioned with the task's description, under "NOVEDADES". Each step's
// failure goes to `reporta`: Retry repeats the step, Ignore goes on with the
// next one (a repeated task key or an unknown picture leaves that node
// out), any other answer ends the build with the nodes added so far.
void ArmaArbolCRM(ArbolReportes &arbol, bool clientes, const QString &cuenta, DLL_BaseDatos &base,
                  const ReportaError &reporta);
