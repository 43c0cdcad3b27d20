#pragma once
// What every generated page shares: the page head, the fixed style sheets
// (Style.css of the customer pages and the sold-articles window's own
// Style_VedeROZO.css) and the colour and neighbouring levels of an account
// code in the chart of accounts.
//
// Every style sheet's lines come from core/hoja_estilo.h, which also writes
// them; the main window's own Style_VedeROZO.css, with one class per
// customer classification, is written by the report-key pages (reportkeys/).

#include <QDate>
#include <QString>
#include <QStringList>

// Which writer a head is for: they differ in the generator comment and in
// the style sheet they link.
enum class FamiliaCabecera {
    Ventana,     // the main window's pages: Style_VedeROZO.css
    Clientes,    // the customer pages and the voucher viewer: Style.css
    Articulos,   // the sold-articles window: Style_VedeROZO.css
    Detalle,     // the detail viewers (entry, receipt, stock, older voucher page): Style_VedeROZO.css
};

// The product name that the heads' generator line carries.
inline const QString kProductoPaginas = QStringLiteral("V_TESKA");

// The page head, one line: "<HTML><HEAD>", the generator and content-type
// lines, the generator comment with `hoy` as dd-mm-yyyy, the title, the
// style-sheet link, "</HEAD>" and, unless `conMarcos`, "<BODY>". The title
// is HTML-escaped.
QString CabeceraHTML(FamiliaCabecera familia, const QString &Titulo, bool conMarcos,
                     const QDate &hoy = QDate::currentDate());

// The 31 lines of Style.css, the 30 lines of the sold-articles sheet and the
// 29 lines of the detail viewers' sheet.
QStringList LineasEstiloClientes();
QStringList LineasEstiloArticulos();
QStringList LineasEstiloDetalle();

// Writes the lines as the file `nombre` in `carpeta` (a trailing separator
// added when missing), replacing it; returns its path. Failures raise
// ErrorEjecucion to the caller.
QString EscribeHojaEstilo(const QString &carpeta, const QString &nombre, const QStringList &lineas);

// The rows of a sheet of a long page in the browser pane (EscritorPagina):
// "FilasPorHoja" of section [Paginas] of hb725lt.ini, kFilasPorHoja when it
// is not there (or not a number); 0 shows every page whole.
inline constexpr int kFilasPorHoja = 1000;
int FilasPorHojaPaginas();
// The rows of a long page's first sheet, shown while the rest is written:
// "FilasPrimeraHoja" of the same section, kFilasPrimeraHoja when it is not
// there (or not a number); 0 makes it as long as the others.
inline constexpr int kFilasPrimeraHoja = 100;
int FilasPrimeraHojaPaginas();

// ---- account levels ---------------------------------------------------------

// The end position of each of the six levels of an account code
// (Capitulo, SubCapitulo, Rubro, SubRubro, Cuenta, SubCuenta); p[5] is the
// length of a full code.
struct PosicionesNiveles {
    int p[6] = {0, 0, 0, 0, 0, 0};
};

// The end positions of the levels as the settings DIGITOS_CAPITULO ...
// DIGITOS_SUBCUENTA of group "DATOS" give them now (NivelesCodigos: a
// missing or non-numeric setting counts 0, a size outside 16 bits raises
// an overflow).
PosicionesNiveles LeePosicionesNivelesCuentas();
// The same from the six digit counts.
PosicionesNiveles PosicionesDesdeDigitos(const int digitos[6]);

// By the code's length: the level's colour, the code length of the next
// level and that of the previous one.
QString ColorNivelCuenta(const QString &cuenta, const PosicionesNiveles &n);
int ProximaCuentaNivel(const QString &cuenta, const PosicionesNiveles &n);
int AnteriorCuentaNivel(const QString &cuenta, const PosicionesNiveles &n);
