#pragma once
// The start of the main window without flicker. The browser pane is made
// and loads a blank page before the session opens, so that the browser
// engine's processes start while the database connects and the operator
// logs in; the window is then built around that pane and loaded while still
// hidden, and shown once (where it was last closed, else maximised) when its
// page has loaded: its first frame is the finished window with its start page.

#include <memory>

class FrmV_TESKA;
class PanelNavegador;

// The browser pane, already starting the engine. Handed to the window's
// constructor; until then the caller owns its widget.
std::unique_ptr<PanelNavegador> NavegadorAnticipado();

// Shows `ventana` (FrmV_TESKA::Muestra) when its pane finishes loading a page of ours
// (not the blank one), or after `esperaMs` at the latest, whatever the
// pane does. Called before the window's load step.
void MuestraAlCargar(FrmV_TESKA &ventana, int esperaMs = 4000);
