// Writes the toolbar icons drawn in code into the "img_menu" folder beside
// the program, at build time: genera_img_menu <folder>.

#include "ui/toolbars/iconos_menu.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: genera_img_menu <carpeta>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString error;
    if (!IconosMenu::EscribeCarpeta(QString::fromLocal8Bit(argv[1]), 64, &error)) {
        std::fprintf(stderr, "genera_img_menu: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
