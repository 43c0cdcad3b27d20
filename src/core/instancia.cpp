/*
 * Holds one process-wide lock file whose state answers whether another copy is running.
 */
#include "core/instancia.h"

#include "platform/sistema.h"

#include <QDir>
#include <QLockFile>

#include <memory>

namespace {

struct Marca {
    QString archivo;
    std::unique_ptr<QLockFile> lock;
};

Marca &marca()
{
    static Marca m;
    return m;
}

} // namespace

QString ArchivoInstancia()
{
    return QDir(DLL_Sistema::CarpetaDatosUsuario()).filePath(QStringLiteral("V_TESKA.instancia"));
}

bool MarcaInstancia()
{
    Marca &m = marca();
    const QString archivo = ArchivoInstancia();
    // Repeated calls keep the lock already held; trying it through a second QLockFile would fail
    // against our own.
    if (m.lock && m.archivo == archivo && m.lock->isLocked()) return true;
    auto nueva = std::make_unique<QLockFile>(archivo);
    // Only a copy that is no longer running leaves a stale mark, whatever its age.
    nueva->setStaleLockTime(0);
    // The stored mark is replaced only after the new lock is taken.
    if (!nueva->tryLock(0)) return false;
    m.lock = std::move(nueva);
    m.archivo = archivo;
    return true;
}

bool OtraInstanciaEnCurso()
{
    return !MarcaInstancia();
}
