#pragma once
// The form style: every window takes its palette and font from the settings
// file hb725lt.ini (keys Font, FontSize and Styles of the sections
// "<USER>_<DATABASE>Font", "...FontSize", "...Styles"), and hands the colour
// scheme to its toolbars.
//
// The decisions (palettes, colour mixing, button roles, reading the style
// number) are plain functions; AplicarEstiloFormulario walks a form's widgets
// and applies them.

#include <QString>

#include <optional>

class QWidget;

namespace EstiloFormulario {

// The nine colours of a palette, as packed colour values (core/color_win.h).
struct Paleta {
    qint64 formulario;     // form background; check boxes, option buttons and frames outside tabs
    qint64 grillaFija;     // fixed rows and columns of a grid
    qint64 entrada;        // text boxes, combo boxes, lists, grids
    qint64 texto;          // text colour of most controls
    qint64 tituloMarco;    // text colour of frames
    qint64 boton;          // base background of flat buttons
    qint64 textoBoton;     // text colour of buttons without the flat look
    qint64 lineasGrilla;   // grid body lines
    qint64 lineasFijas;    // grid fixed-area lines
    bool operator==(const Paleta &) const = default;
};

// The palette of a style number; style 1 differs for the form named "FRMMDI".
Paleta PaletaEstilo(int estilo, const QString &nombreFormulario);

// The toolbar colour scheme (1 to 5) of a style number.
int IndiceEstiloTema(int estilo);

// Colour a moved by `factor` toward b, channel by channel, rounded half to even.
qint64 MezclaColores(qint64 a, qint64 b, float factor);

// True when the colour is dark (luminance below 140).
bool LuminanciaColor(qint64 color);

// 1 accept role, 2 cancel role, 0 neither: the Cancel and Default flags
// first, then the words of the caption (accept words before cancel words).
int TipoBotonPorCaption(const QString &caption, bool cancelar, bool porDefecto);

// The style number of a "Styles" text: its leading number rounded half to
// even; nullopt when that does not fit a 16-bit integer.
std::optional<int> EstiloDesdeTexto(const QString &texto);

// What the settings file says for the current user and database.
struct Configuracion {
    QString fuente = QStringLiteral("Segoe UI");
    double tamano = 9;
    QString textoEstilo = QStringLiteral("4");
};
Configuracion LeeConfiguracion();

// The style number in force (0 before the first form is styled).
int EstiloActual();

} // namespace EstiloFormulario

// Styles `formulario` and every widget in it. `plano`: the flat look (every
// caller passes true); `estilo`: a style number, or -1 to use the settings file.
// Nothing is reported: whatever a widget lacks is skipped.
void AplicarEstiloFormulario(QWidget *formulario, bool &plano, int estilo = -1);
inline void AplicarEstiloFormulario(QWidget *formulario)
{
    bool plano = true;
    AplicarEstiloFormulario(formulario, plano, -1);
}

// Gives the form the suite's icon (resource "ICONTOLVANE", else "tolvane.ico"
// in the current folder).
void AsignaIconoFormulario(QWidget *formulario);

// Writes a short text on the suite's splash and main window when they are
// loaded (this program has neither) and lets pending events run.
void MuestraVersionSplash(const QString &leyenda, bool procesarEventos);
