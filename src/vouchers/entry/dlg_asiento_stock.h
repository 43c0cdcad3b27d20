#pragma once
// "Asiento de stock": the accounting entry of the lines of a voucher's
// articles grid. Asks the voucher (type, branch, number, letter), its date,
// the movement kind and the motive (the stock motives, or the sales motives
// for the cost of goods sold), whether the grid is a differences grid and
// whether only one line counts; "Generar" shows the entry and its
// statements, "Grabar" stores it and lists the stored lines. Opened from
// the lines window.

#include "vouchers/entry/asiento_stock_pedido.h"

#include <QDialog>

class ClsCmnCptes;
class GrillaLineas;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class DlgAsientoStock : public QDialog {
    Q_OBJECT
public:
    DlgAsientoStock(ClsCmnCptes &cmn, const GrillaLineas &articulos, const QString &TC, QWidget *parent = nullptr);

    PedidoAsientoStock pedido() const;
    void setPedido(const PedidoAsientoStock &p);

    // The buttons' commands.
    void Generar();
    bool Grabar();

    const ResultadoAsientoStock &resultado() const { return resultado_; }
    QString textoMostrado() const;
    QPushButton *botonGrabar() const { return grabar_; }

private:
    void llenaMotivos();
    ClsCmnCptes &cmn_;
    const GrillaLineas &articulos_;
    QLineEdit *tc_, *sucursal_, *numero_, *letra_, *fecha_;
    QComboBox *tipo_, *motivo_;
    QCheckBox *diferencias_;
    QSpinBox *fila_;
    QPlainTextEdit *texto_;
    QPushButton *generar_, *grabar_;
    ResultadoAsientoStock resultado_;
};
