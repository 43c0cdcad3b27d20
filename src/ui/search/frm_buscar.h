#pragma once
// The find dialog over a list of another window: the operator types a text,
// chooses one column or all of them, and steps from match to match down the
// list. Each match is marked in bold, its row selected and scrolled to, and
// the cell's text shown with the matched part selected.

#include <QDialog>
#include <QStringList>

#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// ---- the search, without windows -------------------------------------------

// A list as the search sees it: rows numbered from 1, columns from 0 (the
// first column, then the sub-items 1, 2, ...).
class ListaBuscable {
public:
    virtual ~ListaBuscable() = default;
    virtual int filas() const = 0;
    virtual int columnas() const = 0;
    virtual QString celda(int fila, int columna) const = 0;   // "" outside the list
    virtual void marca(int fila, int columna, bool negrita) = 0;   // nothing outside the list
};

// The column of a header text (trimmed, letter case ignored): the first equal
// header's index; 0 when none.
int IndiceColumna(const QStringList &encabezados, const QString &nombre);

struct CoincidenciaLista {
    int fila = 0;
    int columna = 0;
    qsizetype posicion = 0;   // of the first occurrence in the cell's text
};

// Find next: from the row after the last match, the first row whose cell
// holds the text (letter case ignored). Scope -1 ("Todos") looks at every
// column but the first; otherwise that one column. The last match's bold
// mark is cleared first and the new one set.
class BusquedaLista {
public:
    int FilaActual = 0;
    int ColumnaActual = 0;

    std::optional<CoincidenciaLista> Siguiente(ListaBuscable &lista, const QString &texto, int alcance);
    // A new text or scope: the next search starts at the first row.
    void Reinicia() { FilaActual = 0; }
};

// ---- the dialog ------------------------------------------------------------

class FrmBuscar : public QDialog {
    Q_OBJECT
public:
    // `Lvw`: the list to search, known from the start (its headers fill the
    // scope list).
    explicit FrmBuscar(QTreeWidget *Lvw, QWidget *padre = nullptr);

    QTreeWidget *Lvw;
    QLineEdit *txtBuscar;
    QGroupBox *marco;
    QComboBox *cboBuscar;
    QPushButton *cmdBuscar;
    QPushButton *cmdCerrar;
    QLineEdit *txtResult;

    const BusquedaLista &busqueda() const { return busqueda_; }

public slots:
    void BuscarSiguiente();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void CargarColumnasBusqueda();
    void reinicia();

    BusquedaLista busqueda_;
    QStringList encabezados_;
};
