/*
 * Finds a text in a tree list and steps down it one matching row at a time. The search itself sees
 * only the ListaBuscable interface; a small adapter puts the tree widget behind it. The dialog
 * keeps the position between steps in busqueda_ and turns each match into a selected row and a
 * highlighted text. A change of text or scope resets that position, and the button, F3 and Enter
 * all lead to the same step.
 */
#include "ui/search/frm_buscar.h"

#include "ui/framework/estilo_formulario.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Twips to pixels at the usual 15 twips a pixel.
constexpr int pxFrmBuscar(int twips) { return twips / 15; }

// Presents the top-level items of the tree as rows; child items are not searched. The tree is
// borrowed, and a null one behaves as a list without rows or columns.
class ListaArbol : public ListaBuscable {
public:
    explicit ListaArbol(QTreeWidget *l) : l_(l) {}
    int filas() const override { return l_ ? l_->topLevelItemCount() : 0; }
    int columnas() const override { return l_ ? l_->columnCount() : 0; }
    // Row 1 is item 0 of the tree. Row 0, the position before a first search, gives null, so
    // marking it does nothing.
    QTreeWidgetItem *item(int fila) const { return l_ && fila >= 1 ? l_->topLevelItem(fila - 1) : nullptr; }
    QString celda(int fila, int columna) const override
    {
        QTreeWidgetItem *i = item(fila);
        return i && columna >= 0 && columna < columnas() ? i->text(columna) : QString();
    }
    void marca(int fila, int columna, bool negrita) override
    {
        QTreeWidgetItem *i = item(fila);
        if (!i || columna < 0 || columna >= columnas()) return;
        // The cell's own font is changed and put back, so its family and size survive the marking.
        QFont f = i->font(columna);
        f.setBold(negrita);
        i->setFont(columna, f);
    }

private:
    QTreeWidget *l_;
};

} // namespace

// A result of 0 can mean the first column or no match; the caller cannot tell them apart. With
// equal headers the leftmost wins.
int IndiceColumna(const QStringList &encabezados, const QString &nombre)
{
    for (int i = 0; i < encabezados.size(); ++i)
        if (encabezados[i].trimmed().compare(nombre.trimmed(), Qt::CaseInsensitive) == 0) return i;
    return 0;
}

std::optional<CoincidenciaLista> BusquedaLista::Siguiente(ListaBuscable &lista, const QString &texto, int alcance)
{
    lista.marca(FilaActual, ColumnaActual, false);
    // The search goes on from the next row, so a row is reported once even if several of its
    // columns hold the text.
    ++FilaActual;
    for (int fila = FilaActual; fila <= lista.filas(); ++fila) {
        // The position moves with the loop and there is no wrap-around. After a failed search over
        // 10 rows it stands at 10; the next call starts at 11 and returns at once, until Reinicia
        // sets it back to 0.
        FilaActual = fila;
        if (alcance < 0) {
            for (int c = 1; c <= lista.columnas() - 1; ++c) {
                ColumnaActual = c;
                // An empty text is found at position 0, so searching for nothing just walks down
                // the rows.
                const qsizetype p = lista.celda(fila, c).indexOf(texto, 0, Qt::CaseInsensitive);
                if (p >= 0) {
                    lista.marca(fila, c, true);
                    return CoincidenciaLista{fila, c, p};
                }
            }
        } else {
            const qsizetype p = lista.celda(fila, alcance).indexOf(texto, 0, Qt::CaseInsensitive);
            if (p >= 0) {
                ColumnaActual = alcance;
                lista.marca(fila, alcance, true);
                return CoincidenciaLista{fila, alcance, p};
            }
        }
    }
    return std::nullopt;
}

FrmBuscar::FrmBuscar(QTreeWidget *lista, QWidget *padre) : QDialog(padre), Lvw(lista)
{
    setObjectName(QStringLiteral("FrmBuscar"));
    setWindowTitle(QStringLiteral("Buscar"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(pxFrmBuscar(4830), pxFrmBuscar(1605));

    auto *etiqueta = new QLabel(QStringLiteral("Buscar:"), this);
    etiqueta->setGeometry(pxFrmBuscar(195), pxFrmBuscar(120), pxFrmBuscar(855), pxFrmBuscar(240));
    txtBuscar = new QLineEdit(this);
    txtBuscar->setObjectName(QStringLiteral("txtBuscar"));
    txtBuscar->setGeometry(pxFrmBuscar(825), pxFrmBuscar(75), pxFrmBuscar(3930), pxFrmBuscar(285));
    marco = new QGroupBox(QStringLiteral(" Buscar en "), this);
    marco->setGeometry(pxFrmBuscar(90), pxFrmBuscar(495), pxFrmBuscar(2760), pxFrmBuscar(780));
    cboBuscar = new QComboBox(marco);
    cboBuscar->setObjectName(QStringLiteral("cboBuscar"));
    cboBuscar->setEditable(false);
    cboBuscar->setGeometry(pxFrmBuscar(150), pxFrmBuscar(300), pxFrmBuscar(2415), pxFrmBuscar(315));
    cmdBuscar = new QPushButton(QStringLiteral("[F3] Buscar Siguiente"), this);
    cmdBuscar->setObjectName(QStringLiteral("cmdBuscar"));
    cmdBuscar->setGeometry(pxFrmBuscar(2970), pxFrmBuscar(510), pxFrmBuscar(1770), pxFrmBuscar(315));
    cmdCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    cmdCerrar->setObjectName(QStringLiteral("cmdCerrar"));
    cmdCerrar->setGeometry(pxFrmBuscar(2970), pxFrmBuscar(915), pxFrmBuscar(1770), pxFrmBuscar(315));
    txtResult = new QLineEdit(this);
    txtResult->setObjectName(QStringLiteral("txtResult"));
    txtResult->setReadOnly(true);
    txtResult->setAlignment(Qt::AlignCenter);
    txtResult->setGeometry(pxFrmBuscar(60), pxFrmBuscar(1305), pxFrmBuscar(4710), pxFrmBuscar(285));
    // No button is the dialog's default, which leaves the meaning of Enter to eventFilter.
    for (QPushButton *b : {cmdBuscar, cmdCerrar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    connect(txtBuscar, &QLineEdit::textChanged, this, &FrmBuscar::reinicia);
    // Both signals are needed: activated also fires when the operator picks the same entry again,
    // and currentIndexChanged covers changes made by code or the keyboard.
    connect(cboBuscar, &QComboBox::activated, this, &FrmBuscar::reinicia);
    connect(cboBuscar, &QComboBox::currentIndexChanged, this, &FrmBuscar::reinicia);
    connect(cmdBuscar, &QPushButton::clicked, this, &FrmBuscar::BuscarSiguiente);
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::close);
    // The form sees the keys before its controls.
    for (QWidget *w : findChildren<QWidget *>()) w->installEventFilter(this);
    // The loop above reaches only the controls that exist by now, so one created later would need
    // its own filter. This line adds the keys delivered to the dialog itself.
    installEventFilter(this);

    // Filling the scope list fires the signals connected above, so reinicia can run during this
    // call; the button it enables has to exist already.
    CargarColumnasBusqueda();
    AplicarEstiloFormulario(this);
}

void FrmBuscar::CargarColumnasBusqueda()
{
    encabezados_.clear();
    cboBuscar->clear();
    cboBuscar->addItem(QStringLiteral("Todos"));
    if (Lvw && Lvw->headerItem()) {
        for (int c = 0; c < Lvw->columnCount(); ++c) {
            const QString h = Lvw->headerItem()->text(c);
            // Blank headers are kept here though the combo leaves them out, so that an index in
            // this list equals the column in the tree. With headers "Codigo", "" and "Precio",
            // choosing "Precio" gives column 2, although it is the second column name offered.
            encabezados_ << h;
            if (!h.trimmed().isEmpty()) cboBuscar->addItem(h);
        }
    }
    cboBuscar->setCurrentIndex(0);
    reinicia();
    txtBuscar->setFocus();
}

// Also brings back the button that a search without a result has disabled.
void FrmBuscar::reinicia()
{
    busqueda_.Reinicia();
    cmdBuscar->setEnabled(true);
}

void FrmBuscar::BuscarSiguiente()
{
    // The adapter holds no position, so a new one for each step loses nothing.
    ListaArbol lista(Lvw);
    const QString alcanceTexto = cboBuscar->currentText();
    const int alcance = alcanceTexto.compare(QStringLiteral("Todos"), Qt::CaseInsensitive) == 0
                            ? -1
                            : IndiceColumna(encabezados_, alcanceTexto);
    const QString buscado = txtBuscar->text();
    const std::optional<CoincidenciaLista> m = busqueda_.Siguiente(lista, buscado, alcance);
    if (!m) {
        // The button stays off until the text or the scope changes. F3 and Enter still come here,
        // and the search then ends without a match.
        cmdBuscar->setEnabled(false);
        return;
    }
    // A match implies a list with rows, so Lvw is not null here. The search counts rows from 1 and
    // the tree from 0.
    QTreeWidgetItem *item = Lvw->topLevelItem(m->fila - 1);
    // In a list that allows several selected rows, the earlier ones would otherwise stay selected
    // beside the match.
    Lvw->clearSelection();
    Lvw->setCurrentItem(item);
    item->setSelected(true);
    Lvw->scrollToItem(item);
    txtResult->setText(item->text(m->columna));
    // The highlight starts where the text was found and is as long as the text typed: "ta" in
    // "Lata" selects from position 2, two characters.
    txtResult->setSelection(int(m->posicion), int(buscado.size()));
    // The result box takes the focus, but its keys pass through eventFilter too, so F3 or Enter
    // there goes on to the next match.
    txtResult->setFocus();
}

// Returning true keeps the key from the control that had the focus; other keys go on as usual.
bool FrmBuscar::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        switch (tecla->key()) {
        case Qt::Key_Escape:
            close();
            return true;
        case Qt::Key_F3:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            BuscarSiguiente();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
