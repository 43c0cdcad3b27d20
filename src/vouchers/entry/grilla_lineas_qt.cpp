/*
 * Shows the in-memory grids through Qt views and gives the status bar, tabs and cell editors a
 * form backed by widgets. A change in a grid reaches ModeloGrillaQt through the notice and leaves
 * as model signals, from which VistaGrilla repaints, sizes columns and moves its current cell; a
 * cell chosen in the view goes the other way, into the grid's Row and Col. Grid row n is model row
 * n - 1, because row 0 becomes the horizontal header. The flag sincronizando_ keeps the two
 * directions from answering each other.
 */
#include "vouchers/entry/grilla_lineas_qt.h"

#include "core/color_win.h"
#include "platform/error_ejecucion.h"
#include "platform/utilidades.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>

#include <cmath>

// ---- ModeloGrillaQt -------------------------------------------------------------

ModeloGrillaQt::ModeloGrillaQt(GrillaMemoria &grilla, QObject *parent) : QAbstractTableModel(parent), grilla_(grilla)
{
    // The grid holds a single notice, so a second model on the same grid would take it away from
    // this one.
    grilla_.setAviso([this](GrillaMemoria::Cambio c, int fila, int columna) { cambio(c, fila, columna); });
}

int ModeloGrillaQt::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, hence 0 under a valid parent. qMax covers a grid of 0 rows, which
    // would otherwise give -1.
    return parent.isValid() ? 0 : qMax(0, grilla_.Rows() - 1);
}

int ModeloGrillaQt::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : grilla_.Cols();
}

QVariant ModeloGrillaQt::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) return {};
    const int fila = index.row() + 1, columna = index.column();
    if (fila >= grilla_.Rows() || columna >= grilla_.Cols()) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return grilla_.TextMatrix(fila, columna);
    case Qt::BackgroundRole: {
        const qint64 color = grilla_.ColorCelda(fila, columna);
        // An empty answer leaves the cell to the view's own colours; Ninguno is -1 and not a
        // colour to convert.
        if (color == ColorGrilla::Ninguno) return {};
        return ColorWin::AColor(color);
    }
    case Qt::ForegroundRole: {
        const qint64 color = grilla_.ColorTexto(fila, columna);
        if (color == ColorGrilla::Ninguno) return {};
        return ColorWin::AColor(color);
    }
    case Qt::TextAlignmentRole: {
        if (grilla_.ColAlignment(columna) == AlineacionColumna::IzquierdaCentro)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        // Any other alignment is treated as General, decided by the text: "1.250,50" and "-3" go
        // right, "12/05" and an empty cell go left.
        static const QRegularExpression numero(QStringLiteral(R"(^\s*-?[\d.,]+\s*$)"));
        return int((numero.match(grilla_.TextMatrix(fila, columna)).hasMatch() ? Qt::AlignRight : Qt::AlignLeft)
                   | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant ModeloGrillaQt::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    // Vertical section 0 is grid row 1, so the number shown is the grid's own row number.
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || section >= grilla_.Cols() || grilla_.Rows() == 0) return {};
    return grilla_.TextMatrix(0, section);
}

void ModeloGrillaQt::cambio(GrillaMemoria::Cambio c, int fila, int columna)
{
    switch (c) {
    case GrillaMemoria::Cambio::Celda:
        // A caption belongs to the header and has no model index, so it needs its own signal.
        if (fila == 0) emit headerDataChanged(Qt::Horizontal, columna, columna);
        else if (fila > 0) emit dataChanged(index(fila - 1, columna), index(fila - 1, columna));
        break;
    case GrillaMemoria::Cambio::Actual:
        emit actualCambiado(fila, columna);
        break;
    case GrillaMemoria::Cambio::Formato:
        emit formatoCambiado();
        break;
    case GrillaMemoria::Cambio::Estructura:
    case GrillaMemoria::Cambio::Todo:
        // The grid has already changed when the notice arrives, too late for Qt's row and column
        // insert or remove calls, which must begin beforehand; the whole model is reset instead.
        beginResetModel();
        endResetModel();
        emit formatoCambiado();
        break;
    }
}

// ---- VistaGrilla ------------------------------------------------------------------

VistaGrilla::VistaGrilla(GrillaMemoria &grilla, QWidget *parent) : QTableView(parent)
{
    modelo_ = new ModeloGrillaQt(grilla, this);
    setModel(modelo_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // From here on the grid's widths are pixels, so lengths in twips must be converted after this
    // line to come out right.
    grilla.setUnidadesPorTwip(pixelesPorTwip());
    grilla.setWidth(viewport()->width());
    // Widths change many at a time while a grid is laid out: applied once
    // the layout is over.
    connect(modelo_, &ModeloGrillaQt::formatoCambiado, this, [this] {
        // Each notice posts its own call; they run when control is back in the event loop and read
        // the widths as they stand then.
        QMetaObject::invokeMethod(this, &VistaGrilla::aplicaFormato, Qt::QueuedConnection);
    });
    connect(modelo_, &ModeloGrillaQt::actualCambiado, this, &VistaGrilla::muestraActual);
    // A reset clears the view's current index, while the grid still knows its cell. The view's own
    // reset was connected earlier, in setModel, so it runs first and does not undo this.
    connect(modelo_, &QAbstractItemModel::modelReset, this, [this] {
        muestraActual(modelo_->grilla().Row(), modelo_->grilla().Col());
    });
}

double VistaGrilla::pixelesPorTwip() const
{
    // An inch is 1440 twips: at 96 dpi a twip is 1/15 pixel, and 1500 twips make 100 pixels.
    return logicalDpiX() / 1440.0;
}

void VistaGrilla::aplicaFormato()
{
    GrillaMemoria &g = modelo_->grilla();
    QFont f = font();
    // The tolerance avoids setting the same font again over a rounding difference.
    if (g.FontSize() > 0 && std::abs(f.pointSizeF() - g.FontSize()) > 0.01) {
        f.setPointSizeF(g.FontSize());
        setFont(f);
    }
    for (int c = 0; c < g.Cols(); ++c) {
        const double ancho = g.ColWidth(c);
        // Width 0 hides the column, a positive one is rounded (99.6 gives 100), and a negative one
        // such as -1 takes the header's default.
        setColumnHidden(c, ancho == 0);
        if (ancho > 0) setColumnWidth(c, int(std::lround(ancho)));
        else if (ancho < 0) setColumnWidth(c, horizontalHeader()->defaultSectionSize());
    }
    // A change of alignment comes as Formato without dataChanged, so the cells have to be
    // repainted here.
    viewport()->update();
}

void VistaGrilla::resizeEvent(QResizeEvent *e)
{
    QTableView::resizeEvent(e);
    // setWidth sends no notice, so resizing does not set off another round of formatting.
    modelo_->grilla().setWidth(viewport()->width());
}

void VistaGrilla::currentChanged(const QModelIndex &actual, const QModelIndex &anterior)
{
    QTableView::currentChanged(actual, anterior);
    // An invalid index means the view lost its current cell; the grid keeps its own.
    if (sincronizando_ || !actual.isValid()) return;
    // setRow and setCol each send a notice. Going from row 2, column 1 to row 5, column 3, setRow
    // first announces (5, 1), and without the flag muestraActual would pull the view there.
    sincronizando_ = true;
    GrillaMemoria &g = modelo_->grilla();
    const int fila = actual.row() + 1;
    if (fila < g.Rows()) g.setRow(fila);
    if (actual.column() < g.Cols()) g.setCol(actual.column());
    sincronizando_ = false;
    // Sent with the flag down, so a handler that moves the grid's current cell is followed by the
    // view.
    emit celdaActual(g.Row(), g.Col());
}

void VistaGrilla::muestraActual(int fila, int columna)
{
    // Row 0 has no model index to select, so the view stays where it is.
    if (sincronizando_ || !sigueActual_ || fila < 1) return;
    // setCurrentIndex calls currentChanged, which then stops early: a move made through the grid
    // does not emit celdaActual.
    sincronizando_ = true;
    setCurrentIndex(modelo_->index(fila - 1, columna));
    sincronizando_ = false;
}

MedidaTexto MedidaDe(const QWidget *widget)
{
    // The font is copied, so the returned function does not depend on the widget's lifetime and
    // ignores later font changes.
    const QFont fuente = widget->font();
    return [fuente](const QString &texto) { return QFontMetricsF(fuente).horizontalAdvance(texto); };
}

// ---- BarraEstadoQt ----------------------------------------------------------------

BarraEstadoQt::BarraEstadoQt(QStatusBar *barra, const QStringList &claves) : claves_(claves)
{
    for (qsizetype i = 0; i < claves.size(); ++i) {
        auto *l = new QLabel(barra);
        l->setObjectName(QStringLiteral("panel_") + claves[i]);
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(80);
        // Only the panel before the last stretches: with 4 keys it is the third. A single panel
        // does not stretch.
        barra->addWidget(l, i + 1 == claves.size() ? 0 : (i == claves.size() - 2 ? 1 : 0));
        paneles_ << l;
    }
}

QLabel *BarraEstadoQt::panel(int numero) const
{
    if (numero < 1 || numero > paneles_.size())
        throw ErrorEjecucion(kErrorFueraDeRango, QStringLiteral("Indice fuera de los limites (panel %1)").arg(numero));
    return paneles_[numero - 1];
}

QString BarraEstadoQt::ClavePanel(int numero) const
{
    // Called only for its range check, which raises the error before claves_ is read.
    panel(numero);
    return claves_[numero - 1];
}

QString BarraEstadoQt::TextoPanel(int numero) const
{
    return panel(numero)->text();
}

void BarraEstadoQt::setTextoPanel(int numero, const QString &texto)
{
    panel(numero)->setText(texto);
}

// ---- PestanasQt ---------------------------------------------------------------------

std::optional<bool> PestanasQt::PestanaVisible(int indice) const
{
    if (indice < 0 || indice >= pestanas_->count()) return std::nullopt;
    // Tells whether the tab is shown in the bar, not whether its page is the current one.
    return pestanas_->isTabVisible(indice);
}

QString PestanasQt::TituloPestana(int indice) const
{
    if (indice < 0 || indice >= pestanas_->count())
        throw ErrorEjecucion(kErrorFueraDeRango, QStringLiteral("Indice fuera de los limites (pestana %1)").arg(indice));
    // Drops the shortcut marks of the caption: "&Tareas" gives "Tareas".
    return pestanas_->tabText(indice).remove(u'&');
}

// ---- EditorCeldaQt --------------------------------------------------------------------

QString EditorCeldaQt::Name() const { return editor_->objectName(); }
// DataField and Tag live as dynamic properties of the line edit; one that was never set reads as
// an empty text.
QString EditorCeldaQt::DataField() const { return editor_->property("DataField").toString(); }
void EditorCeldaQt::setDataField(const QString &campo) { editor_->setProperty("DataField", campo); }
QString EditorCeldaQt::Tag() const { return editor_->property("Tag").toString(); }
void EditorCeldaQt::setTag(const QString &tag) { editor_->setProperty("Tag", tag); }
// 32767 is QLineEdit's own default limit and stands for the interface's 0, no maximum;
// setMaxLength maps it back.
int EditorCeldaQt::MaxLength() const { return editor_->maxLength() == 32767 ? 0 : editor_->maxLength(); }
void EditorCeldaQt::setMaxLength(int largo) { editor_->setMaxLength(largo > 0 ? largo : 32767); }
// isHidden looks at the editor's own state, so an editor that was not hidden counts as visible
// even while its window is not yet shown.
bool EditorCeldaQt::Visible() const { return !editor_->isHidden(); }
void EditorCeldaQt::setVisible(bool visible) { editor_->setVisible(visible); }
QString EditorCeldaQt::Text() const { return editor_->text(); }
// QLineEdit cuts the text to its maximum length, so the limit of the new cell has to be set before
// its text.
void EditorCeldaQt::setText(const QString &texto) { editor_->setText(texto); }
