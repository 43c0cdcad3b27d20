#pragma once
// What the files of the toolbar base share: the designed sizes and fonts.

namespace BarraBaseComun {

// The caption size and alignment of the designed caption label.
inline constexpr double kTamCaptionDisenado = 8;
inline constexpr bool kCaptionDisenadoCentrado = true;
// The badge label's font.
inline constexpr const char *kFuenteBadge = "MS Sans Serif";
inline constexpr double kTamFuenteBadge = 8.25;
inline constexpr int kIconoPxDefecto = 42;

} // namespace BarraBaseComun
