/*
 * Creates the program's shared components on first request, releases them in a fixed order, and
 * gives access to the context that owns them. Each accessor fills its own pointer, while
 * components from elsewhere add a release function through registraLiberacion. Both kinds meet in
 * libera, which sorts them by place and releases those below a limit. Contexto hands out the
 * context set by FijaContexto, or a default one.
 */
#include "core/sesion.h"

#include <algorithm>
#include <limits>

// Outer spaces are trimmed before the cut to 50, so "pc1" and "ana " give "PC1|ANA".
QString ArmaIdentidadPuesto(const QString &equipo, const QString &usuario)
{
    QString id = (equipo.toUpper() + u'|' + usuario.toUpper()).trimmed();
    if (id.size() > 50) id.truncate(50);
    return id;
}

QString IdentidadPuestoSistema()
{
    return DLL_Sistema::NombreEquipo() + u'|' + DLL_Sistema::NombreUsuario();
}

QString EstadoSesion::tablaConfiguracion() const
{
    const QString t = gTablaConfiguracion.trimmed();
    return t.isEmpty() ? QStringLiteral("TA_CONFIGURACION") : t;
}

ContextoAplicacion::ContextoAplicacion() = default;
// The ordered release runs here because the members' own destruction would follow their
// declaration order and would not call the registered functions.
ContextoAplicacion::~ContextoAplicacion() { Libera(); }

DLL_BaseDatos &ContextoAplicacion::gBase()
{
    if (!base_) base_ = std::make_unique<DLL_BaseDatos>();
    return *base_;
}

DLL_BaseDatos &ContextoAplicacion::gBaseEstadisticas()
{
    if (!estadisticas_) estadisticas_ = std::make_unique<DLL_BaseDatos>();
    return *estadisticas_;
}

DLL_Utilidades &ContextoAplicacion::gUtil()
{
    if (!util_) util_ = std::make_unique<DLL_Utilidades>();
    return *util_;
}

DLL_Sistema &ContextoAplicacion::gSistema()
{
    if (!sistema_) sistema_ = std::make_unique<DLL_Sistema>();
    return *sistema_;
}

DLL_Print &ContextoAplicacion::gImpresion()
{
    if (!impresion_) {
        impresion_ = std::make_unique<DLL_Print>();
        impresion_->pPathSistema = DLL_Utilidades::CarpetaConBarra(DLL_Sistema::CarpetaPrograma());
    }
    // Reports read the work-table rows of this workstation.
    impresion_->Usuario = sesion.gIdentidadPuesto;
    // Set on every call, not just at creation, so a change of identity in the session reaches an
    // existing component.
    return *impresion_;
}

DLL_ArchivoIni &ContextoAplicacion::gIni()
{
    if (!ini_) ini_ = std::make_unique<DLL_ArchivoIni>();
    return *ini_;
}

void ContextoAplicacion::registraLiberacion(int orden, const QString &nombre, std::function<void()> libera)
{
    externas_.push_back({orden, nombre, std::move(libera)});
}

QStringList ContextoAplicacion::LiberaAlCierre() { return libera(OrdenLiberacion::AlFinal); }

QStringList ContextoAplicacion::Libera() { return libera(std::numeric_limits<int>::max()); }

// Releases, lowest place first, every instance placed before `hastaOrden`.
QStringList ContextoAplicacion::libera(int hastaOrden)
{
    // The loop walks this copy, so a release function may register something new without
    // disturbing it.
    std::vector<Liberacion> todas = externas_;
    auto propia = [&](int orden, const char *nombre, auto &instancia) {
        // The pointer is captured by reference, so the instance stays usable until its turn comes.
        if (instancia) todas.push_back({orden, QLatin1StringView(nombre), [&instancia] { instancia.reset(); }, true});
    };
    propia(OrdenLiberacion::gIni, "gIni", ini_);
    propia(OrdenLiberacion::gUtil, "gUtil", util_);
    propia(OrdenLiberacion::gBase, "gBase", base_);
    propia(OrdenLiberacion::gSistema, "gSistema", sistema_);
    propia(OrdenLiberacion::gImpresion, "gImpresion", impresion_);
    propia(OrdenLiberacion::AlFinal, "gBaseEstadisticas", estadisticas_);
    // Equal places keep their order of entry: registered components go before the context's own,
    // in the order they registered.
    std::stable_sort(todas.begin(), todas.end(),
                     [](const Liberacion &a, const Liberacion &b) { return a.orden < b.orden; });
    QStringList hechas;
    externas_.clear();
    for (Liberacion &l : todas) {
        // With the limit at AlFinal (1000), gImpresion at 80 goes and gBaseEstadisticas at 1000
        // stays. A kept own instance needs no new entry, as its pointer is still set for the next
        // pass. Registered releases that have run are forgotten, so a component created again must
        // register again.
        if (l.orden >= hastaOrden) {
            if (!l.propia) externas_.push_back(l);   // registered again for the end
            continue;
        }
        if (l.libera) l.libera();
        hechas.append(l.nombre);
    }
    return hechas;
}

namespace {
ContextoAplicacion *gContexto = nullptr;
}

ContextoAplicacion &Contexto()
{
    if (!gContexto) {
        static ContextoAplicacion porDefecto;
        gContexto = &porDefecto;
    }
    return *gContexto;
}

// The context is not owned and must outlive its use here; null brings back the default one.
void FijaContexto(ContextoAplicacion *c) { gContexto = c; }
