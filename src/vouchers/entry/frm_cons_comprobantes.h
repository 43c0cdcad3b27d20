#pragma once
// FrmConsComprobantes, "Consulta de Comprobantes": the modal picker in which
// the operator chooses one voucher of a type (several purchase orders at
// once). The caller sets TC (a type code, optionally with a mode suffix such
// as "/PENDIENTES"), Filtro (a condition from FiltrosConsulta(), or empty)
// and NroComprobante empty, shows it with MuestraModal() and reads
// NroComprobante (empty: nothing chosen), IdComplemento and Proveedor.
// ClsCmnCptes::ConsultaComprobante does exactly that.
//
// The statements, columns, rows and acceptance are plain rules
// (reglas_consulta_comprobantes.h) run by consulta_comprobantes.h.

#include "vouchers/entry/reglas_consulta_comprobantes.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLineEdit;
class QPushButton;
class QTreeWidget;

class FrmConsComprobantes : public QDialog {
    Q_OBJECT
public:
    explicit FrmConsComprobantes(QWidget *parent = nullptr);
    ~FrmConsComprobantes() override;

    // ---- public variables
    QString Filtro;
    QString TC;
    QString NroComprobante;
    QString IdComplemento;
    QString Proveedor;

    // ---- operations
    // The load step: the list, the touch mode, the form's style.
    void Form_Load();
    // Empties and fills the list for TC, Filtro and the two search boxes.
    void ConsultaCptes();
    // The column headers of the current TC.
    void Encolumnar();
    static qint16 ObtieneIndiceImagen(const QString &clave);
    void AjustarModoTactil();
    // Acceptance, cancel.
    void Aceptar();
    void Cancelar();
    // A header click on column k (0 is the first).
    void OrdenaPorColumna(int k);

    // Runs the load step and shows the dialog modally; tests put who answers
    // here instead of the window.
    using Presentador = std::function<void(FrmConsComprobantes &)>;
    static Presentador &presentador();
    void MuestraModal();

    // ---- controls
    QLineEdit *TxtNombre = nullptr;
    QLineEdit *TxtNumero = nullptr;
    QPushButton *CmdBuscar = nullptr;
    QTreeWidget *ListView1 = nullptr;
    QPushButton *CmdAceptar = nullptr;
    QPushButton *CmdCancelar = nullptr;

    // ---- state, for reading
    bool ModoTactil() const { return tactil_; }
    bool Ordenada() const { return ordenada_; }
    bool Descendente() const { return descendente_; }
    int ColumnaOrden() const { return columnaOrden_; }
    bool Llenando() const { return llenando_; }
    // The statement of the last run (with its variant), for the workbench.
    const SentenciaConsulta &UltimaSentencia() const { return ultima_; }
    // The texts of every row, in the list's order, and the checked rows.
    QVector<QStringList> TextosFilas() const;
    QVector<bool> FilasMarcadas() const;
    int FilaSeleccionada() const;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void reject() override;

private:
    void ordena();
    bool tactil_ = false;
    bool ordenada_ = false;
    bool descendente_ = false;
    int columnaOrden_ = 0;
    bool llenando_ = false;
    bool cerrarAlTerminar_ = false;
    SentenciaConsulta ultima_;
};
