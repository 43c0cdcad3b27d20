#pragma once
// The tax authority's pictures that electronic vouchers print beside their
// QR code, drawn in code: "AFIP.PNG" and "ARCA.PNG" (the authority's name as
// text), written beside the program at build time. The QR step looks for
// them in the data folder first, so a picture put there replaces ours.

#include <QImage>
#include <QString>

// The picture of an authority's name ("AFIP", "ARCA"). Needs a
// QGuiApplication (it draws text).
QImage DibujaImagenAutoridad(const QString &nombre);

// Writes "AFIP.PNG" and "ARCA.PNG" into the folder (created when missing).
// False, with the reason, when a file cannot be written.
bool EscribeImagenesAutoridad(const QString &carpeta, QString *error = nullptr);
