#pragma once
// The start-up services with the program's own windows: the shared wait
// banner and the connection dialog, styled as every form is.

#include "core/arranque.h"

ServiciosArranque ServiciosDeVentanas();

class QCoreApplication;
// Qt's own dialogs and buttons (print preview, page set-up, file choice,
// message boxes, the browser's menus) in Spanish, as every text of the
// program is. Only their texts: number and date forms follow the regional
// settings.
void CargaTraduccionesQt(QCoreApplication &app);
