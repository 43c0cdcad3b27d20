/*
 * Lists the system's users, checks the password typed for the chosen one and, when it is accepted,
 * makes that user the session's current one. The constructor builds and wires the widgets, then
 * ends with Carga, which fills the list. The accept button and Enter in the password box share one
 * handler; it closes the dialog only after a successful check, so a refused attempt can be
 * repeated. Cancelling leaves the session as it was.
 */
#include "ui/framework/frm_loginv.h"

#include "core/errores.h"
#include "core/login_clave.h"
#include "core/sesion.h"
#include "ui/framework/estilo_formulario.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

Frm_LoginV::Frm_LoginV(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_LoginV"));
    setWindowTitle(QStringLiteral("Introduzca contraseña"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(358, 268);

    icono_ = new QLabel(this);
    auto *titulo = new QLabel(QStringLiteral("Usuarios del Sistema"), this);
    titulo->setAlignment(Qt::AlignCenter);
    QFont negrita = titulo->font();
    negrita.setBold(true);
    titulo->setFont(negrita);
    LstUsuarios = new QListWidget(this);
    LstUsuarios->setObjectName(QStringLiteral("LstUsuarios"));

    auto *etiqueta = new QLabel(QStringLiteral("Contraseña"), this);
    txtContrasenia = new QLineEdit(this);
    txtContrasenia->setObjectName(QStringLiteral("txtContrasenia"));
    txtContrasenia->setEchoMode(QLineEdit::Password);
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    // In a QDialog an auto-default button is also clicked by Enter. Since returnPressed is already
    // connected to CmdAceptar_Click, leaving this on would run the check twice for one key press.
    CmdAceptar->setAutoDefault(false);
    CmdCancelar->setAutoDefault(false);

    auto *arriba = new QHBoxLayout;
    arriba->addWidget(icono_);
    arriba->addWidget(titulo, 1);
    auto *abajo = new QHBoxLayout;
    abajo->addWidget(etiqueta);
    abajo->addWidget(txtContrasenia, 1);
    abajo->addWidget(CmdAceptar);
    abajo->addWidget(CmdCancelar);
    auto *todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addWidget(LstUsuarios, 1);
    todo->addLayout(abajo);

    connect(CmdAceptar, &QPushButton::clicked, this, &Frm_LoginV::CmdAceptar_Click);
    connect(txtContrasenia, &QLineEdit::returnPressed, this, &Frm_LoginV::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &Frm_LoginV::CmdCancelar_Click);

    // Has to come last: Carga uses icono_ and LstUsuarios, and centres the form by its fixed size.
    Carga();
}

void Frm_LoginV::Carga()
{
    AsignaIconoFormulario(this);
    // Reads back the window icon, so AsignaIconoFormulario must have run first.
    icono_->setPixmap(windowIcon().pixmap(32, 32));
    if (const QScreen *pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    QString error;
    const QStringList usuarios = UsuariosSistema(Contexto().gBase(), &error);
    LstUsuarios->clear();
    LstUsuarios->addItems(usuarios);
    if (!usuarios.isEmpty()) LstUsuarios->setCurrentRow(0);
    // The form takes the suite's style only when its loading failed.
    if (!error.isEmpty()) AplicarEstiloFormulario(this);
}

void Frm_LoginV::CmdAceptar_Click()
{
    const QString elegido = LstUsuarios->currentItem() ? LstUsuarios->currentItem()->text().trimmed() : QString();
    if (elegido.isEmpty()) {
        Cajas().Muestra(QStringLiteral("No ha seleccionado un Usuario"), EstiloCaja::Aceptar + EstiloCaja::Critico,
                        QStringLiteral("Contraseñas"));
        return;
    }
    const ResultadoClave r = VerificaClaveUsuario(Contexto().gBase(), elegido, txtContrasenia->text(), NoPideContra);
    if (r.encontrado) {
        // Copied even when the password is wrong: Usuario then names the user found while OK is
        // false, so a caller must decide by OK and not by a filled Usuario.
        Usuario = r.usuario;
        OK = r.ok;
        Cancelar = false;
    }
    if (!r.encontrado || !r.ok) {
        Cajas().Muestra(QStringLiteral("Clave Incorrecta"), EstiloCaja::Aceptar + EstiloCaja::Informacion,
                        QStringLiteral("Atención"));
        return;
    }
    // Reached only with a user found and accepted. The session is filled before accept(), so it is
    // ready when the caller regains control.
    EstadoSesion &s = Contexto().sesion;
    s.gUsuarioSistema = Usuario.trimmed();
    s.gCaja = r.caja;
    Clave = NoPideContra ? QString() : txtContrasenia->text().trimmed();
    accept();
}

void Frm_LoginV::CmdCancelar_Click()
{
    Cancelar = true;
    OK = false;
    reject();
}
