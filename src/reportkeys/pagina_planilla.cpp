/*
 * Sets up the temporary files of a planilla page and supplies the colours and alignment used on
 * it. PreparaPaginaPlanilla settles the folder first, because the page path and the style sheet
 * are both built on it, and leaves the resulting paths in EstadoPlanilla. The overloads without a
 * DLL_BaseDatos work on the session's gBase(). An account's colour takes two reads: the account
 * gives a classification code, and that code gives the colour.
 */
#include "reportkeys/pagina_planilla.h"

#include "core/errores.h"
#include "core/exportar.h"
#include "core/hoja_estilo.h"
#include "core/sesion.h"
#include "pages/archivo_pagina.h"
#include "platform/basedatos.h"
#include "platform/error_ejecucion.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"


QString NombrePaginaPlanilla(const QDateTime &momento)
{
    const QDate d = momento.date();
    const QTime t = momento.time();
    // Without padding, different days can give the same digits: 1 November and 11 January 2024
    // both start as C1112024. The reservation in PreparaPaginaPlanilla deals with a name already
    // taken.
    return QStringLiteral("C%1%2%3%4%5%6.htm")
        .arg(d.day())
        .arg(d.month())
        .arg(d.year())
        .arg(t.hour())
        .arg(t.minute())
        .arg(t.second());
}

void PreparaPaginaPlanilla(EstadoPlanilla &estado, const QDateTime &momento)
{
    estado.DirTemp = DLL_Utilidades::CarpetaConBarra(DLL_Sistema::CarpetaTemporal());
    const QString nombre = NombrePaginaPlanilla(momento);
    const QString reservado = ReservaArchivoPagina(estado.DirTemp, nombre);
    // When no file could be reserved the state still gets a path, the plain name; Registra
    // receives the reserved text itself, not this fallback.
    estado.ArchTemp = reservado.isEmpty() ? estado.DirTemp + nombre : reservado;
    PaginasCorrida::Registra(reservado);
    estado.ArchivoParaMail = estado.ArchTemp;
    writeStyleCSS(estado, estado.DirTemp);
}


QStringList LineasEstiloPlanilla(const QList<QPair<QString, QString>> &clasificaciones)
{
    return LineasHojaEstilo(HojaEstilo::Planilla, clasificaciones);
}

void writeStyleCSS(EstadoPlanilla &estado, const QString &strDirectorio)
{
    writeStyleCSS(estado, Contexto().gBase(), strDirectorio);
}

void writeStyleCSS(EstadoPlanilla &estado, DLL_BaseDatos &base, const QString &strDirectorio)
{
    const QString ruta = DLL_Utilidades::CarpetaConBarra(strDirectorio) + QStringLiteral("Style_VedeROZO.css");
    estado.ArchivoEstilo = ruta;
    // When the classifications cannot be read the sheet is written without
    // their lines; a sheet that cannot be written is passed over.
    GrabaHojaEstilo(ruta, LineasHojaEstilo(HojaEstilo::Planilla, LeeClasificacionesEstilo(base)));
}

QString ColorARGB(const QString &Color)
{
    return ColorHTML(Color);
}

void ObtenerClasificacion(const QString &Cuenta, QString &codigo, QString &Color)
{
    ObtenerClasificacion(Contexto().gBase(), Cuenta, codigo, Color);
}

void ObtenerClasificacion(DLL_BaseDatos &base, const QString &Cuenta, QString &codigo, QString &Color)
{
    if (Cuenta.isEmpty()) return;
    Recordset cuenta;
    if (!base.AbreRecordset(QStringLiteral("select * from ma_cuentasadic where codigo=?"), cuenta, Cursor::SoloAdelante,
                            Bloqueo::SoloLectura, {Cuenta}))
        LanzaErrorBase(base);
    if (cuenta.BOF()) return;
    // A Null or blank classification leaves codigo empty, and Color then keeps what the caller
    // passed in.
    codigo = DLL_Utilidades::ValorNoNulo(cuenta.valor(QStringLiteral("clasificacion"))).toString().trimmed();
    base.CierraRecordset(cuenta);
    if (codigo.isEmpty()) return;
    Recordset clasificacion;
    // The lookup uses the formatted code, while the caller gets codigo back only trimmed.
    if (!base.AbreRecordset(QStringLiteral("select * from ta_clasificaciones where codigo=?"), clasificacion,
                            Cursor::SoloAdelante, Bloqueo::SoloLectura, {DLL_Utilidades::FormateaCodigo(codigo, 4)}))
        LanzaErrorBase(base);
    if (!clasificacion.BOF())
        Color = DLL_Utilidades::ValorNoNulo(clasificacion.valor(QStringLiteral("Color"))).toString();
}

bool AlineadoDerecha(int Tipo)
{
    // A type number missing from this list goes left, so a further numeric type has to be added
    // here; Alinear follows.
    switch (Tipo) {
    case 2: case 3: case 4: case 5: case 6: case 14: case 16: case 17: case 18: case 19: case 20: case 21: case 131:
        return true;
    default:
        return false;
    }
}

QString Alinear(int Tipo)
{
    return AlineadoDerecha(Tipo) ? QStringLiteral(" ALIGN=Right ") : QStringLiteral(" ALIGN=left ");
}
