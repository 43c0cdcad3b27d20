#pragma once
// The start of the main window without flicker. The browser pane is made
// and loads the start page before the session opens, so that the browser
// engine's processes start, and lay the page out, while the database
// connects and the operator logs in (the browser's own work on this thread
// runs between the start's steps); the window is then built around that
// pane and loaded while still hidden, and shown once (where it was last
// closed, else maximised) with every control of its in place; its pane
// draws the start page as soon as the browser has it.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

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

// Shows `ventana` (FrmV_TESKA::Muestra) right after its load step, when its
// pane holds or is loading a page of ours (not the blank one; else once it
// has loaded one), or after `esperaMs` at the latest, whatever the pane
// does. The pane draws its page as soon as the browser has it laid out.
// Called before the window's load step.
void MuestraAlCargar(FrmV_TESKA &ventana, int esperaMs = 4000);

// The browser's user-interface work runs on this thread, in its event
// loop: while the start keeps the thread busy, the start page's load
// would wait for the start to end. This runs what the browser has
// pending (at most a few ms of it); input waits, the start's windows are
// not there for it yet. Called between the start's steps.
void DejaAvanzarNavegador();

// `pasos` with DejaAvanzarNavegador after each one.
std::vector<std::function<void()>> IntercalaNavegador(std::vector<std::function<void()>> pasos);
