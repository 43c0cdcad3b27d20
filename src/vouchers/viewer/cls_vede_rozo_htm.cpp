#include "vouchers/viewer/cls_vede_rozo_htm.h"

#include "pages/marco_pagina.h"
#include "platform/utilidades.h"

#include <QDir>

void clsVedeRozo_HTM::writeStyleCSS(const QString &strDirectorio)
{
    EscribeHojaEstilo(strDirectorio, QStringLiteral("Style_VedeROZO.css"), LineasEstiloDetalle());
}

QString clsVedeRozo_HTM::getCabeceraHTML(const QString &Titulo, bool blnWithFrames, const QDate &hoy) const
{
    return CabeceraHTML(FamiliaCabecera::Detalle, Titulo, blnWithFrames, hoy);
}

QString CarpetaPaginasDetalle(const QString &carpetaTrabajo)
{
    const QString carpeta = DLL_Utilidades::CarpetaConBarra(carpetaTrabajo) + QStringLiteral("detalle");
    QDir().mkpath(carpeta);
    return DLL_Utilidades::CarpetaConBarra(carpeta);
}
