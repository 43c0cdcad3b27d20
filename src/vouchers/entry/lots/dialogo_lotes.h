#pragma once
// The window both lot dialogs share: a toolbar, the article label, the grid
// with an in-place editor over its current cell, and the accept and cancel
// buttons. What the grid means is the dialog's model, reached through the
// hooks below.
//
// A character typed on the grid opens the editor over the current cell (a
// printable character starts the text, Enter or blank edit the cell's
// text). Enter, Up and Down in the editor run the cell check; a text that
// passes is stored and the current cell moves. Focus back on the grid or a
// move to another cell stores a pending text unchecked. F2 and the accept
// button check and store a pending text first, then accept. Esc cancels.

#include "vouchers/entry/grilla_lineas_qt.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;

class DialogoLotes : public QDialog {
public:
    struct Ganchos {
        std::function<bool()> abreEditor;                                   // on the current cell
        std::function<void(int col, QString &campo, int &largo)> propiedades;
        std::function<bool(const QString &campo, const QString &texto)> valida;
        std::function<void(int tecla)> mueve;
        std::function<bool()> acepta;                                       // true: hide
        // Enter on the last row: true when handled (the focus went elsewhere).
        std::function<bool()> enterEnUltimaFila;
    };

    DialogoLotes(GrillaMemoria &grilla, QString textoAceptar, QWidget *parent = nullptr);

    void setGanchos(Ganchos g) { ganchos_ = std::move(g); }
    // The hooks of a model with the lot dialogs' editing operations.
    template <class Modelo>
    static Ganchos GanchosDe(Modelo &m)
    {
        Ganchos g;
        g.abreEditor = [&m] { return m.AbreEditor(); };
        g.propiedades = [&m](int col, QString &campo, int &largo) { m.TextPropiedades(col, campo, largo); };
        g.valida = [&m](const QString &campo, const QString &texto) { return m.CampoValida(campo, texto); };
        g.mueve = [&m](int tecla) { m.MueveTrasTecla(tecla); };
        g.acepta = [&m] { return m.Aceptar(); };
        return g;
    }
    // Adds a toolbar button.
    QAction *agregaBoton(const QString &texto, const std::function<void()> &accion);
    void setEtiqueta(const QString &texto);
    void setTitulo(const QString &texto) { setWindowTitle(texto); }
    // After the model rebuilt the grid.
    void refresca();

    // The accept button's action (F2 as well).
    void Aceptar();
    void Cancelar() { reject(); }

    VistaGrilla *vista() const { return vista_; }
    QLineEdit *editor() const { return editor_; }
    QPushButton *botonAceptar() const { return aceptar_; }
    QLabel *etiqueta() const { return etiqueta_; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void abreEditor(const QString &caracter);
    // Stores the pending text into the cell it was opened on, unchecked.
    void guardaEditor();
    bool teclaEditor(int tecla);
    bool filtraCaracter(QKeyEvent *e);

    GrillaMemoria &grilla_;
    Ganchos ganchos_;
    QToolBar *barra_;
    QLabel *etiqueta_;
    VistaGrilla *vista_;
    QLineEdit *editor_;
    QPushButton *aceptar_, *cancelar_;
    int filaEditor_ = -1, colEditor_ = -1;
};
