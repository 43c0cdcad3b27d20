/*
 * Holds the report tree in memory and fills it for the customer or the supplier side.
 * ArbolReportes keeps the nodes in a vector and a hash from capitalised key to position, and its
 * methods must keep the two in step. ArmaArbolCRM turns the fixed tables into a queue of small
 * steps, runs them through EjecutaPasos so that each failure can be answered on its own, and on
 * the customer side then runs a second queue made from the tasks its query found. Parents have to
 * be added before their children, so the order of the table rows matters.
 */
#include "mainwindow/arbol_reportes.h"

#include "platform/basedatos.h"
#include "platform/error_ejecucion.h"
#include "platform/utilidades.h"

#include <vector>

const QStringList &ClavesImagenes()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid. A
    // picture used by a node must be listed here, or Agrega refuses the node.
    static const QStringList claves{
        QStringLiteral("ADD"),      QStringLiteral("REM"),           QStringLiteral("NEW"),
        QStringLiteral("EDIT"),     QStringLiteral("PRINT"),         QStringLiteral("IMG6"),
        QStringLiteral("IMG7"),     QStringLiteral("IMG8"),          QStringLiteral("IMG9"),
        QStringLiteral("OT"),       QStringLiteral("PR"),            QStringLiteral("FC"),
        QStringLiteral("NC"),       QStringLiteral("ND"),            QStringLiteral("NP"),
        QStringLiteral("CPTES"),    QStringLiteral("CRM"),           QStringLiteral("ARCH_REL"),
        QStringLiteral("CB"),       QStringLiteral("FP"),            QStringLiteral("CHR"),
        QStringLiteral("EVENTOS"),  QStringLiteral("CBCT"),          QStringLiteral("APROBADO"),
        QStringLiteral("PRECIOS_VENTA"), QStringLiteral("GRAFICOS_VENTAS"), QStringLiteral("GRAFICOS_COBRANZAS"),
    };
    return claves;
}

// ---- the tree as data -------------------------------------------------------

void ArbolReportes::Limpia()
{
    // Both containers are emptied together; a position left in indice_ would point past the end of
    // nodos_.
    nodos_.clear();
    indice_.clear();
}

// All three checks come before the first change, so a refused node leaves the tree as it was and
// the same call can be repeated. A node naming itself as parent is refused too, because its key is
// not indexed yet.
void ArbolReportes::Agrega(const NodoReporte &nodo)
{
    const QString k = nodo.clave.toUpper();
    if (indice_.contains(k))
        throw ErrorEjecucion(ErrorArbol::ClaveRepetida, QStringLiteral("La clave no es única en la colección"),
                             QStringLiteral("TreeView1"));
    // An empty parent makes a root and skips this check; nothing here limits the tree to one root.
    if (!nodo.padre.isEmpty() && !indice_.contains(nodo.padre.toUpper()))
        throw ErrorEjecucion(ErrorArbol::ElementoNoEncontrado, QStringLiteral("Elemento no encontrado"),
                             QStringLiteral("TreeView1"));
    if (!nodo.imagen.isEmpty() && !ClavesImagenes().contains(nodo.imagen, Qt::CaseInsensitive))
        throw ErrorEjecucion(ErrorArbol::ElementoNoEncontrado, QStringLiteral("Elemento no encontrado"),
                             QStringLiteral("ImageList1"));
    // The size before the append is the position the node is about to take: 0 for the first, 7 for
    // the eighth. Nodes are never removed singly or reordered, so stored positions hold until
    // Limpia.
    indice_.insert(k, int(nodos_.size()));
    nodos_.append(nodo);
}

// Only sets the mark on a node already present; its parents are not expanded with it, and an
// unknown key raises 35601.
void ArbolReportes::Expande(const QString &clave)
{
    const auto i = indice_.constFind(clave.toUpper());
    if (i == indice_.cend())
        throw ErrorEjecucion(ErrorArbol::ElementoNoEncontrado, QStringLiteral("Elemento no encontrado"),
                             QStringLiteral("TreeView1"));
    nodos_[*i].expandido = true;
}

// The pointer leads into nodos_, so don't keep it across Agrega, which may move the nodes, or
// Limpia, which destroys them.
const NodoReporte *ArbolReportes::Busca(const QString &clave) const
{
    const auto i = indice_.constFind(clave.toUpper());
    return i == indice_.cend() ? nullptr : &nodos_.at(*i);
}

// The keys come back in the letter case they were added with, not in the capitals used by the
// index.
QStringList ArbolReportes::claves() const
{
    QStringList r;
    for (const NodoReporte &n : nodos_) r << n.clave;
    return r;
}

// ---- the node table ---------------------------------------------------------

namespace {

// One row of the tables below, as UTF-8 text. A row's parent must stand earlier in the same table
// or in one appended before it. Keys must be unique within one side, but the two sides may share
// them, as "CHR" and "ARTICULOS_VENDIDOS" do, since they are never loaded together.
struct FilaArbolReportes {
    const char *clave, *texto, *padre, *imagen;
    bool expandido;
};

// Rows 1 to 7: both sides.
const FilaArbolReportes kComunes[] = {
    {"D", "CRM", "", "CRM", true},
    {"CTACTEx", "Saldos Cuenta Corriente", "D", "IMG8", false},
    {"CCDET", "Cta.Cte. Detallada", "CTACTEx", "IMG8", false},
    {"CCRES", "Cta.Cte. Resumido", "CTACTEx", "IMG8", false},
    {"CTACTEUN", "Saldos Cta.Cte. por U.Negocio", "CTACTEx", "IMG8", false},
    {"CTACTEVDOR", "Saldos Cta.Cte. por Vendedor", "CTACTEx", "IMG8", false},
    {"CPTES", "Comprobantes", "D", "CPTES", false},
};

// Rows 8 to 50: the customer side's vouchers, articles and franchises.
const FilaArbolReportes kClientes[] = {
    {"PR", "Presupuestos", "CPTES", "PR", false},
    {"OT", "Ordenes de Trabajo", "CPTES", "OT", false},
    {"NP", "Notas de Pedido", "CPTES", "NP", false},
    {"RM", "Remitos", "CPTES", "NP", false},
    {"FC", "Facturas", "CPTES", "FC", false},
    {"FP", "Facturas Proforma", "CPTES", "FC", false},
    {"NC", "Notas de Credito", "CPTES", "NC", false},
    {"ND", "Notas de Debito", "CPTES", "ND", false},
    {"CB", "Cobranzas", "CPTES", "ND", false},
    {"CBCT", "Cobranzas Mostrador", "CPTES", "ND", false},
    {"TK", "Tickets", "CPTES", "ND", false},
    {"TKFC", "Tickets Factura", "CPTES", "FC", false},
    {"CHR", "Cheques Recibidos", "CPTES", "ND", false},
    {"ARTICULOS_VENDIDOS", "Analisis de ventas por Articulo", "D", "PRECIOS_VENTA", false},
    {"ART_RESUMEN_LIBROIVA", "Ventas por mes/RUBRO (libro de iva) ", "ARTICULOS_VENDIDOS", "ARCH_REL", false},
    {"ART_RESUMEN_LIBROIVA_ITEM", "Ventas por mes/RUBRO/ITEM (libro de iva) ", "ARTICULOS_VENDIDOS", "ARCH_REL", false},
    {"ART_RESUMEN_LIBROIVA_PROFO", "Ventas por mes/RUBRO (incl. Prof.)", "ARTICULOS_VENDIDOS", "ARCH_REL", false},
    {"ART_RESUMEN_LIBROIVA_PROFO_CPTE", "Ventas por TC/RUBRO (incl. Prof.)", "ARTICULOS_VENDIDOS", "ARCH_REL", false},
    {"ART_RESUMEN_LIBROIVA_PROFO_CLI", "Ventas por mes/CLIENTE (incl. Prof.)", "ARTICULOS_VENDIDOS", "ARCH_REL", false},
    {"ART_DETALLE_LIBROIVA_PROFO_CLI", "Ventas por mes/CLIENTE Detalle (incl. Prof.)", "ARTICULOS_VENDIDOS", "ARCH_REL", false},
    {"ART_DETALLE_LIBROIVA_PROFO_COMPLETO", "Ventas Detalle por Articulo(incl. Prof.)", "ARTICULOS_VENDIDOS", "ARCH_REL", false},
    {"ART_DETALLE_LIBROIVA_PROFO_UD", "Ventas por unidades y bultos", "ARTICULOS_VENDIDOS", "ARCH_REL", false},
    {"ARTICULOS_FAMILIA", "Por Familia", "ARTICULOS_VENDIDOS", "PR", false},
    {"ARTICULOS_FAMILIA1", "Por Nivel 1", "ARTICULOS_FAMILIA", "PR", false},
    {"ARTICULOS_FAMILIA2", "Por Nivel 2", "ARTICULOS_FAMILIA", "PR", false},
    {"ARTICULOS_FAMILIA3", "Por Nivel 3", "ARTICULOS_FAMILIA", "PR", false},
    {"ARTICULOS_FAMILIA4", "Por Nivel 4", "ARTICULOS_FAMILIA", "PR", false},
    {"ARTICULOS_FAMILIA5", "Por Nivel 5", "ARTICULOS_FAMILIA", "PR", false},
    {"ARTICULOS_FAMILIA6", "Por Nivel 6", "ARTICULOS_FAMILIA", "PR", false},
    {"ARTICULOS_RUBRO", "Por Rubro", "ARTICULOS_VENDIDOS", "IMG8", false},
    {"ARTICULOS_CLIENTE", "Por Cliente", "ARTICULOS_VENDIDOS", "PR", false},
    {"ARTICULOS_PROVEEDOR", "Por Proveedor", "ARTICULOS_VENDIDOS", "PR", false},
    {"ARTICULOS_MARCA", "Por Marca", "ARTICULOS_VENDIDOS", "PR", false},
    {"ARTICULOS_ARTICULO", "Por Articulo", "ARTICULOS_VENDIDOS", "PR", false},
    {"ARTICULOS_VENDEDOR", "Por Vendedor", "ARTICULOS_VENDIDOS", "PR", false},
    {"ARTICULOS_FILTROS", "Mas Filtros", "ARTICULOS_VENDIDOS", "PR", false},
    {"ARTICULOS_FRANQUICIA", "Analisis de Ventas por Franquicia", "D", "PRECIOS_VENTA", false},
    {"ARTICULOS_FRANQUICIA1", "Venta Detallada por Articulos", "ARTICULOS_FRANQUICIA", "PR", false},
    {"ARTICULOS_FRANQUICIA2", "Ventas por Rubro", "ARTICULOS_FRANQUICIA", "PR", false},
    {"ARTICULOS_FRANQUICIA4", "Stock por Franquicia", "ARTICULOS_FRANQUICIA", "PR", false},
    {"ARTICULOS_FRANQUICIA5", "Stock por Comprobante/Franquicia", "ARTICULOS_FRANQUICIA", "PR", false},
    {"ARTICULOS_FRANQUICIA3", "Comparativo por Franquicias", "ARTICULOS_FRANQUICIA", "PR", false},
    {"ARTICULOS_FRANQUICIA6", "Informe de Caja", "ARTICULOS_FRANQUICIA", "PR", false},
};

// Rows S1 to S17: the supplier side in place of rows 8 to 50.
const FilaArbolReportes kProveedores[] = {
    {"OC", "Ordenes de Compras", "CPTES", "PR", false},
    {"RMC", "Remitos", "CPTES", "NP", false},
    {"FCC", "Facturas", "CPTES", "FC", false},
    {"FPC", "Facturas Proforma", "CPTES", "FP", false},
    {"NCC", "Notas de Credito", "CPTES", "NC", false},
    {"NDC", "Notas de Debito", "CPTES", "ND", false},
    {"PG", "Pagos", "CPTES", "ND", false},
    {"OPG", "Ordenes de Pagos", "CPTES", "ND", false},
    {"CHR", "Cheques Entregados", "CPTES", "ND", false},
    {"ARTICULOS_VENDIDOS", "Analisis de compras por Articulos", "D", "PRECIOS_VENTA", true},
    {"ARTICULOS_FAMILIA", "Por Familia", "ARTICULOS_VENDIDOS", "PR", false},
    {"ARTICULOS_RUBRO", "Por Rubro", "ARTICULOS_VENDIDOS", "IMG8", false},
    {"ARTICULOS_CLIENTE", "Por Cliente", "ARTICULOS_VENDIDOS", "PR", false},
    {"ARTICULOS_PROVEEDOR", "Por Proveedor", "ARTICULOS_VENDIDOS", "PR", false},
    {"ARTICULOS_MARCA", "Por Marca", "ARTICULOS_VENDIDOS", "PR", false},
    {"ARTICULOS_ARTICULO", "Por Articulo", "ARTICULOS_VENDIDOS", "PR", false},
    {"ARTICULOS_VENDEDOR", "Por Vendedor", "ARTICULOS_VENDIDOS", "PR", false},
};

// Rows 51 to 69: the customer side's sales summaries, chart and events.
const FilaArbolReportes kResumenes[] = {
    {"RESUMEN", "Analisis de Ventas", "D", "ARCH_REL", false},
    {"RESUMEN_LIBROIVA", "Ventas por mes (libro de iva)", "RESUMEN", "ARCH_REL", false},
    {"RESUMEN_CPTE_MES", "Por Comprobante/Mes", "RESUMEN", "ARCH_REL", false},
    {"RESUMEN_VENDEDOR", "Por Vendedor", "RESUMEN", "ARCH_REL", false},
    {"RESUMEN_VDOR_MOTIVO", "Por Vendedor/Motivo", "RESUMEN", "ARCH_REL", false},
    {"RESUMEN_COND_VTA", "Por Condicion de Venta", "RESUMEN", "ARCH_REL", false},
    {"RESUMEN_MOT_VTA", "Por Motivo de Venta", "RESUMEN", "ARCH_REL", false},
    {"RESUMEN_UD_NEGOCIO", "Por Ud de Negocio", "RESUMEN", "ARCH_REL", false},
    {"RESUMEN_PROV", "Por Provincia", "RESUMEN", "ARCH_REL", false},
    {"RESUMEN_PROV_PTOVTA", "Por Provincia/Pto de Venta", "RESUMEN", "ARCH_REL", false},
    {"RESUMEN_PROV_CAT", "Por Provincia/Categoria", "RESUMEN", "ARCH_REL", false},
    {"RESUMEN_CAT", "Por Categoria", "RESUMEN", "ARCH_REL", false},
    {"RESUMEN_DIARIO", "Diario", "RESUMEN", "ARCH_REL", false},
    {"RESUMEN_MENSUAL", "Mensual", "RESUMEN", "ARCH_REL", false},
    {"RESUMEN_CLI_MES", "Cliente/Mes", "RESUMEN", "ARCH_REL", false},
    {"RESUMEN_FILTROS", "Mas Filtros", "RESUMEN", "ARCH_REL", false},
    {"GRAFICOS_VENTAS", "Grafico de venta mensual", "D", "GRAFICOS_VENTAS", false},
    {"NOVEDADES", "NOVEDADES", "D", "EVENTOS", true},
    {"NOVEDADES_TODOS", "<TODOS>", "NOVEDADES", "EVENTOS", false},
};

// N is deduced from the array, so a table can gain or lose rows without a count to maintain.
template <std::size_t N>
void agrega(QVector<NodoReporte> &r, const FilaArbolReportes (&filas)[N])
{
    for (const FilaArbolReportes &f : filas)
        r.append({QString::fromUtf8(f.clave), QString::fromUtf8(f.texto), QString::fromUtf8(f.padre),
                  QString::fromUtf8(f.imagen), f.expandido});
}

} // namespace

// kComunes goes first because the other tables hang their nodes from its "D" and "CPTES".
// Customers get 7 + 43 + 19 = 69 nodes, suppliers 7 + 17 = 24.
QVector<NodoReporte> NodosFijosArbol(bool clientes)
{
    QVector<NodoReporte> r;
    agrega(r, kComunes);
    if (clientes) {
        agrega(r, kClientes);
        agrega(r, kResumenes);
    } else {
        agrega(r, kProveedores);
    }
    return r;
}

// GROUP BY reduces the account's events to one row per task and description. The inner join drops
// events whose task is not in V_TA_TAREAS, and without ORDER BY the order of the rows, and so of
// the task nodes, is up to the server.
QString SentenciaTareasArbol()
{
    return QStringLiteral("SELECT MV_AGENDANOVEDADES.IDTAREA,V_TA_TAREAS.DESCRIPCION FROM MV_AGENDANOVEDADES "
                          "INNER JOIN V_TA_TAREAS ON MV_AGENDANOVEDADES.IDTAREA = V_TA_TAREAS.IDTAREA "
                          "WHERE  MV_AGENDANOVEDADES.CUENTA = ? "
                          "GROUP BY MV_AGENDANOVEDADES.IDTAREA, V_TA_TAREAS.DESCRIPCION");
}

void ArmaArbolCRM(ArbolReportes &arbol, bool clientes, const QString &cuenta, DLL_BaseDatos &base,
                  const ReportaError &reporta)
{
    // A node is added, then marked expanded: two steps, as a marked node can
    // fail on its own.
    std::vector<Paso> pasos;
    // The steps are only queued here and run in EjecutaPasos below. The customer side queues 73:
    // the clearing, 69 additions, 2 expansions and the query; the supplier side queues 27.
    pasos.emplace_back([&arbol] { arbol.Limpia(); });
    const QVector<NodoReporte> fijos = NodosFijosArbol(clientes);
    for (const NodoReporte &n : fijos) {
        // Agrega would store the mark along with the node, so the copy goes in unmarked and the
        // expansion is left to its own step. The lambda captures the copy by value because it runs
        // after this loop iteration has ended.
        NodoReporte sinMarca = n;
        sinMarca.expandido = false;
        pasos.emplace_back([&arbol, sinMarca] { arbol.Agrega(sinMarca); });
        if (n.expandido) pasos.emplace_back([&arbol, clave = n.clave] { arbol.Expande(clave); });
    }
    // The supplier side has no event group: the build ends with its fixed nodes.
    struct Tarea {
        QString codigo;
        // Kept as read; a NULL description is dealt with when its node is added.
        QVariant descripcion;
    };
    // Declared outside the query step, which fills it by reference, because the second queue is
    // made from it.
    QVector<Tarea> tareas;
    if (clientes)
        pasos.emplace_back([&] {
            // Repeating this step after a failure halfway through the rows must start from an
            // empty list, or the tasks already read would appear twice.
            tareas.clear();
            Recordset rs;
            if (!base.AbreRecordset(SentenciaTareasArbol(), rs, Cursor::SoloAdelante, Bloqueo::SoloLectura, {cuenta}))
                LanzaErrorBase(base);
            for (; !rs.Eof(); rs.MoveNext())
                tareas.append({rs.valor(QStringLiteral("IdTarea")).toString(), rs.valor(QStringLiteral("Descripcion"))});
        });
    // The queue has to run before the task nodes can be made, since tareas is empty until then. A
    // false result ends the build here; if a failed query was ignored instead, the build goes on
    // with whatever rows were read.
    if (!EjecutaPasos(reporta, pasos)) return;

    std::vector<Paso> nodosTareas;
    for (const Tarea &t : tareas)
        nodosTareas.emplace_back([&arbol, t] {
            arbol.Agrega({QStringLiteral("NOVEDADES_") + t.codigo.trimmed(),
                          DLL_Utilidades::ValorNoNulo(t.descripcion).toString(), QStringLiteral("NOVEDADES"),
                          QStringLiteral("EVENTOS"), false});
        });
    // The result is not needed: nothing follows, and nodes added before a stop remain in the tree.
    EjecutaPasos(reporta, nodosTareas);
}
