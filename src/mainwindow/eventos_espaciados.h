#pragma once
// The event pump the main window hands its page writers.

#include <functional>

// Lets the window answer (and the cancel button be pressed) while a page is
// written, without paying a round of events for every row: at most one
// round every 25 ms, the first 250 ms after the pump is made. A round that
// repaints the window with its pane costs about a tenth of a second on a
// machine without a graphics card: a short page, or a long page's first
// sheet, is written (and handed to the pane) before any.
std::function<void()> EventosEspaciados();
