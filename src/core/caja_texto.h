#pragma once
// The input box: a question to the operator that is answered with a text.

#include <QString>

#include <optional>

// True when windows can be shown: an application object with a display
// (not the offscreen or minimal platform). Dialogs that must not wait in an
// unattended run ask this first.
bool HayPantalla();

// The typed text, or nullopt when the operator cancels. Where no window can
// be shown (offscreen or minimal platform, no application object) it
// answers nullopt at once, so that an unattended run never waits.
std::optional<QString> PideTextoOperador(const QString &titulo, const QString &pregunta, const QString &defecto = {});
