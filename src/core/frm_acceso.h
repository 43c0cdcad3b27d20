#pragma once
// "Control de Acceso": the database login dialog. It shows the user,
// password, database and server boxes and the registered connections of
// BASES.TXT; it can test and register the typed connection and put a desktop
// shortcut that starts the program on it.

#include "core/conexiones_registradas.h"
#include "core/dialogo_acceso.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <functional>

class frmAcceso : public QDialog, public DialogoAcceso {
    Q_OBJECT
public:
    // `estilo` applies the form style when the dialog loads; `carpetaBases`
    // holds the user's BASES.TXT (the user's configuration folder when empty)
    // and `carpetaEscritorio` receives the shortcuts (the user's desktop when
    // empty).
    explicit frmAcceso(std::function<void(QWidget *)> estilo = {},
                       const QString &carpetaBases = {}, const QString &carpetaEscritorio = {},
                       QWidget *parent = nullptr);

    bool Muestra(DatosAcceso &datos) override;

    bool Aceptar = false;
    QLabel *Label1[3];
    QLabel *Label7;
    QLabel *Label8;
    QLineEdit *TxtUserId;
    QLineEdit *TxtUserPassword;
    QLineEdit *TxtDbName;
    QLineEdit *TxtServidor;
    QComboBox *CboPlataformaDB;
    QLineEdit *TxtPuerto;
    QListWidget *lstBases;
    QPushButton *bcAceptar;
    QPushButton *bcCancelar;
    QPushButton *CmdRegistrar;
    QPushButton *CmdLineaComando;

    // The operator's commands.
    void Conectar();
    void Cancelar();
    void Registrar();
    void CrearAccesoDirecto();

    void llenarlist();
    const ArchivoBases &bases() const { return bases_; }
    QString puertoGuardado() const { return puerto_; }
    // The path of the shortcut the dialog writes.
    QString rutaAccesoDirecto() const;

private:
    void DatosBase(const QString &Nombre);
    void AsignarDatosBase();
    bool ExisteBaseDeDatos(const QString &Servidor, const QString &Dbname, const QString &Usuario,
                           const QString &Password);
    void RegistrarBases();
    // The platform and the port follow the server: the embedded database
    // ("SQLITE") has no port; leaving it brings back SQL Server's.
    void sigueAlServidor();

    ArchivoBases bases_;
    QString escritorio_;
    QString servidorBuscado_, baseBuscada_;
    QString puerto_;
    DatosAcceso tecleados_;   // the boxes as they were when "Conectar" was pressed
};
