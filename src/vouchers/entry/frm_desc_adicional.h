#pragma once
// frmDescAdicional, "Edición de Tarea Original": edits and prints the long
// text of one task row (the observations of a task-log row of V_MV_DIARIOS,
// the additional description of a row of another task table). The caller
// sets `id` and `Tabla`, puts the text into txtAdic and shows it modally;
// afterwards Cancelado tells a cancel. Accept stores the text (bound, as
// typed) and hides the dialog; print prints the work order, technician,
// task (of the row itself: its work order's own task) and the text, on the
// default printer or, with none installed, to a PDF file in the documents
// folder.

#include <QDialog>
#include <QString>

#include <optional>

class QPlainTextEdit;
class QPushButton;

class FrmDescAdicional : public QDialog {
    Q_OBJECT
public:
    explicit FrmDescAdicional(QWidget *parent = nullptr);

    // ---- public variables
    QString id;
    bool Cancelado = false;
    QString Tabla;

    void Aceptar();
    void Cancelar();
    // Prints the page; the dialog stays open. False when it failed (the
    // operator was told why).
    bool Imprimir();

    QPlainTextEdit *txtAdic = nullptr;
    QPushButton *cmdAceptar = nullptr;
    QPushButton *cmdCancelar = nullptr;
    QPushButton *CmdImprimir = nullptr;

    // Printing goes to a PDF file even with a printer installed (tests, the
    // workbench); the file of the last printing, when it went to one.
    bool ImprimeEnPdf = false;
    QString UltimoPdf;

protected:
    void resizeEvent(QResizeEvent *evento) override;
};

// The texts of the printed page: the header lines and the body, as they go
// to the printer (every line of the body split at the line feeds left in it).
struct PaginaTextoTarea {
    QString ordenTrabajo, tecnico, nombreTecnico, tarea, descripcionTarea;
    QString texto;   // the box's text
};
QStringList LineasImpresasTarea(const PaginaTextoTarea &p);

// The page of the task row `id` of the task table: its work order,
// technician (with the technician's name) and task with the description
// the row itself carries (the task's own one, V_TA_TAREAS, when the row has
// none), and `texto`. Empty, with the reason in `error`, when the row
// cannot be read or does not exist.
class DLL_BaseDatos;
std::optional<PaginaTextoTarea> LeePaginaTextoTarea(DLL_BaseDatos &base, const QString &tabla, const QString &id,
                                                    const QString &texto, QString *error);
