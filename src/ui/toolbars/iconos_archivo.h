#pragma once
// Where the toolbars find their icon files: PNG files named after the item's
// tag ("NUEVO.png", with the variants "NUEVO_over.png" for the item under the
// mouse or active and "NUEVO_dis.png" for the disabled item) in an image
// folder. File names are matched without regard to letter case, as the suite
// writes them in any case.

#include <QString>

namespace IconosArchivo {

// The folder trimmed, with "/" added unless it ends in "/" or "\"; an empty
// folder stays empty.
QString ConBarraFinal(const QString &carpeta);
// True when the folder exists and holds at least one entry.
bool ExisteCarpeta(const QString &carpeta);
// The folder of the running program module, with a trailing "/", or empty.
QString CarpetaModulo();

// The image folder in effect: the asked-for folder when it exists; else an
// "img_menu" folder (also under "imagenes" or "images") of the module folder,
// the module folder itself, the same beside the program folder, the program
// folder itself, and last the program folder's "img_menu/".
QString CarpetaImagenes(const QString &imageFolder, const QString &carpetaModulo, const QString &carpetaPrograma);
QString CarpetaImagenes(const QString &imageFolder);

// The path of `nombre` in the folder when such a file exists (any letter
// case), else the empty text.
QString BuscaArchivo(const QString &carpeta, const QString &nombre);
// "<folder><TAG>.png" when it exists, else empty.
QString ArchivoIconoPNG(const QString &carpeta, const QString &tag);
// "<folder><TAG>_<variant>.png" when it exists, else empty.
QString ArchivoIconoVariante(const QString &carpeta, const QString &tag, const QString &variante);

// The three files of an item's icon at once, as ArchivoIconoPNG and
// ArchivoIconoVariante find them ("over" and "dis"), the folder listed at
// most once.
struct ArchivosIcono {
    QString normal, over, dis;
};
ArchivosIcono BuscaArchivosIcono(const QString &carpeta, const QString &tag);

} // namespace IconosArchivo
