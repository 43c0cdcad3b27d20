// The lookup dialog and the find dialog, offscreen.

#include "ui/search/frm_buscar.h"
#include "ui/search/frm_consulta.h"
#include "platform/basedatos.h"
#include "ui/search/modelo_consulta.h"

#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The caller owns the model returned. Its rows carry the cases used below: two names that contain
// "hig", an apostrophe, a code with trailing blanks and an empty amount.
ModeloConsulta *modeloClientes()
{
    auto *m = new ModeloConsulta;
    m->carga({QStringLiteral("RAZON_SOCIAL"), QStringLiteral("CODIGO"), QStringLiteral("SALDO")},
             {{QStringLiteral("Zapateria El Sol"), QStringLiteral("112010001"), 150.5},
              {QStringLiteral("O'Higgins Hnos. S.A."), QStringLiteral("112010002"), 20},
              {QStringLiteral("Ferreteria Higuera"), QStringLiteral("112010003"), 1000},
              {QStringLiteral("Almacen Don Pepe"), QStringLiteral("112010004   "), QVariant()}});
    return m;
}

// A list as rows of texts.
class ListaFija : public ListaBuscable {
public:
    // Stored from index 0, while the rows of the ListaBuscable interface count from 1; columns
    // count from 0 in both.
    QVector<QStringList> filas_;
    // Cells marked at present, as row and column with the row counted from 1. Tests read it to see
    // which mark was set or cleared.
    QSet<QPair<int, int>> negritas;
    int filas() const override { return int(filas_.size()); }
    int columnas() const override { return filas_.isEmpty() ? 0 : int(filas_[0].size()); }
    // A row out of range or a column past the end of its row gives an empty text, so a search may
    // ask beyond the data.
    QString celda(int f, int c) const override { return f >= 1 && f <= filas() ? filas_[f - 1].value(c) : QString(); }
    // Setting and clearing a mark come through the same call, told apart by n. Rows out of range
    // are ignored.
    void marca(int f, int c, bool n) override
    {
        if (f < 1 || f > filas()) return;
        if (n) negritas.insert({f, c});
        else negritas.remove({f, c});
    }
};

// Builds a list whose headers are awkward on purpose: the third is blank, and the second and fifth
// differ in letter case alone. The parent widget owns it.
QTreeWidget *lista(QWidget *padre)
{
    auto *l = new QTreeWidget(padre);
    l->setHeaderLabels({QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral(" "), QStringLiteral("Ciudad"),
                        QStringLiteral("nombre")});
    const char *filas[][5] = {
        {"C1", "Zapateria El Sol", "", "Rosario", "x"},
        {"Rosa", "Almacen Rosa", "", "ROSARIO", ""},
        {"C3", "Ferreteria", "", "Cordoba", "Rosa"},
        {"C4", "Kiosco Rosales", "", "Salta", ""},
    };
    for (const auto &f : filas) {
        // Giving the tree to the constructor appends the item as the next top-level row.
        auto *i = new QTreeWidgetItem(l);
        for (int c = 0; c < 5; ++c) i->setText(c, QString::fromLatin1(f[c]));
    }
    return l;
}

} // namespace

TEST(FrmConsulta, FiltraYEligeConEnter)
{
    // Declared before the dialog, so it is destroyed after it; the dialog is given the model by
    // reference.
    std::unique_ptr<ModeloConsulta> m(modeloClientes());
    FrmConsulta d(*m, QStringLiteral("CODIGO"));
    d.show();
    EXPECT_EQ(d.lblFilas->text(), QStringLiteral("4 registros"));
    // The filter finds the text inside a word and without regard to letter case: O'Higgins and
    // Higuera remain.
    QTest::keyClicks(d.txtFiltro, QStringLiteral("hig"));
    EXPECT_EQ(d.grilla->model()->rowCount(), 2);
    EXPECT_EQ(d.lblFilas->text(), QStringLiteral("2 registros"));
    // Down from the filter box moves to the second match; Enter picks it.
    QTest::keyClick(d.txtFiltro, Qt::Key_Down);
    // The first match is already current, so a single Down is enough to reach Ferreteria Higuera.
    QTest::keyClick(d.txtFiltro, Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The chosen row is counted in the full model, not in the filtered grid: the second row shown
    // is row 2 of the model.
    EXPECT_EQ(d.filaElegida(), 2);
    // The column is looked up by name, and its letter case does not matter.
    EXPECT_EQ(m->texto(d.filaElegida(), m->columna(QStringLiteral("codigo"))), QStringLiteral("112010003"));
}

// Several rows: the selected ones in the order shown; one row as before.
TEST(FrmConsulta, VariasFilasElegidas)
{
    std::unique_ptr<ModeloConsulta> m(modeloClientes());
    FrmConsulta d(*m, QStringLiteral("CODIGO"));
    // Must be set before choosing, as the dialog otherwise returns a single row.
    d.setSeleccionMultiple(true);
    d.show();
    d.grilla->sortByColumn(0, Qt::AscendingOrder);   // Almacen, Ferreteria, O'Higgins, Zapateria
    // The lower row is selected first and the upper one second, so a result in order of selection
    // would differ from one in the order shown.
    d.grilla->selectionModel()->select(d.grilla->model()->index(2, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // No clearing here, or the first selection would be lost.
    d.grilla->selectionModel()->select(d.grilla->model()->index(0, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    d.Elige();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Shown row 0 is Almacen, row 3 of the model, and shown row 2 is O'Higgins, row 1 of the
    // model.
    EXPECT_EQ(d.filasElegidas(), (QList<int>{3, 1}));
    // Code that asks for one row gets the first of the list.
    EXPECT_EQ(d.filaElegida(), 3);
}

TEST(FrmConsulta, OrdenaPorColumnaYEscCierraSinElegir)
{
    std::unique_ptr<ModeloConsulta> m(modeloClientes());
    FrmConsulta d(*m);
    d.show();
    // A click on the SALDO header sorts by amount, as numbers.
    d.grilla->sortByColumn(2, Qt::DescendingOrder);
    QStringList orden;
    for (int f = 0; f < 4; ++f) orden << d.grilla->model()->index(f, 0).data().toString();
    EXPECT_EQ(orden.join(u'|'), QStringLiteral("Ferreteria Higuera|Zapateria El Sol|O'Higgins Hnos. S.A.|Almacen Don Pepe"));
    // Trailing blanks of fixed-width codes are not shown.
    EXPECT_EQ(m->data(m->index(3, 1)).toString(), QStringLiteral("112010004"));
    QTest::keyClicks(d.txtFiltro, QStringLiteral("no hay"));
    // With no row left there is nothing to accept, and Enter in the filter box must not choose one
    // either.
    EXPECT_FALSE(d.cmdAceptar->isEnabled());
    QTest::keyClick(d.txtFiltro, Qt::Key_Return);
    EXPECT_EQ(d.filaElegida(), -1);
    QTest::keyClick(d.txtFiltro, Qt::Key_Escape);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(d.filaElegida(), -1);
}

// Dates show as the screens show them, the time only when it is not midnight.
TEST(FrmConsulta, FechasComoLasMuestranLasPantallas)
{
    ModeloConsulta m;
    // Three kinds of value: a date-time at midnight, one at half past ten and a plain date. The
    // first and the last must look alike.
    m.carga({QStringLiteral("FECHA")},
            {{QDateTime(QDate(2025, 1, 2), QTime(0, 0))}, {QDateTime(QDate(2025, 1, 3), QTime(10, 30))}, {QDate(2025, 1, 4)}});
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), QStringLiteral("02/01/2025"));
    EXPECT_EQ(m.data(m.index(1, 0)).toString(), QStringLiteral("03/01/2025 10:30:00"));
    EXPECT_EQ(m.data(m.index(2, 0)).toString(), QStringLiteral("04/01/2025"));
}

// Amounts and sums as the pages show them; whole numbers and texts as they are.
TEST(FrmConsulta, ImportesComoLosMuestranLasPaginas)
{
    ModeloConsulta m;
    // The type of each value decides its format: a Currency and a double get two decimals and
    // thousands separators, an integer stays bare and a text keeps its leading zeros.
    m.carga({QStringLiteral("PRECIO"), QStringLiteral("SUMA"), QStringLiteral("CANTIDAD"), QStringLiteral("CODIGO")},
            {{QVariant::fromValue(Currency::desdeTexto(QStringLiteral("3425.06"))), 570618.2, 15, QStringLiteral("0001")}});
    const QStringList esperados{"3.425,06", "570.618,20", "15", "0001"};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(m.data(m.index(0, c)).toString(), esperados.at(c)) << c;
    // Amounts are aligned to the right so that their decimals line up.
    EXPECT_EQ(m.data(m.index(0, 0), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
}

TEST(BusquedaLista, BuscaFilaTrasFila)
{
    ListaFija l;
    l.filas_ = {{"Rosa", "Almacen", "x"}, {"C2", "Kiosco Rosa", "rosales"}, {"C3", "Ferreteria", "Rosa"}};
    BusquedaLista b;
    // "Todos" skips the first column; each click continues at the next row.
    auto m = b.Siguiente(l, QStringLiteral("ROSA"), -1);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->fila, 2);
    // Row 2 also matches in column 2, with rosales, but the leftmost cell is reported.
    EXPECT_EQ(m->columna, 1);
    // Positions count from 0: the word Kiosco and the blank after it take 0 to 6.
    EXPECT_EQ(m->posicion, 7);
    EXPECT_TRUE(l.negritas.contains({2, 1}));
    m = b.Siguiente(l, QStringLiteral("ROSA"), -1);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->fila, 3);
    EXPECT_EQ(m->columna, 2);
    EXPECT_FALSE(l.negritas.contains({2, 1})) << "the last mark is cleared";
    // After the last match the search stays at its end, and a repeated call fails again.
    EXPECT_FALSE(b.Siguiente(l, QStringLiteral("ROSA"), -1));
    EXPECT_FALSE(b.Siguiente(l, QStringLiteral("ROSA"), -1)) << "no wrapping to the top";
    // One column; a new search starts again at the first row.
    b.Reinicia();
    // Column 0 is searched when it is asked for by number, so row 1 is found now.
    m = b.Siguiente(l, QStringLiteral("rosa"), 0);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->fila, 1);
    b.Reinicia();
    m = b.Siguiente(l, QString(), -1);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->fila, 1);
    EXPECT_EQ(m->columna, 1) << "an empty text matches the first cell tested";
    // Blanks around a header and its letter case are ignored, so " b " at index 1 is found before
    // the exact B at index 2.
    EXPECT_EQ(IndiceColumna({QStringLiteral("A"), QStringLiteral(" b "), QStringLiteral("B")}, QStringLiteral("B")), 1);
    // An unknown header gives 0, the same result as the first column.
    EXPECT_EQ(IndiceColumna({QStringLiteral("A")}, QStringLiteral("Z")), 0);
}

TEST(FrmBuscar, BuscaSiguienteEnLaLista)
{
    QWidget ventana;
    QTreeWidget *l = lista(&ventana);
    FrmBuscar f(l);
    f.show();
    // Blank headers are left out; "Todos" first.
    ASSERT_EQ(f.cboBuscar->count(), 5);
    EXPECT_EQ(f.cboBuscar->itemText(0), QStringLiteral("Todos"));
    EXPECT_EQ(f.cboBuscar->itemText(3), QStringLiteral("Ciudad"));

    QTest::keyClicks(f.txtBuscar, QStringLiteral("rosa"));
    // F3 in the text box does the same as the search button.
    QTest::keyClick(f.txtBuscar, Qt::Key_F3);
    // Row 1: "Rosario" in the fourth column (the first column is not searched under Todos).
    EXPECT_EQ(l->currentItem(), l->topLevelItem(0));
    EXPECT_EQ(f.txtResult->text(), QStringLiteral("Rosario"));
    // The matching part is selected in the text of the cell, with the letters as the cell has
    // them.
    EXPECT_EQ(f.txtResult->selectedText(), QStringLiteral("Rosa"));
    // The mark is made in bold on the cell that matched, and it moves on with the next match.
    EXPECT_TRUE(l->topLevelItem(0)->font(3).bold());
    f.cmdBuscar->click();
    EXPECT_EQ(l->currentItem(), l->topLevelItem(1));
    EXPECT_EQ(f.txtResult->text(), QStringLiteral("Almacen Rosa")) << "the leftmost match of the row";
    EXPECT_FALSE(l->topLevelItem(0)->font(3).bold());
    // Enter sent to the dialog itself also searches on. The hit is in the fifth column of the
    // third row.
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_EQ(f.txtResult->text(), QStringLiteral("Rosa"));
    f.cmdBuscar->click();
    EXPECT_EQ(f.txtResult->text(), QStringLiteral("Kiosco Rosales"));
    f.cmdBuscar->click();
    // The fifth search finds nothing: the button goes off, while the last text and the current row
    // stay as they were.
    EXPECT_FALSE(f.cmdBuscar->isEnabled());
    EXPECT_EQ(f.txtResult->text(), QStringLiteral("Kiosco Rosales"));
    EXPECT_EQ(l->currentItem(), l->topLevelItem(3));
    QTest::keyClick(f.txtBuscar, Qt::Key_F3);   // also while disabled: nothing left
    EXPECT_FALSE(f.cmdBuscar->isEnabled());

    // A scope: the first header of that name; typing starts again at the first row.
    f.cboBuscar->setCurrentIndex(f.cboBuscar->findText(QStringLiteral("nombre")));
    // Changing the scope ends the exhausted search and enables the button again.
    EXPECT_TRUE(f.cmdBuscar->isEnabled());
    f.cmdBuscar->click();
    // The scope picked is the fifth header, nombre, but the search goes to the first header that
    // matches without regard to letter case, Nombre. In the fifth column the hit would have been
    // Rosa in the third row.
    EXPECT_EQ(l->currentItem(), l->topLevelItem(1));
    EXPECT_EQ(f.txtResult->text(), QStringLiteral("Almacen Rosa"));
    // The first column itself can be searched when chosen.
    f.cboBuscar->setCurrentIndex(f.cboBuscar->findText(QStringLiteral("Codigo")));
    f.cmdBuscar->click();
    EXPECT_EQ(f.txtResult->text(), QStringLiteral("Rosa"));
    // Escape in the text box closes the dialog.
    QTest::keyClick(f.txtBuscar, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}
