#pragma once
// Report definitions: what a report of a given name reads and how it is laid
// out. One small JSON file per report name, "<name>.json", in the report
// folder shipped with the program (README.md there describes the format).

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// How a column's values are written. The three voucher forms read a
// voucher id of branch (4 digits), number (8) and letter: Comprobante
// writes each id in a text as "0093-00000001 A" (the text around it kept),
// NumeroComprobante the first id's branch and number alone
// ("0093-00000001"), LetraComprobante its letter.
enum class FormatoCelda { Auto, Texto, Numero, Importe, Fecha, FechaHora, Comprobante, NumeroComprobante, LetraComprobante };

struct FormatoColumna {
    FormatoCelda formato = FormatoCelda::Auto;
    int decimales = -1;      // numbers: -1 as the value comes; amounts: 2 when -1
    double ancho = 0;        // in characters; 0: from the content
    bool omiteCero = false;  // a number equal to zero is written as nothing
};

enum class Orientacion { Automatica, Vertical, Horizontal };

struct ColumnaDefinicion {
    QString titulo;          // may hold {@Formula}; other keys name the column by this text as written
    QString valor;           // an expression of the formula language
    FormatoColumna formato;
    bool total = false;      // summed per group and for the report
    // A running balance: each line shows the sum of the column so far within
    // its innermost group (the opening balance included), the footer the
    // closing balance and the grand total the closing balances added.
    bool acumulado = false;
    QString si;              // shown only when this formula of fixed values holds (empty: always)
    // A percentage column: the value of the column titled `porcentaje.first`
    // times 100 over that of `porcentaje.second`, in each line and footer.
    std::optional<QPair<QString, QString>> porcentaje;
};

struct GrupoDefinicion {
    QString valor;           // the expression whose change breaks the group
    QString texto;           // what the group's header shows (empty: the value)
    QString titulo;          // fixed text before it
    bool pie = true;         // a footer with the group's totals
    QString si;              // used only when this formula of fixed values holds (empty: always)
};

// Lines ranked by a column: within each innermost group (or the whole
// report), ordered by that column's value and cut to the first `top`.
struct RankingDefinicion {
    QString columna;         // the column's title
    bool descendente = true;
    QString top;             // a formula of fixed values giving the count; empty, 0 or less: every line
};

// The opening line of each innermost group (of the report, without groups):
// when the request gives the selection of the rows before its period, those
// rows are read too and make up that line, which shows `texto` in the column
// titled `columna` and their sum in each running-balance column.
struct AnteriorDefinicion {
    QString texto;
    QString columna;
};

struct UnionDefinicion {
    QString tabla;
    QString alias;           // the name the formulas use (empty: the table's)
    bool interna = false;    // INNER JOIN; otherwise LEFT JOIN
    QString en;              // the join condition, in the formula language
};

// One text of a form: a fixed text (may hold {@Formula}) followed by the
// value of a formula over the rows read, the first value that is not blank.
// With `formato.omiteCero` a value equal to zero leaves the text out.
struct TextoFormulario {
    QString texto;
    QString valor;           // a formula; empty: the text alone
    FormatoColumna formato;
    // A formula whose value goes after `texto` in the caption, a number
    // without its trailing zeros (a rate: "IVA " and 10.5 give "IVA 10,5"),
    // followed by `sufijo`.
    QString etiqueta;
    QString sufijo;
    // In place of `valor`: the total of the lines' column of this caption
    // (a column with "total"), as the form's first "Totales" line gives it.
    QString columna;
};

// A picture of a form, read from a byte column (PNG or JPEG).
struct ImagenFormularioDefinicion {
    enum Lugar { Cabecera, Pie };
    QString valor;           // a formula of a byte column
    Lugar lugar = Pie;       // Cabecera: above the company's texts; Pie: in the footer band, after the QR
    double ancho = 30;       // its longest side, in millimetres
    QString posicion;        // a formula giving "CE" to centre it in its block; anything else: at the left
};

// The layout of a printed form (a voucher): a page header with the
// company's texts at the left, the letter box in the middle and the
// voucher's own texts at the right, the customer's box in two columns, the
// lines in their sections, the totals, the footer texts, and a band with
// the QR, the other footer pictures and the fiscal texts (CAE).
struct FormularioDefinicion {
    QVector<TextoFormulario> cabecera;          // on every page: the company's texts (the first one, its name, in bold)
    QVector<TextoFormulario> cabeceraDerecha;   // on every page, under the title: number, date, tax ids
    TextoFormulario etiquetaCopia;              // on every page, under the title: "ORIGINAL", "DUPLICADO"...
    TextoFormulario letra;                      // the letter in the box; blank: no box
    TextoFormulario codigoLetra;                // under the letter: "Cód. 01"
    QVector<TextoFormulario> datos;             // on every page, under the header: the customer's box, left
    QVector<TextoFormulario> datosDerecha;      // the customer's box, right
    QString lineas;                      // a condition: rows where it holds are lines (empty: every row)
    QString titulos;                     // a formula: a row where it gives a text is a section title
    // A formula whose change from one line to the next starts another copy
    // of the document (the copies a receipt prints on one sheet): each
    // copy is drawn whole, from a page of its own.
    QString copias;
    QString imagen;                      // a formula of a byte column: the QR, first in the footer band
    double anchoImagen = 30;             // the picture's side, in millimetres
    QVector<ImagenFormularioDefinicion> imagenes;   // the logo, the tax authority's picture
    // The currency of the amounts, when it is not the local one ("US$"):
    // the amount columns and the totals name it. A formula; blank: none.
    TextoFormulario moneda;
    QVector<TextoFormulario> totales;    // after the lines, to the right
    QVector<TextoFormulario> pie;        // after the totals
    QVector<TextoFormulario> fiscal;     // in the footer band, beside its pictures (CAE and its due date)
};

struct DefinicionReporte {
    QString nombre;          // the report name
    QString archivo;         // the file it was read from
    QString titulo;          // may hold {@Formula}
    std::optional<QStringList> encabezado;   // header lines; unset: every named formula with a fixed value
    QString origen;          // the table or view read
    QString alias;           // the name the formulas give the source (empty: its own)
    QString seleccion;       // a selection formula every run applies, besides the request's
    QVector<UnionDefinicion> uniones;
    // The column holding the workstation's identity: unset, USUARIO when the
    // source has it; empty, none.
    std::optional<QString> columnaPuesto;
    QVector<QPair<QString, QString>> formulas;   // named formulas the request may replace
    QVector<ColumnaDefinicion> columnas;         // empty: every column of the source
    QVector<GrupoDefinicion> grupos;
    QStringList orden;                           // sort fields when the request gives none
    bool totalGeneral = true;                    // a grand total when a column has totals
    QString totalGeneralSi;                      // a formula of fixed values: the grand total only when it holds
    // A formula of fixed values ("true" for always): when it holds, rows with
    // the same groups and the same values in the columns without totals
    // become one line, their total columns summed.
    QString resumen;
    std::optional<RankingDefinicion> ranking;
    std::optional<AnteriorDefinicion> anterior;
    Orientacion orientacion = Orientacion::Automatica;
    std::optional<FormularioDefinicion> formulario;   // a form rather than a list
    // As a subreport of a form, asked for without a selection formula: its
    // rows are those whose field (first) equals the form's (second) in the
    // form's first row.
    QVector<QPair<QString, QString>> vinculos;
    // The report's own subreports: a subreport name a request gives (first,
    // compared ignoring letter case) and the definition this report reads
    // it with (second), in place of the report folder's of that name.
    QVector<QPair<QString, QString>> subreportes;
    // The definition a requested subreport is read with.
    QString definicionSubreporte(const QString &pedido) const;
};

// The report folder: $V_TESKA_REPORTES, else "reportes" beside the program.
QString CarpetaReportes();
// The definition file of a report name (found ignoring letter case), or
// the path where it should be when there is none.
QString ArchivoDefinicion(const QString &nombreReporte);
bool ExisteDefinicionReporte(const QString &nombreReporte);

// Reads the definition of a report name. A definition with "base" takes
// every key of the definition it names and replaces those it gives itself
// ("formulas" one by one; its "uniones" follow the base's). On failure
// `error` says which file is missing or what is wrong in it.
bool LeeDefinicionReporte(const QString &nombreReporte, DefinicionReporte &definicion, QString &error);
// The definition a report file stands for: "<folder>/<name>.json" beside an
// absolute report file when it exists, else the report folder's of its name.
QString ArchivoDefinicionDeReporte(const QString &archivoReporte);
// Reads the definition of a report name from that file.
bool LeeDefinicionDeArchivo(const QString &nombreReporte, const QString &archivo, DefinicionReporte &definicion,
                            QString &error);
// The same from the text of a definition (`origen` names it in messages).
bool DefinicionDesdeJson(const QByteArray &json, const QString &origen, DefinicionReporte &definicion, QString &error);
