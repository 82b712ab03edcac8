// The decisions of the game's start-up that need no device: the window mode, colour depth and
// vertical sync of the display, the check of their combination, the stage named on the command
// line and the sound-effect volume.
#pragma once

#include <cstdint>
#include <string>

// What the display decision reads: System.ini's values (after the back-end choice), the
// project's bitmaps (256 colours with a palette or full colour), the desktop's depth and whether
// Windows is 6.0 or later.
struct DisplayRequest {
    int32_t nDirect3D = 0;     // 1 Direct3D, 0 DirectDraw
    int32_t nWindowMode = 0;   // 0 full screen
    int32_t nBpp = 0;          // 0 automatic
    int32_t nVSync = 0;        // 2 and more automatic
    int32_t bPaletteBitmaps = 0;
    int32_t nDesktopBpp = 32;
    int32_t bVistaOrLater = 1;
};

// The display to open, or the message that refuses the combination.
struct DisplayDecision {
    int32_t bWindowed = 0;
    int32_t nBpp = 0;
    int32_t nVSync = 0;        // the System.ini value after the automatic choice (0 or 1, or as given)
    int32_t bMaximized = 0;    // the window is shown maximised (DirectDraw full screen)
    const char* szError = nullptr;  // non-null: start-up ends with this text
};

DisplayDecision DecideDisplay(const DisplayRequest& request);

// The stage named on the command line replaces System.ini's FreeStage: the whole command line
// as one path, blanks inside it kept, without the blanks around it and without one pair of double
// quotes around it (the editor quotes the path it hands over; a user may type it bare). False,
// FreeStage untouched, when no path is left, or when it is longer than a path buffer holds (259
// characters): such a line is refused.
bool TakeCommandLineStage(const char* commandLine, std::string& freeStage);
constexpr size_t kMaxStagePathChars = 259;

// The volume in hundredths of a decibel of the option's sound-effect volume 0..10; a value out of
// range (a damaged option file) is held to the nearest end.
int SoundEffectVolume(int32_t optionVolume);
