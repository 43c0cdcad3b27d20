#pragma once
// Twips and pixels in the main window's files: its design keeps its places
// and sizes in twips (1/1440 inch).

#include "ui/toolbars/twips.h"

namespace VentanaPrincipalTwips {

inline int px(double twips) { return Twips::TwipsAPixeles(twips); }
inline double twips(int pixeles) { return Twips::PixelesATwips(pixeles); }

} // namespace VentanaPrincipalTwips
