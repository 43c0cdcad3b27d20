/*
 * Builds the start page of the main window and writes it to disk; the other methods are short
 * calls into the shared page helpers. LineasPaginaInicio turns its arguments into a list of HTML
 * lines, and writeHTMLInicio hands that list to an EscritorPagina as a series of steps, so that a
 * failure can be answered step by step. The account level methods fetch the level positions
 * through posicionesNiveles on each call and keep no copy.
 */
#include "pages/cls_cons_cptes_vtas.h"

#include "core/archivos.h"
#include "core/errores.h"
#include "pages/escritor_pagina.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"

#include <QUrl>

#include <vector>

namespace {

// A picture of the program folder as an address the page can show, ready
// for a quoted attribute.
QString srcImagen(const QString &ruta)
{
    // Even a fully encoded address may hold "&", which has a meaning of its own in HTML, so the
    // text is escaped after the URL is built.
    return EscapaHtml(QUrl::fromLocalFile(ruta).toString(QUrl::FullyEncoded));
}

} // namespace

void clsConsCptesVtas::writeStyleCSS(const QString &strDirectorioDocumentacion)
{
    EscribeHojaEstilo(strDirectorioDocumentacion, QStringLiteral("Style.css"), LineasEstiloClientes());
}

QString clsConsCptesVtas::getCabeceraHTML(const QString &Titulo, bool blnWithFrames) const
{
    return CabeceraHTML(FamiliaCabecera::Clientes, Titulo, blnWithFrames);
}

// The date and the file check come in as arguments, so the choice of lines can be run with a fixed
// day and a made-up folder; writeHTMLInicio passes the real ones.
QStringList LineasPaginaInicio(const QString &Cual, const QString &carpetaPrograma, const QDate &hoy,
                               const std::function<bool(const QString &)> &existe)
{
    QStringList l;
    l << CabeceraHTML(FamiliaCabecera::Clientes, QStringLiteral("C.R.M."), false, hoy);
    for (int i = 0; i < 4; ++i) l << QStringLiteral("<p>&nbsp;</p>");
    l << QStringLiteral("<table border=\"0\" width=\"100%\" id=\"table1\">");
    l << QStringLiteral("<tr><td>");
    l << QStringLiteral("<p align=\"center\"><b><font size=\"5\" color=\"#FF0000\">ORVA GESTIÓN</font></b></td>");
    l << QStringLiteral("</tr><tr><td>");
    l << QStringLiteral("<p align=\"center\">Analisis de Ventas</td>");
    l << QStringLiteral("</tr></table>");
    const QString carpeta = DLL_Utilidades::CarpetaConBarra(carpetaPrograma);
    // The choice is exact: "pe" is not "PE".
    if (Cual == u"PE" || Cual == u"GV" || Cual == u"GC") {
        const QString imagen = carpeta + QStringLiteral("imagenes/crm.jpg");
        if (existe(imagen))
            l << QStringLiteral("<P><img border=\"0\" src=\"") + srcImagen(imagen) +
                     QStringLiteral("\" align=\"right\"></p>");
    } else {
        const QString imagen = carpeta + QStringLiteral("imagenes/VOZAVOVIRA.jpg");
        // Without the picture its blank spacer paragraph is left out too, and the page still gets
        // its closing tags.
        if (existe(imagen)) {
            l << QStringLiteral("<P align=center>&nbsp;</p>");
            l << QStringLiteral("<P align=center><img border=\"0\" src=\"") + srcImagen(imagen) +
                     QStringLiteral("\" align=\"center\"></p>");
        }
    }
    l << QStringLiteral("</BODY></HTML>");
    return l;
}

void clsConsCptesVtas::writeHTMLInicio(const QString &strNombreArchivo, const QString &Cual)
{
    // The steps below keep references to the elements of this list, so it has to outlive them and
    // stay unchanged until EjecutaPasos returns.
    const QStringList lineas =
        LineasPaginaInicio(Cual, DLL_Sistema::CarpetaPrograma(), QDate::currentDate(), ExisteArchivo);
    EscritorPagina w;
    // Opening comes first and closing last. With the default picture present the list has 14
    // entries, which makes 16 steps.
    std::vector<Paso> pasos;
    pasos.emplace_back([&] { w.Abre(strNombreArchivo); });
    // One step per line, so that Ignore goes on with the next line.
    for (const QString &linea : lineas)
        pasos.emplace_back([&w, &linea] { w.Linea(Marcado(linea)); });
    pasos.emplace_back([&] { w.Cierra(); });
    // The file is closed before the operator is asked.
    EjecutaPasos(
        [&w](const ErrorEjecucion &e) {
            // A second failure while closing is dropped, so that the operator is told of the error
            // that stopped the step.
            try {
                w.Cierra();
            } catch (const ErrorEjecucion &) {
            }
            return MuestraError(e, QStringLiteral("Generar"));
        },
        pasos);
}

QString clsConsCptesVtas::ObtenerColorNivel(const QString &Cuenta) const
{
    // posicionesNiveles must hold a function here and in the two methods below: calling an empty
    // std::function throws std::bad_function_call.
    return ColorNivelCuenta(Cuenta, posicionesNiveles());
}

int clsConsCptesVtas::ObtenerProximaCuenta(const QString &Cuenta) const
{
    return ProximaCuentaNivel(Cuenta, posicionesNiveles());
}

int clsConsCptesVtas::ObtenerAnteriorCuenta(const QString &Cuenta) const
{
    return AnteriorCuentaNivel(Cuenta, posicionesNiveles());
}
