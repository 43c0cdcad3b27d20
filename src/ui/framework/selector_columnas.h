#pragma once
// The column chooser FrmCampos: a borderless window, "Seleccionar
// Columnas", with the offered columns of a listing as a list of check boxes,
// arrows to reorder them, "Todos" and "Aplicar". The caller passes the
// offered columns and the previous choice in the window's public texts and
// reads the choice back from them:
//   gCampos      offered columns, "[A]|[B]|[C]|[K]|"; the last one is a
//                trailing column that is never listed and ends every result
//   gCamposSel   checked columns and the trailing one, "[A], [C], [K]"
//   gOrdinalSel  their list positions, "1|3|"
//   gCamposOrden every column in list order, appended to: "[A], [B], [C], [K]"
//   gCamposCheck columns to check on loading, "[A],[C]"
//   Cancelar     true when the window was closed without applying
//
// The list's rules are the plain class SelectorColumnas; the window wires it.
// A moved entry keeps its check mark.

#include <QDialog>
#include <QString>
#include <QVector>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

class SelectorColumnas {
public:
    struct Entrada {
        QString texto;
        bool marcada = false;
        bool operator==(const Entrada &) const = default;
    };

    QVector<Entrada> entradas;
    QString columnaFinal;   // the trailing column

    // Fills the list from the caller's texts. gCampos is consumed (left
    // empty); gCamposCheck loses its brackets.
    void Carga(QString &gCampos, const QString &gCamposSel, const QString &gOrdinalSel, QString &gCamposCheck);
    // Writes the choice: gCamposSel and gOrdinalSel afresh, gCamposOrden appended to.
    void Aplica(QString &gCamposSel, QString &gOrdinalSel, QString &gCamposOrden) const;
    // Checks every entry.
    void MarcaTodas();
    // Moves the entry at `indice` (0-based) one place up or down; returns the
    // position of the entry selected afterwards. The first entry does not go
    // up, the last does not go down, and -1 (no selection) moves nothing.
    int Sube(int indice);
    int Baja(int indice);
};

class FrmCampos : public QDialog {
    Q_OBJECT
public:
    explicit FrmCampos(QWidget *parent = nullptr);

    QString gCampos;
    QString gCamposOrden;
    QString gCamposSel;
    QString gOrdinalSel;
    bool Cancelar = false;
    QString gCamposCheck;

    QLabel *Label1;
    QLabel *ImgCancelar;
    QFrame *Shape1;
    QListWidget *LstLista;
    QLabel *ImgSube;
    QLabel *ImgBaja;
    QPushButton *CmdAll;
    QPushButton *CmdAplica;

    // The first showing loads the list from the public texts; showing the
    // window again does not reload it.
    void setVisible(bool visible) override;

    // What the operator does.
    void Aplicar();
    void Todos();
    void Cerrar();
    void SubeSeleccion();
    void BajaSeleccion();

    const SelectorColumnas &selector() const { return selector_; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void carga();
    void leeLista();
    void muestraLista(int seleccion);

    SelectorColumnas selector_;
    bool cargado_ = false;
};
