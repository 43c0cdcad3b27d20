// Writes the tax authority's pictures drawn in code ("AFIP.PNG",
// "ARCA.PNG") into the folder beside the program, at build time:
// genera_img_autoridad <folder>.

#include "printing/voucher_tables/imagenes_autoridad.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: genera_img_autoridad <carpeta>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString error;
    if (!EscribeImagenesAutoridad(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "genera_img_autoridad: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
