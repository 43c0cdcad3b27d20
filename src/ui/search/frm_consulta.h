#pragma once
// The lookup dialog: the rows of one lookup with a filter box over every
// column and sortable columns. Typing filters; the arrow keys move through
// the rows from the filter box; Enter or a double click picks the current row;
// Esc closes without a choice.

#include <QDialog>

class ModeloConsulta;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

class FrmConsulta : public QDialog {
    Q_OBJECT
public:
    FrmConsulta(ModeloConsulta &filas, const QString &campoDevuelto = {}, QWidget *padre = nullptr);

    // The chosen row of the model, -1 while none was picked.
    int filaElegida() const { return elegida_; }
    // Several rows may be chosen (Ctrl and Shift with the mouse or the keys).
    void setSeleccionMultiple(bool multiple);
    // The chosen rows of the model in the order shown; empty while none was picked.
    QList<int> filasElegidas() const { return elegidas_; }

    QLineEdit *txtFiltro;
    QTableView *grilla;
    QLabel *lblFilas;
    QPushButton *cmdAceptar;
    QPushButton *cmdCancelar;

public slots:
    // Picks the current row (the first shown when none is current).
    void Elige();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void filtra(const QString &texto);
    void muestraCantidad();
    void primeraFila();

    ModeloConsulta &filas_;
    QSortFilterProxyModel *proxy_;
    int elegida_ = -1;
    QList<int> elegidas_;
    int columnaDevuelta_ = 0;
};
