#pragma once
// Report output, in place of the proprietary report engine.
//
// A report request is a plain value: the report file, the selection formula,
// the named formulas, sort fields, subreports and the destination. The
// renderer reads the rows from the per-user work tables (or any table or
// view a layout names), with the selection formula turned into bound SQL
// conditions, and writes them as PDF, HTML, XLSX or plain text.
//
// Layouts are kept per report name (the report file's base name). A report
// without a registered layout gets the generic tabular one, over the one
// table its selection formula names. Subreports are carried in the request
// for the layouts that need them; the generic layout does not draw them.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>

class DLL_BaseDatos;

enum class FormatoSalida { Pdf, Html, Xlsx, Texto };
enum class DestinoReporte { Archivo, Pantalla, Impresora };

struct SolicitudReporte {
    QString archivoReporte;       // the report file; its base name picks the layout
    QString formulaSeleccion;     // the engine's selection formula (empty: every row)
    QStringList formulas;         // named formulas, "Nombre = 'valor'"
    QStringList camposOrden;      // "+{T.F}" / "-{T.F}"
    QStringList subreportes;
    DestinoReporte destino = DestinoReporte::Archivo;
    FormatoSalida formato = FormatoSalida::Pdf;
    QString archivoSalida;        // with DestinoReporte::Archivo
    // The workstation identity: a table with a USUARIO column shows only its
    // rows. Empty: no such filter.
    QString usuario;
};

struct DisenoReporte {
    QString titulo;               // empty: the report's name
    QString tabla;                // the table or view it reads; empty: the one the formula names
    QStringList columnas;         // empty: every column of the table
};

// Layouts by report name (case ignored).
namespace RegistroDisenos {
void registra(const QString &nombreReporte, const DisenoReporte &diseno);
std::optional<DisenoReporte> busca(const QString &nombreReporte);
}

// The report name of a report file: its base name without folder or extension.
QString NombreReporte(const QString &archivoReporte);

// What the renderer draws: a title, header lines, column names and rows.
struct TablaReporte {
    QString titulo;
    QStringList encabezado;
    QStringList columnas;
    QVector<QVariantList> filas;
};

struct ResultadoSalida {
    bool ok = false;
    QString error;                // for the operator when not ok
};

// Writes the rows in the format. The file is replaced whole or not at all.
ResultadoSalida EscribeTablaReporte(const TablaReporte &tabla, FormatoSalida formato, const QString &archivo);

// The text of one cell as the reports show it: dates "dd/mm/yyyy" (with
// "hh:mm" when there is a time), amounts with two decimals in the user's
// format, Null as "".
QString TextoCelda(const QVariant &valor);

// Reads the request's rows through its layout.
ResultadoSalida LeeTablaReporte(DLL_BaseDatos &base, const SolicitudReporte &solicitud, TablaReporte &tabla);

// Reads and writes: the whole run of a request.
ResultadoSalida GeneraReporte(DLL_BaseDatos &base, const SolicitudReporte &solicitud);
