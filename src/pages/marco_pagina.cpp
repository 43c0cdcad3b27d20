/*
 * Supplies what the HTML pages have in common: the opening markup, the style sheet files, the
 * configured row counts per sheet and the arithmetic of account levels. The level functions take a
 * set of six cumulative code lengths, obtained from LeePosicionesNivelesCuentas or
 * PosicionesDesdeDigitos, and compare the length of an account code with them. One table lookup,
 * filaNivel, gives the colour and the neighbouring levels, so the three public level functions
 * always agree on the level of a code.
 */
#include "pages/marco_pagina.h"

#include "core/hoja_estilo.h"
#include "core/sesion.h"
#include "platform/error_ejecucion.h"
#include "pages/escritor_pagina.h"
#include "platform/utilidades.h"
#include "vouchers/numbering/niveles.h"

// Returns the markup up to the opening BODY tag, which is left out when conMarcos is true. The
// caller must write the content and the closing tags. The title is escaped here, so it must be
// passed as plain text.
QString CabeceraHTML(FamiliaCabecera familia, const QString &Titulo, bool conMarcos, const QDate &hoy)
{
    const bool clientes = familia == FamiliaCabecera::Clientes;
    const QString comentario = clientes ? QStringLiteral("<!-- Generado por Vareziduzuda RUZA - ")
                                        : QStringLiteral("<!-- Generado por Davizur id Ezozidoduzi - ");
    const QString hoja = clientes ? QStringLiteral("Style.css") : QStringLiteral("Style_VedeROZO.css");
    QString r = QStringLiteral("<HTML><HEAD>");
    // The suite's own Content-Type line below names no charset a browser can
    // read, and a browser left to guess may take a page full of the links'
    // marks (þ, ÿ, ý) for another alphabet (a Baltic one, on the rubro pages)
    // and break its links: the pages are Latin-1, and say so first.
    r += QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-1\">");
    r += QStringLiteral("<META NAME=\"\"; GENERATOR; \"\"; CONTENT = \"\"");
    r += kProductoPaginas;
    r += QStringLiteral("\"\" > ");
    r += QStringLiteral("<META HTTP-EQUIV=\"\"Content-Type\"\"; CONTENT = \"\"; Text / html; Charset = iso - 8859 - 1; \"\" > ");
    r += comentario;
    r += hoy.toString(QStringLiteral("dd-MM-yyyy"));
    r += QStringLiteral("-->");
    r += QStringLiteral("<TITLE> ") + EscapaHtml(Titulo) + QStringLiteral("</TITLE>");
    // The link has no folder, so the browser looks for the sheet beside the page.
    // EscribeHojaEstilo must be given the page's folder and this same file name.
    r += QStringLiteral("<LINK REL =\"stylesheet\" TYPE=\"text/css\" HREF=\"") + hoja +
         QStringLiteral("\" TITLE=\"Style\">");
    r += QStringLiteral("</HEAD>");
    if (!conMarcos) r += QStringLiteral("<BODY>");
    return r;
}

QStringList LineasEstiloClientes() { return LineasHojaEstilo(HojaEstilo::Clientes); }
QStringList LineasEstiloArticulos() { return LineasHojaEstilo(HojaEstilo::Articulos); }
QStringList LineasEstiloDetalle() { return LineasHojaEstilo(HojaEstilo::Detalle); }

QString EscribeHojaEstilo(const QString &carpeta, const QString &nombre, const QStringList &lineas)
{
    const QString ruta = DLL_Utilidades::CarpetaConBarra(carpeta) + nombre;
    // A failed save is turned into an exception, so callers that can do without the sheet must
    // catch or ignore it.
    if (!GrabaHojaEstilo(ruta, lineas))
        throw ErrorEjecucion(ErrorPagina::AccesoArchivo,
                             QStringLiteral("Error de acceso a la ruta o el archivo: %1").arg(ruta),
                             QStringLiteral("EscribeHojaEstilo"));
    return ruta;
}

namespace {

// A count of rows of section [Paginas] of hb725lt.ini; `defecto` when it
// is not there, not a number or negative.
int FilasDePaginas(const QString &clave, int defecto)
{
    bool ok = false;
    const int filas = Contexto()
                          .gIni()
                          .LeeIni(QStringLiteral("hb725lt.ini"), QStringLiteral("Paginas"), clave, QString::number(defecto))
                          .trimmed()
                          .toInt(&ok);
    // Zero is accepted as a count. A text such as "40x" or a number too large for an int makes
    // toInt fail, and defecto is used.
    return ok && filas >= 0 ? filas : defecto;
}

} // namespace

int FilasPorHojaPaginas() { return FilasDePaginas(QStringLiteral("FilasPorHoja"), kFilasPorHoja); }

int FilasPrimeraHojaPaginas() { return FilasDePaginas(QStringLiteral("FilasPrimeraHoja"), kFilasPrimeraHoja); }

// ---- account levels ---------------------------------------------------------

PosicionesNiveles PosicionesDesdeDigitos(const int digitos[6])
{
    // Adds up the digits per level: {1, 1, 2, 2, 3, 0} gives the ends 1, 2, 4, 6, 9, 9. A level of
    // zero digits repeats the previous end.
    PosicionesNiveles n;
    int fin = 0;
    for (int i = 0; i < 6; ++i) {
        fin += digitos[i];
        n.p[i] = fin;
    }
    return n;
}

PosicionesNiveles LeePosicionesNivelesCuentas()
{
    NivelesCodigos niveles;
    niveles.CargaDigitosNivelesCuentas();
    niveles.CargaPosicionesNivelesCuentas();
    // The order, from chapter down to subaccount, is what filaNivel relies on when it indexes p[0]
    // to p[5].
    const qint16 fines[6] = {niveles.gPosCapitulo, niveles.gPosSubCapitulo, niveles.gPosRubro,
                             niveles.gPosSubRubro,  niveles.gPosCuenta,      niveles.gPosSubCuenta};
    PosicionesNiveles n;
    for (int i = 0; i < 6; ++i) n.p[i] = fines[i];
    return n;
}

namespace {

struct FilaNivel {
    const char *color;
    int proxima;    // index of the next level's end (-1: 0)
    int anterior;   // index of the previous level's end (-1: 0)
};

// The tests run from the shortest end to the longest and the first match wins, so the ends must
// not decrease. With ends 1, 2, 4, 6, 9, 9, the code "41" has length 2 and matches p[1]: the next
// level ends at p[2] = 4 and the previous one at p[0] = 1.
FilaNivel filaNivel(const QString &cuenta, const PosicionesNiveles &n)
{
    const int largo = int(cuenta.size());
    const int *p = n.p;
    if (largo == 0) return {"#f9aba9", 0, -1};
    if (largo == p[0]) return {"#f9aba9", 1, -1};
    if (largo <= p[1]) return {"#f0aaa8", 2, 0};
    if (largo <= p[2]) return {"#f0bab7", 3, 1};
    if (largo <= p[3]) return {"#f0cac6", 4, 2};
    if (largo <= p[4]) return {"#ffcac4", 5, 3};
    // From here on proxima stays at 5, since no level lies below the last; a code longer than
    // every end also gets 5 as anterior.
    if (largo <= p[5]) return {"#ffcac3", 5, 4};
    return {"#f0cac0", 5, 5};
}

} // namespace

QString ColorNivelCuenta(const QString &cuenta, const PosicionesNiveles &n)
{
    return QString::fromLatin1(filaNivel(cuenta, n).color);
}

// Gives a code length, not an account: with those same ends, an empty code gives 1 and one of four
// characters gives 6.
int ProximaCuentaNivel(const QString &cuenta, const PosicionesNiveles &n)
{
    const FilaNivel f = filaNivel(cuenta, n);
    return f.proxima < 0 ? 0 : n.p[f.proxima];
}

int AnteriorCuentaNivel(const QString &cuenta, const PosicionesNiveles &n)
{
    const FilaNivel f = filaNivel(cuenta, n);
    // The empty code and one of exactly the first level's length have no level above them and give
    // 0.
    return f.anterior < 0 ? 0 : n.p[f.anterior];
}
