#pragma once
// The serial and lot dialog without its window: the grid of one voucher
// line's serial numbers, lots or size-colour-sex codes.
//
// Entry mode (goods coming in): one row per unit, the operator types a code
// for each. Consultation mode (EsConsultaDeSerieLote, goods going out): the
// lots and serials of the article with stock in the warehouse, less what the
// voucher's other lines already hold, and the quantity taken from each,
// proposed by the model when the line brings no earlier choice.
//
// The caller sets the inputs, calls CargaDatos, and then either lets the
// operator edit (the window, frm_carga_lotes_series.h) or calls Aceptar
// directly; the results are Series, Lotes and, in consultation mode,
// Cantidad. Cells hold text; quantities are read and written as
// celdas_lotes.h says. Messages go through the core's message boxes.

#include "vouchers/entry/grilla_lineas.h"

#include <QString>

class ModeloSerieLote {
public:
    // Inputs and results.
    QString Deposito;
    bool MostrarForm = false;
    bool EsConsultaDeSerieLote = false;
    bool EsSerie = false;
    bool EsLote = false;
    bool EsSerieYLote = false;   // set by CargaDatos
    bool EsTalle = false;
    double Cantidad = 0;
    QString Articulo;
    QString ArticuloDescripcion;
    QString SeriesAnteriores;
    QString LotesAnteriores;
    QString Series;
    QString Lotes;
    QString SeriesExistentes;
    QString LotesExistentes;

    // The setting ART_FormatoSerieAsterisco: serials typed "serial * quantity".
    bool FormatoSerieAsterisco = false;

    // Entry mode holds at most this many unit rows.
    static constexpr int kMaximoFilas = 10000;

    // The grid (row 0 the headings) and what the window shows around it.
    GrillaMemoria grilla{2, 2};
    QString Caption = QStringLiteral("Numeros de Serie");
    QString Etiqueta = QStringLiteral("Artículo-Descripción");

    // Reads the setting (the load step).
    void FormLoad();
    // Builds caption, label and grid. False, after telling the operator,
    // when an entry-mode quantity needs more than kMaximoFilas rows (the
    // grid is then left with its heading row only).
    bool CargaDatos();

    // Acceptance: true when the results were written (the dialog hides).
    bool Aceptar();

    // ---- editing ----
    // The editor of a column: its data field ("Cantidad" for a quantity)
    // and its length limit (0 none).
    void TextPropiedades(int col, QString &campo, int &largo) const;
    // Whether a key typed on the current cell opens the editor.
    bool AbreEditor() const;
    // Checks the editor's text for the current cell; false (after the
    // message) when refused. On row 1 of an entry grid the text is stored
    // at once and copied down.
    bool CampoValida(const QString &campo, const QString &texto);
    // Moves the current cell after Enter, Up or Down (Qt key codes).
    void MueveTrasTecla(int tecla);
    // Toolbar: the current cell's text into every row below; blanks below.
    void LlenarAbajo();
    void BlanquearAbajo();

    void CompletaTodoIgual();
    void CompletaCantidades();
    double SumaFilas(int MenosCual) const;
    bool ValidaCantidadCantidadPedida() const;

    // The key of a data row (lot, mark, serial).
    QString ClaveFila(int fila) const;

private:
    void InicializaGrid();
    void VerificaAnteriores();
    void VerificaExistenciasEnGrilla();
    void AutoajustarColumnas();
    void ProponerCantidades();
    void ColocaLista(const QString &lista, int columna);
    QString ListaColumna(int columna) const;
    QString LoteDeFila(int fila) const;
    int filasDatos() const { return grilla.Rows() - 1; }
    bool sinCargar_ = false;
};
