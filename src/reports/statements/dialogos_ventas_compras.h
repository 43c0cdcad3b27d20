#pragma once
// The two small dialogs of the statements form: the summary chooser of the
// sales summary ("Resumen por ...") and the three due-day limits of the
// debt reports ("Parametros de Configuracion").

#include <QDialog>
#include <QVector>

class QCheckBox;
class QLineEdit;
class QPushButton;

// FrmResumidoPorVtaCpra: fourteen summary sections; Aceptar joins the tags
// of the ticked ones (grey counts as ticked) in index order. Its boxes are
// restored from the user's saved values when it is created and saved when
// it goes, however it was closed.
class FrmResumidoPorVtaCpra : public QDialog {
    Q_OBJECT
public:
    explicit FrmResumidoPorVtaCpra(QWidget *parent = nullptr);
    ~FrmResumidoPorVtaCpra() override;

    QString Resumenes;
    QVector<QCheckBox *> chkResumen;   // by index
    QPushButton *cmdAceptar = nullptr;

    // Builds Resumenes and hides the window.
    void CmdAceptar_Click();
};

// The limits as the dialog shows them: the stored ones, or 7, 15 and 30
// where none is stored (LimiteVencimiento).
QStringList LimitesDeudaGuardados(const QString &usuario);
// Stores the three limits for the user. False when a limit is not a whole
// number (nothing is stored then).
bool GuardaLimitesDeuda(const QString &usuario, const QStringList &limites);

// frmRP_VTA_CFG_dias: the three limits, numbers only. Aceptar (or F2) stores
// them for the session's user and closes; Cancelar (or Esc) closes without
// storing. Enter moves to the next box, then to Aceptar.
class frmRP_VTA_CFG_dias : public QDialog {
    Q_OBJECT
public:
    explicit frmRP_VTA_CFG_dias(QWidget *parent = nullptr);

    QVector<QLineEdit *> txtVencimiento;
    QPushButton *CmdAceptar = nullptr;
    QPushButton *cmdCancelar = nullptr;

    void CmdAceptar_Click();
    void cmdCancelar_Click();

protected:
    void keyPressEvent(QKeyEvent *evento) override;
};
