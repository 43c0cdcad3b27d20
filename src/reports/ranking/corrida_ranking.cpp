/*
 * Turns a form's state into a finished run: ArmaRanking decides everything first, and CorreRanking
 * then applies the plan to the database, the report control and the message box. Data flows one
 * way, from the state through the PlanRanking into the control and the arguments of Reporte. The
 * rebuild and the warehouse-group rewrite come before the report because they write tables or
 * settings, and a refused filter ends the run after them. ResultadoCorrida keeps the plan, so a
 * caller can see what was decided even when no report ran.
 */
#include "reports/ranking/corrida_ranking.h"

#include "core/configuracion.h"
#include "core/consultas.h"
#include "core/errores.h"
#include "core/sentencias.h"
#include "core/sesion.h"
#include "platform/basedatos.h"
#include "platform/salida_reporte_componente.h"
#include "reports/ranking/estadisticas_ranking.h"
#include "ui/framework/cartel_display.h"
#include "ui/vista_previa/corredor_reportes.h"

namespace Ranking {

namespace {

constexpr int kTipoPagina = 21;   // the report as a page the main window shows

// The two-step or one-step rebuild, with its banner; the first error, told once.
bool reconstruye(DLL_BaseDatos &base, CartelEspera &cartel, int pasos)
{
    // The EXEC statements below name procedures that exist only as registered C++ handlers, so the
    // registration has to come before the first of them.
    RegistraProcedimientosRanking();
    QString error;
    bool cancelado = false;
    const QString titulo = QStringLiteral("Generando Estadisticas");
    cartel.CartelInicio(titulo, 0);
    cartel.CartelMostrar(cancelado, titulo, QStringLiteral("Espere por favor..."),
                         pasos == 2 ? QStringLiteral("Paso 1 de 2") : QStringLiteral("Paso 1 de 1"));
    if (!base.EjecutaSQL(QStringLiteral("EXEC QX_RECONS_ESTADISTICAS_PASO1 'V'")) && base.Errors().Count() > 0)
        error = base.Errors().Item(0).Description;
    if (pasos == 2) {
        cartel.CartelMostrar(cancelado, std::nullopt, std::nullopt, QStringLiteral("Paso 2 de 2"));
        // Runs whatever step 1 gave. The error.isEmpty() test keeps a message from step 1 from
        // being replaced by one from step 2.
        if (!base.EjecutaSQL(QStringLiteral("EXEC QX_RECONS_ESTADISTICAS_MES_PASO1 'V'")) && error.isEmpty() &&
            base.Errors().Count() > 0)
            error = base.Errors().Item(0).Description;
    }
    cartel.CartelCerrar();
    if (!error.isEmpty()) Cajas().Muestra(error, EstiloCaja::Aceptar, Contexto().sesion.gNombrePrograma);
    return error.isEmpty();
}

} // namespace

bool LeerGruposDepositos(DLL_BaseDatos &base)
{
    std::array<QString, 4> grupos;
    for (int g = 0; g < 4; ++g) grupos[size_t(g)] = Cfg(QStringLiteral("STOCK_GRUPO%1_DEPOSITOS").arg(g + 1));
    // The rows written before: only the expansion keys themselves, in group "DATOS".
    QVector<SentenciaSQL> sentencias;
    QStringList borradas;
    {
        Recordset rs;
        // The escaped underscores are literal and the bare one after GRUPO matches one character.
        // STOCK_GRUPO2_DEPOSITOS_3 is therefore found, while the setting STOCK_GRUPO2_DEPOSITOS,
        // which has no final underscore, is left out and keeps its row.
        if (!base.AbreRecordset(QStringLiteral("SELECT CLAVE FROM TA_CONFIGURACION WHERE GRUPO = 'DATOS' AND CLAVE LIKE "
                                               "'STOCK\\_GRUPO_\\_DEPOSITOS\\_%' ESCAPE '\\'"),
                                rs))
            return false;
        for (; !rs.Eof(); rs.MoveNext())
            if (EsClaveExpansionDeposito(rs.valor(0).toString())) borradas << rs.valor(0).toString();
    }
    // The deletes are queued ahead of the inserts, so a key present in both the old and the new
    // set is free again when its new row is written.
    for (const QString &clave : std::as_const(borradas))
        sentencias.push_back({QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE GRUPO = 'DATOS' AND CLAVE = ?"), {clave}});
    const QVector<FilaDeposito> filas = FilasGruposDepositos(grupos);
    for (const FilaDeposito &f : filas)
        sentencias.push_back({QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, PoliticaNegocio) "
                                             "VALUES ('DATOS', ?, ?, 0)"),
                              {f.clave, f.valor}});
    const bool bien = EjecutaTransaccion(base, sentencias);
    for (const QString &clave : std::as_const(borradas)) InvalidaCacheCfg(clave);
    for (const FilaDeposito &f : filas) InvalidaCacheCfg(f.clave);
    return bien;
}

ResultadoCorrida CorreRanking(EstadoRanking &e, const EntornoCorrida &entorno)
{
    ContextoAplicacion &ctx = Contexto();
    DLL_BaseDatos &base = entorno.base ? *entorno.base : ctx.gBase();
    // The control has no fallback and is dereferenced at once, so the caller must set it; base,
    // carpeta, hoy and cartel may be left at their defaults.
    ControlReporte &control = *entorno.control;
    const QString carpeta = entorno.carpeta.value_or(ctx.gImpresion().pPathSistema);
    const QDate hoy = entorno.hoy.isValid() ? entorno.hoy : FechaServidor().date();
    ResultadoCorrida r;
    control.Opciones[67] = 2;
    r.plan = ArmaRanking(e, Cfg(QStringLiteral("NOMBRE")), carpeta, hoy);
    const PlanRanking &p = r.plan;

    if (Cfg(QStringLiteral("EstHorario")).trimmed().isEmpty()) {
        reconstruye(base, entorno.cartel ? *entorno.cartel : gDisplay(), p.pasosReconstruccion);
        r.reconstruyo = true;
    }
    if (p.rentabilidad) LeerGruposDepositos(base);
    if (!p.errorFiltro.trimmed().isEmpty()) {
        Cajas().Muestra(p.errorFiltro, EstiloCaja::Critico + EstiloCaja::Aceptar, QStringLiteral("Aviso al Operador"));
        return r;
    }

    if (p.comparativo)
        for (int i = 0; i < p.parametrosComparativo.size(); ++i) control.Parametros[i] = p.parametrosComparativo.at(i);
    // The plan's titles take formula positions 0 to 4 and travel separately in a.Titulos; the
    // named formulas are handed over here with 5.
    OtrasFormulas(control, p.formulas, 5);
    control.Opciones[125] = true;
    control.Opciones[124] = true;

    // In the main window's mode the report becomes the main window's page.
    const auto exporta = [&] {
        // Outside the main window's mode the destination chosen by the caller stands. Inside it,
        // this replaces that choice with a file.
        if (!e.esPara) return;
        control.Destino = ControlReporte::DestinoArchivo;
        control.TipoArchivo = kTipoPagina;
        control.ArchivoSalida = entorno.archivoPrincipal ? entorno.archivoPrincipal() : QString();
    };
    ArgumentosReporte a;
    a.Orden = {QString(), QString()};
    a.Titulos = p.titulos;
    a.Subreportes = {QString(), QString(), QString()};
    if (p.comparativo) {
        exporta();
        // A period that is too long gives the message and no report, so r.archivo stays empty and
        // r.reporto false.
        if (p.periodoExcedido) {
            Cajas().Muestra(kMensajeComparativo, EstiloCaja::Informacion + EstiloCaja::Aceptar, QStringLiteral("Atencion"));
        } else {
            a.NombreRep = r.archivo = p.archivoComparativo;
            a.Formula = p.seleccionComparativo;
            r.reporto = Reporte(control, base, carpeta, a, RunnerReporte::FormularioReporte);
        }
    } else {
        exporta();
        a.NombreRep = r.archivo = p.archivo;
        a.Formula = p.seleccion;
        r.reporto = Reporte(control, base, carpeta, a, RunnerReporte::FormularioReporte);
    }
    ctx.gImpresion().Finaliza(30);
    return r;
}

} // namespace Ranking
