#pragma once
// The event pump the main window hands its page writers.

#include <functional>

// Lets the window answer (and the cancel button be pressed) while a page is
// written, without paying a round of events for every row: at most one
// round every 25 ms.
std::function<void()> EventosEspaciados();
