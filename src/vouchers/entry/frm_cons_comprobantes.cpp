/*
 * Lists vouchers from a query in a modal picker and leaves the operator's choice in public fields.
 * MuestraModal loads the list through Form_Load and ConsultaCptes, then runs the dialog or the
 * installed presenter; Aceptar turns the rows, check marks and selection into the result. The
 * query lets events through while rows arrive, so llenando_ marks a fill in progress, and
 * searching, sorting, accepting and closing refuse to act until it is false again.
 */
#include "vouchers/entry/frm_cons_comprobantes.h"

#include "core/configuracion.h"
#include "core/sesion.h"
#include "platform/error_ejecucion.h"
#include "platform/sistema.h"
#include "ui/framework/estilo_formulario.h"
#include "ui/toolbars/twips.h"
#include "vouchers/entry/consulta_comprobantes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Holds a cell's sortable value beside its text. ConsultaCptes writes it and FilaLista reads it
// back, so both must use this role.
constexpr int kRolOrden = Qt::UserRole + 1;

// A row that sorts by the value of its cells (dates and amounts by value).
class FilaLista : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &otro) const override
    {
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        return CeldaAnterior({text(c), data(c, kRolOrden), false}, {otro.text(c), otro.data(c, kRolOrden), false});
    }
};

QRect enTwips(int x, int y, int w, int h)
{
    return {Twips::TwipsAPixeles(x), Twips::TwipsAPixeles(y), Twips::TwipsAPixeles(w), Twips::TwipsAPixeles(h)};
}

} // namespace

// One presenter shared by all the dialogs; the reference lets a caller assign it. While it is
// empty, MuestraModal runs exec().
FrmConsComprobantes::Presentador &FrmConsComprobantes::presentador()
{
    static Presentador p;
    return p;
}

FrmConsComprobantes::FrmConsComprobantes(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmConsComprobantes"));
    setWindowTitle(QStringLiteral("Consulta de Comprobantes"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(Twips::TwipsAPixeles(11640), Twips::TwipsAPixeles(5220));

    TxtNombre = new QLineEdit(kBuscarPorNombre, this);
    TxtNombre->setObjectName(QStringLiteral("TxtNombre"));
    TxtNombre->setToolTip(QStringLiteral("Ingrese parte del nombre buscado"));
    TxtNombre->setGeometry(enTwips(120, 120, 3615, 285));
    TxtNumero = new QLineEdit(kBuscarPorNumero, this);
    TxtNumero->setObjectName(QStringLiteral("TxtNumero"));
    TxtNumero->setToolTip(QStringLiteral("Ingrese parte del numero buscado"));
    TxtNumero->setGeometry(enTwips(3840, 120, 3495, 285));
    CmdBuscar = new QPushButton(QStringLiteral("&Buscar"), this);
    CmdBuscar->setObjectName(QStringLiteral("CmdBuscar"));
    CmdBuscar->setGeometry(enTwips(7440, 120, 1575, 255));
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setGeometry(enTwips(0, 480, 11535, 4095));
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's own sorting stays off, so rows keep the query's order as they arrive and a header click
    // is handled by OrdenaPorColumna alone.
    ListView1->setSortingEnabled(false);
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setStretchLastSection(false);
    ListView1->header()->setSortIndicatorShown(false);
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setGeometry(enTwips(3473, 4650, 2055, 495));
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdCancelar->setGeometry(enTwips(6113, 4650, 2055, 495));
    for (QPushButton *b : {CmdBuscar, CmdAceptar, CmdCancelar}) {
        b->setAutoDefault(true);
        b->setDefault(false);
    }

    connect(CmdBuscar, &QPushButton::clicked, this, [this] {
        if (!llenando_) ConsultaCptes();
    });
    connect(CmdAceptar, &QPushButton::clicked, this, &FrmConsComprobantes::Aceptar);
    connect(CmdCancelar, &QPushButton::clicked, this, &FrmConsComprobantes::Cancelar);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { Aceptar(); });
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, &FrmConsComprobantes::OrdenaPorColumna);
    for (QWidget *w : {static_cast<QWidget *>(TxtNombre), static_cast<QWidget *>(TxtNumero),
                       static_cast<QWidget *>(ListView1)})
        w->installEventFilter(this);
}

FrmConsComprobantes::~FrmConsComprobantes() = default;

// The list is filled first: AjustarModoTactil sets widths on the columns that Encolumnar creates,
// and in the other order Encolumnar would overwrite them.
void FrmConsComprobantes::Form_Load()
{
    ConsultaCptes();
    // The setting is per computer: on one named CAJA1 the key is GOUR_USATOUCH_CAJA1, and "SI" in
    // upper or lower case turns touch mode on.
    const QString clave = QStringLiteral("GOUR_USATOUCH_") + DLL_Sistema::NombreEquipo();
    tactil_ = Cfg(clave).compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
    if (tactil_) AjustarModoTactil();
    bool plano = true;
    AplicarEstiloFormulario(this, plano, -1);
}

void FrmConsComprobantes::AjustarModoTactil()
{
    QFont f(QStringLiteral("Arial"), 14);
    f.setBold(true);
    ListView1->setFont(f);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setAlternatingRowColors(true);
    ListView1->setStyleSheet(QStringLiteral("QTreeView::item { border-bottom: 1px solid #c0c0c0; }"));
    // Stops at the shorter of the two lengths; columns beyond the table keep the width Encolumnar
    // gave them.
    for (int i = 0; i < ListView1->columnCount() && i < int(std::size(kAnchosTactiles)); ++i)
        ListView1->setColumnWidth(i, Twips::TwipsAPixeles(kAnchosTactiles[i]));
    setFixedWidth(Twips::TwipsAPixeles(13730));
    QRect g = ListView1->geometry();
    g.setWidth(Twips::TwipsAPixeles(13730 - 100));
    ListView1->setGeometry(g);
}

qint16 FrmConsComprobantes::ObtieneIndiceImagen(const QString &) { return 0; }

// The columns follow TC as it stands at the call, so ConsultaCptes calls this after storing the
// decoded code and before a transport query changes TC to RM.
void FrmConsComprobantes::Encolumnar()
{
    ListView1->clear();
    const QVector<ColumnaConsulta> cols = ColumnasConsulta(TC);
    QStringList titulos;
    for (const ColumnaConsulta &c : cols) titulos << c.titulo;
    ListView1->setColumnCount(int(cols.size()));
    ListView1->setHeaderLabels(titulos);
    const QFontMetrics fm(font());
    // Widths are measured in the dialog's font, not the list's: a column with letras 10 is as wide
    // as ten X.
    for (int i = 0; i < cols.size(); ++i)
        ListView1->setColumnWidth(i, fm.horizontalAdvance(QString(cols[i].letras, u'X')));
}

void FrmConsComprobantes::ConsultaCptes()
{
    if (llenando_) return;
    ListView1->clear();
    const TipoConsulta tipo = DecodificaTipoConsulta(TC);
    TC = tipo.tc;
    const bool marcas = TC.compare(QStringLiteral("OC"), Qt::CaseInsensitive) == 0;
    // The caller's condition is checked before anything is listed.
    if (!FiltroConsultaPermitido(Filtro))
        throw ErrorEjecucion(NumeroError::LlamadaInvalida,
                             QStringLiteral("La condicion de la consulta de comprobantes no es valida: %1").arg(Filtro));
    if (QuitaWhereDelFiltro(tipo)) Filtro = SinWhere(Filtro);
    Encolumnar();
    if (tipo.transporte) TC = QStringLiteral("RM");

    const BusquedaConsulta busqueda = ArmaBusquedaConsulta(TxtNombre->text(), TxtNumero->text());
    ultima_ = ArmaSentenciaConsulta(tipo, Filtro, busqueda, LeeAjustesConsulta());

    // Set only after the filter check and the building of the statement, so an exception from
    // those leaves no flag to undo.
    llenando_ = true;
    CmdBuscar->setEnabled(false);
    // Called for each row delivered. The new item belongs to the list, whose clear() deletes it.
    const auto agrega = [this, marcas](const FilaConsulta &fila) {
        auto *item = new FilaLista(ListView1);
        for (int c = 0; c < fila.size(); ++c) {
            item->setText(c, fila[c].texto);
            if (fila[c].orden.isValid()) item->setData(c, kRolOrden, fila[c].orden);
            if (fila[c].resaltada) {
                QFont f = item->font(c);
                f.setBold(true);
                item->setFont(c, f);
                item->setForeground(c, QColor(255, 128, 0));
            }
        }
        // Giving the item a check state is what makes Qt draw a box; FilasMarcadas tests for its
        // absence in the other voucher types.
        if (marcas) item->setCheckState(0, Qt::Unchecked);
    };
    const auto pausa = [] {
        QCoreApplication::processEvents();
        return true;
    };
    try {
        EjecutaConsultaComprobantes(Contexto().gBase(), tipo, ultima_.sql, agrega, pausa);
    } catch (...) {
        // Without this reset a failed query would leave a dialog that can neither search nor
        // close, as Cancelar, reject and closeEvent test the flag.
        llenando_ = false;
        CmdBuscar->setEnabled(true);
        throw;
    }
    llenando_ = false;
    CmdBuscar->setEnabled(true);
    // A refill adds rows in the query's order, so the earlier choice is applied again, without
    // flipping the direction as a header click does.
    if (ordenada_) ordena();
}

// Column 0 does not sort. The direction flips with each accepted click, whichever the column: a
// first click on column 2 sorts descending, a following one on column 3 ascending.
void FrmConsComprobantes::OrdenaPorColumna(int k)
{
    if (k <= 0 || llenando_) return;
    descendente_ = !descendente_;
    columnaOrden_ = k;
    ordenada_ = true;
    ordena();
}

void FrmConsComprobantes::ordena()
{
    ListView1->sortItems(columnaOrden_, descendente_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Rows come in displayed order, as in FilasMarcadas and FilaSeleccionada, so index 2 means the
// same row in all three.
QVector<QStringList> FrmConsComprobantes::TextosFilas() const
{
    QVector<QStringList> filas;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = ListView1->topLevelItem(i);
        QStringList f;
        for (int c = 0; c < ListView1->columnCount(); ++c) f << it->text(c);
        filas << f;
    }
    return filas;
}

QVector<bool> FrmConsComprobantes::FilasMarcadas() const
{
    QVector<bool> m;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        m << (ListView1->topLevelItem(i)->data(0, Qt::CheckStateRole).isValid()
              && ListView1->topLevelItem(i)->checkState(0) == Qt::Checked);
    return m;
}

int FrmConsComprobantes::FilaSeleccionada() const
{
    const QList<QTreeWidgetItem *> sel = ListView1->selectedItems();
    return sel.isEmpty() ? -1 : ListView1->indexOfTopLevelItem(sel.first());
}

// NroComprobante is overwritten on each acceptance, while IdComplemento and Proveedor keep their
// earlier value when the rule returns none.
void FrmConsComprobantes::Aceptar()
{
    if (llenando_) return;
    const EleccionConsulta e = AceptaConsulta(TC, TextosFilas(), FilasMarcadas(), FilaSeleccionada());
    NroComprobante = e.NroComprobante;
    if (e.IdComplemento) IdComplemento = *e.IdComplemento;
    if (e.Proveedor) Proveedor = *e.Proveedor;
    accept();
}

void FrmConsComprobantes::Cancelar()
{
    if (llenando_) return;
    QDialog::reject();
}

// Escape arrives here through QDialog. Cancelar calls the base version directly and so needs its
// own test.
void FrmConsComprobantes::reject()
{
    if (llenando_) return;
    QDialog::reject();
}

void FrmConsComprobantes::closeEvent(QCloseEvent *evento)
{
    if (llenando_) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

bool FrmConsComprobantes::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn && (objeto == TxtNombre || objeto == TxtNumero)) {
        auto *caja = static_cast<QLineEdit *>(objeto);
        // The filter runs before the box handles the focus, which may change the selection, so
        // selecting waits for the next turn of the event loop. Trailing spaces stay out: "abc"
        // followed by two spaces selects 3 characters. With caja as context, the timer is dropped
        // if the box is destroyed.
        QTimer::singleShot(0, caja, [caja] { caja->setSelection(0, int(caja->text().trimmed().size())); });
    } else if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (objeto == TxtNombre) TxtNumero->setFocus();
            else if (objeto == TxtNumero) CmdBuscar->setFocus();
            else if (objeto == ListView1) Aceptar();
            else return QDialog::eventFilter(objeto, evento);
            // Consumed, otherwise Enter would travel on to the dialog and could press a button as
            // well.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// The rows are dropped once the dialog ends, but the object and its result fields stay for the
// caller to read.
void FrmConsComprobantes::MuestraModal()
{
    Form_Load();
    if (presentador()) presentador()(*this);
    else exec();
    // The unload step.
    ListView1->clear();
    hide();
}
