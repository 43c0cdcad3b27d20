#pragma once
// Report output, in place of the proprietary report engine.
//
// A report request is a plain value: the report file, the selection formula,
// the named formulas, sort fields, subreports and the destination. The
// report's definition (salida_reporte_definicion.h), found by the report
// file's base name, says what it reads and how it is laid out. The renderer
// reads the rows with the selection formula turned into bound SQL
// conditions, breaks them into the definition's groups with their totals,
// draws the subreports after the main rows and writes the result as PDF,
// HTML, XLSX, RTF or plain text, or hands it to the preview window or the printer
// through the presenter that the windowed program registers.

#include "platform/salida_reporte_definicion.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>
#include <vector>

class DLL_BaseDatos;

enum class FormatoSalida { Pdf, Html, Xlsx, Texto, Rtf };
enum class DestinoReporte { Archivo, Pantalla, Impresora };

struct SolicitudReporte {
    QString archivoReporte;       // the report file; its base name picks the definition
    QString formulaSeleccion;     // the engine's selection formula (empty: every row)
    // The selection of the rows before the report's period: with a report
    // that opens its groups with a balance ("anterior"), those rows are read
    // too and summed into each group's opening line. Empty: no opening line.
    QString formulaAnterior;
    QStringList formulas;         // named formulas, "Nombre = 'valor'" or "Nombre = {T.F} & ..."
    QStringList camposOrden;      // "+{T.F}" / "-{T.F}"
    QStringList subreportes;      // "NOMBRE", or "NOMBRE|its own selection formula"
    DestinoReporte destino = DestinoReporte::Archivo;
    FormatoSalida formato = FormatoSalida::Pdf;
    QString archivoSalida;        // with DestinoReporte::Archivo
    // The workstation identity: a source with a workstation column shows
    // only its rows. Empty: no such filter.
    QString usuario;
    // The printer: its name (empty: the workstation's default), whether the
    // print dialog is shown first, copies and the pages (0: from the first / to the last).
    QString impresora;
    bool eligeImpresora = false;
    int copias = 1;
    int desdePagina = 0;
    int hastaPagina = 0;
    // Parameter lines of a report read from a stored procedure, "@NOMBRE;valor;TRUE".
    QStringList parametros;
};

// The report name of a report file: its base name without folder or extension.
QString NombreReporte(const QString &archivoReporte);

// One line of a report as drawn: a detail row, a group's header or footer, the grand total.
struct LineaReporte {
    enum Clase { Detalle, CabeceraGrupo, PieGrupo, TotalGeneral };
    Clase clase = Detalle;
    int nivel = 0;               // groups: 0 is the outermost
    int fila = -1;               // Detalle: the row in TablaReporte::filas
    QString texto;               // headers and footers
    QVariantList totales;        // footers and the grand total: a Currency per summed column, Null elsewhere
};

// A picture of a form as read.
struct ImagenFormulario {
    QByteArray datos;                 // PNG or JPEG
    ImagenFormularioDefinicion::Lugar lugar = ImagenFormularioDefinicion::Pie;
    double ancho = 30;                // its longest side, in millimetres
    bool centrada = false;            // centred in its block (the logo's "CE")
};

// A form's texts as read, each block in the order the definition gives it
// (an empty block is drawn as nothing):
// - the page header: `cabecera` (the company, its name first) at the left,
//   the letter box (`letra`, `codigoLetra`) in the middle, and at the right
//   the title, `etiquetaCopia` and `cabeceraDerecha` (number, date, tax ids);
//   the pictures of `imagenes` placed Cabecera go above `cabecera`;
// - the customer's box: `datos` at the left, `datosDerecha` at the right;
// - after the lines: `totales` (caption and amount, the last one the
//   total), then `pie`, then the footer band: the QR (`imagen`), the
//   pictures placed Pie, and `fiscal` beside them.
// Every page repeats the page header, the customer's box and the column
// captions; the amount columns and the totals carry `moneda` when it is
// not blank. `copias` cuts the lines into copies of the whole document.
struct FormularioReporte {
    QStringList cabecera;
    QStringList cabeceraDerecha;
    QString etiquetaCopia;
    QString letra;
    QString codigoLetra;
    QStringList datos;
    QStringList datosDerecha;
    QVector<QPair<QString, QString>> totales;
    QStringList pie;
    QStringList fiscal;
    QByteArray imagen;
    double anchoImagen = 30;     // millimetres
    QVector<ImagenFormulario> imagenes;
    QString moneda;
    // Where each copy after the first starts, as an index into the lines to
    // draw, with its label; empty: one copy.
    QVector<QPair<int, QString>> copias;
};

// What the renderer draws: a title, header lines, column names and rows,
// with the lines that place the rows in their groups, and the subreports.
struct TablaReporte {
    QString titulo;
    QStringList encabezado;
    QStringList columnas;
    QVector<FormatoColumna> formatos;   // per column; a missing one writes the value as it comes
    QVector<QVariantList> filas;
    QVector<LineaReporte> lineas;       // empty: every row is a detail line
    Orientacion orientacion = Orientacion::Automatica;
    std::vector<TablaReporte> subreportes;
    // A form: its page header on every page, its totals and footer after the lines.
    std::optional<FormularioReporte> formulario;

    // The lines to draw (the rows themselves when `lineas` is empty).
    QVector<LineaReporte> lineasADibujar() const;
    FormatoColumna formato(int columna) const { return formatos.value(columna); }
    // Landscape when the definition says so or, left to the renderer, with more than six columns.
    bool apaisado() const;
    // A subreport is drawn only when it read rows: one without rows prints
    // nothing, neither its title nor its column captions.
    bool seDibuja() const { return !filas.isEmpty(); }
};

struct ResultadoSalida {
    bool ok = false;
    QString error;                // for the operator when not ok
    bool cancelado = false;       // the operator stopped the run
};

// Writes the report in the format. The file is replaced whole or not at all.
ResultadoSalida EscribeTablaReporte(const TablaReporte &tabla, FormatoSalida formato, const QString &archivo);

// The text of one cell as the reports show it: dates "dd/mm/yyyy" (with
// "hh:mm" when there is a time), amounts with two decimals in the user's
// format, Null as "".
QString TextoCelda(const QVariant &valor);
// The same in a column's format.
QString TextoCelda(const QVariant &valor, const FormatoColumna &formato);
// A number written as the print tables and the formulas write them: with
// "." or "," as the decimal point, the other one (or the same one written
// more than once) grouping thousands ("10000,41", "91.070.00", "1.234,56").
class Currency;
Currency NumeroDeTexto(const QString &texto, bool *ok = nullptr);
// A rate as a caption shows it: the number without its trailing zeros ("21", "10,5").
QString TextoTasa(const QVariant &valor);
// Rich text ("{\rtf1 ..."): its text, paragraphs on lines of their own.
bool EsTextoRtf(const QString &texto);
QString TextoPlanoRtf(const QString &rtf);
// Whether a cell is aligned to the right (numbers and amounts).
bool CeldaNumerica(const QVariant &valor, const FormatoColumna &formato);

// Called now and then while rows are read, with the rows read so far; false stops the run.
using AvanceReporte = std::function<bool(qint64 filas)>;

// Reads the request's rows through its definition.
ResultadoSalida LeeTablaReporte(DLL_BaseDatos &base, const SolicitudReporte &solicitud, TablaReporte &tabla,
                                const AvanceReporte &avance = {});

// Shows and prints reports: the windowed program registers one.
class PresentadorReporte {
public:
    virtual ~PresentadorReporte() = default;
    // A read is under way (see AvanceReporte); FinLectura follows it always.
    virtual bool Avance(const QString &nombreReporte, qint64 filas) = 0;
    virtual void FinLectura() = 0;
    virtual ResultadoSalida Muestra(const TablaReporte &tabla, const SolicitudReporte &solicitud) = 0;
    virtual ResultadoSalida Imprime(const TablaReporte &tabla, const SolicitudReporte &solicitud) = 0;
};
// Not owned; null removes it.
void FijaPresentadorReporte(PresentadorReporte *presentador);
PresentadorReporte *PresentadorReporteActual();

// Reads and sends to the destination: the whole run of a request. Without a
// presenter, the screen and the printer are errors.
ResultadoSalida GeneraReporte(DLL_BaseDatos &base, const SolicitudReporte &solicitud);
