/*
 * Runs reports as lists of small steps given to EjecutaPasos, together with a handler that decides
 * what follows a failing step. Reporte loads the control in a fixed order (folder, connection,
 * file, formulas, sort fields, subreports) and then runs it; ImprimeReporte takes a control
 * already prepared, sets its output, runs it and resets that output. Both run through corre, which
 * turns a failed or cancelled result into an exception, so that it reaches the handler as other
 * failing steps do.
 */
#include "ui/vista_previa/corredor_reportes.h"

#include "core/errores.h"
#include "platform/basedatos.h"
#include "platform/utilidades.h"
#include "ui/vista_previa/impresion_reporte.h"

namespace {

const QString kAviso = QStringLiteral("Aviso al operador");
const QString kCancelado = QStringLiteral("El usuario ha cancelado el reporte");
// Marks a run that was cancelled. It must differ from DLL_DialogoImpresora::kErrorCancelado
// (32755), a cancelled dialog, because ImprimeReporte tells the operator about the first and
// passes over the second silently.
constexpr int kErrorCancelado = 20000;

// The run request; a failure is raised to the step's trap.
void corre(ControlReporte &control)
{
    const ResultadoSalida r = control.Ejecuta();
    // Cancellation is tested first, because a cancelled result may also lack `ok` and would then
    // be raised as an ordinary failure.
    if (r.cancelado) throw ErrorEjecucion(kErrorCancelado, kCancelado, QStringLiteral("Reporte"));
    if (!r.ok) throw ErrorEjecucion(NumeroError::LlamadaInvalida, r.error, QStringLiteral("Reporte"));
}

} // namespace

QString MensajeErrorReporte(int numero, const QString &descripcion)
{
    // The counter at the end is a constant 0. Number 5 with description X gives "Ha ocurrido el
    // siguiente error: 5 X ContErr% = 0".
    return QStringLiteral("Ha ocurrido el siguiente error: ") + QString::number(numero) + u' ' + descripcion +
           QStringLiteral(" ContErr% = ") + u'0';
}

QString MensajeErrorImpresion(int numero, const QString &descripcion)
{
    return QStringLiteral("Ha ocurrido el siguiente error: ") + QString::number(numero) + u' ' + descripcion +
           QStringLiteral(" Nro Intero: ContErr% = ") + u'0' + QStringLiteral("\r\n ORIGEN POSIBLE DEL ERROR: \r\n") +
           QStringLiteral(" La Impresora no esta en Linea \r\n") + QStringLiteral(" Falta Crear el Origen de Datos ODBC ");
}

bool Reporte(ControlReporte &control, DLL_BaseDatos &base, const QString &carpetaDada, const ArgumentosReporte &a,
             RunnerReporte runner)
{
    const ReportaError reporta = [](const ErrorEjecucion &e) {
        return Cajas().Muestra(MensajeErrorReporte(e.Numero, e.Descripcion),
                               EstiloCaja::Critico + EstiloCaja::AbortarReintentarIgnorar, kAviso);
    };
    QString carpeta;
    // Only the report forms' runner refuses a blank folder, and it does so before the first step,
    // so the control is still untouched when false is returned.
    if (runner == RunnerReporte::FormularioReporte && carpetaDada.trimmed().isEmpty()) {
        Cajas().Muestra(QStringLiteral("Se debe informar la Variable pPathSistema$ del Control DLL_Print"),
                        EstiloCaja::Critico + EstiloCaja::Aceptar, kAviso);
        return false;
    }
    // Kept apart from the outcome of the steps: the last step swallows the cancel exception and so
    // ends normally, and without this flag a cancelled run would return true.
    bool cancelado = false;
    const bool sigue = EjecutaPasos(
        reporta,
        {
            [&] { carpeta = DLL_Utilidades::CarpetaConBarra(carpetaDada); },
            // The connection: the data layer's open one, never a connection text.
            [&] { control.Base = &base; },
            [&] {
                const bool ruta = a.NombreRep.contains(u'\\') || a.NombreRep.contains(u'/');
                // Folder "C:/rep/" and name "Ventas" give "C:/rep/Ventas.rpt". A name with a
                // separator is used as it stands, with neither folder nor extension added, so it
                // must carry its own.
                control.FijaArchivoReporte(ruta ? a.NombreRep : carpeta + a.NombreRep + QStringLiteral(".rpt"));
            },
            [&] {
                // This has to come before the subreport step, while the main report is still the
                // one selected.
                control.FijaFormulaSeleccion(a.Formula);
                control.FormulaAnterior = a.FormulaAnterior;
            },
            [&] {
                for (int k = 0; k < int(a.Titulos.size()); ++k)
                    if (a.Titulos[k]) control.Formulas[k] = *a.Titulos[k];
            },
            [&] {
                for (int n = 0; n < a.Orden.size(); ++n) control.Orden[n] = a.Orden.at(n);
            },
            [&] {
                for (const QString &sr : a.Subreportes) {
                    if (sr.trimmed().isEmpty()) continue;
                    // Only the first bar splits, so the formula may hold further bars:
                    // "Det|{T.A}=1" selects Det and gives it {T.A}=1. Without a bar no formula is
                    // set; with a bar at the end an empty one is. The next step selects the empty
                    // name, so that the last subreport does not stay selected for the run.
                    const qsizetype barra = sr.indexOf(u'|');
                    control.SeleccionaSubreporte(barra < 0 ? sr : sr.left(barra));
                    if (barra >= 0) control.FijaFormulaSeleccion(sr.mid(barra + 1));
                }
            },
            [&] { control.SeleccionaSubreporte(QString()); },
            [&] {
                if (runner != RunnerReporte::FormularioReporte) return;
                control.Opciones[124] = true;
                control.Opciones[67] = 2;
            },
            [&] {
                try {
                    corre(control);
                } catch (const ErrorEjecucion &e) {
                    // A run the operator stopped from the wait window ends quietly.
                    if (e.Numero != kErrorCancelado) throw;
                    cancelado = true;
                }
            },
        });
    return sigue && !cancelado;
}

void OtrasFormulas(ControlReporte &control, const QStringList &Formulas, int PosInicial)
{
    int n = PosInicial;
    // Slots are filled in sequence: PosInicial 5 with two formulas writes slots 5 and 6, just
    // behind the five title slots of Reporte.
    for (const QString &f : Formulas) control.Formulas[n++] = f;
}

void ImprimeReporte(ControlReporte &control, const DLL_Print &impresion, DLL_DialogoImpresora &dialogo)
{
    const ReportaError reporta = [](const ErrorEjecucion &e) {
        if (e.Numero == kErrorCancelado) {
            Cajas().Muestra(kCancelado, EstiloCaja::Aceptar + EstiloCaja::Informacion, kAviso);
            return Respuesta::Ignorar;   // on to the reset
        }
        // The operator has just closed the dialog and needs no message; Ignore leads on to the
        // reset, as above.
        if (e.Numero == DLL_DialogoImpresora::kErrorCancelado) return Respuesta::Ignorar;
        return Cajas().Muestra(MensajeErrorImpresion(e.Numero, e.Descripcion),
                               EstiloCaja::Critico + EstiloCaja::AbortarReintentarIgnorar, kAviso);
    };
    int destino = 0;
    bool elegir = false;
    EjecutaPasos(reporta, {
                              [&] {
                                  destino = impresion.Destino;
                                  elegir = impresion.ElegirImpresora;
                              },
                              [&] { dialogo.ErrorAlCancelar = true; },
                              [&] { control.Destino = destino; },
                              [&] {
                                  if (destino == ControlReporte::DestinoImpresora) {
                                      if (elegir) {
                                          // ErrorAlCancelar was set in an earlier step, so a
                                          // cancel throws from here, before any choice is copied
                                          // and before the run.
                                          dialogo.MuestraImpresora();
                                          if (dialogo.Cancelado) {
                                              Cajas().Muestra(kCancelado, EstiloCaja::Aceptar + EstiloCaja::Informacion, kAviso);
                                              SaleDeRutina();
                                          }
                                          control.Copias = dialogo.Copias;
                                          control.Impresora = dialogo.Impresora;
                                      }
                                      // Pages are taken even when no dialog was shown, so a range
                                      // left in the component from an earlier use still applies; 0
                                      // and 0 mean all pages.
                                      control.DesdePagina = dialogo.DesdePagina;
                                      control.HastaPagina = dialogo.HastaPagina;
                                      corre(control);
                                  } else if (destino == ControlReporte::DestinoPantalla) {
                                      corre(control);
                                  }
                              },
                              [&] { control.LimpiaSalida(); },
                          });
}
