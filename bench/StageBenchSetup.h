// What the stage benchmarks share: the working copy of the project they read, the window and the
// display opened as the game's start-up opens them, the background layers' picture, the present
// of a frame and the floor of 8 blits + present. Drawing thread only.
#pragma once

#include <windows.h>

// The layers' picture, written into the working folder by WriteLayerPicture.
extern const char* const kStageBenchLayerPicture;
// The stage's background layers: the floor draws as many.
constexpr int kStageBenchLayers = 8;

// The title picture as 24 bits with a quarter of its pixels, in runs of 7 as pictures have them,
// in the transparent colour (the palette picture's first pixel, as the game takes it). False when
// a picture cannot be read or written.
bool WriteLayerPicture();

// The System data and System.ini of the project in the working folder, read as the game's
// start-up reads them: the fonts' face and caches, the status bar's items. False when either
// cannot be read.
bool ReadProjectSettings();

// A shown 640 × 480 client window of the class `name`.
HWND MakeBenchWindow(const char* name);

// The display (DirectDraw or Direct3D) in the window at 32 bits, with the palette, the transparent
// colour, the links of derived pictures, the game's fonts and their digit strips as the game's
// start-up makes them. False (nothing left open) when the display or a font could not be made.
bool OpenBenchDisplay(int direct3D, HWND window);
// Closes what OpenBenchDisplay opened.
void CloseBenchDisplay();

// Shows the frame as the game does, without pacing: no frame-due test is installed, and the
// DirectDraw window blit does not wait for the vertical blank.
void PresentBenchFrame(int direct3D);

// The floor of the backgrounds on the display: the stage's 8 background pictures as 8 blits of
// the screen (the first opaque, the others keyed) and the present, each blit the display's own
// (under DirectDraw not composed in system memory); the milliseconds of one.
double BlitLayersAndPresent(int direct3D);
