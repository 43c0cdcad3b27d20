/*
 * Fills the print tables for a selection of vouchers inside one write transaction.
 * GeneraAuxiliarComprobantes settles the logo and the type code, selects the vouchers, clears the
 * user's earlier rows unless told not to, then prepares each voucher and runs the steps of
 * PasosComprobante on it in order. The steps share one CorridaImpresion, which carries the
 * connection, the type code and the task. A failing step is logged and passed over, so the others
 * still run. Messages gathered on the way are shown at the end, so no box waits for an answer
 * while the transaction is open.
 */
#include "printing/voucher_tables/generador_comprobantes.h"

#include "core/configuracion.h"
#include "core/errores.h"
#include "core/sesion.h"
#include "platform/error_ejecucion.h"
#include "platform/utilidades.h"
#include "printing/dispatch/numeros_afip.h"
#include "printing/voucher_tables/datos_qr.h"
#include "printing/voucher_tables/encabezado_pie.h"
#include "printing/voucher_tables/insumos_pendientes.h"
#include "printing/voucher_tables/lineas_insumos.h"
#include "printing/voucher_tables/lineas_tareas.h"
#include "printing/voucher_tables/otros_conceptos.h"

#include <QSqlError>

namespace {

bool IgualGeneradorComprobantes(const QString &a, const char *b) { return a.compare(QLatin1StringView(b), Qt::CaseInsensitive) == 0; }

bool EsUnoDe(const QString &tc, std::initializer_list<const char *> codigos)
{
    for (const char *c : codigos)
        if (IgualGeneradorComprobantes(tc, c)) return true;
    return false;
}

// A step left out when the build is for one task.
std::function<void(CorridaImpresion &, const ComprobanteImpresion &)>
SinTarea(void (*paso)(CorridaImpresion &, const ComprobanteImpresion &))
{
    // The task is looked at when the step runs, not when the list is built, so the same list
    // serves both kinds of build.
    return [paso](CorridaImpresion &corrida, const ComprobanteImpresion &c) {
        if (corrida.IdTarea.isEmpty()) paso(corrida, c);
    };
}

// Failures are written to QXERR.LOG and the build goes on.
ReportaError Anota(CorridaImpresion &corrida)
{
    // Holds a reference to the run, so it must not outlive it. The answer Ignorar makes
    // EjecutaPasos go on with its next step.
    return [&corrida](const ErrorEjecucion &e) {
        corrida.anota(e);
        return Respuesta::Ignorar;
    };
}

// The type code of the first listed voucher that exists, in list order.
QString TipoDeLista(CorridaImpresion &corrida, const QString &listaIds)
{
    for (const QVariant &id : LeeListaIds(listaIds)) {
        const QVariant tc = corrida.valor(QStringLiteral("SELECT TC FROM V_MV_CPTE WHERE ID = ?"), {id});
        if (!tc.isNull()) return tc.toString();
    }
    return {};
}

} // namespace

// The order matters: the steps that insert rows come first and the Actualiza steps last, since
// those stamp rows already written. A build for one task leaves out the steps wrapped in SinTarea.
// The names are what fijaPaso is given before each step.
std::vector<PasoComprobante> PasosComprobante()
{
    return {
        {QStringLiteral("AgregaEncabezado"), SinTarea(AgregaEncabezado)},
        {QStringLiteral("AgregaDatosQR"), AgregaDatosQR},
        {QStringLiteral("AgregaLineasTareas"), AgregaLineasTareas},
        {QStringLiteral("AgregaLineasInsumos"), SinTarea(AgregaLineasInsumos)},
        {QStringLiteral("AgregaInsumosPendientes"),
         [](CorridaImpresion &corrida, const ComprobanteImpresion &c) {
             if (ImprimeInsumosPendientes(corrida.TC)) AgregaInsumosPendientes(corrida, c);
         }},
        {QStringLiteral("AgregaLineasOtrosConceptos"), SinTarea(AgregaLineasOtrosConceptos)},
        {QStringLiteral("AgregaPieDePagina"), SinTarea(AgregaPieDePagina)},
        {QStringLiteral("ActualizaImporteEnLetras"), ActualizaImporteEnLetras},
        {QStringLiteral("ActualizaEncabezado"), SinTarea(ActualizaEncabezado)},
        {QStringLiteral("ActualizaFormaDePago"), ActualizaFormaDePago},
    };
}

QString LogoFormularioDe(const QString &TC, const QString &tipoDeLista)
{
    static const std::initializer_list<const char *> facturas = {"FC", "NC", "ND", "FCE"};
    static const std::initializer_list<const char *> proformas = {"FP", "NCFP", "NDFP"};
    const QString tc = TC.trimmed();
    QString clave;
    if (EsUnoDe(tc, facturas)) clave = QStringLiteral("PrintLogo_FC_NC_ND");
    else if (EsUnoDe(tc, proformas)) clave = QStringLiteral("PrintLogo_Proforma");
    else if (IgualGeneradorComprobantes(tc, "todo")) {
        const QString tipo = tipoDeLista.trimmed();
        if (EsUnoDe(tipo, facturas)) clave = QStringLiteral("PrintLogo_FC_NC_ND");
        else if (EsUnoDe(tipo, proformas)) clave = QStringLiteral("PrintLogo_Proforma");
    } else {
        clave = QStringLiteral("PrintLogo_Otros");
    }
    if (clave.isEmpty() || !IgualGeneradorComprobantes(Cfg(clave).trimmed(), "SI")) return PosicionLogo::Ninguno;
    return IgualGeneradorComprobantes(Cfg(QStringLiteral("FORMULARIOS_LOGO_IZQUIERDA")).trimmed(), "SI") ? PosicionLogo::Izquierda
                                                                                   : PosicionLogo::Centrado;
}

ComprobanteImpresion PreparaComprobante(CorridaImpresion &corrida, const FilaComprobante &fila)
{
    ComprobanteImpresion c;
    c.fila = fila;
    const QString id = fila.texto(QStringLiteral("idcomprobante")).trimmed();
    corrida.fijaPaso(QStringLiteral("PreparaComprobante"));
    // Each lambda is a step of its own, so a failed one leaves its fields as they were and the
    // next still runs; the voucher is returned with what could be gathered.
    EjecutaPasos(Anota(corrida), {
        [&] {
            // The authorisation code of electronic invoices and notes.
            if (!EsUnoDe(corrida.TC.trimmed(), {"FC", "NC", "ND", "FCE"})) return;
            c.CAE = DLL_Utilidades::ValorNoNulo(
                corrida.valor(QStringLiteral("SELECT CAE FROM V_MV_CPTE_ELECTRONICOS WHERE IDCOMPROBANTE = ? AND TC = ?"),
                              {id, corrida.TC})).toString();
        },
        [&] { c.EsFCE = EsCodigoFCE(fila.texto(QStringLiteral("CodCpteAfip"))); },
        [&] {
            c.Moneda = fila.texto(QStringLiteral("Moneda"));
            if (c.Moneda.trimmed().isEmpty()) c.Moneda = QStringLiteral("1");
        },
        [&] { c.ImporteLetras = ImporteLetrasComprobante(corrida, c); },
        [&] {
            // The id has fixed positions, four, eight and one: "000100001234A" gives "0001",
            // "00001234" and "A". A shorter id gives shorter or empty parts, since mid() does not
            // fail.
            c.Sucursal = id.mid(0, 4);
            c.Numero = id.mid(4, 8);
            c.Letra = id.mid(12, 1);
        },
        [&] { c.IdComplemento = fila.texto(QStringLiteral("IdComplemento")); },
    });
    return c;
}

void GeneraAuxiliarComprobantes(PedidoComprobantes &p, const EntornoImpresion &entorno)
{
    CorridaImpresion corrida(entorno);
    DLL_BaseDatos &base = corrida.base;
    const ReportaError anota = Anota(corrida);
    corrida.FilasTitulo = p.FilasTitulo;
    corrida.IdTarea = p.IdTarea;

    // Begins before anything is read or deleted. When it cannot, the build ends with the tables
    // untouched and p.TC as it came.
    if (!base.BeginTransEscritura()) {
        corrida.anota(ErrorEjecucion(NumeroError::ErrorBaseDatos, base.Errors().descripciones(),
                                     QStringLiteral("DLL_BaseDatos")));
        base.Errors().Clear();
        return;
    }

    QVector<FilaComprobante> seleccion;
    EjecutaPasos(anota, {
        [&] {
            corrida.fijaPaso({});
            corrida.EntregadoMostrador = IgualGeneradorComprobantes(Cfg(QStringLiteral("entregado_mostrador")), "SI");
            corrida.NoMostrarImportesEnOT = IgualGeneradorComprobantes(Cfg(QStringLiteral("NoMostrarImportesEnOT")), "SI");
        },
        [&] {
            corrida.fijaPaso(QStringLiteral("LogoFormulario"));
            const bool todo = IgualGeneradorComprobantes(p.TC.trimmed(), "todo");
            QString tipoDeLista;
            if (todo && !p.ListaIds.trimmed().isEmpty()) {
                try {
                    tipoDeLista = TipoDeLista(corrida, p.ListaIds);
                } catch (const ErrorEjecucion &) {
                    // A list that cannot be read: no logo; the selection
                    // reports it.
                }
            }
            corrida.LogoFormulario = LogoFormularioDe(p.TC, tipoDeLista);
        },
        [&] {
            corrida.fijaPaso(QStringLiteral("Seleccion"));
            p.TC = DLL_Utilidades::FormateaCodigo(p.TC, 4);
            corrida.TC = p.TC;
            const FiltroSeleccion filtro = FiltroSeleccionComprobantes(p, p.TC);
            if (ModoDeSeleccion(p, p.TC) == ModoSeleccion::ListaIdsTodo) {
                p.TC = TipoDeLista(corrida, p.ListaIds);
                corrida.TC = p.TC;
            }
            Recordset rs;
            corrida.abre(QStringLiteral("SELECT * FROM V_MV_CPTE ") + filtro.texto, filtro.valores, rs);
            // The rows are copied into memory, so this result need not stay open while the steps
            // run queries of their own. If the selection fails, the list stays empty and no
            // voucher is built.
            seleccion = FilaComprobante::LeeTodas(rs);
        },
    });

    // The clearing runs whatever became of the selection.
    const QVariant noBorrar = p.NoBorrar;
    // Null and false both clear; true keeps the rows, so one call can add to what an earlier one
    // left.
    if (noBorrar.isNull() || !noBorrar.toBool()) {
        corrida.fijaPaso(QStringLiteral("Borrado"));
        corrida.ejecuta(QStringLiteral("DELETE Aux_MV_Cpte where USUARIO = ? "), {entorno.identidad.trimmed()});
    }

    const std::vector<PasoComprobante> pasos = PasosComprobante();
    for (const FilaComprobante &fila : seleccion) {
        const ComprobanteImpresion c = PreparaComprobante(corrida, fila);
        for (const PasoComprobante &paso : pasos) {
            corrida.fijaPaso(paso.nombre);
            // Each step gets an EjecutaPasos of its own, so a failure ends that step alone and the
            // voucher's next step still runs.
            EjecutaPasos(anota, {[&] { paso.ejecuta(corrida, c); }});
        }
    }

    corrida.fijaPaso({});
    if (!base.conexion().CommitTrans()) {
        // The error text is taken before the rollback, which could replace it. The rollback undoes
        // the clearing as well as the new rows.
        corrida.anota(ErrorEjecucion(NumeroError::ErrorBaseDatos,
                                     base.conexion().db().lastError().text(), QStringLiteral("DLL_BaseDatos")));
        base.conexion().RollbackTrans();
    }
    Contexto().sesion.gListaCampos.clear();
    // The boxes of the build, now that its transaction has ended.
    for (const QString &aviso : corrida.avisos) Cajas().Muestra(aviso, EstiloCaja::Aceptar, Contexto().sesion.gNombrePrograma);
}

void GeneraAuxiliarComprobantes(QString &TC, const QString &Sucursal, const QString &Numero, const QString &Letra,
                                const QString &IdComplementoDesde, int FilasTitulo, const QString &SucursalHasta,
                                const QString &NumeroHasta, const QString &LetraHasta, const QString &IdComplementoHasta,
                                const QString &ListaIds, const QString &ListaIdComprobantes, const QString &IdTarea,
                                const QVariant &NoBorrar)
{
    PedidoComprobantes p;
    p.TC = TC;
    p.Sucursal = Sucursal;
    p.Numero = Numero;
    p.Letra = Letra;
    p.IdComplementoDesde = IdComplementoDesde;
    p.FilasTitulo = FilasTitulo;
    p.SucursalHasta = SucursalHasta;
    p.NumeroHasta = NumeroHasta;
    p.LetraHasta = LetraHasta;
    p.IdComplementoHasta = IdComplementoHasta;
    p.ListaIds = ListaIds;
    p.ListaIdComprobantes = ListaIdComprobantes;
    p.IdTarea = IdTarea;
    p.NoBorrar = NoBorrar;
    GeneraAuxiliarComprobantes(p, EntornoImpresionSesion());
    TC = p.TC;
}
