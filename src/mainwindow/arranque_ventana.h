#pragma once
// The start of the main window without flicker. The browser pane is made
// and loads the start page before the session opens, so that the browser
// engine's processes start, and lay the page out, while the database
// connects and the operator logs in; the window is then built around that pane and loaded while still
// hidden, and shown once (where it was last closed, else maximised) when its
// page has loaded: its first frame is the finished window with its start page.

#include <QString>

#include <memory>

class FrmV_TESKA;
class PanelNavegador;

// The browser pane, already starting the engine and loading the start page
// (it needs no session): the browser lays it out while the session opens,
// and the window, finding it there, does not load it again. Handed to the
// window's constructor; until then the caller owns its widget.
std::unique_ptr<PanelNavegador> NavegadorAnticipado();

// The start page's file in the user's temporary folder, and writing it with
// its style sheet: the file's path, or "" when it could not be written (the
// pane then starts on the blank page, and the window writes it later).
QString ArchivoPaginaInicio();
QString EscribePaginaInicio();

// Shows `ventana` (FrmV_TESKA::Muestra) when its pane finishes loading a page of ours
// (not the blank one), right after the load step when the pane had loaded
// one already, or after `esperaMs` at the latest, whatever the pane does.
// Called before the window's load step.
void MuestraAlCargar(FrmV_TESKA &ventana, int esperaMs = 4000);
