#pragma once
// The position and lot dialog without its window: the quantity of one
// voucher line spread over the warehouse positions (and lots) that hold the
// article, the balances shown in the line's unit, and the warehouse's stock
// outside any position, in the line's unit as well, on a last row of its own
// (the warehouse row, marked here: only it gives an empty position or lot
// to the results). No row takes more than it holds: the cell check, the
// proposal and the acceptance refuse it.
//
// The caller sets the inputs, calls CargaDatos (which proposes a spread when
// the line brings no earlier choice), lets the operator edit, and reads
// Posiciones («|position*quantity|…|») and Lotes after Aceptar.

#include "vouchers/entry/grilla_lineas.h"

#include <QString>

class ModeloPosicionLote {
public:
    QString Deposito;
    QString IUNIDAD;
    bool MostrarForm = false;
    bool EsConsultaDePosicionLote = false;
    bool EsPosicion = false;
    bool EsSerie = false;
    bool EsLote = false;
    bool EsPosicionYLote = false;   // set by CargaDatos
    double Cantidad1 = 0;
    QString Articulo;
    QString ArticuloDescripcion;
    QString PosicionesAnteriores;
    QString LotesAnteriores;
    QString Posiciones;
    QString Lotes;

    GrillaMemoria grilla{2, 2};
    QString Caption = QStringLiteral("Posiciones");
    QString Etiqueta = QStringLiteral("Artículo-Descripción");

    void CargaDatos();
    // True when the results were written (the dialog hides).
    bool Aceptar();

    // The warehouse row, or -1 when the warehouse holds no stock outside
    // positions.
    int FilaDeposito() const { return filaDeposito_; }

    // ---- editing ----
    void TextPropiedades(int col, QString &campo, int &largo) const;
    bool AbreEditor() const;
    bool CampoValida(const QString &campo, const QString &texto);
    void MueveTrasTecla(int tecla);
    void LlenarAbajo();
    void CerosAbajo();
    // "Proponer Automaticamente": every quantity 0, the proposal, the last row current.
    void ProponerAutomaticamente();

    double SumaFilas(int MenosCual) const;
    bool ValidaCantidadCantidadPedida() const;
    void ProponerCantidades();

private:
    void InicializaGrid();
    void VerificaAnteriores();
    void AutoajustarColumnas();
    void CargaSaldos(bool conLotes);
    void FilaDelDeposito();
    QString Lista(int columna, bool conCantidad) const;
    int filaDeposito_ = -1;
};
