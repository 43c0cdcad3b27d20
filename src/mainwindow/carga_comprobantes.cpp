#include "mainwindow/carga_comprobantes.h"

#include "platform/fechas.h"
#include "platform/utilidades.h"

namespace {

bool Es(const QString &clave, const char *k)
{
    return clave.compare(QLatin1StringView(k), Qt::CaseInsensitive) == 0;
}

// An invalid QDate stands for a text that cannot be read; FechaValida uses that as its test, and
// the cheque and event conditions then read the text in the same way.
QDate Dia(const QString &texto)
{
    return teska::leeFechaServidor(texto, 103).date();
}

// A date of the panel: empty, or a date, as typed; anything else is
// dropped, and the operator told.
QString FechaValida(const QString &texto, const QString &cual, QStringList &avisos)
{
    if (texto.isEmpty() || Dia(texto).isValid()) return texto;
    avisos << QStringLiteral("La fecha %1 \"%2\" no es una fecha valida: no se tiene en cuenta.").arg(cual, texto);
    // A dropped date counts as not given from here on, so in a branch with defaults it is replaced
    // just like a blank field.
    return {};
}

struct Fechas {
    QString desde, hasta;
};

// The range of the cheques, events and sold-articles branches: from
// 01/01/1900 to the server's date when not given.
Fechas ConDefectos(Fechas f, const std::function<QDate()> &fechaServidor)
{
    if (f.desde.isEmpty()) f.desde = QStringLiteral("01/01/1900");
    // Called only for a blank to-date. An empty std::function would throw std::bad_function_call
    // here, so the caller must supply one for the keys that use these defaults.
    if (f.hasta.isEmpty()) f.hasta = fechaServidor().toString(QStringLiteral("dd/MM/yyyy"));
    return f;
}

ParametrosListaComprobantes ListaComprobantes(const QString &clave, const PanelCargaComprobantes &panel,
                                              const Fechas &f, bool conNumero)
{
    ParametrosListaComprobantes p;
    p.Titulo = QStringLiteral("Consulta de Comprobantes ") + clave;
    p.Subtitulo = kSubtituloGenerico;
    p.Fecha_Desde = f.desde;
    p.Fecha_Hasta = f.hasta;
    p.Cuenta_Desde = p.Cuenta_Hasta = panel.cuenta;
    p.Tc_Origen = clave;
    if (conNumero) {
        p.Suc_Origen = panel.sucursal;
        p.Numero_Origen = panel.numero;
        p.Letra_Origen = panel.letra;
    }
    p.ConDetalle = false;
    p.ConDetalleCpte = panel.detalle;
    return p;
}

PlanCargaComprobantes Plan(const QString &clave, const PanelCargaComprobantes &panel,
                           const std::function<QDate()> &fechaServidor, bool segunda, bool todos)
{
    PlanCargaComprobantes p;
    // Braced initialisers run from left to right, so the message on the from-date comes first. p
    // must exist already, since both calls append to its avisos; this runs even for keys that use
    // no dates, such as the charts.
    const Fechas f{FechaValida(panel.desde, QStringLiteral("desde"), p.avisos),
                   FechaValida(panel.hasta, QStringLiteral("hasta"), p.avisos)};
    const auto enNavegador = [&](PaginaCliente pagina) {
        p.pagina = pagina;
        p.navegadorVisible = true;
        p.escribeEstilo = true;
        p.titulo = kTituloConsulta;
        p.subtitulo = kSubtituloGenerico;
    };
    const auto rangos = [&](const Fechas &fechas) {
        p.fechaDesde = fechas.desde;
        p.fechaHasta = fechas.hasta;
        p.cuentaDesde = p.cuentaHasta = panel.cuenta;
    };
    p.registraMail = !segunda;

    // In the first variant "CTACTE" fails this test, passes through the whole chain and is listed
    // as a voucher type of that name.
    if (segunda && Es(clave, "CTACTE")) {
        enNavegador(PaginaCliente::TotalesPorTipo);
        rangos(f);
    } else if (Es(clave, "CCDET") || Es(clave, "CCRES")) {
        enNavegador(PaginaCliente::Deuda);
        rangos(f);
        p.tipo = clave;
    } else if (Es(clave, "CHR")) {
        enNavegador(PaginaCliente::Cheques);
        p.cheques.cuenta = panel.cuenta;
        // The second variant filters by the account alone.
        if (!segunda) {
            const Fechas d = ConDefectos(f, fechaServidor);
            p.cheques.desde = Dia(d.desde);
            p.cheques.hasta = Dia(d.hasta);
        }
    } else if (clave.left(10).compare(QStringLiteral("NOVEDADES_"), Qt::CaseInsensitive) == 0) {
        enNavegador(PaginaCliente::Novedades);
        p.titulo = QStringLiteral("Consulta de Novedades");
        // The tree's key carries the task without its blanks; the table
        // keeps it in its four-character form.
        const QString tarea = clave.mid(10);
        p.novedades.tarea = Es(tarea, "TODOS") ? QString() : DLL_Utilidades::FormateaCodigo(tarea, 4);
        const Fechas d = ConDefectos(f, fechaServidor);
        p.novedades.desde = Dia(d.desde);
        p.novedades.hasta = Dia(d.hasta);
        p.novedades.cuenta = panel.cuenta;
    } else if (Es(clave, "ARTICULOS_VENDIDOS")) {
        p.pagina = PaginaCliente::ArticulosVendidos;
        p.navegadorVisible = true;
        p.escribeEstilo = true;
        p.titulo = kTituloConsulta;
        p.subtitulo = QStringLiteral("  Analisis de ventas por articulos ");
        rangos(ConDefectos(f, fechaServidor));
    } else if (Es(clave, "GRAFICOS_COBRANZAS") || Es(clave, "GRAFICOS_VENTAS")) {
        const bool ventas = Es(clave, "GRAFICOS_VENTAS");
        p.pagina = ventas ? PaginaCliente::GraficoVentas : PaginaCliente::GraficoCobranzas;
        // An explicit false hides the browser; an unset optional would leave it as it was.
        p.navegadorVisible = false;
        p.muestraGrafico = true;
        p.cualInicio = ventas ? QStringLiteral("GV") : QStringLiteral("GC");
    } else if (!segunda) {
        // "CPTES" asks for every type; any other key is a voucher type.
        const bool todosLosTipos = Es(clave, "CPTES");
        enNavegador(PaginaCliente::Comprobantes);
        // For "CPTES" the panel's branch, number and letter are withheld; for a key such as "FC"
        // they are passed on.
        p.comprobantes = ListaComprobantes(clave, panel, f, !todosLosTipos);
    } else {
        enNavegador(PaginaCliente::Ninguna);
        p.muestraPagina = todos;
        if (todos) {
            p.pagina = PaginaCliente::ResumenCuentas;
            p.archivoInicio = true;
            p.comprobantes = ListaComprobantes(clave, panel, f, false);
        }
    }
    return p;
}

} // namespace

PlanCargaComprobantes PlanCargarComprobantes(const QString &QueComprobante, const PanelCargaComprobantes &panel,
                                             const std::function<QDate()> &fechaServidor)
{
    return Plan(QueComprobante, panel, fechaServidor, false, false);
}

PlanCargaComprobantes PlanCargarComprobantes2(const QString &QueComprobante, const PanelCargaComprobantes &panel,
                                              bool Todos, const std::function<QDate()> &fechaServidor)
{
    return Plan(QueComprobante, panel, fechaServidor, true, Todos);
}
