#pragma once
// Report definitions: what a report of a given name reads and how it is laid
// out. One small JSON file per report name, "<name>.json", in the report
// folder shipped with the program (README.md there describes the format).

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// How a column's values are written.
enum class FormatoCelda { Auto, Texto, Numero, Importe, Fecha, FechaHora };

struct FormatoColumna {
    FormatoCelda formato = FormatoCelda::Auto;
    int decimales = -1;      // numbers: -1 as the value comes; amounts: 2 when -1
    double ancho = 0;        // in characters; 0: from the content
};

enum class Orientacion { Automatica, Vertical, Horizontal };

struct ColumnaDefinicion {
    QString titulo;          // may hold {@Formula}; other keys name the column by this text as written
    QString valor;           // an expression of the formula language
    FormatoColumna formato;
    bool total = false;      // summed per group and for the report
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

struct UnionDefinicion {
    QString tabla;
    QString alias;           // the name the formulas use (empty: the table's)
    bool interna = false;    // INNER JOIN; otherwise LEFT JOIN
    QString en;              // the join condition, in the formula language
};

// One text of a form: a fixed text (may hold {@Formula}) followed by the
// value of a formula over the rows read, the first value that is not blank.
struct TextoFormulario {
    QString texto;
    QString valor;           // a formula; empty: the text alone
    FormatoColumna formato;
};

// The layout of a printed form (a voucher): a page header with the
// company's texts and the copy label, the document's data, the lines in
// their sections, a picture, totals and a footer.
struct FormularioDefinicion {
    QVector<TextoFormulario> cabecera;   // on every page, under the title
    QVector<TextoFormulario> datos;      // on every page, under the header (customer, number, date)
    QString lineas;                      // a condition: rows where it holds are lines (empty: every row)
    QString titulos;                     // a formula: a row where it gives a text is a section title
    QString imagen;                      // a formula of a byte column: a PNG or JPEG picture
    double anchoImagen = 30;             // the picture's side, in millimetres
    QVector<TextoFormulario> totales;    // after the lines, to the right
    QVector<TextoFormulario> pie;        // after the totals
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
    // A formula of fixed values ("true" for always): when it holds, rows with
    // the same groups and the same values in the columns without totals
    // become one line, their total columns summed.
    QString resumen;
    std::optional<RankingDefinicion> ranking;
    Orientacion orientacion = Orientacion::Automatica;
    std::optional<FormularioDefinicion> formulario;   // a form rather than a list
    // As a subreport of a form, asked for without a selection formula: its
    // rows are those whose field (first) equals the form's (second) in the
    // form's first row.
    QVector<QPair<QString, QString>> vinculos;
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
