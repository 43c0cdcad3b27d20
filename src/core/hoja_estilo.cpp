/*
 * Builds the CSS text of the generated pages and puts it on disk in separate steps.
 * LeeClasificacionesEstilo turns database rows into pairs of code and colour, LineasHojaEstilo
 * weaves those pairs into the fixed rules of one page family, and GrabaHojaEstilo encodes the
 * finished lines and swaps the file in. The steps share no state: the caller carries the result of
 * one to the next, and a sheet without classifications needs no database.
 */
#include "core/hoja_estilo.h"

#include "core/exportar.h"
#include "platform/basedatos.h"
#include "platform/error_ejecucion.h"
#include "platform/utilidades.h"

#include <QSaveFile>
#include <QStringEncoder>

// Appends the rules in the order the sheet shows them: head, captions, row colours,
// classifications, common tail. Clientes gets its 31 lines from 13 of head, 4 of captions, 3 of
// rows and 11 of tail, so a rule added to a shared block also changes the counts noted beside
// HojaEstilo.
QStringList LineasHojaEstilo(HojaEstilo hoja, const ClasificacionesEstilo &clasificaciones)
{
    const bool clientes = hoja == HojaEstilo::Clientes;
    const bool planilla = hoja == HojaEstilo::Planilla;
    const bool conClasificaciones = planilla || hoja == HojaEstilo::Exportacion;
    // The report-key pages' sheet spells its two comments without accents.
    const QString pagina = planilla ? QStringLiteral("pagina") : QStringLiteral("página");
    const QString navegacion = planilla ? QStringLiteral("navegacion") : QStringLiteral("navegación");
    // Both values go in through a single arg call, so text put in for %1 is not searched again for
    // %2.
    const auto fila = [](const char *clase, const char *fondo) {
        return QStringLiteral(".%1{ background: %2; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}")
            .arg(QLatin1StringView(clase), QLatin1StringView(fondo));
    };

    QStringList l;
    l << (clientes ? QStringLiteral("/* Vareziduzuda RUZA style sheet */")
                   : QStringLiteral("/* Davizur id Ezozidoduzi: style sheet */"))
      << QStringLiteral("/* Define colores, fuentes y atributos de estilo  */")
      << QStringLiteral("/* Background de %1 */").arg(pagina)
      << QStringLiteral("body { background-color: #FFFFFF }")
      << QStringLiteral("/* Colores de los enlaces */")
      << QStringLiteral("A:active { COLOR: red; text-decoration: none}")
      << QStringLiteral("A:link { COLOR: black; text-decoration: none }")
      << QStringLiteral("A:visited { COLOR: black; text-decoration: none }")
      << QStringLiteral("A {COLOR: black; text-decoration: none }")
      << QStringLiteral("/* Colores generales */")
      << QStringLiteral(".Header { background: #EEEEEE; font-size: 17; FONT-WEIGHT: bolder; color: black;}")
      << QStringLiteral(".SubroutineHeader { COLOR: #3333cc; FONT-SIZE: 15; FONT-WEIGHT: bolder; Text-Decoration: Underline;}")
      << QStringLiteral("/* Colores de tabla */");
    // This extra caption brings the fixed part of Planilla to 33 lines; Exportacion also reaches
    // 33, through its TableNormal row.
    if (planilla)
        l << QStringLiteral(".TableCaptionPrincipal { background: #000000; font-size: 12; FONT-FAMILY: Verdana; color: #FFFFFF;}");
    l << QStringLiteral(".TableTitulo{ background: #000066; font-size: 11; FONT-FAMILY: Verdana; Text-Decoration: Bold; color: #FFFFFF; }")
      << QStringLiteral(".TableCaption { background: #000066; font-size: 10; FONT-FAMILY: Verdana; color: #FFFFFF;}")
      << QStringLiteral(".TableSubcaption { background: #EEEEEE; font-size: 12; FONT-WEIGHT: bolder; color: #AA00AA;}")
      << QStringLiteral(".TableDetalles{ Border=0 CellPadding=3 CellSpacing=1;}");
    // The row colours: each family its own.
    switch (hoja) {
    case HojaEstilo::Clientes:
        l << fila("TableRow", "#EEEEEE") << fila("TableRow2", "#f0dab9")
          << QStringLiteral(".TableRow3{  font-size: 10; FONT-FAMILY: Verdana; font-color: black;}");
        break;
    case HojaEstilo::Articulos:
        l << fila("TableRow", "#34cccc") << fila("TableRow2", "#EEEEEE");
        break;
    case HojaEstilo::Detalle:
        l << fila("TableRow", "#34cccc");
        break;
    case HojaEstilo::Planilla:
    case HojaEstilo::Exportacion:
        l << fila("TableRow", "#E6E6E6") << fila("TableRow2", "#f0dab9") << fila("TableRowPar", "#E6E6E6")
          << fila("TableRowImpar", "white");
        if (hoja == HojaEstilo::Exportacion) l << fila("TableNormal", "#E6E6E6");
        break;
    }
    if (conClasificaciones)
        for (const auto &[codigo, color] : clasificaciones) {
            QString html;
            try {
                // ColorHTML reports a text it cannot convert by throwing. The try sits inside the
                // loop so that such a row loses its own rule and not those of the rows after it.
                html = ColorHTML(color.trimmed());
            } catch (const ErrorEjecucion &) {
                continue;   // a colour that is not a number (or none) gets no rule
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
      << QStringLiteral("/* Barra de %1 */").arg(navegacion)
      << QStringLiteral(".BotonEnabled {background-color:#EEEEFF; color:#0000FF;}")
      << QStringLiteral(".BotonDisabled {background-color:#CCCCFF; color:#000000;}");
    return l;
}

// Drops only the rows whose colour is null. A colour that is present but not a number passes here
// and is left out later by LineasHojaEstilo. Repeated codes are kept, so each gives a rule of its
// own.
ClasificacionesEstilo LeeClasificacionesEstilo(DLL_BaseDatos &base)
{
    ClasificacionesEstilo r;
    Recordset rs;
    if (!base.AbreRecordset(QStringLiteral("select * from ta_clasificaciones"), rs)) return r;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QVariant color = rs.valor(QStringLiteral("Color"));
        if (color.isNull()) continue;
        r.append({DLL_Utilidades::ValorNoNulo(rs.valor(QStringLiteral("codigo"))).toString(),
                  DLL_Utilidades::ValorNoNulo(color).toString()});
    }
    base.CierraRecordset(rs);
    return r;
}

bool GrabaHojaEstilo(const QString &ruta, const QStringList &lineas)
{
    // QSaveFile collects the bytes in a temporary file and puts it in place of `ruta` at commit;
    // leaving before that keeps the old sheet.
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QStringEncoder latin1(QStringEncoder::Latin1);
    // The file is opened without the Text flag, so CR LF reaches the disk unchanged on Windows
    // too. join only puts it between lines, hence the one added after the last.
    f.write(latin1.encode(lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    // commit also returns false when an earlier write failed, which is why the result of write is
    // not checked above.
    return f.commit();
}
