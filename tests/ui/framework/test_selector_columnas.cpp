/*
 * Covers the choice and ordering of columns, first in the plain selector, then in the window
 * around it, and last the shared popup menus that answer with a word. The selector parses an
 * offered list and an earlier choice into ordered, markable entries, lets them be moved, and
 * writes the result as texts that can be loaded again. The window takes and returns those texts in
 * its own fields. In the menus, triggering an item leaves its answer in one shared field, which
 * keeps its value until another item changes it.
 */
#include "core/sesion.h"
#include "ui/framework/menus_compartidos.h"
#include "ui/framework/selector_columnas.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

using Entrada = SelectorColumnas::Entrada;

// The last column offered, K, never becomes an entry: it is held apart and closes the lists that
// are written.
const QString kOfrecidas = QStringLiteral("[A]|[B]|[C]|[K]|");

// Carga() changes two of its arguments, using up the offered text until it is empty. Taking those
// two by value gives it copies to alter and leaves the caller's text whole.
SelectorColumnas carga(QString campos, const QString &sel = {}, const QString &ord = {}, QString check = {})
{
    SelectorColumnas s;
    s.Carga(campos, sel, ord, check);
    EXPECT_TRUE(campos.isEmpty());
    return s;
}

struct Resultado {
    QString sel, ord, orden;
};
// Starts from empty texts, which matters because Aplica() appends the order to what it is given.
Resultado aplica(const SelectorColumnas &s)
{
    Resultado r;
    s.Aplica(r.sel, r.ord, r.orden);
    return r;
}

} // namespace

TEST(SelectorColumnas, ResultadosDeAplicar)
{
    SelectorColumnas s = carga(kOfrecidas);
    EXPECT_EQ(s.entradas, (QVector<Entrada>{{"A", false}, {"B", false}, {"C", false}}));
    EXPECT_EQ(s.columnaFinal, QStringLiteral("K"));
    Resultado r = aplica(s);
    // With nothing marked the choice stays empty, without even the final column, while the order
    // still lists everything.
    EXPECT_EQ(r.sel, QString());
    EXPECT_EQ(r.ord, QString());
    EXPECT_EQ(r.orden, QStringLiteral("[A], [B], [C], [K]"));

    s.entradas[0].marcada = s.entradas[2].marcada = true;
    r = aplica(s);
    EXPECT_EQ(r.sel, QStringLiteral("[A], [C], [K]"));
    // Positions count from 1 in the current list, so entries 0 and 2 give 1 and 3. K appears in
    // the choice but has no position.
    EXPECT_EQ(r.ord, QStringLiteral("1|3|"));

    // The order is appended to what the caller's text holds.
    QString sel, ord, orden = QStringLiteral("[X]");
    s.Aplica(sel, ord, orden);
    EXPECT_EQ(orden, QStringLiteral("[X], [A], [B], [C], [K]"));

    // Loading that choice again restores its order and marks.
    const SelectorColumnas otra = carga(kOfrecidas, r.sel, r.ord);
    // Marked columns come first, in the order of the choice, and the unmarked rest follows: C
    // moves ahead of B.
    EXPECT_EQ(otra.entradas, (QVector<Entrada>{{"A", true}, {"C", true}, {"B", false}}));
    EXPECT_EQ(otra.columnaFinal, QStringLiteral("K"));

    s.MarcaTodas();
    r = aplica(s);
    EXPECT_EQ(r.sel, QStringLiteral("[A], [B], [C], [K]"));
    EXPECT_EQ(r.ord, QStringLiteral("1|2|3|"));
}

TEST(SelectorColumnas, MoverConservaLaMarca)
{
    SelectorColumnas s = carga(kOfrecidas);
    s.entradas[2].marcada = true;
    // The result is the entry's new index, so a caller can keep it selected: C goes from 2 to 1
    // and then to 0.
    EXPECT_EQ(s.Sube(2), 1);
    EXPECT_EQ(s.Sube(1), 0);
    EXPECT_EQ(s.entradas, (QVector<Entrada>{{"C", true}, {"A", false}, {"B", false}}));
    // At either end the index comes back unchanged and nothing moves; -1, no selection, also comes
    // back as it is.
    EXPECT_EQ(s.Sube(0), 0);
    EXPECT_EQ(s.Baja(2), 2);
    EXPECT_EQ(s.Sube(-1), -1);
    EXPECT_EQ(s.Baja(-1), -1);
    EXPECT_EQ(s.Baja(0), 1);
    EXPECT_EQ(s.entradas, (QVector<Entrada>{{"A", false}, {"C", true}, {"B", false}}));
    // C now stands second, so its position is 2 although it was offered third.
    EXPECT_EQ(aplica(s).ord, QStringLiteral("2|"));
}

TEST(SelectorColumnas, ColumnasMarcadasAlCargar)
{
    const std::pair<const char *, QVector<bool>> casos[] = {
        {"[A],[C]", {true, false, true}},
        {"[A], [C]", {true, false, false}},   // the blank after the comma keeps C from matching
        {"[A]", {false, false, false}},       // a single column checks nothing
        {"", {false, false, false}},
    };
    for (const auto &[check, marcas] : casos) {
        QString campos = kOfrecidas, texto = QString::fromLatin1(check);
        SelectorColumnas s;
        s.Carga(campos, {}, {}, texto);
        // The text of columns to check is used up as well: no opening bracket is left in it, even
        // when nothing was marked.
        EXPECT_FALSE(texto.contains(u'[')) << check;
        ASSERT_EQ(s.entradas.size(), 3) << check;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(s.entradas[i].marcada, marcas[i]) << check << " " << i;
    }
}

TEST(SelectorColumnas, EntradasIncompletas)
{
    // A choice given as names each followed by "|".
    SelectorColumnas s = carga(kOfrecidas, QStringLiteral("[A]|[C]|"));
    EXPECT_EQ(s.entradas, (QVector<Entrada>{{"A", true}, {"C", true}, {"B", false}}));
    EXPECT_EQ(s.columnaFinal, QStringLiteral("K"));
    // Texts without their last separator end instead of looping.
    s = carga(QStringLiteral("[A]|[B]|[C]|[K]"), QStringLiteral("[A], [C], [K]"), QStringLiteral("1|3"));
    EXPECT_EQ(s.entradas, (QVector<Entrada>{{"A", true}, {"C", true}, {"B", false}}));
    EXPECT_EQ(s.columnaFinal, QStringLiteral("K"));
    s = carga(QString());
    // With nothing offered there is neither an entry nor a final column.
    EXPECT_TRUE(s.entradas.isEmpty());
    EXPECT_TRUE(s.columnaFinal.isEmpty());
}

TEST(FrmCampos, LaVentanaDevuelveLaEleccion)
{
    ContextoAplicacion ctx;
    FijaContexto(&ctx);
    {
        FrmCampos f;
        // These fields are the window's input and must be filled before it is first shown, when
        // the list is built.
        f.gCampos = kOfrecidas;
        f.gCamposSel = QStringLiteral("[B], [K]");
        f.gOrdinalSel = QStringLiteral("1|");
        f.show();
        ASSERT_EQ(f.LstLista->count(), 3);
        // B leads because it is the chosen column, though A was offered before it; the list reads
        // B, A, C.
        EXPECT_EQ(f.LstLista->item(0)->text(), QStringLiteral("B"));
        EXPECT_EQ(f.LstLista->item(0)->checkState(), Qt::Checked);
        f.LstLista->item(2)->setCheckState(Qt::Checked);   // C
        // The move acts on the current row, so C is selected first; it then changes places with A
        // and keeps its mark.
        f.LstLista->setCurrentRow(2);
        f.SubeSeleccion();
        EXPECT_EQ(f.LstLista->item(1)->text(), QStringLiteral("C"));
        EXPECT_EQ(f.LstLista->item(1)->checkState(), Qt::Checked);
        f.Aplicar();
        EXPECT_FALSE(f.isVisible());
        EXPECT_FALSE(f.Cancelar);
        // The results replace the input in the same fields, which is how the choice can be handed
        // to a later load.
        EXPECT_EQ(f.gCamposSel, QStringLiteral("[B], [C], [K]"));
        EXPECT_EQ(f.gOrdinalSel, QStringLiteral("1|2|"));
        EXPECT_EQ(f.gCamposOrden, QStringLiteral("[B], [C], [A], [K]"));

        // Shown again it keeps its list; closing leaves the results alone.
        f.show();
        EXPECT_EQ(f.LstLista->count(), 3);
        f.Cerrar();
        // Cancelar is what tells a caller that the window was closed without applying, since the
        // texts still hold the previous choice.
        EXPECT_TRUE(f.Cancelar);
        EXPECT_EQ(f.gCamposSel, QStringLiteral("[B], [C], [K]"));
    }
    FijaContexto(nullptr);
}

TEST(FrmMenus, PalabrasDeRespuesta)
{
    ContextoAplicacion ctx;
    FijaContexto(&ctx);
    {
        FrmMenus f;
        EXPECT_EQ(f.Menus().size(), 37);
        EXPECT_TRUE(f.PRespuesta.isEmpty());
        // trigger() runs the handlers before it returns, so the word can be read right away. An
        // item that is not found fails the check and returns the word left from before.
        auto elige = [&f](const char *item, int indice = 0) {
            QAction *a = f.Item(QString::fromLatin1(item), indice);
            EXPECT_NE(a, nullptr) << item;
            if (a) a->trigger();
            return f.PRespuesta;
        };
        f.show();
        EXPECT_EQ(elige("MNU_Emergente_Eliminar"), QStringLiteral("Eliminar"));
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(elige("MNU_EmergenteII_Cancelar"), QStringLiteral("Eliminar"));   // hides, word unchanged
        EXPECT_EQ(elige("MNU_EmergenteIV_Cancelar"), QStringLiteral("Eliminar"));   // no handler
        EXPECT_EQ(elige("mnu_EmergenteZ1_Cancelar"), QStringLiteral("Cancelar"));
        EXPECT_EQ(elige("mnu_emergenteXXXII_Cancelar"), QStringLiteral("NP_Cancelar"));
        // This one clears the word, unlike the two cancel items above that leave the earlier
        // answer standing.
        EXPECT_EQ(elige("Mnu_EmergenteV_Cancelar"), QString());
        // The answers cannot be worked out from the item names: capitals, wording and even the
        // verb differ, so the exact spelling is pinned down here.
        EXPECT_EQ(elige("mnu_EmergenteZ1_MarcarSel"), QStringLiteral("MarCarSel"));
        EXPECT_EQ(elige("MNU_EmergenteXXX_NoInformado"), QStringLiteral("cambiar"));
        EXPECT_EQ(elige("MNU_View_Icono_Pequeno"), QStringLiteral("IconosPequeños"));
        EXPECT_EQ(elige("MNU_EmergenteVIIDescartarTodas"), QStringLiteral("AnularTodas"));
        EXPECT_EQ(elige("MNU_EmergenteXXXIAsiento"), QStringLiteral("VerAsiento"));

        QAction *aprobar = f.Item(QStringLiteral("MNU_EmergenteVIAprobar"));
        EXPECT_TRUE(aprobar->isChecked());
        elige("MNU_EmergenteVIAprobar");
        elige("MNU_EmergenteVIAprobar");
        EXPECT_TRUE(aprobar->isChecked());
        EXPECT_EQ(f.PRespuesta, QStringLiteral("Aprobar"));
        EXPECT_FALSE(f.Item(QStringLiteral("MNU_Emergente_XV_VerAsiento"))->isVisible());

        // Item arrays: elements added by the caller answer like element 0.
        QAction *tecnico = f.AgregaElemento(QStringLiteral("MNU_EmergenteIII_Tecnicos"), QStringLiteral("  Juan Perez "));
        ASSERT_NE(tecnico, nullptr);
        // Element 0 is the one already in the menu, so the first one added gets index 1. This
        // array answers with the caption, trimmed of its outer blanks.
        EXPECT_EQ(tecnico->property("index").toInt(), 1);
        f.show();
        tecnico->trigger();
        EXPECT_EQ(f.PRespuesta, QStringLiteral("Juan Perez"));
        EXPECT_FALSE(f.isVisible());
        // The third argument is the tag, and this array answers with it instead of the caption.
        QAction *campo = f.AgregaElemento(QStringLiteral("Mnu_Campo"), QStringLiteral("Fecha"), QStringLiteral("FECHA"));
        EXPECT_EQ(campo->parent(), f.Item(QStringLiteral("Mnu_Campo"))->parent());
        campo->trigger();
        EXPECT_EQ(f.PRespuesta, QStringLiteral("FECHA"));
        EXPECT_EQ(elige("Mnu_Campo"), QString());   // element 0 has an empty tag
        // An item that is not an array cannot grow; the call returns null, so the result needs
        // checking before use.
        EXPECT_EQ(f.AgregaElemento(QStringLiteral("MNU_Emergente_Eliminar"), QStringLiteral("x")), nullptr);
    }
    FijaContexto(nullptr);
}
