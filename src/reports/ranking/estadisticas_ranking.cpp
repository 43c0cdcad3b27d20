/*
 * Builds each statistics rebuild as a closure over one clearing and one filling statement, and
 * registers it under the name that the ranking run's EXEC uses.
 */
#include "reports/ranking/estadisticas_ranking.h"

#include "platform/basedatos.h"
#include "reports/ranking/sentencias_estadisticas.h"

namespace {

Procedimiento reconstruyeEstadisticasRanking(const QString &nombre, const char *borra, const char *llena)
{
    return [nombre, borra, llena](DLL_BaseDatos &base, const QVariantList &args, ResultadoProcedimiento &,
                                  QString *error) {
        // One argument is required, compared trimmed and without case: ' v ' passes, while none,
        // two or 'C' fail before a statement runs.
        if (args.size() != 1 || args.first().toString().trimmed().compare(QStringLiteral("V"), Qt::CaseInsensitive) != 0) {
            if (error) *error = QStringLiteral("%1: solo se reconstruyen las estadisticas de ventas ('V')").arg(nombre);
            return false;
        }
        return base.EjecutaLote({QString::fromLatin1(borra), QString::fromLatin1(llena)});
    };
}

} // namespace

void RegistraProcedimientosRanking()
{
    using namespace SentenciasEstadisticas;
    // These names must match the EXEC texts in corrida_ranking.cpp.
    const QString paso1 = QStringLiteral("QX_RECONS_ESTADISTICAS_PASO1");
    const QString mes = QStringLiteral("QX_RECONS_ESTADISTICAS_MES_PASO1");
    RegistroProcedimientos::registra(paso1, reconstruyeEstadisticasRanking(paso1, kBorraVentas, kLlenaVentas));
    RegistroProcedimientos::registra(mes, reconstruyeEstadisticasRanking(mes, kBorraVentasMes, kLlenaVentasMes));
}
