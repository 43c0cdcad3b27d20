#pragma once
// The suite's shared store of context menus, FrmMenus: one window that is
// never shown, holding 37 popup menus for the suite's list screens. A screen
// pops one up over its list and, once it has closed, reads PRespuesta, the
// response word of the chosen item. Choosing an item does nothing more.
//
// Menus and items are named as the suite names them (objectName of each
// QMenu and QAction). Six items are arrays: element 0 exists from the start,
// and a caller may add elements with captions and tags of its own
// (AgregaElemento), which answer like element 0.

#include <QHash>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QAction;
class QMenu;

class FrmMenus : public QWidget {
    Q_OBJECT
public:
    explicit FrmMenus(QWidget *parent = nullptr);

    // The word of the last chosen item with a handler; "" after loading.
    QString PRespuesta;

    // Hides the window; it stays loaded and keeps PRespuesta.
    void Salir();

    // A top-level menu by name, in the suite's order; null when none.
    QMenu *Menu(const QString &nombre) const;
    QStringList Menus() const;
    // An item (or element `indice` of an item array) by name; null when none.
    QAction *Item(const QString &nombre, int indice = 0) const;
    // Adds an element to an item array, after its last one; null when the
    // array does not exist.
    QAction *AgregaElemento(const QString &arreglo, const QString &caption, const QString &tag = {});

    // Pops the menu up at `lugar` (screen coordinates) and returns once it
    // has closed; then PRespuesta holds the answer.
    void Emergente(const QString &menu, const QPoint &lugar);

private:
    void elegido(QAction *accion);
    QAction *nuevaAccion(QMenu *menu, const QString &nombre, const QString &caption, int tipo, const QString &palabra,
                         unsigned banderas);

    QVector<QMenu *> menus_;
    QHash<QString, QVector<QAction *>> items_;   // by lower-case name: the item, or the array's elements
    QHash<QAction *, QMenu *> contenedor_;
};

// The shared instance, created (and loaded) on first use.
FrmMenus &FrmMenusCompartido();
