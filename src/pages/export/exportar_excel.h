#pragma once
// The spreadsheet exports: a query's result (ExportarExcelPorRS, what the
// report keys export) or a list view's content (ExportarListViewAExcel)
// become an .xlsx workbook, which is then opened with the desktop's
// spreadsheet program.
//
// One ModExportarExcel serves one export at a time: the workbook in hand
// (gExcel), the sheet's title and subtitle and the number of its header
// row. Rows and columns count from 1, as the sheet shows them.
//
// The workbook is written beside its file and takes the file's place only
// when it is complete: a file of that name stays as it was until then, and
// stays whole when the export fails. A failing query or write is put to the
// operator through the error reporter.

#include "core/cartel_espera.h"
#include "core/consultas.h"   // SentenciaSQL
#include "core/errores.h"
#include "platform/libro_xlsx.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class DLL_BaseDatos;

// The column letters of a sheet column counted from 0: "A" for 0, "Z" for
// 25, "AA" for 26, "AZ" for 51, "BA" for 52 ... "XFD" for 16383; empty
// for a negative index.
QString LetraColumnaExcel(int Indice);

// What a list view shows, as the list export reads it.
struct ColumnaExportable {
    QString texto;          // the caption
    double ancho = 0;       // width in twips; 50 or less: a hidden column
    int posicion = 1;       // display position, from 1
};
struct ElementoExportable {
    bool marcado = false;
    QString texto;              // the first column
    QStringList subelementos;   // the other columns, in column order
};
struct ListaExportable {
    QVector<ColumnaExportable> columnas;   // in the list's own column order
    QVector<ElementoExportable> elementos;
};

// What an export needs besides its arguments.
struct EntornoExcel {
    CartelEspera *cartel = nullptr;         // the wait banner; none: no banner
    std::function<QDate()> fechaServidor;   // empty: FechaServidor()
    ReportaError reporta;                   // empty: the error box under the export's name
    // Told to the operator (an empty result, where the workbook is).
    std::function<void(const QString &)> avisa;
    // Opens the finished workbook; false when it could not (the operator is
    // then told where the file is). Empty: the desktop's program (xdg-open).
    std::function<bool(const QString &archivo, const std::function<void()> &alFallar)> abre;
    // The folder of the workbooks that are shown and not saved under a
    // name of the caller's; empty: the user's documents folder.
    QString carpeta;
    std::function<QDateTime()> ahora;       // empty: the current time (file names)
};

struct ResultadoExportacion {
    QString archivo;          // the workbook written; empty when none
    int filas = 0;            // data rows written
    bool cancelado = false;   // stopped from the banner (the rows so far are in the workbook)
    bool abierto = false;     // handed to the spreadsheet program
};

// Called with the percentage and the caption (Titulo, " Leidos: " n " DE "
// total, " Avance: ") in place of the banner.
using ProgresoExcel = std::function<void(double porcentaje, const QString &leyenda)>;

class ModExportarExcel {
public:
    explicit ModExportarExcel(EntornoExcel entorno = {}) : entorno(std::move(entorno)) {}

    EntornoExcel entorno;

    // The module's state.
    std::unique_ptr<LibroXlsx> gExcel;
    QString gTituloExcel;
    QString gSubtituloExcel;
    double gFilaExcel = 1;

    // A new workbook for `archivo` with `Hojas` sheets (0 stands for 2,
    // written back). Raises ErrorEjecucion when it cannot be made.
    void CrearLibroExcel(int &Hojas, const QString &archivo);
    // The title row (when gTituloExcel is not empty: the title in column 1
    // and the server's day and month "DD/MM" in column Columnas - 1, both red
    // and bold), the subtitle row (when gSubtituloExcel is not empty), then
    // the header row: Titulos 1 to Columnas - 1, bordered, white bold on
    // blue. Columns 1 to the one before Anchos' last get Anchos / 90
    // characters. gFilaExcel becomes the header row.
    void EscribirEncabezadoExcel(int Columnas, const QStringList &Titulos, const QVector<int> &Anchos);

    // The query's rows (fields named exactly "ID" left out) under its field
    // names, a value format by the field's type and value (numbers always
    // number cells, never in the text format; days before 01/03/1900 as
    // texts, which Excel and Calc read alike), every other row
    // filled grey; then, under each column named in Totales (comma list,
    // exact names), its sum from the first to the last data row. The
    // workbook is saved as Archivo when given (and VistaPrevia is 0), else
    // shown: written to a new file in the documents folder and opened, in
    // landscape when VistaPrevia is not 0. With no progress callback the
    // wait banner runs with its cancel button. Opcion is not read.
    ResultadoExportacion ExportarExcelPorRS(DLL_BaseDatos &base, const SentenciaSQL &Sql, int VistaPrevia,
                                            const QString &Titulo, const QString &Subtitulo, const QString &Archivo,
                                            const ProgresoExcel &Progreso = {}, int Opcion = 0,
                                            const QString &Totales = {});

    // The list's visible columns (wider than 50 twips), each at its display
    // position: header in row 1, items from row 3; amounts above 0 as
    // numbers "#,##0.00", day-first dates from 01/03/1900 as dates; the
    // first column, and codes written with digits and leading zeros
    // ("000123"), as text. SoloMarcados: only the ticked items.
    // ColumnaFecha1..3: sheet columns formatted "dd/mm/yyyy" first
    // (negative: none). VistaPrevia: landscape. Shown like the query export.
    ResultadoExportacion ExportarListViewAExcel(const ListaExportable &Lista, int VistaPrevia, int SoloMarcados,
                                                int ColumnaFecha1, int ColumnaFecha2, int ColumnaFecha3);

private:
    int reporta(const ErrorEjecucion &e, const QString &rutina);
    void avisa(const QString &texto);
    QString archivoNuevo(const QString &nombre) const;
    void muestra(ResultadoExportacion &r);
    // Finishes the workbook in hand into its file (landscape when
    // VistaPrevia is not 0); raises ErrorEjecucion when it cannot.
    void cierraLibro(int VistaPrevia, const QString &archivo, ResultadoExportacion &r);
    // Closes the banner and drops an unfinished workbook.
    void suelta(bool conCartel);
};
