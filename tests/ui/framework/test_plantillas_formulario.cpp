/*
 * Exercises saving, listing, applying and deleting named templates of a form's values, kept as
 * rows of one table. The form carries an editable selector whose text is the template name, and
 * the functions find it through the form, so a test sets that text before each call. A key word
 * separates the templates of one report from those of another. The fixture supplies the form, a
 * test database and a scripted message box, and results are read back from the widgets and from
 * row counts.
 */
#include "core/errores.h"
#include "core/sesion.h"
#include "support/base_prueba.h"
#include "ui/framework/plantillas_formulario.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// SERVIDOR is not one of SQLite's built-in collations, so the connection must define it before
// this statement runs.
const QString kEsquemaPlantillasFormulario = QStringLiteral(
    "CREATE TABLE TA_CONFIG_FORM (ID INTEGER PRIMARY KEY AUTOINCREMENT, FORMULARIO VARCHAR(100) COLLATE SERVIDOR, "
    "USUARIO VARCHAR(50) COLLATE SERVIDOR, TIPOOBJETO VARCHAR(50) COLLATE SERVIDOR, NOMBRE VARCHAR(50) COLLATE "
    "SERVIDOR, PROPIEDAD VARCHAR(50) COLLATE SERVIDOR, DATAFIELD VARCHAR(50) COLLATE SERVIDOR, VALOR TEXT COLLATE "
    "SERVIDOR)");

const QString kClave = QStringLiteral("RP_VENTAS");

} // namespace

// The two raw pointers are children of the form, which destroys them; nothing here may delete
// them. TearDown() withdraws the context while it still exists, since the members are destroyed
// only afterwards.
class PlantillasPrueba : public ::testing::Test {
protected:
    void SetUp() override
    {
        ctx.sesion.gUsuarioSistema = QStringLiteral("PEDRO");
        ctx.cajaMensajes = &cajas;
        FijaContexto(&ctx);
        form.setObjectName(QStringLiteral("Rp_Prueba"));
        selector = new QComboBox(&form);
        selector->setObjectName(QStringLiteral("CboPlantilla"));
        // Without this a typed name would be ignored, because setEditText() acts only on an
        // editable combo box.
        selector->setEditable(true);
        selector->setEditText(QStringLiteral("General"));
        desde = new QLineEdit(&form);
        desde->setObjectName(QStringLiteral("txtDesde"));
        desde->setProperty("dataField", QStringLiteral("DESDE"));
    }
    void TearDown() override { FijaContexto(nullptr); }

    QStringList items() const
    {
        QStringList r;
        for (int i = 0; i < selector->count(); ++i) r << selector->itemText(i);
        return r;
    }
    // The name is not passed on as an argument: the save reads it from the selector, so the text
    // has to be set first.
    void guarda(const QString &nombre, const QString &valor)
    {
        selector->setEditText(nombre);
        desde->setText(valor);
        GuardaPlantillaFormulario(kClave, &form, &db.base());
    }
    // The condition goes straight into the WHERE clause, so "1=1" counts the whole table.
    int filas(const QString &condicion)
    {
        Recordset rs;
        EXPECT_TRUE(db.base().AbreRecordset(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE ") + condicion, rs));
        return rs.valor(0).toInt();
    }

    ContextoAplicacion ctx;
    // No answers are scripted, so questions are answered No until a test fills in respuestas.
    CajaMensajesGuionada cajas{{}, Respuesta::No};
    BasePrueba db{kEsquemaPlantillasFormulario};
    QWidget form;
    QComboBox *selector;
    QLineEdit *desde;
};

TEST_F(PlantillasPrueba, ListaGuardaAplicaYBorra)
{
    ListaPlantillasFormulario(kClave, &form, &db.base());
    // An empty table still offers "General", but once a template is stored the list holds only
    // stored names.
    EXPECT_EQ(items(), QStringList{QStringLiteral("General")});
    EXPECT_EQ(selector->currentText(), QStringLiteral("General"));

    guarda(QStringLiteral("Mensual"), QStringLiteral("01/05/2024"));
    EXPECT_EQ(items(), QStringList{QStringLiteral("Mensual")});
    EXPECT_EQ(selector->currentText(), QStringLiteral("Mensual"));
    // The stored key joins form name, key word and template name with "@". The user is left empty
    // although PEDRO is logged in, which is why another user can apply the template further down.
    EXPECT_EQ(filas(QStringLiteral("FORMULARIO = 'Rp_Prueba@RP_VENTAS@Mensual' AND USUARIO = ''")), 2);

    guarda(QStringLiteral("Anual"), QStringLiteral("01/01/2024"));
    ListaPlantillasFormulario(QStringLiteral("rp_ventas"), &form, &db.base());   // the key word in any case
    QStringList nombres = items();
    // Sorted because the order of the list is not what is being checked.
    nombres.sort();
    EXPECT_EQ(nombres, (QStringList{QStringLiteral("Anual"), QStringLiteral("Mensual")}));
    // Listing again puts "General" in the edit text even though it is not among the items.
    EXPECT_EQ(selector->currentText(), QStringLiteral("General"));

    // Saving under an existing name replaces it.
    guarda(QStringLiteral("Mensual"), QStringLiteral("02/05/2024"));
    // Two rows, not four: the earlier rows of that name are gone.
    EXPECT_EQ(filas(QStringLiteral("FORMULARIO = 'Rp_Prueba@RP_VENTAS@Mensual'")), 2);
    EXPECT_EQ(selector->currentText(), QStringLiteral("Mensual"));

    // Another user applies it.
    ctx.sesion.gUsuarioSistema = QStringLiteral("JUAN");
    // Emptied so that the date can only come from the stored rows.
    desde->clear();
    selector->setEditText(QStringLiteral("Mensual"));
    BotonPlantilla(kClave, &form, &db.base());
    EXPECT_EQ(desde->text(), QStringLiteral("02/05/2024"));

    // A name with no rows changes nothing.
    selector->setEditText(QStringLiteral("Trimestral"));
    CargaPlantillaFormulario(kClave, &form, &db.base());
    EXPECT_EQ(desde->text(), QStringLiteral("02/05/2024"));

    // Deleting uses the name trimmed, and refills the selector.
    selector->setEditText(QStringLiteral("Mensual  "));
    BorraPlantillaFormulario(kClave, &form, &db.base());
    EXPECT_EQ(items(), QStringList{QStringLiteral("Anual")});
    EXPECT_EQ(selector->currentText(), QStringLiteral("General"));
    // The two rows left belong to "Anual".
    EXPECT_EQ(filas(QStringLiteral("1=1")), 2);
}

TEST_F(PlantillasPrueba, NombresYPalabrasClaveRaras)
{
    // Three awkward names: one holds the "@" that separates the parts of the key, one a quote that
    // would end an SQL text, and one equals the default shown for an empty table.
    guarda(QStringLiteral("Con @ dentro"), QStringLiteral("x"));
    guarda(QStringLiteral("D'Alessandro"), QStringLiteral("y"));
    guarda(QStringLiteral("General"), QStringLiteral("z"));
    // A key word with a wildcard matches only itself.
    selector->setEditText(QStringLiteral("Otra"));
    // In a LIKE pattern "_" stands for any one character and "%" for any run. Unescaped, RP_VENTAS
    // would also list what is saved under RPXVENTAS, and RP% would list everything here.
    GuardaPlantillaFormulario(QStringLiteral("RPXVENTAS"), &form, &db.base());
    selector->setEditText(QStringLiteral("Porcentaje"));
    GuardaPlantillaFormulario(QStringLiteral("RP%"), &form, &db.base());

    ListaPlantillasFormulario(kClave, &form, &db.base());
    QStringList nombres = items();
    nombres.sort();
    EXPECT_EQ(nombres, (QStringList{QStringLiteral("Con @ dentro"), QStringLiteral("D'Alessandro"),
                                    QStringLiteral("General")}));
    ListaPlantillasFormulario(QStringLiteral("RP%"), &form, &db.base());
    EXPECT_EQ(items(), QStringList{QStringLiteral("Porcentaje")});

    desde->clear();
    selector->setEditText(QStringLiteral("D'Alessandro"));
    CargaPlantillaFormulario(kClave, &form, &db.base());
    EXPECT_EQ(desde->text(), QStringLiteral("y"));

    // Without the C++ doubling, a_b%c[d\e becomes a\_b\%c\[d\\e: the escape character is itself
    // escaped.
    EXPECT_EQ(Plantillas::EscapaLike(QStringLiteral("a_b%c[d\\e")), QStringLiteral("a\\_b\\%c\\[d\\\\e"));
    // The name is all that follows the key word's "@", so later "@" signs stay in it. Trailing
    // blanks are cut and the key word matches in either case.
    EXPECT_EQ(Plantillas::NombreDesdeClave(QStringLiteral("Rp_X@rp_ventas@Uno@Dos   "), kClave), QStringLiteral("Uno@Dos"));
}

TEST_F(PlantillasPrueba, MenuDePlantillas)
{
    guarda(QStringLiteral("Anual"), QStringLiteral("x"));
    // A name of blanks counts as none: the operator is told so and no question is asked.
    selector->setEditText(QStringLiteral("  "));
    MenuPlantilla(QStringLiteral("Eliminar"), kClave, &form, &db.base());
    ASSERT_EQ(cajas.llamadas.size(), 1);
    EXPECT_EQ(cajas.llamadas[0].mensaje, QStringLiteral("Debe seleccionar una plantilla"));
    EXPECT_EQ(cajas.llamadas[0].estilo, EstiloCaja::Informacion);
    EXPECT_EQ(cajas.llamadas[0].titulo, QStringLiteral("Aviso al Operador"));

    selector->setEditText(QStringLiteral("Anual"));
    MenuPlantilla(QStringLiteral("Eliminar"), kClave, &form, &db.base());   // answered No
    ASSERT_EQ(cajas.llamadas.size(), 2);
    EXPECT_EQ(cajas.llamadas[1].mensaje, QStringLiteral("Seguro desea borrar la plantilla Anual"));
    // The mask keeps the low bits, which tell the buttons, and leaves out the icon.
    EXPECT_EQ(cajas.llamadas[1].estilo & 7, EstiloCaja::SiNo);
    EXPECT_EQ(filas(QStringLiteral("1=1")), 2);

    cajas.respuestas = {Respuesta::Si};
    selector->setEditText(QStringLiteral("Anual"));
    MenuPlantilla(QStringLiteral("Eliminar"), kClave, &form, &db.base());
    EXPECT_EQ(filas(QStringLiteral("1=1")), 0);

    // A form without a selector gets nothing saved.
    QWidget otro;
    // This form has no child widgets at all, so there is no selector to take a name from.
    otro.setObjectName(QStringLiteral("Rp_Otro"));
    GuardaPlantillaFormulario(kClave, &otro, &db.base());
    EXPECT_EQ(filas(QStringLiteral("1=1")), 0);
}
