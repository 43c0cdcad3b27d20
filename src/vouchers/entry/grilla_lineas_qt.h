#pragma once
// The Qt side of the line grids: a table view that shows a GrillaMemoria
// (row 0 as its header, hidden columns at width 0, cell colours, the current
// cell kept in step both ways), and the status bar, tab control and cell
// editor adapters.

#include "vouchers/entry/grilla_lineas.h"

#include <QAbstractTableModel>
#include <QTableView>

class QLabel;
class QLineEdit;
class QStatusBar;
class QTabWidget;

// The grid's texts as a table model: line f of the grid is row f - 1.
class ModeloGrillaQt : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloGrillaQt(GrillaMemoria &grilla, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    GrillaMemoria &grilla() { return grilla_; }

    // Called by the grid's notice.
    void cambio(GrillaMemoria::Cambio c, int fila, int columna);

signals:
    void formatoCambiado();
    void actualCambiado(int fila, int columna);

private:
    GrillaMemoria &grilla_;
};

// A table view of a grid. Widths are the grid's, in pixels; the grid's
// width follows the view's.
class VistaGrilla : public QTableView {
    Q_OBJECT
public:
    explicit VistaGrilla(GrillaMemoria &grilla, QWidget *parent = nullptr);
    GrillaMemoria &grilla() { return modelo_->grilla(); }
    // Pixels per twip on this screen.
    double pixelesPorTwip() const;
    // Widths and alignments from the grid.
    void aplicaFormato();
    // Whether the view follows the grid's current cell (off for a grid
    // that only shows results).
    void setSigueActual(bool sigue) { sigueActual_ = sigue; }

signals:
    // The operator moved to another cell (grid row and column).
    void celdaActual(int fila, int columna);

protected:
    void resizeEvent(QResizeEvent *e) override;
    void currentChanged(const QModelIndex &actual, const QModelIndex &anterior) override;

private:
    void muestraActual(int fila, int columna);
    ModeloGrillaQt *modelo_;
    bool sincronizando_ = false;
    bool sigueActual_ = true;
};

// The width of a text in a widget's font, in pixels.
MedidaTexto MedidaDe(const QWidget *widget);

class BarraEstadoQt : public BarraEstado {
public:
    // One label per key, added to the bar (the last one stretches).
    BarraEstadoQt(QStatusBar *barra, const QStringList &claves);
    int CantidadPaneles() const override { return int(paneles_.size()); }
    QString ClavePanel(int numero) const override;
    QString TextoPanel(int numero) const override;
    void setTextoPanel(int numero, const QString &texto) override;

private:
    QLabel *panel(int numero) const;
    QStringList claves_;
    QList<QLabel *> paneles_;
};

class PestanasQt : public PestanasLineas {
public:
    explicit PestanasQt(const QTabWidget *pestanas) : pestanas_(pestanas) {}
    std::optional<bool> PestanaVisible(int indice) const override;
    QString TituloPestana(int indice) const override;

private:
    const QTabWidget *pestanas_;
};

// A line edit as a cell editor: its object name is the editor's name; the
// data field and the lookup table are kept as its properties "DataField"
// and "Tag".
class EditorCeldaQt : public EditorCelda {
public:
    explicit EditorCeldaQt(QLineEdit *editor) : editor_(editor) {}
    QString Name() const override;
    QString DataField() const override;
    void setDataField(const QString &campo) override;
    QString Tag() const override;
    void setTag(const QString &tag) override;
    int MaxLength() const override;
    void setMaxLength(int largo) override;
    bool Visible() const override;
    void setVisible(bool visible) override;
    QString Text() const override;
    void setText(const QString &texto) override;

private:
    QLineEdit *editor_;
};
