// What the stage benchmarks and the whole-frame test share: the working copy of the project they
// read, its effect database and picture entries, the window and the display opened as the game's
// start-up opens them, the background layers' picture and layers, pictures and messages shown by
// the game's commands, the present of a frame and the floor of 8 blits + present. Drawing thread
// only.
#pragma once

#include "records/EdCommand.h"

#include <windows.h>

#include <cstdint>

class cCharaBase;
class cEdStage;
class StageScene;

// The layers' picture, written into the working folder by WriteLayerPicture.
extern const char* const kStageBenchLayerPicture;
// The stage's background layers: the floor draws as many.
constexpr int kStageBenchLayers = 8;
// The sample's effect database holds its explosion as this entry.
constexpr int16_t kStageBenchExplosion = 1;

// The title picture as 24 bits with a quarter of its pixels, in runs of 7 as pictures have them,
// in the transparent colour (the palette picture's first pixel, as the game takes it). False when
// a picture cannot be read or written.
bool WriteLayerPicture();

// The System data and System.ini of the project in the working folder, read as the game's
// start-up reads them: the fonts' face and caches, the status bar's items. False when either
// cannot be read.
bool ReadProjectSettings();

// The sample's effect database with its step lists, and picture entries 1 and 2 for two of the
// sample's pictures (the title's menu words, the symbol strip), before the stage loads their
// bitmaps. False when the effect database cannot be read or holds no explosion.
bool LoadEffectsAndPictures();

// The stage's kStageBenchLayers background layers, all of the layers' picture: the last
// frontLayers of them in front of the characters, every second one scrolling by itself.
void AddLayerBacks(cEdStage& stage, int frontLayers);

// The game's state as when a stage file is played from the title: the stage fades in within a
// frame, and the lives never run out.
void PlayAsStageFile();

// A command of the kind with each of its parameters 0.
cEdCommand BenchCommand(int kind);
// Picture entry `picture` shown by the game's picture command, run by the hero, until the stage
// ends at its own size: placed as `place` says (EFFECT_AT_*) at the cell, in front of the
// characters or (front 0) behind them.
void ShowBenchPicture(int16_t picture, int place, int cellX, int cellY, int front);
// A text shown by the game's message command, run by `speaker`, until the stage ends: above the
// speaker or (aboveSpeaker false) at a cell of the stage, in a window or (window 0) without; with
// variables 1, it shows the stage's variables and is written anew whenever they change.
void ShowBenchMessage(cCharaBase& speaker, bool aboveSpeaker, int cellX, int cellY, const char* text, int window,
                      int variables);

// A shown 640 × 480 client window of the class `name`.
HWND MakeBenchWindow(const char* name);

// The display (DirectDraw or Direct3D) in the window at 32 bits, prepared as PrepareBenchDisplay
// prepares it. False (nothing left open) when the display or a font could not be made.
bool OpenBenchDisplay(int direct3D, HWND window);
// On the display just opened (a real one or the memory display): the palette, the transparent
// colour, the links of derived pictures, the game's fonts and their digit strips as the game's
// start-up makes them. False (no font left) when a font could not be made; ReleaseGameFonts
// releases them.
bool PrepareBenchDisplay();
// Closes what OpenBenchDisplay opened.
void CloseBenchDisplay();

// Shows the frame as the game does, without pacing: no frame-due test is installed, and the
// DirectDraw window blit does not wait for the vertical blank.
void PresentBenchFrame(int direct3D);

// One frame as the game runs it: the colours animated, the scene run (update + draw) and shown;
// its milliseconds. The window's messages are handled after it, untimed.
double RunBenchFrame(StageScene& scene, int direct3D);

// The floor of the backgrounds on the display: the stage's 8 background pictures as 8 blits of
// the screen (the first opaque, the others keyed) and the present, each blit the display's own
// (under DirectDraw not composed in system memory); the milliseconds of one.
double BlitLayersAndPresent(int direct3D);
