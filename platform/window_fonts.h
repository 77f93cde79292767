#pragma once
// The fonts the windows name. The organiser's dialog fonts ("MS Sans Serif", "System") and the
// other Windows names are drawn by their metric twins from the Liberation family, so every
// window, test and picture measures its captions with the same font.

namespace tessaryn::platform {

// Registers the stand-ins and makes "MS Sans Serif" 8 pt the application's default font.
// Call once, after the QApplication exists and before any window is made.
void InstallWindowFonts();

} // namespace tessaryn::platform
