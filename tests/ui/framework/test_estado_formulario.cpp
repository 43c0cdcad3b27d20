/*
 * Checks that a form's state survives a trip through the TA_CONFIG_FORM table: controls become
 * Fila rows, the rows become batched inserts, and a later restore writes them back into the
 * controls. The fixture opens a test database with that table and installs an application context
 * whose user name marks the saved rows. Most tests build a form, save it with
 * GuardaValoresFormulario, look at the rows through guardadas or cuenta, change the form and call
 * RecuperaUltimosValoresDB. The limits on a form's place are also tested as pure functions, in
 * twips, with 15 twips to a pixel.
 */
#include "core/sesion.h"
#include "support/base_prueba.h"
#include "ui/framework/estado_formulario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace EstadoFormulario;

namespace {

// SERVIDOR isn't a collation built into SQLite, so the connection has to register it. The growing
// ID lets rows be read back in the order they were inserted.
const QString kEsquema = QStringLiteral(
    "CREATE TABLE TA_CONFIG_FORM (ID INTEGER PRIMARY KEY AUTOINCREMENT, FORMULARIO VARCHAR(100) COLLATE SERVIDOR, "
    "USUARIO VARCHAR(50) COLLATE SERVIDOR, TIPOOBJETO VARCHAR(50) COLLATE SERVIDOR, NOMBRE VARCHAR(50) COLLATE "
    "SERVIDOR, PROPIEDAD VARCHAR(50) COLLATE SERVIDOR, DATAFIELD VARCHAR(50) COLLATE SERVIDOR, VALOR TEXT COLLATE "
    "SERVIDOR)");

// A data grid of five columns, widths in twips.
class GrillaPrueba : public QWidget, public GrillaDatosQx {
public:
    using QWidget::QWidget;
    QString pagina = QStringLiteral("20"), campos = QStringLiteral("A,B");
    // No width is 0, so a 0 that turns up later comes from saving or restoring.
    QVector<int> anchos{1000, 1100, 1200, 1300, 1400};
    QString PageSize() const override { return pagina; }
    void setPageSize(const QString &v) override { pagina = v; }
    QString CamposSel() const override { return campos; }
    void setCamposSel(const QString &v) override { campos = v; }
    int Cols() const override { return int(anchos.size()); }
    int ColWidth(int c) const override { return anchos.at(c); }
    void setColWidth(int c, int a) override { anchos[c] = a; }
};

// The parent owns the new control. Without a campo the dataField property isn't set at all, which
// leaves the saving code to find another value for the DATAFIELD column.
template <typename T> T *control(QWidget *padre, const QString &nombre, const QString &campo = {})
{
    auto *w = new T(padre);
    w->setObjectName(nombre);
    if (!campo.isEmpty()) w->setProperty("dataField", campo);
    return w;
}

// The data field is the name in upper case, so cboNada is stored under CBONADA. There are five
// entries, so valid indexes run from 0 to 4, and -1 leaves nothing selected.
QComboBox *combo(QWidget *padre, const QString &nombre, int indice)
{
    auto *c = control<QComboBox>(padre, nombre, nombre.toUpper());
    c->addItems({"a", "b", "c", "d", "e"});
    c->setCurrentIndex(indice);
    return c;
}

} // namespace

class EstadoPrueba : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This name ends up in the USUARIO column, so it has to be in place before a test saves or
        // restores.
        ctx.sesion.gUsuarioSistema = QStringLiteral("PEDRO");
        FijaContexto(&ctx);
    }
    // ctx is a member and is destroyed after this runs, so the global pointer is dropped while it
    // is still valid.
    void TearDown() override { FijaContexto(nullptr); }

    // The condition is pasted into the SQL text as it is, so pass only literals written in the
    // test. The default counts the whole table.
    int cuenta(const QString &condicion = QStringLiteral("1=1"))
    {
        Recordset rs;
        EXPECT_TRUE(db.base().AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE ") + condicion, rs));
        return rs.valor(0).toInt();
    }
    // Rows come back in insertion order for whichever user saved them. The four key columns are
    // trimmed but VALOR is not, so tests can see trailing spaces in a stored value.
    QVector<Fila> guardadas(const QString &formulario)
    {
        QVector<Fila> r;
        Recordset rs;
        EXPECT_TRUE(db.base().AbreRecordset(
            QStringLiteral("SELECT TIPOOBJETO, NOMBRE, PROPIEDAD, DATAFIELD, VALOR FROM TA_CONFIG_FORM "
                           "WHERE FORMULARIO = ? ORDER BY ID"),
            rs, 0, 1, {formulario}));
        for (; !rs.Eof(); rs.MoveNext())
            r.append({rs.valor(0).toString().trimmed(), rs.valor(1).toString().trimmed(), rs.valor(2).toString().trimmed(),
                      rs.valor(3).toString().trimmed(), rs.valor(4).toString()});
        return r;
    }

    ContextoAplicacion ctx;
    BasePrueba db{kEsquema};
};

TEST_F(EstadoPrueba, MilDoscientasFilasEnTresInserciones)
{
    QWidget form;
    form.setObjectName(QStringLiteral("FrmLista"));
    auto *lista = control<QListWidget>(&form, QStringLiteral("LstItems"), QStringLiteral("ITEMS"));
    lista->setSelectionMode(QAbstractItemView::MultiSelection);
    for (int i = 0; i < 600; ++i) lista->addItem(QStringLiteral("item %1").arg(i));
    lista->item(7)->setSelected(true);

    const QVector<Fila> filas = FilasFormulario(&form, false, true);
    // Each item gives two rows, so 600 items make 1200. No row for the form's place is among them.
    ASSERT_EQ(filas.size(), 1200);
    const QVector<SentenciaSQL> inserciones = SentenciasInsercion(QStringLiteral("FrmListaX"), QStringLiteral("PEDRO"),
                                                                  filas, db.base());
    ASSERT_EQ(inserciones.size(), 3);
    // A statement takes at most 500 rows: 1200 splits into 500, 500 and 200. With four bound
    // parameters a row, that gives 2000, 2000 and 800, and the "(?,?," that opens a row's values
    // is counted once per row.
    const int esperadas[3] = {500, 500, 200};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(inserciones[i].parametros.size(), esperadas[i] * 4);
        EXPECT_EQ(inserciones[i].texto.count(QStringLiteral("(?,?,")), esperadas[i]);
    }

    // The second argument is appended to the form's name, so the rows are filed under FrmListaX.
    ASSERT_TRUE(GuardaValoresFormulario(&form, QStringLiteral("X"), {}, true, &db.base()));
    // Saved again, the state is replaced, not added to.
    ASSERT_TRUE(GuardaValoresFormulario(&form, QStringLiteral("X"), {}, true, &db.base()));
    EXPECT_EQ(cuenta(), 1200);
    EXPECT_EQ(guardadas(QStringLiteral("FrmListaX")), filas);
    // Item 7 owns rows 14 and 15 (7 * 2 and the next one), and the second of the pair holds its
    // Selected state.
    EXPECT_EQ(filas[15], (Fila{kListBox, QStringLiteral("LstItems"), QStringLiteral("Selected"), QStringLiteral("ITEMS"),
                               QStringLiteral("True")}));
    // Without the list-box switch nothing of the list is written.
    EXPECT_TRUE(FilasFormulario(&form, false, false).isEmpty());
}

TEST_F(EstadoPrueba, UnaFallaDejaElEstadoAnteriorEntero)
{
    // RAISE(ABORT) undoes only the failing statement and leaves an open transaction active. The
    // old rows therefore survive only if the save rolls back everything it did before that insert.
    db.ejecuta(QStringLiteral("CREATE TRIGGER T_FALLA BEFORE INSERT ON TA_CONFIG_FORM WHEN NEW.VALOR = 'FALLA' "
                              "BEGIN SELECT RAISE(ABORT, 'falla'); END"));
    QWidget form;
    form.setObjectName(QStringLiteral("FrmUno"));
    auto *a = control<QLineEdit>(&form, QStringLiteral("txtA"), QStringLiteral("A"));
    auto *b = control<QLineEdit>(&form, QStringLiteral("txtB"), QStringLiteral("B"));
    a->setText(QStringLiteral("uno"));
    b->setText(QStringLiteral("dos"));
    ASSERT_TRUE(GuardaValoresFormulario(&form, QStringLiteral("@"), {}, false, &db.base()));
    a->setText(QStringLiteral("nuevo"));
    // Only the second control trips the trigger, so the save fails although the first value is
    // acceptable. Neither "nuevo" nor "FALLA" may remain.
    b->setText(QStringLiteral("FALLA"));
    EXPECT_FALSE(GuardaValoresFormulario(&form, QStringLiteral("@"), {}, false, &db.base()));
    const QVector<Fila> f = guardadas(QStringLiteral("FrmUno@"));
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0].valor, QStringLiteral("uno"));
    EXPECT_EQ(f[1].valor, QStringLiteral("dos"));
}

TEST_F(EstadoPrueba, CadaClaseDeControlVuelveComoSeGuardo)
{
    QWidget form;
    form.setObjectName(QStringLiteral("FrmPrueba"));
    auto *nombre = control<QLineEdit>(&form, QStringLiteral("txtNombre"), QStringLiteral("NOMBRE"));
    // The apostrophe would break SQL built by pasting values in. The two trailing spaces show
    // where trimming happens: they are stored, but the restored text comes back without them.
    nombre->setText(QStringLiteral("O'Brien  "));
    // Both names end in an index. The row of txtfields_1 is stored as plain "txtfields" and told
    // apart by its data field, while the value C1 of this control must not be stored at all.
    auto *clave = control<QLineEdit>(&form, QStringLiteral("Txtfields_0"), QStringLiteral("IdCliente"));
    auto *clave1 = control<QLineEdit>(&form, QStringLiteral("txtfields_1"), QStringLiteral("Codigo"));
    clave->setText(QStringLiteral("C1"));
    clave1->setText(QStringLiteral("C2"));
    QCheckBox *tildes[3];
    // The three states are stored with numbers other than Qt's: PartiallyChecked is 1 in Qt, yet
    // the row expected below for chkOpcion_2 holds 2. The index in the name goes to DATAFIELD,
    // since these boxes have no data field.
    const Qt::CheckState estados[3] = {Qt::Checked, Qt::Unchecked, Qt::PartiallyChecked};
    for (int i = 0; i < 3; ++i) {
        tildes[i] = control<QCheckBox>(&form, QStringLiteral("chkOpcion_%1").arg(i));
        tildes[i]->setTristate(true);
        tildes[i]->setCheckState(estados[i]);
    }
    // Radio buttons under one parent exclude each other, so checking opB later also unchecks opA,
    // and the restore has to turn both round.
    auto *opA = control<QRadioButton>(&form, QStringLiteral("optA"));
    auto *opB = control<QRadioButton>(&form, QStringLiteral("optB"));
    opA->setChecked(true);
    QComboBox *tres = combo(&form, QStringLiteral("cboTres"), 3);
    QComboBox *cero = combo(&form, QStringLiteral("cboCero"), 0);
    QComboBox *nada = combo(&form, QStringLiteral("cboNada"), -1);
    QComboBox *plantilla = combo(&form, QStringLiteral("CboPlantilla"), 1);
    auto *lista = control<QTreeWidget>(&form, QStringLiteral("lvwDatos"));
    // Two columns share the heading Fecha on purpose: rows keyed by heading alone couldn't tell
    // them apart, yet widths 40 and 60 must each return to their own column.
    lista->setHeaderLabels({"Fecha", "Importe", "Fecha"});
    // A stretched last section would fill the header and lose the width set below.
    lista->header()->setStretchLastSection(false);
    for (int c = 0; c < 3; ++c) lista->header()->resizeSection(c, 40 + 10 * c);
    auto *conCasillas = control<QTreeWidget>(&form, QStringLiteral("lvwCasillas"));
    // The checkBoxes property marks the list whose column widths are not brought back: it keeps
    // the 35 set after saving, not the 50 it had.
    conCasillas->setProperty("checkBoxes", true);
    conCasillas->setHeaderLabels({"Uno"});
    conCasillas->header()->setStretchLastSection(false);
    conCasillas->header()->resizeSection(0, 50);
    auto *grilla = new GrillaPrueba(&form);
    grilla->setObjectName(QStringLiteral("grdDatos"));

    ASSERT_TRUE(GuardaValoresFormulario(&form, QString(), {}, false, &db.base()));
    const QVector<Fila> filas = guardadas(QStringLiteral("FrmPrueba"));
    auto hay = [&](const Fila &f) { return filas.contains(f); };
    EXPECT_TRUE(hay({kTextBox, "txtNombre", "Text", "NOMBRE", "O'Brien  "}));   // as typed
    EXPECT_TRUE(hay({kTextBox, "txtfields", "Text", "Codigo", "C2"}));
    EXPECT_EQ(std::count_if(filas.begin(), filas.end(), [](const Fila &f) { return f.valor == u"C1"; }), 0);
    EXPECT_TRUE(hay({kCheckBox, "chkOpcion", "Value", "2", "2"}));
    EXPECT_TRUE(hay({kOptionButton, "optB", "Value", "optB", "False"}));
    EXPECT_TRUE(hay({kComboBox, "cboNada", "ListIndex", "CBONADA", "-1"}));
    // The second column is 40 + 10 = 50 pixels wide, and 50 * 15 = 750 twips.
    EXPECT_TRUE(hay({kListView, "lvwDatos", "ColWidth", "Importe", "750"}));
    // Positions count from 1, so this is the third column, the second one headed Fecha.
    EXPECT_TRUE(hay({kListView, "lvwDatos", "ColPosition", "Fecha", "3"}));
    // No column of the grid is 0 wide, yet a 0 is stored. After the restore the last column is 0,
    // while the other four have their widths back.
    EXPECT_TRUE(hay({kGrilla, "grdDatos", "ColWidth", "", "0"}));
    // The form's own rows carry its name as both type and name, with sizes in twips.
    EXPECT_TRUE(hay({"FrmPrueba", "FrmPrueba", "Height", "", QString::number(form.height() * 15)}));
    EXPECT_EQ(cuenta(QStringLiteral("USUARIO = 'PEDRO'")), filas.size());

    // Everything changes, and comes back.
    nombre->setText(QStringLiteral("otro"));
    clave1->setText(QString());
    for (QCheckBox *t : tildes) t->setCheckState(Qt::Checked);
    opB->setChecked(true);
    tres->setCurrentIndex(1);
    // cero and nada move to an index that was never saved, so finding 2 after the restore proves
    // they were passed over.
    cero->setCurrentIndex(2);
    nada->setCurrentIndex(2);
    plantilla->setCurrentIndex(2);
    for (int c = 0; c < 3; ++c) lista->header()->resizeSection(c, 20);
    conCasillas->header()->resizeSection(0, 35);
    grilla->anchos = {1, 1, 1, 1, 1};
    grilla->pagina = QStringLiteral("1");

    RecuperaUltimosValoresDB(&form, QString(), QString(), &db.base());
    EXPECT_EQ(nombre->text(), QStringLiteral("O'Brien"));
    EXPECT_EQ(clave1->text(), QStringLiteral("C2"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tildes[i]->checkState(), estados[i]) << i;
    EXPECT_TRUE(opA->isChecked());
    EXPECT_FALSE(opB->isChecked());
    EXPECT_EQ(tres->currentIndex(), 3);
    EXPECT_EQ(cero->currentIndex(), 2);        // a stored 0 leaves it
    EXPECT_EQ(nada->currentIndex(), 2);        // so does -1
    EXPECT_EQ(plantilla->currentIndex(), 2);   // the template selector is never restored
    EXPECT_EQ(lista->header()->sectionSize(0), 40);
    EXPECT_EQ(lista->header()->sectionSize(1), 50);
    EXPECT_EQ(lista->header()->sectionSize(2), 60);
    EXPECT_EQ(conCasillas->header()->sectionSize(0), 35);
    EXPECT_EQ(grilla->anchos, (QVector<int>{1000, 1100, 1200, 1300, 0}));
    EXPECT_EQ(grilla->pagina, QStringLiteral("20"));

    // Only one control, by name.
    nombre->setText(QStringLiteral("otro"));
    tres->setCurrentIndex(1);
    // The name is matched without regard to case. cboTres keeps the 1 set just above, although a 3
    // is stored for it.
    RecuperaUltimosValoresDB(&form, QString(), QStringLiteral("TXTNOMBRE"), &db.base());
    EXPECT_EQ(nombre->text(), QStringLiteral("O'Brien"));
    EXPECT_EQ(tres->currentIndex(), 1);

    // A stored value that does not fit its control passes that control over only.
    db.ejecuta(QStringLiteral("UPDATE TA_CONFIG_FORM SET VALOR = '9' WHERE NOMBRE = 'cboTres'"));
    nombre->setText(QStringLiteral("otro"));
    RecuperaUltimosValoresDB(&form, QString(), QString(), &db.base());
    // Index 9 is past the last entry, 4, so the combo keeps its 1, while the text box is still
    // restored.
    EXPECT_EQ(tres->currentIndex(), 1);
    EXPECT_EQ(nombre->text(), QStringLiteral("O'Brien"));
}

TEST_F(EstadoPrueba, ConArrobaSinUsuarioNiLugar)
{
    QWidget form;
    form.setObjectName(QStringLiteral("FrmT"));
    control<QLineEdit>(&form, QStringLiteral("txtA"), QStringLiteral("A"))->setText(QStringLiteral("x"));
    // With this suffix, which starts with "@", the rows are stored with an empty user, and the
    // form's place isn't saved. The single row is the text box.
    ASSERT_TRUE(GuardaValoresFormulario(&form, QStringLiteral("@clave@Nombre"), {}, false, &db.base()));
    EXPECT_EQ(cuenta(), 1);
    EXPECT_EQ(cuenta(QStringLiteral("USUARIO = '' AND FORMULARIO = 'FrmT@clave@Nombre'")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("PROPIEDAD = 'Top'")), 0);
}

TEST(LugarFormulario, LimitesDelLugar)
{
    const QSizeF pantalla(12000, 9000);
    struct Caso {
        Lugar guardado, esperado;
    };
    // Each Lugar is left, top, width, height. A negative left or top becomes 0; a top of 12000 and
    // a left of 9000 are kept, while 12001 and 9001 become 0. Width and height are raised to at
    // least 3500, and width is cut to the screen's 12000, while a height of 20000 stays.
    const Caso casos[] = {
        {{100, -500, 5000, 4000}, {100, 0, 5000, 4000}},
        {{100, 12001, 5000, 4000}, {100, 0, 5000, 4000}},
        {{-1, 100, 5000, 4000}, {0, 100, 5000, 4000}},
        {{9001, 100, 5000, 4000}, {0, 100, 5000, 4000}},
        {{100, 100, 2000, 100}, {100, 100, 3500, 3500}},
        {{100, 100, 13000, 20000}, {100, 100, 12000, 20000}},
        {{9000, 12000, 5000, 4000}, {9000, 12000, 5000, 4000}},
    };
    for (const Caso &c : casos) EXPECT_EQ(AjustaLugar(c.guardado, pantalla), c.esperado) << c.guardado.izquierda;

    MapaEstado mapa;
    const QString f = QStringLiteral("FrmX");
    for (const auto &[p, v] : {std::pair{"Top", "200"}, {"Left", "300"}, {"Width", "9000"}, {"Height", "2000"}})
        mapa.agrega({f, f, QString::fromLatin1(p), QString(), QString::fromLatin1(v)});
    // For the sizable form the saved width 9000 is cut to 8000 and the saved height 2000 is raised
    // to 3500. The fixed one takes only the saved left and top: its current 3000 becomes 3500 and
    // its 6000 stays.
    const Lugar actual{10, 10, 3000, 6000};
    // A sizable form on a screen 8000 twips wide.
    EXPECT_EQ(LugarRestaurado(mapa, f, actual, false, QSizeF(8000, 6000)), (Lugar{200, 300, 8000, 3500}));
    // A fixed dialog keeps its size, enlarged to the smallest one.
    EXPECT_EQ(LugarRestaurado(mapa, f, actual, true, QSizeF(8000, 6000)), (Lugar{200, 300, 3500, 6000}));
    MapaEstado malo;
    malo.agrega({f, f, QStringLiteral("Left"), QString(), QStringLiteral("x")});
    // One value that isn't a number voids the whole place, rather than giving a half-restored one.
    EXPECT_FALSE(LugarRestaurado(malo, f, actual, false, pantalla).has_value());
    EXPECT_TRUE(EsBordeFijo(3));
    EXPECT_FALSE(EsBordeFijo(2));
}

TEST_F(EstadoPrueba, ElLugarGuardadoVuelveDentroDeLaPantalla)
{
    QWidget form;
    form.setObjectName(QStringLiteral("FrmLugar"));
    // In twips the size is 6000 by 4500, above the 3500 minimum, so it should come back unchanged.
    form.setGeometry(30, 40, 400, 300);
    ASSERT_TRUE(GuardaValoresFormulario(&form, QString(), {}, false, &db.base()));
    form.setGeometry(0, 0, 500, 500);
    RecuperaUltimosValoresDB(&form, QString(), QString(), &db.base());
    EXPECT_EQ(form.geometry(), QRect(30, 40, 400, 300));

    db.ejecuta(QStringLiteral("UPDATE TA_CONFIG_FORM SET VALOR = '-500' WHERE PROPIEDAD = 'Left'"));
    db.ejecuta(QStringLiteral("UPDATE TA_CONFIG_FORM SET VALOR = '2000' WHERE PROPIEDAD = 'Width'"));
    RecuperaUltimosValoresDB(&form, QString(), QString(), &db.base());
    EXPECT_EQ(form.x(), 0);
    // 2000 twips are raised to 3500, and the integer division gives 233 pixels.
    EXPECT_EQ(form.width(), 3500 / 15);

    // Another user has no saved place: only the limits apply.
    ctx.sesion.gUsuarioSistema = QStringLiteral("OTRO");
    // The left edge of -20 moves to 0. The width of 100 pixels is 1500 twips and grows to 3500, or
    // 233 pixels, while 300 pixels of height are 4500 twips and stay.
    form.setGeometry(-20, 40, 100, 300);
    RecuperaUltimosValoresDB(&form, QString(), QString(), &db.base());
    EXPECT_EQ(form.geometry(), QRect(0, 40, 233, 300));
}
