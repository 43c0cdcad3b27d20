#pragma once
// Rp_VentasCompras, "Reporte De Ventas / Compras": the parameters of the
// account statements, balances, debt, sales and purchase books, collections
// and withholdings reports. The main window drives it (EsPara): it fills
// the account and dates and either runs the report into its page or shows
// the form for more filters, whose "EJECUTAR CONSULTA" runs it into the
// page and whose toolbar sends it to the preview window or the printer.
//
// The form is thin: the report kinds, the field check and the run are
// plain code (ventas_compras.h, reglas_ventas_compras.h, campo_valida_vc.h,
// corrida_ventas_compras.h). Closing the form hides it and keeps the
// session: the session ends only when the program does.

#include "platform/salida_reporte_componente.h"
#include "reports/statements/corrida_ventas_compras.h"
#include "reports/statements/ventas_compras.h"
#include "ui/framework/espera_reportes.h"
#include "ui/framework/texto_campos.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class FrmResumidoPorVtaCpra;
class QCheckBox;
class QComboBox;
class QDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QToolButton;
class TBarRep;

class Rp_VentasCompras : public QWidget, public OrigenEsPara {
    Q_OBJECT
public:
    explicit Rp_VentasCompras(QWidget *parent = nullptr);
    ~Rp_VentasCompras() override;

    // ---- public members
    bool EsPara() const override { return esPara_; }
    // Set by the main window before anything loads the form.
    void setEsPara(bool valor) { esPara_ = valor; }
    // The load step, once: side, captions, lists, saved values, templates.
    void Cargar();
    bool Cargado() const { return cargado_; }
    // One run of the chosen report (the toolbar passes its destination).
    void Aceptar();
    void ControlVersion();
    // The field's check; false (the focus back on the field) when it is rejected.
    bool CampoValida(int index);

    // ---- what the main window gives: its page file and how it shows one
    std::function<QString()> archivoPagina;
    std::function<void(const QString &)> navegarA;
    // Shows a modal dialog; tests answer it.
    std::function<int(QDialog &)> muestraModal;
    // Ends the program when another running copy refuses the load (tests
    // look instead).
    std::function<void()> terminaPrograma;

    // ---- controls
    ArregloControles txtfields;
    QVector<QRadioButton *> OptTipo;
    QRadioButton *OptVC[2] = {nullptr, nullptr};
    QCheckBox *ChkTipo0 = nullptr, *ChkDetalle = nullptr, *ChkImputacion = nullptr, *ChkSaldoCero = nullptr,
              *ChkNoMostrarAnuladas = nullptr, *ChkResumenPie = nullptr, *chkIncluirNCPE = nullptr,
              *chkExcluirNCPEConc = nullptr, *chkVendedor = nullptr, *ChkCC = nullptr, *ChkCorte = nullptr,
              *ChkOrden = nullptr;
    QGroupBox *Frame3 = nullptr, *frmUNeg = nullptr;
    QListWidget *LstUneg = nullptr;
    QPushButton *cmdTodo = nullptr, *cmdNada = nullptr, *CmdCargar = nullptr, *cmdCFG_detalledeuda = nullptr;
    QFrame *FrmCargar = nullptr;
    QComboBox *CmbMoneda = nullptr, *CboPlantilla = nullptr;
    QToolButton *TbarPlantilla = nullptr;
    TBarRep *TBarRep1 = nullptr;
    QLabel *lblDescPeriodo = nullptr;
    QStatusBar *sbStatusBar = nullptr;
    ControlReporte CrystalReport1;

    // ---- state
    bool ModoCompras() const { return modoCompras_; }
    bool EnEjecucion() const { return enEjecucion_; }
    int IndiceActual() const { return indiceActual_; }
    bool PermiteConsultaHistorica() const { return permiteHistorica_; }
    // The last run's values and request.
    const ResultadoCorridaVC &UltimaCorrida() const { return ultima_; }
    // The form's values as the logic reads them, and back.
    FormularioVC Valores() const;
    void PonValores(const FormularioVC &f);
    // The template key word of the side.
    QString ClavePlantilla() const;

    // The summary chooser, created (and restored) on first use.
    FrmResumidoPorVtaCpra &ResumidoPorVtaCpra();

    // ---- handlers
    void OptTipo_Click(int k);
    void chkIncluirNCPE_Click();
    void MarcarUnidades(bool marcar);
    void CmdCargar_Click();
    void cmdCFG_detalledeuda_Click();
    void TBarRep1_click(const QString &tag);
    void TbarPlantilla_ButtonClick();
    void TbarPlantilla_ButtonMenuClick(const QString &clave);
    void ConsultarCampo();
    // The closing steps without the session's end: the values saved, the
    // workstation's work rows emptied, the form hidden.
    void Cerrar();

protected:
    void closeEvent(QCloseEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void creaControles();
    void cargarUnidadesNegocio();
    void aplicaLado();
    QString sufijo() const;
    QString eligeResumenes(bool esPara);
    void corre(bool desdeBarra, int destino);
    bool validaCampo(QWidget *campo);

    bool esPara_ = false;
    bool cargado_ = false;
    bool modoCompras_ = false;
    bool enEjecucion_ = false;
    bool ocupado_ = false;
    bool permiteHistorica_ = true;
    int indiceActual_ = 0;
    ResultadoCorridaVC ultima_;
    std::unique_ptr<FrmResumidoPorVtaCpra> resumido_;
};
