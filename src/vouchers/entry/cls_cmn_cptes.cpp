#include "vouchers/entry/cls_cmn_cptes.h"

#include "core/configuracion.h"
#include "core/formato.h"
#include "core/mas_usadas.h"
#include "platform/utilidades.h"

#include <cmath>

ClsCmnCptes::ClsCmnCptes()
{
    PorcentajeIVA = DLL_Utilidades::ConvierteMoneda(Cfg(QStringLiteral("PIVA"))).aDouble();
    AsientosXStockActivo = LecturaCfg::SwitchSi(Cfg(QStringLiteral("AsientosXStock")));
    EntregadoMostradorActivo = LecturaCfg::SwitchSi(Cfg(QStringLiteral("entregado_mostrador")));
    gLenDesc = LargoDescripcion(Cfg(QStringLiteral("LenDescripcion")));
}

qint16 LargoDescripcion(const QString &valor)
{
    // Rounded half to even; a length that is no positive number is the
    // default one, and none goes past what the property holds.
    const double n = std::nearbyint(ValorNumerico(valor));
    if (!(n >= 1)) return 100;
    if (n > 32767) return 32767;
    return qint16(n);
}

bool EsLineaUsada(const GrillaLineas &grilla, int fila)
{
    return fila >= 1 && !grilla.TextMatrix(fila, 0).trimmed().isEmpty();
}

int CuentaLineasUsadas(const GrillaLineas *grilla)
{
    if (!grilla) return 0;
    int n = 0;
    for (int f = 1; f < grilla->Rows(); ++f)
        if (EsLineaUsada(*grilla, f)) ++n;
    return n;
}
