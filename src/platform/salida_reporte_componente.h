#pragma once
// The report-output component (`DLL_Print`, the shared instance gImpresion)
// and the report-engine control that the report runners drive
// (`ControlReporte`). Both turn what their callers set into a report request
// (salida_reporte.h) and run it over the data layer's open connection: no
// connection text with a password is ever composed here.

#include "platform/salida_reporte.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class DLL_BaseDatos;

// The output format of a file-type code: 22 and 21 HTML page, 15 RTF, 25
// spreadsheet, 31 and 0 (the component's choice) PDF. The engine's own
// report file (7) is not a format of these: a print to a file of that type
// keeps the report as a saved report (reporte_guardado.h). Any other code
// gives nullopt.
std::optional<FormatoSalida> FormatoDeTipoArchivo(int codigo);

class DLL_Print {
public:
    // The component's destination codes.
    static constexpr int DestinoPantalla = 0;
    static constexpr int DestinoImpresora = 1;
    static constexpr int DestinoArchivo = 2;
    static constexpr int DestinoCorreo = 3;

    int Destino = DestinoPantalla;
    bool ElegirImpresora = false;        // the print dialog comes first
    QString pPathSistema;                // the report folder (the program folder), set at start-up
    QString DispositivoImpresora, NombreImpresora, PuertoImpresora;
    // The workstation identity, for the per-workstation work tables.
    QString Usuario;
    // Four output switches of the component that the statements form turns
    // on when it loads; the prints read none of them.
    bool Opcion1 = false, Opcion2 = false, Opcion3 = false, Opcion4 = false;

    // The formula lines of every report printed next, until the next call.
    void CargaFormulas(const QStringList &FormulasReporte, int = 0);
    const QStringList &formulasCargadas() const { return formulas_; }
    // "PrintFileName": the file the next print writes with DestinoArchivo;
    // "PrintFileType": its type (FormatoDeTipoArchivo). Other names are kept and have no effect.
    void AsignaPropiedad(const QString &nombre, const QVariant &valor);
    QVariant propiedad(const QString &nombre) const { return propiedades_.value(nombre.toUpper()); }

    // The request of one print: the loaded formula lines, then up to five
    // lines, the sort fields, the selection formula and up to three
    // subreports (blank names: none), to the current destination.
    SolicitudReporte Solicitud(const QString &archivoReporte, const QStringList &orden, const QString &seleccion,
                               const QStringList &formulas = {}, const QStringList &subreportes = {}) const;
    // Prints one report over the open connection. A failure raises
    // ErrorEjecucion (origin "DLL_Print") to the caller's error trap; a run
    // the operator cancelled raises nothing.
    void Imprime(DLL_BaseDatos &base, const QString &archivoReporte, const QStringList &orden, const QString &seleccion,
                 const QStringList &formulas = {}, const QStringList &subreportes = {});
    // Ends the print job: nothing stays pending between prints.
    void Finaliza(int = 0) {}

private:
    QStringList formulas_;
    QMap<QString, QVariant> propiedades_;
};

// The report-engine control of the report runners: every setting keeps its
// value between runs until it is set again, as the engine's control does.
class ControlReporte {
public:
    // Destination codes.
    static constexpr int DestinoPantalla = 0;
    static constexpr int DestinoImpresora = 1;
    static constexpr int DestinoArchivo = 2;

    // The report file; a new one starts with no subreport selected.
    void FijaArchivoReporte(const QString &archivo);
    QString ArchivoReporte() const { return archivo_; }
    QMap<int, QString> Formulas;        // formula slots: "Nombre = 'valor'"
    QMap<int, QString> Orden;           // sort-field slots: "+{T.F}"
    QMap<int, QString> Parametros;      // stored-procedure parameter slots: "@NOMBRE;valor;TRUE"
    QMap<int, QVariant> Opciones;       // the engine's switches, kept as set
    int Destino = DestinoPantalla;
    int Copias = 1;
    int DesdePagina = 0, HastaPagina = 0;   // 0: from the first / to the last
    QString ArchivoSalida;
    int TipoArchivo = 0;                     // FormatoDeTipoArchivo
    QString Impresora;
    QString Usuario;                         // the workstation identity
    // The selection of the rows before the main report's period, whose sums
    // open its groups (SolicitudReporte::formulaAnterior); empty: none.
    QString FormulaAnterior;
    DLL_BaseDatos *Base = nullptr;           // the data layer's open connection

    // The subreport the next settings apply to; empty selects the main report again.
    void SeleccionaSubreporte(const QString &nombre);
    // The selection formula of the selected report or subreport.
    void FijaFormulaSeleccion(const QString &formula);
    QString FormulaSeleccion() const { return formula_; }
    QStringList Subreportes() const;     // "NOMBRE" or "NOMBRE|formula", in the order first selected
    QString SubreporteSeleccionado() const { return seleccionado_; }

    SolicitudReporte Solicitud() const;
    // The run request: the report goes to the destination the control holds.
    ResultadoSalida Ejecuta();
    // Back to a plain run: output file name and type cleared, one copy.
    void LimpiaSalida();

private:
    QString archivo_;
    QString formula_;
    QString seleccionado_;
    QVector<QPair<QString, QString>> subreportes_;
};
