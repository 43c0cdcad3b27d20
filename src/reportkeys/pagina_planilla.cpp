#include "reportkeys/pagina_planilla.h"

#include "core/errores.h"
#include "core/exportar.h"
#include "core/sesion.h"
#include "pages/archivo_pagina.h"
#include "pages/escritor_pagina.h"
#include "platform/basedatos.h"
#include "platform/error_ejecucion.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"

#include <vector>

QString NombrePaginaPlanilla(const QDateTime &momento)
{
    const QDate d = momento.date();
    const QTime t = momento.time();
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
    estado.ArchTemp = reservado.isEmpty() ? estado.DirTemp + nombre : reservado;
    PaginasCorrida::Registra(reservado);
    estado.ArchivoParaMail = estado.ArchTemp;
    writeStyleCSS(estado, estado.DirTemp);
}


QStringList LineasEstiloPlanilla(const QList<QPair<QString, QString>> &clasificaciones)
{
    QStringList l{
        QStringLiteral("/* Davizur id Ezozidoduzi: style sheet */"),
        QStringLiteral("/* Define colores, fuentes y atributos de estilo  */"),
        QStringLiteral("/* Background de pagina */"),
        QStringLiteral("body { background-color: #FFFFFF }"),
        QStringLiteral("/* Colores de los enlaces */"),
        QStringLiteral("A:active { COLOR: red; text-decoration: none}"),
        QStringLiteral("A:link { COLOR: black; text-decoration: none }"),
        QStringLiteral("A:visited { COLOR: black; text-decoration: none }"),
        QStringLiteral("A {COLOR: black; text-decoration: none }"),
        QStringLiteral("/* Colores generales */"),
        QStringLiteral(".Header { background: #EEEEEE; font-size: 17; FONT-WEIGHT: bolder; color: black;}"),
        QStringLiteral(".SubroutineHeader { COLOR: #3333cc; FONT-SIZE: 15; FONT-WEIGHT: bolder; Text-Decoration: Underline;}"),
        QStringLiteral("/* Colores de tabla */"),
        QStringLiteral(".TableCaptionPrincipal { background: #000000; font-size: 12; FONT-FAMILY: Verdana; color: #FFFFFF;}"),
        QStringLiteral(".TableTitulo{ background: #000066; font-size: 11; FONT-FAMILY: Verdana; Text-Decoration: Bold; color: #FFFFFF; }"),
        QStringLiteral(".TableCaption { background: #000066; font-size: 10; FONT-FAMILY: Verdana; color: #FFFFFF;}"),
        QStringLiteral(".TableSubcaption { background: #EEEEEE; font-size: 12; FONT-WEIGHT: bolder; color: #AA00AA;}"),
        QStringLiteral(".TableDetalles{ Border=0 CellPadding=3 CellSpacing=1;}"),
        QStringLiteral(".TableRow{ background: #E6E6E6; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"),
        QStringLiteral(".TableRow2{ background: #f0dab9; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"),
        QStringLiteral(".TableRowPar{ background: #E6E6E6; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"),
        QStringLiteral(".TableRowImpar{ background: white; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"),
    };
    for (const auto &[codigo, color] : clasificaciones) {
        QString html;
        try {
            html = ColorARGB(color.trimmed());
        } catch (const ErrorEjecucion &) {
            continue;   // a colour that is not a number gets no line
        }
        l << ReglaClasificacion(codigo, html);
    }
    l << QStringLiteral(".TableRowAbierto{  font-size: 10; FONT-FAMILY: Verdana; font-color: black;}")
      << QStringLiteral(".TableRowColor { background: #FFFFFF; }")
      << QStringLiteral(".RowHeader { background: #EEEEFF;}")
      << QStringLiteral(".TableCABDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Bold;}")
      << QStringLiteral(".TableRowDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Italic;}")
      << QStringLiteral(".TableCabeceraCaption{ font-size: 11; FONT-FAMILY: arial; font-color: black; Text-Decoration: Bold;}")
      << QStringLiteral(".TableCabeceraValor{ font-size: 10; FONT-FAMILY: arial; font-color: black; Text-Decoration: Bold;}")
      << QStringLiteral(".TableCABpIE{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Bold;}")
      << QStringLiteral("/* Barra de navegacion */")
      << QStringLiteral(".BotonEnabled {background-color:#EEEEFF; color:#0000FF;}")
      << QStringLiteral(".BotonDisabled {background-color:#CCCCFF; color:#000000;}");
    return l;
}

void writeStyleCSS(EstadoPlanilla &estado, const QString &strDirectorio)
{
    writeStyleCSS(estado, Contexto().gBase(), strDirectorio);
}

void writeStyleCSS(EstadoPlanilla &estado, DLL_BaseDatos &base, const QString &strDirectorio)
{
    const QString ruta = DLL_Utilidades::CarpetaConBarra(strDirectorio) + QStringLiteral("Style_VedeROZO.css");
    estado.ArchivoEstilo = ruta;

    // The classifications in the order the database gives them; when they
    // cannot be read the sheet is written without their lines.
    QList<QPair<QString, QString>> clasificaciones;
    Recordset rs;
    if (base.AbreRecordset(QStringLiteral("select * from ta_clasificaciones"), rs)) {
        for (; !rs.Eof(); rs.MoveNext())
            clasificaciones.append({DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("codigo"))).toString(),
                                    DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("Color"))).toString()});
        base.CierraRecordset(rs);
    }

    const QStringList lineas = LineasEstiloPlanilla(clasificaciones);
    EscritorPagina w;
    std::vector<Paso> pasos;
    pasos.emplace_back([&] { w.Abre(ruta, EscritorPagina::Contenido::Texto); });
    for (const QString &linea : lineas) pasos.emplace_back([&w, &linea] { w.Linea(Marcado(linea)); });
    pasos.emplace_back([&] { w.Cierra(); });
    EjecutaIgnorandoErrores(pasos);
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
    codigo = DLL_Utilidades::ValorNoNulo(cuenta.valor(QStringLiteral("clasificacion"))).toString().trimmed();
    base.CierraRecordset(cuenta);
    if (codigo.isEmpty()) return;
    Recordset clasificacion;
    if (!base.AbreRecordset(QStringLiteral("select * from ta_clasificaciones where codigo=?"), clasificacion,
                            Cursor::SoloAdelante, Bloqueo::SoloLectura, {DLL_Utilidades::FormateaCodigo(codigo, 4)}))
        LanzaErrorBase(base);
    if (!clasificacion.BOF())
        Color = DLL_Utilidades::ValorNoNulo(clasificacion.valor(QStringLiteral("Color"))).toString();
}

bool AlineadoDerecha(int Tipo)
{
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
