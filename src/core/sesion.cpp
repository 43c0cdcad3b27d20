#include "core/sesion.h"

#include <algorithm>

QString ArmaIdentidadPuesto(const QString &equipo, const QString &usuario)
{
    QString id = (equipo.toUpper() + u'|' + usuario.toUpper()).trimmed();
    if (id.size() > 50) id.truncate(50);
    return id;
}

QString EstadoSesion::tablaConfiguracion() const
{
    const QString t = gTablaConfiguracion.trimmed();
    return t.isEmpty() ? QStringLiteral("TA_CONFIGURACION") : t;
}

ContextoAplicacion::ContextoAplicacion() = default;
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

DLL_ArchivoIni &ContextoAplicacion::gIni()
{
    if (!ini_) ini_ = std::make_unique<DLL_ArchivoIni>();
    return *ini_;
}

void ContextoAplicacion::registraLiberacion(int orden, const QString &nombre, std::function<void()> libera)
{
    externas_.push_back({orden, nombre, std::move(libera)});
}

QStringList ContextoAplicacion::Libera()
{
    QStringList hechas;
    // The higher layers' components first, in their order; then the
    // statistics database, the main database, the utilities, the system
    // services and the settings-file reader.
    std::stable_sort(externas_.begin(), externas_.end(),
                     [](const Liberacion &a, const Liberacion &b) { return a.orden < b.orden; });
    for (Liberacion &l : externas_) {
        if (l.libera) l.libera();
        hechas.append(l.nombre);
    }
    externas_.clear();
    if (estadisticas_) { estadisticas_.reset(); hechas.append(QStringLiteral("gBaseEstadisticas")); }
    if (base_) { base_.reset(); hechas.append(QStringLiteral("gBase")); }
    if (util_) { util_.reset(); hechas.append(QStringLiteral("gUtil")); }
    if (sistema_) { sistema_.reset(); hechas.append(QStringLiteral("gSistema")); }
    if (ini_) { ini_.reset(); hechas.append(QStringLiteral("gIni")); }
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

void FijaContexto(ContextoAplicacion *c) { gContexto = c; }
