/*
 * Scans a file of fixed-length records for the first one that belongs to this computer and user
 * and, if a name is given, to that printer. RutaComanderas picks the file and LeeConfigComandera
 * walks it from the start, leaving its result in gRegistroComandera.
 */
#include "printing/dispatch/comandera_config.h"

#include "platform/sistema.h"
#include "platform/utilidades.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

RegistroComandera gRegistroComandera;

QString RutaComanderas()
{
    static const QString nombre = QStringLiteral("Comanderas.cfg");
    const QString enDatos = QDir(DLL_Sistema::CarpetaDatos()).filePath(nombre);
    if (QFileInfo(enDatos).isFile()) return enDatos;
    return QDir(DLL_Sistema::CarpetaPrograma()).filePath(nombre);
}

void LeeConfigComandera(bool &Encontrada, const QString &NombreComandera)
{
    QFile archivo(RutaComanderas());
    if (!archivo.open(QIODevice::ReadOnly)) return;
    // Whole-number division: a shorter piece at the end of the file is not counted as a record.
    const qint64 registros = archivo.size() / RegistroComandera::kLargo;
    const QString puesto = (DLL_Sistema::NombreEquipo() + u'|' + DLL_Sistema::NombreUsuario()).trimmed();
    const QString buscada = NombreComandera.trimmed();
    for (qint64 n = 0; n < registros; ++n) {
        if (!archivo.seek(n * RegistroComandera::kLargo)) continue;
        const QByteArray bytes = archivo.read(RegistroComandera::kLargo);
        if (bytes.size() != RegistroComandera::kLargo) continue;
        // The global is filled before the record is checked, so after a miss it holds the last
        // record read. Callers must go by Encontrada.
        gRegistroComandera = RegistroComandera::DesdeBytes(bytes);
        const QString nombre = DLL_Utilidades::QuitaNulos(gRegistroComandera.Nombre);
        if (DLL_Utilidades::QuitaNulos(gRegistroComandera.Puesto).compare(puesto, Qt::CaseInsensitive) != 0) continue;
        if (nombre.isEmpty()) continue;
        if (!buscada.isEmpty() && nombre.compare(buscada, Qt::CaseInsensitive) != 0) continue;
        Encontrada = true;
        return;
    }
}
