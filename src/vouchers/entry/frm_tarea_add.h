#pragma once
// frmTareaAdd, "Insertar Tareas": records the tasks done on a work order.
// Only the branch of the work-order number takes input at first; F5 there
// picks an open work order (the voucher picker), whose check fills in the
// customer and the registration and opens the task fields. F5 looks
// technicians, tasks and dates up; Enter checks each field and moves on; F2
// checks every field and inserts one row into V_MV_CPTETAREAS, then empties
// and hides the form; Esc closes it.
//
// The checks, the time, the row and the removal are plain rules
// (reglas_tareas.h); the form wires widgets to them.

#include "ui/framework/texto_campos.h"
#include "vouchers/entry/reglas_tareas.h"

#include "platform/basedatos.h"

#include <QWidget>

#include <functional>
#include <memory>

class BusquedaCodigo;
class ClsCmnCptes;
class QCheckBox;
class QLabel;
class UtilNet;

class FrmTareaAdd : public QWidget {
    Q_OBJECT
public:
    explicit FrmTareaAdd(QWidget *parent = nullptr);
    ~FrmTareaAdd() override;

    // ---- public operations
    // The key handling of a field (Enter, Up, Down: the check, then the move).
    void TxtFields_KeyDown(int Index, int KeyCode, int Shift = 0);
    // Checks one field; the outcome is HayError().
    void CampoValida(QWidget *texto);
    // Checks every field in order, up to the first that fails.
    bool Datosvalidos();
    void AbrirRecordset(const QString &TablaActiva);
    void Inicializa();
    void DetalleOn(bool Off);
    void InicializaDetalle();
    void VerRelacion();
    // Loads the form's recordset row (the first task-log row) into the fields.
    void AsignarDatos();
    // The start-up; false when there is no database connection.
    bool Form_Load();
    // A toolbar command by its tag (any case).
    void UtilNet1_Click(const QString &tag);

    // ---- controls
    ArregloControles txtfields;
    QLabel *lbldesc[2] = {nullptr, nullptr};
    UtilNet *UtilNet1 = nullptr;
    BusquedaCodigo *BusquedaCodigo1 = nullptr;
    QCheckBox *Chkfinalizada = nullptr;

    // The field of a data field, its text, and writing it.
    QWidget *Campo(const QString &dataField) const;
    QString Texto(const QString &dataField) const;
    void PonTexto(const QString &dataField, const QString &texto);
    CamposTarea Campos() const;

    // ---- state, for reading
    bool HayError() const { return hayError_; }
    bool Grabando() const { return grabando_; }
    bool RegistroCargado() const { return registroCargado_; }
    bool DetalleAbierto() const { return detalle_; }
    QWidget *CampoActivo() const { return campoActivo_; }
    int IndiceActivo() const { return indiceActivo_; }

    // Runs after the form hid itself (a save, CERRAR); the workbench closes
    // the window there.
    std::function<void()> AlOcultar;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void creaControles();
    bool teclaFormulario(QKeyEvent *k);
    void GrabarTareas();
    void Borrar();
    void ConsultarCampoActivo();
    void Planilla();
    void Reporte();
    void Cierra();
    void aplica(const ResultadoCampoTarea &r, QWidget *campo);
    int indice(QWidget *w) const;

    QString TablaActiva;
    Recordset rsTablaActiva;
    int indiceActivo_ = 0;
    QWidget *campoActivo_ = nullptr;
    bool hayError_ = false;
    bool grabando_ = false;
    bool registroCargado_ = false;
    bool borrando_ = false;
    bool detalle_ = false;
    std::unique_ptr<ClsCmnCptes> cmn_;
};
