/*
 * Dresses the detail pages and answers questions about account levels, handing the work to shared
 * helpers. No method keeps state, so calls may come in any order. The style sheet has to be
 * written into the folder of the page that uses it, which is the folder CarpetaPaginasDetalle
 * returns.
 */
#include "vouchers/viewer/cls_vede_rozo_htm.h"

#include "core/sesion.h"
#include "pages/marco_pagina.h"
#include "platform/utilidades.h"
#include "vouchers/viewer/pagina_ncpe.h"

#include <QDir>

void clsVedeRozo_HTM::writeStyleCSS(const QString &strDirectorio)
{
    EscribeHojaEstilo(strDirectorio, QStringLiteral("Style_VedeROZO.css"), LineasEstiloDetalle());
}

QString clsVedeRozo_HTM::getCabeceraHTML(const QString &Titulo, bool blnWithFrames, const QDate &hoy) const
{
    return CabeceraHTML(FamiliaCabecera::Detalle, Titulo, blnWithFrames, hoy);
}

void clsVedeRozo_HTM::writeHTML(const QString &strNombreArchivo, const QString &Titulo, const QString &Subtitulo,
                                const QString &Fecha_Desde, const QString &Fecha_Hasta, const QString &Cuenta_Desde,
                                const QString &Cuenta_Hasta, const QString &NombreLike, const QString &Tc_Origen,
                                const QString &Suc_Origen, const QString &Numero_Origen, const QString &Letra_Origen,
                                const QStringList &Estados)
{
    PaginaNotasCredito(Contexto().gBase(),
                       {Titulo, Subtitulo, Fecha_Desde, Fecha_Hasta, Cuenta_Desde, Cuenta_Hasta, NombreLike, Tc_Origen,
                        Suc_Origen, Numero_Origen, Letra_Origen, Estados})
        .Generar(strNombreArchivo);
}

QString clsVedeRozo_HTM::ObtenerColorNivel(const QString &Cuenta) const
{
    // The level positions are asked for again at each call, here and in the two methods below, so
    // no copy kept in this class can fall behind the settings.
    return ColorNivelCuenta(Cuenta, LeePosicionesNivelesCuentas());
}

qint16 clsVedeRozo_HTM::ObtenerProximaCuenta(const QString &Cuenta) const
{
    return qint16(ProximaCuentaNivel(Cuenta, LeePosicionesNivelesCuentas()));
}

qint16 clsVedeRozo_HTM::ObtenerAnteriorCuenta(const QString &Cuenta) const
{
    return qint16(AnteriorCuentaNivel(Cuenta, LeePosicionesNivelesCuentas()));
}

QString CarpetaPaginasDetalle(const QString &carpetaTrabajo)
{
    // CarpetaConBarra is applied before the subfolder is added and again on the result, so callers
    // append a file name directly. mkpath also accepts a folder that already exists, so this can
    // run before each page.
    const QString carpeta = DLL_Utilidades::CarpetaConBarra(carpetaTrabajo) + QStringLiteral("detalle");
    QDir().mkpath(carpeta);
    return DLL_Utilidades::CarpetaConBarra(carpeta);
}
