#pragma once
// FrmNovedades, "Novedades": the modal dialog in which the operator records
// one customer event for the account the main window shows: date and time,
// account, task, detail, status (typed or chosen in the coloured grid),
// priority, assignee, a stopwatch, a follow-up to schedule ("Agendar") and,
// for maintained equipment, the maintenance counters with the next visit.
//
// F2 saves, in one transaction, the event row, the assignee's memo, the
// maintenance record's counters and the follow-up with its memo and its
// calendar reminder, then resets the form for the next event; the numbers
// stored are shown under the number field. A save that fails stores none of
// them and leaves the form as typed. F5 looks the focused
// field's code up; Esc closes without saving. Each key acts once, in any
// field, also while the toolbar button is disabled.
//
// The form is thin: the checks, the stopwatch, the next visit and the writes
// are plain code (validacion_novedad.h, cronometro.h, reglas_novedad.h,
// grabacion_novedad.h, carga_novedad.h).

#include "events/cronometro.h"
#include "ui/framework/texto_campos.h"

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QVariant>

#include <functional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTimer;
class UtilNet;
struct GrabacionNovedad;
struct MantenimientoNovedad;
struct RegistroMantenimiento;

class FrmNovedades : public QDialog {
    Q_OBJECT
public:
    explicit FrmNovedades(QWidget *parent = nullptr);
    ~FrmNovedades() override;

    // ---- public members (an opener sets them before the start-up)
    QString id = QStringLiteral("0");   // the row to edit; "0" a new event
    QString CodigoMant;                 // the maintenance record; written back by a save
    QString Cuenta;                     // kept for openers; the form does not read it
    QVariant FhUltimoMantenimiento, HsActuales, HsMantenimiento, HsSemanales, FhProximoMantenimiento,
        FhProximoMantenimientoEsp, FhUltimoMantenimientoEsp, HsMantenimientoEsp;
    bool ObligatorioMantenimiento = false;
    // The next event number of the user's business unit (a proposal: the
    // save allocates the number it stores).
    QString UltimoEvento();

    // The workstation's clock (date and time of a new event, the stopwatch's
    // times of day); tests set their own.
    std::function<QDateTime()> Reloj;

    // ---- start-up and operations
    void Form_Load();
    void Limpiar();
    void CargarUsuarios();
    void CargarEstados();
    void CargarNovedad();
    // Validates one field (an element of txtfields) and sets HuboError.
    void ValidarCampo(QWidget *campo);
    // What Enter does in a field: the check, then the next field.
    void TeclaEnter(QWidget *campo);
    void Consultar();
    void MostrarAlertasCliente(const QString &cuenta);
    void Guardar();
    // Adds the follow-up typed under "Agendar" (concept and date filled) to
    // the save, with its memo and its calendar reminder; false when it
    // cannot be built.
    bool Agendar(GrabacionNovedad &g);
    void TBar_ButtonClick(const QString &clave);
    void TbarTimer_ButtonClick(const QString &clave);
    void Timer1_Timer();
    void MSFlexGrid1_Click();
    void CmdCalcularVisita_Click();

    // ---- controls
    ArregloControles txtfields;   // by data field: gTexto().ClsID
    QLabel *LblCuenta = nullptr;
    QLabel *lblTarea = nullptr;
    QLabel *lblEstado = nullptr;
    QLabel *lblInicio = nullptr;
    QLabel *lblFin = nullptr;
    QLabel *lblTimer = nullptr;
    QLabel *lblGrabada = nullptr;   // the numbers of the last save
    QTableWidget *MSFlexGrid1 = nullptr;
    QRadioButton *optPri1 = nullptr, *optPri2 = nullptr, *optPri3 = nullptr, *optPri4 = nullptr;
    QComboBox *cboUsuarios = nullptr;
    UtilNet *TBar = nullptr;
    UtilNet *TbarAdj = nullptr;
    UtilNet *TbarTimer = nullptr;
    QTimer *Timer1 = nullptr;
    QPushButton *CmdCalcularVisita = nullptr;
    QWidget *FraMantenimiento = nullptr;

    // The field of a data field, its text, and writing it.
    QWidget *Campo(const QString &dataField) const;
    QString Texto(const QString &dataField) const;
    void PonTexto(const QString &dataField, const QString &texto);

    // ---- state, for reading
    bool HuboError() const { return huboError_; }
    QWidget *CampoActual() const { return campoActual_; }
    const Cronometro &Crono() const { return crono_; }
    int NumeroGrabado() const { return numeroGrabado_; }     // 0: nothing saved yet
    int NumeroAgendado() const { return numeroAgendado_; }   // 0: no follow-up in the last save

    // Shows the form modally; tests put who answers here instead.
    using Presentador = std::function<void(FrmNovedades &)>;
    static Presentador &presentador();
    void MuestraModal();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void creaControles();
    void conectaTeclas();
    // The name beside a code field (account, task, status) for its text.
    void nombreSigueCodigo(QWidget *campo);
    void PreparaMantenimiento();
    void ajustaTamano();
    void muestraMantenimiento(const RegistroMantenimiento &r);
    void muestraCronometro();
    QDateTime ahora() const;
    int opcionPrioridad() const;
    void rechaza(QWidget *campo, const QString &mensaje);
    bool leeMantenimiento(MantenimientoNovedad &m);
    bool armaGrabacion(GrabacionNovedad &g, const QDateTime &momento, const QString &detalle);

    Cronometro crono_;
    QWidget *campoActual_ = nullptr;
    bool huboError_ = false;
    int numeroGrabado_ = 0;
    int numeroAgendado_ = 0;
    QPlainTextEdit *detalle_ = nullptr;
};

// The main window's new-event link: the form on a new event (id "0"), its
// start-up, then the account and the task written into their fields (not
// checked until the operator confirms them), shown modally.
void MuestraNuevaNovedad(const QString &cuenta, const QString &tarea, QWidget *padre = nullptr);
