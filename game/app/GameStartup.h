// InitGame and UnInitGame: the game's start-up on the hidden main window, and the release of all
// of it again.
#pragma once

#include "game/records/BootData.h"
#include "records/SystemIni.h"

#include <cstdint>

extern cSystemIni& g_SystemIni;
extern cBootData& g_BootData;
extern int32_t g_bWindowed;    // the window mode of this run (1 window, 0 full screen)
extern int32_t g_nScreenBpp;   // the colour depth of this run

// Main thread, before any game thread exists. Loads the project, decides and opens the display,
// makes fonts, input, sound and music, and prepares the stage named on the command line (or in
// System.ini's FreeStage), which the first frame then plays. False when the game cannot run; the
// reason was shown or logged, and the caller runs UnInitGame and ends.
bool InitGame(const char* commandLine, int showCommand);
// Releases what InitGame made; safe after a partial InitGame.
void UnInitGame();

// Once the display is open and the System data and System.ini are read: the game's fonts of the
// font table, in the System data's face, each with the glyph caches System.ini sets for the open
// display's back end (an entry asking for that setting is given it in the table), then the
// drawing settings and the digit surfaces. False when a font or a surface cannot be made.
bool CreateGameFonts();
// Draws "0123456789" into each digit surface marked lost: not drawn yet (CreateGameFonts leaves
// them blank, so that the start-up draws nothing the title does not show) or cleared by a reset of
// the device. The scene manager calls it after each frame it presents.
void DrawLostDigitStrips();
// Releases the fonts and digit surfaces CreateGameFonts made; safe when it made none.
void ReleaseGameFonts();

// The drawing settings of the System data and System.ini, once the display and the fonts exist:
// DD_VideoStretch for the graphic cells (already 0 at colour depth 8); the System's symbol
// pictures (a–z drawn from bmp\Symbol.bmp) and even spacing for the normal font. Otherwise
// every font draws a–z as letters.
void ApplyDrawSettings();

// The newest numbered version of a stage file: "<path with extension stg4>_NNN" from 999 down;
// the path unchanged when none exists.
std::string NewestStageFile(const std::string& path);
