// The main window's customer-page dispatcher: carries out the plan that
// carga_comprobantes.h makes of a report key.

#include "mainwindow/frm_v_teska.h"

#include "core/consultas.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "mainwindow/carga_comprobantes.h"
#include "mainwindow/eventos_espaciados.h"
#include "mainwindow/grafico_ventas.h"
#include "ui/framework/cartel_display.h"
#include "ui/framework/fh_ocx.h"
#include "ui/framework/texto_campos.h"

#include <QCheckBox>

namespace {

// Copies the parameter fields into plain values, so that the plan is made from one reading of the
// panel. The dates and the text fields are trimmed, so a field holding only blanks counts as
// empty.
PanelCargaComprobantes LeePanel(const FrmV_TESKA &v)
{
    const auto texto = [&](const char *dataField) {
        return TextoControl(v.txtfields.value(gTexto().ClsID(QString::fromLatin1(dataField), v.txtfields))).trimmed();
    };
    PanelCargaComprobantes p;
    p.desde = v.FhOcx1->Fh_Desde.trimmed();
    p.hasta = v.FhOcx1->Fh_Hasta.trimmed();
    p.cuenta = texto("CODIGO");
    p.sucursal = texto("suc_origen");
    p.numero = texto("numero_origen");
    p.letra = texto("letra_origen");
    p.detalle = v.ChkDetalle->isChecked();
    return p;
}

// Handed to the planners as a function, not as a date: the server's day is asked for when a
// planner calls it, not on each load.
QDate DiaServidor()
{
    return FechaServidor().date();
}

} // namespace

void FrmV_TESKA::CargarComprobantes(const QString &QueComprobante)
{
    cargaPaginasCliente(PlanCargarComprobantes(QueComprobante, LeePanel(*this), DiaServidor), wbExplorer().widget());
}

// The parameter hides the member function of the same name. The plan sets the visibility of the
// pane given here, while the page itself is still shown through NavegarA.
void FrmV_TESKA::CargarComprobantes2(const QString &QueComprobante, QWidget *wbExplorer, bool Todos)
{
    cargaPaginasCliente(PlanCargarComprobantes2(QueComprobante, LeePanel(*this), Todos, DiaServidor), wbExplorer);
}

// The order of the steps matters: ArchTemp is settled before a writer uses it, the page is written
// before it is shown or offered to the mail, and the banner closes last.
void FrmV_TESKA::cargaPaginasCliente(const PlanCargaComprobantes &plan, QWidget *pane)
{
    clsConsCptesVtas &paginas = Paginas();
    CartelEspera &cartel = gDisplay();
    // Only a plan without a page clears this, which keeps the later steps from showing or mailing
    // a file that no writer has just filled.
    bool escrita = true;
    const auto avisa = [](const QString &texto) {
        Cajas().Muestra(texto, EstiloCaja::Exclamacion, QStringLiteral("Aviso al operador"));
    };
    const bool ok = EjecutaPasos(QStringLiteral("CargarComprobantes"), {
        [&] {
            // The page object is kept from one load to the next, so the customer key and the event
            // hook are set again each time.
            paginas.pClientes = pClientes;
            paginas.entorno.procesaEventos = EventosEspaciados();
        },
        [&] {
            for (const QString &a : plan.avisos) avisa(a);
        },
        [&] { cartel.CartelInicio(QStringLiteral("Cargando Datos"), 1); },
        [&] {
            // navegadorVisible may be unset, and then the pane stays as it is. The chart is only
            // ever shown here; hiding it is left to Ejecutar.
            if (plan.navegadorVisible) pane->setVisible(*plan.navegadorVisible);
            if (plan.muestraGrafico) MSChart1->show();
        },
        [&] {
            // The start page has a fixed name in DirTemp. For other plans ArchTemp keeps the path
            // it already had.
            if (plan.archivoInicio) ArchTemp = DirTemp + QStringLiteral("CRMORVA.htm");
        },
        [&] {
            if (plan.escribeEstilo) paginas.writeStyleCSS(DirTemp);
        },
        [&] {
            switch (plan.pagina) {
            case PaginaCliente::Deuda:
                paginas.writeHTML6(ArchTemp, plan.titulo, plan.subtitulo, plan.fechaDesde, plan.fechaHasta,
                                   plan.cuentaDesde, plan.cuentaHasta, plan.tipo);
                break;
            case PaginaCliente::Cheques: paginas.writeHTML3(ArchTemp, plan.titulo, plan.subtitulo, plan.cheques); break;
            case PaginaCliente::Novedades: paginas.writeHTML2(ArchTemp, plan.titulo, plan.subtitulo, plan.novedades); break;
            case PaginaCliente::ArticulosVendidos:
                paginas.writeHTML4(ArchTemp, plan.titulo, plan.subtitulo, plan.fechaDesde, plan.fechaHasta,
                                   plan.cuentaDesde, plan.cuentaHasta);
                break;
            case PaginaCliente::GraficoCobranzas:
            case PaginaCliente::GraficoVentas: paginas.writeHTMLInicio(ArchTemp, plan.cualInicio); break;
            case PaginaCliente::Comprobantes: paginas.writeHTML(ArchTemp, plan.comprobantes); break;
            case PaginaCliente::TotalesPorTipo:
                paginas.writeHTML5(ArchTemp, plan.titulo, plan.subtitulo, plan.fechaDesde, plan.fechaHasta,
                                   plan.cuentaDesde, plan.cuentaHasta);
                break;
            case PaginaCliente::ResumenCuentas:
                // The account summary is written by a free function, which borrows the page
                // object's environment and with it the event hook set in the first step.
                EscribeResumenHTML(Contexto().gBase(), ArchTemp, plan.comprobantes, paginas.entorno);
                break;
            case PaginaCliente::Ninguna: escrita = false; break;
            }
        },
        [&] {
            if (plan.muestraPagina && escrita) NavegarA(ArchTemp);
        },
        [&] {
            if (plan.registraMail && escrita) PaginaMail = ArchTemp;
        },
        [&] { cartel.CartelCerrar(); },
    });
    // A step left early: the banner does not stay open.
    if (!ok) EjecutaIgnorandoErrores({[&] { cartel.CartelCerrar(); }});
}
