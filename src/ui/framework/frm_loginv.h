#pragma once
// Frm_LoginV ("Introduzca contraseña"): the operator picks a user of the
// suite's main program and types that user's password; on success the user
// becomes the program's current user, with the user's cash box. The caller
// shows it modally and reads the public values afterwards. Clave holds the
// typed password; with NoPideContra it stays empty (a stored password is
// never handed back).

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class Frm_LoginV : public QDialog {
    Q_OBJECT
public:
    explicit Frm_LoginV(QWidget *parent = nullptr);

    bool OK = false;
    bool Cancelar = false;
    QString Usuario;
    QString Clave;
    bool NoPideContra = false;   // set before showing: accept without a password

    QListWidget *LstUsuarios;
    QLineEdit *txtContrasenia;
    QPushButton *CmdAceptar;
    QPushButton *CmdCancelar;

    // The loading step: lists the users (done by the constructor).
    void Carga();
    void CmdAceptar_Click();
    void CmdCancelar_Click();

private:
    QLabel *icono_;
};
