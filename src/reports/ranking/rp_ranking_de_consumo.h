#pragma once
// The sales ranking form "Ranking de Ventas": filters, grouping options,
// tabs, ranking criteria, value columns and price list, business units, free
// grouping, lookups, templates and the report toolbar. The rules live in
// armado_ranking.h and the run in corrida_ranking.h; the form reads its
// controls into an EstadoRanking, runs, and takes back what the run changed.
//
// Two modes (EsPara): by itself, the toolbar sends the report to the preview
// window or the printer; driven by the main window, a run writes the report
// as a page into the main window's page file, which the main window shows.
// Closing the form closes the form only.

#include "platform/salida_reporte_componente.h"
#include "reports/ranking/estado_ranking.h"
#include "ui/framework/texto_campos.h"

#include <QPointer>
#include <QWidget>


class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class QToolButton;
class TBarRep;
class BusquedaCodigo;

// What the form needs of the main window when the main window drives it.
class VentanaPrincipalRanking {
public:
    virtual ~VentanaPrincipalRanking() = default;
    // The page file the main window shows or is about to show.
    virtual QString ArchTemp() const = 0;
    // Shows a page file in the main window's browser pane.
    virtual void NavegarA(const QString &archivo) = 0;
};

class Rp_RankingDeConsumo : public QWidget {
    Q_OBJECT
public:
    // `esPara`: the main window's mode from the first load on.
    explicit Rp_RankingDeConsumo(VentanaPrincipalRanking *principal = nullptr, bool esPara = false, QWidget *parent = nullptr);
    ~Rp_RankingDeConsumo() override;

    // Main window's mode: the run writes into the main window's page file,
    // "CERRAR" only hides the form and "EJECUTAR CONSULTA" is offered.
    bool EsPara() const { return esPara_; }
    void setEsPara(bool esPara);

    // Builds and runs the report.
    void Aceptar();
    // Refills the free-grouping list.
    void CargarCampos();
    // The month terms of the period over the current statistics view; both dates come back as dd/mm/yyyy.
    QString RangosPeriodos(QString &Desde, QString &Hasta) const;
    // The family clause of the two family fields.
    QString FiltroFlia() const;

    // Ticks a grouping option from code, its handler run as a click's is.
    void MarcaOpcion(int indice);
    // A field by data field (any case), as the main window addresses them.
    QLineEdit *campo(const QString &dataField) const;
    // The form's state as a run reads it.
    Ranking::EstadoRanking Estado() const;

    // The toolbar's command (its tag in any case).
    void TBarRep1_Click(const QString &tag);
    void CmdCargar_Click();
    void ConsultarCampo();
    void TbarPlantilla_ButtonClick();
    void TbarPlantilla_ButtonMenuClick(const QString &comando);

    ArregloControles txtfields;
    QVector<QLabel *> lblTitulos;
    QVector<QRadioButton *> OptTipoRep;
    QVector<QRadioButton *> optTipoRanking;
    QTabWidget *SSTab1 = nullptr;
    QCheckBox *chkResumido, *chkDescendente, *ChkIncluyeGrafico, *ChkMonedaOrigen, *chkFamilias, *chkRMensual,
        *chkDetalleMensual, *ChkComparativo, *CHKMuestraCantidades, *ChkMuestraImportes, *chkMuestraUtlPesos,
        *chkMuestraUtlPorc, *ChkUnidadNegocio, *chkGTorta, *chkGBarras, *chkGLineas;
    QWidget *FrmCantidad = nullptr;
    QComboBox *CboCol1, *cboCol2, *cboLista2;
    QListWidget *LstUNeg = nullptr, *LstCampos = nullptr;
    QPlainTextEdit *txtotro = nullptr;
    QPushButton *cmdTodo, *cmdNada, *CmdCargar;
    QWidget *FrmCargar = nullptr, *FrmPlantilla = nullptr;
    QComboBox *CboPlantilla = nullptr;
    QToolButton *TbarPlantilla = nullptr;
    QLabel *lblNivelFamilia = nullptr;
    TBarRep *TBarRep1 = nullptr;
    // The code search that pops up under a field while the operator types.
    BusquedaCodigo *BusquedaCodigo1 = nullptr;
    QScrollArea *AreaCuerpo = nullptr;   // everything below the toolbar
    ControlReporte CrystalReport1;
    // The size that shows the whole form without scrolling.
    QSize TamanoNatural() const;

    // Form-level values of the suite's form.
    QString TablaRanking = Ranking::kVista;
    int IndiceCampoActual = 0;
    QString CamposReporte[Ranking::kCantidadCamposAgrupables];
    QString GrupoOtros;
    bool SeleccionaColumnas = false;
    QString tagDescendente() const { return tagDescendente_; }

protected:
    void closeEvent(QCloseEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void creaControles();
    void carga();
    void CargarListasPrecios();
    void CargarUnidadesNegocio();
    void OptTipoRep_Click(int indice);
    void chkRMensual_Click();
    void chkDetalleMensual_Click();
    void chkDescendente_Click();
    void LstCampos_ItemCheck(QListWidgetItem *item);
    void SSTab1_Click(int solapa);
    void HabilitarFiltrosZona(int habilitar);
    void HabilitarListaPrecios();
    void MarcarUnidades(bool marcar);
    void TablaSegunSolapa();
    void Form_Unload();
    void txtfields_GotFocus(int indice);
    void txtfields_LostFocus(int indice);
    void txtfields_KeyUp(int indice, int tecla, bool tecladoNumerico);
    void BusquedaCodigo1_CodigoSeleccionado();
    // The search's typed text into the current field, and the search hidden.
    void TomaTextoBusqueda();

    VentanaPrincipalRanking *principal_;
    bool esPara_ = false;
    bool ajustada_ = false;   // sized to its screen at its first showing
    QString tagDescendente_;
    bool cerrando_ = false;
};
