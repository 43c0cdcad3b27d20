/*
 * Loads frequently used settings into memory through a list of small steps run in order by
 * CfgMasUsadas. Results go to two places: the session state of the context, and a ValoresMasUsados
 * that MasUsadas() creates on demand for each context. The LecturaCfg helpers turn setting text
 * into switches, whole numbers and colours. The context and its database are taken before the
 * steps begin, outside their error handling.
 */
#include "core/mas_usadas.h"

#include "core/color_win.h"
#include "core/configuracion.h"
#include "core/errores.h"
#include "core/formato.h"
#include "core/sesion.h"

#include <QDateTime>
#include <QHash>

#include <cmath>
#include <cstdlib>

namespace {
QHash<const ContextoAplicacion *, ValoresMasUsados> &valores()
{
    static QHash<const ContextoAplicacion *, ValoresMasUsados> v;
    return v;
}
bool igualMasUsadas(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
} // namespace

ValoresMasUsados &MasUsadas()
{
    ContextoAplicacion &ctx = Contexto();
    auto &todos = valores();
    if (!todos.contains(&ctx)) {
        todos.insert(&ctx, ValoresMasUsados{});
        const ContextoAplicacion *clave = &ctx;
        // The key is an address, so the entry has to go with its context; otherwise a later
        // context created at the same address would find the old values.
        ctx.registraLiberacion(OrdenLiberacion::AlFinal, QStringLiteral("MasUsadas"), [clave] { valores().remove(clave); });
    }
    // The reference points into the hash. Adding another context's entry can move the elements, so
    // fetch it again rather than keeping it for long.
    return todos[&ctx];
}

namespace LecturaCfg {
bool SwitchSi(const QString &v) { return igualMasUsadas(v, QStringLiteral("SI")); }
bool SwitchSiRecortado(const QString &v) { return igualMasUsadas(v.trimmed(), QStringLiteral("SI")); }
bool SwitchNoNo(const QString &v)
{
    // Trimming applies to the blank test only: "   " is off, while " NO" with its leading blank
    // differs from "NO" and counts as on.
    if (v.trimmed().isEmpty()) return false;
    return !igualMasUsadas(v, QStringLiteral("NO"));
}
int Entero(const QString &v) { return int(std::nearbyint(ValorNumerico(v.trimmed()))); }
qint64 Color(const QString &v)
{
    const Currency c = DLL_Utilidades::ConvierteMoneda(v);
    return divideRedondeoBancario(c.diezmilesimos(), Currency::kEscala);
}
} // namespace LecturaCfg

bool EsProgramaDeVentas(const QString &programa)
{
    // Whole names are compared, not prefixes, so a new sales program needs its own entry here.
    static const QStringList ventas = {"V_BRUNDEL", "FS_V_BRUNDEL", "FS_V_BRUNDELH", "FS_V_TOSKEL", "FS_V_TOSKELH",
                                       "V_BRUNDELPDV", "V_DORKA", "V_KESTRO", "RP_GOLVENA", "V_QUINTAROSA"};
    for (const QString &v : ventas)
        if (igualMasUsadas(programa, v)) return true;
    return false;
}

void CfgMasUsadas(const QString &)
{
    ContextoAplicacion &ctx = Contexto();
    using namespace LecturaCfg;
    EstadoSesion &s = ctx.sesion;
    ValoresMasUsados &m = MasUsadas();
    DLL_BaseDatos &base = ctx.gBase();
    std::srand(unsigned(QDateTime::currentMSecsSinceEpoch()));
    s.gTablaConfiguracion = QStringLiteral("ta_configuracion");
    // Both start from the session's present colours, so a failed read of CFondo or CLetra leaves
    // the earlier colour in place.
    qint64 fondo = ColorWin::DesdeColor(s.gCFondo), letra = ColorWin::DesdeColor(s.gCLetra);

    // Order matters: the cache is loaded before the Cfg calls, the pro-forma switch is read before
    // the user's row narrows it, the business unit default follows that row, and the colour
    // corrections follow both colour reads.
    EjecutaIgnorandoErrores({
        [&] { CfgCachePrecargarConfiguracion(true); },
        [&] { m.gMostrarStockenConsultas = SwitchSi(Cfg(QStringLiteral("MostrarStockenConsultas"))); },
        [&] { m.gTituloClientes = Cfg(QStringLiteral("TituloClientes")).trimmed(); },
        [&] { m.gTituloProveedores = Cfg(QStringLiteral("TituloProveedores")).trimmed(); },
        [&] { m.gExigeClaveConsultaLike = SwitchSi(Cfg(QStringLiteral("EXIGECLAVECONSULTALIKEARTICULOS"))); },
        [&] { s.gCantidadDecimales = Cfg(QStringLiteral("CantidadDecimales")); },
        [&] {
            if (!EsProgramaDeVentas(s.gNombrePrograma)) return;
            const QString ventas = Cfg(QStringLiteral("CantidadDecimalesVentas"));
            // The sales figure replaces the general one only when positive: with "2" in general
            // and "3" for sales the session gets "3", with "0" for sales it keeps "2".
            if (ValorNumerico(ventas) > 0) s.gCantidadDecimales = ventas;
        },
        [&] { m.gUsaFacturaProforma = SwitchSi(Cfg(QStringLiteral("UsaFacturaProforma"))); },
        [&] { m.gUsaCCosto = SwitchSi(Cfg(QStringLiteral("USACCOSTO"))); },
        [&] { m.gUsaStkStockUdkg = SwitchSi(Cfg(QStringLiteral("USA_STK_STOCK_UDKG"))); },
        // The user's own row: business unit and the pro-forma right.
        [&] {
            Recordset rs;
            if (!base.AbreRecordset(QStringLiteral("Select * from ta_usuarios  with(nolock)  where Nombre = ?"), rs,
                                    Cursor::SoloAdelante, Bloqueo::SoloLectura, {s.gUsuarioSistema}))
                LanzaErrorBase(base);
            // Without a row for the user, the business unit and the pro-forma switch stay as they
            // were.
            if (rs.vacio()) return;
            s.gUNegocio = DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("UNegocio"))).toString();
            // The setting and the user's right must both be on. With the setting off the column is
            // not even looked at; a null right raises error 94 and ends this step before the
            // switch is changed.
            if (m.gUsaFacturaProforma) {
                const QVariant v = rs.valor(QStringLiteral("verproforma"));
                if (v.isNull()) throw ErrorEjecucion(94, QStringLiteral("Uso no valido de Null"));
                m.gUsaFacturaProforma = v.toBool();
            }
        },
        [&] { if (s.gUNegocio.isEmpty()) s.gUNegocio = QStringLiteral("   1"); },
        [&] { m.gUnidadM3 = Cfg(QStringLiteral("UNIDADDEMEDIDA_M3")).trimmed(); },
        [&] { m.gUnidadBL = Cfg(QStringLiteral("UNIDADDEMEDIDA_BL")).trimmed(); },
        [&] { m.gUnidadKG = Cfg(QStringLiteral("UNIDADDEMEDIDA_KG")).trimmed(); },
        [&] { s.gPeriodo = Entero(Cfg(QStringLiteral("PERIODO"))); },
        [&] { m.gRazonSocialPorUneg = SwitchSiRecortado(Cfg(QStringLiteral("RazonSocialPorUneg"))); },
        [&] { fondo = Color(Cfg(QStringLiteral("CFondo"))); },
        [&] { letra = Color(Cfg(QStringLiteral("CLetra"))); },
        // Field colours: never the same for text and background.
        [&] {
            if (fondo == letra) {
                // The replacement colours are written back to the configuration, unlike the two
                // background corrections in the steps that follow, which last for the session
                // only.
                GrabaDfg(QStringLiteral("CFondo"), ColorWin::RGB(230, 243, 255), QString(), false, kGrupoDatos, true);
                GrabaDfg(QStringLiteral("CLetra"), 0, QString(), false, kGrupoDatos, true);
                fondo = ColorWin::RGB(230, 243, 255);
            }
        },
        [&] { if (fondo == ColorWin::RGB(0, 255, 255)) fondo = ColorWin::RGB(230, 243, 255); },
        [&] { if (fondo == 0) fondo = ColorWin::RGB(255, 252, 229); },
        [&] { m.gMaderera = SwitchNoNo(Cfg(QStringLiteral("MADERERA"))); },
        [&] { m.gMadTiras = Cfg(QStringLiteral("MAD_TIRAS")).trimmed(); },
        [&] { s.gUtilizarFechaDia = SwitchSi(Cfg(QStringLiteral("UTILIZARFECHADIA"))); },
        [&] { m.gAsignaLoteIng = SwitchSi(Cfg(QStringLiteral("AsignacionAutomaticaDeLoteING"))); },
        [&] { m.gAsignaLoteIngOP = SwitchSi(Cfg(QStringLiteral("AsignacionAutomaticaDeLoteINGOP"))); },
    });
    // Copied after the steps, so that the packed values here and the converted ones in the session
    // both come from the corrected colours.
    m.gCFondo = fondo;
    m.gCLetra = letra;
    s.gCFondo = ColorWin::AColor(fondo);
    s.gCLetra = ColorWin::AColor(letra);
}
