// Workbench entry of the statements and sales/purchase report form: one run
// of a report kind, as the main window drives it, written to PDF, text or
// HTML, with the request the report engine received.

#include "banco/banco.h"
#include "banco/entradas.h"
#include "core/empresa.h"
#include "core/sesion.h"
#include "platform/salida_reporte.h"
#include "platform/salida_reporte_componente.h"
#include "reports/statements/corrida_ventas_compras.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const QString kUsoEstados = QStringLiteral(
    "<opción 0-15> <V|C> <archivo .pdf|.txt|.html> [--desde dd/mm/aaaa] [--hasta dd/mm/aaaa] "
    "[--cuentas DESDE HASTA] [--vendedores DESDE HASTA] [--marca NOMBRE=VALOR]... [--resumenes ETIQUETAS]");

// The check boxes by the names the form gives them.
int *MarcaEstados(FormularioVC &f, const QString &nombre)
{
    // The name is compared in upper case, so "detalle=1" reaches ChkDetalle. The pointer returned
    // aims into f, so it must not be kept after the form is gone.
    const QString n = nombre.toUpper();
    if (n == QLatin1String("REMITOS")) return &f.ChkTipo0;
    if (n == QLatin1String("DETALLE")) return &f.ChkDetalle;
    if (n == QLatin1String("IMPUTACION")) return &f.ChkImputacion;
    if (n == QLatin1String("SALDOCERO")) return &f.ChkSaldoCero;
    if (n == QLatin1String("ANULADAS")) return &f.ChkNoMostrarAnuladas;
    if (n == QLatin1String("NCPE")) return &f.chkIncluirNCPE;
    if (n == QLatin1String("NCPECONC")) return &f.chkExcluirNCPEConc;
    if (n == QLatin1String("VENDEDOR")) return &f.chkVendedor;
    if (n == QLatin1String("CORTE")) return &f.ChkCorte;
    if (n == QLatin1String("ORDEN")) return &f.ChkOrden;
    // A null result is how the caller learns that the name is unknown, and it answers with the
    // usage text.
    return nullptr;
}

int EjecutaEstados(LlamadaBanco &ll, const EntradaBanco &entrada)
{
    QStringList a = ll.argumentos;
    FormularioVC f;
    f.EsPara = true;
    QString resumenes;
    // Takes an option and its n values out of a, so that only the positional arguments remain. An
    // absent option also gives true and leaves valores alone, which is why v is cleared before
    // each call. With "--desde" last of 4 arguments, i is 3 and 3 + 1 >= 4 gives false.
    auto toma = [&](const QString &op, int n, QStringList &valores) {
        const qsizetype i = a.indexOf(op);
        if (i < 0) return true;
        if (i + n >= a.size()) return false;
        valores = a.mid(i + 1, n);
        a.remove(i, n + 1);
        return true;
    };
    QStringList v;
    if (!toma(QStringLiteral("--desde"), 1, v)) return UsoIncorrecto(ll, entrada);
    if (!v.isEmpty()) f.campo(CampoVC::FechaDesde) = v.at(0);
    v.clear();
    if (!toma(QStringLiteral("--hasta"), 1, v)) return UsoIncorrecto(ll, entrada);
    if (!v.isEmpty()) f.campo(CampoVC::FechaHasta) = v.at(0);
    v.clear();
    if (!toma(QStringLiteral("--cuentas"), 2, v)) return UsoIncorrecto(ll, entrada);
    if (!v.isEmpty()) f.campo(CampoVC::CuentaDesde) = v.at(0), f.campo(CampoVC::CuentaHasta) = v.at(1);
    v.clear();
    if (!toma(QStringLiteral("--vendedores"), 2, v)) return UsoIncorrecto(ll, entrada);
    if (!v.isEmpty()) f.campo(CampoVC::VendedorDesde) = v.at(0), f.campo(CampoVC::VendedorHasta) = v.at(1);
    v.clear();
    if (!toma(QStringLiteral("--resumenes"), 1, v)) return UsoIncorrecto(ll, entrada);
    if (!v.isEmpty()) resumenes = v.at(0);
    // Each pass removes one "--marca", so the loop ends when none is left. A box named twice keeps
    // its last value.
    for (;;) {
        v.clear();
        if (!toma(QStringLiteral("--marca"), 1, v)) return UsoIncorrecto(ll, entrada);
        if (v.isEmpty()) break;
        const qsizetype igual = v.at(0).indexOf(u'=');
        // For "DETALLE=1" igual is 7, so the name is the first 7 characters and the value starts
        // at 8. A missing "=" gives -1 and an empty name 0, and both are refused. A value that is
        // not a number becomes 0.
        int *marca = igual > 0 ? MarcaEstados(f, v.at(0).left(igual)) : nullptr;
        if (!marca) return UsoIncorrecto(ll, entrada);
        *marca = v.at(0).mid(igual + 1).toInt();
    }
    bool ok = false;
    // This count works only after the options are out. An unknown option is still in the list and
    // ends here as wrong usage.
    if (a.size() != 3) return UsoIncorrecto(ll, entrada);
    f.opcion = a.at(0).toInt(&ok);
    if (!ok || f.opcion < 0 || f.opcion >= kOpcionesVC) return UsoIncorrecto(ll, entrada);
    const QString lado = a.at(1).toUpper();
    if (lado != QLatin1String("V") && lado != QLatin1String("C")) return UsoIncorrecto(ll, entrada);
    f.ModoCompras = lado == QLatin1String("C");
    f.optVentas = !f.ModoCompras;
    // This is session state, not part of the form, and it stays set after the run.
    Contexto().sesion.gParametroAdicional = lado;
    f.campo(CampoVC::Periodo) = UltimoPeriodoEjercicio();
    f.campo(CampoVC::Rango) = QStringLiteral("0.01");

    // The folder and the page inside it are deleted when this function returns, so the page serves
    // only during the run.
    QTemporaryDir tmp;
    ControlReporte control;
    EntornoCorridaVC e;
    e.control = &control;
    e.carpetaReportes = QStringLiteral("/programa");
    e.archivoPagina = tmp.filePath(QStringLiteral("pagina.html"));
    e.buscaBasesMar = false;
    // The callback answers with the labels from the command line whatever its argument is. It
    // refers to the local string, as e.control points to the local control, so e must not outlive
    // this function.
    e.resumenes = [&resumenes](bool) { return resumenes; };
    const ResultadoCorridaVC r = AceptarVentasCompras(f, e);
    const SolicitudReporte s = control.Solicitud();
    // Printed before the test of r.corrio, so a report that did not run still shows its selection
    // and formulas.
    ll.salida << "Reporte: " << r.argumentos.NombreRep << "\nTítulo: " << r.TituloReporte << "\nSelección: "
              << r.argumentos.Formula << "\n";
    for (auto it = control.Formulas.cbegin(); it != control.Formulas.cend(); ++it)
        ll.salida << "Fórmula " << it.key() << ": " << it.value() << "\n";
    ll.salida.flush();
    if (!r.corrio) {
        ll.errores << "El reporte no corrió.\n";
        return 1;
    }
    const QString archivo = QFileInfo(a.at(2)).absoluteFilePath();
    const QString ext = QFileInfo(archivo).suffix().toLower();
    // The last suffix decides, in lower case: "ventas.enero.PDF" becomes PDF. Another suffix, or
    // none, gives text.
    const FormatoSalida formato = ext == QLatin1String("pdf")    ? FormatoSalida::Pdf
                                  : ext == QLatin1String("html") ? FormatoSalida::Html
                                                                 : FormatoSalida::Texto;
    TablaReporte t;
    // The file is written only if the table was read, and one test below reports the error of
    // either step.
    ResultadoSalida rs = LeeTablaReporte(Contexto().gBase(), s, t);
    if (rs.ok) rs = EscribeTablaReporte(t, formato, archivo);
    if (!rs.ok) {
        ll.errores << rs.error << "\n";
        return 1;
    }
    ll.salida << "Escrito: " << archivo << "\n";
    return 0;
}

} // namespace

void RegistraEntradasEstados(Banco &banco)
{
    EntradaBanco e;
    e.nombre = QStringLiteral("ventas-compras");
    e.uso = kUsoEstados;
    e.descripcion = QStringLiteral("Un reporte del formulario de estados de cuenta y ventas/compras, como lo pide la "
                                   "ventana principal, escrito en PDF, texto o HTML");
    // The lambda holds its own copy of e, because the local one is gone when the entry runs and
    // EjecutaEstados needs it for the usage text.
    e.ejecuta = [e](LlamadaBanco &ll) { return EjecutaEstados(ll, e); };
    banco.Agrega(e);
}
