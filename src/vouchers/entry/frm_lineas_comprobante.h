#pragma once
// "Lineas de comprobante": the line grids of one voucher type laid out as a
// voucher screen lays them out (tabs "Tareas", "Articulos", "Otros
// Conceptos"), the control-totals grid and a status bar whose panel 4 shows
// the current line and whose "Stock" panel the article's stock. Cells are
// typed in a floating editor (Enter, F2, a double click or typing). Menu
// "Totales de control" rebuilds the totals (plain, by family, by type);
// menu "Lineas impresas" tells whether the lines fit the printed-lines
// limit of a letter; menu "Stock": "Unidades de la fila" writes the current
// article line's quantity in the reference units (M3, Bl/Pq, KG) and
// "Asiento de stock…" opens the stock accounting entry of the article lines;
// "Grabar stock…" posts the article lines to stock, opening with the voucher
// loaded (its key, date and origin).
// A window of the developer workbench.

#include "vouchers/entry/cls_cmn_cptes.h"
#include "vouchers/entry/grilla_lineas.h"
#include "vouchers/entry/posteo_stock.h"

#include <QMainWindow>

#include <memory>
#include <optional>

class QLineEdit;
class QTabWidget;
class VistaGrilla;
class BarraEstadoQt;
class PestanasQt;
class EditorCeldaQt;
class DlgAsientoStock;
class DlgGrabarStock;

// The operator's message about the printed-lines check of a letter.
QString MensajeLineasImpresas(const QString &TC, const QString &letra, bool cabe, int limite, int usadas);

class FrmLineasComprobante : public QMainWindow {
    Q_OBJECT
public:
    // Lays the grids out for the type; raises the layout's errors.
    explicit FrmLineasComprobante(const QString &TC, QWidget *parent = nullptr);
    ~FrmLineasComprobante() override;

    GrillaMemoria &grillaTareas() { return tareas_; }
    GrillaMemoria &grillaArticulos() { return articulos_; }
    GrillaMemoria &grillaOtros() { return otros_; }
    GrillaMemoria &grillaTotales() { return totales_; }
    ClsCmnCptes &servicios() { return cmn_; }
    BarraEstado &barra();
    QTabWidget *pestanas() const { return pestanas_; }
    VistaGrilla *vista(int pestana) const;
    QLineEdit *editor(int pestana) const;

    // Loads a stored voucher into the grids (ClsCmnCptes::AsignarDatosComprobante,
    // with the window's type as the destination) and keeps its key, date and
    // origin for "Grabar stock…". Failures go to the operator.
    void CargaComprobante(const QString &TC, const QString &SucNroLetra, const QString &IdComplemento,
                          bool compras = false, const QString &proveedor = {}, bool convertir = false,
                          QString *letra = nullptr, bool modificacion = false);
    // What "Grabar stock…" opens with: the voucher loaded, posted under the
    // window's type, or the window's type alone.
    PedidoPosteo PedidoInicial() const;

    // Menu commands.
    void Totales(bool porRubro, bool porTipo);
    void LineasImpresas(const QString &letra);
    // Recalculates the reference-unit columns of the current article line
    // and shows them in the status bar; false (with a message) when the
    // current line has no article.
    bool UnidadesDeLaFila();
    // Opens the stock-entry window over the articles grid (it goes when
    // closed).
    DlgAsientoStock *AsientoDeStock();
    // Opens the stock-posting window over the articles grid (it goes when
    // closed).
    DlgGrabarStock *GrabarStock();
    // Posts the articles grid with this window disabled meanwhile.
    bool PosteaStock(const PedidoPosteo &pedido, DetallePosteo &detalle, QString &texto);

    // Opens the floating editor on the current cell of a tab's grid, with
    // the cell's text or the text typed.
    void EditaCelda(int pestana, const QString *tecleado = nullptr);
    // Writes the editor's text into the cell; a used last line gets a new
    // empty line after it.
    void AceptaEdicion();
    void CancelaEdicion();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void muestraDetalle(int pestana);
    QString tc_;
    std::optional<PedidoPosteo> cargado_;
    GrillaMemoria tareas_, articulos_, otros_, totales_;
    ClsCmnCptes cmn_;
    QTabWidget *pestanas_ = nullptr;
    VistaGrilla *vistas_[3] = {};
    VistaGrilla *vistaTotales_ = nullptr;
    QLineEdit *editores_[3] = {};
    std::unique_ptr<EditorCeldaQt> adaptadores_[3];
    std::unique_ptr<BarraEstadoQt> barra_;
    int editando_ = -1;
};
