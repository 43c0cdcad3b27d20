#pragma once
// The icons of the toolbar items that the nineteen base icons do not cover
// (the main window's EJECUTAR, ATRAS, ADELANTE, EXCEL, BUSCAR,
// CONFIGURARIMPRESORA; the sending form's ENVIAR, CONSULTAR_50, SALIR_50,
// EMAIL, WHATSAPP), drawn in the base icons' style. The build writes
// them as "<TAG>.png" files into the "img_menu" folder beside the program,
// where the toolbars look for their icon files.

#include <QImage>
#include <QString>
#include <QStringList>

namespace IconosMenu {

// The tags drawn here, as their files are named.
const QStringList &Tags();

// The icon of a tag (any letter case) `lado` pixels square on a transparent
// ground; a null image for a tag not drawn here.
QImage Icono(const QString &tag, int lado);

// Writes every icon as "<TAG>.png" into `carpeta` (created when missing).
// False, with the reason, when a file cannot be written.
bool EscribeCarpeta(const QString &carpeta, int lado, QString *error = nullptr);

} // namespace IconosMenu
