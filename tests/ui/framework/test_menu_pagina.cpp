// The page's right-click menu: Spanish, and only what applies to our pages.

#include "ui/framework/navegador.h"

#include <gtest/gtest.h>

// Compares the list built for the context menu with and without selected text: the same four
// actions come in the same order both times, and only copying depends on the selection. Texts,
// enabled flags and action codes are collected into separate lists and compared whole, so a
// missing, extra or reordered entry fails as surely as a wrong text.
TEST(MenuPagina, AccionesEnCastellanoYSoloLasQueAplican)
{
    struct Caso {
        bool seleccion;
        QStringList textos;
        QList<bool> habilitadas;
    } casos[] = {
        {true, {"Copiar", "Seleccionar todo", "Buscar en la pagina...", "Imprimir..."}, {true, true, true, true}},
        {false, {"Copiar", "Seleccionar todo", "Buscar en la pagina...", "Imprimir..."}, {false, true, true, true}},
    };
    for (const Caso &c : casos) {
        QStringList textos;
        QList<bool> habilitadas;
        QList<AccionMenuPagina::Que> que;
        for (const AccionMenuPagina &a : AccionesMenuPagina(c.seleccion)) {
            textos << a.texto;
            habilitadas << a.habilitada;
            que << a.que;
        }
        EXPECT_EQ(textos, c.textos) << c.seleccion;
        EXPECT_EQ(habilitadas, c.habilitadas) << c.seleccion;
        EXPECT_EQ(que, (QList<AccionMenuPagina::Que>{AccionMenuPagina::Copiar, AccionMenuPagina::SeleccionarTodo,
                                                     AccionMenuPagina::Buscar, AccionMenuPagina::Imprimir}));
    }
}
