/*
 * Shows the rows of a query in a grid, narrows them as the operator types and records which were
 * chosen. The model feeds a proxy that filters and sorts, and the grid shows the proxy, so a row
 * number on screen is not a row number of the model. Elige translates the choice back to model
 * rows, stores it in elegidas_ and elegida_, and only then accepts the dialog. Double click, Enter
 * and the accept button all end there.
 */
#include "ui/search/frm_consulta.h"

#include "ui/framework/estilo_formulario.h"
#include "ui/search/modelo_consulta.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Rows in order: empty values first, numbers as numbers, texts without regard
// to letter case.
class OrdenConsulta : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    // Two empty values are not less than each other, which keeps the order consistent for the
    // sort. Numbers compare by value only when both sides are numeric, so 9 comes before 10; as
    // texts, "10" would come first. Types outside the list are compared as trimmed texts, so
    // padding around a code does not affect its place.
    bool lessThan(const QModelIndex &a, const QModelIndex &b) const override
    {
        const QVariant x = sourceModel()->data(a, Qt::EditRole), y = sourceModel()->data(b, Qt::EditRole);
        if (x.isNull() || y.isNull()) return x.isNull() && !y.isNull();
        auto numero = [](const QVariant &v) {
            const int t = v.typeId();
            return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::UInt ||
                   t == QMetaType::ULongLong;
        };
        if (numero(x) && numero(y)) return x.toDouble() < y.toDouble();
        return x.toString().trimmed().compare(y.toString().trimmed(), Qt::CaseInsensitive) < 0;
    }
};

} // namespace

// The model is held by reference and has to outlive the dialog.
FrmConsulta::FrmConsulta(ModeloConsulta &filas, const QString &campoDevuelto, QWidget *padre)
    : QDialog(padre), filas_(filas)
{
    setObjectName(QStringLiteral("FrmConsulta"));
    setWindowTitle(QStringLiteral("Consulta"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(680, 440);

    auto *etiqueta = new QLabel(QStringLiteral("Buscar:"), this);
    txtFiltro = new QLineEdit(this);
    txtFiltro->setObjectName(QStringLiteral("txtFiltro"));
    txtFiltro->setClearButtonEnabled(true);
    etiqueta->setBuddy(txtFiltro);

    proxy_ = new OrdenConsulta(this);
    proxy_->setSourceModel(&filas_);
    // Column -1 makes the filter look in every column.
    proxy_->setFilterKeyColumn(-1);
    proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);

    grilla = new QTableView(this);
    grilla->setObjectName(QStringLiteral("grilla"));
    grilla->setModel(proxy_);
    grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Turning sorting on sorts at once by the header's current section, so the reset to column -1
    // has to come after it.
    grilla->setSortingEnabled(true);
    grilla->sortByColumn(-1, Qt::AscendingOrder);   // the statement's own order until a header is clicked
    grilla->verticalHeader()->hide();
    grilla->verticalHeader()->setDefaultSectionSize(grilla->fontMetrics().height() + 6);
    // Column widths are measured on a limited number of rows, which keeps opening quick with long
    // results. It must be set before the columns are resized below.
    grilla->horizontalHeader()->setResizeContentsPrecision(200);
    grilla->horizontalHeader()->setStretchLastSection(true);
    grilla->resizeColumnsToContents();
    // The current cell stands in the returned column.
    columnaDevuelta_ = campoDevuelto.trimmed().isEmpty() ? 0 : std::max(0, filas_.columna(campoDevuelto));

    lblFilas = new QLabel(this);
    lblFilas->setObjectName(QStringLiteral("lblFilas"));
    cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    // Enter is handled in eventFilter, so neither button should take it over as the automatic
    // default.
    cmdAceptar->setAutoDefault(false);
    cmdCancelar->setAutoDefault(false);

    auto *arriba = new QHBoxLayout;
    arriba->addWidget(etiqueta);
    arriba->addWidget(txtFiltro, 1);
    auto *abajo = new QHBoxLayout;
    abajo->addWidget(lblFilas, 1);
    abajo->addWidget(cmdAceptar);
    abajo->addWidget(cmdCancelar);
    auto *todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addWidget(grilla, 1);
    todo->addLayout(abajo);

    connect(txtFiltro, &QLineEdit::textChanged, this, &FrmConsulta::filtra);
    connect(grilla, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &) { Elige(); });
    connect(cmdAceptar, &QPushButton::clicked, this, &FrmConsulta::Elige);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Only the filter box and the grid are watched; the buttons keep their own handling of keys.
    txtFiltro->installEventFilter(this);
    grilla->installEventFilter(this);

    // No filter signal has fired yet, so the first row and the count are set by hand.
    primeraFila();
    muestraCantidad();
    AplicarEstiloFormulario(this);
    txtFiltro->setFocus();
}

void FrmConsulta::filtra(const QString &texto)
{
    // The text is matched literally, so "." or "*" stand for themselves. Blank text lets all rows
    // through. The filter has to change first, since both calls below read the proxy's row count.
    proxy_->setFilterFixedString(texto.trimmed());
    primeraFila();
    muestraCantidad();
}

void FrmConsulta::primeraFila()
{
    if (proxy_->rowCount() == 0) return;
    // The column is limited to the last one the proxy has, because an index beyond it would be
    // invalid.
    grilla->setCurrentIndex(proxy_->index(0, std::min(columnaDevuelta_, proxy_->columnCount() - 1)));
    grilla->selectRow(0);
}

void FrmConsulta::muestraCantidad()
{
    const int n = proxy_->rowCount();
    lblFilas->setText(n == 1 ? QStringLiteral("1 registro") : QStringLiteral("%1 registros").arg(n));
    // With no row left by the filter there is nothing to accept.
    cmdAceptar->setEnabled(n > 0);
}

// Elige reads this mode to decide whether the whole selection or just the current row counts.
void FrmConsulta::setSeleccionMultiple(bool multiple)
{
    grilla->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void FrmConsulta::Elige()
{
    QModelIndex actual = grilla->currentIndex();
    // Without a current cell the first visible row is taken. With no rows at all the method
    // returns and the dialog stays open.
    if (!actual.isValid() && proxy_->rowCount() > 0) actual = proxy_->index(0, 0);
    if (!actual.isValid()) return;
    QList<int> vistas;
    if (grilla->selectionMode() == QAbstractItemView::ExtendedSelection)
        for (const QModelIndex &i : grilla->selectionModel()->selectedRows()) vistas << i.row();
    // Covers single selection, and multiple selection with no row marked. It also guarantees that
    // the list is not empty when its first element is read below.
    if (vistas.isEmpty()) vistas << actual.row();
    // The selection may come in another order than the screen shows. With visible rows 4 and 1
    // marked, row 1 goes first and becomes elegida_.
    std::sort(vistas.begin(), vistas.end());
    elegidas_.clear();
    // The model row is stored, not the visible one: if sorting shows model row 2 at the top,
    // visible row 0 is recorded as 2.
    for (int v : std::as_const(vistas)) elegidas_ << proxy_->mapToSource(proxy_->index(v, 0)).row();
    elegida_ = elegidas_.first();
    accept();
}

bool FrmConsulta::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress) return QDialog::eventFilter(objeto, evento);
    auto *tecla = static_cast<QKeyEvent *>(evento);
    switch (tecla->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Elige();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Only keys from the filter box are redirected. In the grid they go on to its own
        // handling.
        if (objeto == txtFiltro) {
            // The rows move while the filter box keeps the focus.
            QKeyEvent copia(tecla->type(), tecla->key(), tecla->modifiers());
            // The grid carries this same filter, so the copy comes through here again, now with
            // the grid as its target, and is let pass. The call returns after delivery, so a local
            // event is enough. The modifiers go along, so Shift with an arrow can extend a
            // multiple selection.
            QCoreApplication::sendEvent(grilla, &copia);
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(objeto, evento);
}
