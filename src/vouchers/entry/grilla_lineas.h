#pragma once
// What the voucher services see of a voucher screen: its line grids, the
// floating text boxes that edit their cells, the status bar and the tab
// control. Each is a small interface with a plain in-memory form, which the
// tests use and the screens show through the Qt adapters of
// grilla_lineas_qt.h.
//
// A grid is a table of texts: row 0 holds the captions, lines start at
// row 1; it has a current cell (Row, Col), a width and an alignment per
// column and a back colour per cell. Widths are in the grid's own units;
// TwipsAUnidades turns a length given in twips (as the layout rules give
// some) into them. A row or column outside the grid raises error 381.

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>
#include <vector>

namespace AlineacionColumna {
inline constexpr int IzquierdaCentro = 1;   // left, centred vertically
inline constexpr int General = 9;           // texts left, numbers right (the grid's default)
}

// Colours are packed 0x00BBGGRR values (core/color_win.h).
namespace ColorGrilla {
inline constexpr qint64 Ninguno = -1;           // the grid's own back colour
inline constexpr qint64 Amarillo = 65535;       // red 255, green 255
inline constexpr qint64 Blanco = 0xFFFFFF;
}

// Error number of a row, column or panel outside the control.
inline constexpr int kErrorFueraDeRango = 381;

class GrillaLineas {
public:
    virtual ~GrillaLineas() = default;

    // The control's name on its form ("MSFlexGrid2", "MSFlexGridDif"); empty
    // when it has none.
    virtual QString Name() const { return {}; }

    virtual int Rows() const = 0;
    // Rows that stay keep their cells; new rows are empty. The current row
    // moves back into the grid when it falls outside.
    virtual void setRows(int filas) = 0;
    virtual int Cols() const = 0;
    virtual void setCols(int columnas) = 0;

    virtual int Row() const = 0;
    virtual void setRow(int fila) = 0;
    virtual int Col() const = 0;
    virtual void setCol(int columna) = 0;

    virtual QString TextMatrix(int fila, int columna) const = 0;
    virtual void setTextMatrix(int fila, int columna, const QString &texto) = 0;

    // -1 is the grid's default width.
    virtual double ColWidth(int columna) const = 0;
    virtual void setColWidth(int columna, double ancho) = 0;
    virtual int ColAlignment(int columna) const = 0;
    virtual void setColAlignment(int columna, int alineacion) = 0;

    // The back colour of the current cell.
    virtual qint64 CellBackColor() const = 0;
    virtual void setCellBackColor(qint64 color) = 0;
    // The text colour of the current cell (a cell that does not apply is
    // painted white); a grid that draws no text colours passes it over.
    virtual qint64 CellForeColor() const { return ColorGrilla::Ninguno; }
    virtual void setCellForeColor(qint64) {}

    // The grid's width, in its units.
    virtual double Width() const = 0;
    virtual double TwipsAUnidades(double twips) const = 0;
    virtual void setFontSize(double puntos) = 0;

    // Empties every cell (texts and colours); rows, columns and widths stay.
    virtual void Clear() = 0;
    virtual void Refresh() {}
    virtual void setRedraw(bool) {}

    // Row 0's text of a column.
    void setCaption(int columna, const QString &texto) { setTextMatrix(0, columna, texto); }
};

// A grid held in memory. A screen shows it through ModeloGrillaQt, which
// hears of every change through the notice.
class GrillaMemoria : public GrillaLineas {
public:
    enum class Cambio { Celda, Estructura, Actual, Formato, Todo };
    using Aviso = std::function<void(Cambio, int fila, int columna)>;

    // `unidadesPorTwip`: 1 keeps widths in twips.
    explicit GrillaMemoria(int filas = 2, int columnas = 2, double unidadesPorTwip = 1.0);

    QString Name() const override { return nombre_; }
    void setName(const QString &nombre) { nombre_ = nombre; }

    int Rows() const override { return filas_; }
    void setRows(int filas) override;
    int Cols() const override { return columnas_; }
    void setCols(int columnas) override;
    int Row() const override { return fila_; }
    void setRow(int fila) override;
    int Col() const override { return columna_; }
    void setCol(int columna) override;
    QString TextMatrix(int fila, int columna) const override;
    void setTextMatrix(int fila, int columna, const QString &texto) override;
    double ColWidth(int columna) const override;
    void setColWidth(int columna, double ancho) override;
    int ColAlignment(int columna) const override;
    void setColAlignment(int columna, int alineacion) override;
    qint64 CellBackColor() const override;
    void setCellBackColor(qint64 color) override;
    qint64 CellForeColor() const override { return ColorTexto(fila_, columna_); }
    void setCellForeColor(qint64 color) override;
    double Width() const override { return ancho_; }
    double TwipsAUnidades(double twips) const override { return twips * unidadesPorTwip_; }
    void setFontSize(double puntos) override;
    void Clear() override;
    void setRedraw(bool redibujar) override;

    // Not part of the interface: what the owner of the grid sets and reads.
    void setWidth(double ancho) { ancho_ = ancho; }
    void setUnidadesPorTwip(double u) { unidadesPorTwip_ = u; }
    double FontSize() const { return puntos_; }
    qint64 ColorCelda(int fila, int columna) const;
    qint64 ColorTexto(int fila, int columna) const { return colorTexto_.value({fila, columna}, ColorGrilla::Ninguno); }
    void setAviso(Aviso aviso) { aviso_ = std::move(aviso); }

private:
    void compruebaFila(int fila) const;
    void compruebaColumna(int columna) const;
    void avisa(Cambio c, int fila = -1, int columna = -1);
    int filas_ = 0, columnas_ = 0, fila_ = 0, columna_ = 0;
    QVector<QStringList> textos_;           // [fila][columna]
    QVector<QVector<qint64>> colores_;      // [fila][columna]
    QHash<QPair<int, int>, qint64> colorTexto_;   // (fila, columna): the cells whose text colour was set
    QVector<double> anchos_;
    QVector<int> alineaciones_;
    double ancho_ = 1.0e9;
    double unidadesPorTwip_ = 1.0;
    double puntos_ = 8.25;
    bool redibujar_ = true, pendiente_ = false;
    Aviso aviso_;
    QString nombre_;
};

// The floating text box that edits a grid cell: its name tells which grid
// it serves; the data field, the lookup table (Tag) and the maximum length
// (0: none) describe the cell being edited.
class EditorCelda {
public:
    virtual ~EditorCelda() = default;
    virtual QString Name() const = 0;
    virtual QString DataField() const = 0;
    virtual void setDataField(const QString &campo) = 0;
    virtual QString Tag() const = 0;
    virtual void setTag(const QString &tag) = 0;
    virtual int MaxLength() const = 0;
    virtual void setMaxLength(int largo) = 0;
    virtual bool Visible() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual QString Text() const = 0;
    virtual void setText(const QString &texto) = 0;
};

class EditorMemoria : public EditorCelda {
public:
    explicit EditorMemoria(QString nombre) : nombre_(std::move(nombre)) {}
    QString Name() const override { return nombre_; }
    QString DataField() const override { return campo_; }
    void setDataField(const QString &campo) override { campo_ = campo; }
    QString Tag() const override { return tag_; }
    void setTag(const QString &tag) override { tag_ = tag; }
    int MaxLength() const override { return largo_; }
    void setMaxLength(int largo) override { largo_ = largo; }
    bool Visible() const override { return visible_; }
    void setVisible(bool visible) override { visible_ = visible; }
    QString Text() const override { return texto_; }
    void setText(const QString &texto) override { texto_ = texto; }

private:
    QString nombre_, campo_, tag_, texto_;
    int largo_ = 0;
    bool visible_ = true;
};

// A status bar: panels numbered from 1, each with a key and a text. A
// number outside the bar raises error 381.
class BarraEstado {
public:
    virtual ~BarraEstado() = default;
    virtual int CantidadPaneles() const = 0;
    virtual QString ClavePanel(int numero) const = 0;
    virtual QString TextoPanel(int numero) const = 0;
    virtual void setTextoPanel(int numero, const QString &texto) = 0;
};

class BarraEstadoMemoria : public BarraEstado {
public:
    // One panel per key.
    explicit BarraEstadoMemoria(const QStringList &claves);
    int CantidadPaneles() const override { return int(claves_.size()); }
    QString ClavePanel(int numero) const override;
    QString TextoPanel(int numero) const override;
    void setTextoPanel(int numero, const QString &texto) override;

private:
    void compruebaPanel(int numero) const;
    QStringList claves_, textos_;
};

// The tab control whose tabs hold the line grids (tab 0 tasks, 1 articles,
// 2 other concepts): whether a tab is shown (no answer for a tab it does
// not have) and its caption.
class PestanasLineas {
public:
    virtual ~PestanasLineas() = default;
    virtual std::optional<bool> PestanaVisible(int indice) const = 0;
    virtual QString TituloPestana(int indice) const = 0;
};

class PestanasMemoria : public PestanasLineas {
public:
    struct Pestana {
        QString titulo;
        std::optional<bool> visible = true;
    };
    explicit PestanasMemoria(std::vector<Pestana> pestanas) : pestanas_(std::move(pestanas)) {}
    std::optional<bool> PestanaVisible(int indice) const override;
    QString TituloPestana(int indice) const override;
    std::vector<Pestana> &pestanas() { return pestanas_; }

private:
    std::vector<Pestana> pestanas_;
};

// The width of a text as the voucher form measures it, in the grids' units
// (the layout's "nX": the width of n capital letters X).
using MedidaTexto = std::function<double(const QString &)>;
